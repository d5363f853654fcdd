#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Building the meter's frames: AB CD, 16-bit LE length (code + payload + checksum), code, payload,
// 16-bit LE sum of the length, code and payload bytes. And the little-endian field writers.
namespace SimFrame {

std::vector<uint8_t> Build(uint8_t code, const std::vector<uint8_t>& payload);
// Sum of bytes 2 .. size-3 of a complete frame.
uint32_t Sum(const uint8_t* frame, size_t size);

void PutWord(std::vector<uint8_t>& out, uint16_t value);
void PutLong(std::vector<uint8_t>& out, uint32_t value);
void PutFloat(std::vector<uint8_t>& out, float value);
uint16_t Word(const uint8_t* p);
uint32_t Long(const uint8_t* p);
float Float(const uint8_t* p);

struct DateTime {
    int Year, Month, Day, Hour, Minute, Second;
};
// The meter's packed date and time: bits 0-5 year-2000, 6-9 month, 10-14 day, 15-19 hour,
// 20-25 minute, 26-31 second.
uint32_t Pack(const DateTime& t);
DateTime Unpack(uint32_t packed);
bool IsValid(const DateTime& t);

} // namespace SimFrame
