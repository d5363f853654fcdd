#include "meter/frames/FrameReceiver.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/StatusPanels.h"
#include "models/ModelProfile.h"

#include <gmock/gmock.h>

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

QStringList Items(const char* spaced) { return QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts); }

class FrameReceiverTest : public ::testing::Test {
protected:
    FrameReceiverTest() : receiver(ProfileFor(MeterModel::C).Receive, &panels) { receiver.SetDecoders(&decoders); }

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

TEST_F(FrameReceiverTest, StrayBytesBeforeHeaderGoWithTheFrame) {
    Feed("12 34 AB CD 05 00 01 4F 4B A0 00");
    receiver.tmr1Timer();
    EXPECT_TRUE(receiver.FReciveSL.isEmpty());
    EXPECT_EQ(panels.Text(1), "Instruct Send Ok");
}

TEST_F(FrameReceiverTest, LoneCDInFrontBlocksUntilTheBufferIsEmptiedByTheReceiveRule) {
    Feed("CD AB CD 05 00 01 4F 4B A0 00");
    receiver.tmr1Timer();
    EXPECT_EQ(receiver.FReciveSL.size(), 10);
    EXPECT_EQ(panels.Text(1), "");
    // More blocks pile up behind it until one arrives while the buffer holds more than 200 items.
    std::vector<uint8_t> block(191, 0x00);
    receiver.CP21101ReceiveData(block.data(), static_cast<uint32_t>(block.size()));
    EXPECT_EQ(receiver.FReciveSL.size(), 201);
    Feed(kAckOk);
    EXPECT_EQ(receiver.FReciveSL.size(), 9);
    receiver.tmr1Timer();
    EXPECT_EQ(panels.Text(1), "Instruct Send Ok");
}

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
                         ::testing::Values(WaitingCase{MeterModel::A, 100, true}, WaitingCase{MeterModel::A, 150, false},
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

// A frame the previous connection left one or more bytes short is completed by the first bytes of
// the new stream; its checksum then fails. What the drop leaves must not hold the new stream up:
// every frame after the one it ate is decoded in the round that brings it, in every model.
class LeftOverFrameTest : public ReceiverRoundsTest {
protected:
    // Two ticks to a round: the new frame must be taken at once, not a poll later.
    LeftOverFrameTest() : ReceiverRoundsTest(2) {}
};

TEST_P(LeftOverFrameTest, TheNewStreamIsReadFromItsSecondFrameWhateverWasMissing) {
    // A live frame whose payload holds a "CD" that no "AB" precedes.
    const QByteArray live = MeterFrame::Build(0x02, QByteArray::fromHex("0001020130CD8C3F3000"));
    ASSERT_FALSE(live.mid(2).contains("\xAB\xCD"));
    for (int missing = 1; missing <= live.size() - 4; ++missing) {
        SCOPED_TRACE(missing);
        receiver.FReciveSL.clear();
        int decoded = 0;
        ON_CALL(decoders, AnalyseLiveFrame()).WillByDefault(InvokeWithoutArgs([&] { ++decoded; }));
        Deliver(live.left(live.size() - missing)); // what the last connection left
        EXPECT_EQ(decoded, 0);
        Deliver(live); // the new stream's first frame, which the left-over frame eats into
        for (int round = 2; round <= 6; ++round) {
            const int before = decoded;
            Deliver(live);
            EXPECT_EQ(decoded, before + 1) << "round " << round;
        }
        EXPECT_TRUE(receiver.FReciveSL.isEmpty());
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

TEST(MeterFrameBuild, MatchesTheAcknowledgementExample) {
    const QByteArray frame = MeterFrame::Build(0x01, QByteArray("OK"));
    EXPECT_EQ(frame.toHex(' ').toUpper(), QByteArray(kAckOk));
}

} // namespace
