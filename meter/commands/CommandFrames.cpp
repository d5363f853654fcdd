/*
 * Builds a model's command frames once. Fixed frames get their checksum in the constructor, while
 * parameterised frames start as zeroed Shell templates that a Complete call fills and checksums
 * just before sending. Multi-byte values go low byte first, and floats go as their raw IEEE bits.
 * FunctionFrames, CompleteFreqDutyFrame and CompleteSetClockFrame return an empty span for
 * anything the CommandFrameSet does not carry.
 */
#include "meter/commands/CommandFrames.h"
#include "meter/frames/MeterFrame.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace {

// A frame of N bytes: header, length (N - 4), code and the leading parameters; the rest zero.
template <size_t N> std::array<uint8_t, N> Shell(uint8_t code, std::initializer_list<uint8_t> params = {}) {
    // N below 260 keeps the length byte N - 4 within one byte: 259 gives 255.
    static_assert(N >= 8 && N < 260);
    std::array<uint8_t, N> f{};
    f[0] = MeterFrame::HeaderByte0;
    f[1] = MeterFrame::HeaderByte1;
    f[2] = static_cast<uint8_t>(N - 4);
    f[3] = 0;
    f[4] = code;
    // Parameters start right after the code, at offset 5, and the bytes after them stay zero.
    std::copy(params.begin(), params.end(), f.begin() + 5);
    return f;
}

template <size_t N> std::array<uint8_t, N> Fixed(uint8_t code, std::initializer_list<uint8_t> params) {
    std::array<uint8_t, N> f = Shell<N>(code, params);
    // The checksum is filled in only after Shell has placed the parameters.
    MeterFrame::CompleteChecksum(f.data(), static_cast<int>(N));
    return f;
}

CommandFrames::Frame8 Fixed8(uint8_t code, uint8_t param) { return Fixed<8>(code, {param}); }

// Low byte first: 0x1234 becomes 34 12.
void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutLong(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

// The float's bit pattern goes out, not its value: 1.0f is 0x3F800000, sent as 00 00 80 3F.
void PutSingle(uint8_t* at, float value) { PutLong(at, std::bit_cast<uint32_t>(value)); }

// The returned span views the member template itself, so the next completion of the same template
// overwrites what an earlier caller holds.
template <size_t N> CommandFrames::Bytes Completed(std::array<uint8_t, N>& frame) {
    MeterFrame::CompleteChecksum(frame.data(), static_cast<int>(N));
    return frame;
}

} // namespace

CommandFrames::CommandFrames(const CommandFrameSet& carried)
    : AutoRangeFrame(Fixed8(ccRange, 0x00)), HzViewFrame(Fixed8(ccHzView, CommandGuardByte)),
      RelativeOffFrame(Fixed8(ccRelative, 0x00)), MaxMinOnFrame(Fixed8(ccMaxMin, 0x01)),
      MaxMinOffFrame(Fixed8(ccMaxMin, 0x00)), PeakOnFrame(Fixed8(ccPeak, 0x01)), PeakOffFrame(Fixed8(ccPeak, 0x00)),
      HoldFrame(Fixed8(ccHold, CommandGuardByte)), StreamOnFrame(Fixed8(ccStream, 0x01)),
      StreamOffFrame(Fixed8(ccStream, 0x00)), SaveCurrentFrame(Fixed8(ccSaveCurrent, CommandGuardByte)),
      AutoSaveStopFrame(Fixed8(ccAutoSaveStop, CommandGuardByte)),
      DeleteAllFrame(Fixed<9>(ccDeleteAll, {static_cast<uint8_t>(DeleteAllGuardWord & 0xFF),
                                            static_cast<uint8_t>(DeleteAllGuardWord >> 8)})),
      QueryCountFrame(Fixed8(ccQueryCount, CommandGuardByte)),
      MemoryStateFrame(Fixed8(ccMemoryState, CommandGuardByte)),
      DeviceInfoFrame(Fixed8(ccDeviceInfo, CommandGuardByte)), FCarried(carried),
      FManualRangeFrame(Shell<8>(ccRange)), FRelativeOnFrame(Shell<12>(ccRelative, {0x01})),
      FAutoSaveStartFrame(Shell<10>(ccAutoSaveStart)), FReadIndexFrame(Shell<9>(ccReadIndex)),
      FDeleteIndexFrame(Shell<9>(ccDeleteIndex)), FFreqDutyFrame(Shell<15>(ccFreqDuty)),
      FSetClockFrame(Shell<11>(ccSetClock)) {
    // Each slot's parameter is its own index, so slot 5 selects measure code 5; FunctionFrames
    // decides which slots are ever handed out.
    for (int code = 0; code < static_cast<int>(FFunctionFrames.size()); ++code)
        FFunctionFrames[static_cast<size_t>(code)] = Fixed8(ccFunction, static_cast<uint8_t>(code));
}

CommandFrames::Bytes CommandFrames::FunctionFrames(int measureCode) const {
    // The array is indexed only for codes that CarriesFunction accepts; every other code gives an
    // empty span.
    if (!FCarried.CarriesFunction(measureCode))
        return {};
    return FFunctionFrames[static_cast<size_t>(measureCode)];
}

CommandFrames::Bytes CommandFrames::CompleteManualRangeFrame(int rangeNumber) {
    FManualRangeFrame[5] = static_cast<uint8_t>(rangeNumber & 0xFF);
    return Completed(FManualRangeFrame);
}

CommandFrames::Bytes CommandFrames::CompleteRelativeOnFrame(float referenceValue) {
    FRelativeOnFrame[5] = 0x01;
    PutSingle(&FRelativeOnFrame[6], referenceValue);
    return Completed(FRelativeOnFrame);
}

CommandFrames::Bytes CommandFrames::CompleteAutoSaveStartFrame(int intervalSeconds, int durationMinutes) {
    // Clamped rather than masked: an interval of 300 becomes 255, not 44.
    FAutoSaveStartFrame[5] = static_cast<uint8_t>(std::clamp(intervalSeconds, 0, 0xFF));
    PutWord(&FAutoSaveStartFrame[6], static_cast<uint16_t>(std::clamp(durationMinutes, 0, 0xFFFF)));
    return Completed(FAutoSaveStartFrame);
}

CommandFrames::Bytes CommandFrames::CompleteReadIndexFrame(int recordNumber) {
    // Masked, not clamped: record 70000 becomes 4464.
    PutWord(&FReadIndexFrame[5], static_cast<uint16_t>(recordNumber & 0xFFFF));
    return Completed(FReadIndexFrame);
}

CommandFrames::Bytes CommandFrames::CompleteDeleteIndexFrame(int recordNumber) {
    PutWord(&FDeleteIndexFrame[5], static_cast<uint16_t>(recordNumber & 0xFFFF));
    return Completed(FDeleteIndexFrame);
}

CommandFrames::Bytes CommandFrames::CompleteFreqDutyFrame(float frequency, float duty) {
    // A model without this frame gets an empty span, and the template is left untouched.
    if (!FCarried.Carries(FrameId::FreqDuty))
        return {};
    PutSingle(&FFreqDutyFrame[5], frequency);
    PutSingle(&FFreqDutyFrame[9], duty);
    return Completed(FFreqDutyFrame);
}

CommandFrames::Bytes CommandFrames::CompleteSetClockFrame(uint32_t packedDateTime) {
    if (!FCarried.Carries(FrameId::SetClock))
        return {};
    PutLong(&FSetClockFrame[5], packedDateTime);
    return Completed(FSetClockFrame);
}
