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
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"

namespace zomar::shell {

struct FormField {
    int index;              // its place among the texts the rule gets
    const char* name;       // the designer name of the text box
    std::string label;      // the caption beside it
    int maxLength = 32767;  // characters that can be typed (a beep at the limit)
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
    // Refuses, at OK, a text with a character that Latin-1 cannot hold.
    Prompter* prompter = nullptr;
};

class FormDialog : public QDialog {
  public:
    // True when the editor took TEXTS (in field order); else FOCUS names the
    // field to go to (or stays negative). FIELDS are shown in their order and
    // their texts handed over by their indexes (0 .. count - 1).
    using Confirm = std::function<bool(const std::vector<std::string>& texts, int* focus)>;

    FormDialog(const FormLayout& layout, const std::vector<FormField>& fields, Confirm confirm,
               QWidget* parent = nullptr)
        : QDialog(parent),
          confirm_(std::move(confirm)),
          prompter_(layout.prompter),
          caption_(layout.caption) {
        setObjectName(QString::fromLatin1(layout.name));
        setWindowTitle(qs(layout.caption));
        auto* grid = new QGridLayout;
        int row = 0;
        boxes_.resize(fields.size());
        for (const FormField& f : fields) {
            auto* box = new SelectAllLineEdit(qs(f.text), this);
            box->setObjectName(QString::fromLatin1(f.name));
            limitTyping(box, f.maxLength);
            box->setFixedWidth(f.width);
            grid->addWidget(new QLabel(qs(f.label), this), row, 0);
            grid->addWidget(box, row, 1, Qt::AlignLeft);
            if (!f.unit.empty()) grid->addWidget(new QLabel(qs(f.unit), this), row, 2);
            ++row;
            boxes_.at(static_cast<size_t>(f.index)) = box;
            labels_.resize(boxes_.size());
            labels_.at(static_cast<size_t>(f.index)) = fieldWord(f.label);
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
        if (auto* help = findChild<QPushButton*>(QStringLiteral("Command3")))
            buttons->addWidget(help);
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
        // A character the files cannot hold is refused before the rule sees
        // the text, which would hold a stand-in for it.
        for (size_t i = 0; prompter_ && i < boxes_.size(); ++i)
            if (!typedLatin1(*prompter_, caption_, boxes_[i]->text(), labels_[i])) {
                boxes_[i]->setFocus();
                return false;
            }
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
    // A field's caption as a word of a message: "Name:" becomes "name".
    static std::string fieldWord(std::string label) {
        while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
        if (label.size() > 1 && std::isupper(static_cast<unsigned char>(label[0])) &&
            !std::isupper(static_cast<unsigned char>(label[1])))
            label[0] = platform::asciiLower(label[0]);
        return label;
    }

    Confirm confirm_;
    Prompter* prompter_;
    std::string caption_;
    std::vector<QLineEdit*> boxes_;
    std::vector<std::string> labels_;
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
