/*
 * Works out how much of each room surface a small plane sees and where direct sun falls on the
 * calculation plane. For view factors, each surface box is moved into the plane's local frame,
 * clipped to the half space in front and integrated along its edges; openings are then taken off
 * their parent surface. For the sun, window corners are projected along the sun direction into
 * quadrilaterals, whose corner order the later point test relies on.
 */
#include "post/comfortmap/core/view_factor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/common/core/constants.h"

namespace comfortmap {

namespace {

// Rows u, v, w of the local frame of each direction: w is the facing direction.
constexpr std::array<std::array<Vec3, 3>, 6> kFrames{{
    {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
    {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
    {{{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}},
    {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
}};

// Must keep the order of the w rows in kFrames, since both tables are indexed by d - 1.
constexpr std::array<Vec3, 6> kDirections{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

constexpr double kEps = 0.001;  // metres

// The coordinate C, or 1 mm with C's sign (+ for 0) when it lies closer.
double clampDistance(double c) {
    // Callers divide by the result, so it must not be 0: -0.0004 becomes -0.001, and 0 becomes
    // 0.001.
    if (std::fabs(c) < kEps) return c < 0.0 ? -kEps : kEps;
    return c;
}

double onPixel(double x, double pixelSize) {
    return std::round(x / pixelSize) * pixelSize;
}

}  // namespace

const Vec3& directionVector(int d) {
    return kDirections[static_cast<std::size_t>(d - 1)];
}

// Each frame row picks one room axis, possibly negated, and a negated axis swaps low and high; min
// and max restore the order. For direction 4 a box from 1 to 3 on axis 1, seen from 5, gets w from
// 2 to 4.
LocalRect surfaceFromPoint(int d, const RoomSurface& s, const Vec3& p) {
    const auto& rows = kFrames[static_cast<std::size_t>(d - 1)];
    LocalRect r;
    const Vec3 lo{s.low[0] - p[0], s.low[1] - p[1], s.low[2] - p[2]};
    const Vec3 hi{s.high[0] - p[0], s.high[1] - p[1], s.high[2] - p[2]};
    for (std::size_t a = 0; a < 3; ++a) {
        r.n[a] = dot(rows[a], s.normal);
        const double l = dot(rows[a], lo), h = dot(rows[a], hi);
        r.b[a] = std::min(l, h);
        r.b[a + 3] = std::max(l, h);
    }
    return r;
}

double rectViewFactor(const LocalRect& r) {
    if (!(r.b[5] > 0.0)) return 0.0;
    const double umin = r.b[0], umax = r.b[3], vmin = r.b[1], vmax = r.b[4];
    const double wmin = std::max(r.b[2], 0.0), wmax = r.b[5];
    double sum = 0.0;
    if (r.n[2] > 0.0) {
        // Parallel to the plane, facing it, at distance w.
        const double z = std::max(kEps, wmin);
        // Equals 1 / sqrt(x^2 + z^2), one factor per edge. A rectangle from -1 to 1 in u and v at
        // distance 1 gives a sum of 3.48 and a view factor of 0.554.
        auto a = [z](double x) { return 1.0 / (z * std::sqrt(x * x / (z * z) + 1.0)); };
        const double au0 = a(umin), au1 = a(umax), av0 = a(vmin), av1 = a(vmax);
        sum = umin * au0 * (std::atan(vmin * au0) - std::atan(vmax * au0)) +
              umax * au1 * (std::atan(vmax * au1) - std::atan(vmin * au1)) +
              vmin * av0 * (std::atan(umin * av0) - std::atan(umax * av0)) +
              vmax * av1 * (std::atan(umax * av1) - std::atan(umin * av1));
    } else if (std::fabs(r.n[0]) > 0.0 || std::fabs(r.n[1]) > 0.0) {
        // Standing in a plane of constant u (or v): only its two edges
        // parallel to the plane add to the contour integral.
        const bool alongU = std::fabs(r.n[0]) > 0.0;
        const double c = clampDistance(alongU ? umin : vmin);
        const double far = alongU ? umax : vmax;
        const double lo = alongU ? vmin : umin, hi = alongU ? vmax : umax;
        // Has the magnitude 1 / sqrt(w^2 + c^2) and the sign of c. With c 1, v from -1 to 1 and w
        // from 0 to 2, b0 is 1, b1 is 0.447, the sum is -1.195 and the view factor 0.190; the sign
        // is dropped at the end.
        auto b = [c](double w) { return 1.0 / (c * std::sqrt(w * w / (c * c) + 1.0)); };
        const double b0 = b(wmin), b1 = b(wmax);
        sum = c * b0 * (std::atan(lo * b0) - std::atan(hi * b0)) +
              far * b1 * (std::atan(hi * b1) - std::atan(lo * b1));
    }
    return std::fabs(sum) * 0.5 / zc::kPi;
}

void viewFactors(const ComfortRoom& room, const Vec3& p, int d, std::vector<double>& f) {
    f.assign(room.surfaces.size(), 0.0);
    for (std::size_t k = 0; k < room.surfaces.size(); ++k) {
        const auto& s = room.surfaces[k];
        f[k] = rectViewFactor(surfaceFromPoint(d, s, p));
        if (s.parent >= 0) {
            auto& fm = f[static_cast<std::size_t>(s.parent)];
            // A parent must come before its openings in room.surfaces: a parent handled later
            // would overwrite this subtraction with its full factor. A wall of 0.30 with a window
            // of 0.08 keeps 0.22.
            fm = std::max(fm - f[k], 0.0);
        }
    }
}

// Turns only the horizontal part: at an angle of 90 degrees (1, 0, z) becomes (0, -1, z).
Vec3 sunInRoomAxes(const ComfortRoom& room, const ComfortHour& hour) {
    const double ca = std::cos(room.angle), sa = std::sin(room.angle);
    return {ca * hour.sun[0] + sa * hour.sun[1], -sa * hour.sun[0] + ca * hour.sun[1], hour.sun[2]};
}

std::vector<SunPatch> sunPatchGeometry(const ComfortRoom& room, const ComfortHour& hour,
                                       double levelM, double pixelSize) {
    std::vector<SunPatch> patches;
    const Vec3 S = sunInRoomAxes(room, hour);
    // The projection below divides by S[2], so a sun at or below the horizon must leave here.
    if (!(S[2] > 0.0) || !(hour.directRad > 0.0)) return patches;
    for (std::size_t k = 0; k < room.surfaces.size(); ++k) {
        const auto& s = room.surfaces[k];
        if (s.side != 0 || s.kind != 6 || s.dir == 0) continue;
        if (!(dot(S, s.normal) > 0.0) || !(s.high[2] - levelM > 0.0)) continue;
        // Heights are measured from the plane, and a window reaching below it is cut off there.
        const double hb = std::max(s.low[2] - levelM, 0.0), ht = s.high[2] - levelM;
        const double L1 = s.low[0], L2 = s.low[1], H1 = s.high[0], H2 = s.high[1];
        std::array<std::array<double, 2>, 4> c;
        // The first two corners belong to the lower edge, the last two to the upper. Each case
        // orders them so that the projected outline runs from axis 1 towards axis 2, the turning
        // sense patchAt tests for; another order would make it reject inside points.
        if (s.dir == 1 || s.dir == 2)
            c = {{{H1, L2}, {L1, H2}, {L1, H2}, {H1, L2}}};
        else if (s.dir == 3)
            c = {{{L1, L2}, {H1, L2}, {H1, H2}, {L1, H2}}};
        else
            c = {{{L1, H2}, {H1, L2}, {H1, L2}, {L1, H2}}};
        SunPatch patch;
        patch.window = static_cast<int>(k);
        double min1 = std::numeric_limits<double>::max(), max1 = -min1, min2 = min1, max2 = -min1;
        for (int i = 0; i < 4; ++i) {
            const double h = i < 2 ? hb : ht;
            // A corner moves away from the sun in proportion to its height: for S = (0.6, 0, 0.8)
            // and h 2 it shifts by 0.6 * 2 / 0.8 = 1.5 m.
            patch.c[static_cast<std::size_t>(i)][0] =
                onPixel(c[static_cast<std::size_t>(i)][0] - S[0] * h / S[2], pixelSize);
            patch.c[static_cast<std::size_t>(i)][1] =
                onPixel(c[static_cast<std::size_t>(i)][1] - S[1] * h / S[2], pixelSize);
            min1 = std::min(min1, patch.c[static_cast<std::size_t>(i)][0]);
            max1 = std::max(max1, patch.c[static_cast<std::size_t>(i)][0]);
            min2 = std::min(min2, patch.c[static_cast<std::size_t>(i)][1]);
            max2 = std::max(max2, patch.c[static_cast<std::size_t>(i)][1]);
        }
        if (min1 > room.lx || max1 < 0.0 || min2 > room.ly || max2 < 0.0) continue;
        patches.push_back(patch);
    }
    return patches;
}

int patchAt(const std::vector<SunPatch>& patches, double x1, double x2) {
    for (std::size_t p = 0; p < patches.size(); ++p) {
        const auto& c = patches[p].c;
        double min1 = c[0][0], max1 = c[0][0], min2 = c[0][1], max2 = c[0][1];
        for (const auto& q : c) {
            min1 = std::min(min1, q[0]);
            max1 = std::max(max1, q[0]);
            min2 = std::min(min2, q[1]);
            max2 = std::max(max2, q[1]);
        }
        // The strict box test also rejects patches that pixel rounding has flattened to a line,
        // which the edge test alone could let through.
        if (!(min1 < x1 && x1 < max1 && min2 < x2 && x2 < max2)) continue;
        bool inside = true;
        for (std::size_t i = 0; i < 4 && inside; ++i) {
            const auto& a = c[i];
            const auto& b = c[(i + 1) % 4];
            if ((x1 - a[0]) * (b[1] - a[1]) > (x2 - a[1]) * (b[0] - a[0])) inside = false;
        }
        if (inside) return static_cast<int>(p);
    }
    return -1;
}

}  // namespace comfortmap
