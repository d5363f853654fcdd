#pragma once

#include <QDateTime>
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
// blank and the time in the long time format.
QString DateTimeText(const QDateTime& value);
QString DateTimeText(QDate date, QTime time);
void AppendDateTimeText(QString& out, QDate date, QTime time);

// Writes the texts of DateTimeText for many values in a row (a walk through a table) without
// looking the locale up for each: for one walk, in the locale of the moment it is made.
class DateTimeTextWriter {
public:
    DateTimeTextWriter();
    void Append(QString& out, QDate date, QTime time);

private:
    const DateTimeFormat& FDate;
    const DateTimeFormat& FTime;
    qint64 FDay = 0; // the day whose text FDayText holds, when FDayText is not empty
    QString FDayText;
};
// Reads a text written by DateTimeText (also a date alone) with the locale's own parser. Returns
// an invalid QDateTime when the text is no date and time.
QDateTime ParseDateTime(const QString& text);
// The same, giving the date and the time of day (no time zone work); false when the text is no
// date and time. Texts in the forms DateTimeText writes are read without the locale's parser.
bool ParseDateAndTime(QStringView text, QDate* date, QTime* time);

// Reads a number with the locale's decimal separator and no group separators. Sets ok.
double ParseFloat(QStringView text, bool* ok);
// Reads a whole decimal number with an optional sign. Sets ok.
int ParseInteger(QStringView text, bool* ok);

} // namespace LocaleFormats
