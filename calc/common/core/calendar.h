// The serial day-number calendar of the programs (day 1 = 1 January 1901,
// day 72684 = 31 December 2099) and the month parts of a simulation period.
#pragma once

#include <array>
#include <stdexcept>
#include <vector>

namespace zc {

inline constexpr int kFirstDayNumber = 1;
inline constexpr int kLastDayNumber = 72684;

// One date with everything the calendar knows of it. Weekday 1 = Monday.
struct CalendarDate {
    int dayNumber = 0;
    int dayOfYear = 0;
    int weekday = 0;
    int year = 0, month = 0, day = 0;
    int daysInMonth = 0;
    int week = 0;  // (day of year - 1) / 7 + 1
};

bool isLeapYear(int year);  // every fourth year: exact for 1901-2099

// MODE 1: DAYNR given, all others returned. Any other MODE: YEAR, MONTH, DAY
// given, the rest returned. An argument outside the calendar throws
// FatalError whose message is the listing text: the line
// " **** Otillåtet argument till CALEND" (å as the byte 0x86), an empty line
// and the arguments as they were on entry; its message for the user is that
// line with a Latin-1 "å" and the arguments named.
void CALEND(int mode, int& daynr, int& dayOfYear, int& weekday, int& year, int& month, int& day,
            int& daysInMonth, int& week);

CalendarDate dateOfDayNumber(int dayNumber);        // throws FatalError out of range
CalendarDate dateOf(int year, int month, int day);  // throws FatalError for a bad date

// Month lengths of a common year followed by those of a leap year.
using MonthLengths = std::array<int, 24>;
inline constexpr MonthLengths kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
                                               31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The simulation period: the dates are given, the day numbers are filled by
// MONTH_PARTS.
struct Period {
    int startYear = 0, startMonth = 0, startDay = 0, startDayNr = 0;
    int endYear = 0, endMonth = 0, endDay = 0, endDayNr = 0;
};

// The month parts of a period: for the j-th month of the period (1-based)
// and part p (1 ... n) the first and last day numbers.
struct MonthParts {
    int nmon = 0;
    int n = 0;
    std::vector<std::array<int, 2>> parts;  // index (j-1)*n + (p-1)
    // Throw std::out_of_range for a month or part outside the table.
    int first(int j, int p) const { return parts.at(index(j, p))[0]; }
    int last(int j, int p) const { return parts.at(index(j, p))[1]; }

  private:
    std::size_t index(int j, int p) const {
        if (j < 1 || j > nmon || p < 1 || p > n)
            throw std::out_of_range("month part outside the period");
        return static_cast<std::size_t>((j - 1) * n + (p - 1));
    }
};

// Fills the day numbers of PERIOD and cuts each calendar month of it into N
// parts; the months are counted from the start month to the end month
// (at most twelve), the end year used from the first January on.
MonthParts MONTH_PARTS(const MonthLengths& mlen, Period& period, int n);

// True when part K of month J overlaps the period; IERR = 1 (and false) when
// J or K is out of range.
bool INT_SIMP(const MonthParts& parts, const Period& period, int j, int k, int& ierr);

// Day of the year (1-366) of the first day of part K of month J.
int DAYNROF_YEAR(const MonthParts& parts, int j, int k);

// The part K that holds DAYNR and the calendar month and day of DAYNR;
// MONTH = DAY = 0 and IERR = 1 when no part holds it.
void MONTH_INT(int daynr, const MonthParts& parts, int& month, int& day, int& k, int& ierr);

}  // namespace zc
