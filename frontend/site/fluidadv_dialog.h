// FluidAdv, the fluids-and-advection editor: the fluid of every zone
// (FluidList) and the advection connections between zones (AdvConnList)
// over the rules of fluidadv_logic.h.
#pragma once

#include <QDialog>
#include <QTableWidget>

#include "frontend/shell/qt_grid.h"
#include "frontend/shell/shell_context.h"
#include "frontend/site/fluidadv_logic.h"

namespace zomar::site {

class FluidAdvDialog : public QDialog {
    Q_OBJECT
  public:
    FluidAdvDialog(shell::ShellContext& context, QWidget* parent = nullptr);

    // Fills the grids; false when the editor cannot be used (its message
    // has been shown): the dialog is then not shown.
    bool load();
    FluidAdvEditor& editor() { return editor_; }

    // OK: closes as accepted when the check passes and the files are written.
    void pressOk();
    // Cancel, the close box and Escape.
    void reject() override;

  private:
    QTableWidget* fluids_;
    QTableWidget* adv_;
    shell::QtGrid fluidsGrid_;
    shell::QtGrid advGrid_;
    FluidAdvEditor editor_;
};

}  // namespace zomar::site
