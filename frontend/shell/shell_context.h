// What every window of the front end works with: the application state, the
// settings, the one prompt interface, the program starter, the desktop
// opener and the program's own folder. The program builds one; tests build
// one with scripted parts.
#pragma once

#include <filesystem>
#include <functional>

#include "frontend/model/app_state.h"
#include "frontend/runner/run_status.h"
#include "frontend/shell/help.h"
#include "frontend/shell/settings_store.h"
#include "platform/process.h"
#include "platform/prompt.h"

namespace zomar::shell {

struct ShellContext {
    AppState& state;
    SettingsStore& store;
    Prompter& prompter;
    platform::ProgramStarter& starter;
    DesktopOpener opener;                 // opens a file or address on the desktop
    std::filesystem::path programFolder;  // the folder of the running front end
    std::filesystem::path home;           // the user's home folder (default roots)
    // Shows the error display of a failed program (Errform in the program).
    std::function<void(const runner::ErrorText&)> showRunError;

    std::filesystem::path errorTextFile() const {
        return programFolder / "ErrorCodesZomar" / "ErrorsZomar.err";
    }
    void help(int topic) const { showHelpTopic(programFolder, topic, opener, prompter); }
};

}  // namespace zomar::shell
