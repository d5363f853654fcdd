// Live frames that are short or carry values that cannot be read, through a TMainCore of each
// model: what a frame keeps, what the failure guard drops, and that nothing is recorded.
#include "tests/meter/live/LiveDecodeFixtures.h"

#include <limits>

using namespace live;

namespace {

// Short frames: guarded fields keep their values; unguarded reads past the end go to the failure
// guard, which empties the receive buffer, and nothing is recorded.
TEST_P(LiveDecodeEveryModel, GuardedFieldsOfAShortFrameKeepTheirValues) {
    Reading r;
    r.Unit = 3; // mV DC
    r.Display = 0x20;
    m.Feed(r);
    ASSERT_EQ(m.Rows(), 1);
    QByteArray shortPayload;
    shortPayload.append('\x00').append('\x00').append('\x02'); // status bytes and measure code only
    m.FeedPayload(shortPayload);
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
    EXPECT_EQ(m.core.Reading().FMain_dot, 2);
    EXPECT_EQ(m.core.Reading().FMainUnit_Code, 3);
    EXPECT_EQ(m.core.Receiver().FMainValue, 0.0) << "too short for the main value";
    EXPECT_EQ(m.core.Reading().FMainValueStr, "0.00");
}

struct FailureCase {
    const char* name;
    QByteArray payload;
};

class LiveDecodingFailureTest : public ::testing::TestWithParam<std::tuple<MeterModel, FailureCase>> {};

TEST_P(LiveDecodingFailureTest, GuardEmptiesTheBufferAndNothingIsRecorded) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    m.Feed(Reading{}); // sets the function, so that a C core empties nothing on the bad frame
    ASSERT_EQ(m.Rows(), 1);
    ASSERT_EQ(m.Points(), 1);
    QByteArray bytes = LiveFrame(c.payload);
    const QByteArray next = LiveFrame(Reading{}.Payload());
    bytes.append(next); // a second frame behind it is lost with the buffer
    m.FeedBytes(bytes);
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
    EXPECT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Points(), 1);
    QString flags(16, QLatin1Char('0'));
    for (int k = 0; k < 16; ++k)
        if (static_cast<uint8_t>(c.payload.at(k / 8)) & (1 << (k % 8)))
            flags[k] = QLatin1Char('1');
    EXPECT_EQ(m.core.Reading().StatusFlags, flags) << "what was set before the failure stays";
    m.core.Receiver().tmr1Timer();
    EXPECT_EQ(m.Rows(), 1);

    m.Feed(Reading{}.Value(2.0f)); // the next good frame is decoded and recorded
    EXPECT_EQ(m.Rows(), 2);
}

QByteArray Truncated(const Reading& r, int payloadBytes) { return r.Payload().left(payloadBytes); }

Reading WithAux() {
    Reading r;
    r.Aux = AuxField{1.0f, 0x30, 0};
    return r;
}

Reading WithBar(float bar, bool aux) {
    Reading r;
    if (aux)
        r.Aux = AuxField{1.0f, 0x30, 0};
    r.Bar = bar;
    return r;
}

Reading WithAutoSave() {
    Reading r;
    r.AutoSave = 5;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    ShortOrOdd, LiveDecodingFailureTest,
    ::testing::Combine(
        ::testing::ValuesIn(kModels),
        ::testing::Values(
            // sfAux in a frame of 17 items: the aux display byte is past the end
            FailureCase{"AuxDisplayBytePastTheEnd", Truncated(WithAux(), 10)},
            // 20 items: the aux value reads 0, the aux unit code is past the end
            FailureCase{"AuxUnitPastTheEnd", Truncated(WithAux(), 13)},
            // The checksum's two bytes stand where a cut field would be: only a field that reaches
            // past them fails.
            FailureCase{"BarAfterAuxPastTheEnd", Truncated(WithBar(1.0f, true), 17)},
            FailureCase{"BarPastTheEnd", Truncated(WithBar(1.0f, false), 11)},
            FailureCase{"AutoSaveTimePastTheEnd", Truncated(WithAutoSave(), 9)},
            FailureCase{"BarNotFinite", WithBar(std::numeric_limits<float>::infinity(), true).Payload()},
            FailureCase{"BarNaN", WithBar(std::numeric_limits<float>::quiet_NaN(), false).Payload()},
            FailureCase{"BarTooLarge", WithBar(1e16f, true).Payload()})),
    [](const auto& info) {
        return std::string(ModelName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

TEST_F(LiveDecodeC, ShortPulseFrameFailsAfterSwitchingThePage) {
    m.Feed(Reading{});
    ASSERT_EQ(m.core.Window().PageIndex, 0);
    m.FeedPayload(PulseReading{}.Payload().left(13)); // the width reaches past the checksum
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
    EXPECT_EQ(m.Pulse()->RecordCount(), 0);
    EXPECT_EQ(m.core.Window().PageIndex, 1) << "what was set before the failure stays";
    EXPECT_DOUBLE_EQ(m.core.Receiver().FMainValue, 1000.0);
    EXPECT_EQ(m.core.Window().lblFreq, "") << "the panel texts come after the fields";
}

TEST_F(LiveDecodeC, AuxFlagInA20ItemFrameReadsAZeroAuxValueThenFails) {
    m.Feed(Reading{});
    Reading r;
    r.Aux = AuxField{5.0f, 0x30, 0};
    m.FeedPayload(r.Payload().left(13));
    EXPECT_EQ(m.core.Receiver().FAuxValue, 0.0);
    EXPECT_EQ(m.Rows(), 1);
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
}

} // namespace
