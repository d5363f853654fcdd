#include "tests/common/SimLink.h"

using Bytes = std::vector<uint8_t>;

namespace {

// The frames found in received bytes: header, length, code, parameters and a checksum that adds up.
std::vector<Bytes> IntactFrames(const Bytes& bytes) {
    std::vector<Bytes> frames;
    for (size_t i = 0; i + 6 <= bytes.size(); ++i) {
        if (bytes[i] != 0xAB || bytes[i + 1] != 0xCD)
            continue;
        const size_t length = size_t(bytes[i + 2] | (bytes[i + 3] << 8));
        if (length < 3 || i + 4 + length > bytes.size())
            continue;
        unsigned sum = 0;
        for (size_t k = i + 2; k < i + 2 + length; ++k)
            sum += bytes[k];
        const size_t at = i + 2 + length;
        if ((sum & 0xFFFF) == unsigned(bytes[at] | (bytes[at + 1] << 8))) {
            frames.emplace_back(bytes.begin() + long(i), bytes.begin() + long(at + 2));
            i = at + 1;
        }
    }
    return frames;
}

struct LineCase {
    const char* Name;
    TBaudRate Baud;
    TByteSize Bits;
    TParity Parity;
    TStopBits Stop;
    bool Works;
};

// The link opens the bridge with the setting it is given, as the program does with its own, and
// starts the meter's stream byte by byte. Only the meter's setting gets the acknowledgement and
// the live readings through; every other setting loses or garbles them as a real line does.
class LineSettingTest : public LinkFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineSettingTest, OnlyTheMetersSettingCarriesItsFrames) {
    const LineCase c = GetParam();
    auto link = Make();
    link->SetReadTimeInterval(5);
    link->SetBaudRate(c.Baud);
    link->SetByteSize(c.Bits);
    link->SetParity(c.Parity);
    link->SetStopBits(c.Stop);
    ASSERT_TRUE(link->Connect()) << "the bridge takes any of these settings";
    const Bytes streamOn = {0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00};
    for (uint8_t byte : streamOn) {
        uint32_t written = 0;
        ASSERT_TRUE(link->Transmit(&byte, 1, &written));
    }
    Sim.AdvanceTime(1000); // three live readings fall due
    // Everything that arrived has been read and handed over once the reader polls twice more.
    ASSERT_TRUE(WaitUntil([&] { return Sim.PendingBytes(nullptr) == 0; }));
    const uint32_t reads = Sim.CallCount("HidUart_Read");
    ASSERT_TRUE(WaitUntil([&] { return Sim.CallCount("HidUart_Read") >= reads + 2; }));
    const std::vector<Bytes> frames = IntactFrames(Received);
    if (c.Works) {
        ASSERT_EQ(frames.size(), 4u);
        EXPECT_EQ(frames[0], Bytes({0xAB, 0xCD, 0x05, 0x00, 0x01, 0x4F, 0x4B, 0xA0, 0x00})) << "OK";
        for (size_t k = 1; k < frames.size(); ++k)
            EXPECT_EQ(frames[k][4], 0x02) << "a live reading";
    } else {
        EXPECT_TRUE(frames.empty()) << frames.size() << " frames came through";
    }
    EXPECT_TRUE(link->Disconnect());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LineSettingTest,
    ::testing::Values(
        LineCase{"Meter9600_8N1", TBaudRate::CBR_9600, TByteSize::_8, TParity::None, TStopBits::_1, true},
        LineCase{"Baud4800", TBaudRate::CBR_4800, TByteSize::_8, TParity::None, TStopBits::_1, false},
        LineCase{"Baud14400", TBaudRate::CBR_14400, TByteSize::_8, TParity::None, TStopBits::_1, false},
        LineCase{"Baud115200", TBaudRate::CBR_115200, TByteSize::_8, TParity::None, TStopBits::_1, false},
        LineCase{"SevenDataBits", TBaudRate::CBR_9600, TByteSize::_7, TParity::None, TStopBits::_1, false},
        LineCase{"SixDataBits", TBaudRate::CBR_9600, TByteSize::_6, TParity::None, TStopBits::_1, false},
        LineCase{"OddParity", TBaudRate::CBR_9600, TByteSize::_8, TParity::Odd, TStopBits::_1, false},
        LineCase{"EvenParity", TBaudRate::CBR_9600, TByteSize::_8, TParity::Even, TStopBits::_1, false},
        LineCase{"MarkParity", TBaudRate::CBR_9600, TByteSize::_8, TParity::Mark, TStopBits::_1, false},
        LineCase{"SpaceParity", TBaudRate::CBR_9600, TByteSize::_8, TParity::Space, TStopBits::_1, false},
        LineCase{"TwoStopBits", TBaudRate::CBR_9600, TByteSize::_8, TParity::None, TStopBits::_2, false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
