// 2.DAT: the zones, zone pairs and wall optics of a case, written by the
// geometry decoder (znod) for the interior-radiation program (zpix).
// Formatted text records:
//   title (A10)
//   NVOL (1X,I4)
//   NVOL records: fluid code of zone 1, 2, ... (1X,I4)
//   NVOL(NVOL-1)/2 records, zone pairs (1,2), (1,3), ..., (2,3), ...:
//     length (ft) and area (ft2), 2F10.2
//   per wall, in wall order:
//     free format: kind, glass type (integers), W, H (ft), tilt (radians)
//     kind 1: F10.3 records, one value each: first (exterior) emittance,
//       front absorptance, second (interior) emittance, back absorptance,
//       movable-insulation flag
//     any other kind but 0: F10.3 records: construction key,
//       movable-insulation flag; then, for kind 6 and kinds 2 to 4, one
//       free-format record with the first and the second emittance
//   The walls run to the end of the file; a wall of kind 0 (shading screen)
//   has only its free-format record.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "calc/common/core/fortran_io.h"

namespace zc {

inline constexpr const char* kDat2FileName = "2.DAT";

// What the F10.3 fields of an opaque wall's emittances and absorptances hold.
inline constexpr double kDat2OpticsMin = -99999.999;
inline constexpr double kDat2OpticsMax = 999999.999;
// What the 2F10.2 fields of a zone pair's length and area hold.
inline constexpr double kDat2PairMin = -999999.99;
inline constexpr double kDat2PairMax = 9999999.99;

struct Dat2Wall {
    int kind = 0;
    int glassType = 0;
    double width = 0.0, height = 0.0;  // ft
    double tilt = 0.0;                 // radians
    // Kind 1 (opaque wall).
    double emit1 = 0.0;     // first emittance (exterior), also written for kinds 6 and 2 to 4
    double absFront = 0.0;  // front absorptance
    double emit2 = 0.0;     // second emittance (interior), also written for kinds 6 and 2 to 4
    double absBack = 0.0;   // back absorptance
    // Every kind but 0.
    double key = 0.0;     // construction key (kinds other than 0 and 1)
    double movIns = 0.0;  // movable-insulation flag
};

// True for the kinds whose wall carries the free-format emittance record.
inline bool dat2HasEmittanceRecord(int kind) {
    return kind == 6 || (kind >= 2 && kind <= 4);
}

struct Dat2 {
    std::string title;                                 // 10 characters
    int nvol = 0;                                      // number of zones as written in record 2
    std::vector<int> fluid;                            // per zone: 1 air, 2 water, 3 rock bed
    std::vector<std::pair<double, double>> zonePairs;  // per zone pair: length (ft), area (ft2)
    std::vector<Dat2Wall> walls;
};

// The records of one wall.
std::vector<std::string> dat2WallRecords(const Dat2Wall& w);
// The records of the file: title, NVOL, the fluid and pair records held, then the walls.
std::vector<std::string> dat2Records(const Dat2& d);
void writeDat2(const std::filesystem::path& file, const Dat2& d);

// Reads the file: the zone part, then walls up to the end of the file.
// Throws FormatError naming the file and record on a short file or a bad field.
Dat2 readDat2(RecordReader& in);
Dat2 readDat2(const std::filesystem::path& file);

}  // namespace zc
