// The windows of a case: definition, movable insulation, hourly absorbed
// solar, the layer-temperature system with its gas-gap conductances, and the
// flows that the thermal program takes from it.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"
#include "calc/common/core/matrix.h"
#include "calc/common/window/winlib.h"

namespace zc::window {

namespace {

[[noreturn]] void windowError(const WinLib& lib, const std::string& message) {
    if (lib.errorCode != 0) throw zc::CalcError(lib.errorCode, message, true);
    throw zc::FatalError(message);
}

CaseWindow* findMutable(WinLib& lib, int number) {
    for (CaseWindow& w : lib.windows)
        if (w.number == number) return &w;
    return nullptr;
}

[[noreturn, gnu::noinline, gnu::cold]] void undefinedWindow(const WinLib& lib, int number) {
    windowError(lib, "Window " + std::to_string(number) + " is not defined");
}

// The window with the caller's number; the routines of every pass ask for
// it, so the search is inline and the message out of the way.
inline CaseWindow& need(WinLib& lib, int number) {
    for (CaseWindow& w : lib.windows)
        if (w.number == number) return w;
    undefinedWindow(lib, number);
}

inline const CaseWindow& need(const WinLib& lib, int number) {
    for (const CaseWindow& w : lib.windows)
        if (w.number == number) return w;
    undefinedWindow(lib, number);
}

void checkType(const WinLib& lib, int type, const std::string& who) {
    if (type < 1 || type > static_cast<int>(lib.types.size()))
        windowError(lib, who + ": window type " + std::to_string(type) +
                             " is not in the window library (" + std::to_string(lib.types.size()) +
                             " types)");
}

std::size_t ix(int i) {
    return static_cast<std::size_t>(i);
}

bool insulationCounts(const WinLib& lib, const CaseWindow& w) {
    return lib.insulationOn && (w.insulationPos == 1 || w.insulationPos == 2);
}

}  // namespace

const CaseWindow* findWindow(const WinLib& lib, int number) {
    for (const CaseWindow& w : lib.windows)
        if (w.number == number) return &w;
    return nullptr;
}

int layerCount(const WinLib& lib, const CaseWindow& w) {
    return lib.types.at(w.type - 1).panes + (insulationCounts(lib, w) ? 1 : 0);
}

const CombinedOptics& currentOptics(const WinLib& lib, const CaseWindow& w) {
    return insulationCounts(lib, w) ? w.insulated : lib.typeOptics.at(w.type - 1);
}

// ---------------------------------------------------------------- optics look-ups

DirectValues XQVWDW_DIR(const WinLib& lib, int number, int side, double cosine) {
    const CaseWindow* w = findWindow(lib, number);
    if (!w) return DirectValues{0.0, 1.0};  // not a window: opaque
    const CombinedOptics& o = currentOptics(lib, *w);
    const int N = lib.model.steps;
    const bool front = side % 2 != 0;
    return DirectValues{XQV_INTPOL((front ? o.transFront : o.transBack).data(), N, cosine),
                        XQV_INTPOL((front ? o.reflFront : o.reflBack).data(), N, cosine)};
}

DiffuseValues XQVWDW_DIFFTYPE(const WinLib& lib, int type) {
    checkType(lib, type, "Diffuse values");
    const CombinedOptics& o = lib.typeOptics[type - 1];
    return DiffuseValues{o.diffTransFront, o.diffReflFront, o.diffReflBack,
                         typeOuterEmittance(lib, type), typeInnerEmittance(lib, type)};
}

namespace {

double outerEmittanceOf(const WinLib& lib, const CaseWindow& w, bool ins) {
    return ins && w.insulationPos == 1 ? w.insEmitOut : typeOuterEmittance(lib, w.type);
}

// The diffuse values of window W with its insulation on (INS) or off.
DiffuseValues diffuseOf(const WinLib& lib, const CaseWindow& w, bool ins) {
    const CombinedOptics& o = ins ? w.insulated : lib.typeOptics.at(w.type - 1);
    DiffuseValues d{o.diffTransFront, o.diffReflFront, o.diffReflBack, 0.0, 0.0};
    d.emitOut = outerEmittanceOf(lib, w, ins);
    if (ins && w.insulationPos == 2)
        d.emitIn = w.insEmitIn;
    else
        d.emitIn = typeInnerEmittance(lib, w.type);
    return d;
}

}  // namespace

double outerEmittance(const WinLib& lib, int number) {
    const CaseWindow& w = need(lib, number);
    return (insulationCounts(lib, w) ? w.insulatedDiffuse : w.typeDiffuse).emitOut;
}

DiffuseValues XQVWDW_DIFF(const WinLib& lib, int number) {
    const CaseWindow& w = need(lib, number);
    return insulationCounts(lib, w) ? w.insulatedDiffuse : w.typeDiffuse;
}

// ---------------------------------------------------------------- definition

void XQVWDW_WDSPC(WinLib& lib, int number, int type, double height, double width, double tilt) {
    checkType(lib, type, "Window " + std::to_string(number));
    CaseWindow* w = findMutable(lib, number);
    if (!w) {
        if (static_cast<int>(lib.windows.size()) >= kMaxWindows)
            windowError(lib, "Window " + std::to_string(number) + ": more than " +
                                 std::to_string(kMaxWindows) + " windows defined");
        lib.windows.emplace_back();
        w = &lib.windows.back();
    }
    CaseWindow fresh;
    fresh.number = number;
    fresh.type = type;
    fresh.height = height;
    fresh.width = width;
    fresh.tilt = tilt;
    fresh.tiltDegrees = wholeDegrees(tilt);
    const int P = lib.types[type - 1].panes;
    for (int k = 1; k <= P; ++k) fresh.temp[k - 1] = 32.0 + k * lib.model.initialTempSpan / (P + 1);
    fresh.typeDiffuse = diffuseOf(lib, fresh, false);
    *w = fresh;
    ++lib.revision;
}

void XQVWDW_MISPC(WinLib& lib, int number, int position, double condPerArea, double trans,
                  double absFront, double absBack, double emitOut, double emitIn) {
    CaseWindow& w = need(lib, number);
    if (position > 2)
        windowError(lib, "Window " + std::to_string(number) + ": movable insulation position " +
                             std::to_string(position) + " (1 outside or 2 inside)");
    w.insulationPos = position > 0 ? position : 0;
    ++lib.revision;
    if (w.insulationPos == 0) return;
    w.insTrans = trans;
    w.insAbsFront = absFront;
    w.insAbsBack = absBack;
    w.insEmitOut = emitOut;
    w.insEmitIn = emitIn;
    w.insConductance = condPerArea * w.height * w.width;
    w.insulated = XQV_COMBI(lib, w.type, &w);
    w.insulatedDiffuse = diffuseOf(lib, w, true);
}

void XQVWDW_MION(WinLib& lib, int sw) {
    const bool on = sw % 2 != 0;
    if (on == lib.insulationOn) return;  // layer temperatures carry over
    for (CaseWindow& w : lib.windows) {
        const int P = lib.types[w.type - 1].panes;
        if (on && w.insulationPos == 1) {
            // The insulation becomes layer 1; every layer starts at the
            // temperature of the outermost pane.
            for (int k = 0; k <= P; ++k) w.temp[k] = w.temp[0];
        } else if (on && w.insulationPos == 2) {
            w.temp[P] = w.temp[P - 1];
        } else if (!on && w.insulationPos == 1) {
            // The panes move back to layers 1..P.
            for (int k = 0; k < P; ++k) w.temp[k] = w.temp[k + 1];
            w.temp[P] = 0.0;
        } else if (!on && w.insulationPos == 2) {
            w.temp[P] = 0.0;
        }
    }
    lib.insulationOn = on;
    ++lib.revision;
}

// ---------------------------------------------------------------- absorbed solar

void XQVWDW_HOUR1(WinLib& lib, int number, double cosine, double irradiance) {
    CaseWindow& w = need(lib, number);
    w.solar.fill(0.0);
    if (irradiance <= 0.0) return;
    const CombinedOptics& o = currentOptics(lib, w);
    const int n = layerCount(lib, w);
    const int N = lib.model.steps;
    for (int l = 0; l < n; ++l) {
        const double a = cosine >= 0.0 ? XQV_INTPOL(o.absFront[l].data(), N, cosine)
                                       : XQV_INTPOL(o.absBack[l].data(), N, -cosine);
        w.solar[l] = a * irradiance;
    }
}

void XQVWDW_HOUR2(WinLib& lib, int number, double outside, double inside) {
    CaseWindow& w = need(lib, number);
    const CombinedOptics& o = currentOptics(lib, w);
    const int n = layerCount(lib, w);
    for (int l = 0; l < n; ++l)
        w.solar[l] += o.diffAbsFront[l] * outside + o.diffAbsBack[l] * inside;
}

void XQVWDW_HOUR3(WinLib& lib, int number, double heat) {
    need(lib, number).solar[0] += heat;
}

// ---------------------------------------------------------------- gap physics

double XQV_NUH(double ra, double tilt) {
    const double rc = ra * std::cos(tilt);
    if (!(rc > 0.0)) return 1.0;
    const double s = std::max(0.0, std::sin(1.8 * tilt));
    return 1.0 + 1.44 * std::max(0.0, 1.0 - 1708.0 / rc) * (1.0 - 1708.0 * std::pow(s, 1.6) / rc) +
           std::max(0.0, std::cbrt(rc / 5830.0) - 1.0);
}

double XQV_NU60(double aspect, double ra) {
    const double G = 0.5 / std::pow(1.0 + std::pow(ra / 3160.0, 20.6), 0.1);
    const double nu1 =
        std::pow(1.0 + std::pow(0.0936 * std::pow(ra, 0.314) / (1.0 + G), 7.0), 1.0 / 7.0);
    const double nu2 = (0.104 + 0.175 / aspect) * std::pow(ra, 0.283);
    return std::max(nu1, nu2);
}

namespace {

// The vertical cavity's Nusselt number; XQV_NU90 and the gap conductances of
// XQVWDW_TEMP share it.
inline double nusselt90(double aspect, double ra) {
    // The powers of Ra from its one logarithm.
    const double lnRa = std::log(ra);
    // The second term is the cube root of this sum.
    auto sum = [lnRa] {
        const double y =
            0.104 * std::exp(0.293 * lnRa) / (1.0 + std::exp(1.36 * (std::log(6310.0) - lnRa)));
        return 1.0 + y * y * y;
    };
    // A term that cannot be the largest is not computed; the largest is the
    // same value. A NaN fails every test and takes all terms.
    // - Up to Ra = 4400, 0.0605 Ra^(1/3) stays below 0.992, and nu2 = s^(1/3)
    //   is at least 1.
    // - Above, nu2 is below nu1 where s is below 0.0605^3 Ra, and above it
    //   where s is above; the margin of 1e-6 covers the rounding of either
    //   side many times over.
    // - From Ra = 5500 to 13500, s stays below 0.0605^3 Ra by more than 1 %
    //   (s grows with Ra: bounded on each short stretch by its value at the
    //   stretch's end), so there nu2 is not the largest and s is not needed.
    // - 0.242 (Ra/A)^0.272 stays below 0.996 up to Ra/A = 181.
    double nu1 = 0.0, nu2 = 0.0;
    if (ra < 4400.0) {
        nu2 = std::cbrt(sum());
        if (!(nu2 >= 1.0)) nu1 = 0.0605 * std::exp(lnRa / 3.0);
    } else if (ra >= 5500.0 && ra <= 13500.0) {
        nu1 = 0.0605 * std::exp(lnRa / 3.0);
    } else {
        const double s = sum();
        const double cube1 = ra * 2.21445125e-4;  // nu1 cubed
        if (!(s > cube1 * 1.000001)) nu1 = 0.0605 * std::exp(lnRa / 3.0);
        if (!(cube1 > s * 1.000001)) nu2 = std::cbrt(s);
    }
    const double nu3 = std::max(nu1, nu2) >= 1.0 && ra < 181.0 * aspect
                           ? 0.0
                           : 0.242 * std::exp(0.272 * (lnRa - std::log(aspect)));
    return std::max({nu1, nu2, nu3});
}

inline double nusselt(const ModelParams& model, double ra, double aspect, int tiltDeg,
                      double tiltRad) {
    if (ra < 100.0) return 1.0;
    if (tiltDeg < 60) {
        const double nu60 = XQV_NU60(aspect, ra);
        const double nuH60 = XQV_NUH(ra, 1.0471975);
        if (model.below60 == NusseltBelow60::TiltOffset) return XQV_NUH(ra, tiltRad) + nu60 - nuH60;
        const double nuH0 = 1.0 + 1.44 * std::max(0.0, 1.0 - 1708.0 / ra) +
                            std::max(0.0, std::cbrt(ra / 5830.0) - 1.0);
        return nuH0 + nu60 - nuH60;
    }
    if (tiltDeg < 90) {
        const double nu60 = XQV_NU60(aspect, ra);
        if (tiltDeg == 60) return nu60;
        return nu60 + (nusselt90(aspect, ra) - nu60) * (tiltDeg - 60) / 30.0;
    }
    const double nu90 = nusselt90(aspect, ra);
    if (tiltDeg == 90) return nu90;
    return 1.0 + (nu90 - 1.0) * std::sin(tiltRad);
}

// gasLayerCoefficient with the tilt also given in whole degrees (TILTDEG, the
// rounding of TILT).
inline double gasCoefficient(const ModelParams& model, const GasType& gas, double t1, double t2,
                             double d, int tiltDeg, double tilt, double heightM) {
    const double tm = 0.5 * (t1 + t2);
    const double k = gas.k + gas.dk * tm;
    const double mu = gas.mu + gas.dmu * tm;
    const double rho = gas.rho + gas.drho * tm;
    const double pr = gas.pr + gas.dpr * tm;
    const double ra = std::abs(t1 - t2) * d * d * d * pr * model.gravity * (rho / mu) * (rho / mu) /
                      (tm + 273.15);
    double tiltRad = tilt;
    if (t2 < t1) {
        tiltDeg = 180 - tiltDeg;
        tiltRad = kPi - tiltRad;
    }
    const double aspect = heightM / d;
    return k * nusselt(model, ra, aspect, tiltDeg, tiltRad) / d;
}

// The conductance of gap G filled with GAS of window W between layer
// temperatures TA and TB (F), in the caller's units; DEGREES is the window's
// tilt in whole degrees.
inline double gapConductance(const ModelParams& model, const CaseWindow& w, int degrees,
                             const Gap& g, const GasType& gas, double ta, double tb) {
    const double t1 = (ta - 32.0) / 1.8;
    const double t2 = (tb - 32.0) / 1.8;
    // The radiation first: fewer values are kept across the powers.
    const double T1 = t1 + 273.15, T2 = t2 + 273.15;
    const double radiation = (T1 + T2) * (T1 * T1 + T2 * T2) * g.radFactor;
    // Height and gap width in the same unit (metres).
    const double hc = gasCoefficient(model, gas, t1, t2, g.width, degrees, w.tilt,
                                     w.height * model.metresPerLength);
    return (hc + radiation) * model.siToCaller * w.height * w.width;
}

}  // namespace

int wholeDegrees(double tilt) {
    return static_cast<int>(std::lround(tilt * 180.0 / kPi));
}

double XQV_NU90(double aspect, double ra) {
    return nusselt90(aspect, ra);
}

double gapNusselt(const ModelParams& model, double ra, double aspect, int tiltDeg, double tiltRad) {
    return nusselt(model, ra, aspect, tiltDeg, tiltRad);
}

double gasLayerCoefficient(const ModelParams& model, const GasType& gas, double t1, double t2,
                           double d, double tilt, double heightM) {
    return gasCoefficient(model, gas, t1, t2, d, wholeDegrees(tilt), tilt, heightM);
}

double XQV_GSP(const WinLib& lib, const CaseWindow& w, int gap) {
    const WindowType& wt = lib.types.at(w.type - 1);
    const Gap& g = wt.gap.at(gap - 1);
    const GasType& gas = lib.gas.at(g.gas - 1);
    const int off = (insulationCounts(lib, w) && w.insulationPos == 1) ? 1 : 0;
    return gapConductance(lib.model, w, w.tiltDegrees, g, gas, w.temp[gap - 1 + off],
                          w.temp[gap + off]);
}

// ---------------------------------------------------------------- heat balance

namespace {

// The smallest pivot of a layer balance that is not singular.
constexpr double kMinPivot = 1e-8;

[[noreturn, gnu::noinline, gnu::cold]] void singularBalance(const WinLib& lib, int number) {
    windowError(lib, "Window " + std::to_string(number) + ": the layer heat balance is singular");
}

[[noreturn, gnu::noinline, gnu::cold]] void notFinite(const WinLib& lib, int number) {
    windowError(lib,
                "Window " + std::to_string(number) + ": layer temperature is not a finite number");
}

[[noreturn, gnu::noinline, gnu::cold]] void tooManyLayers(int number, int n) {
    throw std::logic_error("Window " + std::to_string(number) + ": " + std::to_string(n) +
                           " layers");
}

// The conductances of the gaps of window W (type WT) at its layer
// temperatures, as XQV_GSP gives them, into LINK from entry OFF on. Out of
// line: the powers of the gaps call the C library, and its callers keep
// their own values in registers across one call instead of one per power.
[[gnu::noinline]] void gapLinks(const WinLib& lib, const CaseWindow& w, const WindowType& wt,
                                int off, std::array<double, kMaxLayers>& link) {
    // The reader gives every gap a gas of the library.
    for (int g = 1; g < wt.panes; ++g) {
        const Gap& gap = wt.gap[g - 1];
        link[g - 1 + off] =
            gapConductance(lib.model, w, w.tiltDegrees, gap, lib.gas[ix(gap.gas - 1)],
                           w.temp[g - 1 + off], w.temp[g + off]);
    }
}

// The balance of window W's N layers: diagonal D, the conductances -LINK[k]
// between layers k and k + 1 beside it, right-hand side B (the layers'
// absorbed sun, the films H_OUT and H_IN with the sources SRC_OUT and SRC_IN).
template <int N>
void assembleLayers(const CaseWindow& w, const std::array<double, kMaxLayers>& link, double hOut,
                    double hIn, double srcOut, double srcIn, std::array<double, N>& d,
                    std::array<double, N>& b) {
    d.fill(0.0);
    d[0] = hOut;
    d[N - 1] += hIn;
    for (int k = 0; k + 1 < N; ++k) {
        d[k] += link[k];
        d[k + 1] += link[k];
    }
    for (int l = 0; l < N; ++l) b[l] = w.solar[l];
    b[0] += srcOut;
    b[N - 1] += srcIn;
}

// The balance of assembleLayers solved by the general LU with row
// exchanges, into B (the temperatures); stops the run where it is singular
// (a pivot below kMinPivot). Out of line: only a conductance that outweighs
// its pivot takes it.
template <int N>
[[gnu::noinline, gnu::cold]] void pivotedLayers(const WinLib& lib, int number, const CaseWindow& w,
                                                const std::array<double, kMaxLayers>& link,
                                                double hOut, double hIn, double srcOut,
                                                double srcIn, std::array<double, N>& b) {
    std::array<double, N> d;
    assembleLayers<N>(w, link, hOut, hIn, srcOut, srcIn, d, b);
    constexpr std::size_t n = N;
    std::array<double, kMaxLayers * kMaxLayers> m{};
    for (std::size_t i = 0; i < n; ++i) m[i * n + i] = d[i];
    for (std::size_t i = 0; i + 1 < n; ++i) m[i * n + i + 1] = m[(i + 1) * n + i] = -link[i];
    std::array<int, kMaxLayers> pivots{};
    if (!zc::luDecompose(m, N, pivots, kMinPivot)) singularBalance(lib, number);
    zc::luSolve(m, N, pivots, std::span<double>(b.data(), n));
}

// The layer temperatures of window W from the balance of its N layers
// (conductances LINK between them, films H_OUT and H_IN with the sources
// SRC_OUT and SRC_IN, the layers' absorbed sun), into W.temp with the flows
// at its two faces; with N known the system stays in registers. With
// positive films and conductances the balance is diagonally dominant, so a
// pivoting LU exchanges no rows and fills nothing in: elimination down the
// diagonal is that LU, operation for operation. Where a conductance
// outweighs its pivot, the general LU solves the balance (pivotedLayers).
template <int N>
void layerTemps(const WinLib& lib, int number, CaseWindow& w,
                const std::array<double, kMaxLayers>& link, double hOut, double hIn, double srcOut,
                double srcIn) {
    auto usable = [](double pivot) { return pivot != 0.0 && std::abs(pivot) >= kMinPivot; };
    std::array<double, N> d, b;
    assembleLayers<N>(w, link, hOut, hIn, srcOut, srcIn, d, b);
    bool pivoted = false;
    for (int k = 0; k + 1 < N; ++k) {
        const double off = -link[k];
        if (std::abs(off) > std::abs(d[k])) {
            pivoted = true;
            break;
        }
        if (!usable(d[k])) singularBalance(lib, number);
        // The multiplier; the right-hand side goes down with the pivots.
        const double l = -off / d[k];
        if (off != 0.0) d[k + 1] += l * off;
        b[k + 1] += l * b[k];
    }
    if (pivoted) {
        pivotedLayers<N>(lib, number, w, link, hOut, hIn, srcOut, srcIn, b);
    } else {
        if (!usable(d[N - 1])) singularBalance(lib, number);
        for (int k = N - 1; k >= 0; --k) {
            b[k] /= d[k];
            if (k > 0) b[k - 1] -= -link[k - 1] * b[k];
        }
    }
    for (int l = 0; l < N; ++l)
        if (!std::isfinite(b[l])) notFinite(lib, number);
    for (int l = 0; l < N; ++l) w.temp[l] = b[l];
    if constexpr (N == 1) {
        w.innerFlow = srcIn - hIn * b[0];
        w.outerFlow = srcOut - hOut * b[0];
    } else {
        w.innerFlow = (b[1] - b[0]) * link[0];
        w.outerFlow = (b[N - 2] - b[N - 1]) * link[N - 2];
    }
}

}  // namespace

SurfaceTemps XQVWDW_TEMP(WinLib& lib, int number, double hOut, double hIn, double srcOut,
                         double srcIn) {
    CaseWindow& w = need(lib, number);
    // The window's definition checked its type.
    const WindowType& wt = lib.types[ix(w.type - 1)];
    const int P = wt.panes;
    const bool ins = insulationCounts(lib, w);
    const int n = P + (ins ? 1 : 0);
    const bool outside = ins && w.insulationPos == 1;

    std::array<double, kMaxLayers> link{};
    gapLinks(lib, w, wt, outside ? 1 : 0, link);
    if (outside) link[0] = w.insConductance;
    if (ins && !outside) link[n - 2] = w.insConductance;

    static_assert(kMaxLayers == 6, "a case for every layer count");
    switch (n) {
        case 1:
            layerTemps<1>(lib, number, w, link, hOut, hIn, srcOut, srcIn);
            break;
        case 2:
            layerTemps<2>(lib, number, w, link, hOut, hIn, srcOut, srcIn);
            break;
        case 3:
            layerTemps<3>(lib, number, w, link, hOut, hIn, srcOut, srcIn);
            break;
        case 4:
            layerTemps<4>(lib, number, w, link, hOut, hIn, srcOut, srcIn);
            break;
        case 5:
            layerTemps<5>(lib, number, w, link, hOut, hIn, srcOut, srcIn);
            break;
        case 6:
            layerTemps<6>(lib, number, w, link, hOut, hIn, srcOut, srcIn);
            break;
        default:
            // The reader refuses a type of more panes than the layers hold.
            tooManyLayers(number, n);
    }
    return SurfaceTemps{w.temp[0], w.temp[n - 1]};
}

SurfaceTemps solveWindowSteady(WinLib& lib, int number, double hOut, double hIn, double srcOut,
                               double srcIn, int maxIter, double tol) {
    const CaseWindow& w = need(lib, number);
    for (int it = 0; it < maxIter; ++it) {
        const std::array<double, kMaxLayers> before = w.temp;
        const SurfaceTemps t = XQVWDW_TEMP(lib, number, hOut, hIn, srcOut, srcIn);
        double change = 0.0;
        for (int l = 0; l < layerCount(lib, w); ++l)
            change = std::max(change, std::abs(w.temp[l] - before[l]));
        if (change <= tol) return t;
    }
    windowError(lib, "Window " + std::to_string(number) +
                         ": layer temperatures did not settle in " + std::to_string(maxIter) +
                         " iterations");
}

WindowFlow XQVWDW_FLOW(const WinLib& lib, int number, int side) {
    const CaseWindow& w = need(lib, number);
    const int n = layerCount(lib, w);
    if (side % 2 != 0) return WindowFlow{w.innerFlow, w.solar[0]};
    return WindowFlow{w.outerFlow, w.solar[n - 1]};
}

}  // namespace zc::window
