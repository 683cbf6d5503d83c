// The keyboard of every grid of the front end, the same in each: Tab and
// Shift+Tab leave the grid for the next and the previous control, the arrow
// keys move inside it, the current cell is drawn with a frame while the grid
// has the focus (also where whole rows are selected), and Enter never
// reaches the dialog, so it never presses the default button.
//
// Enter goes to the next cell that can be current: along the row, then to
// the first such cell of the next row; a grid that selects whole rows goes
// to the next row. A cell can be current when its column is shown and its
// item is enabled and selectable (a fixed column is not). On the last cell
// Enter stays.
//
// A grid of marks (cells that a click marks or unmarks, as the calculation
// form's) passes Space and Enter to its MARK handler with the current cell
// instead: the keyboard's click on a cell.
#pragma once

#include <QTableWidget>
#include <functional>

namespace zomar::shell {

// Row and column of the table (0-based), as the table's cellClicked gives them.
using GridMark = std::function<void(int row, int column)>;

// Gives TABLE the keyboard of the grids (above). Called again, it only
// replaces the MARK handler. The table's own key handling of a dialog (its
// typing rules) is unaffected: Tab and Enter are this layer's.
void keyboardGrid(QTableWidget* table, GridMark mark = {});

}  // namespace zomar::shell
