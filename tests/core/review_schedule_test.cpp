// The review schedule against values worked by hand from FSRS-5's published formulas and default
// parameters (w0 … w18): R(t, S) = (1 + 19/81 · t / S)^−0.5; S0(G) = w[G−1];
// D0(G) = w4 − e^(w5 (G − 1)) + 1; D' = w7 D0(4) + (1 − w7)(D − w6 (G − 3)(10 − D) / 9);
// after recall S' = S (e^w8 (11 − D) S^−w9 (e^(w10 (1 − R)) − 1) · w15 if Hard · w16 if Easy + 1);
// after forgetting S' = min(S, w11 D^−w12 ((S + 1)^w13 − 1) e^(w14 (1 − R))); on the same day
// S' = S e^(w17 (G − 3 + w18)); the interval at 90 % retention is S rounded, at least a day.
#include "core/review_grade.h"
#include "core/review_queue.h"

#include <gtest/gtest.h>
#include <vector>

namespace hayakuchi {
namespace {

constexpr Grade Again = Grade::Again;
constexpr Grade Hard = Grade::Hard;
constexpr Grade Good = Grade::Good;
constexpr Grade Easy = Grade::Easy;

struct Answer {
    int elapsedDays; // since the answer before; ignored for the first
    Grade grade;
};

struct After {
    double stability;
    double difficulty;
    int interval;
};

struct ScheduleCase {
    const char* name;
    std::vector<Answer> answers;
    std::vector<After> after; // one per answer
};

TEST(ReviewSchedule, StabilityDifficultyAndIntervalFollowThePublishedFormulas) {
    const ScheduleCase cases[] = {
        {"Good four times, each on its day",
         {{0, Good}, {3, Good}, {11, Good}, {35, Good}},
         {{3.173000, 5.282434, 3},
          {10.738926, 5.272968, 11},
          {34.577624, 5.263545, 35},
          {100.748313, 5.254165, 101}}},
        {"Again, Good the same day, Good on its day",
         {{0, Again}, {0, Good}, {1, Good}},
         {{0.402550, 7.194900, 1}, {0.566698, 7.176636, 1}, {2.480519, 7.158456, 2}}},
        {"Hard, Good, Again, Good",
         {{0, Hard}, {1, Good}, {3, Again}, {1, Good}},
         {{1.183850, 6.488305, 1},
          {3.445245, 6.473292, 3},
          {1.072654, 7.597617, 1},
          {2.782826, 7.577501, 3}}},
        {"Easy twice",
         {{0, Easy}, {16, Easy}},
         {{15.691050, 3.224502, 16}, {150.283561, 2.130121, 150}}},
        {"Good, then Good ten days late",
         {{0, Good}, {10, Good}},
         {{3.173000, 5.282434, 3}, {23.895876, 5.272968, 24}}},
        {"Good, then Again on its day",
         {{0, Good}, {3, Again}},
         {{3.173000, 5.282434, 3}, {1.055561, 6.796933, 1}}},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ItemMemory memory;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            const Answer& a = c.answers[i];
            memory = i == 0 ? firstMemory(a.grade) : nextMemory(memory, a.elapsedDays, a.grade);
            EXPECT_NEAR(memory.stability, c.after[i].stability, 1e-6) << "answer " << i + 1;
            EXPECT_NEAR(memory.difficulty, c.after[i].difficulty, 1e-6) << "answer " << i + 1;
            EXPECT_EQ(intervalDays(memory.stability), c.after[i].interval) << "answer " << i + 1;
        }
    }
}

TEST(ReviewSchedule, RecallIsNinetyPercentAfterTheStabilityAndTheIntervalIsBounded) {
    EXPECT_DOUBLE_EQ(retrievability(10, 10), 0.9);
    EXPECT_DOUBLE_EQ(retrievability(0, 3), 1.0);
    EXPECT_NEAR(retrievability(5, 10), 0.946059, 1e-6);
    EXPECT_EQ(intervalDays(0.01), 1);
    EXPECT_EQ(intervalDays(1e9), 36500);
    // Difficulty stays within 1 to 10 however often an item is missed or known.
    ItemMemory memory = firstMemory(Again);
    for (int i = 0; i < 50; ++i)
        memory = nextMemory(memory, 1, Again);
    EXPECT_LE(memory.difficulty, 10.0);
    EXPECT_GT(memory.stability, 0.0);
    memory = firstMemory(Easy);
    for (int i = 0; i < 50; ++i)
        memory = nextMemory(memory, intervalDays(memory.stability), Easy);
    EXPECT_GE(memory.difficulty, 1.0);
}

// What the learner did with one item after playing it.
enum class Step { Replay, Reveal, Wrong, Right };

TEST(ReviewGrade, TheGradeFollowsWhatTheLearnerDid) {
    struct GradeCase {
        const char* name;
        bool dictation;
        std::vector<Step> steps;
        std::optional<Grade> grade;
    };
    const GradeCase cases[] = {
        {"right at the first check", true, {Step::Right, Step::Reveal}, Good},
        {"right after hearing it again", true, {Step::Replay, Step::Right, Step::Reveal}, Hard},
        {"right after a replay and a wrong check",
         true,
         {Step::Replay, Step::Wrong, Step::Right},
         Again},
        {"wrong, then right", true, {Step::Wrong, Step::Right, Step::Reveal}, Again},
        {"shown before any check", true, {Step::Reveal}, Again},
        {"shown after a wrong check", true, {Step::Wrong, Step::Reveal}, Again},
        {"played and left", true, {Step::Replay}, std::nullopt},
        {"without 書き取り, shown", false, {Step::Replay, Step::Reveal}, std::nullopt},
    };
    for (const GradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        AttemptGrading grading;
        grading.played(c.dictation);
        std::vector<Grade> decided;
        for (const Step step : c.steps) {
            std::optional<Grade> grade;
            switch (step) {
            case Step::Replay:
                grading.heardAgain();
                break;
            case Step::Reveal:
                grade = grading.revealed();
                break;
            case Step::Wrong:
            case Step::Right:
                grade = grading.checked(step == Step::Right);
                break;
            }
            if (grade)
                decided.push_back(*grade);
        }
        // Decided once at most, by the step that settles it.
        EXPECT_EQ(decided, c.grade ? std::vector<Grade>{*c.grade} : std::vector<Grade>{});
    }
    // A new item starts afresh.
    AttemptGrading grading;
    grading.played(true);
    grading.heardAgain();
    EXPECT_EQ(grading.checked(true), Hard);
    grading.played(true);
    EXPECT_EQ(grading.checked(true), Good);
}

TEST(ReviewQueue, AMissedItemComesBackAfterAFewOthersThenAfterDays) {
    const int today = 20000;
    ReviewQueue queue;
    EXPECT_EQ(queue.next(today), std::nullopt);
    EXPECT_EQ(queue.left(today), 0);

    queue.played(7, today);
    queue.graded({7, today, Again});
    queue.played(8, today);
    queue.graded({8, today, Good});
    EXPECT_EQ(queue.left(today), 1);
    // Due, but not before three other items were played.
    EXPECT_EQ(queue.next(today), std::nullopt);
    queue.played(9, today);
    EXPECT_EQ(queue.next(today), std::nullopt);
    queue.played(10, today);
    EXPECT_EQ(queue.next(today), 7);

    // Known the same day: stability by the same-day formula, due after its interval.
    queue.played(7, today);
    queue.graded({7, today, Good});
    EXPECT_NEAR(queue.memoryOf(7)->stability, 0.566698, 1e-6);
    EXPECT_EQ(queue.dueDayOf(7), today + 1);
    EXPECT_EQ(queue.next(today), std::nullopt);
    EXPECT_EQ(queue.left(today), 0);
    EXPECT_EQ(queue.next(today + 1), 7);
    EXPECT_EQ(queue.dueDayOf(8), today + 3);
    EXPECT_EQ(queue.left(today + 3), 2);
}

TEST(ReviewQueue, EarlierSittingsAreReadyAtOnceLongestDueFirst) {
    const int today = 20000;
    ReviewQueue queue;
    const std::vector<GradedAnswer> history = {
        {3, today - 10, Good}, // due today - 7
        {5, today - 1, Good},  // due today + 2
        {4, today - 2, Again}, // due today - 2, missed in that sitting
        {6, today, Again},     // missed earlier today, in a sitting now closed
    };
    queue.recall(history);
    EXPECT_EQ(queue.left(today), 3);
    EXPECT_EQ(queue.next(today), 3);
    queue.played(3, today);
    queue.graded({3, today, Good});
    EXPECT_EQ(queue.next(today), 4);
    // Played and left unanswered: it waits its turn like a missed one.
    queue.played(4, today);
    EXPECT_EQ(queue.next(today), 6);
    queue.played(6, today);
    queue.graded({6, today, Good});
    EXPECT_EQ(queue.next(today), std::nullopt);
    EXPECT_EQ(queue.left(today), 1);
    queue.played(1, today);
    queue.played(2, today);
    EXPECT_EQ(queue.next(today), 4);
}

} // namespace
} // namespace hayakuchi
