/*
 * Simulates the meter's end of the line. Receive gathers bytes, finds frames by their two header
 * bytes, and checks the length and sum; Obey then acts on each command, offering it to SimMemory
 * first and otherwise changing the function, range or modes. Every answer passes through Send,
 * which either queues it in FOutput with a time or, when the command being answered is held, keeps
 * it in FKept until HoldAnswers or ReleaseAnswers lets it out. Measure makes readings from the
 * function table with small repeatable variation, and ReadingBytes packs them. Advance queues the
 * live frames and auto-save records due by a given time, and TakeOutput hands over and empties the
 * queue.
 */
#include "bridge/sim/SimMeter.h"

#include "bridge/sim/MeterProtocol.h"

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace MeterProtocol;

namespace {

// A frame whose announced length is below 3 or above this value is answered with an error, and
// only its header is skipped.
constexpr size_t MaxCommandLength = 32; // longer announced lengths are line noise

double RoundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Counts whole days since 1970 using C++20 chrono, then adds the seconds of the day. Example:
// 1970-01-02 00:01:00 gives 86400 + 60 = 86460.
int64_t EpochSeconds(const SimFrame::DateTime& t) {
    using namespace std::chrono;
    const sys_days date = year{t.Year} / month{unsigned(t.Month)} / std::chrono::day{unsigned(t.Day)};
    return date.time_since_epoch().count() * 86400LL + t.Hour * 3600 + t.Minute * 60 + t.Second;
}

SimFrame::DateTime CivilOf(int64_t epochSeconds) {
    using namespace std::chrono;
    // Uses floor toward the earlier day, so a negative number of seconds still gets the right date
    // and time of day.
    const sys_seconds tp{seconds{epochSeconds}};
    const auto dayPoint = floor<days>(tp);
    const year_month_day ymd{dayPoint};
    const hh_mm_ss hms{tp - dayPoint};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(hms.hours().count()),
            int(hms.minutes().count()), int(hms.seconds().count())};
}

} // namespace

SimMeter::SimMeter(char model, uint32_t deviceId, int64_t clockBase)
    : FModel(model), FClockBase(clockBase), FMemory(model, deviceId) {
    // A few readings already stored, as a meter that has been in use.
    const int64_t stored[] = {-3 * 3600, -3 * 3600 + 60, -3 * 3600 + 120};
    // The three seeded records are three hours, three hours less one minute, and three hours less
    // two minutes before FClockBase. Each record calls Measure, which advances FSample, so their
    // readings differ.
    for (int64_t offset : stored)
        FMemory.Store({SimFrame::Pack(CivilOf(FClockBase + offset)), ReadingBytes(Measure())});
}

void SimMeter::SetModel(char model) {
    FModel = model;
    FMemory.SetModel(model);
    // When the new model lacks the current function, this falls back to DC volts through
    // SelectFunction, which also resets the range to auto and clears every mode.
    if (!SimFunctions::Find(FModel, FFunction))
        SelectFunction(mcVDC);
}

SimFrame::DateTime SimMeter::Clock(uint64_t nowMs) const {
    // nowMs is truncated to whole seconds before it is added.
    return CivilOf(FClockBase + FClockOffset + int64_t(nowMs / 1000));
}

std::vector<SimMeter::Sent> SimMeter::TakeOutput() {
    std::vector<Sent> out;
    out.swap(FOutput);
    return out;
}

void SimMeter::Send(uint8_t code, const std::vector<uint8_t>& payload, uint64_t nowMs) {
    // FAnswering is the command code only while Receive runs Obey and is -1 otherwise. This means
    // live frames and stored answers from Advance are never held.
    if (FAnswering >= 0 && FHolding.test(size_t(FAnswering))) {
        FKept.push_back({uint8_t(FAnswering), SimFrame::Build(code, payload)});
        return;
    }
    FOutput.push_back({nowMs, SimFrame::Build(code, payload)});
}

size_t SimMeter::ReleaseAnswers(size_t count, uint64_t nowMs) {
    // Held answers go out oldest first, all with the same release time.
    count = std::min(count, FKept.size());
    for (size_t i = 0; i < count; ++i)
        FOutput.push_back({nowMs, std::move(FKept[i].Frame)});
    FKept.erase(FKept.begin(), FKept.begin() + static_cast<long>(count));
    return count;
}

void SimMeter::HoldAnswers(uint8_t commandCode, bool hold, uint64_t nowMs) {
    // Turning hold off for a code lets out only that code's kept answers. Answers kept for other
    // codes stay, in their original order.
    FHolding.set(commandCode, hold);
    if (hold)
        return;
    std::vector<Kept> still;
    for (Kept& k : FKept)
        if (k.Code == commandCode)
            FOutput.push_back({nowMs, std::move(k.Frame)});
        else
            still.push_back(std::move(k));
    FKept.swap(still);
}

void SimMeter::Ack(const uint8_t (&text)[2], uint64_t nowMs) { Send(fcAck, {text[0], text[1]}, nowMs); }

void SimMeter::Receive(const uint8_t* data, size_t count, uint64_t nowMs) {
    FInput.insert(FInput.end(), data, data + count);
    for (;;) {
        size_t i = 0;
        while (i + 1 < FInput.size() && !(FInput[i] == Header0 && FInput[i + 1] == Header1))
            ++i;
        if (i + 1 >= FInput.size()) {
            // When no full header is found, the buffer is dropped except a trailing Header0, which
            // may pair with the first byte of the next chunk.
            const bool keepLast = !FInput.empty() && FInput.back() == Header0;
            FInput.erase(FInput.begin(), FInput.end() - (keepLast ? 1 : 0));
            return;
        }
        FInput.erase(FInput.begin(), FInput.begin() + static_cast<long>(i));
        // Two header bytes and two length bytes are needed before the length can be read.
        if (FInput.size() < 4)
            return;
        const size_t length = SimFrame::Word(&FInput[2]);
        if (length < 3 || length > MaxCommandLength) {
            Ack(AckEr, nowMs);
            // Only the header is dropped, not the whole frame, so a real header inside the
            // rejected bytes can still be found on the next pass.
            FInput.erase(FInput.begin(), FInput.begin() + 2);
            continue;
        }
        // A frame is the header, a 2-byte length, and then length bytes. Those are the code, the
        // parameters and a 2-byte sum, so the parameter count is length - 3.
        if (FInput.size() < length + 4)
            return;
        const std::vector<uint8_t> frame(FInput.begin(), FInput.begin() + static_cast<long>(length + 4));
        FInput.erase(FInput.begin(), FInput.begin() + static_cast<long>(length + 4));
        const uint16_t sum = static_cast<uint16_t>(SimFrame::Sum(frame.data(), frame.size()));
        if (sum != SimFrame::Word(&frame[length + 2]))
            Ack(AckEr, nowMs);
        else {
            // The code is recorded here so that Send can hold any reply Obey makes to this
            // command.
            FAnswering = frame[4];
            Obey(frame.data(), frame.size(), nowMs);
            FAnswering = -1;
        }
    }
}

bool SimMeter::SelectFunction(uint8_t code) {
    if (!SimFunctions::Find(FModel, code))
        return false;
    FFunction = code;
    FRange = 0;
    ResetModes();
    return true;
}

bool SimMeter::SelectRange(uint8_t range) {
    const SimFunction* f = SimFunctions::Find(FModel, FFunction);
    // Range 0 means autorange. Ranges 1 to the number of ranges select one range. Pulse output
    // takes no range.
    if (!f || FFunction == mcPulseOut || range > f->Ranges.size())
        return false;
    FRange = range;
    return true;
}

bool SimMeter::SwitchAggregates(Aggregation which, const uint8_t* p, size_t n) {
    const bool maxMin = which == Aggregation::MaxMin;
    bool& mode = maxMin ? FMaxMin : FPeak;
    // Max/min and peak exclude each other, and peak is refused in pulse output.
    const bool allowed = maxMin ? !FPeak : !FMaxMin && FFunction != mcPulseOut;
    if (n == 1 && p[0] == 1 && allowed) {
        if (!mode) {
            mode = true;
            FAggregate = agMax;
            FCount = 0;
        } else if (maxMin) {
            // Repeating the on command cycles max/min through Max, Avg and Min, while peak toggles
            // between Max and Min. FCount is reset only when the mode is first switched on, so the
            // aggregates keep running across the cycling.
            FAggregate = FAggregate == agMax ? agAvg : FAggregate == agAvg ? agMin : agMax;
        } else {
            FAggregate = FAggregate == agMax ? agMin : agMax;
        }
        return true;
    }
    if (n == 1 && p[0] == 0) {
        mode = false;
        FAggregate = agNone;
        return true;
    }
    return false;
}

void SimMeter::ResetModes() {
    FHold = false;
    FHzView = false;
    FRelative = false;
    FMaxMin = false;
    FPeak = false;
    FAggregate = agNone;
}

void SimMeter::SetAutoSaveRunning(bool running, uint64_t nowMs) {
    FAutoSave = running;
    if (!running)
        return;
    FAutoSaveStart = nowMs;
    // Auto-save turned on from outside only marks the meter as auto-saving: the next save never
    // falls due and the duration never runs out, so Advance stores nothing.
    FAutoSaveNext = UINT64_MAX; // nothing falls due: no record is stored
    FAutoSaveInterval = 0;
    FAutoSaveDuration = UINT32_MAX;
}

void SimMeter::Obey(const uint8_t* frame, size_t size, uint64_t nowMs) {
    const uint8_t code = frame[4];
    // A silenced command gets no answer at all, not even an error acknowledgement, and that
    // includes memory commands.
    if (FSilent.test(code))
        return;
    const uint8_t* p = frame + 5;
    // The length check in Receive guarantees size is at least 7, so this subtraction cannot wrap.
    const size_t n = size - 7; // parameter bytes
    const bool guarded = n == 1 && p[0] == CommandGuardByte;
    SimMemory::Reply reply;
    if (FMemory.Obey(code, p, n, FAutoSave, reply)) {
        if (reply.IsFrame)
            Send(reply.FrameCode, reply.Payload, nowMs);
        else
            Ack(reply.Ok ? AckOk : AckNo, nowMs);
        return;
    }
    bool ok = false;
    switch (code) {
    case ccFunction:
        ok = n == 1 && SelectFunction(p[0]);
        break;
    case ccRange:
        ok = n == 1 && SelectRange(p[0]);
        break;
    case ccHzView:
        if (guarded) {
            const SimFunction* f = SimFunctions::Find(FModel, FFunction);
            ok = f && f->HasHz;
            if (ok)
                FHzView = !FHzView;
        }
        break;
    case ccRelative:
        if (n == 5 && p[0] == 1) {
            FRelative = true;
            FReference = SimFrame::Float(p + 1);
            // A non-finite reference is refused, and relative mode stays off.
            ok = std::isfinite(FReference);
            FRelative = ok;
        } else if (n == 1 && p[0] == 0) {
            FRelative = false;
            ok = true;
        }
        break;
    case ccMaxMin:
        ok = SwitchAggregates(Aggregation::MaxMin, p, n);
        break;
    case ccPeak:
        ok = SwitchAggregates(Aggregation::Peak, p, n);
        break;
    case ccHold:
        if (guarded) {
            // Entering hold freezes the current reading, and Measure returns it until hold is
            // switched off.
            if (!FHold)
                FHeld = Measure();
            FHold = !FHold;
            ok = true;
        }
        break;
    case ccStream:
        if (n == 1 && p[0] <= 1) {
            // Only a switch from off to on schedules the first live frame, one interval later.
            // Sending on again while already streaming keeps the existing schedule.
            if (p[0] == 1 && !FStreaming)
                FNextLive = nowMs + FLiveInterval;
            FStreaming = p[0] == 1;
            ok = true;
        }
        break;
    case ccSaveCurrent:
        ok = guarded && !FAutoSave && !FMemory.Full();
        if (ok)
            StoreReading(nowMs);
        break;
    case ccAutoSaveStart:
        // The interval is in seconds (p[0]) and the duration in minutes (the word), and both must
        // be nonzero. Example: interval 5 started at 1000 ms makes the first save due at 6000 ms.
        if (n == 3 && p[0] > 0 && SimFrame::Word(p + 1) > 0) {
            FAutoSave = true;
            FAutoSaveInterval = p[0];
            FAutoSaveDuration = SimFrame::Word(p + 1);
            FAutoSaveStart = nowMs;
            FAutoSaveNext = nowMs + FAutoSaveInterval * 1000ULL;
            ok = true;
        }
        break;
    case ccAutoSaveStop:
        ok = guarded;
        if (ok)
            FAutoSave = false;
        break;
    case ccFreqDuty:
        if (FModel == 'C' && n == 8) {
            const float freq = SimFrame::Float(p);
            const float duty = SimFrame::Float(p + 4);
            ok = freq >= 0.5f && freq <= 4800.0f && duty >= 0.0f && duty <= 100.0f;
            if (ok) {
                FPulseFreq = freq;
                FPulseDuty = duty;
            }
        }
        break;
    case ccSetClock:
        if (FModel == 'C' && n == 4) {
            const SimFrame::DateTime t = SimFrame::Unpack(SimFrame::Long(p));
            ok = SimFrame::IsValid(t);
            if (ok)
                FClockOffset = EpochSeconds(t) - (FClockBase + int64_t(nowMs / 1000));
        }
        break;
    default:
        break;
    }
    Ack(ok ? AckOk : AckNo, nowMs);
}

SimMeter::Measured SimMeter::Measure() {
    if (FHold)
        return FHeld;
    Measured m;
    const SimFunction* f = SimFunctions::Find(FModel, FFunction);
    if (!f)
        return m;
    const uint64_t n = ++FSample;
    if (FFunction == mcPulseOut) { // stored as frequency with the duty beside it
        m.Main = static_cast<float>(RoundTo(FPulseFreq, 1));
        m.MainDisplay = 0x10;
        m.MainUnit = ucHz;
        m.HasAux = true;
        m.Aux = static_cast<float>(RoundTo(FPulseDuty, 1));
        m.AuxDisplay = 0x10;
        m.AuxUnit = ucPercent;
        return m;
    }
    size_t index = f->Ranges.size() - 1;
    if (FRange == 0) {
        for (size_t i = 0; i < f->Ranges.size(); ++i)
            if (std::fabs(f->Input / f->Ranges[i].Scale) < SimFunctions::FullScale(FModel, f->Ranges[i]) * 0.98) {
                index = i;
                break;
            }
    } else {
        // A manual range r maps to index r - 1, limited to the last range.
        index = std::min<size_t>(FRange - 1u, f->Ranges.size() - 1);
    }
    const SimRange& r = f->Ranges[index];
    const double fullScale = SimFunctions::FullScale(FModel, r);
    const double step = std::pow(10.0, -r.Decimals);
    // The variation is repeatable: a gain wobble of up to ±0.04% plus an offset of -2 to +2
    // display steps taken from n * 7919 % 5.
    const double raw = f->Input / r.Scale * (1 + 0.0004 * std::sin(double(n) * 0.9)) + double(int(n * 7919 % 5) - 2) * step;
    double value = RoundTo(raw, r.Decimals);
    uint8_t state = vstNormal;
    // Any value at or beyond full scale is reported as overload (negative overload if the value is
    // below zero), and the value itself is zeroed.
    if (std::fabs(value) >= fullScale) {
        state = value < 0 ? vstNegOL : vstOL;
        value = 0;
    }
    if (state == vstNormal) {
        if (FRelative)
            value = RoundTo(value - FReference, r.Decimals);
        if (FMaxMin || FPeak) {
            // Peak adds a swing of up to ±3 display steps, so its max and min separate from the
            // plain reading.
            const double swing = FPeak ? step * 3 * std::sin(double(n) * 2.3) : 0; // peaks catch short spikes
            const float v = static_cast<float>(value + swing);
            if (FCount == 0) {
                FMax = FMin = v;
                FSum = 0;
            }
            FMax = std::max(FMax, v);
            FMin = std::min(FMin, v);
            FSum += v;
            ++FCount;
            value = FAggregate == agMin ? FMin : FAggregate == agAvg ? RoundTo(FSum / double(FCount), r.Decimals) : FMax;
        }
    }
    m.Main = static_cast<float>(value);
    // The display byte carries the decimals in its high nibble and the value state in its low
    // nibble.
    m.MainDisplay = static_cast<uint8_t>((r.Decimals << 4) | state);
    m.MainUnit = r.Unit;
    m.Range = static_cast<uint8_t>(index + 1);
    // Only voltage units flash, and only on overload or when the value's magnitude is at least 30.
    m.Flash = (r.Unit == ucVDC || r.Unit == ucVAC || r.Unit == ucVADC) && (state != vstNormal || std::fabs(value) >= 30);
    if (FFunction == mcHz) {
        m.HasAux = true;
        m.Aux = static_cast<float>(RoundTo(50.0 + 0.1 * std::sin(double(n)), 1));
        m.AuxDisplay = 0x10;
        m.AuxUnit = ucPercent;
    } else if (FHzView && f->HasHz) {
        m.HasAux = true;
        m.Aux = static_cast<float>(RoundTo(50.0 + 0.01 * double(int(n % 3) - 1), 2));
        m.AuxDisplay = 0x20;
        m.AuxUnit = ucHz;
    }
    m.HasBar = f->Bar;
    return m;
}

std::vector<uint8_t> SimMeter::ReadingBytes(const Measured& m) const {
    uint8_t s1 = 0, s2 = 0;
    if (m.HasAux)
        s1 |= sbAux;
    if (FAutoSave)
        s1 |= sbAutoStore;
    if (m.HasBar)
        s1 |= sbBar;
    if (FRelative)
        s1 |= sbRelative;
    if (FMaxMin)
        s1 |= sbMaxMin;
    if (FPeak)
        s1 |= sbPeak;
    if (FHold)
        s1 |= sbHold;
    if (FRange == 0)
        s2 |= sbAutoRange;
    if (m.Flash)
        s2 |= sbFlash;
    if (FAggregate == agMax || FAggregate == agMin)
        s2 |= sbAggregateLo;
    if (FAggregate == agAvg || FAggregate == agMin)
        s2 |= sbAggregateHi;
    // The layout is: two status bytes, the function, the range, the main float, its display byte
    // and its unit. The aux float, display byte and unit follow when present, and then a bar float
    // equal to the main value.
    std::vector<uint8_t> out{s1, s2, FFunction, m.Range};
    SimFrame::PutFloat(out, m.Main);
    out.push_back(m.MainDisplay);
    out.push_back(m.MainUnit);
    if (m.HasAux) {
        SimFrame::PutFloat(out, m.Aux);
        out.push_back(m.AuxDisplay);
        out.push_back(m.AuxUnit);
    }
    if (m.HasBar)
        SimFrame::PutFloat(out, m.Main);
    return out;
}

std::vector<uint8_t> SimMeter::PulseBytes() const {
    std::vector<uint8_t> out{0, 0, mcPulseOut, 1};
    SimFrame::PutFloat(out, FPulseFreq);
    SimFrame::PutFloat(out, FPulseDuty);
    // The width in ms is duty / 100 / frequency * 1000. Example: 1000 Hz at 25% gives 0.25 ms.
    SimFrame::PutFloat(out, FPulseDuty / 100.0f / FPulseFreq * 1000.0f); // width in ms
    out.push_back(3);
    return out;
}

std::vector<uint8_t> SimMeter::LiveFrame(uint64_t nowMs) {
    if (FFunction == mcPulseOut)
        return SimFrame::Build(fcLive, PulseBytes());
    std::vector<uint8_t> payload = ReadingBytes(Measure());
    // While auto-save runs, live frames carry the whole minutes elapsed since it started.
    if (FAutoSave)
        SimFrame::PutWord(payload, static_cast<uint16_t>((nowMs - FAutoSaveStart) / 60000));
    return SimFrame::Build(fcLive, payload);
}

void SimMeter::StoreReading(uint64_t nowMs) {
    // When the memory is full, the reading is skipped without any signal.
    if (!FMemory.Full())
        FMemory.Store({SimFrame::Pack(Clock(nowMs)), ReadingBytes(Measure())});
}

uint64_t SimMeter::NextEventMs() const {
    uint64_t next = UINT64_MAX;
    if (FStreaming)
        next = FNextLive;
    if (FAutoSave)
        next = std::min(next, FAutoSaveNext);
    return next;
}

void SimMeter::Advance(uint64_t nowMs) {
    if (FStreaming) {
        // Example: next due at 1000, interval 500 and now 4200. Since 4200 > 3000, next becomes
        // 4200 - 200 = 4000, so one frame goes out at 4000 and the next is due at 4500.
        if (nowMs > FNextLive + 2000) // nobody listened for a while: no backlog of old readings
            FNextLive = nowMs - (nowMs - FNextLive) % FLiveInterval;
        while (FNextLive <= nowMs) {
            FOutput.push_back({FNextLive, LiveFrame(FNextLive)});
            FNextLive += FLiveInterval;
        }
    }
    while (FAutoSave && FAutoSaveNext <= nowMs) {
        // Saving stops once a due time passes the start plus the duration in minutes. A save that
        // falls due exactly at the end is still stored.
        if (FAutoSaveNext > FAutoSaveStart + FAutoSaveDuration * 60000ULL) {
            FAutoSave = false;
            break;
        }
        // Each record is stamped with its due time, not nowMs, so a late call to Advance stores
        // the same records it would have stored on time.
        StoreReading(FAutoSaveNext);
        FAutoSaveNext += FAutoSaveInterval * 1000ULL;
    }
}
