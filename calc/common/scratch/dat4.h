// 4.DAT: an echo of the element input of a case, written by the geometry
// decoder (znod) for the record; no program reads it. Every value is as read
// from dat1.dat (metres, degrees). Formatted text records:
//   NELEM, NVOL (3F10.2)
//   per element: shape code, front zone, back zone (3F10.2); then one value
//     per record (F10.2): zenith, azimuth, x, y, z, A, B; C when the shape
//     code is at least 2; D and E when it is at least 3; F when it is 3 or
//     5; last the constant 3.00
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"

namespace zc {

inline constexpr const char* kDat4FileName = "4.DAT";

struct Dat4Element {
    double shape = 0.0, front = 0.0, back = 0.0;
    double zenith = 0.0, azimuth = 0.0;
    double origin[3] = {0.0, 0.0, 0.0};
    double dims[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // A to F
    double constant = 3.0;                            // always 3.00
};

struct Dat4 {
    double nelem = 0.0, nvol = 0.0;
    std::vector<Dat4Element> elements;
};

// The dimensions (of A to F) that the echo of an element of SHAPE carries.
std::vector<int> dat4DimensionIndices(int shape);

std::vector<std::string> dat4ElementRecords(const Dat4Element& e);
std::vector<std::string> dat4Records(const Dat4& d);
void writeDat4(const std::filesystem::path& file, const Dat4& d);

// Reads the file back (for tests and tools); elements up to the end of the
// file. Dimensions that the echo does not carry read as 0. Throws FormatError
// naming the file and record on a short element or a bad field.
Dat4 readDat4(RecordReader& in);
Dat4 readDat4(const std::filesystem::path& file);

}  // namespace zc
