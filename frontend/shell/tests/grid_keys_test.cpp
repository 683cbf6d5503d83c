// The keyboard of the grids, on small tables in a dialog with a default
// button: where Enter goes in grids of value cells, of whole rows and of
// fixed or hidden columns; the marks of a grid of marks; Tab and Shift+Tab
// out of a grid; the frame of the current cell.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/shell/qt_grid_keys.h"
#include "frontend/shell/qt_table.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"
#include "support.h"

using namespace zomar::shell;

namespace {

// A dialog with a text box, a grid of ROWS x COLUMNS and an OK button that
// is its default button; OK is counted.
struct GridDialog {
    QDialog dialog;
    QLineEdit* before = new QLineEdit(&dialog);
    QLabel* label = new QLabel(QStringLiteral("&Values"), &dialog);
    QTableWidget* table;
    QPushButton* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    int oks = 0;

    explicit GridDialog(QTableWidget* t) : table(t) {
        table->setParent(&dialog);
        table->setObjectName(QStringLiteral("Grid1"));
        label->setBuddy(table);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++oks; });
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(before);
        layout->addWidget(label);
        layout->addWidget(table);
        layout->addWidget(ok);
        QWidget::setTabOrder(before, table);
        QWidget::setTabOrder(table, ok);
        dialog.setObjectName(QStringLiteral("GridKeys"));
        dialog.show();
        dialog.activateWindow();
        QApplication::processEvents();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        shelltest::press(&dialog, key, {}, modifiers);
    }
};

// A table of 3 rows, its column 0 fixed (not selectable), as the value
// grids of the air-flow editors are.
QTableWidget* valueTable() {
    shelltest::app();
    auto* t = new QTableWidget(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(QStringLiteral("%1").arg(r * 3 + c));
            if (c == 0) item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            t->setItem(r, c, item);
        }
    keyboardGrid(t);
    return t;
}

}  // namespace

// Enter goes along the value cells of a row, then to the next row's first
// value cell; never to the fixed column; on the last cell it stays. It
// never presses the dialog's default button.
TEST(GridKeys, EnterGoesToTheNextValueCell) {
    struct Case {
        const char* what;
        int row, column;            // the current cell before Enter
        int rowAfter, columnAfter;  // and after
    };
    const Case cases[] = {
        {"along the row", 1, 1, 1, 2},
        {"at the row's end: the next row's first value", 1, 2, 2, 1},
        {"from the fixed column: its row's value", 1, 0, 1, 1},
        {"the last cell stays", 2, 2, 2, 2},
    };
    GridDialog d(valueTable());
    d.table->setFocus();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        d.table->setCurrentCell(k.row, k.column);
        d.press(Qt::Key_Return);
        EXPECT_EQ(d.table->currentRow(), k.rowAfter);
        EXPECT_EQ(d.table->currentColumn(), k.columnAfter);
    }
    d.press(Qt::Key_Enter);  // the keypad's Enter likewise
    EXPECT_EQ(d.oks, 0);
    EXPECT_TRUE(d.dialog.isVisible());
    EXPECT_NE(d.dialog.result(), QDialog::Accepted);
}

// A grid of whole rows goes to the next row; a grid whose hour column is
// disabled and whose last columns are hidden (the fill row's shape) skips
// them; entered without a current cell, a grid takes its first cell that
// can be current.
TEST(GridKeys, EnterSkipsWhatCannotBeCurrent) {
    shelltest::app();
    {
        auto* rows = makeLibraryTable(nullptr, "Rows", {"Type", "Name"}, {600, 2000}, 5);
        showRows(rows, {{"1", "Brick"}, {"2", "Wool"}}, 0, 5);
        GridDialog d(rows);
        rows->setFocus();
        rows->setCurrentCell(0, 1);
        d.press(Qt::Key_Return);
        EXPECT_EQ(rows->currentRow(), 1);
        EXPECT_EQ(rows->currentColumn(), 1);
        d.press(Qt::Key_Return);
        EXPECT_EQ(rows->currentRow(), 1) << "the last row stays";
        EXPECT_EQ(d.oks, 0);
    }
    {
        auto* hours = new QTableWidget(2, 5);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c) {
                auto* item = new QTableWidgetItem;
                if (c == 0) item->setFlags(Qt::NoItemFlags);
                hours->setItem(r, c, item);
            }
        hours->setColumnHidden(3, true);
        hours->setColumnHidden(4, true);
        keyboardGrid(hours);
        GridDialog d(hours);
        d.press(Qt::Key_V, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), hours);
        EXPECT_EQ(hours->currentRow(), 0);
        EXPECT_EQ(hours->currentColumn(), 1) << "the first cell that can be current";
        d.press(Qt::Key_Return);
        EXPECT_EQ(hours->currentColumn(), 2);
        d.press(Qt::Key_Return);
        EXPECT_EQ(hours->currentRow(), 1);
        EXPECT_EQ(hours->currentColumn(), 1) << "past the hidden columns and the hour";
    }
}

// In a grid of marks Space and Enter are the click on the current cell;
// the dialog's default button is not pressed.
TEST(GridKeys, SpaceAndEnterMarkInAGridOfMarks) {
    std::vector<std::pair<int, int>> marked;
    auto* t = valueTable();
    keyboardGrid(t, [&](int row, int column) { marked.emplace_back(row, column); });
    GridDialog d(t);
    t->setFocus();
    t->setCurrentCell(2, 1);
    d.press(Qt::Key_Space);
    d.press(Qt::Key_Right);
    d.press(Qt::Key_Return);
    const std::vector<std::pair<int, int>> expected = {{2, 1}, {2, 2}};
    EXPECT_EQ(marked, expected);
    EXPECT_EQ(t->currentColumn(), 2) << "a mark does not move the cell";
    EXPECT_EQ(d.oks, 0);
}

// Tab leaves the grid for the next control, Shift+Tab for the one before;
// the arrows move inside it.
TEST(GridKeys, TabLeavesTheGrid) {
    GridDialog d(valueTable());
    d.table->setFocus();
    d.table->setCurrentCell(0, 1);
    d.press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.ok);
    d.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.table);
    d.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.before);
    d.press(Qt::Key_Tab);
    d.press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), d.table);
    EXPECT_EQ(d.table->currentRow(), 1);
    EXPECT_EQ(d.table->currentColumn(), 1);
    shelltest::expectGridKeyboard(d.dialog, d.table, false);
}

// While the grid has the focus its current cell looks different from the
// other cells of its selected row, and from itself without the focus.
TEST(GridKeys, TheCurrentCellIsFramed) {
    shelltest::app();
    auto* rows = makeLibraryTable(nullptr, "Rows", {"One", "Two", "Six"}, {900, 900, 900}, 3);
    showRows(rows, {{"", "", ""}, {"", "", ""}}, 0, 3);
    GridDialog d(rows);
    rows->setFocus();
    rows->setCurrentCell(0, 1);
    QApplication::processEvents();
    const QImage focused = rows->viewport()->grab().toImage();
    const QRect current = rows->visualItemRect(rows->item(0, 1));
    const QRect neighbour = rows->visualItemRect(rows->item(0, 2));
    auto cellImage = [](const QImage& image, QRect cell) {
        return image.copy(cell.adjusted(0, 0, -1, -1));
    };
    ASSERT_EQ(current.size(), neighbour.size());
    EXPECT_NE(cellImage(focused, current), cellImage(focused, neighbour))
        << "the current cell of a selected row is drawn as its neighbour is";
    d.before->setFocus();
    QApplication::processEvents();
    const QImage unfocused = rows->viewport()->grab().toImage();
    EXPECT_NE(cellImage(focused, current), cellImage(unfocused, current));
    rows->setFocus();
    shelltest::saveScreenshot(d.dialog, "GridKeys");
}
