// The project register PROJECTS.LIB (in the projects root) and the case
// register CASES.LIB (in a project directory), and the operations on them:
// adding, deleting and renaming records together with their directories.
//
// PROJECTS.LIB: one line per project, the name, a TAB and the project
// directory below the projects root (the name again for every project made
// here), in lower case. CASES.LIB: one line per case, the case name in lower
// case, " - " and the headline; ParseCaseLine holds the one rule by which
// every caller (registers, calculation form, recalculation flags, dialogs)
// reads such a line. Registers are read line by line, trimmed, and rewritten
// through "PROJECTS.XXX" / "CASES.XXX" in the same directory, which is then
// renamed over the register: a failed rewrite leaves the old register whole.
//
// Deleting touches only a direct child of the projects root or of the
// project directory whose name passes IsSafeEntryName; links are not
// followed; the result is checked, and the register line stays when the
// directory could not be removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/model/read_outcome.h"

namespace zomar {

namespace fs = std::filesystem;
class Prompter;

inline constexpr const char* kProjectsRegister = "PROJECTS.LIB";
inline constexpr const char* kProjectsTemp = "PROJECTS.XXX";
inline constexpr const char* kCasesRegister = "CASES.LIB";
inline constexpr const char* kCasesTemp = "CASES.XXX";
inline constexpr const char* kThermalFile = "THERMAL.INP";
inline constexpr const char* kNewCaseFlagLine = "XXXXXX";
inline constexpr const char* kCantDeleteMessage = "Can't delete the directory and its contents !";
inline constexpr const char* kSomeErrorMessage = "Some error has occurred !";

// ---- reading the registers ---------------------------------------------------

struct ProjectRecord {
    std::string name;       // field 1, trimmed: the key
    std::string directory;  // field 2: the text after the first TAB, trimmed
    std::string line;       // the register line, trimmed
};
struct CaseRecord {
    std::string name;      // the key: the text before the first " -", trimmed,
                           // or the whole line when it holds no " -"
    std::string headline;  // the text after the first " -", trimmed
    std::string line;      // the register line, trimmed
};

// A CASES.LIB line (trimmed first) as a record.
CaseRecord ParseCaseLine(const std::string& line);

// The case register of a project as read: whether it was there and could be
// read (Missing, Read or Unreadable), the file found without regard to
// letter case, and its records in file order without the blank lines.
struct CaseRegister {
    ReadOutcome outcome = ReadOutcome::Missing;
    fs::path file;
    std::vector<CaseRecord> records;
};
CaseRegister ReadCaseRegisterFile(const fs::path& projectDir);

// The project register of the projects root as read, in the same way.
struct ProjectRegister {
    ReadOutcome outcome = ReadOutcome::Missing;
    fs::path file;
    std::vector<ProjectRecord> records;
};
ProjectRegister ReadProjectRegisterFile(const fs::path& localPath);

// The case records in file order; none when the register is missing (or
// cannot be read: ReadCaseRegisterFile tells that apart, and every action
// that would write a register stops on an unreadable one).
std::vector<CaseRecord> ReadCaseRegister(const fs::path& projectDir);

// What the user is told of a register that is there but cannot be read:
// "Cannot read the project register FILE" (or "the case register").
std::string UnreadableRegisterText(const fs::path& file, bool isProjectRegister);

// The folder of a project or case NAME (Latin-1 text, as the registers and
// the application state hold names): the name in lower case, in the file
// system's encoding (UTF-8), so that every other program shows the folder
// as the name reads. PROJECTS.LIB keeps this folder as its field 2, byte
// for byte.
std::string FolderName(const std::string& name);

// The directory of a project record: the projects root and field 2, the
// entry being found without regard to letter case. Nothing when field 2 is
// not a single safe entry name (a line without a TAB, "..", a "/").
std::optional<fs::path> ProjectDirectory(const fs::path& localPath, const ProjectRecord& record);

// The directory of case NAME in PROJECTDIR, found without regard to letter
// case: its FolderName, or else a folder made earlier with the name's
// Latin-1 bytes; the FolderName when none exists yet. Nothing when NAME is
// not a safe entry name.
std::optional<fs::path> CaseDirectory(const fs::path& projectDir, const std::string& name);

// The folder of the project or case NAME below ROOT, found without regard to
// letter case: its FolderName, or else one made earlier with the name's
// Latin-1 bytes. Nothing when neither exists (or ROOT is empty).
std::optional<fs::path> FindNamedFolder(const fs::path& root, const std::string& name);

// ---- adding --------------------------------------------------------------------

// The register lines alone: "name TAB folder" (the name in lower case, the
// folder its FolderName) appended to PROJECTS.LIB of LOCALPATH, and
// "name - headline" (name in lower case, line breaks of the headline made
// blanks) to CASES.LIB of PROJECTDIR; a missing register is created. False
// when the register is there but cannot be read, or cannot be written; it is
// then left as it was. The dialogs make the folders first and register after.
bool AppendProjectRecord(const fs::path& localPath, const std::string& name);
bool AppendCaseRecord(const fs::path& projectDir, const std::string& name,
                      const std::string& headline);

// Appends the project's line to PROJECTS.LIB in LocalPath (created when
// absent), creates the project directory (DIRECTORY without a trailing "/",
// its last part the FolderName), makes the project current (no case) and
// sets the caption. Every step that fails is passed over and the next one
// runs; the result is false when a step failed. A NAME that is not a safe
// entry name is refused at once (false, nothing changed).
bool AddNewProject(AppState& state, const std::string& name, const std::string& directory);

// Appends "name - headline" (name in lower case) to CASES.LIB of the current
// project, makes the case current, sets the caption, creates the case
// directory (its FolderName) and writes its THERMAL.INP with "XXXXXX". Steps
// that fail are passed over; false when one failed. An unsafe NAME or no
// open project is refused at once.
bool AddNewCase(AppState& state, const std::string& name, const std::string& headline);

// ---- deleting ------------------------------------------------------------------

enum class DeleteResult {
    Deleted,             // the directory is gone and the register line removed
    NoDirectory,         // the directory did not exist (see each operation)
    Refused,             // not a direct child with a safe name: nothing touched
    Failed,              // the directory could not be removed: register unchanged
    RegisterFailed,      // the directory is gone but the register could not be rewritten
    RegisterUnreadable,  // the register is there but cannot be read: nothing touched
};

// The delete button of the project and case deletion dialogs. DIR must be a
// direct child of LocalPath (IS_PROJECT) or of CurProjectDir. A missing DIR
// shows kCantDeleteMessage and kSomeErrorMessage (OK, no icon, kAppTitle)
// and leaves the register; so does a directory that could not be removed.
// A register that cannot be read is named and nothing is deleted.
DeleteResult DeleteProjectOrCase(AppState& state, Prompter& prompter, const std::string& dir,
                                 const std::string& name, bool isProject);

// The double-click paths: delete the tree (no messages), then drop the line.
// A directory that was already missing still has its line dropped; one that
// could not be removed keeps it. Nothing is deleted while the register
// cannot be read.
DeleteResult DeleteProject(AppState& state, const std::string& name, const std::string& dir);
DeleteResult DeleteCase(AppState& state, const std::string& name);

// Removes the tree at DIR (not following links); true when it is gone
// afterwards (also when it was never there). The working directory of the
// process is not changed. Callers check the target first.
bool DeleteDirTree(const fs::path& dir);

// True when DIR is a direct child of ROOT whose last part is a safe entry
// name (no "." or ".." parts anywhere in DIR).
bool IsDirectChild(const fs::path& root, const fs::path& dir);

// ---- renaming and listing ------------------------------------------------------

// Rewrites the CASES.LIB line whose key equals OLDNAME and whose headline
// equals OLDHEADLINE as "newname - newheadline" (name in lower case);
// updates CurCaseName/CurCaseText when the old case was current; unless
// KEEPDIR, first renames the case directory to the new name's FolderName.
// Nothing is changed and false returned when the register is missing or
// cannot be read, the new name is unsafe, the directory rename fails or the
// target exists; a failed register rewrite moves the directory back.
bool RenameCaseRecord(AppState& state, const std::string& oldName, const std::string& newName,
                      const std::string& oldHeadline, const std::string& newHeadline, bool keepDir);

// Appends to LIST one item per CASES.LIB line of the current project: the
// case name in lower case, " - ", and the headline. A missing register adds
// nothing.
void FillCaseList(const AppState& state, std::vector<std::string>& list);

}  // namespace zomar
