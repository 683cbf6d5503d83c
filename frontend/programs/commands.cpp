#include "frontend/programs/commands.h"

#include "frontend/programs/program_starts.h"

namespace zomar::programs {

namespace {

// A program that cannot be started, or that crashed, is named in a message;
// its own exit status is its own business (it shows its own messages).
void reportFailure(shell::ShellContext& context, const platform::StartOutcome& outcome) {
    if (!outcome.ok()) context.prompter.message(kAppTitle, outcome.message, Buttons::Ok, Icon::Warning);
}

}  // namespace

void connectProgramCommands(shell::MainWindow& window, shell::ShellContext& context) {
    window.connectCommand("M_Line", [&context] {
        if (context.state.CurCaseDir.empty()) return;
        reportFailure(context, startDiagramProgram(context.state, context.starter));
    });
}

}  // namespace zomar::programs
