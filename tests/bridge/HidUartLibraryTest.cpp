/*
 * Tests HidUartLibrary against a FakeTransport holding fake chips, checking the feature and data
 * reports it sends and how it decodes what a chip answers. Each test drives the library's calls on
 * the CP2110-like chip the fixture adds, then inspects the chip's SentFeatures, its Written
 * reports or what a read returned from its queued input. Data-report encoding is also checked on
 * its own through Cp2110Reports. Library keeps using Transport, so a device a test adds to
 * Transport shows up in later GetNumDevices, GetString and Open calls.
 */
#include "bridge/hidapi/Cp2110Reports.h"
#include "bridge/hidapi/HidUartLibrary.h"
#include "tests/bridge/FakeHid.h"

#include <gmock/gmock.h>

#include <thread>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Builds the listing of a bridge with VID 0x10C4 and PID 0xEA80, the pair that OpenFirst and the
// filtered GetNumDevices call look for.
HidDeviceInfo Bridge(std::string path, std::string serial) {
    return {std::move(path), 0x10C4, 0xEA80, std::move(serial), "Maker", "CP2110 HID USB-to-UART Bridge"};
}

// Members are built in declaration order: Transport first, then Chip is added to it, then Library
// is given Transport, so the chip is already listed when a test's first call runs.
class HidUartLibraryTest : public ::testing::Test {
protected:
    FakeTransport Transport;
    std::shared_ptr<FakeChip> Chip = Transport.Add(Bridge("/dev/hidraw3", "A3"));
    HidUartLibrary Library{Transport};

    // Opens index 0 with the bridge's VID and PID; a failure is only recorded, and the handle is
    // returned as it is, possibly null.
    HID_UART_DEVICE OpenFirst() {
        HID_UART_DEVICE device = nullptr;
        EXPECT_EQ(Library.Open(&device, 0, 0x10C4, 0xEA80), HID_UART_SUCCESS);
        return device;
    }
};

TEST_F(HidUartLibraryTest, OpenChecksThePartAndEnablesTheUart) {
    HID_UART_DEVICE device = OpenFirst();
    ASSERT_NE(device, nullptr);
    // Opening must end with the feature report {0x41, 0x01}; closing must end with {0x41, 0x00}.
    EXPECT_THAT(Chip->SentFeatures.back(), ElementsAre(0x41, 0x01));
    uint8_t part = 0, version = 0;
    EXPECT_EQ(Library.GetPartNumber(device, &part, &version), HID_UART_SUCCESS);
    EXPECT_EQ(part, 0x0A);
    EXPECT_EQ(version, 0x01);
    HID_UART_BOOL opened = 0;
    EXPECT_EQ(Library.IsOpened(device, &opened), HID_UART_SUCCESS);
    EXPECT_EQ(opened, 1);

    HID_UART_DEVICE second = nullptr;
    // A device that is already open cannot be opened a second time.
    EXPECT_EQ(Library.Open(&second, 0, 0x10C4, 0xEA80), HID_UART_DEVICE_ACCESS_ERROR);
    EXPECT_EQ(Library.Close(device), HID_UART_SUCCESS);
    EXPECT_THAT(Chip->SentFeatures.back(), ElementsAre(0x41, 0x00));
    EXPECT_TRUE(Chip->Closed);
    // After Close the handle is refused by Close, yet IsOpened still accepts it and reports 0.
    EXPECT_EQ(Library.Close(device), HID_UART_INVALID_HANDLE);
    EXPECT_EQ(Library.IsOpened(device, &opened), HID_UART_SUCCESS);
    EXPECT_EQ(opened, 0);
}

TEST_F(HidUartLibraryTest, OpenRefusesAnotherChip) {
    // Rewrites the chip's 0x46 feature report so that its second byte is 0x0B, not the 0x0A that
    // GetPartNumber returned for the default chip. Open must then refuse the device, leave the
    // handle null and close what it opened.
    Chip->Features[0x46] = {0x46, 0x0B, 0x01};
    HID_UART_DEVICE device = nullptr;
    // A VID and PID of 0 still match this chip, so only the part check stops this Open.
    EXPECT_EQ(Library.Open(&device, 0, 0, 0), HID_UART_DEVICE_NOT_SUPPORTED);
    EXPECT_EQ(device, nullptr);
    EXPECT_TRUE(Chip->Closed);
    // Index 5 lies past the single listed device.
    EXPECT_EQ(Library.Open(&device, 5, 0, 0), HID_UART_DEVICE_NOT_FOUND);
}

// One UART setting and the feature report SetUartConfig must send for it. Traced from the cases,
// byte 0 is 0x50 and bytes 1 to 4 hold the baud rate high byte first, followed by parity, flow,
// data bits and stop bits. For example, 115200 is 0x0001C200, sent as 0x00 0x01 0xC2 0x00,
// followed by 1, 1, 2, 1.
struct ConfigCase {
    uint32_t Baud;
    uint8_t DataBits, Parity, StopBits, Flow;
    std::vector<uint8_t> Report;
};

class UartConfigTest : public HidUartLibraryTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(UartConfigTest, SetSendsTheReportAndGetReadsItBack) {
    const ConfigCase& c = GetParam();
    HID_UART_DEVICE device = OpenFirst();
    ASSERT_EQ(Library.SetUartConfig(device, c.Baud, c.DataBits, c.Parity, c.StopBits, c.Flow), HID_UART_SUCCESS);
    EXPECT_THAT(Chip->SentFeatures.back(), ElementsAreArray(c.Report));
    uint32_t baud = 0;
    // Each output starts at 9, a value no case uses, so a field that GetUartConfig leaves unset
    // fails its check.
    uint8_t dataBits = 9, parity = 9, stopBits = 9, flow = 9;
    ASSERT_EQ(Library.GetUartConfig(device, &baud, &dataBits, &parity, &stopBits, &flow), HID_UART_SUCCESS);
    EXPECT_EQ(baud, c.Baud);
    EXPECT_EQ(dataBits, c.DataBits);
    EXPECT_EQ(parity, c.Parity);
    EXPECT_EQ(stopBits, c.StopBits);
    EXPECT_EQ(flow, c.Flow);
}

// The cases sit on the limits: 1,000,000 baud with data-bit code 2, and 500,000 baud with codes 0
// and 1. One step above these rates is refused in the next test.
INSTANTIATE_TEST_SUITE_P(
    Cp2110, UartConfigTest,
    ::testing::Values(ConfigCase{9600, 3, 0, 0, 0, {0x50, 0x00, 0x00, 0x25, 0x80, 0x00, 0x00, 0x03, 0x00}},
                      ConfigCase{115200, 2, 1, 1, 1, {0x50, 0x00, 0x01, 0xC2, 0x00, 0x01, 0x01, 0x02, 0x01}},
                      ConfigCase{1000000, 2, 4, 0, 0, {0x50, 0x00, 0x0F, 0x42, 0x40, 0x04, 0x00, 0x02, 0x00}},
                      ConfigCase{500000, 0, 0, 1, 0, {0x50, 0x00, 0x07, 0xA1, 0x20, 0x00, 0x00, 0x00, 0x01}},
                      ConfigCase{
                          500000, 1, 0, 0, 0, {0x50, 0x00, 0x07, 0xA1, 0x20, 0x00, 0x00, 0x01, 0x00}}));

// Each call breaks one rule: data-bit code 4, parity 5, stop-bit code 2, 100 baud, 1,000,001 baud,
// or a rate too high for its data-bit code. None may reach the chip, so the count of sent feature
// reports must not change.
TEST_F(HidUartLibraryTest, InvalidConfigurationIsRefusedBeforeAnythingIsSent) {
    HID_UART_DEVICE device = OpenFirst();
    const size_t sent = Chip->SentFeatures.size();
    EXPECT_EQ(Library.SetUartConfig(device, 9600, 4, 0, 0, 0), HID_UART_INVALID_PARAMETER);
    EXPECT_EQ(Library.SetUartConfig(device, 9600, 3, 5, 0, 0), HID_UART_INVALID_PARAMETER);
    EXPECT_EQ(Library.SetUartConfig(device, 9600, 3, 0, 2, 0), HID_UART_INVALID_PARAMETER);
    EXPECT_EQ(Library.SetUartConfig(device, 100, 3, 0, 0, 0), HID_UART_INVALID_PARAMETER);
    EXPECT_EQ(Library.SetUartConfig(device, 1000001, 3, 0, 0, 0), HID_UART_INVALID_PARAMETER);
    // 5 or 6 data bits: the chip reaches 500,000 baud at most.
    EXPECT_EQ(Library.SetUartConfig(device, 500001, 0, 0, 0, 0), HID_UART_INVALID_PARAMETER);
    // Data-bit code 1 shares the 500,000 limit, so 1,000,000 is refused even though code 2 allows
    // it.
    EXPECT_EQ(Library.SetUartConfig(device, 1000000, 1, 0, 0, 0), HID_UART_INVALID_PARAMETER);
    EXPECT_EQ(Chip->SentFeatures.size(), sent);
}

// 130 bytes make reports of 63, 63 and 4 data bytes, each preceded by its count; 2 × 63 = 126, so
// the last report carries bytes 126 to 129.
TEST_F(HidUartLibraryTest, WriteSplitsIntoDataReportsOf63Bytes) {
    HID_UART_DEVICE device = OpenFirst();
    std::vector<uint8_t> data(130);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i);
    uint32_t written = 0;
    ASSERT_EQ(Library.Write(device, data.data(), 130, &written), HID_UART_SUCCESS);
    EXPECT_EQ(written, 130u);
    ASSERT_EQ(Chip->Written.size(), 3u);
    // A full report is the count byte plus 63 data bytes.
    EXPECT_EQ(Chip->Written[0].size(), 64u);
    EXPECT_EQ(Chip->Written[0][0], 63);
    EXPECT_EQ(Chip->Written[1][0], 63);
    EXPECT_EQ(Chip->Written[1][1], 63); // the 64th byte opens the second report
    EXPECT_THAT(Chip->Written[2], ElementsAre(4, 126, 127, 128, 129));
}

TEST_F(HidUartLibraryTest, WriteLimitsAndFailures) {
    HID_UART_DEVICE device = OpenFirst();
    uint8_t byte = 0x55;
    uint32_t written = 7;
    // A zero length is refused, and written is still reset from 7 to 0.
    EXPECT_EQ(Library.Write(device, &byte, 0, &written), HID_UART_INVALID_REQUEST_LENGTH);
    EXPECT_EQ(written, 0u);
    // Fail makes the fake chip's transfers fail, which Write reports as a write error.
    Chip->Fail = true;
    EXPECT_EQ(Library.Write(device, &byte, 1, &written), HID_UART_WRITE_ERROR);
    EXPECT_EQ(Library.Write(nullptr, &byte, 1, &written), HID_UART_INVALID_HANDLE);
}

TEST_F(HidUartLibraryTest, ReadTakesTheCountOfEachReportAndKeepsTheRest) {
    HID_UART_DEVICE device = OpenFirst();
    // Read timeout 0 and write timeout 500 ms, so a read below that cannot be filled returns with
    // a timeout.
    ASSERT_EQ(Library.SetTimeouts(device, 0, 500), HID_UART_SUCCESS);
    Chip->QueueInput({3, 'a', 'b', 'c'});
    Chip->QueueInput({2, 'd', 'e', 0, 0, 0}); // padded report: only the count is taken
    Chip->QueueInput({9, 'x'});               // count larger than the report: dropped
    uint8_t buffer[16] = {};
    uint32_t read = 0;
    // Four bytes take all of the first report and 'd' from the second; 'e' stays kept for the next
    // call.
    ASSERT_EQ(Library.Read(device, buffer, 4, &read), HID_UART_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), read), "abcd");
    // Only the kept 'e' is returned, because the third report is dropped and nothing else arrives.
    ASSERT_EQ(Library.Read(device, buffer, 16, &read), HID_UART_READ_TIMED_OUT);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), read), "e");
    ASSERT_EQ(Library.Read(device, buffer, 16, &read), HID_UART_READ_TIMED_OUT);
    EXPECT_EQ(read, 0u);
    Chip->Fail = true;
    EXPECT_EQ(Library.Read(device, buffer, 16, &read), HID_UART_READ_ERROR);
}

TEST_F(HidUartLibraryTest, AWriteDoesNotWaitBehindALongRead) {
    HID_UART_DEVICE device = OpenFirst();
    Chip->Echo = true;
    ASSERT_EQ(Library.SetTimeouts(device, 5000, 500), HID_UART_SUCCESS);
    uint8_t buffer[8] = {};
    uint32_t read = 0;
    HID_UART_STATUS status = -1;
    // The reader waits up to 5 s, and AwaitWaitingRead confirms it is waiting before the write
    // starts. If Write had to wait for the read to end, the echo would never come and the read
    // would time out empty.
    std::thread reader([&] { status = Library.Read(device, buffer, 5, &read); });
    EXPECT_TRUE(Chip->AwaitWaitingRead()) << "the read never waited";
    const uint8_t data[] = {'h', 'e', 'l', 'l', 'o'};
    uint32_t written = 0;
    EXPECT_EQ(Library.Write(device, data, 5, &written), HID_UART_SUCCESS);
    reader.join();
    // The echo only exists once the write went through while the read was waiting.
    EXPECT_EQ(status, HID_UART_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), read), "hello");
}

TEST_F(HidUartLibraryTest, StringsOfListedAndOpenedDevices) {
    Transport.Add({"/dev/hidraw7", 0x046D, 0xC52B, "mouse", "M", "P"});
    uint32_t count = 0;
    // A filter of 0, 0 counts both devices; the bridge's VID and PID count only the chip.
    ASSERT_EQ(Library.GetNumDevices(&count, 0, 0), HID_UART_SUCCESS);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(Library.GetNumDevices(&count, 0x10C4, 0xEA80), HID_UART_SUCCESS);
    EXPECT_EQ(count, 1u);
    char text[HID_UART_DEVICE_STRLEN];
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {HID_UART_GET_VID_STR, "046D"}, {HID_UART_GET_PID_STR, "C52B"}, {HID_UART_GET_PATH_STR, "/dev/hidraw7"},
        {HID_UART_GET_SERIAL_STR, "mouse"}, {HID_UART_GET_MANUFACTURER_STR, "M"}, {HID_UART_GET_PRODUCT_STR, "P"}};
    // Index 1 is the second device added, the mouse; its VID and PID come back as four uppercase
    // hex digits.
    for (const auto& [option, value] : expected) {
        ASSERT_EQ(Library.GetString(1, 0, 0, text, option), HID_UART_SUCCESS) << option;
        EXPECT_EQ(std::string(text), value) << option;
    }
    // Option 7 is not a string option; index 2 lies past the two devices.
    EXPECT_EQ(Library.GetString(1, 0, 0, text, 7), HID_UART_INVALID_PARAMETER);
    EXPECT_EQ(Library.GetString(2, 0, 0, text, 1), HID_UART_DEVICE_NOT_FOUND);

    HID_UART_DEVICE device = OpenFirst();
    // With the chip failing, the opened device's strings must come from what Open kept, not from
    // the transport.
    Chip->Fail = true; // unplugged: the opened device's strings are still known
    ASSERT_EQ(Library.GetOpenedString(device, text, HID_UART_GET_PATH_STR), HID_UART_SUCCESS);
    EXPECT_STREQ(text, "/dev/hidraw3");
    ASSERT_EQ(Library.GetOpenedString(device, text, HID_UART_GET_SERIAL_STR), HID_UART_SUCCESS);
    EXPECT_STREQ(text, "A3");
}

TEST_F(HidUartLibraryTest, LongTextsAreCutToTheBuffer) {
    Transport.Devices[0].Info.Product = std::string(400, 'p');
    // The buffer is 8 bytes longer than HID_UART_DEVICE_STRLEN and filled with '#', so any byte
    // written past that length would show. The 400-character product must be cut to STRLEN - 1
    // characters plus a terminator.
    std::vector<char> text(HID_UART_DEVICE_STRLEN + 8, '#');
    ASSERT_EQ(Library.GetString(0, 0, 0, text.data(), HID_UART_GET_PRODUCT_STR), HID_UART_SUCCESS);
    EXPECT_EQ(std::string(text.data()).size(), size_t(HID_UART_DEVICE_STRLEN - 1));
    EXPECT_EQ(text[HID_UART_DEVICE_STRLEN], '#');
}

TEST_F(HidUartLibraryTest, PinConfigurationAndLatch) {
    // After the report ID come the 13 pin bytes, then two 16-bit values high byte first (0x1234
    // and 0x5678), then level 1 and divider 4.
    Chip->Features[0x66] = {0x66, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0x12, 0x34, 0x56, 0x78, 1, 4};
    // The latch bytes 0xAB, 0xCD are read back high byte first as 0xABCD.
    Chip->Features[0x44] = {0x44, 0xAB, 0xCD};
    HID_UART_DEVICE device = OpenFirst();
    uint8_t pins[HID_UART_PIN_COUNT] = {};
    uint16_t suspendValue = 0, suspendMode = 0, latch = 0;
    uint8_t level = 0, divider = 0;
    ASSERT_EQ(Library.GetPinConfig(device, pins, &suspendValue, &suspendMode, &level, &divider), HID_UART_SUCCESS);
    EXPECT_EQ(pins[0], 1);
    EXPECT_EQ(pins[12], 13);
    EXPECT_EQ(suspendValue, 0x1234);
    EXPECT_EQ(suspendMode, 0x5678);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(divider, 4);
    ASSERT_EQ(Library.ReadLatch(device, &latch), HID_UART_SUCCESS);
    EXPECT_EQ(latch, 0xABCD);
}

// 200 bytes of i × 7, wrapped to 8 bits, are encoded into data reports and decoded one report at a
// time; together they must give back the same bytes in the same order.
TEST(Cp2110ReportsTest, DataReportsRoundTrip) {
    std::vector<uint8_t> data(200);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> back;
    for (const auto& report : Cp2110Reports::EncodeDataReports(data.data(), data.size()))
        ASSERT_TRUE(Cp2110Reports::DecodeDataReport(report.data(), report.size(), back));
    EXPECT_EQ(back, data);
    // A report whose count byte is 0 carries no data and is refused.
    const uint8_t empty[] = {0, 1};
    EXPECT_FALSE(Cp2110Reports::DecodeDataReport(empty, 2, back));
}

} // namespace
