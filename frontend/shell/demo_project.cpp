#include "frontend/shell/demo_project.h"

#include <unistd.h>

#include "frontend/runner/example_project.h"
#include "frontend/shell/settings_logic.h"
#include "frontend/shell/startup.h"
#include "platform/files.h"

namespace zomar::shell {

namespace {

namespace fs = std::filesystem;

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

// The user's own projects root for a copy of the example: LocalPath when it
// lies outside the installation and can be written (or made), else the
// default root in HOME.
fs::path ownProjectsRoot(const AppState& state, const fs::path& home) {
    const fs::path local = state.LocalPath;
    if (!local.empty() && !inside(local, state.SystemPath)) {
        std::error_code ec;
        fs::path existing = local;
        while (!existing.empty() && !fs::exists(existing, ec) && existing.has_parent_path() &&
               existing != existing.parent_path())
            existing = existing.parent_path();
        if (::access(existing.c_str(), W_OK | X_OK) == 0) return local;
    }
    return defaultLocalPath(home);
}

}  // namespace

bool activateDemoProject(AppState& state, SettingsStore& store, Prompter& prompter,
                         const fs::path& home) {
    runner::ExampleActivation done;
    const bool shipped =
        platform::findFile(fs::path(state.SystemPath) / "ZOMARPROJ", "PROJECTS.LIB").has_value();
    if (!shipped || runner::canActivateInPlace(state.SystemPath)) {
        done = runner::activateExample(state.SystemPath);
    } else {
        // Activation renames files of the installation, which this user may
        // not change: the example is used from a copy of the user's own.
        const fs::path target = ownProjectsRoot(state, home);
        const std::string question =
            "The installation " + platform::pathText(state.SystemPath) +
            " cannot be changed by you, so its example project cannot be activated there.\r\n"
            "Copy the example project into your projects root " +
            platform::pathText(target) + " and activate the copy?";
        if (prompter.ask(runner::kExampleTitle, question, Buttons::YesNo, Icon::Question,
                         Answer::No) != Answer::Yes)
            return false;
        done = runner::copyAndActivateExample(state.SystemPath, target);
    }
    if (done.kind == runner::ExampleActivation::Kind::Activated) {
        // The example's folder becomes the projects root through the ordinary save.
        SettingsForm form = settingsFormFrom(state);
        form.localPath = done.projectsRoot.string();
        if (!saveSettings(form, state, store, prompter)) return false;
    }
    std::string text = done.message;
    if (!done.detail.empty()) text += "\r\n" + done.detail;
    prompter.message(runner::kExampleTitle, text, Buttons::Ok, Icon::Warning);
    return done.kind == runner::ExampleActivation::Kind::Activated;
}

}  // namespace zomar::shell
