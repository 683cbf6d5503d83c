/*
 * Checks the conversion between day numbers and dates, and the cutting of a period into parts of
 * months. The first tests compare dateOfDayNumber and dateOf with std::chrono over the whole
 * range, pin a few known days and provoke argument errors through CALEND. The later ones build a
 * period, pass it to MONTH_PARTS, which sets the period's day numbers and returns the parts, and
 * then query those parts. Their expected day numbers come from dateOf, so they rest on the first
 * test.
 */
#include "calc/common/core/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "calc/common/core/frame.h"

namespace {

using namespace std::chrono;

TEST(Calendar, EveryDayNumberAgreesWithTheCivilCalendar) {
    // Day number 1 is 1 January 1901 itself, so day n lies n - 1 days after this epoch.
    const sys_days epoch = sys_days{year{1901} / January / 1};
    for (int n = zc::kFirstDayNumber; n <= zc::kLastDayNumber; ++n) {
        const sys_days day = epoch + days{n - 1};
        const year_month_day ymd{day};
        const weekday wd{day};
        zc::CalendarDate c = zc::dateOfDayNumber(n);
        ASSERT_EQ(c.year, static_cast<int>(ymd.year())) << n;
        ASSERT_EQ(c.month, static_cast<int>(static_cast<unsigned>(ymd.month()))) << n;
        ASSERT_EQ(c.day, static_cast<int>(static_cast<unsigned>(ymd.day()))) << n;
        ASSERT_EQ(c.weekday, static_cast<int>(wd.iso_encoding())) << n;  // 1 = Monday
        const int doy = static_cast<int>((day - sys_days{ymd.year() / January / 1}).count()) + 1;
        ASSERT_EQ(c.dayOfYear, doy) << n;
        // Weeks are counted in sevens from 1 January whatever its weekday, so they are not ISO
        // weeks: day 7 gives week 1, day 8 week 2 and day 365 gives 364 / 7 + 1 = 53.
        ASSERT_EQ(c.week, (doy - 1) / 7 + 1) << n;
        const year_month_day_last eom{ymd.year() / ymd.month() / last};
        ASSERT_EQ(c.daysInMonth, static_cast<int>(static_cast<unsigned>(eom.day()))) << n;
        // And back from the date.
        zc::CalendarDate back = zc::dateOf(c.year, c.month, c.day);
        ASSERT_EQ(back.dayNumber, n);
        ASSERT_EQ(back.weekday, c.weekday);
        ASSERT_EQ(back.dayOfYear, c.dayOfYear);
        ASSERT_EQ(back.daysInMonth, c.daysInMonth);
    }
}

TEST(Calendar, NamedDays) {
    auto first = zc::dateOfDayNumber(1);
    // 1 January 1901 was a Tuesday.
    EXPECT_EQ(first.weekday, 2);
    EXPECT_EQ(first.week, 1);
    // 1461 = 3 * 365 + 366, the last day of the first four years and so 31 December of a leap
    // year.
    auto d1461 = zc::dateOfDayNumber(1461);
    EXPECT_EQ(d1461.year, 1904);
    EXPECT_EQ(d1461.dayOfYear, 366);
    auto d1462 = zc::dateOfDayNumber(1462);
    // Year, month and day are packed into one number so that a single comparison covers all three.
    EXPECT_EQ(d1462.year * 10000 + d1462.month * 100 + d1462.day, 19050101);
    // The last day of the calendar: 199 years of 365 days are 72635, plus 49 leap days from 1904
    // to 2096.
    EXPECT_EQ(zc::dateOf(2099, 12, 31).dayNumber, 72684);
    EXPECT_EQ(zc::dateOf(1904, 2, 29).dayOfYear, 60);
}

TEST(Calendar, ArgumentsOutsideTheCalendarStopWithTheListingText) {
    // Mode 1 rows give a day number and mode 2 rows a date. The values repeat them in the order of
    // the error line, with 0 for what the row does not give.
    struct Case {
        int mode, daynr, year, month, day;
        int values[7];  // MODE, DAYNR, DAYOFYEAR, WEEKDAY, YEAR, MONTH, DAY as entered
    };
    // The rows step just over each edge: day numbers 0 and 72685, years 1900 and 2100, month 13,
    // day 0, and days past the end of a month, such as 29 February in the common year 1901.
    const Case cases[] = {
        {1, 0, 0, 0, 0, {1, 0, 0, 0, 0, 0, 0}},
        {1, 72685, 0, 0, 0, {1, 72685, 0, 0, 0, 0, 0}},
        {2, 0, 1901, 2, 29, {2, 0, 0, 0, 1901, 2, 29}},
        {2, 0, 1900, 1, 1, {2, 0, 0, 0, 1900, 1, 1}},
        {2, 0, 2100, 1, 1, {2, 0, 0, 0, 2100, 1, 1}},
        {2, 0, 1950, 13, 1, {2, 0, 0, 0, 1950, 13, 1}},
        {2, 0, 1950, 4, 31, {2, 0, 0, 0, 1950, 4, 31}},
        {2, 0, 1950, 4, 0, {2, 0, 0, 0, 1950, 4, 0}},
    };
    for (const auto& c : cases) {
        int daynr = c.daynr, doy = 0, wd = 0, y = c.year, m = c.month, d = c.day, dim = 0, week = 0;
        try {
            zc::CALEND(c.mode, daynr, doy, wd, y, m, d, dim, week);
            ADD_FAILURE() << "accepted " << c.year << "-" << c.month << "-" << c.day << " / "
                          << c.daynr;
        } catch (const zc::FatalError& e) {
            // The argument line is one blank and then seven numbers, each right-aligned in 10
            // columns; 72685 gets five blanks before it.
            std::string line = " ";
            for (int v : c.values) {
                std::string t = std::to_string(v);
                line += std::string(10 - t.size(), ' ') + t;
            }
            // what() holds the letter as byte 0x86, while message() below holds it as 0xE5. The
            // comparison is exact, so the blank line and the column widths count too.
            EXPECT_EQ(std::string(e.what()),
                      std::string(" **** Otill\x86tet argument till CALEND\n\n") + line);
            // The user's message has the Latin-1 letter and names the date it got.
            EXPECT_EQ(e.message().rfind("**** Otill\xE5tet argument till CALEND", 0), 0u)
                << e.message();
            // This holds for the day-number rows as well, whose date reads year 0, month 0, day 0.
            const std::string date = "year " + std::to_string(c.values[4]) + ", month " +
                                     std::to_string(c.values[5]) + ", day " +
                                     std::to_string(c.values[6]);
            EXPECT_NE(e.message().find(date), std::string::npos) << e.message();
        }
    }
}

// ---------------------------------------------------------------------------

zc::Period period(int y1, int m1, int d1, int y2, int m2, int d2) {
    // Only the dates are set here; the day numbers of the period are left to MONTH_PARTS.
    zc::Period p;
    p.startYear = y1;
    p.startMonth = m1;
    p.startDay = d1;
    p.endYear = y2;
    p.endMonth = m2;
    p.endDay = d2;
    return p;
}

int dn(int y, int m, int d) {
    return zc::dateOf(y, m, d).dayNumber;
}

TEST(MonthParts, PeriodOverTheYearEndUsesTheEndYearFromJanuary) {
    auto p = period(2003, 11, 15, 2004, 2, 10);
    auto mp = zc::MONTH_PARTS(zc::kMonthLengths, p, 4);
    EXPECT_EQ(p.startDayNr, dn(2003, 11, 15));
    EXPECT_EQ(p.endDayNr, dn(2004, 2, 10));
    // Counts the calendar months touched, November to February, though the first and last are only
    // partly inside the period.
    ASSERT_EQ(mp.nmon, 4);
    // November 2003: 30 days cut 1-7, 8-14, 15-21, 22-30.
    EXPECT_EQ(mp.first(1, 1), dn(2003, 11, 1));
    // The first index is the month's place in the period, not its calendar number; the second is
    // the part. Both start at 1.
    EXPECT_EQ(mp.last(1, 3), dn(2003, 11, 21));
    EXPECT_EQ(mp.last(1, 4), dn(2003, 11, 30));
    // December 2003, 31 days: 22-31 as the last part.
    EXPECT_EQ(mp.first(2, 4), dn(2003, 12, 22));
    EXPECT_EQ(mp.last(2, 4), dn(2003, 12, 31));
    // January and February in 2004; February of a leap year ends 22-29.
    EXPECT_EQ(mp.first(3, 1), dn(2004, 1, 1));
    EXPECT_EQ(mp.first(4, 4), dn(2004, 2, 22));
    EXPECT_EQ(mp.last(4, 4), dn(2004, 2, 29));
    // Only the parts that overlap the period.
    int ierr = -1;
    // The period starts on 15 November, one day after this part ends. A partial overlap is enough:
    // 8-14 February counts although the period ends on the 10th.
    EXPECT_FALSE(zc::INT_SIMP(mp, p, 1, 2, ierr));  // 8-14 November
    EXPECT_TRUE(zc::INT_SIMP(mp, p, 1, 3, ierr));   // 15-21 November
    EXPECT_TRUE(zc::INT_SIMP(mp, p, 4, 2, ierr));   // 8-14 February
    EXPECT_FALSE(zc::INT_SIMP(mp, p, 4, 3, ierr));  // 15-21 February
    EXPECT_EQ(ierr, 0);
    // The result is the day of the year of the part's first day: 31 + 22 = 53, and for 22 December
    // 2003 334 + 22 = 356.
    EXPECT_EQ(zc::DAYNROF_YEAR(mp, 4, 4), 53);   // 22 February
    EXPECT_EQ(zc::DAYNROF_YEAR(mp, 2, 4), 356);  // 22 December 2003
}

TEST(MonthParts, SingleMonthAndAShortPeriod) {
    auto jan = period(2001, 1, 1, 2001, 1, 31);
    auto mp = zc::MONTH_PARTS(zc::kMonthLengths, jan, 4);
    EXPECT_EQ(mp.nmon, 1);
    int ierr = 0;
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(zc::INT_SIMP(mp, jan, 1, k, ierr)) << k;
    EXPECT_EQ(mp.last(1, 1), dn(2001, 1, 7));
    EXPECT_EQ(mp.first(1, 4), dn(2001, 1, 22));

    auto shortPeriod = period(2001, 1, 10, 2001, 1, 12);
    auto sp = zc::MONTH_PARTS(zc::kMonthLengths, shortPeriod, 4);
    // 10-12 January lies wholly inside the second part, 8-14.
    const bool expected[] = {false, true, false, false};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(zc::INT_SIMP(sp, shortPeriod, 1, k, ierr), expected[k - 1]) << k;
    // February of a common year.
    auto feb = period(2001, 2, 1, 2001, 2, 28);
    auto fp = zc::MONTH_PARTS(zc::kMonthLengths, feb, 4);
    EXPECT_EQ(fp.first(1, 4), dn(2001, 2, 22));
    EXPECT_EQ(fp.last(1, 4), dn(2001, 2, 28));
}

TEST(MonthParts, OutOfRangeIndicesAndDaysOutsideEveryPart) {
    auto p = period(2001, 3, 1, 2001, 4, 30);
    auto mp = zc::MONTH_PARTS(zc::kMonthLengths, p, 4);
    int ierr = 0;
    // The period has two months of four parts. An index outside them sets ierr to 1, which tells
    // it from a valid part that merely misses the period: that also returns false, but with ierr
    // 0.
    for (auto [j, k] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 5}}) {
        EXPECT_FALSE(zc::INT_SIMP(mp, p, j, k, ierr));
        EXPECT_EQ(ierr, 1) << j << "," << k;
    }
    EXPECT_THROW(zc::DAYNROF_YEAR(mp, 3, 1), std::out_of_range);
    int month = -1, day = -1, k = -1;
    // The way back from a day number gives the calendar month, 4, and not its index 2 in the
    // period. The 9th falls in 8-14, part 2.
    zc::MONTH_INT(dn(2001, 4, 9), mp, month, day, k, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(day, 9);
    EXPECT_EQ(k, 2);
    zc::MONTH_INT(dn(2001, 3, 31), mp, month, day, k, ierr);
    EXPECT_EQ(k, 4);
    EXPECT_EQ(day, 31);
    // One day past the period: month and day are reset to 0 instead of keeping the 3 and 31 of the
    // call before.
    zc::MONTH_INT(dn(2001, 5, 1), mp, month, day, k, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(month, 0);
    EXPECT_EQ(day, 0);
}

TEST(MonthParts, BadPeriodDateStops) {
    // period() takes any numbers, so the impossible 30 February is refused only by MONTH_PARTS.
    auto p = period(2001, 2, 30, 2001, 3, 1);
    EXPECT_THROW(zc::MONTH_PARTS(zc::kMonthLengths, p, 4), zc::FatalError);
}

}  // namespace
