/*
 * Pins down the text conversions between hexadecimal digits, binary digit strings and integers,
 * mostly with table-driven cases. The cases fix how each helper treats letter case, empty text,
 * characters that are not digits, and values that do not fit in 32 bits.
 */
#include "meter/frames/HexConvert.h"

#include <gtest/gtest.h>

struct HexCase {
    const char* text;
    int32_t value;
};

class HexToIntTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexToIntTest, ReadsDigitsRightToLeftModulo2To32) {
    EXPECT_EQ(HexToInt(QString::fromLatin1(GetParam().text)), GetParam().value);
}

// "FFFFFFFF" reads as -1 and "80000000" as INT32_MIN: the digits fill all 32 bits of a signed int.
// An empty text reads as 0, and lower-case digits are accepted here even though HexCharToInt gives
// 0 for them.
INSTANTIATE_TEST_SUITE_P(Examples, HexToIntTest,
                         ::testing::Values(HexCase{"A0", 160}, HexCase{"a0", 160}, HexCase{"0000", 0},
                                           HexCase{"1F40", 8000}, HexCase{"FF", 255},
                                           HexCase{"FFFF", 65535}, HexCase{"FFFFFFFF", -1},
                                           HexCase{"80000000", INT32_MIN}, HexCase{"", 0},
                                           HexCase{"7fffffff", INT32_MAX}));

TEST(HexToInt, MoreThanEightDigitsKeepsTheLowEightAndDoesNotOverflow) {
    // Nine digits keep only the low eight, so "123456789" gives 0x23456789. Forty F's still end as
    // -1.
    EXPECT_EQ(HexToInt("123456789"), 0x23456789);
    EXPECT_EQ(HexToInt(QString(40, QLatin1Char('F'))), -1);
}

TEST(BinStrToInt, CountsOnesByPositionFromTheRight) {
    EXPECT_EQ(BinStrToInt("0101"), 5);
    EXPECT_EQ(BinStrToInt(""), 0);
    // The "x" counts as a zero, so "1x1" gives 1·4 + 0·2 + 1·1 = 5.
    EXPECT_EQ(BinStrToInt("1x1"), 5);
    EXPECT_EQ(BinStrToInt(QString(31, QLatin1Char('1'))), INT32_MAX);
}

TEST(BinStrToInt, IgnoresPositionsPastThirtyInsteadOfOverflowing) {
    // The leading one sits at position 31 from the right and is ignored, so the result is 0, not a
    // negative value.
    EXPECT_EQ(BinStrToInt("1" + QString(31, QLatin1Char('0'))), 0);
}

TEST(ReverseStr, ReversesAndKeepsEmpty) {
    EXPECT_EQ(ReverseStr("abc"), "cba");
    EXPECT_EQ(ReverseStr(""), "");
}

TEST(HexChar, UpperCaseDigitsOnlyEverythingElseIsZero) {
    EXPECT_EQ(HexCharToInt('7'), 7);
    EXPECT_EQ(HexCharToInt('F'), 15);
    // Only digits and upper-case letters convert. A lower-case or out-of-range letter gives 0, and
    // "0000" in its binary form.
    EXPECT_EQ(HexCharToInt('a'), 0);
    EXPECT_EQ(HexCharToInt('G'), 0);
    EXPECT_EQ(HexCharToBinStr('A'), "1010");
    EXPECT_EQ(HexCharToBinStr('5'), "0101");
    EXPECT_EQ(HexCharToBinStr('a'), "0000");
}

TEST(HexStrToBinStr, FourBitsPerCharacterInOrder) {
    EXPECT_EQ(HexStrToBinStr("0F"), "00001111");
    EXPECT_EQ(HexStrToBinStr("1F"), "00011111");
    EXPECT_EQ(HexStrToBinStr("A5"), "10100101");
    EXPECT_EQ(HexStrToBinStr(""), "");
}

TEST(ByteToHexItem, TwoUpperCaseDigits) {
    EXPECT_EQ(ByteToHexItem(0x0F), "0F");
    EXPECT_EQ(ByteToHexItem(0xAB), "AB");
    EXPECT_EQ(ByteToHexItem(0), "00");
}
