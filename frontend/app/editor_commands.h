// The editors' commands of the main window. Each editor area (projects,
// geometry, site, constructions, glazing, hvac, the program starts of the
// post-processing programs) has one function that connects its menu items to
// its dialogs through MainWindow::connectCommand; connectEditorCommands calls
// them all. The shell itself knows no editor: the program mwzomar and the
// tests that need the whole front end link zomar_editors.
#pragma once

#include "frontend/shell/main_window.h"
#include "frontend/shell/shell_context.h"

namespace zomar::app {

void connectEditorCommands(shell::MainWindow& window, shell::ShellContext& context);

}  // namespace zomar::app
