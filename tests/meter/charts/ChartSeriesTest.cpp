#include "meter/charts/ChartSeries.h"

#include <gtest/gtest.h>

TEST(ChartSeries, KeepsAscendingXInsertingBeforeLargerX) {
    ChartSeries s;
    EXPECT_EQ(s.AddXY(1, 10, "a"), 0);
    EXPECT_EQ(s.AddXY(3, 30, "c"), 1);
    EXPECT_EQ(s.AddXY(2, 20, "b"), 1);
    EXPECT_EQ(s.AddXY(2, 21, "b2"), 2) << "equal X goes after the points with that X";
    ASSERT_EQ(s.Count(), 4);
    EXPECT_EQ(s.Point(0).Label, "a");
    EXPECT_EQ(s.Point(1).Label, "b");
    EXPECT_EQ(s.Point(2).Label, "b2");
    EXPECT_EQ(s.Point(3).Label, "c");
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
}
