#include "frontend/programs/program_starts.h"

#include "frontend/runner/run_status.h"
#include "platform/files.h"

namespace zomar::programs {

namespace fs = std::filesystem;

platform::StartOutcome startCaseProgram(platform::ProgramStarter& starter, const fs::path& folder,
                                        const std::string& executable, const fs::path& caseDir) {
    // The program runs in the case folder, where relative paths would point
    // elsewhere.
    std::error_code ec;
    const fs::path dir = caseDir.is_absolute() ? caseDir : fs::absolute(caseDir, ec);
    const fs::path program = platform::absoluteProgram(platform::resolveFile(folder, executable));
    return starter.runAndWait(program, {runner::caseArgument(dir)}, dir);
}

platform::StartOutcome startDiagramProgram(const AppState& state, platform::ProgramStarter& starter) {
    return startCaseProgram(starter, state.DiagramPath, "curvix", state.CurCaseDir);
}

}  // namespace zomar::programs
