// 5.DAT: surfaces, zones and interior view factors, written by the
// view-factor program for the interior-radiation program. All lengths in
// feet, areas in square feet, volumes in cubic feet.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/unformatted.h"

namespace zc {

// Table sizes of the programs that read the file; a reader refuses larger
// counts as a bad file.
inline constexpr int kDat5MaxSurfaces = limits::kMaxSurfaces;
inline constexpr int kDat5MaxCorners = limits::kMaxCorners;
inline constexpr int kDat5MaxGridPoints = limits::kMaxGridPoints;
inline constexpr int kDat5MaxZones = limits::kMaxZoneNumber;
inline constexpr int kDat5MaxZoneSurfaces = limits::kMaxZoneSurfaces;
inline constexpr int kDat5MaxFactors = limits::kMaxFactors;

struct Dat5Surface {
    float normal[3] = {0, 0, 0};  // raw normal (edge 1 x edge 2), not normalised
    int corners = 0;
    float weight = 0;  // area per grid point
    int ng = 0;        // grid points
    float skyView = 0;
    float area = 0;
    int zone = 0;      // zone faced: -1 ground, 0 outdoors, 1.. a zone
    int position = 0;  // position in its zone's list (1-based)
    float origin[3] = {0, 0, 0};
    float frame[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // e1, e2, n
    std::vector<float> grid;                       // ng pairs (u, v)
    std::vector<float> local;                      // corners triples (u, v, w)
};

struct Dat5Zone {
    float centre[3] = {0, 0, 0};  // volume centroid
    float volume = 0;
    int offset = 0;             // start of the zone's block in the packed table
    std::vector<int> surfaces;  // surface numbers (1-based), NSV of them
    // NSV x NSV view factors, entry (j, k) at (j - 1) NSV + k - 1: the share
    // of the radiation leaving the k-th surface that reaches the j-th.
    std::vector<float> factors;
};

struct Dat5 {
    int gridSize = 8;
    std::vector<Dat5Surface> surfaces;
    std::vector<Dat5Zone> zones;  // zones 1 .. MAXVOL
};

// Writes the whole file. Throws std::runtime_error naming the file on failure.
void writeDat5(const std::filesystem::path& file, const Dat5& d);
// Reads the whole file. Throws FormatError naming the file and record when it
// is missing, short, or holds counts beyond the table sizes above.
Dat5 readDat5(const std::filesystem::path& file);

std::vector<std::string> dumpDat5(const Dat5& d);

}  // namespace zc
