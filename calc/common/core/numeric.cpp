/*
 * Solves linear systems given in column order, converts values between units and supplies small
 * formulas for air, angles, areas and surface numbers. MATRIXSOLV rearranges its input into row
 * order and passes it to luDecompose and luSolve. The text form of SORTCONV builds a SortconvUnit
 * for the one call, so the unit lookup and its error live in that constructor alone. The functions
 * keep no state between calls.
 */
#include "calc/common/core/numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/matrix.h"
#include "calc/common/geom/geom.h"
#include "platform/text.h"

namespace zc {

void MATRIXSOLV(std::span<const double> a, std::span<const double> b, int n, std::span<double> x) {
    if (n < 1) throw std::invalid_argument("MATRIXSOLV: order below 1");
    const std::size_t N = static_cast<std::size_t>(n), nn = N * N;
    if (a.size() < nn || b.size() < N || x.size() < N)
        throw std::invalid_argument("MATRIXSOLV: arrays shorter than the order " +
                                    std::to_string(n));
    // Zero and NaN are refused here just as luDecompose refuses them as pivots when its minimum is
    // 0.
    if (N == 1) {
        // One unknown (a one-zone air-flow step, every hour): its value is b
        // over a, as the elimination gives it, without the work arrays.
        if (a[0] == 0.0 || std::isnan(a[0]))
            throw std::domain_error("MATRIXSOLV: the matrix is singular");
        x[0] = b[0] / a[0];
        return;
    }
    // The work arrays of the small systems are on the stack.
    constexpr std::size_t kSmall = 10;
    // Left without initial values: the first N x N entries are filled below before they are read,
    // and luDecompose fills the pivots.
    std::array<double, kSmall * kSmall> onStack;
    std::array<int, kSmall> pivotsOnStack;
    std::vector<double> onHeap;
    std::vector<int> pivotsOnHeap;
    // The spans select the storage, so the code below is the same for both. Rows are packed N
    // apart, not kSmall apart: order 3 uses the first 9 entries.
    std::span<double> m(onStack);
    std::span<int> pivots(pivotsOnStack);
    if (N > kSmall) {
        onHeap.resize(nn);
        pivotsOnHeap.resize(N);
        m = onHeap;
        pivots = pivotsOnHeap;
    }
    // Row by row from the matrix given column by column.
    for (std::size_t j = 0; j < N; ++j)
        for (std::size_t i = 0; i < N; ++i) m[i * N + j] = a[j * N + i];
    if (!luDecompose(m, n, pivots)) throw std::domain_error("MATRIXSOLV: the matrix is singular");
    // x is written only after the decomposition has succeeded, so a singular matrix leaves it
    // untouched. luSolve then turns this copy of b into the solution in place.
    std::copy(b.begin(), b.begin() + n, x.begin());
    luSolve(m, n, pivots, x.first(N));
}

namespace {

struct Factor {
    const char* unit;
    double factor;
};
// Multipliers into the named unit, found by exact, case-sensitive text: 10 converted to "m" gives
// 3.048.
constexpr Factor kFactors[] = {
    {"m", 0.3048},       {"m2", 0.09290304},  {"m3", 0.02831685}, {"m3/s", 7.865791E-06},
    {"kg", 0.45359},     {"kg/m3", 16.01838}, {"J", 1055.06},     {"J/K", 1899.108},
    {"J/kg", 2326.021},  {"J/kgK", 4186.838}, {"J/m3", 37259.09}, {"J/m3K", 67066.37},
    {"W", 0.2930722},    {"W/m", 0.9615231},  {"W/mK", 1.730742}, {"W/m2", 3.154603},
    {"W/m2K", 5.678286},
};

}  // namespace

SortconvUnit::SortconvUnit(std::string_view unitText) {
    const std::string unit = platform::trimTrailingBlanks(unitText);
    if (unit == "C")
        kind_ = Kind::Celsius;
    else if (unit == "K")
        kind_ = Kind::Kelvin;
    else if (unit == "F")
        kind_ = Kind::Fahrenheit;
    else {
        const auto f = std::find_if(std::begin(kFactors), std::end(kFactors),
                                    [&](const Factor& x) { return unit == x.unit; });
        if (f == std::end(kFactors))
            throw std::invalid_argument("SORTCONV: unknown unit \"" + unit + "\"");
        // kind_ keeps its default Factor here, which makes convert multiply. The three temperature
        // units need an offset and so have kinds of their own: 212 gives 100 for "C", while "F"
        // goes the other way and turns 100 into 212.
        factor_ = f->factor;
    }
}

double SORTCONV(std::string_view unitText, double v) {
    return SortconvUnit(unitText).convert(v);
}

double AIRDENS(double t) {
    // Density falls with absolute temperature, and pressure is not an input: 20 degrees gives
    // 348.42 / 293.15, about 1.1885.
    return 348.42 / (t + 273.15);
}

double RADIANER(double deg) {
    return deg / 180.0 * kPiSingle;
}

double CALCULATEAREA(const std::array<double, 20>& p, int n) {
    if (n > 10) throw std::invalid_argument("CALCULATEAREA: more than 10 corners");
    // Fewer than three corners enclose no area. This also catches negative counts, so the cast
    // below sees 3 to 10.
    if (n < 3) return 0.0;
    std::array<geom::Point2, 10> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) corners[i] = {p[i], p[10 + i]};
    return geom::polygonArea(std::span(corners).first(static_cast<std::size_t>(n)));
}

int NEXTIND(int i) {
    // Pairs are (1, 2), (3, 4) and so on, so applying the function twice gives back the starting
    // number. Testing for unequal to 0 also covers negative odd numbers, whose remainder is -1.
    return i % 2 != 0 ? i + 1 : i - 1;
}

void BOKEEP_OUT(int nnodes, int maxnodes, Listing& out) {
    out.line();
    // Two values meet two I5 fields and there is no slash, so fmt returns a single record and
    // front() is the whole output.
    out.line(fmt("(2X,'   Total number of nodes= ',I5,', Maximum number of nodes= ',I5)", nnodes,
                 maxnodes)
                 .front());
}

}  // namespace zc
