#pragma once

#include "bridge/HidUart.h"
#include "bridge/sim/SimHidUartControl.h"
#include "bridge/sim/SimMeter.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The simulated CP2110 bridges: plugged devices with a meter behind each, open handles, UART
// configuration, time-outs, the receive queue at 9600-baud pace, and the test controls. One lock
// guards everything; a read waits on a condition without holding it.
class SimBridge {
public:
    static SimBridge& Instance();
    SimBridge();

    HID_UART_STATUS GetNumDevices(uint32_t* numDevices, uint16_t vid, uint16_t pid);
    HID_UART_STATUS GetString(uint32_t deviceNum, uint16_t vid, uint16_t pid, char* text, uint32_t option);
    HID_UART_STATUS GetOpenedString(HID_UART_DEVICE device, char* text, uint32_t option);
    HID_UART_STATUS GetHidGuid(HidUartGuid* guid);
    HID_UART_STATUS Open(HID_UART_DEVICE* device, uint32_t deviceNum, uint16_t vid, uint16_t pid);
    HID_UART_STATUS Close(HID_UART_DEVICE device);
    HID_UART_STATUS IsOpened(HID_UART_DEVICE device, HID_UART_BOOL* opened);
    HID_UART_STATUS GetPartNumber(HID_UART_DEVICE device, uint8_t* partNumber, uint8_t* version);
    HID_UART_STATUS SetUartConfig(HID_UART_DEVICE device, uint32_t baudRate, uint8_t dataBits, uint8_t parity,
                                  uint8_t stopBits, uint8_t flowControl);
    HID_UART_STATUS GetUartConfig(HID_UART_DEVICE device, uint32_t* baudRate, uint8_t* dataBits, uint8_t* parity,
                                  uint8_t* stopBits, uint8_t* flowControl);
    HID_UART_STATUS SetTimeouts(HID_UART_DEVICE device, uint32_t readTimeout, uint32_t writeTimeout);
    HID_UART_STATUS Read(HID_UART_DEVICE device, uint8_t* buffer, uint32_t count, uint32_t* read);
    HID_UART_STATUS Write(HID_UART_DEVICE device, const uint8_t* data, uint32_t count, uint32_t* written);
    HID_UART_STATUS GetPinConfig(HID_UART_DEVICE device, uint8_t* pinConfig, uint16_t* suspendValue,
                                 uint16_t* suspendMode, uint8_t* rs485Level, uint8_t* clkDiv);
    HID_UART_STATUS ReadLatch(HID_UART_DEVICE device, uint16_t* latchValue);

    void Reset(bool realTime);
    int32_t SetModel(char model);
    int32_t Plug(const char* serial, const char* path, uint16_t vid, uint16_t pid, bool lowerCaseIds);
    int32_t Unplug(const char* serial);
    uint32_t DeviceCount();
    int32_t QueueBytes(const char* serial, const uint8_t* data, uint32_t count);
    uint32_t Written(const char* serial, uint8_t* buffer, uint32_t size);
    uint32_t WriteCalls(const char* serial, uint32_t* counts, uint32_t maxCalls);
    uint32_t WriteTimes(const char* serial, uint64_t* timesUs, uint32_t maxCalls);
    void ClearWritten(const char* serial);
    void SetFault(const char* entryPoint, int32_t status, int32_t times, int32_t count);
    void ClearFaults();
    uint32_t CallCount(const char* entryPoint);
    void SetConfigReadback(int32_t field, int64_t value);
    void AdvanceTime(uint32_t ms);
    void SetLiveInterval(uint32_t ms);
    uint32_t PendingBytes(const char* serial);
    int32_t SetRecords(const char* serial, const SimHidUart_Record* records, uint32_t count);
    uint32_t RecordCount(const char* serial);
    int32_t SetMemoryState(const char* serial, int32_t code);
    int32_t SetDeviceInfo(const char* serial, const char* text, int32_t id);
    int32_t SetSilent(const char* serial, uint8_t commandCode, bool silent);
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

    // Counts the call; true when a fault is armed for it (status and count filled).
    bool Faulted(const char* entryPoint, int32_t& status, int32_t& count);
    uint64_t NowUs() const;
    // Microseconds of the steady clock since the last reset, whatever the time mode: the host's
    // own waits show in it also while the simulation's time stands still.
    uint64_t WallUs() const;
    std::vector<std::shared_ptr<Device>> Listed(uint16_t vid, uint16_t pid) const;
    std::shared_ptr<Device> Find(const char* serial) const;
    Handle* FindHandle(HID_UART_DEVICE device);
    // Lets the meter run up to now and moves what it sent onto the line.
    void Pump(Device& d, uint64_t nowUs);
    void Enqueue(Device& d, const std::vector<uint8_t>& bytes, uint64_t sentUs);
    bool Understood(const Settings& s) const;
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
