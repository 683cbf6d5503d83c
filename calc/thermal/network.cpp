#include "calc/thermal/network.h"

#include <cmath>

#include "calc/common/core/matrix.h"
#include "calc/common/core/numeric.h"
#include "calc/thermal/input.h"
#include "calc/thermal/summaries.h"
#include "calc/thermal/zqv.h"

namespace zqv {

namespace win = zc::window;

namespace {

bool isOpening(const Qv& q, int side) { return q.el.etype[ix(elementOf(side))] == 10; }

double nodeT(const Qv& q, int side) { return q.net.tnode[ix(q.sf.snode[ix(side)])]; }

// The conductance-weighted sum of GR x T over the other sides of side K's zone.
struct RadSum {
    double g = 0, gt = 0;
};
RadSum radiationTo(const Qv& q, int k) {
    RadSum r;
    for (const auto& n : q.zn.neighbours[ix(k)]) {
        const double g = q.zn.gr[ix(n.pair)];
        r.g += g;
        r.gt += g * nodeT(q, n.side);
    }
    return r;
}

// The convective coefficient tables: bound on dT (K), slope and intercept,
// horizontal and vertical. The coefficient is continuous in dT: each row is
// the line through its values at its bounds (0.58, 1.86, 2.79 and 4.2
// W/(m2 K) horizontally at 0, 0.5, 2 and 7 K, 0.58, 1.63, 2.4 and 3.6
// vertically) and the last rows go on from 7 K with their slopes. Rounded
// to three decimals, the vertical row from 0.5 to 2 K (0.513, 1.374) and
// the last rows' intercepts would step by up to 0.0005 W/(m2 K) at 0.5 and
// 7 K: a surface whose balance falls on such a step has no temperature that
// balances it, and the passes of its hour swing about the step without end.
struct ConvRow {
    double bound, hs, hi, vs, vi;
};
constexpr double kVerticalSlope3 = (2.4 - 1.63) / 1.5;
constexpr ConvRow kConv[5] = {{0.0, 0.0, 0.58, 0.0, 0.58},
                              {0.5, 2.56, 0.58, 2.1, 0.58},
                              {2.0, 0.62, 1.55, kVerticalSlope3, 1.63 - 0.5 * kVerticalSlope3},
                              {7.0, 0.282, 2.226, 0.24, 1.92},
                              {1000.0, 0.104348, 4.2 - 7.0 * 0.104348, 0.0913, 3.6 - 7.0 * 0.0913}};

const ConvRow& convRow(double dt) {
    for (const auto& r : kConv)
        if (r.bound >= dt) return r;
    return kConv[4];
}

std::string hourText(const Qv& q, int ih) {
    return "hour " + std::to_string(ih) + " of " + std::to_string(q.tm.year) + "-" + std::to_string(q.tm.month) + "-" +
           std::to_string(q.tm.day);
}

// The hour of the step under way.
int currentHour(const Qv& q) { return static_cast<int>(std::lround(q.tm.time)); }

// What node N is: a volume's air, or a surface or inner node of an element
// with the volumes on its sides.
std::string nodeText(const Qv& q, int n) {
    if (n >= 1 && n <= q.zn.nzone) return "Volume " + std::to_string(n);
    auto sides = [&](int p) {
        std::string t;
        for (int k : {2 * p - 1, 2 * p}) {
            const int z = q.sf.szone[ix(k)];
            if (z >= 1) t += (t.empty() ? " (volume " : " and ") + std::to_string(z);
        }
        return t.empty() ? t : t + ")";
    };
    for (int p = 1; p <= q.el.nelem; ++p) {
        bool mine = q.sf.snode[ix(2 * p - 1)] == n || q.sf.snode[ix(2 * p)] == n;
        if (q.el.etype[ix(p)] == 1)
            for (int j = 1; j <= kMaxOrder; ++j) mine = mine || q.el.wnode[ix(p)][ix(j)] == n;
        if (mine) return "Element " + std::to_string(p) + sides(p);
    }
    return "Node " + std::to_string(n);
}

// Stops the run: the temperature of node N is no longer a number in hour IH.
[[noreturn]] void diverged(const Qv& q, int n, int ih) {
    throw zc::CalcError(kNotConverged,
                        nodeText(q, n) + " has a temperature that is not a number in " + hourText(q, ih) +
                            ": the heat balance diverged",
                        true);
}

}  // namespace

void checkTemperatures(const Qv& q, int ih) {
    for (int n = 1; n <= q.net.nnode; ++n)
        if (!std::isfinite(q.net.tnode[ix(n)])) diverged(q, n, ih);
}

// ------------------------------------------------------------ coefficients

void RGEN(Qv& q) {
    for (int z = 1; z <= q.zn.nzone; ++z) {
        const auto& list = q.zn.list[ix(z)];
        const int n = static_cast<int>(list.size());
        for (int a = 1; a <= n; ++a) {
            const int i = list[ix(a - 1)];
            if (isOpening(q, i)) continue;
            const double ti = nodeT(q, i) + kRankine;
            for (int b = a; b <= n; ++b) {
                const int j = list[ix(b - 1)];
                if (isOpening(q, j)) continue;
                const double tj = nodeT(q, j) + kRankine;
                const auto pair = ix(q.pairIndex(z, a, b));
                q.zn.gr[pair] = (ti * ti + tj * tj) * (ti + tj) * q.zn.radf2[pair];
            }
        }
    }
}

double CONVCT(double cosn, double ts, double tair, double hin) {
    if (hin >= 0) return hin;
    const double a = std::abs(cosn);
    // Both values at every tilt: the blend may need either.
    double dth = (ts - tair) * 5.0 / 9.0;
    if (cosn < 0) dth = -dth;
    const ConvRow& rh = convRow(dth);
    const double hh = rh.hs * dth + rh.hi;
    const double dtv = std::abs(ts - tair) * 5.0 / 9.0;
    const ConvRow& rv = convRow(dtv);
    const double hv = rv.vs * dtv + rv.vi;
    if (a < 0.01) return hv;
    if (a >= 0.99) return hh;
    const double w = std::asin(a) * 2.0 / zc::kPi;
    return w * hh + (1.0 - w) * hv;
}

void VGEN(Qv& q) {
    for (int k = 1; k <= q.sf.nsurf; ++k) {
        if (isOpening(q, k)) continue;
        const int p = elementOf(k);
        const double area = q.el.earea[ix(p)];
        const int z = q.sf.szone[ix(k)];
        double& hc = q.sf.hc[ix(k)];
        if (z == -1) {
            hc = area * kFilmSi / q.opt.gres;
        } else if (z == 0) {
            hc = area * q.opt.hout * kFilmSi;
        } else {
            const double nz = q.el.enorm[ix(p)][3];
            const double c = (k % 2 == 1) ? nz : -nz;
            hc = CONVCT(c, nodeT(q, k), q.net.tnode[ix(z)], q.opt.hin) * area * kFilmSi;
        }
    }
}

void PHIGEN(Qv& q) {
    for (int k = 1; k <= q.sf.nsurf; ++k)
        q.sf.htot[ix(k)] = q.sf.ksurf[q.hr.mistate][ix(k)] + q.sf.hc[ix(k)];
    for (int k = 1; k <= q.sf.nsurf; ++k)
        for (const auto& n : q.zn.neighbours[ix(k)]) q.sf.htot[ix(k)] += q.zn.gr[ix(n.pair)];
}

void ZGEN(Qv& q, int ih) {
    for (int k = 1; k <= q.sf.nsurf; ++k) {
        if (isOpening(q, k)) continue;
        const int z = q.sf.szone[ix(k)];
        const double htot = q.sf.htot[ix(k)];
        double& src = q.net.src[ix(q.sf.snode[ix(k)])];
        if (!(htot > 0)) {
            src = 0;
        } else if (z == -1) {
            src = q.sf.hc[ix(k)] * q.net.tnode[ix(q.net.nnode2)] / htot;
        } else if (z == 0) {
            src = (q.hr.tout * q.sf.hc[ix(k)] + q.sf.qsol[ix(k)]) / htot;
        } else {
            src = q.sf.qsol[ix(k)] / htot;
        }
    }
    const int n1 = q.zn.nzone1;
    for (int z = 1; z <= q.zn.nzone; ++z) {
        const double sumk = q.zs.sumk[ix(z)];
        // A water zone exchanges no air: its source is its internal load.
        const double in = q.zn.fluid[ix(z)] == 2 ? 0.0 : q.hr.tout * q.zs.advk[ix(z)][ix(n1)];
        q.net.src[ix(z)] = sumk > 0 ? (in + q.tm.qint[ix(z)][ix(ih)]) / sumk : 0.0;
    }
}

void regenerate(Qv& q, int ih, bool surfaces) {
    if (surfaces) {
        RGEN(q);
        VGEN(q);
        PHIGEN(q);
    }
    NATURLIGVENTILATION(q, ih);
    XADGEN(q);
    ZGEN(q, ih);
}

void SHIFTS(Qv& q) {
    for (int k = 1; k <= q.net.nnode2; ++k) q.net.tprev[ix(k)] = q.net.tb[ix(k)] = q.net.ta[ix(k)] = q.net.tnode[ix(k)];
    for (int z = 1; z <= q.zn.nzone; ++z) {
        q.zs.xeqold[ix(z)] = q.zs.xeq[ix(z)];
        q.zs.tfurnold[ix(z)] = q.zs.tfurn[ix(z)];
    }
}

// ------------------------------------------------------------ air handling

double RCKRST(const Qv& q, double mode, int icool, int z, int c, double tz, double tsrc, double sumk) {
    double tset = -1;
    if (mode > 0) tset = q.hr.hset[ix(z)];
    if (icool > 0) tset = q.hr.cset[ix(z)];
    if (tset < 0) return 0.0;
    const double kmax = q.fans.fancap[ix(c)] * kAirHeat;
    const double n = (tset - tz) * sumk;
    const double d = q.zs.afac[ix(z)] * tsrc + q.zs.bfac[ix(z)] - tset;
    if (std::abs(d) < 0.001) return 1.0;
    if (!(kmax > 0)) return 0.0;
    const double k = std::clamp(n / d, 0.0, kmax);
    return k / kmax;
}

void ROCKBD(Qv& q) {
    double h = 0;
    const int n1 = q.zn.nzone1;
    for (int r = 1; r <= q.zn.nzone; ++r) {
        if (q.zn.fluid[ix(r)] != 3) continue;
        const double tr = q.net.tnode[ix(r)];
        for (int z = 1; z <= q.zn.nzone; ++z) {
            if (z == r) continue;
            const auto uz = ix(z);
            const double hs = q.hr.hset[uz], cs = q.hr.cset[uz];
            if (cs > 1000 && hs < -1000) continue;
            // The zone as it would be without this store's air and without its
            // own heating or cooling: its conductances less the store's, its
            // equivalent temperature of the last pass less the store's air.
            double kr = q.zs.advk[uz][ix(r)];
            if (q.adv.advflag == 1) kr = std::max(0.0, kr - ADVNV(q, z, r) * kAirHeat);
            const double sumk = q.zs.sumk[uz] - kr;
            double tz = q.net.tnode[uz];
            if (q.zs.afac[uz] > 0 && sumk > 0)
                tz = q.zs.afac[uz] * (q.zs.sumk[uz] * q.zs.xfree[uz] - kr * tr) / sumk + q.zs.bfac[uz];
            if (tr > hs + 1 && tz < hs + 1) h = 1.0;
            const int cool = (tr < tz && tz > cs) ? 1 : 0;
            const int c = pairOf(r, z, n1);
            double f = 1.0;
            if (q.fans.fancap[ix(c)] >= 0.001 && q.zn.fluid[uz] <= 1) f = RCKRST(q, h, cool, z, c, tz, tr, sumk);
            // The zone's air passes the store and comes back.
            q.fans.flowm[ix(r)][uz] = q.fans.flowm[uz][ix(r)] = f * q.fans.fancap[ix(c)];
        }
        q.fans.flowm[ix(r)][ix(n1)] = 0.0;
    }
}

double ADVNV(const Qv& q, int i, int j) {
    const auto c = ix(pairOf(i, j, q.zn.nzone1));
    if (q.adv.advh[c] == 0) return 0.0;
    const double ti = q.net.tnode[ix(i)], tj = q.net.tnode[ix(j)];
    const double hi = q.zn.zref[ix(i)][3], hj = q.zn.zref[ix(j)][3];
    if (q.adv.advset[c] > 0.99 || (ti - tj) * (hi - hj) < 0)
        return q.adv.advh[c] * std::sqrt(std::abs(ti - tj) / (ti + tj + 920.0)) / kAirHeat;
    return 0.0;
}

void XADGEN(Qv& q) {
    if (q.furn.rockflag == 1) ROCKBD(q);
    const int nz = q.zn.nzone, n1 = q.zn.nzone1;
    for (int z = 1; z <= nz; ++z) {
        auto& advk = q.zs.advk[ix(z)];
        advk.fill(0.0);
        q.zs.sumk[ix(z)] = 0.0;
        if (q.zn.fluid[ix(z)] == 2) continue;
        advk[ix(n1)] = (q.zs.vinf[ix(z)] + q.fans.flowm[ix(z)][ix(n1)]) * kAirHeat;
        q.zs.sumk[ix(z)] = advk[ix(n1)];
        for (int j = 1; j <= nz; ++j) {
            if (j == z || q.zn.fluid[ix(j)] == 2) continue;
            const double f = q.adv.advflag == 1 ? ADVNV(q, z, j) : 0.0;
            advk[ix(j)] = (f + q.fans.flowm[ix(z)][ix(j)]) * kAirHeat;
            q.zs.sumk[ix(z)] += advk[ix(j)];
        }
    }
    for (int z = 1; z <= nz; ++z) {
        for (int k : q.zn.list[ix(z)])
            if (!isOpening(q, k)) q.zs.sumk[ix(z)] += q.sf.hc[ix(k)];
        if (q.furn.surfmass[ix(z)] > 0) q.zs.sumk[ix(z)] += q.furn.furng[ix(z)];
        RLXGEN(q, z);
    }
}

// ------------------------------------------------------------ the air node

void RLXGEN(Qv& q, int z) {
    double c = kAirHeat;
    if (q.zn.fluid[ix(z)] == 2) c = 62.4;
    else if (q.zn.fluid[ix(z)] == 3) c = 23.0;
    const double cap = c * q.zn.zvol[ix(z)];
    double e = 0, bv = 0;
    if (cap > 0) {
        const double tau = q.zn.dtstep * q.zs.sumk[ix(z)] / cap;
        if (tau > 88.7228) {
            e = 0;
            bv = 1.0 / tau;
        } else if (tau > 1e-12) {
            e = std::exp(-tau);
            bv = -std::expm1(-tau) / tau - e;
        } else {
            // No exchange at all: the node keeps its temperature.
            e = 1;
            bv = 0;
        }
    }
    q.zs.afac[ix(z)] = 1.0 - e - bv;
    q.zs.bfac[ix(z)] = e * q.net.tprev[ix(z)] + bv * q.zs.xeqold[ix(z)];
}

void SPACE(Qv& q) {
    const int nz = q.zn.nzone;
    for (int z = 1; z <= nz; ++z) {
        const auto uz = ix(z);
        const double sumk = q.zs.sumk[uz];
        const double afac = q.zs.afac[uz];
        if (!(sumk > 0) || !(afac > 0)) continue;
        const bool water = q.zn.fluid[uz] == 2;
        double x = q.net.src[uz];
        for (int k : q.zn.list[uz])
            if (!isOpening(q, k)) x += q.sf.hc[ix(k)] * nodeT(q, k) / sumk;
        if (q.furn.surfmass[uz] > 0) x += q.furn.furng[uz] * q.zs.tfurn[uz] / sumk;
        if (nz > 1 && !water)
            for (int j = 1; j <= nz; ++j)
                if (j != z && q.zn.fluid[ix(j)] != 2) x += q.zs.advk[uz][ix(j)] * q.net.tnode[ix(j)] / sumk;
        const double tf = afac * x + q.zs.bfac[uz];
        const double g = sumk / afac;
        const double eff = q.opt.hxflag == 1 ? q.opt.hxeff / 100.0 : 0.0;
        const bool bypass = q.opt.hxflag == 1 && q.opt.bypass > 0;
        const double tout = q.hr.tout;
        const double ts = (q.zs.texh - tout) * q.zs.exhfac * eff + tout;
        const double kv = q.fans.flowm[uz][ix(q.zn.nzone1)] * kAirHeat;
        const double qr = water ? 0.0 : (ts - tout) * kv;
        const double t1 = qr / g + tf;
        q.zs.xfree[uz] = x + qr / sumk;
        const double hset = q.hr.hset[uz], cset = q.hr.cset[uz];
        double t2 = t1;
        if (bypass) {
            if (t1 > cset) t2 = tf < cset ? cset : std::min(t1, tf);
            else if (t1 < hset) t2 = tf > hset ? hset : std::max(t1, tf);
        }
        double qh = std::max(0.0, (hset - t2) * g);
        double qc = std::min(0.0, (cset - t2) * g);
        qh = std::min(qh, q.hr.hcap[uz]);
        qc = std::max(qc, -q.hr.ccap[uz]);
        q.zs.qheat[uz] = qh;
        q.zs.qcool[uz] = qc;
        const double load = qh + qc;
        q.net.tnode[uz] = t2 + load / g;
        q.zs.xeq[uz] = x + qr / sumk + (t2 - t1) * g / sumk + load / sumk;
        // The exchanger's heat as the zone takes it, the bypass included.
        q.zs.qrecovered[uz] = qr + (t2 - t1) * g;
        // Degrees C as the unit conversion of the library forms them.
        static const zc::SortconvUnit kCelsius("C");
        q.zs.tsupply[uz] = zc::SORTCONV(kCelsius, !water && kv != 0 ? load / kv + ts : 1.0e6);
    }
}

// ------------------------------------------------------------ the solution

namespace {

// The long-wave emission E(T) = e sigma A T^4 of outdoor side K of element
// P (T in R) as G T - SOURCE about the side's present temperature T0 (F):
// G = 4 e sigma A T0^3 and SOURCE = G T0 - E(T0), the emission's change
// taken into the surface's balance instead of the previous pass's value.
struct LongWave {
    double g = 0, source = 0;
};
LongWave emission(const Qv& q, int p, int k, double emittance) {
    const double t0 = nodeT(q, k);
    const double r = t0 + kRankine;
    const double c = q.el.earea[ix(p)] * emittance * kSigma;
    LongWave e;
    e.g = 4.0 * c * r * r * r;
    e.source = e.g * t0 - c * pow4(r);
    return e;
}
LongWave emission(const Qv& q, int p, int k) { return emission(q, p, k, q.sf.semis[ix(k)]); }

}  // namespace

WindowFilms QRTWDW_TEMP(Qv& q, int p) {
    const int k1 = 2 * p - 1, k2 = 2 * p;
    const int z1 = q.sf.szone[ix(k1)], z2 = q.sf.szone[ix(k2)];
    const double e = win::XQVWDW_DIFF(q.winlib, p).emitOut;
    WindowFilms f;
    const RadSum r1 = radiationTo(q, k1), r2 = radiationTo(q, k2);
    const double hc1 = q.sf.hc[ix(k1)], hc2 = q.sf.hc[ix(k2)];
    f.hout = hc1 + r1.g;
    f.hin = hc2 + r2.g;
    if (z1 > 0) {
        f.qout = hc1 * q.net.tnode[ix(z1)] + r1.gt;
    } else if (z1 == 0) {
        f.qout = q.hr.tout * hc1;
        if (q.opt.iskyx == 0) {
            // The emission to the sky, linear about the outer pane's present
            // temperature.
            const LongWave lw = emission(q, p, k1, e);
            f.hout += lw.g;
            f.qout += lw.source;
        }
    } else {
        f.qout = hc1 * q.net.tnode[ix(q.net.nnode2)];
    }
    if (z2 > 0) f.qin = hc2 * q.net.tnode[ix(z2)] + r2.gt;
    else if (z2 == 0) f.qin = hc2 * q.hr.tout;
    else f.qin = hc2 * q.net.tnode[ix(q.net.nnode2)];
    return f;
}

const Wall& responseOf(const Qv& q, int p) {
    if (q.hr.mistate == 2 && ix(p) < q.mi.insulated.size() && q.mi.insulated[ix(p)].order > 0) return q.mi.insulated[ix(p)];
    return q.walls[ix(q.el.wallno[ix(p)])];
}

void INOD(Qv& q, int p, double a1, double b1, double a2, double b2) {
    const Wall& w = responseOf(q, p);
    const int n = w.order;
    const auto& node = q.el.wnode[ix(p)];
    const int sf = q.sf.snode[ix(2 * p - 1)], sb = q.sf.snode[ix(2 * p)];
    const auto& tp = q.net.tprev;
    // The inner nodes' temperatures of the last step, in node order.
    std::array<double, kMaxOrder + 1> inner;
    for (int j = 1; j <= n; ++j) inner[ix(j)] = tp[ix(node[ix(j)])];
    std::array<double, kMaxOrder + 1> d;
    for (int k = 1; k <= n; ++k) {
        double v = w.wb1[ix(k)][1] * a1 + w.wb1[ix(k)][2] * a2 + w.wb2[ix(k)][1] * tp[ix(sf)] + w.wb2[ix(k)][2] * tp[ix(sb)];
        const double* row = w.wa3[ix(k)].data();
        for (int j = 1; j <= n; ++j) v += row[j] * inner[ix(j)];
        d[ix(k)] = v;
    }
    const double f1 = 1.0 - b1 * w.wb1[1][1], f2 = 1.0 - b2 * w.wb1[ix(n)][2];
    const double g1 = b2 * w.wb1[1][2], g2 = b1 * w.wb1[ix(n)][1];
    const double det = 1.0 / (f1 * f2 - g1 * g2);
    const double tfirst = (f2 * d[1] + g1 * d[ix(n)]) * det;
    const double tlast = (g2 * d[1] + f1 * d[ix(n)]) * det;
    auto& t = q.net.tnode;
    t[ix(node[1])] = tfirst;
    t[ix(node[ix(n)])] = tlast;
    t[ix(sf)] = b1 * tfirst + a1;
    t[ix(sb)] = b2 * tlast + a2;
    for (int k = 2; k < n; ++k) t[ix(node[ix(k)])] = d[ix(k)] + w.wb1[ix(k)][1] * b1 * tfirst + w.wb1[ix(k)][2] * b2 * tlast;
}

void BCOND(Qv& q) {
    for (int p = 1; p <= q.el.nelem; ++p) {
        const int t = q.el.etype[ix(p)];
        if (t == 10) continue;
        double a[2] = {0, 0}, b[2] = {0, 0};
        for (int s = 0; s < 2; ++s) {
            const int k = 2 * p - 1 + s;
            const int z = q.sf.szone[ix(k)];
            const double htot = q.sf.htot[ix(k)];
            const int node = q.sf.snode[ix(k)];
            if (!(htot > 0)) continue;
            double v = 0;
            double h = htot;  // the surface's total conductance in this pass
            if (z > 0) {
                const RadSum r = radiationTo(q, k);
                v = (q.sf.hc[ix(k)] * q.net.tnode[ix(z)] + r.gt) / htot;
            } else if (z == 0 && q.opt.iskyx == 0) {
                // The surface's emission to the sky, linear about its
                // temperature of the last pass: its slope is a conductance.
                const LongWave e = emission(q, p, k);
                h = htot + e.g;
                v = e.source / h;
            }
            a[s] = v + q.net.src[ix(node)] * htot / h;
            b[s] = q.sf.ksurf[q.hr.mistate][ix(k)] / h;
        }
        const int n1 = q.sf.snode[ix(2 * p - 1)], n2 = q.sf.snode[ix(2 * p)];
        if (t == 1) {
            INOD(q, p, a[0], b[0], a[1], b[1]);
        } else if (isGlazed(t)) {
            const WindowFilms f = QRTWDW_TEMP(q, p);
            if (!std::isfinite(f.hout + f.hin + f.qout + f.qin)) diverged(q, n1, currentHour(q));
            const win::SurfaceTemps st = win::XQVWDW_TEMP(q.winlib, p, f.hout, f.hin, f.qout, f.qin);
            q.net.tnode[ix(n1)] = st.outer;
            q.net.tnode[ix(n2)] = st.inner;
        } else {
            const double den = 1.0 - b[0] * b[1];
            q.net.tnode[ix(n1)] = (b[0] * a[1] + a[0]) / den;
            q.net.tnode[ix(n2)] = (b[1] * a[0] + a[1]) / den;
        }
    }
    // The furniture of every zone follows its air over the step.
    for (int z = 1; z <= q.zn.nzone; ++z) {
        if (!(q.furn.surfmass[ix(z)] > 0)) continue;
        const double x = std::exp(-q.furn.furnc[ix(z)] * q.furn.furng[ix(z)] * q.zn.dtstep);
        q.zs.tfurn[ix(z)] = x * q.zs.tfurnold[ix(z)] + (1.0 - x) * (q.net.tnode[ix(z)] + q.net.tprev[ix(z)]) / 2.0;
    }
}

void RATCAL(Qv& q) {
    Solution& s = q.sol;
    s.maxChange = 0;
    for (int n = 1; n <= q.net.nnode; ++n) {
        const auto un = ix(n);
        const double t = q.net.tnode[un], tb = q.net.tb[un], ta = q.net.ta[un];
        const double change = std::abs(t - tb);
        if (change > s.tolt) s.notconv = true;
        // A change that is not a number counts as the largest.
        if (!(change <= s.maxChange)) s.maxChange = change;
        const double r = std::abs(tb - ta) > 0.000001 ? (t - tb) / (tb - ta) : 0.0;
        if (std::abs(q.net.ratio[un] - r) <= s.tolr && r >= 0.01) {
            s.rsum += r;
            ++s.nconv;
        }
        q.net.ratio[un] = r;
        q.net.ta[un] = tb;
        q.net.tb[un] = t;
    }
}

void ACCAL(Qv& q) {
    Solution& s = q.sol;
    s.accflag = false;
    for (int n = 1; n <= q.net.nnode; ++n) {
        const auto un = ix(n);
        const double r = s.sollevel >= 3 ? q.net.ratio[un] : s.rmean;
        if (r == 1.0) continue;
        const double tb = q.net.tb[un];
        const double x = (tb - r * q.net.ta[un]) / (1.0 - r);
        if (s.sollevel >= 3 && std::abs(x - tb) > s.tolt) s.accflag = true;
        q.net.tnode[un] = q.net.tb[un] = q.net.ta[un] = x;
    }
}

namespace {

// The passes of the ratio extrapolation before the passes are mixed.
constexpr int kFirstPasses = 10;
// The contraction of a pass, taken as the ratio of the largest changes of
// two plain passes: assumed before two passes have shown it, and at most.
constexpr double kFirstContraction = 0.5;
constexpr double kMostContraction = 0.9;
// The largest factor from the change of an air node in a pass to its error.
constexpr double kMostAirFactor = 1e4;

// The control state of zone Z after a pass: 0 floating, 1 heated to its set
// point, 2 heated at full capacity, 3 cooled to its set point, 4 cooled at
// full capacity.
int controlState(const Qv& q, int z) {
    const auto uz = ix(z);
    if (q.zs.qheat[uz] > 0) return q.zs.qheat[uz] >= q.hr.hcap[uz] ? 2 : 1;
    if (q.zs.qcool[uz] < 0) return -q.zs.qcool[uz] >= q.hr.ccap[uz] ? 4 : 3;
    return 0;
}

// The factor from the change of zone Z's air in a pass to the error of its
// temperature. A pass sets the air to the mean of its surfaces and of all
// else it is joined to (G T = sum hc Ts + K Tk + ..., G = SUMK / AFAC).
// When the air and its surfaces are off by the same e, the surfaces follow
// the air and only the rest, K = G - sum hc (the air's exchange with the
// outdoors and the other zones, the furniture and the air's own heat over
// the step), pulls them back: the pass changes the air by about e K / G.
// With a large interior coefficient K / G is small, and a small change is no
// small error.
double airErrorFactor(const Qv& q, int z) {
    const auto uz = ix(z);
    const double sumk = q.zs.sumk[uz], afac = q.zs.afac[uz];
    if (q.zn.fluid[uz] == 2 || !(sumk > 0) || !(afac > 0)) return 1.0;
    double hc = 0;
    for (int k : q.zn.list[uz])
        if (!isOpening(q, k)) hc += q.sf.hc[ix(k)];
    const double g = sumk / afac;
    const double rest = g - hc;
    if (!(rest * kMostAirFactor > g)) return kMostAirFactor;
    return g / rest;
}

// The error that the pass just made leaves, estimated from the changes it
// made to its input (INPUT the air nodes' input): the largest change over
// one less the passes' contraction, an air node's change at least times its
// factor.
double estimatedError(const Qv& q, double contraction, const std::array<double, kMaxZones + 1>& input) {
    const double factor = 1.0 / (1.0 - contraction);
    double e = q.sol.maxChange * factor;
    for (int z = 1; z <= q.zn.nzone; ++z) {
        const double change = std::abs(q.net.tnode[ix(z)] - input[ix(z)]);
        e = std::max(e, change * std::max(factor, airErrorFactor(q, z)));
    }
    return e;
}

void startMixing(Qv& q) {
    Mixing& m = q.sol.mixing;
    m.count = 0;
    m.newest = -1;
    for (int z = 1; z <= q.zn.nzone; ++z) m.control[ix(z)] = controlState(q, z);
}

// After a pass whose input is in MIXING.pass and whose result is in TNODE:
// the next input, the result less the combination of the last passes'
// differences that best cancels the pass's change (Anderson's mixing). The
// mixing is a secant over the passes: the network is linear within an hour
// except where a zone's control changes, so the history starts again when a
// control state changes, and the next input goes no further than the set
// point that an air temperature would cross.
void mixPasses(Qv& q) {
    Mixing& m = q.sol.mixing;
    const int nn = q.net.nnode;
    auto& t = q.net.tnode;
    bool changed = false;
    for (int z = 1; z <= q.zn.nzone; ++z) {
        const int c = controlState(q, z);
        changed = changed || c != m.control[ix(z)];
        m.control[ix(z)] = c;
    }
    if (changed) m.count = 0;
    // The pass in the ring.
    constexpr int slots = Mixing::kDepth + 1;
    m.newest = (m.newest + 1) % slots;
    auto& in = m.input[ix(m.newest)];
    auto& ch = m.change[ix(m.newest)];
    in.resize(ix(nn + 1));
    ch.resize(ix(nn + 1));
    for (int i = 1; i <= nn; ++i) {
        in[ix(i)] = m.pass[ix(i)];
        ch[ix(i)] = t[ix(i)] - m.pass[ix(i)];
    }
    m.count = std::min(m.count + 1, slots);
    const int d = m.count - 1;  // differences
    if (d >= 1) {
        // Slot of the k-th entry, oldest first.
        auto slot = [&](int k) { return ix((m.newest - (m.count - 1 - k) + slots) % slots); };
        // Normal equations of min |change - sum_j gamma_j (change_j+1 - change_j)|,
        // row by row on the stack.
        std::array<double, Mixing::kDepth * Mixing::kDepth> am{};
        std::array<double, Mixing::kDepth> rhs{};
        auto a = [&](int r, int c) -> double& { return am[ix(r) * ix(d) + ix(c)]; };
        double trace = 0;
        for (int j = 0; j < d; ++j) {
            const auto& c0 = m.change[slot(j)];
            const auto& c1 = m.change[slot(j + 1)];
            for (int k = 0; k <= j; ++k) {
                const auto& e0 = m.change[slot(k)];
                const auto& e1 = m.change[slot(k + 1)];
                double v = 0;
                for (int i = 1; i <= nn; ++i) v += (c1[ix(i)] - c0[ix(i)]) * (e1[ix(i)] - e0[ix(i)]);
                a(j, k) = a(k, j) = v;
            }
            trace += a(j, j);
            double v = 0;
            for (int i = 1; i <= nn; ++i) v += (c1[ix(i)] - c0[ix(i)]) * ch[ix(i)];
            rhs[ix(j)] = v;
        }
        bool solved = false;
        const std::array<double, Mixing::kDepth>& gamma = rhs;
        if (trace > 0 && std::isfinite(trace)) {
            for (int j = 0; j < d; ++j) a(j, j) += 1e-12 * trace;
            std::array<int, Mixing::kDepth> pivots{};
            if (zc::luDecompose(am, d, pivots)) {
                zc::luSolve(am, d, pivots, std::span<double>(rhs.data(), ix(d)));
                solved = true;
            } else {
                m.count = 1;
            }
        }
        if (solved) {
            // The result of the pass, kept for the step back to a set point
            // (in place of the pass's input, which is in the ring).
            std::vector<double>& result = m.pass;
            for (int i = 1; i <= nn; ++i) result[ix(i)] = t[ix(i)];
            for (int j = 0; j < d; ++j) {
                const auto& x0 = m.input[slot(j)];
                const auto& x1 = m.input[slot(j + 1)];
                const auto& c0 = m.change[slot(j)];
                const auto& c1 = m.change[slot(j + 1)];
                for (int i = 1; i <= nn; ++i)
                    t[ix(i)] -= gamma[ix(j)] * (x1[ix(i)] - x0[ix(i)] + c1[ix(i)] - c0[ix(i)]);
            }
            double share = 1.0;
            for (int z = 1; z <= q.zn.nzone; ++z) {
                const double from = result[ix(z)], to = t[ix(z)];
                for (double set : {q.hr.hset[ix(z)], q.hr.cset[ix(z)]})
                    if ((from - set) * (to - set) < 0) share = std::min(share, (set - from) / (to - from));
            }
            if (share < 1.0)
                for (int i = 1; i <= nn; ++i) t[ix(i)] = result[ix(i)] + share * (t[ix(i)] - result[ix(i)]);
        }
    }
    for (int i = 1; i <= nn; ++i) q.net.tb[ix(i)] = q.net.ta[ix(i)] = t[ix(i)];
}

}  // namespace

void RCSOLN(Qv& q, int ih, int its, int npass, int ipass) {
    Solution& s = q.sol;
    for (int n = 1; n <= q.net.nnode; ++n) q.net.ratio[ix(n)] = 100.0;
    s.kiter = 0;
    // The coefficients that follow the temperatures are regenerated after
    // each pass from the input of the next, so that a pass is the same
    // function of its input however the input was made.
    const bool regenerates = its != 1 && (q.furn.rockflag == 1 || s.sollevel >= 3);
    const bool surfaces = its <= 3 || s.sollevel != 2;
    // The air flows of a pass go on from those of the pass before.
    q.ventState.resume = true;
    // The passes start as the ratio extrapolation; from its end (its own
    // test passed, its extrapolation made, or its first passes done) the
    // passes are mixed. The hour ends when the error that its last pass
    // leaves is estimated at most the tolerance.
    bool mixing = false;
    double contraction = kFirstContraction;
    double lastChange = 0;
    for (;;) {
        ++s.kiter;
        if (mixing) s.mixing.pass.assign(q.net.tnode.begin(), q.net.tnode.begin() + q.net.nnode + 1);
        BCOND(q);
        SPACE(q);
        checkTemperatures(q, ih);
        s.rsum = 0;
        s.nconv = 0;
        s.notconv = false;
        std::array<double, kMaxZones + 1> air{};  // the air nodes' inputs, before RATCAL moves on
        for (int z = 1; z <= q.zn.nzone; ++z) air[ix(z)] = q.net.tb[ix(z)];
        RATCAL(q);
        // The plain passes show how fast the passes contract.
        if (!mixing && s.kiter >= 2 && lastChange > 0)
            contraction = std::clamp(s.maxChange / lastChange, 0.0, kMostContraction);
        lastChange = s.maxChange;
        const double error = estimatedError(q, contraction, air);
        const bool mixed = mixing;
        if (!mixing && (!s.notconv || s.kiter >= kFirstPasses)) {
            mixing = true;
            startMixing(q);
        }
        if (error <= s.tolerance) break;
        if (s.kiter > kMaxHourPasses)
            throw zc::CalcError(kNotConverged, "The heat balance did not converge in " + hourText(q, ih), true);
        if (mixing) {
            if (mixed) mixPasses(q);
        } else if (s.nconv >= 10) {
            s.rmean = s.rsum / s.nconv;
            ACCAL(q);
            mixing = true;
            startMixing(q);
        }
        if (regenerates) regenerate(q, ih, surfaces);
    }
    q.ventState.resume = false;
    if (s.passCount) {
        ++s.passCount->hours;
        s.passCount->passes += s.kiter;
        s.passCount->most = std::max(s.passCount->most, s.kiter);
    }
    // The very first step of the run only settles the initial state.
    if (ipass >= npass && its > 1) QSUM(q);
}

}  // namespace zqv
