#pragma once

#include "bridge/sim/SimFrame.h"
#include "bridge/sim/SimFunctions.h"
#include "bridge/sim/SimMemory.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

// The simulated meter behind the bridge's UART. It reassembles the command frames the host writes,
// obeys them and answers with acknowledgements, recalled records and replies, and streams live
// readings while the stream is on. Time is the simulation clock in milliseconds; the meter's own
// calendar clock is `clockBase` (seconds since 1970, local time) at simulation time 0.
class SimMeter {
public:
    struct Sent {
        uint64_t AtMs;
        std::vector<uint8_t> Frame;
    };
    using Record = SimMemory::Record;

    SimMeter(char model, uint32_t deviceId, int64_t clockBase);

    void SetModel(char model);
    void SetLiveInterval(uint32_t ms) { FLiveInterval = ms ? ms : 1; }
    uint32_t LiveInterval() const { return FLiveInterval; }

    // Bytes the host wrote, arriving at nowMs; each complete command frame is obeyed.
    void Receive(const uint8_t* data, size_t count, uint64_t nowMs);
    // Sends the live readings and takes the auto-saves that are due by nowMs.
    void Advance(uint64_t nowMs);
    // When the next live reading or auto-save is due; UINT64_MAX when nothing is.
    uint64_t NextEventMs() const;
    // Frames sent since the last call, oldest first.
    std::vector<Sent> TakeOutput();

    // State, for tests and the control interface.
    const std::vector<Record>& Records() const { return FMemory.Records(); }
    SimMemory& Memory() { return FMemory; }
    // The meter neither obeys nor answers commands with this code while silent.
    void SetSilent(uint8_t commandCode, bool silent) { FSilent.set(commandCode, silent); }
    // While held, the meter obeys commands with this code at once but keeps what it sends in answer
    // to them; released, the answers it kept go out at nowMs, in order.
    void HoldAnswers(uint8_t commandCode, bool hold, uint64_t nowMs);
    // Lets the oldest `count` answers kept go out at nowMs, whatever they answer; later ones are
    // still kept. Returns how many went.
    size_t ReleaseAnswers(size_t count, uint64_t nowMs);
    // How many answers the meter keeps now.
    size_t KeptAnswers() const { return FKept.size(); }
    // Auto-save runs (as the meter reports it) without storing anything, until stopped.
    void SetAutoSaveRunning(bool running, uint64_t nowMs);

private:
    struct Measured {
        float Main = 0;
        uint8_t MainDisplay = 0;
        uint8_t MainUnit = 0;
        uint8_t Range = 1;
        bool HasAux = false;
        float Aux = 0;
        uint8_t AuxDisplay = 0;
        uint8_t AuxUnit = 0;
        bool HasBar = false;
        bool Flash = false;
    };

    // The two modes that aggregate readings: max/min with the average, and peak.
    enum class Aggregation { MaxMin, Peak };

    // The frame a live reading would carry now (advances the sample counter).
    std::vector<uint8_t> LiveFrame(uint64_t nowMs);
    SimFrame::DateTime Clock(uint64_t nowMs) const;
    void Obey(const uint8_t* frame, size_t size, uint64_t nowMs);
    void Send(uint8_t code, const std::vector<uint8_t>& payload, uint64_t nowMs);
    void Ack(const uint8_t (&text)[2], uint64_t nowMs);
    bool SelectFunction(uint8_t code);
    bool SelectRange(uint8_t range);
    void StoreReading(uint64_t nowMs);
    Measured Measure();
    // Status bytes, codes, values: the reading part shared by live frames and records.
    std::vector<uint8_t> ReadingBytes(const Measured& m) const;
    std::vector<uint8_t> PulseBytes() const;
    void ResetModes();
    // "1" switches the mode on at the maximum, with fresh extremes, or steps to its next aggregate
    // (max/min: maximum, average, minimum; peak: maximum, minimum); "0" switches it off. Max/min is
    // refused while peak is on; peak while max/min is on and in pulse output. False for a refusal or
    // any other parameter.
    bool SwitchAggregates(Aggregation which, const uint8_t* p, size_t n);

    char FModel;
    int64_t FClockBase;
    int64_t FClockOffset = 0;
    std::vector<uint8_t> FInput; // command bytes not yet forming a frame
    std::vector<Sent> FOutput;

    uint8_t FFunction = 2;
    uint8_t FRange = 0; // 0 = auto range, else the manual range number
    bool FStreaming = false;
    uint32_t FLiveInterval = 333;
    uint64_t FNextLive = 0;
    uint64_t FSample = 0;

    bool FHold = false;
    Measured FHeld;
    bool FHzView = false;
    bool FRelative = false;
    float FReference = 0;
    bool FMaxMin = false;
    bool FPeak = false;
    uint8_t FAggregate = 0;
    float FMax = 0, FMin = 0;
    double FSum = 0;
    uint64_t FCount = 0;

    bool FAutoSave = false;
    uint64_t FAutoSaveStart = 0;
    uint64_t FAutoSaveNext = 0;
    uint32_t FAutoSaveInterval = 0;
    uint32_t FAutoSaveDuration = 0;

    float FPulseFreq = 1000;
    float FPulseDuty = 50;

    SimMemory FMemory;
    std::bitset<256> FSilent;
    std::bitset<256> FHolding;
    struct Kept {
        uint8_t Code; // of the command it answers
        std::vector<uint8_t> Frame;
    };
    std::vector<Kept> FKept;
    int FAnswering = -1; // the code of the command being obeyed, while it is
};
