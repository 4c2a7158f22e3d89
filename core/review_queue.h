#pragma once

#include "core/review_schedule.h"

#include <map>
#include <optional>
#include <span>

namespace hayakuchi {

// One graded answer to an item of the material, on a day counted in the learner's local
// calendar (days since 1 January 1970).
struct GradedAnswer {
    int position = 0;
    int day = 0;
    Grade grade = Grade::Good;
};

// The items of one material that are due for review, from the learner's graded answers: each
// item's memory follows the review schedule, and it is due again after the interval the schedule
// gives. An item missed (Again) is due again at once, but comes back only after
// OthersBeforeReturn other items have been played in the same sitting; one from an earlier
// sitting is ready at once.
class ReviewQueue {
public:
    static constexpr int OthersBeforeReturn = 3;

    // The answers of earlier sittings, oldest first; called before this sitting's answers.
    void recall(std::span<const GradedAnswer> history);

    // An item was played in this sitting. A due item played and not answered waits like a
    // missed one, so that skipping it does not bring it back at once.
    void played(int position, int today);
    void graded(const GradedAnswer& answer);

    // The due item to play next, ready now: the longest due first, then the one answered
    // earliest.
    std::optional<int> next(int today) const;
    // The items due today, ready or waiting their turn.
    int left(int today) const;

    // The item's memory, for those answered at least once.
    std::optional<ItemMemory> memoryOf(int position) const;
    std::optional<int> dueDayOf(int position) const;

private:
    struct Card {
        ItemMemory memory;
        int lastDay = 0;
        int dueDay = 0;
        int readyAfterPlay = 0; // the play count from which it may come back
        long order = 0;         // when it was last answered
    };

    std::map<int, Card> cards_;
    int plays_ = 0;
    long answers_ = 0;
};

} // namespace hayakuchi
