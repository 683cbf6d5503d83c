// The checks and scroll bars of the period dialogs, and the name checks of
// the schedule and volume dialogs.
#include "frontend/hvac/period_dialogs.h"

#include <gtest/gtest.h>

#include "frontend/hvac/schedule_dialogs.h"

using namespace zomar::hvac;

namespace {

// The date codes of daily items "d/m-d/m".
std::vector<std::array<int, 2>> codes(std::initializer_list<std::array<int, 2>> c) {
    return c;
}

}  // namespace

TEST(DailyPeriodCheck, RangesOrderAndOverlap) {
    struct Case {
        const char* start[2];  // day, month
        const char* end[2];
        std::vector<std::array<int, 2>> others;
        const char* message;  // "" when accepted
        int focus;
    };
    const Case cases[] = {
        {{"1", "1"}, {"31", "5"}, {}, "", 0},
        {{"1", "6"}, {"31", "12"}, codes({{101, 531}}), "", 0},
        // Against 1/3-31/5 (301-531) a period that shares a day overlaps.
        {{"31", "5"}, {"30", "6"}, codes({{301, 531}}), "Daily intervals are overlapping\r", 1},
        {{"1", "6"}, {"30", "6"}, codes({{301, 531}}), "", 0},
        {{"1", "1"}, {"28", "2"}, codes({{301, 531}}), "", 0},
        {{"29", "2"}, {"29", "2"}, {}, "", 0},  // the leap day is a day of February
        {{"30", "2"}, {"30", "2"}, {}, "Start/Day must be a value (1 -  29)\r", 1},
        {{"1", "13"},
         {"31", "12"},
         {},
         "Start/Month must be a value (1 - 12)\rStart/Month > End/Month\r",
         2},
        {{"1", "1"}, {"1", "13"}, {}, "End/Month must be a value (1 - 12)\r", 4},
        {{"1", "11"}, {"31", "1"}, {}, "Start/Month > End/Month\r", 2},
        {{"15", "4"}, {"10", "4"}, {}, "Start/Day > End/Day\r", 1},
        // After a failed month the day is not judged.
        {{"40", "0"}, {"31", "12"}, {}, "Start/Month must be a value (1 - 12)\r", 2},
        {{"", "4"}, {"30", "4"}, {}, "Start/Day must be a value (1 -  30)\r", 1},
        {{"1", "05"}, {"2", "5"}, {}, "", 0},
        {{"1", "5."}, {"2", "5"}, {}, "Start/Month must be a value (1 - 12)\r", 2},
        {{"1", "+5"}, {"2", "5"}, {}, "Start/Month must be a value (1 - 12)\r", 2},
        {{"1", "1"}, {"32", "1"}, {}, "End/Day must be a value (1 -  31)\r", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start[0]) + "/" + c.start[1] + "-" + c.end[0] + "/" + c.end[1]);
        DailyPeriodForm f = DailyPeriodForm::forAdd({c.others, ""});
        f.startDay = c.start[0];
        f.startMonth = c.start[1];
        f.endDay = c.end[0];
        f.endMonth = c.end[1];
        zomar::ScriptedPrompter prompter;
        int focus = -1;
        EXPECT_EQ(f.check(prompter, focus), std::string(c.message).empty());
        EXPECT_EQ(focus, c.focus);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(prompter.shown.empty());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].title, "Daily operating periods - check");
            EXPECT_EQ(prompter.shown[0].text, c.message);
        }
    }
    // The add dialog opens on 1/1-1/1 and hands it back trimmed.
    DailyPeriodForm add = DailyPeriodForm::forAdd({});
    EXPECT_EQ(add.startDay, " 1");
    zomar::ScriptedPrompter prompter;
    int focus = 0;
    EXPECT_TRUE(add.check(prompter, focus));
    EXPECT_EQ(add.dates().start, "1/1");
    EXPECT_EQ(add.dates().end, "1/1");
}

TEST(DailyPeriodDialog, EditOpensOnTheItemAndScrollBarsKeepStartBeforeEnd) {
    DailyPeriodForm f = DailyPeriodForm::forEdit({{}, "1/3-31/5"});
    EXPECT_EQ(f.startDay, "1");
    EXPECT_EQ(f.startMonth, "3");
    EXPECT_EQ(f.endDay, "31");
    EXPECT_EQ(f.endMonth, "5");
    EXPECT_EQ(f.M1, 1);  // the scroll bars start at 1 whatever the dates

    DailyPeriodForm s = DailyPeriodForm::forAdd({});
    // The end month by its scroll bar: the end day jumps to that month's last day.
    s.scrollM2(2);
    EXPECT_EQ(s.endMonth, "2");
    EXPECT_EQ(s.D2, 28);
    EXPECT_EQ(s.endDay, "28");
    // The start month cannot pass the end month: it snaps back.
    s.scrollM1(3);
    EXPECT_EQ(s.M1, 2);
    EXPECT_EQ(s.startMonth, "2");
    // Both in February: the day bars stop at 28 and the start day at the end day.
    s.scrollD2(29);
    EXPECT_EQ(s.endDay, "28");
    s.scrollD1(10);
    EXPECT_EQ(s.startDay, "10");
    s.scrollD2(5);
    EXPECT_EQ(s.endDay, "28");
    // The end month back below the start month is undone.
    s.scrollM2(1);
    EXPECT_EQ(s.M2, 2);
}

TEST(MonthlyPeriodCheck, RangesOrderAndOverlap) {
    struct Case {
        const char* start;
        const char* end;
        std::vector<std::string> items;
        int edited;
        const char* message;
    };
    const Case cases[] = {
        {"1", "5", {}, -1, ""},
        {"6", "12", {"1-5"}, -1, ""},
        {"5", "6", {"3-5"}, -1, "Daily intervals are overlapping\r"},
        {"6", "6", {"3-5"}, -1, ""},
        {"2", "2", {}, -1, ""},
        {"13", "12", {}, -1, "Start/Month must be a value (1 - 12)\r"},
        {"1", "13", {}, -1, "End/Month must be a value (1 - 12)\r"},
        {"", "3", {}, -1, "Start/Month must be a value (1 - 12)\r"},
        {"9", "4", {}, -1, "Start/Month > End/Month\r"},
        // Editing 4-6 into 5-7 leaves the edited item out of the overlap test.
        {"5", "7", {"1-3", "4-6"}, 1, ""},
        {"3", "7", {"1-3", "4-6"}, 1, "Daily intervals are overlapping\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        MonthlyPeriodForm f = MonthlyPeriodForm::forEdit({c.items, c.edited});
        f.start = c.start;
        f.end = c.end;
        zomar::ScriptedPrompter prompter;
        int focus = 0;
        EXPECT_EQ(f.check(prompter, focus), std::string(c.message).empty());
        if (!std::string(c.message).empty()) {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].title, "Daily operating periods - check");
            EXPECT_EQ(prompter.shown[0].text, c.message);
            EXPECT_NE(focus, 0);
        }
    }
    MonthlyPeriodForm edit = MonthlyPeriodForm::forEdit({{"1-3", "4-6"}, 1});
    EXPECT_EQ(edit.start, "4");
    EXPECT_EQ(edit.end, "6");
    MonthlyPeriodForm add = MonthlyPeriodForm::forAdd({{"1-3"}, -1});
    add.scroll2(9);
    add.scroll1(11);  // not after the end month
    EXPECT_EQ(add.VScroll1, 9);
    EXPECT_EQ(add.dates().start, "9");
    EXPECT_EQ(add.dates().end, "9");
}

TEST(ScheduleDialogChecks, NamesAndTargets) {
    struct Case {
        const char* name;
        bool accepted;
        const char* message;
    };
    const Case names[] = {
        {"  Office  ", true, ""},
        {"", false, "You must give a name for the schedule \r"},
        {"Night shift", false, "There should be no space in the name \r"},
    };
    for (const Case& c : names) {
        zomar::ScriptedPrompter prompter;
        EXPECT_EQ(checkScheduleName(c.name, prompter), c.accepted) << c.name;
        if (!c.accepted) {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].title, "Schedule name - check");
            EXPECT_EQ(prompter.shown[0].text, c.message);
        }
    }
    zomar::ScriptedPrompter prompter;
    EXPECT_TRUE(checkCopyTarget(" ", prompter));  // an empty copy name is taken
    EXPECT_FALSE(checkCopyTarget("Night shift", prompter));
    EXPECT_TRUE(checkVolumeTarget(2, 1, prompter));
    EXPECT_FALSE(checkVolumeTarget(1, 1, prompter));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "The Target name should not have any spaces in it ");
    EXPECT_EQ(prompter.shown[1].text, "Source and target the same volume ! ");
    EXPECT_EQ(prompter.shown[1].title, "HVAC_Volume_Copy");
}
