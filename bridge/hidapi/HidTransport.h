#pragma once

#include "bridge/hidapi/HidConnection.h"

#include <memory>

// The system's HID devices: listing them and opening one by its path.
class HidTransport {
public:
    virtual ~HidTransport() = default;
    // Every HID device matching vendorId/productId (0 matches any), one entry per device path.
    virtual std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) = 0;
    // Null when the device cannot be opened.
    virtual std::unique_ptr<HidConnection> Open(const std::string& path) = 0;
};
