// HVAC, the operation-schedule editor ("HVAC - Schedules"): the widgets of
// the form by their designer names, bound to the plain-C++ HvacEditor. Every
// user action goes to the editor, and the form then shows the editor's state
// again; the grids are the editor's through the shell's QtGrid adapter.
#pragma once

#include <QButtonGroup>
#include <QDialog>
#include <QTableWidget>
#include <filesystem>
#include <memory>

#include "frontend/hvac/hvac_editor.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/qt_grid.h"
#include "frontend/shell/shell_context.h"

namespace zomar::hvac {

class HvacForm : public QDialog {
    Q_OBJECT
  public:
    // The editor of the current case of STATE.
    HvacForm(const AppState& state, Prompter& prompter, HvacDialogs& dialogs,
             QWidget* parent = nullptr);
    ~HvacForm() override;

    // Reads the case and its HVAC_Cal.Inp and builds the form. False (the
    // message has been shown) when the editor is not to be shown.
    bool load();

    HvacEditor& editor() { return editor_; }
    QTableWidget* grid(HvacEditor::GridId id) const;
    // Shows the editor's state on every control.
    void refresh();

    // The buttons OK and Cancel; true when the form closed.
    bool ok();
    bool cancel();

  protected:
    // Escape and the close box are Cancel.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    QTableWidget* makeGrid(const char* name, int rows, int columns, bool titles);
    void layOutGrids();

    HvacEditor editor_;
    QTableWidget* loads_ = nullptr;
    QTableWidget* openings_ = nullptr;
    QTableWidget* fill_ = nullptr;
    std::unique_ptr<shell::QtGrid> loadsGrid_, openingsGrid_, fillGrid_;
    QButtonGroup* option1_ = nullptr;
    QButtonGroup* option2_ = nullptr;
    QButtonGroup* option3_ = nullptr;
    bool refreshing_ = false;
    bool closing_ = false;
};

// The editor on the current case of CONTEXT, shown modally over PARENT with
// the real small dialogs. Nothing is shown when the case cannot be edited.
void openHvacEditor(shell::ShellContext& context, QWidget* parent);

// Connects the main window's command "&HVAC" (M_IHCI, panel label MHS).
void connectHvacCommands(shell::MainWindow& window, shell::ShellContext& context);

// The toolkit's key as the grids' key editing sees it.
KeyPress gridKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace zomar::hvac
