// The main window's commands of the construction libraries: opaque
// materials, walls, interior curtains and the curtain schedule.
#pragma once

#include "frontend/shell/main_window.h"
#include "frontend/shell/shell_context.h"

namespace zomar::constructions {

void connectConstructionCommands(shell::MainWindow& window, shell::ShellContext& context);

}  // namespace zomar::constructions
