// Glass types: the checks of a type and of an angle row, the angle table,
// the names, the reference check against the window types and the file.
#include <gtest/gtest.h>

#include "frontend/constructions/tests/fixture.h"
#include "frontend/glazing/glass_editor.h"

using namespace zomar;
using namespace zomar::glazing;

namespace {

// Builds a table row in the order transmittance, front reflectance, back reflectance. The values
// stay text, as typed, so that tests can pass empty or malformed ones.
AngleForm angles(const std::string& t, const std::string& f, const std::string& b) {
    AngleForm a;
    a[AngleField::transm] = t;
    a[AngleField::Absf] = f;
    a[AngleField::Absb] = b;
    return a;
}

// One GLASSTP.INP record: line 1 with FIELDS, three table lines with ROWS
// (transmittance, front and back reflectance per row), each padded to 12 values.
std::vector<std::string> record(const std::vector<std::string>& fields,
                                const std::vector<std::array<std::string, 3>>& rows = {}) {
    std::vector<std::string> out;
    std::string first;
    for (const auto& f : fields) first += f + "\t";
    out.push_back(first);
    // The table is stored turned on its side: a row of ROWS is one angle, a line of the file is
    // one quantity over all angles. Rows {80, 8, 8} and {75, 8, 8} give "80 75", "8 8" and "8 8",
    // separated by tabs. Angles without a row become empty values, and rows after the twelfth are
    // not written.
    for (int c = 0; c < 3; ++c) {
        std::string line;
        for (int s = 0; s < 12; ++s)
            line += (s < static_cast<int>(rows.size())
                         ? rows[static_cast<size_t>(s)][static_cast<size_t>(c)]
                         : "") +
                    "\t";
        out.push_back(line);
    }
    return out;
}

// Puts records one after the other into the lines of a library file; each glass takes four lines.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(GlassCheck, TheRulesOfEachDataType) {
    // The meaning of the three properties depends on the data type: thickness, refraction and
    // extinction for "2", transmission and reflection for "3", none for "1", whose values are in
    // the angle table. The emittances default to a valid 84, so a case that leaves them out tests
    // its properties alone.
    auto form = [](const std::string& type, std::array<std::string, 3> p,
                   const std::string& front = "84", const std::string& back = "84") {
        GlassForm f;
        f.front = front;
        f.back = back;
        f.dataType = type;
        f.property = p;
        return f;
    };
    struct Case {
        GlassForm form;
        std::string message;
        std::optional<GlassFocus> focus;
    };
    // The cases sit on the edges of the ranges. Emittance may be 0 at the front but must be at
    // least 1 at the back. Thickness may be 100 but not 0, refraction must exceed 1, and
    // extinction may reach 9999.99. For type "3" the sum must stay below 100, so 80 + 20 fails,
    // and 50.0 fails because only whole numbers count. With two faults the focus is on the field
    // of the last line, here extinction.
    const std::vector<Case> cases = {
        {form("2", {"4", "1.526", "30"}, "0", "1"), "", std::nullopt},
        {form("2", {"4", "1.526", "30"}, "84", "0"),
         "Emittance back must be a value  ( 1 -  100)\r", GlassFocus::Back},
        {form("2", {"4", "1.526", "30"}, "101"), "Emittance front must be a value  ( 0 -  100)\r",
         GlassFocus::Front},
        {form("2", {"0", "1.526", "30"}), "Thickness must be a value  (> 0 -  100)\r",
         GlassFocus::Text3},
        {form("2", {"100", "9999.99", "9999.99"}), "", std::nullopt},
        {form("2", {"4", "1", "10000"}),
         "Refraction must be a value >  1\rExtinction must be a value <=  9999.99\r",
         GlassFocus::Text5},
        {form("3", {"82", "8", ""}), "", std::nullopt},
        {form("3", {"50.0", "8", ""}), "Transmission : Only integer values allowed\r",
         GlassFocus::Text3},
        {form("3", {"80", "20", ""}), "Transmission + Reflection must be a value  (> 0 - < 100)\r",
         GlassFocus::Text4},
        {form("3", {"0", "8", ""}), "Transmission must be a value  (> 0 - < 100)\r",
         GlassFocus::Text3},
        {form("1", {"", "", ""}), "Too few properties given \r", GlassFocus::Combo1},
    };
    for (const Case& c : cases) {
        const GlassCheck check = checkGlassType(c.form);
        EXPECT_EQ(check.message, c.message) << c.form.dataType << " " << c.form.property[0];
        EXPECT_EQ(check.focus, c.focus) << c.message;
    }
}

TEST(AngleRowCheck, EachValueAndTheSumsOfTransmittanceAndReflectance) {
    // Unlike the properties of data type "3", an angle row takes decimals, and its sums may reach
    // 100 exactly: 0 + 100 passes, as the row for 90 degrees needs.
    EXPECT_TRUE(checkAngleRow(angles("25.5", "8", "8")).passed());
    EXPECT_TRUE(checkAngleRow(angles("0", "100", "100")).passed());
    // 60 + 50 = 110 breaks the limit at the front, while 60 + 8 = 68 is fine at the back, so one
    // line appears. A wrong sum puts the focus on the transmittance, not on the reflectance.
    const AngleCheck sum = checkAngleRow(angles("60", "50", "8"));
    EXPECT_EQ(sum.message, "Transmission + Reflection front must be a value  ( 0 -  100)\r");
    EXPECT_EQ(sum.focus, AngleField::transm);
    // A value that cannot be read gives its own line and no line about a sum. "8,5" gets the hint
    // about the decimal point in addition to the range.
    const AngleCheck empty = checkAngleRow(angles("", "8", "8,5"));
    EXPECT_EQ(
        empty.message,
        "Transmission must be a value  ( 0 -  100)\rReflection back must be a value  ( 0 -  100) - "
        "use a decimal point, not a comma\r");
    EXPECT_EQ(empty.focus, AngleField::Absb) << "the field of the last line";
}

// Joins a project folder with a glass editor. Names for addGlass() come from the prompter's queued
// values, so a test sets prompter.values before the call and reads what was shown through
// messages().
class Glass : public constructiontest::Project {
  protected:
    GlassTypesEditor editor{state, prompter};

    // Runs the two steps of the dialog, opening and confirming. A failed ASSERT leaves only this
    // helper and not the test that called it, so the test goes on and its later checks can fail as
    // well.
    void addAngle(const std::string& t, const std::string& f, const std::string& b) {
        ASSERT_TRUE(editor.startAngle(AngleMode::Add));
        ASSERT_TRUE(editor.confirmAngle(AngleMode::Add, angles(t, f, b)));
    }
    // One quantity over the rows in use: 0 is the transmittance, 1 the front and 2 the back
    // reflectance. It stops at numAngles, so unused rows of the form do not show up.
    std::vector<std::string> column(int c) const {
        std::vector<std::string> out;
        for (int r = 0; r < editor.form().numAngles; ++r)
            out.push_back(editor.form().angle[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        return out;
    }
};

TEST_F(Glass, ANewTableGlassNeedsTwoRowsEndingAtNinetyDegrees) {
    registerCases({"case1"});
    ASSERT_TRUE(editor.load());
    prompter.values = {std::string("  Clear4  ")};
    editor.addGlass();
    ASSERT_EQ(editor.names(), std::vector<std::string>{"Clear4"})
        << "blanks around a name are removed";
    EXPECT_EQ(editor.form().front, "87");
    EXPECT_EQ(editor.form().back, "87");
    // A new glass starts as data type "1" with an empty table, which is refused until there are
    // rows.
    EXPECT_FALSE(editor.ok());
    EXPECT_EQ(messages().back(), "MESSAGE|Too few properties given \r");
    EXPECT_EQ(editor.takeFocusRequest(), GlassFocus::Combo1);
    // Two rows satisfy the number of rows but not the end of the table: the last row stands for 90
    // degrees and must be 0, 100, 100, whereas here it is 40, 30, 30.
    addAngle("85", "8", "8");
    addAngle("40", "30", "30");
    EXPECT_FALSE(editor.ok());
    EXPECT_EQ(
        messages().back(),
        "MESSAGE|Angle 90 should have the triplet (transm =0, refl.f. =100, refl.b. = 100) \r");
    EXPECT_EQ(editor.takeFocusRequest(), std::nullopt) << "the focus stays where it is";
    // As third row this becomes the one for 90 degrees, and 85 and 40 move to 0 and 45 degrees
    // without being typed again.
    addAngle("0", "100", "100");
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(flags("case1"), "XXXXXX");
    const auto lines = platform::readLines(project() / "Glasstp.INP");
    ASSERT_EQ(lines.size(), 4u);
    // The fields are name, emittance front and back, data type, three properties and the number of
    // angles, which is written with a blank before it. The properties stay empty because the
    // values of data type "1" stand on the next three lines, padded to twelve.
    EXPECT_EQ(lines[0], "Clear4\t87\t87\t1\t\t\t\t 3\t");
    EXPECT_EQ(lines[1], "85\t40\t0\t\t\t\t\t\t\t\t\t\t");
    EXPECT_EQ(lines[2], "8\t30\t100\t\t\t\t\t\t\t\t\t\t");
    EXPECT_EQ(lines[3], "8\t30\t100\t\t\t\t\t\t\t\t\t\t");
}

TEST_F(Glass, ValuesTypedForAnotherDataTypeStayAndANormalGlassNeedsNoTable) {
    ASSERT_TRUE(editor.load());
    prompter.values = {std::string("Clear")};
    editor.addGlass();
    editor.setDataType("2");
    // Property 0 is the thickness here and the transmission three lines further down. The saved
    // line must hold the 82 set under type "3", not this 4.
    editor.setProperty(0, "4");
    editor.setDataType("3");
    editor.setProperty(0, "82");
    editor.setProperty(1, "8");
    ASSERT_TRUE(editor.ok());
    // The count of 0 angles passes: the rule about at least two rows and the last triplet binds
    // data type "1" only.
    EXPECT_EQ(platform::readLines(project() / "Glasstp.INP")[0], "Clear\t87\t87\t3\t82\t8\t\t 0\t");
}

TEST_F(Glass, TheAngleColumnOfElevenOneAndFourRows) {
    ASSERT_TRUE(editor.load());
    prompter.values = {std::string("G")};
    editor.addGlass();
    // Rows of 1, 1, 1 are enough here, since a single row is checked for its ranges and sums; the
    // rule for 90 degrees waits until ok().
    addAngle("1", "1", "1");
    EXPECT_EQ(editor.angleColumn()[0], "??");
    EXPECT_EQ(editor.angleColumn()[1], "");
    for (int k = 2; k <= 4; ++k) addAngle("1", "1", "1");
    const auto four = editor.angleColumn();
    EXPECT_EQ(std::vector<std::string>(four.begin(), four.begin() + 5),
              (std::vector<std::string>{" 0", " 30", " 60", " 90", ""}));
    for (int k = 5; k <= 11; ++k) addAngle("1", "1", "1");
    const auto eleven = editor.angleColumn();
    EXPECT_EQ(eleven[1], " 9");
    EXPECT_EQ(eleven[10], " 90");
    // With eleven rows both commands that lengthen the table are refused before any values are
    // asked for.
    EXPECT_FALSE(editor.startAngle(AngleMode::Add));
    EXPECT_FALSE(editor.startAngle(AngleMode::Insert));
    EXPECT_EQ(messages().back(), "MESSAGE|Maximum number of angles =  11");
}

TEST_F(Glass, InsertMovesTheRowsDownAndDeleteMovesThemUp) {
    ASSERT_TRUE(editor.load());
    prompter.values = {std::string("G")};
    editor.addGlass();
    addAngle("80", "8", "8");
    addAngle("40", "30", "30");
    addAngle("0", "100", "100");
    // An insert goes before the selected row, so at row 0 the new values become the first of the
    // table and the others each move down by one.
    editor.setAngleRow(0);
    ASSERT_TRUE(editor.confirmAngle(AngleMode::Insert, angles("85", "7", "7")));
    EXPECT_EQ(column(0), (std::vector<std::string>{"85", "80", "40", "0"}));
    editor.setAngleRow(2);
    // Edit replaces all three values of row 2, the former 40, 30, 30. The back column is compared
    // next because 26 differs from the front value 25 and so reveals a mix-up of the two.
    ASSERT_TRUE(editor.confirmAngle(AngleMode::Edit, angles("45", "25", "26")));
    EXPECT_EQ(column(2), (std::vector<std::string>{"7", "8", "26", "100"}));
    EXPECT_EQ(editor.form().numAngles, 4);
    editor.setAngleRow(1);
    editor.deleteAngle();
    EXPECT_EQ(column(0), (std::vector<std::string>{"85", "45", "0"}));
    // Below the last row there is nothing to edit or delete.
    editor.setAngleRow(5);
    editor.deleteAngle();
    // Still three rows: a delete on an empty row must not lower the count, or the last row, the
    // one for 90 degrees, would be lost.
    EXPECT_EQ(editor.form().numAngles, 3);
    EXPECT_FALSE(editor.startAngle(AngleMode::Edit));
}

TEST_F(Glass, NamesHoldNoBlankAreShortAndDifferInMoreThanLetterCase) {
    ASSERT_TRUE(editor.load());
    struct Case {
        std::string typed;
        std::string message;  // "" when added
    };
    // The order matters, as "CLEAR" can only clash once "Clear" has been added. The long name has
    // 17 characters, one more than allowed, and the clash is found without regard to letter case.
    const std::vector<Case> cases = {
        {"clear glass",
         "Test for spaces in name|The name: clear glass should not include spaces !"},
        {"Low!E",
         "Test for spaces in name|The name: Low!E should not include a TAB, a line break or \"!\" "
         "!"},
        {"A_name_of_17_char",
         "Test for spaces in name|The name: A_name_of_17_char should have at most 16 characters !"},
        {"Clear", ""},
        {"CLEAR", "MESSAGE|A glass type named Clear already exists"},
    };
    for (const Case& c : cases) {
        prompter.shown.clear();
        prompter.values = {c.typed};
        editor.addGlass();
        if (c.message.empty()) {
            EXPECT_TRUE(messages().empty()) << c.typed;
            // A fresh glass is of data type "1" without rows, which fails the type check. Complete
            // values of type "3" make sure that the next case can show nothing but the message
            // about its name.
            editor.setDataType("3");
            editor.setProperty(0, "82");
            editor.setProperty(1, "8");
        } else {
            EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.typed;
        }
    }
    EXPECT_EQ(editor.names(), std::vector<std::string>{"Clear"});
}

// The names in this file contain blanks, which addGlass() refuses when typed. Loading must not
// apply that rule, or a library that holds such names could not be opened.
TEST_F(Glass, FortyTypesFillTheLibraryAndStoredNamesLoadAsTheyAre) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 40; ++i) {
        auto r =
            record({"Glass number " + std::to_string(i), "84", "84", "3", "82", "8", "", " 0"});
        lines.insert(lines.end(), r.begin(), r.end());
    }
    writeLines("Glasstp.INP", lines);
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(editor.names().size(), 40u);
    EXPECT_EQ(editor.names()[0], "Glass number 1");
    editor.addGlass();
    EXPECT_EQ(messages(), std::vector<std::string>{"|Maximum number of Glass types =  40"});
}

TEST_F(Glass, AGlassOfAnyWindowTypeCannotBeDeleted) {
    writeLines("Glasstp.INP", join({record({"Clear4", "84", "84", "3", "82", "8", "", " 0"}),
                                    record({"LowE4", "84", "4", "2", "4", "1.526", "30", " 0"}),
                                    record({"Spare", "84", "84", "3", "80", "9", "", " 0"})}));
    // Type 2 names the low-e glass in another letter case, for its second pane only.
    writeLines("Wndtp.LIB", {"1\tDouble\t2\tClear4\tNo\t12\tAir\tClear4\tNo",
                             "2\tLowE\t2\tClear4\tNo\t16\tArgon\tlowe4\tYes"});
    ASSERT_TRUE(editor.load());
    // Clear4 is entry 0 and stands in both window types. LowE4 is entry 1 and occurs once, as
    // "lowe4" in the last pane of type 2, so the check has to go through every pane of every type
    // and ignore letter case.
    for (int used : {0, 1}) {
        prompter.shown.clear();
        ASSERT_TRUE(editor.selectEntry(used));
        editor.deleteGlass();
        EXPECT_EQ(
            messages(),
            std::vector<std::string>{
                "MESSAGE|This type of glass is referenced in a window and can not be deleted"});
    }
    ASSERT_TRUE(editor.selectEntry(0));
    ASSERT_TRUE(editor.selectEntry(2));
    // Spare is the last entry, so its index no longer exists after the delete and the editor has
    // to move to another type.
    editor.deleteGlass();
    EXPECT_EQ(editor.names(), (std::vector<std::string>{"Clear4", "LowE4"}));
    EXPECT_EQ(editor.current(), 0) << "the first type is shown";
}

TEST_F(Glass, ATypeThatFailsItsCheckKeepsTheSelection) {
    writeLines("Glasstp.INP", join({record({"Clear4", "84", "84", "3", "82", "8", "", " 0"}),
                                    record({"Other", "84", "84", "3", "80", "9", "", " 0"})}));
    ASSERT_TRUE(editor.load());
    // A back emittance of 0 is below the lower limit of 1, so the type shown cannot be left. The
    // index stays at 0 and the focus request names the field to correct.
    editor.setBack("0");
    EXPECT_FALSE(editor.selectEntry(1));
    EXPECT_EQ(editor.current(), 0);
    EXPECT_EQ(editor.takeFocusRequest(), GlassFocus::Back);
    editor.setBack("84");
    // Once the value is valid, leaving and coming back shows that it was kept with its glass and
    // did not pass to the other one.
    ASSERT_TRUE(editor.selectEntry(1));
    ASSERT_TRUE(editor.selectEntry(0));
    EXPECT_EQ(editor.form().back, "84");
}

TEST_F(Glass, ATableLineOfFifteenValuesKeepsElevenWhenSaved) {
    std::vector<std::array<std::string, 3>> rows;
    for (int i = 0; i < 15; ++i) rows.push_back({std::to_string(80 - 5 * i), "8", "8"});
    // The count field says 11, while record() fills twelve values, 80 down to 25 in steps of 5.
    // The tabs added below bring each line to fifteen fields, the last three empty.
    auto lines = record({"Wide", "84", "84", "1", "", "", "", " 11"}, rows);
    for (size_t k = 1; k < 4; ++k) lines[k] += "\t\t\t";  // values 13 to 15 follow the 12th
    writeLines("Glasstp.INP", lines);
    ASSERT_TRUE(editor.load());
    // Row 10 is the eleventh and last one in use, so it stands for 90 degrees. It held 30, 8, 8,
    // and ok() would refuse the table without the triplet 0, 100, 100 there.
    editor.setAngleRow(10);
    ASSERT_TRUE(editor.confirmAngle(AngleMode::Edit, angles("0", "100", "100")));
    ASSERT_TRUE(editor.ok());
    const auto written = platform::readLines(project() / "Glasstp.INP");
    // Ten values stay, the eleventh is the edited 0, and the twelfth field is written empty: the
    // 25 beyond the count is not carried along.
    EXPECT_EQ(written[1], "80\t75\t70\t65\t60\t55\t50\t45\t40\t35\t0\t\t");
}

}  // namespace
