// Small numeric and unit helpers of the calculation programs.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "calc/common/core/frame.h"

namespace zc {

// Solves A·X = B for a square matrix A of order N stored column by column
// (element (i, j) at (j-1)·N + i - 1) with the library's linear solver
// (decomposition with row pivoting). A and B are not changed. Throws
// std::invalid_argument when the spans are too short and std::domain_error
// when A is singular, instead of returning infinities.
void MATRIXSOLV(std::span<const double> a, std::span<const double> b, int n, std::span<double> x);

// VALUE converted from its internal English unit into the SI unit UNIT
// ("C", "K", "F", "m", "m2", ..., "W/m2K"; trailing blanks ignored). Throws
// std::invalid_argument naming a unit that is not in the table.
double SORTCONV(std::string_view unit, double value);

// A unit of SORTCONV's table looked up once, for conversions made again and
// again: SORTCONV(SortconvUnit("m"), v) is SORTCONV("m", v), the same
// arithmetic without comparing unit texts.
class SortconvUnit {
  public:
    // Throws std::invalid_argument as SORTCONV does for a unit not in the table.
    explicit SortconvUnit(std::string_view unit);
    double convert(double v) const {
        switch (kind_) {
            case Kind::Celsius:
                return (v - 32.0) * 5.0 / 9.0;
            case Kind::Kelvin:
                return (v - 32.0) * 5.0 / 9.0 + 273.15;
            case Kind::Fahrenheit:
                return v * 9.0 / 5.0 + 32.0;
            case Kind::Factor:
                break;
        }
        return v * factor_;
    }

  private:
    enum class Kind { Celsius, Kelvin, Fahrenheit, Factor };
    Kind kind_ = Kind::Factor;
    double factor_ = 1.0;
};

inline double SORTCONV(const SortconvUnit& unit, double value) {
    return unit.convert(value);
}

// Density of air in kg/m3 at T degrees Celsius.
double AIRDENS(double t);

// Degrees to radians with the programs' constant for pi.
double RADIANER(double deg);

// Signed area of the plane polygon of N corners (1 ... 10): P holds 10
// x-coordinates followed by 10 y-coordinates; positive for corners in counter-
// clockwise order. Throws std::invalid_argument for N above 10.
double CALCULATEAREA(const std::array<double, 20>& p, int n);

// The other face of surface I where the two faces of an element are
// consecutive numbers: I+1 for odd I, I-1 for even I.
int NEXTIND(int i);

// The listing lines with the size of the thermal network.
void BOKEEP_OUT(int nnodes, int maxnodes, Listing& out);

}  // namespace zc
