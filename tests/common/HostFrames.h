#pragma once

// Walks the bytes the host wrote to the meter frame by frame (AB CD, a little-endian length, then
// that many bytes from the command code on), so that a test can say which commands reached the
// meter and whether a write stopped inside a frame.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace HostFrames {

// The number of whole frames in `written`, or -1 when it ends inside a frame.
inline int WholeFrames(const std::vector<uint8_t>& written) {
    size_t at = 0;
    int frames = 0;
    while (at + 5 <= written.size()) {
        const size_t end = at + 4 + size_t(written[at + 2] | written[at + 3] << 8);
        if (end > written.size())
            return -1;
        ++frames;
        at = end;
    }
    return at == written.size() ? frames : -1;
}

// The command codes of the frames in `written`, which must hold whole frames only.
inline std::vector<uint8_t> Codes(const std::vector<uint8_t>& written) {
    std::vector<uint8_t> codes;
    size_t at = 0;
    while (at + 5 <= written.size() && written[at] == 0xAB && written[at + 1] == 0xCD) {
        codes.push_back(written[at + 4]);
        at += 4 + size_t(written[at + 2] | written[at + 3] << 8);
    }
    EXPECT_EQ(at, written.size()) << "whole frames only";
    return codes;
}

} // namespace HostFrames
