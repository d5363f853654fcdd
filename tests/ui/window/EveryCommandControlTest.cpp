// Every command control of each model's window, found in the window itself (the toolbar, every
// ribbon tab and its buttons, the grid tool row, the clock button of the settings dialog), used
// while a memory command runs: none writes to the meter, connects, starts or stops the stream,
// opens a dialog or a preview, or changes what the window shows. A control added later is walked
// too; only the few that are no meter command are let off, each with its reason. Once the memory
// command has ended, the same controls act again.
#include "tests/ui/window/ProgramFixture.h"

#include "meter/live/LcdPanelState.h"
#include "ui/dialogs/TSetSetParameterFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace {

constexpr uint8_t ccQueryCount = 0x11;

// The controls that are no meter command, and why.
const std::map<QString, const char*> kNoMeterCommand = {
    {"btnDisConn", "ends the memory command (its own tests)"},
    {"btnAbout", "shows the About box"},
    {"btnHelp", "opens the manual"},
    {"btnClose", "closes the program"},
    {"btnParameter", "opens the settings dialog; its clock button is walked below"},
    {"spBtnClearGrid", "empties the table"},
};

class EveryCommandControl : public ProgramFixture, public ::testing::WithParamInterface<MeterModel> {
protected:
    // Connected, a reading shown, the count known, and "Query Data Count" running: the meter holds
    // its reply, and the command waits for it as long as the test needs.
    void StartAMemoryCommand() {
        Start(GetParam());
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(NextReading());
        window->Ribbon().setCurrentIndex(4);
        ASSERT_TRUE(QueryCount(QString::number(Sim.RecordCount(nullptr))));
        answer = QDir(dir.path()).filePath("saved.txt"); // what a file dialog would be given
        window->Core().StoredRecords().SetAnswerTimeout(600000);
        ASSERT_EQ(Sim.HoldAnswers(nullptr, ccQueryCount, 1), 0);
        ReadDeleteTab().btnQueryDataCount->click();
        ASSERT_TRUE(WaitUntil([&] { return Sim.HeldAnswers(nullptr) == 1; }));
        ASSERT_TRUE(Running());
        // A modal dialog a control opens (the range dialog, say) is closed and noted.
        QObject::connect(&FModalWatch, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogs << modal->objectName();
                modal->close();
            }
        });
        FModalWatch.start(10);
        Sim.ClearWritten(nullptr);
    }

    bool Running() { return window->Core().StoredRecords().MemoryCommandRunning(); }

    // The command controls: every button of the toolbar, of every ribbon tab and of the grid tool
    // row, but those in kNoMeterCommand and a tab bar's scroll arrows.
    std::vector<QAbstractButton*> CommandControls() {
        std::vector<QAbstractButton*> controls;
        for (const char* area : {"dxToolBar", "dxRibbon1", "pnlGridTool"}) {
            QWidget* parent = window->findChild<QWidget*>(QString::fromLatin1(area));
            EXPECT_NE(parent, nullptr) << area;
            if (!parent)
                continue;
            for (QAbstractButton* b : parent->findChildren<QAbstractButton*>())
                if (!kNoMeterCommand.count(b->objectName()) && !qobject_cast<QTabBar*>(b->parentWidget()))
                    controls.push_back(b);
        }
        return controls;
    }

    // What a command may change besides writing to the meter.
    QStringList State() {
        TMainCore& core = window->Core();
        QStringList s{QString::number(core.FIsPause),
                      QString::number(window->Link().Connected()),
                      QString::number(Sim.CallCount("HidUart_Open")),
                      core.Reading().StatusFlags,
                      QString::number(core.LcdPanel()[LcdControl::lblSto].Visible),
                      QString::number(core.LcdPanel()[LcdControl::lblRelTime].Visible),
                      QString::number(QFile::exists(answer)),
                      QString::number(Rows()),
                      messages.join('|'),
                      dialogs.join('|')};
        for (QLineEdit* edit : window->findChildren<QLineEdit*>())
            s << edit->objectName() + "=" + edit->text();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                s << "window " + w->objectName();
        return s;
    }

    // Uses the control as a user does: a click; it writes nothing and changes nothing.
    void ExpectNothing(const QString& what, const std::function<void()>& use) {
        const QStringList before = State();
        use();
        WaitUntil([] { return false; }, 30); // what a click would have started
        EXPECT_TRUE(Sim.WrittenBytes().empty()) << what.toStdString() << " wrote to the meter";
        EXPECT_EQ(State(), before) << what.toStdString();
        EXPECT_TRUE(Running()) << what.toStdString() << " ended the memory command";
        Sim.ClearWritten(nullptr);
    }

    QStringList dialogs;
    QTimer FModalWatch;
};

TEST_P(EveryCommandControl, DoesNothingWhileAMemoryCommandRuns) {
    ASSERT_NO_FATAL_FAILURE(StartAMemoryCommand());
    const std::vector<QAbstractButton*> controls = CommandControls();
    int clicked = 0;
    for (QAbstractButton* b : controls) {
        if (!b->isEnabled()) // a user cannot click it either
            continue;
        ExpectNothing(b->objectName(), [b] { b->click(); });
        ++clicked;
    }
    EXPECT_GE(clicked, 25) << "the walk found the window's controls";

    // Every ribbon tab entered (QV560C queries the count on entering "  Read And Delete  "; it
    // also fills the relative value and the pulse edits from the reading, which is no command).
    TRibbon& ribbon = window->Ribbon();
    for (int tab = 0; tab < ribbon.count(); ++tab) {
        ribbon.setCurrentIndex(tab == ribbon.currentIndex() ? (tab + 1) % ribbon.count() : tab);
        ribbon.setCurrentIndex(tab);
        WaitUntil([] { return false; }, 30);
        EXPECT_TRUE(Sim.WrittenBytes().empty()) << "tab " << tab << " wrote to the meter";
        EXPECT_TRUE(Running());
    }

    // The clock button of the settings dialog, where the model has one.
    QObject::disconnect(&FModalWatch, nullptr, nullptr, nullptr);
    bool sawClockButton = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TSetSetParameterFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (dialog->SpeedButton1) {
            sawClockButton = true;
            dialog->SpeedButton1->click();
        }
        dialog->reject();
    });
    Button("btnParameter")->click();
    EXPECT_EQ(sawClockButton, ProfileFor(GetParam()).Features.HasClockSync);
    EXPECT_TRUE(Sim.WrittenBytes().empty()) << "the clock was not set";

    // Once the memory command has ended, the controls act again: the toolbar's "Hold" writes.
    ASSERT_EQ(Sim.HoldAnswers(nullptr, ccQueryCount, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
    Button("btnHold")->click();
    EXPECT_FALSE(Sim.WrittenBytes().empty());
}

INSTANTIATE_TEST_SUITE_P(Models, EveryCommandControl, ::testing::ValuesIn(kModels), ModelParamName);

} // namespace
