// Start-up of the front end in plain C++: the settings read into the
// application state, the program folders derived from the installation root,
// the first start after installation and the decimal-comma flag.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/model/app_state.h"
#include "frontend/shell/settings_store.h"
#include "platform/prompt.h"

namespace zomar::shell {

namespace fs = std::filesystem;

// The first-start marker beside the program.
inline constexpr const char* kFirstStartMarker = "NYINSTALLATION.dat";

// The version text shown as the main window's caption at start-up.
std::string versionText();

// Defaults of the two roots: "Zomar" and "ZOMARPROJ" in the home folder.
std::string defaultSystemPath(const fs::path& home);
std::string defaultLocalPath(const fs::path& home);

// Reads SystemPath and LocalPath (trimmed; the defaults when missing),
// derives the program folders and sets the accuracy level "2" (the stored
// level is not read: every start begins with level 2).
void readSettings(AppState& state, const SettingsStore& store, const fs::path& home);

// The user's own projects root beside the installation INSTALLATION: LOCAL
// when it lies outside the installation and can be written (or made), else
// the default root in HOME. Demo activation copies the example there, and
// the first start of a user who cannot write the installation takes it.
fs::path ownProjectsRoot(const fs::path& local, const fs::path& installation, const fs::path& home);

// True when the locale's text of the number 5 with two decimals holds a ",".
bool decimalCommaIn(const std::string& formattedFive);

// The first start after installation, for each user: it runs while the
// marker lies in PROGRAMFOLDER, or for a user whose settings hold no roots
// yet (another user's first start may have removed the marker). Whether the
// user can write the installation decides what it does. On an installation
// the user can write, the installation root becomes the program folder, and
// so does the projects root unless the user's settings name a folder that
// exists (a root the user chose before stays); both are saved through the
// settings save (with its checks and messages) and the marker is deleted
// whatever the outcome. An installation the user cannot write holds no
// projects of the user's, and its marker cannot be deleted: there the first
// start takes the user's own projects root (ownProjectsRoot, made when
// missing), and one message says so; its completion is remembered in the
// user's settings, so that it runs once and never overwrites the roots the
// user chose later. Returns true when the first start ran.
bool firstRunSetup(const fs::path& programFolder, AppState& state, SettingsStore& store,
                   Prompter& prompter, const fs::path& home);

}  // namespace zomar::shell
