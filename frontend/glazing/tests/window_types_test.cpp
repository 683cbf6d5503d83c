// Window types: numbers, the reference check against the elements, the pane
// commands, the file, and the rating of a selected type.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/constructions/tests/fixture.h"
#include "frontend/glazing/window_types_editor.h"
#include "frontend/model/elements.h"
#include "frontend/model/text_helpers.h"
#include "platform/text.h"

using namespace zomar;
using namespace zomar::glazing;

namespace {

// Adds a small glass and gas library to the project and replaces the rating by a stub, so the
// tests can count ratings and choose their outcome. A test writes Wndtp.LIB, calls load() and then
// works through the editor; changes to `next` or to the state made later still take effect.
class WindowTypes : public constructiontest::Project {
  protected:
    WindowTypes() {
        // Two glasses, each a line of values and three table lines of twelve empty fields, since
        // data type 3 needs no angles. The four-line step has to be kept, or LowE4 would not be
        // found where its record starts.
        writeLines("Glasstp.INP",
                   {"Clear4\t84\t84\t3\t82\t8\t\t 0\t", std::string(12, '\t'),
                    std::string(12, '\t'), std::string(12, '\t'), "LowE4\t84\t4\t3\t60\t20\t\t 0\t",
                    std::string(12, '\t'), std::string(12, '\t'), std::string(12, '\t')});
        writeLines("Gastp.INP",
                   {"Air\t0.02416\t7.6e-5\t1.72e-5\t4.7e-8\t1.292\t-0.0044\t0.711\t-0.0003\t",
                    "Argon\t0.01634\t5e-5\t2.1e-5\t6.4e-8\t1.782\t-0.006\t0.67\t0\t"});
    }

    // Takes the arguments in the order the tests need them, with the flag for a reversed pane
    // last; PaneForm itself has that flag in second place.
    PaneForm pane(const std::string& glass, const std::string& gas = "",
                  const std::string& gap = "", bool reversed = false) {
        return PaneForm{glass, reversed, gas, gap};
    }
    // Adds a pane through the pane command, as the dialog's OK does.
    void addPane(const std::string& glass, const std::string& gas = "",
                 const std::string& gap = "") {
        // confirmPane() checks the form and changes the panes, and finishPane() closes the
        // command. As in any helper, a failed ASSERT returns from here only, and the test
        // continues.
        ASSERT_TRUE(editor.startPane(PaneMode::Add));
        ASSERT_TRUE(editor.confirmPane(PaneMode::Add, pane(glass, gas, gap)));
        editor.finishPane();
    }
    // The grid as "glass" for pane rows and "gas/gap" for gap rows.
    std::vector<std::string> stack() const {
        // Panes and the gaps between them alternate, so n panes fill 2n - 1 rows: pane rows are
        // even, gap rows odd. Columns 0 and 1 hold pane number and glass, 2 and 3 gas and gap.
        // Without panes the bound is -1 and the result is empty.
        std::vector<std::string> out;
        for (int r = 0; r < 2 * editor.numPanes() - 1; ++r) {
            const auto& row = editor.grid()[static_cast<size_t>(r)];
            out.push_back(r % 2 == 0 ? platform::trimBlanks(row[0]) + ":" + row[1]
                                     : row[2] + "/" + row[3]);
        }
        return out;
    }

    // The counter and the outcome are declared before the editor, whose callback reaches them
    // through `this`. The callback reads `next` at the moment of the rating, so a test sets the
    // outcome just before the action that rates.
    int ratings = 0;
    RatingOutcome next{true, 2.884, 0.7523, 0.6771, ""};
    WindowTypesEditor editor{state, prompter, [this](const fs::path&, int) {
                                 ++ratings;
                                 return next;
                             }};
};

TEST_F(WindowTypes, ANewTypeTakesTheFirstFreeNumberAndTheTypeShownKeepsItsPanes) {
    writeLines("Wndtp.LIB", {"1\tA\t1\tClear4\tNo", "2\tB\t1\tClear4\tNo", "4\tD\t1\tClear4\tNo",
                             "5\tE\t1\tClear4\tNo"});
    ASSERT_TRUE(editor.load());
    ASSERT_EQ(editor.currentItem(), 0);
    // This pane goes to type 1, which is shown after load(). Adding another type must not lose it,
    // although ok() has not been called.
    addPane("LowE4", "Argon", "16");
    prompter.values = {std::string("C")};
    // Numbers 1, 2, 4 and 5 are taken, so the new type gets 3 and appears between B and D, at
    // index 2. Existing types keep their numbers, because elements refer to a window by number.
    editor.addType();
    EXPECT_EQ(editor.items(),
              (std::vector<std::string>{"01| A", "02| B", "03| C", "04| D", "05| E"}));
    EXPECT_EQ(editor.currentItem(), 2);
    EXPECT_EQ(editor.numPanes(), 0);
    // The table is indexed by type number, not by place in the list; column 2 is the number of
    // panes, written with a blank in front.
    EXPECT_EQ(editor.table().cell[1][2], " 2") << "type 1 keeps the pane added";
    EXPECT_EQ(editor.caption(), "Window types (03| C)");
    EXPECT_EQ(ratings, 0) << "adding shows without rating";
}

TEST_F(WindowTypes, FortyTypesFillTheLibrary) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 40; ++n)
        lines.push_back(std::to_string(n) + "\tW" + std::to_string(n) + "\t1\tClear4\tNo");
    writeLines("Wndtp.LIB", lines);
    ASSERT_TRUE(editor.load());
    editor.addType();
    EXPECT_EQ(messages(), std::vector<std::string>{"MESSAGE|Maximum number of window types =  40"});
}

TEST_F(WindowTypes, NamesHoldNoBlankAndRepeatOnlyInAnotherLetterCase) {
    ASSERT_TRUE(editor.load());
    // Five names are typed and two are taken. "double" is accepted next to "Double", unlike for
    // glasses and gases, where a difference in letter case alone is a clash; only the exact repeat
    // is refused.
    for (const char* typed : {"Double glazing", "Double", "double", "Double", "Tri!ple"}) {
        prompter.values = {std::string(typed)};
        editor.addType();
    }
    EXPECT_EQ(editor.items(), (std::vector<std::string>{"01| Double", "02| double"}));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Test for spaces in name|The name: Double glazing should not include spaces !",
                  "MESSAGE|A window with the same name already exists",
                  "Test for spaces in name|The name: Tri!ple should not include a TAB, a line "
                  "break or \"!\" !"}));
}

TEST_F(WindowTypes, ATypeUsedByAnyElementCannotBeDeletedAndNoStillWrites) {
    writeLines("Wndtp.LIB", {"1\tA\t1\tClear4\tNo", "2\tB\t1\tClear4\tNo", "3\tC\t1\tClear4\tNo"});
    registerCases({"case1", "case2"});
    // Type 1 is the main window of an element in one case and type 2 the window of a hole in
    // another. The check must therefore look at both fields and at every registered case before a
    // delete.
    writeElement("case1", "South", {{kFieldMainWindow, "1"}});
    writeElement("case2", "Door", {{kFieldHoleWindow, "2"}});
    fs::create_directories(project() /
                           "case3");  // a case folder without SURFACE.INP blocks nothing
    ASSERT_TRUE(editor.load());
    for (int item : {0, 1}) {
        prompter.shown.clear();
        editor.selectItem(item);
        editor.deleteType();
        EXPECT_EQ(messages().back(),
                  "MESSAGE|The window is referenced in a surface and can not be deleted");
    }
    editor.selectItem(2);
    // Selecting a type has already saved the library and marked the cases. Resetting the flags
    // after the last selection makes sure that the marks checked below come from the delete
    // command alone.
    shelltest::writeFile(project() / "case1" / "THERMAL.INP", "------\r\n");
    prompter.shown.clear();
    editor.deleteType();  // no answer: the question's default, No
    EXPECT_EQ(messages(),
              std::vector<std::string>{"DELETE WINDOW|Do you want to delete the window type 3?"});
    EXPECT_EQ(editor.items().size(), 3u);
    EXPECT_EQ(flags("case1"), "XXXXXX") << "No still writes the library and marks every case";
    // The same command again, now answered with Yes: C is gone from the list and from the file,
    // and the first type is shown.
    prompter.answers = {Answer::Yes};
    editor.deleteType();
    EXPECT_EQ(editor.items(), (std::vector<std::string>{"01| A", "02| B"}));
    EXPECT_EQ(editor.currentItem(), 0);
    EXPECT_EQ(read("Wndtp.LIB").find("3\tC"), std::string::npos);
}

TEST_F(WindowTypes, PanesAreInsertedAndDeletedWithTheirGaps) {
    writeLines("Wndtp.LIB", {"1\tStack\t2\tClear4\tNo\t12\tAir\tLowE4\tYes"});
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(stack(), (std::vector<std::string>{"1:Clear4", "Air/12", "2:LowE4"}));

    // Before pane 1: the gap entered joins the new pane 1 to the former one.
    editor.setGridRow(0);
    ASSERT_TRUE(editor.startPane(PaneMode::Insert));
    EXPECT_TRUE(editor.paneAsksGap(PaneMode::Insert));
    // Inserted before pane 1, the new pane has no gap in front of it. The gap typed in, Argon 16,
    // goes behind it, and the gap of 12 keeps its place between the two former panes.
    ASSERT_TRUE(editor.confirmPane(PaneMode::Insert, pane("LowE4", "Argon", "16")));
    editor.finishPane();
    EXPECT_EQ(stack(),
              (std::vector<std::string>{"1:LowE4", "Argon/16", "2:Clear4", "Air/12", "3:LowE4"}));

    // Before pane 2 of a two-pane type: the gap entered lies between pane 1
    // and the new pane 2, the former gap after it.
    editor.setGridRow(0);
    // Deleting the first pane takes away the gap behind it, Argon 16, which restores the two-pane
    // stack for the next insert.
    editor.deletePane();
    EXPECT_EQ(stack(), (std::vector<std::string>{"1:Clear4", "Air/12", "2:LowE4"}));
    editor.setGridRow(2);
    // Grid row 2 is pane 2. Here the typed gap lies in front of the new pane, the other way round
    // from an insert before pane 1.
    ASSERT_TRUE(editor.confirmPane(PaneMode::Insert, pane("Clear4", "Argon", "10")));
    editor.finishPane();
    EXPECT_EQ(stack(),
              (std::vector<std::string>{"1:Clear4", "Argon/10", "2:Clear4", "Air/12", "3:LowE4"}));

    // Deleting pane 2 joins panes 1 and 3 by the gap that followed pane 2.
    editor.setGridRow(2);
    editor.deletePane();
    EXPECT_EQ(stack(), (std::vector<std::string>{"1:Clear4", "Air/12", "2:LowE4"}));
    // The delete has written the file by itself, without ok(). A line has 21 fields: number, name,
    // pane count, glass and flag of pane 1, then four fields for each of four more panes. Pane 3
    // moved down to place 2 and its old fields stayed in place 3, so a reader must go by the count
    // of 2 and not by the filled fields.
    EXPECT_EQ(platform::readLines(project() / "Wndtp.LIB")[0],
              "1\tStack\t 2\tClear4\tNo\t12\tAir\tLowE4\tYes\t12\tAir\tLowE4\tYes\t\t\t\t\t\t\t\t")
        << "fields beyond the two panes keep what they held";
    // A gap row or an empty row is no pane: nothing happens.
    editor.setGridRow(1);
    EXPECT_FALSE(editor.startPane(PaneMode::Edit));
    editor.deletePane();
    // Row 1 is the gap between the panes; neither command treats it as belonging to one of its
    // neighbours.
    EXPECT_EQ(editor.numPanes(), 2);
    editor.setGridRow(0);
    editor.deletePane();
    editor.deletePane();
    EXPECT_EQ(editor.numPanes(), 0);
    EXPECT_FALSE(editor.paneDeleteEnabled());
}

TEST_F(WindowTypes, TheFirstPaneAsksNoGapAndTheGapMustLieFromATenthToAHundredMillimetres) {
    writeLines("Wndtp.LIB", {"1\tNew\t0"});
    ASSERT_TRUE(editor.load());
    EXPECT_FALSE(editor.paneAsksGap(PaneMode::Add));
    ASSERT_TRUE(editor.confirmPane(PaneMode::Add, pane("Clear4")));
    EXPECT_TRUE(editor.paneAsksGap(PaneMode::Add));
    const std::string gapLine = "MESSAGE|Thickness must be a value ( .1 -  100)\r";
    // 0.09 and 100.1 lie just outside the range, and the limits 0.1 and 100 themselves are
    // accepted further down. An empty gap counts as out of range, and a comma adds the hint about
    // the decimal point.
    for (const char* gap : {"0.09", "100.1", "", "0,5"}) {
        prompter.shown.clear();
        std::optional<PaneField> focus;
        EXPECT_FALSE(editor.confirmPane(PaneMode::Add, pane("Clear4", "Air", gap), &focus)) << gap;
        const std::string line = std::string(gap) == "0,5"
                                     ? "MESSAGE|Thickness must be a value ( .1 -  100) - use a "
                                       "decimal point, not a comma\r"
                                     : gapLine;
        EXPECT_EQ(messages(), std::vector<std::string>{line}) << gap;
        EXPECT_EQ(focus, PaneField::Text1);
    }
    prompter.shown.clear();
    std::optional<PaneField> focus;
    // The gap of 12 is valid, but the glass is not in the library and the gas is empty. The
    // message names the gas first, while the focus goes to the glass, so the order of the text
    // says nothing about the focus.
    EXPECT_FALSE(editor.confirmPane(PaneMode::Add, pane("Unknown", "", "12"), &focus));
    EXPECT_EQ(messages(),
              std::vector<std::string>{"MESSAGE|No gastype assigned No glasstype assigned "});
    EXPECT_EQ(focus, PaneField::Combo1) << "glass before gas before gap";
    for (const char* gap : {"0.1", "100"})
        EXPECT_TRUE(editor.confirmPane(PaneMode::Add, pane("Clear4", "Air", gap)));
    EXPECT_EQ(editor.numPanes(), 3);
    // Editing pane 1 checks only the glass.
    editor.setGridRow(0);
    EXPECT_FALSE(editor.paneAsksGap(PaneMode::Edit));
    // Pane 1 has no gap in front of it, so empty gas and gap must pass here, although the same
    // form would be refused for a later pane. The flag for a reversed pane shows up in column 4.
    EXPECT_TRUE(editor.confirmPane(PaneMode::Edit, pane("LowE4", "", "", true)));
    EXPECT_EQ(editor.grid()[0][4], "Yes");
    editor.setGridRow(2);
    // A later pane carries the gap in front of it: editing grid row 2, which is pane 2, offers the
    // 0.1 entered with that pane.
    EXPECT_EQ(editor.paneForm(PaneMode::Edit).gap, "0.1");
}

TEST_F(WindowTypes, FivePanesAtMost) {
    writeLines(
        "Wndtp.LIB",
        {"1\tFive\t5\tClear4\tNo\t12\tAir\tClear4\tNo\t12\tAir\tClear4\tNo\t12\tAir\tClear4\tNo"
         "\t12\tAir\tLowE4\tYes"});
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(editor.numPanes(), 5);
    // Five panes fill nine rows, and the fifth is in row 2 x 4 = 8. Its flag closes the line
    // without a tab, so a reader that counts only fields ended by tabs would miss it.
    EXPECT_EQ(editor.grid()[8][4], "Yes") << "the fifth pane's flag, the last field of its line";
    EXPECT_FALSE(editor.startPane(PaneMode::Add));
    editor.setGridRow(4);
    EXPECT_FALSE(editor.startPane(PaneMode::Insert));
    EXPECT_EQ(messages(), std::vector<std::string>(2, "MESSAGE|Maximum number of panes =  5"));
    // Editing adds no pane, so it stays possible at the limit.
    EXPECT_TRUE(editor.startPane(PaneMode::Edit));
    ASSERT_TRUE(editor.ok());
    // With all 21 fields in use the line comes back as it was, apart from the blank before the
    // pane count.
    EXPECT_EQ(platform::readLines(project() / "Wndtp.LIB")[0],
              "1\tFive\t "
              "5\tClear4\tNo\t12\tAir\tClear4\tNo\t12\tAir\tClear4\tNo\t12\tAir\tClear4\tNo\t12\tAi"
              "r\tLowE4\tYes");
}

TEST_F(WindowTypes, SelectingATypeSavesWritesTheWindowLibraryAndShowsItsRating) {
    writeLines("Wndtp.LIB",
               {"1\tDouble\t2\tClear4\tNo\t12\tAir\tClear4\tNo", "3\tSingle\t1\tLowE4\tNo"});
    registerCases({"case1"});
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(ratings, 0) << "opening shows without rating";
    // Index 1 in the list is type number 3. The selection itself saves, marks the cases, writes
    // Wndw.Lib and rates, with no call of ok().
    editor.selectItem(1);
    EXPECT_EQ(ratings, 1);
    // U is shown with two decimals, the other two values with three: 2.884 becomes 2.88, 0.7523
    // becomes 0.752 and 0.6771 becomes 0.677.
    EXPECT_EQ(editor.rating(), (std::array<std::string, 3>{"2.88", "0.752", "0.677"}));
    EXPECT_EQ(flags("case1"), "XXXXXX");
    // Window type 2 is free: the window library holds its placeholder, so
    // type 3 is the third of its section.
    const std::string wndw = read("Wndw.Lib");
    // Two types exist but the count is 3. Without the placeholder, type 3 would move up to second
    // place, and a reference by number would point to the wrong window.
    EXPECT_NE(wndw.find("3 ! Number of window types"), std::string::npos);
    EXPECT_NE(wndw.find(" Dummy 1"), std::string::npos);

    // A failed rating of the type shown keeps its values.
    next = RatingOutcome{false, 0, 0, 0, "not converged"};
    editor.selectItem(1);
    EXPECT_EQ(editor.rating()[0], "2.88");
    EXPECT_EQ(messages().back(), "Message|The window type cannot be rated: not converged");

    // The editor looks at the state when it shows the values, so the switch works after
    // construction. The comma replaces the point and the decimals stay filled up: 0.82 becomes
    // 0,820.
    state.DecimalComma = true;
    next = RatingOutcome{true, 5.88, 0.857, 0.82, ""};
    editor.selectItem(1);
    EXPECT_EQ(editor.rating(), (std::array<std::string, 3>{"5,88", "0,857", "0,820"}));
}

// U, g and Tsol belong to the type rated: whatever shows another type shows
// none, the rated type shown again (its rating refused) shows its own, and a
// change of its panes takes them away.
TEST_F(WindowTypes, TheValuesShownBelongToTheTypeShown) {
    writeLines("Wndtp.LIB",
               {"1\tDouble\t2\tClear4\tNo\t12\tAir\tClear4\tNo", "2\tSingle\t1\tLowE4\tNo"});
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* u;
    };
    const RatingOutcome triple{true, 5.8, 0.85, 0.82, ""}, refused{false, 0, 0, 0, "not converged"};
    // The steps form one sequence: each starts from the type shown, the panes and the outcome in
    // `next` that the one before left behind. "Triple shown, refused" sets no outcome and relies
    // on the refusal set a step earlier, so steps cannot be reordered or dropped on their own.
    const std::vector<Step> steps = {
        {"rate Double", [&] { editor.selectItem(0); }, "2.88"},
        {"add a type: Triple shown",
         [&] {
             prompter.values = {std::string("Triple")};
             editor.addType();
         },
         ""},
        {"rate Triple",
         [&] {
             // A type without panes would stop the rating, so Triple needs a pane before it is
             // selected.
             addPane("Clear4");
             next = triple;
             editor.selectItem(2);
         },
         "5.80"},
        {"show Double, refused",
         [&] {
             // Double had 2.88 earlier, yet shows nothing now: only the values of the latest
             // successful rating are kept, and those are Triple's.
             next = refused;
             editor.selectItem(0);
         },
         ""},
        {"rate Double",
         [&] {
             next = RatingOutcome{true, 2.884, 0.7523, 0.6771, ""};
             editor.selectItem(0);
         },
         "2.88"},
        {"Double again, refused",
         [&] {
             next = refused;
             editor.selectItem(0);
         },
         "2.88"},
        {"Triple shown, refused", [&] { editor.selectItem(2); }, ""},
        {"Double shown again, refused", [&] { editor.selectItem(0); }, "2.88"},
        {"a pane added to Double", [&] { addPane("Clear4", "Air", "12"); }, ""},
        {"rate Double",
         [&] {
             next = RatingOutcome{true, 1.9, 0.6, 0.5, ""};
             editor.selectItem(0);
         },
         "1.90"},
        {"delete Double: Single shown",
         [&] {
             prompter.answers = {Answer::Yes};
             editor.deleteType();
         },
         ""},
    };
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(editor.rating()[0], "") << "opening shows without rating";
    for (const Step& step : steps) {
        step.act();
        // U decides what the other two should look like: all three are filled or all three are
        // empty.
        EXPECT_EQ(editor.rating()[0], step.u) << step.what;
        EXPECT_EQ(editor.rating()[1].empty(), std::string(step.u).empty()) << step.what;
        EXPECT_EQ(editor.rating()[2].empty(), std::string(step.u).empty()) << step.what;
    }
}

TEST_F(WindowTypes, ATypeWithoutPanesStopsEveryRatingAndOk) {
    writeLines("Wndtp.LIB", {"1\tDouble\t2\tClear4\tNo\t12\tAir\tClear4\tNo"});
    ASSERT_TRUE(editor.load());
    prompter.values = {std::string("Empty")};
    editor.addType();
    EXPECT_FALSE(editor.ok());
    EXPECT_EQ(messages().back(), "Message|Panes are missing for one of the window types");
    // Double has its panes, but one incomplete type anywhere in the list is enough to stop the
    // rating of every other type.
    editor.selectItem(0);
    EXPECT_EQ(ratings, 0);
    EXPECT_EQ(messages().back(), "Message|Panes are missing for one of the window types");
    EXPECT_EQ(editor.rating()[0], "");
    EXPECT_TRUE(fs::exists(project() / "Wndw.Lib")) << "the window library is still written";
    editor.selectItem(1);
    addPane("Clear4");
    // Selecting the type again starts the rating, which adding the pane did not do. The count of 1
    // also confirms that the selection two lines earlier, made while panes were missing, did not
    // rate.
    editor.selectItem(1);
    EXPECT_EQ(ratings, 1) << "with panes everywhere the rating works again";
}

}  // namespace
