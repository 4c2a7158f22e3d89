#pragma once

#include <array>
#include <string>
#include <vector>

namespace hayakuchi {

// What 成績 shows, as the record gives it.
struct ProgressFigures {
    // The days the calendar covers: CalendarWeeks whole weeks, Monday to Sunday, the last one
    // holding today.
    static constexpr int CalendarWeeks = 26;

    struct DayCount {
        int day = 0;     // days since 1 January 1970
        int checked = 0; // items checked that day (first checks)
    };
    struct WeekShare {
        int right = 0;
        int checked = 0;
    };
    struct MissedItem {
        int position = 0;
        std::string answer;
        std::string text;
        int timesMissed = 0;
    };

    int firstDay = 0; // the Monday the calendar starts on
    int today = 0;
    std::vector<DayCount> days; // only days with first checks, in order
    // Per level (★ to ★★★★★), per week of the calendar: first checks and the right among them.
    std::array<std::array<WeekShare, CalendarWeeks>, 5> weeks{};
    // The material's ten items missed most, most first.
    std::vector<MissedItem> missedMost;
    long eventCount = 0;
};

} // namespace hayakuchi
