// One command at a time for the whole program, end to end through the window, the link and the
// simulated meter: every other command's control clicked while Read-ALL runs (in its waits and in
// its progress dialog) reaches neither the meter nor the stream nor the table; "DisConn" and a
// pulled cable end a memory command at once and say so; a double click on a memory button, or a
// click queued behind a delete's blocking sleep, is one command.
#include "meter/live/StatusPanels.h"
#include "meter/records/RecordTable.h"
#include "tests/common/HostFrames.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/dialogs/TSetRangeCodeFrm.h"
#include "ui/dialogs/TSetSetParameterFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

using HostFrames::Codes;

constexpr uint8_t ccStream = 0x0A, ccReadIndex = 0x0E, ccDeleteIndex = 0x0F, ccQueryCount = 0x11;
constexpr int kRecords = 4;

// A click as the window system sends it: press and release; the second click of a double click
// comes as a double-click event and a release.
enum class Half { First, Second };
void PostClick(QWidget* button, Half half) {
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    const QEvent::Type press = half == Half::First ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick;
    QCoreApplication::postEvent(
        button, new QMouseEvent(press, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

class OneCommandAtATime : public ProgramFixture {
protected:
    // `kRecords` records (record i holds the value i), the program of the model connected, the
    // count queried; the stream runs.
    void Open(MeterModel m) {
        std::vector<SimHidUart_Record> records;
        for (int i = 1; i <= kRecords; ++i)
            records.push_back(VdcRecord(Packed(2024, 6, 1, 10, 0, i), float(i)));
        ASSERT_EQ(Sim.SetRecords(nullptr, records.data(), uint32_t(records.size())), 0);
        Start(m);
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(NextReading());
        window->Ribbon().setCurrentIndex(4);
        ASSERT_TRUE(QueryCount(QString::number(kRecords)));
        ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
        Table().EmptyDataSet();
        Sim.ClearWritten(nullptr);
    }

    bool Running() { return window->Core().StoredRecords().MemoryCommandRunning(); }
    bool C() const { return model == MeterModel::C; }

    // Read-ALL's own frames: the pause, QV560C's count query, one request per record.
    std::vector<uint8_t> ReadAllFrames() {
        std::vector<uint8_t> codes{ccStream};
        if (C())
            codes.push_back(ccQueryCount);
        codes.insert(codes.end(), kRecords, ccReadIndex);
        return codes;
    }
};

// ---------------------------------------------------------------------------------------------

// Every control of a command that writes to the meter or starts or stops the stream, outside the
// tab "  Read And Delete  ", clicked at once; `missing` names those the model has not.
void ClickEveryOtherCommand(TMainFrm& window, QStringList& missing) {
    const char* names[] = {"btnConn",
                           "btnContinData",
                           "btnCurentData",
                           "btnHold",
                           "btnHzView",
                           "btnPeak",
                           "btnMaxMin",
                           "btnRange_AutoModel",
                           "btnRange_ManulModel",
                           "btnSetRelativeValue",
                           "btnQuitRelativeMode",
                           "btnSaveCurrentData",
                           "btnSartAutoSave",
                           "dxbtnCloseSave",
                           "dxbtnMemory",
                           "dxBarLargeButton2",
                           "btnFreq",
                           "sbBtnSave",
                           "spBtnImport",
                           "spBtnPrint"};
    for (const char* name : names) {
        auto* button = window.findChild<QToolButton*>(QString::fromLatin1(name));
        if (!button) {
            missing << QString::fromLatin1(name); // not in this model (Peak, FREQ And DUTY)
            continue;
        }
        EXPECT_TRUE(button->isEnabled()) << name;
        button->click();
    }
    // A function button of the current group (the others are disabled), and the clock set from
    // the settings dialog.
    for (QToolButton* b : window.Ribbon().FunctionButtons())
        if (b->isEnabled()) {
            b->click();
            break;
        }
    QTimer::singleShot(0, &window, [] {
        auto* settings = qobject_cast<TSetSetParameterFrm*>(QApplication::activeModalWidget());
        if (!settings)
            return;
        if (settings->SpeedButton1)          // the models with a clock
            settings->SpeedButton1->click(); // "Synchronization DateTime"
        settings->reject();
    });
    window.findChild<QToolButton*>("btnParameter")->click();
}

enum class Moment { At0ms, At150ms, InTheDialog };

class OtherCommandsDuringReadAll : public OneCommandAtATime,
                                   public ::testing::WithParamInterface<std::tuple<MeterModel, Moment>> {};

// "Start Receive Data" or "Save" in the middle of Read-ALL used to turn the stream on among the
// recalled records, and "Save Current Data" or "Start Auto Save" to write between two requests.
TEST_P(OtherCommandsDuringReadAll, ReachNeitherTheMeterNorTheTable) {
    const MeterModel m = std::get<0>(GetParam());
    const Moment moment = std::get<1>(GetParam()); // lambdas below take it
    Open(m);
    answer = QDir(dir.path()).filePath("during.txt"); // what "Save" and "Import" would be given
    QStringList missing;
    bool clicked = false;
    int otherDialogs = 0;
    const auto clickAll = [&] {
        if (clicked)
            return;
        clicked = true;
        EXPECT_TRUE(Running());
        ClickEveryOtherCommand(*window, missing);
    };
    if (moment == Moment::At0ms)
        QTimer::singleShot(0, window, clickAll);
    else if (moment == Moment::At150ms)
        QTimer::singleShot(150, window, clickAll);
    WatchProgressDialogs([&](TSetProgressFrm* dialog) {
        // A dialog a command would open (the range dialog) is a fault: note it and close it.
        if (auto* range = window->findChild<TSetRangeCodeFrm*>(); range && range->isVisible()) {
            ++otherDialogs;
            range->reject();
        }
        if (dialog && moment == Moment::InTheDialog)
            clickAll();
        if (dialog && ReadAllStopped() && Rows() >= kRecords)
            dialog->btn2->click(); // OK, in the models whose Read-ALL waits for it
        return false;
    });
    ReadDeleteTab().btnReadAllData->click();
    StopWatching();
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
    WaitUntil([] { return false; }, 300); // what a command let through would bring

    EXPECT_EQ(Codes(Sim.WrittenBytes()), ReadAllFrames()) << "Read-ALL's frames, nothing else";
    EXPECT_EQ(Sim.RecordCount(nullptr), uint32_t(kRecords)) << "nothing stored or deleted meanwhile";
    ASSERT_EQ(Rows(), kRecords) << "no live row among the recalled ones";
    for (int row = 0; row < kRecords; ++row)
        EXPECT_EQ(Cell(row, "mainValue"), QString::number(row + 1) + ".000");
    EXPECT_TRUE(window->Core().FIsPause) << "the stream stays paused";
    EXPECT_FALSE(QFile::exists(answer)) << "nothing saved";
    EXPECT_EQ(otherDialogs, 0);
    EXPECT_EQ(messages, C() ? QStringList{"Recall data has been completed."} : QStringList{});
    const QStringList notInTheModel = m == MeterModel::A   ? QStringList{"btnPeak", "btnFreq"}
                                      : m == MeterModel::B ? QStringList{"btnFreq"}
                                                           : QStringList{};
    EXPECT_EQ(missing, notInTheModel);

    // Once Read-ALL has ended, the same controls act again: "Start Receive Data" starts the stream.
    Button("btnContinData")->click();
    EXPECT_FALSE(window->Core().FIsPause);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherCommandsDuringReadAll,
                         ::testing::Combine(::testing::ValuesIn(kModels),
                                            ::testing::Values(Moment::At0ms, Moment::At150ms,
                                                              Moment::InTheDialog)),
                         [](const auto& info) {
                             const Moment m = std::get<1>(info.param);
                             return std::string(1, ModelLetter(std::get<0>(info.param))) +
                                    (m == Moment::At0ms     ? "_at0ms"
                                     : m == Moment::At150ms ? "_at150ms"
                                                            : "_inTheDialog");
                         });

// ---------------------------------------------------------------------------------------------

class LinkClosedDuringReadAll : public OneCommandAtATime, public ::testing::WithParamInterface<MeterModel> {};

// QV560A's progress used to stay at 2 of 12 with no word until OK; QV560C said "Failed to read
// data." only some 9 s later.
TEST_P(LinkClosedDuringReadAll, DisConnClosesTheDialogAtOnceAndSaysSo) {
    Open(GetParam());
    bool closedAtOnce = false, clicked = false;
    WatchProgressDialogs([&](TSetProgressFrm* dialog) {
        if (dialog && clicked) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->btn1->click();
        }
        if (!dialog || clicked || Rows() < 1)
            return false;
        clicked = true;
        Button("btnDisConn")->click();
        closedAtOnce = !dialog->isVisible() && ProgressDialog() == nullptr;
        return false;
    });
    ReadDeleteTab().btnReadAllData->click();
    StopWatching();
    EXPECT_TRUE(closedAtOnce);
    EXPECT_EQ(messages, QStringList{"Failed to read data."});
    EXPECT_EQ(kinds, std::vector<MessageSeam::Kind>{MessageSeam::Kind::Warning});
    EXPECT_FALSE(Running());
    EXPECT_FALSE(window->Link().Connected());
    EXPECT_EQ(window->Core().Panels().Text(0), "DisConnected");
    EXPECT_GE(Rows(), 1) << "the records read stay";
    EXPECT_LT(Rows(), kRecords);
}

TEST_P(LinkClosedDuringReadAll, APulledCableClosesTheDialogAtOnceAndSaysSo) {
    Open(GetParam());
    bool closedBeforeTheMessage = false;
    MessageSeam::SetHandler(
        [&](MessageSeam::Kind, const QString&, const QString& text, QMessageBox::StandardButtons) {
            if (messages.isEmpty())
                closedBeforeTheMessage = ProgressDialog() == nullptr;
            messages << text;
            return QMessageBox::Ok;
        });
    bool pulled = false;
    WatchProgressDialogs([&](TSetProgressFrm* dialog) {
        if (dialog && pulled) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->btn1->click();
        }
        if (!dialog || pulled || Rows() < 1)
            return false;
        pulled = true;
        Sim.Unplug(nullptr);
        window->Link().DeviceChange(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE,
                                    SimHidUart_DefaultPath);
        return false;
    });
    ReadDeleteTab().btnReadAllData->click();
    StopWatching();
    EXPECT_TRUE(closedBeforeTheMessage);
    EXPECT_EQ(messages,
              QStringList({"USB interface cable is not connected properly, please check and re-try.",
                           "Failed to read data."}));
    EXPECT_FALSE(Running());
}

// A delete whose count reply has not come yet when "DisConn" is clicked: the deletion went out, but
// the meter never confirmed it.
TEST_P(LinkClosedDuringReadAll, DisConnBeforeADeletionIsConfirmedSaysSo) {
    Open(GetParam());
    ReadDeleteTab().btnDelAllData->click(); // returns before the count reply is taken in
    ASSERT_TRUE(Running());
    Button("btnDisConn")->click();
    EXPECT_FALSE(Running()) << "ended at once";
    ASSERT_TRUE(WaitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{"The meter was disconnected before it confirmed the deletion."});
    // The gate was given back: a query runs; with the link closed nothing is written, so it waits
    // for no answer and ends at once, without a word.
    EXPECT_TRUE(window->Core().Gate().IsOpen());
    ReadDeleteTab().btnQueryDataCount->click();
    EXPECT_FALSE(Running());
    WaitUntil([] { return false; }, 100);
    EXPECT_EQ(messages.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Models, LinkClosedDuringReadAll, ::testing::ValuesIn(kModels), ModelParamName);

// ---------------------------------------------------------------------------------------------

class OneClickOneCommand : public OneCommandAtATime, public ::testing::WithParamInterface<MeterModel> {};

// A double click on "Delete Data Index Of Device" used to delete two records. Its second click
// comes here once the first delete has ended altogether (its count reply taken in), as a slow
// double click's may: it is still no click of its own.
TEST_P(OneClickOneCommand, ADoubleClickDeletesOneRecord) {
    Open(GetParam());
    ReadDeleteTab().cxEdtDelIndex->setText("2");
    PostClick(ReadDeleteTab().btnDeleteIndex, Half::First);
    ASSERT_TRUE(WaitUntil([&] { return ReadDeleteTab().barEditDataCount->text() == "3" && !Running(); }));
    PostClick(ReadDeleteTab().btnDeleteIndex, Half::Second);
    WaitUntil([] { return false; }, 300);
    EXPECT_THAT(Codes(Sim.WrittenBytes()), ElementsAre(ccDeleteIndex, ccQueryCount));
    EXPECT_EQ(Sim.RecordCount(nullptr), uint32_t(kRecords - 1));
}

// ... and one on "Read Data in Index" to add the record twice.
TEST_P(OneClickOneCommand, ADoubleClickReadsOneRecordOnce) {
    Open(GetParam());
    ReadDeleteTab().cxEdtReadIndex->setText("3");
    PostClick(ReadDeleteTab().btnReadIndex, Half::First);
    ASSERT_TRUE(WaitUntil([&] { return Rows() >= 1 && !Running(); }));
    PostClick(ReadDeleteTab().btnReadIndex, Half::Second);
    WaitUntil([] { return false; }, 300);
    EXPECT_THAT(Codes(Sim.WrittenBytes()), ElementsAre(ccStream, ccReadIndex));
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(0, "mainValue"), "3.000");
}

// A click on another memory button while the delete sleeps waits in the queue; it reaches its
// button once the delete's handler has returned, while the delete still waits for the count.
TEST_P(OneClickOneCommand, AClickQueuedBehindTheDeletesSleepIsNoCommand) {
    Open(GetParam());
    ReadDeleteTab().cxEdtDelIndex->setText("2");
    bool runningAtTheQueuedClick = false;
    QTimer::singleShot(0, window, [&] {
        runningAtTheQueuedClick = Running();
        ReadDeleteTab().btnDelAllData->click();
    });
    ReadDeleteTab().btnDeleteIndex->click();
    ASSERT_TRUE(WaitUntil([&] { return ReadDeleteTab().barEditDataCount->text() == "3" && !Running(); }));
    WaitUntil([] { return false; }, 300);
    EXPECT_TRUE(runningAtTheQueuedClick);
    EXPECT_THAT(Codes(Sim.WrittenBytes()), ElementsAre(ccDeleteIndex, ccQueryCount));
    EXPECT_EQ(Sim.RecordCount(nullptr), uint32_t(kRecords - 1)) << "not all deleted";
}

INSTANTIATE_TEST_SUITE_P(Models, OneClickOneCommand, ::testing::ValuesIn(kModels), ModelParamName);

} // namespace
