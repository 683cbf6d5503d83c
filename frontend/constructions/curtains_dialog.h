// MoveIns, the interior-curtain library with its dialog AddMoveIns, and
// MISched, the curtain schedule of the current case: thin widgets over a
// CurtainsEditor and a CurtainScheduleEditor.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>
#include <functional>
#include <memory>

#include "frontend/constructions/curtains_editor.h"
#include "frontend/constructions/numbered_library_dialog.h"
#include "frontend/shell/qt_form_dialog.h"
#include "frontend/shell/shell_context.h"
#include "platform/qt/qt_modal.h"

namespace zomar::constructions {

// AddMoveIns, in add mode ("Add Moveable Insulation") or edit mode ("Edit
// Moveable Insulation"); LABEL4 is "Type: " and the new number or "MI-no: "
// and the number edited; its OK is RULE of the editor.
using CurtainRule = std::function<bool(const CurtainForm&, std::optional<CurtainField>*)>;
std::unique_ptr<shell::FormDialog> makeAddMoveInsDialog(const std::string& caption,
                                                        const std::string& label4,
                                                        const CurtainForm& form, CurtainRule rule,
                                                        Prompter& prompter, QWidget* parent);

class MoveInsDialog : public NumberedLibraryDialog<CurtainsEditor> {
    Q_OBJECT
  public:
    MoveInsDialog(shell::ShellContext& context, QWidget* parent = nullptr);

  private:
    std::unique_ptr<shell::FormDialog> addDialog() override;
    std::unique_ptr<shell::FormDialog> editDialog() override;
};

class MISchedDialog : public QDialog {
    Q_OBJECT
  public:
    MISchedDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    bool load();
    CurtainScheduleEditor& editor() { return editor_; }
    bool pressOk();
    void reject() override;

  private:
    void refresh();

    shell::ShellContext& context_;
    CurtainScheduleEditor editor_;
    QListWidget* months_;
    std::array<QRadioButton*, kScheduleModes> options_{};
    std::array<QCheckBox*, 24> hours_{};
    QLabel* label1_;
    QPushButton *clear_, *fill_;
    bool refreshing_ = false;
};

}  // namespace zomar::constructions
