#pragma once

#include "bridge/sim/SimHidUartControl.h"
#include "link/TCP2110.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gmock/gmock.h>

#include <chrono>
#include <dlfcn.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The simulated bridge library as the link tests drive it: the same libSLABHIDtoUART.so the
// component binds (build/sim), with its control functions resolved by name.
struct SimControls {
    decltype(&SimHidUart_Reset) Reset;
    decltype(&SimHidUart_SetModel) SetModel;
    decltype(&SimHidUart_Plug) Plug;
    decltype(&SimHidUart_PlugEx) PlugEx;
    decltype(&SimHidUart_Unplug) Unplug;
    decltype(&SimHidUart_QueueBytes) QueueBytes;
    decltype(&SimHidUart_Written) Written;
    decltype(&SimHidUart_WriteCalls) WriteCalls;
    decltype(&SimHidUart_WriteTimes) WriteTimes;
    decltype(&SimHidUart_ClearWritten) ClearWritten;
    decltype(&SimHidUart_SetFault) SetFault;
    decltype(&SimHidUart_ClearFaults) ClearFaults;
    decltype(&SimHidUart_CallCount) CallCount;
    decltype(&SimHidUart_SetConfigReadback) SetConfigReadback;
    decltype(&SimHidUart_AdvanceTime) AdvanceTime;
    decltype(&SimHidUart_PendingBytes) PendingBytes;
    decltype(&SimHidUart_SetLiveInterval) SetLiveInterval;
    decltype(&HidUart_GetUartConfig) GetUartConfig;
    // The meter's memory and what it answers.
    decltype(&SimHidUart_SetRecords) SetRecords;
    decltype(&SimHidUart_RecordCount) RecordCount;
    decltype(&SimHidUart_SetMemoryState) SetMemoryState;
    decltype(&SimHidUart_SetDeviceInfo) SetDeviceInfo;
    decltype(&SimHidUart_SetSilent) SetSilent;
    decltype(&SimHidUart_SetAutoSaveRunning) SetAutoSaveRunning;
    decltype(&SimHidUart_HoldAnswers) HoldAnswers;
    decltype(&SimHidUart_HeldAnswers) HeldAnswers;
    decltype(&SimHidUart_ReleaseAnswers) ReleaseAnswers;

    static const char* LibraryPath() { return QV_SIM_DIR "/libSLABHIDtoUART.so"; }

    // Every byte the host wrote to the device since the last clear, and the byte count of each
    // write call.
    std::vector<uint8_t> WrittenBytes(const char* serial = nullptr) const {
        std::vector<uint8_t> bytes(Written(serial, nullptr, 0));
        Written(serial, bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }
    std::vector<uint32_t> WriteCallCounts(const char* serial = nullptr) const {
        std::vector<uint32_t> counts(WriteCalls(serial, nullptr, 0));
        WriteCalls(serial, counts.data(), uint32_t(counts.size()));
        return counts;
    }

    static SimControls& Get() {
        static SimControls controls = Load();
        return controls;
    }

private:
    static SimControls Load() {
        void* library = dlopen(LibraryPath(), RTLD_NOW | RTLD_LOCAL); // kept loaded for the whole run
        if (!library)
            throw std::runtime_error(dlerror());
        SimControls c{};
        auto bind = [&](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(library, name));
            if (!f)
                throw std::runtime_error(name);
        };
        bind(c.Reset, "SimHidUart_Reset");
        bind(c.SetModel, "SimHidUart_SetModel");
        bind(c.Plug, "SimHidUart_Plug");
        bind(c.PlugEx, "SimHidUart_PlugEx");
        bind(c.Unplug, "SimHidUart_Unplug");
        bind(c.QueueBytes, "SimHidUart_QueueBytes");
        bind(c.Written, "SimHidUart_Written");
        bind(c.WriteCalls, "SimHidUart_WriteCalls");
        bind(c.WriteTimes, "SimHidUart_WriteTimes");
        bind(c.ClearWritten, "SimHidUart_ClearWritten");
        bind(c.SetFault, "SimHidUart_SetFault");
        bind(c.ClearFaults, "SimHidUart_ClearFaults");
        bind(c.CallCount, "SimHidUart_CallCount");
        bind(c.SetConfigReadback, "SimHidUart_SetConfigReadback");
        bind(c.AdvanceTime, "SimHidUart_AdvanceTime");
        bind(c.PendingBytes, "SimHidUart_PendingBytes");
        bind(c.GetUartConfig, "HidUart_GetUartConfig");
        bind(c.SetRecords, "SimHidUart_SetRecords");
        bind(c.RecordCount, "SimHidUart_RecordCount");
        bind(c.SetMemoryState, "SimHidUart_SetMemoryState");
        bind(c.SetDeviceInfo, "SimHidUart_SetDeviceInfo");
        bind(c.SetSilent, "SimHidUart_SetSilent");
        bind(c.SetAutoSaveRunning, "SimHidUart_SetAutoSaveRunning");
        bind(c.SetLiveInterval, "SimHidUart_SetLiveInterval");
        bind(c.HoldAnswers, "SimHidUart_HoldAnswers");
        bind(c.HeldAnswers, "SimHidUart_HeldAnswers");
        bind(c.ReleaseAnswers, "SimHidUart_ReleaseAnswers");
        return c;
    }
};

// How a link binds the simulated bridge library: by its path, with no udev monitor (tests tell the
// link of arrivals and removals themselves).
inline TCP2110Options SimLinkOptions() {
    TCP2110Options options;
    options.DLLName = SimControls::LibraryPath();
    options.WatchDevices = false;
    return options;
}

// Runs the main thread's events until the condition holds or the time is up; the result says which.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 2000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Waits, serving no events, until the link's reader has read a block and waits for the main
// thread to take it; the result says whether it came to that.
inline bool WaitForPendingHandOver(TCP2110& link) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20); // against a hang only
    while (!link.HandOverPending() && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return link.HandOverPending();
}

// Every event of the component, in order, as "Connect", "Disconnect(null)", "Notify 1", ...
class LinkFixture : public ::testing::Test {
protected:
    SimControls& Sim = SimControls::Get();
    std::vector<std::string> Events;
    std::vector<uint8_t> Received;
    std::vector<uint32_t> Blocks;

    void SetUp() override { Sim.Reset(0); }
    void TearDown() override { Sim.Reset(0); }

    std::unique_ptr<TCP2110> Make(QString dll = SimControls::LibraryPath()) {
        TCP2110Options options = SimLinkOptions();
        options.DLLName = dll;
        options.OnNotify = [this](TNotifyCode code) { Events.push_back("Notify " + std::to_string(code)); };
        options.OnCreate = [this](QObject*) { Events.push_back("Create"); };
        auto link = std::make_unique<TCP2110>(nullptr, options);
        TCP2110* raw = link.get();
        link->OnConnect = [this, raw](QObject* s) { Events.push_back(s == raw ? "Connect" : "Connect(?)"); };
        link->OnDisconnect = [this](QObject* s) { Events.push_back(s ? "Disconnect(?)" : "Disconnect(null)"); };
        link->OnArrival = [this](QObject*) { Events.push_back("Arrival"); };
        link->OnRemoval = [this](QObject*) { Events.push_back("Removal"); };
        link->OnDeviceChange = [this](QObject*) { Events.push_back("DeviceChange"); };
        link->OnReceiveData = [this](const uint8_t* data, uint32_t len) {
            Received.insert(Received.end(), data, data + len);
            Blocks.push_back(len);
        };
        return link;
    }

    std::vector<uint8_t> Written(const char* serial = nullptr) { return Sim.WrittenBytes(serial); }
};
