// SysInit, the settings dialog: the installation root and the projects
// root, each with a folder chooser. The checks and the save are the plain
// rules of settings_logic.h.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "frontend/shell/settings_logic.h"
#include "frontend/shell/shell_context.h"

namespace zomar::shell {

class SettingsDialog : public QDialog {
    Q_OBJECT
  public:
    SettingsDialog(ShellContext& context, QWidget* parent = nullptr);

    SettingsForm form() const;
    // Save: checks, stores and closes the dialog as accepted; false (and the
    // dialog stays open) when a check fails.
    bool save();

  private:
    void choose(QLineEdit* box, const char* title);

    ShellContext& context_;
    QLineEdit* sysPath_;
    QLineEdit* localPath_;
    QComboBox* accuracy_;
};

}  // namespace zomar::shell
