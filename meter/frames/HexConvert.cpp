/*
 * Converts between the receive buffer's two-character hex items, bit texts and integers by plain
 * digit arithmetic. HexToInt upper-cases its text first, because HexCharToInt reads only
 * upper-case letters; this lets HexToInt also accept lower-case digits.
 */
#include "meter/frames/HexConvert.h"

int32_t HexToInt(const QString& text) {
    const QString upper = text.toUpper();
    uint32_t value = 0;
    uint32_t weight = 1;
    // Walks from the last digit, multiplying the weight by 16 each step: "1F" gives 15*1 + 1*16 =
    // 31.
    for (qsizetype i = upper.size() - 1; i >= 0; --i) {
        value += static_cast<uint32_t>(HexCharToInt(upper.at(i))) * weight;
        weight *= 16u; // wraps to 0 past eight digits: higher digits fall out modulo 2^32
    }
    return static_cast<int32_t>(value);
}

int32_t BinStrToInt(const QString& text) {
    uint32_t value = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype position = n - 1 - i;
        // Bit 31 is never set, so the result is never negative: "101" sets positions 2 and 0 and
        // gives 5.
        if (position < 31 && text.at(i) == QLatin1Char('1'))
            value |= 1u << position;
    }
    return static_cast<int32_t>(value);
}

QString ReverseStr(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        out.append(text.at(i));
    return out;
}

int HexCharToInt(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 0;
}

QString HexCharToBinStr(QChar c) {
    const int v = HexCharToInt(c);
    QString out(4, QLatin1Char('0'));
    // Bit index 0 tests mask 8, so 'A' (10) gives "1010".
    for (int bit = 0; bit < 4; ++bit)
        if (v & (8 >> bit))
            out[bit] = QLatin1Char('1');
    return out;
}

QString HexStrToBinStr(const QString& text) {
    QString out;
    out.reserve(text.size() * 4);
    for (QChar c : text)
        out.append(HexCharToBinStr(c));
    return out;
}

QString ByteToHexItem(uint8_t byte) {
    static const char digits[] = "0123456789ABCDEF";
    // The high nibble comes first: 0x3C gives "3C".
    const QChar pair[2] = {QLatin1Char(digits[byte >> 4]), QLatin1Char(digits[byte & 0x0F])};
    return QString(pair, 2);
}
