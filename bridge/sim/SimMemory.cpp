/*
 * Keeps the simulated meter's stored records and answers the memory commands from them. Obey first
 * clears the reply. It then, by command code, fills a recall or reply frame, or sets Ok for an
 * acknowledgement, and returns false for any other code so the caller handles that command. Record
 * indices in commands count from 1. Store stops at Capacity, while SetRecords lets a test load up
 * to MaxRecords.
 */
#include "bridge/sim/SimMemory.h"

#include "bridge/sim/MeterProtocol.h"
#include "bridge/sim/SimFrame.h"

#include <algorithm>

using namespace MeterProtocol;

SimMemory::SimMemory(char model, uint32_t deviceId) : FModel(model), FDeviceId(deviceId) {}

// The check is against Capacity (9999), so after SetRecords has loaded more than that, Store
// refuses every further record.
bool SimMemory::Store(Record record) {
    if (Full())
        return false;
    FRecords.push_back(std::move(record));
    return true;
}

void SimMemory::SetRecords(std::vector<Record> records) {
    // Only the first MaxRecords entries are kept; the rest are dropped.
    if (records.size() > MaxRecords)
        records.resize(MaxRecords);
    FRecords = std::move(records);
}

void SimMemory::SetDeviceInfo(const std::string& text, uint32_t id) {
    // The text is cut to 11 bytes, which is the width of the text field in the device-information
    // reply.
    FDeviceText = text.substr(0, 11);
    FDeviceId = id;
}

bool SimMemory::Obey(uint8_t code, const uint8_t* p, size_t n, bool autoSaving, Reply& reply) {
    // A query counts as guarded only with exactly one parameter byte, and that byte must equal
    // CommandGuardByte.
    const bool guarded = n == 1 && p[0] == CommandGuardByte;
    reply = Reply{};
    switch (code) {
    case ccReadIndex:
        if (n == 2) {
            const uint16_t index = SimFrame::Word(p);
            // Example: with 3 records, index 1 recalls the first and index 3 the last. Index 0 or
            // 4 leaves the reply empty and not a frame, yet Obey still returns true.
            if (index >= 1 && index <= FRecords.size()) {
                const Record& r = FRecords[index - 1];
                reply.IsFrame = true;
                reply.FrameCode = fcRecall;
                SimFrame::PutLong(reply.Payload, r.Packed);
                reply.Payload.insert(reply.Payload.end(), r.Reading.begin(), r.Reading.end());
            }
        }
        return true;
    case ccDeleteIndex:
        if (n == 2) {
            const uint16_t index = SimFrame::Word(p);
            // Deleting is refused while auto-save runs. A successful delete shifts every later
            // record down one index, so with records 1..3, deleting 2 makes the old 3 into 2.
            reply.Ok = index >= 1 && index <= FRecords.size() && !autoSaving;
            if (reply.Ok)
                FRecords.erase(FRecords.begin() + (index - 1));
        }
        return true;
    case ccDeleteAll:
        reply.Ok = n == 2 && SimFrame::Word(p) == DeleteAllGuardWord && !autoSaving;
        if (reply.Ok)
            FRecords.clear();
        return true;
    case ccQueryCount:
        if (guarded) {
            reply.IsFrame = true;
            reply.FrameCode = fcReply;
            reply.Payload = {ccQueryCount};
            // The count is cast to 16 bits, and MaxRecords (65535) is the largest count that still
            // fits.
            SimFrame::PutWord(reply.Payload, static_cast<uint16_t>(FRecords.size()));
        }
        return true;
    case ccMemoryState:
        if (guarded) {
            reply.IsFrame = true;
            reply.FrameCode = fcReply;
            // A code set to 0 or above is reported as it stands. A negative code reports
            // msAutoSave while auto-save runs and msFree otherwise.
            const int state = FMemoryState >= 0 ? FMemoryState : autoSaving ? msAutoSave : msFree;
            reply.Payload = {ccMemoryState, static_cast<uint8_t>(state)};
        }
        return true;
    case ccDeviceInfo:
        if (guarded) {
            // Example: with no text set and model 'C', the reply carries "QV560C" followed by 5
            // zero bytes to fill 11, then the device ID.
            const std::string text = FDeviceText.empty() ? std::string("QV560") + FModel : FDeviceText;
            reply.IsFrame = true;
            reply.FrameCode = fcReply;
            reply.Payload = {ccDeviceInfo};
            for (size_t k = 0; k < 11; ++k)
                reply.Payload.push_back(k < text.size() ? static_cast<uint8_t>(text[k]) : 0);
            SimFrame::PutLong(reply.Payload, FDeviceId);
        }
        return true;
    default:
        return false;
    }
}
