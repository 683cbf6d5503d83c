#include "frontend/shell/startup.h"

#include <system_error>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/settings_logic.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::shell {

std::string versionText() {
    return std::string("v2.0") + " under utveckling" + " Qt6";
}

std::string defaultSystemPath(const fs::path& home) {
    return (home / "Zomar").string();
}
std::string defaultLocalPath(const fs::path& home) {
    return (home / "ZOMARPROJ").string();
}

void readSettings(AppState& state, const SettingsStore& store, const fs::path& home) {
    state.SystemPath =
        platform::trimBlanks(store.get(kKeySystemPath).value_or(defaultSystemPath(home)));
    DeriveProgramFolders(state);
    state.LocalPath =
        platform::trimBlanks(store.get(kKeyLocalPath).value_or(defaultLocalPath(home)));
    state.AccuracyLevel = std::string(1, '2');
}

namespace {

// Whether PATH is ROOT or lies below it (both made absolute and normal).
bool inside(const fs::path& path, const fs::path& root) {
    std::error_code ec;
    const fs::path p = fs::absolute(path, ec).lexically_normal();
    const fs::path r = fs::absolute(root, ec).lexically_normal();
    auto pi = p.begin();
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
        if (ri->empty()) continue;  // the empty last part of a root ending in "/"
        if (pi == p.end() || *pi != *ri) return false;
    }
    return true;
}

}  // namespace

fs::path ownProjectsRoot(const fs::path& local, const fs::path& installation,
                         const fs::path& home) {
    if (!local.empty() && !inside(local, installation)) {
        std::error_code ec;
        fs::path existing = local;
        while (!existing.empty() && !fs::exists(existing, ec) && existing.has_parent_path() &&
               existing != existing.parent_path())
            existing = existing.parent_path();
        if (platform::writableFolder(existing)) return local;
    }
    return defaultLocalPath(home);
}

bool decimalCommaIn(const std::string& formattedFive) {
    return formattedFive.find(',') != std::string::npos;
}

bool firstRunSetup(const fs::path& programFolder, AppState& state, SettingsStore& store,
                   Prompter& prompter, const fs::path& home) {
    const auto marker = platform::findFile(programFolder, kFirstStartMarker);
    const std::string folder = programFolder.string();
    // A first start that could not delete its marker is remembered here.
    if (store.get(kKeyFirstStartDone) == folder) return false;
    // A user whose settings hold no roots yet has a first start whether or
    // not another user's first start has removed the marker.
    const bool newUser = !store.get(kKeySystemPath) && !store.get(kKeyLocalPath);
    if (!marker && !newUser) return false;
    if (platform::writableFolder(programFolder)) {
        // The installation's own first start: the installation is the
        // user's program and projects root; its marker goes.
        // A projects root that this user chose before stays the user's.
        const std::string chosen = platform::trimBlanks(store.get(kKeyLocalPath).value_or(""));
        std::error_code ec;
        const bool keep = !chosen.empty() && fs::is_directory(chosen, ec);
        saveSettings({folder, keep ? chosen : folder, kAccuracyStep}, state, store, prompter);
        if (marker) {
            fs::remove(*marker, ec);
            if (fs::exists(fs::symlink_status(*marker, ec))) store.set(kKeyFirstStartDone, folder);
        }
        return true;
    }
    // A shared installation that the user cannot write: New Project there
    // would fail for want of the right to write. Each user's first start
    // gives the user a projects root of their own.
    // The user's own root is made here, so that the one message below
    // tells all.
    const fs::path own =
        ownProjectsRoot(store.get(kKeyLocalPath).value_or(""), programFolder, home);
    std::error_code made;
    fs::create_directories(own, made);
    if (saveSettings({folder, own.string(), kAccuracyStep}, state, store, prompter))
        prompter.message("Message",
                         "The installation " + platform::pathText(programFolder) +
                             " cannot be changed by you, so your projects are kept in your "
                             "own projects root " +
                             platform::pathText(own) + ".\r\nFile / Settings changes it.",
                         Buttons::Ok, Icon::Information);
    // Remembered whatever the outcome, as a deleted marker is: the first
    // start runs once.
    store.set(kKeyFirstStartDone, folder);
    return true;
}

}  // namespace zomar::shell
