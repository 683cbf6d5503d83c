// The Qt side of the value grids: the table set up as the editors' grids
// are (no editing in place, the first column drawn as a fixed column), and
// the keys of the table handed to the typing rules of value_grid_keys.h.
#pragma once

#include <QObject>
#include <QTableWidget>
#include <functional>
#include <initializer_list>

#include "frontend/site/value_grid_keys.h"

namespace zomar::site {

// The grid key of a Qt key code (a digit of the main keyboard or the
// numeric pad sets DIGIT). Keys the table itself must see (the up and down
// arrows, Tab, Escape) and unknown keys give GridKey::Other.
GridKey gridKeyOf(int qtKey, char& digit);

// Cells are changed only by the editor; column widths in twips (15 to a
// pixel); column 0 looks like the fixed column of a grid; the keyboard of
// the grids (qt_grid_keys.h).
void prepareGridTable(QTableWidget* table, std::initializer_list<int> twipWidths);
// After the editor filled the table: the fixed look of column 0 and the
// alignment of the other columns.
void dressGridTable(QTableWidget* table, Qt::Alignment values);

// Hands every key pressed in TABLE to HANDLER; the table sees only the keys
// that move its current cell by itself (Left and Right after the handler,
// Up, Down), the grid layer's Tab and Enter, and the dialog's Escape.
class ValueGridKeyFilter : public QObject {
  public:
    using Handler = std::function<KeyEffect(GridKey, char)>;
    ValueGridKeyFilter(QTableWidget* table, Handler handler);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handler handler_;
};

}  // namespace zomar::site
