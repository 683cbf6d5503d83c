// 3.DAT: the wall constructions and sizes of a case, written by the geometry
// decoder (znod) for the wall-response program (zcon). Formatted text records:
//   title (A10)
//   per wall, in wall order:
//     free format: kind, glass type (integers), W, H (ft), tilt (radians),
//       leakage (l/s per m2), x, y, z of the element's origin (ft), shape
//       code, C (ft)
//     kind other than 0: two I5 records, the construction key (integer part)
//       and the movable-insulation flag
//   last record: eleven integers -3 (free format)
// The walls are the elements in input order, a rectangle with a hole giving
// its wall and then its hole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"

namespace zc {

inline constexpr const char* kDat3FileName = "3.DAT";

struct Dat3Wall {
    int kind = 0;
    int glassType = 0;
    double width = 0.0, height = 0.0;    // ft
    double tilt = 0.0;                   // radians
    double leakage = 0.0;                // l/s per m2
    double origin[3] = {0.0, 0.0, 0.0};  // ft
    double shape = 0.0;                  // shape code as read
    double c = 0.0;                      // dimension C (ft)
    int key = 0;                         // construction key (kind other than 0)
    int movIns = 0;                      // movable-insulation flag (kind other than 0)
};

struct Dat3 {
    std::string title;  // 10 characters
    std::vector<Dat3Wall> walls;
    bool ended = true;  // the end record is written (a complete file)
};

// The records of one wall. Throws std::invalid_argument for a wall the
// reader could not read back: a negative kind (the end record's mark), a key
// or flag beyond five columns.
std::vector<std::string> dat3WallRecords(const Dat3Wall& w);
// The end record: eleven integers -3.
std::string dat3EndRecord();
// The records of the file: title, the walls and, when ENDED, the end record.
std::vector<std::string> dat3Records(const Dat3& d);
void writeDat3(const std::filesystem::path& file, const Dat3& d);

// Reads the walls up to the end record (a record whose kind is negative).
// Throws FormatError naming the file and record on a bad field or when the
// file ends before its end record.
Dat3 readDat3(RecordReader& in);
Dat3 readDat3(const std::filesystem::path& file);

}  // namespace zc
