/*
 * Maps grid coordinates, where row 0 is the title row, onto a QTableWidget: a row number loses one
 * on its way into the table and gains one on its way out, while columns pass unchanged. Text is
 * read through latin1 and written through qs. Reading makes no item, so a cell never written reads
 * as an empty string.
 */
#include "frontend/shell/qt_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVariant>

#include "platform/qt/qt_text.h"

namespace zomar::shell {

std::string QtGrid::cell(int row, int column) const {
    const QTableWidgetItem* item =
        row == 0 ? table_->horizontalHeaderItem(column) : table_->item(row - 1, column);
    return item ? latin1(item->text()) : std::string();
}

void QtGrid::setCell(int row, int column, const std::string& text) {
    if (row == 0) {
        QTableWidgetItem* item = table_->horizontalHeaderItem(column);
        if (!item) table_->setHorizontalHeaderItem(column, item = new QTableWidgetItem);
        item->setText(qs(text));
        return;
    }
    QTableWidgetItem* item = table_->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        table_->setItem(row - 1, column, item);
    }
    item->setText(qs(text));
}

int QtGrid::currentRow() const {
    // Qt reports -1 when no cell is current, which becomes title row 0; table row 4 becomes 5.
    const int r = table_->currentRow();
    return r < 0 ? 0 : r + 1;
}

int QtGrid::currentColumn() const {
    const int c = table_->currentColumn();
    return c < 0 ? 0 : c;
}

void QtGrid::setCurrent(int row, int column) {
    // With three table rows, rows 1 to 3 pass; a row or column outside the table leaves the
    // current cell alone.
    if (row >= 1 && row <= table_->rowCount() && column >= 0 && column < table_->columnCount()) {
        table_->setCurrentCell(row - 1, column);
    } else if (row == 0 && table_->selectionModel()) {
        // The title row cannot hold the table's current cell: no cell is current.
        table_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

int QtGrid::topRow() const {
    const int r = table_->rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void QtGrid::setTopRow(int row) {
    if (row < 1 || row > table_->rowCount()) return;
    // scrollToItem needs an item, and a cell never written has none.
    if (!table_->item(row - 1, 0)) setCell(row, 0, "");
    table_->scrollToItem(table_->item(row - 1, 0), QAbstractItemView::PositionAtTop);
}

void QtGrid::select(int row1, int column1, int row2, int column2) {
    table_->clearSelection();
    // A title row at either end leaves nothing selected.
    if (row1 < 1 || row2 < 1) return;
    table_->setRangeSelected(QTableWidgetSelectionRange(row1 - 1, column1, row2 - 1, column2),
                             true);
}

std::string QtGrid::tag() const {
    return latin1(table_->property(kTagProperty).toString());
}

void QtGrid::setTag(const std::string& tag) {
    table_->setProperty(kTagProperty, qs(tag));
}

}  // namespace zomar::shell
