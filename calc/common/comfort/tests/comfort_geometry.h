// Corners of the axis-parallel rectangles that comfort-zone fixtures are made of.
#pragma once

#include <array>
#include <utility>
#include <vector>

namespace comfort_test {

// The four corners of the rectangle from LO to HI, which is flat on one axis.
inline std::vector<std::array<double, 3>> rectCorners(std::array<double, 3> lo,
                                                      std::array<double, 3> hi) {
    int flat = 0;
    for (int a = 0; a < 3; ++a)
        if (lo[static_cast<std::size_t>(a)] == hi[static_cast<std::size_t>(a)]) flat = a;
    const auto u = static_cast<std::size_t>((flat + 1) % 3),
               v = static_cast<std::size_t>((flat + 2) % 3);
    std::vector<std::array<double, 3>> c;
    for (auto [a, b] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        auto p = lo;
        p[u] = a ? hi[u] : lo[u];
        p[v] = b ? hi[v] : lo[v];
        c.push_back(p);
    }
    return c;
}

}  // namespace comfort_test
