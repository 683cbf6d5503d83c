// The HVAC editor's selection of schedule, volume, kind and period, the
// schedule and volume commands and the period commands.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "frontend/model/hvac_file.h"

using namespace zomar::hvac;
using hvactest::CaseFolder;
using hvactest::Editor;

namespace {

// Three volumes in a row with doors 1-2 and 2-3; no schedules yet.
struct Fresh {
    CaseFolder folder{hvactest::rowOfVolumes(3)};
    Editor e{folder.caseDir};
};

// Adds a schedule NAME through its dialog.
void addSchedule(Editor& e, const std::string& name) {
    e.dialogs.names.push_back(name);
    e.editor.clickSAcmb();
}

// Adds a period through its dialog (daily or monthly by the kind on screen).
void addPeriod(Editor& e, const std::string& start, const std::string& end) {
    e.dialogs.periods.push_back(PeriodDates{start, end});
    if (e.editor.currentType() == kDaily)
        e.editor.clickDAcmb();
    else
        e.editor.clickDAcmb6();
}

std::string cell(const Editor& e, int s, int v, int slot, int h, int c) {
    return e.editor.model().table(s, v, slot).at(h, c);
}

}  // namespace

TEST(HvacSelection, ValuesFollowTheirTableThroughEveryChange) {
    Fresh f;
    Editor& e = f.e;
    addSchedule(e, "Office");
    e.type(HvacEditor::Loads, 1, 1, "100");  // volume 1, weekend
    e.editor.clickCombo5(1);                 // weekday: free cells hold one blank
    EXPECT_EQ(e.loads->cell(1, 1), " ");
    EXPECT_FALSE(e.editor.control("Option1_1").enabled);
    e.type(HvacEditor::Loads, 1, 1, "200");
    e.editor.clickCombo3(1);  // volume 2: its weekend
    EXPECT_FALSE(e.editor.control("Option1_1").enabled);
    e.type(HvacEditor::Loads, 1, 1, "300");
    e.editor.clickCombo4(kDaily);  // no daily period: empty, no input
    EXPECT_TRUE(e.editor.control("DAcmb").visible);
    EXPECT_FALSE(e.editor.control("Week").visible);
    EXPECT_TRUE(e.editor.listItems("Combo2").empty());
    EXPECT_FALSE(e.editor.gridsTakeInput());
    e.type(HvacEditor::Loads, 2, 1, "999");
    EXPECT_EQ(e.loads->cell(2, 1), "");
    e.editor.clickCombo4(kWeekendWeekday);
    EXPECT_EQ(e.loads->cell(1, 1), "300");
    e.editor.clickCombo3(0);
    EXPECT_TRUE(e.editor.control("Option1_1").enabled);
    EXPECT_EQ(e.loads->cell(1, 1), "100");
    EXPECT_EQ(cell(e, 1, 1, kWeekdaySlot, 1, 1), "200");
    EXPECT_EQ(cell(e, 1, 2, kWeekendSlot, 1, 1), "300");

    // A second schedule; back to the first shows volume 1 of it.
    addSchedule(e, "Night");
    e.type(HvacEditor::Loads, 1, 1, "5");
    e.editor.clickCombo1(0);
    EXPECT_EQ(e.editor.currentSchedule(), 1);
    EXPECT_EQ(e.loads->cell(1, 1), "100");
    EXPECT_EQ(cell(e, 2, 1, kWeekendSlot, 1, 1), "5");
}

TEST(HvacSelection, AnInvalidCellKeepsTheSelectionWithOneMessage) {
    Fresh f;
    Editor& e = f.e;
    addSchedule(e, "Office");
    e.type(HvacEditor::Loads, 3, 7, "12.55");
    e.editor.clickCombo3(2);
    EXPECT_EQ(e.messages(), std::vector<std::string>{"Number should be a positive real number with "
                                                     "max 4 digits (including the decimalpoint)"});
    EXPECT_EQ(e.editor.currentVolume(), 1);
    EXPECT_EQ(e.editor.listIndex("Combo3"), 0);
    EXPECT_EQ(e.loads->cell(3, 7), "12.55");
    EXPECT_EQ(cell(e, 1, 1, kWeekendSlot, 3, 7), " ");  // nothing stored
    // Choosing the entry that is current does nothing, not even the check.
    e.editor.clickCombo3(0);
    EXPECT_TRUE(e.messages().empty());
}

TEST(HvacSelection, KindsKeepTheirPeriodsAndShowTheirControls) {
    Fresh f;
    Editor& e = f.e;
    addSchedule(e, "Office");
    e.editor.clickCombo4(kDaily);
    addPeriod(e, "1/6", "30/6");
    addPeriod(e, "1/1", "31/5");
    // Listed in the order added; the new one is current and not the first.
    EXPECT_EQ(e.editor.listItems("Combo2"), (std::vector<std::string>{"1/6-30/6", "1/1-31/5"}));
    EXPECT_EQ(e.editor.listIndex("Combo2"), 1);
    EXPECT_FALSE(e.editor.control("Option1_1").enabled);
    // The second add saw the first period's date codes.
    ASSERT_EQ(e.dialogs.dailyRequests.size(), 2u);
    EXPECT_EQ(e.dialogs.dailyRequests[1].others, (std::vector<std::array<int, 2>>{{601, 630}}));
    e.type(HvacEditor::Loads, 1, 2, "21");  // period 2 (slot 2)
    e.editor.clickCombo4(kMonthly);
    EXPECT_TRUE(e.editor.control("Monthly").visible);
    EXPECT_FALSE(e.editor.control("Daily").visible);
    addPeriod(e, "4", "9");
    EXPECT_EQ(e.editor.listItems("Combo6"), std::vector<std::string>{"4-9"});
    e.type(HvacEditor::Loads, 1, 2, "19");
    e.editor.clickCombo4(kDaily);
    EXPECT_EQ(e.editor.listIndex("Combo2"), 0);
    e.editor.clickCombo2(1);
    EXPECT_EQ(e.loads->cell(1, 2), "21");
    EXPECT_EQ(cell(e, 1, 1, 8, 1, 2), "19");  // the monthly period's slot
    // Another volume, then back: volume 1 keeps the kind it was left with.
    e.editor.clickCombo3(1);
    EXPECT_EQ(e.editor.model().volume(1, 1).PeriodType, kDaily);
    e.editor.clickCombo3(0);
    EXPECT_EQ(e.editor.currentType(), kDaily);
    EXPECT_EQ(e.editor.listIndex("Combo2"), 0);
}

TEST(HvacScheduleCommands, AddCopyRenameDelete) {
    Fresh f;
    Editor& e = f.e;
    addSchedule(e, "  Office  ");
    EXPECT_EQ(e.editor.listItems("Combo1"), std::vector<std::string>{"Office"});
    EXPECT_TRUE(e.editor.control("Combo3").enabled);
    // A cancelled add keeps the table on screen with its values.
    e.type(HvacEditor::Loads, 2, 1, "700");
    e.editor.clickSAcmb();
    EXPECT_EQ(e.loads->cell(2, 1), "700");
    EXPECT_EQ(e.editor.model().Number_Schedules, 1);
    // The copy takes periods, loads and openings.
    e.editor.clickOption1(1);
    e.type(HvacEditor::Openings, 2, 2, "40");  // the door 2-3
    e.editor.clickOption1(0);
    e.dialogs.names.push_back("Copy");
    e.editor.clickSccmb();
    EXPECT_EQ(e.dialogs.shown.back(), "copy Office");
    EXPECT_EQ(e.editor.currentSchedule(), 2);
    e.editor.clickCombo1(0);
    EXPECT_EQ(cell(e, 2, 1, kWeekendSlot, 2, 1), "700");
    EXPECT_EQ(cell(e, 2, 1, kWeekendSlot, 2, openingColumn(2, 3)), "40");
    e.dialogs.names.push_back("Third");
    e.editor.clickSAcmb();
    e.dialogs.names.push_back("Fourth");
    e.editor.clickSAcmb();
    e.editor.clickSAcmb();
    EXPECT_EQ(e.messages(), std::vector<std::string>{"Max number of schedules reached "});
    e.editor.clickSccmb();
    EXPECT_EQ(e.messages(), std::vector<std::string>{"Max number of schedules reached "});
    // Rename; a cancelled rename keeps the name.
    e.dialogs.names.push_back("Fourth-b");
    e.editor.clickRename();
    e.editor.clickRename();
    EXPECT_EQ(e.editor.listItems("Combo1"),
              (std::vector<std::string>{"Office", "Copy", "Third", "Fourth-b"}));

    // Deleting asks, No by default; the last schedule goes, then schedule 1
    // of the three left: the others move down and the last is current.
    e.prompter.answers = {zomar::Answer::No};
    e.editor.clickSDcmb();
    EXPECT_EQ(e.editor.model().Number_Schedules, 4);
    e.editor.clickSDcmb();  // no answer given: the default, No
    EXPECT_EQ(e.editor.model().Number_Schedules, 4);
    e.prompter.answers = {zomar::Answer::Yes};
    e.editor.clickSDcmb();
    EXPECT_EQ(e.prompter.shown.back().text, "Do you want to delete the schedule Fourth-b ?");
    e.editor.clickCombo1(0);
    e.prompter.answers = {zomar::Answer::Yes};
    e.editor.clickSDcmb();
    EXPECT_EQ(e.editor.listItems("Combo1"), (std::vector<std::string>{"Copy", "Third"}));
    EXPECT_EQ(e.editor.currentSchedule(), 2);
    EXPECT_EQ(cell(e, 1, 1, kWeekendSlot, 2, 1), "700");
    EXPECT_EQ(cell(e, 1, 1, kWeekendSlot, 2, openingColumn(2, 3)), "40");
    EXPECT_EQ(e.editor.model().schedule(3).name, " ");
    EXPECT_EQ(cell(e, 3, 1, kWeekendSlot, 2, 1), " ");
    // Deleting every schedule turns the editing controls off.
    e.prompter.answers = {zomar::Answer::Yes, zomar::Answer::Yes};
    for (int k = 0; k < 2; ++k) e.editor.clickSDcmb();
    EXPECT_EQ(e.editor.model().Number_Schedules, 0);
    EXPECT_EQ(e.editor.currentSchedule(), 0);
    EXPECT_FALSE(e.editor.control("Combo3").enabled);
    EXPECT_FALSE(e.editor.gridsTakeInput());
    EXPECT_EQ(e.loads->cell(2, 1), "");
}

TEST(HvacVolumeCopy, TheCopiedKindWithItsPeriodsTheOtherCountsKept) {
    Fresh f;
    Editor& e = f.e;
    addSchedule(e, "Office");
    e.editor.clickCombo3(2);  // volume 3: one monthly period
    e.editor.clickCombo4(kMonthly);
    addPeriod(e, "1", "12");
    e.editor.clickCombo3(0);  // volume 1: two daily periods
    e.editor.clickCombo4(kDaily);
    addPeriod(e, "1/1", "30/6");
    e.type(HvacEditor::Loads, 5, 3, "1500");
    addPeriod(e, "1/7", "31/12");
    e.type(HvacEditor::Loads, 5, 3, "2500");
    e.dialogs.targets.push_back(3);
    e.editor.clickCopyVolume();
    EXPECT_EQ(e.dialogs.shown.back(), "volume 3 1");
    const VolumeOperation& v3 = e.editor.model().volume(1, 3);
    EXPECT_EQ(v3.PeriodType, kDaily);
    EXPECT_EQ(v3.PeriodCount[kDaily], 2);
    EXPECT_EQ(v3.PeriodCount[kMonthly], 1);
    EXPECT_EQ(v3.PeriodBounds[2][1], "1/7");
    EXPECT_EQ(cell(e, 1, 3, 1, 5, 3), "1500");
    EXPECT_EQ(cell(e, 1, 3, 2, 5, 3), "2500");  // the table on screen was stored first
    e.editor.clickCombo3(2);
    EXPECT_EQ(e.editor.listItems("Combo2"), (std::vector<std::string>{"1/1-30/6", "1/7-31/12"}));
}

TEST(HvacPeriodCommands, DeleteEditLimitsAndCancel) {
    Fresh f;
    Editor& e = f.e;
    addSchedule(e, "Office");
    e.editor.clickCombo4(kDaily);
    const char* periods[][2] = {
        {"1/1", "31/3"}, {"1/4", "30/6"}, {"1/7", "30/9"}, {"1/10", "31/12"}};
    for (int p = 0; p < 4; ++p) {
        addPeriod(e, periods[p][0], periods[p][1]);
        e.editor.clickOption1(1);
        e.type(HvacEditor::Openings, 1, 1, std::to_string(10 * (p + 1)));
        e.editor.clickOption1(0);
        e.type(HvacEditor::Loads, 1, 1, std::to_string(p + 1));
    }
    // Deleting period 2 moves periods 3 and 4 up with their values and
    // selects the first.
    e.editor.clickCombo2(1);
    e.editor.clickDDcmb();
    EXPECT_EQ(e.editor.listItems("Combo2"),
              (std::vector<std::string>{"1/1-31/3", "1/7-30/9", "1/10-31/12"}));
    EXPECT_EQ(e.editor.listIndex("Combo2"), 0);
    EXPECT_EQ(e.loads->cell(1, 1), "1");
    EXPECT_EQ(cell(e, 1, 1, 2, 1, 1), "3");
    EXPECT_EQ(cell(e, 1, 1, 3, 1, openingColumn(1, 2)), "40");
    // Editing keeps the place; the edited period is left out of the overlap codes.
    e.editor.clickCombo2(1);
    e.dialogs.periods.push_back(PeriodDates{"1/7", "15/10"});
    e.editor.clickDECmb();
    EXPECT_EQ(e.dialogs.dailyRequests.back().edited, "1/7-30/9");
    EXPECT_EQ(e.dialogs.dailyRequests.back().others,
              (std::vector<std::array<int, 2>>{{101, 331}, {1001, 1231}}));
    EXPECT_EQ(e.editor.listItems("Combo2")[1], "1/7-15/10");
    EXPECT_EQ(e.loads->cell(1, 1), "3");
    // A cancelled add keeps the table on screen and stores it.
    e.type(HvacEditor::Loads, 2, 1, "33");
    e.editor.clickDAcmb();
    EXPECT_EQ(e.editor.listIndex("Combo2"), 1);
    EXPECT_EQ(e.loads->cell(2, 1), "33");
    EXPECT_EQ(cell(e, 1, 1, 2, 2, 1), "33");
    // Five at most.
    addPeriod(e, "1/4", "30/6");
    addPeriod(e, "1/5", "2/5");
    EXPECT_TRUE(e.messages().empty());
    addPeriod(e, "3/5", "4/5");
    EXPECT_EQ(e.messages(),
              std::vector<std::string>{"Max number of daily operating periods reached "});
    // Deleting every period leaves an empty list and no input.
    for (int k = 0; k < 5; ++k) e.editor.clickDDcmb();
    EXPECT_TRUE(e.editor.listItems("Combo2").empty());
    EXPECT_EQ(e.editor.listIndex("Combo2"), -1);
    EXPECT_FALSE(e.editor.control("Option1_1").enabled);
    EXPECT_FALSE(e.editor.gridsTakeInput());
    e.editor.clickDECmb();
    EXPECT_EQ(e.messages(), std::vector<std::string>{"Daily operating periods are missing "});
}

TEST(HvacPeriodCommands, MonthlyPeriodsLiveInTheirOwnSlots) {
    Fresh f;
    Editor& e = f.e;
    addSchedule(e, "Office");
    e.editor.clickCombo4(kMonthly);
    addPeriod(e, "1", "3");
    e.type(HvacEditor::Loads, 1, 5, "100");
    addPeriod(e, "4", "12");
    e.type(HvacEditor::Loads, 1, 5, "200");
    EXPECT_EQ(e.dialogs.monthlyRequests.back().items, std::vector<std::string>{"1-3"});
    EXPECT_EQ(e.editor.model().volume(1, 1).PeriodBounds[8][2], "3");
    e.editor.clickCombo6(0);
    EXPECT_EQ(e.loads->cell(1, 5), "100");
    EXPECT_EQ(cell(e, 1, 1, 9, 1, 5), "200");
    e.dialogs.periods.push_back(PeriodDates{"1", "2"});
    e.editor.clickDECmb6();
    EXPECT_EQ(e.dialogs.monthlyRequests.back().edited, 0);
    e.editor.clickDDCmb6();
    EXPECT_EQ(e.editor.listItems("Combo6"), std::vector<std::string>{"4-12"});
    EXPECT_EQ(e.loads->cell(1, 5), "200");
    e.editor.clickDDCmb6();
    e.editor.clickDECmb6();
    EXPECT_EQ(e.messages(), std::vector<std::string>{"Monthly operating periods are missing "});
}

TEST(HvacPeriodCommands, OkNeedsAPeriodForEveryDailyOrMonthlyVolume) {
    Fresh f;
    Editor& e = f.e;
    addSchedule(e, "Office");
    e.editor.clickCombo3(1);
    e.editor.clickCombo4(kMonthly);  // volume 2 of Office: monthly without a period
    e.editor.clickCombo3(0);
    addSchedule(e, "Night");
    e.editor.clickCombo4(kDaily);  // volume 1 of Night, on screen
    addPeriod(e, "1/1", "31/12");
    e.editor.clickDDcmb();
    EXPECT_FALSE(e.editor.clickOk());
    EXPECT_EQ(e.messages(), std::vector<std::string>{"Time interval is missing\r"});
    // With a weekend table on screen, the other volumes are looked at too.
    e.editor.clickCombo3(1);
    EXPECT_FALSE(e.editor.clickOk());
    EXPECT_EQ(e.messages(), std::vector<std::string>{
                                "Volume 2 of schedule Office has no monthly operating period\r"
                                "Volume 1 of schedule Night has no daily operating period\r"});
    EXPECT_FALSE(std::filesystem::exists(f.folder.caseDir / "HVAC_Cal.Inp"));
}

TEST(HvacEditorSaving, ReadBackShowsTheActiveScheduleAndTheLastPeriod) {
    Fresh f;
    {
        Editor& e = f.e;
        addSchedule(e, "Office");
        addSchedule(e, "Night");
        e.editor.clickCombo4(kDaily);
        addPeriod(e, "1/1", "31/3");
        addPeriod(e, "1/4", "31/12");
        e.type(HvacEditor::Loads, 1, 1, "9");
        ASSERT_TRUE(e.editor.clickOk());
    }
    Editor again(f.folder.caseDir);
    ASSERT_TRUE(again.opened);
    EXPECT_EQ(again.editor.currentSchedule(), 2);
    EXPECT_EQ(again.editor.listIndex("Combo2"), 1);
    EXPECT_EQ(again.loads->cell(1, 1), "9");
    EXPECT_FALSE(again.editor.control("Option1_1").enabled);
    again.editor.clickHelp();
    EXPECT_EQ(again.dialogs.helpTopics, std::vector<int>{12111});
}
