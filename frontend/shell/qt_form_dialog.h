// An editor's add or edit dialog of text fields (AddOpaque, AddMoveIns,
// Addgas, AddAngle): a caption that tells its mode, an optional line above
// the fields, one labelled text box per field (each selects its whole text
// on entry), OK and Cancel. Its OK hands the texts to the editor's rule,
// which takes them or names the field to go to; the dialog holds no rule.
#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::shell {

struct FormField {
    int index;              // its place among the texts the rule gets
    const char* name;       // the designer name of the text box
    std::string label;      // the caption beside it
    int maxLength = 32767;  // characters that can be typed
    int width = 90;         // pixels
    std::string text;       // the text it opens with
    std::string unit = "";  // shown after the box; none when empty
};

struct FormLayout {
    const char* name;           // the dialog's designer name
    std::string caption;        // its mode
    std::string note;           // a line above the fields ("Material no: 48"); none when empty
    const char* noteName = "";  // the designer name of that line
    const char* okName = "Command1";
    bool disabledHelp = false;  // a "&Help" button (Command3) shown but disabled
};

class FormDialog : public QDialog {
public:
    // True when the editor took TEXTS (in field order); else FOCUS names the
    // field to go to (or stays negative). FIELDS are shown in their order and
// their texts handed over by their indexes (0 .. count - 1).
    using Confirm = std::function<bool(const std::vector<std::string>& texts, int* focus)>;

    FormDialog(const FormLayout& layout, const std::vector<FormField>& fields, Confirm confirm,
               QWidget* parent = nullptr)
        : QDialog(parent), confirm_(std::move(confirm)) {
        setObjectName(QString::fromLatin1(layout.name));
        setWindowTitle(qs(layout.caption));
        auto* grid = new QGridLayout;
        int row = 0;
        boxes_.resize(fields.size());
        for (const FormField& f : fields) {
            auto* box = new SelectAllLineEdit(qs(f.text), this);
            box->setObjectName(QString::fromLatin1(f.name));
            box->setMaxLength(f.maxLength);
            box->setFixedWidth(f.width);
            grid->addWidget(new QLabel(qs(f.label), this), row, 0);
            grid->addWidget(box, row, 1, Qt::AlignLeft);
            if (!f.unit.empty()) grid->addWidget(new QLabel(qs(f.unit), this), row, 2);
            ++row;
            boxes_.at(static_cast<size_t>(f.index)) = box;
        }
        auto* ok = makeButton(this, layout.okName, "&OK");
        ok->setDefault(true);
        auto* cancel = makeButton(this, "Command2", "&Cancel");
        connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addStretch();
        if (layout.disabledHelp) makeButton(this, "Command3", "&Help")->setEnabled(false);
        if (auto* help = findChild<QPushButton*>(QStringLiteral("Command3"))) buttons->addWidget(help);
        auto* outer = new QVBoxLayout(this);
        if (!layout.note.empty()) {
            auto* note = new QLabel(qs(layout.note), this);
            note->setObjectName(QString::fromLatin1(layout.noteName));
            outer->addWidget(note);
        }
        outer->addLayout(grid);
        outer->addSpacing(8);
        outer->addLayout(buttons);
        tabInLayoutOrder(this);
    }

    // The text box of the field with INDEX.
    QLineEdit* field(int index) const { return boxes_.at(static_cast<size_t>(index)); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const QLineEdit* box : boxes_) out.push_back(latin1(box->text()));
        return out;
    }
    bool pressOk() {
        int focus = -1;
        if (!confirm_(texts(), &focus)) {
            if (focus >= 0 && focus < static_cast<int>(boxes_.size())) {
                field(focus)->setFocus();
                field(focus)->selectAll();
            }
            return false;
        }
        accept();
        return true;
    }

private:
    Confirm confirm_;
    std::vector<QLineEdit*> boxes_;
};

// A CONFIRM for FormDialog over an editor's rule RULE(form, &focus) on the
// form type FORM (an EditorForm) with its field enumeration FIELD.
template <typename Form, typename Field, typename Rule>
FormDialog::Confirm formConfirm(Rule rule) {
    return [rule](const std::vector<std::string>& texts, int* focus) {
        std::optional<Field> f;
        const bool taken = rule(Form::from(texts), &f);
        if (!taken && f && focus) *focus = static_cast<int>(*f);
        return taken;
    };
}

}  // namespace zomar::shell
