/*
 * Paints one rounded square per day and finds the day under the mouse from the same geometry.
 * showDays spreads a list of days over an array with one count per day and notes the largest;
 * painting and tool tips then index that array by the day minus firstDay_. Days are numbered from
 * 1970-01-01. showDays has to come before the first paint, because it sizes the array that
 * painting reads.
 */
#include "ui/practice_calendar.h"

#include <QDate>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <array>

namespace hayakuchi {

namespace {

constexpr int Square = 13;
constexpr int Gap = 3;
constexpr int Step = Square + Gap;
constexpr int LeftMargin = 24; // the weekday names
constexpr int TopMargin = 18;  // the month names
constexpr int KeyHeight = 24;  // the key below

// No practice, then four greens from pale to deep.
const std::array<QColor, 5> Shades = {QColor(0xd5, 0xd9, 0xde), QColor(0x9b, 0xe9, 0xa8),
                                      QColor(0x40, 0xc4, 0x63), QColor(0x30, 0xa1, 0x4e),
                                      QColor(0x21, 0x6e, 0x39)};

QDate dateOf(int day) {
    return QDate(1970, 1, 1).addDays(day);
}

} // namespace

PracticeCalendar::PracticeCalendar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("practiceCalendar"));
    setAccessibleName(QStringLiteral("練習した日"));
    setMouseTracking(true);
}

int PracticeCalendar::shadeOf(int checked, int busiest) {
    if (checked <= 0 || busiest <= 0)
        return 0;
    // Rounds the quarter up, so that a single item already gives the palest green. With a busiest
    // day of 10, 1 gives (4 + 9) / 10 = 1, 3 gives 21 / 10 = 2, 6 gives 33 / 10 = 3 and 10 gives
    // 49 / 10 = 4. The clamp holds a count above the busiest at 4.
    return std::clamp((4 * checked + busiest - 1) / busiest, 1, 4);
}

void PracticeCalendar::showDays(int firstDay, int today,
                                const std::vector<ProgressFigures::DayCount>& days) {
    firstDay_ = firstDay;
    today_ = today;
    // Both ends are included, so days 100 to 106 make 7 slots, and a day missing from the list
    // stays at 0. today must not be before firstDay: the cast would turn a negative length into a
    // huge one.
    counts_.assign(static_cast<std::size_t>(today - firstDay + 1), 0);
    busiest_ = 0;
    int practised = 0;
    int checked = 0;
    for (const auto& day : days) {
        if (day.day < firstDay || day.day > today)
            continue;
        // Expects a day once in the list: its count is assigned here, while the totals below are
        // summed.
        counts_[static_cast<std::size_t>(day.day - firstDay)] = day.checked;
        practised += day.checked > 0 ? 1 : 0;
        checked += day.checked;
        busiest_ = std::max(busiest_, day.checked);
    }
    setAccessibleDescription(QStringLiteral("%1週間で%2日、%3項目")
                                 .arg(ProgressFigures::CalendarWeeks)
                                 .arg(practised)
                                 .arg(checked));
    update();
}

QSize PracticeCalendar::sizeHint() const {
    return {LeftMargin + ProgressFigures::CalendarWeeks * Step, TopMargin + 7 * Step + KeyHeight};
}

QRect PracticeCalendar::squareOf(int day) const {
    // Row 0 is Monday's only if firstDay_ is a Monday. Nine days after it the offset gives column
    // 9 / 7 = 1 and row 9 % 7 = 2, so x = 24 + 16 = 40 and y = 18 + 32 = 50.
    const int offset = day - firstDay_;
    return {LeftMargin + offset / 7 * Step, TopMargin + offset % 7 * Step, Square, Square};
}

// A point in a gap, in a margin or after today's square gives -1.
int PracticeCalendar::dayAt(QPoint point) const {
    for (int day = firstDay_; day <= today_; ++day)
        if (squareOf(day).contains(point))
            return day;
    return -1;
}

void PracticeCalendar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor textColour = palette().color(QPalette::WindowText);
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(textColour);

    // Weekday names on the rows of Monday, Wednesday and Friday.
    const std::array<std::pair<int, QString>, 3> weekdays = {std::pair{0, QStringLiteral("月")},
                                                             std::pair{2, QStringLiteral("水")},
                                                             std::pair{4, QStringLiteral("金")}};
    for (const auto& [row, name] : weekdays)
        painter.drawText(QRect(0, TopMargin + row * Step, LeftMargin - 4, Square),
                         Qt::AlignRight | Qt::AlignVCenter, name);

    // A month's name above the first week that starts in it.
    int shownMonth = -1;
    for (int week = 0; week < ProgressFigures::CalendarWeeks; ++week) {
        const QDate monday = dateOf(firstDay_ + week * 7);
        if (monday.month() != shownMonth) {
            shownMonth = monday.month();
            // Three columns wide, 48 pixels, because a name such as 12月 can be wider than one
            // square.
            painter.drawText(QRect(LeftMargin + week * Step, 0, 3 * Step, TopMargin - 3),
                             Qt::AlignLeft | Qt::AlignBottom,
                             QStringLiteral("%1月").arg(monday.month()));
        }
    }

    for (int day = firstDay_; day <= today_; ++day) {
        const int count = counts_[static_cast<std::size_t>(day - firstDay_)];
        painter.setPen(day == today_ ? QPen(textColour, 1.5) : Qt::NoPen);
        painter.setBrush(Shades[static_cast<std::size_t>(shadeOf(count, busiest_))]);
        // A pen is centred on the edge of its shape; the half-pixel inset keeps today's outline
        // closer to its own square.
        painter.drawRoundedRect(QRectF(squareOf(day)).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }

    // The key: 少 ■■■■■ 多, at the right under the last weeks.
    const int keyTop = TopMargin + 7 * Step + 8;
    // Five shades of 16 pixels and two words of 16 take 112, counted back from the right edge, so
    // the key stays at the right in a wider widget.
    int x = width() - 5 * Step - 2 * 16;
    painter.setPen(textColour);
    painter.drawText(QRect(x - 4, keyTop, 16, Square), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("少"));
    x += 16;
    painter.setPen(Qt::NoPen);
    for (const QColor& shade : Shades) {
        painter.setBrush(shade);
        painter.drawRoundedRect(QRectF(x, keyTop, Square, Square), 2, 2);
        x += Step;
    }
    painter.setPen(textColour);
    painter.drawText(QRect(x, keyTop, 16, Square), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("多"));
}

bool PracticeCalendar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int day = dayAt(help->pos());
        if (day < 0) {
            // Otherwise the tip of the square just left could stay up over a gap.
            QToolTip::hideText();
        } else {
            const int count = counts_[static_cast<std::size_t>(day - firstDay_)];
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("%1　%2項目")
                                   .arg(dateOf(day).toString(QStringLiteral("yyyy年M月d日")))
                                   .arg(count),
                               this);
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace hayakuchi
