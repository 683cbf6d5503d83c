// Fanger's comfort equations against the examples of ISO 7730, and the
// thermal comfort field of a room against hand values.
#include "post/comfortmap/core/thermal_comfort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "post/comfortmap/core/tests/room_fixture.h"

namespace {

using comfortmap::PersonParams;
namespace iso = comfortmap::iso7730;

PersonParams person(double clo, double met, double vel, int rh) {
    PersonParams p;
    p.clo = static_cast<int>(std::lround(clo * 10));
    p.met = static_cast<int>(std::lround(met * 10));
    p.work = 0;
    p.airVel = static_cast<int>(std::lround(vel * 10));
    p.rh = rh;
    return p;
}

TEST(Iso7730, ExamplesOfTheStandard) {
    // The computed examples of ISO 7730 (air and mean radiant temperature,
    // relative air velocity, humidity, activity, clothing; PMV, PPD). The
    // row 23.5/23.5 degC, 0.10 m/s, 40 %, 1.2 met, 1.0 clo is left out: its
    // printed 0.50/10 does not follow from the standard's own program.
    struct Row {
        double ta, tr, vel;
        int rh;
        double met, clo, pmv, ppd;
    } rows[] = {
        {22.0, 22.0, 0.10, 60, 1.2, 0.5, -0.75, 17}, {27.0, 27.0, 0.10, 60, 1.2, 0.5, 0.77, 17},
        {27.0, 27.0, 0.30, 60, 1.2, 0.5, 0.44, 9},   {23.5, 25.5, 0.10, 60, 1.2, 0.5, -0.01, 5},
        {23.5, 25.5, 0.30, 60, 1.2, 0.5, -0.55, 11}, {19.0, 19.0, 0.10, 40, 1.2, 1.0, -0.60, 13},
        {23.5, 23.5, 0.30, 40, 1.2, 1.0, 0.12, 5},   {23.0, 21.0, 0.10, 40, 1.2, 1.0, 0.05, 5},
        {23.0, 21.0, 0.30, 40, 1.2, 1.0, -0.16, 6},  {22.0, 22.0, 0.10, 60, 1.6, 0.5, 0.05, 5},
        {27.0, 27.0, 0.10, 60, 1.6, 0.5, 1.17, 34},  {27.0, 27.0, 0.30, 60, 1.6, 0.5, 0.95, 24},
    };
    for (const auto& r : rows) {
        const auto p = person(r.clo, r.met, r.vel, r.rh);
        const auto cl = iso::clothingSurfaceTemp(p, r.ta, r.tr);
        const double pmv = iso::pmv(p, r.ta, r.tr, cl);
        EXPECT_NEAR(pmv, r.pmv, 0.01)
            << r.ta << "/" << r.tr << " " << r.vel << " " << r.met << " " << r.clo;
        EXPECT_NEAR(iso::ppd(pmv), r.ppd, 0.45)
            << r.ta << "/" << r.tr << " " << r.vel << " " << r.met << " " << r.clo;
    }
}

TEST(Iso7730, LowActivityCountsItsWholeHeatBalance) {
    // Below 1 met only the sweating term drops out; the rest of the balance
    // uses the real internal heat production.
    const auto p = person(1.0, 0.8, 0.1, 50);
    const auto cl = iso::clothingSurfaceTemp(p, 24.0, 24.0);
    EXPECT_NEAR(iso::pmv(p, 24.0, 24.0, cl), -0.77, 0.02);
}

TEST(Iso7730, PpdAndOperativeTemperature) {
    // The standard's curve: 5 % at a neutral vote, about 10 % at a vote of
    // 0.5 and 26 % at a vote of 1, the same on the cold side.
    EXPECT_DOUBLE_EQ(iso::ppd(0.0), 5.0);
    EXPECT_NEAR(iso::ppd(0.5), 10.0, 0.3);
    EXPECT_NEAR(iso::ppd(1.0), 26.0, 0.2);
    EXPECT_DOUBLE_EQ(iso::ppd(-0.5), iso::ppd(0.5));
    EXPECT_DOUBLE_EQ(iso::ppd(-1.0), iso::ppd(1.0));
    // In a uniform enclosure the operative temperature is the enclosure's.
    PersonParams p;
    EXPECT_NEAR(iso::operativeTemp(p, 3.0, 22.0, std::pow(295.15, 4)), 22.0, 1e-9);
    // Otherwise it satisfies the balance x^4 - T4 + (x - TA) H = 0, between air and radiant
    // temperature.
    const double t4 = std::pow(313.15, 4), hc = 3.0;
    const double x = iso::operativeTemp(p, hc, 20.0, t4) + 273.15;
    const double H = hc * 100.0 / (p.emmP * comfortmap::kSigma);
    EXPECT_NEAR((std::pow(x, 4) - t4 + (x - 293.15) * H) / t4, 0.0, 1e-9);
    EXPECT_GT(x, 293.15);
    EXPECT_LT(x, 313.15);
}

class ComfortFieldTest : public TempDirTest {
  protected:
    // The map of a 4 x 5 m room at 96 pixels per metre: 480 pixels along
    // axis 2, 384 along axis 1.
    comfortmap::MapGeometry geom96() const { return {480, 384, 384, 1.0 / 96.0}; }
};

TEST_F(ComfortFieldTest, UniformRoomIsUniformEverywhere) {
    const auto room = cmtest::readRoom(dir_, cmtest::head(cmtest::box(4, 5, 3)));
    comfortmap::ComfortField field;
    field.allocate(geom96(), 20);
    EXPECT_EQ(field.nx(), 24);  // (20 + 480 - 2) / 20
    EXPECT_EQ(field.ny(), 20);
    PersonParams p;  // 1.0 clo, 1.0 met, still air, 60 %
    long calls = 0, last = 0;
    field.compute(room, cmtest::uniformHour(6, 22.0), p, 12, [&](long done, long total) {
        ++calls;
        last = done;
        EXPECT_EQ(total, 25L * 21L);
    });
    EXPECT_EQ(calls, 25L * 21L);
    EXPECT_EQ(last, calls);
    EXPECT_TRUE(field.patches().empty());
    for (int px = 1; px < 480; ++px)
        for (int py = 1; py < 384; ++py)
            ASSERT_NEAR(field.valueAtPixel(px, py, 7), 22.0, 0.005) << px << "," << py;
    for (int v = 1; v <= 6; ++v) EXPECT_NEAR(field.valueAtPixel(100, 200, v), 22.0, 0.005) << v;
    EXPECT_NEAR(field.valueAtPixel(7, 300, 8), -0.24, 0.01);
    EXPECT_NEAR(field.valueAtPixel(7, 300, 9), 6.2, 0.2);
    EXPECT_NEAR(field.rangeLow()[0], 22.0, 0.005);
    EXPECT_NEAR(field.rangeHigh()[0], 22.0, 0.005);
    EXPECT_NEAR(field.rangeHigh()[1] - field.rangeLow()[1], 0.0, 1e-6);
}

TEST_F(ComfortFieldTest, SunPatchWhereTheGeometryPutsIt) {
    // A window at x1 = 4 (x2 1.5 to 3.5 m, z 1.0 to 2.2 m), the sun at 45
    // degrees from +x1, 600 W/m2 direct, 70 % of it through the window,
    // the person 70 % absorbing and 90 % emitting, every surface at 22 degC.
    // On the plane at 0.8 m the window's edges at heights 0.2 and 1.4 m above
    // it fall back 0.2 and 1.4 m along x1: x1 from 2.6 to 3.8 m, x2 from 1.5
    // to 3.5 m, at 96 pixels per metre 249.6 -> 250 to 364.8 -> 365 and 144
    // to 336. With the room turned by 90 degrees the same sun comes from the
    // east in the file's axes.
    struct Case {
        const char* what;
        double rotation;
        std::array<double, 3> sun;
        int level;
        int p1lo, p1hi;
    } cases[] = {
        {"plane below the window", 0.0, {std::sqrt(0.5), 0.0, std::sqrt(0.5)}, 8, 250, 365},
        {"room turned", 90.0, {0.0, std::sqrt(0.5), std::sqrt(0.5)}, 8, 250, 365},
        // At 1.5 m the window straddles the plane: its patch starts at the wall.
        {"plane through the window", 0.0, {std::sqrt(0.5), 0.0, std::sqrt(0.5)}, 15, 317, 384},
    };
    // sigma T4 of 22 degC and the patch terms: q = 70 x 600 / (90 sigma) x 0.7,
    // upward and towards +x1 q sin 45, mean 2 q sin 45 / 6.
    const double t4 = std::pow(295.15, 4);
    const double q = 70.0 * 600.0 / (90.0 * 5.67e-8) * 0.7 * std::sqrt(0.5);
    for (const auto& c : cases) {
        auto s = cmtest::box(4, 5, 3);
        cmtest::addWindow(s, 1, {4, 1.5, 1.0}, {4, 3.5, 2.2});
        const auto room = cmtest::readRoom(dir_, cmtest::head(s, c.rotation));
        auto hour = cmtest::uniformHour(7, 22.0);
        hour.directRad = 600.0;
        hour.sun = c.sun;
        hour.surfaces[2].directFactor = 0.7;
        comfortmap::ComfortField field;
        field.allocate(geom96(), 20);
        PersonParams p;
        p.absP = 70;
        p.emmP = 90;
        field.compute(room, hour, p, c.level);
        ASSERT_EQ(field.patches().size(), 1u) << c.what;
        for (int p1 : {c.p1lo, c.p1lo + 1, c.p1hi - 1, c.p1hi})
            for (int p2 : {144, 145, 335, 336}) {
                const bool inside = p1 > c.p1lo && p1 < c.p1hi && p2 > 144 && p2 < 336;
                EXPECT_EQ(field.radianceAt(p1, p2).inPatch, inside)
                    << c.what << " " << p1 << "," << p2;
            }
        const int mid1 = (c.p1lo + c.p1hi) / 2;
        const auto in = field.radianceAt(mid1, 240);
        EXPECT_NEAR(std::pow(in.t4[2], 0.25) - 273.15, std::pow(t4 + q, 0.25) - 273.15, 1e-6)
            << c.what;
        EXPECT_NEAR(std::pow(in.t4[0], 0.25) - 273.15, std::pow(t4 + q, 0.25) - 273.15, 1e-6)
            << c.what;
        EXPECT_NEAR(std::pow(in.t4[3], 0.25) - 273.15, 22.0, 1e-6) << c.what;
        EXPECT_NEAR(std::pow(in.t4Mean, 0.25) - 273.15, std::pow(t4 + 2 * q / 6, 0.25) - 273.15,
                    1e-6)
            << c.what;
        const auto out = field.radianceAt(mid1, 100);
        EXPECT_FALSE(out.inPatch);
        EXPECT_NEAR(std::pow(out.t4Mean, 0.25) - 273.15, 22.0, 1e-6) << c.what;
        // Inside, the comfort equations are solved for the pixel: warmer than outside.
        EXPECT_GT(field.valueAtRoomPixel(mid1, 240, 7), field.valueAtRoomPixel(mid1, 100, 7) + 5.0);
        EXPECT_GT(field.valueAtRoomPixel(mid1, 240, 8), field.valueAtRoomPixel(mid1, 100, 8));
        EXPECT_NEAR(field.valueAtRoomPixel(mid1, 100, 7), 22.0, 0.005);
    }
    // The values of the fixture in figures.
    EXPECT_NEAR(std::pow(t4 + q, 0.25) - 273.15, 55.47, 0.005);
    EXPECT_NEAR(std::pow(t4 + 2 * q / 6, 0.25) - 273.15, 34.40, 0.005);
}

TEST_F(ComfortFieldTest, NoPatchWithoutSunOrBelowThePlane) {
    struct Case {
        const char* what;
        std::array<double, 3> sun;
        double direct;
        std::array<double, 3> winLo, winHi;
    } cases[] = {
        {"sun down", {0.7, 0.0, -0.1}, 600, {4, 1.5, 1.0}, {4, 3.5, 2.2}},
        {"no direct radiation", {0.7, 0.0, 0.7}, 0, {4, 1.5, 1.0}, {4, 3.5, 2.2}},
        {"sun behind the wall", {-0.7, 0.0, 0.7}, 600, {4, 1.5, 1.0}, {4, 3.5, 2.2}},
        {"window below the plane", {0.7, 0.0, 0.7}, 600, {4, 1.5, 0.2}, {4, 3.5, 0.8}},
    };
    for (const auto& c : cases) {
        auto s = cmtest::box(4, 5, 3);
        cmtest::addWindow(s, 1, c.winLo, c.winHi);
        const auto room = cmtest::readRoom(dir_, cmtest::head(s));
        auto hour = cmtest::uniformHour(7, 22.0);
        hour.directRad = c.direct;
        hour.sun = c.sun;
        hour.surfaces[2].directFactor = 0.7;
        comfortmap::ComfortField field;
        field.allocate(geom96(), 40);
        field.compute(room, hour, PersonParams{}, 8);
        EXPECT_TRUE(field.patches().empty()) << c.what;
    }
}

TEST_F(ComfortFieldTest, SymmetricRoomGivesSymmetricFieldWhateverTheSurfaceOrder) {
    // A warm window centred in the wall x1 = 4: the field is symmetric about
    // x2 = 2.5 m. At 24 pixels per metre and step 1, pixel p2 mirrors 120 - p2.
    auto s = cmtest::box(4, 5, 3);
    cmtest::addWindow(s, 1, {4, 1.5, 1.0}, {4, 3.5, 2.2});
    auto reordered = s;
    std::reverse(reordered.begin() + 3, reordered.end());  // y walls, floor, ceiling reversed
    std::swap(reordered[0], reordered[3]);                 // wall x = 0 after the window
    const comfortmap::MapGeometry geom{120, 96, 96, 1.0 / 24.0};
    std::vector<comfortmap::ComfortField> fields(2);
    for (int k = 0; k < 2; ++k) {
        const auto& surfaces = k == 0 ? s : reordered;
        const auto room = cmtest::readRoom(dir_, cmtest::head(surfaces));
        auto hour = cmtest::uniformHour(7, 20.0);
        for (std::size_t i = 0; i < surfaces.size(); ++i)
            if (surfaces[i].kind == 6) hour.surfaces[i].temperature = 35.0;
        fields[static_cast<std::size_t>(k)].allocate(geom, 1);
        fields[static_cast<std::size_t>(k)].compute(room, hour, PersonParams{}, 12);
    }
    for (int p1 = 1; p1 < 96; p1 += 7)
        for (int p2 = 1; p2 < 120; p2 += 5)
            for (int v : {1, 2, 5, 7, 8}) {
                const double a = fields[0].valueAtRoomPixel(p1, p2, v);
                EXPECT_NEAR(a, fields[1].valueAtRoomPixel(p1, p2, v), 1e-9)
                    << p1 << "," << p2 << " " << v;
                // Facing +x2 and -x2 swap under the mirror.
                const int mv = v == 2 ? 5 : (v == 5 ? 2 : v);
                EXPECT_NEAR(a, fields[0].valueAtRoomPixel(p1, 120 - p2, mv), 1e-9)
                    << p1 << "," << p2 << " " << v;
            }
    // Warmer towards the window; with step 1 a pixel is its grid point.
    EXPECT_GT(fields[0].valueAtRoomPixel(90, 60, 7), fields[0].valueAtRoomPixel(10, 60, 7) + 0.1);
    EXPECT_DOUBLE_EQ(fields[0].valueAtRoomPixel(40, 30, 7), fields[0].grid(29, 39, 7));
}

}  // namespace
