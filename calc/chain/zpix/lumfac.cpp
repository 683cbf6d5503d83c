/*
 * Computes how radiation spreads over a zone's surfaces after repeated reflection, checks its
 * energy balance and lists the matrices. The visible and infrared tensors share one routine and
 * differ only in the reflectances passed in. The check needs tensors that were computed
 * successfully.
 */
#include "calc/chain/zpix/lumfac.h"

#include <cmath>
#include <stdexcept>

#include "calc/common/core/fortran_io.h"

namespace zpix {

namespace {

bool tensor(const ZoneOptics& z, const std::vector<double>& reflectance, zc::Matrix& out) {
    const int n = z.n;
    zc::Matrix M(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) M(i, j) = (i == j ? 1.0 : 0.0) - z.F(i, j) * reflectance[i];
    zc::Matrix inv;
    if (!zc::invertGaussJordan(M, inv)) return false;
    // For two facing plates of equal area and reflectance 0.1 this gives 1 / 0.99 = 1.0101 off the
    // diagonal and 0.1010 on it.
    out = z.F * inv;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) out(i, j) *= z.area[j] / z.area[i];
    return true;
}

}  // namespace

bool computeTensors(const ZoneOptics& z, ZoneTensors& t) {
    std::vector<double> rVis(z.n), rIr(z.n);
    for (int i = 0; i < z.n; ++i) {
        rVis[i] = 1.0 - z.sabs[i] - z.strans[i];
        rIr[i] = 1.0 - z.semis[i] - z.slwtr[i];
    }
    // A visible failure skips the infrared tensor, so use neither after false.
    return tensor(z, rVis, t.V) && tensor(z, rIr, t.T);
}

int failedEnergyColumn(const ZoneOptics& z, const ZoneTensors& t, double tol) {
    const int n = z.n;
    for (int i = 0; i < n; ++i) {
        double vis = 0.0, ir = 0.0;
        for (int j = 0; j < n; ++j) {
            // The area ratio cancels the one applied in tensor.
            vis += z.area[j] * (z.sabs[j] + z.strans[j]) * t.V(j, i) / z.area[i];
            ir += z.area[j] * (z.semis[j] + z.slwtr[j]) * t.T(j, i) / z.area[i];
        }
        // The negated test also fails sums that are not a number.
        if (!(std::fabs(vis - 1.0) < tol)) return i + 1;
        if (!(std::fabs(ir - 1.0) < tol)) return i + 1;
    }
    return 0;
}

std::vector<std::string> matrixListing(const zc::Matrix& M) {
    const int n = M.rows();
    std::vector<std::string> out;
    // The step must match the repeat counts in both formats.
    for (int first = 0; first < n; first += 19) {
        const int last = std::min(n, first + 19);
        std::vector<zc::FValue> head;
        for (int j = first; j < last; ++j) head.emplace_back(static_cast<long long>(j + 1));
        for (auto& r : zc::formatRecords("(5X,19I6)", head)) out.push_back(r);
        for (int i = 0; i < n; ++i) {
            std::vector<zc::FValue> row{static_cast<long long>(i + 1)};
            for (int j = first; j < last; ++j) row.emplace_back(M(i, j));
            for (auto& r : zc::formatRecords("(2X,I3,1X,19F6.2)", row)) out.push_back(r);
        }
    }
    return out;
}

}  // namespace zpix
