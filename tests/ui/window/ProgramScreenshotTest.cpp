// Each program as a user starts it, connected to the simulated meter of its model: a few live
// readings, then the meter's stored records read back with Read-ALL. The window is saved as
// /tmp/qv560<model>_program.png for a person to look at.
#include "meter/memory/ReadAllProgress.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "tests/common/SimLink.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A stored V DC record with three decimals, taken at 07:51 plus `minute` on 27 January 2015.
SimHidUart_Record StoredVdc(int minute, float value) {
    SimHidUart_Record r{};
    r.PackedDateTime = uint32_t(15) | 1u << 6 | 27u << 10 | 7u << 15 | uint32_t(51 + minute) << 20;
    r.Status2 = 0x01; // auto range
    r.MeasureCode = 2;
    r.RangeCode = 1;
    r.MainValue = value;
    r.MainDisplay = 0x30;
    return r;
}

class ProgramScreenshot : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        QDir(dir.path()).mkdir("SystemIni");
        TPubShareInfo::SetDefaultProgramFolder(dir.path());
        Sim.Reset(0);
        MessageSeam::SetHandler([this](MessageSeam::Kind, const QString&, const QString& text, auto) {
            messages << text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        MessageSeam::SetHandler(nullptr);
        TPubShareInfo::SetDefaultProgramFolder(QString());
        Sim.Reset(0);
    }

    SimControls& Sim = SimControls::Get();
    QTemporaryDir dir;
    QStringList messages;
};

TEST_P(ProgramScreenshot, ConnectedToTheSimulatedMeterAfterReadingBackItsRecords) {
    const char letter = GetParam();
    Sim.SetModel(letter);
    const SimHidUart_Record stored[] = {StoredVdc(0, 1.234f), StoredVdc(1, 2.5f), StoredVdc(2, 3.75f),
                                        StoredVdc(3, 4.125f)};
    ASSERT_EQ(Sim.SetRecords(nullptr, stored, 4), 0);
    TCP2110Options options;
    options.DLLName = SimControls::LibraryPath();
    options.WatchDevices = false;
    Program program(ProfileFor(MeterModelFromLetter(letter)), options);
    TMainFrm& w = program.MainFrm();
    RecordTable& table = *program.DMFrm().cds560;
    program.ShowMainForm();
    // The offscreen screen is small; show the window at the size of a common laptop screen.
    w.showNormal();
    w.resize(1366, 700);

    w.findChild<QToolButton*>("btnConn")->click();
    ASSERT_TRUE(w.Link().Connected());
    for (int i = 0; i < 12; ++i) {
        Sim.AdvanceTime(333); // about one reading
        WaitUntil([&] { return table.RecordCount() > i; }, 10000);
    }
    const int live = table.RecordCount();
    ASSERT_GE(live, 5);

    ReadDeleteTabControls& tab = w.ReadDeleteTab();
    w.Ribbon().setCurrentIndex(4);
    tab.btnQueryDataCount->click();
    ASSERT_TRUE(WaitUntil([&] { return tab.barEditDataCount->text() == "4"; }, 10000));
    // QV560C's progress dialog closes itself; in QV560A and QV560B the user closes it with OK
    // once every record is in.
    QTimer poller;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poller, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TSetProgressFrm*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ReadAllProgress* progress = w.Core().StoredRecords().SetProgressFrm();
        const bool done = table.RecordCount() >= live + 4 && progress && !progress->tmr1.isActive();
        if (letter != 'C' && done)
            dialog->btn2->click();
        else if (clock.elapsed() > 60000) {
            ADD_FAILURE() << "the progress dialog is still open";
            dialog->reject();
        }
    });
    poller.start(20);
    tab.btnReadAllData->click();
    poller.stop();
    EXPECT_EQ(table.RecordCount(), live + 4);
    EXPECT_EQ(messages, letter == 'C' ? QStringList{"Recall data has been completed."} : QStringList{});

    WaitUntil([] { return false; }, 200); // the charts catch up at their own pace
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(QDir::temp().filePath(QStringLiteral("qv560%1_program.png").arg(QChar(letter).toLower())));
}

INSTANTIATE_TEST_SUITE_P(Models, ProgramScreenshot, ::testing::Values('A', 'B', 'C'),
                         [](const auto& info) { return std::string(1, info.param); });

} // namespace
