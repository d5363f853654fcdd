/*
 * Builds the meter's frames and reads and writes their little-endian fields. Build lays out
 * header, length, code and payload and appends a 16-bit checksum; Sum recomputes that total over a
 * received frame so a caller can compare it with the frame's last two bytes. Pack and Unpack map
 * dates to the meter's 32-bit form, and IsValid tells which unpacked values are calendar dates.
 */
#include "bridge/sim/SimFrame.h"

#include "bridge/sim/MeterProtocol.h"

#include <algorithm>
#include <cstring>

namespace SimFrame {

uint32_t Sum(const uint8_t* frame, size_t size) {
    uint32_t sum = 0;
    // Stops two bytes before the end, leaving out the checksum word; a frame of 4 bytes or fewer
    // sums to 0.
    for (size_t i = 2; i + 2 < size; ++i)
        sum += frame[i];
    return sum;
}

std::vector<uint8_t> Build(uint8_t code, const std::vector<uint8_t>& payload) {
    const size_t length = payload.size() + 3;
    // Sized for every part including the checksum, then cut by two so the sum runs over the rest;
    // a one-byte payload gives length 4 and an 8-byte frame.
    std::vector<uint8_t> frame(payload.size() + 7);
    frame[0] = MeterProtocol::Header0;
    frame[1] = MeterProtocol::Header1;
    frame[2] = uint8_t(length & 0xFF);
    frame[3] = uint8_t(length >> 8);
    frame[4] = code;
    std::copy(payload.begin(), payload.end(), frame.begin() + 5);
    frame.resize(frame.size() - 2);
    uint32_t sum = 0;
    for (size_t i = 2; i < frame.size(); ++i)
        sum += frame[i];
    // The sum is cut to 16 bits.
    PutWord(frame, static_cast<uint16_t>(sum));
    return frame;
}

void PutWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

void PutLong(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float value) {
    uint32_t bits;
    // memcpy moves the float's bits into an integer without aliasing the two types.
    std::memcpy(&bits, &value, sizeof bits);
    PutLong(out, bits);
}

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Long(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

float Float(const uint8_t* p) {
    const uint32_t bits = Long(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t Pack(const DateTime& t) {
    // Each field is masked to its width, so out-of-range values wrap: a year 64 past 2000 packs as
    // 2000 does.
    return (uint32_t(t.Year - 2000) & 0x3F) | ((uint32_t(t.Month) & 0x0F) << 6) | ((uint32_t(t.Day) & 0x1F) << 10) |
           ((uint32_t(t.Hour) & 0x1F) << 15) | ((uint32_t(t.Minute) & 0x3F) << 20) |
           ((uint32_t(t.Second) & 0x3F) << 26);
}

DateTime Unpack(uint32_t p) {
    return {int(p & 0x3F) + 2000, int((p >> 6) & 0x0F), int((p >> 10) & 0x1F),
            int((p >> 15) & 0x1F), int((p >> 20) & 0x3F), int((p >> 26) & 0x3F)};
}

bool IsValid(const DateTime& t) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Unpacked months can reach 15 and hours 31, so these bounds are needed; the year is not
    // checked.
    if (t.Month < 1 || t.Month > 12 || t.Hour > 23 || t.Minute > 59 || t.Second > 59 || t.Day < 1)
        return false;
    // A year divisible by 100 is a leap year only when it is also divisible by 400.
    const bool leap = (t.Year % 4 == 0 && t.Year % 100 != 0) || t.Year % 400 == 0;
    return t.Day <= days[t.Month - 1] + (t.Month == 2 && leap ? 1 : 0);
}

} // namespace SimFrame
