/*
 * Holds the simulated meter's measuring functions, one table entry per measure code, and tells
 * which a model offers and with what full scale. Each entry gives the code, a steady probe input
 * in the base unit, whether the Hz view and the bar apply, the ranges and the model letters. Find
 * returns the entry for a model and code, and FullScale turns 6-based range maxima into 4-based
 * ones for model 'A'.
 */
#include "bridge/sim/SimFunctions.h"

#include "bridge/sim/MeterProtocol.h"

#include <cstring>

using namespace MeterProtocol;

namespace {

const std::vector<SimRange> Volts(uint8_t unit) {
    // Decimals fall as the maximum grows, so the display keeps its digit count: 6.000, 60.00,
    // 600.0, 1000.
    return {{6, 3, unit, 1}, {60, 2, unit, 1}, {600, 1, unit, 1}, {1000, 0, unit, 1}};
}
const std::vector<SimRange> MicroAmps(uint8_t unit) { return {{600, 1, unit, 1}, {6000, 0, unit, 1}}; }
const std::vector<SimRange> MilliAmps(uint8_t unit) { return {{60, 2, unit, 1}, {600, 1, unit, 1}}; }
const std::vector<SimRange> Amps(uint8_t unit) { return {{6, 3, unit, 1}, {20, 2, unit, 1}}; }

const std::vector<SimFunction>& Table() {
    // Built once, on the first call. A range's Scale is its unit in base units: the 4702-ohm input
    // on the 6 kOhm range, scale 1e3, is 4.702 in that range's unit.
    static const std::vector<SimFunction> table = {
        {mcLoZV, 230.4, true, true, Volts(ucVAC), "BC"},
        {mcVDC, 5.013, false, true, Volts(ucVDC), "ABC"},
        {mcVAC, 230.4, true, true, Volts(ucVAC), "ABC"},
        {mcVADC, 230.6, true, true, Volts(ucVADC), "BC"},
        {mcmVDC, 125.3, false, true, {{600, 1, ucmVDC, 1}}, "ABC"},
        {mcmVAC, 85.2, true, true, {{600, 1, ucmVAC, 1}}, "ABC"},
        {mcmVADC, 86.0, true, true, {{600, 1, ucmVADC, 1}}, "BC"},
        {mcTempC, 23.5, false, false, {{1000, 1, ucDegC, 1}}, "BC"},
        {mcTempF, 74.3, false, false, {{1832, 1, ucDegF, 1}}, "BC"},
        {mcOHM,
         4702,
         false,
         true,
         {{600, 1, ucOhm, 1}, {6, 3, uckOhm, 1e3}, {60, 2, uckOhm, 1e3}, {600, 1, uckOhm, 1e3}, {6, 3, ucMOhm, 1e6},
          {60, 2, ucMOhm, 1e6}},
         "ABC"},
        {mcCAP,
         0.47e-6,
         false,
         true,
         {{6, 3, ucnF, 1e-9}, {60, 2, ucnF, 1e-9}, {600, 1, ucnF, 1e-9}, {6, 3, ucuF, 1e-6}, {60, 2, ucuF, 1e-6},
          {600, 1, ucuF, 1e-6}, {6, 3, ucmF, 1e-3}, {60, 2, ucmF, 1e-3}},
         "ABC"},
        {mcBEEP, 0.4, false, false, {{600, 1, ucBeep, 1}}, "ABC"},
        {mcDIODE, 0.563, false, false, {{6, 3, ucDiode, 1}}, "ABC"},
        {mcnS, 12.5, false, true, {{60, 2, ucnS, 1}}, "BC"},
        {mcHz,
         50.0,
         false,
         false,
         {{60, 2, ucHz, 1}, {600, 1, ucHz, 1}, {6, 3, uckHz, 1e3}, {60, 2, uckHz, 1e3}, {600, 1, uckHz, 1e3},
          {6, 3, ucMHz, 1e6}, {60, 2, ucMHz, 1e6}},
         "ABC"},
        {mcuADC, 125.4, false, true, MicroAmps(ucuADC), "ABC"},
        {mcuAAC, 84.1, true, true, MicroAmps(ucuAAC), "ABC"},
        {mcuAADC, 84.9, true, true, MicroAmps(ucuAADC), "BC"},
        {mcmADC, 18.52, false, true, MilliAmps(ucmADC), "ABC"},
        {mcmAAC, 12.07, true, true, MilliAmps(ucmAAC), "ABC"},
        {mcmAADC, 12.31, true, true, MilliAmps(ucmAADC), "BC"},
        {mcADC, 1.254, false, true, Amps(ucADC), "ABC"},
        {mcAAC, 1.102, true, true, Amps(ucAAC), "ABC"},
        {mcAADC, 1.115, true, true, Amps(ucAADC), "BC"},
        {mcADC600A, 35.2, false, true, {{60, 2, ucADC, 1}, {600, 1, ucADC, 1}}, "C"},
        {mcAAC600A, 35.4, true, true, {{60, 2, ucAAC, 1}, {600, 1, ucAAC, 1}}, "C"},
        {mcPulseOut, 1000, false, false, {{4800, 1, ucHz, 1}}, "C"},
        {mcVFC, 229.8, true, true, {{600, 1, ucVAC, 1}, {1000, 0, ucVAC, 1}}, "ABC"},
    };
    return table;
}

} // namespace

const SimFunction* SimFunctions::Find(char model, uint8_t code) {
    for (const SimFunction& f : Table())
        if (f.Code == code)
            return std::strchr(f.Models, model) ? &f : nullptr;
    return nullptr;
}

double SimFunctions::FullScale(char model, const SimRange& range) {
    if (model != 'A')
        return range.Max;
    // Only maxima of exactly 6, 60, 600 or 6000 change: the 6 A range becomes 4 in model 'A',
    // while 20, 1000 or 4800 stay as they are.
    for (double six = 6; six <= 6000; six *= 10)
        if (range.Max == six)
            return six / 6 * 4;
    return range.Max;
}
