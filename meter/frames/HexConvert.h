#pragma once

#include <QString>
#include <cstdint>

// Stateless conversions between hexadecimal texts, bit texts and integers. Received frames are
// kept as lists of two-character hexadecimal texts, and every field is read through these.

// Hexadecimal text (either case) to a 32-bit signed integer, modulo 2^32 ("FFFFFFFF" gives -1).
// A character that is no hexadecimal digit counts as 0; the empty text gives 0.
int32_t HexToInt(const QString& text);

// Bit text ("0"/"1", most significant first) to integer: each "1" at position p from the right adds
// 2^p, every other character counts as 0. Positions past 30 are ignored.
int32_t BinStrToInt(const QString& text);

QString ReverseStr(const QString& text);

// '0'..'9' give 0..9, 'A'..'F' give 10..15; everything else, lower case included, gives 0.
int HexCharToInt(QChar c);

// HexCharToInt as exactly four bits, most significant first.
QString HexCharToBinStr(QChar c);

// HexCharToBinStr of each character, joined in order.
QString HexStrToBinStr(const QString& text);

// One byte as the two-character upper-case text the receive buffer holds.
QString ByteToHexItem(uint8_t byte);
