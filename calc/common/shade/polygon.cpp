#include "calc/common/shade/polygon.h"

#include <algorithm>
#include <cmath>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"

namespace zc::shade {

namespace {

constexpr double kOutside = 1e-6;   // distance beyond an edge that puts a corner outside
constexpr double kOverlap = 0.001;  // least overlap of two boxes

// The corners of P that lie within the polygon C (counter-clockwise, taken
// as convex), clipped edge by edge.
std::vector<Point2> clipConvex(const std::vector<Point2>& p, const Polygon2& c) {
    std::vector<Point2> out = p;
    const std::size_t n = c.pts.size();
    for (std::size_t e = 0; e < n && !out.empty(); ++e) {
        const Point2 a = c.pts[e], b = c.pts[(e + 1) % n];
        std::vector<Point2> in;
        in.swap(out);
        const std::size_t m = in.size();
        for (std::size_t i = 0; i < m; ++i) {
            const Point2 s = in[i], t = in[(i + 1) % m];
            const double ds = XQV_PL_DIST(s, a, b), dt = XQV_PL_DIST(t, a, b);
            const bool sIn = ds <= kOutside, tIn = dt <= kOutside;
            if (sIn) out.push_back(s);
            if (sIn != tIn) {
                const double u = ds / (ds - dt);
                out.push_back({s.x + u * (t.x - s.x), s.y + u * (t.y - s.y)});
            }
        }
    }
    return out;
}

bool anyCornerOutside(const Polygon2& p, const Polygon2& c) {
    const std::size_t n = c.pts.size();
    for (const Point2& q : p.pts)
        for (std::size_t e = 0; e < n; ++e)
            if (XQV_PL_DIST(q, c.pts[e], c.pts[(e + 1) % n]) > kOutside) return true;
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

void PolygonBudget::give(const Polygon2& p) {
    --polygons_;
    corners_ -= static_cast<int>(p.pts.size());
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

double XQV_PL_DIST(Point2 p, Point2 a, Point2 b) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len == 0.0) return 0.0;
    return ((a.y - p.y) * (b.x - a.x) - (a.x - p.x) * (b.y - a.y)) / len;
}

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

double XQV_SUNHIT(const Polygon2& p, const std::vector<const Polygon2*>& q, std::size_t first, std::size_t last,
                  PolygonBudget& budget, const ShadeDiagnostics& diag) {
    double a = XQV_POLAREA(p);
    for (std::size_t i = first; i < last; ++i) {
        Polygon2 r;
        const CutResult c = XQV_POLCUT(p, *q[i], r, diag);
        switch (c.kind) {
        case Cut::Empty: break;
        case Cut::First: return 0.0;
        case Cut::Second: a -= XQV_SUNHIT(*q[i], q, i + 1, last, budget, diag); break;
        case Cut::New:
            budget.take(r);
            a -= XQV_SUNHIT(r, q, i + 1, last, budget, diag);
            budget.give(r);
            break;
        }
    }
    return std::max(a, 0.0);
}

}  // namespace zc::shade
