/*
 * Reads the zones' operation calendars into a Schedules object, picks the hourly rows that hold on
 * a simulated day, and lists a calendar as text records. HC_INF_INTL_read has to run first: it
 * fills the zones and the opening table, which the later steps use but do not change.
 * HC_INF_INTL_day then overwrites opDay for the requested day, with CONVERT_TODFPV telling which
 * days of the year a dated period covers. CHECK_HC_INF_INTL works from the calendars as read, so
 * its text does not depend on the current day.
 */
#include "calc/common/schedule/schedule.h"

#include "calc/common/core/calendar.h"

namespace zc {

namespace {

// A period or row of 0 means "not reached yet" and is left out: (2, 1, 0) gives "volume 2, period
// 1".
std::string where(int zone, int period, int row) {
    std::string w = "volume " + std::to_string(zone);
    if (period > 0) w += ", period " + std::to_string(period);
    if (row > 0) w += ", row " + std::to_string(row);
    return w;
}

// Day of the year of DAY/MONTH in YEAR; 29 February counts as 28 February in
// a year that is not a leap year.
int dayOfYear(int day, int month, int year) {
    if (month == 2 && day == 29 && !isLeapYear(year)) day = 28;
    return dateOf(year, month, day).dayOfYear;
}

}  // namespace

// Limit violations return their message directly, while FormatError from the record reader is
// turned into one at the end. A non-empty result leaves S partly filled, with the zones read up to
// that point.
std::string HC_INF_INTL_read(Schedules& s, int n, RecordReader& in) {
    if (n < 1 || n > kSchedMaxZones)
        return "The number of volumes " + std::to_string(n) + " is outside 1 to " +
               std::to_string(kSchedMaxZones) + " of the operation schedules";
    s.zones.assign(static_cast<std::size_t>(n), ZoneSchedule{});
    s.openTab = {};
    // The counters and ITEM live outside the try block so that the handler can tell where reading
    // stopped. ITEM therefore has to be set before the read it describes.
    int zone = 0, period = 0, row = 0;
    std::string item = "the calendar name";
    try {
        std::string name;
        in.list() >> name;
        s.name = name.substr(0, kSchedNameLength);
        for (zone = 1; zone <= n; ++zone) {
            ZoneSchedule& z = s.zones[static_cast<std::size_t>(zone - 1)];
            // Clears the position left by the previous zone; otherwise an error in this zone's
            // type line would name a period and row of the zone before.
            period = row = 0;
            item = "the calendar type and default capacities";
            in.list() >> z.type >> z.defaultCapacity[0] >> z.defaultCapacity[1];
            item = "the number of periods";
            int count = 0;
            in.list() >> count;
            // Checked before the assign below, where a negative count would become a huge unsigned
            // size.
            if (count < 0 || count > kSchedMaxPeriods)
                return "The calendar of " + where(zone, 0, 0) + " has " + std::to_string(count) +
                       " periods; 0 to " + std::to_string(kSchedMaxPeriods) + " are allowed";
            z.periods.assign(static_cast<std::size_t>(count), SchedulePeriod{});
            for (period = 1; period <= count; ++period) {
                SchedulePeriod& p = z.periods[static_cast<std::size_t>(period - 1)];
                row = 0;
                item = "the period dates";
                in.list() >> p.firstDay >> p.firstMonth >> p.lastDay >> p.lastMonth;
                item = "the number of hourly rows";
                in.list() >> p.rowCount;
                // Rows are stored in a fixed array of 24, so a larger count would write past its
                // end. With fewer than 24, the remaining hours keep the zeros of a new
                // SchedulePeriod.
                if (p.rowCount < 0 || p.rowCount > kSchedHours)
                    return "The calendar of " + where(zone, period, 0) + " has " +
                           std::to_string(p.rowCount) + " hourly rows; 0 to " +
                           std::to_string(kSchedHours) + " are allowed";
                item = "an hourly row";
                for (row = 1; row <= p.rowCount; ++row) {
                    // The two hour labels are read only to step over them: a row's place in the
                    // record order decides its hour, not its labels.
                    int h1 = 0, h2 = 0;
                    ListRead r = in.list();
                    r >> h1 >> h2;
                    for (double& v : p.rows[static_cast<std::size_t>(row - 1)]) r >> v;
                    // Values 9 to 36 sit at index 8 to 35, so opening column c (from 0) is at 8 +
                    // c. Later periods and other zones keep theirs in their rows without touching
                    // openTab.
                    if (zone == 1 && period == 1)
                        for (int c = 0; c < kSchedOpenings; ++c)
                            s.openTab[static_cast<std::size_t>(row - 1)]
                                     [static_cast<std::size_t>(c)] =
                                p.rows[static_cast<std::size_t>(row - 1)]
                                      [static_cast<std::size_t>(8 + c)];
                }
            }
        }
    } catch (const FormatError& e) {
        // With ZONE still 0 the calendar name failed, and there is no volume to name.
        std::string w = zone > 0 && zone <= n ? " of " + where(zone, period, row) : std::string();
        return "The operation schedules cannot be read at " + item + w + ": " + e.what();
    }
    return {};
}

DayIntervals CONVERT_TODFPV(const SchedulePeriod& p, int startYear, int startMonth, int startDay) {
    // Month * 100 + day orders dates within a year without a year number: 1 March is 301 and 31
    // December is 1231.
    const int S = p.firstMonth * 100 + p.firstDay;
    const int E = p.lastMonth * 100 + p.lastDay;
    const int T = startMonth * 100 + startDay;
    DayIntervals r;
    // The period ends before the start date, so the run first meets it in the next year. With a
    // start on 1 March 2009, 1 January to 28 February has E = 228 < 301 and becomes days 1 to 59
    // of 2010.
    if (E < T) {
        r.count = 1;
        r.from[0] = dayOfYear(p.firstDay, p.firstMonth, startYear + 1);
        r.to[0] = dayOfYear(p.lastDay, p.lastMonth, startYear + 1);
    } else if (S >= T) {
        r.count = 1;
        r.from[0] = dayOfYear(p.firstDay, p.firstMonth, startYear);
        r.to[0] = dayOfYear(p.lastDay, p.lastMonth, startYear);
    } else {
        // The start date splits the period: its early part falls in the next year, up to the day
        // before the anniversary, and its late part in the start year. For 1 January to 31 March
        // and a start on 1 March 2009 this gives 1 to 59 and 60 to 90.
        r.count = 2;
        r.from[0] = dayOfYear(p.firstDay, p.firstMonth, startYear + 1);
        r.to[0] = dayOfYear(startDay, startMonth, startYear + 1) - 1;
        r.from[1] = dayOfYear(startDay, startMonth, startYear);
        r.to[1] = dayOfYear(p.lastDay, p.lastMonth, startYear);
    }
    return r;
}

int HC_INF_INTL_day(Schedules& s, int n, int startYear, int startMonth, int startDay, int iday) {
    // Counting in running day numbers carries the run over month and year ends; IDAY = 1 is the
    // start date itself.
    const int dayNr = dateOf(startYear, startMonth, startDay).dayNumber + iday - 1;
    const CalendarDate d = dateOfDayNumber(dayNr);
    for (int v = 1; v <= n && v <= kSchedMaxZones; ++v) {
        const ZoneSchedule* z = static_cast<std::size_t>(v) <= s.zones.size()
                                    ? &s.zones[static_cast<std::size_t>(v - 1)]
                                    : nullptr;
        auto& day = s.opDay[static_cast<std::size_t>(v - 1)];
        // Every hour gets the defaults first, which also wipes the previous day's values. A zone
        // without a calendar keeps these, with both powers 0.
        for (auto& row : day) {
            row.fill(0.0);
            row[0] = z ? z->defaultCapacity[0] : 0.0;
            row[1] = -1.0e10;
            row[2] = z ? z->defaultCapacity[1] : 0.0;
            row[3] = 1.0e10;
        }
        if (!z) continue;
        const SchedulePeriod* chosen = nullptr;
        if (z->type == 1) {
            for (const auto& p : z->periods) {
                const DayIntervals iv = CONVERT_TODFPV(p, startYear, startMonth, startDay);
                // Testing CHOSEN here and after the loop keeps the first match, so the order of
                // the periods in the input is their priority.
                for (int i = 0; i < iv.count && !chosen; ++i)
                    if (d.dayOfYear >= iv.from[i] && d.dayOfYear <= iv.to[i]) chosen = &p;
                if (chosen) break;
            }
        } else if (d.weekday >= 6) {
            if (!z->periods.empty()) chosen = &z->periods[0];
        } else if (z->periods.size() >= 2) {
            chosen = &z->periods[1];
        }
        // Replaces all 24 hours at once, so no default survives on a covered day, even in hours
        // the period had no row for.
        if (chosen) day = chosen->rows;
    }
    return d.dayOfYear;
}

std::vector<std::string> CHECK_HC_INF_INTL(const Schedules& s, int n, int v) {
    std::vector<std::string> out;
    if (v < 1 || static_cast<std::size_t>(v) > s.zones.size()) return out;
    const ZoneSchedule& z = s.zones[static_cast<std::size_t>(v - 1)];
    const bool daily = z.type == 1;
    out.emplace_back();
    appendRecords(out, fmt("(6X,'HVAC calender used : ',A)", textField(s.name, kSchedNameLength)));
    appendRecords(out, fmt("(7X,'type of calender : ',A)",
                           textField(daily ? "Daily operating periods" : "Weekend / Weekday",
                                     kSchedNameLength)));
    if (daily)
        appendRecords(out, fmt("(7X,'number of',' daily operating periods is :',I2)",
                               static_cast<int>(z.periods.size())));
    // A weekend / weekday calendar always shows two headings, even if the zone has fewer periods.
    const int entries = daily ? static_cast<int>(z.periods.size()) : 2;
    for (int p = 1; p <= entries; ++p) {
        if (daily) {
            const SchedulePeriod& per = z.periods[static_cast<std::size_t>(p - 1)];
            appendRecords(out, fmt("(7X,'period',I2,' is day ',I2.2,'/',I2.2,'-',I2.2,'/',I2.2,"
                                   "' and has','24',' hourly operating period(s)')",
                                   p, per.firstDay, per.firstMonth, per.lastDay, per.lastMonth));
        } else {
            appendRecords(out, fmt("(7X,A,' has','24',' hourly operating period(s)')",
                                   std::string(p == 1 ? "Weekend" : "Weekday")));
        }
        if (v == 1 && p == 1) {
            std::string head = "        Hours";
            // N sets only the labels: three zones give 1-2, 1-3 and 2-3, while the rows below
            // still print all 28 columns.
            for (int i = 1; i < n; ++i)
                for (int j = i + 1; j <= n; ++j)
                    head += "   " + std::to_string(i) + "-" + std::to_string(j);
            out.push_back(head + "%");
            for (int h = 1; h <= kSchedHours; ++h) {
                std::vector<FValue> vals = {static_cast<long long>(h), static_cast<long long>(h)};
                for (int c = 1; c <= kSchedOpenings; ++c) vals.emplace_back(s.opening(c, h));
                appendRecords(out, formatRecords("(8X,I2,'-',I2,1X,28F6.1)", vals));
            }
            out.emplace_back();
        }
        // A weekend / weekday calendar lists both entries; the value table
        // shows the rows of the entries the zone has.
        if (static_cast<std::size_t>(p) > z.periods.size()) continue;
        const SchedulePeriod& per = z.periods[static_cast<std::size_t>(p - 1)];
        // The literals break after \xB0 because C is a hexadecimal digit and would otherwise be
        // taken into the escape.
        out.push_back(
            "        Hours Mp-heating(W) Heating(\xB0"
            "C) Mp-cooling(W) Cooling(\xB0"
            "C) "
            "Internal loads(W) Inflow(l/s) Outflow(l/s) Open window(%)");
        for (int h = 1; h <= kSchedHours; ++h) {
            const ScheduleRow& r = per.rows[static_cast<std::size_t>(h - 1)];
            std::string line = fmt("(8X,I2,'-',I2)", h, h).front();
            // Both helpers return 13 characters in either branch, which keeps the columns aligned
            // when a word or dashes replace a number.
            auto power = [&](double x) {
                return x >= kSchedUnlimited ? std::string("     Infinity")
                                            : fmt("(F13.2)", x).front();
            };
            auto setpoint = [&](double x, bool off) {
                return off ? std::string("           --") : fmt("(1X,F12.2)", x).front();
            };
            line += power(r[0]);
            // Heating is off at the far negative end and cooling at the far positive end, so each
            // call passes its own test.
            line += setpoint(r[1], r[1] <= -kSchedUnlimited);
            line += power(r[2]);
            line += setpoint(r[3], r[3] >= kSchedUnlimited);
            line += fmt("(1X,F17.2,1X,F11.2,1X,F12.2,1X,F14.2)", r[4], r[5], r[6], r[7]).front();
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace zc
