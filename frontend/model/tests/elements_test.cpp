/*
 * Checks that the element table survives the way to SURFACE.INP and back, and that the full reader
 * and the reader of the sides alone agree on the same file. A record is 30 lines, the name and 29
 * fields each behind a TAB, and most expected line numbers follow from that. The tests write
 * either through WriteSurfaceFile or line by line with block(), the latter for input the writer
 * would not produce. Slots and fields count from 1, and what lies beyond ElementCount is neither
 * written nor left over after a read.
 */
#include "frontend/model/elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

using namespace zomar;

// One SURFACE.INP block: the name line, then a TAB and field k on line k + 1.
std::vector<std::string> block(const std::string& name, const std::vector<std::string>& fields) {
    // A field list shorter than a record is filled up with lines holding the TAB alone, so a block
    // always has the full 30 lines.
    std::vector<std::string> out{name};
    for (int k = 1; k <= kElementFields; ++k)
        out.push_back("\t" + (k <= static_cast<int>(fields.size()) ? fields[k - 1] : ""));
    return out;
}

// The two sides are the seventh and eighth field, so six values must stand before them.
std::vector<std::string> sidesFields(const std::string& front, const std::string& back) {
    return {"0", "90", "0", "0", "0", "0", front, back};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

ElementTable threeElements() {
    ElementTable t;
    t.ElementCount = 3;
    const char* names[] = {"", "South", "Roof", "Screen"};
    for (int i = 1; i <= 3; ++i) {
        t.ElementNames[i] = names[i];
        // The value tells its own place: 203 is field 3 of element 2. A field that slips by one
        // line or one record therefore shows up in the comparison.
        for (int k = 1; k <= kElementFields; ++k) t.ElementData[i][k] = std::to_string(i * 100 + k);
    }
    t.ElementData[2][16] = "";  // optical fields left empty stay empty
    t.ElementData[2][18] = "";
    t.ElementData[3][kFieldMainWall] = "0";
    return t;
}

class SurfaceFile : public zomar::testing::TempDirTest {};

TEST_F(SurfaceFile, ThreeElementsGiveNinetyCrLfLinesThatReadBackEqual) {
    ElementTable t = threeElements();
    std::string error;
    ASSERT_TRUE(WriteSurfaceFile(dir_, t, &error)) << error;

    std::string bytes = read(dir_ / "SURFACE.INP");
    // 3 records of 30 lines. The line end after the last field must not count as one more, empty
    // line.
    auto lines = platform::splitLines(bytes);
    ASSERT_EQ(lines.size(), 90u);
    std::size_t crlf = 0;
    // Counts the line ends by stepping past each pair found; together with the 90 lines this shows
    // that no line end lacks its CR.
    for (std::size_t p = 0; (p = bytes.find("\r\n", p)) != std::string::npos; p += 2) ++crlf;
    EXPECT_EQ(crlf, 90u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "every line ends with CR LF";
    EXPECT_EQ(lines[0], "South");
    EXPECT_EQ(lines[1], "\t101");
    EXPECT_EQ(lines[30], "Roof");
    EXPECT_EQ(lines[30 + 16], "\t") << "an empty field is a line holding the TAB alone";
    EXPECT_EQ(lines[89], "\t329");

    ElementTable back;
    EXPECT_EQ(ReadSurfaces(dir_, back), ReadOutcome::Read);
    EXPECT_EQ(back.ElementCount, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(back.ElementNames[i], t.ElementNames[i]);
        for (int k = 1; k <= kElementFields; ++k)
            EXPECT_EQ(back.ElementData[i][k], t.ElementData[i][k]) << i << "," << k;
    }
}

TEST_F(SurfaceFile, AnEmptyTableGivesAnEmptyFileAndReadsBackEmpty) {
    // Old content shows that writing an empty table replaces the file. The result is a file of no
    // bytes, which reads as Read with no elements, in contrast to a missing file.
    write(dir_ / "SURFACE.INP", "old content\r\n");
    ElementTable empty;
    ASSERT_TRUE(WriteSurfaceFile(dir_, empty));
    EXPECT_EQ(read(dir_ / "SURFACE.INP"), "");
    ElementTable back;
    back.ElementNames[2] = "stale";
    EXPECT_EQ(ReadSurfaces(dir_, back), ReadOutcome::Read);
    EXPECT_EQ(back.ElementCount, 0);
    EXPECT_EQ(back.ElementNames[2], "") << "slots beyond the count are emptied";
}

TEST_F(SurfaceFile, BlanksAroundNamesAndFieldsAreNotWritten) {
    ElementTable t;
    t.ElementCount = 1;
    t.ElementNames[1] = "  Wall 1 ";
    t.ElementData[1][1] = " 2 ";
    ASSERT_TRUE(WriteSurfaceFile(dir_, t));
    auto l = lines(dir_ / "SURFACE.INP");
    ASSERT_EQ(l.size(), 30u);
    EXPECT_EQ(l[0], "Wall 1");
    EXPECT_EQ(l[1], "\t2");
}

TEST_F(SurfaceFile, OnlySlotsUpToTheCountAreWritten) {
    ElementTable t = threeElements();
    // Lowering the count is enough to drop the last element: 2 records of 30 lines are written
    // although slot 3 is still filled.
    t.ElementCount = 2;  // slot 3 still holds a name, as after a careless delete
    ASSERT_TRUE(WriteSurfaceFile(dir_, t));
    EXPECT_EQ(lines(dir_ / "SURFACE.INP").size(), 60u);
}

TEST_F(SurfaceFile, AnExistingEntryInAnotherLetterCaseIsWrittenOver) {
    // Needs a file system that tells letter cases apart. A second file beside the old entry would
    // leave two candidates for the next read.
    write(dir_ / "Surface.Inp", "");
    ASSERT_TRUE(WriteSurfaceFile(dir_, threeElements()));
    EXPECT_FALSE(fs::exists(dir_ / "SURFACE.INP"));
    EXPECT_EQ(lines(dir_ / "Surface.Inp").size(), 90u);
    ElementTable back;
    ReadSurfaces(dir_, back);
    EXPECT_EQ(back.ElementCount, 3);
}

TEST_F(SurfaceFile, AFailedWriteIsReportedAndLeavesTheEntryAsItWas) {
    // An entry that cannot be replaced by a file: a directory of that name.
    write(dir_ / "SURFACE.INP" / "keep.txt", "kept");
    std::string error;
    EXPECT_FALSE(WriteSurfaceFile(dir_, threeElements(), &error));
    EXPECT_NE(error.find("SURFACE.INP"), std::string::npos) << error;
    EXPECT_EQ(read(dir_ / "SURFACE.INP" / "keep.txt"), "kept");
}

TEST_F(SurfaceFile, MissingFileGivesNoElementsAndAClearedFirstSlot) {
    ElementTable t = threeElements();
    // The table was full before, so a missing file clears it rather than leaving it. Slot 1 then
    // has the form that ClearElement gives: "0" in fields 1, 4, 5 and 6, the rest empty.
    EXPECT_EQ(ReadSurfaces(dir_, t), ReadOutcome::Missing);
    EXPECT_EQ(t.ElementCount, 0);
    EXPECT_EQ(t.ElementNames[1], "");
    EXPECT_EQ(t.ElementData[1][1], "0");
    EXPECT_EQ(t.ElementData[1][4], "0");
    EXPECT_EQ(t.ElementData[1][7], "");
    EXPECT_EQ(t.ElementNames[3], "");
    ElementSides s;
    s.count = 5;
    EXPECT_EQ(ReadElementSides(dir_, s), ReadOutcome::Missing);
    EXPECT_EQ(s.count, 0);
}

TEST_F(SurfaceFile, BothReadersAgreeOnBlankLinesShortRecordsAndMissingTabs) {
    std::vector<std::string> file;
    append(file, block("A", sidesFields("1", "0")));
    // Blank lines count as nothing only between records; inside a record an empty line would stand
    // for a field. Taking one as a name would shift the records after it.
    file.push_back("");  // a blank line between records
    file.push_back("   ");
    auto b = block("B", sidesFields("2", "-1"));
    // b[0] is the name, so b[k] is the line of field k.
    b[3] = "no tab here";  // field 3 without a TAB
    b[7] = "\t  2  ";      // blanks around the value
    append(file, b);
    // The end of the file closes the record: C counts as the third element with field 1 set and
    // the fields it lacks empty.
    append(file, {"C", "\t4", "\t"});  // cut short by the end of the file
    writeLines(dir_ / "SURFACE.INP", file);

    ElementTable t;
    ElementSides s;
    ASSERT_EQ(ReadSurfaces(dir_, t), ReadOutcome::Read);
    ASSERT_EQ(ReadElementSides(dir_, s), ReadOutcome::Read);
    ASSERT_EQ(t.ElementCount, 3);
    ASSERT_EQ(s.count, 3);
    EXPECT_EQ(t.ElementNames[2], "B");
    EXPECT_EQ(t.ElementData[2][3], "") << "a value line without a TAB yields an empty value";
    EXPECT_EQ(t.ElementData[2][7], "2");
    EXPECT_EQ(t.ElementNames[3], "C");
    EXPECT_EQ(t.ElementData[3][1], "4");
    EXPECT_EQ(t.ElementData[3][7], "");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(s.side[i][1], t.ElementData[i][kFieldFront]) << i;
        EXPECT_EQ(s.side[i][2], t.ElementData[i][kFieldBack]) << i;
    }
    // The loop above would also pass if both readers returned the same wrong text, so one side is
    // checked against its literal value.
    EXPECT_EQ(s.side[2][2], "-1");
}

TEST_F(SurfaceFile, MoreThanAHundredRecordsAreCutAtTheLimit) {
    std::vector<std::string> file;
    // One record more than the table has slots. The two readers must stop at the same place, or
    // the sides would no longer belong to the elements of the table.
    for (int i = 1; i <= 101; ++i)
        append(file, block("E" + std::to_string(i), sidesFields("1", "0")));
    writeLines(dir_ / "SURFACE.INP", file);
    ElementTable t;
    EXPECT_EQ(ReadSurfaces(dir_, t), ReadOutcome::Skipped);
    EXPECT_EQ(t.ElementCount, 100);
    EXPECT_EQ(t.ElementNames[100], "E100");
    ElementSides s;
    EXPECT_EQ(ReadElementSides(dir_, s), ReadOutcome::Skipped);
    EXPECT_EQ(s.count, 100);
    // A full table writes 3000 lines.
    ASSERT_TRUE(WriteSurfaceFile(dir_, t));
    EXPECT_EQ(lines(dir_ / "SURFACE.INP").size(), 3000u);
}

TEST(ElementSlots, ClearElementEmptiesTheSlotAndSetsShapeAndPosition) {
    ElementTable t;
    // Filled with "x" first, so that a field ClearElement does not touch is noticed, whether it
    // should become "0" or empty.
    for (int k = 1; k <= kElementFields; ++k) t.ElementData[4][k] = "x";
    ClearElement(t.ElementData, 4);
    for (int k = 1; k <= kElementFields; ++k) {
        bool zero = k == 1 || k == 4 || k == 5 || k == 6;
        EXPECT_EQ(t.ElementData[4][k], zero ? "0" : "") << k;
    }
}

}  // namespace
