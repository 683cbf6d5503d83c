// Activation of the example project shipped under ZOMARPROJ in the
// installation root: its climate file and libraries are stored under names
// ending in "_Temp" until the user activates it.
#pragma once

#include <filesystem>

#include "frontend/model/app_state.h"
#include "frontend/shell/settings_store.h"
#include "platform/prompt.h"

namespace zomar::shell {

// Renames the example's climate file and libraries to their working names,
// points the example case's site input at the climate file and makes the
// example's folder the projects root (through the settings save). An
// installation the user cannot change is left alone: asked first, the
// example is copied into the user's projects root (LocalPath, or HOME's
// default root when LocalPath lies in the installation or cannot be
// written) and that copy is activated. Every outcome is told through
// PROMPTER, a failure with its reason. True when an example became active.
bool activateDemoProject(AppState& state, SettingsStore& store, Prompter& prompter,
                         const std::filesystem::path& home);

}  // namespace zomar::shell
