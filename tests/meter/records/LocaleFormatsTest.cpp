// Dates, times and numbers in the user's locale: the table files of every locale import back to
// the rows they were saved from, and the quick writing and reading of dates and numbers gives
// what QLocale gives, in every locale Qt knows.
#include "meter/records/LocaleFormats.h"
#include "meter/frames/FrameFields.h"
#include "meter/records/DateTimeFormat.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/meter/records/TextFileRoundTrip.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Sets the process-wide default locale for one scope and puts C back when the scope ends. Tests
// and helpers that read QLocale() inside that scope see the chosen locale.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& l) { QLocale::setDefault(l); }
    ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
};

// ---------------------------------------------------------------------------------------------
// Save, then import: the same rows, in the locales users run the program in, also those whose
// dates use digits of their own.

class LocaleRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(LocaleRoundTrip, SavedTablesImportToTheSameRows) {
    DefaultLocale locale{QLocale(QString::fromLatin1(GetParam()))};
    const QLocale l;
    // Covers midnight, one second past it, the last second before noon, noon itself, the first
    // hour after noon and the last second of the day. These are the edges where 12-hour formats
    // with AM/PM are most likely to go wrong.
    const QTime times[] = {QTime(0, 0),  QTime(0, 0, 1),    QTime(9, 5, 7),  QTime(11, 59, 59),
                           QTime(12, 0), QTime(12, 30, 45), QTime(13, 1, 2), QTime(23, 59, 59)};
    const QDate dates[] = {QDate(2015, 1, 27), QDate(2009, 12, 31)};
    TDMFrm dm(true), back(true);
    RecordTable& t = *dm.cds560;
    RecordTable& p = *dm.cds_2;
    int no = 0;
    for (const QDate& d : dates) {
        for (const QTime& time : times) {
            ++no;
            t.Append();
            t.FieldByName("No").SetAsInteger(no);
            t.SetDateTime(t.FieldIndex("DateTime"), {d, time});
            t.FieldByName("RangMin").SetAsInteger(-6);
            t.FieldByName("RangMax").SetAsInteger(6);
            // Row 3 holds the text "OL" in place of a number. The other rows get values with 0 to
            // 3 decimals. For example, row 1 gets -7.5 + 0.987 = -6.513, formatted with 1 decimal
            // in the locale.
            t.FieldByName("mainValue")
                .SetAsString(no == 3 ? QStringLiteral("OL")
                                     : FrameFields::FormatFixed(-7.5 + no * 0.987, no % 4, l));
            t.FieldByName("mainUnit").SetAsString(QString::fromUtf8("kΩ"));
            // Only odd rows get an aux value and unit, so the file holds rows both with and
            // without them.
            if (no % 2) {
                t.FieldByName("auxValue").SetAsString(FrameFields::FormatFixed(21.5, 1, l));
                t.FieldByName("auxUnit").SetAsString(QString::fromUtf8("°C"));
            }
            if (no == 3)
                t.FieldByName("remark").SetAsString("Recall");
            t.Post();
            p.Append();
            p.FieldByName("No").SetAsInteger(no);
            p.SetDateTime(p.FieldIndex("DateTime"), {d, time});
            p.FieldByName("Freq").SetAsString(FrameFields::FormatFixed(1000, 1, l));
            p.FieldByName("Duty").SetAsString(FrameFields::FormatFixed(no * 6.25, 2, l));
            p.FieldByName("Width").SetAsString(FrameFields::FormatFixed(0.255, 3, l));
            p.Post();
        }
    }
    RecordChart chart;
    // Both tables go into one file. The import then splits the rows back into back.cds560 and
    // back.cds_2.
    ASSERT_TRUE(SaveAndImport({&t, &p}, back, chart)) << GetParam();
    for (const auto& [source, copy] : {std::pair{&t, back.cds560}, std::pair{&p, back.cds_2}}) {
        ASSERT_EQ(copy->RecordCount(), source->RecordCount()) << GetParam();
        for (int row = 0; row < source->RecordCount(); ++row) {
            // Compares the text of every column but the last. Column 1 is then also compared as a
            // value, so a date and time that shows the same but is held differently still fails.
            for (int c = 0; c + 1 < source->FieldCount(); ++c)
                EXPECT_EQ(copy->Values().DisplayText(row, c), source->Values().DisplayText(row, c))
                    << GetParam() << " row " << row << " column " << c;
            EXPECT_EQ(copy->Values().DateTimeAt(row, 1), source->Values().DateTimeAt(row, 1)) << GetParam() << " row " << row;
        }
    }
    // The main table has 16 rows (2 dates times 8 times). The "OL" row gets no point, so the chart
    // holds 15.
    EXPECT_EQ(chart.Series().Count(), no - 1) << "every main row but the OL one has a point";
}

// ar_EG, fa_IR and bn_BD write dates and numbers with digits of their own.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleRoundTrip,
                         ::testing::Values("C", "en_US", "de_DE", "fi_FI", "ru_RU", "zh_CN", "ko_KR", "ar_EG",
                                           "fa_IR", "bn_BD"));

// ---------------------------------------------------------------------------------------------
// The long time format without its time zone: brackets that held only the zone go with it.

struct TimeFormatCase {
    const char* locale;
    const char* format;
};

class LongTimeFormat : public ::testing::TestWithParam<TimeFormatCase> {};

// LongTimeFormat reads the default locale, so the guard must be in place before the call.
TEST_P(LongTimeFormat, HasNoTimeZoneAndNoEmptyBrackets) {
    DefaultLocale locale{QLocale(QString::fromLatin1(GetParam().locale))};
    EXPECT_EQ(LocaleFormats::LongTimeFormat(), QString::fromUtf8(GetParam().format));
    const QString text = LocaleFormats::DateTimeText({QDate(2015, 1, 27), QTime(14, 5, 9)});
    // If the zone were dropped but its brackets or the space before it were kept, the text would
    // end in ')', ']' or ' '.
    EXPECT_FALSE(text.endsWith(u')') || text.endsWith(u']') || text.endsWith(u' ')) << qPrintable(text);
}

// The bg_BG form keeps its quoted literal and the dot after it. The zh_HK form puts AP before the
// hour, so the test also checks forms with no zone at the end.
INSTANTIATE_TEST_SUITE_P(
    Locales, LongTimeFormat,
    ::testing::Values(TimeFormatCase{"fa_IR", "H:mm:ss"}, TimeFormatCase{"eu_ES", "HH:mm:ss"},
                      TimeFormatCase{"zh_HK", "APh:mm:ss"}, TimeFormatCase{"en_US", "h:mm:ss AP"},
                      TimeFormatCase{"zh_CN", "HH:mm:ss"}, TimeFormatCase{"bg_BG", "H:mm:ss 'ч'."},
                      TimeFormatCase{"C", "HH:mm:ss"}));

// ---------------------------------------------------------------------------------------------
// The quick forms agree with QLocale in every locale.

QString WithoutZone(const QLocale& l) {
    // LongTimeFormat only reads the default locale. The guard sets l, and it restores C after the
    // return value has been taken.
    DefaultLocale locale(l);
    return LocaleFormats::LongTimeFormat();
}

TEST(DateTimeFormat, WritesWhatQLocaleWritesAndReadsItBackInEveryLocale) {
    // A fixed seed, so every run draws the same dates and times.
    QRandomGenerator random(20150127);
    int usable = 0, locales = 0;
    for (const QLocale& l :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        ++locales;
        // The two replaces turn both "yy" and "yyyy" into "yyyy". "dd.MM.yyyy" becomes "dd.MM.yy"
        // and then "dd.MM.yyyy" again, and "M/d/yy" becomes "M/d/yyyy". The written year therefore
        // always reads back as one date.
        const QString date = l.dateFormat(QLocale::ShortFormat)
                                 .replace(QStringLiteral("yyyy"), QStringLiteral("yy"))
                                 .replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
        const QString time = WithoutZone(l);
        const DateTimeFormat both(l, date, time);
        // Locales whose forms the quick path cannot handle are skipped. The share of these is
        // limited by the check at the end.
        if (!both.Usable())
            continue;
        ++usable;
        for (int k = 0; k < 50; ++k) {
            // Dates start at 1 January 1990 and run across 40000 days. Times are whole seconds
            // within one day.
            const QDate d = QDate(1990, 1, 1).addDays(random.bounded(40000));
            const QTime t = QTime::fromMSecsSinceStartOfDay(random.bounded(86400) * 1000);
            const QString expected = l.toString(d, date) + u' ' + l.toString(t, time);
            ASSERT_EQ(both.Text(d, t), expected) << qPrintable(l.name());
            QDate rd;
            QTime rt;
            ASSERT_TRUE(both.Read(expected, &rd, &rt)) << qPrintable(l.name() + u' ' + expected);
            EXPECT_EQ(rd, d) << qPrintable(l.name() + u' ' + expected);
            // If the time format has no seconds, the written text drops them, so only the date can
            // be compared.
            if (time.contains(u's')) {
                EXPECT_EQ(rt, t) << qPrintable(l.name() + u' ' + expected);
            }
        }
    }
    // Integer arithmetic. With 500 locales, more than 450 must be usable.
    EXPECT_GT(usable, locales * 9 / 10) << "the quick form serves nearly every locale";
}

TEST(DateTimeFormat, RefusesTextsThatAreNoDate) {
    const QLocale l(QLocale::English, QLocale::UnitedStates);
    const DateTimeFormat f(l, QStringLiteral("M/d/yyyy"), QStringLiteral("h:mm:ss AP"));
    QDate d;
    QTime t;
    for (const char* text :
         {"", "1/27/2015", "1/27/2015 2:05:09", "13/27/2015 2:05:09 PM", "2/30/2015 2:05:09 PM",
          "1/27/2015 13:05:09 PM", "1/27/2015 2:05:09 PMx", "1/27/2015  2:05:09 PM", "x"})
        EXPECT_FALSE(f.Read(QString::fromLatin1(text), &d, &t)) << text;
    // Lowercase "am" is accepted, and hour 12 with AM reads as hour 0.
    ASSERT_TRUE(f.Read(QStringLiteral("1/27/2015 12:05:09 am"), &d, &t));
    EXPECT_EQ(t, QTime(0, 5, 9)) << "12 AM is midnight; AM/PM in any case";
}

// Every number and integer text the quick reading takes reads as QLocale and QString read it.
TEST(LocaleFormats, QuickNumbersAgreeWithTheLocaleInEveryLocale) {
    // The samples cover signs, negative zero, leading zeros, a missing integer or fraction part,
    // an exponent, group and decimal commas, repeated signs and points, nan, inf, more digits than
    // a double holds, and surrounding spaces.
    const char* samples[] = {"0",
                             "1.5",
                             "-1.5",
                             "12.250",
                             "-0",
                             "-0.000",
                             "007.5",
                             "1.",
                             ".5",
                             "+1.5",
                             "1e3",
                             "1,5",
                             "-1,5",
                             "1,500.25",
                             "1.500,25",
                             "--1",
                             "1.2.3",
                             "nan",
                             "inf",
                             "123456789012345678901234567890",
                             "0.1000000000000000055511151231257827",
                             " 2.5 "};
    for (const QLocale& l :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        DefaultLocale locale(l);
        QLocale strict = l;
        // Group separators are refused, so "1,500.25" in en_US counts as no number, and ParseFloat
        // must refuse it as well.
        strict.setNumberOptions(QLocale::RejectGroupSeparator);
        for (const char* sample : samples) {
            // Each sample is also tried with '.' replaced by the locale's decimal point. In de_DE,
            // for example, "1.5" becomes "1,5".
            for (QString text :
                 {QString::fromLatin1(sample), QString::fromLatin1(sample).replace(u'.', l.decimalPoint())}) {
                bool ok = false, expectedOk = false;
                const double v = LocaleFormats::ParseFloat(text, &ok);
                const double expected = strict.toDouble(text.trimmed(), &expectedOk);
                // The reference gets the trimmed text. A text that is blank after trimming must
                // never be accepted, even where QLocale accepts it.
                ASSERT_EQ(ok, expectedOk && !text.trimmed().isEmpty()) << qPrintable(l.name() + u' ' + text);
                // NaN is skipped because it never compares equal to itself.
                if (ok && !std::isnan(expected)) {
                    EXPECT_EQ(v, expected) << qPrintable(l.name() + u' ' + text);
                    // Equal compares -0.0 and 0.0 as the same, so the sign bit is checked on its
                    // own: "-0" must read as negative zero.
                    EXPECT_EQ(std::signbit(v), std::signbit(expected)) << qPrintable(l.name() + u' ' + text);
                }
            }
        }
        // Texts that FrameFields::FormatFixed writes must read back as the strict QLocale reads
        // them. This covers each locale's own digits and signs.
        for (double value : {-6.0, -0.001, 0.0, 1.234, 5999.5, 12345.678})
            for (int decimals = 0; decimals <= 4; ++decimals) {
                const QString text = FrameFields::FormatFixed(value, decimals, l);
                bool ok = false, expectedOk = false;
                const double v = LocaleFormats::ParseFloat(text, &ok);
                EXPECT_EQ(ok, (strict.toDouble(text, &expectedOk), expectedOk))
                    << qPrintable(l.name() + u' ' + text);
                if (ok) {
                    EXPECT_EQ(v, strict.toDouble(text)) << qPrintable(l.name() + u' ' + text);
                }
            }
    }
    // The samples sit on both sides of the 32-bit limits. "2147483647" and "-2147483648" read,
    // while "2147483648" and "-2147483649" do not.
    for (const char* sample :
         {"0", "12", "-12", "+12", "007", "-0", "2147483647", "2147483648", "-2147483648", "-2147483649",
          "999999999", "1234567890", "12a", "", "-", "+", " 5 ", "1.0", "0x10"}) {
        bool ok = false, expectedOk = false;
        const int v = LocaleFormats::ParseInteger(QString::fromLatin1(sample), &ok);
        // The reference trims the text first, so " 5 " must read as 5.
        const int expected = QString::fromLatin1(sample).trimmed().toInt(&expectedOk, 10);
        EXPECT_EQ(ok, expectedOk) << sample;
        // When reading fails, ParseInteger must return 0.
        EXPECT_EQ(v, expectedOk ? expected : 0) << sample;
    }
}

// ---------------------------------------------------------------------------------------------
// A year before 1 is no date: the locale's own reading takes a minus sign before the year, but the
// locale writes such a year in forms it cannot read back (a direction mark in he_IL, its own minus
// sign in nb_NO), so a table holding one would save a file that does not import again.

TEST(LocaleDatesBeforeYearOne, AreNoDateInTheLocalesThatWouldReadThem) {
    for (const char* name : {"de_DE", "he_IL", "nb_NO", "en_US", "C"}) {
        DefaultLocale locale{QLocale(QString::fromLatin1(name))};
        // A date in year -2015, from which the locale writes the third text below.
        const QDate before(-2015, 1, 27);
        for (const QString& text :
             {QStringLiteral("27.01.-2015 14:05:29"), QStringLiteral("27.01.-6889"),
              QLocale().toString(before, LocaleFormats::ShortDateFormat()) + QStringLiteral(" 14:05:29")}) {
            EXPECT_FALSE(LocaleFormats::ParseDateTime(text).IsValid()) << name << " " << text.toStdString();
        }
        // Year 1, the earliest year kept, must still write and read back in every listed locale.
        const QString year1 = LocaleFormats::DateTimeText({QDate(1, 1, 27), QTime(14, 5, 29)});
        const DateAndTime read = LocaleFormats::ParseDateTime(year1);
        ASSERT_TRUE(read.IsValid()) << name << " " << year1.toStdString();
        EXPECT_EQ(read.Date, QDate(1, 1, 27)) << name;
    }
}

// ---------------------------------------------------------------------------------------------
// One date and time, written and read, also in scripts the round trip above does not cover.

class LocaleDates : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Whatever digits the locale writes dates and times with, the importer reads them back: a table
// saved in such a locale imports again.
TEST_P(LocaleDates, ADateAndTimeWrittenReadsBack) {
    // A leap day, midnight, the last second of a day and one second past midnight. A time of
    // 00:00:00 must come back as a time and not be lost.
    const struct {
        QDate date;
        QTime time;
    } cases[] = {{QDate(2015, 1, 27), QTime(14, 5, 9)},
                 {QDate(2024, 2, 29), QTime(23, 59, 59)},
                 {QDate(2015, 1, 27), QTime(0, 0, 0)},
                 {QDate(2001, 10, 3), QTime(0, 0, 1)}};
    for (const auto& c : cases) {
        const QString text = LocaleFormats::DateTimeText({c.date, c.time});
        const DateAndTime read = LocaleFormats::ParseDateTime(text);
        ASSERT_TRUE(read.IsValid()) << text.toStdString();
        EXPECT_EQ(read.Date, c.date) << text.toStdString();
        EXPECT_EQ(read.Time, c.time) << text.toStdString();
    }
}

// th_TH, bn_BD, ar_EG, fa_IR, mr_IN, my_MM and ne_NP add scripts that LocaleRoundTrip does not
// cover.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleDates,
                         ::testing::Values("C", "en_US", "de_DE", "fi_FI", "th_TH", "bn_BD", "ar_EG", "fa_IR",
                                           "mr_IN", "my_MM", "ne_NP"));

} // namespace
