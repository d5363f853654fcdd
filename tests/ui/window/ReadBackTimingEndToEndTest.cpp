// What the simulated meter's write log shows of the commands of the tab "  Read And Delete  " and of
// the clock, end to end for each model: the pauses between the frames (a wait is a behaviour: the
// meter needs it), a double click on "Read ALL Data" that must read the records once, and the clock
// set to the PC's local time. Gaps are asserted from below only, never from above.
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "tests/common/SimLink.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/dialogs/TSetSetParameterFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

#include <algorithm>
#include <ctime>
#include <functional>

using ::testing::ElementsAre;

namespace {

char Letter(MeterModel m) {
    return m == MeterModel::A ? 'A' : m == MeterModel::B ? 'B' : 'C';
}

uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
    return uint32_t(year - 2000) | uint32_t(month) << 6 | uint32_t(day) << 10 | uint32_t(hour) << 15 |
           uint32_t(minute) << 20 | uint32_t(second) << 26;
}

// A command frame as the meter's log holds it: its code, its bytes, and the times of the write
// calls that carried its first and its last byte.
struct LoggedFrame {
    uint8_t Code;
    std::vector<uint8_t> Bytes;
    uint64_t FirstUs, LastUs;
};

// Timer granularity: a wait measured between two write calls may look this much shorter.
constexpr uint64_t kToleranceUs = 2000;

class ReadBackTiming : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        TPubShareInfo::SetDefaultProgramFolder(dir.path());
        Sim.Reset(0);
        MessageSeam::SetHandler(
            [this](MessageSeam::Kind, const QString&, const QString& text, QMessageBox::StandardButtons) {
                messages << text;
                return QMessageBox::Ok;
            });
    }
    void TearDown() override {
        closer.stop();
        program.reset();
        MessageSeam::SetHandler(nullptr);
        TPubShareInfo::SetDefaultProgramFolder(QString());
        Sim.Reset(0);
    }

    // Three records, a connected program of the model, and the count queried; the stream runs.
    void Open(MeterModel model) {
        Sim.SetModel(Letter(model));
        SimHidUart_Record records[3]{};
        for (int i = 0; i < 3; ++i) {
            records[i].PackedDateTime = Packed(2024, 6, 1, 10, 0, i);
            records[i].Status2 = 0x01;
            records[i].MeasureCode = 2;
            records[i].RangeCode = 1;
            records[i].MainValue = float(i + 1);
            records[i].MainDisplay = 0x30;
        }
        ASSERT_EQ(Sim.SetRecords(nullptr, records, 3), 0);
        TCP2110Options options;
        options.DLLName = SimControls::LibraryPath();
        options.WatchDevices = false;
        program = std::make_unique<Program>(ProfileFor(model), options);
        window = &program->MainFrm();
        window->resize(1366, 700);
        window->show();
        window->findChild<QToolButton*>("btnConn")->click();
        ASSERT_TRUE(window->Link().Connected());
        window->Ribbon().setCurrentIndex(4);
        Controls().btnQueryDataCount->click();
        ASSERT_TRUE(WaitUntil([&] { return Controls().barEditDataCount->text() == "3"; }, 5000));
        ASSERT_FALSE(window->Core().FIsPause);
        Sim.ClearWritten(nullptr);
    }

    ReadDeleteTabControls& Controls() { return window->ReadDeleteTab(); }
    int Rows() { return window->DMFrm().cds560->RecordCount(); }

    // Ends every progress dialog that opens: OK once its records are in (QV560A and QV560B wait
    // for the user), Cancel when `cancel` is set; a dialog still open after a minute fails.
    void CloseProgressDialogs(bool cancel) {
        closer.disconnect();
        closer.setInterval(20);
        closer.start();
        QObject::connect(&closer, &QTimer::timeout, [this, cancel] {
            auto* dialog = qobject_cast<TSetProgressFrm*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (!opened.isValid())
                opened.start();
            ReadAllProgress* progress = window->Core().StoredRecords().SetProgressFrm();
            if (cancel) {
                dialog->btn1->click();
            } else if (progress && !progress->tmr1.isActive() && Rows() >= 3) {
                dialog->btn2->click();
            } else if (opened.elapsed() > 60000) {
                ADD_FAILURE() << "the progress dialog is still open";
                dialog->reject();
            }
        });
    }

    // Every frame the host wrote since the log was cleared, in order.
    std::vector<LoggedFrame> Frames() {
        const uint32_t calls = Sim.WriteCalls(nullptr, nullptr, 0);
        std::vector<uint32_t> counts(calls);
        std::vector<uint64_t> times(calls);
        Sim.WriteCalls(nullptr, counts.data(), calls);
        EXPECT_EQ(Sim.WriteTimes(nullptr, times.data(), calls), calls);
        std::vector<uint8_t> bytes(Sim.Written(nullptr, nullptr, 0));
        Sim.Written(nullptr, bytes.data(), uint32_t(bytes.size()));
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

    SimControls& Sim = SimControls::Get();
    QTemporaryDir dir;
    std::unique_ptr<Program> program;
    TMainFrm* window = nullptr;
    QStringList messages;
    QTimer closer;
    QElapsedTimer opened;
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
    CloseProgressDialogs(true);
    c.act(Controls());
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
    CloseProgressDialogs(false);
    QToolButton* button = Controls().btnReadAllData;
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

INSTANTIATE_TEST_SUITE_P(Models, DoubleClickReadAll,
                         ::testing::Values(MeterModel::A, MeterModel::B, MeterModel::C),
                         [](const auto& info) { return std::string(1, Letter(info.param)); });

// ---------------------------------------------------------------------------------------------

// The process's time zone for the life of the object.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : FOld(qgetenv("TZ")), FHad(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope() {
        if (FHad)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray FOld;
    bool FHad;
};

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
    TimeZoneScope tz(GetParam());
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
