#include "post/viewers/curvix/curvix_data.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "calc/common/core/calendar.h"
#include "calc/common/core/fortran_io.h"
#include "platform/files.h"
#include "platform/text.h"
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

// What is wrong with FILE, its name and the cause first, its path last.
std::string fault(const fs::path& file, const std::string& cause) {
    const std::string name = file.filename().string();
    const bool named = cause.rfind(name + ": ", 0) == 0 || cause.rfind(name + " ", 0) == 0;
    return (named ? cause : name + ": " + cause) + " (" + platform::pathText(file) + ")";
}

int readPeriod(const fs::path& file, DiagramInput& input, std::string& detail) {
    try {
        zc::RecordReader in(platform::readLines(file), file.filename().string());
        for (int i = 0; i < 3; ++i) in.nextRecord();
        input.startYear = wholeNumber(in);
        input.startMonth = wholeNumber(in);
        input.startDay = wholeNumber(in);
        input.endYear = wholeNumber(in);
        input.endMonth = wholeNumber(in);
        input.endDay = wholeNumber(in);
        input.START_DAY_NO =
            zc::dateOf(input.startYear, input.startMonth, input.startDay).dayNumber;
        input.END_DAY_NO = zc::dateOf(input.endYear, input.endMonth, input.endDay).dayNumber;
    } catch (const std::exception& e) {
        detail = fault(file, e.what());
        return kInputMissing;
    }
    input.NDAYS = input.END_DAY_NO - input.START_DAY_NO + 1;
    if (input.NDAYS < 1) {
        detail = fault(file, "the period ends before it starts");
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
    try {
        std::vector<std::string> lines = platform::readLines(file);
        // Empty lines at the end are not rows.
        while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
            lines.pop_back();
        zc::RecordReader in(std::move(lines), file.filename().string());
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
            const zc::CalendarDate date = zc::dateOf(year, month, day);
            if (hour < 1 || hour > 24)
                throw zc::FormatError(lineNo + ": hour " + std::to_string(hour));
            const long long h = 24LL * (date.dayNumber - input.START_DAY_NO) + hour;
            if (h >= 1 && h <= lastHour) input.hours[static_cast<int>(h)] = std::move(values);
        }
    } catch (const std::exception& e) {
        detail = fault(file, e.what());
        return kInputBad;
    }
    if (input.NREC == 0) {
        detail = fault(file, "the table has no rows (its output type writes only the head)");
        return kInputBad;
    }
    return kInputOk;
}

}  // namespace

int READ_DIAGRAM_INPUT(const fs::path& caseDir, DiagramInput& input, std::string& detail,
                       bool* missing) {
    input = DiagramInput{};
    const auto dat3 = platform::findFile(caseDir, "DAT3.DAT");
    const auto table = platform::findFile(caseDir, "vol_load.txt");
    if (missing) *missing = !dat3 || !table;
    if (!dat3 || !table) {
        const fs::path absent = caseDir / (dat3 ? "vol_load.txt" : "DAT3.DAT");
        detail =
            absent.filename().string() + " does not exist (" + platform::pathText(absent) + ")";
        return kInputMissing;
    }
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
