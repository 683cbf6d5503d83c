#include "calc/chain/zpix/lumfac.h"

#include <cmath>
#include <stdexcept>

#include "calc/common/core/fortran_io.h"

namespace zpix {

std::vector<double> invertMatrix(int n, const std::vector<double>& A) {
    const int w = 2 * n;
    std::vector<double> m(static_cast<std::size_t>(n) * w, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) m[i * w + j] = A[i * n + j];
        m[i * w + n + i] = 1.0;
    }
    for (int p = 0; p < n; ++p) {
        const double pivot = m[p * w + p];
        if (pivot == 0.0 || !std::isfinite(pivot))
            throw std::runtime_error("singular radiation matrix (pivot " + std::to_string(p + 1) +
                                     ")");
        for (int j = 0; j < w; ++j) m[p * w + j] /= pivot;
        for (int i = 0; i < n; ++i) {
            if (i == p) continue;
            const double f = m[i * w + p];
            if (f == 0.0) continue;
            for (int j = 0; j < w; ++j) m[i * w + j] -= f * m[p * w + j];
        }
    }
    std::vector<double> inv(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) inv[i * n + j] = m[i * w + n + j];
    return inv;
}

namespace {

std::vector<double> tensor(const ZoneOptics& z, const std::vector<double>& reflectance) {
    const int n = z.n;
    std::vector<double> M(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            M[i * n + j] = (i == j ? 1.0 : 0.0) - z.F[i * n + j] * reflectance[i];
    const std::vector<double> inv = invertMatrix(n, M);
    std::vector<double> out(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += z.F[i * n + k] * inv[k * n + j];
            out[i * n + j] = z.area[j] / z.area[i] * s;
        }
    }
    return out;
}

}  // namespace

ZoneTensors computeTensors(const ZoneOptics& z) {
    std::vector<double> rVis(z.n), rIr(z.n);
    for (int i = 0; i < z.n; ++i) {
        rVis[i] = 1.0 - z.sabs[i] - z.strans[i];
        rIr[i] = 1.0 - z.semis[i] - z.slwtr[i];
    }
    return {tensor(z, rVis), tensor(z, rIr)};
}

int failedEnergyColumn(const ZoneOptics& z, const ZoneTensors& t, double tol) {
    const int n = z.n;
    for (int i = 0; i < n; ++i) {
        double vis = 0.0, ir = 0.0;
        for (int j = 0; j < n; ++j) {
            vis += z.area[j] * (z.sabs[j] + z.strans[j]) * t.V[j * n + i] / z.area[i];
            ir += z.area[j] * (z.semis[j] + z.slwtr[j]) * t.T[j * n + i] / z.area[i];
        }
        if (!(std::fabs(vis - 1.0) < tol)) return i + 1;
        if (!(std::fabs(ir - 1.0) < tol)) return i + 1;
    }
    return 0;
}

std::vector<std::string> matrixListing(int n, const std::vector<double>& M) {
    std::vector<std::string> out;
    for (int first = 0; first < n; first += 19) {
        const int last = std::min(n, first + 19);
        std::vector<zc::FValue> head;
        for (int j = first; j < last; ++j) head.emplace_back(static_cast<long long>(j + 1));
        for (auto& r : zc::formatRecords("(5X,19I6)", head)) out.push_back(r);
        for (int i = 0; i < n; ++i) {
            std::vector<zc::FValue> row{static_cast<long long>(i + 1)};
            for (int j = first; j < last; ++j) row.emplace_back(M[i * n + j]);
            for (auto& r : zc::formatRecords("(2X,I3,1X,19F6.2)", row)) out.push_back(r);
        }
    }
    return out;
}

}  // namespace zpix
