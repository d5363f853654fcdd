#pragma once

#include "link/TEvent.h"

#include <atomic>
#include <cstdint>
#include <thread>

class TCP2110;

// The reader of an open connection: polls the bridge every ReadSleepInterval ms while reading is
// enabled and not paused, and hands each non-empty block to the main thread, waiting until the
// OnReceiveData handler has returned. Ends when the component's stop event is set or the thread is
// marked terminated.
class TReadThread {
public:
    explicit TReadThread(TCP2110& owner);
    // Waits, without a time limit, until the thread has ended.
    ~TReadThread();
    TReadThread(const TReadThread&) = delete;
    TReadThread& operator=(const TReadThread&) = delete;

    // Starts the thread; false when the system cannot create it.
    bool Start();
    void Terminate() { FTerminated = true; }
    // True when the thread has ended, at once or within ms milliseconds.
    bool WaitFor(uint32_t ms) { return FEnded.WaitFor(ms); }

    // One block of the bridge: at most this many bytes per read.
    static constexpr uint32_t BlockSize = 2048;

protected:
    void Execute();
    void ReadData();

private:
    TCP2110& FOwner;
    std::thread FThread;
    std::atomic<bool> FTerminated{false};
    TEvent FEnded;
};
