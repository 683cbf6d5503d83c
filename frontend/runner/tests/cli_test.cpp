// The window-less modes of the front end, run end to end with stand-in
// chain programs (shell scripts) in a temporary installation root.
#include "frontend/runner/cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "frontend/runner/flags.h"
#include "frontend/runner/run_status.h"
#include "frontend/runner/tests/test_support.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/prompt.h"
#include "platform/testing/normal_user.h"

using namespace runner_test;
using zomar::runner::isCommandLineMode;
using zomar::runner::runCommandLine;

namespace {

struct Install {
    TempDir tmp{"cli"};
    fs::path root = tmp.path / "root";
    fs::path project = tmp.path / "projects" / "house";

    Install() {
        writeLines(project / "CASES.LIB", {"case1 - A box"});
        writeLines(project / "WALLS.LIB", {"1\tW", "\t6\t100"});
        writeLines(project / "OPAQUE.LIB", {"6\tWool\t0.04\t0.24\t50"});
        writeLines(project / "case1" / "SURFACE.INP",
                   element("Box", {"0", "90", "0", "0", "0", "0", "0", "1", "3", "2", "", "", "",
                                   "", "1", "70", "70", "90", "90"}));
        writeLines(project / "case1" / "THERMAL.INP", {"XXXXXX"});
        writeSite(project / "case1");
        writeLines(root / "ErrorCodesZomar" / "ErrorsZomar.err",
                   {"201 Zkf", "A surface of a zone sees no other surface.", ""});
    }
    // A stand-in program that ends with CODE and MESSAGE in the status file.
    void program(const std::string& file, const std::string& name, int code = 0,
                 const std::string& message = "TOM") {
        char head[32];
        std::snprintf(head, sizeof head, "%5d %10s", code, name.c_str());
        writeRaw(root / "WZOMAR" / file, "#!/bin/sh\nprintf '%s\\r\\n%s\\r\\n%s\\r\\n' '" +
                                             std::string(head) + "' '" + message + "' '" +
                                             (message == "TOM" ? "0" : "1") + "' > ECM.Dat\n");
        fs::permissions(root / "WZOMAR" / file, fs::perms::owner_all);
    }
    int run(std::string& output) {
        std::ostringstream out, err;
        int rc =
            runCommandLine({"--run", project.string(), "Case1", "--root", root.string()}, out, err);
        output = out.str() + err.str();
        return rc;
    }
};

const char* const kPrograms[6][2] = {{"znod", "Znod"}, {"zkf", "Zkf"},   {"zpix", "Zpix"},
                                     {"zcon", "Zcon"}, {"zrad", "Zrad"}, {"zqv", "Zqv"}};

}  // namespace

TEST(CommandLine, RunsTheWholeChainAndSetsTheFlags) {
    Install in;
    for (const auto& p : kPrograms) in.program(p[0], p[1]);
    std::string output;
    EXPECT_EQ(in.run(output), 0) << output;
    for (const auto& p : kPrograms)
        EXPECT_NE(output.find(std::string(p[1]) + std::string(6 - std::string(p[1]).size(), ' ') +
                              "succeeded"),
                  std::string::npos)
            << output;
    EXPECT_NE(output.find("Prepared DAT1.DAT to DAT4.DAT"), std::string::npos);
    EXPECT_EQ(zomar::runner::readFlags(in.project / "case1"), "------");
    EXPECT_TRUE(fs::exists(in.project / "Wndw.Lib"));
}

TEST(CommandLine, MissingProgramsAreFailedStarts) {
    Install in;
    in.program("znod", "Znod");
    in.program("zkf", "Zkf");
    std::string output;
    EXPECT_EQ(in.run(output), 1);
    EXPECT_NE(output.find("Zkf   succeeded"), std::string::npos) << output;
    EXPECT_NE(output.find("Zpix  FAILED"), std::string::npos) << output;
    EXPECT_NE(output.find("zpix"), std::string::npos) << output;   // the command is named
    EXPECT_EQ(output.find("Zcon "), std::string::npos) << output;  // nothing runs after a failure
    EXPECT_EQ(zomar::runner::readFlags(in.project / "case1"), "XXXXXX");
}

TEST(CommandLine, ProgramErrorIsShownWithItsText) {
    Install in;
    in.program("znod", "Znod");
    in.program("zkf", "Zkf", -201, "Wall number is :    3 and Volume is :    1");
    std::string output;
    EXPECT_EQ(in.run(output), 1);
    EXPECT_NE(output.find("Zkf   FAILED (status -201 from Zkf)"), std::string::npos) << output;
    // The error form's heading leads the program's message.
    EXPECT_NE(
        output.find("\n  Error  201 in module Zkf: Wall number is :    3 and Volume is :    1\n"
                    "    A surface of a zone sees no other surface."),
        std::string::npos)
        << output;
}

// The README's command gives the installation root as a relative path; the
// programs run in the case folder, so it must still name the same programs.
TEST(CommandLine, RelativeRootAndProjectFolder) {
    Install in;
    for (const auto& p : kPrograms) in.program(p[0], p[1]);
    const fs::path root = fs::relative(in.root, fs::current_path());
    const fs::path project = fs::relative(in.project, fs::current_path());
    ASSERT_TRUE(root.is_relative());
    std::ostringstream out, err;
    EXPECT_EQ(
        runCommandLine({"--run", project.string(), "case1", "--root", root.string()}, out, err), 0)
        << out.str() << err.str();
    EXPECT_EQ(out.str().find("Cannot start"), std::string::npos) << out.str();
    EXPECT_EQ(zomar::runner::readFlags(in.project / "case1"), "------");
}

// A flag file that cannot be written (a folder in its place): the outcome of
// every program stays on the output, the file is named, the exit is not 0.
TEST(CommandLine, UnwritableFlagsAreReportedWithoutAnAbort) {
    Install in;
    for (const auto& p : kPrograms) in.program(p[0], p[1]);
    fs::remove(in.project / "case1" / "THERMAL.INP");
    fs::create_directories(in.project / "case1" / "THERMAL.INP" / "in-the-way");
    std::string output;
    EXPECT_EQ(in.run(output), 1) << output;
    EXPECT_NE(output.find("Zqv   succeeded"), std::string::npos) << output;
    EXPECT_NE(output.find((in.project / "case1" / "THERMAL.INP").string()), std::string::npos)
        << output;
    EXPECT_NE(output.find("flags could not be written"), std::string::npos) << output;

    // The register in the same state: a message naming it, no program started.
    fs::rename(in.project / "CASES.LIB", in.tmp.path / "CASES.LIB");
    fs::create_directories(in.project / "CASES.LIB" / "in-the-way");
    EXPECT_EQ(in.run(output), 1);
    EXPECT_NE(output.find("Cannot read the case register " + (in.project / "CASES.LIB").string()),
              std::string::npos)
        << output;
}

// A case that cannot be prepared is told as such, not as a failed program.
TEST(CommandLine, APreparationFailureIsNamed) {
    Install in;
    for (const auto& p : kPrograms) in.program(p[0], p[1]);
    fs::remove(in.project / "case1" / "SITE.INP");
    std::string output;
    EXPECT_EQ(in.run(output), 1);
    EXPECT_NE(output.find("no SITE.INP"), std::string::npos) << output;
    EXPECT_NE(output.find("Run ended: no program was started; the case could not be prepared.\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("failed program"), std::string::npos) << output;
}

// A refused case lists every refusal, one a line, as the calculation form
// shows them, and starts no program.
TEST(CommandLine, ARefusedCaseListsEveryRefusalAndStartsNoProgram) {
    Install in;
    for (const auto& p : kPrograms) in.program(p[0], p[1]);
    std::vector<std::string> site = siteInput();
    site[0] = "57,7\t 0\t 0\t";
    site[7] = "32";
    writeLines(in.project / "case1" / "SITE.INP", site);
    std::string output;
    EXPECT_EQ(in.run(output), 1);
    for (const char* line :
         {"cannot be prepared; no program is started:\n",
          "\n    SITE.INP, line 1, latitude: \"57,7\" is not a number (use a decimal point)\n",
          "\n    SITE.INP, line 8, first day: \"32\" is not a whole number from 1 to 31\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_NE(output.find("Run ended: no program was started; the case could not be prepared.\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("Znod  "), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(in.project / "case1" / "DAT1.DAT"));
}

// A case without volumes, or one refused, starts no program and says so:
// the message the calculation form shows in its box, without the box's
// title, then how the run ended; "Run complete" is only said when every
// program ran.
TEST(CommandLine, ARunThatStartsNoProgramSaysSoWithoutTheWindowsTitle) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& caseDir)> change;
        std::vector<std::string> said;  // CASE stands for the case folder
    };
    const std::vector<Case> cases{
        {"no SURFACE.INP",
         [](const fs::path& c) { fs::remove(c / "SURFACE.INP"); },
         {"\n  There are no volumes for case : CASE\n"
          "    SURFACE.INP is missing: the case has no building elements.\n"
          "Run ended: no program was started; the case has no volumes.\n"}},
        {"an empty SURFACE.INP",
         [](const fs::path& c) { writeRaw(c / "SURFACE.INP", ""); },
         {"\n  There are no volumes for case : CASE\n"
          "    SURFACE.INP is empty: the case has no building elements.\n"
          "Run ended: no program was started; the case has no volumes.\n"}},
        {"a damaged SURFACE.INP",
         [](const fs::path& c) {
             std::vector<std::string> lines = platform::readLines(c / "SURFACE.INP");
             lines[0] = "";
             writeLines(c / "SURFACE.INP", lines);
         },
         {"\n  SURFACE.INP, line 1, element 1: the element's name is empty (case CASE)\n"
          "Run ended: no program was started; the case could not be prepared.\n"}},
        {"a refused value",
         [](const fs::path& c) {
             std::vector<std::string> site = siteInput();
             site[7] = "32";
             writeLines(c / "SITE.INP", site);
         },
         {"\n  The case CASE cannot be prepared; no program is started:\n"
          "    SITE.INP, line 8, first day: \"32\" is not a whole number from 1 to 31\n"
          "Run ended: no program was started; the case could not be prepared.\n"}},
        // The window library is told as a case is, by its file, line and item.
        {"a window type without panes",
         [](const fs::path& c) {
             writeLines(c.parent_path() / "GLASSTP.INP",
                        {"Clear\t84\t84\t3\t82\t8\t\t 0\t", "\t", "\t", "\t"});
             writeLines(c.parent_path() / "WNDTP.LIB",
                        {"1\tEmpty\t0\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"});
         },
         {"\n  The window library CASE/../Wndw.Lib cannot be prepared; no program is started:\n"
          "    WNDTP.LIB, line 1, window type 1 (Empty), panes: the window type has no pane; the "
          "window-type editor saves no type without one\n"
          "Run ended: no program was started; the window library could not be prepared.\n"}},
    };
    for (const Case& c : cases) {
        Install in;
        for (const auto& p : kPrograms) in.program(p[0], p[1]);
        c.change(in.project / "case1");
        std::string output;
        EXPECT_EQ(in.run(output), 1) << c.what;
        for (std::string part : c.said) {
            for (std::size_t at; (at = part.find("CASE/../")) != std::string::npos;)
                part.replace(at, 8, in.project.string() + "/");
            for (std::size_t at; (at = part.find("CASE")) != std::string::npos;)
                part.replace(at, 4, (in.project / "case1").string());
            EXPECT_NE(output.find(part), std::string::npos) << c.what << ":\n" << output;
        }
        EXPECT_EQ(output.find("RededArev"), std::string::npos) << c.what;
        EXPECT_EQ(output.find("Run complete"), std::string::npos) << c.what;
        EXPECT_EQ(output.find("Znod  "), std::string::npos) << c.what;
        EXPECT_EQ(zomar::runner::readFlags(in.project / "case1"), "XXXXXX") << c.what;
    }
}

// The one-zone case loses its FORCEVEN.INP once it is prepared, and the run
// says so; the next run has nothing to delete and says nothing.
TEST(CommandLine, TheRunTellsThatAOneZoneCaseLostItsForcedVentilation) {
    Install in;
    for (const auto& p : kPrograms) in.program(p[0], p[1]);
    writeLines(in.project / "case1" / "FORCEVEN.INP", {"0\t1\t25"});
    std::string output;
    EXPECT_EQ(in.run(output), 0) << output;
    EXPECT_NE(output.find("FORCEVEN.INP deleted: the case has one zone\n"), std::string::npos)
        << output;
    // What the preparation did is told in one message: the box leaves its
    // leakage empty, which takes the element editor's default.
    EXPECT_NE(output.find("\n  SURFACE.INP, line 30, element 1 (Box), leakage: no value is given; "
                          "the element editor's default, a leakage flow of 1 l/s m2 at 50 Pa, is "
                          "taken\n    FORCEVEN.INP deleted: the case has one zone\n"),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(in.project / "case1" / "FORCEVEN.INP"));
    EXPECT_EQ(in.run(output), 0) << output;
    EXPECT_EQ(output.find("FORCEVEN.INP"), std::string::npos) << output;
}

// No one answers in a headless run: a question is printed and gets the
// answer that changes nothing.
TEST(CommandLine, QuestionsGetTheAnswerThatChangesNothing) {
    std::ostringstream out;
    zomar::TerminalPrompter prompter(out);
    EXPECT_EQ(
        prompter.message("Delete", "Delete case1 ?", zomar::Buttons::YesNo, zomar::Icon::Question),
        zomar::Answer::No);
    EXPECT_EQ(prompter.message("Save", "Save changes ?", zomar::Buttons::YesNoCancel,
                               zomar::Icon::Warning),
              zomar::Answer::Cancel);
    EXPECT_EQ(prompter.message("Go", "Go on ?", zomar::Buttons::OkCancel, zomar::Icon::None),
              zomar::Answer::Cancel);
    EXPECT_EQ(prompter.message("Done", "Line 1\r\nLine 2", zomar::Buttons::Ok, zomar::Icon::None),
              zomar::Answer::Ok);
    EXPECT_EQ(prompter.ask("Keep", "Keep the old file ?", zomar::Buttons::YesNo,
                           zomar::Icon::Question, zomar::Answer::Yes),
              zomar::Answer::Yes);  // a question that names its safe answer gets that one
    EXPECT_FALSE(prompter.input("Name", "Name ?", "x").has_value());
    // A box's title belongs to the window: the terminal shows the text alone.
    EXPECT_EQ(out.str(),
              "  Delete case1 ? -> No (no one to ask)\n"
              "  Save changes ? -> Cancel (no one to ask)\n"
              "  Go on ? -> Cancel (no one to ask)\n"
              "  Line 1\n    Line 2\n"
              "  Keep the old file ? -> Yes (no one to ask)\n");
}

TEST(CommandLine, BadArgumentsAndModes) {
    Install in;
    std::ostringstream out, err;
    EXPECT_EQ(runCommandLine({"--run", in.project.string()}, out, err), 2);
    EXPECT_EQ(runCommandLine({"--frobnicate"}, out, err), 2);
    EXPECT_EQ(
        runCommandLine({"--run", in.project.string(), "nosuchcase", "--root", in.root.string()},
                       out, err),
        1);
    EXPECT_NE(err.str().find("nosuchcase"), std::string::npos);
    EXPECT_TRUE(isCommandLineMode({"--run"}));
    EXPECT_FALSE(isCommandLineMode({}));
    EXPECT_FALSE(isCommandLineMode({"project"}));
}

// A command line that cannot be run says first what is wrong with it, then
// how it goes, and touches nothing.
TEST(CommandLine, ACommandLineThatCannotBeRunSaysWhatIsWrongFirst) {
    Install in;
    const std::string p = in.project.string();
    const struct {
        std::vector<std::string> args;
        std::string wrong;
    } cases[] = {
        {{"--run", p, "case1", "--accuracy", "3"}, "--accuracy takes 2 or 4, not \"3\""},
        {{"--run", p, "case1", "--accuracy"}, "--accuracy needs a value"},
        {{"--run", p, "case1", "--root"}, "--root needs a value"},
        {{"--run", p, "case1", "--bogus"}, "unknown option --bogus after --run"},
        {{"--run", "--bogus", p, "case1"}, "unknown option --bogus after --run"},
        {{"--run", p}, "--run needs a case after the project folder " + p},
        {{"--run"}, "--run needs a project folder and a case"},
        {{"--run", p, "case1", "case2"}, "one case at a time: case2 is one more"},
        {{"--bogus"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(runCommandLine(c.args, out, err), 2) << c.wrong;
        EXPECT_EQ(err.str().rfind("mwzomar: " + c.wrong + "\nUsage:\n", 0), 0u) << err.str();
        EXPECT_EQ(out.str(), "") << c.wrong;
    }
    EXPECT_FALSE(fs::exists(in.project / "Wndw.Lib"));
    EXPECT_FALSE(fs::exists(in.project / "case1" / "DAT1.DAT"));
}

// Ended by a signal while a program runs, the run says which program was
// ended, records it in the status and leaves its programs to be run again.
TEST(CommandLine, AnInterruptedRunSaysWhichProgramWasEnded) {
    Install in;
    for (const auto& p : kPrograms) in.program(p[0], p[1]);
    // Zkf asks its starter to end, as Ctrl-C or a kill would, and waits.
    writeRaw(in.root / "WZOMAR" / "zkf", "#!/bin/sh\nkill -TERM $PPID\nexec sleep 60\n");
    fs::permissions(in.root / "WZOMAR" / "zkf", fs::perms::owner_all);
    platform::testing::giveToNormalUser(in.tmp.path);
    const platform::testing::ChildReport child =
        platform::testing::runAsNormalUser([&]() -> std::string {
            platform::endStartedProgramsOnSignals();
            std::string output;
            const int status = in.run(output);
            return std::to_string(status) + "\n" + output;
        });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_EQ(child.text.rfind("1\n", 0), 0u) << child.text;
    EXPECT_NE(child.text.find("  Znod  succeeded\n  Zkf   FAILED"), std::string::npos)
        << child.text;
    EXPECT_TRUE(child.text.ends_with("\nRun interrupted; Zkf was ended\n")) << child.text;
    zomar::runner::RunStatus status;
    EXPECT_FALSE(zomar::runner::readRunStatus(in.project / "case1", status));
    EXPECT_EQ(status.module, "Zkf");
    EXPECT_EQ(zomar::runner::readFlags(in.project / "case1"), "XXXXXX");
}

TEST(CommandLine, ActivatesTheShippedExampleOnce) {
    TempDir tmp;
    const fs::path shipped = fs::path(ZOMAR_SOURCE_DIR) / "examples" / "ZOMARPROJ";
    const fs::path projects = tmp.path / "ZOMARPROJ";
    fs::copy(shipped, projects, fs::copy_options::recursive);
    writeRaw(projects / "QuorlinW(QL).cli_Temp", "c0 climate\r\n");
    for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"})
        fs::copy_file(fs::path(ZOMAR_SOURCE_DIR) / "examples" / "master" / lib,
                      projects / "example" / (std::string(lib) + "_Temp"));
    std::ostringstream out, err;
    EXPECT_EQ(runCommandLine({"--activate-example", tmp.path.string()}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("[Project Example] The demo project is successfully activated"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(projects / "QuorlinW(QL).cli"));
    EXPECT_FALSE(fs::exists(projects / "QuorlinW(QL).cli_Temp"));
    for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"})
        EXPECT_TRUE(fs::exists(projects / "example" / lib)) << lib;
    // The climate line of the site input names the activated file; the other lines stay.
    std::string site = readRaw(projects / "example" / "case1" / "SITE.INP");
    EXPECT_NE(site.find("\r\n" + (projects / "QuorlinW(QL).cli").string() + "\r\n2009\r\n"),
              std::string::npos)
        << site;
    EXPECT_EQ(site.rfind("57.7\t 1\t 2\t\r\n", 0), 0u);

    std::ostringstream again;
    EXPECT_EQ(runCommandLine({"--activate-example", tmp.path.string()}, again, err), 0);
    EXPECT_NE(again.str().find("The demo project is already active"), std::string::npos);
    EXPECT_EQ(readRaw(projects / "example" / "case1" / "SITE.INP"), site);

    // A relative folder still stores an absolute climate path: the programs
    // read it from the case folder.
    TempDir relative;
    fs::copy(tmp.path / "ZOMARPROJ", relative.path / "ZOMARPROJ", fs::copy_options::recursive);
    fs::rename(relative.path / "ZOMARPROJ" / "QuorlinW(QL).cli",
               relative.path / "ZOMARPROJ" / "QuorlinW(QL).cli_Temp");
    for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"})
        fs::rename(relative.path / "ZOMARPROJ" / "example" / lib,
                   relative.path / "ZOMARPROJ" / "example" / (std::string(lib) + "_Temp"));
    std::ostringstream rel;
    EXPECT_EQ(runCommandLine(
                  {"--activate-example", fs::relative(relative.path, fs::current_path()).string()},
                  rel, err),
              0)
        << rel.str() << err.str();
    const std::string relSite =
        readRaw(relative.path / "ZOMARPROJ" / "example" / "case1" / "SITE.INP");
    EXPECT_NE(
        relSite.find("\r\n" +
                     (fs::canonical(relative.path) / "ZOMARPROJ" / "QuorlinW(QL).cli").string() +
                     "\r\n"),
        std::string::npos)
        << relSite;

    std::ostringstream none;
    TempDir empty;
    EXPECT_EQ(runCommandLine({"--activate-example", empty.path.string()}, none, err), 1);
    EXPECT_NE(none.str().find("No demo project found"), std::string::npos);
}

// The help and the README name the arguments alike: each form that --help
// prints is the one the README describes.
TEST(CommandLine, TheHelpAndTheReadmeNameTheArgumentsAlike) {
    std::ostringstream out, err;
    ASSERT_EQ(runCommandLine({"--help"}, out, err), 0);
    const std::string readme = readRaw(fs::path(ZOMAR_SOURCE_DIR) / "README.md");
    std::istringstream lines(out.str());
    int forms = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("mwzomar --");
        if (at == std::string::npos) continue;
        ++forms;
        EXPECT_NE(readme.find("`" + line.substr(at) + "`"), std::string::npos) << line.substr(at);
    }
    EXPECT_EQ(forms, 2);
}
