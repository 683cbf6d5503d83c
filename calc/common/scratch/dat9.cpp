/*
 * Writes and reads the hourly sun and sunlit-area data of a period, month by month and part by
 * part, and prints it as text. The file does not say which parts a month has: Dat9Reader works
 * them out from the header's dates, so the parts written must be those the calendar gives. The
 * reader is sequential: its constructor takes the header, each next() takes one month, and
 * finish() checks that nothing is left. The calendar split, the month number and the non-screen
 * surface count stay in the reader between calls. readDat9 runs these steps in order and collects
 * the months.
 */
#include "calc/common/scratch/dat9.h"

#include <cmath>
#include <stdexcept>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"
#include "calc/common/scratch/geometry_checks.h"

namespace zc {

namespace {

// Size in bytes of a record with one 4-byte real per hour, 4 * 24 = 96. Dat9Reader::next()
// recognises hourly records by this size.
constexpr std::size_t kHourlyBytes = 4 * kDat9Hours;

// A real date value of the header as the integer it stands for.
int roundedDate(float v) {
    // The test is written as a negation so that a NaN, which fails every comparison, also gives 0.
    // It also keeps huge values away from the conversion to int.
    if (!(std::fabs(v) < 1.0e6f)) return 0;  // no calendar date; refused by the calendar
    return static_cast<int>(std::lround(v));
}

UnfRecord hourly(const Dat9Hourly& v) {
    UnfRecord r;
    for (float x : v) r.r(x);
    return r;
}

Dat9Hourly readHourly(UnfRecordIn r) {
    Dat9Hourly v{};
    for (float& x : v) x = r.r();
    return v;
}

// The common way out for refused records. It never returns, so code after a call can rely on the
// tested condition.
[[noreturn]] void bad(const std::filesystem::path& file, int record, const std::string& what) {
    throw FormatError(file.filename().string() + " record " + std::to_string(record) + ": " + what);
}

// Sunlit areas are not negative.
void checkSunlit(const Dat9Hourly& v, const std::filesystem::path& file, int record) {
    // Hour h is item h + 1 of its record, which is the position the message gives.
    for (std::size_t h = 0; h < v.size(); ++h)
        if (v[h] < 0.0f)
            bad(file, record,
                geometry_checks::itemsText(static_cast<int>(h + 1)) + ": a sunlit area of " +
                    geometry_checks::floatText(v[h]) + " ft2");
}

// A cosine of incidence lies from -1 to 1.
void checkCosines(const Dat9Hourly& v, const std::filesystem::path& file, int record) {
    for (std::size_t h = 0; h < v.size(); ++h)
        if (!(std::fabs(v[h]) <= 1.0 + geometry_checks::kUnitTolerance))
            bad(file, record,
                geometry_checks::itemsText(static_cast<int>(h + 1)) +
                    ": a cosine of incidence of " + geometry_checks::floatText(v[h]));
}

std::string dateText(float year, int month, float day) {
    // Year and day are reals in the header while the month is an integer; 1987.0, 3 and 5.0 give
    // 1987-03-05.
    return fmt("(I4.4,'-',I2.2,'-',I2.2)", roundedDate(year), month, roundedDate(day)).front();
}

// Twenty-four hourly values in two lines of twelve under a heading.
void dumpHourly(std::vector<std::string>& out, const std::string& heading, const Dat9Hourly& v,
                const char* format) {
    out.push_back(heading);
    std::vector<FValue> values;
    for (float x : v) values.emplace_back(static_cast<double>(x));
    appendRecords(out, formatRecords(format, values));
}

}  // namespace

Period Dat9Header::period() const {
    Period p;
    // Year and day are rounded, not truncated, so 30.9999 still means day 30 + 1 = 31. A value
    // roundedDate cannot use becomes 0 and is left for the calendar to refuse.
    p.startYear = roundedDate(startYear);
    p.startMonth = startMonth;
    p.startDay = roundedDate(startDay);
    p.endYear = roundedDate(endYear);
    p.endMonth = endMonth;
    p.endDay = roundedDate(endDay);
    return p;
}

void writeDat9Header(UnfWriter& w, const Dat9Header& h) {
    w.write(UnfRecord()
                .r(h.startYear)
                .i(h.startMonth)
                .r(h.startDay)
                .r(h.endYear)
                .i(h.endMonth)
                .r(h.endDay)
                .i(h.months));
}

void writeDat9States(UnfWriter& w, const std::vector<float>& states) {
    // The same two lengths are the only ones next() accepts. The count goes in a record of its
    // own, ahead of the states, so that the reader knows how many to take.
    if (states.size() != 1 && states.size() != static_cast<std::size_t>(kDat9Hours))
        throw std::invalid_argument("9.DAT: " + std::to_string(states.size()) +
                                    " insulation states, not 1 or 24");
    w.write(UnfRecord().i(static_cast<std::int32_t>(states.size())));
    UnfRecord r;
    for (float s : states) r.r(s);
    w.write(r);
}

void writeDat9Part(UnfWriter& w, const Dat9Part& p) {
    // sunlit, cosInc and normals describe the same non-screen surfaces and must have equal
    // lengths. sunlitAll covers the screens as well, so it cannot be shorter. All this is checked
    // before the first record of the part is written.
    if (p.cosInc.size() != p.sunlit.size() || p.normals.size() != p.sunlit.size() ||
        p.sunlit.size() > p.sunlitAll.size())
        throw std::invalid_argument("9.DAT: a month part with " + std::to_string(p.sunlit.size()) +
                                    " sunlit, " + std::to_string(p.cosInc.size()) + " cosine and " +
                                    std::to_string(p.normals.size()) + " normal records of " +
                                    std::to_string(p.sunlitAll.size()) + " surfaces");
    // This list has no count in front. The single integer written after it ends it: that record
    // has 4 bytes, an hourly record 96, and the reader tells them apart by size.
    for (const auto& v : p.sunlit) w.write(hourly(v));
    w.write(UnfRecord().i(static_cast<std::int32_t>(p.sunlitAll.size())));
    for (const auto& v : p.sunlitAll) w.write(hourly(v));
    // All 24 sun vectors share one record of 72 reals, hour after hour.
    UnfRecord sun;
    for (const auto& h : p.sun) sun.r(h[0]).r(h[1]).r(h[2]);
    w.write(sun);
    for (const auto& v : p.cosInc) w.write(hourly(v));
    w.write(UnfRecord().r(p.rotation));
    for (const auto& n : p.normals) w.write(UnfRecord().r(n[0]).r(n[1]).r(n[2]));
}

void writeDat9(const std::filesystem::path& file, const Dat9& d) {
    UnfWriter w(file, platform::Durability::remadeByRerun);
    writeDat9Header(w, d.header);
    // Months and parts go out in the order they are held, without labels. The part numbers and day
    // numbers in Dat9Part are not written; the reader derives them from the header period.
    for (const auto& m : d.months) {
        writeDat9States(w, m.insulation);
        for (const auto& p : m.parts) writeDat9Part(w, p);
    }
    w.close();
}

// Reads the header and prepares the calendar split that next() depends on. The period must lie
// within the calendar and its number of months must equal the header's count; either failure is
// reported against record 1.
Dat9Reader::Dat9Reader(const std::filesystem::path& file) : file_(file), in_(file) {
    {
        auto r = in_.next();
        header_.startYear = r.r();
        header_.startMonth = r.i();
        header_.startDay = r.r();
        header_.endYear = r.r();
        header_.endMonth = r.i();
        header_.endDay = r.r();
        header_.months = r.i();
    }
    period_ = header_.period();
    try {
        parts_ = MONTH_PARTS(kMonthLengths, period_, kDat9PartsPerMonth);
    } catch (const FatalError&) {
        bad(file, 1,
            "the period " + dateText(header_.startYear, header_.startMonth, header_.startDay) +
                " to " + dateText(header_.endYear, header_.endMonth, header_.endDay) +
                " is outside the calendar");
    }
    // Callers loop over months() while next() finds its parts in parts_, so the two month counts
    // have to agree before any month is read.
    if (header_.months != parts_.nmon)
        bad(file, 1,
            "the header counts " + std::to_string(header_.months) + " months, the period has " +
                std::to_string(parts_.nmon));
}

// Reads the next month with all its parts. Every call moves the file position and the month number
// on, so months cannot be skipped or read twice, and a caller makes no more calls than the period
// has months. The references below are names for members: what is assigned to nb here is still
// there at the next call.
Dat9Month Dat9Reader::next() {
    const std::filesystem::path& file = file_;
    UnfReader& in = in_;
    Period& period = period_;
    MonthParts& parts = parts_;
    int& nb = nb_;
    const int j = ++month_;
    Dat9Month month;
    const int count = in.next().i();
    // The count is limited to 1 or 24 before it sizes the vector of states.
    if (count != 1 && count != kDat9Hours)
        bad(file, in.recordNumber(),
            "month " + std::to_string(j) + " has " + std::to_string(count) +
                " insulation states, not 1 or 24");
    {
        auto r = in.next();
        month.insulation.resize(static_cast<std::size_t>(count));
        for (float& s : month.insulation) s = r.r();
    }
    for (int k = 1; k <= kDat9PartsPerMonth; ++k) {
        int ierr = 0;
        // A part that does not occur in the period has no records in the file. It must be skipped
        // before any read, or the records of the following part would be taken for it.
        if (!INT_SIMP(parts, period, j, k, ierr)) continue;
        Dat9Part p;
        p.monthIndex = j;
        p.part = k;
        p.firstDay = parts.first(j, k);
        p.lastDay = parts.last(j, k);
        // The month number is taken from the part's first day, since j counts months from the
        // start of the period: in a period that starts in November, j = 3 is January.
        const CalendarDate first = dateOfDayNumber(p.firstDay);
        p.month = first.month;
        p.dayOfYear = DAYNROF_YEAR(parts, j, k);

        // The non-screen list runs up to the one-integer record of NS.
        for (;;) {
            // Each turn reads one record and decides by its size: 96 bytes is one more non-screen
            // surface, anything else is taken as the surface count that ends the list.
            auto r = in.next();
            if (r.remaining() == kHourlyBytes) {
                // Tested before the surface is added, so the list never grows past
                // kDat9MaxSurfaces, even in a file where the closing count never comes.
                if (static_cast<int>(p.sunlit.size()) == kDat9MaxSurfaces)
                    bad(file, in.recordNumber(),
                        "more than " + std::to_string(kDat9MaxSurfaces) + " non-screen surfaces");
                p.sunlit.push_back(readHourly(std::move(r)));
                checkSunlit(p.sunlit.back(), file, in.recordNumber());
                continue;
            }
            const int ns = r.i();
            if (ns < 0 || ns > kDat9MaxSurfaces)
                bad(file, in.recordNumber(),
                    "surface count " + std::to_string(ns) + " outside 0 to " +
                        std::to_string(kDat9MaxSurfaces));
            // The non-screen surfaces are a subset of all surfaces, so their number cannot exceed
            // the total just read. This is the reader's side of the length check in writeDat9Part.
            if (static_cast<int>(p.sunlit.size()) > ns)
                bad(file, in.recordNumber(),
                    std::to_string(p.sunlit.size()) + " non-screen surfaces of " +
                        std::to_string(ns));
            p.sunlitAll.resize(static_cast<std::size_t>(ns));
            break;
        }
        const int here = static_cast<int>(p.sunlit.size());
        // A negative nb means that no part has been read yet. The first part sets the number, and
        // every later part, in this month or another, must have the same.
        if (nb >= 0 && here != nb)
            bad(file, in.recordNumber(),
                std::to_string(here) + " non-screen surfaces, the first part has " +
                    std::to_string(nb));
        nb = here;
        for (auto& v : p.sunlitAll) {
            v = readHourly(in.next());
            checkSunlit(v, file, in.recordNumber());
        }
        {
            auto r = in.next();
            for (auto& h : p.sun)
                for (float& c : h) c = r.r();
            // By night the sun vector is 0 0 0, by day a unit vector
            // above the horizon.
            for (std::size_t h = 0; h < p.sun.size(); ++h) {
                const Dat9Vector& v = p.sun[h];
                // An all-zero vector marks a night hour and is exempt from both checks below,
                // which it would fail.
                if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f) continue;
                // Position of the vector's first component in the record, counted from 1: hour 12
                // has h = 11, so its items are 34 to 36.
                const int firstItem = static_cast<int>(3 * h + 1);
                const std::string what = "the sun vector of hour " + std::to_string(h + 1);
                // The third component is the cosine of the zenith angle, positive while the sun is
                // above the horizon. The negated test refuses a NaN too.
                if (!(v[2] > 0.0f))
                    bad(file, in.recordNumber(),
                        geometry_checks::itemsText(firstItem, 3) + ": " + what + " " +
                            geometry_checks::vectorText(v.data()) + " points below the horizon");
                geometry_checks::checkUnit(v.data(), file, in.recordNumber(), firstItem, what);
            }
        }
        // The cosine records have no count or end mark; there is one for each sunlit record of
        // this part. The same holds for the normals below.
        p.cosInc.resize(p.sunlit.size());
        for (auto& v : p.cosInc) {
            v = readHourly(in.next());
            checkCosines(v, file, in.recordNumber());
        }
        p.rotation = in.next().r();
        p.normals.resize(p.sunlit.size());
        for (std::size_t s = 0; s < p.normals.size(); ++s) {
            auto r = in.next();
            for (float& c : p.normals[s]) c = r.r();
            // The normal is checked as soon as it is read, while recordNumber() still refers to
            // its record.
            geometry_checks::checkUnit(p.normals[s].data(), file, in.recordNumber(), 1,
                                       "the normal of non-screen surface " + std::to_string(s + 1));
        }
        month.parts.push_back(std::move(p));
    }
    return month;
}

void Dat9Reader::finish() {
    // Meant to be called after the last month. The number reported is that of the first surplus
    // record, one past the last record read.
    if (!in_.atEnd()) bad(file_, in_.recordNumber() + 1, "records follow the last month part");
}

Dat9 readDat9(const std::filesystem::path& file) {
    Dat9Reader in(file);
    Dat9 d;
    d.header = in.header();
    // months() was compared with the calendar in the constructor, so this loop asks for exactly
    // the months of the period.
    for (int j = 1; j <= in.months(); ++j) d.months.push_back(in.next());
    in.finish();
    return d;
}

std::vector<std::string> dumpDat9(const Dat9& d) {
    std::vector<std::string> out;
    const Dat9Header& h = d.header;
    out.push_back(" Period " + dateText(h.startYear, h.startMonth, h.startDay) + " to " +
                  dateText(h.endYear, h.endMonth, h.endDay) + ", " + std::to_string(h.months) +
                  " months");
    for (std::size_t j = 0; j < d.months.size(); ++j) {
        const Dat9Month& m = d.months[j];
        out.push_back("");
        std::vector<FValue> states;
        for (float s : m.insulation) states.emplace_back(static_cast<double>(s));
        appendRecords(out, fmt("(' Month',I3,' of the period: movable insulation,',I3,' state(s)')",
                               static_cast<int>(j + 1), m.insulation.size()));
        // One or 24 states fit on a single line of this format.
        appendRecords(out, formatRecords("(3X,24F3.0)", states));
        for (const Dat9Part& p : m.parts) {
            // The days of the part as the reader placed it in the period.
            const bool placed = p.firstDay >= kFirstDayNumber && p.lastDay <= kLastDayNumber &&
                                p.firstDay <= p.lastDay;
            // The day numbers are converted only when they lie in the calendar's range and in
            // order. A Dat9Part built without them prints day 0 instead of passing a number
            // outside the range to dateOfDayNumber.
            const int firstDay = placed ? dateOfDayNumber(p.firstDay).day : 0;
            const int lastDay = placed ? dateOfDayNumber(p.lastDay).day : 0;
            appendRecords(
                out,
                fmt("(/,' Month',I3,' part',I2,': days ',I2,' to ',I2,' of month',I3,"
                    "', day of year',I4,', rotation',F8.2,' deg')",
                    p.monthIndex, p.part, firstDay, lastDay, p.month, p.dayOfYear, p.rotation));
            appendRecords(out, fmt("(3X,'Sun vector by hour (X, Y, cosine of zenith)')"));
            for (int hr = 0; hr < kDat9Hours; ++hr)
                appendRecords(
                    out, fmt("(3X,I4,3F9.4)", hr + 1, p.sun[hr][0], p.sun[hr][1], p.sun[hr][2]));
            appendRecords(out, fmt("(3X,'Non-screen surfaces',I4,' of',I4)", p.sunlit.size(),
                                   p.sunlitAll.size()));
            // One index serves sunlit, normals and cosInc. The reader gives all three the same
            // length; a Dat9 built by hand must do so too.
            for (std::size_t s = 0; s < p.sunlit.size(); ++s) {
                appendRecords(out,
                              fmt("(3X,'Surface',I4,': normal',3F9.4)", static_cast<int>(s + 1),
                                  p.normals[s][0], p.normals[s][1], p.normals[s][2]));
                dumpHourly(out, "     sunlit area (ft2), hours 1 to 24", p.sunlit[s],
                           "(5X,12F9.2)");
                dumpHourly(out, "     cosine of incidence, hours 1 to 24", p.cosInc[s],
                           "(5X,12F9.4)");
            }
            appendRecords(out,
                          fmt("(3X,'All surfaces, screens included:',I4)", p.sunlitAll.size()));
            // The areas of all surfaces follow as a second list with its own numbering from 1, so
            // a surface number here need not mean the same surface as in the non-screen list
            // above.
            for (std::size_t s = 0; s < p.sunlitAll.size(); ++s)
                dumpHourly(out,
                           fmt("(3X,'Surface',I4,': sunlit area (ft2), hours 1 to 24')",
                               static_cast<int>(s + 1))
                               .front(),
                           p.sunlitAll[s], "(5X,12F9.2)");
        }
    }
    return out;
}

}  // namespace zc
