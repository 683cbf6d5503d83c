/*
 * Runs the chain programs on one case, or activates the example project, and turns the result into
 * text and an exit status. runCommandLine picks the mode from the first argument; runCase parses
 * the rest and drives a RunController in a fixed order: load the cases, find the row, select its
 * columns, register the callbacks, run. The callbacks print outcomes and leave counts and marks in
 * local variables, from which the code after the run chooses its last line. Status 2 means a wrong
 * command line, 1 that the work failed, 0 that it was done.
 */
#include "frontend/runner/cli.h"

#include <cctype>
#include <ostream>

#include "frontend/model/text_helpers.h"
#include "frontend/runner/example_project.h"
#include "frontend/runner/run_controller.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/prompt.h"

namespace zomar::runner {

namespace {

const char* const kUsage =
    "Usage:\n"
    "  mwzomar --run PROJECTDIR CASE [--root INSTALLROOT] [--accuracy 2|4]\n"
    "      prepares the case, runs the six chain programs of INSTALLROOT/WZOMAR on it\n"
    "      and prints the outcome of each; exit status 0 only when all succeed.\n"
    "  mwzomar --activate-example WORKDIR\n"
    "      activates the example project in WORKDIR/ZOMARPROJ (the installation root,\n"
    "      or a folder that holds a copy of its ZOMARPROJ) and prints the projects\n"
    "      root to use.\n";

// Texts held as Latin-1 go through here before they are printed. Arguments echoed in usage errors
// do not, as they are still in the system's encoding.
std::string shown(const std::string& latin1) {
    return zomar::TerminalText(latin1);
}
std::string shownPath(const fs::path& path) {
    return shown(platform::pathText(path));
}

// The installation root: the folder of the running program.
fs::path programFolder() {
    // The error code keeps an unreadable link from throwing; the working directory then serves as
    // the root.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// A state without a word of its own gives an empty text, so that the outcome line still prints,
// with the program's name alone.
const char* outcomeWord(CellState state) {
    switch (state) {
        case CellState::Succeeded:
            return "succeeded";
        case CellState::Skipped:
            return "skipped (status not ready), counted as failed";
        case CellState::Failed:
            return "FAILED";
        default:
            return "";
    }
}

int runCase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    fs::path root = programFolder();
    std::string accuracy = "2";
    // What is wrong with the command line, then how it goes.
    const auto wrong = [&err](const std::string& what) {
        err << "mwzomar: " << what << "\n" << kUsage;
        return 2;
    };
    // Starts at 1 because args[0] is "--run" itself. Options may stand before, between or after
    // the two positional arguments, and a repeated option keeps its last value.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--root" || arg == "--accuracy") {
            // With "--run P C --root" the option is at index 3 of 4 arguments, so i + 1 equals the
            // size and there is no value to read.
            if (i + 1 == args.size()) return wrong(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--accuracy") {
                // Compared as text, so "02" or "4.0" is refused as well.
                if (value != "2" && value != "4")
                    return wrong("--accuracy takes 2 or 4, not \"" + value + "\"");
                accuracy = value;
            } else {
                // Made absolute here: the programs run in the case folder.
                std::error_code ec;
                root = fs::absolute(value, ec).lexically_normal();
            }
        } else if (arg.rfind("--", 0) == 0) {
            // Two leading dashes make an option: a folder named "--x" must be given as "./--x",
            // while "-x" counts as positional.
            return wrong("unknown option " + arg + " after --run");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty()) return wrong("--run needs a project folder and a case");
    if (positional.size() == 1)
        return wrong("--run needs a case after the project folder " + positional[0]);
    if (positional.size() > 2)
        return wrong("one case at a time: " + positional[2] + " is one more");
    std::error_code ec;
    fs::path projectDir = fs::absolute(positional[0], ec);
    // With the error code this is false, not an exception, when the path is missing, is a file or
    // cannot be examined; all three end with the same message.
    if (!fs::is_directory(projectDir, ec)) {
        err << "mwzomar: no project folder " << shownPath(positional[0]) << "\n";
        return 1;
    }
    RunSettings settings;
    settings.projectDir = projectDir;
    // Names are Latin-1 text, as the case register holds them; the command
    // line gives them in the system's encoding.
    const std::string caseName = platform::systemTextToLatin1(positional[1]);
    settings.projectName = platform::systemTextToLatin1(projectDir.filename().string());
    // The settings take the name in lower case; caseName keeps the typed spelling for the row
    // search and the messages.
    settings.currentCaseName = zomar::ToLowerText(caseName);
    settings.wzomarDir = root / "WZOMAR";
    settings.errorTextFile = root / "ErrorCodesZomar" / "ErrorsZomar.err";
    settings.accuracyLevel = accuracy;

    platform::RealProgramStarter starter;
    zomar::TerminalPrompter prompter(out);
    RunController controller(settings, starter, prompter);
    switch (controller.loadCases()) {
        case LoadResult::Loaded:
            break;
        case LoadResult::ProjectEmpty:
            err << "mwzomar: Project is empty (no CASES.LIB in " << shownPath(projectDir) << ")\n";
            return 1;
        case LoadResult::Unreadable:
            err << "mwzomar: " << shown(controller.loadProblem()) << "\n";
            return 1;
    }
    // The negative result must be caught here, because row is cast to size_t below and would
    // become a huge index.
    const int row = controller.findRow(caseName);
    if (row < 0) {
        err << "mwzomar: case " << shown(caseName) << " is not in CASES.LIB of "
            << shownPath(projectDir) << "\n";
        return 1;
    }
    // Clears the earlier selection first, so that what runs is decided by the clicks alone: the
    // include column, then each column from kFirstProgramColumn to the last, on this one row.
    controller.clear();
    for (CaseRow& r : controller.rows()) r.prepare = false;
    controller.click(row, kColumnInclude);
    for (int c = kFirstProgramColumn; c < kColumnCount; ++c) controller.click(row, c);

    out << "Project " << shownPath(projectDir) << ", case "
        << shown(controller.rows()[static_cast<size_t>(row)].caseText()) << "\nChain programs from "
        << shownPath(settings.wzomarDir) << "\n";
    // The callback holds these by reference, so they must stay in scope until run() has returned.
    bool noVolumes = false;
    bool notPrepared = false;
    int succeeded = 0, skipped = 0;
    // A negative program number marks an event of the row as a whole; from 0 on it is an index
    // into chainPrograms().
    controller.onOutcome([&](const CellOutcome& o) {
        if (o.program < 0) {
            // Row events other than the preparation are shown as messages.
            if (o.state == CellState::Succeeded)
                out << "  " << shown(o.text) << "\n";
            else if (o.state == CellState::Skipped)
                noVolumes = true;
            else if (o.state == CellState::Failed)
                notPrepared = true;
            return;
        }
        const ChainProgram& p = chainPrograms()[static_cast<size_t>(o.program)];
        // Pads the name to six columns: one of three characters gets three blanks. Names must not
        // exceed six characters, as the unsigned difference would wrap around.
        out << "  " << p.name << std::string(6 - std::string(p.name).size(), ' ')
            << outcomeWord(o.state);
        if (o.state == CellState::Succeeded) ++succeeded;
        if (o.state == CellState::Skipped) ++skipped;
        // A failed start has no program status to show, so its message comes first. Otherwise a
        // failed program's code 4 prints as "-4", and 0 without a minus.
        if (!o.start.ok())
            out << " (" << shown(o.start.message) << ")";
        else if (o.state == CellState::Failed)
            out << " (status " << (o.status.code == 0 ? "0" : "-" + std::to_string(o.status.code))
                << " from " << shown(o.status.module) << ")";
        out << "\n";
    });
    // The error display of the program that failed: its heading (the code
    // and the module) and its text, as the error form shows them.
    controller.onRunError([&](const ErrorText& e) {
        prompter.message(e.title, e.title + ": " + e.text, zomar::Buttons::Ok,
                         zomar::Icon::Warning);
    });
    RunResult result;
    {
        // Ended by a signal, the run ends its program, records that, says
        // what was ended, and only then does the process go (see main).
        platform::EndDeferral deferral;
        result = controller.run();
    }
    // Completed alone goes on to the checks below; the other results return 1 here.
    switch (result) {
        case RunResult::Interrupted:
            out << "Run interrupted; " << shown(controller.interruption()) << "\n";
            return 1;
        case RunResult::ProjectEmpty:
        case RunResult::CaseLocked:
            out << "Run not started.\n";
            return 1;
        case RunResult::WindowLibraryError:
            out << "Run ended: no program was started; the window library could not be "
                   "prepared.\n";
            return 1;
        case RunResult::Failed:
            if (notPrepared)
                out << "Run ended: no program was started; the case could not be prepared.\n";
            else
                out << "Run ended at a failed program; " << succeeded
                    << " of 6 programs succeeded.\n";
            return 1;
        case RunResult::FlagsNotWritten:
            out << "Run complete; " << succeeded
                << " of 6 programs succeeded, but the recalculation flags could not be written.\n";
            return 1;
        case RunResult::Completed:
            break;
    }
    // "Run complete" only when every program ran.
    if (noVolumes) {
        out << "Run ended: no program was started; the case has no volumes.\n";
        return 1;
    }
    // A completed run can still hold skipped programs: with five succeeded and one skipped the
    // status is 1. The messages spell out the 6, so they must change together with kChainPrograms.
    if (succeeded != kChainPrograms) {
        out << "Run ended: " << succeeded << " of 6 programs succeeded; " << skipped
            << " were not started (the status was not ready).\n";
        return 1;
    }
    out << "Run complete: all 6 programs succeeded; flags "
        << shown(controller.rows()[static_cast<size_t>(row)].caseName) << "/THERMAL.INP updated.\n";
    return 0;
}

int activate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    ExampleActivation a = activateExample(args[1]);
    // The message is one of a few fixed texts, while the detail can carry paths and is therefore
    // converted.
    out << "[" << kExampleTitle << "] " << a.message << "\n";
    if (!a.detail.empty()) out << "  " << shown(a.detail) << "\n";
    // An example that is already active counts as success, so repeating the command gives status 0
    // again.
    if (a.kind == ExampleActivation::Kind::Activated ||
        a.kind == ExampleActivation::Kind::AlreadyActive) {
        out << "Projects root: " << shownPath(a.projectsRoot) << "\n";
        return 0;
    }
    return 1;
}

}  // namespace

// Looks at the start of the first argument only, so "--help" and unknown options also count and
// get their answer from runCommandLine.
bool isCommandLineMode(const std::vector<std::string>& args) {
    return !args.empty() && args.front().rfind("--", 0) == 0;
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? 2 : 0;
    }
    try {
        if (args[0] == "--run") return runCase(args, out, err);
        if (args[0] == "--activate-example") return activate(args, out, err);
    } catch (const std::exception& e) {
        // The modes report their own failures; this keeps anything else
        // from ending the program without a word.
        out.flush();
        // The flush before this keeps the outcome lines printed so far ahead of the error text
        // when both streams share a terminal.
        err << "mwzomar: " << shown(e.what()) << "\n";
        return 1;
    }
    err << "mwzomar: unknown option " << args[0] << "\n" << kUsage;
    return 2;
}

}  // namespace zomar::runner
