/*
 * Builds record point labels from a time and a date using the locale's separators, and counts the
 * decimals of a value text.
 */
#include "RecordPointLabel.h"

#include "LocaleFormats.h"

#include <QLocale>

QString RecordPointLabel::Make(const QDateTime& when, int decimals) {
    return when.isValid() ? Make(when.date(), when.time(), decimals) : Make(QDate(), QTime(), decimals);
}

QString RecordPointLabel::Make(QDate d, QTime t, int decimals) {
    const QChar ts = LocaleFormats::TimeSeparator();
    const QChar ds = LocaleFormats::DateSeparator();
    QString label;
    if (decimals >= 0)
        label = QStringLiteral("%1").arg(decimals, 2, 10, QLatin1Char('0'));
    if (!d.isValid())
        return label + QLatin1String("\r\n");
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    label += two(t.hour()) + ts + two(t.minute()) + ts + two(t.second());
    label += QLatin1String("\r\n");
    // year % 100 keeps two digits, so a year ending in 07 gives "07".
    label += two(d.year() % 100) + ds + two(d.month()) + ds + two(d.day());
    return label;
}

int RecordPointLabel::DecimalsOf(const QString& valueText) {
    // The locale and its decimal point are cached per thread and re-read only when the default
    // locale differs from the cached one.
    static thread_local QLocale cached = QLocale::c();
    static thread_local QString point = cached.decimalPoint();
    if (!(cached == QLocale())) {
        cached = QLocale();
        point = cached.decimalPoint();
    }
    const int at = static_cast<int>(valueText.indexOf(point));
    if (at < 0)
        return 0;
    int n = 0;
    // Counts only the digit run right after the first separator: "12.340V" with '.' as the
    // separator gives 3.
    for (int i = at + 1; i < valueText.size() && valueText.at(i).isDigit(); ++i)
        ++n;
    return n;
}
