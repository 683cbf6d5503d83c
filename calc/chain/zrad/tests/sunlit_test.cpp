// Sunlit areas and transmittances of one hour against hand-computed
// geometry: a convex box, an overhang, a blocking screen, glazing with and
// without its curtain, and the zone volumes.
#include "calc/chain/zrad/sunlit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "calc/chain/zrad/tests/fixture.h"

namespace {

using zrad::SunPosition;
using zrad_test::ElementSpec;
using zrad_test::Vec3;

constexpr double kDeg = M_PI / 180.0;

// The sun at ALTITUDE and AZIMUTH (degrees, 0 south, 90 east).
SunPosition sunAt(double altitude, double azimuth) {
    SunPosition s;
    s.cosZenith = std::sin(altitude * kDeg);
    s.south = std::cos(altitude * kDeg) * std::cos(azimuth * kDeg);
    s.east = std::cos(altitude * kDeg) * std::sin(azimuth * kDeg);
    return s;
}

struct Hour {
    zrad::Model model;
    zc::window::WinLib lib;
    zrad::ShadingDefinitions none;
    zrad::HourContext ctx;
    zrad::DayResults day;

    explicit Hour(const std::vector<ElementSpec>& elements, int nz = 1, double rotationDeg = 0)
        : Hour(zrad_test::makeDat7(elements, nz), rotationDeg) {}
    explicit Hour(const zc::Dat7& d7, double rotationDeg = 0) : model(zrad::buildModel(d7, -502)) {
        lib.model = zc::window::chainModel();
        for (std::size_t e = 0; e < model.elements.size(); ++e)
            if (zrad::hasWindowType(model.elements[e].kind)) {
                if (lib.types.empty())
                    zc::window::readWindowLibrary(lib, zrad_test::kOnePaneLibrary, "test");
                zc::window::XQVWDW_WDSPC(lib, int(e) + 1, model.elements[e].glass, 1, 1, 0);
            }
        ctx.model = &model;
        ctx.windows = &lib;
        ctx.shading = &none;
        ctx.cosRot = std::cos(rotationDeg * 0.01745);
        ctx.sinRot = std::sin(rotationDeg * 0.01745);
        ctx.comfortZone = 1;
        day = zrad::DayResults(model);
    }
    std::vector<zrad::ComfortFace> at(const SunPosition& sun, int h = 12) {
        return zrad::SOLEXP(ctx, h, sun, day);
    }
    double sunlit(int surface, int h = 12) const { return day.sunlit[surface - 1][h - 1]; }
    double cosInc(int surface, int h = 12) const { return day.cosInc[surface - 1][h - 1]; }
    double area(int surface) const { return model.surfaces[surface - 1].area; }
};

TEST(Sunlit, EveryOuterFaceOfAConvexBoxIsLitByItsCosineTimesItsArea) {
    // Nothing can shade a face of a convex box: the lit area is C x A on the
    // faces towards the sun, 0 on the others and on every inner face.
    Hour hour(zrad_test::box(20, 12, 9), 1, 30);
    for (double altitude : {5.0, 30.0, 61.0, 89.0})
        for (double azimuth : {-150.0, -60.0, 0.0, 45.0, 100.0, 179.0}) {
            SCOPED_TRACE(testing::Message() << "altitude " << altitude << " azimuth " << azimuth);
            hour.at(sunAt(altitude, azimuth));
            for (int s = 1; s <= 12; ++s) {
                const double c = hour.cosInc(s);
                const bool outer = s % 2 == 1;
                const double expected = outer && c > 1e-6 ? c * hour.area(s) : 0.0;
                EXPECT_NEAR(hour.sunlit(s), expected, 1e-9 * hour.area(s)) << "surface " << s;
            }
        }
}

TEST(Sunlit, TheRotationTurnsTheBuildingsXAxisFromSouthTowardsEast) {
    // The +x face looks at the sun when the building is turned by the sun's
    // azimuth; the +y face then looks 90 degrees further.
    for (double rotation : {0.0, 90.0, -90.0, 37.0}) {
        Hour hour(zrad_test::box(10, 10, 10), 1, rotation);
        hour.at(sunAt(0.5, rotation));
        EXPECT_NEAR(hour.cosInc(1), 1.0, 1e-3) << rotation;  // +x face
        EXPECT_NEAR(hour.cosInc(3), 0.0, 1e-3) << rotation;  // +y face
    }
}

TEST(Sunlit, AnOverhangShadesItsDepthTimesTheTangentOfTheProfileAngle) {
    // A south wall (normal +x) 10 ft wide and 8 ft high, 8 x 8 sample points,
    // under a screen 2 ft deep and 50 ft long along its top edge. The shadow
    // reaches D tan(P) down the wall, P the profile angle: tan P = Z / X.
    const double H = 8, D = 2;
    ElementSpec wall;
    wall.origin = {0, 0, 0};
    wall.e1 = {0, 1, 0};
    wall.e2 = {0, 0, 1};
    wall.a = 10;
    wall.b = H;
    ElementSpec overhang;
    overhang.kind = 0;
    overhang.origin = {0, -20, H};
    overhang.e1 = {1, 0, 0};
    overhang.e2 = {0, 1, 0};
    overhang.a = D;
    overhang.b = 50;
    overhang.frontZone = overhang.backZone = 0;
    Hour hour({wall, overhang});
    for (double altitude : {10.0, 25.0, 40.0, 55.0, 70.0, 80.0})
        for (double azimuth : {0.0, -30.0, 45.0}) {
            SCOPED_TRACE(testing::Message() << "altitude " << altitude << " azimuth " << azimuth);
            const SunPosition sun = sunAt(altitude, azimuth);
            hour.at(sun);
            const double c = hour.cosInc(1);
            ASSERT_GT(c, 0);
            const double shaded = std::min(1.0, D * (sun.cosZenith / sun.south) / H);
            EXPECT_NEAR(hour.sunlit(1) / (c * hour.area(1)), 1.0 - shaded, 1.0 / 8 + 1e-9);
            // The shadow takes whole rows of sample points.
            const double rows = hour.sunlit(1) / (c * hour.area(1)) * 8;
            EXPECT_NEAR(rows, std::round(rows), 1e-6);
        }
}

TEST(Sunlit, AScreenInFrontOfAWallDarkensItWhereverTheSunStands) {
    Hour hour(zrad_test::wallBehindScreen());
    for (double altitude : {5.0, 45.0, 85.0})
        for (double azimuth : {-70.0, 0.0, 70.0}) {
            hour.at(sunAt(altitude, azimuth));
            EXPECT_GT(hour.cosInc(1), 0.01);
            EXPECT_EQ(hour.sunlit(1), 0.0) << altitude << " " << azimuth;
        }
}

TEST(Sunlit, ASurfaceOnTheFarSideOfThePointFromTheSunCastsNoShadow) {
    // A fin at y = 5 runs through the wall's plane: 20 ft behind the wall and
    // 0.5 ft in front of it. With the sun towards -y the fin's shadow falls
    // on the wall's side y > 5 only, 0.5 |Y| / X = 0.25 ft wide, between the
    // sample points; the half y < 5 looks at the sun past the fin's back.
    ElementSpec wall;
    wall.a = 10;
    wall.b = 8;
    ElementSpec fin;
    fin.origin = {-20, 5, 0};
    fin.e1 = {0, 0, 1};
    fin.e2 = {1, 0, 0};
    fin.a = 8;
    fin.b = 20.5;
    fin.frontZone = fin.backZone = 0;
    Hour hour({wall, fin});
    SunPosition sun;
    sun.south = 0.6;
    sun.east = -0.3;
    sun.cosZenith = std::sqrt(1 - 0.36 - 0.09);
    hour.at(sun);
    EXPECT_NEAR(hour.sunlit(1), 0.6 * hour.area(1), 1e-9);
}

struct WindowCase {
    const char* what;
    int kind;
    int movins;
    bool closed;
    double trans;  // expected direct transmittance at normal incidence
};

TEST(Sunlit, AFloorUnderASkylightGetsTheGlassTransmittanceUnlessTheCurtainIsClosed) {
    // A 10 x 10 ft floor facing up into zone 1 under a larger horizontal
    // glazed element; the sun in the zenith. The pane transmits 0.85 at
    // normal incidence.
    const WindowCase cases[] = {
        {"window, curtain open", 6, 1, false, 0.85},
        {"window, curtain closed", 6, 1, true, 0.0},
        {"window without a curtain, a closed hour", 6, 0, true, 0.85},
        {"glazing without a window type", 5, 0, false, 0.0},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        ElementSpec floor;
        floor.origin = {0, 0, 0};
        floor.e1 = {1, 0, 0};
        floor.e2 = {0, 1, 0};
        floor.a = floor.b = 10;
        floor.frontZone = 1;
        floor.backZone = -1;
        ElementSpec skylight;
        skylight.kind = c.kind;
        skylight.glass = c.kind == 6 ? 1 : 0;
        skylight.movins = c.movins;
        skylight.origin = {-5, -5, 9};
        skylight.e1 = {1, 0, 0};
        skylight.e2 = {0, 1, 0};
        skylight.a = skylight.b = 20;
        skylight.frontZone = 0;
        skylight.backZone = 1;
        Hour hour({floor, skylight});
        hour.ctx.insulationClosed = c.closed;
        const auto faces = hour.at(sunAt(90, 0));
        EXPECT_NEAR(hour.day.trans[1][11], c.trans, 1e-6);
        EXPECT_NEAR(hour.sunlit(1), c.trans * 100.0, 1e-4);
        // The skylight's own lit area does not depend on its transmittance.
        EXPECT_NEAR(hour.sunlit(3), 400.0, 1e-6);
        // Its face towards zone 1, the comfort zone, gets the comfort record.
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(faces[0].surface, 4);
        EXPECT_EQ(faces[0].kind, c.kind);
        EXPECT_NEAR(faces[0].cosInc, 1.0, 1e-9);
        EXPECT_NEAR(faces[0].angle, 0.0, 1e-4);
        EXPECT_NEAR(faces[0].trans, c.trans, 1e-6);
    }
}

TEST(Sunlit, NightHoursAreDarkAndGiveNoComfortRecords) {
    Hour hour(zrad_test::box(10, 10, 10));
    EXPECT_TRUE(hour.at(SunPosition{}, 3).empty());
    for (int s = 1; s <= 12; ++s) EXPECT_EQ(hour.sunlit(s, 3), 0.0);
    EXPECT_EQ(hour.day.sun[2].z, 0.0);
}

TEST(Volume, ABoxEnclosesItsLengthTimesWidthTimesHeightWhereverItStands) {
    for (const Vec3 shift : {Vec3{0, 0, 0}, Vec3{100, -50, 3}}) {
        auto walls = zrad_test::box(20, 12, 9);
        for (auto& w : walls) w.origin = w.origin + shift;
        const zrad::Model m = zrad::buildModel(zrad_test::makeDat7(walls, 1), -502);
        const auto v = zrad::VOLUME(m);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_NEAR(v[0], 20.0 * 12 * 9, 1e-3);
    }
}

}  // namespace

namespace {

// A scene of many surfaces at odd angles: a box with fins and an overhang
// around it and tilted panels scattered in front, laid out by a fixed
// pseudo-random sequence.
std::vector<ElementSpec> scatteredScene() {
    std::vector<ElementSpec> scene = zrad_test::box(20, 12, 9);
    unsigned state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xffff) / 65536.0;
    };
    for (int k = 0; k < 24; ++k) {
        ElementSpec e;
        e.kind = k % 5 == 0 ? 0 : 1;
        const double a = 2 * M_PI * next(), tilt = M_PI * (next() - 0.5);
        e.e1 = {std::cos(a), std::sin(a), 0};
        e.e2 = {-std::sin(a) * std::cos(tilt), std::cos(a) * std::cos(tilt), std::sin(tilt)};
        e.origin = {40 * next() - 10, 40 * next() - 14, 12 * next()};
        e.a = 1 + 8 * next();
        e.b = 1 + 6 * next();
        e.grid = 4;
        e.frontZone = e.backZone = 0;
        scene.push_back(e);
    }
    return scene;
}

}  // namespace

// A south wall (normal +x) 8 ft wide and 8 ft high, 8 x 8 sample points
// 1 ft apart, under an overhang 2 ft deep and beside a fin 2 ft deep, both
// 50 ft long, and in front of it a frame 6 ft deep with a 2 x 2 ft hole
// (reached by a slit of no width) standing out of a wall facing east. For
// the sun of sunOnRows the edges of the overhang and of the frame's hole
// throw their shadows onto rows and columns of sample points, so that the
// crossings of those rays lie on the shading edges within rounding. SHIFT
// moves the scene (far from the origin the rounding is coarser).
zc::Dat7 edgeOnScene(Vec3 shift) {
    ElementSpec wall;
    wall.e1 = {0, 1, 0};
    wall.e2 = {0, 0, 1};
    wall.a = wall.b = 8;
    ElementSpec overhang;
    overhang.kind = 0;
    overhang.origin = {0, -20, 8};
    overhang.e1 = {1, 0, 0};
    overhang.e2 = {0, 1, 0};
    overhang.a = 2;
    overhang.b = 50;
    overhang.frontZone = overhang.backZone = 0;
    ElementSpec fin = overhang;
    fin.origin = {0, 8, -20};
    fin.e2 = {0, 0, 1};
    ElementSpec frame;
    frame.origin = {0, -6, 1};
    frame.e1 = {1, 0, 0};
    frame.e2 = {0, 0, 1};
    frame.a = 6;
    frame.b = 6;
    frame.frontZone = frame.backZone = 0;
    std::vector<ElementSpec> scene = {wall, overhang, fin, frame};
    for (ElementSpec& e : scene) e.origin = e.origin + shift;
    zc::Dat7 d = zrad_test::makeDat7(scene, 1);
    // The frame's faces: the outline from (0, 0) to (6, 6) with the hole
    // from (2, 2) to (4, 4), the slit along u = 2 from the lower edge; the
    // second face has u and v exchanged.
    const std::vector<std::array<float, 2>> outline = {
        {2, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 0}, {2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}};
    for (int face = 0; face < 2; ++face) {
        zc::Dat7Surface& s = d.surfaces[6 + static_cast<std::size_t>(face)];
        s.corners = static_cast<int>(outline.size());
        s.local.clear();
        for (const auto& c : outline) {
            s.local.push_back(face == 0 ? c[0] : c[1]);
            s.local.push_back(face == 0 ? c[1] : c[0]);
            s.local.push_back(0);
        }
    }
    return d;
}

// The suns at which the scene's shading edges fall on sample points: the
// overhang's edge 2 ft out throws its shadow 2 tan P down the wall (P the
// profile angle), onto the row at v = 8 - 2 tan P; the fin's edge throws
// its shadow 2 ft times the tangent of the azimuth across the wall, the
// frame's outer edge and the edges of its hole theirs onto the points whose
// rays reach it 6, 2 and 4 ft out.
std::vector<SunPosition> sunsOnRows() {
    std::vector<SunPosition> suns;
    for (double rowDrop : {0.5, 1.5, 2.5, 4.5, 6.5})
        for (double across : {0.0, 0.5, 1.0, 2.5, -3.5, -6.5, -13.0}) {
            // tan P = Z / X = rowDrop / 2, tan(azimuth) = Y / X = across / 2,
            // and suns that differ from that in the last few bits, so that the
            // crossings fall on either side of the edges by a rounding.
            for (int bits = -6; bits <= 6; ++bits) {
                const double x = 1 + bits * 0x1p-52, y = across / 2, z = rowDrop / 2;
                const double l = std::sqrt(x * x + y * y + z * z);
                SunPosition s;
                s.south = x / l;
                s.east = y / l;  // unrotated, the building's y axis points east
                s.cosZenith = z / l;
                suns.push_back(s);
            }
        }
    return suns;
}

// The hour passes over the surfaces that no ray from a surface's sample
// points can reach; the sunlit areas must be those of casting every ray
// through every surface that may stand in front, bit for bit.
TEST(Sunlit, PassingOverUnreachableSurfacesChangesNoSunlitArea) {
    Hour culled(scatteredScene());
    Hour full(scatteredScene());
    for (zrad::Surface& s : full.model.surfaces) s.pointRadius = -1;  // no ball: every ray is cast
    int shadedFaces = 0;
    for (double altitude : {3.0, 20.0, 45.0, 70.0, 88.0})
        for (double azimuth : {-160.0, -90.0, -35.0, 0.0, 30.0, 95.0, 170.0}) {
            SCOPED_TRACE(testing::Message() << "altitude " << altitude << " azimuth " << azimuth);
            culled.at(sunAt(altitude, azimuth));
            full.at(sunAt(altitude, azimuth));
            for (std::size_t s = 1; s <= culled.model.surfaces.size(); ++s) {
                const int f = static_cast<int>(s);
                EXPECT_EQ(culled.sunlit(f), full.sunlit(f)) << "surface " << s;
                const double open = full.cosInc(f) * full.area(f);
                if (open > 1e-6 && full.sunlit(f) < open * (1 - 1e-9)) ++shadedFaces;
            }
        }
    EXPECT_GT(shadedFaces, 50);  // the scene shades, so the rays do meet surfaces
}

// The rays from every sample point judged, where that is sure, from the
// affine map of their crossings with a surface, or else cast, against every
// ray cast through every surface, bit for bit, where the shadows of the
// shading edges fall on sample points.
TEST(Sunlit, JudgingRaysFromTheirCrossingsChangesNoSunlitAreaOnShadowEdges) {
    for (const Vec3 shift : {Vec3{0, 0, 0}, Vec3{21000, -33000.5, 750}}) {
        SCOPED_TRACE(testing::Message() << "scene at " << shift.x << " " << shift.y);
        Hour culled(edgeOnScene(shift));
        Hour full(edgeOnScene(shift));
        for (zrad::Surface& s : full.model.surfaces) s.pointRadius = -1;  // no ball: every ray cast
        int partly = 0;
        const std::vector<SunPosition> suns = sunsOnRows();
        for (std::size_t k = 0; k < suns.size(); ++k) {
            culled.at(suns[k]);
            full.at(suns[k]);
            for (std::size_t s = 1; s <= culled.model.surfaces.size(); ++s) {
                const int f = static_cast<int>(s);
                ASSERT_EQ(culled.sunlit(f), full.sunlit(f)) << "sun " << k << " surface " << s;
            }
            const double open = full.cosInc(1) * full.area(1);
            if (full.sunlit(1) > 0 && full.sunlit(1) < open * (1 - 1e-9)) ++partly;
        }
        EXPECT_GT(partly, 200);  // the wall is partly shaded under most of the suns
    }
}
