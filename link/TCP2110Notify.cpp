// TCP2110: device arrival and removal.
#include "link/TCP2110.h"

#include "link/DeviceLines.h"
#include "link/UdevMonitor.h"

#include <algorithm>

using namespace DeviceLines;

// --- device arrival and removal --------------------------------------------------------------------

void TCP2110::RegisterDeviceNotify() {
    HidUartGuid guid{};
    // This runs only after LoadDLL succeeded, since it calls the bound entry unconditionally. The
    // identifier it fills is not used further here.
    GetHidGuid(&guid); // the interface class; on Linux the monitor watches the hidraw subsystem
    if (FWatchDevices) {
        auto monitor = std::make_unique<UdevMonitor>(
            [this](bool arrival, const QString& node) {
                DeviceChange(arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                             DBT_DEVTYP_DEVICEINTERFACE, node);
            },
            this);
        // A monitor that fails to start is dropped, but notifications still count as registered,
        // so a DeviceChange injected directly is still handled.
        if (monitor->IsValid())
            NotifyDevHandle = std::move(monitor);
    }
    FNotifyRegistered = true;
}

void TCP2110::UnregisterDeviceNotify() {
    NotifyDevHandle.reset();
    FNotifyRegistered = false;
}

void TCP2110::DeviceChange(uint32_t Event, uint32_t DeviceType, const QString& Path) {
    if (!FNotifyRegistered)
        return;
    if ((Event != DBT_DEVICEARRIVAL && Event != DBT_DEVICEREMOVECOMPLETE) ||
        DeviceType != DBT_DEVTYP_DEVICEINTERFACE)
        return;
    if (Event == DBT_DEVICEREMOVECOMPLETE)
        DeviceRemoved(Path);
    else
        DeviceArrived(Path);
    DoDeviceChange();
}

void TCP2110::DeviceArrived(const QString& Path) {
    uint32_t count = 0;
    if (!Bound() || GetDeviceCount(&count, BridgeVid, BridgePid) != HID_UART_SUCCESS)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        QString path;
        if (!LibraryString(i, HID_UART_GET_PATH_STR, path))
            continue;
        // Arrival fires for each library device whose path matches case-insensitively. Any device
        // whose serial is not yet listed is then added, with no VID/PID check.
        if (SameText(path, Path))
            DoArrival();
        QString serial, path2;
        if (!LibraryString(i, HID_UART_GET_SERIAL_STR, serial) ||
            !LibraryString(i, HID_UART_GET_PATH_STR, path2))
            continue;
        const bool listed = std::any_of(FDevices.cbegin(), FDevices.cend(), [&](const QString& line) {
            return SameText(SerialOfLine(line), serial);
        });
        if (!listed)
            FDevices.append(serial + QLatin1Char('=') + path2);
    }
    SortLines(FDevices);
}

void TCP2110::DeviceRemoved(const QString& Path) {
    // Only the first line with that path is removed.
    for (int i = 0; i < FDevices.size(); ++i)
        if (SameText(PathOfLine(FDevices[i]), Path)) {
            FDevices.removeAt(i);
            break;
        }
    if (!FDeviceHandle || !Bound())
        return;
    QString open;
    if (!OpenedString(HID_UART_GET_PATH_STR, open))
        return;
    // OnRemoval runs while the device is still connected. Disconnect then stops the reader, closes
    // the handle and fires OnDisconnect.
    if (SameText(open, Path)) {
        DoRemoval();
        Disconnect();
    }
}
