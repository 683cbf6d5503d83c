// The result tables of the thermal program: "MonthlySummary.TXT",
// "Vol_load.txt", "Surf_tmp.TXT", "OuterSurf_tmp.TXT" and "Air_flows.TXT",
// their heads and rows. Lines are Latin-1 bytes with CR LF ends, columns
// separated by TABs, all values in SI.
#pragma once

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

// Removes the result tables of an earlier run of the case.
void removeOldResults(Qv& q);

// The frame's start: "MonthlySummary.TXT" and "Vol_load.txt" are opened.
void openFrameResults(Qv& q);

// The case input's part: the optional tables with their heads by the
// surface-temperature flags and the shading-product mode, then the output
// type: type 0 keeps the monthly summary (with its head) and drops the
// others, types 1 and 2 drop the monthly summary.
void openResultFiles(Qv& q);

// Heads.
std::vector<std::string> HEAD51(int nzone);
std::vector<std::string> HEAD56(const Qv& q);
// The element-id lines built from DAT1.DAT: nothing when the file is missing,
// cannot be read or (for the surface table) more than one zone is selected.
std::optional<std::string> ID_TO_SURF_TMP(const Qv& q);
std::optional<std::string> ID_TO_OUTERSURF_TMP(const Qv& q);
std::vector<std::string> ID_TO_AIR_FLOWS(const Qv& q);
std::vector<std::string> airFlowsComments();

// The head of "Vol_load.txt", written before the first day.
void writeVolLoadHead(Qv& q);

// The hour's rows of the tables (output type 2).
void writeVolLoadRow(Qv& q, int hour);
void writeSurfRows(Qv& q, int hour);
void TEMP_OUTERSURF(Qv& q, int hour);
void WRITE_AIR_FLOWS(Qv& q, int hour);

// The month's and the period's rows of "MonthlySummary.TXT".
void writeMonthRow(Qv& q, int month);
void writePeriodRow(Qv& q);

// The global irradiance on a horizontal surface of the hour, W/m2.
double globalIrradiance(const Qv& q, int hour);

// VOLVAR2: operative and air temperature of zone Z, degrees F.
struct ZoneTemps {
    double top = 0, tair = 0;
};
ZoneTemps VOLVAR2(const Qv& q, int z);

// Puts the tables of a normal end in place.
void commitResults(Qv& q);

}  // namespace zqv
