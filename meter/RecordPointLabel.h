#pragma once

#include <QDateTime>
#include <QString>

// The label of a point of the record series: optionally the value's number of decimals as two
// digits, then the time "hh:mm:ss", CR LF, the date "yy/mm/dd", with the user's time and date
// separators. The chart cursor reads it back.
class RecordPointLabel {
public:
    // decimals < 0 leaves out the decimals prefix.
    static QString Make(const QDateTime& when, int decimals);
    // The same from a date and a time of day; an invalid date gives the prefix and CR LF only.
    static QString Make(QDate date, QTime time, int decimals);
    // The number of digits after the locale's decimal separator in a value text.
    static int DecimalsOf(const QString& valueText);
};
