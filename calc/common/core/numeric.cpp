#include "calc/common/core/numeric.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "calc/common/core/fortran_io.h"

namespace zc {

namespace {

// Orders up to this size are solved with work arrays on the stack.
constexpr int kStackOrder = 24;

void crout(const double* a, const double* b, int n, double* x, double* l, double* u, double* y) {
    auto A = [&](int i, int j) { return a[(j - 1) * n + (i - 1)]; };
    auto L = [&](int i, int j) -> double& { return l[(j - 1) * n + (i - 1)]; };
    auto U = [&](int i, int j) -> double& { return u[(j - 1) * n + (i - 1)]; };
    for (int k = 0; k < n * n; ++k) {
        l[k] = 0.0;
        u[k] = 0.0;
    }
    for (int i = 1; i <= n; ++i) {
        L(i, i) = A(i, i);
        U(i, i) = 1.0;
        for (int j = 1; j <= i - 1; ++j) {
            double s = A(i, j);
            for (int k = 1; k < j; ++k) s -= L(i, k) * U(k, j);
            L(i, j) = s;
            double t = A(j, i);
            for (int k = 1; k < j; ++k) t -= L(j, k) * U(k, i);
            U(j, i) = t / L(j, j);
            L(i, i) -= L(i, j) * U(j, i);
        }
        if (L(i, i) == 0.0)
            throw std::domain_error("MATRIXSOLV: leading minor " + std::to_string(i) + " of the matrix is zero");
    }
    for (int i = 1; i <= n; ++i) {
        double s = b[i - 1];
        for (int k = 1; k < i; ++k) s -= L(i, k) * y[k - 1];
        y[i - 1] = s / L(i, i);
    }
    for (int i = n; i >= 1; --i) {
        double s = y[i - 1];
        for (int k = i + 1; k <= n; ++k) s -= U(i, k) * x[k - 1];
        x[i - 1] = s;
    }
}

std::string trimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

void MATRIXSOLV(std::span<const double> a, std::span<const double> b, int n, std::span<double> x) {
    if (n < 1) throw std::invalid_argument("MATRIXSOLV: order below 1");
    const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    if (a.size() < nn || b.size() < static_cast<std::size_t>(n) || x.size() < static_cast<std::size_t>(n))
        throw std::invalid_argument("MATRIXSOLV: arrays shorter than the order " + std::to_string(n));
    if (n <= kStackOrder) {
        std::array<double, kStackOrder * kStackOrder> l, u;
        std::array<double, kStackOrder> y;
        crout(a.data(), b.data(), n, x.data(), l.data(), u.data(), y.data());
    } else {
        std::vector<double> l(nn), u(nn), y(static_cast<std::size_t>(n));
        crout(a.data(), b.data(), n, x.data(), l.data(), u.data(), y.data());
    }
}

double SORTCONV(std::string_view unitText, double v) {
    const std::string unit = trimRight(unitText);
    if (unit == "C") return (v - 32.0) * 5.0 / 9.0;
    if (unit == "K") return (v - 32.0) * 5.0 / 9.0 + 273.15;
    if (unit == "F") return v * 9.0 / 5.0 + 32.0;
    struct Factor {
        const char* unit;
        double factor;
    };
    static constexpr Factor kFactors[] = {
        {"m", 0.3048},          {"m2", 0.09290304},   {"m3", 0.02831685},   {"m3/s", 7.865791E-06},
        {"kg", 0.45359},        {"kg/m3", 16.01838},  {"J", 1055.06},       {"J/K", 1899.108},
        {"J/kg", 2326.021},     {"J/kgK", 4186.838},  {"J/m3", 37259.09},   {"J/m3K", 67066.37},
        {"W", 0.2930722},       {"W/m", 0.9615231},   {"W/mK", 1.730742},   {"W/m2", 3.154603},
        {"W/m2K", 5.678286},
    };
    for (const auto& f : kFactors)
        if (unit == f.unit) return v * f.factor;
    throw std::invalid_argument("SORTCONV: unknown unit \"" + unit + "\"");
}

double AIRDENS(double t) { return 348.42 / (t + 273.15); }

double RADIANER(double deg) { return deg / 180.0 * 3.1415927; }

double CALCULATEAREA(const std::array<double, 20>& p, int n) {
    if (n > 10) throw std::invalid_argument("CALCULATEAREA: more than 10 corners");
    if (n < 3) return 0.0;
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        s += p[static_cast<std::size_t>(i)] * p[static_cast<std::size_t>(10 + j)] -
             p[static_cast<std::size_t>(j)] * p[static_cast<std::size_t>(10 + i)];
    }
    return 0.5 * s;
}

int NEXTIND(int i) { return i % 2 != 0 ? i + 1 : i - 1; }

void BOKEEP_OUT(int nnodes, int maxnodes, Listing& out) {
    out.line();
    out.line(fmt("(2X,'   Total number of nodes= ',I5,', Maximum number of nodes= ',I5)", nnodes, maxnodes).front());
}

}  // namespace zc
