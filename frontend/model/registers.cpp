/*
 * Keeps the project and case registers in step with the directories they name. Nothing is cached:
 * each operation reads its register afresh through readRegisterLines, changes the lines in memory
 * and hands the whole list to replaceRegister. Adding writes the line first and then makes the
 * directory; deleting removes the tree first and then drops the line; renaming moves the directory
 * first and moves it back when the line cannot be rewritten. AppState supplies the roots
 * (LocalPath, CurProjectDir), and adding and renaming also update its current project and case.
 */
#include "frontend/model/registers.h"

#include <exception>
#include <functional>
#include <system_error>

#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/text.h"

namespace zomar {

namespace {

// Reading splits at the shorter mark, writing uses the longer one. A case with an empty headline
// is written as "pump - " and trimmed to "pump -" on reading; " -" still finds the end of the name
// there, " - " would not.
constexpr const char* kCaseKeyEnd = " -";
constexpr const char* kCaseSeparator = " - ";

// Field 1 of a project line: the text before the first TAB, trimmed; a line
// without a TAB is all name (and has no directory).
std::string projectKey(const std::string& line) {
    return platform::trimBlanks(line.find('\t') == std::string::npos ? line
                                                                     : StrBefore(line, kTabText));
}

// Uses ParseCaseLine so that a deletion matches the same key that listing and renaming see.
std::string caseKey(const std::string& line) {
    return ParseCaseLine(line).name;
}

// Line breaks in a headline would split the register line.
std::string oneLine(const std::string& text) {
    // Each break character becomes one blank and the length stays the same: "a\r\nb" gives "a",
    // two blanks, "b".
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// Writes LINES to TEMPNAME in DIR and renames it over REGISTERPATH. On any
// failure the register is left as it was and the copy removed.
bool replaceRegister(const fs::path& dir, const fs::path& registerPath, const char* tempName,
                     const std::vector<std::string>& lines) {
    // The copy lies in the register's own directory because a rename cannot cross file systems.
    // The register is replaced only after the copy has been written completely.
    fs::path temp = platform::resolveFile(dir, tempName);
    try {
        platform::writeLinesAtomic(temp, lines, platform::Durability::durable);
    } catch (const std::exception&) {
        return false;
    }
    std::error_code ec;
    fs::rename(temp, registerPath, ec);
    if (ec) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        return false;
    }
    return true;
}

// The lines of a register as read: Missing when there is none, Unreadable
// when it is there but cannot be read (no permission, a folder in its
// place). A register that cannot be read is never taken for an empty one:
// writing it anew would lose every line it holds.
struct RegisterLines {
    ReadOutcome outcome = ReadOutcome::Missing;
    fs::path file;
    std::vector<std::string> lines;
};
// The file path is handed on whatever the outcome, because appendToRegister needs a target even
// for a register that does not exist yet. Lines stay empty unless the file was opened, so callers
// must look at the outcome before they take an empty list for an empty register.
RegisterLines readRegisterLines(const fs::path& dir, const char* registerName) {
    RegisterLines reg;
    ReadResult read;
    auto file = OpenForReading(platform::resolveFile(dir, registerName), read);
    reg.outcome = read.outcome;
    reg.file = read.file;
    if (file)
        while (!file->atEnd()) reg.lines.push_back(file->nextLine());
    return reg;
}

// Missing also stands for an empty directory path. The delete paths accept it, as there is no line
// left to drop; RenameCaseRecord takes anything but Done as a failure.
enum class Rewrite { Missing, Done, Failed };

// The register rewrite shared by removal and renaming: each trimmed line is
// dropped (nothing) or replaced by what EDIT returns.
Rewrite rewriteRegister(const fs::path& dir, const char* registerName, const char* tempName,
                        const std::function<std::optional<std::string>(const std::string&)>& edit) {
    if (dir.empty()) return Rewrite::Missing;
    const RegisterLines reg = readRegisterLines(dir, registerName);
    if (reg.outcome == ReadOutcome::Missing) return Rewrite::Missing;
    if (reg.outcome != ReadOutcome::Read) return Rewrite::Failed;
    std::vector<std::string> kept;
    // Blank lines go through EDIT too and stay in the file when it returns them. Since EDIT gets
    // the trimmed text, a line it passes through unchanged is written back without its outer
    // blanks.
    for (const auto& raw : reg.lines)
        if (auto line = edit(platform::trimBlanks(raw))) kept.push_back(*line);
    return replaceRegister(dir, reg.file, tempName, kept) ? Rewrite::Done : Rewrite::Failed;
}

// Appends LINE to the register (created when absent) through the same copy.
bool appendToRegister(const fs::path& dir, const char* registerName, const char* tempName,
                      const std::string& line) {
    // The lines already there are written back untrimmed. The name is not looked up first, so
    // appending it twice gives two lines with the same key.
    if (dir.empty()) return false;
    RegisterLines reg = readRegisterLines(dir, registerName);
    // A missing register goes on with an empty list, so the new file holds just LINE. Any other
    // outcome but Read stops here, before the old content could be overwritten.
    if (reg.outcome != ReadOutcome::Read && reg.outcome != ReadOutcome::Missing) return false;
    reg.lines.push_back(line);
    return replaceRegister(dir, reg.file, tempName, reg.lines);
}

bool registerUnreadable(const fs::path& dir, const char* registerName) {
    return !dir.empty() && readRegisterLines(dir, registerName).outcome == ReadOutcome::Unreadable;
}

// With a separator at the end, the last part of the path would be empty: "work/pump/" has no file
// name, "work/pump" has "pump". A single "/" is kept, since removing it would turn the root into
// an empty path.
fs::path withoutTrailingSeparator(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return fs::path(dir);
}

// Looks at the entry itself and not at what a link points to, so a link whose target is gone still
// counts as existing.
bool entryExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A directory entry that stands where a directory should be (a link to a
// directory counts; the link itself is what a deletion removes).
bool isDirectoryEntry(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::status(p, ec));
}

// DIR, or the entry of its parent that matches its last part without regard
// to letter case.
fs::path resolveEntry(const fs::path& dir) {
    // The exact spelling wins; the search runs only when it is absent. When neither is found DIR
    // comes back unchanged, so the caller still has to test that it exists.
    if (entryExists(dir)) return dir;
    if (auto found = platform::findFile(dir.parent_path(), dir.filename().string())) return *found;
    return dir;
}

// Works from the bottom up, as a directory can be removed only once it is empty. Errors are passed
// over: an entry that cannot be removed keeps its parent directories in place, and DeleteDirTree
// notices that at the end.
void removeTreeIgnoringFailures(const fs::path& dir) {
    std::error_code ec;
    std::vector<fs::path> subdirs, files;
    // The listing is completed before anything is removed, because it is unspecified whether a
    // running directory iterator sees such changes.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // symlink_status does not follow links, so a link to a directory lands among the files and
        // is removed itself, without its target being entered.
        auto st = it->symlink_status(sec);
        if (!sec && fs::is_directory(st))
            subdirs.push_back(it->path());
        else
            files.push_back(it->path());
    }
    for (const auto& sub : subdirs) removeTreeIgnoringFailures(sub);
    for (const auto& file : files) {
        std::error_code ignore;
        fs::remove(file, ignore);
    }
    std::error_code ignore;
    fs::remove(dir, ignore);
}

void showDeleteFailure(Prompter& prompter) {
    prompter.message(kAppTitle, kCantDeleteMessage, Buttons::Ok, Icon::None);
    prompter.message(kAppTitle, kSomeErrorMessage, Buttons::Ok, Icon::None);
}

// KEY must not be empty, or blank lines would match and be dropped. The comparison is exact,
// letter case included, and each line with this key goes, so duplicates disappear together.
Rewrite dropProjectLine(const AppState& state, const std::string& key) {
    return rewriteRegister(state.LocalPath, kProjectsRegister, kProjectsTemp,
                           [&](const std::string& line) -> std::optional<std::string> {
                               if (projectKey(line) == key) return std::nullopt;
                               return line;
                           });
}

Rewrite dropCaseLine(const AppState& state, const std::string& key) {
    return rewriteRegister(state.CurProjectDir, kCasesRegister, kCasesTemp,
                           [&](const std::string& line) -> std::optional<std::string> {
                               if (caseKey(line) == key) return std::nullopt;
                               return line;
                           });
}

// The tree deletion shared by every delete path: ROOT/DIR checked, found
// without regard to letter case, removed and verified. Nothing is removed
// while the register of ROOT (REGISTERNAME) cannot be read: its line could
// not be dropped after.
DeleteResult deleteChildTree(const std::string& root, const std::string& dir,
                             const char* registerName) {
    // The order of the checks matters: the path is judged before anything is read, and the
    // register is tried before the tree is touched, because a removed tree cannot be brought back
    // if its line then has to stay.
    if (root.empty() || !IsDirectChild(root, withoutTrailingSeparator(dir)))
        return DeleteResult::Refused;
    if (registerUnreadable(root, registerName)) return DeleteResult::RegisterUnreadable;
    fs::path target = resolveEntry(withoutTrailingSeparator(dir));
    if (!isDirectoryEntry(target)) return DeleteResult::NoDirectory;
    return DeleteDirTree(target) ? DeleteResult::Deleted : DeleteResult::Failed;
}

// A failed rewrite outweighs the result of the tree. Done and Missing both let that result
// through, so NoDirectory still reaches the caller after the line was dropped.
DeleteResult afterRegister(DeleteResult tree, Rewrite rewrite) {
    if (rewrite == Rewrite::Failed) return DeleteResult::RegisterFailed;
    return tree;
}

}  // namespace

// ---- reading the registers ---------------------------------------------------

ProjectRegister ReadProjectRegisterFile(const fs::path& localPath) {
    ProjectRegister reg;
    // An empty path gives the same result as a missing register: outcome Missing and no records.
    if (localPath.empty()) return reg;
    const RegisterLines read = readRegisterLines(localPath, kProjectsRegister);
    reg.outcome = read.outcome;
    reg.file = read.file;
    for (const std::string& raw : read.lines) {
        const std::string line = platform::trimBlanks(raw);
        if (!line.empty())
            reg.records.push_back(
                {projectKey(line), platform::trimBlanks(StrAfter(line, kTabText)), line});
    }
    return reg;
}

std::string UnreadableRegisterText(const fs::path& file, bool isProjectRegister) {
    return std::string("Cannot read the ") + (isProjectRegister ? "project" : "case") +
           " register " + platform::pathText(file);
}

// The conversion comes last, since the name is lowered while it is still Latin-1. The Latin-1 byte
// E9 ends up as the two bytes C3 A9 in the folder name.
std::string FolderName(const std::string& name) {
    return platform::latin1ToUtf8(ToLowerText(platform::trimBlanks(name)));
}

// Only the first " -" splits the line, and a hyphen without a blank before it belongs to the name:
// "pump-2 - cold - dry" gives the name "pump-2" and the headline "cold - dry".
CaseRecord ParseCaseLine(const std::string& raw) {
    const std::string line = platform::trimBlanks(raw);
    if (line.find(kCaseKeyEnd) == std::string::npos) return {line, "", line};
    return {platform::trimBlanks(StrBefore(line, kCaseKeyEnd)),
            platform::trimBlanks(StrAfter(line, kCaseKeyEnd)), line};
}

CaseRegister ReadCaseRegisterFile(const fs::path& projectDir) {
    CaseRegister reg;
    if (projectDir.empty()) return reg;
    const RegisterLines read = readRegisterLines(projectDir, kCasesRegister);
    reg.outcome = read.outcome;
    reg.file = read.file;
    for (const std::string& raw : read.lines) {
        const std::string line = platform::trimBlanks(raw);
        if (!line.empty()) reg.records.push_back(ParseCaseLine(line));
    }
    return reg;
}

std::vector<CaseRecord> ReadCaseRegister(const fs::path& projectDir) {
    return ReadCaseRegisterFile(projectDir).records;
}

std::optional<fs::path> ProjectDirectory(const fs::path& localPath, const ProjectRecord& record) {
    std::string dir = platform::trimBlanks(record.directory);
    if (localPath.empty() || !IsSafeEntryName(dir)) return std::nullopt;
    if (auto found = platform::findFile(localPath, dir)) return *found;
    // The path is returned even when no such entry exists, so a result here does not prove that
    // the directory is there.
    return localPath / dir;
}

std::optional<fs::path> CaseDirectory(const fs::path& projectDir, const std::string& name) {
    std::string n = platform::trimBlanks(name);
    if (projectDir.empty() || !IsSafeEntryName(n)) return std::nullopt;
    if (auto found = FindNamedFolder(projectDir, n)) return *found;
    return projectDir / FolderName(n);
}

std::optional<fs::path> FindNamedFolder(const fs::path& root, const std::string& name) {
    if (root.empty()) return std::nullopt;
    const std::string folder = FolderName(name);
    if (auto found = platform::findFile(root, folder)) return found;
    // A folder made with the name's Latin-1 bytes, before folders were UTF-8.
    if (folder != name) return platform::findFile(root, name);
    return std::nullopt;
}

// ---- adding --------------------------------------------------------------------

bool AppendProjectRecord(const fs::path& localPath, const std::string& name) {
    // "Pump" is stored as "pump", a TAB and "pump". The name is checked after trimming and
    // lowering, in the form in which it is written.
    const std::string lower = ToLowerText(platform::trimBlanks(name));
    if (!IsSafeEntryName(lower)) return false;
    return appendToRegister(localPath, kProjectsRegister, kProjectsTemp,
                            lower + kTabText + FolderName(lower));
}

bool AppendCaseRecord(const fs::path& projectDir, const std::string& name,
                      const std::string& headline) {
    const std::string lower = ToLowerText(platform::trimBlanks(name));
    if (!IsSafeEntryName(lower)) return false;
    return appendToRegister(projectDir, kCasesRegister, kCasesTemp,
                            lower + kCaseSeparator + oneLine(headline));
}

bool AddNewProject(AppState& state, const std::string& name, const std::string& directory) {
    std::string lower = ToLowerText(platform::trimBlanks(name));
    if (!IsSafeEntryName(lower)) return false;
    fs::path dir = withoutTrailingSeparator(directory);
    // An empty DIRECTORY, or one whose last part is not a safe name, is replaced by a folder named
    // after the project below LocalPath; without a LocalPath there is nowhere to put it.
    if (directory.empty() || !IsSafeEntryName(dir.filename().string())) {
        if (state.LocalPath.empty()) return false;
        dir = fs::path(state.LocalPath) / lower;
    }
    // The last part names the project's folder; one that exists in another
    // letter case is the project's own.
    const std::string folder = FolderName(platform::systemTextToLatin1(dir.filename().string()));
    if (auto found = platform::findFile(dir.parent_path(), folder))
        dir = *found;
    else
        dir = dir.parent_path() / folder;

    bool ok = AppendProjectRecord(state.LocalPath, lower);
    std::error_code ec;
    // Makes only the last level, so the parent must exist. A directory that is already there sets
    // no error and is used as it is.
    fs::create_directory(dir, ec);
    if (ec || !fs::is_directory(dir)) ok = false;

    // The project becomes current even when a step above failed. The caption is built last because
    // ProjectCaption reads the state.
    state.CurProjectName = lower;
    state.CurProjectDir = dir.string();
    state.CurCaseName.clear();
    state.CurCaseText.clear();
    state.CurCaseDir.clear();
    state.MainCaption = ProjectCaption(state);
    return ok;
}

bool AddNewCase(AppState& state, const std::string& name, const std::string& headline) {
    std::string lower = ToLowerText(platform::trimBlanks(name));
    if (state.CurProjectDir.empty() || !IsSafeEntryName(lower)) return false;
    std::string text = oneLine(headline);

    bool ok = AppendCaseRecord(state.CurProjectDir, lower, text);
    // The dereference relies on the checks at the top: CaseDirectory returns nothing only for an
    // empty project directory or an unsafe name, and both have been refused by then.
    fs::path caseDir = *CaseDirectory(state.CurProjectDir, lower);
    state.CurCaseName = lower;
    state.CurCaseText = text;
    state.CurCaseDir = caseDir.string();
    state.MainCaption = ProjectCaption(state);

    std::error_code ec;
    fs::create_directory(caseDir, ec);
    if (ec || !fs::is_directory(caseDir)) ok = false;
    // A write failure arrives as an exception and is turned into the false result, so the case
    // stays current with the state set above.
    try {
        platform::writeLinesAtomic(platform::resolveFile(caseDir, kThermalFile), {kNewCaseFlagLine},
                                   platform::Durability::durable);
    } catch (const std::exception&) {
        ok = false;
    }
    return ok;
}

// ---- deleting ------------------------------------------------------------------

bool IsDirectChild(const fs::path& root, const fs::path& dir) {
    if (root.empty() || dir.empty()) return false;
    // Must come before lexically_normal, which folds such parts away: "root/a/../b" would become
    // "root/b" and pass as a direct child.
    for (const auto& part : dir)
        if (part == "." || part == "..") return false;
    std::error_code ec;
    fs::path r = fs::absolute(withoutTrailingSeparator(root.string()), ec).lexically_normal();
    if (ec) return false;
    fs::path d = fs::absolute(withoutTrailingSeparator(dir.string()), ec).lexically_normal();
    if (ec) return false;
    if (!IsSafeEntryName(d.filename().string())) return false;
    fs::path parent = d.parent_path();
    if (parent == r) return true;
    std::error_code eq;
    // The texts can differ for one and the same directory, for instance when ROOT is reached
    // through a link, so the file system decides. An error counts as no match.
    return fs::equivalent(parent, r, eq) && !eq;
}

bool DeleteDirTree(const fs::path& dir) {
    std::error_code ec;
    // The status of DIR itself is taken without following links: when DIR is a link, the link
    // alone is removed.
    auto st = fs::symlink_status(dir, ec);
    if (!fs::exists(st)) return true;
    if (fs::is_directory(st)) {
        removeTreeIgnoringFailures(dir);
    } else {
        std::error_code ignore;
        fs::remove(dir, ignore);
    }
    // Success is judged by looking again, as the removal steps report no errors.
    return !entryExists(dir);
}

DeleteResult DeleteProjectOrCase(AppState& state, Prompter& prompter, const std::string& dir,
                                 const std::string& name, bool isProject) {
    std::string key = platform::trimBlanks(name);
    const std::string& root = isProject ? state.LocalPath : state.CurProjectDir;
    const char* registerName = isProject ? kProjectsRegister : kCasesRegister;
    DeleteResult tree =
        key.empty() ? DeleteResult::Refused : deleteChildTree(root, dir, registerName);
    if (tree == DeleteResult::RegisterUnreadable) {
        prompter.message(
            kAppTitle, UnreadableRegisterText(platform::resolveFile(root, registerName), isProject),
            Buttons::Ok, Icon::Warning);
        return tree;
    }
    if (tree != DeleteResult::Deleted) {
        showDeleteFailure(prompter);
        return tree;
    }
    // Reached only once the directory is gone. STATE is only read, so its current project and case
    // fields keep their values after a deletion.
    Rewrite rewrite = isProject ? dropProjectLine(state, key) : dropCaseLine(state, key);
    if (rewrite == Rewrite::Failed)
        prompter.message(kAppTitle, kSomeErrorMessage, Buttons::Ok, Icon::None);
    return afterRegister(tree, rewrite);
}

DeleteResult DeleteProject(AppState& state, const std::string& name, const std::string& dir) {
    std::string key = platform::trimBlanks(name);
    if (key.empty()) return DeleteResult::Refused;
    DeleteResult tree = deleteChildTree(state.LocalPath, dir, kProjectsRegister);
    if (tree == DeleteResult::Refused || tree == DeleteResult::Failed ||
        tree == DeleteResult::RegisterUnreadable)
        return tree;
    // NoDirectory comes through as well, so a line whose directory is already missing can still be
    // cleared.
    return afterRegister(tree, dropProjectLine(state, key));
}

DeleteResult DeleteCase(AppState& state, const std::string& name) {
    std::string key = platform::trimBlanks(name);
    auto dir = CaseDirectory(state.CurProjectDir, key);
    if (!dir) return DeleteResult::Refused;
    DeleteResult tree = deleteChildTree(state.CurProjectDir, dir->string(), kCasesRegister);
    if (tree == DeleteResult::Refused || tree == DeleteResult::Failed ||
        tree == DeleteResult::RegisterUnreadable)
        return tree;
    return afterRegister(tree, dropCaseLine(state, key));
}

// ---- renaming and listing ------------------------------------------------------

bool RenameCaseRecord(AppState& state, const std::string& oldName, const std::string& newName,
                      const std::string& oldHeadline, const std::string& newHeadline,
                      bool keepDir) {
    const fs::path projectDir = state.CurProjectDir;
    // The register is tried before the directory is moved, so that a move is not begun for a line
    // that cannot be read.
    if (projectDir.empty() ||
        readRegisterLines(projectDir, kCasesRegister).outcome != ReadOutcome::Read)
        return false;
    // The old name is only trimmed, as it must equal the key in the register; the new one is
    // lowered because it is about to be written. The old headline is trimmed to match what
    // ParseCaseLine returns.
    const std::string oldKey = platform::trimBlanks(oldName);
    const std::string newKey = ToLowerText(platform::trimBlanks(newName));
    const std::string oldText = platform::trimBlanks(oldHeadline);
    const std::string newText = oneLine(newHeadline);
    if (!IsSafeEntryName(newKey)) return false;

    fs::path from, to;
    bool moved = false;
    if (!keepDir) {
        auto src = CaseDirectory(projectDir, oldKey);
        if (!src || !isDirectoryEntry(*src)) return false;
        from = *src;
        to = projectDir / FolderName(newKey);
        // With equal folder names, as when only the headline changes, there is nothing to move.
        if (from.filename() != to.filename()) {
            std::error_code ec;
            // Another case's directory under the new name, in any letter case.
            auto clash = CaseDirectory(projectDir, newKey);
            // CaseDirectory also returns a path when nothing exists, hence the entryExists test.
            // The equivalent test lets the case's own folder through: renaming "Pump" to "pump"
            // finds "Pump" itself, which is no clash.
            if (clash && entryExists(*clash) && !fs::equivalent(from, *clash, ec)) return false;
            fs::rename(from, to, ec);
            if (ec) return false;
            moved = true;
        }
    }
    Rewrite rewrite = rewriteRegister(projectDir, kCasesRegister, kCasesTemp,
                                      [&](const std::string& line) -> std::optional<std::string> {
                                          const CaseRecord r = ParseCaseLine(line);
                                          // Name and headline must both match, so that of two
                                          // lines with the same name only the one meant is
                                          // changed.
                                          if (r.name == oldKey && r.headline == oldText)
                                              return newKey + kCaseSeparator + newText;
                                          return line;
                                      });
    if (rewrite != Rewrite::Done) {
        if (moved) {
            std::error_code ignore;
            fs::rename(to, from, ignore);
        }
        return false;
    }
    if (state.CurCaseName == oldKey) {
        state.CurCaseName = newKey;
        state.CurCaseText = newText;
    }
    return true;
}

void FillCaseList(const AppState& state, std::vector<std::string>& list) {
    // Items are built from the parsed record, so a line without " -", such as "pump", is listed as
    // "pump - " with an empty headline.
    for (const CaseRecord& r : ReadCaseRegister(state.CurProjectDir))
        list.push_back(ToLowerText(r.name) + kCaseSeparator + r.headline);
}

}  // namespace zomar
