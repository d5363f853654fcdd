#pragma once

#include "ChartSeries.h"

#include <QObject>

// The chart data that the record commands write: the record series Series2 with the left axis of
// the record chart, and the waveform series LineSeries1. The chart widgets draw from it.
class RecordChartData : public QObject {
    Q_OBJECT
public:
    explicit RecordChartData(QObject* parent = nullptr);

    ChartSeries* Series2;
    ChartSeries* LineSeries1;
    ChartAxis cht2LeftAxis{-10, 10, false};
};
