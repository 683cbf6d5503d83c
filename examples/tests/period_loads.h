// Each volume's heating and cooling of the period (kWh), as the yearly
// summary of the thermal program's listing gives them: the lines
// "VOLUME  n HEATING= ... COOLING= ..." between "YEARLY SUMMARY" and the
// minimum and maximum temperatures. Used by the tests and the benchmark.
#pragma once

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace example_test {

struct PeriodLoads {
    std::vector<double> heating, cooling;  // by volume, from 1
};

// The period's loads of the listing LIS, one line a string; a value that
// does not read is taken as not a number, so that a comparison fails.
inline PeriodLoads periodLoads(const std::vector<std::string>& lis) {
    PeriodLoads out;
    auto at = std::find_if(lis.begin(), lis.end(), [](const std::string& l) {
        return l.find("YEARLY SUMMARY") != std::string::npos;
    });
    const auto value = [](const std::string& text) {
        return platform::parseDecimal(platform::trimBlanks(text))
            .value_or(std::numeric_limits<double>::quiet_NaN());
    };
    for (; at != lis.end() && at->find("MIN AND MAX") == std::string::npos; ++at) {
        const auto h = at->find("HEATING="), c = at->find("COOLING=");
        if (at->find("VOLUME") == std::string::npos || h == std::string::npos ||
            c == std::string::npos || c < h)
            continue;
        out.heating.push_back(value(at->substr(h + 8, c - h - 8)));
        out.cooling.push_back(value(at->substr(c + 8)));
    }
    return out;
}

// The period's loads of the listing Zqv.lis in the case folder DIR.
inline PeriodLoads periodLoads(const std::filesystem::path& dir) {
    return periodLoads(platform::readLines(dir / "Zqv.lis"));
}

}  // namespace example_test
