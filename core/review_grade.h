#pragma once

#include "core/review_schedule.h"

#include <optional>

namespace hayakuchi {

// Grades one attempt at an item, from its play until the next item is played, by what the
// learner did: a wrong first check, or the answer shown before a right check, is Again; right
// after hearing it again (at full speed or slower) is Hard; right at the first check, heard once
// at its own speed, is Good. Only an item played with 書き取り on is graded, and only once: the
// step that decides the grade returns it, every later step returns nothing.
class AttemptGrading {
public:
    // A new item was played; `dictation` says whether 書き取り was on.
    void played(bool dictation);
    // もう一度, ゆっくり or もっとゆっくり.
    void heardAgain();
    // 答えを見る, or the answer shown after a right check.
    std::optional<Grade> revealed();
    // A check of the typed answer.
    std::optional<Grade> checked(bool right);

private:
    std::optional<Grade> decide(Grade grade);

    bool open_ = false; // played with 書き取り and not graded yet
    bool heardAgain_ = false;
};

} // namespace hayakuchi
