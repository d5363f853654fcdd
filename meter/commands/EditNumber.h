#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The numbers the user types into the ribbon's edits (relative value, frequency, duty). A number
// is an optional sign, digits with at most one decimal separator and an optional exponent, with
// blanks around it allowed. The separator may be '.' whatever the locale or the locale's own (which
// the program itself writes into the edits), not both. The digits are '0' to '9' in every locale,
// as the program writes them. Group separators, "nan", "inf" and anything else are not numbers.
namespace EditNumber {

// The value of the text, or nothing when it is not a number or not a finite double.
std::optional<double> ToDouble(const QString& text, const QLocale& locale = QLocale());

// The value of the text, or nothing when it is not a number. A number beyond the largest double
// reads as infinite and one too small for the smallest as zero, each with its sign: what the user
// typed is a number all the same.
std::optional<double> ToValue(const QString& text, const QLocale& locale = QLocale());

// The single nearest to the text's value, or nothing when it is not a number or lies beyond the
// largest finite single.
std::optional<float> ToSingle(const QString& text, const QLocale& locale = QLocale());

} // namespace EditNumber
