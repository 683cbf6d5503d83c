/*
 * Shows the gas library in a table and lets the user add, insert, edit and delete gases. The
 * editor holds the rows and the current row; the table is only a picture of them, redrawn after
 * each change. Button presses go to the editor, entries pass through a second modal form whose
 * confirmation also ends in the editor, and OK closes the dialog only when the editor agrees.
 */
#include "frontend/glazing/gas_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/glazing/type_names.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_table.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::glazing {

using shell::qs;

// Builds the entry form for one gas, filled from the form passed in. The dialog keeps references
// to the editor and the prompter, so both must outlive it.
std::unique_ptr<shell::FormDialog> makeAddGasDialog(GasMode mode, const GasForm& form,
                                                    GasesEditor& editor, Prompter& prompter,
                                                    QWidget* parent) {
    struct Row {
        GasField field;
        const char* label;
        const char* unit;
    };
    const Row rows[] = {
        {GasField::namegas, "Name :", ""}, {GasField::k, "Conductivity(C):", "W/m,K"},
        {GasField::dk, "dC/dT:", ""},      {GasField::u, "Viscosity(V):", "Kg/m,s"},
        {GasField::du, "dV/dT:", ""},      {GasField::r, "Density(D):", "Kg/m3"},
        {GasField::dr, "dD/dT:", ""},      {GasField::p, "Prandtl num.(P):", "Pr"},
        {GasField::dp, "dP/dT:", ""}};
    std::vector<shell::FormField> fields;
    for (const Row& r : rows) {
        // The name has its own length limit; the eight numeric fields share another.
        const bool name = r.field == GasField::namegas;
        fields.push_back({static_cast<int>(r.field), gasFieldName(r.field), r.label,
                          name ? kGasNameLength : kGasValueLength, 100, form[r.field], r.unit});
    }
    return std::make_unique<shell::FormDialog>(
        shell::FormLayout{"Addgas", rowModeCaption(mode), "", "", "OK", true, &prompter}, fields,
        shell::formConfirm<GasForm, GasField>(
            [&editor, mode](const GasForm& f, std::optional<GasField>* focus) {
                // The editor judges the entry and can name the field that should get the focus
                // through the optional pointer.
                return editor.confirm(mode, f, focus);
            }),
        parent);
}

GasesDialog::GasesDialog(shell::ShellContext& context, QWidget* parent)
    : QDialog(parent), context_(context), editor_(context.state, context.prompter) {
    setObjectName(QStringLiteral("Gases"));
    setWindowTitle(qs(kGasTitle));
    auto* label = new QLabel(QStringLiteral("&Gases"), this);
    label->setObjectName(QStringLiteral("Label1"));
    grid_ =
        shell::makeLibraryTable(this, "Grid1",
                                {"Gas", "Conductivity(C)", "dC/dT", "Viscosity(V)", "dV/dT",
                                 "Density(D)", "dD/dT", "Prandtl num(P)", "dP/dT"},
                                {1100, 1400, 1100, 1400, 1100, 1400, 1100, 1400, 1100}, kGasRows);
    // The buddy makes the label's Alt+G shortcut move the focus to the table.
    label->setBuddy(grid_);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Passes the user's row to the editor, which edits and deletes by it. Changes made while
        // the table is being refilled are ignored, and so is row -1, which Qt reports when no cell
        // is current.
        if (!refreshing_ && row >= 0) editor_.setCurrentRow(row);
    });
    auto* add = shell::makeButton(this, "Command4", "&Add");
    auto* insert = shell::makeButton(this, "Command7", "&Insert");
    auto* edit = shell::makeButton(this, "Command5", "&Edit");
    auto* remove = shell::makeButton(this, "Command6", "&Delete");
    auto* ok = shell::makeButton(this, "Command1", "&Ok");
    ok->setDefault(true);
    auto* cancel = shell::makeButton(this, "Command2", "&Cancel");
    auto* help = shell::makeButton(this, "Command3", "&Help");
    connect(add, &QPushButton::clicked, this, [this] { open(GasMode::Add); });
    connect(insert, &QPushButton::clicked, this, [this] { open(GasMode::Insert); });
    connect(edit, &QPushButton::clicked, this, [this] { open(GasMode::Edit); });
    connect(remove, &QPushButton::clicked, this, [this] {
        editor_.deleteCurrent();
        refresh();
    });
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { context_.help(kHelpGases); });

    auto* buttons = shell::buttonRow({add, insert, edit, remove}, {ok, cancel, help});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    // Comes last, as the tab order is taken from the finished layout.
    shell::tabInLayoutOrder(this);
}

// Must succeed before the dialog is shown; on failure the table stays unfilled.
bool GasesDialog::load() {
    if (!editor_.load()) return false;
    refresh();
    return true;
}

void GasesDialog::refresh() {
    // While the flag is set, cell changes caused by the refill cannot overwrite the editor's
    // current row.
    refreshing_ = true;
    // The table has a fixed number of rows, with those beyond the editor's left empty. The editor
    // must hold no more than kGasRows, because the copy below does not check the index.
    std::vector<std::vector<std::string>> rows(kGasRows);
    for (size_t r = 0; r < editor_.rows().size(); ++r)
        rows[r].assign(editor_.rows()[r].begin(), editor_.rows()[r].end());
    shell::showRows(grid_, rows, editor_.currentRow(), kGasRows);
    refreshing_ = false;
}

void GasesDialog::open(GasMode mode) {
    // The editor can refuse the mode, and then no form opens.
    if (!editor_.startDialog(mode)) return;
    // Edit starts from the values of the current gas, Add and Insert from a blank form.
    auto dialog = makeAddGasDialog(mode, mode == GasMode::Edit ? editor_.currentForm() : GasForm{},
                                   editor_, context_.prompter, this);
    runModal(*dialog);
    // Redraws after a cancelled form too, which then shows the editor's rows as they stand.
    refresh();
}

bool GasesDialog::pressOk() {
    // A refusal by the editor leaves the dialog open with the entries kept.
    if (!editor_.ok()) return false;
    accept();
    return true;
}

}  // namespace zomar::glazing
