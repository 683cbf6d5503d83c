// Runs a check as a user who is not root, so that a file's mode means to it
// what it means to the users of the program: root may write a file of mode
// 444. Run by root, the check runs in a child process that has given up root
// for the user and group "nobody" (65534), after the folders it works in
// have been given to that user; run by a normal user, it runs in place.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>

namespace geometrytest {

// CHECK returns "" when it passed, else what went wrong. FOLDERS (with what
// they hold) belong to the user before the check runs.
inline std::string asNormalUser(const std::vector<std::filesystem::path>& folders,
                                const std::function<std::string()>& check) {
    if (::geteuid() != 0) return check();
    constexpr uid_t kNobody = 65534;
    for (const auto& folder : folders) {
        if (::chown(folder.c_str(), kNobody, kNobody) != 0) return "cannot give " + folder.string() + " away";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return "cannot give " + entry.path().string() + " away";
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "no child process";
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string result;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            result = "cannot give up root";
        else
            result = check();
        std::size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = ::write(pipeFds[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(pipeFds[1]);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check's process did not end normally";
    return result;
}

}  // namespace geometrytest
