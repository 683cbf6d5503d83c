// The sun as the solar program sees it: its position at a solar time of a
// day of the year at a latitude, the time at which an hour is evaluated, and
// the check of the simulation period.
#pragma once

namespace zrad {

// The sun vector before the building's rotation: the cosine of the zenith
// angle and the southward and eastward horizontal components; all 0 while
// the sun is below the horizon.
struct SunPosition {
    double cosZenith = 0;
    double south = 0;
    double east = 0;
    bool up() const { return cosZenith > 0; }
};

// Declination (radians) on day DAYOFYEAR.
double declination(int dayOfYear);

// SOLAR: the sun at solar time T (hours, 12 = noon) of day DAYOFYEAR at
// LATITUDE (degrees, north positive).
SunPosition SOLAR(double t, int dayOfYear, double latitude);

// FINDTIME: the solar time at which hour H (1 to 24, the hour ending at H)
// is evaluated: its middle while the sun is up or down for the whole hour;
// within the hour of sunrise or sunset a time at which the sun is up, found
// by halving towards the end of the hour that has sun.
double FINDTIME(int h, int dayOfYear, double latitude);

// CHKDAT: true when the period from Y1-M1-D1 to Y2-M2-D2 (integer parts of
// the input) is wrong: it ends before it starts or covers more than twelve
// calendar months.
bool CHKDAT(int y1, int m1, int d1, int y2, int m2, int d2);

}  // namespace zrad
