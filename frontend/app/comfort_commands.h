// The comfort commands of the main window: "Thermal" (M_Comfort) runs the
// comfort program on the current case and then the comfort maps (ambiq),
// "Visual" (M_VComfort) the comfort program and then the daylight maps
// (lumetra). Both need a case whose output type is hourly values; the
// thermal command also needs a calculation that ended well.
#pragma once

#include "frontend/shell/main_window.h"
#include "frontend/shell/shell_context.h"

namespace zomar::app {

enum class ComfortMaps { Thermal, Visual };

// The command on the current case, its programs started one after the
// other from the installation's COMFORT folder with the case as working
// directory: "comfort CASE/", then "ambiq CASE/Comfort" or "lumetra CASE".
void runComfortMaps(shell::ShellContext& context, ComfortMaps maps);

void connectComfortCommands(shell::MainWindow& window, shell::ShellContext& context);

}  // namespace zomar::app
