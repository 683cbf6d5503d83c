#include "calc/common/geom/geom.h"

#include <algorithm>

#include "calc/common/core/constants.h"

namespace zc::geom {

int INTE1(double x, double y, double xa, double ya, double xb, double yb) {
    const double lo = std::min(ya, yb);
    const double hi = std::max(ya, yb);
    if (y < lo || y > hi) return 0;
    if (ya == yb) {
        // A horizontal edge never counts as a crossing; a point on it is on the edge.
        return x >= std::min(xa, xb) && x <= std::max(xa, xb) ? 2 : 0;
    }
    const double xc = xa == xb ? xa : (y - ya) * (xb - xa) / (yb - ya) + xa;
    if (std::fabs(x - xc) < kEdgeTolerance) return 2;
    if (y == hi) return 0;  // the upper end belongs to the next edge
    return x < xc ? 1 : 0;
}

int INTER(double x, double y, std::size_t n, const double* xs, const double* ys) {
    int crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + 1 == n ? 0 : i + 1;
        const int r = INTE1(x, y, xs[i], ys[i], xs[j], ys[j]);
        if (r == 2) return 1;
        crossings += r;
    }
    return crossings % 2 == 1 ? 1 : 0;
}

EdgeBands edgeBands(const std::vector<double>& xs, const std::vector<double>& ys) {
    EdgeBands b;
    const std::size_t n = std::min(xs.size(), ys.size());
    b.levels.assign(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(n));
    std::sort(b.levels.begin(), b.levels.end());
    b.levels.erase(std::unique(b.levels.begin(), b.levels.end()), b.levels.end());
    // Corners whose v is not a number hold no level; such a polygon is
    // tested edge by edge.
    b.levels.erase(
        std::remove_if(b.levels.begin(), b.levels.end(), [](double l) { return std::isnan(l); }),
        b.levels.end());
    bool plain = true;
    for (std::size_t i = 0; i < n; ++i) plain = plain && !std::isnan(ys[i]);
    if (!plain) b.levels.clear();
    const std::size_t bands = b.levels.empty() ? 0 : 2 * b.levels.size() - 1;
    auto add = [&](auto holds) {
        b.first.push_back(b.edges.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = i + 1 == n ? 0 : i + 1;
            if (holds(std::min(ys[i], ys[j]), std::max(ys[i], ys[j])))
                b.edges.push_back({xs[i], ys[i], xs[j], ys[j]});
        }
    };
    for (std::size_t k = 0; k < bands; ++k) {
        const double at = b.levels[k / 2];
        if (k % 2 == 0)
            add([at](double lo, double hi) { return lo <= at && at <= hi; });
        else
            add([at, above = b.levels[k / 2 + 1]](double lo, double hi) {
                return lo <= at && hi >= above;
            });
    }
    add([](double, double) { return true; });
    b.first.push_back(b.edges.size());
    return b;
}

int INTER(const EdgeBands& bands, double x, double y) {
    const std::vector<double>& l = bands.levels;
    std::size_t band = bands.first.size() - 2;  // every edge
    if (!std::isnan(y) && !l.empty()) {
        // Below or above every corner no edge's range of v holds y.
        if (y < l.front() || y > l.back()) return 0;
        std::size_t k = 0;
        while (l[k] < y) ++k;
        band = l[k] == y ? 2 * k : 2 * k - 1;
    }
    int crossings = 0;
    for (std::size_t i = bands.first[band]; i < bands.first[band + 1]; ++i) {
        const EdgeBands::Edge& e = bands.edges[i];
        const int r = INTE1(x, y, e.xa, e.ya, e.xb, e.yb);
        if (r == 2) return 1;
        crossings += r;
    }
    return crossings % 2 == 1 ? 1 : 0;
}

ShadowFlags SHADOW(const PlaneSurface& s, const PlaneSurface& w) {
    ShadowFlags f;
    bool front = false, behind = false;
    for (std::size_t k = 0; k < w.corners() && !(front && behind); ++k) {
        const double d = dot(s.n, w.corner(k) - s.origin);
        if (d > kPlaneTolerance) front = true;
        if (d < -kPlaneTolerance) behind = true;
    }
    if (!front) return f;
    f.first = behind ? -1 : 1;
    for (std::size_t k = 0; k < s.corners(); ++k) {
        if (dot(w.n, s.corner(k) - w.origin) > kPlaneTolerance) {
            f.second = 1;
            break;
        }
    }
    return f;
}

LineCrossing crossSurface(const PlaneSurface& t, Vec3 p, Vec3 dir) {
    LineCrossing c;
    const double along = dot(t.n, dir);
    if (along == 0.0) return c;
    c.meetsPlane = true;
    c.lambda = dot(t.n, t.origin - p) / along;
    const Vec3 local = t.toLocal(p + c.lambda * dir);
    c.u = local.x;
    c.v = local.y;
    c.inside = INTER(c.u, c.v, t.u, t.v) == 1;
    return c;
}

bool meetsBeyond(const PlaneSurface& t, Vec3 p, Vec3 dir, double minLambda) {
    const double along = dot(t.n, dir);
    if (along == 0.0) return false;
    const double lambda = dot(t.n, t.origin - p) / along;
    if (lambda < minLambda) return false;
    const Vec3 local = t.toLocal(p + lambda * dir);
    return INTER(local.x, local.y, t.u, t.v) == 1;
}

Extent extentOf(const PlaneSurface& t) {
    Extent e;
    if (t.u.empty()) return e;
    e.umin = *std::min_element(t.u.begin(), t.u.end());
    e.umax = *std::max_element(t.u.begin(), t.u.end());
    e.vmin = *std::min_element(t.v.begin(), t.v.end());
    e.vmax = *std::max_element(t.v.begin(), t.v.end());
    return e;
}

bool meetsBeyond(const PlaneSurface& t, const Extent& e, Vec3 p, Vec3 dir, double minLambda) {
    const double along = dot(t.n, dir);
    return along != 0.0 && meetsBeyond(t, e, along, p, dir, minLambda);
}

namespace {

// The crossing of the ray from P along DIR (ALONG its component on T's
// normal) with the plane of T, in T's local axes, into LOCAL: false when it
// lies nearer than MINLAMBDA or outside the extent E. Above or below every
// corner no edge spans the crossing; to the side of every corner by more
// than the edge tolerance it crosses an even number of edges or none:
// INTER gives 0 in both cases.
inline bool crossingWithin(const PlaneSurface& t, const Extent& e, double along, Vec3 p, Vec3 dir,
                           double minLambda, Vec3& local) {
    const double lambda = dot(t.n, t.origin - p) / along;
    if (lambda < minLambda) return false;
    local = t.toLocal(p + lambda * dir);
    constexpr double margin = 2 * kEdgeTolerance;
    return !(local.y < e.vmin || local.y > e.vmax || local.x < e.umin - margin ||
             local.x > e.umax + margin);
}

}  // namespace

bool meetsBeyond(const PlaneSurface& t, const Extent& e, double along, Vec3 p, Vec3 dir,
                 double minLambda) {
    Vec3 local;
    return crossingWithin(t, e, along, p, dir, minLambda, local) &&
           INTER(local.x, local.y, t.u, t.v) == 1;
}

bool meetsBeyond(const PlaneSurface& t, const Extent& e, const EdgeBands& b, double along, Vec3 p,
                 Vec3 dir, double minLambda) {
    Vec3 local;
    return crossingWithin(t, e, along, p, dir, minLambda, local) && INTER(b, local.x, local.y) == 1;
}

int NOWUCE(const PlaneSurface& t, Vec3 p, Vec3 dir) {
    const LineCrossing c = crossSurface(t, p, dir);
    return c.meetsPlane && c.inside ? 0 : 1;
}

namespace {

// Sine of the angle between the first two edges below which the first three
// corners count as lying on one line: coordinates carry two decimals, so a
// real turn is far larger, and a smaller one would give a normal of rounding
// noise.
constexpr double kInLineSine = 1e-12;

}  // namespace

bool TRNSFM(const std::vector<Vec3>& polygon, PlaneSurface& plane, Vec3& rawNormal) {
    if (polygon.size() < 3) return false;
    const Vec3 a = polygon[1] - polygon[0];
    const Vec3 b = polygon[2] - polygon[1];
    const Vec3 r = cross(a, b);
    const double la = norm(a), lr = norm(r);
    if (la == 0.0 || lr <= kInLineSine * la * norm(b)) return false;
    plane.origin = polygon[0];
    plane.e1 = (1.0 / la) * a;
    plane.n = (1.0 / lr) * r;
    plane.e2 = cross(plane.n, plane.e1);
    rawNormal = r;
    return true;
}

AreaCentroid AREAS(const std::vector<double>& u, const std::vector<double>& v) {
    AreaCentroid a;
    const std::size_t n = std::min(u.size(), v.size());
    double su = 0, sv = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = k + 1 == n ? 0 : k + 1;
        const double t = (u[k] * v[j] - u[j] * v[k]) / 2.0;
        a.area += t;
        su += (u[k] + u[j]) * t / 3.0;
        sv += (v[k] + v[j]) * t / 3.0;
    }
    if (a.area != 0.0) {
        a.cu = su / a.area;
        a.cv = sv / a.area;
    }
    return a;
}

void CYCLY(std::vector<Vec3>& polygon) {
    if (!polygon.empty()) std::rotate(polygon.begin(), polygon.begin() + 1, polygon.end());
}

OutlineFrame outlineFrame(const std::vector<Vec3>& corners) {
    using Status = OutlineFrame::Status;
    OutlineFrame out;
    std::vector<Vec3> work = corners;
    const std::size_t n = work.size();
    for (std::size_t turn = 0; turn < n; ++turn) {
        PlaneSurface plane;
        Vec3 raw;
        if (!TRNSFM(work, plane, raw)) {
            if (turn == 0) {
                out.status = Status::NoFrame;
                return out;
            }
            // A later start corner between two edges in line gives no frame: try the next.
            CYCLY(work);
            continue;
        }
        for (const Vec3& c : corners) {
            const Vec3 l = plane.toLocal(c);
            plane.u.push_back(l.x);
            plane.v.push_back(l.y);
            plane.w.push_back(l.z);
        }
        const AreaCentroid ac = AREAS(plane.u, plane.v);
        if (std::fabs(ac.area) < kLeastArea) {
            out.status = Status::NoArea;
            return out;
        }
        if (ac.area > 0) {
            out.plane = std::move(plane);
            out.rawNormal = raw;
            out.area = ac;
            return out;
        }
        CYCLY(work);
    }
    // Every start corner turns the wrong way: the outline crosses itself.
    out.status = Status::Crossed;
    return out;
}

ElementAxes elementAxes(double zenith, double azimuth) {
    const double zp = (zenith - 90.0) * zc::kPiFiveDigits / 180.0;
    const double ap = azimuth * zc::kPiFiveDigits / 180.0;
    return {{-std::sin(ap), std::cos(ap), 0.0},
            {std::sin(zp) * std::cos(ap), std::sin(zp) * std::sin(ap), std::cos(zp)}};
}

GridPoints integrationPoints(const std::vector<double>& u, const std::vector<double>& v) {
    constexpr int kCells = zc::limits::kGridCells;
    GridPoints g;
    if (u.empty() || v.empty()) return g;
    const auto [umin, umax] = std::minmax_element(u.begin(), u.end());
    const auto [vmin, vmax] = std::minmax_element(v.begin(), v.end());
    for (int cells = kCells; cells <= 8 * kCells && g.u.empty(); cells *= 2) {
        const double du = (*umax - *umin) / cells;
        const double dv = (*vmax - *vmin) / cells;
        std::vector<double> pu, pv;
        for (int a = 1; a <= cells; ++a) {
            for (int b = 1; b <= cells; ++b) {
                const double cu = *umin + (a - 0.5) * du;
                const double cv = *vmin + (b - 0.5) * dv;
                if (INTER(cu, cv, u, v) == 1) {
                    pu.push_back(cu);
                    pv.push_back(cv);
                }
            }
        }
        const std::size_t keep = std::min<std::size_t>(pu.size(), kCells * kCells);
        for (std::size_t k = 0; k < keep; ++k) {
            const std::size_t at = k * pu.size() / keep;
            g.u.push_back(pu[at]);
            g.v.push_back(pv[at]);
        }
    }
    return g;
}

}  // namespace zc::geom
