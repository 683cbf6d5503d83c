// The post-processing programs as a user gets them: the build is installed
// with "cmake --install" into a fresh root, the installed front end prepares
// the shipped example and runs the installed chain on it, the installed
// comfort program writes its comfort files, and then each windowed post
// program is started from its installation folder on the example, on the
// offscreen platform, as the front end starts it. Each must still be running
// a few seconds later (at its first dialog or view), with nothing on its
// standard error but the platform's own notes and the lines of its start-up
// log, and it is ended with SIGTERM. So a program that an installation
// leaves without a font, a resource, a library or a file beside it is caught.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/testing/temp_folder.h"
#include "post/tests/windowed_child.h"

namespace fs = std::filesystem;
using posttest::platformNote;
using posttest::Running;
using posttest::startWindowed;

namespace {

// Runs PROGRAM with ARGS in WORKDIR and waits; it must exit with 0.
void runToTheEnd(const fs::path& program, const std::vector<std::string>& args,
                 const fs::path& workdir) {
    platform::RealProgramStarter starter;
    const platform::StartOutcome outcome = starter.runAndWait(program, args, workdir);
    ASSERT_TRUE(outcome.ok()) << program << ": " << outcome.message;
    ASSERT_EQ(outcome.exitCode, 0) << program;
}

}  // namespace

TEST(InstalledPrograms, EachPostProgramStartsOnTheExampleAndEndsOnSigterm) {
    // A fresh folder for the installation, removed at the end.
    const platform::testing::TempFolder temp("zomar_installed");
    const fs::path root = temp / "install";
    runToTheEnd(ZOMAR_CMAKE_COMMAND, {"--install", ZOMAR_BINARY_DIR, "--prefix", root.string()},
                temp.path());

    // The example as the installed front end runs it.
    const fs::path work = temp / "work";
    fs::create_directories(work);
    fs::copy(root / "ZOMARPROJ", work / "ZOMARPROJ", fs::copy_options::recursive);
    runToTheEnd(root / "mwzomar", {"--activate-example", work.string()}, work);
    const fs::path project = work / "ZOMARPROJ" / "example";
    runToTheEnd(root / "mwzomar", {"--run", project.string(), "case1", "--root", root.string()},
                work);
    const fs::path caseDir = project / "case1";
    const std::string caseArg = caseDir.string() + "/";

    // The comfort program runs to its end and leaves both comfort files.
    runToTheEnd(root / "COMFORT" / "comfort", {caseArg}, caseDir);
    ASSERT_TRUE(platform::findFile(caseDir, "Comfort.GGG"));
    ASSERT_TRUE(platform::findFile(caseDir, "Comfort.DDD"));

    // The windowed programs with the arguments the front end gives them.
    struct Program {
        std::string name;
        fs::path executable;
        std::vector<std::string> args;
        std::vector<std::string> ownLines;  // what its start-up log writes
    };
    const std::vector<std::string> checking = {"", " Checking data - may take some time"};
    const Program programs[] = {
        {"ambiq", root / "COMFORT" / "ambiq", {caseDir.string() + "/Comfort"}, checking},
        {"lumetra", root / "COMFORT" / "lumetra", {caseDir.string()}, checking},
        {"curvix", root / "DIAGRAM" / "curvix", {caseArg}, {}},
        {"vistor", root / "WZOMAR" / "vistor", {caseArg}, {}},
    };
    std::vector<Running> running;
    for (const Program& p : programs) {
        ASSERT_TRUE(fs::is_regular_file(p.executable)) << p.executable;
        running.push_back(
            startWindowed(p.name, p.executable, p.args, caseDir, temp / (p.name + ".err")));
        ASSERT_GT(running.back().pid, 0) << p.name;
    }

    // A few seconds for each to get to its first dialog or view: none may
    // end by itself meanwhile.
    for (int tenth = 0; tenth < 30; ++tenth) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (Running& r : running) r.hasEnded();
    }
    for (Running& r : running) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.hasEnded()) << "ended by itself with status " << r.status << ":\n"
                                   << platform::readBytes(r.stderrFile);
        if (!r.ended) ::kill(r.pid, SIGTERM);
    }
    for (Running& r : running) {
        SCOPED_TRACE(r.name);
        // SIGTERM ends it; should it not, it is killed rather than waited on.
        for (int tenth = 0; tenth < 300 && !r.hasEnded(); ++tenth)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!r.hasEnded()) {
            ::kill(r.pid, SIGKILL);
            ::waitpid(r.pid, &r.status, 0);
            ADD_FAILURE() << "did not end on SIGTERM";
        }
    }
    for (std::size_t k = 0; k < running.size(); ++k) {
        SCOPED_TRACE(running[k].name);
        const int status = running[k].status;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        const std::string err = platform::readBytes(running[k].stderrFile);
        const auto& own = programs[k].ownLines;
        for (const std::string& line : platform::splitLines(err)) {
            const bool expected =
                platformNote(line) || std::find(own.begin(), own.end(), line) != own.end();
            EXPECT_TRUE(expected) << "on standard error: \"" << line << "\"\n" << err;
        }
    }
}
