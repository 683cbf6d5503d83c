// The main window's commands that start the post-processing programs.
#pragma once

#include "frontend/shell/main_window.h"
#include "frontend/shell/shell_context.h"

namespace zomar::programs {

void connectProgramCommands(shell::MainWindow& window, shell::ShellContext& context);

}  // namespace zomar::programs
