/*
 * Drives the display routines of each meter model against a panel state and a record chart, then
 * checks the visible result. Each reading goes through ShowMainValueAndUnit, which sets the unit
 * labels, signs and clamp picture, and can change the current function group. A group change
 * empties the chart series. Other tests cover the stored unit texts, ResetDisplay, SetDPCode, and
 * the per-model panel layouts and starting state. Tests are table-driven where the model, an
 * earlier reading or a recall flag changes the outcome.
 */
#include "meter/charts/RecordChart.h"
#include "meter/live/DisplayLogic.h"
#include "meter/live/LcdPanelState.h"
#include "models/ModelProfile.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using C = LcdControl;

// One model's display: panel state, record series and the routines.
struct Display {
    // This relies on member order. profile is bound first so panel can start from its layout, and
    // logic is declared last so panel and chart already exist when it takes them.
    explicit Display(MeterModel m)
        : profile(ProfileFor(m)), panel(profile.Panel), logic(profile, panel, chart) {}

    // measure and unit are the meter's codes and go straight through. By default the reading is
    // not recalled and its text is "1.234".
    void Show(int measure, int unit, bool recalled = false, const QString& value = "1.234") {
        logic.ShowMainValueAndUnit(value, measure, unit, recalled);
    }
    // Adds one point at x equal to the current count. A later count of 0 then shows that a call
    // emptied the series.
    void PutPoint() { chart.AddPoint(chart.Series().Count(), 1.0); }
    // Counts only the Changed signals raised after this call. Tests therefore connect once setup
    // is done, so that only the call under test is counted.
    void CountChanges() {
        QObject::connect(&panel, &LcdPanelState::Changed, [this] { ++changes; });
    }
    int changes = 0;

    const ModelProfile& profile;
    LcdPanelState panel;
    RecordChart chart;
    // Declared after chart, so it binds to the series of an already constructed chart.
    const ChartSeries& series = chart.Series();
    DisplayLogic logic;
};

// ---- unit labels and unit texts ----

struct UnitCase {
    const char* name;
    MeterModel model;
    std::optional<std::pair<int, int>> before; // a reading shown first (measure, unit)
    int measure;
    int unit;
    bool unitAShown;
    // Compared only when unitAShown is true.
    QString unitA;
    std::optional<QString> unitB; // nullopt: hidden
    std::optional<int> unitALeft; // checked where the model moves the label
    // The Celsius, Fahrenheit and beeper signs are expected visible only where the case sets them.
    bool tempC = false;
    bool tempF = false;
    bool beeper = false;
    // A null text, the default, skips the UnitCodeToStr check. An empty but non-null text such as
    // "" checks that the stored text is empty.
    QString stored = QString();
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class UnitLabelTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitLabelTest, PanelAndStoredText) {
    const UnitCase& c = GetParam();
    Display d(c.model);
    // The earlier reading shows what a later one leaves alone. For example, measure 3 with unit 1
    // puts "AC" in the second label, and a following % reading keeps it.
    if (c.before)
        d.Show(c.before->first, c.before->second);
    d.Show(c.measure, c.unit);
    EXPECT_EQ(d.panel[C::lblMainUnitA].Visible, c.unitAShown);
    if (c.unitAShown) {
        EXPECT_EQ(d.panel[C::lblMainUnitA].Text, c.unitA);
    }
    EXPECT_EQ(d.panel[C::lblMainUnitB].Visible, c.unitB.has_value());
    if (c.unitB) {
        EXPECT_EQ(d.panel[C::lblMainUnitB].Text, *c.unitB);
    }
    if (c.unitALeft) {
        EXPECT_EQ(d.panel[C::lblMainUnitA].Left, *c.unitALeft);
    }
    EXPECT_EQ(d.panel[C::lbltempC].Visible, c.tempC);
    EXPECT_EQ(d.panel[C::lblTempF].Visible, c.tempF);
    EXPECT_EQ(d.panel[C::lblFMQ].Visible, c.beeper);
    if (!c.stored.isNull()) {
        // UnitCodeToStr takes the unit first and the measure second, the reverse of Show.
        EXPECT_EQ(d.logic.UnitCodeToStr(c.unit, c.measure), c.stored);
    }
}

// Fields run name, model, earlier reading, measure, unit, first label shown, its text, second
// label, left edge, then the three signs and the stored text, with {} meaning none. For example,
// C_VoltDC shows measure 2 with unit 0 as "V" over "DC" at 361 and stores "VDC". Models A and B
// show temperature through lbltempC or lblTempF, keep the first label hidden, and store "oC" or
// "oF".
INSTANTIATE_TEST_SUITE_P(
    Examples, UnitLabelTest,
    ::testing::Values(
        // Model C
        UnitCase{"C_VoltDC", MeterModel::C, {}, 2, 0, true, "V", "DC", 361, false, false, false, "VDC"},
        UnitCase{"C_MilliVoltACDC", MeterModel::C, {}, 7, 5, true, "mV", "AC+DC", {}, false, false, false, "mVADC"},
        UnitCase{"C_KiloOhmCapitalOnPanelSmallStored", MeterModel::C, {}, 10, 16, true, "KΩ", {}, 361, false, false, false,
                 "kΩ"},
        UnitCase{"C_PercentKeepsACOfThePreviousReading", MeterModel::C, {{3, 1}}, 15, 21, true, "%", "AC", {}, false,
                 false, false, "%"},
        UnitCase{"C_HzHidesSecondLabel", MeterModel::C, {{3, 1}}, 15, 18, true, "Hz", {}, {}, false, false, false, "Hz"},
        UnitCase{"C_Celsius", MeterModel::C, {}, 8, 25, true, "°C", {}, {}, false, false, false, "°C"},
        UnitCase{"C_Fahrenheit", MeterModel::C, {}, 9, 26, true, "°F", {}, {}, false, false, false, "°F"},
        UnitCase{"C_Diode", MeterModel::C, {}, 13, 27, true, "V", "DIODE", {}, false, false, false, "DIOD"},
        UnitCase{"C_BeeperSign", MeterModel::C, {}, 12, 28, true, "Ω", {}, {}, false, false, true, "BEEP"},
        UnitCase{"C_BeeperSignGoneWithNextUnit", MeterModel::C, {{12, 28}}, 2, 0, true, "V", "DC", {}, false, false,
                 false},
        UnitCase{"C_Conductance", MeterModel::C, {}, 14, 29, true, "nS", {}, {}, false, false, false, "nS"},
        UnitCase{"C_Capacitance", MeterModel::C, {}, 11, 23, true, "uF", {}, {}, false, false, false, "uF"},
        UnitCase{"C_Unit30LeavesLabels", MeterModel::C, {{3, 1}}, 26, 30, true, "V", "AC", {}, false, false, false, "NCV"},
        UnitCase{"C_Unit31LeavesLabels", MeterModel::C, {{2, 3}}, 31, 31, true, "mV", "DC", {}, false, false, false, "ms"},
        UnitCase{"C_Unit32LeavesLabelsStoresEmpty", MeterModel::C, {{2, 3}}, 2, 32, true, "mV", "DC", {}, false, false,
                 false, ""},
        UnitCase{"C_ADC600A", MeterModel::C, {}, 27, 12, true, "A", "DC", {}, false, false, false, "ADC600A"},
        UnitCase{"C_ADC", MeterModel::C, {}, 23, 12, true, "A", "DC", {}, false, false, false, "ADC"},
        UnitCase{"C_AAC600A", MeterModel::C, {}, 28, 13, true, "A", "AC", {}, false, false, false, "AAC600A"},
        UnitCase{"C_AAC", MeterModel::C, {}, 24, 13, true, "A", "AC", {}, false, false, false, "AAC"},
        UnitCase{"C_ADCIn600AACStaysADC", MeterModel::C, {}, 28, 12, true, "A", "DC", {}, false, false, false, "ADC"},
        // Model A (model B shares the panel and the unit texts)
        UnitCase{"A_CelsiusThroughTemperatureLabel", MeterModel::A, {}, 8, 25, false, "", {}, 280, true, false, false,
                 "oC"},
        UnitCase{"A_FahrenheitThroughTemperatureLabel", MeterModel::A, {}, 9, 26, false, "", {}, 280, false, true, false,
                 "oF"},
        UnitCase{"A_KiloOhmAtHalfPanel", MeterModel::A, {}, 10, 16, true, "KΩ", {}, 250, false, false, false, "kΩ"},
        UnitCase{"A_MicroFaradAfterOhmMovesToValueEdge", MeterModel::A, {{10, 15}}, 11, 23, true, "uF", {}, 349, false,
                 false, false, "uF"},
        UnitCase{"A_VoltDCAfterNanoFaradBackAt280", MeterModel::A, {{11, 22}}, 2, 0, true, "V", "DC", 280, false, false,
                 false, "VDC"},
        UnitCase{"A_TemperatureLabelGoneWithNextUnit", MeterModel::A, {{8, 25}}, 2, 0, true, "V", "DC", 280, false, false,
                 false},
        UnitCase{"A_PercentAtHalfPanelKeepsAC", MeterModel::A, {{3, 1}}, 15, 21, true, "%", "AC", 250, false, false,
                 false, "%"},
        UnitCase{"A_BeeperAtHalfPanel", MeterModel::A, {}, 12, 28, true, "Ω", {}, 250, false, false, true, "BEEP"},
        UnitCase{"A_ConductanceAtValueEdge", MeterModel::A, {}, 14, 29, true, "nS", {}, 349, false, false, false, "nS"},
        UnitCase{"A_DiodeAt280", MeterModel::A, {{10, 15}}, 13, 27, true, "V", "DIODE", 280, false, false, false, "DIOD"},
        UnitCase{"A_Unit30Moves280ButKeepsLabels", MeterModel::A, {{10, 15}}, 26, 30, true, "Ω", {}, 280, false, false,
                 false, "NCV"},
        UnitCase{"A_Unit31KeepsTemperatureLabel", MeterModel::A, {{8, 25}}, 31, 31, false, "", {}, 280, true, false,
                 false, "ms"},
        UnitCase{"A_ADCNoClampText", MeterModel::A, {}, 27, 12, true, "A", "DC", 280, false, false, false, "ADC"},
        UnitCase{"A_AACNoClampText", MeterModel::A, {}, 28, 13, true, "A", "AC", 280, false, false, false, "AAC"},
        UnitCase{"B_CelsiusThroughTemperatureLabel", MeterModel::B, {}, 8, 25, false, "", {}, 280, true, false, false,
                 "oC"},
        UnitCase{"B_ADCWhateverTheFunction", MeterModel::B, {}, 27, 12, true, "A", "DC", 280, false, false, false, "ADC"},
        UnitCase{"B_KiloOhmAtHalfPanel", MeterModel::B, {}, 10, 16, true, "KΩ", {}, 250, false, false, false, "kΩ"}),
    [](const auto& info) { return std::string(info.param.name); });

// For every model, unit codes -1, 32 and 255 fall outside the table and give "". Unit 30 gives
// "NCV", and unit 2 with measure 4 gives "VADC".
TEST(UnitCodeToStr, OutsideTheTableIsEmpty) {
    for (MeterModel m : {MeterModel::A, MeterModel::B, MeterModel::C}) {
        Display d(m);
        EXPECT_EQ(d.logic.UnitCodeToStr(-1, 2), "");
        EXPECT_EQ(d.logic.UnitCodeToStr(32, 2), "");
        EXPECT_EQ(d.logic.UnitCodeToStr(255, 2), "");
        EXPECT_EQ(d.logic.UnitCodeToStr(30, 26), "NCV");
        EXPECT_EQ(d.logic.UnitCodeToStr(2, 4), "VADC");
    }
}

// ---- signs and pictures ----

TEST(ShowMainValueAndUnit, ValueTextLoZVfcAndClampPicture) {
    // For model C, measure 1 shows the LoZ sign and measure 30 the VFC sign. The clamp picture is
    // shown for measures 27 and 28, not for 23.
    Display c(MeterModel::C);
    c.Show(1, 1, false, "12.34");
    EXPECT_EQ(c.panel[C::lblMainValue].Text, "12.34");
    EXPECT_TRUE(c.panel[C::lblloz].Visible);
    EXPECT_FALSE(c.panel[C::lblVFC].Visible);
    c.Show(30, 1);
    EXPECT_FALSE(c.panel[C::lblloz].Visible);
    EXPECT_TRUE(c.panel[C::lblVFC].Visible);
    c.Show(27, 12);
    EXPECT_FALSE(c.panel[C::lblVFC].Visible);
    EXPECT_TRUE(c.panel[C::img1].Visible);
    c.Show(28, 13);
    EXPECT_TRUE(c.panel[C::img1].Visible);
    c.Show(23, 12);
    EXPECT_FALSE(c.panel[C::img1].Visible);

    // Model A's layout has no clamp picture, so it stays hidden even for measure 27.
    Display a(MeterModel::A);
    EXPECT_FALSE(a.panel.Present(C::img1));
    EXPECT_FALSE(c.panel.Present(C::lbltempC));
    a.Show(27, 12);
    EXPECT_FALSE(a.panel[C::img1].Visible);
}

// One call raises Changed exactly once, however many controls it touches.
TEST(ShowMainValueAndUnit, RaisesChangedOnce) {
    Display d(MeterModel::C);
    d.CountChanges();
    d.Show(2, 0);
    EXPECT_EQ(d.changes, 1);
}

// ---- function groups ----

struct GroupCase {
    const char* name;
    MeterModel model;
    // With 0, no SetDPCode call is made before the reading.
    int before; // group made current first (0: none)
    int measure;
    bool recalled;
    int group;        // current group afterwards
    // True when the reading must leave the series empty.
    bool chartEmptied;
    bool loz = false;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class FunctionGroupTest : public ::testing::TestWithParam<GroupCase> {};

// The series holds one point before the reading, so a count of 0 afterwards means the reading
// emptied it. Every case uses unit 0.
TEST_P(FunctionGroupTest, GroupAndRecordSeries) {
    const GroupCase& c = GetParam();
    Display d(c.model);
    if (c.before)
        d.logic.SetDPCode(c.before);
    d.PutPoint();
    d.Show(c.measure, 0, c.recalled);
    EXPECT_EQ(d.logic.FDP_Code(), c.group);
    EXPECT_EQ(d.series.Count(), c.chartEmptied ? 0 : 1);
    EXPECT_EQ(d.panel[C::lblloz].Visible, c.loz);
}

// C_FirstReadingSetsGroup: from no group, measure 2 gives group 3 and empties the chart.
// C_SameGroupKeepsChart: measure 4 also maps to group 3, so the point stays. A recalled reading
// leaves model C's group alone but changes it for models A and B.
INSTANTIATE_TEST_SUITE_P(
    Examples, FunctionGroupTest,
    ::testing::Values(
        GroupCase{"C_FirstReadingSetsGroup", MeterModel::C, 0, 2, false, 3, true},
        GroupCase{"C_SameGroupKeepsChart", MeterModel::C, 3, 4, false, 3, false},
        GroupCase{"C_LoZ", MeterModel::C, 3, 1, false, 1, true, true},
        GroupCase{"C_VfcWithVac", MeterModel::C, 2, 30, false, 2, false},
        GroupCase{"C_Clamp", MeterModel::C, 7, 27, false, 10, true},
        GroupCase{"C_CapInOhmGroup", MeterModel::C, 5, 11, false, 5, false},
        GroupCase{"C_RecalledOtherGroupLeavesGroupAndChart", MeterModel::C, 3, 10, true, 3, false},
        GroupCase{"C_PulseOutputNotLookedUp", MeterModel::C, 3, 29, false, 3, false},
        GroupCase{"C_NcvNoGroup", MeterModel::C, 3, 26, false, 3, false},
        GroupCase{"C_Code16NoGroup", MeterModel::C, 3, 16, false, 3, false},
        GroupCase{"C_PercentNoGroup", MeterModel::C, 3, 31, false, 3, false},
        GroupCase{"C_Code0NoGroup", MeterModel::C, 3, 0, false, 3, false},
        GroupCase{"C_Code40NoGroup", MeterModel::C, 3, 40, false, 3, false},
        GroupCase{"A_RecalledGroup5BecomesCurrent", MeterModel::A, 3, 10, true, 5, true},
        GroupCase{"A_CapacitanceIsGroup1", MeterModel::A, 3, 11, false, 1, true},
        GroupCase{"A_LoZHasNoGroupButShowsSign", MeterModel::A, 3, 1, false, 3, false, true},
        GroupCase{"A_VadcInVdcGroup", MeterModel::A, 2, 4, false, 3, true},
        GroupCase{"A_ConductanceInOhmGroup", MeterModel::A, 0, 14, false, 5, true},
        GroupCase{"A_ClampNoGroup", MeterModel::A, 7, 27, false, 7, false},
        GroupCase{"B_LoZIsGroup1", MeterModel::B, 3, 1, false, 1, true, true},
        GroupCase{"B_RecalledChangesGroup", MeterModel::B, 3, 23, true, 7, true},
        GroupCase{"B_CapInOhmGroup", MeterModel::B, 0, 11, false, 5, true},
        GroupCase{"B_ClampNoGroup", MeterModel::B, 7, 28, false, 7, false},
        GroupCase{"B_PulseNoGroup", MeterModel::B, 7, 29, false, 7, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting the current group again keeps the series. Setting another group empties it and makes
// that group current.
TEST(SetDPCode, SameGroupKeepsChartOtherGroupEmptiesIt) {
    Display d(MeterModel::C);
    EXPECT_EQ(d.logic.FDP_Code(), 0);
    d.logic.SetDPCode(9); // the live decoder's group for pulse output
    d.PutPoint();
    d.logic.SetDPCode(9);
    EXPECT_EQ(d.series.Count(), 1);
    d.logic.SetDPCode(4);
    EXPECT_EQ(d.series.Count(), 0);
    EXPECT_EQ(d.logic.FDP_Code(), 4);
}

// ---- reset ----

TEST(ResetDisplay, BlanksLabelsAndRestsGaugeKeepingPicturesAndHighlight) {
    // Show(27, 28) sets up labels and, on model C, the clamp picture. Then flash, lblSto and the
    // aux value are made visible and cht1 hidden, so each can be checked after the reset.
    for (MeterModel m : {MeterModel::A, MeterModel::B, MeterModel::C}) {
        Display d(m);
        d.Show(27, 28, false, "5.000");
        d.panel[C::imgFlash].Visible = true;
        d.panel[C::lblSto].Visible = true;
        d.panel[C::lblAuxValue].Visible = true;
        d.panel[C::cht1].Visible = false;
        d.panel.HighlightFunctionGroup(d.logic.FDP_Code());
        // The highlight and clamp picture are recorded here to show that the reset leaves them as
        // they were.
        const int tag = d.panel.HighlightTag;
        const bool clamp = d.panel[C::img1].Visible;
        d.panel.Gauge.Value = 3;
        d.panel.Gauge.AxisTitle = "3.00";

        d.CountChanges();
        d.logic.ResetDisplay();
        EXPECT_EQ(d.changes, 1);

        // Every control of Label kind except the main value must be hidden after the reset;
        // pictures are not labels, so they are left alone.
        for (int i = 0; i < LcdControlCount; ++i) {
            const auto c = static_cast<LcdControl>(i);
            if (d.panel.Layout()[c].Kind == LcdControlKind::Label && c != C::lblMainValue) {
                EXPECT_FALSE(d.panel[c].Visible) << d.panel.Layout()[c].Name.toStdString();
            }
        }
        EXPECT_TRUE(d.panel[C::lblMainValue].Visible);
        EXPECT_EQ(d.panel[C::lblMainValue].Text, "-.----");
        EXPECT_TRUE(d.panel[C::imgFlash].Visible);
        EXPECT_EQ(d.panel[C::img1].Visible, clamp);
        EXPECT_EQ(d.panel.HighlightTag, tag);
        EXPECT_TRUE(d.panel[C::cht1].Visible);

        // The gauge returns to a fixed scale: axis 0 to 100 in steps of 10, green over all of it,
        // red from 0 to 0.2, and the needle at 0.
        const LcdGaugeState& g = d.panel.Gauge;
        EXPECT_FALSE(g.Bevel);
        EXPECT_TRUE(g.MinorTicksVisible);
        EXPECT_EQ(g.AxisTitle, "");
        EXPECT_FALSE(g.AxisTitleVisible);
        EXPECT_FALSE(g.AxisAutomatic);
        EXPECT_EQ(g.AxisIncrement, 10);
        EXPECT_FALSE(g.MaxIndicatorVisible);
        EXPECT_EQ(g.AxisMinimum, 0);
        EXPECT_EQ(g.AxisMaximum, 100);
        EXPECT_EQ(g.GreenStart, 0);
        EXPECT_EQ(g.GreenEnd, 100);
        EXPECT_EQ(g.Value, 0);
        EXPECT_EQ(g.RedStart, 0);
        EXPECT_EQ(g.RedEnd, 0.2);
    }
}

// ---- panel design per model ----

TEST(LcdPanelDesign, ModelDifferences) {
    // Models A and B share these layout values, while model C places the unit label, main value
    // and pictures differently.
    const LcdPanelLayout a = ProfileFor(MeterModel::A).Panel;
    const LcdPanelLayout b = ProfileFor(MeterModel::B).Panel;
    const LcdPanelLayout c = ProfileFor(MeterModel::C).Panel;
    for (const LcdPanelLayout* ab : {&a, &b}) {
        EXPECT_EQ((*ab)[C::lblMainUnitA].Left, 282);
        EXPECT_EQ((*ab)[C::lblMainUnitA].Top, 57);
        EXPECT_EQ((*ab)[C::lblMainValue].Left, 105);
        EXPECT_EQ((*ab)[C::lblRel].Left, 213) << "clear of \"AC+DC\" as in model C";
        EXPECT_TRUE((*ab)[C::lbltempC].Present);
        EXPECT_EQ((*ab)[C::lbltempC].Text, "°C");
        EXPECT_EQ((*ab)[C::lblTempF].Top, 118);
        EXPECT_FALSE((*ab)[C::img1].Present);
    }
    EXPECT_EQ(c[C::lblMainUnitA].Left, 361);
    EXPECT_EQ(c[C::lblMainUnitA].Top, 117);
    EXPECT_EQ(c[C::lblMainValue].Left, 99);
    EXPECT_EQ(c[C::lblRel].Left, 213);
    EXPECT_FALSE(c[C::lbltempC].Present);
    EXPECT_TRUE(c[C::img1].Present);
    // Design texts with their blanks; hidden at design: lblSto and the pictures.
    EXPECT_EQ(c[C::lblHold].Text, " H ");
    EXPECT_TRUE(c[C::lblHold].Font.Inverse);
    EXPECT_FALSE(c[C::lblSto].Visible);
    EXPECT_FALSE(c[C::imgFlash].Visible);
    EXPECT_EQ(c[C::lblMainValue].Font.Family, LcdFontFamily::SevenSegment);
    EXPECT_TRUE(c[C::lblMainValue].Font.RightAligned);
    EXPECT_EQ(c.Width, 500);
}

// A fresh state copies the design's texts and visibility and starts with no highlight.
// DisableFunctionButtons sets the tag to 0, and highlighting group 10 gives tag 100.
TEST(LcdPanelDesign, StateStartsFromDesign) {
    LcdPanelState s(ProfileFor(MeterModel::C).Panel);
    EXPECT_EQ(s[C::lblMainUnitB].Text, "AC");
    EXPECT_TRUE(s[C::lblMainUnitB].Visible);
    EXPECT_FALSE(s[C::lblSto].Visible);
    EXPECT_FALSE(s[C::lbltempC].Visible) << "not present in this model";
    EXPECT_EQ(s.HighlightTag, LcdPanelState::NoHighlight);
    s.DisableFunctionButtons();
    EXPECT_EQ(s.HighlightTag, 0);
    s.HighlightFunctionGroup(10);
    EXPECT_EQ(s.HighlightTag, 100);
}

} // namespace
