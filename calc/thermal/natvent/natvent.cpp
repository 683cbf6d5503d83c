#include "calc/thermal/natvent/natvent.h"

#include <algorithm>
#include <cmath>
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

// The parts of an opening of area A and height H (slope S) below and above
// its neutral plane, with the pressure difference U at its bottom and the
// stack gradient D: PART(area, difference) for each part of some area, the
// difference at the part's mid-height. HD is D / 2, DHS is D H S and HALF
// (D / 2) H S: the difference over the lower half of an opening without a
// neutral plane in it, whose only part is the whole opening: WHOLE(difference)
// (the path's values of the whole area are worked out once for the hour).
template <class Part, class Whole>
void forParts(double u, double hd, double dhs, double half, double h, double s, double a,
              Part&& part, Whole&& whole) {
    const double top = u - dhs;
    if (((u > 0 && top < 0) || (u < 0 && top > 0)) && std::fabs(u - top) > 1e-5) {
        const double c = u / (u - top);
        if (c != 1.0) {
            const double a1 = c * a, a2 = (1.0 - c) * a;
            const double dp1 = u - c * hd * h * s, dp2 = u - (c + 1.0) * hd * h * s;
            if (a1 > 0) part(a1, dp1);
            if (a2 > 0) part(a2, dp2);
            return;
        }
    }
    // The share below the neutral plane is 1: the area is A, the lower
    // part's difference U - 1 (D / 2) H S, the upper part has no area.
    if (a > 0) whole(u - half);
}

// What the flow through an opening of area A needs, with KR = Cd sqrt(2 /
// rhom) of the opening: K = KR A, Cd A, K / 2 and the linear flow's
// derivative K / sqrt(kLinear).
struct Orifice {
    double k, cda, halfK, linear;
};
Orifice orificeOf(double kr, double a) {
    const double k = kr * a;
    return {k, kCd * a, 0.5 * k, k * kSqrtInvLinear};
}

// The flow through the opening O at the pressure difference DP (density
// RHOM) into SINK: linear below kLinear (SINK.flow with the signed flow),
// else Cd A sqrt(2 |dp| / rhom) with the derivative K / (2 sqrt(|dp|)),
// SINK.forward for a positive DP and SINK.back for a negative one with the
// flow's magnitude (SINK.flow with the flow's sign made that of DP when DP
// is neither).
template <class Sink>
void orificeFlow(const Orifice& o, double dp, double rhom, Sink&& sink) {
    if (std::fabs(dp) < kLinear) {
        sink.flow(dp * o.k * kSqrtInvLinear, o.linear);
        return;
    }
    const double m = std::fabs(dp);
    const double q = o.cda * std::sqrt(2.0 * m / rhom), dq = o.halfK / std::sqrt(m);
    if (dp > 0)
        sink.forward(q, dq);
    else if (dp < 0)
        sink.back(q, dq);
    else
        sink.flow(std::copysign(q, dp), dq);
}

// The sums of one pass.
struct Pass {
    // Set for the first N zones only (start): the flows touch no others.
    std::array<double, kMaxZones> res, qin;
    std::array<double, kMaxZones> gross;  // the sum of the magnitudes of each zone's flows
    std::array<double, kMaxZones> leakIn, leakOut, winIn, winOut;
    std::array<std::array<double, kMaxZones>, kMaxZones> jac, qzz;

    // The sums of a network of N zones from the forced flows. Of the
    // derivatives and zone-to-zone flows one zone has one entry; the rows
    // of more are cleared whole, a fixed length in a few stores.
    void start(std::size_t n, const std::array<double, kMaxZones>& qnet,
               const std::array<double, kMaxZones>& qsup) {
        if (n == 1) {
            startZone(0, qnet[0], qsup[0]);
            jac[0][0] = qzz[0][0] = 0.0;
            return;
        }
        for (std::size_t z = 0; z < n; ++z) {
            startZone(z, qnet[z], qsup[z]);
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
    // The sums of the first N zones of FROM (of one zone's derivatives and
    // zone-to-zone flows the one entry that start() sets).
    void copyFirst(const Pass& from, std::size_t n) {
        for (std::size_t z = 0; z < n; ++z) {
            res[z] = from.res[z];
            qin[z] = from.qin[z];
            gross[z] = from.gross[z];
            leakIn[z] = from.leakIn[z];
            leakOut[z] = from.leakOut[z];
            winIn[z] = from.winIn[z];
            winOut[z] = from.winOut[z];
            if (n == 1) {
                jac[0][0] = from.jac[0][0];
                qzz[0][0] = from.qzz[0][0];
            } else {
                jac[z] = from.jac[z];
                qzz[z] = from.qzz[z];
            }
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
    // The same for a flow of magnitude Q from side 1 to side 2. (Taking Q
    // from zone b's sum leaves the sum as it is when Q is 0.)
    void forward(std::size_t a, std::size_t b, double q, double dq) {
        res[a] -= q;
        res[b] += q;
        gross[a] += q;
        gross[b] += q;
        jac[a][a] -= dq;
        jac[b][b] -= dq;
        jac[a][b] += dq;
        jac[b][a] += dq;
        if (q > 0) qzz[b][a] += q;
    }
    // The same for a flow of magnitude Q from side 2 to side 1 (between()
    // with -Q: subtracting -Q is adding Q).
    void back(std::size_t a, std::size_t b, double q, double dq) {
        res[a] += q;
        res[b] -= q;
        gross[a] += q;
        gross[b] += q;
        jac[a][a] -= dq;
        jac[b][b] -= dq;
        jac[a][b] += dq;
        jac[b][a] += dq;
        qzz[a][b] += q;
    }
    // The sums of zone Z from its net forced inflow QNET and supply QSUP
    // (its derivatives and zone-to-zone flows apart).
    void startZone(std::size_t z, double qnet, double qsup) {
        res[z] = qnet;
        qin[z] = qsup;
        gross[z] = qsup + std::fabs(qsup - qnet);
        leakIn[z] = leakOut[z] = winIn[z] = winOut[z] = 0.0;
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
    // The same for a flow of magnitude Q into zone Z through a window
    // (WINDOW) or a leak. (Taking Q from the outflow leaves it as it is
    // when Q is 0.)
    template <bool Window>
    void inflow(std::size_t z, double q, double dq) {
        res[z] += q;
        gross[z] += q;
        jac[z][z] -= dq;
        if (q > 0) {
            (Window ? winIn : leakIn)[z] += q;
            qin[z] += q;
        }
    }
    // The same for a flow of magnitude Q out of zone Z (fromOutdoors() with
    // -Q: adding -Q is subtracting Q).
    template <bool Window>
    void outflow(std::size_t z, double q, double dq) {
        res[z] -= q;
        gross[z] += q;
        jac[z][z] -= dq;
        (Window ? winOut : leakOut)[z] += q;
    }
};

// The sinks of orificeFlow: between zones A and B of PASS, and from the
// outdoors into zone Z of PASS through a window.
struct BetweenZones {
    Pass& pass;
    std::size_t a, b;
    void flow(double q, double dq) { pass.between(a, b, q, dq); }
    void forward(double q, double dq) { pass.forward(a, b, q, dq); }
    void back(double q, double dq) { pass.back(a, b, q, dq); }
};
struct ThroughWindow {
    Pass& pass;
    std::size_t z;
    void flow(double q, double dq) { pass.fromOutdoors(z, q, dq, true); }
    void forward(double q, double dq) { pass.inflow<true>(z, q, dq); }
    void back(double q, double dq) { pass.outflow<true>(z, q, dq); }
};

// A leak of C A (CA) from the outdoors into zone Z (0-based) at the
// difference DP into PASS: below kLinear linear, C A (0.001 / 50)^0.65 dp /
// 0.001 (the flow from DP, C and A; LINEAR its derivative), above it on the
// power law C A (|dp| / 50)^0.65, whose derivative 0.65 C A |dp|^-0.35 /
// 50^0.65 is 0.65 Q / |dp|.
void leakFlow(Pass& pass, std::size_t z, double c, double area, double ca, double linear,
              double dp) {
    if (std::fabs(dp) < kLinear) {
        pass.fromOutdoors(z, dp * c * area * kLeakAtLinear / kLinear, linear, false);
        return;
    }
    // The side the flow goes to is told before its power law is worked
    // out, so that the difference need not be kept through it.
    const double m = std::fabs(dp);
    const auto flow = [&] { return ca * std::exp(kLeakExponent * std::log(m / 50.0)); };
    if (dp > 0) {
        const double q = flow();
        pass.inflow<false>(z, q, kLeakExponent * q / m);
    } else if (dp < 0) {
        const double q = flow();
        pass.outflow<false>(z, q, kLeakExponent * q / m);
    } else {
        const double q = flow();
        pass.fromOutdoors(z, std::copysign(q, dp), kLeakExponent * q / m, false);
    }
}

// What a path carries in the hour, for every pass: its opening, the stack
// gradient, the pressure terms that do not change from pass to pass, and the
// network's values of the path that the passes read (so that they read one
// array).
struct HourPath {
    bool between;  // as the network's path
    bool open;     // an open window from the outdoors (else the window's values are not set)
    std::size_t a, b;
    double pa, pb;  // between zones: the static terms of both sides; from outdoors: the outdoor
                    // term and the zone's
    // A window's sill: its part of the difference (between zones without a
    // window +0, which leaves the difference as it is).
    double sillDrop;
    double hd;         // half the stack gradient
    double dhs, half;  // the stack gradient's difference over the height, and over its lower half
    double h, s;
    double area;      // of the opening or the leak, m2
    double rhom, kr;  // mean density, Cd sqrt(2 / rhom)
    Orifice opening;  // between zones: the opening's whole area
    // From outdoors: the leakage coefficient C, C A and the derivative of
    // the linear flow of the whole area.
    double leak, leakCA, leakLinear;
    double winH, winArea, winDhs, winHalf;  // an open window from the outdoors
    Orifice win;                            // its whole area
};

// COUNT values of T, on the stack while they fit in STACK (the values are
// not initialised).
template <class T, std::size_t Stack>
class Scratch {
  public:
    explicit Scratch(std::size_t count) {
        if (count > Stack) {
            heap_.resize(count);
            data_ = heap_.data();
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* data() { return data_; }

  private:
    std::array<T, Stack> stack_;
    std::vector<T> heap_;
    T* data_ = stack_.data();
};

// ---------------------------------------------------------------- the network

// Stops with zc::FatalError for a zone count outside 1 to kMaxZones and for
// an element of IN that names a zone beyond the count, or a zone on side 1
// and the outdoors on side 2.
void checkZones(const Input& in) {
    const int n = in.nzone;
    if (n < 1 || n > kMaxZones)
        throw zc::FatalError("Natural ventilation: " + std::to_string(n) + " zones (1 to " +
                             std::to_string(kMaxZones) + " are possible)");
    for (std::size_t p = 0; p < in.elements.size(); ++p) {
        const Element& e = in.elements[p];
        if (e.zone1 > n || e.zone2 > n || (e.zone1 >= 1 && e.zone2 < 1))
            throw zc::FatalError("Natural ventilation: element " + std::to_string(p + 1) +
                                 " lies between zones " + std::to_string(e.zone1) + " and " +
                                 std::to_string(e.zone2) + " of a case of " + std::to_string(n) +
                                 " zones");
    }
}

// The elements of IN that carry an openable window (form 3), and those
// after them, which describe the window and are no path themselves.
struct WindowElements {
    std::vector<bool> hasWindow, isWindowOf;
};
WindowElements windowElements(const Input& in) {
    const std::size_t ne = in.elements.size();
    WindowElements w{std::vector<bool>(ne, false), std::vector<bool>(ne, false)};
    for (std::size_t p = 0; p + 1 < ne; ++p) {
        if (w.isWindowOf[p]) continue;
        if (std::fabs(in.elements[p].form - 3.0) < 0.5) {
            w.hasWindow[p] = true;
            w.isWindowOf[p + 1] = true;
        }
    }
    return w;
}

// The reference height of the building (m) from the elements of IN that are
// paths (not ISWINDOWOF): the highest corner and the height of its element
// above it (of the elements with that corner, the highest, so that their
// order does not matter).
double referenceHeight(const Input& in, const std::vector<bool>& isWindowOf) {
    double href = 0;
    bool found = false;
    double zmax = 0;
    for (std::size_t p = 0; p < in.elements.size(); ++p) {
        if (isWindowOf[p]) continue;
        const Element& e = in.elements[p];
        const double z = toMetres(e.cornerHeight), top = z + toMetres(e.height) * std::sin(e.tilt);
        if (!found || z > zmax || (z == zmax && top > href)) {
            found = true;
            zmax = z;
            href = top;
        }
    }
    return href;
}

// The factor from the climate's wind to the wind at the reference height
// HREF (m) for the terrain class TERRAIN (1 to 4; any other keeps the
// climate's wind), into NET.windAtHeight and NET.windFactor.
void windFactor(int terrain, double href, Network& net) {
    static constexpr double K[5] = {1.0, 0.448, 0.717, 1.0, 1.557};
    static constexpr double A[5] = {0.0, 0.33, 0.22, 0.14, 0.10};
    if (terrain >= 1 && terrain <= 4) {
        net.windAtHeight = true;
        net.windFactor = K[terrain] * std::pow(std::max(href, 0.0) / 10.0, A[terrain]);
    }
}

// The zones that a path of IN (not ISWINDOWOF) touches, and those that the
// paths tie to the outdoors directly or through other zones, into
// NET.touched and NET.anchored (the others have no defined pressure and
// keep theirs).
void anchoredZones(const Input& in, const std::vector<bool>& isWindowOf, Network& net) {
    const std::size_t ne = in.elements.size();
    for (std::size_t p = 0; p < ne; ++p) {
        if (isWindowOf[p]) continue;
        const Element& e = in.elements[p];
        if (e.zone1 >= 1) net.touched[static_cast<std::size_t>(e.zone1 - 1)] = true;
        if (e.zone2 >= 1) net.touched[static_cast<std::size_t>(e.zone2 - 1)] = true;
        if (e.zone1 <= 0 && e.zone2 >= 1)
            net.anchored[static_cast<std::size_t>(e.zone2 - 1)] = true;
    }
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t p = 0; p < ne; ++p) {
            if (isWindowOf[p]) continue;
            const Element& e = in.elements[p];
            if (e.zone1 < 1) continue;
            bool& a = net.anchored[static_cast<std::size_t>(e.zone1 - 1)];
            bool& b = net.anchored[static_cast<std::size_t>(e.zone2 - 1)];
            if (a != b) {
                a = b = true;
                grown = true;
            }
        }
    }
}

// The path of element P of IN with its window WIN (none: null), in SI: an
// opening between zones with the leak as its area, or from the outdoors a
// leak of the element's area with its coefficient, at least kMinLeak.
Network::Path elementPath(const Input& in, std::size_t p, const Element* win) {
    const Element& e = in.elements[p];
    Network::Path path;
    path.element = static_cast<int>(p);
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
    return path;
}

// ---------------------------------------------------------------- the hour's values

// The operation values of the hour in SI: per zone the forced supply, the
// supply less the exhaust (m3/s) and the window opening (a fraction).
struct Operation {
    std::array<double, kMaxZones> qsup{}, qnet{}, fopen{};
};

// The operation values of the first N zones from the schedules' supply,
// exhaust (l/s) and window opening (percent) of IN.
Operation operationValues(const Input& in, std::size_t n) {
    Operation op;
    for (std::size_t z = 0; z < n; ++z) {
        op.qsup[z] = in.supply[z] / 1000.0;
        op.qnet[z] = (in.supply[z] - in.exhaust[z]) / 1000.0;
        op.fopen[z] = in.windowOpening[z] / 100.0;
    }
    return op;
}

// The heat exchanger's exhaust data of N zones: the outdoor air that the
// forced supply OP and the fans of IN bring in, the zone air that the forced
// exhaust and the fans take out, and its exhaust-weighted temperature, into
// OUT.exhfac (exhaust over supply, at most 1) and OUT.texh.
void exhaustData(const Input& in, const Operation& op, std::size_t n, Result& out) {
    const zc::SortconvUnit& perSecond = cubicMetresPerSecond();
    double S = 0, E = 0, TE = 0;
    for (std::size_t z = 0; z < n; ++z) {
        const double exhaust =
            (op.qsup[z] - op.qnet[z]) + zc::SORTCONV(perSecond, in.fanFlows[n][z]);
        S += op.qsup[z] + zc::SORTCONV(perSecond, in.fanFlows[z][n]);
        E += exhaust;
        TE += exhaust * in.zoneTemp[z];
    }
    if (S > 0) {
        out.exhfac = std::min(1.0, E / S);
        if (E > 0) out.texh = TE / E;
    }
}

// The opening of the pair of zones A and B (0-based) of N as a fraction,
// from the schedule's pair columns of IN: (1,2), (1,3), ..., (1,N), (2,3),
// ...; pairs beyond them stay shut.
double pairOpening(const Input& in, std::size_t n, std::size_t a, std::size_t b) {
    if (a == b) return 0.0;
    const std::size_t i = std::min(a, b), j = std::max(a, b);
    const std::size_t column = i * (2 * n - i - 1) / 2 + (j - i - 1);
    return column < static_cast<std::size_t>(kPairColumns) ? in.pairOpening[column] / 100.0 : 0.0;
}

// The air of the hour in SI: each zone's temperature (C) and density, the
// outdoor air's and the daily mean temperature (C).
struct HourAir {
    std::array<double, kMaxZones> tz{}, rho{};
    double tout = 0, tmean = 0;
};

// The air of the first N zones and the outdoors from the temperatures (F) of IN.
HourAir hourAir(const Input& in, std::size_t n) {
    HourAir air;
    for (std::size_t z = 0; z < n; ++z) {
        air.tz[z] = zc::SORTCONV(celsius(), in.zoneTemp[z]);
        air.rho[z] = zc::AIRDENS(air.tz[z]);
    }
    air.tout = zc::SORTCONV(celsius(), in.outdoorTemp);
    air.tmean = zc::SORTCONV(celsius(), in.outdoorMean);
    return air;
}

// The wind at the building: its speed (m/s) and the unit vector it blows
// along in the building's axes.
struct Wind {
    double speed = 0, wx = 0, wy = 0;
};

// The wind of IN at the reference height of NET, its direction turned by the
// building's rotation.
Wind windAtBuilding(const Input& in, const Network& net) {
    Wind w;
    w.speed = net.windAtHeight ? net.windFactor * in.windSpeed : in.windSpeed;
    const double angle = zc::RADIANER(in.windDirection + in.rotation - 180.0);
    w.wx = std::cos(angle);
    w.wy = -std::sin(angle);
    return w;
}

// What the paths give the zones in the hour: the pairs that an opening
// connects and the zones with a path to the outdoors.
struct Links {
    std::array<std::array<bool, kMaxZones>, kMaxZones> connected{};
    std::array<bool, kMaxZones> outdoorPath{};
};

// The hour's opening of the path P between two of N zones (its window opened
// by the pair's schedule, at least kMinArea), the mean density and the
// static pressures of both sides at its bottom from AIR, into H; an opening
// above kMinArea connects the zones in LINKS. Returns the stack gradient.
double interiorPath(const Input& in, std::size_t n, const Network::Path& p, const HourAir& air,
                    const std::array<double, kMaxZones>& zh, HourPath& h, Links& links) {
    const std::size_t a = p.a, b = p.b;
    double area = p.area;
    if (p.window) area = std::max(p.area, p.winArea * pairOpening(in, n, a, b));
    if (area < kMinArea)
        area = kMinArea;
    else
        links.connected[a][b] = links.connected[b][a] = true;
    h.area = area;
    h.rhom = 0.5 * (air.rho[a] + air.rho[b]);
    const double tm = 0.5 * (air.tz[a] + air.tz[b]);
    const double D = h.rhom * kG * (air.tz[b] - air.tz[a]) / (tm + 273.15);
    h.pa = (zh[a] - p.zbot) * air.rho[a] * kG;
    h.pb = (zh[b] - p.zbot) * air.rho[b] * kG;
    h.sillDrop = p.window ? p.sill * D * p.s : 0.0;
    h.open = false;
    return D;
}

// The hour's path P from the outdoors (or the ground side) into its zone:
// the mean density, the outdoor side's wind and static pressure at its
// bottom from the element's normal in IN and WIND, the zone's from AIR, and
// the window opened by OP, into H; a leak that is an outdoor path and an
// open window give the zone one in LINKS. Returns the stack gradient.
double exteriorPath(const Input& in, const Network::Path& p, const Operation& op,
                    const HourAir& air, const std::array<double, kMaxZones>& zh, const Wind& wind,
                    HourPath& h, Links& links) {
    const std::size_t z = p.b;
    const double to = p.ground ? air.tmean : air.tout;
    const double rhoOut = zc::AIRDENS(to);
    if (p.leakPath) links.outdoorPath[z] = true;
    const auto& normal = in.elements[static_cast<std::size_t>(p.element)].normal;
    const double d = normal[0] * wind.wx + normal[1] * wind.wy;
    double cp = 0.65 * d * std::fabs(d);
    if (std::fabs(cp) < 1e-5) cp = 0.0;
    h.area = p.area;
    h.rhom = 0.5 * (rhoOut + air.rho[z]);
    const double tm = 0.5 * (to + air.tz[z]);
    const double D = h.rhom * kG * (air.tz[z] - to) / (tm + 273.15);
    h.pa = 0.5 * rhoOut * wind.speed * wind.speed * cp + kReference - p.zbot * rhoOut * kG;
    h.pb = (zh[z] - p.zbot) * air.rho[z] * kG;
    h.open = p.window && op.fopen[z] > 0;
    if (h.open) {
        links.outdoorPath[z] = true;
        h.winArea = p.winArea * op.fopen[z];
        h.sillDrop = p.sill * D * p.s;
        h.winDhs = D * p.winH * p.s;
        h.winHalf = D / 2.0 * p.winH * p.s;
    }
    return D;
}

// What the path P of NET carries in every pass of the hour (interiorPath,
// exteriorPath) with the opening's coefficient and the stack gradient's
// terms over its height, into H and LINKS.
void hourPath(const Input& in, const Network& net, const Network::Path& p, const Operation& op,
              const HourAir& air, const Wind& wind, HourPath& h, Links& links) {
    h.between = p.between;
    h.a = p.a;
    h.b = p.b;
    h.h = p.h;
    h.s = p.s;
    h.leak = p.leak;
    h.winH = p.winH;
    const double D =
        p.between ? interiorPath(in, static_cast<std::size_t>(net.nzone), p, air, net.zh, h, links)
                  : exteriorPath(in, p, op, air, net.zh, wind, h, links);
    h.kr = kCd * std::sqrt(2.0 / h.rhom);
    h.hd = D / 2.0;
    h.dhs = D * p.h * p.s;
    h.half = h.hd * p.h * p.s;
    // The values of the whole area (the parts about a neutral plane have their own).
    if (p.between) {
        h.opening = orificeOf(h.kr, h.area);
    } else {
        h.leakCA = h.leak * h.area;
        h.leakLinear = h.leak * h.area * kLeakAtLinear / kLinear;
        if (h.open) h.win = orificeOf(h.kr, h.winArea);
    }
}

// The outdoor paths of N zones spread through the connected zones until
// none is added, in LINKS.outdoorPath.
void spreadOutdoorPaths(std::size_t n, Links& links) {
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = 0; b < n; ++b)
                if (links.connected[a][b] && links.outdoorPath[b] && !links.outdoorPath[a]) {
                    links.outdoorPath[a] = true;
                    grown = true;
                }
    }
}

// ---------------------------------------------------------------- the passes

// The starting pressures of a call: every zone of NET that an element
// touches at the outdoor pressure at height 0 less the weight of its air up
// to its reference height (densities of AIR), into STATE.pressure.
void startingPressures(const Network& net, std::size_t n, const HourAir& air, State& state) {
    for (std::size_t z = 0; z < n; ++z)
        if (net.touched[z]) state.pressure[z] = kReference - air.rho[z] * kG * net.zh[z];
}

// The zone Z of a path (0-based); in a network of one zone every path's
// zones are that zone, known without reading them.
template <bool OneZone>
std::size_t zoneOf(std::size_t z) {
    return OneZone ? 0 : z;
}

// The flows of the interior path H at the zone pressures P: the parts of its
// opening about the neutral plane, orifice flows from side 1 to side 2, into
// the sums of PASS.
template <bool OneZone>
void interiorFlows(const HourPath& h, const std::array<double, kMaxZones>& p, Pass& pass) {
    const std::size_t a = zoneOf<OneZone>(h.a), b = zoneOf<OneZone>(h.b);
    const double u = (h.pa + p[a]) - (h.pb + p[b]) - h.sillDrop;
    const double kr = h.kr, rhom = h.rhom;
    BetweenZones sink{pass, a, b};
    forParts(
        u, h.hd, h.dhs, h.half, h.h, h.s, h.area,
        [&](double area, double dp) { orificeFlow(orificeOf(kr, area), dp, rhom, sink); },
        [&](double dp) { orificeFlow(h.opening, dp, rhom, sink); });
}

// The leak flows of the exterior path H at the difference U at its bottom:
// the parts of its area about the neutral plane, linear below kLinear and on
// the power law above it, into the sums of PASS.
template <bool OneZone>
void leakFlows(const HourPath& h, double u, Pass& pass) {
    const std::size_t z = zoneOf<OneZone>(h.b);
    const double c = h.leak;
    forParts(
        u, h.hd, h.dhs, h.half, h.h, h.s, h.area,
        [&](double area, double dp) {
            leakFlow(pass, z, c, area, c * area, c * area * kLeakAtLinear / kLinear, dp);
        },
        [&](double dp) { leakFlow(pass, z, c, h.area, h.leakCA, h.leakLinear, dp); });
}

// The flows of the open window of the exterior path H at the difference U
// at the path's bottom: the parts of the window about the neutral plane,
// orifice flows, into the sums of PASS.
template <bool OneZone>
void windowFlows(const HourPath& h, double u, Pass& pass) {
    const double kr = h.kr, rhom = h.rhom;
    ThroughWindow sink{pass, zoneOf<OneZone>(h.b)};
    forParts(
        u - h.sillDrop, h.hd, h.winDhs, h.winHalf, h.winH, h.s, h.winArea,
        [&](double area, double dp) { orificeFlow(orificeOf(kr, area), dp, rhom, sink); },
        [&](double dp) { orificeFlow(h.win, dp, rhom, sink); });
}

// The flows of the exterior path H at the zone pressures P: its leak and
// its open window (leakFlows, windowFlows) at the difference between the
// outdoor side and the zone at its bottom, at least 1e-10 in size, into the
// sums of PASS.
template <bool OneZone>
void exteriorFlows(const HourPath& h, const std::array<double, kMaxZones>& p, Pass& pass) {
    double u = h.pa - (h.pb + p[zoneOf<OneZone>(h.b)]);
    if (std::fabs(u) < 1e-10) u = std::copysign(1e-10, u);
    // Without an open window the difference is done with once the leak
    // has it.
    if (!h.open) {
        leakFlows<OneZone>(h, u, pass);
        return;
    }
    leakFlows<OneZone>(h, u, pass);
    windowFlows<OneZone>(h, u, pass);
}

// The flows of the paths FIRST to END at the zone pressures P in their order
// (interiorFlows, exteriorFlows), into the sums of PASS in that order. All
// of it is one function (flatten): the parts' flows inline, each pass's
// hottest code without calls but the power law's.
template <bool OneZone>
[[gnu::noinline, gnu::flatten]] void pathFlows(const HourPath* first, const HourPath* end,
                                               const std::array<double, kMaxZones>& p, Pass& pass) {
    for (const HourPath* h = first; h != end; ++h)
        h->between ? interiorFlows<OneZone>(*h, p, pass) : exteriorFlows<OneZone>(*h, p, pass);
}

// Stops with kNoOutdoorPath for the first of N zones whose forced flows of
// OP differ and that has no path to the outdoors in LINKS.
void requireOutdoorPaths(const Operation& op, const Links& links, std::size_t n) {
    for (std::size_t z = 0; z < n; ++z)
        if (op.qnet[z] != 0.0 && !links.outdoorPath[z])
            throw zc::CalcError(kNoOutdoorPath, noOutdoorPathMessage(static_cast<int>(z) + 1));
}

// The balance test's measure of every zone of NET: its net inflow of PASS
// over the flows through it (at least kFlowFloor), 0 for a zone that keeps
// its pressure, into CONV. Returns the largest (as largest() finds it).
double balanceMeasures(const Pass& pass, const Network& net, std::size_t n,
                       std::array<double, kMaxZones>& conv) {
    double worst = 0;
    for (std::size_t i = 0; i < n; ++i) {
        conv[i] = std::fabs(pass.res[i]) / std::max(pass.gross[i], kFlowFloor);
        if (!net.anchored[i]) conv[i] = 0.0;
        if (i == 0 || worst < conv[i]) worst = conv[i];
    }
    return worst;
}

// The largest measure of CONV over N zones.
double largest(const std::array<double, kMaxZones>& conv, std::size_t n) {
    return *std::max_element(conv.begin(), conv.begin() + static_cast<std::ptrdiff_t>(n));
}

// The solution of the two equations A X = X (A row by row) in X: the
// operations of zc::luDecompose and zc::luSolve for the order 2, in their
// order (partial pivoting, the elimination left out for a zero multiplier
// of it). Throws std::domain_error when a pivot is 0 or not a number.
void twoZoneStep(const std::array<double, kMaxZones * kMaxZones>& a,
                 std::array<double, kMaxZones>& x) {
    double a00 = a[0], a01 = a[1], a10 = a[2], a11 = a[3];
    if (std::fabs(a10) > std::fabs(a00)) {
        std::swap(a00, a10);
        std::swap(a01, a11);
        std::swap(x[0], x[1]);
    }
    if (a00 == 0.0 || std::isnan(a00)) throw std::domain_error(kSingular);
    const double l = -a10 / a00;
    if (a01 != 0.0) a11 += l * a01;
    if (a11 == 0.0 || std::isnan(a11)) throw std::domain_error(kSingular);
    x[1] += l * x[0];
    x[1] /= a11;
    x[0] -= a01 * x[1];
    x[0] /= a00;
}

// The Newton step of the N zones of NET: the pressure changes X that solve
// J X = -RES with the derivatives and net inflows of PASS, 0 for a zone
// that keeps its pressure, into X. Throws std::domain_error when J is
// singular.
void newtonStep(const Pass& pass, const Network& net, std::size_t N,
                std::array<double, kMaxZones>& x) {
    const int n = static_cast<int>(N);
    if (N == 1) {
        // One unknown: its value is the right-hand side over the slope.
        const double slope = net.anchored[0] ? pass.jac[0][0] : 1.0;
        if (slope == 0.0 || std::isnan(slope)) throw std::domain_error(kSingular);
        x[0] = (net.anchored[0] ? -pass.res[0] : 0.0) / slope;
        return;
    }
    // Row by row, decomposed and solved in place; the row of a zone that
    // keeps its pressure is 1 x = 0.
    std::array<double, kMaxZones * kMaxZones> a;
    std::array<int, kMaxZones> pivots;
    for (std::size_t i = 0; i < N; ++i) {
        x[i] = net.anchored[i] ? -pass.res[i] : 0.0;
        for (std::size_t j = 0; j < N; ++j)
            a[i * N + j] = !net.anchored[i]  ? (i == j ? 1.0 : 0.0)
                           : net.anchored[j] ? pass.jac[i][j]
                                             : 0.0;
    }
    if (N == 2) {
        twoZoneStep(a, x);
        return;
    }
    if (!zc::luDecompose(std::span<double>(a.data(), N * N), n, pivots))
        throw std::domain_error(kSingular);
    zc::luSolve(std::span<const double>(a.data(), N * N), n, pivots,
                std::span<double>(x.data(), N));
}

// The pressures of STATE moved by STEP times the Newton step X in every zone
// of NET that is tied to the outdoors.
void movePressures(const std::array<double, kMaxZones>& x, double step, const Network& net,
                   std::size_t n, State& state) {
    for (std::size_t z = 0; z < n; ++z)
        if (net.anchored[z]) state.pressure[z] += step * x[z];
}

// The iteration of one call: the sums of the last pass, every zone's
// balance measure and the passes made.
struct Iteration {
    Pass pass;
    std::array<double, kMaxZones> conv;
    double worst = 1;  // the largest of conv, of the last pass
    int passes = 0;
};

// The best pass of a call's finish (full Newton steps): its sums, measures
// and pressures, and its largest measure.
struct Best {
    Pass pass;
    std::array<double, kMaxZones> conv, pressure;
    double worst;
};

// A pass of the finish whose largest measure is WORST, of N zones: false
// when it does not halve the best pass's so far, with the better of the two
// left in IT and STATE.pressure; else true with the pass kept as the best
// in STORE, and BEST pointing at it (BEST is null until the first is kept).
bool keepFinishing(double worst, std::size_t n, Iteration& it, State& state, Best& store,
                   const Best*& best) {
    if (best && !(worst <= 0.5 * best->worst)) {
        if (worst > best->worst) {
            it.pass.copyFirst(best->pass, n);
            it.conv = best->conv;
            state.pressure = best->pressure;
        }
        return false;
    }
    store.pass.copyFirst(it.pass, n);
    store.conv = it.conv;
    store.pressure = state.pressure;
    store.worst = worst;
    best = &store;
    return true;
}

// One pass at the pressures of STATE: the flows of the paths FIRST to END
// summed in their order from the forced flows OP (pathFlows), the
// balance measures, and the pressures moved by the Newton step (damped
// unless a resumed call is within IN's convergence), into IT and STATE.
// The first pass requires the outdoor paths of LINKS where the forced flows
// differ (they stay the same through the call) and, unless the call
// resumes, sets the starting pressures. ZONES: the count of NET's zones
// when it is one of those known to every loop over the zones (1 or 2), else
// 0.
template <std::size_t Zones>
void pressurePass(const Input& in, const Network& net, const Operation& op, const HourAir& air,
                  const HourPath* first, const HourPath* end, const Links& links, Iteration& it,
                  State& state) {
    const std::size_t N = Zones ? Zones : static_cast<std::size_t>(net.nzone);
    ++it.passes;
    it.pass.start(N, op.qnet, op.qsup);
    if (it.passes == 1) {
        if (!state.resume) startingPressures(net, N, air, state);
        requireOutdoorPaths(op, links, N);
    }
    pathFlows<Zones == 1>(first, end, state.pressure, it.pass);
    it.worst = balanceMeasures(it.pass, net, N, it.conv);
    std::array<double, kMaxZones> x;
    newtonStep(it.pass, net, N, x);
    const double step = state.resume && it.worst <= in.convergence ? 1.0 : kDamping;
    movePressures(x, step, net, N, state);
}

// The passes of the call until every zone balances within IN's convergence
// or kMaxPasses have run (pressurePass). A call that resumes (one of the
// passes of an hour's heat balance) goes on with full Newton steps towards
// kFinish while each at least halves the largest imbalance, and keeps the
// best of those passes (keepFinishing): its flows then follow the zone
// temperatures smoothly, far below what the heat balance can notice,
// instead of stepping wherever the count of damped steps changes. Into IT
// and STATE.pressure. ZONES: as pressurePass.
template <std::size_t Zones>
void balancePressures(const Input& in, const Network& net, const Operation& op, const HourAir& air,
                      const HourPath* first, const HourPath* end, const Links& links, Iteration& it,
                      State& state) {
    const std::size_t N = Zones ? Zones : static_cast<std::size_t>(net.nzone);
    it.conv.fill(1.0);
    it.worst = 1.0;
    it.pass.clear(N);
    it.passes = 0;
    Best store;  // the finish's best pass, from its first pass on (HAVEBEST)
    const Best* best = nullptr;
    const double target = state.resume ? std::min(kFinish, in.convergence) : in.convergence;
    for (;;) {
        const double worst = it.worst;
        if (worst <= target || it.passes >= kMaxPasses) break;
        if (worst <= in.convergence && !keepFinishing(worst, N, it, state, store, best)) break;
        pressurePass<Zones>(in, net, op, air, first, end, links, it, state);
    }
}

// ---------------------------------------------------------------- the results

// The flows for the thermal program from the last pass IT (m3/s) in ft3/h:
// the zone-to-zone flows with the fan flows of IN between zones, and the
// forced supply of OP from the outdoors, into OUT.flowm; the inflow from the
// outdoors through leaks and windows into OUT.vinf; the net inflows into
// OUT.netInflow.
void thermalFlows(const Input& in, const Network& net, const Operation& op, const Iteration& it,
                  Result& out) {
    const std::size_t N = static_cast<std::size_t>(net.nzone);
    const double perFt3h = zc::SORTCONV(cubicMetresPerSecond(), 1.0);  // m3/s of 1 ft3/h
    for (std::size_t a = 0; a < N; ++a) {
        for (std::size_t b = 0; b < N; ++b) {
            out.flowm[a][b] = it.pass.qzz[a][b] / perFt3h;
            if (a != b) out.flowm[a][b] += in.fanFlows[a][b];
        }
        out.flowm[a][N] = op.qsup[a] / perFt3h;
        out.vinf[a] = (it.pass.leakIn[a] + it.pass.winIn[a]) / perFt3h;
        out.netInflow[a] = it.pass.res[a];
    }
}

// The air-flow table's values: every zone's pressure of STATE and its flows
// from and to the outdoors of the last pass IT with the forced flows of OP
// and the zone's fans from and to the outdoors of IN (m3/s), their sums
// over the zones, and the air change from the inflow and the volumes of NET,
// into OUT.zones, OUT.total and OUT.exchange.
void airFlowTable(const Input& in, const Network& net, const Operation& op, const Iteration& it,
                  const State& state, Result& out) {
    const std::size_t N = static_cast<std::size_t>(net.nzone);
    const zc::SortconvUnit& perSecond = cubicMetresPerSecond();
    double totalVolume = 0;
    for (std::size_t a = 0; a < N; ++a) {
        const double fanIn = zc::SORTCONV(perSecond, in.fanFlows[a][N]),
                     fanOut = zc::SORTCONV(perSecond, in.fanFlows[N][a]);
        ZoneFlows& f = out.zones[a];
        f.pressure = state.pressure[a];
        f.inForced = op.qsup[a] + fanIn;
        f.inWindow = it.pass.winIn[a];
        f.inLeak = it.pass.leakIn[a];
        f.inTotal = it.pass.qin[a] + fanIn;
        f.outForced = op.qsup[a] - op.qnet[a] + fanOut;
        f.outWindow = it.pass.winOut[a];
        f.outLeak = it.pass.leakOut[a];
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

}  // namespace

std::string noOutdoorPathMessage(int zone) {
    return zc::fmt("(A,I3)", "Volume number is : ", zone).front();
}

Network prepareNetwork(const Input& in) {
    checkZones(in);
    Network net;
    net.nzone = in.nzone;
    net.elements = static_cast<int>(in.elements.size());
    for (std::size_t z = 0; z < static_cast<std::size_t>(in.nzone); ++z) {
        net.zh[z] = toMetres(in.zoneHeight[z]);
        net.vol[z] = zc::SORTCONV(cubicMetres(), in.zoneVolume[z]);
    }
    const WindowElements windows = windowElements(in);
    windFactor(in.terrain, referenceHeight(in, windows.isWindowOf), net);
    anchoredZones(in, windows.isWindowOf, net);
    for (std::size_t p = 0; p < in.elements.size(); ++p) {
        if (windows.isWindowOf[p]) continue;
        const Element& e = in.elements[p];
        if (e.zone1 < 1 && e.zone2 < 1) continue;  // outdoors on both sides: no path of a zone
        net.paths.push_back(
            elementPath(in, p, windows.hasWindow[p] ? &in.elements[p + 1] : nullptr));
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

    // The hour's values, and what every path carries in each pass of the hour.
    const Operation op = operationValues(in, N);
    exhaustData(in, op, N, out);
    const HourAir air = hourAir(in, N);
    const Wind wind = windAtBuilding(in, net);
    Scratch<HourPath, 64> paths(net.paths.size());
    Links links;
    for (std::size_t i = 0; i < net.paths.size(); ++i)
        hourPath(in, net, net.paths[i], op, air, wind, paths.data()[i], links);
    spreadOutdoorPaths(N, links);

    // The zone pressures that balance every zone's flows.
    Iteration it;
    const HourPath* const first = paths.data();
    const HourPath* const end = first + net.paths.size();
    if (N == 1)
        balancePressures<1>(in, net, op, air, first, end, links, it, state);
    else if (N == 2)
        balancePressures<2>(in, net, op, air, first, end, links, it, state);
    else
        balancePressures<0>(in, net, op, air, first, end, links, it, state);

    // The results.
    out.passes = it.passes;
    out.convergence = largest(it.conv, N);
    out.windSpeed = wind.speed;
    out.windDirection = in.windDirection;
    thermalFlows(in, net, op, it, out);
    airFlowTable(in, net, op, it, state, out);
}

}  // namespace zqv::natvent
