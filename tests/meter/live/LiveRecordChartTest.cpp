// What live readings do to the record chart's axes, the pages and the record tables: QV560C sets
// the value axis from the range and empties the tables on a new function; QV560A and QV560B leave
// them to the bar and the recording.
#include "tests/meter/live/LiveDecodeFixtures.h"

#include "models/TMeasureCode.h"

using namespace live;

namespace {

// Model C sets the value axis from the range of each frame's measure and range codes. It sets the
// label format from the decimals count in the display byte's high nibble. So 0x30 on the default
// code gives -6..6 and "0.000", and VDC range 3 with no decimals gives -600..600 and "0.".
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
    // 0x41 carries four decimals but is a reading that is not recorded; the format follows it
    // anyway.
    EXPECT_EQ(m.core.cht2().LeftAxisFormat(), "0.0000") << "set for readings that are not recorded too";
}

TEST_F(LiveDecodeC, OrdinaryReadingShowsPageZeroAndTheAxisLabels) {
    m.core.Window().PageIndex = 1;
    m.core.cht2().SetAxisLabelsVisible(false);
    m.core.cht2().SetBottomAxis(3, 4);
    m.Feed(Reading{});
    EXPECT_EQ(m.core.Window().PageIndex, 0);
    EXPECT_TRUE(m.core.cht2().AxisLabelsVisible());
    EXPECT_TRUE(m.core.cht2().BottomAxis().Automatic);
}

// Each frame first restores the range, then a recorded value outside it widens only the side it
// crosses. 7.2 lifts the maximum, and -8.5 on the next frame lowers the minimum while the maximum
// returns to 6. The 0x31 reading is not recorded.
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

// On C a new measure code empties the pulse table, the main table and the chart, even within one
// function group, so No and X start again from 1.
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

// Without a bar, A and B leave the page, the axis labels, the bottom axis and the value axis as
// they were. Only a recorded value beyond the axis widens it, and later smaller values do not
// narrow it again.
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

// With a bar, A and B reset the value axis to the range (A -4..4, B -6..6) but keep the label
// format. The recorded 9.5 then widens the top, and the next frame's reset brings the maximum back
// to -lo.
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

// A and B keep rows on any new code. A new function group empties only the series, before its
// point is added, so one point remains, at X 3.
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

// Runs each LiveDecodeAB test once for model A and once for model B.
INSTANTIATE_TEST_SUITE_P(Models, LiveDecodeAB, ::testing::Values(MeterModel::A, MeterModel::B), ModelParamName);

} // namespace
