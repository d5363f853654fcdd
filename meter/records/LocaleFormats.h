#pragma once

#include "meter/clock/DateAndTime.h"

#include <QString>
#include <QStringView>

class DateTimeFormat;

// Date, time and number texts in the user's locale (QLocale()), as the record rows, the table
// files and the chart labels write and read them. Writer and importer use these same functions.
namespace LocaleFormats {

// The locale's short date format, with a two-digit year widened to four digits so that a date
// written to a file reads back in the same century.
QString ShortDateFormat();
// The locale's long time format without the time zone (and without the brackets or blanks that
// held it).
QString LongTimeFormat();
// The characters the locale puts where a date format has "/" and a time format ":".
QChar DateSeparator();
QChar TimeSeparator();

// The date in the short date format, then, unless hours, minutes and seconds are all zero, one
// blank and the time in the long time format. Empty for an invalid value.
QString DateTimeText(const DateAndTime& value);

// Writes the texts of DateTimeText for many values in a row (a walk through a table) without
// looking the locale up for each: for one walk, in the locale of the moment it is made.
class DateTimeTextWriter {
public:
    DateTimeTextWriter();
    void Append(QString& out, const DateAndTime& value);

private:
    const DateTimeFormat& FDate;
    const DateTimeFormat& FTime;
    qint64 FDay = 0; // the day whose text FDayText holds, when FDayText is not empty
    QString FDayText;
};
// Reads a text written by DateTimeText (also a date alone, or a time without seconds): the forms
// DateTimeText writes without the locale's parser, any other form the locale reads with it.
// Invalid when the text is no date and time. No time zone takes part: a time the PC's zone skips
// or passes twice reads like any other.
DateAndTime ParseDateTime(QStringView text);

// Reads a number with the locale's decimal separator and no group separators. Sets ok.
double ParseFloat(QStringView text, bool* ok);
// Reads a whole decimal number with an optional sign. Sets ok.
int ParseInteger(QStringView text, bool* ok);

} // namespace LocaleFormats
