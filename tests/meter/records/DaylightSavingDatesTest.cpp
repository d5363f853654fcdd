// The days a zone changes to and from summer time, through everything that holds a record's date
// and time: the tables and the texts the grid shows, the text file saved and imported again with
// its chart labels, the XML packet, and texts only the locale's own reader takes. Europe/Berlin
// skips 02:00 to 03:00 on 31 March 2024 and passes 02:00 to 03:00 twice on 27 October 2024; the
// dates and times are the clock's, so each must come out as it went in.
#include "meter/frames/FrameFields.h"
#include "meter/records/LocaleFormats.h"
#include "meter/records/XmlDataPacket.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/meter/records/TextFileRoundTrip.h"

#include <gtest/gtest.h>

namespace {

const DateAndTime kStamps[] = {
    {QDate(2024, 3, 31), QTime(1, 59, 59)}, {QDate(2024, 3, 31), QTime(2, 0, 0)},
    {QDate(2024, 3, 31), QTime(2, 30, 0)},  {QDate(2024, 3, 31), QTime(2, 59, 59)},
    {QDate(2024, 3, 31), QTime(3, 0, 0)},   {QDate(2024, 10, 27), QTime(1, 59, 59)},
    {QDate(2024, 10, 27), QTime(2, 0, 0)},  {QDate(2024, 10, 27), QTime(2, 30, 0)},
    {QDate(2024, 10, 27), QTime(2, 30, 0)}, {QDate(2024, 10, 27), QTime(2, 59, 59)},
    {QDate(2024, 10, 27), QTime(3, 0, 0)},  {QDate(2024, 3, 31), QTime(2, 15, 0, 250)}};

class DaylightSavingDates : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The text the grid shows and the file holds for a time that is not midnight.
    static QString Text(const DateAndTime& s) {
        const QLocale l;
        return l.toString(s.Date, LocaleFormats::ShortDateFormat()) + u' ' +
               l.toString(s.Time, LocaleFormats::LongTimeFormat());
    }

    ScopedTimeZone berlin{"Europe/Berlin"};
};

TEST_P(DaylightSavingDates, TablesFilesAndLabelsKeepTheClocksDateAndTime) {
    const QLocale l;
    TDMFrm dm(true), back(true);
    RecordTable& t = *dm.cds560;
    RecordTable& p = *dm.cds_2;
    int no = 0;
    for (const DateAndTime& s : kStamps) {
        ++no;
        t.Append();
        t.FieldByName("No").SetAsInteger(no);
        t.FieldByName("DateTime").SetAsDateTime(s);
        t.FieldByName("RangMin").SetAsInteger(-6);
        t.FieldByName("RangMax").SetAsInteger(6);
        t.FieldByName("mainValue").SetAsString(FrameFields::FormatFixed(no * 0.25, 2, l));
        t.FieldByName("mainUnit").SetAsString("VDC");
        t.Post();
        p.Append();
        p.FieldByName("No").SetAsInteger(no);
        p.FieldByName("DateTime").SetAsDateTime(s);
        p.FieldByName("Freq").SetAsString(FrameFields::FormatFixed(1000, 1, l));
        p.FieldByName("Duty").SetAsString(FrameFields::FormatFixed(25, 1, l));
        p.FieldByName("Width").SetAsString(FrameFields::FormatFixed(0.25, 3, l));
        p.Post();
    }
    for (RecordTable* table : {&t, &p}) {
        for (int row = 0; row < no; ++row) {
            const DateAndTime& s = kStamps[row];
            EXPECT_EQ(table->Values().DateTimeAt(row, 1), s) << table->Name().toStdString() << " row " << row;
            EXPECT_EQ(table->Values().DisplayText(row, 1), Text(s)) << table->Name().toStdString() << " row " << row;
        }
    }
    t.MoveTo(2);
    EXPECT_EQ(t.FieldByName("DateTime").AsDateTime(), kStamps[2]);

    const QByteArray xml = XmlDataPacket::Build(t);
    EXPECT_TRUE(xml.contains("DateTime=\"20240331T02:30:00000\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("DateTime=\"20240331T02:15:00250\""));
    EXPECT_EQ(xml.count("DateTime=\"20241027T02:30:00000\""), 2);

    RecordChart chart;
    ASSERT_TRUE(SaveAndImport({&t, &p}, back, chart));
    for (RecordTable* copy : {back.cds560, back.cds_2}) {
        ASSERT_EQ(copy->RecordCount(), no) << copy->Name().toStdString();
        for (int row = 0; row < no; ++row) {
            // The file holds whole seconds.
            const DateAndTime s{kStamps[row].Date, kStamps[row].Time.addMSecs(-kStamps[row].Time.msec())};
            EXPECT_EQ(copy->Values().DateTimeAt(row, 1), s) << copy->Name().toStdString() << " row " << row;
        }
    }
    ASSERT_EQ(chart.Series().Count(), no);
    for (int row = 0; row < no; ++row)
        EXPECT_EQ(chart.Series().Point(row).Label,
                  QStringLiteral("02") +
                      kStamps[row].Time.toString(u"HH:mm:ss").replace(u':', TimeSeparator()) +
                      QStringLiteral("\r\n") +
                      kStamps[row].Date.toString(u"yy/MM/dd").replace(u'/', DateSeparator()))
            << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Locales, DaylightSavingDates,
                         ::testing::Values("C", "en_US", "de_DE", "ar_EG", "fa_IR", "zh_CN"));

// A text in a form only the locale's own reader takes ("mar" for "Mar") names the hour Berlin
// skips like any other: the date and the time are read apart, never as a moment of the zone.
TEST(DaylightSavingDatesRead, TheLocalesOwnReaderTakesTheSkippedHour) {
    ScopedTimeZone berlin("Europe/Berlin");
    QLocale::setDefault(QLocale::c()); // "d MMM yyyy HH:mm:ss"
    const DateAndTime gap{QDate(2024, 3, 31), QTime(2, 30, 0)};
    EXPECT_EQ(LocaleFormats::ParseDateTime(u"31 mar 2024 02:30:00"), gap);
    EXPECT_EQ(LocaleFormats::ParseDateTime(u"27 oct 2024 02:30:00"),
              (DateAndTime{QDate(2024, 10, 27), QTime(2, 30, 0)}));
    EXPECT_FALSE(LocaleFormats::ParseDateTime(u"31 mar 2024 24:30:00").IsValid());

    // A text column read as a date and time goes the same way.
    TDMFrm dm(true);
    RecordTable& t = *dm.cds560;
    t.Append();
    t.FieldByName("remark").SetAsString("31 mar 2024 02:30:00");
    EXPECT_EQ(t.FieldByName("remark").AsDateTime(), gap);
}

// A line without TABs, as a person or another program writes it, in a locale of day-first dates.
TEST(DaylightSavingDatesRead, TokenLinesOfTheChangeDaysImport) {
    ScopedTimeZone berlin("Europe/Berlin");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); // dd/MM/yyyy HH:mm:ss
    TDMFrm dm(true);
    RecordChart chart;
    RecordImporter imp = ImporterInto(dm, chart);
    imp.Import({"h", "1 31/03/2024 02:30:00 -6 6 1.5 VDC", "2 27/10/2024 02:30:00 -6 6 1.5 VDC"});
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(dm.cds560->RecordCount(), 2);
    EXPECT_EQ(dm.cds560->Values().DateTimeAt(0, 1), (DateAndTime{QDate(2024, 3, 31), QTime(2, 30, 0)}));
    EXPECT_EQ(dm.cds560->Values().DateTimeAt(1, 1), (DateAndTime{QDate(2024, 10, 27), QTime(2, 30, 0)}));
    EXPECT_EQ(chart.Series().Point(0).Label, QStringLiteral("0102:30:00\r\n24/03/31"));
}

} // namespace
