// The comfort commands on a copy of the example case: which programs they
// start, with which arguments and working directory, and when they stop
// with a message instead. A scripted starter plays the programs.
#include "frontend/app/comfort_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "frontend/runner/run_status.h"
#include "frontend/shell/settings_store.h"
#include "frontend/shell/tests/support.h"

using namespace zomar;

namespace {

namespace fs = std::filesystem;

// A temporary copy of the example project with case1 current and its last run marked as finished,
// so that runComfortMaps gets as far as starting programs unless a test changes something. The
// starter's function and the context's error callback hold this object's address, so an
// ExampleCase must stay where it was made.
struct ExampleCase {
    ExampleCase() {
        fs::copy(fs::path(ZOMAR_SOURCE_DIR) / "examples" / "ZOMARPROJ" / "example", dir / "example",
                 fs::copy_options::recursive);
        state.SystemPath = (dir / "Zomar").string();
        // Works from SystemPath, which therefore has to be set first; runComfortMaps takes the
        // folder of its programs from the state.
        DeriveProgramFolders(state);
        state.CurProjectName = "example";
        state.CurProjectDir = (dir / "example").string();
        state.CurCaseName = "case1";
        state.CurCaseDir = caseDir().string();
        runner::resetRunStatus(caseDir());  // a finished run
    }
    fs::path caseDir() const { return dir / "example" / "case1"; }
    // Gives the starts in order, as the program's file name, a blank and the first argument, for
    // example "ambiq CASE/Comfort" with CASE the full case folder. It also checks that the working
    // directory was the case folder, so a test that calls it tests that too.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& c : starter.calls()) {
            EXPECT_EQ(c.workdir, caseDir());
            out.push_back(c.program.filename().string() + " " + (c.args.empty() ? "" : c.args[0]));
        }
        return out;
    }

    shelltest::TempDir dir;
    AppState state;
    shell::MemorySettingsStore store;
    ScriptedPrompter prompter;
    bool comfortWrites = true;           // the comfort program leaves Comfort.GGG
    platform::StartOutcome comfortEnds;  // how it ends
    platform::StartOutcome mapsEnd;      // how Ambiq and Lumetra end
    // Plays the programs. The three members above are read at the moment of a start, so a test can
    // set them after the ExampleCase is made.
    platform::ScriptedProgramStarter starter{
        [this](const platform::ScriptedProgramStarter::Call& c) {
            if (c.program.filename() != "comfort") return mapsEnd;
            // The file has to be there before the outcome is returned, because runComfortMaps
            // looks for it as soon as the start is over.
            if (comfortWrites) shelltest::writeFile(c.workdir / "Comfort.GGG", "x");
            return comfortEnds;
        }};
    // Reports of a failed last run arrive here and not in prompter.shown, which lets a test tell
    // them from the plain warnings.
    std::vector<runner::ErrorText> runErrors;
    // Declared last because it is built from the members above. The constructor's body fills in
    // the state afterwards, and the context sees those values because it refers to the same
    // object.
    shell::ShellContext context{state,
                                store,
                                prompter,
                                starter,
                                [](const std::string&) { return true; },
                                dir.path() / "Zomar",
                                dir.path(),
                                [this](const runner::ErrorText& e) { runErrors.push_back(e); }};
};

}  // namespace

TEST(ComfortCommands, ThermalRunsComfortThenAmbiqAndVisualLumetra) {
    ExampleCase ex;
    const std::string c = ex.caseDir().string();
    app::runComfortMaps(ex.context, app::ComfortMaps::Thermal);
    EXPECT_EQ(ex.commands(),
              (std::vector<std::string>{"comfort " + c + "/", "ambiq " + c + "/Comfort"}));
    EXPECT_EQ(ex.starter.calls()[0].program, ex.dir.path() / "Zomar" / "COMFORT" / "comfort");

    // A fresh case, so that the starts of the thermal command are not counted with these.
    ExampleCase visual;
    const std::string v = visual.caseDir().string();
    app::runComfortMaps(visual.context, app::ComfortMaps::Visual);
    EXPECT_EQ(visual.commands(), (std::vector<std::string>{"comfort " + v + "/", "lumetra " + v}));
    EXPECT_TRUE(ex.prompter.shown.empty());
    EXPECT_TRUE(visual.prompter.shown.empty());
}

// Both maps are drawn from the last run's results: a run that did not end
// well stops the thermal and the visual command alike, before any program.
TEST(ComfortCommands, AFailedOrMissingRunStopsBothCommands) {
    struct Case {
        const char* what;
        const char* status;  // ECM.Dat, or nullptr for none
        const char* text;
    } cases[] = {
        {"no status file", nullptr,
         "Previous calculation for this case has ended with en error  0 in module ??."},
        {"a failed program", "  -601 Zqv       \r\nTOM\r\n0\r\n",
         "Previous calculation for this case has ended with en error  601 in module Zqv."},
        {"a program that was ended", "   -1       Znod\r\nTOM\r\n0\r\n",
         "Previous calculation for this case has ended with en error  1 in module Znod."},
    };
    for (const Case& k : cases) {
        for (app::ComfortMaps maps : {app::ComfortMaps::Thermal, app::ComfortMaps::Visual}) {
            SCOPED_TRACE(std::string(k.what) +
                         (maps == app::ComfortMaps::Thermal ? ", thermal" : ", visual"));
            ExampleCase ex;
            // Takes away the finished status the constructor left; otherwise the row without a
            // status file would test a good run.
            fs::remove(ex.caseDir() / "ECM.Dat");
            if (k.status) shelltest::writeFile(ex.caseDir() / "ECM.Dat", k.status);
            app::runComfortMaps(ex.context, maps);
            EXPECT_TRUE(ex.starter.calls().empty());
            ASSERT_EQ(ex.runErrors.size(), 1u);
            // The title carries kComfortError, 701, while the code of the failed run appears in
            // the text.
            EXPECT_EQ(ex.runErrors[0].title.find("Error  701"), 0u) << ex.runErrors[0].title;
            // Compares the beginning alone, so anything composeRunError adds after the sentence
            // does not matter.
            EXPECT_EQ(ex.runErrors[0].text.substr(0, std::string(k.text).size()), k.text);
        }
    }
}

TEST(ComfortCommands, NoHourlyValuesOrNoComfortFileIsTold) {
    const std::string told = "No Comfort calculations has been done";
    {
        ExampleCase ex;
        // Gives an output type other than kHourlyValues, 2, which stops the command after the run
        // status was accepted and before the comfort program starts.
        shelltest::writeFile(ex.caseDir() / "OUTPUT.INP", "0\r\n0 \r\n0 \r\n");
        // Comfort files of an earlier hourly run do not make it true that
        // none were computed: the message says what the maps need.
        shelltest::writeFile(ex.caseDir() / "Comfort.GGG", "an earlier run's");
        for (const auto maps : {app::ComfortMaps::Thermal, app::ComfortMaps::Visual}) {
            // Both passes share one ExampleCase, so the first pass's message would otherwise be
            // counted in the second.
            ex.prompter.shown.clear();
            app::runComfortMaps(ex.context, maps);
            EXPECT_TRUE(ex.starter.calls().empty());
            ASSERT_EQ(ex.prompter.shown.size(), 1u);
            EXPECT_EQ(ex.prompter.shown[0].title, "Comfort");
            EXPECT_EQ(ex.prompter.shown[0].text,
                      "Comfort maps need the output type \"Hourly values\" and a run of the case: "
                      "choose it under "
                      "Output and run the case again.");
        }
    }
    {
        ExampleCase ex;
        // The program ends with status 0, writes no file and says nothing, so whyNoComfort adds
        // nothing and the bare sentence is expected. This relies on the example case holding no
        // Comfort.GGG of its own.
        ex.comfortWrites = false;
        app::runComfortMaps(ex.context, app::ComfortMaps::Visual);
        EXPECT_EQ(ex.starter.calls().size(), 1u);  // comfort only
        ASSERT_EQ(ex.prompter.shown.size(), 1u);
        EXPECT_EQ(ex.prompter.shown[0].text, told);
    }
}

TEST(ComfortCommands, AComfortProgramThatCannotStartDrawsNoMaps) {
    ExampleCase ex;
    // With this file present, the file check alone would let the maps be drawn; what stops the
    // command is start() returning false for an outcome that is not Exited.
    shelltest::writeFile(ex.caseDir() / "Comfort.GGG", "an old one");
    platform::ScriptedProgramStarter failing([](const platform::ScriptedProgramStarter::Call&) {
        platform::StartOutcome o;
        o.kind = platform::StartOutcome::Kind::FailedToStart;
        o.message = "Cannot start comfort";
        return o;
    });
    // A second context on the same state and prompter, differing in its starter. The empty last
    // member is the run error callback, which is not needed because the last run ended well.
    shell::ShellContext context{
        ex.state,      ex.store,      ex.prompter, failing, [](const std::string&) { return true; },
        ex.dir.path(), ex.dir.path(), {}};
    app::runComfortMaps(context, app::ComfortMaps::Thermal);
    EXPECT_EQ(failing.calls().size(), 1u);
    ASSERT_EQ(ex.prompter.shown.size(), 1u);
    EXPECT_EQ(ex.prompter.shown[0].text, "Cannot start comfort");
}

TEST(ComfortCommands, TheMainWindowOffersBoth) {
    // The Qt application must exist before the first widget is made.
    shelltest::app();
    ExampleCase ex;
    shell::MainWindow window(ex.context);
    app::connectComfortCommands(window, ex.context);
    EXPECT_TRUE(window.menus().isConnected("M_Comfort"));
    EXPECT_TRUE(window.menus().isConnected("M_VComfort"));
    window.runCommand("M_VComfort");
    // The comfort program and then lumetra, which shows that the connected handler reaches
    // runComfortMaps.
    EXPECT_EQ(ex.starter.calls().size(), 2u);
}

// When the comfort program makes no comfort files, the message says why: what
// it wrote last to its standard error, or its exit status.
TEST(ComfortCommands, AFailedComfortProgramTellsWhy) {
    const std::string told = "No Comfort calculations has been done";
    ExampleCase ex;
    ex.comfortWrites = false;
    ex.comfortEnds.exitCode = 1;
    // The two lines come back in the message with a "\r" before each, and since there are words
    // the exit status 1 is left out.
    ex.comfortEnds.errorOutput =
        "comfort: reading Kmfrtbas.DAT\ncomfort: the section C***ZQV2-S is missing\n";
    app::runComfortMaps(ex.context, app::ComfortMaps::Thermal);
    EXPECT_EQ(ex.commands().size(), 1u);  // no maps
    ASSERT_EQ(ex.prompter.shown.size(), 1u);
    EXPECT_EQ(ex.prompter.shown[0].text,
              told + "\rcomfort: reading Kmfrtbas.DAT\rcomfort: the section C***ZQV2-S is missing");
    // An old Comfort.GGG is no comfort of this run; without words, the status.
    ExampleCase old;
    shelltest::writeFile(old.caseDir() / "Comfort.GGG", "x");
    old.comfortWrites = false;
    // The old file would satisfy the file check, so the status 2 alone must stop the command; with
    // no error output it also becomes the reason told.
    old.comfortEnds.exitCode = 2;
    app::runComfortMaps(old.context, app::ComfortMaps::Visual);
    EXPECT_EQ(old.commands().size(), 1u);
    ASSERT_EQ(old.prompter.shown.size(), 1u);
    EXPECT_EQ(old.prompter.shown[0].text,
              told + "\rThe comfort program ended with the exit status 2.");
}

// A map program that stops on its data is named with its exit status and
// what it said last on its standard error.
TEST(ComfortCommands, AMapProgramThatStopsTellsWhy) {
    for (const auto& [maps, name] : {std::pair{app::ComfortMaps::Thermal, "Ambiq"},
                                     std::pair{app::ComfortMaps::Visual, "Lumetra"}}) {
        ExampleCase ex;
        // The comfort program still ends well and writes its file, so the command goes on to the
        // map program and fails there.
        ex.mapsEnd.exitCode = 1;
        ex.mapsEnd.errorOutput = std::string(name) +
                                 ": Comfort.DDD record 5, item 3: the air temperature 1e+300 C "
                                 "lies outside -100 to 200 C\n";
        app::runComfortMaps(ex.context, maps);
        ASSERT_EQ(ex.prompter.shown.size(), 1u) << name;
        EXPECT_EQ(ex.prompter.shown[0].title, "Comfort");
        // programEndText separates its lines with "\r\n" and indents the quoted ones by two
        // blanks, unlike the comfort program's message. The substr drops the final line feed of
        // the error output, which the message does not repeat.
        EXPECT_EQ(ex.prompter.shown[0].text,
                  std::string(name) + " ended with the exit status 1.\r\nLast lines of " + name +
                      ":\r\n  " +
                      ex.mapsEnd.errorOutput.substr(0, ex.mapsEnd.errorOutput.size() - 1));
    }
}
