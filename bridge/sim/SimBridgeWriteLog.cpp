// SimBridge: the log of the host's writes (the bytes, the size of each write call and when it came),
// for tests of what the program sends and of the waits between its commands.
#include "bridge/sim/SimBridge.h"

#include <algorithm>

namespace {

// Copies at most max items of a log out; the result is how many the log holds.
template <typename T> uint32_t CopyOut(const std::vector<T>& log, T* out, uint32_t max) {
    if (out)
        std::copy_n(log.begin(), std::min<size_t>(max, log.size()), out);
    return uint32_t(log.size());
}

} // namespace

uint32_t SimBridge::Written(const char* serial, uint8_t* buffer, uint32_t size) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    return d ? CopyOut(d->Written, buffer, size) : 0;
}

uint32_t SimBridge::WriteCalls(const char* serial, uint32_t* counts, uint32_t maxCalls) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    return d ? CopyOut(d->WriteCalls, counts, maxCalls) : 0;
}

uint32_t SimBridge::WriteTimes(const char* serial, uint64_t* timesUs, uint32_t maxCalls) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    return d ? CopyOut(d->WriteTimesUs, timesUs, maxCalls) : 0;
}

void SimBridge::ClearWritten(const char* serial) {
    std::lock_guard lock(FLock);
    if (const auto d = Find(serial)) {
        d->Written.clear();
        d->WriteCalls.clear();
        d->WriteTimesUs.clear();
    }
}
