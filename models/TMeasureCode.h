#pragma once

// The meter function: the parameter of the function-select command and a field of every live
// reading and recalled record. 16 is not used by anything; 26 and 31 are only ever reported by the
// meter. The per-model tables are indexed by these numbers, so they live with the tables.
enum TMeasureCode : int {
    mcLoZV = 1,
    mcVDC = 2,
    mcVAC = 3,
    mcVADC = 4,
    mcmVDC = 5,
    mcmVAC = 6,
    mcmVADC = 7,
    mcTempC = 8,
    mcTempF = 9,
    mcOHM = 10,
    mcCAP = 11,
    mcBEEP = 12,
    mcDIODE = 13,
    mcnS = 14,
    mcHz = 15,
    mcuADC = 17,
    mcuAAC = 18,
    mcuAADC = 19,
    mcmADC = 20,
    mcmAAC = 21,
    mcmAADC = 22,
    mcADC = 23,
    mcAAC = 24,
    mcAADC = 25,
    mcNCV = 26,
    mcADC600A = 27,
    mcAAC600A = 28,
    mcPulseOut = 29,
    mcVFC = 30,
    mcPercent = 31,
};

// Measure and unit codes both fit in 0..31; the tables hold one slot per code.
constexpr int CodeSlots = 32;
