// SimBridge: the UART configuration, time-outs, pins and latch of an open bridge.
#include "bridge/sim/SimBridge.h"

#include <cstring>

// Keeps the baud rate, data bits, parity and stop bits but not flow control, so Carry and Deliver
// compare only the wire format against SimLine::Meter; a change of flow control alone never makes
// them convert bytes.
SimLine::Format SimBridge::LineFormat(const Settings& s) {
    return {s.BaudRate, s.DataBits, s.Parity, s.StopBits};
}

// --- entry points --------------------------------------------------------------------------------

HID_UART_STATUS SimBridge::SetUartConfig(HID_UART_DEVICE device, uint32_t baudRate, uint8_t dataBits, uint8_t parity,
                                         uint8_t stopBits, uint8_t flowControl) {
    return Enter("HidUart_SetUartConfig", device, [&](Call& call) {
        // As the chip: up to 1,000,000 baud with 7 or 8 data bits, up to 500,000 with 5 or 6.
        const uint32_t maxBaud = dataBits >= HID_UART_SEVEN_DATA_BITS ? 1000000 : 500000;
        // Arguments are checked before the plug state, so bad ones give HID_UART_INVALID_PARAMETER
        // even on an unplugged bridge. The last four are enumeration codes bounded by their
        // highest code; 750000 baud passes with the seven-data-bit code but fails with the
        // five-bit code, whose limit is 500000.
        if (baudRate < 300 || baudRate > maxBaud || dataBits > 3 || parity > 4 || stopBits > 1 || flowControl > 1)
            return HID_UART_INVALID_PARAMETER;
        if (!call.H->Dev->Plugged)
            return HID_UART_DEVICE_IO_FAILED;
        // Pumping before Config changes lets meter output that fell due earlier be carried under
        // the old line format; only later bytes meet the new one.
        Pump(*call.H->Dev, NowUs());
        call.H->Dev->Config = {baudRate, dataBits, parity, stopBits, flowControl};
        return HID_UART_SUCCESS;
    });
}

HID_UART_STATUS SimBridge::GetUartConfig(HID_UART_DEVICE device, uint32_t* baudRate, uint8_t* dataBits,
                                         uint8_t* parity, uint8_t* stopBits, uint8_t* flowControl) {
    return Enter("HidUart_GetUartConfig", device, [&](Call& call) {
        // All five pointers are required; nothing is written when one is missing.
        if (!baudRate || !dataBits || !parity || !stopBits || !flowControl)
            return HID_UART_INVALID_PARAMETER;
        if (!call.H->Dev->Plugged)
            return HID_UART_DEVICE_IO_FAILED;
        // A readback set through SetConfigReadback replaces only what is reported; -1 reports the
        // stored setting, and Carry and Deliver keep using Config either way.
        const Settings& s = call.H->Dev->Config;
        *baudRate = FReadback[0] >= 0 ? uint32_t(FReadback[0]) : s.BaudRate;
        *dataBits = FReadback[1] >= 0 ? uint8_t(FReadback[1]) : s.DataBits;
        *parity = FReadback[2] >= 0 ? uint8_t(FReadback[2]) : s.Parity;
        *stopBits = FReadback[3] >= 0 ? uint8_t(FReadback[3]) : s.StopBits;
        *flowControl = FReadback[4] >= 0 ? uint8_t(FReadback[4]) : s.FlowControl;
        return HID_UART_SUCCESS;
    });
}

HID_UART_STATUS SimBridge::SetTimeouts(HID_UART_DEVICE device, uint32_t readTimeout, uint32_t writeTimeout) {
    return Enter("HidUart_SetTimeouts", device, [&](Call& call) {
        // Stored on the handle rather than the device, with no range or plug check; Read turns
        // ReadTimeout into a deadline in milliseconds.
        call.H->ReadTimeout = readTimeout;
        call.H->WriteTimeout = writeTimeout;
        return HID_UART_SUCCESS;
    });
}

HID_UART_STATUS SimBridge::GetPinConfig(HID_UART_DEVICE device, uint8_t* pinConfig, uint16_t* suspendValue,
                                        uint16_t* suspendMode, uint8_t* rs485Level, uint8_t* clkDiv) {
    return Enter("HidUart_GetPinConfig", device, [&](Call&) {
        if (!pinConfig || !suspendValue || !suspendMode || !rs485Level || !clkDiv)
            return HID_UART_INVALID_PARAMETER;
        // pinConfig must hold HID_UART_PIN_COUNT bytes; every output is zeroed whether or not the
        // device is plugged.
        std::memset(pinConfig, 0, HID_UART_PIN_COUNT);
        *suspendValue = 0;
        *suspendMode = 0;
        *rs485Level = 0;
        *clkDiv = 0;
        return HID_UART_SUCCESS;
    });
}

HID_UART_STATUS SimBridge::ReadLatch(HID_UART_DEVICE device, uint16_t* latchValue) {
    return Enter("HidUart_ReadLatch", device, [&](Call&) {
        if (!latchValue)
            return HID_UART_INVALID_PARAMETER;
        *latchValue = 0xFFFF;
        return HID_UART_SUCCESS;
    });
}

// --- controls ------------------------------------------------------------------------------------

void SimBridge::SetConfigReadback(int32_t field, int64_t value) {
    std::lock_guard lock(FLock);
    // A field outside the table is ignored; any negative value is stored as -1, which
    // GetUartConfig takes as "report the real setting".
    if (field >= 0 && field < int32_t(FReadback.size()))
        FReadback[size_t(field)] = value < 0 ? -1 : value;
}
