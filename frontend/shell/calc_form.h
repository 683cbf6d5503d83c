// RededArev, the calculation form: the grid ThermGrid lists the project's
// cases with their marks, and the run controller runs the marked work, whose
// progress shows in the grid's marks and colours alone. While a program runs
// the form stays painted but disabled; the program starter of the context
// waits through the event loop and holds off the user's input meanwhile.
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <memory>
#include <set>
#include <utility>

#include "frontend/runner/run_controller.h"
#include "frontend/shell/shell_context.h"

namespace zomar::shell {

class CalcForm : public QDialog {
    Q_OBJECT
  public:
    CalcForm(ShellContext& context, QWidget* parent = nullptr);
    ~CalcForm() override;

    // Fills the grid from the project's CASES.LIB. Without a case register
    // the user is told "Project is empty " (or, when the register cannot be
    // read, a message naming it) and false is returned: the form is not to
    // be shown.
    bool load();

    // The buttons and a left click on a cell (grid row 1.. = case rows).
    void fill();
    void clear();
    void clickCell(int gridRow, int column);
    runner::RunResult simulate();

    QTableWidget* grid() const { return grid_; }
    runner::RunController& controller() { return *controller_; }
    // Cells coloured red by a failed program (grid row, column).
    const std::set<std::pair<int, int>>& failedCells() const { return failed_; }

  private:
    void showRow(int index);
    void showCell(int index, int column);

    ShellContext& context_;
    std::unique_ptr<runner::RunController> controller_;
    QTableWidget* grid_;
    std::set<std::pair<int, int>> failed_;
};

}  // namespace zomar::shell
