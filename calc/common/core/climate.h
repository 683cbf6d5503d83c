// The climate file of a run: its path from the prepared input, its header
// with the wind-data flag, positioning on the first hour of the period, and
// the site echo in the listing.
#pragma once

#include <filesystem>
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

// Writes the latitude and rotation of the case's dat3.dat to the listing;
// writes nothing when the file is missing.
void WRITE_SITE_DATA(const ChainRun& run, Listing& out);

}  // namespace zc
