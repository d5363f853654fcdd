/*
 * Checks the pulse wave drawn for a duty cycle: 800 samples, two periods starting low, split at
 * five bounds. It also checks that duties outside 0 to 100, NaN and huge values still give defined
 * samples. Finally it checks how a duty typed in the locale's number format is parsed.
 */
#include "meter/charts/PulseWave.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

struct LevelRun {
    int first, last; // inclusive
    double level;
};

struct WaveCase {
    double duty;
    std::vector<LevelRun> runs;
};

class PulseWaveSamples : public ::testing::TestWithParam<WaveCase> {};

TEST_P(PulseWaveSamples, TwoPeriodsStartingLow) {
    const auto& c = GetParam();
    const auto samples = PulseWave::Samples(c.duty);
    ASSERT_EQ(samples.size(), 800u);
    int covered = 0;
    for (const LevelRun& r : c.runs)
        for (int i = r.first; i <= r.last; ++i, ++covered)
            ASSERT_EQ(samples[size_t(i)], r.level) << "duty " << c.duty << " sample " << i;
    EXPECT_EQ(covered, 800);
}

constexpr double H = PulseWave::kHigh;
constexpr double L = PulseWave::kLow;

// Each period is 400 samples. At duty 50 the high runs are 200 long and start at 66 and 466, so
// the last 134 samples are low again. At duty 25 the high runs are 100 long and start at 100 and
// 500.
INSTANTIATE_TEST_SUITE_P(
    Duties, PulseWaveSamples,
    ::testing::Values(WaveCase{50, {{0, 65, L}, {66, 265, H}, {266, 465, L}, {466, 665, H}, {666, 799, L}}},
                      WaveCase{25, {{0, 99, L}, {100, 199, H}, {200, 499, L}, {500, 599, H}, {600, 799, L}}},
                      WaveCase{0, {{0, 799, L}}}, WaveCase{100, {{0, 799, H}}},
                      // Beyond the ends, and no number at all, the maths stays defined.
                      WaveCase{150, {{0, 799, H}}}, WaveCase{-10, {{0, 799, L}}},
                      WaveCase{std::numeric_limits<double>::quiet_NaN(), {{0, 799, L}}},
                      WaveCase{1e300, {{0, 799, H}}}));

TEST(PulseWave, BoundsOfDuty50) {
    // At duty 50 the first four bounds are the indices where each run after the first begins, and
    // the fifth is the last sample, 799.
    EXPECT_EQ(PulseWave::Bounds(50), (std::array<int, 5>{66, 266, 466, 666, 799}));
}

TEST(PulseWave, ParseDutyUsesTheLocaleSeparator) {
    EXPECT_EQ(PulseWave::ParseDuty(QStringLiteral("50.0"), QLocale::c()), 50.0);
    EXPECT_EQ(PulseWave::ParseDuty(QStringLiteral("25,5"), QLocale(QLocale::German, QLocale::Germany)), 25.5);
    EXPECT_FALSE(PulseWave::ParseDuty(QStringLiteral("abc"), QLocale::c()));
    // An empty string gives no duty, just as text that is not a number does.
    EXPECT_FALSE(PulseWave::ParseDuty(QString(), QLocale::c()));
    EXPECT_FALSE(PulseWave::ParseDuty(QStringLiteral("1e99"), QLocale::c())) << "no single-precision number";
}

} // namespace
