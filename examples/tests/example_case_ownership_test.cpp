// A run owns its case, on the example with the chain programs of the build:
// it writes nothing outside the case through a link in it, a second run of
// the case waits for none and is refused, and a front end that is ended
// ends the program it started.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>

#include "examples/tests/example_run.h"
#include "frontend/runner/case_results.h"
#include "frontend/runner/run_status.h"
#include "platform/testing/normal_user.h"
#include "platform/testing/processes.h"

namespace {

namespace fs = std::filesystem;
using example_test::ExampleRun;

// What the preparation, the six programs and the comfort program write in
// the case folder.
const std::vector<std::string> kCaseFiles = {"DAT1.DAT",
                                             "DAT2.DAT",
                                             "DAT3.DAT",
                                             "DAT4.DAT",
                                             "ECM.Dat",
                                             "1.DAT",
                                             "2.DAT",
                                             "3.DAT",
                                             "4.DAT",
                                             "5.DAT",
                                             "6.DAT",
                                             "7.DAT",
                                             "8.DAT",
                                             "9.DAT",
                                             "Kmfrtbas.DAT",
                                             "Znod.lis",
                                             "Zkf.lis",
                                             "Zpix.lis",
                                             "Zcon.lis",
                                             "Zrad.lis",
                                             "Zqv.lis",
                                             "MonthlySummary.TXT",
                                             "Vol_load.txt",
                                             "Surf_tmp.TXT",
                                             "OuterSurf_tmp.TXT",
                                             "Air_flows.TXT",
                                             "Comfort.GGG",
                                             "Comfort.DDD"};
// The temporary names that earlier builds of the programs wrote through.
const std::vector<std::string> kEarlierTemporaries = {
    "9.DAT.tmp",         "Vol_load.txt.tmp",       "Surf_tmp.TXT.tmp", "OuterSurf_tmp.TXT.tmp",
    "Air_flows.TXT.tmp", "MonthlySummary.TXT.tmp", "Comfort.GGG.new",  "Comfort.DDD.new"};

// A link in the case folder (and Wndw.Lib's in the project folder) for each
// file that is written, each pointing to a file of the user's outside the
// project: after the run every file of the user is as it was, and no link is
// left where a file was written. Once through the front end's run (which
// also clears the earlier temporary names), once with the programs started
// one by one (their own writers, without the front end's clearing of old
// results). As a normal user, who may write the files the links point to.
TEST(CaseOwnership, ALinkInTheCaseLeadsNoWriteOutOfIt) {
    for (bool frontEnd : {true, false}) {
        SCOPED_TRACE(frontEnd ? "through the front end's run" : "the programs one by one");
        ExampleRun x;
        const fs::path home = x.copy.path / "home";
        fs::create_directories(home);
        struct Victim {
            std::string content;  // what the user's file holds
            bool written;         // a file is written where the link is
        };
        std::map<fs::path, Victim> victims;  // by link
        auto plant = [&](const fs::path& link, const std::string& content, bool written) {
            const fs::path victim = home / ("victim-" + link.filename().string());
            platform::atomicWrite(victim, content, platform::Durability::remadeByRerun);
            fs::remove(link);
            fs::create_symlink(victim, link);
            victims[link] = {content, written};
        };
        for (const std::string& name : kCaseFiles)
            plant(x.caseDir / name, "the user's own " + name + "\n", true);
        for (const std::string& name : kEarlierTemporaries)
            plant(x.caseDir / name, "the user's own " + name + "\n", frontEnd);
        plant(x.copy.project / "Wndw.Lib", "the user's window library\n", true);
        if (frontEnd)
            plant(x.caseDir / "THERMAL.INP", "XXXXXX\r\n", true);  // the flags are read through it
        x.copyBuild();
        platform::testing::giveToNormalUser(x.copy.path);

        const platform::testing::ChildReport child =
            platform::testing::runAsNormalUser([&]() -> std::string {
                if (frontEnd) {
                    const ExampleRun::Outcome out = x.run();
                    if (out.result != zomar::runner::RunResult::Completed)
                        return "the run failed: " +
                               (out.told.empty() ? std::string("?") : out.told.front());
                } else {
                    example_test::prepareCase(x.copy.project, x.caseDir);
                    const fs::path& w = x.wzomar;
                    const std::string failed = example_test::runUntilFailure(
                        x.caseDir,
                        {w / "znod", w / "zkf", w / "zpix", w / "zcon", w / "zrad", w / "zqv"});
                    if (!failed.empty()) return "the chain failed: " + failed;
                }
                const std::string comfort =
                    example_test::runUntilFailure(x.caseDir, {x.root / "COMFORT" / "comfort"});
                return comfort.empty() ? "" : "comfort failed: " + comfort;
            });
        ASSERT_TRUE(child.ran) << child.text;
        EXPECT_EQ(child.text, "");
        for (const auto& [link, victim] : victims) {
            EXPECT_EQ(platform::readBytes(home / ("victim-" + link.filename().string())),
                      victim.content)
                << link;
            if (victim.written) {
                EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link)))
                    << link << " is still a link";
            }
        }
        // The results are there, as files of the case.
        for (const char* made : {"9.DAT", "Zqv.lis", "Vol_load.txt", "Kmfrtbas.DAT", "Comfort.DDD"})
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(x.caseDir / made))) << made;
        EXPECT_EQ(platform::readLines(x.caseDir / "ECM.Dat").at(0), "    0        Zqv");
    }
}

// The files of CASEDIR that a run leaves whole, by name, with their bytes:
// every regular file but the run status, the recalculation flags, the
// listings (in place from their program's start, with the time of their run)
// and the temporary files of writers that were ended.
std::map<std::string, std::string> wholeFiles(const fs::path& caseDir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(caseDir)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || platform::isTemporaryName(name) || name == "ECM.Dat" ||
            name == "THERMAL.INP" || e.path().extension() == ".lis")
            continue;
        files[name] = platform::readBytes(e.path());
    }
    return files;
}

// Starts PROGRAM on CASEDIR as the calculation form does and kills it
// (SIGKILL) as soon as it begins a file of its own under a temporary name
// (not the status or its listing, which are in place at once). The name of
// that temporary file, or "" when the program ended without one.
std::string killAtItsFirstFile(const char* program, const fs::path& caseDir) {
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || ::inotify_add_watch(watch, caseDir.c_str(), IN_CREATE) < 0) {
        ADD_FAILURE() << "no watch on " << caseDir;
        return "";
    }
    const std::string arg = caseDir.string() + "/";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (::chdir(caseDir.c_str()) != 0) ::_exit(126);
        ::execl(program, program, arg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string begun;
    const auto deadline = std::chrono::steady_clock::now() + platform::testing::kGiveUpAfter;
    alignas(inotify_event) char buffer[4096];
    while (begun.empty() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = ev->len > 0 ? ev->name : "";
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
                if (!platform::isTemporaryName(name) || name.starts_with(".ECM.Dat.") ||
                    name.find(".lis.tmp") != std::string::npos)
                    continue;
                ::kill(pid, SIGKILL);
                begun = name;
                break;
            }
        }
        int status = 0;
        if (begun.empty() && ::waitpid(pid, &status, WNOHANG) == pid) {
            ::close(watch);
            return "";  // ended without a file of its own
        }
    }
    if (begun.empty()) ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(watch);
    return begun;
}

// A program killed while it writes, at every program of the chain and the
// comfort program: every file in the case under its own name is whole, as
// the programs before it left it or as the killed one finished it, and the
// next run of the case completes with the files of a run that was never
// killed.
TEST(CaseOwnership, AProgramKilledWhileItWritesLeavesNoHalfFileAndTheNextRunCompletes) {
    ExampleRun x;
    ASSERT_EQ(x.run().result, zomar::runner::RunResult::Completed);
    ASSERT_EQ(example_test::runUntilFailure(x.caseDir, {COMFORT_EXE}), "");
    const std::map<std::string, std::string> complete = wholeFiles(x.caseDir);

    // The case after each program: the prepared case, then the six chain
    // programs and comfort one after the other.
    const std::vector<const char*> programs = {ZNOD_EXE, ZKF_EXE, ZPIX_EXE,   ZCON_EXE,
                                               ZRAD_EXE, ZQV_EXE, COMFORT_EXE};
    zomar::runner::ProgramMarks all;
    all.fill(true);
    const auto fromThePreparation = [&] {
        zomar::runner::removeRunResults(x.caseDir, all);
        zomar::runner::resetRunStatus(x.caseDir);
    };
    fromThePreparation();
    std::vector<std::map<std::string, std::string>> after = {wholeFiles(x.caseDir)};
    for (const char* program : programs) {
        ASSERT_EQ(example_test::runUntilFailure(x.caseDir, {program}), "");
        after.push_back(wholeFiles(x.caseDir));
    }
    ASSERT_EQ(after.back(), complete);  // the programs one by one run as the front end does

    for (std::size_t p = 0; p < programs.size(); ++p) {
        SCOPED_TRACE(fs::path(programs[p]).filename().string());
        fromThePreparation();
        for (std::size_t q = 0; q < p; ++q)
            ASSERT_EQ(example_test::runUntilFailure(x.caseDir, {programs[q]}), "");
        const std::string begun = killAtItsFirstFile(programs[p], x.caseDir);
        EXPECT_NE(begun, "") << "no file begun under a temporary name";

        const std::map<std::string, std::string>& before = after[p];
        const std::map<std::string, std::string>& finished = after[p + 1];
        const std::map<std::string, std::string> left = wholeFiles(x.caseDir);
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(left.contains(name)) << name << " is gone";
        for (const auto& [name, bytes] : left) {
            const bool asBefore = before.contains(name) && before.at(name) == bytes;
            const bool asFinished = finished.contains(name) && finished.at(name) == bytes;
            EXPECT_TRUE(asBefore || asFinished)
                << name << " (" << bytes.size() << " bytes) is half a file; the killed program "
                << "had begun " << begun;
        }

        const ExampleRun::Outcome next = x.run();
        ASSERT_EQ(next.result, zomar::runner::RunResult::Completed)
            << (next.told.empty() ? std::string("?") : next.told.front());
        ASSERT_EQ(example_test::runUntilFailure(x.caseDir, {COMFORT_EXE}), "");
        EXPECT_EQ(wholeFiles(x.caseDir), complete);
        for (const std::string& name : example_test::entriesOf(x.caseDir))
            EXPECT_FALSE(platform::isTemporaryName(name)) << name;
    }
}

// ---------------------------------------------------------------- the front end
#ifdef ZOMAR_MWZOMAR

// "mwzomar --run" started in the background on the example, its standard
// output and error into a pipe, as when its output is piped on; under a
// file-size limit of LIMIT bytes when LIMIT is not 0, the signal of that
// limit left at its default.
struct FrontEnd {
    pid_t pid = -1;
    int out = -1;
    std::string text;  // what came through the pipe so far

    explicit FrontEnd(const ExampleRun& x, rlim_t limit = 0) {
        const std::vector<std::string> args = {ZOMAR_MWZOMAR, "--run",  x.copy.project.string(),
                                               "case1",       "--root", x.root.string()};
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            ::signal(SIGXFSZ, SIG_DFL);
            if (limit > 0) {
                const rlimit l{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &l);
            }
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(ZOMAR_MWZOMAR, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out = fds[0];
    }
    // Waits for its end; the wait status.
    int wait() {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) ADD_FAILURE() << "the front end was lost";
        pid = -1;
        return status;
    }
    // Everything that came through the pipe, once every writer has closed it.
    const std::string& said() {
        char buffer[4096];
        for (ssize_t n; out >= 0 && (n = ::read(out, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }
    ~FrontEnd() {
        if (out >= 0) ::close(out);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Puts a stand-in for chain program INDEX into X's WZOMAR that tells its
// process number in HOLD/started and waits until HOLD/go is made, then
// becomes the program of the build.
void holdProgram(const ExampleRun& x, int index, const fs::path& hold) {
    fs::create_directories(hold);
    const fs::path stand =
        x.wzomar / zomar::runner::chainPrograms()[static_cast<std::size_t>(index)].executable;
    fs::remove(stand);
    platform::atomicWrite(
        stand,
        "#!/bin/sh\necho $$ > '" + (hold / "started").string() + "'\nwhile [ ! -e '" +
            (hold / "go").string() + "' ]; do sleep 0.01; done\nexec '" +
            example_test::builtChainPrograms()[static_cast<std::size_t>(index)].string() +
            "' \"$@\"\n",
        platform::Durability::remadeByRerun);
    fs::permissions(stand, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

pid_t awaitStart(const fs::path& hold) {
    const std::optional<std::string> line = platform::testing::awaitFileLine(hold / "started");
    if (!line) ADD_FAILURE() << "the held program did not start";
    return line ? std::stoi(*line) : 0;
}

std::string exitText(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "?";
}

// Two runs of one case at once: the one that comes second is refused at
// once, says which process calculates the case and touches nothing; the
// first runs to its end.
TEST(CaseOwnership, OfTwoRunsOfOneCaseAtOnceOneRunsTheOtherIsRefused) {
    ExampleRun x;
    const fs::path hold = x.copy.path / "hold";
    holdProgram(x, 0, hold);
    FrontEnd first(x);
    awaitStart(hold);  // the first run has prepared the case and started Znod
    const std::string statusBefore = platform::readBytes(x.caseDir / "ECM.Dat");
    const auto dat1Before = fs::last_write_time(x.caseDir / "DAT1.DAT");

    FrontEnd second(x);
    const int secondEnd = second.wait();
    EXPECT_EQ(exitText(secondEnd), "exit 1");
    const std::string said = second.said();
    EXPECT_NE(said.find("The case " + x.caseDir.string() + " is being calculated by process " +
                        std::to_string(first.pid) + " (mwzomar)."),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Run not started."), std::string::npos) << said;
    EXPECT_EQ(platform::readBytes(x.caseDir / "ECM.Dat"), statusBefore);
    EXPECT_EQ(fs::last_write_time(x.caseDir / "DAT1.DAT"), dat1Before);

    platform::atomicWrite(hold / "go", "", platform::Durability::remadeByRerun);
    const int firstEnd = first.wait();
    EXPECT_EQ(exitText(firstEnd), "exit 0") << first.said();
    EXPECT_NE(first.said().find("all 6 programs succeeded"), std::string::npos) << first.said();
}

// A front end that is killed while a program runs leaves no lock behind: the
// next run is not refused, and it leaves no temporary file of the writers in
// the case, neither the killed run's nor one that an ended writer left.
TEST(CaseOwnership, AfterAKilledRunTheNextRunsAndLeavesNoTemporaryFile) {
    ExampleRun x;
    const fs::path hold = x.copy.path / "hold";
    holdProgram(x, 5, hold);
    FrontEnd killed(x);
    const pid_t program = awaitStart(hold);
    ::kill(killed.pid, SIGKILL);
    EXPECT_EQ(exitText(killed.wait()), std::string("signal ") + strsignal(SIGKILL));
    // The program it had started goes with it.
    EXPECT_TRUE(platform::testing::awaitProcessEnd(program));
    // What writers that were ended in the middle of their files leave.
    for (const char* left :
         {".Vol_load.txt.tmpQ1w2E3", ".Kmfrtbas.DAT.tmpZ9y8X7", ".Zqv.lis.tmpAAAAAA"})
        platform::atomicWrite(x.caseDir / left, "half a file", platform::Durability::remadeByRerun);

    for (std::size_t p = 0; p < example_test::builtChainPrograms().size(); ++p) {
        const fs::path link = x.wzomar / zomar::runner::chainPrograms()[p].executable;
        fs::remove(link);
        fs::create_symlink(example_test::builtChainPrograms()[p], link);
    }
    FrontEnd next(x);
    EXPECT_EQ(exitText(next.wait()), "exit 0") << next.said();
    EXPECT_NE(next.said().find("all 6 programs succeeded"), std::string::npos) << next.said();
    for (const std::string& name : example_test::entriesOf(x.caseDir))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// A front end ended by SIGTERM, SIGINT or SIGHUP ends the program it runs
// before it goes itself, so no program goes on in a case that nobody owns;
// the status then tells the run that did not end (here the program was ended
// before it could write its own), and the front end says what it ended.
TEST(CaseOwnership, AnEndedFrontEndEndsItsProgramFirst) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        ExampleRun x;
        const fs::path hold = x.copy.path / "hold";
        holdProgram(x, 1, hold);
        FrontEnd ended(x);
        const pid_t program = awaitStart(hold);
        ::kill(ended.pid, sig);
        const std::string said = ended.said();
        EXPECT_EQ(exitText(ended.wait()), std::string("signal ") + strsignal(sig));
        EXPECT_FALSE(platform::testing::processRunning(program));
        platform::atomicWrite(hold / "go", "",
                              platform::Durability::remadeByRerun);  // nobody is left to go on
        EXPECT_TRUE(said.ends_with("\nRun interrupted; Zkf was ended\n")) << said;
        const std::vector<std::string> status = platform::readLines(x.caseDir / "ECM.Dat");
        ASSERT_EQ(status.size(), 3u);
        EXPECT_EQ(status[0], "   -1        Zkf");
        EXPECT_TRUE(status[1].ends_with(" Module Zkf was ended: the run was interrupted"))
            << status[1];
        EXPECT_EQ(platform::readBytes(x.caseDir / "THERMAL.INP"), "XXXXXX\r\n");
    }
}

// A file-size limit (ulimit -f) stops the run with the file named and the
// system's reason, wherever it is reached: in the preparation (whose files
// then stay as they were) or in a chain program, whose listing and status
// tell it. The front end is not ended by the limit's signal.
TEST(CaseOwnership, AFileSizeLimitStopsTheRunWithItsReason) {
    struct Case {
        const char* what;
        rlim_t limit;
        std::vector<std::string> told;
    } cases[] = {
        {"in the preparation",
         4096,
         {"Cannot write " /* the prepared file */, ": File too large",
          "Run ended: no program was started; the case could not be prepared."}},
        {"in a chain program",
         40960,
         {"Znod  succeeded", "FAILED", ": File too large", "Run ended at a failed program"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExampleRun x;
        FrontEnd run(x, c.limit);
        const std::string said = run.said();
        EXPECT_EQ(exitText(run.wait()), "exit 1") << said;
        for (const std::string& part : c.told)
            EXPECT_NE(said.find(part), std::string::npos) << part << " in:\n" << said;
        for (const std::string& name : example_test::entriesOf(x.caseDir))
            EXPECT_FALSE(platform::isTemporaryName(name)) << name;
        if (c.limit == 4096) {
            for (const char* dat : {"DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"})
                EXPECT_FALSE(fs::exists(x.caseDir / dat)) << dat;
        }
    }
}

// A run that fails after it removed the last run's results leaves none of
// them marked current: the status names the program that failed (one that
// could not start, one stopped by a full disk) and the flags of the
// programs whose results went are "X" again, so what reads the status
// afterwards (the comfort maps) tells that the last run did not end well.
TEST(CaseOwnership, AFailedRunLeavesNoResultMarkedCurrent) {
    struct Case {
        const char* what;
        bool programsMissing;
        rlim_t limit;
        const char* module;  // that failed
        const char* told;    // part of the status's message
    } cases[] = {
        {"the programs are missing", true, 0, "Znod",
         "Module Znod could not be started: Cannot start "},
        {"a full disk in a chain program", false, 40960, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExampleRun x;
        ASSERT_EQ(x.run().result, zomar::runner::RunResult::Completed);
        ASSERT_EQ(platform::readBytes(x.caseDir / "THERMAL.INP"), "------\r\n");
        if (c.programsMissing)
            for (const auto& e : fs::directory_iterator(x.wzomar)) fs::remove(e.path());
        FrontEnd run(x, c.limit);
        const std::string said = run.said();
        EXPECT_EQ(exitText(run.wait()), "exit 1") << said;
        zomar::runner::RunStatus status;
        EXPECT_FALSE(zomar::runner::readRunStatus(x.caseDir, status)) << said;
        if (c.module) {
            EXPECT_EQ(status.module, c.module);
        }
        EXPECT_NE(status.message.find(c.told), std::string::npos) << status.message;
        EXPECT_EQ(platform::readBytes(x.caseDir / "THERMAL.INP"), "XXXXXX\r\n");
        for (const char* gone : {"Zqv.lis", "Vol_load.txt", "9.DAT"})
            EXPECT_FALSE(fs::exists(x.caseDir / gone)) << gone;
    }
}

// A run ended by a signal after a program succeeded has told that much
// where its output goes, a pipe included: each line of its progress is
// written when it happens.
TEST(CaseOwnership, TheProgressOfARunEndedBySignalReachesAPipe) {
    for (int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        ExampleRun x;
        const fs::path hold = x.copy.path / "hold";
        holdProgram(x, 1, hold);  // Zkf waits, Znod has succeeded
        FrontEnd run(x);
        awaitStart(hold);
        ::kill(run.pid, sig);
        const std::string said = run.said();
        EXPECT_EQ(exitText(run.wait()), std::string("signal ") + strsignal(sig));
        for (const char* line :
             {"Project ", "Prepared DAT1.DAT to DAT4.DAT in ", "  Znod  succeeded\n"})
            EXPECT_NE(said.find(line), std::string::npos) << line << " in:\n" << said;
    }
}

#endif  // ZOMAR_MWZOMAR

}  // namespace
