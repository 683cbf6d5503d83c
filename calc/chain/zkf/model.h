// The data of one run of the view-factor program: the surfaces with their
// frames, areas, centroids and integration grids, the zones with their
// surface lists, volumes and centres, and the packed view-factor table.
#pragma once

#include <string>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/geom/geom.h"

namespace zkf {

using zc::geom::Vec3;

// Table sizes, and the conversions of the listing and the comfort section.
using zc::limits::kMaxCorners;
using zc::limits::kMaxFactors;
using zc::limits::kMaxSurfaces;
using zc::limits::kMaxZoneNumber;
using zc::limits::kMaxZoneSurfaces;
using zc::units::kCubicMetresPerCubicFoot;
using zc::units::kFeetPerMetre;
using zc::units::kSqFeetPerSqMetre;
// Cells per side of the integration grid of a surface.
inline constexpr int kGridSize = zc::limits::kGridCells;

struct Surface {
    double skyView = 0;
    int zone = 0;               // -1 ground, 0 outdoors, 1.. a zone
    int position = 0;           // position in its zone's list (1-based)
    std::vector<Vec3> corners;  // as read (ft)
    // Frame (origin = the start corner after any rotation, e1 along the
    // first edge, n the unit normal, e2 = n x e1) and the corners as read in
    // local coordinates.
    zc::geom::PlaneSurface plane;
    Vec3 rawNormal;  // first edge x second edge, not normalised
    double area = 0;
    Vec3 centroid;                     // building coordinates
    std::vector<double> gridU, gridV;  // integration points in the local plane
    double weight = 0;                 // area per integration point

    int ng() const { return static_cast<int>(gridU.size()); }
};

struct Zone {
    std::vector<int> surfaces;  // surface numbers (1-based), in input order
    int offset = 0;             // start of the zone's block in the packed table
    double volume = 0;          // ft3
    Vec3 centre;                // volume centroid (ft)

    int nsv() const { return static_cast<int>(surfaces.size()); }
};

// What follows an element's name for the wall of its hole.
inline constexpr const char* kHoleOfElement = ", its hole";

struct Model {
    std::string title;
    std::vector<Surface> surfaces;  // surface i at index i - 1
    std::vector<Zone> zones;        // zone v at index v - 1, v = 1 .. MAXVOL
    std::vector<double> packed;     // the view factors of all zones
    // The building element of each wall (wall w at index w - 1) as the case
    // preparation names it ("SURFACE.INP, line 241, element 9 (Roof-2)"),
    // for the messages, the hole of an element with kHoleOfElement after it;
    // empty when the prepared geometry does not tell.
    std::vector<std::string> wallElements;

    int maxvol() const { return static_cast<int>(zones.size()); }
    Surface& surface(int s) { return surfaces[static_cast<std::size_t>(s - 1)]; }
    const Surface& surface(int s) const { return surfaces[static_cast<std::size_t>(s - 1)]; }
    Zone& zone(int v) { return zones[static_cast<std::size_t>(v - 1)]; }
    const Zone& zone(int v) const { return zones[static_cast<std::size_t>(v - 1)]; }
    // The element of wall W, or nothing.
    const std::string* wallElement(int w) const {
        return w >= 1 && w <= static_cast<int>(wallElements.size())
                   ? &wallElements[static_cast<std::size_t>(w - 1)]
                   : nullptr;
    }
};

}  // namespace zkf
