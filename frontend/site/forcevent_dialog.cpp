/*
 * Puts a two-column table, its buttons and its key handling around the flow editor. The editor
 * reads and writes cells through qtGrid_, a wrapper over the table, so the flows being typed live
 * in the widget and not in the dialog. load() has to succeed before the dialog is shown. OK and
 * Cancel close the window only when the editor agrees.
 */
#include "frontend/site/forcevent_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "frontend/site/value_grid_qt.h"
#include "platform/qt/qt_center.h"

namespace zomar::site {

namespace {

QTableWidget* namedTable(QWidget* parent) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(QStringLiteral("Grid1"));
    return t;
}

}  // namespace

// The initialisers depend on each other in member order: the wrapper needs the table, and the
// editor needs the wrapper.
ForceVentDialog::ForceVentDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent),
      grid_(namedTable(this)),
      qtGrid_(grid_),
      editor_(context.state, context.prompter, qtGrid_) {
    setObjectName(QStringLiteral("ForceVent"));
    setWindowTitle(QStringLiteral("Forced Ventilation"));
    prepareGridTable(grid_, {1000, 1000});
    // Room for the heading, eleven rows and 4 pixels more: a heading of 25 and rows of 30 give 25
    // + 330 + 4 = 359.
    grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                            11 * grid_->verticalHeader()->defaultSectionSize() + 4);

    auto* ok = shell::makeButton(this, "Command1", "&OK");
    ok->setDefault(true);
    auto* cancel = shell::makeButton(this, "Command2", "&Cancel");
    auto* help = shell::makeButton(this, "Command3", "&Help");
    help->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* label = shell::makeLabel(this, "Label1", "&Flows");
    label->setBuddy(grid_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(grid_);
    layout->addLayout(buttons);

    // Moves of the current cell are not passed on while the grid's tag is "*".
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] {
        if (qtGrid_.tag() != "*") editor_.cellChanged();
    });
    new ValueGridKeyFilter(grid_,
                           [this](GridKey key, char digit) { return editor_.key(key, digit); });
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    shell::tabInLayoutOrder(this);
}

bool ForceVentDialog::load() {
    if (!editor_.load()) return false;
    dressGridTable(grid_, Qt::AlignLeft | Qt::AlignVCenter);
    grid_->setCurrentCell(0, 1);
    // Qt sends no signal when the cell is already current, so the editor is told directly.
    editor_.cellChanged();
    return true;
}

void ForceVentDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    shell::centerForm(this);
}

void ForceVentDialog::pressOk() {
    if (editor_.ok())
        accept();
    else
        grid_->setFocus();
}

void ForceVentDialog::reject() {
    // Yes to the editor's question saves and still ends in QDialog::reject(), so a Rejected result
    // does not mean that nothing was written.
    if (editor_.cancel())
        QDialog::reject();
    else
        grid_->setFocus();
}

}  // namespace zomar::site
