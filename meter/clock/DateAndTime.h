#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A date and a time of day as a clock reads them, with no time zone: the meter's clock knows none,
// the table files hold none, and the PC's time is taken as its clock shows it. Any valid calendar
// date with a valid time is a value, also one the PC's zone skips or passes twice at a
// daylight-saving change: it goes into the tables, files and labels and comes out unchanged. (A
// QDateTime in local time is no such value: in the skipped hour it is invalid.)
//
// Nothing orders or subtracts these values: rows keep the order they arrive in, and the waits of
// the program run on monotonic clocks.
struct DateAndTime {
    QDate Date;
    QTime Time;

    bool IsValid() const { return Date.isValid() && Time.isValid(); }
    friend bool operator==(const DateAndTime&, const DateAndTime&) = default;

    // The PC's clock as it reads now in the local zone.
    static DateAndTime Now() {
        const QDateTime now = QDateTime::currentDateTime();
        return {now.date(), now.time()};
    }
};
