// Starting programs: an argument vector (never a shell), a working directory,
// and an outcome that tells a normal exit from a failed start or a crash.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct StartOutcome {
    enum class Kind {
        Exited,         // the program ran and exited; exitCode holds its status
        FailedToStart,  // the program could not be started (missing, not executable)
        Crashed         // the program was ended by a signal (exitCode holds it)
    };
    Kind kind = Kind::Exited;
    int exitCode = 0;     // exit status for Exited, signal number for Crashed
    std::string message;  // for FailedToStart and Crashed: what happened, naming the command
    // The end of what the program wrote to its standard error (at most the
    // last kErrorOutputKept bytes), which the starter also passes on to its
    // own standard error: a program that stops tells why there.
    std::string errorOutput;
    static constexpr std::size_t kErrorOutputKept = 4096;

    bool ok() const { return kind == Kind::Exited; }
    // For Crashed: whether the signal is one that a fault of the program
    // raises (a bad memory access, an abort, an arithmetic trap), rather than
    // one that ends a program from outside (a user's or the system's kill, a
    // hang-up, a resource limit).
    bool crashedOnItsOwn() const;
};

// PROGRAM as an absolute path: a relative one is taken from the caller's
// working directory. A starter uses this before the child changes into its
// own working directory, where a relative path would name another file.
std::filesystem::path absoluteProgram(const std::filesystem::path& program);

// Starts a program and waits until it ends. One interface with a real and a
// scripted implementation, so callers can be tested without child processes;
// the front end adds one that waits through its event loop.
class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // PROGRAM is a path to the executable (a relative path counts from the
    // caller's working directory, never from WORKDIR); ARGS the arguments
    // after the program name; WORKDIR the working directory of the child.
    virtual StartOutcome runAndWait(const std::filesystem::path& program,
                                    const std::vector<std::string>& args,
                                    const std::filesystem::path& workdir) = 0;
};

// Forks and executes the program directly (no shell) and waits for it. The
// program is ended when the thread that started it ends (so also when the
// starting process is killed), and endStartedPrograms ends it on request.
class RealProgramStarter : public ProgramStarter {
  public:
    StartOutcome runAndWait(const std::filesystem::path& program,
                            const std::vector<std::string>& args,
                            const std::filesystem::path& workdir) override;
};

// Ends (SIGTERM) every program that a RealProgramStarter of this process has
// started and that still runs. Safe to call from a signal handler.
void endStartedPrograms();

// From now on, SIGTERM, SIGINT and SIGHUP to this process first end the
// programs it started (and wait until they have ended), then end the process
// as the signal would have. A signal that is ignored when this is called
// (a start under nohup) stays ignored. Called once at the start of a program
// that starts others.
void endStartedProgramsOnSignals();

// While an EndDeferral lives, a SIGTERM, SIGINT or SIGHUP that
// endStartedProgramsOnSignals handles ends the started programs as before
// but not yet this process: the signal is kept (pendingEndSignal), so that
// the caller can leave its files in a true state and say what was ended,
// and then endByPendingSignal(). A second signal ends the process at once.
// For the thread that runs the work; one at a time.
class EndDeferral {
  public:
    EndDeferral();
    ~EndDeferral();
    EndDeferral(const EndDeferral&) = delete;
    EndDeferral& operator=(const EndDeferral&) = delete;
};

// The signal that an EndDeferral kept; 0 when none came.
int pendingEndSignal();

// Ends this process as the kept signal would have (its exit status tells
// the signal); returns when no signal is kept.
void endByPendingSignal();

// From now on a write beyond the file-size limit of this process (ulimit -f)
// fails with its reason ("File too large"), which the writer reports, instead
// of ending the process by SIGXFSZ without a word. Called once at the start
// of every program that writes files.
void failWritesBeyondFileSizeLimit();

// Runs a callback in place of a program; records every call.
class ScriptedProgramStarter : public ProgramStarter {
  public:
    struct Call {
        std::filesystem::path program;
        std::vector<std::string> args;
        std::filesystem::path workdir;
    };
    using Script = std::function<StartOutcome(const Call&)>;

    explicit ScriptedProgramStarter(Script script) : script_(std::move(script)) {}
    StartOutcome runAndWait(const std::filesystem::path& program,
                            const std::vector<std::string>& args,
                            const std::filesystem::path& workdir) override;
    const std::vector<Call>& calls() const { return calls_; }

  private:
    Script script_;
    std::vector<Call> calls_;
};

}  // namespace platform
