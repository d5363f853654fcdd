#pragma once

#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The square wave of the pulse-output waveform chart: two periods of 400 samples, high for the
// duty's share of each period, starting low for a third of the low time.
namespace PulseWave {

inline constexpr int kPeriod = 400;
inline constexpr int kSamples = 2 * kPeriod;
inline constexpr double kHigh = 50;
inline constexpr double kLow = -50;
inline constexpr double kAxisMin = -100;
inline constexpr double kAxisMax = 100;

// The five sample indexes where the level changes (low, high, low, high, low).
std::array<int, 5> Bounds(double duty);
// The 800 levels for a duty in percent. A duty outside 0..100 draws like its nearest bound.
std::vector<double> Samples(double duty);
// The duty text of a pulse-output row as a number (the locale's decimal separator); empty when it is no
// number.
std::optional<double> ParseDuty(const QString& text, const QLocale& locale = QLocale());

} // namespace PulseWave
