#include "bridge/sim/SimBridge.h"

#include "bridge/sim/SimHidUartControl.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

constexpr size_t RxLimit = 65536; // what the host side queues before the oldest bytes are lost

// The model a program of this name is built for; the demo's QV560A and QV560B talk to their own.
char ModelOfProgram() {
    char path[512] = {};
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

void CopyText(const std::string& text, char* out) {
    const size_t n = std::min(text.size(), size_t(HID_UART_DEVICE_STRLEN - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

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
    return int64_t(now) + local.tm_gmtoff; // the PC's local time, counted as the meter counts it
}

uint64_t SimBridge::NowUs() const {
    return FRealTime ? WallUs() : FVirtualUs;
}

bool SimBridge::Faulted(const char* entryPoint, int32_t& status, int32_t& count) {
    ++FCalls[entryPoint];
    const auto it = FFaults.find(entryPoint);
    if (it == FFaults.end() || it->second.Times == 0)
        return false;
    status = it->second.Status;
    count = it->second.Count;
    if (it->second.Times > 0)
        --it->second.Times;
    return true;
}

bool SimBridge::Understood(const Settings& s) const {
    return s.BaudRate == 9600 && s.DataBits == HID_UART_EIGHT_DATA_BITS && s.Parity == HID_UART_NO_PARITY &&
           s.StopBits == HID_UART_SHORT_STOP_BIT && s.FlowControl == HID_UART_NO_FLOW_CONTROL;
}

std::vector<std::shared_ptr<SimBridge::Device>> SimBridge::Listed(uint16_t vid, uint16_t pid) const {
    std::vector<std::shared_ptr<Device>> out;
    for (const auto& d : FDevices)
        if ((vid == 0 || d->Vid == vid) && (pid == 0 || d->Pid == pid))
            out.push_back(d);
    return out;
}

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

void SimBridge::Enqueue(Device& d, const std::vector<uint8_t>& bytes, uint64_t sentUs) {
    uint64_t t = FRealTime ? std::max(d.LineFreeUs, sentUs) : 0;
    for (uint8_t b : bytes) {
        if (FRealTime)
            t += ByteTimeUs;
        d.Rx.emplace_back(t, b);
    }
    d.LineFreeUs = t;
    while (d.Rx.size() > RxLimit)
        d.Rx.pop_front();
}

void SimBridge::Pump(Device& d, uint64_t nowUs) {
    if (!d.Meter)
        return;
    d.Meter->Advance(nowUs / 1000);
    for (const auto& sent : d.Meter->TakeOutput())
        if (d.Open && d.Plugged && Understood(d.Config)) // a closed bridge or a wrong line setting loses them
            Enqueue(d, sent.Frame, sent.AtMs * 1000);
}

// --- entry points --------------------------------------------------------------------------------

HID_UART_STATUS SimBridge::GetNumDevices(uint32_t* numDevices, uint16_t vid, uint16_t pid) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_GetNumDevices", status, count)) {
        if (numDevices)
            *numDevices = 0;
        return status;
    }
    if (!numDevices)
        return HID_UART_INVALID_PARAMETER;
    *numDevices = uint32_t(Listed(vid, pid).size());
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::GetString(uint32_t deviceNum, uint16_t vid, uint16_t pid, char* text, uint32_t option) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_GetString", status, count))
        return status;
    if (!text)
        return HID_UART_INVALID_PARAMETER;
    const auto listed = Listed(vid, pid);
    if (deviceNum >= listed.size())
        return HID_UART_DEVICE_NOT_FOUND;
    const Device& d = *listed[deviceNum];
    char hex[8];
    switch (option) {
    case HID_UART_GET_VID_STR:
    case HID_UART_GET_PID_STR:
        std::snprintf(hex, sizeof hex, d.LowerCaseIds ? "%04x" : "%04X", option == HID_UART_GET_VID_STR ? d.Vid : d.Pid);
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

HID_UART_STATUS SimBridge::GetOpenedString(HID_UART_DEVICE device, char* text, uint32_t option) {
    std::shared_ptr<Device> d;
    {
        std::lock_guard lock(FLock);
        int32_t status, count;
        if (Faulted("HidUart_GetOpenedString", status, count))
            return status;
        Handle* h = FindHandle(device);
        if (!h)
            return HID_UART_INVALID_HANDLE;
        if (!text)
            return HID_UART_INVALID_PARAMETER;
        d = h->Dev;
    }
    char hex[8];
    switch (option) { // known from the open, also after the device went
    case HID_UART_GET_VID_STR:
    case HID_UART_GET_PID_STR:
        std::snprintf(hex, sizeof hex, d->LowerCaseIds ? "%04x" : "%04X", option == HID_UART_GET_VID_STR ? d->Vid : d->Pid);
        CopyText(hex, text);
        return HID_UART_SUCCESS;
    case HID_UART_GET_PATH_STR:
        CopyText(d->Path, text);
        return HID_UART_SUCCESS;
    case HID_UART_GET_SERIAL_STR:
        CopyText(d->Serial, text);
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

HID_UART_STATUS SimBridge::GetHidGuid(HidUartGuid* guid) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_GetHidGuid", status, count))
        return status;
    if (!guid)
        return HID_UART_INVALID_PARAMETER;
    *guid = HidUartGuid{0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::Open(HID_UART_DEVICE* device, uint32_t deviceNum, uint16_t vid, uint16_t pid) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (device)
        *device = nullptr;
    if (Faulted("HidUart_Open", status, count))
        return status;
    if (!device)
        return HID_UART_INVALID_PARAMETER;
    const auto listed = Listed(vid, pid);
    if (deviceNum >= listed.size())
        return HID_UART_DEVICE_NOT_FOUND;
    const auto& d = listed[deviceNum];
    if (d->Vid != 0x10C4 || d->Pid != 0xEA80)
        return HID_UART_DEVICE_NOT_SUPPORTED;
    if (d->Open)
        return HID_UART_DEVICE_ACCESS_ERROR;
    Pump(*d, NowUs());
    d->Open = true;
    d->Rx.clear(); // the bridge purges its buffers when opened
    auto handle = std::make_unique<Handle>();
    handle->Dev = d;
    *device = handle.get();
    FHandles.emplace(*device, std::move(handle));
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::Close(HID_UART_DEVICE device) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_Close", status, count))
        return status;
    const auto it = FHandles.find(device);
    if (it == FHandles.end())
        return HID_UART_INVALID_HANDLE;
    it->second->Dev->Open = false;
    it->second->Dev->Rx.clear();
    FHandles.erase(it);
    FChanged.notify_all();
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::IsOpened(HID_UART_DEVICE device, HID_UART_BOOL* opened) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_IsOpened", status, count))
        return status;
    if (!opened)
        return HID_UART_INVALID_PARAMETER;
    *opened = FindHandle(device) ? 1 : 0;
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::GetPartNumber(HID_UART_DEVICE device, uint8_t* partNumber, uint8_t* version) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_GetPartNumber", status, count))
        return status;
    Handle* h = FindHandle(device);
    if (!h)
        return HID_UART_INVALID_HANDLE;
    if (!partNumber || !version)
        return HID_UART_INVALID_PARAMETER;
    if (!h->Dev->Plugged)
        return HID_UART_DEVICE_IO_FAILED;
    *partNumber = HID_UART_PART_CP2110;
    *version = 0x01;
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::SetUartConfig(HID_UART_DEVICE device, uint32_t baudRate, uint8_t dataBits, uint8_t parity,
                                         uint8_t stopBits, uint8_t flowControl) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_SetUartConfig", status, count))
        return status;
    Handle* h = FindHandle(device);
    if (!h)
        return HID_UART_INVALID_HANDLE;
    // As the chip: up to 1,000,000 baud with 7 or 8 data bits, up to 500,000 with 5 or 6.
    const uint32_t maxBaud = dataBits >= HID_UART_SEVEN_DATA_BITS ? 1000000 : 500000;
    if (baudRate < 300 || baudRate > maxBaud || dataBits > 3 || parity > 4 || stopBits > 1 || flowControl > 1)
        return HID_UART_INVALID_PARAMETER;
    if (!h->Dev->Plugged)
        return HID_UART_DEVICE_IO_FAILED;
    Pump(*h->Dev, NowUs());
    h->Dev->Config = {baudRate, dataBits, parity, stopBits, flowControl};
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::GetUartConfig(HID_UART_DEVICE device, uint32_t* baudRate, uint8_t* dataBits,
                                         uint8_t* parity, uint8_t* stopBits, uint8_t* flowControl) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_GetUartConfig", status, count))
        return status;
    Handle* h = FindHandle(device);
    if (!h)
        return HID_UART_INVALID_HANDLE;
    if (!baudRate || !dataBits || !parity || !stopBits || !flowControl)
        return HID_UART_INVALID_PARAMETER;
    if (!h->Dev->Plugged)
        return HID_UART_DEVICE_IO_FAILED;
    const Settings& s = h->Dev->Config;
    *baudRate = FReadback[0] >= 0 ? uint32_t(FReadback[0]) : s.BaudRate;
    *dataBits = FReadback[1] >= 0 ? uint8_t(FReadback[1]) : s.DataBits;
    *parity = FReadback[2] >= 0 ? uint8_t(FReadback[2]) : s.Parity;
    *stopBits = FReadback[3] >= 0 ? uint8_t(FReadback[3]) : s.StopBits;
    *flowControl = FReadback[4] >= 0 ? uint8_t(FReadback[4]) : s.FlowControl;
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::SetTimeouts(HID_UART_DEVICE device, uint32_t readTimeout, uint32_t writeTimeout) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_SetTimeouts", status, count))
        return status;
    Handle* h = FindHandle(device);
    if (!h)
        return HID_UART_INVALID_HANDLE;
    h->ReadTimeout = readTimeout;
    h->WriteTimeout = writeTimeout;
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::Read(HID_UART_DEVICE device, uint8_t* buffer, uint32_t count, uint32_t* read) {
    std::unique_lock lock(FLock);
    if (read)
        *read = 0;
    int32_t faultStatus = HID_UART_SUCCESS, faultCount = -1;
    const bool faulted = Faulted("HidUart_Read", faultStatus, faultCount);
    if (faulted && faultCount < 0)
        return faultStatus;
    Handle* h = FindHandle(device);
    if (!h)
        return HID_UART_INVALID_HANDLE;
    if (!buffer || !read)
        return HID_UART_INVALID_PARAMETER;
    if (count < 1 || count > HID_UART_MAX_READ_SIZE)
        return HID_UART_INVALID_REQUEST_LENGTH;
    const std::shared_ptr<Device> d = h->Dev;
    const uint32_t wanted = faulted ? std::min<uint32_t>(count, uint32_t(faultCount)) : count;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(h->ReadTimeout);
    for (;;) {
        if (!d->Plugged || !FindHandle(device))
            return HID_UART_READ_ERROR;
        const uint64_t now = NowUs();
        Pump(*d, now);
        while (*read < wanted && !d->Rx.empty() && d->Rx.front().first <= now) {
            buffer[(*read)++] = d->Rx.front().second;
            d->Rx.pop_front();
        }
        if (faulted)
            return faultStatus;
        if (*read == count)
            return HID_UART_SUCCESS;
        const auto steadyNow = std::chrono::steady_clock::now();
        if (steadyNow >= deadline)
            return HID_UART_READ_TIMED_OUT;
        auto wake = deadline;
        if (FRealTime) {
            uint64_t nextUs = d->Meter ? std::min<uint64_t>(d->Meter->NextEventMs(), UINT64_MAX / 1000) * 1000 : UINT64_MAX;
            if (!d->Rx.empty())
                nextUs = std::min(nextUs, d->Rx.front().first);
            if (nextUs != UINT64_MAX && nextUs > now)
                wake = std::min(wake, steadyNow + std::chrono::microseconds(nextUs - now));
        }
        FChanged.wait_until(lock, wake);
    }
}

HID_UART_STATUS SimBridge::Write(HID_UART_DEVICE device, const uint8_t* data, uint32_t count, uint32_t* written) {
    std::lock_guard lock(FLock);
    if (written)
        *written = 0;
    int32_t faultStatus = HID_UART_SUCCESS, faultCount = -1;
    const bool faulted = Faulted("HidUart_Write", faultStatus, faultCount);
    if (faulted && faultCount < 0)
        return faultStatus;
    Handle* h = FindHandle(device);
    if (!h)
        return HID_UART_INVALID_HANDLE;
    if (!data || !written)
        return HID_UART_INVALID_PARAMETER;
    if (count < 1 || count > HID_UART_MAX_WRITE_SIZE)
        return HID_UART_INVALID_REQUEST_LENGTH;
    Device& d = *h->Dev;
    if (!d.Plugged)
        return HID_UART_WRITE_ERROR;
    const uint32_t taken = faulted ? std::min<uint32_t>(count, uint32_t(faultCount)) : count;
    const uint64_t now = NowUs();
    Pump(d, now);
    d.Written.insert(d.Written.end(), data, data + taken);
    d.WriteCalls.push_back(taken);
    d.WriteTimesUs.push_back(WallUs());
    if (Understood(d.Config) && d.Meter)
        d.Meter->Receive(data, taken, now / 1000);
    Pump(d, now);
    *written = taken;
    FChanged.notify_all();
    return faulted ? faultStatus : HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::GetPinConfig(HID_UART_DEVICE device, uint8_t* pinConfig, uint16_t* suspendValue,
                                        uint16_t* suspendMode, uint8_t* rs485Level, uint8_t* clkDiv) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_GetPinConfig", status, count))
        return status;
    if (!FindHandle(device))
        return HID_UART_INVALID_HANDLE;
    if (!pinConfig || !suspendValue || !suspendMode || !rs485Level || !clkDiv)
        return HID_UART_INVALID_PARAMETER;
    std::memset(pinConfig, 0, HID_UART_PIN_COUNT);
    *suspendValue = 0;
    *suspendMode = 0;
    *rs485Level = 0;
    *clkDiv = 0;
    return HID_UART_SUCCESS;
}

HID_UART_STATUS SimBridge::ReadLatch(HID_UART_DEVICE device, uint16_t* latchValue) {
    std::lock_guard lock(FLock);
    int32_t status, count;
    if (Faulted("HidUart_ReadLatch", status, count))
        return status;
    if (!FindHandle(device))
        return HID_UART_INVALID_HANDLE;
    if (!latchValue)
        return HID_UART_INVALID_PARAMETER;
    *latchValue = 0xFFFF;
    return HID_UART_SUCCESS;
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
    for (const auto& d : FDevices)
        if (d->Serial == serial || d->Path == path)
            return -1;
    auto d = std::make_shared<Device>();
    d->Serial = serial;
    d->Path = path;
    d->Vid = vid;
    d->Pid = pid;
    d->LowerCaseIds = lowerCaseIds;
    if (vid == 0x10C4 && pid == 0xEA80) {
        d->Meter = std::make_unique<SimMeter>(FModel, DeviceId(d->Serial), ClockBase());
        d->Meter->SetLiveInterval(FLiveInterval);
    }
    FDevices.push_back(std::move(d));
    return 0;
}

int32_t SimBridge::Unplug(const char* serial) {
    std::lock_guard lock(FLock);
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

int32_t SimBridge::QueueBytes(const char* serial, const uint8_t* data, uint32_t count) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d || (!data && count))
        return -1;
    Pump(*d, NowUs());
    Enqueue(*d, std::vector<uint8_t>(data, data + count), NowUs());
    FChanged.notify_all();
    return 0;
}

uint32_t SimBridge::Written(const char* serial, uint8_t* buffer, uint32_t size) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d)
        return 0;
    if (buffer)
        std::memcpy(buffer, d->Written.data(), std::min<size_t>(size, d->Written.size()));
    return uint32_t(d->Written.size());
}

uint32_t SimBridge::WriteCalls(const char* serial, uint32_t* counts, uint32_t maxCalls) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d)
        return 0;
    if (counts)
        std::copy_n(d->WriteCalls.begin(), std::min<size_t>(maxCalls, d->WriteCalls.size()), counts);
    return uint32_t(d->WriteCalls.size());
}

void SimBridge::ClearWritten(const char* serial) {
    std::lock_guard lock(FLock);
    if (const auto d = Find(serial)) {
        d->Written.clear();
        d->WriteCalls.clear();
        d->WriteTimesUs.clear();
    }
}

void SimBridge::SetFault(const char* entryPoint, int32_t status, int32_t times, int32_t count) {
    if (!entryPoint)
        return;
    std::lock_guard lock(FLock);
    FFaults[entryPoint] = Fault{status, times, count};
}

void SimBridge::ClearFaults() {
    std::lock_guard lock(FLock);
    FFaults.clear();
    FReadback = {-1, -1, -1, -1, -1};
}

uint32_t SimBridge::CallCount(const char* entryPoint) {
    std::lock_guard lock(FLock);
    const auto it = entryPoint ? FCalls.find(entryPoint) : FCalls.end();
    return it == FCalls.end() ? 0 : it->second;
}

void SimBridge::SetConfigReadback(int32_t field, int64_t value) {
    std::lock_guard lock(FLock);
    if (field >= 0 && field < int32_t(FReadback.size()))
        FReadback[size_t(field)] = value < 0 ? -1 : value;
}

void SimBridge::AdvanceTime(uint32_t ms) {
    std::lock_guard lock(FLock);
    if (FRealTime)
        return;
    FVirtualUs += uint64_t(ms) * 1000;
    for (const auto& d : FDevices)
        Pump(*d, FVirtualUs);
    FChanged.notify_all();
}

void SimBridge::SetLiveInterval(uint32_t ms) {
    std::lock_guard lock(FLock);
    FLiveInterval = ms ? ms : 1;
    for (const auto& d : FDevices)
        if (d->Meter)
            d->Meter->SetLiveInterval(FLiveInterval);
}

uint32_t SimBridge::PendingBytes(const char* serial) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d)
        return 0;
    const uint64_t now = NowUs();
    Pump(*d, now);
    return uint32_t(std::count_if(d->Rx.begin(), d->Rx.end(), [&](const auto& b) { return b.first <= now; }));
}

SimMeter* SimBridge::MeterOf(const char* serial) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    return d ? d->Meter.get() : nullptr;
}
