// What the geometry of the scratch files requires, checked by their readers:
// normals and the rows of a surface's frame are unit vectors, a frame's rows
// are at right angles, a plane normal points along its frame's normal, areas
// are not negative. (That no real is an infinity or NaN the record reader
// sees to.) A fault throws FormatError naming the file, the record and the
// item, which the reading program reports with its own code.
#pragma once

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>

#include "calc/common/core/fortran_io.h"

namespace zc::geometry_checks {

// How far from 1 the length of a unit vector, and from 0 the cosine between
// two rows of a frame, may be: far beyond the rounding of 32-bit reals.
inline constexpr double kUnitTolerance = 1e-3;

inline double dot3(const float* a, const float* b) {
    return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

// A 32-bit real of a file in the shortest form that reads back to it.
inline std::string floatText(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

inline std::string vectorText(const float* v) {
    return "(" + floatText(v[0]) + ", " + floatText(v[1]) + ", " + floatText(v[2]) + ")";
}

[[noreturn]] inline void refuse(const std::filesystem::path& file, int record,
                                const std::string& what) {
    throw FormatError(file.filename().string() + " record " + std::to_string(record) + ": " + what);
}

// "item 5" or "items 7 to 9": the COUNT items of a record from FIRST.
inline std::string itemsText(int first, int count = 1) {
    if (count == 1) return "item " + std::to_string(first);
    return "items " + std::to_string(first) + " to " + std::to_string(first + count - 1);
}

// V, items FIRST to FIRST + 2 of the record, named WHAT ("the normal of
// element 3"), is a unit vector.
inline void checkUnit(const float* v, const std::filesystem::path& file, int record, int first,
                      const std::string& what) {
    const double len = std::sqrt(dot3(v, v));
    if (!(std::fabs(len - 1.0) <= kUnitTolerance))
        refuse(file, record,
               itemsText(first, 3) + ": " + what + " " + vectorText(v) +
                   " is not a unit vector (length " + floatText(float(len)) + ")");
}

// The frame record of SURFACE (1-based), its two in-plane axes and its
// normal row by row: unit vectors at right angles to each other.
inline void checkFrame(const float* frame, int surface, const std::filesystem::path& file,
                       int record) {
    const std::string of = " of surface " + std::to_string(surface);
    static const char* const rows[3] = {"the first axis", "the second axis", "the normal"};
    for (int k = 0; k < 3; ++k) checkUnit(frame + 3 * k, file, record, 3 * k + 1, rows[k] + of);
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            const double c = dot3(frame + 3 * a, frame + 3 * b);
            if (!(std::fabs(c) <= kUnitTolerance))
                refuse(file, record,
                       itemsText(3 * a + 1, 3) + " and " + std::to_string(3 * b + 1) + " to " +
                           std::to_string(3 * b + 3) + ": " + rows[a] + " and " + rows[b] + of +
                           " are not at right angles (cosine " + floatText(float(c)) + ")");
        }
}

// The plane normal of SURFACE (items 1 to 3 of its surface record, not of
// unit length) points along the unit normal of its frame.
inline void checkAlong(const float* raw, const float* unit, int surface,
                       const std::filesystem::path& file, int record) {
    const double len = std::sqrt(dot3(raw, raw));
    if (!(len > 0.0) || !(dot3(raw, unit) >= (1.0 - kUnitTolerance) * len))
        refuse(file, record,
               itemsText(1, 3) + ": the plane normal " + vectorText(raw) + " of surface " +
                   std::to_string(surface) + " does not point along the normal " +
                   vectorText(unit) + " of its frame");
}

// A size that cannot be negative (an area, a volume), item ITEM of the
// record, named WHAT ("the area of surface 2").
inline void checkNotNegative(float v, const std::string& what, const std::filesystem::path& file,
                             int record, int item) {
    if (!(v >= 0.0f))
        refuse(file, record, itemsText(item) + ": " + what + " is negative (" + floatText(v) + ")");
}

}  // namespace zc::geometry_checks
