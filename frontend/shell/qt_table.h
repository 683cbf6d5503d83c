// The editors' tables: a QTableWidget laid out as a grid of the designer
// (headings in the title row, column widths in twips, whole rows selected,
// no cell edited in place, the keyboard of the grids), and the filling of
// its rows from the editor's rows of text.
#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/shell/qt_grid.h"
#include "frontend/shell/qt_grid_keys.h"
#include "platform/qt/qt_text.h"

namespace zomar::shell {

// Twips (1/1440 inch) as pixels at 96 dots per inch.
inline int twipsToPixels(int twips) {
    return (twips + 7) / 15;
}

// A table named NAME with the column HEADINGS and WIDTHS (twips), as high as
// VISIBLEROWS rows.
inline QTableWidget* makeLibraryTable(QWidget* parent, const char* name,
                                      const std::vector<std::string>& headings,
                                      const std::vector<int>& widths, int visibleRows) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    QStringList labels;
    for (const std::string& h : headings) labels << qs(h);
    table->setHorizontalHeaderLabels(labels);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    keyboardGrid(table);
    // A column is never narrower than its heading (the designer's widths
    // were made for a smaller font).
    QFont headingFont = table->horizontalHeader()->font();
    headingFont.setBold(true);
    const QFontMetrics metrics(headingFont);
    int width = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        const int w = std::max(twipsToPixels(widths[c]),
                               metrics.horizontalAdvance(labels[static_cast<int>(c)]) + 16);
        table->setColumnWidth(static_cast<int>(c), w);
        width += w;
    }
    table->horizontalHeader()->setStretchLastSection(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    table->setFixedWidth(width + 2 * table->frameWidth() +
                         table->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + visibleRows * rowHeight +
                          2 * table->frameWidth());
    return table;
}

// Fills TABLE with ROWS (one empty row when there is none) and makes row
// CURRENT (0-based; none when negative) the current, selected row, scrolled
// into view as VISIBLEROWS rows show it.
inline void showRows(QTableWidget* table, const std::vector<std::vector<std::string>>& rows,
                     int current, int visibleRows) {
    const int count = rows.empty() ? 1 : static_cast<int>(rows.size());
    table->setRowCount(count);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < table->columnCount(); ++c) {
            const std::string text =
                rows.empty() || c >= static_cast<int>(rows[static_cast<size_t>(r)].size())
                    ? std::string()
                    : rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            QTableWidgetItem* item = table->item(r, c);
            if (!item) table->setItem(r, c, item = new QTableWidgetItem);
            item->setText(qs(text));
        }
    QtGrid grid(table);
    if (current >= 0 && current < static_cast<int>(rows.size())) {
        selectGridRow(grid, current + 1, 0, visibleRows);
    } else {
        table->clearSelection();
        grid.setCurrent(0, 0);
    }
}

// Shows WANTED in LIST; the list is refilled only when they differ from what
// it shows, so that its selection and scroll position stay otherwise.
inline void showItems(QListWidget* list, const QStringList& wanted) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    if (shown == wanted) return;
    list->clear();
    list->addItems(wanted);
}

// The same for Latin-1 ITEMS.
inline void showItems(QListWidget* list, const std::vector<std::string>& items) {
    QStringList wanted;
    for (const std::string& i : items) wanted << qs(i);
    showItems(list, wanted);
}

}  // namespace zomar::shell
