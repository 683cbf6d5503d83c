// For tests of what an ended run leaves: a writer of a file in a process
// that is killed in the middle of its write.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/files.h"

namespace zc::testing {

// Writes part of FILE through the one writer in a child process that is
// then killed, as a program that is ended while it writes: the temporary
// file of FILE stays beside it, FILE itself as it was.
inline void killedWriter(const std::filesystem::path& file) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::AtomicFileWriter out(file, platform::Durability::remadeByRerun);
        out.write("half");
        out.flush();
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace zc::testing
