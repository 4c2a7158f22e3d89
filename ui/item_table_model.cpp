/*
 * Presents a table of CP932 cells to Qt's views, decoding a cell at each display request and
 * resetting the model when the table is replaced.
 */
#include "ui/item_table_model.h"

#include "core/cp932.h"

namespace hayakuchi {

void ItemTableModel::setTable(ItemTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int ItemTableModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : ItemCount;
}

int ItemTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ItemTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // The table takes the column first, the reverse of Qt's order.
    const std::string_view cell = table_.cell(index.column(), index.row());
    if (cell.empty())
        return {};
    return QString::fromStdString(decodeCp932(cell));
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace hayakuchi
