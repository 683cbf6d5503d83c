// Comfort rooms for the tests of the mapping programs' fields: a box of six
// rectangles, optionally with a window in a wall, written as Comfort.GGG and
// Comfort.DDD through the shared codecs and read back by the programs' reader.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/comfort/comfort_data.h"
#include "calc/common/comfort/tests/comfort_geometry.h"
#include "calc/common/core/tests/test_dir.h"
#include "platform/files.h"
#include "post/comfortmap/core/room.h"

namespace cmtest {

// An axis-parallel rectangle from LO to HI (flat on one axis), four corners.
inline zc::ComfortSurfaceData rect(int side, int kind, std::array<double, 3> lo,
                                   std::array<double, 3> hi) {
    zc::ComfortSurfaceData s;
    s.side = side;
    s.kind = kind;
    s.absorptivity = 0.5;
    s.emissivity = 0.9;
    s.corners = comfort_test::rectCorners(lo, hi);
    s.ncorner = 4;
    return s;
}

// The six surfaces of a box LX x LY x LZ: walls x = 0, x = LX, y = 0,
// y = LY, then floor and ceiling. Walls face outdoors (side 0), floor and
// ceiling another zone (side 1).
inline std::vector<zc::ComfortSurfaceData> box(double lx, double ly, double lz) {
    return {rect(0, 1, {0, 0, 0}, {0, ly, lz}), rect(0, 1, {lx, 0, 0}, {lx, ly, lz}),
            rect(0, 1, {0, 0, 0}, {lx, 0, lz}), rect(0, 1, {0, ly, 0}, {lx, ly, lz}),
            rect(1, 1, {0, 0, 0}, {lx, ly, 0}), rect(1, 1, {0, 0, lz}, {lx, ly, lz})};
}

// Puts a window (kind 6, side 0) from LO to HI into surface WALL: the wall
// becomes an outline of ten corners (outline and hole) and the window
// follows it.
inline void addWindow(std::vector<zc::ComfortSurfaceData>& s, std::size_t wall,
                      std::array<double, 3> lo, std::array<double, 3> hi) {
    auto window = rect(0, 6, lo, hi);
    auto& w = s[wall];
    std::vector<std::array<double, 3>> c = w.corners;
    c.push_back(c[0]);
    for (const auto& p : window.corners) c.push_back(p);
    c.push_back(window.corners[0]);
    w.corners = c;
    w.ncorner = static_cast<int>(c.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(wall) + 1, window);
}

inline zc::ComfortFileHead head(std::vector<zc::ComfortSurfaceData> surfaces,
                                double rotation = 0.0) {
    zc::ComfortFileHead h;
    h.title = "Test room";
    h.zone = 1;
    h.rotation = rotation;
    h.surfaces = std::move(surfaces);
    return h;
}

inline void writeRoomFile(const std::filesystem::path& file, const zc::ComfortFileHead& h,
                          int ndays) {
    auto lines = zc::comfortHeadRecords(h);
    lines.push_back(zc::comfortDaysRecord(ndays));
    platform::writeLinesAtomic(file, lines, platform::Durability::remadeByRerun);
}

// An hour with every surface at TEMP degC and no radiation.
inline zc::ComfortHourRecord uniformHour(int nsurf, double temp) {
    zc::ComfortHourRecord r;
    r.month = 1;
    r.day = 1;
    r.hour = 1;
    r.airTemp = temp;
    r.surfaces.assign(static_cast<std::size_t>(nsurf), {0.0, temp, 0.0});
    return r;
}

inline void writeHourFile(const std::filesystem::path& file, int nsurf,
                          const std::vector<zc::ComfortHourRecord>& recs) {
    zc::ComfortHourWriter w(file, nsurf);
    for (const auto& r : recs) w.write(r);
    w.close();
}

// Reads the room of HEAD through the programs' reader; fails the test on a data error.
inline comfortmap::ComfortRoom readRoom(const std::filesystem::path& dir,
                                        const zc::ComfortFileHead& h,
                                        comfortmap::Program program = comfortmap::Program::Ambiq) {
    writeRoomFile(dir / "Comfort.GGG", h, 1);
    return comfortmap::readRoomFile(dir / "Comfort.GGG", program, [](const std::string& e) {
        ADD_FAILURE() << "data error: " << e;
    });
}

}  // namespace cmtest
