/*
 * Connects a QTableWidget to the typing rules. prepareGridTable() sets up a table without rows, so
 * dressGridTable() has work to do only once the editor has added them. ValueGridKeyFilter sees key
 * presses before the table does, translates them with gridKeyOf() and lets the handler's KeyEffect
 * decide whether the table gets them too.
 */
#include "frontend/site/value_grid_qt.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "frontend/shell/qt_grid_keys.h"

namespace zomar::site {

GridKey gridKeyOf(int qtKey, char& digit) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // Qt's digit codes are consecutive, so Key_7 gives '7'. For other keys DIGIT keeps the
        // caller's value.
        digit = static_cast<char>('0' + (qtKey - Qt::Key_0));
        return GridKey::Digit;
    }
    switch (qtKey) {
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return GridKey::Decimal;
        case Qt::Key_Minus:
            return GridKey::Minus;
        case Qt::Key_Backspace:
            return GridKey::Backspace;
        case Qt::Key_Delete:
            return GridKey::Delete;
        case Qt::Key_Left:
            return GridKey::Left;
        case Qt::Key_Right:
            return GridKey::Right;
        case Qt::Key_PageUp:
            return GridKey::PageUp;
        case Qt::Key_PageDown:
            return GridKey::PageDown;
        case Qt::Key_Home:
            return GridKey::Home;
        case Qt::Key_End:
            return GridKey::End;
        default:
            return GridKey::Other;
    }
}

void prepareGridTable(QTableWidget* table, std::initializer_list<int> twipWidths) {
    table->setColumnCount(static_cast<int>(twipWidths.size()));
    table->setRowCount(0);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setHighlightSections(false);
    table->setWordWrap(false);
    shell::keyboardGrid(table);
    int c = 0, total = 0;
    for (int twips : twipWidths) {
        table->setColumnWidth(c++, twips / 15);
        // Adds up the widths as rounded down, so the minimum matches the real columns: 1000 twips
        // count as 66 pixels.
        total += twips / 15;
    }
    table->setMinimumWidth(total + 2 * table->frameWidth() + 20);
}

void dressGridTable(QTableWidget* table, Qt::Alignment values) {
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem* item = table->item(r, c);
            // A cell never filled has no item to carry colour or alignment, so it gets an empty
            // one, which the table then owns.
            if (!item) table->setItem(r, c, item = new QTableWidgetItem);
            if (c == 0) {
                item->setBackground(table->palette().button());
                item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            }
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : values);
        }
    }
}

// The table is the parent and deletes the filter with itself; whatever the handler captures must
// live as long as the table can receive keys.
ValueGridKeyFilter::ValueGridKeyFilter(QTableWidget* table, Handler handler)
    : QObject(table), handler_(std::move(handler)) {
    table->installEventFilter(this);
}

bool ValueGridKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    // A key held with Ctrl or Alt is a command of the dialog, never typed.
    if (static_cast<QKeyEvent*>(event)->modifiers() &
        (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // These keys must leave before the handler is asked: gridKeyOf() would make them
    // GridKey::Other, for which ValueGridTyping::press() returns no passOn, and the table would
    // never see them.
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return false;
        default:
            break;
    }
    char digit = 0;
    const GridKey gridKey = gridKeyOf(key, digit);
    const KeyEffect effect = handler_(gridKey, digit);
    // True stops the event here. A letter, for instance, is swallowed unless the handler sets
    // passOn.
    return !effect.passOn;
}

}  // namespace zomar::site
