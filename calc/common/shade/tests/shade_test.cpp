#include "calc/common/shade/shade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/common/core/frame.h"
#include "platform/testing/temp_folder.h"

namespace zc::shade {
namespace {

// A vertical rectangle (shape 1) of width W along the horizontal in-plane
// axis and height H, facing the azimuth GAMMA (degrees), reference corner
// (X, Y, Z); kind 0 (a screen) unless given.
ElementInput vertical(const std::string& name, double gamma, double x, double y, double z, double w,
                      double h, int front = 0, int back = 0, int kind = 0) {
    ElementInput e;
    e.name = name;
    e.shape = 1;
    e.tilt = 90;
    e.azimuth = gamma;
    e.x0 = x;
    e.y0 = y;
    e.z0 = z;
    e.d[0] = w;
    e.d[1] = h;
    e.front = front;
    e.back = back;
    e.kind = kind;
    if (kind == 1) {
        e.p = e.q = 0.6;
        e.emis1 = e.emis2 = 0.9;
    }
    return e;
}

SurfaceData dataOf(const std::vector<ElementInput>& elements, const std::vector<int>& holeOf = {}) {
    SurfaceData d;
    d.title = "TEST";
    SurfaceSources src;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        SPEC_SURFDATA(d, elements[k], false, src);
        if (k < holeOf.size() && holeOf[k]) SPEC_SURFDATA(d, elements[k], true, src);
    }
    return d;
}

ShadeModel modelOf(const SurfaceData& d) {
    ShadeModel m;
    initShadeModel(m, d, ShadeDiagnostics{});
    return m;
}

// Sum of the view factors from face I: sky, ground and every entry.
double factorSum(const ShadeModel& m, int i) {
    const double a = m.data.faces[i - 1].area;
    double s = (m.skyArea[i - 1] + m.groundArea[i - 1]) / a;
    for (const auto& e : m.entries)
        if (e.from == i) s += e.factor;
    return s;
}

double entry(const ShadeModel& m, int from, int to) {
    for (const auto& e : m.entries)
        if (e.from == from && e.to == to) return e.factor;
    return 0.0;
}

// Closed form of the view factor between parallel rectangles
// [x1,x2] x [y1,y2] and [u1,u2] x [v1,v2] at distance Z: A1 F12.
double parallelAF(double x1, double x2, double y1, double y2, double u1, double u2, double v1,
                  double v2, double z) {
    auto G = [z](double x, double y) {
        const double a = std::sqrt(x * x + z * z), b = std::sqrt(y * y + z * z);
        return y * a * std::atan(y / a) + x * b * std::atan(x / b) -
               0.5 * z * z * std::log(x * x + y * y + z * z);
    };
    const double xs[2] = {x1, x2}, ys[2] = {y1, y2}, us[2] = {u1, u2}, vs[2] = {v1, v2};
    double s = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                for (int l = 0; l < 2; ++l) {
                    const double sign = ((i + j + k + l) % 2 == 0) ? 1.0 : -1.0;
                    s += sign * G(xs[i] - us[k], ys[j] - vs[l]);
                }
    return s / (2.0 * M_PI);
}

TEST(ClosedForm, ParallelSquaresReference) {
    // The tabulated factor of two unit squares one unit apart.
    EXPECT_NEAR(parallelAF(0, 1, 0, 1, 0, 1, 0, 1, 1), 0.19982, 1e-5);
}

TEST(ShadeModel, UnobstructedFacesKeepTheClosedFormFactors) {
    ElementInput roof;
    roof.name = "ROOF";
    roof.shape = 1;
    roof.tilt = 0;
    roof.d[0] = 4;
    roof.d[1] = 3;
    roof.z0 = 3;
    roof.kind = 1;
    roof.back = 1;
    roof.p = roof.q = 0.7;
    roof.emis1 = roof.emis2 = 0.9;
    // A wall facing away from the roof (azimuth 45 degrees, the roof lies
    // towards 225), with its back to zone 1.
    const ShadeModel m = modelOf(dataOf({vertical("WALL", 45, 40, 40, 0, 5, 2.5, 0, 1, 1), roof}));
    ASSERT_EQ(m.sides(), 4);
    // (The angles go through the programs' pi, 3.1415927.)
    const SkyGround wall = XQV_VFSKYGRD(m, 1);
    EXPECT_NEAR(wall.sky, 0.5, 1e-7);
    EXPECT_NEAR(wall.ground, 0.5, 1e-7);
    const SkyGround top = XQV_VFSKYGRD(m, 3);
    EXPECT_NEAR(top.sky, 1.0, 1e-9);
    EXPECT_NEAR(top.ground, 0.0, 1e-9);
    // Faces towards a zone take no part.
    EXPECT_EQ(XQV_VFSKYGRD(m, 2).sky, 0.0);
    EXPECT_TRUE(m.entries.empty());
    EXPECT_FALSE(m.shadedFlag[0]);
}

TEST(ShadeModel, UnobstructedVerticalWallReceivesHalfTheSkyAndHalfTheGround) {
    ShadeModel m = modelOf(dataOf({vertical("WALL", 0, 0, 0, 0, 6, 3, 0, 1, 1)}));
    std::vector<std::array<double, 24>> sunlit(2);
    sunlit[0].fill(0.0);
    sunlit[1].fill(0.0);
    sunlit[0][11] = 18.0 * 10.764;  // the whole wall sunlit at noon (ft2)
    struct Case {
        double dhi, dni, cosz, rho;
    };
    for (const Case c :
         {Case{30.0, 200.0, 0.6, 0.2}, Case{50.0, 0.0, 0.0, 0.7}, Case{0.0, 250.0, 0.9, 0.25}}) {
        XQV_SHADE_HOUR(m, 12, sunlit, c.dhi, c.dni, {std::sqrt(1 - c.cosz * c.cosz), 0, c.cosz},
                       c.rho);
        const double expected = c.dhi / 2.0 + c.rho * (c.dni * c.cosz + c.dhi) / 2.0;
        EXPECT_NEAR(XQV_SHADE_INS(m, 1), expected, 1e-7 * (1 + expected)) << c.dhi << " " << c.dni;
        EXPECT_EQ(XQV_SHADE_INS(m, 2), 0.0);  // the face towards the zone
    }
}

// Two equal vertical squares facing each other: the front faces of two
// screens, 1 m wide and high, at the distance C.
SurfaceData facingSquares(double c, bool swapped = false) {
    const ElementInput a = vertical("A", 0, 0, 0, 1, 1, 1);
    const ElementInput b = vertical("B", 180, c, 1, 1, 1, 1);
    return swapped ? dataOf({b, a}) : dataOf({a, b});
}

TEST(ShadeModel, FacingSquaresViewEachOtherAsTheClosedFormSays) {
    for (double c : {0.5, 1.0, 2.0}) {
        const ShadeModel m = modelOf(facingSquares(c));
        const double f = parallelAF(0, 1, 0, 1, 0, 1, 0, 1, c);
        // Face 1 (A, towards +x) and face 3 (B, towards -x) see each other.
        EXPECT_NEAR(entry(m, 1, 3), f, 0.01) << "distance " << c;
        EXPECT_NEAR(entry(m, 3, 1), f, 0.01) << "distance " << c;
        // The pair's mean serves both (each face's normalisation differs
        // from the other's by rounding only).
        EXPECT_NEAR(entry(m, 1, 3), entry(m, 3, 1), 1e-12);
        for (int i : {1, 3}) {
            EXPECT_NEAR(factorSum(m, i), 1.0, 1e-9) << "face " << i << ", distance " << c;
            // The other square lies symmetric about the face's mid-height.
            EXPECT_NEAR(m.skyArea[i - 1], (1 - entry(m, i, 4 - i)) / 2, 0.005);
            EXPECT_NEAR(m.groundArea[i - 1], m.skyArea[i - 1], 0.005);
        }
        // The backs see nothing and keep the closed form.
        EXPECT_FALSE(m.shadedFlag[1]);
        EXPECT_NEAR(m.skyArea[1], 0.5, 1e-7);
    }
}

// Closed form of the view factor from a rectangle of width W to a
// perpendicular one of width H that shares its edge of length 1.
double perpendicularF(double w, double h) {
    const double r = std::sqrt(w * w + h * h);
    const double a = w * std::atan(1 / w) + h * std::atan(1 / h) - r * std::atan(1 / r);
    const double b = (1 + w * w) * (1 + h * h) / (1 + w * w + h * h);
    const double c = std::pow(w * w * (1 + r * r) / ((1 + w * w) * r * r), w * w);
    const double d = std::pow(h * h * (1 + r * r) / ((1 + h * h) * r * r), h * h);
    return (a + 0.25 * std::log(b * c * d)) / (M_PI * w);
}

// A fin that runs through the plane of a wall: only its part in front of
// the wall is seen, a plate perpendicular to the wall along the wall's
// edge. The wall A (1 x 1, facing +x) and the fin (facing -y, from x = -1
// to x = 1 at the wall's edge y = 1).
TEST(ShadeModel, AFinThroughTheWallsPlaneIsSeenByItsPartInFront) {
    const ElementInput wall = vertical("A", 0, 0, 0, 1, 1, 1);
    const ElementInput fin = vertical("FIN", 270, -1, 1, 1, 2, 1);
    for (const bool finFirst : {false, true}) {
        const ShadeModel m = modelOf(finFirst ? dataOf({fin, wall}) : dataOf({wall, fin}));
        const int a = finFirst ? 3 : 1, f = finFirst ? 1 : 3;
        EXPECT_NEAR(perpendicularF(1, 1), 0.20004, 1e-5);
        EXPECT_NEAR(entry(m, a, f), perpendicularF(1, 1), 0.002) << "fin first " << finFirst;
        EXPECT_NEAR(factorSum(m, a), 1.0, 1e-9);
    }
}

TEST(ShadeModel, InputOrderDoesNotChangeTheFactors) {
    const ShadeModel m = modelOf(facingSquares(1.0));
    const ShadeModel s = modelOf(facingSquares(1.0, true));
    // In the swapped model A's faces are 3 and 4.
    EXPECT_NEAR(entry(m, 1, 3), entry(s, 3, 1), 1e-12);
    EXPECT_NEAR(m.skyArea[0], s.skyArea[2], 1e-12);
    EXPECT_NEAR(m.groundArea[2], s.groundArea[0], 1e-12);
}

TEST(ShadeModel, AHoleInTheTargetIsNoPartOfItsView) {
    // A 3 x 2 screen with a 1 x 1 hole (from 1 to 2 across, 0.5 to 1.5 up)
    // facing a 3 x 2 screen at 1 m.
    ElementInput a = vertical("A", 0, 0, 0, 0, 3, 2);
    a.shape = 3;
    // The hole's plane corners (-d3, d4), (-d3, d6), (-d5, d6), (-d5, d4):
    // -u runs up the element, v across it.
    a.d[2] = 1;
    a.d[3] = 1;
    a.d[4] = 2;
    a.d[5] = 2;
    const ElementInput b = vertical("B", 180, 1, 3, 0, 3, 2);
    const ShadeModel m = modelOf(dataOf({a, b}, {1, 0}));
    ASSERT_EQ(m.faces(), 6);
    const Face& wall = m.data.faces[0];
    EXPECT_NEAR(wall.area, 5.0, 1e-9);
    EXPECT_EQ(m.data.faces[2].holeLink, 1);
    // In plane coordinates across (y) and up (z): wall [0,3] x [0,2], hole [1,2] x [1,2],
    // B's face [0,3] x [0,2].
    const double whole = parallelAF(0, 3, 0, 2, 0, 3, 0, 2, 1);
    const double hole = parallelAF(1, 2, 1, 2, 0, 3, 0, 2, 1);
    EXPECT_NEAR(entry(m, 1, 5) * wall.area, whole - hole, 0.05);
    EXPECT_NEAR(entry(m, 3, 5), hole, 0.01);  // the hole's own face
    for (int i : {1, 3, 5}) EXPECT_NEAR(factorSum(m, i), 1.0, 1e-9) << "face " << i;
}

TEST(ShadeModel, ReflectionOfAFacingScreenAddsToTheDiffuse) {
    // Screens with absorptance 0.3 and no transmittance: each face reflects 0.7.
    ElementInput a = vertical("A", 0, 0, 0, 1, 1, 1);
    ElementInput b = vertical("B", 180, 1, 1, 1, 1, 1);
    a.p = b.p = 0.3;
    ShadeModel m = modelOf(dataOf({a, b}));
    std::vector<std::array<double, 24>> sunlit(4);
    for (auto& r : sunlit) r.fill(0.0);
    const double dhi = 100.0;
    XQV_SHADE_HOUR(m, 5, sunlit, dhi, 0.0, {0, 0, 0}, 0.0);
    // By hand: each facing face gets dhi (1 - F) / 2 from the sky and
    // reflects 0.7 of it, of which the fraction F reaches the other.
    const double f = parallelAF(0, 1, 0, 1, 0, 1, 0, 1, 1);
    const double expected = dhi * (1 - f) / 2 * (1 + 0.7 * f);
    // (Screens are no sides of the caller: the faces' values are read directly.)
    EXPECT_NEAR(m.incident[0], expected, 0.01 * expected);
    EXPECT_NEAR(m.incident[2], expected, 0.01 * expected);
}

TEST(ShadeModel, AnHourKeepsNothingOfTheHoursBefore) {
    // A wall with its back to a zone (that face takes no part) and a screen
    // facing it, through hours of beam and diffuse, sun and none: the
    // irradiance of every face after a run of hours is, bit for bit, that of
    // a model that sees only the last hour.
    ElementInput screen = vertical("S", 180, 2, 6, 0, 6, 3);
    screen.p = 0.4;
    screen.q = 0.2;
    const SurfaceData d = dataOf({vertical("WALL", 0, 0, 0, 0, 6, 3, 0, 1, 1), screen});
    ShadeModel run = modelOf(d);
    ASSERT_EQ(run.faces(), 4);
    ASSERT_TRUE(run.data.faces[1].excluded);
    const struct {
        int hour;
        double dhi, dni, cosz;
        double lit[4];  // sunlit areas (ft2) of the faces
    } hours[] = {
        {12, 80.0, 600.0, 0.7, {150.0, 0.0, 40.0, 120.0}},
        {13, 20.0, 0.0, 0.5, {0.0, 0.0, 0.0, 0.0}},
        {14, 60.0, 300.0, 0.4, {0.0, 0.0, 90.0, 0.0}},
        {15, 0.0, 0.0, 0.0, {0.0, 0.0, 0.0, 0.0}},
        {16, 45.0, 200.0, 0.3, {100.0, 0.0, 0.0, 60.0}},
    };
    for (const auto& h : hours) {
        std::vector<std::array<double, 24>> sunlit(4);
        for (std::size_t f = 0; f < 4; ++f) {
            sunlit[f].fill(0.0);
            sunlit[f][static_cast<std::size_t>(h.hour - 1)] = h.lit[f];
        }
        const Vec3 sun{std::sqrt(1 - h.cosz * h.cosz), 0, h.cosz};
        XQV_SHADE_HOUR(run, h.hour, sunlit, h.dhi, h.dni, sun, 0.2);
        ShadeModel fresh = modelOf(d);
        XQV_SHADE_HOUR(fresh, h.hour, sunlit, h.dhi, h.dni, sun, 0.2);
        for (std::size_t f = 0; f < 4; ++f)
            EXPECT_EQ(run.incident[f], fresh.incident[f])
                << "hour " << h.hour << ", face " << f + 1;
    }
    EXPECT_EQ(run.incident[1], 0.0);
    EXPECT_GT(run.incident[0], 0.0);
}

TEST(ShadeModel, ABlindPassesTheBeamItScattersToTheWindowBehindIt) {
    // A window of 1 x 1 m facing +x (its back to zone 1); 0.2 m before it a
    // screen of the same size carrying a white venetian blind (slats 25 mm
    // wide, 20 mm apart at 45 degrees, reflectance 0.7); below the blind's
    // outer face a plate of 1 x 1 m facing up. The sun stands at 70 degrees
    // in the vertical plane of the blind's normal: all of the blind's outer
    // face is lit and no beam passes the slats, so the window gets only what
    // the slats pass on scattered (tau_s = 0.348) and the plate what they
    // reflect (rho_b = 0.2075), as diffuse light.
    const platform::testing::TempFolder folder("shade_test");
    const std::filesystem::path lib = folder / "kivaret.lib";
    {
        std::ofstream out(lib);
        out << "1 2 'White blind' 85 70 25 20 45\r\n";
    }
    DeviceLibrary devices(lib);
    SurfaceSources src;
    src.shadingProduct = true;
    src.devices = &devices;
    ElementInput blind = vertical("BLIND", 0, 0.2, 0, 0, 1, 1);
    blind.key = 1;
    ElementInput plate;
    plate.name = "PLATE";
    plate.tilt = 0;
    plate.x0 = 1.2;
    plate.d[0] = 1;
    plate.d[1] = 1;
    plate.back = 1;
    plate.kind = 1;
    plate.p = plate.q = 0.6;
    plate.emis1 = plate.emis2 = 0.9;
    SurfaceData d;
    d.title = "BLIND";
    for (const ElementInput& e : {vertical("WINDOW", 0, 0, 0, 0, 1, 1, 0, 1, 1), blind, plate})
        SPEC_SURFDATA(d, e, false, src);
    ShadeModel m = modelOf(d);
    ASSERT_EQ(m.faces(), 6);
    ASSERT_EQ(m.data.faces[2].device, 1);  // the blind's outer face (3); its inner face is 4

    const double alt = 70 * M_PI / 180;
    const Vec3 sun{std::cos(alt), 0, std::sin(alt)};
    const DirectOptics slats = GET_SHDIR(m.data, 3, sun);
    EXPECT_EQ(slats.tdd, 0.0);
    EXPECT_NEAR(slats.tds, 0.348, 5e-4);
    EXPECT_NEAR(slats.refl, 0.2075, 5e-4);

    // The lit outer face: 1 m2 at the cosine cos(70) (ft2 in the solar data).
    std::vector<std::array<double, 24>> sunlit(6);
    for (auto& r : sunlit) r.fill(0.0);
    sunlit[2][11] = std::cos(alt) * 10.764;
    const double dni = 800;
    XQV_SHADE_HOUR(m, 12, sunlit, 0.0, dni, sun, 0.0);
    const double beam = dni * 0.0929 * sunlit[2][11];  // on the blind, W
    // By hand: the blind's inner face sends beam x tau_s, of which the
    // parallel-squares share at 0.2 m reaches the window; the outer face
    // sends beam x rho_b, of which the perpendicular-squares share falls on
    // the plate.
    const double toWindow = beam * 0.348 * parallelAF(0, 1, 0, 1, 0, 1, 0, 1, 0.2);
    const double toPlate = beam * 0.2075 * perpendicularF(1, 1);
    EXPECT_NEAR(XQV_SHADE_INS(m, 1), toWindow, 0.02 * toWindow);
    EXPECT_NEAR(m.incident[4], toPlate, 0.02 * toPlate);
    // Nothing else reaches them, and the blind's faces take no part of it.
    EXPECT_EQ(m.incident[2], 0.0);
}

TEST(ShadeModel, ScreensAreNoSidesOfTheCaller) {
    // Screen, wall, screen: the caller's sides 1 and 2 are the wall's faces.
    ShadeModel m =
        modelOf(dataOf({vertical("S1", 0, 10, 0, 0, 1, 1), vertical("W", 0, 0, 0, 0, 2, 2, 0, 1, 1),
                        vertical("S2", 90, 20, 0, 0, 1, 1)}));
    ASSERT_EQ(m.sides(), 2);
    EXPECT_EQ(m.sideFace[0], 3);
    EXPECT_EQ(m.sideFace[1], 4);
    EXPECT_THROW(XQV_SHADE_INS(m, 3), FatalError);
    std::vector<std::array<double, 24>> sunlit(5);
    EXPECT_THROW(XQV_SHADE_HOUR(m, 1, sunlit, 1, 1, {0, 0, 1}, 0.2),
                 FatalError);  // fewer rows than faces
}

TEST(Projection, SurfacesBehindOrBesideTheTargetPlane) {
    // A square target facing +x; another square wholly behind its plane;
    // a third one standing in front of it.
    const SurfaceData d =
        dataOf({vertical("T", 0, 0, 0, 0, 1, 1), vertical("BEHIND", 0, -2, 0, 0, 1, 1),
                vertical("FRONT", 180, 1, 1, 0, 1, 1)});
    const ShadeModel m = modelOf(d);
    const Target t = XQV_SURFSYST(m, 1);
    ASSERT_EQ(t.shading.size(), 2u);  // only FRONT's two faces
    EXPECT_EQ(t.shading[0].source, 5);
    EXPECT_TRUE(t.sky && t.ground);
    // Along the normal FRONT covers the target exactly.
    const DirectionView normal = viewAlong(m, t, {0, 0, 1});
    EXPECT_NEAR(normal.target, 0.0, 1e-6);
    ASSERT_EQ(normal.visible.size(), 1u);
    EXPECT_NEAR(normal.visible[0], 1.0, 1e-6);
    // Almost parallel to the plane the projection leaves the target.
    const double dz = 0.0005, dx = std::sqrt(1 - dz * dz);
    const DirectionView grazing = viewAlong(m, t, {dx, 0, dz});
    EXPECT_NEAR(grazing.target, 1.0, 1e-6);
    // Obliquely a part is covered: along (1, 0, 2) in the target frame
    // (x up the target's width) the front square shifts by half its width.
    const double n = std::sqrt(5.0);
    const DirectionView oblique = viewAlong(m, t, {1 / n, 0, 2 / n});
    EXPECT_NEAR(oblique.target, 0.5, 1e-6);
}

TEST(Projection, NearerPolygonComesFirst) {
    // Two screens in front of the target at 1 m and 2 m, each wide enough
    // to cover it: the nearer one takes all of the view along the normal,
    // whatever their order in the input.
    for (bool swap : {false, true}) {
        ElementInput near = vertical("NEAR", 180, 1, 2, -1, 3, 3);
        ElementInput far = vertical("FAR", 180, 2, 2, -1, 3, 3);
        const ShadeModel m = modelOf(swap ? dataOf({vertical("T", 0, 0, 0, 0, 1, 1), far, near})
                                          : dataOf({vertical("T", 0, 0, 0, 0, 1, 1), near, far}));
        const Target t = XQV_SURFSYST(m, 1);
        const DirectionView v = viewAlong(m, t, {0, 0, 1});
        ASSERT_EQ(v.visible.size(), 2u);
        const std::string first = m.data.faces[v.projection.polys[0].source - 1].name;
        EXPECT_EQ(first.substr(0, 4), "NEAR") << swap;
        EXPECT_NEAR(v.visible[0], 1.0, 1e-9);
        EXPECT_NEAR(v.visible[1], 0.0, 1e-9);
    }
}

// A facade of 10 x 3 m facing +x (face 1, its back to zone 1) with N fins
// of depth 0.5 m and its height standing out from it: fin k (faces 2k+1
// and 2k+2) in the plane y = FIRST + (k - 1) SPACING, from x = 0 to 0.5.
// In the facade's frame x runs along y, y up and the height along x.
constexpr double kFinDepth = 0.5, kFacadeHeight = 3.0;
SurfaceData finRow(int n, double first, double spacing) {
    std::vector<ElementInput> e{vertical("FACADE", 0, 0, 0, 0, 10, kFacadeHeight, 0, 1, 1)};
    for (int k = 1; k <= n; ++k)
        e.push_back(vertical("FIN" + std::to_string(k), 90, kFinDepth, first + (k - 1) * spacing, 0,
                             kFinDepth, kFacadeHeight));
    return dataOf(e);
}

// The visible area of a polygon behind the ones before it in the order, by
// the inclusion-exclusion over their intersections (XQV_POLCUT):
// Visible(P; Q_i..) = Area(P) - sum over i of Visible(P cut Q_i; Q_i+1..).
double recursiveVisible(const ShadeModel& m, const Polygon2& p,
                        const std::vector<const Polygon2*>& q, std::size_t first,
                        std::size_t last) {
    double a = XQV_POLAREA(p);
    for (std::size_t i = first; i < last; ++i) {
        Polygon2 r;
        const CutResult c = XQV_POLCUT(p, *q[i], r, m.diag);
        if (c.kind == Cut::First) return 0.0;
        if (c.kind == Cut::Second) a -= recursiveVisible(m, *q[i], q, i + 1, last);
        if (c.kind == Cut::New) a -= recursiveVisible(m, r, q, i + 1, last);
    }
    return std::max(a, 0.0);
}

TEST(FinRow, SixteenFinsLeaveTheFacadeAndEachOtherWhatAHandCountGives) {
    // Fins at y = 1.0, 1.5, ..., 8.5. Looking out along a direction at the
    // angle theta from the facade's normal, turned along the facade, a fin
    // covers a strip of width w = 0.5 tan(theta) beside its foot; from the
    // facade one sees the first fin that the ray meets, so each fin shows
    // the part of its strip up to the fin before it: min(w, 0.5), and the
    // end fin on the open side w. Looking also up or down by the slope b
    // (rise per unit of height) shears the strips; a strip then covers
    // w (3 - 0.5 |b| / 2) of the facade while the strips stay apart.
    const ShadeModel m = modelOf(finRow(16, 1.0, 0.5));
    const Target t = XQV_SURFSYST(m, 1);
    ASSERT_EQ(t.shading.size(), 32u);
    struct Case {
        double a, b;  // the direction (a, b, 1) in the facade's frame, before its norm
    };
    for (const Case c : {Case{2.0, 0.0}, Case{-2.0, 0.0}, Case{0.5, 0.0}, Case{-0.5, 0.0},
                         Case{0.8, 3.0}, Case{-0.8, -3.0}, Case{6.0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << "direction (" << c.a << ", " << c.b << ", 1)");
        const double len = std::sqrt(c.a * c.a + c.b * c.b + 1);
        const DirectionView v = viewAlong(m, t, {c.a / len, c.b / len, 1 / len});
        const double w = kFinDepth * std::fabs(c.a);
        const double h = kFacadeHeight - kFinDepth * std::fabs(c.b) / 2;
        ASSERT_EQ(v.visible.size(), 16u);
        // The strips reach from the first fin's foot by w to the open side.
        const double end = c.a > 0 ? 1.0 : 10.0 - 8.5;  // room beyond the end fin
        double covered = 0, seen = 0;
        for (std::size_t j = 0; j < 16; ++j) {
            const int fin = (v.projection.polys[j].source - 1) / 2;  // 1 to 16
            const bool open = c.a > 0 ? fin == 1 : fin == 16;
            const double width = open ? std::min(w, end) : std::min(w, 0.5);
            EXPECT_NEAR(v.visible[j], width * h, 1e-6) << "fin " << fin;
            covered += width * h;
            seen += v.visible[j];
        }
        // (A corner within 1e-6 of an edge counts as on it: some 3e-6 m2
        // along a 3 m edge.)
        EXPECT_NEAR(v.target, 30.0 - covered, 1e-5);
        EXPECT_NEAR(v.target + seen, 30.0, 1e-5);  // what the facade sees: the sky or a fin
    }
}

TEST(FinRow, FourFinsAgreeWithTheInclusionExclusionInEverySampledDirection) {
    // Fins 0.8 m apart: their strips overlap where the direction turns more
    // than 58 degrees along the facade, and all four overlap near grazing.
    const ShadeModel m = modelOf(finRow(4, 2.0, 0.8));
    const Target t = XQV_SURFSYST(m, 1);
    int overlapping = 0;
    for (int it = 0; it < kPolarSteps; ++it)
        for (int ip = 0; ip < kAzimuthSteps; ++ip) {
            const double theta = (2.5 + 5.0 * it) * M_PI / 180, phi = (2.5 + 5.0 * ip) * M_PI / 180;
            const Vec3 d{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                         std::cos(theta)};
            const DirectionView v = viewAlong(m, t, d);
            std::vector<const Polygon2*> occ;
            for (const Polygon2& p : v.projection.polys) occ.push_back(&p);
            for (std::size_t i = 0; i + 1 < occ.size(); ++i) {
                Polygon2 r;
                if (XQV_POLCUT(*occ[i], *occ[i + 1], r, m.diag).kind != Cut::Empty) ++overlapping;
            }
            EXPECT_NEAR(v.target, recursiveVisible(m, t.poly, occ, 0, occ.size()), 1e-6)
                << theta << " " << phi;
            for (std::size_t j = 0; j < occ.size(); ++j)
                EXPECT_NEAR(v.visible[j], recursiveVisible(m, *occ[j], occ, 0, j), 1e-6)
                    << theta << " " << phi;
        }
    EXPECT_GT(overlapping, 100);
}

TEST(ShadeModel, PairListCapacityStopsWithTheLimitCode) {
    ShadeModel m = modelOf(facingSquares(1.0));
    m.diag.limitCode = -607;
    m.pairs.assign(kMaxPairs, ViewPair{100, 101, 1.0});
    m.pairIndex.clear();
    try {
        XQV_VFA(m, 1);
        FAIL() << "no limit error";
    } catch (const CalcError& e) {
        EXPECT_EQ(e.code(), -607);
        EXPECT_EQ(e.message().rfind("vfa_dim (xqvshade) exceeded", 0), 0u) << e.message();
    }
}

}  // namespace
}  // namespace zc::shade
