// The exported entry points and controls of the simulated bridge library.
#include "bridge/HidUart.h"
#include "bridge/sim/SimBridge.h"
#include "bridge/sim/SimHidUartControl.h"

// Gives the simulator-only controls default symbol visibility, so a test can look them up in the
// shared library even when the build hides symbols by default.
#define SIM_EXPORT __attribute__((visibility("default")))

extern "C" {

// Each HidUart_ entry point passes its arguments unchanged to SimBridge::Instance() and returns
// that call's status. All device, fault and call-count state is therefore kept behind that one
// accessor, not in this file.
HID_UART_STATUS HidUart_GetNumDevices(uint32_t* numDevices, uint16_t vid, uint16_t pid) {
    return SimBridge::Instance().GetNumDevices(numDevices, vid, pid);
}
// The caller supplies deviceString. How many bytes are written into it, and in what form for each
// options value, is decided by SimBridge::GetString.
HID_UART_STATUS HidUart_GetString(uint32_t deviceNum, uint16_t vid, uint16_t pid, char* deviceString,
                                  uint32_t options) {
    return SimBridge::Instance().GetString(deviceNum, vid, pid, deviceString, options);
}
HID_UART_STATUS HidUart_GetOpenedString(HID_UART_DEVICE device, char* deviceString, uint32_t options) {
    return SimBridge::Instance().GetOpenedString(device, deviceString, options);
}
HID_UART_STATUS HidUart_GetHidGuid(HidUartGuid* guid) { return SimBridge::Instance().GetHidGuid(guid); }
// The handle is written through the device pointer. Later calls such as Close, Read and Write pass
// that value back, and SimBridge resolves it.
HID_UART_STATUS HidUart_Open(HID_UART_DEVICE* device, uint32_t deviceNum, uint16_t vid, uint16_t pid) {
    return SimBridge::Instance().Open(device, deviceNum, vid, pid);
}
HID_UART_STATUS HidUart_Close(HID_UART_DEVICE device) { return SimBridge::Instance().Close(device); }
HID_UART_STATUS HidUart_IsOpened(HID_UART_DEVICE device, HID_UART_BOOL* opened) {
    return SimBridge::Instance().IsOpened(device, opened);
}
HID_UART_STATUS HidUart_GetPartNumber(HID_UART_DEVICE device, uint8_t* partNumber, uint8_t* version) {
    return SimBridge::Instance().GetPartNumber(device, partNumber, version);
}
HID_UART_STATUS HidUart_SetUartConfig(HID_UART_DEVICE device, uint32_t baudRate, uint8_t dataBits, uint8_t parity,
                                      uint8_t stopBits, uint8_t flowControl) {
    return SimBridge::Instance().SetUartConfig(device, baudRate, dataBits, parity, stopBits, flowControl);
}
HID_UART_STATUS HidUart_GetUartConfig(HID_UART_DEVICE device, uint32_t* baudRate, uint8_t* dataBits,
                                      uint8_t* parity, uint8_t* stopBits, uint8_t* flowControl) {
    return SimBridge::Instance().GetUartConfig(device, baudRate, dataBits, parity, stopBits, flowControl);
}
HID_UART_STATUS HidUart_SetTimeouts(HID_UART_DEVICE device, uint32_t readTimeout, uint32_t writeTimeout) {
    return SimBridge::Instance().SetTimeouts(device, readTimeout, writeTimeout);
}
// buffer and numBytesToRead bound the read. How many bytes come back and how long the call waits
// are decided by SimBridge, for example through the values given to SetTimeouts.
HID_UART_STATUS HidUart_Read(HID_UART_DEVICE device, uint8_t* buffer, uint32_t numBytesToRead,
                             uint32_t* numBytesRead) {
    return SimBridge::Instance().Read(device, buffer, numBytesToRead, numBytesRead);
}
HID_UART_STATUS HidUart_Write(HID_UART_DEVICE device, const uint8_t* buffer, uint32_t numBytesToWrite,
                              uint32_t* numBytesWritten) {
    return SimBridge::Instance().Write(device, buffer, numBytesToWrite, numBytesWritten);
}
HID_UART_STATUS HidUart_GetPinConfig(HID_UART_DEVICE device, uint8_t* pinConfig, uint16_t* suspendValue,
                                     uint16_t* suspendMode, uint8_t* rs485Level, uint8_t* clkDiv) {
    return SimBridge::Instance().GetPinConfig(device, pinConfig, suspendValue, suspendMode, rs485Level, clkDiv);
}
HID_UART_STATUS HidUart_ReadLatch(HID_UART_DEVICE device, uint16_t* latchValue) {
    return SimBridge::Instance().ReadLatch(device, latchValue);
}

// C callers pass a plain int, so any nonzero realTime is taken as true.
SIM_EXPORT void SimHidUart_Reset(int32_t realTime) { SimBridge::Instance().Reset(realTime != 0); }
SIM_EXPORT int32_t SimHidUart_SetModel(char model) { return SimBridge::Instance().SetModel(model); }
// Plug is PlugEx with vendor id 0x10C4, product id 0xEA80 and lowerCaseIds false. A test that
// needs other ids or lower-case ids calls PlugEx.
SIM_EXPORT int32_t SimHidUart_Plug(const char* serial, const char* path) {
    return SimBridge::Instance().Plug(serial, path, 0x10C4, 0xEA80, false);
}
// lowerCaseIds arrives as int32_t and becomes a bool by comparing it with zero. SetSilent,
// HoldAnswers and SetAutoSaveRunning turn their flags the same way.
SIM_EXPORT int32_t SimHidUart_PlugEx(const char* serial, const char* path, uint16_t vid, uint16_t pid,
                                     int32_t lowerCaseIds) {
    return SimBridge::Instance().Plug(serial, path, vid, pid, lowerCaseIds != 0);
}
SIM_EXPORT int32_t SimHidUart_Unplug(const char* serial) { return SimBridge::Instance().Unplug(serial); }
SIM_EXPORT uint32_t SimHidUart_DeviceCount(void) { return SimBridge::Instance().DeviceCount(); }
SIM_EXPORT int32_t SimHidUart_QueueBytes(const char* serial, const uint8_t* data, uint32_t count) {
    return SimBridge::Instance().QueueBytes(serial, data, count);
}
// Written, WriteCalls and WriteTimes each take a caller buffer and its capacity (size or
// maxCalls), and return the uint32_t count that SimBridge reports. The buffers are owned by the
// caller.
SIM_EXPORT uint32_t SimHidUart_Written(const char* serial, uint8_t* buffer, uint32_t size) {
    return SimBridge::Instance().Written(serial, buffer, size);
}
SIM_EXPORT uint32_t SimHidUart_WriteCalls(const char* serial, uint32_t* counts, uint32_t maxCalls) {
    return SimBridge::Instance().WriteCalls(serial, counts, maxCalls);
}
SIM_EXPORT uint32_t SimHidUart_WriteTimes(const char* serial, uint64_t* timesUs, uint32_t maxCalls) {
    return SimBridge::Instance().WriteTimes(serial, timesUs, maxCalls);
}
SIM_EXPORT void SimHidUart_ClearWritten(const char* serial) { SimBridge::Instance().ClearWritten(serial); }
// The entry point is named by string. status, times and count pass through unchanged, and
// SimBridge decides how they affect later calls.
SIM_EXPORT void SimHidUart_SetFault(const char* entryPoint, int32_t status, int32_t times, int32_t count) {
    SimBridge::Instance().SetFault(entryPoint, status, times, count);
}
SIM_EXPORT void SimHidUart_ClearFaults(void) { SimBridge::Instance().ClearFaults(); }
// The entry point is named by string here too, so the name has to match what SimBridge counts
// under.
SIM_EXPORT uint32_t SimHidUart_CallCount(const char* entryPoint) { return SimBridge::Instance().CallCount(entryPoint); }
// field is an int32_t selector and value is an int64_t, which leaves room for any of the config
// values. SimBridge interprets both.
SIM_EXPORT void SimHidUart_SetConfigReadback(int32_t field, int64_t value) {
    SimBridge::Instance().SetConfigReadback(field, value);
}
SIM_EXPORT void SimHidUart_AdvanceTime(uint32_t ms) { SimBridge::Instance().AdvanceTime(ms); }
SIM_EXPORT void SimHidUart_SetLiveInterval(uint32_t ms) { SimBridge::Instance().SetLiveInterval(ms); }
SIM_EXPORT uint32_t SimHidUart_PendingBytes(const char* serial) { return SimBridge::Instance().PendingBytes(serial); }
// records points to count SimHidUart_Record entries declared in SimHidUartControl.h. The pointer
// and count go to SimBridge as given.
SIM_EXPORT int32_t SimHidUart_SetRecords(const char* serial, const SimHidUart_Record* records, uint32_t count) {
    return SimBridge::Instance().SetRecords(serial, records, count);
}
SIM_EXPORT uint32_t SimHidUart_RecordCount(const char* serial) { return SimBridge::Instance().RecordCount(serial); }
SIM_EXPORT int32_t SimHidUart_SetMemoryState(const char* serial, int32_t code) {
    return SimBridge::Instance().SetMemoryState(serial, code);
}
SIM_EXPORT int32_t SimHidUart_SetDeviceInfo(const char* serial, const char* text, int32_t id) {
    return SimBridge::Instance().SetDeviceInfo(serial, text, id);
}
// commandCode is one command byte. silent is an int that becomes a bool by comparing it with zero.
SIM_EXPORT int32_t SimHidUart_SetSilent(const char* serial, uint8_t commandCode, int32_t silent) {
    return SimBridge::Instance().SetSilent(serial, commandCode, silent != 0);
}
SIM_EXPORT int32_t SimHidUart_HoldAnswers(const char* serial, uint8_t commandCode, int32_t hold) {
    return SimBridge::Instance().HoldAnswers(serial, commandCode, hold != 0);
}
SIM_EXPORT uint32_t SimHidUart_HeldAnswers(const char* serial) {
    return SimBridge::Instance().HeldAnswers(serial);
}
// count is the most held answers to let out. The returned uint32_t comes from SimBridge.
SIM_EXPORT uint32_t SimHidUart_ReleaseAnswers(const char* serial, uint32_t count) {
    return SimBridge::Instance().ReleaseAnswers(serial, count);
}
SIM_EXPORT int32_t SimHidUart_SetAutoSaveRunning(const char* serial, int32_t running) {
    return SimBridge::Instance().SetAutoSaveRunning(serial, running != 0);
}

} // extern "C"
