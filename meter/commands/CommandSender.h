#pragma once

#include "meter/commands/LinkWriter.h"
#include "models/CommandFrameSet.h"

#include <cstdint>
#include <span>

// Hands command frames to the link. Nothing waits for an answer, and apart from SendBytes' result
// no write result is looked at: a failed byte does not stop the bytes after it.
class CommandSender {
public:
    explicit CommandSender(LinkWriter& link) : FLink(link) {}

    // The whole block in one Transmit call; true when the bridge accepted it. An empty block is
    // not written and gives false.
    bool SendBytes(std::span<const uint8_t> frame);

    // One Transmit call of one byte per byte, first to last; the results are ignored.
    void SendByteWise(std::span<const uint8_t> frame);

    // SendBytes or SendByteWise as the model writes the frame.
    void Send(std::span<const uint8_t> frame, SendWay way);

private:
    LinkWriter& FLink;
};
