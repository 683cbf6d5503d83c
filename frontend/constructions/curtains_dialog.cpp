/*
 * Builds the curtain library window, its add/edit form and the monthly schedule window, and passes
 * the user's actions on to editors that hold the data and the rules. In the schedule window a
 * click changes the editor first, and refresh() then redraws the widgets from it, so the widgets
 * hold no state of their own that has to be saved. The library window wraps the editor's confirm
 * calls in one shared form. The schedule's constructor shows no data: load() has to succeed first.
 */
#include "frontend/constructions/curtains_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_table.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"

namespace zomar::constructions {

using shell::qs;

// Add and edit share this form and differ in the caption, label, start texts and rule they pass.
// The fields are listed in display order, the name first, while the enum follows the order of the
// checks; this works because each field carries its enum value as its id instead of relying on its
// position. The rule is moved into the confirm handler, so whatever it captures must live as long
// as the form.
std::unique_ptr<shell::FormDialog> makeAddMoveInsDialog(const std::string& caption,
                                                        const std::string& label4,
                                                        const CurtainForm& form, CurtainRule rule,
                                                        Prompter& prompter, QWidget* parent) {
    // Takes the start text from the form under the same enum value that serves as the id, so text
    // and field cannot get out of step when the list is reordered.
    auto field = [&](CurtainField f, const char* label, int length, int width) {
        return shell::FormField{
            static_cast<int>(f), curtainFieldName(f), label, length, width, form[f]};
    };
    return std::make_unique<shell::FormDialog>(
        shell::FormLayout{"AddMoveIns", caption, label4, "Label4", "Command1", false, &prompter},
        std::vector<shell::FormField>{
            field(CurtainField::NAmeMI, "Name", kCurtainNameLength, 130),
            field(CurtainField::Solar, "Solar radiation transmittance (%):", kCurtainValueLength,
                  60),
            field(CurtainField::Absorp, "Solar radiation absorptance (%):", kCurtainValueLength,
                  60),
            field(CurtainField::RValue, "R-value (m2,K/W):", kCurtainValueLength, 60)},
        shell::formConfirm<CurtainForm, CurtainField>(std::move(rule)), parent);
}

MoveInsDialog::MoveInsDialog(shell::ShellContext& context, QWidget* parent)
    : NumberedLibraryDialog(context, parent) {
    setObjectName(QStringLiteral("MoveIns"));
    setWindowTitle(qs(kCurtainsTitle));
    auto* grid = shell::makeLibraryTable(
        this, "MoveInsList",
        {"Type", "Name ", "Solar rad. transm. (%)", "Solar rad. absorp. (%)", "R-value (m2,K/W)"},
        {600, 2000, 2000, 2000, 2000}, 15);
    auto* add = shell::makeButton(this, "Command3D1", "&Add");
    auto* edit = shell::makeButton(this, "Command3D4", "&Edit");
    auto* remove = shell::makeButton(this, "Command3D2", "&Delete");
    bind(grid, add, edit, remove);
    const shell::FootButtons foot = makeFoot(kHelpCurtains);

    // The inner layouts are created without a parent; addLayout() on the dialog's own layout below
    // takes ownership of them and puts their widgets in place.
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {add, edit, remove}) top->addWidget(b);
    top->addStretch();
    top->addWidget(foot.help);
    // "&Cancel" right-aligned under the grid, "&OK" to its left.
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(foot.ok);
    bottom->addWidget(foot.cancel);
    auto* label = new QLabel(QStringLiteral("&Interior curtains"), this);
    label->setObjectName(QStringLiteral("Label1"));
    // A label cannot take the focus itself, so without a buddy the shortcut in "&Interior
    // curtains" would not lead to the table.
    label->setBuddy(grid);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(label);
    layout->addWidget(grid);
    layout->addLayout(bottom);
    shell::tabInLayoutOrder(this);
}

// Returns null when the library is full, so the caller must expect to get no form. The number is
// fetched once and captured by value: the label the user sees and the row that confirmAdd() gets
// therefore carry the same number. The handler also captures this dialog, which is the form's
// parent.
std::unique_ptr<shell::FormDialog> MoveInsDialog::addDialog() {
    if (!editor_.canAdd()) return nullptr;
    const int number = editor_.newNumber();
    return makeAddMoveInsDialog(
        "Add Moveable Insulation", "Type: " + std::to_string(number), {},
        [this, number](const CurtainForm& f, std::optional<CurtainField>* focus) {
            return editor_.confirmAdd(number, f, focus);
        },
        context_.prompter, this);
}

// Needs a current row: currentRow() is cast to an unsigned index without a check, and -1 would
// become a huge one. The number appears in the label but is not a field of the form, so the user
// cannot change it.
std::unique_ptr<shell::FormDialog> MoveInsDialog::editDialog() {
    const std::string number =
        platform::trimBlanks(editor_.rows()[static_cast<size_t>(editor_.currentRow())][0]);
    return makeAddMoveInsDialog(
        "Edit Moveable Insulation", "MI-no: " + number, editor_.currentForm(),
        [this](const CurtainForm& f, std::optional<CurtainField>* focus) {
            // Unlike confirmAdd(), this call gets no number, so which row is changed is left to
            // the editor and its current row.
            return editor_.confirmEdit(f, focus);
        },
        context_.prompter, this);
}

// ---- the schedule -----------------------------------------------------------

MISchedDialog::MISchedDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context), editor_(context.state, context.prompter) {
    setObjectName(QStringLiteral("MISched"));
    setWindowTitle(qs(kScheduleTitle));

    months_ = new QListWidget(this);
    months_->setObjectName(QStringLiteral("MonthList"));
    for (int m = 1; m <= 12; ++m) months_->addItem(QString::number(m));
    months_->setFixedWidth(50);
    // Rows count from 0 and months from 1, so row 0 shows month 1. Changes that refresh() makes
    // itself are skipped, as is row -1, which Qt reports when no row is current.
    connect(months_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing_ || row < 0) return;
        editor_.showMonth(row + 1);
        refresh();
    });

    auto* group = new QButtonGroup(this);
    const char* captions[] = {"Active &night time (when sun is down)",
                              "Active &day time (when sun is up)", "According to &schedule below:"};
    auto* optionColumn = new QVBoxLayout;
    for (int i = 0; i < kScheduleModes; ++i) {
        options_[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        options_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Option3D1(%1)").arg(i));
        group->addButton(options_[static_cast<size_t>(i)]);
        optionColumn->addWidget(options_[static_cast<size_t>(i)]);
        // clicked comes from the user and not from setChecked(), so refresh() can set the buttons
        // without this handler writing to the editor. The index is captured by value because the
        // loop variable is gone by the time of the click.
        connect(options_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            editor_.chooseOption(i);
            refresh();
        });
    }

    auto* frame = new QGroupBox(QStringLiteral("Hourly &time table"), this);
    label1_ = new QLabel(QStringLiteral("Hourly profile (X = Curtain on)"), frame);
    label1_->setObjectName(QStringLiteral("Label1"));
    auto* boxes = new QGridLayout;
    // Indexes and object names count from 0, captions and the editor's hours from 1. The boxes
    // fill two rows of twelve: h = 13 gives row 13 / 12 = 1, column 13 % 12 = 1 and the caption
    // "14".
    for (int h = 0; h < 24; ++h) {
        auto* box = new QCheckBox(QString::number(h + 1), frame);
        box->setObjectName(QStringLiteral("Check3D1(%1)").arg(h));
        hours_[static_cast<size_t>(h)] = box;
        boxes->addWidget(box, h / 12, h % 12);
        // The new state of the box is passed on as it is, and the refresh then shows what the
        // editor has stored.
        connect(box, &QCheckBox::clicked, this, [this, h](bool on) {
            editor_.setHour(h + 1, on);
            refresh();
        });
    }
    clear_ = shell::makeButton(frame, "Command3D4", "C&lear");
    fill_ = shell::makeButton(frame, "Command3D5", "&Fill");
    connect(clear_, &QPushButton::clicked, this, [this] {
        editor_.clearHours();
        refresh();
    });
    connect(fill_, &QPushButton::clicked, this, [this] {
        editor_.fillHours();
        refresh();
    });
    auto* frameButtons = new QHBoxLayout;
    frameButtons->addStretch();
    frameButtons->addWidget(clear_);
    frameButtons->addWidget(fill_);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(label1_);
    frameLayout->addLayout(boxes);
    frameLayout->addLayout(frameButtons);

    auto* copy = shell::makeButton(this, "Command3D3", "Copy &month");
    auto* ok = shell::makeButton(this, "Command1", "&OK");
    // Makes Enter press OK when no other button has the focus.
    ok->setDefault(true);
    auto* cancel = shell::makeButton(this, "Command2", "&Cancel");
    auto* help = shell::makeButton(this, "Command3", "&Help");
    connect(copy, &QPushButton::clicked, this, [this] {
        editor_.copyMonth();
        refresh();
    });
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    // Goes through the overridden reject(), the same way Qt takes for Escape and for closing the
    // window, so all three meet the editor's check for unsaved changes.
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { context_.help(kHelpCurtainSchedule); });

    auto* monthColumn = new QVBoxLayout;
    monthColumn->addWidget(new QLabel(QStringLiteral("Month"), this));
    monthColumn->addWidget(months_);
    auto* right = new QVBoxLayout;
    right->addLayout(optionColumn);
    right->addWidget(frame);
    auto* top = new QHBoxLayout;
    top->addLayout(monthColumn);
    top->addLayout(right);
    auto* buttons = shell::buttonRow({copy}, {ok, cancel, help});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    shell::tabInLayoutOrder(this);
}

// On failure the widgets stay unfilled, and the result tells the caller not to go on with the
// dialog.
bool MISchedDialog::load() {
    if (!editor_.load()) return false;
    refresh();
    return true;
}

// Redraws the whole window from the editor and writes nothing back. Every handler that changes the
// editor ends with this call, since a new mode also changes whether the hours can be used.
void MISchedDialog::refresh() {
    // setCurrentRow() emits currentRowChanged when the row differs; without the flag that handler
    // would start a second refresh inside this one. It must be cleared again at the end, or the
    // month list would stop reacting.
    refreshing_ = true;
    months_->setCurrentRow(editor_.shownMonth() - 1);
    const int option = editor_.shownOption();
    for (int i = 0; i < kScheduleModes; ++i) {
        // A stored mode that is none of the three leaves every option clear.
        options_[static_cast<size_t>(i)]->setAutoExclusive(false);
        options_[static_cast<size_t>(i)]->setChecked(i == option);
        options_[static_cast<size_t>(i)]->setAutoExclusive(true);
    }
    // Outside mode "2" the boxes are greyed but still show the stored profile, which a change of
    // mode leaves as it was.
    const bool enabled = editor_.hoursEnabled();
    const QString boxColour =
        enabled ? QStringLiteral("color: black;") : QStringLiteral("color: #C0C0C0;");
    for (int h = 0; h < 24; ++h) {
        // setChecked() does not emit clicked, so filling the boxes neither calls setHour() nor
        // marks the schedule as changed.
        hours_[static_cast<size_t>(h)]->setChecked(editor_.hourOn(h + 1));
        hours_[static_cast<size_t>(h)]->setEnabled(enabled);
        hours_[static_cast<size_t>(h)]->setStyleSheet(boxColour);
    }
    label1_->setStyleSheet(enabled ? QStringLiteral("color: black;")
                                   : QStringLiteral("color: #808080;"));
    clear_->setEnabled(enabled);
    fill_->setEnabled(enabled);
    refreshing_ = false;
}

// The dialog closes only after the editor has saved; when saving fails or is declined it stays
// open with the edits intact.
bool MISchedDialog::pressOk() {
    if (!editor_.ok()) return false;
    accept();
    return true;
}

// The base call is what closes the dialog, so leaving it out when the editor's cancel() returns
// false keeps the window open.
void MISchedDialog::reject() {
    if (editor_.cancel()) QDialog::reject();
}

}  // namespace zomar::constructions
