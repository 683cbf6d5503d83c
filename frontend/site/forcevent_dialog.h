// ForceVent, the forced-ventilation editor: the flow of every connection
// (Grid1) over the rules of forcevent_logic.h.
#pragma once

#include <QDialog>
#include <QTableWidget>

#include "frontend/shell/qt_grid.h"
#include "frontend/shell/shell_context.h"
#include "frontend/site/forcevent_logic.h"

namespace zomar::site {

class ForceVentDialog : public QDialog {
    Q_OBJECT
  public:
    ForceVentDialog(shell::ShellContext& context, QWidget* parent = nullptr);

    // Fills the grid; false when the editor cannot be used (its message has
    // been shown): the dialog is then not shown.
    bool load();
    ForceVentEditor& editor() { return editor_; }

    void pressOk();
    // Cancel, the close box and Escape.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QTableWidget* grid_;
    shell::QtGrid qtGrid_;
    ForceVentEditor editor_;
};

}  // namespace zomar::site
