// The one dense matrix of the calculation programs, with the one inversion
// (Gauss-Jordan elimination beside the identity) and the one linear solver
// (triangular decomposition with row pivoting and the substitutions that
// follow it) that every program uses.
#pragma once

#include <span>
#include <vector>

namespace zc {

// A real matrix of ROWS x COLS, stored row by row; indices are 0-based.
class Matrix {
  public:
    Matrix() = default;
    Matrix(int rows, int cols);
    explicit Matrix(int n) : Matrix(n, n) {}
    // VALUES row by row; throws std::invalid_argument when their number is
    // not ROWS x COLS.
    Matrix(int rows, int cols, std::vector<double> values);
    static Matrix identity(int n);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    double& operator()(int r, int c) { return a_[index(r, c)]; }
    double operator()(int r, int c) const { return a_[index(r, c)]; }
    // The entries row by row.
    const std::vector<double>& values() const { return a_; }
    double* data() { return a_.data(); }
    const double* data() const { return a_.data(); }

    Matrix operator*(const Matrix& b) const;
    bool operator==(const Matrix& b) const = default;

  private:
    std::size_t index(int r, int c) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(c);
    }
    int rows_ = 0, cols_ = 0;
    std::vector<double> a_;
};

// Inverse of the square matrix A by Gauss-Jordan elimination on A beside the
// identity, without row exchanges, each pivot row divided by its diagonal
// element. Returns false, leaving INVERSE as it was, when a pivot is 0 or not
// a finite number (a matrix that would need a row exchange, or a singular
// one).
bool invertGaussJordan(const Matrix& a, Matrix& inverse);

// Triangular decomposition of the square matrix A in place with row pivoting:
// in column k the row of largest absolute value at or below k (the first on
// ties) is exchanged with row k, and PIVOTS[k] names it. The last entry of
// PIVOTS starts at 1 and changes sign at every exchange. A pivot whose
// absolute value is 0 or below MINPIVOT is not used for elimination; the
// decomposition then goes on, sets the last pivot entry to 0 and returns
// false (the matrix is singular). PIVOTS is resized to the order.
bool luDecompose(Matrix& a, std::vector<int>& pivots, double minPivot = 0.0);

// Forward and back substitution after luDecompose: B (the order's length)
// becomes the solution of A x = B.
void luSolve(const Matrix& lu, const std::vector<int>& pivots, std::span<double> b);

// The same decomposition and substitution of a square matrix of order N
// held row by row in its first N x N entries A, for small systems kept by
// the caller (on the stack): PIVOTS holds at least N entries.
bool luDecompose(std::span<double> a, int n, std::span<int> pivots, double minPivot = 0.0);
void luSolve(std::span<const double> a, int n, std::span<const int> pivots, std::span<double> b);

// The solution x of A x = B; throws std::domain_error when A is singular
// (see luDecompose) and std::invalid_argument when the sizes do not agree.
std::vector<double> solveLinear(Matrix a, std::vector<double> b, double minPivot = 0.0);

}  // namespace zc
