#include "frontend/app/comfort_commands.h"

#include <exception>
#include <filesystem>
#include <memory>

#include "frontend/model/text_helpers.h"
#include "frontend/programs/program_starts.h"
#include "frontend/runner/run_status.h"
#include "frontend/site/output_logic.h"
#include "platform/files.h"

namespace zomar::app {

namespace {

namespace fs = std::filesystem;

constexpr int kHourlyValues = 2;
constexpr int kComfortError = 701;

// Starts PROGRAM of the COMFORT folder on the case, its argument the case
// folder and SUFFIX; false, after a message naming the command, when it
// could not be started or did not end normally.
bool start(shell::ShellContext& context, const char* program, const fs::path& caseDir,
           const std::string& suffix, platform::StartOutcome* ran = nullptr) {
    const platform::StartOutcome outcome = programs::startCaseProgram(
        context.starter, context.state.ComfortPath, program, caseDir, suffix);
    if (ran) *ran = outcome;
    if (outcome.kind == platform::StartOutcome::Kind::Exited) return true;
    context.prompter.message("Comfort", outcome.message, Buttons::Ok, Icon::Warning);
    return false;
}

// Starts the map program PROGRAM (NAME) and tells an end that was not normal,
// with what the program said last.
void startMaps(shell::ShellContext& context, const char* program, const char* name,
               const fs::path& caseDir, const std::string& suffix) {
    platform::StartOutcome ran;
    if (!start(context, program, caseDir, suffix, &ran)) return;
    const std::string text = programs::programEndText(name, ran);
    if (!text.empty()) context.prompter.message("Comfort", text, Buttons::Ok, Icon::Warning);
}

// Why the comfort program made no comfort files: what it wrote last to its
// standard error, or its exit status when it wrote nothing.
std::string whyNoComfort(const platform::StartOutcome& ran) {
    std::string why;
    for (const std::string& line : runner::lastErrorLines(ran.errorOutput)) why += "\r" + line;
    if (why.empty() && ran.exitCode != 0)
        why = "\rThe comfort program ended with the exit status " + std::to_string(ran.exitCode) +
              ".";
    return why;
}

}  // namespace

void runComfortMaps(shell::ShellContext& context, ComfortMaps maps) {
    const AppState& state = context.state;
    if (state.CurCaseDir.empty()) return;
    const fs::path caseDir = state.CurCaseDir;
    // Both maps are drawn from the results of the case's last run, which
    // must have ended well.
    {
        runner::RunStatus status;
        if (!runner::readRunStatus(caseDir, status)) {
            const std::string text = "Previous calculation for this case has ended with en error " +
                                     SignedNumberText(status.code) + " in module " + status.module +
                                     ".";
            if (context.showRunError)
                context.showRunError(runner::composeRunError(context.errorTextFile(), kComfortError,
                                                             "Comfort", text, 1));
            return;
        }
    }
    const std::string noComfort = "No Comfort calculations has been done";
    if (site::storedOutputType(state, context.prompter) != kHourlyValues) {
        // Comfort data of an earlier hourly run may well exist: what is
        // missing is the output type of this case and a run with it.
        context.prompter.message(
            "Comfort",
            "Comfort maps need the output type \"Hourly values\" and a run of the case: choose "
            "it under Output and run the case again.",
            Buttons::Ok, Icon::Warning);
        return;
    }
    // A comfort program that cannot be started leaves old comfort files
    // behind: no maps are drawn from them.
    platform::StartOutcome ran;
    if (!start(context, "comfort", caseDir, "/", &ran)) return;
    if (ran.exitCode != 0 || !platform::findFile(caseDir, "Comfort.GGG")) {
        context.prompter.message("Comfort", noComfort + whyNoComfort(ran), Buttons::Ok,
                                 Icon::Warning);
        return;
    }
    if (maps == ComfortMaps::Thermal)
        startMaps(context, "ambiq", "Ambiq", caseDir, "/Comfort");
    else
        startMaps(context, "lumetra", "Lumetra", caseDir, "");
}

void connectComfortCommands(shell::MainWindow& window, shell::ShellContext& context) {
    // While the programs of one command run (the front end waits through its
    // event loop), the commands do not start them again.
    auto busy = std::make_shared<bool>(false);
    for (auto [name, maps] : {std::pair{"M_Comfort", ComfortMaps::Thermal},
                              std::pair{"M_VComfort", ComfortMaps::Visual}}) {
        const ComfortMaps which = maps;
        window.connectCommand(name, [&context, busy, which] {
            if (*busy) return;
            *busy = true;
            struct Done {
                std::shared_ptr<bool> flag;
                ~Done() { *flag = false; }
            } done{busy};
            try {
                runComfortMaps(context, which);
            } catch (const std::exception& e) {
                context.prompter.message("Comfort", e.what(), Buttons::Ok, Icon::Warning);
            }
        });
    }
}

}  // namespace zomar::app
