// Typing into the value grids of the fluids-and-advection and the
// forced-ventilation editors. The cells are never edited in place: each key
// acts on the current cell through this small state machine, which keeps
// the replace mode (the next character typed replaces the cell instead of
// being appended).
//
//   key                         effect on the current cell (value columns only)
//   digit 0..9                  append it; in replace mode empty the cell first
//   "." "," (decimal keys)      append "."; likewise
//   "-" (when minus is allowed) append "-"; likewise
//   Backspace                   drop the last character
//   Delete                      empty the cell
//   Left, Right                 replace mode on; the grid moves the cell itself
//   Page Up / Page Down         row 1 / the last row becomes current
//   Home / End                  the last column / column 0 becomes current
//
// Enter and Tab are the grid layer's (qt_grid_keys.h): Enter goes to the next
// value cell and never reaches the dialog, so only OK saves.
//
// Every change of the current cell turns replace mode on; appending turns it
// off, Backspace and Delete leave it as it is. Other keys do nothing.
#pragma once

#include <string>

#include "frontend/shell/grid.h"

namespace zomar::site {

// The data rows a value grid shows at once (for scrolling a failing row into view).
inline constexpr int kGridVisibleRows = 11;

enum class GridKey {
    Digit,    // with the digit character
    Decimal,  // full stop, comma or the decimal key of the numeric pad
    Minus,    // main keyboard or numeric pad
    Backspace,
    Delete,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Other,  // anything else: no effect
};

struct KeyEffect {
    bool changed = false;  // a cell's text changed
    bool passOn = false;   // the grid itself handles the key as well (moves the cell)
};

class ValueGridTyping {
  public:
    // Columns FIRSTVALUE..LASTVALUE can be typed into; MINUS allows "-".
    ValueGridTyping(int firstValue, int lastValue, bool minus)
        : first_(firstValue), last_(lastValue), minus_(minus) {}

    // One key on GRID, which holds DATAROWS rows of values (none: every key
    // is ignored). DIGIT is the digit of GridKey::Digit.
    KeyEffect press(shell::Grid& grid, int dataRows, GridKey key, char digit = 0);

    // The grid's current cell moved (by the mouse, an arrow key or a check).
    void currentCellChanged() { replace_ = true; }
    void setReplace(bool on) { replace_ = on; }
    bool replaceMode() const { return replace_; }

  private:
    bool isValueColumn(int column) const { return column >= first_ && column <= last_; }
    KeyEffect append(shell::Grid& grid, char c);
    void moveTo(shell::Grid& grid, int row, int column);

    int first_, last_;
    bool minus_;
    bool replace_ = true;
};

// The range message of a value grid: HEAD, the bounds without blanks joined
// by " - ", and ")" ("Area must be a value (" gives
// "Area must be a value (0 - 1000000)").
std::string gridRangeMessage(const std::string& head, double min, double max);

}  // namespace zomar::site
