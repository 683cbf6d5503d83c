// The input of the diagram program: the simulation period of a case from its
// DAT3.DAT and the hourly zone results from its Vol_load.txt, and the curve
// of one result column over a range of hours.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "post/common/plot.h"

namespace curvix {

inline constexpr int kMaxZones = 8;
inline constexpr int kCodeSlots = 6;
inline constexpr int kMaxColumns = 2 + kMaxZones * kCodeSlots;

struct DiagramInput {
    // The period and its serial day numbers (day 1 = 1 January 1901).
    int startYear = 0, startMonth = 0, startDay = 0;
    int endYear = 0, endMonth = 0, endDay = 0;
    int START_DAY_NO = 0, END_DAY_NO = 0, NDAYS = 0;
    // The variable codes (1 to 6, 0 = empty) of each zone's six slots.
    std::array<std::array<int, kCodeSlots>, kMaxZones> zoneCodes{};
    int NCOL = 2;
    std::vector<std::string> labels;  // NCOL column labels
    std::vector<std::string> units;   // NCOL units (Latin-1)
    // The rows of the table by their hour number (1 = the first hour of the
    // start date), each with NCOL values.
    std::map<int, std::vector<float>> hours;
    int NREC = 0;  // rows read
};

// Status of READ_DIAGRAM_INPUT.
inline constexpr int kInputOk = 0;
inline constexpr int kInputMissing = 1;  // a file missing, or DAT3.DAT unreadable
inline constexpr int kInputBad = 2;      // Vol_load.txt unreadable or without rows

// The two input files, by the names the programs that write them give them.
inline constexpr const char* kPeriodFile = "DAT3.DAT";
inline constexpr const char* kTableFile = "Vol_load.txt";

// Reads DAT3.DAT and Vol_load.txt of CASE_DIR (names matched without regard
// to letter case). DETAIL says what was wrong when the status is not 0: the
// file's name as it is on the disk and the cause ("Vol_load.txt: line 208:
// item 1: ..."; a date the calendar refuses with its line, the date and the
// calendar's words), then its path. MISSING, when given, tells a file that
// does not exist (or a folder in its place) from one that cannot be used.
int READ_DIAGRAM_INPUT(const std::filesystem::path& caseDir, DiagramInput& input,
                       std::string& detail, bool* missing = nullptr);

// The date of the day at position P of the period (1 = the start date) as
// YYYY-MM-DD.
std::string dateOfPosition(const DiagramInput& input, int p);

// One curve ready for the plotting module.
struct Curve {
    std::vector<post::PointF> points;
    std::string legend;  // the column label
    std::string unit;    // the column's unit
    std::string title;   // "Period : " DATE1 "--" DATE2, 40 characters
};

// The curve of COLUMN (1 to NCOL) over the hours H1 to H2: one point per row
// that exists, x the hour number.
Curve PREPARE_PERIOD(const DiagramInput& input, int H1, int H2, int column,
                     const std::string& date1, const std::string& date2);

}  // namespace curvix
