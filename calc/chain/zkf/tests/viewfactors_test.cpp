#include "calc/chain/zkf/viewfactors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/chain/zkf/surfaces.h"
#include "calc/chain/zkf/tests/fixtures.h"
#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace zkf {
namespace {

namespace fs = std::filesystem;
using test::Corner;

// Set-up, volumes and the view factors of every zone, as the program runs them.
Model computeAll(const zc::Dat1& d, zc::Listing& listing) {
    Model m;
    SRFINF(d, m);
    VOLUME(m, listing);
    for (int v = 1; v <= m.maxvol(); ++v) {
        const int n = m.zone(v).nsv();
        std::vector<double> w(static_cast<std::size_t>(n * n), 0.0);
        rawViewFactors(m, v, w, listing);
        ITER(m, v, w, listing);
    }
    return m;
}

Model computeAll(const zc::Dat1& d) {
    zc::Listing listing;
    return computeAll(d, listing);
}

// Entry (j, k) of zone V: the share of the radiation leaving position k that reaches position j.
double factor(const Model& m, int v, int j, int k) {
    return m.packed[static_cast<std::size_t>(POINTR(2, m, v, j, k) - 1)];
}

void expectClosedAndReciprocal(const Model& m, int v, const std::string& what) {
    const Zone& z = m.zone(v);
    const int n = z.nsv();
    for (int k = 1; k <= n; ++k) {
        double column = 0;
        for (int j = 1; j <= n; ++j) column += factor(m, v, j, k);
        EXPECT_NEAR(column, 1.0, 1e-4) << what << ": column " << k;
    }
    for (int j = 1; j <= n; ++j) {
        for (int k = j + 1; k <= n; ++k) {
            const double aj = m.surface(z.surfaces[j - 1]).area,
                         ak = m.surface(z.surfaces[k - 1]).area;
            const double left = ak * factor(m, v, j, k), right = aj * factor(m, v, k, j);
            EXPECT_NEAR(left, right, 1e-4 * std::max(aj, ak))
                << what << ": pair " << j << ", " << k;
        }
    }
}

TEST(ViewFactors, PointToPolygonAgainstClosedForms) {
    const double pi = 3.14159265358979;
    // Element under a corner of an a x b rectangle at height 1, facing it.
    auto corner = [&](double a, double b) {
        const double x = a, y = b;
        return (x / std::sqrt(1 + x * x) * std::atan(y / std::sqrt(1 + x * x)) +
                y / std::sqrt(1 + y * y) * std::atan(x / std::sqrt(1 + y * y))) /
               (2 * pi);
    };
    struct Case {
        std::string what;
        Vec3 p, n;
        std::vector<Vec3> polygon;
        double expected;
    };
    const std::vector<Case> cases = {
        {"unit square above a corner",
         {0, 0, 0},
         {0, 0, 1},
         {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
         corner(1, 1)},
        {"same square, corners in the other order",
         {0, 0, 0},
         {0, 0, 1},
         {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
         corner(1, 1)},
        {"2 x 3 rectangle above a corner",
         {0, 0, 0},
         {0, 0, 1},
         {{0, 0, 1}, {2, 0, 1}, {2, 3, 1}, {0, 3, 1}},
         corner(2, 3)},
        {"centred under a 2 x 2 square",
         {1, 1, 0},
         {0, 0, 1},
         {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}},
         4 * corner(1, 1)},
        {"an infinite-looking plane",
         {0, 0, 0},
         {0, 0, 1},
         {{-1e4, -1e4, 1}, {1e4, -1e4, 1}, {1e4, 1e4, 1}, {-1e4, 1e4, 1}},
         1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(pointToPolygon(c.p, c.n, c.polygon), c.expected, 1e-6) << c.what;
}

TEST(ViewFactors, FrontPartClipsAtThePlane) {
    zc::Dat1 d;
    d.title = "CLIP";
    zc::Dat1Surface floor;
    floor.zone = 1;
    floor.corners = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    d.surfaces = {floor};
    Model m;
    SRFINF(d, m);
    // A vertical square reaching from z = -1 to 3 keeps its part from z = 0 up.
    const auto part = frontPart({{1, 0, -1}, {1, 2, -1}, {1, 2, 3}, {1, 0, 3}}, m.surface(1));
    ASSERT_EQ(part.size(), 4u);
    double zmin = 1e9, zmax = -1e9;
    for (const Vec3& c : part) {
        zmin = std::min(zmin, c.z);
        zmax = std::max(zmax, c.z);
    }
    EXPECT_NEAR(zmin, 0.0, 1e-12);
    EXPECT_NEAR(zmax, 3.0, 1e-12);
    // Wholly behind: nothing; in the plane: kept whole.
    EXPECT_TRUE(frontPart({{1, 0, -1}, {1, 2, -1}, {1, 2, -3}}, m.surface(1)).empty());
    EXPECT_EQ(frontPart({{1, 0, 0}, {2, 0, 0}, {2, 2, 0}}, m.surface(1)).size(), 3u);
}

// Positions in the box's zone list: floor 1, ceiling 2, x = 0 3, x = a 4, y = 0 5, y = b 6.
TEST(ViewFactors, BoxAgainstClosedForms) {
    struct Case {
        double a, b, c;
    };
    for (const Case& c : std::vector<Case>{{4, 5, 3}, {10, 6, 2.5}, {3, 3, 8}}) {
        const std::string what = "box " + std::to_string(c.a) + " x " + std::to_string(c.b) +
                                 " x " + std::to_string(c.c);
        const Model m = computeAll(test::boxCase(c.a, c.b, c.c));
        expectClosedAndReciprocal(m, 1, what);
        const double exact = test::parallelRectangles(c.a, c.b, c.c);
        EXPECT_NEAR(factor(m, 1, 2, 1), exact, 0.02 * exact) << what << ": floor to ceiling";
        EXPECT_NEAR(factor(m, 1, 1, 2), exact, 0.02 * exact) << what << ": ceiling to floor";
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(factor(m, 1, k, k), 0.0) << what;
    }
}

// The faces of a box [0, a] x [0, b] x [0, c] by the axis of their normal (0
// x, 1 y, 2 z) and their side (false at 0, true at the far end), in any
// order; all face zone 1 inside and the outdoors outside.
struct BoxFace {
    int axis;
    bool far;
};

zc::Dat1 orderedBox(double a, double b, double c, const std::vector<BoxFace>& order) {
    zc::Dat1 d;
    d.title = "LONGBOX   ";
    for (const BoxFace& f : order) {
        std::vector<Corner> corners;
        if (f.axis == 2)
            corners = f.far ? std::vector<Corner>{{0, 0, c}, {0, b, c}, {a, b, c}, {a, 0, c}}
                            : std::vector<Corner>{{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0}};
        else if (f.axis == 0)
            corners = f.far ? std::vector<Corner>{{a, 0, 0}, {a, 0, c}, {a, b, c}, {a, b, 0}}
                            : std::vector<Corner>{{0, 0, 0}, {0, b, 0}, {0, b, c}, {0, 0, c}};
        else
            corners = f.far ? std::vector<Corner>{{0, b, 0}, {a, b, 0}, {a, b, c}, {0, b, c}}
                            : std::vector<Corner>{{0, 0, 0}, {0, 0, c}, {a, 0, c}, {a, 0, 0}};
        test::addWall(d, corners, 0, 1);
    }
    return d;
}

// Closed-form factor from face I to face J of the box with the extents EXT.
double boxFactor(const BoxFace& i, const BoxFace& j, const double ext[3]) {
    if (i.axis == j.axis)
        return test::parallelRectangles(ext[(i.axis + 1) % 3], ext[(i.axis + 2) % 3], ext[i.axis]);
    const int common = 3 - i.axis - j.axis;
    return test::perpendicularRectangles(ext[j.axis], ext[i.axis], ext[common]);
}

// Long narrow boxes, whose large side walls are integrated over cells far
// longer than the end walls are wide: every pair in two surface orders
// against the closed forms.
TEST(ViewFactors, ElongatedBoxesInAnyOrderAgainstClosedForms) {
    const std::vector<BoxFace> order = {{0, true},  {1, true}, {0, false},
                                        {1, false}, {2, true}, {2, false}};
    const std::vector<BoxFace> reversed(order.rbegin(), order.rend());
    const struct {
        double a, b, c;
    } boxes[] = {{15, 1.5, 2.5}, {30, 0.5, 3}};
    for (const auto& box : boxes) {
        const double ext[3] = {box.a, box.b, box.c};
        for (const auto* faces : {&order, &reversed}) {
            const std::string what = "box " + std::to_string(box.a) + " x " +
                                     std::to_string(box.b) + " x " + std::to_string(box.c) +
                                     (faces == &order ? "" : ", reversed order");
            const Model m = computeAll(orderedBox(box.a, box.b, box.c, *faces));
            expectClosedAndReciprocal(m, 1, what);
            for (int k = 1; k <= 6; ++k)
                for (int j = 1; j <= 6; ++j) {
                    if (j == k) continue;
                    const double exact = boxFactor((*faces)[k - 1], (*faces)[j - 1], ext);
                    // The 8 x 8 grid of the smaller surface leaves at most 0.0026.
                    EXPECT_NEAR(factor(m, 1, j, k), exact, 0.003)
                        << what << ": from " << k << " to " << j;
                }
        }
    }
}

TEST(ViewFactors, CubeFaces) {
    const Model m = computeAll(test::boxCase(3, 3, 3));
    expectClosedAndReciprocal(m, 1, "cube");
    const int opposite[6] = {2, 1, 4, 3, 6, 5};
    for (int k = 1; k <= 6; ++k) {
        for (int j = 1; j <= 6; ++j) {
            if (j == k) continue;
            if (j == opposite[k - 1])
                EXPECT_NEAR(factor(m, 1, j, k), 0.1998, 0.005) << "opposite " << j << ", " << k;
            else
                EXPECT_NEAR(factor(m, 1, j, k), 0.2000, 0.005) << "adjacent " << j << ", " << k;
        }
    }
}

TEST(ViewFactors, ZonesAreIndependent) {
    // Two boxes side by side in zones 1 and 2 give each the factors of a lone box.
    zc::Dat1 d = test::boxCase(4, 5, 3, 1);
    const zc::Dat1 second = test::boxCase(4, 5, 3, 2, {4, 0, 0});
    d.surfaces.insert(d.surfaces.end(), second.surfaces.begin(), second.surfaces.end());
    const Model both = computeAll(d);
    const Model alone = computeAll(test::boxCase(4, 5, 3, 1));
    for (int j = 1; j <= 6; ++j)
        for (int k = 1; k <= 6; ++k)
            EXPECT_NEAR(factor(both, 2, j, k), factor(alone, 1, j, k), 1e-12);
}

// The wall at x = 0 of a 10 x 10 x 10 box with a window from y = 3 to 7 and
// z = 2 to 6, outlined as the geometry decoder does it: the wall with a slit
// from its top edge round the window, and the window itself.
TEST(ViewFactors, WallWithWindowSharesThePlainWallsView) {
    zc::Dat1 d = test::boxCase(10, 10, 10);
    d.surfaces.erase(d.surfaces.begin() + 4, d.surfaces.begin() + 6);
    auto at = [](double u, double v) -> Corner { return {0, u, v}; };
    zc::Dat1 holed;
    test::addWall(holed,
                  {at(0, 10), at(0, 0), at(10, 0), at(10, 10), at(3, 10), at(3, 6), at(7, 6),
                   at(7, 2), at(3, 2), at(3, 10)},
                  0, 1);
    test::addWall(holed, {at(3, 2), at(7, 2), at(7, 6), at(3, 6)}, 0, 1);
    d.surfaces.insert(d.surfaces.begin() + 4, holed.surfaces.begin(), holed.surfaces.begin() + 2);
    d.surfaces.insert(d.surfaces.end(), holed.surfaces.begin() + 2, holed.surfaces.end());
    const Model m = computeAll(d);
    const Model plain = computeAll(test::boxCase(10, 10, 10));
    expectClosedAndReciprocal(m, 1, "box with a window");
    EXPECT_NEAR(m.surface(m.zone(1).surfaces[2]).area, 84.0, 1e-9);
    EXPECT_NEAR(m.surface(m.zone(1).surfaces[6]).area, 16.0, 1e-9);
    // Positions: floor 1, ceiling 2, wall 3, x = 10 4, y = 0 5, y = 10 6, window 7.
    EXPECT_EQ(factor(m, 1, 3, 7), 0.0);
    EXPECT_EQ(factor(m, 1, 7, 3), 0.0);
    for (int k : {1, 2, 4, 5, 6}) {
        const double both = factor(m, 1, 3, k) + factor(m, 1, 7, k);
        EXPECT_NEAR(both, factor(plain, 1, 3, k), 0.02 * factor(plain, 1, 3, k))
            << "from position " << k;
    }
}

// A box 10 x 10 x 10 with a horizontal plate at half height over x and y from
// 1 to 9, its two faces in the zone: the floor sees the ceiling only past the
// plate's edges.
TEST(ViewFactors, PlateBetweenFloorAndCeilingBlocks) {
    zc::Dat1 d = test::boxCase(10, 10, 10);
    test::addWall(d, {{1, 1, 5}, {9, 1, 5}, {9, 9, 5}, {1, 9, 5}}, 1,
                  1);  // back faces up, front down
    const Model open = computeAll(test::boxCase(10, 10, 10));
    const Model blocked = computeAll(d);
    expectClosedAndReciprocal(blocked, 1, "box with a plate");
    const double seen = factor(blocked, 1, 2, 1);
    EXPECT_GT(seen, 0.0);
    EXPECT_LT(seen, 0.25 * factor(open, 1, 2, 1));
}

TEST(ViewFactors, OnlyACrossingBetweenThePointsBlocks) {
    // Floor (surface 1, facing up) and ceiling (surface 2, facing down) 10 apart;
    // candidates facing down at the heights below, across the whole line.
    zc::Dat1 d;
    d.title = "LINE";
    auto square = [](double z, bool up) {
        zc::Dat1Surface s;
        s.zone = 1;
        if (up)
            s.corners = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
        else
            s.corners = {{0, 0, z}, {0, 1, z}, {1, 1, z}, {1, 0, z}};
        return s;
    };
    d.surfaces = {square(0, true), square(10, false), square(5, false), square(-5, false),
                  square(15, false)};
    Model m;
    SRFINF(d, m);
    const Surface& floor = m.surface(1);
    const Surface& ceiling = m.surface(2);
    const Vec3 p1{0.5, 0.5, 0}, p2{0.5, 0.5, 10};
    const double free = pointPairKernel(floor, ceiling, p1, p2, {});
    EXPECT_NEAR(free, floor.weight * ceiling.weight / 100.0, 1e-12);
    struct Case {
        std::string what;
        int candidate;
        bool blocks;
    };
    const std::vector<Case> cases = {{"between the points", 3, true},
                                     {"beyond the far point", 4, false},
                                     {"behind the near point", 5, false}};
    for (const auto& c : cases) {
        const double k = pointPairKernel(floor, ceiling, p1, p2, {&m.surface(c.candidate)});
        EXPECT_EQ(k, c.blocks ? 0.0 : free) << c.what;
    }
}

TEST(ViewFactors, SurfacesFacingTheSameWaySeeNothingOfEachOther) {
    // Floor and a raised platform top, both facing up, in one zone with a ceiling.
    zc::Dat1 d;
    d.title = "SAME";
    zc::Dat1Surface floor, top, ceiling;
    floor.zone = top.zone = ceiling.zone = 1;
    floor.corners = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    top.corners = {{5, 0, 1}, {9, 0, 1}, {9, 4, 1}, {5, 4, 1}};
    ceiling.corners = {{0, 0, 3}, {0, 4, 3}, {9, 4, 3}, {9, 0, 3}};
    d.surfaces = {floor, top, ceiling};
    Model m;
    SRFINF(d, m);
    zc::Listing listing;
    VOLUME(m, listing);
    std::vector<double> w(9, 0.0);
    rawViewFactors(m, 1, w, listing);
    EXPECT_EQ(w[POINTR(1, m, 1, 1, 2) - 1], 0.0);
    EXPECT_EQ(w[POINTR(1, m, 1, 2, 1) - 1], 0.0);
    EXPECT_GT(w[POINTR(1, m, 1, 3, 1) - 1], 0.0);
    EXPECT_GT(w[POINTR(1, m, 1, 2, 3) - 1], 0.0);
}

TEST(ViewFactors, SurfaceSeeingNothingStops) {
    struct Case {
        std::string what;
        zc::Dat1 input;
        std::string message;
    };
    zc::Dat1 single;
    single.title = "ONE";
    test::addWall(single, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 0, 1);
    zc::Dat1 sameWay;
    sameWay.title = "TWO";
    test::addWall(sameWay, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 0, 1);
    test::addWall(sameWay, {{5, 0, 1}, {9, 0, 1}, {9, 4, 1}, {5, 4, 1}}, 0, 1);
    const std::vector<Case> cases = {
        {"a zone of one surface", single, "Wall number is :    1 and Volume is :    1"},
        {"two surfaces facing the same way", sameWay, "Wall number is :    1 and Volume is :    1"},
    };
    for (const auto& c : cases) {
        try {
            computeAll(c.input);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const zc::CalcError& e) {
            EXPECT_EQ(e.code(), kErrNoView) << c.what;
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }
}

// An open zone: two floor pieces that see only the ceiling above them, whose
// area exceeds theirs together. No factors can close every surface and keep
// reciprocity, so the adjustment never settles.
TEST(ViewFactors, ZoneThatCannotBalanceStops) {
    zc::Dat1 d;
    d.title = "OPEN";
    test::addWall(d, {{0, 0, 0}, {4, 0, 0}, {4, 10, 0}, {0, 10, 0}}, -1, 1);
    test::addWall(d, {{6, 0, 0}, {10, 0, 0}, {10, 10, 0}, {6, 10, 0}}, -1, 1);
    test::addWall(d, {{0, 0, 3}, {0, 10, 3}, {10, 10, 3}, {10, 0, 3}}, 0, 1);
    try {
        computeAll(d);
        ADD_FAILURE() << "no error";
    } catch (const zc::CalcError& e) {
        EXPECT_EQ(e.code(), kErrNoBalance);
        EXPECT_EQ(e.message(), "View factors do not balance in Volume :    1");
    }
}

// A box whose floor is cut into 15 strips: 20 surfaces, listed in a block of
// 19 columns and a block of 1.
TEST(ViewFactors, ListingInBlocksOfNineteenColumns) {
    zc::Dat1 d = test::boxCase(15, 4, 3);
    d.surfaces.erase(d.surfaces.begin(), d.surfaces.begin() + 2);  // the whole floor
    for (int i = 0; i < 15; ++i)
        test::addWall(d, {{double(i), 0, 0}, {i + 1.0, 0, 0}, {i + 1.0, 4, 0}, {double(i), 4, 0}},
                      -1, 1);
    const platform::testing::TempFolder folder("zkf_vf_test");
    const fs::path file = folder / "Zkf.lis";
    {
        zc::Listing listing(file);
        const Model m = computeAll(d, listing);
        expectClosedAndReciprocal(m, 1, "20 surfaces");
    }
    const auto lines = platform::readLines(file);
    std::vector<std::size_t> heads;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "                VIEW OR ANGLE OR GEOMETRIC FACTORS") heads.push_back(i);
    ASSERT_EQ(heads.size(), 2u);
    std::string columns = "     ";
    for (int c = 1; c <= 19; ++c) columns += (c < 10 ? "     " : "    ") + std::to_string(c);
    EXPECT_EQ(lines[heads[0] - 1], "");
    EXPECT_EQ(lines[heads[0] + 1], columns);
    EXPECT_EQ(lines[heads[0] + 2], "");
    EXPECT_EQ(lines[heads[0] + 3].substr(0, 12), "    1   0.00");  // row 1 starts with its diagonal
    EXPECT_EQ(lines[heads[0] + 3].size(), 6u + 19u * 6u);
    EXPECT_EQ(lines[heads[1] + 1], "         20");
    EXPECT_EQ(lines[heads[1] + 2].substr(0, 6), "    1 ");
    EXPECT_EQ(lines[heads[1] + 2].size(), 12u);
    EXPECT_EQ(lines[heads[1] + 21].substr(0, 12), "   20   0.00");
}

}  // namespace
}  // namespace zkf
