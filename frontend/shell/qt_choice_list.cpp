/*
 * Turns key and mouse events into calls of the choice and Enter handlers. Each event handler notes
 * the current row, lets QListWidget act, and compares afterwards. The press leaves its outcome in
 * pressMoved_ and pressRow_, which the click signal and the release read so that one press does
 * not choose twice.
 */
#include "frontend/shell/qt_choice_list.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zomar::shell {

ChoiceList::ChoiceList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the item that was current already; a press that moved the
    // current item has made its choice.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The signal comes from within the base class's release handling, so pressMoved_ must not
        // be cleared before that returns.
        if (!pressMoved_) choose(row(item), By::Mouse);
    });
}

void ChoiceList::choose(int row, By by) {
    if (choose_ && row >= 0) choose_(row, by);
}

int ChoiceList::selectCurrent() {
    QListWidgetItem* item = currentItem();
    if (!item) return -1;
    if (!item->isSelected()) setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    return row(item);
}

void ChoiceList::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored so that the keypad's Enter counts as plain.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool space = event->key() == Qt::Key_Space;
    if (plain && ((enter && enter_) || (space && choose_)) && currentItem()) {
        event->accept();
        const int row = selectCurrent();
        if (enter)
            enter_(row);
        else
            choose(row, By::Keys);
        return;
    }
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0) choose(selectCurrent(), By::Keys);
}

void ChoiceList::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    QListWidget::mousePressEvent(event);
    pressing_ = true;
    pressMoved_ = currentRow() != before;
    if (pressMoved_) choose(currentRow(), By::Mouse);
    // Read after the choice has run: if a refused choice put row 5 back to 2, the release compares
    // with 2 and does not choose again.
    pressRow_ = currentRow();
}

void ChoiceList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    // A press dragged on to another item chooses where it is let go.
    if (pressing_ && currentRow() != pressRow_ && currentRow() >= 0)
        choose(selectCurrent(), By::Mouse);
    pressing_ = pressMoved_ = false;
}

}  // namespace zomar::shell
