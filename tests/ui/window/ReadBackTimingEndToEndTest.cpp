// What the simulated meter's write log shows of the commands of the tab "  Read And Delete  " and of
// the clock, end to end for each model: the pauses between the frames (a wait is a behaviour: the
// meter needs it), a double click on "Read ALL Data" that must read the records once, a second
// command clicked while one runs, which must do nothing, and the clock set to the PC's local time.
// Gaps are asserted from below only, never from above.
#include "tests/common/ZoneAndLocale.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/dialogs/TSetSetParameterFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string_view>

using ::testing::ElementsAre;

namespace {

// A command frame as the meter's log holds it: its code, its bytes, and the times of the write
// calls that carried its first and its last byte.
struct LoggedFrame {
    uint8_t Code;
    std::vector<uint8_t> Bytes;
    uint64_t FirstUs, LastUs;
};

// Timer granularity: a wait measured between two write calls may look this much shorter.
constexpr uint64_t kToleranceUs = 2000;

class ReadBackTiming : public ProgramFixture {
protected:
    // `count` records (record i holds the value i), a connected program of the model, and the
    // count queried; the stream runs.
    void Open(MeterModel m, int count = 3) {
        std::vector<SimHidUart_Record> records;
        for (int i = 0; i < count; ++i)
            records.push_back(VdcRecord(Packed(2024, 6, 1, 10, 0, i), float(i + 1)));
        ASSERT_EQ(Sim.SetRecords(nullptr, records.data(), uint32_t(count)), 0);
        Start(m);
        ASSERT_TRUE(Connect());
        window->Ribbon().setCurrentIndex(4);
        ASSERT_TRUE(QueryCount(QString::number(count)));
        ASSERT_FALSE(window->Core().FIsPause);
        Sim.ClearWritten(nullptr);
    }

    // Every frame the host wrote since the log was cleared, in order.
    std::vector<LoggedFrame> Frames() {
        const std::vector<uint32_t> counts = Sim.WriteCallCounts();
        const uint32_t calls = uint32_t(counts.size());
        std::vector<uint64_t> times(calls);
        EXPECT_EQ(Sim.WriteTimes(nullptr, times.data(), calls), calls);
        const std::vector<uint8_t> bytes = Sim.WrittenBytes();
        std::vector<uint64_t> timeOfByte;
        for (uint32_t k = 0; k < calls; ++k)
            timeOfByte.insert(timeOfByte.end(), counts[k], times[k]);
        std::vector<LoggedFrame> frames;
        size_t at = 0;
        while (at + 5 <= bytes.size() && bytes[at] == 0xAB && bytes[at + 1] == 0xCD) {
            const size_t end = at + 4 + size_t(bytes[at + 2] | bytes[at + 3] << 8);
            if (end > bytes.size())
                break;
            frames.push_back({bytes[at + 4],
                              std::vector<uint8_t>(bytes.begin() + long(at), bytes.begin() + long(end)),
                              timeOfByte[at], timeOfByte[end - 1]});
            at = end;
        }
        EXPECT_EQ(at, bytes.size()) << "the log holds whole frames only";
        return frames;
    }

    std::vector<uint8_t> CodesOf(const std::vector<LoggedFrame>& frames) {
        std::vector<uint8_t> codes;
        for (const LoggedFrame& f : frames)
            codes.push_back(f.Code);
        return codes;
    }
};

// A command and the pause the meter must get between two of the frames it writes.
struct WaitCase {
    const char* name;
    MeterModel model;
    std::function<void(ReadDeleteTabControls&)> act;
    uint8_t from, to; // the frame codes: the wait runs from the last byte of `from` to `to`
    int waitMs;
};

class CommandWaits : public ReadBackTiming, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(CommandWaits, TheMeterGetsItsPauseBetweenTheTwoFrames) {
    const WaitCase& c = GetParam();
    Open(c.model);
    WatchProgressDialogs([](TSetProgressFrm* dialog) {
        if (dialog)
            dialog->btn1->click(); // Cancel
        return false;
    });
    c.act(ReadDeleteTab());
    const std::vector<LoggedFrame> frames = Frames();
    const auto from =
        std::find_if(frames.begin(), frames.end(), [&](const auto& f) { return f.Code == c.from; });
    ASSERT_NE(from, frames.end()) << "no frame " << int(c.from);
    const auto to = std::find_if(from + 1, frames.end(), [&](const auto& f) { return f.Code == c.to; });
    ASSERT_NE(to, frames.end()) << "no frame " << int(c.to) << " after " << int(c.from);
    EXPECT_EQ(to, from + 1) << "nothing is written in between";
    EXPECT_GE(to->FirstUs - from->LastUs + kToleranceUs, uint64_t(c.waitMs) * 1000)
        << "waited " << (to->FirstUs - from->LastUs) / 1000 << " ms";
}

const auto kReadOne = [](ReadDeleteTabControls& t) { t.btnReadIndex->click(); };
const auto kReadAll = [](ReadDeleteTabControls& t) { t.btnReadAllData->click(); };
const auto kDeleteOne = [](ReadDeleteTabControls& t) {
    t.cxEdtDelIndex->setText("2");
    t.btnDeleteIndex->click();
};
const auto kDeleteAll = [](ReadDeleteTabControls& t) { t.btnDelAllData->click(); };

constexpr uint8_t ccStream = 0x0A, ccReadIndex = 0x0E, ccDeleteIndex = 0x0F, ccDeleteAll = 0x10,
                  ccQueryCount = 0x11;

INSTANTIATE_TEST_SUITE_P(
    Waits, CommandWaits,
    ::testing::Values(
        WaitCase{"C_ReadOne_AfterThePause", MeterModel::C, kReadOne, ccStream, ccReadIndex, 300},
        WaitCase{"C_ReadAll_AfterThePause", MeterModel::C, kReadAll, ccStream, ccQueryCount, 200},
        WaitCase{"C_ReadAll_AfterTheCountQuery", MeterModel::C, kReadAll, ccQueryCount, ccReadIndex, 200},
        WaitCase{"A_ReadAll_BeforeTheFirstRequest", MeterModel::A, kReadAll, ccStream, ccReadIndex, 1000},
        WaitCase{"A_DeleteOne", MeterModel::A, kDeleteOne, ccDeleteIndex, ccQueryCount, 100},
        WaitCase{"B_DeleteOne", MeterModel::B, kDeleteOne, ccDeleteIndex, ccQueryCount, 100},
        WaitCase{"C_DeleteOne", MeterModel::C, kDeleteOne, ccDeleteIndex, ccQueryCount, 100},
        WaitCase{"A_DeleteAll", MeterModel::A, kDeleteAll, ccDeleteAll, ccQueryCount, 200},
        WaitCase{"B_DeleteAll", MeterModel::B, kDeleteAll, ccDeleteAll, ccQueryCount, 200},
        WaitCase{"C_DeleteAll", MeterModel::C, kDeleteAll, ccDeleteAll, ccQueryCount, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

// The record numbers of the read requests among the frames.
std::vector<int> ReadIndexes(const std::vector<LoggedFrame>& frames) {
    std::vector<int> indexes;
    for (const LoggedFrame& f : frames)
        if (f.Code == ccReadIndex)
            indexes.push_back(f.Bytes[5] | f.Bytes[6] << 8);
    return indexes;
}

class DoubleClickReadAll : public ReadBackTiming, public ::testing::WithParamInterface<MeterModel> {};

// The two clicks of a double click wait in the event queue as a user's do: the second reaches the
// button while the first Read-ALL waits.
TEST_P(DoubleClickReadAll, ReadsEveryRecordOnce) {
    Open(GetParam());
    CloseProgressDialogsWhenRead(3);
    QToolButton* button = ReadDeleteTab().btnReadAllData;
    ASSERT_TRUE(button->isVisible());
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    const struct {
        QEvent::Type type;
        Qt::MouseButtons buttons;
    } clicks[] = {{QEvent::MouseButtonPress, Qt::LeftButton},
                  {QEvent::MouseButtonRelease, Qt::NoButton},
                  {QEvent::MouseButtonDblClick, Qt::LeftButton},
                  {QEvent::MouseButtonRelease, Qt::NoButton}};
    for (const auto& click : clicks)
        QCoreApplication::postEvent(
            button, new QMouseEvent(click.type, at, global, Qt::LeftButton, click.buttons, Qt::NoModifier));
    const bool C = GetParam() == MeterModel::C;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return !window->Core().StoredRecords().MemoryCommandRunning() && Rows() >= 3 &&
                   (!C || !messages.isEmpty());
        },
        30000));
    // Any click still waiting is handled now; a second Read-ALL it started would run here in full
    // (its requests are written at once) and show in the log.
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), 3);
    EXPECT_THAT(ReadIndexes(Frames()), ElementsAre(1, 2, 3));
    EXPECT_EQ(messages, C ? QStringList{"Recall data has been completed."} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Models, DoubleClickReadAll, ::testing::ValuesIn(kModels), ModelParamName);

// ---------------------------------------------------------------------------------------------
// One memory command at a time. A second command clicked at a moment of the first (0, 50, 150 or
// 300 ms after the first click, or once the progress dialog shows) is carried out only when the
// first has ended, or not at all: the meter never gets its frames among the first's.

// A user's click: the mouse pressed and released on the button, or Space pressed and released on it.
enum class Input { Mouse, Keys };

void UserClick(QAbstractButton* button, Input input) {
    if (input == Input::Keys) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button, &press);
        QCoreApplication::sendEvent(button, &release);
        return;
    }
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Stamped with the time of the press, as the window system stamps it.
    static const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    press.setTimestamp(quint64(since.elapsed()));
    release.setTimestamp(quint64(since.elapsed()));
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
}

constexpr int kInTheDialog = -1; // the moment the progress dialog is first seen

struct SecondCommand {
    const char* name;
    void (*click)(TMainFrm&, ReadDeleteTabControls&);
    std::vector<uint8_t> frames; // the codes it writes when it runs on its own after a read
};

const SecondCommand kThenDeleteAll{
    "DeleteAll",
    [](TMainFrm&, ReadDeleteTabControls& t) { UserClick(t.btnDelAllData, Input::Mouse); },
    {ccDeleteAll, ccQueryCount}};
const SecondCommand kThenDeleteFive{"DeleteFive",
                                    [](TMainFrm&, ReadDeleteTabControls& t) {
                                        t.cxEdtDelIndex->setText("5");
                                        UserClick(t.btnDeleteIndex, Input::Mouse);
                                    },
                                    {ccDeleteIndex, ccQueryCount}};
const SecondCommand kThenReadTwo{
    "ReadTwo",
    [](TMainFrm&, ReadDeleteTabControls& t) { UserClick(t.btnReadIndex, Input::Mouse); },
    {ccReadIndex}};
const SecondCommand kThenReadTwoByKeys{
    "ReadTwoByKeys",
    [](TMainFrm&, ReadDeleteTabControls& t) { UserClick(t.btnReadIndex, Input::Keys); },
    {ccReadIndex}};
const SecondCommand kThenQueryCount{
    "QueryCount",
    [](TMainFrm&, ReadDeleteTabControls& t) { UserClick(t.btnQueryDataCount, Input::Mouse); },
    {ccQueryCount}};
// Away from the tab "  Read And Delete  " and back: QV560C queries the count on entering it.
const SecondCommand kThenTabChange{"TabChange",
                                   [](TMainFrm& w, ReadDeleteTabControls&) {
                                       w.Ribbon().setCurrentIndex(0);
                                       w.Ribbon().setCurrentIndex(4);
                                   },
                                   {ccQueryCount}};

struct InterleaveCase {
    MeterModel model;
    SecondCommand second;
    int moment; // ms after the first click, or kInTheDialog
};

std::string InterleaveName(const ::testing::TestParamInfo<InterleaveCase>& info) {
    const InterleaveCase& c = info.param;
    return std::string(1, ModelLetter(c.model)) + "_" + c.second.name + "_" +
           (c.moment == kInTheDialog ? std::string("inTheDialog") : "at" + std::to_string(c.moment) + "ms");
}

class SecondCommandDuring : public ReadBackTiming, public ::testing::WithParamInterface<InterleaveCase> {
protected:
    static constexpr int kRecords = 5;

    // Clicks the second command at its moment, once; `clicked` tells whether it has been.
    void ClickSecondAtItsMoment() {
        const InterleaveCase& c = GetParam();
        auto click = [this, c] {
            if (clicked)
                return;
            clicked = true;
            firstRunningAtClick = window->Core().StoredRecords().MemoryCommandRunning();
            c.second.click(*window, ReadDeleteTab());
        };
        if (c.moment != kInTheDialog)
            QTimer::singleShot(c.moment, window, click);
        WatchProgressDialogs([this, c, click](TSetProgressFrm* dialog) {
            if (dialog && c.moment == kInTheDialog)
                click();
            if (dialog && ReadAllStopped() && Rows() >= kRecords)
                dialog->btn2->click(); // OK, in the models whose Read-ALL waits for it
            return false;
        });
    }

    // The frames written up to the end of the first command and after it.
    void SplitAt(size_t bytesOfFirst, std::vector<LoggedFrame>& first, std::vector<LoggedFrame>& after) {
        size_t bytes = 0;
        for (const LoggedFrame& f : Frames()) {
            (bytes < bytesOfFirst ? first : after).push_back(f);
            bytes += f.Bytes.size();
        }
    }

    bool clicked = false;
    bool firstRunningAtClick = false;
};

class SecondCommandDuringReadAll : public SecondCommandDuring {};

// "Delete All Data Of Device" clicked 50-300 ms after "Read ALL Data" used to empty the meter under
// the read (one row and no message), a delete of record 5 to delete it in the middle of the read,
// a read of one record to add a second copy of it.
TEST_P(SecondCommandDuringReadAll, DoesNothing) {
    const InterleaveCase& c = GetParam();
    Open(c.model, kRecords);
    ReadDeleteTab().cxEdtReadIndex->setText("2");
    ClickSecondAtItsMoment();
    UserClick(ReadDeleteTab().btnReadAllData, Input::Mouse); // returns when Read-ALL has ended
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(window->Core().StoredRecords().MemoryCommandRunning());

    const std::vector<LoggedFrame> frames = Frames();
    std::vector<uint8_t> expected = {ccStream};
    if (c.model == MeterModel::C)
        expected.push_back(ccQueryCount);
    expected.insert(expected.end(), kRecords, ccReadIndex);
    EXPECT_EQ(CodesOf(frames), expected) << "Read-ALL's frames alone, nothing of the second command";
    EXPECT_THAT(ReadIndexes(frames), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(Sim.RecordCount(nullptr), uint32_t(kRecords)) << "nothing deleted while it was read";
    ASSERT_EQ(Rows(), kRecords);
    for (int row = 0; row < kRecords; ++row)
        EXPECT_EQ(Cell(row, "mainValue"), QString::number(row + 1) + ".000") << "each record once, in order";
    EXPECT_EQ(messages,
              c.model == MeterModel::C ? QStringList{"Recall data has been completed."} : QStringList{});
}

std::vector<InterleaveCase> ReadAllCases() {
    std::vector<InterleaveCase> cases;
    for (MeterModel m : kModels)
        for (const SecondCommand& second :
             {kThenDeleteAll, kThenDeleteFive, kThenReadTwo, kThenQueryCount, kThenTabChange})
            for (int moment : {0, 50, 150, 300, kInTheDialog})
                // Only QV560C queries the count on the tab change.
                if (std::string_view(second.name) != kThenTabChange.name || m == MeterModel::C)
                    cases.push_back({m, second, moment});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondCommandDuringReadAll, ::testing::ValuesIn(ReadAllCases()),
                         InterleaveName);

class SecondCommandDuringReadOne : public SecondCommandDuring {};

// "Read Data in Index" clicked twice (by mouse or by keys), or followed by a delete: the second
// command does nothing while the first runs (in QV560C's 300 ms wait, and until the record has
// come), and runs on its own once the first has ended.
TEST_P(SecondCommandDuringReadOne, RunsAfterTheFirstOrNotAtAll) {
    const InterleaveCase& c = GetParam();
    Open(c.model, kRecords);
    ReadDeleteTab().cxEdtReadIndex->setText("2");
    const Input input =
        std::string_view(c.second.name) == kThenReadTwoByKeys.name ? Input::Keys : Input::Mouse;
    ClickSecondAtItsMoment();
    UserClick(ReadDeleteTab().btnReadIndex, input);
    const size_t bytesOfFirst = Sim.WrittenBytes().size();
    ASSERT_TRUE(WaitUntil([&] { return clicked; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return !window->Core().StoredRecords().MemoryCommandRunning(); }, 10000));
    if (c.model == MeterModel::C && c.moment < 300) {
        EXPECT_TRUE(firstRunningAtClick) << "clicked in the wait";
    }

    std::vector<LoggedFrame> first, after;
    SplitAt(bytesOfFirst, first, after);
    EXPECT_THAT(CodesOf(first), ElementsAre(ccStream, ccReadIndex)) << "the read's frames alone";
    EXPECT_THAT(ReadIndexes(first), ElementsAre(2));
    // A press on the same button within the double-click interval belongs to the first click.
    const bool partOfTheFirst = std::string_view(c.second.name) == kThenReadTwo.name &&
                                c.moment < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    EXPECT_EQ(CodesOf(after),
              firstRunningAtClick || partOfTheFirst ? std::vector<uint8_t>{} : c.second.frames)
        << (firstRunningAtClick ? "clicked while the read ran" : "clicked once it had ended");
    const bool secondRead = !after.empty() && c.second.frames == kThenReadTwo.frames;
    const bool deleted = !after.empty() && c.second.frames == kThenDeleteAll.frames;
    const int rows = secondRead ? 2 : 1;
    ASSERT_TRUE(WaitUntil([&] { return Rows() == rows; }, 10000)) << Rows() << " rows";
    EXPECT_EQ(Sim.RecordCount(nullptr), deleted ? 0u : uint32_t(kRecords));
    EXPECT_TRUE(messages.isEmpty());
}

std::vector<InterleaveCase> ReadOneCases() {
    std::vector<InterleaveCase> cases;
    for (MeterModel m : kModels)
        for (const SecondCommand& second : {kThenReadTwo, kThenReadTwoByKeys, kThenDeleteAll})
            for (int moment : {0, 50, 150, 300})
                cases.push_back({m, second, moment});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondCommandDuringReadOne, ::testing::ValuesIn(ReadOneCases()),
                         InterleaveName);

// ---------------------------------------------------------------------------------------------

// Calendar fields counted as seconds, as if they were UTC: wall-clock times compare as numbers.
int64_t WallSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return int64_t(timegm(&t));
}

// The PC's local wall-clock time now.
int64_t LocalWallSecondsNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return WallSeconds(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

// The meter's clock knows no time zone: it is set to the wall-clock time the user sees on the PC.
// Far from UTC the hour (and often the day) of UTC differs from it.
class ClockSync : public ReadBackTiming, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClockSync, TheClockIsSetToThePcsLocalTime) {
    ScopedTimeZone tz(GetParam());
    const std::time_t now = std::time(nullptr);
    std::tm local{}, utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    ASSERT_NE(local.tm_hour, utc.tm_hour) << "the zone is far from UTC";

    Open(MeterModel::C);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TSetSetParameterFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SpeedButton1->click(); // "Synchronization DateTime"
        dialog->btn1->click();         // Cancel: the clock is set all the same
    });
    const int64_t before = LocalWallSecondsNow();
    window->findChild<QToolButton*>("btnParameter")->click();
    const int64_t after = LocalWallSecondsNow();

    const std::vector<LoggedFrame> frames = Frames();
    ASSERT_EQ(CodesOf(frames), std::vector<uint8_t>{0x15});
    const std::vector<uint8_t>& f = frames[0].Bytes;
    ASSERT_EQ(f.size(), 11u);
    const uint32_t p = uint32_t(f[5]) | uint32_t(f[6]) << 8 | uint32_t(f[7]) << 16 | uint32_t(f[8]) << 24;
    const int64_t sent = WallSeconds(2000 + int(p & 0x3F), int(p >> 6 & 0x0F), int(p >> 10 & 0x1F),
                                     int(p >> 15 & 0x1F), int(p >> 20 & 0x3F), int(p >> 26 & 0x3F));
    // A second either way: the clocks read here and by the program may tick apart.
    EXPECT_GE(sent, before - 1);
    EXPECT_LE(sent, after + 1);
}

INSTANTIATE_TEST_SUITE_P(Zones, ClockSync, ::testing::Values("Pacific/Auckland", "America/Los_Angeles"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

} // namespace
