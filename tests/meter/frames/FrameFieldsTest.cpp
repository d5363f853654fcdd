#include "meter/frames/FrameFields.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/ReadingState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace FrameFields;

namespace {

QStringList FrameWithSingleAt(int n, float value, int size) {
    QStringList frame(size, QStringLiteral("00"));
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 4; ++k)
        frame[n + k] = QStringLiteral("%1").arg((bits >> (8 * k)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return frame;
}

TEST(StatusFlags, BitZeroFirstLowThenHigh) {
    QString flags(16, QChar(0));
    HexToFlagsLow(flags, "05");
    HexToFlagsHigh(flags, "60");
    EXPECT_EQ(flags, "1010000000000110");
    TReadingState s;
    s.StatusFlags = flags;
    EXPECT_TRUE(s.Flag(sfAux));
    EXPECT_TRUE(s.Flag(sfAggregateLo));
    EXPECT_TRUE(s.Flag(sfAggregateHi));
    EXPECT_FALSE(s.Flag(sfAutoStore));
}

TEST(StatusFlags, ZeroCharacterBeforeTheFirstFrameCountsAsNotSet) {
    TReadingState s;
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(s.Flag(i));
}

struct DisplayByteCase {
    const char* text;
    int dot, vst;
};
class DisplayByteTest : public ::testing::TestWithParam<DisplayByteCase> {};
TEST_P(DisplayByteTest, SplitsNibbles) {
    int dot = -1, vst = -1;
    DecodeDisplayByte(GetParam().text, dot, vst);
    EXPECT_EQ(dot, GetParam().dot);
    EXPECT_EQ(vst, GetParam().vst);
}
INSTANTIATE_TEST_SUITE_P(Examples, DisplayByteTest,
                         ::testing::Values(DisplayByteCase{"31", 3, 1}, DisplayByteCase{"03", 0, 3},
                                           DisplayByteCase{"26", 2, 6}, DisplayByteCase{"40", 4, 0},
                                           DisplayByteCase{"FF", 15, 15}));

struct FormatCase {
    double value;
    int decimals;
    const char* c;      // C locale
    const char* german; // decimal comma
};
class FormatTest : public ::testing::TestWithParam<FormatCase> {};
TEST_P(FormatTest, ExactDecimalsHalfAwayFromZeroLocaleSeparator) {
    const FormatCase f = GetParam();
    EXPECT_EQ(FormatValue(f.value, DotToFormat(f.decimals), QLocale::c()), f.c);
    EXPECT_EQ(FormatValue(f.value, DotToFormat(f.decimals), QLocale(QLocale::German)), f.german);
}
INSTANTIATE_TEST_SUITE_P(
    Examples, FormatTest,
    ::testing::Values(FormatCase{1.2345, 3, "1.235", "1,235"}, FormatCase{-1.2345, 3, "-1.235", "-1,235"},
                      FormatCase{2.675, 2, "2.68", "2,68"}, FormatCase{0.05, 1, "0.1", "0,1"},
                      FormatCase{9.99995, 4, "10.0000", "10,0000"}, FormatCase{1234567.5, 1, "1234567.5", "1234567,5"},
                      FormatCase{12, 0, "12", "12"}, FormatCase{12.5, 0, "12.5", "12,5"},
                      FormatCase{0.0001, 2, "0.00", "0,00"}, FormatCase{-0.001, 2, "0.00", "0,00"},
                      FormatCase{0, 4, "0.0000", "0,0000"}, FormatCase{6.0001, 7, "6.0001", "6,0001"}));

TEST(DotToFormat, OneToFourDecimalsElseEmpty) {
    EXPECT_EQ(DotToFormat(1), "0.0");
    EXPECT_EQ(DotToFormat(4), "0.0000");
    EXPECT_EQ(DotToFormat(0), "");
    EXPECT_EQ(DotToFormat(5), "");
}

TEST(StateTexts, MainAndAuxDifferFromLeadOn) {
    EXPECT_EQ(MainStateText(vstOL, 3, "1.000"), "OL");
    EXPECT_EQ(MainStateText(vstNegOL, 3, "1.000"), "-OL");
    EXPECT_EQ(MainStateText(vstDashes, 0, "7"), "7") << "no dash pattern for 0 decimals";
    EXPECT_EQ(MainStateText(vstDashes, 2, "1.00"), "---.--");
    EXPECT_EQ(MainStateText(vstLead, 1, "x"), "LEAD");
    EXPECT_EQ(MainStateText(vstDisc, 1, "x"), "DISC");
    EXPECT_EQ(MainStateText(vstLo, 1, "x"), "Lo");
    EXPECT_EQ(MainStateText(vstHi, 1, "x"), "Hi");
    EXPECT_EQ(MainStateText(9, 1, "1.5"), "1.5");
    EXPECT_EQ(AuxStateText(vstLo, 2, "x"), "---.--");
    EXPECT_EQ(AuxStateText(vstLead, 4, "x"), "-.----");
    EXPECT_EQ(AuxStateText(vstOL, 4, "x"), "OL");
    EXPECT_EQ(AuxStateText(vstHi, 1, "x"), "----.-");
}

TEST(ValueGetters, ShortFramesGiveZeroWithoutReading) {
    const QStringList live = FrameWithSingleAt(9, 1.5f, 13);
    EXPECT_EQ(GetLiveMainValue(live), 1.5);
    EXPECT_EQ(GetLiveMainValue(live.mid(0, 12)), 0.0);
    const QStringList aux = FrameWithSingleAt(15, -2.25f, 21);
    EXPECT_EQ(GetLiveAuxValue(aux), -2.25);
    EXPECT_EQ(GetLiveAuxValue(aux.mid(0, 20)), 0.0);
    EXPECT_EQ(GetRecallMainValue(FrameWithSingleAt(13, 3.0f, 17)), 3.0);
    EXPECT_EQ(GetRecallAuxValue(FrameWithSingleAt(19, 4.0f, 23)), 4.0);
    EXPECT_EQ(GetRecallAuxValue(FrameWithSingleAt(19, 4.0f, 23).mid(0, 22)), 0.0);
}

TEST(GetBarValue, RoundsToFourDecimalsAndFailsWhenNotFinite) {
    EXPECT_DOUBLE_EQ(GetBarValue(FrameWithSingleAt(15, 1.23456f, 19), 15), 1.2346);
    EXPECT_THROW(GetBarValue(FrameWithSingleAt(15, std::numeric_limits<float>::infinity(), 19), 15), FrameError);
    EXPECT_THROW(GetBarValue(FrameWithSingleAt(15, std::numeric_limits<float>::quiet_NaN(), 19), 15), FrameError);
    EXPECT_THROW(GetBarValue(FrameWithSingleAt(15, 3e15f, 19), 15), FrameError) << "too large for 64 bits";
    EXPECT_THROW(GetBarValue(QStringList(18, "00"), 15), FrameError) << "read past the end";
}

TEST(GetWordAt, LittleEndianUnsigned) {
    QStringList frame{"00", "FF", "FF", "2C", "01"};
    EXPECT_EQ(GetWordAt(frame, 1), 65535);
    EXPECT_EQ(GetWordAt(frame, 3), 300);
    EXPECT_THROW(GetWordAt(frame, 4), FrameError);
}

TEST(AutoSaveTimeText, Examples) {
    EXPECT_EQ(AutoSaveTimeText(0), "H 00:0");
    EXPECT_EQ(AutoSaveTimeText(5), "H 00:5");
    EXPECT_EQ(AutoSaveTimeText(59), "H 00:59");
    EXPECT_EQ(AutoSaveTimeText(60), "H 01:00");
    EXPECT_EQ(AutoSaveTimeText(61), "H 1: 1");
    EXPECT_EQ(AutoSaveTimeText(125), "H 2: 5");
    EXPECT_EQ(AutoSaveTimeText(600), "H 10: 0");
}

TEST(FormatFixed, WidthDecimals) {
    EXPECT_EQ(FormatFixed(12.3456, 0, QLocale::c()), "12");
    EXPECT_EQ(FormatFixed(12.3456, 3, QLocale::c()), "12.346");
}

} // namespace
