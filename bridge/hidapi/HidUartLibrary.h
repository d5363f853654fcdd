#pragma once

#include "bridge/HidUart.h"
#include "bridge/hidapi/Cp2110Device.h"
#include "bridge/hidapi/HidTransport.h"

#include <map>
#include <memory>
#include <mutex>

// The HidUart_ entry points on top of an HID transport: device list, open handles and their
// validation. The exported C functions forward to one instance on hidapi; tests use a fake transport.
class HidUartLibrary {
public:
    explicit HidUartLibrary(HidTransport& transport);
    ~HidUartLibrary();

    HID_UART_STATUS GetNumDevices(uint32_t* numDevices, uint16_t vid, uint16_t pid);
    HID_UART_STATUS GetString(uint32_t deviceNum, uint16_t vid, uint16_t pid, char* text, uint32_t option);
    HID_UART_STATUS GetOpenedString(HID_UART_DEVICE device, char* text, uint32_t option);
    HID_UART_STATUS GetHidGuid(HidUartGuid* guid);
    HID_UART_STATUS Open(HID_UART_DEVICE* device, uint32_t deviceNum, uint16_t vid, uint16_t pid);
    HID_UART_STATUS Close(HID_UART_DEVICE device);
    HID_UART_STATUS IsOpened(HID_UART_DEVICE device, HID_UART_BOOL* opened);
    HID_UART_STATUS GetPartNumber(HID_UART_DEVICE device, uint8_t* partNumber, uint8_t* version);
    HID_UART_STATUS SetUartConfig(HID_UART_DEVICE device, uint32_t baudRate, uint8_t dataBits, uint8_t parity,
                                  uint8_t stopBits, uint8_t flowControl);
    HID_UART_STATUS GetUartConfig(HID_UART_DEVICE device, uint32_t* baudRate, uint8_t* dataBits, uint8_t* parity,
                                  uint8_t* stopBits, uint8_t* flowControl);
    HID_UART_STATUS SetTimeouts(HID_UART_DEVICE device, uint32_t readTimeout, uint32_t writeTimeout);
    HID_UART_STATUS Read(HID_UART_DEVICE device, uint8_t* buffer, uint32_t count, uint32_t* read);
    HID_UART_STATUS Write(HID_UART_DEVICE device, const uint8_t* data, uint32_t count, uint32_t* written);
    HID_UART_STATUS GetPinConfig(HID_UART_DEVICE device, uint8_t* pinConfig, uint16_t* suspendValue,
                                 uint16_t* suspendMode, uint8_t* rs485Level, uint8_t* clkDiv);
    HID_UART_STATUS ReadLatch(HID_UART_DEVICE device, uint16_t* latchValue);

    // The text of one string option of a device; false for an unknown option.
    static bool StringOption(const HidDeviceInfo& info, uint32_t option, std::string& text);
    // Copies text zero-terminated into a HID_UART_DEVICE_STRLEN buffer, cut to fit.
    static void CopyText(const std::string& text, char* out);

private:
    std::shared_ptr<Cp2110Device> Find(HID_UART_DEVICE device);
    bool DeviceAt(uint32_t deviceNum, uint16_t vid, uint16_t pid, HidDeviceInfo& info);

    HidTransport& FTransport;
    std::mutex FLock; // the handle table, and enumeration/open (hidapi shares one error string there)
    std::map<HID_UART_DEVICE, std::shared_ptr<Cp2110Device>> FOpen;
};
