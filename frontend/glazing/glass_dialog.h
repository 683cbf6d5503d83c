// Glass_types, the glass-type editor, and AddAngle, its angle-row dialog:
// thin widgets over a GlassTypesEditor.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <array>
#include <memory>

#include "frontend/glazing/glass_editor.h"
#include "frontend/shell/qt_form_dialog.h"
#include "frontend/shell/shell_context.h"
#include "platform/qt/qt_modal.h"

namespace zomar::glazing {

// AddAngle in MODE with the texts of FORM; its OK is the editor's confirmAngle.
std::unique_ptr<shell::FormDialog> makeAddAngleDialog(AngleMode mode, const AngleForm& form,
                                                      GlassTypesEditor& editor, Prompter& prompter,
                                                      QWidget* parent);

class GlassTypesDialog : public QDialog {
    Q_OBJECT
  public:
    GlassTypesDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    bool load();
    GlassTypesEditor& editor() { return editor_; }

    // How AddAngle is shown (a test drives it instead).
    shell::ModalRunner runModal = shell::runCentred;

    // Shows glass INDEX; false when the glass shown may not be left.
    bool selectEntry(int index);
    void angle(AngleMode mode);
    bool pressOk();

  private:
    void refresh();
    void arrange();
    QLineEdit* focusField(GlassFocus focus) const;

    shell::ShellContext& context_;
    GlassTypesEditor editor_;
    QListWidget* list_;
    QLineEdit *front_, *back_;
    QComboBox* dataType_;
    QLabel* heading_;
    std::array<QLineEdit*, 3> property_{};
    std::array<QLabel*, 3> propertyCaption_{}, propertyUnit_{};
    QLabel* properties_;
    QTableWidget* grid_;
    std::array<QPushButton*, 4> angleButtons_{};
    bool refreshing_ = false;
};

}  // namespace zomar::glazing
