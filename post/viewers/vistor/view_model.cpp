/*
 * Reads the viewer's inputs (site list, building geometry, settings record) into plain structs and
 * turns the settings into a sun position, a viewing rotation and a view window. Bad input in the
 * site list or the geometry ends as a ViewerStop, while a settings record out of range is brought
 * into range instead. DEFAULT_SCALE() moves the surfaces from readGeometry() in place and returns
 * the window that decodeSettings() falls back on, so it comes between the two. For the sun,
 * chosenSite() feeds sunPosition(), whose angles SUN_POSITION() makes into a matrix.
 */
#include "post/viewers/vistor/view_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/common/core/calendar.h"
#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/le_bytes.h"
#include "platform/files.h"
#include "platform/text.h"
#include "post/common/read_fault.h"

namespace vistor {

namespace fs = std::filesystem;

// Indexed by the month less one, so a caller needs a month in 1..12; decodeSettings() brings the
// stored one into that range.
const std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

// The clamp keeps the table index in 0..11: month 0 counts as January and 13 as December.
int monthLength(int month) {
    return zc::kMonthLengths[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)];
}

namespace {

using zc::kPi;
constexpr double kDeg = kPi / 180.0;

// An empty string counts as blank too, since the search then finds nothing.
bool blankLine(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

// Entry 1 is put in before the file is looked at, so the list is never empty and the file's sites
// are numbered from 2.
std::vector<Site> readSiteList(const fs::path& file) {
    std::vector<Site> sites{{"User's settings", 0, 0, 0}};
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return sites;
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(file);
    } catch (const std::exception&) {
        throw ViewerStop(post::fileFault(file, "the file cannot be opened for reading"));
    }
    const std::string name = file.filename().string();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A skipped line still advances i, so the line numbers in messages are those of the file.
        if (blankLine(lines[i])) continue;
        // A reader over this one line alone: a line with too few values ends in EndOfFile instead
        // of taking values from the next site.
        zc::RecordReader in({lines[i]}, name);
        Site site;
        const int line = static_cast<int>(i + 1);
        try {
            auto read = in.list();
            read >> site.name >> site.latitude >> site.longitude >> site.meridian;
        } catch (const zc::FormatError& e) {
            // The reader holds this one line: its place is the line's.
            const std::string at = "line " + std::to_string(line);
            // Too few values get a message of their own, a bad field gets its place within the
            // line, and any other cause goes through the common wording.
            const std::string cause =
                e.cause() == zc::FormatError::Cause::EndOfFile
                    ? at + ": a site needs its name, latitude, longitude and time meridian"
                : e.cause() == zc::FormatError::Cause::BadField ? at + ", " + e.inRecord()
                                                                : post::readFault(e, line, name);
            throw ViewerStop(post::fileFault(file, cause));
        }
        if (site.name.size() > 24) site.name.resize(24);
        sites.push_back(site);
    }
    return sites;
}

namespace {

// The element's corners placed in space by its tilt BETA and azimuth GAMMA.
std::vector<Vec3> place(const std::vector<Point2>& plane, double beta, double gamma,
                        const Vec3& origin) {
    // The turn by beta is about the plane's y axis, then gamma turns about the vertical, then the
    // origin is added. With beta 90 degrees, gamma 0 and the origin at zero, the corner (-3, 2)
    // lands at (0, 2, 3): on a vertical wall, negative x in the plane is height.
    std::vector<Vec3> out;
    for (const Point2& c : plane)
        out.push_back({std::cos(gamma) * std::cos(beta) * c.x - std::sin(gamma) * c.y + origin.x,
                       std::cos(gamma) * c.y + std::sin(gamma) * std::cos(beta) * c.x + origin.y,
                       -std::sin(beta) * c.x + origin.z});
    return out;
}

// Corners whose distance from the one before is nearly zero are removed
// while three remain; true when any was.
bool removeCloseCorners(std::vector<Point2>& corners) {
    bool removed = false;
    // k moves on only when nothing was erased, because erasing brings the next corner to the same
    // index. With three corners the loop does not run.
    for (std::size_t k = 0; k < corners.size() && corners.size() > 3;) {
        // Adding the size before the remainder makes the last corner the one before corner 0, so
        // the closing edge is tested as well.
        const Point2& prev = corners[(k + corners.size() - 1) % corners.size()];
        const double du = corners[k].x - prev.x, dv = corners[k].y - prev.y;
        // The squared distance is compared, so the limit is 0.001 in the building's length unit.
        if (du * du + dv * dv <= 1e-6) {
            corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(k));
            removed = true;
        } else {
            ++k;
        }
    }
    return removed;
}

// The line after a construction line: two values for kind 1, one for any
// other kind but 0.
void skipKindLine(zc::RecordReader& in, int kind) {
    if (kind != 0) in.nextRecord();
}

// Counts and codes stand in the file as reals; the fraction is dropped toward zero, so 2.9 gives
// 2. The range is tested before the cast because converting a double that does not fit an int is
// undefined.
int whole(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e6)
        throw zc::FormatError(zc::numberText(v) + " is not a count or code the viewer can use");
    return static_cast<int>(std::trunc(v));
}

}  // namespace

// Surfaces are added in pairs, front then back, and an element of shape 3 adds a second pair for
// its opening. The position in the vector plus one is the number used in names and in host. TITLE
// is set early, so it may have changed even when a later line throws.
std::vector<Surface> readGeometry(const fs::path& dat1, std::string& title) {
    // A file that cannot be opened (a folder in its place included).
    const std::string cantFind = "Can't find " + platform::pathText(dat1);
    std::error_code ec;
    if (!fs::is_regular_file(dat1, ec)) throw ViewerStop(cantFind);
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(dat1);
    } catch (const std::exception&) {
        throw ViewerStop(cantFind);
    }
    const std::string fileName = dat1.filename().string();
    zc::RecordReader in(std::move(lines), fileName);
    std::vector<Surface> surfaces;
    std::string element;  // the element being read: "element 3, East-1: "
    try {
        title = in.nextRecord().substr(0, 10);
        double zonesF = 0, elementsF = 0;
        in.list() >> zonesF >> elementsF;
        const int zones = whole(zonesF), elements = whole(elementsF);
        if (zones < 0 || elements < 0)
            throw zc::FormatError("the number of zones or of elements is negative");
        // Passes over one record for each zone and one for each pair of zones: 3 zones give 3 + 3
        // = 6 records.
        for (int i = 0; i < zones + zones * (zones - 1) / 2; ++i) in.nextRecord();
        for (int e = 1; e <= elements; ++e) {
            // Set before the record is read, so that a failure there already names the element;
            // the name is added once it is known.
            element = "element " + std::to_string(e) + " of " + std::to_string(elements) + ": ";
            // The record first: its line number is the reader's after it.
            const std::string lineA = in.nextRecord();
            zc::FixedRecord a(lineA, "(A10,6F10.2,2F5.2)", in.lineNumber());
            const std::string name = platform::trimTrailingBlanksAndTabs(a.text());
            if (!name.empty())
                element = "element " + std::to_string(e) + " of " + std::to_string(elements) +
                          " (" + name + "): ";
            const int shape = whole(a.real());
            // The fields are taken strictly in column order, and declarators in one declaration
            // are evaluated left to right, so beta is read before gamma. The same holds for front
            // and back below.
            const double beta = a.real() * kDeg, gamma = a.real() * kDeg;
            Vec3 origin;
            origin.x = a.real();
            origin.y = a.real();
            origin.z = a.real();
            const int front = whole(a.real()), back = whole(a.real());
            const std::string lineB = in.nextRecord();
            zc::FixedRecord b(lineB, "(6F7.2,5F5.2)", in.lineNumber());
            double d[6];
            for (double& v : d) v = b.real();
            const int kind = whole(b.real());
            // Room for both sides is tested before either is added: 398 surfaces still pass, 399
            // or 400 do not.
            if (static_cast<int>(surfaces.size()) + 2 > kMaxSurfaces)
                throw ViewerStop("b_dim (Show_mod) exceeded");
            // This line stands before the opening's record in the file, so it has to be passed
            // here even though only shape 3 reads on.
            skipKindLine(in, kind);

            std::vector<Point2> plane;
            // Corners in the element's own plane, starting at its origin and going to negative x.
            // The default covers shape 3 and other codes with a rectangle: d[0] = 5 and d[1] = 3
            // give (0,0), (0,5), (-3,5), (-3,0).
            switch (shape) {
                case 2:
                    plane = {{0, 0}, {0, d[0]}, {-d[2], d[1]}};
                    break;
                case 4:
                    plane = {{0, 0}, {0, d[0]}, {-d[2], d[1]}, {-d[4], d[3]}};
                    break;
                case 5:
                    plane = {{0, 0}, {0, d[1]}, {-d[4], d[0]}, {-d[5], d[2]}, {-d[5], d[3]}};
                    break;
                default:
                    plane = {{0, 0}, {0, d[0]}, {-d[1], d[0]}, {-d[1], 0}};
                    break;
            }
            if (removeCloseCorners(plane)) throw ViewerStop("Too close corners in " + name);
            // The plane's own z axis after the same two turns as in place(); beta 0 gives (0, 0,
            // 1), straight up.
            const Vec3 normal{std::sin(beta) * std::cos(gamma), std::sin(beta) * std::sin(gamma),
                              std::cos(beta)};
            // Adds the front and the back of one outline. The opening passes through here with the
            // element's tilt, origin and zones, so it lies in the plane of its host.
            auto add = [&](const std::vector<Point2>& corners, int sideKind, bool opening,
                           int host) {
                // Taken once before the loop, because the vector grows inside it.
                const int number = static_cast<int>(surfaces.size()) + 1;
                for (int side = 0; side < 2; ++side) {
                    Surface s;
                    s.name = std::to_string(number + side) + ": " + name +
                             (side == 0 ? " f" : " b") + (opening ? "h" : "");
                    // The number stands first, so names stay distinct after the cut; the surface
                    // dialog finds surfaces by name and depends on that.
                    if (s.name.size() > 32) s.name.resize(32);
                    s.kind = sideKind;
                    s.zone = side == 0 ? front : back;
                    s.host = opening ? host + side : 0;
                    s.corners = place(corners, beta, gamma, origin);
                    s.normal = normal;
                    // The back has its corners in reverse order along with the opposite normal, so
                    // corner order and normal agree in the same way on both sides.
                    if (side == 1) {
                        std::reverse(s.corners.begin(), s.corners.end());
                        s.normal = {-normal.x, -normal.y, -normal.z};
                    }
                    surfaces.push_back(std::move(s));
                }
            };
            // The number the front is about to get, so it must be taken before add(). With 6
            // surfaces held, the sides become 7 and 8, and the opening's sides 9 and 10 with hosts
            // 7 and 8.
            const int hostFront = static_cast<int>(surfaces.size()) + 1;
            add(plane, kind, false, 0);
            if (shape == 3) {
                const std::string lineH = in.nextRecord();
                zc::FixedRecord h(lineH, "(5F5.2)", in.lineNumber());
                const int holeKind = whole(h.real());
                skipKindLine(in, holeKind);
                // The first test made room for the element's sides only; the opening needs two
                // more places.
                if (static_cast<int>(surfaces.size()) + 2 > kMaxSurfaces)
                    throw ViewerStop("b_dim (Show_mod) exceeded");
                add({{-d[2], d[3]}, {-d[2], d[5]}, {-d[4], d[5]}, {-d[4], d[3]}}, holeKind, true,
                    hostFront);
            }
        }
    } catch (const ViewerStop&) {
        // ViewerStop is itself a std::exception, so it is passed on here before the last handler
        // could wrap its finished message again.
        throw;
    } catch (const zc::FormatError& e) {
        throw ViewerStop(
            post::fileFault(dat1, element + post::readFault(e, in.lineNumber(), fileName)));
    } catch (const std::exception& e) {
        throw ViewerStop(post::fileFault(dat1, element + e.what()));
    }
    return surfaces;
}

// The settings record.

namespace {

// Four bytes, -1 for true. RecordIn::logical() looks at the lowest bit, which is set in -1, so the
// value survives writing and reading.
void putLogical(std::string& out, bool v) {
    zc::putLE<std::int32_t>(out, v ? -1 : 0);
}

// A cursor over the record: each call takes its bytes and moves on, so calls must follow the order
// of writing. It keeps a reference, so the string must outlive it, and the caller sees to the
// length beforehand.
class RecordIn {
  public:
    explicit RecordIn(const std::string& bytes) : b_(bytes) {}
    std::int32_t integer() {
        const auto v = zc::getLE<std::int32_t>(b_, p_);
        p_ += 4;
        return v;
    }
    bool logical() { return (integer() & 1) != 0; }
    double real() {
        const auto v = zc::getLE<double>(b_, p_);
        p_ += 8;
        return v;
    }

  private:
    const std::string& b_;
    std::size_t p_ = 0;
};

}  // namespace

// The order must match decodeSettings(). The sizes add up to 400 x 4 + 5 x 4 + 2 x 4 + 4 x 4 + 4 x
// 8 = 1676 bytes, and the site's 4 make 1680. STEP is not stored.
std::string encodeSettings(const Settings& s) {
    std::string out;
    out.reserve(kIniBytes);
    for (bool inc : s.included) putLogical(out, inc);
    for (int v : {s.EYE_ALT, s.EYE_AZ, s.HALF_HOUR, s.DAY, s.MONTH})
        zc::putLE<std::int32_t>(out, v);
    putLogical(out, s.SOLAR_VIEW);
    putLogical(out, s.TRUE_SOLAR_TIME);
    for (int v : {s.BUILDING_ROT, s.userLatitude, s.userLongitude, s.userMeridian})
        zc::putLE<std::int32_t>(out, v);
    for (double v : {s.view.left, s.view.bottom, s.view.width, s.view.height}) zc::putLE(out, v);
    zc::putLE<std::int32_t>(out, s.SITE);
    return out;
}

bool decodeSettings(const std::string& bytes, int siteCount, const ViewWindow& defaultView,
                    Settings& s) {
    // Filled first, so a record that is too short, an empty string included, leaves complete
    // settings behind.
    s = Settings{};
    s.view = defaultView;
    if (static_cast<int>(bytes.size()) < kIniBytesWithoutSite) return false;
    RecordIn in(bytes);
    for (bool& inc : s.included) inc = in.logical();
    s.EYE_ALT = in.integer();
    s.EYE_AZ = in.integer();
    s.HALF_HOUR = in.integer();
    s.DAY = in.integer();
    s.MONTH = in.integer();
    s.SOLAR_VIEW = in.logical();
    s.TRUE_SOLAR_TIME = in.logical();
    s.BUILDING_ROT = in.integer();
    s.userLatitude = in.integer();
    s.userLongitude = in.integer();
    s.userMeridian = in.integer();
    // Read into a local so that all four values can be judged together before they replace the
    // default view.
    ViewWindow v;
    v.left = in.real();
    v.bottom = in.real();
    v.width = in.real();
    v.height = in.real();
    s.SITE = static_cast<int>(bytes.size()) >= kIniBytes ? in.integer() : 1;
    // What the keys and dialogs keep in range is brought into it.
    s.EYE_ALT = std::clamp(s.EYE_ALT, -180, 180);
    // The remainder of a negative number is negative in C++, hence the second step: -30 becomes
    // 330, and 725 becomes 5.
    s.EYE_AZ = ((s.EYE_AZ % 360) + 360) % 360;
    s.MONTH = std::clamp(s.MONTH, 1, 12);
    // Needs the month already in range, since it sets the limit: day 31 in month 2 becomes 28.
    s.DAY = std::clamp(s.DAY, 1, monthLength(s.MONTH));
    s.HALF_HOUR = std::clamp(s.HALF_HOUR, 1, 48);
    s.BUILDING_ROT = std::clamp(s.BUILDING_ROT, -180, 180);
    s.userLatitude = std::clamp(s.userLatitude, -899, 899);
    s.userLongitude = std::clamp(s.userLongitude, -1800, 1800);
    s.userMeridian = std::clamp(s.userMeridian, -1800, 1800);
    s.SITE = std::clamp(s.SITE, 1, std::max(1, siteCount));
    const bool usable = std::isfinite(v.left) && std::isfinite(v.bottom) &&
                        std::isfinite(v.width) && std::isfinite(v.height) && v.width > 0 &&
                        v.height > 0 && std::fabs(v.left) < 1e12 && std::fabs(v.bottom) < 1e12 &&
                        v.width < 1e12 && v.height < 1e12;
    s.view = usable ? v : defaultView;
    return true;
}

// The sun.

void SUN_DECLINATION(int n, int days, double& declination, double& equationOfTime) {
    // The angle of the year, 0 on day 1. There the declination sums to about -0.4024 radians, or
    // -23.1 degrees.
    const double g = 2 * kPi * (n - 1) / (days > 0 ? days : 365);
    declination = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                  0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                  0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
    equationOfTime = 0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                     0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g);
}

// The user's values are held in tenths of a degree, so 557 becomes 55.7. A number past the end of
// the list takes the last site.
Site chosenSite(const Settings& s, const std::vector<Site>& sites) {
    const int index = std::clamp(s.SITE, 1, std::max(1, static_cast<int>(sites.size())));
    if (index == 1 || sites.empty())
        return {"User's settings", s.userLatitude / 10.0, s.userLongitude / 10.0,
                s.userMeridian / 10.0};
    return sites[static_cast<std::size_t>(index - 1)];
}

SunPosition sunPosition(const Settings& s, const Site& site) {
    int n = s.DAY;
    // Adds the full months before this one: 21 March gives 21 + 31 + 28 = 80.
    for (int m = 1; m < s.MONTH; ++m) n += monthLength(m);
    double delta = 0, e = 0;
    SUN_DECLINATION(n, 365, delta, e);
    const double phi = site.latitude * kDeg;
    // Turns clock time into solar time; true solar time needs no correction. Longitude 13.2 with
    // meridian 15.0 gives -1.8 degrees, which puts the sun 7.2 minutes behind, before the equation
    // of time is added.
    const double c = s.TRUE_SOLAR_TIME ? 0.0 : (site.longitude - site.meridian) * kDeg + e;
    const double h = s.HALF_HOUR * 0.5;
    // The hour angle, zero at solar noon: half hour 18 is h = 9 and gives -pi/4 when c is 0.
    const double omega = kPi * h / 12 + c - kPi;
    // s1 and s2 are the horizontal parts of the sun's direction and s3 the vertical one. The
    // clamps take off rounding beyond 1, for which asin would return NaN.
    const double s1 = std::clamp(std::sin(omega) * std::cos(delta), -1.0, 1.0);
    const double s2 = std::clamp(
        std::cos(omega) * std::cos(delta) * std::sin(phi) - std::sin(delta) * std::cos(phi), -1.0,
        1.0);
    const double s3 = std::clamp(
        std::sin(delta) * std::sin(phi) + std::cos(delta) * std::cos(phi) * std::cos(omega), -1.0,
        1.0);
    SunPosition p;
    p.altitude = std::asin(s3);
    // With the sun straight overhead there is no azimuth, and pi/2 is used. Otherwise atan2 counts
    // from south, and adding pi makes north zero.
    p.azimuth = std::fabs(s1) + std::fabs(s2) == 0 ? kPi / 2 : std::atan2(s1, s2) + kPi;
    return p;
}

// Both branches form the same angles, azimuth plus a quarter turn and altitude less a quarter
// turn, so the solar view is an eye view from the sun's place. The matrix turns by A about the
// vertical, then by B about the picture's horizontal axis.
Rotation SUN_POSITION(const Settings& s, const Site& site) {
    double A = 0, B = 0;
    if (!s.SOLAR_VIEW) {
        A = (s.BUILDING_ROT + s.EYE_AZ + 90) * kDeg;
        B = (s.EYE_ALT - 90) * kDeg;
    } else {
        const SunPosition sun = sunPosition(s, site);
        A = s.BUILDING_ROT * kDeg + sun.azimuth + kPi / 2;
        B = sun.altitude - kPi / 2;
    }
    return {{{std::cos(A), -std::sin(A), 0.0},
             {std::sin(A) * std::cos(B), std::cos(A) * std::cos(B), -std::sin(B)},
             {std::sin(A) * std::sin(B), std::cos(A) * std::sin(B), std::cos(B)}}};
}

ViewWindow DEFAULT_SCALE(std::vector<Surface>& surfaces, int wPx, int hPx) {
    Vec3 mean;
    std::size_t count = 0;
    for (const Surface& s : surfaces)
        for (const Vec3& c : s.corners) {
            mean.x += c.x;
            mean.y += c.y;
            mean.z += c.z;
            ++count;
        }
    // Without corners the mean stays at zero instead of dividing by zero.
    if (count > 0) {
        mean.x /= static_cast<double>(count);
        mean.y /= static_cast<double>(count);
        mean.z /= static_cast<double>(count);
    }
    Vec3 lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::max()};
    Vec3 hi{-lo.x, -lo.y, -lo.z};
    for (Surface& s : surfaces)
        for (Vec3& c : s.corners) {
            c.x -= mean.x;
            c.y -= mean.y;
            c.z -= mean.z;
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        }
    double extent = count > 0 ? std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) : 0.0;
    // Written as a negated test so that a NaN extent also gets the one-unit window.
    if (!(extent > 0)) extent = 1.0;  // no building: a window of one unit
    ViewWindow v;
    // An extent of 10 gives a height of 15, from -7.5 to 7.5 around the centre.
    v.height = 1.5 * extent;
    v.width = v.height * (hPx > 0 ? static_cast<double>(wPx) / hPx : 1.0);
    v.left = -v.width / 2;
    v.bottom = -v.height / 2;
    return v;
}

ViewWindow fitToArea(const ViewWindow& view, int wPx, int hPx) {
    if (wPx < 1 || hPx < 1 || !(view.height > 0)) return view;
    const double shape = static_cast<double>(wPx) / hPx;
    // The tolerance keeps rounding in the division from changing a window that already fits.
    if (std::fabs(view.width / view.height - shape) <= 1e-9 * shape) return view;
    ViewWindow v = view;
    v.width = view.height * shape;
    // Keeps the middle in place: left -10 and width 20 widened to 30 gives left -15.
    v.left = view.left + view.width / 2 - v.width / 2;
    return v;
}

// The greetings run from 1 to 25 December and from 26 December to 14 January; on other days the
// case title is shown.
std::string windowTitle(const std::string& dat1Title, int month, int day) {
    if (month == 12 && day <= 25) return "MERRY CHRISTMAS!";
    if ((month == 12 && day >= 26) || (month == 1 && day <= 14)) return "HAPPY NEW YEAR!";
    return "Case: " + dat1Title.substr(0, 10);
}

}  // namespace vistor
