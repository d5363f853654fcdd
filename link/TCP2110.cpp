#include "TCP2110.h"

#include "UdevMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <dlfcn.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr int TextBufferSize = HID_UART_DEVICE_STRLEN; // library texts, terminator included
constexpr uint16_t BridgeVid = 0;                      // all devices: the component filters itself
constexpr uint16_t BridgePid = 0;

QString TextOf(const char* buffer) { return QString::fromLocal8Bit(buffer); }

QString SerialOfLine(const QString& line) { return line.section(QLatin1Char('='), 0, 0); }
QString PathOfLine(const QString& line) {
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

void SortLines(QStringList& lines) {
    std::sort(lines.begin(), lines.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

bool SameText(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

int DecimalItem(const QStringList& items, int index) {
    if (index >= items.size())
        throw ELinkError("List index out of bounds (" + std::to_string(index) + ")");
    bool ok = false;
    const int value = items[index].toInt(&ok, 10);
    if (!ok)
        throw ELinkError("'" + items[index].toStdString() + "' is not a valid integer value");
    return value;
}

void PutChars(std::vector<uint8_t>& frame, size_t offset, const QString& text, int width) {
    // Longer texts are cut to their field; a character goes in as the low 8 bits of its code.
    for (int i = 0; i < std::min<int>(width, int(text.size())); ++i)
        frame[offset + size_t(i)] = static_cast<uint8_t>(text[i].unicode() & 0xFF);
}

} // namespace

TCP2110::TCP2110(QObject* AOwner, TCP2110Options options) : QObject(AOwner), FWatchDevices(options.WatchDevices) {
    OnNotify = std::move(options.OnNotify);
    OnCreate = std::move(options.OnCreate);
    FDeviceHandle = nullptr;
    SetDefaults();
    FDevices.clear();
    FDLLName = options.DLLName.isEmpty()
                   ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libSLABHIDtoUART.so"))
                   : options.DLLName;
    FNotifyFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (FNotifyFd >= 0) {
        NotifyWnd = new QSocketNotifier(FNotifyFd, QSocketNotifier::Read, this);
        connect(NotifyWnd, &QSocketNotifier::activated, this, [this] {
            uint64_t wakeups = 0;
            while (read(FNotifyFd, &wakeups, sizeof wakeups) > 0) {
            }
            ServeHandOver();
        });
    }
    if (LoadDLL()) {
        RegisterDeviceNotify();
        EnumerateDevices();
        DoCreate();
    }
}

TCP2110::~TCP2110() {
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
    if (!QFileInfo::exists(FDLLName)) {
        DoNotify(ncFileNotExists);
        return false;
    }
    HLibrary = dlopen(QFile::encodeName(FDLLName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!HLibrary)
        return false;
    auto resolve = [this](auto& entry, const char* name) {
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
    const bool complete = GetDeviceCount && GetString && GetHidGuid && GetOpenedString && OpenDevice &&
                          CloseDevice && GetPartNumber && GetConfig && SetConfig && SetTimeOuts && IsOpened &&
                          HidUartRead && WriteData;
    if (!complete) {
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
        if (vid.toUpper() == QLatin1String("10C4") && pid.toUpper() == QLatin1String("EA80") &&
            LibraryString(i, HID_UART_GET_PATH_STR, path))
            FDevices.append(serial + QLatin1Char('=') + path);
    }
    if (FDevices.isEmpty()) {
        FDeviceName.clear();
        return;
    }
    SortLines(FDevices);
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
    return IsOpened(FDeviceHandle, &opened) == HID_UART_SUCCESS && opened;
}

// --- connection ------------------------------------------------------------------------------------

bool TCP2110::ConnectDevice() {
    if (!Bound())
        return false;
    if (FDeviceHandle && !FConnected) {
        // Held from an earlier attempt that failed after the open: release it before opening again.
        CloseDevice(FDeviceHandle);
        FDeviceHandle = nullptr;
    }
    uint32_t count = 0;
    if (GetDeviceCount(&count, BridgeVid, BridgePid) != HID_UART_SUCCESS)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        QString serial;
        if (!LibraryString(i, HID_UART_GET_SERIAL_STR, serial) || serial != FDeviceName)
            continue;
        HID_UART_DEVICE handle = nullptr;
        if (OpenDevice(&handle, i, BridgeVid, BridgePid) != HID_UART_SUCCESS || !handle)
            continue;
        FDeviceHandle = handle;
        QString path;
        if (LibraryString(i, HID_UART_GET_PATH_STR, path))
            FPathStr = path;
        break;
    }
    if (!FDeviceHandle)
        return false;
    if (GetPartNumber(FDeviceHandle, &FPartNumber, &FVersion) != HID_UART_SUCCESS)
        return false;
    const uint32_t baud = BaudRateValue(FBaudRate);
    const uint8_t dataBits = static_cast<uint8_t>(FByteSize);
    const uint8_t parity = static_cast<uint8_t>(FParity);
    const uint8_t stopBits = FStopBits == TStopBits::_1 ? HID_UART_SHORT_STOP_BIT : HID_UART_LONG_STOP_BIT;
    const uint8_t flow = HID_UART_NO_FLOW_CONTROL;
    if (SetConfig(FDeviceHandle, baud, dataBits, parity, stopBits, flow) != HID_UART_SUCCESS)
        return false;
    uint32_t backBaud = 0;
    uint8_t backBits = 0, backParity = 0, backStop = 0, backFlow = 0;
    if (GetConfig(FDeviceHandle, &backBaud, &backBits, &backParity, &backStop, &backFlow) != HID_UART_SUCCESS)
        return false;
    if (backBaud != baud || backBits != dataBits || backParity != parity || backStop != stopBits || backFlow != flow)
        return false;
    return SetTimeOuts(FDeviceHandle, FReadTimeOuts, FWriteTimeOuts) == HID_UART_SUCCESS;
}

void TCP2110::ReadOpenedStrings() {
    OpenedString(HID_UART_GET_VID_STR, FVID);
    OpenedString(HID_UART_GET_PID_STR, FPID);
    OpenedString(HID_UART_GET_SERIAL_STR, FSerial);
    OpenedString(HID_UART_GET_PATH_STR, FPath);
    OpenedString(HID_UART_GET_MANUFACTURER_STR, FManufacturer);
    OpenedString(HID_UART_GET_PRODUCT_STR, FProduct);
}

bool TCP2110::Connect() {
    if (FConnected)
        return true; // already open with its reader: a second open would lose the handle
    if (!ConnectDevice()) {
        DoNotify(ncDeviceNotOpen);
        return false;
    }
    ReadOpenedStrings();
    StopEvent.Reset();
    ReadEnableEvent.Set();
    if (!StartReadThread())
        throw ELinkError("Failed to Create Thread!");
    FConnected = true;
    DoConnect();
    return true;
}

bool TCP2110::Disconnect() {
    if (ReadThread)
        StopReadThread();
    bool result = false;
    if (FDeviceHandle) {
        result = CloseDevice(FDeviceHandle) == HID_UART_SUCCESS;
        FDeviceHandle = nullptr;
    }
    FConnected = false;
    DoDisconnect();
    return result;
}

bool TCP2110::Transmit(const uint8_t* Data, uint32_t BytesToWrite, uint32_t* BytesWrite) {
    uint32_t written = 0;
    if (!Bound() || !FDeviceHandle) {
        if (BytesWrite)
            *BytesWrite = 0;
        return false;
    }
    const bool ok = WriteData(FDeviceHandle, Data, BytesToWrite, &written) == HID_UART_SUCCESS;
    if (BytesWrite)
        *BytesWrite = written;
    return ok;
}

QStringList TCP2110::SplitItems(const QString& text) {
    QStringList items;
    const QChar quote = QLatin1Char('"');
    const QChar delimiter = QLatin1Char(';');
    const int n = int(text.size());
    auto blank = [&](int i) { return i < n && text[i].unicode() >= 1 && text[i].unicode() <= 32; };
    int i = 0;
    while (blank(i))
        ++i;
    while (i < n) {
        QString item;
        if (text[i] == quote) {
            ++i;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const int start = i;
            while (i < n && text[i].unicode() > 32 && text[i] != delimiter)
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);
        while (blank(i))
            ++i;
        if (i < n && text[i] == delimiter) {
            if (i + 1 == n)
                items.append(QString());
            do
                ++i;
            while (blank(i));
        }
    }
    return items;
}

std::vector<uint8_t> TCP2110::CommandFrame(uint8_t Command, const QString& Param) {
    int n = 3;
    if (Command == 0x01)
        n = 18;
    else if (Command == 0x51 || Command == 0x52)
        n = 10;
    else if (Command == 0xFF)
        n = 4;
    std::vector<uint8_t> frame(size_t(n) + 3, 0);
    frame[0] = 0xAB;
    frame[1] = 0xCD;
    frame[2] = static_cast<uint8_t>(n);
    frame[3] = Command;
    if (Command == 0x01) {
        const QStringList items = SplitItems(Param);
        if (items.size() < 2)
            throw ELinkError("List index out of bounds (" + std::to_string(items.size()) + ")");
        const int number = DecimalItem(items, 2);
        PutChars(frame, 4, items[0], 7);
        PutChars(frame, 11, items[1], 7);
        frame[18] = static_cast<uint8_t>(number & 0xFF);
    } else if (Command == 0x51 || Command == 0x52) {
        PutChars(frame, 4, Param, 7);
    } else if (Command == 0xFF) {
        frame[4] = static_cast<uint8_t>(DecimalItem(SplitItems(Param), 0) & 0xFF);
    }
    uint32_t sum = 0;
    for (int i = 0; i <= n; ++i)
        sum += frame[size_t(i)];
    frame[size_t(n) + 1] = static_cast<uint8_t>((sum >> 8) & 0xFF);
    frame[size_t(n) + 2] = static_cast<uint8_t>(sum & 0xFF);
    return frame;
}

bool TCP2110::SendCommand(uint8_t Command, const QString& Param) {
    if (!FConnected)
        return false;
    const std::vector<uint8_t> frame = CommandFrame(Command, Param);
    uint32_t written = 0;
    return Transmit(frame.data(), uint32_t(frame.size()), &written);
}

// --- reader ----------------------------------------------------------------------------------------

void TCP2110::SetReadTimeInterval(uint32_t value) {
    if (value == FReadTimeInterval)
        return;
    FReadTimeInterval = value;
    FReadSleepInterval = value;
}

void TCP2110::SetReadPause(bool value) {
    if (!FConnected || value == FReadPause)
        return;
    FReadPause = value;
}

bool TCP2110::StartReadThread() {
    ReadThread = std::make_unique<TReadThread>(*this);
    if (!ReadThread->Start()) {
        ReadThread.reset();
        return false;
    }
    return true;
}

bool TCP2110::StopReadThread() {
    if (!ReadThread)
        return true;
    StopEvent.Set();
    if (FInHandOver) {
        // Called from inside OnReceiveData: the reader waits for this very handler. Let it go; the
        // handler keeps its own copy of the block.
        std::lock_guard lock(FHandOverLock);
        FHandOverFinished = true;
        FHandOverDone.notify_all();
    }
    if (!ReadThread->WaitFor(FStopWaitTimeout))
        ReadThread->Terminate();
    // Wait for the end, still running a hand-over the reader has in flight.
    while (!ReadThread->WaitFor(5))
        ServeHandOver();
    ReadThread.reset();
    return true;
}

bool TCP2110::HandOverPending() {
    std::lock_guard lock(FHandOverLock);
    return FHandOverPending;
}

void TCP2110::SendReceiveData(std::vector<uint8_t> block, uint32_t len) {
    std::unique_lock lock(FHandOverLock);
    FHandOverBlock = std::move(block);
    FHandOverLen = len;
    FHandOverPending = true;
    FHandOverFinished = false;
    lock.unlock();
    const uint64_t one = 1;
    if (write(FNotifyFd, &one, sizeof one) < 0) {
        // Without the main thread's notifier the block cannot be delivered; a stop serves it.
    }
    lock.lock();
    FHandOverDone.wait(lock, [this] { return FHandOverFinished; });
}

void TCP2110::ServeHandOver() {
    std::vector<uint8_t> block;
    uint32_t len;
    {
        std::lock_guard lock(FHandOverLock);
        if (!FHandOverPending)
            return;
        FHandOverPending = false;
        block.swap(FHandOverBlock);
        len = FHandOverLen;
    }
    FInHandOver = true;
    struct Finish {
        TCP2110* Self;
        ~Finish() {
            // Also when the handler ends with an error: the reader must not wait for ever.
            Self->FInHandOver = false;
            Self->ReadEnableEvent.Set();
            std::lock_guard lock(Self->FHandOverLock);
            Self->FHandOverFinished = true;
            Self->FHandOverDone.notify_all();
        }
    } finish{this};
    ReceiveData(block.data(), len);
}

void TCP2110::ReceiveData(const uint8_t* Data, uint32_t Len) { DoReceiveData(Data, Len); }

// --- device arrival and removal --------------------------------------------------------------------

void TCP2110::RegisterDeviceNotify() {
    HidUartGuid guid{};
    GetHidGuid(&guid); // the interface class; on Linux the monitor watches the hidraw subsystem
    if (FWatchDevices) {
        auto monitor = std::make_unique<UdevMonitor>(
            [this](bool arrival, const QString& node) {
                DeviceChange(arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, node);
            },
            this);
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
    if ((Event != DBT_DEVICEARRIVAL && Event != DBT_DEVICEREMOVECOMPLETE) || DeviceType != DBT_DEVTYP_DEVICEINTERFACE)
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
        if (SameText(path, Path))
            DoArrival();
        QString serial, path2;
        if (!LibraryString(i, HID_UART_GET_SERIAL_STR, serial) || !LibraryString(i, HID_UART_GET_PATH_STR, path2))
            continue;
        const bool listed = std::any_of(FDevices.cbegin(), FDevices.cend(),
                                        [&](const QString& line) { return SameText(SerialOfLine(line), serial); });
        if (!listed)
            FDevices.append(serial + QLatin1Char('=') + path2);
    }
    SortLines(FDevices);
}

void TCP2110::DeviceRemoved(const QString& Path) {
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
    if (SameText(open, Path)) {
        DoRemoval();
        Disconnect();
    }
}

// --- events ----------------------------------------------------------------------------------------

void TCP2110::DoConnect() {
    if (OnConnect)
        OnConnect(this);
}
void TCP2110::DoDisconnect() {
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
