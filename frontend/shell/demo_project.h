// Activation of the example project shipped under ZOMARPROJ in the
// installation root: its climate file and libraries are stored under names
// ending in "_Temp" until the user activates it.
#pragma once

#include "frontend/model/app_state.h"
#include "frontend/shell/settings_store.h"
#include "platform/prompt.h"

namespace zomar::shell {

// Renames the example's climate file and libraries to their working names,
// points the example case's site input at the climate file and makes the
// example's folder the projects root (through the settings save). Every
// outcome is told through PROMPTER. True when the example became active.
bool activateDemoProject(AppState& state, SettingsStore& store, Prompter& prompter);

}  // namespace zomar::shell
