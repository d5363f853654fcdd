#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>

// Value states of a display byte's low nibble.
enum TValueState { vstNormal = 0, vstOL, vstNegOL, vstDashes, vstLead, vstDisc, vstLo, vstHi };

// Field readers and text formats shared by the live and recalled-record decoders. Frames are
// lists of two-digit hexadecimal texts; every read past the end of a list raises FrameError.
namespace FrameFields {

// Status byte text into StatusFlags: bit 0 first. Low fills indexes 0..7, high 8..15.
void HexToFlagsLow(QString& StatusFlags, const QString& text);
void HexToFlagsHigh(QString& StatusFlags, const QString& text);

// Splits a display byte into its number of decimals (high nibble) and value state (low nibble).
void DecodeDisplayByte(const QString& text, int& dot, int& vst);

// "0.0" .. "0.0000" for 1..4 decimals; the empty text otherwise.
QString DotToFormat(int decimals);

// Formats a value with a format text of DotToFormat (or "0.00" and the like): exactly that many
// decimals, rounded half away from zero, no thousands separator, the locale's decimal separator.
// The empty format writes the general format with up to 15 significant digits.
QString FormatValue(double value, const QString& format, const QLocale& locale = QLocale());

// Fixed-point with `decimals` decimals in the C "%.<n>f" manner, locale decimal separator.
QString FormatFixed(double value, int decimals, const QLocale& locale = QLocale());

// The text shown for a non-zero value state; `formatted` is the number as formatted, which the
// states without a text of their own keep.
QString MainStateText(int vst, int dot, const QString& formatted);
QString AuxStateText(int vst, int dot, const QString& formatted);

// The item at index n as an unsigned byte.
int ByteAt(const QStringList& frame, int n);
// Little-endian IEEE single at bytes n..n+3, widened.
double SingleAt(const QStringList& frame, int n);
// Unsigned 16-bit little-endian at bytes n, n+1.
int GetWordAt(const QStringList& frame, int n);

double GetLiveMainValue(const QStringList& frame);   // 9..12, 0 below 13 items
double GetLiveAuxValue(const QStringList& frame);    // 15..18, 0 below 21 items
double GetRecallMainValue(const QStringList& frame); // 13..16, 0 below 17 items
double GetRecallAuxValue(const QStringList& frame);  // 19..22, 0 below 23 items
// Bytes n..n+3 rounded to 4 decimals (ties to even); a value that is not finite or too large
// raises FrameError.
double GetBarValue(const QStringList& frame, int n);

// The elapsed auto-save time: "H 00:5", "H 01:00", "H 2: 5".
QString AutoSaveTimeText(int minutes);

} // namespace FrameFields
