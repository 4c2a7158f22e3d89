#pragma once

#include "record/progress_figures.h"

#include <QWidget>
#include <vector>

namespace hayakuchi {

// The calendar of 成績: one square per day of the last ProgressFigures::CalendarWeeks weeks, a
// column per week (Monday at the top), shaded by the items checked that day, today's square
// outlined; month names above, a key below. A square's tool tip tells its day and count.
class PracticeCalendar final : public QWidget {
    Q_OBJECT

public:
    explicit PracticeCalendar(QWidget* parent = nullptr);

    void showDays(int firstDay, int today, const std::vector<ProgressFigures::DayCount>& days);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The shade of a day with this many items checked: 0 for none, then 1 to 4 by quarters of
    // the busiest day's count, so that the calendar shows the learner's own rhythm.
    static int shadeOf(int checked, int busiest);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect squareOf(int day) const;
    int dayAt(QPoint point) const;

    int firstDay_ = 0;
    int today_ = 0;
    std::vector<int> counts_; // per day from firstDay_
    int busiest_ = 0;
};

} // namespace hayakuchi
