#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the bridge code needs of one HID device and of the system's HID device list. The hidapi
// build implements these on hidraw; tests implement them with a scripted fake device.

struct HidDeviceInfo {
    std::string Path; // the hidraw device node
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    std::string Serial;
    std::string Manufacturer;
    std::string Product;
};

class HidConnection {
public:
    virtual ~HidConnection() = default;
    // One output (data) report; report[0] is the report ID. Returns the bytes sent or -1.
    virtual int Write(const uint8_t* report, size_t length) = 0;
    // One input report into buffer; 0 when none arrived within timeoutMs, -1 on error.
    virtual int ReadTimeout(uint8_t* buffer, size_t length, int timeoutMs) = 0;
    // Feature reports; report[0] is the report ID. Both return the bytes moved (ID counted) or -1.
    virtual int SendFeature(const uint8_t* report, size_t length) = 0;
    virtual int GetFeature(uint8_t* report, size_t length) = 0;
};
