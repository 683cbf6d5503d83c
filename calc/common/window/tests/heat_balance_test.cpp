// The windows of a case and their heat balance: definition, movable
// insulation, absorbed solar, gap conductance, Nusselt rules, the linear
// system and the reported errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "calc/common/core/frame.h"
#include "calc/common/window/tests/helpers.h"
#include "calc/common/window/winlib.h"

using namespace zc::window;

namespace {

constexpr double kVertical = std::numbers::pi / 2;
constexpr double kFtPerM = 1 / 0.3048;
constexpr double kSi = 0.1761094;  // Btu/h ft2 F per W/m2K

// Clear 4 mm glass, air; types: 1 single, 2 double 4-12-4 air, 3 triple.
WinLib library() {
    return wtest::load(std::string("1\n") + wtest::kClear4 + wtest::kGases +
                       "3\nsingle 1 clear4 0\n"
                       "double 2 clear4 0 12 air clear4 0\n"
                       "triple 3 clear4 0 12 air clear4 0 12 argon clear4 0\n");
}

// Centre-of-glass U-value (W/m2K) of window type TYPE, 1 m by 1 m, vertical,
// at 0 C outside and 20 C inside with films of 23 and 8 W/m2K.
double uValue(int type) {
    WinLib lib = library();
    XQVWDW_WDSPC(lib, 1, type, kFtPerM, kFtPerM, kVertical);
    const double area = kFtPerM * kFtPerM;
    const double hOut = 23 * kSi * area, hIn = 8 * kSi * area;
    const SurfaceTemps t = solveWindowSteady(lib, 1, hOut, hIn, hOut * 32.0, hIn * 68.0);
    const double q = hIn * (68.0 - t.inner);  // Btu/h lost by the room
    return q / (kSi * area * 36.0);
}

}  // namespace

TEST(HeatBalance, CentreOfGlassUValues) {
    const double single = uValue(1), dbl = uValue(2), triple = uValue(3);
    EXPECT_GE(single, 5.6);
    EXPECT_LE(single, 6.0);
    EXPECT_GE(dbl, 2.7);
    EXPECT_LE(dbl, 3.0);
    EXPECT_LT(triple, dbl);
    // The panes carry no resistance of their own: one pane is the two films.
    EXPECT_NEAR(single, 1 / (1 / 23.0 + 1 / 8.0), 1e-9);
}

TEST(HeatBalance, SinglePaneHasOneRow) {
    WinLib lib = library();
    XQVWDW_WDSPC(lib, 5, 1, 4.0, 2.5, kVertical);
    lib.windows[0].solar[0] = 120.0;
    const double hOut = 40, hIn = 15, sOut = 40 * 20.0, sIn = 15 * 70.0;
    const SurfaceTemps t = XQVWDW_TEMP(lib, 5, hOut, hIn, sOut, sIn);
    const double T = (120.0 + sOut + sIn) / (hOut + hIn);
    EXPECT_NEAR(t.outer, T, 1e-12);
    EXPECT_NEAR(t.inner, T, 1e-12);
    const WindowFlow f1 = XQVWDW_FLOW(lib, 5, 1);
    const WindowFlow f2 = XQVWDW_FLOW(lib, 5, 2);
    EXPECT_NEAR(f1.flow, sIn - hIn * T, 1e-12);
    EXPECT_NEAR(f2.flow, sOut - hOut * T, 1e-12);
    EXPECT_DOUBLE_EQ(f1.absorbed, 120.0);
    EXPECT_DOUBLE_EQ(f2.absorbed, 120.0);
}

TEST(HeatBalance, FlowsBalanceTheOuterAndInnerLayer) {
    // For every layer count, the flow reported for a side closes the energy
    // balance of its layer: inner-side flow of layer 1 + its solar + its
    // film gain = 0, and the same for the innermost layer.
    for (int type : {2, 3}) {
        WinLib lib = library();
        XQVWDW_WDSPC(lib, 1, type, 4.0, 3.0, kVertical);
        XQVWDW_HOUR1(lib, 1, 0.8, 500.0);
        const CaseWindow& w = lib.windows[0];
        const int n = layerCount(lib, w);
        const double hOut = 50, hIn = 18, sOut = 50 * 14.0, sIn = 18 * 72.0;
        XQVWDW_TEMP(lib, 1, hOut, hIn, sOut, sIn);
        const WindowFlow f1 = XQVWDW_FLOW(lib, 1, 1);
        const WindowFlow fn = XQVWDW_FLOW(lib, 1, 2);
        EXPECT_NEAR(f1.flow + f1.absorbed + sOut - hOut * w.temp[0], 0.0, 1e-9) << type;
        EXPECT_NEAR(fn.flow + fn.absorbed + sIn - hIn * w.temp[n - 1], 0.0, 1e-9) << type;
        EXPECT_DOUBLE_EQ(f1.absorbed, w.solar[0]);
        EXPECT_DOUBLE_EQ(fn.absorbed, w.solar[n - 1]);
    }
}

TEST(HeatBalance, InitialLayerTemperatures) {
    WinLib lib = library();
    XQVWDW_WDSPC(lib, 1, 2, 4.0, 3.0, kVertical);
    EXPECT_NEAR(lib.windows[0].temp[0], 32 + 68.0 / 3, 1e-12);
    EXPECT_NEAR(lib.windows[0].temp[1], 32 + 136.0 / 3, 1e-12);
    WinLib rating = wtest::load(
        std::string("1\n") + wtest::kClear4 + wtest::kGases + "1\nd 2 clear4 0 12 air clear4 0\n",
        ratingModel());
    XQVWDW_WDSPC(rating, 1, 1, 3.9370079, 3.9370079, kVertical);
    EXPECT_NEAR(rating.windows[0].temp[0], 44.0, 1e-12);
    EXPECT_NEAR(rating.windows[0].temp[1], 56.0, 1e-12);
}

TEST(GapConductance, EqualPaneTemperaturesConductAndRadiateOnly) {
    WinLib lib = library();
    XQVWDW_WDSPC(lib, 1, 2, 4.0, 3.0, kVertical);
    CaseWindow& w = lib.windows[0];
    w.temp[0] = w.temp[1] = 50.0;  // 10 C: Ra = 0, Nu = 1
    const double t = 10.0, T = t + 273.15;
    const double k = 0.02416 + 0.00008 * t;
    const double rad = 2 * T * 2 * T * T * lib.types[1].gap[0].radFactor;
    EXPECT_NEAR(XQV_GSP(lib, w, 1), (k / 0.012 + rad) * kSi * 12.0, 1e-9);
}

TEST(GapConductance, AspectRatioInConsistentUnits) {
    // A short window (0.25 m) with a wide gap (50 mm): the vertical
    // correlation's aspect term decides. The conductance per area must not
    // depend on the length unit in which the caller gives height and width.
    const std::string text =
        std::string("1\n") + wtest::kClear4 + wtest::kGases + "1\nd 2 clear4 0 50 air clear4 0\n";
    WinLib feet = wtest::load(text);
    ModelParams metric = chainModel();
    metric.metresPerLength = 1.0;
    WinLib metres = wtest::load(text, metric);
    XQVWDW_WDSPC(feet, 1, 1, 0.25 * kFtPerM, kFtPerM, kVertical);
    XQVWDW_WDSPC(metres, 1, 1, 0.25, 1.0, kVertical);
    for (WinLib* lib : {&feet, &metres}) {
        lib->windows[0].temp[0] = 50.0;
        lib->windows[0].temp[1] = 86.0;
    }
    const double perFt2 = XQV_GSP(feet, feet.windows[0], 1) / (0.25 * kFtPerM * kFtPerM);
    const double perM2 = XQV_GSP(metres, metres.windows[0], 1) / 0.25;
    EXPECT_NEAR(perFt2, perM2, 1e-9 * perM2);
    // Heights in feet taken as metres would change it: the test is sensitive.
    WinLib wrong = wtest::load(text, metric);
    XQVWDW_WDSPC(wrong, 1, 1, 0.25 * kFtPerM, kFtPerM, kVertical);
    wrong.windows[0].temp[0] = 50.0;
    wrong.windows[0].temp[1] = 86.0;
    EXPECT_GT(std::abs(XQV_GSP(wrong, wrong.windows[0], 1) / (0.25 * kFtPerM * kFtPerM) - perFt2),
              1e-3 * perFt2);
}

TEST(GapConductance, RoofWindowWithTheWarmerPaneOutside) {
    // Tilt 10 degrees, outer pane warmer: treated as 170 degrees, the same as
    // a window of tilt 170 with the warmer pane inside.
    WinLib lib = library();
    const double ten = 10 * std::numbers::pi / 180;
    XQVWDW_WDSPC(lib, 1, 2, 4.0, 3.0, ten);
    XQVWDW_WDSPC(lib, 2, 2, 4.0, 3.0, std::numbers::pi - ten);
    XQVWDW_WDSPC(lib, 3, 2, 4.0, 3.0, ten);
    auto set = [&](int i, double outer, double inner) {
        lib.windows[i].temp[0] = outer;
        lib.windows[i].temp[1] = inner;
    };
    set(0, 86.0, 50.0);
    set(1, 50.0, 86.0);
    set(2, 50.0, 86.0);  // heated from below: convection stronger
    const double roof = XQV_GSP(lib, lib.windows[0], 1);
    EXPECT_NEAR(roof, XQV_GSP(lib, lib.windows[1], 1), 1e-12 * roof);
    EXPECT_GT(XQV_GSP(lib, lib.windows[2], 1), roof);
}

TEST(GapConductance, RedefinedWindowTakesItsNewTilt) {
    // Window 2 is defined vertical, then again as a roof window: its gap
    // and its layer balance are those of window 1, a roof window from the
    // start, and no longer those of the vertical window 3.
    WinLib lib = library();
    const double ten = 10 * std::numbers::pi / 180;
    XQVWDW_WDSPC(lib, 1, 2, 4.0, 3.0, ten);
    XQVWDW_WDSPC(lib, 2, 2, 4.0, 3.0, kVertical);
    XQVWDW_WDSPC(lib, 3, 2, 4.0, 3.0, kVertical);
    XQVWDW_WDSPC(lib, 2, 2, 4.0, 3.0, ten);
    for (CaseWindow& w : lib.windows) {
        w.temp[0] = 50.0;
        w.temp[1] = 86.0;
    }
    const double roof = XQV_GSP(lib, lib.windows[0], 1);
    EXPECT_EQ(XQV_GSP(lib, lib.windows[1], 1), roof);
    EXPECT_GT(std::abs(XQV_GSP(lib, lib.windows[2], 1) - roof), 1e-3 * roof);
    const double hOut = 23 * kSi * 12.0, hIn = 8 * kSi * 12.0;
    const SurfaceTemps once = XQVWDW_TEMP(lib, 1, hOut, hIn, hOut * 32.0, hIn * 68.0);
    const SurfaceTemps again = XQVWDW_TEMP(lib, 2, hOut, hIn, hOut * 32.0, hIn * 68.0);
    EXPECT_EQ(again.outer, once.outer);
    EXPECT_EQ(again.inner, once.inner);
}

TEST(Nusselt, BelowHundredIsConduction) {
    const ModelParams m = chainModel();
    for (int deg : {0, 45, 60, 75, 90, 135, 170})
        EXPECT_EQ(gapNusselt(m, 99.0, 40.0, deg, deg * std::numbers::pi / 180), 1.0);
}

TEST(Nusselt, VerticalCavityCorrelation) {
    // The vertical cavity's Nusselt number, the largest of its three terms,
    // against the correlation written out with powers, where each term wins.
    const struct {
        double ra, aspect;
    } cases[] = {{150.0, 40.0}, {5e3, 40.0}, {2e4, 10.0}, {5e4, 80.0}, {1e6, 40.0}, {1e8, 20.0}};
    for (const auto& c : cases) {
        const double nu1 = 0.0605 * std::pow(c.ra, 1.0 / 3.0);
        const double nu2 = std::pow(
            1 + std::pow(0.104 * std::pow(c.ra, 0.293) / (1 + std::pow(6310 / c.ra, 1.36)), 3),
            1.0 / 3.0);
        const double nu3 = 0.242 * std::pow(c.ra / c.aspect, 0.272);
        const double expected = std::max({nu1, nu2, nu3});
        EXPECT_NEAR(XQV_NU90(c.aspect, c.ra), expected, 1e-13 * expected)
            << c.ra << ", " << c.aspect;
    }
}

TEST(Nusselt, VerticalCavitySkipsOnlyTermsThatCannotWin) {
    // XQV_NU90 leaves out a term that cannot be the largest. Its value must
    // be the largest of all three terms computed in the same way, bit for
    // bit, over Ra from 100 to 1e9 and aspect ratios where each term wins,
    // and close around the limits where a term is left out.
    auto allThree = [](double aspect, double ra) {
        const double lnRa = std::log(ra);
        const double nu1 = 0.0605 * std::exp(lnRa / 3.0);
        const double y =
            0.104 * std::exp(0.293 * lnRa) / (1.0 + std::exp(1.36 * (std::log(6310.0) - lnRa)));
        const double nu2 = std::cbrt(1.0 + y * y * y);
        const double nu3 = 0.242 * std::exp(0.272 * (lnRa - std::log(aspect)));
        return std::max({nu1, nu2, nu3});
    };
    std::vector<double> ras;
    for (double lg = 2.0; lg <= 9.0; lg += 0.01) ras.push_back(std::pow(10.0, lg));
    for (double near : {4400.0, 4516.0, 181.0 * 0.5, 181.0 * 3.0, 181.0 * 40.0})
        for (double f = 0.98; f <= 1.02; f += 0.0005) ras.push_back(near * f);
    // The first term overtakes the second between Ra 5000 and 9000, and the
    // second wins again from about 14500.
    for (double ra = 5000.0; ra <= 9000.0; ra *= 1.0002) ras.push_back(ra);
    for (double ra = 13000.0; ra <= 16000.0; ra *= 1.0002) ras.push_back(ra);
    for (double aspect : {0.5, 1.0, 3.0, 10.0, 24.5, 40.0, 100.0, 250.0})
        for (double ra : ras)
            EXPECT_EQ(XQV_NU90(aspect, ra), allThree(aspect, ra)) << ra << ", " << aspect;
    EXPECT_TRUE(std::isnan(XQV_NU90(40.0, NAN)));
}

TEST(Nusselt, VerticalCavitySecondTermCannotWinFrom5500To13500) {
    // There XQV_NU90 leaves the second term's sum s out: the first term wins
    // where 0.0605^3 Ra > 1.000001 s. s grows with Ra, so on each short
    // stretch [a, b] its value at b bounds it; the first term's side at a
    // must stay above that bound with room for the rounding of both.
    auto sum = [](double ra) {
        const double lnRa = std::log(ra);
        const double y =
            0.104 * std::exp(0.293 * lnRa) / (1.0 + std::exp(1.36 * (std::log(6310.0) - lnRa)));
        return 1.0 + y * y * y;
    };
    int failed = 0;
    for (double a = 5500.0; a < 13500.0; a *= 1.00001) {
        const double b = std::min(a * 1.00001, 13500.0);
        if (!(a * 2.21445125e-4 > 1.000001 * sum(b) * (1.0 + 1e-9)) && ++failed <= 5)
            ADD_FAILURE() << "the second term may win between Ra " << a << " and " << b;
    }
    // Just outside, the second term wins.
    EXPECT_LT(5300.0 * 2.21445125e-4, sum(5300.0));
    EXPECT_LT(15000.0 * 2.21445125e-4, sum(15000.0));
}

TEST(Nusselt, SeventyDegreesIsOneThirdToVertical) {
    const ModelParams m = chainModel();
    for (double ra : {500.0, 5e3, 5e4, 1e6}) {
        const double nu60 = XQV_NU60(40.0, ra), nu90 = XQV_NU90(40.0, ra);
        EXPECT_NEAR(gapNusselt(m, ra, 40.0, 70, 70 * std::numbers::pi / 180),
                    nu60 + (nu90 - nu60) / 3, 1e-12);
        EXPECT_DOUBLE_EQ(gapNusselt(m, ra, 40.0, 60, std::numbers::pi / 3), nu60);
        EXPECT_DOUBLE_EQ(gapNusselt(m, ra, 40.0, 90, std::numbers::pi / 2), nu90);
        // Above vertical the value falls towards 1 with the sine.
        EXPECT_NEAR(gapNusselt(m, ra, 40.0, 150, 150 * std::numbers::pi / 180),
                    1 + (nu90 - 1) * 0.5, 1e-12);
    }
}

TEST(Nusselt, BelowSixtyDegreesAsWritten) {
    // Below 60 degrees the calculation programs' rule does not depend on the
    // tilt: NuH(0) + Nu60 - NuH(60). At 60 it becomes Nu60, so the value
    // jumps by NuH(0) - NuH(60) there (not continuous once Ra is above 1708).
    const ModelParams m = chainModel();
    const double ra = 1e4, A = 40.0;
    const double nuH0 = 1 + 1.44 * (1 - 1708 / ra) + (std::cbrt(ra / 5830) - 1);
    const double below = nuH0 + XQV_NU60(A, ra) - XQV_NUH(ra, 1.0471975);
    for (int deg : {0, 20, 45, 59})
        EXPECT_NEAR(gapNusselt(m, ra, A, deg, deg * std::numbers::pi / 180), below, 1e-12) << deg;
    const double at60 = gapNusselt(m, ra, A, 60, std::numbers::pi / 3);
    EXPECT_NEAR(below - at60, nuH0 - XQV_NUH(ra, 1.0471975), 1e-12);
    EXPECT_GT(below - at60, 0.7);  // 2.391 - 1.649 at Ra = 1e4
    // Below the onset of convection (Ra <= 1708) both horizontal terms are 1.
    EXPECT_NEAR(gapNusselt(m, 1000.0, A, 30, std::numbers::pi / 6),
                gapNusselt(m, 1000.0, A, 60, std::numbers::pi / 3), 1e-12);
    // The rating's rule follows the tilt and meets Nu60 at 60 degrees.
    const ModelParams r = ratingModel();
    EXPECT_NEAR(gapNusselt(r, ra, A, 60, std::numbers::pi / 3), at60, 1e-12);
    EXPECT_NEAR(gapNusselt(r, ra, A, 59, 59.999 * std::numbers::pi / 180), at60, 1e-3);
    EXPECT_NEAR(gapNusselt(r, ra, A, 0, 0.0), below, 1e-12);
}

TEST(AbsorbedSolar, BeamDiffuseAndHeat) {
    WinLib lib = library();
    XQVWDW_WDSPC(lib, 9, 2, 4.0, 3.0, kVertical);
    const CombinedOptics& o = lib.typeOptics[1];
    const CaseWindow& w = lib.windows[0];
    XQVWDW_HOUR1(lib, 9, 0.6, 100.0);
    EXPECT_NEAR(w.solar[0], 100 * o.absFront[0][12], 1e-12);
    EXPECT_NEAR(w.solar[1], 100 * o.absFront[1][12], 1e-12);
    EXPECT_NEAR(w.solar[0] + w.solar[1], 100 * (1 - o.transFront[12] - o.reflFront[12]), 1e-10);
    XQVWDW_HOUR2(lib, 9, 30.0, 10.0);
    EXPECT_NEAR(w.solar[1],
                100 * o.absFront[1][12] + 30 * o.diffAbsFront[1] + 10 * o.diffAbsBack[1], 1e-12);
    XQVWDW_HOUR3(lib, 9, 7.0);
    EXPECT_NEAR(w.solar[0],
                100 * o.absFront[0][12] + 30 * o.diffAbsFront[0] + 10 * o.diffAbsBack[0] + 7,
                1e-12);
    // A beam from inside uses the back tables; no irradiance clears all.
    XQVWDW_HOUR1(lib, 9, -0.6, 100.0);
    EXPECT_NEAR(w.solar[1], 100 * o.absBack[1][12], 1e-12);
    XQVWDW_HOUR1(lib, 9, 0.6, 0.0);
    EXPECT_EQ(w.solar[0], 0.0);
    EXPECT_EQ(w.solar[1], 0.0);
}

TEST(MovableInsulation, InsideSwitchedOnAndOff) {
    WinLib lib = library();
    XQVWDW_WDSPC(lib, 4, 2, 4.0, 3.0, kVertical);
    XQVWDW_MISPC(lib, 4, 2, 1.5, 0.1, 0.35, 0.3, 0.9, 0.6);
    const CaseWindow& w = lib.windows[0];
    EXPECT_DOUBLE_EQ(w.insConductance, 1.5 * 12.0);
    EXPECT_EQ(layerCount(lib, w), 2);  // switch still off
    const DiffuseValues offValues = XQVWDW_DIFF(lib, 4);
    EXPECT_DOUBLE_EQ(offValues.trans, XQVWDW_DIFFTYPE(lib, 2).trans);

    const double lastPane = w.temp[1];
    XQVWDW_MION(lib, 1);
    EXPECT_EQ(layerCount(lib, w), 3);
    EXPECT_DOUBLE_EQ(w.temp[2], lastPane);
    const DiffuseValues on = XQVWDW_DIFF(lib, 4);
    EXPECT_DOUBLE_EQ(on.emitIn, 0.6);
    EXPECT_DOUBLE_EQ(on.emitOut, 0.837);
    EXPECT_DOUBLE_EQ(outerEmittance(lib, 4), 0.837);  // inside insulation: the pane's
    EXPECT_DOUBLE_EQ(on.trans, w.insulated.diffTransFront);
    EXPECT_LT(on.trans, offValues.trans);
    XQVWDW_HOUR1(lib, 4, 1.0, 100.0);
    EXPECT_GT(w.solar[2], 0.0);

    // The insulation is the last link of the system.
    const double hOut = 40, hIn = 15, sOut = 40 * 30.0, sIn = 15 * 70.0;
    XQVWDW_TEMP(lib, 4, hOut, hIn, sOut, sIn);
    const WindowFlow fn = XQVWDW_FLOW(lib, 4, 2);
    EXPECT_NEAR(fn.flow, (w.temp[1] - w.temp[2]) * w.insConductance, 1e-9);
    EXPECT_NEAR(fn.flow + fn.absorbed + sIn - hIn * w.temp[2], 0.0, 1e-9);

    // Switching on again keeps the solved temperatures.
    const auto solved = w.temp;
    XQVWDW_MION(lib, 3);
    EXPECT_EQ(w.temp, solved);

    XQVWDW_MION(lib, 0);
    EXPECT_EQ(layerCount(lib, w), 2);
    EXPECT_DOUBLE_EQ(XQVWDW_DIFF(lib, 4).trans, offValues.trans);
    EXPECT_NEAR(XQVWDW_DIR(lib, 4, 1, 1.0).trans, lib.typeOptics[1].transFront[20], 1e-15);
}

TEST(MovableInsulation, OutsideSwitchedOnAndOff) {
    WinLib lib = library();
    XQVWDW_WDSPC(lib, 4, 2, 4.0, 3.0, kVertical);
    XQVWDW_MISPC(lib, 4, 1, 2.0, 0.0, 0.5, 0.4, 0.7, 0.8);
    const CaseWindow& w = lib.windows[0];
    const double outerPane = w.temp[0];
    XQVWDW_MION(lib, 1);
    ASSERT_EQ(layerCount(lib, w), 3);
    for (int l = 0; l < 3; ++l) EXPECT_DOUBLE_EQ(w.temp[l], outerPane);
    EXPECT_DOUBLE_EQ(XQVWDW_DIFF(lib, 4).emitOut, 0.7);
    EXPECT_DOUBLE_EQ(outerEmittance(lib, 4), 0.7);
    EXPECT_EQ(XQVWDW_DIR(lib, 4, 1, 1.0).trans, 0.0);  // opaque insulation

    const double hOut = 40, hIn = 15, sOut = 40 * 30.0, sIn = 15 * 70.0;
    XQVWDW_TEMP(lib, 4, hOut, hIn, sOut, sIn);
    const WindowFlow f1 = XQVWDW_FLOW(lib, 4, 1);
    EXPECT_NEAR(f1.flow, (w.temp[1] - w.temp[0]) * w.insConductance, 1e-9);
    // Switched off, the panes return to layers 1 and 2.
    const double pane1 = w.temp[1], pane2 = w.temp[2];
    XQVWDW_MION(lib, 2);
    EXPECT_EQ(layerCount(lib, w), 2);
    EXPECT_DOUBLE_EQ(w.temp[0], pane1);
    EXPECT_DOUBLE_EQ(w.temp[1], pane2);
    EXPECT_DOUBLE_EQ(outerEmittance(lib, 4), 0.837);  // the outer pane's again
}

TEST(MovableInsulation, DiffuseValuesFollowEveryNewDefinition) {
    // XQVWDW_DIFF and outerEmittance through a window redefined with other
    // types and insulations, switched on and off: each answer as the current
    // optics and emittances give it.
    WinLib lib = library();
    const CaseWindow* w = nullptr;
    auto expectCurrent = [&](const char* step) {
        SCOPED_TRACE(step);
        const bool on = lib.insulationOn && w->insulationPos > 0;
        const CombinedOptics& o = currentOptics(lib, *w);
        const DiffuseValues d = XQVWDW_DIFF(lib, 4);
        EXPECT_EQ(d.trans, o.diffTransFront);
        EXPECT_EQ(d.reflFront, o.diffReflFront);
        EXPECT_EQ(d.reflBack, o.diffReflBack);
        const double out =
            on && w->insulationPos == 1 ? w->insEmitOut : typeOuterEmittance(lib, w->type);
        const double in =
            on && w->insulationPos == 2 ? w->insEmitIn : typeInnerEmittance(lib, w->type);
        EXPECT_EQ(d.emitOut, out);
        EXPECT_EQ(d.emitIn, in);
        EXPECT_EQ(outerEmittance(lib, 4), out);
    };
    XQVWDW_WDSPC(lib, 4, 2, 4.0, 3.0, kVertical);
    w = findWindow(lib, 4);
    expectCurrent("double");
    XQVWDW_WDSPC(lib, 4, 1, 4.0, 3.0, kVertical);
    expectCurrent("redefined single");
    XQVWDW_MISPC(lib, 4, 1, 2.0, 0.0, 0.5, 0.4, 0.7, 0.8);
    expectCurrent("outside insulation, off");
    XQVWDW_MION(lib, 1);
    expectCurrent("outside insulation, on");
    const double opaque = XQVWDW_DIFF(lib, 4).trans;
    XQVWDW_MISPC(lib, 4, 1, 2.0, 0.3, 0.2, 0.2, 0.5, 0.6);
    expectCurrent("outside insulation redefined, on");
    EXPECT_NE(XQVWDW_DIFF(lib, 4).trans, opaque);
    XQVWDW_MISPC(lib, 4, 2, 1.0, 0.2, 0.3, 0.3, 0.9, 0.4);
    expectCurrent("inside insulation, on");
    XQVWDW_WDSPC(lib, 4, 3, 4.0, 3.0, kVertical);  // a new definition has no insulation
    expectCurrent("redefined triple, switch on");
    XQVWDW_MISPC(lib, 4, 2, 1.0, 0.2, 0.3, 0.3, 0.9, 0.4);
    expectCurrent("triple with inside insulation, on");
    XQVWDW_MION(lib, 0);
    expectCurrent("triple with inside insulation, off");
}

TEST(MovableInsulation, RevisionChangesWithTheDiffuseValues) {
    // A caller that keeps the windows' diffuse values takes them again when
    // the library's revision changes: every step that changes a window's
    // diffuse values or outer emittance changes the revision too.
    WinLib lib = library();
    auto values = [&] {
        std::vector<double> v;
        for (const CaseWindow& w : lib.windows) {
            const DiffuseValues d = XQVWDW_DIFF(lib, w.number);
            v.insert(v.end(), {d.trans, d.reflFront, d.reflBack, d.emitOut, d.emitIn,
                               outerEmittance(lib, w.number)});
        }
        return v;
    };
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"window defined", [&] { XQVWDW_WDSPC(lib, 4, 2, 4.0, 3.0, kVertical); }},
        {"second window", [&] { XQVWDW_WDSPC(lib, 6, 3, 4.0, 3.0, kVertical); }},
        {"outside insulation, off", [&] { XQVWDW_MISPC(lib, 4, 1, 2.0, 0.0, 0.5, 0.4, 0.7, 0.8); }},
        {"switched on", [&] { XQVWDW_MION(lib, 1); }},
        {"redefined, on", [&] { XQVWDW_MISPC(lib, 4, 1, 2.0, 0.3, 0.2, 0.2, 0.5, 0.6); }},
        {"inside insulation, on", [&] { XQVWDW_MISPC(lib, 6, 2, 1.0, 0.2, 0.3, 0.3, 0.9, 0.4); }},
        {"insulation taken away, on", [&] { XQVWDW_MISPC(lib, 4, 0, 0, 0, 0, 0, 0, 0); }},
        {"window redefined", [&] { XQVWDW_WDSPC(lib, 6, 1, 4.0, 3.0, kVertical); }},
        {"insulation again", [&] { XQVWDW_MISPC(lib, 6, 2, 1.0, 0.2, 0.3, 0.3, 0.9, 0.4); }},
        {"switched off", [&] { XQVWDW_MION(lib, 0); }},
        {"switched on again", [&] { XQVWDW_MION(lib, 3); }},
    };
    int changed = 0;
    for (const auto& s : steps) {
        const std::vector<double> before = values();
        const unsigned revision = lib.revision;
        s.step();
        if (values() != before) {
            ++changed;
            EXPECT_NE(lib.revision, revision) << s.what;
        }
    }
    EXPECT_GE(changed, 9);  // the steps do change the values
    // Reading a library again starts from no windows: a new revision too.
    const unsigned revision = lib.revision;
    WinLib again = lib;
    readWindowLibrary(
        again, std::string("1\n") + wtest::kClear4 + wtest::kGases + "1\nsingle 1 clear4 0\n",
        "again.lib");
    EXPECT_NE(again.revision, revision);
}

TEST(HeatBalance, LayerTemperaturesBalanceEveryLayer) {
    // The triple window with outside insulation (four layers): each layer's
    // absorbed sun and sources equal what it passes on, at ordinary films, at
    // no outdoor film, and at a negative one that makes the insulation's
    // conductance outweigh its pivot (the elimination then exchanges rows).
    const struct {
        const char* what;
        double hOut, hIn;
    } cases[] = {
        {"ordinary", 40, 15}, {"no outdoor film", 0, 15}, {"negative outdoor film", -1.0, 15}};
    for (const auto& c : cases) {
        WinLib lib = library();
        XQVWDW_WDSPC(lib, 4, 3, 4.0, 3.0, kVertical);
        XQVWDW_MISPC(lib, 4, 1, 2.0, 0.0, 0.5, 0.4, 0.7, 0.8);
        XQVWDW_MION(lib, 1);
        CaseWindow& w = lib.windows[0];
        ASSERT_EQ(layerCount(lib, w), 4);
        const double solar[] = {30, 50, 20, 10};
        for (int l = 0; l < 4; ++l) w.solar[l] = solar[l];
        // The conductances between the layers, from the temperatures before.
        const double link[] = {w.insConductance, XQV_GSP(lib, w, 1), XQV_GSP(lib, w, 2)};
        const double sOut = 40 * 30.0, sIn = 15 * 70.0;
        XQVWDW_TEMP(lib, 4, c.hOut, c.hIn, sOut, sIn);
        const double* t = w.temp.data();
        const double balance[] = {
            c.hOut * t[0] + link[0] * (t[0] - t[1]) - solar[0] - sOut,
            link[0] * (t[1] - t[0]) + link[1] * (t[1] - t[2]) - solar[1],
            link[1] * (t[2] - t[1]) + link[2] * (t[2] - t[3]) - solar[2],
            link[2] * (t[3] - t[2]) + c.hIn * t[3] - solar[3] - sIn,
        };
        for (int l = 0; l < 4; ++l)
            EXPECT_NEAR(balance[l], 0.0, 1e-9 * (sOut + sIn)) << c.what << ", layer " << l;
    }
}

TEST(HeatBalance, EveryLayerCountAsTheTridiagonalElimination) {
    // One to five panes, without insulation and with it outside or inside
    // (one to six layers; an insulation that conducts and one that does
    // not): where no conductance outweighs its pivot, the layer temperatures
    // and the flows at the two faces, bit for bit, are those of the
    // tridiagonal balance eliminated down the diagonal (the Thomas
    // algorithm) with the conductances of the temperatures before; where one
    // does (the general solution), and everywhere, every layer balances.
    WinLib base = wtest::load(std::string("1\n") + wtest::kClear4 + wtest::kGases +
                              "5\nsingle 1 clear4 0\n"
                              "double 2 clear4 0 12 air clear4 0\n"
                              "triple 3 clear4 0 12 air clear4 0 12 argon clear4 0\n"
                              "quad 4 clear4 0 12 air clear4 0 10 argon clear4 0 "
                              "16 air clear4 0\n"
                              "five 5 clear4 0 12 air clear4 0 10 argon clear4 0 "
                              "16 air clear4 0 8 argon clear4 0\n");
    const double solar[] = {30, 50, 20, 10, 15, 25};
    const double hOut = 40, hIn = 15, sOut = 40 * 20.0, sIn = 15 * 70.0;
    int eliminated = 0, general = 0;
    for (int type = 1; type <= 5; ++type)
        for (int position : {0, 1, 2, -1, -2})
            for (double step : {4.0, 9.0, 17.0}) {
                SCOPED_TRACE(testing::Message() << "panes " << type << ", insulation " << position
                                                << ", layers " << step << " F apart");
                WinLib lib = base;
                XQVWDW_WDSPC(lib, 7, type, 4.0, 3.0, kVertical);
                // A negative position: the insulation there conducts nothing.
                if (position != 0) {
                    XQVWDW_MISPC(lib, 7, std::abs(position), position > 0 ? 2.0 : 0.0, 0.0, 0.5,
                                 0.4, 0.7, 0.8);
                    XQVWDW_MION(lib, 1);
                }
                CaseWindow& w = lib.windows[0];
                const int n = layerCount(lib, w);
                ASSERT_EQ(n, type + (position != 0 ? 1 : 0));
                // Layers some degrees apart, so that every gap convects.
                for (int l = 0; l < n; ++l) {
                    w.temp[l] = 20.0 + step * l;
                    w.solar[l] = solar[l];
                }
                std::vector<double> link;
                if (std::abs(position) == 1) link.push_back(w.insConductance);
                for (int g = 1; g < type; ++g) link.push_back(XQV_GSP(lib, w, g));
                if (std::abs(position) == 2) link.push_back(w.insConductance);
                ASSERT_EQ(static_cast<int>(link.size()), n - 1);

                std::vector<double> d(n), b(solar, solar + n);
                d[0] = hOut;
                d[n - 1] += hIn;
                for (int k = 0; k + 1 < n; ++k) {
                    d[k] += link[k];
                    d[k + 1] += link[k];
                }
                b[0] += sOut;
                b[n - 1] += sIn;
                bool exchanges = false;
                for (int k = 0; k + 1 < n; ++k) {
                    if (std::abs(link[k]) > std::abs(d[k])) exchanges = true;
                    const double m = link[k] / d[k];
                    d[k + 1] -= m * link[k];
                    b[k + 1] += m * b[k];
                }
                for (int k = n - 1; k >= 0; --k) {
                    b[k] /= d[k];
                    if (k > 0) b[k - 1] += link[k - 1] * b[k];
                }

                const SurfaceTemps t = XQVWDW_TEMP(lib, 7, hOut, hIn, sOut, sIn);
                const double* T = w.temp.data();
                if (exchanges) {
                    ++general;
                } else {
                    ++eliminated;
                    for (int l = 0; l < n; ++l) EXPECT_EQ(T[l], b[l]) << "layer " << l;
                }
                EXPECT_EQ(t.outer, T[0]);
                EXPECT_EQ(t.inner, T[n - 1]);
                const WindowFlow inner = XQVWDW_FLOW(lib, 7, 1), outer = XQVWDW_FLOW(lib, 7, 2);
                if (n == 1) {
                    EXPECT_EQ(inner.flow, sIn - hIn * T[0]);
                    EXPECT_EQ(outer.flow, sOut - hOut * T[0]);
                } else {
                    EXPECT_EQ(inner.flow, (T[1] - T[0]) * link[0]);
                    EXPECT_EQ(outer.flow, (T[n - 2] - T[n - 1]) * link[n - 2]);
                }
                for (int l = 0; l < n; ++l) {
                    double balance = -solar[l];
                    if (l == 0) balance += hOut * T[0] - sOut;
                    if (l == n - 1) balance += hIn * T[n - 1] - sIn;
                    if (l > 0) balance += link[l - 1] * (T[l] - T[l - 1]);
                    if (l + 1 < n) balance += link[l] * (T[l] - T[l + 1]);
                    EXPECT_NEAR(balance, 0.0, 1e-9 * (sOut + sIn)) << "layer " << l;
                }
            }
    // Both ways are taken.
    EXPECT_GT(eliminated, 0);
    EXPECT_GT(general, 0);
}

TEST(WindowErrors, ReportedAsTheCallersError) {
    WinLib lib = library();
    // Without a code of the calling program: a fatal error.
    EXPECT_THROW(XQVWDW_TEMP(lib, 1, 1, 1, 1, 1), zc::FatalError);
    lib.errorCode = -605;
    const struct {
        const char* what;
        std::function<void()> call;
        const char* expected;
    } cases[] = {
        {"undefined", [&] { XQVWDW_FLOW(lib, 42, 1); }, "Window 42 is not defined"},
        {"type", [&] { XQVWDW_WDSPC(lib, 1, 4, 1, 1, 1); },
         "window type 4 is not in the window library (3 types)"},
        {"type 0", [&] { XQVWDW_WDSPC(lib, 1, 0, 1, 1, 1); }, "window type 0"},
        {"position",
         [&] {
             XQVWDW_WDSPC(lib, 2, 1, 1, 1, 1);
             XQVWDW_MISPC(lib, 2, 3, 1, 0, 0, 0, 0, 0);
         },
         "movable insulation position 3"},
        {"singular",
         [&] {
             XQVWDW_WDSPC(lib, 3, 1, 1, 1, 1);
             XQVWDW_TEMP(lib, 3, 0, 0, 0, 0);
         },
         "singular"},
        {"not finite",
         [&] {
             XQVWDW_WDSPC(lib, 3, 1, 1, 1, 1);
             XQVWDW_TEMP(lib, 3, 1, 1, NAN, 0);
         },
         "not a finite number"},
        {"no settling",
         [&] {
             XQVWDW_WDSPC(lib, 5, 2, 4, 3, kVertical);
             solveWindowSteady(lib, 5, 30, 10, 0, 900, 1, 0.0);
         },
         "did not settle in 1 iterations"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what;
        } catch (const zc::CalcError& e) {
            EXPECT_EQ(e.code(), -605) << c.what;
            EXPECT_NE(e.message().find(c.expected), std::string::npos) << e.message();
        }
    }
}

TEST(WindowErrors, FiftyWindowsAtMost) {
    WinLib lib = library();
    for (int i = 1; i <= kMaxWindows; ++i) XQVWDW_WDSPC(lib, 100 + i, 1, 1, 1, 1);
    XQVWDW_WDSPC(lib, 101, 2, 2, 2, 1);  // a redefinition is no new window
    EXPECT_EQ(lib.windows.size(), 50u);
    EXPECT_EQ(findWindow(lib, 101)->type, 2);
    try {
        XQVWDW_WDSPC(lib, 7, 1, 1, 1, 1);
        FAIL();
    } catch (const zc::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 50 windows"), std::string::npos);
    }
}
