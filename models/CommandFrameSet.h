#pragma once

#include "models/MeterModel.h"

#include <bitset>
#include <vector>

// The command frames of the meter protocol, one per command variant. Function selects one frame
// per selectable measure code.
enum class FrameId {
    Function,
    AutoRange,
    ManualRange,
    HzView,
    RelativeOn,
    RelativeOff,
    MaxMinOn,
    MaxMinOff,
    PeakOn,
    PeakOff,
    Hold,
    StreamOn,
    StreamOff,
    SaveCurrent,
    AutoSaveStart,
    AutoSaveStop,
    ReadIndex,
    DeleteIndex,
    DeleteAll,
    QueryCount,
    MemoryState,
    FreqDuty,
    SetClock,
    DeviceInfo,
};

// How a frame is handed to the link: one Transmit call per byte, or the whole frame in one call.
enum class SendWay { ByteWise, Block };

// The frames a model carries and how it writes them.
class CommandFrameSet {
public:
    CommandFrameSet(std::bitset<32> functionCodes, std::vector<FrameId> absent,
                    std::vector<FrameId> blockWrites)
        : FFunctionCodes(functionCodes), FAbsent(std::move(absent)), FBlockWrites(std::move(blockWrites)) {}

    // Whether the model has a function frame for the measure code.
    bool CarriesFunction(int measureCode) const {
        return measureCode >= 0 && measureCode < 32 && FFunctionCodes.test(static_cast<size_t>(measureCode));
    }

    // Whether the model has the frame at all (Function: any function frame).
    bool Carries(FrameId frame) const;

    // How the model's handlers write the frame. The count query is written byte by byte from its
    // button; Read-ALL and opening the tab "  Read And Delete  ", where the model does so, send it
    // in one block (ReadBackVariant, ModelProfile::HandlesTabChange).
    SendWay WayOf(FrameId frame) const;

private:
    std::bitset<32> FFunctionCodes;
    std::vector<FrameId> FAbsent;
    std::vector<FrameId> FBlockWrites;
};

CommandFrameSet CommandFrameSetFor(MeterModel model);
