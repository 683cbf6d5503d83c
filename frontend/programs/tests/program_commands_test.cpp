// The diagram command of the main window on the example case: the scripted
// starter records the program, its one argument and its working directory.
#include <gtest/gtest.h>

#include "examples/tests/example_copy.h"
#include "frontend/programs/commands.h"
#include "frontend/programs/program_starts.h"
#include "frontend/shell/settings_store.h"
#include "frontend/shell/tests/support.h"

using namespace zomar;

namespace {

struct Shell {
    AppState state;
    shell::MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::StartOutcome outcome;
    // The lambda reads outcome at the moment of a start, so a test chooses how the next command
    // ends by assigning that field first. It holds the address of this object: the starter of a
    // copied Shell would still answer from the original.
    platform::ScriptedProgramStarter starter{[this](const auto&) { return outcome; }};
    // The context has to see later changes of state, since the test fills and clears CurCaseDir
    // after this point.
    shell::ShellContext context{state,
                                store,
                                prompter,
                                starter,
                                [](const std::string&) { return true; },
                                std::filesystem::temp_directory_path(),
                                std::filesystem::temp_directory_path(),
                                {}};
};

}  // namespace

TEST(ProgramCommands, TheDiagramCommandStartsCurvixOnTheOpenCase) {
    shelltest::app();
    example_test::TempCopy example;
    Shell s;
    s.state.SystemPath = (example.path / "Zomar").string();
    // The command takes its program folder from DiagramPath, which is derived from SystemPath, so
    // SystemPath is set first.
    DeriveProgramFolders(s.state);
    s.state.CurProjectName = "example";
    s.state.CurProjectDir = example.project.string();
    s.state.CurCaseName = "case1";
    s.state.CurCaseDir = (example.project / "case1").string();
    shell::MainWindow window(s.context);
    programs::connectProgramCommands(window, s.context);

    window.runCommand("M_Line");
    ASSERT_EQ(s.starter.calls().size(), 1u);
    const auto& call = s.starter.calls()[0];
    EXPECT_EQ(call.program, example.path / "Zomar" / "DIAGRAM" / "curvix");
    EXPECT_EQ(call.args, (std::vector<std::string>{(example.project / "case1").string() + "/"}));
    EXPECT_EQ(call.workdir, example.project / "case1");
    EXPECT_TRUE(s.prompter.shown.empty());

    // A program that cannot be started is named in a message.
    s.outcome.kind = platform::StartOutcome::Kind::FailedToStart;
    // This is the last use of call, before the next command adds to the recorded calls it refers
    // into.
    s.outcome.message = "Cannot start " + call.program.string();
    window.runCommand("M_Line");
    ASSERT_EQ(s.prompter.shown.size(), 1u);
    EXPECT_EQ(s.prompter.shown[0].text, s.outcome.message);

    // A program that ends with an exit status other than 0 is named with
    // the status and what it said last on its standard error.
    s.outcome = {};
    // The reset above removed the failed start, so programEndText passes its first check and
    // reaches the exit status.
    s.outcome.exitCode = 1;
    s.outcome.errorOutput =
        "Curvix: Vol_load.txt: line 208: item 1: \".\" is not an integer (/p/c/Vol_load.txt)\n";
    window.runCommand("M_Line");
    ASSERT_EQ(s.prompter.shown.size(), 2u);
    // The newline that closes the error output is not part of the message.
    EXPECT_EQ(s.prompter.shown[1].text,
              "Curvix ended with the exit status 1.\r\nLast lines of Curvix:\r\n  Curvix: "
              "Vol_load.txt: line 208: item 1: "
              "\".\" is not an integer (/p/c/Vol_load.txt)");
    // A normal end says nothing.
    s.outcome = {};
    window.runCommand("M_Line");
    EXPECT_EQ(s.prompter.shown.size(), 2u);

    // Without an open case nothing starts.
    s.state.CurCaseDir.clear();
    window.runCommand("M_Line");
    // Four starts are the normal one, the failed one, the one with exit status 1 and the second
    // normal one; the fifth command returned before reaching the starter.
    EXPECT_EQ(s.starter.calls().size(), 4u);
}

TEST(ProgramStarts, ARelativeCaseFolderIsMadeAbsoluteAndTheProgramFoundInAnyLetterCase) {
    shelltest::TempDir dir;
    // An empty file is enough: the program is only looked up by name, and the scripted starter
    // runs nothing.
    shelltest::writeFile(dir / "DIAGRAM" / "Curvix", "");
    platform::ScriptedProgramStarter starter([](const auto&) { return platform::StartOutcome{}; });
    const auto cwd = std::filesystem::current_path();
    // The relative case folder is resolved against the current folder, so the test moves to one
    // whose path it knows.
    std::filesystem::current_path(dir.path());
    programs::startCaseProgram(starter, dir / "DIAGRAM", "curvix", "proj/case1/");
    // The old folder is restored before the checks, because a failing ASSERT leaves the test at
    // once and would leave later tests in the temporary folder.
    std::filesystem::current_path(cwd);
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_EQ(starter.calls()[0].program, dir / "DIAGRAM" / "Curvix");
    EXPECT_EQ(starter.calls()[0].args,
              (std::vector<std::string>{(dir / "proj" / "case1").string() + "/"}));
    // The working directory keeps the closing slash of "proj/case1/", and a path with one does not
    // compare equal to the same path without it, so only its being absolute is checked.
    EXPECT_TRUE(starter.calls()[0].workdir.is_absolute());
}
