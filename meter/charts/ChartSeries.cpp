#include "meter/charts/ChartSeries.h"

#include <algorithm>

int ChartSeries::AddXY(double x, double y, const QString& label) {
    if (FPoints.empty() || FPoints.back().X <= x) {
        FPoints.push_back({x, y, label});
        emit Changed();
        return Count() - 1;
    }
    auto it = std::upper_bound(FPoints.begin(), FPoints.end(), x,
                               [](double value, const ChartPoint& p) { return value < p.X; });
    it = FPoints.insert(it, {x, y, label});
    emit Changed();
    return static_cast<int>(it - FPoints.begin());
}

void ChartSeries::Clear() {
    if (FPoints.empty())
        return;
    FPoints.clear();
    emit Changed();
}
