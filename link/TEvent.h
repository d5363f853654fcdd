#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A manual-reset event: stays set until reset; waiters may give up after a time.
class TEvent {
public:
    explicit TEvent(bool initiallySet = false) : FSet(initiallySet) {}
    void Set() {
        std::lock_guard lock(FLock);
        FSet = true;
        FChanged.notify_all();
    }
    void Reset() {
        std::lock_guard lock(FLock);
        FSet = false;
    }
    bool IsSet() const {
        std::lock_guard lock(FLock);
        return FSet;
    }
    // True when the event is set, at once or within ms milliseconds.
    bool WaitFor(uint32_t ms) {
        std::unique_lock lock(FLock);
        return FChanged.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FSet; });
    }

private:
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    bool FSet;
};
