// Recalled records decoded end to end through a TMainCore of each model: the record's date or the
// PC's time, the row and its remark, the point and its label, what the panel shows, ReadAllState
// and FRecalled, and records that are short, out of range or carry no calendar date.
#include "tests/meter/memory/MemoryCoreFixture.h"

#include "meter/commands/PackedDateTime.h"
#include "meter/live/DisplayLogic.h"
#include "meter/live/LcdPanelState.h"
#include "meter/live/ReadingState.h"
#include "meter/records/RecordImporter.h"
#include "meter/records/RecordTableError.h"
#include "models/TMeasureCode.h"

using namespace live;
using namespace memory;

namespace {

// Every model, so each parameterised suite below runs once for QV560A, QV560B and QV560C.
const MeterModel kModels[] = {MeterModel::A, MeterModel::B, MeterModel::C};

std::string ModelParamName(const ::testing::TestParamInfo<MeterModel>& info) {
    return ModelName(info.param);
}

class RecallEveryModel : public ::testing::TestWithParam<MeterModel> {
protected:
    MemoryCore m{GetParam()};
    // Only QV560C stamps a recalled row with the record's own date and time; the other models use
    // the PC clock of the fixture.
    bool RecordTime() const { return GetParam() == MeterModel::C; }
};

TEST_P(RecallEveryModel, RowPointAndLabelWithTheModelsTimeAndRemark) {
    m.FeedRecall(kExampleDate, Reading().Value(1.234f, 0x30));
    ASSERT_EQ(m.Rows(), 1);
    // kExampleDate decodes to 27 January 2015, 07:51:30, which QV560C keeps; QV560A and QV560B
    // take PcNow, 1 June 2024 10:20:30.
    const DateAndTime when = RecordTime() ? DateAndTime{QDate(2015, 1, 27), QTime(7, 51, 30)} : m.PcNow;
    EXPECT_EQ(m.Main().Values().DateTimeAt(0, m.Main().FieldIndex("DateTime")), when);
    EXPECT_EQ(m.Cell(0, "No"), "1");
    EXPECT_EQ(m.Cell(0, "mainValue"), "1.234");
    EXPECT_EQ(m.Cell(0, "mainUnit"), "VDC");
    // The lower range limit in the row differs by model: -4 on QV560A, -6 on QV560B and QV560C.
    EXPECT_EQ(m.Cell(0, "RangMin"), GetParam() == MeterModel::A ? "-4" : "-6");
    EXPECT_EQ(m.Cell(0, "auxValue"), "");
    // The remark marks the row's origin: "Recall" where the record carried its own time, "*" where
    // the PC's time stands in.
    EXPECT_EQ(m.Cell(0, "remark"), RecordTime() ? "Recall" : "*");

    ASSERT_EQ(m.Points(), 1);
    const ChartPoint& p = m.core.cht2().Series().Point(0);
    EXPECT_EQ(p.X, 1);
    EXPECT_FLOAT_EQ(float(p.Y), 1.234f);
    // The label is the time, a line break and yy/MM/dd; on QV560C the time is led by "03", as in
    // the daylight-saving test below.
    EXPECT_EQ(p.Label, RecordTime() ? QStringLiteral("0307:51:30\r\n15/01/27")
                                    : QStringLiteral("10:20:30\r\n24/06/01"));

    EXPECT_EQ(m.Lcd(LcdControl::lblMainValue).Text, "1.234");
    // Decoding a recalled record leaves ReadAllState set and FRecalled cleared, whichever model.
    EXPECT_TRUE(m.core.ReadAllState);
    EXPECT_FALSE(m.core.Reading().FRecalled);
}

TEST_P(RecallEveryModel, AnOverRangeRecordIsStoredAsOlAndPlottedAtZero) {
    // Skipping repeats is switched on to show that it does not apply to recalled records.
    m.SkipRepeat(true);
    // Status byte 0x41 makes the value an over-range reading: the row stores "OL" and the chart
    // plots 0.
    m.FeedRecall(kExampleDate, Reading().Value(9.9f, 0x41));
    m.FeedRecall(kExampleDate, Reading().Value(9.9f, 0x41));
    ASSERT_EQ(m.Rows(), 2) << "recalled records are always recorded, repeats and states alike";
    EXPECT_EQ(m.MainValues(), QStringList({"OL", "OL"}));
    EXPECT_EQ(m.core.cht2().Series().Point(1).Y, 0);
    EXPECT_EQ(m.Lcd(LcdControl::lblMainValue).Text, "OL");
}

TEST_P(RecallEveryModel, AuxValueInAStateIsStoredAsItsTextAndLeavesTheAuxLabels) {
    m.FeedRecall(kExampleDate, Reading().Value(1.0f).Code(mcVAC, 2));
    Reading r;
    // The aux value carries its display state in the second field; with a valid state it reaches
    // both aux labels.
    r.Aux = AuxField{50.0f, 0x10, 18};
    m.FeedRecall(kExampleDate, r);
    EXPECT_EQ(m.Lcd(LcdControl::lblAuxValue).Text, "50.0");
    EXPECT_EQ(m.Lcd(LcdControl::lblAuxUnit).Text, "Hz");
    EXPECT_TRUE(m.Lcd(LcdControl::lblAuxValue).Visible);

    r.Aux = AuxField{7.0f, 0x26, 19}; // 2 decimals, state 6: dashes for the aux value
    m.FeedRecall(kExampleDate, r);
    EXPECT_EQ(m.Cell(2, "auxValue"), "---.--");
    EXPECT_EQ(m.Cell(2, "auxUnit"), "kHz");
    // A state that shows dashes reaches only the row; the LCD labels still hold the previous
    // record's text and unit.
    EXPECT_EQ(m.Lcd(LcdControl::lblAuxValue).Text, "50.0") << "the labels keep the previous frame's";
    EXPECT_EQ(m.Lcd(LcdControl::lblAuxUnit).Text, "Hz");

    // A record without aux fields hides both aux labels.
    m.FeedRecall(kExampleDate, Reading());
    EXPECT_FALSE(m.Lcd(LcdControl::lblAuxValue).Visible);
    EXPECT_FALSE(m.Lcd(LcdControl::lblAuxUnit).Visible);
}

TEST_P(RecallEveryModel, ABarValueSetsTheGaugeAndTheChartsValueAxis) {
    Reading r = Reading().Value(7.5f, 0x30);
    // With a bar value the gauge appears and its title is the value at two decimals, 1.23456
    // giving "1.23".
    r.Bar = 1.23456f;
    m.FeedRecall(kExampleDate, r);
    const RangeInfo& ranges = m.core.Ranges();
    EXPECT_TRUE(m.Lcd(LcdControl::cht1).Visible);
    EXPECT_EQ(m.core.LcdPanel().Gauge.AxisTitle, "1.23");
    EXPECT_EQ(m.core.LcdPanel().Gauge.AxisMaximum, ranges.FRangeMax);
    EXPECT_EQ(m.core.cht2().LeftAxis().Minimum, ranges.FRangeMin);
    // The value axis is first set to the model's range and then widened to include the plotted
    // 7.5.
    EXPECT_FLOAT_EQ(float(m.core.cht2().LeftAxis().Maximum), 7.5f) << "set to the range, then widened";

    // Axis limits set by hand, to see that a record without a bar value leaves them alone.
    m.core.cht2().SetLeftAxis(-1, 1);
    m.FeedRecall(kExampleDate, Reading().Value(0.5f));
    EXPECT_FALSE(m.Lcd(LcdControl::cht1).Visible);
    EXPECT_EQ(m.core.cht2().LeftAxis().Minimum, -1) << "without a bar value the axis keeps its limits";
    EXPECT_EQ(m.core.cht2().LeftAxis().Maximum, 1);
}

TEST_P(RecallEveryModel, NcvAndPercentShowTheirSignsAndStoreTheValue) {
    // NCV shows "EF" as its value and "NCV" in the first unit label, with the second and the
    // temperature labels hidden; the temperature labels are checked only where the model has them.
    m.FeedRecall(kExampleDate, Reading().Value(0.0f, 0x00).Code(mcNCV));
    EXPECT_EQ(m.Lcd(LcdControl::lblMainValue).Text, "EF");
    EXPECT_EQ(m.Lcd(LcdControl::lblMainUnitA).Text, "NCV");
    EXPECT_TRUE(m.Lcd(LcdControl::lblMainUnitA).Visible);
    EXPECT_FALSE(m.Lcd(LcdControl::lblMainUnitB).Visible);
    if (m.core.LcdPanel().Present(LcdControl::lbltempC)) {
        EXPECT_FALSE(m.Lcd(LcdControl::lbltempC).Visible);
        EXPECT_FALSE(m.Lcd(LcdControl::lblTempF).Visible);
    }
    EXPECT_EQ(m.Cell(0, "mainValue"), "0");

    m.FeedRecall(kExampleDate, Reading().Value(12.5f, 0x10).Code(mcPercent));
    // A percent reading shows "Error" on the LCD, yet the row keeps its value 12.5.
    EXPECT_EQ(m.Lcd(LcdControl::lblMainValue).Text, "Error");
    EXPECT_EQ(m.Cell(1, "mainValue"), "12.5");
}

TEST_P(RecallEveryModel, ShortRecordsKeepEarlierFieldsAndLoseNoRow) {
    // A complete record first, so that the short one has earlier fields to keep.
    m.FeedRecall(kExampleDate, Reading().Value(2.5f).Code(mcVDC, 2));
    // Up to the range code: the display byte and the unit keep the last record's, the value
    // reads as 0.
    const QByteArray upToRange = RecallFrame(kExampleDate, Reading().Code(mcVDC, 3)).mid(5, 8);
    // Eight bytes taken from offset 5 of a full frame are rebuilt into a recall frame with a
    // shorter payload.
    m.FeedBytes(MeterFrame::Build(MeterFrame::fcRecall, upToRange));
    EXPECT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.core.Reading().FRange_Code, 3);
    EXPECT_EQ(m.Cell(1, "mainValue"), "0.000");
    EXPECT_EQ(m.Cell(1, "mainUnit"), "VDC");
    EXPECT_TRUE(m.core.ReadAllState);

    // The aux flag without the aux fields: the decoding stops at the aux display byte.
    Reading r;
    // The aux flag in Status1 promises aux fields the record never carries, so the decoding stops
    // early and adds no row.
    r.RawFlags = true;
    r.Status1 = 0x01;
    m.FeedRecall(kExampleDate, r);
    EXPECT_EQ(m.Rows(), 2);
    // The receive buffer is still emptied and ReadAllState still set, so a Read-ALL moves on to
    // the next record.
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
    EXPECT_TRUE(m.core.ReadAllState) << "Read-ALL goes on with the next record";
    EXPECT_FALSE(m.core.Reading().FRecalled);
}

// An import that fails half-way leaves a row begun after the committed ones; the recalled record's
// append commits it, and the new row's No counts it among the rows before, as a live reading's does.
TEST_P(RecallEveryModel, NoCountsTheRowAFailedImportLeftBegun) {
    m.FeedRecall(kExampleDate, Reading().Value(1.5f));
    // An importer writing into the main table; its third line does not parse and throws half-way.
    RecordImporter imp;
    imp.cds560 = &m.Main();
    EXPECT_THROW(imp.Import({"h", "7\t1/27/2015 2:05:09 PM\t-6\t6\t1.5\tV\t\t\t", "x\t1/27/2015 2:05:10 PM"}),
                 RecordTableError);
    ASSERT_EQ(m.Main().StoredRows(), 3)
        << "a recalled row, an imported row and the row begun for the failing line";
    m.FeedRecall(kExampleDate, Reading().Value(2.5f));
    ASSERT_EQ(m.Main().StoredRows(), 4);
    EXPECT_EQ(m.Cell(3, "No"), "4");
    // The chart point's X follows the same count as the row's No.
    EXPECT_EQ(m.core.cht2().Series().Points().back().X, 4);
}

INSTANTIATE_TEST_SUITE_P(Models, RecallEveryModel, ::testing::ValuesIn(kModels), ModelParamName);

// ---------------------------------------------------------------------------------------------
// The record's date: decoded and checked in QV560C, never read in QV560A and QV560B.

struct DateCase {
    const char* name;
    uint32_t packed;
    bool valid;
};

// Packs a date as the meter does: year minus 2000 from bit 0, month from bit 6, day from bit 10,
// hour from bit 15, minute from bit 20, second from bit 26.
uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
    return uint32_t(year - 2000) | uint32_t(month) << 6 | uint32_t(day) << 10 | uint32_t(hour) << 15 |
           uint32_t(minute) << 20 | uint32_t(second) << 26;
}

class RecallDateTest : public ::testing::TestWithParam<std::tuple<MeterModel, DateCase>> {};

TEST_P(RecallDateTest, InvalidDatesFailOnlyWhereTheRecordCarriesTime) {
    const auto& [model, c] = GetParam();
    MemoryCore m(model);
    m.FeedRecall(kExampleDate, Reading().Value(1.0f));
    // Cleared after the first record so that the second one shows it being set again, also when
    // its date fails.
    m.core.ReadAllState = false;
    m.FeedRecall(c.packed, Reading().Value(3.5f, 0x10).Code(mcOHM, 1));

    EXPECT_TRUE(m.core.ReadAllState) << "set whether the decoding completes or fails";
    EXPECT_FALSE(m.core.Reading().FRecalled);
    // QV560A and QV560B never read the date field, so even an impossible date gives a row stamped
    // with the PC's time.
    if (model != MeterModel::C || c.valid) {
        ASSERT_EQ(m.Rows(), 2);
        EXPECT_EQ(m.Cell(1, "mainValue"), "3.5");
        // QV560C stamps the row with the record's own date and time, the other models with the PC's.
        const DateAndTime stamped = m.Main().Values().DateTimeAt(1, m.Main().FieldIndex("DateTime"));
        EXPECT_TRUE(stamped.Time.isValid());
        // Packing the stamped row's time again must give back the exact bits of the record.
        if (model == MeterModel::C)
            EXPECT_EQ(PackedDateTime::Pack(stamped), c.packed);
        else
            EXPECT_EQ(stamped, m.PcNow);
        return;
    }
    // On QV560C an invalid date drops the whole record: no row, no point, the LCD and the measure
    // code keep the first record's, and the receive buffer is emptied.
    EXPECT_EQ(m.Rows(), 1) << "no row";
    EXPECT_EQ(m.Points(), 1);
    EXPECT_EQ(m.Lcd(LcdControl::lblMainValue).Text, "1.000") << "the display is not touched";
    EXPECT_EQ(m.core.Reading().FMeasure_Code, mcVDC);
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
}

// The cases fill each field up to its bit width with values the calendar rejects, such as month
// 13, hour 31, minute 63 and second 63, while the "second59" case uses the largest valid value of
// every field, year 2063 included.
INSTANTIATE_TEST_SUITE_P(
    Dates, RecallDateTest,
    ::testing::Combine(::testing::ValuesIn(kModels),
                       ::testing::Values(DateCase{"month0", 0, false},
                                         DateCase{"month13", Packed(2015, 13, 1, 0, 0, 0), false},
                                         DateCase{"day0", Packed(2015, 1, 0, 0, 0, 0), false},
                                         DateCase{"feb29of2015", Packed(2015, 2, 29, 0, 0, 0), false},
                                         DateCase{"feb29of2024", Packed(2024, 2, 29, 0, 0, 0), true},
                                         DateCase{"hour24", Packed(2015, 1, 27, 24, 0, 0), false},
                                         DateCase{"hour31", Packed(2015, 1, 27, 31, 0, 0), false},
                                         DateCase{"minute60", Packed(2015, 1, 27, 0, 60, 0), false},
                                         DateCase{"minute63", Packed(2015, 1, 27, 23, 63, 0), false},
                                         DateCase{"second59", Packed(2063, 12, 31, 23, 59, 59), true},
                                         DateCase{"second60", Packed(2015, 1, 27, 0, 0, 60), false},
                                         DateCase{"second63", Packed(2015, 1, 27, 23, 59, 63), false})),
    [](const auto& info) {
        return std::string(ModelName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

// 45 seconds sets bit 31, the top bit of the packed word, which must be read unsigned to keep the
// date.
TEST(RecallDate, ASecondOf32OrMoreIsAnUnsignedField) {
    MemoryCore m(MeterModel::C);
    m.FeedRecall(Packed(2015, 1, 27, 7, 51, 45), Reading());
    ASSERT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Main().Values().DateTimeAt(0, m.Main().FieldIndex("DateTime")),
              (DateAndTime{QDate(2015, 1, 27), QTime(7, 51, 45)}));
}

// The meter's clock knows no time zone. On the days Berlin changes to and from summer time, every
// record keeps the date and time the meter gave it: in the row, its text and its chart label, also
// in the hour the PC's zone skips and in the one it passes twice.
TEST(RecallDate, TheDaylightSavingChangeDaysLoseNoRecordInAZoneThatHasThem) {
    // In Berlin 02:00 to 02:59 does not exist on 31 March 2024 and 02:00 to 02:59 occurs twice on
    // 27 October 2024; the meter's times must survive both unchanged.
    ScopedTimeZone berlin("Europe/Berlin");
    MemoryCore m(MeterModel::C);
    const DateAndTime stamps[] = {{QDate(2024, 3, 31), QTime(1, 59, 59)},
                                  {QDate(2024, 3, 31), QTime(2, 0, 0)},
                                  {QDate(2024, 3, 31), QTime(2, 30, 0)},
                                  {QDate(2024, 3, 31), QTime(2, 59, 59)},
                                  {QDate(2024, 3, 31), QTime(3, 0, 0)},
                                  {QDate(2024, 10, 27), QTime(1, 59, 59)},
                                  {QDate(2024, 10, 27), QTime(2, 30, 0)},
                                  {QDate(2024, 10, 27), QTime(2, 30, 0)}, // twice, as the clock reads
                                  {QDate(2024, 10, 27), QTime(3, 0, 0)}};
    // Each stamp is packed field by field, so the record carries the wall-clock time with no zone
    // attached.
    for (const DateAndTime& s : stamps)
        m.FeedRecall(Packed(s.Date.year(), s.Date.month(), s.Date.day(), s.Time.hour(), s.Time.minute(),
                            s.Time.second()),
                     Reading().Value(1.0f));
    ASSERT_EQ(m.Rows(), int(std::size(stamps)));
    ASSERT_EQ(m.Points(), int(std::size(stamps)));
    for (int row = 0; row < m.Rows(); ++row) {
        const DateAndTime& s = stamps[row];
        EXPECT_EQ(m.Main().Values().DateTimeAt(row, m.Main().FieldIndex("DateTime")), s) << "row " << row;
        // The row's text uses the locale's month/day/year and 12-hour format, built from the same
        // stamp, not from a converted time.
        EXPECT_EQ(m.Cell(row, "DateTime"), QLocale().toString(s.Date, QStringLiteral("M/d/yyyy")) + u' ' +
                                               QLocale().toString(s.Time, QStringLiteral("h:mm:ss AP")))
            << "row " << row;
        EXPECT_EQ(m.core.cht2().Series().Point(row).Label,
                  QStringLiteral("03") + s.Time.toString(u"HH:mm:ss") + QStringLiteral("\r\n") +
                      s.Date.toString(u"yy/MM/dd"))
            << "row " << row;
    }
}

// ---------------------------------------------------------------------------------------------
// The function group: QV560C keeps it while a recalled record is decoded; QV560A and QV560B set it
// from the record like from a live reading.

TEST(RecallGroup, QV560CKeepsTheGroupAndEmptiesNothing) {
    MemoryCore m(MeterModel::C);
    // A live V DC reading sets function group 3 before anything is recalled.
    m.Feed(Reading().Value(1.0f)); // V DC: group 3
    m.FeedRecall(kExampleDate, Reading().Value(4.7f).Code(mcOHM, 2));
    // The resistance record leaves the group at 3 on QV560C, so neither the series nor the table
    // is emptied.
    EXPECT_EQ(m.core.Display().FDP_Code(), 3);
    EXPECT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Points(), 2);
    EXPECT_EQ(m.core.Reading().FMeasure_Code, mcOHM);
}

TEST(RecallGroup, QV560CClearsTheMarkerAfterAFailedRecordSoLiveReadingsChangeTheGroupAgain) {
    MemoryCore m(MeterModel::C);
    m.Feed(Reading().Value(1.0f));
    // Packed value 0 has month 0, so the record fails; the marker must still be cleared.
    m.FeedRecall(0, Reading().Code(mcOHM, 2)); // month 0: fails
    EXPECT_FALSE(m.core.Reading().FRecalled);
    m.Feed(Reading().Value(4.7f).Code(mcOHM, 2));
    // With the marker cleared, a live resistance reading moves the group from 3 to 5.
    EXPECT_EQ(m.core.Display().FDP_Code(), 5) << "the resistance group";
}

class RecallGroupAB : public ::testing::TestWithParam<MeterModel> {};

TEST_P(RecallGroupAB, ARecordOfAnotherGroupChangesItAndEmptiesTheSeriesFirst) {
    MemoryCore m(GetParam());
    m.Feed(Reading().Value(1.0f));
    m.FeedRecall(kExampleDate, Reading().Value(2.0f));
    EXPECT_EQ(m.Points(), 2);
    // A resistance record after two V DC points: QV560A and QV560B switch to group 5 and empty the
    // chart first.
    m.FeedRecall(kExampleDate, Reading().Value(4.7f).Code(mcOHM, 2));
    EXPECT_EQ(m.core.Display().FDP_Code(), 5);
    EXPECT_EQ(m.Points(), 1) << "the series was emptied before the record's point";
    EXPECT_EQ(m.Rows(), 3) << "the table keeps every row";
    // A live reading in the group already set leaves the table as it is, so the row count grows by
    // one.
    m.Feed(Reading().Value(4.8f).Code(mcOHM, 2));
    EXPECT_EQ(m.Rows(), 4) << "a live reading of another function empties nothing";
}

INSTANTIATE_TEST_SUITE_P(Models, RecallGroupAB, ::testing::Values(MeterModel::A, MeterModel::B),
                         ModelParamName);

TEST(RecallThenLive, QV560CLiveReadingOfAnotherFunctionEmptiesTheRecalledRows) {
    MemoryCore m(MeterModel::C);
    // Two recalled resistance records on QV560C; a live reading of the same function keeps them.
    m.FeedRecall(kExampleDate, Reading().Value(4.7f).Code(mcOHM, 2));
    m.FeedRecall(kExampleDate, Reading().Value(4.8f).Code(mcOHM, 2));
    m.Feed(Reading().Value(4.9f).Code(mcOHM, 2));
    EXPECT_EQ(m.Rows(), 3) << "the same function keeps them";
    // A live V DC reading changes the function, which on QV560C empties the recalled rows and
    // keeps only the new one.
    m.Feed(Reading().Value(1.0f));
    EXPECT_EQ(m.Rows(), 1);
}

} // namespace
