// SimBridge: when the host's write calls came, for tests of the waits between its commands.
#include "bridge/sim/SimBridge.h"

#include <algorithm>

uint64_t SimBridge::WallUs() const {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - FStart)
            .count());
}

uint32_t SimBridge::WriteTimes(const char* serial, uint64_t* timesUs, uint32_t maxCalls) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d)
        return 0;
    if (timesUs)
        std::copy_n(d->WriteTimesUs.begin(), std::min<size_t>(maxCalls, d->WriteTimesUs.size()), timesUs);
    return uint32_t(d->WriteTimesUs.size());
}
