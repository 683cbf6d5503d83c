// The result tables of the thermal program: "MonthlySummary.TXT",
// "Vol_load.txt", "Surf_tmp.TXT", "OuterSurf_tmp.TXT" and "Air_flows.TXT",
// their heads and rows. Lines are Latin-1 bytes with CR LF ends, columns
// separated by TABs, all values in SI.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calc/common/comfort/surf_tmp.h"
#include "calc/thermal/model.h"

namespace zqv {

inline constexpr const char* kMonthlyFile = "MonthlySummary.TXT";
inline constexpr const char* kVolLoadFile = "Vol_load.txt";
inline constexpr const char* kSurfFile = zc::kSurfaceTemperatureFileName;
inline constexpr const char* kOuterSurfFile = "OuterSurf_tmp.TXT";
inline constexpr const char* kAirFlowsFile = "Air_flows.TXT";

// Each routine takes the building and the hour's state it reads as const and
// the listing's and tables' output (Output) it writes; those of the heads
// and the files take the case folder of the run.

// Removes the result tables of an earlier run of RUN's case.
void removeOldResults(const zc::ChainRun& run);

// The frame's start: "MonthlySummary.TXT" and "Vol_load.txt" of RUN's case
// opened in OUT.
void openFrameResults(const zc::ChainRun& run, Output& out);

// The case input's part: the optional tables with their heads by the
// surface-temperature flags of OPT and the shading-product mode of RUN, then
// the output type: type 0 keeps the monthly summary (with its head) and drops
// the others, types 1 and 2 drop the monthly summary.
void openResultFiles(const zc::ChainRun& run, const RunOptions& opt, const Zones& zn, Output& out);

// HEAD51: the head of the monthly summary of NZONE volumes.
std::vector<std::string> HEAD51(int nzone);
// HEAD56: the head of the surface-temperature table of the volumes OPT
// selects, with the element ids of the case in CASEDIR.
std::vector<std::string> HEAD56(const std::filesystem::path& caseDir, const RunOptions& opt,
                                const Zones& zn);
// The element-id lines built from DAT1.DAT in CASEDIR: nothing when the file
// is missing, cannot be read or (for the surface table) more than one zone is
// selected.
std::optional<std::string> ID_TO_SURF_TMP(const std::filesystem::path& caseDir,
                                          const RunOptions& opt, const Zones& zn);
std::optional<std::string> ID_TO_OUTERSURF_TMP(const std::filesystem::path& caseDir);
// The two head lines of the air-flow table of NZONE volumes.
std::vector<std::string> ID_TO_AIR_FLOWS(int nzone);
std::vector<std::string> airFlowsComments();

// The head of "Vol_load.txt" by the zone-load selection of OPT over the
// period P, and its columns into OUT, written before the first day.
void writeVolLoadHead(const RunOptions& opt, const zc::Period& p, Output& out);

// The rows of HOUR of the tables (output type 2) from the hour's state H:
// the zone loads and temperatures (counted in OUT.vlSequence), the selected
// volumes' surfaces, the exterior surfaces and the air flows.
void writeVolLoadRow(const Building& b, const HourState& h, int hour, Output& out);
void writeSurfRows(const Building& b, const HourState& h, int hour, Output& out);
void TEMP_OUTERSURF(const Building& b, const HourState& h, int hour, Output& out);
void WRITE_AIR_FLOWS(const Building& b, const HourState& h, int hour, Output& out);

// The month's and the period's rows of "MonthlySummary.TXT" from SUMS.
void writeMonthRow(const Zones& zn, const Sums& sums, int month, Output& out);
void writePeriodRow(const Zones& zn, const Sums& sums, Output& out);

// The global irradiance on a horizontal surface of HOUR from HR's beam and
// diffuse and SOLAR's sun height, W/m2.
double globalIrradiance(const Hour& hr, const Solar& solar, int hour);

// VOLVAR2: operative and air temperature of zone Z from NET, degrees F.
struct ZoneTemps {
    double top = 0, tair = 0;
};
ZoneTemps VOLVAR2(const Building& b, const Network& net, int z);

// The text of HOUR's column in TABLE, made by MAKE at its first use; for an
// hour beyond the table made every time, into BEYOND.
template <class Make>
const std::string& hourColumn(std::array<std::string, 25>& table, std::string& beyond, int hour,
                              Make make) {
    if (hour < 0 || hour >= static_cast<int>(table.size())) return beyond = make();
    std::string& text = table[static_cast<std::size_t>(hour)];
    if (text.empty()) text = make();
    return text;
}

// Puts the tables of a normal end in place.
void commitResults(Output& out);

}  // namespace zqv
