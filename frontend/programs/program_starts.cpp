/*
 * Starts a post-processing program on a case, waits for it, and puts the way it ended into words.
 * The StartOutcome of a start goes on to programEndText, whose empty result means that there is
 * nothing to tell the user.
 */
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
    // The argument is rebuilt from the folder and SUFFIX: "/p/case1/" loses its slash, then
    // "/Comfort" gives "/p/case1/Comfort", while the default suffix gives "/p/case1/" again.
    argument.pop_back();  // the closing "/"
    return starter.runAndWait(program, {argument + suffix}, dir);
}

std::string programEndText(const std::string& name, const platform::StartOutcome& outcome) {
    // This check comes first because the exit status counts only for a program that started and
    // did not crash.
    if (!outcome.ok()) return outcome.message;
    if (outcome.exitCode == 0) return {};
    std::string text =
        name + " ended with the exit status " + std::to_string(outcome.exitCode) + ".";
    const std::vector<std::string> lines = runner::lastErrorLines(outcome.errorOutput);
    if (!lines.empty()) text += "\r\n" + runner::lastLinesText(name, lines);
    return text;
}

platform::StartOutcome startDiagramProgram(const AppState& state,
                                           platform::ProgramStarter& starter) {
    return startCaseProgram(starter, state.DiagramPath, "curvix", state.CurCaseDir);
}

}  // namespace zomar::programs
