#include "meter/commands/PackedDateTime.h"

namespace PackedDateTime {

uint32_t Pack(const DateAndTime& when) {
    const QDate& d = when.Date;
    const QTime& t = when.Time;
    return (static_cast<uint32_t>(d.year() - 2000) & 0x3F) | (static_cast<uint32_t>(d.month()) & 0x0F) << 6 |
           (static_cast<uint32_t>(d.day()) & 0x1F) << 10 | (static_cast<uint32_t>(t.hour()) & 0x1F) << 15 |
           (static_cast<uint32_t>(t.minute()) & 0x3F) << 20 | (static_cast<uint32_t>(t.second()) & 0x3F) << 26;
}

DateAndTime Unpack(uint32_t packed) {
    const QDate d(2000 + static_cast<int>(packed & 0x3F), static_cast<int>((packed >> 6) & 0x0F),
                  static_cast<int>((packed >> 10) & 0x1F));
    const QTime t(static_cast<int>((packed >> 15) & 0x1F), static_cast<int>((packed >> 20) & 0x3F),
                  static_cast<int>((packed >> 26) & 0x3F));
    // A field out of its range leaves its part invalid, and with it the value: the caller's one
    // check of IsValid() catches a month 13 and an hour 24 alike.
    return {d, t};
}

} // namespace PackedDateTime
