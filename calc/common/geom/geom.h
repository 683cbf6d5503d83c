// Plane-polygon geometry of the calculation and post programs: vectors,
// plane points and the signed area of a plane polygon, surface frames, the
// point-in-polygon test (INTER with its edge test INTE1), the pre-test of
// whether one surface can stand in front of another (SHADOW) and the
// crossing of a line with a surface (NOWUCE).
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace zc::geom {

// A point or a direction in building (or room) coordinates.
struct Vec3 {
    double x = 0, y = 0, z = 0;

    // Component I (0 x, 1 y, 2 z), for code that runs over the axes.
    double& operator[](std::size_t i) { return i == 0 ? x : i == 1 ? y : z; }
    double operator[](std::size_t i) const { return i == 0 ? x : i == 1 ? y : z; }
    bool operator==(const Vec3&) const = default;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double s, Vec3 a) {
    return {s * a.x, s * a.y, s * a.z};
}
inline Vec3 operator*(Vec3 a, double s) {
    return s * a;
}
inline double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double norm(Vec3 a) {
    return std::sqrt(dot(a, a));
}
// The cross product a x b (CROSS).
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A point in a plane: (x, y) in the plane's own axes.
struct Point2 {
    double x = 0, y = 0;
};

// The signed area of the plane polygon of CORNERS (the last joined to the
// first): positive for corners in counter-clockwise order, 0 for fewer than
// three.
inline double polygonArea(std::span<const Point2> corners) {
    const std::size_t n = corners.size();
    double a = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2 s = corners[i], t = corners[i + 1 == n ? 0 : i + 1];
        a += s.x * t.y - t.x * s.y;
    }
    return 0.5 * a;
}

// Distance within which a corner counts as lying in a plane.
inline constexpr double kPlaneTolerance = 1e-6;
// Distance within which a point counts as lying on a polygon edge.
inline constexpr double kEdgeTolerance = 1e-5;

// A plane surface: its frame (origin, unit axes e1 and e2 in the plane, unit
// normal n = e1 x e2) and its corners in local coordinates (u, v, w) along
// e1, e2 and n.
struct PlaneSurface {
    Vec3 origin;
    Vec3 e1{1, 0, 0}, e2{0, 1, 0}, n{0, 0, 1};
    std::vector<double> u, v, w;  // local corners, one entry per corner

    std::size_t corners() const { return u.size(); }
    Vec3 toGlobal(double a, double b, double c = 0) const {
        return origin + a * e1 + b * e2 + c * n;
    }
    // Local coordinates (along e1, e2, n) of the building point P.
    Vec3 toLocal(Vec3 p) const {
        Vec3 d = p - origin;
        return {dot(d, e1), dot(d, e2), dot(d, n)};
    }
    // Corner K (0-based) in building coordinates.
    Vec3 corner(std::size_t k) const { return toGlobal(u[k], v[k], w.empty() ? 0.0 : w[k]); }
};

// Crossing of the ray from (x, y) towards +x with the edge (xa, ya)-(xb, yb):
// 0 none, 1 a crossing, 2 the point lies on the edge (within kEdgeTolerance
// along x). A crossing is counted when y lies in the half-open range from the
// lower end of the edge (included) to the upper end (excluded), so a ray
// through a corner counts the two edges that meet there once together; the
// point is on the edge for y anywhere in the closed range.
int INTE1(double x, double y, double xa, double ya, double xb, double yb);

// Point in polygon: 1 when (x, y) lies inside the polygon of N corners XS, YS
// (the last corner joined to the first) or on its boundary, 0 outside.
int INTER(double x, double y, std::size_t n, const double* xs, const double* ys);
inline int INTER(double x, double y, const std::vector<double>& xs, const std::vector<double>& ys) {
    return INTER(x, y, xs.size() < ys.size() ? xs.size() : ys.size(), xs.data(), ys.data());
}

// The edges of a polygon grouped by bands of v, for testing many points
// against it: the corners' distinct v values in ascending order cut v into
// bands, each level a band of its own and each gap between two levels
// another, and a band holds the edges whose range of v meets it. Every other
// edge gives INTE1's 0 for a point in the band, and INTER's answer (1 when
// some edge gives 2, else the parity of the crossings) does not depend on
// the order of the edges, so a point needs only its band's edges.
struct EdgeBands {
    struct Edge {
        double xa = 0, ya = 0, xb = 0, yb = 0;
    };
    std::vector<double> levels;      // ascending
    std::vector<Edge> edges;         // band by band, each in the polygon's order
    std::vector<std::size_t> first;  // band k holds edges first[k] to first[k + 1] - 1
};
// The bands of the polygon of corners XS, YS (as INTER takes them). Band 2k
// is levels[k], band 2k + 1 the gap above it; the last band holds every
// edge, for a v that is not a number (a polygon with such a corner has no
// levels: every point is tested against every edge).
EdgeBands edgeBands(const std::vector<double>& xs, const std::vector<double>& ys);
// INTER(x, y, xs, ys) for the polygon of BANDS.
int INTER(const EdgeBands& bands, double x, double y);

// The frame of a polygon from its first three corners (TRNSFM): the first
// corner the origin, e1 along the first edge a, n along a x b (b the second
// edge), e2 = n x e1; RAWNORMAL receives a x b. False when the first edge
// has zero length or the three corners lie on one line.
bool TRNSFM(const std::vector<Vec3>& polygon, PlaneSurface& plane, Vec3& rawNormal);

// Signed area and centroid of the polygon (u, v) in its plane (AREAS).
struct AreaCentroid {
    double area = 0, cu = 0, cv = 0;
};
AreaCentroid AREAS(const std::vector<double>& u, const std::vector<double>& v);

// Rotates the corners by one place: corner 2 becomes corner 1 (CYCLY).
void CYCLY(std::vector<Vec3>& polygon);

// Areas (ft2) below which a surface counts as having none.
inline constexpr double kLeastArea = 1e-6;

// The frame the view-factor program gives the surface of CORNERS (building
// coordinates, in their order): TRNSFM from the first three, the corners in
// it; the start corner is moved round (CYCLY, the corners keeping their
// order) until the area in the frame is positive. STATUS says why there is
// none: no frame from the first three corners, an area below kLeastArea, or
// no start corner with a positive area (the outline crosses itself).
struct OutlineFrame {
    enum class Status { Framed, NoFrame, NoArea, Crossed };
    Status status = Status::Framed;
    PlaneSurface plane;  // the corners in local coordinates, as given
    Vec3 rawNormal;
    AreaCentroid area;
};
OutlineFrame outlineFrame(const std::vector<Vec3>& corners);

// The horizontal and the slope axis of a building element whose normal has
// the zenith angle ZENITH and the azimuth AZIMUTH (degrees, with the
// five-digit pi the geometry decoder computes with): a corner (u, v) of its
// outline lies at the element's origin + u EH + v EV.
struct ElementAxes {
    Vec3 eh, ev;
};
ElementAxes elementAxes(double zenith, double azimuth);

// The integration points of a plane outline, its corners U, V in its local
// frame: the centres of an 8 x 8 grid of cells over the corners' bounds that
// lie inside the outline (INTER), in the order of the cells, row of U by row
// of U. A narrow outline (the frame of a wall whose window leaves less than
// a cell on every side) may hold none of them: the grid is then refined
// (16, 32, 64 cells a side) until some centre lies inside, and at most 64 of
// the centres found are kept, evenly spread over their order. None when no
// centre of the finest grid lies inside.
struct GridPoints {
    std::vector<double> u, v;
};
GridPoints integrationPoints(const std::vector<double>& u, const std::vector<double>& v);

// Where the corners of W lie against the plane of S, and whether W may stand
// in front of S.
struct ShadowFlags {
    // 0: no corner of W more than kPlaneTolerance in front of the plane of S
    // (on the side of its normal); 1: some in front and none more than
    // kPlaneTolerance behind; -1: corners on both sides.
    int first = 0;
    // 1 when FIRST is not 0 and some corner of S lies more than
    // kPlaneTolerance in front of the plane of W; else 0.
    int second = 0;
};
ShadowFlags SHADOW(const PlaneSurface& s, const PlaneSurface& w);

// The line through P (building coordinates) along the direction DIR, and
// where it meets the plane of a surface.
struct LineCrossing {
    bool meetsPlane = false;  // false when the line runs parallel to the plane
    double lambda = 0;        // the crossing is P + lambda * DIR
    double u = 0, v = 0;      // the crossing in the surface's local axes
    bool inside = false;      // the crossing lies in the polygon (INTER)
};
LineCrossing crossSurface(const PlaneSurface& t, Vec3 p, Vec3 dir);

// Whether the line from P along DIR meets the polygon of T at least
// MINLAMBDA along DIR: crossSurface's crossing meets the plane, lies inside
// and has a lambda that is not below MINLAMBDA. A nearer crossing is not
// looked for in the polygon.
bool meetsBeyond(const PlaneSurface& t, Vec3 p, Vec3 dir, double minLambda);

// The local extent of a surface's corners, for testing many lines against
// it: a crossing beyond it is outside the polygon without the edge test.
struct Extent {
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
};
Extent extentOf(const PlaneSurface& t);
// meetsBeyond for the surface T of extent E.
bool meetsBeyond(const PlaneSurface& t, const Extent& e, Vec3 p, Vec3 dir, double minLambda);
// The same for many points along one direction: ALONG is dot(T.n, DIR),
// not 0.
bool meetsBeyond(const PlaneSurface& t, const Extent& e, double along, Vec3 p, Vec3 dir,
                 double minLambda);

// The same with the edge bands B of T's corners.
bool meetsBeyond(const PlaneSurface& t, const Extent& e, const EdgeBands& b, double along, Vec3 p,
                 Vec3 dir, double minLambda);

// 0 when the line through P along DIR meets the polygon of T, 1 otherwise
// (also when it runs parallel to the plane of T). Both senses of the line
// count.
int NOWUCE(const PlaneSurface& t, Vec3 p, Vec3 dir);

}  // namespace zc::geom
