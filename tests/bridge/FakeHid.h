#pragma once

#include "bridge/hidapi/HidTransport.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

// A scripted CP2110 on the far side of a fake HID transport: feature reports answer from a table
// (a Set of 0x50 is what a later Get returns), output reports are recorded and may be echoed back as
// input reports, queued input reports are handed out one per read.
struct FakeChip {
    std::mutex Lock;
    std::condition_variable Arrived;
    std::map<uint8_t, std::vector<uint8_t>> Features; // Get answers by report ID (ID included)
    std::vector<std::vector<uint8_t>> SentFeatures;
    std::vector<std::vector<uint8_t>> Written;
    std::deque<std::vector<uint8_t>> Input;
    bool Echo = false;
    bool Fail = false; // every call fails as after an unplug
    bool Closed = false;
    int WaitingReads = 0; // reads waiting for an input report now
    std::condition_variable ReadWaits;

    FakeChip() {
        Features[0x46] = {0x46, 0x0A, 0x01};
        Features[0x50] = {0x50, 0x00, 0x01, 0xC2, 0x00, 0x00, 0x00, 0x03, 0x00};
    }
    // Waits until a read waits for an input report; false when none did within the bound.
    bool AwaitWaitingRead(std::chrono::milliseconds bound = std::chrono::seconds(20)) {
        std::unique_lock lock(Lock);
        return ReadWaits.wait_for(lock, bound, [this] { return WaitingReads > 0; });
    }
    void QueueInput(std::vector<uint8_t> report) {
        std::lock_guard lock(Lock);
        Input.push_back(std::move(report));
        Arrived.notify_all();
    }
};

class FakeConnection : public HidConnection {
public:
    explicit FakeConnection(std::shared_ptr<FakeChip> chip) : FChip(std::move(chip)) {}
    ~FakeConnection() override {
        std::lock_guard lock(FChip->Lock);
        FChip->Closed = true;
    }
    int Write(const uint8_t* report, size_t length) override {
        std::lock_guard lock(FChip->Lock);
        if (FChip->Fail)
            return -1;
        FChip->Written.emplace_back(report, report + length);
        if (FChip->Echo) {
            FChip->Input.emplace_back(report, report + length);
            FChip->Arrived.notify_all();
        }
        return static_cast<int>(length);
    }
    int ReadTimeout(uint8_t* buffer, size_t length, int timeoutMs) override {
        std::unique_lock lock(FChip->Lock);
        if (FChip->Fail)
            return -1;
        ++FChip->WaitingReads;
        FChip->ReadWaits.notify_all();
        FChip->Arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return !FChip->Input.empty() || FChip->Fail; });
        --FChip->WaitingReads;
        if (FChip->Fail)
            return -1;
        if (FChip->Input.empty())
            return 0;
        auto report = FChip->Input.front();
        FChip->Input.pop_front();
        const size_t n = std::min(length, report.size());
        std::copy(report.begin(), report.begin() + static_cast<long>(n), buffer);
        return static_cast<int>(n);
    }
    int SendFeature(const uint8_t* report, size_t length) override {
        std::lock_guard lock(FChip->Lock);
        if (FChip->Fail)
            return -1;
        FChip->SentFeatures.emplace_back(report, report + length);
        if (report[0] == 0x50)
            FChip->Features[0x50].assign(report, report + length);
        return static_cast<int>(length);
    }
    int GetFeature(uint8_t* report, size_t length) override {
        std::lock_guard lock(FChip->Lock);
        if (FChip->Fail)
            return -1;
        const auto it = FChip->Features.find(report[0]);
        if (it == FChip->Features.end())
            return -1; // the device stalls on an unknown report
        const size_t n = std::min(length, it->second.size());
        std::copy(it->second.begin(), it->second.begin() + static_cast<long>(n), report);
        return static_cast<int>(n);
    }

private:
    std::shared_ptr<FakeChip> FChip;
};

class FakeTransport : public HidTransport {
public:
    struct Entry {
        HidDeviceInfo Info;
        std::shared_ptr<FakeChip> Chip;
    };
    std::vector<Entry> Devices;

    std::shared_ptr<FakeChip> Add(HidDeviceInfo info) {
        auto chip = std::make_shared<FakeChip>();
        Devices.push_back({std::move(info), chip});
        return chip;
    }
    std::vector<HidDeviceInfo> Enumerate(uint16_t vid, uint16_t pid) override {
        std::vector<HidDeviceInfo> out;
        for (const auto& d : Devices)
            if ((vid == 0 || d.Info.VendorId == vid) && (pid == 0 || d.Info.ProductId == pid))
                out.push_back(d.Info);
        return out;
    }
    std::unique_ptr<HidConnection> Open(const std::string& path) override {
        for (const auto& d : Devices)
            if (d.Info.Path == path)
                return std::make_unique<FakeConnection>(d.Chip);
        return nullptr;
    }
};
