/*
 * Checks that a chart series keeps its points in ascending X. AddXY inserts one point and returns
 * the index where it landed. AddPoints inserts a whole batch with the same resulting order and
 * signals Changed once for each batch that holds points.
 */
#include "meter/charts/ChartSeries.h"

#include <gtest/gtest.h>

TEST(ChartSeries, KeepsAscendingXInsertingBeforeLargerX) {
    ChartSeries s;
    EXPECT_EQ(s.AddXY(1, 10, "a"), 0);
    EXPECT_EQ(s.AddXY(3, 30, "c"), 1);
    // X 2 goes in front of the point with X 3, so it takes index 1 and pushes "c" to index 2.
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

// Many points at once land where one by one they would: batches in order, out of order, with X
// equal to points already there and to each other.
TEST(ChartSeries, AddPointsPlacesPointsAsAddXYWould) {
    const std::vector<std::vector<double>> batches = {{1, 2, 3}, {3, 4, 5}, {2, 2, 7}, {0, 9, 1, 1},
                                                      {},        {5},       {10, 11},  {4, 3, 2, 1}};
    ChartSeries one, many;
    int changes = 0;
    QObject::connect(&many, &ChartSeries::Changed, [&] { ++changes; });
    int label = 0;
    for (const auto& batch : batches) {
        std::vector<ChartPoint> points;
        for (double x : batch) {
            const QString name = QString::number(label++);
            one.AddXY(x, -x, name);
            // Both series get the same label for each point, so points with equal X can be told
            // apart and their order compared.
            points.push_back({x, -x, name});
        }
        many.AddPoints(std::move(points));
    }
    ASSERT_EQ(many.Count(), one.Count());
    for (int i = 0; i < one.Count(); ++i) {
        EXPECT_EQ(many.Point(i).X, one.Point(i).X) << i;
        EXPECT_EQ(many.Point(i).Label, one.Point(i).Label) << i;
    }
    // Eight batches, one of them empty, give seven signals.
    EXPECT_EQ(changes, 7) << "one change per batch that holds points";
}
