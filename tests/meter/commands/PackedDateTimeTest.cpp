#include "meter/commands/PackedDateTime.h"
#include "tests/common/ZoneAndLocale.h"

#include <gtest/gtest.h>

TEST(PackedDateTime, PacksTheMetersExample) {
    const uint32_t packed = PackedDateTime::Pack({QDate(2015, 1, 27), QTime(7, 51, 30)});
    EXPECT_EQ(packed, 0x7B33EC4Fu) << "sent as 4F EC 33 7B";
    EXPECT_EQ(PackedDateTime::Unpack(packed), (DateAndTime{QDate(2015, 1, 27), QTime(7, 51, 30)}));
}

TEST(PackedDateTime, FieldsThatFormNoDateGiveAnInvalidValue) {
    EXPECT_FALSE(PackedDateTime::Unpack(0).IsValid()) << "month 0, day 0";
    const uint32_t feb30 = 15u | 2u << 6 | 30u << 10;
    EXPECT_FALSE(PackedDateTime::Unpack(feb30).IsValid());
    const uint32_t hour31 = 15u | 1u << 6 | 1u << 10 | 31u << 15;
    EXPECT_FALSE(PackedDateTime::Unpack(hour31).IsValid());
}

// The meter's clock knows no time zone: the hour Berlin skips in spring and the one it passes
// twice in autumn come back as the meter gave them.
TEST(PackedDateTime, TheHoursOfADaylightSavingChangeComeBackAsTheMeterGaveThem) {
    ScopedTimeZone berlin("Europe/Berlin");
    for (const DateAndTime& when : {DateAndTime{QDate(2024, 3, 31), QTime(2, 0, 0)},
                                    DateAndTime{QDate(2024, 3, 31), QTime(2, 30, 0)},
                                    DateAndTime{QDate(2024, 3, 31), QTime(2, 59, 59)},
                                    DateAndTime{QDate(2024, 10, 27), QTime(2, 30, 0)}}) {
        const DateAndTime back = PackedDateTime::Unpack(PackedDateTime::Pack(when));
        EXPECT_TRUE(back.IsValid());
        EXPECT_EQ(back, when);
    }
}
