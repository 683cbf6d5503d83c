// The run status as the front end reads and resets it, the error texts, the
// recalculation flags and the start of a real child process.
#include "frontend/runner/run_status.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "frontend/runner/flags.h"
#include "frontend/runner/tests/test_support.h"
#include "platform/files.h"
#include "platform/testing/entry_identity.h"
#include "platform/testing/normal_user.h"

using namespace runner_test;
using namespace zomar::runner;

TEST(RunStatusFile, ReadsWhatTheProgramsAndTheResetLeave) {
    TempDir tmp;
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int code;
        std::string module, message;
        int flag;
    };
    const std::vector<Case> cases{
        {"a program still marked as running",
         "   -1       Zrad\r\n" + std::string(97, ' ') + "TOM\r\n0\r\n", false, 1, "Zrad", "TOM",
         0},
        {"an error with a message", " -101       Znod\r\n  Value of container is :   4\r\n1\r\n",
         false, 101, "Znod", "Value of container is :   4", 1},
        {"a normal end whatever the flag", "    0       Zkf\r\nTOM\r\n1\r\n", true, 0, "Zkf", "TOM",
         1},
        {"a message with a comma is kept whole",
         " -601        Zqv\r\nVolume, number is :   2\r\n1\r\n", false, 601, "Zqv",
         "Volume, number is :   2", 1},
        {"LF line ends", " -501 Zrad\nTOM\n0\n", false, 501, "Zrad", "TOM", 0},
        {"an empty file is a failure", "", false, 1, "??", "", 1},
        {"a cut-off file is a failure", "    0 Znod\r\n", false, 1, "Znod", "", 1},
        {"text in the code field is a failure", "abc Znod\r\nTOM\r\n0\r\n", false, 1, "Znod", "",
         1},
    };
    for (const Case& c : cases) {
        writeRaw(tmp.path / "ECM.Dat", c.bytes);
        RunStatus st;
        EXPECT_EQ(readRunStatus(tmp.path, st), c.ok) << c.what;
        EXPECT_EQ(st.code, c.code) << c.what;
        EXPECT_EQ(st.module, c.module) << c.what;
        if (!c.message.empty()) {
            EXPECT_EQ(st.message, c.message) << c.what;
        }
        EXPECT_EQ(st.messageFlag, c.flag) << c.what;
    }
    resetRunStatus(tmp.path);
    EXPECT_EQ(readRaw(tmp.path / "ECM.Dat"), "    0 Start     \r\nTOM\r\n0\r\n");
    RunStatus st;
    EXPECT_TRUE(readRunStatus(tmp.path, st));
    EXPECT_EQ(st.code, 0);
    EXPECT_EQ(st.module, "Start");

    fs::remove(tmp.path / "ECM.Dat");
    st.code = -7;
    st.message = "kept";
    EXPECT_FALSE(readRunStatus(tmp.path, st));
    EXPECT_EQ(st.module, "??");
    EXPECT_EQ(st.code, 7);
    EXPECT_EQ(st.message, "kept");
}

TEST(RunStatusFile, ResetWritesOverAnEntryOfOtherLetterCase) {
    TempDir tmp;
    writeRaw(tmp.path / "ecm.dat", " -101       Znod\r\nTOM\r\n0\r\n");
    resetRunStatus(tmp.path);
    EXPECT_EQ(readRaw(tmp.path / "ecm.dat"), "    0 Start     \r\nTOM\r\n0\r\n");
    EXPECT_FALSE(fs::exists(tmp.path / "ECM.Dat"));
}

// A failure the front end records reads as a chain program leaves one that
// stopped: the code -1, the program's name and the message to show on one
// line, cut after a word where it passes the field. A status file that
// cannot be written (here past a file-size limit, as on a full disk) is
// removed, which no reader takes for a success either. As a normal user.
TEST(RunStatusFile, AFailureIsRecordedAsAStoppedProgramLeavesOne) {
    TempDir tmp;
    recordRunFailure(tmp.path, "Zkf", "Module Zkf could not be started\r\nCannot start zkf");
    const std::string line = "Module Zkf could not be started Cannot start zkf";
    EXPECT_EQ(readRaw(tmp.path / "ECM.Dat"),
              "   -1        Zkf\r\n" + std::string(100 - line.size(), ' ') + line + "\r\n1\r\n");
    RunStatus st;
    EXPECT_FALSE(readRunStatus(tmp.path, st));
    EXPECT_EQ(st.code, 1);
    EXPECT_EQ(st.module, "Zkf");
    EXPECT_EQ(st.messageFlag, 1);

    const std::string word = "overlong ";
    std::string message;
    while (message.size() < 120) message += word;
    recordRunFailure(tmp.path, kRunStartName, message);
    EXPECT_EQ(platform::readLines(tmp.path / "ECM.Dat").at(1), "  " + message.substr(0, 98));

    resetRunStatus(tmp.path);
    platform::testing::giveToNormalUser(tmp.path);
    const platform::testing::ChildReport child =
        platform::testing::runAsNormalUser([&]() -> std::string {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{20, 20};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                recordRunFailure(tmp.path, "Zqv", "Module Zqv could not be started");
            } catch (const std::exception& e) {
                return e.what();
            }
            return "";
        });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_EQ(child.text, "");
    EXPECT_FALSE(fs::exists(tmp.path / "ECM.Dat"));
    EXPECT_FALSE(readRunStatus(tmp.path, st));
}

TEST(ErrorTexts, LookupByCode) {
    TempDir tmp;
    const fs::path file = tmp.path / "ErrorsZomar.err";
    writeRaw(file,
             "101 Znod\r\n"
             "First line of 101.   \r\n"
             "Second line.\r\n"
             "\r\n"
             " 102 Znod\r\n"  // begins with a blank: never a code line
             "Text of the blank.\r\n"
             "\r\n"
             "201 Zkf\r\n"
             "Not closed.\r\n"
             "202 Zkf\r\n"  // runs on into the entry before
             "Text of 202.\r\n");
    std::optional<ErrorText> e = lookupErrorText(file, 101);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->title, "Error  101 in module Znod");
    EXPECT_EQ(e->text, "First line of 101. Second line. ");
    EXPECT_FALSE(lookupErrorText(file, 102));
    e = lookupErrorText(file, 201);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text, "Not closed. 202 Zkf Text of 202. ");
    EXPECT_FALSE(lookupErrorText(file, 999));
    EXPECT_FALSE(lookupErrorText(tmp.path / "missing.err", 101));

    // The program's message comes first when its flag is 1.
    ErrorText shown = composeRunError(file, 101, "Znod", "Value of container is :   4   ", 1);
    EXPECT_EQ(shown.title, "Error  101 in module Znod");
    EXPECT_EQ(shown.text, "Value of container is :   4\r\nFirst line of 101. Second line. ");
    // A message the program did not flag is its own word all the same;
    // "TOM" is no message.
    EXPECT_EQ(composeRunError(file, 101, "Znod", "not flagged", 0).text,
              "not flagged\r\nFirst line of 101. Second line. ");
    EXPECT_EQ(composeRunError(file, 101, "Znod", "TOM", 0).text,
              "First line of 101. Second line. ");
    EXPECT_EQ(
        composeRunError(file, 101, "Znod", "TOM", 0, {"Error: Cannot write 9.DAT"}).text,
        "Last lines of Znod:\r\n  Error: Cannot write 9.DAT\r\nFirst line of 101. Second line. ");
    // Without an entry the failure is still shown, with the program's message.
    shown = composeRunError(file, 999, "Zqv", "Volume number is :   3", 1);
    EXPECT_EQ(shown.title, "Error  999 in module Zqv");
    EXPECT_EQ(shown.text.rfind("Volume number is :   3\r\n", 0), 0u) << shown.text;
}

TEST(ErrorTexts, ShippedFileHasAnEntryForEveryReportedCode) {
    const fs::path file = fs::path(ZOMAR_SOURCE_DIR) / "frontend/runner/ErrorsZomar.err";
    // The codes the chain programs write into ECM.Dat (as negative numbers)
    // and 701 of the comfort menu, with the program each belongs to.
    struct Code {
        int code;
        const char* module;
    };
    // 1: a program that stopped (the code -1 it writes while running) with
    // nothing of its own but its listing.
    std::vector<Code> codes{{1, "a chain program"}};
    for (int c = 101; c <= 111; ++c) codes.push_back({c, "Znod"});
    for (int c = 201; c <= 212; ++c) codes.push_back({c, "Zkf"});
    for (int c = 301; c <= 302; ++c) codes.push_back({c, "Zpix"});
    for (int c = 401; c <= 411; ++c) codes.push_back({c, "Zcon"});
    for (int c = 501; c <= 502; ++c) codes.push_back({c, "Zrad"});
    for (int c = 601; c <= 608; ++c) codes.push_back({c, "Zqv"});
    codes.push_back({701, "Comfort"});
    for (const Code& c : codes) {
        std::optional<ErrorText> e = lookupErrorText(file, c.code);
        ASSERT_TRUE(e) << c.code;
        EXPECT_EQ(e->title, "Error  " + std::to_string(c.code) + " in module " + c.module);
        EXPECT_GT(e->text.size(), 20u) << c.code;
        // An entry's text never runs on into the next entry's code line.
        for (const Code& other : codes)
            EXPECT_EQ(e->text.find(std::to_string(other.code) + " " + other.module),
                      std::string::npos)
                << c.code << " runs into " << other.code;
    }
}

// The status file holds 100 columns of a message, cut after a word; the
// whole message is the line of the program's standard error that starts
// with them (standard error has the message's Latin-1 letters as UTF-8).
TEST(ErrorTexts, TheWholeMessageComesFromStandardError) {
    const std::string path = "/home/user/" + std::string(90, 'x') + "/quorlin.cli";
    struct Case {
        const char* what;
        std::string status, errorOutput, whole;
    };
    const std::vector<Case> cases{
        {"cut at the path", "The climate file named in DAT4.DAT does not exist:",
         "zqv started\n The climate file named in DAT4.DAT does not exist: " + path + "\n",
         "The climate file named in DAT4.DAT does not exist: " + path},
        {"a Latin-1 letter", "**** Otill\xE5tet argument till CALEND",
         " **** Otill\xC3\xA5tet argument till CALEND (a date): year 2200\n",
         "**** Otill\xC3\xA5tet argument till CALEND (a date): year 2200"},
        {"a message of two lines, joined", "----- STOP 601 ----- THE VOLUME",
         "  ----- STOP 601 -----\n\n  THE VOLUME OF FURNITURE\n",
         "----- STOP 601 ----- THE VOLUME OF FURNITURE"},
        {"whole already", "Volume number is :   3", " Volume number is :   3\n",
         "Volume number is :   3"},
        {"nothing on standard error", "The climate file ends", "", "The climate file ends"},
        {"another text", "The climate file ends", " The heat balance did not converge\n",
         "The climate file ends"},
    };
    for (const Case& c : cases) EXPECT_EQ(wholeMessage(c.status, c.errorOutput), c.whole) << c.what;
    // Lines that the message holds are not shown again beside it.
    EXPECT_EQ(linesBesides({"Checking data", "THE VOLUME OF FURNITURE", "----- STOP 601 -----"},
                           "----- STOP 601 ----- THE VOLUME OF FURNITURE"),
              std::vector<std::string>{"Checking data"});
}

// The error text says what the program's message does not: a sentence that
// the message says already is left out, one it does not say stays.
TEST(ErrorTexts, TheErrorTextAddsOnlyWhatTheMessageDoesNotSay) {
    const fs::path file = fs::path(ZOMAR_SOURCE_DIR) / "frontend/runner/ErrorsZomar.err";
    struct Case {
        int code;
        std::string message, text;
    };
    const std::vector<Case> cases{
        {602, "The climate file named in DAT4.DAT does not exist: /a/b.cli",
         "The climate file named in DAT4.DAT does not exist: /a/b.cli\r\nChoose the climate file "
         "again in the site "
         "editor. "},
        // zqv's message names the volume, not the cause: the error text is shown whole.
        {601, "Volume number is :   3",
         "Volume number is :   3\r\nA zone whose forced supply and exhaust flows differ has no air "
         "path to the "
         "outdoors. Give the zone named in the message leakage to the outdoors, an opening to a "
         "zone that has one, or "
         "balanced flows. "},
        // The entry's description holds what the message names as its cause.
        {604, "The climate file ends before hour 1 of 2009-12-01 (climate file /a/b.cli)",
         "The climate file ends before hour 1 of 2009-12-01 (climate file /a/b.cli)\r\nChoose a "
         "period inside the "
         "climate file, or another climate file. "},
        {602, "The climate file named in DAT4.DAT is not a regular file: /a/b.cli",
         "The climate file named in DAT4.DAT is not a regular file: /a/b.cli\r\nChoose the climate "
         "file again in the "
         "site editor. "},
    };
    for (const Case& c : cases) {
        const ErrorText shown = composeRunError(file, c.code, "Zqv", c.message, 1);
        EXPECT_EQ(shown.title, "Error  " + std::to_string(c.code) + " in module Zqv");
        EXPECT_EQ(shown.text, c.text) << c.code;
    }
    // Without a message of its own the whole text is shown; the entry for
    // every program is headed with the one that stopped.
    const ErrorText stopped = composeRunError(file, kStoppedCode, "Zqv", "TOM", 0, {"Error: x"});
    EXPECT_EQ(stopped.title, "Error  1 in module Zqv");
    EXPECT_NE(stopped.text.find("The program stopped before it finished"), std::string::npos)
        << stopped.text;
}

TEST(ChainStart, RealProcessInACaseFolderWithABlank) {
    TempDir tmp;
    const fs::path wzomar = tmp.path / "WZOMAR";
    const fs::path caseDir = tmp.path / "my project" / "case one";
    fs::create_directories(caseDir);
    // A stand-in for Znod: records its argument and working folder, then
    // writes a normal end into the status file of its working folder.
    writeRaw(wzomar / "znod",
             "#!/bin/sh\n"
             "printf '%s\\n' \"$1\" > arg.txt\n"
             "pwd > pwd.txt\n"
             "printf '    0       Znod\\r\\nTOM\\r\\n0\\r\\n' > ECM.Dat\n");
    fs::permissions(wzomar / "znod", fs::perms::owner_all);
    platform::RealProgramStarter starter;
    resetRunStatus(caseDir);
    platform::StartOutcome out = startChainProgram(starter, wzomar, 0, caseDir);
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(readRaw(caseDir / "arg.txt"), caseDir.string() + "/\n");
    EXPECT_EQ(fs::canonical(std::string(readRaw(caseDir / "pwd.txt"))
                                .substr(0, readRaw(caseDir / "pwd.txt").size() - 1)),
              fs::canonical(caseDir));
    RunStatus st;
    EXPECT_TRUE(readRunStatus(caseDir, st));
    EXPECT_EQ(st.module, "Znod");

    // A program that is not there is a failed start, naming the command.
    out = startChainProgram(starter, wzomar, 1, caseDir);
    EXPECT_EQ(out.kind, platform::StartOutcome::Kind::FailedToStart);
    EXPECT_NE(out.message.find("zkf"), std::string::npos) << out.message;
}

TEST(RecalculationFlags, MarkAndDone) {
    TempDir tmp;
    const fs::path c = tmp.path / "case1";
    fs::create_directories(c);
    struct Case {
        const char* before;
        ModuleMarks marks;
        bool done;
        const char* after;
    };
    const ModuleMarks radQv{false, false, false, false, true, true};
    const std::vector<Case> cases{
        {"XXXXXX\r\n", radQv, false, "XXXXXX"},
        {"------\r\n", radQv, false, "----XX"},
        {"  ------  \r\n", {}, false, "------"},                           // rewritten trimmed
        {"X-X-X-\r\nsecond line\r\n", {}, false, "X-X-X-"},                // later lines dropped
        {"", {true, false, false, false, false, false}, false, "XXXXXX"},  // empty file completed
        {"XXXXXX\r\n",
         {true, true, false, false, false, true},
         true,
         "--XXX-"},  // after a run of Znod, Zkf, Zqv
    };
    for (const Case& k : cases) {
        writeRaw(c / "THERMAL.INP", k.before);
        if (k.done)
            markModulesDone(c, k.marks);
        else
            markCaseModules(c, k.marks);
        EXPECT_EQ(readRaw(c / "THERMAL.INP"), std::string(k.after) + "\r\n") << k.before;
    }
    fs::remove(c / "THERMAL.INP");
    markCaseModules(c, radQv);
    EXPECT_EQ(readFlags(c), "XXXXXX");  // a case made before the flags gets its file

    // A flag file that cannot be written is a failure naming it, not an abort.
    fs::remove(c / "THERMAL.INP");
    fs::create_directories(c / "THERMAL.INP" / "in-the-way");
    std::string problem;
    EXPECT_FALSE(markModulesDone(c, radQv, &problem));
    EXPECT_NE(problem.find("THERMAL.INP"), std::string::npos) << problem;
}

// A run marks its programs before it starts them, mostly over the same
// flags: a file that holds the line already is left as it is (no write, no
// sync of the disk); one that changes is written anew.
TEST(RecalculationFlags, AFileThatHoldsTheLineAlreadyIsNotWrittenAgain) {
    TempDir tmp;
    const fs::path c = tmp.path / "case1";
    const ModuleMarks all{true, true, true, true, true, true};
    for (const char* before : {"XXXXXX\r\n", "XXXXXX\n", "------\r\n"}) {
        writeRaw(c / "THERMAL.INP", before);
        const auto id = platform::testing::entryIdentity(c / "THERMAL.INP");
        EXPECT_TRUE(markCaseModules(c, all));
        EXPECT_EQ(readRaw(c / "THERMAL.INP"), "XXXXXX\r\n");
        EXPECT_EQ(platform::testing::entryIdentity(c / "THERMAL.INP") == id,
                  std::string(before) == "XXXXXX\r\n")
            << before;
    }
}

TEST(RecalculationFlags, AllMarksEveryCaseOfTheProject) {
    TempDir tmp;
    const fs::path p = tmp.path;
    writeLines(p / "CASES.LIB", {"case1 - First", "", "case2 - Second"});
    for (const char* name : {"case1", "case2", "case3"})
        writeLines(p / name / "THERMAL.INP", {"------"});
    const ModuleMarks marks{true, false, false, false, false, false};
    markModulesToRerun("ALL", p, marks);
    EXPECT_EQ(readFlags(p / "case1"), "X-----");
    EXPECT_EQ(readFlags(p / "case2"), "X-----");
    EXPECT_EQ(readFlags(p / "case3"), "------");  // not in the register
    EXPECT_FALSE(fs::exists(p / "THERMAL.INP"));  // the blank register line names no case
    // "all" in lower case is a case folder, not every case.
    markModulesToRerun("all", p, {false, true, false, false, false, false});
    EXPECT_EQ(readFlags(p / "case1"), "X-----");
    fs::remove(p / "CASES.LIB");
    markModulesToRerun("ALL", p, {false, true, false, false, false, false});
    EXPECT_EQ(readFlags(p / "case2"), "X-----");
}

TEST(RecalculationFlags, AllNeverLeavesTheProjectFolder) {
    TempDir tmp;
    const fs::path p = tmp.path / "proj";
    writeLines(p / "CASES.LIB", {"../other - Outside", ". - Itself", "case1 - First"});
    writeLines(p / "case1" / "THERMAL.INP", {"------"});
    writeLines(tmp.path / "other" / "THERMAL.INP", {"------"});
    markModulesToRerun("ALL", p, {true, true, true, true, true, true});
    EXPECT_EQ(readFlags(p / "case1"), "XXXXXX");
    EXPECT_EQ(readFlags(tmp.path / "other"), "------");
    EXPECT_FALSE(fs::exists(p / "THERMAL.INP"));
}
