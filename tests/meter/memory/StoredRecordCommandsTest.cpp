// The commands of the tab "  Read And Delete  " through a TMainCore of each model: what they
// write to the link, the checks and their messages, the waits, one command at a time, and DelayMs
// itself.
#include "tests/common/HostFrames.h"
#include "tests/meter/memory/MemoryCoreFixture.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

using namespace live;
using namespace memory;

namespace {

using HostFrames::WholeFrames;

const MeterModel kModels[] = {MeterModel::A, MeterModel::B, MeterModel::C};
std::string ModelParamName(const ::testing::TestParamInfo<MeterModel>& info) {
    return ModelName(info.param);
}

const Bytes kStreamOff = {0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x00, 0x0E, 0x00};
const Bytes kQueryCount = {0xAB, 0xCD, 0x04, 0x00, 0x11, 0x5A, 0x6F, 0x00};
const Bytes kRead1 = {0xAB, 0xCD, 0x05, 0x00, 0x0E, 0x01, 0x00, 0x14, 0x00};
const Bytes kRead300 = {0xAB, 0xCD, 0x05, 0x00, 0x0E, 0x2C, 0x01, 0x40, 0x00};

template <typename T> std::vector<T> Concat(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> all;
    for (const std::vector<T>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The sizes of the write calls.
std::vector<size_t> CallSizes(const std::vector<Bytes>& writes) {
    std::vector<size_t> sizes;
    for (const Bytes& w : writes)
        sizes.push_back(w.size());
    return sizes;
}

class StoredRecordsEveryModel : public ::testing::TestWithParam<MeterModel> {
protected:
    MemoryCore m{GetParam()};
    StoredRecordCommands& cmd = m.core.StoredRecords();
    bool C() const { return GetParam() == MeterModel::C; }
};

TEST_P(StoredRecordsEveryModel, QueryDataCountIsWrittenByteByByte) {
    m.Click(&StoredRecordCommands::btnQueryDataCountClick);
    EXPECT_EQ(m.Written(), kQueryCount);
    EXPECT_EQ(m.writes.size(), 8u);
}

TEST_P(StoredRecordsEveryModel, DoReadIndexWritesTheModelsWay) {
    const auto read = [this](int index) {
        Gated::Run(m.core.Gate(), [&](const CommandGate::Pass& pass) { m.core.DoReadIndex(pass, index); });
    };
    read(0);
    EXPECT_TRUE(m.writes.empty()) << "nothing for record 0";
    read(1);
    EXPECT_EQ(m.Written(), kRead1);
    EXPECT_EQ(m.writes.size(), C() ? 1u : 9u);
    m.writes.clear();
    read(300);
    EXPECT_EQ(m.Written(), kRead300);
}

TEST_P(StoredRecordsEveryModel, ReadOneRecordPausesChecksAndRequests) {
    m.SetCount(3);
    cmd.cxEdtReadIndexCurChange("2");
    m.Click(&StoredRecordCommands::btnReadIndexClick);
    EXPECT_TRUE(m.core.FIsPause);
    EXPECT_EQ(m.Written(),
              Concat<uint8_t>({kStreamOff, {0xAB, 0xCD, 0x05, 0x00, 0x0E, 0x02, 0x00, 0x15, 0x00}}));
    EXPECT_TRUE(m.messages.isEmpty());
    EXPECT_EQ(m.gridPageShown, C() ? 1 : 0);

    EXPECT_TRUE(cmd.MemoryCommandRunning()) << "until the record has come";
    m.AnswerRecord();
    EXPECT_FALSE(cmd.MemoryCommandRunning());
    m.writes.clear();
    m.Click(&StoredRecordCommands::btnReadIndexClick);
    EXPECT_EQ(m.writes.size(), C() ? 1u : 9u) << "paused already: the request alone";
}

struct IndexCheckCase {
    const char* name;
    const char* count; // nullptr: no count reply yet
    const char* index;
    const char* message; // nullptr: none
    bool sent;
};

class IndexChecks : public ::testing::TestWithParam<std::tuple<MeterModel, IndexCheckCase>> {};

TEST_P(IndexChecks, ReadAndDeleteRefuseWhatTheyCannotAsk) {
    const auto& [model, c] = GetParam();
    for (bool deleting : {false, true}) {
        MemoryCore m(model);
        StoredRecordCommands& cmd = m.core.StoredRecords();
        m.core.FIsPause = true;
        if (c.count)
            m.SetCount(QString::fromLatin1(c.count).toInt());
        if (deleting) {
            cmd.cxEdtDelIndexCurChange(c.index);
            m.Click(&StoredRecordCommands::btnDeleteIndexClick);
        } else {
            cmd.cxEdtReadIndexCurChange(c.index);
            m.Click(&StoredRecordCommands::btnReadIndexClick);
        }
        EXPECT_EQ(m.messages, c.message ? QStringList{c.message} : QStringList{})
            << (deleting ? "delete" : "read");
        const Bytes written = m.Written();
        if (!c.sent) {
            EXPECT_TRUE(written.empty()) << (deleting ? "delete" : "read");
        } else if (deleting) {
            // The delete frame byte by byte, then the count query.
            ASSERT_EQ(written.size(), 9u + 8u);
            EXPECT_EQ(written[4], 0x0F);
            EXPECT_EQ(written[5] | written[6] << 8, QString::fromLatin1(c.index).toInt());
            EXPECT_EQ(Bytes(written.begin() + 9, written.end()), kQueryCount);
            EXPECT_EQ(m.writes.size(), 17u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, IndexChecks,
    ::testing::Combine(
        ::testing::ValuesIn(kModels),
        ::testing::Values(IndexCheckCase{"noCountYet", nullptr, "1", "Please Query Data Count First!", false},
                          IndexCheckCase{"emptied", "3", "",
                                         "Please enter a number, press the Enter key to confirm!", false},
                          IndexCheckCase{"pastedText", "3", "2a",
                                         "Please enter a number, press the Enter key to confirm!", false},
                          IndexCheckCase{"tooLong", "3", "99999999999999999999",
                                         "Please enter a number, press the Enter key to confirm!", false},
                          IndexCheckCase{"aboveCount", "3", "4",
                                         "Record the number can not be larger than the total record!", false},
                          IndexCheckCase{"huge", "3", "65539",
                                         "Record the number can not be larger than the total record!", false},
                          IndexCheckCase{"last", "3", "3", nullptr, true},
                          IndexCheckCase{"leadingZeros", "3", "003", nullptr, true})),
    [](const auto& info) {
        return std::string(ModelName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

TEST_P(StoredRecordsEveryModel, IndexZeroReadsNothingButDeletesRecordZero) {
    m.core.FIsPause = true;
    m.SetCount(3);
    cmd.cxEdtReadIndexCurChange("0");
    m.Click(&StoredRecordCommands::btnReadIndexClick);
    EXPECT_TRUE(m.writes.empty());
    EXPECT_TRUE(m.messages.isEmpty());
    EXPECT_EQ(m.gridPageShown, C() ? 1 : 0) << "the grid page is shown all the same";

    cmd.cxEdtDelIndexCurChange("0");
    m.Click(&StoredRecordCommands::btnDeleteIndexClick);
    EXPECT_EQ(m.Written(),
              Concat<uint8_t>({{0xAB, 0xCD, 0x05, 0x00, 0x0F, 0x00, 0x00, 0x14, 0x00}, kQueryCount}));
}

TEST_P(StoredRecordsEveryModel, DeleteAllAsksNothingAndQueriesTheCount) {
    m.Click(&StoredRecordCommands::btnDelAllDataClick);
    EXPECT_EQ(m.Written(),
              Concat<uint8_t>({{0xAB, 0xCD, 0x05, 0x00, 0x10, 0x5A, 0xA5, 0x14, 0x01}, kQueryCount}));
    EXPECT_EQ(m.writes.size(), 17u);
    EXPECT_TRUE(m.messages.isEmpty());
    EXPECT_FALSE(m.core.FIsPause) << "deleting leaves the stream as it is";
}

TEST_P(StoredRecordsEveryModel, ReadAllRefusesWhileAutoSaveRuns) {
    m.SetCount(3);
    Reading autoSaving;
    autoSaving.AutoSave = 5;
    m.Feed(autoSaving);
    bool shown = false;
    cmd.Seams.ShowProgress = [&](ReadAllProgress&) { return shown = true; };
    m.Click(&StoredRecordCommands::btnReadAllDataClick);
    EXPECT_EQ(m.messages, QStringList({"First Exit Auto Store Mode,Please!"}));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(m.core.FIsPause);
    const Bytes expected = C() ? Concat<uint8_t>({kStreamOff, kQueryCount}) : kStreamOff;
    EXPECT_EQ(m.Written(), expected) << "paused, and the count queried in QV560C";
    const std::vector<size_t> calls = CallSizes(m.writes);
    const std::vector<size_t> byteWisePause(8, 1);
    if (GetParam() == MeterModel::A)
        EXPECT_EQ(calls, byteWisePause);
    else if (GetParam() == MeterModel::B)
        EXPECT_EQ(calls, std::vector<size_t>{8}) << "QV560B pauses in one write";
    else
        EXPECT_EQ(calls, Concat<size_t>({byteWisePause, {8}})) << "QV560C's count query is one write";
}

TEST_P(StoredRecordsEveryModel, ReadAllWithoutACountAsksForOne) {
    m.core.FIsPause = true;
    m.Click(&StoredRecordCommands::btnReadAllDataClick);
    EXPECT_EQ(m.messages, QStringList({"First Query Data Count,Please!"}));
    EXPECT_EQ(m.Written(), C() ? kQueryCount : Bytes{});
}

TEST_P(StoredRecordsEveryModel, ReadAllRequestsRecordOneAndEndsCleanly) {
    m.core.FIsPause = true;
    m.SetCount(2);
    ReadAllProgress* seen = nullptr;
    bool stateAtShow = true;
    cmd.Seams.ShowProgress = [&](ReadAllProgress& p) {
        seen = &p;
        stateAtShow = m.core.ReadAllState;
        EXPECT_EQ(cmd.SetProgressFrm(), &p);
        EXPECT_EQ(p.Minimum(), C() ? 0 : 1);
        EXPECT_EQ(p.Maximum(), 2);
        EXPECT_EQ(p.Position(), 1);
        EXPECT_EQ(p.RecallIndex, 1);
        EXPECT_TRUE(p.tmr1.isActive());
        m.core.Panels().SetText(2, "Read Index:2");
        return true;
    };
    m.Click(&StoredRecordCommands::btnReadAllDataClick);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(stateAtShow, GetParam() == MeterModel::A) << "QV560A starts with ReadAllState set";
    EXPECT_EQ(cmd.SetProgressFrm(), nullptr);
    EXPECT_EQ(m.core.Panels().Text(2), "");
    const Bytes written = m.Written();
    ASSERT_GE(written.size(), 9u);
    EXPECT_EQ(Bytes(written.end() - 9, written.end()), kRead1);
    EXPECT_EQ(m.messages, C() ? QStringList{"info: Recall data has been completed."} : QStringList{});
    EXPECT_EQ(m.gridPageShown, C() ? 1 : 0);
}

TEST_P(StoredRecordsEveryModel, ReadAllCancelledShowsNoCompletion) {
    m.core.FIsPause = true;
    m.SetCount(2);
    cmd.Seams.ShowProgress = [](ReadAllProgress&) { return false; };
    m.Click(&StoredRecordCommands::btnReadAllDataClick);
    EXPECT_TRUE(m.messages.isEmpty());
    EXPECT_EQ(cmd.SetProgressFrm(), nullptr);
}

TEST_P(StoredRecordsEveryModel, AnErrorInTheProgressStillFreesIt) {
    m.core.FIsPause = true;
    m.SetCount(2);
    cmd.Seams.ShowProgress = [](ReadAllProgress&) -> bool { throw std::runtime_error("boom"); };
    EXPECT_THROW(m.Click(&StoredRecordCommands::btnReadAllDataClick), std::runtime_error);
    EXPECT_EQ(cmd.SetProgressFrm(), nullptr);
    EXPECT_EQ(m.core.Panels().Text(2), "");
}

TEST_P(StoredRecordsEveryModel, ASecondReadAllDuringTheFirstLeavesItsProgressAlone) {
    m.core.FIsPause = true;
    m.SetCount(2);
    int shows = 0;
    cmd.Seams.ShowProgress = [&](ReadAllProgress& p) {
        ++shows;
        m.Click(
            &StoredRecordCommands::btnReadAllDataClick); // reaches us through the events the waits process
        EXPECT_EQ(cmd.SetProgressFrm(), &p);
        return false;
    };
    m.Click(&StoredRecordCommands::btnReadAllDataClick);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(cmd.SetProgressFrm(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// One memory command at a time. A click on another command of the tab is handled while a command
// waits (its waits and the progress dialog's loop process events); it must not write a byte until
// the first has ended.

struct MemoryCommand {
    const char* name;
    void (*run)(MemoryCore&);
    // The meter's answer to the command's last request, which ends it (null: none; Read-ALL ends
    // with its dialog, the tab change's count query once written).
    void (*answer)(MemoryCore&);
};

void CountReply(MemoryCore& m) {
    m.SetCount(3);
}
void RecordReply(MemoryCore& m) {
    m.AnswerRecord();
}

const MemoryCommand kMemoryCommands[] = {
    {"QueryCount", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnQueryDataCountClick); }, CountReply},
    {"ReadOne", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnReadIndexClick); }, RecordReply},
    {"ReadAll", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnReadAllDataClick); }, nullptr},
    {"DeleteOne", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnDeleteIndexClick); }, CountReply},
    {"DeleteAll", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnDelAllDataClick); }, CountReply},
    {"TabQueryCount", [](MemoryCore& m) { m.OpenTab(); }, nullptr},
};

// A core that knows a count of 3, with the stream running, "2" in both index edits and a progress
// dialog whose loop runs the waiting events once and is then cancelled. Each write call is
// reported to `onWrite` with every byte written so far.
struct OneAtATimeCore {
    explicit OneAtATimeCore(MeterModel model) : m(model), cmd(m.core.StoredRecords()) {
        m.SetCount(3);
        cmd.cxEdtReadIndexCurChange("2");
        cmd.cxEdtDelIndexCurChange("2");
        cmd.Seams.ShowProgress = [](ReadAllProgress&) {
            QCoreApplication::processEvents();
            return false;
        };
        const auto record = m.core.LinkTransmit;
        m.core.LinkTransmit = [this, record](const uint8_t* data, uint32_t count, uint32_t* written) {
            const bool result = record(data, count, written);
            if (onWrite)
                onWrite(m.Written());
            return result;
        };
    }
    MemoryCore m;
    StoredRecordCommands& cmd;
    std::function<void(const Bytes&)> onWrite;
};

class OneMemoryCommandAtATime
    : public ::testing::TestWithParam<std::tuple<MeterModel, MemoryCommand, MemoryCommand>> {};

// The second command is clicked after each frame of the first in turn (the click waits in the event
// queue, as a user's does, and reaches the button in the first wait that follows, or once the
// handler has returned, while the command waits for the meter's answer): the first writes exactly
// what it writes alone, and the meter never sees the second's frames, until the answer has come.
TEST_P(OneMemoryCommandAtATime, ASecondCommandWritesNothingWhileTheFirstRuns) {
    const MeterModel model = std::get<0>(GetParam());
    const MemoryCommand& first = std::get<1>(GetParam());
    const MemoryCommand& second = std::get<2>(GetParam()); // a lambda below takes it
    Bytes alone;
    {
        OneAtATimeCore c(model);
        first.run(c.m);
        alone = c.m.Written();
    }
    const int frames = WholeFrames(alone);
    ASSERT_GT(frames, 0);
    int takenInWhileRunning = 0;
    for (int after = 1; after <= frames; ++after) {
        OneAtATimeCore c(model);
        bool queued = false;
        c.onWrite = [&](const Bytes& written) {
            if (WholeFrames(written) == after && !queued) {
                queued = true;
                QTimer::singleShot(0, &c.cmd, [&] {
                    // A click taken in once the first has ended is an ordinary command of its own.
                    if (c.cmd.MemoryCommandRunning()) {
                        ++takenInWhileRunning;
                        second.run(c.m);
                    }
                });
            }
        };
        first.run(c.m);
        QCoreApplication::processEvents(); // a click still waiting goes now
        EXPECT_TRUE(queued);
        EXPECT_EQ(c.m.Written(), alone) << "second clicked after frame " << after;
        if (first.answer) {
            EXPECT_TRUE(c.cmd.MemoryCommandRunning()) << "the answer has not come";
            first.answer(c.m);
        }
        EXPECT_FALSE(c.cmd.MemoryCommandRunning()) << "the first has ended";
    }
    // Every command takes clicks in while it runs (in its waits, its dialog, or while it waits for
    // the answer after its handler has returned), but the tab change's query, which ends once
    // written.
    EXPECT_EQ(takenInWhileRunning > 0, std::string(first.name) != "TabQueryCount");
}

INSTANTIATE_TEST_SUITE_P(Pairs, OneMemoryCommandAtATime,
                         ::testing::Combine(::testing::ValuesIn(kModels),
                                            ::testing::ValuesIn(kMemoryCommands),
                                            ::testing::ValuesIn(kMemoryCommands)),
                         [](const auto& info) {
                             return std::string(ModelName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name + "_then_" + std::get<2>(info.param).name;
                         });

// A command that the meter never answers ends AnswerTimeoutMs after its handler returned; its
// request is taken as lost once LostAfterMs have passed, so that the next command's answer is
// that command's own.
void NoAnswer(MemoryCore& m) {
    EXPECT_TRUE(m.core.StoredRecords().MemoryCommandRunning()) << "it waits for the answer first";
    EXPECT_TRUE(ServeUntil([&] { return !m.core.StoredRecords().MemoryCommandRunning(); }));
    m.pendingClockMs += PendingAnswers::LostAfterMs;
}

// However a command ends (refused with a message, cancelled, failed with an error, answered or
// not), the next one runs: the guard is given back.
struct CommandEnd {
    const char* name;
    void (*prepare)(MemoryCore&);
    MemoryCommand command;
    void (*after)(MemoryCore&) = nullptr; // what ends it once its handler has returned
};

class TheNextCommandRuns : public ::testing::TestWithParam<std::tuple<MeterModel, CommandEnd>> {};

TEST_P(TheNextCommandRuns, AfterACommandHasEndedAnyWay) {
    const auto& [model, end] = GetParam();
    MemoryCore m(model);
    StoredRecordCommands& cmd = m.core.StoredRecords();
    cmd.Seams.ShowProgress = [](ReadAllProgress&) { return false; };
    end.prepare(m);
    try {
        end.command.run(m);
    } catch (const std::runtime_error&) {
    }
    if (end.after)
        end.after(m);
    EXPECT_FALSE(cmd.MemoryCommandRunning());
    for (const MemoryCommand& next : kMemoryCommands) {
        m.writes.clear();
        m.SetCount(3);
        m.core.FIsPause = false; // each command writes something when it runs
        cmd.cxEdtReadIndexCurChange("1");
        cmd.cxEdtDelIndexCurChange("1");
        cmd.Seams.ShowProgress = [](ReadAllProgress&) { return false; };
        next.run(m);
        EXPECT_FALSE(m.writes.empty()) << next.name << " after " << end.name;
        if (next.answer)
            next.answer(m);
        EXPECT_FALSE(cmd.MemoryCommandRunning()) << next.name << " ends with its answer";
    }
}

const CommandEnd kCommandEnds[] = {
    {"ReadOneWithoutACount", [](MemoryCore&) {}, kMemoryCommands[1]},
    {"ReadOneAboveTheCount",
     [](MemoryCore& m) {
         m.SetCount(1);
         m.core.StoredRecords().cxEdtReadIndexCurChange("2");
     },
     kMemoryCommands[1]},
    {"ReadAllWithoutACount", [](MemoryCore&) {}, kMemoryCommands[2]},
    {"ReadAllWhileAutoSaving",
     [](MemoryCore& m) {
         m.SetCount(3);
         Reading autoSaving;
         autoSaving.AutoSave = 5;
         m.Feed(autoSaving);
     },
     kMemoryCommands[2]},
    // Cancelled with record 1 requested: its answer comes late.
    {"ReadAllCancelled", [](MemoryCore& m) { m.SetCount(3); }, kMemoryCommands[2], RecordReply},
    {"ReadAllFailing",
     [](MemoryCore& m) {
         m.SetCount(3);
         m.core.StoredRecords().Seams.ShowProgress = [](ReadAllProgress&) -> bool {
             throw std::runtime_error("boom");
         };
     },
     kMemoryCommands[2], RecordReply},
    {"DeleteOneNotANumber",
     [](MemoryCore& m) {
         m.SetCount(3);
         m.core.StoredRecords().cxEdtDelIndexCurChange("");
     },
     kMemoryCommands[3]},
    {"DeleteAllAnswered", [](MemoryCore&) {}, kMemoryCommands[4], CountReply},
    {"DeleteAllUnanswered", [](MemoryCore&) {}, kMemoryCommands[4], NoAnswer},
    {"ReadOneUnanswered", [](MemoryCore& m) { m.SetCount(3); }, kMemoryCommands[1], NoAnswer},
    {"ReadOneOfRecordZero",
     [](MemoryCore& m) {
         m.SetCount(3);
         m.core.StoredRecords().cxEdtReadIndexCurChange("0");
     },
     kMemoryCommands[1]},
    {"QueryCountUnanswered", [](MemoryCore&) {}, kMemoryCommands[0], NoAnswer},
};

INSTANTIATE_TEST_SUITE_P(Ends, TheNextCommandRuns,
                         ::testing::Combine(::testing::ValuesIn(kModels), ::testing::ValuesIn(kCommandEnds)),
                         [](const auto& info) {
                             return std::string(ModelName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Models, StoredRecordsEveryModel, ::testing::ValuesIn(kModels), ModelParamName);

TEST(StoredRecordKeys, OnlyBackspaceEscapeAndDigitsPass) {
    const struct {
        char16_t key;
        bool passes;
    } cases[] = {{8, true},     {27, true},    {u'0', true},  {u'9', true}, {13, false},  {u'-', false},
                 {u'.', false}, {u'a', false}, {u' ', false}, {22, false},  {u'٣', false}};
    for (const auto& c : cases) {
        QChar key(c.key);
        StoredRecordCommands::IndexKeyPress(key);
        EXPECT_EQ(!key.isNull(), c.passes) << int(c.key);
        if (c.passes) {
            EXPECT_EQ(key, QChar(c.key));
        }
    }
}

// The wait lasts its time, runs timers and nested loops meanwhile, and sleeps between events: the
// thread blocks in the event dispatcher instead of polling it. (What the wait costs in CPU time is
// measured in bench/delay_bench.)
TEST(CommandWaitTest, WaitsTheWholeTimeProcessingEventsWithoutSpinning) {
    int fired = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++fired; });
    tick.start(10);
    bool nested = false;
    QTimer::singleShot(0, [&] {
        QCoreApplication::processEvents(); // a nested loop inside the wait
        nested = true;
    });
    int blocked = 0;
    const QMetaObject::Connection watch = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] { ++blocked; });
    const QDeadlineTimer end(300, Qt::PreciseTimer);
    EXPECT_TRUE(CommandWait().Wait(300));
    QObject::disconnect(watch);
    EXPECT_TRUE(end.hasExpired()) << "returned before its time";
    EXPECT_GT(fired, 0) << "timers ran during the wait";
    EXPECT_TRUE(nested);
    EXPECT_GT(blocked, 0) << "the wait slept between events";
}

TEST(CommandWaitTest, NothingToWaitForReturnsAtOnce) {
    EXPECT_TRUE(CommandWait().Wait(0));
    EXPECT_TRUE(CommandWait().Wait(-5));
}

// A quit while a command waits (the window closed in the middle of a read, say) ends the wait at
// once and tells the command to give up; it used to go on waiting in a loop that no longer
// slept. The application's own loop runs here, as in the program, and ends with the quit.
TEST(CommandWaitTest, EndsAtOnceWhenTheApplicationQuits) {
    constexpr int kLongMs = 120000; // a wait that must not run its course
    QDeadlineTimer course;
    bool result = true, returned = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(20, [] { QCoreApplication::exit(0); });
        course = QDeadlineTimer(kLongMs);
        result = CommandWait().Wait(kLongMs);
        returned = true;
        // Later waits of the same command end at once too, as long as the application quits.
        EXPECT_FALSE(CommandWait().Wait(kLongMs));
    });
    QCoreApplication::exec();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(result) << "the wait was cut short";
    EXPECT_FALSE(course.hasExpired()) << "it did not wait its time out";
    EXPECT_TRUE(CommandWait().Wait(1)) << "after the application's loop has ended, waits wait again";
}

// A command whose wait the quit cut short gives up instead of writing to a meter that the
// program is leaving.
// Only QV560C's read commands wait with events running.
TEST(StoredRecordsQuitting, ACommandGivesUpWhenTheApplicationQuitsDuringItsWait) {
    MemoryCore m(MeterModel::C);
    StoredRecordCommands& cmd = m.core.StoredRecords();
    m.SetCount(3);
    bool shown = false;
    cmd.Seams.ShowProgress = [&](ReadAllProgress&) { return shown = true; };
    for (const MemoryCommand& command : {kMemoryCommands[1], kMemoryCommands[2]}) {
        m.core.FIsPause = false;
        m.writes.clear();
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(20, [] { QCoreApplication::exit(0); });
            command.run(m);
        });
        QCoreApplication::exec();
        EXPECT_EQ(m.Written(), kStreamOff) << command.name << ": paused, then nothing";
        EXPECT_TRUE(m.messages.isEmpty()) << command.name;
        EXPECT_EQ(m.gridPageShown, 0) << command.name;
        EXPECT_FALSE(cmd.MemoryCommandRunning());
    }
    EXPECT_FALSE(shown);
}

} // namespace
