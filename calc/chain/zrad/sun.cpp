#include "calc/chain/zrad/sun.h"

#include <cmath>

#include "calc/common/core/constants.h"

namespace zrad {

namespace {

// The constants of the sun's path. The hour angle and the colatitude take pi
// itself (zc::kPi): with the programs' 3.14159 the sun at the equator stood
// a few millionths above the horizon after 18 h, so that the hour after
// sunset had a sun. The day's angle keeps the programs' constant.
using zc::kPi;
constexpr double kTwoPi = 2 * zc::kPiFiveDigits;
constexpr double kMaxDeclination = 0.41015208;  // 23.5 degrees in radians
constexpr int kSummerSolstice = 173;            // day of the year of the largest declination
constexpr double kDaysPerYear = 365;
// The time within an hour at which hour H ends: H plus a little, so that
// the hour ending at noon is on the morning side.
constexpr double kHourEnd = 0.00001;
// Enough halvings to come within the real precision of the hour's end.
constexpr int kMaxHalvings = 60;

}  // namespace

double declination(int dayOfYear) {
    return kMaxDeclination * std::cos((dayOfYear - kSummerSolstice) * kTwoPi / kDaysPerYear);
}

SunPosition SOLAR(double t, int dayOfYear, double latitude) {
    const double d = declination(dayOfYear);
    const double w = (t - 6.0) * kPi / 12.0;
    // a is the colatitude: sin a = cos L, cos a = sin L.
    const double a = (90.0 - latitude) * kPi / 180.0;
    SunPosition s;
    const double z = std::sin(a) * std::sin(w) * std::cos(d) + std::cos(a) * std::sin(d);
    if (z <= 0) return s;
    s.cosZenith = z;
    s.south = std::cos(a) * std::sin(w) * std::cos(d) - std::sin(a) * std::sin(d);
    s.east = std::cos(w) * std::cos(d);
    return s;
}

double FINDTIME(int h, int dayOfYear, double latitude) {
    const double t = h + kHourEnd;
    const bool upAtEnd = SOLAR(t, dayOfYear, latitude).up();
    const bool upAtStart = SOLAR(t - 1.0, dayOfYear, latitude).up();
    double s = t - 0.5;
    if (upAtEnd == upAtStart) return s;
    // Sunrise: halve towards the end of the hour; sunset: towards its start.
    const double bound = upAtEnd ? t : t - 1.0;
    for (int k = 0; k < kMaxHalvings && !SOLAR(s, dayOfYear, latitude).up(); ++k)
        s = (s + bound) / 2.0;
    return s;
}

bool CHKDAT(int y1, int m1, int d1, int y2, int m2, int d2) {
    if (y2 < y1) return true;
    if (y1 == y2 && m2 < m1) return true;
    if (y2 - y1 >= 2) return true;
    if (y2 - y1 == 1 && m1 <= m2) return true;
    if (m1 == m2 && d2 < d1) return true;
    return false;
}

}  // namespace zrad
