// What the simulated meter's write log shows of the commands of the tab "  Read And Delete  " and of
// the clock, end to end for each model: the pauses between the frames (a wait is a behaviour: the
// meter needs it), a double click on "Read ALL Data" that must read the records once, and the clock
// set to the PC's local time. Gaps are asserted from below only, never from above.
#include "tests/common/ZoneAndLocale.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/dialogs/TSetSetParameterFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

#include <algorithm>
#include <ctime>
#include <functional>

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
    // Three records, a connected program of the model, and the count queried; the stream runs.
    void Open(MeterModel m) {
        SimHidUart_Record records[3];
        for (int i = 0; i < 3; ++i)
            records[i] = VdcRecord(Packed(2024, 6, 1, 10, 0, i), float(i + 1));
        ASSERT_EQ(Sim.SetRecords(nullptr, records, 3), 0);
        Start(m);
        ASSERT_TRUE(Connect());
        window->Ribbon().setCurrentIndex(4);
        ASSERT_TRUE(QueryCount("3"));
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
            return !window->Core().StoredRecords().ReadAllRunning() && Rows() >= 3 &&
                   (!C || !messages.isEmpty());
        },
        30000));
    WaitUntil([] { return false; }, 500); // a second Read-ALL, were one started, would show now
    EXPECT_EQ(Rows(), 3);
    std::vector<int> requests;
    for (const LoggedFrame& f : Frames())
        if (f.Code == ccReadIndex)
            requests.push_back(f.Bytes[5] | f.Bytes[6] << 8);
    EXPECT_THAT(requests, ElementsAre(1, 2, 3));
    EXPECT_EQ(messages, C ? QStringList{"Recall data has been completed."} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Models, DoubleClickReadAll, ::testing::ValuesIn(kModels), ModelParamName);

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
