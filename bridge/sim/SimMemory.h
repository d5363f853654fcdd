#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The simulated meter's memory: its stored records (numbered from 1) and what it says about
// itself. It obeys the commands that read, delete and count records and that ask for the memory
// state and the device information; the rest of the meter hands them over.
class SimMemory {
public:
    struct Record {
        uint32_t Packed;              // the date and time as stored (also one that is no date)
        std::vector<uint8_t> Reading; // status bytes .. bar value, as a recalled record carries them
    };

    // What the meter sends back: an acknowledgement (Ok or not) or a frame of its own.
    struct Reply {
        bool IsFrame = false;
        bool Ok = false;
        uint8_t FrameCode = 0;
        std::vector<uint8_t> Payload;
    };

    // The most records the meter stores by itself; a test may set up to 65535.
    static constexpr size_t Capacity = 9999;
    static constexpr size_t MaxRecords = 65535;

    SimMemory(char model, uint32_t deviceId);

    void SetModel(char model) { FModel = model; }

    // Obeys a memory command with its parameter bytes; false for any other command. The meter
    // refuses to delete while auto-save runs.
    bool Obey(uint8_t code, const uint8_t* p, size_t n, bool autoSaving, Reply& reply);

    const std::vector<Record>& Records() const { return FRecords; }
    bool Full() const { return FRecords.size() >= Capacity; }
    // Stores one more record; false when the memory is full.
    bool Store(Record record);
    // Replaces every record (at most MaxRecords are kept).
    void SetRecords(std::vector<Record> records);

    // The memory state code the meter reports; below 0 it follows auto-save (1) or is free (0).
    void SetMemoryState(int code) { FMemoryState = code; }
    // The model text (up to 11 bytes) and ID of the device-information reply; an empty text
    // reports "QV560" and the model letter.
    void SetDeviceInfo(const std::string& text, uint32_t id);

private:
    char FModel;
    uint32_t FDeviceId;
    std::string FDeviceText;
    int FMemoryState = -1;
    std::vector<Record> FRecords;
};
