#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>
#include <vector>

// A locale's date format, time format or both (date, one blank, time) made ready to write and
// read many values quickly. It writes the very texts QLocale::toString writes (the locale's
// digits, month names and AM/PM texts) and reads them back without QLocale's general parser, which
// takes microseconds per value.
//
// A format it cannot handle (day names, say) leaves it unusable, and so does any difference from
// QLocale on the sample values it checks itself with when it is made; callers then use QLocale.
class DateTimeFormat {
public:
    DateTimeFormat() = default;
    // dateFormat or timeFormat may be empty (a time alone, a date alone).
    DateTimeFormat(const QLocale& locale, const QString& dateFormat, const QString& timeFormat);

    bool Usable() const { return FUsable; }

    // Appends the text of the date and the time. Dates outside the years 1 to 9999 are written by
    // QLocale.
    void Append(QString& out, QDate date, QTime time) const;
    QString Text(QDate date, QTime time) const;

    // Reads a text that is wholly in this format: digits of the locale or ASCII digits, the month
    // names and AM/PM texts as written (AM/PM in any letter case). A time field the format lacks
    // is 0. False when the text does not match or names no valid date and time.
    bool Read(QStringView text, QDate* date, QTime* time) const;

private:
    enum class Kind {
        Literal,
        Year2,
        Year4,
        Month,
        MonthName,
        Day,
        Hour12,
        Hour24,
        Minute,
        Second,
        MsFraction,
        Ms3,
        AmPm
    };
    struct Token {
        Kind What = Kind::Literal;
        int Width = 1; // numbers: the digits written at least
        QString Text;  // literals; the AM text of AmPm
        QString Text2; // the PM text of AmPm
    };

    // Which of the locale's two formats a format is: the fields it may hold.
    enum class FormatOf { Date, Time };
    bool Compile(const QLocale& locale, const QString& format, FormatOf of);
    bool SelfCheck(const QLocale& locale, const QString& dateFormat, const QString& timeFormat) const;
    void AppendNumber(QString& out, int value, int width) const;
    bool ReadNumber(QStringView text, qsizetype& i, int maxDigits, int* value, int* count) const;

    std::vector<Token> FTokens;
    bool FUsable = false;
    bool FHasDate = false;
    bool FHasTime = false;
    bool FTwelveHours = false;
    QLocale FLocale;
    QString FDateFormat, FTimeFormat;
    QString FZero;           // the locale's zero digit (one or two UTF-16 units)
    QString FMonthNames[12]; // as the format writes them
};
