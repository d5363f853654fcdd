// When a memory command ends and gives the gate back: on the answer to its own last request, not
// on a reply to an earlier one (the tab change's count query, a command that gave up waiting);
// after the answer bound when the meter stays silent, not before and not much after; not while its
// handler still runs, whatever came meanwhile; and at once when the link closes, keeping an answer
// that had arrived whole and adding none that had not.
#include "tests/meter/memory/MemoryCoreFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <optional>

using namespace live;
using namespace memory;

namespace {

const MeterModel kModels[] = {MeterModel::A, MeterModel::B, MeterModel::C};

// A core that knows a count of 3, after a live reading, with "2" in both index edits.
struct EndCore {
    explicit EndCore(MeterModel model) : m(model), cmd(m.core.StoredRecords()) { m.KnowThreeRecords(); }
    bool Running() const { return cmd.MemoryCommandRunning(); }
    // Another command that writes: true when the gate let it in.
    bool OtherCommandRuns() {
        return Gated::Click(m.core.Gate(), m.core.Commands(), &MeterCommands::btnHoldClick);
    }

    MemoryCore m;
    StoredRecordCommands& cmd;
};

// The commands that end on the meter's answer, and that answer.
struct Awaiting {
    const char* name;
    void (StoredRecordCommands::*click)(CommandGate::Hold);
    void (*answer)(MemoryCore&);
};

void CountReply(MemoryCore& m) {
    m.SetCount(3);
}
void Record(MemoryCore& m) {
    m.AnswerRecord();
}

const Awaiting kAwaiting[] = {
    {"QueryCount", &StoredRecordCommands::btnQueryDataCountClick, CountReply},
    {"ReadOne", &StoredRecordCommands::btnReadIndexClick, Record},
    {"DeleteOne", &StoredRecordCommands::btnDeleteIndexClick, CountReply},
    {"DeleteAll", &StoredRecordCommands::btnDelAllDataClick, CountReply},
};

class EveryAwaitingCommand : public ::testing::TestWithParam<std::tuple<MeterModel, Awaiting>> {};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<MeterModel, Awaiting>>& info) {
    return std::string(ModelName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

// The count query of the tab change is written just before the click and answered after it:
// its reply is not the command's answer. (A record asked for by an earlier read likewise.)
TEST_P(EveryAwaitingCommand, AReplyToAnEarlierRequestDoesNotEndIt) {
    const auto& [model, a] = GetParam();
    EndCore e(model);
    const bool count = a.answer == CountReply;
    if (count) {
        ASSERT_TRUE(e.m.OpenTab());
    } else {
        ASSERT_TRUE(Gated::Run(e.m.core.Gate(),
                               [&](const CommandGate::Pass& pass) { e.m.core.DoReadIndex(pass, 1); }));
    }
    ASSERT_TRUE(e.m.Click(a.click));
    ASSERT_TRUE(e.Running());
    a.answer(e.m); // the earlier request's answer
    EXPECT_TRUE(e.Running()) << "its own answer is still out";
    EXPECT_FALSE(e.OtherCommandRuns());
    a.answer(e.m);
    EXPECT_FALSE(e.Running());
    EXPECT_TRUE(e.OtherCommandRuns());
}

// The meter answers after the bound: the command that gave up waiting is answered late, and that
// answer is not the answer of the next command.
TEST_P(EveryAwaitingCommand, ALateAnswerIsNotTheNextCommandsAnswer) {
    const auto& [model, a] = GetParam();
    EndCore e(model);
    ASSERT_TRUE(e.m.Click(a.click));
    ASSERT_TRUE(ServeUntil([&] { return !e.Running(); })) << "the bound ends it";
    e.cmd.cxEdtReadIndexCurChange("1");
    e.cmd.cxEdtDelIndexCurChange("1");
    ASSERT_TRUE(e.m.Click(a.click));
    a.answer(e.m); // late, for the first
    EXPECT_TRUE(e.Running());
    a.answer(e.m);
    EXPECT_FALSE(e.Running());
}

// The answer comes while the handler still runs (QV560C's read shows the grid page after its
// request): the gate stays held until the handler has returned, and the command ends then.
TEST(AnswerInTheHandler, DoesNotFreeTheGateBeforeTheHandlerReturns) {
    EndCore e(MeterModel::C);
    std::optional<bool> otherRanInHandler;
    e.cmd.Seams.ShowMainGridPage = [&] {
        e.m.AnswerRecord();
        otherRanInHandler = e.OtherCommandRuns();
    };
    ASSERT_TRUE(e.m.Click(&StoredRecordCommands::btnReadIndexClick));
    ASSERT_TRUE(otherRanInHandler.has_value());
    EXPECT_FALSE(*otherRanInHandler) << "the gate was still held in the handler";
    EXPECT_FALSE(e.Running()) << "ended once the handler returned";
    EXPECT_TRUE(e.OtherCommandRuns());
}

// The link closes in the middle of the handler, after its request went out (DisConn clicked while
// QV560C shows the grid page): the gate is open as soon as the handler returns, without waiting
// out the bound, and the user is told once.
TEST(LinkClosedInTheHandler, TheGateIsOpenAsSoonAsTheHandlerReturns) {
    EndCore e(MeterModel::C);
    e.cmd.Seams.ShowMainGridPage = [&] { e.m.core.LinkClosed(); };
    ASSERT_TRUE(e.m.Click(&StoredRecordCommands::btnReadIndexClick));
    EXPECT_FALSE(e.Running());
    EXPECT_TRUE(e.OtherCommandRuns());
    QCoreApplication::processEvents();
    EXPECT_EQ(e.m.messages, QStringList{"warning: Failed to read data."});
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryAwaitingCommand,
                         ::testing::Combine(::testing::ValuesIn(kModels), ::testing::ValuesIn(kAwaiting)),
                         CaseName);

// A silent meter: the command holds the gate for AnswerTimeoutMs after its handler returned. A
// command tried half a second after its request is refused; one tried 1.2 s after the handler
// returned runs. (The first timer starts before the bound does and the second after it, so their
// order against the bound holds however late the timers come.)
TEST(AnswerBound, ASilentMetersCommandHoldsTheGateForTheBound) {
    for (MeterModel model : kModels) {
        EndCore e(model);
        std::optional<bool> early, late;
        const auto transmit = e.m.core.LinkTransmit;
        e.m.core.LinkTransmit = [&](const uint8_t* data, uint32_t count, uint32_t* written) {
            if (!early && e.m.writes.empty())
                QTimer::singleShot(500, [&] { early = e.OtherCommandRuns(); });
            return transmit(data, count, written);
        };
        ASSERT_TRUE(e.m.Click(&StoredRecordCommands::btnQueryDataCountClick));
        QTimer::singleShot(1200, [&] { late = e.OtherCommandRuns(); });
        ASSERT_TRUE(ServeUntil([&] { return early && late; }));
        EXPECT_FALSE(*early) << ModelName(model) << ": refused within the bound";
        EXPECT_TRUE(*late) << ModelName(model) << ": runs after the bound";
    }
}

// The record's bytes were taken in (a block the reader handed over as it stopped) but not yet cut
// by the frame timer when the link closed: the record is the answer, kept, and nothing failed. A
// record that had arrived only in part is no answer: the failure is said and no row is added, then
// or later.
TEST(LinkClosedWithTheAnswerOnItsWay, AWholeRecordIsKeptAPartialOneFails) {
    for (MeterModel model : kModels)
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(std::string(ModelName(model)) + (whole ? " whole" : " partial"));
            EndCore e(model);
            e.m.core.Receiver().tmr1.stop();
            const int rows = e.m.Rows();
            ASSERT_TRUE(e.m.Click(&StoredRecordCommands::btnReadIndexClick));
            ASSERT_TRUE(e.Running());
            const QByteArray record = RecallFrame(kExampleDate, Reading{});
            const QByteArray arrived = whole ? record : record.left(record.size() - 3);
            e.m.core.Receiver().CP21101ReceiveData(reinterpret_cast<const uint8_t*>(arrived.constData()),
                                                   uint32_t(arrived.size()));
            e.m.core.LinkClosed();
            QCoreApplication::processEvents();
            EXPECT_FALSE(e.Running());
            for (int tick = 0; tick < 5; ++tick)
                e.m.core.Receiver().tmr1Timer();
            EXPECT_EQ(e.m.Rows(), whole ? rows + 1 : rows);
            EXPECT_EQ(e.m.messages, whole ? QStringList{} : QStringList{"warning: Failed to read data."});
        }
}

} // namespace
