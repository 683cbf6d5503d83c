// A QTableWidget seen as an editor's grid: row 0 is the title row (the
// table's horizontal header), rows 1.. are the table's rows. Column numbers
// are the table's.
#pragma once

#include <QTableWidget>

#include "frontend/shell/grid.h"

namespace zomar::shell {

class QtGrid : public Grid {
public:
    explicit QtGrid(QTableWidget* table) : table_(table) {}
    int rowCount() const override { return table_->rowCount() + 1; }
    int columnCount() const override { return table_->columnCount(); }
    std::string cell(int row, int column) const override;
    void setCell(int row, int column, const std::string& text) override;
    void appendRow() override { table_->setRowCount(table_->rowCount() + 1); }
    int currentRow() const override { return row_; }
    int currentColumn() const override { return column_; }
    void setCurrent(int row, int column) override;
    int topRow() const override;
    void setTopRow(int row) override;
    void select(int row1, int column1, int row2, int column2) override;

    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_;
    int row_ = 0, column_ = 0;
};

}  // namespace zomar::shell
