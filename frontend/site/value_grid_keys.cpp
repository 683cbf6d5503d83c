/*
 * Turns one key at a time into a new text for the current cell or a jump to another cell, and
 * tells the caller through KeyEffect what is left to do. press() checks that the cell may be typed
 * into, then hands characters to append() and jumps to moveTo(). The replace flag lives from one
 * key to the next, so a move made outside this code has to be reported through
 * currentCellChanged().
 */
#include "frontend/site/value_grid_keys.h"

#include <string>

#include "frontend/model/text_helpers.h"
#include "platform/text.h"

namespace zomar::site {

KeyEffect ValueGridTyping::append(shell::Grid& grid, char c) {
    const int row = grid.currentRow(), column = grid.currentColumn();
    // On a cell holding "12", a 5 typed in replace mode gives "5"; with the flag then off, a 7
    // gives "57".
    const std::string text = replace_ ? std::string() : shell::getGridText(grid, row, column);
    shell::setGridCell(grid, row, column, text + c);
    replace_ = false;
    return {true, false};
}

void ValueGridTyping::moveTo(shell::Grid& grid, int row, int column) {
    grid.setCurrent(row, column);
    // Replace mode goes on even if this cell was current already, as with Home in the last column.
    replace_ = true;
}

KeyEffect ValueGridTyping::press(shell::Grid& grid, int dataRows, GridKey key, char digit) {
    if (dataRows < 1) return {};
    const int row = grid.currentRow(), column = grid.currentColumn();
    // Data rows count from 1. Outside them typing does nothing, but the keys that move still work.
    const bool editable = row >= 1 && row <= dataRows && isValueColumn(column);
    switch (key) {
        case GridKey::Digit:
            if (editable && digit >= '0' && digit <= '9') return append(grid, digit);
            return {};
        case GridKey::Decimal:
            return editable ? append(grid, '.') : KeyEffect{};
        case GridKey::Minus:
            return editable && minus_ ? append(grid, '-') : KeyEffect{};
        case GridKey::Backspace: {
            if (!editable) return {};
            std::string text = shell::getGridText(grid, row, column);
            // pop_back() on an empty string is undefined, and nothing would have changed anyway.
            if (text.empty()) return {};
            text.pop_back();
            shell::setGridCell(grid, row, column, text);
            return {true, false};
        }
        case GridKey::Delete:
            if (!editable) return {};
            shell::setGridCell(grid, row, column, "");
            return {true, false};
        case GridKey::Left:
        case GridKey::Right:
            replace_ = true;
            return {false, true};
        case GridKey::PageUp:
            moveTo(grid, 1, column);
            return {};
        case GridKey::PageDown:
            moveTo(grid, dataRows, column);
            return {};
        case GridKey::Home:
            moveTo(grid, row, grid.columnCount() - 1);
            return {};
        case GridKey::End:
            moveTo(grid, row, 0);
            return {};
        case GridKey::Other:
            return {};
    }
    return {};
}

std::string gridRangeMessage(const std::string& head, double min, double max) {
    return head + platform::trimBlanks(SignedNumberText(min)) + " - " +
           platform::trimBlanks(SignedNumberText(max)) + ")";
}

}  // namespace zomar::site
