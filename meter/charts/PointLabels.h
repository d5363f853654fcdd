#pragma once

#include "meter/clock/DateAndTime.h"
#include "models/MeterModel.h"

#include <QLocale>
#include <QString>
#include <optional>

// The labels of the record chart's points and the cursor text read back from them.
//
// A record-point label is the time "hh:mm:ss", CR LF and the date "yy/mm/dd" (the locale's time
// and date separators). QV560C puts the value's number of decimals in front of it as two digits
// ("03" for three decimals) and its cursor takes them back; QV560A and QV560B put nothing in front
// and show every value with four decimals. An imported point of QV560A and QV560B carries its date
// as "yyyy-mm-dd", which their cursor shows as it stands.
enum class PointLabelLayout {
    DecimalsPrefixed, // QV560C
    TimeFirst,        // QV560A, QV560B
};

PointLabelLayout PointLabelLayoutFor(MeterModel model);

// The separators that stand for "/" in date formats and for ":" in time formats in this locale.
QChar DateSeparator(const QLocale& locale = QLocale());
QChar TimeSeparator(const QLocale& locale = QLocale());

// The label of a recorded point (live reading or recalled record) stamped at `when`.
// decimals is the value's number of decimals; only DecimalsPrefixed writes it (two digits).
QString RecordPointLabel(PointLabelLayout layout, int decimals, const DateAndTime& when,
                         const QLocale& locale = QLocale());
// The same with the separators given (for many labels in one locale).
QString RecordPointLabel(PointLabelLayout layout, int decimals, const DateAndTime& when, QChar dateSeparator,
                         QChar timeSeparator);

// The label of an imported point stamped at `when`, which every model's cursor reads like any
// other point. QV560C: the layout of its recorded points, with the number of decimals the value
// text shows. QV560A and QV560B: the time "hh:mm:ss" (the locale's time separator), CR LF and the
// date "yyyy-mm-dd".
QString ImportedPointLabel(PointLabelLayout layout, const QString& valueText, const DateAndTime& when,
                           const QLocale& locale = QLocale());
// The same with the value's number of decimals and the separators given (for many labels).
QString ImportedPointLabel(PointLabelLayout layout, int decimals, const DateAndTime& when,
                           QChar dateSeparator, QChar timeSeparator);

// The text the bottom axis shows for a point label: the label without the decimals prefix (which
// is data for the cursor, not something to read), lines split at CR LF.
QStringList AxisLabelLines(PointLabelLayout layout, const QString& label);

// The number of decimals a value text shows after the locale's decimal separator (at most 99).
int DecimalsOfValueText(const QString& valueText, const QLocale& locale = QLocale());
int DecimalsOfValueText(QStringView valueText, QStringView decimalPoint);

// The cursor label for the point with index valueIndex (from 0), value y and the given label:
//   DecimalsPrefixed: "index:7 DateTime: 2015/01/27 14:05:09  MainValue: 1.234"
//   TimeFirst:        "index:5 DateTime:  14/12/31 10:20:30  MainValue: 1.2340"
// Empty optional when the label does not start with two digits in the DecimalsPrefixed layout:
// the cursor label then keeps its text.
std::optional<QString> CursorLabelText(PointLabelLayout layout, const QString& label, double y,
                                       int valueIndex, const QLocale& locale = QLocale());
