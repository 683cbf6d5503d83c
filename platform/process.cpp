#include "platform/process.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

StartOutcome RealProgramStarter::runAndWait(const std::filesystem::path& program,
                                            const std::vector<std::string>& args,
                                            const std::filesystem::path& workdir) {
    StartOutcome out;
    const std::string prog = program.string();
    std::vector<std::string> argvStore;
    argvStore.push_back(prog);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string dir = workdir.string();

    // The child reports a failed chdir or exec through a close-on-exec pipe.
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) {
        out.kind = StartOutcome::Kind::FailedToStart;
        out.message = "Cannot start " + prog + ": " + std::strerror(errno);
        return out;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        out.kind = StartOutcome::Kind::FailedToStart;
        out.message = "Cannot start " + prog + ": " + std::strerror(errno);
        return out;
    }
    if (pid == 0) {
        ::close(pipefd[0]);
        int err = 0;
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
            err = errno;
        } else {
            ::execv(prog.c_str(), argv.data());
            err = errno;
        }
        ssize_t ignored = ::write(pipefd[1], &err, sizeof err);
        (void)ignored;
        ::_exit(127);
    }
    ::close(pipefd[1]);
    int childErr = 0;
    ssize_t n;
    do {
        n = ::read(pipefd[0], &childErr, sizeof childErr);
    } while (n < 0 && errno == EINTR);
    ::close(pipefd[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof childErr)) {
        out.kind = StartOutcome::Kind::FailedToStart;
        out.message = "Cannot start " + prog + " in " + dir + ": " + std::strerror(childErr);
        return out;
    }
    if (WIFSIGNALED(status)) {
        out.kind = StartOutcome::Kind::Crashed;
        out.exitCode = WTERMSIG(status);
        out.message = prog + " was ended by signal " + std::to_string(out.exitCode) + " (" +
                      strsignal(out.exitCode) + ")";
        return out;
    }
    out.kind = StartOutcome::Kind::Exited;
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

StartOutcome ScriptedProgramStarter::runAndWait(const std::filesystem::path& program,
                                                const std::vector<std::string>& args,
                                                const std::filesystem::path& workdir) {
    calls_.push_back({program, args, workdir});
    return script_(calls_.back());
}

bool openWithDesktop(const std::string& fileOrUrl) {
    pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Detach from our process group so the viewer outlives nothing of ours.
        ::setsid();
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        const char* argv[] = {"xdg-open", fileOrUrl.c_str(), nullptr};
        ::execvp("xdg-open", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    int status = 0;
    // xdg-open returns at once after handing the file over.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
