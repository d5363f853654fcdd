/*
 * Keeps the points sorted by X, with a new point placed after any point with an equal X, and emits
 * Changed once for each call that alters them. AddXY appends directly when X is not below the last
 * point; otherwise it binary-searches the insertion place. AddPoints sorts a batch and merges it
 * only with the tail of existing points it overlaps.
 */
#include "meter/charts/ChartSeries.h"

#include <algorithm>
#include <iterator>

int ChartSeries::AddXY(double x, double y, const QString& label) {
    // Fast path for readings that arrive in X order; an equal X also appends, which matches the
    // upper_bound rule below.
    if (FPoints.empty() || FPoints.back().X <= x) {
        FPoints.push_back({x, y, label});
        emit Changed();
        return Count() - 1;
    }
    // upper_bound yields the position after every existing point with the same X.
    auto it = std::upper_bound(FPoints.begin(), FPoints.end(), x,
                               [](double value, const ChartPoint& p) { return value < p.X; });
    it = FPoints.insert(it, {x, y, label});
    emit Changed();
    return static_cast<int>(it - FPoints.begin());
}

void ChartSeries::AddPoints(std::vector<ChartPoint>&& points) {
    if (points.empty())
        return;
    const auto byX = [](const ChartPoint& a, const ChartPoint& b) { return a.X < b.X; };
    // One by one, each point would go after every point with the same or a smaller X: in X order,
    // equal X in their order, after the points already there.
    if (!std::is_sorted(points.begin(), points.end(), byX))
        std::stable_sort(points.begin(), points.end(), byX);
    if (FPoints.empty() || FPoints.back().X <= points.front().X) {
        FPoints.insert(FPoints.end(), std::make_move_iterator(points.begin()),
                       std::make_move_iterator(points.end()));
    } else {
        // Only points with X above the batch's first X are moved out. The stable merge then takes
        // tail elements first on equal X, so existing points stay ahead of new ones with the same
        // X.
        const auto from = std::upper_bound(FPoints.begin(), FPoints.end(), points.front().X,
                                           [](double value, const ChartPoint& p) { return value < p.X; });
        std::vector<ChartPoint> tail(std::make_move_iterator(from), std::make_move_iterator(FPoints.end()));
        FPoints.erase(from, FPoints.end());
        std::merge(std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()),
                   std::make_move_iterator(points.begin()), std::make_move_iterator(points.end()),
                   std::back_inserter(FPoints), byX);
    }
    emit Changed();
}

void ChartSeries::Clear() {
    // Clearing an empty series emits nothing.
    if (FPoints.empty())
        return;
    FPoints.clear();
    emit Changed();
}
