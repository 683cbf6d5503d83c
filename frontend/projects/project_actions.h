// The rules of the project and case dialogs in plain C++: the checks of a
// typed name, the file-system steps (folders, master libraries, copies,
// deletions) and the register steps, and what each leaves in the application
// state. The Qt dialogs (project_dialogs.h) only show lists and boxes and
// call these.
//
// Rules that hold for every action:
// - A name that would change a path is refused ("", ".", "..", "/", "\",
//   control characters, "*" and "?"), with the dialog's own message where it
//   has one.
// - The file-system step comes first; the register is written only after it
//   succeeded, and a failure is undone as far as it went, so that register
//   and folders agree. Every failure is told.
// - A project or case folder is always formed from a register record through
//   the model's register parser and folder rules (ProjectDirectory,
//   CaseDirectory), never from a list item's text.
// - New and copied projects and cases refuse a folder that exists in any
//   letter case; folders are made in lower case.
// - A register that is there but cannot be read stops every action that
//   reads or writes it, with a message naming it; nothing is written.
// - Names are Latin-1 text, as the registers keep them; a folder is made
//   from its name in the file system's encoding (FolderName, UTF-8), and
//   one made earlier with the name's Latin-1 bytes is still found.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/model/registers.h"
#include "platform/prompt.h"

namespace zomar::projects {

namespace fs = std::filesystem;

inline constexpr const char* kErrorTitle = "Error message";
inline constexpr int kMaxNameLength = 8;
inline constexpr int kMaxHeadlineLength = 30;

// The master libraries a new project gets from MWZOMAR, by their names there
// and in the project.
const std::vector<const char*>& masterLibraries();

// One list item of the project dialogs: the register record and its text
// (name, " - ", folder, in lower case).
struct ProjectItem {
    ProjectRecord record;
    std::string text;
};
// A register that is there but cannot be read gives no item and is named
// through PROMPTER (an empty list without a word would hide it). Without a
// PROMPTER it gives no item and no word: the New dialogs, whose list is for
// reference only, leave that to New, which refuses such a register.
std::vector<ProjectItem> ProjectItems(const AppState& state, Prompter& prompter);
std::vector<ProjectItem> ProjectItems(const AppState& state);

// One list item of the case dialogs: the register record and its text (name
// in lower case, " - ", headline).
struct CaseItem {
    CaseRecord record;
    std::string text;
};
// The same for the case register of the current project.
std::vector<CaseItem> CaseItems(const AppState& state, Prompter& prompter);
std::vector<CaseItem> CaseItems(const AppState& state);

// Runs the long file work of a copy. The dialogs pass one that waits through
// the event loop; the default runs it at once.
using WorkRunner = std::function<void(const std::function<void()>&)>;
void RunAtOnce(const std::function<void()>& work);

// ---- projects ------------------------------------------------------------------

// New project: checks TYPED (trimmed; at most 8 characters, no blank), makes
// the folder below the projects root with the four master libraries,
// registers it and makes it the current project without a case. True when
// made; otherwise the message was shown and nothing changed.
bool CreateProject(AppState& state, Prompter& prompter, const std::string& typed);

// Open project: ITEM becomes the current project, no case open, the caption
// " Project : name". False (with a message) when the record names no folder.
// PROJECTHASCASES tells whether its folder holds CASES.LIB.
bool OpenProject(AppState& state, Prompter& prompter, const ProjectItem& item,
                 bool& projectHasCases);

// Copy project: the copy of SOURCE named TYPED (trimmed, at most 8
// characters, a blank inside allowed) with every case's inputs, prepared
// files and flags, without the result files; the copy becomes the current
// project. RUN runs the file work.
bool CopyProject(AppState& state, Prompter& prompter, const ProjectItem& source,
                 const std::string& typed, const WorkRunner& run = RunAtOnce);

// Delete project: after the confirmation, the project's folder and register
// line. What happened:
struct ProjectDeletion {
    bool asked = false;            // the confirmation was answered Yes
    bool deleted = false;          // the folder is gone and the line removed
    bool wasCurrent = false;       // the current project was deleted (the state has none now)
    bool registerRemoved = false;  // the register held no more project and was removed
};
ProjectDeletion DeleteProjectItem(AppState& state, Prompter& prompter, const ProjectItem& item);

// ---- cases ---------------------------------------------------------------------

// New case in the current project: checks the name, makes the folder with
// THERMAL.INP "XXXXXX", registers it and makes it current.
bool CreateCase(AppState& state, Prompter& prompter, const std::string& typedName,
                const std::string& headline);

// Open case: ITEM becomes the current case, caption " Project : p, Case : c".
bool OpenCase(AppState& state, Prompter& prompter, const CaseItem& item);

// Copy case: a new case of the current project from SOURCE, with its files
// but without its result files; the copy becomes current.
bool CopyCase(AppState& state, Prompter& prompter, const CaseItem& source,
              const std::string& typedName, const std::string& headline,
              const WorkRunner& run = RunAtOnce);

// Delete case, by the Delete button or (BYDOUBLECLICK) a double click.
struct CaseDeletion {
    bool asked = false;           // the confirmation was answered Yes
    bool deleted = false;         // the folder is gone and the line removed
    bool noCaseLeft = false;      // the register is empty now (and was removed)
    bool currentDeleted = false;  // the current case was deleted
};
CaseDeletion DeleteCaseItem(AppState& state, Prompter& prompter, const CaseItem& item,
                            bool byDoubleClick);

// Rename case. What the dialog does afterwards:
enum class RenameOutcome {
    Renamed,   // done; the dialog closes
    Closed,    // nothing to do (no case open, nothing chosen); the dialog closes
    StayOpen,  // a message was shown; the dialog stays open
};
RenameOutcome RenameCase(AppState& state, Prompter& prompter, const CaseItem* item,
                         const std::string& typedName, const std::string& typedHeadline);

// The result files removed from a copied case folder: the listings (*.LIS),
// the comfort data (*.DDD, *.GGG, *.PPP) and the five result tables of the
// thermal program; never a file the case's inputs name (its internal-load
// file). Only files directly in CASEDIR; what cannot be removed stays.
void RemoveResultFiles(const fs::path& caseDir);

}  // namespace zomar::projects
