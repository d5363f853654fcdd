// Live readings decoded end to end through a TMainCore of each model, the fields of a reading:
// status flags and the aggregate code, the main and aux display bytes, where the optional fields
// lie, unit and range codes.
#include "tests/meter/live/LiveDecodeFixtures.h"

#include "meter/live/ReadingState.h"
#include "models/TMeasureCode.h"

#include <algorithm>

using namespace live;

namespace {

// s1 and s2 are the two status bytes, and flags is the expected 16-character StatusFlags. shown
// lists the mode controls that must be visible; the rest of the modes list must be hidden.
struct FlagCase {
    uint8_t s1, s2;
    const char* flags;
    bool aggregateVisible;
    const char* aggregate; // caption; nullptr: unchanged
    std::vector<LcdControl> shown;
};

class LiveStatusFlagsTest : public ::testing::TestWithParam<std::tuple<MeterModel, FlagCase>> {};

TEST_P(LiveStatusFlagsTest, FlagsModeLabelsAndAggregate) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    // A caption is set before feeding so that the nullptr cases can prove the caption was left
    // untouched.
    m.core.LcdPanel()[LcdControl::lblAggregate].Text = QStringLiteral("Max");
    Reading r;
    r.RawFlags = true;
    r.Status1 = c.s1;
    r.Status2 = c.s2;
    // Status1 bit 0x01 announces an aux field, 0x02 an auto-save time and 0x08 a bar, so each one
    // is supplied only when its bit is set.
    if (c.s1 & 0x01)
        r.Aux = AuxField{0.5f, 0x30, 19};
    if (c.s1 & 0x02)
        r.AutoSave = 5;
    if (c.s1 & 0x08)
        r.Bar = 1.0f;
    m.Feed(r);

    // Bit i of Status1 is character i and bit j of Status2 is character 8+j, lowest bit first. For
    // example, 0x05 sets characters 0 and 2.
    EXPECT_EQ(m.core.Reading().StatusFlags, QString::fromLatin1(c.flags));
    EXPECT_EQ(m.Lcd(LcdControl::lblAggregate).Visible, c.aggregateVisible);
    EXPECT_EQ(m.Lcd(LcdControl::lblAggregate).Text, c.aggregate ? QString::fromLatin1(c.aggregate) : "Max");
    // The aggregate code is character 14 followed by character 13. For example, Status2 0x60 gives
    // "11" (MIN), 0x20 gives "01" (MAX), 0x40 gives "10" (AVG), and 0 gives "00", which hides the
    // caption.
    EXPECT_EQ(m.core.Reading().FMaxMin_code, QString(QChar(c.flags[14])) + QChar(c.flags[13]));
    const LcdControl modes[] = {LcdControl::lblSto,  LcdControl::lblRel,  LcdControl::lblPeak,
                                LcdControl::lblHold, LcdControl::lblAuto, LcdControl::imgFlash};
    for (LcdControl mode : modes) {
        const bool expected = std::find(c.shown.begin(), c.shown.end(), mode) != c.shown.end();
        EXPECT_EQ(m.Lcd(mode).Visible, expected) << m.core.LcdPanel().Layout()[mode].Name.toStdString();
    }
    EXPECT_EQ(m.Rows(), 1) << "flags other than no-record do not keep the reading out";
}

INSTANTIATE_TEST_SUITE_P(
    Flags, LiveStatusFlagsTest,
    ::testing::Combine(
        ::testing::ValuesIn(kModels),
        ::testing::Values(
            // 0x05/0x60: indexes 0 and 2, 13 and 14; aux decoded; MIN.
            FlagCase{0x05, 0x60, "1010000000000110", true, "MIN", {}},
            FlagCase{0x00, 0x20, "0000000000000100", true, "MAX", {}},
            FlagCase{0x00, 0x40, "0000000000000010", true, "AVG", {}},
            FlagCase{0x00, 0x00, "0000000000000000", false, nullptr, {}},
            FlagCase{0x02, 0x00, "0100000000000000", false, nullptr, {LcdControl::lblSto}},
            FlagCase{0xF0, 0x03, "0000111111000000", false, nullptr,
                     {LcdControl::lblRel, LcdControl::lblPeak, LcdControl::lblHold, LcdControl::lblAuto,
                      LcdControl::imgFlash}},
            FlagCase{0x20, 0x00, "0000010000000000", false, nullptr, {}})));

TEST_P(LiveDecodeEveryModel, AggregateHiddenKeepsTheLastCaption) {
    Reading r;
    r.Status2 = 0x60;
    m.Feed(r);
    // Hiding the aggregate does not clear the caption; only the code returns to "00".
    EXPECT_EQ(m.Lcd(LcdControl::lblAggregate).Text, "MIN");
    r.Status2 = 0;
    m.Feed(r);
    EXPECT_FALSE(m.Lcd(LcdControl::lblAggregate).Visible);
    EXPECT_EQ(m.Lcd(LcdControl::lblAggregate).Text, "MIN");
    EXPECT_EQ(m.core.Reading().FMaxMin_code, "00");
}

struct MainStateCase {
    uint8_t display;
    float value;
    const char* text;
    double fieldValue;
    bool recorded;
};

class LiveMainStateTest : public ::testing::TestWithParam<std::tuple<MeterModel, MainStateCase>> {};

TEST_P(LiveMainStateTest, TextValueAndRecording) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    m.Feed(Reading{}.Value(c.value, c.display));
    EXPECT_EQ(m.core.Reading().FMainValueStr, c.text);
    EXPECT_EQ(m.Lcd(LcdControl::lblMainValue).Text, c.text);
    EXPECT_TRUE(m.Lcd(LcdControl::lblMainValue).Visible);
    EXPECT_DOUBLE_EQ(m.core.Receiver().FMainValue, c.fieldValue);
    // The display byte splits into FMain_dot (high nibble) and FMain_vst (low nibble). For
    // example, 0x31 gives dot 3 and state 1, which reads "OL".
    EXPECT_EQ(m.core.Reading().FMain_dot, c.display >> 4);
    EXPECT_EQ(m.core.Reading().FMain_vst, c.display & 0x0F);
    // Rows and points follow the same rule; a reading in any state other than 0 adds neither.
    EXPECT_EQ(m.Rows(), c.recorded ? 1 : 0);
    EXPECT_EQ(m.Points(), c.recorded ? 1 : 0);
}

// With state 0, dot gives the decimals: 0x30 formats 1.2345 as "1.235", and 0x00 uses the general
// format "12.5". With state 3, dot places the point in the dashes, so 0x13 reads "----.-".
INSTANTIATE_TEST_SUITE_P(
    DisplayByte, LiveMainStateTest,
    ::testing::Combine(::testing::ValuesIn(kModels),
                       ::testing::Values(MainStateCase{0x30, 1.2345f, "1.235", 1.2345f, true},
                                         MainStateCase{0x40, -0.5f, "-0.5000", -0.5, true},
                                         MainStateCase{0x00, 12.5f, "12.5", 12.5, true},
                                         MainStateCase{0x31, 1.5f, "OL", 0, false},
                                         MainStateCase{0x32, 1.5f, "-OL", 0, false},
                                         // no dash pattern for 0 decimals: the general format
                                         MainStateCase{0x03, 7.25f, "7.25", 0, false},
                                         MainStateCase{0x13, 7.25f, "----.-", 0, false},
                                         MainStateCase{0x23, 7.25f, "---.--", 0, false},
                                         MainStateCase{0x33, 7.25f, "--.---", 0, false},
                                         MainStateCase{0x43, 7.25f, "-.----", 0, false},
                                         MainStateCase{0x14, 1.5f, "LEAD", 0, false},
                                         MainStateCase{0x15, 1.5f, "DISC", 0, false},
                                         MainStateCase{0x16, 1.5f, "Lo", 0, false},
                                         MainStateCase{0x17, 1.5f, "Hi", 0, false},
                                         // states without a text keep the number, still not a value
                                         MainStateCase{0x28, 1.5f, "1.50", 0, false})));

struct AuxStateCase {
    uint8_t display;
    float value;
    const char* text;
    double fieldValue;
};

class LiveAuxStateTest : public ::testing::TestWithParam<std::tuple<MeterModel, AuxStateCase>> {};

TEST_P(LiveAuxStateTest, TextValueLabelsAndRow) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    Reading r;
    // Aux unit code 19 is the one shown as "kHz".
    r.Aux = AuxField{c.value, c.display, 19};
    m.Feed(r);
    EXPECT_EQ(m.core.Reading().FAuxValueStr, c.text);
    EXPECT_DOUBLE_EQ(m.core.Receiver().FAuxValue, c.fieldValue);
    EXPECT_EQ(m.Lcd(LcdControl::lblAuxValue).Text, c.text);
    EXPECT_EQ(m.Lcd(LcdControl::lblAuxUnit).Text, "kHz");
    EXPECT_TRUE(m.Lcd(LcdControl::lblAuxValue).Visible);
    EXPECT_TRUE(m.Lcd(LcdControl::lblAuxUnit).Visible);
    ASSERT_EQ(m.Rows(), 1) << "the aux state does not keep the reading out";
    EXPECT_EQ(m.Cell(0, "auxValue"), c.text);
    EXPECT_EQ(m.Cell(0, "auxUnit"), "kHz");

    // A reading without aux hides both labels and leaves both cells of the second row empty.
    m.Feed(Reading{});
    EXPECT_FALSE(m.Lcd(LcdControl::lblAuxValue).Visible);
    EXPECT_FALSE(m.Lcd(LcdControl::lblAuxUnit).Visible);
    EXPECT_EQ(m.core.Receiver().FAuxValue, 0.0) << "reset before each frame";
    ASSERT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Cell(1, "auxValue"), "");
    EXPECT_EQ(m.Cell(1, "auxUnit"), "");
}

// The aux states differ from the main ones: low nibble 6 gives dashes rather than "Lo", 1 and 2
// give OL and -OL, and 4 gives dashes. With state 0 at dot 2, 2.5 reads "2.50". Every state other
// than 0 stores a field value of 0.
INSTANTIATE_TEST_SUITE_P(DisplayByte, LiveAuxStateTest,
                         ::testing::Combine(::testing::ValuesIn(kModels),
                                            ::testing::Values(AuxStateCase{0x20, 2.5f, "2.50", 2.5},
                                                              AuxStateCase{0x26, 2.5f, "---.--", 0}, // not "Lo"
                                                              AuxStateCase{0x14, 2.5f, "----.-", 0},
                                                              AuxStateCase{0x21, 2.5f, "OL", 0},
                                                              AuxStateCase{0x22, 2.5f, "-OL", 0},
                                                              AuxStateCase{0x04, 2.5f, "2.5", 0})));

// Where the optional fields lie: aux at 15..20, the bar after it, the auto-save time after both.
struct LayoutCase {
    // minutes is the auto-save time fed to the reading, and relTime is the label text expected
    // from it.
    bool aux, bar;
    uint16_t minutes;
    const char* relTime;
};

class LiveFieldLayoutTest : public ::testing::TestWithParam<std::tuple<MeterModel, LayoutCase>> {};

TEST_P(LiveFieldLayoutTest, BarAndAutoSaveTimePositions) {
    const auto& [model, c] = GetParam();
    LiveCore m(model);
    Reading r;
    if (c.aux)
        r.Aux = AuxField{-3.5f, 0x10, 1};
    if (c.bar)
        r.Bar = 1.23456f;
    // Worked texts: 125 minutes reads "H 2: 5", and 600 reads "H 10: 0".
    r.AutoSave = c.minutes;
    m.Feed(r);

    EXPECT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Lcd(LcdControl::lblRelTime).Text, c.relTime);
    EXPECT_TRUE(m.Lcd(LcdControl::lblRelTime).Visible);
    // The store label is shown in every case, including 0 minutes.
    EXPECT_TRUE(m.Lcd(LcdControl::lblSto).Visible);
    EXPECT_EQ(m.core.Reading().FBarISView, c.bar);
    EXPECT_EQ(m.Lcd(LcdControl::cht1).Visible, c.bar);
    if (c.bar) {
        // The bar 1.23456 is kept to four decimals as 1.2346, and the axis title shows two
        // decimals, "1.23".
        EXPECT_DOUBLE_EQ(m.core.Receiver().FBarValue, 1.2346);
        EXPECT_EQ(m.core.LcdPanel().Gauge.AxisTitle, "1.23");
    } else {
        EXPECT_EQ(m.core.Receiver().FBarValue, 0.0);
    }
    if (c.aux) {
        EXPECT_EQ(m.core.Reading().FAuxValueStr, "-3.5");
    }

    // A reading without an auto-save time hides both labels again.
    m.Feed(Reading{});
    EXPECT_FALSE(m.Lcd(LcdControl::lblRelTime).Visible);
    EXPECT_FALSE(m.Lcd(LcdControl::lblSto).Visible);
}

INSTANTIATE_TEST_SUITE_P(Positions, LiveFieldLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kModels),
                                            ::testing::Values(LayoutCase{false, false, 0, "H 00:0"},
                                                              LayoutCase{false, false, 59, "H 00:59"},
                                                              LayoutCase{true, false, 60, "H 01:00"},
                                                              LayoutCase{false, true, 61, "H 1: 1"},
                                                              LayoutCase{true, true, 600, "H 10: 0"},
                                                              LayoutCase{true, true, 125, "H 2: 5"})));

TEST_P(LiveDecodeEveryModel, UnitCodesGiveStoredTextsAndPanelLabels) {
    Reading r;
    r.Code(mcOHM);
    r.Unit = 16;
    m.Feed(r);
    // Unit code 16 is stored as "kΩ" and labelled "KΩ" on the panel.
    EXPECT_EQ(m.core.Reading().FMainUnitStr, QString::fromUtf8("kΩ"));
    EXPECT_EQ(m.Lcd(LcdControl::lblMainUnitA).Text, QString::fromUtf8("KΩ"));
    EXPECT_EQ(m.Cell(0, "mainUnit"), QString::fromUtf8("kΩ"));
    // Unit code 40 has no text. The stored unit becomes empty, the panel keeps "KΩ", and the
    // reading still adds a row.
    r.Unit = 40; // unknown: empty text, labels unchanged, still recorded
    m.Feed(r);
    EXPECT_EQ(m.core.Reading().FMainUnitStr, "");
    EXPECT_EQ(m.Lcd(LcdControl::lblMainUnitA).Text, QString::fromUtf8("KΩ"));
    EXPECT_EQ(m.Rows(), 2);
}

TEST_P(LiveDecodeEveryModel, RangeCodeSelectsTheRangeInfo) {
    m.Feed(Reading{}.Code(mcVDC, 2));
    EXPECT_EQ(m.core.Reading().FRange_Code, 2);
    // Range code 2 of V DC spans ±40 on model A and ±60 on the others. The same bounds go into the
    // row's RangMin and RangMax.
    const int hi = GetParam() == MeterModel::A ? 40 : 60;
    EXPECT_EQ(m.core.Ranges().FRangeMin, -hi);
    EXPECT_EQ(m.core.Ranges().FRangeMax, hi);
    ASSERT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Cell(0, "RangMin"), QString::number(-hi));
    EXPECT_EQ(m.Cell(0, "RangMax"), QString::number(hi));
}

// Runs this file's LiveDecodeEveryModel tests once per model in kModels, named by ModelParamName.
INSTANTIATE_TEST_SUITE_P(Models, LiveDecodeEveryModel, ::testing::ValuesIn(kModels), ModelParamName);

} // namespace
