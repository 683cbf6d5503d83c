// The binary scratch files refuse values that no geometry has: an infinity
// or NaN anywhere, normals and frame axes that are not unit vectors, frame
// axes that are not at right angles, a plane normal against its frame's, a
// negative area, cosines beyond 1, a sun below the horizon. Each refusal
// names the file, the record and the item, so the reading program can say
// where its input went wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "calc/common/scratch/dat5.h"
#include "calc/common/scratch/dat6.h"
#include "calc/common/scratch/dat7.h"
#include "calc/common/scratch/dat8.h"
#include "calc/common/scratch/dat9.h"
#include "calc/common/scratch/tests/temp_file.h"

namespace fs = std::filesystem;

namespace {

using scratch_test::tempFile;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The message of the reader's refusal, or "" when it reads the file.
template <typename Read>
std::string refusal(Read read) {
    try {
        read();
    } catch (const zc::FormatError& e) {
        return e.what();
    }
    return "";
}

// One element of 7.DAT: a 2 x 2 ft square in the plane z = 0, its first
// face (upwards, raw normal edge 1 x edge 2 = (0, 0, 4)) and its second
// (downwards). Records: 1 title, 2 count, 3-4 surfaces, 5-6 origins, 7-8
// frames, 9 zone count, 10-11 grid points and corners, 12 the element.
zc::Dat7 square7() {
    zc::Dat7 d;
    d.title = "SQUARE    ";
    d.nz = 1;
    for (int face = 0; face < 2; ++face) {
        const float up = face == 0 ? 1.0f : -1.0f;
        zc::Dat7Surface s;
        s.normal[2] = 4 * up;
        s.corners = 4;
        s.weight = 1;
        s.zone = face;
        s.ng = 4;
        s.area = 4;
        const float frame[9] = {face == 0 ? 1.0f : 0.0f,
                                face == 0 ? 0.0f : 1.0f,
                                0,
                                face == 0 ? 0.0f : 1.0f,
                                face == 0 ? 1.0f : 0.0f,
                                0,
                                0,
                                0,
                                up};
        for (int k = 0; k < 9; ++k) s.frame[k] = frame[k];
        s.grid = {0.5f, 0.5f, 1.5f, 0.5f, 1.5f, 1.5f, 0.5f, 1.5f};
        s.local = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
        d.surfaces.push_back(s);
    }
    zc::Dat7Element wall;
    wall.kind = 1;
    wall.width = wall.height = 2;
    d.elements = {wall};
    return d;
}

fs::path write7(const zc::Dat7& d) {
    const fs::path file = tempFile("7.DAT");
    zc::UnfWriter w(file, platform::Durability::remadeByRerun);
    zc::writeDat7Title(w, d.title);
    zc::writeDat7Body(w, d);
    w.close();
    return file;
}

TEST(Geometry, SevenDatRefusesWhatNoSurfaceHas) {
    struct Case {
        const char* what;
        std::function<void(zc::Dat7&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"a NaN in a surface normal", [](zc::Dat7& d) { d.surfaces[1].frame[8] = kNaN; },
         "7.DAT record 8: item 9 is not a finite number (NaN)"},
        {"a normal twice as long", [](zc::Dat7& d) { d.surfaces[0].frame[8] = 2; },
         "7.DAT record 7: items 7 to 9: the normal of surface 1 (0, 0, 2) is not a unit vector "
         "(length 2)"},
        {"axes that are not at right angles",
         [](zc::Dat7& d) {
             d.surfaces[0].frame[3] = 0.6f;
             d.surfaces[0].frame[4] = 0.8f;
         },
         "7.DAT record 7: items 1 to 3 and 4 to 6: the first axis and the second axis of surface 1 "
         "are not at "
         "right angles (cosine 0.6)"},
        {"a plane normal against the frame's", [](zc::Dat7& d) { d.surfaces[0].normal[2] = -4; },
         "7.DAT record 3: items 1 to 3: the plane normal (0, 0, -4) of surface 1 does not point "
         "along the normal "
         "(0, 0, 1) of its frame"},
        {"a negative area", [](zc::Dat7& d) { d.surfaces[1].area = -4; },
         "7.DAT record 4: item 8: the area of surface 2 is negative (-4)"},
        {"an infinite grid point", [](zc::Dat7& d) { d.surfaces[1].grid[3] = kInf; },
         "7.DAT record 11: item 4 is not a finite number (infinity)"},
        {"a NaN origin", [](zc::Dat7& d) { d.surfaces[0].origin[1] = kNaN; },
         "7.DAT record 5: item 2 is not a finite number (NaN)"},
        {"a NaN element width", [](zc::Dat7& d) { d.elements[0].width = kNaN; },
         "7.DAT record 12: item 4 is not a finite number (NaN)"},
    };
    EXPECT_EQ(refusal([&] { zc::readDat7(write7(square7())); }), "");
    for (const Case& c : cases) {
        zc::Dat7 d = square7();
        c.spoil(d);
        const fs::path file = write7(d);
        EXPECT_NE(refusal([&] { zc::readDat7(file); }).find(c.message), std::string::npos)
            << c.what << ": " << refusal([&] { zc::readDat7(file); });
    }
}

TEST(Geometry, FiveDatRefusesFramesAndValuesThatNoSurfaceHas) {
    // The square of 7.DAT as zkf writes it: records 1 head, 2-3 surfaces,
    // 4-5 origins, 6-7 frames, 8 the zone count, ...
    zc::Dat5 d;
    for (const zc::Dat7Surface& s : square7().surfaces) {
        zc::Dat5Surface t;
        for (int k = 0; k < 3; ++k) t.normal[k] = s.normal[k];
        t.corners = s.corners;
        t.weight = s.weight;
        t.ng = s.ng;
        t.area = s.area;
        t.zone = s.zone;
        t.position = s.zone;
        for (int k = 0; k < 9; ++k) t.frame[k] = s.frame[k];
        t.grid = s.grid;
        t.local = s.local;
        d.surfaces.push_back(t);
    }
    zc::Dat5Zone z;
    z.surfaces = {2};
    z.factors = {0};
    d.zones = {z};
    const fs::path good = tempFile("5.DAT");
    zc::writeDat5(good, d);
    EXPECT_EQ(refusal([&] { zc::readDat5(good); }), "");

    zc::Dat5 tilted = d;
    tilted.surfaces[1].frame[0] = 0.8f;  // first axis (0.8, 1, 0)
    const fs::path bad = tempFile("5.DAT");
    zc::writeDat5(bad, tilted);
    EXPECT_NE(refusal([&] { zc::readDat5(bad); })
                  .find("5.DAT record 7: items 1 to 3: the first axis of surface 2 (0.8, 1, 0) is "
                        "not a unit vector"),
              std::string::npos)
        << refusal([&] { zc::readDat5(bad); });

    zc::Dat5 infinite = d;
    infinite.zones[0].volume = -kInf;
    const fs::path inf = tempFile("5.DAT");
    zc::writeDat5(inf, infinite);
    EXPECT_NE(refusal([&] {
                  zc::readDat5(inf);
              }).find("5.DAT record 9: item 4 is not a finite number (infinity)"),
              std::string::npos)
        << refusal([&] { zc::readDat5(inf); });
}

TEST(Geometry, SixAndEightDatRefuseNormalsAndValuesThatNoElementHas) {
    // 6.DAT of one zone and one element: records 1 NZ, 2 fluid, 3 surfaces,
    // 4 NZ, 5 centre and volume, 6 offset and count, 7 list, 8-10 RADF pairs,
    // 11 the element's area and normal, 12 its optics.
    zc::Dat6 d;
    d.fluid = {1};
    d.szone = {1, 0};
    d.slocal = {1, 0};
    zc::Dat6Zone z;
    z.volume = 100;
    z.surfaces = {1, 2};
    z.radf = {{1.f, 2.f}, {3.f, 4.f}, {5.f, 6.f}};
    d.zones = {z};
    d.elements = {{4.f, {0, 0, 1}, {0.9f, 0.6f, 0.8f, 0.4f}}};
    auto write6 = [](const zc::Dat6& x) {
        const fs::path file = tempFile("6.DAT");
        zc::UnfWriter w(file, platform::Durability::remadeByRerun);
        zc::writeDat6ZonePart(w, x);
        zc::writeDat6Rest(w, x);
        w.close();
        return file;
    };
    EXPECT_EQ(refusal([&] { zc::readDat6(write6(d)); }), "");
    zc::Dat6 longNormal = d;
    longNormal.elements[0].normal[2] = 2;
    EXPECT_NE(refusal([&] { zc::readDat6(write6(longNormal)); })
                  .find("6.DAT record 11: items 2 to 4: the normal of element 1 (0, 0, 2) is not a "
                        "unit vector "
                        "(length 2)"),
              std::string::npos);
    zc::Dat6 nanFactor = d;
    nanFactor.zones[0].radf[1].first = kNaN;
    EXPECT_NE(refusal([&] {
                  zc::readDat6(write6(nanFactor));
              }).find("6.DAT record 9: item 1 is not a finite number"),
              std::string::npos);

    // 8.DAT: title, wall count, the order of a massless wall, the element.
    zc::Dat8 e;
    e.title = "CASE      ";
    e.walls.resize(1);
    e.elements = {{1, kNaN, 1, 0, 0, 2, 2, 0, 0, {0, 0, 0}, 1, 0}};
    const fs::path file8 = tempFile("8.DAT");
    {
        zc::UnfWriter w(file8, platform::Durability::remadeByRerun);
        zc::writeDat8Title(w, e.title);
        zc::writeDat8Body(w, e);
        w.close();
    }
    EXPECT_NE(refusal([&] {
                  zc::readDat8(file8);
              }).find("8.DAT record 4: item 2 is not a finite number (NaN)"),
              std::string::npos);
}

// June 2009 with one non-screen surface (facing up) of two: records 1
// header, 2-3 the insulation states; part 1: 4 the sunlit area, 5 NS, 6-7
// all sunlit areas, 8 the sun, 9 the cosines, 10 the rotation, 11 the normal.
zc::Dat9 june() {
    zc::Dat9 d;
    d.header.startYear = d.header.endYear = 2009;
    d.header.startMonth = d.header.endMonth = 6;
    d.header.startDay = 1;
    d.header.endDay = 30;
    d.header.months = 1;
    zc::Dat9Month m;
    m.insulation = {0};
    for (int k = 0; k < 4; ++k) {
        zc::Dat9Part p;
        zc::Dat9Hourly lit{}, cosine{};
        for (int h = 6; h < 18; ++h) {
            const double a = (h - 5.5) * M_PI / 13;
            p.sun[h] = {float(std::cos(a)), 0.0f, float(std::sin(a))};
            cosine[h] = float(std::sin(a));
            lit[h] = 4 * cosine[h];
        }
        p.sunlit = {lit};
        p.sunlitAll = {lit, zc::Dat9Hourly{}};
        p.cosInc = {cosine};
        p.normals = {{0, 0, 1}};
        m.parts.push_back(p);
    }
    d.months = {m};
    return d;
}

TEST(Geometry, NineDatRefusesCosinesNormalsAndSunsThatCannotBe) {
    struct Case {
        const char* what;
        std::function<void(zc::Dat9Part&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"a NaN cosine", [](zc::Dat9Part& p) { p.cosInc[0][12] = kNaN; },
         "9.DAT record 9: item 13 is not a finite number (NaN)"},
        {"a cosine beyond 1", [](zc::Dat9Part& p) { p.cosInc[0][12] = 1.5f; },
         "9.DAT record 9: item 13: a cosine of incidence of 1.5"},
        {"a normal twice as long", [](zc::Dat9Part& p) { p.normals[0] = {2, 0, 0}; },
         "9.DAT record 11: items 1 to 3: the normal of non-screen surface 1 (2, 0, 0) is not a "
         "unit vector "
         "(length 2)"},
        {"a sun below the horizon", [](zc::Dat9Part& p) { p.sun[2] = {0.6f, 0, -0.8f}; },
         "9.DAT record 8: items 7 to 9: the sun vector of hour 3 (0.6, 0, -0.8) points below the "
         "horizon"},
        {"a sun vector that is not a unit vector",
         [](zc::Dat9Part& p) { p.sun[11] = {0.5f, 0, 0.5f}; },
         "9.DAT record 8: items 34 to 36: the sun vector of hour 12 (0.5, 0, 0.5) is not a unit "
         "vector"},
        {"a negative sunlit area", [](zc::Dat9Part& p) { p.sunlit[0][11] = -3; },
         "9.DAT record 4: item 12: a sunlit area of -3 ft2"},
        {"an infinite sunlit area of a screen", [](zc::Dat9Part& p) { p.sunlitAll[1][0] = kInf; },
         "9.DAT record 7: item 1 is not a finite number (infinity)"},
    };
    const fs::path good = tempFile("9.DAT");
    zc::writeDat9(good, june());
    EXPECT_EQ(refusal([&] { zc::readDat9(good); }), "");
    for (const Case& c : cases) {
        zc::Dat9 d = june();
        c.spoil(d.months[0].parts[0]);
        const fs::path file = tempFile("9.DAT");
        zc::writeDat9(file, d);
        EXPECT_NE(refusal([&] { zc::readDat9(file); }).find(c.message), std::string::npos)
            << c.what << ": " << refusal([&] { zc::readDat9(file); });
    }
}

}  // namespace
