#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <stdexcept>

// Settings, codes and event types of the bridge link component.

// Baud rates; the rate is the number after the underscore.
enum class TBaudRate : uint8_t {
    CBR_110, CBR_300, CBR_600, CBR_1200, CBR_2400, CBR_4800, CBR_9600, CBR_14400, CBR_19200, CBR_38400,
    CBR_56000, CBR_57600, CBR_115200, CBR_128000, CBR_256000
};
// The ordinal is the data-bits code given to the bridge.
enum class TByteSize : uint8_t { _5, _6, _7, _8 };
// The ordinal is the parity code given to the bridge.
enum class TParity : uint8_t { None, Odd, Even, Mark, Space };
// _1 gives stop-bits code 0; _1_5 and _2 both give code 1.
enum class TStopBits : uint8_t { _1, _1_5, _2 };
// Argument of OnNotify: the library file is missing; the named device cannot be opened and configured.
enum TNotifyCode : uint8_t { ncFileNotExists = 0, ncDeviceNotOpen = 1 };

uint32_t BaudRateValue(TBaudRate rate);

// Thirteen pin bytes held for the component's user.
struct TGpio {
    uint8_t Gpio0 = 0, Gpio1 = 0, Gpio2 = 0, Gpio3 = 0, Gpio4 = 0, Gpio5 = 0, Gpio6 = 0, Gpio7 = 0, Gpio8 = 0,
            Gpio9 = 0, Gpio10 = 0, Gpio11 = 0, Gpio12 = 0;
    bool operator==(const TGpio&) const = default;
};
using PGpio = TGpio*;

// Events; a handler that is not assigned is skipped. Every event runs on the main thread.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TReceiveData = std::function<void(const uint8_t* Data, uint32_t Len)>;
using TNotifyEvt = std::function<void(TNotifyCode NotifyCode)>;

// The errors the component raises: a reader thread that cannot be started, a SendCommand parameter
// text that lacks an item or a number.
class ELinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Device-change notifications, as the device monitor hands them to the component.
constexpr uint32_t DBT_DEVICEARRIVAL = 0x8000;
constexpr uint32_t DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr uint32_t DBT_DEVTYP_DEVICEINTERFACE = 5;
