// SimBridge: the line between host and meter: what the meter sends at 9600-baud pace into the
// receive queue, reads and writes, the write log, and the virtual clock that moves it all.
#include "bridge/sim/SimBridge.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t RxLimit = 65536; // what the host side queues before the oldest bytes are lost

} // namespace

void SimBridge::Enqueue(Device& d, const std::vector<uint8_t>& bytes, uint64_t sentUs) {
    // In real time each byte is stamped one ByteTimeUs after the one before, starting when the
    // line is free or when the meter sent, whichever is later: with the line free at 1000 and a
    // frame sent at 500, the first byte is due at 1000 + ByteTimeUs. In virtual time every stamp
    // is 0, so every byte is due at once.
    uint64_t t = FRealTime ? std::max(d.LineFreeUs, sentUs) : 0;
    for (uint8_t b : bytes) {
        if (FRealTime)
            t += ByteTimeUs;
        d.Rx.emplace_back(t, b);
    }
    // The next frame queues behind this one's last byte.
    d.LineFreeUs = t;
    while (d.Rx.size() > RxLimit)
        d.Rx.pop_front();
}

void SimBridge::Carry(Device& d, const std::vector<uint8_t>& bytes, uint64_t sentUs) {
    const SimLine::Format bridge = LineFormat(d.Config);
    // When the bridge decodes the line as the meter sends it, bytes pass unchanged; otherwise
    // SimLine::Carry yields what the bridge receives and each byte's offset, rounded up to whole
    // microseconds.
    if (bridge == SimLine::Meter) {
        Enqueue(d, bytes, sentUs);
        return;
    }
    const uint64_t start = FRealTime ? std::max(d.LineFreeUs, sentUs) : 0;
    for (const SimLine::Received& r : SimLine::Carry(bytes, SimLine::Meter, bridge))
        d.Rx.emplace_back(FRealTime ? start + uint64_t(std::ceil(r.AtUs)) : 0, r.Byte);
    // The line stays busy for the whole burst at the meter's format, however many bytes the bridge
    // made of it.
    if (FRealTime)
        d.LineFreeUs = start + uint64_t(std::ceil(SimLine::BurstUs(bytes.size(), SimLine::Meter)));
    while (d.Rx.size() > RxLimit)
        d.Rx.pop_front();
}

void SimBridge::Deliver(Device& d, const uint8_t* data, uint32_t count, uint64_t nowUs) {
    // The meter's cable does not drive CTS: with RTS/CTS flow control the bridge holds every byte.
    if (!d.Meter || d.Config.FlowControl != HID_UART_NO_FLOW_CONTROL)
        return;
    const SimLine::Format bridge = LineFormat(d.Config);
    if (bridge == SimLine::Meter) {
        d.Meter->Receive(data, count, nowUs / 1000);
        return;
    }
    // Written bytes take the opposite path, from the bridge format to the meter's; only bytes the
    // meter decodes reach it, and nothing is passed on when none survive.
    std::vector<uint8_t> taken;
    for (const SimLine::Received& r :
         SimLine::Carry(std::vector<uint8_t>(data, data + count), bridge, SimLine::Meter))
        taken.push_back(r.Byte);
    if (!taken.empty())
        d.Meter->Receive(taken.data(), taken.size(), nowUs / 1000);
}

void SimBridge::Pump(Device& d, uint64_t nowUs) {
    if (!d.Meter)
        return;
    // The meter's clock runs in milliseconds, so microseconds are truncated; its output is drained
    // even when it is then dropped.
    d.Meter->Advance(nowUs / 1000);
    for (const auto& sent : d.Meter->TakeOutput())
        if (d.Open && d.Plugged) // a closed bridge loses them
            Carry(d, sent.Frame, sent.AtMs * 1000);
}

// --- entry points --------------------------------------------------------------------------------

HID_UART_STATUS SimBridge::Read(HID_UART_DEVICE device, uint8_t* buffer, uint32_t count, uint32_t* read) {
    return Transfer(
        "HidUart_Read", device, buffer, count, HID_UART_MAX_READ_SIZE, read, [&](Call& call, uint32_t wanted) {
            const std::shared_ptr<Device> d = call.H->Dev;
            // The deadline runs on the steady clock in both modes, so in virtual time a read waits
            // real milliseconds for AdvanceTime or QueueBytes to bring bytes.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(call.H->ReadTimeout);
            for (;;) {
                // Checked on every pass because the lock is released while waiting, and the device
                // may be unplugged or the handle closed meanwhile.
                if (!d->Plugged || !FindHandle(device))
                    return HID_UART_READ_ERROR;
                const uint64_t now = NowUs();
                Pump(*d, now);
                // Only bytes whose time has come are taken, up to wanted, the limit Transfer
                // passes in.
                while (*read < wanted && !d->Rx.empty() && d->Rx.front().first <= now) {
                    buffer[(*read)++] = d->Rx.front().second;
                    d->Rx.pop_front();
                }
                // A faulted read returns its status only after moving its bytes.
                if (call.Faulted)
                    return call.FaultStatus;
                if (*read == count)
                    return HID_UART_SUCCESS;
                const auto steadyNow = std::chrono::steady_clock::now();
                if (steadyNow >= deadline)
                    return HID_UART_READ_TIMED_OUT;
                auto wake = deadline;
                if (FRealTime) {
                    uint64_t nextUs =
                        d->Meter ? std::min<uint64_t>(d->Meter->NextEventMs(), UINT64_MAX / 1000) * 1000 : UINT64_MAX;
                    if (!d->Rx.empty())
                        nextUs = std::min(nextUs, d->Rx.front().first);
                    // Wakes at the next meter event or due byte when that is sooner than the
                    // deadline; in virtual time only the deadline or a notify wakes it.
                    if (nextUs != UINT64_MAX && nextUs > now)
                        wake = std::min(wake, steadyNow + std::chrono::microseconds(nextUs - now));
                }
                // Waiting releases call.Lock, so writes, controls and AdvanceTime can run and
                // notify FChanged.
                FChanged.wait_until(call.Lock, wake);
            }
        });
}

HID_UART_STATUS SimBridge::Write(HID_UART_DEVICE device, const uint8_t* data, uint32_t count, uint32_t* written) {
    return Transfer(
        "HidUart_Write", device, data, count, HID_UART_MAX_WRITE_SIZE, written, [&](Call& call, uint32_t taken) {
            Device& d = *call.H->Dev;
            if (!d.Plugged)
                return HID_UART_WRITE_ERROR;
            const uint64_t now = NowUs();
            // The first pump queues what the meter sent before this write; the second carries
            // answers the write drew from it at once.
            Pump(d, now);
            d.Written.insert(d.Written.end(), data, data + taken);
            d.WriteCalls.push_back(taken);
            d.WriteTimesUs.push_back(WallUs());
            Deliver(d, data, taken, now);
            Pump(d, now);
            *written = taken;
            FChanged.notify_all();
            // A faulted write still logs and delivers its bytes before returning the fault status.
            return call.Faulted ? call.FaultStatus : HID_UART_SUCCESS;
        });
}

// --- controls ------------------------------------------------------------------------------------

int32_t SimBridge::QueueBytes(const char* serial, const uint8_t* data, uint32_t count) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d || (!data && count))
        return -1;
    Pump(*d, NowUs());
    // Enqueue rather than Carry, so the bytes arrive as given whatever the line setting, and no
    // meter is needed.
    Enqueue(*d, std::vector<uint8_t>(data, data + count), NowUs());
    FChanged.notify_all();
    return 0;
}

uint32_t SimBridge::PendingBytes(const char* serial) {
    std::lock_guard lock(FLock);
    const auto d = Find(serial);
    if (!d)
        return 0;
    const uint64_t now = NowUs();
    Pump(*d, now);
    // Counts only bytes already due, which in virtual time is every queued byte.
    return uint32_t(std::count_if(d->Rx.begin(), d->Rx.end(), [&](const auto& b) { return b.first <= now; }));
}

void SimBridge::AdvanceTime(uint32_t ms) {
    std::lock_guard lock(FLock);
    // In real time the wall clock moves time, so the call does nothing.
    if (FRealTime)
        return;
    FVirtualUs += uint64_t(ms) * 1000;
    for (const auto& d : FDevices)
        Pump(*d, FVirtualUs);
    FChanged.notify_all();
}
