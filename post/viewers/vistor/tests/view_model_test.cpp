// The viewer's input and settings: the site list, the surfaces of DAT1.DAT,
// the settings record, the sun position (checked against an independent
// almanac algorithm) and the default window.
#include "post/viewers/vistor/view_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "calc/common/core/calendar.h"
#include "platform/testing/normal_user.h"
#include "post/common/tests/post_test_support.h"
#include "vistor_fixture.h"

using namespace vistor;
using namespace vistortest;

namespace {

constexpr double kPi = 3.14159265358979323846;
double deg(double r) {
    return r * 180 / kPi;
}

// The sun by the low-precision almanac formulas (mean longitude and anomaly,
// ecliptic longitude, obliquity, sidereal time), for a date of a real year
// and the time in UT; altitude and azimuth (from north, east positive) in
// degrees.
void almanacSun(int y, int m, int d, double ut, double lat, double lon, double& alt, double& az) {
    // Days since noon UT of 1 January 2000, the zero point of the formulas below. For 21 June 2021
    // at 11 UT the day numbers differ by 7842 and the hour takes off 1/24, so n is 7841.958.
    const double n =
        zc::dateOf(y, m, d).dayNumber - zc::dateOf(2000, 1, 1).dayNumber + (ut - 12) / 24;
    const double r = kPi / 180;
    const double L = std::fmod(280.460 + 0.9856474 * n, 360.0);
    // The anomaly is turned into radians at once because it only goes into sines, while L stays in
    // degrees until the sum for lambda is complete.
    const double g = std::fmod(357.528 + 0.9856003 * n, 360.0) * r;
    const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * r;
    const double eps = (23.439 - 0.0000004 * n) * r;
    // With atan2 the right ascension falls in the right quadrant for the whole year, which a plain
    // arctangent would not give. It is divided by r to be in degrees, like the sidereal angle it
    // is subtracted from.
    const double ra = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)) / r;
    const double dec = std::asin(std::sin(eps) * std::sin(lambda));
    // Sidereal time at Greenwich in hours. It gains about 0.0657 hours a day on UT, and the factor
    // 15 in the next step turns hours into degrees.
    const double gmst = std::fmod(18.697374558 + 24.06570982441908 * n, 24.0);
    // The hour angle may come out negative or above 180 degrees. That does no harm, since only its
    // sine and cosine are used.
    const double ha = std::fmod(gmst * 15 + lon - ra, 360.0) * r;
    const double phi = lat * r;
    alt = deg(
        std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(ha)));
    // The arguments are the east and the north component of the sun's direction, in that order, so
    // the angle counts from north towards east.
    az = deg(
        std::atan2(-std::sin(ha) * std::cos(dec),
                   std::sin(dec) * std::cos(phi) - std::cos(dec) * std::sin(phi) * std::cos(ha)));
    // atan2 gives -180 to 180 degrees. Afternoon azimuths come out negative and are moved up to
    // match the 0 to 360 scale of the expected values, such as 232.05.
    if (az < 0) az += 360;
}

}  // namespace

TEST(VistorSun, PositionsByTheFormulasAndAgainstTheAlmanac) {
    // halfHour counts half hours from midnight, and utHours must agree with it: halfHour / 2 -
    // meridian / 15. For the first case 24 / 2 - 15 / 15 = 11, for the last 21 / 2 - 1 = 9.5. A
    // new case has to keep the two in step, or the almanac is asked about another moment.
    struct Case {
        const char* what;
        int month, day, halfHour;
        bool trueSolar;
        double lat, lon, meridian;
        double altitude, azimuth;  // by the series of the program
        double utHours;            // standard time at the meridian, in UT
    } cases[] = {
        {"21 June 12:00 standard time", 6, 21, 24, false, 48.1, 11.6, 15, 65.17, 171.82, 11},
        {"23 September 15:00 standard time", 9, 23, 30, false, 48.1, 11.6, 15, 29.18, 232.05, 14},
        {"21 December 10:30 standard time", 12, 21, 21, false, 55.7, 13.2, 15, 8.334, 158.061, 9.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s;
        s.SOLAR_VIEW = true;
        s.MONTH = c.month;
        s.DAY = c.day;
        s.HALF_HOUR = c.halfHour;
        s.TRUE_SOLAR_TIME = c.trueSolar;
        const SunPosition p = sunPosition(s, {"site", c.lat, c.lon, c.meridian});
        // The tight tolerance holds the program to its own recorded results, so a small change in
        // its series shows up here.
        EXPECT_NEAR(deg(p.altitude), c.altitude, 0.005);
        EXPECT_NEAR(deg(p.azimuth), c.azimuth, 0.005);
        double alt = 0, az = 0;
        // The almanac needs a real year, which the settings made here do not give. 2021 has 365
        // days, the year length the next test passes to SUN_DECLINATION.
        almanacSun(2021, c.month, c.day, c.utHours, c.lat, c.lon, alt, az);
        // The wide tolerance leaves room for the two methods to differ, yet still catches a wrong
        // sign, a swapped meridian or an error of an hour.
        EXPECT_NEAR(deg(p.altitude), alt, 0.6);
        EXPECT_NEAR(deg(p.azimuth), az, 0.6);
    }
}

TEST(VistorSun, TrueSolarNoonOf21MarchIsDueSouth) {
    Settings s;
    s.SOLAR_VIEW = true;  // 21 March (day 31 + 28 + 21 = 80) at 12:00
    // Noon has to be set because the initial half hour is 18, which is 9:00. Month and day stay at
    // their initial 21 March.
    s.HALF_HOUR = 24;
    // Each latitude lies north of the sun's declination on that day, which is near zero. Further
    // south than the declination the noon sun would stand in the north, and azimuth 180 would not
    // hold.
    for (double lat : {10.0, 55.7, 80.0}) {
        const SunPosition p = sunPosition(s, {"", lat, 0, 0});
        EXPECT_NEAR(deg(p.azimuth), 180.0, 1e-9) << lat;
        double delta = 0, e = 0;
        // The declination comes from the program's own function, so this checks the geometry of
        // noon and not the series. Only delta is used; e is there because the function also
        // returns a second value.
        SUN_DECLINATION(80, 365, delta, e);
        EXPECT_NEAR(deg(p.altitude), 90 - std::fabs(lat - deg(delta)), 1e-9) << lat;
    }
    // The viewing direction of the eye: azimuth 180 and altitude 45 look from
    // the south (+x) down at 45 degrees.
    Settings eye;
    const Rotation r = SUN_POSITION(eye, {"", 0, 0, 0});
    // The third row is the unit vector towards the eye: cos 45 along x (south), nothing along y,
    // and sin 45 along z (up).
    EXPECT_NEAR(r[2][0], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(r[2][1], 0, 1e-12);
    EXPECT_NEAR(r[2][2], std::sqrt(0.5), 1e-12);
}

TEST(VistorSites, TheListBesideTheProgramAfterTheUsersEntry) {
    posttest::TempDir dir;
    // The lines differ on purpose: double quotes, no quotes with commas between the items, an
    // empty line, and single quotes. Quotes are needed where a name has blanks in it.
    posttest::writeFile(dir / "VISTOR.DAT",
                        "\"New York\"  40.71  -74.01  -75.0\r\n"
                        "Lund 55.7, 13.2, 15\r\n\r\n"
                        "'A site with a very long name indeed' 1 2 3\r\n");
    const std::vector<Site> sites = readSiteList(dir / "VISTOR.DAT");
    // Three sites from the file and the user's entry in front. The empty line adds none.
    ASSERT_EQ(sites.size(), 4u);
    EXPECT_EQ(sites[0].name, "User's settings");
    EXPECT_EQ(sites[1].name, "New York");
    EXPECT_DOUBLE_EQ(sites[1].meridian, -75.0);
    EXPECT_EQ(sites[2].name, "Lund");
    EXPECT_DOUBLE_EQ(sites[2].longitude, 13.2);
    // Names are cut to 24 characters, and the blank that ends up last is kept.
    EXPECT_EQ(sites[3].name, "A site with a very long ");
    EXPECT_EQ(sites[3].name.size(), 24u);
    // A missing list is no error: the user's entry remains and nothing is thrown.
    EXPECT_EQ(readSiteList(dir / "missing.dat").size(), 1u);
    // A line that cannot be read: the file, the line and the item, the path last.
    const struct {
        std::string bytes, message;
    } bad[] = {
        {"Lund 55.7 13.2 15\r\n\r\nLund north 13.2 15\r\n",
         "BAD.DAT: line 3, item 2: \"north\" is not a number"},
        {"Lund 55.7 13.2\r\n",
         "BAD.DAT: line 1: a site needs its name, latitude, longitude and time meridian"},
    };
    for (const auto& b : bad) {
        posttest::writeFile(dir / "BAD.DAT", b.bytes);
        try {
            readSiteList(dir / "BAD.DAT");
            // Reached only if the read returns without a stop. ADD_FAILURE does not leave the
            // test, so the remaining cases still run.
            ADD_FAILURE() << b.message;
        } catch (const ViewerStop& e) {
            EXPECT_EQ(std::string(e.what()), b.message + " (" + (dir / "BAD.DAT").string() + ")");
        }
    }
    // The shipped list reads.
    EXPECT_GT(readSiteList(std::filesystem::path(VISTOR_SOURCE_DIR) / "VISTOR.DAT").size(), 5u);
}

TEST(VistorSettings, TheRecordRoundTripsAndBadValuesAreBroughtIntoRange) {
    // The window decodeSettings falls back on. It differs from s.view in each value, so a check
    // can tell which of the two was used.
    const ViewWindow def{-3, -2, 6, 4};
    Settings s;
    s.included[7] = false;
    s.EYE_ALT = -30;
    s.EYE_AZ = 355;
    s.MONTH = 2;
    s.DAY = 28;
    s.HALF_HOUR = 47;
    s.SOLAR_VIEW = true;
    s.TRUE_SOLAR_TIME = false;
    s.BUILDING_ROT = -45;
    s.userLatitude = -338;
    s.SITE = 3;
    s.view = {-1.5, 0.25, 2.5, 1.75};
    const std::string bytes = encodeSettings(s);
    ASSERT_EQ(bytes.size(), 1680u);
    // Each flag takes four bytes from the start of the record, so included[7] is at 7 * 4 = 28.
    EXPECT_EQ(bytes.substr(28, 4), std::string(4, '\0'));    // surface 8 excluded
    EXPECT_EQ(bytes.substr(32, 4), std::string(4, '\xFF'));  // true: all bits set
    Settings back;
    ASSERT_TRUE(decodeSettings(bytes, 4, def, back));
    // Encoding again and comparing the bytes covers all stored fields at once, without a
    // comparison of Settings field by field.
    EXPECT_EQ(encodeSettings(back), bytes);
    EXPECT_FALSE(back.included[7]);
    EXPECT_TRUE(back.included[8]);
    EXPECT_EQ(back.view.bottom, 0.25);

    // Each case overwrites the bytes at one offset of the good record, decodes it with siteCount
    // sites, and hands the result to check. A std::function is used because one of the checks
    // captures def.
    struct Case {
        const char* what;
        std::size_t at;
        std::string value;
        int siteCount;
        std::function<bool(const Settings&)> check;
    };
    // Four bytes, lowest first: 13 becomes 0D 00 00 00. The cast to unsigned keeps the shift free
    // of sign trouble.
    auto i32 = [](std::int32_t v) {
        std::string b(4, '\0');
        for (int k = 0; k < 4; ++k)
            b[static_cast<std::size_t>(k)] =
                static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
        return b;
    };
    // Byte offsets in the record. They are written out here rather than taken from the encoder, so
    // a shifted field makes the cases fail.
    const std::size_t eyeAlt = 1600, half = 1608, day = 1612, month = 1616, solar = 1620,
                      width = 1660, site = 1676;
    // The base record has month 2, which is why day 31 becomes 28. A bad width discards the whole
    // stored window, so left is checked too. Its bytes are given with a length of 8, since a
    // string built from the bare literal would end at the first zero. For a logical only the
    // lowest bit counts when reading: 1 is true and 2 is false, although true is written with all
    // bits set.
    const Case cases[] = {
        {"a month of 13", month, i32(13), 4, [](const Settings& r) { return r.MONTH == 12; }},
        {"31 February", day, i32(31), 4, [](const Settings& r) { return r.DAY == 28; }},
        {"half hour 0", half, i32(0), 4, [](const Settings& r) { return r.HALF_HOUR == 1; }},
        {"a site beyond the list", site, i32(9), 4, [](const Settings& r) { return r.SITE == 4; }},
        {"site 0", site, i32(0), 4, [](const Settings& r) { return r.SITE == 1; }},
        {"a negative width", width, std::string("\0\0\0\0\0\0\xF0\xBF", 8), 4,
         [&](const Settings& r) { return r.view.width == def.width && r.view.left == def.left; }},
        {"an altitude beyond 180", eyeAlt, i32(100000), 4,
         [](const Settings& r) { return r.EYE_ALT == 180; }},
        {"a logical with only its lowest bit", solar, i32(1), 4,
         [](const Settings& r) { return r.SOLAR_VIEW; }},
        {"a logical without its lowest bit", solar, i32(2), 4,
         [](const Settings& r) { return !r.SOLAR_VIEW; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = bytes;
        // The new value replaces as many bytes as it has, so the record keeps its length and the
        // other fields stay where they are.
        b.replace(c.at, c.value.size(), c.value);
        Settings r;
        ASSERT_TRUE(decodeSettings(b, c.siteCount, def, r));
        EXPECT_TRUE(c.check(r));
    }
    // A record that ends before the site keeps what it holds; the site is 1.
    Settings noSite;
    ASSERT_TRUE(decodeSettings(bytes.substr(0, 1676), 4, def, noSite));
    EXPECT_EQ(noSite.SITE, 1);
    // With the one lost field put back, equal bytes prove that everything before the site was
    // read.
    noSite.SITE = s.SITE;
    EXPECT_EQ(encodeSettings(noSite), bytes);
    Settings partSite;
    // Three of the four site bytes are not enough: the site is 1, as if there were none, and the
    // rest is kept.
    ASSERT_TRUE(decodeSettings(bytes.substr(0, 1679), 4, def, partSite));
    EXPECT_EQ(partSite.SITE, 1);
    EXPECT_TRUE(partSite.SOLAR_VIEW);
    // Shorter than that: the initial settings.
    Settings initial;
    // One byte less than the shortest record accepted, 1676. The call returns false, and the
    // window is the default one passed in.
    EXPECT_FALSE(decodeSettings(bytes.substr(0, 1675), 4, def, initial));
    EXPECT_EQ(initial.EYE_ALT, 45);
    EXPECT_EQ(initial.EYE_AZ, 180);
    EXPECT_EQ(initial.MONTH, 3);
    EXPECT_EQ(initial.DAY, 21);
    EXPECT_EQ(initial.HALF_HOUR, 18);
    EXPECT_FALSE(initial.SOLAR_VIEW);
    EXPECT_EQ(initial.userLatitude, 557);
    EXPECT_EQ(initial.view.width, def.width);
}

TEST(VistorGeometry, EveryElementGivesItsTwoFacesAndAnOpeningTwoMore) {
    posttest::TempDir dir;
    posttest::writeFile(dir / "DAT1.DAT",
                        dat1("Fixture house with a long title", 1,
                             {{"Wall", 1, 90, 0, 0, 0, 0, 0, 1, {4, 2.5}, 1},
                              {"Roof", 3, 0, 0, 0, 0, 2.5, 0, 1, {4, 3, 1, 1, 2, 3}, 1, 6},
                              {"Gable", 2, 90, 90, 0, 4, 2.5, 0, 1, {3, 1.5, 1}, 6},
                              {"Screen", 4, 90, 180, 5, 0, 0, 0, 0, {2, 2, 1, 0, 1}, 0},
                              {"Pent", 5, 45, 0, 0, 0, 0, -1, 1, {2, 1, 1.5, 0.5, 1, 1.2}, 1}}));
    std::string title;
    const std::vector<Surface> s = readGeometry(dir / "DAT1.DAT", title);
    EXPECT_EQ(title, "Fixture ho");
    // Five elements give ten faces and the roof's opening two more. The order is wall 0 and 1,
    // roof 2 and 3, its opening 4 and 5, gable 6 and 7, screen 8 and 9, pent 10 and 11.
    ASSERT_EQ(s.size(), 12u);
    EXPECT_EQ(s[0].name, "1: Wall f");
    EXPECT_EQ(s[1].name, "2: Wall b");
    EXPECT_EQ(s[4].name, "5: Roof fh");
    EXPECT_EQ(s[5].name, "6: Roof bh");
    // A vertical wall facing south (+x): its corners in its plane, u down
    // the slope (here up the wall's height) and v along it.
    const std::vector<Vec3> wall = {{0, 0, 0}, {0, 4, 0}, {0, 4, 2.5}, {0, 0, 2.5}};
    ASSERT_EQ(s[0].corners.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(s[0].corners[k].x, wall[k].x, 1e-12);
        EXPECT_NEAR(s[0].corners[k].y, wall[k].y, 1e-12);
        EXPECT_NEAR(s[0].corners[k].z, wall[k].z, 1e-12);
        EXPECT_NEAR(s[1].corners[3 - k].y, wall[k].y, 1e-12);  // the back face in reverse order
    }
    EXPECT_NEAR(s[0].normal.x, 1, 1e-12);
    EXPECT_NEAR(s[1].normal.x, -1, 1e-12);
    EXPECT_EQ(s[0].zone, 0);
    EXPECT_EQ(s[1].zone, 1);
    EXPECT_EQ(s[0].kind, 1);
    // The opening of the roof: kind 6, on the roof's face of the same side.
    EXPECT_EQ(s[4].kind, 6);
    // host is a face number counted from 1, as in the names, so 3 means s[2], the roof's front. 0
    // means that the face lies on no other.
    EXPECT_EQ(s[4].host, 3);
    EXPECT_EQ(s[5].host, 4);
    EXPECT_EQ(s[2].host, 0);
    EXPECT_NEAR(s[4].corners[0].x, -1, 1e-12);  // (-d3, d4)
    EXPECT_NEAR(s[4].corners[1].y, 3, 1e-12);   // (-d3, d6)
    EXPECT_EQ(s[6].corners.size(), 3u);         // the triangle
    EXPECT_EQ(s[6].kind, 6);
    EXPECT_EQ(s[8].kind, 0);
    EXPECT_EQ(s[10].corners.size(), 5u);
    EXPECT_EQ(s[10].zone, -1);
    // A face's corners run counter-clockwise round its normal.
    for (const Surface& surface : s) {
        const Vec3& a = surface.corners[0];
        const Vec3& b = surface.corners[1];
        const Vec3& c = surface.corners[2];
        const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - b.x, c.y - b.y, c.z - b.z};
        const Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        // The cross product of the first two edges must point to the side of the normal. For the
        // wall's front the edges (0, 4, 0) and (0, 0, 2.5) give (10, 0, 0), along the normal (1,
        // 0, 0). The back faces pass only because their corners are reversed.
        EXPECT_GT(n.x * surface.normal.x + n.y * surface.normal.y + n.z * surface.normal.z, 0)
            << surface.name;
    }
}

TEST(VistorGeometry, StopsNameWhatIsWrong) {
    posttest::TempDir dir;
    // The stop on BYTES as DAT1.DAT (on the file as it is, without).
    auto stopOf = [&](const std::optional<std::string>& bytes) {
        if (bytes) posttest::writeFile(dir / "DAT1.DAT", *bytes);
        std::string title;
        try {
            readGeometry(dir / "DAT1.DAT", title);
        } catch (const ViewerStop& e) {
            return std::string(e.what());
        }
        // Returned when the geometry was read without complaint, so a test can also ask for that.
        return std::string("no stop");
    };
    EXPECT_EQ(stopOf(dat1("t", 1, {{"Tiny", 1, 90, 0, 0, 0, 0, 0, 1, {0.0005, 2}, 1}})),
              "Too close corners in Tiny");
    std::vector<Element> many(201, Element{"W", 1, 90, 0, 0, 0, 0, 0, 1, {1, 1}, 0});
    EXPECT_EQ(stopOf(dat1("t", 1, many)), "b_dim (Show_mod) exceeded");

    // A file that cannot be read as a geometry: its name, the element, the
    // line and the cause, and the path once, last. The fixture's lines: 1
    // the title, 2 the counts, 3 the zone, 4 and 5 the element's lines A and
    // B, 6 the line after a wall's construction.
    const std::string good = dat1("t", 1, {{"Wall", 1, 90, 0, 0, 0, 0, 0, 1, {4, 2.5}, 1}});
    const std::string path = " (" + (dir / "DAT1.DAT").string() + ")";
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string t = good;
        // The text must occur in the good file, or replace throws. With a replacement of the same
        // length the columns stay in place, and the messages about columns depend on them.
        t.replace(t.find(what), what.size(), with);
        return t;
    };
    std::string unnamed = good;
    // The name field is ten columns wide and is filled with blanks, so the rest of the line does
    // not move.
    unnamed.replace(unnamed.find("Wall      "), 10, std::string(10, ' '));
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } damaged[] = {
        {"an empty file", "", "DAT1.DAT: the file is empty"},
        {"the title only", "t\r\n", "DAT1.DAT: the file ends after line 1"},
        {"text in the counts", replaced("   1.00   1.00", "   1.00   x.00"),
         "DAT1.DAT: line 2, item 2: \"x.00\" is not a number"},
        {"text in a dimension", replaced("   4.00   2.50", "   x.00   2.50"),
         "DAT1.DAT: element 1 of 1 (Wall): line 5, columns 1-7: \"x.00\" is not a number"},
        {"an element without a name",
         replaced("   4.00   2.50", "   x.00   2.50")
             .replace(good.find("Wall      "), 10, std::string(10, ' ')),
         "DAT1.DAT: element 1 of 1: line 5, columns 1-7: \"x.00\" is not a number"},
        {"a shape code beyond any code", replaced("      1.00     90.00", "9999999.00     90.00"),
         "DAT1.DAT: element 1 of 1 (Wall): line 4: 9999999 is not a count or code the viewer "
         "can use"},
        {"a file cut after the element's first line", good.substr(0, good.find("   4.00   2.50")),
         "DAT1.DAT: element 1 of 1 (Wall): the file ends after line 4"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        const std::string message = stopOf(c.bytes);
        EXPECT_EQ(message, c.message + path);
        EXPECT_EQ(message.find(dir.path().string()), message.rfind(dir.path().string()));
    }
    // A blank name alone is accepted. It only leaves out the name in brackets when something else
    // in the element is wrong.
    EXPECT_EQ(stopOf(unnamed), "no stop");
    // A file the user may not read (as a normal user sees it) is not found.
    posttest::writeFile(dir / "DAT1.DAT", good);
    // The content is good again by now, so the stop can only come from the permissions. The check
    // runs as a normal user because permission bits do not hold back a superuser, and without
    // bytes, so that the file is not written anew.
    std::filesystem::permissions(dir / "DAT1.DAT", std::filesystem::perms::none);
    platform::testing::giveToNormalUser(dir.path());
    const platform::testing::ChildReport child =
        platform::testing::runAsNormalUser([&]() -> std::string { return stopOf(std::nullopt); });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_EQ(child.text, "Can't find " + (dir / "DAT1.DAT").string());
    // A folder where the file should be cannot be opened.
    std::filesystem::remove(dir / "DAT1.DAT");
    std::filesystem::create_directory(dir / "DAT1.DAT");
    std::string title;
    try {
        readGeometry(dir / "DAT1.DAT", title);
        FAIL();
    } catch (const ViewerStop& e) {
        EXPECT_EQ(std::string(e.what()), "Can't find " + (dir / "DAT1.DAT").string());
    }
    try {
        readGeometry(dir / "none" / "DAT1.DAT", title);
        FAIL();
    } catch (const ViewerStop& e) {
        EXPECT_EQ(std::string(e.what()), "Can't find " + (dir / "none" / "DAT1.DAT").string());
    }
}

TEST(VistorGeometry, TheDefaultWindowCentresTheBuilding) {
    std::vector<Surface> s(1);
    s[0].corners = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 3}};
    // The call does two things: it moves the corners in s so that their mean is the origin, and it
    // returns the window for a drawing area of 600 by 300.
    const ViewWindow v = DEFAULT_SCALE(s, 600, 300);
    EXPECT_NEAR(s[0].corners[0].x, -2, 1e-12);  // the mean corner (2, 1, 0.75) is the origin
    EXPECT_NEAR(s[0].corners[3].z, 2.25, 1e-12);
    EXPECT_NEAR(v.height, 6, 1e-12);  // 1.5 x the largest extent, 4
    // The width follows the shape of the drawing area: 6 * 600 / 300 = 12. Left and bottom are
    // minus half the width and height, which puts the origin in the middle.
    EXPECT_NEAR(v.width, 12, 1e-12);
    EXPECT_NEAR(v.left, -6, 1e-12);
    EXPECT_NEAR(v.bottom, -3, 1e-12);
}

TEST(VistorTitle, TheSeasonsGreetings) {
    // The case title is cut to ten characters. The other arguments are the month and the day.
    EXPECT_EQ(windowTitle("Two-zone house", 7, 1), "Case: Two-zone h");
    EXPECT_EQ(windowTitle("x", 12, 1), "MERRY CHRISTMAS!");
    // The checks sit on both sides of each change: Christmas runs from 1 to 25 December, the new
    // year from 26 December to 14 January, across the turn of the year.
    EXPECT_EQ(windowTitle("x", 12, 25), "MERRY CHRISTMAS!");
    EXPECT_EQ(windowTitle("x", 12, 26), "HAPPY NEW YEAR!");
    EXPECT_EQ(windowTitle("x", 1, 14), "HAPPY NEW YEAR!");
    EXPECT_EQ(windowTitle("x", 1, 15), "Case: x");
}
