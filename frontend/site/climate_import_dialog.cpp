/*
 * Lets the user walk through folders and copy the climate files of the one shown into the
 * installation. The widgets hold no state of their own: a click or Enter goes to importer_, which
 * changes its listing, and refresh() then redraws both lists and the directory line from it.
 * openFolder() is the way in for a given folder and is also the constructor's last step but one,
 * so the dialog is filled before it is shown. Messages and questions come from the importer
 * through the context's prompter.
 */
#include "frontend/site/climate_import_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::site {

// importer_ keeps references to the context's state and prompter, not copies, so CONTEXT must
// outlive the dialog.
ClimateImportDialog::ClimateImportDialog(shell::ShellContext& context, const fs::path& start,
                                         QWidget* parent)
    : QDialog(parent), context_(context), importer_(context.state, context.prompter) {
    setObjectName(QStringLiteral("MoveClimaticFiles"));
    setWindowTitle(QStringLiteral("Move climatic data files to Zomar-Qjx"));

    auto* frame = new QGroupBox(QStringLiteral("Directory with climatic data files"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    dirs_ = new shell::ChoiceList(frame);
    dirs_->setObjectName(QStringLiteral("Dir1"));
    dirs_->setToolTip(QStringLiteral("Double-click a folder to open it"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(dirs_);

    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("File1"));
    files_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* filesLabel = new QLabel(QStringLiteral("Climatic data files to be moved"), this);
    filesLabel->setObjectName(QStringLiteral("Label2"));
    auto* selectedLabel = new QLabel(QStringLiteral("Selected directory"), this);
    selectedLabel->setObjectName(QStringLiteral("Label1"));
    selected_ = new QLineEdit(this);
    selected_->setObjectName(QStringLiteral("Selecteddirectory"));
    selected_->setReadOnly(true);

    auto* move = shell::makeButton(this, "Copy", "&Move");
    auto* help = shell::makeButton(this, "Help", "&Help");
    auto* close = shell::makeButton(this, "Ok", "&Close");

    auto* grid = new QGridLayout;
    grid->addWidget(frame, 0, 0, 2, 1);
    grid->addWidget(filesLabel, 0, 1);
    grid->addWidget(files_, 1, 1);
    grid->addWidget(selectedLabel, 2, 0, 1, 2);
    grid->addWidget(selected_, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = shell::buttonRow({move, help}, {close});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    dirs_->setMinimumSize(260, 220);
    files_->setMinimumWidth(240);

    // A folder opens on a double click or Enter.
    auto openRow = [this](int row) {
        // The name must be taken from the row before refresh() runs, because refresh() clears the
        // list and deletes its items.
        importer_.openSubfolder(shell::pathBytes(dirs_->item(row)->text()));
        refresh();
    };
    connect(dirs_, &QListWidget::itemDoubleClicked, this,
            [this, openRow](QListWidgetItem* item) { openRow(dirs_->row(item)); });
    dirs_->onEnter(openRow);
    connect(move, &QPushButton::clicked, this, [this] {
        // Of the refusals, only "no files" leaves files() empty, and only then does the focus go
        // to the file list. The lists are not redrawn after a move, since the sources stay in
        // their folder.
        if (importer_.copy().refused && importer_.files().empty()) files_->setFocus();
    });
    connect(help, &QPushButton::clicked, this, [this] { context_.help(kHelpClimateImport); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // refresh() writes to dirs_, files_ and selected_, so the first folder can be opened only
    // after all three exist.
    openFolder(start);
    shell::tabInLayoutOrder(this);
}

void ClimateImportDialog::openFolder(const fs::path& folder) {
    importer_.setFolder(folder);
    refresh();
}

// Row 0 is ".." whatever the folder, so with the sub-folders A and B the rows read "..", "A", "B",
// and openRow can pass any row's text on as a step.
void ClimateImportDialog::refresh() {
    dirs_->clear();
    dirs_->addItem(QStringLiteral(".."));
    for (const std::string& d : importer_.subfolders()) dirs_->addItem(shell::qpath(d));
    files_->clear();
    for (const std::string& f : importer_.files()) files_->addItem(shell::qpath(f));
    selected_->setText(shell::qpath(importer_.folder()));
}

}  // namespace zomar::site
