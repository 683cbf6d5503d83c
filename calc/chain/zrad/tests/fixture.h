// Small cases of the solar program built by hand: rectangular elements with
// both faces, as the interior-radiation program writes them to 7.DAT, and
// the other files of a case directory that the program reads.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/geom/geom.h"
#include "calc/common/scratch/dat7.h"
#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace zrad_test {

using zc::geom::Vec3;

// A single clear pane (T 0.85, R 0.08 at normal incidence) as window type 1.
inline const char* kOnePaneLibrary =
    "1 ! glass types\n"
    "Clear 0.84 0.84 3 0.85 0.08\n"
    "0 ! gas types\n"
    "1 ! window types\n"
    "Single 1 Clear 0\n";

struct ElementSpec {
    int kind = 1;
    Vec3 origin;       // corner of the rectangle
    Vec3 e1{0, 1, 0};  // unit edge directions; the first face's normal is e1 x e2
    Vec3 e2{0, 0, 1};
    double a = 1, b = 1;  // lengths along e1 and e2 (ft)
    int frontZone = 0, backZone = 1;
    int grid = 8;  // grid x grid sample points at the cell centres
    int movins = 0;
    int glass = 0;  // window type
};

// The 7.DAT of a list of elements: element p has the faces 2p-1 (normal
// e1 x e2, facing its front zone) and 2p (the opposite normal, its back zone).
inline zc::Dat7 makeDat7(const std::vector<ElementSpec>& elements, int nz,
                         const std::string& title = "FIXTURE") {
    zc::Dat7 d;
    d.title = title;
    d.nz = nz;
    for (const ElementSpec& e : elements) {
        const Vec3 n = zc::geom::cross(e.e1, e.e2);
        const int ng = e.grid * e.grid;
        for (int face = 0; face < 2; ++face) {
            // The second face runs along e2, then e1: the same corners in the
            // opposite order, its normal e2 x e1.
            const Vec3 f1 = face == 0 ? e.e1 : e.e2;
            const Vec3 f2 = face == 0 ? e.e2 : e.e1;
            const Vec3 fn = face == 0 ? n : -1.0 * n;
            const double la = face == 0 ? e.a : e.b;
            const double lb = face == 0 ? e.b : e.a;
            zc::Dat7Surface s;
            s.normal[0] = float(fn.x);
            s.normal[1] = float(fn.y);
            s.normal[2] = float(fn.z);
            s.corners = 4;
            s.area = float(e.a * e.b);
            s.weight = float(e.a * e.b / ng);
            s.zone = face == 0 ? e.frontZone : e.backZone;
            s.ng = ng;
            const float o[3] = {float(e.origin.x), float(e.origin.y), float(e.origin.z)};
            const float fr[9] = {float(f1.x), float(f1.y), float(f1.z), float(f2.x), float(f2.y),
                                 float(f2.z), float(fn.x), float(fn.y), float(fn.z)};
            for (int k = 0; k < 3; ++k) s.origin[k] = o[k];
            for (int k = 0; k < 9; ++k) s.frame[k] = fr[k];
            for (int i = 0; i < e.grid; ++i)
                for (int j = 0; j < e.grid; ++j) {
                    s.grid.push_back(float((i + 0.5) * la / e.grid));
                    s.grid.push_back(float((j + 0.5) * lb / e.grid));
                }
            s.local = {0, 0, 0, float(la), 0, 0, float(la), float(lb), 0, 0, float(lb), 0};
            d.surfaces.push_back(std::move(s));
        }
        zc::Dat7Element el;
        el.kind = e.kind;
        el.movins = e.movins;
        el.glass = e.glass;
        el.width = float(e.a);
        el.height = float(e.b);
        el.tilt = float(std::acos(std::max(-1.0, std::min(1.0, n.z))));
        d.elements.push_back(el);
    }
    return d;
}

// The six walls of a closed box of LX x LY x LZ ft with its corner at the
// origin, outer faces outdoors (the floor's towards the ground), inner faces
// facing zone 1. Order: +x, +y, -x, -y, top, bottom.
inline std::vector<ElementSpec> box(double lx, double ly, double lz) {
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    const Vec3 mX{-1, 0, 0}, mY{0, -1, 0};
    std::vector<ElementSpec> b(6);
    b[0].origin = {lx, 0, 0}, b[0].e1 = Y, b[0].e2 = Z, b[0].a = ly, b[0].b = lz;    // normal +x
    b[1].origin = {lx, ly, 0}, b[1].e1 = mX, b[1].e2 = Z, b[1].a = lx, b[1].b = lz;  // +y
    b[2].origin = {0, ly, 0}, b[2].e1 = mY, b[2].e2 = Z, b[2].a = ly, b[2].b = lz;   // -x
    b[3].origin = {0, 0, 0}, b[3].e1 = X, b[3].e2 = Z, b[3].a = lx, b[3].b = lz;     // -y
    b[4].origin = {0, 0, lz}, b[4].e1 = X, b[4].e2 = Y, b[4].a = lx, b[4].b = ly;  // top, normal +z
    b[5].origin = {0, 0, 0}, b[5].e1 = Y, b[5].e2 = X, b[5].a = ly,
    b[5].b = lx;  // bottom, normal -z
    b[5].frontZone = -1;
    return b;
}

// A wall of 10 x 8 ft facing +x (element 1) behind a screen 2000 ft wide
// and high 1 ft in front of it (element 2), outdoors on both sides.
inline std::vector<ElementSpec> wallBehindScreen() {
    ElementSpec wall;
    wall.a = 10;
    wall.b = 8;
    ElementSpec screen;
    screen.kind = 0;
    screen.origin = {1, -1000, -1000};
    screen.a = 2000;
    screen.b = 2000;
    screen.frontZone = screen.backZone = 0;
    return {wall, screen};
}

// A case directory CASEDIR inside a project directory, removed at the end.
class CaseFolder {
  public:
    CaseFolder() {
        std::filesystem::create_directories(caseDir);
        write("ECM.Dat", {"    0 Start     ", "TOM", "0"});
        // The prepared geometry's head: title, zone and element counts (normal mode).
        write("DAT1.DAT", {"FIXTURE", "   1.00   7.00"});
        write("Kmfrtbas.DAT", {"C***ZNOD-S", " 1", "C***ZNOD-E", "C***ZKF-S", " 1", "C***ZKF-E"});
        comfortZone(1);
    }
    void write(const std::string& name, const std::vector<std::string>& lines) const {
        platform::writeLinesAtomic(caseDir / name, lines, platform::Durability::remadeByRerun);
    }
    // DAT4.DAT whose surface-temperature flags name ZONE (none for 0).
    void comfortZone(int zone) const {
        std::string flags(20, '0');
        if (zone > 0) flags[zone - 1] = '1';
        write("DAT4.DAT", {" 2 0 0 0.0 2", "climate.cli", "Title", " 0", "      1.00", "      0.00",
                           " 0.1 25 -1 0.2", "      0      0", flags, " 0 0 0 0"});
    }
    // dat3.dat: title, rotation, latitude, the period, then MONTHLINES.
    void site(double rotation, double latitude, int y1, int m1, int d1, int y2, int m2, int d2,
              const std::vector<std::string>& monthLines = {}) const {
        auto f = [](double v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%10.3f", v);
            return std::string(buf);
        };
        std::vector<std::string> lines{"Fixture", f(rotation), f(latitude) + "    12.000    15.000",
                                       f(y1),     f(m1),       f(d1),
                                       f(y2),     f(m2),       f(d2)};
        lines.insert(lines.end(), monthLines.begin(), monthLines.end());
        write("DAT3.DAT", lines);
    }
    void dat7(const zc::Dat7& d) const {
        zc::UnfWriter w(caseDir / "7.DAT", platform::Durability::remadeByRerun);
        zc::writeDat7Title(w, d.title);
        zc::writeDat7Body(w, d);
        w.close();
    }
    void windowLibrary(const std::string& text) const {
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(text.substr(from, at - from));
        platform::writeLinesAtomic(project / "Wndw.Lib", lines,
                                   platform::Durability::remadeByRerun);
    }
    std::vector<std::string> status() const { return platform::readLines(caseDir / "ECM.Dat"); }

    platform::testing::TempFolder folder{"zrad_test"};
    std::filesystem::path project = folder.path(), caseDir = project / "case1";
};

}  // namespace zrad_test
