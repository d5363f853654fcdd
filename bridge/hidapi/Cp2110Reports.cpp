/*
 * Converts between the Cp2110Reports structures and raw report bytes. Encoders build the arrays
 * sent as feature or data reports. Decoders check the length and report ID and return empty or
 * false when they do not match. Multi-byte values are most significant byte first throughout, and
 * no function keeps state between calls.
 */
#include "bridge/hidapi/Cp2110Reports.h"

#include <algorithm>

namespace Cp2110Reports {

// Example: 600,000 baud passes with DataBits code 2 but fails with code 1, whose limit is 500,000;
// any rate below 300 fails.
bool IsValid(const UartSettings& s) {
    // The chip reaches 1,000,000 baud with 7 or 8 data bits, but only 500,000 with 5 or 6.
    const uint32_t maxBaud = s.DataBits >= 2 ? 1000000 : 500000;
    return s.BaudRate >= 300 && s.BaudRate <= maxBaud && s.DataBits <= 3 && s.Parity <= 4 &&
           s.StopBits <= 1 && s.FlowControl <= 1;
}

// 115200 is 0x0001C200, so bytes 1 to 4 are 00 01 C2 00 after the ID.
std::array<uint8_t, 9> EncodeUartConfig(const UartSettings& s) {
    return {UartConfig,
            static_cast<uint8_t>(s.BaudRate >> 24),
            static_cast<uint8_t>(s.BaudRate >> 16),
            static_cast<uint8_t>(s.BaudRate >> 8),
            static_cast<uint8_t>(s.BaudRate),
            s.Parity,
            s.FlowControl,
            s.DataBits,
            s.StopBits};
}

// Field values are copied without range checks, so a reply can decode into settings that IsValid
// would reject.
std::optional<UartSettings> DecodeUartConfig(const uint8_t* r, size_t length) {
    if (length < 9 || r[0] != UartConfig)
        return std::nullopt;
    UartSettings s;
    s.BaudRate = (uint32_t(r[1]) << 24) | (uint32_t(r[2]) << 16) | (uint32_t(r[3]) << 8) | r[4];
    s.Parity = r[5];
    s.FlowControl = r[6];
    s.DataBits = r[7];
    s.StopBits = r[8];
    return s;
}

std::array<uint8_t, 2> EncodeUartEnable(UartSwitch state) {
    return {UartEnable, uint8_t(state == UartSwitch::On ? 1 : 0)};
}

std::array<uint8_t, 2> EncodePurge(uint8_t which) { return {PurgeFifos, which}; }

std::optional<VersionInfo> DecodeVersion(const uint8_t* r, size_t length) {
    if (length < 3 || r[0] != VersionInformation)
        return std::nullopt;
    // Byte 1 is the part number, which Initialise compares with the CP2110 and CP2114 codes; byte
    // 2 is the version.
    return VersionInfo{r[1], r[2]};
}

std::optional<uint16_t> DecodeLatch(const uint8_t* r, size_t length) {
    if (length < 3 || r[0] != GetGpioValues)
        return std::nullopt;
    // Bytes 0x12 then 0x34 give 0x1234.
    return static_cast<uint16_t>((r[1] << 8) | r[2]);
}

std::optional<PinConfig> DecodePinConfig(const uint8_t* r, size_t length) {
    if (length < 20 || r[0] != PinConfiguration)
        return std::nullopt;
    PinConfig p;
    // Byte layout: 13 pin bytes at 1..13, suspend value at 14..15, suspend mode at 16..17, RS-485
    // level at 18, divider at 19.
    std::copy(r + 1, r + 14, p.Pins.begin());
    p.SuspendValue = static_cast<uint16_t>((r[14] << 8) | r[15]);
    p.SuspendMode = static_cast<uint16_t>((r[16] << 8) | r[17]);
    p.Rs485Level = r[18];
    p.ClockDivider = r[19];
    return p;
}

// Example: 64 bytes give [63 + 63 bytes] then [1 + 1 byte]; a length of 0 gives no reports at all.
std::vector<std::vector<uint8_t>> EncodeDataReports(const uint8_t* data, size_t length) {
    std::vector<std::vector<uint8_t>> reports;
    for (size_t offset = 0; offset < length; offset += MaxDataPayload) {
        const size_t n = std::min(MaxDataPayload, length - offset);
        std::vector<uint8_t> report;
        report.reserve(n + 1);
        report.push_back(static_cast<uint8_t>(n));
        report.insert(report.end(), data + offset, data + offset + n);
        reports.push_back(std::move(report));
    }
    return reports;
}

bool DecodeDataReport(const uint8_t* r, size_t length, std::vector<uint8_t>& out) {
    if (length < 2)
        return false;
    const size_t n = r[0];
    // Rejects a count of 0, counts above 63 (which would be feature IDs) and counts longer than
    // the bytes read; length 5 with r[0] = 10 is rejected.
    if (n == 0 || n > MaxDataPayload || n > length - 1)
        return false;
    out.insert(out.end(), r + 1, r + 1 + n);
    return true;
}

} // namespace Cp2110Reports
