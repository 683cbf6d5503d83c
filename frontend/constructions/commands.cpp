/*
 * Ties four command names of the main window to the curtain, material and wall dialogs. Each
 * handler passes its dialog type to shell::runLoaded together with the shared context and the
 * window.
 */
#include "frontend/constructions/commands.h"

#include "frontend/constructions/curtains_dialog.h"
#include "frontend/constructions/opaque_dialog.h"
#include "frontend/constructions/walls_dialog.h"
#include "platform/qt/qt_modal.h"

namespace zomar::constructions {

// The handlers capture both arguments by reference and run long after this function has returned,
// so the window and the context must outlive the connections.
void connectConstructionCommands(shell::MainWindow& window, shell::ShellContext& context) {
    window.connectCommand("M_OpaqueMaterial",
                          [&] { shell::runLoaded<OpaqueMtrlDialog>(context, &window); });
    window.connectCommand("M_Wall", [&] { shell::runLoaded<WallsDialog>(context, &window); });
    window.connectCommand("M_MovableInsulation",
                          [&] { shell::runLoaded<MoveInsDialog>(context, &window); });
    window.connectCommand("M_MISchedule",
                          [&] { shell::runLoaded<MISchedDialog>(context, &window); });
}

}  // namespace zomar::constructions
