#include "core/review_queue.h"

#include <tuple>

namespace hayakuchi {

void ReviewQueue::recall(std::span<const GradedAnswer> history) {
    for (const GradedAnswer& answer : history)
        graded(answer);
    // A new sitting: nothing missed before it waits for others.
    for (auto& [position, card] : cards_)
        card.readyAfterPlay = 0;
}

void ReviewQueue::played(int position, int today) {
    ++plays_;
    const auto card = cards_.find(position);
    if (card != cards_.end() && card->second.dueDay <= today)
        card->second.readyAfterPlay = plays_ + OthersBeforeReturn;
}

void ReviewQueue::graded(const GradedAnswer& answer) {
    const auto found = cards_.find(answer.position);
    Card card;
    if (found == cards_.end()) {
        card.memory = firstMemory(answer.grade);
    } else {
        card = found->second;
        card.memory = nextMemory(card.memory, answer.day - card.lastDay, answer.grade);
    }
    card.lastDay = answer.day;
    card.order = ++answers_;
    if (answer.grade == Grade::Again) {
        card.dueDay = answer.day;
        card.readyAfterPlay = plays_ + OthersBeforeReturn;
    } else {
        card.dueDay = answer.day + intervalDays(card.memory.stability);
        card.readyAfterPlay = 0;
    }
    cards_[answer.position] = card;
}

std::optional<int> ReviewQueue::next(int today) const {
    std::optional<int> chosen;
    std::tuple<int, long> best{};
    for (const auto& [position, card] : cards_) {
        if (card.dueDay > today || card.readyAfterPlay > plays_)
            continue;
        const std::tuple<int, long> key{card.dueDay, card.order};
        if (!chosen || key < best) {
            chosen = position;
            best = key;
        }
    }
    return chosen;
}

int ReviewQueue::left(int today) const {
    int count = 0;
    for (const auto& [position, card] : cards_)
        count += card.dueDay <= today ? 1 : 0;
    return count;
}

std::optional<ItemMemory> ReviewQueue::memoryOf(int position) const {
    const auto card = cards_.find(position);
    return card == cards_.end() ? std::nullopt : std::optional(card->second.memory);
}

std::optional<int> ReviewQueue::dueDayOf(int position) const {
    const auto card = cards_.find(position);
    return card == cards_.end() ? std::nullopt : std::optional(card->second.dueDay);
}

} // namespace hayakuchi
