// For tests of file faults: a piece of a test run as a normal user.
//
// Root reads and writes files whose mode forbids it, so a test that makes a
// file unreadable (chmod 000) sees nothing wrong when the suite runs as root.
// runAsNormalUser forks, drops root's privileges in the child for good (to
// the user and group 65534, "nobody") and runs the work there; run by a
// normal user, the child keeps that user. The work returns a text, which the
// child sends back through a pipe for the test to check: gtest assertions
// made in the child would be lost with it.
//
// The files the child is to write must belong to that user:
// giveToNormalUser hands a folder tree over before the child runs.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace platform::testing {

inline constexpr uid_t kNobody = 65534;

// The user and group the child runs as.
inline uid_t normalUser() {
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}
inline gid_t normalGroup() {
    return ::geteuid() == 0 ? static_cast<gid_t>(kNobody) : ::getegid();
}

// Makes PATH and everything below it the normal user's (root only: a normal
// user owns what it made). Links are changed themselves, not followed.
inline void giveToNormalUser(const std::filesystem::path& path) {
    if (::geteuid() != 0) return;
    namespace fs = std::filesystem;
    [[maybe_unused]] const int top = ::lchown(path.c_str(), normalUser(), normalGroup());
    std::error_code ec;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        [[maybe_unused]]
        const int r = ::lchown(it->path().c_str(), normalUser(), normalGroup());
}

struct ChildReport {
    bool ran = false;  // the child ran as the normal user and the work returned
    std::string text;  // what the work returned, or why the child did not run it
};

// Runs WORK in a child process as the normal user and returns its text.
inline ChildReport runAsNormalUser(const std::function<std::string()>& work) {
    ChildReport report;
    int fds[2];
    if (::pipe(fds) != 0) {
        report.text = "no pipe to the child";
        return report;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        report.text = "the child could not be started";
        return report;
    }
    if (child == 0) {
        ::close(fds[0]);
        std::string text;
        int status = 0;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(normalGroup()) != 0 ||
                                 ::setuid(normalUser()) != 0 || ::setuid(0) == 0)) {
            text = "the child could not drop root's privileges";
            status = 2;
        } else {
            try {
                text = work();
            } catch (const std::exception& e) {
                text = std::string("the work threw: ") + e.what();
                status = 3;
            } catch (...) {
                text = "the work threw";
                status = 3;
            }
        }
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::close(fds[1]);
        // No exit handlers: they belong to the parent's test program.
        ::_exit(status);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        report.text = "the child was lost";
        return report;
    }
    report.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!WIFEXITED(status)) report.text += " (the child ended by a signal)";
    return report;
}

}  // namespace platform::testing
