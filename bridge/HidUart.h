#pragma once

// The HID-to-UART bridge library as the link component binds it at run time: every entry point
// returns a 32-bit status (0 = success) and works on an opaque device handle. Two builds of
// libSLABHIDtoUART.so export these names with C linkage: one drives a real CP2110 through hidapi
// (hidraw), the other simulates the bridge and a meter behind it.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define HID_UART_EXPORT __attribute__((visibility("default")))
#else
#define HID_UART_EXPORT
#endif

typedef int32_t HID_UART_STATUS;
typedef void* HID_UART_DEVICE;
typedef int32_t HID_UART_BOOL;

// Status codes.
#define HID_UART_SUCCESS 0x00
#define HID_UART_DEVICE_NOT_FOUND 0x01
#define HID_UART_INVALID_HANDLE 0x02
#define HID_UART_INVALID_DEVICE_OBJECT 0x03
#define HID_UART_INVALID_PARAMETER 0x04
#define HID_UART_INVALID_REQUEST_LENGTH 0x05
#define HID_UART_READ_ERROR 0x10
#define HID_UART_WRITE_ERROR 0x11
#define HID_UART_READ_TIMED_OUT 0x12
#define HID_UART_WRITE_TIMED_OUT 0x13
#define HID_UART_DEVICE_IO_FAILED 0x14
#define HID_UART_DEVICE_ACCESS_ERROR 0x15
#define HID_UART_DEVICE_NOT_SUPPORTED 0x16
#define HID_UART_UNKNOWN_ERROR 0xFF

// String options of HidUart_GetString / HidUart_GetOpenedString.
#define HID_UART_GET_VID_STR 0x01
#define HID_UART_GET_PID_STR 0x02
#define HID_UART_GET_PATH_STR 0x03
#define HID_UART_GET_SERIAL_STR 0x04
#define HID_UART_GET_MANUFACTURER_STR 0x05
#define HID_UART_GET_PRODUCT_STR 0x06

// Texts are zero-terminated 8-bit (UTF-8) strings of at most this many bytes, terminator included.
#define HID_UART_DEVICE_STRLEN 260

// UART configuration codes.
#define HID_UART_FIVE_DATA_BITS 0x00
#define HID_UART_SIX_DATA_BITS 0x01
#define HID_UART_SEVEN_DATA_BITS 0x02
#define HID_UART_EIGHT_DATA_BITS 0x03
#define HID_UART_NO_PARITY 0x00
#define HID_UART_ODD_PARITY 0x01
#define HID_UART_EVEN_PARITY 0x02
#define HID_UART_MARK_PARITY 0x03
#define HID_UART_SPACE_PARITY 0x04
#define HID_UART_SHORT_STOP_BIT 0x00
#define HID_UART_LONG_STOP_BIT 0x01
#define HID_UART_NO_FLOW_CONTROL 0x00
#define HID_UART_RTS_CTS_FLOW_CONTROL 0x01

// Limits of one read or write.
#define HID_UART_MAX_READ_SIZE 32768
#define HID_UART_MAX_WRITE_SIZE 4096

// Part numbers.
#define HID_UART_PART_CP2110 0x0A
#define HID_UART_PART_CP2114 0x0E

// Number of pin-mode bytes of the pin configuration (the link's TGpio has the same size).
#define HID_UART_PIN_COUNT 13

// The interface class identifier the library returns; laid out as the platform's GUID.
typedef struct HidUartGuid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} HidUartGuid;

// Devices are indexed from 0 among those matching vid/pid; 0 for both lists every HID device.
HID_UART_EXPORT HID_UART_STATUS HidUart_GetNumDevices(uint32_t* numDevices, uint16_t vid, uint16_t pid);
HID_UART_EXPORT HID_UART_STATUS HidUart_GetString(uint32_t deviceNum, uint16_t vid, uint16_t pid,
                                                  char* deviceString, uint32_t options);
HID_UART_EXPORT HID_UART_STATUS HidUart_GetOpenedString(HID_UART_DEVICE device, char* deviceString,
                                                        uint32_t options);
HID_UART_EXPORT HID_UART_STATUS HidUart_GetHidGuid(HidUartGuid* guid);
HID_UART_EXPORT HID_UART_STATUS HidUart_Open(HID_UART_DEVICE* device, uint32_t deviceNum, uint16_t vid,
                                             uint16_t pid);
HID_UART_EXPORT HID_UART_STATUS HidUart_Close(HID_UART_DEVICE device);
HID_UART_EXPORT HID_UART_STATUS HidUart_IsOpened(HID_UART_DEVICE device, HID_UART_BOOL* opened);
HID_UART_EXPORT HID_UART_STATUS HidUart_GetPartNumber(HID_UART_DEVICE device, uint8_t* partNumber,
                                                      uint8_t* version);
HID_UART_EXPORT HID_UART_STATUS HidUart_SetUartConfig(HID_UART_DEVICE device, uint32_t baudRate,
                                                      uint8_t dataBits, uint8_t parity, uint8_t stopBits,
                                                      uint8_t flowControl);
HID_UART_EXPORT HID_UART_STATUS HidUart_GetUartConfig(HID_UART_DEVICE device, uint32_t* baudRate,
                                                      uint8_t* dataBits, uint8_t* parity, uint8_t* stopBits,
                                                      uint8_t* flowControl);
HID_UART_EXPORT HID_UART_STATUS HidUart_SetTimeouts(HID_UART_DEVICE device, uint32_t readTimeout,
                                                    uint32_t writeTimeout);
// Waits up to the read time-out for numBytesToRead bytes; returns HID_UART_READ_TIMED_OUT with what
// did arrive when the time-out passes first. A read time-out of 0 returns at once.
HID_UART_EXPORT HID_UART_STATUS HidUart_Read(HID_UART_DEVICE device, uint8_t* buffer, uint32_t numBytesToRead,
                                             uint32_t* numBytesRead);
HID_UART_EXPORT HID_UART_STATUS HidUart_Write(HID_UART_DEVICE device, const uint8_t* buffer,
                                              uint32_t numBytesToWrite, uint32_t* numBytesWritten);
// pinConfig receives HID_UART_PIN_COUNT bytes.
HID_UART_EXPORT HID_UART_STATUS HidUart_GetPinConfig(HID_UART_DEVICE device, uint8_t* pinConfig,
                                                     uint16_t* suspendValue, uint16_t* suspendMode,
                                                     uint8_t* rs485Level, uint8_t* clkDiv);
HID_UART_EXPORT HID_UART_STATUS HidUart_ReadLatch(HID_UART_DEVICE device, uint16_t* latchValue);

// Function pointer types, named as the link component binds them.
typedef HID_UART_STATUS (*TGetDeviceCount)(uint32_t*, uint16_t, uint16_t);
typedef HID_UART_STATUS (*TGetString)(uint32_t, uint16_t, uint16_t, char*, uint32_t);
typedef HID_UART_STATUS (*TGetOpenedString)(HID_UART_DEVICE, char*, uint32_t);
typedef HID_UART_STATUS (*TGetHidGuid)(HidUartGuid*);
typedef HID_UART_STATUS (*TOpenDevice)(HID_UART_DEVICE*, uint32_t, uint16_t, uint16_t);
typedef HID_UART_STATUS (*TCloseDevice)(HID_UART_DEVICE);
typedef HID_UART_STATUS (*TIsOpened)(HID_UART_DEVICE, HID_UART_BOOL*);
typedef HID_UART_STATUS (*TGetPartNumber)(HID_UART_DEVICE, uint8_t*, uint8_t*);
typedef HID_UART_STATUS (*TSetConfig)(HID_UART_DEVICE, uint32_t, uint8_t, uint8_t, uint8_t, uint8_t);
typedef HID_UART_STATUS (*TGetConfig)(HID_UART_DEVICE, uint32_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*);
typedef HID_UART_STATUS (*TSetTimeOuts)(HID_UART_DEVICE, uint32_t, uint32_t);
typedef HID_UART_STATUS (*TReadData)(HID_UART_DEVICE, uint8_t*, uint32_t, uint32_t*);
typedef HID_UART_STATUS (*TWriteData)(HID_UART_DEVICE, const uint8_t*, uint32_t, uint32_t*);
typedef HID_UART_STATUS (*TGetPinConfig)(HID_UART_DEVICE, uint8_t*, uint16_t*, uint16_t*, uint8_t*, uint8_t*);
typedef HID_UART_STATUS (*TReadLatch)(HID_UART_DEVICE, uint16_t*);

#ifdef __cplusplus
}
#endif
