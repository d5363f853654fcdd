#pragma once

#include "meter/clock/DateAndTime.h"

#include <QLocale>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

// What a user's machine may be set to, for one test: a time zone with daylight saving, a locale
// whose decimal separator is several bytes long. Each restores what was there when it ends.

// The process's time zone (TZ), as QDateTime's local time and the C library see it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            FOld = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (FOld)
            setenv("TZ", FOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> FOld;
};

// The user's locale as a program sees it after start-up: the C library's numbers (Qt sets the C
// locale from the environment when the application object is made) and Qt's default locale.
// Ok() is false when the system lacks the C locale (Debian's locales-all brings it).
class ScopedUserLocale {
public:
    ScopedUserLocale(const char* cName, const QLocale& locale) {
        if (const char* old = std::setlocale(LC_NUMERIC, nullptr))
            FOldNumeric = old;
        FOk = std::setlocale(LC_NUMERIC, cName) != nullptr;
        QLocale::setDefault(locale);
    }
    ~ScopedUserLocale() {
        std::setlocale(LC_NUMERIC, FOldNumeric.c_str());
        QLocale::setDefault(QLocale::c());
    }
    bool Ok() const { return FOk; }
    ScopedUserLocale(const ScopedUserLocale&) = delete;
    ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;

private:
    std::string FOldNumeric = "C";
    bool FOk = false;
};

// Pashto (Afghanistan): the decimal separator is U+066B, two bytes in UTF-8.
inline const char* const kPashtoC = "ps_AF.UTF-8";
inline QLocale Pashto() {
    return QLocale(QLocale::Pashto, QLocale::Afghanistan);
}

// Zone-free dates and times in test messages.
inline void PrintTo(const DateAndTime& v, std::ostream* os) {
    *os << (v.IsValid()
                ? (v.Date.toString(Qt::ISODate) + u' ' + v.Time.toString(u"HH:mm:ss.zzz")).toStdString()
                : std::string("(no date and time)"));
}
