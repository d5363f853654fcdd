// Live readings decoded end to end through a TMainCore of each model: frame bytes in, reading
// fields, status flags, LCD panel, gauge, record chart axes, pages and function buttons out.
#include "tests/meter/live/LiveCoreFixture.h"

#include "meter/live/ReadingState.h"
#include "models/TMeasureCode.h"

#include <cmath>
#include <limits>

using namespace live;

namespace {

// Each suite below that combines its cases with ValuesIn over these three models runs every case
// once per model, so a behaviour that differs by model has to be checked against GetParam().
const MeterModel kModels[] = {MeterModel::A, MeterModel::B, MeterModel::C};

// Gives each instance the suffix "A", "B" or "C" from ModelName, which maps any model other than A
// or B to "C".
std::string ModelParamName(const ::testing::TestParamInfo<MeterModel>& info) { return ModelName(info.param); }

// ---------------------------------------------------------------------------------------------
// Decoding common to every model.

class LiveDecodeEveryModel : public ::testing::TestWithParam<MeterModel> {
protected:
    // Built in the member initialiser from GetParam(), so each test gets a fresh core with its own
    // clock, temporary folder and empty tables.
    LiveCore m{GetParam()};
};

// Character k of flags is bit k % 8 of status byte k / 8, as the failure test rebuilds it. For s1
// = 0x05 and s2 = 0x60 that sets characters 0, 2, 13 and 14, giving "1010000000000110". aggregate
// is the expected caption of lblAggregate; shown lists which of the six mode indicators must be
// visible.
struct FlagCase {
    uint8_t s1, s2;
    const char* flags;
    bool aggregateVisible;
    const char* aggregate; // caption; nullptr: unchanged
    std::vector<LcdControl> shown;
};

// Takes model and case together, so the test builds its own LiveCore rather than using a fixture
// member.
class LiveStatusFlagsTest : public ::testing::TestWithParam<std::tuple<MeterModel, FlagCase>> {};

TEST_P(LiveStatusFlagsTest, FlagsModeLabelsAndAggregate) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    // A known caption set beforehand, so that a case with a null aggregate can check that the
    // decoder left the text alone.
    m.core.LcdPanel()[LcdControl::lblAggregate].Text = QStringLiteral("Max");
    Reading r;
    // RawFlags makes Flags1 return Status1 untouched; the optional fields are then added to match
    // bits 0x01, 0x02 and 0x08, so the payload carries exactly the fields those bits announce.
    r.RawFlags = true;
    r.Status1 = c.s1;
    r.Status2 = c.s2;
    if (c.s1 & 0x01)
        r.Aux = AuxField{0.5f, 0x30, 19};
    if (c.s1 & 0x02)
        r.AutoSave = 5;
    if (c.s1 & 0x08)
        r.Bar = 1.0f;
    m.Feed(r);

    // StatusFlags holds one '0' or '1' per bit of the two status bytes, low bit first, in the same
    // order as FlagCase::flags.
    EXPECT_EQ(m.core.Reading().StatusFlags, QString::fromLatin1(c.flags));
    EXPECT_EQ(m.Lcd(LcdControl::lblAggregate).Visible, c.aggregateVisible);
    EXPECT_EQ(m.Lcd(LcdControl::lblAggregate).Text, c.aggregate ? QString::fromLatin1(c.aggregate) : "Max");
    // FMaxMin_code is character 14 followed by character 13. For s2 = 0x20 only character 13 is
    // '1', so the code is "01"; for 0x60 it is "11".
    EXPECT_EQ(m.core.Reading().FMaxMin_code, QString(QChar(c.flags[14])) + QChar(c.flags[13]));
    const LcdControl modes[] = {LcdControl::lblSto,  LcdControl::lblRel,  LcdControl::lblPeak,
                                LcdControl::lblHold, LcdControl::lblAuto, LcdControl::imgFlash};
    for (LcdControl mode : modes) {
        const bool expected = std::find(c.shown.begin(), c.shown.end(), mode) != c.shown.end();
        // The control's layout name goes into the failure message, so the failing indicator can be
        // identified.
        EXPECT_EQ(m.Lcd(mode).Visible, expected) << m.core.LcdPanel().Layout()[mode].Name.toStdString();
    }
    // None of the cases sets status-2 bit 0x04, which the pulse test names as the no-record flag,
    // so each frame must add exactly one row.
    EXPECT_EQ(m.Rows(), 1) << "flags other than no-record do not keep the reading out";
}

// The cases follow the character rule above. For example, s1 = 0xF0 fills characters 4 to 7 and s2
// = 0x03 fills 8 and 9. A set 0x02 in s1 carries the auto-save time and shows lblSto.
INSTANTIATE_TEST_SUITE_P(
    Flags, LiveStatusFlagsTest,
    ::testing::Combine(
        ::testing::ValuesIn(kModels),
        ::testing::Values(
            // 0x05/0x60: indexes 0 and 2, 13 and 14; aux decoded; MIN.
            FlagCase{0x05, 0x60, "1010000000000110", true, "MIN", {}},
            FlagCase{0x00, 0x20, "0000000000000100", true, "MAX", {}},
            FlagCase{0x00, 0x40, "0000000000000010", true, "AVG", {}},
            FlagCase{0x00, 0x00, "0000000000000000", false, nullptr, {}},
            FlagCase{0x02, 0x00, "0100000000000000", false, nullptr, {LcdControl::lblSto}},
            FlagCase{0xF0, 0x03, "0000111111000000", false, nullptr,
                     {LcdControl::lblRel, LcdControl::lblPeak, LcdControl::lblHold, LcdControl::lblAuto,
                      LcdControl::imgFlash}},
            FlagCase{0x20, 0x00, "0000010000000000", false, nullptr, {}})));

// Status2 0x60 shows "MIN". A later frame with no aggregate bits only hides the label: its caption
// stays "MIN", while FMaxMin_code drops to "00".
TEST_P(LiveDecodeEveryModel, AggregateHiddenKeepsTheLastCaption) {
    Reading r;
    r.Status2 = 0x60;
    m.Feed(r);
    EXPECT_EQ(m.Lcd(LcdControl::lblAggregate).Text, "MIN");
    r.Status2 = 0;
    m.Feed(r);
    EXPECT_FALSE(m.Lcd(LcdControl::lblAggregate).Visible);
    EXPECT_EQ(m.Lcd(LcdControl::lblAggregate).Text, "MIN");
    EXPECT_EQ(m.core.Reading().FMaxMin_code, "00");
}

// display splits in two: its high nibble is the decimals count (FMain_dot) and its low nibble the
// state (FMain_vst). fieldValue is what FMainValue must hold; recorded says whether the frame adds
// a row and a chart point.
struct MainStateCase {
    uint8_t display;
    float value;
    const char* text;
    double fieldValue;
    bool recorded;
};

class LiveMainStateTest : public ::testing::TestWithParam<std::tuple<MeterModel, MainStateCase>> {};

TEST_P(LiveMainStateTest, TextValueAndRecording) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    // A default Reading is V DC, range 1, with no optional fields, so only the value and the
    // display byte vary.
    m.Feed(Reading{}.Value(c.value, c.display));
    EXPECT_EQ(m.core.Reading().FMainValueStr, c.text);
    EXPECT_EQ(m.Lcd(LcdControl::lblMainValue).Text, c.text);
    EXPECT_TRUE(m.Lcd(LcdControl::lblMainValue).Visible);
    // fieldValue is initialised from the same float literal, so the comparison is with the float's
    // exact double value, not with the decimal written.
    EXPECT_DOUBLE_EQ(m.core.Receiver().FMainValue, c.fieldValue);
    EXPECT_EQ(m.core.Reading().FMain_dot, c.display >> 4);
    EXPECT_EQ(m.core.Reading().FMain_vst, c.display & 0x0F);
    EXPECT_EQ(m.Rows(), c.recorded ? 1 : 0);
    EXPECT_EQ(m.Points(), c.recorded ? 1 : 0);
}

// State 0 formats the value with the given decimals; 1.2345 with 3 decimals gives "1.235". With 0
// decimals it falls back to the general format, "12.5". State 3 gives one dash pattern per
// decimals count. States 1, 2 and 4 to 7 give fixed words. Only state 0 is recorded or sets a
// value.
INSTANTIATE_TEST_SUITE_P(
    DisplayByte, LiveMainStateTest,
    ::testing::Combine(::testing::ValuesIn(kModels),
                       ::testing::Values(MainStateCase{0x30, 1.2345f, "1.235", 1.2345f, true},
                                         MainStateCase{0x40, -0.5f, "-0.5000", -0.5, true},
                                         MainStateCase{0x00, 12.5f, "12.5", 12.5, true},
                                         MainStateCase{0x31, 1.5f, "OL", 0, false},
                                         MainStateCase{0x32, 1.5f, "-OL", 0, false},
                                         // no dash pattern for 0 decimals: the general format
                                         MainStateCase{0x03, 7.25f, "7.25", 0, false},
                                         MainStateCase{0x13, 7.25f, "----.-", 0, false},
                                         MainStateCase{0x23, 7.25f, "---.--", 0, false},
                                         MainStateCase{0x33, 7.25f, "--.---", 0, false},
                                         MainStateCase{0x43, 7.25f, "-.----", 0, false},
                                         MainStateCase{0x14, 1.5f, "LEAD", 0, false},
                                         MainStateCase{0x15, 1.5f, "DISC", 0, false},
                                         MainStateCase{0x16, 1.5f, "Lo", 0, false},
                                         MainStateCase{0x17, 1.5f, "Hi", 0, false},
                                         // states without a text keep the number, still not a value
                                         MainStateCase{0x28, 1.5f, "1.50", 0, false})));

// Like MainStateCase, but no recording field: the aux state never keeps the row out.
struct AuxStateCase {
    uint8_t display;
    float value;
    const char* text;
    double fieldValue;
};

class LiveAuxStateTest : public ::testing::TestWithParam<std::tuple<MeterModel, AuxStateCase>> {};

TEST_P(LiveAuxStateTest, TextValueLabelsAndRow) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    Reading r;
    // Aux unit code 19 is expected to give "kHz", both on the panel and in the row.
    r.Aux = AuxField{c.value, c.display, 19};
    m.Feed(r);
    EXPECT_EQ(m.core.Reading().FAuxValueStr, c.text);
    EXPECT_DOUBLE_EQ(m.core.Receiver().FAuxValue, c.fieldValue);
    EXPECT_EQ(m.Lcd(LcdControl::lblAuxValue).Text, c.text);
    EXPECT_EQ(m.Lcd(LcdControl::lblAuxUnit).Text, "kHz");
    EXPECT_TRUE(m.Lcd(LcdControl::lblAuxValue).Visible);
    EXPECT_TRUE(m.Lcd(LcdControl::lblAuxUnit).Visible);
    ASSERT_EQ(m.Rows(), 1) << "the aux state does not keep the reading out";
    EXPECT_EQ(m.Cell(0, "auxValue"), c.text);
    EXPECT_EQ(m.Cell(0, "auxUnit"), "kHz");

    // A frame without aux hides both aux labels and writes empty aux cells into its row; FAuxValue
    // reads 0 because it is cleared for each frame.
    m.Feed(Reading{});
    EXPECT_FALSE(m.Lcd(LcdControl::lblAuxValue).Visible);
    EXPECT_FALSE(m.Lcd(LcdControl::lblAuxUnit).Visible);
    EXPECT_EQ(m.core.Receiver().FAuxValue, 0.0) << "reset before each frame";
    ASSERT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Cell(1, "auxValue"), "");
    EXPECT_EQ(m.Cell(1, "auxUnit"), "");
}

// The aux word states differ from the main ones. 0x26 and 0x14 give dash patterns sized by their
// decimals, where the main value shows "Lo" and "LEAD". 0x04, with 0 decimals, shows the number
// "2.5". Only state 0 sets FAuxValue.
INSTANTIATE_TEST_SUITE_P(DisplayByte, LiveAuxStateTest,
                         ::testing::Combine(::testing::ValuesIn(kModels),
                                            ::testing::Values(AuxStateCase{0x20, 2.5f, "2.50", 2.5},
                                                              AuxStateCase{0x26, 2.5f, "---.--", 0}, // not "Lo"
                                                              AuxStateCase{0x14, 2.5f, "----.-", 0},
                                                              AuxStateCase{0x21, 2.5f, "OL", 0},
                                                              AuxStateCase{0x22, 2.5f, "-OL", 0},
                                                              AuxStateCase{0x04, 2.5f, "2.5", 0})));

// Where the optional fields lie: aux at 15..20, the bar after it, the auto-save time after both.
struct LayoutCase {
    // With aux present the bar sits at payload bytes 16 to 19, and without it at 10 to 13. The two
    // auto-save bytes follow whichever fields are present. relTime is the expected panel text for
    // that many minutes, exactly as each case lists it.
    bool aux, bar;
    uint16_t minutes;
    const char* relTime;
};

class LiveFieldLayoutTest : public ::testing::TestWithParam<std::tuple<MeterModel, LayoutCase>> {};

TEST_P(LiveFieldLayoutTest, BarAndAutoSaveTimePositions) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    Reading r;
    if (c.aux)
        r.Aux = AuxField{-3.5f, 0x10, 1};
    if (c.bar)
        r.Bar = 1.23456f;
    // AutoSave is always set here, even to 0, so flag 0x02 is raised and lblSto must show in every
    // case.
    r.AutoSave = c.minutes;
    m.Feed(r);

    EXPECT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Lcd(LcdControl::lblRelTime).Text, c.relTime);
    EXPECT_TRUE(m.Lcd(LcdControl::lblRelTime).Visible);
    EXPECT_TRUE(m.Lcd(LcdControl::lblSto).Visible);
    EXPECT_EQ(m.core.Reading().FBarISView, c.bar);
    EXPECT_EQ(m.Lcd(LcdControl::cht1).Visible, c.bar);
    if (c.bar) {
        // The bar is kept to four decimals, so 1.23456 becomes 1.2346. The gauge title shows two
        // decimals, "1.23".
        EXPECT_DOUBLE_EQ(m.core.Receiver().FBarValue, 1.2346);
        EXPECT_EQ(m.core.LcdPanel().Gauge.AxisTitle, "1.23");
    } else {
        EXPECT_EQ(m.core.Receiver().FBarValue, 0.0);
    }
    if (c.aux) {
        EXPECT_EQ(m.core.Reading().FAuxValueStr, "-3.5");
    }

    // A default reading carries no auto-save time, so both the time label and lblSto are hidden
    // again.
    m.Feed(Reading{});
    EXPECT_FALSE(m.Lcd(LcdControl::lblRelTime).Visible);
    EXPECT_FALSE(m.Lcd(LcdControl::lblSto).Visible);
}

// The cases cover all four aux and bar combinations, so a wrong offset would misread either the
// bar or the minutes.
INSTANTIATE_TEST_SUITE_P(Positions, LiveFieldLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kModels),
                                            ::testing::Values(LayoutCase{false, false, 0, "H 00:0"},
                                                              LayoutCase{false, false, 59, "H 00:59"},
                                                              LayoutCase{true, false, 60, "H 01:00"},
                                                              LayoutCase{false, true, 61, "H 1: 1"},
                                                              LayoutCase{true, true, 600, "H 10: 0"},
                                                              LayoutCase{true, true, 125, "H 2: 5"})));

// For V DC range 1 the gauge spans -4 to 4 on model A and -6 to 6 on the others. The needle value
// sits at the axis minimum, and the red band runs from 0 to the main value, 2.5 here.
TEST_P(LiveDecodeEveryModel, BarGaugeTakesTheRangeAndTheMainValue) {
    Reading r;
    r.Main = 2.5f;
    r.Bar = 1.23456f;
    m.Feed(r); // V DC, range 1
    const LcdGaugeState& g = m.core.LcdPanel().Gauge;
    const int lo = GetParam() == MeterModel::A ? -4 : -6;
    const int hi = -lo;
    EXPECT_EQ(g.AxisMinimum, lo);
    EXPECT_EQ(g.AxisMaximum, hi);
    EXPECT_EQ(g.GreenStart, lo);
    EXPECT_EQ(g.GreenEnd, hi);
    EXPECT_EQ(g.Value, lo);
    EXPECT_EQ(g.RedStart, 0);
    EXPECT_DOUBLE_EQ(g.RedEnd, 2.5);
    // Model A's steps are fractions, the others' whole numbers.
    EXPECT_EQ(g.AxisIncrement, GetParam() == MeterModel::A ? 0.5 : 3);
    EXPECT_TRUE(m.Lcd(LcdControl::cht1).Visible);
}

// 9.21e14 × 10000 is about 9.21e18, under 2^63 ≈ 9.22e18. The same check with 1e16 in the failure
// cases gives 1e20 and fails, so these two values bracket the limit.
TEST_P(LiveDecodeEveryModel, LargeBarValueThatStillFits64BitsIsRounded) {
    // times 10000 about 9.21e18, below 2^63: it rounds, so the reading is decoded and recorded
    for (float bar : {9.21e14f, -9.21e14f}) {
        Reading r;
        r.Bar = bar;
        m.Feed(r);
        EXPECT_DOUBLE_EQ(m.core.Receiver().FBarValue, bar);
    }
    EXPECT_EQ(m.Rows(), 2);
}

TEST_P(LiveDecodeEveryModel, GaugeRedBandEndsAtZeroForAStateReading) {
    Reading r;
    r.Display = 0x31; // OL
    r.Bar = 1.0f;
    m.Feed(r);
    EXPECT_EQ(m.core.LcdPanel().Gauge.RedEnd, 0.0);
}

// The first reading records a row and raises hold, so the NCV frame can be seen hiding what an
// ordinary reading showed.
TEST_P(LiveDecodeEveryModel, NcvHidesEveryLabelThenAnOrdinaryReadingShowsItsOwn) {
    Reading first;
    first.Aux = AuxField{1.0f, 0x30, 18};
    first.Bar = 1.0f;
    first.Status1 = 0x80; // hold
    m.Feed(first);
    ASSERT_EQ(m.Rows(), 1);
    const int rows = m.Rows();
    const int points = m.Points();

    Reading ncv;
    ncv.Measure = mcNCV;
    ncv.Status1 = 0x80;
    ncv.Status2 = 0x22; // warning sign, MAX
    // On model C the NCV code counts as a new function, which empties the tables; on A and B the
    // row and point counts must stay where the first reading left them.
    m.Feed(ncv);
    const LcdPanelState& lcd = m.core.LcdPanel();
    // Walks every panel control and checks that each Label-kind control is hidden after the NCV
    // frame; picture controls are outside this rule.
    for (int i = 0; i < LcdControlCount; ++i) {
        const auto c = static_cast<LcdControl>(i);
        if (lcd.Layout()[c].Kind == LcdControlKind::Label) {
            EXPECT_FALSE(lcd[c].Visible) << lcd.Layout()[c].Name.toStdString();
        }
    }
    EXPECT_FALSE(lcd[LcdControl::cht1].Visible);
    EXPECT_TRUE(lcd[LcdControl::imgFlash].Visible) << "pictures are left as they are";
    EXPECT_EQ(lcd.HighlightTag, 0) << "every function button disabled";
    EXPECT_EQ(m.Rows(), GetParam() == MeterModel::C ? 0 : rows) << "nothing recorded (C: a new function)";
    if (GetParam() != MeterModel::C) {
        EXPECT_EQ(m.Points(), points);
    }

    // The following ordinary frame must rebuild the panel on its own: value, hold and auto marks,
    // and unit code 1 split into "V" and "AC". The default measure code 2 gives highlight tag 30.
    Reading next;
    next.Status1 = 0x80;
    next.Status2 = 0x01; // auto range
    next.Unit = 1;       // V AC
    m.Feed(next);
    EXPECT_TRUE(lcd[LcdControl::lblMainValue].Visible);
    EXPECT_EQ(lcd[LcdControl::lblMainValue].Text, "1.234");
    EXPECT_TRUE(lcd[LcdControl::lblHold].Visible);
    EXPECT_TRUE(lcd[LcdControl::lblAuto].Visible);
    EXPECT_TRUE(lcd[LcdControl::lblMainUnitA].Visible);
    EXPECT_EQ(lcd[LcdControl::lblMainUnitA].Text, "V");
    EXPECT_TRUE(lcd[LcdControl::lblMainUnitB].Visible);
    EXPECT_EQ(lcd[LcdControl::lblMainUnitB].Text, "AC");
    EXPECT_FALSE(lcd[LcdControl::lblAuxValue].Visible);
    EXPECT_FALSE(lcd[LcdControl::lblAggregate].Visible);
    EXPECT_FALSE(lcd[LcdControl::cht1].Visible);
    EXPECT_EQ(lcd.HighlightTag, 30);
}

// TabFunctionActive false leaves the highlight tag of the earlier frame, 30, although NCV on the
// function tab clears it to 0.
TEST_P(LiveDecodeEveryModel, NcvLeavesTheButtonsWhileAnotherTabIsActive) {
    m.Feed(Reading{});
    m.core.Window().TabFunctionActive = false;
    m.Feed(Reading{}.Code(mcNCV));
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 30);
}

// In these cases the tag is ten times FDP_Code: code 2 gives 20 and 5 gives 50. FDP_Code changes
// on every frame, but the tag follows only while the function tab is active.
TEST_P(LiveDecodeEveryModel, FunctionButtonHighlightFollowsTheGroupOnlyOnTheFunctionTab) {
    m.Feed(Reading{}.Code(mcVAC));
    EXPECT_EQ(m.core.Display().FDP_Code(), 2);
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 20);
    m.core.Window().TabFunctionActive = false;
    m.Feed(Reading{}.Code(mcOHM));
    EXPECT_EQ(m.core.Display().FDP_Code(), 5);
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 20) << "another tab: buttons untouched";
    m.core.Window().TabFunctionActive = true;
    m.Feed(Reading{}.Code(mcOHM));
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 50);
}

// The stored unit text and the panel label differ in case: "kΩ" in the reading and the row, "KΩ"
// on the panel. An unknown code 40 empties the stored text, leaves the label alone and is still
// recorded.
TEST_P(LiveDecodeEveryModel, UnitCodesGiveStoredTextsAndPanelLabels) {
    Reading r;
    r.Code(mcOHM);
    r.Unit = 16;
    m.Feed(r);
    EXPECT_EQ(m.core.Reading().FMainUnitStr, QString::fromUtf8("kΩ"));
    EXPECT_EQ(m.Lcd(LcdControl::lblMainUnitA).Text, QString::fromUtf8("KΩ"));
    EXPECT_EQ(m.Cell(0, "mainUnit"), QString::fromUtf8("kΩ"));
    r.Unit = 40; // unknown: empty text, labels unchanged, still recorded
    m.Feed(r);
    EXPECT_EQ(m.core.Reading().FMainUnitStr, "");
    EXPECT_EQ(m.Lcd(LcdControl::lblMainUnitA).Text, QString::fromUtf8("KΩ"));
    EXPECT_EQ(m.Rows(), 2);
}

// Range 2 of V DC spans ±40 on model A and ±60 on B and C. The limits go into the RangMin and
// RangMax columns of the row.
TEST_P(LiveDecodeEveryModel, RangeCodeSelectsTheRangeInfo) {
    m.Feed(Reading{}.Code(mcVDC, 2));
    EXPECT_EQ(m.core.Reading().FRange_Code, 2);
    const int hi = GetParam() == MeterModel::A ? 40 : 60;
    EXPECT_EQ(m.core.Ranges().FRangeMin, -hi);
    EXPECT_EQ(m.core.Ranges().FRangeMax, hi);
    ASSERT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Cell(0, "RangMin"), QString::number(-hi));
    EXPECT_EQ(m.Cell(0, "RangMax"), QString::number(hi));
}

// Short frames: guarded fields keep their values; unguarded reads past the end go to the failure
// guard, which empties the receive buffer, and nothing is recorded.
TEST_P(LiveDecodeEveryModel, GuardedFieldsOfAShortFrameKeepTheirValues) {
    // Display 0x20 and unit 3 set up values the short frame must not overwrite. The three-byte
    // payload stops before the range, main value, display and unit.
    Reading r;
    r.Unit = 3; // mV DC
    r.Display = 0x20;
    m.Feed(r);
    ASSERT_EQ(m.Rows(), 1);
    QByteArray shortPayload;
    shortPayload.append('\x00').append('\x00').append('\x02'); // status bytes and measure code only
    m.FeedPayload(shortPayload);
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
    EXPECT_EQ(m.core.Reading().FMain_dot, 2);
    EXPECT_EQ(m.core.Reading().FMainUnit_Code, 3);
    // FMainValue reads 0, yet the text becomes "0.00" because it is formatted with the 2 decimals
    // kept from the first frame.
    EXPECT_EQ(m.core.Receiver().FMainValue, 0.0) << "too short for the main value";
    EXPECT_EQ(m.core.Reading().FMainValueStr, "0.00");
}

// name becomes part of the instance name through the generator at the end of the instantiation.
struct FailureCase {
    const char* name;
    QByteArray payload;
};

class LiveDecodingFailureTest : public ::testing::TestWithParam<std::tuple<MeterModel, FailureCase>> {};

TEST_P(LiveDecodingFailureTest, GuardEmptiesTheBufferAndNothingIsRecorded) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    // A good frame first gives one row and one point as a baseline to check against. On C it also
    // fixes the function, so the bad frame's measure code does not empty the tables.
    m.Feed(Reading{}); // sets the function, so that a C core empties nothing on the bad frame
    ASSERT_EQ(m.Rows(), 1);
    ASSERT_EQ(m.Points(), 1);
    QByteArray bytes = LiveFrame(c.payload);
    const QByteArray next = LiveFrame(Reading{}.Payload());
    // Both frames reach the receive buffer in one call. When the guard empties the buffer the good
    // frame goes with it, so the counts below stay at 1.
    bytes.append(next); // a second frame behind it is lost with the buffer
    m.FeedBytes(bytes);
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
    EXPECT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Points(), 1);
    // The expected flags are rebuilt from the bad payload's first two bytes. Every truncated case
    // keeps at least nine bytes, so both status bytes exist and were decoded before the failure.
    QString flags(16, QLatin1Char('0'));
    for (int k = 0; k < 16; ++k)
        if (static_cast<uint8_t>(c.payload.at(k / 8)) & (1 << (k % 8)))
            flags[k] = QLatin1Char('1');
    EXPECT_EQ(m.core.Reading().StatusFlags, flags) << "what was set before the failure stays";
    // A second tick over the now empty buffer must add nothing.
    m.core.Receiver().tmr1Timer();
    EXPECT_EQ(m.Rows(), 1);

    m.Feed(Reading{}.Value(2.0f)); // the next good frame is decoded and recorded
    EXPECT_EQ(m.Rows(), 2);
}

// Cuts the payload before LiveFrame wraps it, so the frame is five header items, the cut payload
// and two checksum items: 10 payload bytes give a 17-item frame.
QByteArray Truncated(const Reading& r, int payloadBytes) { return r.Payload().left(payloadBytes); }

// The aux unit is 0 here; these helpers only set the flags and field positions that the failure
// cases need.
Reading WithAux() {
    Reading r;
    r.Aux = AuxField{1.0f, 0x30, 0};
    return r;
}

Reading WithBar(float bar, bool aux) {
    Reading r;
    if (aux)
        r.Aux = AuxField{1.0f, 0x30, 0};
    r.Bar = bar;
    return r;
}

Reading WithAutoSave() {
    Reading r;
    r.AutoSave = 5;
    return r;
}

// Each cut is chosen from the layout above. For example, BarPastTheEnd keeps 11 bytes with the bar
// at payload 10 to 13, which is frame items 15 to 18 in an 18-item frame, so item 18 lies past the
// end. BarTooLarge gives 1e16 × 10000 = 1e20, over 2^63.
INSTANTIATE_TEST_SUITE_P(
    ShortOrOdd, LiveDecodingFailureTest,
    ::testing::Combine(
        ::testing::ValuesIn(kModels),
        ::testing::Values(
            // sfAux in a frame of 17 items: the aux display byte is past the end
            FailureCase{"AuxDisplayBytePastTheEnd", Truncated(WithAux(), 10)},
            // 20 items: the aux value reads 0, the aux unit code is past the end
            FailureCase{"AuxUnitPastTheEnd", Truncated(WithAux(), 13)},
            // The checksum's two bytes stand where a cut field would be: only a field that reaches
            // past them fails.
            FailureCase{"BarAfterAuxPastTheEnd", Truncated(WithBar(1.0f, true), 17)},
            FailureCase{"BarPastTheEnd", Truncated(WithBar(1.0f, false), 11)},
            FailureCase{"AutoSaveTimePastTheEnd", Truncated(WithAutoSave(), 9)},
            FailureCase{"BarNotFinite", WithBar(std::numeric_limits<float>::infinity(), true).Payload()},
            FailureCase{"BarNaN", WithBar(std::numeric_limits<float>::quiet_NaN(), false).Payload()},
            FailureCase{"BarTooLarge", WithBar(1e16f, true).Payload()})),
    [](const auto& info) {
        // Joins the model letter and the case name, for example "A_BarNaN".
        return std::string(ModelName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

// Runs every LiveDecodeEveryModel test once for each of A, B and C.
INSTANTIATE_TEST_SUITE_P(Models, LiveDecodeEveryModel, ::testing::ValuesIn(kModels), ModelParamName);

// ---------------------------------------------------------------------------------------------
// QV560C.

class LiveDecodeC : public ::testing::Test {
protected:
    // A single QV560C core, not parameterised.
    LiveCore m{MeterModel::C};
};

// On C each ordinary frame fixes the value axis to the range: ±6 for range 1, ±600 for range 3.
// The label format follows the decimals: 3 give "0.000", 0 give "0." and 4 give "0.0000". The OL
// frame 0x41 still sets the format although it is not recorded.
TEST_F(LiveDecodeC, OrdinaryReadingSetsTheValueAxisFromTheRangeEveryTime) {
    m.Feed(Reading{}.Value(1.0f, 0x30));
    EXPECT_FALSE(m.core.cht2().LeftAxis().Automatic);
    EXPECT_EQ(m.core.cht2().LeftAxis().Minimum, -6);
    EXPECT_EQ(m.core.cht2().LeftAxis().Maximum, 6);
    EXPECT_EQ(m.core.cht2().LeftAxisFormat(), "0.000");
    m.Feed(Reading{}.Value(100.0f, 0x00).Code(mcVDC, 3));
    EXPECT_EQ(m.core.cht2().LeftAxis().Minimum, -600);
    EXPECT_EQ(m.core.cht2().LeftAxis().Maximum, 600);
    EXPECT_EQ(m.core.cht2().LeftAxisFormat(), "0.");
    m.Feed(Reading{}.Value(1.0f, 0x41));
    EXPECT_EQ(m.core.cht2().LeftAxisFormat(), "0.0000") << "set for readings that are not recorded too";
}

// The page index, axis labels and bottom axis are set to other values first, so the frame is seen
// restoring page 0, visible labels and an automatic bottom axis.
TEST_F(LiveDecodeC, OrdinaryReadingShowsPageZeroAndTheAxisLabels) {
    m.core.Window().PageIndex = 1;
    m.core.cht2().SetAxisLabelsVisible(false);
    m.core.cht2().SetBottomAxis(3, 4);
    m.Feed(Reading{});
    EXPECT_EQ(m.core.Window().PageIndex, 0);
    EXPECT_TRUE(m.core.cht2().AxisLabelsVisible());
    EXPECT_TRUE(m.core.cht2().BottomAxis().Automatic);
}

// 7.2 lies outside ±6, so recording it raises the maximum. The next frame sets ±6 again before
// recording -8.5, which is why only the minimum is wide then. An OL frame is not recorded and
// leaves ±6.
TEST_F(LiveDecodeC, RecordedValueOutsideTheRangeWidensTheAxisUntilTheNextFrame) {
    m.Feed(Reading{}.Value(7.2f));
    EXPECT_EQ(m.core.cht2().LeftAxis().Minimum, -6);
    EXPECT_DOUBLE_EQ(m.core.cht2().LeftAxis().Maximum, 7.2f);
    m.Feed(Reading{}.Value(-8.5f));
    EXPECT_DOUBLE_EQ(m.core.cht2().LeftAxis().Minimum, -8.5);
    EXPECT_EQ(m.core.cht2().LeftAxis().Maximum, 6) << "the next frame sets the range back first";
    m.Feed(Reading{}.Value(7.2f, 0x31));
    EXPECT_EQ(m.core.cht2().LeftAxis().Minimum, -6);
    EXPECT_EQ(m.core.cht2().LeftAxis().Maximum, 6) << "OL widens nothing";
}

// On C a new measure code empties the pulse table, the main table and the chart, even within the
// same function group, as V DC and VA DC show. The surviving row is numbered 1, and its point has
// X 1 and Y 2.5.
TEST_F(LiveDecodeC, ChangeOfMeasureCodeEmptiesBothTablesAndTheChart) {
    m.Feed(PulseReading{});
    ASSERT_EQ(m.Pulse()->RecordCount(), 1);
    m.Feed(Reading{}.Code(mcVDC));
    EXPECT_EQ(m.Pulse()->RecordCount(), 0);
    m.Feed(Reading{}.Value(1.5f).Code(mcVDC));
    ASSERT_EQ(m.Rows(), 2);
    ASSERT_EQ(m.Points(), 2);
    m.Feed(Reading{}.Value(2.5f).Code(mcVADC)); // same function group, another code
    ASSERT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Cell(0, "No"), "1");
    EXPECT_EQ(m.Cell(0, "mainValue"), "2.500");
    ASSERT_EQ(m.Points(), 1);
    EXPECT_EQ(m.core.cht2().Series().Point(0).X, 1);
    EXPECT_EQ(m.core.cht2().Series().Point(0).Y, 2.5);
}

// A row appended by hand before any frame stands for leftover data; the first decoded frame
// replaces it, so only the new row remains.
TEST_F(LiveDecodeC, FirstFrameDiscardsRowsFromBeforeIt) {
    RecordTable& t = m.Main();
    t.Open();
    t.Append();
    t.FieldByName("No").SetAsInteger(1);
    t.FieldByName("mainValue").SetAsString("9.999");
    t.Post();
    m.Feed(Reading{});
    ASSERT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Cell(0, "mainValue"), "1.234");
}

// Frequency and duty show one decimal, and the width uses decimals. The examples show halves
// rounding up: 12.25 gives "12.3" and 48.75 gives "48.8". A width of 0.25 with 3 decimals gives
// "0.250".
struct PulseCase {
    float freq, duty, width;
    uint8_t decimals;
    const char* freqText;
    const char* dutyText;
    const char* widthText;
};

class LivePulseOutputTest : public ::testing::TestWithParam<PulseCase> {};

TEST_P(LivePulseOutputTest, PanelRowGroupAndPages) {
    const PulseCase c = GetParam();
    LiveCore m(MeterModel::C);
    m.Feed(Reading{}.Code(mcVDC));
    ASSERT_EQ(m.Points(), 1);
    int waves = 0;
    // DrawPulseWave is replaced by a counter, so the test can check that each pulse frame draws
    // the wave once.
    m.core.Recorder().DrawPulseWave = [&] { ++waves; };
    // Aggregate order is Status1, Status2, Range, then the case's frequency, duty, width and
    // decimals.
    m.Feed(PulseReading{0, 0, 1, c.freq, c.duty, c.width, c.decimals});

    const WindowState& w = m.core.Window();
    EXPECT_EQ(w.PageIndex, 1);
    EXPECT_EQ(w.lblFreq, c.freqText);
    EXPECT_EQ(w.lblDuty, c.dutyText);
    EXPECT_EQ(w.lblWidth, c.widthText);
    EXPECT_EQ(m.core.Reading().FMainValueStr, c.freqText);
    EXPECT_EQ(m.core.Reading().FAuxValueStr, c.dutyText);
    EXPECT_DOUBLE_EQ(m.core.Reading().FFreqWidth, c.width);
    EXPECT_DOUBLE_EQ(m.core.Receiver().FMainValue, c.freq);
    EXPECT_DOUBLE_EQ(m.core.Receiver().FAuxValue, c.duty);

    ASSERT_EQ(m.Pulse()->RecordCount(), 1);
    auto cell = [&](const char* col) { return m.Pulse()->DisplayText(0, m.Pulse()->FieldIndex(col)); };
    EXPECT_EQ(cell("No"), "1");
    EXPECT_EQ(cell("Freq"), c.freqText);
    EXPECT_EQ(cell("Duty"), c.dutyText);
    EXPECT_EQ(cell("Width"), c.widthText);
    EXPECT_EQ(cell("Remark"), "");
    EXPECT_FALSE(m.Pulse()->IsNull(0, m.Pulse()->FieldIndex("DateTime")));
    EXPECT_EQ(waves, 1);

    // The pulse frame is a new function after V DC, so the main table and the chart are emptied,
    // and no chart point is added for it. FDP_Code 9 gives highlight tag 90.
    EXPECT_EQ(m.Rows(), 0) << "a new function empties the main table";
    EXPECT_EQ(m.Points(), 0) << "no point for pulse output; the chart was emptied";
    EXPECT_EQ(m.core.Display().FDP_Code(), 9);
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 90);

    m.Feed(Reading{}.Code(mcVDC));
    EXPECT_EQ(w.PageIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, LivePulseOutputTest,
                         ::testing::Values(PulseCase{1000.0f, 25.0f, 0.25f, 3, "1000.0", "25.0", "0.250"},
                                           PulseCase{50.0f, 50.0f, 10.0f, 0, "50.0", "50.0", "10"},
                                           PulseCase{2.5f, 12.25f, 48.75f, 1, "2.5", "12.3", "48.8"},
                                           PulseCase{10000.0f, 0.0f, 0.0f, 2, "10000.0", "0.0", "0.00"}));

// Status2 0x04 would keep an ordinary reading out of the table; for measure code 29 on C the row
// is still written.
TEST_F(LiveDecodeC, PulseOutputIgnoresFlagsAndDisplayBytes) {
    PulseReading p;
    p.Status2 = 0x04; // no-record: not consulted for pulse output
    m.Feed(p);
    EXPECT_EQ(m.Pulse()->RecordCount(), 1);
}

// 13 payload bytes make a 20-item frame. The width at payload 12 to 15 ends at item 20, past the
// last item, 19. The frequency is decoded and page 1 is shown before the failure, while the labels
// stay empty.
TEST_F(LiveDecodeC, ShortPulseFrameFailsAfterSwitchingThePage) {
    m.Feed(Reading{});
    ASSERT_EQ(m.core.Window().PageIndex, 0);
    m.FeedPayload(PulseReading{}.Payload().left(13)); // the width reaches past the checksum
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
    EXPECT_EQ(m.Pulse()->RecordCount(), 0);
    EXPECT_EQ(m.core.Window().PageIndex, 1) << "what was set before the failure stays";
    EXPECT_DOUBLE_EQ(m.core.Receiver().FMainValue, 1000.0);
    EXPECT_EQ(m.core.Window().lblFreq, "") << "the panel texts come after the fields";
}

// With 13 payload bytes the aux value reads 0, the aux unit read fails, and the earlier row count
// and the emptied buffer show that nothing was recorded.
TEST_F(LiveDecodeC, AuxFlagInA20ItemFrameReadsAZeroAuxValueThenFails) {
    m.Feed(Reading{});
    Reading r;
    r.Aux = AuxField{5.0f, 0x30, 0};
    m.FeedPayload(r.Payload().left(13));
    EXPECT_EQ(m.core.Receiver().FAuxValue, 0.0);
    EXPECT_EQ(m.Rows(), 1);
    EXPECT_TRUE(m.core.Receiver().FReciveSL.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// QV560A and QV560B.

class LiveDecodeAB : public ::testing::TestWithParam<MeterModel> {
protected:
    // Parameterised over A and B only, through the instantiation at the end.
    LiveCore m{GetParam()};
};

// On A and B code 29 has no pulse table and no page switch. The frame decodes like any other, and
// unit 9 is stored as "mADC".
TEST_P(LiveDecodeAB, MeasureCode29IsAnOrdinaryReading) {
    Reading r;
    r.Measure = mcPulseOut;
    r.Main = 3.25f;
    r.Display = 0x20;
    r.Unit = 9; // mA DC
    m.Feed(r);
    EXPECT_EQ(m.core.Window().PageIndex, 0);
    EXPECT_EQ(m.Pulse(), nullptr);
    EXPECT_EQ(m.core.Reading().FMainValueStr, "3.25");
    EXPECT_DOUBLE_EQ(m.core.Receiver().FMainValue, 3.25);
    ASSERT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Cell(0, "mainValue"), "3.25");
    EXPECT_EQ(m.Cell(0, "mainUnit"), "mADC");
    EXPECT_EQ(m.Points(), 1);
}

// Page, axis labels, bottom axis, value axis and format are set to odd values; a frame without a
// bar changes none of them. Only recording a value past the axis, 250, moves the maximum, and a
// later smaller value does not shrink it back.
TEST_P(LiveDecodeAB, NoPageSwitchAndNoAxisChangeWithoutABar) {
    RecordChart& chart = m.core.cht2();
    m.core.Window().PageIndex = 1;
    chart.SetAxisLabelsVisible(false);
    chart.SetBottomAxis(3, 4);
    chart.SetLeftAxis(-100, 100);
    chart.SetLeftAxisFormat("#0.0000");
    m.Feed(Reading{}.Value(1.0f, 0x10));
    EXPECT_EQ(m.core.Window().PageIndex, 1);
    EXPECT_FALSE(chart.AxisLabelsVisible());
    EXPECT_FALSE(chart.BottomAxis().Automatic);
    EXPECT_EQ(chart.LeftAxis().Minimum, -100);
    EXPECT_EQ(chart.LeftAxis().Maximum, 100);
    EXPECT_EQ(chart.LeftAxisFormat(), "#0.0000");
    m.Feed(Reading{}.Value(250.0f));
    EXPECT_EQ(chart.LeftAxis().Maximum, 250) << "only the recording widens it";
    m.Feed(Reading{}.Value(1.0f));
    EXPECT_EQ(chart.LeftAxis().Maximum, 250);
}

// A bar frame resets the value axis to the model's range (lo is -4 on A and -6 on B) and leaves
// the format. Recording 9.5 then raises the maximum, and the next bar frame brings it back to -lo.
TEST_P(LiveDecodeAB, BarSetsTheValueAxisToTheRangeThenTheRecordingWidensIt) {
    RecordChart& chart = m.core.cht2();
    chart.SetLeftAxis(-100, 100);
    chart.SetLeftAxisFormat("#0.0000");
    Reading r;
    r.Bar = 1.0f;
    r.Main = 9.5f;
    m.Feed(r);
    const int lo = GetParam() == MeterModel::A ? -4 : -6;
    EXPECT_EQ(chart.LeftAxis().Minimum, lo);
    EXPECT_DOUBLE_EQ(chart.LeftAxis().Maximum, 9.5);
    EXPECT_EQ(chart.LeftAxisFormat(), "#0.0000");
    r.Main = 1.0f;
    m.Feed(r);
    EXPECT_EQ(chart.LeftAxis().Maximum, -lo);
}

// On A and B rows are kept across every code change. A change of function group empties only the
// series before the new point is added, so the single point has X 3, the row's No.
TEST_P(LiveDecodeAB, ChangeOfMeasureCodeKeepsRowsAndChangeOfGroupEmptiesOnlyTheChart) {
    m.Feed(Reading{}.Code(mcVDC));
    m.Feed(Reading{}.Code(mcVADC)); // same group
    EXPECT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Points(), 2);
    m.Feed(Reading{}.Code(mcVAC)); // another group: the series is emptied before the point
    EXPECT_EQ(m.Rows(), 3);
    EXPECT_EQ(m.Points(), 1);
    EXPECT_EQ(m.core.cht2().Series().Point(0).X, 3) << "X is the row's No";
}

// Runs the LiveDecodeAB tests for A and B, with instance suffixes from ModelParamName.
INSTANTIATE_TEST_SUITE_P(Models, LiveDecodeAB, ::testing::Values(MeterModel::A, MeterModel::B), ModelParamName);

} // namespace
