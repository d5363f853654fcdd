#pragma once

#include "bridge/hidapi/HidTransport.h"

// The system's HID devices through hidapi's hidraw backend.
class HidapiTransport : public HidTransport {
public:
    HidapiTransport();
    ~HidapiTransport() override;
    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidConnection> Open(const std::string& path) override;

    // hidapi's wide strings as UTF-8; empty for null.
    static std::string ToUtf8(const wchar_t* text);
};
