// Pulse-output readings (measure code 29): the pulse panel, its row and the pages in QV560C; an
// ordinary reading in QV560A and QV560B.
#include "tests/meter/live/LiveDecodeFixtures.h"

#include "models/TMeasureCode.h"

using namespace live;

namespace {

// decimals affects only the width text. In the examples, frequency and duty always show one
// decimal, while width 0.25 with 3 decimals reads "0.250" and 10 with 0 reads "10".
struct PulseCase {
    float freq, duty, width;
    uint8_t decimals;
    const char* freqText;
    const char* dutyText;
    const char* widthText;
};

class LivePulseOutputTest : public ::testing::TestWithParam<PulseCase> {};

TEST_P(LivePulseOutputTest, PanelRowGroupAndPages) {
    const PulseCase c = GetParam();
    LiveCore m(MeterModel::C);
    // A plain reading first leaves one row and one point, so the test can show that pulse output
    // empties them.
    m.Feed(Reading{}.Code(mcVDC));
    ASSERT_EQ(m.Points(), 1);
    int waves = 0;
    // Counts calls of the recorder's wave hook; exactly one call is expected per pulse reading.
    m.core.Recorder().DrawPulseWave = [&] { ++waves; };
    m.Feed(PulseReading{0, 0, 1, c.freq, c.duty, c.width, c.decimals});

    const WindowState& w = m.core.Window();
    // Page 1 is expected after the pulse reading; the plain reading at the end returns to page 0.
    EXPECT_EQ(w.PageIndex, 1);
    EXPECT_EQ(w.lblFreq, c.freqText);
    EXPECT_EQ(w.lblDuty, c.dutyText);
    EXPECT_EQ(w.lblWidth, c.widthText);
    // The main and aux strings take the frequency and duty texts; the width is kept only as a
    // number.
    EXPECT_EQ(m.core.Reading().FMainValueStr, c.freqText);
    EXPECT_EQ(m.core.Reading().FAuxValueStr, c.dutyText);
    EXPECT_DOUBLE_EQ(m.core.Reading().FFreqWidth, c.width);
    EXPECT_DOUBLE_EQ(m.core.Receiver().FMainValue, c.freq);
    EXPECT_DOUBLE_EQ(m.core.Receiver().FAuxValue, c.duty);

    ASSERT_EQ(m.Pulse()->RecordCount(), 1);
    // Reads row 0 of the pulse table by column name.
    auto cell = [&](const char* col) { return m.Pulse()->Values().DisplayText(0, m.Pulse()->FieldIndex(col)); };
    EXPECT_EQ(cell("No"), "1");
    EXPECT_EQ(cell("Freq"), c.freqText);
    EXPECT_EQ(cell("Duty"), c.dutyText);
    EXPECT_EQ(cell("Width"), c.widthText);
    EXPECT_EQ(cell("Remark"), "");
    // DateTime is filled, unlike Remark, which stays empty.
    EXPECT_FALSE(m.Pulse()->Values().IsNull(0, m.Pulse()->FieldIndex("DateTime")));
    EXPECT_EQ(waves, 1);

    EXPECT_EQ(m.Rows(), 0) << "a new function empties the main table";
    EXPECT_EQ(m.Points(), 0) << "no point for pulse output; the chart was emptied";
    // Pulse output has display code 9, and the tag is 90.
    EXPECT_EQ(m.core.Display().FDP_Code(), 9);
    EXPECT_EQ(m.core.LcdPanel().HighlightTag, 90);

    m.Feed(Reading{}.Code(mcVDC));
    EXPECT_EQ(w.PageIndex, 0);
}

// Worked rounding: 12.25 with one decimal reads "12.3", and 48.75 reads "48.8". A width of 0 with
// 2 decimals still prints as "0.00".
INSTANTIATE_TEST_SUITE_P(Examples, LivePulseOutputTest,
                         ::testing::Values(PulseCase{1000.0f, 25.0f, 0.25f, 3, "1000.0", "25.0", "0.250"},
                                           PulseCase{50.0f, 50.0f, 10.0f, 0, "50.0", "50.0", "10"},
                                           PulseCase{2.5f, 12.25f, 48.75f, 1, "2.5", "12.3", "48.8"},
                                           PulseCase{10000.0f, 0.0f, 0.0f, 2, "10000.0", "0.0", "0.00"}));

TEST_F(LiveDecodeC, PulseOutputIgnoresFlagsAndDisplayBytes) {
    PulseReading p;
    p.Status2 = 0x04; // no-record: not consulted for pulse output
    m.Feed(p);
    // The pulse row is written even though the no-record bit is set.
    EXPECT_EQ(m.Pulse()->RecordCount(), 1);
}

// In models A and B measure code 29 takes the ordinary path: no page switch, no pulse table, and
// one row and one point.
TEST_P(LiveDecodeAB, MeasureCode29IsAnOrdinaryReading) {
    Reading r;
    r.Measure = mcPulseOut;
    r.Main = 3.25f;
    // The high nibble 2 gives two decimals, so 3.25 reads "3.25".
    r.Display = 0x20;
    r.Unit = 9; // mA DC
    m.Feed(r);
    EXPECT_EQ(m.core.Window().PageIndex, 0);
    EXPECT_EQ(m.Pulse(), nullptr);
    EXPECT_EQ(m.core.Reading().FMainValueStr, "3.25");
    EXPECT_DOUBLE_EQ(m.core.Receiver().FMainValue, 3.25);
    ASSERT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Cell(0, "mainValue"), "3.25");
    // Unit code 9 is stored as "mADC".
    EXPECT_EQ(m.Cell(0, "mainUnit"), "mADC");
    EXPECT_EQ(m.Points(), 1);
}

} // namespace
