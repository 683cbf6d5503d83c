#include "calc/chain/zkf/surfaces.h"

#include <algorithm>
#include <cmath>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/status.h"

namespace zkf {

using zc::geom::cross;
using zc::geom::dot;
using zc::geom::norm;

namespace {

// Areas below this (ft2) are taken as none.
constexpr double kMinArea = 1e-6;
// Sine of the angle between the first two edges below which the first three
// corners count as lying on one line: coordinates carry two decimals, so a
// real turn is far larger, and a smaller one would give a normal of rounding
// noise.
constexpr double kInLineSine = 1e-12;

[[noreturn]] void fail(int code, const std::string& message) {
    throw zc::CalcError(code, message, true);
}

}  // namespace

bool TRNSFM(const std::vector<Vec3>& polygon, zc::geom::PlaneSurface& plane, Vec3& rawNormal) {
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

void VALGEN(Surface& s, int number) {
    const auto& u = s.plane.u;
    const auto& v = s.plane.v;
    const auto [umin, umax] = std::minmax_element(u.begin(), u.end());
    const auto [vmin, vmax] = std::minmax_element(v.begin(), v.end());
    // The centres of an 8 x 8 grid over the bounding box. A narrow outline,
    // such as the frame of a wall whose window leaves less than a cell on
    // every side, may hold none of them: the grid is then refined (16, 32,
    // 64 cells a side) until some centre lies inside, and at most 64 of the
    // centres found are kept, evenly spread over their order.
    s.gridU.clear();
    s.gridV.clear();
    for (int cells = kGridSize; cells <= 8 * kGridSize && s.gridU.empty(); cells *= 2) {
        const double du = (*umax - *umin) / cells;
        const double dv = (*vmax - *vmin) / cells;
        std::vector<double> pu, pv;
        for (int a = 1; a <= cells; ++a) {
            for (int b = 1; b <= cells; ++b) {
                const double cu = *umin + (a - 0.5) * du;
                const double cv = *vmin + (b - 0.5) * dv;
                if (zc::geom::INTER(cu, cv, u, v) == 1) {
                    pu.push_back(cu);
                    pv.push_back(cv);
                }
            }
        }
        const std::size_t keep = std::min<std::size_t>(pu.size(), kGridSize * kGridSize);
        for (std::size_t k = 0; k < keep; ++k) {
            const std::size_t at = k * pu.size() / keep;
            s.gridU.push_back(pu[at]);
            s.gridV.push_back(pv[at]);
        }
    }
    if (s.gridU.empty())
        fail(kErrNoGridPoint, zc::messageText("(A,I4)", "Surface number is : ", number));
    s.weight = s.area / s.ng();
}

namespace {

// Frame, local corners, area and centroid of surface NUMBER; the start corner
// is moved round until the outline has a positive area in its own frame.
void frameSurface(Surface& s, int number) {
    std::vector<Vec3> work = s.corners;
    const std::size_t n = work.size();
    for (std::size_t turn = 0; turn < n; ++turn) {
        zc::geom::PlaneSurface plane;
        Vec3 raw;
        if (!TRNSFM(work, plane, raw)) {
            if (turn == 0) throw zc::CalcError(kErrNoFrame, zc::kNoMessage, false);
            // A later start corner between two edges in line gives no frame: try the next.
            CYCLY(work);
            continue;
        }
        plane.u.clear();
        plane.v.clear();
        plane.w.clear();
        for (const Vec3& c : s.corners) {
            const Vec3 l = plane.toLocal(c);
            plane.u.push_back(l.x);
            plane.v.push_back(l.y);
            plane.w.push_back(l.z);
        }
        const AreaCentroid ac = AREAS(plane.u, plane.v);
        if (std::fabs(ac.area) < kMinArea)
            fail(kErrTinyArea, zc::messageText("(A,I4)", "Surface number is : ", number));
        if (ac.area > 0) {
            s.plane = plane;
            s.rawNormal = raw;
            s.area = ac.area;
            s.centroid = plane.toGlobal(ac.cu, ac.cv);
            return;
        }
        CYCLY(work);
    }
    // Every start corner turns the wrong way: the outline crosses itself.
    fail(kErrCrossedOutline, zc::messageText("(A,I4)", "Surface number is : ", number));
}

}  // namespace

void SRFINF(const zc::Dat1& input, Model& model) {
    model.title = input.title;
    model.surfaces.clear();
    model.zones.clear();
    model.packed.clear();
    const int nsurf = static_cast<int>(input.surfaces.size());
    if (nsurf > kMaxSurfaces)
        fail(kErrSurfaceCount, zc::messageText("(2(A,I4))", "Number of surfaces is : ", nsurf,
                                               " Max surfaces is : ", kMaxSurfaces));
    model.surfaces.resize(static_cast<std::size_t>(nsurf));
    int lastPosition = 0;
    for (int i = 1; i <= nsurf; ++i) {
        const zc::Dat1Surface& in = input.surfaces[static_cast<std::size_t>(i - 1)];
        Surface& s = model.surface(i);
        const int corners = static_cast<int>(in.corners.size());
        if (corners < 3 || corners > kMaxCorners)
            fail(kErrCornerCount, zc::messageText("(2(A,I4))", "Surface number is : ", i,
                                                  " Number of corners is : ", corners));
        if (in.zone > kMaxZoneNumber)
            fail(kErrZoneNumber,
                 zc::messageText("(2(A,I4))", "Surface number is : ", i, " Volume is : ", in.zone));
        s.skyView = in.skyView;
        s.zone = in.zone;
        if (s.zone > model.maxvol()) model.zones.resize(static_cast<std::size_t>(s.zone));
        if (s.zone >= 1) {
            Zone& z = model.zone(s.zone);
            if (z.nsv() >= kMaxZoneSurfaces)
                fail(kErrZoneSurfaces, zc::messageText("(3(A,I3))", "Volume is : ", s.zone,
                                                       " Number of surfaces is : ", z.nsv() + 1,
                                                       " Max surfaces is : ", kMaxZoneSurfaces));
            z.surfaces.push_back(i);
            lastPosition = z.nsv();
        }
        s.position = lastPosition;
        s.corners.clear();
        for (const auto& c : in.corners) s.corners.push_back({c[0], c[1], c[2]});
        frameSurface(s, i);
    }
    long long factors = 0;
    for (const Zone& z : model.zones) factors += static_cast<long long>(z.nsv()) * z.nsv();
    if (factors > kMaxFactors)
        fail(kErrFactorTable, zc::messageText("(2(A,I5))", "Number of view factors is : ", factors,
                                              " Max is : ", kMaxFactors));
    for (int i = 1; i <= nsurf; ++i) VALGEN(model.surface(i), i);
}

void VOLUME(Model& model, zc::Listing& listing) {
    int offset = 0;
    for (int v = 1; v <= model.maxvol(); ++v) {
        Zone& z = model.zone(v);
        z.offset = offset;
        offset += z.nsv() * z.nsv();
        double volume = 0;
        Vec3 sum;
        for (int s : z.surfaces) {
            const Surface& f = model.surface(s);
            const double h = dot(f.plane.n, f.plane.origin);
            volume -= h * f.area / 3.0;
            sum = sum + (h * f.area) * f.centroid;
        }
        z.volume = volume;
        // A zone without surfaces encloses nothing and has no centre.
        z.centre = volume != 0.0 ? (-1.0 / (4.0 * volume)) * sum : Vec3{};
        listing.lines(zc::fmt("(1X,'  VOL(',I2,')=',F9.1,'  CENTER=',3F8.2)", v,
                              volume * kCubicMetresPerCubicFoot, z.centre.x / kFeetPerMetre,
                              z.centre.y / kFeetPerMetre, z.centre.z / kFeetPerMetre));
    }
    model.packed.assign(static_cast<std::size_t>(offset), 0.0);
}

}  // namespace zkf
