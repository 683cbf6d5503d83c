// The typing rules of the value grids: each key of the table on a cell of a
// three-row grid whose columns 1 and 2 take values (the advection grid's
// shape), with and without the minus key.
#include "frontend/site/value_grid_keys.h"

#include <gtest/gtest.h>

#include "frontend/shell/grid.h"

using namespace zomar;
using namespace zomar::site;

namespace {

// Row 0 is left for the headings; rows 1 to 3 hold a pair such as "1 - 3" in column 0, then a
// whole number and a number with a decimal comma. These texts are what the table below starts
// from.
shell::TextGrid advShapedGrid() {
    shell::TextGrid grid(4, 3);
    for (int r = 1; r <= 3; ++r) {
        grid.setCell(r, 0, "1 - " + std::to_string(r + 1));
        grid.setCell(r, 1, "12");
        grid.setCell(r, 2, "3,5");
    }
    grid.setCurrent(2, 1);
    return grid;
}

// One row of the key table: the state before the key, the key, and the state after it. The text is
// read from the cell the key was pressed on, even if the key moves the current cell.
struct KeyCase {
    const char* what;
    bool minus;       // the grid takes "-"
    bool replace;     // replace mode before the key
    int row, column;  // the current cell before the key
    GridKey key;
    char digit;
    const char* text;  // the cell (row, column) of before, afterwards
    bool replaceAfter;
    int rowAfter, columnAfter;
    bool changed, passOn;
};

// Typed characters end replace mode, Backspace and Delete leave it as it was, and the moves switch
// it on. Left and Right are passed on for the grid to carry out, while Page Up, Page Down, Home
// and End move the current cell themselves, Home to the last column and End to column 0. Appending
// 1 to "3,5" gives "3.51": the stored comma turns into a point on the way.
const KeyCase kKeys[] = {
    {"a digit is appended", false, false, 2, 1, GridKey::Digit, '7', "127", false, 2, 1, true,
     false},
    {"a digit in replace mode replaces", false, true, 2, 1, GridKey::Digit, '7', "7", false, 2, 1,
     true, false},
    {"the decimal key appends a point", false, false, 2, 1, GridKey::Decimal, 0, "12.", false, 2, 1,
     true, false},
    {"the decimal key in replace mode", false, true, 2, 2, GridKey::Decimal, 0, ".", false, 2, 2,
     true, false},
    {"appending to a stored comma writes a point", false, false, 2, 2, GridKey::Digit, '1', "3.51",
     false, 2, 2, true, false},
    {"minus is no key of the advection grid", false, false, 2, 1, GridKey::Minus, 0, "12", false, 2,
     1, false, false},
    {"minus appends in the flow grid", true, false, 2, 1, GridKey::Minus, 0, "12-", false, 2, 1,
     true, false},
    {"minus first, in replace mode", true, true, 2, 1, GridKey::Minus, 0, "-", false, 2, 1, true,
     false},
    {"Backspace drops the last character", false, false, 2, 1, GridKey::Backspace, 0, "1", false, 2,
     1, true, false},
    {"Backspace keeps replace mode", false, true, 2, 1, GridKey::Backspace, 0, "1", true, 2, 1,
     true, false},
    {"Delete empties the cell and keeps the mode", false, true, 2, 2, GridKey::Delete, 0, "", true,
     2, 2, true, false},
    {"the pair column is never typed into", false, false, 2, 0, GridKey::Digit, '5', "1 - 3", false,
     2, 0, false, false},
    {"nor emptied", false, false, 2, 0, GridKey::Delete, 0, "1 - 3", false, 2, 0, false, false},
    {"Left sets replace mode and lets the grid move", false, false, 2, 2, GridKey::Left, 0, "3,5",
     true, 2, 2, false, true},
    {"Right likewise", false, false, 2, 1, GridKey::Right, 0, "12", true, 2, 1, false, true},
    {"Page Up makes row 1 current", false, false, 3, 2, GridKey::PageUp, 0, "3,5", true, 1, 2,
     false, false},
    {"Page Down makes the last row current", false, false, 1, 1, GridKey::PageDown, 0, "12", true,
     3, 1, false, false},
    {"Home makes the last column current", false, false, 2, 0, GridKey::Home, 0, "1 - 3", true, 2,
     2, false, false},
    {"End makes column 0 current", false, false, 2, 2, GridKey::End, 0, "3,5", true, 2, 0, false,
     false},
    {"other keys do nothing", false, false, 2, 1, GridKey::Other, 0, "12", false, 2, 1, false,
     false},
};

}  // namespace

TEST(ValueGridTyping, TheKeyTable) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.what);
        shell::TextGrid grid = advShapedGrid();
        // Columns 1 to 2 take values; the last argument tells whether minus is a key.
        ValueGridTyping typing(1, 2, k.minus);
        typing.setReplace(k.replace);
        // The typing object is not told of this move, so the replace mode set above still holds
        // when the key arrives.
        grid.setCurrent(k.row, k.column);
        // The 3 is the number of data rows, which is where Page Down goes.
        const KeyEffect effect = typing.press(grid, 3, k.key, k.digit);
        EXPECT_EQ(grid.cell(k.row, k.column), k.text);
        EXPECT_EQ(typing.replaceMode(), k.replaceAfter);
        EXPECT_EQ(grid.currentRow(), k.rowAfter);
        EXPECT_EQ(grid.currentColumn(), k.columnAfter);
        EXPECT_EQ(effect.changed, k.changed);
        EXPECT_EQ(effect.passOn, k.passOn);
        // A change is reported through the effect; the tag of the grid stays empty.
        EXPECT_EQ(grid.tag(), "");
    }
}

TEST(ValueGridTyping, TypingANegativeFlowAndAnEmptyGrid) {
    shell::TextGrid grid(3, 2);
    grid.setCurrent(1, 1);
    ValueGridTyping typing(1, 1, true);
    // The keys build the text one by one: "-", "-1", "-12", "-12.", "-12.5". The cell starts
    // empty, so the first key gives the same text whether it appends or replaces.
    for (auto [key, digit] : {std::pair{GridKey::Minus, '\0'}, std::pair{GridKey::Digit, '1'},
                              std::pair{GridKey::Digit, '2'}, std::pair{GridKey::Decimal, '\0'},
                              std::pair{GridKey::Digit, '5'}})
        typing.press(grid, 2, key, digit);
    EXPECT_EQ(grid.cell(1, 1), "-12.5");
    // A move to another cell and the next digit replaces its text.
    grid.setCell(2, 1, "40");
    grid.setCurrent(2, 1);
    // The grid does not report the move by itself. Without this call the digit would be appended,
    // giving "403" instead of "3".
    typing.currentCellChanged();
    typing.press(grid, 2, GridKey::Digit, '3');
    EXPECT_EQ(grid.cell(2, 1), "3");
    // Backspace on an empty cell changes nothing.
    grid.setCell(2, 1, "");
    EXPECT_FALSE(typing.press(grid, 2, GridKey::Backspace).changed);

    // A grid without data rows ignores every key, the moves included.
    shell::TextGrid empty(2, 3);
    // The current cell lies inside the grid, so it is the row count of 0 passed to press that
    // makes the keys idle.
    empty.setCurrent(1, 1);
    ValueGridTyping none(1, 2, false);
    EXPECT_FALSE(none.press(empty, 0, GridKey::Digit, '4').changed);
    // Left is not even passed on, unlike in a grid with data rows.
    EXPECT_FALSE(none.press(empty, 0, GridKey::Left).passOn);
    none.press(empty, 0, GridKey::Home);
    EXPECT_EQ(empty.cell(1, 1), "");
    // Home would have gone to column 2, the last one; the current column is still 1.
    EXPECT_EQ(empty.currentColumn(), 1);
}

TEST(ValueGridTyping, RangeMessagesWriteTheBoundsWithoutBlanks) {
    // The opening text brings its own bracket, and the function adds the bounds and the closing
    // one. Large bounds are written out in full, with no exponent or grouping.
    EXPECT_EQ(gridRangeMessage("Distance must be a value (", 0, 1000000),
              "Distance must be a value (0 - 1000000)");
    EXPECT_EQ(gridRangeMessage("Litres/second must be a value (", -20000, 20000),
              "Litres/second must be a value (-20000 - 20000)");
}
