#include "platform/process.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

std::filesystem::path absoluteProgram(const std::filesystem::path& program) {
    if (program.empty() || program.is_absolute()) return program;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(program, ec);
    return ec ? program : p.lexically_normal();
}

StartOutcome RealProgramStarter::runAndWait(const std::filesystem::path& program,
                                            const std::vector<std::string>& args,
                                            const std::filesystem::path& workdir) {
    StartOutcome out;
    // The child changes into WORKDIR before it executes the program, so a
    // relative program path is made absolute here, from our own directory.
    const std::string prog = absoluteProgram(program).string();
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

}  // namespace platform
