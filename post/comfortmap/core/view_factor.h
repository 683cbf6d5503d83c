// What a small plane at a point of the comfort room sees: the room surfaces
// in the plane's local frame, their view factors, and the sun patches that
// windows throw onto the calculation plane.
#pragma once

#include <array>
#include <vector>

#include "calc/common/geom/geom.h"
#include "post/comfortmap/core/room.h"

namespace comfortmap {

using Vec3 = zc::geom::Vec3;

// Unit vector of direction D (1-6): +axis 1, +axis 2, +axis 3, -axis 1,
// -axis 2, -axis 3.
const Vec3& directionVector(int d);

// A surface as seen by a small plane at the origin facing +w: its normal's
// local components and its local box u (b[0]..b[3]), v (b[1]..b[4]), w
// (b[2]..b[5]).
struct LocalRect {
    Vec3 n{};
    std::array<double, 6> b{};
};

// Surface S seen from point P by a small plane facing direction D.
LocalRect surfaceFromPoint(int d, const RoomSurface& s, const Vec3& p);

// View factor from a small plane at the origin facing +w to the rectangle R;
// only the part in front of the plane (w >= 0) counts, and a point closer
// than 1 mm to the rectangle's plane is taken 1 mm from it.
double rectViewFactor(const LocalRect& r);

// View factors from point P facing direction D to every surface of ROOM,
// an opening's factor taken off the surface it lies in (never below 0).
void viewFactors(const ComfortRoom& room, const Vec3& p, int d, std::vector<double>& f);

// Size of a map in pixels and metres per pixel.
struct MapGeometry {
    int npx = 0;             // map pixels along room axis 2
    int npy = 0;             // map pixels along room axis 1
    int mapH = 0;            // the map's height on screen, pixels
    double pixelSize = 0.0;  // metres per pixel
};

// A sun patch on the calculation plane: four corners (axis-1, axis-2
// coordinates in metres, on whole pixels) and the window it comes through.
struct SunPatch {
    std::array<std::array<double, 2>, 4> c{};
    int window = -1;               // surface index
    std::array<double, 7> term{};  // per direction 1..6 at [0..5]; the mean at [6] (Ambiq)
};

// The sun direction in room axes (the hour's southward, eastward, vertical
// components turned by the room angle).
Vec3 sunInRoomAxes(const ComfortRoom& room, const ComfortHour& hour);

// The patches of the hour on the plane at height LEVELM (metres) with their
// corners only (terms 0): one per sunlit window (side 0, kind 6) whose top
// lies above the plane, dropped when it lies wholly outside the floor. No
// patch when the sun is down or there is no direct radiation.
std::vector<SunPatch> sunPatchGeometry(const ComfortRoom& room, const ComfortHour& hour,
                                       double levelM, double pixelSize);

// Index of the first patch that holds point (X1, X2) (metres), or -1.
int patchAt(const std::vector<SunPatch>& patches, double x1, double x2);

}  // namespace comfortmap
