/*
 * Holds the dates behind the daily and monthly period dialogs and decides whether they may be
 * accepted. The box texts and the scroll bar values are separate state: scrolling writes a text,
 * but check() and dates() read only the texts. The daily scroll functions and their changed
 * functions call each other, which ends because a bar set to the value it has does nothing.
 * check() gathers its failures into one message and picks one box for the focus; dates() tests
 * nothing itself, so it belongs after a check that passed.
 */
#include "frontend/hvac/period_dialogs.h"

#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "platform/text.h"

namespace zomar::hvac {

namespace {

// The last day of MONTH (1..12) on the scroll bars: February has 28.
int scrollDays(int month) {
    return LastDayOfMonth(month, false);
}
// The last day of MONTH (1..12) that the check allows: February has 29, as
// the schedule serves every year of a period.
int checkDays(int month) {
    return LastDayOfMonth(month, true);
}

int value(const std::string& text) {
    return LeadingInteger(platform::trimBlanks(text));
}

bool validMonth(const std::string& text) {
    return Value_DayOk(platform::trimBlanks(text)) && value(text) >= 1 && value(text) <= 12;
}

}  // namespace

// Signs and points are refused before IsDigitsOrEmpty() sees the text. Nothing is trimmed here, so
// callers trim first.
bool Value_DayOk(const std::string& text) {
    return text.find_first_of("+-.") == std::string::npos && IsDigitsOrEmpty(text);
}

// ---------------------------------------------------------------- daily

DailyPeriodForm DailyPeriodForm::forAdd(const DailyRequest& request) {
    DailyPeriodForm f;
    f.others = request.others;
    return f;
}

// Cuts the item at its separators: "1/4-30/9" gives "1" before the first "/", "4" from there to
// the "-", "30" from the "-" to the next "/", and "9" after the second "/".
DailyPeriodForm DailyPeriodForm::forEdit(const DailyRequest& request) {
    DailyPeriodForm f = forAdd(request);
    const std::string& t = request.edited;
    f.startDay = platform::trimBlanks(StrBefore(t, "/"));
    f.startMonth = platform::trimBlanks(StrBefore(platform::trimBlanks(StrAfter(t, "/")), "-"));
    f.endDay = platform::trimBlanks(StrBefore(platform::trimBlanks(StrAfter(t, "-")), "/"));
    f.endMonth = platform::trimBlanks(StrAfter(platform::trimBlanks(StrAfter(t, "/")), "/"));
    return f;
}

// A scroll bar set to the value it has raises no change.
void DailyPeriodForm::scrollD1(int v) {
    if (v != D1) {
        D1 = v;
        changedD1();
    }
}
void DailyPeriodForm::scrollM1(int v) {
    if (v != M1) {
        M1 = v;
        changedM1();
    }
}
void DailyPeriodForm::scrollD2(int v) {
    if (v != D2) {
        D2 = v;
        changedD2();
    }
}
void DailyPeriodForm::scrollM2(int v) {
    if (v != M2) {
        M2 = v;
        changedM2();
    }
}

// With M2 at 5, moving M1 to 8 calls scrollM1(5), whose own pass through here writes "5"; the
// outer pass then repeats the same values.
void DailyPeriodForm::changedM1() {
    if (M1 > M2) scrollM1(M2);  // the start month never passes the end month
    startMonth = std::to_string(M1);
    scrollD1(1);
}

// With M1 at 4, moving M2 to 2 calls scrollM2(4). The nested pass writes "4", so the outer one
// need not, and the end day bar goes to 30.
void DailyPeriodForm::changedM2() {
    if (M2 < M1)
        scrollM2(M1);
    else
        endMonth = std::to_string(M2);
    scrollD2(scrollDays(M2));  // the end day jumps to the month's last day
}

// Within one month the text follows the bar only while the start day is not after the end day.
// With different months it takes the value as it is, so 31 can stand beside month 4 until check()
// refuses it.
void DailyPeriodForm::changedD1() {
    if (M1 != M2 || (D1 <= D2 && D1 <= scrollDays(M1))) startDay = std::to_string(D1);
}

void DailyPeriodForm::changedD2() {
    if (M1 != M2 || (D1 <= D2 && D2 <= scrollDays(M2))) endDay = std::to_string(D2);
}

bool DailyPeriodForm::check(Prompter& prompter, int& focus) const {
    std::string message;
    focus = 0;
    // Each line is a failure; the focus goes to the first failing box.
    auto fail = [&](const std::string& line, int field) {
        message += line + "\r";
        if (focus == 0) focus = field;
    };
    const int s = value(startDay) + 100 * value(startMonth);
    const int e = value(endDay) + 100 * value(endMonth);
    // Two ranges are apart only when one ends before the other begins. For 401 to 930 against 915
    // to 1231 neither holds, so they overlap; a shared end day counts too.
    for (const auto& other : others)
        if (!(e < other[0] || s > other[1])) {
            fail("Daily intervals are overlapping", 1);
            break;
        }
    if (!validMonth(startMonth)) fail("Start/Month must be a value (1 - 12)", 2);
    auto dayLine = [&](const char* what, const std::string& day, const std::string& month) {
        const int n = checkDays(value(month));
        if (!Value_DayOk(platform::trimBlanks(day)) || value(day) < 1 || value(day) > n)
            return std::string(what) + SignedNumberText(n) + ")";
        return std::string();
    };
    // Runs only while nothing has failed, which also means that the start month is valid and its
    // length can be looked up.
    if (focus == 0) {
        const std::string line = dayLine("Start/Day must be a value (1 - ", startDay, startMonth);
        if (!line.empty()) fail(line, 1);
    }
    if (!validMonth(endMonth)) fail("End/Month must be a value (1 - 12)", 4);
    if (focus == 0) {
        const std::string line = dayLine("End/Day must be a value (1 - ", endDay, endMonth);
        if (!line.empty()) fail(line, 3);
    }
    if (value(startMonth) > value(endMonth)) fail("Start/Month > End/Month", 2);
    if (value(startMonth) == value(endMonth) && value(startDay) > value(endDay))
        fail("Start/Day > End/Day", 1);
    if (message.empty()) return true;
    prompter.message(kPeriodCheckTitle, message, Buttons::Ok, Icon::Warning);
    return false;
}

PeriodDates DailyPeriodForm::dates() const {
    return {platform::trimBlanks(startDay) + "/" + platform::trimBlanks(startMonth),
            platform::trimBlanks(endDay) + "/" + platform::trimBlanks(endMonth)};
}

// ---------------------------------------------------------------- monthly

MonthlyPeriodForm MonthlyPeriodForm::forAdd(const MonthlyRequest& request) {
    MonthlyPeriodForm f;
    f.items = request.items;
    return f;
}

MonthlyPeriodForm MonthlyPeriodForm::forEdit(const MonthlyRequest& request) {
    MonthlyPeriodForm f = forAdd(request);
    f.edited = request.edited;
    if (request.edited >= 0 && request.edited < static_cast<int>(request.items.size())) {
        const std::string& t = request.items[static_cast<size_t>(request.edited)];
        f.start = StrBefore(t, "-");
        f.end = StrAfter(t, "-");
    }
    return f;
}

void MonthlyPeriodForm::scroll1(int v) {
    VScroll1 = v > VScroll2 ? VScroll2 : v;
    start = std::to_string(VScroll1);
}

void MonthlyPeriodForm::scroll2(int v) {
    VScroll2 = v < VScroll1 ? VScroll1 : v;
    end = std::to_string(VScroll2);
}

bool MonthlyPeriodForm::check(Prompter& prompter, int& focus) const {
    std::string message;
    focus = 0;
    const bool startOk = validMonth(start), endOk = validMonth(end);
    if (!startOk) {
        message += "Start/Month must be a value (1 - 12)\r";
        focus = 1;
    }
    if (!endOk) {
        message += "End/Month must be a value (1 - 12)\r";
        if (focus == 0) focus = 2;
    }
    const int m1 = value(start), m2 = value(end);
    if (startOk && endOk && m1 > m2) {
        message += "Start/Month > End/Month\r";
        focus = 1;
    }
    // With no failure so far, m1 and m2 lie in 1 to 12 and are valid indexes of used; slot 0 stays
    // unset.
    if (message.empty()) {
        std::array<bool, 13> used{};
        for (int k = 0; k < static_cast<int>(items.size()); ++k) {
            // The edited period is about to be replaced, so it must not collide with itself. For
            // an add, edited is -1 and nothing is skipped.
            if (k == edited) continue;
            const std::string& t = items[static_cast<size_t>(k)];
            const int a = value(StrBefore(t, "-")),
                      b = value(platform::trimBlanks(StrAfter(t, "-")));
            // Months outside 1 to 12 are cut off to stay within used. An item "4-9" marks 4 to 9,
            // so a new 9 to 10 fails at 9.
            for (int m = std::max(a, 1); m <= std::min(b, 12); ++m)
                used[static_cast<size_t>(m)] = true;
        }
        for (int m = m1; m <= m2; ++m)
            if (used[static_cast<size_t>(m)]) {
                message += "Daily intervals are overlapping\r";
                focus = 1;
                break;
            }
    }
    if (message.empty()) return true;
    prompter.message(kPeriodCheckTitle, message, Buttons::Ok, Icon::Warning);
    return false;
}

PeriodDates MonthlyPeriodForm::dates() const {
    return {platform::trimBlanks(start), platform::trimBlanks(end)};
}

}  // namespace zomar::hvac
