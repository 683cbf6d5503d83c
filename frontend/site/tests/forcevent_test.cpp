// The forced-ventilation editor on a plain grid: the connection order, the
// flow range, the balance of every zone, the file it writes and its Cancel.
#include <gtest/gtest.h>

#include "frontend/shell/grid.h"
#include "frontend/site/forcevent_logic.h"
#include "frontend/site/tests/zone_case.h"
#include "platform/prompt.h"

using namespace zomar;
using namespace zomar::site;

namespace {

using Texts = std::vector<std::string>;

struct Editor {
    explicit Editor(airtest::ZoneCase& c) : editor(c.state, prompter, grid) {}
    ScriptedPrompter prompter;
    shell::TextGrid grid{1, 2};
    ForceVentEditor editor;

    Texts column(int c) {
        Texts out;
        for (int r = 1; r < grid.rowCount(); ++r) out.push_back(grid.cell(r, c));
        return out;
    }
    // Sets the flows of the rows in order.
    void setFlows(const Texts& flows) {
        for (size_t i = 0; i < flows.size(); ++i)
            grid.setCell(static_cast<int>(i) + 1, 1, flows[i]);
    }
};

const airtest::Sides kTwoZones = {{"1", "2"}, {"1", "0"}, {"2", "0"}};

}  // namespace

TEST(ForceVent, TheConnectionsInTheirOrder) {
    struct Case {
        airtest::Sides sides;
        Texts rows;
    } cases[] = {
        {kTwoZones, {"1 -> 2", "0 -> 1", "0 -> 2"}},
        // Zones 1 and 3 named: zone 2 is listed and connected all the same.
        {{{"3", "1"}, {"1", "0"}}, {"1 -> 2", "1 -> 3", "0 -> 1", "2 -> 3", "0 -> 2", "0 -> 3"}},
    };
    for (const Case& c : cases) {
        airtest::ZoneCase zc(c.sides);
        Editor e(zc);
        ASSERT_TRUE(e.editor.load());
        EXPECT_EQ(e.column(0), c.rows);
        EXPECT_EQ(e.column(1), Texts(c.rows.size(), "0"));
        EXPECT_EQ(e.grid.cell(0, 0), "Volumes");
        EXPECT_EQ(e.grid.cell(0, 1), "Flow (l/s)");
        EXPECT_TRUE(e.prompter.shown.empty());
    }
}

TEST(ForceVent, TooFewZonesCloseTheEditor) {
    struct Case {
        airtest::Sides sides;
        const char* message;
    } cases[] = {
        {{{"0", "-1"}}, "There are no volumes"},
        {{{"1", "0"}, {"-1", "1"}}, "There are less than two volumes"},
    };
    for (const Case& c : cases) {
        airtest::ZoneCase zc(c.sides);
        Editor e(zc);
        EXPECT_FALSE(e.editor.load());
        ASSERT_EQ(e.prompter.shown.size(), 1u);
        EXPECT_EQ(e.prompter.shown[0].title, "MESSAGE");
        EXPECT_EQ(e.prompter.shown[0].text, c.message);
    }
}

TEST(ForceVent, TheFlowRangeInSinglePrecision) {
    struct Case {
        const char* flow;
        bool passes;
    } cases[] = {
        {"20000", true},      {"-20000", true},   {"-12.5", true},
        {"20000.0009", true}, {"20000.1", false}, {"-20001", false},
        {"12-", false},       {"", false},        {"1e2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        airtest::ZoneCase zc(kTwoZones);
        Editor e(zc);
        ASSERT_TRUE(e.editor.load());
        e.setFlows({"0", c.flow, "0"});
        e.grid.setCurrent(3, 0);
        EXPECT_EQ(e.editor.checkFlows(), c.passes);
        if (c.passes) continue;
        ASSERT_EQ(e.prompter.shown.size(), 1u);
        EXPECT_EQ(e.prompter.shown[0].title, "MESSAGE");
        EXPECT_EQ(e.prompter.shown[0].text, "Litres/second must be a value (-20000 - 20000)");
        EXPECT_EQ(e.grid.currentRow(), 2);
        EXPECT_EQ(e.grid.currentColumn(), 1);
        EXPECT_EQ(e.grid.topRow(), 1);
    }
}

TEST(ForceVent, EveryZoneBalancedWithinFiveThousandths) {
    // Rows: 1 -> 2, 0 -> 1, 0 -> 2. Zone 1 gets 10 from outdoors and gives
    // 10 to zone 2; zone 2 gives back to outdoors what the last row says.
    struct Case {
        const char* last;
        const char* message;  // "" when balanced
    } cases[] = {
        {"-10", ""},
        {"-9.996", ""},  // zone 2 keeps -0.004 l/s
        // -0.005 l/s in single precision is -0.00500011...
        {"-9.995", "Volume 2: -.005000114\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        airtest::ZoneCase zc(kTwoZones);
        Editor e(zc);
        ASSERT_TRUE(e.editor.load());
        e.setFlows({"10", "10", c.last});
        EXPECT_EQ(unbalancedZones(e.grid, VolumeList{{"", "1", "2"}, 2}), c.message);
        EXPECT_EQ(e.editor.checkFlowBalance(), std::string(c.message).empty());
    }
}

TEST(ForceVent, OneMessageListsEveryUnbalancedZone) {
    airtest::ZoneCase zc({{"1", "2"}, {"2", "3"}});
    Editor e(zc);
    ASSERT_TRUE(e.editor.load());
    // 1 -> 2, 1 -> 3, 0 -> 1, 2 -> 3, 0 -> 2, 0 -> 3: zone 1 sends 5 to
    // zone 3 and nothing enters it; zone 2 is balanced.
    e.setFlows({"0", "5", "0", "0", "0", "0"});
    e.grid.setCurrent(4, 1);
    EXPECT_FALSE(e.editor.ok());
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_EQ(e.prompter.shown[0].title, "NO BALANCE");
    EXPECT_EQ(e.prompter.shown[0].text, "Volume 1: 5\rVolume 3: -5\r");
    EXPECT_EQ(e.grid.currentRow(), 1);
    EXPECT_EQ(e.grid.currentColumn(), 1);
    EXPECT_FALSE(zc.has("FORCEVEN.INP"));
}

TEST(ForceVent, GoldenFileAndTheMarkOfTheThermalProgram) {
    airtest::ZoneCase zc(kTwoZones);
    // A stored flow, a line for a zone that is gone and one for a
    // connection that does not exist (2 -> 1).
    zc.write("FORCEVEN.INP", "0\t1\t25\r\n0\t3\t4\r\n2\t1\t7\r\n");
    Editor e(zc);
    ASSERT_TRUE(e.editor.load());
    EXPECT_EQ(e.column(1), (Texts{"0", "25", "0"}));
    // Balance it by typing: 25 from zone 1 to zone 2, -25 from outdoors to zone 2.
    e.grid.setCurrent(1, 1);
    e.editor.cellChanged();
    for (char d : {'2', '5'}) e.editor.key(GridKey::Digit, d);
    e.grid.setCurrent(3, 1);
    e.editor.cellChanged();
    e.editor.key(GridKey::Minus);
    for (char d : {'2', '4', ',', '9'})
        e.editor.key(d == ',' ? GridKey::Decimal : GridKey::Digit, d);
    e.editor.key(GridKey::Backspace);
    e.editor.key(GridKey::Backspace);
    e.editor.key(GridKey::Backspace);
    e.editor.key(GridKey::Digit, '5');
    EXPECT_EQ(e.grid.cell(3, 1), "-25");
    ASSERT_TRUE(e.editor.ok());
    EXPECT_TRUE(e.prompter.shown.empty());
    // from TAB to TAB flow, one line per connection in grid order; the lines
    // of the missing connections are gone.
    EXPECT_EQ(zc.read("FORCEVEN.INP"), "1\t2\t25\r\n0\t1\t25\r\n0\t2\t-25\r\n");
    EXPECT_EQ(zc.flags(), "-----X\r\n");
}

TEST(ForceVent, AllFlowsZeroAreSavedAsZeros) {
    airtest::ZoneCase zc(kTwoZones);
    Editor e(zc);
    ASSERT_TRUE(e.editor.load());
    ASSERT_TRUE(e.editor.ok());
    EXPECT_EQ(zc.read("FORCEVEN.INP"), "1\t2\t0\r\n0\t1\t0\r\n0\t2\t0\r\n");
}

TEST(ForceVent, CancelThenYesRunsTheSameChecksAsOk) {
    struct Case {
        const char* what;
        Texts flows;
        Answer answer;
        bool closes, written;
        const char* lastTitle;
    } cases[] = {
        {"a refused value keeps it open", {"0", "5-", "0"}, Answer::Yes, false, false, "MESSAGE"},
        {"an unbalanced zone keeps it open",
         {"0", "5", "0"},
         Answer::Yes,
         false,
         false,
         "NO BALANCE"},
        {"balanced flows are saved", {"5", "5", "-5"}, Answer::Yes, true, true, "Save"},
        {"No closes without saving", {"0", "5", "0"}, Answer::No, true, false, "Save"},
        {"Cancel stays", {"0", "5", "0"}, Answer::Cancel, false, false, "Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        airtest::ZoneCase zc(kTwoZones);
        Editor e(zc);
        ASSERT_TRUE(e.editor.load());
        e.grid.setCurrent(1, 1);
        e.editor.key(GridKey::Digit, '0');  // a change
        e.setFlows(c.flows);
        e.prompter.answers = {c.answer};
        EXPECT_EQ(e.editor.cancel(), c.closes);
        EXPECT_EQ(zc.has("FORCEVEN.INP"), c.written);
        ASSERT_FALSE(e.prompter.shown.empty());
        EXPECT_EQ(e.prompter.shown[0].text, "Forced ventilation\r\rDo you want to save changes ?");
        EXPECT_EQ(e.prompter.shown.back().title, c.lastTitle);
    }
}
