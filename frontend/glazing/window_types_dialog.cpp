/*
 * Puts the window-type editor on screen: each button or choice calls one method of the
 * WindowTypesEditor, and refresh then copies the editor's whole state back into the widgets. The
 * widgets keep no data of their own, so a refused action is undone on screen by the same refresh.
 * A pane is entered in a second dialog that works on the same editor object and closes only when
 * the editor accepts the form. The dialog is built empty; load must succeed before it is shown.
 */
#include "frontend/glazing/window_types_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "frontend/glazing/gas_dialog.h"
#include "frontend/glazing/glass_dialog.h"
#include "frontend/shell/qt_editor_frame.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_table.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"
#include "winprops/client/window_rating_client.h"

namespace zomar::glazing {

using shell::qs;

// The returned function holds a reference to LIBRARY, and so does each copy of it. The three
// values are filled in also when the rating failed, so a caller must look at ok before using them.
WindowRater libraryRater(zomar1::WindowRatingLibrary& library) {
    return [&library](const std::filesystem::path& projectDir, int type) {
        const zomar1::RatingResult r = library.rate(projectDir, type);
        RatingOutcome outcome;
        outcome.ok = r.ok();
        outcome.uValue = r.values.uValue;
        outcome.gValue = r.values.gValue;
        outcome.directTrans = r.values.directTrans;
        if (!r.ok()) {
            // The status in words, then the library's own text when it has one.
            const std::string status = zomar1::statusText(r.status);
            // A library text equal to the status is left out, since it would otherwise appear
            // twice, as in "status: status".
            outcome.message =
                r.message.empty() || r.message == status ? status : status + ": " + r.message;
        }
        return outcome;
    };
}

// The widgets start from the editor's form: the current pane's data for an edit, an empty form for
// an added or inserted pane. EDITOR is kept by reference and must outlive the dialog.
PaneDialog::PaneDialog(WindowTypesEditor& editor, PaneMode mode, QWidget* parent)
    : QDialog(parent), editor_(editor), mode_(mode) {
    setObjectName(QStringLiteral("AddGaGl"));
    setWindowTitle(QString::fromLatin1(rowModeCaption(mode)));
    const PaneForm form = editor.paneForm(mode);

    // The choices are picked from the libraries' lists, read afresh.
    glass_ = new QComboBox(this);
    glass_->setObjectName(QStringLiteral("Combo1"));
    glass_->setMinimumWidth(200);
    for (const std::string& n : editor.glassNames()) glass_->addItem(qs(n));
    // A combo box chooses its first item by itself when it is filled. findText gives -1 for a name
    // that is not listed, and that index clears the choice, so a new pane opens with no glass
    // picked and the user has to choose one.
    glass_->setCurrentIndex(glass_->findText(qs(form.glass)));
    gas_ = new QComboBox(this);
    gas_->setObjectName(QStringLiteral("Combo2"));
    for (const std::string& n : editor.gasNames()) gas_->addItem(qs(n));
    gas_->setCurrentIndex(gas_->findText(qs(form.gas)));
    reversed_ = new QCheckBox(this);
    reversed_->setObjectName(QStringLiteral("Check1"));
    reversed_->setChecked(form.reversed);
    label5_ = new QLabel(QStringLiteral("Reversed coating"), this);
    label5_->setObjectName(QStringLiteral("Label5"));
    // The check box was set before its signal was connected, so a ticked form needs this call. An
    // unticked one keeps the label's first text until the box is toggled.
    if (form.reversed) showReversed();
    connect(reversed_, &QCheckBox::toggled, this, [this] { showReversed(); });
    gap_ = new shell::SelectAllLineEdit(qs(form.gap), this);
    gap_->setObjectName(QStringLiteral("Text1"));
    gap_->setFixedWidth(70);

    auto* glassCaption = new QLabel(QStringLiteral("Glasses"), this);
    auto* gasCaption = new QLabel(QStringLiteral("Gases"), this);
    auto* gapCaption = new QLabel(QStringLiteral("Gap (mm)"), this);
    // The first pane has no gap before it. Adding to an empty window or editing pane 1 therefore
    // leaves gas and gap disabled, by the same rule that confirmPane uses to decide whether to
    // check them.
    const bool asks = editor.paneAsksGap(mode);
    for (QWidget* w : std::initializer_list<QWidget*>{gas_, gap_, gasCaption, gapCaption})
        w->setEnabled(asks);

    auto* ok = shell::makeButton(this, "Command1", "&Ok");
    ok->setDefault(true);
    auto* cancel = shell::makeButton(this, "Command2", "&Cancel");
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(glassCaption, 0, 0);
    grid->addWidget(glass_, 1, 0);
    auto* check = new QHBoxLayout;
    check->addWidget(reversed_);
    check->addWidget(label5_);
    check->addStretch();
    grid->addLayout(check, 2, 0);
    grid->addWidget(gasCaption, 0, 1);
    grid->addWidget(gas_, 1, 1);
    grid->addWidget(gapCaption, 0, 2);
    grid->addWidget(gap_, 1, 2);
    auto* buttons = shell::buttonRow({}, {ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // This comes after the layouts are filled, because the tab order is taken from them.
    shell::tabInLayoutOrder(this);
}

void PaneDialog::showReversed() {
    // Ticked: "(Reversed coating) " is shown; cleared: the label is emptied and hidden.
    if (reversed_->isChecked()) {
        label5_->setText(QStringLiteral("(Reversed coating) "));
        label5_->show();
    } else {
        label5_->clear();
        label5_->hide();
    }
}

// Hands the form to the editor, which checks it and changes its panes at once. Returns true when
// the dialog has closed; otherwise it stays open with the entries as they were.
bool PaneDialog::pressOk() {
    PaneForm form;
    form.glass = shell::latin1(glass_->currentText());
    form.gas = gas_->isEnabled() ? shell::latin1(gas_->currentText()) : std::string();
    form.gap = shell::latin1(gap_->text());
    form.reversed = reversed_->isChecked();
    std::optional<PaneField> focus;
    if (!editor_.confirmPane(mode_, form, &focus)) {
        // FOCUS stays empty when the editor refuses without naming a field, and then the focus
        // does not move.
        if (focus == PaneField::Combo1) glass_->setFocus();
        if (focus == PaneField::Combo2) gas_->setFocus();
        if (focus == PaneField::Text1) {
            gap_->setFocus();
            // With the whole text selected, the next key typed replaces the refused value.
            gap_->selectAll();
        }
        return false;
    }
    accept();
    return true;
}

// Builds the widgets and connects them, but reads no file and shows no type; that is left to load.
// The rater is passed on to the editor, which calls it when a type is chosen.
WindowTypesDialog::WindowTypesDialog(shell::ShellContext& context, WindowRater rater,
                                     QWidget* parent)
    : QDialog(parent),
      context_(context),
      editor_(context.state, context.prompter, std::move(rater)) {
    setObjectName(QStringLiteral("Wind_Types"));
    setWindowTitle(qs(kWindowTypesTitle));

    list_ = new shell::ChoiceList(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setFixedSize(240, 200);
    // A choice of the user, by the mouse or the keys, shows and rates the
    // type, also the one shown; a refused choice leaves the shown type
    // highlighted.
    list_->onChoice([this](int row, shell::ChoiceList::By) { selectItem(row); });
    auto* add = shell::makeButton(this, "Command1", "&Add");
    auto* remove = shell::makeButton(this, "Command2", "Del&ete");
    connect(add, &QPushButton::clicked, this, [this] {
        editor_.addType();
        refresh();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        editor_.deleteType();
        refresh();
    });

    grid_ = shell::makeLibraryTable(this, "Grid1", {"Pane", "Glass", "Gas", "Gap", "Reversed"},
                                    {500, 3600, 1000, 600, 1000}, kPaneRows);
    // Filling the table in refresh moves its current cell too. Without the refreshing_ test those
    // moves would overwrite the row the editor has just asked to be shown. Row -1 means that the
    // table has no current cell.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!refreshing_ && row >= 0) editor_.setGridRow(row);
    });
    // The pane buttons repeat the captions of the list buttons but mark other letters, so that
    // both Add and both Delete buttons have an Alt key of their own.
    auto* addPane = shell::makeButton(this, "Command6", "A&dd");
    auto* insertPane = shell::makeButton(this, "Command7", "&Insert");
    deletePane_ = shell::makeButton(this, "Command8", "De&lete");
    auto* editPane = shell::makeButton(this, "Command9", "Edi&t");
    connect(addPane, &QPushButton::clicked, this, [this] { pane(PaneMode::Add); });
    connect(insertPane, &QPushButton::clicked, this, [this] { pane(PaneMode::Insert); });
    connect(editPane, &QPushButton::clicked, this, [this] { pane(PaneMode::Edit); });
    // deletePane stores and writes the panes itself, so no finishPane follows here as it does in
    // pane().
    connect(deletePane_, &QPushButton::clicked, this, [this] {
        editor_.deletePane();
        refresh();
    });

    auto* properties = new QGroupBox(QStringLiteral("Window properties"), this);
    auto* values = new QGridLayout(properties);
    const char* captions[] = {"U-value", "g-value", "Tsol"};
    // The first unit is split into two literals because C is a hexadecimal digit: written
    // together, "\xB0C" would be read as one escape and not as a degree sign followed by C.
    const char* units[] = {
        "W/m2,\xB0"
        "C",
        "-", "-"};
    const char* names[] = {"UValue", "GVAlue", "Tsol"};
    // These are the addresses of the member pointers, so that the loop below can set each member
    // to the box it makes.
    QLineEdit** fields[] = {&uValue_, &gValue_, &tsol_};
    for (int i = 0; i < 3; ++i) {
        values->addWidget(new QLabel(QString::fromLatin1(captions[i]), properties), 0, i,
                          Qt::AlignHCenter);
        values->addWidget(new QLabel(qs(units[i]), properties), 1, i, Qt::AlignHCenter);
        auto* box = new QLineEdit(properties);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setReadOnly(true);
        // The boxes only show results, so neither a click nor the Tab key stops at them.
        box->setFocusPolicy(Qt::NoFocus);
        box->setFixedWidth(70);
        box->setAlignment(Qt::AlignRight);
        box->setStyleSheet(QStringLiteral("background: rgb(192, 192, 192);"));
        values->addWidget(box, 2, i, Qt::AlignHCenter);
        *fields[i] = box;
    }

    auto* library = new QGroupBox(QStringLiteral("Library"), this);
    auto* glassButton = shell::makeButton(library, "Command10", "&Glass");
    auto* gasButton = shell::makeButton(library, "Command11", "Ga&s");
    auto* libraryLayout = new QHBoxLayout(library);
    libraryLayout->addWidget(glassButton);
    libraryLayout->addWidget(gasButton);
    connect(glassButton, &QPushButton::clicked, this, [this] { openGlassTypes(); });
    connect(gasButton, &QPushButton::clicked, this, [this] { openGasTypes(); });

    // Cancel only closes the dialog. Choosing a type and changing panes have written the file by
    // then; what is dropped is work not yet written, such as a type just added.
    const shell::FootButtons foot = shell::makeFootButtons(
        this, {"Command3", "Command4", "Command5", "&Ok"}, [this] { pressOk(); },
        [this] { reject(); }, [this] { context_.help(kHelpWindowTypes); });

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Existing windows"), this));
    left->addWidget(list_);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    listButtons->addStretch();
    left->addLayout(listButtons);
    left->addWidget(properties);
    left->addWidget(library);
    left->addStretch();
    auto* paneButtons = new QHBoxLayout;
    for (QPushButton* b : {addPane, insertPane, deletePane_, editPane}) paneButtons->addWidget(b);
    paneButtons->addStretch();
    auto* right = new QVBoxLayout;
    // A label takes no focus itself; as the table's buddy it passes its Alt key on to the table.
    auto* panesLabel = new QLabel(QStringLiteral("Window &panes"), this);
    panesLabel->setBuddy(grid_);
    right->addWidget(panesLabel);
    right->addWidget(grid_);
    right->addLayout(paneButtons);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    shell::layOutAboveFoot(this, top, foot);
}

// On false nothing has been filled in, and the caller should not show the dialog.
bool WindowTypesDialog::load() {
    if (!editor_.load()) return false;
    refresh();
    return true;
}

// Rewrites every changing widget from the editor, whatever the action was. The flag is raised for
// the whole run, so that signals set off by these changes are not taken for the user's.
void WindowTypesDialog::refresh() {
    refreshing_ = true;
    shell::showItems(list_, editor_.items());
    list_->setCurrentRow(editor_.currentItem());
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : editor_.grid()) rows.emplace_back(r.begin(), r.end());
    shell::showRows(grid_, rows, editor_.gridRow(), kPaneRows);
    deletePane_->setEnabled(editor_.paneDeleteEnabled());
    uValue_->setText(qs(editor_.rating()[0]));
    gValue_->setText(qs(editor_.rating()[1]));
    tsol_->setText(qs(editor_.rating()[2]));
    setWindowTitle(qs(editor_.caption()));
    refreshing_ = false;
}

// The refresh runs also when the editor refused the choice, and puts the highlight back on the
// editor's current type.
void WindowTypesDialog::selectItem(int index) {
    editor_.selectItem(index);
    refresh();
}

// startPane must agree before the dialog is made, since it checks that there is room for a pane or
// a pane row to work on. finishPane runs whether the dialog was confirmed or cancelled; after a
// cancel it stores and writes the panes unchanged.
void WindowTypesDialog::pane(PaneMode mode) {
    if (!editor_.startPane(mode)) return;
    PaneDialog dialog(editor_, mode, this);
    runModal(dialog);
    editor_.finishPane();
    refresh();
}

// Nothing is refreshed afterwards: window types name their glass by text, and the pane dialog
// reads the list of names each time it is built.
void WindowTypesDialog::openGlassTypes() {
    GlassTypesDialog dialog(context_, this);
    if (dialog.load()) runModal(dialog);
}

void WindowTypesDialog::openGasTypes() {
    GasesDialog dialog(context_, this);
    if (dialog.load()) runModal(dialog);
}

// The dialog closes only after the editor has written the types. If the shown type has no panes or
// the write does not succeed, it stays open.
bool WindowTypesDialog::pressOk() {
    if (!editor_.ok()) return false;
    accept();
    return true;
}

}  // namespace zomar::glazing
