/*
 * Checks the per-model tables that describe each meter. They cover which function buttons a model
 * offers and each button's caption, ribbon bar, group, tag and measure code, plus how many buttons
 * each model has. They also check that the button table agrees with the group map, the first
 * ribbon tab and the frame set, and that each model has its expected texts and feature flags.
 * Button reads ProfileFor's table by component name, and the two parameterized suites compare
 * hand-written expected cases against it.
 */
#include "models/ModelProfile.h"
#include "models/RibbonLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// A linear search of the model's FunctionButtons by Name returns a copy of the first match. It
// returns nullopt when the model lacks the button, which is how the cases check that a button is
// absent.
std::optional<FunctionButton> Button(MeterModel m, const QString& name) {
    for (const FunctionButton& b : ProfileFor(m).FunctionButtons)
        if (b.Name == name)
            return b;
    return std::nullopt;
}

// One expected button. When offered is false, the fields after it keep their defaults and are
// never compared.
struct ButtonCase {
    const char* name;
    MeterModel model;
    const char* component;
    bool offered;
    QString caption = {};
    QString bar = {};
    int group = 0;
    int measure = 0;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class FunctionButtonTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(FunctionButtonTest, OfferedWithCaptionBarGroupAndCode) {
    const ButtonCase& c = GetParam();
    const auto b = Button(c.model, c.component);
    // The ASSERT stops the test on a mismatch, so b is only dereferenced when a button was both
    // expected and found.
    ASSERT_EQ(b.has_value(), c.offered);
    if (!b)
        return;
    EXPECT_EQ(b->Caption, c.caption);
    EXPECT_EQ(b->Bar, c.bar);
    EXPECT_EQ(b->Group, c.group);
    // The tag is ten times the group, so group 3 gives tag 30. The ribbon bar's Tag is checked
    // against the same value further down.
    EXPECT_EQ(b->Tag(), 10 * c.group);
    EXPECT_EQ(b->MeasureCode, c.measure);
}

// The same component can differ across models. A pads its captions with spaces, and B's "VDC" has
// no padding. C offers CAP through DP5_BtnDisc on barDP5 with group 5, while A uses btnCAP on
// barDP1 with group 1; both keep measure code 11.
INSTANTIATE_TEST_SUITE_P(
    Examples, FunctionButtonTest,
    ::testing::Values(
        ButtonCase{"A_PaddedVdc", MeterModel::A, "DP3_btnVDC", true, "    VDC    ", "barDP3", 3, 2},
        ButtonCase{"B_Vdc", MeterModel::B, "DP3_btnVDC", true, "VDC", "barDP3", 3, 2},
        ButtonCase{"A_CapOnItsOwnBar", MeterModel::A, "btnCAP", true, "   CAP   ", "barDP1", 1, 11},
        ButtonCase{"A_NoDiscButton", MeterModel::A, "DP5_BtnDisc", false},
        ButtonCase{"C_CapInOhmBar", MeterModel::C, "DP5_BtnDisc", true, "CAP", "barDP5", 5, 11},
        ButtonCase{"C_NoPaddedCap", MeterModel::C, "btnCAP", false},
        ButtonCase{"A_NoLoZ", MeterModel::A, "DP1_BtnLoZV", false},
        ButtonCase{"B_LoZ", MeterModel::B, "DP1_BtnLoZV", true, "LoZV", "barDP1", 1, 1},
        ButtonCase{"A_NoConductance", MeterModel::A, "DP5_btnnS", false},
        ButtonCase{"A_NoTemperature", MeterModel::A, "DP4_btnTempC", false},
        ButtonCase{"A_NoVadc", MeterModel::A, "DP3_VADC", false},
        ButtonCase{"A_NoAadc", MeterModel::A, "DP7_btnAADC", false},
        ButtonCase{"B_TempC", MeterModel::B, "DP4_btnTempC", true, "   ℃   ", "dxbarDP4", 4, 8},
        ButtonCase{"C_TempF", MeterModel::C, "DP4_btnTempF", true, "   ℉   ", "dxbarDP4", 4, 9},
        ButtonCase{"C_Diode", MeterModel::C, "DP5_btnDIODE", true, "DIOD", "barDP5", 5, 13},
        ButtonCase{"A_Vfc", MeterModel::A, "DP2_BtnVFC", true, "VFC", "barPD2", 2, 30},
        ButtonCase{"C_PulseOutput", MeterModel::C, "DP9_btnPluseO", true, "PLUSE_O", "DP9_uA", 9, 29},
        ButtonCase{"B_NoPulseOutput", MeterModel::B, "DP9_btnPluseO", false},
        ButtonCase{"B_UaAcDc", MeterModel::B, "DP9_btnuAADC", true, "uAAC+DC", "DP9_uA", 9, 19},
        ButtonCase{"C_Clamp600ADC", MeterModel::C, "btn600ADC", true, "ADC", "barDP_600A", 10, 27},
        ButtonCase{"C_Clamp600AAC", MeterModel::C, "btn600AAC", true, "AAC", "barDP_600A", 10, 28},
        ButtonCase{"B_NoClamp", MeterModel::B, "btn600ADC", false},
        ButtonCase{"C_Hz", MeterModel::C, "DP6_btnHz", true, "Hz%", "barDP6", 6, 15},
        ButtonCase{"C_MaAcDc", MeterModel::C, "DP8_btnmAADC", true, "mAAC+DC", "DP8_mA", 8, 22}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FunctionButtons, CountsPerModel) {
    EXPECT_EQ(ProfileFor(MeterModel::A).FunctionButtons.size(), 16u);
    EXPECT_EQ(ProfileFor(MeterModel::B).FunctionButtons.size(), 25u);
    EXPECT_EQ(ProfileFor(MeterModel::C).FunctionButtons.size(), 28u);
}

// The button table, the group map, the ribbon bars and the frame set must agree with each other.
TEST(FunctionButtons, AgreeWithGroupMapRibbonAndFrames) {
    for (MeterModel m : {MeterModel::A, MeterModel::B, MeterModel::C}) {
        const ModelProfile& p = ProfileFor(m);
        // The front ribbon tab is taken as the function tab; every button's Bar must name one of
        // its groups.
        const RibbonTab functionTab = RibbonTabsFor(m).front();
        for (const FunctionButton& b : p.FunctionButtons) {
            SCOPED_TRACE(b.Name.toStdString());
            // Code 29 is the pulse output, as the message says. It is the one code expected to
            // have no group in the map, while every other button's group must match the map's.
            if (b.MeasureCode == 29) {
                EXPECT_EQ(p.Groups.GroupOf(29), FunctionGroupMap::NoGroup) << "pulse output is set by the decoder";
            } else {
                EXPECT_EQ(p.Groups.GroupOf(b.MeasureCode), b.Group);
            }
            const auto bar = std::find_if(functionTab.Groups.begin(), functionTab.Groups.end(),
                                          [&](const RibbonGroup& g) { return g.Name == b.Bar; });
            // The ASSERT ends this test at the first button whose bar is missing, before bar is
            // dereferenced.
            ASSERT_NE(bar, functionTab.Groups.end());
            EXPECT_EQ(bar->Tag, b.Tag());
            // Every offered button's measure code must also be carried by the model's frame set.
            EXPECT_TRUE(p.Frames.CarriesFunction(b.MeasureCode));
        }
    }
}

// texts and features are aggregates filled in field order by the cases below.
struct ProfileCase {
    MeterModel model;
    ModelTexts texts;
    ModelFeatures features;
    bool recalledKeepsGroup;
};

class ModelProfileTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ModelProfileTest, TextsAndFeatures) {
    const ProfileCase& c = GetParam();
    const ModelProfile& p = ProfileFor(c.model);
    EXPECT_EQ(p.Model, c.model);
    EXPECT_EQ(p.Texts.ApplicationTitle, c.texts.ApplicationTitle);
    EXPECT_EQ(p.Texts.MainCaption, c.texts.MainCaption);
    EXPECT_EQ(p.Texts.AboutProduct, c.texts.AboutProduct);
    EXPECT_EQ(p.Texts.AboutVersion, c.texts.AboutVersion);
    EXPECT_EQ(p.Texts.HelpFileName, c.texts.HelpFileName);
    EXPECT_EQ(p.Texts.RecordChartTitle, c.texts.RecordChartTitle);
    const ModelFeatures& f = p.Features;
    EXPECT_EQ(f.Has600A, c.features.Has600A);
    EXPECT_EQ(f.HasPulseOutput, c.features.HasPulseOutput);
    EXPECT_EQ(f.HasFreqDuty, c.features.HasFreqDuty);
    EXPECT_EQ(f.HasClockSync, c.features.HasClockSync);
    EXPECT_EQ(f.HasRecordTime, c.features.HasRecordTime);
    EXPECT_EQ(f.HasPeak, c.features.HasPeak);
    EXPECT_EQ(p.RecalledKeepsGroup, c.recalledKeepsGroup);
}

// Feature flags are listed in field order: Has600A, HasPulseOutput, HasFreqDuty, HasClockSync,
// HasRecordTime, HasPeak. So B has only HasPeak set and C has all six. A's {} leaves each flag at
// its default.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelProfileTest,
    ::testing::Values(
        ProfileCase{MeterModel::A,
                    {"QV560A", "QV560A ", "QV560A", "1.00", "QV560A.pdf", "Korva 560A The Curent Function Data Record"},
                    {},
                    false},
        ProfileCase{MeterModel::B,
                    {"QV560B", "QV560B ", "QV560B", "1.00", "QV560B.pdf", "Korva 560B The Curent Function Data Record"},
                    {false, false, false, false, false, true},
                    false},
        ProfileCase{MeterModel::C,
                    {"QV560B", "QV560C", "QV560C", "1.00", "UserManual.pdf", "The Curent Function Data Record"},
                    {true, true, true, true, true, true},
                    true}));

} // namespace
