/*
 * Checks a record chart that shows its series in pages of 1000 points. It covers page selection
 * and the view's axes for each page, whether automatic or fixed and widened by values. It also
 * covers clearing, snapping an X to a point of the shown page and a chart without a paging limit.
 * The static helpers for axis label steps and format decimals are checked too.
 */
#include "meter/charts/RecordChart.h"

#include <gtest/gtest.h>

namespace {

// Each point is numbered after those already there. Asking for page 1000 clamps to the last page,
// so the chart follows the newest point.
void Record(RecordChart& chart, int count, double firstY = 0) {
    for (int i = 0; i < count; ++i) {
        const int no = chart.Series().Count() + 1;
        chart.AddPoint(no, firstY + i, QStringLiteral("0314:05:09\r\n15/01/27"));
        chart.SelectPage(1000);
    }
}

TEST(RecordChart, BeforeTheFirstPointOnePageOfOne) {
    RecordChart chart;
    EXPECT_EQ(chart.PageNumberText(), QStringLiteral("The 1 Page,Total 1 Pages"));
    EXPECT_TRUE(chart.PageRange().Empty());
    // With no points there is no page range and no point to snap to.
    EXPECT_EQ(chart.SnapIndex(3), -1);
}

TEST(RecordChart, The1001stPointShowsTheSecondPage) {
    RecordChart chart;
    Record(chart, 1000);
    EXPECT_EQ(chart.PageNumberText(), QStringLiteral("The 1 Page,Total 1 Pages"));
    Record(chart, 1);
    EXPECT_EQ(chart.PageNumberText(), QStringLiteral("The 2 Page,Total 2 Pages"));
    EXPECT_EQ(chart.PageRange().First, 1000);
    // Page 2 of 1001 points holds only index 1000, and Last lies one past it.
    EXPECT_EQ(chart.PageRange().Last, 1001);
    chart.PreviousPage();
    EXPECT_EQ(chart.Page(), 1);
    chart.PreviousPage();
    // PreviousPage stops at page 1 and NextPage stops at the last page.
    EXPECT_EQ(chart.Page(), 1);
    chart.NextPage();
    chart.NextPage();
    EXPECT_EQ(chart.Page(), 2);
}

TEST(RecordChart, EachPageScalesItsOwnAutomaticAxes) {
    RecordChart chart;
    chart.SetLeftAxisAutomatic();
    Record(chart, 1000, 0);  // Y 0..999 on page 1
    Record(chart, 10, -500); // Y -500..-491 on page 2
    // The automatic axes take the extent of the shown page only; X runs from 1001 to 1010 because
    // Record numbers points from 1.
    RecordChart::View v = chart.CurrentView();
    EXPECT_EQ(v.MinX, 1001);
    EXPECT_EQ(v.MaxX, 1010);
    EXPECT_EQ(v.MinY, -500);
    EXPECT_EQ(v.MaxY, -491);
    chart.SelectPage(1);
    v = chart.CurrentView();
    EXPECT_EQ(v.MinX, 1);
    EXPECT_EQ(v.MaxX, 1000);
    EXPECT_EQ(v.MinY, 0);
    EXPECT_EQ(v.MaxY, 999);
}

TEST(RecordChart, FixedLeftAxisIsWidenedByRecordedValues) {
    RecordChart chart;
    EXPECT_FALSE(chart.LeftAxis().Automatic) << "fixed from -10 to 10 at start";
    EXPECT_EQ(chart.LeftAxis().Minimum, -10);
    EXPECT_EQ(chart.LeftAxis().Maximum, 10);
    chart.SetLeftAxis(-6, 6);
    // Widening moves only the side that the value passes: 7.2 raises the maximum, -8 lowers the
    // minimum, and 0, which lies inside, changes neither.
    chart.WidenLeftAxis(7.2);
    EXPECT_EQ(chart.LeftAxis().Maximum, 7.2);
    EXPECT_EQ(chart.LeftAxis().Minimum, -6);
    chart.WidenLeftAxis(-8);
    EXPECT_EQ(chart.LeftAxis().Minimum, -8);
    chart.WidenLeftAxis(0);
    EXPECT_EQ(chart.CurrentView().MinY, -8);
    EXPECT_EQ(chart.CurrentView().MaxY, 7.2);
    chart.SetLeftAxisAutomatic();
    chart.WidenLeftAxis(100);
    EXPECT_TRUE(chart.LeftAxis().Automatic);
}

TEST(RecordChart, ClearEmptiesAndReturnsToPageOne) {
    RecordChart chart;
    Record(chart, 2500);
    // 2500 points fill 3 pages, and Record left the last one selected.
    EXPECT_EQ(chart.Page(), 3);
    int changed = 0;
    QObject::connect(&chart, &RecordChart::Changed, [&changed] { ++changed; });
    chart.Clear();
    EXPECT_GE(changed, 1);
    EXPECT_EQ(chart.Series().Count(), 0);
    EXPECT_EQ(chart.PageNumberText(), QStringLiteral("The 1 Page,Total 1 Pages"));
    Record(chart, 3);
    // After Clear the selection is back on page 1, and new points stay there.
    EXPECT_EQ(chart.Page(), 1);
}

TEST(RecordChart, SnapIndexCountsOverTheWholeSeries) {
    RecordChart chart;
    Record(chart, 1500);
    // Points are numbered from 1, so X 1200.4 snaps to point 1200, which is index 1199. X 5 lies
    // before page 2, so the nearest point on that page, index 1000, is taken.
    EXPECT_EQ(chart.SnapIndex(1200.4), 1199);
    EXPECT_EQ(chart.SnapIndex(5), 1000) << "only points of the page shown";
}

TEST(RecordChart, WithoutPagingLimitOnePageHoldsEveryPoint) {
    // A paging limit of 0 puts every point on one page.
    RecordChart wave(0);
    for (int i = 0; i < 2500; ++i)
        wave.AddPoint(i, 0);
    EXPECT_EQ(wave.PageCount(), 1);
    EXPECT_EQ(wave.PageRange().Size(), 2500);
}

TEST(RecordChart, AxisLabelStepIsRound) {
    // Each step comes out as 1, 2 or 5 times a power of ten. A zero or NaN range falls back to 1.
    EXPECT_EQ(RecordChart::AxisLabelStep(20), 5);
    EXPECT_EQ(RecordChart::AxisLabelStep(12), 5);
    EXPECT_EQ(RecordChart::AxisLabelStep(7.58), 2);
    EXPECT_DOUBLE_EQ(RecordChart::AxisLabelStep(0.004), 0.001);
    EXPECT_EQ(RecordChart::AxisLabelStep(1000), 200);
    EXPECT_EQ(RecordChart::AxisLabelStep(0), 1);
    EXPECT_EQ(RecordChart::AxisLabelStep(qQNaN()), 1);
}

TEST(RecordChart, DecimalsOfAxisFormats) {
    // The result counts the digits after the point in the format. A leading "#" does not change
    // it, and a point with nothing after it gives 0.
    EXPECT_EQ(RecordChart::DecimalsOfFormat(QStringLiteral("0.0000")), 4);
    EXPECT_EQ(RecordChart::DecimalsOfFormat(QStringLiteral("#0.0000")), 4);
    EXPECT_EQ(RecordChart::DecimalsOfFormat(QStringLiteral("0.")), 0);
    EXPECT_EQ(RecordChart::DecimalsOfFormat(QStringLiteral("0.00")), 2);
    EXPECT_EQ(RecordChart::DecimalsOfFormat(QString()), 0);
}

} // namespace
