// Glazing optics: the Fresnel pane, the glass tables by angle and by cosine,
// the hemispherical integrals and the combination of a layer stack.
#include <algorithm>
#include <cmath>
#include <functional>

#include "calc/common/core/constants.h"
#include "calc/common/window/winlib.h"

namespace zc::window {

PaneOptics XQV_FRESNEL(double thickness, double index, double absorption, double cosine) {
    PaneOptics out;
    // Written as a negated comparison so that a cosine that is not a number also leaves here.
    if (!(cosine > 1e-9)) return out;  // grazing: T 0, R 1, A 0
    const double c = std::min(cosine, 1.0);
    const double n = index;
    const double h = std::sqrt(std::max(0.0, c * c + n * n - 1.0));  // n cos(refraction)
    if (h <= 0.0) return out;
    const double tau = std::exp(-(n * absorption * thickness) / h);
    const double r[2] = {std::pow((c - h) / (c + h), 2),
                         std::pow((n * n * c - h) / (n * n * c + h), 2)};
    for (int i = 0; i < 2; ++i) {
        // The denominator vanishes only when r * tau reaches 1, a surface that reflects
        // everything; the series has no finite sum there, so the limit is set by hand.
        const double denom = 1.0 - (r[i] * tau) * (r[i] * tau);
        if (denom <= 1e-300) {
            out.T[i] = 0.0;
            out.R[i] = 1.0;
            out.A[i] = 0.0;
            continue;
        }
        out.T[i] = tau * (1.0 - r[i]) * (1.0 - r[i]) / denom;
        out.R[i] = r[i] * (1.0 + tau * out.T[i]);
        // Absorptance is the remainder, so T + R + A is 1 for each polarisation up to rounding.
        out.A[i] = 1.0 - out.T[i] - out.R[i];
    }
    return out;
}

// Linear interpolation in n + 1 values spread evenly over 0 to 1. With n = 4 and x = 0.3, nx is
// 1.2, so the result is t[1] + 0.2 * (t[2] - t[1]). A table of one point (n = 0) gives that point
// for every x that is a number.
double XQV_INTPOL(const double* t, int n, double x) {
    // A cosine or angle that is no number gives no number, never an index.
    if (std::isnan(x)) return x;
    if (x <= 0.0 || n <= 0) return t[0];
    if (x >= 1.0) return t[n];
    const double nx = n * x;
    int i = static_cast<int>(nx);
    // For x just below 1 the product n * x can round up to n; without this step t[i + 1] would lie
    // past the last value.
    if (i >= n) i = n - 1;
    return t[i] + (nx - i) * (t[i + 1] - t[i]);
}

// Trapezoidal rule for the integral of x(angle) * sin(2 angle) over 0 to 90 degrees. The sine is 0
// at both ends, so x[0] and x[steps] are not read and callers may leave them unset. A constant 1
// gives h / tan(h), which is 0.9975 for 18 steps.
double hemispherical(const double* x, int steps) {
    const double h = kPi / (2.0 * steps);
    double sum = 0.0;
    for (int j = 1; j < steps; ++j) sum += x[j] * std::sin(2.0 * j * h);
    return h * sum;
}

namespace {

// Scale of a slab value to the glass's given normal value.
double ratio(double given, double calculated) {
    // A calculated value of practically nothing cannot be scaled up to the given one; the factor 0
    // avoids the division.
    return calculated > 1e-12 ? given / calculated : 0.0;
}

}  // namespace

// Fills two sets of results from the glass data: the diffuse values, integrated on an even grid of
// angles, and the tables on an even grid of cosines. It must run before paneDirect and paneDiffuse
// use the glass, since they read these tables and diffuse values.
void prepareGlass(const ModelParams& model, GlassType& g) {
    const int N = model.steps;
    const double h = kPi / (2.0 * N);
    g.trans.fill(0.0);
    g.absFront.fill(0.0);
    g.absBack.fill(0.0);
    g.calcTrans.fill(0.0);
    g.calcAbs.fill(0.0);
    g.diffTrans = g.diffAbsFront = g.diffAbsBack = 0.0;
    if (g.kind >= 4) return;  // no optical data

    // Values on the angle grid (angle j*h) for the hemispherical integrals.
    GridTable at{}, aaf{}, aab{};
    if (g.kind == 1) {
        for (int j = 1; j < N; ++j) {
            // The input tables of kind 1 are spaced evenly in angle, normal incidence first, so x
            // is the fraction of 90 degrees.
            const double x = static_cast<double>(j) / N;
            at[j] = XQV_INTPOL(g.inTrans.data(), g.intervals, x);
            aaf[j] = XQV_INTPOL(g.inAbsFront.data(), g.intervals, x);
            aab[j] = XQV_INTPOL(g.inAbsBack.data(), g.intervals, x);
        }
    } else {
        // The loop starts at normal incidence, j = 0, although the integral skips that point: its
        // values are the base of the scaling for all later angles.
        double tc0 = 0.0, ac0 = 0.0;
        for (int j = 0; j < N; ++j) {
            const PaneOptics f = XQV_FRESNEL(g.thickness, g.index, g.absorption, std::cos(j * h));
            const double tc = f.meanT(), ac = f.meanA();
            if (j == 0) tc0 = tc, ac0 = ac;
            if (g.kind == 2) {
                at[j] = tc;
                aaf[j] = aab[j] = ac;
            } else {
                at[j] = tc * ratio(g.normalTrans, tc0);
                aaf[j] = aab[j] = ac * ratio(g.normalAbs, ac0);
            }
        }
    }
    g.diffTrans = hemispherical(at.data(), N);
    g.diffAbsFront = hemispherical(aaf.data(), N);
    g.diffAbsBack = hemispherical(aab.data(), N);

    // Tables by cosine; entry 0 (grazing) stays 0.
    for (int k = N; k >= 1; --k) {
        const double c = static_cast<double>(k) / N;
        if (g.kind == 1) {
            // Converts the cosine to the fraction of 90 degrees that the input tables run over:
            // cosine 0.5 is 60 degrees, hence x = 0.667.
            const double x = std::acos(c) * 2.0 / kPi;
            g.trans[k] = XQV_INTPOL(g.inTrans.data(), g.intervals, x);
            g.absFront[k] = XQV_INTPOL(g.inAbsFront.data(), g.intervals, x);
            g.absBack[k] = XQV_INTPOL(g.inAbsBack.data(), g.intervals, x);
        } else {
            const PaneOptics f = XQV_FRESNEL(g.thickness, g.index, g.absorption, c);
            g.calcTrans[k] = f.meanT();
            g.calcAbs[k] = f.meanA();
            // Entry N is normal incidence, which is why the loop runs downward: the first pass
            // stores the value that every scale factor divides by.
            const double st = g.kind == 2 ? 1.0 : ratio(g.normalTrans, g.calcTrans[N]);
            const double sa = g.kind == 2 ? 1.0 : ratio(g.normalAbs, g.calcAbs[N]);
            g.trans[k] = g.calcTrans[k] * st;
            g.absFront[k] = g.absBack[k] = g.calcAbs[k] * sa;
        }
    }
}

// Solves the stack for radiation from the outside (side 0) and the inside (side 1), once per
// polarisation. A backward sweep builds the reflectances of the part behind each layer and the
// layer's gains with all bounces included; a forward sweep then follows the direct and the
// scattered flux through those gains. Each polarisation carries half of the incoming radiation,
// hence the factors 0.5.
StackResult XQV_GLASS_COMB(int n, const StackLayer* layers, double clamp) {
    StackResult out;
    struct Work {
        double Tf, Td, Ts, Ad, Af;
    };
    std::array<Work, kMaxLayers> w{};
    for (int side = 0; side < 2; ++side) {
        const int arr = side;      // the face turned to the incoming radiation
        const int far = 1 - side;  // the other face
        // Layer of arrival position q (0 = first hit).
        auto layerAt = [&](int q) -> const StackLayer& {
            return layers[side == 0 ? q : n - 1 - q];
        };
        auto indexAt = [&](int q) { return side == 0 ? q : n - 1 - q; };
        for (int comp = 0; comp < 2; ++comp) {
            double Rd = 0.0, Rs = 0.0, Rf = 0.0;  // reflectances of the part behind
            // Starts at the layer hit last, with nothing reflecting behind it, and puts one layer
            // after another in front of the part already solved.
            for (int q = n - 1; q >= 0; --q) {
                const StackLayer& L = layerAt(q);
                const DirectFace& a = L.direct[arr][comp];
                const DirectFace& f = L.direct[far][comp];
                // Diffuse bounces between this layer's far face and the part behind sum to 1 / G.
                // When the layer passes practically no diffuse radiation, G is set to 1 for the
                // scattered terms below as well.
                double G = 1.0 - L.diffR[far] * Rf;
                double Tf = L.diffT[arr];
                if (Tf > 1e-9)
                    Tf /= G;
                else
                    G = 1.0;
                // Direct flux that falls on the part behind, bounces included: with a.T = 0.8, f.R
                // = 0.1 and Rd = 0.2 it is 0.8 / 0.98 = 0.816.
                double Td = a.T;
                if (Td > 1e-9) Td /= (1.0 - f.R * Rd);
                const double Ts = (Td * Rd * f.Rs + a.Ts + Td * L.diffR[far] * Rs) / G;
                // Scattered flux returning to this layer's far face. It equals Td * Rs + Rf * Ts,
                // with Ts already substituted.
                const double RsNew = (Td * Rs + Rf * (Td * Rd * f.Rs + a.Ts)) / G;
                const double Ad = a.A + Td * Rd * f.A + L.diffA[far] * RsNew;
                const double Af = Rf * Tf * L.diffA[far] + L.diffA[arr];
                // The new reflectances are held apart because the formulas still need the old Rd,
                // Rs and Rf; those are replaced only at the end of the step.
                const double nRd = Td * Rd * f.T + a.R;
                const double nRs = Td * Rd * f.Ts + a.Rs + L.diffT[far] * RsNew;
                const double nRf = L.diffT[far] * Rf * Tf + L.diffR[arr];
                Work row{Tf, Td, Ts, Ad, Af};
                // The clamp alters only the gains of the forward sweep; the reflectances passed to
                // the next layer come from the unclamped values.
                if (clamp > 0.0) {
                    for (double* v : {&row.Tf, &row.Td, &row.Ts, &row.Ad, &row.Af})
                        if (*v < clamp) *v = 0.0;
                }
                w[q] = row;
                Rd = nRd;
                Rs = nRs;
                Rf = nRf;
            }
            double fDir = 1.0, eSc = 0.0;
            for (int q = 0; q < n; ++q) {
                // indexAt turns the arrival position back into the layer's place counted from
                // outside, so A[1] has the same layer order as A[0].
                out.A[side][indexAt(q)] += (fDir * w[q].Ad + eSc * w[q].Af) * 0.5;
                // The scattered flux must be advanced before fDir, because it takes in what the
                // direct flux arriving at this layer scatters.
                eSc = fDir * w[q].Ts + eSc * w[q].Tf;
                fDir = fDir * w[q].Td;
            }
            out.T[side] += 0.5 * fDir;
            out.Ts[side] += 0.5 * eSc;
            out.R[side] += 0.5 * Rd;
            out.Rs[side] += 0.5 * Rs;
        }
    }
    return out;
}

namespace {

void setFace(DirectFace& f, double T, double A) {
    // The layers are reused from angle to angle, so the whole face is reset before its new values
    // go in.
    f = DirectFace{};
    f.T = T;
    f.A = A;
    f.R = 1.0 - T - A;
}

}  // namespace

// Sets both faces of the pane for one direction. An entry of 0 or more picks a kind 1 table value
// by position and leaves c unused; otherwise c is interpolated or goes to the Fresnel formulas.
void paneDirect(const ModelParams& model, const GlassType& g, bool reversed, double c, int entry,
                StackLayer& L) {
    const int N = model.steps;
    double T[2], Af[2], Ab[2];
    if (g.kind >= 4) {  // no optical data: an opaque reflector
        T[0] = T[1] = Af[0] = Af[1] = Ab[0] = Ab[1] = 0.0;
    } else if (g.kind == 1 && entry >= 0) {
        // Kind 1 data do not tell the polarisations apart, so both get the same value.
        T[0] = T[1] = g.trans[entry];
        Af[0] = Af[1] = g.absFront[entry];
        Ab[0] = Ab[1] = g.absBack[entry];
    } else if (g.kind == 1) {
        T[0] = T[1] = XQV_INTPOL(g.trans.data(), N, c);
        Af[0] = Af[1] = XQV_INTPOL(g.absFront.data(), N, c);
        Ab[0] = Ab[1] = XQV_INTPOL(g.absBack.data(), N, c);
    } else {
        const PaneOptics f = XQV_FRESNEL(g.thickness, g.index, g.absorption, c);
        // The factor comes from the mean at normal incidence and applies to both polarisations,
        // which keeps their difference at oblique angles.
        const double st = g.kind == 2 ? 1.0 : ratio(g.normalTrans, g.calcTrans[N]);
        const double sa = g.kind == 2 ? 1.0 : ratio(g.normalAbs, g.calcAbs[N]);
        for (int p = 0; p < 2; ++p) {
            T[p] = f.T[p] * st;
            Af[p] = Ab[p] = f.A[p] * sa;
        }
    }
    for (int comp = 0; comp < 2; ++comp) {
        // Turning a pane round exchanges its absorptances only; the transmittance is the same from
        // both sides.
        const double front = reversed ? Ab[comp] : Af[comp];
        const double back = reversed ? Af[comp] : Ab[comp];
        setFace(L.direct[0][comp], T[comp], front);
        setFace(L.direct[1][comp], T[comp], back);
    }
}

void paneDiffuse(const GlassType& g, bool reversed, StackLayer& L) {
    double T = 0.0, Af = 0.0, Ab = 0.0;
    if (g.kind < 4) {
        T = g.diffTrans;
        Af = g.diffAbsFront;
        Ab = g.diffAbsBack;
        if (reversed) std::swap(Af, Ab);
    }
    L.diffT[0] = L.diffT[1] = T;
    L.diffA[0] = Af;
    L.diffA[1] = Ab;
    // Reflectance closes the balance, so whatever the integration misses of the transmittance and
    // absorptance counts as reflected.
    L.diffR[0] = 1.0 - T - Af;
    L.diffR[1] = 1.0 - T - Ab;
}

// Orders the layers, fixes their diffuse properties once, then solves the stack at each point of
// two grids, renewing only the direct properties. TYPE counts from 1, and at() throws for a number
// outside the list.
CombinedOptics combineLayers(const WinLib& lib, int type, const ExtraLayer* extra) {
    const ModelParams& model = lib.model;
    const int N = model.steps;
    const double h = kPi / (2.0 * N);
    const WindowType& wt = lib.types.at(type - 1);

    // Layer list from outside: the panes, with the extra layer at its position.
    struct Source {
        const Pane* pane = nullptr;  // nullptr: the extra layer
    };
    std::array<Source, kMaxLayers> src{};
    int n = 0;
    const int at = extra ? std::clamp(extra->position, 0, wt.panes) : -1;
    // The loop goes one step past the last pane so that an extra layer can also stand innermost:
    // two panes and position 2 give pane, pane, extra. Without an extra layer, at is -1 and
    // matches no p.
    for (int p = 0; p <= wt.panes; ++p) {
        if (p == at) src[n++] = Source{};
        if (p < wt.panes) src[n++] = Source{&wt.pane[p]};
    }
    auto glassOf = [&](const Pane& p) -> const GlassType& { return lib.glass[p.glass - 1]; };

    std::array<StackLayer, kMaxLayers> L{};
    for (int l = 0; l < n; ++l) {
        if (src[l].pane) {
            paneDiffuse(glassOf(*src[l].pane), src[l].pane->reversed, L[l]);
        } else {
            for (int f = 0; f < 2; ++f) {
                L[l].diffT[f] = extra->diffT[f];
                L[l].diffR[f] = extra->diffR[f];
                L[l].diffA[f] = extra->diffA[f];
            }
        }
    }

    CombinedOptics out;
    out.layers = n;
    auto combineAt = [&](double c, int step, int entry) {
        for (int l = 0; l < n; ++l) {
            if (src[l].pane)
                paneDirect(model, glassOf(*src[l].pane), src[l].pane->reversed, c, entry, L[l]);
            else
                extra->direct(step, L[l]);
        }
        return XQV_GLASS_COMB(n, L.data(), model.layerClamp);
    };

    // Pass 1 on the angle grid, for the hemispherical values.
    GridTable tf{}, tb{};
    std::array<GridTable, kMaxLayers> af{}, ab{};
    // Point 0 is left out because the hemispherical integral gives it no weight.
    for (int j = 1; j <= N; ++j) {
        const StackResult r = combineAt(std::cos(j * h), j, model.kindOneAngleByIndex ? j : -1);
        tf[j] = r.T[0] + r.Ts[0];
        tb[j] = r.T[1] + r.Ts[1];
        for (int l = 0; l < n; ++l) {
            af[l][j] = r.A[0][l];
            ab[l][j] = r.A[1][l];
        }
    }
    out.diffTransFront = hemispherical(tf.data(), N);
    out.diffTransBack = hemispherical(tb.data(), N);
    double sumF = 0.0, sumB = 0.0;
    for (int l = 0; l < n; ++l) {
        out.diffAbsFront[l] = hemispherical(af[l].data(), N);
        out.diffAbsBack[l] = hemispherical(ab[l].data(), N);
        sumF += out.diffAbsFront[l];
        sumB += out.diffAbsBack[l];
    }
    // Taken as the remainder, so that the diffuse transmittance, layer absorptances and
    // reflectance add up to 1 despite the error of the integration.
    out.diffReflFront = 1.0 - out.diffTransFront - sumF;
    out.diffReflBack = 1.0 - out.diffTransBack - sumB;

    // Pass 2 on the cosine grid; point 0 is grazing incidence.
    out.transFront[0] = out.transBack[0] = 0.0;
    out.reflFront[0] = out.reflBack[0] = 1.0;
    for (int k = 1; k <= N; ++k) {
        const StackResult r = combineAt(static_cast<double>(k) / N, k, -1);
        out.transFront[k] = r.T[0] + r.Ts[0];
        out.transBack[k] = r.T[1] + r.Ts[1];
        out.reflFront[k] = r.R[0] + r.Rs[0];
        out.reflBack[k] = r.R[1] + r.Rs[1];
        for (int l = 0; l < n; ++l) {
            out.absFront[l][k] = r.A[0][l];
            out.absBack[l][k] = r.A[1][l];
        }
    }
    return out;
}

CombinedOptics XQV_COMBI(const WinLib& lib, int type, const CaseWindow* window) {
    if (!window || window->insulationPos <= 0) return combineLayers(lib, type, nullptr);
    // The movable insulation: fixed values at every angle, outside the panes
    // (position 1) or inside them.
    ExtraLayer ins;
    // Position 0 puts the insulation before the first pane; a position equal to the pane count
    // puts it after the last. Any insulationPos above 1 means inside.
    ins.position = window->insulationPos == 1 ? 0 : lib.types.at(type - 1).panes;
    ins.diffT[0] = ins.diffT[1] = window->insTrans;
    ins.diffA[0] = window->insAbsFront;
    ins.diffA[1] = window->insAbsBack;
    ins.diffR[0] = 1.0 - window->insTrans - window->insAbsFront;
    ins.diffR[1] = 1.0 - window->insTrans - window->insAbsBack;
    // The function keeps the window pointer, not a copy; it is called only within combineLayers
    // below, while the window still exists.
    ins.direct = [window](int, StackLayer& L) {
        for (int comp = 0; comp < 2; ++comp) {
            setFace(L.direct[0][comp], window->insTrans, window->insAbsFront);
            setFace(L.direct[1][comp], window->insTrans, window->insAbsBack);
        }
    };
    return combineLayers(lib, type, &ins);
}

}  // namespace zc::window
