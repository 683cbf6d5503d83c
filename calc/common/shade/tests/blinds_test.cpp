/*
 * Checks the venetian-blind optics in two ways: against numbers worked out by hand and against a
 * ray caster that shares no code with the model. Each test fills a table with SET_VBDATA, then
 * asks GET_VBDIR or GET_VBDIFF for blind number 1 and compares the shares of light. The ray caster
 * knows nothing of reflection, so it serves for black slats; reflecting slats are held to the
 * energy balance instead. The last test fills the table to its capacity and looks at the error.
 */
#include "calc/common/shade/blinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/common/core/frame.h"

namespace zc::shade {
namespace {

// ---- test-only oracle: the two-dimensional slat cell cast with rays. In
// the plane of the normal n and the up-slope direction w, slat k runs from
// (0, k D) to (W sin(phi), k D + W cos(phi)). Rays of the sun's direction
// (CN, CW) are started evenly over one slat period far on one side and
// followed through the whole blind; the share that meets no slat is the
// direct-to-direct transmittance.
bool segmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                   double dy) {
    // Twice the signed area of triangle p, q, r: positive when r lies left of the line from p to
    // q.
    auto orient = [](double px, double py, double qx, double qy, double rx, double ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const double o1 = orient(ax, ay, bx, by, cx, cy), o2 = orient(ax, ay, bx, by, dx, dy);
    const double o3 = orient(cx, cy, dx, dy, ax, ay), o4 = orient(cx, cy, dx, dy, bx, by);
    // Each segment must have its ends on different sides of the other. Zero counts with the
    // negative side, so a ray lying exactly along a slat gives four zeros and no hit.
    return ((o1 > 0) != (o2 > 0)) && ((o3 > 0) != (o4 > 0));
}

double rayCastTransmittance(double width, double distance, double angleDeg, double cn, double cw) {
    const double a = angleDeg * 3.1415927 / 180.0;
    const double sn = width * std::sin(a), sw = width * std::cos(a);
    // The slat tips reach |sn| from the plane, so rays start and end 1 beyond them on either side.
    const double depth = std::fabs(sn) + 1.0;
    // Start and end of each ray on either side of the blind.
    const double n0 = depth, n1 = -depth;
    // Needs cn other than 0. The sign of cn changes the slope of the ray, not the side it starts
    // from.
    const double dw = (n1 - n0) * cw / cn;  // the ray's rise over its length
    const int rays = 20000;
    // Whole periods the ray climbs, with a margin for the slats' own height. For 25/20 at 45
    // degrees and profile 80, dw is about -212, which gives 10 + 3 = 13, so slats -15 to 15 are
    // tried.
    const int span = static_cast<int>(std::fabs(dw) / distance) + 3;
    int passed = 0;
    for (int k = 0; k < rays; ++k) {
        // Midpoints of 20000 equal steps over one period; the slats repeat, so one period stands
        // for the whole blind.
        const double w0 = distance * (k + 0.5) / rays;
        bool hit = false;
        for (int s = -span - 2; s <= span + 2 && !hit; ++s)
            hit = segmentsCross(n0, w0, n1, w0 + dw, 0.0, s * distance, sn, s * distance + sw);
        if (!hit) ++passed;
    }
    return static_cast<double>(passed) / rays;
}

BlindTable tableWith(double width, double distance, double angle, double rho, double eps = 0.9) {
    BlindTable t;
    SET_VBDATA(t, "TEST BLIND", width, distance, angle, rho, eps);
    return t;
}

// With width equal to distance and the slats at 90 degrees, two neighbours bound a square whose
// diagonals are sqrt(2) times its side. The three expected shares 0.293, 0.293 and 0.414 add up to
// 1.
TEST(Blinds, CrossedStringsOfOpenSlatsAtUnitSpacing) {
    const BlindTable t = tableWith(0.025, 0.025, 90, 0.5);
    const Blind& b = t.blinds[0];
    EXPECT_NEAR(b.L1, std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(b.L2, std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(b.A, (2 - std::sqrt(2.0)) / 2, 1e-6);
    EXPECT_NEAR(b.B, (2 - std::sqrt(2.0)) / 2, 1e-6);
    EXPECT_NEAR(b.C, std::sqrt(2.0) - 1, 1e-6);
    const BlindDiffuse d = GET_VBDIFF(t, 1);
    EXPECT_NEAR(d.trans + d.refl + d.abs, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(d.emis, 0.9);
}

TEST(Blinds, BlackSlatsPassTheUnshadedShareOfARayCastCell) {
    struct Geometry {
        double width, distance, angle;
    };
    for (const Geometry g : {Geometry{25, 20, 45}, Geometry{25, 25, 90}, Geometry{50, 40, 30},
                             Geometry{16, 14, 135}, Geometry{25, 20, 0}}) {
        // The table takes metres and the ray caster millimetres; the share that passes depends on
        // the ratio of width to distance, not on the unit.
        const BlindTable t = tableWith(g.width / 1000, g.distance / 1000, g.angle, 0.0);
        for (double profile = -80; profile <= 80; profile += 10) {
            const double p = profile * M_PI / 180;
            for (double cn : {1.0, -1.0}) {  // the sun before or behind the element
                const double n = cn * std::cos(p), w = std::sin(p);
                const DirectOptics o = GET_VBDIR(t, 1, n, w);
                // The tolerance leaves room for the ray count: one ray more or less shifts the
                // share by 5e-5.
                EXPECT_NEAR(o.tdd, rayCastTransmittance(g.width, g.distance, g.angle, n, w), 2e-3)
                    << "slats " << g.width << "/" << g.distance << " at " << g.angle << ", profile "
                    << profile << ", side " << cn;
                EXPECT_DOUBLE_EQ(o.tds, 0.0);
                EXPECT_DOUBLE_EQ(o.refl, 0.0);
                EXPECT_NEAR(o.abs, 1.0 - o.tdd, 1e-12);
            }
        }
    }
}

TEST(Blinds, DirectValuesStayPhysicalForReflectingSlats) {
    for (double rho : {0.0, 0.3, 0.6, 0.8, 0.9}) {
        for (double angle : {0.0, 20.0, 45.0, 70.0, 90.0, 120.0}) {
            // r is distance over width: at 0.6 slats lying in the plane overlap, at 1.3 they leave
            // gaps even then.
            for (double r : {0.6, 0.8, 1.0, 1.3}) {
                const BlindTable t = tableWith(0.025, 0.025 * r, angle, rho);
                const BlindDiffuse d = GET_VBDIFF(t, 1);
                EXPECT_GE(d.abs, -1e-12) << rho << " " << angle << " " << r;
                EXPECT_GE(d.trans, -1e-12);
                // Stops at 89 degrees because the normal component vanishes at 90.
                for (double profile = -89; profile <= 89; profile += 1) {
                    const double p = profile * M_PI / 180;
                    const DirectOptics o = GET_VBDIR(t, 1, std::cos(p), std::sin(p));
                    const std::string at = "rho " + std::to_string(rho) + " angle " +
                                           std::to_string(angle) + " r " + std::to_string(r) +
                                           " profile " + std::to_string(profile);
                    EXPECT_GE(o.abs, -1e-12) << at;
                    EXPECT_GE(o.tds, -1e-12) << at;
                    EXPECT_GE(o.refl, -1e-12) << at;
                    EXPECT_NEAR(o.tdd + o.tds + o.refl + o.abs, 1.0, 1e-12) << at;
                }
            }
        }
    }
}

TEST(Blinds, BeamAlongTheSlatsAndAtTheCellBounds) {
    const BlindTable t = tableWith(0.025, 0.02, 45, 0.6);
    const double r = 0.8;
    // t = cos(phi) - sin(phi) CW/CN: 0 along the slats, +-r at the bounds.
    auto sunFor = [](double tv) {
        // Solves the relation above for CW/CN. A tv of 0 gives a ratio of 1, a sun at 45 degrees,
        // parallel to the slats.
        const double ratio = (std::cos(M_PI / 4) - tv) / std::sin(M_PI / 4);  // CW/CN
        const double cn = 1 / std::sqrt(1 + ratio * ratio);
        return std::pair<double, double>{cn, ratio * cn};
    };
    auto [cn0, cw0] = sunFor(0.0);
    const DirectOptics along = GET_VBDIR(t, 1, cn0, cw0);
    EXPECT_NEAR(along.tdd, 1.0, 1e-6);
    EXPECT_NEAR(along.tds, 0.0, 1e-6);
    EXPECT_NEAR(along.refl, 0.0, 1e-6);
    // A slat's shadow on the plane is width times |tv| high: at |tv| = 0.8 it is 0.025 * 0.8 =
    // 0.02, exactly one slat distance, so no direct gap remains. The larger values check that the
    // share stays at 0 instead of turning negative.
    for (double bound : {r, -r, 1.5 * r, -2 * r}) {
        auto [cn, cw] = sunFor(bound);
        const DirectOptics o = GET_VBDIR(t, 1, cn, cw);
        EXPECT_NEAR(o.tdd, 0.0, 1e-6) << bound;
        EXPECT_GT(o.tds + o.refl, 0.0) << bound;  // only the slats' reflections carry light on
    }
    // The sun in the plane of the element: everything reflected.
    const DirectOptics edge = GET_VBDIR(t, 1, 0.0, 0.7);
    EXPECT_EQ(edge.refl, 1.0);
    EXPECT_EQ(edge.tdd + edge.tds + edge.abs, 0.0);
}

TEST(Blinds, TwentyFirstBlindStopsWithTheCallersLimitCode) {
    for (int code : {-502, -607, 0}) {
        BlindTable t;
        t.limitCode = code;
        // Identical entries are not merged: each call returns the next number, counted from 1.
        for (int k = 1; k <= kMaxBlinds; ++k)
            EXPECT_EQ(SET_VBDATA(t, "B", 0.025, 0.02, 45, 0.5, 0.9), k);
        try {
            SET_VBDATA(t, "B", 0.025, 0.02, 45, 0.5, 0.9);
            FAIL() << "no error for blind 21";
        } catch (const CalcError& e) {
            EXPECT_EQ(e.code(), code);
            EXPECT_EQ(e.message(), "Too many venetian blinds specified, max allowed: 20");
        } catch (const FatalError& e) {
            // A nonzero limit code must arrive as CalcError, so getting here with one fails the
            // test.
            EXPECT_EQ(code, 0);
            EXPECT_STREQ(e.what(), "Too many venetian blinds specified, max allowed: 20");
        }
        // The refused call must leave the table as it was.
        EXPECT_EQ(t.blinds.size(), 20u);
    }
}

}  // namespace
}  // namespace zc::shade
