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

bool decimalCommaIn(const std::string& formattedFive) {
    return formattedFive.find(',') != std::string::npos;
}

bool firstRunSetup(const fs::path& programFolder, AppState& state, SettingsStore& store,
                   Prompter& prompter) {
    const auto marker = platform::findFile(programFolder, kFirstStartMarker);
    if (!marker) return false;
    const std::string folder = programFolder.string();
    if (store.get(kKeyFirstStartDone) == folder) return false;
    saveSettings({folder, folder, kAccuracyStep}, state, store, prompter);
    std::error_code ec;
    fs::remove(*marker, ec);
    if (fs::exists(fs::symlink_status(*marker, ec))) store.set(kKeyFirstStartDone, folder);
    return true;
}

}  // namespace zomar::shell
