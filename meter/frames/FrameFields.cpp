/*
 * Reads fields out of frames held as lists of two-digit hexadecimal texts and turns values into
 * display text. ByteAt is the one bounds-checked reader that SingleAt, GetWordAt and the value
 * getters build on, so a read past a list's end throws FrameError. RoundedDigits rounds a value's
 * 15-significant-digit decimal form as a string of digits. FormatFixed then adds the sign, and
 * Localised swaps in the locale's decimal separator. The state-text functions put OL, dashes or a
 * word in place of a formatted number, according to the display byte's low nibble.
 */
#include "meter/frames/FrameFields.h"

#include "meter/frames/HexConvert.h"
#include "meter/frames/MeterFrame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace FrameFields {

namespace {

// The byte's binary text is reversed so bit 0 comes first, then copied from offset on. Only as
// many bits are copied as fit in both the bits and flags.
void FlagsInto(QString& flags, int offset, const QString& text) {
    const QString bits = ReverseStr(HexStrToBinStr(text));
    for (int k = 0; k < 8 && k < bits.size() && offset + k < flags.size(); ++k)
        flags[offset + k] = bits.at(k);
}

// One dash pattern for each count of decimals from 1 to 4; any other count keeps the formatted
// number.
QString Dashes(int dot, const QString& formatted) {
    switch (dot) {
    case 1:
        return QStringLiteral("----.-");
    case 2:
        return QStringLiteral("---.--");
    case 3:
        return QStringLiteral("--.---");
    case 4:
        return QStringLiteral("-.----");
    default:
        return formatted;
    }
}

// The decimal digits of |value| rounded half away from zero to `decimals` decimals, working on
// the value's 15-significant-digit decimal form so that 2.675 gives 2.68 as a person expects.
// Always with "." before the decimals: the digits are made without the C library's locale, whose
// decimal separator may be anything, a character of several bytes too.
QString RoundedDigits(double value, int decimals) {
    char buf[64];
    const auto made =
        std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14);
    *made.ptr = '\0';
    // buf: d.dddddddddddddde±XX
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    int intDigits = exponent + 1; // digits before the decimal point in digits
    // Example: 2.675 with 2 decimals gives digits 267500000000000 and exponent 0, so intDigits is
    // 1 and keep is 3. Digit 3 is 5, so 267 rounds up to 268 and the result is 2.68.
    const int keep = intDigits + decimals;
    // Every kept place lies left of the first significant digit, so the value rounds to zero. For
    // example, 0.0004 with 2 decimals gives keep -1; the caller writes that zero itself.
    if (keep < 0)
        return QString();
    if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            // Every kept digit was 9 and carried. For example, 9.996 with 2 decimals turns 999
            // into 000, gets a leading 1 and one more integer digit, and gives 10.00.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++intDigits;
            }
        }
    } else {
        digits.append(static_cast<size_t>(keep) - digits.size(), '0');
    }
    // Lay out integer part and decimals.
    std::string intPart, fracPart;
    // A value below 1 gets zeros between the point and its first digit. For example, 0.006 with 2
    // decimals has keep 0; its empty kept part rounds up to 1 at intDigits -1, so the fraction is
    // 01 and the result is 0.01.
    if (intDigits <= 0) {
        intPart.assign(1, '0'); // not = "0": GCC 12 warns falsely (-Wrestrict) on that with -O2
        fracPart = std::string(static_cast<size_t>(-intDigits), '0') + digits;
    } else {
        intPart = digits.substr(0, static_cast<size_t>(intDigits));
        fracPart = digits.size() > static_cast<size_t>(intDigits) ? digits.substr(static_cast<size_t>(intDigits))
                                                                  : std::string();
    }
    fracPart.resize(static_cast<size_t>(decimals), '0');
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string(1, '0') : intPart.substr(nz);
    return QString::fromStdString(decimals > 0 ? intPart + "." + fracPart : intPart);
}

// Counts the characters after the first '.': 2 for 0.00, and 0 when there is no point.
int DecimalsOfFormat(const QString& format) {
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
}

// Every '.' is replaced; the texts passed here hold no '.' other than the decimal point.
QString Localised(QString text, const QLocale& locale) {
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace

void HexToFlagsLow(QString& StatusFlags, const QString& text) { FlagsInto(StatusFlags, 0, text); }
void HexToFlagsHigh(QString& StatusFlags, const QString& text) { FlagsInto(StatusFlags, 8, text); }

void DecodeDisplayByte(const QString& text, int& dot, int& vst) {
    const QString bits = HexStrToBinStr(text);
    dot = BinStrToInt(bits.left(4));
    vst = BinStrToInt(bits.mid(4, 4));
}

QString DotToFormat(int decimals) {
    switch (decimals) {
    case 1:
        return QStringLiteral("0.0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("0.000");
    case 4:
        return QStringLiteral("0.0000");
    default:
        return QString();
    }
}

QString FormatValue(double value, const QString& format, const QLocale& locale) {
    if (format.isEmpty()) {
        if (!std::isfinite(value))
            return QString::number(value);
        return Localised(QString::number(value, 'g', 15), locale);
    }
    return FormatFixed(value, DecimalsOfFormat(format), locale);
}

QString FormatFixed(double value, int decimals, const QLocale& locale) {
    if (!std::isfinite(value))
        return QString::number(value);
    if (decimals < 0)
        decimals = 0;
    const QString digits = RoundedDigits(value, decimals);
    // Only a value that rounds to zero below the last decimal yields no digits; it shows as 0 with
    // all its decimals.
    if (digits.isEmpty())
        return Localised(decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : "0", locale);
    // No minus sign goes on a value that rounds to zero: -0.001 with 2 decimals gives 0.00.
    const bool zero = std::none_of(digits.begin(), digits.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    return Localised((value < 0 && !zero ? QStringLiteral("-") : QString()) + digits, locale);
}

QString MainStateText(int vst, int dot, const QString& formatted) {
    switch (vst) {
    case vstOL:
        return QStringLiteral("OL");
    case vstNegOL:
        return QStringLiteral("-OL");
    case vstDashes:
        return Dashes(dot, formatted);
    case vstLead:
        return QStringLiteral("LEAD");
    case vstDisc:
        return QStringLiteral("DISC");
    case vstLo:
        return QStringLiteral("Lo");
    case vstHi:
        return QStringLiteral("Hi");
    default:
        return formatted;
    }
}

// Unlike the main display, the auxiliary one shows dashes for the lead, disc, Lo and Hi states.
QString AuxStateText(int vst, int dot, const QString& formatted) {
    switch (vst) {
    case vstOL:
        return QStringLiteral("OL");
    case vstNegOL:
        return QStringLiteral("-OL");
    case vstDashes:
    case vstLead:
    case vstDisc:
    case vstLo:
    case vstHi:
        return Dashes(dot, formatted);
    default:
        return formatted;
    }
}

int ByteAt(const QStringList& frame, int n) {
    if (n < 0 || n >= frame.size())
        throw FrameError("read past the end of the frame");
    // The mask keeps only the low eight bits of what the item parses to.
    return HexToInt(frame.at(n)) & 0xFF;
}

double SingleAt(const QStringList& frame, int n) {
    uint32_t bits = 0;
    // Byte n+3 is shifted in first and ends up highest: items 00 00 80 3F make 0x3F800000, which
    // memcpy reinterprets as 1.0.
    for (int k = 3; k >= 0; --k)
        bits = (bits << 8) | static_cast<uint32_t>(ByteAt(frame, n + k));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return static_cast<double>(f);
}

int GetWordAt(const QStringList& frame, int n) { return ByteAt(frame, n) | (ByteAt(frame, n + 1) << 8); }

double GetLiveMainValue(const QStringList& frame) { return frame.size() < 13 ? 0.0 : SingleAt(frame, 9); }
double GetLiveAuxValue(const QStringList& frame) { return frame.size() < 21 ? 0.0 : SingleAt(frame, 15); }
double GetRecallMainValue(const QStringList& frame) { return frame.size() < 17 ? 0.0 : SingleAt(frame, 13); }
double GetRecallAuxValue(const QStringList& frame) { return frame.size() < 23 ? 0.0 : SingleAt(frame, 19); }

double GetBarValue(const QStringList& frame, int n) {
    const double value = SingleAt(frame, n);
    // Rounded to an integer first, which must then fit a signed 64-bit integer: [-2^63, 2^63).
    const double rounded = std::nearbyint(value * 10000.0);
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // A product that is not finite or lies outside the signed 64-bit range throws FrameError.
    if (!std::isfinite(rounded) || rounded >= kTwoTo63 || rounded < -kTwoTo63)
        throw FrameError("bar value cannot be rounded");
    return rounded / 10000.0;
}

QString AutoSaveTimeText(int minutes) {
    if (minutes < 60)
        return QStringLiteral("H 00:%1").arg(minutes);
    if (minutes == 60)
        return QStringLiteral("H 01:00");
    // Times past one hour are split into hours and minutes without padding: 125 gives H 2: 5.
    return QStringLiteral("H %1: %2").arg(minutes / 60).arg(minutes % 60);
}

} // namespace FrameFields
