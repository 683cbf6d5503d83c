// What the keyboard meets in a window: the control that has the focus when
// the window opens and the controls that Tab reaches, in order, each by its
// designer name.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTableWidget>
#include <QWidget>
#include <string>
#include <vector>

#include "frontend/shell/tests/mouse_support.h"
#include "platform/qt/tests/keyboard_scan.h"

namespace shelltest {

using qttest::designerName;

// The controls Tab reaches in WINDOW, from the first of its focus chain, by
// their designer names (a control made of several widgets counts once).
inline std::vector<std::string> tabOrder(QWidget& window) {
    std::vector<std::string> order;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if (!window.isAncestorOf(w) || !w->isVisibleTo(&window) || !w->isEnabled()) continue;
        // A radio button of a group is a Tab stop only while it is checked
        // (the arrow keys move within the group); its place counts all the same.
        const bool radio = w->inherits("QRadioButton") && w->focusPolicy() != Qt::NoFocus;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus && !radio) continue;
        if (w->focusProxy()) continue;
        const std::string name = designerName(w, &window);
        if (order.empty() || order.back() != name) order.push_back(name);
    }
    return order;
}

// Shows WINDOW as the active window, as the user meets it.
inline void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::processEvents();
}

// Shows WINDOW and gives back the designer name of the control that has
// the focus then.
inline std::string firstFocus(QWidget& window) {
    showActive(window);
    return designerName(QApplication::focusWidget(), &window);
}

// The designer name of the control that has the focus in WINDOW ("" when
// none of WINDOW's has it).
inline std::string focusName(QWidget& window) {
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == &window ? designerName(f, &window) : std::string();
}

// Tab in WINDOW until the control NAME has the focus, once round the
// window's controls at most; true when it has it.
inline bool tabTo(QWidget& window, const std::string& name) {
    for (int i = 0; i < 64 && focusName(window) != name; ++i) press(&window, Qt::Key_Tab);
    return focusName(window) == name;
}

// TEXT typed, a key a character, into the control that has the focus in
// WINDOW, after what its focus left to do (a box selects its text once the
// focus is in).
inline void typeKeys(QWidget& window, const std::string& text) {
    QApplication::processEvents();
    for (const char c : text) press(&window, 0, QString(QChar::fromLatin1(c)));
}

using qttest::accessKey;
using qttest::accessKeys;
using qttest::expectAccessKeys;

// Alt and KEY in WINDOW: presses the one button that carries the access key
// (a test fails when none or several carry it).
inline void pressAccessKey(QWidget& window, char key) {
    std::vector<QAbstractButton*> carriers;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->window() == &window && b->isVisibleTo(&window) &&
            accessKey(b->text()) == QChar::fromLatin1(key).toUpper())
            carriers.push_back(b);
    if (carriers.size() != 1) {
        ADD_FAILURE() << window.objectName().toStdString() << ": Alt+" << key << " is carried by "
                      << carriers.size() << " buttons";
        return;
    }
    carriers[0]->click();
}

// WINDOW opens with the focus on FIRST, and Tab visits ORDER; every command
// carries an access key of its own.
inline void expectKeyboard(QWidget& window, const std::string& first,
                           const std::vector<std::string>& order) {
    EXPECT_EQ(firstFocus(window), first) << window.objectName().toStdString();
    EXPECT_EQ(tabOrder(window), order) << window.objectName().toStdString();
    expectAccessKeys(window);
}

namespace detail {

inline bool inGrid(QTableWidget* grid) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == grid || grid->isAncestorOf(f));
}

// True when a cell after the current one of GRID can be current: in a grid
// of whole rows a further row, else a further shown, enabled and selectable
// cell in reading order.
inline bool cellAfterCurrent(const QTableWidget* grid) {
    const int row = grid->currentRow(), column = grid->currentColumn();
    if (grid->selectionBehavior() == QAbstractItemView::SelectRows)
        return row + 1 < grid->rowCount();
    for (int r = row; r < grid->rowCount(); ++r)
        for (int c = r == row ? column + 1 : 0; c < grid->columnCount(); ++c) {
            const Qt::ItemFlags f = grid->model()->flags(grid->model()->index(r, c));
            if (!grid->isColumnHidden(c) && (f & Qt::ItemIsEnabled) && (f & Qt::ItemIsSelectable))
                return true;
        }
    return false;
}

}  // namespace detail

// GRID of WINDOW (shown) as the keyboard meets it: the access key of its
// label takes the focus into it; Tab and Shift+Tab leave it, each to its
// side, and bring the focus back; Enter leaves the window open and not
// accepted, and goes on to the next cell when there is one (in a grid of
// MARKS, which Enter sets, the current cell stays). STATE names the case.
inline void expectGridKeyboard(QWidget& window, QTableWidget* grid, bool marks,
                               const std::string& state = "") {
    const std::string where = window.objectName().toStdString() + " " +
                              grid->objectName().toStdString() +
                              (state.empty() ? "" : " (" + state + ")");
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    QChar key;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->buddy() == grid) key = accessKey(l->text());
    ASSERT_FALSE(key.isNull()) << where << ": no label with an access key";
    const int code =
        key.isDigit() ? Qt::Key_0 + (key.unicode() - '0') : Qt::Key_A + (key.unicode() - 'A');
    press(&window, code, QString(key.toLower()), Qt::AltModifier);
    ASSERT_TRUE(detail::inGrid(grid))
        << where << ": Alt+" << QString(key).toStdString() << " does not reach the grid";

    press(&window, Qt::Key_Tab);
    EXPECT_FALSE(detail::inGrid(grid)) << where << ": Tab stays in the grid";
    press(&window, Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_TRUE(detail::inGrid(grid)) << where << ": Shift+Tab does not come back";
    press(&window, Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_FALSE(detail::inGrid(grid)) << where << ": Shift+Tab stays in the grid";
    press(&window, Qt::Key_Tab);
    ASSERT_TRUE(detail::inGrid(grid)) << where << ": Tab does not come back";

    ASSERT_GE(grid->currentRow(), 0) << where << ": no current cell";
    const int row = grid->currentRow(), column = grid->currentColumn();
    const bool further = detail::cellAfterCurrent(grid);
    press(&window, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible()) << where << ": Enter closed the window";
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        EXPECT_NE(dialog->result(), QDialog::Accepted) << where << ": Enter accepted the dialog";
    }
    const bool moved = grid->currentRow() != row || grid->currentColumn() != column;
    EXPECT_EQ(moved, further && !marks)
        << where << ": Enter from (" << row << ", " << column << ") to (" << grid->currentRow()
        << ", " << grid->currentColumn() << ")";
}

}  // namespace shelltest
