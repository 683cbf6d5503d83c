/*
 * Checks how the library files become tables and how items are then looked up in them. Three ways
 * of choosing a row occur, and mixing them up would point a case at the wrong item: by order in
 * the file (glass, gas, opaque materials, curtains), by the number that opens the line (window
 * types, walls, the older windows), and with a search for the number where the table follows file
 * order. Each test writes a library into dir_, reads it and compares cells. Large tables are
 * mostly created on the heap.
 */
#include "frontend/model/libraries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

using namespace zomar;
using Strings = std::vector<std::string>;

class Libraries : public zomar::testing::TempDirTest {};

// A glass-type record: the header line and three optical lines, each value
// followed by a TAB.
Strings glassRecord(const std::string& name, int angles) {
    // The values tell their place: angle 2 of the three lines is 2, 102 and 202. The header has
    // eight fields, the eighth being the number of angles.
    Strings r;
    r.push_back(name + "\t84\t84\t1\t\t\t\t" + std::to_string(angles) + "\t");
    for (int part = 0; part < 3; ++part) {
        std::string line;
        for (int a = 1; a <= angles; ++a) line += std::to_string(part * 100 + a) + "\t";
        r.push_back(line);
    }
    return r;
}

TEST_F(Libraries, GlassTypesFourLinesPerRecordAndEmptyNamesGiveUpTheirRow) {
    Strings file;
    for (const auto& l : glassRecord("Clear", 11)) file.push_back(l);
    // A dropped record still has to use up its four lines, or its optical values would be read as
    // the header of the next type.
    for (const auto& l : glassRecord(" ", 3)) file.push_back(l);  // no name: dropped
    for (const auto& l : glassRecord("LowE", 2)) file.push_back(l);
    writeLines(dir_ / "GLASSTP.INP", file);

    auto t = std::make_unique<GlassTp>();
    t->NumGlassTypes = 9;
    EXPECT_EQ(ReadGlassTypes(dir_, *t), ReadOutcome::Read);
    ASSERT_EQ(t->NumGlassTypes, 2);
    EXPECT_EQ(t->cell[1][1], "Clear");
    EXPECT_EQ(t->cell[1][2], "84");
    // Columns 1 to 8 are the header. Each optical line then has 15 columns whatever its number of
    // angles: the first starts at 9, the second at 24, the third at 39. With 11 angles the first
    // line ends at column 19.
    EXPECT_EQ(t->cell[1][8], "11");
    EXPECT_EQ(t->cell[1][9], "1");
    EXPECT_EQ(t->cell[1][19], "11");
    EXPECT_EQ(t->cell[1][20], "") << "angles beyond N are empty";
    EXPECT_EQ(t->cell[1][24], "101");
    EXPECT_EQ(t->cell[1][39], "201");
    EXPECT_EQ(t->cell[2][1], "LowE") << "the record after the nameless one takes its row";
    EXPECT_EQ(t->cell[2][10], "2");
    EXPECT_EQ(t->cell[3][1], "");
}

TEST_F(Libraries, GlassTypesLastValueNeedsItsTab) {
    // A value counts only with a TAB behind it: the "2" of the header and the "60" are lost. The
    // optical lines are read even though the number of angles came out empty: column 25 is angle 2
    // of the second line.
    writeLines(dir_ / "Glasstp.INP", {"G\t1\t2\t1\t\t\t\t2", "50\t60", "1\t2\t", "3\t4\t"});
    GlassTp t;
    ReadGlassTypes(dir_, t);
    ASSERT_EQ(t.NumGlassTypes, 1);
    EXPECT_EQ(t.cell[1][8], "") << "field 8 without its TAB reads as empty";
    EXPECT_EQ(t.cell[1][9], "50");
    EXPECT_EQ(t.cell[1][10], "");
    EXPECT_EQ(t.cell[1][25], "2");
}

TEST_F(Libraries, GlassTypesMissingFileResetsTheCount) {
    GlassTp t;
    t.NumGlassTypes = 4;
    EXPECT_EQ(ReadGlassTypes(dir_, t), ReadOutcome::Missing);
    EXPECT_EQ(t.NumGlassTypes, 0);
}

TEST_F(Libraries, GlassTypesBeyondFortyAreLeftOut) {
    Strings file;
    for (int g = 1; g <= 41; ++g)
        for (const auto& l : glassRecord("G" + std::to_string(g), 2)) file.push_back(l);
    // 41 records of four lines: the first 40 are kept in order, and the record left out shows only
    // in the outcome.
    writeLines(dir_ / "GLASSTP.INP", file);
    auto t = std::make_unique<GlassTp>();
    EXPECT_EQ(ReadGlassTypes(dir_, *t), ReadOutcome::Skipped);
    EXPECT_EQ(t->NumGlassTypes, 40);
    EXPECT_EQ(t->cell[40][1], "G40");
}

TEST_F(Libraries, GasTypesOneLinePerType) {
    // The second line ends without a TAB and loses its ninth value. The empty line at the end must
    // not count as a third type.
    writeLines(dir_ / "Gastp.inp", {"Air\t0.0241\t7.6e-5\t1.7e-5\t5e-8\t1.29\t-0.004\t0.72\t0\t",
                                    "Argon\t1\t2\t3\t4\t5\t6\t7\t8", ""});
    GasTp t;
    EXPECT_EQ(ReadGasTypes(dir_, t), ReadOutcome::Read);
    ASSERT_EQ(t.NumGasTypes, 2);
    EXPECT_EQ(t.cell[1][1], "Air");
    EXPECT_EQ(t.cell[1][9], "0");
    EXPECT_EQ(t.cell[2][8], "7");
    EXPECT_EQ(t.cell[2][9], "") << "a value without a following TAB reads as empty";
}

// After number, name and number of panes, each pane has its glass and a Yes/No flag, and between
// two panes stand a number and a gas. In the table, which leaves out the type number, the glass of
// pane p is column 4p - 1 and the gas behind it column 4p + 2: pane 5 is column 19, the second gas
// column 10.
Strings windowTypes() {
    return {
        "1\tDouble\t2\tClear\tNo\t12\tAir\tClear\tYes\t\t\t\t\t\t\t\t\t\t\t",
        "3\tTriple\t3\tClear\tNo\t12\tAir\tLowE\tNo\t16\tArgon\tClear\tNo\t\t\t\t\t\t\t",
        "5\tFive\t5\tA\tNo\t1\tg1\tB\tNo\t2\tg2\tC\tNo\t3\tg3\tD\tNo\t4\tg4\tE\tYes",
        "41\tOutOfRange\t1\tClear\tNo",
    };
}

TEST_F(Libraries, WindowTypesGoToTheRowsOfTheirNumbers) {
    // The numbers 1, 3 and 5 choose the rows, so row 2 stays empty between them. Type 41 is left
    // out and makes the outcome Skipped.
    writeLines(dir_ / "WNDTP.LIB", windowTypes());
    auto t = std::make_unique<WndTp>();
    t->cell[2][1] = "stale";
    EXPECT_EQ(ReadWindowTypes(dir_, *t), ReadOutcome::Skipped);
    EXPECT_EQ(t->cell[2][1], "") << "the table is cleared first";
    EXPECT_EQ(t->cell[1][1], "Double");
    EXPECT_EQ(t->cell[1][2], "2");
    EXPECT_EQ(t->cell[1][3], "Clear");
    EXPECT_EQ(t->cell[1][7], "Clear");
    EXPECT_EQ(t->cell[1][8], "Yes");
    EXPECT_EQ(t->cell[3][10], "Argon");
    EXPECT_EQ(t->cell[5][19], "E");
    EXPECT_EQ(t->cell[5][20], "Yes") << "the fifth pane's flag is the last field of its line";
    // A missing library clears the table too, so types of a project read earlier do not linger.
    EXPECT_EQ(ReadWindowTypes(dir_ / "nowhere", *t), ReadOutcome::Missing);
    EXPECT_EQ(t->cell[1][1], "");
}

TEST_F(Libraries, GlassOrGasIsUnusedOnlyWhenNoWindowTypeNamesItInAnyLetterCase) {
    writeLines(dir_ / "Wndtp.lib", windowTypes());
    auto t = std::make_unique<WndTp>();
    struct Case {
        std::string name;
        int kind;
        bool unused;
    };
    // Kind 1 looks at the glass columns and kind 2 at the gas columns: "Air" is in use as a gas
    // but unused as a glass, and "Clear" the other way round. "E" and "g4" stand in the last pane
    // and the last gap of the widest type, which checks that the search reaches the end of the
    // row.
    const std::vector<Case> cases = {
        {"LowE", 1, false},  {"lowe", 1, false}, {"Argon", 2, false},
        {"argon", 2, false}, {"E", 1, false},    {"g4", 2, false},
        {"Air", 1, true},    {"Clear", 2, true}, {"Unknown", 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsGlassOrGasUnused(dir_, *t, c.name, c.kind), c.unused)
            << c.name << " " << c.kind;
    fs::remove(dir_ / "Wndtp.lib");
    fs::create_directories(dir_ / "Wndtp.lib");
    ReadResult read;
    // The answer is dropped here: the outcome handed back through the last argument is what tells
    // the caller that the library could not be read, and it belongs to any decision to delete an
    // item.
    IsGlassOrGasUnused(dir_, *t, "LowE", 1, &read);
    EXPECT_EQ(read.outcome, ReadOutcome::Unreadable);
}

TEST(AngleColumn, EquallySpacedAnglesWithABlankForTheSign) {
    EXPECT_EQ(FillAngleColumn(0), Strings{});
    EXPECT_EQ(FillAngleColumn(1), Strings{"??"});
    EXPECT_EQ(FillAngleColumn(3), (Strings{" 0", " 45", " 90"}));
    EXPECT_EQ(FillAngleColumn(11),
              (Strings{" 0", " 9", " 18", " 27", " 36", " 45", " 54", " 63", " 72", " 81", " 90"}));
    auto thirteen = FillAngleColumn(13);
    ASSERT_EQ(thirteen.size(), 13u);
    EXPECT_EQ(thirteen[1], " 7.5");
    EXPECT_EQ(thirteen[12], " 90");
}

TEST_F(Libraries, OpaqueMaterialsKeepTheirNumbersForLookUp) {
    // The numbers do not follow the lines: material 47 is in row 2 and material 5 in row 3. A wall
    // layer names the number, so it has to be looked up; the number used as a row would give
    // another material.
    writeLines(dir_ / "OPAQUE.LIB", {"1\tConcrete\t1.7\t0.24\t2300", "47\tWood \t0.14\t0.7\t 500 ",
                                     "5\tBrick\t0.6\t0.23\t1700\textra"});
    auto lib = std::make_unique<OpaqueLib>();
    EXPECT_EQ(ReadOpaqueLib(dir_, *lib), ReadOutcome::Read);
    ASSERT_EQ(lib->NumOpaqueLib, 3);
    EXPECT_EQ(lib->cell[2][2], "Wood");
    EXPECT_EQ(lib->cell[2][5], "500");
    EXPECT_EQ(lib->cell[3][5], "1700\textra") << "column 5 is the rest of the line";
    EXPECT_EQ(FindOpaqueByNumber(*lib, "47"), 2);
    EXPECT_EQ(FindOpaqueByNumber(*lib, "5"), 3) << "by number, not by line position";
    EXPECT_EQ(FindOpaqueByNumber(*lib, "05"), 3);
    // Row 2 exists, but no material has the number 2. The result 0 means not found, which works
    // because rows count from 1.
    EXPECT_EQ(FindOpaqueByNumber(*lib, "2"), 0);
    EXPECT_EQ(FindOpaqueByNumber(*lib, ""), 0);
    EXPECT_EQ(ReadOpaqueLib(dir_ / "none", *lib), ReadOutcome::Missing);
    EXPECT_EQ(lib->NumOpaqueLib, 0);
}

TEST_F(Libraries, WallsByNumberWithTheirLayers) {
    // A line that starts with a number opens a wall, and the lines that start with a TAB are the
    // layers of the wall opened last: material number, then thickness text. Floor has none, so its
    // layer count is 0.
    writeLines(dir_ / "Walls.lib",
               {"1\tOuter wall", "\t1\t200", "\t47\t 50", "2\t Roof ", "\t5\t100", "7\tFloor"});
    auto lib = std::make_unique<WallsLib>();
    lib->WallNames[4] = "caller's";
    // The count is replaced by the highest wall number in the file, 7, although only three walls
    // are there. Code that walks from 1 to NumWalls therefore meets rows the file did not set.
    lib->NumWalls = 99;
    EXPECT_EQ(ReadWallsLib(dir_, *lib), ReadOutcome::Read);
    EXPECT_EQ(lib->NumWalls, 7);
    EXPECT_EQ(lib->WallNames[1], "Outer wall");
    EXPECT_EQ(lib->WallLayerCount[1], 2);
    EXPECT_EQ(lib->WallLayers[1][1][0], "1");
    EXPECT_EQ(lib->WallLayers[1][1][1], "200");
    EXPECT_EQ(lib->WallLayers[1][2][0], "47");
    EXPECT_EQ(lib->WallLayers[1][2][1], " 50") << "layer values are not trimmed";
    EXPECT_EQ(lib->WallNames[2], "Roof");
    EXPECT_EQ(lib->WallLayerCount[2], 1);
    EXPECT_EQ(lib->WallNames[7], "Floor");
    EXPECT_EQ(lib->WallLayerCount[7], 0);
    EXPECT_EQ(lib->WallNames[4], "caller's") << "walls 3 to 6 stay as the caller left them";
}

TEST_F(Libraries, WallLinesTheTablesCannotHoldAreLeftOut) {
    // The first layer comes before any wall, and the next belongs to wall 101, which has no row.
    // Wall 3 after them is still read.
    Strings file = {"\t1\t10", "101\tToo high", "\t1\t10", "3\tMany layers"};
    // One layer more than a wall can hold. The layer's own number is its value, so "20" in place
    // 20 shows that the last one was dropped and not an earlier one.
    for (int k = 1; k <= 21; ++k) file.push_back("\t1\t" + std::to_string(k));
    writeLines(dir_ / "WALLS.LIB", file);
    auto lib = std::make_unique<WallsLib>();
    EXPECT_EQ(ReadWallsLib(dir_, *lib), ReadOutcome::Skipped);
    EXPECT_EQ(lib->NumWalls, 3);
    EXPECT_EQ(lib->WallLayerCount[3], 20);
    EXPECT_EQ(lib->WallLayers[3][20][1], "20");
}

TEST_F(Libraries, CurtainsKeepNumberAndNameBesideTheirValues) {
    // Number and name are kept apart from the values, so cell column 1 is the third field of the
    // line. As with the materials, the row is the place in the file and the number has to be
    // searched for.
    writeLines(dir_ / "MOVEINS.LIB", {"1\tBlind\t10\t30\t0.1", "4\tHeavy curtain\t0\t60\t 0.5 "});
    auto lib = std::make_unique<MoveInsLib>();
    EXPECT_EQ(ReadMoveInsLib(dir_, *lib), ReadOutcome::Read);
    ASSERT_EQ(lib->NumMoveInsLib, 2);
    EXPECT_EQ(lib->cell[2][1], "0");
    EXPECT_EQ(lib->cell[2][2], "60");
    EXPECT_EQ(lib->cell[2][3], "0.5");
    EXPECT_EQ(lib->name[2], "Heavy curtain");
    EXPECT_EQ(FindMoveInsByNumber(*lib, "4"), 2);
    EXPECT_EQ(FindMoveInsByNumber(*lib, "2"), 0) << "line 2 is curtain number 4";
}

TEST_F(Libraries, OlderGlassAndWindowLibraries) {
    // These lines carry no number, so the row is the place in the file. Column 4 is the rest of
    // the line: further TABs stay in it, as in "3\t4".
    writeLines(dir_ / "GLASS.LIB", {"Float\t0.84\t0.84\t 4 ", "Tinted\t1\t2\t3\t4"});
    auto glass = std::make_unique<GlassLib>();
    EXPECT_EQ(ReadGlassLib(dir_, *glass), ReadOutcome::Read);
    ASSERT_EQ(glass->NumGlassLib, 2);
    EXPECT_EQ(glass->cell[1][4], "4");
    EXPECT_EQ(glass->cell[2][4], "3\t4");

    // The first field chooses the row, and TAB lines belong to the type opened last. A sub-line
    // before any type and type 80 with its sub-line have no place, hence Skipped, while type 2
    // between them is kept whole.
    writeLines(dir_ / "WINDS.LIB", {"\torphan sub-line", "2\ta\tb\tc\td", "\t sub 1 ", "\tsub 2",
                                    "80\tx\ty\tz\tw", "\tlost"});
    auto winds = std::make_unique<WindsLib>();
    EXPECT_EQ(ReadWindsLib(dir_, *winds), ReadOutcome::Skipped);
    EXPECT_EQ(winds->cell[2][1], "a");
    EXPECT_EQ(winds->cell[2][4], "d");
    EXPECT_EQ(winds->WindsLineCount[2], 2);
    EXPECT_EQ(winds->WindsLines[2][1], " sub 1") << "the text after the TAB, line trimmed only";
    EXPECT_EQ(winds->WindsLines[2][2], "sub 2");
}

}  // namespace
