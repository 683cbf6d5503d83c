// The wall-construction library: U-values by hand, the wall list and its
// numbers, the reference check against the cases, the layer commands and
// the file.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frontend/constructions/walls_editor.h"
#include "frontend/model/elements.h"

using namespace zomar;
using namespace zomar::constructions;

namespace {

// The columns are layer number, thickness in mm, material number, name, conductivity, specific
// heat and density. Thickness and conductivity are the two that enter the U-value, so the others
// hold fillers.
LayerRow layer(const std::string& thickness, const std::string& conductivity) {
    return {"", thickness, "1", "M", conductivity, "1", "1"};
}

TEST(WallUValue, FollowsTheResistancesOfItsLayersPlusTheFilms) {
    // The comma flag changes only the decimal sign of the result. The rows keep the point, as the
    // last case shows with 0.04 in and 0,193 out.
    struct Case {
        std::vector<LayerRow> rows;
        bool comma;
        const char* text;
    };
    const std::vector<Case> cases = {
        // 1 / (0.17 + 0.2 / 0.04) = 1 / 5.17 = 0.19342
        {{layer("200", "0.04")}, false, "0.193"},
        // 1 / (0.17 + 0.15 / 1.7 + 0.1 / 0.04) = 1 / 2.75824 = 0.36255
        {{layer("150", "1.7"), layer("100", "0.04")}, false, "0.363"},
        // no layer: 1 / 0.17
        {{}, false, "5.882"},
        // a layer without a known conductivity adds nothing: 1 / (0.17 + 0.15 / 1.7)
        {{layer("150", "1.7"), layer("100", "")}, false, "3.872"},
        {{layer("200", "0.04")}, true, "0,193"},
    };
    // The expected text doubles as the label of a failure, since the cases have no names.
    for (const Case& c : cases) EXPECT_EQ(wallUValueText(c.rows, c.comma), c.text) << c.text;
}

TEST(WallEntries, TwoDigitNumbersSortTheListWithWall100BetweenTenAndEleven) {
    EXPECT_EQ(wallEntry(7, "Outer wall"), "07| Outer wall");
    EXPECT_EQ(wallEntryNumber("07| Outer wall"), 7);
    std::vector<std::string> entries = {wallEntry(11, "b"), wallEntry(100, "c"),
                                        wallEntry(10, "a")};
    // A plain string comparison would put "100| c" first, because the character 0 sorts before the
    // bar. Sorting by number would put it last. wallEntryBefore() does neither, so it cannot be
    // replaced by the default order.
    std::sort(entries.begin(), entries.end(), wallEntryBefore);
    EXPECT_EQ(entries, (std::vector<std::string>{"10| a", "100| c", "11| b"}));
}

TEST(WallThickness, OneTo99999Millimetres) {
    // An empty text means the value passed. Both limits are allowed, and a number out of range
    // gets another message than text that is no number.
    EXPECT_EQ(checkThickness("1"), "");
    EXPECT_EQ(checkThickness("99999"), "");
    EXPECT_EQ(checkThickness("0.5"), "Thickness value (Min:  1, Max:  99999)\r");
    EXPECT_EQ(checkThickness("thin"), "Thickness must be a value\r");
}

TEST(MaterialList, FixedColumnsCutALongName) {
    // The widths are 3, 21, 8, 6 and 7 characters, each column closed by a bar. The name is filled
    // or cut on the right, while number and values are set to the right.
    EXPECT_EQ(materialEntry({"6", "Mineral wool", "0.04", "0.24", "50"}),
              "  6|Mineral wool         |    0.04|  0.24|     50|");
    EXPECT_EQ(materialEntry({"48", "A name much longer than the column", "0.04", "0.24", "50"}),
              " 48|A name much longer th|    0.04|  0.24|     50|");
}

// Gives each test a project with three materials whose numbers 1, 6 and 8 differ from their list
// positions 0, 1 and 2. A mix-up of number and position therefore shows.
class Walls : public constructiontest::Project {
  protected:
    // The editor member is already constructed when this body writes the library. That is early
    // enough, as the tests call load() later.
    Walls() {
        writeLines("OPAQUE.LIB", {"1\tConcrete\t1.7\t0.24\t2300", "6\tMineral wool\t0.04\t0.24\t50",
                                  "8\tGypsum board\t0.22\t0.30\t900"});
    }
    // Answers the next value inputs with VALUES in turn.
    void type(std::initializer_list<std::string> values) {
        // Values are added behind those still waiting, so two in one call serve an input that
        // refuses the first and asks again.
        for (const auto& v : values) prompter.values.push_back(v);
    }
    // Gives the position of a wall in the sorted list, or -1. Positions shift with each deletion
    // and insertion, so the tests look them up by number each time.
    int entryOf(int number) const {
        for (size_t i = 0; i < editor.entries().size(); ++i)
            if (wallEntryNumber(editor.entries()[i]) == number) return static_cast<int>(i);
        return -1;
    }
    // Reads one column from top to bottom: 0 is the layer number, 1 the thickness and 2 the
    // material number.
    std::vector<std::string> layerColumn(int column) const {
        std::vector<std::string> out;
        for (const LayerRow& r : editor.layerRows()) out.push_back(r[static_cast<size_t>(column)]);
        return out;
    }

    WallsEditor editor{state, prompter};
};

TEST_F(Walls, ALayerOfAMissingMaterialKeepsItsRowAndIsLeftOutOfTheUValue) {
    // Material 99 is not in the library, and it lies between two known layers so that a dropped
    // row would shift the third.
    writeLines("WALLS.LIB", {"1\tOuter", "\t1\t150", "\t99\t20", "\t6\t100"});
    ASSERT_TRUE(editor.load());
    ASSERT_EQ(editor.layerRows().size(), 3u);
    EXPECT_EQ(editor.layerRows()[1], (LayerRow{"2", "20", "99", "", "", "", ""}));
    EXPECT_EQ(editor.layerRows()[2],
              (LayerRow{"3", "100", "6", "Mineral wool", "0.04", "0.24", "50"}));
    // The same as for the two known layers alone, 1 / (0.17 + 0.15 / 1.7 + 0.1 / 0.04).
    EXPECT_EQ(editor.uValue(), "0.363");
    // Row r is layer r: deleting row 3 deletes the mineral wool, not the layer after the gap.
    editor.setCurrentLayer(2);
    editor.deleteLayer();
    EXPECT_EQ(layerColumn(2), (std::vector<std::string>{"1", "99"}));
    EXPECT_EQ(editor.caption(), "Walls / Floors / Roofs / Doors (Outer)");
}

TEST_F(Walls, AWallUsedByAnyCaseCannotBeDeletedAndDeletingFreesItsNumber) {
    writeLines("WALLS.LIB", {"1\tA", "\t1\t100", "2\tB", "\t1\t100", "3\tC", "\t1\t100", "4\tD",
                             "\t1\t100", "5\tE", "\t1\t100"});
    registerCases({"case1", "case2"});
    // Walls 2 and 1 are main walls and wall 4 is a hole wall, so both fields and both cases have
    // to be searched. "04" must count as wall 4, which rules out comparing the texts. Wall 3 is
    // the only one above 2 and below 5 that is free to go.
    writeElement("case1", "South", {{kFieldMainWall, "2"}, {kFieldHoleWall, "0"}});
    writeElement("case2", "West", {{kFieldMainWall, "1"}, {kFieldHoleWall, "04"}});
    ASSERT_TRUE(editor.load());
    for (int used : {2, 4}) {
        prompter.shown.clear();
        ASSERT_TRUE(editor.selectEntry(entryOf(used)));
        editor.deleteWall();
        EXPECT_EQ(messages(),
                  std::vector<std::string>{"Walls/Floors/Roofs/Doors- Check|The wall is referenced "
                                           "in a surface and can not be deleted"})
            << used;
    }
    // The flags are one character for each program, a dash for unmarked and an X for marked.
    EXPECT_EQ(flags("case1"), "------") << "a refused deletion saves nothing";

    ASSERT_TRUE(editor.selectEntry(entryOf(3)));
    prompter.shown.clear();
    prompter.answers = {Answer::Yes};
    editor.deleteWall();
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Delete wall|Do you want to delete the wall type 3?"});
    EXPECT_EQ(editor.entries(), (std::vector<std::string>{"01| A", "02| B", "04| D", "05| E"}));
    EXPECT_EQ(editor.shownWall(), 1) << "the first wall is shown";
    // Saved at once, every case marked for all six programs.
    EXPECT_EQ(platform::readLines(project() / "WALLS.LIB").size(), 8u);
    EXPECT_EQ(flags("case1"), "XXXXXX");
    EXPECT_EQ(flags("case2"), "XXXXXX");

    type({"F"});
    editor.addWall();
    EXPECT_EQ(editor.shownWall(), 3) << "the lowest free number";
    // The list is sorted, so the new wall goes between 02 and 04 and not to the end.
    EXPECT_EQ(editor.entries()[2], "03| F");
}

TEST_F(Walls, NoToTheDeleteQuestionStillSavesAndMarks) {
    writeLines("WALLS.LIB", {"1\tA", "\t1\t100"});
    registerCases({"case1"});
    ASSERT_TRUE(editor.load());
    editor.deleteWall();  // no answer: the question's default, No
    EXPECT_EQ(editor.entries().size(), 1u);
    // Saving and marking follow the question whatever the answer. Only the refusal for a wall in
    // use, tested above, ends the command before them.
    EXPECT_EQ(flags("case1"), "XXXXXX");
}

TEST_F(Walls, ANewWallMustGetALayerBeforeTheListLetsItGo) {
    writeLines("WALLS.LIB", {"1\tA", "\t1\t100"});
    ASSERT_TRUE(editor.load());
    type({"Inner"});
    editor.addWall();
    ASSERT_EQ(editor.shownWall(), 2);
    // Without layers only the film resistances remain, 1 / 0.17.
    EXPECT_EQ(editor.uValue(), "5.882");
    prompter.shown.clear();
    EXPECT_FALSE(editor.selectEntry(entryOf(1)));
    EXPECT_EQ(editor.shownWall(), 2);
    // The highlight must stay with the wall shown, or list and layers would speak of different
    // walls.
    EXPECT_EQ(editor.selectedEntry(), entryOf(2));
    // The editor knows no widgets. It leaves this request behind, and the dialog collects it in
    // refresh() to put the focus on the button that adds a layer.
    EXPECT_TRUE(editor.takeAddLayerFocus());
    EXPECT_EQ(
        messages(),
        std::vector<std::string>{
            "Walls / Floors / Roofs / Doors - Check|There must be at least one layer in the wall"});
    EXPECT_FALSE(editor.ok());
    type({"Copy"});
    editor.copyWall();
    EXPECT_EQ(editor.entries().size(), 2u) << "a wall without layers is not copied";
}

TEST_F(Walls, NamesAreUniqueAsTypedLetterCaseCounting) {
    writeLines("WALLS.LIB", {"1\tOuter", "\t1\t100"});
    ASSERT_TRUE(editor.load());
    type({"Outer"});
    editor.addWall();
    // The wall's own present name counts as taken too, so renaming it to the same text is refused.
    type({"Outer"});
    editor.renameWall();
    // The two texts are not alike: the one for adding has a blank before the dash, the one for
    // renaming has a blank at the end.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Walls/Floors/Roofs/Doors - Check|A wall with the same name already exists",
                  "Walls/Floors/Roofs/Doors- Check|A wall with the same name already exists "}));
    EXPECT_EQ(editor.entries(), std::vector<std::string>{"01| Outer"});
    type({"outer"});
    editor.renameWall();
    EXPECT_EQ(editor.entries(), std::vector<std::string>{"01| outer"});
    EXPECT_TRUE(editor.changed());
    // A name longer than 16 characters is refused and asked again, not cut.
    type({"A name of many words", "Many words"});
    // The first name has 20 characters and is refused, the second has 10 and is taken.
    editor.copyWall();
    EXPECT_EQ(messages().back(), "MESSAGE|Input must be at most 16 characters long");
    EXPECT_EQ(editor.entries().back(), "02| Many words");
}

TEST_F(Walls, PickedLayersAreAppendedOrInsertedAndRenumbered) {
    writeLines("WALLS.LIB", {"1\tOuter", "\t1\t150", "\t6\t100"});
    registerCases({"case1"});
    ASSERT_TRUE(editor.load());
    ASSERT_EQ(editor.materialList().size(), 3u);

    editor.openPicker(PickMode::Add);
    EXPECT_TRUE(editor.pickerOpen());
    // Add is off while the list is open, since it is already adding.
    EXPECT_FALSE(editor.buttons().addLayer);
    type({"12.5"});
    ASSERT_TRUE(editor.pick(2));  // gypsum board after the last layer
    EXPECT_EQ(layerColumn(2), (std::vector<std::string>{"1", "6", "8"}));
    EXPECT_EQ(layerColumn(0), (std::vector<std::string>{"1", "2", "3"}));
    editor.closePicker();
    EXPECT_EQ(flags("case1"), "XXXXXX") << "closing the list saves and marks";

    // Layer 1 is the mineral wool. Insert puts the new layer in front of the current one, so the
    // concrete lands between the old concrete and the wool.
    editor.setCurrentLayer(1);
    editor.openPicker(PickMode::Insert);
    type({"0.5", "20"});  // the value input refuses 0.5 and asks again
    // The argument is the position in the material list, here concrete, and not the material
    // number.
    ASSERT_TRUE(editor.pick(0));
    EXPECT_EQ(layerColumn(2), (std::vector<std::string>{"1", "1", "6", "8"}));
    EXPECT_EQ(layerColumn(1), (std::vector<std::string>{"150", "20", "100", "12.5"}));
    EXPECT_EQ(layerColumn(0), (std::vector<std::string>{"1", "2", "3", "4"}));
    editor.closePicker();
    EXPECT_EQ(read("WALLS.LIB"), "1\tOuter\r\n\t1\t150\r\n\t1\t20\r\n\t6\t100\r\n\t8\t12.5\r\n");

    editor.setCurrentLayer(1);
    // This takes out the inserted concrete again. No answer is queued, and the file already lacks
    // the layer afterwards without ok().
    editor.deleteLayer();
    EXPECT_EQ(layerColumn(2), (std::vector<std::string>{"1", "6", "8"}));
    EXPECT_EQ(layerColumn(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(read("WALLS.LIB"), "1\tOuter\r\n\t1\t150\r\n\t6\t100\r\n\t8\t12.5\r\n");
}

TEST_F(Walls, TheTwentiethLayerClosesTheListAndCopiesKeepTheLimit) {
    writeLines("WALLS.LIB", {"1\tOuter", "\t1\t150"});
    ASSERT_TRUE(editor.load());
    editor.openPicker(PickMode::Add);
    // The file brings the first layer, so nineteen picks fill the wall. The last one closes the
    // list by itself, without closePicker().
    for (int k = 2; k <= 20; ++k) {
        type({"10"});
        ASSERT_TRUE(editor.pick(1)) << k;
    }
    EXPECT_FALSE(editor.pickerOpen());
    EXPECT_FALSE(editor.buttons().addLayer);
    EXPECT_FALSE(editor.buttons().insertLayer);
    EXPECT_TRUE(editor.buttons().deleteLayer);
    EXPECT_EQ(editor.layerRows().size(), 20u);
    // The U-value is that of the twenty layers: 1 / (0.17 + 0.15 / 1.7 + 19 x
    // 0.01 / 0.04) = 0.1997. The list closed without a save.
    EXPECT_EQ(editor.uValue(), "0.200");
    EXPECT_EQ(read("WALLS.LIB"), "1\tOuter\r\n\t1\t150\r\n");
    type({"Copy"});
    editor.copyWall();
    ASSERT_EQ(editor.shownWall(), 2);
    // The copy has taken over all twenty layers, so it is as full as its source. Deleting one
    // makes room and turns both buttons on again.
    EXPECT_FALSE(editor.buttons().addLayer);
    editor.deleteLayer();
    EXPECT_TRUE(editor.buttons().addLayer);
    EXPECT_TRUE(editor.buttons().insertLayer);
}

TEST_F(Walls, DeletingTheOnlyLayerWarnsAndDoesNotSave) {
    writeLines("WALLS.LIB", {"1\tOuter", "\t1\t150"});
    const std::string before = read("WALLS.LIB");
    ASSERT_TRUE(editor.load());
    editor.deleteLayer();
    EXPECT_EQ(
        messages(),
        std::vector<std::string>{
            "Walls / Floors / Roofs / Doors - Check|There must be at least one layer in the wall"});
    // The editor now shows a wall without layers while the file keeps the last valid state.
    EXPECT_EQ(read("WALLS.LIB"), before);
    EXPECT_FALSE(editor.buttons().deleteLayer);
}

TEST_F(Walls, EditingAThicknessReadsTheFileAgainIntoEmptiedTables) {
    writeLines("WALLS.LIB", {"1\tOuter", "\t1\t150", "\t6\t100"});
    ASSERT_TRUE(editor.load());
    type({"Memory"});
    // The copy is not saved, which is what makes the next command ask before it reads the file.
    editor.copyWall();
    ASSERT_EQ(editor.shownWall(), 2);
    // No to the save question: the copy that exists only in memory drops
    // out, the first wall is shown and the command ends there.
    prompter.shown.clear();
    prompter.answers = {Answer::No};
    editor.editThickness();
    EXPECT_EQ(editor.entries(), std::vector<std::string>{"01| Outer"});
    EXPECT_EQ(editor.shownWall(), 1);
    EXPECT_FALSE(editor.changed());
    // The one box shown is the save question.
    ASSERT_EQ(prompter.shown.size(), 1u) << "no thickness is asked";

    // With the wall in the file: the thickness of the current layer changes
    // and the U-value follows, 1 / (0.17 + 0.15 / 1.7 + 0.2 / 0.04) = 0.190.
    editor.setCurrentLayer(1);
    // Nothing is unsaved any more, so the queued value goes straight to the thickness input.
    type({"200"});
    editor.editThickness();
    EXPECT_EQ(editor.layerRows()[1][1], "200");
    EXPECT_EQ(editor.uValue(), "0.190");
    // Unlike deleting a layer, a new thickness is only held in memory until ok() writes it.
    EXPECT_TRUE(editor.changed());
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(read("WALLS.LIB"), "1\tOuter\r\n\t1\t150\r\n\t6\t200\r\n");
}

TEST_F(Walls, TheWallsOfTheTablesTellWhichMaterialsTheyUse) {
    writeLines("WALLS.LIB", {"1\tOuter", "\t1\t150"});
    ASSERT_TRUE(editor.load());
    type({"Copy"});
    editor.copyWall();
    editor.openPicker(PickMode::Add);
    // The gypsum board, number 8, goes into the copy. It is found although neither the copy nor
    // the layer is in the file.
    type({"20"});
    ASSERT_TRUE(editor.pick(2));
    EXPECT_TRUE(editor.usesMaterial("8")) << "held, not saved";
    // Numbers are compared by value, so the leading zero makes no difference.
    EXPECT_TRUE(editor.usesMaterial("01"));
    EXPECT_FALSE(editor.usesMaterial("6"));
}

TEST_F(Walls, AHundredWallsDisableAddAndCopy) {
    std::vector<std::string> lines;
    // One hundred walls is the limit for adding and copying.
    for (int n = 1; n <= 100; ++n) {
        lines.push_back(std::to_string(n) + "\tW" + std::to_string(n));
        lines.push_back("\t1\t100");
    }
    writeLines("WALLS.LIB", lines);
    ASSERT_TRUE(editor.load());
    EXPECT_FALSE(editor.buttons().addWall);
    EXPECT_FALSE(editor.buttons().copyWall);
    // Entries 01 to 10 take positions 0 to 9, and 100 follows them before 11.
    EXPECT_EQ(editor.entries()[10], "100| W100");
    prompter.answers = {Answer::Yes};
    // load() shows the first wall, so this deletes wall 1 and leaves 99.
    editor.deleteWall();
    EXPECT_TRUE(editor.buttons().addWall);
    EXPECT_TRUE(editor.buttons().copyWall);
}

TEST_F(Walls, CancelAsksAfterAChangeAndYesStillNeedsALayer) {
    writeLines("WALLS.LIB", {"1\tOuter", "\t1\t150"});
    ASSERT_TRUE(editor.load());
    EXPECT_TRUE(editor.cancel());
    type({"Empty"});
    editor.addWall();
    prompter.shown.clear();
    // Yes tries to save, and the save is refused because the new wall has no layer. cancel() then
    // returns false, which keeps the editor open.
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(editor.cancel());
    EXPECT_EQ(messages().front(), "Save|WALLS\r\rDo you want to save changes ?");
    // No is the way out with an unfinished wall, and the file stays as it was.
    prompter.answers = {Answer::No};
    EXPECT_TRUE(editor.cancel());
    EXPECT_EQ(read("WALLS.LIB"), "1\tOuter\r\n\t1\t150\r\n");
}

}  // namespace
