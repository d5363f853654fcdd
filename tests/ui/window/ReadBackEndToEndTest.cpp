// The meter's memory end to end for each model: the simulated meter's stored records, the link, the
// frame timer, the decoders and the tab "  Read And Delete  " with its progress dialog. Querying the
// count, reading all records into the grid and the chart, deleting, a meter that stays silent,
// Cancel half-way, auto-save running, the tab change and the replies of the hidden state tab.
#include "meter/live/StatusPanels.h"
#include "meter/records/RecordTable.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/StateTabLabels.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class ReadBackEndToEnd : public ProgramFixture, public ::testing::WithParamInterface<MeterModel> {
protected:
    // Three records that cover what a read-back must handle: an ordinary one, one whose date is no
    // date, one "OL".
    void StoreThreeRecords() {
        // The first record stamps 27 Jan 2015 07:51:30 with 1.234, the second has a stamp of 0
        // with 2.5, and the third stamps 07:52:00 and is the one expected back as "OL".
        const SimHidUart_Record records[] = {VdcRecord(Packed(2015, 1, 27, 7, 51, 30), 1.234f),
                                             VdcRecord(0, 2.5f),
                                             VdcRecord(Packed(2015, 1, 27, 7, 52, 0), 0, 0x41)};
        // The third argument is the number of entries in `records`; the simulator reports success
        // as 0.
        ASSERT_EQ(Sim.SetRecords(nullptr, records, 3), 0);
    }

    void OpenAndConnect() {
        Start(GetParam());
        ASSERT_TRUE(Connect());
        // The listener is attached after `Connect()`, so `panel2` gathers only the texts panel 2
        // shows afterwards, in order; a test can then check the whole sequence rather than only
        // the last text.
        QObject::connect(&window->Core().Panels(), &StatusPanels::TextChanged,
                         [this](int panel, const QString& t) {
                             if (panel == 2)
                                 panel2 << t;
                         });
    }

    QString Count() { return ReadDeleteTab().barEditDataCount->text(); }
    // Tests branch on this because model C closes its progress dialog itself and keeps each
    // record's own stamp, while the other models wait for OK.
    bool C() const { return GetParam() == MeterModel::C; }

    // The record numbers of every read request the meter got, in order.
    std::vector<int> ReadRequests() {
        const std::vector<uint8_t> w = Sim.WrittenBytes();
        std::vector<int> out;
        // Every offset is tried, not only frame starts, and each match needs nine bytes: the 0xAB
        // 0xCD header, length 5 as two bytes, code 0x0E, then the record number as a low and a
        // high byte. For example, AB CD 05 00 0E 02 00 … yields 2.
        for (size_t i = 0; i + 9 <= w.size(); ++i)
            if (w[i] == 0xAB && w[i + 1] == 0xCD && w[i + 2] == 0x05 && w[i + 3] == 0 && w[i + 4] == 0x0E)
                out.push_back(w[i + 5] | w[i + 6] << 8);
        return out;
    }

    QStringList panel2;
};

TEST_P(ReadBackEndToEnd, QueryShowsTheMetersCountAndADeleteChangesIt) {
    StoreThreeRecords();
    OpenAndConnect();
    // Index 4 is the tab "  Read And Delete  ", the tab the delete and read controls below belong
    // to.
    window->Ribbon().setCurrentIndex(4);
    ASSERT_TRUE(QueryCount("3"));
    Shot(window, "read_delete_tab");

    ReadDeleteTab().cxEdtDelIndex->setText("2");
    ReadDeleteTab().btnDeleteIndex->click();
    // Deleting record 2 of 3 ends with the count re-queried, so the edit reads "2" once the meter
    // has answered.
    ASSERT_TRUE(WaitUntil([&] { return Count() == "2"; }, 3000));
    EXPECT_EQ(Sim.RecordCount(nullptr), 2u);

    ReadDeleteTab().cxEdtDelIndex->setText("3");
    ReadDeleteTab().btnDeleteIndex->click();
    // With the count now 2, record 3 is refused on the PC side with this message.
    EXPECT_EQ(messages, QStringList({"Record the number can not be larger than the total record!"}));

    ReadDeleteTab().btnDelAllData->click();
    ASSERT_TRUE(WaitUntil([&] { return Count() == "0"; }, 3000));
    EXPECT_EQ(Sim.RecordCount(nullptr), 0u);
    // Unlike reading, deleting does not leave the stream paused.
    EXPECT_FALSE(window->Core().FIsPause) << "deleting leaves the stream running";
}

TEST_P(ReadBackEndToEnd, ReadAllBringsEveryRecordIntoTheGridAndTheChart) {
    StoreThreeRecords();
    OpenAndConnect();
    window->Ribbon().setCurrentIndex(4);
    ASSERT_TRUE(QueryCount("3"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    bool shot = false;
    // The watcher is handed the progress dialog, or null when none shows; it returns true once it
    // has closed the dialog itself.
    WatchProgressDialogs([&](TSetProgressFrm* dialog) {
        if (!dialog)
            return false;
        if (!shot) {
            Shot(dialog, "progress");
            shot = true;
            EXPECT_FALSE(dialog->windowFlags() & Qt::WindowTitleHint);
            // Only the models that wait for the user show OK (`btn2`); model C's dialog closes
            // itself.
            EXPECT_EQ(dialog->btn2->isVisible(), !C());
        }
        if (C())
            return false; // it closes itself
        // OK is pressed only after all three rows have arrived and the read has stopped, so no
        // record is cut off by the close.
        if (Rows() < 3 || !ReadAllStopped())
            return false;
        dialog->btn2->click(); // OK: the dialog waited for the user
        return true;
    });
    // The dialog is handled by the watcher while this click runs, so `StopWatching` follows at
    // once.
    ReadDeleteTab().btnReadAllData->click();
    StopWatching();
    EXPECT_TRUE(shot);
    WaitUntil([] { return false; }, 200); // the chart catches up at its own pace
    Shot(window, "after_read_all");

    // Exactly one request per record, numbered from 1 and never repeated.
    EXPECT_THAT(ReadRequests(), ElementsAre(1, 2, 3));
    EXPECT_TRUE(window->Core().FIsPause) << "the stream stays paused";
    EXPECT_EQ(window->Core().StoredRecords().SetProgressFrm(), nullptr);
    EXPECT_EQ(window->Core().Panels().Text(2), "");
    if (C()) {
        EXPECT_EQ(messages, QStringList({"Recall data has been completed."}));
        // The sequence ends with an empty text: panel 2 is cleared once the read completes.
        EXPECT_EQ(panel2, QStringList({"Read Index:2", "Read Index:3", ""}));
        // The record stamped 0 is dropped by model C, while the others stamp every row with the
        // PC's time and so keep all three.
        ASSERT_EQ(Rows(), 2) << "the record whose date is no date is left out";
        EXPECT_EQ(Cell(0, "mainValue"), "1.234");
        EXPECT_EQ(Cell(1, "mainValue"), "OL");
        EXPECT_EQ(Table().Values().DateTimeAt(0, Table().FieldIndex("DateTime")),
                  (DateAndTime{QDate(2015, 1, 27), QTime(7, 51, 30)}));
        EXPECT_EQ(Table().Values().DateTimeAt(1, Table().FieldIndex("DateTime")),
                  (DateAndTime{QDate(2015, 1, 27), QTime(7, 52, 0)}));
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(Cell(row, "remark"), "Recall");
        EXPECT_EQ(window->findChild<QStackedWidget*>("cxPageControl2")->currentIndex(), 0);
    } else {
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        ASSERT_EQ(Rows(), 3) << "no record carries a date to fail";
        EXPECT_EQ(Cell(0, "mainValue"), "1.234");
        EXPECT_EQ(Cell(1, "mainValue"), "2.500");
        EXPECT_EQ(Cell(2, "mainValue"), "OL");
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(Cell(row, "remark"), "*");
            const DateAndTime stamp = Table().Values().DateTimeAt(row, Table().FieldIndex("DateTime"));
            const QDateTime when(stamp.Date, stamp.Time);
            EXPECT_GE(when, before) << "the PC's time";
            EXPECT_LE(when, QDateTime::currentDateTime());
        }
    }
    // Each row gets exactly one chart point.
    EXPECT_EQ(window->Core().cht2().Series().Count(), Rows());
    EXPECT_EQ(window->Core().cht2().Series().Point(Rows() - 1).Y, 0) << "OL is plotted at 0";
}

TEST_P(ReadBackEndToEnd, ASilentMeter) {
    StoreThreeRecords();
    OpenAndConnect();
    ASSERT_TRUE(QueryCount("3"));
    // Code 0x0E is the read request, so from now on the meter leaves every read request
    // unanswered.
    Sim.SetSilent(nullptr, 0x0E, 1);
    int ticks = 0; // of the dialog's request timer
    QMetaObject::Connection counting;
    WatchProgressDialogs([&](TSetProgressFrm* dialog) {
        if (!dialog)
            return false;
        // The connection is made only once, on the first call with a dialog; `ticks` then counts
        // every timeout of the dialog's request timer until Cancel.
        if (!counting)
            counting = QObject::connect(&window->Core().StoredRecords().SetProgressFrm()->tmr1,
                                        &QTimer::timeout, [&] { ++ticks; });
        // QV560C gives up after about 9 s; the others wait for the user, here for 15 ticks.
        const bool over = C() ? !messages.isEmpty() : ticks >= 15;
        if (over)
            dialog->btn1->click(); // Cancel
        return over;
    });
    ReadDeleteTab().btnReadAllData->click();
    if (GetParam() == MeterModel::C) {
        EXPECT_EQ(messages, QStringList({"Failed to read data."}));
        // Model C repeats the request for record 1 and then fails with a message; the others send
        // on as the comments state and end only on Cancel.
        EXPECT_THAT(ReadRequests(), ElementsAre(1, 1, 1, 1)) << "at ticks 0, 100, 200 and 300";
    } else {
        EXPECT_TRUE(messages.isEmpty());
        if (GetParam() == MeterModel::A)
            EXPECT_THAT(ReadRequests(), ElementsAre(1, 2)) << "the first tick does not wait";
        else
            EXPECT_THAT(ReadRequests(), ElementsAre(1));
    }
    // Nothing answered, so no row was added, and the dialog pointer and panel 2 are reset just as
    // after a completed read.
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(window->Core().StoredRecords().SetProgressFrm(), nullptr);
    EXPECT_EQ(window->Core().Panels().Text(2), "");
}

TEST_P(ReadBackEndToEnd, CancelHalfWayKeepsWhatWasRead) {
    std::vector<SimHidUart_Record> records;
    // Record i holds the value i and a stamp i seconds past 12:00, so every row can be told apart.
    for (int i = 1; i <= 40; ++i)
        records.push_back(VdcRecord(Packed(2024, 3, 1, 12, 0, i), float(i)));
    ASSERT_EQ(Sim.SetRecords(nullptr, records.data(), uint32_t(records.size())), 0);
    OpenAndConnect();
    ASSERT_TRUE(QueryCount("40"));
    WatchProgressDialogs([&](TSetProgressFrm* dialog) {
        // Cancel is clicked the first time panel 2 shows "Read Index:10".
        if (!dialog || window->Core().Panels().Text(2) != "Read Index:10")
            return false;
        dialog->btn1->click();
        return true;
    });
    ReadDeleteTab().btnReadAllData->click();
    WaitUntil([] { return false; }, 300); // an answer still on its way is appended after the close

    EXPECT_TRUE(messages.isEmpty()) << "no completion message";
    EXPECT_EQ(window->Core().StoredRecords().SetProgressFrm(), nullptr);
    EXPECT_EQ(window->Core().Panels().Text(2), "");
    // By "Read Index:10" at least records 1 to 9 are in the grid; an answer still in flight may
    // add one more, yet never all 40.
    EXPECT_GE(Rows(), 9);
    EXPECT_LT(Rows(), 40);
    for (int row = 0; row < Rows(); ++row)
        EXPECT_EQ(Cell(row, "mainValue"), QString::number(row + 1) + ".000") << "each once, in order";
}

TEST_P(ReadBackEndToEnd, ReadAllIsRefusedWhileTheMeterSavesByItself) {
    StoreThreeRecords();
    OpenAndConnect();
    ASSERT_TRUE(QueryCount("3"));
    Sim.SetAutoSaveRunning(nullptr, 1);
    // Simulated time is advanced so the meter's stream reports the auto-store state, which the
    // wait below sees as `sfAutoStore`.
    Sim.AdvanceTime(400);
    ASSERT_TRUE(WaitUntil([&] { return window->Core().Reading().Flag(sfAutoStore); }, 3000));
    ReadDeleteTab().btnReadAllData->click();
    EXPECT_EQ(messages, QStringList({"First Exit Auto Store Mode,Please!"}));
    // The refusal comes before any read request is written, yet the stream is left paused.
    EXPECT_TRUE(ReadRequests().empty());
    EXPECT_TRUE(window->Core().FIsPause);
}

TEST_P(ReadBackEndToEnd, ReadOneRecordAndItsChecks) {
    StoreThreeRecords();
    OpenAndConnect();
    // Before any count has been queried, reading is refused.
    ReadDeleteTab().btnReadIndex->click();
    EXPECT_EQ(messages, QStringList({"Please Query Data Count First!"}));
    ASSERT_TRUE(QueryCount("3"));

    // The key filter: digits pass, letters and Enter do not.
    QLineEdit* edit = ReadDeleteTab().cxEdtReadIndex;
    edit->setText("");
    // Each character goes in as a real key press: '3' is kept, while 'a' and the Return key are
    // filtered out.
    for (QChar c : QStringLiteral("3a\r")) {
        QKeyEvent press(QEvent::KeyPress, c == '\r' ? Qt::Key_Return : 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text(), "3");
    ReadDeleteTab().btnReadIndex->click();
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 1; }, 3000));
    // Record 3 is the "OL" one, and reading it pauses the stream.
    EXPECT_EQ(Cell(0, "mainValue"), "OL");
    EXPECT_TRUE(window->Core().FIsPause);

    messages.clear();
    edit->setText("");
    ReadDeleteTab().btnReadIndex->click();
    EXPECT_EQ(messages, QStringList({"Please enter a number, press the Enter key to confirm!"}));
    edit->setText("0");
    ReadDeleteTab().btnReadIndex->click();
    // After the empty-field refusal, "0" is rejected too, so the log still holds only the earlier
    // request for record 3.
    EXPECT_THAT(ReadRequests(), ElementsAre(3)) << "record 0 is not requested";
}

// One instance runs for each model in `kModels`.
INSTANTIATE_TEST_SUITE_P(Models, ReadBackEndToEnd, ::testing::ValuesIn(kModels), ModelParamName);

// ---------------------------------------------------------------------------------------------
// QV560C keeps each record's own date and time. The meter's clock knows no time zone: in a zone
// with summer time, the records of the hour the PC's clock skips in spring and of the hour it
// passes twice in autumn arrive like the others.

class ReadBackInASummerTimeZone : public ReadBackEndToEnd {
protected:
    // As a member, the zone is set before the program starts in each test.
    ScopedTimeZone berlin{"Europe/Berlin"};
};

TEST_P(ReadBackInASummerTimeZone, ReadAllKeepsTheRecordsOfTheChangeDays) {
    // In Berlin, 2:30 on 31 March 2024 does not exist because clocks jump from 2:00 to 3:00, and
    // 2:30 on 27 October occurs twice; both are stored, with the last second before the spring
    // change and two times after it.
    const DateAndTime stamps[] = {
        {QDate(2024, 3, 31), QTime(1, 59, 59)}, {QDate(2024, 3, 31), QTime(2, 30, 0)},
        {QDate(2024, 3, 31), QTime(3, 0, 0)},   {QDate(2024, 3, 31), QTime(3, 30, 0)},
        {QDate(2024, 10, 27), QTime(2, 30, 0)}, {QDate(2024, 10, 27), QTime(2, 30, 0)}};
    std::vector<SimHidUart_Record> records;
    for (size_t i = 0; i < std::size(stamps); ++i) {
        const DateAndTime& s = stamps[i];
        records.push_back(VdcRecord(Packed(s.Date.year(), s.Date.month(), s.Date.day(), s.Time.hour(),
                                           s.Time.minute(), s.Time.second()),
                                    float(i + 1)));
    }
    ASSERT_EQ(Sim.SetRecords(nullptr, records.data(), uint32_t(records.size())), 0);
    OpenAndConnect();
    window->Ribbon().setCurrentIndex(4);
    ASSERT_TRUE(QueryCount("6"));
    ReadDeleteTab().btnReadAllData->click();
    WaitUntil([] { return false; }, 200); // the chart catches up at its own pace

    EXPECT_EQ(messages, QStringList({"Recall data has been completed."}));
    ASSERT_EQ(Rows(), 6) << "no record is lost";
    const RecordChart& chart = window->Core().cht2();
    ASSERT_EQ(chart.Series().Count(), 6);
    for (int row = 0; row < 6; ++row) {
        const DateAndTime& s = stamps[row];
        EXPECT_EQ(Table().Values().DateTimeAt(row, Table().FieldIndex("DateTime")), s) << "row " << row;
        // Row 0, for example, must read "31 Mar 2024 01:59:59".
        EXPECT_EQ(Cell(row, "DateTime"), s.Date.toString(u"d MMM yyyy") + u' ' + s.Time.toString(u"HH:mm:ss"))
            << "row " << row;
        EXPECT_EQ(Cell(row, "mainValue"), QString::number(row + 1) + ".000");
        // Row 0's label, for example, is "0301:59:59\r\n24/03/31".
        EXPECT_EQ(chart.Series().Point(row).Label,
                  "03" + s.Time.toString(u"HH:mm:ss") + "\r\n" + s.Date.toString(u"yy/MM/dd"));
    }
}

// Only model C keeps record stamps, so only it is run in this zone.
INSTANTIATE_TEST_SUITE_P(Models, ReadBackInASummerTimeZone, ::testing::Values(MeterModel::C), ModelParamName);

// ---------------------------------------------------------------------------------------------

class ReadBackWindow : public ReadBackEndToEnd {};

TEST_P(ReadBackWindow, EnteringTheTabQueriesTheCountInQV560COnly) {
    StoreThreeRecords();
    OpenAndConnect();
    // The log is cleared so that only the writes caused by the tab changes below are counted.
    Sim.ClearWritten(nullptr);
    // `OpenAndConnect` leaves another tab current, so this is a real entry into the tab.
    window->Ribbon().setCurrentIndex(4);
    window->Ribbon().setCurrentIndex(0);
    window->Ribbon().setCurrentIndex(4);
    const std::vector<uint32_t> calls = Sim.WriteCallCounts();
    if (!C()) {
        EXPECT_TRUE(calls.empty());
        return;
    }
    // Each entry into the tab writes one call of 8 bytes, and leaving it writes nothing.
    EXPECT_THAT(calls, ElementsAre(8u, 8u)) << "one write per entry, none when the tab is left";
    ASSERT_TRUE(WaitUntil([&] { return Count() == "3"; }, 3000));
}

TEST_P(ReadBackWindow, TheStateTabShowsMemoryStateModelAndId) {
    OpenAndConnect();
    Sim.SetDeviceInfo(nullptr, "QV560X", 7);
    Sim.SetAutoSaveRunning(nullptr, 1);
    Button("dxbtnMemory")->click();
    Button("dxBarLargeButton2")->click();
    StateTabLabels& c = window->StateLabels();
    // The program pads the label with four spaces before the ID; the other labels are checked only
    // once the ID has arrived.
    ASSERT_TRUE(WaitUntil([&] { return c.lblID->text() == "ID:    7"; }, 3000));
    EXPECT_EQ(c.dxlblState->text(), "Auto Save");
    EXPECT_EQ(c.lblModel->text(), "Model: QV560X");
    // The labels get their replies even though their tab is never made visible.
    EXPECT_FALSE(window->Ribbon().isTabVisible(5)) << "the tab stays hidden";
}

INSTANTIATE_TEST_SUITE_P(Models, ReadBackWindow, ::testing::ValuesIn(kModels), ModelParamName);

} // namespace
