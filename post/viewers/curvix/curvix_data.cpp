#include "post/viewers/curvix/curvix_data.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "calc/common/core/calendar.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"
#include "platform/files.h"
#include "platform/text.h"
#include "post/common/read_fault.h"
#include "post/common/text_routines.h"

namespace curvix {

namespace fs = std::filesystem;

namespace {

const char* const kVariableNames[] = {"Temperature", "Heating", "Cooling",
                                      "Sol(out)",    "Sol(in)", "Sol(abs)"};
const std::string kDegreesC =
    "\xB0"
    "C";

// One date number of DAT3.DAT: a number on its own line, cut to a whole number.
int wholeNumber(zc::RecordReader& in) {
    double v = 0;
    in.list() >> v;
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        throw zc::FormatError("line " + std::to_string(in.lineNumber()) + ": not a date number");
    return static_cast<int>(std::trunc(v));
}

using post::fileFault;

// The lines of FILE; one that cannot be opened is a fault of the file.
std::vector<std::string> linesOf(const fs::path& file) {
    try {
        return platform::readLines(file);
    } catch (const std::exception&) {
        throw zc::FormatError("the file cannot be opened for reading");
    }
}

// A date that the calendar refuses, thrown as the reader's fault: WHAT the
// date is and the calendar's own words (its Latin-1 text for the user).
[[noreturn]] void notADate(const std::string& what, int year, int month, int day,
                           const zc::FatalError& e) {
    throw zc::FormatError(what + ", year " + std::to_string(year) + ", month " +
                          std::to_string(month) + ", day " + std::to_string(day) +
                          ", is not a date: " + (e.message().empty() ? e.what() : e.message()));
}

// The day number of the date of DAT3.DAT whose year is on line YEAR_LINE
// (its month and day on the two lines after it); a date the calendar
// refuses names the line of the value that is wrong.
int dayNumberOf(int yearLine, const char* which, int year, int month, int day) {
    try {
        return zc::dateOf(year, month, day).dayNumber;
    } catch (const zc::FatalError& e) {
        const int line = year < 1901 || year > 2099 ? yearLine
                         : month < 1 || month > 12  ? yearLine + 1
                                                    : yearLine + 2;
        notADate("line " + std::to_string(line) + ": the " + which + " date of the period", year,
                 month, day, e);
    }
}

int readPeriod(const fs::path& file, DiagramInput& input, std::string& detail) {
    const std::string name = file.filename().string();
    zc::RecordReader in({});
    try {
        in = zc::RecordReader(linesOf(file), name);
        for (int i = 0; i < 3; ++i) in.nextRecord();
        input.startYear = wholeNumber(in);
        input.startMonth = wholeNumber(in);
        input.startDay = wholeNumber(in);
        input.endYear = wholeNumber(in);
        input.endMonth = wholeNumber(in);
        input.endDay = wholeNumber(in);
        input.START_DAY_NO =
            dayNumberOf(4, "first", input.startYear, input.startMonth, input.startDay);
        input.END_DAY_NO = dayNumberOf(7, "last", input.endYear, input.endMonth, input.endDay);
    } catch (const zc::FormatError& e) {
        detail = fileFault(file, post::readFault(e, in.lineNumber(), name));
        return kInputMissing;
    } catch (const std::exception& e) {
        detail = fileFault(file, e.what());
        return kInputMissing;
    }
    input.NDAYS = input.END_DAY_NO - input.START_DAY_NO + 1;
    if (input.NDAYS < 1) {
        detail = fileFault(file, "the period ends before it starts");
        return kInputMissing;
    }
    return kInputOk;
}

// The zone groups of the first line: a zone number's last digit just before
// a colon and the six code characters after it.
void readZoneCodes(std::string line, DiagramInput& input) {
    std::size_t length = platform::trimTrailingBlanks(line).size();
    for (int group = 0; group < kMaxZones; ++group) {
        const std::size_t colon = line.substr(0, length).find(':');
        if (colon == std::string::npos) break;
        const char zoneChar = colon > 0 ? line[colon - 1] : ' ';
        const int zone = (zoneChar >= '0' && zoneChar <= '9') ? zoneChar - '0' : 0;
        for (int j = 0; j < kCodeSlots; ++j) {
            const std::size_t at = colon + 1 + static_cast<std::size_t>(j);
            const char c = at < line.size() ? line[at] : ' ';
            const int code = (c >= '1' && c <= '6') ? c - '0' : 0;
            // Zones beyond the table (a ninth zone) add no column; their
            // values come last in a row and are not read.
            if (zone >= 1 && zone <= kMaxZones)
                input.zoneCodes[static_cast<std::size_t>(zone - 1)][static_cast<std::size_t>(j)] =
                    code;
        }
        const std::size_t drop = std::min(line.size(), colon + 1 + kCodeSlots);
        line = line.substr(drop) + std::string(drop, ' ');
        length = length > drop ? length - drop : 0;
    }
}

void buildColumns(DiagramInput& input) {
    input.labels = {"T_outdoor", "Igl(H)"};
    input.units = {kDegreesC, "Wh/h,m2"};
    for (int z = 0; z < kMaxZones; ++z)
        for (int code : input.zoneCodes[static_cast<std::size_t>(z)]) {
            if (code == 0) continue;
            input.labels.push_back("Vol" + std::to_string(z + 1) + "_" + kVariableNames[code - 1]);
            input.units.push_back(code == 1 ? kDegreesC : "Wh/h");
        }
    input.NCOL = static_cast<int>(input.labels.size());
}

int readRows(const fs::path& file, DiagramInput& input, std::string& detail) {
    const std::string name = file.filename().string();
    zc::RecordReader in({});
    try {
        std::vector<std::string> lines = linesOf(file);
        // Empty lines at the end are not rows.
        while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
            lines.pop_back();
        in = zc::RecordReader(std::move(lines), name);
        if (in.atEnd()) throw zc::FormatError("the file is empty");
        readZoneCodes(in.nextRecord(), input);
        for (int i = 0; i < 9; ++i) in.nextRecord();
        buildColumns(input);
        const int lastHour = 24 * input.NDAYS;
        const int perRow = 5 + input.NCOL;
        while (!in.atEnd()) {
            const std::string lineNo = "line " + std::to_string(in.lineNumber() + 1);
            // A row is one line: a value missing from it is never taken from
            // the next row.
            zc::RecordReader row({in.nextRecord()});
            int year = 0, month = 0, day = 0, hour = 0, sequence = 0;
            std::vector<float> values(static_cast<std::size_t>(input.NCOL));
            bool whole = true;  // every value was there, before the line ended or a "/"
            try {
                auto read = row.list();
                read >> year >> month >> day >> hour >> sequence;
                for (float& v : values) read >> v;
                whole = !read.ended();
            } catch (const zc::FormatError& e) {
                if (e.cause() != zc::FormatError::Cause::EndOfFile)
                    throw zc::FormatError(lineNo + ": " + e.inRecord());
                whole = false;
            }
            if (!whole)
                throw zc::FormatError(lineNo + ": the row holds fewer than its " +
                                      std::to_string(perRow) +
                                      " values (year, month, day, hour, number and " +
                                      std::to_string(input.NCOL) + " columns)");
            ++input.NREC;
            zc::CalendarDate date;
            try {
                date = zc::dateOf(year, month, day);
            } catch (const zc::FatalError& e) {
                notADate(lineNo + ": the date of the row", year, month, day, e);
            }
            if (hour < 1 || hour > 24)
                throw zc::FormatError(lineNo + ": hour " + std::to_string(hour));
            const long long h = 24LL * (date.dayNumber - input.START_DAY_NO) + hour;
            if (h >= 1 && h <= lastHour) input.hours[static_cast<int>(h)] = std::move(values);
        }
    } catch (const zc::FormatError& e) {
        detail = fileFault(file, post::readFault(e, in.lineNumber(), name));
        return kInputBad;
    } catch (const std::exception& e) {
        detail = fileFault(file, e.what());
        return kInputBad;
    }
    if (input.NREC == 0) {
        detail = fileFault(file, "the table has no rows (its output type writes only the head)");
        return kInputBad;
    }
    return kInputOk;
}

}  // namespace

int READ_DIAGRAM_INPUT(const fs::path& caseDir, DiagramInput& input, std::string& detail,
                       bool* missing) {
    input = DiagramInput{};
    // The files by the names the programs that make them write; a folder
    // in the place of one is no file either.
    std::error_code ec;
    const auto dat3 = platform::findFile(caseDir, kPeriodFile);
    const auto table = platform::findFile(caseDir, kTableFile);
    for (const auto& [found, name] : {std::pair{dat3, kPeriodFile}, std::pair{table, kTableFile}}) {
        if (found && fs::is_regular_file(*found, ec)) continue;
        if (missing) *missing = true;
        detail = found ? fileFault(*found, "it is a folder or other entry, not a file")
                       : fileFault(caseDir / name, "the file does not exist");
        return kInputMissing;
    }
    if (missing) *missing = false;
    if (int status = readPeriod(*dat3, input, detail); status != kInputOk) return status;
    return readRows(*table, input, detail);
}

std::string dateOfPosition(const DiagramInput& input, int p) {
    const zc::CalendarDate d = zc::dateOfDayNumber(input.START_DAY_NO + p - 1);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month, d.day);
    return text;
}

Curve PREPARE_PERIOD(const DiagramInput& input, int H1, int H2, int column,
                     const std::string& date1, const std::string& date2) {
    Curve curve;
    const std::size_t c = static_cast<std::size_t>(std::clamp(column, 1, input.NCOL) - 1);
    for (auto it = input.hours.lower_bound(H1); it != input.hours.end() && it->first <= H2; ++it)
        curve.points.push_back({static_cast<float>(it->first), it->second[c]});
    curve.legend = input.labels[c];
    curve.unit = input.units[c];
    std::string title = post::textBuffer(40);
    post::APPEND_TEXT(title, 0,
                      "Period : " + platform::trimTrailingBlanks(date1) + "--" +
                          platform::trimTrailingBlanks(date2));
    curve.title = title;
    return curve;
}

}  // namespace curvix
