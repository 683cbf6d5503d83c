// OpaqueMtrl, the opaque-material editor, and AddOpaque, its add and change
// dialog: thin widgets over an OpaqueEditor.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <array>
#include <functional>
#include <memory>

#include "frontend/constructions/numbered_library_dialog.h"
#include "frontend/constructions/opaque_editor.h"
#include "frontend/shell/qt_form_dialog.h"
#include "frontend/shell/shell_context.h"
#include "platform/qt/qt_modal.h"

namespace zomar::constructions {

// AddOpaque, in add mode ("Add opaque material") or change mode ("Change
// opaque material") for material NUMBER, opening with FORM; its OK is RULE
// of the editor (confirmAdd or confirmEdit).
using OpaqueRule = std::function<bool(const OpaqueForm&, std::optional<OpaqueField>*)>;
std::unique_ptr<shell::FormDialog> makeAddOpaqueDialog(const std::string& caption, int number,
                                                       const OpaqueForm& form, OpaqueRule rule,
                                                       Prompter& prompter, QWidget* parent);

class OpaqueMtrlDialog : public NumberedLibraryDialog<OpaqueEditor> {
    Q_OBJECT
  public:
    OpaqueMtrlDialog(shell::ShellContext& context, QWidget* parent = nullptr);

  private:
    std::unique_ptr<shell::FormDialog> addDialog() override;
    std::unique_ptr<shell::FormDialog> editDialog() override;
};

}  // namespace zomar::constructions
