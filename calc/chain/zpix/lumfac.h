// Interior radiation factors of one zone: the visible and infrared
// "illumination tensors" that give, for radiation leaving one surface, the
// share that finally arrives at every other surface after all
// inter-reflections, and the energy check on them.
#pragma once

#include <string>
#include <vector>

#include "calc/common/core/matrix.h"

namespace zpix {

// Optical and geometric data of the n surfaces of one zone, in the order of
// the zone's surface list. F is the zone's view-factor matrix: F(j, k) is the
// share of the diffuse radiation leaving surface k that reaches surface j, so
// every column sums to 1.
struct ZoneOptics {
    int n = 0;
    std::vector<double> area;
    std::vector<double> sabs, strans;  // solar absorptance and transmittance
    std::vector<double> semis, slwtr;  // long-wave emittance and transmittance
    zc::Matrix F;
};

struct ZoneTensors {
    zc::Matrix V;  // visible tensor, n x n
    zc::Matrix T;  // infrared tensor, n x n
};

// V(i,j) = A_j / A_i * sum_k F(i,k) inv(M)(k,j) with
// M(i,j) = delta(i,j) - F(i,j) * reflectance(i), visible reflectance
// 1 - sabs - strans and infrared reflectance 1 - semis - slwtr, M inverted by
// Gauss-Jordan elimination without row exchanges. Returns false when M has a
// zero pivot: the zone's surfaces then reflect all that reaches them and the
// radiation has nowhere to go.
bool computeTensors(const ZoneOptics& zone, ZoneTensors& tensors);

// Energy check: for every column i the visible sum of
// A_j (sabs_j + strans_j) V(j,i) / A_i and the infrared sum of
// A_j (semis_j + slwtr_j) T(j,i) / A_i must lie strictly within TOL of 1.
// Returns the 1-based column of the first failure, or 0 when all pass.
int failedEnergyColumn(const ZoneOptics& zone, const ZoneTensors& t, double tol = 1e-6);

// Listing of an n x n matrix in blocks of 19 columns: a head with the column
// numbers, then one line per row with the row number and its entries.
std::vector<std::string> matrixListing(const zc::Matrix& M);

}  // namespace zpix
