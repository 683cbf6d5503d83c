// The fluids-and-advection editor on plain grids: the zones and pairs it
// derives from the elements, the range check, the two files it writes and
// the answers of its Cancel.
#include <gtest/gtest.h>

#include "frontend/shell/grid.h"
#include "frontend/site/fluidadv_logic.h"
#include "frontend/site/tests/zone_case.h"
#include "platform/prompt.h"

using namespace zomar;
using namespace zomar::site;

namespace {

struct Editor {
    explicit Editor(airtest::ZoneCase& c) : editor(c.state, prompter, fluids, adv) {}
    ScriptedPrompter prompter;
    shell::TextGrid fluids{1, 4};
    shell::TextGrid adv{1, 3};
    FluidAdvEditor editor;

    std::vector<std::string> column(shell::Grid& g, int c) {
        std::vector<std::string> out;
        for (int r = 1; r < g.rowCount(); ++r) out.push_back(g.cell(r, c));
        return out;
    }
    std::string lastMessage() const {
        return prompter.shown.empty() ? "" : prompter.shown.back().text;
    }
};

using Texts = std::vector<std::string>;

}  // namespace

TEST(FluidAdv, ZonesAndPairsComeFromTheElements) {
    struct Case {
        const char* what;
        airtest::Sides sides;
        Texts zones, pairs;
    } cases[] = {
        {"zones 1 and 3 only: zone 2 is listed but has no pair",
         {{"1", "3"}, {"3", "0"}, {"-1", "1"}},
         {"1", "2", "3"},
         {"1 - 3"}},
        {"each pair once, smaller zone first, sorted",
         {{"3", "1"}, {"2", "1"}, {"1", "2"}, {"2", "3"}, {"0", "2"}},
         {"1", "2", "3"},
         {"1 - 2", "1 - 3", "2 - 3"}},
        {"outdoor and ground give no pair",
         {{"1", "0"}, {"-1", "2"}, {"2", "0"}},
         {"1", "2"},
         {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        airtest::ZoneCase zc(c.sides);
        Editor e(zc);
        ASSERT_TRUE(e.editor.load());
        EXPECT_EQ(e.column(e.fluids, 0), c.zones);
        EXPECT_EQ(e.column(e.adv, 0), c.pairs);
        EXPECT_EQ(e.editor.pairCount(),
                  c.pairs == Texts{""} ? 0 : static_cast<int>(c.pairs.size()));
        EXPECT_EQ(e.column(e.fluids, 1), Texts(c.zones.size(), "X"));  // all air without FLUIDS.INP
        EXPECT_EQ(e.adv.cell(0, 1), "Distance (m)");
        EXPECT_EQ(e.fluids.cell(0, 2), "(Water)");
        EXPECT_TRUE(e.prompter.shown.empty());
        EXPECT_FALSE(e.editor.modified());
    }
}

TEST(FluidAdv, NoZoneClosesTheEditorWithItsMessage) {
    airtest::ZoneCase zc({{"0", "-1"}});
    Editor e(zc);
    EXPECT_FALSE(e.editor.load());
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_EQ(e.prompter.shown[0].title, "MESSAGE");
    EXPECT_EQ(e.prompter.shown[0].text, "There are no volumes");
}

TEST(FluidAdv, TheAdvectionRangeInSinglePrecision) {
    struct Case {
        const char* distance;
        const char* area;
        const char* refusal;  // "" when the check passes
        int row, column;      // the cell selected after a refusal
    } cases[] = {
        {"9999.99", "0", "", 0, 0},
        {"9999.9901", "0", "", 0, 0},  // rounds to 9999.99 in single precision
        {"3,5", "12", "", 0, 0},       // a decimal comma is read as a point
        {"9999.991", "0", "Distance must be a value (0 - 9999.99)", 1, 1},
        {"1000000", "0", "Distance must be a value (0 - 9999.99)", 1, 1},
        {"2", "-1", "Area must be a value (0 - 9999.99)", 1, 2},
        {"", "5", "Distance must be a value (0 - 9999.99)", 1, 1},
        {"2", "1e3", "Area must be a value (0 - 9999.99)", 1, 2},
        {"-0", "1", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.distance) + " / " + c.area);
        airtest::ZoneCase zc({{"1", "2"}, {"2", "3"}});
        zc.write("ADVCONN.INP", "2 - 3\t1\t1\r\n");
        Editor e(zc);
        ASSERT_TRUE(e.editor.load());
        e.adv.setCell(1, 1, c.distance);
        e.adv.setCell(1, 2, c.area);
        e.adv.setCurrent(2, 2);
        const bool passed = e.editor.checkAdvConn();
        EXPECT_EQ(passed, std::string(c.refusal).empty());
        if (passed) {
            EXPECT_TRUE(e.prompter.shown.empty());
            continue;
        }
        ASSERT_EQ(e.prompter.shown.size(), 1u);
        EXPECT_EQ(e.prompter.shown[0].title, "MESSAGE");
        EXPECT_EQ(e.prompter.shown[0].text, c.refusal);
        EXPECT_EQ(e.adv.currentRow(), c.row);
        EXPECT_EQ(e.adv.currentColumn(), c.column);
        EXPECT_EQ(e.adv.selection().row1, c.row);
        EXPECT_EQ(e.adv.selection().column2, 2);
    }
}

// A connection whose area and distance together join its zones wider than
// the thermal program solves (the area times the square root of the
// distance above 7500) is refused in the preparation's words, with the area
// selected; up to that bound the check passes. The other connection's
// values are in range.
TEST(FluidAdv, AConnectionTooWideIsToldInThePreparationsWords) {
    struct Case {
        const char* distance;
        const char* area;
        std::string message;  // "" when the check passes
    } cases[] = {
        {"4", "3750", ""},
        {"4.0", "150", ""},
        {"500", "1.8", ""},
        {"100", "750", ""},
        {"9999.99", "75", ""},
        {"0", "9999.99", ""},
        {"4", "3750.01",
         "Area of zones 2 - 3: \"3750.01\" is more than the thermal program solves at a distance "
         "of 4 m: the air flows of zones joined this wide do not converge. The area times the "
         "square root of the distance must be at most 7500, so at this distance the area must be "
         "from 0 to 3750 m2 (zones joined wider are one volume in effect: make them one zone)"},
        {"100", "750.01",
         "Area of zones 2 - 3: \"750.01\" is more than the thermal program solves at a distance "
         "of 100 m"},
        {"9999.99", "75.01",
         "Area of zones 2 - 3: \"75.01\" is more than the thermal program solves at a distance of "
         "9999.99 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.distance) + " m, " + c.area + " m2");
        airtest::ZoneCase zc({{"1", "2"}, {"2", "3"}});
        zc.write("ADVCONN.INP",
                 std::string("1 - 2\t1\t1\r\n2 - 3\t") + c.distance + "\t" + c.area + "\r\n");
        Editor e(zc);
        ASSERT_TRUE(e.editor.load());
        EXPECT_EQ(e.editor.checkAdvConn(), c.message.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(e.prompter.shown.empty()) << e.lastMessage();
            continue;
        }
        ASSERT_EQ(e.prompter.shown.size(), 1u);
        EXPECT_EQ(e.prompter.shown[0].title, "MESSAGE");
        EXPECT_EQ(e.prompter.shown[0].text.rfind(c.message, 0), 0u) << e.prompter.shown[0].text;
        EXPECT_EQ(e.adv.currentRow(), 2);
        EXPECT_EQ(e.adv.currentColumn(), 2);
    }
}

TEST(FluidAdv, OnlyTheFirstFailingCellIsTold) {
    airtest::ZoneCase zc({{"1", "2"}, {"1", "3"}});
    zc.write("ADVCONN.INP", "1 - 2\t5\tx\r\n1 - 3\t-2\t-2\r\n");
    Editor e(zc);
    ASSERT_TRUE(e.editor.load());
    EXPECT_FALSE(e.editor.ok());
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_EQ(e.prompter.shown[0].text, "Area must be a value (0 - 9999.99)");
    EXPECT_EQ(e.adv.currentRow(), 1);
    EXPECT_TRUE(e.editor.replaceMode());
    EXPECT_FALSE(zc.has("FLUIDS.INP"));
    EXPECT_EQ(zc.flags(), "------\r\n");
}

TEST(FluidAdv, GoldenFilesAfterEditing) {
    // Three zones; elements 1-2 twice, 3-1 and 2 to outdoors.
    airtest::ZoneCase zc({{"1", "2"}, {"2", "1"}, {"3", "1"}, {"2", "0"}});
    // Zone 3 is water; the pair 1 - 3 has stored values, one with a decimal
    // comma; the line "2 - 1" names no pair (the pair is 1 - 2) and the line
    // "2 - 3" a pair that no element makes any more.
    zc.write("FLUIDS.INP", "3\t2\r\n");
    zc.write("ADVCONN.INP", "1-3\t4,25\t 2 \r\n2 - 1\t9\t9\r\n2 - 3\t7\t7\r\n");
    Editor e(zc);
    ASSERT_TRUE(e.editor.load());
    EXPECT_EQ(e.column(e.adv, 0), (Texts{"1 - 2", "1 - 3"}));
    EXPECT_EQ(e.column(e.adv, 1), (Texts{"0", "4,25"}));  // shown as stored
    EXPECT_EQ(e.column(e.fluids, 2), (Texts{"", "", "X"}));

    e.editor.chooseFluid(2, 3);  // zone 2: rock
    e.adv.setCurrent(1, 1);
    e.editor.advCellChanged();
    for (char d : {'3', '.', '5'}) e.editor.key(d == '.' ? GridKey::Decimal : GridKey::Digit, d);
    e.adv.setCurrent(1, 2);
    e.editor.advCellChanged();
    for (char d : {'1', '2'}) e.editor.key(GridKey::Digit, d);
    EXPECT_TRUE(e.editor.modified());
    ASSERT_TRUE(e.editor.ok());
    EXPECT_TRUE(e.prompter.shown.empty());

    // One line per zone: the zone, TAB, the code of the marked column.
    EXPECT_EQ(zc.read("FLUIDS.INP"), "1\t1\r\n2\t3\r\n3\t2\r\n");
    // One line per pair in grid order; the comma written as a point; the
    // lines that named no pair are gone.
    EXPECT_EQ(zc.read("ADVCONN.INP"), "1 - 2\t3.5\t12\r\n1 - 3\t4.25\t2\r\n");
    EXPECT_EQ(zc.flags(), "XXXXXX\r\n");  // every program of the case runs again
}

TEST(FluidAdv, WithoutAPairTheFileHoldsOneLineOfTwoTabs) {
    airtest::ZoneCase zc({{"1", "0"}, {"-1", "2"}});
    Editor e(zc);
    ASSERT_TRUE(e.editor.load());
    // Keys do nothing in the empty row.
    e.adv.setCurrent(1, 1);
    e.editor.key(GridKey::Digit, '4');
    EXPECT_FALSE(e.editor.modified());
    ASSERT_TRUE(e.editor.ok());
    EXPECT_EQ(zc.read("ADVCONN.INP"), "\t\t\r\n");
    EXPECT_EQ(zc.read("FLUIDS.INP"), "1\t1\r\n2\t1\r\n");
}

TEST(FluidAdv, AnUnknownFluidCodeIsToldAndShownAsAir) {
    airtest::ZoneCase zc({{"1", "2"}});
    zc.write("FLUIDS.INP", "1\t3\r\n2\t7\r\n9\t2\r\n");
    Editor e(zc);
    ASSERT_TRUE(e.editor.load());
    EXPECT_EQ(e.column(e.fluids, 3), (Texts{"X", ""}));
    EXPECT_EQ(e.column(e.fluids, 1), (Texts{"", "X"}));
    // The line left out is named with its file and line; the unknown code is told.
    ASSERT_EQ(e.prompter.shown.size(), 2u);
    EXPECT_NE(e.prompter.shown[0].text.find("FLUIDS.INP, line 3: the fluid of zone 9"),
              std::string::npos);
    EXPECT_NE(e.prompter.shown[1].text.find("Volume 2 has the fluid code \"7\""),
              std::string::npos);

    // The save asks before the line of zone 9 is dropped; No keeps the file.
    e.prompter.answers = {Answer::No};
    EXPECT_FALSE(e.editor.ok());
    EXPECT_EQ(zc.read("FLUIDS.INP"), "1\t3\r\n2\t7\r\n9\t2\r\n");
    e.prompter.answers = {Answer::Yes};
    EXPECT_TRUE(e.editor.ok());
    EXPECT_EQ(zc.read("FLUIDS.INP"), "1\t3\r\n2\t1\r\n");
}

TEST(FluidAdv, CancelAsksOnlyAfterAChangeAndYesRunsTheCheck) {
    enum Edit { None, TypeArea, EmptyArea };
    struct Case {
        const char* what;
        Edit edit;
        Answer answer;
        bool closes, written;
    } cases[] = {
        {"unchanged: closes without a question", None, Answer::Yes, true, false},
        {"Yes with a valid value saves", TypeArea, Answer::Yes, true, true},
        {"Yes with a refused value stays open and writes nothing", EmptyArea, Answer::Yes, false,
         false},
        {"No closes without writing", TypeArea, Answer::No, true, false},
        {"Cancel stays open", TypeArea, Answer::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        airtest::ZoneCase zc({{"1", "2"}});
        Editor e(zc);
        ASSERT_TRUE(e.editor.load());
        e.adv.setCurrent(1, 2);
        e.editor.advCellChanged();
        if (c.edit == TypeArea) e.editor.key(GridKey::Digit, '9');
        if (c.edit == EmptyArea) e.editor.key(GridKey::Delete);
        e.prompter.answers = {c.answer};
        EXPECT_EQ(e.editor.cancel(), c.closes);
        EXPECT_EQ(zc.has("ADVCONN.INP"), c.written);
        if (c.edit == None) {
            EXPECT_TRUE(e.prompter.shown.empty());
            continue;
        }
        ASSERT_FALSE(e.prompter.shown.empty());
        EXPECT_EQ(e.prompter.shown[0].title, "Save");
        EXPECT_EQ(e.prompter.shown[0].text,
                  "Fluid & advection connection\r\rDo you want to save changes ?");
        if (c.edit == EmptyArea) {
            EXPECT_EQ(e.lastMessage(), "Area must be a value (0 - 9999.99)");
        }
    }
}

TEST(FluidAdv, AFileThatCannotBeWrittenIsNamedAndTheEditorStaysOpen) {
    airtest::ZoneCase zc({{"1", "2"}});
    Editor e(zc);
    ASSERT_TRUE(e.editor.load());
    sitetest::CaseFixture::write(zc.caseDir() / "ADVCONN.INP" / "x", "");  // a folder in its place
    e.editor.chooseFluid(1, 2);
    EXPECT_FALSE(e.editor.ok());
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_NE(e.lastMessage().find((zc.caseDir() / "ADVCONN.INP").string()), std::string::npos);
    EXPECT_FALSE(zc.has("FLUIDS.INP"));
    EXPECT_EQ(zc.flags(), "------\r\n");
    EXPECT_TRUE(e.editor.modified());
}

// A volume filled with water takes no forced ventilation: when FORCEVEN.INP
// still gives one a flow, the save says which volume and which flow (the
// calculation refuses the case); the files are written all the same.
TEST(FluidAdv, AWaterVolumeWithAForcedFlowIsTold) {
    airtest::ZoneCase zc({{"1", "2"}, {"0", "1"}, {"0", "2"}});
    zc.write("FORCEVEN.INP", "1\t2\t0\r\n0\t1\t0\r\n0\t2\t-20\r\n");
    {
        Editor e(zc);
        ASSERT_TRUE(e.editor.load());
        e.editor.chooseFluid(1, 2);  // volume 1 water: none of its flows is set
        ASSERT_TRUE(e.editor.ok());
        EXPECT_TRUE(e.prompter.shown.empty()) << e.lastMessage();
    }
    Editor e(zc);
    ASSERT_TRUE(e.editor.load());
    e.editor.chooseFluid(1, 1);
    e.editor.chooseFluid(2, 2);  // volume 2 water, exhausted by 20 l/s
    ASSERT_TRUE(e.editor.ok());
    EXPECT_EQ(e.lastMessage(),
              "Volume 2 is filled with water, but FORCEVEN.INP gives it forced ventilation: 0 -> "
              "2: -20 l/s\r"
              "The calculation refuses the case until these flows are 0: set them in the "
              "forced-ventilation "
              "editor.");
    EXPECT_EQ(zc.read("FLUIDS.INP"), "1\t1\r\n2\t2\r\n");
}
