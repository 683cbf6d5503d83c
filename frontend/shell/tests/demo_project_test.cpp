// The command "Activate the demo project": the example shipped in
// <root>/ZOMARPROJ becomes the projects root once, through the settings save.
#include <gtest/gtest.h>

#include "frontend/shell/demo_project.h"
#include "frontend/shell/settings_logic.h"
#include "frontend/shell/startup.h"
#include "support.h"

using namespace zomar;
using namespace zomar::shell;

TEST(DemoProject, ActivatesOnceAndMovesTheProjectsRoot) {
    shelltest::TempDir dir;
    const auto root = shelltest::makeInstallation(dir / "Zomar");
    const fs::path shipped = root / "ZOMARPROJ";
    shelltest::writeFile(shipped / "PROJECTS.LIB", "example\texample\r\n");
    shelltest::writeFile(shipped / "QuorlinW(QL).cli_Temp", "climate");
    for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"})
        shelltest::writeFile(shipped / "example" / (std::string(lib) + "_Temp"), "lib");
    shelltest::writeFile(shipped / "example" / "case1" / "SITE.INP", "57.7\t1\t2\t\r\nQuorlinW(QL).cli\r\n");

    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    readSettings(state, store, dir.path());
    state.SystemPath = root.string();
    DeriveProgramFolders(state);

    EXPECT_TRUE(activateDemoProject(state, store, prompter));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Project Example");
    EXPECT_EQ(prompter.shown[0].text, "The demo project is successfully activated");
    EXPECT_EQ(store.values[kKeyLocalPath], shipped.string());
    EXPECT_EQ(state.LocalPath, shipped.string());
    EXPECT_TRUE(fs::exists(shipped / "example" / "WNDTP.LIB"));

    store.values[kKeyLocalPath] = "/kept";
    EXPECT_FALSE(activateDemoProject(state, store, prompter));
    EXPECT_EQ(prompter.shown.back().text, "The demo project is already active");
    EXPECT_EQ(store.values[kKeyLocalPath], "/kept");
}

TEST(DemoProject, NoExampleInTheInstallation) {
    shelltest::TempDir dir;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    state.SystemPath = shelltest::makeInstallation(dir / "Zomar").string();
    EXPECT_FALSE(activateDemoProject(state, store, prompter));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "No demo project found");
    EXPECT_TRUE(store.values.empty());
}
