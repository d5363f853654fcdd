/*
 * Builds point labels as time, CR LF and date, with a two-digit decimals prefix in the
 * DecimalsPrefixed layout, and parses such labels back for the axis and the cursor. The locale
 * overloads look up the separators once and delegate to the overloads that take them, which write
 * digits with plain appends. AxisLabelLines and CursorLabelText read the layout written here, so a
 * change to the label layout must be matched in both readers.
 */
#include "meter/charts/PointLabels.h"

#include <algorithm>

namespace {

// The first separator character of a locale's date or time format, skipping quoted text and
// invisible marks (the right-to-left mark around the slashes of Arabic dates).
QChar FirstSeparator(const QString& format, QChar fallback) {
    bool quoted = false;
    for (QChar c : format) {
        // Punctuation between quotes is literal text in the format, not a separator, so quoted
        // stretches are skipped.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        // In "dd.MM.yyyy" the letters are skipped and '.' is returned; a format with no
        // punctuation yields the fallback.
        if (quoted || c.isLetterOrNumber() || c.isSpace() || c.category() == QChar::Other_Format)
            continue;
        return c;
    }
    return fallback;
}

// Labels are made once per recorded reading: plain appends, no format parsing.
void AppendTwoDigits(QString& s, int n) {
    // n / 10 % 10 always yields exactly two digits: 123 gives "23".
    s += QChar(u'0' + n / 10 % 10);
    s += QChar(u'0' + n % 10);
}

// A year of the importer's dates (1 to 9999) with at least `width` digits.
void AppendDigits(QString& s, int n, int width) {
    const QString digits = QString::number(n);
    // Year 987 with width 4 becomes "0987"; a longer year is kept whole.
    if (digits.size() < width)
        s += QString(width - digits.size(), u'0');
    s += digits;
}

// A row without a time (an imported line whose DateTime field was empty) has nothing to show.
void AppendTime(QString& s, const QTime& t, QChar sep) {
    // An invalid time appends nothing, so the label then starts with CR LF (after any prefix).
    if (!t.isValid())
        return;
    AppendTwoDigits(s, t.hour());
    s += sep;
    AppendTwoDigits(s, t.minute());
    s += sep;
    AppendTwoDigits(s, t.second());
}

QString Fixed(double value, int decimals, const QLocale& locale) {
    QLocale l = locale;
    // Group separators are left out, so 1234.5 prints as "1234.5000" rather than "1,234.5000" in
    // an English locale.
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', decimals);
}

} // namespace

PointLabelLayout PointLabelLayoutFor(MeterModel model) {
    // Only model C uses the prefixed layout; every other model value gets TimeFirst.
    return model == MeterModel::C ? PointLabelLayout::DecimalsPrefixed : PointLabelLayout::TimeFirst;
}

QChar DateSeparator(const QLocale& locale) {
    return FirstSeparator(locale.dateFormat(QLocale::ShortFormat), u'/');
}

QChar TimeSeparator(const QLocale& locale) {
    return FirstSeparator(locale.timeFormat(QLocale::ShortFormat), u':');
}

QString RecordPointLabel(PointLabelLayout layout, int decimals, const DateAndTime& when,
                         const QLocale& locale) {
    return RecordPointLabel(layout, decimals, when, DateSeparator(locale), TimeSeparator(locale));
}

QString RecordPointLabel(PointLabelLayout layout, int decimals, const DateAndTime& when, QChar sep,
                         QChar timeSep) {
    const QDate& d = when.Date;
    QString label;
    // 20 characters cover a two-digit prefix, an eight-character time, CR LF and an
    // eight-character date.
    label.reserve(20);
    if (layout == PointLabelLayout::DecimalsPrefixed)
        AppendTwoDigits(label, std::clamp(decimals, 0, 99));
    AppendTime(label, when.Time, timeSep);
    label += QLatin1String("\r\n");
    if (!d.isValid())
        return label; // no date: nothing to show
    // The two-digit year never goes negative: 2015 gives 15, and year -1 gives (-1 + 100) % 100 =
    // 99.
    AppendTwoDigits(label, (d.year() % 100 + 100) % 100);
    label += sep;
    AppendTwoDigits(label, d.month());
    label += sep;
    AppendTwoDigits(label, d.day());
    return label;
}

QString ImportedPointLabel(PointLabelLayout layout, const QString& valueText, const DateAndTime& when,
                           const QLocale& locale) {
    return ImportedPointLabel(layout, DecimalsOfValueText(valueText, locale), when, DateSeparator(locale),
                              TimeSeparator(locale));
}

QString ImportedPointLabel(PointLabelLayout layout, int decimals, const DateAndTime& when, QChar sep,
                           QChar timeSep) {
    // In the prefixed layout, imported points are labelled exactly like recorded ones.
    if (layout == PointLabelLayout::DecimalsPrefixed)
        return RecordPointLabel(layout, decimals, when, sep, timeSep);
    const QDate& d = when.Date;
    QString label;
    label.reserve(20);
    AppendTime(label, when.Time, timeSep);
    label += QLatin1String("\r\n");
    if (!d.isValid())
        return label; // no date: nothing to show
    // A four-digit year with fixed '-' separators, whatever the locale.
    AppendDigits(label, d.year(), 4);
    label += u'-';
    AppendTwoDigits(label, d.month());
    label += u'-';
    AppendTwoDigits(label, d.day());
    return label;
}

QStringList AxisLabelLines(PointLabelLayout layout, const QString& label) {
    QString text = label;
    // Only a leading two-digit prefix is removed; a label without one is split unchanged.
    if (layout == PointLabelLayout::DecimalsPrefixed && text.size() >= 2 && text.at(0) >= u'0' &&
        text.at(0) <= u'9' && text.at(1) >= u'0' && text.at(1) <= u'9')
        text.remove(0, 2);
    return text.split(QStringLiteral("\r\n"));
}

int DecimalsOfValueText(const QString& valueText, const QLocale& locale) {
    return DecimalsOfValueText(QStringView(valueText), QStringView(locale.decimalPoint()));
}

int DecimalsOfValueText(QStringView valueText, QStringView decimalPoint) {
    const QStringView text = valueText.trimmed();
    // The first occurrence of the separator counts. "12.345" with "." gives 3, and text without
    // the separator gives 0. Counting stops at the first non-digit, so "1.5e3" gives 1.
    const qsizetype at = text.indexOf(decimalPoint);
    if (at < 0)
        return 0;
    int n = 0;
    for (qsizetype i = at + decimalPoint.size(); i < text.size() && text.at(i).isDigit(); ++i)
        ++n;
    return std::min(n, 99);
}

std::optional<QString> CursorLabelText(PointLabelLayout layout, const QString& label, double y,
                                       int valueIndex, const QLocale& locale) {
    QString rest = label;
    int decimals = 4;
    if (layout == PointLabelLayout::DecimalsPrefixed) {
        const auto digit = [&](int i) { return label.at(i) >= u'0' && label.at(i) <= u'9'; };
        if (label.size() < 2 || !digit(0) || !digit(1))
            return std::nullopt;
        // "03" gives 3 decimals; rest then holds the time, CR LF and the date.
        decimals = (label.at(0).unicode() - '0') * 10 + (label.at(1).unicode() - '0');
        rest = label.mid(2);
    }
    rest.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Once CR LF becomes a blank, this finds the blank after the time. "10:20:30 14/12/31" gives
    // timePart "10:20:30 " (with its blank) and datePart " 14/12/31". With no blank, indexOf
    // returns -1, so timePart is empty and datePart is the whole text.
    const qsizetype blank = rest.indexOf(u' '); // 0-based; the 1-based position is blank + 1
    const QString timePart = rest.left(blank + 1);
    QString datePart = rest.mid(std::max<qsizetype>(blank, 0));
    if (layout == PointLabelLayout::DecimalsPrefixed) {
        qsizetype lead = 0;
        while (lead < datePart.size() && datePart.at(lead) == u' ')
            ++lead;
        // Leading blanks are dropped and "20" is put before the two-digit year: " 15/01/27"
        // becomes "2015/01/27".
        datePart = QStringLiteral("20") + datePart.mid(lead);
    }
    // valueIndex is widened to 64 bits before adding 1, so the 1-based index shown cannot overflow
    // int.
    return QStringLiteral("index:") + QString::number(qint64(valueIndex) + 1) +
           QStringLiteral(" DateTime: ") + datePart + QStringLiteral(" ") + timePart +
           QStringLiteral(" MainValue: ") + Fixed(y, decimals, locale);
}
