/*
 * Compiles a QLocale date format and a time format once into a list of tokens, then writes and
 * reads date-times from those tokens. The constructor compiles the date part, adds a blank
 * literal, and compiles the time part. SelfCheck then compares the tokens' output with QLocale's
 * own toString, and only a match sets FUsable. Append falls back to QLocale when the format is not
 * usable or the year lies outside 1..9999, and Read refuses in that case. Digits are written and
 * read from the locale's zero digit, which can be one or two UTF-16 units.
 */
#include "meter/records/DateTimeFormat.h"

#include <algorithm>

namespace {

// Quoted text of a format at format[i] (which is a quote), as QLocale reads it: "''" outside quoted
// text is one quote, inside it too; an unclosed quote runs to the end.
QString ReadQuoted(const QString& format, qsizetype& i) {
    // On entry i is at the opening quote; on return it is past the closing quote, or at the end if
    // there is none. For example, "'o''clock'" gives o'clock.
    ++i;
    if (i == format.size())
        return QString();
    // A quote right after the opening one forms "''", which yields one quote and nothing else.
    if (format.at(i) == u'\'') {
        ++i;
        return QStringLiteral("'");
    }
    QString text;
    while (i < format.size()) {
        if (format.at(i) == u'\'') {
            if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                text += u'\'';
                i += 2;
            } else {
                break;
            }
        } else {
            text += format.at(i++);
        }
    }
    // The closing quote is skipped only if the loop stopped on one.
    if (i < format.size())
        ++i;
    return text;
}

// Whether a time format shows AM/PM, which makes its "h" a 12-hour field.
bool HasAmPm(const QString& format) {
    // Quoted text is skipped, so in "h 'at' mm" the a of at does not count as a marker.
    for (qsizetype i = 0; i < format.size();) {
        if (format.at(i) == u'\'') {
            ReadQuoted(format, i);
            continue;
        }
        if (format.at(i) == u'a' || format.at(i) == u'A')
            return true;
        ++i;
    }
    return false;
}

// Sample values the format must write exactly as QLocale does.
const QDate SampleDates[] = {QDate(2015, 1, 27), QDate(2009, 2, 1),  QDate(1999, 3, 9),   QDate(2000, 4, 10),
                             QDate(2024, 5, 31), QDate(2031, 6, 15), QDate(2001, 7, 4),   QDate(2010, 8, 20),
                             QDate(2012, 9, 30), QDate(2099, 10, 2), QDate(1970, 11, 11), QDate(2015, 12, 25),
                             QDate(1, 1, 1),     QDate(9999, 12, 31)};
// The times include midnight, noon, the hours on either side of them, and milliseconds with none,
// one or two trailing zeros, which exercises MsFraction.
const QTime SampleTimes[] = {
    QTime(0, 0, 0),       QTime(0, 5, 9, 250), QTime(1, 0, 0, 5),   QTime(9, 59, 59, 999), QTime(11, 59, 1),
    QTime(12, 0, 0, 100), QTime(12, 30, 45),   QTime(13, 1, 2, 20), QTime(21, 10, 30),     QTime(23, 59, 59)};

} // namespace

DateTimeFormat::DateTimeFormat(const QLocale& locale, const QString& dateFormat, const QString& timeFormat)
    : FLocale(locale), FDateFormat(dateFormat), FTimeFormat(timeFormat), FZero(locale.zeroDigit()) {
    FHasDate = !dateFormat.isEmpty();
    FHasTime = !timeFormat.isEmpty();
    // A zero digit of two units is a surrogate pair; any other size leaves the format unusable.
    bool ok = FZero.size() == 1 || FZero.size() == 2;
    if (ok && FHasDate)
        ok = Compile(locale, dateFormat, FormatOf::Date);
    // The blank matches the ' ' that both the fallback in Append and SelfCheck put between date
    // and time.
    if (ok && FHasDate && FHasTime) {
        Token blank;
        blank.Text = QStringLiteral(" ");
        FTokens.push_back(blank);
    }
    if (ok && FHasTime)
        ok = Compile(locale, timeFormat, FormatOf::Time);
    FUsable = ok && (FHasDate || FHasTime);
    if (FUsable)
        FUsable = SelfCheck(locale, dateFormat, timeFormat);
}

// Follows QLocale's reading of a format: runs of one letter are fields (with QLocale's caps on
// their length), quoted text and every other character literal; a date format knows only date
// fields and a time format only time fields.
bool DateTimeFormat::Compile(const QLocale& locale, const QString& format, FormatOf of) {
    const bool date = of == FormatOf::Date;
    const bool ampm = !date && HasAmPm(format);
    int monthNameLength = 0;
    // Adjacent literal text merges into one token so that Read matches it with a single
    // startsWith; empty quoted text adds nothing.
    auto literal = [this](const QString& text) {
        if (text.isEmpty())
            return;
        if (!FTokens.empty() && FTokens.back().What == Kind::Literal)
            FTokens.back().Text += text;
        else
            FTokens.push_back({Kind::Literal, 1, text, {}});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            literal(ReadQuoted(format, i));
            continue;
        }
        int repeat = 1;
        while (i + repeat < format.size() && format.at(i + repeat) == c)
            ++repeat;
        Token t;
        bool used = true;
        // For a time format the switch is given 0, so no date case matches and the time switch
        // below decides.
        switch (date ? c.unicode() : 0) {
        case 'y':
            // Runs are capped and i advances by the capped length. For example, "yyyyy" becomes
            // Year4 followed by a single 'y', and a single 'y' stays literal text.
            if (repeat >= 4) {
                repeat = 4;
                t = {Kind::Year4, 4, {}, {}};
            } else if (repeat >= 2) {
                repeat = 2;
                t = {Kind::Year2, 2, {}, {}};
            } else {
                used = false;
            }
            break;
        case 'M':
            repeat = std::min(repeat, 4);
            if (repeat <= 2) {
                t = {Kind::Month, repeat, {}, {}};
            } else {
                // FMonthNames holds one set of names, so short and long names cannot both be read.
                if (monthNameLength != 0 && monthNameLength != repeat)
                    return false; // short and long names in one format
                monthNameLength = repeat;
                for (int m = 1; m <= 12; ++m)
                    FMonthNames[m - 1] =
                        locale.monthName(m, repeat == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                t = {Kind::MonthName, 1, {}, {}};
            }
            break;
        case 'd':
            repeat = std::min(repeat, 4);
            if (repeat > 2)
                return false; // day names
            t = {Kind::Day, repeat, {}, {}};
            break;
        default:
            used = false;
            break;
        }
        if (!date) {
            used = true;
            switch (c.unicode()) {
            case 'h':
                repeat = std::min(repeat, 2);
                // An 'h' is a 12-hour field whenever the format has an AM/PM marker anywhere
                // outside quotes.
                t = {ampm ? Kind::Hour12 : Kind::Hour24, repeat, {}, {}};
                FTwelveHours = FTwelveHours || ampm;
                break;
            case 'H':
                repeat = std::min(repeat, 2);
                t = {Kind::Hour24, repeat, {}, {}};
                break;
            case 'm':
                repeat = std::min(repeat, 2);
                t = {Kind::Minute, repeat, {}, {}};
                break;
            case 's':
                repeat = std::min(repeat, 2);
                t = {Kind::Second, repeat, {}, {}};
                break;
            case 'z':
                // A run of three or more takes three letters as Ms3; a shorter run takes one
                // letter at a time as MsFraction.
                repeat = repeat >= 3 ? 3 : 1;
                t = {repeat == 3 ? Kind::Ms3 : Kind::MsFraction, 3, {}, {}};
                break;
            case 'A':
            case 'a': {
                // The texts exactly as QLocale writes this marker ("AP", "ap", "A", "Ap" ...).
                repeat =
                    (i + 1 < format.size() && (format.at(i + 1) == u'p' || format.at(i + 1) == u'P')) ? 2 : 1;
                const QString marker = format.mid(i, repeat);
                t = {Kind::AmPm, 1, locale.toString(QTime(1, 0), marker),
                     locale.toString(QTime(13, 0), marker)};
                // An empty text for either half of the day refuses the format, because Read could
                // not tell AM from PM.
                if (t.Text.isEmpty() || t.Text2.isEmpty())
                    return false;
                break;
            }
            case 't':
                return false; // a time zone is no business of these files
            default:
                used = false;
                break;
            }
        }
        if (used)
            FTokens.push_back(t);
        else
            literal(QString(repeat, c));
        // Any letters beyond a capped run start a new run in the next pass.
        i += repeat;
    }
    return true;
}

bool DateTimeFormat::SelfCheck(const QLocale& locale, const QString& dateFormat,
                               const QString& timeFormat) const {
    for (const QDate& d : SampleDates) {
        for (const QTime& t : SampleTimes) {
            QString expected;
            if (FHasDate)
                expected = locale.toString(d, dateFormat);
            if (FHasDate && FHasTime)
                expected += u' ';
            if (FHasTime)
                expected += locale.toString(t, timeFormat);
            // Any difference from QLocale's text, for any sample pair, leaves the format unusable.
            if (Text(d, t) != expected)
                return false;
            // Everything written reads back to a value that is written the same way.
            QDate rd;
            QTime rt;
            // Only text is compared on read-back. For example, "yy" writes 2015 as "15", Read
            // gives 1915, and 1915 also writes as "15".
            if (FHasDate && (!Read(expected, &rd, &rt) || Text(rd, rt) != expected))
                return false;
            if (!FHasDate)
                break;
        }
        if (!FHasDate)
            break;
    }
    return true;
}

void DateTimeFormat::AppendNumber(QString& out, int value, int width) const {
    // Digits are collected least significant first; the do-while gives 0 one digit. Zeros are then
    // added up to width, so 7 at width 2 becomes {7,0} and writes as "07".
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(value % 10);
        value /= 10;
    } while (value > 0 && n < 12);
    while (n < width && n < 12)
        digits[n++] = 0;
    char16_t text[24];
    int length = 0;
    // With one unit, each digit is the zero's code plus the digit. With two, each digit is the
    // zero's high unit followed by its low unit plus the digit.
    if (FZero.size() == 1) {
        const char16_t zero = FZero.at(0).unicode();
        while (n > 0)
            text[length++] = static_cast<char16_t>(zero + digits[--n]);
    } else {
        const char16_t high = FZero.at(0).unicode(), low = FZero.at(1).unicode();
        while (n > 0) {
            text[length++] = high;
            text[length++] = static_cast<char16_t>(low + digits[--n]);
        }
    }
    out.append(reinterpret_cast<const QChar*>(text), length);
}

void DateTimeFormat::Append(QString& out, QDate date, QTime time) const {
    // Years outside 1..9999 go to QLocale, since the samples checked only that range.
    if (!FUsable || (FHasDate && (date.year() < 1 || date.year() > 9999))) {
        if (FHasDate)
            out += FLocale.toString(date, FDateFormat);
        if (FHasDate && FHasTime)
            out += u' ';
        if (FHasTime)
            out += FLocale.toString(time, FTimeFormat);
        return;
    }
    for (const Token& t : FTokens) {
        switch (t.What) {
        case Kind::Literal:
            out += t.Text;
            break;
        case Kind::Year2:
            // Only the last two digits are written: 2009 gives 9, padded to "09".
            AppendNumber(out, date.year() % 100, 2);
            break;
        case Kind::Year4:
            AppendNumber(out, date.year(), 4);
            break;
        case Kind::Month:
            AppendNumber(out, date.month(), t.Width);
            break;
        case Kind::MonthName:
            out += FMonthNames[date.month() - 1];
            break;
        case Kind::Day:
            AppendNumber(out, date.day(), t.Width);
            break;
        case Kind::Hour12: {
            // Hour 0 writes as 12, and hour 13 as 1.
            const int h = time.hour() % 12;
            AppendNumber(out, h == 0 ? 12 : h, t.Width);
            break;
        }
        case Kind::Hour24:
            AppendNumber(out, time.hour(), t.Width);
            break;
        case Kind::Minute:
            AppendNumber(out, time.minute(), t.Width);
            break;
        case Kind::Second:
            AppendNumber(out, time.second(), t.Width);
            break;
        case Kind::Ms3:
            AppendNumber(out, time.msec(), 3);
            break;
        case Kind::MsFraction: {
            // The milliseconds as the decimals of the seconds: at most two trailing zeros dropped.
            int ms = time.msec(), width = 3;
            // Up to two trailing zeros are dropped: 250 gives "25", 100 gives "1", 5 gives "005"
            // and 0 gives "0".
            for (int k = 0; k < 2 && ms % 10 == 0; ++k) {
                ms /= 10;
                --width;
            }
            AppendNumber(out, ms, width);
            break;
        }
        case Kind::AmPm:
            out += time.hour() < 12 ? t.Text : t.Text2;
            break;
        }
    }
}

QString DateTimeFormat::Text(QDate date, QTime time) const {
    QString out;
    out.reserve(32);
    Append(out, date, time);
    return out;
}

bool DateTimeFormat::ReadNumber(QStringView text, qsizetype& i, int maxDigits, int* value, int* count) const {
    int v = 0, n = 0;
    const qsizetype size = text.size();
    // Reads up to maxDigits digits, ASCII or the locale's own, and stops at the first other
    // character. It is false when no digit was read.
    while (n < maxDigits && i < size) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
            ++i;
        } else if (FZero.size() == 1) {
            const char16_t zero = FZero.at(0).unicode();
            if (c >= zero && c <= zero + 9) {
                digit = c - zero;
                ++i;
            }
        } else if (c == FZero.at(0).unicode() && i + 1 < size) {
            const char16_t low = text[i + 1].unicode(), zero = FZero.at(1).unicode();
            if (low >= zero && low <= zero + 9) {
                digit = low - zero;
                i += 2;
            }
        }
        if (digit < 0)
            break;
        v = v * 10 + digit;
        ++n;
    }
    *value = v;
    *count = n;
    return n > 0;
}

bool DateTimeFormat::Read(QStringView text, QDate* date, QTime* time) const {
    if (!FUsable)
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0, pm = -1;
    qsizetype i = 0;
    for (const Token& t : FTokens) {
        int v = 0, n = 0;
        switch (t.What) {
        case Kind::Literal:
            if (!text.mid(i).startsWith(t.Text))
                return false;
            i += t.Text.size();
            continue;
        case Kind::MonthName: {
            qsizetype best = 0;
            for (int m = 0; m < 12; ++m) {
                const QString& name = FMonthNames[m];
                // The longest matching name wins, so a name that begins another name cannot cut
                // the longer one short.
                if (name.size() > best && text.mid(i).startsWith(name)) {
                    best = name.size();
                    month = m + 1;
                }
            }
            if (best == 0)
                return false;
            i += best;
            continue;
        }
        case Kind::AmPm: {
            const QStringView rest = text.mid(i);
            const bool isAm = rest.startsWith(t.Text, Qt::CaseInsensitive);
            const bool isPm = rest.startsWith(t.Text2, Qt::CaseInsensitive);
            if (!isAm && !isPm)
                return false;
            // When both texts match (one is a prefix of the other, ignoring case), the longer one
            // decides.
            pm = isPm && (!isAm || t.Text2.size() > t.Text.size()) ? 1 : 0;
            i += pm ? t.Text2.size() : t.Text.size();
            continue;
        }
        case Kind::Year2:
            if (!ReadNumber(text, i, 2, &v, &n) || n != 2)
                return false;
            year = 1900 + v;
            continue;
        case Kind::Year4:
            if (!ReadNumber(text, i, 4, &v, &n))
                return false;
            year = v;
            continue;
        case Kind::Ms3:
        case Kind::MsFraction:
            if (!ReadNumber(text, i, 3, &v, &n))
                return false;
            // Fraction digits are scaled by their count: "25" gives 250, "5" gives 500 and "005"
            // gives 5.
            ms = t.What == Kind::Ms3 ? v : v * (n == 1 ? 100 : n == 2 ? 10 : 1);
            continue;
        default:
            break;
        }
        // Every other field reads up to two digits whatever its width, so "d" also takes "27".
        if (!ReadNumber(text, i, 2, &v, &n))
            return false;
        switch (t.What) {
        case Kind::Month:
            month = v;
            break;
        case Kind::Day:
            day = v;
            break;
        case Kind::Hour12:
            if (v < 1 || v > 12)
                return false;
            hour = v; // made a 24-hour value below, once the AM/PM marker is read
            break;
        case Kind::Hour24:
            hour = v;
            break;
        case Kind::Minute:
            minute = v;
            break;
        case Kind::Second:
            second = v;
            break;
        default:
            break;
        }
    }
    // Text left over after the last token refuses the input.
    if (i != text.size())
        return false;
    if (FTwelveHours)
        hour = hour % 12 + (pm == 1 ? 12 : 0);
    // Without a date part the date is a null QDate. A day such as February 30 gives an invalid
    // QDate and is refused.
    const QDate d = FHasDate ? QDate(year, month, day) : QDate();
    const QTime tm(hour, minute, second, ms);
    if ((FHasDate && !d.isValid()) || !tm.isValid())
        return false;
    *date = d;
    *time = tm;
    return true;
}
