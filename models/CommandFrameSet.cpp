/*
 * Builds each model's frame set: a bitset of measure codes with a function frame, frames the model
 * lacks and frames sent in one block.
 */
#include "models/CommandFrameSet.h"
#include "models/TMeasureCode.h"

#include <algorithm>

bool CommandFrameSet::Carries(FrameId frame) const {
    // Function is present when any code has a frame; every other frame is present unless listed as
    // absent.
    if (frame == FrameId::Function)
        return FFunctionCodes.any();
    return std::find(FAbsent.begin(), FAbsent.end(), frame) == FAbsent.end();
}

SendWay CommandFrameSet::WayOf(FrameId frame) const {
    // Frames not listed as block writes go byte by byte.
    return std::find(FBlockWrites.begin(), FBlockWrites.end(), frame) != FBlockWrites.end() ? SendWay::Block
                                                                                              : SendWay::ByteWise;
}

CommandFrameSet CommandFrameSetFor(MeterModel model) {
    // Selectable measure codes: 1..15, 17..25 and 27..30; 16, 26 and 31 have no frame.
    std::bitset<32> codes;
    for (int code = mcLoZV; code <= mcVFC; ++code)
        if (code != 16 && code != mcNCV)
            codes.set(static_cast<size_t>(code));
    switch (model) {
    case MeterModel::A:
    case MeterModel::B: {
        // A and B lack the 600 A and pulse-output function frames and the FreqDuty and SetClock
        // frames; only B sends StreamOn and StreamOff in one block.
        codes.reset(mcADC600A);
        codes.reset(mcAAC600A);
        codes.reset(mcPulseOut);
        std::vector<FrameId> blocks;
        if (model == MeterModel::B)
            blocks = {FrameId::StreamOn, FrameId::StreamOff};
        return CommandFrameSet(codes, {FrameId::FreqDuty, FrameId::SetClock}, blocks);
    }
    case MeterModel::C:
        break;
    }
    // Model C keeps every code and frame; only ReadIndex goes in one block.
    return CommandFrameSet(codes, {}, {FrameId::ReadIndex});
}
