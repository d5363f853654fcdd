#include "meter/records/LocaleFormats.h"

#include "meter/charts/PointLabels.h"

#include <QLocale>

namespace LocaleFormats {

QString ShortDateFormat() {
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // Widen a lone "yy" (not part of "yyyy") to four digits.
    const int at = f.indexOf(QLatin1String("yy"));
    if (at >= 0 && f.mid(at, 4) != QLatin1String("yyyy"))
        f.replace(at, 2, QStringLiteral("yyyy"));
    return f;
}

QString LongTimeFormat() {
    QString f = QLocale().timeFormat(QLocale::LongFormat);
    // Drop the time zone: a zone name would not read back and may hold blanks.
    for (int i = 0; i < f.size();) {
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


// The formats of the default locale, worked out again only when the default locale changes.
struct Formats {
    QLocale Locale;
    QString Date;
    QString Time;
    QString ShortTime;
    QChar DateSep;
    QChar TimeSep;
};

const Formats& Current() {
    static thread_local Formats f{QLocale::c(), {}, {}, {}, {}, {}};
    static thread_local bool made = false;
    const QLocale now;
    if (!made || !(f.Locale == now)) {
        f = {now,
             ShortDateFormat(),
             LongTimeFormat(),
             now.timeFormat(QLocale::ShortFormat),
             ::DateSeparator(now),
             ::TimeSeparator(now)};
        made = true;
    }
    return f;
}

QChar DateSeparator() { return Current().DateSep; }
QChar TimeSeparator() { return Current().TimeSep; }

QString DateTimeText(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    return DateTimeText(value.date(), value.time());
}

QString DateTimeText(QDate date, QTime t) {
    const Formats& f = Current();
    QString text = f.Locale.toString(date, f.Date);
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0)
        text += QLatin1Char(' ') + f.Locale.toString(t, f.Time);
    return text;
}

namespace {

// Reads text in a format made of numeric fields (d dd M MM yy yyyy h hh H HH m mm s ss), AM/PM
// markers (AP ap A a) and literal separators. Returns false when the format holds other
// fields (month names and the like) or the text does not match.
bool ParseNumeric(const QString& text, const QString& format, const QLocale& l, int* parts, bool* handled) {
    *handled = true;
    qsizetype ti = 0;
    int pm = -1;
    for (qsizetype fi = 0; fi < format.size();) {
        const QChar c = format.at(fi);
        qsizetype run = 1;
        while (fi + run < format.size() && format.at(fi + run) == c)
            ++run;
        if (c == QLatin1Char('A') || c == QLatin1Char('a')) {
            fi += (fi + 1 < format.size() && (format.at(fi + 1) == QLatin1Char('P') || format.at(fi + 1) == QLatin1Char('p'))) ? 2 : 1;
            const QString am = l.amText(), pmText = l.pmText();
            if (text.mid(ti, pmText.size()).compare(pmText, Qt::CaseInsensitive) == 0) {
                pm = 1;
                ti += pmText.size();
            } else if (text.mid(ti, am.size()).compare(am, Qt::CaseInsensitive) == 0) {
                pm = 0;
                ti += am.size();
            } else {
                return false;
            }
            continue;
        }
        int slot = -1;
        switch (c.unicode()) {
        case 'y': slot = 0; break;
        case 'M': slot = 1; break;
        case 'd': slot = 2; break;
        case 'H': case 'h': slot = 3; break;
        case 'm': slot = 4; break;
        case 's': slot = 5; break;
        case 'z': slot = 6; break;
        default: break;
        }
        if (slot < 0) {
            if (c.isLetter() || c == QLatin1Char('\'')) {
                *handled = false;
                return false;
            }
            // A literal; blanks in the text match blanks in the format loosely.
            for (qsizetype k = 0; k < run; ++k) {
                if (ti >= text.size() || text.at(ti) != c)
                    return false;
                ++ti;
            }
            fi += run;
            continue;
        }
        if ((slot == 1 || slot == 2) && run > 2) {
            *handled = false; // month or day names
            return false;
        }
        const qsizetype maxDigits = slot == 0 ? 4 : slot == 6 ? 3 : 2;
        qsizetype n = 0;
        int v = 0;
        while (ti < text.size() && n < maxDigits && text.at(ti).isDigit() && text.at(ti).unicode() < 128) {
            v = v * 10 + (text.at(ti).unicode() - '0');
            ++ti;
            ++n;
        }
        if (n == 0)
            return false;
        if (slot == 0 && run == 2) {
            if (n != 2)
                return false;
            v += 1900;
        }
        parts[slot] = v;
        fi += run;
    }
    if (ti != text.size())
        return false;
    if (pm >= 0) {
        if (parts[3] < 1 || parts[3] > 12)
            return false;
        parts[3] = parts[3] % 12 + (pm ? 12 : 0);
    }
    return true;
}

bool FastParse(const QString& text, const QString& format, const QLocale& l, QDate* date, QTime* time, bool* handled) {
    int parts[7] = {0, 0, 0, 0, 0, 0, 0};
    if (!ParseNumeric(text, format, l, parts, handled))
        return false;
    const QDate d(parts[0], parts[1], parts[2]);
    const QTime t(parts[3], parts[4], parts[5], parts[6]);
    if (!d.isValid() || !t.isValid())
        return false;
    *date = d;
    *time = t;
    return true;
}

} // namespace

bool ParseDateAndTime(const QString& input, QDate* date, QTime* time) {
    const Formats& f = Current();
    const QString s = input.trimmed();
    const QString formats[] = {f.Date + QLatin1Char(' ') + f.Time, f.Date + QLatin1Char(' ') + f.ShortTime, f.Date};
    for (const QString& format : formats) {
        bool handled = true;
        if (FastParse(s, format, f.Locale, date, time, &handled))
            return true;
        if (!handled) {
            const QDateTime dt = ParseDateTime(s);
            if (!dt.isValid())
                return false;
            *date = dt.date();
            *time = dt.time();
            return true;
        }
    }
    return false;
}

QDateTime ParseDateTime(const QString& text) {
    const QLocale l;
    const QString s = text.trimmed();
    const QString date = ShortDateFormat();
    QDateTime dt = l.toDateTime(s, date + QLatin1Char(' ') + LongTimeFormat());
    if (dt.isValid())
        return dt;
    dt = l.toDateTime(s, date + QLatin1Char(' ') + l.timeFormat(QLocale::ShortFormat));
    if (dt.isValid())
        return dt;
    const QDate d = l.toDate(s, date);
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    return QDateTime();
}

double ParseFloat(const QString& text, bool* ok) {
    QLocale l = Current().Locale;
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
