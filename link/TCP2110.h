#pragma once

#include "bridge/HidUart.h"
#include "link/TCP2110Types.h"
#include "link/TEvent.h"
#include "link/TReadThread.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class QSocketNotifier;
class UdevMonitor;

// How a TCP2110 is built: which library file to bind, whether to watch the system's hidraw
// devices, and the handlers that must see the events fired during construction.
struct TCP2110Options {
    QString DLLName;         // empty: libSLABHIDtoUART.so in the program's folder
    bool WatchDevices = true; // a udev monitor of hidraw devices feeds DeviceChange
    TNotifyEvt OnNotify;
    TNotifyEvent OnCreate;
};

// The one object through which the program reaches the meter: binds the bridge library at run time,
// lists the bridge devices, opens and configures the one named DeviceName, writes bytes, runs the
// reader that hands received blocks to the main thread, and reports device arrival and removal.
// Lives on the main thread; reports through Boolean results and events, never through messages.
class TCP2110 : public QObject {
    Q_OBJECT
public:
    explicit TCP2110(QObject* AOwner = nullptr, TCP2110Options options = {});
    ~TCP2110() override;

    // Published properties.
    bool Connected() const { return FConnected; }
    TBaudRate BaudRate() const { return FBaudRate; }
    void SetBaudRate(TBaudRate value) { FBaudRate = value; }
    TByteSize ByteSize() const { return FByteSize; }
    void SetByteSize(TByteSize value) { FByteSize = value; }
    TStopBits StopBits() const { return FStopBits; }
    void SetStopBits(TStopBits value) { FStopBits = value; }
    TParity Parity() const { return FParity; }
    void SetParity(TParity value) { FParity = value; }
    QString DeviceName() const { return FDeviceName; }
    void SetDeviceName(const QString& value) { FDeviceName = value; }
    uint32_t ReadTimeOuts() const { return FReadTimeOuts; }
    void SetReadTimeOuts(uint32_t value) { FReadTimeOuts = value; }
    uint32_t WriteTimeOuts() const { return FWriteTimeOuts; }
    void SetWriteTimeOuts(uint32_t value) { FWriteTimeOuts = value; }
    uint32_t ReadTimeInterval() const { return FReadTimeInterval; }
    // A value that differs from the current one also becomes the reader's poll interval.
    void SetReadTimeInterval(uint32_t value);
    bool ReadPause() const { return FReadPause; }
    // Ignored while not connected or when unchanged; True pauses the reader between two polls.
    void SetReadPause(bool value);

    TNotifyEvent OnRemoval;
    TNotifyEvent OnArrival;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDisconnect;
    TNotifyEvent OnConnect;
    TReceiveData OnReceiveData;
    TNotifyEvent OnDeviceChange;
    TNotifyEvt OnNotify;

    // Public properties.
    // Enumerates afresh on every read and returns the component's own list ("serial=path" lines).
    const QStringList& Devices();
    QString VID() const { return FVID; }
    void SetVID(const QString& value) { FVID = value; }
    QString PID() const { return FPID; }
    void SetPID(const QString& value) { FPID = value; }
    QString Serial() const { return FSerial; }
    void SetSerial(const QString& value) { FSerial = value; }
    QString Path() const { return FPath; }
    void SetPath(const QString& value) { FPath = value; }
    QString Manufacturer() const { return FManufacturer; }
    void SetManufacturer(const QString& value) { FManufacturer = value; }
    QString Product() const { return FProduct; }
    void SetProduct(const QString& value) { FProduct = value; }
    uint8_t PartNumber() const { return FPartNumber; }
    uint8_t Version() const { return FVersion; }
    QString PathStr() const { return FPathStr; }
    bool DeviceIsOpend();
    TGpio Gpio() const { return FGpio; }
    void SetGpio(const TGpio& value) { FGpio = value; }
    bool Pause() const { return FPause; }
    void SetPause(bool value) { FPause = value; }

    // Methods.
    // Opens and configures DeviceName and starts the reader. While connected it returns True at
    // once: one device, one reader.
    bool Connect();
    bool ConnectDevice();
    bool Disconnect();
    bool Transmit(const uint8_t* Data, uint32_t BytesToWrite, uint32_t* BytesWrite);
    bool SendCommand(uint8_t Command, const QString& Param);

    // Device arrival and removal.
    void DeviceArrived(const QString& Path);
    void DeviceRemoved(const QString& Path);
    // The device-change notification entry: the udev monitor calls it, tests inject through it.
    // Arrival or removal of a device interface; anything else is ignored.
    void DeviceChange(uint32_t Event, uint32_t DeviceType, const QString& Path);

    // The library's interface class identifier; bound by LoadDLL.
    TGetHidGuid GetHidGuid = nullptr;

    // State the reader and tests look at.
    bool Bound() const { return HLibrary != nullptr; }
    HID_UART_DEVICE DeviceHandle() const { return FDeviceHandle; }
    uint32_t ReadSleepInterval() const { return FReadSleepInterval; }
    bool NotificationsRegistered() const { return FNotifyRegistered; }
    bool DeviceMonitorActive() const { return NotifyDevHandle != nullptr; }
    bool ReaderRunning() const { return ReadThread != nullptr; }
    // True while the reader waits for the main thread to take a block.
    bool HandOverPending();
    // The polls the readers of this component have gone through, also those a pause skipped: a
    // test waits for some to know the reader had its turns.
    uint64_t ReaderPolls() const { return FReaderPolls; }
    // How long StopReadThread waits before it marks the reader terminated (1000 ms).
    void SetStopWaitTimeout(uint32_t ms) { FStopWaitTimeout = ms; }

    // Splits a parameter text into items at ";" as SendCommand does: blanks and control characters
    // also end an item, double quotes enclose one ("" is a quote), a final ";" adds an empty item.
    static QStringList SplitItems(const QString& text);
    // The frame SendCommand writes for a command and its parameter text; throws ELinkError for a
    // missing item or a number that does not parse.
    static std::vector<uint8_t> CommandFrame(uint8_t Command, const QString& Param);

protected:
    void DoConnect();
    void DoDisconnect();
    void DoNotify(TNotifyCode NotifyCode);
    void DoCreate();
    void DoReceiveData(const uint8_t* Data, uint32_t Len);
    void DoArrival();
    void DoRemoval();
    void DoDeviceChange();

private:
    friend class TReadThread;

    void SetDefaults();
    bool LoadDLL();
    void FreeDLL();
    void EnumerateDevices();
    void ReadOpenedStrings();
    bool StartReadThread();
    bool StopReadThread();
    void RegisterDeviceNotify();
    void UnregisterDeviceNotify();
    void ReceiveData(const uint8_t* Data, uint32_t Len);
    // A library text of one string option, or false when the call fails.
    bool LibraryString(uint32_t index, uint32_t option, QString& text);
    bool OpenedString(uint32_t option, QString& text);
    // Reader side of the hand-over: gives the block to the main thread and waits until its
    // OnReceiveData handler has returned (or a stop released the reader).
    void SendReceiveData(std::vector<uint8_t> block, uint32_t len);
    // Main-thread side: runs a pending hand-over, if any.
    void ServeHandOver();
    // Ends the reader without handing over what it read.
    void EndReaderUnheard();

    void* HLibrary = nullptr;
    QStringList FDevices;
    std::unique_ptr<TReadThread> ReadThread;
    uint64_t FReaderGeneration = 0; // changes whenever a reader is started or released
    uint32_t FReadTimeInterval = 100;
    TGetDeviceCount GetDeviceCount = nullptr;
    TGetString GetString = nullptr;
    TOpenDevice OpenDevice = nullptr;
    TCloseDevice CloseDevice = nullptr;
    TGetOpenedString GetOpenedString = nullptr;
    TGetPartNumber GetPartNumber = nullptr;
    TGetConfig GetConfig = nullptr;
    TSetConfig SetConfig = nullptr;
    TGetPinConfig GetPinConfig = nullptr;
    TSetTimeOuts SetTimeOuts = nullptr;
    TIsOpened IsOpened = nullptr;
    TReadLatch ReadLatch = nullptr;
    TWriteData WriteData = nullptr;
    TReadData HidUartRead = nullptr;
    std::unique_ptr<UdevMonitor> NotifyDevHandle;
    bool FNotifyRegistered = false;
    TBaudRate FBaudRate = TBaudRate::CBR_9600;
    bool FConnected = false;
    TByteSize FByteSize = TByteSize::_8;
    TStopBits FStopBits = TStopBits::_1;
    TParity FParity = TParity::None;
    QString FDeviceName;
    uint8_t FPartNumber = 0;
    uint8_t FVersion = 0;
    uint32_t FWriteTimeOuts = 500;
    uint32_t FReadTimeOuts = 0;
    TGpio FGpio;
    QString FPID, FVID, FSerial, FPath, FProduct, FManufacturer;
    QString FDLLName;
    bool FPause = false;
    std::atomic<bool> FReadPause{false};
    std::atomic<uint64_t> FReaderPolls{0};
    QString FPathStr;
    bool FWatchDevices = true;

    // What the reader shares with the main thread.
    HID_UART_DEVICE FDeviceHandle = nullptr;
    TEvent ReadEnableEvent;
    TEvent StopEvent;
    std::atomic<uint32_t> FReadSleepInterval{70};
    uint32_t FStopWaitTimeout = 1000;

    // The hand-over of one block from the reader to the main thread. The reader signals an eventfd
    // that a notifier on the main thread watches (the stand-in of the hidden window): nothing
    // created on the reader thread reaches the main thread but the block under FHandOverLock.
    int FNotifyFd = -1;
    QSocketNotifier* NotifyWnd = nullptr;
    std::mutex FHandOverLock;
    std::condition_variable FHandOverDone;
    std::vector<uint8_t> FHandOverBlock;
    uint32_t FHandOverLen = 0;
    bool FHandOverPending = false;
    bool FHandOverFinished = true;
    bool FInHandOver = false;
};
