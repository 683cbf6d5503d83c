// The commands that work on a case, on the main window with every editor
// connected: none can be chosen while no case is current (at start-up, with
// only a project open, after the current case or project was deleted, after
// the settings, with a projects root that cannot be reached), and the two
// views, when run anyway, refuse instead of writing DAT1.DAT into the front
// end's working folder and starting the viewer on "/".
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "frontend/app/editor_commands.h"
#include "frontend/geometry/building_views.h"
#include "frontend/projects/project_actions.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/settings_store.h"
#include "frontend/shell/tests/support.h"

using namespace zomar;

namespace {

namespace fs = std::filesystem;

struct Front {
    shelltest::TempDir dir;
    AppState state;
    shell::MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter{[](const auto&) { return platform::StartOutcome{}; }};
    fs::path install = shelltest::makeInstallation(dir / "Zomar");
    fs::path root = dir / "projects";
    shell::ShellContext context{
        state,   store,      prompter, starter, [](const std::string&) { return true; },
        install, dir.path(), {}};

    Front() {
        shelltest::app();
        for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "WNDTP.LIB", "OPAQUE.LIB"})
            shelltest::writeFile(install / "MWZOMAR" / lib, "master\r\n");
        shelltest::writeFile(root / "PROJECTS.LIB", "");
        store.set(shell::kKeySystemPath, install.string());
        store.set(shell::kKeyLocalPath, root.string());
    }
};

// The items and labels of a case's commands; each is checked in the menu
// state and on its Qt control.
const std::vector<std::string>& caseCommands() {
    static const std::vector<std::string> names = {"M_Model",
                                                   "M_Output",
                                                   "M_Diagram",
                                                   "M_Comfort",
                                                   "M_VComfort",
                                                   "M_ViewOfBuilding",
                                                   shell::kListOfBuildingElements,
                                                   "MBS",
                                                   "MBG",
                                                   "MBB",
                                                   "MBF",
                                                   "MBC",
                                                   "MHS",
                                                   "OUtput",
                                                   "RDL",
                                                   "RC",
                                                   "MV",
                                                   "LoBe"};
    return names;
}

bool shownEnabled(const shell::MainWindow& w, const std::string& name) {
    if (QLabel* l = w.label(name)) return l->isEnabled();
    if (QMenu* m = w.menu(name)) return m->menuAction()->isEnabled();
    return w.action(name)->isEnabled();
}

void expectNoCaseCommand(shell::MainWindow& w, const std::string& when) {
    for (const std::string& n : caseCommands()) {
        EXPECT_FALSE(w.menus().usable(n)) << n << " " << when;
        EXPECT_FALSE(shownEnabled(w, n)) << n << " " << when;
    }
}

}  // namespace

TEST(CaseCommands, NoneCanBeChosenWithoutACase) {
    Front f;
    shell::MainWindow window(f.context);
    app::connectEditorCommands(window, f.context);
    window.startUp();
    expectNoCaseCommand(window, "at start-up without a project");
    shelltest::saveScreenshot(window, "StartForm-nocase");

    ASSERT_TRUE(projects::CreateProject(f.state, f.prompter, "alpha"));
    window.actionDone(shell::MenuAction::ProjectCreated, false);
    expectNoCaseCommand(window, "with a new project");
    ASSERT_TRUE(projects::CreateCase(f.state, f.prompter, "c1", "One"));
    window.actionDone(shell::MenuAction::CaseCreated, true);
    ASSERT_TRUE(projects::CreateCase(f.state, f.prompter, "c2", "Two"));
    window.actionDone(shell::MenuAction::CaseCreated, true);
    for (const char* n : {"M_ViewOfBuilding", "MV", "LoBe", "RDL", "M_Diagram"})
        EXPECT_TRUE(window.menus().usable(n) && shownEnabled(window, n)) << n << " with a case";
    EXPECT_TRUE(window.menus().usable(shell::kListOfBuildingElements));

    // The current case deleted, another one left.
    f.prompter.answers = {Answer::Yes};
    const projects::CaseDeletion deleted = projects::DeleteCaseItem(
        f.state, f.prompter, projects::CaseItems(f.state, f.prompter).at(1), false);
    ASSERT_TRUE(deleted.currentDeleted && !deleted.noCaseLeft);
    window.actionDone(shell::MenuAction::CurrentCaseDeleted, false);
    expectNoCaseCommand(window, "after the current case was deleted");

    // A project of its own is open without a case while another one is
    // deleted: the menus are worked out afresh.
    ASSERT_TRUE(projects::CreateProject(f.state, f.prompter, "beta"));
    window.actionDone(shell::MenuAction::ProjectCreated, false);
    f.prompter.answers = {Answer::Yes};
    ASSERT_TRUE(projects::DeleteProjectItem(f.state, f.prompter,
                                            projects::ProjectItems(f.state, f.prompter).at(0))
                    .deleted);
    window.updateMenuState();
    EXPECT_TRUE(window.menus().usable("ss"));
    expectNoCaseCommand(window, "with a project open after another was deleted");
    window.settingsSaved();
    expectNoCaseCommand(window, "after the settings were saved");

    // The current project deleted.
    f.prompter.answers = {Answer::Yes};
    ASSERT_TRUE(projects::DeleteProjectItem(f.state, f.prompter,
                                            projects::ProjectItems(f.state, f.prompter).at(0))
                    .wasCurrent);
    window.updateMenuState();
    expectNoCaseCommand(window, "after the current project was deleted");

    // A projects root that cannot be reached.
    f.store.set(shell::kKeyLocalPath, (f.dir / "missing").string());
    shell::MainWindow unreachable(f.context);
    app::connectEditorCommands(unreachable, f.context);
    unreachable.startUp();
    expectNoCaseCommand(unreachable, "with an unreachable projects root");
}

// Run without a case all the same (a label clicked while it is being
// switched off, a caller that does not ask): both views refuse, write
// nothing and start nothing.
TEST(CaseCommands, TheViewsRefuseWithoutACase) {
    Front f;
    shell::MainWindow window(f.context);
    app::connectEditorCommands(window, f.context);
    window.startUp();
    const fs::path before = fs::current_path();
    fs::current_path(f.dir.path());
    for (const std::string& command :
         {std::string("M_ViewOfBuilding"), shell::kListOfBuildingElements}) {
        f.prompter.shown.clear();
        window.runCommand(command);
        ASSERT_EQ(f.prompter.shown.size(), 1u) << command;
        EXPECT_EQ(f.prompter.shown[0].text, "No Case has been opened") << command;
    }
    EXPECT_FALSE(geometry::ShowBuildingIn3D(f.state, f.prompter, f.starter));
    const bool wroteHere = fs::exists(f.dir / "DAT1.DAT") || fs::exists(f.dir / "dat1.dat");
    fs::current_path(before);
    EXPECT_FALSE(wroteHere);
    EXPECT_TRUE(f.starter.calls().empty());
}
