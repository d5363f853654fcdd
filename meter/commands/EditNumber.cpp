#include "meter/commands/EditNumber.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// The text in the form from_chars reads: trimmed, the locale's separator turned into '.', no
// leading '+'. Empty when it is not a number.
std::string Normalised(const QString& text, const QLocale& locale) {
    QString t = text.trimmed();
    const QString separator = locale.decimalPoint();
    if (separator != QLatin1String(".")) {
        // One separator or the other, never both.
        if (t.contains(separator) && t.contains(QLatin1Char('.')))
            return {};
        t.replace(separator, QLatin1String("."));
    }
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch())
        return {};
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    return t.toStdString();
}

template <typename T> std::optional<T> Parse(const std::string& s) {
    if (s.empty())
        return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

namespace EditNumber {

std::optional<double> ToDouble(const QString& text, const QLocale& locale) {
    return Parse<double>(Normalised(text, locale));
}

std::optional<double> ToValue(const QString& text, const QLocale& locale) {
    const std::string s = Normalised(text, locale);
    if (s.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Qt's reading of the same C-locale text saturates: infinity beyond the largest double,
        // zero below the smallest.
        bool ok = false;
        return QLocale::c().toDouble(QString::fromStdString(s), &ok);
    }
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::optional<float> ToSingle(const QString& text, const QLocale& locale) {
    const std::string s = Normalised(text, locale);
    if (const std::optional<float> single = Parse<float>(s))
        return single;
    // Too small for a normal single: the nearest single is a tiny one or zero, which the
    // conversion of the double finds. Too large stays no number.
    const std::optional<double> value = Parse<double>(s);
    if (value && std::fabs(*value) < 1.0)
        return static_cast<float>(*value);
    return std::nullopt;
}

} // namespace EditNumber
