// GenPars, the general-parameters dialog: thin widgets over a GenParsEditor.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <array>

#include "frontend/shell/shell_context.h"
#include "frontend/site/genpars_logic.h"

namespace zomar::site {

class GenParsDialog : public QDialog {
    Q_OBJECT
  public:
    GenParsDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    // Must succeed before the dialog is shown; on false the widgets have not been filled.
    bool load();
    GenParsEditor& editor() { return editor_; }
    bool pressOk();
    void reject() override;

  private:
    // Copies the editor's form to the widgets; needed after each change, since one choice may
    // alter another field.
    void refresh();

    shell::ShellContext& context_;
    GenParsEditor editor_;
    // Indexed by GenParsField.
    std::array<QLineEdit*, kGenParsFieldCount> fields_{};
    // Index 0 is Yes, 1 is No.
    std::array<QRadioButton*, 2> ir_{};
    QRadioButton *calculate_, *set_;
};

}  // namespace zomar::site
