/*
 * Computes the optics and the layer temperatures of a window, with an optional blind or fabric as
 * one more layer among the panes. blindSpec or fabricSpec combines the shading layer with the
 * panes, and shadeSwitch then brings it into use. For a heat balance, hour1 starts the absorbed
 * solar heat anew, hour2 and hour3 add to it, and temp solves for the temperatures. These are kept
 * between calls, since temp takes its gap conductances at the temperatures found last. Layers
 * count from outside, from 1 in positions and from 0 in the arrays.
 */
#include "winprops/rated_window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"
#include "calc/common/core/matrix.h"

namespace zomar1 {

namespace win = zc::window;

namespace {

constexpr double kSigma = 5.67e-8;
constexpr double kSiToWindow = zc::units::kConductanceEnglish;  // W/m2K to Btu/h.F per ft2
constexpr double kMetresPerFoot = 0.3048;
// The blind tables and grids are read up to 85 degrees: their entries at 90
// degrees are not computed.
constexpr double kGridLimit = 17.0 / 18.0;

// Fractions of 90 degrees outside the readable range are moved to its nearer end, so directions
// beyond 85 degrees get the values at 85 degrees.
double clampGrid(double x) {
    return std::clamp(x, 0.0, kGridLimit);
}

// INTERPOL: the planar interpolation from the lower corner of a direction
// grid at fractions X and Y of 90 degrees.
double INTERPOL(const DirectionGrid& t, double x, double y) {
    // With 18 steps, a fraction of 0.25 gives 4.5: the cell starts at 20 degrees and the value
    // lies halfway to the one at 25 degrees.
    const double mx = kGridSteps * clampGrid(x), my = kGridSteps * clampGrid(y);
    const int i = static_cast<int>(mx), j = static_cast<int>(my);
    const double fx = mx - i, fy = my - j;
    const auto I = static_cast<std::size_t>(i), J = static_cast<std::size_t>(j);
    double v = t[I][J];
    // The neighbour is read only when its share is above zero, so at the upper limit the
    // uncomputed 90-degree entries stay out of the result.
    if (fx > 0.0) v += fx * (t[I + 1][J] - t[I][J]);
    if (fy > 0.0) v += fy * (t[I][J + 1] - t[I][J]);
    return v;
}

// The emittance of the outer and of the inner face of a pane.
double outerFace(const win::WinLib& lib, const win::Pane& p) {
    // Glass numbers count from 1. A reversed pane has its glass turned round, so the front and
    // back emittances change places; innerFace mirrors this.
    const win::GlassType& g = lib.glass[static_cast<std::size_t>(p.glass - 1)];
    return p.reversed ? g.emitBack : g.emitFront;
}
double innerFace(const win::WinLib& lib, const win::Pane& p) {
    const win::GlassType& g = lib.glass[static_cast<std::size_t>(p.glass - 1)];
    return p.reversed ? g.emitFront : g.emitBack;
}

// The arguments are in the order of the five values per side in the blind and fabric tables, so
// callers can pass a table row straight through.
void setFace(win::DirectFace& f, double T, double Ts, double R, double Rs, double A) {
    f = win::DirectFace{T, Ts, R, Rs, A};
}

[[noreturn]] void fail(const std::string& message) {
    throw zc::FatalError(message);
}

}  // namespace

// Averages a direction grid over the hemisphere for diffuse radiation. The first index is the
// angle beta and the second alpha of BLIND_COMBI. One cosine of beta belongs to the solid angle;
// the other, with the cosine of alpha, is the cosine of incidence.
double DIFFINT(const DirectionGrid& grid) {
    const double h = zc::kPiSingle / (2.0 * kGridSteps);
    double sum = 0.0, weights = 0.0;
    for (int i = 0; i < kGridSteps; ++i)
        for (int j = 0; j < kGridSteps; ++j) {
            const double ci = std::cos(i * h);
            // The rows at angle 0 are the edge of the quarter hemisphere that is summed and count
            // half. The rows at 90 degrees can be left out because their weight would be zero.
            const double w =
                (i == 0 ? 0.5 : 1.0) * (j == 0 ? 0.5 : 1.0) * ci * ci * std::cos(j * h);
            sum += w * grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            weights += w;
        }
    // Dividing by the summed weights makes a constant grid return exactly its constant up to
    // rounding, whatever the step width.
    return sum / weights;
}

RatedWindow::RatedWindow(const win::WinLib& lib, int type, double height, double width, double tilt)
    : lib_(lib), type_(type), height_(height), width_(width), tilt_(tilt) {
    // The type counts from 1; at() throws for a number outside the library, and later code then
    // indexes with it unchecked.
    panes_ = lib.types.at(static_cast<std::size_t>(type - 1)).panes;
    // The starting temperatures, in degrees Fahrenheit, rise evenly from outside to inside. With
    // two panes and a span of 30 they are 42 and 52.
    for (int k = 1; k <= panes_; ++k)
        temp_[static_cast<std::size_t>(k - 1)] =
            32.0 + k * lib.model.initialTempSpan / (panes_ + 1);
}

// A shading layer counts only when it is switched on, has a position and has a kind; otherwise the
// methods fall back to the plain window type.
bool RatedWindow::shaded() const {
    return on_ && position_ >= 1 && kind_ != 0;
}

int RatedWindow::layers() const {
    return panes_ + (shaded() ? 1 : 0);
}

// For a blind, the combined optics hold only the diffuse values; its direct values depend on two
// angles and are read from the grids in dir and hour1.
const win::CombinedOptics& RatedWindow::optics() const {
    return shaded() ? optics_ : lib_.typeOptics[static_cast<std::size_t>(type_ - 1)];
}

// The share of convection that passes between the slats: 1 for horizontal slats, 0.5 at 60
// degrees. A fabric gives 0, which turns these terms off in the heat balance.
double RatedWindow::slatCosine() const {
    return kind_ == 1 ? std::cos(blind_.geometry[0] * zc::kPiSingle / 180.0) : 0.0;
}

// ---------------------------------------------------------------- shading layers

void RatedWindow::EFFEPS() {
    // Needs the position, the kind and the layer's own long-wave data to be set already. The
    // results go to exchange_ in the order front, back, through.
    const std::array<double, 6>& lw = kind_ == 1 ? blindTables_.longwave : fabric_.longwave;
    const double tf = lw[0], rf = lw[1], ef = lw[2], tb = lw[3], rb = lw[4], eb = lw[5];
    const win::WindowType& wt = lib_.types[static_cast<std::size_t>(type_ - 1)];
    const int S = position_;
    // The surfaces in front of and behind the layer; the room and the
    // outdoors count as black.
    const double e1 = S == 1 ? 1.0 : innerFace(lib_, wt.pane[static_cast<std::size_t>(S - 2)]);
    const double e2 =
        S == panes_ + 1 ? 1.0 : outerFace(lib_, wt.pane[static_cast<std::size_t>(S - 1)]);
    const double r1 = 1.0 - e1, r2 = 1.0 - e2;
    // The layer is first merged with the surface behind it: the denominator sums the endless
    // reflections between the two. The same is then done from the other side. For an opaque layer
    // of emittance 0.84 behind glass of 0.84, the front factor becomes 0.84 x 0.84 / (1 - 0.16 x
    // 0.16), about 0.724.
    const double rfB = rf + tf * r2 * tb / (1.0 - r2 * rb);
    const double efB = ef + eb * r2 * tb / (1.0 - r2 * rb);
    const double front = e1 * efB / (1.0 - r1 * rfB);
    const double rbB = rb + tb * r1 * tf / (1.0 - r1 * rf);
    const double ebB = eb + ef * r1 * tf / (1.0 - r1 * rf);
    const double back = e2 * ebB / (1.0 - r2 * rbB);
    const double through = e1 * e2 * tf / ((1.0 - r1 * rf) * (1.0 - r2 * rbB));
    exchange_ = {front, back, through};
}

// Combines the panes with the blind for a grid of directions, then averages the grids into diffuse
// values. It needs blindTables_ filled and a position from 1 to the number of panes plus 1.
void RatedWindow::BLIND_COMBI() {
    const win::ModelParams& model = lib_.model;
    const win::WindowType& wt = lib_.types[static_cast<std::size_t>(type_ - 1)];
    const int L = panes_ + 1, S = position_;
    const int steps = model.steps;

    // The layers from outside: the panes with the blind at S. Pane rows are
    // kept at the cosine steps i / steps and interpolated between them.
    std::array<win::StackLayer, win::kMaxLayers> layer{};
    std::vector<std::vector<win::StackLayer>> paneRows(static_cast<std::size_t>(panes_));
    for (int p = 0; p < panes_; ++p) {
        const win::Pane& pane = wt.pane[static_cast<std::size_t>(p)];
        const win::GlassType& g = lib_.glass[static_cast<std::size_t>(pane.glass - 1)];
        auto& rows = paneRows[static_cast<std::size_t>(p)];
        rows.resize(static_cast<std::size_t>(steps) + 1);
        for (int i = 0; i <= steps; ++i)
            win::paneDirect(model, g, pane.reversed, static_cast<double>(i) / steps, -1,
                            rows[static_cast<std::size_t>(i)]);
        // Panes from the blind's position on move one place inward. With two panes and the blind
        // at 2, the panes take indices 0 and 2 and the blind index 1.
        const int l = p + 1 < S ? p : p + 1;
        // The diffuse part does not depend on the direction and is set once; the direction loop
        // below overwrites only the direct part of the same layers.
        win::paneDiffuse(g, pane.reversed, layer[static_cast<std::size_t>(l)]);
    }
    win::StackLayer& shade = layer[static_cast<std::size_t>(S - 1)];
    for (int f = 0; f < 2; ++f) {
        shade.diffT[f] = blindTables_.diffuse[static_cast<std::size_t>(3 * f)];
        shade.diffR[f] = blindTables_.diffuse[static_cast<std::size_t>(3 * f + 1)];
        shade.diffA[f] = blindTables_.diffuse[static_cast<std::size_t>(3 * f + 2)];
    }
    auto interpolatePane = [&](const std::vector<win::StackLayer>& rows, double c,
                               win::StackLayer& out) {
        auto value = [&](auto member) {
            std::vector<double> t(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) t[i] = member(rows[i]);
            return win::XQV_INTPOL(t.data(), steps, c);
        };
        for (int f = 0; f < 2; ++f)
            for (int comp = 0; comp < 2; ++comp) {
                win::DirectFace& d = out.direct[f][comp];
                d.T = value([&](const win::StackLayer& r) { return r.direct[f][comp].T; });
                d.Ts = value([&](const win::StackLayer& r) { return r.direct[f][comp].Ts; });
                d.R = value([&](const win::StackLayer& r) { return r.direct[f][comp].R; });
                d.Rs = value([&](const win::StackLayer& r) { return r.direct[f][comp].Rs; });
                d.A = value([&](const win::StackLayer& r) { return r.direct[f][comp].A; });
            }
    };
    grids_ = std::make_unique<BlindGrids>();
    BlindGrids& G = *grids_;
    for (int j = 0; j < kGridSteps; ++j) {
        for (int i = 0; i < kGridSteps; ++i) {
            const double alpha = j * zc::kPiSingle / 36.0, beta = i * zc::kPiSingle / 36.0;
            const double c = std::cos(beta) * std::cos(alpha);
            // The tangent of the profile angle is that of alpha divided by the cosine of beta. For
            // alpha 45 and beta 60 degrees, c is 0.354 and the quotient 2, which gives a profile
            // angle of about 63.4 degrees.
            const double psi = std::atan(std::sin(alpha) / c);
            const double x = clampGrid(psi / (zc::kPiSingle / 2.0));
            for (int side = 0; side < 2; ++side) {
                double v[5];
                for (int m = 0; m < 5; ++m) {
                    double t[19];
                    for (int k = 0; k <= 18; ++k)
                        t[k] = blindTables_.at(side, k)[static_cast<std::size_t>(m)];
                    v[m] = win::XQV_INTPOL(t, 18, x);
                }
                // The blind tables do not tell the two components apart, so both get the same
                // values, while the panes keep separate ones.
                for (int comp = 0; comp < 2; ++comp)
                    setFace(shade.direct[side][comp], v[0], v[1], v[2], v[3], v[4]);
            }
            for (int p = 0; p < panes_; ++p) {
                const int l = p + 1 < S ? p : p + 1;
                interpolatePane(paneRows[static_cast<std::size_t>(p)], c,
                                layer[static_cast<std::size_t>(l)]);
            }
            const win::StackResult r = win::XQV_GLASS_COMB(L, layer.data(), model.layerClamp);
            const auto I = static_cast<std::size_t>(i), J = static_cast<std::size_t>(j);
            // Direct and scattered parts are added, because the grids answer for the total that
            // passes or returns.
            G.transFront[I][J] = r.T[0] + r.Ts[0];
            G.reflFront[I][J] = r.R[0] + r.Rs[0];
            G.transBack[I][J] = r.T[1] + r.Ts[1];
            G.reflBack[I][J] = r.R[1] + r.Rs[1];
            for (int l = 0; l < L; ++l) {
                G.absFront[static_cast<std::size_t>(l)][I][J] = r.A[0][static_cast<std::size_t>(l)];
                G.absBack[static_cast<std::size_t>(l)][I][J] = r.A[1][static_cast<std::size_t>(l)];
            }
        }
    }
    // Starting from an empty record drops what an earlier shading layer left in it.
    optics_ = win::CombinedOptics{};
    optics_.layers = L;
    optics_.diffTransFront = DIFFINT(G.transFront);
    optics_.diffTransBack = DIFFINT(G.transBack);
    double sumF = 0.0, sumB = 0.0;
    for (int l = 0; l < L; ++l) {
        optics_.diffAbsFront[static_cast<std::size_t>(l)] =
            DIFFINT(G.absFront[static_cast<std::size_t>(l)]);
        optics_.diffAbsBack[static_cast<std::size_t>(l)] =
            DIFFINT(G.absBack[static_cast<std::size_t>(l)]);
        sumF += optics_.diffAbsFront[static_cast<std::size_t>(l)];
        sumB += optics_.diffAbsBack[static_cast<std::size_t>(l)];
    }
    // Reflectance is the remainder, so transmittance, reflectance and the layers' absorptances add
    // up to 1 on each side. With 0.3 passed and 0.2 and 0.1 absorbed, it is 0.4.
    optics_.diffReflFront = 1.0 - optics_.diffTransFront - sumF;
    optics_.diffReflBack = 1.0 - optics_.diffTransBack - sumB;
}

void RatedWindow::blindSpec(int position, const BlindData& blind) {
    position_ = position;
    kind_ = 1;
    blind_ = blind;
    // Without a position the blind is not in the window, so no tables are made, and shaded() stays
    // false.
    if (position < 1) return;
    // The order matters: EFFEPS reads the long-wave values of these tables, and BLIND_COMBI the
    // solar ones.
    blindTables_ = BLIND_PROP(blind);
    EFFEPS();
    BLIND_COMBI();
}

void RatedWindow::fabricSpec(int position, double gap, const FabricData& fabric) {
    position_ = position;
    if (position < 1) return;
    kind_ = 2;
    // The cast drops the fraction, so 12.7 becomes 12; a gap below 1 becomes 0 and is refused by
    // gapConductance when the fabric stands outside or inside.
    fabricGap_ = static_cast<int>(gap);  // the whole millimetres
    fabric_ = fabric;
    EFFEPS();
    win::ExtraLayer layer;
    layer.position = position - 1;
    for (int f = 0; f < 2; ++f) {
        layer.diffT[f] = fabric.diffuse[static_cast<std::size_t>(3 * f)];
        layer.diffR[f] = fabric.diffuse[static_cast<std::size_t>(3 * f + 1)];
        layer.diffA[f] = fabric.diffuse[static_cast<std::size_t>(3 * f + 2)];
    }
    // The function reads the member fabric_, so that must be assigned before combineLayers runs. A
    // row holds five values for the front, then five for the back.
    layer.direct = [this](int k, win::StackLayer& L) {
        const auto& row = fabric_.angleTable[static_cast<std::size_t>(std::clamp(k, 0, 18))];
        for (int f = 0; f < 2; ++f)
            for (int comp = 0; comp < 2; ++comp)
                setFace(L.direct[f][comp], row[static_cast<std::size_t>(5 * f)],
                        row[static_cast<std::size_t>(5 * f + 1)],
                        row[static_cast<std::size_t>(5 * f + 2)],
                        row[static_cast<std::size_t>(5 * f + 3)],
                        row[static_cast<std::size_t>(5 * f + 4)]);
    };
    optics_ = win::combineLayers(lib_, type_, &layer);
}

void RatedWindow::shadeSwitch(bool on) {
    if (!on) {
        on_ = false;
        return;
    }
    const int S = position_;
    // The insertion happens only on the change from off to on; a repeated call would otherwise
    // shift the temperatures again. The position and kind must be set before the switch.
    if (S >= 1 && kind_ != 0 && !on_) {
        // Running from the inside outward moves a temperature before its place is overwritten.
        // With panes at 40 and 50 and the layer at 2, the result is 40, 45, 50.
        for (int l = panes_; l >= S; --l)
            temp_[static_cast<std::size_t>(l)] = temp_[static_cast<std::size_t>(l - 1)];
        const auto s = static_cast<std::size_t>(S - 1);
        if (S == 1)
            temp_[s] = temp_[s + 1];  // in front of the first pane: that pane's temperature
        else if (S <= panes_)
            temp_[s] = 0.5 * (temp_[s - 1] + temp_[s + 1]);
        else
            temp_[s] = temp_[s - 1];
    }
    on_ = true;
}

// ---------------------------------------------------------------- solar queries

win::DirectValues RatedWindow::dir(int side, double c1, double c2) const {
    // An odd side means the front, an even one the back. c1 is the cosine of incidence, whose sign
    // is dropped here, and c2 the cosine of alpha, so c1 / c2 is the cosine of beta.
    const bool front = side % 2 != 0;
    c1 = std::abs(c1);
    if (shaded() && kind_ == 1) {
        // Rounding can lift a cosine just above 1, where acos gives no number; the limit prevents
        // that. For c1 0.5 and c2 1, u is 60 / 90 and v is 0.
        const double u = std::acos(std::min(1.0, c1 / c2)) / (zc::kPiSingle / 2.0),
                     v = std::acos(std::min(1.0, c2)) / (zc::kPiSingle / 2.0);
        return {INTERPOL(front ? grids_->transFront : grids_->transBack, u, v),
                INTERPOL(front ? grids_->reflFront : grids_->reflBack, u, v)};
    }
    const win::CombinedOptics& o = optics();
    const int N = lib_.model.steps;
    return {win::XQV_INTPOL((front ? o.transFront : o.transBack).data(), N, c1),
            win::XQV_INTPOL((front ? o.reflFront : o.reflBack).data(), N, c1)};
}

win::DiffuseValues RatedWindow::diff() const {
    const win::CombinedOptics& o = optics();
    win::DiffuseValues d{o.diffTransFront, o.diffReflFront, o.diffReflBack,
                         win::typeOuterEmittance(lib_, type_),
                         win::typeInnerEmittance(lib_, type_)};
    // Next to the outdoors or the room, the window's emittance is the layer's own exchange plus
    // what passes through it from the pane beyond. This works because EFFEPS takes those
    // surroundings as black.
    if (shaded() && position_ == 1) d.emitOut = exchange_[0] + exchange_[2];
    if (shaded() && position_ == layers()) d.emitIn = exchange_[1] + exchange_[2];
    return d;
}

// Must come before hour2 and hour3, because it clears the absorbed heat that they add to. A
// negative c1 means that the beam arrives from the back.
void RatedWindow::hour1(double c1, double c2, double irradiance) {
    const int n = layers();
    solar_.fill(0.0);
    // Without a beam the sums stay at zero, ready for the diffuse part.
    if (irradiance <= 0.0) return;
    if (shaded() && kind_ == 1) {
        const double v = std::acos(std::min(1.0, c2)) / (zc::kPiSingle / 2.0);
        const double w = std::acos(std::min(1.0, std::abs(c1) / c2)) / (zc::kPiSingle / 2.0);
        for (int l = 0; l < n; ++l)
            solar_[static_cast<std::size_t>(l)] =
                INTERPOL(
                    (c1 >= 0.0 ? grids_->absFront : grids_->absBack)[static_cast<std::size_t>(l)],
                    w, v) *
                irradiance;
        return;
    }
    const win::CombinedOptics& o = optics();
    const int N = lib_.model.steps;
    for (int l = 0; l < n; ++l) {
        const auto L = static_cast<std::size_t>(l);
        solar_[L] = (c1 >= 0.0 ? win::XQV_INTPOL(o.absFront[L].data(), N, c1)
                               : win::XQV_INTPOL(o.absBack[L].data(), N, -c1)) *
                    irradiance;
    }
}

// Adds the diffuse radiation arriving from both sides, weighted with each layer's absorptance for
// that side.
void RatedWindow::hour2(double outside, double inside) {
    const win::CombinedOptics& o = optics();
    for (int l = 0; l < layers(); ++l) {
        const auto L = static_cast<std::size_t>(l);
        solar_[L] += o.diffAbsFront[L] * outside + o.diffAbsBack[L] * inside;
    }
}

// The heat goes to the outermost layer, which is the shading layer when that stands outside.
void RatedWindow::hour3(double heat) {
    solar_[0] += heat;
}

// ---------------------------------------------------------------- heat balance

// WINDOW_GSP: the conductance between layer J and J + 1 (1-based) across gap
// GAP of the window type (0 in front of pane 1, P behind pane P); THROUGH
// gets the direct coupling across a shading layer between panes.
double RatedWindow::gapConductance(int gap, int J, double& through) const {
    const win::WindowType& wt = lib_.types[static_cast<std::size_t>(type_ - 1)];
    const int S = shaded() ? position_ : 0;
    auto celsius = [&](int layer) {
        return (temp_[static_cast<std::size_t>(layer - 1)] - 32.0) / 1.8;
    };
    const double t1 = celsius(J), t2 = celsius(J + 1);
    const bool interior = gap != 0 && gap != panes_;
    // The shading layer lies in the gap behind pane S - 1. Between two panes it splits this gap
    // into two halves, which are asked for by two calls: J equal to gap for the front half, J one
    // higher for the back half.
    const bool atShade = S >= 1 && gap == S - 1;
    double width = 0.0;
    const win::GasType* gas = nullptr;
    if (interior) {
        const win::Gap& g = wt.gap[static_cast<std::size_t>(gap - 1)];
        width = g.width;
        gas = &lib_.gas.at(static_cast<std::size_t>(g.gas - 1));
        if (atShade) width *= 0.5;
    } else {
        // Toward the room or the outdoors: the library's first gas.
        if (lib_.gas.empty())
            fail("the window library has no gas type for the gap of the shading layer");
        gas = &lib_.gas.front();
        width = kind_ == 1 ? blind_.geometry[1] / 2.0 / 1000.0 : fabricGap_ / 1000.0;
    }
    if (!(width > 0.0)) fail("a gap of the rated window has no width");
    const double heightM = height_ * kMetresPerFoot;
    double hc = win::gasLayerCoefficient(lib_.model, *gas, t1, t2, width, tilt_, heightM);
    double hv = 0.0, t3 = 0.0;
    if (atShade) {
        // Open slats let the air pass, so only the rest of the convection ends at the blind. At 60
        // degrees half goes to the slats, and hv carries the other half from pane to pane over the
        // full gap width.
        if (kind_ == 1) hc *= 1.0 - slatCosine();
        if (interior && J == gap) {
            t3 = celsius(J + 2);  // the pane behind the shading layer
            if (kind_ == 1)
                hv = slatCosine() * win::gasLayerCoefficient(lib_.model, *gas, t1, t3, 2.0 * width,
                                                             tilt_, heightM);
        }
    }
    // Radiation needs absolute temperatures. The product of the sum and the sum of squares is the
    // difference of fourth powers divided by the temperature difference. For 300 and 280 K and an
    // exchange factor of 1 it gives about 5.54 W/m2K.
    const double T1 = t1 + 273.15, T2 = t2 + 273.15;
    double hr = 0.0;
    if (!atShade) {
        hr = (T1 + T2) * (T1 * T1 + T2 * T2) * wt.gap[static_cast<std::size_t>(gap - 1)].radFactor;
    } else if (J == gap) {
        // Between the layer in front and the shading layer, and across it.
        hr = (T1 + T2) * exchange_[0] * kSigma * (T1 * T1 + T2 * T2);
        if (interior) {
            const double T3 = t3 + 273.15;
            through = ((T1 + T3) * exchange_[2] * kSigma * (T3 * T3 + T1 * T1) + hv) * kSiToWindow *
                      height_ * width_;
        }
    } else {
        hr = exchange_[1] * kSigma * (T1 * T1 + T2 * T2) * (T1 + T2);
    }
    // The result holds for the whole window area in Btu/h.F, so the film conductances and the
    // solar heat given to the balance must refer to the whole window as well.
    return (hc + hr) * kSiToWindow * height_ * width_;
}

// The share of a film's radiation that passes the shading layer to the layer
// beyond it: through / (face + through) of the exchange factors, 0 when the
// layer neither emits nor passes long-wave radiation on that side.
double RatedWindow::throughShare(double face) const {
    // With a face factor of 0.6 and a through factor of 0.2, the share is 0.25.
    const double sum = face + exchange_[2];
    return sum > 0.0 ? exchange_[2] / sum : 0.0;
}

// Solves one linear heat balance and stores the new layer temperatures. hcout and hcin are the
// convective parts of hout and hin, and the last four arguments are such conductances times their
// air temperatures. The conductances depend on the old temperatures, so repeated calls bring the
// two into agreement. Returns the room's conductance to the pane behind an inside shading layer, 0
// in other cases.
double RatedWindow::temp(double hout, double hin, double hcout, double hcin, double houtTout,
                         double hinTin, double hcoutTout, double hcinTin) {
    const int P = panes_;
    const int S = shaded() ? position_ : 0;
    const int N = layers();
    double X = 0.0, through = 0.0;
    std::array<double, win::kMaxLayers> cond{};  // cond[J - 1]: between layer J and J + 1
    auto gsp = [&](int gap, int J) {
        cond[static_cast<std::size_t>(J - 1)] = gapConductance(gap, J, through);
    };
    if (S < 1) {
        for (int g = 1; g <= P - 1; ++g) gsp(g, g);
    } else {
        for (int g = 1; g <= S - 2; ++g) gsp(g, g);
        if (S == 1) {
            gsp(0, 1);
        } else if (S == N) {
            gsp(P, P);
        } else {
            // Both halves belong to the same gap; the first of these calls also sets through. Gaps
            // further in then join layers whose numbers are one higher than without shading.
            gsp(S - 1, S - 1);
            gsp(S - 1, S);
        }
        for (int g = S; g <= P - 1; ++g) gsp(g, g + 1);
    }
    zc::Matrix A(N);
    std::vector<double> b(static_cast<std::size_t>(N), 0.0);
    A(0, 0) = hout;
    for (int J = 1; J <= N - 1; ++J) {
        const double h = cond[static_cast<std::size_t>(J - 1)];
        // A conductance adds to the diagonal of both its layers and stands negative between them,
        // which keeps the matrix symmetric and the heat flows balanced.
        A(J - 1, J - 1) += h;
        A(J, J) += h;
        A(J - 1, J) = A(J, J - 1) = -h;
    }
    double outer1 = houtTout;
    if (S == 1) {
        // The outdoor air reaches the pane behind an outside shading layer
        // through it, as the room does behind an inside one: the film's
        // radiation through the layer and the convection between open slats
        // are the pane's.
        const double F = throughShare(exchange_[0]);
        const double Xo = (hout - hcout) * F + (kind_ == 1 ? slatCosine() * hcout : 0.0);
        // What the pane gains the shading layer loses, in the matrix and on the right-hand side
        // alike, so the total coupling to the outdoor air stays hout.
        A(0, 0) -= Xo;
        A(1, 1) += Xo;
        const double toBehind =
            (houtTout - hcoutTout) * F + (kind_ == 1 ? slatCosine() * hcoutTout : 0.0);
        b[1] += toBehind;
        outer1 = houtTout - toBehind;
    }
    double innerN = hinTin;
    if (S >= 1 && S == N) {
        // The room reaches the layer behind an inside shading layer through it.
        const double F = throughShare(exchange_[1]);
        // With hin 10, hcin 4, a share of 0.25 and slats at 60 degrees, X is 6 x 0.25 + 0.5 x 4 =
        // 3.5, and the shading layer keeps 6.5.
        X = (hin - hcin) * F + (kind_ == 1 ? slatCosine() * hcin : 0.0);
        A(N - 2, N - 2) += X;
        A(N - 1, N - 1) += hin - X;
        const double toBehind =
            (hinTin - hcinTin) * F + (kind_ == 1 ? slatCosine() * hcinTin : 0.0);
        b[static_cast<std::size_t>(N - 2)] += toBehind;
        innerN = hinTin - toBehind;
    } else {
        A(N - 1, N - 1) += hin;
    }
    if (S > 1 && S < N) {
        // The panes on either side of the shading layer are also joined directly, by the radiation
        // and air that pass through it.
        A(S - 2, S) = A(S, S - 2) = -through;
        A(S - 2, S - 2) += through;
        A(S, S) += through;
    }
    for (int l = 0; l < N; ++l)
        b[static_cast<std::size_t>(l)] += solar_[static_cast<std::size_t>(l)];
    b[0] += outer1;
    b[static_cast<std::size_t>(N - 1)] += innerN;
    std::vector<int> pivots;
    if (!zc::luDecompose(A, pivots, 1e-8)) fail("the heat balance of the rated window is singular");
    // The solution replaces the right-hand side in b.
    zc::luSolve(A, pivots, b);
    for (int l = 0; l < N; ++l) {
        if (!std::isfinite(b[static_cast<std::size_t>(l)]))
            fail("a layer temperature is not a finite number");
        temp_[static_cast<std::size_t>(l)] = b[static_cast<std::size_t>(l)];
    }
    return X;
}

}  // namespace zomar1
