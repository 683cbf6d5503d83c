#include "frontend/runner/run_controller.h"

#include <cctype>

#include "frontend/model/elements.h"
#include "frontend/model/registers.h"
#include "frontend/model/text_helpers.h"
#include "frontend/runner/case_results.h"
#include "frontend/runner/flags.h"
#include "frontend/runner/input_check.h"
#include "frontend/runner/prepare.h"
#include "frontend/runner/window_library.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::runner {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return zomar::ToLowerText(a) == zomar::ToLowerText(b);
}

// What a program said last, when it stopped without a message of its own in
// ECM.Dat: CR LF and "Last lines of ..." with its lines, or nothing.
std::string lastLinesNote(const fs::path& caseDir, const std::string& program,
                          const std::string& errorOutput) {
    const std::vector<std::string> lines = lastLinesOf(caseDir, program, errorOutput);
    return lines.empty() ? std::string() : "\r\n" + lastLinesText(program, lines);
}

// The message of a case without zones, with why it has none: its folder or
// its SURFACE.INP is missing, the file is empty, or no element has a zone on
// either side.
std::string noVolumesText(const fs::path& caseDir, zomar::SurfaceLayout form) {
    std::error_code ec;
    const std::string file = zomar::kSurfaceFile;
    const std::string why =
        !fs::is_directory(caseDir, ec) ? "The case folder does not exist."
        : !platform::findFile(caseDir, zomar::kSurfaceFile)
            ? file + " is missing: the case has no building elements."
        : form == zomar::SurfaceLayout::Empty
            ? file + " is empty: the case has no building elements."
            : "No element of " + file + " has a volume (1 to 8) on either side.";
    return "There are no volumes for case : " + platform::pathText(caseDir) + "\r\n" + why;
}

}  // namespace

const std::array<const char*, kColumnCount>& columnTitles() {
    static const std::array<const char*, kColumnCount> titles{
        "Case", "Prepare", "Include case", "NOD", "KF", "PIX", "CON", "RAD", "QV"};
    return titles;
}

const char* cellText(CellState state) {
    switch (state) {
        case CellState::Empty:
            return "";
        case CellState::Marked:
            return "X";
        case CellState::Started:
            return ">";
        case CellState::Succeeded:
            return "> <";
        case CellState::Skipped:
            return "!!";
        case CellState::Failed:
            return " ";
    }
    return "";
}

RunController::RunController(RunSettings settings, platform::ProgramStarter& starter,
                             Prompter& prompter)
    : settings_(std::move(settings)), starter_(starter), prompter_(prompter) {}

LoadResult RunController::loadCases() {
    rows_.clear();
    loadProblem_.clear();
    // No project: an empty folder would be the working directory.
    if (settings_.projectDir.empty()) return LoadResult::ProjectEmpty;
    const zomar::CaseRegister reg = zomar::ReadCaseRegisterFile(settings_.projectDir);
    if (reg.outcome == zomar::ReadOutcome::Missing) return LoadResult::ProjectEmpty;
    if (reg.outcome == zomar::ReadOutcome::Unreadable) {
        loadProblem_ = zomar::UnreadableRegisterText(reg.file, false);
        return LoadResult::Unreadable;
    }
    const std::string current = zomar::ToLowerText(platform::trimBlanks(settings_.currentCaseName));
    for (const zomar::CaseRecord& record : reg.records) {
        CaseRow row;
        row.caseName = zomar::ToLowerText(record.name);
        row.headline = record.headline;
        // A name that would lead out of the project folder (a hand-edited
        // "../x" or "a/b") names no case: its preparation and flags would
        // land in another folder.
        const std::optional<fs::path> caseDir =
            zomar::CaseDirectory(settings_.projectDir, row.caseName);
        if (!caseDir) continue;
        if (!current.empty() && row.caseName == current) {
            row.current = true;
            if (platform::findFile(*caseDir, zomar::kThermalFile)) {
                row.include = true;
                row.programs.fill(CellState::Marked);
            }
        }
        rows_.push_back(std::move(row));
    }
    return LoadResult::Loaded;
}

int RunController::findRow(const std::string& caseName) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (sameName(rows_[i].caseName, platform::trimBlanks(caseName))) return static_cast<int>(i);
    return -1;
}

void RunController::click(int row, int column) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    CaseRow& r = rows_[static_cast<size_t>(row)];
    if (column == kColumnPrepare) {
        r.prepare = !r.prepare;
        if (r.prepare) r.include = false;
    } else if (column == kColumnInclude) {
        r.include = !r.include;
        if (r.include) r.prepare = false;
    } else if (column >= kFirstProgramColumn && column < kColumnCount) {
        CellState& c = r.programs[static_cast<size_t>(column - kFirstProgramColumn)];
        c = c == CellState::Marked ? CellState::Empty : CellState::Marked;
    }
}

void RunController::fill() {
    for (CaseRow& r : rows_) {
        r.include = true;
        r.programs.fill(CellState::Marked);
    }
}

void RunController::clear() {
    for (CaseRow& r : rows_) {
        r.include = false;
        r.programs.fill(CellState::Empty);
    }
}

void RunController::setCell(int row, int program, CellState state) {
    rows_[static_cast<size_t>(row)].programs[static_cast<size_t>(program)] = state;
    if (cellChanged_) cellChanged_(row, kFirstProgramColumn + program);
}

void RunController::report(const CellOutcome& outcome) {
    if (outcome_) outcome_(outcome);
}

RunResult RunController::run() {
    try {
        return runMarked();
    } catch (const std::exception& e) {
        // Every step reports its own failures; this keeps anything else from
        // leaving the run (and the window or command line that started it).
        prompter_.message(kCalculationTitle, e.what(), Buttons::Ok, Icon::Warning);
        return RunResult::Failed;
    }
}

RunResult RunController::runMarked() {
    if (settings_.projectDir.empty() ||
        !platform::findFile(settings_.projectDir, zomar::kCasesRegister)) {
        prompter_.message(kCalculationTitle, "Project is empty ", Buttons::Ok, Icon::Warning);
        return RunResult::ProjectEmpty;
    }
    interruption_.clear();
    runStart_ = platform::fileClockNow();
    windowLibrary_.clear();
    std::vector<platform::FolderLock> locks;  // held until the run ends
    if (!lockMarkedCases(locks)) return RunResult::CaseLocked;
    if (interrupted("the run was ended before it wrote anything")) return RunResult::Interrupted;
    if (!writeWindowLibrary()) return RunResult::WindowLibraryError;
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (runRow(static_cast<int>(row))) continue;
        if (interruption_.empty()) return RunResult::Failed;
        clearMarks();
        return RunResult::Interrupted;
    }
    return writeRecalculationFlags();
}

bool RunController::interrupted(const std::string& what) {
    if (platform::pendingEndSignal() == 0) return false;
    if (interruption_.empty()) interruption_ = what;
    return true;
}

void RunController::stepDone(int row, StartStep step) {
    if (startStep_) startStep_(row, step);
}

void RunController::recordFailure(const fs::path& caseDir, const char* prog, std::string& text) {
    // A status of 0 left by the step before, or by the program itself,
    // would tell the run's readers that it ended well.
    RunStatus status;
    if (!readRunStatus(caseDir, status)) return;
    // The status holds one line: the failure and its cause.
    std::string why = text.substr(0, text.find("\r\n"));
    if (const std::size_t end = text.find("\r\n"); end != std::string::npos) {
        const std::size_t next = text.find("\r\n", end + 2);
        why += ": " + text.substr(end + 2, next == std::string::npos ? next : next - end - 2);
    }
    try {
        recordRunFailure(caseDir, prog, why);
    } catch (const std::exception& e) {
        text += "\r\n" + std::string(e.what());
    }
}

bool RunController::lockMarkedCases(std::vector<platform::FolderLock>& locks) {
    // Every case the run will prepare or run is this run's until it ends:
    // a case that another run holds stops this one before anything is written.
    for (const CaseRow& r : rows_) {
        if (!r.include && !r.prepare) continue;
        const std::optional<fs::path> caseDir =
            zomar::CaseDirectory(settings_.projectDir, r.caseName);
        std::error_code ec;
        if (!caseDir || !fs::is_directory(*caseDir, ec)) continue;
        platform::FolderLock lock = platform::FolderLock::tryLock(*caseDir);
        if (!lock.held()) {
            prompter_.message(kCalculationTitle, caseLockText(lock), Buttons::Ok, Icon::Warning);
            return false;
        }
        locks.push_back(std::move(lock));
    }
    return true;
}

bool RunController::writeWindowLibrary() {
    std::string problem;
    if (createWindowLibrary(settings_.projectDir, problem)) {
        windowLibrary_ = platform::resolveFile(settings_.projectDir, "Wndw.Lib");
        return true;
    }
    // Framed as a case that cannot be prepared: what, that no program
    // starts, then every refusal with its file, line and item.
    std::string text = "The window library " +
                       platform::pathText(platform::resolveFile(settings_.projectDir, "Wndw.Lib")) +
                       " cannot be prepared; no program is started:";
    if (!problem.empty()) text += "\r\n" + problem;
    prompter_.message(kCalculationTitle, text, Buttons::Ok, Icon::Warning);
    return false;
}

void RunController::endRunAt(CellOutcome outcome, const std::string& title,
                             const std::string& text) {
    outcome.state = CellState::Failed;
    outcome.text = text;
    if (outcome.program >= 0) setCell(outcome.row, outcome.program, CellState::Failed);
    rows_[static_cast<size_t>(outcome.row)].failed = true;
    report(outcome);
    // A program's error is the error display; a preparation error is an
    // ordinary message of the run.
    if (outcome.program >= 0 && runError_)
        runError_(ErrorText{title, text});
    else
        prompter_.message(title, text, Buttons::Ok, Icon::Warning);
    clearMarks();
}

void RunController::clearMarks() {
    // Columns 2 to 8 of every row are cleared, the marks of the programs
    // that ran too; the failed cell keeps its colour.
    for (size_t r = 0; r < rows_.size(); ++r) {
        rows_[r].include = false;
        for (size_t p = 0; p < kChainPrograms; ++p) {
            const CellState c = rows_[r].programs[p];
            if (c != CellState::Empty && c != CellState::Failed)
                setCell(static_cast<int>(r), static_cast<int>(p), CellState::Empty);
        }
    }
}

void RunController::tellNotices(const PrepareResult& prepared) {
    // What the preparation did beside the four files.
    if (!prepared.notices.empty())
        prompter_.message(kCalculationTitle, refusalText(prepared.notices), Buttons::Ok,
                          Icon::Information);
}

PrepareResult RunController::prepareTelling(const PrepareContext& ctx) {
    // A refused case shows every refusal; what the preparation did beside
    // the four files is told.
    PrepareResult prepared = prepareCase(ctx);
    tellNotices(prepared);
    return prepared;
}

bool RunController::runRow(int row) {
    CaseRow& r = rows_[static_cast<size_t>(row)];
    if (!r.include && !r.prepare) return true;
    if (interrupted("the run was ended before case " + r.caseName + " was prepared")) return false;
    PrepareContext ctx;
    ctx.projectDir = settings_.projectDir;
    ctx.caseDir = zomar::CaseDirectory(settings_.projectDir, r.caseName).value_or(fs::path());
    ctx.caseText = platform::trimBlanks(r.headline);
    ctx.accuracyLevel = settings_.accuracyLevel;
    CellOutcome rowEvent;
    rowEvent.row = row;

    std::error_code ec;
    if (r.prepare && fs::is_directory(ctx.caseDir, ec)) {
        const PrepareResult prepared = prepareTelling(ctx);
        if (!prepared.prepared()) {
            endRunAt(rowEvent, kCalculationTitle, prepared.refusalMessage());
            return false;
        }
    }
    const std::optional<bool> zones = hasZones(rowEvent, ctx.caseDir);
    if (!zones) return false;
    if (!*zones || !r.include) return true;
    if (!startCase(rowEvent, ctx)) return false;
    for (int p = 0; p < kChainPrograms; ++p)
        if (r.programs[static_cast<size_t>(p)] == CellState::Marked &&
            !runProgram(row, p, ctx.caseDir))
            return false;
    return true;
}

std::optional<bool> RunController::hasZones(const CellOutcome& rowEvent, const fs::path& caseDir) {
    // An element file of version 1.2, or one whose lines are damaged, gives
    // no zone count to go by.
    zomar::SurfaceFault fault;
    const zomar::SurfaceLayout form = zomar::SurfaceFileLayout(caseDir, &fault);
    const std::string inCase = " (case " + platform::pathText(caseDir) + ")";
    if (form == zomar::SurfaceLayout::Old) {
        endRunAt(rowEvent, kCalculationTitle,
                 zomar::OldFormSurfaceText(platform::resolveFile(caseDir, zomar::kSurfaceFile)));
        return std::nullopt;
    }
    if (form == zomar::SurfaceLayout::Damaged) {
        endRunAt(rowEvent, kCalculationTitle, zomar::SurfaceFaultText(fault) + inCase);
        return std::nullopt;
    }
    zomar::ReadResult surfaces;
    if (caseZoneCount(caseDir, &surfaces) != 0) return true;
    // A file that cannot be read is no case without zones.
    if (surfaces.failed()) {
        endRunAt(rowEvent, kCalculationTitle, zomar::ReadProblemText(surfaces) + inCase);
        return std::nullopt;
    }
    CellOutcome skipped = rowEvent;
    skipped.state = CellState::Skipped;
    skipped.text = noVolumesText(caseDir, form);
    report(skipped);
    prompter_.message(kCalculationTitle, skipped.text, Buttons::Ok, Icon::Warning);
    return false;
}

bool RunController::startCase(const CellOutcome& rowEvent, const PrepareContext& ctx) {
    const int row = rowEvent.row;
    const CaseRow& r = rows_[static_cast<size_t>(row)];
    ProgramMarks marks{};
    for (size_t p = 0; p < kChainPrograms; ++p) marks[p] = r.programs[p] == CellState::Marked;
    // Every program from the first marked one on loses its results.
    ModuleMarks removed{};
    for (size_t p = 0; p < kChainPrograms; ++p) removed[p] = marks[p] || (p > 0 && removed[p - 1]);

    // The case is checked and its files made first: a refused case has
    // changed nothing.
    PreparedFiles made = makePreparedFiles(ctx);
    if (!made.result.prepared()) {
        endRunAt(rowEvent, kCalculationTitle, made.result.refusalMessage());
        return false;
    }
    bool written = false;      // the prepared files wait under temporary names
    bool notReadyYet = false;  // the status file may still tell the last run's end
    try {
        stepDone(row, StartStep::Checked);
        // Written out before anything of the case changes: a full disk or a
        // folder that cannot be written stops the run with the case as it was.
        platform::AtomicFileSet files(platform::Durability::remadeByRerun);
        for (const auto& [name, bytes] : made.files)
            files.add(platform::resolveFile(ctx.caseDir, name)).write(bytes);
        files.complete();
        written = true;
        stepDone(row, StartStep::FilesWritten);
        if (interrupted("the preparation of case " + r.caseName +
                        " was ended; no file of the case was changed"))
            return false;
        // No flag may mark as current a result that the run removes.
        std::string flagsProblem;
        if (!markCaseModules(ctx.caseDir, removed, &flagsProblem)) {
            // A flag file that cannot be read marks nothing as current; it is
            // told at the end of the run, where it is written again.
            const std::string flags = readFlags(ctx.caseDir);
            for (size_t p = 0; p < kChainPrograms && p < flags.size(); ++p)
                if (removed[p] && flags[p] == '-')
                    throw std::runtime_error("The recalculation flags of case " + r.caseName +
                                             " cannot be marked for the run: " + flagsProblem);
        }
        stepDone(row, StartStep::FlagsMarked);
        notReadyYet = true;
        recordRunFailure(ctx.caseDir, kRunStartName,
                         "The run of the case was started and has not reached its first program");
        stepDone(row, StartStep::StatusNotReady);
        // Nothing of an earlier run that these programs make again stays
        // to be taken for this run's.
        removeRunResults(ctx.caseDir, marks, files.temporaries());
        stepDone(row, StartStep::ResultsRemoved);
        files.commit();
        stepDone(row, StartStep::FilesPlaced);
        afterPreparedFilesPlaced(ctx, made);
        tellNotices(made.result);
        if (!made.result.prepared()) throw std::runtime_error(made.result.refusalMessage());
        resetRunStatus(ctx.caseDir);
        stepDone(row, StartStep::StatusReady);
    } catch (const std::exception& e) {
        std::string text = e.what();
        if (!written) {
            made.result.refusals.push_back(text);
            text = made.result.refusalMessage();
        }
        if (notReadyYet) {
            try {
                recordRunFailure(
                    ctx.caseDir, kRunStartName,
                    "The run stopped before its first program: " + std::string(e.what()));
            } catch (const std::exception& again) {
                text += "\r\n" + std::string(again.what());
            }
        }
        endRunAt(rowEvent, kCalculationTitle, text);
        return false;
    }
    CellOutcome done = rowEvent;
    done.state = CellState::Succeeded;
    done.text = "Prepared DAT1.DAT to DAT4.DAT in " + platform::pathText(ctx.caseDir);
    report(done);
    return true;
}

bool RunController::runProgram(int row, int program, const fs::path& caseDir) {
    const ChainProgram& prog = chainPrograms()[static_cast<size_t>(program)];
    CellOutcome out;
    out.row = row;
    out.program = program;
    const std::string name = prog.name;
    if (interrupted("the run was ended before " + name + " started")) {
        std::string text = "Module " + name + " was not started: the run was interrupted";
        recordFailure(caseDir, prog.name, text);
        return false;
    }
    if (!readRunStatus(caseDir, out.status)) {
        out.state = CellState::Skipped;
        out.text = std::string("Some problem has occurred in Module : ") + out.status.module +
                   "\r\n Module " + prog.name + " will not be run !";
        setCell(row, program, CellState::Skipped);
        report(out);
        prompter_.message(kProblemsTitle, out.text, Buttons::Ok, Icon::Warning);
        return true;
    }
    setCell(row, program, CellState::Started);
    out.start = startChainProgram(starter_, settings_.wzomarDir, program, caseDir);
    if (const std::optional<ErrorText> failure = programFailure(prog, caseDir, out)) {
        std::string text = failure->text;
        if (interrupted(name + " was ended")) {
            // Ended with the run: no error of its own to show.
            std::string why = "Module " + name + " was ended: the run was interrupted";
            recordFailure(caseDir, prog.name, why);
            out.state = CellState::Failed;
            out.text = why;
            setCell(row, program, CellState::Failed);
            rows_[static_cast<size_t>(row)].failed = true;
            report(out);
            return false;
        }
        recordFailure(caseDir, prog.name, text);
        endRunAt(out, failure->title, text);
        return false;
    }
    out.state = CellState::Succeeded;
    setCell(row, program, CellState::Succeeded);
    report(out);
    return true;
}

std::optional<ErrorText> RunController::programFailure(const ChainProgram& prog,
                                                       const fs::path& caseDir,
                                                       CellOutcome& out) const {
    const std::string title = std::string("Error in module ") + prog.name;
    const std::string module = std::string("Module ") + prog.name;
    if (!out.start.ok()) {
        // A program that cannot be started, or that crashes, fails its
        // step whatever the status file still says.
        readRunStatus(caseDir, out.status);
        const bool started = out.start.kind != platform::StartOutcome::Kind::FailedToStart;
        const std::string what = !started                      ? module + " could not be started"
                                 : out.start.crashedOnItsOwn() ? module + " crashed"
                                                               : module + " was ended by a signal";
        return ErrorText{
            title, what + "\r\n" + out.start.message +
                       (started ? lastLinesNote(caseDir, prog.name, out.start.errorOutput) : "")};
    }
    if (!readRunStatus(caseDir, out.status)) {
        // ECM.Dat holds 100 columns of the message; standard error holds it
        // whole. Its last lines are shown beside it only where they say more.
        const bool own = isOwnMessage(out.status.message);
        const std::string message =
            own ? wholeMessage(out.status.message, out.start.errorOutput) : out.status.message;
        const std::vector<std::string> words =
            own ? linesBesides(lastErrorLines(out.start.errorOutput), message)
                : lastLinesOf(caseDir, prog.name, out.start.errorOutput);
        return composeRunError(settings_.errorTextFile, out.status.code, prog.name, message,
                               out.status.messageFlag, words);
    }
    if (out.start.exitCode != 0) {
        // The status file is not the program's word alone: an exit status
        // other than 0 is a failure whatever it reads.
        return ErrorText{title, module + " ended with the exit status " +
                                    std::to_string(out.start.exitCode) +
                                    ", although ECM.Dat reads 0" +
                                    lastLinesNote(caseDir, prog.name, out.start.errorOutput)};
    }
    if (!sameName(out.status.module, prog.name)) {
        // Status 0 left by the step before: the program never recorded its run.
        return ErrorText{title, module +
                                    " ended without recording its run in ECM.Dat (exit status " +
                                    std::to_string(out.start.exitCode) + ")" +
                                    lastLinesNote(caseDir, prog.name, out.start.errorOutput)};
    }
    return std::nullopt;
}

RunResult RunController::writeRecalculationFlags() {
    // Every program ran; ended now, the run marks none done.
    if (interrupted("the run was ended after its last program, before its programs were marked "
                    "done"))
        return RunResult::Interrupted;
    // A complete run: "-" for each program that succeeded in an included case.
    RunResult result = RunResult::Completed;
    bool librarySynced = windowLibrary_.empty();
    for (const CaseRow& r : rows_) {
        if (!r.include) continue;
        ModuleMarks done{};
        bool any = false;
        for (size_t p = 0; p < kChainPrograms; ++p) {
            done[p] = r.programs[p] == CellState::Succeeded;
            any = any || done[p];
        }
        if (!any) continue;
        std::string problem;
        const fs::path caseDir =
            zomar::CaseDirectory(settings_.projectDir, r.caseName).value_or(fs::path());
        // The flags tell that these programs' files are current: the files
        // of the run that were put in place without a sync of their own
        // (scratch files, listings, prepared files, the window library) go
        // to the disk first, each of them and the folders of their names.
        bool synced = true;
        try {
            if (!librarySynced) {
                platform::syncFileAndItsFolder(windowLibrary_);
                librarySynced = true;
            }
            platform::syncFilesChangedSince(caseDir, runStart_);
        } catch (const std::exception& e) {
            problem = e.what();
            synced = false;
        }
        if (!synced || !markModulesDone(caseDir, done, &problem)) {
            prompter_.message(kCalculationTitle,
                              "The recalculation flags of case " + r.caseName +
                                  " could not be written.\r\n" + problem,
                              Buttons::Ok, Icon::Warning);
            result = RunResult::FlagsNotWritten;
        }
    }
    return result;
}

}  // namespace zomar::runner
