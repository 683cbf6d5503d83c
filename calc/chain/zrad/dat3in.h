// The prepared site and period file of a case (DAT3.DAT) as the solar
// program reads it: the title, one value in columns 1 to 10 on each of the
// records 2 to 9 (rotation, latitude, start year, month, day, end year,
// month, day; three implied decimals), then, when some element has movable
// insulation, per month of the period its insulation mode (free format) and,
// for a mode whose integer part is neither 0 nor 1, the 24 hourly states.
#pragma once

#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"

namespace zrad {

inline constexpr const char* kSiteFileName = "dat3.dat";

struct SiteInput {
    std::string title;                     // 10 characters
    double rotation = 0;                   // degrees
    double latitude = 0;                   // degrees
    double dates[6] = {0, 0, 0, 0, 0, 0};  // start year, month, day, end year, month, day as read

    // The integer part (towards zero) of date value K (0 to 5).
    int date(int k) const { return static_cast<int>(dates[k]); }
};

// Records 1 to 9. Throws zc::FormatError naming the record on a bad field, a
// latitude beyond 90 degrees or a short file.
SiteInput readSiteHead(zc::RecordReader& in);

// The next month's insulation states: one state, the integer part of the
// mode, or the 24 hourly states that follow a mode of 2 (any mode whose
// integer part is neither 0 nor 1). Throws zc::FormatError as above.
std::vector<float> readMonthStates(zc::RecordReader& in);

}  // namespace zrad
