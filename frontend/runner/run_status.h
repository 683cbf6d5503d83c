// The front end's side of the run-status protocol and of program starts:
// the six chain programs, ECM.Dat as read and reset before a run, and the
// error texts of ErrorsZomar.err that explain a failed program.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace zomar::runner {

namespace fs = std::filesystem;

// The chain programs in chain order (positions 1 to 6 of THERMAL.INP and the
// grid columns "NOD" to "QV" of the calculation form).
constexpr int kChainPrograms = 6;

struct ChainProgram {
    const char* name;         // as the programs write it into ECM.Dat: "Znod"
    const char* executable;   // installed file name in WZOMAR: "znod"
    const char* columnTitle;  // grid column title: "NOD"
};

// The six programs, index 0 = Znod ... 5 = Zqv.
const std::array<ChainProgram, kChainPrograms>& chainPrograms();

// The status of a case as ECM.Dat holds it.
struct RunStatus {
    int code = 0;         // after readRunStatus: the absolute value of the code read
    std::string module;   // name of the program that wrote the status; "??" when no file
    std::string message;  // the program's message ("TOM" when it has none)
    int messageFlag = 0;  // 1 when the message is meant for the user
};

// Reads CASEDIR/ECM.Dat. True only when the file exists and its code is
// exactly 0. STATUS.code is the absolute value of the code read. A missing
// file sets the module to "??" and leaves the other values as they were. A
// file that exists but does not hold a readable code (empty, cut off, text in
// the code field) is a failure with the code 1 and the module "??".
bool readRunStatus(const fs::path& caseDir, RunStatus& status);

// Writes the fresh status of a run: "    0 Start     ", "TOM", "0".
// Throws std::runtime_error naming the file when it cannot be written.
void resetRunStatus(const fs::path& caseDir);

// Records in CASEDIR/ECM.Dat that PROGRAM (a chain program's name, or
// kRunStartName for the front end's start of a run) did not end well: the
// code -1 with MESSAGE to be shown, as a chain program leaves it when it
// stops without an error number of its own, so that nothing that reads the
// status takes the run for one that ended well. A status file that cannot
// be written is removed, since a missing one is no success either. Throws
// std::runtime_error naming the file when neither can be done.
void recordRunFailure(const fs::path& caseDir, const std::string& program,
                      const std::string& message);

// The name under which the front end records its own start of a run.
inline constexpr const char* kRunStartName = "Start";

// One entry of ErrorsZomar.err.
struct ErrorText {
    std::string title;  // "Error  101 in module Znod"
    std::string text;   // the entry's text lines, each right-trimmed and followed by one blank
};

// Looks CODE (positive) up in the error-text file. Nothing when the file is
// missing or holds no entry for the code.
std::optional<ErrorText> lookupErrorText(const fs::path& errorFile, int code);

// The code of a program that stopped without an error number of its own:
// it leaves its start code -1, now with its message beside it.
inline constexpr int kStoppedCode = 1;

// What the error display shows for a failed program: the title and the text.
// The program's message (right-trimmed, unless it is "TOM") and CR LF come
// first, then, when LASTLINES holds any, "Last lines of <module>:" and those
// lines, then the error text of the code: with a message of the program's
// own, only the sentences of the text that the message does not say already.
// The title is "Error <code> in module <module>": the entry's heading names
// its program, and MODULE names the one that stopped for the entry that
// stands for every program (kStoppedCode) and when the file has no entry for
// the code, so a failure is never silent.
ErrorText composeRunError(const fs::path& errorFile, int code, const std::string& module,
                          const std::string& message, int messageFlag,
                          const std::vector<std::string>& lastLines = {});

// The sentences of TEXT, an entry of the error-text file, that MESSAGE does
// not say already. Counting words of four letters or more, a sentence goes
// when two thirds of its words (at least three) stand in the message, or
// when it holds three quarters of the words that name the message's cause
// (at least three, before the message's first ": ").
std::string sentencesNotIn(const std::string& text, const std::string& message);

// The program's whole message. The status file holds at most 100 columns of
// it, cut after a word; standard error (ERROROUTPUT) holds it whole, on a line
// of its own (or on its last lines, which the status file joins with a blank)
// that starts with what the status file holds. That text, when there is one,
// else STATUSMESSAGE (both trimmed).
std::string wholeMessage(const std::string& statusMessage, const std::string& errorOutput);

// What a chain program that stopped without a message of its own last said:
// the last lines (at most four that are not blank, each trimmed) of
// ERROROUTPUT, its standard error, where it writes what it means for its
// window; when that is empty, the last paragraph of its listing
// (CASEDIR/<PROGRAM>.lis, at most its last four lines).
std::vector<std::string> lastLinesOf(const fs::path& caseDir, const std::string& program,
                                     const std::string& errorOutput);
// The last lines of ERROROUTPUT alone (at most four that are not blank).
std::vector<std::string> lastErrorLines(const std::string& errorOutput);
// LINES without those that MESSAGE holds already (compared as shown).
std::vector<std::string> linesBesides(const std::vector<std::string>& lines,
                                      const std::string& message);

// Whether MESSAGE, the status file's message, holds the program's own words:
// it is not blank and not "TOM", which a program leaves when it has none.
bool isOwnMessage(const std::string& message);

// "Last lines of <MODULE>:" and LINES, each on a line of its own after two
// blanks (lines separated by CR LF, none after the last).
std::string lastLinesText(const std::string& module, const std::vector<std::string>& lines);

// Starts chain program INDEX (0..5) of WZOMARDIR on CASEDIR: the argument is
// the case directory ending in "/", the working directory the case directory.
platform::StartOutcome startChainProgram(platform::ProgramStarter& starter,
                                         const fs::path& wzomarDir, int index,
                                         const fs::path& caseDir);

// The argument of a chain program: the case directory followed by one "/".
std::string caseArgument(const fs::path& caseDir);

}  // namespace zomar::runner
