// Lumetra's illuminance table: the illuminance field in memory tabled on a
// square grid of the room's plane, with a head that says what is tabled.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace comfortmap {

// What the table is made of: the parameters of the diagram whose field is
// in memory and the map geometry.
struct LuxTableInput {
    std::string title;
    int valueIndex = 3;
    int level = 8;  // tenths of a metre
    std::string dateLabel;
    int hour = 9;
    double directRad = 0.0;
    int clearLevel = 200, directEfficacy = 103, clearDiffuseEfficacy = 146,
        cloudyDiffuseEfficacy = 121;
    int tvisTsol = 100;
    int step = 1;
    bool grid = false;
    int gridDistance = 10;
    double lx = 0.0, ly = 0.0;  // the room's extents along axes 1 and 2
    bool rotated = false;
    double scale = 0.0;  // pixels per metre
};

// The table's lines (without line ends). LUX_AT_PIXEL gives the illuminance
// at a map pixel (column, row counted from 1).
std::vector<std::string> luxTableLines(const LuxTableInput& in,
                                       const std::function<double(int, int)>& luxAtPixel);

}  // namespace comfortmap
