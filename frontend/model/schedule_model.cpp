/*
 * Checks the text of schedule cells, maps periods and volume pairs to their places in the hourly
 * tables, and resets schedules to blank. Schedules, volumes, slots, hours and columns are numbered
 * from 1, and the accessors convert to offsets from 0. Table access goes from the schedule to its
 * volume and on to the slot's HourTable.
 */
#include "frontend/model/schedule_model.h"

#include <algorithm>
#include <stdexcept>

#include "frontend/model/text_helpers.h"
#include "platform/text.h"

namespace zomar::hvac {

// Returns the message for the user, or an empty string when the text passes. An empty cell passes
// under each rule.
std::string hvacRuleFailure(HvacRule rule, const std::string& cellText) {
    const std::string t = platform::trimBlanks(cellText);
    auto count = [&](char c) { return std::count(t.begin(), t.end(), c); };
    const bool hasMinus = count('-') > 0, hasPoint = count('.') > 0;
    switch (rule) {
        case HvacRule::NonNegativeWhole:
            if (!t.empty() && (hasMinus || hasPoint))
                return "Number should be greater or equal 0 with no decimals. ";
            return "";
        case HvacRule::Whole:
            // A minus is allowed only in front, so the last one must be at position 0: "-5"
            // passes, "5-" and "--5" do not.
            if (t == "-" || t == "." ||
                (!t.empty() && (hasPoint || (hasMinus && t.rfind('-') != 0))))
                return "Number should have no decimals. ";
            return "";
        case HvacRule::ShortPositiveReal:
            // The point counts as one of the four characters: "12.5" passes, "12.55" does not.
            if (t.size() > 4 || count('.') > 1 || hasMinus)
                return "Number should be a positive real number with max 4 digits (including the "
                       "decimalpoint)";
            return "";
        case HvacRule::Percentage:
            if (!t.empty() && (hasMinus || hasPoint || LeadingNumber(t) > 100))
                return "Number should be greater or equal 0 and less or equal 100 with no decimals";
            return "";
    }
    return "";
}

// Number 1 gives slot 6 for kWeekendWeekday, 1 for kDaily and 8 for any other kind. 0 means no
// slot.
int periodSlot(int kind, int number) {
    if (number < 1) return 0;
    switch (kind) {
        case kWeekendWeekday:
            return number + 5;
        case kDaily:
            return number;
        default:
            return number + 7;
    }
}

// Pairs with a < b follow the load columns row by row: (1,2) is the first. The loop skips the rows
// before a, so (2,3) lies at kLoadColumns + (kMaxVolumes - 1) + 1.
int openingColumn(int a, int b) {
    if (a < 1 || b <= a || b > kMaxVolumes) throw std::out_of_range("no volume pair");
    int column = kLoadColumns;
    for (int i = 1; i < a; ++i) column += kMaxVolumes - i;
    return column + (b - a);
}

// Cells are stored hour by hour: (1,1) is 0 and (2,1) is kColumns.
size_t HourTable::index(int hour, int column) {
    if (hour < 1 || hour > kHours || column < 1 || column > kColumns)
        throw std::out_of_range("no hourly cell");
    return static_cast<size_t>((hour - 1) * kColumns + (column - 1));
}

VolumeOperation& ScheduleModel::volume(int s, int v) {
    // A v of 0 wraps to a huge index, which at() rejects by throwing.
    return schedule(s).volumes.at(static_cast<size_t>(v - 1));
}
const VolumeOperation& ScheduleModel::volume(int s, int v) const {
    return schedule(s).volumes.at(static_cast<size_t>(v - 1));
}
HourTable& ScheduleModel::table(int s, int v, int slot) {
    return volume(s, v).HourlyValues(slot);
}
const HourTable& ScheduleModel::table(int s, int v, int slot) const {
    return volume(s, v).HourlyValues(slot);
}

namespace {

// Cells get one blank, not an empty string. BOUND fills both period limits: resetHvacData passes
// an empty text, freeSchedule a blank.
void freeVolumes(Schedule& schedule, const std::string& bound) {
    for (VolumeOperation& op : schedule.volumes) {
        op.PeriodType = kWeekendWeekday;
        op.PeriodCount = {};
        for (int slot = 1; slot <= kSlots; ++slot) {
            op.PeriodBounds[static_cast<size_t>(slot)] = {"", bound, bound};
            HourTable& t = op.HourlyValues(slot);
            for (int h = 1; h <= kHours; ++h)
                for (int c = 1; c <= kColumns; ++c) t.at(h, c) = " ";
        }
    }
}

}  // namespace

void resetHvacData(ScheduleModel& model, int volumeCount) {
    for (Schedule& s : model.schedules) {
        s.name = " ";
        freeVolumes(s, "");
    }
    model.Number_Schedules = 0;
    model.Active_Schedule = 0;
    model.Number_Volumes = volumeCount;
}

// Leaves the model's schedule count and active schedule as they are.
void freeSchedule(ScheduleModel& model, int s) {
    Schedule& schedule = model.schedule(s);
    schedule.name = " ";
    freeVolumes(schedule, " ");
}

}  // namespace zomar::hvac
