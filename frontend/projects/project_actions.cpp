/*
 * Carries out the project and case actions: making, opening, copying, deleting and renaming them
 * on disk, in the registers and in the application state. An action that makes a folder checks the
 * typed name, reads the register, makes and fills the folder, appends the register line and then
 * changes AppState; when a step after the folder fails, the folder is taken away again. The copies
 * hand their file work to a runner and collect a failure as text, shown once the runner has
 * returned. Deleting reads the register before the question and again afterwards, to remove a
 * register with no record left.
 */
#include "frontend/projects/project_actions.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>

#include "frontend/model/text_helpers.h"
#include "frontend/runner/flags.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::projects {

namespace {

// Shows one warning with an OK button and returns nothing; the caller must still leave the action
// itself.
void refuse(Prompter& prompter, const std::string& text) {
    prompter.message(kErrorTitle, text, Buttons::Ok, Icon::Warning);
}

// What follows a refused creation in PARENT (the projects root, or with
// INPROJECT a project folder) that the user may not write: where the user
// finds a folder of the user's own. Nothing when PARENT can be written.
std::string notYoursHint(const fs::path& parent, bool inProject) {
    // An empty result lets the callers append the hint to their message without a test; a hint
    // starts with its own line break for the same reason.
    if (platform::writableFolder(parent)) return "";
    if (inProject)
        return "\r\nThe project folder " + platform::pathText(parent) +
               " cannot be changed by you: make or copy the project into a projects root of "
               "your own (File / Settings).";
    return "\r\nThe projects root " + platform::pathText(parent) +
           " cannot be changed by you: choose a projects root of your own in File / Settings.";
}

// A name that would not stand as one folder name below its root.
bool changesPath(const std::string& name) {
    // The two wildcards are tested here in addition to what IsSafeEntryName refuses.
    return !IsSafeEntryName(name) || name.find_first_of("*?") != std::string::npos;
}

// NAME is shown as the user typed it, apart from the trimmed blanks, because the callers pass it
// before it is put in lower case.
std::string folderNameMessage(const std::string& name) {
    return "The name " + name +
           " cannot be a folder name: no \"/\", \"\\\", \"*\", \"?\" or control character";
}

// Makes two paths comparable as text: "/z/a/../Lib" becomes "/z/lib". The disk is not consulted,
// so symbolic links are not resolved and the path need not exist.
std::string normalLower(const std::string& path) {
    return ToLowerText(fs::path(path).lexically_normal().string());
}

// Removes a folder this action made, below ROOT only.
void removeMadeFolder(const fs::path& root, const fs::path& dir) {
    // The deletion takes the whole tree, so a path that is not directly below ROOT is left alone
    // instead.
    if (IsDirectChild(root, dir)) DeleteDirTree(dir);
}

// Copies the folder SOURCE to the new folder TARGET with everything in it.
// A symbolic link is copied as the file it points to when that file lies
// inside WITHIN (the project the copy is made of), so the copy holds no link
// through which a later write would leave it; a link that leads out of
// WITHIN, to a folder or to nothing is refused, and so is an entry that is
// no file or folder. "" when done, else what failed.
std::string copyFolderTree(const fs::path& source, const fs::path& target, const fs::path& within) {
    std::error_code ec;
    // create_directory returns false without an error when the folder is already there. Testing
    // both results keeps the copy from being mixed into an existing folder; in that case the
    // message carries no system reason.
    if (!fs::create_directory(target, ec) || ec)
        return "Cannot make the folder " + platform::pathText(target) +
               (ec ? ": " + ec.message() : "");
    // An error while opening or advancing the listing turns the iterator into the end iterator, so
    // the loop just stops. EC is therefore looked at again after the loop, or a half-read folder
    // would pass as a complete copy.
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path from = it->path();
        const fs::path to = target / from.filename();
        // Errors of a single entry have their own code, so that they do not mix with EC, which
        // steers the loop.
        std::error_code sec;
        // symlink_status describes the link itself; status would follow it and the link branch
        // below would not be reached.
        const fs::file_status st = it->symlink_status(sec);
        if (sec) return "Cannot read " + platform::pathText(from) + ": " + sec.message();
        fs::path file = from;
        if (fs::is_symlink(st)) {
            // canonical follows a chain of links to its end and fails when the end does not exist,
            // which is how a dangling link is noticed.
            const fs::path points = fs::canonical(from, sec);
            if (sec)
                return "The link " + platform::pathText(from) +
                       " points to nothing; it is not copied";
            // The comparison goes by path components, and both paths are canonical. With WITHIN
            // "/p/a", "/p/a/c/x.inp" gives "c/x.inp" and is accepted, while "/p/ab/x.inp" gives
            // "../ab/x.inp" and is refused, although its text begins with "/p/a".
            const fs::path rel = points.lexically_relative(within);
            if (rel.empty() || *rel.begin() == "..")
                return "The link " + platform::pathText(from) + " points out of the project, to " +
                       platform::pathText(points) + "; a copy must not lead out of itself";
            if (!fs::is_regular_file(points, sec))
                return "The link " + platform::pathText(from) + " points to " +
                       platform::pathText(points) + ", which is not a file; it is not copied";
            // Only the source of the copy changes; TO keeps the name of the link, so the inputs
            // that refer to that name still find the file.
            file = points;
        } else if (fs::is_directory(st)) {
            // WITHIN is handed down unchanged: a link deep in the tree is measured against the
            // whole project, not against the subfolder being copied. The first failure ends the
            // copy at every level, and the caller removes what was made.
            const std::string inner = copyFolderTree(from, to, within);
            if (!inner.empty()) return inner;
            continue;
        } else if (!fs::is_regular_file(st)) {
            return "Cannot copy " + platform::pathText(from) + ": it is not a file or folder";
        }
        // With the option none, an existing target file is reported as an error and is not
        // overwritten.
        fs::copy_file(file, to, fs::copy_options::none, sec);
        if (sec)
            return "Cannot copy " + platform::pathText(from) + " to " + platform::pathText(to) +
                   ": " + sec.message();
    }
    // Reached after a complete listing as well as after a broken one; EC tells them apart.
    if (ec) return "Cannot read " + platform::pathText(source) + ": " + ec.message();
    return "";
}

// Resolves WITHIN once before the walk. copyFolderTree compares it with canonical link targets, so
// a root that itself contains a link or ".." would otherwise make links inside the project look as
// if they led out of it.
std::string copyFolder(const fs::path& source, const fs::path& target, const fs::path& within) {
    std::error_code ec;
    const fs::path root = fs::canonical(within, ec);
    if (ec) return "Cannot read " + platform::pathText(within) + ": " + ec.message();
    return copyFolderTree(source, target, root);
}

// Adds the length limit and four refused characters to the model's own check, which gets a copy,
// so TYPED stays as entered. The limit counts bytes: "abcdefgh" with 8 fits, "abcdefghi" with 9
// does not.
bool validCaseName(const std::string& typed) {
    std::string upper = typed;
    return typed.size() <= static_cast<size_t>(kMaxNameLength) &&
           typed.find_first_of(":\\*?") == std::string::npos && IsValidCaseName(upper);
}

// A register that is there but cannot be read stops the action before
// anything is written: taken for an empty one, it would be written anew
// with one line and lose every other.
bool refuseUnreadable(Prompter& prompter, ReadOutcome outcome, const fs::path& file,
                      bool isProjectRegister) {
    // Only Unreadable stops the action. A register that is missing passes, since the first project
    // or case has none yet; a caller that needs the file must test for Missing itself, as
    // RenameCase does.
    if (outcome != ReadOutcome::Unreadable) return false;
    prompter.message(kErrorTitle, UnreadableRegisterText(file, isProjectRegister), Buttons::Ok,
                     Icon::Warning);
    return true;
}

// A registered case of REG, or a folder of the current project, under LOWER
// in any letter case (EXCEPT, the case being renamed, does not count).
bool caseNameTaken(const AppState& state, const CaseRegister& reg, const std::string& lower,
                   const std::string& except = "") {
    // LOWER and EXCEPT must both be in lower case already, since they are compared as they stand.
    // With the default EXCEPT an empty LOWER would count as free, so callers refuse an empty name
    // first.
    if (lower == except) return false;
    for (const CaseRecord& r : reg.records)
        if (ToLowerText(r.name) == lower) return true;
    // A folder without a register line also takes the name; otherwise the new case would collide
    // with it when its folder is made.
    return FindNamedFolder(state.CurProjectDir, lower).has_value();
}

// A project's register name and its folder can differ, so both are compared. The folder is tested
// in two spellings, as FolderName forms it and as the plain Latin-1 text. Last comes the projects
// root itself, for a folder that no record names. LOWER must be in lower case.
bool projectNameTaken(const AppState& state, const ProjectRegister& reg, const std::string& lower) {
    for (const ProjectRecord& r : reg.records) {
        const std::string dir = platform::trimBlanks(r.directory);
        if (ToLowerText(r.name) == lower ||
            platform::sameNameIgnoringCase(dir, FolderName(lower)) ||
            platform::sameNameIgnoringCase(dir, lower))
            return true;
    }
    return FindNamedFolder(state.LocalPath, lower).has_value();
}

constexpr const char* kItemSeparator = " - ";

// Leaves MainCaption alone. The caption is formed from the state, so callers set it after this
// call, not before.
void clearCase(AppState& state) {
    state.CurCaseName.clear();
    state.CurCaseText.clear();
    state.CurCaseDir.clear();
}

// The project register, read for a new project NAME (LOWER in lower case):
// nothing, after the message, when NAME would change a path, the register
// cannot be read or it names that project already.
std::optional<ProjectRegister> registerForNewProject(const AppState& state, Prompter& prompter,
                                                     const std::string& name,
                                                     const std::string& lower) {
    // The name is judged before the register is read, so a name with a path in it does not reach
    // the folder lookups of projectNameTaken.
    if (changesPath(name)) {
        refuse(prompter, folderNameMessage(name));
        return std::nullopt;
    }
    // A missing register is accepted and returned like one that was read, so the first project can
    // be made.
    ProjectRegister reg = ReadProjectRegisterFile(state.LocalPath);
    if (refuseUnreadable(prompter, reg.outcome, reg.file, true)) return std::nullopt;
    if (projectNameTaken(state, reg, lower)) {
        refuse(prompter, "A project with the same name or path already exists");
        return std::nullopt;
    }
    return reg;
}

// The project LOWER, just made in DIR, entered in the register REG and made
// the current project. False, after the message, when the register could
// not be written: the folder is taken away again.
bool registerNewProject(AppState& state, Prompter& prompter, const ProjectRegister& reg,
                        const std::string& lower, const fs::path& dir) {
    // The state changes only after the line is written. On failure the previous project therefore
    // stays current, and the removed folder leaves nothing behind that would block the same name
    // at the next try.
    if (!AppendProjectRecord(state.LocalPath, lower)) {
        removeMadeFolder(state.LocalPath, dir);
        refuse(prompter,
               "The project register " + platform::pathText(reg.file) + " could not be written");
        return false;
    }
    state.CurProjectName = lower;
    state.CurProjectDir = dir.string();
    clearCase(state);
    state.MainCaption = ProjectCaption(state);
    return true;
}

// Limits a headline to 30 characters and keeps it on one line, as the line-based register needs.
// Line breaks are replaced one for one, so the length stays within the limit: "a\r\nb" becomes
// "a", two blanks and "b".
std::string cutHeadline(const std::string& headline) {
    std::string text = headline.substr(0, std::min<size_t>(headline.size(), kMaxHeadlineLength));
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

// CreateProject goes through these names in this order and stops at the first one it cannot find
// or copy.
const std::vector<const char*>& masterLibraries() {
    static const std::vector<const char*> names = {"GASTP.INP", "GLASSTP.INP", "Wndtp.LIB",
                                                   "OPAQUE.LIB"};
    return names;
}

// Returns when WORK has finished. Any other WorkRunner must do so too, because the copies read the
// work's result, and leave the variables it refers to, right after the runner returns.
void RunAtOnce(const std::function<void()>& work) {
    work();
}

namespace {

// The items of REG (none when it could not be read).
std::vector<ProjectItem> itemsOf(const ProjectRegister& reg) {
    // The folder is converted to Latin-1 because the register name beside it is Latin-1 already. A
    // record with name "DEMO" and folder "DEMO " is listed as "demo - demo".
    std::vector<ProjectItem> items;
    for (const ProjectRecord& r : reg.records)
        items.push_back(
            {r, ToLowerText(r.name) + kItemSeparator +
                    ToLowerText(platform::systemTextToLatin1(platform::trimBlanks(r.directory)))});
    return items;
}

// Only the name is put in lower case; the headline appears as the register holds it.
std::vector<CaseItem> itemsOf(const CaseRegister& reg) {
    std::vector<CaseItem> items;
    for (const CaseRecord& r : reg.records)
        items.push_back({r, ToLowerText(r.name) + kItemSeparator + r.headline});
    return items;
}

}  // namespace

std::vector<ProjectItem> ProjectItems(const AppState& state, Prompter& prompter) {
    const ProjectRegister reg = ReadProjectRegisterFile(state.LocalPath);
    // The warning comes before the empty list is returned, so the user can tell an unreadable
    // register from one without projects.
    if (refuseUnreadable(prompter, reg.outcome, reg.file, true)) return {};
    return itemsOf(reg);
}

std::vector<ProjectItem> ProjectItems(const AppState& state) {
    return itemsOf(ReadProjectRegisterFile(state.LocalPath));
}

std::vector<CaseItem> CaseItems(const AppState& state, Prompter& prompter) {
    const CaseRegister reg = ReadCaseRegisterFile(state.CurProjectDir);
    if (refuseUnreadable(prompter, reg.outcome, reg.file, false)) return {};
    return itemsOf(reg);
}

std::vector<CaseItem> CaseItems(const AppState& state) {
    return itemsOf(ReadCaseRegisterFile(state.CurProjectDir));
}

// ---- projects ------------------------------------------------------------------

bool CreateProject(AppState& state, Prompter& prompter, const std::string& typed) {
    const std::string name = platform::trimBlanks(typed);
    // The name is trimmed already, so only a blank inside it is found here: " demo " passes and
    // "my demo" is refused.
    if (name.size() > static_cast<size_t>(kMaxNameLength) || name.find(' ') != std::string::npos) {
        refuse(prompter, "Name must be <= " + SignedNumberText(kMaxNameLength) +
                             " characters long and no spaces in the name !");
        return false;
    }
    // This tests the untrimmed text. Input of blanks alone gets past it and is stopped below by
    // the test for an empty name.
    if (typed.empty() || state.LocalPath.empty()) {
        refuse(prompter, "Name and path must be set");
        return false;
    }
    const std::string lower = ToLowerText(name);
    // Still only a path in memory; nothing is made until the remaining checks have passed.
    const fs::path dir = fs::path(state.LocalPath) / FolderName(lower);
    const std::string target = normalLower(dir.string());
    // An empty name, "." and ".." would give the projects root itself or its parent. The
    // comparisons ignore letter case: with the projects root "/z" and the master folder "/z/lib",
    // typing "LIB" gives "/z/lib" and is refused.
    if (name.empty() || name == "." || name == ".." || target == normalLower(state.LocalPath) ||
        target == normalLower(state.MwzomarPath) || target == normalLower(state.WzomarPath)) {
        refuse(prompter, "Projectpath can not be the same as System-, Local- or Thermal-path");
        return false;
    }
    const std::optional<ProjectRegister> reg = registerForNewProject(state, prompter, name, lower);
    if (!reg) return false;

    // The folder with its libraries first, the register line after.
    std::error_code ec;
    // An existing folder makes create_directory return false, so one that appeared since the name
    // check is refused here and not filled with libraries.
    if (!fs::create_directory(dir, ec) || ec) {
        refuse(prompter, "The project folder " + platform::pathText(dir) + " could not be made: " +
                             ec.message() + notYoursHint(state.LocalPath, false));
        return false;
    }
    for (const char* lib : masterLibraries()) {
        // A missing library ends the creation and takes the folder away with the libraries copied
        // so far, so no project is registered with part of its set.
        const std::optional<fs::path> master = platform::findFile(state.MwzomarPath, lib);
        if (!master || !FileExists(*master)) {
            removeMadeFolder(state.LocalPath, dir);
            refuse(prompter, std::string("The master library ") + lib + " is missing in " +
                                 platform::pathText(state.MwzomarPath));
            return false;
        }
        // The project's copy is the user's to change, though the master
        // of a shared installation may be read-only.
        platform::copyOwnFile(*master, dir / lib, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            removeMadeFolder(state.LocalPath, dir);
            refuse(prompter, "Cannot copy " + platform::pathText(*master) + " to " +
                                 platform::pathText(dir) + ": " + ec.message());
            return false;
        }
    }
    // The register line comes last of the disk steps, so the register does not name a project
    // whose libraries are incomplete.
    return registerNewProject(state, prompter, *reg, lower, dir);
}

bool OpenProject(AppState& state, Prompter& prompter, const ProjectItem& item,
                 bool& projectHasCases) {
    // The state is untouched until both tests have passed. On a refusal PROJECTHASCASES is not set
    // either, so the caller may read it only after true.
    const std::optional<fs::path> dir = ProjectDirectory(state.LocalPath, item.record);
    if (!dir || platform::trimBlanks(item.record.name).empty()) {
        refuse(prompter, "The project register names no folder for " + item.text);
        return false;
    }
    state.CurProjectName = ToLowerText(platform::trimBlanks(item.record.name));
    state.CurProjectDir = dir->string();
    clearCase(state);
    state.MainCaption = ProjectCaption(state, true);
    projectHasCases = FileExists(platform::resolveFile(*dir, kCasesRegister));
    return true;
}

bool CopyProject(AppState& state, Prompter& prompter, const ProjectItem& source,
                 const std::string& typed, const WorkRunner& run) {
    // Unlike CreateProject this does not refuse a blank inside the name; "my demo" with 7
    // characters is accepted.
    const std::string name = platform::trimBlanks(typed);
    if (name.size() > static_cast<size_t>(kMaxNameLength)) {
        refuse(prompter,
               "Target name must be <= " + SignedNumberText(kMaxNameLength) + " characters long");
        return false;
    }
    if (name.empty() || state.LocalPath.empty()) {
        refuse(prompter, "Target name must be set");
        return false;
    }
    const std::string lower = ToLowerText(name);
    const std::optional<ProjectRegister> reg = registerForNewProject(state, prompter, name, lower);
    if (!reg) return false;
    // The folder comes from the register record, not from the item's text, which is in lower case
    // and would miss a folder written in capitals where letter case counts.
    const std::optional<fs::path> from = ProjectDirectory(state.LocalPath, source.record);
    std::error_code ec;
    if (!from || !fs::is_directory(*from, ec)) {
        refuse(prompter, "The folder of project " + source.text + " does not exist");
        return false;
    }
    // The copy finds its cases through its register: one that cannot be read
    // would leave their result files in the copy.
    const CaseRegister cases = ReadCaseRegisterFile(*from);
    if (refuseUnreadable(prompter, cases.outcome, cases.file, false)) return false;
    const fs::path target = fs::path(state.LocalPath) / FolderName(lower);
    std::string failure;
    // The work refers to local variables, so it must be over before RUN returns. It touches
    // neither STATE nor PROMPTER: a failure is kept as text and told afterwards, outside the
    // runner.
    run([&] {
        failure = copyFolder(*from, target, *from);
        if (!failure.empty()) return;
        // The result files of every case the copy's register names.
        for (const CaseRecord& r : ReadCaseRegister(target))
            if (const std::optional<fs::path> caseDir = CaseDirectory(target, r.name))
                if (IsDirectChild(target, *caseDir) &&
                    fs::is_directory(fs::symlink_status(*caseDir)))
                    RemoveResultFiles(*caseDir);
    });
    // A failed copy may have left a partial folder; it goes before the message, so the name is
    // free for another try.
    if (!failure.empty()) {
        removeMadeFolder(state.LocalPath, target);
        refuse(prompter, "The project could not be copied. " + failure +
                             notYoursHint(state.LocalPath, false));
        return false;
    }
    return registerNewProject(state, prompter, *reg, lower, target);
}

ProjectDeletion DeleteProjectItem(AppState& state, Prompter& prompter, const ProjectItem& item) {
    ProjectDeletion done;
    const ProjectRegister reg = ReadProjectRegisterFile(state.LocalPath);
    // Stopping before the question spares the user from confirming a deletion that could not
    // update the register.
    if (refuseUnreadable(prompter, reg.outcome, reg.file, true)) return done;
    const std::string lower = ToLowerText(platform::trimBlanks(item.record.name));
    // CurProjectName is empty when no project is open; without the first test a record with a
    // blank name would then count as the current project.
    const bool current = !lower.empty() && lower == state.CurProjectName;
    const std::string question =
        current ? "Do you really want to delete the CURRENT project\r" + lower + " ?"
                : "Do you want to delete the project\r" + lower + " ?";
    // No is passed as the default answer. Whatever is not Yes returns the report with all its
    // flags false.
    if (prompter.ask("", question, Buttons::YesNo, Icon::Warning, Answer::No) != Answer::Yes)
        return done;
    done.asked = true;
    // A record that names no folder of its own (no TAB, "..") gives no target.
    const std::optional<fs::path> dir = ProjectDirectory(state.LocalPath, item.record);
    // A record without a usable folder is passed on as an empty path. The last argument tells a
    // project from a case; DeleteCaseItem passes false.
    const DeleteResult result = DeleteProjectOrCase(
        state, prompter, dir ? dir->string() : std::string(), item.record.name, true);
    done.deleted = result == DeleteResult::Deleted;
    // From here on asked is true and deleted false, which tells the dialog that the user agreed
    // but the project is still there.
    if (!done.deleted) return done;
    if (current) {
        done.wasCurrent = true;
        state.CurProjectName.clear();
        state.CurProjectDir.clear();
        clearCase(state);
        state.MainCaption.clear();
    }
    // The register goes only when it holds no project any more.
    const ProjectRegister left = ReadProjectRegisterFile(state.LocalPath);
    // The file is read again because the deletion has changed it. The outcome must be Read: an
    // unreadable register also gives no records, and removing it would lose the projects it holds.
    if (left.outcome == ReadOutcome::Read && left.records.empty()) {
        std::error_code ec;
        done.registerRemoved = fs::remove(left.file, ec);
    }
    return done;
}

// ---- cases ---------------------------------------------------------------------

bool CreateCase(AppState& state, Prompter& prompter, const std::string& typedName,
                const std::string& headline) {
    // The name is checked as typed, without trimming, in contrast to RenameCase.
    if (typedName.empty()) {
        refuse(prompter, "Casename must be set");
        return false;
    }
    if (!validCaseName(typedName)) {
        refuse(prompter, "Case name must be <= " + std::to_string(kMaxNameLength) +
                             " characters long with no spacec in the name !");
        return false;
    }
    // With an empty project folder the case path would be relative, and the case would be made in
    // the program's working directory.
    if (state.CurProjectDir.empty()) {
        refuse(prompter, "No project is open");
        return false;
    }
    const std::string lower = ToLowerText(typedName);
    const CaseRegister reg = ReadCaseRegisterFile(state.CurProjectDir);
    if (refuseUnreadable(prompter, reg.outcome, reg.file, false)) return false;
    if (caseNameTaken(state, reg, lower)) {
        refuse(prompter, "A case with the same name already exists");
        return false;
    }
    // The cut text goes to both the register and the state, so the open case shows the same
    // headline as after a later reopening.
    const std::string text = cutHeadline(headline);
    const fs::path dir = fs::path(state.CurProjectDir) / FolderName(lower);
    std::error_code ec;
    if (!fs::create_directory(dir, ec) || ec) {
        refuse(prompter, "The case folder " + platform::pathText(dir) + " could not be made: " +
                             ec.message() + notYoursHint(state.CurProjectDir, true));
        return false;
    }
    // The flag file is written before the register line, so a registered case has it from the
    // start. The writer reports failure by throwing; the exception ends here, after the folder has
    // been taken away.
    try {
        platform::writeLinesAtomic(dir / kThermalFile, {kNewCaseFlagLine},
                                   platform::Durability::durable);
    } catch (const std::exception& e) {
        removeMadeFolder(state.CurProjectDir, dir);
        refuse(prompter, e.what());
        return false;
    }
    if (!AppendCaseRecord(state.CurProjectDir, lower, text)) {
        removeMadeFolder(state.CurProjectDir, dir);
        refuse(prompter,
               "The case register " + platform::pathText(reg.file) + " could not be written");
        return false;
    }
    // The four fields change together once the disk steps are done; until then the case that was
    // open stays current.
    state.CurCaseName = lower;
    state.CurCaseText = text;
    state.CurCaseDir = dir.string();
    state.MainCaption = ProjectCaption(state);
    return true;
}

bool OpenCase(AppState& state, Prompter& prompter, const CaseItem& item) {
    // A refusal leaves the case that was open before as the current one, since the state is set
    // only below.
    const std::optional<fs::path> dir = CaseDirectory(state.CurProjectDir, item.record.name);
    if (!dir) {
        refuse(prompter, "The case register names no folder for " + item.text);
        return false;
    }
    state.CurCaseName = ToLowerText(item.record.name);
    state.CurCaseText = item.record.headline;
    state.CurCaseDir = dir->string();
    state.MainCaption = ProjectCaption(state, true);
    return true;
}

bool CopyCase(AppState& state, Prompter& prompter, const CaseItem& source,
              const std::string& typedName, const std::string& headline, const WorkRunner& run) {
    if (typedName.empty()) {
        refuse(prompter, "Casename must be set");
        return false;
    }
    if (!validCaseName(typedName)) {
        refuse(prompter, "Casename not correct");
        return false;
    }
    const std::string lower = ToLowerText(typedName);
    const CaseRegister reg = ReadCaseRegisterFile(state.CurProjectDir);
    if (refuseUnreadable(prompter, reg.outcome, reg.file, false)) return false;
    if (caseNameTaken(state, reg, lower)) {
        refuse(prompter, "A case with the same name already exists");
        return false;
    }
    // The folder is formed from the source's record. It is checked before the runner starts, so a
    // missing source is told without a target having been made.
    const std::optional<fs::path> from = CaseDirectory(state.CurProjectDir, source.record.name);
    std::error_code ec;
    if (!from || !fs::is_directory(*from, ec)) {
        refuse(prompter, "The folder of case " + source.text + " does not exist");
        return false;
    }
    const fs::path target = fs::path(state.CurProjectDir) / FolderName(lower);
    std::string failure;
    run([&] {
        // Links are measured against the whole project, not the source case: a link to a file in a
        // neighbouring case is copied as a file, and one that leads out of the project makes the
        // copy fail.
        failure = copyFolder(*from, target, state.CurProjectDir);
        if (!failure.empty()) return;
        // A source without this file would give a copy without flags, so the copy gets the line of
        // a new case. The exception is turned into text here so that it does not pass through the
        // runner and the common clean-up below still runs.
        if (!platform::findFile(target, kThermalFile)) {
            try {
                platform::writeLinesAtomic(target / kThermalFile, {kNewCaseFlagLine},
                                           platform::Durability::durable);
            } catch (const std::exception& e) {
                failure = e.what();
                return;
            }
        }
        // Works on the copy alone; the source case keeps its results.
        RemoveResultFiles(target);
    });
    if (!failure.empty()) {
        removeMadeFolder(state.CurProjectDir, target);
        refuse(prompter, "The case could not be copied. " + failure +
                             notYoursHint(state.CurProjectDir, true));
        return false;
    }
    const std::string text = cutHeadline(headline);
    if (!AppendCaseRecord(state.CurProjectDir, lower, text)) {
        removeMadeFolder(state.CurProjectDir, target);
        refuse(prompter,
               "The case register " + platform::pathText(reg.file) + " could not be written");
        return false;
    }
    state.CurCaseName = lower;
    state.CurCaseText = text;
    state.CurCaseDir = target.string();
    state.MainCaption = ProjectCaption(state);
    return true;
}

CaseDeletion DeleteCaseItem(AppState& state, Prompter& prompter, const CaseItem& item,
                            bool byDoubleClick) {
    CaseDeletion done;
    const CaseRegister reg = ReadCaseRegisterFile(state.CurProjectDir);
    if (refuseUnreadable(prompter, reg.outcome, reg.file, false)) return done;
    const std::string lower = ToLowerText(platform::trimBlanks(item.record.name));
    // As with projects, the empty test keeps a blank record name from matching the empty name of a
    // state with no case open.
    const bool current = !lower.empty() && lower == state.CurCaseName;
    const std::string question =
        current ? "Do you really want to delete the CURRENT case\r" + lower + " ?"
                : "Do you want to delete the case\r" + lower + " ?";
    if (prompter.ask("", question, Buttons::YesNo, Icon::Warning, Answer::No) != Answer::Yes)
        return done;
    done.asked = true;
    DeleteResult result;
    // The two ways differ in who talks to the user. The double click shows the name, calls
    // DeleteCase without a prompter and tells failures here; the button hands the prompter to
    // DeleteProjectOrCase and adds no message of its own.
    if (byDoubleClick) {
        prompter.message("", lower, Buttons::Ok, Icon::None);
        result = DeleteCase(state, item.record.name);
        // The double click removes the line of a folder that was already gone.
        done.deleted = result == DeleteResult::Deleted || result == DeleteResult::NoDirectory;
        if (result == DeleteResult::RegisterUnreadable)
            refuse(prompter, UnreadableRegisterText(reg.file, false));
        else if (!done.deleted)
            refuse(prompter, "The case " + lower + " could not be deleted");
    } else {
        const std::optional<fs::path> dir = CaseDirectory(state.CurProjectDir, item.record.name);
        result = DeleteProjectOrCase(state, prompter, dir ? dir->string() : std::string(),
                                     item.record.name, false);
        done.deleted = result == DeleteResult::Deleted;
    }
    if (!done.deleted) return done;
    const CaseRegister left = ReadCaseRegisterFile(state.CurProjectDir);
    // An unreadable register also has no records, so only one that was really read may be removed.
    // noCaseLeft is about the records and is set whether or not removing the file succeeds.
    if (left.outcome == ReadOutcome::Read && left.records.empty()) {
        std::error_code ec;
        fs::remove(left.file, ec);
        done.noCaseLeft = true;
    }
    // With no case left the state is cleared even if the deleted case was not the current one;
    // currentDeleted then stays false. The project stays open, so the caption is formed anew and
    // not emptied.
    if (current || done.noCaseLeft) {
        done.currentDeleted = current;
        clearCase(state);
        state.MainCaption = ProjectCaption(state);
    }
    return done;
}

RenameOutcome RenameCase(AppState& state, Prompter& prompter, const CaseItem* item,
                         const std::string& typedName, const std::string& typedHeadline) {
    // A case must be open even when ITEM names a different one. Both this and a null ITEM, meaning
    // nothing chosen, close the dialog.
    if (state.CurCaseDir.empty()) {
        refuse(prompter, kNoCaseMessage);
        return RenameOutcome::Closed;
    }
    if (!item) return RenameOutcome::Closed;
    const std::string trimmed = platform::trimBlanks(typedName);
    if (trimmed.empty()) {
        refuse(prompter, "Casename must be set");
        return RenameOutcome::StayOpen;
    }
    if (!validCaseName(trimmed)) {
        refuse(prompter, "Casename not correct");
        return RenameOutcome::StayOpen;
    }
    const std::string newName = ToLowerText(trimmed);
    const std::string newText = cutHeadline(platform::trimBlanks(typedHeadline));
    const std::string oldName = platform::trimBlanks(item->record.name);
    const std::string oldText = item->record.headline;
    const std::string oldLower = ToLowerText(oldName);
    const bool current = oldLower == state.CurCaseName;
    // A name that differs only in letter case counts as unchanged: from "HOUSE" to "house" the
    // folder stays and just the record is rewritten. The search for a name already taken is
    // skipped then, as the case would find its own folder.
    const bool keepDir = oldLower == newName;
    const CaseRegister reg = ReadCaseRegisterFile(state.CurProjectDir);
    if (refuseUnreadable(prompter, reg.outcome, reg.file, false)) return RenameOutcome::StayOpen;
    if (!keepDir) {
        if (reg.outcome == ReadOutcome::Missing) {
            refuse(prompter, "Casefile does not exist");
            return RenameOutcome::StayOpen;
        }
        if (caseNameTaken(state, reg, newName, oldLower)) {
            refuse(prompter, "A case with the same name already exists");
            return RenameOutcome::StayOpen;
        }
    }
    if (!RenameCaseRecord(state, oldName, newName, oldText, newText, keepDir)) {
        refuse(prompter, "The case " + oldLower + " could not be renamed");
        return RenameOutcome::StayOpen;
    }
    // The folder is formed from the new name, since the old path no longer holds after a rename.
    // If another case was renamed, the state keeps pointing to the current one.
    const std::optional<fs::path> dir = CaseDirectory(state.CurProjectDir, newName);
    if (current && dir) {
        state.CurCaseName = newName;
        state.CurCaseText = newText;
        state.CurCaseDir = dir->string();
    }
    // The headline is the title of the prepared geometry: that case runs again.
    if (newText != oldText && dir) {
        std::string problem;
        if (!runner::markCaseModules(*dir, {true, true, true, true, true, true}, &problem))
            refuse(prompter, problem);
    }
    state.MainCaption = ProjectCaption(state);
    return RenameOutcome::Renamed;
}

// A file goes when its extension is in the first list or its whole name in the second. The tables
// are matched by full name because other ".txt" files may be inputs. Names are compared in lower
// case, so "HOUSE.LIS" is found as ".lis".
void RemoveResultFiles(const fs::path& caseDir) {
    static const std::vector<std::string> kExtensions = {".lis", ".ddd", ".ggg", ".ppp"};
    static const std::vector<std::string> kResultTables = {
        "monthlysummary.txt", "vol_load.txt", "surf_tmp.txt", "outersurf_tmp.txt", "air_flows.txt"};
    // The internal-load file that the operation schedules name stays.
    std::string loadFile;
    // The name is the part of the file's second line before the first TAB, without its folder. A
    // line "data/Vol_Load.txt", TAB, "2" gives "vol_load.txt", and that file then stays although
    // it is in the table list. Without the file no name is exempt.
    if (auto hvac = TextFile::open(platform::resolveFile(caseDir, "HVAC_Cal.Inp"))) {
        ReadTrimmedLine(*hvac);
        const std::string line = ReadTrimmedLine(*hvac);
        loadFile = ToLowerText(platform::trimBlanks(
            line.find('\t') == std::string::npos ? line : StrBefore(line, kTabText)));
        loadFile = ToLowerText(fs::path(loadFile).filename().string());
    }
    std::error_code ec;
    for (fs::directory_iterator it(caseDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // The link itself is judged, not its target: a link to a folder is not skipped as a
        // folder, and removing a link leaves its target in place. Real folders are not entered.
        const auto st = it->symlink_status(sec);
        if (sec || fs::is_directory(st)) continue;
        const std::string name = ToLowerText(it->path().filename().string());
        // Stands before the two lists so that the exemption wins over both of them.
        if (!loadFile.empty() && name == loadFile) continue;
        const std::string ext = ToLowerText(it->path().extension().string());
        bool result = false;
        for (const std::string& e : kExtensions) result = result || ext == e;
        for (const std::string& t : kResultTables) result = result || name == t;
        if (result) {
            // A separate code keeps a file that cannot be removed from ending the loop through EC;
            // the remaining files are still handled.
            std::error_code ignore;
            fs::remove(it->path(), ignore);
        }
    }
}

}  // namespace zomar::projects
