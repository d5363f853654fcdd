// SimBridge: the faults tests arm on entry points, and the count of calls of each.
#include "bridge/sim/SimBridge.h"

// Every call is counted, faulted or not. Times 0 marks a spent fault; a negative Times is never
// decremented, so that fault fires on every call.
bool SimBridge::Faulted(const char* entryPoint, int32_t& status, int32_t& count) {
    ++FCalls[entryPoint];
    const auto it = FFaults.find(entryPoint);
    if (it == FFaults.end() || it->second.Times == 0)
        return false;
    status = it->second.Status;
    count = it->second.Count;
    if (it->second.Times > 0)
        --it->second.Times;
    return true;
}

// --- controls ------------------------------------------------------------------------------------

void SimBridge::SetFault(const char* entryPoint, int32_t status, int32_t times, int32_t count) {
    if (!entryPoint)
        return;
    std::lock_guard lock(FLock);
    // Replaces any fault armed before for the same entry point.
    FFaults[entryPoint] = Fault{status, times, count};
}

void SimBridge::ClearFaults() {
    std::lock_guard lock(FLock);
    FFaults.clear();
    // Readback overrides are reset too; call counts are kept.
    FReadback = {-1, -1, -1, -1, -1};
}

uint32_t SimBridge::CallCount(const char* entryPoint) {
    std::lock_guard lock(FLock);
    // A null entry point counts as never called.
    const auto it = entryPoint ? FCalls.find(entryPoint) : FCalls.end();
    return it == FCalls.end() ? 0 : it->second;
}
