/*
 * Connects the menu items of the editor areas by handing the same window and context to the areas'
 * own connect functions, one after the other.
 */
#include "frontend/app/editor_commands.h"

#include "frontend/app/comfort_commands.h"
#include "frontend/constructions/commands.h"
#include "frontend/geometry/geometry_dialogs.h"
#include "frontend/glazing/commands.h"
#include "frontend/hvac/qt_hvac_form.h"
#include "frontend/programs/commands.h"
#include "frontend/projects/project_dialogs.h"
#include "frontend/site/commands.h"

namespace zomar::app {

void connectEditorCommands(shell::MainWindow& window, shell::ShellContext& context) {
    // One line per editor area, in menu order.
    projects::connectProjectCommands(window, context);
    geometry::connectGeometryCommands(window, context);
    site::connectSiteCommands(window, context);
    hvac::connectHvacCommands(window, context);
    constructions::connectConstructionCommands(window, context);
    programs::connectProgramCommands(window, context);
    glazing::connectGlazingCommands(window, context);
    // The handlers set here keep a reference to the context, so it must outlive any command the
    // window runs.
    connectComfortCommands(window, context);
}

}  // namespace zomar::app
