// A QTableWidget seen as an editor's grid: row 0 is the title row (the
// table's horizontal header), rows 1.. are the table's rows. Column numbers
// are the table's.
//
// The adapter holds nothing but the table: the current cell is the table's
// current cell (row 0 when the table has none), the top row is the table's
// scroll position and the Tag is the table's dynamic property "Tag". An
// editor may therefore make a QtGrid wherever it needs one (in a slot, in a
// helper); every adapter over the same table sees the same state, and the
// user's moves are seen at once.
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
    int currentRow() const override;
    int currentColumn() const override;
    void setCurrent(int row, int column) override;
    int topRow() const override;
    void setTopRow(int row) override;
    void select(int row1, int column1, int row2, int column2) override;
    std::string tag() const override;
    void setTag(const std::string& tag) override;

    QTableWidget* table() const { return table_; }

    // The name of the table property that holds the Tag.
    static constexpr const char* kTagProperty = "Tag";

  private:
    QTableWidget* table_;
};

}  // namespace zomar::shell
