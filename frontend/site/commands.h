// The main window's commands of the site, general-parameter and output
// editors.
#pragma once

#include "frontend/shell/main_window.h"
#include "frontend/shell/shell_context.h"

namespace zomar::site {

void connectSiteCommands(shell::MainWindow& window, shell::ShellContext& context);

}  // namespace zomar::site
