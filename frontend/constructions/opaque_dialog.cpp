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
    : QDialog(parent), context_(context), editor_(context.state, context.prompter) {
    setObjectName(QStringLiteral("OpaqueMtrl"));
    setWindowTitle(QStringLiteral("Opaque materials"));
    auto* label = new QLabel(QStringLiteral("&List of opaque materials"), this);
    grid_ = shell::makeLibraryTable(
        this, "OpaqueList",
        {"Type", "Name", "Conduct. (W/m,K)", "Sp. Heat (Wh/kg,K)", "Density (kg/m3)"},
        {550, 3000, 1700, 1850, 1550}, 15);
    label->setBuddy(grid_);
    for (int c = 2; c <= 4; ++c)
        grid_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (refreshing_ || row < 0) return;
        editor_.setCurrentRow(row);
        refresh();
    });

    add_ = shell::makeButton(this, "Command3D1", "&Add");
    delete_ = shell::makeButton(this, "Command3D2", "&Delete");
    edit_ = shell::makeButton(this, "Command3D4", "&Edit");
    auto* ok = shell::makeButton(this, "Command1", "&OK");
    ok->setDefault(true);
    auto* cancel = shell::makeButton(this, "Command2", "&Cancel");
    auto* help = shell::makeButton(this, "Command3", "&Help");
    connect(add_, &QPushButton::clicked, this, [this] { add(); });
    connect(delete_, &QPushButton::clicked, this, [this] { remove(); });
    connect(edit_, &QPushButton::clicked, this, [this] { edit(); });
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { context_.help(kHelpOpaque); });

    auto* buttons = shell::buttonRow({add_, delete_, edit_}, {ok, cancel, help});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    shell::tabInLayoutOrder(this);
}

bool OpaqueMtrlDialog::load() {
    if (!editor_.load()) return false;
    refresh();
    return true;
}

void OpaqueMtrlDialog::refresh() {
    refreshing_ = true;
    std::vector<std::vector<std::string>> rows;
    for (const OpaqueRow& r : editor_.rows()) rows.emplace_back(r.begin(), r.end());
    shell::showRows(grid_, rows, editor_.currentRow(), 15);
    refreshing_ = false;
    add_->setEnabled(editor_.canAdd());
    delete_->setEnabled(editor_.canEditCurrent());
    edit_->setEnabled(editor_.canEditCurrent());
}

void OpaqueMtrlDialog::add() {
    const auto number = editor_.startAdd();
    if (!number) {
        refresh();
        return;
    }
    auto dialog = makeAddOpaqueDialog(
        "Add opaque material", *number, {},
        [this, n = *number](const OpaqueForm& f, std::optional<OpaqueField>* focus) {
            return editor_.confirmAdd(n, f, focus);
        },
        context_.prompter, this);
    runModal(*dialog);
    refresh();
    grid_->setFocus();
}

void OpaqueMtrlDialog::edit() {
    if (!editor_.canEditCurrent()) return;
    const int number = LeadingInteger(editor_.rows()[static_cast<size_t>(editor_.currentRow())][0]);
    auto dialog = makeAddOpaqueDialog(
        "Change opaque material", number, editor_.currentForm(),
        [this](const OpaqueForm& f, std::optional<OpaqueField>* focus) {
            return editor_.confirmEdit(f, focus);
        },
        context_.prompter, this);
    runModal(*dialog);
    refresh();
    grid_->setFocus();
}

void OpaqueMtrlDialog::remove() {
    editor_.deleteCurrent();
    refresh();
    grid_->setFocus();
}

bool OpaqueMtrlDialog::pressOk() {
    if (!editor_.ok()) return false;
    accept();
    return true;
}

void OpaqueMtrlDialog::reject() {
    if (editor_.cancel()) QDialog::reject();
}

}  // namespace zomar::constructions
