// Recording of live readings end to end through a TMainCore: which readings become rows and
// points (no-record flag, skip-repeat, value states), what a row holds, the point's label, the
// value axis and the chart page.
#include "tests/meter/live/LiveCoreFixture.h"

#include "meter/live/DisplayLogic.h"
#include "meter/live/LcdPanelState.h"
#include "meter/live/LiveRecorder.h"
#include "meter/live/RangeInfo.h"
#include "meter/live/ReadingState.h"
#include "meter/live/WindowState.h"
#include "meter/records/RecordImporter.h"
#include "meter/records/RecordTableError.h"
#include "models/TMeasureCode.h"


using namespace live;

namespace {

// Every model; the suites parameterised over all three take their values from this list.
const MeterModel kModels[] = {MeterModel::A, MeterModel::B, MeterModel::C};

// One reading of a sequence: its value and display byte, whether the meter marks it not to be
// recorded, and its measure code.
struct Step {
    float value;
    // The default 0x30 is three decimals and a plain value, so 1.0 is recorded as "1.000".
    uint8_t display = 0x30;
    bool noRecord = false;
    uint8_t measure = mcVDC;
};

struct SequenceCase {
    const char* name;
    bool skipRepeat;
    std::vector<Step> steps;
    QStringList rows;        // mainValue of every row, in order
    // Left empty when A and B expect the same rows as C; the test body picks between the two
    // lists.
    QStringList rowsModelAB; // where models A and B differ (they empty nothing on a new function)
};

class LiveRecordingSequenceTest : public ::testing::TestWithParam<std::tuple<MeterModel, SequenceCase>> {};

// Each step is fed as a whole frame, and the receive buffer must be empty after each one. Rows and
// points must match one to one, with No and X both counting 1, 2, 3 and so on.
TEST_P(LiveRecordingSequenceTest, RowsAndPoints) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    m.SkipRepeat(c.skipRepeat);
    for (const Step& s : c.steps) {
        Reading r;
        r.Value(s.value, s.display).Code(s.measure);
        if (s.noRecord)
            r.Status2 = 0x04;
        m.Feed(r);
        EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
    }
    // C always uses rows; A and B use rowsModelAB only when the case fills it.
    const QStringList& expected = model != MeterModel::C && !c.rowsModelAB.isEmpty() ? c.rowsModelAB : c.rows;
    EXPECT_EQ(m.MainValues(), expected);
    ASSERT_EQ(m.Points(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m.Cell(i, "No"), QString::number(i + 1));
        EXPECT_EQ(m.core.cht2().Series().Point(i).X, i + 1);
    }
}

// With skip on, a reading whose text equals the last recorded text is dropped. Overload readings
// are never recorded and set no base, so 1.0 after two of them is kept. A no-record reading
// neither records nor moves the base, so the third 1.234 in NoRecordLeavesTheRepeatBase still
// matches the first and is dropped. "1.2" and "1.20" differ as text, so both are kept.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LiveRecordingSequenceTest,
    ::testing::Combine(
        ::testing::ValuesIn(kModels),
        ::testing::Values(
            SequenceCase{"SkipOnRepeatDropped", true, {{1.234f}, {1.234f}, {1.235f}}, {"1.234", "1.235"}, {}},
            SequenceCase{"SkipOffAllRecorded", false, {{1.234f}, {1.234f}, {1.235f}}, {"1.234", "1.234", "1.235"}, {}},
            SequenceCase{"SkipOnOverloadsThenValue",
                         true,
                         {{1.0f, 0x31}, {1.0f, 0x31}, {1.0f, 0x30}},
                         {"1.000"},
                         {}},
            SequenceCase{"SkipOffOverloadsNeverRecorded", false, {{1.0f, 0x31}, {2.0f, 0x32}, {3.0f, 0x13}}, {}, {}},
            SequenceCase{"NoRecordIsNoRepeatBase", true, {{1.234f, 0x30, true}, {1.234f}}, {"1.234"}, {}},
            SequenceCase{"NoRecordLeavesTheRepeatBase",
                         true,
                         {{1.234f}, {1.235f, 0x30, true}, {1.234f}},
                         {"1.234"},
                         {}},
            SequenceCase{"NoRecordWithSkipOff", false, {{1.0f, 0x30, true}, {2.0f}, {3.0f, 0x30, true}}, {"2.000"}, {}},
            // The repeat base survives a change of function: the new function's first reading is
            // dropped when its text equals the last text before (C empties its tables on the change).
            SequenceCase{"RepeatBaseSurvivesAFunctionChange",
                         true,
                         {{1.234f, 0x30, false, mcVDC}, {1.234f, 0x30, false, mcVADC}, {2.0f, 0x30, false, mcVADC}},
                         {"2.000"},
                         {"1.234", "2.000"}},
            SequenceCase{"SameTextWithOtherDecimalsIsNoRepeat", true, {{1.2f, 0x10}, {1.2f, 0x20}}, {"1.2", "1.20"}, {}})),
    [](const auto& info) {
        // The test name joins the model name and the case name, so each combination is distinct.
        return std::string(ModelName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

class LiveRecordEveryModel : public ::testing::TestWithParam<MeterModel> {
protected:
    // A fresh core per test, built for the model parameter.
    LiveCore m{GetParam()};
};

TEST_P(LiveRecordEveryModel, RowHoldsTheReading) {
    Reading r;
    r.Code(mcVDC, 2);
    r.Value(-12.5f, 0x20);
    r.Aux = AuxField{60.0f, 0x10, 18};
    m.Feed(r);
    ASSERT_EQ(m.Rows(), 1);
    const int hi = GetParam() == MeterModel::A ? 40 : 60;
    EXPECT_EQ(m.Cell(0, "No"), "1");
    EXPECT_EQ(m.Main().Values().DateTimeAt(0, m.Main().FieldIndex("DateTime")), m.Start);
    EXPECT_EQ(m.Cell(0, "RangMin"), QString::number(-hi));
    EXPECT_EQ(m.Cell(0, "RangMax"), QString::number(hi));
    EXPECT_EQ(m.Cell(0, "mainValue"), "-12.50");
    EXPECT_EQ(m.Cell(0, "mainUnit"), "VDC");
    EXPECT_EQ(m.Cell(0, "auxValue"), "60.0");
    EXPECT_EQ(m.Cell(0, "auxUnit"), "Hz");
    EXPECT_EQ(m.Cell(0, "remark"), "");
    EXPECT_TRUE(m.Main().Values().IsNull(0, m.Main().FieldIndex("remark")));
    ASSERT_EQ(m.Points(), 1);
    EXPECT_EQ(m.core.cht2().Series().Point(0).X, 1);
    EXPECT_DOUBLE_EQ(m.core.cht2().Series().Point(0).Y, -12.5);
}

// The clock is read once per recorded row, and that one value goes into both the row's DateTime
// and the point's label. So the second row is one tick, a second, after Start, and its label shows
// 14:05:10.
TEST_P(LiveRecordEveryModel, DateAndTimeTakenOncePerRowForRowAndLabel) {
    m.Feed(Reading{});
    m.Feed(Reading{}.Value(2.0f));
    EXPECT_EQ(m.ticks, 2) << "one clock reading per recorded row";
    EXPECT_EQ(m.Main().Values().DateTimeAt(1, m.Main().FieldIndex("DateTime")),
              (DateAndTime{m.Start.Date, m.Start.Time.addSecs(1)}));
    EXPECT_TRUE(m.core.cht2().Series().Point(1).Label.contains("14:05:10"));
}

struct LabelCase {
    MeterModel model;
    QLocale locale;
    uint8_t display;
    const char* label;
};

class LivePointLabelTest : public ::testing::TestWithParam<LabelCase> {};

// On C the label starts with the decimals count as two digits ("03", "00", "04"), then the time,
// CRLF and a two-digit-year date in the default locale's format. A and B have no prefix.
TEST_P(LivePointLabelTest, DecimalsPrefixOnlyInC) {
    const LabelCase c = GetParam();
    LiveCore m(c.model);
    QLocale::setDefault(c.locale);
    m.Feed(Reading{}.Value(1.0f, c.display));
    ASSERT_EQ(m.Points(), 1);
    EXPECT_EQ(m.core.cht2().Series().Point(0).Label, QString::fromLatin1(c.label));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LivePointLabelTest,
    ::testing::Values(
        LabelCase{MeterModel::C, QLocale(QLocale::English, QLocale::UnitedStates), 0x30, "0314:05:09\r\n15/01/27"},
        LabelCase{MeterModel::C, QLocale(QLocale::English, QLocale::UnitedStates), 0x00, "0014:05:09\r\n15/01/27"},
        LabelCase{MeterModel::C, QLocale(QLocale::German, QLocale::Germany), 0x40, "0414:05:09\r\n15.01.27"},
        LabelCase{MeterModel::A, QLocale(QLocale::English, QLocale::UnitedStates), 0x30, "14:05:09\r\n15/01/27"},
        LabelCase{MeterModel::B, QLocale(QLocale::English, QLocale::UnitedStates), 0x30, "14:05:09\r\n15/01/27"},
        LabelCase{MeterModel::B, QLocale(QLocale::German, QLocale::Germany), 0x10, "14:05:09\r\n15.01.27"}));

// The locale's separator reaches the panel text and both table cells: 1.5 with two decimals shows
// as "1,50".
TEST_P(LiveRecordEveryModel, DecimalSeparatorOfTheLocaleInRowsAndPanel) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Reading r;
    r.Value(1.5f, 0x20);
    r.Aux = AuxField{2.25f, 0x20, 18};
    m.Feed(r);
    EXPECT_EQ(m.Lcd(LcdControl::lblMainValue).Text, "1,50");
    EXPECT_EQ(m.Cell(0, "mainValue"), "1,50");
    EXPECT_EQ(m.Cell(0, "auxValue"), "2,25");
}

// A page holds 1000 points, so after 1000 the chart has one page, and the 1001st point opens page
// 2 and shows it. The values cycle through 0..4, so no two neighbours repeat.
TEST_P(LiveRecordEveryModel, ThousandAndFirstPointShowsTheSecondPage) {
    for (int i = 0; i < 1000; ++i)
        m.Feed(Reading{}.Value(static_cast<float>(i % 5)));
    ASSERT_EQ(m.Points(), 1000);
    EXPECT_EQ(m.core.cht2().Page(), 1);
    EXPECT_EQ(m.core.cht2().PageCount(), 1);
    m.Feed(Reading{}.Value(1.0f));
    EXPECT_EQ(m.Points(), 1001);
    EXPECT_EQ(m.Rows(), 1001);
    EXPECT_EQ(m.core.cht2().PageCount(), 2);
    EXPECT_EQ(m.core.cht2().Page(), 2);
    EXPECT_EQ(m.core.cht2().PageNumberText(), "The 2 Page,Total 2 Pages");
}

// The first feed opens the table, so the counters see only the two later readings. A model reset
// counts as an insertion too, and the test wants exactly one per reading and at most one data
// change each.
TEST_P(LiveRecordEveryModel, GridIsBroughtUpToDateOncePerRecordedReading) {
    RecordTable& t = m.Main();
    m.Feed(Reading{}); // opens the table
    int inserted = 0, changed = 0;
    QObject::connect(&t, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&t, &QAbstractItemModel::modelReset, [&] { ++inserted; });
    QObject::connect(&t, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    m.Feed(Reading{}.Value(2.0f));
    m.Feed(Reading{}.Value(3.0f));
    EXPECT_EQ(inserted, 2) << "one insertion per reading, not one per column";
    EXPECT_LE(changed, 2);
    EXPECT_FALSE(t.ControlsDisabled());
}

// A reading that is not recorded must not leave the table's controls disabled, and the next
// recorded reading still adds its row.
TEST_P(LiveRecordEveryModel, ViewsResumeAfterAReadingThatIsNotRecorded) {
    m.Feed(Reading{}.Value(1.0f, 0x31));
    m.Feed(Reading{}.Value(1.0f, 0x30));
    EXPECT_FALSE(m.Main().ControlsDisabled());
    EXPECT_EQ(m.Rows(), 1);
}

// With no decimals the value is written in the general format, longer than the column. The cell
// keeps at most 20 characters, and they are the start of the reading's text.
TEST_P(LiveRecordEveryModel, LongTextIsCutToTheColumn) {
    // 0 decimals: the general format of a large value, 15 significant digits
    m.Feed(Reading{}.Value(-1.2345678e20f, 0x00));
    ASSERT_EQ(m.Rows(), 1);
    EXPECT_LE(m.Cell(0, "mainValue").size(), 20);
    EXPECT_TRUE(m.core.Reading().FMainValueStr.startsWith(m.Cell(0, "mainValue")));
}

// Runs every LiveRecordEveryModel test for each of the three models.
INSTANTIATE_TEST_SUITE_P(Models, LiveRecordEveryModel, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(ModelName(info.param)); });

// An import that fails half-way leaves a row begun after the committed ones; the next reading's
// append commits it, and the new row's No counts it among the rows before.
TEST_P(LiveRecordEveryModel, NoCountsTheRowAFailedImportLeftBegun) {
    m.Feed(Reading{});
    RecordImporter imp;
    imp.cds560 = &m.Main();
    // The lines are a header, one good line with No 7, and a line starting with x that makes the
    // import throw after its row was begun.
    EXPECT_THROW(imp.Import({"h", "7\t1/27/2015 2:05:09 PM\t-6\t6\t1.5\tV\t\t\t", "x\t1/27/2015 2:05:10 PM"}),
                 RecordTableError);
    ASSERT_EQ(m.Main().StoredRows(), 3)
        << "a live row, an imported row and the row begun for the failing line";
    // The new row's No is 4, the stored row count plus one rather than the imported No 7 plus one.
    // The chart's last X matches it.
    m.Feed(Reading{}.Value(2.0f));
    ASSERT_EQ(m.Main().StoredRows(), 4);
    EXPECT_EQ(m.Cell(3, "No"), "4");
    EXPECT_EQ(m.core.cht2().Series().Points().back().X, 4);
}

// ---------------------------------------------------------------------------------------------
// Pulse output (QV560C).

TEST(LivePulseRecording, NoCountsTheRowAFailedImportLeftBegun) {
    // The pulse table ends with the live row and the row begun for the failing line, so the next
    // pulse row is numbered 3.
    LiveCore m(MeterModel::C);
    m.Feed(PulseReading{});
    RecordImporter imp;
    imp.cds560 = &m.Main();
    imp.cds_2 = m.Pulse();
    EXPECT_THROW(imp.Import({"h", "x\t\t1000\t20\t1\t"}), RecordTableError);
    ASSERT_EQ(m.Pulse()->StoredRows(), 2);
    m.Feed(PulseReading{});
    ASSERT_EQ(m.Pulse()->StoredRows(), 3);
    EXPECT_EQ(m.Pulse()->Values().DisplayText(2, m.Pulse()->FieldIndex("No")), "3");
}

// With skip on, pulse readings compare only the frequency text. A new duty alone is dropped and
// draws no waveform, yet still updates the duty label. A new frequency records row 2 and draws
// again.
TEST(LivePulseRecording, SkipRepeatComparesTheFrequencyTextOnly) {
    LiveCore m(MeterModel::C);
    m.SkipRepeat(true);
    int waves = 0;
    m.core.Recorder().DrawPulseWave = [&] { ++waves; };
    PulseReading p;
    p.Freq = 500.0f;
    p.Duty = 20.0f;
    m.Feed(p);
    p.Duty = 70.0f;
    m.Feed(p);
    ASSERT_EQ(m.Pulse()->RecordCount(), 1);
    EXPECT_EQ(m.Pulse()->Values().DisplayText(0, m.Pulse()->FieldIndex("Duty")), "20.0");
    EXPECT_EQ(waves, 1) << "a dropped reading draws no waveform";
    EXPECT_EQ(m.core.Window().lblDuty, "70.0") << "it is still shown";
    p.Freq = 501.0f;
    m.Feed(p);
    EXPECT_EQ(m.Pulse()->RecordCount(), 2);
    EXPECT_EQ(m.Pulse()->Values().DisplayText(1, m.Pulse()->FieldIndex("No")), "2");
    EXPECT_EQ(waves, 2);
}

// The repeat base is shared with ordinary readings: a pulse reading whose frequency text equals
// the previous main text is dropped. Even so, the display group, the highlight tag and the page
// switch still take effect.
TEST(LivePulseRecording, DroppedRepeatLeavesTheGroupAndHighlight) {
    LiveCore m(MeterModel::C);
    m.SkipRepeat(true);
    m.Feed(Reading{}.Value(1000.0f, 0x10)); // "1000.0", group 3
    m.Feed(PulseReading{});                 // "1000.0": the same text, dropped
    EXPECT_EQ(m.Pulse()->RecordCount(), 0);
    EXPECT_EQ(m.core.Display().FDP_Code(), 3);
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 30);
    EXPECT_EQ(m.core.Window().PageIndex, 1);
}

// With skip off, equal pulse readings each make a row, and pulse readings add no chart points.
TEST(LivePulseRecording, SkipRepeatOffRecordsEveryReading) {
    LiveCore m(MeterModel::C);
    for (int i = 0; i < 3; ++i)
        m.Feed(PulseReading{});
    EXPECT_EQ(m.Pulse()->RecordCount(), 3);
    EXPECT_EQ(m.Points(), 0);
}

// ---------------------------------------------------------------------------------------------
// The page selection when the chart has more than a thousand pages: a small page size stands in
// for a thousand points per page.

TEST(LiveRecordingPages, PageFollowsTheRecordingPastAThousandPages) {
    QLocale::setDefault(QLocale::c());
    const ModelProfile& profile = ProfileFor(MeterModel::C);
    TReadingState reading;
    reading.StatusFlags = QString(16, QLatin1Char('0'));
    reading.FMain_dot = 1;
    reading.FMainValueStr = QStringLiteral("1.0");
    FrameReceiver receiver(profile.Receive, nullptr);
    receiver.FMainValue = 1.0;
    RangeInfo ranges(profile.Ranges);
    TDMFrm dm(true);
    // One point per page, so 1001 points pass a thousand pages.
    RecordChart chart(1); // one point per page
    LcdPanelState lcd(profile.Panel);
    DisplayLogic display(profile, lcd, chart);
    WindowState window;
    LiveRecorder recorder({&reading, &receiver, &ranges, dm.cds560, dm.cds_2, &chart, &display, &lcd, &window,
                           [] { return false; }},
                          PointLabelLayout::DecimalsPrefixed);
    for (int i = 0; i < 1001; ++i)
        recorder.RecordOrdinaryReading();
    EXPECT_EQ(chart.PageCount(), 1001);
    EXPECT_EQ(chart.Page(), 1001) << "the newest point stays in view";
}

} // namespace
