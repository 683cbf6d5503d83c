// A windowed post-processing program started as the front end starts it:
// in a process of its own, in a given working folder, on the offscreen
// platform, its standard error going to a file the test reads.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace posttest {

namespace fs = std::filesystem;

struct Running {
    std::string name;
    pid_t pid = -1;
    fs::path stderrFile;
    bool ended = false;
    int status = 0;

    // Whether it has ended (without waiting).
    bool hasEnded() {
        if (!ended && ::waitpid(pid, &status, WNOHANG) == pid) ended = true;
        return ended;
    }
    // Its standard error so far (nothing before the child has made the file).
    std::string errorOutput() const {
        std::error_code ec;
        return fs::exists(stderrFile, ec) ? platform::readBytes(stderrFile) : std::string();
    }
    // Waits until its standard error holds TEXT or it has ended, and gives
    // its standard error then. The wait has no bound of its own but a limit
    // for a program that hangs (the test fails then), so the outcome does
    // not depend on the machine's speed.
    std::string waitForError(const std::string& text) {
        for (int tenth = 0; tenth < 1200; ++tenth) {
            const std::string err = errorOutput();
            if (err.find(text) != std::string::npos || hasEnded()) return err;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return errorOutput();
    }
    // Ends it with SIGTERM (SIGKILL should it not end) and waits for it.
    void end() {
        if (hasEnded()) return;
        ::kill(pid, SIGTERM);
        for (int tenth = 0; tenth < 300 && !hasEnded(); ++tenth)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!hasEnded()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ended = true;
        }
    }
};

// Starts PROGRAM with ARGS in WORKDIR, its standard error to STDERR_FILE.
inline Running startWindowed(const std::string& name, const fs::path& program,
                             const std::vector<std::string>& args, const fs::path& workdir,
                             const fs::path& stderrFile) {
    Running r;
    r.name = name;
    r.stderrFile = stderrFile;
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The test's environment on the offscreen platform.
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) vars.emplace_back(*e);
    vars.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string errPath = stderrFile.string(), dir = workdir.string();
    r.pid = ::fork();
    if (r.pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int out = ::open("/dev/null", O_WRONLY);
        if (err < 0 || out < 0 || ::dup2(err, 2) < 0 || ::dup2(out, 1) < 0 ||
            ::chdir(dir.c_str()) != 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return r;
}

// What the offscreen platform and Qt write on their own, whatever the
// program does.
inline bool platformNote(const std::string& line) {
    for (const char* note : {"QStandardPaths: ", "This plugin does not support", "qt.qpa."})
        if (line.rfind(note, 0) == 0) return true;
    return false;
}

}  // namespace posttest
