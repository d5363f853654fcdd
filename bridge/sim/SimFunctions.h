#pragma once

#include <cstdint>
#include <vector>

// What the simulated meter measures in each function: its ranges (full scale in the range's own
// unit, decimals, unit code, size of that unit in the function's base unit) and a plausible input.
struct SimRange {
    double Max;
    int Decimals;
    uint8_t Unit;
    double Scale;
};

struct SimFunction {
    uint8_t Code;
    double Input;      // the signal at the probes, in the base unit (V, A, ohm, F, Hz, ...)
    bool HasHz;        // Hz% view shows the line frequency as aux value
    bool Bar;          // the reading carries a bar value
    std::vector<SimRange> Ranges;
    const char* Models; // letters of the models that offer it
};

class SimFunctions {
public:
    // The function of a measure code in a model ('A', 'B', 'C'), or null.
    static const SimFunction* Find(char model, uint8_t code);
    // Full scale of a range in a model: the 4000-count model turns 6, 60, 600, 6000 into 4, 40, ...
    static double FullScale(char model, const SimRange& range);
};
