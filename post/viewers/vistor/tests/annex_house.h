// A house with a lower annex whose shed roof meets the house's east wall
// (a T-junction), as surfaces in space, and the small vector helpers of the
// viewer's tests that work on it.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "post/viewers/vistor/view_model.h"

namespace vistortest {

using vistor::Rotation;
using vistor::Surface;
using vistor::Vec3;

inline Vec3 mul(const Rotation& r, const Vec3& v) {
    return {r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
            r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
            r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z};
}
// The normal of a planar polygon by Newell's sums (its length is twice the area).
inline Vec3 newell(const std::vector<Vec3>& p) {
    Vec3 n;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Vec3& a = p[k];
        const Vec3& b = p[(k + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Both faces of an element with the corners CORNERS: the one whose normal
// points to OUTWARD first (toward zone OUTER, 0 outdoors), its corners
// counter-clockwise seen from there, then the one toward zone INNER.
inline void element(std::vector<Surface>& s, std::vector<Vec3> corners, const Vec3& outward,
                    int inner = 1, int outer = 0) {
    Vec3 n = newell(corners);
    if (n.x * outward.x + n.y * outward.y + n.z * outward.z < 0) {
        std::reverse(corners.begin(), corners.end());
        n = newell(corners);
    }
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    Surface front;
    front.kind = 1;
    front.zone = outer;
    front.name = std::to_string(s.size() + 1);
    front.normal = {n.x / len, n.y / len, n.z / len};
    front.corners = corners;
    Surface back = front;
    back.name = std::to_string(s.size() + 2);
    back.normal = {-front.normal.x, -front.normal.y, -front.normal.z};
    back.zone = inner;
    std::reverse(back.corners.begin(), back.corners.end());
    s.push_back(front);
    s.push_back(back);
}

// A gable house 10 x 8 m (eaves at 3 m, ridge at 5 m along x, y to the
// north) and a lower annex to the east, 3 m wider to the south, under a
// shed roof that meets the house's east wall at 2.8 m: a T-junction. The
// roof's north corner at the wall lies 3.5e-5 beyond the wall's north edge,
// as the geometry file's two decimals may put it.
inline std::vector<Surface> houseWithAnnex() {
    std::vector<Surface> s;
    const double e = 3.5e-5;
    element(s, {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}}, {0, -1, 0});           // south wall
    element(s, {{0, 8, 0}, {10, 8, 0}, {10, 8, 3}, {0, 8, 3}}, {0, 1, 0});            // north wall
    element(s, {{0, 0, 0}, {0, 8, 0}, {0, 8, 3}, {0, 4, 5}, {0, 0, 3}}, {-1, 0, 0});  // west gable
    element(s, {{10, 0, 0}, {10, 8, 0}, {10, 8, 3}, {10, 4, 5}, {10, 0, 3}}, {1, 0, 0}, 1,
            2);  // east gable, to the annex
    element(s, {{0, 0, 3}, {10, 0, 3}, {10, 4, 5}, {0, 4, 5}}, {0, -1, 2});  // south roof
    element(s, {{0, 8, 3}, {10, 8, 3}, {10, 4, 5}, {0, 4, 5}}, {0, 1, 2});   // north roof
    element(s, {{0, 0, 0}, {10, 0, 0}, {10, 8, 0}, {0, 8, 0}}, {0, 0, -1});  // floor
    element(s, {{10, -3, 0}, {16, -3, 0}, {16, -3, 2.2}, {10, -3, 2.8}}, {0, -1, 0},
            2);  // annex south wall
    element(s, {{10, 8, 0}, {16, 8, 0}, {16, 8, 2.2}, {10, 8, 2.8}}, {0, 1, 0},
            2);  // annex north wall
    element(s, {{16, -3, 0}, {16, 8, 0}, {16, 8, 2.2}, {16, -3, 2.2}}, {1, 0, 0},
            2);  // annex east wall
    element(s, {{10, -3, 0}, {10, 0, 0}, {10, 0, 2.8}, {10, -3, 2.8}}, {-1, 0, 0},
            2);  // annex west wall
    element(s, {{10, -3, 2.8}, {16, -3, 2.2}, {16, 8, 2.2}, {10, 8 + e, 2.8}}, {0.1, 0, 1},
            2);                                                                     // annex roof
    element(s, {{10, -3, 0}, {16, -3, 0}, {16, 8, 0}, {10, 8, 0}}, {0, 0, -1}, 2);  // annex floor
    return s;
}

}  // namespace vistortest
