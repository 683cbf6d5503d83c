// Surface sets for the tests, built the way the geometry decoder writes them:
// wall w has surface 2w-1 facing its front side and surface 2w, with the
// corners reversed, facing its back side; corners run counter-clockwise as
// seen from the side a surface faces.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "calc/common/scratch/dat1.h"

namespace zkf::test {

using Corner = std::array<double, 3>;

// Adds a wall whose back surface faces INSIDE with CORNERS (counter-clockwise
// seen from INSIDE) and whose front surface faces OUTSIDE.
inline void addWall(zc::Dat1& d, const std::vector<Corner>& corners, int outside, int inside) {
    zc::Dat1Surface front, back;
    front.zone = outside;
    front.skyView = outside == 0 ? 0.5 : 0.0;
    front.corners.assign(corners.rbegin(), corners.rend());
    back.zone = inside;
    back.corners = corners;
    d.surfaces.push_back(front);
    d.surfaces.push_back(back);
}

// A closed box [0, a] x [0, b] x [0, c] forming zone ZONE: floor (on the
// ground), ceiling, and the walls at x = 0, x = a, y = 0, y = b, all facing
// the outdoors on their other side. The inside surfaces are 2, 4, ..., 12 in
// that order; ORIGIN shifts the box.
inline zc::Dat1 boxCase(double a, double b, double c, int zone = 1, Corner origin = {0, 0, 0}) {
    zc::Dat1 d;
    d.title = "BOX       ";
    auto at = [&](double x, double y, double z) -> Corner {
        return {origin[0] + x, origin[1] + y, origin[2] + z};
    };
    addWall(d, {at(0, 0, 0), at(a, 0, 0), at(a, b, 0), at(0, b, 0)}, -1, zone);  // floor
    addWall(d, {at(0, 0, c), at(0, b, c), at(a, b, c), at(a, 0, c)}, 0, zone);   // ceiling
    addWall(d, {at(0, 0, 0), at(0, b, 0), at(0, b, c), at(0, 0, c)}, 0, zone);   // x = 0
    addWall(d, {at(a, 0, 0), at(a, 0, c), at(a, b, c), at(a, b, 0)}, 0, zone);   // x = a
    addWall(d, {at(0, 0, 0), at(0, 0, c), at(a, 0, c), at(a, 0, 0)}, 0, zone);   // y = 0
    addWall(d, {at(0, b, 0), at(a, b, 0), at(a, b, c), at(0, b, c)}, 0, zone);   // y = b
    return d;
}

// Closed-form factor between two directly opposed parallel rectangles a x b
// at the distance c.
inline double parallelRectangles(double a, double b, double c) {
    const double pi = 3.14159265358979;
    const double x = a / c, y = b / c;
    const double x2 = 1 + x * x, y2 = 1 + y * y;
    return 2.0 / (pi * x * y) *
           (std::log(std::sqrt(x2 * y2 / (x2 + y2 - 1))) +
            x * std::sqrt(y2) * std::atan(x / std::sqrt(y2)) +
            y * std::sqrt(x2) * std::atan(y / std::sqrt(x2)) - x * std::atan(x) - y * std::atan(y));
}

// Closed-form factor from a rectangle w x l to a perpendicular rectangle
// h x l sharing the edge l.
inline double perpendicularRectangles(double w, double h, double l) {
    const double pi = 3.14159265358979;
    const double W = w / l, H = h / l;
    const double W2 = W * W, H2 = H * H, S = std::sqrt(W2 + H2);
    const double term = std::log((1 + W2) * (1 + H2) / (1 + W2 + H2)) +
                        W2 * std::log(W2 * (1 + W2 + H2) / ((1 + W2) * (W2 + H2))) +
                        H2 * std::log(H2 * (1 + H2 + W2) / ((1 + H2) * (H2 + W2)));
    return (W * std::atan(1 / W) + H * std::atan(1 / H) - S * std::atan(1 / S) + term / 4) /
           (pi * W);
}

}  // namespace zkf::test
