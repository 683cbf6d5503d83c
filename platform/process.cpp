#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

std::filesystem::path absoluteProgram(const std::filesystem::path& program) {
    if (program.empty() || program.is_absolute()) return program;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(program, ec);
    return ec ? program : p.lexically_normal();
}

bool StartOutcome::crashedOnItsOwn() const {
    if (kind != Kind::Crashed) return false;
    switch (exitCode) {
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGABRT:
        case SIGTRAP:
        case SIGSYS:
            return true;
        default:
            return false;
    }
}

namespace {

// The programs started here that still run, for endStartedPrograms: a few
// slots, one per program that runs at the same time (the front end runs one).
constexpr int kRunningSlots = 16;
std::atomic<pid_t> running[kRunningSlots];

int rememberRunning(pid_t pid) {
    for (int i = 0; i < kRunningSlots; ++i) {
        pid_t none = 0;
        if (running[i].compare_exchange_strong(none, pid)) return i;
    }
    return -1;
}

void forgetRunning(int slot) {
    if (slot >= 0) running[slot].store(0);
}

// The process whose work an EndDeferral holds (0: none), and the signal kept
// for it. A child between its fork and its exec runs the handler too: it is
// not the deferring process and ends at once.
std::atomic<pid_t> deferring{0};
std::atomic<int> pendingSignal{0};

// Ends the process as signal SIG does by default.
void endAs(int sig) {
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
}

// SIGTERM, SIGINT, SIGHUP: the started programs go first, then this process
// (or, under an EndDeferral, the work of the process after it has told what
// was ended).
void endOnSignal(int sig) {
    const int saved = errno;
    endStartedPrograms();
    int none = 0;
    if (deferring.load() == ::getpid() && pendingSignal.compare_exchange_strong(none, sig)) {
        // The thread that waits for the program sees it end.
        errno = saved;
        return;
    }
    for (int i = 0; i < kRunningSlots; ++i) {
        const pid_t pid = running[i].load();
        if (pid <= 0) continue;
        // Until it has ended; its status stays for the thread that waits for it.
        siginfo_t info;
        while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 &&
               errno == EINTR) {
        }
    }
    // Delivered as soon as this handler returns and the signal is unblocked.
    endAs(sig);
    errno = saved;
}

// Passes what arrives on FD on to our standard error and keeps its end in
// KEPT, until the child PID has ended; returns the child's wait status. A
// process the child left behind that holds the pipe open does not keep the
// wait from ending.
int waitKeepingErrorOutput(pid_t pid, int fd, std::string& kept) {
    auto take = [&](const char* data, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t w = ::write(STDERR_FILENO, data + done, size - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += static_cast<std::size_t>(w);
        }
        kept.append(data, size);
        if (kept.size() > StartOutcome::kErrorOutputKept)
            kept.erase(0, kept.size() - StartOutcome::kErrorOutputKept);
    };
    char buffer[4096];
    int status = 0;
    bool open = true;
    for (;;) {
        if (open) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            if (ready > 0) {
                const ssize_t r = ::read(fd, buffer, sizeof buffer);
                if (r > 0) {
                    take(buffer, static_cast<std::size_t>(r));
                    continue;
                }
                if (r == 0 || errno != EINTR) open = false;
            } else if (ready < 0 && errno != EINTR) {
                open = false;
            }
        }
        const pid_t done = ::waitpid(pid, &status, open ? WNOHANG : 0);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
    }
    // What the child wrote just before it ended.
    if (open) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ssize_t r;
        while ((r = ::read(fd, buffer, sizeof buffer)) > 0)
            take(buffer, static_cast<std::size_t>(r));
    }
    return status;
}

}  // namespace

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

    // The child reports a failed chdir or exec through a close-on-exec pipe,
    // writes its standard error into a second pipe that is read here, and
    // waits on a third until it is among the running programs, so that a
    // signal that ends this process from then on ends the program first.
    int pipefd[2] = {-1, -1};
    int errfd[2] = {-1, -1};
    int gofd[2] = {-1, -1};
    const auto failedStart = [&]() {
        const int err = errno;
        for (int fd : {pipefd[0], pipefd[1], errfd[0], errfd[1], gofd[0], gofd[1]})
            if (fd >= 0) ::close(fd);
        out.kind = StartOutcome::Kind::FailedToStart;
        out.message = "Cannot start " + prog + ": " + std::strerror(err);
        return out;
    };
    // A run that is being ended starts nothing more.
    if (pendingEndSignal() != 0) {
        out.kind = StartOutcome::Kind::FailedToStart;
        out.message = "Not started: the run was interrupted (" +
                      std::string(strsignal(pendingEndSignal())) + ")";
        return out;
    }
    if (::pipe2(pipefd, O_CLOEXEC) != 0 || ::pipe2(errfd, O_CLOEXEC) != 0 ||
        ::pipe2(gofd, O_CLOEXEC) != 0)
        return failedStart();
    const pid_t parent = ::getpid();
    // The signals that end the programs wait until the child is among them.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before);
    pid_t pid = ::fork();
    if (pid < 0) {
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return failedStart();
    }
    if (pid == 0) {
        ::close(pipefd[0]);
        ::close(errfd[0]);
        ::close(gofd[1]);
        ::dup2(errfd[1], STDERR_FILENO);
        // The program ends with the thread that started it, also when that
        // thread's process is killed; when that has happened already, it
        // does not start at all.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        // The program starts with the ordinary dispositions of the signals
        // that end it, whatever this process made of them.
        struct sigaction dfl{};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXFSZ}) ::sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Nothing to read: the starter ended before it let the program start.
        char go = 0;
        ssize_t got;
        do {
            got = ::read(gofd[0], &go, 1);
        } while (got < 0 && errno == EINTR);
        if (got != 1) ::_exit(127);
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
    const int slot = rememberRunning(pid);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (pendingEndSignal() != 0) ::kill(pid, SIGTERM);
    // Our read end stays open until the byte is written, so that a child
    // that has ended already cannot make the write raise SIGPIPE here.
    const char go = 1;
    ssize_t sent;
    do {
        sent = ::write(gofd[1], &go, 1);
    } while (sent < 0 && errno == EINTR);
    ::close(gofd[0]);
    ::close(gofd[1]);
    ::close(pipefd[1]);
    ::close(errfd[1]);
    int childErr = 0;
    ssize_t n;
    do {
        n = ::read(pipefd[0], &childErr, sizeof childErr);
    } while (n < 0 && errno == EINTR);
    ::close(pipefd[0]);
    const int status = waitKeepingErrorOutput(pid, errfd[0], out.errorOutput);
    forgetRunning(slot);
    ::close(errfd[0]);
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

void endStartedPrograms() {
    for (int i = 0; i < kRunningSlots; ++i) {
        const pid_t pid = running[i].load();
        if (pid > 0) ::kill(pid, SIGTERM);
    }
}

EndDeferral::EndDeferral() {
    deferring.store(::getpid());
}

EndDeferral::~EndDeferral() {
    deferring.store(0);
}

int pendingEndSignal() {
    return pendingSignal.load();
}

void endByPendingSignal() {
    if (const int sig = pendingSignal.load(); sig != 0) endAs(sig);
}

void endStartedProgramsOnSignals() {
    struct sigaction action{};
    action.sa_handler = endOnSignal;
    // Under an EndDeferral the handler returns: what it interrupted goes on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&action.sa_mask, sig);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal the caller's starter made us ignore (nohup) stays ignored.
        struct sigaction before{};
        if (::sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &action, nullptr);
    }
}

void failWritesBeyondFileSizeLimit() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

StartOutcome ScriptedProgramStarter::runAndWait(const std::filesystem::path& program,
                                                const std::vector<std::string>& args,
                                                const std::filesystem::path& workdir) {
    calls_.push_back({program, args, workdir});
    return script_(calls_.back());
}

}  // namespace platform
