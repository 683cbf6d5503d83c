// Interior curtains: numbers with gaps, the reference check against the
// cases, the field checks and the file; the monthly schedule of a case.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frontend/constructions/curtains_editor.h"
#include "frontend/model/elements.h"

using namespace zomar;
using namespace zomar::constructions;

namespace {

// The defaults pass the checks (10 + 20 is within 100 and 0.5 is above 0), so a test spells out
// only the texts it is about.
CurtainForm curtain(const std::string& name, const std::string& t = "10",
                    const std::string& a = "20", const std::string& r = "0.5") {
    CurtainForm f;
    f[CurtainField::NAmeMI] = name;
    f[CurtainField::Solar] = t;
    f[CurtainField::Absorp] = a;
    f[CurtainField::RValue] = r;
    return f;
}

// The editor is built but not loaded, so a test can write MOVEINS.LIB first. It uses state and
// prompter of Project, which as the base class is constructed before it and destroyed after it.
class Curtains : public constructiontest::Project {
  protected:
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (const CurtainRow& r : editor.rows()) out.push_back(r[0]);
        return out;
    }
    // Matches the exact text of the number; when no row has it, the current row stays as it was.
    void select(const std::string& number) {
        for (size_t r = 0; r < editor.rows().size(); ++r)
            if (editor.rows()[r][0] == number) editor.setCurrentRow(static_cast<int>(r));
    }
    CurtainsEditor editor{state, prompter};
};

TEST_F(Curtains, ANewCurtainTakesTheLowestFreeNumberInItsPlace) {
    struct Case {
        std::vector<std::string> have;
        std::string removed;
        std::vector<std::string> after;
    };
    // Removing 2 from 1, 2, 3 frees 2, and the new row goes back between 1 and 3. The last case
    // removes nothing but has a gap at 10: compared as text, "10" would land before "2", so the
    // expected order shows that numbers are compared by value.
    const std::vector<Case> cases = {
        {{"1", "2", "3"}, "2", {"1", "2", "3"}},
        {{"1", "2", "3"}, "1", {"1", "2", "3"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "11"},
         "",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (const std::string& n : c.have) lines.push_back(n + "\tC" + n + "\t10\t20\t0.5");
        writeLines("MOVEINS.LIB", lines);
        // A new editor for each case reads the file just written; the fixture's own editor is not
        // used here.
        CurtainsEditor e(state, prompter);
        ASSERT_TRUE(e.load());
        if (!c.removed.empty()) {
            for (size_t r = 0; r < e.rows().size(); ++r)
                if (e.rows()[r][0] == c.removed) e.setCurrentRow(static_cast<int>(r));
            ASSERT_TRUE(e.deleteCurrent());
        }
        const int k = e.newNumber();
        ASSERT_TRUE(e.confirmAdd(k, curtain("New")));
        std::vector<std::string> got;
        for (const CurtainRow& r : e.rows()) got.push_back(r[0]);
        EXPECT_EQ(got, c.after) << "removed " << c.removed;
        // The added row becomes the current one, so its name is found there wherever it was
        // inserted.
        EXPECT_EQ(e.rows()[static_cast<size_t>(e.currentRow())][1], "New");
    }
}

TEST_F(Curtains, AnEmptyLibraryIsNoFile) {
    // A project without the file loads as an empty list, not as a failure.
    ASSERT_TRUE(editor.load());
    EXPECT_FALSE(editor.canEditCurrent());
    EXPECT_EQ(editor.newNumber(), 1);
    ASSERT_TRUE(editor.confirmAdd(1, curtain("Blind, white", "15", "30", "0.12")));
    ASSERT_TRUE(editor.ok());
    // The first comma of every value, the name's included, is written as a point.
    EXPECT_EQ(read("MOVEINS.LIB"), "1\tBlind. white\t15\t30\t0.12\r\n");

    CurtainsEditor again(state, prompter);
    ASSERT_TRUE(again.load());
    ASSERT_TRUE(again.deleteCurrent());
    // Removing the only row leaves a count of 0, and current becomes 0 - 1 = -1, the mark for no
    // row.
    EXPECT_EQ(again.currentRow(), -1);
    ASSERT_TRUE(again.ok());
    // Saving an empty list removes the file instead of leaving one without lines.
    EXPECT_FALSE(fs::exists(project() / "MOVEINS.LIB"));
}

TEST_F(Curtains, ACurtainUsedInAnyCaseCannotBeDeleted) {
    writeLines("MOVEINS.LIB", {"1\tA\t10\t20\t0.5", "2\tB\t10\t20\t0.5", "3\tC\t10\t20\t0.5"});
    registerCases({"case1", "case2"});
    // Empty curtain fields use nothing. The uses are in the second case, one in each of the two
    // fields, so a search that stopped at the first case or read only the main curtain would let a
    // deletion through.
    writeElement("case1", "South", {{kFieldMainCurtain, ""}, {kFieldHoleCurtain, ""}});
    writeElement("case2", "West", {{kFieldMainCurtain, "1"}, {kFieldHoleCurtain, "3"}});
    ASSERT_TRUE(editor.load());
    for (const char* used : {"1", "3"}) {
        // Cleared on each pass, so that the comparison sees only the message of this deletion.
        prompter.shown.clear();
        select(used);
        EXPECT_FALSE(editor.deleteCurrent()) << used;
        EXPECT_EQ(messages(),
                  std::vector<std::string>{
                      "Delete |The MI is referenced in a surface and can not be deleted "});
    }
    select("2");
    EXPECT_TRUE(editor.deleteCurrent());
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(Curtains, TheFieldChecks) {
    struct Case {
        CurtainForm form;
        std::string message;
        std::optional<CurtainField> focus;
    };
    // 60 and 50 are each in range, but their sum of 110 is not, and the focus goes to the
    // transmittance. With 101 only the single range is reported, not the sum of 121 as well. An
    // R-value of 0 fails because the range starts above 0, while ".1" needs no leading zero. In
    // the last case the name's line comes second, yet the name gets the focus.
    const std::vector<Case> cases = {
        {curtain("A", "100", "0"), "", std::nullopt},
        {curtain("A", "101"), "Transmittance must be a value ( 0 -  100)\r", CurtainField::Solar},
        {curtain("A", "0,5"),
         "Transmittance must be a value ( 0 -  100) - use a decimal point, not a comma\r",
         CurtainField::Solar},
        {curtain("A", "10", "-1"), "Absorptions must be a value ( 0 -  100)\r",
         CurtainField::Absorp},
        {curtain("A", "60", "50"), "Transmittance + Absorptions must be a value ( 0 -  100)\r",
         CurtainField::Solar},
        {curtain("A", "10", "20", "0"), "R-value must be a value (>  0 -  1000000)\r",
         CurtainField::RValue},
        {curtain("A", "10", "20", ".1"), "", std::nullopt},
        {curtain(" ", "x", "20", "1"),
         "Transmittance must be a value ( 0 -  100)\rName is missing\r", CurtainField::NAmeMI},
    };
    for (const Case& c : cases) {
        const CurtainCheck check = checkCurtain(c.form);
        EXPECT_EQ(check.message, c.message) << c.form[CurtainField::Solar];
        EXPECT_EQ(check.focus, c.focus) << c.message;
    }
}

TEST_F(Curtains, SeventySixCurtainsFillTheLibrary) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 76; ++n) lines.push_back(std::to_string(n) + "\tC\t10\t20\t0.5");
    writeLines("MOVEINS.LIB", lines);
    ASSERT_TRUE(editor.load());
    EXPECT_FALSE(editor.canAdd());
    // The form itself is valid; confirmAdd refuses because canAdd is false, before it runs any
    // field check.
    EXPECT_FALSE(editor.confirmAdd(77, curtain("X")));
    // After load the first row is current, so this deletes number 1, which is then the lowest free
    // number.
    ASSERT_TRUE(editor.deleteCurrent());
    EXPECT_TRUE(editor.canAdd());
    EXPECT_EQ(editor.newNumber(), 1);
}

TEST_F(Curtains, EditKeepsTheNumberAndCancelAfterACancelledAddDoesNotAsk) {
    writeLines("MOVEINS.LIB", {"4\tDrape\t10\t20\t0.5"});
    ASSERT_TRUE(editor.load());
    EXPECT_TRUE(editor.cancel());
    EXPECT_TRUE(prompter.shown.empty());
    // The only row has number 4, so an edit that gave out a new number would show up as 1.
    ASSERT_TRUE(editor.confirmEdit(curtain("Drape, red", "5", "25", "1.5")));
    // The comma of the name is already a point in the row, before anything is saved.
    EXPECT_EQ(editor.rows()[0], (CurtainRow{"4", "Drape. red", "5", "25", "1.5"}));
    // No lets the editor close without saving: cancel returns true and the file below still has
    // the old line.
    prompter.answers = {Answer::No};
    EXPECT_TRUE(editor.cancel());
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Save|Movable insulations\r\rDo you want to save changes ?"});
    EXPECT_EQ(read("MOVEINS.LIB"), "4\tDrape\t10\t20\t0.5\r\n");
}

class Schedule : public constructiontest::Project {
  protected:
    CurtainScheduleEditor editor{state, prompter};
    std::string caseFile() const { return shelltest::readFile(caseDir() / "MISCHED.INP"); }
};

TEST_F(Schedule, ACaseWithoutTheFileIsAtNightEveryMonthAndOkWritesTwelveLines) {
    // Starts as six dashes so that the last check can tell what ok marks: the fifth and sixth
    // become X, the first four stay.
    shelltest::writeFile(caseDir() / "THERMAL.INP", "------\r\n");
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(editor.shownMonth(), 1);
    EXPECT_EQ(editor.shownOption(), 0);
    EXPECT_FALSE(editor.hoursEnabled());
    ASSERT_TRUE(editor.ok());
    std::string expected;
    // Each line is the month, mode 0 and 24 hour flags, all off, joined by TABs.
    for (int m = 1; m <= 12; ++m)
        expected += std::to_string(m) + "\t0\t" + std::string(24, '0') + "\r\n";
    EXPECT_EQ(caseFile(), expected);
    EXPECT_EQ(platform::readLines(caseDir() / "THERMAL.INP").at(0), "----XX");
}

TEST_F(Schedule, TheHourProfileIsUsedInModeTwoAndKeptInTheOthers) {
    ASSERT_TRUE(editor.load());
    editor.showMonth(6);
    editor.chooseOption(2);
    EXPECT_TRUE(editor.hoursEnabled());
    editor.fillHours();
    EXPECT_EQ(editor.profile(6), std::string(24, '1'));
    // Hours count from 1: switching off hour 13 leaves twelve ones before the zero and eleven
    // after it.
    editor.setHour(13, false);
    EXPECT_FALSE(editor.hourOn(13));
    EXPECT_EQ(editor.profile(6), std::string(12, '1') + "0" + std::string(11, '1'));
    // Leaving mode 2 disables the hours but keeps the profile, which is also written to the file
    // with mode 1.
    editor.chooseOption(1);
    EXPECT_FALSE(editor.hoursEnabled());
    ASSERT_TRUE(editor.ok());
    // Lines count from 0, so month 6 is at index 5.
    EXPECT_EQ(platform::readLines(caseDir() / "MISCHED.INP").at(5),
              "6\t1\t" + std::string(12, '1') + "0" + std::string(11, '1'));
    CurtainScheduleEditor again(state, prompter);
    ASSERT_TRUE(again.load());
    again.showMonth(6);
    // The month was read back in mode 1, where the hours are disabled; clearHours still empties
    // its profile.
    again.clearHours();
    EXPECT_EQ(again.profile(6), std::string(24, '0'));
}

TEST_F(Schedule, CopyMonthToAllOrOneAndAWrongAnswerCopiesNothing) {
    ASSERT_TRUE(editor.load());
    editor.showMonth(3);
    editor.chooseOption(2);
    editor.setHour(1, true);
    const std::string profile = "1" + std::string(23, '0');
    // Not a whole month number: the message appears and month 4 keeps its mode 0.
    prompter.values = {std::string(".5")};
    editor.copyMonth();
    EXPECT_EQ(messages(), std::vector<std::string>{"MESSAGE|Wrong Value "});
    EXPECT_EQ(editor.mode(4), "0");
    // A month number copies month 3 to that month alone, so month 5 stays at mode 0.
    prompter.values = {std::string("4")};
    editor.copyMonth();
    EXPECT_EQ(editor.mode(4), "2");
    EXPECT_EQ(editor.profile(4), profile);
    EXPECT_EQ(editor.mode(5), "0");
    // 0 stands for all twelve months; the shown month stays 3 afterwards.
    prompter.values = {std::string("0")};
    editor.copyMonth();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(editor.mode(m), "2") << m;
        EXPECT_EQ(editor.profile(m), profile) << m;
    }
    EXPECT_EQ(editor.shownMonth(), 3);
    prompter.values = {std::nullopt};
    prompter.shown.clear();
    editor.copyMonth();
    // The one entry is the question for the month itself.
    EXPECT_EQ(prompter.shown.size(), 1u) << "a cancelled copy shows nothing more";
}

TEST_F(Schedule, CopyingTheShownMonthToItselfStillCountsAsAChange) {
    ASSERT_TRUE(editor.load());
    // Month 1 is the one shown after load, so nothing differs after the copy, yet changed() turns
    // true and Cancel asks.
    prompter.values = {std::string("1")};
    editor.copyMonth();
    EXPECT_TRUE(editor.changed());
    prompter.answers = {Answer::No};
    EXPECT_TRUE(editor.cancel());
    EXPECT_EQ(messages().back(), "Save|Mi schedule\r\rDo you want to save changes ?");
    EXPECT_FALSE(fs::exists(caseDir() / "MISCHED.INP"));
}

TEST_F(Schedule, LinesAreMonthsInFileOrderWhateverTheirNumbers) {
    // The first line says 5 but is taken as month 1, and the blank line between does not use up a
    // month, so the next line is month 2. Month 3 has no line and gets mode 0.
    shelltest::writeFile(
        caseDir() / "MISCHED.INP",
        "5\t1\t" + std::string(24, '1') + "\r\n\r\n2\t2\t" + std::string(23, '0') + "1\r\n");
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(editor.mode(1), "1");
    EXPECT_EQ(editor.mode(2), "2");
    EXPECT_EQ(editor.profile(2), std::string(23, '0') + "1");
    EXPECT_EQ(editor.mode(3), "0");
    ASSERT_TRUE(editor.ok());
    const auto lines = platform::readLines(caseDir() / "MISCHED.INP");
    ASSERT_EQ(lines.size(), 12u);
    // Saving numbers the lines by position, so the 5 that was read is written as 1.
    EXPECT_EQ(lines[0], "1\t1\t" + std::string(24, '1'));
    EXPECT_EQ(lines[1], "2\t2\t" + std::string(23, '0') + "1");
}

}  // namespace
