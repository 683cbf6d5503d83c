// The sun's path against the closed forms of spherical astronomy, the
// evaluation time of each hour and the period check.
#include "calc/chain/zrad/sun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDeg = 180.0 / M_PI;

TEST(Sun, NoonZenithAngleIsLatitudeMinusDeclination) {
    // At solar noon the sun stands in the meridian: its zenith angle is
    // |L - d|, it is due south (north of the equator's path: negative) and
    // has no eastward component.
    struct Case {
        double latitude;
        int day;
    } cases[] = {{50, 172},   {57.7, 1},    {57.7, 80},  {0, 172},
                 {-33.9, 15}, {-33.9, 200}, {23.45, 173}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "latitude " << c.latitude << " day " << c.day);
        const double d = zrad::declination(c.day) * kDeg;
        const zrad::SunPosition s = zrad::SOLAR(12.0, c.day, c.latitude);
        ASSERT_TRUE(s.up());
        EXPECT_NEAR(std::acos(s.cosZenith) * kDeg, std::fabs(c.latitude - d), 1e-3);
        EXPECT_NEAR(s.south, std::sin((c.latitude - d) / kDeg), 1e-5);
        EXPECT_NEAR(s.east, 0.0, 1e-5);
        // The vector is a unit vector.
        EXPECT_NEAR(s.cosZenith * s.cosZenith + s.south * s.south + s.east * s.east, 1.0, 1e-9);
    }
}

TEST(Sun, MidsummerAtFiftyDegreesAndSixInTheMorning) {
    // Day 172 at latitude 50: cos(50 - 23.49) = 0.8949 at noon; at 6 the
    // hour angle is 90 degrees from noon.
    const double d = zrad::declination(172);
    EXPECT_NEAR(zrad::SOLAR(12.0, 172, 50).cosZenith, 0.8949, 5e-5);
    const zrad::SunPosition six = zrad::SOLAR(6.0, 172, 50);
    EXPECT_NEAR(six.south, -std::cos(50 / kDeg) * std::sin(d), 1e-6);
    EXPECT_NEAR(six.east, std::cos(d), 1e-6);
    EXPECT_NEAR(six.cosZenith, std::sin(50 / kDeg) * std::sin(d), 1e-5);
}

TEST(Sun, MorningAndAfternoonHoursMirrorEachOtherAboutNoon) {
    for (const auto& [latitude, day] :
         {std::pair{57.7, 15}, std::pair{57.7, 172}, std::pair{35.0, 100}, std::pair{-20.0, 300}}) {
        for (int h = 1; h <= 12; ++h) {
            SCOPED_TRACE(testing::Message()
                         << "latitude " << latitude << " day " << day << " hour " << h);
            const double tm = zrad::FINDTIME(h, day, latitude);
            const double ta = zrad::FINDTIME(25 - h, day, latitude);
            EXPECT_NEAR(tm + ta, 24.0, 1e-4);
            const zrad::SunPosition m = zrad::SOLAR(tm, day, latitude);
            const zrad::SunPosition a = zrad::SOLAR(ta, day, latitude);
            EXPECT_EQ(m.up(), a.up());
            EXPECT_NEAR(m.cosZenith, a.cosZenith, 1e-4);
            EXPECT_NEAR(m.south, a.south, 1e-4);
            EXPECT_NEAR(m.east, -a.east, 1e-4);
        }
    }
}

TEST(Sun, FirstHourWithSunHoldsTheSunriseAndIsEvaluatedAfterIt) {
    // Sunrise from cos(ws) = -tan(L) tan(d): ws hours before noon.
    struct Case {
        double latitude;
        int day;
    } cases[] = {{57.7, 1}, {57.7, 80}, {57.7, 172}, {50, 120}, {10, 355}, {-33.9, 172}, {66, 340}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "latitude " << c.latitude << " day " << c.day);
        const double d = zrad::declination(c.day);
        const double ws = std::acos(-std::tan(c.latitude / kDeg) * std::tan(d));
        const double sunrise = 12.0 - ws * 12.0 / M_PI;
        int first = 0;
        for (int h = 1; h <= 24 && first == 0; ++h)
            if (zrad::SOLAR(zrad::FINDTIME(h, c.day, c.latitude), c.day, c.latitude).up())
                first = h;
        ASSERT_GT(first, 0);
        EXPECT_GT(sunrise, first - 1 - 1e-3);
        EXPECT_LE(sunrise, first + 1e-3);
        const double t = zrad::FINDTIME(first, c.day, c.latitude);
        EXPECT_GE(t, sunrise - 1e-3);
        EXPECT_LE(t, first + 0.00001);
        // Every earlier hour is dark, and the hour is evaluated at its middle
        // when the sun rose before it.
        for (int h = 1; h < first; ++h)
            EXPECT_FALSE(zrad::SOLAR(zrad::FINDTIME(h, c.day, c.latitude), c.day, c.latitude).up())
                << h;
        if (sunrise < first - 0.5) {
            EXPECT_NEAR(t, first - 0.5, 1e-4);
        }
    }
}

TEST(Sun, AtTheEquatorTheSunSetsAtSixAndNoLaterHourHasSun) {
    // At latitude 0 the sun rises at 6 and sets at 18 on every day of the
    // year (cos ws = -tan L tan d = 0): the hour ending at 18 is evaluated
    // at its middle, the hours after it and before 6 have no sun at all.
    for (int day = 1; day <= 365; ++day) {
        SCOPED_TRACE(testing::Message() << "day " << day);
        EXPECT_NEAR(zrad::FINDTIME(18, day, 0.0), 17.5, 1e-4);
        for (int h : {1, 2, 3, 4, 5, 19, 20, 21, 22, 23, 24}) {
            const zrad::SunPosition s = zrad::SOLAR(zrad::FINDTIME(h, day, 0.0), day, 0.0);
            EXPECT_FALSE(s.up()) << "hour " << h << ", cos Z " << s.cosZenith;
        }
    }
}

TEST(Sun, PolarNightAndMidnightSun) {
    // At 70 degrees north the sun stays down at midwinter and up at
    // midsummer: -tan(L) tan(d) lies beyond -1 and 1.
    for (int h = 1; h <= 24; ++h) {
        EXPECT_FALSE(zrad::SOLAR(zrad::FINDTIME(h, 355, 70), 355, 70).up()) << h;
        EXPECT_TRUE(zrad::SOLAR(zrad::FINDTIME(h, 172, 70), 172, 70).up()) << h;
        EXPECT_NEAR(zrad::FINDTIME(h, 172, 70), h - 0.5, 1e-4);
    }
}

TEST(Period, AtMostTwelveCalendarMonthsForwards) {
    struct Case {
        const char* what;
        int y1, m1, d1, y2, m2, d2;
        bool wrong;
    } cases[] = {
        {"a whole calendar year", 2009, 1, 1, 2009, 12, 31, false},
        {"1 March to 28 February of the next year", 2009, 3, 1, 2010, 2, 28, false},
        {"15 November to 10 February", 2009, 11, 15, 2010, 2, 10, false},
        {"one day", 2009, 6, 5, 2009, 6, 5, false},
        {"15 March to 14 March of the next year", 2009, 3, 15, 2010, 3, 14, true},
        {"1 January to 1 January of the next year", 2009, 1, 1, 2010, 1, 1, true},
        {"end day before start day in one month", 2009, 6, 20, 2009, 6, 10, true},
        {"end month before start month", 2009, 6, 1, 2009, 5, 31, true},
        {"end year before start year", 2010, 1, 1, 2009, 12, 31, true},
        {"two years apart", 2009, 12, 1, 2011, 1, 31, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zrad::CHKDAT(c.y1, c.m1, c.d1, c.y2, c.m2, c.d2), c.wrong) << c.what;
}

}  // namespace
