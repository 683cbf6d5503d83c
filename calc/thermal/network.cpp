#include "calc/thermal/network.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "calc/common/core/matrix.h"
#include "calc/common/core/numeric.h"

namespace zqv {

namespace win = zc::window;

namespace {

bool isOpening(const Building& b, int side) {
    return b.el.etype[ix(elementOf(side))] == 10;
}

double nodeT(const Building& b, const Network& net, int side) {
    return net.tnode[ix(b.sf.snode[ix(side)])];
}

using PassPlan = Network::PassPlan;

void layOutPasses(const Building& b, Network& net);

// The pass plan of NET, laid out first when it is not.
const PassPlan& laidOut(const Building& b, Network& net) {
    if (net.plan.sides.size() != ix(b.sf.nsurf + 1)) layOutPasses(b, net);
    return net.plan;
}

// The sum of GR x T over the other sides of the zone of side S of the pass
// plan, from its neighbours.
double radiationTo(const Network& net, const PassPlan::Side& s) {
    const double* g = net.plan.g.data();
    const int* node = net.plan.node.data();
    const double* t = net.tnode.data();
    double gt = 0;
    for (int i = s.first; i < s.last; ++i) gt += g[i] * t[node[i]];
    return gt;
}

// The same of side K.
double radiationTo(const Network& net, int k) {
    return radiationTo(net, net.plan.sides[ix(k)]);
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

std::string hourText(const TimeLoop& tm, int ih) {
    return "hour " + std::to_string(ih) + " of " + std::to_string(tm.year) + "-" +
           std::to_string(tm.month) + "-" + std::to_string(tm.day);
}

// The hour of the step under way.
int currentHour(const TimeLoop& tm) {
    return static_cast<int>(std::lround(tm.time));
}

// What node N is: a volume's air, or a surface or inner node of an element
// with the volumes on its sides.
std::string nodeText(const Building& b, int n) {
    if (n >= 1 && n <= b.zn.nzone) return "Volume " + std::to_string(n);
    auto sides = [&](int p) {
        std::string t;
        for (int k : {2 * p - 1, 2 * p}) {
            const int z = b.sf.szone[ix(k)];
            if (z >= 1) t += (t.empty() ? " (volume " : " and ") + std::to_string(z);
        }
        return t.empty() ? t : t + ")";
    };
    for (int p = 1; p <= b.el.nelem; ++p) {
        bool mine = b.sf.snode[ix(2 * p - 1)] == n || b.sf.snode[ix(2 * p)] == n;
        if (b.el.etype[ix(p)] == 1)
            for (int j = 1; j <= kMaxOrder; ++j) mine = mine || b.el.wnode[ix(p)][ix(j)] == n;
        if (mine) return "Element " + std::to_string(p) + sides(p);
    }
    return "Node " + std::to_string(n);
}

// Stops the run: the temperature of node N is no longer a number in hour IH.
[[noreturn]] void diverged(const Building& b, const TimeLoop& tm, int n, int ih) {
    throw zc::CalcError(kNotConverged,
                        nodeText(b, n) + " has a temperature that is not a number in " +
                            hourText(tm, ih) + ": the heat balance diverged",
                        true);
}

}  // namespace

void checkTemperatures(const Building& b, const TimeLoop& tm, const Network& net, int ih) {
    // A number that is not finite has every bit of its exponent set, and
    // only such a number carries into the sign bit when the exponent's
    // lowest bit is added: one sweep without branches tells whether there
    // is one, and only then are the nodes looked at one by one.
    constexpr std::uint64_t kExponent = 0x7ff0000000000000, kLowest = 0x0010000000000000;
    std::uint64_t carried = 0;
    for (int n = 1; n <= net.nnode; ++n)
        carried |= (std::bit_cast<std::uint64_t>(net.tnode[ix(n)]) & kExponent) + kLowest;
    if (!(carried >> 63)) return;
    for (int n = 1; n <= net.nnode; ++n)
        if (!std::isfinite(net.tnode[ix(n)])) diverged(b, tm, n, ih);
}

// ------------------------------------------------------------ coefficients

void RGEN(const Building& b, Network& net) {
    const double* const radf2 = b.zn.radf2.data();
    const int* const etype = b.el.etype.data();
    const int* const snode = b.sf.snode.data();
    const double* const t = net.tnode.data();
    double* const gr = net.gr.data();
    for (int z = 1; z <= b.zn.nzone; ++z) {
        // The zone's sides (at most kMaxZoneSurfaces, as the input is
        // refused beyond), their absolute temperatures and the squares of
        // those, taken once a side; an opening has none.
        const auto& list = b.zn.list[ix(z)];
        const int n = static_cast<int>(list.size());
        std::array<double, kMaxZoneSurfaces + 1> tr, sq;
        std::array<bool, kMaxZoneSurfaces + 1> open{};
        for (int ka = 1; ka <= n; ++ka) {
            const int k = list[ix(ka - 1)];
            open[ix(ka)] = etype[elementOf(k)] == 10;
            if (open[ix(ka)]) continue;
            const double r = t[snode[k]] + kRankine;
            tr[ix(ka)] = r;
            sq[ix(ka)] = r * r;
        }
        for (int ka = 1; ka <= n; ++ka) {
            if (open[ix(ka)]) continue;
            const double ti = tr[ix(ka)], ti2 = sq[ix(ka)];
            // The pairs of side KA with KB = KA..N follow one another from
            // FIRST, which is at least KA.
            const int first = b.zn.pairIndex(z, ka, ka);
            double* const g = gr + (first - ka);
            const double* const f = radf2 + (first - ka);
            for (int kb = ka; kb <= n; ++kb) {
                if (open[ix(kb)]) continue;
                g[kb] = (ti2 + sq[ix(kb)]) * (ti + tr[ix(kb)]) * f[kb];
            }
        }
    }
}

double CONVCT(double cosn, double ts, double tair, double hin) {
    if (hin >= 0) return hin;
    const double a = std::abs(cosn);
    // The horizontal and the vertical value, each where the tilt asks for it.
    const auto horizontal = [&] {
        double dth = (ts - tair) * 5.0 / 9.0;
        if (cosn < 0) dth = -dth;
        const ConvRow& rh = convRow(dth);
        return rh.hs * dth + rh.hi;
    };
    const auto vertical = [&] {
        const double dtv = std::abs(ts - tair) * 5.0 / 9.0;
        const ConvRow& rv = convRow(dtv);
        return rv.vs * dtv + rv.vi;
    };
    if (a < 0.01) return vertical();
    if (a >= 0.99) return horizontal();
    const double hh = horizontal(), hv = vertical();
    const double w = std::asin(a) * 2.0 / zc::kPiFiveDigits;
    return w * hh + (1.0 - w) * hv;
}

void VGEN(const Building& b, Network& net) {
    // The sides of the elements of the passes: every element but the
    // openings.
    const PassPlan& plan = laidOut(b, net);
    const int* const szone = b.sf.szone.data();
    const double* const t = net.tnode.data();
    double* const hcs = net.hc.data();
    for (const PassPlan::Element& e : plan.elements) {
        const int p = e.p;
        const double area = b.el.earea[ix(p)];
        for (int k = 2 * p - 1; k <= 2 * p; ++k) {
            const int z = szone[k];
            double& hc = hcs[k];
            if (z == -1) {
                hc = area * kFilmSi / b.gen.gres;
            } else if (z == 0) {
                hc = area * b.gen.hout * kFilmSi;
            } else {
                const double nz = b.el.enorm[ix(p)][3];
                const bool front = k % 2 == 1;
                const double c = front ? nz : -nz;
                hc = CONVCT(c, t[front ? e.n1 : e.n2], t[z], b.gen.hin) * area * kFilmSi;
            }
        }
    }
}

void PHIGEN(const Building& b, const Hour& hr, Network& net) {
    // The pass plan's neighbours of a side are its zone's, in their order:
    // their conductances go into the plan as they are summed.
    laidOut(b, net);
    PassPlan& plan = net.plan;
    const int ns = b.sf.nsurf;
    const int* const pair = plan.pair.data();
    double* const g = plan.g.data();
    const double* const gr = net.gr.data();
    const double* const ksurf = net.ksurf[hr.mistate].data();
    const double* const hc = net.hc.data();
    double* const htot = net.htot.data();
    PassPlan::Side* const sides = plan.sides.data();
    for (int k = 1; k <= ns; ++k) {
        PassPlan::Side& s = sides[k];
        const int last = s.last;
        double h = ksurf[k] + hc[k];
        double gsum = 0;
        for (int i = s.first; i < last; ++i) {
            const double gi = gr[pair[i]];
            g[i] = gi;
            gsum += gi;
            h += gi;
        }
        htot[k] = h;
        s.gsum = gsum;
    }
}

void ZGEN(const Building& b, const Hour& hr, const TimeLoop& tm, const Gains& gains,
          const ZoneState& zs, int ih, Network& net) {
    // The sides of the elements of the passes: every element but the
    // openings.
    const PassPlan& plan = laidOut(b, net);
    const int* const szone = b.sf.szone.data();
    const double* const htots = net.htot.data();
    const double* const hc = net.hc.data();
    const double* const qsol = gains.qsol.data();
    double* const srcs = net.src.data();
    const double tground = net.tnode[ix(net.nnode2)];
    const double tout = hr.tout;
    // Side K with its node N.
    const auto side = [&](int k, int n) {
        const int z = szone[k];
        const double htot = htots[k];
        double& src = srcs[n];
        if (!(htot > 0)) {
            src = 0;
        } else if (z == -1) {
            src = hc[k] * tground / htot;
        } else if (z == 0) {
            src = (tout * hc[k] + qsol[k]) / htot;
        } else {
            src = qsol[k] / htot;
        }
    };
    for (const PassPlan::Element& e : plan.elements) {
        side(2 * e.p - 1, e.n1);
        side(2 * e.p, e.n2);
    }
    const int n1 = b.zn.nzone1;
    for (int z = 1; z <= b.zn.nzone; ++z) {
        const double sumk = zs.sumk[ix(z)];
        // A water zone exchanges no air: its source is its internal load.
        const double in = b.zn.fluid[ix(z)] == 2 ? 0.0 : hr.tout * zs.advk[ix(z)][ix(n1)];
        net.src[ix(z)] = sumk > 0 ? (in + tm.qint[ix(z)][ix(ih)]) / sumk : 0.0;
    }
}

void regenerate(const Building& b, const zc::Schedules& sched, const Hour& hr, const TimeLoop& tm,
                const Solar& solar, const Gains& gains, int ih, bool surfaces, Ventilation& vent,
                ZoneState& zs, AirFlows& air, Network& net) {
    if (surfaces) {
        RGEN(b, net);
        VGEN(b, net);
        PHIGEN(b, hr, net);
    }
    NATURLIGVENTILATION(b, sched, hr, tm, solar, net, ih, vent, zs, air);
    XADGEN(b, hr, net, zs);
    ZGEN(b, hr, tm, gains, zs, ih, net);
}

void SHIFTS(const Zones& zn, Network& net, ZoneState& zs) {
    for (int k = 1; k <= net.nnode2; ++k)
        net.tprev[ix(k)] = net.tb[ix(k)] = net.ta[ix(k)] = net.tnode[ix(k)];
    for (int z = 1; z <= zn.nzone; ++z) {
        zs.xeqold[ix(z)] = zs.xeq[ix(z)];
        zs.tfurnold[ix(z)] = zs.tfurn[ix(z)];
    }
}

// ------------------------------------------------------------ air handling

double RCKRST(const Building& b, const Hour& hr, const ZoneState& zs, double mode, int icool, int z,
              int c, double tz, double tsrc, double sumk) {
    double tset = -1;
    if (mode > 0) tset = hr.hset[ix(z)];
    if (icool > 0) tset = hr.cset[ix(z)];
    if (tset < 0) return 0.0;
    const double kmax = b.fans.fancap[ix(c)] * kAirHeat;
    const double n = (tset - tz) * sumk;
    const double d = zs.afac[ix(z)] * tsrc + zs.bfac[ix(z)] - tset;
    if (std::abs(d) < 0.001) return 1.0;
    if (!(kmax > 0)) return 0.0;
    const double k = std::clamp(n / d, 0.0, kmax);
    return k / kmax;
}

namespace {

// The buoyant flow through the openings between volumes I and J for the
// pass: ADVNV's, or the one the hour's solution holds.
double openingFlowOfPass(const Building& b, const Network& net, const ZoneState& zs, int i, int j) {
    if (!zs.holdOpenings) return ADVNV(b, net, i, j);
    return zs.openingFlow[ix(std::min(i, j))][ix(std::max(i, j))];
}

}  // namespace

void ROCKBD(const Building& b, const Hour& hr, const Network& net, ZoneState& zs) {
    double h = 0;
    const int n1 = b.zn.nzone1;
    for (int r = 1; r <= b.zn.nzone; ++r) {
        if (b.zn.fluid[ix(r)] != 3) continue;
        const double tr = net.tnode[ix(r)];
        for (int z = 1; z <= b.zn.nzone; ++z) {
            if (z == r) continue;
            const auto uz = ix(z);
            const double hs = hr.hset[uz], cs = hr.cset[uz];
            zs.storeWant[ix(r)][uz] = -1;
            if (cs > 1000 && hs < -1000) continue;
            // The zone as it would be without this store's air and without its
            // own heating or cooling: its conductances less the store's, its
            // equivalent temperature of the last pass less the store's air.
            double kr = zs.advk[uz][ix(r)];
            if (b.adv.advflag == 1)
                kr = std::max(0.0, kr - openingFlowOfPass(b, net, zs, z, r) * kAirHeat);
            const double sumk = zs.sumk[uz] - kr;
            double tz = net.tnode[uz];
            if (zs.afac[uz] > 0 && sumk > 0)
                tz = zs.afac[uz] * (zs.sumk[uz] * zs.xfree[uz] - kr * tr) / sumk + zs.bfac[uz];
            if (tr > hs + 1 && tz < hs + 1) h = 1.0;
            const int cool = (tr < tz && tz > cs) ? 1 : 0;
            const int c = pairOf(r, z, n1);
            double f = 1.0;
            if (b.fans.fancap[ix(c)] >= 0.001 && b.zn.fluid[uz] <= 1)
                f = RCKRST(b, hr, zs, h, cool, z, c, tz, tr, sumk);
            // The zone's air passes the store and comes back.
            zs.storeWant[ix(r)][uz] = f * b.fans.fancap[ix(c)];
            zs.flowm[ix(r)][uz] = zs.flowm[uz][ix(r)] =
                zs.holdStoreFlows ? zs.storeFlow[ix(r)][uz] : zs.storeWant[ix(r)][uz];
        }
        zs.flowm[ix(r)][ix(n1)] = 0.0;
    }
}

double ADVNV(const Building& b, const Network& net, int i, int j) {
    const auto c = ix(pairOf(i, j, b.zn.nzone1));
    if (b.adv.advh[c] == 0) return 0.0;
    const double ti = net.tnode[ix(i)], tj = net.tnode[ix(j)];
    const double hi = b.zn.zref[ix(i)][3], hj = b.zn.zref[ix(j)][3];
    if (b.adv.advset[c] > 0.99 || (ti - tj) * (hi - hj) < 0)
        return b.adv.advh[c] * std::sqrt(std::abs(ti - tj) / (ti + tj + 920.0)) / kAirHeat;
    return 0.0;
}

void XADGEN(const Building& b, const Hour& hr, const Network& net, ZoneState& zs) {
    if (b.furn.rockflag == 1) ROCKBD(b, hr, net, zs);
    const int nz = b.zn.nzone, n1 = b.zn.nzone1;
    for (int z = 1; z <= nz; ++z) {
        auto& advk = zs.advk[ix(z)];
        advk.fill(0.0);
        zs.sumk[ix(z)] = 0.0;
        if (b.zn.fluid[ix(z)] == 2) continue;
        advk[ix(n1)] = (zs.vinf[ix(z)] + zs.flowm[ix(z)][ix(n1)]) * kAirHeat;
        zs.sumk[ix(z)] = advk[ix(n1)];
        for (int j = 1; j <= nz; ++j) {
            if (j == z || b.zn.fluid[ix(j)] == 2) continue;
            double f = 0.0;
            if (b.adv.advflag == 1) {
                // ADVNV's flow of the pair, made when its first zone comes.
                const auto lo = ix(std::min(z, j)), hi = ix(std::max(z, j));
                if (z < j) zs.openingWant[lo][hi] = ADVNV(b, net, z, j);
                f = zs.holdOpenings ? zs.openingFlow[lo][hi] : zs.openingWant[lo][hi];
            }
            advk[ix(j)] = (f + zs.flowm[ix(z)][ix(j)]) * kAirHeat;
            zs.sumk[ix(z)] += advk[ix(j)];
        }
    }
    const int* const etype = b.el.etype.data();
    const double* const hc = net.hc.data();
    for (int z = 1; z <= nz; ++z) {
        double sumk = zs.sumk[ix(z)];
        for (int k : b.zn.list[ix(z)])
            if (etype[elementOf(k)] != 10) sumk += hc[k];
        zs.sumk[ix(z)] = sumk;
        if (b.furn.surfmass[ix(z)] > 0) zs.sumk[ix(z)] += b.furn.furng[ix(z)];
        RLXGEN(b, net, z, zs);
    }
}

// ------------------------------------------------------------ the air node

void RLXGEN(const Building& b, const Network& net, int z, ZoneState& zs) {
    double c = kAirHeat;
    if (b.zn.fluid[ix(z)] == 2)
        c = 62.4;
    else if (b.zn.fluid[ix(z)] == 3)
        c = 23.0;
    const double cap = c * b.zn.zvol[ix(z)];
    double e = 0, bv = 0;
    if (cap > 0) {
        const double tau = b.zn.dtstep * zs.sumk[ix(z)] / cap;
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
    zs.afac[ix(z)] = 1.0 - e - bv;
    zs.bfac[ix(z)] = e * net.tprev[ix(z)] + bv * zs.xeqold[ix(z)];
}

void SPACE(const Building& b, const Hour& hr, ZoneState& zs, Network& net) {
    const int nz = b.zn.nzone;
    // The volumes' sides from the pass plan's layout.
    if (net.plan.sides.size() != ix(b.sf.nsurf + 1)) layOutPasses(b, net);
    const int* const first = net.plan.airFirst.data();
    const int* const side = net.plan.airSide.data();
    const int* const node = net.plan.airNode.data();
    const double* const hc = net.hc.data();
    const double* const t = net.tnode.data();
    for (int z = 1; z <= nz; ++z) {
        const auto uz = ix(z);
        const double sumk = zs.sumk[uz];
        const double afac = zs.afac[uz];
        if (!(sumk > 0) || !(afac > 0)) continue;
        const bool water = b.zn.fluid[uz] == 2;
        double x = net.src[uz];
        for (int i = first[uz]; i < first[uz + 1]; ++i) x += hc[side[i]] * t[node[i]] / sumk;
        if (b.furn.surfmass[uz] > 0) x += b.furn.furng[uz] * zs.tfurn[uz] / sumk;
        if (nz > 1 && !water)
            for (int j = 1; j <= nz; ++j)
                if (j != z && b.zn.fluid[ix(j)] != 2)
                    x += zs.advk[uz][ix(j)] * net.tnode[ix(j)] / sumk;
        const double tf = afac * x + zs.bfac[uz];
        const double g = sumk / afac;
        const double eff = b.opt.hxflag == 1 ? b.opt.hxeff / 100.0 : 0.0;
        const bool bypass = b.opt.hxflag == 1 && b.opt.bypass > 0;
        const double tout = hr.tout;
        const double ts = (zs.texh - tout) * zs.exhfac * eff + tout;
        const double kv = zs.flowm[uz][ix(b.zn.nzone1)] * kAirHeat;
        const double qr = water ? 0.0 : (ts - tout) * kv;
        const double t1 = qr / g + tf;
        zs.xfree[uz] = x + qr / sumk;
        const double hset = hr.hset[uz], cset = hr.cset[uz];
        double t2 = t1;
        if (bypass) {
            if (t1 > cset)
                t2 = tf < cset ? cset : std::min(t1, tf);
            else if (t1 < hset)
                t2 = tf > hset ? hset : std::max(t1, tf);
        }
        double qh = std::max(0.0, (hset - t2) * g);
        double qc = std::min(0.0, (cset - t2) * g);
        qh = std::min(qh, hr.hcap[uz]);
        qc = std::max(qc, -hr.ccap[uz]);
        zs.qheat[uz] = qh;
        zs.qcool[uz] = qc;
        const double load = qh + qc;
        net.tnode[uz] = t2 + load / g;
        zs.xeq[uz] = x + qr / sumk + (t2 - t1) * g / sumk + load / sumk;
        // The exchanger's heat as the zone takes it, the bypass included.
        zs.qrecovered[uz] = qr + (t2 - t1) * g;
        // Degrees C as the unit conversion of the library forms them.
        static const zc::SortconvUnit kCelsius("C");
        zs.tsupply[uz] = zc::SORTCONV(kCelsius, !water && kv != 0 ? load / kv + ts : 1.0e6);
    }
}

void furnitureTemps(const Building& b, const Network& net, ZoneState& zs) {
    for (int z = 1; z <= b.zn.nzone; ++z) {
        if (!(b.furn.surfmass[ix(z)] > 0)) continue;
        const double x = std::exp(-b.furn.furnc[ix(z)] * b.furn.furng[ix(z)] * b.zn.dtstep);
        zs.tfurn[ix(z)] =
            x * zs.tfurnold[ix(z)] + (1.0 - x) * (net.tnode[ix(z)] + net.tprev[ix(z)]) / 2.0;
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
// C = e sigma A and T0 given.
LongWave emission(double c, double t0) {
    const double r = t0 + kRankine;
    LongWave e;
    e.g = 4.0 * c * r * r * r;
    e.source = e.g * t0 - c * pow4(r);
    return e;
}
LongWave emission(const Building& b, const Network& net, int p, int k, double emittance) {
    return emission(b.el.earea[ix(p)] * emittance * kSigma, nodeT(b, net, k));
}

}  // namespace

WindowFilms QRTWDW_TEMP(const Building& b, const Hour& hr, const win::WinLib& winlib,
                        const Network& net, int p) {
    const int k1 = 2 * p - 1, k2 = 2 * p;
    const int z1 = b.sf.szone[ix(k1)], z2 = b.sf.szone[ix(k2)];
    WindowFilms f;
    const double hc1 = net.hc[ix(k1)], hc2 = net.hc[ix(k2)];
    f.hout = hc1 + net.plan.sides[ix(k1)].gsum;
    f.hin = hc2 + net.plan.sides[ix(k2)].gsum;
    if (z1 > 0) {
        f.qout = hc1 * net.tnode[ix(z1)] + radiationTo(net, k1);
    } else if (z1 == 0) {
        f.qout = hr.tout * hc1;
        if (b.gen.iskyx == 0) {
            // The emission to the sky, linear about the outer pane's present
            // temperature.
            const LongWave lw = emission(b, net, p, k1, win::outerEmittance(winlib, p));
            f.hout += lw.g;
            f.qout += lw.source;
        }
    } else {
        f.qout = hc1 * net.tnode[ix(net.nnode2)];
    }
    if (z2 > 0)
        f.qin = hc2 * net.tnode[ix(z2)] + radiationTo(net, k2);
    else if (z2 == 0)
        f.qin = hc2 * hr.tout;
    else
        f.qin = hc2 * net.tnode[ix(net.nnode2)];
    return f;
}

const Wall& Walls::responseOf(const Elements& el, int p, int mistate) const {
    if (mistate == 2 && ix(p) < insulated.size() && insulated[ix(p)].order > 0)
        return insulated[ix(p)];
    return types[ix(el.wallno[ix(p)])];
}

namespace {

// The part of massive element P's inner balance that the last step fixes,
// and so stays as it is through the passes of the step: for every inner
// node k of response W, WB2(k, 1..2) x the surfaces' last temperatures and
// WA3(k, j) x the inner nodes', summed in that order, into OUT[k - 1].
void stepTerms(const Building& b, const Wall& w, int p, const Network& net, double* out) {
    const int n = w.order;
    const auto& node = b.el.wnode[ix(p)];
    const auto& tp = net.tprev;
    const double tsf = tp[ix(b.sf.snode[ix(2 * p - 1)])], tsb = tp[ix(b.sf.snode[ix(2 * p)])];
    // With the order known when it is one the constructions can have, the
    // sums are laid out whole.
    const auto terms = [&]<int N>(std::integral_constant<int, N>) {
        const int m = N > 0 ? N : n;
        std::array<double, kMaxOrder + 1> inner;
        for (int j = 1; j <= m; ++j) inner[ix(j)] = tp[ix(node[ix(j)])];
        for (int k = 1; k <= m; ++k) {
            double v = w.wb2[ix(k)][1] * tsf + w.wb2[ix(k)][2] * tsb;
            const double* a3 = w.wa3[ix(k)].data();
            for (int j = 1; j <= m; ++j) v += a3[j] * inner[ix(j)];
            out[ix(k - 1)] = v;
        }
    };
    [&]<int... N>(std::integer_sequence<int, N...>) {
        // Order N + 1 for each N, any other order with its loops.
        if (!((n == N + 1 && (terms(std::integral_constant<int, N + 1>{}), true)) || ...))
            terms(std::integral_constant<int, 0>{});
    }(std::make_integer_sequence<int, kMaxOrder>{});
}

// INOD with the step's terms STEP of stepTerms, for the element whose inner
// nodes are NODE and whose surface nodes are N1 and N2.
void innerNodes(const Wall& w, const std::array<int, kMaxOrder + 1>& node, int n1, int n2,
                const double* step, double a1, double b1, double a2, double b2, Network& net) {
    const int n = w.order;
    const std::array<double, 3>* const wb1 = w.wb1.data();
    // The inner nodes' balances D(k) = WB1(k, 1) A1 + WB1(k, 2) A2 + STEP(k):
    // the first and the last give the nodes next to the surfaces, and each
    // of the others is made where its node is set.
    const auto dk = [&](int k) { return wb1[k][1] * a1 + wb1[k][2] * a2 + step[k - 1]; };
    const double d1 = dk(1), dn = dk(n);
    const double f1 = 1.0 - b1 * wb1[1][1], f2 = 1.0 - b2 * wb1[n][2];
    const double g1 = b2 * wb1[1][2], g2 = b1 * wb1[n][1];
    const double det = 1.0 / (f1 * f2 - g1 * g2);
    const double tfirst = (f2 * d1 + g1 * dn) * det;
    const double tlast = (g2 * d1 + f1 * dn) * det;
    double* const t = net.tnode.data();
    t[node[1]] = tfirst;
    t[node[ix(n)]] = tlast;
    t[n1] = b1 * tfirst + a1;
    t[n2] = b2 * tlast + a2;
    for (int k = 2; k < n; ++k)
        t[node[ix(k)]] = dk(k) + wb1[k][1] * b1 * tfirst + wb1[k][2] * b2 * tlast;
}

// The surface equation of a side facing the sky (S its plan, N its node):
// its emission to the sky, linear about its temperature of the last pass,
// its slope a conductance.
void skyEquation(const Network& net, const PassPlan::Side& s, int n, double& a, double& bk) {
    const LongWave e = emission(s.emit, net.tnode[ix(n)]);
    const double h = s.htot + e.g;
    a = e.source / h + s.srcHtot / h;
    bk = s.ksurf / h;
}

// The surface equation of side S (its node N) of the pass plan: A and B of
// T = A + B T(inside) in the pass's temperatures. Every pass asks for it
// twice an element, so it is inline in the passes.
[[gnu::always_inline]] inline void surfaceEquation(const Network& net, const PassPlan::Side& s,
                                                   int n, double& a, double& bk) {
    switch (s.kind) {
        case PassPlan::Kind::Fixed:
            a = s.a;
            bk = s.b;
            return;
        case PassPlan::Kind::Air: {
            a = (s.hc * net.tnode[ix(s.air)] + radiationTo(net, s)) / s.htot + s.a;
            bk = s.b;
            return;
        }
        case PassPlan::Kind::Sky:
            break;
    }
    skyEquation(net, s, n, a, bk);
}

}  // namespace

namespace {

// The pass plan's layout, fixed through the run: every side's radiation
// neighbours and the elements of the passes with their responses.
void layOutPasses(const Building& b, Network& net) {
    PassPlan& plan = net.plan;
    const int ns = b.sf.nsurf;
    plan.sides.assign(ix(ns + 1), {});
    plan.pair.clear();
    plan.node.clear();
    for (int k = 1; k <= ns; ++k) {
        PassPlan::Side& s = plan.sides[ix(k)];
        s.first = static_cast<int>(plan.pair.size());
        for (const auto& n : b.zn.neighbours[ix(k)]) {
            plan.pair.push_back(n.pair);
            plan.node.push_back(b.sf.snode[ix(n.side)]);
        }
        s.last = static_cast<int>(plan.pair.size());
    }
    // The neighbours' conductances as the pairs' are now; PHIGEN makes
    // them again with the pairs'.
    plan.g.resize(plan.pair.size());
    for (int k = 1; k <= ns; ++k) {
        PassPlan::Side& s = plan.sides[ix(k)];
        double gsum = 0;
        for (int i = s.first; i < s.last; ++i) {
            plan.g[ix(i)] = net.gr[ix(plan.pair[ix(i)])];
            gsum += plan.g[ix(i)];
        }
        s.gsum = gsum;
    }
    plan.elements.clear();
    std::size_t steps = 0;
    for (int p = 1; p <= b.el.nelem; ++p) {
        const int t = b.el.etype[ix(p)];
        if (t == 10) continue;
        PassPlan::Element e;
        e.p = p;
        e.n1 = b.sf.snode[ix(2 * p - 1)];
        e.n2 = b.sf.snode[ix(2 * p)];
        e.type = isGlazed(t) ? 2 : t == 1 ? 1 : 0;
        if (e.type == 1) {
            e.step = steps;
            for (int m = 1; m <= 2; ++m) {
                const Wall& w = b.walls.responseOf(b.el, p, m);
                e.walls[ix(m)] = &w;
                steps = std::max(steps, e.step + ix(w.order));
            }
        }
        plan.elements.push_back(e);
    }
    plan.steps.assign(steps, 0.0);
    plan.airFirst.assign(ix(b.zn.nzone + 2), 0);
    plan.airSide.clear();
    plan.airNode.clear();
    for (int z = 1; z <= b.zn.nzone; ++z) {
        plan.airFirst[ix(z)] = static_cast<int>(plan.airSide.size());
        for (int k : b.zn.list[ix(z)]) {
            if (isOpening(b, k)) continue;
            plan.airSide.push_back(k);
            plan.airNode.push_back(b.sf.snode[ix(k)]);
        }
        plan.airFirst[ix(z + 1)] = static_cast<int>(plan.airSide.size());
    }
}

}  // namespace

void planPasses(const Building& b, const Hour& hr, Network& net) {
    laidOut(b, net);
    PassPlan& plan = net.plan;
    // The tables read in locals of their own: a side's kind is a byte, and
    // a store of a byte might change any table's place, which would then be
    // looked up again at every side.
    const int* const szone = b.sf.szone.data();
    const double* const semis = b.sf.semis.data();
    const double* const htots = net.htot.data();
    const double* const ksurfs = net.ksurf[hr.mistate].data();
    const double* const srcs = net.src.data();
    const double* const hcs = net.hc.data();
    const bool sky = b.gen.iskyx == 0;
    PassPlan::Side* const sides = plan.sides.data();
    // The sides of the elements of the passes; an opening's stay as they
    // were laid out (A = B = 0), as no pass asks for them.
    for (const PassPlan::Element& e : plan.elements) {
        const int p = e.p;
        // Side K of the element with its node N.
        const auto side = [&](int k, int n) {
            PassPlan::Side& s = sides[k];
            const int z = szone[k];
            const double htot = htots[k];
            const double ksurf = ksurfs[k];
            const double src = srcs[n];
            s.hc = hcs[k];
            s.htot = htot;
            s.src = src;
            s.ksurf = ksurf;
            if (!(htot > 0)) {  // A = B = 0
                s.kind = PassPlan::Kind::Fixed;
                s.a = s.b = 0;
                return;
            }
            if (z == 0 && sky) {
                s.kind = PassPlan::Kind::Sky;
                s.a = s.b = 0;
                s.emit = b.el.earea[ix(p)] * semis[k] * kSigma;
                s.srcHtot = src * htot;
                return;
            }
            const PassPlan::Kind kind = z > 0 ? PassPlan::Kind::Air : PassPlan::Kind::Fixed;
            s.kind = kind;
            s.air = z;
            // The source's part of A: its share of the side's conductance in
            // this pass, the whole of it when the pass adds none.
            const double share = src * htot / htot;
            s.a = kind == PassPlan::Kind::Air ? share : 0.0 + share;
            s.b = ksurf / htot;
        };
        side(2 * p - 1, e.n1);
        side(2 * p, e.n2);
    }
}

void planStepTerms(const Building& b, const Hour& hr, Network& net) {
    const PassPlan& plan = laidOut(b, net);
    double* const steps = net.plan.steps.data();
    for (const PassPlan::Element& e : plan.elements)
        if (e.type == 1) stepTerms(b, *e.walls[ix(hr.mistate)], e.p, net, steps + e.step);
}

void INOD(const Building& b, const Wall& w, int p, double a1, double b1, double a2, double b2,
          Network& net) {
    std::array<double, kMaxOrder> step;
    stepTerms(b, w, p, net, step.data());
    innerNodes(w, b.el.wnode[ix(p)], b.sf.snode[ix(2 * p - 1)], b.sf.snode[ix(2 * p)], step.data(),
               a1, b1, a2, b2, net);
}

void BCOND(const Building& b, const Hour& hr, const TimeLoop& tm, win::WinLib& winlib,
           Network& net) {
    const PassPlan& plan = net.plan;
    // The tables of the sweep in locals, each looked up once: a store to a
    // node might, for all the compiler knows, change the vectors that hold
    // them.
    const PassPlan::Side* const sides = plan.sides.data();
    const std::size_t mistate = ix(hr.mistate);
    const auto* const wnode = b.el.wnode.data();
    const double* const steps = plan.steps.data();
    for (const PassPlan::Element& e : plan.elements) {
        const int p = e.p, n1 = e.n1, n2 = e.n2;
        if (e.type == 2) {
            // The window's layers take their films from QRTWDW_TEMP; the
            // surface equations below are not needed for them.
            const WindowFilms f = QRTWDW_TEMP(b, hr, winlib, net, p);
            if (!std::isfinite(f.hout + f.hin + f.qout + f.qin))
                diverged(b, tm, n1, currentHour(tm));
            const win::SurfaceTemps st = win::XQVWDW_TEMP(winlib, p, f.hout, f.hin, f.qout, f.qin);
            net.tnode[ix(n1)] = st.outer;
            net.tnode[ix(n2)] = st.inner;
            continue;
        }
        // The surface equations T = A + B T(inside) of the element's sides.
        double sa[2], sb[2];
        // Its sides follow one another in the plan.
        const PassPlan::Side* const front = sides + (2 * p - 1);
        surfaceEquation(net, front[0], n1, sa[0], sb[0]);
        surfaceEquation(net, front[1], n2, sa[1], sb[1]);
        if (e.type == 1) {
            innerNodes(*e.walls[mistate], wnode[p], n1, n2, steps + e.step, sa[0], sb[0], sa[1],
                       sb[1], net);
        } else {
            const double den = 1.0 - sb[0] * sb[1];
            net.tnode[ix(n1)] = (sb[0] * sa[1] + sa[0]) / den;
            net.tnode[ix(n2)] = (sb[1] * sa[0] + sa[1]) / den;
        }
    }
}

namespace {

// Two nodes' numbers in one register, and the bits of two numbers.
using Pair = double __attribute__((vector_size(16)));
using PairBits = std::uint64_t __attribute__((vector_size(16)));

Pair loadPair(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void storePair(double* p, Pair v) {
    std::memcpy(p, &v, sizeof v);
}
// The bits of V, or of a comparison's lanes (all set where it holds).
template <class V>
PairBits bitsOf(V v) {
    return std::bit_cast<PairBits>(v);
}
Pair magnitude(Pair v) {
    constexpr PairBits kMagnitude = {~(std::uint64_t{1} << 63), ~(std::uint64_t{1} << 63)};
    return std::bit_cast<Pair>(bitsOf(v) & kMagnitude);
}

// RATCAL over nodes 1..NNODE of NET (see there). Returns the sum of the
// changes: a node whose temperature is not finite has a change that is not
// finite, and so makes the sum such a one (as may, rarely, a sum too large).
// Two nodes at a time, each lane the one node's arithmetic: the steady
// ratios are summed node after node (a lane that is not adds 0, which
// changes no sum but a sum of -0, left to the nodes one by one), and the
// largest of changes that are all numbers is the same in any order (else the
// sum is not finite, and it is taken again node after node).
double ratiosOfPass(Network& net, Solution& s) {
    // The tests and sums in locals: kept in SOL, each would be stored and
    // loaded again at every node, as a store to a node's array might change it.
    const double tolt = s.tolt, tolr = s.tolr;
    double most = 0, rsum = s.rsum, total = 0;
    int nconv = s.nconv;
    bool notconv = s.notconv;
    double* const tn = net.tnode.data();
    double* const tbs = net.tb.data();
    double* const tas = net.ta.data();
    double* const ratio = net.ratio.data();
    const int nn = net.nnode;
    int n = 1;
    if (!(rsum == 0 && std::signbit(rsum))) {
        const Pair tolt2 = {tolt, tolt}, tolr2 = {tolr, tolr}, small = {0.000001, 0.000001},
                   steady = {0.01, 0.01};
        Pair most2 = {0.0, 0.0}, total2 = {0.0, 0.0};
        PairBits over = {}, counted = {};
        for (; n < nn; n += 2) {
            const Pair t = loadPair(tn + n), tb = loadPair(tbs + n), ta = loadPair(tas + n);
            const Pair step = t - tb, back = tb - ta;
            const Pair change = magnitude(step);
            most2 = most2 > change ? most2 : change;
            total2 += change;
            over |= bitsOf(change > tolt2);
            const Pair r =
                std::bit_cast<Pair>(bitsOf(magnitude(back) > small) & bitsOf(step / back));
            const PairBits take =
                bitsOf(magnitude(loadPair(ratio + n) - r) <= tolr2) & bitsOf(r >= steady);
            const Pair term = std::bit_cast<Pair>(take & bitsOf(r));
            rsum += term[0];
            rsum += term[1];
            counted -= take;
            storePair(ratio + n, r);
            storePair(tas + n, tb);
            storePair(tbs + n, t);
        }
        most = std::max(most2[0], most2[1]);
        total = total2[0] + total2[1];
        notconv = notconv || (over[0] | over[1]) != 0;
        nconv += static_cast<int>(counted[0] + counted[1]);
    }
    for (; n <= nn; ++n) {
        const double t = tn[n], tb = tbs[n], ta = tas[n];
        const double change = std::abs(t - tb);
        notconv = notconv || change > tolt;
        // A change that is not a number counts as the largest (std::max
        // keeps its first argument unless the second is larger).
        most = std::max(change, most);
        total += change;
        const double r = std::abs(tb - ta) > 0.000001 ? (t - tb) / (tb - ta) : 0.0;
        if (std::abs(ratio[n] - r) <= tolr && r >= 0.01) {
            rsum += r;
            ++nconv;
        }
        ratio[n] = r;
        tas[n] = tb;
        tbs[n] = t;
    }
    if (!std::isfinite(total)) {
        // The pass's input is in NET.ta now.
        most = 0;
        for (int k = 1; k <= nn; ++k) most = std::max(std::abs(tn[k] - tas[k]), most);
    }
    s.maxChange = most;
    s.rsum = rsum;
    s.nconv = nconv;
    s.notconv = notconv;
    return total;
}

// The largest change of a node in a mixed pass (a change that is not a
// number counts as the largest) into SOL.maxChange, and the sum of the
// changes as ratiosOfPass's. The mixing takes its input and result from its
// own ring and sets NET.tb after the pass, and the ratios only serve the
// extrapolation before the mixing: of RATCAL's work a mixed pass needs this
// alone. Four nodes at a time in two pairs: the largest of changes that are
// all numbers is the same in any order, and a sum that is not finite (a
// change that may not be a number) has it taken again node after node.
double largestChange(const Network& net, Solution& s) {
    const double* const t = net.tnode.data();
    const double* const tb = net.tb.data();
    const int nn = net.nnode;
    const auto changeAt = [&](int i) { return magnitude(loadPair(t + i) - loadPair(tb + i)); };
    Pair most2 = {0.0, 0.0}, total2 = {0.0, 0.0}, mostB = {0.0, 0.0}, totalB = {0.0, 0.0};
    int n = 1;
    for (; n + 2 < nn; n += 4) {
        const Pair a = changeAt(n), c = changeAt(n + 2);
        most2 = most2 > a ? most2 : a;
        mostB = mostB > c ? mostB : c;
        total2 += a;
        totalB += c;
    }
    if (n < nn) {
        const Pair a = changeAt(n);
        most2 = most2 > a ? most2 : a;
        total2 += a;
        n += 2;
    }
    most2 = most2 > mostB ? most2 : mostB;
    total2 += totalB;
    double most = std::max(most2[0], most2[1]), total = total2[0] + total2[1];
    if (n == nn) {
        const double change = std::abs(t[n] - tb[n]);
        most = std::max(change, most);
        total += change;
    }
    if (!std::isfinite(total)) {
        most = 0;
        for (int k = 1; k <= nn; ++k) most = std::max(std::abs(t[k] - tb[k]), most);
    }
    s.maxChange = most;
    return total;
}

}  // namespace

void RATCAL(Network& net, Solution& s) {
    ratiosOfPass(net, s);
}

bool passChanges(Network& net, Solution& s, bool ratios) {
    const double changes = ratios ? ratiosOfPass(net, s) : largestChange(net, s);
    return !std::isfinite(changes);
}

void ACCAL(Network& net, Solution& s) {
    s.accflag = false;
    for (int n = 1; n <= net.nnode; ++n) {
        const auto un = ix(n);
        const double r = s.sollevel >= 3 ? net.ratio[un] : s.rmean;
        if (r == 1.0) continue;
        const double tb = net.tb[un];
        const double x = (tb - r * net.ta[un]) / (1.0 - r);
        if (s.sollevel >= 3 && std::abs(x - tb) > s.tolt) s.accflag = true;
        net.tnode[un] = net.tb[un] = net.ta[un] = x;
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
int controlState(const Hour& hr, const ZoneState& zs, int z) {
    const auto uz = ix(z);
    if (zs.qheat[uz] > 0) return zs.qheat[uz] >= hr.hcap[uz] ? 2 : 1;
    if (zs.qcool[uz] < 0) return -zs.qcool[uz] >= hr.ccap[uz] ? 4 : 3;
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
double airErrorFactor(const Building& b, const ZoneState& zs, const Network& net, int z) {
    const auto uz = ix(z);
    const double sumk = zs.sumk[uz], afac = zs.afac[uz];
    if (b.zn.fluid[uz] == 2 || !(sumk > 0) || !(afac > 0)) return 1.0;
    double hc = 0;
    for (int k : b.zn.list[uz])
        if (!isOpening(b, k)) hc += net.hc[ix(k)];
    const double g = sumk / afac;
    const double rest = g - hc;
    if (!(rest * kMostAirFactor > g)) return kMostAirFactor;
    return g / rest;
}

// The error that the pass just made leaves, estimated from the changes it
// made to its input (INPUT, by node, of which the air nodes are read): the
// largest change over one less the passes' contraction, an air node's change
// at least times its factor (AIRFACTOR, airErrorFactors).
double estimatedError(const Building& b, const Network& net, double maxChange, double contraction,
                      const double* input, const std::array<double, kMaxZones + 1>& airFactor) {
    const double factor = 1.0 / (1.0 - contraction);
    double e = maxChange * factor;
    for (int z = 1; z <= b.zn.nzone; ++z) {
        const double change = std::abs(net.tnode[ix(z)] - input[z]);
        e = std::max(e, change * std::max(factor, airFactor[ix(z)]));
    }
    return e;
}

// Every zone's airErrorFactor into FACTOR: it stays as it is while the
// coefficients do (the air's conductances and its sides' convection), so it
// is made with the pass plan.
void airErrorFactors(const Building& b, const ZoneState& zs, const Network& net,
                     std::array<double, kMaxZones + 1>& factor) {
    for (int z = 1; z <= b.zn.nzone; ++z) factor[ix(z)] = airErrorFactor(b, zs, net, z);
}

void startMixing(const Zones& zn, const Hour& hr, const ZoneState& zs, Mixing& m) {
    m.count = 0;
    m.newest = -1;
    for (int z = 1; z <= zn.nzone; ++z) m.control[ix(z)] = controlState(hr, zs, z);
}

// F's operator()<D>() for the ring's depth D of differences (1 to 3, or 4
// for the deepest), so that the sweeps over the nodes know it.
template <class F>
void atDepth(int d, F& f) {
    static_assert(Mixing::kDepth == 4, "a case for every depth");
    switch (d) {
        case 1:
            f.template operator()<1>();
            break;
        case 2:
            f.template operator()<2>();
            break;
        case 3:
            f.template operator()<3>();
            break;
        default:
            f.template operator()<4>();
            break;
    }
}

// After a pass whose input is in MIXING.pass and whose result is in TNODE:
// the next input (into TNODE and NET.tb), the result less the combination of
// the last passes' differences that best cancels the pass's change
// (Anderson's mixing). The mixing is a secant over the passes: the network is
// linear within an hour except where a zone's control changes, so the
// history starts again when a control state changes, and the next input goes
// no further than the set point that an air temperature would cross. Kept
// out of line: inlined into the passes' loop, its sweeps would find no
// registers for their arrays.
[[gnu::noinline]] void mixPasses(const Zones& zn, const Hour& hr, const ZoneState& zs, Mixing& m,
                                 Network& net) {
    const int nn = net.nnode;
    auto& t = net.tnode;
    bool changed = false;
    for (int z = 1; z <= zn.nzone; ++z) {
        const int c = controlState(hr, zs, z);
        changed = changed || c != m.control[ix(z)];
        m.control[ix(z)] = c;
    }
    if (changed) m.count = 0;
    // The pass in the ring: its input (swapped in from MIXING.pass, which
    // the pass after takes again from TNODE) and its change.
    constexpr int slots = Mixing::kDepth + 1;
    const int before = m.newest;
    m.newest = (m.newest + 1) % slots;
    const std::size_t now = ix(m.newest);
    // The ring's vectors keep their size through the run.
    const auto sized = [&](std::vector<double>& v) -> double* {
        if (v.size() != ix(nn + 1)) v.resize(ix(nn + 1));
        return v.data();
    };
    std::swap(m.input[now], m.pass);
    const double* const in = sized(m.input[now]);
    double* const ch = sized(m.change[now]);
    double* const tt = t.data();
    m.count = std::min(m.count + 1, slots);
    const int d = m.count - 1;  // differences
    // The next input goes to NET.tb as well, from which the next pass's
    // change is taken (NET.ta only serves the ratio extrapolation, which
    // the mixed passes have left).
    double* const tb = net.tb.data();
    if (d < 1) {
        for (int i = 1; i <= nn; ++i) {
            ch[i] = tt[i] - in[i];
            tb[i] = tt[i];
        }
        return;
    }
    bool solved = false;
    // Slot of the k-th entry, oldest first.
    std::array<std::size_t, slots> slot{};
    for (int k = 0; k < m.count; ++k)
        slot[ix(k)] = ix((m.newest - (m.count - 1 - k) + slots) % slots);
    // In one sweep: the pass's change, the differences from the pass
    // before (in the slot before) of its change and of its input plus
    // its change, and the normal equations of min |change - sum_j
    // gamma_j (change_j+1 - change_j)|: the new difference's products
    // with every difference in the ring (those of the others are kept
    // from the passes before), and every difference's product with the
    // change, each summed over the nodes in their order.
    const double* const x0 = m.input[ix(before)].data();
    const double* const c0 = m.change[ix(before)].data();
    double* const dc = sized(m.dchange[now]);
    double* const ds = sized(m.dstep[now]);
    std::array<double, Mixing::kDepth> dot{}, rhs{};
    const auto sweep = [&]<int D>() {
        // The earlier differences; the newest is the one made here.
        std::array<const double*, D> dk{};
        for (int k = 0; k + 1 < D; ++k) dk[ix(k)] = m.dchange[slot[ix(k + 1)]].data();
        std::array<double, D> v{}, w{};
        for (int i = 1; i <= nn; ++i) {
            const double x = in[i];
            const double c = tt[i] - x;
            ch[i] = c;
            const double e = c - c0[i];
            dc[i] = e;
            ds[i] = x - x0[i] + c - c0[i];
            for (int k = 0; k + 1 < D; ++k) {
                const double y = dk[ix(k)][i];
                v[ix(k)] += e * y;
                w[ix(k)] += y * c;
            }
            v[D - 1] += e * e;
            w[D - 1] += e * c;
        }
        for (int k = 0; k < D; ++k) {
            dot[ix(k)] = v[ix(k)];
            rhs[ix(k)] = w[ix(k)];
        }
    };
    atDepth(d, sweep);
    for (int k = 0; k < d; ++k) {
        const std::size_t sk = slot[ix(k + 1)];
        m.products[now][sk] = m.products[sk][now] = dot[ix(k)];
    }
    std::array<double, Mixing::kDepth * Mixing::kDepth> am{};
    auto a = [&](int r, int c) -> double& { return am[ix(r) * ix(d) + ix(c)]; };
    double trace = 0;
    for (int j = 0; j < d; ++j) {
        for (int k = 0; k <= j; ++k)
            a(j, k) = a(k, j) = m.products[slot[ix(j + 1)]][slot[ix(k + 1)]];
        trace += a(j, j);
    }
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
        // The next input, each node's terms taken in the order of the
        // ring. An air temperature that would cross a set point goes no
        // further than the set point, and every node goes as far along
        // its step as the air that goes least far.
        std::array<const double*, Mixing::kDepth> du{};
        for (int j = 0; j < d; ++j) du[ix(j)] = m.dstep[slot[ix(j + 1)]].data();
        const auto next = [&]<int D>() {
            // The weights in a copy of their own, which no store to the
            // nodes can reach, so that they stay in registers.
            std::array<double, D> gm;
            for (int j = 0; j < D; ++j) gm[ix(j)] = gamma[ix(j)];
            const auto step = [&](int i) {
                double x = tt[i];
                for (int j = 0; j < D; ++j) x -= gm[ix(j)] * du[ix(j)][i];
                return x;
            };
            double share = 1.0;
            for (int z = 1; z <= zn.nzone; ++z) {
                const double from = tt[z], to = step(z);
                for (double set : {hr.hset[ix(z)], hr.cset[ix(z)]})
                    if ((from - set) * (to - set) < 0)
                        share = std::min(share, (set - from) / (to - from));
            }
            if (share < 1.0) {
                for (int i = 1; i <= nn; ++i) {
                    const double from = tt[i];
                    const double x = from + share * (step(i) - from);
                    tt[i] = x;
                    tb[i] = x;
                }
            } else {
                for (int i = 1; i <= nn; ++i) {
                    const double x = step(i);
                    tt[i] = x;
                    tb[i] = x;
                }
            }
        };
        atDepth(d, next);
    }
    if (!solved)
        for (int i = 1; i <= nn; ++i) tb[i] = tt[i];
}

}  // namespace

bool RCSOLN(const Building& b, const Hour& hr, const TimeLoop& tm, int ih, int its,
            const std::function<void(bool surfaces)>& regenerate, win::WinLib& winlib,
            ZoneState& zs, Solution& s, Network& net) {
    for (int n = 1; n <= net.nnode; ++n) net.ratio[ix(n)] = 100.0;
    s.kiter = 0;
    planPasses(b, hr, net);
    planStepTerms(b, hr, net);
    std::array<double, kMaxZones + 1> airFactor{};
    airErrorFactors(b, zs, net, airFactor);
    // The coefficients that follow the temperatures are regenerated after
    // each pass from the input of the next, so that a pass is the same
    // function of its input however the input was made.
    const bool regenerates = its != 1 && (b.furn.rockflag == 1 || s.sollevel >= 3);
    const bool surfaces = its <= 3 || s.sollevel != 2;
    // The passes start as the ratio extrapolation; from its end (its own
    // test passed, its extrapolation made, or its first passes done) the
    // passes are mixed. The hour ends when the error that its last pass
    // leaves is estimated at most the tolerance.
    bool mixing = false;
    double contraction = kFirstContraction;
    double lastChange = 0;
    for (;;) {
        ++s.kiter;
        if (mixing) s.mixing.pass.assign(net.tnode.begin(), net.tnode.begin() + net.nnode + 1);
        BCOND(b, hr, tm, winlib, net);
        furnitureTemps(b, net, zs);
        SPACE(b, hr, zs, net);
        s.rsum = 0;
        s.nconv = 0;
        s.notconv = false;
        // The changes of the pass, RATCAL's or only the largest where the
        // passes are mixed; a temperature that is not finite stops the run.
        if (passChanges(net, s, !mixing)) checkTemperatures(b, tm, net, ih);
        // The plain passes show how fast the passes contract.
        if (!mixing && s.kiter >= 2 && lastChange > 0)
            contraction = std::clamp(s.maxChange / lastChange, 0.0, kMostContraction);
        lastChange = s.maxChange;
        // The pass's input: RATCAL has moved it on to NET.ta, a mixed pass
        // leaves it in NET.tb.
        const double* const input = mixing ? net.tb.data() : net.ta.data();
        const double error = estimatedError(b, net, s.maxChange, contraction, input, airFactor);
        const bool mixed = mixing;
        if (!mixing && (!s.notconv || s.kiter >= kFirstPasses)) {
            mixing = true;
            startMixing(b.zn, hr, zs, s.mixing);
        }
        if (error <= s.tolerance) return true;
        if (s.kiter > kMaxHourPasses) return false;
        if (mixing) {
            if (mixed) mixPasses(b.zn, hr, zs, s.mixing, net);
        } else if (s.nconv >= 10) {
            s.rmean = s.rsum / s.nconv;
            ACCAL(net, s);
            mixing = true;
            startMixing(b.zn, hr, zs, s.mixing);
        }
        if (regenerates) {
            regenerate(surfaces);
            planPasses(b, hr, net);
            airErrorFactors(b, zs, net, airFactor);
        }
    }
}

namespace {

// A flow between two zones that the hour's temperatures set (a rock bed's
// fan, or the buoyant exchange through the openings between two zones),
// solved over the hour: the flow F that the hour is solved with, and the
// flow WANT that its rule gives in the temperatures of that solution. G(F) =
// WANT - F is at least 0 at F = 0 and at most 0 at the flow's largest
// (a fan's capacity; the exchange of the zones' temperatures without it),
// so the two sides seen so far bracket a flow where G is 0, or where it
// jumps through 0 (a store at the temperature at which it starts or stops
// serving). Inside the bracket the next flow is the secant's, the bracket's
// middle where the secant lands near one of its ends; while only one side
// is known, the secant of the last two flows, or the rule's own answer.
class HeldFlow {
  public:
    HeldFlow(double* flow, const double* want, double largest)
        : flow_(flow), want_(want), largest_(largest), hi_(largest) {}
    // True when the flow stands; else the flow becomes the next one to try.
    bool settled();

  private:
    static constexpr double kTolerance = 1e-7;  // of the flow (at least 1 ft3/h)
    double* flow_;
    const double* want_;
    double largest_;
    double lo_ = 0, hi_, glo_ = 0, ghi_ = 0, fPrev_ = 0, gPrev_ = 0;
    bool haveLo_ = false, haveHi_ = false, havePrev_ = false;
    int side_ = 0;  // the side the last flow fell on: 1 below, -1 above
};

bool HeldFlow::settled() {
    double& f = *flow_;
    const double want = *want_;
    const double g = want - f;
    const double scale = std::isfinite(largest_) ? largest_ : std::max(f, want);
    const double tolerance = kTolerance * std::max(1.0, scale);
    if (std::abs(g) <= tolerance || hi_ - lo_ <= tolerance) return true;
    // A side kept twice halves the other side's weight (the Illinois rule),
    // so that the secant does not creep from one end.
    if (g > 0) {
        if (side_ == 1) ghi_ *= 0.5;
        lo_ = f;
        glo_ = g;
        haveLo_ = true;
        side_ = 1;
    } else {
        if (side_ == -1) glo_ *= 0.5;
        hi_ = f;
        ghi_ = g;
        haveHi_ = true;
        side_ = -1;
    }
    const double now = f;
    const auto inside = [&](double x) { return x >= lo_ && x <= hi_; };
    const double secant = havePrev_ && g != gPrev_ ? now - g * (now - fPrev_) / (g - gPrev_)
                                                   : std::numeric_limits<double>::quiet_NaN();
    if (haveLo_ && haveHi_) {
        const double t = glo_ / (glo_ - ghi_);
        f = lo_ + (t > 0.1 && t < 0.9 ? t : 0.5) * (hi_ - lo_);
    } else if (inside(secant)) {
        f = secant;
    } else if (inside(want)) {
        f = want;
    } else {
        f = 0.5 * (lo_ + hi_);
    }
    fPrev_ = now;
    gPrev_ = g;
    havePrev_ = true;
    return false;
}

// The rounds of the hour solved again with the held flows.
constexpr int kMostFlowRounds = 100;

[[noreturn]] void notConverged(const TimeLoop& tm, int ih) {
    throw zc::CalcError(kNotConverged, "The heat balance did not converge in " + hourText(tm, ih),
                        true);
}

// The hour step IH solved in rounds, the flows between zones that follow
// its temperatures (the rock beds' fans when STORES, the openings' when
// OPENINGS) held through each solution and set again from what ROCKBD and
// ADVNV give in it, until the two agree (HeldFlow). AFTERPASSES: the
// temperatures are those that the passes alone left, the coefficients not
// yet made from them. The passes of the rounds summed.
int solveInRounds(const Building& b, const Hour& hr, const TimeLoop& tm, int ih, int its,
                  const std::function<void(bool surfaces)>& regenerate, win::WinLib& winlib,
                  bool stores, bool openings, bool afterPasses, ZoneState& zs, Solution& s,
                  Network& net) {
    const int nz = b.zn.nzone;
    const bool surfaces = its <= 3 || s.sollevel != 2;
    // Each round's passes start from the temperatures at hand, with the
    // coefficients made from them.
    const auto restart = [&] {
        regenerate(surfaces);
        for (int n = 1; n <= net.nnode; ++n) net.tb[ix(n)] = net.ta[ix(n)] = net.tnode[ix(n)];
    };
    if (afterPasses) restart();
    std::vector<HeldFlow> held;
    if (stores)
        for (int r = 1; r <= nz; ++r)
            for (int z = 1; z <= nz; ++z)
                if (b.zn.fluid[ix(r)] == 3 && z != r && zs.storeWant[ix(r)][ix(z)] >= 0)
                    held.emplace_back(&zs.storeFlow[ix(r)][ix(z)], &zs.storeWant[ix(r)][ix(z)],
                                      b.fans.fancap[ix(pairOf(r, z, b.zn.nzone1))]);
    if (openings)
        for (int i = 1; i <= nz; ++i)
            for (int j = i + 1; j <= nz; ++j)
                if (b.adv.advh[ix(pairOf(i, j, b.zn.nzone1))] != 0 && b.zn.fluid[ix(i)] != 2 &&
                    b.zn.fluid[ix(j)] != 2)
                    held.emplace_back(&zs.openingFlow[ix(i)][ix(j)], &zs.openingWant[ix(i)][ix(j)],
                                      std::numeric_limits<double>::infinity());
    zs.storeFlow = zs.storeWant;
    zs.openingFlow = zs.openingWant;
    zs.holdStoreFlows = stores;
    zs.holdOpenings = openings;
    int passes = 0;
    for (int round = 1;; ++round) {
        if (round > 1) restart();
        const bool solved = RCSOLN(b, hr, tm, ih, its, regenerate, winlib, zs, s, net);
        passes += s.kiter;
        if (!solved) {
            zs.holdStoreFlows = zs.holdOpenings = false;
            notConverged(tm, ih);
        }
        // What the rules give in the hour's solution.
        if (stores) ROCKBD(b, hr, net, zs);
        if (openings)
            for (int i = 1; i <= nz; ++i)
                for (int j = i + 1; j <= nz; ++j)
                    zs.openingWant[ix(i)][ix(j)] = ADVNV(b, net, i, j);
        bool settled = true;
        for (HeldFlow& h : held) settled = h.settled() && settled;
        if (settled) break;
        if (round >= kMostFlowRounds) {
            zs.holdStoreFlows = zs.holdOpenings = false;
            throw zc::CalcError(kNotConverged,
                                "The flows of the rock beds' fans and of the openings between "
                                "the volumes did not settle in " +
                                    hourText(tm, ih),
                                true);
        }
    }
    zs.holdStoreFlows = zs.holdOpenings = false;
    return passes;
}

}  // namespace

void solveHour(const Building& b, const Hour& hr, const TimeLoop& tm, int ih, int its,
               const std::function<void(bool surfaces)>& regenerate, win::WinLib& winlib,
               ZoneState& zs, Solution& s, Network& net) {
    // The flows that follow the hour's temperatures: the rock beds' fans
    // (after the first step of the run), and the openings between zones
    // wherever the passes regenerate their coefficients.
    const bool stores = b.furn.rockflag == 1 && its != 1;
    const bool openings = b.adv.advflag == 1 && its != 1 && (stores || s.sollevel >= 3);
    // The passes alone, which take the openings' flows from each pass's
    // temperatures, settle them in nearly every hour. Where they do not (a
    // wide opening between zones of nearly one temperature, one of them at
    // its set point, can swing between a wide and a narrow exchange from
    // pass to pass), and wherever a store serves, the hour is solved in
    // rounds with the flows held.
    int passes = 0;
    bool solved = false;
    if (!stores) {
        solved = RCSOLN(b, hr, tm, ih, its, regenerate, winlib, zs, s, net);
        passes = s.kiter;
        if (!solved && !openings) notConverged(tm, ih);
    }
    if (!solved)
        passes += solveInRounds(b, hr, tm, ih, its, regenerate, winlib, stores, openings, !stores,
                                zs, s, net);
    if (s.passCount) {
        ++s.passCount->hours;
        s.passCount->passes += passes;
        s.passCount->most = std::max(s.passCount->most, passes);
    }
}

}  // namespace zqv
