/*
 * Tests SimBridge, the simulated bridge reached through one shared instance, and the built
 * libraries that export the HidUart entry points. SetUp resets the instance before each test,
 * because plugged devices, faults, logs and open handles would otherwise carry over. The tests
 * plug and unplug devices, make chosen calls fail, read the logs of write calls, check baud limits
 * and paced delivery, and then load each build with dlopen to check its exports.
 */
#include "bridge/sim/SimBridge.h"
#include "bridge/sim/SimHidUartControl.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace {

class SimBridgeTest : public ::testing::Test {
protected:
    // A reference to the one process-wide instance; every test in this file works on the same
    // object.
    SimBridge& Bridge = SimBridge::Instance();
    // Only the pacing test below resets with true instead.
    void SetUp() override { Bridge.Reset(false); }

    // Fetches one string of a listed device with no VID/PID filter; on failure the check is
    // recorded and the zeroed buffer gives an empty string.
    std::string String(uint32_t index, uint32_t option) {
        char text[HID_UART_DEVICE_STRLEN] = {};
        EXPECT_EQ(Bridge.GetString(index, 0, 0, text, option), HID_UART_SUCCESS);
        return text;
    }
};

TEST_F(SimBridgeTest, ListsPluggedDevicesWithTheirStrings) {
    uint32_t count = 0;
    ASSERT_EQ(Bridge.GetNumDevices(&count, 0, 0), HID_UART_SUCCESS);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(String(0, HID_UART_GET_VID_STR), "10C4");
    EXPECT_EQ(String(0, HID_UART_GET_PID_STR), "EA80");
    EXPECT_EQ(String(0, HID_UART_GET_SERIAL_STR), SimHidUart_DefaultSerial);
    EXPECT_EQ(String(0, HID_UART_GET_PATH_STR), SimHidUart_DefaultPath);

    // Plug returns 0 for a new serial and -1 for a serial already plugged, even with another path.
    ASSERT_EQ(Bridge.Plug("mouse", "/dev/hidraw-sim9", 0x046D, 0xC52B, true), 0);
    ASSERT_EQ(Bridge.Plug("B7", "/dev/hidraw-sim1", 0x10C4, 0xEA80, true), 0);
    EXPECT_EQ(Bridge.Plug("B7", "/dev/other", 0x10C4, 0xEA80, false), -1);
    ASSERT_EQ(Bridge.GetNumDevices(&count, 0, 0), HID_UART_SUCCESS);
    // The default device plus the two plugged ones; the VID/PID filter keeps the default device
    // and B7.
    EXPECT_EQ(count, 3u);
    ASSERT_EQ(Bridge.GetNumDevices(&count, 0x10C4, 0xEA80), HID_UART_SUCCESS);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(String(1, HID_UART_GET_VID_STR), "046d");
    EXPECT_EQ(String(2, HID_UART_GET_PID_STR), "ea80");

    HID_UART_DEVICE device = nullptr;
    // The mouse is listed, but Open refuses it as unsupported.
    EXPECT_EQ(Bridge.Open(&device, 1, 0, 0), HID_UART_DEVICE_NOT_SUPPORTED);
    // Unplugging is by serial; a second Unplug finds nothing and returns -1.
    EXPECT_EQ(Bridge.Unplug("mouse"), 0);
    EXPECT_EQ(Bridge.Unplug("mouse"), -1);
    EXPECT_EQ(Bridge.DeviceCount(), 2u);
}

TEST_F(SimBridgeTest, UnpluggedOpenDeviceFailsButKeepsItsPath) {
    HID_UART_DEVICE device = nullptr;
    ASSERT_EQ(Bridge.Open(&device, 0, 0, 0), HID_UART_SUCCESS);
    HID_UART_DEVICE again = nullptr;
    EXPECT_EQ(Bridge.Open(&again, 0, 0, 0), HID_UART_DEVICE_ACCESS_ERROR);
    // A null serial names the default device. Its handle stays valid, so reads and writes fail as
    // I/O errors rather than as bad handles, while its kept path and open state still answer.
    ASSERT_EQ(Bridge.Unplug(nullptr), 0);
    uint8_t buffer[16];
    uint32_t n = 0;
    EXPECT_EQ(Bridge.Read(device, buffer, sizeof buffer, &n), HID_UART_READ_ERROR);
    EXPECT_EQ(Bridge.Write(device, buffer, 1, &n), HID_UART_WRITE_ERROR);
    char text[HID_UART_DEVICE_STRLEN] = {};
    ASSERT_EQ(Bridge.GetOpenedString(device, text, HID_UART_GET_PATH_STR), HID_UART_SUCCESS);
    EXPECT_STREQ(text, SimHidUart_DefaultPath);
    HID_UART_BOOL opened = 0;
    EXPECT_EQ(Bridge.IsOpened(device, &opened), HID_UART_SUCCESS);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Bridge.Close(device), HID_UART_SUCCESS);
    EXPECT_EQ(Bridge.IsOpened(device, &opened), HID_UART_SUCCESS);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Bridge.Close(device), HID_UART_INVALID_HANDLE);
}

TEST_F(SimBridgeTest, FaultsFailChosenCallsWithChosenStatusAndCount) {
    HID_UART_DEVICE device = nullptr;
    // The third and fourth arguments set how many calls fail and what byte count they report. This
    // fault fails one Open, so the next one succeeds.
    Bridge.SetFault("HidUart_Open", HID_UART_DEVICE_ACCESS_ERROR, 1, -1);
    EXPECT_EQ(Bridge.Open(&device, 0, 0, 0), HID_UART_DEVICE_ACCESS_ERROR);
    ASSERT_EQ(Bridge.Open(&device, 0, 0, 0), HID_UART_SUCCESS);
    ASSERT_EQ(Bridge.SetTimeouts(device, 0, 0), HID_UART_SUCCESS);

    const uint8_t raw[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(Bridge.QueueBytes(nullptr, raw, 5), 0);
    uint8_t buffer[16];
    uint32_t n = 99;
    // The faulted read reports 2 bytes and takes them: of the queued bytes 1 to 5, the later
    // 3-byte read starts at 3.
    Bridge.SetFault("HidUart_Read", HID_UART_READ_TIMED_OUT, 1, 2);
    EXPECT_EQ(Bridge.Read(device, buffer, sizeof buffer, &n), HID_UART_READ_TIMED_OUT);
    EXPECT_EQ(n, 2u);
    // A count of -1 reports 0 bytes and takes none.
    Bridge.SetFault("HidUart_Read", HID_UART_READ_ERROR, 1, -1);
    EXPECT_EQ(Bridge.Read(device, buffer, sizeof buffer, &n), HID_UART_READ_ERROR);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(Bridge.Read(device, buffer, 3, &n), HID_UART_SUCCESS);
    EXPECT_EQ(buffer[0], 3);

    // A call count of -1 fails every write until ClearFaults, and each failed write here still
    // passes 1 byte on.
    Bridge.SetFault("HidUart_Write", HID_UART_WRITE_TIMED_OUT, -1, 1);
    EXPECT_EQ(Bridge.Write(device, raw, 5, &n), HID_UART_WRITE_TIMED_OUT);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(Bridge.Write(device, raw, 5, &n), HID_UART_WRITE_TIMED_OUT);
    Bridge.ClearFaults();
    EXPECT_EQ(Bridge.Write(device, raw, 5, &n), HID_UART_SUCCESS);
    uint32_t calls[8];
    // Three write calls are logged and the last carried 5 bytes; the line got 1 + 1 + 5 = 7 bytes.
    EXPECT_EQ(Bridge.WriteCalls(nullptr, calls, 8), 3u);
    EXPECT_EQ(calls[2], 5u);
    uint8_t written[16];
    EXPECT_EQ(Bridge.Written(nullptr, written, sizeof written), 7u);
    EXPECT_EQ(Bridge.CallCount("HidUart_Write"), 3u);

    // GetUartConfig then reports odd parity even though SetUartConfig asked for none, while the
    // baud rate comes back as set.
    Bridge.SetConfigReadback(2, HID_UART_ODD_PARITY);
    ASSERT_EQ(Bridge.SetUartConfig(device, 9600, 3, 0, 0, 0), HID_UART_SUCCESS);
    uint32_t baud = 0;
    uint8_t bits = 0, parity = 0, stop = 0, flow = 0;
    ASSERT_EQ(Bridge.GetUartConfig(device, &baud, &bits, &parity, &stop, &flow), HID_UART_SUCCESS);
    EXPECT_EQ(baud, 9600u);
    EXPECT_EQ(parity, HID_UART_ODD_PARITY);
    Bridge.Close(device);
}

TEST_F(SimBridgeTest, EveryWriteCallIsLoggedWithItsWallClockTimeAlsoInVirtualTime) {
    HID_UART_DEVICE device = nullptr;
    ASSERT_EQ(Bridge.Open(&device, 0, 0, 0), HID_UART_SUCCESS);
    const uint8_t frame[] = {0xAB, 0xCD, 0x04, 0x00, 0x11, 0x5A, 0x6F, 0x00};
    uint32_t n = 0;
    ASSERT_EQ(Bridge.Write(device, frame, 8, &n), HID_UART_SUCCESS);
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // virtual time stands still meanwhile
    for (uint8_t b : frame)
        ASSERT_EQ(Bridge.Write(device, &b, 1, &n), HID_UART_SUCCESS);

    // Times are in microseconds: the 30 ms sleep must show as at least 30,000 between the first
    // and second calls. The nine entries are one 8-byte call and eight 1-byte calls, with times
    // that never decrease.
    uint64_t times[16] = {};
    uint32_t calls[16] = {};
    ASSERT_EQ(Bridge.WriteTimes(nullptr, times, 16), 9u);
    ASSERT_EQ(Bridge.WriteCalls(nullptr, calls, 16), 9u) << "one time per write call";
    EXPECT_EQ(calls[0], 8u);
    EXPECT_GE(times[1] - times[0], 30000u) << "the host's wait shows between the two calls";
    for (int k = 2; k < 9; ++k)
        EXPECT_GE(times[k], times[k - 1]) << k;
    // With no buffer, WriteTimes still returns how many entries are logged.
    EXPECT_EQ(Bridge.WriteTimes(nullptr, nullptr, 0), 9u);

    // Clearing the default device's written data also clears its write times; an unknown serial
    // yields none.
    Bridge.ClearWritten(nullptr);
    EXPECT_EQ(Bridge.WriteTimes(nullptr, times, 16), 0u);
    EXPECT_EQ(Bridge.WriteTimes("no such device", times, 16), 0u);
    Bridge.Close(device);
}

TEST_F(SimBridgeTest, RefusesRatesTheChipCannotReach) {
    HID_UART_DEVICE device = nullptr;
    ASSERT_EQ(Bridge.Open(&device, 0, 0, 0), HID_UART_SUCCESS);
    // 1,000,000 baud is allowed with 8 data bits and 500,000 with 5; one baud more is refused with
    // 6 and with 7 data bits.
    EXPECT_EQ(Bridge.SetUartConfig(device, 1000000, HID_UART_EIGHT_DATA_BITS, 0, 0, 0), HID_UART_SUCCESS);
    EXPECT_EQ(Bridge.SetUartConfig(device, 500000, HID_UART_FIVE_DATA_BITS, 0, 0, 0), HID_UART_SUCCESS);
    EXPECT_EQ(Bridge.SetUartConfig(device, 500001, HID_UART_SIX_DATA_BITS, 0, 0, 0),
              HID_UART_INVALID_PARAMETER);
    EXPECT_EQ(Bridge.SetUartConfig(device, 1000001, HID_UART_SEVEN_DATA_BITS, 0, 0, 0),
              HID_UART_INVALID_PARAMETER);
    Bridge.Close(device);
}

TEST_F(SimBridgeTest, RealTimeBytesArriveAt9600BaudPace) {
    // Resets with true before opening, so queued bytes arrive at line pace: 200 bytes of 10 bits
    // at 9600 baud take 200 × 10 / 9600 ≈ 208 ms.
    Bridge.Reset(true);
    HID_UART_DEVICE device = nullptr;
    ASSERT_EQ(Bridge.Open(&device, 0, 0, 0), HID_UART_SUCCESS);
    ASSERT_EQ(Bridge.SetTimeouts(device, 0, 0), HID_UART_SUCCESS);
    const std::vector<uint8_t> raw(200, 0x55); // about 208 ms on the line
    ASSERT_EQ(Bridge.QueueBytes(nullptr, raw.data(), 200), 0);
    uint8_t buffer[256];
    uint32_t n = 0;
    // With read timeout 0, only bytes that have already arrived are returned, fewer than 200.
    EXPECT_EQ(Bridge.Read(device, buffer, sizeof buffer, &n), HID_UART_READ_TIMED_OUT);
    EXPECT_LT(n, 200u);
    // A 2-second read timeout is far above the roughly 208 ms the remaining bytes need, so the
    // second read gets exactly 200 - n bytes and succeeds.
    ASSERT_EQ(Bridge.SetTimeouts(device, 2000, 0), HID_UART_SUCCESS);
    uint32_t rest = 0;
    EXPECT_EQ(Bridge.Read(device, buffer, 200 - n, &rest), HID_UART_SUCCESS); // waits for the rest
    EXPECT_EQ(n + rest, 200u);
    Bridge.Close(device);
}

class ExportsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ExportsTest, EveryEntryPointIsExported) {
    // Each parameter is a build directory holding libSLABHIDtoUART.so; RTLD_NOW resolves undefined
    // symbols at load, so an unresolved one makes dlopen fail here.
    const std::string path = std::string(GetParam()) + "/libSLABHIDtoUART.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name :
         {"HidUart_GetNumDevices", "HidUart_GetString", "HidUart_GetHidGuid", "HidUart_GetOpenedString",
          "HidUart_Open", "HidUart_Close", "HidUart_GetPartNumber", "HidUart_GetUartConfig", "HidUart_SetUartConfig",
          "HidUart_SetTimeouts", "HidUart_GetPinConfig", "HidUart_IsOpened", "HidUart_ReadLatch", "HidUart_Read",
          "HidUart_Write"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // Only the simulated build may export the SimHidUart_ control functions, checked through
    // SimHidUart_Reset.
    const bool simulated = std::string(GetParam()) == QV_SIM_DIR;
    EXPECT_EQ(dlsym(library, "SimHidUart_Reset") != nullptr, simulated);
    dlclose(library);
}

INSTANTIATE_TEST_SUITE_P(Builds, ExportsTest, ::testing::Values(QV_BIN_DIR, QV_SIM_DIR));

} // namespace
