// SimBridge: the bridge's clock, its devices and handles, and the entry points that list, open and
// describe them.
#include "bridge/sim/SimBridge.h"

#include "bridge/sim/SimHidUartControl.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

// The model a program of this name is built for; the demo's QV560A and QV560B talk to their own.
char ModelOfProgram() {
    char path[512] = {};
    // readlink writes no terminator, so one byte is held back and the name is built from the
    // returned length. A failure leaves the name empty, which matches neither program and gives
    // 'C'.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string name = n > 0 ? std::string(path, size_t(n)) : std::string();
    const size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base == "qv560a")
        return 'A';
    if (base == "qv560b")
        return 'B';
    return 'C';
}

// Text longer than HID_UART_DEVICE_STRLEN - 1 is cut at that length. The terminator is always
// written, so empty text gives an empty string.
void CopyText(const std::string& text, char* out) {
    const size_t n = std::min(text.size(), size_t(HID_UART_DEVICE_STRLEN - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Hashes the serial into a number from 100000 to 999999, because the modulo keeps the value below
// 900000 before 100000 is added. An empty serial gives 200000; "A" gives (100000 * 31 + 65) %
// 900000 = 400065, so 500065.
uint32_t DeviceId(const std::string& serial) {
    uint32_t id = 100000;
    for (char c : serial)
        id = (id * 31 + uint8_t(c)) % 900000;
    return id + 100000;
}

} // namespace

SimBridge& SimBridge::Instance() {
    static SimBridge bridge;
    return bridge;
}

SimBridge::SimBridge() { Reset(true); }

int64_t SimBridge::ClockBase() const {
    if (!FRealTime)
        return 1422345090; // 2015-01-27 07:51:30, a fixed calendar for repeatable tests
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff shifts the UTC count by the zone's offset, for example 3600 seconds more one hour
    // east of UTC.
    return int64_t(now) + local.tm_gmtoff; // the PC's local time, counted as the meter counts it
}

uint64_t SimBridge::NowUs() const {
    // In virtual time the clock is FVirtualUs, which Reset puts back to 0, so nothing moves until
    // that value is raised.
    return FRealTime ? WallUs() : FVirtualUs;
}

uint64_t SimBridge::WallUs() const {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - FStart)
            .count());
}

// A vid or pid of 0 matches any. The list keeps plug order, so a device number can point at
// another device after an earlier one is unplugged.
std::vector<std::shared_ptr<SimBridge::Device>> SimBridge::Listed(uint16_t vid, uint16_t pid) const {
    std::vector<std::shared_ptr<Device>> out;
    for (const auto& d : FDevices)
        if ((vid == 0 || d->Vid == vid) && (pid == 0 || d->Pid == pid))
            out.push_back(d);
    return out;
}

std::shared_ptr<SimBridge::Device> SimBridge::ListedAt(uint32_t deviceNum, uint16_t vid, uint16_t pid) const {
    const auto listed = Listed(vid, pid);
    return deviceNum < listed.size() ? listed[deviceNum] : nullptr;
}

// A null serial matches the first plugged device; an empty list gives null.
std::shared_ptr<SimBridge::Device> SimBridge::Find(const char* serial) const {
    for (const auto& d : FDevices)
        if (!serial || d->Serial == serial)
            return d;
    return nullptr;
}

SimBridge::Handle* SimBridge::FindHandle(HID_UART_DEVICE device) {
    const auto it = FHandles.find(device);
    return it == FHandles.end() ? nullptr : it->second.get();
}

HID_UART_STATUS SimBridge::DeviceString(const Device& d, uint32_t option, char* text) {
    char hex[8];
    switch (option) {
    case HID_UART_GET_VID_STR:
    case HID_UART_GET_PID_STR:
        // The 8-byte buffer holds the four hex digits and the terminator. The device's flag picks
        // the case, for example 0xABCD as "abcd" or "ABCD".
        std::snprintf(hex, sizeof hex, d.LowerCaseIds ? "%04x" : "%04X",
                      option == HID_UART_GET_VID_STR ? d.Vid : d.Pid);
        CopyText(hex, text);
        return HID_UART_SUCCESS;
    case HID_UART_GET_PATH_STR:
        CopyText(d.Path, text);
        return HID_UART_SUCCESS;
    case HID_UART_GET_SERIAL_STR:
        CopyText(d.Serial, text);
        return HID_UART_SUCCESS;
    case HID_UART_GET_MANUFACTURER_STR:
        CopyText("QV Instruments", text);
        return HID_UART_SUCCESS;
    case HID_UART_GET_PRODUCT_STR:
        CopyText("CP2110 HID USB-to-UART Bridge", text);
        return HID_UART_SUCCESS;
    default:
        return HID_UART_INVALID_PARAMETER;
    }
}

// --- entry points --------------------------------------------------------------------------------

HID_UART_STATUS SimBridge::GetNumDevices(uint32_t* numDevices, uint16_t vid, uint16_t pid) {
    // Cleared before Enter, so a faulted call, which answers at once, still leaves 0.
    if (numDevices)
        *numDevices = 0;
    return Enter("HidUart_GetNumDevices", [&](Call&) {
        if (!numDevices)
            return HID_UART_INVALID_PARAMETER;
        *numDevices = uint32_t(Listed(vid, pid).size());
        return HID_UART_SUCCESS;
    });
}

HID_UART_STATUS SimBridge::GetString(uint32_t deviceNum, uint16_t vid, uint16_t pid, char* text, uint32_t option) {
    return Enter("HidUart_GetString", [&](Call&) {
        if (!text)
            return HID_UART_INVALID_PARAMETER;
        const auto d = ListedAt(deviceNum, vid, pid);
        return d ? DeviceString(*d, option, text) : HID_UART_DEVICE_NOT_FOUND;
    });
}

HID_UART_STATUS SimBridge::GetOpenedString(HID_UART_DEVICE device, char* text, uint32_t option) {
    return Enter("HidUart_GetOpenedString", device, [&](Call& call) {
        if (!text)
            return HID_UART_INVALID_PARAMETER;
        return DeviceString(*call.H->Dev, option, text); // known from the open, also after the device went
    });
}

HID_UART_STATUS SimBridge::GetHidGuid(HidUartGuid* guid) {
    return Enter("HidUart_GetHidGuid", [&](Call&) {
        if (!guid)
            return HID_UART_INVALID_PARAMETER;
        *guid = HidUartGuid{0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
        return HID_UART_SUCCESS;
    });
}

HID_UART_STATUS SimBridge::Open(HID_UART_DEVICE* device, uint32_t deviceNum, uint16_t vid, uint16_t pid) {
    if (device)
        *device = nullptr;
    return Enter("HidUart_Open", [&](Call&) {
        if (!device)
            return HID_UART_INVALID_PARAMETER;
        const auto d = ListedAt(deviceNum, vid, pid);
        if (!d)
            return HID_UART_DEVICE_NOT_FOUND;
        // Devices plugged with other ids are listed and described, but they are never opened.
        if (d->Vid != 0x10C4 || d->Pid != 0xEA80)
            return HID_UART_DEVICE_NOT_SUPPORTED;
        // A device has at most one handle at a time, so a second open fails until Close.
        if (d->Open)
            return HID_UART_DEVICE_ACCESS_ERROR;
        // The meter runs up to now before the receive queue is emptied, so whatever it sent while
        // closed is dropped.
        Pump(*d, NowUs());
        d->Open = true;
        d->Rx.clear(); // the bridge purges its buffers when opened
        auto handle = std::make_unique<Handle>();
        handle->Dev = d;
        *device = handle.get();
        FHandles.emplace(*device, std::move(handle));
        return HID_UART_SUCCESS;
    });
}

HID_UART_STATUS SimBridge::Close(HID_UART_DEVICE device) {
    return Enter("HidUart_Close", device, [&](Call& call) {
        // Enter has already refused a handle not in the table, so call.H is valid here. The notify
        // wakes a read waiting on FChanged so it sees the handle gone.
        call.H->Dev->Open = false;
        call.H->Dev->Rx.clear();
        FHandles.erase(device);
        FChanged.notify_all();
        return HID_UART_SUCCESS;
    });
}

HID_UART_STATUS SimBridge::IsOpened(HID_UART_DEVICE device, HID_UART_BOOL* opened) {
    return Enter("HidUart_IsOpened", [&](Call&) {
        if (!opened)
            return HID_UART_INVALID_PARAMETER;
        *opened = FindHandle(device) ? 1 : 0;
        return HID_UART_SUCCESS;
    });
}

HID_UART_STATUS SimBridge::GetPartNumber(HID_UART_DEVICE device, uint8_t* partNumber, uint8_t* version) {
    return Enter("HidUart_GetPartNumber", device, [&](Call& call) {
        if (!partNumber || !version)
            return HID_UART_INVALID_PARAMETER;
        // A handle whose device was unplugged or reset is still accepted, but it answers as a
        // failed transfer.
        if (!call.H->Dev->Plugged)
            return HID_UART_DEVICE_IO_FAILED;
        *partNumber = HID_UART_PART_CP2110;
        *version = 0x01;
        return HID_UART_SUCCESS;
    });
}

// --- controls ------------------------------------------------------------------------------------

void SimBridge::Reset(bool realTime) {
    std::lock_guard lock(FLock);
    FRealTime = realTime;
    FModel = ModelOfProgram();
    FStart = std::chrono::steady_clock::now();
    FVirtualUs = 0;
    FLiveInterval = 333;
    for (auto& [handle, h] : FHandles)
        h->Dev->Plugged = false; // handles from before stay valid and fail
    // Faults, call counts and readback overrides go with the devices, and a single default device
    // takes their place.
    FDevices.clear();
    FFaults.clear();
    FCalls.clear();
    FReadback = {-1, -1, -1, -1, -1};
    auto d = std::make_shared<Device>();
    d->Serial = SimHidUart_DefaultSerial;
    d->Path = SimHidUart_DefaultPath;
    d->Meter = std::make_unique<SimMeter>(FModel, DeviceId(d->Serial), ClockBase());
    FDevices.push_back(std::move(d));
    FChanged.notify_all();
}

int32_t SimBridge::SetModel(char model) {
    // Only the three model letters are accepted. The new model applies to existing meters and to
    // later plugs.
    if (model != 'A' && model != 'B' && model != 'C')
        return -1;
    std::lock_guard lock(FLock);
    FModel = model;
    for (const auto& d : FDevices)
        if (d->Meter)
            d->Meter->SetModel(model);
    return 0;
}

int32_t SimBridge::Plug(const char* serial, const char* path, uint16_t vid, uint16_t pid, bool lowerCaseIds) {
    if (!serial || !path)
        return -1;
    std::lock_guard lock(FLock);
    // A serial or a path already in use rejects the plug with -1.
    for (const auto& d : FDevices)
        if (d->Serial == serial || d->Path == path)
            return -1;
    auto d = std::make_shared<Device>();
    d->Serial = serial;
    d->Path = path;
    d->Vid = vid;
    d->Pid = pid;
    d->LowerCaseIds = lowerCaseIds;
    // Only the default ids get a meter. Other devices have none, so SetModel and SetLiveInterval
    // pass them by, and MeterOf gives null for them.
    if (vid == 0x10C4 && pid == 0xEA80) {
        d->Meter = std::make_unique<SimMeter>(FModel, DeviceId(d->Serial), ClockBase());
        d->Meter->SetLiveInterval(FLiveInterval);
    }
    FDevices.push_back(std::move(d));
    return 0;
}

int32_t SimBridge::Unplug(const char* serial) {
    std::lock_guard lock(FLock);
    // A null serial removes the first device in the list.
    const auto it = std::find_if(FDevices.begin(), FDevices.end(),
                                 [&](const auto& d) { return !serial || d->Serial == serial; });
    if (it == FDevices.end())
        return -1;
    (*it)->Plugged = false;
    FDevices.erase(it);
    FChanged.notify_all();
    return 0;
}

uint32_t SimBridge::DeviceCount() {
    std::lock_guard lock(FLock);
    return uint32_t(FDevices.size());
}

void SimBridge::SetLiveInterval(uint32_t ms) {
    std::lock_guard lock(FLock);
    // An interval of 0 is raised to 1 ms.
    FLiveInterval = ms ? ms : 1;
    for (const auto& d : FDevices)
        if (d->Meter)
            d->Meter->SetLiveInterval(FLiveInterval);
}

SimMeter* SimBridge::MeterOf(const char* serial) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    // The pointer outlives the lock. It stays valid only while the device is in the list or a
    // handle holds it.
    return d ? d->Meter.get() : nullptr;
}
