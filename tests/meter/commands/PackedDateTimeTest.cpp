#include "meter/commands/PackedDateTime.h"

#include <gtest/gtest.h>

TEST(PackedDateTime, PacksTheMetersExample) {
    const uint32_t packed = PackedDateTime::Pack(QDateTime(QDate(2015, 1, 27), QTime(7, 51, 30)));
    EXPECT_EQ(packed, 0x7B33EC4Fu) << "sent as 4F EC 33 7B";
    EXPECT_EQ(PackedDateTime::Unpack(packed), QDateTime(QDate(2015, 1, 27), QTime(7, 51, 30)));
}

TEST(PackedDateTime, FieldsThatFormNoDateGiveAnInvalidValue) {
    EXPECT_FALSE(PackedDateTime::Unpack(0).isValid()) << "month 0, day 0";
    const uint32_t feb30 = 15u | 2u << 6 | 30u << 10;
    EXPECT_FALSE(PackedDateTime::Unpack(feb30).isValid());
    const uint32_t hour31 = 15u | 1u << 6 | 1u << 10 | 31u << 15;
    EXPECT_FALSE(PackedDateTime::Unpack(hour31).isValid());
}
