/*
 * Finds and opens a climate file, moves it to the first hour of a period and reads it day by day,
 * 24 records at a time. The reader's position is the shared state: WTAPE must leave it just before
 * hour 1 of the first day, and each readClimateDay call carries on where the last one stopped.
 * climatePeriodFault joins these steps into a check of a whole period and returns the first fault.
 * Records are peeked at and parsed as plain numbers first, and go to the slower free-format read
 * when that fails. The site echo at the end is separate and reads another file.
 */
#include "calc/common/core/climate.h"

#include <system_error>

#include "calc/common/core/calendar.h"
#include "calc/common/core/plain_numbers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zc {

namespace {

bool isComment(const std::string& line) {
    return !line.empty() && (line[0] == 'c' || line[0] == 'C');
}

}  // namespace

std::optional<RecordReader> G_CL_F(RecordReader& input, int& ierr) {
    // Set in advance, so the early returns for a blank name and for a file that is not found
    // already carry the right code.
    ierr = kClimateMissing;
    std::string name = platform::trimBlanksAndTabs(input.nextRecord());
    if (name.empty()) return std::nullopt;
    std::filesystem::path p(name);
    // A bare file name has an empty parent path, which stands for the working directory in the
    // search.
    std::filesystem::path dir =
        p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
    auto found = platform::findFile(dir, p.filename().string());
    std::error_code ec;
    if (!found || !std::filesystem::exists(*found, ec)) return std::nullopt;
    // Tested before opening, since opening something like a FIFO could block. The error_code
    // overloads report a failed query as false instead of throwing.
    if (!std::filesystem::is_regular_file(*found, ec)) {
        ierr = kClimateNotRegular;
        return std::nullopt;
    }
    try {
        // Read as far as the period needs it, not whole.
        RecordReader r = RecordReader::streamFile(found->string());
        ierr = 0;
        return r;
    } catch (const FormatError&) {
        ierr = kClimateUnreadable;
        return std::nullopt;
    }
}

int WTAPE(RecordReader& climate, int year, int month, int day, ClimateOptions& options) {
    int comments = 0;
    for (;;) {
        if (climate.atEnd()) return 1;
        std::string line = climate.nextRecord();
        if (!isComment(line)) break;
        // Later comment lines cannot change the wind flag. Without a comment line the option keeps
        // the value the caller gave it.
        if (++comments == 1) {
            char flag = line.size() > 1 ? line[1] : ' ';
            options.windData = flag >= '1' && flag <= '9';
        }
    }
    // The loop has already taken the first data record to see that it is no comment, so it is put
    // back for the date read.
    climate.backspace();
    int fy = 0, fm = 0, fd = 0, fh = 0;
    int firstDay = 0;
    try {
        climate.list() >> fy >> fm >> fd >> fh;
        firstDay = dateOf(fy, fm, fd).dayNumber;
    } catch (const FormatError&) {
        return 1;
    } catch (const FatalError&) {
        return 1;  // the file's first date is not a date of the calendar
    }
    // Outside the try block on purpose of the result: a bad date in the file returns 1, but a bad
    // date from the caller throws FatalError.
    int wanted = dateOf(year, month, day).dayNumber;
    if (firstDay > wanted) return 1;
    if (firstDay == wanted) {
        // The date read consumed hour 1 of the wanted day, so step back to let the caller read it
        // again.
        climate.backspace();
        return 0;
    }
    // One record of the first day is already consumed, hence the - 1: from 1 January to 6 January
    // 24 * 5 - 1 = 119 records remain to be skipped. The count relies on the file starting with
    // the first hour of its day and holding 24 records a day.
    long long skip = 24LL * (wanted - firstDay) - 1;
    try {
        for (long long s = 0; s < skip; ++s) {
            // Each record skipped must start with a number. One in its plain
            // form is passed over as it is; any other goes to the free-format
            // read, which may take more records for it or refuse it.
            double v = 0.0;
            if (PlainNumbers(climate.peekRecord()).next(v))
                climate.skipRecord();
            else
                climate.list() >> v;
        }
    } catch (const FormatError&) {
        return 1;
    }
    // A file that ends just before the requested day does not reach it.
    return climate.atEnd() ? 1 : 0;
}

std::string climateDateText(int year, int month, int day) {
    return fmt("(I4,'-',I2.2,'-',I2.2)", year, month, day).front();
}

std::string climateNotPositionedText(int year, int month, int day) {
    return "The climate file does not reach the first day " + climateDateText(year, month, day);
}

std::optional<ClimateFault> readClimateDay(RecordReader& in, bool windData, int year, int month,
                                           int day, ClimateDay& hours, ClimateDayLines* lines) {
    using Kind = ClimateFault::Kind;
    // The day's date in a message (only a fault needs it).
    auto date = [&] { return climateDateText(year, month, day); };
    auto hourOf = [&](int h) { return "hour " + std::to_string(h) + " of " + date(); };
    int previousHour = 0;
    for (int h = 1; h <= 24; ++h) {
        if (in.atEnd())
            return ClimateFault{Kind::Ended, "The climate file ends before " + hourOf(h),
                                in.lineNumber()};
        // Taken before the record is consumed, so that it names the line where this hour starts
        // even if the free-format read moves further on.
        const int line = in.lineNumber() + 1;
        if (lines) (*lines)[static_cast<std::size_t>(h)] = line;
        int y = 0, m = 0, d = 0, hr = 0;
        ClimateHour& v = hours[static_cast<std::size_t>(h)];
        // The caller may reuse the table from day to day, so old values are cleared; without wind
        // data entries 8 and 9 stay 0.
        v.fill(0.0);
        // A record of plain numbers is taken apart directly; any other goes
        // to the free-format read, which reads it or words its fault.
        PlainNumbers plain(in.peekRecord());
        // The order of these calls is the order of the columns, and the chain stops at the first
        // field that is not plain. Peeking leaves the record in place, so the other branch can
        // read it from its start.
        if (plain.next(y) && plain.next(m) && plain.next(d) && plain.next(hr) && plain.next(v[1]) &&
            plain.next(v[2]) && plain.next(v[4]) && plain.next(v[5]) && plain.next(v[7]) &&
            (!windData || (plain.next(v[8]) && plain.next(v[9])))) {
            in.skipRecord();
        } else {
            try {
                // The plain attempt may have stored some fields before it stopped, so they are
                // reset before the second read.
                y = m = d = hr = 0;
                v.fill(0.0);
                ListRead r = in.list();
                r >> y >> m >> d >> hr >> v[1] >> v[2] >> v[4] >> v[5] >> v[7];
                if (windData) r >> v[8] >> v[9];
            } catch (const FormatError& e) {
                if (e.cause() == FormatError::Cause::EndOfFile)
                    return ClimateFault{Kind::Ended, "The climate file ends inside " + hourOf(h) +
                                                         ", line " + std::to_string(line)};
                return ClimateFault{
                    Kind::Damaged,
                    "Climate line " +
                        std::to_string(e.place().record > 0 ? e.place().record : line) +
                        " cannot be read, " + e.inRecord() + " (" + hourOf(h) + ")"};
            }
        }
        // The day starts with its date and its hours follow one another.
        const bool dateOk = h > 1 || (y == year && m == month && d == day);
        // The difference is taken modulo 24, so 23 followed by 0 gives -24 and passes. From 3 to 5
        // leaves 1 and a repeated 3 leaves 23, and both are refused. The first hour may carry any
        // number, which lets files count from 0 or from 1.
        const bool hourOk = h == 1 || ((hr - previousHour - 1) % 24 + 24) % 24 == 0;
        if (!dateOk || !hourOk)
            return ClimateFault{Kind::Damaged, "Hour " + std::to_string(h) + " of " + date() +
                                                   " is missing from the climate file: line " +
                                                   std::to_string(line) + " holds " +
                                                   climateDateText(y, m, d) + " hour " +
                                                   std::to_string(hr)};
        previousHour = hr;
    }
    return std::nullopt;
}

std::optional<ClimateFault> climatePeriodFault(
    RecordReader& climate, int firstYear, int firstMonth, int firstDay, int lastYear, int lastMonth,
    int lastDay, const std::function<void(const ClimatePeriodDay&)>& eachDay) {
    ClimateOptions options;
    if (WTAPE(climate, firstYear, firstMonth, firstDay, options) > 0)
        return ClimateFault{ClimateFault::Kind::NotPositioned,
                            climateNotPositionedText(firstYear, firstMonth, firstDay)};
    // Both tables are reused for each day and eachDay receives references to them, so a callback
    // must copy what it wants to keep.
    ClimateDay hours{};
    ClimateDayLines lines{};
    const int last = dateOf(lastYear, lastMonth, lastDay).dayNumber;
    // Stepping by day number lets the calendar handle month ends and leap years; in a leap year
    // the file must therefore hold 29 February.
    for (int n = dateOf(firstYear, firstMonth, firstDay).dayNumber; n <= last; ++n) {
        const CalendarDate d = dateOfDayNumber(n);
        if (auto fault = readClimateDay(climate, options.windData, d.year, d.month, d.day, hours,
                                        eachDay ? &lines : nullptr))
            return fault;
        if (eachDay) eachDay({d.year, d.month, d.day, options.windData, hours, lines});
    }
    return std::nullopt;
}

void WRITE_SITE_DATA(const ChainRun& run, Listing& out) {
    std::filesystem::path file = run.casePath("dat3.dat");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    // Read errors are not caught from here on, so a damaged file raises them in the caller, unlike
    // a missing one, which returns quietly above.
    RecordReader in = RecordReader::fromFile(file.string());
    // The first record is passed over; the rotation is read from the next one and then the
    // latitude, the reverse of the order in which they are listed.
    in.nextRecord();
    double rotation = 0.0, latitude = 0.0;
    in.list() >> rotation;
    in.list() >> latitude;
    out.line();
    out.line(fmt("(4X,' Latitude : ',F7.2,' deg')", latitude).front());
    out.line();
    out.line(fmt("(4X,' Rotation about x-axis : ',F7.2,' deg')", rotation).front());
}

}  // namespace zc
