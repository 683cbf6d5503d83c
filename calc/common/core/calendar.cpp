/*
 * Converts between serial day numbers and calendar dates, and cuts the months of a period into
 * parts that can be looked up by day number. CALEND does the arithmetic in both directions, and
 * the two date helpers wrap it so that callers get a complete CalendarDate. MONTH_PARTS must run
 * first: it fills the period's day numbers, which INT_SIMP compares with the parts. Apart from
 * constant tables there is no shared state.
 */
#include "calc/common/core/calendar.h"

#include <stdexcept>
#include <string>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"

namespace zc {

namespace {

// Entry m holds the days up to the end of month m, so entry m - 1 is the offset of month m and the
// difference of the two is its length.
constexpr std::array<int, 13> kCumCommon = {0,   31,  59,  90,  120, 151, 181,
                                            212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kCumLeap = {0,   31,  60,  91,  121, 152, 182,
                                          213, 244, 274, 305, 335, 366};

const std::array<int, 13>& cumulative(int year) {
    return isLeapYear(year) ? kCumLeap : kCumCommon;
}

// Called before CALEND has changed its arguments, so both texts show the values as the caller
// passed them.
[[noreturn]] void argumentError(int mode, int daynr, int doy, int wd, int y, int m, int d) {
    std::string text = " **** Otill\x86tet argument till CALEND\n\n";
    text += fmt("(1X,7I10)", mode, daynr, doy, wd, y, m, d).front();
    // The listing keeps the line as it stands, with the code-page byte of
    // its "å"; the user reads it with the Latin-1 "å" and the arguments named.
    const std::string message =
        "**** Otill\xE5tet argument till CALEND (a date the calendar cannot use, 1901 to 2099): "
        "mode " +
        std::to_string(mode) + ", day number " + std::to_string(daynr) + ", day of the year " +
        std::to_string(doy) + ", weekday " + std::to_string(wd) + ", year " + std::to_string(y) +
        ", month " + std::to_string(m) + ", day " + std::to_string(d);
    throw FatalError(text, message);
}

}  // namespace

bool isLeapYear(int year) {
    // The century rule makes no difference here: 2000 is a leap year under it too, and 1900 and
    // 2100 lie outside the calendar.
    return year % 4 == 0;
}

void CALEND(int mode, int& daynr, int& dayOfYear, int& weekday, int& year, int& month, int& day,
            int& daysInMonth, int& week) {
    if (mode == 1) {
        if (daynr < kFirstDayNumber || daynr > kLastDayNumber)
            argumentError(mode, daynr, dayOfYear, weekday, year, month, day);
        // The divisor is slightly above 1000 times 365.25, which keeps the last day of a leap year
        // in that year: day 1461 gives 1461000 / 365251 = 3, hence 1904 and day 366, while day
        // 1462 gives 4 and 1 January 1905.
        int y0 = static_cast<int>((1000LL * daynr) / 365251);
        int d = daynr - 365 * y0 - y0 / 4;
        year = 1901 + y0;
        const auto& cum = cumulative(year);
        // Dividing by 29 gives the month or the one before it, and the table settles which. Day 60
        // gives q = 2: in a common year 60 > 59 moves it to 1 March, in a leap year 60 is not
        // above 60 and it stays 29 February.
        int q = d / 29;
        int m = d > cum[static_cast<std::size_t>(q)] ? q + 1 : q;
        month = m;
        day = d - cum[static_cast<std::size_t>(m - 1)];
        dayOfYear = d;
    } else {
        if (year < 1901 || year > 2099 || month < 1 || month > 12)
            argumentError(mode, daynr, dayOfYear, weekday, year, month, day);
        const auto& cum = cumulative(year);
        int len = cum[static_cast<std::size_t>(month)] - cum[static_cast<std::size_t>(month - 1)];
        if (day < 1 || day > len) argumentError(mode, daynr, dayOfYear, weekday, year, month, day);
        dayOfYear = day + cum[static_cast<std::size_t>(month - 1)];
        // The last term counts the leap days of the years before: 1 January 1905 is 1 + 365 * 4 +
        // 1 = 1462.
        daynr = dayOfYear + 365 * (year - 1901) + (year - 1901) / 4;
    }
    const auto& cum = cumulative(year);
    // Day 1 gives weekday 2, as 1 January 1901 was a Tuesday.
    weekday = daynr % 7 + 1;
    daysInMonth = cum[static_cast<std::size_t>(month)] - cum[static_cast<std::size_t>(month - 1)];
    // Weeks are counted in sevens from 1 January whatever its weekday: day 7 is in week 1, day 8
    // in week 2.
    week = (dayOfYear - 1) / 7 + 1;
}

CalendarDate dateOfDayNumber(int dayNumber) {
    CalendarDate c;
    c.dayNumber = dayNumber;
    CALEND(1, c.dayNumber, c.dayOfYear, c.weekday, c.year, c.month, c.day, c.daysInMonth, c.week);
    return c;
}

CalendarDate dateOf(int year, int month, int day) {
    CalendarDate c;
    c.year = year;
    c.month = month;
    c.day = day;
    CALEND(2, c.dayNumber, c.dayOfYear, c.weekday, c.year, c.month, c.day, c.daysInMonth, c.week);
    return c;
}

MonthParts MONTH_PARTS(const MonthLengths& mlen, Period& period, int n) {
    if (n < 1) throw std::invalid_argument("MONTH_PARTS: the number of parts must be at least 1");
    period.startDayNr = dateOf(period.startYear, period.startMonth, period.startDay).dayNumber;
    period.endDayNr = dateOf(period.endYear, period.endMonth, period.endDay).dayNumber;
    MonthParts mp;
    mp.n = n;
    // A period that runs over New Year needs 12 more: November to February gives 2 - 11 + 13 = 4
    // months.
    mp.nmon = period.endMonth >= period.startMonth ? period.endMonth - period.startMonth + 1
                                                   : period.endMonth - period.startMonth + 13;
    int year = period.startYear;
    for (int j = 1; j <= mp.nmon; ++j) {
        int m = period.startMonth + j - 1;
        if (m > 12) {
            m -= 12;
            year = period.endYear;
        }
        int len = mlen[static_cast<std::size_t>(m - 1)];
        // Index 13 is February in the leap-year half of the table.
        if (m == 2 && isLeapYear(year)) len = mlen[13];
        int l = len / n;
        for (int p = 1; p <= n; ++p) {
            int firstDay = (p - 1) * l + 1;
            // The last part takes the remainder: 31 days in 4 parts give 1-7, 8-14, 15-21 and
            // 22-31. With more parts than days l is 0, and dateOf throws on day 0.
            int lastDay = p < n ? p * l : len;
            mp.parts.push_back(
                {dateOf(year, m, firstDay).dayNumber, dateOf(year, m, lastDay).dayNumber});
        }
    }
    return mp;
}

bool INT_SIMP(const MonthParts& parts, const Period& period, int j, int k, int& ierr) {
    ierr = 0;
    if (k < 1 || k > parts.n || j < 1 || j > parts.nmon) {
        ierr = 1;
        return false;
    }
    // Parts cover whole months, so some may lie outside the period. Both ends are inclusive: for a
    // start on 10 January, part 1 (1-7) fails and part 2 (8-14) passes.
    return parts.first(j, k) <= period.endDayNr && period.startDayNr <= parts.last(j, k);
}

int DAYNROF_YEAR(const MonthParts& parts, int j, int k) {
    CalendarDate c = dateOfDayNumber(parts.first(j, k));
    int jan1 = dateOf(c.year, 1, 1).dayNumber;
    return c.dayNumber - jan1 + 1;
}

void MONTH_INT(int daynr, const MonthParts& parts, int& month, int& day, int& k, int& ierr) {
    ierr = 0;
    for (int j = 1; j <= parts.nmon; ++j) {
        for (int p = 1; p <= parts.n; ++p) {
            if (parts.first(j, p) <= daynr && daynr <= parts.last(j, p)) {
                k = p;
                CalendarDate c = dateOfDayNumber(daynr);
                month = c.month;
                day = c.day;
                return;
            }
        }
    }
    month = 0;
    day = 0;
    // The part number k keeps the caller's value in this case, so test ierr before using it.
    ierr = 1;
}

}  // namespace zc
