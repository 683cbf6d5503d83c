#include "post/viewers/vistor/hidden.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace vistor {

namespace {

constexpr double kOn = 1e-6;  // a point within this of an edge's line lies on it

Vec3 rotate(const Rotation& r, const Vec3& v) {
    return {r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
            r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
            r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z};
}

bool addFace(Scene& scene, const std::vector<Surface>& surfaces, int index, int host,
             const Rotation& r, std::size_t& points) {
    const Surface& s = surfaces[static_cast<std::size_t>(index)];
    const Vec3 n = rotate(r, s.normal);
    if (!(n.z > 1e-6) || s.corners.empty()) return false;  // turned away, or seen edge-on
    if (static_cast<int>(scene.faces.size()) + 1 >= kMaxFaces)
        throw ViewerStop("p_dim (Show_mod) exceeded");
    if (points + s.corners.size() > static_cast<std::size_t>(kMaxPoints))
        throw ViewerStop("pv_dim (Show_mod) exceeded");
    Face f;
    f.surface = index;
    f.host = host;
    f.normal = n;
    f.xmin = f.ymin = f.zmin = std::numeric_limits<double>::max();
    f.xmax = f.ymax = f.zmax = -std::numeric_limits<double>::max();
    for (std::size_t k = 0; k < s.corners.size(); ++k) {
        const Vec3 p = rotate(r, s.corners[k]);
        if (k == 0) f.first = p;
        f.points.push_back({p.x, p.y});
        f.xmin = std::min(f.xmin, p.x);
        f.xmax = std::max(f.xmax, p.x);
        f.ymin = std::min(f.ymin, p.y);
        f.ymax = std::max(f.ymax, p.y);
        f.zmin = std::min(f.zmin, p.z);
        f.zmax = std::max(f.zmax, p.z);
    }
    points += s.corners.size();
    scene.faces.push_back(std::move(f));
    return true;
}

// Signed distance of P from the line of the edge A to B: positive outside a
// counter-clockwise polygon.
double edgeDistance(const Point2& p, const Point2& a, const Point2& b) {
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double len = std::hypot(ex, ey);
    if (len == 0) return 0;
    return ((p.x - a.x) * ey - (p.y - a.y) * ex) / len;
}

bool inside(const Point2& p, const std::vector<Point2>& poly) {
    for (std::size_t k = 0; k < poly.size(); ++k)
        if (edgeDistance(p, poly[k], poly[(k + 1) % poly.size()]) > kOn) return false;
    return true;
}

// True when one edge of A has every point of B outside it or on its line.
bool separated(const std::vector<Point2>& a, const std::vector<Point2>& b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        bool all = true;
        for (const Point2& p : b)
            if (edgeDistance(p, a[k], a[(k + 1) % a.size()]) < -kOn) {
                all = false;
                break;
            }
        if (all) return true;
    }
    return false;
}

double dist2(const Point2& a, const Point2& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Where the way from P to Q (P inside or on POLY) first leaves POLY: the
// parameter t in (0, 1] and the edge, or t > 1 when it stays inside.
struct Crossing {
    double t = 2;
    std::size_t edge = 0;
};
Crossing pl_cross(const Point2& p, const Point2& q, const std::vector<Point2>& poly) {
    Crossing c;
    for (std::size_t k = 0; k < poly.size(); ++k) {
        const Point2& a = poly[k];
        const Point2& b = poly[(k + 1) % poly.size()];
        const double dp = edgeDistance(p, a, b), dq = edgeDistance(q, a, b);
        if (dq <= kOn || dq <= dp) continue;  // Q inside this edge, or not moving out
        const double t = dp >= 0 ? 0.0 : -dp / (dq - dp);
        if (t < c.t) {
            c.t = t;
            c.edge = k;
        }
    }
    return c;
}

struct WalkError {
    const char* what;
};

// The overlap of two convex counter-clockwise polygons by a walk along their
// edges, switching polygons at each crossing.
std::vector<Point2> walk(const std::vector<Point2>& pi, const std::vector<Point2>& pj) {
    const std::vector<Point2>* poly[2] = {&pi, &pj};
    int cur = -1;
    std::size_t vertex = 0;  // the vertex of the current polygon the way leads to
    Point2 at;
    // The start: a corner of one inside the other, else the first crossing.
    for (int side = 0; side < 2 && cur < 0; ++side)
        for (std::size_t k = 0; k < poly[side]->size(); ++k)
            if (inside((*poly[side])[k], *poly[1 - side])) {
                cur = side;
                at = (*poly[side])[k];
                vertex = (k + 1) % poly[side]->size();
                break;
            }
    if (cur < 0) {
        for (std::size_t k = 0; k < pi.size() && cur < 0; ++k) {
            const Point2& a = pi[k];
            const Point2& b = pi[(k + 1) % pi.size()];
            for (std::size_t m = 0; m < pj.size() && cur < 0; ++m) {
                const Point2& c = pj[m];
                const Point2& d = pj[(m + 1) % pj.size()];
                const double det = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
                if (std::fabs(det) <= std::numeric_limits<float>::min()) continue;
                const double s = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / det;
                const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / det;
                if (s < 0 || s > 1 || u < 0 || u > 1) continue;
                at = {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
                // Go on along the edge that leads into the other polygon.
                if (edgeDistance(b, c, d) < 0) {
                    cur = 0;
                    vertex = (k + 1) % pi.size();
                } else {
                    cur = 1;
                    vertex = (m + 1) % pj.size();
                }
            }
        }
    }
    if (cur < 0) throw WalkError{"start error in polcut"};

    std::vector<Point2> out{at};
    const Point2 start = at;
    // The walk comes back to its first point only after it has been away
    // from it: a point within the closing tolerance of the start that is
    // taken before the walk has left the start's neighbourhood (a crossing
    // next to a corner that lies a hair outside the other face) is a corner
    // of the overlap like any other. The exact start closes the walk even
    // then (an overlap smaller than the tolerance).
    bool away = false;
    const std::size_t limit = pi.size() + pj.size() + 2;
    // Every step reaches a corner or switches polygons; a walk that goes on
    // longer than twice round both without closing never closes.
    const std::size_t stepLimit = 2 * limit;
    for (std::size_t steps = 0;; ++steps) {
        if (steps > stepLimit) throw WalkError{"close error in polcut"};
        const std::vector<Point2>& here = *poly[cur];
        const std::vector<Point2>& other = *poly[1 - cur];
        const Point2& target = here[vertex];
        const Crossing c = pl_cross(at, target, other);
        Point2 next;
        if (c.t <= 1) {
            next = {at.x + c.t * (target.x - at.x), at.y + c.t * (target.y - at.y)};
            cur = 1 - cur;
            vertex = (c.edge + 1) % other.size();
        } else {
            next = target;
            vertex = (vertex + 1) % here.size();
        }
        // A step of no length only changes the polygon walked along: where
        // faces share a corner, the way from it along one face leaves the
        // other face at once (or reaches that same corner), and the walk
        // goes on along the other face from there. It neither closes the
        // walk nor adds the point again.
        if (dist2(next, at) <= 1e-12) continue;
        const double fromStart = dist2(next, start);
        if (fromStart <= 1e-12 || (away && fromStart <= 1e-8)) break;
        away = away || fromStart > 1e-8;
        if (out.size() >= limit) throw WalkError{"close error in polcut"};
        out.push_back(next);
        at = next;
    }
    return out;
}

}  // namespace

Scene transformSurfaces(const std::vector<Surface>& surfaces, const Rotation& r) {
    Scene scene;
    std::size_t points = 0;
    std::vector<int> faceOf(surfaces.size(), -1);
    for (std::size_t i = 0; i < surfaces.size(); ++i)
        if (surfaces[i].host == 0 && addFace(scene, surfaces, static_cast<int>(i), -1, r, points))
            faceOf[i] = static_cast<int>(scene.faces.size()) - 1;
    scene.NFACE_MAIN = static_cast<int>(scene.faces.size());
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        const int host = surfaces[i].host;
        if (host < 1 || host > static_cast<int>(surfaces.size())) continue;
        const int hostFace = faceOf[static_cast<std::size_t>(host - 1)];
        if (hostFace >= 0) addFace(scene, surfaces, static_cast<int>(i), hostFace, r, points);
    }
    for (int k = 0; k < static_cast<int>(scene.faces.size()); ++k) scene.order.push_back(k);
    return scene;
}

Overlap polcut(const Face& f, const Face& g, std::ostream& notes) {
    Overlap o;
    if (!(std::min(f.xmax, g.xmax) - std::max(f.xmin, g.xmin) > 0.001) ||
        !(std::min(f.ymax, g.ymax) - std::max(f.ymin, g.ymin) > 0.001))
        return o;
    if (separated(g.points, f.points) || separated(f.points, g.points)) return o;
    std::vector<Point2> corners;
    if (std::all_of(f.points.begin(), f.points.end(),
                    [&](const Point2& p) { return inside(p, g.points); })) {
        corners = f.points;
    } else if (std::all_of(g.points.begin(), g.points.end(),
                           [&](const Point2& p) { return inside(p, f.points); })) {
        corners = g.points;
    } else {
        try {
            corners = walk(f.points, g.points);
        } catch (const WalkError& e) {
            notes << e.what << " (faces of surfaces " << f.surface + 1 << " and " << g.surface + 1
                  << " taken as not overlapping)\n";
            return o;
        }
    }
    // Corners close to the one before them are one corner.
    std::vector<Point2> kept;
    for (const Point2& p : corners)
        if (kept.empty() || dist2(p, kept.back()) > 1e-6) kept.push_back(p);
    while (kept.size() > 1 && dist2(kept.front(), kept.back()) <= 1e-6) kept.pop_back();
    if (kept.size() < 3) return o;
    const double a = zc::geom::polygonArea(kept);
    if (a < -0.001) {
        notes << "a < 0 in polcut (faces of surfaces " << f.surface + 1 << " and " << g.surface + 1
              << " taken as not overlapping)\n";
        return o;
    }
    if (a <= 0) return o;
    o.overlaps = true;
    o.corners = std::move(kept);
    return o;
}

void DRAW_SCENE(Scene& scene, std::ostream& notes) {
    const int n = scene.NFACE_MAIN;
    for (int k = 0; k < n; ++k) {
        Face& f = scene.faces[static_cast<std::size_t>(k)];
        f.a = f.normal.x / f.normal.z;
        f.b = f.normal.y / f.normal.z;
        f.d =
            (f.normal.x * f.first.x + f.normal.y * f.first.y + f.normal.z * f.first.z) / f.normal.z;
    }
    std::vector<int> order;
    for (int k = 0; k < n; ++k) order.push_back(k);
    // Selection sort by the smallest z, the first found on ties.
    for (int i = 0; i < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j)
            if (scene.faces[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])].zmin <
                scene.faces[static_cast<std::size_t>(order[static_cast<std::size_t>(best)])].zmin)
                best = j;
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(best)]);
    }
    auto depth = [&](int face, double x, double y) {
        const Face& f = scene.faces[static_cast<std::size_t>(face)];
        return f.d - f.a * x - f.b * y;
    };
    for (int i = 0; i + 1 < n; ++i) {
        int f = order[static_cast<std::size_t>(i)];
        int moved = 0;
        for (int j = i + 1; j < n;) {
            const int g = order[static_cast<std::size_t>(j)];
            const Face& ff = scene.faces[static_cast<std::size_t>(f)];
            const Face& gf = scene.faces[static_cast<std::size_t>(g)];
            if (gf.zmin < ff.zmax) {
                const Overlap o = polcut(ff, gf, notes);
                if (o.overlaps) {
                    double mx = 0, my = 0;
                    for (const Point2& p : o.corners) {
                        mx += p.x;
                        my += p.y;
                    }
                    mx /= static_cast<double>(o.corners.size());
                    my /= static_cast<double>(o.corners.size());
                    if (depth(g, mx, my) < depth(f, mx, my)) {
                        // G lies behind F: it is painted first.
                        order.erase(order.begin() + j);
                        order.insert(order.begin() + i, g);
                        f = g;
                        ++moved;
                        j = i + moved + 1;
                        continue;
                    }
                }
            }
            ++j;
        }
    }
    // Each opening right after its host.
    for (int k = n; k < static_cast<int>(scene.faces.size()); ++k) {
        const int host = scene.faces[static_cast<std::size_t>(k)].host;
        auto at = std::find(order.begin(), order.end(), host);
        order.insert(at == order.end() ? order.end() : at + 1, k);
    }
    scene.order = std::move(order);
}

Colour faceColour(const Surface& s, bool highlighted) {
    if (highlighted) return {0, 255, 0};
    if (s.kind >= 2) return {0, 127, 255};
    if (s.kind == 0) return {255, 255, 63};
    const bool opening = s.host != 0;
    if (s.zone >= 1) return opening ? Colour{255, 0, 0} : Colour{225, 127, 0};
    if (s.zone < 0) return {0, 0, 193};
    return opening ? Colour{193, 0, 255} : Colour{193, 0, 127};
}

}  // namespace vistor
