/*
 * Builds the modal dialogs of the HVAC editor from Qt widgets and runs them for it. Each OK button
 * runs a check from the dialog's rules, and the dialog closes as accepted only when the check
 * passes; otherwise it stays open with the typed text. The period dialogs keep a form object
 * behind the widgets: typing writes straight into it, a scroll bar goes through its scroll
 * function, and refresh() copies the result back. QtHvacDialogs makes each dialog on the stack,
 * runs it and reads the answer before the dialog is destroyed.
 */
#include "frontend/hvac/qt_hvac_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "frontend/hvac/schedule_dialogs.h"
#include "frontend/model/text_helpers.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_modal.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"

namespace zomar::hvac {

using shell::latin1;
using shell::makeButton;
using shell::makeLabel;
using shell::qs;

namespace {

// A text box; MAXLENGTH > 0 stops the typing there with a beep.
QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
    // The parent owns the box, so the dialogs can keep plain pointers. A maxLength of 0 sets no
    // limit.
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) shell::limitTyping(b, maxLength);
    return b;
}

// A row of the OK and Cancel buttons under LAYOUT; OK is the default button.
void buttons(QDialog* dialog, QBoxLayout* layout, const char* okName, const char* okCaption,
             const char* cancelName, const char* cancelCaption, std::function<void()> ok) {
    auto* okButton = makeButton(dialog, okName, okCaption);
    okButton->setDefault(true);
    auto* cancel = makeButton(dialog, cancelName, cancelCaption);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(cancel);
    layout->addLayout(row);
    // The dialog is the context of the connection, which therefore ends with it. The ok function
    // must close the dialog itself once its check passes; Cancel closes it without a check.
    QObject::connect(okButton, &QPushButton::clicked, dialog, std::move(ok));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// Gives BOX the focus with its whole text selected.
void focusAll(QLineEdit* box) {
    box->setFocus();
    box->selectAll();
}

}  // namespace

// ---------------------------------------------------------------- schedule names

ScheduleNameDialog::ScheduleNameDialog(Kind kind, Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    // One class serves both dialogs: kind picks the object names, the title and the label, while
    // the check stays the same.
    const char* name = kind == Add ? "HVAC_Schedule_Add" : "Hvac_Schedule_Rename";
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(kind == Add ? QStringLiteral("Add schedule")
                               : QStringLiteral("Rename schedule"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kind == Add ? makeLabel(this, "HVAC_Sc_Delete", "Name of schedule")
                                  : makeLabel(this, "Label1", "New name"));
    text_ = box(this, "Text1", kScheduleNameLength);
    text_->setMinimumWidth(240);
    layout->addWidget(text_);
    if (kind == Add)
        buttons(this, layout, "HSAO", "&Ok", "HSAC", "&Cancel", [this] { ok(); });
    else
        buttons(this, layout, "Command1", "&Ok", "Command2", "&Cancel", [this] { ok(); });
    shell::tabInLayoutOrder(this);
}

void ScheduleNameDialog::ok() {
    // An empty optional counts as a refusal, like a name that fails the check: the dialog stays
    // open with the text selected, so that typing replaces it.
    const std::optional<std::string> typed =
        shell::typedLatin1(prompter_, latin1(windowTitle()), text_->text(), "name");
    if (typed && checkScheduleName(*typed, prompter_))
        accept();
    else
        focusAll(text_);
}

std::string ScheduleNameDialog::name() const {
    return platform::trimBlanks(latin1(text_->text()));
}

ScheduleCopyDialog::ScheduleCopyDialog(const std::string& source, Prompter& prompter,
                                       QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setObjectName(QStringLiteral("HVAC_Schedule_Copy"));
    setWindowTitle(QStringLiteral("Copy schedule"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLabel(this, "Label1", "Source"));
    auto* sourceBox = box(this, "Text1", 0);
    sourceBox->setText(qs(source));
    sourceBox->setReadOnly(true);
    sourceBox->setMinimumWidth(240);
    layout->addWidget(sourceBox);
    layout->addWidget(makeLabel(this, "Label2", "Target"));
    target_ = box(this, "Text2", kScheduleNameLength);
    target_->setText(QStringLiteral(" "));
    layout->addWidget(target_);
    buttons(this, layout, "Ok", "&Ok", "Cancel", "&Cancel", [this] { ok(); });
    // The target takes the focus at the start, though the source box comes before it in the
    // layout.
    target_->setFocus();
    shell::tabInLayoutOrder(this);
}

void ScheduleCopyDialog::ok() {
    const std::optional<std::string> typed =
        shell::typedLatin1(prompter_, latin1(windowTitle()), target_->text(), "name");
    // On a refusal the dialog stays open but, unlike the name dialog, does not select the text
    // again.
    if (typed && checkCopyTarget(*typed, prompter_)) accept();
}

std::string ScheduleCopyDialog::name() const {
    return platform::trimBlanks(latin1(target_->text()));
}

VolumeCopyDialog::VolumeCopyDialog(int volumes, int current, Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), current_(current) {
    setObjectName(QStringLiteral("Hvac_Volume_Copy"));
    setWindowTitle(QStringLiteral("Copy volume"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLabel(this, "Label1", "Target"));
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("Combo1"));
    // Volume v sits at index v - 1, which target() reverses: index 2 is volume 3. The items must
    // keep this order.
    for (int v = 1; v <= volumes; ++v) list_->addItem(qs("Volume: " + SignedNumberText(v)));
    list_->setCurrentIndex(0);
    layout->addWidget(list_);
    buttons(this, layout, "Command1", "&Ok", "Command2", "&Cancel", [this] { ok(); });
    shell::tabInLayoutOrder(this);
}

void VolumeCopyDialog::ok() {
    if (checkVolumeTarget(target(), current_, prompter_)) accept();
}

int VolumeCopyDialog::target() const {
    return list_->currentIndex() + 1;
}

// ---------------------------------------------------------------- periods

DailyPeriodDialog::DailyPeriodDialog(const DailyRequest& request, Prompter& prompter,
                                     QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    const bool edit = !request.edited.empty();
    form_ = edit ? DailyPeriodForm::forEdit(request) : DailyPeriodForm::forAdd(request);
    setObjectName(edit ? QStringLiteral("HVAC_daily_edit") : QStringLiteral("HVAC_Daily_Add"));
    setWindowTitle(edit ? QStringLiteral("Edit dayly operating periods")
                        : QStringLiteral("Daily operating periods"));
    auto* grid = new QGridLayout;
    const char* boxNames[] = {"Text1", "Text2", "Text3", "Text4"};
    const char* barNames[] = {"D1", "M1", "D2", "M2"};
    const int maxima[] = {31, 12, 31, 12};
    grid->addWidget(makeLabel(this, "Label3", "Day"), 0, 1, 1, 2);
    grid->addWidget(makeLabel(this, "Label4", "Month"), 0, 3, 1, 2);
    grid->addWidget(makeLabel(this, "Label1", edit ? "Start" : "Start:"), 1, 0);
    grid->addWidget(makeLabel(this, "Label2", edit ? "End" : "End:"), 2, 0);
    // k runs through start day, start month, end day and end month, so k / 2 picks the row and k %
    // 2 the day or month pair. For k = 2 the box goes to row 2, column 1 and its bar to column 2.
    for (int k = 0; k < 4; ++k) {
        boxes_[k] = box(this, boxNames[k], 0);
        boxes_[k]->setFixedWidth(36);
        bars_[k] = new QScrollBar(Qt::Vertical, this);
        bars_[k]->setObjectName(QString::fromLatin1(barNames[k]));
        // The day bars reach 31 whatever the month; the form decides whether the text follows, and
        // check() whether the day is taken.
        bars_[k]->setRange(1, maxima[k]);
        // Set before the signals are connected, so the form does not see it; 1 is also the form's
        // own start value.
        bars_[k]->setValue(1);
        bars_[k]->setFixedHeight(boxes_[k]->sizeHint().height());
        grid->addWidget(boxes_[k], 1 + k / 2, 1 + 2 * (k % 2));
        grid->addWidget(bars_[k], 1 + k / 2, 2 + 2 * (k % 2));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    if (edit)
        buttons(this, layout, "OK", "&Ok", "Cancel", "&Cancel", [this] { ok(); });
    else
        buttons(this, layout, "Dop_cmnd1", "&Ok", "Dop_cmnd2", "&Cancel", [this] { ok(); });
    // The lambdas keep pointers to fields of form_, a member of this dialog. The order must match
    // boxes_ and bars_, or a box would write to another date.
    std::string* texts[] = {&form_.startDay, &form_.startMonth, &form_.endDay, &form_.endMonth};
    void (DailyPeriodForm::* scrolls[])(int) = {
        &DailyPeriodForm::scrollD1, &DailyPeriodForm::scrollM1, &DailyPeriodForm::scrollD2,
        &DailyPeriodForm::scrollM2};
    for (int k = 0; k < 4; ++k) {
        // textEdited comes from the user's typing and not from setText(), so the texts that
        // refresh() writes do not come back here.
        connect(boxes_[k], &QLineEdit::textEdited, this,
                [this, text = texts[k]](const QString& t) { *text = latin1(t); });
        // The form may change more than the moved bar. With the end month at 5, dragging the start
        // month to 8 leaves M1 at 5 and D1 at 1, and refresh() moves the bars to match.
        connect(bars_[k], &QScrollBar::valueChanged, this, [this, scroll = scrolls[k]](int v) {
            (form_.*scroll)(v);
            refresh();
        });
    }
    refresh();
    shell::tabInLayoutOrder(this);
}

void DailyPeriodDialog::showText(QLineEdit* b, const std::string& text) {
    // An equal text is left alone, as setText() would move the cursor and drop the selection.
    if (latin1(b->text()) != text) b->setText(qs(text));
}

void DailyPeriodDialog::refresh() {
    showText(boxes_[0], form_.startDay);
    showText(boxes_[1], form_.startMonth);
    showText(boxes_[2], form_.endDay);
    showText(boxes_[3], form_.endMonth);
    const int values[] = {form_.D1, form_.M1, form_.D2, form_.M2};
    for (int k = 0; k < 4; ++k) {
        // Without the blocker setValue() could raise valueChanged and run the scroll functions
        // again from inside a refresh.
        const QSignalBlocker block(bars_[k]);
        bars_[k]->setValue(values[k]);
    }
}

void DailyPeriodDialog::ok() {
    int focus = 0;
    if (form_.check(prompter_, focus)) {
        accept();
        return;
    }
    // The form counts the boxes from 1 and the array from 0: focus 3 is the end day in boxes_[2].
    if (focus >= 1 && focus <= 4) focusAll(boxes_[focus - 1]);
}

MonthlyPeriodDialog::MonthlyPeriodDialog(const MonthlyRequest& request, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    // An index of 0 or more means an edit; forEdit() then takes the text from that item of the
    // list.
    const bool edit = request.edited >= 0;
    form_ = edit ? MonthlyPeriodForm::forEdit(request) : MonthlyPeriodForm::forAdd(request);
    setObjectName(edit ? QStringLiteral("HVAC_Monthly_edit") : QStringLiteral("HVAC_Monthly_Add"));
    setWindowTitle(edit ? QStringLiteral("Edit monthly operating periods")
                        : QStringLiteral("Monthly operationg periods"));
    auto* grid = new QGridLayout;
    grid->addWidget(makeLabel(this, "Label2", "Start"), 0, 1, 1, 2);
    grid->addWidget(makeLabel(this, "Label3", "End"), 0, 3, 1, 2);
    grid->addWidget(makeLabel(this, "Label1", edit ? "Month" : "Months"), 1, 0);
    const char* boxNames[] = {"MonthStart", "MonthEnd"};
    const char* barNames[] = {"VScroll1", "VScroll2"};
    for (int k = 0; k < 2; ++k) {
        boxes_[k] = box(this, boxNames[k], 0);
        boxes_[k]->setFixedWidth(36);
        bars_[k] = new QScrollBar(Qt::Vertical, this);
        bars_[k]->setObjectName(QString::fromLatin1(barNames[k]));
        bars_[k]->setRange(1, 12);
        bars_[k]->setValue(1);
        bars_[k]->setFixedHeight(boxes_[k]->sizeHint().height());
        grid->addWidget(boxes_[k], 1, 1 + 2 * k);
        grid->addWidget(bars_[k], 1, 2 + 2 * k);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    buttons(this, layout, "Ok", "&Ok", "Cancel", "&Cancel", [this] { ok(); });
    connect(boxes_[0], &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.start = latin1(t); });
    connect(boxes_[1], &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.end = latin1(t); });
    // The form limits the value, then refresh() puts the bar at the limit: a start of 11 with the
    // end at 9 springs back to 9.
    connect(bars_[0], &QScrollBar::valueChanged, this, [this](int v) {
        form_.scroll1(v);
        refresh();
    });
    connect(bars_[1], &QScrollBar::valueChanged, this, [this](int v) {
        form_.scroll2(v);
        refresh();
    });
    refresh();
    shell::tabInLayoutOrder(this);
}

void MonthlyPeriodDialog::refresh() {
    const std::string texts[] = {form_.start, form_.end};
    const int values[] = {form_.VScroll1, form_.VScroll2};
    for (int k = 0; k < 2; ++k) {
        if (latin1(boxes_[k]->text()) != texts[k]) boxes_[k]->setText(qs(texts[k]));
        const QSignalBlocker block(bars_[k]);
        bars_[k]->setValue(values[k]);
    }
}

void MonthlyPeriodDialog::ok() {
    int focus = 0;
    if (form_.check(prompter_, focus)) {
        accept();
        return;
    }
    // Focus 2 is the end box; the start box takes the other cases.
    focusAll(boxes_[focus == 2 ? 1 : 0]);
}

// ---------------------------------------------------------------- for the editor

namespace {

bool run(QDialog& dialog) {
    // Cancel, Escape and the close box end as rejected and so give false.
    return shell::runCentred(dialog) == QDialog::Accepted;
}

}  // namespace

std::optional<std::string> QtHvacDialogs::addSchedule() {
    ScheduleNameDialog d(ScheduleNameDialog::Add, prompter_, parent_);
    // An empty optional tells the caller that the user cancelled, which differs from a name that
    // came back.
    if (!run(d)) return std::nullopt;
    return d.name();
}

std::optional<std::string> QtHvacDialogs::copySchedule(const std::string& source) {
    ScheduleCopyDialog d(source, prompter_, parent_);
    if (!run(d)) return std::nullopt;
    return d.name();
}

std::optional<std::string> QtHvacDialogs::renameSchedule() {
    ScheduleNameDialog d(ScheduleNameDialog::Rename, prompter_, parent_);
    if (!run(d)) return std::nullopt;
    return d.name();
}

int QtHvacDialogs::copyVolume(int volumes, int current) {
    VolumeCopyDialog d(volumes, current, prompter_, parent_);
    // 0 means cancelled; it cannot be mistaken for a volume, as these count from 1.
    return run(d) ? d.target() : 0;
}

std::optional<PeriodDates> QtHvacDialogs::dailyPeriod(const DailyRequest& request) {
    DailyPeriodDialog d(request, prompter_, parent_);
    if (!run(d)) return std::nullopt;
    return d.form().dates();
}

std::optional<PeriodDates> QtHvacDialogs::monthlyPeriod(const MonthlyRequest& request) {
    MonthlyPeriodDialog d(request, prompter_, parent_);
    if (!run(d)) return std::nullopt;
    return d.form().dates();
}

void QtHvacDialogs::help(int topic) {
    // Calling an empty std::function would throw, so a help function that was not set is passed
    // over.
    if (help_) help_(topic);
}

}  // namespace zomar::hvac
