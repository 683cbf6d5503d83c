/*
 * Builds the geometric model that the view factors need from the surfaces of the input. SRFINF
 * comes first: it frames each surface, enters it in its zone's list and, through VALGEN, lays the
 * integration points. VOLUME then uses those planes, areas and centroids to get zone volumes and
 * centres, and sets up the packed table with one square block per zone.
 */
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

[[noreturn]] void fail(int code, const std::string& message) {
    throw zc::CalcError(code, message, true);
}

// Frame, local corners, area and centroid of surface NUMBER; the start corner
// is moved round until the outline has a positive area in its own frame.
void frameSurface(Surface& s, int number) {
    using Status = zc::geom::OutlineFrame::Status;
    zc::geom::OutlineFrame f = zc::geom::outlineFrame(s.corners);
    switch (f.status) {
        case Status::NoFrame:
            throw zc::CalcError(kErrNoFrame, zc::kNoMessage, false);
        case Status::NoArea:
            fail(kErrTinyArea, zc::messageText("(A,I4)", "Surface number is : ", number));
        case Status::Crossed:
            fail(kErrCrossedOutline, zc::messageText("(A,I4)", "Surface number is : ", number));
        case Status::Framed:
            break;
    }
    // The plane has to be in place before the centroid is set, because toGlobal uses it to turn
    // the local centroid into building coordinates.
    s.plane = std::move(f.plane);
    s.rawNormal = f.rawNormal;
    s.area = f.area.area;
    s.centroid = s.plane.toGlobal(f.area.cu, f.area.cv);
}

}  // namespace

void VALGEN(Surface& s, int number) {
    zc::geom::GridPoints g = zc::geom::integrationPoints(s.plane.u, s.plane.v);
    // An empty grid must be caught here, as the weight below divides by the number of points.
    if (g.u.empty())
        fail(kErrNoGridPoint, zc::messageText("(A,I4)", "Surface number is : ", number));
    s.gridU = std::move(g.u);
    s.gridV = std::move(g.v);
    // Each point stands for an equal share, so the weights add up to the area: 12 ft2 over 48
    // points gives 0.25 each. The count comes from gridU, which must be filled first.
    s.weight = s.area / s.ng();
}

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
        // The zone list grows to the highest number met, so a first surface in zone 3 also creates
        // empty zones 1 and 2. Growing can move the zones in memory, so the reference is taken
        // afterwards.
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
        // A ground or outdoor surface takes the position of the last zone surface before it, or 0
        // if there was none: zones 1, 1, 0, 2 give positions 1, 2, 2, 1.
        s.position = lastPosition;
        s.corners.clear();
        for (const auto& c : in.corners) s.corners.push_back({c[0], c[1], c[2]});
        frameSurface(s, i);
    }
    // A zone of n surfaces needs n * n factors, so zones of 4 and 6 surfaces need 16 + 36 = 52.
    // The sum is checked before any grid is laid, and it bounds the int offsets in VOLUME.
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
        // Blocks follow each other in zone order: with zones of 4 and 6 surfaces they start at 0
        // and 16.
        z.offset = offset;
        offset += z.nsv() * z.nsv();
        double volume = 0;
        Vec3 sum;
        for (int s : z.surfaces) {
            const Surface& f = model.surface(s);
            // Each surface is the base of a pyramid with its tip at the building origin, and h is
            // its signed height along the normal. Normals pointing into the zone give a positive
            // volume. For a unit cube with a corner at the origin, three faces have h = 0 and
            // three have h = -1, adding 1/3 each. A pyramid's centroid lies 3/4 of the way to its
            // base, hence the factor 1/4 in the centre: sum is (-2, -2, -2), which gives (0.5,
            // 0.5, 0.5).
            const double h = dot(f.plane.n, f.plane.origin);
            volume -= h * f.area / 3.0;
            sum = sum + (h * f.area) * f.centroid;
        }
        z.volume = volume;
        // A zone without surfaces encloses nothing and has no centre.
        z.centre = volume != 0.0 ? (-1.0 / (4.0 * volume)) * sum : Vec3{};
        // Only the listing is metric; the model keeps feet.
        listing.lines(zc::fmt("(1X,'  VOL(',I2,')=',F9.1,'  CENTER=',3F8.2)", v,
                              volume * kCubicMetresPerCubicFoot, z.centre.x / kFeetPerMetre,
                              z.centre.y / kFeetPerMetre, z.centre.z / kFeetPerMetre));
    }
    model.packed.assign(static_cast<std::size_t>(offset), 0.0);
}

}  // namespace zkf
