/*
 * Creates both series as QObject children, deleted with this object, and gives each its object
 * name.
 */
#include "RecordChartData.h"

RecordChartData::RecordChartData(QObject* parent)
    : QObject(parent), Series2(new ChartSeries(this)), LineSeries1(new ChartSeries(this)) {
    Series2->setObjectName(QStringLiteral("Series2"));
    LineSeries1->setObjectName(QStringLiteral("LineSeries1"));
}
