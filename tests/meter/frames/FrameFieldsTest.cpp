/*
 * Checks the helpers that turn a meter frame, a list of two-digit hex byte strings, into flags,
 * numbers and display texts. Frames are built with every byte "00" except one float at a chosen
 * index, so each getter is seen reading only its own offset and length. Formatting is checked for
 * rounding, empty formats, and dash and word patterns. It is also checked for the decimal
 * separator of the C locale, German, and locales whose separator takes several UTF-8 bytes.
 */
#include "meter/frames/FrameFields.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/ReadingState.h"
#include "tests/common/ZoneAndLocale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace FrameFields;

namespace {

// Writes the float's four bytes lowest first as upper-case hex at n to n + 3, so n + 3 must be
// below size; 1.5f, bits 0x3FC00000, becomes 00 00 C0 3F.
QStringList FrameWithSingleAt(int n, float value, int size) {
    QStringList frame(size, QStringLiteral("00"));
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 4; ++k)
        frame[n + k] = QStringLiteral("%1").arg((bits >> (8 * k)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return frame;
}

// Bit zero of each byte comes first: 05 sets characters 0 and 2, and 60 sets bits 5 and 6 of the
// high byte, characters 13 and 14.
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
// The high nibble goes to dot and the low one to vst: 31 gives 3 and 1. Both start at -1, so an
// output left untouched fails.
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
// 2.675 is stored as a double just below 2.675, yet 2.68 is expected, so rounding must act on the
// decimal value. -0.001 at two decimals loses its sign. With 0 or 7 decimals the format is empty
// and the value comes out in its short form, 12.5 and 6.0001.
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

// Dash patterns hold five dashes with the point before the last decimals of them: 2 gives ---.--,
// 4 gives -.----, 1 gives ----.-. Aux shows them for Lo, Lead and Hi where main shows words.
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

// Below its minimum length each getter returns 0.0 instead of reading: live main at index 9 needs
// 13 entries, live aux at 15 needs 21, recall aux at 19 needs 23.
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

// Unlike those getters, a short frame here throws FrameError: offset 15 with 18 entries leaves
// three of the four bytes.
TEST(GetBarValue, RoundsToFourDecimalsAndFailsWhenNotFinite) {
    EXPECT_DOUBLE_EQ(GetBarValue(FrameWithSingleAt(15, 1.23456f, 19), 15), 1.2346);
    EXPECT_THROW(GetBarValue(FrameWithSingleAt(15, std::numeric_limits<float>::infinity(), 19), 15), FrameError);
    EXPECT_THROW(GetBarValue(FrameWithSingleAt(15, std::numeric_limits<float>::quiet_NaN(), 19), 15), FrameError);
    EXPECT_THROW(GetBarValue(FrameWithSingleAt(15, 3e15f, 19), 15), FrameError) << "too large for 64 bits";
    EXPECT_THROW(GetBarValue(QStringList(18, "00"), 15), FrameError) << "read past the end";
}

// Two entries, low byte first: FF FF is 65535 and 2C 01 is 0x012C, 300. At index 4 only one entry
// remains, so it throws.
TEST(GetWordAt, LittleEndianUnsigned) {
    QStringList frame{"00", "FF", "FF", "2C", "01"};
    EXPECT_EQ(GetWordAt(frame, 1), 65535);
    EXPECT_EQ(GetWordAt(frame, 3), 300);
    EXPECT_THROW(GetWordAt(frame, 4), FrameError);
}

// Below 60 the count follows H 00: unpadded. Above 60 it splits into count / 60 and count % 60, so
// 125 gives 2 and 5, with the remainder padded by a space.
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

// The user's locale as the program runs in it: the C library's numbers in that locale too (Qt sets
// them from the environment at start). A separator of several bytes (U+066B in Pashto and Persian
// and Arabic) goes in whole, with every decimals count; the digits stay ASCII, as ever.
struct SeparatorCase {
    const char* cName; // the C library's locale
    const char* qtName;
    const char* separator; // UTF-8
};
class MultiByteSeparator : public ::testing::TestWithParam<SeparatorCase> {};
TEST_P(MultiByteSeparator, EveryDecimalsCountKeepsItsDigitsAndTheWholeSeparator) {
    const SeparatorCase& c = GetParam();
    ScopedUserLocale user(c.cName, QLocale(QString::fromLatin1(c.qtName)));
    ASSERT_TRUE(user.Ok()) << c.cName << " is missing (Debian: locales-all)";
    const QString sep = QString::fromUtf8(c.separator);
    ASSERT_EQ(QLocale().decimalPoint(), sep);
    // Index 0 uses an empty format, so the value keeps its short form; indices 1 to 4 pad or
    // round, 2.675 giving 2.7, 2.68, 2.675.
    const struct {
        double value;
        const char* texts[5]; // DotToFormat(0) .. DotToFormat(4), with "." for the separator
    } values[] = {{5.011, {"5.011", "5.0", "5.01", "5.011", "5.0110"}},
                  {-1.2345, {"-1.2345", "-1.2", "-1.23", "-1.235", "-1.2345"}},
                  {2.675, {"2.675", "2.7", "2.68", "2.675", "2.6750"}},
                  {1234.5678, {"1234.5678", "1234.6", "1234.57", "1234.568", "1234.5678"}},
                  {0.0001, {"0.0001", "0.0", "0.00", "0.000", "0.0001"}},
                  {12, {"12", "12.0", "12.00", "12.000", "12.0000"}}};
    for (const auto& v : values) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            // No locale is passed, so the separator comes from the default locale checked above.
            const QString text = FormatValue(v.value, DotToFormat(decimals));
            EXPECT_EQ(text, QString::fromLatin1(v.texts[decimals]).replace(u'.', sep))
                << v.value << " with " << decimals << " decimals";
            // A separator cut between its UTF-8 bytes would decode to U+FFFD.
            EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
        }
    }
    EXPECT_EQ(FormatValue(1.23456, QStringLiteral("0.00")), QStringLiteral("1") + sep + "23") << "the gauge title";
    // 0.255 rounds to 0.3 and 0.26, then zeros fill up to six decimals.
    const char* widths[] = {"0", "0.3", "0.26", "0.255", "0.2550", "0.25500", "0.255000"};
    for (int decimals = 0; decimals <= 6; ++decimals)
        EXPECT_EQ(FormatFixed(0.255, decimals), QString::fromLatin1(widths[decimals]).replace(u'.', sep))
            << "pulse width, " << decimals << " decimals";
}
// U+066B takes two bytes in UTF-8; German's one-byte comma runs the same checks. Test names come
// from the Qt locale name.
INSTANTIATE_TEST_SUITE_P(Locales, MultiByteSeparator,
                         ::testing::Values(SeparatorCase{"ps_AF.UTF-8", "ps_AF", "\u066B"},
                                           SeparatorCase{"fa_IR", "fa_IR", "\u066B"},
                                           SeparatorCase{"ar_EG.UTF-8", "ar_EG", "\u066B"},
                                           SeparatorCase{"de_DE.UTF-8", "de_DE", ","}),
                         [](const auto& info) { return std::string(info.param.qtName); });

} // namespace
