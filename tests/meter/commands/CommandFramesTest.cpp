/*
 * Checks the byte frames that CommandFrames builds from each model's profile, and how
 * CommandSender writes them to a LinkWriter. Fixed frames are compared byte for byte across models
 * A, B and C, and the function frames each model carries are counted. Template frames are filled
 * through the Complete methods and compared with worked bytes; a later completion must overwrite
 * every field of the one before. Every frame starts AB CD, carries its size less four in bytes 2
 * and 3, and ends with a two-byte little-endian checksum. RecordingLink stands in for the link and
 * stores each Transmit call, so the tests can count the calls of block and byte-wise writes.
 */
#include "meter/commands/CommandFrames.h"
#include "meter/commands/CommandSender.h"
#include "meter/frames/MeterFrame.h"
#include "models/ModelProfile.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <vector>

namespace {

// Parses a space-separated hex string such as "AB CD 04" into bytes. A token that is not hex reads
// as 0, because QString::toUInt returns 0 when it fails, so a typo in an expected string shows up
// as a mismatch and not as a parse error.
std::vector<uint8_t> Bytes(const char* spaced) {
    std::vector<uint8_t> out;
    for (const QString& part : QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts))
        out.push_back(static_cast<uint8_t>(part.toUInt(nullptr, 16)));
    return out;
}

// Copies a frame span into a vector so EXPECT_EQ can compare it with Bytes output and print both
// sides on failure.
std::vector<uint8_t> Vec(std::span<const uint8_t> s) { return {s.begin(), s.end()}; }

CommandFrames FramesOf(MeterModel model) { return CommandFrames(ProfileFor(model).Frames); }

// ---- fixed frames ----

struct FixedCase {
    const char* name;
    // Picks the frame under test out of a CommandFrames. It is a function so that one table can
    // mix stored members with FunctionFrames and ManualRangeFrame calls.
    std::function<std::span<const uint8_t>(const CommandFrames&)> frame;
    const char* bytes;
};

class FixedFrameTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedFrameTest, StoredBytes) {
    // The same bytes are expected from all three models, so these frames must not differ between
    // profiles.
    for (MeterModel model : {MeterModel::A, MeterModel::B, MeterModel::C}) {
        const CommandFrames frames = FramesOf(model);
        EXPECT_EQ(Vec(GetParam().frame(frames)), Bytes(GetParam().bytes)) << GetParam().name;
    }
}

// The guard frames follow from CommandGuardByte 5A and DeleteAllGuardWord A55A.
INSTANTIATE_TEST_SUITE_P(
    AllModels, FixedFrameTest,
    ::testing::Values(
        FixedCase{"Function01", [](const CommandFrames& f) { return f.FunctionFrames(0x01); }, "AB CD 04 00 01 01 06 00"},
        FixedCase{"Function1E", [](const CommandFrames& f) { return f.FunctionFrames(0x1E); }, "AB CD 04 00 01 1E 23 00"},
        FixedCase{"AutoRange", [](const CommandFrames& f) { return std::span(f.AutoRangeFrame); }, "AB CD 04 00 02 00 06 00"},
        FixedCase{"RelativeOff", [](const CommandFrames& f) { return std::span(f.RelativeOffFrame); },
                  "AB CD 04 00 04 00 08 00"},
        FixedCase{"MaxMinOn", [](const CommandFrames& f) { return std::span(f.MaxMinOnFrame); }, "AB CD 04 00 05 01 0A 00"},
        FixedCase{"MaxMinOff", [](const CommandFrames& f) { return std::span(f.MaxMinOffFrame); },
                  "AB CD 04 00 05 00 09 00"},
        FixedCase{"PeakOn", [](const CommandFrames& f) { return std::span(f.PeakOnFrame); }, "AB CD 04 00 06 01 0B 00"},
        FixedCase{"PeakOff", [](const CommandFrames& f) { return std::span(f.PeakOffFrame); }, "AB CD 04 00 06 00 0A 00"},
        FixedCase{"StreamOn", [](const CommandFrames& f) { return std::span(f.StreamOnFrame); }, "AB CD 04 00 0A 01 0F 00"},
        FixedCase{"StreamOff", [](const CommandFrames& f) { return std::span(f.StreamOffFrame); },
                  "AB CD 04 00 0A 00 0E 00"},
        FixedCase{"HzView", [](const CommandFrames& f) { return std::span(f.HzViewFrame); }, "AB CD 04 00 03 5A 61 00"},
        FixedCase{"Hold", [](const CommandFrames& f) { return std::span(f.HoldFrame); }, "AB CD 04 00 07 5A 65 00"},
        FixedCase{"SaveCurrent", [](const CommandFrames& f) { return std::span(f.SaveCurrentFrame); },
                  "AB CD 04 00 0B 5A 69 00"},
        FixedCase{"AutoSaveStop", [](const CommandFrames& f) { return std::span(f.AutoSaveStopFrame); },
                  "AB CD 04 00 0D 5A 6B 00"},
        FixedCase{"QueryCount", [](const CommandFrames& f) { return std::span(f.QueryCountFrame); },
                  "AB CD 04 00 11 5A 6F 00"},
        FixedCase{"MemoryState", [](const CommandFrames& f) { return std::span(f.MemoryStateFrame); },
                  "AB CD 04 00 12 5A 70 00"},
        FixedCase{"DeviceInfo", [](const CommandFrames& f) { return std::span(f.DeviceInfoFrame); },
                  "AB CD 04 00 16 5A 74 00"},
        FixedCase{"DeleteAll", [](const CommandFrames& f) { return std::span(f.DeleteAllFrame); },
                  "AB CD 05 00 10 5A A5 14 01"},
        FixedCase{"ManualRangeBeforeCompletion", [](const CommandFrames& f) { return f.ManualRangeFrame(); },
                  "AB CD 04 00 02 00 00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tries every code from -1 to 40 and counts those that have a frame: 25 for models A and B, 28 for
// C. Each one is the 8-byte frame with the code in byte 5. In every example in this file the
// checksum is the sum of the bytes from byte 2 up to the checksum, so here it is 04 + 00 + 01 +
// code = code + 5; for example, code 1E gives 23.
TEST(CommandFramesTest, FunctionFramesPerModel) {
    for (MeterModel model : {MeterModel::A, MeterModel::B, MeterModel::C}) {
        CommandFrames frames = FramesOf(model);
        int count = 0;
        for (int code = -1; code <= 40; ++code) {
            const auto f = frames.FunctionFrames(code);
            if (f.empty())
                continue;
            ++count;
            EXPECT_EQ(Vec(f), (std::vector<uint8_t>{0xAB, 0xCD, 0x04, 0x00, 0x01, static_cast<uint8_t>(code),
                                                    static_cast<uint8_t>(code + 5), 0x00}));
        }
        const bool c = model == MeterModel::C;
        EXPECT_EQ(count, c ? 28 : 25);
        // An empty span marks a code without a frame; these five codes have none in any model.
        for (int none : {0, 16, 26, 31, 32})
            EXPECT_TRUE(frames.FunctionFrames(none).empty()) << none;
        // Codes 27, 28 and 29 exist only in model C. They make up the difference between 28 and
        // 25.
        for (int clampOrPulse : {27, 28, 29})
            EXPECT_EQ(frames.FunctionFrames(clampOrPulse).empty(), !c) << clampOrPulse;
        // The pulse-output and clock frames exist only in the fullest model.
        EXPECT_EQ(frames.CompleteFreqDutyFrame(1000, 50).empty(), !c);
        EXPECT_EQ(frames.CompleteSetClockFrame(1).empty(), !c);
    }
}

// Every frame of the full set: right length field and checksum; 28 + 23 = 51 frames.
TEST(CommandFramesTest, FiftyOneWellFormedFrames) {
    CommandFrames f = FramesOf(MeterModel::C);
    // These are spans into f's own buffers, so f must outlive the loop. The 23 stored and
    // completed frames listed here plus the 28 function frames make up FrameCount.
    std::vector<std::span<const uint8_t>> all = {
        f.AutoRangeFrame, f.HzViewFrame, f.RelativeOffFrame, f.MaxMinOnFrame, f.MaxMinOffFrame, f.PeakOnFrame,
        f.PeakOffFrame, f.HoldFrame, f.StreamOnFrame, f.StreamOffFrame, f.SaveCurrentFrame, f.AutoSaveStopFrame,
        f.DeleteAllFrame, f.QueryCountFrame, f.MemoryStateFrame, f.DeviceInfoFrame, f.CompleteManualRangeFrame(3),
        f.CompleteRelativeOnFrame(-2.25f), f.CompleteAutoSaveStartFrame(5, 7), f.CompleteReadIndexFrame(9),
        f.CompleteDeleteIndexFrame(9), f.CompleteFreqDutyFrame(2, 3), f.CompleteSetClockFrame(0xFFFFFFFF)};
    // Only codes 0 to 31 are taken here, against -1 to 40 above, so the FrameCount check holds
    // only while every function frame of model C has a code in this range.
    for (int code = 0; code < 32; ++code)
        if (!f.FunctionFrames(code).empty())
            all.push_back(f.FunctionFrames(code));
    EXPECT_EQ(static_cast<int>(all.size()), CommandFrames::FrameCount);
    for (const auto& frame : all) {
        ASSERT_GE(frame.size(), 8u);
        EXPECT_EQ(frame[0], 0xAB);
        EXPECT_EQ(frame[1], 0xCD);
        // The length field, read little-endian from bytes 2 and 3, must equal the frame size less
        // four: 4 for an 8-byte frame, 5 for the 9-byte DeleteAll.
        EXPECT_EQ(frame[2] | (frame[3] << 8), static_cast<int>(frame.size()) - 4);
        // ChecksumSum over the whole frame must match the last two bytes read little-endian.
        // DeleteAll gives 05 + 00 + 10 + 5A + A5 = 0x114, stored as 14 01. The clock frame
        // completed with 0xFFFFFFFF has the largest field bytes here: 07 + 15 + 4 × FF = 0x418,
        // which still fits in two bytes.
        const uint32_t sum = MeterFrame::ChecksumSum(frame.data(), static_cast<int>(frame.size()));
        EXPECT_EQ(frame[frame.size() - 2] | (frame[frame.size() - 1] << 8), static_cast<int>(sum));
    }
}

// ---- templates ----

struct TemplateCase {
    const char* name;
    // Fills a template with its arguments and returns the completed bytes. It takes a non-const
    // CommandFrames because completing writes into it.
    std::function<std::span<const uint8_t>(CommandFrames&)> complete;
    const char* bytes;
};

class TemplateFrameTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateFrameTest, Completion) {
    // Model C is used because it carries every template, the pulse-output and clock frames
    // included.
    CommandFrames frames = FramesOf(MeterModel::C);
    EXPECT_EQ(Vec(GetParam().complete(frames)), Bytes(GetParam().bytes));
}

// Worked cases. For ReadIndex300, 300 = 0x012C goes little-endian as 2C 01, and the checksum is 05
// + 0E + 2C + 01 = 0x40. For AutoSaveBoundsClamped, the interval is one byte and the duration two,
// so 300 clamps to FF and 70000 to FF FF; the checksum is 06 + 0C + 3 × FF = 0x30F, stored as 0F
// 03. For Relative1_5, the IEEE single 3FC00000 follows the 01 in byte 5, little-endian. FreqDuty
// puts the singles 1000 and 50 at bytes 5 and 9.
INSTANTIATE_TEST_SUITE_P(
    Examples, TemplateFrameTest,
    ::testing::Values(
        TemplateCase{"ReadIndex1", [](CommandFrames& f) { return f.CompleteReadIndexFrame(1); },
                     "AB CD 05 00 0E 01 00 14 00"},
        TemplateCase{"ReadIndex300", [](CommandFrames& f) { return f.CompleteReadIndexFrame(300); },
                     "AB CD 05 00 0E 2C 01 40 00"},
        TemplateCase{"DeleteIndex1", [](CommandFrames& f) { return f.CompleteDeleteIndexFrame(1); },
                     "AB CD 05 00 0F 01 00 15 00"},
        TemplateCase{"AutoSave10s60min", [](CommandFrames& f) { return f.CompleteAutoSaveStartFrame(10, 60); },
                     "AB CD 06 00 0C 0A 3C 00 58 00"},
        TemplateCase{"AutoSaveBoundsClamped", [](CommandFrames& f) { return f.CompleteAutoSaveStartFrame(300, 70000); },
                     "AB CD 06 00 0C FF FF FF 0F 03"},
        TemplateCase{"Relative1_5", [](CommandFrames& f) { return f.CompleteRelativeOnFrame(1.5f); },
                     "AB CD 08 00 04 01 00 00 C0 3F 0C 01"},
        TemplateCase{"FreqDuty1000_50", [](CommandFrames& f) { return f.CompleteFreqDutyFrame(1000, 50); },
                     "AB CD 0B 00 14 00 00 7A 44 00 00 48 42 67 01"},
        TemplateCase{"SetClock", [](CommandFrames& f) { return f.CompleteSetClockFrame(0x12345678); },
                     "AB CD 07 00 15 78 56 34 12 30 01"},
        TemplateCase{"ManualRange1", [](CommandFrames& f) { return f.CompleteManualRangeFrame(1); },
                     "AB CD 04 00 02 01 07 00"},
        TemplateCase{"ManualRange8", [](CommandFrames& f) { return f.CompleteManualRangeFrame(8); },
                     "AB CD 04 00 02 08 0E 00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandFramesTest, TemplateKeepsLastCompletionAndNothingOfTheOneBefore) {
    CommandFrames f = FramesOf(MeterModel::C);
    f.CompleteReadIndexFrame(300);
    f.CompleteReadIndexFrame(1);
    EXPECT_EQ(Vec(f.ReadIndexFrame()), Bytes("AB CD 05 00 0E 01 00 14 00"));
    f.CompleteRelativeOnFrame(1.5f);
    f.CompleteRelativeOnFrame(0.0f);
    EXPECT_EQ(Vec(f.RelativeOnFrame()), Bytes("AB CD 08 00 04 01 00 00 00 00 0D 00"));
    f.CompleteManualRangeFrame(4);
    EXPECT_EQ(Vec(f.ManualRangeFrame()), Bytes("AB CD 04 00 02 04 0A 00"));
}

// ---- sending ----

class RecordingLink : public LinkWriter {
public:
    // Records each call before it decides the answer, so refused writes are still counted. The
    // written count is either all of the bytes or none of them.
    bool Transmit(const uint8_t* data, uint32_t count, uint32_t* written) override {
        Calls.emplace_back(data, data + count);
        if (written)
            *written = Accept ? count : 0;
        return Accept;
    }
    std::vector<std::vector<uint8_t>> Calls;
    // Sets both the return value of Transmit and the count it reports.
    bool Accept = true;
};

TEST(CommandSenderTest, SendBytesIsOneCall) {
    RecordingLink link;
    CommandSender sender(link);
    CommandFrames frames = FramesOf(MeterModel::C);
    EXPECT_TRUE(sender.SendBytes(frames.CompleteReadIndexFrame(1)));
    ASSERT_EQ(link.Calls.size(), 1u);
    EXPECT_EQ(link.Calls[0], Bytes("AB CD 05 00 0E 01 00 14 00"));
    link.Accept = false;
    // With Accept false, SendBytes returns false, yet the call is still recorded.
    EXPECT_FALSE(sender.SendBytes(frames.QueryCountFrame));
    // An empty span returns false without reaching the link, which is why the count stays at two.
    EXPECT_FALSE(sender.SendBytes({})) << "nothing to write";
    EXPECT_EQ(link.Calls.size(), 2u);
}

// The link refuses every byte, yet all 15 bytes are offered in order, one per call, so
// SendByteWise does not stop at the first failure.
TEST(CommandSenderTest, ByteWiseIsOneCallPerByteAndGoesOnAfterFailures) {
    RecordingLink link;
    link.Accept = false; // a closed link: every call is still made
    CommandSender sender(link);
    CommandFrames frames = FramesOf(MeterModel::C);
    sender.SendByteWise(frames.CompleteFreqDutyFrame(1000, 50));
    const auto expected = Bytes("AB CD 0B 00 14 00 00 7A 44 00 00 48 42 67 01");
    ASSERT_EQ(link.Calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(link.Calls[i], std::vector<uint8_t>{expected[i]});
}

struct WayCase {
    MeterModel model;
    FrameId frame;
    SendWay way;
};

class SendWayTest : public ::testing::TestWithParam<WayCase> {};

// Only the way matters here. The 8-byte StreamOnFrame is sent with the way of c.frame, so Block
// gives one call and ByteWise gives eight.
TEST_P(SendWayTest, ModelWritesFrameThisWay) {
    const WayCase& c = GetParam();
    const CommandFrameSet& set = ProfileFor(c.model).Frames;
    EXPECT_EQ(set.WayOf(c.frame), c.way);
    RecordingLink link;
    CommandSender sender(link);
    CommandFrames frames(set);
    sender.Send(frames.StreamOnFrame, set.WayOf(c.frame));
    EXPECT_EQ(link.Calls.size(), c.way == SendWay::Block ? 1u : 8u);
}

// StreamOn and StreamOff are block writes in model B only, and ReadIndex is a block write in model
// C only; every other frame listed is written byte by byte.
INSTANTIATE_TEST_SUITE_P(
    Models, SendWayTest,
    ::testing::Values(WayCase{MeterModel::C, FrameId::StreamOn, SendWay::ByteWise},
                      WayCase{MeterModel::A, FrameId::StreamOn, SendWay::ByteWise},
                      WayCase{MeterModel::B, FrameId::StreamOn, SendWay::Block},
                      WayCase{MeterModel::B, FrameId::StreamOff, SendWay::Block},
                      WayCase{MeterModel::C, FrameId::ReadIndex, SendWay::Block},
                      WayCase{MeterModel::A, FrameId::ReadIndex, SendWay::ByteWise},
                      WayCase{MeterModel::B, FrameId::ReadIndex, SendWay::ByteWise},
                      WayCase{MeterModel::C, FrameId::Hold, SendWay::ByteWise},
                      WayCase{MeterModel::C, FrameId::QueryCount, SendWay::ByteWise},
                      WayCase{MeterModel::C, FrameId::ManualRange, SendWay::ByteWise},
                      WayCase{MeterModel::C, FrameId::RelativeOn, SendWay::ByteWise},
                      WayCase{MeterModel::C, FrameId::AutoSaveStart, SendWay::ByteWise},
                      WayCase{MeterModel::C, FrameId::DeleteIndex, SendWay::ByteWise},
                      WayCase{MeterModel::C, FrameId::DeleteAll, SendWay::ByteWise},
                      WayCase{MeterModel::C, FrameId::FreqDuty, SendWay::ByteWise},
                      WayCase{MeterModel::C, FrameId::SetClock, SendWay::ByteWise}));

// Models A and B lack the pulse-output and clock frames but keep DeleteAll.
TEST(CommandFrameSetTest, CarriedFrames) {
    for (MeterModel m : {MeterModel::A, MeterModel::B}) {
        EXPECT_FALSE(ProfileFor(m).Frames.Carries(FrameId::FreqDuty));
        EXPECT_FALSE(ProfileFor(m).Frames.Carries(FrameId::SetClock));
        EXPECT_TRUE(ProfileFor(m).Frames.Carries(FrameId::DeleteAll));
    }
    EXPECT_TRUE(ProfileFor(MeterModel::C).Frames.Carries(FrameId::SetClock));
}

} // namespace
