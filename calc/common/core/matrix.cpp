#include "calc/common/core/matrix.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace zc {

Matrix::Matrix(int rows, int cols) : rows_(rows), cols_(cols) {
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
            if (f == 0.0) continue;
            for (int c = 0; c < b.cols_; ++c) out(r, c) += f * b(k, c);
        }
    return out;
}

bool invertGaussJordan(const Matrix& x, Matrix& inverse) {
    if (x.rows() != x.cols()) throw std::invalid_argument("invertGaussJordan: the matrix is not square");
    const int n = x.rows();
    Matrix a = x;
    Matrix b = Matrix::identity(n);
    for (int p = 0; p < n; ++p) {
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

bool usable(double pivot, double minPivot) { return pivot != 0.0 && std::abs(pivot) >= minPivot; }

}  // namespace

bool luDecompose(Matrix& a, std::vector<int>& pivots, double minPivot) {
    if (a.rows() != a.cols()) throw std::invalid_argument("luDecompose: the matrix is not square");
    const int n = a.rows();
    pivots.assign(static_cast<std::size_t>(n), 0);
    if (n == 0) return true;
    bool ok = true;
    int sign = 1;
    for (int k = 0; k < n - 1; ++k) {
        int m = k;
        for (int i = k + 1; i < n; ++i)
            if (std::abs(a(i, k)) > std::abs(a(m, k))) m = i;
        pivots[static_cast<std::size_t>(k)] = m;
        if (m != k) sign = -sign;
        const double t = a(m, k);
        a(m, k) = a(k, k);
        a(k, k) = t;
        if (!usable(t, minPivot)) {
            ok = false;
            continue;
        }
        for (int i = k + 1; i < n; ++i) a(i, k) = -a(i, k) / t;
        for (int j = k + 1; j < n; ++j) {
            const double s = a(m, j);
            a(m, j) = a(k, j);
            a(k, j) = s;
            if (s != 0.0)
                for (int i = k + 1; i < n; ++i) a(i, j) += a(i, k) * s;
        }
    }
    if (!usable(a(n - 1, n - 1), minPivot)) ok = false;
    pivots[static_cast<std::size_t>(n - 1)] = ok ? sign : 0;
    return ok;
}

void luSolve(const Matrix& a, const std::vector<int>& pivots, std::span<double> b) {
    const int n = a.rows();
    if (static_cast<int>(b.size()) < n || static_cast<int>(pivots.size()) < n)
        throw std::invalid_argument("luSolve: vectors shorter than the order " + std::to_string(n));
    for (int k = 0; k < n - 1; ++k) {
        const int m = pivots[static_cast<std::size_t>(k)];
        std::swap(b[static_cast<std::size_t>(m)], b[static_cast<std::size_t>(k)]);
        for (int i = k + 1; i < n; ++i) b[static_cast<std::size_t>(i)] += a(i, k) * b[static_cast<std::size_t>(k)];
    }
    for (int k = n - 1; k >= 0; --k) {
        b[static_cast<std::size_t>(k)] /= a(k, k);
        for (int i = 0; i < k; ++i) b[static_cast<std::size_t>(i)] -= a(i, k) * b[static_cast<std::size_t>(k)];
    }
}

std::vector<double> solveLinear(Matrix a, std::vector<double> b, double minPivot) {
    if (static_cast<int>(b.size()) != a.rows())
        throw std::invalid_argument("solveLinear: " + std::to_string(b.size()) + " right-hand sides for order " +
                                    std::to_string(a.rows()));
    std::vector<int> pivots;
    if (!luDecompose(a, pivots, minPivot)) throw std::domain_error("solveLinear: the matrix is singular");
    luSolve(a, pivots, b);
    return b;
}

}  // namespace zc
