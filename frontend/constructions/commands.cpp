#include "frontend/constructions/commands.h"

#include "frontend/constructions/curtains_dialog.h"
#include "frontend/constructions/opaque_dialog.h"
#include "frontend/constructions/walls_dialog.h"
#include "frontend/shell/qt_modal.h"

namespace zomar::constructions {

namespace {

// Opens an editor of type DIALOG over WINDOW when it can read its file.
template <typename Dialog>
void openEditor(shell::MainWindow& window, shell::ShellContext& context) {
    Dialog dialog(context, &window);
    if (dialog.load()) shell::runCentred(dialog);
}

}  // namespace

void connectConstructionCommands(shell::MainWindow& window, shell::ShellContext& context) {
    window.connectCommand("M_OpaqueMaterial", [&] { openEditor<OpaqueMtrlDialog>(window, context); });
    window.connectCommand("M_Wall", [&] { openEditor<WallsDialog>(window, context); });
    window.connectCommand("M_MovableInsulation", [&] { openEditor<MoveInsDialog>(window, context); });
    window.connectCommand("M_MISchedule", [&] { openEditor<MISchedDialog>(window, context); });
}

}  // namespace zomar::constructions
