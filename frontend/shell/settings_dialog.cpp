/*
 * Shows copies of the two directories and the accuracy level held in the application state, and
 * writes them back when the user saves. The constructor fills the boxes from settingsFormFrom,
 * choose changes the text of one path box, and form reads all three boxes into a SettingsForm.
 * save passes that form to saveSettings, which does the checks and the storing, and closes the
 * dialog when it succeeds. Until then edits live in the boxes alone, so Cancel has nothing to
 * undo.
 */
#include "frontend/shell/settings_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::shell {

using PathBox = SelectAllLineEdit;

SettingsDialog::SettingsDialog(ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("SysInit"));
    setWindowTitle(QStringLiteral("Settings"));
    const SettingsForm initial = settingsFormFrom(context.state);

    auto* label1 = new QLabel(QStringLiteral("&Program directory: "), this);
    label1->setObjectName(QStringLiteral("Label1"));
    sysPath_ = new PathBox(qpath(initial.sysPath), this);
    sysPath_->setObjectName(QStringLiteral("SysPath"));
    sysPath_->setMinimumWidth(420);
    // With the cursor at the start, a path longer than the box shows its beginning rather than its
    // end.
    sysPath_->setCursorPosition(0);
    auto* dir2 = makeButton(this, "Dir2", "...");
    dir2->setFixedWidth(32);
    dir2->setToolTip(QStringLiteral("Choose the program directory"));

    auto* label3 = new QLabel(QStringLiteral("Pro&ject directory:"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    localPath_ = new PathBox(qpath(initial.localPath), this);
    localPath_->setObjectName(QStringLiteral("LocalPath"));
    localPath_->setCursorPosition(0);
    auto* dir3 = makeButton(this, "Dir3", "...");
    // The buddies make Alt+P and Alt+J, the "&" letters of the labels, move the focus to the
    // boxes, so both boxes must exist by now.
    label1->setBuddy(sysPath_);
    label3->setBuddy(localPath_);
    dir3->setFixedWidth(32);
    dir3->setToolTip(QStringLiteral("Choose the project directory"));

    // The accuracy level and the menu layout are kept by the program itself;
    // their boxes are never shown.
    auto* label5 = new QLabel(QStringLiteral("Accuracy level :"), this);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->hide();
    accuracy_ = new QComboBox(this);
    accuracy_->setObjectName(QStringLiteral("Combo1"));
    // Editable because setEditText below has no effect on a fixed list, and a level other than "2"
    // or "4" has no item to select. Level "3", for example, stays as the text "3" and comes back
    // unchanged through form().
    accuracy_->setEditable(true);
    accuracy_->addItems(
        {QString::fromLatin1(kAccuracyStep), QString::fromLatin1(kAccuracyIteration)});
    accuracy_->setEditText(qs(initial.accuracy));
    accuracy_->hide();
    auto* label2 = new QLabel(QStringLiteral("User interface"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->hide();
    auto* combo2 = new QComboBox(this);
    combo2->setObjectName(QStringLiteral("Combo2"));
    combo2->setToolTip(QStringLiteral("Select user interface"));
    combo2->addItems({QStringLiteral("Menus"), QStringLiteral("Non-menus")});
    combo2->hide();

    auto* saveButton = makeButton(this, "Command1", "&Save");
    // As the default button, Save also answers Enter typed in a path box.
    saveButton->setDefault(true);
    auto* cancel = makeButton(this, "Command2", "&Cancel");
    auto* help = makeButton(this, "Command3", "&Help");

    auto* grid = new QGridLayout;
    grid->addWidget(label1, 0, 0, 1, 2);
    grid->addWidget(sysPath_, 1, 0);
    grid->addWidget(dir2, 1, 1);
    grid->addWidget(label3, 2, 0, 1, 2);
    grid->addWidget(localPath_, 3, 0);
    grid->addWidget(dir3, 3, 1);
    auto* buttons = buttonRow({saveButton, cancel}, {help});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(dir2, &QPushButton::clicked, this, [this] { choose(sysPath_, "Program directory"); });
    connect(dir3, &QPushButton::clicked, this, [this] { choose(localPath_, "Project directory"); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { context_.help(kHelpSettings); });
    tabInLayoutOrder(this);
}

void SettingsDialog::choose(QLineEdit* box, const char* title) {
    // No folder returned leaves the box as it was. The box's present text goes along with the
    // request.
    if (auto folder = context_.prompter.chooseFolder(title, pathBytes(box->text())))
        box->setText(qpath(*folder));
}

SettingsForm SettingsDialog::form() const {
    // Paths use pathBytes, the counterpart of the qpath that filled the boxes. Latin-1 would lose
    // characters of a folder name outside that set, while the accuracy items fit it.
    return {pathBytes(sysPath_->text()), pathBytes(localPath_->text()),
            latin1(accuracy_->currentText())};
}

bool SettingsDialog::save() {
    if (!saveSettings(form(), context_.state, context_.store, context_.prompter)) {
        // The focus goes to the program directory whichever check failed, also when the project
        // directory was refused.
        sysPath_->setFocus();
        return false;
    }
    // Accepted only after saveSettings has stored everything, so a caller may take that result to
    // mean that the state holds the new values.
    accept();
    return true;
}

}  // namespace zomar::shell
