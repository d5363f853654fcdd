/*
 * Checks the text of chart point labels and the cursor text read back from them. A recorded label
 * is the time, then CR LF, then a date with two-digit years, using the locale's separators; in the
 * DecimalsPrefixed layout the label starts with a two-digit decimals count. Imported labels take
 * that count from the value text, and in TimeFirst they carry a four-digit hyphenated date.
 * CursorLabelText turns a label into an "index: DateTime: MainValue:" line, or nothing when the
 * leading count cannot be read. AxisLabelLines splits a label into its lines without the count.
 */
#include "meter/charts/PointLabels.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// With three decimals in the US locale this stamp gives "03", then "14:05:09", CR LF, and
// "15/01/27".
const DateAndTime kStamp{QDate(2015, 1, 27), QTime(14, 5, 9)};

struct RecordLabelCase {
    PointLabelLayout layout;
    int decimals;
    DateAndTime stamp;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* expected;
};

class RecordLabel : public ::testing::TestWithParam<RecordLabelCase> {};

TEST_P(RecordLabel, PrefixTimeCrLfDateWithLocaleSeparators) {
    const auto& c = GetParam();
    EXPECT_EQ(RecordPointLabel(c.layout, c.decimals, c.stamp, QLocale(c.language, c.territory)),
              QString::fromLatin1(c.expected));
}

// The count comes first as two digits (3 gives "03", 0 gives "00"). Each locale brings its own
// separators: German puts dots in the date, Finnish puts dots in both the time and the date.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RecordLabel,
    ::testing::Values(RecordLabelCase{PointLabelLayout::DecimalsPrefixed, 3, kStamp, QLocale::English,
                                      QLocale::UnitedStates, "0314:05:09\r\n15/01/27"},
                      RecordLabelCase{PointLabelLayout::TimeFirst, 3, kStamp, QLocale::English,
                                      QLocale::UnitedStates, "14:05:09\r\n15/01/27"},
                      RecordLabelCase{PointLabelLayout::DecimalsPrefixed, 0,
                                      {QDate(2009, 3, 4), QTime(1, 2, 3)}, QLocale::German,
                                      QLocale::Germany, "0001:02:03\r\n09.03.04"},
                      RecordLabelCase{PointLabelLayout::DecimalsPrefixed, 4,
                                      {QDate(2024, 12, 31), QTime(23, 59, 58)}, QLocale::Finnish,
                                      QLocale::Finland, "0423.59.58\r\n24.12.31"},
                      // Arabic dates hold right-to-left marks around their slashes: the slash is
                      // the separator, not the invisible mark.
                      RecordLabelCase{PointLabelLayout::DecimalsPrefixed, 3, kStamp, QLocale::Arabic,
                                      QLocale::Egypt, "0314:05:09\r\n15/01/27"},
                      RecordLabelCase{PointLabelLayout::TimeFirst, 3, kStamp, QLocale::Persian, QLocale::Iran,
                                      "14:05:09\r\n15/01/27"}));

struct CursorCase {
    PointLabelLayout layout;
    const char* label;
    double y;
    int index;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* expected;
};

class CursorLabel : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorLabel, ReadsTheLabelBack) {
    const auto& c = GetParam();
    // The index passed in is zero-based and shown one-based: 6 is shown as "index:7".
    const auto text = CursorLabelText(c.layout, QString::fromLatin1(c.label), c.y, c.index,
                                      QLocale(c.language, c.territory));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QString::fromLatin1(c.expected));
}

constexpr auto C = PointLabelLayout::DecimalsPrefixed;
constexpr auto AB = PointLabelLayout::TimeFirst;

// In layout C the date gets "20" before its two-digit year and keeps its separator, and the value
// shows the number of decimals read from the label: "03" gives 1.234, "00" gives 12, "02" gives
// -0.50. In layout AB the date is shown as it stands after two blanks, and the value shows four
// decimals, with the locale's decimal point and no grouping.
INSTANTIATE_TEST_SUITE_P(
    Examples, CursorLabel,
    ::testing::Values(
        CursorCase{C, "0314:05:09\r\n15/01/27", 1.234, 6, QLocale::English, QLocale::UnitedStates,
                   "index:7 DateTime: 2015/01/27 14:05:09  MainValue: 1.234"},
        CursorCase{C, "0314:05:09\r\n15.01.27", 1.234, 6, QLocale::German, QLocale::Germany,
                   "index:7 DateTime: 2015.01.27 14:05:09  MainValue: 1,234"},
        CursorCase{C, "0014:05:09\r\n15/01/27", 12.0, 0, QLocale::English, QLocale::UnitedStates,
                   "index:1 DateTime: 2015/01/27 14:05:09  MainValue: 12"},
        CursorCase{C, "0114:05:09\r\n15/01/27", 1234.5, 9, QLocale::English, QLocale::UnitedStates,
                   "index:10 DateTime: 2015/01/27 14:05:09  MainValue: 1234.5"},
        CursorCase{C, "0214:05:09\r\n15/01/27", -0.5, 1, QLocale::English, QLocale::UnitedStates,
                   "index:2 DateTime: 2015/01/27 14:05:09  MainValue: -0.50"},
        CursorCase{AB, "10:20:30\r\n14/12/31", 1.234, 4, QLocale::English, QLocale::UnitedStates,
                   "index:5 DateTime:  14/12/31 10:20:30  MainValue: 1.2340"},
        CursorCase{AB, "10:20:30\r\n14/12/31", 0.5, 0, QLocale::English, QLocale::UnitedStates,
                   "index:1 DateTime:  14/12/31 10:20:30  MainValue: 0.5000"},
        CursorCase{AB, "10:20:30\r\n2014-12-31", 1234.5, 2, QLocale::German, QLocale::Germany,
                   "index:3 DateTime:  2014-12-31 10:20:30  MainValue: 1234,5000"}));

// The first two characters must both be ASCII digits. A sign, a leading blank or a label shorter
// than two characters gives no text.
TEST(CursorLabelBadInput, LabelsWithoutTwoLeadingDigitsKeepTheOldText) {
    for (const char* label :
         {"", "0", "3", "ab", "x314:05:09", "\r\n", "-114:05:09\r\n15/01/27", " 314:05:09"})
        EXPECT_FALSE(CursorLabelText(C, QString::fromLatin1(label), 1.0, 0).has_value()) << label;
    // Non-ASCII digits are no decimals count either.
    EXPECT_FALSE(CursorLabelText(C, QStringLiteral("\u0663\u0663 12:00:00"), 1.0, 0).has_value());
}

// After the two digits the rest is taken as it stands: "02" leaves a date of just "20", and an
// empty AB label still yields the frame with an empty date and time.
TEST(CursorLabelBadInput, OddButReadableLabelsGiveAText) {
    EXPECT_EQ(*CursorLabelText(C, QStringLiteral("02"), 1.0, 0, QLocale::c()),
              QStringLiteral("index:1 DateTime: 20  MainValue: 1.00"));
    EXPECT_EQ(*CursorLabelText(C, QStringLiteral("01nodate"), 2.0, 0, QLocale::c()),
              QStringLiteral("index:1 DateTime: 20nodate  MainValue: 2.0"));
    EXPECT_EQ(*CursorLabelText(AB, QString(), 0.5, 0, QLocale::c()),
              QStringLiteral("index:1 DateTime:   MainValue: 0.5000"));
}

// The seed is fixed, so the run repeats. The label is random text of digits, separators, CR LF,
// letters and non-Latin characters, tried in both layouts with values from -1000 to 1000. A
// missing result is allowed, but any text given must start with the one-based index.
TEST(CursorLabelBadInput, AnyStringNeverCrashes) {
    QRandomGenerator rng(42);
    const QString alphabet = QStringLiteral("0123456789 :/-\r\nab\u00e9\u4e2d");
    for (int n = 0; n < 3000; ++n) {
        QString label;
        const int length = rng.bounded(0, 30);
        for (int i = 0; i < length; ++i)
            label += alphabet.at(rng.bounded(0, int(alphabet.size())));
        for (PointLabelLayout layout : {C, AB}) {
            const auto text = CursorLabelText(layout, label, rng.generateDouble() * 2000 - 1000, n);
            if (text) {
                EXPECT_TRUE(text->startsWith(QStringLiteral("index:%1 DateTime: ").arg(n + 1)));
            }
        }
    }
}

TEST(ImportedLabel, QV560CCarriesTheRecordedLayoutSoTheCursorReadsIt) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The decimals come from the value text "1.234", so the imported label matches a recorded one
    // and the cursor shows three decimals.
    const QString label = ImportedPointLabel(C, QStringLiteral("1.234"), kStamp, us);
    EXPECT_EQ(label, QStringLiteral("0314:05:09\r\n15/01/27"));
    EXPECT_EQ(*CursorLabelText(C, label, 1.234, 0, us),
              QStringLiteral("index:1 DateTime: 2015/01/27 14:05:09  MainValue: 1.234"));
}

// QV560A and QV560B: the time with the locale's separator, then the date as "yyyy-mm-dd" whatever
// the locale, which their cursor shows as it stands.
TEST(ImportedLabel, QV560AAndBCarryTheDateWithFourDigitsAndHyphens) {
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    const QString label = ImportedPointLabel(AB, QStringLiteral("1,234"), kStamp, finnish);
    EXPECT_EQ(label, QStringLiteral("14.05.09\r\n2015-01-27"));
    EXPECT_EQ(*CursorLabelText(AB, label, 1.234, 4, finnish),
              QStringLiteral("index:5 DateTime:  2015-01-27 14.05.09  MainValue: 1,2340"));
    EXPECT_EQ(AxisLabelLines(AB, label),
              (QStringList{QStringLiteral("14.05.09"), QStringLiteral("2015-01-27")}));
    // With the separators given directly, the time uses ':' while the date still uses hyphens, and
    // the year 987 is padded to "0987".
    EXPECT_EQ(ImportedPointLabel(AB, 3, {QDate(987, 3, 4), QTime(1, 2, 3)}, u'/', u':'),
              QStringLiteral("01:02:03\r\n0987-03-04"));
}

// An imported line whose DateTime field is empty leaves its row without a date and a time: its
// label shows nothing for them (no digits made of an invalid hour or year), and the cursor still
// reads it.
TEST(ImportedLabel, ARowWithoutDateAndTimeShowsNeither) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    for (PointLabelLayout layout : {C, AB}) {
        const QString label = ImportedPointLabel(layout, QStringLiteral("1.234"), DateAndTime{}, us);
        // Without a stamp, layout C keeps only the decimals count before the CR LF, and AB keeps
        // only the CR LF.
        EXPECT_EQ(label, layout == C ? QStringLiteral("03\r\n") : QStringLiteral("\r\n"));
        EXPECT_TRUE(CursorLabelText(layout, label, 1.234, 0, us).has_value());
    }
    // A valid date with an invalid time leaves the time part empty and still shows the date.
    EXPECT_EQ(RecordPointLabel(AB, 0, {QDate(2015, 1, 27), QTime()}, us), QStringLiteral("\r\n15/01/27"));
}

TEST(DecimalsOfValueText, CountsDigitsAfterTheLocaleSeparator) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(DecimalsOfValueText(QStringLiteral("1.234"), us), 3);
    EXPECT_EQ(DecimalsOfValueText(QStringLiteral("-0.5"), us), 1);
    EXPECT_EQ(DecimalsOfValueText(QStringLiteral("12"), us), 0);
    EXPECT_EQ(DecimalsOfValueText(QString(), us), 0);
    // A German value counts its digits after the comma.
    EXPECT_EQ(DecimalsOfValueText(QStringLiteral("1,25"), QLocale(QLocale::German, QLocale::Germany)), 2);
    // 150 digits after the point give 99, the largest count the two-digit prefix can hold.
    EXPECT_EQ(DecimalsOfValueText(QStringLiteral("0.") + QString(150, u'1'), us), 99);
}

TEST(AxisLabel, TwoLinesWithoutTheDecimalsPrefix) {
    EXPECT_EQ(AxisLabelLines(C, QStringLiteral("0314:05:09\r\n15/01/27")),
              (QStringList{QStringLiteral("14:05:09"), QStringLiteral("15/01/27")}));
    EXPECT_EQ(AxisLabelLines(AB, QStringLiteral("14:05:09\r\n15/01/27")),
              (QStringList{QStringLiteral("14:05:09"), QStringLiteral("15/01/27")}));
    // A label without CR LF comes back whole as one line, even in layout C.
    EXPECT_EQ(AxisLabelLines(C, QStringLiteral("x")), QStringList{QStringLiteral("x")});
}

TEST(PointLabelLayoutFor, OnlyQV560CPrefixesDecimals) {
    EXPECT_EQ(PointLabelLayoutFor(MeterModel::C), C);
    EXPECT_EQ(PointLabelLayoutFor(MeterModel::A), AB);
    EXPECT_EQ(PointLabelLayoutFor(MeterModel::B), AB);
}

} // namespace
