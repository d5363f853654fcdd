#include "RecordPointLabel.h"

#include "LocaleFormats.h"

#include <QLocale>

QString RecordPointLabel::Make(const QDateTime& when, int decimals) {
    const QChar ts = LocaleFormats::TimeSeparator();
    const QChar ds = LocaleFormats::DateSeparator();
    QString label;
    if (decimals >= 0)
        label = QStringLiteral("%1").arg(decimals, 2, 10, QLatin1Char('0'));
    if (!when.isValid())
        return label + QLatin1String("\r\n");
    const QTime t = when.time();
    const QDate d = when.date();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    label += two(t.hour()) + ts + two(t.minute()) + ts + two(t.second());
    label += QLatin1String("\r\n");
    label += two(d.year() % 100) + ds + two(d.month()) + ds + two(d.day());
    return label;
}

int RecordPointLabel::DecimalsOf(const QString& valueText) {
    const int at = static_cast<int>(valueText.indexOf(QLocale().decimalPoint()));
    if (at < 0)
        return 0;
    int n = 0;
    for (int i = at + 1; i < valueText.size() && valueText.at(i).isDigit(); ++i)
        ++n;
    return n;
}
