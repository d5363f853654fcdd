/*
 * Checks the paging of chart points. It covers how many pages of 1000 a count fills, which page
 * holds an index, how a chosen page is clamped and the index range of a page. It also covers the
 * page caption, the nearest point to an X within a page, and the extent of a page's finite values.
 */
#include "meter/charts/ChartPaging.h"

#include <gtest/gtest.h>

namespace {

using namespace ChartPaging;

TEST(ChartPaging, PageCountAndPageOfPoint) {
    // An empty series still counts as one page, and counts round up to whole pages: 1001 points
    // make 2 pages.
    const std::pair<int, int> counts[] = {{0, 1},    {1, 1},    {1000, 1},      {1001, 2},
                                          {2000, 2}, {2001, 3}, {1000000, 1000}};
    for (auto [count, pages] : counts)
        EXPECT_EQ(PageCount(count), pages) << count;
    EXPECT_EQ(PageOfPoint(0), 1);
    EXPECT_EQ(PageOfPoint(999), 1);
    EXPECT_EQ(PageOfPoint(1000), 2) << "the 1001st point";
}

TEST(ChartPaging, SelectionClampsToThePagesThereAre) {
    // ClampPage takes the page first and the point count second: page 1000 of 1001 points becomes
    // page 2, and a page below 1 becomes 1.
    EXPECT_EQ(ClampPage(1000, 1001), 2);
    EXPECT_EQ(ClampPage(1000, 0), 1);
    EXPECT_EQ(ClampPage(0, 5000), 1);
    EXPECT_EQ(ClampPage(-7, 5000), 1);
    EXPECT_EQ(ClampPage(3, 5000), 3);
}

TEST(ChartPaging, RangeOfAPage) {
    EXPECT_TRUE(PageRange(1, 0).Empty());
    EXPECT_EQ(PageRange(1, 1500).First, 0);
    // Last lies one past the final index, so page 1 of 1500 points covers indices 0 to 999.
    EXPECT_EQ(PageRange(1, 1500).Last, 1000);
    EXPECT_EQ(PageRange(2, 1500).First, 1000);
    EXPECT_EQ(PageRange(2, 1500).Last, 1500);
    EXPECT_EQ(PageRange(99, 1500).First, 1000) << "clamped to the last page";
}

TEST(ChartPaging, PageNumberText) {
    EXPECT_EQ(PageNumberText(1, 1), QStringLiteral("The 1 Page,Total 1 Pages"));
    EXPECT_EQ(PageNumberText(2, 7), QStringLiteral("The 2 Page,Total 7 Pages"));
}

TEST(ChartPaging, NearestPointOnAPage) {
    const ChartPoints pts{{1, 0, {}}, {2, 0, {}}, {4, 0, {}}, {8, 0, {}}};
    const IndexRange all{0, 4};
    EXPECT_EQ(NearestPoint(pts, all, -5), 0);
    EXPECT_EQ(NearestPoint(pts, all, 2.9), 1);
    EXPECT_EQ(NearestPoint(pts, all, 3.0), 1) << "a tie goes to the earlier point";
    EXPECT_EQ(NearestPoint(pts, all, 3.1), 2);
    EXPECT_EQ(NearestPoint(pts, all, 100), 3);
    // X 1 lies nearest to index 0, but that index is outside the range 2 to 4, so index 2 is
    // taken.
    EXPECT_EQ(NearestPoint(pts, IndexRange{2, 4}, 1), 2) << "only points of the page";
    EXPECT_EQ(NearestPoint(pts, IndexRange{}, 1), -1);
}

TEST(ChartPaging, ExtentSkipsNonFiniteValues) {
    const ChartPoints pts{{1, 5, {}}, {2, qQNaN(), {}}, {3, -2, {}}, {4, 9, {}}};
    // The range {0, 3} covers indices 0 to 2, so the point with Y 9 is outside it and the NaN at
    // index 1 is skipped: X spans 1 to 3 and Y spans -2 to 5.
    const Extent e = PageExtent(pts, {0, 3});
    ASSERT_TRUE(e.Valid);
    EXPECT_EQ(e.MinX, 1);
    EXPECT_EQ(e.MaxX, 3);
    EXPECT_EQ(e.MinY, -2);
    EXPECT_EQ(e.MaxY, 5);
    EXPECT_FALSE(PageExtent(pts, {}).Valid);
}

} // namespace
