// The main window's commands of the glazing libraries: glass types, gas
// types and window types.
#pragma once

#include "frontend/shell/main_window.h"
#include "frontend/shell/shell_context.h"

namespace zomar::glazing {

void connectGlazingCommands(shell::MainWindow& window, shell::ShellContext& context);

}  // namespace zomar::glazing
