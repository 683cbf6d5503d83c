// Results, the result-file viewer: the cases of the project (CaseList), the
// file type (Option1: 0 "Reports", 1 "Excel tables") and the files of that
// type (File1), over the rules of results_logic.h.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QRadioButton>

#include "frontend/shell/qt_choice_list.h"
#include "frontend/shell/shell_context.h"
#include "frontend/site/results_logic.h"

namespace zomar::site {

class ResultsDialog : public QDialog {
    Q_OBJECT
  public:
    // COPIES holds the converted listings until the front end ends.
    ResultsDialog(shell::ShellContext& context, ListingCopies& copies, QWidget* parent = nullptr);

    // Fills the lists and centres the dialog; false (after a message) when
    // the case register cannot be read.
    bool load();
    ResultViewer& viewer() { return viewer_; }

  private:
    void showFiles();

    shell::ShellContext& context_;
    ResultViewer viewer_;
    QListWidget* cases_;
    QListWidget* types_;
    shell::ChoiceList* files_;
    QRadioButton* option_[2];
};

}  // namespace zomar::site
