#include "frontend/shell/demo_project.h"

#include "frontend/runner/example_project.h"
#include "frontend/shell/settings_logic.h"

namespace zomar::shell {

bool activateDemoProject(AppState& state, SettingsStore& store, Prompter& prompter) {
    const runner::ExampleActivation done = runner::activateExample(state.SystemPath);
    if (done.kind == runner::ExampleActivation::Kind::Activated) {
        // The example's folder becomes the projects root through the ordinary save.
        SettingsForm form = settingsFormFrom(state);
        form.localPath = done.projectsRoot.string();
        if (!saveSettings(form, state, store, prompter)) return false;
    }
    prompter.message(runner::kExampleTitle, done.message, Buttons::Ok, Icon::Warning);
    return done.kind == runner::ExampleActivation::Kind::Activated;
}

}  // namespace zomar::shell
