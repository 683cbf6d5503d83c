#include "calc/chain/zrad/sunlit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"

namespace zrad {

namespace {

namespace geom = zc::geom;

// A cosine of incidence within this of 0 counts as the sun in the plane.
constexpr double kGrazing = 1e-6;
// A surface shades a sample point only where the ray towards the sun meets it
// at least this far (ft) from the point: a surface touching the point, or
// lying on the far side of it from the sun, does not.
constexpr double kMinShadeDistance = 1e-4;
constexpr int kLastKind = 10;

[[noreturn]] void refuse(int code, const std::string& message) {
    throw zc::CalcError(code, message, true);
}

// Whether a ray along DIR from some sample point of S may meet the surface
// W as meetsBeyond finds it (beyond kMinShadeDistance, within the corners'
// extent): false only when the ray from every point of S's ball crosses
// W's plane behind that distance or outside the extent, by a margin far
// beyond the rounding of either test, so that passing over W changes no
// result. The crossing's local coordinates are an affine map of the start
// point; its gradient bounds how far they move over the ball.
bool mayMeet(const Surface& w, const Surface& s, Vec3 dir) {
    if (s.pointRadius < 0 || s.pointsInBall != s.points.size()) return true;
    const geom::PlaneSurface& t = w.plane;
    const double along = geom::dot(t.n, dir);
    if (along == 0.0) return false;  // meetsBeyond meets no surface along its plane
    const Vec3 c = s.pointCentre;
    const double r = s.pointRadius;
    const double lambda = geom::dot(t.n, t.origin - c) / along;
    const double spread = geom::norm(t.n) / std::fabs(along) * r;
    const double scale =
        1 + std::fabs(lambda) * geom::norm(dir) + geom::norm(t.origin - c) + spread;
    const double slack = 1e-6 * scale;
    if (lambda + spread < kMinShadeDistance - slack) return false;
    const Vec3 local = t.toLocal(c + lambda * dir);
    const double sx = geom::norm(t.e1 - (geom::dot(t.e1, dir) / along) * t.n) * r;
    const double sy = geom::norm(t.e2 - (geom::dot(t.e2, dir) / along) * t.n) * r;
    const geom::Extent& e = w.extent;
    const double margin = 2 * geom::kEdgeTolerance + slack;
    if (local.x - sx > e.umax + margin || local.x + sx < e.umin - margin) return false;
    if (local.y - sy > e.vmax + slack || local.y + sy < e.vmin - slack) return false;
    return true;
}

// The affine map of the crossing for the shader W of the surface S (with its
// ball) and the hour's DIR, with the slack that bounds both the rounding of
// meetsBeyond's way to the crossing and that of the map, for every point of
// S's ball; left without (slack < 0) when S has no ball.
void crossingMap(DayResults::Shader& sh, const Surface& w, const Surface& s, Vec3 dir) {
    sh.slack = -1;
    if (s.pointRadius < 0 || s.pointsInBall != s.points.size()) return;
    const geom::PlaneSurface& t = w.plane;
    const double along = sh.along;
    sh.gu = t.e1 - (geom::dot(t.e1, dir) / along) * t.n;
    sh.gv = t.e2 - (geom::dot(t.e2, dir) / along) * t.n;
    sh.gl = (-1.0 / along) * t.n;
    const Vec3 c = s.pointCentre;
    const double r = s.pointRadius;
    const double dirLength = geom::norm(dir);
    const double lambda = std::fabs(geom::dot(t.n, t.origin - c) / along) + r / std::fabs(along);
    // Every quantity either way meets is at most about this large: the
    // points, the origin, the ray to the crossing, the crossing's offset
    // from the origin; each rounding is some 1e-16 of one of them.
    const double scale = 1 + geom::norm(c) + r + geom::norm(t.origin) + lambda * dirLength +
                         (geom::norm(t.origin - c) + r) * (1 + dirLength / std::fabs(along));
    // Axes of other than unit length (they are unit vectors) scale both.
    sh.slack = 1e-6 * scale * w.axisLength * w.axisLength;
    // meetsBeyond's bounds of the crossing, widened by the slack (which is
    // far beyond the rounding of these sums).
    constexpr double margin = 2 * geom::kEdgeTolerance;
    sh.ulo = (w.extent.umin - margin) - sh.slack;
    sh.uhi = (w.extent.umax + margin) + sh.slack;
    sh.vlo = w.extent.vmin - sh.slack;
    sh.vhi = w.extent.vmax + sh.slack;
}

// What meetsBeyond gives for the ray along the hour's sun from the point P
// of the surface past the shader SH (surface W), judged from the affine map
// of the crossing, the box of the slack around the mapped crossing holding
// meetsBeyond's own: 0 or 1 when sure, -1 when not. Beyond the extent it
// gives 0. Within a gap between two levels of W's corners only the edges of
// the gap's band count (geom::EdgeBands); each spans the gap, so it is not
// along u and the point is below its upper end: one left of the box by
// twice the edge tolerance is crossed by no point of the box, one right of
// it by every point, and no point is within the tolerance of either. When
// every edge of the gap is one of these, INTER gives the parity of the
// crossings for every point of the box; a gap being spanned by an even
// number of edges, an odd parity also puts the point within the extent,
// and the map's lambda then tells whether it lies beyond kMinShadeDistance.
// SH must have its map (a slack not negative).
int sureMeets(const DayResults::Shader& sh, const Surface& w, Vec3 p) {
    const geom::PlaneSurface& t = w.plane;
    const double slack = sh.slack;
    const Vec3 d = p - t.origin;
    const double y = geom::dot(d, sh.gv);
    if (y < sh.vlo || y > sh.vhi) return 0;
    const double x = geom::dot(d, sh.gu);
    if (x < sh.ulo || x > sh.uhi) return 0;
    const std::vector<double>& l = w.bands.levels;
    const std::size_t n = l.size();
    const double ylo = y - slack, yhi = y + slack;
    std::size_t k = 0;
    while (k + 1 < n && l[k + 1] < ylo) ++k;
    if (k + 1 >= n || !(l[k] < ylo) || !(yhi < l[k + 1])) return -1;
    const std::size_t band = 2 * k + 1;
    const double xlo = x - slack, xhi = x + slack;
    int crossings = 0;
    for (std::size_t i = w.bands.first[band]; i < w.bands.first[band + 1]; ++i) {
        const std::array<double, 2>& span = w.edgeSpans[i];
        if (xlo > span[1]) continue;
        if (xhi < span[0]) {
            ++crossings;
            continue;
        }
        return -1;
    }
    if (crossings % 2 == 0) return 0;
    return geom::dot(d, sh.gl) - slack >= kMinShadeDistance ? 1 : -1;
}

}  // namespace

bool hasWindowType(int kind) {
    return kind == 2 || kind == 3 || kind == 4 || kind == 6;
}

bool ShadingDefinitions::defined(int) const {
    return false;
}
double ShadingDefinitions::direct(int, Vec3) const {
    return 0.0;
}

DayResults::DayResults(const Model& m)
    : cosInc(m.surfaces.size(), std::array<double, 24>{}),
      sunlit(m.surfaces.size(), std::array<double, 24>{}),
      trans(m.elements.size(), std::array<double, 24>{}) {}

Model buildModel(const zc::Dat7& d7, int badInput) {
    Model m;
    const int nsurf = static_cast<int>(d7.surfaces.size());
    if (nsurf % 2 != 0)
        refuse(badInput, "7.DAT: an odd number of surfaces (" + std::to_string(nsurf) + ")");
    if (d7.nz < 0 || d7.nz > zc::limits::kMaxZoneNumber)
        refuse(badInput, "7.DAT: " + std::to_string(d7.nz) + " volumes, at most " +
                             std::to_string(zc::limits::kMaxZoneNumber));
    m.nz = d7.nz;
    for (int i = 0; i < nsurf; ++i) {
        const zc::Dat7Surface& in = d7.surfaces[i];
        Surface s;
        s.element = i / 2 + 1;
        s.zone = in.zone;
        s.weight = in.weight;
        s.area = in.area;
        if (s.zone < -1 || s.zone > m.nz)
            refuse(badInput, "7.DAT: surface " + std::to_string(i + 1) + " faces volume " +
                                 std::to_string(s.zone) + " of " + std::to_string(m.nz));
        if (!std::isfinite(s.weight) || !std::isfinite(s.area) || s.weight < 0 || s.area < 0)
            refuse(badInput, "7.DAT: surface " + std::to_string(i + 1) + " has no usable area");
        geom::PlaneSurface& p = s.plane;
        p.origin = {in.origin[0], in.origin[1], in.origin[2]};
        p.e1 = {in.frame[0], in.frame[1], in.frame[2]};
        p.e2 = {in.frame[3], in.frame[4], in.frame[5]};
        p.n = {in.frame[6], in.frame[7], in.frame[8]};
        for (int k = 0; k < in.corners; ++k) {
            p.u.push_back(in.local[3 * k]);
            p.v.push_back(in.local[3 * k + 1]);
            p.w.push_back(in.local[3 * k + 2]);
        }
        for (int k = 0; k < in.ng; ++k)
            s.points.push_back(p.toGlobal(in.grid[2 * k], in.grid[2 * k + 1]));
        m.surfaces.push_back(std::move(s));
    }
    for (std::size_t e = 0; e < d7.elements.size(); ++e) {
        const zc::Dat7Element& in = d7.elements[e];
        if (in.kind < 0 || in.kind > kLastKind)
            refuse(badInput, "7.DAT: element " + std::to_string(e + 1) + " of kind " +
                                 std::to_string(in.kind) + ", kinds run from 0 to " +
                                 std::to_string(kLastKind));
        Element el;
        el.kind = in.kind;
        el.movins = in.movins;
        el.glass = in.glass;
        el.width = in.width;
        el.height = in.height;
        el.tilt = in.tilt;
        m.elements.push_back(el);
    }
    findShaders(m);
    return m;
}

void findShaders(Model& m) {
    const std::size_t n = m.surfaces.size();
    for (Surface& s : m.surfaces) {
        s.extent = geom::extentOf(s.plane);
        s.bands = geom::edgeBands(s.plane.u, s.plane.v);
        s.axisLength =
            std::max({1.0, geom::norm(s.plane.e1), geom::norm(s.plane.e2), geom::norm(s.plane.n)});
        s.edgeSpans.clear();
        for (const geom::EdgeBands::Edge& e : s.bands.edges)
            s.edgeSpans.push_back({std::min(e.xa, e.xb) - 2 * geom::kEdgeTolerance,
                                   std::max(e.xa, e.xb) + 2 * geom::kEdgeTolerance});
        s.pointRadius = -1;
        s.pointsInBall = s.points.size();
        if (s.points.empty()) continue;
        Vec3 lo = s.points.front(), hi = lo;
        for (const Vec3& p : s.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        s.pointCentre = 0.5 * (lo + hi);
        double r = 0;
        for (const Vec3& p : s.points) r = std::max(r, geom::norm(p - s.pointCentre));
        s.pointRadius = r * (1 + 1e-9) + 1e-9;
    }
    m.shaders.assign(n, {});
    for (std::size_t s = 0; s < n; ++s)
        for (std::size_t w = 0; w < n; ++w) {
            if (w == s || m.surfaces[w].element == m.surfaces[s].element) continue;
            if (geom::SHADOW(m.surfaces[s].plane, m.surfaces[w].plane).second == 1)
                m.shaders[s].push_back(static_cast<int>(w));
        }
}

std::vector<double> VOLUME(const Model& m) {
    std::vector<double> v(static_cast<std::size_t>(m.nz), 0.0);
    for (const Surface& s : m.surfaces)
        if (s.zone >= 1) v[s.zone - 1] += s.area * geom::dot(s.plane.n, s.plane.origin) / 3.0;
    for (double& x : v) x = std::fabs(x);
    return v;
}

std::vector<ComfortFace> SOLEXP(const HourContext& ctx, int h, const SunPosition& sun,
                                DayResults& day) {
    const Model& m = *ctx.model;
    const int hi = h - 1;
    std::vector<ComfortFace> comfort;
    day.sun[hi] = {0, 0, sun.cosZenith};
    if (!sun.up()) {
        for (std::size_t s = 0; s < m.surfaces.size(); ++s) {
            day.sunlit[s][hi] = 0;
            day.cosInc[s][hi] = 0;
        }
        for (auto& t : day.trans) t[hi] = 0;
        return comfort;
    }
    const Vec3 dir{sun.south * ctx.cosRot + sun.east * ctx.sinRot,
                   sun.east * ctx.cosRot - sun.south * ctx.sinRot, sun.cosZenith};
    day.sun[hi] = dir;
    for (std::size_t s = 0; s < m.surfaces.size(); ++s)
        day.cosInc[s][hi] = geom::dot(dir, m.surfaces[s].plane.n);

    // Direct transmittance of every glazed element and of every screen whose
    // first face has a shading definition.
    for (std::size_t e = 0; e < m.elements.size(); ++e) {
        const Element& el = m.elements[e];
        const int p = static_cast<int>(e) + 1;
        const bool screenWithDefinition = el.kind == 0 && ctx.shading->defined(2 * p - 1);
        day.trans[e][hi] = 0;
        if (el.kind < 2 && !screenWithDefinition) continue;
        const double c = std::fabs(day.cosInc[2 * e][hi]);
        double t = 0;
        if (c < kGrazing || (el.movins != 0 && ctx.insulationClosed))
            t = 0;
        else if (screenWithDefinition)
            t = ctx.shading->direct(2 * p - 1, dir);
        else if (hasWindowType(el.kind))
            t = zc::window::XQVWDW_DIR(*ctx.windows, p, 2 * p - 1, c).trans;
        // Kinds without a window type shade like opaque elements.
        day.trans[e][hi] = t;
        for (int face : {2 * p - 1, 2 * p})
            if (m.surfaces[face - 1].zone == ctx.comfortZone)
                comfort.push_back({el.kind, face, c, std::acos(std::min(c, 1.0)), t});
    }

    // Sunlit areas.
    for (std::size_t s = 0; s < m.surfaces.size(); ++s) {
        const Surface& surf = m.surfaces[s];
        const double cs = day.cosInc[s][hi];
        if (cs <= kGrazing) {
            day.sunlit[s][hi] = 0;
            continue;
        }
        // The surfaces lit from behind that may stand in front of s. One
        // whose plane runs along the sun meets no ray.
        std::vector<DayResults::Shader>& shaders = day.shaders;
        shaders.clear();
        for (int w : m.shaders[s]) {
            if (!(day.cosInc[w][hi] < -kGrazing && mayMeet(m.surfaces[w], surf, dir))) continue;
            const Surface& front = m.surfaces[w];
            const double along = geom::dot(front.plane.n, dir);
            if (along == 0.0) continue;
            const Element& by = m.elementOf(static_cast<std::size_t>(w));
            const bool passes = by.kind >= 2 || (by.kind == 0 && ctx.shading->defined(w + 1));
            DayResults::Shader sh;
            sh.surface = w;
            sh.along = along;
            sh.passes = passes;
            sh.trans = day.trans[front.element - 1][hi];
            crossingMap(sh, front, surf, dir);
            shaders.push_back(sh);
        }
        const bool mapped = surf.pointRadius >= 0 && surf.pointsInBall == surf.points.size();
        double lit = 0;
        for (const Vec3& point : surf.points) {
            double t = 1;
            for (const DayResults::Shader& sh : shaders) {
                const Surface& front = m.surfaces[sh.surface];
                const int sure = mapped ? sureMeets(sh, front, point) : -1;
                if (sure == 0 ||
                    (sure < 0 && !geom::meetsBeyond(front.plane, front.extent, front.bands,
                                                    sh.along, point, dir, kMinShadeDistance)))
                    continue;
                t = sh.passes ? t * sh.trans : 0.0;
                if (t == 0) break;  // dark: no further surface changes it
            }
            lit += t;
        }
        day.sunlit[s][hi] = cs * surf.weight * lit;
    }
    return comfort;
}

}  // namespace zrad
