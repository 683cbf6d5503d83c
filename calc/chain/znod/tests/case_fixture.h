// Hand-made cases for the geometry decoder: DAT1.DAT written field by field
// from its column layout, DAT4.DAT with a chosen comfort zone, and a case
// directory in a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace znodtest {

namespace fs = std::filesystem;

// A number right-aligned in W columns with D decimals and a point.
inline std::string num(double v, int w, int d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", w, d, v);
    return buf;
}

struct ElementSpec {
    std::string name = "WALL";
    double shape = 1, zenith = 90, azimuth = 0;
    double x = 0, y = 0, z = 0;
    double front = 0, back = 1;
    std::vector<double> dims{4, 3};  // A to F (missing ones are 0), m
    double kind = 1, key = 1, absFront = 0.5, absBack = 0.6, movIns = 0, leakage = 0.25;
    std::string extra;                  // the extra type line (kinds 6, 2 to 4)
    std::string emittances = " .9 .8";  // the emittance line (kinds other than 0 and 6)
    // Shape 3: the hole line's five fields and its own extra lines.
    double holeKind = 6, holeKey = 1, holeAbsFront = 0, holeAbsBack = 0, holeMovIns = 0;
    std::string holeExtra = "2";
    std::string holeEmittances = " .84 .84";

    // Line A: A10,6F10.2,2F5.2.
    std::string lineA() const {
        std::string n = name.substr(0, 10);
        n.resize(10, ' ');
        return n + num(shape, 10, 2) + num(zenith, 10, 2) + num(azimuth, 10, 2) + num(x, 10, 2) +
               num(y, 10, 2) + num(z, 10, 2) + num(front, 5, 2) + num(back, 5, 2);
    }
    // Line B: 6F7.2,5F5.2,F10.4.
    std::string lineB() const {
        std::string s;
        for (int k = 0; k < 6; ++k)
            s += num(k < static_cast<int>(dims.size()) ? dims[k] : 0.0, 7, 2);
        return s + num(kind, 5, 2) + num(key, 5, 2) + num(absFront, 5, 2) + num(absBack, 5, 2) +
               num(movIns, 5, 2) + num(leakage, 10, 4);
    }
    static bool extraFor(double k) { return k == 6 || (k >= 2 && k <= 4); }
    static bool emittanceFor(double k) { return k != 0 && k != 6; }

    std::vector<std::string> lines() const {
        std::vector<std::string> out{lineA(), lineB()};
        if (extraFor(kind)) out.push_back(extra);
        if (emittanceFor(kind)) out.push_back(emittances);
        if (static_cast<int>(shape) == 3) {
            out.push_back(num(holeKind, 5, 2) + num(holeKey, 5, 2) + num(holeAbsFront, 5, 2) +
                          num(holeAbsBack, 5, 2) + num(holeMovIns, 5, 2));
            if (extraFor(holeKind)) out.push_back(holeExtra);
            if (emittanceFor(holeKind)) out.push_back(holeEmittances);
        }
        return out;
    }
};

struct CaseSpec {
    std::string title = "Box case";
    std::vector<double> fluids{1};
    std::vector<std::pair<double, double>> pairs;  // per zone pair: length (m), area (m2)
    std::vector<ElementSpec> elements;
    double nelemOverride = -1;  // when not negative, written in place of the element count

    std::vector<std::string> dat1() const {
        std::vector<std::string> out{title};
        out.push_back(
            num(static_cast<double>(fluids.size()), 7, 2) +
            num(nelemOverride >= 0 ? nelemOverride : static_cast<double>(elements.size()), 7, 2));
        for (double f : fluids) out.push_back(num(f, 7, 2));
        for (const auto& [len, area] : pairs) out.push_back(num(len, 7, 2) + num(area, 7, 2));
        for (const auto& e : elements)
            for (const auto& l : e.lines()) out.push_back(l);
        return out;
    }
};

// The box of the tests: one zone 4 m (x) by 3 m (y) by 2.5 m (z) with the
// corner (0, 0, 0); six elements whose normals point outdoors (front side
// outdoors, or the ground for the floor; back side zone 1). The east wall
// (x = 4) is a rectangle with a hole: a window 1.0 m wide (D = 1.0 to
// F = 2.0) and 1.2 m high (C = 0.8 to E = 2.0).
inline CaseSpec boxCase() {
    CaseSpec c;
    ElementSpec east;
    east.name = "EAST";
    east.shape = 3;
    east.azimuth = 0;  // normal +x, horizontal axis +y
    east.x = 4;
    east.dims = {3, 2.5, 0.8, 1.0, 2.0, 2.0};
    east.key = 1;
    east.leakage = 0.1;
    c.elements.push_back(east);

    ElementSpec west;
    west.name = "WEST";
    west.azimuth = 180;  // normal -x, horizontal axis -y
    west.y = 3;
    west.dims = {3, 2.5};
    c.elements.push_back(west);

    ElementSpec north;
    north.name = "NORTH";
    north.azimuth = 90;  // normal +y, horizontal axis -x
    north.x = 4;
    north.y = 3;
    north.dims = {4, 2.5};
    c.elements.push_back(north);

    ElementSpec south;
    south.name = "SOUTH";
    south.azimuth = 270;  // normal -y, horizontal axis +x
    south.dims = {4, 2.5};
    c.elements.push_back(south);

    ElementSpec roof;
    roof.name = "ROOF";
    roof.zenith = 0;  // normal +z; horizontal axis +y, slope axis -x
    roof.x = 4;
    roof.z = 2.5;
    roof.dims = {3, 4};
    roof.key = 2;
    c.elements.push_back(roof);

    ElementSpec floor;
    floor.name = "FLOOR";
    floor.zenith = 180;  // normal -z; horizontal axis +y, slope axis +x
    floor.front = -1;
    floor.dims = {3, 4};
    floor.key = 3;
    c.elements.push_back(floor);
    return c;
}

// DAT4.DAT with the surface-temperature flag of COMFORTZONE set (none for
// values below 1), in the record sequence the comfort-zone look-up reads.
inline std::vector<std::string> dat4Lines(int zones, int comfortZone) {
    std::vector<std::string> out{
        " 2 0 0 0.0 2",  "C:/climate/stockholm.txt", "Box case", " 0", num(1, 10, 2), num(2, 10, 2),
        " 0.1 25 -1 0.2"};
    out.push_back("     1 " + std::to_string(-zones));
    for (int z = 1; z <= zones; ++z) out.push_back("     0");
    std::string flags;
    for (int z = 1; z <= zones; ++z) flags += z == comfortZone ? '1' : '0';
    out.push_back(flags);
    out.push_back(" 0 0 0 0");
    return out;
}

// A case directory "case1" of a project in a fresh temporary directory.
class CaseDir {
  public:
    CaseDir() { fs::create_directories(dir_); }
    const fs::path& dir() const { return dir_; }
    std::string arg() const { return dir_.string() + "/"; }
    void write(const std::string& name, const std::vector<std::string>& lines) const {
        platform::writeLinesAtomic(dir_ / name, lines, platform::Durability::remadeByRerun);
    }
    std::vector<std::string> read(const std::string& name) const {
        return platform::readLines(dir_ / name);
    }
    bool has(const std::string& name) const { return fs::exists(dir_ / name); }
    // A case ready to run: DAT1.DAT, DAT4.DAT and the front end's fresh status.
    void prepare(const CaseSpec& c, int comfortZone = 1) const {
        write("DAT1.DAT", c.dat1());
        write("DAT4.DAT", dat4Lines(static_cast<int>(c.fluids.size()), comfortZone));
        write("ECM.Dat", {"    0 Start     ", "TOM", "0"});
    }

  private:
    platform::testing::TempFolder root_{"znod"};
    fs::path dir_ = root_ / "proj" / "case1";
};

}  // namespace znodtest
