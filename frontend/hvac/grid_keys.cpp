/*
 * Turns one key press into a change of the current cell's text or of the current position, and
 * tells the caller whether the key is used up. The typing keys go through one local function that
 * either starts the text anew or appends to it, as newEntry decides. Nothing is kept between calls
 * except newEntry, which the caller owns.
 */
#include "frontend/hvac/grid_keys.h"

namespace zomar::hvac {

bool editCellByKey(shell::Grid& grid, const KeyTarget& target, KeyPress key, bool& newEntry) {
    const int row = grid.currentRow(), column = grid.currentColumn();
    const bool onCell =
        row >= 1 && row < grid.rowCount() && column >= 0 && column < grid.columnCount();
    const bool edits = target.takesInput && onCell;
    // With newEntry set, typing 2 and then 1 on a cell holding 20 gives 2, then 21, because the
    // first character clears the flag. When input is refused, the flag stays as it was.
    auto type = [&](const std::string& text, bool replace) {
        if (!edits) return;
        std::string cell = newEntry || replace ? std::string() : grid.cell(row, column);
        grid.setCell(row, column, cell + text);
        newEntry = false;
    };
    switch (key.key) {
        case GridKey::Digit:
            type(std::string(1, key.digit), false);
            return true;
        case GridKey::Point:
            type(".", false);
            return true;
        case GridKey::Minus:
            type("-", false);
            return true;
        case GridKey::LetterX:
            if (target.fillRow) type("X", true);
            return true;
        case GridKey::Left:
        case GridKey::Right:
            newEntry = true;
            return false;
        case GridKey::Escape:
            newEntry = true;
            return true;
        case GridKey::Backspace:
            if (edits) {
                std::string cell = grid.cell(row, column);
                if (!cell.empty()) grid.setCell(row, column, cell.substr(0, cell.size() - 1));
            }
            return true;
        case GridKey::Delete:
            if (edits) grid.setCell(row, column, "");
            return true;
        // Row 0 holds the titles, so row 1 is the first.
        case GridKey::PageUp:
            if (onCell) grid.setCurrent(1, column);
            return true;
        case GridKey::PageDown:
            if (onCell) grid.setCurrent(grid.rowCount() - 1, column);
            return true;
        case GridKey::Home:
            if (onCell) grid.setCurrent(row, target.firstColumn);
            return true;
        case GridKey::End:
            if (onCell) grid.setCurrent(row, target.lastColumn);
            return true;
        case GridKey::Up:
        case GridKey::Down:
        case GridKey::Enter:
        case GridKey::Other:
            return false;
    }
    return false;
}

}  // namespace zomar::hvac
