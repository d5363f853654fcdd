#include "meter/commands/CommandSender.h"

bool CommandSender::SendBytes(std::span<const uint8_t> frame) {
    if (frame.empty())
        return false;
    uint32_t written = 0;
    return FLink.Transmit(frame.data(), static_cast<uint32_t>(frame.size()), &written);
}

void CommandSender::SendByteWise(std::span<const uint8_t> frame) {
    for (const uint8_t& byte : frame) {
        uint32_t written = 0;
        FLink.Transmit(&byte, 1, &written);
    }
}

void CommandSender::Send(std::span<const uint8_t> frame, SendWay way) {
    if (way == SendWay::Block)
        SendBytes(frame);
    else
        SendByteWise(frame);
}
