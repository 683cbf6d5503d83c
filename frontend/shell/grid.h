// Cell access to the editors' grids. A grid is seen as the editors know it:
// row 0 holds the column titles, rows 1.. the data; a current cell, a top row,
// a selection and a Tag. While a helper moves or writes cells the Tag holds
// "*", and the editors' grid handlers do nothing then. TextGrid is the plain
// grid of the rules and tests; the Qt table adapter lives in qt_grid.h and
// keeps all of this state in the table itself, so that every adapter made
// over one table sees the same current cell and Tag.
#pragma once

#include <string>
#include <vector>

namespace zomar::shell {

class Grid {
  public:
    virtual ~Grid() = default;
    virtual int rowCount() const = 0;  // including the title row
    virtual int columnCount() const = 0;
    virtual std::string cell(int row, int column) const = 0;
    virtual void setCell(int row, int column, const std::string& text) = 0;
    virtual void appendRow() = 0;

    virtual int currentRow() const = 0;
    virtual int currentColumn() const = 0;
    virtual void setCurrent(int row, int column) = 0;
    virtual int topRow() const = 0;
    virtual void setTopRow(int row) = 0;
    virtual void select(int row1, int column1, int row2, int column2) = 0;

    virtual std::string tag() const = 0;
    virtual void setTag(const std::string& tag) = 0;
};

// A grid held in memory.
class TextGrid : public Grid {
  public:
    TextGrid(int rows, int columns);
    int rowCount() const override { return static_cast<int>(cells_.size()); }
    int columnCount() const override { return columns_; }
    std::string cell(int row, int column) const override;
    void setCell(int row, int column, const std::string& text) override;
    void appendRow() override { cells_.emplace_back(columns_); }
    int currentRow() const override { return row_; }
    int currentColumn() const override { return column_; }
    void setCurrent(int row, int column) override {
        row_ = row;
        column_ = column;
    }
    int topRow() const override { return top_; }
    void setTopRow(int row) override { top_ = row; }
    void select(int row1, int column1, int row2, int column2) override;
    std::string tag() const override { return tag_; }
    void setTag(const std::string& tag) override { tag_ = tag; }

    struct Selection {
        int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    };
    Selection selection() const { return selection_; }

  private:
    int columns_;
    std::vector<std::vector<std::string>> cells_;
    int row_ = 0, column_ = 0, top_ = 1;
    Selection selection_;
    std::string tag_;
};

// The cell text with its first "," turned into ".".
std::string getGridText(Grid& grid, int row, int column);
// Writes the text with its first "," turned into ".".
void setGridText(Grid& grid, int row, int column, const std::string& text);
// Writes the text unchanged.
void setGridCell(Grid& grid, int row, int column, const std::string& text);

// Scrolls so that ROW is visible (VISIBLEROWS data rows fit) and selects it
// from COLUMN to the last column.
void selectGridRow(Grid& grid, int row, int column, int visibleRows);
void selectGridRowAtTop(Grid& grid, int row, int column, int visibleRows);

// Inserts a row at ROW, pushing the rows below down, and fills it from the
// TAB-separated TEXT (fields trimmed); columns without a field keep the
// values of the row that was pushed down.
void insertGridRow(Grid& grid, const std::string& text, int row);

// Sorts rows FIRST..LAST of TABLE ascending by the exact text of column KEY,
// moving only columns FIRSTCOL..LASTCOL.
using TextTable = std::vector<std::vector<std::string>>;
void quickSortRows(TextTable& table, int first, int last, int key, int firstCol, int lastCol);
// One partition step of quickSortRows; returns the final row of the pivot.
int partitionRows(TextTable& table, int first, int last, int key, int firstCol, int lastCol);

}  // namespace zomar::shell
