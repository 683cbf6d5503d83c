// Cell editing by keys in the hourly grids of the HVAC editor. The grids do
// not edit cells themselves: the editor builds the text of the current cell
// from the keys the user presses. The toolkit's keys are mapped to GridKey
// by the dialog.
#pragma once

#include "frontend/shell/grid.h"

namespace zomar::hvac {

enum class GridKey {
    Digit,    // "0" to "9", also on the numeric keypad
    Point,    // the full stop, the comma and the keypad's decimal key: "."
    Minus,    // either minus key
    LetterX,  // clears a column in the fill row
    Left,
    Right,
    Up,
    Down,
    Escape,
    Enter,
    Backspace,
    Delete,
    PageUp,
    PageDown,
    Home,
    End,
    Other,
};

struct KeyPress {
    GridKey key = GridKey::Other;
    char digit = '0';  // for GridKey::Digit
};

// What the key handler of one grid needs to know.
struct KeyTarget {
    bool fillRow = false;    // the fill row takes "X"
    bool takesInput = true;  // false: no table is on screen, typing changes nothing
    int firstColumn = 0;     // Home goes here
    int lastColumn = 0;      // End goes here
};

// Applies KEY to the current cell of GRID. NEWENTRY (shared by the
// editor's grids) is set by Left, Right and Escape, and by the editor when
// the user moves to another cell; while it is set, the next typed character
// replaces the cell's text instead of being appended.
// Digits, "." and "-" are appended; "X" (fill row only) replaces the text;
// Backspace removes the last character, Delete empties the cell; Page Up
// and Page Down go to the first and the last row, Home and End to the
// first and the last column of the row. Returns true when the key is used
// up here: the grid must not handle it too. Arrow keys are left to the
// grid, and so is Enter (the grid goes to the next cell and keeps it from
// the dialog); Escape is always used up, so that it never reaches the
// dialog (which would close on it).
bool editCellByKey(shell::Grid& grid, const KeyTarget& target, KeyPress key, bool& newEntry);

}  // namespace zomar::hvac
