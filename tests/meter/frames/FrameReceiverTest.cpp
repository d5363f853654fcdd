#include "meter/frames/FrameReceiver.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/StatusPanels.h"
#include "models/ModelProfile.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

using ::testing::InvokeWithoutArgs;

namespace {

class MockDecoders : public FrameDecoders {
public:
    MOCK_METHOD(void, AnalyseLiveFrame, (), (override));
    MOCK_METHOD(void, AnalyseRecallFrame, (), (override));
    MOCK_METHOD(void, AnalyseReplyFrame, (), (override));
};

std::vector<uint8_t> Bytes(const char* spaced) {
    std::vector<uint8_t> out;
    for (const QString& part : QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts))
        out.push_back(static_cast<uint8_t>(part.toUInt(nullptr, 16)));
    return out;
}

QStringList Items(const char* spaced) {
    return QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts);
}

class FrameReceiverTest : public ::testing::Test {
protected:
    FrameReceiverTest() : receiver(ProfileFor(MeterModel::C).Receive, &panels) {
        receiver.SetDecoders(&decoders);
    }

    void Feed(const char* spaced) {
        const auto b = Bytes(spaced);
        receiver.CP21101ReceiveData(b.data(), static_cast<uint32_t>(b.size()));
    }
    void Feed(const QByteArray& frame) {
        receiver.CP21101ReceiveData(reinterpret_cast<const uint8_t*>(frame.constData()),
                                    static_cast<uint32_t>(frame.size()));
    }

    StatusPanels panels;
    ::testing::StrictMock<MockDecoders> decoders;
    FrameReceiver receiver;
};

constexpr const char* kAckOk = "AB CD 05 00 01 4F 4B A0 00";

TEST_F(FrameReceiverTest, ReceiveAppendsUpperCaseHexItems) {
    Feed("ab 0f 00");
    EXPECT_EQ(receiver.FReciveSL, Items("AB 0F 00"));
}

TEST_F(FrameReceiverTest, EmptyBufferTickChangesNothing) {
    receiver.FMainValue = 1.5;
    receiver.FAuxValue = 2.5;
    receiver.FBarValue = 3.5;
    receiver.tmr1Timer();
    EXPECT_EQ(receiver.FMainValue, 1.5);
    EXPECT_EQ(receiver.FAuxValue, 2.5);
    EXPECT_EQ(receiver.FBarValue, 3.5);
    EXPECT_FALSE(receiver.tmr1.isActive());
}

TEST_F(FrameReceiverTest, ShortBufferZeroesValuesAndWaits) {
    receiver.FMainValue = 1.5;
    Feed("AB CD 05");
    receiver.tmr1Timer();
    EXPECT_EQ(receiver.FMainValue, 0.0);
    EXPECT_EQ(receiver.FReciveSL, Items("AB CD 05"));
    EXPECT_TRUE(receiver.tmr1.isActive()) << "a tick that ran always enables the timer again";
}

TEST_F(FrameReceiverTest, AcknowledgementConsumedAndShown) {
    Feed(kAckOk);
    receiver.tmr1Timer();
    EXPECT_TRUE(receiver.FReciveSL.isEmpty());
    EXPECT_EQ(receiver.Fframe_Code, 1);
    EXPECT_EQ(panels.Text(1), "Instruct Send Ok");
}

struct AckCase {
    const char* frame;
    const char* status;
};

class AckTextTest : public FrameReceiverTest, public ::testing::WithParamInterface<AckCase> {};

TEST_P(AckTextTest, SetsStatusPanelOne) {
    panels.SetText(1, "before");
    Feed(GetParam().frame);
    receiver.tmr1Timer();
    EXPECT_EQ(panels.Text(1), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Acks, AckTextTest,
                         ::testing::Values(AckCase{"AB CD 05 00 01 4F 4B A0 00", "Instruct Send Ok"},
                                           AckCase{"AB CD 05 00 01 45 52 9D 00", "Instruct Send Fail"},
                                           AckCase{"AB CD 05 00 01 4E 4F A3 00", "Instruct Send Error"},
                                           AckCase{"AB CD 05 00 01 4F 4C A1 00", ""}));

TEST_F(FrameReceiverTest, WrongChecksumDropsTheFrameSilently) {
    panels.SetText(1, "kept");
    Feed("AB CD 05 00 01 4F 4B A1 00 AB");
    receiver.tmr1Timer();
    EXPECT_EQ(receiver.FReciveSL, Items("AB"));
    EXPECT_EQ(panels.Text(1), "kept");
}

// Whatever stands in front of the first "AB", "CD" pair goes in the tick that takes the frame
// behind it: also a "CD" or an "AB" that is no header's.
class StrayBytesTest : public FrameReceiverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StrayBytesTest, GoWithTheFrameBehindThem) {
    Feed(GetParam());
    Feed(kAckOk);
    Feed("AB CD 05");
    receiver.tmr1Timer();
    EXPECT_EQ(panels.Text(1), "Instruct Send Ok");
    EXPECT_EQ(receiver.FReciveSL, Items("AB CD 05"));
}

INSTANTIATE_TEST_SUITE_P(Strays, StrayBytesTest,
                         ::testing::Values("12 34", "CD", "CD CD", "CD 0F 00 02", "AB", "AB AB",
                                           "12 AB 34 CD", "CD AB 0F CD AB"));

TEST_F(FrameReceiverTest, TwoFramesTakeTwoTicks) {
    Feed("AB CD 05 00 01 4F 4B A0 00 AB CD 05 00 01 45 52 9D 00");
    receiver.tmr1Timer();
    EXPECT_EQ(panels.Text(1), "Instruct Send Ok");
    EXPECT_EQ(receiver.FReciveSL.size(), 9);
    receiver.tmr1Timer();
    EXPECT_EQ(panels.Text(1), "Instruct Send Fail");
    EXPECT_TRUE(receiver.FReciveSL.isEmpty());
}

struct DispatchCase {
    uint8_t code;
    int live, recall, reply;
    int32_t frameCode;
};

class DispatchTest : public FrameReceiverTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, CallsTheMatchingDecoderOnce) {
    const DispatchCase c = GetParam();
    EXPECT_CALL(decoders, AnalyseLiveFrame()).Times(c.live);
    EXPECT_CALL(decoders, AnalyseRecallFrame()).Times(c.recall);
    EXPECT_CALL(decoders, AnalyseReplyFrame()).Times(c.reply);
    Feed(MeterFrame::Build(c.code, QByteArray("\x01\x02\x03", 3)));
    receiver.tmr1Timer();
    EXPECT_EQ(receiver.Fframe_Code, c.frameCode);
    EXPECT_TRUE(receiver.FReciveSL.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Codes, DispatchTest,
                         ::testing::Values(DispatchCase{0x02, 1, 0, 0, 2}, DispatchCase{0x03, 0, 1, 0, 3},
                                           DispatchCase{0x72, 0, 0, 1, 72}, DispatchCase{0x05, 0, 0, 0, 5}));

TEST_F(FrameReceiverTest, FrameCodeWithALetterEmptiesTheBufferAndKeepsTheOldCode) {
    receiver.Fframe_Code = 2;
    Feed(MeterFrame::Build(0x0A, QByteArray("\x01", 1)));
    Feed(kAckOk);
    receiver.tmr1Timer();
    EXPECT_EQ(receiver.Fframe_Code, 2);
    EXPECT_TRUE(receiver.FReciveSL.isEmpty()) << "the frame behind it goes too";
    EXPECT_TRUE(receiver.tmr1.isActive());
}

TEST_F(FrameReceiverTest, ZeroLengthFrameIsConsumedThenTheGuardEmptiesTheBuffer) {
    receiver.Fframe_Code = 1;
    Feed("AB CD 00 00 AB CD 05 00 01 4F 4B A0 00");
    receiver.tmr1Timer();
    EXPECT_TRUE(receiver.FReciveSL.isEmpty());
    EXPECT_EQ(receiver.Fframe_Code, 1);
}

TEST_F(FrameReceiverTest, DecoderFailureEmptiesTheBufferAndKeepsTicking) {
    EXPECT_CALL(decoders, AnalyseLiveFrame()).WillOnce(InvokeWithoutArgs([this] {
        (void)receiver.AnalyItem(999); // read past the end of the frame
    }));
    Feed(MeterFrame::Build(0x02, QByteArray(4, '\0')));
    Feed(kAckOk);
    receiver.tmr1Timer();
    EXPECT_TRUE(receiver.FReciveSL.isEmpty());
    EXPECT_TRUE(receiver.tmr1.isActive());
}

TEST_F(FrameReceiverTest, SumAbove65535NeverMatchesAndIsDropped) {
    // L = 0x012F: the length bytes and 300 payload bytes of 0xFF add up past 16 bits.
    QByteArray payload(300, '\xFF');
    QByteArray frame = MeterFrame::Build(0x02, payload);
    const uint32_t sum = MeterFrame::ChecksumSum(reinterpret_cast<const uint8_t*>(frame.constData()),
                                                 static_cast<int>(frame.size()));
    ASSERT_GT(sum, 65535u);
    Feed(frame);
    receiver.tmr1Timer();
    EXPECT_TRUE(receiver.FReciveSL.isEmpty());
    EXPECT_NE(receiver.Fframe_Code, 2);
}

TEST_F(FrameReceiverTest, BlockAppendedAt200ItemsBufferEmptiedAt201) {
    std::vector<uint8_t> block(200, 0x11);
    receiver.CP21101ReceiveData(block.data(), 200);
    Feed("22");
    EXPECT_EQ(receiver.FReciveSL.size(), 201);
    Feed("33");
    EXPECT_EQ(receiver.FReciveSL, Items("33"));
}

TEST(FrameReceiverModelA, FullBufferDropsTheNewBlockAndKeepsTheOld) {
    StatusPanels panels;
    FrameReceiver receiver(ProfileFor(MeterModel::A).Receive, &panels);
    std::vector<uint8_t> block(101, 0x11);
    receiver.CP21101ReceiveData(block.data(), 101);
    const uint8_t more[] = {0x22, 0x33};
    receiver.CP21101ReceiveData(more, 2);
    EXPECT_EQ(receiver.FReciveSL.size(), 101);
    EXPECT_EQ(receiver.FReciveSL.last(), "11");
}

// Models A and B: a block that arrives while more than 100 texts wait is dropped whole.
struct WaitingCase {
    MeterModel model;
    int waiting;
    bool appended;
};

class ReceiveLimitABTest : public ::testing::TestWithParam<WaitingCase> {};

TEST_P(ReceiveLimitABTest, BlockAppendedOrDroppedByWhatWaits) {
    const WaitingCase c = GetParam();
    StatusPanels panels;
    FrameReceiver receiver(ProfileFor(c.model).Receive, &panels);
    std::vector<uint8_t> waiting(static_cast<size_t>(c.waiting), 0x11);
    receiver.CP21101ReceiveData(waiting.data(), static_cast<uint32_t>(waiting.size()));
    const uint8_t block[] = {0xAB, 0xCD, 0x05};
    receiver.CP21101ReceiveData(block, 3);
    EXPECT_EQ(receiver.FReciveSL.size(), c.waiting + (c.appended ? 3 : 0));
    EXPECT_EQ(receiver.FReciveSL.first(), "11") << "the waiting texts stay";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiveLimitABTest,
                         ::testing::Values(WaitingCase{MeterModel::A, 100, true},
                                           WaitingCase{MeterModel::A, 150, false},
                                           WaitingCase{MeterModel::B, 100, true},
                                           WaitingCase{MeterModel::B, 150, false}));

// A header cut by an unplug stays in the buffer; the next connection's frame behind it makes the
// length read as 0xAB05 or the like, longer than the buffer can ever hold.
struct CutHeaderCase {
    MeterModel model;
    const char* leftOver;
};

class CutHeaderTest : public ::testing::TestWithParam<CutHeaderCase> {};

TEST_P(CutHeaderTest, AHeaderThatCanNeverCompleteIsDroppedAtOnce) {
    StatusPanels panels;
    FrameReceiver receiver(ProfileFor(GetParam().model).Receive, &panels);
    for (const auto& block : {Bytes(GetParam().leftOver), Bytes(kAckOk)})
        receiver.CP21101ReceiveData(block.data(), static_cast<uint32_t>(block.size()));
    receiver.tmr1Timer();
    EXPECT_EQ(panels.Text(1), "Instruct Send Ok");
    EXPECT_TRUE(receiver.FReciveSL.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(LeftOvers, CutHeaderTest,
                         ::testing::Values(CutHeaderCase{MeterModel::C, "AB CD 05"},
                                           CutHeaderCase{MeterModel::C, "AB CD"},
                                           CutHeaderCase{MeterModel::C, "AB CD 1A AB CD"},
                                           CutHeaderCase{MeterModel::A, "AB CD 05"},
                                           CutHeaderCase{MeterModel::B, "AB CD"}));

TEST_F(FrameReceiverTest, ALengthTheBufferCanHoldStillWaitsForItsBytes) {
    // 200 items plus one block of at most 2048 bytes: a frame of 2248 bytes could still complete.
    Feed("AB CD C4 08"); // L = 0x08C4 = 2244, L + 4 = 2248
    receiver.tmr1Timer();
    EXPECT_EQ(receiver.FReciveSL, Items("AB CD C4 08"));
    receiver.FReciveSL = Items("AB CD C5 08"); // one more can never complete
    receiver.tmr1Timer();
    EXPECT_EQ(receiver.FReciveSL, Items("C5 08"));
}

// Models A and B drop a block that arrives while the buffer holds more than 100 items and never
// empty it on receipt: a head that no longer starts a frame must not keep every later block out.
// A receiver of the model under test, fed in rounds: one block as the reader delivers it, then the
// frame timer's ticks until the next one.
class ReceiverRoundsTest : public ::testing::TestWithParam<MeterModel> {
protected:
    explicit ReceiverRoundsTest(int ticksPerRound)
        : receiver(ProfileFor(GetParam()).Receive, &panels), FTicks(ticksPerRound) {
        receiver.SetDecoders(&decoders);
    }

    void Deliver(const QByteArray& block) {
        receiver.CP21101ReceiveData(reinterpret_cast<const uint8_t*>(block.constData()),
                                    static_cast<uint32_t>(block.size()));
        for (int tick = 0; tick < FTicks; ++tick)
            receiver.tmr1Timer();
    }

    StatusPanels panels;
    ::testing::NiceMock<MockDecoders> decoders;
    FrameReceiver receiver;

private:
    int FTicks;
};

// Seven ticks to a round: a 70 ms poll of the reader.
class StuckReceiveListTest : public ReceiverRoundsTest {
protected:
    StuckReceiveListTest() : ReceiverRoundsTest(7) {}
    // Good live frames, one per block: how many of the last `tail` were decoded in their own round.
    int DecodedInTheLastRounds(int rounds, int tail) {
        int decoded = 0;
        int live = 0;
        EXPECT_CALL(decoders, AnalyseLiveFrame()).WillRepeatedly(InvokeWithoutArgs([&] { ++live; }));
        for (int r = 0; r < rounds; ++r) {
            const int before = live;
            Deliver(MeterFrame::Build(0x02, QByteArray(16, '\x01')));
            if (r >= rounds - tail && live == before + 1)
                ++decoded;
        }
        return decoded;
    }
};

TEST_P(StuckReceiveListTest, AStrayCDInFrontRecovers) {
    Deliver(QByteArray("\xCD", 1));
    EXPECT_EQ(DecodedInTheLastRounds(40, 10), 10);
    EXPECT_LE(receiver.FReciveSL.size(), 100);
}

TEST_P(StuckReceiveListTest, GarbageThenGoodFramesRecovers) {
    QByteArray garbage;
    for (int i = 0; i < 300; ++i)
        garbage += static_cast<char>((i * 37 + 5) % 0xAB); // no AB, no CD
    garbage += "\xCD\x11\xCD";                             // and a stray CD or two
    Deliver(garbage.left(150));
    Deliver(garbage.mid(150));
    EXPECT_EQ(DecodedInTheLastRounds(40, 10), 10);
}

TEST_P(StuckReceiveListTest, AHeaderWhoseFrameCanNoLongerCompleteRecovers) {
    // A length of 200 could complete in an empty buffer, but not once blocks are being dropped.
    Deliver(QByteArray::fromHex("ABCDC800") + QByteArray(98, '\x11'));
    EXPECT_EQ(DecodedInTheLastRounds(40, 10), 10);
}

TEST_P(StuckReceiveListTest, AFullBufferThatStillHoldsFramesIsNotCut) {
    // 12 complete acknowledgements (108 items): the block behind them is dropped, but every one of
    // them is decoded in turn.
    QByteArray acks;
    for (int i = 0; i < 12; ++i)
        acks += MeterFrame::Build(0x01, QByteArray("OK"));
    receiver.CP21101ReceiveData(reinterpret_cast<const uint8_t*>(acks.constData()),
                                static_cast<uint32_t>(acks.size()));
    const uint8_t more[] = {0x22};
    receiver.CP21101ReceiveData(more, 1);
    EXPECT_EQ(receiver.FReciveSL.size(), 108);
    for (int i = 0; i < 12; ++i) {
        panels.SetText(1, "");
        receiver.tmr1Timer();
        EXPECT_EQ(panels.Text(1), "Instruct Send Ok") << i;
    }
    EXPECT_TRUE(receiver.FReciveSL.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ModelsAB, StuckReceiveListTest, ::testing::Values(MeterModel::A, MeterModel::B));

// Hands every live frame the receiver takes over to a list, as its bytes.
class RecordingDecoders : public FrameDecoders {
public:
    explicit RecordingDecoders(FrameReceiver& receiver) : FReceiver(receiver) {}
    void AnalyseLiveFrame() override {
        QByteArray frame;
        for (const QString& item : FReceiver.FAnalySL)
            frame.append(static_cast<char>(item.toUInt(nullptr, 16)));
        Frames.push_back(frame);
    }
    void AnalyseRecallFrame() override {}
    void AnalyseReplyFrame() override {}
    std::vector<QByteArray> Frames;

private:
    FrameReceiver& FReceiver;
};

// A live frame of 17 bytes, or of 27 with an aux and a bar value; `k` sets the value. The payload
// holds a "CD" and an "AB", neither of them a header's.
QByteArray LiveFrameFor(int k, bool withAuxAndBar) {
    QByteArray p = withAuxAndBar ? QByteArray::fromHex("09010201") : QByteArray::fromHex("00010201");
    p.append(static_cast<char>(k));
    p.append(QByteArray::fromHex("CD8C3F3000"));
    if (withAuxAndBar)
        p.append(QByteArray::fromHex("00AB484210120000CD3F"));
    return MeterFrame::Build(MeterFrame::fcLive, p);
}

// A frame the previous connection left short stays in the receive list, and the new stream's first
// bytes complete it: its checksum fails. Whatever was left of it, however the new stream is split
// into blocks, that frame is the only one lost. Each frame of the new stream is decoded before the
// next block arrives, except those that lie inside the length the left-over frame claims: they
// wait until that length has arrived and the checksum can fail.
class LeftOverFrameTest : public ::testing::TestWithParam<MeterModel> {};

TEST_P(LeftOverFrameTest, OnlyTheFrameCutShortIsLost) {
    std::vector<QByteArray> frames;
    QByteArray stream;
    std::vector<qsizetype> ends; // where each frame of the new stream ends in it
    for (int k = 0; k < 4; ++k) {
        frames.push_back(LiveFrameFor(0x30 + k, k % 2 == 1));
        ASSERT_FALSE(frames.back().mid(1).contains("\xAB\xCD"));
        stream += frames.back();
        ends.push_back(stream.size());
    }
    for (const QByteArray& cut : {LiveFrameFor(0x20, false), LiveFrameFor(0x21, true)}) {
        for (qsizetype left = 1; left < cut.size(); ++left) {
            for (qsizetype block = 1; block <= stream.size(); ++block) {
                StatusPanels panels;
                FrameReceiver receiver(ProfileFor(GetParam()).Receive, &panels);
                RecordingDecoders decoded(receiver);
                receiver.SetDecoders(&decoded);
                const auto deliver = [&](const QByteArray& bytes) {
                    receiver.CP21101ReceiveData(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                static_cast<uint32_t>(bytes.size()));
                    // The frame timer's ticks until the next block: until one changes nothing.
                    for (int tick = 0; tick < 1000; ++tick) {
                        const qsizetype before = receiver.FReciveSL.size();
                        receiver.tmr1Timer();
                        if (receiver.FReciveSL.size() == before)
                            break;
                    }
                };
                deliver(cut.left(left));
                // Without its whole length field the left-over header claims more than can arrive.
                const qsizetype claimed = left >= 4 ? cut.size() - left : 0;
                for (qsizetype at = 0; at < stream.size(); at += block) {
                    deliver(stream.mid(at, block));
                    const qsizetype in = at + block;
                    const auto whole = in < claimed ? 0
                                                    : std::count_if(ends.begin(), ends.end(),
                                                                    [&](qsizetype end) { return end <= in; });
                    const std::vector<QByteArray> expected(frames.begin(), frames.begin() + whole);
                    if (decoded.Frames != expected) {
                        ADD_FAILURE() << "a frame of " << cut.size() << " bytes left with " << left
                                      << " of them, the new stream in blocks of " << block << ": "
                                      << decoded.Frames.size() << " frames decoded after " << in << " bytes, "
                                      << expected.size() << " sent";
                        return;
                    }
                }
                EXPECT_TRUE(receiver.FReciveSL.isEmpty());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, LeftOverFrameTest,
                         ::testing::Values(MeterModel::A, MeterModel::B, MeterModel::C));

// Dropping a frame with a wrong checksum leaves the buffer at the next header, or empty.
struct AfterDropCase {
    const char* name;
    const char* behind; // what follows the bad acknowledgement in the buffer
    const char* left;   // the buffer after the tick
};

class AfterDropTest : public FrameReceiverTest, public ::testing::WithParamInterface<AfterDropCase> {};

TEST_P(AfterDropTest, TheBufferBeginsAtTheNextHeader) {
    panels.SetText(1, "kept");
    Feed("AB CD 05 00 01 4F 4B A1 00");
    Feed(GetParam().behind);
    receiver.tmr1Timer();
    EXPECT_EQ(receiver.FReciveSL, Items(GetParam().left));
    EXPECT_EQ(panels.Text(1), "kept") << "nothing is decoded in the tick that drops";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AfterDropTest,
    ::testing::Values(AfterDropCase{"aHeaderAtOnce", "AB CD 05 00", "AB CD 05 00"},
                      AfterDropCase{"theRestOfAFrame", "CD 05 00 01 4F 4B A0 00", ""},
                      AfterDropCase{"theRestThenAHeader", "CD 05 00 AB 12 CD AB CD 05", "AB CD 05"},
                      AfterDropCase{"aLastAB", "CD 05 00 AB", "AB"}, AfterDropCase{"nothing", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameReceiverTest, ADropKeepsAHeaderInsideTheLengthOfTheBadFrame) {
    // What a reconnect leaves: the first four bytes of an acknowledgement; then the new stream's.
    Feed("AB CD 05 00");
    Feed(kAckOk);
    receiver.tmr1Timer(); // AB CD 05 00 AB CD 05 00 01: a wrong checksum
    EXPECT_EQ(receiver.FReciveSL, Items(kAckOk));
    EXPECT_EQ(panels.Text(1), "");
    receiver.tmr1Timer();
    EXPECT_EQ(panels.Text(1), "Instruct Send Ok");
}

TEST(MeterFrameBuild, MatchesTheAcknowledgementExample) {
    const QByteArray frame = MeterFrame::Build(0x01, QByteArray("OK"));
    EXPECT_EQ(frame.toHex(' ').toUpper(), QByteArray(kAckOk));
}

} // namespace
