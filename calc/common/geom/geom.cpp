#include "calc/common/geom/geom.h"

#include <algorithm>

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

bool meetsBeyond(const PlaneSurface& t, const Extent& e, double along, Vec3 p, Vec3 dir,
                 double minLambda) {
    const double lambda = dot(t.n, t.origin - p) / along;
    if (lambda < minLambda) return false;
    const Vec3 local = t.toLocal(p + lambda * dir);
    // Above or below every corner no edge spans the crossing; to the side
    // of every corner by more than the edge tolerance it crosses an even
    // number of edges or none: INTER gives 0 in both cases.
    constexpr double margin = 2 * kEdgeTolerance;
    if (local.y < e.vmin || local.y > e.vmax || local.x < e.umin - margin ||
        local.x > e.umax + margin)
        return false;
    return INTER(local.x, local.y, t.u, t.v) == 1;
}

int NOWUCE(const PlaneSurface& t, Vec3 p, Vec3 dir) {
    const LineCrossing c = crossSurface(t, p, dir);
    return c.meetsPlane && c.inside ? 0 : 1;
}

}  // namespace zc::geom
