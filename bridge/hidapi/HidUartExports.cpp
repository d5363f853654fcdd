// The exported entry points of the hidapi build: one library instance on the hidraw transport.
#include "bridge/hidapi/HidUartLibrary.h"
#include "bridge/hidapi/HidapiTransport.h"

namespace {

// Function-local statics are built on the first call, the transport before the library, and
// initialised only once even when first calls run concurrently. At exit they are destroyed in
// reverse order, so the library, which holds a reference to the transport, goes first and its
// destructor closes any devices left open.
HidUartLibrary& Library() {
    static HidapiTransport transport;
    static HidUartLibrary library(transport);
    return library;
}

} // namespace

extern "C" {

// Each entry point passes its arguments unchanged to the one library instance; argument checks and
// status codes all come from HidUartLibrary.
HID_UART_STATUS HidUart_GetNumDevices(uint32_t* numDevices, uint16_t vid, uint16_t pid) {
    return Library().GetNumDevices(numDevices, vid, pid);
}
HID_UART_STATUS HidUart_GetString(uint32_t deviceNum, uint16_t vid, uint16_t pid, char* deviceString,
                                  uint32_t options) {
    return Library().GetString(deviceNum, vid, pid, deviceString, options);
}
HID_UART_STATUS HidUart_GetOpenedString(HID_UART_DEVICE device, char* deviceString, uint32_t options) {
    return Library().GetOpenedString(device, deviceString, options);
}
// Needs no device and no open handle; the identifier is a constant.
HID_UART_STATUS HidUart_GetHidGuid(HidUartGuid* guid) { return Library().GetHidGuid(guid); }
// On success the handle written to *device is the address of a Cp2110Device, which the library
// uses only as a key in its table of open devices.
HID_UART_STATUS HidUart_Open(HID_UART_DEVICE* device, uint32_t deviceNum, uint16_t vid, uint16_t pid) {
    return Library().Open(device, deviceNum, vid, pid);
}
// After this returns SUCCESS the handle is unknown to the library, and any further call with it
// gives INVALID_HANDLE.
HID_UART_STATUS HidUart_Close(HID_UART_DEVICE device) { return Library().Close(device); }
HID_UART_STATUS HidUart_IsOpened(HID_UART_DEVICE device, HID_UART_BOOL* opened) {
    return Library().IsOpened(device, opened);
}
HID_UART_STATUS HidUart_GetPartNumber(HID_UART_DEVICE device, uint8_t* partNumber, uint8_t* version) {
    return Library().GetPartNumber(device, partNumber, version);
}
HID_UART_STATUS HidUart_SetUartConfig(HID_UART_DEVICE device, uint32_t baudRate, uint8_t dataBits, uint8_t parity,
                                      uint8_t stopBits, uint8_t flowControl) {
    return Library().SetUartConfig(device, baudRate, dataBits, parity, stopBits, flowControl);
}
HID_UART_STATUS HidUart_GetUartConfig(HID_UART_DEVICE device, uint32_t* baudRate, uint8_t* dataBits,
                                      uint8_t* parity, uint8_t* stopBits, uint8_t* flowControl) {
    return Library().GetUartConfig(device, baudRate, dataBits, parity, stopBits, flowControl);
}
HID_UART_STATUS HidUart_SetTimeouts(HID_UART_DEVICE device, uint32_t readTimeout, uint32_t writeTimeout) {
    return Library().SetTimeouts(device, readTimeout, writeTimeout);
}
// Blocks the calling thread for up to the read time-out set through HidUart_SetTimeouts; the
// device starts with 1000 ms.
HID_UART_STATUS HidUart_Read(HID_UART_DEVICE device, uint8_t* buffer, uint32_t numBytesToRead,
                             uint32_t* numBytesRead) {
    return Library().Read(device, buffer, numBytesToRead, numBytesRead);
}
// Returns only after every report has been sent, or on the first error or time-out, with
// numBytesWritten counting the bytes already sent.
HID_UART_STATUS HidUart_Write(HID_UART_DEVICE device, const uint8_t* buffer, uint32_t numBytesToWrite,
                              uint32_t* numBytesWritten) {
    return Library().Write(device, buffer, numBytesToWrite, numBytesWritten);
}
HID_UART_STATUS HidUart_GetPinConfig(HID_UART_DEVICE device, uint8_t* pinConfig, uint16_t* suspendValue,
                                     uint16_t* suspendMode, uint8_t* rs485Level, uint8_t* clkDiv) {
    return Library().GetPinConfig(device, pinConfig, suspendValue, suspendMode, rs485Level, clkDiv);
}
HID_UART_STATUS HidUart_ReadLatch(HID_UART_DEVICE device, uint16_t* latchValue) {
    return Library().ReadLatch(device, latchValue);
}

} // extern "C"
