// The requests written to the meter and the answers that settle them: in order, by kind, a lost
// request forgotten after its time, all forgotten when the link closes.
#include "meter/memory/PendingAnswers.h"

#include <gtest/gtest.h>

namespace {

using Kind = PendingAnswers::Kind;

class PendingAnswersTest : public ::testing::Test {
protected:
    PendingAnswersTest() {
        pending.NowMs = [this] { return nowMs; };
    }
    PendingAnswers pending;
    qint64 nowMs = 0;
};

TEST_F(PendingAnswersTest, EachAnswerSettlesTheOldestRequestOfItsKind) {
    const auto count1 = pending.Written(Kind::Count);
    const auto record = pending.Written(Kind::Record);
    const auto count2 = pending.Written(Kind::Count);
    EXPECT_EQ(pending.Answered(Kind::Count), count1);
    EXPECT_EQ(pending.Answered(Kind::Record), record);
    EXPECT_EQ(pending.Answered(Kind::Count), count2);
    EXPECT_EQ(pending.Answered(Kind::Count), 0u) << "an answer nobody asked for settles nothing";
    EXPECT_EQ(pending.Answered(Kind::Record), 0u);
}

// A request the meter never answered would take every later answer of its kind for its own.
TEST_F(PendingAnswersTest, ARequestUnansweredForItsTimeIsTakenAsLost) {
    const auto slow = pending.Written(Kind::Count);
    nowMs = PendingAnswers::LostAfterMs - 1;
    EXPECT_EQ(pending.Answered(Kind::Count), slow) << "late, not lost";
    const auto lost = pending.Written(Kind::Count);
    nowMs += PendingAnswers::LostAfterMs - 1;
    const auto next = pending.Written(Kind::Count);
    nowMs += 1;
    EXPECT_NE(lost, next);
    EXPECT_EQ(pending.Answered(Kind::Count), next);
}

TEST_F(PendingAnswersTest, AClosedLinkAnswersNothingWrittenBefore) {
    const auto before = pending.Written(Kind::Record);
    pending.Forget();
    const auto after = pending.Written(Kind::Record);
    EXPECT_NE(after, before) << "tickets are never reused";
    EXPECT_EQ(pending.Answered(Kind::Record), after);
    EXPECT_EQ(pending.Answered(Kind::Record), 0u);
}

} // namespace
