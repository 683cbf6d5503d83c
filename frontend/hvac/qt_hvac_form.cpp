/*
 * Shows the HVAC editor as a modal form and passes the user's actions to an HvacEditor, which
 * holds the state. load() reads the case, builds the widgets and gives the editor its grids; after
 * that a click calls an editor method and then refresh(), which copies the editor's state back to
 * the widgets. The two sides meet by object name, so the names used here must match those the
 * editor knows. Key presses in the grids go through eventFilter(). OK, Cancel, Escape and the
 * close box ask the editor first, and closing_ marks that it has agreed.
 */
#include "frontend/hvac/qt_hvac_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "frontend/hvac/qt_hvac_dialogs.h"
#include "frontend/shell/qt_grid_keys.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_modal.h"
#include "platform/qt/qt_text.h"

namespace zomar::hvac {

using shell::latin1;
using shell::makeLabel;
using shell::qs;

namespace {

// Every control whose state the editor keeps.
const char* const kFormControls[] = {
    "Calender", "Combo1",       "SAcmb",      "SDcmb",          "Sccmb",       "Rename",
    "HVlab1",   "Combo3",       "CopyVolume", "TypeofSched",    "Combo4",      "Week",
    "Combo5",   "Daily",        "Combo2",     "DAcmb",          "DDcmb",       "DECmb",
    "Monthly",  "Combo6",       "DAcmb6",     "DDCmb6",         "DECmb6",      "SHlab1",
    "SHlab2",   "HVACGRID1",    "HVACGRID2",  "HVACGRID1_Fill", "Fill_Option", "HVACGRID_Clear",
    "IDLcheck", "IDLChecktext", "ILDName",    "Heatframe",      "Leff",        "Lval",
    "Lper",     "ByPassframe",  "Option1_0",  "Option1_1",      "Scmd1",       "Scmd2",
    "Command1"};

// refresh() empties and refills these combo boxes. build() must have made each of them, as
// refresh() uses the search result without a null test.
const char* const kLists[] = {"Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6"};

const QColor kHourCells(238, 238, 224);
const char* const kFillTip = "To clear cells in a column use the character \"X\"";

// Twips of the form's layout to pixels of a 96-dpi screen.
int pixels(int twips) {
    // An inch has 1440 twips, so a pixel is 1440 / 96 = 15 of them. The division drops the rest:
    // 1000 twips give 66 pixels.
    return twips / 15;
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption, QButtonGroup* group,
                    int id) {
    auto* r = new QRadioButton(qs(caption), parent);
    r->setObjectName(QString::fromLatin1(name));
    // The id is what idClicked hands to the editor and what refresh() finds the button by, so it
    // must equal the editor's value for that choice.
    group->addButton(r, id);
    return r;
}

}  // namespace

KeyPress gridKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    // Combinations with Ctrl, Alt or Meta give an empty KeyPress, so that a shortcut is not read
    // as an entry. Shift and the keypad flag are not in the mask, so keypad digits count like the
    // others.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return {GridKey::Digit, static_cast<char>('0' + (key - Qt::Key_0))};
    switch (key) {
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return {GridKey::Point};
        case Qt::Key_Minus:
            return {GridKey::Minus};
        case Qt::Key_X:
            return {GridKey::LetterX};
        case Qt::Key_Left:
            return {GridKey::Left};
        case Qt::Key_Right:
            return {GridKey::Right};
        case Qt::Key_Up:
            return {GridKey::Up};
        case Qt::Key_Down:
            return {GridKey::Down};
        case Qt::Key_Escape:
            return {GridKey::Escape};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {GridKey::Enter};
        case Qt::Key_Backspace:
            return {GridKey::Backspace};
        case Qt::Key_Delete:
            return {GridKey::Delete};
        case Qt::Key_PageUp:
            return {GridKey::PageUp};
        case Qt::Key_PageDown:
            return {GridKey::PageDown};
        case Qt::Key_Home:
            return {GridKey::Home};
        case Qt::Key_End:
            return {GridKey::End};
        default:
            return {};
    }
}

HvacForm::HvacForm(const AppState& state, Prompter& prompter, HvacDialogs& dialogs, QWidget* parent)
    : QDialog(parent), editor_(state, prompter, dialogs) {
    setObjectName(QStringLiteral("HVAC"));
    setWindowTitle(qs(kEditorTitle));
}

HvacForm::~HvacForm() = default;

QTableWidget* HvacForm::grid(HvacEditor::GridId id) const {
    return id == HvacEditor::Loads ? loads_ : id == HvacEditor::Openings ? openings_ : fill_;
}

bool HvacForm::load() {
    // The order matters: build() takes the numbers of grid columns from the editor, so the case is
    // read first, and the editor's load() needs the grids that build() makes. After a false the
    // form is not ready to be shown.
    if (!editor_.readCase()) return false;
    build();
    if (!editor_.load({*loadsGrid_, *openingsGrid_, *fillGrid_})) return false;
    refresh();
    return true;
}

// titles tells the two hourly grids from the fill row: it shows the header, aligns the values to
// the right and makes column 0 the hour column.
QTableWidget* HvacForm::makeGrid(const char* name, int rows, int columns, bool titles) {
    auto* t = new QTableWidget(rows, columns, this);
    t->setObjectName(QString::fromLatin1(name));
    t->verticalHeader()->hide();
    t->horizontalHeader()->setVisible(titles);
    t->horizontalHeader()->setFixedHeight(t->horizontalHeader()->sizeHint().height());
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setHighlightSections(false);
    t->horizontalHeader()->setSectionsClickable(false);
    t->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The grid does not edit cells itself: the editor builds their text from the keys.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    // layOutGrids() makes each table large enough for its rows and visible columns, so there is
    // nothing to scroll.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setWordWrap(false);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Each cell gets an item at once, so later code can use item() without a null test.
            // The table owns the items.
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (titles) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (titles && c == 0) {
                // The hour column is a title column: it is never current.
                item->setFlags(Qt::NoItemFlags);
                item->setBackground(palette().button());
                item->setForeground(palette().buttonText());
                item->setTextAlignment(Qt::AlignCenter);
            }
            t->setItem(r, c, item);
        }
    // Key presses pass through HvacForm::eventFilter() before the table handles them.
    t->installEventFilter(this);
    shell::keyboardGrid(t);
    return t;
}

void HvacForm::build() {
    auto* top = new QHBoxLayout;
    auto column = [&](std::initializer_list<QWidget*> widgets, QLayout* buttons = nullptr) {
        auto* c = new QVBoxLayout;
        for (QWidget* w : widgets) c->addWidget(w);
        if (buttons) c->addLayout(buttons);
        c->addStretch();
        top->addLayout(c);
    };
    auto combo = [&](const char* name, int width) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(width);
        return c;
    };
    auto button = [&](const char* name, const char* caption) {
        return shell::makeButton(this, name, caption);
    };
    auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* r = new QHBoxLayout;
        for (QWidget* w : widgets) r->addWidget(w);
        r->addStretch();
        return r;
    };

    // combos[k] holds the box named Combo with the number k + 1, not the k-th one made, because
    // the table of click functions below is matched by index.
    QComboBox* combos[6];
    combos[0] = combo("Combo1", 160);
    column({makeLabel(this, "Calender", "Schedules"), combos[0]},
           row({button("SAcmb", "&Add"), button("SDcmb", "D&elete"), button("Sccmb", "Co&py"),
                button("Rename", "&Rename")}));
    combos[2] = combo("Combo3", 110);
    column({makeLabel(this, "HVlab1", "Volume"), combos[2]}, row({button("CopyVolume", "Cop&y")}));
    combos[3] = combo("Combo4", 140);
    column({makeLabel(this, "TypeofSched", "Type of operating periods "), combos[3]});
    // The three period panels share one place: only the shown kind's is visible.
    auto* periods = new QGridLayout;
    periods->addWidget(makeLabel(this, "Week", "Weekend/Weekday"), 0, 0, 1, 3);
    periods->addWidget(makeLabel(this, "Daily", "Daily operating periods"), 0, 0, 1, 3);
    periods->addWidget(makeLabel(this, "Monthly", "Monthly operating periods"), 0, 0, 1, 3);
    combos[4] = combo("Combo5", 130);
    combos[1] = combo("Combo2", 130);
    combos[5] = combo("Combo6", 130);
    // Combo5, Combo2 and Combo6 lie in the same cell; refresh() shows or hides each as the editor
    // says.
    for (int k : {4, 1, 5}) periods->addWidget(combos[k], 1, 0, 1, 3);
    // Every access key of the form is its own: &Ok and &Cancel keep theirs,
    // the copies and the period buttons take another letter of their
    // caption. The daily and the monthly buttons share their keys: only one
    // kind is shown at a time.
    const char* dailyButtons[][2] = {{"DAcmb", "A&dd"}, {"DDcmb", "Dele&te"}, {"DECmb", "Ed&it"}};
    const char* monthlyButtons[][2] = {
        {"DAcmb6", "A&dd "}, {"DDCmb6", "Dele&te "}, {"DECmb6", "Ed&it"}};
    for (int k = 0; k < 3; ++k) {
        periods->addWidget(button(dailyButtons[k][0], dailyButtons[k][1]), 2, k);
        periods->addWidget(button(monthlyButtons[k][0], monthlyButtons[k][1]), 2, k);
    }
    auto* periodColumn = new QVBoxLayout;
    periodColumn->addLayout(periods);
    periodColumn->addStretch();
    top->addLayout(periodColumn);
    top->addStretch();

    loads_ = makeGrid("HVACGRID1", kHours, 9, true);
    openings_ = makeGrid("HVACGRID2", kHours, 1 + editor_.openingColumns(), true);
    fill_ = makeGrid("HVACGRID1_Fill", 1, editor_.fillGridColumns(), false);
    fill_->setToolTip(QString::fromLatin1(kFillTip));
    for (int c = 0; c < 2; ++c) fill_->item(0, c)->setBackground(kHourCells);
    // The editor reaches the tables through these wrappers, so they must exist before load() hands
    // them over.
    loadsGrid_ = std::make_unique<shell::QtGrid>(loads_);
    openingsGrid_ = std::make_unique<shell::QtGrid>(openings_);
    fillGrid_ = std::make_unique<shell::QtGrid>(fill_);

    // Each grid's label takes the focus into it; the two hourly grids share
    // a place and a key.
    auto* loadsLabel = makeLabel(this, "SHlab1", "Ho&urly operating periods for loads");
    loadsLabel->setBuddy(loads_);
    auto* openingsLabel =
        makeLabel(this, "SHlab2",
                  "Ho&urly operating periods for internal doors / windows between volumes  (%)");
    openingsLabel->setBuddy(openings_);
    auto* fillLabel = makeLabel(this, "FillLabel", "Fill ro&w");
    fillLabel->setBuddy(fill_);
    auto* gridArea = new QGridLayout;
    // Without a gap between the rows the fill row lies directly under the grid whose columns it
    // matches.
    gridArea->setSpacing(0);
    gridArea->addWidget(loadsLabel, 0, 0);
    gridArea->addWidget(openingsLabel, 0, 0);
    gridArea->addWidget(loads_, 1, 0, Qt::AlignLeft);
    gridArea->addWidget(openings_, 1, 0, Qt::AlignLeft);
    gridArea->addWidget(fill_, 2, 0, Qt::AlignLeft);

    auto* fillButton = button("Fill_Option", "&Fill");
    fillButton->setToolTip(QString::fromLatin1(kFillTip));
    auto* idlCheck = new QCheckBox(QStringLiteral("ILDchec&k"), this);
    idlCheck->setObjectName(QStringLiteral("IDLcheck"));
    idlCheck->setToolTip(QStringLiteral(
        "If checked, internal loads will be read from a file, else the calender will be used "));
    auto* ildName = new QLineEdit(this);
    ildName->setObjectName(QStringLiteral("ILDName"));
    ildName->setMinimumWidth(260);
    auto* fillRow = new QHBoxLayout;
    fillRow->addWidget(fillLabel);
    fillRow->addWidget(fillButton);
    fillRow->addWidget(button("HVACGRID_Clear", "C&lear"));
    fillRow->addStretch();
    fillRow->addWidget(idlCheck);
    fillRow->addWidget(makeLabel(this, "IDLChecktext", "Internal loads from : "));
    fillRow->addWidget(ildName);

    // Each group keeps its own pair exclusive and turns a click into an id: 1 is yes and 0 is no
    // for the heat exchanger and the bypass, while for the view 0 is loads and 1 is openings.
    option1_ = new QButtonGroup(this);
    option2_ = new QButtonGroup(this);
    option3_ = new QButtonGroup(this);
    auto* heat = new QGroupBox(QStringLiteral("Heat e&xchanger"), this);
    heat->setObjectName(QStringLiteral("Heatframe"));
    auto* lval = new QLineEdit(heat);
    lval->setObjectName(QStringLiteral("Lval"));
    lval->setFixedWidth(48);
    auto* heatRow = new QHBoxLayout(heat);
    heatRow->addWidget(radio(heat, "Option2_1", "Yes", option2_, 1));
    heatRow->addWidget(radio(heat, "Option2_0", "No", option2_, 0));
    heatRow->addSpacing(16);
    heatRow->addWidget(makeLabel(heat, "Leff", "Efficiency"));
    heatRow->addWidget(lval);
    heatRow->addWidget(makeLabel(heat, "Lper", "%"));
    auto* bypass = new QGroupBox(QStringLiteral("&Bypass function"), this);
    bypass->setObjectName(QStringLiteral("ByPassframe"));
    auto* bypassRow = new QHBoxLayout(bypass);
    bypassRow->addWidget(radio(bypass, "Option3_1", "Yes", option3_, 1));
    bypassRow->addWidget(radio(bypass, "Option3_0", "No", option3_, 0));
    auto* views = new QGridLayout;
    // The two views' switches share a place and a key: only one is shown.
    views->addWidget(radio(this, "Option1_0", "&Go to loads", option1_, 0), 0, 0, Qt::AlignRight);
    auto* openingsView =
        radio(this, "Option1_1", "&Go to defined openings between volumes", option1_, 1);
    openingsView->setToolTip(
        QStringLiteral("The input form for the definition of possible openings between internal "
                       "volumes is set in the calendar for volume 1."));
    views->addWidget(openingsView, 0, 0, Qt::AlignRight);
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(heat);
    settingsRow->addWidget(bypass);
    settingsRow->addStretch();
    settingsRow->addLayout(views);

    auto* okButton = button("Scmd1", "&Ok");
    auto* cancelButton = button("Scmd2", "&Cancel");
    auto* helpButton = button("Command1", "&Help");
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(helpButton);
    buttonRow->addStretch();
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    // The window takes the size its layout asks for, so it follows when refresh() hides panels or
    // layOutGrids() changes the grids. The user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addLayout(gridArea);
    layout->addLayout(fillRow);
    layout->addLayout(settingsRow);
    layout->addLayout(buttonRow);

    // The user's actions go to the editor; the form then shows its state.
    void (HvacEditor::* clicks[6])(int) = {&HvacEditor::clickCombo1, &HvacEditor::clickCombo2,
                                           &HvacEditor::clickCombo3, &HvacEditor::clickCombo4,
                                           &HvacEditor::clickCombo5, &HvacEditor::clickCombo6};
    for (int k = 0; k < 6; ++k)
        connect(combos[k], &QComboBox::activated, this, [this, click = clicks[k]](int index) {
            (editor_.*click)(index);
            refresh();
        });
    // Each name must be the object name given to a button above. Without a match findChild() gives
    // null and the command is not connected.
    const std::pair<const char*, void (HvacEditor::*)()> commands[] = {
        {"SAcmb", &HvacEditor::clickSAcmb},           {"SDcmb", &HvacEditor::clickSDcmb},
        {"Sccmb", &HvacEditor::clickSccmb},           {"Rename", &HvacEditor::clickRename},
        {"CopyVolume", &HvacEditor::clickCopyVolume}, {"DAcmb", &HvacEditor::clickDAcmb},
        {"DDcmb", &HvacEditor::clickDDcmb},           {"DECmb", &HvacEditor::clickDECmb},
        {"DAcmb6", &HvacEditor::clickDAcmb6},         {"DDCmb6", &HvacEditor::clickDDCmb6},
        {"DECmb6", &HvacEditor::clickDECmb6},         {"Fill_Option", &HvacEditor::clickFill},
        {"HVACGRID_Clear", &HvacEditor::clickClear},  {"Command1", &HvacEditor::clickHelp}};
    // C++17 does not let a lambda capture a structured binding by its plain name, so command is
    // copied into a capture of its own.
    for (const auto& [name, command] : commands)
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                [this, command = command] {
                    (editor_.*command)();
                    refresh();
                });
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    // idClicked comes from the user's click and not from setChecked(), so the choices that
    // refresh() sets do not return to the editor.
    connect(option1_, &QButtonGroup::idClicked, this, [this](int id) {
        editor_.clickOption1(id);
        refresh();
    });
    connect(option2_, &QButtonGroup::idClicked, this, [this](int id) {
        editor_.clickOption2(id);
        refresh();
    });
    connect(option3_, &QButtonGroup::idClicked, this, [this](int id) {
        editor_.clickOption3(id);
        refresh();
    });
    connect(idlCheck, &QCheckBox::clicked, this, [this](bool checked) {
        editor_.clickIDLcheck(checked);
        refresh();
    });
    // The internal-load file is a file name; the efficiency is text.
    connect(ildName, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.setLoadFileName(shell::pathBytes(text)); });
    // Like the file name, the text is stored without a refresh(), so typing changes nothing else
    // on the form until the next action.
    connect(lval, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.setEfficiency(latin1(text)); });
    // A move to a cell, by a key or a click, and a click into the current
    // cell start a new entry there.
    for (auto id : {HvacEditor::Loads, HvacEditor::Openings, HvacEditor::Fill}) {
        // refreshing_ keeps a change of the current cell made during refresh() from counting as
        // the user's move. A click into another cell raises both signals, so the editor is told
        // twice.
        connect(grid(id), &QTableWidget::currentCellChanged, this, [this, id] {
            if (!refreshing_) editor_.userMovedCell(id);
        });
        connect(grid(id), &QTableWidget::cellPressed, this, [this, id] {
            if (!refreshing_) editor_.userMovedCell(id);
        });
    }
    shell::tabInLayoutOrder(this);
}

void HvacForm::layOutGrids() {
    const QFontMetrics fm = loads_->horizontalHeader()->fontMetrics();
    // A column gets its layout width or the width of its title plus 12 pixels, whichever is more:
    // 900 twips are 60 pixels, but a title of 70 pixels makes the column 82.
    auto fit = [&](const QString& title, int twips) {
        return std::max(pixels(twips), fm.horizontalAdvance(title) + 12);
    };
    std::vector<int> loadsWidths, openingWidths;
    for (int c = 0; c < loads_->columnCount(); ++c)
        loadsWidths.push_back(
            fit(qs(kLoadsTitles[static_cast<size_t>(c)]), kLoadsWidths[static_cast<size_t>(c)]));
    // The hour column also holds the two hour cells of the fill row.
    loadsWidths[0] =
        std::max(loadsWidths[0], 2 * (fm.horizontalAdvance(QStringLiteral("24")) + 12));
    // Both grids get the same hour column, so the two hour cells of the fill row fit under either.
    openingWidths.push_back(loadsWidths[0]);
    for (int c = 1; c < openings_->columnCount(); ++c) {
        const QTableWidgetItem* title = openings_->horizontalHeaderItem(c);
        openingWidths.push_back(fit(title ? title->text() : QString(), kOpeningWidth));
    }
    auto size = [](QTableWidget* t, const std::vector<int>& widths) {
        int width = 2 * t->frameWidth();
        for (size_t c = 0; c < widths.size(); ++c) {
            t->setColumnWidth(static_cast<int>(c), widths[c]);
            if (!t->isColumnHidden(static_cast<int>(c))) width += widths[c];
        }
        int height = 2 * t->frameWidth() + t->verticalHeader()->length();
        // isHidden() tells whether the header itself was hidden. isVisible() would be false for
        // each header before the form is on screen, which is when load() first refreshes, and the
        // table would come out too low.
        if (!t->horizontalHeader()->isHidden()) height += t->horizontalHeader()->height();
        t->setFixedSize(width, height);
    };
    size(loads_, loadsWidths);
    size(openings_, openingWidths);
    // Fill column j lies under grid column j - 1; the two hour cells share
    // the width of the hour column.
    const std::vector<int>& under = editor_.view() == 0 ? loadsWidths : openingWidths;
    // An hour width of 45 splits into 22 and 23, which keeps the sum when the width is odd. Grid
    // widths of 45, 60 and 70 thus give 22, 23, 60 and 70.
    std::vector<int> fillWidths{under[0] / 2, under[0] - under[0] / 2};
    fillWidths.insert(fillWidths.end(), under.begin() + 1, under.end());
    // The fill row can have more columns than the current view needs. The extra ones get width 0,
    // and those from fillColumns() on are hidden before size() runs, as it leaves hidden columns
    // out of the total.
    fillWidths.resize(static_cast<size_t>(fill_->columnCount()), 0);
    for (int c = 0; c < fill_->columnCount(); ++c)
        fill_->setColumnHidden(c, c >= editor_.fillColumns());
    fill_->horizontalHeader()->hide();
    size(fill_, fillWidths);
}

void HvacForm::refresh() {
    // Stays set until the last line, since the steps between can raise cell signals. A return in
    // the middle would leave it set, and the editor would no longer hear of the user's moves.
    refreshing_ = true;
    // Applies the visible and enabled states by name. The grids are in this list too, but the loop
    // after it sets their enabled state again and so has the last word.
    for (const char* name : kFormControls)
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) {
            const ControlState s = editor_.control(name);
            w->setVisible(s.visible);
            w->setEnabled(s.enabled);
        }
    // No table on screen: the grids take no input.
    for (QTableWidget* t : {loads_, openings_, fill_}) t->setEnabled(editor_.gridsTakeInput());
    for (const char* name : kLists) {
        auto* list = findChild<QComboBox*>(QString::fromLatin1(name));
        // The list is rebuilt whole on each refresh, blocked so that clearing it and setting the
        // index raise no signals. An index of -1 shows no item.
        const QSignalBlocker block(list);
        list->clear();
        for (const std::string& item : editor_.listItems(name)) list->addItem(qs(item));
        list->setCurrentIndex(editor_.listIndex(name));
    }
    {
        auto* check = findChild<QCheckBox*>(QStringLiteral("IDLcheck"));
        const QSignalBlocker block(check);
        check->setChecked(editor_.loadsFromFile());
    }
    auto* ildName = findChild<QLineEdit*>(QStringLiteral("ILDName"));
    // Written only when it differs, so that the cursor does not jump in a box the user is typing
    // in. The same holds for the efficiency below.
    if (shell::pathBytes(ildName->text()) != editor_.loadFileName())
        ildName->setText(shell::qpath(editor_.loadFileName()));
    auto* lval = findChild<QLineEdit*>(QStringLiteral("Lval"));
    if (latin1(lval->text()) != editor_.efficiency()) lval->setText(qs(editor_.efficiency()));
    // view() must be 0 or 1, the ids given in build(); for another value button() returns null.
    option1_->button(editor_.view())->setChecked(true);
    option2_->button(editor_.heatExchanger() ? 1 : 0)->setChecked(true);
    option3_->button(editor_.bypass() ? 1 : 0)->setChecked(true);
    layOutGrids();
    // Comes after the states are applied, because a disabled widget cannot take the focus and the
    // steps above may just have enabled it.
    const std::string focus = editor_.takeFocusRequest();
    if (!focus.empty())
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(focus.c_str()))) w->setFocus();
    refreshing_ = false;
}

bool HvacForm::ok() {
    // When the editor refuses, its state or its focus request may have changed, so the form is
    // brought up to date and stays open.
    if (!editor_.clickOk()) {
        refresh();
        return false;
    }
    // Set before closing, so that a reject() arriving meanwhile goes to QDialog and does not ask
    // the editor a second time.
    closing_ = true;
    accept();
    return true;
}

bool HvacForm::cancel() {
    if (!editor_.clickCancel()) {
        refresh();
        return false;
    }
    closing_ = true;
    QDialog::reject();
    return true;
}

// Qt calls this for Escape and the close box, which makes both act like the Cancel button: a
// refusal by the editor keeps the form open.
void HvacForm::reject() {
    if (closing_)
        QDialog::reject();
    else
        cancel();
}

bool HvacForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        for (auto id : {HvacEditor::Loads, HvacEditor::Openings, HvacEditor::Fill})
            if (watched == grid(id)) {
                const auto* key = static_cast<QKeyEvent*>(event);
                // The editor's answer decides who gets the key: true keeps it from the table,
                // false lets the table handle it.
                return editor_.keyDown(id, gridKeyOf(key->key(), key->modifiers()));
            }
    return QDialog::eventFilter(watched, event);
}

void openHvacEditor(shell::ShellContext& context, QWidget* parent) {
    // Without a case directory there is nothing to edit, so the command does nothing.
    if (context.state.CurCaseDir.empty()) return;
    // dialogs is declared before form because the form's editor is given a reference to it, and so
    // it is destroyed after the form. Its parent can only be set once the form exists; the small
    // dialogs then belong to the form.
    QtHvacDialogs dialogs(context.prompter, [&context](int topic) { context.help(topic); });
    HvacForm form(context.state, context.prompter, dialogs, parent);
    dialogs.setParent(&form);
    if (form.load()) shell::runCentred(form);
}

void connectHvacCommands(shell::MainWindow& window, shell::ShellContext& context) {
    // The lambda keeps references, so window and context must live as long as the command can be
    // raised.
    window.connectCommand("M_IHCI", [&window, &context] { openHvacEditor(context, &window); });
}

}  // namespace zomar::hvac
