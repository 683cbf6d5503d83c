/*
 * Activates the example project either in the installation or, with the user's consent, in a copy,
 * then makes its folder the projects root by saving the settings. The outcome of the activation
 * decides whether settings are touched at all, and its message is shown last.
 */
#include "frontend/shell/demo_project.h"

#include "frontend/runner/example_project.h"
#include "frontend/shell/settings_logic.h"
#include "frontend/shell/startup.h"
#include "platform/files.h"

namespace zomar::shell {

bool activateDemoProject(AppState& state, SettingsStore& store, Prompter& prompter,
                         const fs::path& home) {
    runner::ExampleActivation done;
    const bool shipped =
        platform::findFile(fs::path(state.SystemPath) / "ZOMARPROJ", "PROJECTS.LIB").has_value();
    // Without the example's PROJECTS.LIB there is nothing to copy, so the user is not asked and
    // activateExample() supplies the outcome to report.
    if (!shipped || runner::canActivateInPlace(state.SystemPath)) {
        done = runner::activateExample(state.SystemPath);
    } else {
        // Activation renames files of the installation, which this user may
        // not change: the example is used from a copy of the user's own.
        const fs::path target = ownProjectsRoot(state.LocalPath, state.SystemPath, home);
        const std::string question =
            "The installation " + platform::pathText(state.SystemPath) +
            " cannot be changed by you, so its example project cannot be activated there.\r\n"
            "Copy the example project into your projects root " +
            platform::pathText(target) + " and activate the copy?";
        // No is the default, and any answer but Yes leaves before anything is copied.
        if (prompter.ask(runner::kExampleTitle, question, Buttons::YesNo, Icon::Question,
                         Answer::No) != Answer::Yes)
            return false;
        done = runner::copyAndActivateExample(state.SystemPath, target);
    }
    if (done.kind == runner::ExampleActivation::Kind::Activated) {
        // The example's folder becomes the projects root through the ordinary save.
        SettingsForm form = settingsFormFrom(state);
        // The form starts from the current settings, so only the projects root differs. If the
        // save does not go through, the closing message is not shown.
        form.localPath = done.projectsRoot.string();
        if (!saveSettings(form, state, store, prompter)) return false;
    }
    std::string text = done.message;
    if (!done.detail.empty()) text += "\r\n" + done.detail;
    prompter.message(runner::kExampleTitle, text, Buttons::Ok, Icon::Warning);
    return done.kind == runner::ExampleActivation::Kind::Activated;
}

}  // namespace zomar::shell
