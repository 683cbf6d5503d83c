/*
 * Checks the numeric helpers against values worked by hand and against a second solver written
 * here. A table drives the unit conversion through both of its call forms, by name and by a unit
 * looked up beforehand. The linear solver is compared with referenceSolve on random systems, then
 * on small ones whose answer or error is known. Together the tests pin conventions that callers
 * depend on: column-major matrices, output arrays sized by the caller, corner coordinates in two
 * blocks of ten, and the sign of an area.
 */
#include "calc/common/core/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

struct ConvCase {
    const char* unit;
    // In the unit the row converts from, which is not the same for all temperatures: "C" takes 212
    // Fahrenheit to 100, while "F" runs the other way and takes 100 Celsius to 212.
    double value;
    double expected;
};

class SortConv : public ::testing::TestWithParam<ConvCase> {};

TEST_P(SortConv, ConvertsFromTheInternalUnit) {
    const auto& c = GetParam();
    // The tolerance is absolute up to 1 and relative above it: 0.3048 must agree within 1e-9,
    // 37259.09 within about 3.7e-5.
    EXPECT_NEAR(zc::SORTCONV(c.unit, c.value), c.expected,
                1e-9 * std::max(1.0, std::fabs(c.expected)))
        << c.unit;
    // The unit looked up once converts alike.
    const zc::SortconvUnit unit(c.unit);
    EXPECT_NEAR(zc::SORTCONV(unit, c.value), c.expected,
                1e-9 * std::max(1.0, std::fabs(c.expected)))
        << c.unit;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SortConv,
    ::testing::Values(ConvCase{"C", 212.0, 100.0}, ConvCase{"C", 32.0, 0.0},
                      ConvCase{"K", 212.0, 373.15}, ConvCase{"F", 100.0, 212.0},
                      ConvCase{"F", -40.0, -40.0}, ConvCase{"m", 1.0, 0.3048},
                      ConvCase{"m2", 2.0, 0.18580608}, ConvCase{"m3", 1.0, 0.02831685},
                      ConvCase{"m3/s", 1.0, 7.865791E-06}, ConvCase{"kg", 1.0, 0.45359},
                      ConvCase{"kg/m3", 1.0, 16.01838}, ConvCase{"J", 1.0, 1055.06},
                      ConvCase{"J/K", 1.0, 1899.108}, ConvCase{"J/kg", 1.0, 2326.021},
                      ConvCase{"J/kgK", 1.0, 4186.838}, ConvCase{"J/m3", 1.0, 37259.09},
                      ConvCase{"J/m3K", 1.0, 67066.37}, ConvCase{"W", 1.0, 0.2930722},
                      ConvCase{"W/m", 1.0, 0.9615231}, ConvCase{"W/mK", 1.0, 1.730742},
                      ConvCase{"W/m2", 1.0, 3.154603}, ConvCase{"W/m2K", 1.0, 5.678286},
                      // Trailing blanks do not matter; the text is compared whole.
                      ConvCase{"W/m2K     ", 2.0, 11.356572}, ConvCase{"m3    ", 10.0, 0.2831685}));

// The lookup tells "w" from "W" and does not skip a leading blank, although the table above shows
// trailing ones ignored. The last check shows that a SortconvUnit fails when it is constructed,
// not at its first conversion.
TEST(SortConvUnknown, UnitOutsideTheTableIsAnError) {
    EXPECT_THROW(zc::SORTCONV("w", 1.0), std::invalid_argument);
    EXPECT_THROW(zc::SORTCONV(" W", 1.0), std::invalid_argument);
    EXPECT_THROW(zc::SORTCONV("", 1.0), std::invalid_argument);
    EXPECT_THROW(zc::SortconvUnit("m3/h"), std::invalid_argument);
}

// Gaussian elimination with partial pivoting, row-major, as the reference.
std::vector<double> referenceSolve(std::vector<std::vector<double>> a, std::vector<double> b) {
    // Both arguments are copies because the elimination overwrites them. The matrix must be
    // non-singular, since each pivot becomes a divisor.
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        // Picks the entry of largest magnitude on or below the diagonal, which keeps each factor f
        // between -1 and 1 and so limits the growth of rounding errors.
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        std::swap(a[c], a[p]);
        std::swap(b[c], b[p]);
        for (std::size_t r = c + 1; r < n; ++r) {
            // f is saved first because the inner loop's first step, k = c, overwrites a[r][c],
            // from which f is made.
            double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    std::vector<double> x(n);
    // i is unsigned, so it is tested before it is decremented: the body runs for n-1 down to 0 and
    // the loop ends without needing a negative i. The order matters, as x[i] uses each x[k] with k
    // > i.
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k) s -= a[i][k] * x[k];
        x[i] = s / a[i][i];
    }
    return x;
}

TEST(MatrixSolv, AgreesWithAReferenceSolve) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {1, 2, 3, 5, 9, 24, 30}) {
        std::vector<std::vector<double>> rows(static_cast<std::size_t>(n),
                                              std::vector<double>(static_cast<std::size_t>(n)));
        std::vector<double> colMajor(static_cast<std::size_t>(n * n)),
            b(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                rows[i][j] = u(gen) + (i == j ? n : 0.0);  // non-zero leading minors
            b[i] = u(gen) * 10.0;
        }
        // An unsymmetric system, as the air-flow balance gives.
        rows[0][n - 1] += 0.5;
        // Entry (i, j) goes to index j * n + i: for n = 3, row 0 of column 2 lands at 6.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) colMajor[static_cast<std::size_t>(j * n + i)] = rows[i][j];
        // Kept to show that the solve leaves the matrix and right-hand side exactly as they were,
        // so a caller can use them again.
        const auto aCopy = colMajor;
        const auto bCopy = b;
        std::vector<double> x(static_cast<std::size_t>(n), 0.0);
        zc::MATRIXSOLV(colMajor, b, n, x);
        auto ref = referenceSolve(rows, b);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], ref[i], 1e-10) << "n=" << n << " i=" << i;
        EXPECT_EQ(colMajor, aCopy);
        EXPECT_EQ(b, bCopy);
    }
}

TEST(MatrixSolv, OrderOneAndColumnMajorLayout) {
    std::vector<double> x(1);
    zc::MATRIXSOLV(std::vector<double>{4.0}, std::vector<double>{2.0}, 1, x);
    EXPECT_DOUBLE_EQ(x[0], 0.5);
    // [[1 2] [0 1]] x = [5 1] -> x = (3, 1); stored column by column as 1 0 2 1.
    std::vector<double> x2(2);
    // The matrix is unsymmetric so that a mix-up of rows and columns shows: read row by row, the
    // same four numbers would give (5, -9).
    zc::MATRIXSOLV(std::vector<double>{1.0, 0.0, 2.0, 1.0}, std::vector<double>{5.0, 1.0}, 2, x2);
    EXPECT_DOUBLE_EQ(x2[0], 3.0);
    EXPECT_DOUBLE_EQ(x2[1], 1.0);
}

// The exception type tells the causes apart: std::domain_error for coefficients that have no
// unique solution, std::invalid_argument for arrays too short for the order.
TEST(MatrixSolv, VanishingPivotAndShortArraysAreErrors) {
    std::vector<double> x(2);
    // Leading minor of order 1 is zero: the row exchange solves [[0 1] [1 0]] x = (2, 3).
    zc::MATRIXSOLV(std::vector<double>{0.0, 1.0, 1.0, 0.0}, std::vector<double>{2.0, 3.0}, 2, x);
    EXPECT_DOUBLE_EQ(x[0], 3.0);
    EXPECT_DOUBLE_EQ(x[1], 2.0);
    // Singular matrix: second leading minor is zero.
    EXPECT_THROW(zc::MATRIXSOLV(std::vector<double>{1.0, 2.0, 2.0, 4.0},
                                std::vector<double>{1.0, 1.0}, 2, x),
                 std::domain_error);
    // Order one: a zero or NaN coefficient is singular as well.
    for (const double a : {0.0, -0.0, std::nan("")})
        EXPECT_THROW(zc::MATRIXSOLV(std::vector<double>{a}, std::vector<double>{1.0}, 1, x),
                     std::domain_error)
            << a;
    // Order 2 needs four coefficients; three are given.
    EXPECT_THROW(
        zc::MATRIXSOLV(std::vector<double>{1.0, 0.0, 0.0}, std::vector<double>{1.0, 1.0}, 2, x),
        std::invalid_argument);
    // The result array is not grown for the caller: one element for order 2 is an error.
    std::vector<double> shortX(1);
    EXPECT_THROW(zc::MATRIXSOLV(std::vector<double>{1.0, 0.0, 0.0, 1.0},
                                std::vector<double>{1.0, 1.0}, 2, shortX),
                 std::invalid_argument);
}

TEST(Helpers, AirDensityRadiansAndFacePartner) {
    EXPECT_NEAR(zc::AIRDENS(20.0), 1.1885, 5e-5);
    // The expected values use pi rounded to seven decimals, as the function does; the full double
    // value of pi would fail this comparison.
    EXPECT_DOUBLE_EQ(zc::RADIANER(180.0), 3.1415927);
    EXPECT_DOUBLE_EQ(zc::RADIANER(90.0), 3.1415927 / 2);
    // Indices pair up as (1,2), (7,8), (399,400): an odd one goes up, an even one down, so
    // applying it twice returns the start.
    EXPECT_EQ(zc::NEXTIND(1), 2);
    EXPECT_EQ(zc::NEXTIND(2), 1);
    EXPECT_EQ(zc::NEXTIND(7), 8);
    EXPECT_EQ(zc::NEXTIND(400), 399);
}

TEST(Helpers, PolygonArea) {
    // The x coordinates fill elements 0 to 9 and the y coordinates 10 to 19, so corner i is (p[i],
    // p[10 + i]).
    std::array<double, 20> p{};
    const double xs[] = {0, 1, 1, 0}, ys[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        p[static_cast<std::size_t>(i)] = xs[i];
        p[static_cast<std::size_t>(10 + i)] = ys[i];
    }
    EXPECT_DOUBLE_EQ(zc::CALCULATEAREA(p, 4), 1.0);
    // The same square with its corners in reverse order: clockwise corners give a negative area.
    std::array<double, 20> cw{};
    for (int i = 0; i < 4; ++i) {
        cw[static_cast<std::size_t>(i)] = xs[3 - i];
        cw[static_cast<std::size_t>(10 + i)] = ys[3 - i];
    }
    EXPECT_DOUBLE_EQ(zc::CALCULATEAREA(cw, 4), -1.0);
    EXPECT_DOUBLE_EQ(zc::CALCULATEAREA(p, 1), 0.0);
    EXPECT_DOUBLE_EQ(zc::CALCULATEAREA(p, 2), 0.0);
    // Triangle (0,0) (4,0) (0,3): 6; the corners after N are not used.
    std::array<double, 20> t{};
    t[1] = 4;
    t[12] = 3;
    // A fourth corner at (100,100); if it were counted, the signed area would be -144 instead of
    // 6.
    t[3] = 100;
    t[13] = 100;
    EXPECT_DOUBLE_EQ(zc::CALCULATEAREA(t, 3), 6.0);
    // Each coordinate block holds ten corners, so an eleventh x would already be the first y.
    EXPECT_THROW(zc::CALCULATEAREA(p, 11), std::invalid_argument);
}

}  // namespace
