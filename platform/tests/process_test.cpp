#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/testing/processes.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class Starter : public ::testing::Test {
  protected:
    platform::testing::TempFolder folder_{"zplatform_run"};
    fs::path dir_ = folder_.path();
    platform::RealProgramStarter starter_;
};

TEST_F(Starter, ExitStatusIsReported) {
    for (int code : {0, 3, 255}) {
        auto out = starter_.runAndWait("/bin/sh", {"-c", "exit " + std::to_string(code)}, dir_);
        EXPECT_EQ(out.kind, platform::StartOutcome::Kind::Exited);
        EXPECT_TRUE(out.ok());
        EXPECT_EQ(out.exitCode, code);
    }
}

TEST_F(Starter, ArgumentsArePassedAsTheyAreWithoutAShell) {
    // The child writes its arguments, one per line, into its working directory.
    const std::string script = "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt";
    auto out = starter_.runAndWait(
        "/bin/sh", {"-c", script, "sh", "two words", "$HOME", "a;b", "*", ""}, dir_);
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(platform::readLines(dir_ / "args.txt"),
              (std::vector<std::string>{"two words", "$HOME", "a;b", "*", ""}));
}

// A relative program path counts from the caller's directory, not from the
// child's working directory (an installation root given as "install").
TEST_F(Starter, RelativeProgramPathIsTakenFromTheCallersDirectory) {
    const fs::path program = dir_ / "bin" / "probe";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\npwd > where.txt\n";
    fs::permissions(program, fs::perms::owner_all);
    fs::create_directories(dir_ / "case");
    const fs::path relative = fs::relative(program, fs::current_path());
    ASSERT_TRUE(relative.is_relative());
    auto out = starter_.runAndWait(relative, {}, dir_ / "case");
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(platform::readLines(dir_ / "case" / "where.txt").at(0),
              fs::canonical(dir_ / "case").string());
}

TEST_F(Starter, FailedStartsNameTheCommand) {
    auto missing = starter_.runAndWait(dir_ / "no-such-program", {}, dir_);
    EXPECT_EQ(missing.kind, platform::StartOutcome::Kind::FailedToStart);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message.find("no-such-program"), std::string::npos) << missing.message;

    std::ofstream(dir_ / "notexec") << "#!/bin/sh\nexit 0\n";
    auto notExec = starter_.runAndWait(dir_ / "notexec", {}, dir_);
    EXPECT_EQ(notExec.kind, platform::StartOutcome::Kind::FailedToStart);

    auto badDir = starter_.runAndWait("/bin/sh", {"-c", "exit 0"}, dir_ / "missing-dir");
    EXPECT_EQ(badDir.kind, platform::StartOutcome::Kind::FailedToStart);
    EXPECT_NE(badDir.message.find("missing-dir"), std::string::npos) << badDir.message;
}

TEST_F(Starter, CrashIsReportedWithTheSignal) {
    auto out = starter_.runAndWait("/bin/sh", {"-c", "kill -SEGV $$"}, dir_);
    EXPECT_EQ(out.kind, platform::StartOutcome::Kind::Crashed);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.exitCode, SIGSEGV);
    EXPECT_NE(out.message.find("/bin/sh"), std::string::npos) << out.message;
}

TEST(ScriptedStarter, RecordsCallsAndReturnsTheScriptedOutcome) {
    platform::ScriptedProgramStarter s([](const platform::ScriptedProgramStarter::Call& c) {
        platform::StartOutcome o;
        o.exitCode = c.args.empty() ? 9 : 0;
        return o;
    });
    EXPECT_EQ(s.runAndWait("/opt/zomar/WZOMAR/znod", {"/p/case1/"}, "/p/case1").exitCode, 0);
    EXPECT_EQ(s.runAndWait("/opt/zomar/WZOMAR/zkf", {}, "/p").exitCode, 9);
    ASSERT_EQ(s.calls().size(), 2u);
    EXPECT_EQ(s.calls()[0].program, fs::path("/opt/zomar/WZOMAR/znod"));
    EXPECT_EQ(s.calls()[0].args, std::vector<std::string>{"/p/case1/"});
    EXPECT_EQ(s.calls()[0].workdir, fs::path("/p/case1"));
}

TEST(Clock, LocalNowIsAValidDateAndTime) {
    auto now = platform::localNow();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.year == tm.tm_year + 1900 || now.year + 1 == tm.tm_year + 1900);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    EXPECT_LE(now.second, 60);
}

}  // namespace

// What a program writes to its standard error is passed on and its end kept,
// also when it is more than the pipe holds and when the program has left a
// process behind that keeps the pipe open.
TEST_F(Starter, TheEndOfTheStandardErrorIsKept) {
    auto out = starter_.runAndWait(
        "/bin/sh", {"-c", "echo first >&2; echo 'cannot write 9.DAT' >&2; exit 1"}, dir_);
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.errorOutput, "first\ncannot write 9.DAT\n");

    auto much = starter_.runAndWait(
        "/bin/sh", {"-c", "i=0; while [ $i -lt 3000 ]; do echo line $i >&2; i=$((i+1)); done"},
        dir_);
    ASSERT_TRUE(much.ok()) << much.message;
    EXPECT_EQ(much.errorOutput.size(), platform::StartOutcome::kErrorOutputKept);
    EXPECT_TRUE(much.errorOutput.ends_with("line 2998\nline 2999\n"));

    // The process left behind holds the standard error pipe open. Its
    // standard output goes to /dev/null: the test's own output, left open,
    // would keep the test runner waiting the 10 s that the starter must not.
    const auto started = std::chrono::steady_clock::now();
    auto behind =
        starter_.runAndWait("/bin/sh", {"-c", "sleep 10 >/dev/null & echo gone >&2"}, dir_);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_EQ(behind.errorOutput, "gone\n");
}

namespace {

using platform::testing::processRunning;

// The process number that a started program wrote into FILE.
pid_t awaitPid(const fs::path& file) {
    const std::optional<std::string> line = platform::testing::awaitFileLine(file);
    if (!line) ADD_FAILURE() << "nothing written to " << file;
    return line ? std::stoi(*line) : 0;
}

// A program that tells its process number and then waits until it is ended.
std::vector<std::string> waitingProgram() {
    return {"-c", "echo $$ > pid.txt; exec sleep 600"};
}

}  // namespace

// The signal that ended a program tells whether it crashed on its own or was
// ended from outside (the user, the system, a resource limit).
TEST_F(Starter, ACrashIsToldFromAnEndFromOutside) {
    const struct {
        const char* signal;
        bool crash;
    } cases[] = {{"SEGV", true},  {"ABRT", true}, {"FPE", true},  {"BUS", true},  {"TERM", false},
                 {"KILL", false}, {"INT", false}, {"HUP", false}, {"XFSZ", false}};
    for (const auto& c : cases) {
        const auto out =
            starter_.runAndWait("/bin/sh", {"-c", std::string("kill -") + c.signal + " $$"}, dir_);
        ASSERT_EQ(out.kind, platform::StartOutcome::Kind::Crashed) << c.signal;
        EXPECT_EQ(out.crashedOnItsOwn(), c.crash) << c.signal;
    }
    EXPECT_FALSE(starter_.runAndWait("/bin/sh", {"-c", "exit 1"}, dir_).crashedOnItsOwn());
}

TEST_F(Starter, ProgramsStartedHereAreEndedOnRequest) {
    platform::StartOutcome outcome;
    std::thread waiting([&] { outcome = starter_.runAndWait("/bin/sh", waitingProgram(), dir_); });
    const pid_t program = awaitPid(dir_ / "pid.txt");
    platform::endStartedPrograms();
    waiting.join();
    EXPECT_EQ(outcome.kind, platform::StartOutcome::Kind::Crashed);
    EXPECT_EQ(outcome.exitCode, SIGTERM);
    EXPECT_FALSE(processRunning(program));
    platform::endStartedPrograms();  // nothing runs: nothing happens
}

// A process that starts a program and is then ended by a signal ends the
// program first (SIGTERM, SIGINT, SIGHUP: before it goes itself) or has it
// ended by the system (SIGKILL, which no process can act on), and itself
// ends as the signal would end it.
TEST_F(Starter, AProgramEndsWithTheProcessThatStartedIt) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(dir_ / "pid.txt");
        const pid_t starter = ::fork();
        ASSERT_GE(starter, 0);
        if (starter == 0) {
            platform::endStartedProgramsOnSignals();
            platform::RealProgramStarter().runAndWait("/bin/sh", waitingProgram(), dir_);
            ::_exit(0);
        }
        const pid_t program = awaitPid(dir_ / "pid.txt");
        ASSERT_TRUE(processRunning(program));
        ::kill(starter, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(starter, &status, 0), starter);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        if (sig == SIGKILL)
            EXPECT_TRUE(platform::testing::awaitProcessEnd(program));
        else
            EXPECT_FALSE(processRunning(program));  // ended before its starter was
        if (processRunning(program)) ::kill(program, SIGKILL);
    }
}

// Under an EndDeferral the signal ends the program at once but the process
// only once its work has told what was ended: that work goes on (and starts
// no program more), and the process then ends as the signal would have. A
// second signal ends it at once, however long the work takes.
TEST_F(Starter, UnderAnEndDeferralTheProcessGoesOnlyWhenItsWorkHasToldWhatWasEnded) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (bool twice : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (twice ? ", twice" : ""));
            for (const char* f : {"pid.txt", "told.txt", "second.txt"}) fs::remove(dir_ / f);
            const pid_t starter = ::fork();
            ASSERT_GE(starter, 0);
            if (starter == 0) {
                platform::endStartedProgramsOnSignals();
                {
                    platform::EndDeferral deferral;
                    const platform::StartOutcome out = platform::RealProgramStarter().runAndWait(
                        "/bin/sh", waitingProgram(), dir_);
                    const platform::StartOutcome second = platform::RealProgramStarter().runAndWait(
                        "/bin/sh", {"-c", "echo started > second.txt"}, dir_);
                    std::string told = out.kind == platform::StartOutcome::Kind::Crashed
                                           ? "ended by " + std::to_string(out.exitCode)
                                           : "not ended";
                    told += "; pending " + std::to_string(platform::pendingEndSignal());
                    told += second.kind == platform::StartOutcome::Kind::FailedToStart
                                ? "; no second program"
                                : "; a second program";
                    platform::atomicWrite(dir_ / "told.txt", told + "\n",
                                          platform::Durability::remadeByRerun);
                    if (twice)
                        for (;;) ::pause();  // work that would never end
                }
                platform::endByPendingSignal();
                ::_exit(0);
            }
            const pid_t program = awaitPid(dir_ / "pid.txt");
            ::kill(starter, sig);
            const std::optional<std::string> told =
                platform::testing::awaitFileLine(dir_ / "told.txt");
            ASSERT_TRUE(told.has_value());
            EXPECT_EQ(*told, "ended by 15; pending " + std::to_string(sig) + "; no second program");
            EXPECT_FALSE(processRunning(program));
            EXPECT_FALSE(fs::exists(dir_ / "second.txt"));
            if (twice) ::kill(starter, sig);
            int status = 0;
            ASSERT_EQ(::waitpid(starter, &status, 0), starter);
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), sig);
        }
    }
}

// Started under nohup, the process keeps ignoring the hang-up.
TEST_F(Starter, AnIgnoredSignalStaysIgnored) {
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        ::signal(SIGHUP, SIG_IGN);
        platform::endStartedProgramsOnSignals();
        platform::RealProgramStarter().runAndWait("/bin/sh", waitingProgram(), dir_);
        ::_exit(0);
    }
    const pid_t program = awaitPid(dir_ / "pid.txt");
    ::kill(starter, SIGHUP);
    ::kill(starter, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(starter, &status, 0), starter);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(processRunning(program));
}

namespace {

// Run in a child process, whose signal dispositions and limits the test
// program does not share: the exit status is 0 when WORK returned "", and
// what WORK returned is in CHILD.txt.
std::string inAChild(const fs::path& dir, const std::function<std::string()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string said = work();
        try {
            platform::atomicWrite(dir / "child.txt", said, platform::Durability::remadeByRerun);
        } catch (const std::exception&) {
            ::_exit(2);
        }
        ::_exit(said.empty() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return "the child was lost";
    if (!WIFEXITED(status))
        return "the child was ended by signal " + std::to_string(WTERMSIG(status));
    return WEXITSTATUS(status) == 0 ? "" : platform::readBytes(dir / "child.txt");
}

}  // namespace

// Past the file-size limit a write of the process fails with its reason
// instead of ending the process; a program it starts begins with the
// ordinary disposition of that signal all the same.
TEST_F(Starter, AFileSizeLimitIsAFailedWriteNotAnEnd) {
    const std::string said = inAChild(dir_, [&]() -> std::string {
        platform::failWritesBeyondFileSizeLimit();
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string problems;
        try {
            platform::atomicWrite(dir_ / "big.txt", std::string(10000, 'x'),
                                  platform::Durability::remadeByRerun);
            problems += "the write did not fail; ";
        } catch (const std::runtime_error& e) {
            if (std::string(e.what()) !=
                "Cannot write " + (dir_ / "big.txt").string() + ": File too large")
                problems += std::string("the write said ") + e.what() + "; ";
        }
        const platform::StartOutcome out = platform::RealProgramStarter().runAndWait(
            "/bin/sh", {"-c", "exec head -c 10000 /dev/zero > big.bin"}, dir_);
        if (out.kind != platform::StartOutcome::Kind::Crashed || out.exitCode != SIGXFSZ)
            problems += "the started program was not ended by the limit's signal; ";
        if (out.crashedOnItsOwn()) problems += "the limit was taken for a crash; ";
        return problems;
    });
    // The limit's signal would have ended the child without a word.
    EXPECT_EQ(said, "");
}
