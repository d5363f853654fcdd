// Each program as a user starts it, connected to the simulated meter of its model: a few live
// readings, then the meter's stored records read back with Read-ALL. The window is saved as
// /tmp/qv560<model>_program.png for a person to look at.
#include "tests/ui/window/ProgramFixture.h"
#include "ui/ribbon/ReadDeleteTabControls.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ProgramScreenshot : public ProgramFixture, public ::testing::WithParamInterface<MeterModel> {};

TEST_P(ProgramScreenshot, ConnectedToTheSimulatedMeterAfterReadingBackItsRecords) {
    // Stored V DC records, taken a minute apart from 07:51 on 27 January 2015.
    const SimHidUart_Record stored[] = {
        VdcRecord(Packed(2015, 1, 27, 7, 51, 0), 1.234f), VdcRecord(Packed(2015, 1, 27, 7, 52, 0), 2.5f),
        VdcRecord(Packed(2015, 1, 27, 7, 53, 0), 3.75f), VdcRecord(Packed(2015, 1, 27, 7, 54, 0), 4.125f)};
    ASSERT_EQ(Sim.SetRecords(nullptr, stored, 4), 0);
    Start(GetParam());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Record(12));
    const int live = Rows();

    window->Ribbon().setCurrentIndex(4);
    ASSERT_TRUE(QueryCount("4"));
    CloseProgressDialogsWhenRead(live + 4);
    ReadDeleteTab().btnReadAllData->click();
    StopWatching();
    EXPECT_EQ(Rows(), live + 4);
    EXPECT_EQ(messages, GetParam() == MeterModel::C ? QStringList{"Recall data has been completed."}
                                                    : QStringList{});

    WaitUntil([] { return false; }, 200); // the charts catch up at their own pace
    EXPECT_TRUE(Shot(window, "program"));
}

INSTANTIATE_TEST_SUITE_P(Models, ProgramScreenshot, ::testing::ValuesIn(kModels), ModelParamName);

} // namespace
