#include "meter/charts/PulseWave.h"

#include <algorithm>
#include <cmath>

namespace PulseWave {

std::array<int, 5> Bounds(double duty) {
    // Clamping keeps the integer maths defined for any number; inside 0..100 it changes nothing,
    // and a duty beyond either end draws the same flat line as that end would.
    const double d = std::isfinite(duty) ? std::clamp(duty, 0.0, 100.0) : 0.0;
    const double single = static_cast<float>(d); // the duty travels as a single-precision number
    const int high = static_cast<int>(std::trunc(kPeriod * (single / 100)));
    const int low = kPeriod - high;
    const int b1 = static_cast<int>(std::trunc(low / 3.0));
    const int b2 = b1 + high;
    const int b3 = b2 + low;
    const int b4 = high + b3;
    const int b5 = static_cast<int>(std::trunc(b4 + low / 3.0 * 2));
    return {b1, b2, b3, b4, b5};
}

std::vector<double> Samples(double duty) {
    const auto b = Bounds(duty);
    std::vector<double> levels(kSamples);
    double previous = kLow;
    for (int i = 0; i < kSamples; ++i) {
        double level = previous;
        if (i < b[0])
            level = kLow;
        else if (i < b[1])
            level = kHigh;
        else if (i < b[2])
            level = kLow;
        else if (i < b[3])
            level = kHigh;
        else if (i < b[4])
            level = kLow;
        levels[static_cast<size_t>(i)] = level;
        previous = level;
    }
    return levels;
}

std::optional<double> ParseDuty(const QString& text, const QLocale& locale) {
    bool ok = false;
    const QString t = text.trimmed();
    const float v = locale.toFloat(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return static_cast<double>(v);
}

} // namespace PulseWave
