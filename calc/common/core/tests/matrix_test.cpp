// The one matrix of the calculation programs: Gauss-Jordan inversion without
// row exchanges and the decomposition with row pivoting.
#include "calc/common/core/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

namespace {

void expectIdentity(const zc::Matrix& m, double tol) {
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c)
            EXPECT_NEAR(m(r, c), r == c ? 1.0 : 0.0, tol) << r << "," << c;
}

TEST(GaussJordan, InverseTimesMatrixIsIdentity) {
    const struct {
        int n;
        std::vector<double> values;
    } cases[] = {
        {3, {4, -1, 0, -1, 4, -1, 0, -2, 5}},
        {4, {4, 1, 0, 2, 1, 5, 1, 0, 0, 1, 6, 1, 2, 0, 1, 7}},
        {1, {0.25}},
    };
    for (const auto& c : cases) {
        const zc::Matrix a(c.n, c.n, c.values);
        zc::Matrix inv;
        ASSERT_TRUE(zc::invertGaussJordan(a, inv)) << c.n;
        expectIdentity(a * inv, 1e-14);
        expectIdentity(inv * a, 1e-14);
    }
}

TEST(GaussJordan, AZeroPivotIsRefusedWithoutRowExchanges) {
    // Invertible, but only with a row exchange; and a singular matrix.
    zc::Matrix inv(1);
    inv(0, 0) = 7;
    EXPECT_FALSE(zc::invertGaussJordan(zc::Matrix(2, 2, {0, 1, 1, 0}), inv));
    EXPECT_FALSE(zc::invertGaussJordan(zc::Matrix(2, 2, {1, 2, 2, 4}), inv));
    EXPECT_EQ(inv, zc::Matrix(1, 1, {7}));  // left as it was
}

TEST(Decomposition, PivotsByRowAndSolves) {
    zc::Matrix a(3, 3, {0, 2, 1, 1, 1, 1, 2, 1, 3});
    std::vector<int> p;
    ASSERT_TRUE(zc::luDecompose(a, p, 1e-8));
    EXPECT_EQ(p[0], 2);               // the row of largest value in column 1
    EXPECT_EQ(std::abs(p[2]), 1);     // the sign of the exchanges
    std::vector<double> b{7, 6, 13};  // A (1, 2, 3)
    zc::luSolve(a, p, b);
    EXPECT_NEAR(b[0], 1.0, 1e-12);
    EXPECT_NEAR(b[1], 2.0, 1e-12);
    EXPECT_NEAR(b[2], 3.0, 1e-12);
}

TEST(Decomposition, SingularAndTinyPivots) {
    std::vector<int> p;
    zc::Matrix s(2, 2, {1, 2, 2, 4});
    EXPECT_FALSE(zc::luDecompose(s, p));
    EXPECT_EQ(p[1], 0);
    // A pivot below the caller's least pivot counts as singular; without a
    // least pivot only 0 does.
    zc::Matrix tiny(2, 2, {1e-9, 0, 0, 1});
    zc::Matrix copy = tiny;
    EXPECT_FALSE(zc::luDecompose(tiny, p, 1e-8));
    EXPECT_TRUE(zc::luDecompose(copy, p));
    EXPECT_THROW(zc::solveLinear(zc::Matrix(2, 2, {1, 2, 2, 4}), {1, 1}), std::domain_error);
    EXPECT_THROW(zc::solveLinear(zc::Matrix(2), {1}), std::invalid_argument);
}

TEST(Decomposition, AgreesWithTheInverseOnRandomSystems) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {2, 5, 12, 27}) {
        zc::Matrix a(n);
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) a(i, j) = u(gen) + (i == j ? n : 0.0);
            x[static_cast<std::size_t>(i)] = u(gen);
        }
        std::vector<double> b(static_cast<std::size_t>(n), 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                b[static_cast<std::size_t>(i)] += a(i, j) * x[static_cast<std::size_t>(j)];
        const std::vector<double> got = zc::solveLinear(a, b);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(got[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-12)
                << n;
        zc::Matrix inv;
        ASSERT_TRUE(zc::invertGaussJordan(a, inv));
        expectIdentity(a * inv, 1e-12);
    }
}

}  // namespace
