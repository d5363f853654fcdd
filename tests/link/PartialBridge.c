/* A bridge library that lacks entry points, for the binding tests. Built twice: without the write
   entry point (cannot be bound) and without the two optional ones (can be bound). */
#include "bridge/HidUart.h"

/* Writes a count of zero and returns 0, so the library can be enumerated but never names a device.
   The string and open calls below return HID_UART_DEVICE_NOT_FOUND for any index. */
HID_UART_STATUS HidUart_GetNumDevices(uint32_t* n, uint16_t v, uint16_t p) { (void)v; (void)p; *n = 0; return 0; }
HID_UART_STATUS HidUart_GetString(uint32_t i, uint16_t v, uint16_t p, char* s, uint32_t o) {
    (void)i; (void)v; (void)p; (void)s; (void)o; return HID_UART_DEVICE_NOT_FOUND;
}
HID_UART_STATUS HidUart_GetOpenedString(HID_UART_DEVICE d, char* s, uint32_t o) { (void)d; (void)s; (void)o; return 2; }
HID_UART_STATUS HidUart_GetHidGuid(HidUartGuid* g) { (void)g; return 0; }
HID_UART_STATUS HidUart_Open(HID_UART_DEVICE* d, uint32_t i, uint16_t v, uint16_t p) {
    (void)d; (void)i; (void)v; (void)p; return HID_UART_DEVICE_NOT_FOUND;
}
HID_UART_STATUS HidUart_Close(HID_UART_DEVICE d) { (void)d; return 2; }
/* Clears the flag and returns 0, so asking about any handle reports it as not open. */
HID_UART_STATUS HidUart_IsOpened(HID_UART_DEVICE d, HID_UART_BOOL* b) { (void)d; *b = 0; return 0; }
HID_UART_STATUS HidUart_GetPartNumber(HID_UART_DEVICE d, uint8_t* p, uint8_t* v) { (void)d; (void)p; (void)v; return 2; }
HID_UART_STATUS HidUart_SetUartConfig(HID_UART_DEVICE d, uint32_t b, uint8_t x, uint8_t p, uint8_t s, uint8_t f) {
    (void)d; (void)b; (void)x; (void)p; (void)s; (void)f; return 2;
}
HID_UART_STATUS HidUart_GetUartConfig(HID_UART_DEVICE d, uint32_t* b, uint8_t* x, uint8_t* p, uint8_t* s, uint8_t* f) {
    (void)d; (void)b; (void)x; (void)p; (void)s; (void)f; return 2;
}
/* The timeout and configuration stubs return status 2 and write none of their outputs, so a caller
   reading them back gets whatever its variables already held. */
HID_UART_STATUS HidUart_SetTimeouts(HID_UART_DEVICE d, uint32_t r, uint32_t w) { (void)d; (void)r; (void)w; return 2; }
/* Sets *r to 0 before returning status 2, so a caller that trusts the count sees no bytes taken. */
HID_UART_STATUS HidUart_Read(HID_UART_DEVICE d, uint8_t* b, uint32_t n, uint32_t* r) { (void)d; (void)b; (void)n; *r = 0; return 2; }
#ifndef OMIT_WRITE
/* Zeroes *w in the same way Read zeroes *r. This definition is the one that disappears under
   OMIT_WRITE. */
HID_UART_STATUS HidUart_Write(HID_UART_DEVICE d, const uint8_t* b, uint32_t n, uint32_t* w) {
    (void)d; (void)b; (void)n; *w = 0; return 2;
}
#endif
#ifndef OMIT_OPTIONAL
/* Both definitions in this block vanish under OMIT_OPTIONAL. Each one returns status 2 without
   writing any output. */
HID_UART_STATUS HidUart_GetPinConfig(HID_UART_DEVICE d, uint8_t* c, uint16_t* v, uint16_t* m, uint8_t* l, uint8_t* k) {
    (void)d; (void)c; (void)v; (void)m; (void)l; (void)k; return 2;
}
HID_UART_STATUS HidUart_ReadLatch(HID_UART_DEVICE d, uint16_t* l) { (void)d; (void)l; return 2; }
#endif
