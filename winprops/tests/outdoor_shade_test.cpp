// A shading layer in front of the panes, and for comparison behind them: the
// rating with a fabric or a venetian blind against an independent long-wave
// radiosity network of the same window, and the blind against the bare
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/common/window/winlib.h"
#include "winprops/rated_window.h"
#include "winprops/rating.h"
#include "winprops/tests/fixture.h"

namespace zomar1 {
namespace {

using test::Project;
using test::writeShadingState;

// The state of window type TYPE (PANES panes) with library product 7 in slot
// SLOT: slot 2 with gap 0 puts it in front of pane 1, slot 3 behind the last.
std::string stateOf(int type, int panes, int slot, int gap) {
    return "1 " + std::to_string(type) + " " + std::to_string(panes) + "\n2 0 " +
           std::to_string(slot) + " 7 " + std::to_string(gap) + "\n";
}

// ------------------------------------------------------------------ reference

// The long-wave properties of one face of a layer.
struct Face {
    double e, r, t;
};
struct Layer {
    Face front, back;
    double solar = 0.0;  // absorbed solar, W/m2
};
// The gas layer between two layers and the share of its convection that
// acts (a blind's slats open the half gaps beside them).
struct GasGap {
    const zc::window::GasType* gas;
    double width;
    double share = 1.0;
};
// The surroundings: air and black surroundings at the same temperature on
// each side (K), the convective films (W/m2K), and the share of each film
// that reaches the layer behind an open blind between its slats.
struct Sides {
    double out, in, hcOut, hcIn;
    double slatsOut = 0.0, slatsIn = 0.0;
};
constexpr Sides kWinterSides{273.15, 293.15, 20.0, 3.6};
constexpr Sides kSummerSides{303.15, 298.15, 8.0, 2.5};
constexpr double kSigma = 5.67e-8;
constexpr double kTilt = 1.5707964, kHeight = 1.2;  // a vertical window 1.2 m high
constexpr double kSun = 500.0;                      // W/m2 of the sunlit summer run

// The heat flow (W/m2) from a stack of plane layers, the outermost first,
// into the room, by a layer-by-layer long-wave radiosity network solved with
// the fourth powers of the layer temperatures:
// - every layer has one temperature and two faces; each face leaves
//   J = e sigma T^4 + r (what falls on it) + t (what falls on the other
//   face); the outdoors and the room are black at their air temperatures; a
//   layer absorbs (1 - r - t) of what falls on each face, and its solar;
// - the convective films are those the rating uses: the outdoor film on
//   the outermost layer and the indoor film on the innermost, less the share
//   that an open blind passes to the layer behind it; between layers K and
//   K + 1 the window model's gas-layer coefficient of GAPS[K] at the two
//   layer temperatures, times its share.
double roomFlow(const zc::window::ModelParams& model, const std::vector<Layer>& layers,
                const std::vector<GasGap>& gaps, const Sides& c) {
    const std::size_t n = layers.size();
    const double outdoors = kSigma * std::pow(c.out, 4), room = kSigma * std::pow(c.in, 4);
    std::vector<double> jFront(n, 0.0), jBack(n, 0.0);  // leaving toward the outdoors / the room
    auto onFront = [&](std::size_t l) { return l == 0 ? outdoors : jBack[l - 1]; };
    auto onBack = [&](std::size_t l) { return l + 1 == n ? room : jFront[l + 1]; };
    auto radiosities = [&](const std::vector<double>& T) {
        // Gauss-Seidel sweeps over the faces; every face absorbs or passes on
        // part of what it receives, so the sweeps contract.
        for (int sweep = 0; sweep < 100000; ++sweep) {
            double change = 0.0;
            for (std::size_t l = 0; l < n; ++l) {
                const double emit = kSigma * std::pow(T[l], 4);
                const Layer& L = layers[l];
                const double f = L.front.e * emit + L.front.r * onFront(l) + L.back.t * onBack(l);
                const double b = L.back.e * emit + L.back.r * onBack(l) + L.front.t * onFront(l);
                change = std::max({change, std::abs(f - jFront[l]), std::abs(b - jBack[l])});
                jFront[l] = f;
                jBack[l] = b;
            }
            if (change < 1e-11) return;
        }
        ADD_FAILURE() << "the radiosities did not settle";
    };
    // Net heat into each layer (W/m2).
    auto balance = [&](const std::vector<double>& T) {
        radiosities(T);
        std::vector<double> q(n, 0.0);
        for (std::size_t l = 0; l < n; ++l) {
            const Layer& L = layers[l];
            q[l] = L.solar + (1.0 - L.front.r - L.front.t) * onFront(l) +
                   (1.0 - L.back.r - L.back.t) * onBack(l) -
                   (L.front.e + L.back.e) * kSigma * std::pow(T[l], 4);
        }
        // A film that open slats pass reaches the layer behind them.
        q[0] += (1.0 - c.slatsOut) * c.hcOut * (c.out - T[0]);
        q[n - 1] += (1.0 - c.slatsIn) * c.hcIn * (c.in - T[n - 1]);
        if (n > 1) {
            q[1] += c.slatsOut * c.hcOut * (c.out - T[1]);
            q[n - 2] += c.slatsIn * c.hcIn * (c.in - T[n - 2]);
        }
        for (std::size_t k = 0; k + 1 < n; ++k) {
            const GasGap& g = gaps[k];
            const double h = g.share * zc::window::gasLayerCoefficient(model, *g.gas, T[k] - 273.15,
                                                                       T[k + 1] - 273.15, g.width,
                                                                       kTilt, kHeight);
            q[k] += h * (T[k + 1] - T[k]);
            q[k + 1] -= h * (T[k + 1] - T[k]);
        }
        return q;
    };
    // Newton's method with a difference Jacobian, from temperatures spread
    // evenly between the outdoors and the room.
    std::vector<double> T(n);
    for (std::size_t l = 0; l < n; ++l)
        T[l] = c.out +
               (c.in - c.out) * (static_cast<double>(l) + 1.0) / (static_cast<double>(n) + 1.0);
    double largest = 1.0;
    for (int step = 0; step < 50 && largest > 1e-9; ++step) {
        const std::vector<double> q = balance(T);
        std::vector<std::vector<double>> J(n, std::vector<double>(n + 1));
        for (std::size_t col = 0; col < n; ++col) {
            std::vector<double> Tc = T;
            Tc[col] += 1e-4;
            const std::vector<double> qc = balance(Tc);
            for (std::size_t r = 0; r < n; ++r) J[r][col] = (qc[r] - q[r]) / 1e-4;
        }
        for (std::size_t r = 0; r < n; ++r) J[r][n] = -q[r];
        // Gaussian elimination with partial pivoting on the few unknowns.
        for (std::size_t col = 0; col < n; ++col) {
            std::size_t best = col;
            for (std::size_t r = col + 1; r < n; ++r)
                if (std::abs(J[r][col]) > std::abs(J[best][col])) best = r;
            std::swap(J[col], J[best]);
            for (std::size_t r = col + 1; r < n; ++r) {
                const double m = J[r][col] / J[col][col];
                for (std::size_t k = col; k <= n; ++k) J[r][k] -= m * J[col][k];
            }
        }
        largest = 0.0;
        for (std::size_t r = n; r-- > 0;) {
            double v = J[r][n];
            for (std::size_t k = r + 1; k < n; ++k) v -= J[r][k] * J[k][n];
            J[r][n] = v / J[r][r];
            T[r] += J[r][n];
            largest = std::max(largest, std::abs(J[r][n]));
        }
    }
    EXPECT_LE(largest, 1e-9) << "the layer temperatures did not settle";
    balance(T);
    double toRoom = (1.0 - c.slatsIn) * c.hcIn * (T[n - 1] - c.in) + jBack[n - 1] - room;
    if (n > 1) toRoom += c.slatsIn * c.hcIn * (T[n - 2] - c.in);
    return toRoom;
}

// The U-value of the stack at the winter conditions; as in the rating, each
// pane adds 4 mm of glass of 1 W/mK in series. SLATSOUT, SLATSIN: the shares
// of the films that open slats pass.
double radiosityU(const zc::window::ModelParams& model, const std::vector<Layer>& layers,
                  const std::vector<GasGap>& gaps, int panes, double slatsOut = 0.0,
                  double slatsIn = 0.0) {
    Sides c = kWinterSides;
    c.slatsOut = slatsOut, c.slatsIn = slatsIn;
    const double surfaceU = -roomFlow(model, layers, gaps, c) / (c.in - c.out);
    return 1.0 / (1.0 / surfaceU + panes * 0.004);
}

// The g-value of the stack at the summer conditions: the direct
// transmittance TAU plus the rise of the heat flow into the room when the
// layers absorb ABSORBED (fractions of the sun, outermost first).
double radiosityG(const zc::window::ModelParams& model, std::vector<Layer> layers,
                  const std::vector<GasGap>& gaps, const std::vector<double>& absorbed, double tau,
                  double slatsOut = 0.0, double slatsIn = 0.0) {
    Sides c = kSummerSides;
    c.slatsOut = slatsOut, c.slatsIn = slatsIn;
    for (Layer& l : layers) l.solar = 0.0;
    const double dark = roomFlow(model, layers, gaps, c);
    for (std::size_t l = 0; l < layers.size(); ++l) layers[l].solar = absorbed[l] * kSun;
    return (roomFlow(model, layers, gaps, c) - dark) / kSun + tau;
}

// The panes of window type TYPE as reference layers: opaque to long-wave
// radiation, each face its glass's emittance.
std::vector<Layer> paneLayers(const zc::window::WinLib& lib, int type) {
    std::vector<Layer> out;
    const zc::window::WindowType& wt = lib.types[static_cast<std::size_t>(type - 1)];
    for (int p = 0; p < wt.panes; ++p) {
        const zc::window::Pane& pane = wt.pane[static_cast<std::size_t>(p)];
        const zc::window::GlassType& g = lib.glass[static_cast<std::size_t>(pane.glass - 1)];
        const double outer = pane.reversed ? g.emitBack : g.emitFront,
                     inner = pane.reversed ? g.emitFront : g.emitBack;
        out.push_back({{outer, 1.0 - outer, 0.0}, {inner, 1.0 - inner, 0.0}});
    }
    return out;
}

// The gaps between the panes of window type TYPE.
std::vector<GasGap> paneGaps(const zc::window::WinLib& lib, int type) {
    std::vector<GasGap> out;
    const zc::window::WindowType& wt = lib.types[static_cast<std::size_t>(type - 1)];
    for (int g = 0; g + 1 < wt.panes; ++g) {
        const zc::window::Gap& gap = wt.gap[static_cast<std::size_t>(g)];
        out.push_back({&lib.gas[static_cast<std::size_t>(gap.gas - 1)], gap.width});
    }
    return out;
}

// The network reproduces the bare window types' rating: without a shading
// layer the rating's films and gap conductances are exact for plane grey
// layers, so the two differ only by the settling of the temperatures.
TEST(RadiosityReference, ReproducesTheBareWindowTypes) {
    const Project p;
    zc::window::WinLib lib;
    lib.model = zc::window::ratingModel();
    zc::window::XQVWDW(lib, p.dir() / "Wndw.Lib");
    for (int type : {1, 2, 3}) {
        const int panes = lib.types[static_cast<std::size_t>(type - 1)].panes;
        const double reference =
            radiosityU(lib.model, paneLayers(lib, type), paneGaps(lib, type), panes);
        const RatingResult r = rateWindowType(p.dir(), type);
        ASSERT_TRUE(r.ok()) << r.message;
        EXPECT_NEAR(r.values.uValue, reference, 1e-3 * reference) << "type " << type;
        // The g-value from the panes' absorptances at normal incidence.
        const zc::window::CombinedOptics& o = lib.typeOptics[static_cast<std::size_t>(type - 1)];
        std::vector<double> absorbed;
        for (int l = 0; l < panes; ++l)
            absorbed.push_back(o.absFront[static_cast<std::size_t>(l)][18]);
        const double g = radiosityG(lib.model, paneLayers(lib, type), paneGaps(lib, type), absorbed,
                                    o.transFront[18]);
        EXPECT_NEAR(r.values.gValue, g, 1e-3 * g) << "type " << type;
    }
}

// ------------------------------------------------------------------ the rating

// A fabric in front of the panes and, for comparison, behind them: the
// rating within 3 % of the radiosity network of the same window, the fabric a
// layer of its own long-wave emittance, reflectance and transmittance with
// 12 mm of the library's first gas between it and the pane next to it. An
// opaque fabric exchanges with its neighbours as plane grey layers do, so
// there the two agree closely. A fabric that passes long-wave radiation lets
// the pane behind it see the cold outdoors (or the warm room), which raises U
// in both places. A fabric that neither emits nor passes long-wave radiation
// leaves only convection on its side and is rated too.
TEST(OutdoorShade, FabricAgainstTheRadiosityNetwork) {
    const Project p;
    zc::window::WinLib lib;
    lib.model = zc::window::ratingModel();
    zc::window::XQVWDW(lib, p.dir() / "Wndw.Lib");
    const struct {
        double t, r, e;  // long-wave, both faces
    } fabrics[] = {{0.0, 0.2, 0.8}, {0.3, 0.1, 0.6}, {0.6, 0.1, 0.3}, {0.0, 1.0, 0.0}};
    auto pct = [](double v) { return std::to_string(static_cast<int>(std::lround(100 * v))); };
    for (const bool outside : {true, false}) {
        for (int type : {1, 2, 3}) {
            const int panes = lib.types[static_cast<std::size_t>(type - 1)].panes;
            double lessTransparent = 0.0;
            for (const auto& f : fabrics) {
                const std::string what = std::string(outside ? "outside" : "inside") + " type " +
                                         std::to_string(type) + ", long-wave t " + pct(f.t) +
                                         " r " + pct(f.r);
                const std::string lw = pct(f.t) + " " + pct(f.r) + " " + pct(f.e);
                writeShadingState(
                    p, stateOf(type, panes, outside ? 2 : 3, 0),
                    "5 0 7 2 0 Fabric 16  10 5 20 15 50  " + lw + "  10 5 20 15 50  " + lw + "\n");
                const RatingResult r = rateWindowType(p.dir(), 1, kUseStoredShading);
                ASSERT_TRUE(r.ok()) << what << ": " << r.message;

                std::vector<Layer> layers = paneLayers(lib, type);
                std::vector<GasGap> gaps = paneGaps(lib, type);
                const Layer fabric{{f.e, f.r, f.t}, {f.e, f.r, f.t}};
                const GasGap gap{&lib.gas.front(), 0.012};
                layers.insert(outside ? layers.begin() : layers.end(), fabric);
                gaps.insert(outside ? gaps.begin() : gaps.end(), gap);
                const double reference = radiosityU(lib.model, layers, gaps, panes);
                EXPECT_NEAR(r.values.uValue, reference, (f.t > 0.0 ? 0.03 : 1e-3) * reference)
                    << what;
                if (f.t > 0.0) {
                    EXPECT_GT(r.values.uValue, lessTransparent) << what;
                    lessTransparent = r.values.uValue;
                } else if (f.e > 0.0) {
                    lessTransparent = r.values.uValue;
                }
            }
        }
    }
}

// The worked-example blind (slats 25 mm wide, 20 mm apart, crown 2 mm) at
// slat angle ANGLE degrees, as library product 7 and as the layer takes it.
std::string blindRecord(int angle) {
    return "3 0 7 1 0 'Example blind' 20 " + std::to_string(angle) +
           " 25 20 2  0 5 0 70 25  0 10 90  0 2 0 60 38  0 10 90\n";
}
BlindData blindData(int angle) {
    BlindData b;
    b.geometry = {static_cast<double>(angle), 25, 20, 2};
    b.optics = {0, 0.05, 0, 0.7, 0.25, 0, 0.02, 0, 0.6, 0.38};
    b.thermal = {0, 0.1, 0.9, 0, 0.1, 0.9};
    return b;
}

// A venetian blind in front of the panes and, for comparison, behind them,
// against the radiosity network: the blind a layer of its slat cavity's
// long-wave transmittance, reflectance and emittance and of the solar its
// slats and the panes absorb at normal incidence; of each film on its side
// cos(slat angle) reaches the pane between the slats and the rest the slats,
// and the half gap of 12.5 mm (half the slat width) between blind and pane
// convects (1 - cos(slat angle)) of a closed gap's coefficient.
//
// Fully open (slats at 0 degrees) in front of the panes the blind passes
// the normal beam as the bare window does and leaves U within 10 % of the
// bare window's and g near it. The open slats have no convection of their
// own and float between the pane and the outdoors, shading some of the
// pane's long-wave loss, so g rises by a few thousandths (the network gives
// the same), never by the 0.05 of a blind that took the pane's radiation
// through it for its own. On either side, as the slats close the blind passes less
// radiation and less air to the pane, so U falls.
TEST(OutdoorShade, VenetianBlindAgainstTheRadiosityNetwork) {
    const Project p;
    zc::window::WinLib lib;
    lib.model = zc::window::ratingModel();
    zc::window::XQVWDW(lib, p.dir() / "Wndw.Lib");
    for (const bool outside : {true, false}) {
        for (int type : {1, 2, 3}) {
            const RatingResult bare = rateWindowType(p.dir(), type);
            ASSERT_TRUE(bare.ok()) << bare.message;
            const int panes = lib.types[static_cast<std::size_t>(type - 1)].panes;
            double previous = 0.0;
            for (int angle : {0, 20, 45, 60, 80}) {
                const std::string what = std::string(outside ? "outside" : "inside") + " type " +
                                         std::to_string(type) + ", slats at " +
                                         std::to_string(angle);
                writeShadingState(p, stateOf(type, panes, outside ? 2 : 3, 0), blindRecord(angle));
                const RatingResult r = rateWindowType(p.dir(), 1, kUseStoredShading);
                ASSERT_TRUE(r.ok()) << what << ": " << r.message;

                // The blind's long-wave values and the absorbed solar of the layers.
                RatedWindow w(lib, type, 3.9370079, 3.9370079, 1.5707964);
                w.blindSpec(outside ? 1 : panes + 1, blindData(angle));
                w.shadeSwitch(true);
                const auto& lw = w.blindTables().longwave;
                std::vector<Layer> layers = paneLayers(lib, type);
                std::vector<GasGap> gaps = paneGaps(lib, type);
                const double open = std::cos(angle * 3.1415927 / 180.0);
                layers.insert(outside ? layers.begin() : layers.end(),
                              Layer{{lw[2], lw[1], lw[0]}, {lw[5], lw[4], lw[3]}});
                gaps.insert(outside ? gaps.begin() : gaps.end(),
                            GasGap{&lib.gas.front(), 0.0125, 1.0 - open});
                std::vector<double> absorbed;
                for (int l = 0; l <= panes; ++l)
                    absorbed.push_back(w.blindGrids()->absFront[static_cast<std::size_t>(l)][0][0]);
                const double tau = w.blindGrids()->transFront[0][0];
                const double slatsOut = outside ? open : 0.0, slatsIn = outside ? 0.0 : open;
                const double u = radiosityU(lib.model, layers, gaps, panes, slatsOut, slatsIn);
                const double g =
                    radiosityG(lib.model, layers, gaps, absorbed, tau, slatsOut, slatsIn);
                EXPECT_NEAR(r.values.directTrans, tau, 1e-6) << what;
                EXPECT_NEAR(r.values.uValue, u, 0.03 * u) << what;
                EXPECT_NEAR(r.values.gValue, g, 0.01 * g) << what;

                EXPECT_LT(r.values.uValue, bare.values.uValue) << what;
                if (angle > 0) {
                    EXPECT_LT(r.values.uValue, previous) << what;
                    EXPECT_LT(r.values.gValue, bare.values.gValue) << what;
                } else if (outside) {
                    EXPECT_NEAR(r.values.directTrans, bare.values.directTrans, 1e-6) << what;
                    EXPECT_NEAR(r.values.uValue, bare.values.uValue, 0.1 * bare.values.uValue)
                        << what;
                    EXPECT_LE(r.values.gValue, bare.values.gValue + 0.005) << what;
                }
                previous = r.values.uValue;
            }
        }
    }
}

// The blind between the panes and inside keeps its rating (window type 2
// with the worked-example blind at 30 degrees): U 2.59 / 2.62, g 0.522 /
// 0.610, direct transmittance 0.377 / 0.388.
TEST(OutdoorShade, BlindBetweenAndInsideKeepTheirRating) {
    const Project p;
    const struct {
        int slot, gap;
        double u, g, tau;
    } cases[] = {{2, 1, 2.59, 0.522, 0.377}, {3, 0, 2.62, 0.610, 0.388}};
    for (const auto& c : cases) {
        writeShadingState(p, stateOf(2, 2, c.slot, c.gap), blindRecord(30));
        const RatingResult r = rateWindowType(p.dir(), 1, kUseStoredShading);
        ASSERT_TRUE(r.ok()) << r.message;
        EXPECT_NEAR(r.values.uValue, c.u, 0.005) << "slot " << c.slot;
        EXPECT_NEAR(r.values.gValue, c.g, 0.0005) << "slot " << c.slot;
        EXPECT_NEAR(r.values.directTrans, c.tau, 0.0005) << "slot " << c.slot;
    }
}

}  // namespace
}  // namespace zomar1
