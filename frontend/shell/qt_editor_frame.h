// What the editors' dialogs share around their fields: OK (the dialog's
// default), Cancel and Help at the foot, each running its action, below
// the dialog's body; and the OK and Cancel of an editor whose checks name
// the field to go to.
#pragma once

#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"

namespace zomar::shell {

struct FootButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
};

// The designer names of the three buttons, and the caption of OK.
struct FootNames {
    const char* ok = "Command1";
    const char* cancel = "Command2";
    const char* help = "Command3";
    const char* okCaption = "&OK";
};

// OK (made the default), Cancel and Help of DIALOG, named NAMES, running OK,
// CANCEL and HELP when pressed.
inline FootButtons makeFootButtons(QDialog* dialog, const FootNames& names,
                                   std::function<void()> ok, std::function<void()> cancel,
                                   std::function<void()> help) {
    const FootButtons foot{makeButton(dialog, names.ok, names.okCaption),
                           makeButton(dialog, names.cancel, "&Cancel"),
                           makeButton(dialog, names.help, "&Help")};
    foot.ok->setDefault(true);
    QObject::connect(foot.ok, &QPushButton::clicked, dialog, std::move(ok));
    QObject::connect(foot.cancel, &QPushButton::clicked, dialog, std::move(cancel));
    QObject::connect(foot.help, &QPushButton::clicked, dialog, std::move(help));
    return foot;
}

// Lays DIALOG out: BODY, SPACING pixels, and the row of FOOT, OK and Cancel
// on the left and Help on the right; Tab then follows the layout.
inline void layOutAboveFoot(QDialog* dialog, QLayout* body, const FootButtons& foot,
                            int spacing = 0) {
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(body);
    if (spacing > 0) layout->addSpacing(spacing);
    layout->addLayout(buttonRow({foot.ok, foot.cancel}, {foot.help}));
    tabInLayoutOrder(dialog);
}

// The focus on BOX (when there is one), its whole text selected, so that
// what is typed replaces it.
inline void focusBox(QLineEdit* box) {
    if (!box) return;
    box->setFocus();
    box->selectAll();
}

// The OK and Cancel of a dialog over EDITOR, whose ok and cancel name the
// field to go to (of the enumeration FIELD) when they refuse: the dialog is
// accepted, or rejected, when they pass; else the focus goes to the box of
// that field in BOXES (by the field's number).
template <typename Field, typename Editor, std::size_t N>
bool acceptOrFocus(QDialog& dialog, Editor& editor, const std::array<QLineEdit*, N>& boxes) {
    std::optional<Field> field;
    if (!editor.ok(&field)) {
        if (field) focusBox(boxes.at(static_cast<std::size_t>(*field)));
        return false;
    }
    dialog.accept();
    return true;
}
template <typename Field, typename Editor, std::size_t N>
void rejectOrFocus(QDialog& dialog, Editor& editor, const std::array<QLineEdit*, N>& boxes) {
    std::optional<Field> field;
    if (editor.cancel(&field))
        dialog.QDialog::reject();
    else if (field)
        focusBox(boxes.at(static_cast<std::size_t>(*field)));
}

}  // namespace zomar::shell
