/*
 * Runs the modal Qt dialogs that create, open, copy, delete and rename projects and cases, convert
 * a project, and binds them to menu commands of the main window. ListDialog builds the common
 * frame, and a dialog that acts on an existing item keeps its register items in rows_, in the
 * order of the list rows. The action button calls one method, which takes the row and the typed
 * text, hands them with the shared state and prompter to a model function, and closes the dialog
 * or leaves it open by the result. A list row serves as an index into rows_, so the two must
 * change together. connectProjectCommands shows a dialog, waits until it closes, and updates the
 * window from its result, from a callback or from the shared state.
 */
#include "frontend/projects/project_dialogs.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <optional>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/qt_program_starter.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "frontend/shell/startup.h"
#include "platform/files.h"
#include "platform/qt/qt_center.h"
#include "platform/qt/qt_text.h"

namespace zomar::projects {

using shell::latin1;
using shell::makeButton;
using shell::qpath;
using shell::qs;

namespace {

// Help topics of the dialogs.
constexpr int kHelpNewProject = 12165, kHelpOpenProject = 12163, kHelpCopyProject = 12168,
              kHelpDelProject = 12167, kHelpNewCase = 12166, kHelpOpenCase = 12170,
              kHelpCopyCase = 12169, kHelpDelCase = 12002, kHelpRenCase = 12001,
              kHelpConverter = 12410;

// " ( projects root )" after a list heading: the folder as it is named, so
// that the heading names a folder that exists.
QString rootSuffix(const AppState& state) {
    return qs(" ( ") + qpath(state.LocalPath) + qs(" )");
}

// After a refusal the dialog stays open with the text typed: the box gets
// the focus back, so that the user corrects it there.
void backToBox(QLineEdit* box) {
    // The focus comes first, then the selection is dropped and the caret goes to the end, so that
    // the next key adds to the text instead of replacing it.
    box->setFocus();
    box->deselect();
    box->end(false);
}

// The text typed into BOX (FIELD names it in a message) as Latin-1, the
// encoding of the registers; nothing, after the message, when it holds a
// character that Latin-1 cannot hold.
std::optional<std::string> typedText(Prompter& prompter, const QLineEdit* box, const char* field) {
    return shell::typedLatin1(prompter, kErrorTitle, box->text(), field);
}

// Item needs only a text member, so one function serves projects and cases. List row i stands for
// rows[i], and a list that is not empty starts with row 0 chosen, so the action button works
// without a click.
template <typename Item>
void fillList(QListWidget* list, const std::vector<Item>& rows) {
    list->clear();
    for (const Item& row : rows) list->addItem(qs(row.text));
    if (!rows.empty()) list->setCurrentRow(0);
}

// A name box as wide as the names it takes.
void sizeForNames(QLineEdit* box) {
    // Room for the letter M kMaxNameLength times, plus two more for the frame and caret. This
    // bounds the width on the screen only, not the number of characters typed.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('M')) *
                         (kMaxNameLength + 2));
}

// An empty function is replaced by one that does the work through shell::waitThroughEventLoop. The
// copy dialogs can therefore pass run_ on without testing it, and a caller can supply a runner of
// its own.
WorkRunner eventLoopRunner(WorkRunner run) {
    if (run) return run;
    return [](const std::function<void()>& work) { shell::waitThroughEventLoop(work); };
}

}  // namespace

// ---- the shared frame ------------------------------------------------------------

ListDialog::ListDialog(shell::ShellContext& context, QWidget* parent, const char* objectName,
                       const char* title, const char* listName, const char* actionCaption,
                       const char* closeCaption, int helpTopic)
    : QDialog(parent), context_(context) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(title));
    listLabel_ = new QLabel(this);
    list_ = new shell::ChoiceList(this);
    list_->setObjectName(QString::fromLatin1(listName));
    list_->setMinimumSize(300, 160);
    action_ = makeButton(this, "Command1", actionCaption);
    close_ = makeButton(this, "Command2", closeCaption);
    help_ = makeButton(this, "Command3", "&Help");
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // helpTopic is captured by value, since the constructor's parameter is gone by the time Help
    // is clicked.
    connect(help_, &QPushButton::clicked, this, [this, helpTopic] { context_.help(helpTopic); });

    auto* buttons = shell::buttonRow({action_, close_}, {help_});
    // Both stay empty here. They hold the places above and below the list, which addBox fills when
    // the derived constructor runs.
    boxes_ = new QVBoxLayout;
    below_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes_);
    layout->addWidget(listLabel_);
    layout->addWidget(list_);
    layout->addLayout(below_);
    layout->addLayout(buttons);
    // This settles the focus for a dialog without boxes; addBox repeats it when a box arrives.
    orderFocus();
}

// Goes by the selection and not by the current row, because a list can have a current row with
// nothing selected. Returns -1 when no row is selected, which callers must test before they index
// rows_.
int ListDialog::chosenRow() const {
    for (int r = 0; r < list_->count(); ++r)
        if (list_->item(r)->isSelected()) return r;
    return -1;
}

// A typingLimit above 0 caps the length typed; 0 marks a name box, which gets its width from
// sizeForNames and no cap here. The new box belongs to the dialog through its parent, and the
// pointer returned is only for reading and filling it.
QLineEdit* ListDialog::addBox(const char* labelName, const char* caption, const char* boxName,
                              int typingLimit, bool belowList) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(boxName));
    if (typingLimit > 0)
        shell::limitTyping(box, typingLimit);
    else
        sizeForNames(box);
    QVBoxLayout* where = belowList ? below_ : boxes_;
    where->addWidget(label);
    where->addWidget(box);
    // The box was created after the buttons, so without a new pass the Tab key would reach it
    // after them, though it stands above them.
    orderFocus();
    return box;
}

// Can run again after each box, since it works from the layouts as they are now. In Copy Project
// boxes_ is empty and below_ holds the label at 0 and the box at 1: the cast gives null for the
// label and the box gets the focus. In New Case the name box is found first on both calls, so
// adding the headline does not move the focus.
void ListDialog::orderFocus() {
    shell::setTabOrderFromLayout(this);
    // The first box above the list, else below it, else the list.
    for (QVBoxLayout* boxes : {boxes_, below_})
        for (int i = 0; i < boxes->count(); ++i)
            if (auto* box = qobject_cast<QLineEdit*>(boxes->itemAt(i)->widget())) {
                box->setFocus();
                return;
            }
    list_->setFocus();
}

// ---- projects ------------------------------------------------------------------

NewProjectDialog::NewProjectDialog(shell::ShellContext& context, QWidget* parent)
    : ListDialog(context, parent, "NewProject", "New Project", "ProjectList", "&New", "&Close",
                 kHelpNewProject) {
    // The limit 0 asks for a box sized for names.
    name_ = addBox("Label1", "Name", "ProjectName", 0);
    listLabel_->setObjectName(QStringLiteral("Label2"));
    listLabel_->setText(QStringLiteral("Existing projects") + rootSuffix(context.state));
    // The list is for reference only: a register that cannot be read is
    // named once, by New, which refuses it.
    fillList(list_, ProjectItems(context.state));
    // As the default button, New is also pressed by Enter in the name box.
    action_->setDefault(true);
    connect(action_, &QPushButton::clicked, this, [this] { create(); });
}

// CreateProject runs only when typedText gave a name; otherwise created_ is false straight away. A
// failure of either kind keeps the dialog open with the text in place. The menu command reads
// created() after the dialog has closed.
bool NewProjectDialog::create() {
    const std::optional<std::string> name = typedText(context_.prompter, name_, "name");
    created_ = name && CreateProject(context_.state, context_.prompter, *name);
    if (created_)
        accept();
    else
        backToBox(name_);
    return created_;
}

OpenProjectDialog::OpenProjectDialog(shell::ShellContext& context, QWidget* parent)
    : ListDialog(context, parent, "OpenProject", "Open Project", "ProjectList", "&Open", "&Close",
                 kHelpOpenProject) {
    listLabel_->setObjectName(QStringLiteral("Label1"));
    listLabel_->setText(QStringLiteral("Existing projects") + rootSuffix(context.state));
    // Read once, when the dialog opens. openChosen later uses the list row as an index into this
    // vector, so the list must be filled from rows_ itself and not from a second reading.
    rows_ = ProjectItems(context.state, context.prompter);
    fillList(list_, rows_);
    action_->setDefault(true);
    connect(action_, &QPushButton::clicked, this, [this] { openChosen(); });
    // The first press of a double click has already selected the row, so openChosen finds it
    // without the item that the signal carries.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { openChosen(); });
}

// With no row selected nothing happens. When OpenProject refuses, the dialog stays open so that
// another project can be chosen; hasCases_ goes along for the command, which asks for
// projectHasCases() after a success.
bool OpenProjectDialog::openChosen() {
    const int row = chosenRow();
    if (row < 0) return false;
    opened_ =
        OpenProject(context_.state, context_.prompter, rows_[static_cast<size_t>(row)], hasCases_);
    if (opened_) accept();
    return opened_;
}

// The dialog stays open after a copy, so that several can be made in one visit. That is why
// success is reported through onCopied at once and not read from the dialog after it closes.
CopyProjectDialog::CopyProjectDialog(shell::ShellContext& context, QWidget* parent,
                                     std::function<void()> onCopied, WorkRunner run)
    : ListDialog(context, parent, "CopyProject", "Copy Project", "ProjectList", "&Copy", "C&lose",
                 kHelpCopyProject),
      onCopied_(std::move(onCopied)),
      run_(eventLoopRunner(std::move(run))) {
    listLabel_->setObjectName(QStringLiteral("Label2"));
    listLabel_->setText(QStringLiteral("Source projects") + rootSuffix(context.state));
    // Below the list: choose the source, then name the copy.
    name_ = addBox("Label1", "Name of the copy", "ProjectName", 0, true);
    rows_ = ProjectItems(context.state, context.prompter);
    fillList(list_, rows_);
    // A source chosen by the mouse moves on to the name of the copy; by the
    // keys the focus stays in the list.
    list_->onChoice([this](int, shell::ChoiceList::By by) {
        // A name typed for the earlier source is dropped when another source is chosen.
        name_->clear();
        if (by == shell::ChoiceList::By::Mouse) name_->setFocus();
    });
    // Enter copies, as it does in Copy Case.
    action_->setDefault(true);
    connect(action_, &QPushButton::clicked, this, [this] { copy(); });
}

// Checks the source first, then the name, and only then starts the work. Returns true when the
// copy was made, but leaves the dialog open in either case.
bool CopyProjectDialog::copy() {
    const int row = chosenRow();
    if (row < 0) return false;
    // A copy of the item and not a reference, so it does not depend on rows_ while the copying
    // runs.
    const ProjectItem source = rows_[static_cast<size_t>(row)];
    const std::optional<std::string> name = typedText(context_.prompter, name_, "name");
    // This return comes before the buttons are disabled, so a refused name cannot leave them grey.
    if (!name) {
        backToBox(name_);
        return false;
    }
    // The default runner keeps the event loop going during the work, so a click or Enter could
    // otherwise start a second copy inside the first.
    for (QPushButton* b : {action_, close_, help_}) b->setEnabled(false);
    const bool copied = CopyProject(context_.state, context_.prompter, source, *name, run_);
    for (QPushButton* b : {action_, close_, help_}) b->setEnabled(true);
    if (!copied) backToBox(name_);
    if (copied) {
        // The copy can itself be the source of a further copy: its item as
        // the register now holds it.
        for (const ProjectItem& item : ProjectItems(context_.state, context_.prompter))
            if (ToLowerText(item.record.name) == context_.state.CurProjectName) {
                // The item goes to the end of both rows_ and the list: with three projects in rows
                // 0 to 2, the copy becomes rows_[3] and list row 3. It is found by comparing
                // lower-case names with CurProjectName, so CopyProject must have left the name of
                // the copy there in lower case. If no item matches, the list stays as it was and
                // the callback still runs.
                rows_.push_back(item);
                list_->addItem(qs(item.text));
                break;
            }
        // The test is needed because calling an empty std::function throws.
        if (onCopied_) onCopied_();
    }
    return copied;
}

DelProjectDialog::DelProjectDialog(shell::ShellContext& context, QWidget* parent)
    : ListDialog(context, parent, "DelProject", "Delete Project", "ProjectList", "&Delete ",
                 "&Close", kHelpDelProject) {
    listLabel_->setObjectName(QStringLiteral("Label1"));
    listLabel_->setText(QStringLiteral("Existing projects") + rootSuffix(context.state));
    rows_ = ProjectItems(context.state, context.prompter);
    fillList(list_, rows_);
    action_->setDefault(true);
    // An empty register leaves nothing to delete, so the button starts disabled.
    action_->setEnabled(!rows_.empty());
    list_->onChoice([this](int, shell::ChoiceList::By) { action_->setEnabled(true); });
    connect(action_, &QPushButton::clicked, this, [this] { deleteChosen(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { deleteChosen(); });
}

// Stays open after a deletion, so that further projects can be removed. The range test covers the
// row -1 of an empty list and keeps the index inside rows_; in that case an empty result goes back
// and the register is not touched.
ProjectDeletion DelProjectDialog::deleteChosen() {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    const ProjectDeletion done =
        DeleteProjectItem(context_.state, context_.prompter, rows_[static_cast<size_t>(row)]);
    // A project that was not deleted stays in the list: list, register and
    // folders agree.
    if (done.deleted) {
        // Both sides lose the same index: after row 1 of three goes, the old row 2 is row 1 in the
        // vector and in the list. takeItem only detaches the item and passes its ownership to the
        // caller, hence the delete.
        rows_.erase(rows_.begin() + row);
        delete list_->takeItem(row);
        if (rows_.empty())
            action_->setEnabled(false);
        else
            list_->setCurrentRow(0);
    }
    return done;
}

// ---- cases ---------------------------------------------------------------------

NewCaseDialog::NewCaseDialog(shell::ShellContext& context, QWidget* parent)
    : ListDialog(context, parent, "NewCase", "New Case", "CaseList", "&New", "&Close",
                 kHelpNewCase) {
    // The name box is added first because orderFocus gives the focus to the first box in the
    // layout.
    name_ = addBox("Label1", "Name", "CaseName", 0);
    headline_ = addBox("Label3", "Headline", "Headline", kMaxHeadlineLength);
    listLabel_->setObjectName(QStringLiteral("Label2"));
    listLabel_->setText(QStringLiteral("Existing cases"));
    // For reference, as in New Project.
    fillList(list_, CaseItems(context.state));
    action_->setDefault(true);
    connect(action_, &QPushButton::clicked, this, [this] { create(); });
}

bool NewCaseDialog::create() {
    const std::optional<std::string> name = typedText(context_.prompter, name_, "name");
    // The headline is read only when the name was accepted; otherwise the empty name is passed on
    // as an empty headline. One failed attempt thus gives at most one message about the typed
    // text.
    const std::optional<std::string> headline =
        name ? typedText(context_.prompter, headline_, "headline") : name;
    // A headline here implies a name, so *name can be read without a test of its own.
    created_ = headline && CreateCase(context_.state, context_.prompter, *name, *headline);
    if (created_)
        accept();
    else
        backToBox(name_);
    return created_;
}

OpenCaseDialog::OpenCaseDialog(shell::ShellContext& context, QWidget* parent)
    : ListDialog(context, parent, "OpenCase", "Open Case", "CaseList", "&Open", "&Close",
                 kHelpOpenCase) {
    listLabel_->setObjectName(QStringLiteral("Label1"));
    listLabel_->setText(QStringLiteral("Existing cases"));
    rows_ = CaseItems(context.state, context.prompter);
    fillList(list_, rows_);
    action_->setDefault(true);
    // With no cases both Open and Help are taken away, which leaves Close as the only button to
    // press.
    action_->setEnabled(!rows_.empty());
    help_->setVisible(!rows_.empty());
    connect(action_, &QPushButton::clicked, this, [this] { openChosen(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { openChosen(); });
}

// Leaves the dialog open when no row is selected or OpenCase refuses; the command acts only if
// opened() is true after closing.
bool OpenCaseDialog::openChosen() {
    const int row = chosenRow();
    if (row < 0) return false;
    opened_ = OpenCase(context_.state, context_.prompter, rows_[static_cast<size_t>(row)]);
    if (opened_) accept();
    return opened_;
}

NamedCaseDialog::NamedCaseDialog(shell::ShellContext& context, QWidget* parent,
                                 const char* objectName, const char* title,
                                 const char* actionCaption, const char* closeCaption, int helpTopic,
                                 const char* listTitle, const char* nameCaption,
                                 const char* headlineCaption, bool headlineFromChoice)
    : ListDialog(context, parent, objectName, title, "CaseList", actionCaption, closeCaption,
                 helpTopic),
      headlineFromChoice_(headlineFromChoice) {
    // This is the common part of Copy Case and Rename Case: the source list on top, the name and
    // the headline below it. The boxes must exist before choose(0) runs, because choose writes
    // into them.
    listLabel_->setObjectName(QStringLiteral("Label2"));
    listLabel_->setText(QString::fromLatin1(listTitle));
    name_ = addBox("Label1", nameCaption, "CaseName", 0, true);
    headline_ = addBox("Label3", headlineCaption, "Headline", kMaxHeadlineLength, true);
    rows_ = CaseItems(context.state, context.prompter);
    fillList(list_, rows_);
    action_->setEnabled(!rows_.empty());
    // fillList selected row 0 before onChoice was connected, so the boxes are filled for it by
    // this direct call.
    if (!rows_.empty()) choose(0);
    // The case chosen, by the mouse or the keys, fills the boxes; the
    // mouse moves on to the name, the keys stay in the list.
    list_->onChoice([this](int row, shell::ChoiceList::By by) {
        choose(row);
        if (by == shell::ChoiceList::By::Mouse) name_->setFocus();
    });
}

// Rows outside rows_ are ignored, which leaves the boxes as they are.
void NamedCaseDialog::choose(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const CaseItem& item = rows_[static_cast<size_t>(row)];
    // The name, to be typed over.
    name_->setText(qs(ToLowerText(item.record.name)));
    // With the old name selected, the first key typed replaces it.
    name_->selectAll();
    // Rename Case starts from the present headline. Copy Case passes false, so a headline already
    // typed survives a change of source.
    if (headlineFromChoice_) headline_->setText(qs(item.record.headline));
}

// The pointer leads into rows_ and holds only while that vector is unchanged. It is null when no
// row is selected: copy tests for this, while rename passes the null on to RenameCase.
const CaseItem* NamedCaseDialog::chosen() const {
    const int row = chosenRow();
    return row < 0 ? nullptr : &rows_[static_cast<size_t>(row)];
}

CopyCaseDialog::CopyCaseDialog(shell::ShellContext& context, QWidget* parent, WorkRunner run)
    : NamedCaseDialog(context, parent, "CopyCase", "Copy Case", "&Copy", "C&lose", kHelpCopyCase,
                      "Source cases", "Name of the copy", "Headline for the copy", false),
      run_(eventLoopRunner(std::move(run))) {
    // Enter copies, as Enter confirms the other case dialogs.
    action_->setDefault(true);
    connect(action_, &QPushButton::clicked, this, [this] { copy(); });
}

// Source, name and headline form a chain in which a missing link stops the rest, so CopyCase runs
// only with the three present. Unlike Copy Project, a success closes the dialog; anything else
// puts the focus back in the name box.
bool CopyCaseDialog::copy() {
    const CaseItem* source = chosen();
    bool copied = false;
    const std::optional<std::string> name =
        source ? typedText(context_.prompter, name_, "name") : std::nullopt;
    const std::optional<std::string> headline =
        name ? typedText(context_.prompter, headline_, "headline") : name;
    if (headline) {
        // The buttons are off for the time of the work, because the default runner lets events
        // through and a second copy could start.
        for (QPushButton* b : {action_, close_, help_}) b->setEnabled(false);
        copied = CopyCase(context_.state, context_.prompter, *source, *name, *headline, run_);
        for (QPushButton* b : {action_, close_, help_}) b->setEnabled(true);
    }
    if (copied)
        accept();
    else
        backToBox(name_);
    return copied;
}

DelCaseDialog::DelCaseDialog(shell::ShellContext& context, QWidget* parent,
                             std::function<void(const CaseDeletion&)> onDeleted)
    : ListDialog(context, parent, "DelCase", "Delete Case", "CaseList", "&Delete", "&Close",
                 kHelpDelCase),
      onDeleted_(std::move(onDeleted)) {
    listLabel_->setObjectName(QStringLiteral("Label1"));
    listLabel_->setText(QStringLiteral("Existing cases"));
    auto* ok = makeButton(this, "Command4", "Ok");
    ok->hide();
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);
    rows_ = CaseItems(context.state, context.prompter);
    fillList(list_, rows_);
    action_->setDefault(true);
    action_->setEnabled(!rows_.empty());
    list_->onChoice([this](int, shell::ChoiceList::By) { action_->setEnabled(true); });
    // The flag tells a click on Delete from a double click. It goes on to DeleteCaseItem and also
    // decides whether the dialog closes afterwards.
    connect(action_, &QPushButton::clicked, this, [this] { deleteChosen(false); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { deleteChosen(true); });
}

// A deletion by the button closes the dialog; one by double click keeps it open for the next case.
// When the row is out of range or the deletion did not happen, rows_ and the list stay untouched
// and the list gets the focus.
CaseDeletion DelCaseDialog::deleteChosen(bool byDoubleClick) {
    const int row = list_->currentRow();
    CaseDeletion done;
    if (row >= 0 && row < static_cast<int>(rows_.size())) {
        done = DeleteCaseItem(context_.state, context_.prompter, rows_[static_cast<size_t>(row)],
                              byDoubleClick);
        if (done.deleted) {
            // The vector and the list drop the same index, so the remaining rows still match.
            rows_.erase(rows_.begin() + row);
            delete list_->takeItem(row);
            if (!rows_.empty()) list_->setCurrentRow(0);
            // Delete waits for a click on a case.
            action_->setEnabled(false);
            // Runs before accept, so the window is brought up to date while the dialog is still
            // open, once for each case deleted.
            if (onDeleted_) onDeleted_(done);
        }
    }
    // Delete closes the dialog once it has deleted; after No or a refusal
    // the dialog stays open on its list.
    if (!byDoubleClick && done.deleted)
        accept();
    else
        list_->setFocus();
    return done;
}

// The last argument makes a chosen case fill the headline too, so a user who changes only the name
// keeps the headline.
RenCaseDialog::RenCaseDialog(shell::ShellContext& context, QWidget* parent)
    : NamedCaseDialog(context, parent, "RenCase", "Rename Case", "&Rename", "&Close", kHelpRenCase,
                      "Existing cases", "New name", "Headline", true) {
    connect(action_, &QPushButton::clicked, this, [this] { rename(); });
}

// Text that typedText refuses counts as StayOpen, and RenameCase is then not called. Any other
// outcome closes the dialog, not just a successful rename.
RenameOutcome RenCaseDialog::rename() {
    const std::optional<std::string> name = typedText(context_.prompter, name_, "name");
    const std::optional<std::string> headline =
        name ? typedText(context_.prompter, headline_, "headline") : name;
    const RenameOutcome outcome =
        headline ? RenameCase(context_.state, context_.prompter, chosen(), *name, *headline)
                 : RenameOutcome::StayOpen;
    if (outcome == RenameOutcome::StayOpen) {
        // The whole name is selected here, where backToBox would put the caret at its end, so
        // typing starts a new name.
        name_->selectAll();
        name_->setFocus();
    } else {
        accept();
    }
    return outcome;
}

// ---- the converter -----------------------------------------------------------

ConverterDialog::ConverterDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("Cv12TOv20"));
    setWindowTitle(QStringLiteral("Convert project from v1.2 to v2.0 of the Zomar-Qjx program"));
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto listBox = [this](const char* name, QListWidget* l) {
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumSize(170, 150);
        return l;
    };
    auto* head =
        label("LHead", " Conversion of projects from v1.2 to v2.0 of the Zomar-Qjx program");
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    // Created apart from the other three lists because listBox returns a plain QListWidget
    // pointer, and ep_ is needed as a ChoiceList for onChoice.
    ep_ = new shell::ChoiceList(this);
    listBox("EP", ep_);
    ec_ = listBox("EC", new QListWidget(this));
    cc_ = listBox("CC", new QListWidget(this));
    ncc_ = listBox("NCC", new QListWidget(this));
    auto* statusTitle = label("TStatus_1", "Status ");
    // This label is in no layout, so if shown it would lie in the top left corner of the dialog.
    label("TStatus_0", " ")->hide();
    status_ = label("CSTATUS", " ");
    auto* convertButton = makeButton(this, "C_Convert", "C&onvert");
    auto* closeButton = makeButton(this, "C_Close", "&Close");
    auto* helpButton = makeButton(this, "Command1", "&Help");

    auto column = [&](QLabel* l, QListWidget* list) {
        auto* c = new QVBoxLayout;
        c->addWidget(l);
        c->addWidget(list);
        return c;
    };
    auto* lists = new QHBoxLayout;
    lists->addLayout(column(label("Label4", "Existing projects"), ep_));
    lists->addLayout(column(label("Label1", "Existing cases"), ec_));
    lists->addLayout(column(label("Label2", "Converted cases"), cc_));
    lists->addLayout(column(label("Label3", "Not converted cases"), ncc_));
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(statusTitle);
    // The stretch of 1 gives the status text the width left over beside its title.
    statusRow->addWidget(status_, 1);
    auto* buttons = shell::buttonRow({convertButton, closeButton}, {helpButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addLayout(lists);
    layout->addLayout(statusRow);
    layout->addLayout(buttons);

    // The tab order follows the layout; the project list has the focus.
    shell::tabInLayoutOrder(this);

    ep_->onChoice([this](int row, shell::ChoiceList::By) { chooseProject(row); });
    connect(convertButton, &QPushButton::clicked, this, [this] { convert(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] { context_.help(kHelpConverter); });

    // The projects of the register.
    setStatus("", false);
    const ProjectRegister reg = ReadProjectRegisterFile(context.state.LocalPath);
    // Both early returns leave rows_ and the lists empty, so convert finds no cases and refuses.
    // The dialog still opens and shows the reason in its status line.
    if (reg.outcome == ReadOutcome::Unreadable) {
        setStatus(UnreadableRegisterText(reg.file, true), true);
        return;
    }
    if (reg.outcome != ReadOutcome::Read) {
        setStatus("Can't find file Projects.lib", true);
        return;
    }
    rows_ = reg.records;
    // The names are added in the order of rows_, since chooseProject and convert use the list row
    // as the index. No row is chosen here, so the cases appear only after the user picks a
    // project.
    for (const ProjectRecord& r : rows_) ep_->addItem(qs(ToLowerText(r.name)));
    if (rows_.empty()) setStatus("There are no projects", true);
}

// Errors are red, other texts blue. palette() gives the present palette and p is a copy of it, so
// the colour takes effect only through setPalette.
void ConverterDialog::setStatus(const std::string& text, bool error) {
    status_->setText(qs(text.empty() ? std::string(" ") : text));
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, error ? QColor(250, 0, 0) : QColor(0, 0, 250));
    status_->setPalette(p);
}

// The results of a conversion belong to the project chosen before, so they are cleared before the
// new cases are listed. A row out of range ends the method there and leaves the list of existing
// cases as it was.
void ConverterDialog::chooseProject(int row) {
    setStatus("", false);
    cc_->clear();
    ncc_->clear();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    ep_->setCurrentRow(row);
    ec_->clear();
    // ConverterCases is called once, before the first pass of the loop, so its message is in
    // status when it is tested below, even if no case was returned.
    std::string status;
    for (const std::string& name :
         ConverterCases(context_.state.LocalPath, rows_[static_cast<size_t>(row)], status))
        ec_->addItem(qs(name));
    if (!status.empty()) setStatus(status, true);
}

// Relies on chooseProject having filled ec_ for the current project; an empty ec_ means no project
// was chosen or it has no cases.
void ConverterDialog::convert() {
    const int row = ep_->currentRow();
    if (ec_->count() == 0 || row < 0 || row >= static_cast<int>(rows_.size())) {
        // Sets the text alone, so the colour stays the one from the last setStatus.
        status_->setText(QStringLiteral("Finns inga cases"));
        return;
    }
    cc_->clear();
    ncc_->clear();
    const ConversionReport report =
        ConvertProject(context_.state.LocalPath, rows_[static_cast<size_t>(row)]);
    for (const std::string& c : report.converted) cc_->addItem(qs(c));
    for (const std::string& c : report.notConverted) ncc_->addItem(qs(c));
    // The error comes in addition to the two lists: cases that were converted or left out are
    // already shown when the message appears.
    if (!report.error.empty())
        context_.prompter.message("", "Some error occurred \r" + report.error, Buttons::Ok,
                                  Icon::None);
}

// ---- the commands ------------------------------------------------------------

void connectProjectCommands(shell::MainWindow& window, shell::ShellContext& context) {
    // The commands run long after this function has returned, so they hold copies of these
    // pointers and of the two small functions below. The window and the context must live as long
    // as the connections.
    shell::MainWindow* w = &window;
    shell::ShellContext* c = &context;
    // The caption the last action set, or the version text when none is left.
    auto showCaption = [w, c](const std::string& caption) {
        w->setWindowTitle(qs(caption.empty() ? shell::versionText() : caption));
    };
    // exec returns only when the dialog has closed. The dialog is a local of the command, so it
    // still exists then and its result can be read.
    auto run = [](QDialog& dialog) {
        shell::centerForm(&dialog);
        dialog.exec();
    };
    window.connectCommand("M_NewProject", [w, c, run] {
        NewProjectDialog dialog(*c, w);
        run(dialog);
        if (dialog.created()) w->actionDone(shell::MenuAction::ProjectCreated, false);
    });
    window.connectCommand("M_OpenProject", [w, c, run] {
        OpenProjectDialog dialog(*c, w);
        run(dialog);
        // Closing without opening a project leaves the window as it was.
        if (dialog.opened())
            w->actionDone(shell::MenuAction::ProjectOpened, dialog.projectHasCases());
    });
    window.connectCommand("M_CopyProject", [w, c, run] {
        // The callback fires while the dialog is still open, so three copies in one visit report
        // three times.
        CopyProjectDialog dialog(*c, w,
                                 [w] { w->actionDone(shell::MenuAction::ProjectCopied, false); });
        run(dialog);
    });
    window.connectCommand("M_DeleteProject", [w, c, run, showCaption] {
        DelProjectDialog dialog(*c, w);
        run(dialog);
        // Several projects may have been deleted in one visit, and the dialog has no callback.
        // Menus and caption are therefore renewed from the state after closing, even when nothing
        // was deleted.
        w->updateMenuState();
        showCaption(ProjectCaption(c->state));
    });
    window.connectCommand("M_NewCase", [w, c, run] {
        NewCaseDialog dialog(*c, w);
        run(dialog);
        if (dialog.created()) w->actionDone(shell::MenuAction::CaseCreated, true);
    });
    window.connectCommand("M_OpenCase", [w, c, run] {
        OpenCaseDialog dialog(*c, w);
        run(dialog);
        if (dialog.opened()) w->actionDone(shell::MenuAction::CaseOpened, true);
    });
    // No result is read from the dialog: the caption is computed from the state and comes out
    // right whether or not a case was copied.
    window.connectCommand("M_CopyCase", [w, c, run, showCaption] {
        CopyCaseDialog dialog(*c, w);
        run(dialog);
        showCaption(ProjectCaption(c->state));
    });
    window.connectCommand("M_DeleteCase", [w, c, run, showCaption] {
        // The two tests are independent. Deleting the last case while it is the current one sends
        // NoCaseLeft and then CurrentCaseDeleted with false; deleting the current case of three
        // sends only CurrentCaseDeleted with true.
        DelCaseDialog dialog(*c, w, [w](const CaseDeletion& done) {
            if (done.noCaseLeft) w->actionDone(shell::MenuAction::NoCaseLeft, false);
            if (done.currentDeleted)
                w->actionDone(shell::MenuAction::CurrentCaseDeleted, !done.noCaseLeft);
        });
        run(dialog);
        // Set after the callbacks have run, so this caption is the one that remains.
        showCaption(ProjectCaption(c->state));
    });
    window.connectCommand("M_RenameCase", [w, c, run, showCaption] {
        RenCaseDialog dialog(*c, w);
        run(dialog);
        showCaption(ProjectCaption(c->state));
    });
    // The converter works on the project files it lists itself, so menus and caption are left
    // alone here.
    window.connectCommand("M_ConvertV20", [w, c, run] {
        ConverterDialog dialog(*c, w);
        run(dialog);
    });
}

}  // namespace zomar::projects
