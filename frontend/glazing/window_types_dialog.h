// Wind_Types, the window-type editor, and AddGaGl, its pane dialog: thin
// widgets over a WindowTypesEditor. The editor's "Glass" and "Gas" buttons
// open the glass-type and gas-type editors.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "frontend/glazing/window_types_editor.h"
#include "frontend/shell/qt_choice_list.h"
#include "frontend/shell/shell_context.h"
#include "platform/qt/qt_modal.h"

namespace zomar1 {
class WindowRatingLibrary;
}

namespace zomar::glazing {

// A rater over the window-rating library LIBRARY, which the caller keeps
// loaded for the life of the front end.
WindowRater libraryRater(zomar1::WindowRatingLibrary& library);

class PaneDialog : public QDialog {
    Q_OBJECT
  public:
    PaneDialog(WindowTypesEditor& editor, PaneMode mode, QWidget* parent = nullptr);
    QComboBox* glass() const { return glass_; }
    QComboBox* gas() const { return gas_; }
    QCheckBox* reversed() const { return reversed_; }
    QLineEdit* gap() const { return gap_; }
    bool pressOk();

  private:
    void showReversed();

    WindowTypesEditor& editor_;
    PaneMode mode_;
    QComboBox *glass_, *gas_;
    QCheckBox* reversed_;
    QLabel* label5_;
    QLineEdit* gap_;
};

class WindowTypesDialog : public QDialog {
    Q_OBJECT
  public:
    WindowTypesDialog(shell::ShellContext& context, WindowRater rater, QWidget* parent = nullptr);
    bool load();
    WindowTypesEditor& editor() { return editor_; }

    // How the pane dialog and the glass and gas editors are shown (a test
    // drives them instead).
    shell::ModalRunner runModal = shell::runCentred;

    void selectItem(int index);
    void pane(PaneMode mode);
    void openGlassTypes();
    void openGasTypes();
    bool pressOk();

  private:
    void refresh();

    shell::ShellContext& context_;
    WindowTypesEditor editor_;
    shell::ChoiceList* list_;
    QTableWidget* grid_;
    QPushButton* deletePane_;
    QLineEdit *uValue_, *gValue_, *tsol_;
    bool refreshing_ = false;
};

}  // namespace zomar::glazing
