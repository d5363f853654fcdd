#pragma once

#include <cstdint>

// The command codes the program sends to the meter (byte 4 of a command frame). 08, 09 and 13
// are not used.
enum TCommandCode : uint8_t {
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

// The fixed parameter of the seven commands without an argument of their own (hold, Hz%, store,
// stop auto-save, count, memory state, device information), the same in every model.
constexpr uint8_t CommandGuardByte = 0x5A;

// The fixed parameter of the delete-all command, sent little-endian (5A A5), so that no stray
// byte pattern wipes the meter's memory.
constexpr uint16_t DeleteAllGuardWord = 0xA55A;
