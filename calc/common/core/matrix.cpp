/*
 * Dense matrix arithmetic on real numbers: products, an inversion, and linear systems solved
 * through triangular factors. The Matrix overloads of luDecompose and luSolve check sizes and hand
 * their storage to the span overloads, which do the arithmetic. luDecompose overwrites the matrix
 * with its factors and records the row exchanges in the pivots. luSolve needs both exactly as they
 * were left, so one decomposition can serve several right-hand sides. solveLinear runs the two in
 * that order and turns a false result into an exception.
 */
#include "calc/common/core/matrix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace zc {

Matrix::Matrix(int rows, int cols) : rows_(rows), cols_(cols) {
    // Tested before the casts below, which would turn a negative size into a huge one. A size of 0
    // is allowed and gives an empty matrix.
    if (rows < 0 || cols < 0) throw std::invalid_argument("Matrix: negative size");
    a_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0);
}

Matrix::Matrix(int rows, int cols, std::vector<double> values) : Matrix(rows, cols) {
    if (values.size() != a_.size())
        throw std::invalid_argument("Matrix: " + std::to_string(values.size()) + " values for " +
                                    std::to_string(rows) + " x " + std::to_string(cols));
    a_ = std::move(values);
}

Matrix Matrix::identity(int n) {
    Matrix m(n);
    for (int i = 0; i < n; ++i) m(i, i) = 1.0;
    return m;
}

Matrix Matrix::operator*(const Matrix& b) const {
    if (cols_ != b.rows_) throw std::invalid_argument("Matrix product of unequal inner sizes");
    Matrix out(rows_, b.cols_);
    for (int r = 0; r < rows_; ++r)
        for (int k = 0; k < cols_; ++k) {
            const double f = (*this)(r, k);
            // Skipping a zero factor saves a pass over the row of b; it also means that an
            // infinity or NaN in that row does not reach the result through this factor.
            if (f == 0.0) continue;
            for (int c = 0; c < b.cols_; ++c) out(r, c) += f * b(k, c);
        }
    return out;
}

bool invertGaussJordan(const Matrix& x, Matrix& inverse) {
    if (x.rows() != x.cols())
        throw std::invalid_argument("invertGaussJordan: the matrix is not square");
    const int n = x.rows();
    // Working on copies leaves the inverse alone until success and lets the caller pass the same
    // matrix for both arguments.
    Matrix a = x;
    Matrix b = Matrix::identity(n);
    for (int p = 0; p < n; ++p) {
        // Kept in a local because a(p, p) itself becomes 1 in the division loop, while later
        // columns still need the old value; f below is kept for the same reason.
        const double piv = a(p, p);
        if (piv == 0.0 || !std::isfinite(piv)) return false;
        for (int c = 0; c < n; ++c) {
            a(p, c) /= piv;
            b(p, c) /= piv;
        }
        for (int r = 0; r < n; ++r) {
            if (r == p) continue;
            const double f = a(r, p);
            if (f == 0.0) continue;
            for (int c = 0; c < n; ++c) {
                a(r, c) -= f * a(p, c);
                b(r, c) -= f * b(p, c);
            }
        }
    }
    inverse = std::move(b);
    return true;
}

namespace {

bool usable(double pivot, double minPivot) {
    // A minimum of 0 still refuses an exact zero, and a NaN fails the second comparison.
    return pivot != 0.0 && std::abs(pivot) >= minPivot;
}

}  // namespace

bool luDecompose(std::span<double> m, int n, std::span<int> pivots, double minPivot) {
    if (n < 0 || m.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(n) ||
        pivots.size() < static_cast<std::size_t>(n))
        throw std::invalid_argument("luDecompose: arrays shorter than the order " +
                                    std::to_string(n));
    const std::size_t N = static_cast<std::size_t>(n);
    auto a = [&](int r, int c) -> double& {
        return m[static_cast<std::size_t>(r) * N + static_cast<std::size_t>(c)];
    };
    std::fill(pivots.begin(), pivots.begin() + n, 0);
    if (n == 0) return true;
    bool ok = true;
    int sign = 1;
    for (int k = 0; k < n - 1; ++k) {
        int mx = k;
        for (int i = k + 1; i < n; ++i)
            if (std::abs(a(i, k)) > std::abs(a(mx, k))) mx = i;
        pivots[static_cast<std::size_t>(k)] = mx;
        if (mx != k) sign = -sign;
        // Only column k is exchanged here; the columns to its right follow in the loop over j.
        // Multipliers in earlier columns stay where they are, so luSolve must repeat the exchanges
        // step by step, not all at once beforehand.
        const double t = a(mx, k);
        a(mx, k) = a(k, k);
        a(k, k) = t;
        if (!usable(t, minPivot)) {
            ok = false;
            continue;
        }
        // Multipliers are stored negated, so later updates add. For rows (2, 1) and (4, 5), row 1
        // is the pivot row, t is 4 and the multiplier is -2/4 = -0.5; the last diagonal element
        // becomes 1 - 0.5 * 5 = -1.5.
        for (int i = k + 1; i < n; ++i) a(i, k) = -a(i, k) / t;
        for (int j = k + 1; j < n; ++j) {
            const double s = a(mx, j);
            a(mx, j) = a(k, j);
            a(k, j) = s;
            if (s != 0.0)
                for (int i = k + 1; i < n; ++i) a(i, j) += a(i, k) * s;
        }
    }
    if (!usable(a(n - 1, n - 1), minPivot)) ok = false;
    // The sign times the product of the diagonal is the determinant: in the example above -1 * 4 *
    // -1.5 = 6.
    pivots[static_cast<std::size_t>(n - 1)] = ok ? sign : 0;
    return ok;
}

void luSolve(std::span<const double> m, int n, std::span<const int> pivots, std::span<double> b) {
    if (static_cast<int>(b.size()) < n || static_cast<int>(pivots.size()) < n ||
        m.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
        throw std::invalid_argument("luSolve: vectors shorter than the order " + std::to_string(n));
    const std::size_t N = static_cast<std::size_t>(n);
    auto a = [&](int r, int c) {
        return m[static_cast<std::size_t>(r) * N + static_cast<std::size_t>(c)];
    };
    // Forward pass: the exchange of step k must come before its elimination. With the factors of
    // the example in luDecompose and b = (4, 14), the exchange gives (14, 4) and the elimination 4
    // - 0.5 * 14 = -3.
    for (int k = 0; k < n - 1; ++k) {
        const int mx = pivots[static_cast<std::size_t>(k)];
        std::swap(b[static_cast<std::size_t>(mx)], b[static_cast<std::size_t>(k)]);
        for (int i = k + 1; i < n; ++i)
            b[static_cast<std::size_t>(i)] += a(i, k) * b[static_cast<std::size_t>(k)];
    }
    // Back substitution by columns: once b[k] is final, its share is taken from the rows above.
    // The example gives -3 / -1.5 = 2, then (14 - 5 * 2) / 4 = 1. The division relies on
    // luDecompose having returned true.
    for (int k = n - 1; k >= 0; --k) {
        b[static_cast<std::size_t>(k)] /= a(k, k);
        for (int i = 0; i < k; ++i)
            b[static_cast<std::size_t>(i)] -= a(i, k) * b[static_cast<std::size_t>(k)];
    }
}

bool luDecompose(Matrix& a, std::vector<int>& pivots, double minPivot) {
    if (a.rows() != a.cols()) throw std::invalid_argument("luDecompose: the matrix is not square");
    const int n = a.rows();
    pivots.assign(static_cast<std::size_t>(n), 0);
    return luDecompose(std::span<double>(a.data(), a.values().size()), n, pivots, minPivot);
}

void luSolve(const Matrix& a, const std::vector<int>& pivots, std::span<double> b) {
    const int n = a.rows();
    if (static_cast<int>(b.size()) < n || static_cast<int>(pivots.size()) < n)
        throw std::invalid_argument("luSolve: vectors shorter than the order " + std::to_string(n));
    luSolve(std::span<const double>(a.data(), a.values().size()), n, pivots, b);
}

// Both arguments are taken by value because the matrix is overwritten by its factors and b by the
// solution; the caller's own objects stay unchanged.
std::vector<double> solveLinear(Matrix a, std::vector<double> b, double minPivot) {
    if (static_cast<int>(b.size()) != a.rows())
        throw std::invalid_argument("solveLinear: " + std::to_string(b.size()) +
                                    " right-hand sides for order " + std::to_string(a.rows()));
    std::vector<int> pivots;
    if (!luDecompose(a, pivots, minPivot))
        throw std::domain_error("solveLinear: the matrix is singular");
    luSolve(a, pivots, b);
    return b;
}

}  // namespace zc
