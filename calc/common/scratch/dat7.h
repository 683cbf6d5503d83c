// 7.DAT: surface geometry and element optics of all surfaces (shading
// screens included), written by the interior-radiation program for the solar
// program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/core/unformatted.h"

namespace zc {

struct Dat7Surface {
    float normal[3] = {0, 0, 0};  // raw plane normal
    int corners = 0;
    float weight = 0;  // area per grid point (ft2)
    int zone = 0;      // zone faced
    int ng = 0;        // grid points
    float area = 0;    // ft2
    float origin[3] = {0, 0, 0};
    float frame[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // e1, e2, n
    std::vector<float> grid;                       // ng pairs (u, v)
    std::vector<float> local;                      // corners triples (u, v, w)
};

struct Dat7Element {
    int kind = 0, movins = 0, glass = 0;
    float width = 0, height = 0, tilt = 0;
    // Kinds other than 0 and 1: SABS1, SABS2, STRANS1, STRANS2, SEMIS1,
    // SEMIS2, SLWTR1, SLWTR2.
    float props[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

struct Dat7 {
    std::string title;  // 10 characters
    std::vector<Dat7Surface> surfaces;
    int nz = 0;
    std::vector<Dat7Element> elements;  // surfaces.size() / 2 of them
};

void writeDat7Title(UnfWriter& w, const std::string& title);
// Everything after the title.
void writeDat7Body(UnfWriter& w, const Dat7& d);
Dat7 readDat7(const std::filesystem::path& file);

std::vector<std::string> dumpDat7(const Dat7& d);

}  // namespace zc
