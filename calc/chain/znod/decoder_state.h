// The decoder's working state: the current element, the counters and the
// surface table, owned by one decode() call and passed to its routines.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calc/chain/znod/znod.h"
#include "calc/common/core/fortran_io.h"

namespace znod {

// The integer part of a real read (truncation toward zero), kept within the
// range of a 32-bit integer so that no input value makes the conversion
// undefined; a value that is not a number gives 0.
inline int integerPart(double v) {
    if (!(v == v)) return 0;
    if (v > 2.0e9) return 2000000000;
    if (v < -2.0e9) return -2000000000;
    return static_cast<int>(std::trunc(v));
}

// The element being decoded (overwritten element by element). Lengths in
// feet once converted; zones, codes and kinds also as the reals read.
struct Element {
    std::string name;  // 10 characters
    double shape = 1.0;
    double zenith = 0.0, azimuth = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;     // origin
    double front = 0.0, back = 0.0;       // zones as read
    double dims[6] = {0, 0, 0, 0, 0, 0};  // A to F
    double kind = 0.0, key = 0.0, absFront = 0.0, absBack = 0.0, movIns = 0.0;
    double leakage = 0.0;  // l/s per m2
    int glass = 0;         // glass type of the extra type line
    double emit1 = 0.0, emit2 = 0.0;

    int shapeCode() const { return integerPart(shape); }
    // The shape the routines use: any code other than 1 to 5 is a rectangle.
    int effectiveShape() const {
        int s = shapeCode();
        return s >= 1 && s <= 5 ? s : 1;
    }
    int frontZone() const { return integerPart(front); }
    int backZone() const { return integerPart(back); }
    int kindCode() const { return integerPart(kind); }
    double A() const { return dims[0]; }
    double B() const { return dims[1]; }
    double C() const { return dims[2]; }
    double D() const { return dims[3]; }
    double E() const { return dims[4]; }
    double F() const { return dims[5]; }
};

// An extra type line follows the kinds 6 and 2 to 4 (compared as reals).
inline bool hasExtraTypeLine(double kind) {
    return kind == 6.0 || (kind >= 2.0 && kind <= 4.0);
}
// An emittance line follows every kind but 0 and 6.
inline bool hasEmittanceLine(double kind) {
    return kind != 0.0 && kind != 6.0;
}

// Reads dat1.dat with the context for messages: which element and which
// line. Every read error becomes a CalcError with code::kReadError.
class Dat1Input {
  public:
    explicit Dat1Input(zc::RecordReader& in) : in_(in) {}
    // What is being read, for messages: "element 3 (WALL1)" or "fluid of volume 2".
    void context(std::string what) { context_ = std::move(what); }
    std::string record();
    // The next record read in fixed columns; a record shorter than COLUMNS
    // (the columns its fields need) is a read error.
    zc::FixedRecord fixed(std::string_view format, std::size_t columns);
    // One free-format value (an integer may be written as a real).
    double listValue();
    void listValues(double& a, double& b);
    [[noreturn]] void fail(const std::string& detail) const;
    // The read error for a field that could not be read, or for a file that
    // ended inside a read.
    [[noreturn]] void failOn(const zc::FormatError& e) const;
    // The file ended before the current item, or inside it.
    [[noreturn]] void missing() const;
    [[noreturn]] void incomplete() const;

  private:
    zc::RecordReader& in_;
    std::string context_;
};

struct State {
    int comfortZone = -2;
    int nvol = 0, nelem = 0;
    int fluid[kMaxZones + 1] = {};
    int zoneSurfaces[kMaxZones + 1] = {};
    int shapeCount[6] = {};  // 1 to 5
    std::vector<zc::Dat1Surface> surfaces;
    int wallCounter = 0;  // last wall number used
    int walls = 0;        // walls including holes (counted before decoding)
    int screens = 0;
    int sequence = 1;  // element sequence number
    int holeToggle = -1;
    Element cur;
};

// Stops with the limit error when KIND (the element's, or its hole's: WHAT
// names which in the message) is outside 0 to 10, the kinds the chain knows.
void checkKind(const State& st, int kind, const char* what);

// The shape routine of the current element: its surfaces, its wall sections
// of the listing, its records of 2.DAT and 3.DAT (reads the hole lines of a
// rectangle with a hole).
void decodeShape(State& st, Dat1Input& in, Output& out);

// The wall's records of 2.DAT and 3.DAT and its kind in the listing.
void DRDATA(State& st, int wall, Output& out);

struct WallSize {
    double width = 0.0, height = 0.0, tilt = 0.0;
};
// The equivalent width, height (ft) and tilt (radians) of the current
// element's wall or, with HOLE, its hole.
WallSize WLT(const Element& e, bool hole);

}  // namespace znod
