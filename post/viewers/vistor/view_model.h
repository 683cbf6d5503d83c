// What the 3-D viewer reads and keeps: the site list beside the program, the
// building surfaces of a case's DAT1.DAT, the settings record VISTOR.INI of
// the case, the sun's position and the viewing rotation.
#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/common/geom/geom.h"

namespace vistor {

inline constexpr int kMaxSurfaces = 400;
inline constexpr int kIniBytes = 1680;
// The record without its last field, the site (read on its own).
inline constexpr int kIniBytesWithoutSite = 1676;

// A stop of the viewer: the message it shows before it ends.
class ViewerStop : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using Vec3 = zc::geom::Vec3;
using Point2 = zc::geom::Point2;

// One side of a building element, or of the opening in it.
struct Surface {
    std::string name;  // "7: Roof f", "9: Wall1 bh"
    int kind = 0;      // the element's (or opening's) construction kind
    int zone = 0;      // the zone on this side (-1 ground, 0 outdoors)
    int host = 0;      // for an opening: the number (from 1) of the surface it lies in
    Vec3 normal;
    std::vector<Vec3> corners;
};

struct Site {
    std::string name;                                  // 24 characters
    double latitude = 0, longitude = 0, meridian = 0;  // degrees
};

// The part of the picture plane that the window shows, in the building's
// length unit.
struct ViewWindow {
    double left = 0, bottom = 0, width = 1, height = 1;
};

struct Settings {
    std::array<bool, kMaxSurfaces> included;
    int EYE_ALT = 45, EYE_AZ = 180, STEP = 5;
    int MONTH = 3, DAY = 21, HALF_HOUR = 18;
    bool SOLAR_VIEW = false, TRUE_SOLAR_TIME = true;
    int BUILDING_ROT = 0;
    int userLatitude = 557, userLongitude = 132, userMeridian = 150;  // tenths of a degree
    int SITE = 1;
    ViewWindow view;
    Settings() { included.fill(true); }
};

// The days of MONTH (taken into 1..12) in the viewer's year, whose
// February has 28.
int monthLength(int month);
extern const std::array<const char*, 12> kMonthNames;

// The site list: entry 1 "User's settings", then the lines of FILE (when it
// exists), each a name (quoted when it holds blanks or commas), latitude,
// longitude and time meridian, read free-format. A line that cannot be read
// throws ViewerStop naming the file, the line and what is wrong.
std::vector<Site> readSiteList(const std::filesystem::path& file);

// The surfaces of DAT1.DAT (the title's first 10 characters in TITLE).
// Throws ViewerStop for a file that cannot be opened ("Can't find " and its
// path), for more surfaces than the table holds, for corners too close
// together, and for a file that cannot be read as a geometry: the file's
// name, the element, the line and what is wrong, and last the path
// ("DAT1.DAT: element 2 of 13 (South-E): line 12, columns 1-7: "x.00" is
// not a number (/home/.../DAT1.DAT)"; an empty file says so).
std::vector<Surface> readGeometry(const std::filesystem::path& dat1, std::string& title);

// The settings record, 1680 bytes, little-endian.
std::string encodeSettings(const Settings& s);
// Reads a record of SITE_COUNT sites: the fields up to the view window, then
// the site on its own, which is 1 when the record ends before it. False (and
// the initial settings) for a record shorter than its 1676 bytes before the
// site. Values outside their ranges are brought into them (month, day, half
// hour, site; a view window that is not finite and of positive size is the
// DEFAULT_VIEW).
bool decodeSettings(const std::string& bytes, int siteCount, const ViewWindow& defaultView,
                    Settings& s);

// The sun's declination and equation of time (radians) on day N of a year of
// DAYS days.
void SUN_DECLINATION(int n, int days, double& declination, double& equationOfTime);

struct SunPosition {
    double altitude = 0, azimuth = 0;  // radians; azimuth 0 north, pi/2 east
};
// The sun at the settings' date and half hour for SITE.
SunPosition sunPosition(const Settings& s, const Site& site);

using Rotation = std::array<std::array<double, 3>, 3>;
// The viewing rotation of the settings (eye view, or solar view from SITE).
Rotation SUN_POSITION(const Settings& s, const Site& site);

// The site of the settings: entry SITE of the list, the user's own values
// for entry 1.
Site chosenSite(const Settings& s, const std::vector<Site>& sites);

// Moves the building's centre (the mean of all corners) to the origin and
// returns the default view window for a drawing area of W_PX x H_PX pixels.
ViewWindow DEFAULT_SCALE(std::vector<Surface>& surfaces, int wPx, int hPx);

// VIEW for a drawing area of W_PX x H_PX pixels: the same centre and
// height, and the width the area's shape gives (VIEW itself when it has that
// shape already), so that the building is not stretched.
ViewWindow fitToArea(const ViewWindow& view, int wPx, int hPx);

// The window title: "Case: " and the title, or the season's greeting.
std::string windowTitle(const std::string& dat1Title, int month, int day);

}  // namespace vistor
