// The data of one run of the thermal-load program: run constants and
// options, zones, elements, surfaces and walls, the thermal network, the
// time loop, the hour's weather and gains, the solution state, the sums and
// the result tables. Every block is a struct owned by the run (Qv) and
// passed explicitly; nothing is global.
//
// Arrays are indexed from 1 as the algorithms number zones, surfaces,
// elements and nodes; entry 0 is unused. The thermal core computes in English
// units (ft, ft2, ft3, Btu, Btu/h, degrees F, Rankine = F + 460); inputs are
// converted on reading and results on output.
#pragma once

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/common/comfort/surf_tmp.h"
#include "calc/common/comfort/zqv_section.h"
#include "calc/common/core/calendar.h"
#include "calc/common/core/climate.h"
#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"
#include "calc/common/core/seqfile.h"
#include "calc/common/schedule/schedule.h"
#include "calc/common/shade/shade.h"
#include "calc/common/window/winlib.h"
#include "calc/thermal/natvent/natvent.h"

namespace zqv {

// Table limits of the program; input beyond them stops the run with
// kBadInput and a message that names the limit.
inline constexpr int kMaxZones = zc::limits::kMaxZones;
inline constexpr int kMaxSurfaces = zc::limits::kMaxSurfaces;
inline constexpr int kMaxElements = zc::limits::kMaxElements;
inline constexpr int kMaxWalls = zc::limits::kMaxWallTypes;
inline constexpr int kMaxOrder = zc::limits::kMaxWallOrder;
inline constexpr int kMaxZoneSurfaces = zc::limits::kMaxZoneSurfaces;
inline constexpr int kMaxZoneList = 480;
inline constexpr int kMaxRadPairs = zc::limits::kMaxFactors;
inline constexpr int kMaxAdvPairs = 60;
inline constexpr int kMaxFanPairs = 100;
inline constexpr int kMaxNodes = zc::limits::kSystemNodes;  // node arrays
inline constexpr int kReportedMaxNodes = 2410;              // the maximum the listing reports

// Status codes of the program.
inline constexpr int kNoOutdoorPath = natvent::kNoOutdoorPath;  // raised by the air-flow network
inline constexpr int kNoClimateFile = -602;
inline constexpr int kClimateNotPositioned = -603;
inline constexpr int kClimateEnded = -604;
inline constexpr int kLoadFileError = -605;
inline constexpr int kNotConverged = -606;
inline constexpr int kBadInput = -607;
inline constexpr int kClimateDamaged = -608;  // a climate record inside the period cannot be used

// Unit factors of the thermal core.
inline constexpr double kWattPerBtuh = 0.29307;    // Btu/h to W
inline constexpr double kBtuhPerWattLoad = 3.412;  // internal loads W to Btu/h
inline constexpr double kIrradianceSi = 3.15469;   // W/m2 per Btu/(h ft2)
inline constexpr double kAirHeat = 0.018;          // Btu/(ft3 F), air
inline constexpr double kLitrePerCfm = 0.47195;    // l/s per ft3/min
inline constexpr double kRankine = 460.0;
// Btu/(h ft2 F) per W/(m2 K) and m2K/W per h ft2 F/Btu.
inline constexpr double kFilmSi = zc::units::kConductanceEnglishFilms;
inline constexpr double kResistanceSi = zc::units::kResistanceSI;

// An index of the 1-based tables.
inline std::size_t ix(int i) {
    return static_cast<std::size_t>(i);
}

// Pair index of spaces i < j over N spaces: j + (i-1) N - i (i+1) / 2; the
// order of i and j does not matter.
inline int pairOf(int i, int j, int n) {
    const int a = std::min(i, j), b = std::max(i, j);
    return b + (a - 1) * n - a * (a + 1) / 2;
}

// The fourth power of an absolute temperature.
inline double pow4(double t) {
    const double t2 = t * t;
    return t2 * t2;
}

inline double toCelsius(double f) {
    return (f - 32.0) / 1.8;
}
inline double toFahrenheit(double c) {
    return c * 1.8 + 32.0;
}

inline constexpr double kSigma = zc::units::kSigmaEnglish;  // Btu/(h ft2 R4)
inline constexpr double kGroundEmissivity = 0.9;            // long-wave emissivity of the ground
inline constexpr char kTab = '\t';                          // column separator of the result tables

// The most passes over the first day that the case may ask for (the
// general-parameters editor's largest loop count).
inline constexpr int kMaxFirstDayPasses = 99;

// The general parameters of the case: the accuracy of the solution (record 1
// of dat4.dat) and the values of the general-parameters editor (records 4, 5
// and 7), read once by the case input and fixed from then on.
struct GeneralParameters {
    int soltype = 0;   // 2 coefficients each time step, 4 each iteration pass
    int iskyx = 1;     // 1: long-wave sky radiation not in the heat balance, 0: included
    int npass1 = 1;    // passes of the first day, 1 to kMaxFirstDayPasses
    double gres = 0;   // ground heat resistance, m2K/W
    double hout = 0;   // exterior film coefficient (with the sky: its convective part, at least
                       // 7), W/m2K
    double hin = 0;    // interior convective coefficient, W/m2K; negative: calculated
    double grefl = 0;  // ground reflectance
};

// /QVRUN/: the other run options of the prepared input.
struct RunOptions {
    int nosolar = 0;  // 1 or more: no solar radiation
    int ifixt = 0;    // 1 or more: the outdoor temperature is held at tfix
    double tfix = 0;  // degrees C
    std::string title10;
    int iouttype = 0;  // 0 summaries, 1 one day per month, 2 hourly
    int ivlfirst = 0;
    int ivln = 0;
    std::array<int, kMaxZones + 1> ivlsel{};    // code words of the zone-load table
    std::array<int, kMaxZones + 1> isurfout{};  // surface-temperature flags
    // Record 10 and 11.
    int ildflag = 0;  // 1 or more: internal loads from a file
    int hxflag = 0;   // heat exchanger present when not 0
    int hxeff = 0;    // its efficiency, percent
    int bypass = 0;   // bypass present when not 0
    std::string ildfile;
};

// /QVZONES/: the zones, their surface lists and the radiation pairs of
// their sides.
struct Zones {
    int nzone = 0, nzone1 = 1;
    std::array<int, kMaxZones + 1> fluid{};
    std::array<std::array<double, 4>, kMaxZones + 1> zref{};  // ft, [z][1..3]
    std::array<double, kMaxZones + 1> zvol{};                 // ft3
    // The surfaces of each zone in its own order: list[z][j-1], j = 1..nsz.
    std::array<std::vector<int>, kMaxZones + 1> list;
    std::array<int, kMaxZones + 1> nsz{};
    // The exchange factors of the radiation pairs of all zones (1-based),
    // diffuse short-wave (radf1) and long-wave (radf2), and the pairs before
    // each zone.
    std::vector<double> radf1, radf2;
    std::array<int, kMaxZones + 2> radoff{};
    double dtstep = 1.0;
    // Per side k facing a zone: the radiation pair and the side of every
    // other side of its zone, in the zone's order.
    struct Neighbour {
        int pair = 0, side = 0;
    };
    std::vector<std::vector<Neighbour>> neighbours;
    // The radiation pair of local sides a and b of zone z (1-based).
    int pairIndex(int z, int a, int b) const {
        const int lo = a < b ? a : b, hi = a < b ? b : a;
        const int n = nsz[static_cast<std::size_t>(z)];
        return hi + (lo - 1) * n - lo * (lo - 1) / 2 + radoff[static_cast<std::size_t>(z)];
    }
};

// Per surface (side) s = 1..nsurf; sides 2p-1 and 2p belong to element p:
// the volume it faces (0 the outdoors, -1 the ground), its place in that
// volume's list, its network node, and its optics.
struct Surfaces {
    int nsurf = 0;
    std::vector<int> szone, slocal, snode;
    std::vector<double> semis, sabs, strans, slwtr, fsky;
    void resize(int n);
};

// /QVELEM/: per element p = 1..nelem.
struct Elements {
    int nelem = 0;
    std::vector<int> etype, wallno, hasmi;
    std::vector<double> eu, ewidth, eheight, etilt, leak, form, sill, earea;
    std::vector<std::array<double, 4>> ecorner, enorm;  // [p][1..3]
    std::vector<std::array<int, kMaxOrder + 1>> wnode;  // inner nodes of a massive element
    void resize(int n);
};

bool isGlazed(int etype);  // kinds 2, 3, 4 and 6

// The element of side S.
inline int elementOf(int side) {
    return (side + 1) / 2;
}

// The response data of a wall construction of order n.
struct Wall {
    int order = 0;
    std::vector<double> wa1;                      // 1..n+1
    std::vector<double> wa2;                      // 1..n
    std::vector<std::vector<double>> wa3;         // [k][j], 1..n
    std::vector<std::array<double, 3>> wb1, wb2;  // [k][1..2]
};

// /QVWALLS/: the wall constructions of the case and, per massive element with
// movable insulation, its wall's response with the insulation's resistance
// in series before the first inner node.
struct Walls {
    std::vector<Wall> types;      // 1..nwall
    std::vector<Wall> insulated;  // per element; order 0 where there is none
    // The response data of massive element P of EL in the insulation state
    // MISTATE (2: in place).
    const Wall& responseOf(const Elements& el, int p, int mistate) const;
};

// /QVADV/: advection pairs of zones i < j, u = j + (i-1)(N+1) - i(i+1)/2.
struct Advection {
    std::array<double, kMaxAdvPairs + 1> advh{};
    std::array<double, kMaxAdvPairs + 1> advset{};
    int advflag = 0;
};

using ZoneMatrix = std::array<std::array<double, kMaxZones + 2>, kMaxZones + 2>;

// /QVFANS/, /QVMOVINS/, /QVFURN/.
struct Fans {
    std::array<double, kMaxFanPairs + 1> fancap{};  // ft3/h, pairs over N+1 spaces
    ZoneMatrix fanflow{};                           // the fan flows set at the start: into a from b
};

struct MovableInsulation {
    std::vector<double> miemis, mitrans, mires, micond;  // per element
};

struct Furniture {
    std::array<double, kMaxZones + 1> surfmass{}, furnc{}, furng{};
    int rockflag = 0;
};

// /QVNET/, /QVNODES/, /QVSOLVE/, /QVITER/: the thermal network's numbers,
// each array one contiguous block indexed from 1. Nodes n = 1..nnode2: the
// volumes' air 1..nzone, then per element its front surface, its inner nodes
// and its back surface; nnode + 1 is the outdoor air and nnode2 the ground.
struct Network {
    int nnode = 0, nnode2 = 2;
    // Per node: the temperature of the pass under way, of the last two
    // passes and of the last step (F), the source term, and the ratio of the
    // last passes' changes.
    std::vector<double> tnode, tb, ta, tprev, src, ratio;
    // Per side s = 1..nsurf, Btu/(h F): the convective (or film) conductance
    // to its volume's air, the outdoors or the ground; the total conductance
    // of its surface node; the conductance through its element to the first
    // node inside, [1] insulation off, [2] in place.
    std::vector<double> hc, htot;
    std::vector<double> ksurf[3];
    // Per radiation pair: the long-wave conductance of the hour.
    std::vector<double> gr;
    void resizeSides(int nsurf);

    // What stays fixed through the passes of one solution of an hour step,
    // laid out flat in the order the passes read it (network.cpp lays it
    // out once a run and fills it from the hour's coefficients and the last
    // step's temperatures).
    struct PassPlan {
        // A side's surface equation T = A + B T(inside): A and B fixed
        // (FIXED), A taking its volume's air and the radiation of the other
        // sides of the volume (AIR), or both taking the side's emission to
        // the sky about its temperature of the last pass (SKY).
        enum class Kind : unsigned char { Fixed, Air, Sky };
        struct Side {
            Kind kind = Kind::Fixed;
            int air = 0;                   // the volume's air node (Air)
            int first = 0, last = 0;       // its radiation neighbours in g and node
            double gsum = 0;               // their conductances summed in that order
            double a = 0, b = 0;           // A and B (Fixed); the source's part of A and B (Air)
            double hc = 0, htot = 0;       // the side's conductances (Air, Sky)
            double src = 0, ksurf = 0;     // its source term and conduction inward (Sky)
            double emit = 0, srcHtot = 0;  // e sigma A and SRC x HTOT (Sky)
        };
        // An element of the passes (not an opening): its kind (0 two nodes,
        // 1 massive, 2 glazed), its sides' surface nodes and, for a massive
        // element, its response in either insulation state and the place of
        // its inner nodes' terms of the last step in STEPS.
        struct Element {
            int p = 0, type = 0;
            int n1 = 0, n2 = 0;
            std::array<const Wall*, 3> walls{};
            std::size_t step = 0;
        };
        std::vector<Side> sides;  // 1..nsurf
        std::vector<Element> elements;
        // The radiation neighbours of the sides facing a volume: the pair,
        // its conductance in the hour and the neighbour's node.
        std::vector<int> pair, node;
        std::vector<double> g;
        std::vector<double> steps;
        // Per volume z, from airFirst[z] to airFirst[z + 1]: its sides but
        // its openings, in the order of its list, and their nodes.
        std::vector<int> airFirst, airSide, airNode;
    };
    PassPlan plan;
};

// The hour's iteration ends when the error its last pass leaves is estimated
// at most this (F): ten times tighter, the period's loads of the example
// change by less than 0.01 % at every interior coefficient.
inline constexpr double kTolerance = 1e-4;
// Passes of an hour step; an hour that needs more diverges.
inline constexpr int kMaxHourPasses = 50;

// The iterates of the last passes of an hour step and what each pass made of
// them, for the mixing of the passes (network.cpp).
struct Mixing {
    static constexpr int kDepth = 4;                            // differences of passes combined
    std::array<std::vector<double>, kDepth + 1> input, change;  // ring, nodes 1..nnode
    // Per slot of the ring, made when its change enters after another: the
    // difference of its change from the one before (DCHANGE), and that of its
    // input plus that of its change (DSTEP), the terms of the next inputs.
    std::array<std::vector<double>, kDepth + 1> dchange, dstep;
    int count = 0, newest = -1;
    // The products of the differences of successive changes in the ring,
    // each difference named by the slot of its later change: a product is
    // made when the later of its differences enters and kept while both
    // stay in the ring.
    std::array<std::array<double, kDepth + 1>, kDepth + 1> products{};
    std::vector<double> pass;                  // the input of the pass under way
    std::array<int, kMaxZones + 1> control{};  // every zone's control state in the last pass
};

// What the hours' iterations of a run took: the hour steps, their passes
// in all, and the most passes one hour step needed.
struct PassCount {
    long hours = 0, passes = 0;
    int most = 0;
};

// The summed hour steps of a run (the first step, which only settles the
// initial state, and the passes of a first day before its last are not):
// every node's temperature (F) and every zone's heating and cooling (Btu/h)
// of each, hour after hour.
struct HourTrace {
    int nodes = 0, zones = 0;
    std::vector<double> temperatures;  // nodes 1..nodes of each hour
    std::vector<double> loads;         // heating and cooling of zones 1..zones of each hour
};

struct Solution {
    int solmode = 0, sollevel = 3;
    double tolt = 0.25, tolr = 1e-5;
    bool iprday = false;
    int kiter = 0;
    bool notconv = false;
    int nconv = 0;
    double rsum = 0, rmean = 0;
    bool accflag = false;
    double tolerance = kTolerance;  // F
    double maxChange = 0;           // the largest change of a node in the last pass, F
    Mixing mixing;
    PassCount* passCount = nullptr;  // counts the passes when set
};

// /QVTIME/ and the day tables.
struct TimeLoop {
    zc::Period period;
    zc::MonthParts mparts;
    int nday = 0;
    int year = 0, month = 0, day = 0;  // the current day
    int idaym = 0, idayp = 0, its = 0, ifirst = 1;
    double time = 0;
    bool ldgetFirst = true;
    // climday[h][v], h = 1..24, v = 1..9
    std::array<std::array<double, 10>, 25> climday{};
    double outmean = 0;
    std::array<std::array<double, 25>, kMaxZones + 1> qint{};  // Btu/h, [z][h]
};

// The hour's values (/QVWEATHER/, /QVSKY/ and the set points).
struct Hour {
    std::array<double, kMaxZones + 1> hcap{}, ccap{}, hset{}, cset{};
    double tout = 68, rhum = 0, dirn = 0, difh = 0, tsky = 68;
    double epssky = 0, qsky = 0, qgrnd = 0;
    double mifac = 0;
    int mistate = 2;
    double windSpeed = 0, windDir = 0;
};

// /QVSOLAR/: the solar data of the month part in use.
struct Solar {
    int nmi = 1;
    std::array<double, 25> misched{};  // 1..nmi
    // The beam's sunlit area (ft2) and cosine of incidence of side s at
    // hour h: [s][h], s = 1..nsurf, h = 1..24.
    std::vector<std::array<double, 25>> sunfac, cosinc;
    // The sunlit area of every face of the shading model: [face-1][hour-1].
    std::vector<std::array<double, 24>> shadesun;
    std::array<std::array<double, 4>, 25> sunpos{};  // [h][1..3]
    double rotation = 0;
    std::vector<std::array<double, 4>> sidenorm;  // [s][1..3]
    double sinalt(int h) const { return sunpos[static_cast<std::size_t>(h)][3]; }
};

// Zone values of the air balance and the air flows.
struct ZoneState {
    std::array<double, kMaxZones + 1> xeq{}, xeqold{}, tfurn{}, tfurnold{};
    std::array<double, kMaxZones + 1> qheat{}, qcool{}, tsupply{};
    std::array<double, kMaxZones + 1> afac{}, bfac{}, sumk{};
    // The air node's equivalent temperature of the last pass with the heat
    // recovered but without the loads, F.
    std::array<double, kMaxZones + 1> xfree{};
    // The heat the exchanger gives the zone's supply air in the last pass, Btu/h.
    std::array<double, kMaxZones + 1> qrecovered{};
    ZoneMatrix advk{};
    ZoneMatrix flowm{};  // the hour's flows into a from b, ft3/h
    // The rock beds' fan flows, ft3/h [store][zone]: those the control asks
    // for in the last pass (below 0 for a zone it leaves alone), and those
    // the hour's solution holds while HOLDSTOREFLOWS is set.
    ZoneMatrix storeWant{}, storeFlow{};
    bool holdStoreFlows = false;
    // The buoyant flows through the openings between zones, ft3/h [i][j]
    // for i < j: those ADVNV gives in the last pass, and those the hour's
    // solution holds while HOLDOPENINGS is set.
    ZoneMatrix openingWant{}, openingFlow{};
    bool holdOpenings = false;
    std::array<double, kMaxZones + 1> vinf{};  // ft3/h from outdoors through leaks and windows
    double texh = 0, exhfac = 0;
};

// The hour's air flows for the air-flow table (SI).
struct AirFlows {
    struct Zone {
        double pressure = 0;
        double inTotal = 0, inForced = 0, inWindow = 0, inLeak = 0;
        double outForced = 0, outWindow = 0, outLeak = 0, outTotal = 0;
    };
    std::array<Zone, kMaxZones + 1> zone{};
    Zone all;
    double windSpeed = 0, windDir = 0;
    double achFactor = 0;  // 3.6 x summed inflow / summed volume
    bool hasAch = false;
};

// Solar gains of the hour.
struct Gains {
    // Per side s = 1..nsurf: the radiation it absorbs and the radiation
    // arriving on it (Btu/h), the diffuse sun leaving it into its volume per
    // unit area, and the outdoor long-wave it passes on (reflected outside,
    // let through into its volume).
    std::vector<double> qsol, qinc, diffin, qlwout;
    void resizeSides(int nsurf);
    std::array<double, kMaxZones + 1> solout{}, solin{}, solabsz{};  // W
    std::array<double, kMaxZoneSurfaces + 1> comfrad{};
    int comfortCount = 0;
    // The emittance, absorptance and reflectance of side K for the
    // distribution inside a zone: a window's diffuse values on its front or
    // back (taken at the window library's revision OPTICSREVISION, 0 none),
    // an opaque side's own; kept per side.
    struct SideOptics {
        double e = 0, a = 0, rho = 0;
        bool glazed = false;
    };
    std::vector<SideOptics> optics;
    unsigned opticsRevision = 0;
    // A side with an element as the hour's gains read it, with the terms of
    // its balance that stay the same from hour to hour (gains.cpp lays them
    // out at the first hour, each made as the hour's expression makes it).
    struct Side {
        int k = 0, ko = 0, p = 0;  // the side, its other side and its element
        int zone = 0, other = 0;   // the volumes that K and KO face
        int hasmi = 0;             // the element has movable insulation
        int face = 0;              // an exterior side's face in the shading model, 0 none
        bool glazed = false, front = false;
        double area = 0;
        // 1 - fsky (outdoors and ground), 0.1 ground + fsky; 1 - e - t and t
        // of the long-wave; a, e(ins) - a, 1 - a - t, e(ins) + t(ins) - a - t
        // and t of the sun.
        double ground = 0, skyLw = 0, keepLw = 0, passLw = 0;
        double sabs = 0, absIns = 0, refl = 0, reflIns = 0, strans = 0;
        // Inside: e(ins) and 1 - e(ins) - t(ins) of the insulation.
        double miemis = 0, reflOfIns = 0;
        // Outdoors: v(sky) + 0.1 v(ground), (1 - v(sky)) 0.9, and e A sigma of
        // an opaque side.
        double skyPart = 0, airPart = 0, emitArea = 0;
    };
    // The sides with an element in their order (SIDES), those facing the
    // outdoors and those facing a volume (indices into SIDES), and the glazed
    // ones facing a volume; the glazed elements.
    std::vector<Side> sides;
    std::vector<int> outdoorSides, zoneSides, glazedZoneSides, glazedElements;
    std::vector<int> sideIndex;  // per side k, its place in SIDES, -1 none
    int laidOutSides = -1;       // the sides of the building laid out, -1 none yet
    // The exchange factors (diffuse short-wave and long-wave) of every side
    // facing a volume with each side of its volume, in the volume's order,
    // from PAIRSTART[k].
    std::vector<double> radf1, radf2;
    std::vector<int> pairStart;
    // Per volume, from zoneStart[z]: the hour's diffuse leaving and long-wave
    // passed on, the emittance and emittance x sigma of its sides in its
    // order (with the optics), and whether every side of it emits.
    std::vector<double> zoneDiffin, zoneLw, zoneE, zoneESigma;
    std::array<int, kMaxZones + 2> zoneStart{};
    std::array<bool, kMaxZones + 1> zoneAllEmit{};
};

// The sums of one span of the simulation, the month or the whole period.
struct SpanSums {
    using PerZone = std::array<double, kMaxZones + 1>;
    PerZone heat{}, cool{};                  // Btu, cooling counted positive
    PerZone hmin{}, hmax{}, cmin{}, cmax{};  // the hours' extremes, Btu/h
    // The air temperature, C: the sum over the hours (their mean once the
    // span is summarised) and the extremes.
    PerZone tsum{}, tmin{}, tmax{};
    int hours = 0;  // the hours in tsum
    // Loads from 0, their extremes beyond any load.
    void startLoads();
    // Temperatures from 0, their extremes beyond any temperature.
    void startTemperatures();
};

// /QVSUMS/.
struct Sums {
    SpanSums month, period;
    bool stasumStarted = false;
};

// The hourly tables of the printed day.
struct Tables {
    std::vector<double> qrad4, qsabs, qrtot, qconv, qcond;  // per side
    ZoneMatrix qair{};
};

// The air-flow network of the volumes: its input, whose zones and elements
// are set at the first hour and converted once (network), each hour bringing
// its own values; and the state the passes of an hour carry on.
struct Ventilation {
    natvent::Input input;
    std::optional<natvent::Network> network;
    natvent::State state;
};

// The building as the hour's network reads it: everything that is fixed from
// the end of the case input to the end of the run. The routines of the
// network take it whole and the hour's state topic by topic.
struct Building {
    const GeneralParameters& gen;
    const RunOptions& opt;
    const zc::ClimateOptions& climopt;
    const Zones& zn;
    const Elements& el;
    const Surfaces& sf;
    const Walls& walls;
    const Advection& adv;
    const Fans& fans;
    const Furniture& furn;
    const MovableInsulation& mi;
};

// The hour's state as the listing and the result tables read it.
struct HourState {
    const TimeLoop& tm;
    const Hour& hr;
    const Solar& solar;
    const Gains& gains;
    const Network& net;
    const ZoneState& zs;
    const AirFlows& air;
};

// The comfort base file of the run and the zone whose hours it records.
struct ComfortBase {
    int zone = -2;  // the comfort zone, -2 when none
    std::unique_ptr<zc::SeqTextFile> file;
    zc::RecordWriter writer;  // of the hour records
    zc::Zqv2Hour hour;        // the hour record built with it
};

// A result table: written under a temporary name and put in place at the
// normal end of the run, so a failed run leaves no partial table.
class ResultFile {
  public:
    ResultFile() = default;
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;
    ~ResultFile();
    void open(const std::filesystem::path& dir, const std::string& name);
    bool isOpen() const { return out_ != nullptr; }
    void line(std::string_view record);
    // TEXT at the start of the next line (before the record that line() ends
    // it with): columns that a table keeps as text from row to row.
    void part(std::string_view text);
    void lines(const std::vector<std::string>& records);
    // The writer of the table's rows and a line to build a row in, both kept
    // from row to row.
    zc::RecordWriter& writer() { return writer_; }
    std::string& row() { return row_; }
    // Closes the file and gives it its name (over an entry of that name in
    // any letter case; a link there is replaced, never followed).
    void commit();
    // Closes and removes the file.
    void discard();

  private:
    // The table is written under a temporary name until commit().
    std::unique_ptr<platform::AtomicFileWriter> out_;
    zc::RecordWriter writer_;
    std::string row_;
};

// What the run writes besides the comfort base file: the listing with the
// writer of its hourly lines, and the result tables with what their rows are
// built with.
struct Output {
    explicit Output(zc::Listing& listing) : lis(listing) {}
    zc::Listing& lis;
    // The writer of the listing's hourly lines and the line built with it.
    zc::RecordWriter lisWriter;
    std::string lisLine;
    ResultFile monthly, volLoad, surfTmp, outerSurf, airFlows;
    // The columns of the zone-load table, (zone, variable), set with its
    // head, and its rows so far.
    std::vector<std::pair<int, int>> volLoadColumns;
    int vlSequence = 0;
    // The date and hour columns of the tables' rows as text: the date's
    // made when the day changes, an hour's (0 to 24) and a zone's when
    // first written; the zone-load rows' and the exterior-surface and
    // air-flow rows' date and hour, with the hour they were made for.
    struct RowColumns {
        bool dated = false;
        int year = 0, month = 0, day = 0;
        std::string volLoadDate, flowsDate, surfDate;
        std::array<std::string, 25> volLoadHour, flowsHour, surfHour, listingHour;
        std::array<std::string, kMaxZones + 1> surfZone;
        std::string volLoadHead, flowsHead;
        int volLoadHeadHour = -1, flowsHeadHour = -1;
    } rowColumns;
};

// Everything a run of the thermal program owns.
struct Qv {
    explicit Qv(zc::ChainRun& r) : run(r), out(r.listing) {}
    zc::ChainRun& run;
    zc::Listing& lis() { return run.listing; }

    // The building, fixed from the end of the case input (building()).
    GeneralParameters gen;
    RunOptions opt;
    zc::ClimateOptions climopt;
    Zones zn;
    Surfaces sf;
    Elements el;
    Walls walls;
    Advection adv;
    Fans fans;
    MovableInsulation mi;
    Furniture furn;

    // The schedules, the time loop, the hour's weather and sun, and the gains.
    zc::Schedules sched;
    TimeLoop tm;
    Hour hr;
    Solar solar;
    Gains gains;

    // The network of the hour with its solution, and the volumes' air.
    Network net;
    Solution sol;
    ZoneState zs;
    AirFlows air;

    // The sums and the printed day's tables.
    Sums sums;
    Tables tab;

    HourTrace* trace = nullptr;  // keeps the summed hours when set

    ComfortBase comfort;
    zc::window::WinLib winlib;
    bool winlibRead = false;
    zc::shade::ShadeModel shade;
    std::unique_ptr<zc::shade::DeviceLibrary> devices;
    Ventilation vent;

    std::optional<zc::RecordReader> dat4;     // the prepared input
    std::optional<zc::RecordReader> climate;  // the climate file
    std::string climatePath;
    std::optional<zc::RecordReader> loads;  // the internal-load file

    Output out;

    // The building as the hour's network reads it.
    Building building() const {
        return {gen, opt, climopt, zn, el, sf, walls, adv, fans, furn, mi};
    }
    // The hour's state as the listing and the tables read it.
    HourState hourState() const { return {tm, hr, solar, gains, net, zs, air}; }
};

// Stops the run with kBadInput and MESSAGE.
[[noreturn]] void badInput(const std::string& message);

}  // namespace zqv
