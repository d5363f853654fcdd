/*
 * Keeps a table of open devices keyed by the handle given to callers and turns each entry point
 * into a call on the matching Cp2110Device. A device number is a position in a fresh Enumerate
 * list built on each call, so the same number can name another device if devices come or go
 * between calls. FLock guards the table and the enumeration. Device calls run outside FLock on a
 * shared_ptr copy taken by Find, so a Close from another thread can remove an entry while a call
 * already started still holds the device.
 */
#include "bridge/hidapi/HidUartLibrary.h"

#include <cstdio>
#include <cstring>

HidUartLibrary::HidUartLibrary(HidTransport& transport) : FTransport(transport) {}

// Every device still in the table is closed, which also sends the UART disable report.
HidUartLibrary::~HidUartLibrary() {
    for (auto& [handle, device] : FOpen)
        device->Close();
}

// VID and PID become four uppercase hex digits (0x00AB gives "00AB"). An unknown option returns
// false, which callers report as INVALID_PARAMETER.
bool HidUartLibrary::StringOption(const HidDeviceInfo& info, uint32_t option, std::string& text) {
    char hex[8];
    switch (option) {
    case HID_UART_GET_VID_STR:
        std::snprintf(hex, sizeof hex, "%04X", info.VendorId);
        text = hex;
        return true;
    case HID_UART_GET_PID_STR:
        std::snprintf(hex, sizeof hex, "%04X", info.ProductId);
        text = hex;
        return true;
    case HID_UART_GET_PATH_STR:
        text = info.Path;
        return true;
    case HID_UART_GET_SERIAL_STR:
        text = info.Serial;
        return true;
    case HID_UART_GET_MANUFACTURER_STR:
        text = info.Manufacturer;
        return true;
    case HID_UART_GET_PRODUCT_STR:
        text = info.Product;
        return true;
    default:
        return false;
    }
}

// Copies at most 259 bytes plus the terminator, so out needs room for HID_UART_DEVICE_STRLEN
// bytes; a 300-byte path comes back as its first 259.
void HidUartLibrary::CopyText(const std::string& text, char* out) {
    const size_t n = std::min(text.size(), size_t(HID_UART_DEVICE_STRLEN - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

bool HidUartLibrary::DeviceAt(uint32_t deviceNum, uint16_t vid, uint16_t pid, HidDeviceInfo& info) {
    const auto devices = FTransport.Enumerate(vid, pid);
    // When nothing matches, every number is out of range and the lookup fails.
    if (deviceNum >= devices.size())
        return false;
    info = devices[deviceNum];
    return true;
}

// Returns a shared_ptr copy, so the device stays alive until this caller is done even if Close
// erases its entry meanwhile.
std::shared_ptr<Cp2110Device> HidUartLibrary::Find(HID_UART_DEVICE device) {
    std::lock_guard lock(FLock);
    const auto it = FOpen.find(device);
    return it == FOpen.end() ? nullptr : it->second;
}

HID_UART_STATUS HidUartLibrary::GetNumDevices(uint32_t* numDevices, uint16_t vid, uint16_t pid) {
    if (!numDevices)
        return HID_UART_INVALID_PARAMETER;
    std::lock_guard lock(FLock);
    *numDevices = static_cast<uint32_t>(FTransport.Enumerate(vid, pid).size());
    return HID_UART_SUCCESS;
}

// The option is checked only after the lookup, so a bad number together with a bad option reports
// DEVICE_NOT_FOUND.
HID_UART_STATUS HidUartLibrary::GetString(uint32_t deviceNum, uint16_t vid, uint16_t pid, char* text,
                                          uint32_t option) {
    if (!text)
        return HID_UART_INVALID_PARAMETER;
    HidDeviceInfo info;
    {
        std::lock_guard lock(FLock);
        if (!DeviceAt(deviceNum, vid, pid, info))
            return HID_UART_DEVICE_NOT_FOUND;
    }
    std::string value;
    if (!StringOption(info, option, value))
        return HID_UART_INVALID_PARAMETER;
    CopyText(value, text);
    return HID_UART_SUCCESS;
}

HID_UART_STATUS HidUartLibrary::GetOpenedString(HID_UART_DEVICE device, char* text, uint32_t option) {
    const auto d = Find(device);
    if (!d)
        return HID_UART_INVALID_HANDLE;
    if (!text)
        return HID_UART_INVALID_PARAMETER;
    std::string value;
    if (!StringOption(d->Info(), option, value))
        return HID_UART_INVALID_PARAMETER;
    CopyText(value, text);
    return HID_UART_SUCCESS;
}

HID_UART_STATUS HidUartLibrary::GetHidGuid(HidUartGuid* guid) {
    if (!guid)
        return HID_UART_INVALID_PARAMETER;
    // The HID interface class identifier.
    *guid = HidUartGuid{0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
    return HID_UART_SUCCESS;
}

// The whole open runs under FLock, so two threads cannot open one path twice. A path already in
// the table gives DEVICE_ACCESS_ERROR without reopening it, and *device stays null on every
// failure.
HID_UART_STATUS HidUartLibrary::Open(HID_UART_DEVICE* device, uint32_t deviceNum, uint16_t vid, uint16_t pid) {
    if (!device)
        return HID_UART_INVALID_PARAMETER;
    *device = nullptr;
    std::lock_guard lock(FLock);
    HidDeviceInfo info;
    if (!DeviceAt(deviceNum, vid, pid, info))
        return HID_UART_DEVICE_NOT_FOUND;
    for (const auto& [handle, open] : FOpen)
        if (open->Info().Path == info.Path)
            return HID_UART_DEVICE_ACCESS_ERROR; // already open
    auto connection = FTransport.Open(info.Path);
    if (!connection)
        return HID_UART_DEVICE_ACCESS_ERROR;
    auto opened = std::make_shared<Cp2110Device>(std::move(connection), info);
    // On failure the device is closed and never enters the table, and the status from Initialise,
    // such as DEVICE_NOT_SUPPORTED, goes back to the caller.
    if (const HID_UART_STATUS status = opened->Initialise(); status != HID_UART_SUCCESS) {
        opened->Close();
        return status;
    }
    *device = opened.get();
    FOpen.emplace(*device, std::move(opened));
    return HID_UART_SUCCESS;
}

// The entry is removed under FLock and the device closed outside it. A second Close with the same
// handle gives INVALID_HANDLE.
HID_UART_STATUS HidUartLibrary::Close(HID_UART_DEVICE device) {
    std::shared_ptr<Cp2110Device> d;
    {
        std::lock_guard lock(FLock);
        const auto it = FOpen.find(device);
        if (it == FOpen.end())
            return HID_UART_INVALID_HANDLE;
        d = it->second;
        FOpen.erase(it);
    }
    d->Close();
    return HID_UART_SUCCESS;
}

// An unknown handle is not an error here: the call reports 0 with SUCCESS.
HID_UART_STATUS HidUartLibrary::IsOpened(HID_UART_DEVICE device, HID_UART_BOOL* opened) {
    if (!opened)
        return HID_UART_INVALID_PARAMETER;
    const auto d = Find(device);
    *opened = d && d->IsOpen() ? 1 : 0;
    return HID_UART_SUCCESS;
}

HID_UART_STATUS HidUartLibrary::GetPartNumber(HID_UART_DEVICE device, uint8_t* partNumber, uint8_t* version) {
    const auto d = Find(device);
    if (!d)
        return HID_UART_INVALID_HANDLE;
    if (!partNumber || !version)
        return HID_UART_INVALID_PARAMETER;
    return d->GetPartNumber(*partNumber, *version);
}

HID_UART_STATUS HidUartLibrary::SetUartConfig(HID_UART_DEVICE device, uint32_t baudRate, uint8_t dataBits,
                                              uint8_t parity, uint8_t stopBits, uint8_t flowControl) {
    const auto d = Find(device);
    if (!d)
        return HID_UART_INVALID_HANDLE;
    // The initialiser follows the field order of UartSettings: BaudRate, DataBits, Parity,
    // StopBits, FlowControl.
    return d->SetUartConfig({baudRate, dataBits, parity, stopBits, flowControl});
}

HID_UART_STATUS HidUartLibrary::GetUartConfig(HID_UART_DEVICE device, uint32_t* baudRate, uint8_t* dataBits,
                                              uint8_t* parity, uint8_t* stopBits, uint8_t* flowControl) {
    const auto d = Find(device);
    if (!d)
        return HID_UART_INVALID_HANDLE;
    // The output pointers are written only when the device read succeeds.
    if (!baudRate || !dataBits || !parity || !stopBits || !flowControl)
        return HID_UART_INVALID_PARAMETER;
    Cp2110Reports::UartSettings s;
    if (const HID_UART_STATUS status = d->GetUartConfig(s); status != HID_UART_SUCCESS)
        return status;
    *baudRate = s.BaudRate;
    *dataBits = s.DataBits;
    *parity = s.Parity;
    *stopBits = s.StopBits;
    *flowControl = s.FlowControl;
    return HID_UART_SUCCESS;
}

HID_UART_STATUS HidUartLibrary::SetTimeouts(HID_UART_DEVICE device, uint32_t readTimeout, uint32_t writeTimeout) {
    const auto d = Find(device);
    if (!d)
        return HID_UART_INVALID_HANDLE;
    d->SetTimeouts(readTimeout, writeTimeout);
    return HID_UART_SUCCESS;
}

HID_UART_STATUS HidUartLibrary::Read(HID_UART_DEVICE device, uint8_t* buffer, uint32_t count, uint32_t* read) {
    const auto d = Find(device);
    if (!d)
        return HID_UART_INVALID_HANDLE;
    if (!buffer || !read)
        return HID_UART_INVALID_PARAMETER;
    // The count is checked inside Cp2110Device::Read, so a valid handle and pointers with count 0
    // give INVALID_REQUEST_LENGTH.
    return d->Read(buffer, count, *read);
}

HID_UART_STATUS HidUartLibrary::Write(HID_UART_DEVICE device, const uint8_t* data, uint32_t count,
                                      uint32_t* written) {
    const auto d = Find(device);
    if (!d)
        return HID_UART_INVALID_HANDLE;
    if (!data || !written)
        return HID_UART_INVALID_PARAMETER;
    return d->Write(data, count, *written);
}

HID_UART_STATUS HidUartLibrary::GetPinConfig(HID_UART_DEVICE device, uint8_t* pinConfig, uint16_t* suspendValue,
                                             uint16_t* suspendMode, uint8_t* rs485Level, uint8_t* clkDiv) {
    const auto d = Find(device);
    if (!d)
        return HID_UART_INVALID_HANDLE;
    if (!pinConfig || !suspendValue || !suspendMode || !rs485Level || !clkDiv)
        return HID_UART_INVALID_PARAMETER;
    Cp2110Reports::PinConfig config;
    if (const HID_UART_STATUS status = d->GetPinConfig(config); status != HID_UART_SUCCESS)
        return status;
    // pinConfig receives exactly 13 bytes, the size of Pins.
    std::memcpy(pinConfig, config.Pins.data(), config.Pins.size());
    *suspendValue = config.SuspendValue;
    *suspendMode = config.SuspendMode;
    *rs485Level = config.Rs485Level;
    *clkDiv = config.ClockDivider;
    return HID_UART_SUCCESS;
}

HID_UART_STATUS HidUartLibrary::ReadLatch(HID_UART_DEVICE device, uint16_t* latchValue) {
    const auto d = Find(device);
    if (!d)
        return HID_UART_INVALID_HANDLE;
    if (!latchValue)
        return HID_UART_INVALID_PARAMETER;
    // latchValue is written only when the latch report decodes.
    return d->ReadLatch(*latchValue);
}
