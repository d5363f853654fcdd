#pragma once

#include <QString>
#include <cstdint>

class FrameReceiver;
class MemoryReplies;

// Decodes a reply frame held in the receiver's FAnalySL: the answer to the record-count, the
// memory-state or the device-information query, by the code of the query in byte 5. A reply to any
// other code is ignored.
class ReplyDecoder {
public:
    ReplyDecoder(FrameReceiver& receiver, MemoryReplies& replies) : FReceiver(receiver), FReplies(replies) {}

    // Throws FrameError where the frame is too short for the fields of its answer; what was shown
    // before stays.
    void AnalyseReplyFrame();

    // The caption of dxlblState for a memory state code; empty for codes without one.
    static QString MemoryStateText(int code);
    // "ID: " and the signed ID, right-aligned in at least four characters ("ID:    7").
    static QString IdCaption(int32_t id);

private:
    FrameReceiver& FReceiver;
    MemoryReplies& FReplies;
};
