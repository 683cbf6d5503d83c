// Out_put, the output specification: thin widgets over an OutputEditor.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <array>
#include <vector>

#include "frontend/shell/shell_context.h"
#include "frontend/site/output_logic.h"

namespace zomar::site {

class OutputDialog : public QDialog {
    Q_OBJECT
  public:
    OutputDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    // Reads the zones and OUTPUT.INP and builds one row per zone; false when
    // the dialog must not open (no zone, an unreadable file).
    bool load();
    OutputEditor& editor() { return editor_; }
    bool pressOk();
    void reject() override;

  private:
    void refresh();

    shell::ShellContext& context_;
    OutputEditor editor_;
    std::array<QRadioButton*, 3> type_{};
    QGroupBox *frameOutputs_, *frameComfort_, *frameFiles_;
    QCheckBox *zoneLoadFile_, *surfaceFile_;
    std::vector<QLabel*> headings_;                                      // Label2, Label4..Label10
    QLabel* comfortHeading_;                                             // Label1
    std::vector<QLabel*> zoneLabels_;                                    // Label3(k)
    std::vector<std::array<QCheckBox*, kOutputQuantities>> quantities_;  // Check3D2..7(k)
    std::vector<QRadioButton*> comfort_;                                 // Check3D1(k)
};

}  // namespace zomar::site
