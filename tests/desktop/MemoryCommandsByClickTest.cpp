// The meter-memory commands with clicks as the X server delivers them (xdotool), the simulated
// meter in real time, in all three programs: a double click is one command, a click queued behind
// a delete's blocking sleep is none, the other commands clicked during Read-ALL (in its waits and
// while its dialog shows) reach neither the meter nor the table, and "DisConn" clicked while the
// progress dialog shows closes it at once and says why.
#include "tests/common/HostFrames.h"
#include "tests/desktop/DesktopFixture.h"

#include "meter/live/LcdPanelState.h"
#include "meter/records/RecordTable.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <gmock/gmock.h>

#include <vector>

using ::testing::ElementsAre;

namespace {

using HostFrames::Codes;

constexpr uint8_t ccStream = 0x0A, ccReadIndex = 0x0E, ccDeleteIndex = 0x0F, ccDeleteAll = 0x10,
                  ccQueryCount = 0x11;

class MemoryCommandsByClick : public DesktopFixture, public ::testing::WithParamInterface<MeterModel> {
protected:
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
        ASSERT_TRUE(WaitUntil([&] { return !Running(); }, 10000));
        Serve(100);
        Table().EmptyDataSet();
        Sim.ClearWritten(nullptr);
    }

    bool Running() { return window->Core().StoredRecords().MemoryCommandRunning(); }
    QString Count() { return ReadDeleteTab().barEditDataCount->text(); }

    // The rows recalled from the meter's memory (live rows carry another remark).
    int Recalled() {
        const QString remark = window->Core().Recall().Remark();
        int n = 0;
        for (int row = 0; row < Rows(); ++row)
            n += Cell(row, "remark") == remark;
        return n;
    }

    // Waits for the condition, then serves a while longer: a second command a click let through
    // would show meanwhile.
    void Settle(const std::function<bool()>& condition) {
        ASSERT_TRUE(WaitUntil(condition, 15000));
        Serve(400);
    }
};

// A double click on "Delete Data Index Of Device" used to delete two records, one on "Read Data in
// Index" (QV560A, QV560B) to read the record twice. Two clicks 20 and 120 ms apart.
TEST_P(MemoryCommandsByClick, ADoubleClickIsOneCommand) {
    Open(GetParam(), 5);
    ReadDeleteTabControls& tab = ReadDeleteTab();
    tab.cxEdtDelIndex->setText("2");
    XClick(tab.btnDeleteIndex, 2, 20);
    ASSERT_TRUE(WaitForX());
    Settle([&] { return Count() == "4" && !Running(); });
    XClick(tab.btnDeleteIndex, 2, 120);
    ASSERT_TRUE(WaitForX());
    Settle([&] { return Count() == "3" && !Running(); });
    EXPECT_THAT(Codes(Sim.WrittenBytes()),
                ElementsAre(ccDeleteIndex, ccQueryCount, ccDeleteIndex, ccQueryCount));
    EXPECT_EQ(Sim.RecordCount(nullptr), 3u);
    EXPECT_EQ(Count(), "3");

    Sim.ClearWritten(nullptr);
    tab.cxEdtReadIndex->setText("1");
    XClick(tab.btnReadIndex, 2, 20);
    ASSERT_TRUE(WaitForX());
    Settle([&] { return Recalled() >= 1 && !Running(); });
    XClick(tab.btnReadIndex, 2, 120);
    ASSERT_TRUE(WaitForX());
    Settle([&] { return Recalled() >= 2 && !Running(); });
    EXPECT_THAT(Codes(Sim.WrittenBytes()), ElementsAre(ccStream, ccReadIndex, ccReadIndex))
        << "paused once, one request per double click";
    EXPECT_EQ(Recalled(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// QV560C's delete sleeps 100 ms without taking events: "Delete All Data Of Device" clicked 50 ms
// after it waits in the X server's queue and reaches its button once the delete's handler has
// returned, while the delete still waits for the meter's count.
TEST_P(MemoryCommandsByClick, AClickDuringTheDeletesSleepIsNoCommand) {
    Open(GetParam(), 5);
    ReadDeleteTabControls& tab = ReadDeleteTab();
    tab.cxEdtDelIndex->setText("2");
    XClicks({{Middle(tab.btnDeleteIndex)}, {Middle(tab.btnDelAllData), 50}});
    ASSERT_TRUE(WaitForX());
    Settle([&] { return Count() == "4" && !Running(); });
    EXPECT_THAT(Codes(Sim.WrittenBytes()), ElementsAre(ccDeleteIndex, ccQueryCount));
    EXPECT_EQ(Sim.RecordCount(nullptr), 4u) << "not all deleted";
    EXPECT_NE(Codes(Sim.WrittenBytes()).back(), ccDeleteAll);
}

// "Start Receive Data", the table's "Save", "Save Current Data", "Start Auto Save" and a function
// button, clicked one after another from 20 ms after "Read ALL Data" on (in QV560C's waits, queued
// behind QV560A's blocking wait, or while QV560B's dialog already shows), and again while the
// progress dialog shows. They used to turn the stream on among the recalled records and to store
// readings between two requests.
TEST_P(MemoryCommandsByClick, OtherCommandsDuringReadAllReachNothing) {
    constexpr int kRecords = 20; // QV560C's dialog stays open a good second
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
    Serve(300);
    Sim.ClearWritten(nullptr);
    const QPoint tabSaveData = ribbon.tabBar()->mapToGlobal(ribbon.tabBar()->tabRect(3).center());
    const QPoint tabFunction = ribbon.tabBar()->mapToGlobal(ribbon.tabBar()->tabRect(0).center());
    const QPoint start = Middle(Button("btnContinData"));
    const QPoint save = Middle(Button("sbBtnSave"));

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
    bool inTheDialog = false;
    WatchProgressDialogs([&](TSetProgressFrm* dialog) {
        if (!dialog)
            return false;
        if (!inTheDialog && XIdle()) { // the same controls again, whichever tab shows now
            inTheDialog = true;
            XClicks({{start, 30}, {save, 30}, {saveCurrent, 30}, {autoSave, 30}, {functionAt, 30}});
        }
        // OK once those clicks are through: QV560A and QV560B wait for it.
        if (inTheDialog && XIdle() && Recalled() >= kRecords && ReadAllStopped())
            dialog->btn2->click();
        return false;
    });
    ASSERT_TRUE(WaitUntil([&] { return inTheDialog && !Running() && !ProgressDialog(); }, 30000))
        << inTheDialog << Running() << (ProgressDialog() != nullptr) << " recalled " << Recalled() << " rows "
        << Rows() << " X idle " << XIdle() << " messages " << messages.join('|').toStdString();
    StopWatching();
    ASSERT_TRUE(WaitForX());
    Settle([&] { return !Running(); });

    std::vector<uint8_t> expected{ccStream};
    if (GetParam() == MeterModel::C)
        expected.push_back(ccQueryCount);
    expected.insert(expected.end(), kRecords, ccReadIndex);
    EXPECT_EQ(Codes(Sim.WrittenBytes()), expected) << "Read-ALL's frames, nothing else";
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
TEST_P(MemoryCommandsByClick, DisConnDuringReadAllClosesTheDialogAtOnce) {
    constexpr int kRecords = 60; // more than are read before DisConn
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
            XClick(disConn);
        }
        return false;
    });
    XClick(ReadDeleteTab().btnReadAllData);
    ASSERT_TRUE(WaitUntil([&] { return disconnected && !Running(); }, 30000)) << "DisConn reached its button";
    StopWatching();
    ASSERT_TRUE(WaitForX());
    EXPECT_FALSE(dialogOpenAfter) << "closed by the click itself";
    EXPECT_EQ(ProgressDialog(), nullptr);
    EXPECT_EQ(messages, QStringList{"Failed to read data."});
    EXPECT_FALSE(window->Link().Connected());
    EXPECT_GE(Recalled(), 1) << "the records read stay";
    EXPECT_LT(Recalled(), kRecords);
}

INSTANTIATE_TEST_SUITE_P(Models, MemoryCommandsByClick, ::testing::ValuesIn(kModels), ModelParamName);

} // namespace
