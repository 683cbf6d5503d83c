#include "calc/common/shade/shade.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"

namespace zc::shade {

namespace {

constexpr double kSqFtToSqM = 0.0929;
constexpr double kHeightTolerance = 0.001;
constexpr double kFlagTolerance = 1e-6;

Vec3 unit(Vec3 v) {
    const double n = geom::norm(v);
    return n > 0 ? (1.0 / n) * v : v;
}

const Face& face(const ShadeModel& m, int i) {
    return m.data.faces[static_cast<std::size_t>(i - 1)];
}

// The first face (1-based) of the element of face I.
int elementOf(int i) {
    return (i - 1) / 2 * 2 + 1;
}

// XQV_POLCHK3: drops corners within a squared distance of 1e-6 of their
// predecessor.
void XQV_POLCHK3(std::vector<Vec3>& c) {
    if (c.size() < 2) return;
    std::vector<Vec3> out;
    Vec3 prev = c.back();
    for (const Vec3& p : c) {
        const Vec3 d = p - prev;
        if (geom::dot(d, d) < 1e-6) continue;
        out.push_back(p);
        prev = p;
    }
    c.swap(out);
}

// XQV_SHADINGPOL: the two shading polygons of the element whose first face
// is F, when it stands in front of the target.
void XQV_SHADINGPOL(const ShadeModel& m, Target& t, int f) {
    const Face& first = face(m, f);
    std::vector<Vec3> in;
    in.reserve(first.corners.size());
    for (const Vec3& c : first.corners) in.push_back(XQV_TRANSROT(t, c));
    // Cut away the part behind the target plane.
    std::vector<Vec3> c;
    const std::size_t n = in.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Vec3 a = in[k], b = in[(k + 1) % n];
        if (a.z >= 0) c.push_back(a);
        if ((a.z > 0 && b.z < 0) || (a.z < 0 && b.z > 0)) {
            const double u = a.z / (a.z - b.z);
            c.push_back({a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), 0.0});
        }
    }
    double hmin = 3.4028235e38, hmax = -3.4028235e38;
    for (const Vec3& p : c) {
        hmin = std::min(hmin, p.z);
        hmax = std::max(hmax, p.z);
    }
    if (c.empty() || hmax <= kHeightTolerance) return;
    XQV_POLCHK3(c);
    if (c.size() < 3) return;
    // Obstruction flags from the heights in building axes.
    const Face& tf = face(m, t.face);
    for (const Vec3& p : c) {
        const double z = t.origin.z + p.x * t.ex.z + p.y * t.ey.z + p.z * t.en.z;
        if (z > tf.zmin + kFlagTolerance) t.sky = true;
        if (z < tf.zmax - kFlagTolerance) t.ground = true;
    }
    const Vec3 nf = XQV_TRANSROT(t, first.N, false);
    ShadingPolygon front;
    front.corners.assign(c.rbegin(), c.rend());
    front.n = nf;
    front.source = f;
    ShadingPolygon back;
    back.corners = c;
    back.n = -1.0 * nf;
    back.source = f + 1;
    for (ShadingPolygon* s : {&front, &back}) {
        s->d = geom::dot(s->n, s->corners.front());
        s->hmin = hmin;
        s->hmax = hmax;
    }
    t.shading.push_back(std::move(front));
    t.shading.push_back(std::move(back));
}

Polygon2 planeOf(const Target& t, const Face& f) {
    Polygon2 p;
    for (const Vec3& c : f.corners) {
        const Vec3 q = XQV_TRANSROT(t, c);
        p.pts.push_back({q.x, q.y});
    }
    p.bound();
    return p;
}

// The pair of faces A and B in the pair list, or -1.
int findPair(const ShadeModel& m, int a, int b) {
    const auto it = m.pairIndex.find({std::min(a, b), std::max(a, b)});
    return it == m.pairIndex.end() ? -1 : it->second;
}

// The fault of WHO given side K, which the model has not; kept out of
// sideToFace, so that the lookup of every hour's sides is a few
// instructions where it is used.
[[noreturn, gnu::noinline, gnu::cold]] void sideNotInModel(const ShadeModel& m, int k,
                                                           const char* who) {
    throw FatalError(std::string(who) + ": side " + std::to_string(k) +
                     " is not in the shading model (" + std::to_string(m.sides()) + " sides)");
}

// The face (1-based) of the caller's side K; WHO names the asker in a fault.
inline int sideToFace(const ShadeModel& m, int k, const char* who) {
    if (k < 1 || k > m.sides()) sideNotInModel(m, k, who);
    return m.sideFace[static_cast<std::size_t>(k - 1)];
}

}  // namespace

Vec3 XQV_TRANSROT(const Target& t, Vec3 p, bool translate) {
    const Vec3 d = translate ? p - t.origin : p;
    Vec3 r{geom::dot(d, t.ex), geom::dot(d, t.ey), geom::dot(d, t.en)};
    if (translate && std::fabs(r.z) < kHeightTolerance) r.z = 0.0;
    return r;
}

Target XQV_SURFSYST(const ShadeModel& m, int i) {
    Target t;
    t.face = i;
    const Face& f = face(m, i);
    t.origin = f.corners.at(0);
    t.en = unit(f.N);
    t.ex = unit(f.corners.at(1) - f.corners.at(0));
    t.ey = geom::cross(t.en, t.ex);
    t.poly = planeOf(t, f);
    t.poly.source = i;
    // The element's hole, or the element around a hole: neither shades it.
    int partner = 0;
    if (f.holeLink > 0) {
        partner = elementOf(f.holeLink);
    } else {
        for (int h = 1; h <= m.faces(); ++h)
            if (face(m, h).holeLink == i) {
                partner = elementOf(h);
                t.hasHole = true;
                t.hole = planeOf(t, face(m, h));
                t.hole.source = h;
                break;
            }
    }
    const int own = elementOf(i);
    for (int s = 1; s + 1 <= m.faces(); s += 2)
        if (s != own && s != partner) XQV_SHADINGPOL(m, t, s);
    return t;
}

namespace {

// XQV_P1_SHADED_BY_P2, with the edge lines of the two projected polygons
// when they were made before (LINES1 and LINES2; null: made here).
bool shadedBy(const ShadeModel& m, const Target& t, const Projection& pr, int a, int b, Vec3 d,
              const EdgeLine* lines1, const EdgeLine* lines2) {
    const ShadingPolygon& s1 =
        t.shading[static_cast<std::size_t>(pr.shading[static_cast<std::size_t>(a)])];
    const ShadingPolygon& s2 =
        t.shading[static_cast<std::size_t>(pr.shading[static_cast<std::size_t>(b)])];
    // A hole lies in front of the element it is cut from.
    if (face(m, s2.source).holeLink == s1.source) return true;
    if (face(m, s1.source).holeLink == s2.source) return false;
    if (s1.hmax <= s2.hmin + kHeightTolerance) return false;
    thread_local Polygon2 r;
    const Polygon2& p1 = pr.polys[static_cast<std::size_t>(a)];
    const Polygon2& p2 = pr.polys[static_cast<std::size_t>(b)];
    const CutResult c =
        lines1 ? XQV_POLCUT(p1, lines1, p2, lines2, r, m.diag) : XQV_POLCUT(p1, p2, r, m.diag);
    const Polygon2* common = nullptr;
    switch (c.kind) {
        case Cut::Empty:
            return false;
        case Cut::First:
            common = &p1;
            break;
        case Cut::Second:
            common = &p2;
            break;
        case Cut::New:
            common = &r;
            break;
    }
    double cx = 0, cy = 0;
    for (const Point2& q : common->pts) {
        cx += q.x;
        cy += q.y;
    }
    cx /= static_cast<double>(common->pts.size());
    cy /= static_cast<double>(common->pts.size());
    // Where the ray from the centroid along D meets each plane.
    const Vec3 c0{cx, cy, 0.0};
    const double t1 = (s1.d - geom::dot(s1.n, c0)) / geom::dot(s1.n, d);
    const double t2 = (s2.d - geom::dot(s2.n, c0)) / geom::dot(s2.n, d);
    return t2 < t1;
}

}  // namespace

bool XQV_P1_SHADED_BY_P2(const ShadeModel& m, const Target& t, const Projection& pr, int a, int b,
                         Vec3 d) {
    return shadedBy(m, t, pr, a, b, d, nullptr, nullptr);
}

namespace {

// XQV_POLPROJ into PR, whose polygons' arrays are used again.
void project(const Target& t, Vec3 d, PolygonBudget& budget, const ShadeDiagnostics& diag,
             Projection& pr) {
    thread_local std::vector<Polygon2> spare;
    for (Polygon2& q : pr.polys) spare.push_back(std::move(q));
    pr.polys.clear();
    pr.shading.clear();
    double px, py;
    if (d.z > 0.001) {
        px = d.x / d.z;
        py = d.y / d.z;
    } else {
        px = d.x * 1e6;
        py = d.y * 1e6;
    }
    const double targetArea = XQV_POLAREA(t.poly);
    // Every projection is cut with the target: its edge lines are made once,
    // and the projection and the cut go to arrays kept from call to call.
    thread_local std::vector<EdgeLine> targetLines;
    targetLines.clear();
    appendEdgeLines(t.poly, targetLines);
    thread_local Polygon2 p, r;
    for (std::size_t k = 0; k < t.shading.size(); ++k) {
        const ShadingPolygon& s = t.shading[k];
        if (geom::dot(d, s.n) >= -0.001) continue;
        p.pts.clear();
        for (const Vec3& c : s.corners) {
            const Point2 q{c.x - px * c.z, c.y - py * c.z};
            if (!p.pts.empty()) {
                const Point2 l = p.pts.back();
                // The square settles all but distances near the limit.
                const double dx = q.x - l.x, dy = q.y - l.y, sq = dx * dx + dy * dy;
                if (sq < 0.9e-6 || (sq <= 1.1e-6 && std::hypot(dx, dy) < 0.001)) continue;
            }
            p.pts.push_back(q);
        }
        if (p.pts.size() <= 2) continue;
        const double a = XQV_POLAREA(p);
        if (a < -0.001) {
            p.bound();
            diag.error("a < 0 in xqv_polproj", &p);
            continue;
        }
        if (a <= 0.001) continue;
        p.bound();
        const CutResult c = XQV_POLCUT(p, t.poly, targetLines.data(), r, diag);
        const Polygon2* kept = nullptr;
        switch (c.kind) {
            case Cut::Empty:
                continue;
            case Cut::First:
                kept = &p;
                break;
            case Cut::Second:
                kept = &t.poly;
                break;
            case Cut::New:
                kept = &r;
                break;
        }
        if (c.area <= 0.001 * targetArea) continue;
        if (spare.empty()) {
            pr.polys.push_back(*kept);
        } else {
            pr.polys.push_back(std::move(spare.back()));
            spare.pop_back();
            pr.polys.back() = *kept;
        }
        pr.polys.back().source = s.source;
        budget.take(pr.polys.back());
        pr.shading.push_back(static_cast<int>(k));
    }
}

}  // namespace

Projection XQV_POLPROJ(const Target& t, Vec3 d, PolygonBudget& budget,
                       const ShadeDiagnostics& diag) {
    Projection pr;
    project(t, d, budget, diag, pr);
    return pr;
}

namespace {

// Puts the projected polygons in front-to-back order by insertion: each one
// goes before the first polygon already placed that it lies in front of.
// The polygons' edge lines, in the order that order() leaves them in, go to
// ORDERED.
void order(const ShadeModel& m, const Target& t, Projection& pr, Vec3 d,
           std::vector<EdgeLine>& ordered, std::vector<std::size_t>& orderedFirst) {
    const std::size_t n = pr.polys.size();
    // Each polygon is cut with many others: its edge lines are made once.
    thread_local std::vector<EdgeLine> lines;
    thread_local std::vector<std::size_t> first;
    lines.clear();
    first.clear();
    for (const Polygon2& p : pr.polys) {
        first.push_back(lines.size());
        appendEdgeLines(p, lines);
    }
    auto linesOf = [&](int k) { return lines.data() + first[static_cast<std::size_t>(k)]; };
    std::vector<int> placed;
    placed.reserve(n);
    for (std::size_t q = 0; q < n; ++q) {
        std::size_t pos = placed.size();
        const int qi = static_cast<int>(q);
        for (std::size_t k = 0; k < placed.size(); ++k)
            if (shadedBy(m, t, pr, placed[k], qi, d, linesOf(placed[k]), linesOf(qi))) {
                pos = k;
                break;
            }
        placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(pos), static_cast<int>(q));
    }
    // Into that order by swaps, which keep the polygons' arrays for the next
    // direction.
    thread_local std::vector<Polygon2> sorted;
    thread_local std::vector<int> shading;
    if (sorted.size() < n) sorted.resize(n);
    shading.clear();
    ordered.clear();
    orderedFirst.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(placed[i]);
        orderedFirst.push_back(ordered.size());
        ordered.insert(
            ordered.end(), lines.begin() + static_cast<std::ptrdiff_t>(first[k]),
            lines.begin() + static_cast<std::ptrdiff_t>(first[k] + pr.polys[k].pts.size()));
        std::swap(sorted[i], pr.polys[k]);
        shading.push_back(pr.shading[k]);
    }
    for (std::size_t i = 0; i < n; ++i) std::swap(pr.polys[i], sorted[i]);
    pr.shading.swap(shading);
}

}  // namespace

DirectionView viewAlong(const ShadeModel& m, const Target& t, Vec3 d) {
    DirectionView v;
    viewAlong(m, t, d, v);
    return v;
}

void viewAlong(const ShadeModel& m, const Target& t, Vec3 d, DirectionView& v) {
    PolygonBudget budget(m.diag);
    budget.take(t.poly);
    if (t.hasHole) budget.take(t.hole);
    project(t, d, budget, m.diag, v.projection);
    thread_local std::vector<EdgeLine> lines;
    thread_local std::vector<std::size_t> first;
    order(m, t, v.projection, d, lines, first);
    // The hole stands before everything: no part of the face lies there.
    thread_local std::vector<const Polygon2*> list;
    thread_local std::vector<const EdgeLine*> made;
    list.clear();
    made.clear();
    if (t.hasHole) {
        list.push_back(&t.hole);
        made.push_back(nullptr);
    }
    for (std::size_t j = 0; j < v.projection.polys.size(); ++j) {
        list.push_back(&v.projection.polys[j]);
        made.push_back(lines.data() + first[j]);
    }
    thread_local Occluders occ;
    occ.set(list, &made);
    const std::size_t offset = t.hasHole ? 1 : 0;
    v.target = XQV_SUNHIT(t.poly, occ, 0, occ.size());
    v.visible.resize(v.projection.polys.size());
    for (std::size_t j = 0; j < v.projection.polys.size(); ++j)
        v.visible[j] = XQV_SUNHIT(v.projection.polys[j], occ, 0, offset + j);
}

void XQV_VFA(ShadeModel& m, int i) {
    const std::size_t ix = static_cast<std::size_t>(i - 1);
    const Target t = XQV_SURFSYST(m, i);
    const Face& f = face(m, i);
    const double A = f.area;
    const double nz = t.en.z;
    m.skyFlag[ix] = t.sky;
    m.groundFlag[ix] = t.ground;
    m.shadedFlag[ix] = t.shaded();
    if (!t.sky) m.skyArea[ix] = (1.0 + nz) / 2.0 * A;
    if (!t.ground) m.groundArea[ix] = (1.0 - nz) / 2.0 * A;
    if (!t.shaded()) return;
    double skySum = 0, groundSum = 0;
    std::vector<double> sum(static_cast<std::size_t>(m.faces()), 0.0);
    // The grid's angles take pi itself, as kGridFactor does.
    for (int it = 0; it < kPolarSteps; ++it) {
        const double theta = (2.5 + 5.0 * it) * kPi / 180.0;
        const double w = std::sin(theta) * std::cos(theta);
        for (int ip = 0; ip < kAzimuthSteps; ++ip) {
            const double phi = (2.5 + 5.0 * ip) * kPi / 180.0;
            const Vec3 d{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                         std::cos(theta)};
            thread_local DirectionView v;
            viewAlong(m, t, d, v);
            const double u = d.x * t.ex.z + d.y * t.ey.z + d.z * t.en.z;
            if (u > 0) skySum += v.target * w;
            if (u < 0) groundSum += v.target * w;
            for (std::size_t j = 0; j < v.projection.polys.size(); ++j) {
                const int src = v.projection.polys[j].source;
                if (face(m, src).excluded) continue;
                sum[static_cast<std::size_t>(src - 1)] += v.visible[j] * w;
            }
        }
    }
    const double tol = 5e-7 * A;
    if (t.sky && kGridFactor * skySum > tol) m.skyArea[ix] = kGridFactor * skySum;
    if (t.ground && kGridFactor * groundSum > tol) m.groundArea[ix] = kGridFactor * groundSum;
    for (int s = 1; s <= m.faces(); ++s) {
        const double value = kGridFactor * sum[static_cast<std::size_t>(s - 1)];
        if (value <= tol) continue;
        const int k = findPair(m, s, i);
        if (k >= 0) {
            m.pairs[static_cast<std::size_t>(k)].value =
                0.5 * (m.pairs[static_cast<std::size_t>(k)].value + value);
        } else {
            if (static_cast<int>(m.pairs.size()) >= kMaxPairs)
                m.diag.limit("vfa_dim (xqvshade) exceeded",
                             "more than " + std::to_string(kMaxPairs) +
                                 " pairs of faces with a view factor");
            m.pairIndex[{std::min(s, i), std::max(s, i)}] = static_cast<int>(m.pairs.size());
            m.pairs.push_back({s, i, value});
        }
    }
}

void XQV_VF(ShadeModel& m, int i) {
    const std::size_t ix = static_cast<std::size_t>(i - 1);
    const Face& f = face(m, i);
    const double A = f.area;
    double R = A, S = 0;
    if (m.skyFlag[ix])
        S += m.skyArea[ix];
    else
        R -= m.skyArea[ix];
    if (m.groundFlag[ix])
        S += m.groundArea[ix];
    else
        R -= m.groundArea[ix];
    std::vector<ViewEntry> mine;
    for (const ViewPair& p : m.pairs) {
        if (p.a != i && p.b != i) continue;
        S += p.value;
        mine.push_back({i, p.a == i ? p.b : p.a, p.value});
    }
    if (!(S > 0.0) || !(A > 0.0)) {
        // Nothing seen in the samples: the closed-form factors stand.
        m.skyArea[ix] = (1.0 + f.N.z) / 2.0 * A;
        m.groundArea[ix] = (1.0 - f.N.z) / 2.0 * A;
        return;
    }
    const double fac = R / S;
    if (m.skyFlag[ix]) m.skyArea[ix] *= fac;
    if (m.groundFlag[ix]) m.groundArea[ix] *= fac;
    for (ViewEntry& e : mine) {
        if (static_cast<int>(m.entries.size()) >= kMaxViewEntries)
            m.diag.limit("vf_dim (xqvshade) exceeded",
                         "more than " + std::to_string(kMaxViewEntries) + " view-factor entries");
        e.factor *= fac / A;
        m.entries.push_back(e);
    }
}

void initShadeModel(ShadeModel& m, SurfaceData data, ShadeDiagnostics diag) {
    m = ShadeModel{};
    m.data = std::move(data);
    m.diag = std::move(diag);
    m.diag.title = m.data.title;
    const std::size_t n = m.data.faces.size();
    m.skyArea.assign(n, 0.0);
    m.groundArea.assign(n, 0.0);
    m.skyFlag.assign(n, 0);
    m.groundFlag.assign(n, 0);
    m.shadedFlag.assign(n, 0);
    m.incident.assign(n, 0.0);
    for (std::size_t s = 0; s + 1 < n; s += 2) {
        if (m.data.faces[s].kind == 0) continue;  // screens are no element of the thermal program
        m.sideFace.push_back(static_cast<int>(s) + 1);
        m.sideFace.push_back(static_cast<int>(s) + 2);
    }
    for (int i = 1; i <= m.faces(); ++i)
        if (!face(m, i).excluded) XQV_VFA(m, i);
    for (int i = 1; i <= m.faces(); ++i)
        if (m.shadedFlag[static_cast<std::size_t>(i - 1)]) XQV_VF(m, i);
}

void XQV_SHADE_INIT(ShadeModel& m, const std::filesystem::path& dat1, const SurfaceSources& src) {
    SurfaceData data = READ_SURFDATA(dat1, src);
    ShadeDiagnostics diag;
    diag.limitCode = src.limitCode;
    diag.report = src.report;
    initShadeModel(m, std::move(data), std::move(diag));
}

namespace {

// The direct values of face I for the sun's unit vector S: a venetian
// blind's follow from the sun's position (GET_SHDIR); every other face keeps
// its stored ones (a glazed face passes its beam on as beam and reflects it
// as its diffuse reflectance).
DirectOptics beamOptics(const ShadeModel& m, int i, Vec3 s) {
    const Face& f = face(m, i);
    if (f.kind == 0 && f.device > 0) return GET_SHDIR(m.data, i, s);
    return {f.tdd, f.tds, f.rdir, f.adir};
}

}  // namespace

void XQV_SHADE_HOUR(ShadeModel& m, int hour, const std::vector<std::array<double, 24>>& sunlit,
                    double dhi, double dni, Vec3 sun, double groundRefl) {
    const int n = m.faces();
    if (static_cast<int>(sunlit.size()) < n)
        throw FatalError("The solar data hold sunlit areas of " + std::to_string(sunlit.size()) +
                         " surfaces, the shading model has " + std::to_string(n) + " faces");
    if (hour < 1 || hour > 24)
        throw FatalError("Shading model: hour " + std::to_string(hour) + " is not 1 to 24");
    std::vector<double>& D = m.hourBeam;
    std::vector<double>& F = m.hourDiffuse;
    std::vector<double>& L = m.hourLeaving;
    // An excluded face's entries and irradiance are never written below (no
    // view entry leads to it), so they stay 0 from the first hour on; the
    // faces that take part are listed then.
    if (D.size() != static_cast<std::size_t>(n)) {
        D.assign(static_cast<std::size_t>(n), 0.0);
        F.assign(static_cast<std::size_t>(n), 0.0);
        L.assign(static_cast<std::size_t>(n), 0.0);
        m.hourFaces.clear();
        for (int i = 1; i <= n; ++i) {
            m.incident[static_cast<std::size_t>(i - 1)] = 0.0;
            if (!face(m, i).excluded) m.hourFaces.push_back(i - 1);
        }
    }
    for (const int i : m.hourFaces) {
        const std::size_t ix = static_cast<std::size_t>(i);
        D[ix] = dni * kSqFtToSqM * sunlit[ix][static_cast<std::size_t>(hour - 1)];
        F[ix] = dhi * m.skyArea[ix] + (dni * sun.z + dhi) * groundRefl * m.groundArea[ix];
        m.incident[ix] = F[ix];
    }
    for (int k = 1; k + 1 <= n; k += 2) {
        const std::size_t a = static_cast<std::size_t>(k - 1), b = a + 1;
        const Face& fa = face(m, k);
        const Face& fb = face(m, k + 1);
        // The beam on each face: what it reflects, and what it lets through
        // scattered, which leaves the other face as diffuse light.
        const DirectOptics oa = D[a] > 0.0 ? beamOptics(m, k, sun) : DirectOptics{};
        const DirectOptics ob = D[b] > 0.0 ? beamOptics(m, k + 1, sun) : DirectOptics{};
        if (!fa.excluded) L[a] = D[a] * oa.refl + F[a] * fa.rdif;
        if (!fb.excluded) L[b] = D[b] * ob.refl + F[b] * fb.rdif;
        if (!fa.excluded && !fb.excluded) {
            L[a] += D[b] * ob.tds + F[b] * fb.tdif;
            L[b] += D[a] * oa.tds + F[a] * fa.tdif;
        }
    }
    for (const ViewEntry& e : m.entries)
        m.incident[static_cast<std::size_t>(e.to - 1)] +=
            L[static_cast<std::size_t>(e.from - 1)] * e.factor;
    for (const int i : m.hourFaces) {
        const std::size_t ix = static_cast<std::size_t>(i);
        const double A = m.data.faces[ix].area;
        m.incident[ix] = !(A > 0.0) ? 0.0 : m.incident[ix] / A;
    }
}

double XQV_SHADE_INS(const ShadeModel& m, int k) {
    return m.incident[static_cast<std::size_t>(sideToFace(m, k, "xqv_shade_ins") - 1)];
}

SkyGround XQV_VFSKYGRD(const ShadeModel& m, int k) {
    const int i = sideToFace(m, k, "xqv_vfskygrd");
    const Face& f = face(m, i);
    if (f.excluded || !(f.area > 0.0)) return {};
    const std::size_t ix = static_cast<std::size_t>(i - 1);
    return {m.skyArea[ix] / f.area, m.groundArea[ix] / f.area};
}

}  // namespace zc::shade
