// The air flows of one hour of the thermal program: through the openings
// between zones (two-way flow about a neutral plane), the leaks and openable
// windows of the elements towards the outdoors (power-law leaks, wind
// pressure by terrain class, stack pressure), and the forced supply and
// exhaust of every zone. The zone pressures that balance every zone's flow
// are found by a damped Newton iteration.
//
// The thermal program computes in English units; this module takes its
// values as they are held there (ft, ft3, degrees F, l/s and percent for the
// operation values, m/s and degrees for the wind) and computes in SI
// inside (Pa, m, m3/s, kg/m3, degrees C). Its results for the thermal
// program are in ft3/h and degrees F, those for the air-flow table in m3/s
// and Pa.
//
// Zones are numbered 1..nzone as in the thermal program; arrays indexed by a
// zone hold zone z at index z - 1. In the flow matrix the index nzone (that
// is, NZONE1 - 1) stands for the outdoors.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zqv::natvent {

inline constexpr int kMaxZones = 9;
// Zone-pair opening values of the operation schedules: the pairs of up to 8
// zones. Pairs beyond them have no opening.
inline constexpr int kPairColumns = 28;
inline constexpr int kMaxPasses = 300;
// The passes end when every zone's net inflow is at most this share of the
// flows through the zone (the sum of their magnitudes, forced flows included).
inline constexpr double kConvergence = 1e-6;
// A call that resumes goes on towards this share with full Newton steps
// while they still gain (State::resume). A thousandth of kConvergence keeps
// the flows' imbalance far below what the heat balance notices; each full
// step takes the imbalance down by a factor of five or so only, and a heat
// balance that makes the flows again after every pass calls for them each
// time.
inline constexpr double kFinish = 1e-9;
// m3/s: the flows of a zone counted as at least this much.
inline constexpr double kFlowFloor = 1e-6;
// Status code of a zone whose forced flows differ and that has no air path
// to the outdoors.
inline constexpr int kNoOutdoorPath = -601;

// The zone-to-zone flow matrix: m[a - 1][b - 1] is the flow into zone a from
// zone b; index nzone (0-based) is the outdoors.
using FlowMatrix = std::array<std::array<double, kMaxZones + 1>, kMaxZones + 1>;

// One element of the thermal program (screens are none).
struct Element {
    int zone1 = 0;                 // zone of side 1; 0 or less: the outdoors (-1: the ground side)
    int zone2 = 0;                 // zone of side 2
    double cornerHeight = 0;       // height of the reference corner, ft
    double width = 0, height = 0;  // ft
    double tilt = 0;               // radians
    double leak = 0;               // leakage value
    double form = 0;               // opening form; 3: an openable window, the next element
    double sill = 0;               // sill height of a window, ft
    std::array<double, 3> normal{};  // outward unit normal of side 1 (from the solar data)
};

struct Input {
    int nzone = 0;
    // The passes end when every zone's net inflow is at most this share of
    // the flows through the zone.
    double convergence = kConvergence;
    std::array<double, kMaxZones> zoneHeight{};  // reference height of each zone, ft
    std::array<double, kMaxZones> zoneVolume{};  // ft3
    std::array<double, kMaxZones> zoneTemp{};    // air temperature, F
    std::vector<Element> elements;
    double rotation = 0;  // building rotation, degrees
    // Operation values of the hour.
    std::array<double, kMaxZones> supply{};         // forced supply, l/s
    std::array<double, kMaxZones> exhaust{};        // forced exhaust, l/s
    std::array<double, kMaxZones> windowOpening{};  // percent
    std::array<double, kPairColumns>
        pairOpening{};  // percent, pairs (1,2), (1,3), ..., (1,N), (2,3), ...
    // Weather of the hour.
    double windSpeed = 0;      // m/s
    double windDirection = 0;  // degrees
    double outdoorTemp = 68;   // F
    double outdoorMean = 68;   // daily mean, F
    int terrain = 0;           // 0 (the climate wind speed as it is) to 4
    // The fan flows between zones as the fan set-up put them into the flow
    // matrix (ft3/h); they balance in every zone and are added to the result.
    FlowMatrix fanFlows{};
};

// Flows of one zone (or of all zones together) for the air-flow table; the
// forced flows are the supply and exhaust of the schedules and the fans from
// and to the outdoors.
struct ZoneFlows {
    double pressure = 0;                                             // Pa above 1 bar (zones only)
    double inTotal = 0, inForced = 0, inWindow = 0, inLeak = 0;      // from outdoors, m3/s
    double outTotal = 0, outForced = 0, outWindow = 0, outLeak = 0;  // to outdoors, m3/s
};

struct Result {
    // For the thermal program.
    FlowMatrix flowm{};  // ft3/h: the zone-to-zone flows, the fan flows between zones, and the
                         // forced supply of each zone from the outdoors in column nzone
    std::array<double, kMaxZones> vinf{};  // inflow from outdoors through leaks and windows, ft3/h
    // The heat exchanger's air, the fans to and from the outdoors counted
    // with the forced supply and exhaust.
    double texh = 0;    // exhaust-weighted mean zone temperature, F (0 without exhaust or supply)
    double exhfac = 0;  // total exhaust / total supply, at most 1 (0 without supply)
    // For the air-flow table.
    std::array<ZoneFlows, kMaxZones> zones{};
    ZoneFlows total{};
    double windSpeed = 0;      // at the building's reference height, m/s
    double windDirection = 0;  // degrees, as given
    bool hasExchange = false;  // false when the zones' volume is 0
    double exchange = 0;       // 3.6 x total inflow / total volume (m3); x 1000 gives 1/h
    // The iteration.
    int passes = 0;
    double convergence = 0;  // largest |net inflow| / the zone's flows, of the last pass
    std::array<double, kMaxZones> netInflow{};  // net inflow of each zone in the last pass, m3/s
};

// The zone pressures (Pa above 1 bar), kept between calls.
struct State {
    std::array<double, kMaxZones> pressure{};
    // When set, a call starts from the pressures of the last call instead of
    // the zones' starting pressures and takes the balance on towards
    // kFinish: the passes of one hour's heat balance, whose temperatures
    // change little from pass to pass and need flows that follow them
    // smoothly.
    bool resume = false;
};

// The message of status -601 for ZONE.
std::string noOutdoorPathMessage(int zone);

// What the hour's calculation needs of the zones and elements, in SI,
// worked out once: valid for every Input with the same zones (count,
// heights, volumes), elements (normals apart) and terrain class.
struct Network {
    int nzone = 0;
    int elements = 0;
    std::array<double, kMaxZones> zh{}, vol{};  // reference height (m) and volume (m3)
    // Zones that an element touches, and those that an element ties to the
    // outdoors directly or through other zones (the others keep their pressure).
    std::array<bool, kMaxZones> touched{}, anchored{};
    // Each element that is a flow path (not the window of the element
    // before it, not outdoors on both sides).
    struct Path {
        int element = 0;       // 0-based, for its normal
        bool between = false;  // between zones a and b; else from the outdoors into zone b
        bool ground = false;   // from the ground side: the daily mean outdoor temperature
        std::size_t a = 0, b = 0;
        double zbot = 0, s = 0;  // corner height (m), sine of the tilt
        double h = 0;            // height (m)
        double area = 0;         // between zones: the leak; from outdoors: width x height (m2)
        double leak = 0;         // from outdoors: the leakage coefficient, at least the minimum
        bool leakPath =
            false;  // from outdoors: the leak is an outdoor path (not raised to the minimum)
        bool window = false;                     // an openable window: the next element
        double winArea = 0, winH = 0, sill = 0;  // its width x height (m2), height and sill (m)
    };
    std::vector<Path> paths;
    bool windAtHeight = false;  // a terrain class of 1 to 4
    double windFactor = 1;      // the climate's wind to the wind at the reference height
};

// The network of IN in SI: the zones' heights and volumes, the zones tied
// to the outdoors, the wind factor of the terrain and the path of every
// element. Throws zc::FatalError as NATURLIGVENTILATION does.
Network prepareNetwork(const Input& in);

// NATURLIGVENTILATION: the hour's air flows of every path and zone, and the
// zone pressures that balance them, from the zones' air, the weather and the
// operation values of IN over its network, from the zones' starting
// pressures (from those of STATE when it resumes), into OUT and
// STATE.pressure. Throws zc::CalcError with
// kNoOutdoorPath and noOutdoorPathMessage() for a zone whose supply and
// exhaust differ and that has no air path to the outdoors, and
// zc::FatalError for a zone count outside 1 to 9 or an element that names a
// zone beyond it.
void NATURLIGVENTILATION(const Input& in, State& state, Result& out);
// The same with the network of IN prepared beforehand.
void NATURLIGVENTILATION(const Input& in, const Network& net, State& state, Result& out);

}  // namespace zqv::natvent
