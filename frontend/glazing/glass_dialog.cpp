/*
 * Shows the glass types of a GlassTypesEditor and passes the user's actions to it. Text and
 * choices go to the editor as they are entered, while refresh copies the editor's state back into
 * the widgets, so the editor holds the data and the widgets only mirror it. Filling the widgets
 * sets off some of their own signals; refreshing_ tells those handlers to stay quiet. arrange
 * shows either the property boxes or the angle table, depending on the data type. When the editor
 * refuses something it leaves a focus request, which the next refresh carries out.
 */
#include "frontend/glazing/glass_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/qt_editor_frame.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_table.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::glazing {

using shell::qs;

namespace {

// The captions and units of Text3 to Text5 and the heading, by data type.
struct Arrangement {
    const char* heading;
    std::array<const char*, 3> caption;  // nullptr: hidden
    // Never nullptr, also where the caption is hidden: the constructor measures each unit without
    // testing it.
    std::array<const char*, 3> unit;
};

// Any type other than "2" and "3" gets the table arrangement. The arrangements are static, so the
// returned reference stays valid.
const Arrangement& arrangementFor(const std::string& type) {
    static const Arrangement table = {
        "Table for transm., Refl. front and back", {nullptr, nullptr, nullptr}, {"", "", ""}};
    static const Arrangement fresnel = {
        "Fresnel glass", {"thickness :", "refraction :", "extinction :"}, {"mm", "", "1/m"}};
    static const Arrangement normal = {"Fresnel glass : Normal transm. and refl.",
                                       {" transm. :", " refl. :", nullptr},
                                       {"%", "%", ""}};
    if (type == "2") return fresnel;
    if (type == "3") return normal;
    return table;
}

}  // namespace

// The confirm callback keeps a reference to the editor, which must therefore outlive the dialog;
// the mode is copied.
std::unique_ptr<shell::FormDialog> makeAddAngleDialog(AngleMode mode, const AngleForm& form,
                                                      GlassTypesEditor& editor, Prompter& prompter,
                                                      QWidget* parent) {
    // The field's number is its enum value and its first text comes from the form, so an edit
    // opens with the row's present values.
    auto field = [&](AngleField f, const char* label) {
        return shell::FormField{static_cast<int>(f), angleFieldName(f), label, 32767, 70, form[f]};
    };
    return std::make_unique<shell::FormDialog>(
        shell::FormLayout{"AddAngle", rowModeCaption(mode), "", "", "OK", true, &prompter},
        std::vector<shell::FormField>{field(AngleField::transm, "Transmission :"),
                                      field(AngleField::Absf, "Reflect. front : "),
                                      field(AngleField::Absb, "Reflect. back :")},
        shell::formConfirm<AngleForm, AngleField>(
            [&editor, mode](const AngleForm& f, std::optional<AngleField>* focus) {
                return editor.confirmAngle(mode, f, focus);
            }),
        parent);
}

// Builds and connects the widgets but shows no glass yet; that waits for load. The editor is
// constructed from the same state and prompter that the shell context holds.
GlassTypesDialog::GlassTypesDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context), editor_(context.state, context.prompter) {
    setObjectName(QStringLiteral("Glass_types"));
    setWindowTitle(qs(kGlassTitle));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setFixedSize(180, 250);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // refresh sets the list's current row itself, which raises this signal; without the flag
        // it would call selectEntry and refresh again from within. A negative row means that the
        // list has no current item.
        if (refreshing_ || row < 0) return;
        // A click selects its item after this signal: when the glass shown
        // stays (a refused change), it gets the highlight back once the
        // click is done.
        if (!selectEntry(row)) QTimer::singleShot(0, this, [this] { refresh(); });
    });
    auto* add = shell::makeButton(this, "Command1", "&Add");
    auto* remove = shell::makeButton(this, "Command2", "Dele&te");
    // The refresh follows a refused add as well, because it is what moves the focus to the field
    // the editor complained about.
    connect(add, &QPushButton::clicked, this, [this] {
        editor_.addGlass();
        refresh();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        editor_.deleteGlass();
        refresh();
    });

    auto textBox = [this](const char* name, int width) {
        auto* box = new shell::SelectAllLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedWidth(width);
        return box;
    };
    front_ = textBox("text1", 60);
    back_ = textBox("Text2", 60);
    // textEdited is raised by typing but not by setText, so refresh can fill the box without the
    // text coming back to the editor as a change.
    connect(front_, &QLineEdit::textEdited, this,
            [this](const QString& t) { editor_.setFront(shell::latin1(t)); });
    connect(back_, &QLineEdit::textEdited, this,
            [this](const QString& t) { editor_.setBack(shell::latin1(t)); });

    dataType_ = new QComboBox(this);
    dataType_->setObjectName(QStringLiteral("Combo1"));
    dataType_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // activated is raised only by a choice of the user, not by setCurrentIndex in refresh. Index 0
    // stands for data type "1". The texts do not change with the type, so arranging the fields is
    // enough.
    connect(dataType_, &QComboBox::activated, this, [this](int index) {
        editor_.setDataType(std::to_string(index + 1));
        arrange();
    });

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("Label8"));
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    const char* names[] = {"Text3", "Text4", "Text5"};
    auto* propertyGrid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        property_[static_cast<size_t>(i)] = textBox(names[i], 80);
        propertyCaption_[static_cast<size_t>(i)] = new QLabel(this);
        propertyUnit_[static_cast<size_t>(i)] = new QLabel(this);
        propertyGrid->addWidget(propertyCaption_[static_cast<size_t>(i)], i, 0);
        propertyGrid->addWidget(property_[static_cast<size_t>(i)], i, 1);
        propertyGrid->addWidget(propertyUnit_[static_cast<size_t>(i)], i, 2);
        // i is captured by value, so each box keeps its own property index after the loop has
        // moved on.
        connect(property_[static_cast<size_t>(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& t) { editor_.setProperty(i, shell::latin1(t)); });
    }
    propertyGrid->setColumnStretch(3, 1);

    properties_ = new QLabel(QStringLiteral("&Properties"), this);
    grid_ = shell::makeLibraryTable(this, "Grid1", {"Angle", "Transm. %", "Refl.f. %", "Refl.b. %"},
                                    {900, 1000, 900, 900}, kAngleRows);
    properties_->setBuddy(grid_);
    // Selecting the row in refresh raises this signal too; the flag keeps that from being taken
    // for a click.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (refreshing_ || row < 0) return;
        editor_.setAngleRow(row);
    });
    const char* angleNames[] = {"Command4", "Command5", "Command6", "Command7"};
    // "&Edit" keeps its key; the angle rows' Delete takes another letter, as
    // the glass types' "Dele&te" has T.
    const char* angleCaptions[] = {"A&dd", "&Insert", "De&lete", "&Edit"};
    for (int i = 0; i < 4; ++i)
        angleButtons_[static_cast<size_t>(i)] =
            shell::makeButton(this, angleNames[i], angleCaptions[i]);
    connect(angleButtons_[0], &QPushButton::clicked, this, [this] { angle(AngleMode::Add); });
    connect(angleButtons_[1], &QPushButton::clicked, this, [this] { angle(AngleMode::Insert); });
    connect(angleButtons_[2], &QPushButton::clicked, this, [this] {
        editor_.deleteAngle();
        refresh();
    });
    connect(angleButtons_[3], &QPushButton::clicked, this, [this] { angle(AngleMode::Edit); });

    // OK closes the dialog only if pressOk succeeds. Cancel calls reject directly, so the editor's
    // changes are not written to the file.
    const shell::FootButtons foot = shell::makeFootButtons(
        this, {"Command3", "Command8", "Command9", "&Ok"}, [this] { pressOk(); },
        [this] { reject(); }, [this] { context_.help(kHelpGlass); });

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Existing glasses"), this));
    left->addWidget(list_);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    left->addLayout(listButtons);
    left->addStretch();

    auto* emittance = new QHBoxLayout;
    emittance->addWidget(new QLabel(QStringLiteral("Emittance "), this));
    emittance->addWidget(new QLabel(QStringLiteral("front :"), this));
    emittance->addWidget(front_);
    emittance->addWidget(new QLabel(QStringLiteral("back :"), this));
    emittance->addWidget(back_);
    emittance->addWidget(new QLabel(QStringLiteral("%"), this));
    emittance->addStretch();
    auto* type = new QHBoxLayout;
    type->addWidget(new QLabel(QStringLiteral("Data type :"), this));
    type->addWidget(dataType_);
    type->addStretch();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(grid_);
    auto* angleColumn = new QVBoxLayout;
    for (QPushButton* b : angleButtons_) angleColumn->addWidget(b);
    angleColumn->addStretch();
    angleRow->addLayout(angleColumn);
    angleRow->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(emittance);
    right->addLayout(type);
    right->addWidget(line);
    right->addWidget(heading_);
    right->addLayout(propertyGrid);
    right->addWidget(properties_);
    right->addLayout(angleRow);
    right->addStretch();

    // The fields that come and go with the data type keep their room: the
    // dialog has one size for every data type.
    std::vector<QWidget*> changing{properties_, grid_};
    for (QPushButton* b : angleButtons_) changing.push_back(b);
    for (size_t i = 0; i < 3; ++i)
        for (QWidget* w :
             {static_cast<QWidget*>(property_[i]), static_cast<QWidget*>(propertyCaption_[i]),
              static_cast<QWidget*>(propertyUnit_[i])})
            changing.push_back(w);
    for (QWidget* w : changing) {
        // sizePolicy returns a copy, so the changed policy has to be set back on the widget to
        // take effect.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // The captions and units take the width of the longest of any data type.
    int captionWidth = 0, unitWidth = 0;
    // Measuring all three arrangements in advance keeps the columns from shifting when the type
    // changes. Hidden captions are skipped as they have no text.
    for (const char* dataType : {"1", "2", "3"}) {
        const Arrangement& a = arrangementFor(dataType);
        for (size_t i = 0; i < 3; ++i) {
            if (a.caption[i])
                captionWidth =
                    std::max(captionWidth,
                             fontMetrics().horizontalAdvance(QString::fromLatin1(a.caption[i])));
            unitWidth = std::max(unitWidth,
                                 fontMetrics().horizontalAdvance(QString::fromLatin1(a.unit[i])));
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        propertyCaption_[i]->setMinimumWidth(captionWidth + 4);
        propertyUnit_[i]->setMinimumWidth(unitWidth + 4);
    }
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    shell::layOutAboveFoot(this, top, foot);
}

// The widgets are filled only after a successful read; on false the caller has a dialog without
// data and the editor has dealt with the message.
bool GlassTypesDialog::load() {
    if (!editor_.load()) return false;
    refresh();
    return true;
}

// Changes only what is visible, not the editor's texts: a property hidden under one data type is
// there again when the user switches back.
void GlassTypesDialog::arrange() {
    const Arrangement& a = arrangementFor(editor_.form().dataType);
    heading_->setText(QString::fromLatin1(a.heading));
    // The table arrangement is recognised by its missing first caption, so an arrangement with
    // property boxes must caption the first of them.
    const bool table = a.caption[0] == nullptr;
    for (int i = 0; i < 3; ++i) {
        // Decided box by box: type "3" has two captions, so its third box is hidden while the
        // first two stay.
        const bool shown = a.caption[static_cast<size_t>(i)] != nullptr;
        property_[static_cast<size_t>(i)]->setVisible(shown);
        property_[static_cast<size_t>(i)]->setEnabled(shown);
        propertyCaption_[static_cast<size_t>(i)]->setVisible(shown);
        propertyUnit_[static_cast<size_t>(i)]->setVisible(shown);
        if (shown) {
            propertyCaption_[static_cast<size_t>(i)]->setText(
                QString::fromLatin1(a.caption[static_cast<size_t>(i)]));
            propertyUnit_[static_cast<size_t>(i)]->setText(
                QString::fromLatin1(a.unit[static_cast<size_t>(i)]));
        }
    }
    properties_->setVisible(table);
    grid_->setVisible(table);
    for (QPushButton* b : angleButtons_) b->setVisible(table);
}

// Copies the whole state of the editor into the widgets. It is called after each action that may
// change the glass, the list or the angle rows, and also after refusals, to undo what the widgets
// show by themselves.
void GlassTypesDialog::refresh() {
    refreshing_ = true;
    shell::showItems(list_, editor_.names());
    list_->setCurrentRow(editor_.current());
    const GlassForm& f = editor_.form();
    auto set = [](QLineEdit* box, const std::string& text) {
        // Setting a text moves the cursor to the end and drops the box's undo history, so a box
        // that already shows the right text is left alone.
        if (box->text() != qs(text)) box->setText(qs(text));
    };
    set(front_, f.front);
    set(back_, f.back);
    for (int i = 0; i < 3; ++i)
        set(property_[static_cast<size_t>(i)], f.property[static_cast<size_t>(i)]);
    // Type "1" is index 0. The clamp keeps the index within the three entries for any other text:
    // a leading 7 would give 6 and is held at 2.
    dataType_->setCurrentIndex(std::clamp(LeadingInteger(f.dataType) - 1, 0, 2));
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> angles = editor_.angleColumn();
    // All kAngleRows rows are handed over, used or not; angleColumn has been brought to the same
    // length, so each r has an entry.
    for (int r = 0; r < kAngleRows; ++r) {
        const auto& v = f.angle[static_cast<size_t>(r)];
        rows.push_back({angles[static_cast<size_t>(r)], v[0], v[1], v[2]});
    }
    shell::showRows(grid_, rows, editor_.angleRow(), kAngleRows);
    refreshing_ = false;
    // Reads the data type from the editor, so visibility is right before the focus is set below; a
    // hidden box could not take it.
    arrange();
    // Taking the request also clears it, so a later refresh does not pull the cursor away from
    // where the user is working.
    if (const auto focus = editor_.takeFocusRequest()) {
        if (QLineEdit* box = focusField(*focus)) {
            box->setFocus();
            box->selectAll();
        }
    }
}

// Returns the text box for the caller to focus and select. The combo box is no QLineEdit, so it
// gets the focus here and the caller receives nullptr.
QLineEdit* GlassTypesDialog::focusField(GlassFocus focus) const {
    switch (focus) {
        case GlassFocus::Front:
            return front_;
        case GlassFocus::Back:
            return back_;
        case GlassFocus::Text3:
            return property_[0];
        case GlassFocus::Text4:
            return property_[1];
        case GlassFocus::Text5:
            return property_[2];
        case GlassFocus::Combo1:
            dataType_->setFocus();
            break;
    }
    return nullptr;
}

// Refreshes on both outcomes: on success to show the new glass, on refusal to put the list back on
// the old one and the focus on the failing field.
bool GlassTypesDialog::selectEntry(int index) {
    const bool shown = editor_.selectEntry(index);
    refresh();
    return shown;
}

// Add and Insert start from an empty form, Edit from the current row. The dialog's OK has already
// changed the editor by the time runModal returns, so all that remains is to show the result,
// which is harmless after a cancel.
void GlassTypesDialog::angle(AngleMode mode) {
    if (!editor_.startAngle(mode)) return;
    auto dialog =
        makeAddAngleDialog(mode, mode == AngleMode::Edit ? editor_.currentAngle() : AngleForm{},
                           editor_, context_.prompter, this);
    runModal(*dialog);
    refresh();
}

// The dialog closes only after the editor has written the file. On a refusal it stays open, and
// the refresh carries out the focus request of a failed check.
bool GlassTypesDialog::pressOk() {
    if (!editor_.ok()) {
        refresh();
        return false;
    }
    accept();
    return true;
}

}  // namespace zomar::glazing
