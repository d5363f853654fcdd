/*
 * Builds the preset bitmap name from the clock's seconds, and turns a chosen save name into a
 * trimmed name ending in bmp.
 */
#include "meter/charts/ChartFileNames.h"

namespace ChartFileNames {

QString PresetBmpName(const QTime& now) {
    return QStringLiteral("QV560B_Chart") + QStringLiteral("%1").arg(now.second(), 2, 10, QLatin1Char('0'));
}

QString BmpFileName(const QString& chosen) {
    QString name = chosen.trimmed();
    if (name.right(3).compare(QStringLiteral("bmp"), Qt::CaseInsensitive) != 0)
        name += QStringLiteral(".bmp");
    return name;
}

} // namespace ChartFileNames
