/*
 * Derives date and time formats and separators from the current QLocale and uses them to print and
 * parse date-times and numbers. DateTimeText and ParseDateTime share ShortDateFormat and
 * LongTimeFormat, so text printed by one reads back in the other.
 */
#include "LocaleFormats.h"

#include <QLocale>

namespace LocaleFormats {

namespace {

// The first character of a format that is neither a pattern letter nor a quote.
QChar FirstSeparator(const QString& format, QChar fallback) {
    // For "dd.MM.yyyy" the first character that is not a letter, quote or blank is '.'; a format
    // of letters only gives the fallback.
    for (QChar c : format)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    return fallback;
}

} // namespace

QString ShortDateFormat() {
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // Widen a lone "yy" (not part of "yyyy") to four digits.
    const int at = f.indexOf(QLatin1String("yy"));
    // Example: "d/M/yy" finds "yy" at 4, mid gives "yy", so it becomes "d/M/yyyy"; a format
    // already holding "yyyy" is left as it is.
    if (at >= 0 && f.mid(at, 4) != QLatin1String("yyyy"))
        f.replace(at, 2, QStringLiteral("yyyy"));
    return f;
}

QString LongTimeFormat() {
    QString f = QLocale().timeFormat(QLocale::LongFormat);
    // Drop the time zone: a zone name would not read back and may hold blanks.
    for (int i = 0; i < f.size();) {
        // A run of t letters is removed whole while i stays put, so the character that slid into
        // place is checked next; simplified then folds the blanks left behind.
        if (f.at(i) == QLatin1Char('t')) {
            int j = i;
            while (j < f.size() && f.at(j) == QLatin1Char('t'))
                ++j;
            f.remove(i, j - i);
        } else {
            ++i;
        }
    }
    return f.simplified();
}

QChar DateSeparator() { return FirstSeparator(QLocale().dateFormat(QLocale::ShortFormat), QLatin1Char('/')); }
QChar TimeSeparator() { return FirstSeparator(QLocale().timeFormat(QLocale::LongFormat), QLatin1Char(':')); }

QString DateTimeText(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    const QLocale l;
    QString text = l.toString(value.date(), ShortDateFormat());
    const QTime t = value.time();
    // A time of exactly midnight prints as the date alone; ParseDateTime's date-only attempt reads
    // it back as midnight.
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0)
        text += QLatin1Char(' ') + l.toString(t, LongTimeFormat());
    return text;
}

QDateTime ParseDateTime(const QString& text) {
    const QLocale l;
    const QString s = text.trimmed();
    const QString date = ShortDateFormat();
    QDateTime dt = l.toDateTime(s, date + QLatin1Char(' ') + LongTimeFormat());
    if (dt.isValid())
        return dt;
    // Tried after the long time format so text typed without seconds is still accepted.
    dt = l.toDateTime(s, date + QLatin1Char(' ') + l.timeFormat(QLocale::ShortFormat));
    if (dt.isValid())
        return dt;
    const QDate d = l.toDate(s, date);
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    return QDateTime();
}

double ParseFloat(const QString& text, bool* ok) {
    QLocale l;
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    const QString s = text.trimmed();
    bool good = false;
    const double v = l.toDouble(s, &good);
    if (ok)
        *ok = good && !s.isEmpty();
    return good ? v : 0.0;
}

int ParseInteger(const QString& text, bool* ok) {
    bool good = false;
    const int v = text.trimmed().toInt(&good, 10);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

} // namespace LocaleFormats
