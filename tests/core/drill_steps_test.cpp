/*
 * Drives playNext and seeAnswer against a recording view and a small item table. playNext takes
 * the row under the track bar, writes the masked answer, stars and path, plays the item, stores
 * its answer and rate in DrillState and moves the bar on; seeAnswer later shows what that state
 * holds. The tests check this order, and what is left changed when a cell cannot be converted
 * halfway through. State and view carry over between calls within a test, so the sequence of
 * presses matters.
 */
#include "core/drill_error.h"
#include "core/drill_steps.h"

#include <gtest/gtest.h>

using namespace hayakuchi;

namespace {

// Records every effect in order and behaves like the window: the path box reads back what was
// written, the position is clamped to the track bar's range.
class RecordingView : public DrillView {
public:
    std::vector<std::string> log;
    std::vector<PlayedItem> played;
    std::string answerLine = "番号はxxxxです";
    std::string levelLine = "Label2";
    std::string path = "Edit1";
    int pos = 1;

    void setAnswerLine(std::string_view text) override {
        answerLine = text;
        log.push_back("answer " + answerLine);
    }
    void setLevelLine(std::string_view text) override {
        levelLine = text;
        log.push_back("level " + levelLine);
    }
    void setPathBox(std::string_view text) override {
        path = text;
        log.push_back("path " + path);
    }
    std::string pathBox() const override {
        // The interface makes this getter const, yet the read has to appear in the log, because
        // the order test checks that the path is read back after it is written. The cast is valid
        // as long as the view itself is not declared const.
        const_cast<RecordingView*>(this)->log.push_back("read path");
        return path;
    }
    // Reads of the position are not logged, so an expected log lists only its changes.
    int position() const override { return pos; }
    void setPosition(int position) override {
        // Clamped to 1 through 400: a request for 401 would stay at 400.
        pos = std::clamp(position, 1, ItemCount);
        log.push_back("position " + std::to_string(pos));
    }
    void playItem(const PlayedItem& item) override {
        log.push_back("play " + item.path);
        played.push_back(item);
    }
};

// Runs the step and returns the text of its DrillError. Other exception types pass through and
// fail the test.
std::string failureOf(const auto& step) {
    try {
        step();
    } catch (const DrillError& e) {
        return e.what();
    }
    return "(no failure)";
}

class DrillSteps : public testing::Test {
protected:
    // Row 1 converts throughout, row 2 has a level that is no integer, row 3 a rate that is no
    // number, row 4 a rate too large for a double, and row 5 a signed level and a rate with blanks
    // around it.
    ItemTable table_ = ItemTable::fromContent("1,0456,desc,1234,3,7.5\r\n"
                                              "2,0457,desc,A&B,x,9.5\r\n"
                                              "3,0458,desc,77,5,bad\r\n"
                                              "4,0459,desc,88,2,1e400\r\n"
                                              "5,0460,desc,99,+4, 2.5 \r\n");
    DrillState state_;
    RecordingView view_;
};

TEST_F(DrillSteps, PlayNextMakesItsEffectsInOrder) {
    playNext(table_, state_, view_, '.');
    EXPECT_EQ(view_.log, (std::vector<std::string>{
                             "answer 番号はxxxxです",
                             "level ★★★",
                             "path kopa0605/t0456.wav",
                             "read path",
                             "play kopa0605/t0456.wav",
                             "position 2",
                         }));
    EXPECT_EQ(state_.HeldAnswer, "1234");
    EXPECT_EQ(state_.HeldRate, 7.5);
}

// The window plays and records only what it is handed: the item under the track bar before the
// move, its texts decoded, its level as the stars show it, at full speed.
TEST_F(DrillSteps, PlayNextHandsTheViewTheItemItPlays) {
    const ItemTable table = ItemTable::fromContent("1,0001,d,1,2,1\n"
                                                   "2,\x82\xA0,\x90\xE0\x96\xBE,\x82\xA2,+4,1\n");
    // Row 2 is played first, so played[0] below is the second row. The position must be set again
    // afterwards because each successful play moves it.
    view_.pos = 2;
    playNext(table, state_, view_, '.');
    view_.pos = 1;
    playNext(table, state_, view_, '.');
    ASSERT_EQ(view_.played.size(), 2u);
    const PlayedItem& second = view_.played[0];
    EXPECT_EQ(second.position, 2);
    EXPECT_EQ(second.path, "kopa0605/tあ.wav");
    EXPECT_EQ(second.stem, "あ");
    EXPECT_EQ(second.answer, "い");
    EXPECT_EQ(second.description, "説明");
    EXPECT_EQ(second.level, 4);
    EXPECT_EQ(second.speed, 1.0);
    const PlayedItem& first = view_.played[1];
    EXPECT_EQ(first.position, 1);
    EXPECT_EQ(first.stem, "0001");
    EXPECT_EQ(first.level, 2);
}

TEST_F(DrillSteps, SeeAnswerShowsTheItemLastPlayed) {
    playNext(table_, state_, view_, '.');
    view_.pos = 5; // the learner moved the track bar
    // Pressing twice shows that revealing the answer does not use up the held state.
    for (int press = 0; press < 2; ++press) {
        seeAnswer(state_, view_, '.');
        EXPECT_EQ(view_.answerLine, "番号は1234です");
        // The held rate of 7.5 is rounded half away from zero, giving 8; row 5 below holds 2.5 and
        // shows 3.
        EXPECT_EQ(view_.levelLine, "話速：約8モーラ／秒");
    }
    playNext(table_, state_, view_, '.');
    EXPECT_EQ(view_.answerLine, "番号はxxxxです"); // masked again after see answer
    EXPECT_EQ(view_.levelLine, "★★★★");
    seeAnswer(state_, view_, '.');
    EXPECT_EQ(view_.levelLine, "話速：約3モーラ／秒");
}

TEST_F(DrillSteps, SeeAnswerBeforeAnyPlayShowsEmptyAnswerAndZero) {
    // A fresh state holds an empty answer and a rate of zero, which are shown as they are, without
    // an error.
    seeAnswer(state_, view_, '.');
    EXPECT_EQ(view_.answerLine, "番号はです");
    EXPECT_EQ(view_.levelLine, "話速：約0モーラ／秒");
}

TEST_F(DrillSteps, LevelFailureChangesNothing) {
    playNext(table_, state_, view_, '.');
    view_.log.clear();
    const auto before = state_;
    // The bar now stands at row 2, whose level is "x". The level is converted before the first
    // effect on the view, so the log stays empty and the earlier answer and rate survive.
    EXPECT_EQ(failureOf([&] { playNext(table_, state_, view_, '.'); }), "'x' は整数ではありません");
    EXPECT_TRUE(view_.log.empty());
    EXPECT_EQ(view_.pos, 2);
    EXPECT_EQ(state_.HeldAnswer, before.HeldAnswer);
    EXPECT_EQ(state_.HeldRate, before.HeldRate);
}

TEST_F(DrillSteps, RateFailureKeepsEverythingButTheRateAndTheMove) {
    playNext(table_, state_, view_, '.'); // holds 7.5
    view_.pos = 3;
    view_.log.clear();
    EXPECT_EQ(failureOf([&] { playNext(table_, state_, view_, '.'); }),
              "'bad' は浮動小数点数ではありません");
    // The rate is converted after the item has been played but before the bar moves. The last log
    // entry is therefore the play, the new answer 77 is already held, and the rate is still 7.5
    // from row 1.
    EXPECT_EQ(view_.log.back(), "play kopa0605/t0458.wav");
    EXPECT_EQ(view_.levelLine, "★★★★★");
    EXPECT_EQ(state_.HeldAnswer, "77");
    EXPECT_EQ(state_.HeldRate, 7.5);
    EXPECT_EQ(view_.pos, 3);
    seeAnswer(state_, view_, '.');
    EXPECT_EQ(view_.answerLine, "番号は77です");
    EXPECT_EQ(view_.levelLine, "話速：約8モーラ／秒");

    // 1e400 can be read with extended precision but not stored as a double, so the failure is the
    // overflow text instead of the one for malformed numbers.
    view_.pos = 4;
    EXPECT_EQ(failureOf([&] { playNext(table_, state_, view_, '.'); }),
              "浮動小数点数のオーバーフロー");
    EXPECT_EQ(state_.HeldAnswer, "88");
    EXPECT_EQ(state_.HeldRate, 7.5);
    EXPECT_EQ(view_.pos, 4);
}

TEST_F(DrillSteps, PastTheLastLineEveryPressFailsTheSameWay) {
    // The table has five rows, so the level cell at 37 reads as empty. The failed press does not
    // move the bar, which is why the second one fails alike.
    view_.pos = 37;
    for (int press = 0; press < 2; ++press) {
        EXPECT_EQ(failureOf([&] { playNext(table_, state_, view_, '.'); }),
                  "'' は整数ではありません");
        EXPECT_EQ(view_.pos, 37);
    }
}

TEST_F(DrillSteps, PositionFourHundredWrapsToOne) {
    std::string content(399, '\n');
    content += "400,0400,d,1,1,1\n";
    auto full = ItemTable::fromContent(content);
    view_.pos = 400;
    playNext(full, state_, view_, '.');
    EXPECT_EQ(view_.path, "kopa0605/t0400.wav");
    // The view's clamp would keep 401 at 400, so the wrap has to come from playNext.
    EXPECT_EQ(view_.pos, 1);
}

TEST_F(DrillSteps, AnswerIsHeldRawAndShownDecoded) {
    auto sjis = ItemTable::fromContent("1,\x82\xA0,d,\x82\xA2\x82\xA4,1,1\n");
    playNext(sjis, state_, view_, '.');
    // The state keeps the code page 932 bytes; decoding happens when the answer line is written.
    EXPECT_EQ(state_.HeldAnswer, "\x82\xA2\x82\xA4");
    EXPECT_EQ(view_.path, "kopa0605/tあ.wav");
    seeAnswer(state_, view_, '.');
    EXPECT_EQ(view_.answerLine, "番号はいうです");
}

TEST_F(DrillSteps, RateUsesTheDecimalSeparatorGiven) {
    // The quotes keep the comma inside the cell, so the rate arrives as 7,5 instead of being split
    // into two cells.
    auto comma = ItemTable::fromContent("1,1,d,1,1,\"7,5\"\n");
    playNext(comma, state_, view_, ',');
    EXPECT_EQ(state_.HeldRate, 7.5);
    // The first play moved the bar to 2, so it is set back to reach the same row.
    view_.pos = 1;
    EXPECT_THROW(playNext(comma, state_, view_, '.'), DrillError);
}

TEST(DifficultyStars, GivesStarsForTwoToFiveAndOneOtherwise) {
    const std::pair<int, const char*> cases[] = {
        {2, "★★"}, {3, "★★★"}, {4, "★★★★"}, {5, "★★★★★"},      {1, "★"},
        {0, "★"},  {6, "★"},   {-3, "★"},   {2147483647, "★"},
    };
    for (const auto& [level, stars] : cases) {
        EXPECT_EQ(DifficultyStars(level), stars) << level;
        // The count the scores group by is the count shown.
        EXPECT_EQ(starsForLevel(level) * std::string_view("★").size(),
                  std::string_view(stars).size())
            << level;
    }
}

} // namespace
