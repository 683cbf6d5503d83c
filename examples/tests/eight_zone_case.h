// Eight rooms in a row as a case of the example project: each 4 m wide
// (along the facade), 5 m deep and 2.7 m high, side by side along a south
// facade of 32 m under one overhang. Every room has a window of 2 m x 1.3 m
// in its south wall (the example's triple glazing with its light curtain),
// the example's external wall, roof and floor on the ground, and an interior
// wall with a door to each neighbour. Each pair of neighbours is joined by an
// advection connection (ADVCONN.INP) of the example's opening, 4 m and 1.8
// m2, unless the caller gives another. Forced ventilation: 15 l/s of outdoor
// air into every odd room, passed to the even room beside it and exhausted
// there (the example's heat exchanger). The operation schedule is the
// example's (the odd rooms run as its zone 1, the even ones as its zone 2)
// with the doors shut.
// Used by the thermal benchmark and the tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "examples/tests/box_case.h"
#include "frontend/model/hvac_file.h"
#include "platform/files.h"

namespace eight_zone_case {

namespace fs = std::filesystem;

inline constexpr int kRooms = 8;
inline constexpr double kRoomWidth = 4.0, kRoomDepth = 5.0, kRoomHeight = 2.7;

// A number as SURFACE.INP holds it.
inline std::string num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// The rooms' elements. Room r lies from y = 4 (r - 1) to 4 r and from x = 0
// (north) to 5 (south). An element's corner is the lower left one seen from
// its front side, its width running along +y facing south (azimuth 0), -x
// facing east (90), -y facing north (180) and +x facing west (270); a roof's
// runs along +y and -x from its corner, a floor's along +y and +x.
inline std::vector<std::string> elements() {
    std::vector<std::string> all;
    auto add = [&](const std::vector<std::string>& e) {
        all.insert(all.end(), e.begin(), e.end());
    };
    const std::string h = num(kRoomHeight), w = num(kRoomWidth), d = num(kRoomDepth);
    // shape, zenith, azimuth, x, y, z, front, back, A..F, wall, abs f, abs b, emis f, emis b,
    // window type, curtain, hole wall, hole abs f, abs b, emis f, emis b, hole window type, hole
    // curtain, leakage
    for (int r = 1; r <= kRooms; ++r) {
        const std::string room = std::to_string(r);
        const std::string y0 = num(kRoomWidth * (r - 1)), y1 = num(kRoomWidth * r);
        add(box_case::element(
            "South-" + room,
            {"2",  "90", "0",  d,    y0, "0", "0", room, w,  h,  "0.8", "1", "2.1", "3",  "1",
             "70", "40", "90", "90", "", "",  "",  "",   "", "", "",    "2", "1",   "0.5"}));
        add(box_case::element(
            "North-" + room,
            {"0",  "90", "180", "0",  y1, "0", "0", room, w,  h,  "", "", "", "",   "1",
             "70", "40", "90",  "90", "", "",  "",  "",   "", "", "", "", "", "0.5"}));
        add(box_case::element("Roof-" + room, {"0", "0", "0", d,  y0,  h,    "0",  room, w,    d,
                                               "",  "",  "",  "", "2", "85", "40", "90", "90", "",
                                               "",  "",  "",  "", "",  "",   "",   "",   "0.3"}));
        add(box_case::element(
            "Floor-" + room,
            {"0",  "180", "0",  "0",  y0, "0", "-1", room, w,  d,  "", "", "", "", "3",
             "70", "50",  "90", "90", "", "",  "",   "",   "", "", "", "", "", "0"}));
        if (r < kRooms)
            // The wall to the next room faces it (east), with a door of 0.8 m x
            // 2 m of the example's interior door.
            add(box_case::element("Wall-" + room + "-" + std::to_string(r + 1),
                                  {"2",  "90", "90", d,     y1,   "0",   std::to_string(r + 1),
                                   room, d,    h,    "0.1", "2",  "2.1", "2.8",
                                   "4",  "40", "40", "90",  "90", "",    "",
                                   "5",  "50", "50", "90",  "90", "",    "",
                                   "0"}));
    }
    add(box_case::element(
        "West", {"0",  "90", "270", "0",  "0", "0", "0", "1", d,  h,  "", "", "", "",   "1",
                 "70", "40", "90",  "90", "",  "",  "",  "",  "", "", "", "", "", "0.5"}));
    add(box_case::element("East", {"0",
                                   "90",
                                   "90",
                                   d,
                                   num(kRoomWidth * kRooms),
                                   "0",
                                   "0",
                                   std::to_string(kRooms),
                                   d,
                                   h,
                                   "",
                                   "",
                                   "",
                                   "",
                                   "1",
                                   "70",
                                   "40",
                                   "90",
                                   "90",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "0.5"}));
    add(box_case::element("Overhang", {"0",
                                       "0",
                                       "0",
                                       num(kRoomDepth + 0.8),
                                       "0",
                                       "2.8",
                                       "0",
                                       "0",
                                       num(kRoomWidth * kRooms),
                                       "0.8",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "0",
                                       "60",
                                       "10",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "0"}));
    return all;
}

// ADVCONN.INP: every pair of neighbours joined by an opening of DISTANCE m
// and AREA m2.
inline std::vector<std::string> connections(double distance, double area) {
    std::vector<std::string> lines;
    for (int r = 1; r < kRooms; ++r)
        lines.push_back(std::to_string(r) + " - " + std::to_string(r + 1) + "\t" + num(distance) +
                        "\t" + num(area));
    return lines;
}

// FORCEVEN.INP: every connection in the editor's order (for each room i its
// connections to the rooms after it, then the one from the outdoors), 15 l/s
// from the outdoors into each odd room, on into the even room after it and
// out of that one.
inline std::vector<std::string> fans() {
    std::vector<std::string> lines;
    for (int i = 1; i <= kRooms; ++i) {
        for (int j = i + 1; j <= kRooms; ++j)
            lines.push_back(std::to_string(i) + "\t" + std::to_string(j) + "\t" +
                            (i % 2 == 1 && j == i + 1 ? "15" : "0"));
        lines.push_back("0\t" + std::to_string(i) + "\t" + (i % 2 == 1 ? "15" : "-15"));
    }
    return lines;
}

// The example's HVAC_Cal.Inp of case EXAMPLE for eight volumes: every
// schedule's odd volumes as its volume 1, the even ones as its volume 2.
// The doors between the rooms stay shut (the example opens its door by
// half): the rooms exchange their air through the advection connections
// and the fans alone.
inline std::vector<std::string> schedules(const fs::path& example) {
    using namespace zomar::hvac;
    auto held = std::make_unique<ScheduleModel>();  // too large for the stack
    ScheduleModel& model = *held;
    readHvacCal(example, model, 2, HvacReadRules::Preparation);
    for (int s = 1; s <= kMaxSchedules; ++s)
        for (int v = 1; v <= kRooms; ++v) {
            VolumeOperation& op = model.volume(s, v);
            if (v > 2) op = model.volume(s, 2 - v % 2);
            for (int slot = 1; slot <= kSlots; ++slot)
                for (int h = 1; h <= kHours; ++h)
                    for (int c = kLoadColumns + 1; c <= kColumns; ++c)
                        op.HourlyValues(slot).at(h, c) = " ";
        }
    model.Number_Volumes = kRooms;
    return hvacCalLines(model);
}

// OUTPUT.INP: the example's hourly output with every room's zone loads;
// room 1 the comfort zone, as the example's zone 1.
inline std::vector<std::string> output(const fs::path& example) {
    auto lines = platform::readLines(example / "OUTPUT.INP");
    lines.resize(4);
    for (int r = 2; r <= kRooms; ++r)
        lines.push_back(std::to_string(r) + "\t-1\t-1\t-1\t0\t0\t0\t0\t");
    return lines;
}

// The eight rooms as case DIR: a copy of the example's case EXAMPLE with
// the rooms' elements, eight air zones, their openings (of DISTANCE m and
// AREA m2), fans, schedules and output.
inline void makeCase(const fs::path& example, const fs::path& dir, double distance = 4.0,
                     double area = 1.8) {
    fs::copy(example, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const auto kind = platform::Durability::remadeByRerun;
    platform::writeLinesAtomic(dir / "SURFACE.INP", elements(), kind);
    std::vector<std::string> fluids;
    for (int r = 1; r <= kRooms; ++r) fluids.push_back(std::to_string(r) + "\t1");
    platform::writeLinesAtomic(dir / "FLUIDS.INP", fluids, kind);
    platform::writeLinesAtomic(dir / "ADVCONN.INP", connections(distance, area), kind);
    platform::writeLinesAtomic(dir / "FORCEVEN.INP", fans(), kind);
    platform::writeLinesAtomic(dir / "HVAC_Cal.Inp", schedules(example), kind);
    platform::writeLinesAtomic(dir / "OUTPUT.INP", output(example), kind);
}

}  // namespace eight_zone_case
