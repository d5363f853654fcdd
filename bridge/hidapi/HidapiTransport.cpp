/*
 * Puts the HID transport on hidapi. The constructor and destructor bracket hidapi's setup and
 * teardown. Enumerate copies hidapi's linked list of device records into HidDeviceInfo values, one
 * per path, with the wide strings turned to UTF-8. Open wraps a device opened by its path in a
 * connection that passes reports straight to hidapi and closes the device when it is destroyed.
 */
#include "bridge/hidapi/HidapiTransport.h"

#include <hidapi.h>

#include <set>

namespace {

class HidapiConnection : public HidConnection {
public:
    explicit HidapiConnection(hid_device* device) : FDevice(device) {}
    // Closing here ties the device's lifetime to the unique_ptr that Open returns.
    ~HidapiConnection() override { hid_close(FDevice); }
    int Write(const uint8_t* report, size_t length) override { return hid_write(FDevice, report, length); }
    int ReadTimeout(uint8_t* buffer, size_t length, int timeoutMs) override {
        return hid_read_timeout(FDevice, buffer, length, timeoutMs);
    }
    int SendFeature(const uint8_t* report, size_t length) override {
        return hid_send_feature_report(FDevice, report, length);
    }
    int GetFeature(uint8_t* report, size_t length) override {
        return hid_get_feature_report(FDevice, report, length);
    }

private:
    hid_device* FDevice;
};

} // namespace

HidapiTransport::HidapiTransport() { hid_init(); }

HidapiTransport::~HidapiTransport() { hid_exit(); }

std::string HidapiTransport::ToUtf8(const wchar_t* text) {
    std::string out;
    if (!text)
        return out;
    // Each wchar_t is taken as one code point and encoded in 1 to 4 bytes by its range. For
    // example, U+00E9 (233) gives 0xC3, the top bits 3 after the 0xC0 lead, then 0xA9, the low six
    // bits 0x29 after 0x80. Values at or above 0x110000 fall through every branch and are left
    // out.
    for (; *text; ++text) {
        const auto c = static_cast<uint32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<HidDeviceInfo> HidapiTransport::Enumerate(uint16_t vendorId, uint16_t productId) {
    std::vector<HidDeviceInfo> devices;
    std::set<std::string> seen; // hidapi lists a device once per top-level usage
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (const hid_device_info* d = list; d; d = d->next) {
        // Entries without a path are skipped, and of several entries with one path only the first
        // is kept.
        if (!d->path || !seen.insert(d->path).second)
            continue;
        HidDeviceInfo info;
        info.Path = d->path;
        info.VendorId = d->vendor_id;
        info.ProductId = d->product_id;
        info.Serial = ToUtf8(d->serial_number);
        info.Manufacturer = ToUtf8(d->manufacturer_string);
        info.Product = ToUtf8(d->product_string);
        devices.push_back(std::move(info));
    }
    // This is freed only after every string has been copied out, since the list owns the strings
    // it points to.
    hid_free_enumeration(list);
    return devices;
}

std::unique_ptr<HidConnection> HidapiTransport::Open(const std::string& path) {
    hid_device* device = hid_open_path(path.c_str());
    if (!device)
        return nullptr;
    return std::make_unique<HidapiConnection>(device);
}
