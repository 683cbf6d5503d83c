// A minimal timing harness for the benchmarks: runs a body until at least a
// given time has passed and prints the mean time per call.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>

namespace bench {

inline void run(const char* name, const std::function<void()>& body, double minSeconds = 0.5) {
    using clock = std::chrono::steady_clock;
    body();  // warm up
    long calls = 0;
    const auto start = clock::now();
    double elapsed = 0;
    do {
        body();
        ++calls;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < minSeconds);
    std::printf("%-44s %12.3f us/call  (%ld calls)\n", name,
                1e6 * elapsed / static_cast<double>(calls), calls);
}

}  // namespace bench
