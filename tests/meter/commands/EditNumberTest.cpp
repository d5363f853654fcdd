#include "meter/commands/EditNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

struct NumberCase {
    const char* text;
    const char* locale;
    // Whether the text should read as a number; value is checked only when it should.
    bool number;
    double value;
};

class EditNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(EditNumberTest, ReadsOnlyWholeFiniteNumbers) {
    const NumberCase c = GetParam();
    const std::optional<double> d =
        EditNumber::ToDouble(QString::fromUtf8(c.text), QLocale(QString::fromLatin1(c.locale)));
    // An ASSERT here, so an empty optional is never dereferenced below.
    ASSERT_EQ(d.has_value(), c.number) << c.text << " in " << c.locale;
    if (c.number) {
        EXPECT_DOUBLE_EQ(*d, c.value) << c.text;
    }
}

// de_DE takes both ',' and '.' as the decimal point, while en_US refuses ',' even as the group
// separator in "1,000". "1e400" is refused because it lies beyond a double.
INSTANTIATE_TEST_SUITE_P(
    Texts, EditNumberTest,
    ::testing::Values(NumberCase{"1.5", "en_US", true, 1.5}, NumberCase{" -0.25 ", "en_US", true, -0.25},
                      NumberCase{"+3", "en_US", true, 3}, NumberCase{".5", "en_US", true, 0.5},
                      NumberCase{"5.", "en_US", true, 5}, NumberCase{"1e3", "en_US", true, 1000},
                      NumberCase{"1,5", "de_DE", true, 1.5}, NumberCase{"1.5", "de_DE", true, 1.5},
                      NumberCase{"1,5", "en_US", false, 0}, NumberCase{"1,000", "en_US", false, 0},
                      NumberCase{"1.2,3", "de_DE", false, 0}, NumberCase{"1.2.3", "en_US", false, 0},
                      NumberCase{"-", "en_US", false, 0}, NumberCase{".", "en_US", false, 0},
                      NumberCase{"", "en_US", false, 0}, NumberCase{"   ", "en_US", false, 0},
                      NumberCase{"abc", "en_US", false, 0}, NumberCase{"12abc", "en_US", false, 0},
                      NumberCase{"nan", "en_US", false, 0}, NumberCase{"inf", "en_US", false, 0},
                      NumberCase{"-Infinity", "en_US", false, 0}, NumberCase{"1e400", "en_US", false, 0},
                      NumberCase{"0x10", "en_US", false, 0}, NumberCase{"--1", "en_US", false, 0}));

TEST(EditNumberSingle, NearestSingleOrNothing) {
    EXPECT_EQ(EditNumber::ToSingle(QStringLiteral("0.1")), 0.1f);
    EXPECT_EQ(EditNumber::ToSingle(QStringLiteral("4800")), 4800.0f);
    // Beyond the largest single: no number worth sending.
    EXPECT_FALSE(EditNumber::ToSingle(QStringLiteral("1000000000000000000000000000000000000000")));
    // FLT_MAX written out in full must still convert.
    EXPECT_EQ(EditNumber::ToSingle(QStringLiteral("340282346638528859811704183484516925440")), FLT_MAX);
    // Too small for a single: the nearest single.
    EXPECT_EQ(EditNumber::ToSingle(QStringLiteral("1e-60")), 0.0f);
    EXPECT_FALSE(EditNumber::ToSingle(QStringLiteral("nan")));
}

// A number beyond a double is still a number, read at the double's end of the scale; a text that
// is no number reads as nothing.
TEST(EditNumberValue, NumbersBeyondADoubleSaturate) {
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(EditNumber::ToValue(QStringLiteral("1e400")), HUGE_VAL);
    EXPECT_EQ(EditNumber::ToValue(QStringLiteral("-1e400")), -HUGE_VAL);
    EXPECT_EQ(EditNumber::ToValue(QStringLiteral("1e-400")), 0.0);
    EXPECT_EQ(EditNumber::ToValue(QStringLiteral("1234567890123456789012345")), 1234567890123456789012345.0);
    EXPECT_EQ(EditNumber::ToValue(QStringLiteral(" -2,5 "), german), -2.5);
    for (const char* text : {"2,5,5", "1,5", "nan", "inf", "-", "", "1e", "0x10"})
        EXPECT_FALSE(EditNumber::ToValue(QString::fromLatin1(text))) << text;
    // Two separators stay refused even in the German locale.
    EXPECT_FALSE(EditNumber::ToValue(QStringLiteral("2,5,5"), german));
}

} // namespace
