#pragma once

#include "meter/commands/LinkWriter.h"
#include "models/CommandFrameSet.h"

#include <cstdint>
#include <span>

// Hands command frames to the link. Nothing waits for an answer, and a failed byte does not stop
// the bytes after it; the result says whether the link took the whole frame.
class CommandSender {
public:
    explicit CommandSender(LinkWriter& link) : FLink(link) {}

    // The whole block in one Transmit call; true when the bridge accepted it. An empty block is
    // not written and gives false.
    bool SendBytes(std::span<const uint8_t> frame);

    // One Transmit call of one byte per byte, first to last, whatever each returns; true when the
    // bridge accepted every byte (and there was one).
    bool SendByteWise(std::span<const uint8_t> frame);

    // SendBytes or SendByteWise as the model writes the frame.
    bool Send(std::span<const uint8_t> frame, SendWay way);

private:
    LinkWriter& FLink;
};
