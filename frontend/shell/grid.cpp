/*
 * Holds the in-memory grid and the helpers that read, write, select, insert and sort rows in a
 * grid. The cell helpers go through withTag, which marks the grid busy for the length of one
 * access and then puts its state back. Row insertion is built on those cell helpers, while the
 * sort works on a plain text table and touches no grid.
 */
#include "frontend/shell/grid.h"

#include <stdexcept>

#include "frontend/model/text_helpers.h"
#include "platform/text.h"

namespace zomar::shell {

TextGrid::TextGrid(int rows, int columns)
    : columns_(columns), cells_(static_cast<size_t>(rows), std::vector<std::string>(columns)) {}

// A row or column out of range throws std::out_of_range; a negative index does too, since the cast
// makes it huge.
std::string TextGrid::cell(int row, int column) const {
    return cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}

void TextGrid::setCell(int row, int column, const std::string& text) {
    cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)) = text;
}

void TextGrid::select(int row1, int column1, int row2, int column2) {
    selection_ = {row1, column1, row2, column2};
}

// Runs ACCESS with the grid's Tag set to "*", then restores the Tag and the
// current cell, so the grid's own handlers ignore the access. A current cell
// that did not move is left alone (moving it again would drop a selection).
template <typename F>
static auto withTag(Grid& grid, F access) {
    // Tag and position are saved before the mark is set. The destructor of Restore puts them back
    // after access() has made its result, and also when it throws.
    const std::string savedTag = grid.tag();
    const int row = grid.currentRow(), column = grid.currentColumn();
    grid.setTag(std::string(1, '*'));
    struct Restore {
        Grid& g;
        std::string tag;
        int r, c;
        ~Restore() {
            // The current cell goes back while the Tag still holds "*", so handlers ignore this
            // move as well.
            if (g.currentRow() != r || g.currentColumn() != c) g.setCurrent(r, c);
            g.setTag(tag);
        }
    } restore{grid, savedTag, row, column};
    return access();
}

std::string getGridText(Grid& grid, int row, int column) {
    return withTag(grid, [&] { return zomar::FirstCommaToPoint(grid.cell(row, column)); });
}

void setGridText(Grid& grid, int row, int column, const std::string& text) {
    withTag(grid, [&] { grid.setCell(row, column, zomar::FirstCommaToPoint(text)); });
}

void setGridCell(Grid& grid, int row, int column, const std::string& text) {
    withTag(grid, [&] { grid.setCell(row, column, text); });
}

static void selectRow(Grid& grid, int row, int column) {
    grid.setCurrent(row, column);
    grid.select(row, column, row, grid.columnCount() - 1);
}

// Row 0 counts in rowCount(). With 21 rows and 10 visible, row 5 becomes the top row, while row 15
// gives top row 11, so that rows 11 to 20 fill the view.
void selectGridRow(Grid& grid, int row, int column, int visibleRows) {
    const int rows = grid.rowCount();
    if (rows - 1 < visibleRows)
        grid.setTopRow(1);
    else if (row + visibleRows - 1 > rows - 1)
        grid.setTopRow(rows - visibleRows);
    else
        grid.setTopRow(row);
    selectRow(grid, row, column);
}

void selectGridRowAtTop(Grid& grid, int row, int column, int /*visibleRows*/) {
    grid.setTopRow(1);
    selectRow(grid, row, column);
}

void insertGridRow(Grid& grid, const std::string& text, int row) {
    grid.appendRow();
    // Runs from the bottom up, so each row is read before it is overwritten.
    for (int r = grid.rowCount() - 1; r >= row + 1; --r)
        for (int c = 0; c < grid.columnCount(); ++c)
            setGridText(grid, r, c, platform::trimBlanks(getGridText(grid, r - 1, c)));
    // The added TAB ends the last field. Without it find() would give npos, npos + 1 would wrap to
    // 0, and the last field would repeat in the remaining columns.
    std::string rest = text + "\t";
    int column = 0;
    while (!platform::trimBlanks(rest).empty() && column < grid.columnCount()) {
        const auto tab = rest.find('\t');
        setGridText(grid, row, column++, platform::trimBlanks(rest.substr(0, tab)));
        rest = rest.substr(tab + 1);
    }
}

static void copyRow(TextTable& t, int from, int to, int firstCol, int lastCol) {
    for (int c = firstCol; c <= lastCol; ++c) t[to][c] = t[from][c];
}

// Row FIRST becomes a hole once the pivot is copied, and rows move into the hole from both ends by
// turns. Keys 5, 3, 8: j passes 8, 3 moves to the first row, i meets j at the second, and the
// pivot lands there: 3, 5, 8.
int partitionRows(TextTable& t, int first, int last, int key, int firstCol, int lastCol) {
    // A key column that stayed in place would keep its old values, and the two scans could stop at
    // the same rows for ever.
    if (key < firstCol || key > lastCol)
        throw std::invalid_argument("sort key outside the moved columns");
    const std::vector<std::string> pivot = t[first];
    int i = first, j = last;
    while (i != j) {
        while (!(t[j][key] < pivot[key]) && j > i) --j;
        if (i != j) copyRow(t, j, i, firstCol, lastCol);
        while (!(t[i][key] > pivot[key]) && i < j) ++i;
        if (i != j) copyRow(t, i, j, firstCol, lastCol);
    }
    for (int c = firstCol; c <= lastCol; ++c) t[i][c] = pivot[c];
    return i;
}

// Ranges of no or one row end the recursion. The pivot's row is final and belongs to neither half.
void quickSortRows(TextTable& t, int first, int last, int key, int firstCol, int lastCol) {
    if (first < last) {
        const int p = partitionRows(t, first, last, key, firstCol, lastCol);
        quickSortRows(t, first, p - 1, key, firstCol, lastCol);
        quickSortRows(t, p + 1, last, key, firstCol, lastCol);
    }
}

}  // namespace zomar::shell
