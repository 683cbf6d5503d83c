// Surface set-up: frames, areas, centroids and integration grids of the
// surfaces, and the volumes and centres of the zones.
#pragma once

#include "calc/chain/zkf/model.h"
#include "calc/common/core/frame.h"
#include "calc/common/scratch/dat1.h"

namespace zkf {

// Error codes of the set-up.
inline constexpr int kErrNoView = -201;       // a surface sees no other surface of its zone
inline constexpr int kErrTinyArea = -202;     // area below 1e-6
inline constexpr int kErrNoGridPoint = -203;  // no integration point inside the outline
inline constexpr int kErrNoFrame = -204;      // first edge of zero length or first corners in line
inline constexpr int kErrCrossedOutline = -205;  // no start corner gives a positive area
inline constexpr int kErrSurfaceCount = -206;    // more than kMaxSurfaces surfaces
inline constexpr int kErrCornerCount = -207;     // fewer than 3 or more than kMaxCorners corners
inline constexpr int kErrZoneSurfaces = -208;    // more than kMaxZoneSurfaces surfaces in a zone
inline constexpr int kErrZoneNumber = -209;      // zone number above kMaxZoneNumber
inline constexpr int kErrFactorTable = -210;     // packed table beyond kMaxFactors entries
inline constexpr int kErrNoBalance = -211;       // the view factors of a zone do not settle
inline constexpr int kErrInput =
    -212;  // 1.DAT or DAT4.DAT cannot be read, or 1.DAT is inconsistent

// Reads the surfaces of 1.DAT into the model, checks the table sizes, builds
// every surface's frame, area and centroid and its integration grid (SRFINF
// with VALGEN). Throws zc::CalcError with the codes above.
void SRFINF(const zc::Dat1& input, Model& model);

// The integration grid of one surface (VALGEN): the centres of the 8 x 8
// cells over the bounds of its local corners that lie inside its outline;
// NUMBER names the surface in the error.
void VALGEN(Surface& s, int number);

// Block offsets, volumes and centres of the zones (VOLUME), with their
// listing lines.
void VOLUME(Model& model, zc::Listing& listing);

}  // namespace zkf
