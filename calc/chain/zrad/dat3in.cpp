/*
 * Reads the case's site file in sequence: readSiteHead takes records 1 to 9, after which each
 * readMonthStates call consumes one month from the same reader.
 */
#include "calc/chain/zrad/dat3in.h"

#include <cmath>

namespace zrad {

SiteInput readSiteHead(zc::RecordReader& in) {
    SiteInput s;
    s.title = zc::textField(in.nextRecord(), 10);
    double values[8];
    for (double& v : values) {
        std::string rec = in.nextRecord();
        v = zc::FixedRecord(std::move(rec), "(F10.3)", in.lineNumber()).real();
    }
    s.rotation = values[0];
    s.latitude = values[1];
    // The negated test also refuses a NaN latitude.
    if (!(std::fabs(s.latitude) <= 90.0))
        throw zc::FormatError("record 3: latitude " + zc::fmt("(F10.3)", s.latitude).front() +
                              " outside -90 to 90 degrees");
    for (int k = 0; k < 6; ++k) s.dates[k] = values[2 + k];
    return s;
}

std::vector<float> readMonthStates(zc::RecordReader& in) {
    double mode = 0;
    in.list() >> mode;
    // Truncation makes 1.9 a single state 1, while 2.0 leads on to 24 hourly values.
    const double whole = std::trunc(mode);
    if (whole == 0.0 || whole == 1.0) return {static_cast<float>(whole)};
    std::vector<float> states(24, 0.0f);
    auto read = in.list();
    for (float& s : states) read >> s;
    return states;
}

}  // namespace zrad
