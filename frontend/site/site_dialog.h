// Site, the site / period / climate dialog: thin widgets over a SiteEditor.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <array>

#include "frontend/shell/qt_choice_list.h"
#include "frontend/shell/shell_context.h"
#include "frontend/site/site_logic.h"

namespace zomar::site {

class SiteDialog : public QDialog {
    Q_OBJECT
  public:
    SiteDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    // Loads the case; false when the dialog must not open.
    bool load();
    SiteEditor& editor() { return editor_; }

    // OK as the button runs it; true when the dialog closed.
    bool pressOk();
    // The close box, Escape and Cancel.
    void reject() override;

  private:
    void refresh();
    QLineEdit* field(SiteField f) { return fields_[static_cast<int>(f)]; }

    shell::ShellContext& context_;
    SiteEditor editor_;
    std::array<QLineEdit*, kSiteFieldCount> fields_{};
    QRadioButton *option1_, *option2_, *option3_, *option4_;
    std::array<QRadioButton*, 4> terrain_{};
    QCheckBox* wind_;
    QGroupBox* terrainFrame_;
    QLabel *windLabel_, *windData_, *folder_;
    shell::ChoiceList *dirs_, *files_;
};

}  // namespace zomar::site
