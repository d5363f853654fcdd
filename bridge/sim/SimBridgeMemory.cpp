// SimBridge: the controls of the simulated meter's memory and of what it answers.
#include "bridge/sim/SimBridge.h"

#include "bridge/sim/MeterProtocol.h"
#include "bridge/sim/SimFrame.h"

namespace {

// The bytes of a recalled record after its date: what the status bytes announce, in order.
std::vector<uint8_t> ReadingOf(const SimHidUart_Record& r) {
    // The aux triple and the bar value are appended only when their status bits are set, so a
    // reading is 10 bytes with neither flag and 20 with both.
    std::vector<uint8_t> out{r.Status1, r.Status2, r.MeasureCode, r.RangeCode};
    SimFrame::PutFloat(out, r.MainValue);
    out.push_back(r.MainDisplay);
    out.push_back(r.MainUnit);
    if (r.Status1 & MeterProtocol::sbAux) {
        SimFrame::PutFloat(out, r.AuxValue);
        out.push_back(r.AuxDisplay);
        out.push_back(r.AuxUnit);
    }
    if (r.Status1 & MeterProtocol::sbBar)
        SimFrame::PutFloat(out, r.BarValue);
    return out;
}

} // namespace

int32_t SimBridge::SetRecords(const char* serial, const SimHidUart_Record* records, uint32_t count) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    // Fails for an unknown device or one without a meter; a null array is accepted only with count
    // 0, which passes an empty list.
    if (!d || !d->Meter || (!records && count))
        return -1;
    std::vector<SimMemory::Record> stored;
    stored.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        stored.push_back({records[i].PackedDateTime, ReadingOf(records[i])});
    d->Meter->Memory().SetRecords(std::move(stored));
    return 0;
}

uint32_t SimBridge::RecordCount(const char* serial) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    return d && d->Meter ? uint32_t(d->Meter->Records().size()) : 0;
}

int32_t SimBridge::SetMemoryState(const char* serial, int32_t code) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d || !d->Meter)
        return -1;
    d->Meter->Memory().SetMemoryState(code);
    return 0;
}

int32_t SimBridge::SetDeviceInfo(const char* serial, const char* text, int32_t id) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d || !d->Meter)
        return -1;
    // A null text is passed as empty; the id is converted to uint32_t, so a negative id arrives as
    // a large value.
    d->Meter->Memory().SetDeviceInfo(text ? text : "", static_cast<uint32_t>(id));
    return 0;
}

int32_t SimBridge::SetSilent(const char* serial, uint8_t commandCode, bool silent) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d || !d->Meter)
        return -1;
    d->Meter->SetSilent(commandCode, silent);
    return 0;
}

int32_t SimBridge::HoldAnswers(const char* serial, uint8_t commandCode, bool hold) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d || !d->Meter)
        return -1;
    const uint64_t now = NowUs();
    Pump(*d, now); // what fell due before goes first
    d->Meter->HoldAnswers(commandCode, hold, now / 1000);
    // The second pump carries what releasing the hold sent now, and notify_all wakes a Read
    // waiting on FChanged so it can take those bytes.
    Pump(*d, now);
    FChanged.notify_all();
    return 0;
}

uint32_t SimBridge::ReleaseAnswers(const char* serial, uint32_t count) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d || !d->Meter)
        return 0;
    const uint64_t now = NowUs();
    Pump(*d, now);
    // Pumps on both sides as HoldAnswers does, so earlier output goes first and the released
    // answers are in the receive queue before waiting reads wake.
    const size_t released = d->Meter->ReleaseAnswers(count, now / 1000);
    Pump(*d, now);
    FChanged.notify_all();
    return uint32_t(released);
}

uint32_t SimBridge::HeldAnswers(const char* serial) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    // Zero for an unknown device or one without a meter.
    return d && d->Meter ? uint32_t(d->Meter->KeptAnswers()) : 0;
}

int32_t SimBridge::SetAutoSaveRunning(const char* serial, bool running) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d || !d->Meter)
        return -1;
    const uint64_t now = NowUs();
    // Pumping first lets events that fell due earlier happen under the old auto-save state.
    Pump(*d, now);
    d->Meter->SetAutoSaveRunning(running, now / 1000);
    return 0;
}
