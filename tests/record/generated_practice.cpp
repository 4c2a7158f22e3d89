#include "tests/record/generated_practice.h"

#include "core/conversions.h"
#include "core/cp932.h"
#include "core/review_grade.h"

#include <algorithm>
#include <random>

namespace hayakuchi::testsupport {

void writeGeneratedPractice(RecordFile& record, const MaterialKey& material, const ItemTable& items,
                            int today, int days, long events, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const int itemCount = std::max(1, items.lineCount());
    // Days practised: most of them, never fewer than one.
    std::vector<int> practised;
    for (int day = today - days + 1; day <= today; ++day)
        if (day == today || chance(random) < 0.8)
            practised.push_back(day);
    // About 3.5 events an attempt.
    const long attemptsPerDay =
        std::max<long>(1, events / static_cast<long>(practised.size()) * 2 / 7);
    long written = 0;
    int position = 1;
    AttemptGrading grading;
    for (std::size_t d = 0; d < practised.size() && written < events; ++d) {
        const int day = practised[d];
        const double progress = static_cast<double>(d + 1) / static_cast<double>(practised.size());
        std::int64_t atMs = static_cast<std::int64_t>(day) * 86'400'000 + 19 * 3'600'000;
        // Some days longer than others.
        const auto attemptsToday =
            static_cast<long>(static_cast<double>(attemptsPerDay) * (0.3 + 1.4 * chance(random)));
        for (long attempt = 0; attempt < attemptsToday && written < events; ++attempt) {
            const int row = position - 1;
            RecordedEvent event;
            event.item = {position, decodeCp932(items.cell(ItemCell::Stem, row)),
                          decodeCp932(items.cell(ItemCell::Answer, row)), 1,
                          decodeCp932(items.cell(ItemCell::Description, row))};
            try {
                event.item.level = convertInteger(items.cell(ItemCell::Level, row));
            } catch (...) {
            }
            event.day = day;
            const auto write = [&](EventKind kind) {
                event.kind = kind;
                event.atMs = (atMs += 4000);
                record.append(material, event);
                ++written;
                event.grade.reset();
            };
            grading.played(true);
            write(EventKind::Played);
            if (chance(random) < 0.25) {
                grading.heardAgain();
                event.speed = chance(random) < 0.5 ? 0.75 : 0.6;
                write(EventKind::Slowed);
            }
            const int stars = std::clamp(event.item.level, 1, 5);
            const double rightChance = 0.95 - 0.1 * stars + 0.25 * progress;
            bool right = chance(random) < rightChance;
            event.typed = right ? event.item.answer : "0";
            event.right = right;
            event.firstCheck = true;
            event.grade = grading.checked(right);
            write(EventKind::Checked);
            if (!right && chance(random) < 0.5) {
                event.typed = event.item.answer;
                event.right = true;
                event.firstCheck = false;
                event.grade = grading.checked(true);
                write(EventKind::Checked);
                right = true;
            }
            event.grade = grading.revealed();
            write(EventKind::Revealed);
            position = position % itemCount + 1;
        }
    }
}

} // namespace hayakuchi::testsupport
