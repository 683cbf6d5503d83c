#include "calc/common/geom/geom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zc::geom {
namespace {

struct Polygon {
    std::vector<double> u, v;
};

// The outline of a 10 x 8 wall with a window from u = 3 to 6 and v = 2 to 5,
// reached by a slit from the top edge at u = 3 (the window's edges run
// clockwise).
Polygon wallWithHole() {
    return {{0, 0, 10, 10, 3, 3, 6, 6, 3, 3}, {8, 0, 0, 8, 8, 5, 5, 2, 2, 8}};
}

struct InterCase {
    std::string what;
    Polygon poly;
    double x, y;
    int inside;
};

// The signed area against the areas of the shapes by hand: the sign is the
// corners' sense, and neither the first corner nor the place of the shape
// changes the value.
TEST(PolygonArea, ShapesInEitherSenseFromEveryCorner) {
    struct Case {
        std::string what;
        std::vector<Point2> corners;
        double area;
    };
    const std::vector<Case> cases = {
        {"4 x 3 rectangle", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 12},
        {"right triangle, legs 4 and 3", {{1, 1}, {5, 1}, {1, 4}}, 6},
        {"trapezium, sides 6 and 2, height 3", {{-2, -1}, {4, -1}, {2, 2}, {0, 2}}, 12},
        // 10 x 8 less the 3 x 3 window reached by a slit of no width.
        {"wall with a hole",
         {{0, 8}, {0, 0}, {10, 0}, {10, 8}, {3, 8}, {3, 5}, {6, 5}, {6, 2}, {3, 2}, {3, 8}},
         71},
        {"a line", {{0, 0}, {2, 2}}, 0},
        {"a point", {{3, 4}}, 0},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<Point2> p = c.corners;
        for (std::size_t k = 0; k < std::max<std::size_t>(p.size(), 1); ++k) {
            EXPECT_EQ(polygonArea(p), c.area) << c.what << " from corner " << k;
            std::vector<Point2> reversed(p.rbegin(), p.rend());
            EXPECT_EQ(polygonArea(reversed), -c.area) << c.what << " clockwise";
            if (!p.empty()) std::rotate(p.begin(), p.begin() + 1, p.end());
        }
    }
}

TEST(Inter, PointsAgainstPolygons) {
    const Polygon square{{0, 4, 4, 0}, {0, 0, 3, 3}};
    const Polygon triangle{{0, 4, 0}, {0, 0, 4}};
    // A pentagon with a corner at (4, 2) where the right-hand boundary
    // changes slope: a ray at y = 2 passes through that corner.
    const Polygon pentagon{{0, 4, 4, 2, 0}, {0, 0, 2, 4, 2}};
    const std::vector<InterCase> cases = {
        {"square centre", square, 2, 1.5, 1},
        {"square outside right", square, 5, 1.5, 0},
        {"square outside left", square, -1, 1.5, 0},
        {"square outside above", square, 2, 3.5, 0},
        {"on the left edge", square, 0, 1, 1},
        {"on the bottom edge", square, 2, 0, 1},
        {"on a corner", square, 4, 3, 1},
        {"within the edge tolerance", square, 4 + 5e-6, 1, 1},
        {"just beyond the edge tolerance", square, 4 + 2e-5, 1, 0},
        {"triangle inside", triangle, 1, 1, 1},
        {"triangle beyond the slanted edge", triangle, 3, 3, 0},
        {"triangle on the slanted edge", triangle, 2, 2, 1},
        {"ray through a corner, inside", pentagon, 1, 2, 1},
        {"ray through a corner, outside", pentagon, 5, 2, 0},
        {"ray through the apex from outside", pentagon, -1, 4, 0},
        {"ray through two corners of a bottom edge", pentagon, -1, 0, 0},
        {"wall beside the window", wallWithHole(), 1.5, 3.5, 1},
        {"in the window", wallWithHole(), 4.5, 3.5, 0},
        {"wall above the window", wallWithHole(), 4.5, 6.5, 1},
        {"wall right of the window", wallWithHole(), 8, 3.5, 1},
        {"level with the window sill, left of it", wallWithHole(), 1, 2, 1},
        {"beside the slit", wallWithHole(), 3.5, 7, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(INTER(c.x, c.y, c.poly.u, c.poly.v), c.inside) << c.what;
}

// INTER through the edge bands against INTER itself: on, within and beyond
// the edge tolerance of every corner and of points along every edge, on
// every corner's level and between, and at pseudo-random points, for
// polygons with corners on shared levels, edges along u, slanted edges, a
// slit of no width, edges of no length and corners given twice.
TEST(Inter, EdgeBandsGiveInterForEveryPoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Polygon> polygons = {
        {{0, 4, 4, 0}, {0, 0, 3, 3}},
        {{4, 4, 0, 0}, {3, 0, 0, 3}},
        {{0, 4, 0}, {0, 0, 4}},
        {{0, 4, 4, 2, 0}, {0, 0, 2, 4, 2}},
        wallWithHole(),
        {{0, 6, 6, 4, 4, 2, 2, 0}, {0, 0, 5, 5, 2, 2, 5, 5}},  // a U, both arms up to one level
        {{0, 3, 1, 5, 2, 6, 0}, {0, 1, 1, 2, 3, 4, 4}},        // a zigzag in and out
        {{1, 1, 3, 3, 3}, {1, 1, 1, 2, 2}},             // a corner twice, an edge of no length
        {{0.1, 7.3, 6.9, 0.4}, {-0.2, 0.3, 5.7, 6.1}},  // nothing along the axes
        {{2, 5}, {1, 3}},                               // a line
        {{2}, {1}},                                     // a point
        {{}, {}},
        {{0, 4, 4, 0}, {0, 0, nan, 3}},  // a corner that is not a number
    };
    unsigned state = 2024;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xffff) / 65536.0;
    };
    for (int k = 0; k < 6; ++k) {
        Polygon p;
        const int n = 3 + k;
        for (int c = 0; c < n; ++c) {
            // Coordinates on a coarse grid, so that corners share levels.
            p.u.push_back(std::floor(8 * next()) / 2);
            p.v.push_back(std::floor(8 * next()) / 2);
        }
        polygons.push_back(p);
    }
    const std::vector<double> offsets = {0,       1e-6,     -1e-6, 9.9e-6, -9.9e-6, 1e-5, -1e-5,
                                         1.01e-5, -1.01e-5, 2e-5,  -2e-5,  0.25,    -0.25};
    int inside = 0, outside = 0;
    for (std::size_t q = 0; q < polygons.size(); ++q) {
        const Polygon& poly = polygons[q];
        const EdgeBands bands = edgeBands(poly.u, poly.v);
        std::vector<double> xs, ys;
        const std::size_t n = std::min(poly.u.size(), poly.v.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = i + 1 == n ? 0 : i + 1;
            for (double f : {0.0, 0.25, 0.5, 1.0 / 3.0}) {
                xs.push_back(poly.u[i] + f * (poly.u[j] - poly.u[i]));
                ys.push_back(poly.v[i] + f * (poly.v[j] - poly.v[i]));
            }
        }
        for (int r = 0; r < 40; ++r) {
            xs.push_back(10 * next() - 2);
            ys.push_back(10 * next() - 2);
        }
        xs.push_back(nan);
        ys.push_back(nan);
        for (double x0 : xs)
            for (double y0 : ys)
                for (double dx : offsets)
                    for (double dy : {0.0, 1e-12, -1e-12, 0.5}) {
                        const double x = x0 + dx, y = y0 + dy;
                        const int expected = INTER(x, y, poly.u, poly.v);
                        ASSERT_EQ(INTER(bands, x, y), expected)
                            << "polygon " << q << " at " << x << " " << y;
                        (expected == 1 ? inside : outside) += 1;
                    }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

TEST(Inte1, EdgeResults) {
    struct Case {
        std::string what;
        double x, y, xa, ya, xb, yb;
        int result;
    };
    const std::vector<Case> cases = {
        {"left of a vertical edge", 0, 1, 2, 0, 2, 3, 1},
        {"right of a vertical edge", 3, 1, 2, 0, 2, 3, 0},
        {"on a vertical edge", 2, 1, 2, 0, 2, 3, 2},
        {"beside the edge's height", 0, 4, 2, 0, 2, 3, 0},
        {"on a horizontal edge", 1, 0, 0, 0, 2, 0, 2},
        {"level with a horizontal edge, beside it", 3, 0, 0, 0, 2, 0, 0},
        {"left of a slanted edge", 0, 1, 0, 0, 2, 2, 1},
        {"on a slanted edge", 1, 1, 0, 0, 2, 2, 2},
        {"level with the lower end", -1, 0, 0, 0, 2, 2, 1},
        {"level with the upper end", -1, 2, 0, 0, 2, 2, 0},
        {"on the upper end", 2, 2, 0, 0, 2, 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(INTE1(c.x, c.y, c.xa, c.ya, c.xb, c.yb), c.result) << c.what;
}

// A rectangle of size a x b in the plane through ORIGIN spanned by E1 and E2,
// with its normal e1 x e2.
PlaneSurface rectangle(Vec3 origin, Vec3 e1, Vec3 e2, double a, double b) {
    PlaneSurface s;
    s.origin = origin;
    s.e1 = e1;
    s.e2 = e2;
    s.n = cross(e1, e2);
    s.u = {0, a, a, 0};
    s.v = {0, 0, b, b};
    s.w = {0, 0, 0, 0};
    return s;
}

TEST(Shadow, FlagsOfSurfacePairs) {
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    // Floor of a 2 x 2 x 2 box facing up, ceiling facing down, a wall facing +x.
    const PlaneSurface floor = rectangle({0, 0, 0}, X, Y, 2, 2);
    const PlaneSurface ceiling = rectangle({0, 0, 2}, Y, X, 2, 2);
    const PlaneSurface wall = rectangle({0, 0, 0}, Y, Z, 2, 2);
    const PlaneSurface roof = rectangle({0, 0, 3}, X, Y, 2, 2);       // above, facing up
    const PlaneSurface through = rectangle({1, -1, -1}, Y, Z, 4, 4);  // crosses the floor's plane
    struct Case {
        std::string what;
        const PlaneSurface* s;
        const PlaneSurface* w;
        int first, second;
    };
    const std::vector<Case> cases = {
        {"ceiling in front of the floor", &floor, &ceiling, 1, 1},
        {"floor in front of the ceiling", &ceiling, &floor, 1, 1},
        {"facing the same way", &floor, &roof, 1, 0},
        {"behind the plane", &roof, &floor, 0, 0},
        {"adjacent wall, one edge in the plane", &floor, &wall, 1, 1},
        {"on both sides of the plane", &floor, &through, -1, 1},
        {"coplanar", &floor, &floor, 0, 0},
    };
    for (const auto& c : cases) {
        const ShadowFlags f = SHADOW(*c.s, *c.w);
        EXPECT_EQ(f.first, c.first) << c.what;
        EXPECT_EQ(f.second, c.second) << c.what;
    }
}

TEST(Nowuce, LineAgainstSurface) {
    const Vec3 X{1, 0, 0}, Y{0, 1, 0};
    // A 2 x 2 square in the plane z = 2 starting at (1, 1, 2), facing down.
    const PlaneSurface t = rectangle({1, 1, 2}, Y, X, 2, 2);
    struct Case {
        std::string what;
        Vec3 p, dir;
        int flag;
    };
    const std::vector<Case> cases = {
        {"straight up through the middle", {2, 2, 0}, {0, 0, 1}, 0},
        {"straight up beside it", {4, 2, 0}, {0, 0, 1}, 1},
        {"slanted into it", {0, 0, 0}, {0.6, 0.6, 0.52915}, 0},
        {"parallel to the plane", {2, 2, 0}, {1, 0, 0}, 1},
        {"pointing away (the line still meets it)", {2, 2, 0}, {0, 0, -1}, 0},
        {"on its edge", {1, 2, 0}, {0, 0, 1}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(NOWUCE(t, c.p, c.dir), c.flag) << c.what;

    const LineCrossing hit = crossSurface(t, {2, 2.5, 0}, {0, 0, 0.5});
    EXPECT_TRUE(hit.meetsPlane);
    EXPECT_DOUBLE_EQ(hit.lambda, 4.0);
    // Local axes of T: e1 along y, e2 along x, from (1, 1).
    EXPECT_DOUBLE_EQ(hit.u, 1.5);
    EXPECT_DOUBLE_EQ(hit.v, 1.0);
}

// The line tests of the shading programs: from points on a grid around a
// wall with a window slit and a triangle, towards many directions, the
// crossing beyond the minimum distance and inside the polygon is found with
// and without the surface's extent exactly as crossSurface finds it, also
// for lines through corners and along edges.
TEST(MeetsBeyond, AgreesWithTheCrossingOfTheLine) {
    std::vector<PlaneSurface> surfaces;
    PlaneSurface wall;
    wall.origin = {1, 2, 3};
    wall.e1 = {0, 1, 0};
    wall.e2 = {0, 0, 1};
    wall.n = {1, 0, 0};
    const Polygon outline = wallWithHole();
    wall.u = outline.u;
    wall.v = outline.v;
    wall.w.assign(outline.u.size(), 0.0);
    surfaces.push_back(wall);
    PlaneSurface triangle = wall;
    triangle.u = {0, 4, 0};
    triangle.v = {0, 0, 4};
    triangle.w = {0, 0, 0};
    surfaces.push_back(triangle);
    int inside = 0, outside = 0;
    for (const PlaneSurface& t : surfaces) {
        const Extent e = extentOf(t);
        const EdgeBands bands = edgeBands(t.u, t.v);
        // Crossings on a grid through the corners and edges, and just beside
        // the extent by less and by more than the edge tolerance.
        std::vector<double> at;
        for (double x = -3; x <= 13; x += 0.5)
            for (double d : {0.0, 1e-5, -1e-5, 2.1e-5, -2.1e-5}) at.push_back(x + d);
        for (double y : at)
            for (double z : at)
                for (const Vec3 dir : {Vec3{1, 0, 0}, Vec3{0.8, 0.6, 0}, Vec3{0.6, -0.3, 0.742},
                                       Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0.5, 0.5, 0.70710678}}) {
                    // Three units before the wall's plane along DIR (behind it for -x,
                    // in it for a line parallel to it).
                    const Vec3 p{1 - 3 * dir.x, y + 2 - 3 * dir.y, z + 3 - 3 * dir.z};
                    const LineCrossing c = crossSurface(t, p, dir);
                    const bool expected = c.meetsPlane && c.inside && !(c.lambda < 1e-4);
                    ASSERT_EQ(meetsBeyond(t, p, dir, 1e-4), expected) << y << " " << z;
                    ASSERT_EQ(meetsBeyond(t, e, p, dir, 1e-4), expected) << y << " " << z;
                    if (const double along = dot(t.n, dir); along != 0.0) {
                        ASSERT_EQ(meetsBeyond(t, e, along, p, dir, 1e-4), expected)
                            << y << " " << z;
                        ASSERT_EQ(meetsBeyond(t, e, bands, along, p, dir, 1e-4), expected)
                            << y << " " << z;
                    }
                    (expected ? inside : outside) += 1;
                }
    }
    // Both outcomes were met.
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
    const Extent e = extentOf(wall);
    EXPECT_EQ(e.umin, 0);
    EXPECT_EQ(e.umax, 10);
    EXPECT_EQ(e.vmin, 0);
    EXPECT_EQ(e.vmax, 8);
}

}  // namespace
}  // namespace zc::geom
