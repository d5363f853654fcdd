#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The CP2110's HID reports: data reports carry UART bytes (report ID = byte count, 1..63), feature
// reports 0x40 and above configure the chip. Pure encoding and decoding, no I/O.
namespace Cp2110Reports {

constexpr uint8_t ResetDevice = 0x40;
constexpr uint8_t UartEnable = 0x41;
constexpr uint8_t UartStatus = 0x42;
constexpr uint8_t PurgeFifos = 0x43;
constexpr uint8_t GetGpioValues = 0x44;
constexpr uint8_t VersionInformation = 0x46;
constexpr uint8_t UartConfig = 0x50;
constexpr uint8_t PinConfiguration = 0x66;

constexpr size_t MaxReportSize = 64;   // report ID + 63 bytes
constexpr size_t MaxDataPayload = 63;  // UART bytes in one data report
constexpr uint8_t PurgeTx = 0x01;
constexpr uint8_t PurgeRx = 0x02;

struct UartSettings {
    uint32_t BaudRate = 0;
    uint8_t DataBits = 0; // 0..3 = 5..8 bits
    uint8_t Parity = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t StopBits = 0; // 0 short, 1 long
    uint8_t FlowControl = 0;
    bool operator==(const UartSettings&) const = default;
};

struct VersionInfo {
    uint8_t PartNumber = 0;
    uint8_t Version = 0;
};

struct PinConfig {
    std::array<uint8_t, 13> Pins{};
    uint16_t SuspendValue = 0;
    uint16_t SuspendMode = 0;
    uint8_t Rs485Level = 0;
    uint8_t ClockDivider = 0;
};

// Whether the settings lie within what the chip accepts: codes in range, 300 to 1,000,000 baud
// with 7 or 8 data bits, 300 to 500,000 baud with 5 or 6.
bool IsValid(const UartSettings& settings);

// Set report 0x50: ID, baud rate MSB first, parity, flow control, data bits, stop bits.
std::array<uint8_t, 9> EncodeUartConfig(const UartSettings& settings);
// Get report 0x50 as returned (ID in byte 0); empty when too short or of another ID.
std::optional<UartSettings> DecodeUartConfig(const uint8_t* report, size_t length);

enum class UartSwitch { Off, On };
std::array<uint8_t, 2> EncodeUartEnable(UartSwitch state);
std::array<uint8_t, 2> EncodePurge(uint8_t which);

std::optional<VersionInfo> DecodeVersion(const uint8_t* report, size_t length);
// Get report 0x44: the latch word, MSB first.
std::optional<uint16_t> DecodeLatch(const uint8_t* report, size_t length);
// Get report 0x66: 13 pin modes, suspend value and mode (MSB first), RS-485 level, clock divider.
std::optional<PinConfig> DecodePinConfig(const uint8_t* report, size_t length);

// Splits UART bytes into data reports [n][n bytes], n = 1..63.
std::vector<std::vector<uint8_t>> EncodeDataReports(const uint8_t* data, size_t length);
// The UART bytes of one input report of `length` bytes as read (report ID = count). Appends them
// to `out`; false (nothing appended) when the report is not a well-formed data report.
bool DecodeDataReport(const uint8_t* report, size_t length, std::vector<uint8_t>& out);

} // namespace Cp2110Reports
