// Operation schedules of the thermal program: the calendars of every zone as
// read from the prepared input (daily date periods or a weekend / weekday
// pair, each with 24 hourly rows of 36 values), the 36 hourly operation
// values of one simulated day, and the schedule check listing.
//
// The 36 values of an hourly row: 1 maximum heating power (W), 2 heating set
// point (C), 3 maximum cooling power (W), 4 cooling set point (C), 5 internal
// loads (W), 6 forced supply (l/s), 7 forced exhaust (l/s), 8 open window (%),
// 9-36 openings between the zone pairs (1,2), (1,3), ..., (N-1,N) (%).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"

namespace zc {

inline constexpr int kSchedMaxZones = limits::kMaxZones;
inline constexpr int kSchedMaxPeriods = 5;
inline constexpr int kSchedValues = 36;
inline constexpr int kSchedHours = 24;
inline constexpr int kSchedOpenings = 28;
inline constexpr int kSchedNameLength = 40;
// Powers at or above it are unlimited; set points at or beyond it are off.
inline constexpr double kSchedUnlimited = 1.0e20;

// One hourly row: values 1 to 36 at index 0 to 35.
using ScheduleRow = std::array<double, kSchedValues>;

struct SchedulePeriod {
    int firstDay = 0, firstMonth = 0, lastDay = 0, lastMonth = 0;
    int rowCount = 0;                             // rows read (at most 24)
    std::array<ScheduleRow, kSchedHours> rows{};  // hour h at index h-1
};

struct ZoneSchedule {
    int type = 0;                         // 1 daily operating periods, other: weekend / weekday
    double defaultCapacity[2] = {0, 0};   // heating and cooling power of uncovered days, W
    std::vector<SchedulePeriod> periods;  // weekend / weekday: 1 weekend, 2 weekdays
};

// The schedules of a run and the values of the current day.
struct Schedules {
    std::string name;                 // calendar name, at most 40 characters
    std::vector<ZoneSchedule> zones;  // zones 1..N at index 0..N-1
    // The openings between zone pairs of every hour, from zone 1's first
    // period; they hold on every day.
    std::array<std::array<double, kSchedOpenings>, kSchedHours> openTab{};
    // The day's values: opDay[zone-1][hour-1][value-1].
    std::array<std::array<ScheduleRow, kSchedHours>, kSchedMaxZones> opDay{};

    // Value V (1..36) of zone Z (1..9) at hour H (1..24) of the current day.
    double op(int v, int z, int h) const { return opDay[z - 1][h - 1][v - 1]; }
    // Opening percentage of pair column C (1..28) at hour H.
    double opening(int c, int h) const { return openTab[h - 1][c - 1]; }
};

// HC_INF_INTL in its reading mode: reads the calendar name and the
// calendars of zones 1..N from IN (free format, TABs as blanks). Returns an
// empty text when all was read, else a message that names the zone, the
// period and the row that could not be read, or the table limit that a count
// exceeds (N outside 1..9, more than 5 periods, more than 24 rows).
std::string HC_INF_INTL_read(Schedules& s, int n, RecordReader& in);

// HC_INF_INTL in its daily mode: fills the day's values of zones 1..N for
// the day IDAY (1 = the start date START_Y-M-D) and returns its day of the
// year. The first period whose dates hold the day wins; weekend days take
// period 1 and weekdays period 2 of a weekend / weekday calendar; an
// uncovered day gets the defaults (default powers, set points off, zero
// loads and flows).
int HC_INF_INTL_day(Schedules& s, int n, int startYear, int startMonth, int startDay, int iday);

// CONVERT_TODFPV: the date range of PERIOD as one or two day-of-year
// intervals relative to the start date (29 February becomes 28 February in a
// year that is not a leap year).
struct DayIntervals {
    int count = 0;
    int from[2] = {0, 0}, to[2] = {0, 0};
};
DayIntervals CONVERT_TODFPV(const SchedulePeriod& period, int startYear, int startMonth,
                            int startDay);

// CHECK_HC_INF_INTL: the schedule check listing of zone V (1-based) as
// records; zone 1's first entry also lists the openings between zone pairs
// of the case's N zones.
std::vector<std::string> CHECK_HC_INF_INTL(const Schedules& s, int n, int v);

}  // namespace zc
