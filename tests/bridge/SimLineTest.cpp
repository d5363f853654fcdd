#include "bridge/sim/SimLine.h"

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes BytesOf(const std::vector<SimLine::Received>& received) {
    Bytes out;
    for (const auto& r : received)
        out.push_back(r.Byte);
    return out;
}

Bytes EveryByte() {
    Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = uint8_t(i);
    return all;
}

TEST(SimLineTest, TheSameSettingCarriesEveryByteAtItsPace) {
    const auto received = SimLine::Carry(EveryByte(), SimLine::Meter, SimLine::Meter);
    EXPECT_THAT(BytesOf(received), ElementsAreArray(EveryByte()));
    ASSERT_EQ(received.size(), 256u);
    // Ten bits at 9600 baud; the receiver has a character in the middle of its stop bit.
    EXPECT_NEAR(received[0].AtUs, 9.5e6 / 9600, 1e-6);
    EXPECT_NEAR(received[255].AtUs - received[254].AtUs, 10e6 / 9600, 1e-6);
    EXPECT_NEAR(SimLine::BurstUs(256, SimLine::Meter), 256 * 10e6 / 9600, 1e-6);
}

TEST(SimLineTest, ARateWithinOnePercentStillWorks) {
    for (uint32_t baud : {9520u, 9690u}) {
        const SimLine::Format near{baud, 3, 0, 0};
        EXPECT_THAT(BytesOf(SimLine::Carry(EveryByte(), SimLine::Meter, near)), ElementsAreArray(EveryByte()))
            << baud;
        EXPECT_THAT(BytesOf(SimLine::Carry(EveryByte(), near, SimLine::Meter)), ElementsAreArray(EveryByte()))
            << baud;
    }
}

struct WrongCase {
    const char* Name;
    SimLine::Format Bridge;
    Bytes Sent;
    Bytes FromMeter; // what the bridge takes from the meter's characters
    Bytes ToMeter;   // what the meter takes from the bridge's characters
};

class SimLineWrongSetting : public ::testing::TestWithParam<WrongCase> {};

TEST_P(SimLineWrongSetting, LosesOrGarblesCharacters) {
    const WrongCase c = GetParam();
    EXPECT_THAT(BytesOf(SimLine::Carry(c.Sent, SimLine::Meter, c.Bridge)), ElementsAreArray(c.FromMeter))
        << c.Name;
    EXPECT_THAT(BytesOf(SimLine::Carry(c.Sent, c.Bridge, SimLine::Meter)), ElementsAreArray(c.ToMeter))
        << c.Name;
    // The same characters give the same bytes every time.
    EXPECT_THAT(BytesOf(SimLine::Carry(c.Sent, SimLine::Meter, c.Bridge)), ElementsAreArray(c.FromMeter))
        << c.Name;
}

std::string CaseName(const ::testing::TestParamInfo<WrongCase>& info) {
    std::string name = info.param.Name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SimLineWrongSetting,
    ::testing::Values(
        // 7 data bits: the meter's eighth data bit is read as the stop bit (lost when 0) ...
        WrongCase{"7N1 from the meter", {9600, 2, 0, 0}, {0xAB, 0x05, 0xCD, 0x80}, {0x2B, 0x4D, 0x00}, {}},
        // ... and the meter reads the bridge's stop bit as an eighth data bit of 1.
        WrongCase{"7N1 one byte", {9600, 2, 0, 0}, {0x05}, {}, {0x85}},
        // A second stop bit falls on the next character's start bit: only a burst's last character
        // gets through (the one between is taken for part of the first). The meter needs one stop
        // bit and takes the bridge's two.
        WrongCase{"8N2", {9600, 3, 0, 1}, {0xFF, 0xFF, 0xFF}, {0xFF}, {0xFF, 0xFF, 0xFF}},
        // The bridge reads a parity bit from the meter's stop bit (1) and a stop bit from the next
        // start bit; the meter reads the bridge's parity bit as its stop bit.
        WrongCase{"8E1", {9600, 3, 2, 0}, {0xFF, 0xFF, 0x01}, {0x01}, {0x01}},
        WrongCase{"8O1", {9600, 3, 1, 0}, {0xFF, 0xFF, 0x01}, {}, {0xFF, 0xFF}},
        WrongCase{"8M1", {9600, 3, 3, 0}, {0xFF, 0xFF, 0x01}, {0x01}, {0xFF, 0xFF, 0x01}},
        WrongCase{"8S1", {9600, 3, 4, 0}, {0xFF, 0xFF, 0x01}, {}, {}}),
    CaseName);

// At another rate each side samples the other's bits in the wrong places: a frame never gets
// through whole, in either direction.
class SimLineWrongRate : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SimLineWrongRate, GarblesAFrame) {
    const Bytes ack = {0xAB, 0xCD, 0x05, 0x00, 0x01, 0x4F, 0x4B, 0xA0, 0x00};
    const SimLine::Format bridge{GetParam(), 3, 0, 0};
    EXPECT_NE(BytesOf(SimLine::Carry(ack, SimLine::Meter, bridge)), ack);
    EXPECT_NE(BytesOf(SimLine::Carry(ack, bridge, SimLine::Meter)), ack);
}

INSTANTIATE_TEST_SUITE_P(Rates, SimLineWrongRate,
                         ::testing::Values(300u, 1200u, 4800u, 8600u, 10600u, 14400u, 19200u, 115200u,
                                           1000000u));

} // namespace
