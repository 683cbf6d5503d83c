#include "calc/chain/zkf/viewfactors.h"

#include <algorithm>
#include <cmath>

#include "calc/chain/zkf/surfaces.h"
#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"

namespace zkf {

using zc::geom::dot;

namespace {

// The point weights are summed scaled by this factor; it cancels in the
// adjustment.
constexpr double kKernelFactor = 25.0;
// Least component of the line direction along a candidate's normal for the
// candidate to be tested.
constexpr double kDirectionTolerance = 1e-6;
// Greatest relative difference of a surface's area and its balanced sum
// at which the adjustment ends.
constexpr double kConvergence = 0.0001;
// The adjustment settles in a few dozen passes for any real zone; this many
// means it never will.
constexpr int kMaxPasses = 10000;

Vec3 gridPoint(const Surface& s, std::size_t p) {
    return s.plane.toGlobal(s.gridU[p], s.gridV[p]);
}

}  // namespace

int POINTR(int mode, const Model& model, int v, int j, int k) {
    const Zone& z = model.zone(v);
    const int index = (j - 1) * z.nsv() + k;
    return mode == 1 ? index : index + z.offset;
}

double SINOSI(const Surface& sa, Vec3 p) {
    return dot(sa.plane.n, p - sa.plane.origin);
}

bool CANSEE(const Surface& s1, const Surface& s2, Vec3 p1, Vec3 p2) {
    if (!(SINOSI(s2, p1) > 0)) return false;
    return SINOSI(s1, p2) > 0;
}

std::vector<const Surface*> blockingCandidates(const Surface& s1, const Surface& s2,
                                               const std::vector<const Surface*>& blockers) {
    std::vector<const Surface*> out;
    for (const Surface* t : blockers) {
        if (t == &s1 || t == &s2) continue;
        const int a1 = zc::geom::SHADOW(s1.plane, t->plane).first;
        const int b1 = zc::geom::SHADOW(t->plane, s1.plane).first;
        const int a2 = zc::geom::SHADOW(s2.plane, t->plane).first;
        const int b2 = zc::geom::SHADOW(t->plane, s2.plane).first;
        if (!(b1 != 0 && b2 != 1 && (b1 != -1 || a1 != 0) && (b2 != -1 || a2 != 0))) continue;
        // A line from S2 crosses T only when part of S2 lies behind T (a
        // surface in the plane of T, such as a neighbouring piece of the same
        // floor, never does).
        bool behind = false;
        for (std::size_t c = 0; c < s2.plane.corners() && !behind; ++c)
            behind = SINOSI(*t, s2.plane.corner(c)) < -zc::geom::kPlaneTolerance;
        if (behind) out.push_back(t);
    }
    return out;
}

bool lineBlocked(Vec3 p1, Vec3 p2, const std::vector<const Surface*>& candidates) {
    const Vec3 d = p1 - p2;
    const double r2 = dot(d, d);
    if (r2 == 0.0) return false;
    const double r = std::sqrt(r2);
    const Vec3 q = (1.0 / r) * d;
    for (const Surface* t : candidates) {
        if (dot(q, t->plane.n) < kDirectionTolerance) continue;
        // A crossing between the points needs them on opposite sides of the plane.
        if (!(dot(t->plane.n, p2 - t->plane.origin) < 0 &&
              dot(t->plane.n, p1 - t->plane.origin) > 0))
            continue;
        const zc::geom::LineCrossing c = zc::geom::crossSurface(t->plane, p2, q);
        // Only a crossing strictly between the two points blocks the line.
        if (c.meetsPlane && c.inside && c.lambda > zc::geom::kPlaneTolerance &&
            c.lambda < r - zc::geom::kPlaneTolerance)
            return true;
    }
    return false;
}

double pointPairKernel(const Surface& s1, const Surface& s2, Vec3 p1, Vec3 p2,
                       const std::vector<const Surface*>& candidates) {
    const Vec3 d = p1 - p2;
    const double r2 = dot(d, d);
    if (r2 == 0.0 || lineBlocked(p1, p2, candidates)) return 0.0;
    const double d3 = dot(d, s2.plane.n);   // height of P1 above S2
    const double e3 = -dot(d, s1.plane.n);  // height of P2 above S1
    return s1.weight * s2.weight * std::fabs(e3 * d3) / (r2 * r2);
}

double pointToPolygon(Vec3 p, Vec3 n, const std::vector<Vec3>& corners) {
    const std::size_t count = corners.size();
    if (count < 3) return 0.0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 a = corners[i] - p;
        const Vec3 b = corners[i + 1 == count ? 0 : i + 1] - p;
        const Vec3 c = zc::geom::cross(a, b);
        const double lc = zc::geom::norm(c);
        if (lc == 0.0) continue;  // an edge in line with the point adds nothing
        sum += std::atan2(lc, dot(a, b)) * dot(n, c) / lc;
    }
    return std::fabs(sum) / (2.0 * zc::kPi);
}

std::vector<Vec3> frontPart(const std::vector<Vec3>& corners, const Surface& s) {
    std::vector<double> h;
    for (const Vec3& c : corners) {
        const double d = SINOSI(s, c);
        h.push_back(std::fabs(d) <= zc::geom::kPlaneTolerance ? 0.0 : d);
    }
    std::vector<Vec3> out;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + 1 == n ? 0 : i + 1;
        if (h[i] >= 0) out.push_back(corners[i]);
        if ((h[i] > 0 && h[j] < 0) || (h[i] < 0 && h[j] > 0)) {
            const double t = h[i] / (h[i] - h[j]);
            out.push_back(corners[i] + t * (corners[j] - corners[i]));
        }
    }
    return out;
}

namespace {

// A_from F(from -> to): the radiation leaving FROM that reaches TO, summed
// over the integration points of FROM. Each point takes the exact factor to
// the part of TO's outline in front of it, scaled by the share of the
// point-to-point kernel over TO's points whose line is not blocked.
double exchange(const Surface& from, const Surface& to,
                const std::vector<const Surface*>& members) {
    const auto candidates = blockingCandidates(from, to, members);
    std::vector<Vec3> outline;
    for (std::size_t c = 0; c < to.plane.corners(); ++c) outline.push_back(to.plane.corner(c));
    const std::vector<Vec3> seen = frontPart(outline, from);
    double sum = 0;
    for (std::size_t p1 = 0; p1 < from.gridU.size(); ++p1) {
        const Vec3 a = gridPoint(from, p1);
        if (!(SINOSI(to, a) > 0)) continue;  // the point lies behind the other surface
        const double direct = pointToPolygon(a, from.plane.n, seen);
        if (direct == 0.0) continue;
        double share = 1.0;
        if (!candidates.empty()) {
            double all = 0, open = 0;
            for (std::size_t p2 = 0; p2 < to.gridU.size(); ++p2) {
                const Vec3 b = gridPoint(to, p2);
                if (!CANSEE(from, to, a, b)) continue;
                const double k = pointPairKernel(from, to, a, b, {});
                all += k;
                if (k > 0 && !lineBlocked(a, b, candidates)) open += k;
            }
            if (all > 0) share = open / all;
        }
        sum += from.weight * direct * share;
    }
    return sum;
}

}  // namespace

void rawViewFactors(const Model& model, int v, std::vector<double>& w, zc::Listing& listing) {
    const Zone& z = model.zone(v);
    const int n = z.nsv();
    std::vector<const Surface*> members;
    for (int s : z.surfaces) members.push_back(&model.surface(s));
    auto at = [&](int j, int k) -> double& {
        return w[static_cast<std::size_t>(POINTR(1, model, v, j, k) - 1)];
    };
    for (int k1 = 1; k1 <= n; ++k1) {
        for (int k2 = k1 + 1; k2 <= n; ++k2) {
            const Surface& s1 = *members[static_cast<std::size_t>(k1 - 1)];
            const Surface& s2 = *members[static_cast<std::size_t>(k2 - 1)];
            at(k1, k2) = 0;
            at(k2, k1) = 0;
            if (zc::geom::SHADOW(s1.plane, s2.plane).second == 0) continue;
            const Vec3 n1 = s1.plane.n, n2 = s2.plane.n;
            const double d =
                std::trunc(n1.z * n2.z + std::trunc(n1.y * n2.y + std::trunc(n1.x * n2.x)));
            if (d == 1) continue;
            if (d > 1) {
                listing.line("1ABORT IN GEOMFAC - PRODUCT OF 2 UNIT VECTORS GT 1");
                return;
            }
            // The grid of the smaller surface resolves the pair: a large
            // surface's cells may be as long as the small one is wide. The
            // other factor follows by reciprocity, A1 F12 = A2 F21.
            const double shared =
                s2.area < s1.area ? exchange(s2, s1, members) : exchange(s1, s2, members);
            at(k1, k2) = kKernelFactor * shared / s2.area;
            at(k2, k1) = kKernelFactor * shared / s1.area;
        }
    }
}

void ITER(Model& model, int v, std::vector<double>& w, zc::Listing& listing) {
    const Zone& z = model.zone(v);
    const int n = z.nsv();
    auto at = [&](int j, int k) -> double& {
        return w[static_cast<std::size_t>(POINTR(1, model, v, j, k) - 1)];
    };
    auto packed = [&](int j, int k) -> double& {
        return model.packed[static_cast<std::size_t>(POINTR(2, model, v, j, k) - 1)];
    };
    std::vector<double> area(static_cast<std::size_t>(n) + 1),
        sums(static_cast<std::size_t>(n) + 1);
    for (int j = 1; j <= n; ++j)
        area[static_cast<std::size_t>(j)] =
            model.surface(z.surfaces[static_cast<std::size_t>(j - 1)]).area;
    bool settled = n == 0;
    for (int pass = 0; pass < kMaxPasses && !settled; ++pass) {
        for (int d = 1; d <= n; ++d) {
            double s = 0;
            for (int e = 1; e <= n; ++e) s += at(d, e) * area[static_cast<std::size_t>(e)];
            if (!(s > 0)) {
                const int wall = (z.surfaces[static_cast<std::size_t>(d - 1)] + 1) / 2;
                std::string message =
                    zc::messageText("(2(A,I4))", "Wall number is : ", wall, " and Volume is : ", v);
                if (const std::string* element = model.wallElement(wall))
                    message += ": " + *element + " sees no other surface of the volume";
                throw zc::CalcError(kErrNoView, message, true);
            }
            sums[static_cast<std::size_t>(d)] = s;
        }
        double deviation = 0;
        for (int c = 1; c <= n; ++c) {
            for (int h = 1; h <= n; ++h) {
                const double ah = area[static_cast<std::size_t>(h)],
                             sh = sums[static_cast<std::size_t>(h)];
                packed(c, h) = at(h, c) * area[static_cast<std::size_t>(c)] / sh;
                deviation = std::max(deviation, std::fabs(ah - sh) / ah);
            }
        }
        for (int i = 1; i <= n; ++i)
            for (int g = 1; g <= n; ++g) at(i, g) = packed(i, g);
        settled = !(deviation > kConvergence);
    }
    if (!settled) {
        std::string message =
            zc::messageText("(A,I4)", "View factors do not balance in Volume : ", v);
        // The elements of the volume, each once, in the order of its surfaces.
        std::vector<int> walls;
        for (int surface : z.surfaces)
            if (std::find(walls.begin(), walls.end(), (surface + 1) / 2) == walls.end())
                walls.push_back((surface + 1) / 2);
        // An element with a hole is named once for both of its walls.
        std::vector<std::string> named;
        for (int wall : walls)
            if (const std::string* element = model.wallElement(wall)) {
                const std::string e = element->substr(0, element->rfind(kHoleOfElement));
                if (std::find(named.begin(), named.end(), e) == named.end()) named.push_back(e);
            }
        std::string elements;
        for (const std::string& e : named) elements += (elements.empty() ? "" : "; ") + e;
        if (!elements.empty())
            message += ": its surfaces do not close it; they are those of " + elements;
        throw zc::CalcError(kErrNoBalance, message, true);
    }
    for (int first = 1; first <= n; first += 19) {
        const int last = std::min(n, first + 18);
        std::vector<zc::FValue> heads;
        for (int c = first; c <= last; ++c) heads.emplace_back(static_cast<long long>(c));
        listing.lines(
            zc::formatRecords("(/,15X,' VIEW OR ANGLE OR GEOMETRIC FACTORS',/,5X,19I6,/)", heads));
        for (int row = 1; row <= n; ++row) {
            std::vector<zc::FValue> values{static_cast<long long>(row)};
            for (int c = first; c <= last; ++c) values.emplace_back(at(row, c));
            listing.lines(zc::formatRecords("(2X,I3,1X,19F6.2)", values));
        }
    }
}

}  // namespace zkf
