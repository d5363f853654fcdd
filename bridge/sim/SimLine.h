#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The serial line between the bridge's UART and the meter's, bit by bit. The meter's UART runs at
// 9600 baud, 8 data bits, no parity, 1 stop bit; when the bridge is set otherwise, each side's
// receiver samples the other's characters at its own rate and in its own format, as a real line
// does: a wrong rate gives framing errors and wrong bytes, 7 data bits lose the top bit, a parity
// bit or a second stop bit is read from the next character's bits. A character with a framing or
// parity error is lost. The model has no noise: the same characters always give the same bytes.
class SimLine {
public:
    // A UART setting in the bridge's codes (data bits 0..3 for 5..8, parity 0 none, 1 odd, 2 even,
    // 3 mark, 4 space; stop bits 0 for one, 1 for two, or 1.5 with 5 data bits).
    struct Format {
        uint32_t BaudRate;
        uint8_t DataBits, Parity, StopBits;
        bool operator==(const Format&) const = default;
    };
    static constexpr Format Meter{9600, 3, 0, 0};

    struct Received {
        uint8_t Byte;
        double AtUs; // when the receiver has the character, from the start of the burst
    };

    // The characters a receiver set to `rx` takes from `bytes` sent back to back by a transmitter
    // set to `tx`, with the line idle before and after the burst.
    static std::vector<Received> Carry(const std::vector<uint8_t>& bytes, const Format& tx, const Format& rx);
    // How long the transmitter takes to send `count` characters, in microseconds.
    static double BurstUs(size_t count, const Format& f);
};
