// Start-up and shut-down of each program: the order of data module and main window, what the
// window shows when it is first shown, the About box, Help and Close.
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/charts/ChartPanel.h"
#include "ui/dialogs/TAboutFrm.h"
#include "ui/dialogs/TSetSetParameterFrm.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/lcd/TLcdPanel.h"
#include "ui/ribbon/ReadDeleteTabControls.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Takes the URLs the program asks the desktop to open, instead of opening them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL the catcher is handed, in the order it was given.
    QList<QUrl> Urls;
public slots:
    // Called by name through QDesktopServices::setUrlHandler("file", ..., "Open"), so it must stay
    // a slot with exactly this name.
    void Open(const QUrl& url) { Urls << url; }
};

struct ModelCase {
    MeterModel model;
    // Compared exactly, trailing space included.
    const char* caption;     // after the first showing
    const char* titleBefore; // before it
    // The caption expected on plain and error message boxes.
    const char* appTitle;
    // Expected as a file name inside the program's own folder.
    const char* helpFile;
    const char* product;
    // Whether the Function tab has a "btnPeak" button.
    bool peak;
    QStringList tabs;
    // The titles of the Function tab's direct group boxes, in order.
    QStringList functionGroups;
};

// Lets gtest print a case as its prefix and caption instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ModelCase& c) {
    return os << "QV560" << c.caption;
}

// The spacing is part of each text, because the tab texts are compared exactly.
const QStringList kCommonTabs = {"Function",  "    Range    ",       " Value Model",
                                 "Save Data", "  Read And Delete  ", "  State Of Device  "};

class ProgramStart : public ProgramFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    template <typename T> T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_P(ProgramStart, FirstShowingSetsCaptionTabAndPages) {
    const ModelCase& c = GetParam();
    Create(c.model);
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.titleBefore))
        << "the caption before the first showing";
    program->ShowMainForm();
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->Ribbon().currentIndex(), 0) << "tab Function active";
    QStringList tabs;
    for (int i = 0; i < window->Ribbon().count(); ++i)
        tabs << window->Ribbon().tabText(i);
    EXPECT_EQ(tabs, c.tabs);
    // Index 5 is "  State Of Device  ", which is present in the ribbon but hidden.
    EXPECT_FALSE(window->Ribbon().isTabVisible(5));
    QStringList groups;
    for (auto* box : Find<QWidget>("tabFunction")->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        groups << box->title();
    EXPECT_EQ(groups, c.functionGroups);
    EXPECT_EQ(Find<QToolButton>("btnPeak") != nullptr, c.peak);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // Reading an index before any count has been queried must give exactly one plain box with the
    // application title.
    window->ReadDeleteTab().btnReadIndex->click(); // no count queried yet
    ASSERT_EQ(messages, QStringList{"Please Query Data Count First!"});
    EXPECT_EQ(kinds[0], MessageSeam::Kind::Plain);
    EXPECT_EQ(captions[0], QString::fromLatin1(c.appTitle)) << "a plain box carries the application title";
}

TEST_P(ProgramStart, WorkAreaHasPageControlsOnlyWithPulseOutput) {
    const ModelCase& c = GetParam();
    Create(c.model);
    program->ShowMainForm();
    // Only QV560C has the page controls, the second grid and chart, and the pulse-output table.
    const bool pages = c.model == MeterModel::C;
    for (const char* name : {"cxPageControl1", "cxPageControl2", "cxPageControl3"}) {
        auto* pc = Find<QStackedWidget>(name);
        ASSERT_EQ(pc != nullptr, pages) << name;
        if (pc) {
            EXPECT_EQ(pc->count(), 2) << name;
            EXPECT_EQ(pc->currentIndex(), 0) << name;
        }
    }
    EXPECT_EQ(Find<QWidget>("DBGridEh2") != nullptr, pages);
    EXPECT_EQ(Find<QWidget>("cht3") != nullptr, pages);
    EXPECT_EQ(Find<QWidget>("pnl1") != nullptr, pages);
    EXPECT_EQ(program->DMFrm().cds_2 != nullptr, pages) << "the pulse-output table";
    if (!pages) {
        // The LCD panel, the grid and the record chart fill their regions directly.
        EXPECT_EQ(Find<QWidget>("pnlLCD")->parentWidget()->objectName(), "pnlLeftTop");
        EXPECT_EQ(Find<QWidget>("DBGridEh1")->parentWidget()->objectName(), "pnlGrid");
        EXPECT_EQ(Find<QWidget>("cht2")->parentWidget()->objectName(), "Panel2");
        EXPECT_GT(Find<QWidget>("cht2")->height(), Find<QWidget>("Panel2")->height() / 2);
    }
    EXPECT_EQ(Find<TDBGridEh>("DBGridEh1")->DataSet(), program->DMFrm().cds560) << "the grid is bound";
}

TEST_P(ProgramStart, AboutShowsTheModelsTextsInAFreshBoxEachTime) {
    const ModelCase& c = GetParam();
    Create(c.model);
    QStringList seen;
    // Each click shows the box modally and returns only once it closes, so a zero-time timer
    // queued before the click inspects the box from within its modal loop and then accepts it.
    auto answer = [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<TAboutFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(AboutFrm, box) << "the box is known while it is shown";
            seen << box->windowTitle() + "|" + box->lblProduct->text() + "|" + box->lblVersion->text();
            if (seen.size() == 1)
                box->grab().save(QDir::temp().filePath("qv560_about_" + box->lblProduct->text() + ".png"));
            // If the same box were reused, the second showing would report "changed" and the
            // expected pair would fail.
            box->lblProduct->setText("changed"); // must not survive into the next showing
            box->accept();
        });
    };
    answer();
    Find<QToolButton>("btnAbout")->click();
    // The box's pointer is cleared once it has closed.
    EXPECT_EQ(AboutFrm, nullptr);
    answer();
    Find<QToolButton>("btnAbout")->click();
    const QString expected = QStringLiteral("About...|%1|1.00").arg(QString::fromLatin1(c.product));
    EXPECT_EQ(seen, (QStringList{expected, expected}));
}

TEST_P(ProgramStart, SettingsDialogHasTheClockButtonOnlyInQV560C) {
    const ModelCase& c = GetParam();
    Create(c.model);
    bool clock = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TSetSetParameterFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The clock button exists only in QV560C's settings dialog.
        clock = dialog->SpeedButton1 != nullptr;
        dialog->reject();
    });
    Find<QToolButton>("btnParameter")->click();
    EXPECT_EQ(clock, c.model == MeterModel::C);
}

TEST_P(ProgramStart, HelpAsksForTheModelsFileBesideTheProgramWithoutAMessage) {
    const ModelCase& c = GetParam();
    Create(c.model);
    UrlCatcher catcher;
    // Every "file" URL goes to the catcher, and nothing is opened, until the handler is removed
    // after the click.
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    Find<QToolButton>("btnHelp")->click();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.Urls.size(), 1);
    const QString file = catcher.Urls[0].toLocalFile();
    EXPECT_EQ(file, QDir(dir.path()).filePath(QString::fromLatin1(c.helpFile)));
    // The file is absent from the temporary folder, so this checks that a missing help file still
    // raises no message.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(messages.isEmpty()) << "a missing help file shows nothing";
}

TEST_P(ProgramStart, ClosingWithRowsAsksNothingWritesTheSettingsAndLosesTheRows) {
    const ModelCase& c = GetParam();
    Create(c.model);
    program->ShowMainForm();
    RecordTable& table = *program->DMFrm().cds560;
    // Three rows typed straight into the main table, so that closing happens with unsaved rows.
    for (int i = 1; i <= 3; ++i) {
        table.Append();
        table.FieldByName("No").SetAsInteger(i);
        table.FieldByName("mainValue").SetAsString("1.000");
        table.Post();
    }
    window->PubShareInfo()->FInterVal_Second = 30;
    Find<QToolButton>("btnClose")->click();
    EXPECT_FALSE(window->isVisible());
    program.reset();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    QFile ini(dir.filePath("SystemIni/sys.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The settings file is written in full, with CRLF line ends, and the changed interval is
    // written as 30.
    EXPECT_EQ(ini.readAll(), "[sys]\r\nISskipRepeat=0\r\nInterVal_Second=30\r\nDuration_Minute=60\r\n");

    // A fresh program starts with an empty table and reads the interval back from the file.
    Create(c.model);
    EXPECT_EQ(program->DMFrm().cds560->RecordCount(), 0);
    EXPECT_EQ(window->PubShareInfo()->FInterVal_Second, 30);
}

TEST_P(ProgramStart, ShutDownDestroysInTheReverseOrderOfCreation) {
    const ModelCase& c = GetParam();
    Create(c.model);
    QStringList order;
    QObject::connect(&program->DMFrm(), &QObject::destroyed, [&] { order << "DMFrm"; });
    QObject::connect(window, &QObject::destroyed, [&] { order << "MainFrm"; });
    program.reset();
    // QV560C destroys its main window before the data module; QV560A and QV560B do the reverse.
    EXPECT_EQ(order, c.model == MeterModel::C ? QStringList({"MainFrm", "DMFrm"})
                                              : QStringList({"DMFrm", "MainFrm"}));
    EXPECT_TRUE(QFile::exists(dir.filePath("SystemIni/sys.ini")))
        << "the window's end still writes the settings";
}

TEST_P(ProgramStart, SettingsThatCannotBeWrittenAreReportedAndTheLinkIsStillClosed) {
    const ModelCase& c = GetParam();
    QDir(dir.path()).rmdir("SystemIni");
    // A regular file in place of SystemIni makes writing sys.ini fail when the program ends.
    QFile blocker(dir.filePath("SystemIni")); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Create(c.model);
    ASSERT_TRUE(Connect());
    TCP2110* link = &window->Link();
    bool disconnected = false;
    // Replaces the link's disconnect callback so the test sees that the link is still closed
    // despite the failed write.
    link->OnDisconnect = [&](QObject*) { disconnected = true; };
    program.reset();
    EXPECT_TRUE(disconnected);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Unable to write to " + dir.filePath("SystemIni/sys.ini") + ".");
    EXPECT_EQ(kinds[0], MessageSeam::Kind::Error);
    EXPECT_EQ(captions[0], QString::fromLatin1(c.appTitle));
}

// A FIFO where the settings file should be: the program starts all the same, with the defaults,
// and at its end reports that the settings could not be written, leaving the FIFO as it was.
TEST_P(ProgramStart, AFifoAsTheSettingsFileStillLetsTheProgramStart) {
    const QString ini = dir.filePath("SystemIni/sys.ini");
    // mkfifo returns 0 on success.
    ASSERT_EQ(mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    Create(GetParam().model);
    program->ShowMainForm();
    EXPECT_TRUE(window->isVisible());
    // 10 is the interval used when nothing could be read.
    EXPECT_EQ(window->PubShareInfo()->FInterVal_Second, 10);
    program.reset();
    EXPECT_EQ(messages, QStringList{"Unable to write to " + ini + "."});
    struct stat info {};
    // lstat checks the path itself: the FIFO must not have been replaced by a regular file.
    ASSERT_EQ(lstat(QFile::encodeName(ini).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// No name generator is given, so the three cases are named by their index in gtest's output.
INSTANTIATE_TEST_SUITE_P(
    Models, ProgramStart,
    ::testing::Values(ModelCase{MeterModel::A,
                                "QV560A ",
                                "",
                                "QV560A",
                                "QV560A.pdf",
                                "QV560A",
                                false,
                                kCommonTabs,
                                {"  V~   ", "V---", "mV---", "Ω", "CAP", "Hz%", "A---", "mA---", "uA---"}},
                      ModelCase{MeterModel::B,
                                "QV560B ",
                                "",
                                "QV560B",
                                "QV560B.pdf",
                                "QV560B",
                                true,
                                kCommonTabs,
                                {"LoZ V~", "  V~   ", "V---", "mV---", "Ω", "Hz%", "A---", "mA---", "uA---"}},
                      ModelCase{MeterModel::C,
                                "QV560C",
                                "QV560C",
                                "QV560B",
                                "UserManual.pdf",
                                "QV560C",
                                true,
                                kCommonTabs + QStringList{"FREQ And DUTY"},
                                {"LoZ V~", "  V~   ", "V---", "mV---", "Ω", "Hz%", "   600A   ", "A---",
                                 "mA---", "uA---"}}));

} // namespace

#include "ProgramStartTest.moc"
