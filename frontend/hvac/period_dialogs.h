// The rules of the period dialogs of the HVAC editor: HVAC_Daily_Add and
// HVAC_daily_edit (a range of days within one year, day and month at both
// ends) and HVAC_Monthly_Add and HVAC_Monthly_edit (a range of months). Each
// form holds the texts of its boxes and the values of its scroll bars; the
// scroll handlers keep start before end, the checks refuse what the editor
// and its file cannot take.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frontend/hvac/hvac_editor.h"
#include "platform/prompt.h"

namespace zomar::hvac {

inline constexpr const char* kPeriodCheckTitle = "Daily operating periods - check";

// True when TEXT holds only the digits "0" to "9" (also when it is empty).
bool Value_DayOk(const std::string& text);

struct DailyPeriodForm {
    std::string startDay = " 1", startMonth = " 1", endDay = " 1",
                endMonth = " 1";             // Text1 .. Text4
    int D1 = 1, M1 = 1, D2 = 1, M2 = 1;      // the scroll bars
    std::vector<std::array<int, 2>> others;  // date codes (day + 100 x month) of the other periods

    // The add dialog: every date 1.
    static DailyPeriodForm forAdd(const DailyRequest& request);
    // The edit dialog: the dates of the edited item "d/m-d/m".
    static DailyPeriodForm forEdit(const DailyRequest& request);

    // A scroll bar moved to VALUE, by the user or by the form keeping the
    // start before the end; a bar set to the value it has raises no change.
    void scrollD1(int value);
    void scrollM1(int value);
    void scrollD2(int value);
    void scrollM2(int value);

    // The check of OK: one message (title "Daily operating periods -
    // check") for every failure; FOCUS gets the first failing box (1 start
    // day, 2 start month, 3 end day, 4 end month). True when all passed.
    bool check(Prompter& prompter, int& focus) const;
    // The dates handed back: day "/" month, each trimmed.
    PeriodDates dates() const;

  private:
    void changedD1();
    void changedM1();
    void changedD2();
    void changedM2();
};

struct MonthlyPeriodForm {
    std::string start = " 1", end = " 1";  // MonthStart, MonthEnd
    int VScroll1 = 1, VScroll2 = 1;
    std::vector<std::string> items;  // the monthly list's items "4-9"
    int edited = -1;                 // the item being edited, left out of the overlap test

    static MonthlyPeriodForm forAdd(const MonthlyRequest& request);
    static MonthlyPeriodForm forEdit(const MonthlyRequest& request);

    void scroll1(int value);
    void scroll2(int value);

    // Months 1 to 12, the start not after the end, no month of another
    // period; FOCUS 1 MonthStart, 2 MonthEnd.
    bool check(Prompter& prompter, int& focus) const;
    PeriodDates dates() const;
};

}  // namespace zomar::hvac
