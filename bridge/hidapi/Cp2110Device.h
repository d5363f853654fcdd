#pragma once

#include "bridge/hidapi/Cp2110Reports.h"
#include "bridge/hidapi/HidConnection.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

// One opened CP2110: its UART configuration, time-outs, reads and writes over an HID connection.
// Every call on the connection is serialised by one lock; a read waits for data in short slices and
// gives the lock up between them, so a write from another thread waits at most one slice.
class Cp2110Device {
public:
    Cp2110Device(std::unique_ptr<HidConnection> connection, HidDeviceInfo info);

    // Reads the part number, refuses chips other than CP2110/CP2114, and enables the UART.
    int32_t Initialise();
    const HidDeviceInfo& Info() const { return FInfo; }
    bool IsOpen() const;

    int32_t GetPartNumber(uint8_t& partNumber, uint8_t& version);
    int32_t SetUartConfig(const Cp2110Reports::UartSettings& settings);
    int32_t GetUartConfig(Cp2110Reports::UartSettings& settings);
    void SetTimeouts(uint32_t readTimeoutMs, uint32_t writeTimeoutMs);
    int32_t Read(uint8_t* buffer, uint32_t count, uint32_t& read);
    int32_t Write(const uint8_t* data, uint32_t count, uint32_t& written);
    int32_t GetPinConfig(Cp2110Reports::PinConfig& config);
    int32_t ReadLatch(uint16_t& latch);
    // Disables the UART and releases the connection; later calls fail.
    void Close();

    // Longest wait inside the connection while a read holds the lock.
    static constexpr int ReadSliceMs = 10;

private:
    int GetFeature(uint8_t id, uint8_t* report, size_t length);
    int SendFeature(const uint8_t* report, size_t length);

    mutable std::mutex FIoLock;   // every call on FConnection
    std::mutex FReadLock;         // one read at a time; guards FReceived
    std::unique_ptr<HidConnection> FConnection;
    HidDeviceInfo FInfo;
    std::deque<uint8_t> FReceived; // bytes of input reports not yet handed to a read
    uint32_t FReadTimeoutMs = 1000;
    uint32_t FWriteTimeoutMs = 1000;
};
