#pragma once

#include "meter/clock/DateAndTime.h"

#include <cstdint>

// The meter's date and time as one 32-bit number: bits 0-5 year minus 2000, 6-9 month, 10-14 day,
// 15-19 hour, 20-25 minute, 26-31 second. Sent little-endian. The meter's clock knows no time zone.
namespace PackedDateTime {

// Years outside 2000..2063 do not fit the six bits; they are packed modulo 64.
uint32_t Pack(const DateAndTime& when);

// The date and time of a packed number, whatever the PC's zone makes of that hour; invalid when
// its fields form no calendar date or time of day.
DateAndTime Unpack(uint32_t packed);

} // namespace PackedDateTime
