#pragma once

#include "meter/clock/DateAndTime.h"

#include <cstdint>

// The meter's date and time as one 32-bit number: bits 0-5 year minus 2000, 6-9 month, 10-14 day,
// 15-19 hour, 20-25 minute, 26-31 second. Sent little-endian. The meter's clock knows no time zone.
namespace PackedDateTime {

// Years outside 2000..2063 do not fit the six bits; they are packed modulo 64.
uint32_t Pack(const DateAndTime& when);

// The date and time of a packed number, whatever the PC's zone makes of that hour. Not IsValid()
// when its fields form no calendar date (month 0 or 13 to 15, day 0 or past the month's end) or no
// time of day (hour 24 to 31, minute or second 60 to 63).
DateAndTime Unpack(uint32_t packed);

} // namespace PackedDateTime
