/*
 * Builds the editor window and the one form dialog that serves both adding and changing a
 * material. The constructor makes the grid and buttons and hands them to the base class through
 * bind and makeFoot; the base class calls back here for a dialog when Add or Edit is pressed. Each
 * dialog gets a lambda to confirmAdd or confirmEdit as its OK, so the checks and the rows stay in
 * the editor.
 */
#include "frontend/constructions/opaque_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_table.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::constructions {

using shell::qs;

std::unique_ptr<shell::FormDialog> makeAddOpaqueDialog(const std::string& caption, int number,
                                                       const OpaqueForm& form, OpaqueRule rule,
                                                       Prompter& prompter, QWidget* parent) {
    auto field = [&](OpaqueField f, const char* label, int length, int width) {
        return shell::FormField{
            static_cast<int>(f), opaqueFieldName(f), label, length, width, form[f]};
    };
    // checkOpaque does not test the length of the name; the limit of 25 is given here, with the
    // field.
    return std::make_unique<shell::FormDialog>(
        shell::FormLayout{"AddOpaque", caption, "Material no: " + std::to_string(number), "Label5",
                          "Command1", true, &prompter},
        std::vector<shell::FormField>{field(OpaqueField::Mtrl, "Name:", kMaterialNameLength, 220),
                                      field(OpaqueField::Conduct, "Conduct. (W/m,K):", 32767, 90),
                                      field(OpaqueField::Heat, "Sp. heat (Wh/kg,K):", 32767, 90),
                                      field(OpaqueField::Density, "Density (kg/m3):", 32767, 90)},
        shell::formConfirm<OpaqueForm, OpaqueField>(std::move(rule)), parent);
}

OpaqueMtrlDialog::OpaqueMtrlDialog(shell::ShellContext& context, QWidget* parent)
    : NumberedLibraryDialog(context, parent) {
    setObjectName(QStringLiteral("OpaqueMtrl"));
    setWindowTitle(QStringLiteral("Opaque materials"));
    auto* label = new QLabel(QStringLiteral("&List of opaque materials"), this);
    auto* grid = shell::makeLibraryTable(
        this, "OpaqueList",
        {"Type", "Name", "Conduct. (W/m,K)", "Sp. Heat (Wh/kg,K)", "Density (kg/m3)"},
        {550, 3000, 1700, 1850, 1550}, 15);
    // The "&" of the label makes its shortcut, and a QLabel passes the focus on only to its buddy,
    // here the grid.
    label->setBuddy(grid);
    for (int c = 2; c <= 4; ++c)
        grid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* add = shell::makeButton(this, "Command3D1", "&Add");
    auto* remove = shell::makeButton(this, "Command3D2", "&Delete");
    auto* edit = shell::makeButton(this, "Command3D4", "&Edit");
    // Stores the pointers that refresh uses, so it has to run before load, which ends in a
    // refresh.
    bind(grid, add, edit, remove);
    const shell::FootButtons foot = makeFoot(kHelpOpaque);

    auto* buttons = shell::buttonRow({add, remove, edit}, {foot.ok, foot.cancel, foot.help});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    shell::tabInLayoutOrder(this);
}

std::unique_ptr<shell::FormDialog> OpaqueMtrlDialog::addDialog() {
    // startAdd has shown its message when it gives no number; the null dialog then makes
    // runRowDialog refresh and stop.
    const auto number = editor_.startAdd();
    if (!number) return nullptr;
    // The lambda runs after this function has returned, so it holds its own copy of the number. No
    // row exists until confirmAdd inserts one.
    return makeAddOpaqueDialog(
        "Add opaque material", *number, {},
        [this, n = *number](const OpaqueForm& f, std::optional<OpaqueField>* focus) {
            return editor_.confirmAdd(n, f, focus);
        },
        context_.prompter, this);
}

std::unique_ptr<shell::FormDialog> OpaqueMtrlDialog::editDialog() {
    // Needs a current row, which the base class's edit() ensures through canEditCurrent. The
    // integer is only for the dialog's "Material no" line; confirmEdit keeps the number text of
    // the row.
    const int number = LeadingInteger(editor_.rows()[static_cast<size_t>(editor_.currentRow())][0]);
    return makeAddOpaqueDialog(
        "Change opaque material", number, editor_.currentForm(),
        [this](const OpaqueForm& f, std::optional<OpaqueField>* focus) {
            return editor_.confirmEdit(f, focus);
        },
        context_.prompter, this);
}

}  // namespace zomar::constructions
