// The operation schedules: reading, the day's values and the check listing.
#include "calc/common/schedule/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/common/core/calendar.h"
#include "calc/common/core/list_output.h"

namespace {

using zc::RecordReader;
using zc::Schedules;

// One period of a calendar in the layout of the prepared input: the dates,
// the row count and 24 TAB-separated rows whose values are given by VALUE
// (value index 1..36, hour 1..24).
template <typename F>
void addPeriod(std::vector<std::string>& lines, int d1, int m1, int d2, int m2, F value) {
    lines.push_back(std::to_string(d1) + "\t" + std::to_string(m1) + "\t" + std::to_string(d2) +
                    "\t" + std::to_string(m2));
    lines.push_back("24");
    for (int h = 1; h <= 24; ++h) {
        std::string row = std::to_string(h) + "\t" + std::to_string(h) + "\t";
        for (int v = 1; v <= 36; ++v)
            row += zc::ListValue(value(v, h)).text() + (v > 8 ? "\t\t" : "\t");
        lines.push_back(row);
    }
}

// A value of period P: heating power 1000 P, set point 10 + P, the rest
// small numbers that tell value and hour apart.
double periodValue(int p, int v, int h) {
    if (v == 1) return 1000.0 * p;
    if (v == 2) return 10.0 + p;
    return v + h / 100.0;
}

Schedules readSchedules(const std::vector<std::string>& lines, int n) {
    Schedules s;
    RecordReader in(lines, "dat4.dat");
    const std::string err = zc::HC_INF_INTL_read(s, n, in);
    EXPECT_EQ(err, "");
    return s;
}

// A daily-period calendar for one zone with the given periods (d1, m1, d2, m2).
std::vector<std::string> dailyCalendar(const std::vector<std::array<int, 4>>& periods) {
    std::vector<std::string> lines = {"Office", "1\t1E+20\t1E+20", std::to_string(periods.size())};
    int p = 0;
    for (const auto& d : periods) {
        ++p;
        addPeriod(lines, d[0], d[1], d[2], d[3],
                  [p](int v, int h) { return periodValue(p, v, h); });
    }
    return lines;
}

TEST(ScheduleIntervals, PeriodsAgainstTheStartDate) {
    struct Case {
        const char* what;
        std::array<int, 4> period;  // d1 m1 d2 m2
        int y, m, d;                // start date
        zc::DayIntervals expect;
    };
    const Case cases[] = {
        // The start lies inside the period: January and February of the next
        // (common) year, then March of the start year.
        {"start inside", {1, 1, 31, 3}, 2009, 3, 1, {2, {1, 60}, {59, 90}}},
        {"wholly after the start", {1, 10, 31, 12}, 2009, 3, 1, {1, {274, 0}, {365, 0}}},
        {"wholly before the start", {1, 1, 28, 2}, 2009, 3, 1, {1, {1, 0}, {59, 0}}},
        // 29 February as the start date: its day in the next year is 28 February.
        {"start on 29 February", {1, 1, 31, 12}, 2008, 2, 29, {2, {1, 60}, {58, 366}}},
        // A range over the year end gives an empty interval.
        {"over the year end", {1, 11, 28, 2}, 2009, 1, 1, {1, {305, 0}, {59, 0}}},
        // 29 February as a range end in a common year.
        {"29 February in a common year", {1, 2, 29, 2}, 2009, 1, 1, {1, {32, 0}, {59, 0}}},
    };
    for (const auto& c : cases) {
        zc::SchedulePeriod p;
        p.firstDay = c.period[0];
        p.firstMonth = c.period[1];
        p.lastDay = c.period[2];
        p.lastMonth = c.period[3];
        const auto r = zc::CONVERT_TODFPV(p, c.y, c.m, c.d);
        EXPECT_EQ(r.count, c.expect.count) << c.what;
        for (int i = 0; i < r.count; ++i) {
            EXPECT_EQ(r.from[i], c.expect.from[i]) << c.what << " interval " << i;
            EXPECT_EQ(r.to[i], c.expect.to[i]) << c.what << " interval " << i;
        }
    }
}

TEST(ScheduleDay, FirstMatchingPeriodWinsAndUncoveredDaysGetDefaults) {
    // Period 1 covers June, period 2 the whole year: June days take period 1.
    Schedules s = readSchedules(dailyCalendar({{1, 6, 30, 6}, {1, 1, 31, 12}}), 1);
    struct Case {
        int iday;  // from 1 January 2009
        double heating;
    };
    for (const Case c :
         {Case{1, 2000.0}, Case{152, 1000.0}, Case{181, 1000.0}, Case{182, 2000.0}}) {
        zc::HC_INF_INTL_day(s, 1, 2009, 1, 1, c.iday);
        EXPECT_EQ(s.op(1, 1, 5), c.heating) << "day " << c.iday;
    }
    EXPECT_DOUBLE_EQ(s.op(7, 1, 5), 7.05);  // value 7 of hour 5 comes from its row

    Schedules june = readSchedules(dailyCalendar({{1, 6, 30, 6}}), 1);
    const int doy = zc::HC_INF_INTL_day(june, 1, 2009, 1, 1, 10);
    EXPECT_EQ(doy, 10);
    for (int h : {1, 24}) {
        EXPECT_EQ(june.op(1, 1, h), 1e20);   // default heating power of the type line
        EXPECT_EQ(june.op(2, 1, h), -1e10);  // heating off
        EXPECT_EQ(june.op(3, 1, h), 1e20);
        EXPECT_EQ(june.op(4, 1, h), 1e10);  // cooling off
        for (int v = 5; v <= 36; ++v) EXPECT_EQ(june.op(v, 1, h), 0.0);
    }
}

TEST(ScheduleDay, StartInsideAPeriodCoversTheNextYear) {
    // Start 1 March 2009, one period 1 January - 31 March: a day in late
    // January 2010 is covered, one in April 2009 is not.
    Schedules s = readSchedules(dailyCalendar({{1, 1, 31, 3}}), 1);
    const int jan25 = zc::dateOf(2010, 1, 25).dayNumber - zc::dateOf(2009, 3, 1).dayNumber + 1;
    zc::HC_INF_INTL_day(s, 1, 2009, 3, 1, jan25);
    EXPECT_EQ(s.op(1, 1, 1), 1000.0);
    zc::HC_INF_INTL_day(s, 1, 2009, 3, 1, 40);  // 9 April
    EXPECT_EQ(s.op(1, 1, 1), 1e20);
}

TEST(ScheduleDay, WeekendAndWeekdayByTheWeekday) {
    // Zone 1 has both entries, zone 2 only the weekend one.
    std::vector<std::string> lines = {"'Two zones'", "0\t500\t600", "2"};
    addPeriod(lines, 1, 1, 30, 6, [](int v, int h) { return periodValue(1, v, h); });
    addPeriod(lines, 1, 7, 31, 12, [](int v, int h) { return periodValue(2, v, h); });
    lines.insert(lines.end(), {"0\t500\t600", "1"});
    addPeriod(lines, 1, 1, 31, 12, [](int v, int h) { return periodValue(3, v, h); });
    Schedules s = readSchedules(lines, 2);
    EXPECT_EQ(s.name, "Two zones");
    // 2009-01-03 is a Saturday, 2009-01-05 a Monday; the dates of the
    // entries do not matter.
    zc::HC_INF_INTL_day(s, 2, 2009, 1, 1, 3);
    EXPECT_EQ(s.op(1, 1, 12), 1000.0);
    EXPECT_EQ(s.op(1, 2, 12), 3000.0);
    zc::HC_INF_INTL_day(s, 2, 2009, 1, 1, 5);
    EXPECT_EQ(s.op(1, 1, 12), 2000.0);
    EXPECT_EQ(s.op(1, 2, 12), 500.0);  // the default heating power
    EXPECT_EQ(s.op(4, 2, 12), 1e10);
}

TEST(ScheduleRead, OpeningsComeFromZoneOnesFirstPeriod) {
    std::vector<std::string> lines = {"X", "1\t0\t0", "2"};
    addPeriod(lines, 1, 1, 30, 6, [](int v, int h) { return v > 8 ? 100.0 * h + v : 0.0; });
    addPeriod(lines, 1, 7, 31, 12, [](int, int) { return 7.0; });
    Schedules s = readSchedules(lines, 1);
    EXPECT_EQ(s.opening(1, 1), 109.0);
    EXPECT_EQ(s.opening(28, 24), 2436.0);
}

TEST(ScheduleRead, UnreadableRecordsAndLimitsNameWhereTheyAre) {
    std::vector<std::string> good = dailyCalendar({{1, 1, 30, 6}, {1, 7, 31, 12}});
    struct Case {
        const char* what;
        int line;  // 0-based line replaced
        std::string text;
        std::string expect;  // part of the message
    };
    const Case cases[] = {
        {"type line", 1, "x\t1\t1", "calendar type and default capacities of volume 1"},
        {"too many periods", 2, "6", "has 6 periods; 0 to 5"},
        {"period dates", 3, "1\t1\tjune\t6", "period dates of volume 1, period 1"},
        {"row count", 4, "25", "period 1 has 25 hourly rows"},
        {"an hourly row", 2 + 2 + 24 + 2 + 6, "6\t6\t1\tx",
         "hourly row of volume 1, period 2, row 6"},
    };
    for (const auto& c : cases) {
        auto lines = good;
        lines[static_cast<std::size_t>(c.line)] = c.text;
        Schedules s;
        RecordReader in(lines, "dat4.dat");
        const std::string err = zc::HC_INF_INTL_read(s, 1, in);
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
    }
    Schedules s;
    RecordReader early({"Name", "1\t0\t0", "1", "1\t1\t31\t12", "24", "1\t1\t5"}, "dat4.dat");
    EXPECT_NE(zc::HC_INF_INTL_read(s, 1, early).find("row 1"), std::string::npos);
    RecordReader any(good, "dat4.dat");
    EXPECT_NE(zc::HC_INF_INTL_read(s, 10, any).find("10"), std::string::npos);
}

// The check listing of a weekend / weekday calendar of zone 1 of three zones
// and of a daily calendar of zone 2, each line derived by hand from the
// listing's layout: 6 or 7 blanks and the texts, names in 40 columns; the
// opening table of zone 1's first entry with the labels of the three pairs;
// value tables of 123 columns.
TEST(ScheduleListing, GoldenText) {
    std::vector<std::string> lines = {"Residential", "0\t1E+20\t1E+20", "2"};
    addPeriod(lines, 1, 1, 30, 6, [](int v, int h) {
        if (v == 1) return h == 1 ? 1e20 : 3000.0;
        if (v == 2) return h == 1 ? -1e20 : 17.0;
        if (v == 3) return 2500.0;
        if (v == 4) return h == 2 ? 1e20 : 25.5;
        if (v == 5) return 100.25;
        if (v == 9) return 50.0;
        if (v == 11) return 12.5;
        return 0.0;
    });
    addPeriod(lines, 1, 7, 31, 12, [](int v, int) { return v == 2 ? -1e20 : 0.0; });
    lines.insert(lines.end(), {"1\t0\t0", "1"});
    addPeriod(lines, 5, 3, 9, 11, [](int v, int) { return v == 7 ? 12345.678 : 0.0; });
    lines.insert(lines.end(), {"1\t0\t0", "0"});
    Schedules s = readSchedules(lines, 3);

    const auto zone1 = zc::CHECK_HC_INF_INTL(s, 3, 1);
    const std::string name40 = "Residential" + std::string(29, ' ');
    const std::string weekend40 = "Weekend / Weekday" + std::string(23, ' ');
    ASSERT_GE(zone1.size(), 30u);
    EXPECT_EQ(zone1[0], "");
    EXPECT_EQ(zone1[1], "      HVAC calender used : " + name40);
    EXPECT_EQ(zone1[2], "       type of calender : " + weekend40);
    EXPECT_EQ(zone1[3], "       Weekend has24 hourly operating period(s)");
    EXPECT_EQ(zone1[4], "        Hours   1-2   1-3   2-3%");
    // Hour 1: 8 blanks, " 1- 1", a blank, 28 values F6.1 (50.0 in pair 1-2,
    // 12.5 in pair 2-3).
    std::string open1 = "         1- 1   50.0   0.0  12.5";
    for (int c = 4; c <= 28; ++c) open1 += "   0.0";
    EXPECT_EQ(zone1[5], open1);
    EXPECT_EQ(zone1[28].substr(0, 13), "        24-24");
    EXPECT_EQ(zone1[29], "");
    EXPECT_EQ(zone1[30],
              "        Hours Mp-heating(W) Heating(\xB0"
              "C) Mp-cooling(W) Cooling(\xB0"
              "C) Internal loads(W) "
              "Inflow(l/s) Outflow(l/s) Open window(%)");
    // Hour 1: unlimited heating power, heating off; cooling 2500 at 25.5.
    EXPECT_EQ(zone1[31], std::string("         1- 1") + "     Infinity" + "           --" +
                             "      2500.00" + "        25.50" + "            100.25" +
                             "        0.00" + "         0.00" + "           0.00");
    // Hour 2: the cooling set point 1E+20 is off.
    EXPECT_EQ(zone1[32], std::string("         2- 2") + "      3000.00" + "        17.00" +
                             "      2500.00" + "           --" + "            100.25" +
                             "        0.00" + "         0.00" + "           0.00");
    EXPECT_EQ(zone1[31].size(), 123u);
    EXPECT_EQ(zone1[55], "       Weekday has24 hourly operating period(s)");
    EXPECT_EQ(zone1[57].substr(26, 13), "           --");
    EXPECT_EQ(zone1.size(), 56u + 1 + 24);

    const auto zone2 = zc::CHECK_HC_INF_INTL(s, 3, 2);
    ASSERT_EQ(zone2.size(), 5u + 1 + 24);
    EXPECT_EQ(zone2[2], "       type of calender : Daily operating periods" + std::string(17, ' '));
    EXPECT_EQ(zone2[3], "       number of daily operating periods is : 1");
    EXPECT_EQ(zone2[4], "       period 1 is day 05/03-09/11 and has24 hourly operating period(s)");
    EXPECT_EQ(zone2[6].substr(95, 13), "     12345.68");

    const auto zone3 = zc::CHECK_HC_INF_INTL(s, 3, 3);
    ASSERT_EQ(zone3.size(), 4u);
    EXPECT_EQ(zone3[3], "       number of daily operating periods is : 0");
}

}  // namespace
