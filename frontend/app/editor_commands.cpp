#include "frontend/app/editor_commands.h"

namespace zomar::app {

void connectEditorCommands(shell::MainWindow& window, shell::ShellContext& context) {
    // One line per editor area, in menu order.
    (void)window;
    (void)context;
}

}  // namespace zomar::app
