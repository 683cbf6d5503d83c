// The case-input readers: site, general parameters, fluids, advection
// connections, forced ventilation, the curtain schedule and the output
// options, and the zone and connection lists derived from the element
// sides. Every value is held as text; tables are 1-based (index 0 unused)
// and owned by the caller. Every reader takes the case directory; names are
// matched there without regard to letter case. No reader shows a message:
// each returns what it found (ReadResult), naming the first line it left out.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "frontend/model/elements.h"
#include "frontend/model/read_outcome.h"

namespace zomar {

namespace fs = std::filesystem;

inline constexpr int kMaxZones = 8;
inline constexpr int kMaxConnections = 36;  // 28 zone pairs + outdoor air into 8 zones
inline constexpr int kMaxAdvPairs = 36;
inline constexpr int kSiteLines = 14;
inline constexpr int kGenParsLines = 7;
inline constexpr int kOutputFlagsPerZone = 7;

inline constexpr const char* kSiteFile = "SITE.INP";
inline constexpr const char* kGenParsFile = "GENPARS.INP";
inline constexpr const char* kFluidsFile = "FLUIDS.INP";
inline constexpr const char* kAdvConnFile = "ADVCONN.INP";
inline constexpr const char* kForceVenFile = "FORCEVEN.INP";
inline constexpr const char* kMISchedFile = "MISCHED.INP";
inline constexpr const char* kOutputFile = "OUTPUT.INP";

// The interior film coefficient that the thermal program calculates itself:
// GENPARS.INP holds "Y" in line 7 ("Calculate") and -1 in line 5, the value
// that an empty line 5 stands for too.
inline constexpr const char* kCalculatedFlag = "Y";
inline constexpr const char* kCalculatedCoefficient = "-1";
// Whether the interior coefficient TEXT, with CALCULATED telling "Calculate"
// (line 7 "Y"), is the calculated one: the number -1, and "Calculate".
bool IsCalculatedInteriorCoefficient(bool calculated, const std::string& text);

// GENPARS.INP lines 1..7 when the file is missing: external long-wave
// radiation, ground reflectivity (%), soil resistance, exterior and interior
// film coefficients, loops on the first day, interior coefficient calculated.
inline constexpr std::array<const char*, kGenParsLines + 1> kGenParsDefaults = {
    "", "Y", "20", "1.87", "11.0", kCalculatedCoefficient, "20", kCalculatedFlag};

inline constexpr const char* kConnectionArrow = " -> ";
inline constexpr const char* kPairSeparator = " - ";

struct VolumeList {
    std::array<std::string, kMaxZones + 1> zone;  // "1", "2", ...
    int count = 0;
};

struct ConnectionList {
    std::array<std::string, kMaxConnections + 1> item;  // "1 -> 2", "0 -> 1"
    int count = 0;
};

// Rows: 1 zone pair "a - b" (a <= b), 2 distance (m), 3 opening area (m2).
struct AdvConnTable {
    std::array<std::array<std::string, 4>, kMaxAdvPairs + 1> row;
    int count = 0;
};

// Rows by zone 1..8: 1 zone number, 2 fluid code ("1" air, "2" water, "3" rock bed).
using FluidTable = std::array<std::array<std::string, 3>, kMaxZones + 1>;

// Rows: 1 from zone ("0" outdoor air), 2 to zone, 3 flow (l/s).
struct ForcedVentTable {
    std::array<std::array<std::string, 4>, kMaxConnections + 1> row;
    int count = 0;
};

using SiteData = std::array<std::string, kSiteLines + 1>;
using GenParsData = std::array<std::string, kGenParsLines + 1>;
// Months 1..12: 1 mode, 2 the 24-character hour mask.
using MISchedTable = std::array<std::array<std::string, 3>, 13>;
using OutputHeader = std::array<std::string, 4>;
// Zones 1..8, flags 1..7 (six output quantities and the comfort flag).
using OutputFlags = std::array<std::array<std::string, kOutputFlagsPerZone + 1>, kMaxZones + 1>;

// The zones 1 up to the highest zone number any element side names (sides
// "-1" and "0" do not count), whether or not every number in between is
// named; count 0 when no side names a zone. False when a side names a zone
// above 8 (the list then stops at 8).
bool BuildVolumeList(VolumeList& volumes, const ElementSides& sides);

// For each zone i in order: "i -> j" for every later zone j, then, with
// WITHOUTDOOR, "0 -> i".
void BuildConnectionList(const VolumeList& volumes, ConnectionList& connections, bool withOutdoor);

// One row per pair of zones that share an element (smaller number first;
// the same zone on both sides gives "n - n"), distance and area "0", then
// the values of the pairs that ADVCONN.INP names.
// LINES, when given, receives the line of ADVCONN.INP that set each row.
ReadResult ReadAdvConn(const fs::path& caseDir, AdvConnTable& table, const ElementSides& sides,
                       RowLines<kMaxAdvPairs + 1>* lines = nullptr);

// Zones 1..ZONECOUNT get their number and "1" (air); then each FLUIDS.INP
// line sets the row of its zone (lines naming a zone outside 1..8 are left out).
// LINES, when given, receives the line that set each zone's row.
ReadResult ReadFluids(const fs::path& caseDir, FluidTable& table, int zoneCount,
                      RowLines<kMaxZones + 1>* lines = nullptr);

// One row per connection whose sides are not "-1" (from, to, "0"); then the
// flows that FORCEVEN.INP gives for those rows.
// LINES, when given, receives the line that set each row's flow, and
// PASSED the lines that are not blank and set no row.
ReadResult ReadForceVent(const fs::path& caseDir, ForcedVentTable& table,
                         const ConnectionList& connections,
                         RowLines<kMaxConnections + 1>* lines = nullptr,
                         PassedLines* passed = nullptr);

// A zone whose forced flows do not balance: what leaves it less what enters
// it (l/s, in single precision), 0.005 l/s or more either way.
struct ZoneImbalance {
    int zone = 0;
    float net = 0;
};
// The zones 1..VOLUMES.count of TABLE that do not balance, in zone order.
std::vector<ZoneImbalance> UnbalancedZones(const ForcedVentTable& table, const VolumeList& volumes);
// Those zones as the forced-ventilation editor lists them: "Volume 2:
// -.005" and a carriage return each; "" when every zone balances.
std::string UnbalancedZonesText(const ForcedVentTable& table, const VolumeList& volumes);

// A rock bed takes no air from the outdoors and gives none: the thermal
// program stops on a forced flow between a rock-bed zone and the outdoors.
// The flows (not 0) of TABLE from the outdoors to a rock-bed zone of
// FLUIDS (zones 1..ZONECOUNT): "Volume 2 is a rock bed, but FORCEVEN.INP
// gives it a flow from or to the outdoors: 0 -> 2: -30 l/s", one line
// (ended by a carriage return between lines) per such zone; "" when there
// is none.
std::string RockBedOutdoorFlowsText(const FluidTable& fluids, int zoneCount,
                                    const ForcedVentTable& table);

// The thermal program keeps no air balance for a zone filled with water: a
// forced-ventilation flow to or from one leaves its fans unbalanced and stops
// the run. The flows (not 0) of TABLE that reach a water zone of FLUIDS
// (zones 1..ZONECOUNT): "Volume 2 is filled with water, but FORCEVEN.INP
// gives it forced ventilation: 0 -> 2: 35 l/s", one line (ended by a
// carriage return between lines) per such zone; "" when there is none.
std::string WaterZoneFlowsText(const FluidTable& fluids, int zoneCount,
                               const ForcedVentTable& table);

// The file that the climate path TEXT (SITE.INP line 5) names for the
// programs: they run in the case folder CASEDIR, so a relative path starts
// there, and the file name is matched without regard to letter case. Empty
// for an empty text.
fs::path ClimateFileOf(const std::string& text, const fs::path& caseDir = {});

// The first 14 lines of SITE.INP, trimmed (lines the file lacks become "").
// A missing file leaves SITE as it was.
ReadResult ReadSiteInp(const fs::path& caseDir, SiteData& site);

// The first 7 lines of GENPARS.INP, trimmed; lines the file lacks, or all
// lines when it is missing, take kGenParsDefaults.
ReadResult ReadGenPars(const fs::path& caseDir, GenParsData& pars);

// Every month gets mode "0" and 24 zeros; then the k-th non-empty line of
// MISCHED.INP fills month k (mode = field 2, mask = text after the second TAB).
// LINES, when given, receives the line of each month and its first field
// (the whole line when it holds no TAB).
ReadResult ReadMISched(const fs::path& caseDir, MISchedTable& table,
                       KeyedLines<13>* lines = nullptr);

// Lines 1..3 of OUTPUT.INP into HEADER (lines the file lacks become ""), then
// per zone line the seven flags, each the trimmed text before the next TAB.
// A missing file leaves both as they were.
// LINES, when given, receives the line of each zone's flags and its zone field.
ReadResult ReadOutputSpec(const fs::path& caseDir, OutputHeader& header, OutputFlags& flags,
                          KeyedLines<kMaxZones + 1>* lines = nullptr);

}  // namespace zomar
