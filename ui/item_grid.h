#pragma once

#include <QTableView>

namespace hayakuchi {

// The item grid: scrolls when a scroll bar's thumb is released rather than while it is
// dragged.
class ItemGrid : public QTableView {
    Q_OBJECT

public:
    explicit ItemGrid(QWidget* parent = nullptr);
};

} // namespace hayakuchi
