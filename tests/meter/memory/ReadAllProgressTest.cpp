// The Read-ALL progress timer tick by tick, without a meter: which record each tick requests, when
// a silent record is asked for again and given up (QV560C), and how each model ends.
#include "meter/memory/ReadAllProgress.h"
#include "meter/live/StatusPanels.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Builds a progress whose answered flag, request sink, status panels and warning sink are fields
// of the fixture, so each test reads exactly what a tick asked for, showed or warned about.
class ProgressTest : public ::testing::Test {
protected:
    std::unique_ptr<ReadAllProgress> Make(MeterModel model, int count, bool answeredAtStart = false) {
        const ReadBackVariant variant = ReadBackVariantFor(model);
        answered = answeredAtStart;
        auto p = std::make_unique<ReadAllProgress>(
            variant, ReadAllProgress::Parts{&answered, [this](int i) { requests.push_back(i); }, &panels,
                                            [this](const QString& text) { warnings << text; }});
        p->tmr1.stop(); // ticks are driven by hand here
        QObject::connect(p.get(), &ReadAllProgress::CloseWithOk, [this] { ++closed; });
        p->SetProgress(variant.ProgressMinimum, count, 1);
        // Record 1 counts as already requested and outstanding, so the first answer leads to a
        // request for record 2, never for record 1.
        p->RecallIndex = 1;
        return p;
    }
    // The meter answers the request outstanding, then the timer ticks.
    void AnswerAndTick(ReadAllProgress& p) {
        // The tick reads this flag through the pointer handed over in Parts; the fixture never
        // clears it, so whether it is set back after a tick is up to the progress itself.
        answered = true;
        p.tmr1Timer();
    }
    void Ticks(ReadAllProgress& p, int n) {
        for (int i = 0; i < n; ++i)
            p.tmr1Timer();
    }

    bool answered = false;
    std::vector<int> requests;
    QStringList warnings;
    StatusPanels panels;
    int closed = 0;
};

TEST_F(ProgressTest, IntervalsOfTheModels) {
    // QV560C ticks every 30 ms, QV560A and QV560B every 100 ms.
    EXPECT_EQ(Make(MeterModel::C, 3)->tmr1.interval(), 30);
    EXPECT_EQ(Make(MeterModel::A, 3)->tmr1.interval(), 100);
    EXPECT_EQ(Make(MeterModel::B, 3)->tmr1.interval(), 100);
}

TEST_F(ProgressTest, QV560CRequestsEachRecordAfterTheAnswerAndClosesWithOk) {
    auto p = Make(MeterModel::C, 3);
    QStringList panelTexts;
    QObject::connect(&panels, &StatusPanels::TextChanged, [&](int i, const QString& t) {
        if (i == 2)
            panelTexts << t;
    });
    // Five silent ticks ask nothing again: a repeat comes only after 100 ticks without an answer.
    Ticks(*p, 5);
    EXPECT_THAT(requests, IsEmpty()) << "record 1 is outstanding";
    AnswerAndTick(*p);
    Ticks(*p, 5);
    AnswerAndTick(*p);
    EXPECT_THAT(requests, ElementsAre(2, 3));
    // Position counts the answered records: after the answers to records 1 and 2 it is 2, while
    // record 3 is outstanding.
    EXPECT_EQ(p->Position(), 2);
    AnswerAndTick(*p);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(p->tmr1.isActive());
    EXPECT_EQ(p->Position(), 3);
    EXPECT_THAT(requests, ElementsAre(2, 3));
    // Panel 2 shows the index of each record as it is requested; the answer to the last record
    // adds no text.
    EXPECT_EQ(panelTexts, QStringList({"Read Index:2", "Read Index:3"}));
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(ProgressTest, QV560CAsksASilentRecordThreeTimesMoreThenGivesUp) {
    auto p = Make(MeterModel::C, 3);
    // Started only so that the isActive check at the end shows the progress stopping its own timer
    // when it gives up.
    p->tmr1.start();
    // Every 100 silent ticks (about 3 s at the 30 ms interval) record 1 is asked for again; ticks
    // 100, 200 and 300 each repeat it, and the third repeat also warns and stops.
    Ticks(*p, 99);
    EXPECT_THAT(requests, IsEmpty());
    Ticks(*p, 1);
    EXPECT_THAT(requests, ElementsAre(1)) << "tick 100";
    Ticks(*p, 199);
    EXPECT_THAT(requests, ElementsAre(1, 1));
    EXPECT_THAT(warnings, IsEmpty());
    Ticks(*p, 1);
    EXPECT_THAT(requests, ElementsAre(1, 1, 1)) << "the third repetition, in tick 300";
    EXPECT_EQ(warnings, QStringList({"Failed to read data."}));
    EXPECT_FALSE(p->tmr1.isActive()) << "then nothing until Cancel";
    EXPECT_EQ(closed, 0);
}

TEST_F(ProgressTest, QV560CAnAnswerResetsTheSilenceCounters) {
    // After 150 ticks record 1 was repeated once, at tick 100; the answer requests record 2 and
    // zeroes both counters, so its repeats fall 100 and 200 ticks after the answer, not 50.
    auto p = Make(MeterModel::C, 5);
    Ticks(*p, 150);
    AnswerAndTick(*p);
    EXPECT_EQ(p->FWaitCnt, 0u);
    EXPECT_EQ(p->FWaitCnt2, 0u);
    Ticks(*p, 250);
    EXPECT_THAT(requests, ElementsAre(1, 2, 2, 2)) << "record 2 afresh, repeated at ticks 100 and 200";
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(ProgressTest, QV560CWithCountZeroStopsAtTheFirstAnswer) {
    // With a count of 0 the first answer already passes the end, so no record is requested and the
    // dialog closes.
    auto p = Make(MeterModel::C, 0);
    AnswerAndTick(*p);
    EXPECT_EQ(closed, 1);
    EXPECT_THAT(requests, IsEmpty());
}

TEST_F(ProgressTest, QV560CEndsAfterRecord65535) {
    auto p = Make(MeterModel::C, 65535);
    // The last record is the one outstanding; its answer must end the read, not ask for record
    // 65536 or for a wrapped 0.
    p->RecallIndex = 65535;
    AnswerAndTick(*p);
    EXPECT_EQ(closed, 1) << "the index past the last record does not wrap to 0";
    EXPECT_THAT(warnings, IsEmpty());
}

class ProgressAB : public ProgressTest, public ::testing::WithParamInterface<MeterModel> {};

// QV560A and QV560B never repeat a request, and at the end they only stop the timer, leaving the
// dialog open.
TEST_P(ProgressAB, AdvancesOnAnswersOnlyAndStopsWithoutClosing) {
    auto p = Make(GetParam(), 3);
    Ticks(*p, 500);
    EXPECT_THAT(requests, IsEmpty()) << "no resending";
    AnswerAndTick(*p);
    AnswerAndTick(*p);
    EXPECT_THAT(requests, ElementsAre(2, 3));
    EXPECT_EQ(panels.Text(2), "Read Index:3");
    EXPECT_EQ(p->Position(), 3);
    AnswerAndTick(*p);
    EXPECT_FALSE(p->tmr1.isActive());
    EXPECT_EQ(closed, 0) << "the dialog waits for OK or Cancel";
    EXPECT_THAT(requests, ElementsAre(2, 3));
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_P(ProgressAB, ReadAllStateSetAtTheStartRequestsRecordTwoAtOnce) {
    // With the answered flag already set, the first tick takes it as the answer to record 1 and
    // asks for record 2; later ticks ask nothing until another answer.
    auto p = Make(GetParam(), 3, true);
    Ticks(*p, 1);
    EXPECT_THAT(requests, ElementsAre(2));
    Ticks(*p, 100);
    EXPECT_THAT(requests, ElementsAre(2));
}

TEST_P(ProgressAB, CountZeroStopsAtTheFirstAnswer) {
    auto p = Make(GetParam(), 0);
    AnswerAndTick(*p);
    EXPECT_FALSE(p->tmr1.isActive());
    EXPECT_THAT(requests, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, ProgressAB, ::testing::Values(MeterModel::A, MeterModel::B),
                         [](const auto& info) {
                             return std::string(info.param == MeterModel::A ? "A" : "B");
                         });

} // namespace
