#pragma once

#include <QString>
#include <QTime>

// File names of the chart bitmap save.
namespace ChartFileNames {

// The filter the save dialog shows while it saves a chart.
inline const QString kBmpFilter = QStringLiteral("BMP|*.bmp");

// The preset name: "QV560B_Chart" and the seconds of the time as two digits ("QV560B_Chart07").
QString PresetBmpName(const QTime& now);

// The name the chart is saved to: the chosen name without leading and trailing blanks, with ".bmp"
// appended unless its last three characters already read "bmp" in any letter case.
QString BmpFileName(const QString& chosen);

} // namespace ChartFileNames
