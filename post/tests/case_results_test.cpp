// After a run of the example that stops at any chain program, killed at its
// start or failing on an input taken away behind the run, none of the
// results of the good run before it remains in the case; so the comfort
// program, Curvix and the mapping programs, which read those results, find
// none and say that the file is missing.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <set>

#include "examples/tests/example_run.h"
#include "post/comfortmap/core/room.h"
#include "post/viewers/curvix/curvix_data.h"

namespace {

namespace fs = std::filesystem;
using example_test::ExampleRun;

// What program INDEX of the chain reads first, taken away to make it fail.
const char* const kInputOf[] = {"DAT1.DAT", "1.DAT", "5.DAT", "DAT2.DAT", "7.DAT", "9.DAT"};

// Starts the programs of the build, but program STOPAT is killed as it
// starts, or (FAIL) started after its input has gone.
class StoppingStarter : public platform::ProgramStarter {
  public:
    StoppingStarter(int stopAt, bool fail) : stopAt_(stopAt), fail_(fail) {}
    platform::StartOutcome runAndWait(const fs::path& program, const std::vector<std::string>& args,
                                      const fs::path& workdir) override {
        const bool stopped =
            program.filename() ==
            zomar::runner::chainPrograms()[static_cast<std::size_t>(stopAt_)].executable;
        if (stopped && !fail_) {
            platform::StartOutcome killed;
            killed.kind = platform::StartOutcome::Kind::Crashed;
            killed.exitCode = SIGKILL;
            killed.message = program.string() + " was ended by signal 9 (Killed)";
            return killed;
        }
        if (stopped) fs::remove(workdir / kInputOf[stopAt_]);
        return platform::RealProgramStarter().runAndWait(program, args, workdir);
    }

  private:
    int stopAt_;
    bool fail_;
};

// A time before any run of the test.
const fs::file_time_type kLongAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);

}  // namespace

TEST(CaseResults, AfterARunThatStopsNoResultOfTheRunBeforeIsTakenForCurrent) {
    ExampleRun x;
    const std::vector<std::string> inputs = example_test::entriesOf(x.caseDir);
    ExampleRun::Outcome good = x.run();
    ASSERT_EQ(good.result, zomar::runner::RunResult::Completed)
        << (good.told.empty() ? "" : good.told.front());
    ASSERT_EQ(example_test::runUntilFailure(x.caseDir, {COMFORT_EXE}), "");
    // The results of the good run: everything it made in the case.
    std::vector<std::string> results;
    for (const std::string& name : example_test::entriesOf(x.caseDir))
        if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) results.push_back(name);
    for (const char* made : {"9.DAT", "Kmfrtbas.DAT", "Vol_load.txt", "Surf_tmp.TXT", "Zqv.lis",
                             "Comfort.GGG", "Comfort.DDD"})
        ASSERT_NE(std::find(results.begin(), results.end(), made), results.end()) << made;
    const fs::path kept = x.copy.path / "after-the-good-run";
    fs::copy(x.caseDir, kept, fs::copy_options::recursive);

    for (int stopAt = 0; stopAt < zomar::runner::kChainPrograms; ++stopAt) {
        for (bool fail : {false, true}) {
            const std::string program =
                zomar::runner::chainPrograms()[static_cast<std::size_t>(stopAt)].name;
            SCOPED_TRACE(program +
                         (fail ? " fails on a missing input" : " is killed as it starts"));
            // The case as the good run left it, every file of it from long ago.
            fs::remove_all(x.caseDir);
            fs::copy(kept, x.caseDir, fs::copy_options::recursive);
            for (const auto& e : fs::directory_iterator(x.caseDir))
                fs::last_write_time(e.path(), kLongAgo);

            StoppingStarter starter(stopAt, fail);
            const ExampleRun::Outcome stopped = x.run(starter);
            ASSERT_EQ(stopped.result, zomar::runner::RunResult::Failed);
            ASSERT_EQ(stopped.told.size(), 1u);
            EXPECT_NE(stopped.told[0].find(program), std::string::npos) << stopped.told[0];
            // A program killed before it wrote a line has no last lines; none
            // of an earlier run's listing are shown for it.
            if (!fail) {
                EXPECT_EQ(stopped.told[0].find("Last lines"), std::string::npos) << stopped.told[0];
            }

            for (const std::string& name : results) {
                const fs::path file = x.caseDir / name;
                std::error_code ec;
                if (!fs::exists(fs::symlink_status(file))) continue;
                EXPECT_GT(fs::last_write_time(file, ec), kLongAgo + std::chrono::hours(1))
                    << name << " is the old one";
            }

            // The comfort program finds no base file or no surface temperatures.
            const platform::StartOutcome comfort = platform::RealProgramStarter().runAndWait(
                COMFORT_EXE, {x.caseDir.string() + "/"}, x.caseDir);
            EXPECT_TRUE(comfort.ok() && comfort.exitCode != 0) << comfort.message;
            EXPECT_NE(comfort.errorOutput.find("is missing"), std::string::npos)
                << comfort.errorOutput;
            EXPECT_FALSE(fs::exists(x.caseDir / "Comfort.GGG"));
            // Curvix finds no table of the zones' hours.
            curvix::DiagramInput input;
            std::string detail;
            EXPECT_EQ(curvix::READ_DIAGRAM_INPUT(x.caseDir, input, detail), curvix::kInputMissing);
            EXPECT_NE(detail.find("Vol_load.txt: the file does not exist"), std::string::npos)
                << detail;
            // Ambiq and Lumetra find no comfort room.
            std::vector<std::string> errors;
            comfortmap::readRoomFile(x.caseDir / "Comfort.GGG", comfortmap::Program::Ambiq,
                                     [&](const std::string& e) { errors.push_back(e); });
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].rfind("Can't open", 0), 0u) << errors[0];
            EXPECT_THROW(
                comfortmap::readRoomFile(x.caseDir / "Comfort.GGG", comfortmap::Program::Lumetra,
                                         [](const std::string&) {}),
                comfortmap::FatalExit);
            EXPECT_FALSE(fs::exists(x.caseDir / "Comfort.DDD"));
        }
    }
}
