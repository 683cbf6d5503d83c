#include "calc/thermal/natvent/natvent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"
#include "calc/common/core/matrix.h"
#include "calc/common/core/numeric.h"

namespace zqv::natvent {

namespace {

constexpr double kG = 9.81;
constexpr double kCd = 0.65;  // discharge coefficient of openings
constexpr double kLeakExponent = 0.65;
constexpr double kLinear = 0.001;  // Pa: below it flows are linear in the pressure difference
constexpr double kSqrtInvLinear = 31.622776;    // 1 / sqrt(0.001)
constexpr double kLeakAtLinear = 0.0008824084;  // (0.001 / 50)^0.65
constexpr double kReference = 1325.0;           // outdoor pressure at height 0, Pa above 1 bar
constexpr double kMinArea = 1e-8;               // m2, an interior path without an opening
constexpr double kMinLeak = 5e-6;               // m3/(s m2) at 50 Pa
constexpr double kDamping = 2.0 / 3.0;
constexpr const char* kSingular = "Natural ventilation: the pressure balance is singular";

struct Flow {
    double q = 0, dq = 0;  // m3/s and its derivative by the pressure difference
};

// The unit conversions of the network, looked up once.
const zc::SortconvUnit& metres() {
    static const zc::SortconvUnit u("m");
    return u;
}
const zc::SortconvUnit& cubicMetres() {
    static const zc::SortconvUnit u("m3");
    return u;
}
const zc::SortconvUnit& celsius() {
    static const zc::SortconvUnit u("C");
    return u;
}
const zc::SortconvUnit& cubicMetresPerSecond() {
    static const zc::SortconvUnit u("m3/s");
    return u;
}

double toMetres(double ft) {
    return zc::SORTCONV(metres(), ft);
}

// Through an opening at the pressure difference DP: K is Cd sqrt(2 / rhom)
// of the opening, A its area.
Flow orifice(double kr, double a, double dp, double rhom) {
    const double k = kr * a;
    if (std::fabs(dp) < kLinear) return {dp * k * kSqrtInvLinear, k * kSqrtInvLinear};
    return {std::copysign(kCd * a * std::sqrt(2.0 * std::fabs(dp) / rhom), dp),
            0.5 * k / std::sqrt(std::fabs(dp))};
}

// The parts of an opening of area A and height H (slope S) below and above
// its neutral plane, with the pressure difference U at its bottom and the
// stack gradient D: EMIT(area, difference) for each part of some area, the
// difference at the part's mid-height. HD is D / 2, DHS is D H S and HALF
// (D / 2) H S: the difference over the lower half of an opening without a
// neutral plane in it, whose only part is the whole opening.
template <class Emit>
void forParts(double u, double hd, double dhs, double half, double h, double s, double a,
              Emit&& emit) {
    const double top = u - dhs;
    if (std::fabs(u - top) > 1e-5 && ((u > 0 && top < 0) || (u < 0 && top > 0))) {
        const double c = u / (u - top);
        if (c != 1.0) {
            const double a1 = c * a, a2 = (1.0 - c) * a;
            const double dp1 = u - c * hd * h * s, dp2 = u - (c + 1.0) * hd * h * s;
            if (a1 > 0) emit(a1, dp1);
            if (a2 > 0) emit(a2, dp2);
            return;
        }
    }
    // The share below the neutral plane is 1: the area is A, the lower
    // part's difference U - 1 (D / 2) H S, the upper part has no area.
    if (a > 0) emit(a, u - half);
}

// One flow of a pass, kept in the order of the paths and their parts so that
// the sums take them in that order.
struct Term {
    enum class Kind : std::uint16_t {
        Between,  // between zones a and b
        Leak,     // from the outdoors into zone b through a leak
        Power,    // the same on the power law: q holds C A, dq the difference, until worked out
        Window,   // from the outdoors into zone b through a window
    };
    // Not of a character type, so that the stores of a term do not make the
    // compiler load everything else again.
    using Zone = std::uint16_t;
    double q, dq;
    Kind kind;
    Zone a, b;
};

// The sums of one pass.
struct Pass {
    // Set for the first N zones only (start): the flows touch no others.
    std::array<double, kMaxZones> res, qin;
    std::array<double, kMaxZones> gross;  // the sum of the magnitudes of each zone's flows
    std::array<double, kMaxZones> leakIn, leakOut, winIn, winOut;
    std::array<std::array<double, kMaxZones>, kMaxZones> jac, qzz;

    // The sums of a network of N zones from the forced flows. Whole rows of
    // a fixed length are cleared in a few stores.
    void start(std::size_t n, const std::array<double, kMaxZones>& qnet,
               const std::array<double, kMaxZones>& qsup) {
        for (std::size_t z = 0; z < n; ++z) {
            res[z] = qnet[z];
            qin[z] = qsup[z];
            gross[z] = qsup[z] + std::fabs(qsup[z] - qnet[z]);
            leakIn[z] = leakOut[z] = winIn[z] = winOut[z] = 0.0;
            jac[z].fill(0.0);
            qzz[z].fill(0.0);
        }
    }

    // The sums of the first N zones at 0 (the results of no pass).
    void clear(std::size_t n) {
        for (std::size_t z = 0; z < n; ++z) {
            res[z] = qin[z] = gross[z] = 0.0;
            leakIn[z] = leakOut[z] = winIn[z] = winOut[z] = 0.0;
            jac[z].fill(0.0);
            qzz[z].fill(0.0);
        }
    }
    // The sums of the first N zones of FROM.
    void copyFirst(const Pass& from, std::size_t n) {
        for (std::size_t z = 0; z < n; ++z) {
            res[z] = from.res[z];
            qin[z] = from.qin[z];
            gross[z] = from.gross[z];
            leakIn[z] = from.leakIn[z];
            leakOut[z] = from.leakOut[z];
            winIn[z] = from.winIn[z];
            winOut[z] = from.winOut[z];
            jac[z] = from.jac[z];
            qzz[z] = from.qzz[z];
        }
    }

    // A flow Q (positive from side 1 to side 2) between zones A and B (0-based).
    void between(std::size_t a, std::size_t b, double q, double dq) {
        res[a] -= q;
        res[b] += q;
        gross[a] += std::fabs(q);
        gross[b] += std::fabs(q);
        jac[a][a] -= dq;
        jac[b][b] -= dq;
        jac[a][b] += dq;
        jac[b][a] += dq;
        if (q > 0)
            qzz[b][a] += q;
        else
            qzz[a][b] -= q;
    }
    // A flow from the outdoors into zone Z (0-based) through a leak or a window.
    void fromOutdoors(std::size_t z, double q, double dq, bool window) {
        res[z] += q;
        gross[z] += std::fabs(q);
        jac[z][z] -= dq;
        if (q > 0) {
            (window ? winIn : leakIn)[z] += q;
            qin[z] += q;
        } else {
            (window ? winOut : leakOut)[z] -= q;
        }
    }
    // Every flow of the pass in its order; the power-law leaks are worked out here.
    void add(const Term* t, const Term* end) {
        for (; t != end; ++t) {
            switch (t->kind) {
                case Term::Kind::Between:
                    between(t->a, t->b, t->q, t->dq);
                    break;
                case Term::Kind::Leak:
                    fromOutdoors(t->b, t->q, t->dq, false);
                    break;
                case Term::Kind::Power: {
                    // A leak of C A at the difference dp: C A (|dp| / 50)^0.65. The
                    // power law's derivative 0.65 C A |dp|^-0.35 / 50^0.65 is 0.65 Q / |dp|.
                    const double m = std::fabs(t->dq);
                    const double q = t->q * std::exp(kLeakExponent * std::log(m / 50.0));
                    fromOutdoors(t->b, std::copysign(q, t->dq), kLeakExponent * q / m, false);
                    break;
                }
                case Term::Kind::Window:
                    fromOutdoors(t->b, t->q, t->dq, true);
                    break;
            }
        }
    }
};

// What a path carries in the hour, for every pass: its opening, the stack
// gradient, the pressure terms that do not change from pass to pass, and the
// network's values of the path that the passes read (so that they read one
// array).
struct HourPath {
    bool between, window;  // as the network's path
    std::size_t a, b;
    double h, s, leak, winH;
    double area;       // of the opening or the leak, m2
    double rhom, kr;   // mean density, Cd sqrt(2 / rhom)
    double hd;         // half the stack gradient
    double dhs, half;  // the stack gradient's difference over the height, and over its lower half
    double pa, pb;     // between zones: the static terms of both sides; from outdoors: the outdoor
                       // term and the zone's
    double sillDrop;   // a window's sill: its part of the difference
    double winArea, winDhs, winHalf;  // an open window from the outdoors
    bool open;                        // an open window from the outdoors (else the three before
                                      // and, from the outdoors, sillDrop are not set)
};

}  // namespace

std::string noOutdoorPathMessage(int zone) {
    return zc::fmt("(A,I3)", "Volume number is : ", zone).front();
}

Network prepareNetwork(const Input& in) {
    const int n = in.nzone;
    if (n < 1 || n > kMaxZones)
        throw zc::FatalError("Natural ventilation: " + std::to_string(n) + " zones (1 to " +
                             std::to_string(kMaxZones) + " are possible)");
    const int ne = static_cast<int>(in.elements.size());
    for (int p = 0; p < ne; ++p) {
        const Element& e = in.elements[static_cast<std::size_t>(p)];
        if (e.zone1 > n || e.zone2 > n || (e.zone1 >= 1 && e.zone2 < 1))
            throw zc::FatalError("Natural ventilation: element " + std::to_string(p + 1) +
                                 " lies between zones " + std::to_string(e.zone1) + " and " +
                                 std::to_string(e.zone2) + " of a case of " + std::to_string(n) +
                                 " zones");
    }
    Network net;
    net.nzone = n;
    net.elements = ne;
    const std::size_t N = static_cast<std::size_t>(n);
    for (std::size_t z = 0; z < N; ++z) {
        net.zh[z] = toMetres(in.zoneHeight[z]);
        net.vol[z] = zc::SORTCONV(cubicMetres(), in.zoneVolume[z]);
    }
    // The element after a form-3 element describes its window and is no path itself.
    std::vector<bool> isWindowOf(static_cast<std::size_t>(ne), false),
        hasWindow(static_cast<std::size_t>(ne), false);
    for (int p = 0; p + 1 < ne; ++p) {
        if (isWindowOf[static_cast<std::size_t>(p)]) continue;
        if (std::fabs(in.elements[static_cast<std::size_t>(p)].form - 3.0) < 0.5) {
            hasWindow[static_cast<std::size_t>(p)] = true;
            isWindowOf[static_cast<std::size_t>(p + 1)] = true;
        }
    }

    // Reference height of the building: the highest corner and the height
    // of its element above it (of the elements with that corner, the
    // highest, so that their order does not matter).
    double href = 0;
    {
        bool found = false;
        double zmax = 0;
        for (int p = 0; p < ne; ++p) {
            if (isWindowOf[static_cast<std::size_t>(p)]) continue;
            const Element& e = in.elements[static_cast<std::size_t>(p)];
            const double z = toMetres(e.cornerHeight),
                         top = z + toMetres(e.height) * std::sin(e.tilt);
            if (!found || z > zmax || (z == zmax && top > href)) {
                found = true;
                zmax = z;
                href = top;
            }
        }
    }
    // The wind at the building: the climate's wind times this factor.
    {
        static constexpr double K[5] = {1.0, 0.448, 0.717, 1.0, 1.557};
        static constexpr double A[5] = {0.0, 0.33, 0.22, 0.14, 0.10};
        if (in.terrain >= 1 && in.terrain <= 4) {
            net.windAtHeight = true;
            net.windFactor = K[in.terrain] * std::pow(std::max(href, 0.0) / 10.0, A[in.terrain]);
        }
    }

    // Zones whose pressure no element ties to the outdoors, directly or
    // through other zones, have no defined pressure: they keep theirs.
    for (int p = 0; p < ne; ++p) {
        if (isWindowOf[static_cast<std::size_t>(p)]) continue;
        const Element& e = in.elements[static_cast<std::size_t>(p)];
        if (e.zone1 >= 1) net.touched[static_cast<std::size_t>(e.zone1 - 1)] = true;
        if (e.zone2 >= 1) net.touched[static_cast<std::size_t>(e.zone2 - 1)] = true;
        if (e.zone1 <= 0 && e.zone2 >= 1)
            net.anchored[static_cast<std::size_t>(e.zone2 - 1)] = true;
    }
    for (bool grown = true; grown;) {
        grown = false;
        for (int p = 0; p < ne; ++p) {
            if (isWindowOf[static_cast<std::size_t>(p)]) continue;
            const Element& e = in.elements[static_cast<std::size_t>(p)];
            if (e.zone1 < 1) continue;
            bool& a = net.anchored[static_cast<std::size_t>(e.zone1 - 1)];
            bool& b = net.anchored[static_cast<std::size_t>(e.zone2 - 1)];
            if (a != b) {
                a = b = true;
                grown = true;
            }
        }
    }

    for (int p = 0; p < ne; ++p) {
        const std::size_t pi = static_cast<std::size_t>(p);
        if (isWindowOf[pi]) continue;
        const Element& e = in.elements[pi];
        if (e.zone1 < 1 && e.zone2 < 1) continue;  // outdoors on both sides: no path of a zone
        const Element* win = hasWindow[pi] ? &in.elements[pi + 1] : nullptr;
        Network::Path path;
        path.element = p;
        path.zbot = toMetres(e.cornerHeight);
        path.s = std::sin(e.tilt);
        path.window = win != nullptr;
        if (win) {
            path.winArea = toMetres(win->width) * toMetres(win->height);
            path.winH = toMetres(win->height);
            path.sill = toMetres(win->sill);
        }
        path.b = static_cast<std::size_t>(e.zone2 - 1);
        if (e.zone1 >= 1) {
            path.between = true;
            path.a = static_cast<std::size_t>(e.zone1 - 1);
            path.area = e.leak;
            path.h = win ? path.winH : toMetres(e.height);
        } else {
            path.ground = e.zone1 == -1;
            path.leak = e.leak / 1000.0;
            path.leakPath = !(path.leak < kMinLeak);
            if (!path.leakPath) path.leak = kMinLeak;
            path.area = toMetres(e.width) * toMetres(e.height);
            path.h = toMetres(e.height);
        }
        net.paths.push_back(path);
    }
    return net;
}

void NATURLIGVENTILATION(const Input& in, State& state, Result& out) {
    NATURLIGVENTILATION(in, prepareNetwork(in), state, out);
}

void NATURLIGVENTILATION(const Input& in, const Network& net, State& state, Result& out) {
    const int n = net.nzone;
    // prepareNetwork refuses any other number of zones; the hour's arrays
    // hold kMaxZones.
    if (n < 1 || n > kMaxZones)
        throw std::logic_error("Natural ventilation: a network of " + std::to_string(n) + " zones");
    out = Result{};
    const std::size_t N = static_cast<std::size_t>(n);

    // 1. Operation values of the hour (l/s to m3/s, percent to fractions).
    std::array<double, kMaxZones> qsup{}, qnet{}, fopen{};
    for (std::size_t z = 0; z < N; ++z) {
        qsup[z] = in.supply[z] / 1000.0;
        qnet[z] = (in.supply[z] - in.exhaust[z]) / 1000.0;
        fopen[z] = in.windowOpening[z] / 100.0;
    }

    // 2. The heat exchanger's exhaust data: the outdoor air that the forced
    // supply and the fans bring in, the zone air that the forced exhaust and
    // the fans take out.
    const zc::SortconvUnit& perSecond = cubicMetresPerSecond();
    double S = 0, E = 0, TE = 0;
    for (std::size_t z = 0; z < N; ++z) {
        const double exhaust = (qsup[z] - qnet[z]) + zc::SORTCONV(perSecond, in.fanFlows[N][z]);
        S += qsup[z] + zc::SORTCONV(perSecond, in.fanFlows[z][N]);
        E += exhaust;
        TE += exhaust * in.zoneTemp[z];
    }
    if (S > 0) {
        out.exhfac = std::min(1.0, E / S);
        if (E > 0) out.texh = TE / E;
    }

    // 3. Openings of the zone pairs, in the schedule's columns (1,2), (1,3),
    // ..., (1,N), (2,3), ...; pairs beyond them stay shut.
    auto fpair = [&](std::size_t a, std::size_t b) {
        if (a == b) return 0.0;
        const std::size_t i = std::min(a, b), j = std::max(a, b);
        const std::size_t column = i * (2 * N - i - 1) / 2 + (j - i - 1);
        return column < static_cast<std::size_t>(kPairColumns) ? in.pairOpening[column] / 100.0
                                                               : 0.0;
    };

    // 4. The zones' air of the hour.
    const auto& zh = net.zh;
    std::array<double, kMaxZones> tz{}, rho{};
    for (std::size_t z = 0; z < N; ++z) {
        tz[z] = zc::SORTCONV(celsius(), in.zoneTemp[z]);
        rho[z] = zc::AIRDENS(tz[z]);
    }
    const double tout = zc::SORTCONV(celsius(), in.outdoorTemp),
                 tmean = zc::SORTCONV(celsius(), in.outdoorMean);

    // 5. Wind at the building.
    const double wind = net.windAtHeight ? net.windFactor * in.windSpeed : in.windSpeed;
    const double angle = zc::RADIANER(in.windDirection + in.rotation - 180.0);
    const double wx = std::cos(angle), wy = -std::sin(angle);

    // 6. What every path carries in the hour, the same in each pass; the
    // zones it connects and the outdoor paths it gives.
    std::array<HourPath, 64> onStack;
    std::vector<HourPath> onHeap;
    HourPath* hourPaths = onStack.data();
    if (net.paths.size() > onStack.size()) {
        onHeap.resize(net.paths.size());
        hourPaths = onHeap.data();
    }
    std::array<std::array<bool, kMaxZones>, kMaxZones> connected{};
    std::array<bool, kMaxZones> outdoorPath{};
    for (std::size_t i = 0; i < net.paths.size(); ++i) {
        const Network::Path& p = net.paths[i];
        HourPath& h = hourPaths[i];
        h.between = p.between;
        h.window = p.window;
        h.a = p.a;
        h.b = p.b;
        h.h = p.h;
        h.s = p.s;
        h.leak = p.leak;
        h.winH = p.winH;
        double D = 0;  // the stack gradient
        if (p.between) {
            const std::size_t a = p.a, b = p.b;
            double area = p.area;
            if (p.window) area = std::max(p.area, p.winArea * fpair(a, b));
            if (area < kMinArea)
                area = kMinArea;
            else
                connected[a][b] = connected[b][a] = true;
            h.area = area;
            h.rhom = 0.5 * (rho[a] + rho[b]);
            const double tm = 0.5 * (tz[a] + tz[b]);
            D = h.rhom * kG * (tz[b] - tz[a]) / (tm + 273.15);
            h.pa = (zh[a] - p.zbot) * rho[a] * kG;
            h.pb = (zh[b] - p.zbot) * rho[b] * kG;
            h.sillDrop = p.window ? p.sill * D * p.s : 0.0;
            h.open = false;
        } else {
            const std::size_t z = p.b;
            const double to = p.ground ? tmean : tout;
            const double rhoOut = zc::AIRDENS(to);
            if (p.leakPath) outdoorPath[z] = true;
            const auto& normal = in.elements[static_cast<std::size_t>(p.element)].normal;
            const double d = normal[0] * wx + normal[1] * wy;
            double cp = 0.65 * d * std::fabs(d);
            if (std::fabs(cp) < 1e-5) cp = 0.0;
            h.area = p.area;
            h.rhom = 0.5 * (rhoOut + rho[z]);
            const double tm = 0.5 * (to + tz[z]);
            D = h.rhom * kG * (tz[z] - to) / (tm + 273.15);
            h.pa = 0.5 * rhoOut * wind * wind * cp + kReference - p.zbot * rhoOut * kG;
            h.pb = (zh[z] - p.zbot) * rho[z] * kG;
            h.open = p.window && fopen[z] > 0;
            if (h.open) {
                outdoorPath[z] = true;
                h.winArea = p.winArea * fopen[z];
                h.sillDrop = p.sill * D * p.s;
                h.winDhs = D * p.winH * p.s;
                h.winHalf = D / 2.0 * p.winH * p.s;
            }
        }
        h.kr = kCd * std::sqrt(2.0 / h.rhom);
        h.hd = D / 2.0;
        h.dhs = D * p.h * p.s;
        h.half = h.hd * p.h * p.s;
    }
    // Outdoor paths through the connected zones.
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t a = 0; a < N; ++a)
            for (std::size_t b = 0; b < N; ++b)
                if (connected[a][b] && outdoorPath[b] && !outdoorPath[a]) {
                    outdoorPath[a] = true;
                    grown = true;
                }
    }

    // 7. The passes. A path gives at most four flows: two parts of its
    // opening or leak, two of its window.
    const HourPath* const hourEnd = hourPaths + net.paths.size();
    std::array<Term, 4 * 64> termsOnStack;
    std::vector<Term> termsOnHeap;
    Term* terms = termsOnStack.data();
    if (4 * net.paths.size() > termsOnStack.size()) {
        termsOnHeap.resize(4 * net.paths.size());
        terms = termsOnHeap.data();
    }
    std::array<double, kMaxZones> conv{};
    conv.fill(1.0);
    Pass pass;
    pass.clear(N);
    int passes = 0;
    auto largest = [&] { return *std::max_element(conv.begin(), conv.begin() + n); };
    // The damped steps end at the input's convergence. A call that resumes
    // (one of the passes of an hour's heat balance) goes on with full Newton
    // steps towards kFinish while each at least halves the largest imbalance, and
    // keeps the best of those passes: its flows then follow the zone
    // temperatures smoothly, far below what the heat balance can notice,
    // instead of stepping wherever the count of damped steps changes.
    struct Best {
        Pass pass;
        std::array<double, kMaxZones> conv, pressure;
        double worst;
    };
    // Set from the pass when the first finishing pass begins.
    std::unique_ptr<Best> best;
    const double target = state.resume ? std::min(kFinish, in.convergence) : in.convergence;
    for (;;) {
        const double worst = largest();
        if (worst <= target || passes >= kMaxPasses) break;
        const bool finishing = worst <= in.convergence;
        if (finishing) {
            if (best && !(worst <= 0.5 * best->worst)) {
                if (worst > best->worst) {
                    pass.copyFirst(best->pass, N);
                    conv = best->conv;
                    state.pressure = best->pressure;
                }
                break;
            }
            if (!best) best = std::make_unique<Best>();
            best->pass.copyFirst(pass, N);
            best->conv = conv;
            best->pressure = state.pressure;
            best->worst = worst;
        }
        ++passes;
        pass.start(N, qnet, qsup);
        if (passes == 1 && !state.resume)
            for (std::size_t z = 0; z < N; ++z)
                if (net.touched[z]) state.pressure[z] = kReference - rho[z] * kG * zh[z];
        // The flows of every path at the pressures of the pass, in the order
        // of the paths and their parts; then their sums in that order, where
        // the power-law leaks are worked out.
        Term* t = terms;
        for (const HourPath* hp = hourPaths; hp != hourEnd; ++hp) {
            const HourPath& h = *hp;
            if (h.between) {
                // Between two zones.
                double u = (h.pa + state.pressure[h.a]) - (h.pb + state.pressure[h.b]);
                if (h.window) u -= h.sillDrop;
                const auto a = static_cast<Term::Zone>(h.a), b = static_cast<Term::Zone>(h.b);
                forParts(u, h.hd, h.dhs, h.half, h.h, h.s, h.area, [&](double area, double dp) {
                    const Flow f = orifice(h.kr, area, dp, h.rhom);
                    *t++ = Term{f.q, f.dq, Term::Kind::Between, a, b};
                });
            } else {
                // Between the outdoors (or the ground side) and zone z.
                const auto z = static_cast<Term::Zone>(h.b);
                double u = h.pa - (h.pb + state.pressure[h.b]);
                if (std::fabs(u) < 1e-10) u = std::copysign(1e-10, u);
                const double c = h.leak;
                forParts(u, h.hd, h.dhs, h.half, h.h, h.s, h.area, [&](double area, double dp) {
                    if (std::fabs(dp) < kLinear)
                        *t++ = Term{dp * c * area * kLeakAtLinear / kLinear,
                                    c * area * kLeakAtLinear / kLinear, Term::Kind::Leak, z, z};
                    else
                        *t++ = Term{c * area, dp, Term::Kind::Power, z, z};
                });
                if (h.open)
                    forParts(u - h.sillDrop, h.hd, h.winDhs, h.winHalf, h.winH, h.s, h.winArea,
                             [&](double area, double dp) {
                                 const Flow f = orifice(h.kr, area, dp, h.rhom);
                                 *t++ = Term{f.q, f.dq, Term::Kind::Window, z, z};
                             });
            }
        }
        pass.add(terms, t);
        for (std::size_t z = 0; z < N; ++z)
            if (qnet[z] != 0.0 && !outdoorPath[z])
                throw zc::CalcError(kNoOutdoorPath, noOutdoorPathMessage(static_cast<int>(z) + 1));
        // The Newton step: J x = -RES, the pressures moved by 2/3 of it. The
        // row of a zone that keeps its pressure is 1 x = 0.
        std::array<double, kMaxZones> x;
        for (std::size_t i = 0; i < N; ++i) {
            conv[i] = std::fabs(pass.res[i]) / std::max(pass.gross[i], kFlowFloor);
            if (!net.anchored[i]) conv[i] = 0.0;
        }
        if (N == 1) {
            // One unknown: its value is the right-hand side over the slope.
            const double slope = net.anchored[0] ? pass.jac[0][0] : 1.0;
            if (slope == 0.0 || std::isnan(slope)) throw std::domain_error(kSingular);
            x[0] = (net.anchored[0] ? -pass.res[0] : 0.0) / slope;
        } else {
            // Row by row, decomposed and solved in place.
            std::array<double, kMaxZones * kMaxZones> a;
            std::array<int, kMaxZones> pivots;
            for (std::size_t i = 0; i < N; ++i) {
                x[i] = net.anchored[i] ? -pass.res[i] : 0.0;
                for (std::size_t j = 0; j < N; ++j)
                    a[i * N + j] = !net.anchored[i]  ? (i == j ? 1.0 : 0.0)
                                   : net.anchored[j] ? pass.jac[i][j]
                                                     : 0.0;
            }
            if (!zc::luDecompose(std::span<double>(a.data(), N * N), n, pivots))
                throw std::domain_error(kSingular);
            zc::luSolve(std::span<const double>(a.data(), N * N), n, pivots,
                        std::span<double>(x.data(), N));
        }
        const double step = state.resume && largest() <= in.convergence ? 1.0 : kDamping;
        for (std::size_t z = 0; z < N; ++z)
            if (net.anchored[z]) state.pressure[z] += step * x[z];
    }

    // 8. The results.
    const double perFt3h = zc::SORTCONV(perSecond, 1.0);  // m3/s of 1 ft3/h
    out.passes = passes;
    out.convergence = largest();
    out.windSpeed = wind;
    out.windDirection = in.windDirection;
    double totalVolume = 0;
    for (std::size_t a = 0; a < N; ++a) {
        for (std::size_t b = 0; b < N; ++b) {
            out.flowm[a][b] = pass.qzz[a][b] / perFt3h;
            if (a != b) out.flowm[a][b] += in.fanFlows[a][b];
        }
        out.flowm[a][N] = qsup[a] / perFt3h;
        out.vinf[a] = (pass.leakIn[a] + pass.winIn[a]) / perFt3h;
        out.netInflow[a] = pass.res[a];
        // The forced flows with the zone's fans from and to the outdoors.
        const double fanIn = zc::SORTCONV(perSecond, in.fanFlows[a][N]),
                     fanOut = zc::SORTCONV(perSecond, in.fanFlows[N][a]);
        ZoneFlows& f = out.zones[a];
        f.pressure = state.pressure[a];
        f.inForced = qsup[a] + fanIn;
        f.inWindow = pass.winIn[a];
        f.inLeak = pass.leakIn[a];
        f.inTotal = pass.qin[a] + fanIn;
        f.outForced = qsup[a] - qnet[a] + fanOut;
        f.outWindow = pass.winOut[a];
        f.outLeak = pass.leakOut[a];
        f.outTotal = f.outForced + f.outWindow + f.outLeak;
        out.total.inTotal += f.inTotal;
        out.total.inForced += f.inForced;
        out.total.inWindow += f.inWindow;
        out.total.inLeak += f.inLeak;
        out.total.outTotal += f.outTotal;
        out.total.outForced += f.outForced;
        out.total.outWindow += f.outWindow;
        out.total.outLeak += f.outLeak;
        totalVolume += net.vol[a];
    }
    if (totalVolume > 0) {
        out.hasExchange = true;
        out.exchange = 3.6 * out.total.inTotal / totalVolume;
    }
}

}  // namespace zqv::natvent
