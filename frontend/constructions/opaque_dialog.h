// OpaqueMtrl, the opaque-material editor, and AddOpaque, its add and change
// dialog: thin widgets over an OpaqueEditor.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <array>
#include <functional>

#include "frontend/constructions/opaque_editor.h"
#include "frontend/shell/qt_modal.h"
#include "frontend/shell/shell_context.h"

namespace zomar::constructions {

class AddOpaqueDialog : public QDialog {
    Q_OBJECT
public:
    // CONFIRM is the editor's OK of the mode (add or change): true when the
    // values were taken, else it names the field to focus.
    using Confirm = std::function<bool(const OpaqueForm&, std::optional<OpaqueField>*)>;
    AddOpaqueDialog(const std::string& caption, int number, const OpaqueForm& form, Confirm confirm,
                    QWidget* parent = nullptr);
    QLineEdit* field(OpaqueField f) const { return fields_[static_cast<int>(f)]; }
    OpaqueForm form() const;
    bool pressOk();

private:
    Confirm confirm_;
    std::array<QLineEdit*, kOpaqueFieldCount> fields_{};
};

class OpaqueMtrlDialog : public QDialog {
    Q_OBJECT
public:
    OpaqueMtrlDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    // Reads the library; false when the editor cannot open.
    bool load();
    OpaqueEditor& editor() { return editor_; }
    QTableWidget* grid() const { return grid_; }

    // How AddOpaque is shown (a test drives it instead).
    shell::ModalRunner runModal = shell::runCentred;

    void add();
    void edit();
    void remove();
    bool pressOk();
    void reject() override;

private:
    void refresh();

    shell::ShellContext& context_;
    OpaqueEditor editor_;
    QTableWidget* grid_;
    QPushButton *add_, *delete_, *edit_;
    bool refreshing_ = false;
};

}  // namespace zomar::constructions
