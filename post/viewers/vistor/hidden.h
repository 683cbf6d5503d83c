// The picture of the surfaces: rotated into the viewing direction, the faces
// turned away dropped, the rest ordered from back to front with the overlap
// of their projections, and the colour each face is painted in.
#pragma once

#include <array>
#include <iosfwd>
#include <vector>

#include "post/viewers/vistor/view_model.h"

namespace vistor {

inline constexpr int kMaxFaces = 201;  // with one for the overlap
inline constexpr int kMaxPoints = 1010;

struct Face {
    int surface = 0;  // index into the surfaces
    int host = -1;    // an opening: the index of its host's face
    Vec3 normal;      // rotated
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
    double a = 0, b = 0, d = 0;  // its plane: z = d - a x - b y
    Vec3 first;                  // its first rotated corner
    std::vector<Point2> points;  // projected corners, counter-clockwise
};

struct Scene {
    std::vector<Face> faces;
    int NFACE_MAIN = 0;      // the ordinary faces; the openings follow
    std::vector<int> order;  // face indices, back to front
};

// The faces that look at the viewer: the ordinary surfaces first, then the
// openings whose host became a face. Throws ViewerStop beyond the tables.
Scene transformSurfaces(const std::vector<Surface>& surfaces, const Rotation& r);

// The overlap of the projections of faces F and G: its corners, or nothing.
// A walk that cannot start, close or find its crossing, or that gives a
// negative area, counts as no overlap and is noted on NOTES.
struct Overlap {
    bool overlaps = false;
    std::vector<Point2> corners;
};
Overlap polcut(const Face& f, const Face& g, std::ostream& notes);

// Orders the faces of SCENE from back to front; each opening follows its host.
void DRAW_SCENE(Scene& scene, std::ostream& notes);

// The fill colour of a face of SURFACE (red, green, blue).
using Colour = std::array<int, 3>;
Colour faceColour(const Surface& surface, bool highlighted);

}  // namespace vistor
