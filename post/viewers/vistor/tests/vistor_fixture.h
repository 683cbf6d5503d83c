// Small DAT1.DAT files for the viewer, written in the geometry file's fixed
// columns: the element line (A10,6F10.2,2F5.2), the dimension and
// construction line (6F7.2,5F5.2) and the lines that follow by kind.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vistortest {

inline std::string f(double v, int w) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.2f", w, v);
    return text;
}

struct Element {
    std::string name;
    int shape;  // 1 to 5
    double tilt, azimuth, x, y, z;
    int front, back;
    std::vector<double> dims;  // six
    int kind;                  // 0 screen, 1 wall, 6 window
    int holeKind = -1;         // shape 3: the hole's kind
};

inline std::string element(const Element& e) {
    std::string name = e.name;
    name.resize(10, ' ');
    std::string s = name + f(e.shape, 10) + f(e.tilt, 10) + f(e.azimuth, 10) + f(e.x, 10) +
                    f(e.y, 10) + f(e.z, 10) + f(e.front, 5) + f(e.back, 5) + "\r\n";
    for (int i = 0; i < 6; ++i)
        s += f(i < static_cast<int>(e.dims.size()) ? e.dims[static_cast<std::size_t>(i)] : 0, 7);
    s += f(e.kind, 5) + f(e.kind == 6 ? 1 : 3, 5) + f(0.6, 5) + f(0.6, 5) + f(0, 5) + "\r\n";
    if (e.kind == 1) s += " .9  .9\r\n";
    if (e.kind != 0 && e.kind != 1) s += "3\r\n";
    if (e.shape == 3) {
        s +=
            f(e.holeKind, 5) + f(e.holeKind == 6 ? 1 : 3, 5) + f(0, 5) + f(0, 5) + f(0, 5) + "\r\n";
        if (e.holeKind == 1) s += " .9  .9\r\n";
        if (e.holeKind != 0 && e.holeKind != 1) s += "2\r\n";
    }
    return s;
}

inline std::string dat1(const std::string& title, int zones, const std::vector<Element>& elements) {
    std::string s =
        title + "\r\n" + f(zones, 7) + f(static_cast<double>(elements.size()), 7) + "\r\n";
    for (int z = 0; z < zones; ++z) s += f(1, 7) + "\r\n";
    for (int p = 0; p < zones * (zones - 1) / 2; ++p) s += f(0, 7) + f(0, 7) + "\r\n";
    for (const Element& e : elements) s += element(e);
    return s;
}

}  // namespace vistortest
