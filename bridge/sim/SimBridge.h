#pragma once

#include "bridge/HidUart.h"
#include "bridge/sim/SimHidUartControl.h"
#include "bridge/sim/SimLine.h"
#include "bridge/sim/SimMeter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The simulated CP2110 bridges: plugged devices with a meter behind each, open handles, UART
// configuration (the line between bridge and meter is a SimLine), time-outs, the receive queue at
// 9600-baud pace, and the test controls. One lock guards everything; a read waits on a condition
// without holding it.
class SimBridge {
public:
    static SimBridge& Instance();
    SimBridge();

    // The entry points of the C interface, each written with Enter. Devices and handles
    // (SimBridge.cpp):
    HID_UART_STATUS GetNumDevices(uint32_t* numDevices, uint16_t vid, uint16_t pid);
    HID_UART_STATUS GetString(uint32_t deviceNum, uint16_t vid, uint16_t pid, char* text, uint32_t option);
    HID_UART_STATUS GetOpenedString(HID_UART_DEVICE device, char* text, uint32_t option);
    HID_UART_STATUS GetHidGuid(HidUartGuid* guid);
    HID_UART_STATUS Open(HID_UART_DEVICE* device, uint32_t deviceNum, uint16_t vid, uint16_t pid);
    HID_UART_STATUS Close(HID_UART_DEVICE device);
    HID_UART_STATUS IsOpened(HID_UART_DEVICE device, HID_UART_BOOL* opened);
    HID_UART_STATUS GetPartNumber(HID_UART_DEVICE device, uint8_t* partNumber, uint8_t* version);
    // Configuration (SimBridgeConfig.cpp):
    HID_UART_STATUS SetUartConfig(HID_UART_DEVICE device, uint32_t baudRate, uint8_t dataBits, uint8_t parity,
                                  uint8_t stopBits, uint8_t flowControl);
    HID_UART_STATUS GetUartConfig(HID_UART_DEVICE device, uint32_t* baudRate, uint8_t* dataBits, uint8_t* parity,
                                  uint8_t* stopBits, uint8_t* flowControl);
    HID_UART_STATUS SetTimeouts(HID_UART_DEVICE device, uint32_t readTimeout, uint32_t writeTimeout);
    HID_UART_STATUS GetPinConfig(HID_UART_DEVICE device, uint8_t* pinConfig, uint16_t* suspendValue,
                                 uint16_t* suspendMode, uint8_t* rs485Level, uint8_t* clkDiv);
    HID_UART_STATUS ReadLatch(HID_UART_DEVICE device, uint16_t* latchValue);
    // Reads and writes (SimBridgeReadWrite.cpp):
    HID_UART_STATUS Read(HID_UART_DEVICE device, uint8_t* buffer, uint32_t count, uint32_t* read);
    HID_UART_STATUS Write(HID_UART_DEVICE device, const uint8_t* data, uint32_t count, uint32_t* written);

    // The controls of SimHidUartControl.h. Devices and the meters' model and pace (SimBridge.cpp):
    void Reset(bool realTime);
    int32_t SetModel(char model);
    int32_t Plug(const char* serial, const char* path, uint16_t vid, uint16_t pid, bool lowerCaseIds);
    int32_t Unplug(const char* serial);
    uint32_t DeviceCount();
    void SetLiveInterval(uint32_t ms);
    // The line and the clock (SimBridgeReadWrite.cpp):
    int32_t QueueBytes(const char* serial, const uint8_t* data, uint32_t count);
    uint32_t Written(const char* serial, uint8_t* buffer, uint32_t size);
    uint32_t WriteCalls(const char* serial, uint32_t* counts, uint32_t maxCalls);
    uint32_t WriteTimes(const char* serial, uint64_t* timesUs, uint32_t maxCalls);
    void ClearWritten(const char* serial);
    uint32_t PendingBytes(const char* serial);
    void AdvanceTime(uint32_t ms);
    // Configuration (SimBridgeConfig.cpp):
    void SetConfigReadback(int32_t field, int64_t value);
    // Faults (SimBridgeFaults.cpp):
    void SetFault(const char* entryPoint, int32_t status, int32_t times, int32_t count);
    void ClearFaults();
    uint32_t CallCount(const char* entryPoint);
    // The meter's memory and what it answers (SimBridgeMemory.cpp):
    int32_t SetRecords(const char* serial, const SimHidUart_Record* records, uint32_t count);
    uint32_t RecordCount(const char* serial);
    int32_t SetMemoryState(const char* serial, int32_t code);
    int32_t SetDeviceInfo(const char* serial, const char* text, int32_t id);
    int32_t SetSilent(const char* serial, uint8_t commandCode, bool silent);
    int32_t HoldAnswers(const char* serial, uint8_t commandCode, bool hold);
    uint32_t HeldAnswers(const char* serial);
    uint32_t ReleaseAnswers(const char* serial, uint32_t count);
    int32_t SetAutoSaveRunning(const char* serial, bool running);

    // The meter of a plugged device (null serial: the first), for tests linking the simulator
    // directly. Call only while no other thread uses the simulator.
    SimMeter* MeterOf(const char* serial);

    // Time one byte takes on the line at 9600 baud, 8N1 (10 bits), in microseconds.
    static constexpr uint64_t ByteTimeUs = 1042;

private:
    struct Settings {
        uint32_t BaudRate = 115200;
        uint8_t DataBits = 3, Parity = 0, StopBits = 0, FlowControl = 0;
    };
    struct Device {
        std::string Serial, Path;
        uint16_t Vid = 0x10C4, Pid = 0xEA80;
        bool LowerCaseIds = false;
        bool Plugged = true;
        bool Open = false;
        std::unique_ptr<SimMeter> Meter;
        Settings Config;
        std::deque<std::pair<uint64_t, uint8_t>> Rx; // byte and the time (us) it is there
        uint64_t LineFreeUs = 0;
        std::vector<uint8_t> Written;
        std::vector<uint32_t> WriteCalls;
        std::vector<uint64_t> WriteTimesUs; // when each write call came, on WallUs()
    };
    struct Handle {
        std::shared_ptr<Device> Dev;
        uint32_t ReadTimeout = 1000, WriteTimeout = 1000;
    };
    struct Fault {
        int32_t Status = 0;
        int32_t Times = 0;
        int32_t Count = -1;
    };

    // One call of an entry point: the lock, held for the whole call, and the fault armed for it.
    struct Call {
        explicit Call(std::mutex& lock) : Lock(lock) {}
        std::unique_lock<std::mutex> Lock;
        Handle* H = nullptr; // entry points on a handle: the open handle
        bool Faulted = false;
        int32_t FaultStatus = HID_UART_SUCCESS;
        int32_t FaultCount = -1; // a faulted read or write: the bytes it moves before it fails
    };

    // The one way an entry point is written: the lock taken, the call counted, a fault armed for it
    // answering at once; an entry point on a handle then refuses one that is not open; then the
    // work, work(Call&).
    template <typename Work> HID_UART_STATUS Enter(const char* entryPoint, Work&& work);
    template <typename Work>
    HID_UART_STATUS Enter(const char* entryPoint, HID_UART_DEVICE device, Work&& work, bool shortTransfer = false);
    // Enter for a read or a write of `count` bytes: the count out (moved) is 0 unless bytes move;
    // a buffer and a count out must be given, and 1 to maxCount bytes asked for. A fault with a
    // byte count lets the work move that many bytes before it answers with the fault's status:
    // work(Call&, uint32_t allowed).
    template <typename Work>
    HID_UART_STATUS Transfer(const char* entryPoint, HID_UART_DEVICE device, const void* buffer, uint32_t count,
                             uint32_t maxCount, uint32_t* moved, Work&& work);

    // Counts the call; true when a fault is armed for it (status and count filled).
    bool Faulted(const char* entryPoint, int32_t& status, int32_t& count);
    uint64_t NowUs() const;
    // Microseconds of the steady clock since the last reset, whatever the time mode: the host's
    // own waits show in it also while the simulation's time stands still.
    uint64_t WallUs() const;
    std::vector<std::shared_ptr<Device>> Listed(uint16_t vid, uint16_t pid) const;
    // The device at a place of that list, or null past its end.
    std::shared_ptr<Device> ListedAt(uint32_t deviceNum, uint16_t vid, uint16_t pid) const;
    std::shared_ptr<Device> Find(const char* serial) const;
    Handle* FindHandle(HID_UART_DEVICE device);
    // The string a GetString option asks for; known from the plug, also after the device went.
    static HID_UART_STATUS DeviceString(const Device& d, uint32_t option, char* text);
    // Lets the meter run up to now and moves what it sent over the line.
    void Pump(Device& d, uint64_t nowUs);
    // Bytes the bridge receives as they stand, one after the other from sentUs at 9600-baud pace.
    void Enqueue(Device& d, const std::vector<uint8_t>& bytes, uint64_t sentUs);
    // Characters the meter sends from sentUs, as the bridge's receiver takes them.
    void Carry(Device& d, const std::vector<uint8_t>& bytes, uint64_t sentUs);
    // Bytes the host writes, as the meter's receiver takes them.
    void Deliver(Device& d, const uint8_t* data, uint32_t count, uint64_t nowUs);
    static SimLine::Format LineFormat(const Settings& s);
    int64_t ClockBase() const;

    std::mutex FLock;
    std::condition_variable FChanged;
    bool FRealTime = true;
    std::chrono::steady_clock::time_point FStart;
    uint64_t FVirtualUs = 0;
    char FModel = 'C';
    uint32_t FLiveInterval = 333;
    std::vector<std::shared_ptr<Device>> FDevices;
    std::map<HID_UART_DEVICE, std::unique_ptr<Handle>> FHandles;
    std::map<std::string, Fault> FFaults;
    std::map<std::string, uint32_t> FCalls;
    std::array<int64_t, 5> FReadback{-1, -1, -1, -1, -1};
};

template <typename Work> HID_UART_STATUS SimBridge::Enter(const char* entryPoint, Work&& work) {
    Call call(FLock);
    call.Faulted = Faulted(entryPoint, call.FaultStatus, call.FaultCount);
    if (call.Faulted)
        return call.FaultStatus;
    return work(call);
}

template <typename Work>
HID_UART_STATUS SimBridge::Enter(const char* entryPoint, HID_UART_DEVICE device, Work&& work, bool shortTransfer) {
    Call call(FLock);
    call.Faulted = Faulted(entryPoint, call.FaultStatus, call.FaultCount);
    if (call.Faulted && (!shortTransfer || call.FaultCount < 0))
        return call.FaultStatus;
    call.H = FindHandle(device);
    if (!call.H)
        return HID_UART_INVALID_HANDLE;
    return work(call);
}

template <typename Work>
HID_UART_STATUS SimBridge::Transfer(const char* entryPoint, HID_UART_DEVICE device, const void* buffer, uint32_t count,
                                    uint32_t maxCount, uint32_t* moved, Work&& work) {
    if (moved)
        *moved = 0;
    return Enter(
        entryPoint, device,
        [&](Call& call) {
            if (!buffer || !moved)
                return HID_UART_INVALID_PARAMETER;
            if (count < 1 || count > maxCount)
                return HID_UART_INVALID_REQUEST_LENGTH;
            return work(call, call.Faulted ? std::min<uint32_t>(count, uint32_t(call.FaultCount)) : count);
        },
        true);
}
