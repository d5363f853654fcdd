// The road of a reading through the whole program: the simulated bridge and meter, the link and
// its reader thread, the frame timer, the decoder, the LCD panel, the ribbon and the record table.
#include "meter/frames/MeterFrame.h"
#include "meter/live/LcdPanelState.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/lcd/TLcdPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class LiveReadingEndToEnd : public ProgramFixture {
protected:
    QString Text(LcdControl c) { return window->Core().LcdPanel()[c].Text; }
    bool Shown(LcdControl c) { return window->Core().LcdPanel()[c].Visible; }
    QString StatusPanel(int i) {
        return window->findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(i))->text();
    }
};

TEST_F(LiveReadingEndToEnd, ConnectShowsTheMetersReadingsAndRecordsThem) {
    Start(MeterModel::C);
    EXPECT_EQ(Text(LcdControl::lblMainValue), "-.----");
    Button("btnConn")->click();
    EXPECT_EQ(StatusPanel(0), "Connected");
    EXPECT_TRUE(window->Ribbon().ShowTabGroups());
    EXPECT_TRUE(window->Core().Receiver().tmr1.isActive());

    ASSERT_TRUE(Run(400, [&] { return Rows() >= 1; })) << "no reading arrived";
    EXPECT_NE(Text(LcdControl::lblMainValue), "-.----");
    EXPECT_EQ(Text(LcdControl::lblMainUnitA), "V");
    EXPECT_EQ(Text(LcdControl::lblMainUnitB), "DC");
    EXPECT_EQ(window->Core().Reading().FMeasure_Code, 2);
    EXPECT_EQ(window->Core().LcdPanel().HighlightTag, 30) << "the V--- group";
    EXPECT_TRUE(Button("DP3_btnVDC")->isEnabled());
    EXPECT_FALSE(Button("DP5_btnOHM")->isEnabled());
    EXPECT_EQ(window->DMFrm().cds560->Values().TextAt(0, 4), Text(LcdControl::lblMainValue));
    EXPECT_EQ(window->Core().cht2().Series().Count(), Rows());
    EXPECT_EQ(window->LcdPanel().findChild<QLabel*>("lblMainValue")->text(), Text(LcdControl::lblMainValue))
        << "the widget mirrors the state";
}

TEST_F(LiveReadingEndToEnd, SwitchingTheMetersFunctionChangesPanelUnitsAndGroup) {
    Start(MeterModel::C);
    Button("btnConn")->click();
    ASSERT_TRUE(Run(400, [&] { return Rows() >= 1; }));

    // Within the group the ribbon offers the other function.
    Button("DP3_VADC")->click();
    ASSERT_TRUE(Run(400, [&] { return window->Core().Reading().FMeasure_Code == 4; }));
    EXPECT_EQ(Text(LcdControl::lblMainUnitB), "AC+DC");

    // Turning the meter's own switch to frequency: another group.
    const auto frame = window->Core().Frames().FunctionFrames(15);
    ASSERT_TRUE(window->Link().Transmit(frame.data(), uint32_t(frame.size()), nullptr));
    ASSERT_TRUE(Run(400, [&] { return window->Core().Reading().FMeasure_Code == 15; }));
    EXPECT_EQ(window->Core().LcdPanel().HighlightTag, 60);
    EXPECT_TRUE(Button("DP6_btnHz")->isEnabled());
    EXPECT_FALSE(Button("DP3_btnVDC")->isEnabled());
    EXPECT_EQ(Rows(), 1) << "a new function empties the table before its first reading";
}

TEST_F(LiveReadingEndToEnd, UnpluggingTheOpenDeviceShowsTheMessageAndBlanksThePanel) {
    Start(MeterModel::C);
    Button("btnConn")->click();
    ASSERT_TRUE(Run(400, [&] { return Rows() >= 1; }));
    Sim.Unplug(nullptr);
    window->Link().DeviceChange(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, SimHidUart_DefaultPath);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "USB interface cable is not connected properly, please check and re-try.");
    EXPECT_EQ(StatusPanel(0), "DisConnected");
    EXPECT_EQ(Text(LcdControl::lblMainValue), "-.----");
    EXPECT_FALSE(Shown(LcdControl::lblMainUnitA));
    EXPECT_EQ(window->findChild<QListWidget*>("lstDevices")->count(), 0);
    EXPECT_EQ(window->Link().DeviceName(), "");
}

TEST_F(LiveReadingEndToEnd, ConnectWithoutADeviceHidesTheGroupsSilently) {
    Sim.Unplug(nullptr);
    Start(MeterModel::C);
    Button("btnConn")->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(StatusPanel(0), "");
    EXPECT_FALSE(window->Ribbon().ShowTabGroups());
    EXPECT_TRUE(window->Core().Receiver().tmr1.isActive());
}

TEST_F(LiveReadingEndToEnd, DisconnectWhileNotConnectedBlanksAndSaysDisconnected) {
    Start(MeterModel::C);
    Button("btnDisConn")->click();
    EXPECT_EQ(StatusPanel(0), "DisConnected");
    EXPECT_EQ(Text(LcdControl::lblMainValue), "-.----");
}

TEST_F(LiveReadingEndToEnd, DeviceListSortsSerialsWithoutRegardToCase) {
    Start(MeterModel::C);
    Sim.Unplug(nullptr);
    Sim.Plug("B7", "/dev/hidraw-sim7");
    Sim.Plug("a3", "/dev/hidraw-sim3");
    window->Link().DeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, "/dev/hidraw-sim3");
    auto* list = window->findChild<QListWidget*>("lstDevices");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "a3");
    EXPECT_EQ(list->item(1)->text(), "B7");
    EXPECT_EQ(window->Link().DeviceName(), "a3");
}

TEST_F(LiveReadingEndToEnd, PulseOutputShowsItsPagesAndTable) {
    Start(MeterModel::C);
    Button("btnConn")->click();
    ASSERT_TRUE(Run(400, [&] { return Rows() >= 1; }));
    const auto frame = window->Core().Frames().FunctionFrames(29);
    ASSERT_TRUE(window->Link().Transmit(frame.data(), uint32_t(frame.size()), nullptr));
    ASSERT_TRUE(Run(400, [&] { return window->DMFrm().cds_2->RecordCount() >= 1; }));
    for (const char* pc : {"cxPageControl1", "cxPageControl2", "cxPageControl3"})
        EXPECT_EQ(window->findChild<QStackedWidget*>(pc)->currentIndex(), 1) << pc;
    EXPECT_FALSE(window->findChild<QLabel*>("lblFreq")->text().isEmpty());
    EXPECT_EQ(window->Core().cht3().Series().Count(), 800) << "the waveform of the new row";
}

// A frame cut short by the end of a connection stays in the receive list; the new connection's
// first bytes complete it and its checksum fails. The new connection's readings must not wait
// behind what is left of it, nor be lost with it: each one the meter sends is recorded.
class ReconnectEndToEnd : public LiveReadingEndToEnd, public ::testing::WithParamInterface<MeterModel> {
protected:
    // Connects, leaves the start of a frame in the receive list, and connects again.
    void ReconnectAfter(const QByteArray& cut) {
        Start(GetParam());
        Button("btnConn")->click();
        ASSERT_TRUE(Run(400, [&] { return Rows() >= 1; }));
        ASSERT_EQ(
            Sim.QueueBytes(nullptr, reinterpret_cast<const uint8_t*>(cut.constData()), uint32_t(cut.size())),
            0);
        const QStringList& list = window->Core().Receiver().FReciveSL;
        ASSERT_TRUE(WaitUntil([&] { return list.size() == cut.size(); }));
        Button("btnDisConn")->click();
        Button("btnConn")->click();
        ASSERT_TRUE(window->Link().Connected());
        ASSERT_EQ(list.size(), cut.size()) << "connecting leaves the list as it was";
    }
    void EveryReadingIsRecorded() {
        const int before = Rows();
        for (int reading = 1; reading <= 3; ++reading)
            ASSERT_TRUE(Run(333, [&] { return Rows() == before + reading; })) << "reading " << reading;
    }
};

TEST_P(ReconnectEndToEnd, AFrameLeftOneByteShortDoesNotHoldUpTheNewConnection) {
    ReconnectAfter(MeterFrame::Build(MeterFrame::fcLive, QByteArray(13, '\x01')).chopped(1));
    EveryReadingIsRecorded();
}

TEST_P(ReconnectEndToEnd, AFrameLeftWithItsLengthOnlyTakesNoReadingWithIt) {
    // It claims 13 bytes more: the acknowledgement of the stream's start (9) and the first 4 bytes
    // of the first reading, which begins inside what it claims.
    ReconnectAfter(MeterFrame::Build(MeterFrame::fcLive, QByteArray(10, '\x01')).left(4));
    EveryReadingIsRecorded();
}

INSTANTIATE_TEST_SUITE_P(Models, ReconnectEndToEnd, ::testing::ValuesIn(kModels), ModelParamName);

} // namespace
