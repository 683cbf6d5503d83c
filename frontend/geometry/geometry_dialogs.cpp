/*
 * Shows the element editor, the surface count, the shape sketches and the list of outdoor surfaces
 * as Qt dialogs, and hooks the commands that open them into the main window. In the element form a
 * user's edit or choice goes to editor_, which holds the rules, and refresh then copies the
 * editor's whole state back into the widgets. The flag updating_ keeps that copying from coming
 * back as user input, and a box still in edit is finished before an action runs. Widgets, labels
 * and editor state are matched by designer name, so a name has to be the same on both sides. The
 * callers run load before exec and drop the dialog when it returns false.
 */
#include "frontend/geometry/geometry_dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "frontend/model/text_helpers.h"
#include "frontend/runner/prepare.h"
#include "frontend/shell/menu_state.h"
#include "frontend/shell/qt_grid_keys.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_center.h"
#include "platform/qt/qt_text.h"

namespace zomar::geometry {

using shell::latin1;
using shell::makeButton;
using shell::qs;

namespace {

constexpr int kHelpSurface = 12110, kHelpOutdoorList = 12411;

}  // namespace

// ---- Surface -----------------------------------------------------------------

QLineEdit* SurfaceForm::addBox(QWidget* parent, const char* name, int width) {
    // A click selects the whole text, as tabbing in does.
    auto* box = new shell::SelectAllLineEdit(parent);
    // The designer name serves three lookups: the Qt object name, the key in boxes_, and the name
    // handed to editor_.box in refresh. A box whose name the editor does not know cannot be served
    // by refresh.
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(width);
    const std::string key = name;
    boxes_[key] = box;
    // textEdited comes only from the user's typing, not from setText. Each keystroke is stored at
    // once and followed by a full refresh, because a single value may change which other controls
    // are enabled or visible.
    connect(box, &QLineEdit::textEdited, this, [this, key](const QString& text) {
        if (updating_) return;
        editor_.editBox(key, latin1(text));
        refresh();
    });
    // Qt sends this on Return and when the box loses the focus. commitFocused may already have
    // called leaveBox for the same box, so leaveBox has to bear being called twice in a row.
    connect(box, &QLineEdit::editingFinished, this, [this, key] {
        if (updating_) return;
        editor_.leaveBox(key);
        refresh();
    });
    return box;
}

QComboBox* SurfaceForm::addCombo(QWidget* parent, const char* name, int width) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMinimumWidth(width);
    // Keeps a std::string copy for the lambda, since the name pointer is only known to be valid
    // during this call.
    const std::string key = name;
    combos_[key] = combo;
    // Only the user's choices reach the model; the form's own settings do not.
    connect(combo, &QComboBox::activated, this, [this, key](int index) {
        if (updating_) return;
        // A box that still has the focus is finished first, so its leaving rule works on the old
        // choice before choose changes what is enabled.
        commitFocused();
        editor_.choose(key, index);
        refresh();
    });
    return combo;
}

// Registers the label under its name so that refresh can set its caption. With a control name
// given, the label also follows that control's enabled state; with none it greys only together
// with its frame.
QLabel* SurfaceForm::addLabel(QWidget* parent, const char* name, const char* caption,
                              const char* control) {
    auto* label = new QLabel(qs(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    labels_[name] = label;
    if (control) labelControl_[name] = control;
    return label;
}

// Builds the widgets once and fills only the front and back lists; the rest of the content waits
// for refresh, which load calls. Creation order matters where a map is read back, as with combos_
// for front and back, which must be registered before their items are added.
SurfaceForm::SurfaceForm(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context), editor_(context.state, context.prompter) {
    setObjectName(QStringLiteral("Surface"));
    setWindowTitle(QStringLiteral("Building element"));

    // The element list and its commands.
    auto* listBox = new QGroupBox(QStringLiteral("Building elements"), this);
    list_ = new QListWidget(listBox);
    list_->setObjectName(QStringLiteral("SurfList"));
    list_->setFixedWidth(170);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(list_);
    const std::pair<const char*, const char*> commands[] = {{"Command3D1", "&Add"},
                                                            {"Command3D2", "&Delete"},
                                                            {"Command3D3", "Co&py"},
                                                            {"Command3D4", "&Insert"},
                                                            {"Command3D5", "&Rename"}};
    // Runs parallel to the commands table above: entry i is the action of button i, so both must
    // be changed together. Index 2, for example, pairs Command3D3 with copyElement.
    bool (ElementEditor::* actions[])() = {
        &ElementEditor::addElement, &ElementEditor::deleteElement, &ElementEditor::copyElement,
        &ElementEditor::insertElement, &ElementEditor::renameElement};
    for (int i = 0; i < 5; ++i) {
        auto* b = makeButton(listBox, commands[i].first, commands[i].second);
        buttons_[commands[i].first] = b;
        listLayout->addWidget(b);
        // A copy for each pass of the loop, so every button's lambda holds its own member pointer.
        auto action = actions[i];
        connect(b, &QPushButton::clicked, this, [this, action] { runCommand(action); });
    }
    // This signal also fires when refresh clears, fills or positions the list, which updating_
    // filters out. Row -1 means that no item is current and is no choice to pass on. The box in
    // edit is finished before select, because select validates the element being left.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (updating_ || row < 0) return;
        commitFocused();
        const bool shown = editor_.select(row);
        afterCheck(shown);
        // A click selects its item after this signal: the element still
        // shown gets the highlight back once the click is done.
        if (!shown) QTimer::singleShot(0, this, [this] { refresh(); });
    });

    // The geometry.
    auto* geometry = new QGroupBox(this);
    geometry->setObjectName(QStringLiteral("Frame3D1"));
    frames_["Frame3D1"] = geometry;
    auto* g = new QGridLayout(geometry);
    g->addWidget(addLabel(geometry, "Label2", "Shape index:", "Shape"), 0, 0);
    auto* shapeRow = new QHBoxLayout;
    shapeRow->addWidget(addCombo(geometry, "Shape", 170));
    auto* q = makeButton(geometry, "QShapes", "?");
    q->setFixedWidth(28);
    // The overview is modal and lives on the stack, so it is gone when the lambda returns and is
    // built anew for each click.
    connect(q, &QPushButton::clicked, this, [this] {
        ShapeOverview overview(this);
        shell::centerForm(&overview);
        overview.exec();
    });
    shapeRow->addWidget(q);
    shapeRow->addStretch();
    g->addLayout(shapeRow, 0, 1, 1, 5);
    g->addWidget(addLabel(geometry, "Label3", "Zenith:", "Zenith"), 1, 0);
    g->addWidget(addBox(geometry, "Zenith", 60), 1, 1);
    g->addWidget(addLabel(geometry, "Label5", "\xB0"), 1, 2);
    g->addWidget(addLabel(geometry, "Label4", "Azimuth:", "Azimuth"), 1, 3);
    g->addWidget(addBox(geometry, "Azimuth", 60), 1, 4);
    g->addWidget(addLabel(geometry, "Label6", "\xB0"), 1, 5);
    g->addWidget(addLabel(geometry, "Label39", "Lower left corner"), 2, 0, 1, 2);
    const char* const corner[][3] = {
        {"Label7", "x:", "X"}, {"Label8", "y:", "Y"}, {"Label9", "z:", "Z"}};
    const char* const metres[] = {"Label19", "Label20", "Label21"};
    auto* cornerRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        cornerRow->addWidget(addLabel(geometry, corner[i][0], corner[i][1], corner[i][2]));
        cornerRow->addWidget(addBox(geometry, corner[i][2], 60));
        cornerRow->addWidget(addLabel(geometry, metres[i], "m"));
    }
    cornerRow->addStretch();
    g->addLayout(cornerRow, 3, 0, 1, 6);
    g->addWidget(addLabel(geometry, "Label10", "Front facing ", "front"), 4, 0);
    g->addWidget(addCombo(geometry, "front", 110), 4, 1, 1, 2);
    g->addWidget(addLabel(geometry, "Label11", "Back facing", "back"), 4, 3);
    g->addWidget(addCombo(geometry, "back", 110), 4, 4, 1, 2);
    // These two lists are fixed, so they are filled here once and refresh skips them. Shape is not
    // among them: refresh fills it from editor_.items like the library lists. Adding items makes
    // the first one current, but activated is not sent for that, so nothing reaches the editor.
    for (const std::string& item : ElementEditor::frontItems()) combos_["front"]->addItem(qs(item));
    for (const std::string& item : ElementEditor::backItems()) combos_["back"]->addItem(qs(item));
    g->addWidget(addLabel(geometry, "Label12", "Dimensions (m):"), 5, 0, 1, 2);
    auto* dims = new QGridLayout;
    const char* const letters[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i) {
        // The labels are numbered on from 13: i = 0 gives Label13 for box A, and i = 5 gives
        // Label18 for box F.
        const std::string labelName = "Label" + std::to_string(13 + i);
        dims->addWidget(addLabel(geometry, labelName.c_str(), letters[i], letters[i]), 0, i,
                        Qt::AlignHCenter);
        dims->addWidget(addBox(geometry, letters[i], 60), 1, i);
    }
    g->addLayout(dims, 6, 0, 1, 6);

    // A part of the element: an opaque frame and a transparent frame.
    auto opticsFrame = [this](const char* frameName, const char* title, const char* wall,
                              const char* wallLabel, const char* prefix,
                              const char* const labelNames[6]) {
        // The labels go by position in labelNames, not by number: 0 and 1 caption the absorptance
        // boxes, 3 and 4 the emittance boxes, 2 and 5 are the closing percent signs. Sorting the
        // names would put the captions that refresh writes to Label22 and Label23 in the wrong
        // places.
        auto* frame = new QGroupBox(qs(title), this);
        frame->setObjectName(QString::fromLatin1(frameName));
        frames_[frameName] = frame;
        auto* l = new QGridLayout(frame);
        l->addWidget(addLabel(frame, wallLabel, "Construction type:", wall), 0, 0);
        l->addWidget(addCombo(frame, wall, 220), 0, 1, 1, 4);
        const std::string p = prefix;
        // The prefix makes the box names: M_ gives M_AbsF, M_AbsB, M_EmmF and M_EmmB, and H_ gives
        // the same four for the hole. The strings are held in locals so that their c_str pointers
        // stay valid through the calls below.
        const std::string absF = p + "AbsF", absB = p + "AbsB", emmF = p + "EmmF",
                          emmB = p + "EmmB";
        l->addWidget(addLabel(frame, labelNames[0], "Absorptance front:", absF.c_str()), 1, 0);
        l->addWidget(addBox(frame, absF.c_str(), 45), 1, 1);
        l->addWidget(addLabel(frame, labelNames[1], " %  back:", absB.c_str()), 1, 2);
        l->addWidget(addBox(frame, absB.c_str(), 45), 1, 3);
        l->addWidget(addLabel(frame, labelNames[2], "%", absB.c_str()), 1, 4);
        l->addWidget(addLabel(frame, labelNames[3], "Emittance  front:", emmF.c_str()), 2, 0);
        l->addWidget(addBox(frame, emmF.c_str(), 45), 2, 1);
        l->addWidget(addLabel(frame, labelNames[4], " %  back:", emmB.c_str()), 2, 2);
        l->addWidget(addBox(frame, emmB.c_str(), 45), 2, 3);
        l->addWidget(addLabel(frame, labelNames[5], "%", emmB.c_str()), 2, 4);
        return frame;
    };
    auto windowFrame = [this](const char* frameName, const char* title, const char* wind,
                              const char* windLabel, const char* curtain,
                              const char* curtainLabel) {
        // Both lists of this frame are registered in combos_ under the names passed in, so their
        // items, choice and enabled state come from the editor as for the other lists.
        auto* frame = new QGroupBox(qs(title), this);
        frame->setObjectName(QString::fromLatin1(frameName));
        frames_[frameName] = frame;
        auto* l = new QGridLayout(frame);
        l->addWidget(addLabel(frame, windLabel, "Window type:", wind), 0, 0);
        l->addWidget(addCombo(frame, wind, 220), 0, 1);
        l->addWidget(addLabel(frame, curtainLabel, "Curtain type:", curtain), 1, 0);
        l->addWidget(addCombo(frame, curtain, 220), 1, 1);
        return frame;
    };
    const char* const mainLabels[] = {"Label22", "Label23", "Label25",
                                      "Label24", "Label26", "Label27"};
    const char* const holeLabels[] = {"Label33", "Label32", "Label31",
                                      "Label30", "Label29", "Label28"};
    auto* mainWall = opticsFrame("MainWallFrame", "Main wall ( if opaque )", "M_Wall", "Label1",
                                 "M_", mainLabels);
    auto* mainWin = windowFrame("MainWinFrame", "Main wall ( if transparent )", "M_Wind", "Label35",
                                "M_MovIns", "Label36");
    auto* holeWall = opticsFrame("HoleWallFrame", "The hole ( if opaque )", "H_Wall", "Label34",
                                 "H_", holeLabels);
    auto* holeWin = windowFrame("HoleWinFrame", "The hole ( if transparent )", "H_Wind", "Label38",
                                "H_MovIns", "Label37");

    // The leakage and Assign.
    auto* leakRow = new QGridLayout;
    // The leakage labels are kept as members as well as in labels_, because refresh shows and
    // hides them together with the box.
    leak_ = addLabel(this, "Leak", "Leakage flow at dP = 50 Pa");
    auto* leakage = addBox(this, "Leakage", 60);
    leakage->setToolTip(
        QStringLiteral("Leakage flow is a number = 0 or positive with max two decimals."));
    leakP_ = addLabel(this, "LeakP", "l/sm2");
    label45_ = addLabel(this, "Label45", "");
    auto* assign = makeButton(this, "Command4", "Assi&gn");
    connect(assign, &QPushButton::clicked, this, [this] {
        // The leakage box takes its default when it is left, and Assign copies that box to other
        // elements. Finishing the box first makes sure the value spread is the settled one, also
        // when a shortcut pressed the button without moving the focus.
        commitFocused();
        editor_.assignLeakage();
        refresh();
    });
    buttons_["Command4"] = assign;
    excl_ = new QCheckBox(this);
    excl_->setObjectName(QStringLiteral("Excl"));
    // toggled also fires for the setChecked in refresh, unlike activated and textEdited, so the
    // updating_ test is what keeps the form's own setting from reaching the editor.
    connect(excl_, &QCheckBox::toggled, this, [this](bool on) {
        if (updating_) return;
        editor_.setExcludeFloors(on);
        refresh();
    });
    label46_ = addLabel(this, "Label46", "Exclude floor elements");
    label43_ = addLabel(this, "Label43", "");
    label44_ = addLabel(this, "Label44", "");
    // Both labels stay registered although hidden: refresh writes their captions through labels_,
    // and a name lacking there would yield a null pointer.
    label43_->hide();
    label44_->hide();
    auto* text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("Text1"));
    text1->hide();
    // The leakage row comes and goes with the sides; the form keeps its size.
    for (QWidget* w : std::initializer_list<QWidget*>{leak_, leakage, leakP_, label45_, assign,
                                                      excl_, label46_}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    leakRow->addWidget(leak_, 0, 0);
    leakRow->addWidget(leakage, 0, 1);
    leakRow->addWidget(leakP_, 0, 2);
    leakRow->addWidget(label45_, 1, 0, 1, 3);
    leakRow->addWidget(assign, 1, 3);
    auto* exclRow = new QHBoxLayout;
    exclRow->addWidget(excl_);
    exclRow->addWidget(label46_);
    exclRow->addStretch();
    leakRow->addLayout(exclRow, 2, 0, 1, 4);

    // The form's buttons.
    auto* ok = makeButton(this, "Command1", "&OK");
    ok->setDefault(true);
    auto* cancel = makeButton(this, "Command2", "&Cancel");
    auto* help = makeButton(this, "Command3", "&Help");
    auto* surfaces = makeButton(this, "CheckSurfaces", "&Surfaces");
    surfaces->setToolTip(QStringLiteral("Show number of surfaces facing each volume "));
    connect(ok, &QPushButton::clicked, this, [this] { okPressed(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelPressed(); });
    connect(help, &QPushButton::clicked, this, [this] { context_.help(kHelpSurface); });
    connect(surfaces, &QPushButton::clicked, this, [this] {
        commitFocused();
        // An empty result means there is no element to count, and then no dialog opens.
        const std::vector<ZoneCount> rows = editor_.countPerZone();
        if (rows.empty()) return;
        VolumeSurfacesDialog dialog(rows, this);
        shell::centerForm(&dialog);
        dialog.exec();
    });

    auto* right = new QGridLayout;
    right->addWidget(geometry, 0, 0, 1, 2);
    right->addWidget(mainWall, 1, 0);
    right->addWidget(mainWin, 1, 1);
    right->addWidget(holeWall, 2, 0);
    right->addWidget(holeWin, 2, 1);
    right->addLayout(leakRow, 3, 0, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(surfaces);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    bottom->addWidget(help);
    // The element list's frame keeps the list's width; a wider form gives the
    // room to the element's fields.
    listBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* top = new QHBoxLayout;
    top->addWidget(listBox);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    shell::tabInLayoutOrder(this);
}

SurfaceForm::~SurfaceForm() {
    // A form closed while shown hides its controls after the editor is gone:
    // the box that loses the focus then must not reach the editor.
    for (auto& [name, box] : boxes_) disconnect(box, nullptr, this, nullptr);
    // Cuts only the connections that end in this form; the links inside the combo boxes themselves
    // stay intact while Qt takes the widgets down.
    for (auto& [name, combo] : combos_) disconnect(combo, nullptr, this, nullptr);
    disconnect(list_, nullptr, this, nullptr);
}

// Must succeed before the form is shown. When open fails, the editor has already told the user
// why, so the caller only drops the form. The refresh here is the first filling of the widgets.
bool SurfaceForm::load() {
    if (!editor_.open()) return false;
    refresh();
    return true;
}

// Looks among the boxes and lists first and then falls back on the Qt object name, which also
// finds buttons, frames and labels. Returns null for an unknown name, so callers have to test the
// result.
QWidget* SurfaceForm::control(const std::string& name) const {
    if (auto it = boxes_.find(name); it != boxes_.end()) return it->second;
    if (auto it = combos_.find(name); it != combos_.end()) return it->second;
    return findChild<QWidget*>(qs(name));
}

// Copies the editor's state to the widgets and never the other way. Setting rows and check marks
// sends signals, and disabling or hiding the focused box makes it report the end of editing; with
// updating_ set the handlers return at once. As it is a plain flag and not a counter, refresh must
// not be called from within itself.
void SurfaceForm::refresh() {
    updating_ = true;
    setWindowTitle(qs(editor_.title()));
    // The element list.
    const std::vector<std::string> items = editor_.elementItems();
    // The list is rebuilt only when its length or some text differs, so an ordinary keystroke
    // leaves its items and scroll position alone. The loop stops at the first difference.
    bool same = list_->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list_->count(); ++i)
        same = list_->item(i)->text() == qs(items[static_cast<size_t>(i)]);
    if (!same) {
        list_->clear();
        for (const std::string& item : items) list_->addItem(qs(item));
    }
    // Editor slots count from 1 and list rows from 0, so slot 3 becomes row 2. Slot 0, no element,
    // becomes -1, which clears the current row. This also puts the highlight back when the editor
    // refused a change of element.
    list_->setCurrentRow(editor_.current() - 1);
    // The lists and their choices.
    for (auto& [name, combo] : combos_) {
        if (name != "front" && name != "back") {
            const auto& list = editor_.items(name);
            // The same comparison as for the element list, which spares rebuilding the combo boxes
            // at each keystroke.
            bool sameItems = combo->count() == static_cast<int>(list.size());
            for (int i = 0; sameItems && i < combo->count(); ++i)
                sameItems = combo->itemText(i) == qs(list[static_cast<size_t>(i)].text);
            if (!sameItems) {
                combo->clear();
                for (const ListItem& item : list) combo->addItem(qs(item.text));
            }
        }
        const ChoiceState& c = editor_.choice(name);
        // Has to follow the filling, since adding items to an empty combo box makes the first one
        // current. An index of -1 leaves the box showing no choice.
        combo->setCurrentIndex(c.index);
        combo->setEnabled(c.enabled);
    }
    for (auto& [name, box] : boxes_) {
        const BoxState& b = editor_.box(name);
        // setText moves the cursor to the end. Writing only a differing text lets the user go on
        // typing in the middle of a number, as the editor normally holds the very text just typed.
        if (box->text() != qs(b.text)) box->setText(qs(b.text));
        box->setEnabled(b.enabled);
    }
    // A disabled group box disables all it contains, whatever the children's own setting, and on
    // enabling gives back only those not disabled themselves. The frames must be set before the
    // labels below, which read the resulting state through isEnabled.
    for (auto& [name, frame] : frames_) frame->setEnabled(editor_.frameEnabled(name));
    // Caption labels are grey when the control they name takes no input.
    for (const auto& [label, controlName] : labelControl_) {
        const QWidget* c = control(controlName);
        labels_[label]->setEnabled(c && c->isEnabled());
    }
    // These captions depend on the shown element or the leakage mode, so the texts given in the
    // constructor hold only until the first refresh. Each name must have been registered through
    // addLabel.
    for (const char* name :
         {"Label22", "Label23", "Leak", "LeakP", "Label45", "Label43", "Label44"})
        labels_[name]->setText(qs(editor_.caption(name)));
    // Two separate groups: the box with its caption and unit follows leakageVisible, while Assign,
    // its note and the exclusion check box follow assignVisible.
    const bool leakage = editor_.leakageVisible(), assign = editor_.assignVisible();
    boxes_["Leakage"]->setVisible(leakage);
    leak_->setVisible(leakage);
    leakP_->setVisible(leakage);
    for (QWidget* w :
         std::initializer_list<QWidget*>{label45_, buttons_["Command4"], excl_, label46_})
        w->setVisible(assign);
    excl_->setChecked(editor_.excludeFloors());
    for (const char* b : {"Command3D1", "Command3D2", "Command3D3", "Command3D4", "Command3D5"})
        buttons_[b]->setEnabled(editor_.commandEnabled(b));
    updating_ = false;
}

// Finishes the text box in edit before an action. A shortcut, the default button or Escape can
// start an action while the box keeps the focus, and then editingFinished has not come yet. With
// the focus elsewhere, or nowhere, nothing matches and nothing happens. The widgets are not
// refreshed here.
void SurfaceForm::commitFocused() {
    QWidget* focused = QApplication::focusWidget();
    for (const auto& [name, box] : boxes_)
        if (box == focused) {
            editor_.leaveBox(name);
            return;
        }
}

// Takes the outcome of the validation, not of the command. The refresh comes first, so that the
// visible and enabled tests below see the current state and not that from before the command.
void SurfaceForm::afterCheck(bool passed) {
    refresh();
    if (passed) return;
    // The first wrong field gets the focus with its text selected, when it
    // can take it (the leakage box may be hidden for some sides).
    QWidget* w = control(editor_.lastCheck().focus);
    if (!w || !w->isVisible() || !w->isEnabled()) return;
    w->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(w)) box->selectAll();
}

// A command returns false both when the shown element fails its validation and when the user backs
// out of a prompt. Only the first should move the focus, so false counts as passed while the last
// check is in order.
void SurfaceForm::runCommand(bool (ElementEditor::*command)()) {
    commitFocused();
    const bool done = (editor_.*command)();
    afterCheck(done || editor_.lastCheck().ok);
}

// The dialog closes only when the editor reports that it may. Otherwise it stays open, and the
// focus moves only if the validation was what failed.
void SurfaceForm::okPressed() {
    commitFocused();
    if (editor_.ok()) {
        accept();
        return;
    }
    afterCheck(editor_.lastCheck().ok);
}

void SurfaceForm::cancelPressed() {
    commitFocused();
    if (editor_.cancel()) {
        // Calls the base class by name: this form's own reject leads back to cancelPressed, so a
        // plain reject would recurse without end.
        QDialog::reject();
        return;
    }
    afterCheck(editor_.lastCheck().ok);
}

// Qt routes Escape and the close box of a dialog through reject, so overriding it gives both the
// same question about unsaved changes as the Cancel button.
void SurfaceForm::reject() {
    cancelPressed();
}

// ---- VolumeSurfaces --------------------------------------------------------------

VolumeSurfacesDialog::VolumeSurfacesDialog(const std::vector<ZoneCount>& rows, QWidget* parent)
    : QDialog(parent) {
    // Works on the rows handed in and keeps no link to the editor; the table's items hold copies
    // of the texts.
    setObjectName(QStringLiteral("VolumeSurfaces"));
    setWindowTitle(QStringLiteral("Surfaces of the volumes"));
    auto* title = new QLabel(QStringLiteral("&Number of surfaces facing a volume"), this);
    title->setObjectName(QStringLiteral("Rubrik"));
    grid_ = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    grid_->setObjectName(QStringLiteral("Grid"));
    // The buddy lets the mnemonic in the title move the focus to the grid, as a label takes no
    // focus itself.
    title->setBuddy(grid_);
    shell::keyboardGrid(grid_);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Volume"), QStringLiteral("Number")});
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setColumnWidth(0, 80);
    grid_->setColumnWidth(1, 90);
    for (size_t r = 0; r < rows.size(); ++r) {
        grid_->setItem(static_cast<int>(r), 0, new QTableWidgetItem(qs(rows[r].volume)));
        grid_->setItem(static_cast<int>(r), 1, new QTableWidgetItem(qs(rows[r].number)));
    }
    // Every row is shown: the grid is as high as its title row and its rows
    // as the font and style draw them, and never scrolls.
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int rowsHeight = 0;
    for (int r = 0; r < grid_->rowCount(); ++r) rowsHeight += grid_->rowHeight(r);
    // The column widths and rows must be in place before this, as the size is summed from them.
    // With a frame 1 pixel wide the width is 80 + 90 + 2 = 172. The header's size hint is used
    // because the header has not been laid out before the dialog is shown.
    grid_->setFixedSize(
        grid_->columnWidth(0) + grid_->columnWidth(1) + 2 * grid_->frameWidth(),
        grid_->horizontalHeader()->sizeHint().height() + rowsHeight + 2 * grid_->frameWidth());
    auto* close = makeButton(this, "Command1", "&Cancel");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(grid_, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    shell::tabInLayoutOrder(this);
}

// ---- yttershape ------------------------------------------------------------------

ShapeOverview::ShapeOverview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("yttershape"));
    setWindowTitle(QStringLiteral("Overview of shape indices "));
    // The sketches are drawn in fixed pixel coordinates and do not scale, so the size is fixed
    // too. A width of 1000 gives each of the five shapes a cell of 200.
    setFixedSize(1000, 290);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // Without this flag a child widget need not paint its palette background; it goes with the
    // white colour set above.
    setAutoFillBackground(true);
}

void ShapeOverview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    // bars and letters run in parallel: letter b belongs to bar b, and the order follows the bars,
    // not the alphabet. In shape 3 the third bar, from x = 0 to 40, is D. Bars with a negative y
    // lie below the outline. The hole's corners go round from the lower left, which the guides
    // rely on when they pick corners 0, 1 and 3.
    struct Shape {
        const char* title;
        std::vector<QPointF> outline;                   // in the element's plane, y upwards
        std::vector<std::pair<QPointF, QPointF>> bars;  // measuring bars
        std::vector<const char*> letters;
        std::vector<QPointF> hole;
    };
    // The outlines of the five shapes with the values A.. of a sketch.
    const std::vector<Shape> shapes = {
        {"1 Rectangle",
         {{0, 0}, {120, 0}, {120, 80}, {0, 80}},
         {{{0, -14}, {120, -14}}, {{134, 0}, {134, 80}}},
         {"A", "B"},
         {}},
        {"2 Triangle",
         {{0, 0}, {120, 0}, {70, 90}},
         {{{0, -14}, {120, -14}}, {{0, -28}, {70, -28}}, {{134, 0}, {134, 90}}},
         {"A", "B", "C"},
         {}},
        // The hole spans x from D to F and y from C to E, each measured from
        // the lower left corner.
        {"3 Rectangle with a hole",
         {{0, 0}, {130, 0}, {130, 90}, {0, 90}},
         {{{0, -14}, {130, -14}},
          {{144, 0}, {144, 90}},
          {{0, -28}, {40, -28}},
          {{0, -42}, {100, -42}},
          {{-12, 0}, {-12, 25}},
          {{-28, 0}, {-28, 65}}},
         {"A", "B", "D", "F", "C", "E"},
         {{40, 25}, {100, 25}, {100, 65}, {40, 65}}},
        {"4 4-sided polyg.",
         {{0, 0}, {120, 0}, {100, 80}, {15, 95}},
         {{{0, -14}, {120, -14}},
          {{0, -28}, {100, -28}},
          {{0, -42}, {15, -42}},
          {{134, 0}, {134, 80}},
          {{-8, 0}, {-8, 95}}},
         {"A", "B", "D", "C", "E"},
         {}},
        {"5 5-sided polyg.",
         {{0, 0}, {110, 0}, {130, 55}, {70, 95}, {10, 95}},
         {{{0, -14}, {110, -14}},
          {{0, -28}, {130, -28}},
          {{0, -42}, {70, -42}},
          {{0, -56}, {10, -56}},
          {{144, 0}, {144, 55}},
          {{-8, 0}, {-8, 95}}},
         {"B", "A", "C", "D", "E", "F"},
         {}},
    };
    const double cellWidth = width() / 5.0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        // The origin is the lower left corner of the sketch: for i = 2 at x = 2 * 200 + 44 = 444,
        // and y = 290 - 70 = 220. The margins hold the outermost bars: 70 below for one at -56,
        // and 44 on the left for one at -28 with its letter 11 further out.
        const QPointF origin(cellWidth * static_cast<double>(i) + 44, height() - 70.0);
        // Turns sketch coordinates, with y upwards, into widget coordinates, with y downwards. In
        // the first cell the corner (120, 80) lands at (164, 140).
        auto at = [&](QPointF p) { return QPointF(origin.x() + p.x(), origin.y() - p.y()); };
        QPolygonF poly;
        for (const QPointF& p : s.outline) poly << at(p);
        painter.drawPolygon(poly);
        // The hole is a second outline inside the first. No brush is set at this point, so neither
        // polygon is filled or covers the other.
        if (!s.hole.empty()) {
            QPolygonF hole;
            for (const QPointF& p : s.hole) hole << at(p);
            painter.drawPolygon(hole);
            // Thin guides from the hole's corner to its bars.
            painter.save();
            // The guide ends repeat the positions of the bars of shape 3: -28 for D, -42 for F,
            // -12 for C and -28 for E. Moving one of those bars means changing the matching number
            // here. save and restore bring back the solid black pen for the bars.
            painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            painter.drawLine(at(s.hole[0]), at({s.hole[0].x(), -28}));
            painter.drawLine(at(s.hole[1]), at({s.hole[1].x(), -42}));
            painter.drawLine(at(s.hole[0]), at({-12, s.hole[0].y()}));
            painter.drawLine(at(s.hole[3]), at({-28, s.hole[3].y()}));
            painter.restore();
        }
        for (size_t b = 0; b < s.bars.size(); ++b) {
            const QPointF a = at(s.bars[b].first), c = at(s.bars[b].second);
            painter.drawLine(a, c);
            // A bar well left of the outline has its letter on its left.
            const QPointF offset = s.bars[b].first.x() < -10 ? QPointF(-11, 4) : QPointF(4, -3);
            // The letter starts near the middle of its bar. For bar A of shape 1 the middle is
            // (104, 234) in the widget, and the offset (4, -3) puts the text at (108, 231), just
            // above the line.
            painter.drawText((a + c) / 2 + offset, QString::fromLatin1(s.letters[b]));
        }
        painter.setBrush(Qt::black);
        painter.drawEllipse(at({0, 0}), 3, 3);
        // Resets the fill after the dot; otherwise the next shape's polygon would come out solid
        // black.
        painter.setBrush(Qt::NoBrush);
        painter.drawText(at({-4, 12}), QStringLiteral("LLC"));
        painter.drawText(QPointF(origin.x(), 24), QString::fromLatin1(s.title));
    }
}

// ---- ListOfBuildingElements ------------------------------------------------------

OutdoorListDialog::OutdoorListDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("ListOfBuildingElements"));
    setWindowTitle(QStringLiteral("List of surfaces facing outdoors"));
    const char* const captions[] = {"&Vertical", "Hori&zontal", "&Tilted"};
    auto* options = new QVBoxLayout;
    for (int k = 0; k < 3; ++k) {
        options_[k] = new QRadioButton(QString::fromLatin1(captions[k]), this);
        options_[k]->setObjectName(QStringLiteral("Option1_%1").arg(k));
        options->addWidget(options_[k]);
        // k is cast straight to Orientation, so the captions must stand in the order of that
        // enumeration's values. clicked reacts to the user only, which is why load calls showView
        // itself after checking the first button.
        connect(options_[k], &QRadioButton::clicked, this,
                [this, k] { showView(static_cast<Orientation>(k)); });
    }
    auto grey = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setFixedWidth(60);
        return box;
    };
    tn_ = grey("TN");
    ns_ = grey("NS");
    auto* counts = new QGridLayout;
    auto* l1 = new QLabel(QStringLiteral("Total number of surfaces in building"), this);
    l1->setObjectName(QStringLiteral("Label1"));
    auto* l2 = new QLabel(QStringLiteral("Number of surfaces facing outdoors"), this);
    l2->setObjectName(QStringLiteral("Label2"));
    counts->addWidget(l1, 0, 0);
    counts->addWidget(tn_, 0, 1);
    counts->addWidget(l2, 1, 0);
    counts->addWidget(ns_, 1, 1);
    // The 12 columns must agree with the widths below, with OutdoorColumnTitles and with the cells
    // of each row from OutdoorRows.
    grid_ = new QTableWidget(0, 12, this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    shell::keyboardGrid(grid_);
    gridLabel_ = shell::makeLabel(this, "Label3", "&Surfaces facing outdoors");
    gridLabel_->setBuddy(grid_);
    gridLabel_->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {45, 65, 65, 70, 110, 45, 50, 30, 30, 65, 65, 65};
    QStringList titles;
    for (const std::string& t : OutdoorColumnTitles()) titles << qs(t);
    grid_->setHorizontalHeaderLabels(titles);
    int width = 0;
    for (int c = 0; c < 12; ++c) {
        grid_->setColumnWidth(c, widths[c]);
        width += widths[c];
    }
    // The widths add up to 705, so the grid is at least 735 pixels wide, which leaves 30 beyond
    // the columns for the frame and a vertical scroll bar.
    grid_->setMinimumWidth(width + 30);
    // Grid and label stay hidden until showView has rows for them.
    grid_->hide();
    auto* help = makeButton(this, "Command1", "&Help");
    auto* close = makeButton(this, "OK", "&Close");
    connect(help, &QPushButton::clicked, this, [this] { context_.help(kHelpOutdoorList); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addLayout(options);
    top->addStretch();
    top->addLayout(counts);
    auto* buttons = shell::buttonRow({help}, {close});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gridLabel_);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    shell::tabInLayoutOrder(this);
}

// Returns false when the dialog should not be shown at all: no case is open, or the geometry could
// not be written.
bool OutdoorListDialog::load() {
    const AppState& s = context_.state;
    if (!CaseIsOpen(s, context_.prompter)) return false;
    try {
        // The geometry is written before the list is read from the case directory, so the order of
        // the two steps must stay. Failure comes as an exception, which is turned into a warning
        // here and does not leave the dialog.
        runner::writeGeometryForView(
            {s.CurProjectDir, s.CurCaseDir, s.CurCaseText, s.AccuracyLevel});
    } catch (const std::exception& e) {
        context_.prompter.message(kViewTitle, e.what(), Buttons::Ok, Icon::Warning);
        return false;
    }
    list_ = ReadOutdoorElements(s.CurCaseDir);
    // Without a list the dialog still opens, with both counts blank and the grid hidden.
    if (!list_.found) return true;
    tn_->setText(QString::number(list_.elementCount));
    // Starts with the vertical surfaces whenever the list has rows, even if none of them is
    // vertical; showView then reports 0 and keeps the grid hidden.
    if (!list_.rows.empty()) {
        options_[0]->setChecked(true);
        showView(Orientation::Vertical);
    }
    return true;
}

void OutdoorListDialog::showView(Orientation view) {
    const auto rows = OutdoorRows(list_, view);
    ns_->setText(QString::number(rows.size()));
    // Shrinking the row count deletes the items of the dropped rows. In the rows that remain,
    // setItem replaces and deletes the old item, since the table owns its items; switching views
    // therefore leaves nothing behind.
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            grid_->setItem(static_cast<int>(r), static_cast<int>(c),
                           new QTableWidgetItem(qs(rows[r][c])));
    grid_->setVisible(!rows.empty());
    gridLabel_->setVisible(!rows.empty());
    if (rows.empty()) return;
    // The height follows the number of rows up to a limit. With 3 rows visible is 4 and the grid
    // is 5 sections high; with 40 rows it stops at 25, so 26 sections, and the rest is reached by
    // scrolling. The vertical header is hidden, but its default section size still sets the row
    // height.
    const int visible = std::min(static_cast<int>(rows.size()) + 1, 25);
    grid_->setFixedHeight((visible + 1) * grid_->verticalHeader()->defaultSectionSize());
    // A long view may have been scrolled down, so the new one starts at its first row.
    grid_->scrollToTop();
}

// ---- the commands ------------------------------------------------------------

void connectGeometryCommands(shell::MainWindow& window, shell::ShellContext& context) {
    // The lambdas outlive this function and keep plain pointers, so the window and the context
    // must live as long as the commands can be triggered.
    shell::MainWindow* w = &window;
    shell::ShellContext* c = &context;
    window.connectCommand("M_Surface", [w, c] {
        // A fresh form for each use, so the case is read anew every time. When load fails the form
        // is destroyed without having been shown; otherwise exec blocks until the user closes it.
        SurfaceForm form(*c, w);
        if (!form.load()) return;
        shell::centerForm(&form);
        form.exec();
    });
    window.connectCommand("M_ViewOfBuilding",
                          [c] { ShowBuildingIn3D(c->state, c->prompter, c->starter); });
    window.connectCommand(shell::kListOfBuildingElements, [w, c] {
        OutdoorListDialog dialog(*c, w);
        if (!dialog.load()) return;
        shell::centerForm(&dialog);
        dialog.exec();
    });
}

}  // namespace zomar::geometry
