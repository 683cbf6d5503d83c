// The illuminance field of a room against hand values.
#include "post/comfortmap/core/daylight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "post/comfortmap/core/tests/room_fixture.h"

namespace {

using comfortmap::DaylightFactors;
using comfortmap::DaylightParams;

const double kPi = std::acos(-1.0);

// View factor from a point to a rectangle X x Y (in units of the distance)
// whose corner lies on the point's normal.
double cornerFactor(double x, double y) {
    const double a = std::sqrt(1 + x * x), b = std::sqrt(1 + y * y);
    return (x / a * std::atan(y / a) + y / b * std::atan(x / b)) / (2 * kPi);
}

class DaylightTest : public TempDirTest {};

TEST_F(DaylightTest, CeilingLitRoomAtItsCentre) {
    // 4 x 5 m room, 3 m high, the plane at 0.8 m, so the ceiling is 2.2 m
    // above it; only the ceiling sends 100 W/m2. At the centre, facing up,
    // the ceiling is four rectangles of 2 x 2.5 m seen from their corner.
    const double F = 4 * cornerFactor(2.0 / 2.2, 2.5 / 2.2);
    EXPECT_NEAR(F, 0.55788, 5e-5);
    const auto room = cmtest::readRoom(dir_, cmtest::head(cmtest::box(4, 5, 3)));
    auto hour = cmtest::uniformHour(6, 20.0);
    hour.surfaces[5].swRad = 100.0;
    std::vector<double> f;
    comfortmap::viewFactors(room, {2.0, 2.5, 0.8}, 3, f);
    EXPECT_NEAR(f[5], F, 1e-9);
    EXPECT_NEAR(comfortmap::planeIrradiance(room, hour, {2.0, 2.5, 0.8}, 3), 100.0 * F, 1e-7);

    // Through the field: at 4 pixels per metre and step 1, room pixel
    // (8, 10) is the point (2, 2.5). Cloudy (no direct sun): 121 lux per W/m2.
    comfortmap::DaylightField field;
    field.allocate({20, 16, 16, 0.25}, 1);
    field.compute(room, hour, 8);
    const DaylightFactors fac = comfortmap::daylightFactors(DaylightParams{}, hour.directRad);
    EXPECT_EQ(fac.kd, 121.0);
    EXPECT_EQ(fac.tvf, 1.0);
    EXPECT_NEAR(field.luxAtRoomPixel(8, 10, 3, fac), 121.0 * 100.0 * F, 1e-5);
    EXPECT_NEAR(field.luxAtRoomPixel(8, 10, 3, fac), 6750.0, 0.5);
    // Facing down the plane sees only the dark floor.
    EXPECT_NEAR(field.luxAtRoomPixel(8, 10, 6, fac), 0.0, 1e-9);
    EXPECT_NEAR(field.rangeHigh(3), field.grid(8, 10, 3),
                1e-9);  // brightest under the ceiling's centre
}

TEST_F(DaylightTest, SkyFactorsOfTheHour) {
    DaylightParams p;
    p.tvisTsol = 80;
    p.clearLevel = 200;
    EXPECT_EQ(comfortmap::daylightFactors(p, 200.0).kd, 146.0);
    EXPECT_EQ(comfortmap::daylightFactors(p, 199.0).kd, 121.0);
    EXPECT_DOUBLE_EQ(comfortmap::daylightFactors(p, 0.0).tvf, 0.8);
    EXPECT_EQ(comfortmap::daylightFactors(p, 0.0).direct, 103.0);
}

TEST_F(DaylightTest, GridPointsAndInterpolation) {
    // A room lit unevenly (the wall x1 = 4 bright): at step 5 the grid
    // points lie at pixels 1, 6, 11, ... and the last row and column one
    // pixel size inside the far walls; a pixel on a grid point reads it.
    const auto room = cmtest::readRoom(dir_, cmtest::head(cmtest::box(4, 5, 3)));
    auto hour = cmtest::uniformHour(6, 20.0);
    hour.surfaces[1].swRad = 50.0;
    hour.surfaces[5].swRad = 20.0;
    comfortmap::DaylightField field;
    const double ps = 1.0 / 24.0;
    field.allocate({120, 96, 96, ps}, 5);
    EXPECT_EQ(field.ny(), 19);         // (96 + 5 - 2) / 5
    EXPECT_EQ(field.nx(), 24);         // (120 + 5 - 2) / 5
    EXPECT_EQ(field.lastWidth1(), 5);  // ((96 - 2) mod 5) + 1
    EXPECT_EQ(field.lastWidth2(), 4);  // ((120 - 2) mod 5) + 1
    long calls = 0;
    field.compute(room, hour, 8, [&](long done, long total) {
        ++calls;
        EXPECT_EQ(total, 20L * 25L * 6L);
        EXPECT_EQ(done, calls);
    });
    EXPECT_EQ(calls, 20L * 25L * 6L);
    for (int d = 1; d <= 6; ++d) {
        EXPECT_NEAR(field.grid(3, 4, d),
                    comfortmap::planeIrradiance(room, hour, {11 * ps, 16 * ps, 0.8}, d), 1e-12);
        EXPECT_NEAR(field.grid(20, 25, d),
                    comfortmap::planeIrradiance(room, hour, {4 - ps, 5 - ps, 0.8}, d), 1e-12);
    }
    const DaylightFactors one{1.0, 1.0, 1.0};
    EXPECT_NEAR(field.luxAtRoomPixel(11, 16, 1, one), field.grid(3, 4, 1), 1e-12);
    // Halfway between two grid points along axis 1.
    const double half = field.luxAtRoomPixel(13, 16, 1, one);
    EXPECT_NEAR(half, 0.6 * field.grid(3, 4, 1) + 0.4 * field.grid(4, 4, 1), 1e-12);
    EXPECT_GT(field.grid(19, 12, 1),
              field.grid(2, 12, 1));  // brighter facing the lit wall when close to it
}

TEST_F(DaylightTest, SunPatchAddsTheDirectSun) {
    auto s = cmtest::box(4, 5, 3);
    cmtest::addWindow(s, 1, {4, 1.5, 1.0}, {4, 3.5, 2.2});
    const auto room = cmtest::readRoom(dir_, cmtest::head(s));
    auto hour = cmtest::uniformHour(7, 22.0);
    hour.directRad = 600.0;
    hour.sun = {std::sqrt(0.5), 0.0, std::sqrt(0.5)};
    hour.surfaces[2].directFactor = 0.7;
    hour.surfaces[2].swRad = 30.0;
    comfortmap::DaylightField field;
    field.allocate({480, 384, 384, 1.0 / 96.0}, 40);
    field.compute(room, hour, 8);
    ASSERT_EQ(field.patches().size(), 1u);
    // Up and towards +x1: 600 x 0.7 x sin 45 W/m2; the other directions none.
    const double up = 600.0 * 0.7 * std::sqrt(0.5);
    EXPECT_NEAR(field.patchMax(3), up, 1e-9);
    EXPECT_NEAR(field.patchMax(1), up, 1e-9);
    EXPECT_EQ(field.patchMax(4), 0.0);
    DaylightParams p;
    p.tvisTsol = 50;
    const auto fac = comfortmap::daylightFactors(p, hour.directRad);
    EXPECT_EQ(fac.kd, 146.0);  // clear sky
    const DaylightFactors noDirect{.tvf = 0.5, .kd = 146.0, .direct = 0.0};
    const double inside = field.luxAtRoomPixel(300, 240, 3, fac);
    const double diffuseOnly = field.luxAtRoomPixel(300, 240, 3, noDirect);
    EXPECT_NEAR(inside - diffuseOnly, 103.0 * 0.5 * up, 1e-6);
    EXPECT_NEAR(field.luxAtRoomPixel(300, 100, 3, fac), field.luxAtRoomPixel(300, 100, 3, noDirect),
                1e-12);

    hour.sun = {0.7, 0.0, 0.0};
    field.compute(room, hour, 8);
    EXPECT_TRUE(field.patches().empty());
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(field.patchMax(d), 0.0);
}

}  // namespace
