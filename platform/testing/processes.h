// For tests of started programs: waiting, without a time limit of the
// behaviour under test, for what another process does.
//
// A program under test tells that it has started by writing a line (its
// process number) into a file; awaitFileLine waits for that line.
// processRunning tells whether a process still runs, awaitProcessEnd waits
// until it has ended. The waits give up after a minute, which no correct run
// comes near: a failure then, not a measure of speed.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace platform::testing {

inline constexpr std::chrono::minutes kGiveUpAfter{1};

// The first line of FILE once it has been written whole; nothing when no
// line came within the time.
inline std::optional<std::string> awaitFileLine(const std::filesystem::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(file);
        std::string line;
        if (std::getline(in, line) && !line.empty() && in.good()) return line;
        ::usleep(10000);
    }
    return std::nullopt;
}

// Whether process PID still runs (one that has ended and that nobody has
// waited for yet does not).
inline bool processRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    const char state =
        close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
    return state != 'Z' && state != 'X';
}

// Waits until process PID has ended; false when it still ran at the end of
// the time.
inline bool awaitProcessEnd(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (processRunning(pid)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ::usleep(10000);
    }
    return true;
}

}  // namespace platform::testing
