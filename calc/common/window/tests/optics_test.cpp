// Glazing optics: the Fresnel pane, glass tables, hemispherical values and
// the combination of panes (and movable insulation) into window optics.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calc/common/core/frame.h"
#include "calc/common/window/tests/helpers.h"
#include "calc/common/window/winlib.h"

using namespace zc::window;

namespace {

// Normal-incidence values of a glass from its tables (front/back as faced).
struct Normal {
    double T, Rf, Rb, Af, Ab;
};
Normal normalOf(const GlassType& g, bool reversed, int N = 20) {
    Normal n{g.trans[N], 1 - g.trans[N] - g.absFront[N], 1 - g.trans[N] - g.absBack[N],
             g.absFront[N], g.absBack[N]};
    if (reversed) {
        std::swap(n.Rf, n.Rb);
        std::swap(n.Af, n.Ab);
    }
    return n;
}

// A library with glasses of all kinds and window types of 1 to 5 panes.
const std::string kLibrary =
    "5\n"
    "clear4 0.837 0.837 2 4.0 1.526 30.0\n"
    "coated 0.84 0.04 3 0.62 0.25\n"
    "tinted 0.84 0.84 3 0.55 0.06\n"
    "tab 0.84 0.84 1 5\n"
    " 0.80 0.78 0.70 0.45 0.00\n"
    " 0.08 0.09 0.14 0.30 1.00\n"
    " 0.12 0.13 0.17 0.33 1.00\n"
    "water 0.9 0.9 2 6.0 1.33 0\n" +
    std::string(wtest::kGases) +
    "6\n"
    "single 1 clear4 0\n"
    "double 2 clear4 0 12 air clear4 0\n"
    "lowe 2 clear4 0 16 argon coated 1\n"
    "triple 3 tab 0 12 air tinted 1 12 argon coated 0\n"
    "five 5 clear4 0 8 air tab 1 8 air coated 1 8 argon tinted 0 8 air water 0\n"
    "tabrev 1 tab 1\n";

}  // namespace

TEST(Fresnel, UncoatedSurfaceOfIndex152) {
    // No absorption: the pane reflects 2r/(1+r), r the single-surface value.
    const PaneOptics f = XQV_FRESNEL(0.004, 1.52, 0.0, 1.0);
    const double R = f.meanR();
    const double r = R / (2.0 - R);
    EXPECT_NEAR(r, 0.0426, 5e-5);  // ((1.52-1)/(1.52+1))^2 = 0.04258
    EXPECT_NEAR(f.meanT(), (1 - r) / (1 + r), 1e-12);
    EXPECT_NEAR(f.meanA(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(f.T[0], f.T[1]);  // at normal incidence no polarisation
}

TEST(Fresnel, GrazingAndOblique) {
    for (double c : {0.0, -0.3}) {
        const PaneOptics f = XQV_FRESNEL(0.004, 1.52, 30.0, c);
        EXPECT_EQ(f.meanT(), 0.0);
        EXPECT_EQ(f.meanR(), 1.0);
    }
    // Oblique: the parallel polarisation reflects less; T + R + A = 1 per
    // polarisation; no absorption at grazing-limit without NaN.
    const PaneOptics f = XQV_FRESNEL(0.004, 1.52, 30.0, 0.5);
    EXPECT_LT(f.R[1], f.R[0]);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(f.T[i] + f.R[i] + f.A[i], 1.0, 1e-14);
    const PaneOptics g = XQV_FRESNEL(0.004, 1.52, 0.0, 1e-8);
    EXPECT_TRUE(std::isfinite(g.meanT()));
}

TEST(Interpolation, TableLookUp) {
    const double t[5] = {0.0, 1.0, 4.0, 9.0, 16.0};
    const struct {
        int intervals;
        double x, expected;
    } cases[] = {{4, -1.0, 0.0},  {4, 0.0, 0.0},  {4, 1.0, 16.0}, {4, 2.0, 16.0}, {4, 0.25, 1.0},
                 {4, 0.375, 2.5}, {4, 0.9, 13.2}, {2, 0.5, 1.0},  {2, 0.75, 2.5}, {0, 0.5, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(XQV_INTPOL(t, c.intervals, c.x), c.expected, 1e-12) << c.x;
    // A cosine that is no number is no index into the table.
    EXPECT_TRUE(std::isnan(XQV_INTPOL(t, 4, std::nan(""))));
}

TEST(Hemispherical, IntegralOfAConstant) {
    // The trapezoid of X sin(2 theta) with end points weighing 0 gives, for a
    // constant c, c (pi/2N) cot(pi/2N): 0.997943 c on the 20-step grid.
    for (int steps : {20, 18}) {
        GridTable x;
        x.fill(0.7);
        const double h = std::numbers::pi / (2 * steps);
        EXPECT_NEAR(hemispherical(x.data(), steps), 0.7 * h / std::tan(h), 1e-14) << steps;
    }
    GridTable one;
    one.fill(1.0);
    EXPECT_NEAR(hemispherical(one.data(), 20), 0.997943, 1e-6);
    // A kind-1 glass of one point is constant: its hemispherical values are
    // the same integral.
    const WinLib lib = wtest::load("1\nk 0.8 0.8 1 1 0.6 0.1 0.2\n0\n0\n");
    EXPECT_NEAR(lib.glass[0].diffTrans, 0.6 * 0.997943, 1e-6);
    EXPECT_NEAR(lib.glass[0].diffAbsFront, 0.3 * 0.997943, 1e-6);
    EXPECT_NEAR(lib.glass[0].diffAbsBack, 0.2 * 0.997943, 1e-6);
}

TEST(GlassTables, KindThreeReproducesItsNormalValues) {
    const struct {
        double T, R;
    } cases[] = {{0.85, 0.08}, {0.70, 0.20}, {0.40, 0.30}, {0.90, 0.0}, {0.0, 0.05}, {0.62, 0.25}};
    for (const auto& c : cases) {
        const std::string text = "1\ng 0.84 0.84 3 " + std::to_string(c.T) + " " +
                                 std::to_string(c.R) + "\n0\n1\ns 1 g 0\n";
        const WinLib lib = wtest::load(text);
        const GlassType& g = lib.glass[0];
        EXPECT_NEAR(g.trans[20], c.T, 1e-12) << c.T << " " << c.R;
        EXPECT_NEAR(1 - g.trans[20] - g.absFront[20], c.R, 1e-12);
        EXPECT_NEAR(g.absFront[20], g.absBack[20], 1e-15);
        // The one-pane window type at normal incidence and beyond.
        WinLib w = lib;
        XQVWDW_WDSPC(w, 1, 1, 3.0, 3.0, std::numbers::pi / 2);
        for (double c1 : {1.0, 1.5}) {
            const DirectValues d = XQVWDW_DIR(w, 1, 1, c1);
            EXPECT_NEAR(d.trans, c.T, 1e-12);
            EXPECT_NEAR(d.refl, c.R, 1e-12);
        }
    }
}

TEST(GlassTables, KindTwoIsTheSlab) {
    const WinLib lib = wtest::load(kLibrary);
    const GlassType& g = lib.glass[0];
    const PaneOptics f = XQV_FRESNEL(0.004, 1.526, 30.0, 1.0);
    EXPECT_DOUBLE_EQ(g.normalTrans, f.meanT());
    EXPECT_DOUBLE_EQ(g.normalAbs, f.meanA());
    for (int k = 1; k <= 20; ++k) {
        EXPECT_DOUBLE_EQ(g.trans[k], g.calcTrans[k]);
        EXPECT_DOUBLE_EQ(g.trans[k], XQV_FRESNEL(0.004, 1.526, 30.0, k / 20.0).meanT());
    }
    // Grazing entry and the hemispherical value below the normal one.
    EXPECT_EQ(g.trans[0], 0.0);
    EXPECT_EQ(g.absFront[0], 0.0);
    EXPECT_LT(g.diffTrans, g.normalTrans);
}

TEST(GlassTables, KindOneFollowsItsAngleTable) {
    const WinLib lib = wtest::load(kLibrary);
    const GlassType& g = lib.glass[3];
    // Cosine k/20 at angle arccos(k/20); 5 points = 4 intervals of 22.5 deg.
    for (int k = 1; k <= 20; ++k) {
        const double x = std::acos(k / 20.0) * 2 / std::numbers::pi;
        const double t[5] = {0.80, 0.78, 0.70, 0.45, 0.0};
        EXPECT_NEAR(g.trans[k], XQV_INTPOL(t, 4, x), 1e-14);
    }
    EXPECT_NEAR(g.trans[20], 0.80, 1e-15);
    EXPECT_NEAR(g.absFront[20], 0.12, 1e-15);
    EXPECT_NEAR(g.absBack[20], 0.08, 1e-15);
}

TEST(Combination, TwoPanesAtNormalIncidence) {
    const WinLib lib = wtest::load(kLibrary);
    // Window types 2 (clear + clear) and 3 (clear + reversed coated).
    for (int type : {2, 3}) {
        const WindowType& wt = lib.types[type - 1];
        const Normal a = normalOf(lib.glass[wt.pane[0].glass - 1], wt.pane[0].reversed);
        const Normal b = normalOf(lib.glass[wt.pane[1].glass - 1], wt.pane[1].reversed);
        const CombinedOptics& o = lib.typeOptics[type - 1];
        EXPECT_NEAR(o.transFront[20], a.T * b.T / (1 - a.Rb * b.Rf), 1e-4) << type;
        EXPECT_NEAR(o.transBack[20], a.T * b.T / (1 - a.Rb * b.Rf), 1e-4) << type;
        EXPECT_NEAR(o.reflFront[20], a.Rf + a.T * a.T * b.Rf / (1 - a.Rb * b.Rf), 1e-4) << type;
        EXPECT_NEAR(o.reflBack[20], b.Rb + b.T * b.T * a.Rb / (1 - a.Rb * b.Rf), 1e-4) << type;
    }
}

TEST(Combination, KindOnePanesCombineAtEveryCosine) {
    // Without polarisation the two-layer formula holds at every grid point.
    const WinLib lib = wtest::load(
        "2\nta 0.8 0.8 1 3 0.8 0.5 0.0 0.1 0.3 1.0 0.15 0.35 1.0\n"
        "tb 0.8 0.8 1 2 0.6 0.0 0.2 1.0 0.1 1.0\n" +
        std::string(wtest::kGases) + "1\nd 2 ta 0 12 air tb 1\n");
    const CombinedOptics& o = lib.typeOptics[0];
    const GlassType& a = lib.glass[0];
    const GlassType& b = lib.glass[1];
    for (int k = 1; k <= 20; ++k) {
        const double ta = a.trans[k], ra2 = 1 - ta - a.absBack[k];
        const double tb = b.trans[k], rb1 = 1 - tb - b.absBack[k];  // reversed: back faces outwards
        EXPECT_NEAR(o.transFront[k], ta * tb / (1 - ra2 * rb1), 1e-12) << k;
    }
}

TEST(Combination, EnergyBalanceAtEveryStep) {
    WinLib lib = wtest::load(kLibrary);
    // The window types alone and window 1 of type 5 with insulation outside,
    // window 2 of type 4 with insulation inside.
    XQVWDW_WDSPC(lib, 1, 5, 4.0, 3.0, std::numbers::pi / 2);
    XQVWDW_WDSPC(lib, 2, 4, 4.0, 3.0, std::numbers::pi / 2);
    XQVWDW_MISPC(lib, 1, 1, 1.0, 0.05, 0.4, 0.3, 0.87, 0.87);
    XQVWDW_MISPC(lib, 2, 2, 1.0, 0.0, 0.6, 0.5, 0.87, 0.87);
    std::vector<const CombinedOptics*> all;
    for (const auto& o : lib.typeOptics) all.push_back(&o);
    all.push_back(&lib.windows[0].insulated);
    all.push_back(&lib.windows[1].insulated);
    for (std::size_t s = 0; s < all.size(); ++s) {
        const CombinedOptics& o = *all[s];
        for (int k = 0; k <= 20; ++k) {
            double sf = o.transFront[k] + o.reflFront[k], sb = o.transBack[k] + o.reflBack[k];
            for (int l = 0; l < o.layers; ++l) {
                sf += o.absFront[l][k];
                sb += o.absBack[l][k];
                EXPECT_GE(o.absFront[l][k], -1e-12);
                EXPECT_GE(o.absBack[l][k], -1e-12);
            }
            EXPECT_NEAR(sf, 1.0, 1e-12) << "stack " << s << " k " << k;
            EXPECT_NEAR(sb, 1.0, 1e-12) << "stack " << s << " k " << k;
            EXPECT_GE(o.transFront[k], 0.0);
            EXPECT_LE(o.reflFront[k], 1.0 + 1e-12);
        }
        double df = o.diffTransFront + o.diffReflFront, db = o.diffTransBack + o.diffReflBack;
        for (int l = 0; l < o.layers; ++l) df += o.diffAbsFront[l], db += o.diffAbsBack[l];
        EXPECT_NEAR(df, 1.0, 1e-12);
        EXPECT_NEAR(db, 1.0, 1e-12);
        EXPECT_NEAR(o.diffTransFront, o.diffTransBack, 1e-12);  // reciprocity
    }
    EXPECT_EQ(lib.windows[0].insulated.layers, 6);
    EXPECT_EQ(lib.windows[1].insulated.layers, 4);
}

TEST(Combination, SingleClearPane) {
    const WinLib lib = wtest::load(kLibrary);
    const CombinedOptics& o = lib.typeOptics[0];
    const GlassType& g = lib.glass[0];
    for (int k = 0; k <= 20; ++k) {
        EXPECT_NEAR(o.transFront[k], o.transBack[k], 1e-15);
        EXPECT_NEAR(o.transFront[k], g.trans[k], 1e-12);
        EXPECT_NEAR(o.absFront[0][k], g.absFront[k], 1e-12);
    }
    EXPECT_LT(o.diffTransFront, o.transFront[20]);
    EXPECT_GT(o.diffReflFront, o.reflFront[20]);
}

TEST(Combination, ReversedPaneExchangesFaces) {
    const WinLib lib = wtest::load(kLibrary);
    // Type 6 is the kind-1 glass reversed; build the same glass not reversed.
    const WinLib plain = wtest::load(
        "1\ntab 0.84 0.84 1 5\n 0.80 0.78 0.70 0.45 0.00\n"
        " 0.08 0.09 0.14 0.30 1.00\n 0.12 0.13 0.17 0.33 1.00\n0\n1\ns 1 tab 0\n");
    const CombinedOptics& a = plain.typeOptics[0];
    const CombinedOptics& b = lib.typeOptics[5];
    for (int k = 0; k <= 20; ++k) {
        EXPECT_NEAR(a.transFront[k], b.transFront[k], 1e-15);
        EXPECT_NEAR(a.absFront[0][k], b.absBack[0][k], 1e-15);
        EXPECT_NEAR(a.absBack[0][k], b.absFront[0][k], 1e-15);
        EXPECT_NEAR(a.reflFront[k], b.reflBack[k], 1e-15);
    }
    EXPECT_NEAR(a.diffAbsFront[0], b.diffAbsBack[0], 1e-15);
    EXPECT_NE(a.absFront[0][20], a.absBack[0][20]);
}

TEST(Combination, PaneWithoutOpticalDataIsAnOpaqueReflector) {
    const WinLib lib = wtest::load(std::string("2\nopaque 0.9 0.9 4\n") + wtest::kClear4 +
                                   wtest::kGases + "1\nd 2 clear4 0 12 air opaque 0\n");
    const CombinedOptics& o = lib.typeOptics[0];
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(o.transFront[k], 0.0);
        EXPECT_NEAR(o.absBack[1][k], 0.0, 1e-15);  // reflects everything back
        EXPECT_NEAR(o.reflBack[k], 1.0, 1e-15);
    }
    EXPECT_EQ(o.diffTransFront, 0.0);
}

TEST(Combination, InsulationLayerAtNormalIncidence) {
    WinLib lib = wtest::load(kLibrary);
    XQVWDW_WDSPC(lib, 7, 1, 4.0, 3.0, std::numbers::pi / 2);
    XQVWDW_MISPC(lib, 7, 2, 0.5, 0.1, 0.3, 0.2, 0.87, 0.87);
    const CombinedOptics& o = lib.windows[0].insulated;
    const Normal g = normalOf(lib.glass[0], false);
    const double ri = 1 - 0.1 - 0.3;  // insulation reflectance towards the pane
    EXPECT_NEAR(o.transFront[20], g.T * 0.1 / (1 - g.Rb * ri), 1e-4);
    EXPECT_EQ(o.layers, 2);
}

TEST(Combination, ClampOfTheRatingModel) {
    // A layer of transmittance 1e-7 in front of a clear one: the chain keeps
    // the tiny product, the rating's clamp makes it exactly 0.
    StackLayer L[2];
    for (int face = 0; face < 2; ++face)
        for (int c = 0; c < 2; ++c) {
            L[0].direct[face][c] = DirectFace{1e-7, 0, 0.5, 0, 0.5 - 1e-7};
            L[1].direct[face][c] = DirectFace{0.9, 0, 0.08, 0, 0.02};
        }
    EXPECT_GT(XQV_GLASS_COMB(2, L, 0.0).T[0], 0.0);
    EXPECT_EQ(XQV_GLASS_COMB(2, L, 1e-6).T[0], 0.0);
}

TEST(Combination, RatingGridOfEighteenSteps) {
    const WinLib lib = wtest::load(kLibrary, ratingModel());
    const CombinedOptics& o = lib.typeOptics[1];
    const WinLib chain = wtest::load(kLibrary);
    // Normal incidence sits at entry 18 and agrees with the chain's entry 20.
    EXPECT_NEAR(o.transFront[18], chain.typeOptics[1].transFront[20], 1e-12);
    EXPECT_EQ(o.transFront[19], 0.0);
    EXPECT_NEAR(lib.glass[1].trans[18], 0.62, 1e-12);
    // A kind-1 pane alone: the angle pass takes the table entries by number,
    // so the diffuse transmittance integrates the cosine table as it stands.
    EXPECT_NEAR(lib.typeOptics[5].diffTransFront, hemispherical(lib.glass[3].trans.data(), 18),
                1e-12);
    EXPECT_GT(std::abs(chain.typeOptics[5].diffTransFront -
                       hemispherical(chain.glass[3].trans.data(), 20)),
              1e-3);
}

TEST(Lookups, DirectValuesOfACaseWindow) {
    WinLib lib = wtest::load(kLibrary);
    XQVWDW_WDSPC(lib, 4, 2, 4.0, 3.0, std::numbers::pi / 2);
    const CombinedOptics& o = lib.typeOptics[1];
    const struct {
        int side;
        double c, T, R;
    } cases[] = {{1, 0.0, 0.0, 1.0},
                 {2, -0.5, 0.0, 1.0},
                 {1, 1.0, o.transFront[20], o.reflFront[20]},
                 {3, 2.0, o.transFront[20], o.reflFront[20]},
                 {2, 0.5, o.transBack[10], o.reflBack[10]},
                 {1, 0.525, 0.5 * (o.transFront[10] + o.transFront[11]),
                  0.5 * (o.reflFront[10] + o.reflFront[11])}};
    for (const auto& c : cases) {
        const DirectValues d = XQVWDW_DIR(lib, 4, c.side, c.c);
        EXPECT_NEAR(d.trans, c.T, 1e-12) << c.side << " " << c.c;
        EXPECT_NEAR(d.refl, c.R, 1e-12) << c.side << " " << c.c;
    }
    // A window number that was never defined answers as an opaque element.
    const DirectValues none = XQVWDW_DIR(lib, 99, 1, 0.8);
    EXPECT_EQ(none.trans, 0.0);
    EXPECT_EQ(none.refl, 1.0);
}

TEST(Lookups, DiffuseValuesOfAWindowType) {
    const WinLib lib = wtest::load(kLibrary);
    // Type 3: clear4 (front 0.837) outside, coated reversed inside: its
    // front face (0.84) is the inner surface.
    const DiffuseValues d = XQVWDW_DIFFTYPE(lib, 3);
    EXPECT_DOUBLE_EQ(d.emitOut, 0.837);
    EXPECT_DOUBLE_EQ(d.emitIn, 0.84);
    EXPECT_DOUBLE_EQ(d.trans, lib.typeOptics[2].diffTransFront);
    EXPECT_DOUBLE_EQ(d.reflBack, lib.typeOptics[2].diffReflBack);
    EXPECT_THROW(XQVWDW_DIFFTYPE(lib, 7), zc::FatalError);
}
