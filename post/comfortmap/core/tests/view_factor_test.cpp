// View factors from a small plane to the axis-parallel rectangles of the
// comfort room, checked against closed forms and a numerical quadrature.
#include "post/comfortmap/core/view_factor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "post/comfortmap/core/tests/room_fixture.h"

namespace {

using comfortmap::LocalRect;
using comfortmap::rectViewFactor;

const double kPi = std::acos(-1.0);

// A rectangle in local coordinates: box u0..u1, v0..v1, w0..w1 with its
// outward normal N (pointing away from the small plane when it faces it).
LocalRect local(double u0, double u1, double v0, double v1, double w0, double w1,
                comfortmap::Vec3 n) {
    LocalRect r;
    r.b = {u0, v0, w0, u1, v1, w1};
    r.n = n;
    return r;
}

// The view factor by the midpoint rule on an N x N grid of the rectangle:
// cos(theta1) cos(theta2) / (pi r^2) integrated over the part with w > 0.
double quadrature(const LocalRect& r, int n = 600) {
    const int flat = r.n[0] != 0 ? 0 : (r.n[1] != 0 ? 1 : 2);
    const int a = (flat + 1) % 3, b = (flat + 2) % 3;
    const double lo[3] = {r.b[0], r.b[1], r.b[2]}, hi[3] = {r.b[3], r.b[4], r.b[5]};
    const double da = (hi[a] - lo[a]) / n, db = (hi[b] - lo[b]) / n;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double p[3];
            p[flat] = lo[flat];
            p[a] = lo[a] + (i + 0.5) * da;
            p[b] = lo[b] + (j + 0.5) * db;
            if (p[2] <= 0.0) continue;
            const double r2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
            const double cos1 = p[2] / std::sqrt(r2);
            const double cos2 = std::fabs(p[flat]) / std::sqrt(r2);
            sum += cos1 * cos2 / (kPi * r2) * da * db;
        }
    return sum;
}

TEST(RectViewFactor, ClosedForms) {
    // A 2 x 2 m square centred 1 m in front: four corner rectangles of
    // X = Y = 1, each (1/2pi)(2 X/sqrt(1+X^2) atan(Y/sqrt(1+X^2))).
    const double quarter = 1.0 / (2 * kPi) * 2.0 / std::sqrt(2.0) * std::atan(1.0 / std::sqrt(2.0));
    EXPECT_NEAR(4 * quarter, 0.55413, 5e-6);
    EXPECT_NEAR(rectViewFactor(local(-1, 1, -1, 1, 1, 1, {0, 0, 1})), 0.55413, 5e-6);
    // A perpendicular rectangle at u = 1 m, v 0 to 2 m, w 0 to 1.5 m.
    EXPECT_NEAR(rectViewFactor(local(1, 1, 0, 2, 0, 1.5, {1, 0, 0})), 0.10230, 5e-6);
    // The same in a plane of constant v, and on the negative side.
    EXPECT_NEAR(rectViewFactor(local(0, 2, 1, 1, 0, 1.5, {0, 1, 0})), 0.10230, 5e-6);
    EXPECT_NEAR(rectViewFactor(local(-1, -1, 0, 2, 0, 1.5, {-1, 0, 0})), 0.10230, 5e-6);
}

TEST(RectViewFactor, AgreesWithQuadratureAndCountsOnlyWhatIsInFront) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-3.0, 3.0), dist(0.2, 3.0);
    for (int t = 0; t < 20; ++t) {
        double u0 = coord(rng), u1 = coord(rng), v0 = coord(rng), v1 = coord(rng);
        if (u0 > u1) std::swap(u0, u1);
        if (v0 > v1) std::swap(v0, v1);
        const double w = dist(rng);
        const auto facing = local(u0, u1, v0, v1, w, w, {0, 0, 1});
        EXPECT_NEAR(rectViewFactor(facing), quadrature(facing), 2e-4) << t;
        // Standing in u = c, straddling the plane w = 0: only w >= 0 counts.
        double c = coord(rng);
        if (std::fabs(c) < 0.3) c = c < 0 ? -0.3 : 0.3;
        const auto standing = local(c, c, v0, v1, -1.0, w, {c < 0 ? -1.0 : 1.0, 0, 0});
        EXPECT_NEAR(rectViewFactor(standing), quadrature(standing), 2e-4) << t;
    }
    // Wholly behind the plane, or facing away.
    EXPECT_EQ(rectViewFactor(local(-1, 1, -1, 1, -2, -2, {0, 0, 1})), 0.0);
    EXPECT_EQ(rectViewFactor(local(1, 1, 0, 2, -1.5, 0, {1, 0, 0})), 0.0);
    EXPECT_EQ(rectViewFactor(local(-1, 1, -1, 1, 1, 1, {0, 0, -1})), 0.0);
}

TEST(RectViewFactor, APlaneCloserThanOneMillimetreIsTakenOneMillimetreAway) {
    // A point in the plane of the wall u = 0 that stands beside it: the
    // wall counts as 1 mm away and fills nearly half the hemisphere.
    const double f0 = rectViewFactor(local(0, 0, -1, 1, 0, 1, {1, 0, 0}));
    const double f1 = rectViewFactor(local(0.001, 0.001, -1, 1, 0, 1, {1, 0, 0}));
    EXPECT_TRUE(std::isfinite(f0));
    EXPECT_NEAR(f0, f1, 1e-3);
    EXPECT_NEAR(f0, 0.5, 1e-3);
    // A parallel rectangle closer than 1 mm is seen as at 1 mm; one in the
    // plane itself is not in front of it.
    const double near = rectViewFactor(local(-100, 100, -100, 100, 0.0005, 0.0005, {0, 0, 1}));
    EXPECT_EQ(near, rectViewFactor(local(-100, 100, -100, 100, 0.001, 0.001, {0, 0, 1})));
    EXPECT_NEAR(near, 1.0, 1e-4);
    EXPECT_EQ(rectViewFactor(local(-100, 100, -100, 100, 0, 0, {0, 0, 1})), 0.0);
}

class RoomViewFactors : public TempDirTest {};

TEST_F(RoomViewFactors, CloseToOneAtAnyPointInEveryDirection) {
    auto s = cmtest::box(4, 5, 3);
    cmtest::addWindow(s, 1, {4, 1.5, 1.0}, {4, 3.5, 2.2});
    const auto room = cmtest::readRoom(dir_, cmtest::head(s));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0.02, 0.98);
    std::vector<double> f;
    for (int t = 0; t < 50; ++t) {
        const comfortmap::Vec3 p{4 * u(rng), 5 * u(rng), 3 * u(rng)};
        for (int d = 1; d <= 6; ++d) {
            comfortmap::viewFactors(room, p, d, f);
            double sum = 0.0;
            for (double v : f) {
                EXPECT_GE(v, 0.0);
                sum += v;
            }
            EXPECT_NEAR(sum, 1.0, 1e-9) << "point " << t << " direction " << d;
        }
    }
}

TEST_F(RoomViewFactors, AWindowIsTakenOffItsWallNeverBelowZero) {
    // A window that fills its whole wall: the wall's share becomes 0, not negative.
    auto s = cmtest::box(4, 5, 3);
    cmtest::addWindow(s, 1, {4, 0, 0}, {4, 5, 3});
    const auto room = cmtest::readRoom(dir_, cmtest::head(s));
    std::vector<double> f;
    comfortmap::viewFactors(room, {2, 2.5, 1.5}, 1, f);
    EXPECT_EQ(f[1], 0.0);
    EXPECT_GT(f[2], 0.3);
    // Facing the wall with a smaller window: wall + window is the whole wall.
    s = cmtest::box(4, 5, 3);
    auto whole = s;
    cmtest::addWindow(s, 1, {4, 1.5, 1.0}, {4, 3.5, 2.2});
    const auto withWindow = cmtest::readRoom(dir_, cmtest::head(s));
    const auto plain = cmtest::readRoom(dir_, cmtest::head(whole));
    std::vector<double> g;
    comfortmap::viewFactors(withWindow, {2, 2.5, 0.8}, 1, f);
    comfortmap::viewFactors(plain, {2, 2.5, 0.8}, 1, g);
    EXPECT_NEAR(f[1] + f[2], g[1], 1e-12);
    EXPECT_GT(f[2], 0.0);
}

}  // namespace
