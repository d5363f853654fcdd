#pragma once

#include "meter/commands/TCommandCode.h"
#include "models/CommandFrameSet.h"

#include <array>
#include <cstdint>
#include <span>

// The command frames of one program: fixed frames, sent as stored, and templates that are
// completed in place just before each send (parameters, then the checksum) and keep their last
// completion until the next. The frames a model does not carry are empty spans.
class CommandFrames {
public:
    using Frame8 = std::array<uint8_t, 8>;
    using Frame9 = std::array<uint8_t, 9>;
    using Frame10 = std::array<uint8_t, 10>;
    using Frame11 = std::array<uint8_t, 11>;
    using Frame12 = std::array<uint8_t, 12>;
    using Frame15 = std::array<uint8_t, 15>;
    using Bytes = std::span<const uint8_t>;

    explicit CommandFrames(const CommandFrameSet& carried);

    // The function-select frame of a measure code; empty for 16, 26, 31, codes outside 1..30 and
    // the functions the model does not have.
    Bytes FunctionFrames(int measureCode) const;

    // Fixed frames.
    const Frame8 AutoRangeFrame;
    const Frame8 HzViewFrame;
    const Frame8 RelativeOffFrame;
    const Frame8 MaxMinOnFrame;
    const Frame8 MaxMinOffFrame;
    const Frame8 PeakOnFrame;
    const Frame8 PeakOffFrame;
    const Frame8 HoldFrame;
    const Frame8 StreamOnFrame;
    const Frame8 StreamOffFrame;
    const Frame8 SaveCurrentFrame;
    const Frame8 AutoSaveStopFrame;
    const Frame9 DeleteAllFrame;
    const Frame8 QueryCountFrame;
    const Frame8 MemoryStateFrame;
    const Frame8 DeviceInfoFrame;

    // Templates as last completed (before the first completion: parameters and checksum 0).
    Bytes ManualRangeFrame() const { return FManualRangeFrame; }
    Bytes RelativeOnFrame() const { return FRelativeOnFrame; }
    Bytes ReadIndexFrame() const { return FReadIndexFrame; }

    // Completing a template; each returns the completed frame.
    Bytes CompleteManualRangeFrame(int rangeNumber);
    Bytes CompleteRelativeOnFrame(float referenceValue);
    // The interval fills one byte and the duration two: values outside them are clamped to
    // 0..255 and 0..65535 rather than cut to their low bits.
    Bytes CompleteAutoSaveStartFrame(int intervalSeconds, int durationMinutes);
    Bytes CompleteReadIndexFrame(int recordNumber);   // low 16 bits
    Bytes CompleteDeleteIndexFrame(int recordNumber); // low 16 bits
    Bytes CompleteFreqDutyFrame(float frequency, float duty);
    Bytes CompleteSetClockFrame(uint32_t packedDateTime);

    // 28 function frames + 23 named frames.
    static constexpr int FrameCount = 51;

private:
    CommandFrameSet FCarried;
    std::array<Frame8, 32> FFunctionFrames{};
    Frame8 FManualRangeFrame{};
    Frame12 FRelativeOnFrame{};
    Frame10 FAutoSaveStartFrame{};
    Frame9 FReadIndexFrame{};
    Frame9 FDeleteIndexFrame{};
    Frame15 FFreqDutyFrame{};
    Frame11 FSetClockFrame{};
};
