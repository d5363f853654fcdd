#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <vector>

struct ChartPoint {
    double X = 0;
    double Y = 0;
    QString Label;
};

// A deque: a recording of hours grows it without ever moving the points already there.
using ChartPoints = std::deque<ChartPoint>;

// The data of one line series of a chart (the record series Series2, the waveform LineSeries1),
// kept apart from the widget that draws it. Points stay in ascending order of X: a point is
// inserted before the points with a larger X.
class ChartSeries : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Adds a point and returns its index.
    int AddXY(double x, double y, const QString& label = QString());
    // Adds many points, as many AddXY calls in their order would, with one Changed.
    void AddPoints(std::vector<ChartPoint>&& points);
    void Clear();
    int Count() const { return static_cast<int>(FPoints.size()); }
    const ChartPoint& Point(int index) const { return FPoints.at(static_cast<size_t>(index)); }
    const ChartPoints& Points() const { return FPoints; }

signals:
    // Points were added or removed. Views repaint at their own pace, not per signal.
    void Changed();

private:
    ChartPoints FPoints;
};

// The minimum and maximum of a chart axis, or automatic scaling.
struct ChartAxis {
    double Minimum = 0;
    double Maximum = 0;
    bool Automatic = true;
};
