/*
 * Shows the fluid grid and the advection grid side by side and passes clicks and keys on to the
 * editor, which holds the rules. The two tables are wrapped as grids for the editor, so what it
 * writes there appears directly in the dialog. load() must succeed before the dialog is shown;
 * after that pressOk() and reject() ask the editor whether the dialog may close.
 */
#include "frontend/site/fluidadv_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/shell/qt_grid_keys.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "frontend/site/value_grid_qt.h"

namespace zomar::site {

namespace {

QTableWidget* table(QWidget* parent, const char* name) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    return t;
}

}  // namespace

// Members are initialised in the order the class declares them: the tables, then the grids around
// them, then the editor that takes both grids. Changing that order in the class would hand on
// members not yet set up.
FluidAdvDialog::FluidAdvDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent),
      fluids_(table(this, "FluidList")),
      adv_(table(this, "AdvConnList")),
      fluidsGrid_(fluids_),
      advGrid_(adv_),
      editor_(context.state, context.prompter, fluidsGrid_, advGrid_) {
    setObjectName(QStringLiteral("FluidAdv"));
    setWindowTitle(QStringLiteral("Fluids & Advection Connection"));
    prepareGridTable(fluids_, {800, 850, 875, 875});
    prepareGridTable(adv_, {900, 1300, 1300});
    // The chosen fluid is shown by its "X", so a selection colour would only compete with it.
    fluids_->setSelectionMode(QAbstractItemView::NoSelection);

    auto* ok = shell::makeButton(this, "Command1", "&OK");
    ok->setDefault(true);
    auto* cancel = shell::makeButton(this, "Command2", "&Cancel");
    auto* help = shell::makeButton(this, "Command3", "&Help");
    help->setEnabled(false);

    auto* grids = new QGridLayout;
    auto* fluidsLabel = shell::makeLabel(this, "Label1", "&Fluids in volumes");
    fluidsLabel->setBuddy(fluids_);
    auto* advLabel = shell::makeLabel(this, "Label2", "&Advection connection between volumes");
    advLabel->setBuddy(adv_);
    grids->addWidget(fluidsLabel, 0, 0);
    grids->addWidget(advLabel, 0, 1);
    grids->addWidget(fluids_, 1, 0);
    grids->addWidget(adv_, 1, 1);
    auto* buttons = shell::buttonRow({ok, cancel}, {help});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // A fluid is chosen by a click on its cell, or by Space or Enter on the
    // current cell.
    auto choose = [this](int row, int column) { editor_.chooseFluid(row + 1, column); };
    // The table counts its rows from 0 without the headings, while the editor's row 0 is the
    // headings. A click on table cell (0, 2) therefore becomes chooseFluid(1, 2), the first zone
    // set to water.
    connect(fluids_, &QTableWidget::cellClicked, this, choose);
    shell::keyboardGrid(fluids_, choose);
    connect(adv_, &QTableWidget::currentCellChanged, this, [this] {
        if (advGrid_.tag() != "*") editor_.advCellChanged();
    });
    new ValueGridKeyFilter(adv_,
                           [this](GridKey key, char digit) { return editor_.key(key, digit); });
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    shell::tabInLayoutOrder(this);
}

bool FluidAdvDialog::load() {
    if (!editor_.load()) return false;
    dressGridTable(fluids_, Qt::AlignCenter);
    dressGridTable(adv_, Qt::AlignLeft | Qt::AlignVCenter);
    // The dialog opens with the focus where the current cell is drawn: on
    // the first distance, or on the first zone's fluid when no zones share
    // an element.
    if (fluids_->rowCount() > 0) fluids_->setCurrentCell(0, 1);
    // The pair count is asked, not the table's row count, because the editor leaves one empty row
    // in adv_ when there are no pairs.
    if (editor_.pairCount() > 0) {
        adv_->setCurrentCell(0, 1);
        shell::openWithFocusOn(this, adv_);
    } else {
        shell::openWithFocusOn(this, fluids_);
    }
    // Called outright because without pairs no cell of adv_ was made current above.
    editor_.advCellChanged();
    return true;
}

// When the check fails, the editor has already selected the cell at fault in adv_, so giving that
// table the focus lets the user correct it at once.
void FluidAdvDialog::pressOk() {
    if (editor_.ok())
        accept();
    else
        adv_->setFocus();
}

// The base class is called by name, since a plain reject() would come back here. The dialog then
// ends as rejected, even if the editor's cancel() ran ok() and saved on the way.
void FluidAdvDialog::reject() {
    if (editor_.cancel())
        QDialog::reject();
    else
        adv_->setFocus();
}

}  // namespace zomar::site
