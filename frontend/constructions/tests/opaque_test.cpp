// The opaque-material library: numbers, the read-only standard block, the
// reference check against the walls, the field checks and the file.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frontend/constructions/opaque_editor.h"

using namespace zomar;
using namespace zomar::constructions;

namespace {

// The editor is a member, so it exists before a test body runs. A library file the body writes
// therefore reaches it only through load(), which has to follow writeLines(). GoogleTest builds a
// new fixture for each test, so rows and answers do not carry over.
class Opaque : public constructiontest::Project {
  protected:
    OpaqueEditor editor{state, prompter};

    // The values stay text exactly as typed, so a test can hand in blanks, a comma or letters and
    // leave the parsing to the field checks.
    static OpaqueForm form(const std::string& name, const std::string& k, const std::string& c,
                           const std::string& rho) {
        OpaqueForm f;
        f[OpaqueField::Mtrl] = name;
        f[OpaqueField::Conduct] = k;
        f[OpaqueField::Heat] = c;
        f[OpaqueField::Density] = rho;
        return f;
    }
    // Finds a row by the text of its number column and gives -1 when there is none. Row and number
    // part at the first gap: after 47 standard lines, 48, 49 and 51, number 51 sits on row 49.
    int rowOf(const std::string& number) const {
        for (size_t r = 0; r < editor.rows().size(); ++r)
            if (editor.rows()[r][0] == number) return static_cast<int>(r);
        return -1;
    }
};

TEST_F(Opaque, ANewMaterialTakesTheLowestFreeNumberAndTheFileStaysInNumberOrder) {
    auto lines = constructiontest::standardMaterials();
    lines.push_back("48\tCork\t0.045\t0.5\t120");
    lines.push_back("49\tFoam\t0.03\t0.4\t30");
    // The gap at 50 tells the lowest free number from the highest plus one, which would be 52.
    lines.push_back("51\tClay\t0.8\t0.25\t1500");
    writeLines("OPAQUE.LIB", lines);
    ASSERT_TRUE(editor.load());
    // startAdd() only proposes a number. The row comes into being in confirmAdd(), which is handed
    // the number again together with the values.
    const auto number = editor.startAdd();
    ASSERT_EQ(number, 50);
    // The blanks around the name are there on purpose: the line expected in the file has none.
    ASSERT_TRUE(editor.confirmAdd(50, form(" Straw bale ", "0.06", "0.5", "100")));
    // Rows count from zero: 1 to 47 lie on rows 0 to 46, 48 and 49 on rows 47 and 48, so 50 is on
    // row 49 and moves 51 to row 50.
    EXPECT_EQ(editor.currentRow(), 49);
    ASSERT_TRUE(editor.ok());
    // The 47 standard lines, then 48, 49, the new 50 between them and 51.
    const auto written = platform::readLines(project() / "OPAQUE.LIB");
    ASSERT_EQ(written.size(), 51u);
    EXPECT_EQ(written[47], "48\tCork\t0.045\t0.5\t120");
    EXPECT_EQ(written[48], "49\tFoam\t0.03\t0.4\t30");
    EXPECT_EQ(written[49], "50\tStraw bale\t0.06\t0.5\t100");
    EXPECT_EQ(written[50], "51\tClay\t0.8\t0.25\t1500");
    // The raw text shows the line ending, which the lines compared above do not contain. The first
    // line has 26 characters, and CR LF makes 28.
    EXPECT_EQ(read("OPAQUE.LIB").substr(0, 28), "1\tStandard 1\t1.0\t0.25\t1000\r\n");
}

TEST_F(Opaque, TheFirstUserNumberIs48WhateverTheStandardBlockHolds) {
    // An empty block, one that ends at 45 and a full one. With 45 the numbers 46 and 47 are
    // unused, yet they are not offered, because user numbers start at 48.
    for (int last : {0, 45, 47}) {
        auto lines = constructiontest::standardMaterials(last);
        writeLines("OPAQUE.LIB", lines);
        OpaqueEditor e(state, prompter);
        ASSERT_TRUE(e.load());
        EXPECT_EQ(e.startAdd(), 48) << last << " standard materials";
    }
}

TEST_F(Opaque, AMissingLibraryOpensEmptyAndItsFirstMaterialWritesOneLine) {
    ASSERT_TRUE(editor.load());
    EXPECT_TRUE(editor.rows().empty());
    EXPECT_EQ(editor.currentRow(), -1);
    EXPECT_FALSE(editor.canEditCurrent());
    // No answer is queued here, and the empty message list at the end of the test confirms that
    // neither this call nor the missing file brought up a box.
    EXPECT_TRUE(editor.cancel()) << "nothing changed: no question";
    ASSERT_EQ(editor.startAdd(), 48);
    ASSERT_TRUE(editor.confirmAdd(48, form("Foam", "0.03", "0.4", "30")));
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(read("OPAQUE.LIB"), "48\tFoam\t0.03\t0.4\t30\r\n");
    EXPECT_TRUE(messages().empty());
}

TEST_F(Opaque, StandardRowsCanNeitherBeChangedNorDeleted) {
    auto lines = constructiontest::standardMaterials();
    lines.push_back("48\tCork\t0.045\t0.5\t120");
    writeLines("OPAQUE.LIB", lines);
    ASSERT_TRUE(editor.load());
    // The first and the last row of the standard block, numbers 1 and 47. The values given to
    // confirmEdit() pass the field checks, so the refusal comes from the row alone.
    for (int row : {0, 46}) {
        editor.setCurrentRow(row);
        EXPECT_FALSE(editor.canEditCurrent());
        EXPECT_FALSE(editor.confirmEdit(form("x", "1", "1", "1")));
        EXPECT_FALSE(editor.deleteCurrent());
    }
    // Number 48, the first row that belongs to the user.
    editor.setCurrentRow(47);
    EXPECT_TRUE(editor.canEditCurrent());
    ASSERT_TRUE(editor.confirmEdit(form("Cork board", "0.04", "0.5", "110")));
    EXPECT_EQ(editor.rows()[47], (OpaqueRow{"48", "Cork board", "0.04", "0.5", "110"}));
    EXPECT_EQ(editor.rows().size(), 48u);
}

TEST_F(Opaque, AFullUserRangeDisablesAddUntilANumberIsFreed) {
    auto lines = constructiontest::standardMaterials();
    // 48 to 200 are 153 materials, which with the 47 standard ones fill the table of 200 rows.
    for (int n = 48; n <= 200; ++n)
        lines.push_back(std::to_string(n) + "\tM" + std::to_string(n) + "\t1\t1\t1");
    writeLines("OPAQUE.LIB", lines);
    ASSERT_TRUE(editor.load());
    EXPECT_FALSE(editor.canAdd());
    // canAdd() answers silently, while startAdd() returns no number and tells the user why. The
    // single message expected below holds both to that.
    EXPECT_FALSE(editor.startAdd());
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Error message|Maximum number of opaque materials exceeded"});
    editor.setCurrentRow(rowOf("100"));
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(editor.deleteCurrent());
    EXPECT_TRUE(editor.canAdd());
    // The other materials keep their numbers after a deletion, so the gap left at 100 is the only
    // free number.
    EXPECT_EQ(editor.startAdd(), 100);
}

TEST_F(Opaque, AMaterialOfASavedOrAnOpenWallCannotBeDeleted) {
    auto lines = constructiontest::standardMaterials();
    for (const char* n : {"48", "49", "51"}) lines.push_back(std::string(n) + "\tM\t1\t1\t1");
    writeLines("OPAQUE.LIB", lines);
    // A wall is a line with number and name, followed by layer lines that begin with a TAB and
    // give material number and thickness. Material 48 is used by this saved wall.
    writeLines("WALLS.LIB", {"1\tOuter", "\t3\t120", "\t48\t100"});
    ASSERT_TRUE(editor.load());
    // Stands in for a walls editor that holds layers not yet in WALLS.LIB. Material 49 occurs only
    // there, so the file alone would not protect it.
    editor.usedByOpenWalls = [](const std::string& n) { return n == "49"; };

    for (const char* used : {"48", "49"}) {
        // Without clearing, the second pass would also see the message of the first.
        prompter.shown.clear();
        editor.setCurrentRow(rowOf(used));
        EXPECT_FALSE(editor.deleteCurrent()) << used;
        EXPECT_EQ(messages(),
                  std::vector<std::string>{
                      "Delete |The material is referenced in a wall and can not be deleted "})
            << used;
    }
    prompter.shown.clear();
    editor.setCurrentRow(rowOf("51"));
    EXPECT_FALSE(editor.deleteCurrent());  // no answer: the question's default, No
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Delete |Do you want to delete the material type 51  ?"});
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(editor.deleteCurrent());
    EXPECT_EQ(rowOf("51"), -1);
    // There were 50 rows, 47 standard and three of the user. Deleting row 49 leaves 49 rows, the
    // last of which is row 48.
    EXPECT_EQ(editor.currentRow(), 48) << "the last row becomes current";
    EXPECT_TRUE(editor.changed());
}

TEST_F(Opaque, TheFieldChecksListEveryFailureWithTheRangeInSignedNumberForm) {
    // The limits are written with a blank in the place of the sign and without a zero before the
    // point, hence " .01". The closing CR lets several failures follow one another in one message.
    const std::string conductLine = "Conduct must be a value ( .01 -  500)\r";
    // Both limits belong to the range: 0.01 and 500 pass, 0 and 501 do not. Blanks around a number
    // are ignored.
    const std::vector<std::pair<std::string, bool>> conductivities = {
        {"0", false}, {"501", false}, {"abc", false}, {"0,5", false},
        {"", false},  {"0.01", true}, {"500", true},  {" 1.7 ", true}};
    for (const auto& [k, passes] : conductivities) {
        const OpaqueCheck check = checkOpaque(form("Brick", k, "0.23", "1700"));
        EXPECT_EQ(check.passed(), passes) << k;
        if (!passes) {
            // The comma is refused with the rule the user can follow.
            const std::string line =
                k == "0,5"
                    ? "Conduct must be a value ( .01 -  500) - use a decimal point, not a comma\r"
                    : conductLine;
            EXPECT_EQ(check.message, line) << k;
            EXPECT_EQ(check.focus, OpaqueField::Conduct);
        }
    }
    // Every field fails at once: no name, no number, and two values just above their upper limits.
    // The lines come in field order, and the focus goes to the first field that failed.
    const OpaqueCheck all = checkOpaque(form("", "x", "5001", "100001"));
    EXPECT_EQ(all.message, "Name must be set\r" + conductLine +
                               "Sp heat must be a value ( .01 -  5000)\r"
                               "Density must be a value ( .01 -  100000)\r");
    EXPECT_EQ(all.focus, OpaqueField::Mtrl);
    // The columns of OPAQUE.LIB are separated by TABs, so a name holding one would be read back as
    // two columns.
    EXPECT_FALSE(checkOpaque(form("Two\tparts", "1", "1", "1")).passed())
        << "a TAB would split the line";
}

TEST_F(Opaque, AFailedCheckKeepsTheDialogValuesAndChangesNothing) {
    ASSERT_TRUE(editor.load());
    // Filled by confirmAdd() with the field to return to. Only the heat value is wrong here, as 0
    // lies below .01.
    std::optional<OpaqueField> focus;
    EXPECT_FALSE(editor.confirmAdd(48, form("Foam", "1", "0", "30"), &focus));
    EXPECT_EQ(focus, OpaqueField::Heat);
    EXPECT_TRUE(editor.rows().empty());
    EXPECT_FALSE(editor.changed());
    EXPECT_EQ(messages(),
              std::vector<std::string>{"MESSAGE|Sp heat must be a value ( .01 -  5000)\r"});
}

TEST_F(Opaque, TwoMaterialsMayShareANameAndOkRewritesAnUnchangedFileAsItWas) {
    // The number tells materials apart, not the name. The file also has no standard lines, and
    // saving must not add them.
    writeLines("OPAQUE.LIB", {"48\tFoam\t0.03\t0.4\t30", "49\tFoam\t0.035\t0.4\t25"});
    // Taken from the disk after writing, so the comparison covers line endings as well as values.
    const std::string before = read("OPAQUE.LIB");
    ASSERT_TRUE(editor.load());
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(read("OPAQUE.LIB"), before);
}

TEST_F(Opaque, CancelAsksOnlyAfterAChangeAndNoLeavesTheFile) {
    writeLines("OPAQUE.LIB", {"48\tFoam\t0.03\t0.4\t30"});
    const std::string before = read("OPAQUE.LIB");
    ASSERT_TRUE(editor.load());
    // No row is chosen first: load() has already made the first one current, and its number 48 may
    // be edited.
    ASSERT_TRUE(editor.confirmEdit(form("Foam", "0.04", "0.4", "30")));
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(editor.cancel()) << "Cancel keeps the editor open";
    // No lets the window close but does not undo the edit held in the editor, and the last step of
    // this test relies on that.
    prompter.answers = {Answer::No};
    EXPECT_TRUE(editor.cancel());
    EXPECT_EQ(read("OPAQUE.LIB"), before);
    EXPECT_EQ(messages().front(), "Save|Opaque materials\r\rDo you want to save changes ?");
    // The editor still holds 0.04 after the No above, so asking again and answering Yes writes it.
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(editor.cancel());
    EXPECT_EQ(read("OPAQUE.LIB"), "48\tFoam\t0.04\t0.4\t30\r\n");
}

TEST_F(Opaque, SavingCallsTheOpenWallEditorBack) {
    int refilled = 0;
    // The walls editor uses this hook to fill its material list again. It runs once for a
    // successful ok(), even if no material was changed.
    editor.saved = [&] { ++refilled; };
    ASSERT_TRUE(editor.load());
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(refilled, 1);
}

TEST_F(Opaque, AFileThatCannotBeReadOrWrittenIsNamedAndNothingIsLost) {
    // A folder with the name of the file makes reading and writing fail without any change of
    // access rights.
    fs::create_directories(project() / "OPAQUE.LIB");
    EXPECT_FALSE(editor.load()) << "a folder in place of the file";
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find((project() / "OPAQUE.LIB").string()), std::string::npos);

    fs::remove(project() / "OPAQUE.LIB");
    prompter.shown.clear();
    // Loaded while the folder is gone, this editor starts empty and without an error, so the only
    // thing left to fail is the save.
    OpaqueEditor second(state, prompter);
    ASSERT_TRUE(second.load());
    ASSERT_TRUE(second.confirmAdd(48, form("Foam", "0.03", "0.4", "30")));
    fs::create_directories(project() / "OPAQUE.LIB");
    EXPECT_FALSE(second.ok()) << "the editor stays open";
    ASSERT_EQ(messages().size(), 1u);
    // The reason is taken from the standard library, because the wording of system errors differs
    // between platforms.
    EXPECT_NE(messages()[0].find("Cannot write " + (project() / "OPAQUE.LIB").string() + ": " +
                                 std::make_error_code(std::errc::is_a_directory).message() +
                                 "\rNothing was saved."),
              std::string::npos)
        << messages()[0];
    // The new material is still held as unsaved, so the user can try again.
    EXPECT_TRUE(second.changed());
}

TEST_F(Opaque, LinesBeyondTheTableAreToldOnOpeningAndAskedAboutBeforeASave) {
    auto lines = constructiontest::standardMaterials();
    // 48 to 210 are 163 lines, with the standard block 210, which is ten more than the table
    // takes.
    for (int n = 48; n <= 210; ++n) lines.push_back(std::to_string(n) + "\tM\t1\t1\t1");
    writeLines("OPAQUE.LIB", lines);
    const std::string before = read("OPAQUE.LIB");
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(editor.rows().size(), 200u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("left out"), std::string::npos);
    // Saving would cut those ten lines from the file for good. No stops the save and leaves all
    // 210 lines in place.
    prompter.answers = {Answer::No};
    EXPECT_FALSE(editor.ok());
    EXPECT_EQ(read("OPAQUE.LIB"), before);
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(editor.ok());
    EXPECT_EQ(platform::readLines(project() / "OPAQUE.LIB").size(), 200u);
}

}  // namespace
