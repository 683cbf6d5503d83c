// Climate files for tests: the comment line and one record of plain numbers
// for every hour of a period, as the thermal program reads them.
#pragma once

#include <string>
#include <vector>

#include "calc/common/core/calendar.h"

namespace zc::testing {

// The lines of a climate file without wind data that covers every hour from
// hour 1 of FIRST to hour 24 of LAST (year, month, day each): a mild and
// sunless hour, the same each time.
inline std::vector<std::string> climateLines(int firstYear, int firstMonth, int firstDay,
                                             int lastYear, int lastMonth, int lastDay) {
    std::vector<std::string> lines{"C0 the climate file of the tests"};
    const int last = dateOf(lastYear, lastMonth, lastDay).dayNumber;
    for (int n = dateOf(firstYear, firstMonth, firstDay).dayNumber; n <= last; ++n) {
        const CalendarDate d = dateOfDayNumber(n);
        const std::string date =
            std::to_string(d.year) + " " + std::to_string(d.month) + " " + std::to_string(d.day);
        for (int h = 1; h <= 24; ++h)
            lines.push_back(date + " " + std::to_string(h) + " 10.0 0 0 0 5.0");
    }
    return lines;
}

}  // namespace zc::testing
