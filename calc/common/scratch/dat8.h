// 8.DAT: wall response data and element records, written by the wall
// response program for the thermal simulation. Per wall type the order N of
// its node model and, for N > 0, the segment conductances, node capacities
// and one-hour step matrices; then one record per element that is not a
// shading screen, in element order. There is no end record: the element
// records run to the end of the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/unformatted.h"

namespace zc {

// The highest order a reader accepts (the thermal program's node table).
inline constexpr int kDat8MaxOrder = limits::kMaxWallOrder;

struct Dat8Wall {
    int order = 0;           // N, 0 = massless wall
    std::vector<float> wa1;  // N+1 segment conductances, Btu/(h ft2 F)
    std::vector<float> wa2;  // N node capacities, Btu/(ft2 F)
    std::vector<float> wa3;  // N x N node step matrix, row by row
    std::vector<float>
        wb1;  // N x 2 weights of outer/inner surface at the end of the hour, row by row
    std::vector<float> wb2;  // N x 2 the same at the start of the hour
};

struct Dat8Element {
    int etype = 0;    // kind
    float eu = 0;     // U-value, Btu/(h ft2 F)
    int wallno = 0;   // wall type of a kind-1 element, else 0
    int hasmi = 0;    // movable-insulation flag
    int wintype = 0;  // glass type
    float ewidth = 0, eheight = 0, etilt = 0, leak = 0;
    float ecorner[3] = {0, 0, 0};
    float form = 0, sill = 0;
};

struct Dat8 {
    std::string title;  // 10 characters
    std::vector<Dat8Wall> walls;
    std::vector<Dat8Element> elements;
};

// Record 1, the case title.
void writeDat8Title(UnfWriter& w, const std::string& title);
// Everything after the title: the wall count, the wall records and the
// element records. Throws std::invalid_argument when a wall's arrays do not
// match its order.
void writeDat8Body(UnfWriter& w, const Dat8& d);
// Reads a whole file; throws FormatError naming the record on a short or
// inconsistent file.
Dat8 readDat8(const std::filesystem::path& file);

// Text dump of the file's contents, for users and tests.
std::vector<std::string> dumpDat8(const Dat8& d);

}  // namespace zc
