/*
 * Turns the text of the file named by kHvacFile into a ScheduleModel and a ScheduleModel back into
 * its lines. readHvacCal loads the lines and passes them to readHvacLines, which resets the model
 * and then takes them strictly in order through one LineReader, so the order of the next calls is
 * the file's layout. Input that cannot be accepted ends in an HvacFileError carrying the line
 * number, and by then the model is already reset and partly filled. hvacCalLines produces the
 * lines in that same order, so a change to the layout has to be made on both sides.
 */
#include "frontend/model/hvac_file.h"

#include <cmath>
#include <optional>

#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::hvac {

namespace {

// The fields of a line: each text that a TAB follows; the text after the
// last TAB is not a field.
std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    // With a 1, a TAB, a 0 and a TAB the fields are "1" and "0"; without the second TAB only "1"
    // is returned. Two TABs in a row give an empty field, which keeps the later fields at their
    // numbers.
    for (size_t tab = line.find(kTab); tab != std::string::npos; tab = line.find(kTab, start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

// N counts from 1. A number past the end gives an empty text instead of an error, so short lines
// read as lines with empty cells.
std::string field(const std::vector<std::string>& fields, size_t n) {
    return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}

// The lines of the file with the number of the line being read.
class LineReader {
  public:
    LineReader(const std::vector<std::string>& lines, bool strict)
        : lines_(lines), strict_(strict) {}
    // The number of the line read last.
    int line() const { return static_cast<int>(pos_); }

    std::string next(const std::string& what) {
        // At the end pos_ equals the number of lines, so the message names the last line there is.
        if (pos_ >= lines_.size())
            throw HvacFileError(std::string(kHvacFile) + " ends at line " + std::to_string(pos_) +
                                ", before " + what);
        return platform::trimBlanks(lines_[pos_++]);
    }
    [[noreturn]] void refuse(const std::string& what) const {
        throw HvacFileError(std::string(kHvacFile) + ", line " + std::to_string(pos_) + ": " +
                            what);
    }
    // The value of TEXT when it is a whole number from LOW to HIGH; else
    // refused. The strict reading asks the text to be that number and
    // nothing else (EMPTY, when given, stands for an empty text).
    int whole(const std::string& text, int low, int high, const std::string& what,
              std::optional<int> empty = std::nullopt) const {
        // Both branches accept the same range but differ in what text they take as a number; EMPTY
        // has an effect in this branch only.
        if (strict_) {
            if (empty && platform::trimBlanks(text).empty()) return *empty;
            const std::optional<double> v = StrictNumber(text);
            // The range is tested on the double, before the cast, because converting a double that
            // does not fit an int is undefined. A value such as 2.5 fails the floor comparison.
            if (!v || *v != std::floor(*v) || *v < low || *v > high)
                throw HvacFileError(std::string(kHvacFile) + ", line " + std::to_string(pos_) +
                                    ", " + what + ": " +
                                    platform::quotedValue(platform::trimBlanks(text)) +
                                    " is not a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high));
            return static_cast<int>(*v);
        }
        const double v = LeadingNumber(text);
        if (v != std::floor(v) || v < low || v > high)
            refuse(what + " is " + platform::shortenedText(platform::trimBlanks(text)) +
                   "; it must be a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high));
        return static_cast<int>(v);
    }
    bool strict() const { return strict_; }

  private:
    // A reference, not a copy: the vector must outlive the reader.
    const std::vector<std::string>& lines_;
    bool strict_ = false;
    // Index of the next line to read, and therefore also the number, counted from 1, of the line
    // read last.
    size_t pos_ = 0;
};

std::string volumeText(int s, int v) {
    return "volume " + std::to_string(v) + " of schedule " + std::to_string(s);
}

// Reads one volume's block: a kind line, a period count, then for each period its bounds, its row
// count and its hour rows. WHERE may be null; otherwise it receives the line number of each part,
// taken straight after the next call that read it.
void readPeriods(LineReader& in, ScheduleModel& model, int s, int v, int fileVolumes,
                 HvacReadRules rules, HvacLines::Volume* where) {
    VolumeOperation& op = model.volume(s, v);
    const std::string kindLine = in.next("the kind of " + volumeText(s, v));
    if (where) where->kind = in.line();
    op.PeriodType = in.whole(platform::trimBlanks(field(tabFields(kindLine), 1)), 0, 2,
                             "the kind of periods of " + volumeText(s, v));
    const int kind = op.PeriodType;
    const std::string countLine = in.next("the period count of " + volumeText(s, v));
    if (where) where->count = in.line();
    const int count = in.whole(countLine, 0, kind == kWeekendWeekday ? 2 : kMaxPeriods,
                               "the number of periods of " + volumeText(s, v));
    // Only the count of the kind just read is set; the counts of the other kinds stay as the reset
    // left them.
    op.PeriodCount[static_cast<size_t>(kind)] = count;
    for (int p = 1; p <= count; ++p) {
        // The file numbers periods within their kind, while bounds, tables and line numbers are
        // indexed by slot.
        const int slot = periodSlot(kind, p);
        const std::string bounds =
            in.next("period " + std::to_string(p) + " of " + volumeText(s, v));
        if (where) where->bounds[static_cast<size_t>(slot)] = in.line();
        op.PeriodBounds[static_cast<size_t>(slot)][1] =
            platform::trimBlanks(StrBefore(bounds, kTabText));
        op.PeriodBounds[static_cast<size_t>(slot)][2] =
            platform::trimBlanks(StrAfter(bounds, kTabText));
        const std::string what =
            "the hour rows of period " + std::to_string(p) + " of " + volumeText(s, v);
        const std::string rowCount = in.next(what);
        if (where) where->rowCount[static_cast<size_t>(slot)] = in.line();
        // Under the Editor rules low and high are both kHours, so a table with fewer rows is
        // refused; otherwise 0 to kHours rows are accepted.
        const int rows = rules == HvacReadRules::Editor
                             ? in.whole(rowCount, kHours, kHours, "the number of " + what)
                             : in.whole(rowCount, 0, kHours, "the number of " + what);
        if (where) {
            where->firstRow[static_cast<size_t>(slot)] = in.line() + 1;
            where->rows[static_cast<size_t>(slot)] = rows;
        }
        HourTable& table = op.HourlyValues(slot);
        // Hours after the last row given keep the values from resetHvacData.
        for (int h = 1; h <= rows; ++h) {
            const std::vector<std::string> f = tabFields(in.next(what));
            // Fields 1 and 2 are the hour, twice; the row's place gives its hour.
            for (int c = 1; c <= kLoadColumns; ++c)
                table.at(h, c) = field(f, static_cast<size_t>(c + 2));
            // The pairs are walked with the file's volume count, not the case's, because the cells
            // were laid out by that count; openingColumn then puts each one in its column of the
            // table.
            forEachPair(fileVolumes, [&](int a, int b, int k) {
                table.at(h, openingColumn(a, b)) =
                    field(f, static_cast<size_t>(kLoadColumns + 2 + k));
            });
        }
    }
}

// A yes/no field: 0 or 1 (empty counts as 0).
bool flag(const LineReader& in, const std::string& text, const std::string& what) {
    return in.whole(text, 0, 1, what, 0) == 1;
}

}  // namespace

void readHvacLines(const std::vector<std::string>& lines, ScheduleModel& model, int caseVolumes,
                   HvacReadRules rules, HvacLines* where) {
    // The reset comes first because parts that the file leaves out are not assigned below.
    resetHvacData(model, caseVolumes);
    if (where) *where = HvacLines{};
    LineReader in(lines, rules == HvacReadRules::Preparation);

    const std::vector<std::string> l1 = tabFields(in.next("the settings line"));
    if (where) where->settings = in.line();
    CaseSettings& set = model.settings;
    set.loadsFromFile = flag(in, field(l1, 1), "the internal-load flag");
    set.heatExchanger = flag(in, field(l1, 2), "the heat-exchanger flag");
    set.efficiency = field(l1, 3);
    set.bypass = flag(in, field(l1, 4), "the bypass flag");

    // The load-file name is the line's first field, or the whole line when
    // no TAB ends it.
    const std::string l2 = in.next("the internal-load file line");
    if (where) where->loadFile = in.line();
    set.loadFile = l2.find(kTab) == std::string::npos ? l2 : StrBefore(l2, kTabText);

    const std::string l3 = in.next("the schedule count");
    if (where) where->counts = in.line();
    const std::vector<std::string> counts = tabFields(l3);
    int fileVolumes = caseVolumes;
    // The volume count may have no TAB after it, so tabFields would drop it; it is taken as the
    // text after the second TAB.
    const std::string volumesText = StrAfterNth(l3, kTabText, 2);
    if (in.strict()) {
        model.Number_Schedules = in.whole(field(counts, 1), 0, kMaxSchedules, "the schedule count");
        model.Active_Schedule =
            in.whole(field(counts, 2), 0, kMaxSchedules, "the selected schedule", 0);
        // An empty or zero count leaves fileVolumes at the case's number of volumes.
        const int given = in.whole(volumesText, 0, kMaxVolumes, "the volume count", 0);
        if (given > 0) fileVolumes = given;
    } else {
        const double schedules = LeadingNumber(field(counts, 1));
        // A count of zero or less becomes 0 here, so -2 means no schedules, while 2.5 or a count
        // above kMaxSchedules is still refused.
        model.Number_Schedules =
            schedules > 0 ? in.whole(field(counts, 1), 0, kMaxSchedules, "the schedule count") : 0;
        // Taken without a range check, since the selection is corrected once the schedules are
        // read.
        model.Active_Schedule = LeadingInteger(field(counts, 2));
        if (LeadingNumber(volumesText) != 0)
            fileVolumes = in.whole(volumesText, 0, kMaxVolumes, "the volume count");
    }
    // This matters when the count comes from caseVolumes; one taken from the file is already
    // within the limit.
    if (fileVolumes > kMaxVolumes) fileVolumes = kMaxVolumes;

    // With no schedules the lines after the third are read under the Preparation rules only. When
    // they are read, all kMaxSchedules by kMaxVolumes blocks must be present, whatever the
    // schedule count says.
    if (model.Number_Schedules > 0 || rules == HvacReadRules::Preparation) {
        for (int s = 1; s <= kMaxSchedules; ++s) {
            model.schedule(s).name = in.next("the name of schedule " + std::to_string(s));
            if (where) where->name[static_cast<size_t>(s)] = in.line();
            for (int v = 1; v <= kMaxVolumes; ++v)
                readPeriods(in, model, s, v, fileVolumes, rules,
                            where ? &where->volume[static_cast<size_t>(s)][static_cast<size_t>(v)]
                                  : nullptr);
        }
    }
    // Keeps the selection valid: 0 when there are no schedules, otherwise 1 to Number_Schedules.
    // With 3 schedules a selection of 5 becomes 1.
    if (model.Number_Schedules == 0)
        model.Active_Schedule = 0;
    else if (model.Active_Schedule < 1 || model.Active_Schedule > model.Number_Schedules)
        model.Active_Schedule = 1;
    // The model follows the case; the file's own volume count served only to find the cells.
    model.Number_Volumes = caseVolumes;
}

ReadOutcome readHvacCal(const fs::path& caseDir, ScheduleModel& model, int caseVolumes,
                        HvacReadRules rules) {
    ReadResult result;
    std::optional<TextFile> file =
        OpenForReading(platform::resolveFile(caseDir, kHvacFile), result);
    if (!file) {
        // A missing file is a normal result with a reset model, whereas any other failure to open
        // it throws before the model is touched.
        if (result.outcome != ReadOutcome::Missing) throw HvacFileError(ReadProblemText(result));
        resetHvacData(model, caseVolumes);
        return ReadOutcome::Missing;
    }
    std::vector<std::string> lines;
    while (!file->atEnd()) lines.push_back(ReadTrimmedLine(*file));
    readHvacLines(lines, model, caseVolumes, rules);
    return ReadOutcome::Read;
}

namespace {

std::string scheduleName(const ScheduleModel& model, int s) {
    const std::string name = platform::trimBlanks(model.schedule(s).name);
    return name.empty() ? "Default_schedule-" + std::to_string(s) : name;
}

std::string efficiencyText(const std::string& efficiency) {
    return platform::trimBlanks(efficiency).empty() ? std::string("85") : efficiency;
}

// The hour rows of one table: weekend and weekday cells as held, daily and
// monthly cells trimmed. Columns beyond the pairs of N volumes are blank.
void hourRows(std::vector<std::string>& out, const HourTable& table, int n, bool trimmed) {
    // For n = 3 there are 3 * 2 / 2 = 3 pairs, and the filler loop below starts at the 4th opening
    // column.
    const int pairs = n * (n - 1) / 2;
    for (int h = 1; h <= kHours; ++h) {
        // The two hour cells come first because the reader takes its load columns from field 3 on.
        std::string row = std::to_string(h) + kTab + std::to_string(h) + kTab;
        // Each cell ends with a TAB, the last one too, since tabFields ignores text that no TAB
        // follows.
        auto add = [&](const std::string& value) {
            row += (trimmed ? platform::trimBlanks(value) : value) + kTab;
        };
        for (int c = 1; c <= kLoadColumns; ++c) add(table.at(h, c));
        forEachPair(n, [&](int a, int b, int) { add(table.at(h, openingColumn(a, b))); });
        // Blank cells bring every row to the same number of fields whatever n is.
        for (int k = pairs + 1; k <= kColumns - kLoadColumns; ++k) add(" ");
        out.push_back(std::move(row));
    }
}

}  // namespace

// Puts into the model the defaults that hvacCalLines would write anyway, so that the model held in
// memory agrees with the file. Names are also trimmed; an efficiency that is not blank is kept as
// it stands.
void completeForWriting(ScheduleModel& model) {
    for (int s = 1; s <= kMaxSchedules; ++s) model.schedule(s).name = scheduleName(model, s);
    model.settings.efficiency = efficiencyText(model.settings.efficiency);
}

std::vector<std::string> hvacCalLines(const ScheduleModel& model) {
    const CaseSettings& set = model.settings;
    // Limited to 0 to kMaxVolumes, so the pair columns in hourRows stay within the table.
    const int n = std::min(std::max(model.Number_Volumes, 0), kMaxVolumes);
    std::vector<std::string> out;
    // The bypass is written as 1 only together with the heat exchanger, so a bypass set without
    // one reads back as off.
    out.push_back(std::string(set.loadsFromFile ? "1" : "0") + kTab +
                  (set.heatExchanger ? "1" : "0") + kTab + efficiencyText(set.efficiency) + kTab +
                  (set.heatExchanger && set.bypass ? "1" : "0") + kTab);
    out.push_back(platform::trimBlanks(set.loadFile) + kTab);
    out.push_back(SignedNumberText(model.Number_Schedules) + kTab +
                  SignedNumberText(model.Active_Schedule) + kTab + SignedNumberText(n));
    // Every schedule and volume gets its block even beyond Number_Schedules, because the reader
    // expects the full set.
    for (int s = 1; s <= kMaxSchedules; ++s) {
        out.push_back(scheduleName(model, s));
        for (int v = 1; v <= kMaxVolumes; ++v) {
            const VolumeOperation& op = model.volume(s, v);
            out.push_back(SignedNumberText(op.PeriodType) + kTab + "1E+20" + kTab + "1E+20");
            // This kind is written with a fixed count and fixed bounds, weekend table first; the
            // PeriodCount and PeriodBounds held in the model are not consulted.
            if (op.PeriodType == kWeekendWeekday) {
                out.push_back("2");
                out.push_back(std::string("1/1") + kTab + "30/6");
                out.push_back("24");
                hourRows(out, op.HourlyValues(kWeekendSlot), n, false);
                out.push_back(std::string("1/7") + kTab + "31/12");
                out.push_back("24");
                hourRows(out, op.HourlyValues(kWeekdaySlot), n, false);
                continue;
            }
            // PeriodType is used as an index here, so it must be one of the kinds 0 to 2 that
            // readPeriods accepts.
            const int count = op.PeriodCount[static_cast<size_t>(op.PeriodType)];
            out.push_back(" " + std::to_string(count) + " ");
            for (int p = 1; p <= count; ++p) {
                const int slot = periodSlot(op.PeriodType, p);
                const auto& bounds = op.PeriodBounds[static_cast<size_t>(slot)];
                out.push_back(platform::trimBlanks(bounds[1]) + kTab +
                              platform::trimBlanks(bounds[2]));
                out.push_back("24");
                hourRows(out, op.HourlyValues(slot), n, true);
            }
        }
    }
    return out;
}

}  // namespace zomar::hvac
