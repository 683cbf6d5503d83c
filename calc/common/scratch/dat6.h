// 6.DAT: zones, surfaces, radiation factors and element optics, written by
// the interior-radiation program for the thermal simulation. Shading screens
// are not in this file; surfaces and elements are numbered without them.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "calc/common/core/unformatted.h"

namespace zc {

struct Dat6Zone {
    float ref[3] = {0, 0, 0};   // volume centroid (ft)
    float volume = 0;           // ft3
    int offset = 0;             // block offset in the packed tables
    std::vector<int> surfaces;  // the zone's surface numbers, NSV of them
    // Per pair (l, p), l = 1..NSV, p = l..NSV in that order: RADF1 (ft2) and
    // RADF2 (Btu/(h R4)).
    std::vector<std::pair<float, float>> radf;
};

struct Dat6Element {
    float area = 0;               // area of the element's first surface (ft2)
    float normal[3] = {0, 0, 0};  // unit normal of the first surface
    // Opaque elements (kind 1): SEMIS1, SABS1, SEMIS2, SABS2.
    // Other kinds: SABS1, SABS2, STRANS1, STRANS2, SEMIS1, SEMIS2, SLWTR1,
    // SLWTR2, SEMIS2, SLWTR1, SLWTR2.
    std::vector<float> props;
};

struct Dat6 {
    std::vector<int> fluid;                          // per zone
    std::vector<std::pair<float, float>> zonePairs;  // (1,2), (1,3), ..., (2,3): length, area
    float dtstep = 1.0f;
    std::vector<int> szone, slocal;  // per surface: zone faced, position in its zone
    std::vector<Dat6Zone> zones;
    std::vector<Dat6Element> elements;
};

// The zone part: NZ, the fluids and the zone-pair records.
void writeDat6ZonePart(UnfWriter& w, const Dat6& d);
// The rest: the surface record, NZ, the zone sections and the element records.
void writeDat6Rest(UnfWriter& w, const Dat6& d);
// Reads a whole file; throws FormatError naming the record on a short file.
Dat6 readDat6(const std::filesystem::path& file);

// Text dump of the file's contents, for users and tests.
std::vector<std::string> dumpDat6(const Dat6& d);

}  // namespace zc
