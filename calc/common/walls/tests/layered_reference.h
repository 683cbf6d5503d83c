// A second, independent periodic solution of a layered wall for the tests:
// the complex transfer matrix of each homogeneous layer (cosh and sinh of its
// complex thickness), multiplied from the outside in, at the 24-hour period.
// The responses are taken between the two surface temperatures, without
// films, because the node model of a wall type sits between the wall's two
// surface nodes; the thermal simulation adds the films.
//
// Units are the program's English ones (ft, Btu/(h ft F), lb/ft3, Btu/(lb F),
// hours). The SI of dat2.dat is converted with the file's factors: k / 1.731,
// c / 1.167, rho / 16.018, thickness cm x 0.393696 / 12.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace layered_reference {

using cd = std::complex<double>;

struct Slab {
    double L = 0.0, k = 0.0, rho = 0.0, c = 0.0;
};

// A layer of CM centimetres of a material described in SI (W/(m K), Wh/(kg K), kg/m3).
inline Slab fromSI(double cm, double k, double c, double rho) {
    return {cm * 0.393696 / 12.0, k / 1.731, rho / 16.018, c / 1.167};
}

// The still air space: its gap conductance (Btu/(h ft2 F)) from the gap in
// inches, times the gap; density 0.075 lb/ft3, specific heat 0.24 Btu/(lb F).
inline Slab airSpace(double cm) {
    const double L = cm * 0.393696 / 12.0;
    return {L, (0.009579 * std::pow(12.0 * L, -2.459) + 1.228) * L, 0.075, 0.24};
}

inline constexpr double kOmega = 2.0 * std::numbers::pi / 24.0;  // 1/h

// Heat flowing in at the inner (outer) surface per unit swing of that
// surface with the other held, and heat leaving the inner surface per unit
// swing of the outer surface with the inner held; Btu/(h ft2 F).
struct Response {
    cd inner, outer, transmittance;
};

// (To, qo) = M (Ti, qi), q the heat flowing inward.
struct Matrix {
    cd a = 1.0, b = 0.0, c = 0.0, d = 1.0;
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
    Response response() const { return {a / b, d / b, 1.0 / b}; }
};

inline Matrix layer(const Slab& s) {
    const cd kappa = std::sqrt(cd(0.0, kOmega * s.rho * s.c / s.k));
    const cd x = kappa * s.L;
    return {std::cosh(x), std::sinh(x) / (s.k * kappa), s.k * kappa * std::sinh(x), std::cosh(x)};
}

// The layered wall, outside first.
inline Response exact(const std::vector<Slab>& slabs) {
    Matrix m;
    for (const auto& s : slabs) m = m * layer(s);
    return m.response();
}

// A chain of conductances WA1 (N+1, Btu/(h ft2 F)) and node capacities WA2
// (N, Btu/(ft2 F)), outside first.
inline Response nodeChain(const std::vector<double>& wa1, const std::vector<double>& wa2) {
    Matrix m;
    for (std::size_t j = 0; j < wa1.size(); ++j) {
        m = m * Matrix{1.0, 1.0 / wa1[j], 0.0, 1.0};
        if (j < wa2.size()) m = m * Matrix{1.0, 0.0, cd(0.0, kOmega * wa2[j]), 1.0};
    }
    return m.response();
}

// |model - wall| / |wall|.
inline double deviation(cd model, cd wall) {
    return std::abs(model - wall) / std::abs(wall);
}

// The largest deviation of the three responses, percent.
inline double percentError(const Response& model, const Response& wall) {
    return 100.0 * std::max({deviation(model.inner, wall.inner), deviation(model.outer, wall.outer),
                             deviation(model.transmittance, wall.transmittance)});
}

}  // namespace layered_reference
