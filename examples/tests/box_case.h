// A one-zone box as a case of the example project: 8 x 6 x 2.7 m with a
// south window of 6 m x 2 m (12 m2) and lightweight walls (plywood, mineral
// wool, gypsum board), its floor on the ground; the example's other inputs.
// Used by the thermal benchmark and the tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace box_case {

namespace fs = std::filesystem;

// One element record of SURFACE.INP: the name, then 29 fields each on a
// line of its own after a TAB.
inline std::vector<std::string> element(const std::string& name,
                                        const std::vector<std::string>& fields) {
    std::vector<std::string> out = {name};
    for (std::size_t i = 0; i < 29; ++i) out.push_back("\t" + (i < fields.size() ? fields[i] : ""));
    return out;
}

// The box's elements: the south facade of 8 m with its window, the other
// walls of wall type 6 ("Light wall"), the roof of type 2, the floor of 3.
inline std::vector<std::string> elements() {
    std::vector<std::string> all;
    auto add = [&](const std::vector<std::string>& e) {
        all.insert(all.end(), e.begin(), e.end());
    };
    // shape, zenith, azimuth, x, y, z, front, back, A..F, wall, abs f, abs b, emis f, emis b,
    // window type, curtain, hole wall, hole abs f, abs b, emis f, emis b, hole window type, hole
    // curtain, leakage
    add(element("South", {"2",   "90", "0",   "6", "0", "0",  "0",  "1",  "8",  "2.7",
                          "0.4", "1",  "2.4", "7", "6", "70", "40", "90", "90", "",
                          "",    "",   "",    "",  "",  "",   "2",  "",   "0.5"}));
    add(element("North",
                {"0",  "90", "180", "0",  "8", "0", "0", "1", "8", "2.7", "", "", "", "",   "6",
                 "70", "40", "90",  "90", "",  "",  "",  "",  "",  "",    "", "", "", "0.5"}));
    add(element("East",
                {"0",  "90", "90", "6",  "8", "0", "0", "1", "6", "2.7", "", "", "", "",   "6",
                 "70", "40", "90", "90", "",  "",  "",  "",  "",  "",    "", "", "", "0.5"}));
    add(element("West",
                {"0",  "90", "270", "0",  "0", "0", "0", "1", "6", "2.7", "", "", "", "",   "6",
                 "70", "40", "90",  "90", "",  "",  "",  "",  "",  "",    "", "", "", "0.5"}));
    add(element("Roof",
                {"0",  "0",  "0",  "6",  "0", "2.7", "0", "1", "8", "6", "", "", "", "",   "2",
                 "85", "40", "90", "90", "",  "",    "",  "",  "",  "",  "", "", "", "0.3"}));
    add(element("Floor",
                {"0",  "180", "0",  "0",  "0", "0", "-1", "1", "8", "6", "", "", "", "", "3",
                 "70", "50",  "90", "90", "",  "",  "",   "",  "",  "",  "", "", "", "0"}));
    return all;
}

// Adds wall type 6, "Light wall", to the project's WALLS.LIB (before its
// window library is made).
inline void addLightWall(const fs::path& project) {
    auto walls = platform::readLines(project / "WALLS.LIB");
    walls.insert(walls.end(), {"6\tLight wall", "\t9\t12", "\t6\t150", "\t8\t13"});
    platform::writeLinesAtomic(project / "WALLS.LIB", walls, platform::Durability::remadeByRerun);
}

// The box as case DIR: a copy of the example's case EXAMPLE with the box's
// elements, one air zone, no advection and no fans.
inline void makeCase(const fs::path& example, const fs::path& dir) {
    fs::copy(example, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    platform::writeLinesAtomic(dir / "SURFACE.INP", elements(),
                               platform::Durability::remadeByRerun);
    platform::writeLinesAtomic(dir / "FLUIDS.INP", {"1\t1"}, platform::Durability::remadeByRerun);
    platform::writeLinesAtomic(dir / "ADVCONN.INP", {}, platform::Durability::remadeByRerun);
    platform::writeLinesAtomic(dir / "FORCEVEN.INP", {"0\t1\t0"},
                               platform::Durability::remadeByRerun);
}

}  // namespace box_case
