/*
 * Hands frames to the LinkWriter either as one Transmit call or as one call per byte.
 */
#include "meter/commands/CommandSender.h"

bool CommandSender::SendBytes(std::span<const uint8_t> frame) {
    if (frame.empty())
        return false;
    uint32_t written = 0;
    return FLink.Transmit(frame.data(), static_cast<uint32_t>(frame.size()), &written);
}

bool CommandSender::SendByteWise(std::span<const uint8_t> frame) {
    bool all = !frame.empty();
    for (const uint8_t& byte : frame) {
        uint32_t written = 0;
        // Transmit comes first in the expression, so every byte is still sent after an earlier one
        // failed.
        all = FLink.Transmit(&byte, 1, &written) && all;
    }
    return all;
}

bool CommandSender::Send(std::span<const uint8_t> frame, SendWay way) {
    return way == SendWay::Block ? SendBytes(frame) : SendByteWise(frame);
}
