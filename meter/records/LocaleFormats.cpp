#include "meter/records/LocaleFormats.h"

#include "meter/charts/PointLabels.h"
#include "meter/records/DateTimeFormat.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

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
    const QString f = QLocale().timeFormat(QLocale::LongFormat);
    // Drop the time zone: a zone name would not read back and may hold blanks. Quoted text stays;
    // brackets that held nothing but the zone go with it ("H:mm:ss (t)").
    QString out;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f.at(i);
        if (c == u'\'') {
            const qsizetype end = f.indexOf(u'\'', i + 1);
            const qsizetype next = end < 0 ? f.size() : end + 1;
            out += f.mid(i, next - i);
            i = next;
            continue;
        }
        if (c != u't') {
            out += c;
            ++i;
            continue;
        }
        while (i < f.size() && f.at(i) == u't')
            ++i;
        // An opening bracket before the zone (blanks between) and its closing one after it.
        qsizetype open = out.size();
        while (open > 0 && out.at(open - 1) == u' ')
            --open;
        qsizetype close = i;
        while (close < f.size() && f.at(close) == u' ')
            ++close;
        static const QString opening = QStringLiteral("([\uFF08"), closing = QStringLiteral(")]\uFF09");
        if (open > 0 && close < f.size()) {
            const qsizetype kind = opening.indexOf(out.at(open - 1));
            if (kind >= 0 && f.at(close) == closing.at(kind)) {
                out.truncate(open - 1);
                i = close + 1;
            }
        }
    }
    return out.simplified();
}

namespace {

// The formats of the default locale, worked out again only when the default locale changes.
struct Formats {
    QLocale Locale;
    QString Date;
    QString Time;
    QString ShortTime;
    QChar DateSep;
    QChar TimeSep;
    DateTimeFormat DateOnly;      // writes and reads a date alone
    DateTimeFormat TimeOnly;      // writes the time of a date and time
    DateTimeFormat DateLongTime;  // reads a date and time
    DateTimeFormat DateShortTime; // reads a date and a time without seconds
    QString DecimalPoint;
    bool FastFloat = false; // whether the fast reading of numbers agrees with the locale's here
};

double ParseFloatSlow(const QLocale& locale, QStringView text, bool* ok);
bool ParseFloatFast(const Formats& f, QStringView s, double* value);

// The fast reading of numbers must give what the locale's own reading gives for the texts it
// takes; a locale where it does not for these samples is left to the locale's reading.
bool FastFloatAgrees(const Formats& f) {
    const char* samples[] = {"0",      "7",    "-1.5",  "12.25",
                             "-0.001", "6000", "007.5", "0.1000000000000000055511151231257827"};
    for (const char* sample : samples) {
        QString text = QString::fromLatin1(sample);
        text.replace(u'.', f.DecimalPoint);
        double fast = 0;
        bool ok = false;
        const double slow = ParseFloatSlow(f.Locale, text, &ok);
        if (ParseFloatFast(f, text, &fast) &&
            (!ok || fast != slow || std::signbit(fast) != std::signbit(slow)))
            return false;
    }
    return true;
}

// The formats of the default locale, made once per locale: checking a locale's date and time
// formats takes far longer than one reading. The locale in use is kept first; the few others a
// process switches between (tests, the fuzzer) stay made.
const Formats& Current() {
    static thread_local std::vector<Formats> made;
    const QLocale now;
    if (!made.empty() && made.front().Locale == now)
        return made.front();
    const auto known =
        std::find_if(made.begin(), made.end(), [&](const Formats& f) { return f.Locale == now; });
    if (known != made.end()) {
        std::rotate(made.begin(), known, known + 1);
        return made.front();
    }
    constexpr size_t MaxLocales = 64;
    if (made.size() == MaxLocales)
        made.pop_back();
    made.insert(made.begin(), Formats());
    Formats& f = made.front();
    f.Locale = now;
    f.Date = ShortDateFormat();
    f.Time = LongTimeFormat();
    f.ShortTime = now.timeFormat(QLocale::ShortFormat);
    f.DateSep = ::DateSeparator(now);
    f.TimeSep = ::TimeSeparator(now);
    f.DateOnly = DateTimeFormat(now, f.Date, QString());
    f.TimeOnly = DateTimeFormat(now, QString(), f.Time);
    f.DateLongTime = DateTimeFormat(now, f.Date, f.Time);
    f.DateShortTime = DateTimeFormat(now, f.Date, f.ShortTime);
    f.DecimalPoint = now.decimalPoint();
    f.FastFloat = true;
    f.FastFloat = FastFloatAgrees(f);
    return f;
}

} // namespace

QChar DateSeparator() {
    return Current().DateSep;
}
QChar TimeSeparator() {
    return Current().TimeSep;
}

namespace {

void AppendDateTimeText(QString& out, const DateAndTime& value) {
    const Formats& f = Current();
    f.DateOnly.Append(out, value.Date, value.Time);
    const QTime& t = value.Time;
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0) {
        out += u' ';
        f.TimeOnly.Append(out, value.Date, t);
    }
}

// The locale's own reading of a date, then one blank and a time in timeFormat (none: the date
// alone). The date and the time are read apart: QLocale reads a date and time as a moment of the
// PC's zone, which has none in the hour a daylight-saving change skips. The date format may hold
// blanks itself, so every blank is tried as the one between the two.
DateAndTime LocaleReading(const QLocale& l, const QString& s, const QString& dateFormat,
                          const QString& timeFormat) {
    // The locale's reading takes a minus sign before the year; a year before 1 is no date the
    // meter or the PC gives, and the locale writes it in forms (a direction mark, a minus sign of
    // its own) that it cannot read back: a table holding one would save a file that cannot be
    // imported again.
    const auto dated = [](QDate d) { return d.isValid() && d.year() >= 1; };
    if (timeFormat.isEmpty()) {
        const QDate d = l.toDate(s, dateFormat);
        return dated(d) ? DateAndTime{d, QTime(0, 0)} : DateAndTime();
    }
    for (qsizetype blank = s.indexOf(u' '); blank >= 0; blank = s.indexOf(u' ', blank + 1)) {
        const QDate d = l.toDate(s.left(blank), dateFormat);
        if (!dated(d))
            continue;
        const QTime t = l.toTime(s.mid(blank + 1), timeFormat);
        if (t.isValid())
            return {d, t};
    }
    return {};
}

} // namespace

QString DateTimeText(const DateAndTime& value) {
    QString text;
    if (!value.IsValid())
        return text;
    text.reserve(32);
    AppendDateTimeText(text, value);
    return text;
}

DateTimeTextWriter::DateTimeTextWriter() : FDate(Current().DateOnly), FTime(Current().TimeOnly) {}

void DateTimeTextWriter::Append(QString& out, const DateAndTime& value) {
    // Rows of a recording share their day: its text is made once.
    const QDate& date = value.Date;
    const QTime& time = value.Time;
    if (FDayText.isEmpty() || date.toJulianDay() != FDay) {
        FDayText.clear();
        FDate.Append(FDayText, date, time);
        FDay = date.toJulianDay();
    }
    out += FDayText;
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
        out += u' ';
        FTime.Append(out, date, time);
    }
}

DateAndTime ParseDateTime(QStringView input) {
    const Formats& f = Current();
    const QStringView s = input.trimmed();
    DateAndTime v;
    for (const DateTimeFormat* format : {&f.DateLongTime, &f.DateShortTime, &f.DateOnly})
        if (format->Read(s, &v.Date, &v.Time))
            return v;
    // Forms the fast reading does not take are left to the locale's own reading.
    const QString text = s.toString();
    for (const QString& time : {f.Time, f.ShortTime, QString()}) {
        v = LocaleReading(f.Locale, text, f.Date, time);
        if (v.IsValid())
            return v;
    }
    return {};
}

namespace {

double ParseFloatSlow(const QLocale& locale, QStringView text, bool* ok) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    bool good = false;
    const double v = l.toDouble(text, &good);
    *ok = good && !text.isEmpty();
    return good ? v : 0.0;
}

// The form value texts have: an optional "-", ASCII digits, optionally the locale's decimal
// separator and more digits. Other forms (group separators, exponents, the locale's own digits or
// signs) are left to the locale's reading.
bool ParseFloatFast(const Formats& f, QStringView s, double* value) {
    if (!f.FastFloat || s.isEmpty() || s.size() > 40)
        return false;
    char buffer[48];
    int n = 0;
    qsizetype i = 0;
    if (s[0] == u'-') {
        buffer[n++] = '-';
        ++i;
    }
    int digits = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        buffer[n++] = static_cast<char>(s[i++].unicode());
        ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size()) {
        if (!s.mid(i).startsWith(f.DecimalPoint))
            return false;
        i += f.DecimalPoint.size();
        buffer[n++] = '.';
        int decimals = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            buffer[n++] = static_cast<char>(s[i++].unicode());
            ++decimals;
        }
        if (decimals == 0 || i != s.size())
            return false;
    }
    const auto r = std::from_chars(buffer, buffer + n, *value);
    return r.ec == std::errc() && r.ptr == buffer + n;
}

} // namespace

double ParseFloat(QStringView text, bool* ok) {
    const Formats& f = Current();
    const QStringView s = text.trimmed();
    double v = 0;
    if (ParseFloatFast(f, s, &v)) {
        if (ok)
            *ok = true;
        return v;
    }
    bool good = false;
    v = ParseFloatSlow(f.Locale, s, &good);
    if (ok)
        *ok = good;
    return v;
}

int ParseInteger(QStringView text, bool* ok) {
    const QStringView s = text.trimmed();
    // Plain decimal numbers directly; anything else as QString::toInt reads it.
    qsizetype i = 0;
    const bool negative = !s.isEmpty() && s[0] == u'-';
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+'))
        ++i;
    if (i < s.size() && s.size() - i <= 9) {
        int v = 0;
        qsizetype k = i;
        while (k < s.size() && s[k] >= u'0' && s[k] <= u'9')
            v = v * 10 + (s[k++].unicode() - u'0');
        if (k == s.size()) {
            if (ok)
                *ok = true;
            return negative ? -v : v;
        }
    }
    bool good = false;
    const int v = s.toInt(&good, 10);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

} // namespace LocaleFormats
