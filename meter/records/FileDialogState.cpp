/*
 * Derives the extension for a chosen filter by splitting the filter on bars and taking its first
 * pattern.
 */
#include "meter/records/FileDialogState.h"

#include <QStringList>

QString FileDialogState::ExtensionFor(int index) const {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    // Patterns sit at odd positions: index 1 gives parts[1], index 2 gives parts[3].
    const qsizetype at = 2 * qsizetype(index) - 1;
    if (index < 1 || at >= parts.size())
        return DefaultExt;
    const QString first = parts.at(at).section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return DefaultExt;
    const QString ext = first.mid(2);
    if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')))
        return DefaultExt;
    return ext;
}
