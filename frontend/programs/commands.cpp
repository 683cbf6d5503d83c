#include "frontend/programs/commands.h"

#include "frontend/programs/program_starts.h"

namespace zomar::programs {

namespace {

// A program that cannot be started, that crashed or that ended with an exit
// status other than 0 is named in a message, with what it said last on its
// standard error.
void reportFailure(shell::ShellContext& context, const std::string& name,
                   const platform::StartOutcome& outcome) {
    const std::string text = programEndText(name, outcome);
    if (!text.empty()) context.prompter.message(kAppTitle, text, Buttons::Ok, Icon::Warning);
}

}  // namespace

void connectProgramCommands(shell::MainWindow& window, shell::ShellContext& context) {
    window.connectCommand("M_Line", [&context] {
        if (context.state.CurCaseDir.empty()) return;
        reportFailure(context, "Curvix", startDiagramProgram(context.state, context.starter));
    });
}

}  // namespace zomar::programs
