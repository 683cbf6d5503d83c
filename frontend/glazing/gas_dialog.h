// Gases, the gas-type editor, and Addgas, its dialog: thin widgets over a
// GasesEditor.
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <memory>

#include "frontend/glazing/gas_editor.h"
#include "frontend/shell/qt_form_dialog.h"
#include "frontend/shell/shell_context.h"
#include "platform/qt/qt_modal.h"

namespace zomar::glazing {

// Addgas in MODE with the texts of FORM; its OK is the editor's confirm.
std::unique_ptr<shell::FormDialog> makeAddGasDialog(GasMode mode, const GasForm& form,
                                                    GasesEditor& editor, Prompter& prompter,
                                                    QWidget* parent);

class GasesDialog : public QDialog {
    Q_OBJECT
  public:
    GasesDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    bool load();
    GasesEditor& editor() { return editor_; }
    QTableWidget* grid() const { return grid_; }

    // How Addgas is shown (a test drives it instead).
    shell::ModalRunner runModal = shell::runCentred;

    void open(GasMode mode);
    bool pressOk();

  private:
    void refresh();

    shell::ShellContext& context_;
    GasesEditor editor_;
    QTableWidget* grid_;
    bool refreshing_ = false;
};

}  // namespace zomar::glazing
