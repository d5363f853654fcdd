// One command at a time for the whole program: while a memory command runs (in its waits, in
// Read-ALL's dialog, or waiting for the meter's answer after its handler returned), every other
// command that writes to the meter or starts or stops the stream does nothing; a refused click
// gives back nothing it never took; the link closing ends a memory command at once, as a failure
// the user is told of.
#include "tests/common/HostFrames.h"
#include "tests/meter/memory/MemoryCoreFixture.h"

#include "meter/memory/CommandWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <tuple>
#include <vector>

using namespace live;
using namespace memory;

namespace {

using HostFrames::WholeFrames;

const MeterModel kModels[] = {MeterModel::A, MeterModel::B, MeterModel::C};

// A core connected to a meter that holds 3 records, after one live reading, with every message
// of the commands kept and the range dialog answered with its first item.
struct GatedCore {
    explicit GatedCore(MeterModel model) : m(model), cmd(m.core.StoredRecords()) {
        m.KnowThreeRecords();
        MeterCommands& c = m.core.Commands();
        c.ShowMessage = [this](const QString& text) { m.messages << text; };
        c.ShowWarning = [this](const QString& text) { m.messages << "warning: " + text; };
        c.AskRange = [this](const QStringList&, int) {
            ++rangeAsked;
            return MeterCommands::RangeChoice{true, 0};
        };
    }

    // What a command may change besides writing: the stream state, the flags, the LCD labels it
    // shows or hides, the edit values it resets.
    QStringList State() {
        LcdPanelState& lcd = m.core.LcdPanel();
        MeterCommands& c = m.core.Commands();
        return {QString::number(m.core.FIsPause),
                m.core.Reading().StatusFlags,
                QString::number(lcd[LcdControl::lblSto].Visible),
                QString::number(lcd[LcdControl::lblRelTime].Visible),
                c.edtFreq(),
                c.edtDuty(),
                c.cxedtRelValue().value_or("null"),
                QString::number(rangeAsked),
                m.messages.join('|')};
    }

    MemoryCore m;
    StoredRecordCommands& cmd;
    int rangeAsked = 0;
};

// A command outside the tab "  Read And Delete  ", as its control runs it.
struct OtherCommand {
    const char* name;
    void (*prepare)(TMainCore&); // before the memory command starts
    void (*run)(TMainCore&);
    bool (*offered)(const ModelFeatures&) = [](const ModelFeatures&) { return true; };
};

const OtherCommand kOtherCommands[] = {
    {"StartReceiveData", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c, &TMainCore::btnContinDataClick); }},
    {"PauseReceiveData", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c, &TMainCore::btnCurentDataClick); }},
    {"Function", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Run(c.Gate(), [&](const CommandGate::Pass& p) { c.SelectFunction(p, 3); }); }},
    {"ClockSync", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c, &TMainCore::SyncDateTime); },
     [](const ModelFeatures& f) { return f.HasClockSync; }},
    {"Hold", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnHoldClick); }},
    {"HzView", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnHzViewClick); }},
    {"Peak", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnPeakClick); }},
    {"MaxMin", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnMaxMinClick); }},
    {"AutoRange", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnRange_AutoModelClick); }},
    {"ManualRange", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnRange_ManulModelClick); }},
    {"SetRelativeValue", [](TMainCore& c) { c.Commands().cxedtRelValueCurChange("1.5"); },
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnSetRelativeValueClick); }},
    {"SetRelativeValueWithoutOne", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnSetRelativeValueClick); }},
    {"QuitRelativeMode", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnQuitRelativeModeClick); }},
    {"SaveCurrentData", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnSaveCurrentDataClick); }},
    {"StartAutoSave", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnSartAutoSaveClick); }},
    {"CloseAutoSave", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::dxbtnCloseSaveClick); }},
    {"MemoryState", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::dxbtnMemoryClick); }},
    {"DeviceInfo", [](TMainCore&) {},
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::dxBarLargeButton2Click); }},
    {"FreqDutyInvalid",
     [](TMainCore& c) {
         c.Commands().edtFreqCurChange("abc");
         c.Commands().edtDutyCurChange("101");
     },
     [](TMainCore& c) { Gated::Click(c.Gate(), c.Commands(), &MeterCommands::btnFreqClick); },
     [](const ModelFeatures& f) { return f.HasFreqDuty; }},
};

// When the other command is clicked: while the count query waits for its reply, inside Read-ALL's
// progress dialog, or while a read of one record runs (in QV560C's 300 ms wait, else once its
// handler has returned).
enum class Phase { AwaitingTheCount, InReadAllsDialog, DuringReadOne };

class OtherCommandsWhileAMemoryCommandRuns
    : public ::testing::TestWithParam<std::tuple<MeterModel, Phase, OtherCommand>> {};

TEST_P(OtherCommandsWhileAMemoryCommandRuns, DoNothingAndRunAgainOnceItHasEnded) {
    const MeterModel model = std::get<0>(GetParam());
    const Phase phase = std::get<1>(GetParam());
    const OtherCommand& other = std::get<2>(GetParam()); // lambdas below take it
    GatedCore g(model);
    TMainCore& core = g.m.core;
    other.prepare(core);
    bool ran = false;
    const auto runGated = [&] {
        ASSERT_TRUE(g.cmd.MemoryCommandRunning());
        ran = true;
        const size_t writes = g.m.writes.size();
        const QStringList state = g.State();
        other.run(core);
        EXPECT_EQ(g.m.writes.size(), writes) << "nothing written";
        EXPECT_EQ(g.State(), state) << "nothing changed, nothing shown";
    };
    switch (phase) {
    case Phase::AwaitingTheCount:
        g.m.Click(&StoredRecordCommands::btnQueryDataCountClick);
        runGated();
        g.m.SetCount(3);
        break;
    case Phase::InReadAllsDialog:
        g.cmd.Seams.ShowProgress = [&](ReadAllProgress&) {
            runGated();
            return false;
        };
        g.m.Click(&StoredRecordCommands::btnReadAllDataClick);
        break;
    case Phase::DuringReadOne:
        QTimer::singleShot(0, runGated);
        g.m.Click(&StoredRecordCommands::btnReadIndexClick);
        ServeUntil([&] { return ran; });
        g.m.AnswerRecord();
        g.m.Feed(Reading{}); // Peak and Max Min do nothing right after a recalled record
        break;
    }
    ASSERT_TRUE(ran);
    ASSERT_FALSE(g.cmd.MemoryCommandRunning());

    // The same command once the memory command has ended: it writes (or says why it does not).
    g.m.writes.clear();
    g.m.messages.clear();
    other.run(core);
    EXPECT_TRUE(!g.m.writes.empty() || !g.m.messages.isEmpty()) << "the command acts again";
}

std::string PhaseName(Phase phase) {
    switch (phase) {
    case Phase::AwaitingTheCount:
        return "AwaitingTheCount";
    case Phase::InReadAllsDialog:
        return "InReadAllsDialog";
    case Phase::DuringReadOne:
        return "DuringReadOne";
    }
    return {};
}

// Every command a model offers, in every phase.
std::vector<std::tuple<MeterModel, Phase, OtherCommand>> OtherCommandCases() {
    std::vector<std::tuple<MeterModel, Phase, OtherCommand>> cases;
    for (MeterModel model : kModels)
        for (Phase phase : {Phase::AwaitingTheCount, Phase::InReadAllsDialog, Phase::DuringReadOne})
            for (const OtherCommand& other : kOtherCommands)
                if (other.offered(ProfileFor(model).Features))
                    cases.emplace_back(model, phase, other);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, OtherCommandsWhileAMemoryCommandRuns,
                         ::testing::ValuesIn(OtherCommandCases()), [](const auto& info) {
                             return std::string(ModelName(std::get<0>(info.param))) + "_" +
                                    PhaseName(std::get<1>(info.param)) + "_" + std::get<2>(info.param).name;
                         });

// The memory commands' own pause goes through while they hold the gate, which the button's
// handler would not pass.
TEST(MemoryCommandsOwnPause, PausesTheStreamWhileTheGateIsHeld) {
    for (MeterModel model : kModels) {
        GatedCore g(model);
        ASSERT_FALSE(g.m.core.FIsPause);
        g.m.Click(&StoredRecordCommands::btnReadIndexClick);
        EXPECT_TRUE(g.m.core.FIsPause) << ModelName(model);
        ASSERT_FALSE(g.m.writes.empty());
        EXPECT_EQ(g.m.writes.front()[0], 0xAB);
        EXPECT_EQ(g.m.Written()[4], 0x0A) << "the stream-off frame first";
    }
}

// ---------------------------------------------------------------------------------------------
// A click refused because another command runs takes nothing and so gives nothing back: a second
// and then a third click during Read-ALL, neither reaching the meter, whichever commands they are.

struct Click {
    const char* name;
    void (*run)(TMainCore&);
};

const Click kMemoryClicks[] = {
    {"QueryCount",
     [](TMainCore& c) {
         Gated::Click(c.Gate(), c.StoredRecords(), &StoredRecordCommands::btnQueryDataCountClick);
     }},
    {"ReadOne",
     [](TMainCore& c) {
         Gated::Click(c.Gate(), c.StoredRecords(), &StoredRecordCommands::btnReadIndexClick);
     }},
    {"ReadAll",
     [](TMainCore& c) {
         Gated::Click(c.Gate(), c.StoredRecords(), &StoredRecordCommands::btnReadAllDataClick);
     }},
    {"DeleteOne",
     [](TMainCore& c) {
         Gated::Click(c.Gate(), c.StoredRecords(), &StoredRecordCommands::btnDeleteIndexClick);
     }},
    {"DeleteAll",
     [](TMainCore& c) {
         Gated::Click(c.Gate(), c.StoredRecords(), &StoredRecordCommands::btnDelAllDataClick);
     }},
    {"TabQueryCount",
     [](TMainCore& c) {
         Gated::Run(c.Gate(), [&](const CommandGate::Pass& p) { c.StoredRecords().QueryCountInOneWrite(p); });
     }},
    {"StartReceiveData", [](TMainCore& c) { Gated::Click(c.Gate(), c, &TMainCore::btnContinDataClick); }},
};

class RefusedClicks : public ::testing::TestWithParam<MeterModel> {};

TEST_P(RefusedClicks, ASecondAndAThirdClickDuringReadAllReachNothing) {
    GatedCore g(GetParam());
    int shown = 0;
    int pairs = 0;
    g.cmd.Seams.ShowProgress = [&](ReadAllProgress&) {
        if (++shown > 1) // a Read-ALL let through would come here again
            return false;
        for (const Click& second : kMemoryClicks)
            for (const Click& third : kMemoryClicks) {
                const size_t writes = g.m.writes.size();
                second.run(g.m.core);
                EXPECT_TRUE(g.cmd.MemoryCommandRunning()) << second.name << " gave the gate back";
                third.run(g.m.core);
                EXPECT_EQ(g.m.writes.size(), writes) << second.name << ", then " << third.name;
                ++pairs;
            }
        return false;
    };
    g.m.Click(&StoredRecordCommands::btnReadAllDataClick);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pairs, 49);
    EXPECT_FALSE(g.cmd.MemoryCommandRunning()) << "Read-ALL itself gave it back";
}

INSTANTIATE_TEST_SUITE_P(Models, RefusedClicks, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(ModelName(info.param)); });

// ---------------------------------------------------------------------------------------------
// A command ends when the meter's answer to its last request has come, and only that answer ends it.

struct AwaitingCommand {
    const char* name;
    void (*run)(MemoryCore&);
    bool record; // a recalled record ends it; else a count reply
};

const AwaitingCommand kAwaitingCommands[] = {
    {"QueryCount", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnQueryDataCountClick); }, false},
    {"ReadOne", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnReadIndexClick); }, true},
    {"DeleteOne", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnDeleteIndexClick); }, false},
    {"DeleteAll", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnDelAllDataClick); }, false},
};

TEST(CommandEnd, OnlyItsOwnAnswerEndsACommand) {
    for (MeterModel model : kModels)
        for (const AwaitingCommand& a : kAwaitingCommands) {
            GatedCore g(model);
            a.run(g.m);
            ASSERT_TRUE(g.cmd.MemoryCommandRunning()) << a.name;
            if (a.record)
                g.m.SetCount(3);
            else
                g.m.AnswerRecord();
            g.m.Feed(Reading{});
            EXPECT_TRUE(g.cmd.MemoryCommandRunning()) << a.name << ": another frame is no answer";
            if (a.record)
                g.m.AnswerRecord();
            else
                g.m.SetCount(3);
            EXPECT_FALSE(g.cmd.MemoryCommandRunning()) << ModelName(model) << " " << a.name;
        }
}

// ---------------------------------------------------------------------------------------------
// The link closes (DisConn, the cable pulled) while a memory command runs: it ends at once, writes
// nothing more, and the user is told why, once.

struct LinkCase {
    const char* name;
    void (*run)(MemoryCore&);
    const char* told; // the warning
};

const LinkCase kLinkCases[] = {
    {"QueryCount", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnQueryDataCountClick); },
     "Failed to query data count."},
    {"ReadOne", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnReadIndexClick); },
     "Failed to read data."},
    {"ReadAll", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnReadAllDataClick); },
     "Failed to read data."},
    {"DeleteOne", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnDeleteIndexClick); },
     "The meter was disconnected before it confirmed the deletion."},
    {"DeleteAll", [](MemoryCore& m) { m.Click(&StoredRecordCommands::btnDelAllDataClick); },
     "The meter was disconnected before it confirmed the deletion."},
};

class LinkClosedDuringACommand : public ::testing::TestWithParam<std::tuple<MeterModel, LinkCase>> {};

// "DisConn" is clicked after each frame of the command in turn: the click waits in the queue and
// is taken in at the command's next wait, or once its handler has returned.
TEST_P(LinkClosedDuringACommand, EndsItAtOnceAndTellsTheUser) {
    const auto& [model, c] = GetParam();
    int frames = 0;
    {
        GatedCore alone(model);
        alone.cmd.Seams.ShowProgress = [](ReadAllProgress&) { return false; };
        c.run(alone.m);
        frames = WholeFrames(alone.m.Written());
    }
    ASSERT_GT(frames, 0);
    for (int after = 1; after <= frames; ++after) {
        GatedCore g(model);
        // The progress dialog: open until Read-ALL completes or is aborted.
        bool dialogShown = false, aborted = false;
        g.cmd.Seams.ShowProgress = [&](ReadAllProgress& progress) {
            dialogShown = true;
            QEventLoop loop;
            QObject::connect(&progress, &ReadAllProgress::Aborted, &loop, [&] {
                aborted = true;
                loop.quit();
            });
            QObject::connect(&progress, &ReadAllProgress::CloseWithOk, &loop, &QEventLoop::quit);
            QTimer::singleShot(30000, &loop, &QEventLoop::quit); // against a hang only
            loop.exec();
            EXPECT_FALSE(progress.tmr1.isActive()) << "no more requests";
            return !aborted;
        };
        size_t writtenAtClose = 0;
        bool closed = false, returned = false;
        const auto transmit = g.m.core.LinkTransmit;
        g.m.core.LinkTransmit = [&](const uint8_t* data, uint32_t count, uint32_t* written) {
            const bool result = transmit(data, count, written);
            if (WholeFrames(g.m.Written()) == after && !closed) {
                closed = true;
                QTimer::singleShot(0, &g.cmd, [&] {
                    writtenAtClose = g.m.Written().size();
                    g.m.core.LinkClosed();
                    if (returned) { // it waited for its answer: it ends right here
                        EXPECT_FALSE(g.cmd.MemoryCommandRunning()) << "DisConn after frame " << after;
                    }
                });
            }
            return result;
        };
        c.run(g.m);
        returned = true;
        ASSERT_TRUE(ServeUntil([&] { return writtenAtClose > 0 && !g.cmd.MemoryCommandRunning(); }))
            << "DisConn after frame " << after;
        QCoreApplication::processEvents(); // the warning of a command that waited for its answer
        EXPECT_EQ(g.m.Written().size(), writtenAtClose) << "nothing written after DisConn, frame " << after;
        EXPECT_EQ(g.m.messages, QStringList{QStringLiteral("warning: ") + c.told})
            << "DisConn after frame " << after;
        EXPECT_EQ(g.cmd.SetProgressFrm(), nullptr);
        if (dialogShown) {
            EXPECT_TRUE(aborted) << "the dialog closed at once";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkClosedDuringACommand,
                         ::testing::Combine(::testing::ValuesIn(kModels), ::testing::ValuesIn(kLinkCases)),
                         [](const auto& info) {
                             return std::string(ModelName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

class LinkClosedInReadAllsDialog : public ::testing::TestWithParam<MeterModel> {};

TEST_P(LinkClosedInReadAllsDialog, ClosesTheDialogAtOnce) {
    GatedCore g(GetParam());
    bool aborted = false, completed = false;
    size_t writtenAtClose = 0;
    g.cmd.Seams.ShowProgress = [&](ReadAllProgress& progress) {
        QEventLoop loop;
        QObject::connect(&progress, &ReadAllProgress::Aborted, &loop, [&] {
            aborted = true;
            loop.quit();
        });
        QObject::connect(&progress, &ReadAllProgress::CloseWithOk, &loop, [&] {
            completed = true;
            loop.quit();
        });
        // DisConn once the dialog has run a few of its ticks (QV560A requests record 2 meanwhile).
        QTimer::singleShot(300, &g.cmd, [&] {
            writtenAtClose = g.m.Written().size();
            g.m.core.LinkClosed();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit); // against a hang only
        loop.exec();
        return completed;
    };
    g.m.Click(&StoredRecordCommands::btnReadAllDataClick);
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(g.cmd.MemoryCommandRunning());
    EXPECT_EQ(g.m.messages, QStringList{"warning: Failed to read data."}) << "and no completion message";
    ServeUntil([] { return false; }, 200); // the progress timer would have ticked on
    EXPECT_EQ(g.m.Written().size(), writtenAtClose);
    EXPECT_EQ(g.m.core.Panels().Text(2), "");
}

INSTANTIATE_TEST_SUITE_P(Models, LinkClosedInReadAllsDialog, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(ModelName(info.param)); });

// Once Read-ALL has read every record (QV560A and QV560B wait for OK then), the link closing only
// closes the dialog: nothing failed. Once QV560C has given up and said so, it is not said twice.
TEST(LinkClosedInReadAllsDialog, AfterReadAllHasEndedTellsNothingMore) {
    for (MeterModel model : kModels) {
        GatedCore g(model);
        const bool c = model == MeterModel::C;
        bool aborted = false;
        g.cmd.Seams.ShowProgress = [&](ReadAllProgress& progress) {
            QObject::connect(&progress, &ReadAllProgress::Aborted, [&] { aborted = true; });
            if (c) { // the last silent tick before QV560C gives up
                progress.FWaitCnt = ReadAllProgress::ResendTicks - 1;
                progress.FWaitCnt2 = ReadAllProgress::GiveUpRepetitions - 1;
            }
            const bool ended = ServeUntil([&] {
                if (!c && !g.m.core.ReadAllState)
                    g.m.AnswerRecord();
                return progress.State() != ReadAllProgress::Outcome::Reading;
            });
            EXPECT_TRUE(ended) << ModelName(model);
            g.m.core.LinkClosed();
            return false;
        };
        g.m.Click(&StoredRecordCommands::btnReadAllDataClick);
        EXPECT_TRUE(aborted) << ModelName(model) << ": the dialog closes";
        EXPECT_EQ(g.m.messages, c ? QStringList{"warning: Failed to read data."} : QStringList{})
            << ModelName(model);
        EXPECT_FALSE(g.cmd.MemoryCommandRunning());
    }
}

// Without a running command, the link closing tells nothing; and the next command runs.
TEST(LinkClosedWithoutACommand, SaysNothing) {
    GatedCore g(MeterModel::C);
    g.m.core.LinkClosed();
    QCoreApplication::processEvents();
    EXPECT_TRUE(g.m.messages.isEmpty());
    g.m.Click(&StoredRecordCommands::btnQueryDataCountClick);
    EXPECT_FALSE(g.m.writes.empty());
}

// A wait broken off ends at once, long before its time, and every later wait of the command too.
TEST(CommandWaitTest, BreakEndsTheWaitAtOnce) {
    constexpr int kLongMs = 120000; // a wait that must not run its course
    CommandWait wait;
    const QDeadlineTimer course(kLongMs);
    QTimer::singleShot(20, [&] { wait.Break(); });
    EXPECT_FALSE(wait.Wait(kLongMs));
    EXPECT_FALSE(course.hasExpired());
    EXPECT_FALSE(wait.Wait(kLongMs)) << "broken off: later waits end at once";
    wait.Reset();
    EXPECT_TRUE(wait.Wait(1));
}

} // namespace
