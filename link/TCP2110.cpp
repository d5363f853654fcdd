// TCP2110: creation, binding the bridge library, the device list and the events.
#include "link/TCP2110.h"

#include "link/DeviceLines.h"
#include "link/UdevMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <dlfcn.h>
#include <sys/eventfd.h>
#include <unistd.h>

using namespace DeviceLines;

TCP2110::TCP2110(QObject* AOwner, TCP2110Options options)
    : QObject(AOwner), FWatchDevices(options.WatchDevices) {
    // The two handlers come in through the options because LoadDLL and DoCreate run inside this
    // constructor, so a missing-file notice or the create event fires before a caller could assign
    // them afterwards.
    OnNotify = std::move(options.OnNotify);
    OnCreate = std::move(options.OnCreate);
    FDeviceHandle = nullptr;
    SetDefaults();
    FDevices.clear();
    FDLLName =
        options.DLLName.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libSLABHIDtoUART.so"))
            : options.DLLName;
    // The eventfd wakes the main thread for the reader's hand-over. When it cannot be made, no
    // notifier exists and ServeHandOver is never reached through it.
    FNotifyFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (FNotifyFd >= 0) {
        NotifyWnd = new QSocketNotifier(FNotifyFd, QSocketNotifier::Read, this);
        connect(NotifyWnd, &QSocketNotifier::activated, this, [this] {
            uint64_t wakeups = 0;
            // The descriptor is non-blocking, so the loop ends when read finds nothing left.
            // Draining resets the counter, so the notifier does not fire again for wake-ups
            // already served.
            while (read(FNotifyFd, &wakeups, sizeof wakeups) > 0) {
            }
            ServeHandOver();
        });
    }
    // Device watching, the device list and the create event all need the bound entry points, so
    // none of them happens when binding fails.
    if (LoadDLL()) {
        RegisterDeviceNotify();
        EnumerateDevices();
        DoCreate();
    }
}

TCP2110::~TCP2110() {
    // Disconnect stops the reader and closes the handle through the library, so it must run before
    // FreeDLL unloads the library.
    if (FDeviceHandle || ReadThread)
        Disconnect();
    UnregisterDeviceNotify();
    delete NotifyWnd;
    NotifyWnd = nullptr;
    if (FNotifyFd >= 0)
        close(FNotifyFd);
    FDevices.clear();
    FreeDLL();
}

// Assigns the same values the member initializers give.
void TCP2110::SetDefaults() {
    FBaudRate = TBaudRate::CBR_9600;
    FByteSize = TByteSize::_8;
    FStopBits = TStopBits::_1;
    FParity = TParity::None;
    FReadTimeOuts = 0;
    FWriteTimeOuts = 500;
    FReadTimeInterval = 100;
    FReadSleepInterval = 70;
}

// --- binding ---------------------------------------------------------------------------------------

bool TCP2110::LoadDLL() {
    // Only a missing file is reported. A file that dlopen rejects, or one lacking required entry
    // points, just returns false.
    if (!QFileInfo::exists(FDLLName)) {
        DoNotify(ncFileNotExists);
        return false;
    }
    // RTLD_NOW resolves the library's own symbols at load, so an unresolvable dependency fails
    // here rather than at a later call.
    HLibrary = dlopen(QFile::encodeName(FDLLName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!HLibrary)
        return false;
    auto resolve = [this](auto& entry, const char* name) {
        // Each name is cast to its member's own function-pointer type. A name the library lacks
        // leaves that member null.
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(HLibrary, name));
    };
    resolve(GetDeviceCount, "HidUart_GetNumDevices");
    resolve(GetString, "HidUart_GetString");
    resolve(GetHidGuid, "HidUart_GetHidGuid");
    resolve(GetOpenedString, "HidUart_GetOpenedString");
    resolve(OpenDevice, "HidUart_Open");
    resolve(CloseDevice, "HidUart_Close");
    resolve(GetPartNumber, "HidUart_GetPartNumber");
    resolve(GetConfig, "HidUart_GetUartConfig");
    resolve(SetConfig, "HidUart_SetUartConfig");
    resolve(SetTimeOuts, "HidUart_SetTimeouts");
    resolve(GetPinConfig, "HidUart_GetPinConfig");
    resolve(IsOpened, "HidUart_IsOpened");
    resolve(ReadLatch, "HidUart_ReadLatch");
    resolve(HidUartRead, "HidUart_Read");
    resolve(WriteData, "HidUart_Write");
    // GetPinConfig and ReadLatch are not required, so a library without them still binds and those
    // two pointers stay null.
    const bool complete = GetDeviceCount && GetString && GetHidGuid && GetOpenedString && OpenDevice &&
                          CloseDevice && GetPartNumber && GetConfig && SetConfig && SetTimeOuts && IsOpened &&
                          HidUartRead && WriteData;
    if (!complete) {
        // A partial binding is undone, so Bound() is never true while a required entry point is
        // missing.
        FreeDLL();
        return false;
    }
    return true;
}

void TCP2110::FreeDLL() {
    if (HLibrary)
        dlclose(HLibrary);
    HLibrary = nullptr;
    GetDeviceCount = nullptr;
    GetString = nullptr;
    GetHidGuid = nullptr;
    GetOpenedString = nullptr;
    OpenDevice = nullptr;
    CloseDevice = nullptr;
    GetPartNumber = nullptr;
    GetConfig = nullptr;
    SetConfig = nullptr;
    SetTimeOuts = nullptr;
    GetPinConfig = nullptr;
    IsOpened = nullptr;
    ReadLatch = nullptr;
    HidUartRead = nullptr;
    WriteData = nullptr;
}

// --- devices ---------------------------------------------------------------------------------------

bool TCP2110::LibraryString(uint32_t index, uint32_t option, QString& text) {
    // The buffer is one byte longer than the library's text size and zero-filled, so the text
    // stays terminated even when the library fills the whole field.
    char buffer[TextBufferSize + 1] = {};
    if (GetString(index, BridgeVid, BridgePid, buffer, option) != HID_UART_SUCCESS)
        return false;
    text = TextOf(buffer);
    return true;
}

bool TCP2110::OpenedString(uint32_t option, QString& text) {
    char buffer[TextBufferSize + 1] = {};
    if (GetOpenedString(FDeviceHandle, buffer, option) != HID_UART_SUCCESS)
        return false;
    text = TextOf(buffer);
    return true;
}

const QStringList& TCP2110::Devices() {
    EnumerateDevices();
    return FDevices;
}

void TCP2110::EnumerateDevices() {
    FDevices.clear();
    if (!Bound())
        return;
    uint32_t count = 0;
    if (GetDeviceCount(&count, BridgeVid, BridgePid) != HID_UART_SUCCESS)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        QString serial, vid, pid, path;
        if (!LibraryString(i, HID_UART_GET_SERIAL_STR, serial))
            continue;
        if (!LibraryString(i, HID_UART_GET_VID_STR, vid) || !LibraryString(i, HID_UART_GET_PID_STR, pid))
            continue;
        // Only devices reporting this VID/PID pair (compared in upper case) and a readable path
        // are listed. Any failed string call skips the device.
        if (vid.toUpper() == QLatin1String("10C4") && pid.toUpper() == QLatin1String("EA80") &&
            LibraryString(i, HID_UART_GET_PATH_STR, path))
            FDevices.append(serial + QLatin1Char('=') + path);
    }
    // With no devices left, the chosen name is cleared, so ConnectDevice has nothing to match.
    if (FDevices.isEmpty()) {
        FDeviceName.clear();
        return;
    }
    SortLines(FDevices);
    // DeviceName becomes the first non-blank serial in sorted order: for B12=/dev/hidraw1 and
    // a07=/dev/hidraw0 it becomes a07. Because Devices() enumerates, reading it replaces a name
    // set earlier.
    for (const QString& line : std::as_const(FDevices)) {
        const QString serial = SerialOfLine(line);
        if (!serial.trimmed().isEmpty()) {
            FDeviceName = serial;
            break;
        }
    }
}

bool TCP2110::DeviceIsOpend() {
    if (!Bound() || !FDeviceHandle)
        return false;
    HID_UART_BOOL opened = 0;
    // True only when the library answers and reports the handle open. With no library or no
    // handle, the result is false without any call.
    return IsOpened(FDeviceHandle, &opened) == HID_UART_SUCCESS && opened;
}

// --- events ----------------------------------------------------------------------------------------

void TCP2110::DoConnect() {
    if (OnConnect)
        OnConnect(this);
}
void TCP2110::DoDisconnect() {
    // The disconnect handler receives a null sender, while the other events pass this object.
    if (OnDisconnect)
        OnDisconnect(nullptr);
}
void TCP2110::DoNotify(TNotifyCode NotifyCode) {
    if (OnNotify)
        OnNotify(NotifyCode);
}
void TCP2110::DoCreate() {
    if (OnCreate)
        OnCreate(this);
}
void TCP2110::DoReceiveData(const uint8_t* Data, uint32_t Len) {
    if (OnReceiveData)
        OnReceiveData(Data, Len);
}
void TCP2110::DoArrival() {
    if (OnArrival)
        OnArrival(this);
}
void TCP2110::DoRemoval() {
    if (OnRemoval)
        OnRemoval(this);
}
void TCP2110::DoDeviceChange() {
    if (OnDeviceChange)
        OnDeviceChange(this);
}
