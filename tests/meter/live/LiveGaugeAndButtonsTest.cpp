// Live readings decoded end to end through a TMainCore of each model: the bar gauge, NCV readings
// and the function-button highlight.
#include "tests/meter/live/LiveDecodeFixtures.h"

#include "models/TMeasureCode.h"

using namespace live;

namespace {

// With Main 2.5 on the V DC range 1 reading, the axis and the green band span a symmetric range
// (±4 for model A, ±6 otherwise). Value sits at the axis minimum. The red band runs from 0 to the
// main value, not to Bar.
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
    // RedEnd follows Main (2.5), not the bar value 1.23456.
    EXPECT_DOUBLE_EQ(g.RedEnd, 2.5);
    // Model A's steps are fractions, the others' whole numbers.
    EXPECT_EQ(g.AxisIncrement, GetParam() == MeterModel::A ? 0.5 : 3);
    // The chart is shown because the reading carries a bar field.
    EXPECT_TRUE(m.Lcd(LcdControl::cht1).Visible);
}

TEST_P(LiveDecodeEveryModel, LargeBarValueThatStillFits64BitsIsRounded) {
    // times 10000 about 9.21e18, below 2^63: it rounds, so the reading is decoded and recorded
    for (float bar : {9.21e14f, -9.21e14f}) {
        Reading r;
        r.Bar = bar;
        m.Feed(r);
        // Both signs come back as the float that was fed, so the rounding keeps the value.
        EXPECT_DOUBLE_EQ(m.core.Receiver().FBarValue, bar);
    }
    // Neither reading is rejected, so each one adds a row.
    EXPECT_EQ(m.Rows(), 2);
}

// Display byte 0x31 puts the main display in a state. The red band then ends at 0 instead of at
// the main value.
TEST_P(LiveDecodeEveryModel, GaugeRedBandEndsAtZeroForAStateReading) {
    Reading r;
    r.Display = 0x31; // OL
    r.Bar = 1.0f;
    m.Feed(r);
    EXPECT_EQ(m.core.LcdPanel().Gauge.RedEnd, 0.0);
}

// A recorded reading, then an NCV reading, then a plain reading. This checks that NCV blanks every
// label and the button highlight, and that the next reading restores its own labels.
TEST_P(LiveDecodeEveryModel, NcvHidesEveryLabelThenAnOrdinaryReadingShowsItsOwn) {
    Reading first;
    first.Aux = AuxField{1.0f, 0x30, 18};
    first.Bar = 1.0f;
    first.Status1 = 0x80; // hold
    m.Feed(first);
    ASSERT_EQ(m.Rows(), 1);
    // Saved so the NCV step can show that it adds no row or point.
    const int rows = m.Rows();
    const int points = m.Points();

    Reading ncv;
    ncv.Measure = mcNCV;
    ncv.Status1 = 0x80;
    ncv.Status2 = 0x22; // warning sign, MAX
    m.Feed(ncv);
    const LcdPanelState& lcd = m.core.LcdPanel();
    // Every control whose layout kind is Label must be hidden; other kinds are not checked here.
    for (int i = 0; i < LcdControlCount; ++i) {
        const auto c = static_cast<LcdControl>(i);
        if (lcd.Layout()[c].Kind == LcdControlKind::Label) {
            EXPECT_FALSE(lcd[c].Visible) << lcd.Layout()[c].Name.toStdString();
        }
    }
    EXPECT_FALSE(lcd[LcdControl::cht1].Visible);
    EXPECT_TRUE(lcd[LcdControl::imgFlash].Visible) << "pictures are left as they are";
    EXPECT_EQ(lcd.HighlightTag, 0) << "every function button disabled";
    // For models A and B the row count stays as it was. For C the function change empties the
    // table, so the count drops to 0.
    EXPECT_EQ(m.Rows(), GetParam() == MeterModel::C ? 0 : rows) << "nothing recorded (C: a new function)";
    // Points are compared only where the table was not emptied.
    if (GetParam() != MeterModel::C) {
        EXPECT_EQ(m.Points(), points);
    }

    Reading next;
    next.Status1 = 0x80;
    next.Status2 = 0x01; // auto range
    next.Unit = 1;       // V AC
    m.Feed(next);
    // With the default fields the main text is "1.234". Unit code 1 splits into "V" and "AC"
    // across the two unit labels.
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
    // This reading has no aux, aggregate or bar field, so those stay hidden.
    EXPECT_FALSE(lcd[LcdControl::cht1].Visible);
    // The tag is restored from 0 to 30.
    EXPECT_EQ(lcd.HighlightTag, 30);
}

TEST_P(LiveDecodeEveryModel, NcvLeavesTheButtonsWhileAnotherTabIsActive) {
    m.Feed(Reading{});
    m.core.Window().TabFunctionActive = false;
    m.Feed(Reading{}.Code(mcNCV));
    // With the function tab inactive, NCV leaves the tag at 30 from the first reading instead of
    // setting it to 0.
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 30);
}

// In these cases the tag is the display code times ten: VAC gives code 2 and tag 20, OHM gives
// code 5 and tag 50.
TEST_P(LiveDecodeEveryModel, FunctionButtonHighlightFollowsTheGroupOnlyOnTheFunctionTab) {
    m.Feed(Reading{}.Code(mcVAC));
    EXPECT_EQ(m.core.Display().FDP_Code(), 2);
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 20);
    m.core.Window().TabFunctionActive = false;
    m.Feed(Reading{}.Code(mcOHM));
    // The display code still updates to 5 while the tab is inactive; only the tag is held at 20.
    EXPECT_EQ(m.core.Display().FDP_Code(), 5);
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 20) << "another tab: buttons untouched";
    m.core.Window().TabFunctionActive = true;
    // A second OHM reading fed with the tab active moves the tag to 50.
    m.Feed(Reading{}.Code(mcOHM));
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 50);
}

} // namespace
