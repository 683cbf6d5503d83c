// The HVAC editor's rules on grids in memory: opening, the grids, key
// editing, the fill row, OK and Cancel.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "frontend/model/hvac_file.h"

using namespace zomar::hvac;
using hvactest::CaseFolder;
using hvactest::Editor;
using hvactest::RowValues;

namespace {

// One schedule "Office" on VOLUMES volumes: volume 1 weekend/weekday with
// heating 1000 W / 18 °C and 300 W of loads every hour of the weekend, the
// other volumes free.
std::vector<std::string> officeFile(int volumes) {
    auto weekend = [](int) {
        RowValues v(36, " ");
        v[0] = "1000";
        v[1] = "18";
        v[4] = "300";
        return v;
    };
    auto blank = [](int) { return RowValues(36, " "); };
    return hvactest::hvacFile("0\t1\t85\t0\t", "\t", " 1\t 1\t " + std::to_string(volumes),
                              {{"Office", {{0, {{"1/1\t30/6", weekend}, {"1/7\t31/12", blank}}}}},
                               {"Default_schedule-2", {}},
                               {"Default_schedule-3", {}},
                               {"Default_schedule-4", {}}});
}

}  // namespace

TEST(HvacEditorOpening, ACaseWithoutVolumesOrWithARefusedFileDoesNotOpen) {
    // No SURFACE.INP; elements that face only the outdoors and the ground.
    for (const auto& surface :
         {std::vector<std::string>{}, hvactest::surfaceRecord("Slab", 1, -1, 0)}) {
        CaseFolder folder(surface);
        Editor e(folder.caseDir);
        EXPECT_FALSE(e.opened);
        ASSERT_EQ(e.prompter.shown.size(), 1u);
        EXPECT_EQ(e.prompter.shown[0].title, "HVAC - Schedules");
        EXPECT_EQ(e.prompter.shown[0].text, "There are no volumes ");
        EXPECT_FALSE(std::filesystem::exists(folder.caseDir / "HVAC_Cal.Inp"));
    }
    // A file with six daily periods is named and left as it was.
    std::vector<std::string> file = officeFile(2);
    file[4] = " 1\t1E+20\t1E+20";
    file[5] = " 6 ";
    CaseFolder folder(hvactest::rowOfVolumes(2), file);
    const std::string before = folder.hvacBytes();
    Editor e(folder.caseDir);
    EXPECT_FALSE(e.opened);
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_NE(e.prompter.shown[0].text.find(
                  "HVAC_Cal.Inp, line 6: the number of periods of volume 1 of schedule 1 is 6"),
              std::string::npos);
    EXPECT_EQ(folder.hvacBytes(), before);
}

TEST(HvacEditorOpening, OpeningsComeFromElementsWithAHoleBetweenTwoVolumes) {
    std::vector<std::string> surface = hvactest::rowOfVolumes(3, false);
    for (const auto& record :
         {hvactest::surfaceRecord("Door 3-1", 2, 3, 1),    // the pair 1-3
          hvactest::surfaceRecord("Window out", 2, 2, 0),  // to the outdoors: none
          hvactest::surfaceRecord("Hatch", 2, 2, -1),      // to the ground: none
          hvactest::surfaceRecord("Niche", 2, 2, 2)})      // one volume: none
        surface.insert(surface.end(), record.begin(), record.end());
    CaseFolder folder(surface);
    Editor e(folder.caseDir);
    ASSERT_TRUE(e.opened);
    EXPECT_EQ(e.editor.volumeCount(), 3);
    EXPECT_EQ(e.editor.openingColumns(), 1);
    EXPECT_EQ(e.editor.listItems("Combo3"),
              (std::vector<std::string>{"Volume:  1", "Volume:  2", "Volume:  3"}));
    // No schedule yet: the editing controls are off, adding one is not.
    EXPECT_FALSE(e.editor.control("Combo3").enabled);
    EXPECT_FALSE(e.editor.control("IDLcheck").enabled);
    EXPECT_TRUE(e.editor.control("SAcmb").enabled);
    EXPECT_FALSE(e.editor.gridsTakeInput());
    e.editor.clickOption1(1);
    EXPECT_EQ(e.editor.view(), 1);
    EXPECT_EQ(e.openings->cell(0, 0), "Hour");
    EXPECT_EQ(e.openings->cell(0, 1), "1-3");
    EXPECT_EQ(e.openings->cell(24, 0), "24");
    EXPECT_EQ(e.editor.fillColumns(), 3);
    EXPECT_TRUE(e.editor.control("Option1_0").visible);
    EXPECT_FALSE(e.editor.control("Option1_1").visible);
    EXPECT_TRUE(e.editor.control("Scmd1").visible) << "OK stays in the openings view";
    e.editor.clickOption1(0);
    EXPECT_EQ(e.loads->cell(0, 2),
              "Heating(\xB0"
              "C)");
    // Back in the loads view without a schedule, the editing controls stay off.
    EXPECT_FALSE(e.editor.control("Combo3").enabled);
    EXPECT_TRUE(e.editor.control("Combo1").enabled);
}

TEST(HvacEditorOpening, OneVolumeHasNoOpeningsView) {
    CaseFolder folder(hvactest::rowOfVolumes(1), officeFile(1));
    Editor e(folder.caseDir);
    ASSERT_TRUE(e.opened);
    EXPECT_FALSE(e.editor.control("Option1_0").visible);
    EXPECT_FALSE(e.editor.control("Option1_1").visible);
    // The weekend table of volume 1 is on screen.
    EXPECT_EQ(e.editor.listItems("Combo1"), std::vector<std::string>{"Office"});
    EXPECT_EQ(e.editor.listIndex("Combo5"), 0);
    EXPECT_EQ(e.loads->cell(1, 1), "1000");
    EXPECT_EQ(e.loads->cell(24, 5), "300");
    EXPECT_EQ(e.loads->cell(3, 3), " ");
}

TEST(HvacEditorGrids, KeysBuildTheCellTextAndTheCheckJudgesIt) {
    struct Case {
        int column;
        const char* keys;  // \x1b is Escape, \b Backspace
        const char* text;
        const char* refusal;  // "" when the value passes
    };
    const Case cases[] = {
        {2, "5", "5", ""},
        {2, "-5", "-5", ""},
        {2, "5-", "5-", "Number should have no decimals. "},
        {2,
         "12\x1b"
         "5",
         "5", ""},  // Escape: the next key starts a new entry
        {1, "12\b", "1", ""},
        {1, "2.5", "2.5", "Number should be greater or equal 0 with no decimals. "},
        {6, "12,5", "12.5", ""},  // the comma key types a point
        {6, "12.55", "12.55",
         "Number should be a positive real number with max 4 digits (including the decimalpoint)"},
        {8, "100", "100", ""},
        {8, "101", "101",
         "Number should be greater or equal 0 and less or equal 100 with no decimals"},
        {8, "x", " ", ""},  // X clears in the fill row only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CaseFolder folder(hvactest::rowOfVolumes(2), officeFile(2));
        Editor e(folder.caseDir);
        ASSERT_TRUE(e.opened);
        e.type(HvacEditor::Loads, 5, c.column, std::string("\x1b") + c.keys);
        EXPECT_EQ(e.loads->cell(5, c.column), c.text);
        // The view switch checks the grid being left.
        e.editor.clickOption1(1);
        const auto shown = e.messages();
        if (std::string(c.refusal).empty()) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(e.editor.view(), 1);
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{c.refusal});
            EXPECT_EQ(e.editor.view(), 0);
            EXPECT_EQ(e.loads->currentRow(), 5);
            EXPECT_EQ(e.loads->currentColumn(), c.column);
            EXPECT_EQ(e.editor.takeFocusRequest(), "HVACGRID1");
        }
    }
}

// A cell the user moves to takes a new entry: the first key replaces its
// text, as in a spreadsheet ("20" and then "2.5" typed there gives 2.5, not
// 202.5); the keys after it append.
TEST(HvacEditorGrids, TypingReplacesTheTextOfTheCellMovedTo) {
    CaseFolder folder(hvactest::rowOfVolumes(2), officeFile(2));
    Editor e(folder.caseDir);
    ASSERT_TRUE(e.opened);
    e.type(HvacEditor::Loads, 2, 1, "12");
    EXPECT_EQ(e.loads->cell(2, 1), "12");
    e.type(HvacEditor::Loads, 3, 1, "5");
    EXPECT_EQ(e.loads->cell(3, 1), "5");
    e.type(HvacEditor::Loads, 3, 2, "20");
    e.type(HvacEditor::Loads, 3, 2, "2");
    EXPECT_EQ(e.loads->cell(3, 2), "2") << "clicked again: replaced";
    // A free cell holds one blank; the first key replaces it.
    e.type(HvacEditor::Loads, 3, 3, "7");
    EXPECT_EQ(e.loads->cell(3, 3), "7");
    // Escape never reaches the dialog; the arrows are the grid's, and so is
    // Enter (the grid moves on and keeps it from the dialog).
    EXPECT_TRUE(e.editor.keyDown(HvacEditor::Loads, {GridKey::Escape}));
    EXPECT_FALSE(e.editor.keyDown(HvacEditor::Loads, {GridKey::Enter}));
    EXPECT_FALSE(e.editor.keyDown(HvacEditor::Loads, {GridKey::Down}));
    EXPECT_TRUE(e.editor.keyDown(HvacEditor::Loads, {GridKey::PageDown}));
    EXPECT_EQ(e.loads->currentRow(), 24);
    EXPECT_TRUE(e.editor.clickOk());
    const auto model = std::make_unique<ScheduleModel>();
    readHvacCal(folder.caseDir, *model, 2, HvacReadRules::Editor);
    EXPECT_EQ(model->table(1, 1, kWeekendSlot).at(3, 3), "7");
    EXPECT_EQ(model->table(1, 1, kWeekendSlot).at(3, 1), "5");
    EXPECT_EQ(model->table(1, 1, kWeekendSlot).at(2, 1), "12");
}

TEST(HvacEditorGrids, FillRowCopiesIntoAnHourRange) {
    CaseFolder folder(hvactest::rowOfVolumes(2), officeFile(2));
    Editor e(folder.caseDir);
    ASSERT_TRUE(e.opened);
    // Fill cells: first and last hour, then one cell under each grid column.
    e.type(HvacEditor::Fill, 1, 0, "8");
    e.type(HvacEditor::Fill, 1, 1, "17");
    e.type(HvacEditor::Fill, 1, 3, "21");  // under "Heating(°C)"
    e.type(HvacEditor::Fill, 1, 6, "x");   // under "Internal loads(W)": clear
    e.editor.clickFill();
    EXPECT_TRUE(e.messages().empty());
    for (int h = 1; h <= 24; ++h) {
        SCOPED_TRACE(h);
        const bool filled = h >= 8 && h <= 17;
        EXPECT_EQ(e.loads->cell(h, 2), filled ? "21" : "18");
        EXPECT_EQ(e.loads->cell(h, 5), filled ? "" : "300");
        EXPECT_EQ(e.loads->cell(h, 1), "1000");
    }
    // Choosing a fill cell starts it afresh; a first hour of 0 or a last
    // hour of 25 fills nothing.
    for (const char* range : {"0,5", "3,25"}) {
        const std::string r = range;
        e.type(HvacEditor::Fill, 1, 0, r.substr(0, r.find(',')));
        e.type(HvacEditor::Fill, 1, 1, r.substr(r.find(',') + 1));
        e.type(HvacEditor::Fill, 1, 3, "5");
        EXPECT_EQ(e.fill->cell(1, 3), "5");
        e.editor.clickFill();
        for (int h = 1; h <= 24; ++h) EXPECT_NE(e.loads->cell(h, 2), "5") << range << " hour " << h;
    }
    // The fill row is checked like the grid: -5 under a heating set point
    // passes, 2.5 does not.
    e.type(HvacEditor::Fill, 1, 0, "1");
    e.type(HvacEditor::Fill, 1, 1, "2");
    e.type(HvacEditor::Fill, 1, 3, "2.5");
    e.editor.clickFill();
    EXPECT_EQ(e.messages(), std::vector<std::string>{"Number should have no decimals. "});
    EXPECT_EQ(e.loads->cell(1, 2), "18");
}

TEST(HvacEditorSaving, OkWritesTheFileAndMarksTheThermalProgram) {
    CaseFolder folder(hvactest::rowOfVolumes(2));
    Editor e(folder.caseDir);
    ASSERT_TRUE(e.opened);
    e.dialogs.names.push_back("Office");
    e.editor.clickSAcmb();
    EXPECT_TRUE(e.editor.gridsTakeInput());
    e.type(HvacEditor::Loads, 8, 1, "3000");
    e.type(HvacEditor::Loads, 8, 2, "20");
    e.editor.clickOption1(1);
    e.type(HvacEditor::Openings, 8, 1, "100");
    e.editor.clickOption1(0);
    EXPECT_TRUE(e.editor.clickOk());
    EXPECT_TRUE(e.messages().empty());

    // Volume 1's weekend table was on screen and is stored trimmed; its
    // weekday table and volume 2 keep their blanks.
    auto weekend = [](int h) {
        RowValues v(9, "");
        if (h == 8) v = {"3000", "20", "", "", "", "", "", "", "100"};
        v.resize(36, " ");
        return v;
    };
    auto blank = [](int) { return RowValues(36, " "); };
    const auto expected =
        hvactest::hvacFile("0\t1\t85\t0\t", "\t", " 1\t 1\t 2",
                           {{"Office", {{0, {{"1/1\t30/6", weekend}, {"1/7\t31/12", blank}}}}},
                            {"Default_schedule-2", {}},
                            {"Default_schedule-3", {}},
                            {"Default_schedule-4", {}}});
    std::string bytes;
    for (const std::string& l : expected) bytes += l + "\r\n";
    EXPECT_EQ(folder.hvacBytes(), bytes);
    EXPECT_EQ(folder.flags(), "-----X\r\n");
}

TEST(HvacEditorSaving, CancelWritesNothingAndAsksOnlyAfterAChange) {
    CaseFolder folder(hvactest::rowOfVolumes(2), officeFile(2));
    const std::string before = folder.hvacBytes();
    {
        // Nothing changed: no question.
        Editor e(folder.caseDir);
        ASSERT_TRUE(e.opened);
        EXPECT_TRUE(e.editor.clickCancel());
        EXPECT_TRUE(e.prompter.shown.empty());
    }
    {
        // A typed value: the question; No closes without writing, Cancel stays.
        Editor e(folder.caseDir);
        e.type(HvacEditor::Loads, 4, 4,
               "\x1b"
               "26");
        e.prompter.answers = {zomar::Answer::Cancel, zomar::Answer::No};
        EXPECT_FALSE(e.editor.clickCancel());
        EXPECT_EQ(e.loads->cell(4, 4), "26");
        EXPECT_TRUE(e.editor.clickCancel());
        ASSERT_EQ(e.prompter.shown.size(), 2u);
        EXPECT_EQ(e.prompter.shown[0].title, "Save");
        EXPECT_EQ(e.prompter.shown[0].text, "Do you want to save changes ?");
    }
    EXPECT_EQ(folder.hvacBytes(), before);
    EXPECT_EQ(folder.flags(), "------\r\n");
    {
        // Yes saves as OK does.
        Editor e(folder.caseDir);
        e.type(HvacEditor::Loads, 4, 4, "26");
        e.prompter.answers = {zomar::Answer::Yes};
        EXPECT_TRUE(e.editor.clickCancel());
        EXPECT_EQ(folder.flags(), "-----X\r\n");
        EXPECT_NE(folder.hvacBytes(), before);
    }
}

TEST(HvacEditorSaving, InputChecksOfOk) {
    const auto kNotWhole = [](const std::string& value) {
        return "Heat-exchanger efficiency: \"" + value + "\" is not a whole number from 0 to 100\r";
    };
    // A whole number the programs read, but not as the preparation takes it.
    const auto kNotPlain = [](const std::string& value, const std::string& plain) {
        return "Heat-exchanger efficiency: \"" + value +
               "\" is not written as the editors write a whole number; write it as a plain whole "
               "number, " +
               plain + ": no leading zero, sign or decimal point\r";
    };
    struct Case {
        bool fromFile;
        const char* loadFile;
        const char* efficiency;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {true, "", "85", {"No ILD file given !\rNo ILD type file given !\r"}},
        {true, "loads.txt", "85", {"No ILD type file given !\r"}},
        {true, "missing.ild", "85", {"The ILD file missing.ild does not exist !\r"}},
        {true, "week.ILD", "85", {}},  // any letter case, beside the case
        // With the loads from a file the efficiency follows the rule without
        // one, in the words of the preparation, which refuses anything else.
        {true, "week.ILD", "80.5", {kNotWhole("80.5")}},
        {true, "week.ILD", "101", {kNotWhole("101")}},
        {true, "week.ILD", "-5", {kNotWhole("-5")}},
        {true, "week.ILD", "100", {}},
        {true, "week.ILD", "", {}},
        {false, "", "80.5", {"Efficiency hould be an integer value\r"}},
        {false, "", "", {}},  // empty: written as 85
        {false, "", "101", {"Efficiency should be a value (0 - 100)\r"}},
        {false,
         "",
         "080",
         {kNotPlain("080", "80")}},  // digits, but not as the preparation reads them
        {true, "week.ILD", "+80", {kNotPlain("+80", "80")}},
        {true, "week.ILD", "80.0", {kNotPlain("80.0", "80")}},
        {false, "", "100", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loadFile) + " " + c.efficiency);
        CaseFolder folder(hvactest::rowOfVolumes(2), officeFile(2));
        hvactest::writeLines(folder.caseDir / "week.ILD", {"1"});
        Editor e(folder.caseDir);
        ASSERT_TRUE(e.opened);
        if (c.fromFile) {
            e.prompter.values.push_back(std::string(c.loadFile));
            e.editor.clickIDLcheck(true);
            e.prompter.shown.clear();
        }
        e.editor.setEfficiency(c.efficiency);
        EXPECT_EQ(e.editor.clickOk(), c.messages.empty());
        EXPECT_EQ(e.messages(), c.messages);
        if (c.messages.empty() && *c.efficiency) {
            const auto model = std::make_unique<ScheduleModel>();
            readHvacCal(folder.caseDir, *model, 2, HvacReadRules::Editor);
            EXPECT_EQ(model->settings.efficiency, c.efficiency) << "written unchanged";
        }
    }
    // A cancelled choice leaves the box unchecked and the name empty.
    CaseFolder folder(hvactest::rowOfVolumes(2), officeFile(2));
    Editor e(folder.caseDir);
    e.editor.clickIDLcheck(true);
    EXPECT_FALSE(e.editor.loadsFromFile());
    EXPECT_EQ(e.editor.loadFileName(), "");

    // A file chosen in the case folder is kept by its name, so that a copy of
    // the case reads its own copy; a file elsewhere keeps its whole path.
    hvactest::writeLines(folder.caseDir / "week.ild", {"1"});
    hvactest::writeLines(folder.dir / "shared.ild", {"1"});
    e.prompter.values = {(folder.caseDir / "week.ild").string()};
    e.editor.clickIDLcheck(true);
    EXPECT_EQ(e.editor.loadFileName(), "week.ild");
    e.prompter.values = {(folder.dir / "shared.ild").string()};
    e.editor.clickIDLcheck(true);
    EXPECT_EQ(e.editor.loadFileName(), (folder.dir / "shared.ild").string());
}

TEST(HvacEditorSaving, HeatExchangerNoHidesItsControlsAndWritesNoBypass) {
    CaseFolder folder(hvactest::rowOfVolumes(2), officeFile(2));
    Editor e(folder.caseDir);
    ASSERT_TRUE(e.opened);
    e.editor.clickOption3(1);
    e.editor.clickOption2(0);
    EXPECT_FALSE(e.editor.control("ByPassframe").visible);
    EXPECT_FALSE(e.editor.control("Lval").visible);
    ASSERT_TRUE(e.editor.clickOk());
    EXPECT_EQ(folder.hvacBytes().substr(0, 11), "0\t0\t85\t0\t\r\n");
}
