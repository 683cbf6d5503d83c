/*
 * Shows the general parameters as line edits and radio buttons, while the values themselves stay
 * in the editor. Each edit or click goes to the editor first, and refresh() then copies the whole
 * form back to the widgets, because one choice can change another field: No for external IR puts
 * 15.0 into Exter. The constructor only builds and connects the widgets, so load() must follow to
 * fill them.
 */
#include "frontend/site/genpars_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/shell/qt_editor_frame.h"
#include "platform/qt/qt_text.h"

namespace zomar::site {

using shell::qs;

GenParsDialog::GenParsDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context), editor_(context.state, context.prompter) {
    setObjectName(QStringLiteral("GenPars"));
    setWindowTitle(QStringLiteral("General Parameters"));
    // The boxes are made in the order of GenParsField, so that a field's value is also its index
    // in fields_.
    for (int i = 0; i < kGenParsFieldCount; ++i) {
        auto* box = new shell::SelectAllLineEdit(this);
        const auto f = static_cast<GenParsField>(i);
        box->setObjectName(QString::fromLatin1(genParsFieldName(f)));
        box->setFixedWidth(70);
        // textEdited comes only from the user's typing, not from setText(), so refresh() can write
        // to the box without calling this handler again.
        connect(box, &QLineEdit::textEdited, this, [this, f](const QString& text) {
            editor_.setText(f, shell::latin1(text));
            refresh();
        });
        fields_[i] = box;
    }

    // The group makes the two IR buttons exclusive; Calculate and Set need none, as they share the
    // frame as parent and exclude each other through it.
    auto* irGroup = new QButtonGroup(this);
    const char* irCaptions[] = {"&Yes", "&No"};
    auto* irRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        ir_[i] = new QRadioButton(QString::fromLatin1(irCaptions[i]), this);
        ir_[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        irGroup->addButton(ir_[i]);
        irRow->addWidget(ir_[i]);
        // clicked is not sent by setChecked(), so refresh() does not count as a choice. This
        // matters because choosing an option overwrites Exter.
        connect(ir_[i], &QRadioButton::clicked, this, [this, i] {
            editor_.chooseExternalIR(i == 0);
            refresh();
        });
    }
    irRow->addStretch();

    auto* frame = new QGroupBox(QStringLiteral("&Interior"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    calculate_ = new QRadioButton(QStringLiteral("Calculate"), frame);
    calculate_->setObjectName(QStringLiteral("Option2"));
    set_ = new QRadioButton(QStringLiteral("Set"), frame);
    set_->setObjectName(QStringLiteral("Option3"));
    QLineEdit* inter = fields_[static_cast<int>(GenParsField::Inter)];
    // The loop above made this box a child of the dialog; it moves into the frame to stand beside
    // Set, which unlocks it.
    inter->setParent(frame);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(calculate_);
    frameLayout->addWidget(set_);
    frameLayout->addWidget(inter);
    frameLayout->addWidget(new QLabel(QStringLiteral("W/m2,K"), frame));
    connect(calculate_, &QRadioButton::clicked, this, [this] {
        editor_.chooseCalculate(true);
        refresh();
    });
    connect(set_, &QRadioButton::clicked, this, [this] {
        editor_.chooseCalculate(false);
        refresh();
    });

    auto* grid = new QGridLayout;
    // A null field or unit leaves its column empty; row 3 passes both as null and is only a
    // heading.
    auto row = [&](int r, const char* caption, QWidget* field, const char* unit) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        if (field) grid->addWidget(field, r, 1);
        if (unit) grid->addWidget(new QLabel(QString::fromLatin1(unit), this), r, 2);
    };
    grid->addWidget(new QLabel(QStringLiteral("External IR radiation:"), this), 0, 0);
    grid->addLayout(irRow, 0, 1, 1, 2);
    row(1, "Ground reflectivity:", fields_[static_cast<int>(GenParsField::Reflect)], "%");
    row(2, "Soil resistance:", fields_[static_cast<int>(GenParsField::RSoil)], "m2,K/W");
    row(3, "Convective film coefficients:", nullptr, nullptr);
    row(4, "Exterior:", fields_[static_cast<int>(GenParsField::Exter)], "W/m2,K");
    grid->addWidget(frame, 5, 0, 1, 3);
    row(6, "Loop first day:", fields_[static_cast<int>(GenParsField::Loops)], "times");

    const shell::FootButtons foot = shell::makeFootButtons(
        this, {}, [this] { pressOk(); }, [this] { reject(); },
        [this] { context_.help(kHelpGenPars); });
    shell::layOutAboveFoot(this, grid, foot, 8);
}

bool GenParsDialog::load() {
    if (!editor_.load()) return false;
    refresh();
    return true;
}

void GenParsDialog::refresh() {
    const GenParsForm& f = editor_.form();
    for (int i = 0; i < kGenParsFieldCount; ++i)
        if (fields_[i]->text() != qs(f.text[i])) fields_[i]->setText(qs(f.text[i]));
    // Qt ignores unchecking the checked button of an exclusive pair, so both are set: the one that
    // receives true unchecks the other.
    ir_[0]->setChecked(f.externalIR);
    ir_[1]->setChecked(!f.externalIR);
    calculate_->setChecked(f.calculate);
    set_->setChecked(!f.calculate);
    fields_[static_cast<int>(GenParsField::Inter)]->setEnabled(editor_.interEnabled());
    fields_[static_cast<int>(GenParsField::Exter)]->setStyleSheet(
        editor_.exterHighlighted() ? QStringLiteral("color: rgb(0, 0, 255);") : QString());
}

bool GenParsDialog::pressOk() {
    // fields_ is indexed by GenParsField, the type in which the editor's ok() and cancel() report
    // the field to focus.
    return shell::acceptOrFocus<GenParsField>(*this, editor_, fields_);
}

void GenParsDialog::reject() {
    shell::rejectOrFocus<GenParsField>(*this, editor_, fields_);
}

}  // namespace zomar::site
