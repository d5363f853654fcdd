// Each program as a user starts it, connected to the simulated meter of its model and showing a
// few readings: the window is saved as /tmp/qv560<model>_program.png for a person to look at.
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "tests/common/SimLink.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ProgramScreenshot : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        QDir(dir.path()).mkdir("SystemIni");
        TPubShareInfo::SetDefaultProgramFolder(dir.path());
        Sim.Reset(0);
        MessageSeam::SetHandler(
            [](MessageSeam::Kind, const QString&, const QString&, auto) { return QMessageBox::Ok; });
    }
    void TearDown() override {
        MessageSeam::SetHandler(nullptr);
        TPubShareInfo::SetDefaultProgramFolder(QString());
        Sim.Reset(0);
    }

    SimControls& Sim = SimControls::Get();
    QTemporaryDir dir;
};

TEST_P(ProgramScreenshot, ConnectedToTheSimulatedMeter) {
    const char letter = GetParam();
    Sim.SetModel(letter);
    TCP2110Options options;
    options.DLLName = SimControls::LibraryPath();
    options.WatchDevices = false;
    Program program(ProfileFor(MeterModelFromLetter(letter)), options);
    TMainFrm& w = program.MainFrm();
    program.ShowMainForm();
    // The offscreen screen is small; show the window at the size of a common laptop screen.
    w.showNormal();
    w.resize(1366, 700);
    w.findChild<QToolButton*>("btnConn")->click();
    ASSERT_TRUE(w.Link().Connected());
    for (int i = 0; i < 12; ++i) {
        Sim.AdvanceTime(333);
        WaitUntil([&] { return program.DMFrm().cds560->RecordCount() > i; }, 10000);
    }
    ASSERT_GE(program.DMFrm().cds560->RecordCount(), 5);
    WaitUntil([] { return false; }, 200); // let the charts catch up
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(QDir::temp().filePath(QStringLiteral("qv560%1_program.png").arg(QChar(letter).toLower())));
}

INSTANTIATE_TEST_SUITE_P(Models, ProgramScreenshot, ::testing::Values('A', 'B', 'C'),
                         [](const auto& info) { return std::string(1, info.param); });

} // namespace
