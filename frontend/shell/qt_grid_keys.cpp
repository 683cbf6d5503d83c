#include "frontend/shell/qt_grid_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zomar::shell {

namespace {

// Draws the current cell with a frame while its grid has the focus: in the
// highlight colour, or in the highlighted text's colour on a selected cell.
class CurrentCellFrame : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (!view || !view->hasFocus() || index != view->currentIndex()) return;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(QPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

bool canBeCurrent(const QTableWidget* table, int row, int column) {
    if (table->isColumnHidden(column)) return false;
    const Qt::ItemFlags flags = table->model()->flags(table->model()->index(row, column));
    return (flags & Qt::ItemIsEnabled) && (flags & Qt::ItemIsSelectable);
}

// The cell Enter goes to from the current one; the current one when there
// is none further.
void moveToNextCell(QTableWidget* table) {
    const int rows = table->rowCount(), columns = table->columnCount();
    int row = table->currentRow(), column = table->currentColumn();
    if (row < 0 || column < 0) return;
    if (table->selectionBehavior() == QAbstractItemView::SelectRows) {
        if (row + 1 < rows) table->setCurrentCell(row + 1, column);
        return;
    }
    for (;;) {
        if (++column >= columns) {
            column = 0;
            if (++row >= rows) return;
        }
        if (canBeCurrent(table, row, column)) {
            table->setCurrentCell(row, column);
            return;
        }
    }
}

class GridKeys : public QObject {
  public:
    explicit GridKeys(QTableWidget* table) : QObject(table), table_(table) {
        setObjectName(QStringLiteral("qt_grid_keys"));
        table->installEventFilter(this);
    }
    GridMark mark;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != table_) return QObject::eventFilter(watched, event);
        // A grid entered without a current cell gets its first cell that
        // can be current (the table's own choice skips a grid whose first
        // cell is a fixed one).
        if (event->type() == QEvent::FocusIn && table_->currentRow() < 0) {
            for (int r = 0; r < table_->rowCount() && table_->currentRow() < 0; ++r)
                for (int c = 0; c < table_->columnCount(); ++c)
                    if (canBeCurrent(table_, r, c)) {
                        table_->setCurrentCell(r, c);
                        break;
                    }
        }
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool space = key->key() == Qt::Key_Space;
        if (mark && (enter || space)) {
            if (table_->currentRow() >= 0 && table_->currentColumn() >= 0)
                mark(table_->currentRow(), table_->currentColumn());
            return true;
        }
        if (enter) {
            moveToNextCell(table_);
            return true;
        }
        return false;
    }

  private:
    QTableWidget* table_;
};

}  // namespace

void keyboardGrid(QTableWidget* table, GridMark mark) {
    // Found by its name: the filter has no meta-object of its own.
    auto* keys = static_cast<GridKeys*>(
        table->findChild<QObject*>(QStringLiteral("qt_grid_keys"), Qt::FindDirectChildrenOnly));
    if (!keys) {
        keys = new GridKeys(table);
        table->setTabKeyNavigation(false);
        table->setItemDelegate(new CurrentCellFrame(table));
    }
    keys->mark = std::move(mark);
}

}  // namespace zomar::shell
