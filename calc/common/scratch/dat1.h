// 1.DAT: the surface polygons of a case, written by the geometry decoder
// (znod) for the geometric-factor program (zkf). Formatted text records:
//   title (A10)
//   NSURF and the corner count of every surface, 16I5, 16 numbers a line
//   per surface: its sky view factor (9F7.2, one value), the zone it faces
//   (16I5, one value), the x, y, z of its corners (9F7.2, nine a line).
// Lengths are in feet.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"

namespace zc {

inline constexpr const char* kDat1FileName = "1.DAT";

// What the corner fields (F7.2) can hold; a larger value would be written as
// asterisks and could not be read back.
inline constexpr double kDat1CoordMin = -999.99;
inline constexpr double kDat1CoordMax = 9999.99;

struct Dat1Surface {
    double skyView = 0.0;  // sky view factor
    int zone = 0;          // zone faced: -1 ground, 0 outdoors, 1 and above a zone
    std::vector<std::array<double, 3>> corners;  // x, y, z (ft)
};

struct Dat1 {
    std::string title;  // 10 characters
    std::vector<Dat1Surface> surfaces;
};

// The records of the file (without line ends).
std::vector<std::string> dat1Records(const Dat1& d);
// Writes the file (CR LF records).
void writeDat1(const std::filesystem::path& file, const Dat1& d);

// Reads the file. Throws FormatError naming the file and record on a short
// file, a bad field or a negative count.
Dat1 readDat1(RecordReader& in);
Dat1 readDat1(const std::filesystem::path& file);

}  // namespace zc
