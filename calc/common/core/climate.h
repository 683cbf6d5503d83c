// The climate file of a run: its path from the prepared input, its header
// with the wind-data flag, positioning on the first hour of the period, and
// the site echo in the listing.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"

namespace zc {

// Climate options of the thermal program.
struct ClimateOptions {
    bool windData = false;  // the hourly records carry wind speed and direction
    int terrain = 0;        // terrain class, set from the run header
};

// The climate file named by the next record of INPUT (the whole record,
// trimmed of blanks; a relative path is taken from the working directory).
// Returns the opened file with IERR = 0, or nothing with IERR = 1 when it does
// not exist (or the record is blank), 2 when it is no regular file (a folder,
// a FIFO, a device: such a file is never opened) and 3 when it cannot be
// read. The file name is found without regard to letter case.
inline constexpr int kClimateMissing = 1;
inline constexpr int kClimateNotRegular = 2;
inline constexpr int kClimateUnreadable = 3;
std::optional<RecordReader> G_CL_F(RecordReader& input, int& ierr);

// Reads the header of CLIMATE, sets the wind-data flag from column 2 of the
// first comment line and positions the file so that the next record read is
// hour 1 of YEAR-MONTH-DAY. Returns IERR: 0 positioned, 1 when the file ends
// first, starts after that day or its first data record cannot be read.
int WTAPE(RecordReader& climate, int year, int month, int day, ClimateOptions& options);

// A date as the thermal program names it in its listing and messages:
// "2009-01-06".
std::string climateDateText(int year, int month, int day);

// The values of one hourly record of a climate file, by the index of the
// thermal program's day table: 1 outdoor air temperature (C), 2 the unused
// value, 4 diffuse horizontal and 5 direct normal irradiance (W/m2), 7 sky
// temperature (C), 8 wind speed (m/s) and 9 wind direction (degrees); 0, 3
// and 6 stay 0, and so do 8 and 9 without wind data.
using ClimateHour = std::array<double, 10>;
using ClimateDay = std::array<ClimateHour, 25>;  // hours 1 to 24

// Why the climate file cannot give a day of the period, in the thermal
// program's words (the hour, the date and the line): it does not reach the
// period's first day, it ends before or inside an hour, or a record cannot
// be read or is not the hour that follows the one before it.
struct ClimateFault {
    enum class Kind { NotPositioned, Ended, Damaged };
    Kind kind = Kind::Damaged;
    std::string text;
    int lastLine = 0;  // the file's last line, when it ends before an hour
};

// The cause of WTAPE's failure for the first day YEAR-MONTH-DAY.
std::string climateNotPositionedText(int year, int month, int day);

// The line on which the record of each hour of a day starts (hours 1 to 24).
using ClimateDayLines = std::array<int, 25>;

// Reads the day YEAR-MONTH-DAY from CLIMATE as the thermal program does: its
// next 24 records into DAY, each the year, month, day, hour and the values
// (with wind speed and direction when WINDDATA); the first record must name
// the day, and each further one the hour after the one before it (hours 1
// to 24 or 0 to 23). Nothing when the 24 records are read; LINES, when
// given, receives the line of each hour read.
std::optional<ClimateFault> readClimateDay(RecordReader& climate, bool windData, int year,
                                           int month, int day, ClimateDay& hours,
                                           ClimateDayLines* lines = nullptr);

// A day of the period as climatePeriodFault has read it: its date, its
// hours and the lines they stand on, and whether the file gives wind data.
struct ClimatePeriodDay {
    int year = 0, month = 0, day = 0;
    bool windData = false;
    const ClimateDay& hours;
    const ClimateDayLines& lines;
};

// Whether CLIMATE gives every hour of the period FIRST to LAST (dates of the
// calendar, FIRST not after LAST) as the thermal program reads it: WTAPE
// positions it on hour 1 of FIRST and every day up to LAST reads as
// readClimateDay reads it. The first fault, or nothing; no record after the
// period's last hour is read. EACHDAY, when given, sees every day read.
std::optional<ClimateFault> climatePeriodFault(
    RecordReader& climate, int firstYear, int firstMonth, int firstDay, int lastYear, int lastMonth,
    int lastDay, const std::function<void(const ClimatePeriodDay&)>& eachDay = {});

// Writes the latitude and rotation of the case's dat3.dat to the listing;
// writes nothing when the file is missing.
void WRITE_SITE_DATA(const ChainRun& run, Listing& out);

}  // namespace zc
