#pragma once

#include <cstdint>

// The meter's side of the frame protocol as the simulated meter speaks it: the codes of the
// commands it obeys, the frames it sends, its measure codes and status bits. Kept apart from the
// program's own tables on purpose, so that tests through the simulator check the two against
// each other.
namespace MeterProtocol {

constexpr uint8_t Header0 = 0xAB;
constexpr uint8_t Header1 = 0xCD;

// Commands towards the meter.
enum CommandCode : uint8_t {
    ccFunction = 0x01,
    ccRange = 0x02,
    ccHzView = 0x03,
    ccRelative = 0x04,
    ccMaxMin = 0x05,
    ccPeak = 0x06,
    ccHold = 0x07,
    ccStream = 0x0A,
    ccSaveCurrent = 0x0B,
    ccAutoSaveStart = 0x0C,
    ccAutoSaveStop = 0x0D,
    ccReadIndex = 0x0E,
    ccDeleteIndex = 0x0F,
    ccDeleteAll = 0x10,
    ccQueryCount = 0x11,
    ccMemoryState = 0x12,
    ccFreqDuty = 0x14,
    ccSetClock = 0x15,
    ccDeviceInfo = 0x16,
};

// The fixed parameter of the commands without an argument, and of delete-all.
constexpr uint8_t CommandGuardByte = 0x5A;
constexpr uint16_t DeleteAllGuardWord = 0xA55A;

// Frames from the meter.
enum FrameCode : uint8_t { fcAck = 0x01, fcLive = 0x02, fcRecall = 0x03, fcReply = 0x72 };

// Acknowledgement payloads: accepted; arrived damaged; not possible.
constexpr uint8_t AckOk[2] = {'O', 'K'};
constexpr uint8_t AckEr[2] = {'E', 'R'};
constexpr uint8_t AckNo[2] = {'N', 'O'};

enum MeasureCode : uint8_t {
    mcLoZV = 1, mcVDC = 2, mcVAC = 3, mcVADC = 4, mcmVDC = 5, mcmVAC = 6, mcmVADC = 7, mcTempC = 8,
    mcTempF = 9, mcOHM = 10, mcCAP = 11, mcBEEP = 12, mcDIODE = 13, mcnS = 14, mcHz = 15, mcuADC = 17,
    mcuAAC = 18, mcuAADC = 19, mcmADC = 20, mcmAAC = 21, mcmAADC = 22, mcADC = 23, mcAAC = 24, mcAADC = 25,
    mcNCV = 26, mcADC600A = 27, mcAAC600A = 28, mcPulseOut = 29, mcVFC = 30, mcPercent = 31,
};

// Status byte 1 bits.
constexpr uint8_t sbAux = 0x01;
constexpr uint8_t sbAutoStore = 0x02;
constexpr uint8_t sbBar = 0x08;
constexpr uint8_t sbRelative = 0x10;
constexpr uint8_t sbMaxMin = 0x20;
constexpr uint8_t sbPeak = 0x40;
constexpr uint8_t sbHold = 0x80;
// Status byte 2 bits.
constexpr uint8_t sbAutoRange = 0x01;
constexpr uint8_t sbFlash = 0x02;
constexpr uint8_t sbNoRecord = 0x04;
constexpr uint8_t sbAggregateLo = 0x20;
constexpr uint8_t sbAggregateHi = 0x40;

// Aggregate codes (hi bit, lo bit).
enum Aggregate : uint8_t { agNone = 0, agMax = 1, agAvg = 2, agMin = 3 };

// Display byte: decimals in the high nibble, value state in the low nibble.
enum ValueState : uint8_t { vstNormal = 0, vstOL = 1, vstNegOL = 2, vstDashes = 3 };

// Unit codes the simulated meter uses.
enum UnitCode : uint8_t {
    ucVDC = 0, ucVAC = 1, ucVADC = 2, ucmVDC = 3, ucmVAC = 4, ucmVADC = 5, ucuADC = 6, ucuAAC = 7, ucuAADC = 8,
    ucmADC = 9, ucmAAC = 10, ucmAADC = 11, ucADC = 12, ucAAC = 13, ucAADC = 14, ucOhm = 15, uckOhm = 16,
    ucMOhm = 17, ucHz = 18, uckHz = 19, ucMHz = 20, ucPercent = 21, ucnF = 22, ucuF = 23, ucmF = 24,
    ucDegC = 25, ucDegF = 26, ucDiode = 27, ucBeep = 28, ucnS = 29,
};

// Memory state codes of the memory-state reply.
enum MemoryState : uint8_t { msFree = 0, msAutoSave = 1 };

} // namespace MeterProtocol
