// The main window's commands of the site, general-parameter, output,
// fluids-and-advection and forced-ventilation editors, the climate import
// and the result-file viewer.
#pragma once

#include "frontend/shell/main_window.h"
#include "frontend/shell/shell_context.h"

namespace zomar::site {

void connectSiteCommands(shell::MainWindow& window, shell::ShellContext& context);

}  // namespace zomar::site
