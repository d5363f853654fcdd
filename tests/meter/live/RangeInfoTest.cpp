/*
 * Checks how RangeInfo turns a measure code and a range code into the axis limits, the axis step
 * and the list of range texts, from each model's range table, and that the B and C tables hold
 * only whole steps. A case may decode an earlier reading first, since SetRangeInfo keeps state.
 * When the function has no entry, or its entry has no row for the range, the limits fall back to
 * 0..6 while the step stays from the reading before. Without an entry the texts stay from before
 * as well. With nothing before, that gives step 0 and no texts.
 */
#include "meter/live/RangeInfo.h"
#include "models/ModelProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

namespace {

struct RangeCase {
    const char* name;
    MeterModel model;
    std::optional<std::pair<int, int>> before; // a reading decoded first (measure, range code)
    int measure;
    int range;
    int min;
    int max;
    double step;
    QStringList texts;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

// Texts of whole function tables, expected whenever that function, or the reading before it,
// supplies the list.
const QStringList kOhmC{"Ω Range 1: 0 to 600 Ω", "kΩ Range 2: 0 to 6", "kΩ Range 3: 0 to 60",
                        "kΩ Range 4: 0 to 600", "MΩ Range 5: 0 to 6",  "MΩ Range 6: 0 to 60"};
const QStringList kCapC{"nf Range 1: 0 to 6",  "nf Range 2: 0 to 60", "nf Range 3: 0 to 600", "uf Range 4: 0 to 6",
                        "uf Range 5: 0 to 60", "uf Range 6: 0 to 600", "mf Range 7: 0 to 6",  "mf Range 8: 0 to 60"};
const QStringList kVdcC{"VDC Range 1: -6 to 6", "VDC Range 2: -60 to 60", "VDC Range 3: -600 to 600",
                        "VDC Range 4: -1000 to 1000"};
const QStringList kVdcA{"VDC Range 1: -4 to 4", "VDC Range 2: -40 to 40", "VDC Range 3: -400 to 400",
                        "VDC Range 4: -1000 to 1000"};
const QStringList kVacA{"VAC Range 1: 0 to 4", "VAC Range 2: 0 to 40", "VAC Range 3: 0 to 400", "VAC Range 4: 0 to 1000"};

class RangeInfoTest : public ::testing::TestWithParam<RangeCase> {};

// A fresh RangeInfo per case, so only the optional earlier reading can leave state for the checked
// call.
TEST_P(RangeInfoTest, SetRangeInfo) {
    const RangeCase& c = GetParam();
    RangeInfo info(ProfileFor(c.model).Ranges);
    if (c.before)
        info.SetRangeInfo(c.before->first, c.before->second);
    info.SetRangeInfo(c.measure, c.range);
    EXPECT_EQ(info.FRangeMin, c.min);
    EXPECT_EQ(info.FRangeMax, c.max);
    // An exact comparison holds because every step in these cases, 0.5 included, is exact in
    // binary.
    EXPECT_EQ(info.FIncrement, c.step);
    EXPECT_EQ(info.FRangeSL, c.texts);
}

// Conductance and percent on C use one row for any range code, and the percent text differs from
// its limits. B conductance has rows for ranges 1 and 2 only, so range 3 falls back to 0..6 and
// keeps step 10. Code 40, and functions a model lacks, behave as a missing entry.
INSTANTIATE_TEST_SUITE_P(
    Examples, RangeInfoTest,
    ::testing::Values(
        // Model C
        RangeCase{"C_VdcRange3", MeterModel::C, {}, 2, 3, -600, 600, 300, kVdcC},
        RangeCase{"C_CapRange9KeepsStep", MeterModel::C, {{11, 2}}, 11, 9, 0, 6, 10, kCapC},
        RangeCase{"C_CapRange0KeepsStep", MeterModel::C, {{2, 3}}, 11, 0, 0, 6, 300, kCapC},
        RangeCase{"C_ConductanceAnyRange", MeterModel::C, {}, 14, 7, 0, 60, 10, {"nS Range 1: 0 to 60"}},
        RangeCase{"C_PercentAnyRange", MeterModel::C, {}, 31, 0, 0, 100, 4, {"% Range 1: 4 to 20"}},
        RangeCase{"C_TempC", MeterModel::C, {}, 8, 1, -40, 1000, 40, {"Temp-C Range 1: 0 to 600"}},
        RangeCase{"C_TempF", MeterModel::C, {}, 9, 1, -40, 1832, 40, {"Temp-F Range 1: 0 to 600"}},
        RangeCase{"C_AadcRange2", MeterModel::C, {}, 25, 2, 0, 20, 5, {"AADC Range 1: 0 to 6", "AADC Range 2: 0 to 20"}},
        RangeCase{"C_DiodeAfterOhmRange4", MeterModel::C, {{10, 4}}, 13, 1, 0, 6, 100, kOhmC},
        RangeCase{"C_DiodeFirst", MeterModel::C, {}, 13, 1, 0, 6, 0, {}},
        RangeCase{"C_Clamp600ADC", MeterModel::C, {}, 27, 2, -600, 600, 150,
                  {"ADC600A Range 1: -60 to 60", "ADC600A Range 2: -600 to 600"}},
        RangeCase{"C_CodeAbove31", MeterModel::C, {{2, 3}}, 40, 1, 0, 6, 300, kVdcC},
        // Model A: 4000 counts, fractional steps
        RangeCase{"A_VdcRange3", MeterModel::A, {}, 2, 3, -400, 400, 100, kVdcA},
        RangeCase{"A_VacRange3", MeterModel::A, {}, 3, 3, 0, 400, 50, kVacA},
        RangeCase{"A_ConductanceRange2OneText", MeterModel::A, {}, 14, 2, 0, 40, 5, {"nS Range 1: 0 to 4"}},
        RangeCase{"A_AadcRange1", MeterModel::A, {}, 25, 1, 0, 4, 0.5, {"AADC Range 1: 0 to 4", "AADC Range 2: 0 to 20"}},
        RangeCase{"A_PercentHasNoEntry", MeterModel::A, {{2, 3}}, 31, 1, 0, 6, 100, kVdcA},
        RangeCase{"A_TemperatureHasNoEntry", MeterModel::A, {{3, 3}}, 8, 1, 0, 6, 50, kVacA},
        RangeCase{"A_ClampHasNoEntry", MeterModel::A, {{3, 3}}, 27, 1, 0, 6, 50, kVacA},
        // Model B: 6000 counts without temperature and clamp, own conductance and percent
        RangeCase{"B_ConductanceRange1", MeterModel::B, {}, 14, 1, 0, 6, 1, {"nS Range 1: 0 to 6"}},
        RangeCase{"B_ConductanceRange2", MeterModel::B, {}, 14, 2, 0, 60, 10, {"nS Range 1: 0 to 6"}},
        RangeCase{"B_ConductanceRange3HasNoRow", MeterModel::B, {{14, 2}}, 14, 3, 0, 6, 10, {"nS Range 1: 0 to 6"}},
        RangeCase{"B_PercentAnyRange", MeterModel::B, {}, 31, 5, 4, 20, 4, {"% Range 1: 4 to 20"}},
        RangeCase{"B_TemperatureHasNoEntry", MeterModel::B, {{2, 3}}, 8, 1, 0, 6, 300, kVdcC},
        RangeCase{"B_ClampHasNoEntry", MeterModel::B, {{2, 3}}, 28, 1, 0, 6, 300, kVdcC},
        RangeCase{"B_AadcAsModelC", MeterModel::B, {}, 25, 1, 0, 6, 1, {"AADC Range 1: 0 to 6", "AADC Range 2: 0 to 20"}},
        RangeCase{"B_VdcAsModelC", MeterModel::B, {}, 2, 4, -1000, 1000, 250, kVdcC}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits always fall back to 0..6 first, also when the previous reading had a row.
TEST(RangeInfoRules, LimitsResetStepKeptAcrossMissingRows) {
    RangeInfo info(ProfileFor(MeterModel::C).Ranges);
    info.SetRangeInfo(17, 2); // uA DC, -6000..6000 step 3000
    info.SetRangeInfo(17, 3); // no row 3
    EXPECT_EQ(info.FRangeMin, 0);
    EXPECT_EQ(info.FRangeMax, 6);
    // The step stays 3000 from range 2, and the texts stay those of the uA DC function.
    EXPECT_EQ(info.FIncrement, 3000);
    EXPECT_EQ(info.FRangeSL, (QStringList{"uADC Range 1: -600 to 600", "uADC Range 2: -6000 to 6000"}));
}

// Models B and C have Integer steps; every step of their tables must be integral.
TEST(RangeInfoRules, IntegerStepModelsHaveIntegralSteps) {
    EXPECT_FALSE(ProfileFor(MeterModel::A).Ranges.IntegerSteps());
    for (MeterModel m : {MeterModel::B, MeterModel::C}) {
        const RangeTable& t = ProfileFor(m).Ranges;
        EXPECT_TRUE(t.IntegerSteps());
        // Every code slot is tried; Function gives null for a code without an entry, and such
        // codes are skipped.
        for (int code = 0; code < CodeSlots; ++code) {
            if (const RangeFunction* f = t.Function(code)) {
                for (const TRangeEntry& row : f->Rows)
                    EXPECT_EQ(row.Step, std::floor(row.Step)) << code;
            }
        }
    }
}

} // namespace
