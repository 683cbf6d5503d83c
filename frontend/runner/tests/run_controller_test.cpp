// The calculation run through scripted program starts: order of the steps,
// the checks before and after each program, the error display, the flags.
#include "frontend/runner/run_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>

#include "frontend/runner/case_results.h"
#include "frontend/runner/flags.h"
#include "frontend/runner/tests/test_support.h"
#include "frontend/runner/window_library.h"
#include "platform/files.h"
#include "platform/testing/entry_identity.h"
#include "platform/testing/normal_user.h"

using namespace runner_test;
using namespace zomar::runner;
using platform::ScriptedProgramStarter;
using platform::StartOutcome;

namespace {

// A project with two cases of one zone each ("a" and "b") and a case "empty"
// without elements.
struct Project {
    TempDir tmp{"run"};
    fs::path dir = tmp.path / "proj";

    Project() {
        writeLines(dir / "CASES.LIB", {"a - First case", "b - Second case", "empty - No zones"});
        writeLines(dir / "WALLS.LIB", {"1\tW", "\t6\t100"});
        writeLines(dir / "OPAQUE.LIB", {"6\tWool\t0.04\t0.24\t50"});
        for (const char* c : {"a", "b"}) {
            writeLines(dir / c / "SURFACE.INP",
                       element("Box", {"0", "90", "0", "0", "0", "0",  "0",  "1",  "3",  "2",
                                       "",  "",   "",  "",  "1", "70", "70", "90", "90", "",
                                       "",  "",   "",  "",  "",  "",   "",   "",   "1"}));
            writeLines(dir / c / "THERMAL.INP", {"XXXXXX"});
            writeSite(dir / c);
        }
        writeSite(dir / "empty");
        writeLines(tmp.path / "ErrorsZomar.err",
                   {"301 Zpix", "The radiation exchange does not balance.", ""});
    }
    RunSettings settings(const std::string& current = "a") const {
        RunSettings s;
        s.projectDir = dir;
        s.projectName = "proj";
        s.currentCaseName = current;
        s.wzomarDir = tmp.path / "WZOMAR";
        s.errorTextFile = tmp.path / "ErrorsZomar.err";
        return s;
    }
};

// What a chain program leaves in the status file of its working folder.
void writeStatus(const fs::path& dir, int code, const std::string& name,
                 const std::string& message = "TOM", int flag = 0) {
    char line[64];
    std::snprintf(line, sizeof line, "%5d %10s", code, name.c_str());
    writeLines(dir / "ECM.Dat", {line, message, std::to_string(flag)});
}

std::string programName(const ScriptedProgramStarter::Call& call) {
    std::string file = call.program.filename().string();
    for (const ChainProgram& p : chainPrograms())
        if (file == p.executable) return p.name;
    return "?";
}

// Every program ends normally unless FAILURES says otherwise.
ScriptedProgramStarter::Script chain(
    std::function<StartOutcome(const std::string&, const ScriptedProgramStarter::Call&)> special =
        {}) {
    return [special](const ScriptedProgramStarter::Call& call) {
        const std::string name = programName(call);
        if (special) {
            StartOutcome o = special(name, call);
            if (!o.ok() || o.exitCode != 0) return o;
            if (o.message == "handled") return StartOutcome{};
        }
        writeStatus(call.workdir, 0, name);
        return StartOutcome{};
    };
}

// The chain where Zpix reports a failed energy check of volume 1.
ScriptedProgramStarter::Script chainWhereZpixFails() {
    return chain([](const std::string& name, const ScriptedProgramStarter::Call& call) {
        StartOutcome o;
        if (name == "Zpix") {
            writeStatus(call.workdir, -301, "Zpix", "Volume number is :  1", 1);
            o.message = "handled";
        }
        return o;
    });
}

// Runs the current case "a" of P, which must end with RESULT before any
// program is started and with one message: its text.
std::string messageOfARefusedRun(const Project& p, RunResult result) {
    ScriptedProgramStarter starter(chain());
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings(), starter, prompter);
    rc.loadCases();
    EXPECT_EQ(rc.run(), result);
    EXPECT_TRUE(starter.calls().empty());
    EXPECT_EQ(prompter.shown.size(), 1u);
    return prompter.shown.empty() ? std::string() : prompter.shown.front().text;
}

}  // namespace

TEST(RunController, LoadingMarksTheCurrentCaseWithFlags) {
    Project p;
    ScriptedProgramStarter starter(chain());
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings("b"), starter, prompter);
    ASSERT_EQ(rc.loadCases(), LoadResult::Loaded);
    ASSERT_EQ(rc.rows().size(), 3u);
    EXPECT_EQ(rc.rows()[0].caseText(), "a - First case");
    EXPECT_FALSE(rc.rows()[0].include);
    EXPECT_TRUE(rc.rows()[1].current);
    EXPECT_TRUE(rc.rows()[1].include);
    for (CellState c : rc.rows()[1].programs) EXPECT_EQ(c, CellState::Marked);
    // The current case without THERMAL.INP is not preselected.
    RunController rc2(p.settings("empty"), starter, prompter);
    rc2.loadCases();
    EXPECT_TRUE(rc2.rows()[2].current);
    EXPECT_FALSE(rc2.rows()[2].include);
    // "Prepare" and "Include case" exclude each other.
    rc.click(0, kColumnPrepare);
    EXPECT_TRUE(rc.rows()[0].prepare);
    rc.click(0, kColumnInclude);
    EXPECT_FALSE(rc.rows()[0].prepare);
    EXPECT_TRUE(rc.rows()[0].include);
    rc.click(0, kFirstProgramColumn + 2);
    EXPECT_EQ(rc.rows()[0].programs[2], CellState::Marked);
    rc.clear();
    for (const CaseRow& r : rc.rows()) EXPECT_FALSE(r.include);
    rc.fill();
    int marked = 0;
    for (const CaseRow& r : rc.rows())
        for (CellState c : r.programs) marked += c == CellState::Marked;
    EXPECT_EQ(marked, 18);
}

TEST(RunController, CompleteRunPreparesRunsInOrderAndWritesTheFlags) {
    Project p;
    ScriptedProgramStarter starter(chain());
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings(), starter, prompter);
    rc.loadCases();
    rc.click(1, kColumnInclude);
    for (int c : {3, 4, 8}) rc.click(1, c);  // case b: Znod, Zkf, Zqv
    std::vector<std::pair<int, int>> changes;
    rc.onCellChanged([&](int row, int col) { changes.push_back({row, col}); });
    EXPECT_EQ(rc.run(), RunResult::Completed);

    std::vector<std::string> order;
    for (const auto& call : starter.calls()) {
        order.push_back(call.workdir.filename().string() + ":" + programName(call));
        EXPECT_EQ(call.args, std::vector<std::string>{call.workdir.string() + "/"});
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a:Znod", "a:Zkf", "a:Zpix", "a:Zcon", "a:Zrad",
                                               "a:Zqv", "b:Znod", "b:Zkf", "b:Zqv"}));
    EXPECT_EQ(readFlags(p.dir / "a"), "------");
    EXPECT_EQ(readFlags(p.dir / "b"), "--XXX-");
    EXPECT_TRUE(fs::exists(p.dir / "Wndw.Lib"));
    for (const char* f : {"DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"})
        EXPECT_TRUE(fs::exists(p.dir / "b" / f)) << f;
    EXPECT_EQ(cellText(rc.rows()[1].programs[0]), std::string("> <"));
    EXPECT_EQ(rc.rows()[1].programs[2], CellState::Empty);
    EXPECT_EQ(changes.front(), (std::pair<int, int>{0, 3}));  // ">" of Znod of case a first
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(RunController, FailedProgramStopsTheRunWithItsErrorText) {
    Project p;
    ScriptedProgramStarter starter(chainWhereZpixFails());
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings(), starter, prompter);
    rc.loadCases();
    rc.click(1, kColumnInclude);
    rc.click(1, 3);
    std::vector<CellOutcome> outcomes;
    rc.onOutcome([&](const CellOutcome& o) { outcomes.push_back(o); });
    EXPECT_EQ(rc.run(), RunResult::Failed);
    EXPECT_EQ(starter.calls().size(), 3u);  // Znod, Zkf, Zpix of case a; nothing after
    EXPECT_EQ(rc.rows()[0].programs[2], CellState::Failed);
    EXPECT_TRUE(rc.rows()[0].failed);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Error  301 in module Zpix");
    EXPECT_EQ(prompter.shown[0].text,
              "Volume number is :  1\r\nThe radiation exchange does not balance. ");
    // Every mark is cleared and no flag is written.
    for (const CaseRow& r : rc.rows()) {
        EXPECT_FALSE(r.include);
        for (CellState c : r.programs) EXPECT_NE(c, CellState::Marked);
    }
    EXPECT_EQ(readFlags(p.dir / "a"), "XXXXXX");
    EXPECT_EQ(outcomes.back().program, 2);
    EXPECT_EQ(outcomes.back().status.code, 301);
}

TEST(RunController, MissingOrCrashingProgramIsAFailureOfItsStep) {
    for (auto kind : {StartOutcome::Kind::FailedToStart, StartOutcome::Kind::Crashed}) {
        Project p;
        ScriptedProgramStarter starter(
            chain([kind](const std::string& name, const ScriptedProgramStarter::Call&) {
                StartOutcome o;
                if (name == "Zkf") {
                    o.kind = kind;
                    o.message = "zkf: no such file";
                }
                return o;
            }));
        zomar::ScriptedPrompter prompter;
        RunController rc(p.settings(), starter, prompter);
        rc.loadCases();
        EXPECT_EQ(rc.run(), RunResult::Failed);
        EXPECT_EQ(starter.calls().size(), 2u);
        EXPECT_EQ(rc.rows()[0].programs[0], CellState::Empty);  // cleared after the failure
        EXPECT_EQ(rc.rows()[0].programs[1], CellState::Failed);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "Error in module Zkf");
        EXPECT_NE(prompter.shown[0].text.find("zkf: no such file"), std::string::npos);
        EXPECT_EQ(readFlags(p.dir / "a"), "XXXXXX");
    }
}

TEST(RunController, ProgramThatRecordsNothingIsAFailure) {
    Project p;
    // Znod "succeeds" without touching ECM.Dat: the status still reads Start.
    ScriptedProgramStarter starter(
        [](const ScriptedProgramStarter::Call&) { return StartOutcome{}; });
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings(), starter, prompter);
    rc.loadCases();
    EXPECT_EQ(rc.run(), RunResult::Failed);
    EXPECT_EQ(starter.calls().size(), 1u);
    EXPECT_EQ(rc.rows()[0].programs[0], CellState::Failed);
}

TEST(RunController, RowsWithoutZonesAndProjectsWithoutCases) {
    Project p;
    ScriptedProgramStarter starter(chain());
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings(), starter, prompter);
    rc.loadCases();
    rc.clear();
    rc.click(2, kColumnInclude);  // "empty": no zones
    rc.click(2, 3);
    rc.click(1, kColumnInclude);  // "b" runs afterwards
    rc.click(1, 3);
    EXPECT_EQ(rc.run(), RunResult::Completed);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "RededArev - Calculation");
    EXPECT_EQ(prompter.shown[0].text,
              "There are no volumes for case : " + (p.dir / "empty").string() +
                  "\r\nSURFACE.INP is missing: the case has no building "
                  "elements.");
    EXPECT_FALSE(fs::exists(p.dir / "empty" / "DAT1.DAT"));  // neither prepared nor reset
    EXPECT_FALSE(fs::exists(p.dir / "empty" / "ECM.Dat"));
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_EQ(starter.calls()[0].workdir.filename(), "b");

    // A "Prepare" row without zones still gets its prepared files.
    rc.clear();
    rc.click(2, kColumnPrepare);
    prompter.shown.clear();
    EXPECT_EQ(rc.run(), RunResult::Completed);
    EXPECT_EQ(readRaw(p.dir / "empty" / "DAT1.DAT"), crlf({"No zones", "   0.00   0.00"}));
    EXPECT_EQ(prompter.shown.size(), 1u);

    fs::remove(p.dir / "CASES.LIB");
    prompter.shown.clear();
    EXPECT_EQ(rc.run(), RunResult::ProjectEmpty);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Project is empty ");
}

TEST(RunController, WindowLibraryErrorStartsNothing) {
    Project p;
    writeLines(p.dir / "GLASSTP.INP", {"Clear\t84\t84\t3\t82\t8\t\t 0\t", "\t", "\t", "\t"});
    writeLines(p.dir / "WNDTP.LIB", {"1\tNo panes\t0\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"});
    const std::string text = messageOfARefusedRun(p, RunResult::WindowLibraryError);
    EXPECT_EQ(text.rfind("The window library " + platform::pathText(p.dir / "Wndw.Lib") +
                             " cannot be prepared; no program is started:\r\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("No panes"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(p.dir / "a" / "DAT1.DAT"));
}

TEST(RunController, TheErrorOfAFailedProgramGoesToTheRunErrorDisplay) {
    Project p;
    ScriptedProgramStarter starter(chainWhereZpixFails());
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings(), starter, prompter);
    rc.loadCases();
    std::vector<ErrorText> shown;
    bool cellFailedFirst = false;
    rc.onRunError([&](const ErrorText& e) {
        shown.push_back(e);
        cellFailedFirst = rc.rows()[0].programs[2] == CellState::Failed;
    });
    EXPECT_EQ(rc.run(), RunResult::Failed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Error  301 in module Zpix");
    EXPECT_EQ(shown[0].text, "Volume number is :  1\r\nThe radiation exchange does not balance. ");
    EXPECT_TRUE(cellFailedFirst);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text;
}

// A program that stops without a message of its own (its status left at
// -1) is shown with what it wrote last: the end of its standard error, or
// without one the last paragraph of its listing. A crash is shown so too.
TEST(RunController, AProgramThatStopsIsShownWithItsLastLines) {
    struct Stop {
        bool crash, errorOutput;
        std::string lines;  // after "Last lines of Zrad:"
    };
    for (const Stop& stop :
         {Stop{false, true, "  Sunlit area   12.5\r\n  Error: Cannot write 9.DAT"},
          Stop{true, true, "  Sunlit area   12.5\r\n  Error: Cannot write 9.DAT"},
          Stop{false, false, "  Zone 2\r\n  Sunlit area   12.5"}}) {
        Project p;
        writeLines(p.tmp.path / "ErrorsZomar.err",
                   {"1 a chain program", "The program stopped.", ""});
        ScriptedProgramStarter starter(
            chain([&stop](const std::string& name, const ScriptedProgramStarter::Call& call) {
                StartOutcome o;
                if (name != "Zrad") return o;
                writeStatus(call.workdir, -1, name);
                writeLines(call.workdir / "zrad.lis",
                           {"   Month  1", " ", "   Zone 2", "   Sunlit area   12.5", " ", ""});
                o.kind = stop.crash ? StartOutcome::Kind::Crashed : StartOutcome::Kind::Exited;
                o.exitCode = stop.crash ? 11 : 1;
                o.message = stop.crash ? "zrad was ended by signal 11 (Segmentation fault)" : "";
                if (stop.errorOutput)
                    o.errorOutput = "   Sunlit area   12.5\n\n Error: Cannot write 9.DAT\n";
                return o;
            }));
        zomar::ScriptedPrompter prompter;
        RunController rc(p.settings(), starter, prompter);
        rc.loadCases();  // the current case "a" with its six programs
        std::vector<ErrorText> shown;
        rc.onRunError([&](const ErrorText& e) { shown.push_back(e); });
        EXPECT_EQ(rc.run(), RunResult::Failed);
        ASSERT_EQ(shown.size(), 1u) << stop.lines;
        const std::string lines = "Last lines of Zrad:\r\n" + stop.lines;
        if (stop.crash) {
            EXPECT_EQ(shown[0].title, "Error in module Zrad");
            EXPECT_EQ(
                shown[0].text,
                "Module Zrad crashed\r\nzrad was ended by signal 11 (Segmentation fault)\r\n" +
                    lines);
        } else {
            EXPECT_EQ(shown[0].title, "Error  1 in module Zrad");  // the program that stopped
            EXPECT_EQ(shown[0].text, lines + "\r\nThe program stopped. ");
        }
    }
}

TEST(RunController, APreparationErrorIsAMessageOfTheRunNotAProgramError) {
    Project p;
    writeLines(p.dir / "OPAQUE.LIB",
               {"7\tBrick\t0.6\t0.24\t1700"});  // the wall's material 6 is gone
    ScriptedProgramStarter starter(chain());
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings(), starter, prompter);
    rc.loadCases();
    std::vector<ErrorText> shown;
    rc.onRunError([&](const ErrorText& e) { shown.push_back(e); });
    EXPECT_EQ(rc.run(), RunResult::Failed);
    EXPECT_TRUE(starter.calls().empty());
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "RededArev - Calculation");
    EXPECT_NE(prompter.shown[0].text.find("material 6 is not in OPAQUE.LIB"), std::string::npos)
        << prompter.shown[0].text;
    EXPECT_TRUE(rc.rows()[0].failed);
    EXPECT_EQ(readFlags(p.dir / "a"), "XXXXXX");
}

// A SURFACE.INP that the run cannot use stops it before any program, with
// the file's fault named; it is no case without zones. One that cannot be
// read, and one of version 1.2, which read as the new form names no zone
// and is refused naming the converter.
TEST(RunController, AnElementFileThatCannotBeUsedIsNamedNotTakenForNoZones) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> make;
        std::vector<std::string> told;  // parts of the message, FILE the file's path
    };
    const std::vector<Case> cases = {
        {"a folder in its place",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directories(file / "in-the-way");
         },
         {"Cannot read FILE: Is a directory"}},
        {"version 1.2",
         [](const fs::path& file) {
             std::vector<std::string> old;
             for (const char* name : {"Wall", "Roof"}) {
                 old.push_back(name);
                 for (int k = 1; k <= 28; ++k) old.push_back("\t");
             }
             writeLines(file, old);
         },
         {"FILE is still in the form of version 1.2", "Conversion v1.2 to V2.0"}},
        // Damaged files of version 2.0, which read as no zone or as zones
        // the file does not hold, are named at their damaged line.
        {"every line end a CR alone",
         [](const fs::path& file) {
             std::string bytes;
             for (const std::string& l : platform::readLines(file)) bytes += l + "\r";
             writeRaw(file, bytes);
         },
         {"SURFACE.INP, line 1, element 1: a carriage return (0x0D) that no line feed follows",
          "(case FILE)"}},
        {"the name emptied",
         [](const fs::path& file) {
             std::vector<std::string> lines = platform::readLines(file);
             lines[0] = "";
             writeLines(file, lines);
         },
         {"SURFACE.INP, line 1, element 1: the element's name is empty"}},
    };
    for (const Case& c : cases) {
        Project p;
        const fs::path file = p.dir / "a" / "SURFACE.INP";
        c.make(file);
        const std::string text = messageOfARefusedRun(p, RunResult::Failed);
        for (std::string part : c.told) {
            if (const std::size_t inCase = part.find("(case FILE)"); inCase != std::string::npos)
                part.replace(inCase + 6, 4, file.parent_path().string());
            else if (const std::size_t at = part.find("FILE"); at != std::string::npos)
                part.replace(at, 4, file.string());
            EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << text;
        }
        EXPECT_EQ(text.find("no volumes"), std::string::npos) << c.what;
        EXPECT_EQ(text.find("version 1.2") != std::string::npos,
                  std::string(c.what) == "version 1.2")
            << c.what;
    }
}

// A case without zones is told with why it has none, and the run goes on
// with the next row; a missing or empty SURFACE.INP is no damage.
TEST(RunController, ACaseWithoutVolumesIsToldWhy) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& caseDir)> make;
        const char* why;
    };
    const Case cases[] = {
        {"no SURFACE.INP", [](const fs::path&) {},
         "SURFACE.INP is missing: the case has no building elements."},
        {"an empty SURFACE.INP", [](const fs::path& c) { writeRaw(c / "SURFACE.INP", ""); },
         "SURFACE.INP is empty: the case has no building elements."},
        {"blank lines only", [](const fs::path& c) { writeRaw(c / "surface.inp", "\r\n  \r\n"); },
         "SURFACE.INP is empty: the case has no building elements."},
        {"a shading screen alone",
         [](const fs::path& c) {
             writeLines(c / "SURFACE.INP",
                        element("Screen", {"0", "0", "0", "0", "0", "3", "0", "0", "4", "1", "", "",
                                           "", "", "0", "60", "10"}));
         },
         "No element of SURFACE.INP has a volume (1 to 8) on either side."},
    };
    for (const Case& c : cases) {
        Project p;
        c.make(p.dir / "empty");
        ScriptedProgramStarter starter(chain());
        zomar::ScriptedPrompter prompter;
        RunController rc(p.settings(), starter, prompter);
        rc.loadCases();
        rc.clear();
        rc.click(2, kColumnInclude);
        rc.click(2, 3);
        EXPECT_EQ(rc.run(), RunResult::Completed) << c.what;
        ASSERT_EQ(prompter.shown.size(), 1u) << c.what;
        EXPECT_EQ(prompter.shown[0].text,
                  "There are no volumes for case : " + (p.dir / "empty").string() + "\r\n" + c.why)
            << c.what;
        EXPECT_TRUE(starter.calls().empty()) << c.what;
    }
}

TEST(RunController, RegisterLinesThatLeadOutOfTheProjectNameNoCase) {
    Project p;
    writeLines(p.dir / "CASES.LIB", {"../a - Outside", "a/../b - Below", ".. - Parent",
                                     ". - Itself", "b - Second case"});
    // A folder beside the project that a prepared "../a" would write into.
    fs::create_directories(p.tmp.path / "a");
    fs::copy_file(p.dir / "a" / "SURFACE.INP", p.tmp.path / "a" / "SURFACE.INP");
    ScriptedProgramStarter starter(chain());
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings("b"), starter, prompter);
    ASSERT_EQ(rc.loadCases(), LoadResult::Loaded);
    ASSERT_EQ(rc.rows().size(), 1u);
    EXPECT_EQ(rc.rows()[0].caseName, "b");
    rc.fill();
    EXPECT_EQ(rc.run(), RunResult::Completed);
    for (const auto& call : starter.calls()) EXPECT_EQ(call.workdir.filename(), "b");
    EXPECT_FALSE(fs::exists(p.tmp.path / "a" / "DAT1.DAT"));
    EXPECT_FALSE(fs::exists(p.tmp.path / "a" / "ECM.Dat"));
    EXPECT_FALSE(fs::exists(p.dir / "DAT1.DAT"));
}

TEST(RunController, WithoutAProjectNothingIsReadOrWrittenInTheWorkingDirectory) {
    Project p;
    // The working directory holds a case register; no project is open.
    struct WorkIn {
        fs::path old = fs::current_path();
        explicit WorkIn(const fs::path& dir) { fs::current_path(dir); }
        ~WorkIn() { fs::current_path(old); }
    } work(p.dir);
    RunSettings s = p.settings();
    s.projectDir.clear();
    ScriptedProgramStarter starter(chain());
    zomar::ScriptedPrompter prompter;
    RunController rc(s, starter, prompter);
    EXPECT_EQ(rc.loadCases(), LoadResult::ProjectEmpty);
    EXPECT_TRUE(rc.rows().empty());
    EXPECT_EQ(rc.run(), RunResult::ProjectEmpty);
    EXPECT_TRUE(starter.calls().empty());
    EXPECT_FALSE(fs::exists(p.dir / "Wndw.Lib"));
}

// A register or a flag file that cannot be read or written is a message that
// names it; the run never aborts, and what the programs did stays reported.
TEST(RunController, UnreadableRegisterAndUnwritableFlagsAreMessages) {
    Project p;
    fs::rename(p.dir / "CASES.LIB", p.tmp.path / "CASES.LIB");
    fs::create_directories(p.dir / "CASES.LIB" / "in-the-way");
    ScriptedProgramStarter starter(chain());
    zomar::ScriptedPrompter prompter;
    RunController unreadable(p.settings(), starter, prompter);
    EXPECT_EQ(unreadable.loadCases(), LoadResult::Unreadable);
    EXPECT_NE(unreadable.loadProblem().find((p.dir / "CASES.LIB").string()), std::string::npos)
        << unreadable.loadProblem();
    fs::remove_all(p.dir / "CASES.LIB");
    fs::rename(p.tmp.path / "CASES.LIB", p.dir / "CASES.LIB");

    fs::remove(p.dir / "a" / "THERMAL.INP");
    fs::create_directories(p.dir / "a" / "THERMAL.INP" / "in-the-way");
    RunController rc(p.settings("empty"), starter, prompter);
    ASSERT_EQ(rc.loadCases(), LoadResult::Loaded);
    rc.click(0, kColumnInclude);
    for (int c = kFirstProgramColumn; c < kColumnCount; ++c) rc.click(0, c);
    std::vector<CellState> outcomes;
    rc.onOutcome([&](const CellOutcome& o) {
        if (o.program >= 0) outcomes.push_back(o.state);
    });
    EXPECT_EQ(rc.run(), RunResult::FlagsNotWritten);
    EXPECT_EQ(outcomes, std::vector<CellState>(6, CellState::Succeeded));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().title, "RededArev - Calculation");
    EXPECT_NE(prompter.shown.back().text.find((p.dir / "a" / "THERMAL.INP").string()),
              std::string::npos)
        << prompter.shown.back().text;
}

// A program counts as successful only when it exits with 0 and leaves the
// status 0 under its name. The status file is not its word alone: another
// writer may have put a 0 there (here the stand-in writes it behind the
// program). A program ended by a signal from outside did not crash.
TEST(RunController, OnlyAnExitStatusOfZeroAndAStatusOfZeroIsSuccess) {
    struct Case {
        const char* what;
        StartOutcome::Kind kind;
        int exitCode;  // exit status, or the signal
        bool succeeds;
        const char* told;  // part of the error display
    } cases[] = {
        {"exit 0, status 0", StartOutcome::Kind::Exited, 0, true, ""},
        {"exit 1, status 0", StartOutcome::Kind::Exited, 1, false,
         "Module Zkf ended with the exit status 1, although ECM.Dat reads 0"},
        {"ended by SIGTERM", StartOutcome::Kind::Crashed, SIGTERM, false,
         "Module Zkf was ended by a signal\r\n"},
        {"ended by SIGKILL", StartOutcome::Kind::Crashed, SIGKILL, false,
         "Module Zkf was ended by a signal\r\n"},
        {"a segmentation fault", StartOutcome::Kind::Crashed, SIGSEGV, false,
         "Module Zkf crashed\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        ScriptedProgramStarter starter(
            chain([&c](const std::string& name, const ScriptedProgramStarter::Call& call) {
                StartOutcome o;
                if (name != "Zkf") return o;
                writeStatus(call.workdir, 0, name);
                o.kind = c.kind;
                o.exitCode = c.exitCode;
                o.message = "handled";
                return o;
            }));
        zomar::ScriptedPrompter prompter;
        RunController rc(p.settings(), starter, prompter);
        rc.loadCases();
        std::vector<ErrorText> shown;
        rc.onRunError([&](const ErrorText& e) { shown.push_back(e); });
        EXPECT_EQ(rc.run(), c.succeeds ? RunResult::Completed : RunResult::Failed);
        if (c.succeeds) {
            EXPECT_EQ(starter.calls().size(), 6u);
            EXPECT_EQ(readFlags(p.dir / "a"), "------");
            continue;
        }
        EXPECT_EQ(starter.calls().size(), 2u);
        EXPECT_EQ(rc.rows()[0].programs[1], CellState::Failed);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Error in module Zkf");
        EXPECT_NE(shown[0].text.find(c.told), std::string::npos) << shown[0].text;
        EXPECT_EQ(readFlags(p.dir / "a"), "XXXXXX");
    }
}

// A run owns its cases from the start to its end: a second run of a case
// that is being calculated is refused at once, names the process, and
// touches nothing; another case of the project runs beside it; once the
// first run has ended, the case runs again.
TEST(RunController, ASecondRunOfACaseThatIsBeingCalculatedIsRefusedAtOnce) {
    Project p;
    std::string refused;
    RunResult second = RunResult::Completed, other = RunResult::Failed;
    std::size_t secondCalls = 99, otherCalls = 0;
    std::string statusMeanwhile;
    ScriptedProgramStarter first(
        chain([&](const std::string& name, const ScriptedProgramStarter::Call& call) {
            StartOutcome o;
            if (name != "Zkf" || call.workdir.filename() != "a") return o;
            const std::string before = readRaw(p.dir / "a" / "ECM.Dat");
            {
                ScriptedProgramStarter starter(chain());
                zomar::ScriptedPrompter prompter;
                RunController rc(p.settings(), starter, prompter);
                rc.loadCases();  // case "a" with its six programs
                second = rc.run();
                secondCalls = starter.calls().size();
                refused = prompter.shown.empty() ? "" : prompter.shown[0].text;
            }
            statusMeanwhile = readRaw(p.dir / "a" / "ECM.Dat") == before ? "unchanged" : "changed";
            {
                ScriptedProgramStarter starter(chain());
                zomar::ScriptedPrompter prompter;
                RunController rc(p.settings("b"), starter, prompter);
                rc.loadCases();
                other = rc.run();
                otherCalls = starter.calls().size();
            }
            return o;
        }));
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings(), first, prompter);
    rc.loadCases();
    EXPECT_EQ(rc.run(), RunResult::Completed);
    EXPECT_EQ(second, RunResult::CaseLocked);
    EXPECT_EQ(secondCalls, 0u);
    EXPECT_EQ(
        refused, "The case " + (p.dir / "a").string() + " is being calculated by process " +
                     std::to_string(::getpid()) + " (" +
                     [] {
                         std::string name;
                         std::getline(std::ifstream("/proc/self/comm") >> std::ws, name);
                         return name;
                     }() +
                     ").\r\nIt can be calculated again when that run has ended.");
    EXPECT_EQ(statusMeanwhile, "unchanged");
    EXPECT_EQ(other, RunResult::Completed);
    EXPECT_EQ(otherCalls, 6u);
    EXPECT_EQ(readFlags(p.dir / "a"), "------");

    ScriptedProgramStarter again(chain());
    RunController after(p.settings(), again, prompter);
    after.loadCases();
    EXPECT_EQ(after.run(), RunResult::Completed);
    EXPECT_EQ(again.calls().size(), 6u);
}

namespace {

// The comfort base file as the six programs leave it: each section between
// its start and end markers.
std::vector<std::string> fullComfortBase() {
    std::vector<std::string> lines;
    for (const char* s : {"ZNOD", "ZKF", "ZRAD", "ZQV1", "ZQV2"}) {
        lines.push_back(std::string("C***") + s + "-S");
        lines.push_back(std::string(" ") + s + " data");
        lines.push_back(std::string("C***") + s + "-E");
    }
    return lines;
}

// FULL up to and with the end marker of SECTION.
std::vector<std::string> comfortBaseUpTo(const std::string& section) {
    std::vector<std::string> lines = fullComfortBase();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "C***" + section + "-E") lines.resize(i + 1);
    return lines;
}

}  // namespace

// Before its first program, a run removes every result that the programs it
// runs will make, so that a run that stops leaves none of an earlier run's,
// and the comfort base file from the first section they write. Whatever
// its programs do not make stays, and so does every file of the user.
TEST(RunController, TheResultsTheMarkedProgramsMakeAreRemovedBeforeTheFirstStarts) {
    const std::vector<std::string> tables = {"MonthlySummary.TXT", "Vol_load.txt",  "Surf_tmp.TXT",
                                             "OuterSurf_tmp.TXT",  "Air_flows.TXT", "Comfort.GGG",
                                             "Comfort.DDD"};
    struct Case {
        const char* what;
        std::vector<int> programs;      // columns marked
        std::vector<std::string> gone;  // besides the tables and comfort files
        std::vector<std::string> kept;
        std::vector<std::string> base;  // Kmfrtbas.DAT afterwards (empty: removed)
    } cases[] = {
        {"the whole chain",
         {3, 4, 5, 6, 7, 8},
         {"1.DAT", "2.DAT", "3.DAT", "4.DAT", "5.DAT", "6.DAT", "7.DAT", "8.DAT", "9.DAT",
          "Znod.lis", "Zkf.lis", "Zpix.lis", "Zcon.lis", "Zrad.lis", "Zqv.lis"},
         {},
         {}},
        {"the thermal program alone",
         {8},
         {"Zqv.lis"},
         {"1.DAT", "5.DAT", "6.DAT", "8.DAT", "9.DAT", "Znod.lis", "Zrad.lis"},
         comfortBaseUpTo("ZRAD")},
        {"radiation and thermal program",
         {7, 8},
         {"9.DAT", "Zrad.lis", "Zqv.lis"},
         {"1.DAT", "5.DAT", "6.DAT", "7.DAT", "8.DAT", "Zcon.lis"},
         comfortBaseUpTo("ZKF")},
        // What the programs after the first marked one made was computed
        // from what it makes again: it goes too, marked or not.
        {"view factors and wall data",
         {4, 6},
         {"5.DAT", "6.DAT", "7.DAT", "8.DAT", "9.DAT", "Zkf.lis", "Zpix.lis", "Zcon.lis",
          "Zrad.lis", "Zqv.lis"},
         {"1.DAT", "2.DAT", "3.DAT", "4.DAT", "Znod.lis"},
         comfortBaseUpTo("ZNOD")},
        {"interior radiation alone",
         {5},
         {"6.DAT", "7.DAT", "8.DAT", "9.DAT", "Zpix.lis", "Zcon.lis", "Zrad.lis", "Zqv.lis"},
         {"1.DAT", "4.DAT", "5.DAT", "Znod.lis", "Zkf.lis"},
         comfortBaseUpTo("ZKF")},
        {"the geometry alone",
         {3},
         {"1.DAT", "2.DAT", "3.DAT", "4.DAT", "5.DAT", "6.DAT", "7.DAT", "8.DAT", "9.DAT",
          "Znod.lis", "Zkf.lis", "Zpix.lis", "Zcon.lis", "Zrad.lis", "Zqv.lis"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        const fs::path a = p.dir / "a";
        for (const char* f :
             {"1.DAT", "2.DAT", "3.DAT", "4.DAT", "5.DAT", "6.DAT", "7.DAT", "8.DAT", "9.DAT",
              "Znod.lis", "Zkf.lis", "Zpix.lis", "Zcon.lis", "Zrad.lis", "Zqv.lis"})
            writeRaw(a / f, "old");
        for (const std::string& t : tables) writeRaw(a / t, "old");
        writeRaw(a / "vol_load.txt", "old, in another letter case");
        writeLines(a / "Kmfrtbas.DAT", fullComfortBase());
        // Left by the writers of an ended run, of this build and of earlier ones.
        for (const char* t :
             {".Vol_load.txt.tmpAb12Cd", ".Kmfrtbas.DAT.tmp0a1B2c", "Surf_tmp.TXT.tmp"})
            writeRaw(a / t, "half");
        // The user's own files and folders.
        writeRaw(a / "notes.tmp", "mine");
        writeRaw(a / "loads.txt", "mine");
        fs::create_directories(a / "Comfort.GGG.old");
        std::vector<std::string> atFirstStart;
        ScriptedProgramStarter starter(
            chain([&](const std::string&, const ScriptedProgramStarter::Call& call) {
                if (atFirstStart.empty())
                    for (const auto& e : fs::directory_iterator(call.workdir))
                        atFirstStart.push_back(e.path().filename().string());
                StartOutcome o;
                o.kind = StartOutcome::Kind::Crashed;  // the run stops at its first program
                o.exitCode = SIGKILL;
                return o;
            }));
        zomar::ScriptedPrompter prompter;
        RunController rc(p.settings("b"), starter, prompter);
        rc.loadCases();
        rc.click(0, kColumnInclude);
        for (int col : c.programs) rc.click(0, col);
        std::vector<ErrorText> shown;
        rc.onRunError([&](const ErrorText& e) { shown.push_back(e); });
        EXPECT_EQ(rc.run(), RunResult::Failed);
        auto there = [&](const std::string& name) {
            return std::find(atFirstStart.begin(), atFirstStart.end(), name) != atFirstStart.end();
        };
        std::vector<std::string> gone = c.gone;
        gone.insert(gone.end(), tables.begin(), tables.end());
        for (const char* t : {"vol_load.txt", ".Vol_load.txt.tmpAb12Cd", ".Kmfrtbas.DAT.tmp0a1B2c",
                              "Surf_tmp.TXT.tmp"})
            gone.push_back(t);
        for (const std::string& g : gone) EXPECT_FALSE(there(g)) << g;
        for (const std::string& k : c.kept) EXPECT_TRUE(there(k)) << k;
        for (const char* k :
             {"notes.tmp", "loads.txt", "Comfort.GGG.old", "SURFACE.INP", "DAT1.DAT", "ECM.Dat"})
            EXPECT_TRUE(there(k)) << k;
        if (c.base.empty())
            EXPECT_FALSE(fs::exists(a / "Kmfrtbas.DAT"));
        else
            EXPECT_EQ(readRaw(a / "Kmfrtbas.DAT"), crlf(c.base));
        // The program that stopped before it wrote anything has no last lines
        // of an earlier run's listing.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text.find("Last lines"), std::string::npos) << shown[0].text;
    }
}

// The results a run removes before its first program: the listing and the
// scratch files of every program from the first marked one to the thermal
// program, whichever later ones are marked, and the result tables; nothing
// when no program is marked.
TEST(RunResults, EveryResultFromTheFirstMarkedProgramOnIsTheRuns) {
    // What each program writes whole, in chain order.
    const std::vector<std::vector<std::string>> made = {
        {"Znod.lis", "1.DAT", "2.DAT", "3.DAT", "4.DAT"},
        {"Zkf.lis", "5.DAT"},
        {"Zpix.lis", "6.DAT", "7.DAT"},
        {"Zcon.lis", "8.DAT"},
        {"Zrad.lis", "9.DAT"},
        {"Zqv.lis", "MonthlySummary.TXT", "Vol_load.txt", "Surf_tmp.TXT", "OuterSurf_tmp.TXT",
         "Air_flows.TXT"}};
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(runResultNames(ProgramMarks{}).empty());
    for (std::size_t first = 0; first < kChainPrograms; ++first) {
        for (bool alone : {true, false}) {
            SCOPED_TRACE("first marked " + std::to_string(first) + (alone ? " alone" : " and Zqv"));
            ProgramMarks marks{};
            marks[first] = true;
            if (!alone) marks[5] = true;
            const std::vector<std::string> names = runResultNames(marks);
            for (std::size_t p = 0; p < kChainPrograms; ++p)
                for (const std::string& file : made[p])
                    EXPECT_EQ(has(names, file), p >= first) << file;
            for (const char* comfort : {"Comfort.GGG", "Comfort.DDD"})
                EXPECT_TRUE(has(names, comfort)) << comfort;
            // The comfort base file is cut, never removed by name.
            EXPECT_FALSE(has(names, "Kmfrtbas.DAT"));
        }
    }
}

// A preparation that refuses the case starts nothing and removes nothing.
TEST(RunController, AResultStaysWhenThePreparationRefusesTheCase) {
    Project p;
    writeRaw(p.dir / "a" / "Vol_load.txt", "the last good run's");
    writeRaw(p.dir / "a" / ".Zqv.lis.tmpAb12Cd", "half");
    fs::remove(p.dir / "a" / "SITE.INP");
    messageOfARefusedRun(p, RunResult::Failed);
    EXPECT_EQ(readRaw(p.dir / "a" / "Vol_load.txt"), "the last good run's");
    EXPECT_TRUE(fs::exists(p.dir / "a" / ".Zqv.lis.tmpAb12Cd"));
}

// A run whose writing of a prepared file or of the window library fails,
// whichever file it is and however it fails, starts no program and leaves
// all four prepared files and Wndw.Lib as they were: the same files with the
// same bytes, and no temporary file beside them. As a normal user.
TEST(RunController, AFailedWriteOfAnyPreparedFileLeavesThemAllAsTheyWere) {
    using platform::testing::entryIdentity;
    const char* const kPrepared[] = {"DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"};
    enum class Way { FolderInItsPlace, ReadOnlyFile, ReadOnlyFolder };
    struct Case {
        const char* file;
        Way way;
        std::string reason;  // how the message ends
        RunResult result;
    };
    std::vector<Case> cases;
    for (const char* dat : kPrepared) {
        cases.push_back({dat, Way::FolderInItsPlace, "Is a directory", RunResult::Failed});
        cases.push_back({dat, Way::ReadOnlyFile, "the file is read-only", RunResult::Failed});
    }
    // The folder is named: the file in it could be written.
    const std::string folderDenied = "the folder FOLDER cannot be written: Permission denied";
    cases.push_back({"DAT1.DAT", Way::ReadOnlyFolder, folderDenied, RunResult::Failed});
    for (Way way : {Way::FolderInItsPlace, Way::ReadOnlyFile})
        cases.push_back({"Wndw.Lib", way,
                         way == Way::ReadOnlyFile ? "the file is read-only" : "Is a directory",
                         RunResult::WindowLibraryError});
    cases.push_back({"Wndw.Lib", Way::ReadOnlyFolder, folderDenied, RunResult::WindowLibraryError});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.way == Way::FolderInItsPlace ? ", a folder"
                                            : c.way == Way::ReadOnlyFile   ? ", read-only"
                                                                           : ", read-only folder"));
        Project p;
        const fs::path a = p.dir / "a";
        // What the run before left: the window library of the project's
        // glazing, which every run writes again before its cases, and
        // prepared files of other inputs.
        std::string problem;
        ASSERT_TRUE(createWindowLibrary(p.dir, problem)) << problem;
        std::map<fs::path, std::string> old;
        old[p.dir / "Wndw.Lib"] = readRaw(p.dir / "Wndw.Lib");
        for (const char* dat : kPrepared) old[a / dat] = std::string("old ") + dat + "\r\n";
        for (const auto& [file, bytes] : old) writeRaw(file, bytes);
        const fs::path spoilt = (c.file == std::string("Wndw.Lib") ? p.dir : a) / c.file;
        if (c.way == Way::FolderInItsPlace) {
            old.erase(spoilt);
            fs::remove(spoilt);
            fs::create_directories(spoilt / "in-the-way");
        }
        std::map<fs::path, std::pair<dev_t, ino_t>> ids;
        for (const auto& [file, bytes] : old) ids[file] = entryIdentity(file);
        platform::testing::giveToNormalUser(p.tmp.path);
        const platform::testing::ChildReport child =
            platform::testing::runAsNormalUser([&]() -> std::string {
                if (c.way == Way::ReadOnlyFile) fs::permissions(spoilt, fs::perms::owner_read);
                if (c.way == Way::ReadOnlyFolder)
                    fs::permissions(spoilt.parent_path(),
                                    fs::perms::owner_read | fs::perms::owner_exec);
                ScriptedProgramStarter starter(chain());
                zomar::ScriptedPrompter prompter;
                RunController rc(p.settings(), starter, prompter);
                rc.loadCases();
                const RunResult result = rc.run();
                std::string problems;
                if (result != c.result) problems += "another result; ";
                if (!starter.calls().empty()) problems += "a program was started; ";
                if (prompter.shown.size() != 1) return problems + "not one message";
                const std::string& text = prompter.shown[0].text;
                std::string reason = c.reason;
                if (const std::size_t at = reason.find("FOLDER"); at != std::string::npos)
                    reason.replace(at, 6, spoilt.parent_path().string());
                if (!text.ends_with("Cannot write " + spoilt.string() + ": " + reason))
                    problems += "the message: " + text;
                return problems;
            });
        fs::permissions(spoilt.parent_path(), fs::perms::owner_all);
        ASSERT_TRUE(child.ran) << child.text;
        EXPECT_EQ(child.text, "");
        // The same files; the window library is the same file when it
        // failed itself, and has the same bytes when a case failed after it.
        for (const auto& [file, bytes] : old) {
            EXPECT_EQ(readRaw(file), bytes) << file;
            if (file.filename() != "Wndw.Lib" || file == spoilt) {
                EXPECT_EQ(entryIdentity(file), ids[file]) << file;
            }
        }
        if (c.way == Way::FolderInItsPlace) {
            EXPECT_TRUE(fs::exists(spoilt / "in-the-way"));
        }
        for (const fs::path& dir : {p.dir, a})
            for (const auto& e : fs::directory_iterator(dir))
                EXPECT_FALSE(platform::isTemporaryName(e.path().filename().string())) << e.path();
        EXPECT_EQ(readFlags(a), "XXXXXX");
    }
}

namespace {

// The chain where each program leaves its listing, Zqv its load table as
// well, each holding the name of the run RUN, and the status 0.
ScriptedProgramStarter::Script chainWritingResults(const std::string& run) {
    return chain([run](const std::string& name, const ScriptedProgramStarter::Call& call) {
        writeRaw(call.workdir / (name + ".lis"), name + " of run " + run + "\r\n");
        if (name == "Zqv") writeRaw(call.workdir / "Vol_load.txt", "loads of run " + run + "\r\n");
        return StartOutcome{};
    });
}

const char* const kPreparedFiles[] = {"DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"};
const char* const kResultFiles[] = {"Znod.lis", "Zkf.lis", "Zpix.lis",    "Zcon.lis",
                                    "Zrad.lis", "Zqv.lis", "Vol_load.txt"};

// The files of CASEDIR that tell its state, by name, with their bytes: the
// prepared files, the results and the status (a file that is not there is
// not in the map).
std::map<std::string, std::string> stateFiles(const fs::path& caseDir) {
    std::map<std::string, std::string> files;
    std::vector<std::string> names(std::begin(kPreparedFiles), std::end(kPreparedFiles));
    names.insert(names.end(), std::begin(kResultFiles), std::end(kResultFiles));
    names.push_back("ECM.Dat");
    for (const std::string& n : names)
        if (fs::exists(caseDir / n)) files[n] = readRaw(caseDir / n);
    return files;
}

// Case "a" of P after a complete run ("1"), with its element file changed
// since, so that its next preparation makes another DAT1.DAT.
void runOnceAndChangeTheCase(const Project& p) {
    ScriptedProgramStarter starter(chainWritingResults("1"));
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings(), starter, prompter);
    rc.loadCases();
    ASSERT_EQ(rc.run(), RunResult::Completed);
    ASSERT_EQ(readFlags(p.dir / "a"), "------");
    writeLines(
        p.dir / "a" / "SURFACE.INP",
        element("Box", {"0",  "90", "0",  "0",  "0", "0", "0", "1", "3", "2", "", "", "", "", "1",
                        "80", "70", "90", "90", "",  "",  "",  "",  "",  "",  "", "", "", "1"}));
}

const StartStep kStartSteps[] = {StartStep::Checked,        StartStep::FilesWritten,
                                 StartStep::FlagsMarked,    StartStep::StatusNotReady,
                                 StartStep::ResultsRemoved, StartStep::FilesPlaced,
                                 StartStep::StatusReady};

}  // namespace

// A run's start that is killed (SIGKILL, which leaves the run no word) or
// fails after any of its steps leaves the case either as the last run left
// it (its prepared files, results and status) or with no result marked
// current: every flag of a program whose results went is "X", the status
// tells no success of a program, and no new prepared file stands beside an
// old result. Up to the writing of the prepared files under temporary names
// nothing changes; a failure that the run sees is recorded in the status.
// The next run completes. As a normal user.
TEST(RunController, AStartEndedAfterAnyStepLeavesTheOldStateOrNoResultMarkedCurrent) {
    for (const StartStep step : kStartSteps) {
        for (const bool kill : {true, false}) {
            SCOPED_TRACE("after step " + std::to_string(static_cast<int>(step)) +
                         (kill ? ", killed" : ", failed"));
            Project p;
            const fs::path a = p.dir / "a";
            runOnceAndChangeTheCase(p);
            const std::map<std::string, std::string> old = stateFiles(a);
            platform::testing::giveToNormalUser(p.tmp.path);
            const platform::testing::ChildReport child =
                platform::testing::runAsNormalUser([&]() -> std::string {
                    ScriptedProgramStarter starter(chainWritingResults("2"));
                    zomar::ScriptedPrompter prompter;
                    RunController rc(p.settings(), starter, prompter);
                    rc.loadCases();
                    rc.onStartStep([&](int, StartStep reached) {
                        if (reached != step) return;
                        if (kill) ::raise(SIGKILL);
                        throw std::runtime_error("Cannot go on: injected");
                    });
                    const RunResult result = rc.run();
                    std::string said = result == RunResult::Failed ? "failed" : "another result";
                    if (!starter.calls().empty()) said += "; a program was started";
                    if (prompter.shown.size() != 1 ||
                        prompter.shown[0].text.find("Cannot go on: injected") == std::string::npos)
                        said += "; not told";
                    return said;
                });
            if (kill) {
                EXPECT_FALSE(child.ran) << child.text;
            } else {
                ASSERT_TRUE(child.ran) << child.text;
                EXPECT_EQ(child.text, "failed");
            }

            const std::map<std::string, std::string> now = stateFiles(a);
            const bool oldWhole = now == old;
            if (step == StartStep::Checked || step == StartStep::FilesWritten) {
                EXPECT_TRUE(oldWhole);
            }
            if (!oldWhole) {
                EXPECT_EQ(readFlags(a), "XXXXXX");
                bool newPrepared = false, oldResult = false;
                for (const char* f : kPreparedFiles)
                    newPrepared = newPrepared || now.at(f) != old.at(f);
                for (const char* f : kResultFiles) oldResult = oldResult || now.contains(f);
                EXPECT_FALSE(newPrepared && oldResult) << "new inputs beside old results";
                // Ready to run only when nothing of the last run is left.
                RunStatus status;
                if (readRunStatus(a, status)) {
                    EXPECT_TRUE(kill) << "a failure is recorded";
                    EXPECT_EQ(status.module, "Start");
                    EXPECT_TRUE(newPrepared && !oldResult);
                }
            }

            ScriptedProgramStarter starter(chainWritingResults("3"));
            zomar::ScriptedPrompter prompter;
            RunController next(p.settings(), starter, prompter);
            next.loadCases();
            EXPECT_EQ(next.run(), RunResult::Completed);
            EXPECT_EQ(readFlags(a), "------");
            EXPECT_EQ(readRaw(a / "Vol_load.txt"), "loads of run 3\r\n");
            EXPECT_NE(readRaw(a / "DAT1.DAT"), old.at("DAT1.DAT"));
            for (const auto& e : fs::directory_iterator(a))
                EXPECT_FALSE(platform::isTemporaryName(e.path().filename().string())) << e.path();
        }
    }
}

// A program that fails in any way is recorded as a failed program in the
// status file, also where it left a status of 0 or none of its own (it
// could not start, it was ended before it wrote one): what reads the status
// afterwards (the comfort maps) does not take the run for one that ended
// well. Its own error code stays. The flags of every program whose results
// the run removed are "X" again, whatever they were.
TEST(RunController, AFailedProgramIsRecordedAndItsRemovedResultsAreNotCurrent) {
    struct Case {
        const char* what;
        std::function<StartOutcome(const ScriptedProgramStarter::Call&)> zpix;
        int code;             // the status afterwards, as readRunStatus gives it
        const char* message;  // part of its message
    };
    const auto failedToStart = [](const ScriptedProgramStarter::Call&) {
        StartOutcome o;
        o.kind = StartOutcome::Kind::FailedToStart;
        o.message = "Cannot start /inst/WZOMAR/zpix: No such file or directory";
        return o;
    };
    const Case cases[] = {
        {"it cannot be started", failedToStart, 1,
         "Module Zpix could not be started: Cannot start /inst/WZOMAR/zpix: No such file or "
         "directory"},
        {"it is ended before it writes its status",
         [](const ScriptedProgramStarter::Call&) {
             StartOutcome o;
             o.kind = StartOutcome::Kind::Crashed;
             o.exitCode = SIGKILL;
             o.message = "zpix was ended by signal 9 (Killed)";
             return o;
         },
         1, "Module Zpix was ended by a signal: zpix was ended by signal 9 (Killed)"},
        {"it exits with 1 and leaves 0",
         [](const ScriptedProgramStarter::Call& call) {
             writeStatus(call.workdir, 0, "Zpix");
             StartOutcome o;
             o.exitCode = 1;
             return o;
         },
         1, "Module Zpix ended with the exit status 1, although ECM.Dat reads 0"},
        {"it records nothing",
         [](const ScriptedProgramStarter::Call&) {
             StartOutcome o;
             o.message = "handled";  // the stand-in writes no status
             return o;
         },
         1, "Module Zpix ended without recording its run in ECM.Dat"},
        {"it reports its own error",
         [](const ScriptedProgramStarter::Call& call) {
             writeStatus(call.workdir, -301, "Zpix", "Volume number is :  1", 1);
             StartOutcome o;
             o.exitCode = 1;
             return o;
         },
         301, "Volume number is :  1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        runOnceAndChangeTheCase(p);
        ScriptedProgramStarter starter(
            chain([&c](const std::string& name, const ScriptedProgramStarter::Call& call) {
                if (name == "Zpix") return c.zpix(call);
                return StartOutcome{};
            }));
        zomar::ScriptedPrompter prompter;
        RunController rc(p.settings(), starter, prompter);
        rc.loadCases();
        EXPECT_EQ(rc.run(), RunResult::Failed);
        RunStatus status;
        EXPECT_FALSE(readRunStatus(p.dir / "a", status));
        EXPECT_EQ(status.code, c.code);
        EXPECT_EQ(status.module, "Zpix");
        EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
        EXPECT_EQ(status.messageFlag, 1);
        EXPECT_EQ(readFlags(p.dir / "a"), "XXXXXX");
    }

    // Only the radiation and the thermal program run: only theirs go back.
    Project p;
    runOnceAndChangeTheCase(p);
    ScriptedProgramStarter starter(
        chain([&](const std::string& name, const ScriptedProgramStarter::Call& call) {
            return name == "Zqv" ? failedToStart(call) : StartOutcome{};
        }));
    zomar::ScriptedPrompter prompter;
    RunController rc(p.settings("b"), starter, prompter);
    rc.loadCases();
    rc.click(0, kColumnInclude);
    for (int col : {7, 8}) rc.click(0, col);
    EXPECT_EQ(rc.run(), RunResult::Failed);
    EXPECT_EQ(readFlags(p.dir / "a"), "----XX");
    RunStatus status;
    EXPECT_FALSE(readRunStatus(p.dir / "a", status));
    EXPECT_EQ(status.module, "Zqv");
}

// A flag file that holds "-" for a program whose results the run would
// remove, and that cannot be written, keeps the run from the case: nothing
// of it changes. One that cannot be read marks nothing as current; the run
// goes on and says so at its end. As a normal user.
TEST(RunController, FlagsThatWouldStayCurrentKeepTheRunFromTheCase) {
    Project p;
    runOnceAndChangeTheCase(p);
    const fs::path a = p.dir / "a";
    const std::map<std::string, std::string> old = stateFiles(a);
    fs::permissions(a / "THERMAL.INP", fs::perms::owner_read);
    // The folder stays writable: the flag file alone cannot be written.
    platform::testing::giveToNormalUser(p.tmp.path);
    const platform::testing::ChildReport child =
        platform::testing::runAsNormalUser([&]() -> std::string {
            ScriptedProgramStarter starter(chain());
            zomar::ScriptedPrompter prompter;
            RunController rc(p.settings(), starter, prompter);
            rc.loadCases();
            std::string said = rc.run() == RunResult::Failed ? "" : "another result; ";
            if (!starter.calls().empty()) said += "a program was started; ";
            if (prompter.shown.size() != 1) return said + "not one message";
            return said + prompter.shown[0].text;
        });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_NE(child.text.find("The recalculation flags of case a cannot be marked for the run: "
                              "Cannot write " +
                              (a / "THERMAL.INP").string() + ": the file is read-only"),
              std::string::npos)
        << child.text;
    EXPECT_EQ(child.text.find("a program was started"), std::string::npos) << child.text;
    EXPECT_EQ(stateFiles(a), old);
    EXPECT_EQ(readFlags(a), "------");
}

// Asked to end (SIGTERM, SIGINT, SIGHUP under the front end's deferral of
// its end), a run ends the program it runs or starts none more, records
// that in the status, and says what was ended; ended before it changed the
// case, the case stays as it was; ended after its last program, it marks
// none done.
TEST(RunController, AnInterruptedRunRecordsAndSaysWhatWasEnded) {
    struct Case {
        const char* what;
        StartStep at;        // raised after this step of the start ...
        const char* during;  // ... or while this program runs ("" none)
        bool programEnded;   // the program ends by the signal
        std::string interruption;
        std::size_t started;  // programs started
        std::string status;   // "<code> <module>" afterwards
        std::string message;  // part of its message
        std::string flags;
    };
    const Case cases[] = {
        {"in the preparation", StartStep::Checked, "", false,
         "the preparation of case a was ended; no file of the case was changed", 0, "0 Zqv", "",
         "------"},
        {"while Zkf runs", StartStep::Checked, "Zkf", true, "Zkf was ended", 2, "1 Zkf",
         "Module Zkf was ended: the run was interrupted", "XXXXXX"},
        {"as Znod ends", StartStep::Checked, "Znod", false, "the run was ended before Zkf started",
         1, "1 Zkf", "Module Zkf was not started: the run was interrupted", "XXXXXX"},
        {"as the last program ends", StartStep::Checked, "Zqv", false,
         "the run was ended after its last program, before its programs were marked done", 6,
         "0 Zqv", "", "XXXXXX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        runOnceAndChangeTheCase(p);
        platform::testing::giveToNormalUser(p.tmp.path);
        const platform::testing::ChildReport child =
            platform::testing::runAsNormalUser([&]() -> std::string {
                platform::endStartedProgramsOnSignals();
                platform::EndDeferral deferral;
                ScriptedProgramStarter starter(
                    chain([&](const std::string& name, const ScriptedProgramStarter::Call&) {
                        StartOutcome o;
                        if (name != c.during) return o;
                        ::kill(::getpid(), SIGTERM);
                        if (c.programEnded) {
                            o.kind = StartOutcome::Kind::Crashed;
                            o.exitCode = SIGTERM;
                        }
                        return o;
                    }));
                zomar::ScriptedPrompter prompter;
                RunController rc(p.settings(), starter, prompter);
                rc.loadCases();
                if (std::string(c.during).empty())
                    rc.onStartStep([&](int, StartStep step) {
                        if (step == c.at) ::kill(::getpid(), SIGTERM);
                    });
                std::string said = rc.run() == RunResult::Interrupted ? "" : "another result; ";
                if (!prompter.shown.empty()) said += "told: " + prompter.shown[0].text + "; ";
                return said + std::to_string(starter.calls().size()) + " started; " +
                       rc.interruption();
            });
        ASSERT_TRUE(child.ran) << child.text;
        EXPECT_EQ(child.text, std::to_string(c.started) + " started; " + c.interruption);
        RunStatus status;
        readRunStatus(p.dir / "a", status);
        EXPECT_EQ(std::to_string(status.code) + " " + status.module, c.status);
        EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
        EXPECT_EQ(readFlags(p.dir / "a"), c.flags);
    }
}
