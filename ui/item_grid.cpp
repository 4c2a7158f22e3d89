/*
 * Turns tracking off on both scroll bars of a table view.
 */
#include "ui/item_grid.h"

#include <QScrollBar>

namespace hayakuchi {

ItemGrid::ItemGrid(QWidget* parent) : QTableView(parent) {
    horizontalScrollBar()->setTracking(false);
    verticalScrollBar()->setTracking(false);
}

} // namespace hayakuchi
