// The command "Activate the demo project": the example shipped in
// <root>/ZOMARPROJ becomes the projects root once, through the settings save.
#include "frontend/shell/demo_project.h"

#include <gtest/gtest.h>

#include <sstream>

#include "frontend/runner/example_project.h"
#include "frontend/shell/settings_logic.h"
#include "frontend/shell/startup.h"
#include "platform/testing/normal_user.h"
#include "support.h"

using namespace zomar;
using namespace zomar::shell;

namespace {

// An installation in DIR/Zomar whose ZOMARPROJ holds the example as it is
// shipped, not yet active.
fs::path shippedInstallation(const shelltest::TempDir& dir) {
    const auto root = shelltest::makeInstallation(dir / "Zomar");
    const fs::path shipped = root / "ZOMARPROJ";
    shelltest::writeFile(shipped / "PROJECTS.LIB", "example\texample\r\n");
    shelltest::writeFile(shipped / "QuorlinW(QL).cli_Temp", "climate");
    for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"})
        shelltest::writeFile(shipped / "example" / (std::string(lib) + "_Temp"), "lib");
    shelltest::writeFile(shipped / "example" / "case1" / "SITE.INP",
                         "57.7\t1\t2\t\r\nQuorlinW(QL).cli\r\n");
    return root;
}

}  // namespace

TEST(DemoProject, ActivatesOnceAndMovesTheProjectsRoot) {
    shelltest::TempDir dir;
    const auto root = shippedInstallation(dir);
    const fs::path shipped = root / "ZOMARPROJ";

    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    readSettings(state, store, dir.path());
    state.SystemPath = root.string();
    DeriveProgramFolders(state);

    EXPECT_TRUE(activateDemoProject(state, store, prompter, dir.path()));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Project Example");
    EXPECT_EQ(prompter.shown[0].text, "The demo project is successfully activated");
    EXPECT_EQ(store.values[kKeyLocalPath], shipped.string());
    EXPECT_EQ(state.LocalPath, shipped.string());
    EXPECT_TRUE(fs::exists(shipped / "example" / "WNDTP.LIB"));

    store.values[kKeyLocalPath] = "/kept";
    EXPECT_FALSE(activateDemoProject(state, store, prompter, dir.path()));
    EXPECT_EQ(prompter.shown.back().text, "The demo project is already active");
    EXPECT_EQ(store.values[kKeyLocalPath], "/kept");
}

TEST(DemoProject, NoExampleInTheInstallation) {
    shelltest::TempDir dir;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    state.SystemPath = shelltest::makeInstallation(dir / "Zomar").string();
    EXPECT_FALSE(activateDemoProject(state, store, prompter, dir.path()));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "No demo project found");
    EXPECT_TRUE(store.values.empty());
}

// An activation that fails says why, with the system's reason: here a folder
// stands where the climate file is to be renamed to.
TEST(DemoProject, AFailedActivationNamesTheReason) {
    shelltest::TempDir dir;
    const auto root = shippedInstallation(dir);
    shelltest::writeFile(root / "ZOMARPROJ" / "QuorlinW(QL).cli" / "in-the-way", "");
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    state.SystemPath = root.string();
    DeriveProgramFolders(state);
    EXPECT_FALSE(activateDemoProject(state, store, prompter, dir.path()));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "Some problem occurred\r\nCannot rename " +
                  (root / "ZOMARPROJ" / "QuorlinW(QL).cli_Temp").string() + ": " +
                  std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_TRUE(store.values.empty());
}

// An installation the user may not change (as a normal user of a shared one):
// asked first, the example is copied into the user's projects root and the
// copy is activated there; the installation is left as it was. Refused, the
// question changes nothing; a second time the copy is already active.
TEST(DemoProject, AReadOnlyInstallationIsActivatedInACopyOfTheUsersOwn) {
    shelltest::TempDir dir;
    const auto root = shippedInstallation(dir);
    const fs::path shipped = root / "ZOMARPROJ";
    const fs::path own = dir / "home" / "ZOMARPROJ";
    shelltest::writeFile(own / "PROJECTS.LIB", "office\toffice\r\n");  // a project of the user's
    platform::testing::giveToNormalUser(dir.path());
    for (const fs::path& d : {shipped, shipped / "example", shipped / "example" / "case1"})
        fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);

    const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
        std::ostringstream told;
        for (const Answer answer : {Answer::No, Answer::Yes, Answer::Yes}) {
            MemorySettingsStore store;
            ScriptedPrompter prompter;
            prompter.answers = {answer};
            AppState state;
            state.SystemPath = root.string();
            state.LocalPath = root.string();  // as an earlier start left it: the installation
            DeriveProgramFolders(state);
            const bool active = activateDemoProject(state, store, prompter, dir / "home");
            told << (active ? "active" : "not active") << " | " << store.values[kKeyLocalPath];
            for (const auto& shown : prompter.shown) told << " | " << shown.text;
            told << "\n";
        }
        return told.str();
    });
    ASSERT_TRUE(child.ran) << child.text;
    const std::string question =
        "The installation " + root.string() +
        " cannot be changed by you, so its example project cannot be activated there.\r\n"
        "Copy the example project into your projects root " +
        own.string() + " and activate the copy?";
    EXPECT_EQ(child.text, "not active |  | " + question + "\n" + "active | " + own.string() +
                              " | " + question + " | The demo project is successfully activated\n" +
                              "not active |  | " + question +
                              " | The demo project is already active\n");
    // The copy, active, registered beside the user's own project.
    EXPECT_EQ(shelltest::readFile(own / "PROJECTS.LIB"), "office\toffice\r\nexample\texample\r\n");
    EXPECT_EQ(shelltest::readFile(own / "QuorlinW(QL).cli"), "climate");
    EXPECT_FALSE(fs::exists(own / "QuorlinW(QL).cli_Temp"));
    for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"}) {
        EXPECT_TRUE(fs::exists(own / "example" / lib)) << lib;
        EXPECT_FALSE(fs::exists(own / "example" / (std::string(lib) + "_Temp"))) << lib;
        EXPECT_TRUE(fs::exists(shipped / "example" / (std::string(lib) + "_Temp"))) << lib;
    }
    EXPECT_EQ(shelltest::readFile(own / "example" / "case1" / "SITE.INP"),
              "57.7\t1\t2\t\r\n" + (own / "QuorlinW(QL).cli").string() + "\r\n");
    // The installation is as it was shipped.
    EXPECT_TRUE(fs::exists(shipped / "QuorlinW(QL).cli_Temp"));
    EXPECT_EQ(shelltest::readFile(shipped / "example" / "case1" / "SITE.INP"),
              "57.7\t1\t2\t\r\nQuorlinW(QL).cli\r\n");
    for (const fs::path& d : {shipped, shipped / "example", shipped / "example" / "case1"})
        fs::permissions(d, fs::perms::owner_all, fs::perm_options::add);
}

// A copy that cannot be finished is removed again, and what the user's root
// held stays: here a folder of the user's stands where the climate file is
// to be copied to.
TEST(DemoProject, ACopyThatFailsIsRemovedAgain) {
    shelltest::TempDir dir;
    const auto root = shippedInstallation(dir);
    const fs::path own = dir / "own";
    fs::create_directories(own / "QuorlinW(QL).cli_Temp");
    const runner::ExampleActivation done = runner::copyAndActivateExample(root, own);
    EXPECT_EQ(done.kind, runner::ExampleActivation::Kind::Failed);
    EXPECT_EQ(done.detail.rfind(
                  "Cannot copy " + (root / "ZOMARPROJ" / "QuorlinW(QL).cli_Temp").string(), 0),
              0u)
        << done.detail;
    EXPECT_FALSE(fs::exists(own / "example"));
    EXPECT_TRUE(fs::is_directory(own / "QuorlinW(QL).cli_Temp"));
    EXPECT_FALSE(fs::exists(own / "PROJECTS.LIB"));
}
