#include "frontend/app/editor_commands.h"

#include "frontend/site/commands.h"

namespace zomar::app {

void connectEditorCommands(shell::MainWindow& window, shell::ShellContext& context) {
    // One line per editor area.
    site::connectSiteCommands(window, context);
}

}  // namespace zomar::app
