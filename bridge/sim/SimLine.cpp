#include "bridge/sim/SimLine.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

int DataBits(const SimLine::Format& f) {
    return 5 + f.DataBits;
}

double BitUs(const SimLine::Format& f) {
    return 1e6 / double(f.BaudRate);
}

double StopBits(const SimLine::Format& f) {
    return f.StopBits == 0 ? 1.0 : DataBits(f) == 5 ? 1.5 : 2.0;
}

// Bit times of one character: start, data, parity, stop.
double CharBits(const SimLine::Format& f) {
    return 1 + DataBits(f) + (f.Parity ? 1 : 0) + StopBits(f);
}

// The parity bit of a character's data bits.
int ParityBit(const SimLine::Format& f, unsigned data) {
    const int ones = std::popcount(data) & 1;
    switch (f.Parity) {
    case 1: // odd: the data and the parity bit hold an odd number of ones
        return ones ^ 1;
    case 2: // even
        return ones;
    case 3: // mark
        return 1;
    default: // space
        return 0;
    }
}

// The level of the line, as a list of the times at which it changes and the level from then on;
// high (idle) before the first change and after the last.
struct Waveform {
    std::vector<std::pair<double, int>> Steps;

    void Add(double at, int level) {
        if (Steps.empty() ? level != 1 : Steps.back().second != level)
            Steps.emplace_back(at, level);
    }
    int LevelAt(double t) const {
        const auto it = std::upper_bound(Steps.begin(), Steps.end(), t,
                                         [](double time, const auto& step) { return time < step.first; });
        return it == Steps.begin() ? 1 : std::prev(it)->second;
    }
    // The first change from high to low at or after t; negative when there is none. The times
    // asked for only grow: `next` keeps the place of the search.
    double FallingEdgeFrom(double t, size_t& next) const {
        for (; next < Steps.size(); ++next)
            if (Steps[next].first >= t && Steps[next].second == 0)
                return Steps[next].first;
        return -1;
    }
};

Waveform Send(const std::vector<uint8_t>& bytes, const SimLine::Format& f) {
    Waveform w;
    const double bit = BitUs(f);
    const double length = CharBits(f) * bit;
    const int bits = DataBits(f);
    for (size_t k = 0; k < bytes.size(); ++k) {
        const double start = double(k) * length;
        const unsigned data = bytes[k] & ((1u << bits) - 1);
        w.Add(start, 0);
        for (int i = 0; i < bits; ++i)
            w.Add(start + (1 + i) * bit, (data >> i) & 1);
        if (f.Parity)
            w.Add(start + (1 + bits) * bit, ParityBit(f, data));
        w.Add(start + (1 + bits + (f.Parity ? 1 : 0)) * bit, 1);
    }
    return w;
}

} // namespace

double SimLine::BurstUs(size_t count, const Format& f) {
    return double(count) * CharBits(f) * BitUs(f);
}

std::vector<SimLine::Received> SimLine::Carry(const std::vector<uint8_t>& bytes, const Format& tx,
                                              const Format& rx) {
    const Waveform line = Send(bytes, tx);
    const double bit = BitUs(rx);
    const int bits = DataBits(rx);
    const int stops = rx.StopBits == 0 || bits == 5 ? 1 : 2; // every whole stop bit is checked
    std::vector<Received> out;
    double from = 0;
    size_t next = 0;
    for (;;) {
        const double edge = line.FallingEdgeFrom(from, next);
        if (edge < 0)
            return out;
        // Each bit is sampled in its middle.
        auto sample = [&](int index) { return line.LevelAt(edge + (index + 0.5) * bit); };
        if (sample(0) != 0) { // a glitch, not a start bit
            from = std::nextafter(edge, INFINITY);
            continue;
        }
        unsigned data = 0;
        for (int i = 0; i < bits; ++i)
            data |= unsigned(sample(1 + i)) << i;
        int index = 1 + bits;
        bool good = true;
        if (rx.Parity)
            good = sample(index++) == ParityBit(rx, data);
        for (int s = 0; s < stops; ++s)
            good = sample(index++) == 1 && good;
        const double end = edge + (index - 0.5) * bit;
        if (good)
            out.push_back({uint8_t(data), end});
        from = end; // the receiver looks for the next start bit from the middle of the last stop bit
    }
}
