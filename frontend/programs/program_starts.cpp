#include "frontend/programs/program_starts.h"

#include "frontend/runner/run_status.h"
#include "platform/files.h"

namespace zomar::programs {

namespace fs = std::filesystem;

platform::StartOutcome startCaseProgram(platform::ProgramStarter& starter, const fs::path& folder,
                                        const std::string& executable, const fs::path& caseDir,
                                        const std::string& suffix) {
    // The program runs in the case folder, where relative paths would point
    // elsewhere.
    std::error_code ec;
    const fs::path dir = caseDir.is_absolute() ? caseDir : fs::absolute(caseDir, ec);
    const fs::path program = platform::absoluteProgram(platform::resolveFile(folder, executable));
    std::string argument = runner::caseArgument(dir);
    argument.pop_back();  // the closing "/"
    return starter.runAndWait(program, {argument + suffix}, dir);
}

platform::StartOutcome startDiagramProgram(const AppState& state, platform::ProgramStarter& starter) {
    return startCaseProgram(starter, state.DiagramPath, "curvix", state.CurCaseDir);
}

}  // namespace zomar::programs
