#pragma once

#include "core/item_table.h"

#include <QAbstractTableModel>

namespace hayakuchi {

// The grid's read-only view of the item table: 6 columns by ItemCount rows, each cell decoded
// for the screen only when the grid draws it, so nothing is copied into per-cell items.
class ItemTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    const ItemTable& table() const { return table_; }
    void setTable(ItemTable table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ItemTable table_;
};

} // namespace hayakuchi
