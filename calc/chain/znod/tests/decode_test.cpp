// The decoder on hand-made dat1.dat records, in memory: shapes and their
// corners, orientation of the two surfaces of a wall, wall sizes and the
// records of 2.DAT, 3.DAT and 4.DAT, the comfort section and the summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/chain/znod/tests/case_fixture.h"
#include "calc/chain/znod/znod.h"
#include "calc/common/core/frame.h"

namespace {

using znodtest::CaseSpec;
using znodtest::ElementSpec;

constexpr double kFt = 3.2808;

znod::Output decodeCase(const CaseSpec& c, int comfortZone = 1) {
    zc::RecordReader in(c.dat1(), "dat1.dat");
    znod::Output out;
    znod::decode(in, comfortZone, out);
    return out;
}

CaseSpec oneElement(const ElementSpec& e) {
    CaseSpec c;
    c.elements.push_back(e);
    return c;
}

using Vec = std::array<double, 3>;

Vec sub(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Area vector of a plane polygon (Newell): its direction is the normal of
// the corners taken counter-clockwise, its length the area.
Vec areaVector(const std::vector<Vec>& p) {
    Vec n{0, 0, 0};
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec& a = p[i];
        const Vec& b = p[(i + 1) % p.size()];
        n[0] += 0.5 * (a[1] * b[2] - a[2] * b[1]);
        n[1] += 0.5 * (a[2] * b[0] - a[0] * b[2]);
        n[2] += 0.5 * (a[0] * b[1] - a[1] * b[0]);
    }
    return n;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void expectCorners(const zc::Dat1Surface& s, const std::vector<Vec>& want,
                   const std::string& what) {
    ASSERT_EQ(s.corners.size(), want.size()) << what;
    for (std::size_t j = 0; j < want.size(); ++j)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(s.corners[j][k], want[j][k], 1e-4) << what << " corner " << j + 1;
}

TEST(ZnodShapes, VerticalWallHasItsCornersAndTheReversedTwin) {
    // A vertical wall (zenith 90) facing azimuth 0 at the origin, 4 m by 3 m:
    // normal (1, 0, 0), horizontal axis +y, slope axis +z.
    ElementSpec e;
    e.front = 0;
    e.back = 1;
    auto out = decodeCase(oneElement(e));
    ASSERT_EQ(out.dat1.surfaces.size(), 2u);
    const double a = 4 * kFt, b = 3 * kFt;
    expectCorners(out.dat1.surfaces[0], {{0, 0, 0}, {0, a, 0}, {0, a, b}, {0, 0, b}}, "odd");
    expectCorners(out.dat1.surfaces[1], {{0, 0, b}, {0, a, b}, {0, a, 0}, {0, 0, 0}}, "even");
    EXPECT_EQ(out.dat1.surfaces[0].zone, 0);
    EXPECT_EQ(out.dat1.surfaces[1].zone, 1);
    Vec n = areaVector({out.dat1.surfaces[0].corners.begin(), out.dat1.surfaces[0].corners.end()});
    EXPECT_GT(n[0], 0.0);  // the odd surface's normal points to the front side
}

struct ShapeCase {
    const char* what;
    double shape;
    std::vector<double> dims;                         // A to F, m
    std::vector<std::array<double, 2>> localCorners;  // (u, v) of the odd surface, m
};

TEST(ZnodShapes, EachShapeHasTheLocalCornersOfItsTable) {
    const ShapeCase cases[] = {
        {"rectangle", 1, {4, 3}, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}},
        {"triangle", 2, {4, 1, 3}, {{0, 0}, {4, 0}, {1, 3}}},
        {"four-sided", 4, {4, 5, 3, -1, 2}, {{0, 0}, {4, 0}, {5, 3}, {-1, 2}}},
        {"five-sided", 5, {4, 5, 3, 1, 2, 4}, {{0, 0}, {5, 0}, {4, 2}, {3, 4}, {1, 4}}},
        {"unknown code as rectangle", 7, {4, 3}, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}},
    };
    for (const auto& c : cases) {
        ElementSpec e;
        e.shape = c.shape;
        e.dims = c.dims;
        auto out = decodeCase(oneElement(e));
        ASSERT_EQ(out.dat1.surfaces.size(), 2u) << c.what;
        std::vector<Vec> want;
        for (const auto& p : c.localCorners) want.push_back({0, p[0] * kFt, p[1] * kFt});
        expectCorners(out.dat1.surfaces[0], want, c.what);
        std::vector<Vec> rev(want.rbegin(), want.rend());
        expectCorners(out.dat1.surfaces[1], rev, c.what);
    }
}

TEST(ZnodShapes, RectangleWithHoleGivesTwoWallsAndFourSurfaces) {
    ElementSpec e;
    e.shape = 3;
    e.dims = {4, 3, 0.5, 1, 2, 3};  // hole from u = 1 to 3, v = 0.5 to 2
    auto out = decodeCase(oneElement(e));
    ASSERT_EQ(out.dat1.surfaces.size(), 4u);
    auto P = [](double u, double v) { return Vec{0, u * kFt, v * kFt}; };
    // The wall: the outer rectangle and a slit at u = D into the hole, whose
    // edges run clockwise.
    expectCorners(out.dat1.surfaces[0],
                  {P(0, 3), P(0, 0), P(4, 0), P(4, 3), P(1, 3), P(1, 2), P(3, 2), P(3, 0.5),
                   P(1, 0.5), P(1, 3)},
                  "wall");
    expectCorners(out.dat1.surfaces[2], {P(1, 0.5), P(3, 0.5), P(3, 2), P(1, 2)}, "hole");
    EXPECT_EQ(out.dat1.surfaces[1].corners.size(), 10u);
    EXPECT_EQ(out.dat1.surfaces[3].corners.size(), 4u);
    // Wall area 12 - 3 m2 and hole area 3 m2, both seen counter-clockwise from the front.
    EXPECT_NEAR(
        areaVector({out.dat1.surfaces[0].corners.begin(), out.dat1.surfaces[0].corners.end()})[0],
        9 * kFt * kFt, 1e-3);
    EXPECT_NEAR(
        areaVector({out.dat1.surfaces[2].corners.begin(), out.dat1.surfaces[2].corners.end()})[0],
        3 * kFt * kFt, 1e-3);
    // Two walls in 2.DAT and 3.DAT: the wall (kind 1) and the hole (window kind 6).
    ASSERT_EQ(out.dat2.walls.size(), 2u);
    EXPECT_EQ(out.dat2.walls[0].kind, 1);
    EXPECT_EQ(out.dat2.walls[1].kind, 6);
    EXPECT_EQ(out.dat2.walls[1].glassType, 2);
    EXPECT_TRUE(contains(out.listing, " WALL  1  IS A RCTNGL W/WNDW"));
    EXPECT_TRUE(contains(out.listing, " WALL  2  IS A RCTNGL W/WNDW"));
    // Hole share (2 x 1.5) / (4 x 3) = 25 per cent.
    EXPECT_TRUE(contains(out.listing,
                         "  THIS WALL IS THE WINDOW IN WALL  1 FOR   25.00  PERCENT OF THE AREA"));
}

TEST(ZnodShapes, SkyViewFactorOnlyOnTheOutdoorOddSurface) {
    struct Case {
        double zenith, front, back, odd;
    } cases[] = {
        {0, 0, 1, 1.0},    // roof facing outdoors
        {180, 0, 1, 0.0},  // floor facing outdoors
        {90, 0, 1, 0.5},   // vertical wall
        {90, 1, 2, 0.0},   // inner wall
        {90, -1, 1, 0.0},  // against the ground
    };
    for (const auto& c : cases) {
        ElementSpec e;
        e.zenith = c.zenith;
        e.front = c.front;
        e.back = c.back;
        CaseSpec cs = oneElement(e);
        cs.fluids = {1, 1};
        cs.pairs = {{0, 0}};
        auto out = decodeCase(cs);
        EXPECT_NEAR(out.dat1.surfaces[0].skyView, c.odd, 1e-5)
            << "zenith " << c.zenith << " front " << c.front;
        EXPECT_EQ(out.dat1.surfaces[1].skyView, 0.0);
    }
}

// The box of the fixture: every wall's even surface faces zone 1 with its
// normal into the box, the odd one faces outdoors (or the ground) with its
// normal out of it; together the zone's surfaces enclose 4 x 3 x 2.5 m.
TEST(ZnodBox, SurfacesFaceTheirZonesAndEncloseTheBox) {
    auto out = decodeCase(znodtest::boxCase());
    const auto& s = out.dat1.surfaces;
    ASSERT_EQ(s.size(), 14u);  // 7 walls (6 elements and one hole)
    const Vec centre{2 * kFt, 1.5 * kFt, 1.25 * kFt};
    double volume = 0.0;
    for (std::size_t w = 1; w <= 7; ++w) {
        const auto& odd = s[2 * w - 2];
        const auto& even = s[2 * w - 1];
        EXPECT_EQ(even.zone, 1) << "wall " << w;
        EXPECT_EQ(odd.zone, w == 7 ? -1 : 0) << "wall " << w;
        std::vector<Vec> c(even.corners.begin(), even.corners.end());
        Vec n = areaVector(c);
        Vec centroid{0, 0, 0};
        for (const auto& p : c)
            for (int k = 0; k < 3; ++k) centroid[k] += p[k] / static_cast<double>(c.size());
        EXPECT_GT(dot(n, sub(centre, centroid)), 0.0)
            << "wall " << w << " does not face into the box";
        std::vector<Vec> o(odd.corners.begin(), odd.corners.end());
        EXPECT_LT(dot(areaVector(o), sub(centre, centroid)), 0.0) << "wall " << w;
        volume -= dot(n, c[0]) / 3.0;
    }
    EXPECT_NEAR(volume, 30 * kFt * kFt * kFt, 0.05);
}

TEST(ZnodBox, SummaryCountsFollowFromTheElements) {
    auto out = decodeCase(znodtest::boxCase());
    const auto& lis = out.listing;
    // 6 elements; 7 walls including the hole; no screens.
    EXPECT_TRUE(contains(lis, "            There are   6 shapes to be processed"));
    EXPECT_TRUE(contains(lis, "            there are 1 volumes in this simulation"));
    EXPECT_TRUE(contains(lis, "            using a total of   7 surfaces"));
    EXPECT_TRUE(contains(lis, "            there are  0 shading screens"));
    // Zone 1: one surface from each of five elements, two from the wall with the hole.
    EXPECT_TRUE(contains(lis, "               volume  1 has  7 surfaces"));
    EXPECT_TRUE(contains(lis, "                it is filled with  AIR "));
    EXPECT_TRUE(contains(lis, "            there are  5 square shapes"));
    EXPECT_TRUE(contains(lis, "            there are  1 squares with  1 holes"));
    // Nodes: 2 x (7 - 0) + 1 + 2.
    EXPECT_TRUE(contains(lis, "            At this point, a minimum of  17 nodes"));
    EXPECT_TRUE(contains(lis, "            will be required ( maximum is  408 )"));
    // The window: 1.0 x 1.2 m of the 3 x 2.5 m east wall.
    EXPECT_TRUE(
        contains(lis, "  THIS WALL IS THE WINDOW IN WALL  1 FOR   16.00  PERCENT OF THE AREA"));
    EXPECT_TRUE(contains(lis, " Leakage in this surface is     0.1000 l/sm2"));
    EXPECT_EQ(std::count(lis.begin(), lis.end(), std::string(70, '-')), 6);
}

TEST(ZnodWalls, SizesAndRecordsOfEachKind) {
    // Opaque wall 4 m by 3 m, zenith 90.
    {
        auto out = decodeCase(oneElement(ElementSpec{}));
        ASSERT_EQ(out.dat2.walls.size(), 1u);
        const auto recs = zc::dat2WallRecords(out.dat2.walls[0]);
        EXPECT_EQ(recs, (std::vector<std::string>{" 1 0 13.1232 9.8424 1.570795", "     0.900",
                                                  "     0.500", "     0.800", "     0.600",
                                                  "     0.000"}));
        EXPECT_TRUE(contains(out.listing, " WALL  1 IS OPAQUE OF TYPE  1"));
        EXPECT_EQ(zc::dat3WallRecords(out.dat3.walls[0]),
                  (std::vector<std::string>{" 1 0 13.1232 9.8424 1.570795 0.25 0 0 0 1 0", "    1",
                                            "    0"}));
    }
    // A shading screen writes one record to each file.
    {
        ElementSpec e;
        e.kind = 0;
        e.key = 0;
        e.back = 0;
        auto out = decodeCase(oneElement(e));
        EXPECT_EQ(zc::dat2WallRecords(out.dat2.walls[0]).size(), 1u);
        EXPECT_EQ(zc::dat3WallRecords(out.dat3.walls[0]).size(), 1u);
        EXPECT_TRUE(contains(out.listing, "  SCREEN  1 WILL ONLY BE USED FOR SHADING"));
        EXPECT_TRUE(contains(out.listing, "            there are  1 shading screens"));
    }
    // A window of kind 5: key and flag, no emittance record, glass type 0.
    {
        ElementSpec e;
        e.kind = 5;
        e.key = 2;
        auto out = decodeCase(oneElement(e));
        EXPECT_EQ(
            zc::dat2WallRecords(out.dat2.walls[0]),
            (std::vector<std::string>{" 5 0 13.1232 9.8424 1.570795", "     2.000", "     0.000"}));
        EXPECT_TRUE(contains(out.listing, "  WALL  1 IS OF GLASS TYPE 0"));
    }
    // A window of kind 6: glass type from its extra line, emittances 0.
    {
        ElementSpec e;
        e.kind = 6;
        e.extra = "3";
        e.movIns = 1;
        auto out = decodeCase(oneElement(e));
        EXPECT_EQ(zc::dat2WallRecords(out.dat2.walls[0]),
                  (std::vector<std::string>{" 6 3 13.1232 9.8424 1.570795", "     1.000",
                                            "     1.000", " 0 0"}));
        EXPECT_EQ(out.dat3.walls[0].movIns, 1);
        EXPECT_TRUE(contains(out.listing, "     THIS WALL IS EQUIPED WITH MOVEABLE INSULATION"));
        EXPECT_FALSE(contains(out.listing, " Emissivity -  exterior surface :  0.00"));
    }
}

TEST(ZnodWalls, EquivalentHeightIsThePolygonAreaOverItsWidth) {
    struct Case {
        const char* what;
        double shape;
        std::vector<double> dims;
        double width, height;  // m
    } cases[] = {
        {"triangle A = 2, C = 2", 2, {2, 0, 2}, 2, 1},
        {"four-sided, trapezium of 6 m2", 4, {4, 3, 2, 1, 2}, 4, 1.5},
        {"five-sided of 13 m2", 5, {4, 4, 3, 1, 2, 4}, 4, 3.25},
        {"wall of a rectangle with a hole", 3, {4, 3, 0.5, 1, 2, 3}, 4, 3},
    };
    for (const auto& c : cases) {
        ElementSpec e;
        e.shape = c.shape;
        e.dims = c.dims;
        auto out = decodeCase(oneElement(e));
        EXPECT_NEAR(out.dat2.walls[0].width, c.width * kFt, 1e-6) << c.what;
        EXPECT_NEAR(out.dat2.walls[0].height, c.height * kFt, 1e-6) << c.what;
        EXPECT_NEAR(out.dat3.walls[0].height, c.height * kFt, 1e-6) << c.what;
    }
}

TEST(ZnodWalls, EveryHoleOfSeveralRectanglesGetsTheHoleSize) {
    ElementSpec e;
    e.shape = 3;
    e.dims = {4, 3, 0.5, 1, 2, 3};  // hole 2 m wide, 1.5 m high
    CaseSpec c;
    c.elements = {e, e, e};
    auto out = decodeCase(c);
    ASSERT_EQ(out.dat2.walls.size(), 6u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(out.dat2.walls[2 * k].width, 4 * kFt, 1e-6) << "wall of element " << k + 1;
        EXPECT_NEAR(out.dat2.walls[2 * k].height, 3 * kFt, 1e-6) << "wall of element " << k + 1;
        EXPECT_NEAR(out.dat2.walls[2 * k + 1].width, 2 * kFt, 1e-6) << "hole of element " << k + 1;
        EXPECT_NEAR(out.dat2.walls[2 * k + 1].height, 1.5 * kFt, 1e-6)
            << "hole of element " << k + 1;
    }
}

TEST(ZnodFiles, OneZoneHasNoPairRecordsIn2Dat) {
    auto recs = zc::dat2Records(decodeCase(znodtest::boxCase()).dat2);
    ASSERT_GE(recs.size(), 4u);
    EXPECT_EQ(recs[0], "Box case  ");
    EXPECT_EQ(recs[1], "    1");
    EXPECT_EQ(recs[2], "    1");
    EXPECT_EQ(recs[3], " 1 0 9.8424 8.202 1.570795");  // the first wall directly after the fluid
}

TEST(ZnodLimits, MovableInsulationFlagStopsBeforeTheWallIsWritten) {
    CaseSpec c = znodtest::boxCase();
    c.elements[1].movIns = 2;  // the west wall, wall 3
    zc::RecordReader in(c.dat1(), "dat1.dat");
    znod::Output out;
    try {
        znod::decode(in, 1, out);
        FAIL() << "no stop";
    } catch (const zc::CalcError& e) {
        EXPECT_EQ(e.code(), -106);
    }
    EXPECT_EQ(out.dat2.walls.size(), 2u);
    EXPECT_EQ(out.dat3.walls.size(), 2u);
}

TEST(ZnodFiles, ZonePartOf2DatAndEchoIn4Dat) {
    CaseSpec c = znodtest::boxCase();
    c.fluids = {1, 2, 3};
    c.pairs = {{2.0, 1.5}, {0, 0}, {1, 1}};
    auto out = decodeCase(c);
    auto recs = zc::dat2Records(out.dat2);
    ASSERT_GE(recs.size(), 8u);
    EXPECT_EQ(recs[1], "    3");
    EXPECT_EQ(recs[2], "    1");
    EXPECT_EQ(recs[4], "    3");
    EXPECT_EQ(recs[5], "      6.56     16.15");  // 2.00 m and 1.50 m2 in ft and ft2
    // 4.DAT: the counts, then per element what was read: the east wall (shape 3) carries A to F.
    auto echo = zc::dat4Records(out.dat4);
    EXPECT_EQ(echo[0], "      6.00      3.00");
    EXPECT_EQ(echo[1], "      3.00      0.00      1.00");
    const std::vector<std::string> east{"     90.00", "      0.00", "      4.00", "      0.00",
                                        "      0.00", "      3.00", "      2.50", "      0.80",
                                        "      1.00", "      2.00", "      2.00", "      3.00"};
    EXPECT_EQ(std::vector<std::string>(echo.begin() + 2, echo.begin() + 14), east);
    // The west wall (shape 1): zenith to B and the constant.
    EXPECT_EQ(echo[14], "      1.00      0.00      1.00");
    EXPECT_EQ(echo[16], "    180.00");
    EXPECT_EQ(echo[22], "      3.00");
    EXPECT_EQ(echo[23], "      1.00      0.00      1.00");
}

TEST(ZnodComfort, SectionHoldsTheSurfacesOfTheComfortZone) {
    auto out = decodeCase(znodtest::boxCase(), 1);
    const auto& k = out.komfort;
    ASSERT_GE(k.size(), 3u);
    EXPECT_EQ(k.front(), "C***ZNOD-S");
    EXPECT_EQ(k[1], " 1");
    // The first surface facing zone 1 is surface 2 (wall 1, ten corners), then the hole's
    // surface 4.
    EXPECT_EQ(k[2], " 1 2 1 1 10");
    EXPECT_EQ(k[3], "   4.00   1.00   2.50   4.00   1.00   0.80   4.00   2.00   0.80");
    EXPECT_EQ(k[7], " 2 4 2 1 4");
    EXPECT_EQ(k.back(), "C***ZNOD-E");
    EXPECT_EQ(std::count_if(k.begin(), k.end(), [](const std::string& r) { return r.size() < 20; }),
              2 + 1 + 7);

    auto none = decodeCase(znodtest::boxCase(), -2);
    EXPECT_EQ(none.komfort, (std::vector<std::string>{"C***ZNOD-S", " -2", "C***ZNOD-E"}));
}

TEST(ZnodLimits, TwentySevenSurfacesOfAZonePass) {
    CaseSpec c;
    for (int k = 0; k < 27; ++k) c.elements.push_back(ElementSpec{});
    auto out = decodeCase(c);
    EXPECT_TRUE(contains(out.listing, "               volume  1 has 27 surfaces"));
}

TEST(ZnodLimits, AnAbsurdGlassTypeIsTakenWithinTheIntegerRange) {
    ElementSpec e;
    e.kind = 6;
    e.extra = "1e30";
    auto out = decodeCase(oneElement(e));
    EXPECT_EQ(out.dat2.walls[0].glassType, 2000000000);
}

TEST(ZnodLimits, WallOfKindTenStopsWithoutStatusEntry) {
    CaseSpec c = znodtest::boxCase();
    c.elements[1].kind = 10;
    zc::RecordReader in(c.dat1(), "dat1.dat");
    znod::Output out;
    try {
        znod::decode(in, 1, out);
        FAIL() << "no stop";
    } catch (const zc::FatalError& e) {
        std::string what = e.what();
        EXPECT_NE(
            what.find(
                "*WARNING : Wall type 10, wall without thermal properties, should not be used . "),
            std::string::npos);
        EXPECT_NE(what.find("           Program NOD will stop "), std::string::npos);
    }
    EXPECT_EQ(out.dat4.elements.size(), 2u);  // the element is echoed before the stop
    EXPECT_FALSE(out.dat3.ended);
}

}  // namespace
