// The calculation run of a project without any window: the rows of cases with
// their marks ("Prepare", "Include case" and the six chain programs), the run
// of the marked work through a program starter, and the outcome of each grid
// cell reported through a callback, so that a grid (or a terminal) can show
// progress. The calculation form of the Qt shell and "mwzomar --run" both
// drive this class.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/runner/prepare.h"
#include "frontend/runner/run_status.h"
#include "platform/folder_lock.h"
#include "platform/process.h"
#include "platform/prompt.h"

namespace zomar::runner {

namespace fs = std::filesystem;

// Columns of the grid: 0 case, 1 "Prepare", 2 "Include case", 3..8 programs.
constexpr int kColumnCase = 0;
constexpr int kColumnPrepare = 1;
constexpr int kColumnInclude = 2;
constexpr int kFirstProgramColumn = 3;
constexpr int kColumnCount = 9;

// Column titles: "Case", "Prepare", "Include case", "NOD" ... "QV".
const std::array<const char*, kColumnCount>& columnTitles();

// The state of a program cell, shown as its text.
enum class CellState {
    Empty,      // ""
    Marked,     // "X"
    Started,    // ">"    the program is running
    Succeeded,  // "> <"  the program ended with status 0
    Skipped,    // "!!"   the status was not 0 before its start
    Failed      // " "    the program failed (the grid colours it red)
};
const char* cellText(CellState state);

struct CaseRow {
    std::string caseName;                              // lower case, as the directory
    std::string headline;                              // the case's text from CASES.LIB
    bool prepare = false;                              // column 1
    bool include = false;                              // column 2
    std::array<CellState, kChainPrograms> programs{};  // columns 3..8
    bool current = false;  // the current case of the front end (blue name cell)
    bool failed = false;   // one of its cells failed in the last run (red cell)

    std::string caseText() const { return caseName + " - " + headline; }  // column 0
};

// Everything the run needs from the application state.
struct RunSettings {
    fs::path projectDir;              // CurProjectDir
    std::string projectName;          // CurProjectName
    std::string currentCaseName;      // CurCaseName (its row is preselected)
    fs::path wzomarDir;               // folder of the chain programs
    fs::path errorTextFile;           // <root>/ErrorCodesZomar/ErrorsZomar.err
    std::string accuracyLevel = "2";  // AccuracyLevel, "2" or "4"
};

// What happened to one marked program. Events of a whole row have program -1:
// Succeeded = the case was prepared, Skipped = it has no zones, Failed = its
// preparation failed.
struct CellOutcome {
    int row = 0;       // index into rows()
    int program = -1;  // 0..5; -1 for an event of the whole row
    CellState state = CellState::Empty;
    RunStatus status;              // the status read after the program (or before, when skipped)
    platform::StartOutcome start;  // how the start itself went
    std::string text;              // what the user is told (message or error text), may be empty
};

enum class RunResult {
    ProjectEmpty,        // no CASES.LIB: "Project is empty "
    WindowLibraryError,  // "Some error in window library " (or a name that breaks Wndw.Lib)
    Completed,           // every marked program ran; the flags were written
    Failed,              // a preparation or a program failed; marks cleared, no flag written
    CaseLocked,          // a case of the run is being calculated by another run (or
                         // cannot be locked): told through the prompter, nothing written
    FlagsNotWritten,     // every marked program ran, but a case's THERMAL.INP
                         // could not be written (told through the prompter)
    Interrupted          // the process was asked to end (a signal kept by an
                         // EndDeferral): interruption() says what was ended
};

// The steps of an included case's start, in their order. Up to
// FilesWritten nothing of the case has changed; from FlagsMarked on no flag
// marks as current a result that the run removes, and from StatusNotReady on
// the status file tells no success until StatusReady, when the prepared
// files are in place and nothing of the case's last run is left.
enum class StartStep {
    Checked,         // the case read and checked, its prepared files made
    FilesWritten,    // the prepared files written under temporary names
    FlagsMarked,     // "X" for every program whose results the run removes
    StatusNotReady,  // ECM.Dat: the run's start has not ended (-1, "Start")
    ResultsRemoved,  // what the marked programs make again removed
    FilesPlaced,     // the prepared files under their names
    StatusReady      // ECM.Dat: code 0, "Start", the first program may run
};

// What loadCases found.
enum class LoadResult {
    Loaded,        // the rows hold the cases of CASES.LIB
    ProjectEmpty,  // no project folder or no CASES.LIB: "Project is empty "
    Unreadable     // CASES.LIB is there but cannot be read: loadProblem() names it
};

class RunController {
  public:
    // Called for every cell whose text changes during the run (row index,
    // column 1..8), after the change is made in rows().
    using CellChanged = std::function<void(int row, int column)>;
    // Called for each program outcome, each skipped row and each preparation error.
    using OutcomeReported = std::function<void(const CellOutcome&)>;
    // Called with the error display of the program that ended the run (its
    // heading and text), after its cell is reported as failed. Without this
    // callback the error goes to the prompter as a message.
    using RunErrorShown = std::function<void(const ErrorText&)>;

    RunController(RunSettings settings, platform::ProgramStarter& starter, Prompter& prompter);

    // Fills the rows from PROJECTDIR/CASES.LIB, in file order. The current
    // case's row is marked "Include case" and all six programs when its
    // THERMAL.INP exists. A register line whose name would lead out of the
    // project folder names no case.
    LoadResult loadCases();
    // For LoadResult::Unreadable: the message that names the register.
    const std::string& loadProblem() const { return loadProblem_; }

    std::vector<CaseRow>& rows() { return rows_; }
    const std::vector<CaseRow>& rows() const { return rows_; }
    int findRow(const std::string& caseName) const;  // -1 when absent

    // A click on a cell (columns 1..8): toggles "X"; "Prepare" and "Include
    // case" exclude each other. Column 0 does nothing.
    void click(int row, int column);
    void fill();   // columns 2..8 of every row get "X"
    void clear();  // columns 2..8 of every row are emptied

    void onCellChanged(CellChanged callback) { cellChanged_ = std::move(callback); }
    void onOutcome(OutcomeReported callback) { outcome_ = std::move(callback); }
    void onRunError(RunErrorShown callback) { runError_ = std::move(callback); }
    // Called after each step of an included case's start (row index, step).
    using StartStepDone = std::function<void(int row, StartStep step)>;
    void onStartStep(StartStepDone callback) { startStep_ = std::move(callback); }

    // Runs the marked work: locks every case it will prepare or run (a case
    // that another run holds refuses the whole run at once), writes Wndw.Lib
    // once, then row by row starts the case in the order of StartStep
    // (prepared, flags marked, results removed, prepared files in place,
    // status reset) and runs its marked programs in chain order with a
    // status check before and after each; a program
    // counts as successful only when it exits with 0 and leaves the status 0
    // under its name. The locks are held until the run ends. Messages go to the
    // prompter with the form's titles, except the error of a failed program,
    // which goes to the run-error callback when there is one. A failed
    // program stops the whole run, with its failure recorded in ECM.Dat
    // when the status file would read 0; the flags of every program whose
    // results the run removed stay "X" until the run has completed. When
    // the process is asked to end while an EndDeferral holds its signal, the
    // program that runs is ended, its failure recorded, and the run ends
    // with Interrupted. Never throws: a file that cannot be read or written
    // is a message naming it.
    RunResult run();

    // For RunResult::Interrupted: what was ended, as "Zkf was ended" or
    // "the preparation of case1 was ended; no file of the case was changed".
    const std::string& interruption() const { return interruption_; }

    const RunSettings& settings() const { return settings_; }

  private:
    void setCell(int row, int program, CellState state);
    void report(const CellOutcome& outcome);
    RunResult runMarked();

    // The steps of a run, in their order. Each step that fails tells the
    // user and returns false (the run then ends with the result it names).
    // Locks every case that the run prepares or runs into LOCKS (CaseLocked).
    bool lockMarkedCases(std::vector<platform::FolderLock>& locks);
    // Writes the project's window library (WindowLibraryError).
    bool writeWindowLibrary();
    // The marked work of ROW: its preparation, its zones, its programs (Failed).
    bool runRow(int row);
    // The preparation of the case CTX with its notices told.
    PrepareResult prepareTelling(const PrepareContext& ctx);
    void tellNotices(const PrepareResult& prepared);
    // Whether the case in CASEDIR has zones: false (a skipped row, told with
    // why it has none) when it has none; nothing when its element file is of
    // the old form, damaged or cannot be read, which ends the run.
    std::optional<bool> hasZones(const CellOutcome& rowEvent, const fs::path& caseDir);
    // The start of an included case, in the order of StartStep: its
    // preparation checked and written under temporary names, its flags
    // marked, its status made not ready, the results its marked programs
    // make again removed, the prepared files put in place, its status reset.
    bool startCase(const CellOutcome& rowEvent, const PrepareContext& ctx);
    void stepDone(int row, StartStep step);
    // Whether the process is being ended; when it is, the run ends with
    // WHAT as what was ended.
    bool interrupted(const std::string& what);
    // Records the failure of program PROG (TEXT why) in CASEDIR's status file
    // when it would read 0; a record that could not be made is added to TEXT.
    void recordFailure(const fs::path& caseDir, const char* prog, std::string& text);
    // Runs chain program PROGRAM (0..5) of ROW on CASEDIR: skipped when the
    // status before it is not 0; false when it fails.
    bool runProgram(int row, int program, const fs::path& caseDir);
    // Why the program PROG that ran as OUT.start failed (OUT.status is read
    // again): it could not start or crashed, left a status other than 0,
    // exited with a status other than 0 or did not record its run. Nothing
    // when it succeeded.
    std::optional<ErrorText> programFailure(const ChainProgram& prog, const fs::path& caseDir,
                                            CellOutcome& out) const;
    // Ends the run at the failed cell OUTCOME: the error shown (TITLE and
    // TEXT), every mark cleared.
    void endRunAt(CellOutcome outcome, const std::string& title, const std::string& text);
    // Columns 2 to 8 of every row cleared, as after a failed run.
    void clearMarks();
    // The recalculation flags of every included case after a complete run
    // (FlagsNotWritten when one cannot be written, else Completed).
    RunResult writeRecalculationFlags();

    RunSettings settings_;
    platform::ProgramStarter& starter_;
    Prompter& prompter_;
    std::vector<CaseRow> rows_;
    std::string loadProblem_;
    CellChanged cellChanged_;
    OutcomeReported outcome_;
    RunErrorShown runError_;
    StartStepDone startStep_;
    std::string interruption_;
    // The time of the files the run writes, from its start (fileClockNow).
    std::int64_t runStart_ = 0;
    fs::path windowLibrary_;  // Wndw.Lib as the run wrote it
};

// The message titles of the calculation run.
inline constexpr const char* kCalculationTitle = "RededArev - Calculation";
inline constexpr const char* kProblemsTitle = "Problems";

}  // namespace zomar::runner
