// The meter-memory commands with clicks as the X server delivers them (xdotool), the simulated
// meter in real time, in all three programs: presses within the double-click interval are one
// click; a click queued behind a delete's blocking sleep is none; the other commands clicked
// during Read-ALL (in its waits and while its dialog shows) reach neither the meter nor the table;
// a command ends on the answer to its own last request, not on a late reply to another; "DisConn"
// clicked while the progress dialog shows closes it at once and says why.
//
// Where a test needs a command still running when a click arrives, the simulated meter holds its
// answer until the test lets it go, and the answer bound is lengthened: no test counts on when the
// window system hands a click over, so they hold on a busy machine.
#include "tests/common/HostFrames.h"
#include "tests/desktop/DesktopFixture.h"

#include "meter/live/LcdPanelState.h"
#include "meter/records/RecordTable.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QStyleHints>
#include <QTabBar>
#include <QToolButton>
#include <gmock/gmock.h>

#include <vector>

using ::testing::ElementsAre;

namespace {

using HostFrames::Codes;

constexpr uint8_t ccStream = 0x0A, ccReadIndex = 0x0E, ccDeleteIndex = 0x0F, ccDeleteAll = 0x10,
                  ccQueryCount = 0x11;

// A bound no wait of a test comes near: a command waits for its answer until the test lets it go.
constexpr int kLongBoundMs = 120000;

class MemoryCommandsByClick : public DesktopFixture, public ::testing::WithParamInterface<MeterModel> {
protected:
    void TearDown() override {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1); // the desktop's again
        DesktopFixture::TearDown();
    }

    // `records` stored records (record i holds the value i), the program on screen, connected,
    // the tab "  Read And Delete  " shown and the count queried; the stream runs, the table is
    // empty and the write log cleared.
    void Open(MeterModel m, int records) {
        std::vector<SimHidUart_Record> stored;
        for (int i = 1; i <= records; ++i)
            stored.push_back(VdcRecord(Packed(2024, 6, 1, 10, 0, i % 60), float(i)));
        ASSERT_EQ(Sim.SetRecords(nullptr, stored.data(), uint32_t(stored.size())), 0);
        StartOnScreen(m);
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(NextReading());
        window->Ribbon().setCurrentIndex(4);
        ASSERT_TRUE(QueryCount(QString::number(records)));
        Serve(100);
        Table().EmptyDataSet();
        Sim.ClearWritten(nullptr);
    }

    bool Running() { return window->Core().StoredRecords().MemoryCommandRunning(); }
    QString Count() { return ReadDeleteTab().barEditDataCount->text(); }
    std::vector<uint8_t> Written() { return Codes(Sim.WrittenBytes()); }

    // The meter keeps its answers to the command back until Release.
    void Hold(uint8_t code) { ASSERT_EQ(Sim.HoldAnswers(nullptr, code, 1), 0); }
    // Waits until the meter keeps `n` answers: the requests have reached it.
    bool Kept(uint32_t n) {
        return WaitUntil([&] { return Sim.HeldAnswers(nullptr) >= n; }, 15000);
    }
    void Release(uint32_t n) { ASSERT_EQ(Sim.ReleaseAnswers(nullptr, n), n); }
    void ReleaseAll(uint8_t code) { ASSERT_EQ(Sim.HoldAnswers(nullptr, code, 0), 0); }
    void LongBound() { window->Core().StoredRecords().SetAnswerTimeout(kLongBoundMs); }

    // The rows recalled from the meter's memory (live rows carry another remark).
    int Recalled() {
        const QString remark = window->Core().Recall().Remark();
        int n = 0;
        for (int row = 0; row < Rows(); ++row)
            n += Cell(row, "remark") == remark;
        return n;
    }

    // Double clicks on the button, 20 and then 120 ms apart, while the meter holds its answers to
    // `code`: each waits until the program has taken its presses in, then lets the first answer go.
    void DoubleClicksWhileHeld(QToolButton* button, uint8_t code) {
        Hold(code);
        for (const int delayMs : {20, 120}) {
            XClick(button, 2, delayMs);
            ASSERT_TRUE(XDone());
            ASSERT_TRUE(Kept(1));
            Release(1);
            Settle([&] { return !Running(); });
        }
        ReleaseAll(code);
    }

    // Waits for the condition, then serves a while longer: a second command a click let through
    // would show meanwhile.
    void Settle(const std::function<bool()>& condition) {
        ASSERT_TRUE(WaitUntil(condition, 15000));
        Serve(400);
    }
};

// A double click on "Delete Data Index Of Device" used to delete two records, one on "Read Data in
// Index" to read the record twice. Two clicks 20 and 120 ms apart, while the first command waits
// for its answer.
TEST_P(MemoryCommandsByClick, ADoubleClickIsOneCommand) {
    Open(GetParam(), 5);
    LongBound();
    ReadDeleteTabControls& tab = ReadDeleteTab();
    tab.cxEdtDelIndex->setText("2");
    ASSERT_NO_FATAL_FAILURE(DoubleClicksWhileHeld(tab.btnDeleteIndex, ccQueryCount));
    EXPECT_THAT(Written(), ElementsAre(ccDeleteIndex, ccQueryCount, ccDeleteIndex, ccQueryCount));
    EXPECT_EQ(Sim.RecordCount(nullptr), 3u);
    EXPECT_EQ(Count(), "3");

    Sim.ClearWritten(nullptr);
    tab.cxEdtReadIndex->setText("1");
    ASSERT_NO_FATAL_FAILURE(DoubleClicksWhileHeld(tab.btnReadIndex, ccReadIndex));
    EXPECT_THAT(Written(), ElementsAre(ccStream, ccReadIndex, ccReadIndex))
        << "paused once, one request per double click";
    EXPECT_EQ(Recalled(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// Presses that follow each other within the desktop's double-click interval are one click, also
// when the command of the first has ended before the next arrives: the third press of a triple
// click used to run the command again. A press after the interval is a new command. The interval
// is set as a desktop may set it, long enough that a busy machine keeps within it, then short.
TEST_P(MemoryCommandsByClick, PressesWithinTheDoubleClickIntervalAreOneClick) {
    Open(GetParam(), 5);
    ReadDeleteTabControls& tab = ReadDeleteTab();
    QStyleHints* hints = QGuiApplication::styleHints();
    const struct {
        QToolButton* button;
        std::vector<uint8_t> once; // what one command writes
    } commands[] = {{tab.btnDeleteIndex, {ccDeleteIndex, ccQueryCount}},
                    {tab.btnReadIndex, {ccReadIndex}},
                    {tab.btnQueryDataCount, {ccQueryCount}},
                    {tab.btnDelAllData, {ccDeleteAll, ccQueryCount}}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        window->Core().FIsPause = true; // a read pauses the stream only once
        hints->setMouseDoubleClickInterval(60000);
        Sim.ClearWritten(nullptr);
        XClick(c.button);
        ASSERT_TRUE(XDone());
        Settle([&] { return !Running(); });
        ASSERT_EQ(Written(), c.once) << "the first press";
        XClick(c.button, 2, 120); // the second and third presses of a triple click
        ASSERT_TRUE(XDone());
        Settle([&] { return !Running(); });
        EXPECT_EQ(Written(), c.once) << "after the first command had ended";

        hints->setMouseDoubleClickInterval(200);
        Serve(400); // past the interval, by the X server's clock too
        XClick(c.button);
        ASSERT_TRUE(XDone());
        Settle([&] { return !Running(); });
        std::vector<uint8_t> twice = c.once;
        twice.insert(twice.end(), c.once.begin(), c.once.end());
        EXPECT_EQ(Written(), twice) << "a press after the interval";
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// QV560C's delete sleeps 100 ms without taking events: "Delete All Data Of Device" clicked 50 ms
// after it waits in the X server's queue and reaches its button once the delete's handler has
// returned, while the delete still waits for the meter's count.
TEST_P(MemoryCommandsByClick, AClickDuringTheDeletesSleepIsNoCommand) {
    Open(GetParam(), 5);
    LongBound();
    ReadDeleteTabControls& tab = ReadDeleteTab();
    tab.cxEdtDelIndex->setText("2");
    Hold(ccQueryCount);
    XClicks({{Middle(tab.btnDeleteIndex)}, {Middle(tab.btnDelAllData), 50}});
    ASSERT_TRUE(XDone());
    ASSERT_TRUE(Kept(1));
    EXPECT_TRUE(Running());
    ReleaseAll(ccQueryCount);
    Settle([&] { return Count() == "4" && !Running(); });
    EXPECT_THAT(Written(), ElementsAre(ccDeleteIndex, ccQueryCount));
    EXPECT_EQ(Sim.RecordCount(nullptr), 4u) << "not all deleted";
}

// The count query of the tab change (QV560C) is still out when "Delete Data Index Of Device" is
// clicked: its reply used to end the delete, whose own count was still to come, and a click on
// "Read Data in Index" then reached the meter. A command ends on the reply to its own request.
// Only QV560C queries the count on entering the tab.
class TabCountQueryByClick : public MemoryCommandsByClick {};

TEST_P(TabCountQueryByClick, TheTabsCountReplyDoesNotEndADelete) {
    Open(GetParam(), 5);
    LongBound();
    TRibbon& ribbon = window->Ribbon();
    ReadDeleteTabControls& tab = ReadDeleteTab();
    tab.cxEdtDelIndex->setText("2");
    tab.cxEdtReadIndex->setText("1");
    ribbon.setCurrentIndex(0);
    Serve(50);
    Sim.ClearWritten(nullptr);
    const QPoint readDeleteTab = ribbon.tabBar()->mapToGlobal(ribbon.tabBar()->tabRect(4).center());
    Hold(ccQueryCount);
    XClicks({{readDeleteTab}, {Middle(tab.btnDeleteIndex), 100}});
    ASSERT_TRUE(XDone());
    ASSERT_TRUE(Kept(2)) << "the tab's query and the delete's";
    ASSERT_THAT(Written(), ElementsAre(ccQueryCount, ccDeleteIndex, ccQueryCount));
    Release(1); // the reply to the tab's query: the count before the delete
    ASSERT_TRUE(WaitUntil([&] { return Count() == "5"; }, 15000));
    Serve(200);
    EXPECT_TRUE(Running()) << "the delete waits for its own count";
    XClick(tab.btnReadIndex);
    ASSERT_TRUE(XDone());
    EXPECT_THAT(Written(), ElementsAre(ccQueryCount, ccDeleteIndex, ccQueryCount)) << "no read";
    ReleaseAll(ccQueryCount);
    Settle([&] { return Count() == "4" && !Running(); });
    EXPECT_EQ(Recalled(), 0);
}

// A meter that answers a count query only after the answer bound: the gate opens at the bound, and
// the late reply used to be taken as the next delete's confirmation, so that "Read Data in Index"
// reached the meter while that delete's own reply was still out.
TEST_P(MemoryCommandsByClick, ALateReplyIsNotTheNextDeletesConfirmation) {
    Open(GetParam(), 5);
    ReadDeleteTabControls& tab = ReadDeleteTab();
    tab.cxEdtDelIndex->setText("2");
    tab.cxEdtReadIndex->setText("1");
    Hold(ccQueryCount);
    XClick(tab.btnDeleteIndex);
    ASSERT_TRUE(XDone());
    ASSERT_TRUE(Kept(1));
    ASSERT_TRUE(WaitUntil([&] { return !Running(); }, 15000)) << "the bound has passed";
    LongBound();
    XClick(tab.btnDeleteIndex);
    ASSERT_TRUE(XDone());
    ASSERT_TRUE(Kept(2));
    ASSERT_TRUE(Running());
    Release(1); // the first delete's reply, late
    ASSERT_TRUE(WaitUntil([&] { return Count() == "4"; }, 15000));
    Serve(200);
    EXPECT_TRUE(Running()) << "the second delete waits for its own count";
    XClick(tab.btnReadIndex);
    ASSERT_TRUE(XDone());
    ReleaseAll(ccQueryCount);
    Settle([&] { return Count() == "3" && !Running(); });
    EXPECT_THAT(Written(), ElementsAre(ccDeleteIndex, ccQueryCount, ccDeleteIndex, ccQueryCount))
        << "no read";
    EXPECT_EQ(Sim.RecordCount(nullptr), 3u);
    EXPECT_EQ(Recalled(), 0);
}

// "Start Receive Data", the table's "Save", "Save Current Data", "Start Auto Save" and a function
// button, clicked one after another from 20 ms after "Read ALL Data" on (in QV560C's waits, queued
// behind QV560A's blocking wait, or while QV560B's dialog already shows), and again while the
// progress dialog shows. They used to turn the stream on among the recalled records and to store
// readings between two requests. The meter holds its answer to the first request until every
// click has been taken in.
TEST_P(MemoryCommandsByClick, OtherCommandsDuringReadAllReachNothing) {
    constexpr int kRecords = 5;
    Open(GetParam(), kRecords);
    answer = QDir(dir.path()).filePath("during.txt"); // what "Save" would be given
    TRibbon& ribbon = window->Ribbon();
    // Where the controls of the other tabs are: each tab shown once, as the user sees it.
    ribbon.setCurrentIndex(3);
    Serve(50);
    const QPoint saveCurrent = Middle(Button("btnSaveCurrentData"));
    const QPoint autoSave = Middle(Button("btnSartAutoSave"));
    ribbon.setCurrentIndex(0);
    Serve(50);
    QToolButton* function = nullptr;
    for (QToolButton* b : ribbon.FunctionButtons())
        if (b->isEnabled() && !function)
            function = b;
    ASSERT_NE(function, nullptr);
    const QPoint functionAt = Middle(function);
    ribbon.setCurrentIndex(4); // QV560C queries the count again
    ASSERT_TRUE(WaitUntil([&] { return !Running(); }, 15000));
    Serve(300);
    Sim.ClearWritten(nullptr);
    const QPoint tabSaveData = ribbon.tabBar()->mapToGlobal(ribbon.tabBar()->tabRect(3).center());
    const QPoint tabFunction = ribbon.tabBar()->mapToGlobal(ribbon.tabBar()->tabRect(0).center());
    const QPoint start = Middle(Button("btnContinData"));
    const QPoint save = Middle(Button("sbBtnSave"));

    Hold(ccReadIndex);
    XClicks({{Middle(ReadDeleteTab().btnReadAllData)},
             {start, 20},
             {save, 60},
             {tabSaveData, 60},
             {saveCurrent, 40},
             {autoSave, 40},
             {tabFunction, 40},
             {functionAt, 40}});
    // Read-ALL runs inside the event loop that takes the clicks in: what happens while its dialog
    // shows is done from the dialog's time.
    enum class Stage { Before, Clicking, Released } stage = Stage::Before;
    WatchProgressDialogs([&](TSetProgressFrm* dialog) {
        if (!dialog || !XIdle())
            return false;
        if (stage == Stage::Before) { // the same controls again, whichever tab shows now
            stage = Stage::Clicking;
            XClicks({{start, 30}, {save, 30}, {saveCurrent, 30}, {autoSave, 30}, {functionAt, 30}});
        } else if (stage == Stage::Clicking) {
            // Every click made so far is taken in before the first record may come.
            QGuiApplication::sync();
            stage = Stage::Released;
            ReleaseAll(ccReadIndex);
        } else if (Recalled() >= kRecords && ReadAllStopped()) {
            dialog->btn2->click(); // OK: QV560A and QV560B wait for it
        }
        return false;
    });
    ASSERT_TRUE(WaitUntil([&] { return stage == Stage::Released && !Running() && !ProgressDialog(); }, 60000))
        << int(stage) << Running() << (ProgressDialog() != nullptr) << " recalled " << Recalled() << " rows "
        << Rows() << " X idle " << XIdle() << " messages " << messages.join('|').toStdString();
    StopWatching();
    ASSERT_TRUE(XDone());
    Settle([&] { return !Running(); });

    std::vector<uint8_t> expected{ccStream};
    if (GetParam() == MeterModel::C)
        expected.push_back(ccQueryCount);
    expected.insert(expected.end(), kRecords, ccReadIndex);
    EXPECT_EQ(Written(), expected) << "Read-ALL's frames, nothing else";
    EXPECT_EQ(Sim.RecordCount(nullptr), uint32_t(kRecords)) << "nothing stored meanwhile";
    // A live reading already on its way when the stream was paused may come first; none after.
    int first = 0;
    while (first < Rows() && Cell(first, "remark") != window->Core().Recall().Remark())
        ++first;
    ASSERT_EQ(Rows() - first, kRecords) << "no live row among the recalled ones";
    for (int i = 0; i < kRecords; ++i)
        EXPECT_EQ(Cell(first + i, "mainValue"), QString::number(i + 1) + ".000");
    Serve(700); // two live readings' time: the stream stays off
    EXPECT_EQ(Rows() - first, kRecords);
    EXPECT_TRUE(window->Core().FIsPause);
    EXPECT_FALSE(window->Core().LcdPanel()[LcdControl::lblSto].Visible) << "auto-save was not started";
    EXPECT_FALSE(QFile::exists(answer)) << "nothing saved";
    EXPECT_EQ(messages,
              GetParam() == MeterModel::C ? QStringList{"Recall data has been completed."} : QStringList{});
}

// QV560A's progress used to stay at 2 of 12 with no word until OK, QV560C's to say "Failed to read
// data." some 9 s later. "DisConn" stays clickable over the progress dialog and closes it at once.
// The meter holds its answers from the second record on, so Read-ALL still reads at the click.
TEST_P(MemoryCommandsByClick, DisConnDuringReadAllClosesTheDialogAtOnce) {
    constexpr int kRecords = 12;
    Open(GetParam(), kRecords);
    QToolButton* disConn = Button("btnDisConn");
    bool disconnected = false, dialogOpenAfter = true;
    // Runs after the window's own handler of the click.
    QObject::connect(disConn, &QToolButton::clicked, window, [&] {
        disconnected = true;
        dialogOpenAfter = ProgressDialog() != nullptr;
    });
    bool clicked = false;
    WatchProgressDialogs([&](TSetProgressFrm* dialog) {
        if (dialog && !clicked && Recalled() >= 1) {
            clicked = true;
            Hold(ccReadIndex);
            XClick(disConn);
        }
        return false;
    });
    XClick(ReadDeleteTab().btnReadAllData);
    ASSERT_TRUE(WaitUntil([&] { return disconnected && !Running(); }, 30000)) << "DisConn reached its button";
    StopWatching();
    ASSERT_TRUE(XDone());
    EXPECT_FALSE(dialogOpenAfter) << "closed by the click itself";
    EXPECT_EQ(ProgressDialog(), nullptr);
    EXPECT_EQ(messages, QStringList{"Failed to read data."});
    EXPECT_FALSE(window->Link().Connected());
    EXPECT_GE(Recalled(), 1) << "the records read stay";
    EXPECT_LT(Recalled(), kRecords);
}

INSTANTIATE_TEST_SUITE_P(Models, MemoryCommandsByClick, ::testing::ValuesIn(kModels), ModelParamName);
INSTANTIATE_TEST_SUITE_P(Models, TabCountQueryByClick, ::testing::Values(MeterModel::C), ModelParamName);

} // namespace
