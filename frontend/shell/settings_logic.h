// The settings dialog's rules: the checks of the installation root and the
// projects root, the creation of a missing projects root and the save into
// the settings store and the application state.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/model/app_state.h"
#include "frontend/shell/settings_store.h"
#include "platform/prompt.h"

namespace zomar::shell {

namespace fs = std::filesystem;

inline constexpr const char* kAccuracyStep = "2-New coeff. each timestep";
inline constexpr const char* kAccuracyIteration = "4-New coeff. each iteration";

// The values of the dialog's boxes, as typed.
struct SettingsForm {
    std::string sysPath;    // SysPath: the installation root
    std::string localPath;  // LocalPath: the projects root
    std::string accuracy;   // Combo1: the accuracy item
};

// The boxes as the dialog fills them from the application state.
SettingsForm settingsFormFrom(const AppState& state);

// The accuracy item of a level: "2" and "4" give their item, anything else itself.
std::string accuracyItemFor(const std::string& level);

// Checks the installation root (its folders "MWZOMAR" and "WZOMAR") and the
// projects root, creating a missing projects root with all its levels. Each
// failure shows its message; true when everything is in place.
bool validateSettings(const SettingsForm& form, Prompter& prompter);

// The dialog's Save without the menus: validateSettings, then the three
// settings stored (paths trimmed, as typed) and applied to STATE. Nothing is
// stored when a check fails. Returns true when saved.
bool saveSettings(const SettingsForm& form, AppState& state, SettingsStore& store,
                  Prompter& prompter);

}  // namespace zomar::shell
