/*
 * Drives one opened CP2110 over an HidConnection. Feature reports for the part number, UART
 * enable, UART configuration, pin configuration and latch go through GetFeature and SendFeature.
 * UART bytes move as data reports built and parsed by Cp2110Reports. FIoLock guards the connection
 * pointer and the time-outs, so each connection call and Close run one at a time. Read also holds
 * FReadLock for its whole run, so bytes queued in FReceived go to one reader at a time. After
 * Close, every call that reaches the connection fails because the pointer is null.
 */
#include "bridge/hidapi/Cp2110Device.h"

#include "bridge/HidUart.h"

#include <algorithm>
#include <chrono>

using namespace Cp2110Reports;
using Clock = std::chrono::steady_clock;

Cp2110Device::Cp2110Device(std::unique_ptr<HidConnection> connection, HidDeviceInfo info)
    : FConnection(std::move(connection)), FInfo(std::move(info)) {}

bool Cp2110Device::IsOpen() const {
    std::lock_guard lock(FIoLock);
    return FConnection != nullptr;
}

// The whole buffer is zeroed and the ID put in byte 0 before the get, so bytes the connection
// leaves unfilled read as zero. Returns -1 once closed, otherwise the connection's byte count.
int Cp2110Device::GetFeature(uint8_t id, uint8_t* report, size_t length) {
    std::lock_guard lock(FIoLock);
    if (!FConnection)
        return -1;
    std::fill(report, report + length, 0);
    report[0] = id;
    return FConnection->GetFeature(report, length);
}

int Cp2110Device::SendFeature(const uint8_t* report, size_t length) {
    std::lock_guard lock(FIoLock);
    if (!FConnection)
        return -1;
    return FConnection->SendFeature(report, length);
}

// The part number is read first, so an unsupported chip is refused with DEVICE_NOT_SUPPORTED
// before any report that changes its state is sent.
int32_t Cp2110Device::Initialise() {
    uint8_t part = 0, version = 0;
    if (const int32_t status = GetPartNumber(part, version); status != HID_UART_SUCCESS)
        return status;
    if (part != HID_UART_PART_CP2110 && part != HID_UART_PART_CP2114)
        return HID_UART_DEVICE_NOT_SUPPORTED;
    const auto enable = EncodeUartEnable(UartSwitch::On);
    if (SendFeature(enable.data(), enable.size()) < 0)
        return HID_UART_DEVICE_IO_FAILED;
    return HID_UART_SUCCESS;
}

// A negative count from GetFeature (closed or failed) and a reply that is too short or carries
// another ID both end as DEVICE_IO_FAILED; the outputs are then left untouched.
int32_t Cp2110Device::GetPartNumber(uint8_t& partNumber, uint8_t& version) {
    uint8_t report[MaxReportSize];
    const int n = GetFeature(VersionInformation, report, sizeof report);
    const auto info = n < 0 ? std::nullopt : DecodeVersion(report, static_cast<size_t>(n));
    if (!info)
        return HID_UART_DEVICE_IO_FAILED;
    partNumber = info->PartNumber;
    version = info->Version;
    return HID_UART_SUCCESS;
}

int32_t Cp2110Device::SetUartConfig(const UartSettings& settings) {
    // Checked before encoding: 1,000,000 baud with DataBits code 0 returns INVALID_PARAMETER and
    // the device is never contacted.
    if (!IsValid(settings))
        return HID_UART_INVALID_PARAMETER;
    const auto report = EncodeUartConfig(settings);
    return SendFeature(report.data(), report.size()) < 0 ? HID_UART_DEVICE_IO_FAILED : HID_UART_SUCCESS;
}

int32_t Cp2110Device::GetUartConfig(UartSettings& settings) {
    uint8_t report[MaxReportSize];
    const int n = GetFeature(UartConfig, report, sizeof report);
    const auto decoded = n < 0 ? std::nullopt : DecodeUartConfig(report, static_cast<size_t>(n));
    if (!decoded)
        return HID_UART_DEVICE_IO_FAILED;
    settings = *decoded;
    return HID_UART_SUCCESS;
}

void Cp2110Device::SetTimeouts(uint32_t readTimeoutMs, uint32_t writeTimeoutMs) {
    std::lock_guard lock(FIoLock);
    // A Read already running keeps the time-out it copied when it started; the new values apply
    // from the next call.
    FReadTimeoutMs = readTimeoutMs;
    FWriteTimeoutMs = writeTimeoutMs;
}

// Queued bytes are handed out first, then the connection is polled in slices, and decoded report
// bytes are appended to FReceived. Bytes beyond count stay queued for the next read. Example:
// count 10, 4 bytes queued, one 8-byte report arrives: this read returns 10 bytes and 2 remain.
int32_t Cp2110Device::Read(uint8_t* buffer, uint32_t count, uint32_t& read) {
    read = 0;
    if (count < 1 || count > HID_UART_MAX_READ_SIZE)
        return HID_UART_INVALID_REQUEST_LENGTH;
    std::lock_guard readLock(FReadLock);
    uint32_t timeoutMs;
    {
        std::lock_guard lock(FIoLock);
        timeoutMs = FReadTimeoutMs;
    }
    // A time-out of 0 puts the deadline at now, so every slice is 0 ms and the read ends at the
    // first poll that brings nothing.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t report[MaxReportSize];
    std::vector<uint8_t> bytes;
    for (;;) {
        while (read < count && !FReceived.empty()) {
            buffer[read++] = FReceived.front();
            FReceived.pop_front();
        }
        if (read == count)
            return HID_UART_SUCCESS;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The remaining time is clamped to 0..ReadSliceMs, so 25 ms left gives 10, 3 left gives 3
        // and an overdue deadline gives 0. FIoLock is therefore never held longer than one slice.
        const int slice = static_cast<int>(std::clamp<long long>(left, 0, ReadSliceMs));
        int n;
        {
            std::lock_guard lock(FIoLock);
            if (!FConnection)
                return HID_UART_READ_ERROR;
            n = FConnection->ReadTimeout(report, sizeof report, slice);
        }
        if (n < 0)
            return HID_UART_READ_ERROR;
        if (n > 0) {
            bytes.clear();
            // A report that does not decode as data is dropped without an error.
            if (DecodeDataReport(report, static_cast<size_t>(n), bytes))
                FReceived.insert(FReceived.end(), bytes.begin(), bytes.end());
            // With a zero time-out, polling goes on for as long as reports keep arriving, so such
            // a read collects whatever is already waiting, up to count.
            if (timeoutMs == 0 || Clock::now() < deadline)
                continue; // take what is already there before giving up
        }
        // The queue is drained once more because a report decoded in this pass after the deadline
        // has not been copied out yet. A TIMED_OUT result still leaves the partial count in read.
        if (Clock::now() >= deadline) {
            while (read < count && !FReceived.empty()) {
                buffer[read++] = FReceived.front();
                FReceived.pop_front();
            }
            return read == count ? HID_UART_SUCCESS : HID_UART_READ_TIMED_OUT;
        }
    }
}

// Data is split into reports of up to 63 bytes that are sent in order, and each report adds its
// size less the count byte to written. Example: 130 bytes become reports of 63, 63 and 4; if the
// second fails, written is 63.
int32_t Cp2110Device::Write(const uint8_t* data, uint32_t count, uint32_t& written) {
    written = 0;
    if (count < 1 || count > HID_UART_MAX_WRITE_SIZE)
        return HID_UART_INVALID_REQUEST_LENGTH;
    uint32_t timeoutMs;
    {
        std::lock_guard lock(FIoLock);
        timeoutMs = FWriteTimeoutMs;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (const auto& report : EncodeDataReports(data, count)) {
        // The deadline is checked only between reports and never before the first, so at least one
        // report is attempted. Once past the deadline, written counts only the reports already
        // sent.
        if (written > 0 && Clock::now() > deadline)
            return HID_UART_WRITE_TIMED_OUT;
        int n;
        {
            std::lock_guard lock(FIoLock);
            if (!FConnection)
                return HID_UART_WRITE_ERROR;
            n = FConnection->Write(report.data(), report.size());
        }
        // A short send counts as failure, and that report adds nothing to written.
        if (n < static_cast<int>(report.size()))
            return HID_UART_WRITE_ERROR;
        written += static_cast<uint32_t>(report.size() - 1);
    }
    return HID_UART_SUCCESS;
}

int32_t Cp2110Device::GetPinConfig(PinConfig& config) {
    uint8_t report[MaxReportSize];
    // Needs the full 20-byte pin report; DecodePinConfig rejects anything shorter.
    const int n = GetFeature(PinConfiguration, report, sizeof report);
    const auto decoded = n < 0 ? std::nullopt : DecodePinConfig(report, static_cast<size_t>(n));
    if (!decoded)
        return HID_UART_DEVICE_IO_FAILED;
    config = *decoded;
    return HID_UART_SUCCESS;
}

int32_t Cp2110Device::ReadLatch(uint16_t& latch) {
    uint8_t report[MaxReportSize];
    const int n = GetFeature(GetGpioValues, report, sizeof report);
    const auto decoded = n < 0 ? std::nullopt : DecodeLatch(report, static_cast<size_t>(n));
    if (!decoded)
        return HID_UART_DEVICE_IO_FAILED;
    latch = *decoded;
    return HID_UART_SUCCESS;
}

// The disable report's result is ignored and the connection is released anyway. A second Close
// returns at once because the pointer is already null.
void Cp2110Device::Close() {
    std::lock_guard lock(FIoLock);
    if (!FConnection)
        return;
    const auto disable = EncodeUartEnable(UartSwitch::Off);
    FConnection->SendFeature(disable.data(), disable.size()); // best effort: the device may be gone
    FConnection.reset();
}
