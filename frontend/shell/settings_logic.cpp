/*
 * Checks the typed roots against the disk and, when they pass, writes the settings to both the
 * store and the running application state. saveSettings calls validateSettings first, which tests
 * the two program folders through holdsFolder and then finds or creates the projects root through
 * createFolderPath. Each refusal is reported through the prompter before false comes back, so
 * callers need no message of their own.
 */
#include "frontend/shell/settings_logic.h"

#include <system_error>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/startup.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::shell {

namespace {

// An absolute ROOT holding the folder NAME (found without regard to case).
bool holdsFolder(const std::string& root, const char* name) {
    // A relative root would be looked up from the current directory and could pass in one run and
    // fail in the next.
    if (root.empty() || !fs::path(root).is_absolute()) return false;
    std::error_code ec;
    const auto found = platform::findFile(root, name);
    // A plain file of that name does not count. With the error code, a folder that cannot be
    // examined gives false instead of an exception.
    return found && fs::is_directory(*found, ec);
}

// Creates every missing level of PATH. A relative path is refused: it would
// land wherever the program happens to run.
bool createFolderPath(const std::string& path) {
    if (path.empty() || !fs::path(path).is_absolute()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The return value of create_directories is not used, since it is also false when the folder
    // already exists. The error code and the folder itself decide.
    return !ec && fs::is_directory(path, ec);
}

}  // namespace

// Undone by saveSettings, which keeps the first character: "4" becomes "4-New coeff. each
// iteration" here and "4" again there.
std::string accuracyItemFor(const std::string& level) {
    if (level == "2") return kAccuracyStep;
    if (level == "4") return kAccuracyIteration;
    return level;
}

SettingsForm settingsFormFrom(const AppState& state) {
    return {state.SystemPath, state.LocalPath, accuracyItemFor(state.AccuracyLevel)};
}

bool validateSettings(const SettingsForm& form, Prompter& prompter) {
    const std::string sys = platform::trimBlanks(form.sysPath),
                      local = platform::trimBlanks(form.localPath);
    if (!holdsFolder(sys, "MWZOMAR")) {
        prompter.message("Error message", "Program path does not exist", Buttons::Ok,
                         Icon::Warning);
        return false;
    }
    // The programs' folder is checked before anything is created, so a
    // refused installation root never leaves a new projects root behind.
    if (!holdsFolder(sys, "WZOMAR")) {
        prompter.message("Error message", "Thermal path does not exist", Buttons::Ok,
                         Icon::Warning);
        return false;
    }
    std::error_code ec;
    // An existing root passes without a message. An empty or relative one falls through to
    // createFolderPath, which refuses it, so it ends in the same message as a folder that could
    // not be made.
    if (!local.empty() && fs::path(local).is_absolute() && fs::is_directory(local, ec)) return true;
    if (!createFolderPath(local)) {
        prompter.message("Message",
                         "You may not create this data path : " + platform::pathText(local) + " !",
                         Buttons::Ok, Icon::Warning);
        return false;
    }
    prompter.message("Message", "Data path " + platform::pathText(local) + " is now created",
                     Buttons::Ok, Icon::Information);
    return true;
}

bool saveSettings(const SettingsForm& form, AppState& state, SettingsStore& store,
                  Prompter& prompter) {
    // Must come before the first store.set, so that a refusal leaves the store and the state as
    // they were.
    if (!validateSettings(form, prompter)) return false;
    const std::string sys = platform::trimBlanks(form.sysPath),
                      local = platform::trimBlanks(form.localPath);
    const std::string accuracy = platform::trimBlanks(form.accuracy);
    store.set(kKeySystemPath, sys);
    store.set(kKeyLocalPath, local);
    store.set(kKeyAccuracyLevel, accuracy);
    state.SystemPath = sys;
    // Works from SystemPath, so it has to follow that assignment; otherwise the program folders
    // would still belong to the root before.
    DeriveProgramFolders(state);
    state.LocalPath = local;
    // The store receives the whole item text, the state just its level: "2-New coeff. each
    // timestep" gives "2". Empty text falls back to "2".
    state.AccuracyLevel = accuracy.empty() ? "2" : accuracy.substr(0, 1);
    return true;
}

}  // namespace zomar::shell
