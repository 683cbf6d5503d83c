/*
 * Builds the simulation dialog in code and mirrors the case rows of a run controller in its table.
 * The controller holds the marks and does the running; the form hands it fill, clear, click and
 * simulate and then repaints from its rows. Beyond that the form remembers just the cells that
 * failed, which showCell() colours red. load() has to succeed before the dialog is shown, since it
 * gives the table its rows. The controller and the Qt table count rows from 0, while clickCell(),
 * failed_ and setGridCell() count from 1, hence the + 1 and - 1 throughout.
 */
#include "frontend/shell/calc_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/qt_grid.h"
#include "frontend/shell/qt_grid_keys.h"
#include "frontend/shell/qt_tab_order.h"
#include "frontend/shell/qt_widgets.h"
#include "platform/qt/qt_text.h"

namespace zomar::shell {

using runner::CellState;

namespace {

const QColor kCurrentCaseColour(0, 160, 250);
const QColor kFailedColour(250, 0, 0);

// Called once, by the constructor, so the controller is set up from the state as it stood when the
// form was made.
runner::RunSettings runSettingsOf(const ShellContext& context) {
    runner::RunSettings s;
    s.projectDir = context.state.CurProjectDir;
    s.projectName = context.state.CurProjectName;
    s.currentCaseName = context.state.CurCaseName;
    s.wzomarDir = context.state.WzomarPath;
    s.errorTextFile = context.errorTextFile();
    // An empty accuracy level runs as "2"; any other text is passed on as it is.
    s.accuracyLevel = context.state.AccuracyLevel.empty() ? "2" : context.state.AccuracyLevel;
    return s;
}

}  // namespace

CalcForm::CalcForm(ShellContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("RededArev"));
    setWindowTitle(QStringLiteral("Simulation") + QStringLiteral(" - Project : ") +
                   qs(ToLowerText(context.state.CurProjectName)));
    controller_ = std::make_unique<runner::RunController>(runSettingsOf(context), context.starter,
                                                          context.prompter);

    auto* label1 = new QLabel(QStringLiteral("&Existing cases"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("Modules"), this);
    label2->setObjectName(QStringLiteral("Label2"));

    // The table starts without rows; load() adds them once the number of cases is known.
    grid_ = new QTableWidget(0, runner::kColumnCount, this);
    grid_->setObjectName(QStringLiteral("ThermGrid"));
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QtGrid cells(grid_);
    // One width for each column, in column order; an entry left out would become 0 and its column
    // would vanish. The sum, 200 + 0 + 87 + 6 * 36 = 503, goes into the fixed width of the table
    // below.
    const int widths[runner::kColumnCount] = {200, 0, 87, 36, 36, 36, 36, 36, 36};
    int width = 0;
    for (int c = 0; c < runner::kColumnCount; ++c) {
        setGridText(cells, 0, c, runner::columnTitles()[static_cast<size_t>(c)]);
        grid_->setColumnWidth(c, widths[c]);
        width += widths[c];
    }
    // "Prepare" is a column of the grid that is not seen in practice.
    grid_->setColumnHidden(runner::kColumnPrepare, true);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The horizontal scroll bar is off, so the table must be wide enough for its columns, both
    // frame edges and the vertical bar, which is shown even when the cases fit.
    grid_->setFixedSize(
        width + 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width(), 170);

    // A label cannot take the focus itself; with the grid as its buddy, Alt+E from "&Existing
    // cases" moves to the grid.
    label1->setBuddy(grid_);

    auto* fillButton = makeButton(this, "Command4", "&Fill ");
    auto* clearButton = makeButton(this, "Command5", "C&lear ");
    auto* simulateButton = makeButton(this, "Command1", "&Simulate");
    simulateButton->setFixedWidth(121);
    auto* helpButton = makeButton(this, "Command3", "&Help");
    auto* cancelButton = makeButton(this, "Command2", "&Cancel");

    auto* titles = new QHBoxLayout;
    titles->addWidget(label1);
    titles->addStretch();
    titles->addWidget(label2);
    titles->addSpacing(90);
    auto* marks = new QHBoxLayout;
    marks->addWidget(fillButton);
    marks->addWidget(clearButton);
    marks->addStretch();
    auto* run = new QHBoxLayout;
    run->addWidget(simulateButton);
    run->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton);
    bottom->addStretch();
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titles);
    layout->addWidget(grid_);
    layout->addLayout(marks);
    layout->addLayout(run);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    // Keeps the dialog at the size its layout asks for, so the user cannot resize it around the
    // fixed table.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(fillButton, &QPushButton::clicked, this, &CalcForm::fill);
    connect(clearButton, &QPushButton::clicked, this, &CalcForm::clear);
    connect(simulateButton, &QPushButton::clicked, this, [this] { simulate(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { context_.help(kHelpCalculation); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A cell is marked by a left click, or by Space or Enter on the current cell.
    auto mark = [this](int row, int column) { clickCell(row + 1, column); };
    connect(grid_, &QTableWidget::cellClicked, this, mark);
    keyboardGrid(grid_, mark);

    // Repaints just the cell the controller reports, which lets the table follow a run while
    // simulate() is still waiting in run(). The callbacks capture this form, which owns the
    // controller.
    controller_->onCellChanged([this](int row, int column) { showCell(row, column); });
    controller_->onOutcome([this](const runner::CellOutcome& outcome) {
        if (outcome.state != CellState::Failed) return;
        // A negative program number means the failure belongs to no program column, so there is no
        // cell to colour. Otherwise program 0 falls on the first program column, program 1 on the
        // next, and so on.
        if (outcome.program >= 0) {
            const int column = runner::kFirstProgramColumn + outcome.program;
            // The cell must be in failed_ before showCell() runs, because showCell() looks there
            // to decide on the red background.
            failed_.insert({outcome.row + 1, column});
            showCell(outcome.row, column);
            grid_->setCurrentCell(outcome.row, column);
        }
    });
    // The error of a failed program goes to Errform, after its cell is red.
    controller_->onRunError([this](const runner::ErrorText& error) {
        // Without a handler in the context, the same title and text go to an ordinary message box.
        if (context_.showRunError)
            context_.showRunError(error);
        else
            context_.prompter.message(error.title, error.text, Buttons::Ok, Icon::Warning);
    });
    tabInLayoutOrder(this);
}

CalcForm::~CalcForm() = default;

bool CalcForm::load() {
    switch (controller_->loadCases()) {
        case runner::LoadResult::Loaded:
            break;
        case runner::LoadResult::ProjectEmpty:
            context_.prompter.message(runner::kCalculationTitle, "Project is empty ", Buttons::Ok,
                                      Icon::Warning);
            return false;
        case runner::LoadResult::Unreadable:
            context_.prompter.message(runner::kCalculationTitle, controller_->loadProblem(),
                                      Buttons::Ok, Icon::Warning);
            return false;
    }
    // The rows must exist before showRow() fills them, as the table cannot hold an item outside
    // its row count.
    grid_->setRowCount(static_cast<int>(controller_->rows().size()));
    for (int i = 0; i < grid_->rowCount(); ++i) showRow(i);
    return true;
}

// Redraws one cell from the controller's row, INDEX counting from 0. Columns that are not case,
// prepare or include are taken as program columns, and the first of them reads programs[0]. A new
// column placed before the programs needs its own branch here, or the subtraction would go below
// zero and give a huge index.
void CalcForm::showCell(int index, int column) {
    const runner::CaseRow& row = controller_->rows()[static_cast<size_t>(index)];
    QtGrid cells(grid_);
    std::string text;
    if (column == runner::kColumnCase)
        text = row.caseText();
    else if (column == runner::kColumnPrepare)
        text = row.prepare ? "X" : "";
    else if (column == runner::kColumnInclude)
        text = row.include ? "X" : "";
    else
        text = runner::cellText(
            row.programs[static_cast<size_t>(column - runner::kFirstProgramColumn)]);
    // Case index 0 is grid row 1 here but item row 0 on the next line. The item is used directly
    // afterwards, so the cell must hold one even when the text is empty.
    setGridCell(cells, index + 1, column, text);
    QTableWidgetItem* item = grid_->item(index, column);
    if (column != runner::kColumnCase) item->setTextAlignment(Qt::AlignCenter);
    if (column == runner::kColumnCase && row.current) item->setBackground(kCurrentCaseColour);
    // Looked up on each repaint, so a failed cell is still red after a fill, a clear or a click
    // redraws its row.
    if (failed_.count({index + 1, column})) item->setBackground(kFailedColour);
}

void CalcForm::showRow(int index) {
    for (int c = 0; c < runner::kColumnCount; ++c) showCell(index, c);
}

void CalcForm::fill() {
    controller_->fill();
    for (int i = 0; i < grid_->rowCount(); ++i) showRow(i);
}

void CalcForm::clear() {
    controller_->clear();
    for (int i = 0; i < grid_->rowCount(); ++i) showRow(i);
}

// Takes the grid row from 1: a click on table row 0 arrives as 1 and reaches the controller as 0.
// Rows outside the case list and the case name column, which carries no mark, are ignored.
void CalcForm::clickCell(int gridRow, int column) {
    if (gridRow < 1 || gridRow > grid_->rowCount() || column == runner::kColumnCase) return;
    controller_->click(gridRow - 1, column);
    // The whole row is redrawn, so a mark the controller changes in another column of this case
    // shows as well.
    showRow(gridRow - 1);
}

runner::RunResult CalcForm::simulate() {
    // The wait for a program goes through the event loop, so without this a click could change
    // marks or start a second run inside the first.
    setEnabled(false);
    const runner::RunResult result = controller_->run();
    setEnabled(true);
    for (int i = 0; i < grid_->rowCount(); ++i) showRow(i);
    // These two results close the dialog; after any other it stays open with the rows repainted,
    // so the user can see the marks and try again.
    if (result == runner::RunResult::Completed || result == runner::RunResult::ProjectEmpty)
        accept();
    return result;
}

}  // namespace zomar::shell
