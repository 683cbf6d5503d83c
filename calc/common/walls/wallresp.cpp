#include "calc/common/walls/wallresp.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/common/core/fortran_io.h"

namespace zc::walls {

namespace {

using cd = std::complex<double>;
const cd kOnePlusJ(1.0, 1.0);

std::size_t ix(int i) {
    return static_cast<std::size_t>(i);
}

bool isfinite(cd z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

}  // namespace

Layer layerProperties(double thicknessFt, int material, const Material& mat) {
    Layer l;
    l.L = thicknessFt;
    l.material = material;
    if (material == kAirSpace) {
        // Air-gap conductance (Btu/(h ft2 F)) from the gap in inches, times the gap.
        l.k = (0.009579 * std::pow(12.0 * thicknessFt, -2.459) + 1.228) * thicknessFt;
        l.rho = 0.075;
        l.c = 0.24;
        l.name = "AIR SPACE AT 70F    ";
    } else {
        l.k = mat.k / kConductivitySI;
        l.c = mat.c / kSpecificHeatSI;
        l.rho = mat.rho / kDensitySI;
        std::string name = mat.name;
        name.resize(10, ' ');
        l.name = name + std::string(10, ' ');
    }
    l.m = kPenetration * std::sqrt(l.rho * l.c / l.k);
    l.gamma = l.L * l.m;
    return l;
}

Layer MTBANK(int index, double thicknessFt, int material, const Material& mat,
             std::vector<std::string>& listing) {
    const Layer l = layerProperties(thicknessFt, material, mat);
    zc::appendRecords(listing, zc::fmt("(1X,'LAYER',I3,' IS',F8.3,1X,3A10)", index, l.L * kFtToCm,
                                       "CENT. OF  ", l.name.substr(0, 10), l.name.substr(10, 10)));
    return l;
}

namespace {

// A layer's transfer matrix over its complex depth U = (1+j) gamma divided
// by exp(U): cosh U and sinh U times exp(-U). Both stay within bounds
// however deep the layer is, where cosh and sinh themselves would overflow.
struct Scaled {
    cd cosh, sinh;
};
Scaled scaledHyperbolic(cd u) {
    if (u.real() < 1.0) {
        const cd e = std::exp(-u);
        return {std::cosh(u) * e, std::sinh(u) * e};
    }
    const cd e2 = std::exp(-2.0 * u);
    return {0.5 * (1.0 + e2), 0.5 * (1.0 - e2)};
}

}  // namespace

Periodic periodicResponse(const std::vector<Layer>& layers) {
    Periodic p;
    // G maps (T, q) at the outer surface to (T, q) at the inner one, q =
    // -k dT/dx the heat flowing inward. A layer of complex depth u = (1+j) m L
    // and kappa = (1+j) k m contributes [[cosh u, -sinh u / kappa],
    // [-kappa sinh u, cosh u]]; each is taken divided by exp(u), so the
    // product below is G divided by exp(S), S = (1+j) times the sum of the
    // layers' gammas, and the factor is applied only where a result needs it.
    cd G11(1.0), G12(0.0), G21(0.0), G22(1.0);
    double depth = 0.0;  // the sum of the layers' gammas
    for (const auto& l : layers) {
        const Scaled h = scaledHyperbolic(kOnePlusJ * l.gamma);
        const cd kappa = kOnePlusJ * (l.k * l.m);
        const cd N11 = h.cosh * G11 - h.sinh / kappa * G21,
                 N12 = h.cosh * G12 - h.sinh / kappa * G22;
        const cd N21 = -kappa * h.sinh * G11 + h.cosh * G21,
                 N22 = -kappa * h.sinh * G12 + h.cosh * G22;
        G11 = N11;
        G12 = N12;
        G21 = N21;
        G22 = N22;
        depth += l.gamma;
    }
    for (const auto& l : layers) p.R += l.L / l.k;
    p.v = 1.0 / (1.0 + kInnerFilm * p.R);

    // G has the determinant 1, so a unit swing of the outer surface with the
    // inner one held sends -1 / G12 through the wall: exp(-S) over the scaled
    // entry, a factor that falls to 0 where it is below what a real number
    // holds (a wall that transmits nothing). The admittances are ratios of
    // entries and need no factor.
    const cd decay = std::exp(-kOnePlusJ * depth);
    p.surfaces.innerAdmittance = -G22 / G12;
    p.surfaces.outerAdmittance = -G11 / G12;
    p.surfaces.transmittance = -decay / G12;

    // The inner surface temperature for a unit outer swing, the inner
    // surface losing heat through the film: Ti = G11 + G12 qo and qi = G21 +
    // G22 qo = h Ti give Ti = 1 / (G22 - h G12), which is exp(-S) over the
    // scaled entries. Its phase and the logarithm of its size are taken
    // without the factor's size, so they hold for every depth.
    const cd den = G22 - kInnerFilm * G12;
    p.z = decay / den;
    const cd turn = std::polar(1.0, -depth) / den;
    p.logAttenuation = -depth - std::log(std::abs(den)) - std::log(p.v);
    p.attenuation = std::abs(p.z) / p.v;
    double phi = std::atan(turn.imag() / turn.real());
    if (turn.real() < 0.0)
        phi -= zc::kPiFiveDigits;
    else if (turn.real() > 0.0 && turn.imag() > 0.0)
        phi -= 6.28318;
    p.phase = phi;
    p.timeLag = -phi * 12.0 / zc::kPiFiveDigits;
    return p;
}

Homogeneous GGAMA(double q, double g) {
    const double s = q * g;
    const cd rho = cd(s - 1.0, s) / cd(s + 1.0, s);
    const cd E = std::exp(-kOnePlusJ * g);
    const cd W = (1.0 + rho) * E / (1.0 + rho * E * E);
    Homogeneous h;
    h.attenuation = (1.0 + q) / q * std::abs(W);
    h.ratio = W.imag() / W.real();
    // |E| = exp(-g), taken out of the logarithm so that it holds where E
    // itself is below what a real number holds.
    h.logAttenuation = std::log((1.0 + q) / q) + std::log(std::abs(1.0 + rho)) - g -
                       std::log(std::abs(1.0 + rho * E * E));
    return h;
}

namespace {

// The coarse steps taken one by one. Beyond them the logarithm of the
// homogeneous wall's attenuation falls with its depth g at a rate of more
// than 1 - 1/g, so the first step that reaches the target is found among
// the same steps by doubling the stride and halving it back.
constexpr int kPlainSteps = 64;

}  // namespace

double SEARCH(double logA, double q) {
    const auto above = [&](double g) { return GGAMA(q, g).logAttenuation > logA; };
    // Coarse steps of 1 up to the first depth whose attenuation is not above
    // the target.
    double g = 0.0001;
    for (int k = 0; above(g); ++k) {
        if (k < kPlainSteps) {
            g += 1.0;
            continue;
        }
        // Steps lo and hi are whole numbers below 2^53, so the doubling ends
        // within 52 strides at the limit and each halving below takes a
        // step strictly between them.
        double lo = k, hi = k + 1.0;  // step lo is above the target
        while (above(0.0001 + hi)) {
            if (hi >= kMaxEffectiveGamma)
                throw ResponseError(
                    "its attenuation for the daily swing is not reached within an effective gamma "
                    "of " +
                    zc::numberText(kMaxEffectiveGamma));
            lo = hi;
            hi = std::min(k + 2.0 * (hi - k), kMaxEffectiveGamma);
        }
        while (hi - lo > 1.0) {
            const double mid = std::floor(0.5 * (lo + hi));
            (above(0.0001 + mid) ? lo : hi) = mid;
        }
        g = 0.0001 + hi;
        break;
    }
    // Then 15 halvings: each step goes up while the attenuation is above the
    // target and down while it is not.
    g -= 0.5;
    for (int h = 2; h <= 15; ++h) g += above(g) ? std::ldexp(1.0, -h) : -std::ldexp(1.0, -h);
    return g;
}

namespace {

// Whether a percentage shows in the listing's F10.3 field, which holds
// asterisks for one beyond it.
bool fitsField(double percent) {
    return std::isfinite(percent) && std::abs(percent) < 999999.9995;
}

}  // namespace

NodeCount NNODES(double g, const std::vector<Layer>& layers, const SurfaceResponse& wall,
                 std::vector<std::string>& listing) {
    NodeCount nc;
    // The error as the listing gives it: the whole error where its figure
    // fits, else that of the admittances where that one fits. The whole
    // error then overflows through the transmittance alone: the wall passes
    // less than a ten-thousandth of what its model passes, next to nothing.
    double listed = 0.0;
    bool admittancesOnly = false;
    for (int n = 1; n <= kMaxNodes; ++n) {
        // The node model of N nodes as the wall type would get it; its own
        // listing lines follow for the N chosen.
        std::vector<std::string> scratch;
        const NodeChain chain = EFFEC(0, layers, TAMKJ(layers, n, scratch), n, scratch);
        const SurfaceResponse model = chainResponse(chain);
        nc.n = n;
        nc.error = responseError(model, wall);
        listed = nc.error;
        admittancesOnly = !fitsField(nc.error) && fitsField(admittanceError(model, wall));
        if (admittancesOnly) {
            listed = admittanceError(model, wall);
            zc::appendRecords(listing,
                              zc::fmt("(1X,' WITH',I2,' NODES THE ERROR IS',F10.3,' IN THE "
                                      "ADMITTANCES: THE WALL PASSES NEXT TO NOTHING')",
                                      n, listed));
        } else {
            zc::appendRecords(listing,
                              zc::fmt("(1X,' WITH',I2,' NODES THE ERROR IS',F10.3)", n, listed));
        }
        if (nc.error <= kNodeErrorLimit) break;
    }
    zc::appendRecords(
        listing,
        admittancesOnly
            ? zc::fmt(
                  "(1X,'THIS WALL WITH A GAMA OF',F9.3,/,1X,'NEEDS',I3,' NODES TO HAVE AN ERROR "
                  "OF',F10.3,' PERCENT IN THE ADMITTANCES',/)",
                  g, nc.n, listed)
            : zc::fmt(
                  "(1X,'THIS WALL WITH A GAMA OF',F9.3,/,1X,'NEEDS',I3,' NODES TO HAVE AN ERROR "
                  "OF',F10.3,' PERCENT',/)",
                  g, nc.n, listed));
    return nc;
}

namespace {

bool sameMaterial(const Layer& a, const Layer& b) {
    return a.k == b.k && a.c == b.c && a.rho == b.rho;
}

}  // namespace

std::vector<double> segmentBorders(const std::vector<Layer>& layers, int n) {
    // The runs of adjacent layers of one material, in thermal depth.
    std::vector<double> runs;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (i > 0 && sameMaterial(layers[i], layers[i - 1]))
            runs.back() += layers[i].gamma;
        else
            runs.push_back(layers[i].gamma);
    }
    const int interfaces = static_cast<int>(runs.size()) - 1;
    std::vector<double> at(runs.size() + 1, 0.0);  // where run r starts; at[last] = G
    for (std::size_t r = 0; r < runs.size(); ++r) at[r + 1] = at[r] + runs[r];
    const double G = at.back();
    std::vector<double> borders{0.0};
    if (interfaces == 0) {
        // One material: N equal depths, half of one at each surface.
        for (int j = 1; j <= n; ++j) borders.push_back((j - 0.5) * G / n);
    } else if (n <= interfaces) {
        // Fewer nodes than interfaces: each node on the interface nearest
        // to where an equal division would put it, in order.
        int next = 1;
        for (int j = 1; j <= n; ++j) {
            const double target = (j - 0.5) * G / n;
            int best = next;
            for (int i = next; i <= interfaces - (n - j); ++i)
                if (std::abs(at[ix(i)] - target) < std::abs(at[ix(best)] - target)) best = i;
            borders.push_back(at[ix(best)]);
            next = best + 1;
        }
    } else {
        // A node on every interface; the others go one by one to the run
        // whose parts are deepest, a run of k nodes inside it having k + 1
        // parts, less half of one at a surface.
        const std::size_t nr = runs.size();
        std::vector<int> inside(nr, 0);
        auto parts = [&](std::size_t r) {
            return inside[r] + ((r == 0 || r + 1 == nr) ? 0.5 : 1.0);
        };
        for (int extra = n - interfaces; extra > 0; --extra) {
            std::size_t deepest = 0;
            for (std::size_t r = 1; r < nr; ++r)
                if (runs[r] / parts(r) > runs[deepest] / parts(deepest)) deepest = r;
            ++inside[deepest];
        }
        for (std::size_t r = 0; r < nr; ++r) {
            const double part = runs[r] / parts(r);
            const double first = r == 0 ? 0.5 * part : part;
            for (int k = 0; k < inside[r]; ++k) borders.push_back(at[r] + first + k * part);
            if (r + 1 < nr) borders.push_back(at[r + 1]);
        }
    }
    borders.push_back(G);
    return borders;
}

Tam TAMKJ(const std::vector<Layer>& layers, int n, std::vector<std::string>& listing) {
    const std::size_t nl = layers.size();
    const std::vector<double> borders = segmentBorders(layers, n);
    Tam tam(nl, std::vector<double>(ix(n + 1), 0.0));
    constexpr double kSnap = 1e-6;
    double start = 0.0;
    for (std::size_t i = 0; i < nl; ++i) {
        const double end = start + layers[i].gamma;
        for (int j = 0; j <= n; ++j) {
            double lo = borders[ix(j)];
            double hi = borders[ix(j + 1)];
            // A segment border this close to the layer's end is that end.
            if (std::abs(lo - end) < kSnap) lo = end;
            if (std::abs(hi - end) < kSnap) hi = end;
            if (std::abs(lo - start) < kSnap) lo = start;
            if (std::abs(hi - start) < kSnap) hi = start;
            const double part = std::min(hi, end) - std::max(lo, start);
            if (part > 0.0 && layers[i].gamma > 0.0)
                tam[i][ix(j)] = part * layers[i].L / layers[i].gamma;
        }
        start = end;
    }
    const double toCm = 12.0 * kInchToCm;
    for (std::size_t i = 0; i < nl; ++i)
        for (int j = 0; j <= n; ++j)
            if (tam[i][ix(j)] * 12.0 > 1e-6)
                zc::appendRecords(
                    listing,
                    zc::fmt(
                        "(1X,'MATERIAL M=',I2,' IN LAYER J=',I2,' HAS A THICKNESS',' TAM(M,J)=',"
                        "F10.4,' ',A5)",
                        i + 1, j + 1, tam[i][ix(j)] * toCm, "CENT."));
    double depth = 0.0;
    for (int j = 0; j <= n; ++j) {
        for (std::size_t i = 0; i < nl; ++i) depth += tam[i][ix(j)];
        if (j < n)
            zc::appendRecords(
                listing, zc::fmt("(1X,' NODE',I2,' IS',F6.2,' ',A5,' FROM OUTSIDE SURFACE')", j + 1,
                                 depth * toCm, "CENT."));
    }
    zc::appendRecords(listing, zc::fmt("(1X,'THIS WALL HAS A TOTAL  THICKNESS OF',F6.2,' ',A5)",
                                       depth * toCm, "CENT."));
    return tam;
}

NodeChain EFFEC(int w, const std::vector<Layer>& layers, const Tam& tam, int n,
                std::vector<std::string>& listing) {
    NodeChain chain;
    chain.wa1.assign(ix(n + 1), 0.0);
    chain.wa2.assign(ix(n), 0.0);
    for (int j = 0; j <= n; ++j) {
        double r = 0.0;
        for (std::size_t i = 0; i < layers.size(); ++i) r += tam[i][ix(j)] / layers[i].k;
        chain.wa1[ix(j)] = 1.0 / r;
    }
    for (int j = 0; j < n; ++j) {
        // The end segments go wholly to their node, every other segment half
        // to each of its two nodes.
        const double f = j == 0 ? 1.0 : 0.5;
        const double h = j == n - 1 ? 1.0 : 0.5;
        double cap = 0.0;
        for (std::size_t i = 0; i < layers.size(); ++i)
            cap += (f * tam[i][ix(j)] + h * tam[i][ix(j + 1)]) * layers[i].rho * layers[i].c;
        chain.wa2[ix(j)] = cap;
    }
    for (int j = 0; j <= n; ++j)
        zc::appendRecords(
            listing, zc::fmt("(1X,' CONDUCTANCE WALL TYPE',I2,' LAYER',I2,' (HC)=',F8.3,A17)", w,
                             j + 1, chain.wa1[ix(j)] * kConductanceSI, " WATT/(DC SQM)   "));
    for (int j = 0; j < n; ++j)
        zc::appendRecords(
            listing, zc::fmt("(1X,'HEAT CAPACITANCE, WALL TYPE',I2,' NODE',I2,' (CM)=',F8.3,A17)",
                             w, j + 1, chain.wa2[ix(j)] * kConductanceSI, " WATT HR/(DC SQM)"));
    return chain;
}

SurfaceResponse chainResponse(const NodeChain& chain) {
    // The 24-hour angular frequency, 2 pi / 24 per hour, as the penetration
    // scale of the layers takes it (m = sqrt(omega rho c / (2 k))).
    const double omega = 2.0 * kPenetration * kPenetration;
    // (To, qo) = M (Ti, qi): a segment of conductance h is [[1, 1/h], [0, 1]],
    // a node of capacity C is [[1, 0], [j omega C, 1]].
    cd A(1.0), B(1.0 / chain.wa1[0]), C(0.0), D(1.0);
    for (std::size_t j = 0; j < chain.wa2.size(); ++j) {
        const cd y(0.0, omega * chain.wa2[j]);
        A += B * y;  // times the node
        C += D * y;
        const double r = 1.0 / chain.wa1[j + 1];
        B += A * r;  // times the next segment
        D += C * r;
    }
    SurfaceResponse s;
    s.innerAdmittance = A / B;
    s.outerAdmittance = D / B;
    s.transmittance = 1.0 / B;
    return s;
}

double admittanceError(const SurfaceResponse& model, const SurfaceResponse& wall) {
    return 100.0 * std::max(std::abs(model.innerAdmittance - wall.innerAdmittance) /
                                std::abs(wall.innerAdmittance),
                            std::abs(model.outerAdmittance - wall.outerAdmittance) /
                                std::abs(wall.outerAdmittance));
}

double responseError(const SurfaceResponse& model, const SurfaceResponse& wall) {
    // A wall that transmits nothing is followed only by a model that
    // transmits nothing either.
    const auto rel = [](cd a, cd b) {
        if (b == 0.0) return a == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
        return std::abs(a - b) / std::abs(b);
    };
    return 100.0 * std::max({rel(model.innerAdmittance, wall.innerAdmittance),
                             rel(model.outerAdmittance, wall.outerAdmittance),
                             rel(model.transmittance, wall.transmittance)});
}

StepMatrices PMATRX(const NodeChain& chain) {
    const int n = static_cast<int>(chain.wa2.size());
    std::vector<double> a(ix(n)), b(ix(n)), E(ix(n)), P(ix(n)), Q(ix(n));
    for (int r = 0; r < n; ++r) {
        a[ix(r)] = chain.wa1[ix(r)] / chain.wa2[ix(r)];
        b[ix(r)] = chain.wa1[ix(r + 1)] / chain.wa2[ix(r)];
        // Conductances and capacities are positive, so s is; in double
        // precision exp(-s) needs no limit on s, and an unlimited s keeps
        // every row's weights summing to one.
        const double s = a[ix(r)] + b[ix(r)];
        E[ix(r)] = std::exp(-s);
        const double c = -std::expm1(-s) / s;
        P[ix(r)] = (1.0 - c) / s;
        Q[ix(r)] = (c - E[ix(r)]) / s;
    }
    zc::Matrix X = zc::Matrix::identity(n);
    zc::Matrix Y(n);
    for (int r = 0; r < n; ++r) {
        Y(r, r) = E[ix(r)];
        if (r > 0) {
            X(r, r - 1) = -P[ix(r)] * a[ix(r)];
            Y(r, r - 1) = Q[ix(r)] * a[ix(r)];
        }
        if (r < n - 1) {
            X(r, r + 1) = -P[ix(r)] * b[ix(r)];
            Y(r, r + 1) = Q[ix(r)] * b[ix(r)];
        }
    }
    // Surface terms: outer surface in row 1, inner surface in row N.
    std::vector<double> outerEnd(ix(n), 0.0), innerEnd(ix(n), 0.0), outerStart(ix(n), 0.0),
        innerStart(ix(n), 0.0);
    outerEnd[0] = a[0] * P[0];
    outerStart[0] = a[0] * Q[0];
    innerEnd[ix(n - 1)] = b[ix(n - 1)] * P[ix(n - 1)];
    innerStart[ix(n - 1)] = b[ix(n - 1)] * Q[ix(n - 1)];

    // X is strictly diagonally dominant (P s = 1 - c < 1), so the
    // elimination without row exchanges always finds non-zero pivots.
    zc::Matrix Xi(n);
    zc::invertGaussJordan(X, Xi);
    StepMatrices st;
    st.wa3 = zc::Matrix(n);
    st.wb1.assign(ix(2 * n), 0.0);
    st.wb2.assign(ix(2 * n), 0.0);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum += Xi(r, k) * Y(k, c);
            st.wa3(r, c) = sum;
        }
        double oe = 0, ie = 0, os = 0, is = 0;
        for (int k = 0; k < n; ++k) {
            oe += Xi(r, k) * outerEnd[ix(k)];
            ie += Xi(r, k) * innerEnd[ix(k)];
            os += Xi(r, k) * outerStart[ix(k)];
            is += Xi(r, k) * innerStart[ix(k)];
        }
        st.wb1[ix(2 * r)] = oe;
        st.wb1[ix(2 * r + 1)] = ie;
        st.wb2[ix(2 * r)] = os;
        st.wb2[ix(2 * r + 1)] = is;
    }
    return st;
}

WallType computeWallType(int w, const std::vector<LayerInput>& input,
                         const std::vector<Material>& materials,
                         std::vector<std::string>& listing) {
    WallType wt;
    wt.layerCount = static_cast<int>(input.size());
    std::vector<LayerInput> layers = input;
    if (layers.size() == 1) {
        // One layer is computed as two halves of the same material.
        layers[0].thicknessFt *= 0.5;
        layers.push_back(layers[0]);
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const int mat = layers[i].material;
        wt.layers.push_back(MTBANK(static_cast<int>(i + 1), layers[i].thicknessFt, mat,
                                   materials.at(ix(mat)), listing));
    }
    wt.periodic = periodicResponse(wt.layers);
    // However deep a layer is, its response is a number: a wall whose
    // transmission is below what a real number holds transmits nothing.
    // Only layers that are no numbers at all leave the response without one.
    const SurfaceResponse& sr = wt.periodic.surfaces;
    if (!std::isfinite(wt.periodic.R) || !std::isfinite(wt.periodic.logAttenuation) ||
        !std::isfinite(wt.periodic.phase) || !isfinite(sr.innerAdmittance) ||
        !isfinite(sr.outerAdmittance) || !isfinite(sr.transmittance))
        throw ResponseError(
            "Wall type " + std::to_string(w) +
            ": its response to the daily temperature swing is not a finite number (attenuation " +
            zc::numberText(wt.periodic.attenuation) +
            "); check the thickness and density of its layers");
    const double v = wt.periodic.v;
    const double q = v / (1.0 - v);
    try {
        wt.gamma = SEARCH(wt.periodic.logAttenuation, q);
    } catch (const ResponseError& e) {
        throw ResponseError("Wall type " + std::to_string(w) + ": " + e.what() +
                            "; check the thickness and density of its layers");
    }
    wt.timeConstant = wt.gamma * wt.gamma * 24.0 / zc::kPiFiveDigits;
    wt.U = 1.0 / wt.periodic.R;
    zc::appendRecords(listing, zc::fmt("(/,8X,'THERMAL PARAMETERS OF WALL')"));
    zc::appendRecords(
        listing,
        zc::fmt(
            "(4X,'WALL CONDUCTANCE=',F10.3,/,4X,'DYNA ATTENUATION=',F10.3,/,4X,'EFFECTIVE GAMMA =',"
            "F10.3,/,4X,'TIME LAG        =',F10.3,/,4X,'TIME CONSTANT   =',F10.3,/)",
            wt.U * kConductanceSI, wt.periodic.attenuation, wt.gamma, wt.periodic.timeLag,
            wt.timeConstant));
    if (!(wt.gamma > kMasslessGamma)) {
        zc::appendRecords(listing, zc::fmt("(1X,'THE GAMMA VALUE OF THIS WALL IS "
                                           "SUFFICIENTLY',/,1X,'SMALL AS TO BE IGNORED',/,' ')"));
        wt.order = 0;
        return wt;
    }
    const NodeCount nc = NNODES(wt.gamma, wt.layers, wt.periodic.surfaces, listing);
    wt.order = nc.n;
    const Tam tam = TAMKJ(wt.layers, nc.n, listing);
    wt.chain = EFFEC(w, wt.layers, tam, nc.n, listing);
    wt.step = PMATRX(wt.chain);
    listing.push_back(" ");
    return wt;
}

}  // namespace zc::walls
