#include "calc/common/shade/polygon.h"

#include <algorithm>
#include <cmath>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"

namespace zc::shade {

namespace {

constexpr double kOutside = 1e-6;   // distance beyond an edge that puts a corner outside
constexpr double kOverlap = 0.001;  // least overlap of two boxes

// The line through an edge from A to B, its length taken once for the
// distances of many points: dist(P) is the signed distance of P, positive
// to the right of A -> B (XQV_PL_DIST is one such distance).
struct EdgeLine {
    Point2 a;
    double dx, dy, len;
    EdgeLine(Point2 from, Point2 to) : a(from), dx(to.x - from.x), dy(to.y - from.y), len(std::hypot(dx, dy)) {}
    double dist(Point2 p) const { return len == 0.0 ? 0.0 : ((a.y - p.y) * dx - (a.x - p.x) * dy) / len; }
};

// The part of the polygon P on one side of LINE: OUTSIDE false keeps the
// corners within kOutside of its inner side, OUTSIDE true the others; the
// crossings of the line belong to both parts, so together they cover P. D
// holds the distances of P's corners from the line.
void clipHalf(const std::vector<Point2>& p, const std::vector<double>& d, bool outside, std::vector<Point2>& out) {
    out.clear();
    const std::size_t m = p.size();
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t j = i + 1 == m ? 0 : i + 1;
        const Point2 s = p[i], t = p[j];
        const double ds = d[i], dt = d[j];
        const bool sIn = ds <= kOutside, tIn = dt <= kOutside;
        if (sIn != outside) out.push_back(s);
        if (sIn != tIn) {
            const double u = ds / (ds - dt);
            out.push_back({s.x + u * (t.x - s.x), s.y + u * (t.y - s.y)});
        }
    }
}

// The corners of P that lie within the polygon C (counter-clockwise, taken
// as convex), clipped edge by edge.
std::vector<Point2> clipConvex(const std::vector<Point2>& p, const Polygon2& c) {
    std::vector<Point2> out = p, in;
    std::vector<double> d;
    const std::size_t n = c.pts.size();
    for (std::size_t e = 0; e < n && !out.empty(); ++e) {
        const EdgeLine line(c.pts[e], c.pts[(e + 1) % n]);
        in.swap(out);
        d.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) d[i] = line.dist(in[i]);
        clipHalf(in, d, false, out);
    }
    return out;
}

bool anyCornerOutside(const Polygon2& p, const Polygon2& c) {
    const std::size_t n = c.pts.size();
    for (std::size_t e = 0; e < n; ++e) {
        const EdgeLine line(c.pts[e], c.pts[(e + 1) % n]);
        for (const Point2& q : p.pts)
            if (line.dist(q) > kOutside) return true;
    }
    return false;
}

void writePolygon(const ShadeDiagnostics& diag, int number, const Polygon2& p) {
    diag.report(" Pol:" + std::to_string(number));
    for (std::size_t i = 0; i < p.pts.size(); ++i)
        diag.report(fmt("(I5,2F14.6,I12)", static_cast<int>(i + 1), p.pts[i].x, p.pts[i].y, 0).front());
    diag.report(fmt("(A,2F14.6)", " pxmax, pxmin:", p.xmax, p.xmin).front());
    diag.report(fmt("(A,2F14.6)", " pymax, pymin:", p.ymax, p.ymin).front());
    diag.report(fmt("(A,F13.6)", " area:", XQV_POLAREA(p)).front());
}

}  // namespace

void Polygon2::bound() {
    xmin = ymin = 3.4028235e38;
    xmax = ymax = -3.4028235e38;
    for (const Point2& q : pts) {
        xmin = std::min(xmin, q.x);
        xmax = std::max(xmax, q.x);
        ymin = std::min(ymin, q.y);
        ymax = std::max(ymax, q.y);
    }
}

void ShadeDiagnostics::error(const std::string& message, const Polygon2* p1, const Polygon2* p2) const {
    if (!report) return;
    report(" Case:" + textField(title, 10));
    report(" " + message);
    if (p1) writePolygon(*this, 1, *p1);
    if (p2) writePolygon(*this, 2, *p2);
}

void ShadeDiagnostics::limit(const std::string& message, const std::string& detail) const {
    error(message);
    const std::string text = message + ": " + detail;
    if (limitCode != 0) throw CalcError(limitCode, text);
    throw FatalError(text);
}

void PolygonBudget::take(const Polygon2& p) {
    if (polygons_ + 1 > kMaxPolygons)
        diag_.limit("p_dim (xqvshade) exceeded", "more than " + std::to_string(kMaxPolygons) + " polygons");
    const int n = static_cast<int>(p.pts.size());
    if (corners_ + n > kMaxPolygonCorners)
        diag_.limit("pv_dim (xqvshade) exceeded",
                    "more than " + std::to_string(kMaxPolygonCorners) + " polygon corners");
    ++polygons_;
    corners_ += n;
}

double XQV_POLAREA(const Polygon2& p) {
    const std::size_t n = p.pts.size();
    double a = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2 s = p.pts[i], t = p.pts[(i + 1) % n];
        a += s.x * t.y - t.x * s.y;
    }
    return 0.5 * a;
}

double XQV_PL_DIST(Point2 p, Point2 a, Point2 b) { return EdgeLine(a, b).dist(p); }

int XQV_POLCHK2(std::vector<Point2>& p) {
    int removed = 0;
    if (p.size() < 3) return 0;
    Point2 prev = p.back();
    std::size_t i = 0;
    while (i < p.size() && p.size() >= 3) {
        const double dx = p[i].x - prev.x, dy = p[i].y - prev.y;
        if (dx * dx + dy * dy < 1e-6) {
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        } else {
            prev = p[i];
            ++i;
        }
    }
    return removed;
}

bool isConvex(const Polygon2& p) {
    const std::size_t n = p.pts.size();
    if (n < 3) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2 a = p.pts[i], b = p.pts[(i + 1) % n], c = p.pts[(i + 2) % n];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross < -1e-9) return false;
    }
    return true;
}

CutResult XQV_POLCUT(const Polygon2& p1, const Polygon2& p2, Polygon2& out, const ShadeDiagnostics& diag) {
    if (std::min(p1.xmax, p2.xmax) - std::max(p1.xmin, p2.xmin) <= kOverlap ||
        std::min(p1.ymax, p2.ymax) - std::max(p1.ymin, p2.ymin) <= kOverlap)
        return {};
    if (!anyCornerOutside(p1, p2)) return {Cut::First, XQV_POLAREA(p1)};
    if (!anyCornerOutside(p2, p1)) return {Cut::Second, XQV_POLAREA(p2)};
    // Clip by the convex one of the two (P2 when both are).
    const bool byFirst = !isConvex(p2) && isConvex(p1);
    out.pts = byFirst ? clipConvex(p2.pts, p1) : clipConvex(p1.pts, p2);
    out.source = 0;
    XQV_POLCHK2(out.pts);
    if (out.pts.size() < 3) return {};
    const double a = XQV_POLAREA(out);
    if (a < -0.001) {
        diag.error("a < 0 in xqv_polcut", &p1, &p2);
        return {};
    }
    if (a <= 0.0) return {};
    out.bound();
    return {Cut::New, a};
}

namespace {

// Whether the triangle A B C (counter-clockwise) holds Q, its boundary
// included.
bool inTriangle(Point2 q, Point2 a, Point2 b, Point2 c) {
    auto side = [](Point2 o, Point2 p, Point2 r) { return (p.x - o.x) * (r.y - o.y) - (p.y - o.y) * (r.x - o.x); };
    return side(a, b, q) >= 0 && side(b, c, q) >= 0 && side(c, a, q) >= 0;
}

// A polygon that is not convex as convex parts that cover it: the
// triangles of its ears. A polygon whose ears cannot be found (one that
// crosses itself or turns clockwise) stays whole and is taken as convex, as
// XQV_POLCUT takes it.
std::vector<Polygon2> convexParts(const Polygon2& q) {
    std::vector<Point2> rest = q.pts;
    std::vector<Polygon2> parts;
    while (rest.size() > 3) {
        const std::size_t n = rest.size();
        bool cut = false;
        for (std::size_t i = 0; i < n && !cut; ++i) {
            const Point2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            if (turn <= 1e-12) continue;  // a reflex or straight corner is no ear
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (inTriangle(rest[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            Polygon2 ear;
            ear.pts = {a, b, c};
            ear.bound();
            parts.push_back(std::move(ear));
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) return {q};
    }
    Polygon2 last;
    last.pts = std::move(rest);
    last.bound();
    parts.push_back(std::move(last));
    return parts;
}

bool boxesOverlap(const Polygon2& a, const Polygon2& b, double by) {
    return std::min(a.xmax, b.xmax) - std::max(a.xmin, b.xmin) > by &&
           std::min(a.ymax, b.ymax) - std::max(a.ymin, b.ymin) > by;
}

// Removes corners that repeat the one before them (an edge clipped at its
// end gives its corner twice).
void dropRepeated(std::vector<Point2>& p) {
    std::vector<Point2> out;
    out.reserve(p.size());
    for (const Point2& q : p) {
        const Point2& prev = out.empty() ? p.back() : out.back();
        if (std::fabs(q.x - prev.x) + std::fabs(q.y - prev.y) > 1e-12) out.push_back(q);
    }
    p.swap(out);
}

// The visible part of a polygon: pieces that together cover what none of
// the occluders taken so far covers.
class VisibleParts {
public:
    explicit VisibleParts(const Polygon2& p) { pieces_.push_back(p); }

    bool empty() const { return pieces_.empty(); }

    // Takes away the convex polygon C: each piece that C overlaps gives way
    // to its parts beyond the edges of C, cut off edge by edge; what is left
    // after the last edge lies inside C.
    void remove(const Polygon2& c) {
        std::vector<Polygon2> next;
        next.reserve(pieces_.size());
        std::vector<Point2> rest, beyond, within;
        std::vector<double> d;
        const std::size_t n = c.pts.size();
        for (Polygon2& k : pieces_) {
            if (!boxesOverlap(k, c, 0.0)) {
                next.push_back(std::move(k));
                continue;
            }
            if (!anyCornerOutside(k, c)) continue;  // wholly covered
            rest = k.pts;
            bool split = false, untouched = false;
            for (std::size_t e = 0; e < n && rest.size() >= 3; ++e) {
                const EdgeLine line(c.pts[e], c.pts[(e + 1) % n]);
                d.resize(rest.size());
                bool anyIn = false, anyOut = false;
                for (std::size_t i = 0; i < rest.size(); ++i) {
                    d[i] = line.dist(rest[i]);
                    (d[i] <= kOutside ? anyIn : anyOut) = true;
                }
                if (!anyOut) continue;  // this edge leaves the rest whole
                if (!anyIn) {
                    // The rest lies beyond this edge, so C does not reach it.
                    if (split) add(next, rest);
                    else untouched = true;
                    break;
                }
                clipHalf(rest, d, true, beyond);
                add(next, beyond);
                clipHalf(rest, d, false, within);
                rest.swap(within);
                split = true;
            }
            if (untouched) next.push_back(std::move(k));
        }
        pieces_.swap(next);
    }

    double area() const {
        double a = 0;
        for (const Polygon2& k : pieces_) a += XQV_POLAREA(k);
        return a;
    }

private:
    // Adds the corners PTS as a new piece unless they enclose no area.
    static void add(std::vector<Polygon2>& to, std::vector<Point2>& pts) {
        Polygon2 k;
        k.pts = pts;
        dropRepeated(k.pts);
        if (k.pts.size() < 3 || !(XQV_POLAREA(k) > 0.0)) return;
        k.bound();
        to.push_back(std::move(k));
    }

    std::vector<Polygon2> pieces_;
};

}  // namespace

double XQV_SUNHIT(const Polygon2& p, const std::vector<const Polygon2*>& q, std::size_t first, std::size_t last) {
    VisibleParts visible(p);
    for (std::size_t i = first; i < last && !visible.empty(); ++i) {
        const Polygon2& c = *q[i];
        if (!boxesOverlap(p, c, kOverlap)) continue;
        if (isConvex(c)) {
            visible.remove(c);
        } else {
            for (const Polygon2& part : convexParts(c)) visible.remove(part);
        }
    }
    return std::max(visible.area(), 0.0);
}

}  // namespace zc::shade
