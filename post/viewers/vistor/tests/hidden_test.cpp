// The overlap of two projected faces against a straightforward reference
// clip (Sutherland-Hodgman), the faces kept and dropped, and the drawing
// order.
#include "post/viewers/vistor/hidden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "annex_house.h"

using namespace vistor;

namespace {

Face faceOf(const std::vector<Point2>& points, int surface = 0) {
    Face f;
    f.surface = surface;
    f.points = points;
    f.xmin = f.ymin = 1e30;
    f.xmax = f.ymax = -1e30;
    for (const Point2& p : points) {
        f.xmin = std::min(f.xmin, p.x);
        f.xmax = std::max(f.xmax, p.x);
        f.ymin = std::min(f.ymin, p.y);
        f.ymax = std::max(f.ymax, p.y);
    }
    return f;
}

double area(const std::vector<Point2>& p) {
    double s = 0;
    for (std::size_t k = 0; k < p.size(); ++k)
        s += p[k].x * p[(k + 1) % p.size()].y - p[(k + 1) % p.size()].x * p[k].y;
    return s / 2;
}

// The reference: clip SUBJECT by every edge of the convex counter-clockwise CLIP.
std::vector<Point2> clipReference(std::vector<Point2> subject, const std::vector<Point2>& clip) {
    for (std::size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
        const Point2 a = clip[e], b = clip[(e + 1) % clip.size()];
        auto side = [&](const Point2& p) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        std::vector<Point2> out;
        for (std::size_t k = 0; k < subject.size(); ++k) {
            const Point2 p = subject[k], q = subject[(k + 1) % subject.size()];
            const double sp = side(p), sq = side(q);
            if (sp >= 0) out.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                const double t = sp / (sp - sq);
                out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
        subject = out;
    }
    return subject;
}

std::vector<Point2> square(double x, double y, double s) {
    return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
}

// A convex counter-clockwise polygon of N corners round (CX, CY).
std::vector<Point2> convex(std::mt19937& rng, double cx, double cy, int n) {
    std::uniform_real_distribution<double> angle(0, 2 * 3.14159265358979), radius(0.3, 1.5);
    std::vector<double> a;
    for (int k = 0; k < n; ++k) a.push_back(angle(rng));
    std::sort(a.begin(), a.end());
    const double r = radius(rng);
    std::vector<Point2> p;
    for (double t : a) p.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    return p;
}

}  // namespace

TEST(Polcut, QuarterOverlapContainmentAndTouching) {
    std::ostringstream notes;
    const Overlap quarter = polcut(faceOf(square(0, 0, 1)), faceOf(square(0.5, 0.5, 1)), notes);
    ASSERT_TRUE(quarter.overlaps);
    EXPECT_NEAR(area(quarter.corners), 0.25, 1e-12);
    const Overlap inner = polcut(faceOf(square(0, 0, 3)), faceOf(square(1, 1, 1)), notes);
    ASSERT_TRUE(inner.overlaps);
    EXPECT_NEAR(area(inner.corners), 1.0, 1e-12);
    EXPECT_EQ(inner.corners.size(), 4u);
    EXPECT_NEAR(inner.corners[0].x, 1, 1e-12);
    EXPECT_FALSE(
        polcut(faceOf(square(0, 0, 1)), faceOf(square(1, 0, 1)), notes).overlaps);  // a shared edge
    EXPECT_FALSE(polcut(faceOf(square(0, 0, 1)), faceOf(square(1, 1, 1)), notes)
                     .overlaps);  // a shared corner
    EXPECT_FALSE(polcut(faceOf(square(0, 0, 1)), faceOf(square(3, 0, 1)), notes).overlaps);
    // A cross: no corner of either lies inside the other.
    const Overlap cross = polcut(faceOf({{-2, -0.5}, {2, -0.5}, {2, 0.5}, {-2, 0.5}}),
                                 faceOf({{-0.5, -2}, {0.5, -2}, {0.5, 2}, {-0.5, 2}}), notes);
    ASSERT_TRUE(cross.overlaps);
    EXPECT_NEAR(area(cross.corners), 1.0, 1e-12);
    EXPECT_TRUE(notes.str().empty()) << notes.str();
}

TEST(Polcut, AgreesWithTheReferenceClipOnManyConvexPairs) {
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> offset(-1.5, 1.5);
    std::uniform_int_distribution<int> corners(3, 6);
    std::ostringstream notes;
    int overlapping = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const auto a = convex(rng, 0, 0, corners(rng));
        const auto b = convex(rng, offset(rng), offset(rng), corners(rng));
        if (std::fabs(area(a)) < 1e-3 || std::fabs(area(b)) < 1e-3) continue;
        // Where the overlap has two corners within 0.002 of each other,
        // the rule that corners closer than 0.001 are one may take either
        // of them: such pairs are left out.
        const std::vector<Point2> reference = clipReference(a, b);
        bool close = false;
        for (std::size_t k = 0; k < reference.size(); ++k) {
            const Point2& p = reference[k];
            const Point2& q = reference[(k + 1) % reference.size()];
            close = close || std::hypot(p.x - q.x, p.y - q.y) < 2e-3;
        }
        if (close) continue;
        const double expected = reference.size() < 3 ? 0.0 : area(reference);
        const Overlap o = polcut(faceOf(a), faceOf(b), notes);
        if (expected > 1e-3) {
            ++overlapping;
            ASSERT_TRUE(o.overlaps) << trial;
            EXPECT_NEAR(area(o.corners), expected, 1e-9) << trial;
            // Either order gives the same overlap.
            EXPECT_NEAR(area(polcut(faceOf(b), faceOf(a), notes).corners), expected, 1e-9) << trial;
        } else if (o.overlaps) {
            EXPECT_NEAR(area(o.corners), expected, 1e-6) << trial;
        }
    }
    EXPECT_GT(overlapping, 500);
    EXPECT_TRUE(notes.str().empty()) << notes.str();
}

namespace {

// A unit square in the plane x = X facing +x (toward the viewer of a view
// from +x), or -x.
Surface wall(double x, bool towardsPlusX, int kind = 1, int zone = 0) {
    Surface s;
    s.kind = kind;
    s.zone = zone;
    if (towardsPlusX) {
        s.corners = {{x, 0, 0}, {x, 1, 0}, {x, 1, 1}, {x, 0, 1}};
        s.normal = {1, 0, 0};
    } else {
        s.corners = {{x, 0, 1}, {x, 1, 1}, {x, 1, 0}, {x, 0, 0}};
        s.normal = {-1, 0, 0};
    }
    return s;
}

// Looking from +x: x' = y, y' = z, z' = x.
const Rotation kFromPlusX = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};

}  // namespace

TEST(Scene, FacesTurnedAwayOrEdgeOnAreDroppedAndTheNearerFaceIsPaintedLast) {
    std::vector<Surface> s = {wall(2, true), wall(2, false), wall(0, true)};
    Surface edgeOn = wall(1, true);
    edgeOn.normal = {1e-7, 1, 0};
    s.push_back(edgeOn);
    std::ostringstream notes;
    for (bool reversed : {false, true}) {
        std::vector<Surface> input = s;
        if (reversed) std::swap(input[0], input[2]);
        Scene scene = transformSurfaces(input, kFromPlusX);
        ASSERT_EQ(scene.faces.size(), 2u);  // the back face and the edge-on face are gone
        DRAW_SCENE(scene, notes);
        // The face at x = 0 lies behind the one at x = 2: it comes first.
        const Face& first = scene.faces[static_cast<std::size_t>(scene.order[0])];
        EXPECT_NEAR(first.zmax, 0, 1e-12) << reversed;
    }
}

TEST(Scene, TouchingFacesKeepTheirOrderAndOpeningsFollowTheirHost) {
    // Two squares side by side at different depths, touching along an edge.
    Surface a = wall(2, true), b = wall(0, true);
    for (Vec3& c : b.corners) c.y += 1;
    Surface hole = wall(2, true, 6);
    for (Vec3& c : hole.corners) {
        c.y = 0.25 + 0.5 * c.y;
        c.z = 0.25 + 0.5 * c.z;
    }
    hole.host = 1;
    std::ostringstream notes;
    Scene scene = transformSurfaces({a, b, hole}, kFromPlusX);
    ASSERT_EQ(scene.faces.size(), 3u);
    EXPECT_EQ(scene.NFACE_MAIN, 2);
    DRAW_SCENE(scene, notes);
    // Sorted by the smallest depth (b first), and not swapped since they
    // do not overlap; the opening right after its host a.
    EXPECT_EQ(scene.order, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(scene.faces[2].host, 0);
}

TEST(Scene, TheColoursOfTheFaces) {
    struct Case {
        int kind, zone;
        bool opening, highlighted;
        Colour colour;
    } cases[] = {
        {1, 0, false, true, {0, 255, 0}},    {6, 1, false, false, {0, 127, 255}},
        {2, 0, true, false, {0, 127, 255}},  {0, 0, false, false, {255, 255, 63}},
        {1, 2, false, false, {225, 127, 0}}, {1, 1, true, false, {255, 0, 0}},
        {1, -1, false, false, {0, 0, 193}},  {1, 0, true, false, {193, 0, 255}},
        {1, 0, false, false, {193, 0, 127}}, {-3, 0, false, false, {193, 0, 127}},
    };
    for (const Case& c : cases) {
        Surface s;
        s.kind = c.kind;
        s.zone = c.zone;
        s.host = c.opening ? 1 : 0;
        EXPECT_EQ(faceColour(s, c.highlighted), c.colour) << c.kind << " " << c.zone;
    }
}

namespace {

// POLY started at its corner K (the same polygon, another first corner).
std::vector<Point2> rotated(const std::vector<Point2>& poly, std::size_t k) {
    std::vector<Point2> out;
    for (std::size_t i = 0; i < poly.size(); ++i) out.push_back(poly[(k + i) % poly.size()]);
    return out;
}

}  // namespace

// Faces of a building meet at their corners and edges. Every pair below
// shares at least one corner; the overlap must be the same whichever face
// comes first and whichever corner each face starts at.
TEST(Polcut, FacesThatShareCornersOrEdgesOverlapAlikeInBothOrdersAndEveryStart) {
    struct Pair {
        const char* what;
        std::vector<Point2> a, b;
    };
    const Pair pairs[] = {
        // The gable and the roof of a house seen from an eye: the triangle's
        // left edge is the quad's top edge, and the triangle reaches beyond
        // the quad's right edge.
        {"quad and triangle on a common edge",
         {{0, 7.5}, {0, 2}, {3, 3.5}, {3, 9}},
         {{0, 7.5}, {6, 7.5}, {3, 9}}},
        {"squares on a common corner, one over the other",
         square(0, 0, 2),
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"a triangle fanned out from a square's corner", square(0, 0, 2), {{0, 0}, {3, 1}, {1, 3}}},
        {"a triangle on a square's edge reaching beyond it",
         square(0, 0, 2),
         {{0, 0}, {2, 0}, {1, 3}}},
        {"two triangles on one corner, crossing",
         {{0, 0}, {4, 1}, {1, 2}},
         {{0, 0}, {2, 1}, {1, 4}}},
        {"a quad and a square sharing two corners",
         square(0, 0, 2),
         {{0, 0}, {2, 0}, {3, 1}, {1, 3}}},
        {"a wall and the same wall", square(0, 0, 2), square(0, 0, 2)},
        {"a pentagon and a square on a common edge",
         {{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}},
         square(0, 0, 2)},
    };
    std::ostringstream notes;
    for (const Pair& pair : pairs) {
        const double expected = area(clipReference(pair.a, pair.b));
        ASSERT_GT(expected, 0.1) << pair.what;
        for (bool swapped : {false, true}) {
            const std::vector<Point2>& first = swapped ? pair.b : pair.a;
            const std::vector<Point2>& second = swapped ? pair.a : pair.b;
            for (std::size_t i = 0; i < first.size(); ++i)
                for (std::size_t j = 0; j < second.size(); ++j) {
                    const Overlap o =
                        polcut(faceOf(rotated(first, i)), faceOf(rotated(second, j)), notes);
                    ASSERT_TRUE(o.overlaps)
                        << pair.what << ", swapped " << swapped << ", starts " << i << " " << j;
                    EXPECT_NEAR(area(o.corners), expected, 1e-9)
                        << pair.what << ", swapped " << swapped << ", starts " << i << " " << j;
                }
        }
    }
    // The pair in numbers: the overlap is the triangle (0, 7.5),
    // (3, 7.5), (3, 9) of area 2.25.
    EXPECT_NEAR(area(clipReference(pairs[0].a, pairs[0].b)), 2.25, 1e-12);
    EXPECT_TRUE(notes.str().empty()) << notes.str();

    // Faces that only touch along an edge or at a corner do not overlap,
    // whichever corner they start at.
    const std::vector<Point2> left = square(0, 0, 1), right = square(1, 0, 1),
                              diagonal = square(1, 1, 1);
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_FALSE(
                polcut(faceOf(rotated(left, i)), faceOf(rotated(right, j)), notes).overlaps)
                << i << j;
            EXPECT_FALSE(
                polcut(faceOf(rotated(diagonal, i)), faceOf(rotated(left, j)), notes).overlaps)
                << i << j;
        }
}

// Random convex pairs moved so that one corner of each coincides, and
// triangles standing on an edge of a convex face, against the reference
// clip in both orders and every start corner.
TEST(Polcut, RandomPairsThatShareACornerOrAnEdgeAgreeWithTheReferenceClip) {
    std::mt19937 rng(815);
    std::uniform_real_distribution<double> offset(-1.5, 1.5), along(0.0, 1.0), height(-2.0, 2.0);
    std::uniform_int_distribution<int> corners(3, 6);
    std::ostringstream notes;
    int compared = 0;
    auto compare = [&](const std::vector<Point2>& a, const std::vector<Point2>& b, int trial) {
        if (std::fabs(area(a)) < 1e-3 || std::fabs(area(b)) < 1e-3) return;
        const std::vector<Point2> reference = clipReference(a, b);
        // Overlap corners closer than 0.002 may merge either way (as above).
        for (std::size_t k = 0; k < reference.size(); ++k) {
            const Point2& p = reference[k];
            const Point2& q = reference[(k + 1) % reference.size()];
            if (std::hypot(p.x - q.x, p.y - q.y) < 2e-3) return;
        }
        const double expected = reference.size() < 3 ? 0.0 : area(reference);
        if (expected <= 1e-3) return;
        ++compared;
        for (bool swapped : {false, true})
            for (std::size_t i = 0; i < a.size(); ++i)
                for (std::size_t j = 0; j < b.size(); ++j) {
                    const Overlap o =
                        swapped ? polcut(faceOf(rotated(b, j)), faceOf(rotated(a, i)), notes)
                                : polcut(faceOf(rotated(a, i)), faceOf(rotated(b, j)), notes);
                    ASSERT_TRUE(o.overlaps) << trial << " " << swapped << " " << i << " " << j;
                    ASSERT_NEAR(area(o.corners), expected, 1e-9)
                        << trial << " " << swapped << " " << i << " " << j;
                }
    };
    for (int trial = 0; trial < 2000; ++trial) {
        const auto a = convex(rng, 0, 0, corners(rng));
        auto b = convex(rng, offset(rng), offset(rng), corners(rng));
        // A corner in common.
        const Point2 ca = a[static_cast<std::size_t>(trial) % a.size()],
                     cb = b[static_cast<std::size_t>(trial) % b.size()];
        for (Point2& p : b) p = {p.x + ca.x - cb.x, p.y + ca.y - cb.y};
        compare(a, b, trial);
        // An edge in common: a triangle on edge k of A, its apex on the inner
        // side (the triangle then runs counter-clockwise too).
        const std::size_t k = static_cast<std::size_t>(trial) % a.size();
        const Point2 p = a[k], q = a[(k + 1) % a.size()];
        const double t = along(rng), h = std::fabs(height(rng)) + 0.05;
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        const Point2 apex{p.x + t * (q.x - p.x) - h * (q.y - p.y) / len,
                          p.y + t * (q.y - p.y) + h * (q.x - p.x) / len};
        compare(a, {p, q, apex}, trial);
    }
    EXPECT_GT(compared, 400) << compared;
    EXPECT_TRUE(notes.str().empty()) << notes.str();
}

// A corner of one face that lies a hair outside an edge of the other, as
// where a lower roof meets a wall and the geometry file's two decimals put
// the roof's corner beyond the wall's edge: the overlap's walk then starts
// at a crossing next to that corner, and its first step is shorter than the
// tolerance within which the walk counts as closed. Every start corner, both
// orders, corners from just beyond the "on the edge" band to 1e-4 outside.
TEST(Polcut, ACornerJustOutsideTheOtherFacesEdgeGivesTheWholeOverlap) {
    struct Shape {
        const char* what;
        // The second face for a corner D outside the right edge x = 10 of
        // the square (0, 0)-(10, 10).
        std::vector<Point2> (*make)(double d);
    };
    const Shape shapes[] = {
        {"a diamond through the square, no corner of either inside the other",
         [](double d) { return std::vector<Point2>{{-1, 5}, {5, -1}, {10 + d, 5}, {5, 11}}; }},
        {"a thin wedge from beyond the left edge to just beyond the right",
         [](double d) { return std::vector<Point2>{{-1, 4.9}, {10 + d, 5}, {-1, 5.1}}; }},
        {"a roof whose upper corners lie just beyond both side edges of a wall",
         [](double d) { return std::vector<Point2>{{-d, 6}, {3, -2}, {7, -2}, {10 + d, 6}}; }},
        {"a flat wedge reaching just over the edge at a shallow angle",
         [](double d) { return std::vector<Point2>{{-3, 2}, {10 + d, 4}, {-3, 6}}; }},
    };
    const std::vector<Point2> wall = square(0, 0, 10);
    std::ostringstream notes;
    for (const Shape& shape : shapes)
        for (double d : {2e-6, 1e-5, 1.5e-5, 3.5e-5, 6e-5, 1e-4}) {
            const std::vector<Point2> other = shape.make(d);
            const double expected = area(clipReference(other, wall));
            ASSERT_GT(expected, 0.5) << shape.what;
            for (bool swapped : {false, true})
                for (std::size_t i = 0; i < wall.size(); ++i)
                    for (std::size_t j = 0; j < other.size(); ++j) {
                        const Face a = faceOf(rotated(wall, i)), b = faceOf(rotated(other, j));
                        const Overlap o = swapped ? polcut(b, a, notes) : polcut(a, b, notes);
                        ASSERT_TRUE(o.overlaps) << shape.what << ", d " << d << ", swapped "
                                                << swapped << ", starts " << i << " " << j;
                        // Two corners closer than 0.001 taken as one cut off a
                        // triangle of at most 0.0005 times the face's size
                        // (about 15), once at each corner near an edge.
                        EXPECT_NEAR(area(o.corners), expected, 1.5e-2)
                            << shape.what << ", d " << d << ", swapped " << swapped << ", starts "
                            << i << " " << j;
                    }
        }
    EXPECT_TRUE(notes.str().empty()) << notes.str();
}

namespace {

bool insideConvex(const std::vector<Point2>& poly, double x, double y, double margin) {
    for (std::size_t k = 0; k < poly.size(); ++k) {
        const Point2& a = poly[k];
        const Point2& b = poly[(k + 1) % poly.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0) continue;
        if (((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / len < margin) return false;
    }
    return true;
}

double distanceToSegment(const Point2& a, const Point2& b, double x, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t =
        len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

}  // namespace

// The house with its annex seen by eyes all round at low and high
// altitudes: at the points of a grid over the picture the face painted last
// must be the nearest one of a z-buffer computed here from the rotated
// corners (points within 1 mm of an edge are left out). Seen from the east
// at low altitudes the annex roof comes before the house's east wall in the
// order, and only their overlap puts the wall behind it.
TEST(Scene, ALowerRoofMeetingAWallIsPaintedOverItAsAZBufferSeesIt) {
    const std::vector<Surface> surfaces = vistortest::houseWithAnnex();
    std::ostringstream notes;
    int views = 0, compared = 0;
    std::string wrongViews;  // altitude/azimuth: points where a farther face was painted last
    for (int altitude : {5, 10, 25, 45})
        for (int azimuth = 0; azimuth < 360; azimuth += 6) {
            Settings settings;
            settings.EYE_ALT = altitude;
            settings.EYE_AZ = azimuth;
            const Rotation r = SUN_POSITION(settings, Site{});
            Scene scene = transformSurfaces(surfaces, r);
            DRAW_SCENE(scene, notes);
            ++views;
            // Each face's plane from its own rotated corners.
            struct Plane {
                double a, b, d;
            };
            std::vector<Plane> planes;
            double xmin = 1e30, xmax = -1e30, ymin = 1e30, ymax = -1e30;
            for (const Face& f : scene.faces) {
                std::vector<Vec3> c;
                for (const Vec3& p : surfaces[static_cast<std::size_t>(f.surface)].corners)
                    c.push_back(vistortest::mul(r, p));
                const Vec3 n = vistortest::newell(c);
                planes.push_back(
                    {n.x / n.z, n.y / n.z, (n.x * c[0].x + n.y * c[0].y + n.z * c[0].z) / n.z});
                for (const Point2& p : f.points) {
                    xmin = std::min(xmin, p.x);
                    xmax = std::max(xmax, p.x);
                    ymin = std::min(ymin, p.y);
                    ymax = std::max(ymax, p.y);
                }
            }
            const int n = 60;
            int wrong = 0;
            for (int iy = 0; iy < n; ++iy)
                for (int ix = 0; ix < n; ++ix) {
                    const double x = xmin + (ix + 0.5) * (xmax - xmin) / n,
                                 y = ymin + (iy + 0.5) * (ymax - ymin) / n;
                    bool nearEdge = false;
                    for (const Face& f : scene.faces)
                        for (std::size_t k = 0; k < f.points.size() && !nearEdge; ++k)
                            nearEdge =
                                distanceToSegment(f.points[k], f.points[(k + 1) % f.points.size()],
                                                  x, y) < 1e-3;
                    if (nearEdge) continue;
                    int nearest = -1, painted = -1;
                    double depth = -1e30;
                    for (std::size_t k = 0; k < scene.faces.size(); ++k) {
                        if (!insideConvex(scene.faces[k].points, x, y, 0)) continue;
                        const double z = planes[k].d - planes[k].a * x - planes[k].b * y;
                        if (z > depth) depth = z, nearest = static_cast<int>(k);
                    }
                    for (int k : scene.order)
                        if (insideConvex(scene.faces[static_cast<std::size_t>(k)].points, x, y, 0))
                            painted = k;
                    if (nearest < 0) continue;
                    ++compared;
                    if (painted != nearest) ++wrong;
                }
            if (wrong > 0)
                wrongViews += " " + std::to_string(altitude) + "/" + std::to_string(azimuth) +
                              ": " + std::to_string(wrong);
        }
    EXPECT_EQ(wrongViews, "");
    EXPECT_EQ(views, 240);
    EXPECT_GT(compared, 240 * 1000);
    EXPECT_TRUE(notes.str().empty()) << notes.str();
}
