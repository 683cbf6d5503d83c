// MoveClimaticFiles, the climate-file import: a folder chosen through its
// sub-folders (Dir1), its climate files (File1) and the selected directory,
// over the rules of climate_import_logic.h. The dialog stays open after a
// move, so further folders can be imported before Close.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include "frontend/shell/qt_choice_list.h"
#include "frontend/shell/shell_context.h"
#include "frontend/site/climate_import_logic.h"

namespace zomar::site {

class ClimateImportDialog : public QDialog {
    Q_OBJECT
  public:
    // Starts in START (the user's home folder when the program opens it).
    ClimateImportDialog(shell::ShellContext& context, const fs::path& start,
                        QWidget* parent = nullptr);
    ClimateImporter& importer() { return importer_; }
    void openFolder(const fs::path& folder);

  private:
    void refresh();

    shell::ShellContext& context_;
    ClimateImporter importer_;
    shell::ChoiceList* dirs_;
    QListWidget* files_;
    QLineEdit* selected_;
};

}  // namespace zomar::site
