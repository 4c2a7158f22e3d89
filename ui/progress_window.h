#pragma once

#include "record/progress_figures.h"
#include "ui/practice_calendar.h"
#include "ui/progress_view.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QWidget>

class QChart;
class QChartView;

namespace hayakuchi {

// 成績: a window beside the drill with the calendar of practice days, the share right at the
// first check per level week by week as lines (Qt Charts), and the material's ten items missed
// most, where a double-click (or Enter) plays the item. Without a record it says how to start
// one. Built into the progress module only.
class ProgressWindow final : public QWidget, public ProgressView {
    Q_OBJECT

public:
    ProgressWindow(QWidget* parent, ProgressHooks hooks);

    QWidget& window() override { return *this; }
    void showReading() override;
    void showMessage(const QString& message) override;
    void showFigures(const ProgressFigures& figures) override;

private:
    void showLevelLines(const ProgressFigures& figures);

    QStackedWidget* pages_;
    QLabel* message_;
    QLabel* summary_;
    PracticeCalendar* calendar_;
    QChart* chart_;
    QChartView* chartView_;
    QTableWidget* missed_;
    QPushButton* export_;
    ProgressHooks hooks_;
};

} // namespace hayakuchi
