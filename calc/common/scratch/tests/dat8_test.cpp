/*
 * Checks the reader, writer and dump of 8.DAT against one small case with two wall types and two
 * elements. Most tests build that case, write it to a temporary file and then look at it either
 * through readDat8 or record by record through UnfReader. The title must be written before the
 * body, which holds the wall count, the walls and the elements. Bad data is told apart by
 * direction: the writer throws std::invalid_argument, the reader zc::FormatError. Files that the
 * writer would not produce are made by cutting its bytes or writing single records by hand.
 */
#include "calc/common/scratch/dat8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "calc/common/scratch/tests/temp_file.h"

namespace fs = std::filesystem;

namespace {

using scratch_test::tempFile;

// Order 2 goes with arrays of 3, 2, 4, 4 and 4 values, and the writer refuses other lengths. The
// elements are filled by position, so their values depend on the order of the fields in
// Dat8Element. The wall refers to wall type 2, counted from 1; the window has 0 there.
zc::Dat8 sample() {
    zc::Dat8 d;
    d.title = "CASE 8    ";
    zc::Dat8Wall massless;  // order 0: the order record alone
    d.walls.push_back(massless);
    zc::Dat8Wall two;
    two.order = 2;
    two.wa1 = {1.5f, 2.25f, 3.125f};
    two.wa2 = {4.5f, 5.5f};
    two.wa3 = {0.1f, 0.2f, 0.3f, 0.4f};
    two.wb1 = {0.11f, 0.12f, 0.13f, 0.14f};
    two.wb2 = {-0.21f, 0.22f, 0.23f, 1e-20f};
    d.walls.push_back(two);
    zc::Dat8Element wall{1, 0.35f, 2, 1, 0, 13.1232f, 9.8424f, 1.570795f, 0.5f, {1, 2, 3}, 1, 0};
    zc::Dat8Element window{6, 2.0f, 0, 0, 3, 3.0f, 4.0f, 0.0f, 0.0f, {-1.5f, 0, 7}, 3, 2.5f};
    d.elements = {wall, window};
    return d;
}

// Compares field by field and exactly, floats included. The size assertions protect the indexing,
// but a failed one leaves only this helper, not the calling test.
void expectEqual(const zc::Dat8& a, const zc::Dat8& b) {
    EXPECT_EQ(a.title, b.title);
    ASSERT_EQ(a.walls.size(), b.walls.size());
    for (std::size_t k = 0; k < a.walls.size(); ++k) {
        EXPECT_EQ(a.walls[k].order, b.walls[k].order) << k;
        EXPECT_EQ(a.walls[k].wa1, b.walls[k].wa1) << k;
        EXPECT_EQ(a.walls[k].wa2, b.walls[k].wa2) << k;
        EXPECT_EQ(a.walls[k].wa3, b.walls[k].wa3) << k;
        EXPECT_EQ(a.walls[k].wb1, b.walls[k].wb1) << k;
        EXPECT_EQ(a.walls[k].wb2, b.walls[k].wb2) << k;
    }
    ASSERT_EQ(a.elements.size(), b.elements.size());
    for (std::size_t k = 0; k < a.elements.size(); ++k) {
        const auto& x = a.elements[k];
        const auto& y = b.elements[k];
        EXPECT_EQ(x.etype, y.etype);
        EXPECT_EQ(x.eu, y.eu);
        EXPECT_EQ(x.wallno, y.wallno);
        EXPECT_EQ(x.hasmi, y.hasmi);
        EXPECT_EQ(x.wintype, y.wintype);
        EXPECT_EQ(x.ewidth, y.ewidth);
        EXPECT_EQ(x.eheight, y.eheight);
        EXPECT_EQ(x.etilt, y.etilt);
        EXPECT_EQ(x.leak, y.leak);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(x.ecorner[c], y.ecorner[c]);
        EXPECT_EQ(x.form, y.form);
        EXPECT_EQ(x.sill, y.sill);
    }
}

void write(const fs::path& file, const zc::Dat8& d) {
    zc::UnfWriter w(file, platform::Durability::remadeByRerun);
    zc::writeDat8Title(w, d.title);
    zc::writeDat8Body(w, d);
    w.close();
}

// Returns the file as raw bytes, record length markers included, so that a test can cut it at a
// chosen byte.
std::string bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Dat8, ReadsBackWhatWasWritten) {
    fs::path file = tempFile("8.DAT");
    zc::Dat8 d = sample();
    write(file, d);
    expectEqual(d, zc::readDat8(file));
}

TEST(Dat8, RecordLayoutIsTitleCountOrdersArraysAndElements) {
    fs::path file = tempFile("8.DAT");
    write(file, sample());
    zc::UnfReader in(file);
    std::vector<std::size_t> sizes;
    while (!in.atEnd()) sizes.push_back(in.next().remaining());
    // title; NWT; order 0; order 2 with WA1 (3), WA2 (2), WA3 (4), WB1 (4), WB2 (4); two elements
    // of 14 items.
    std::vector<std::size_t> expected{10, 4, 4, 4, 12, 8, 16, 16, 16, 56, 56};
    // The sizes are payloads without the markers: three reals of WA1 take 12 bytes, 14 items of an
    // element 56. No count stands before the elements; they run to the end of the file.
    EXPECT_EQ(sizes, expected);
    // The first element record: kind 1 as an integer, then EU as a real.
    zc::UnfReader again(file);
    // Skips the title, the wall count, two orders and the five arrays of the second wall, 1 + 1 +
    // 2 + 5 = 9 records, to land on the first element.
    for (int k = 0; k < 9; ++k) again.next();
    auto rec = again.next();
    EXPECT_EQ(rec.i(), 1);
    EXPECT_FLOAT_EQ(rec.r(), 0.35f);
    EXPECT_EQ(rec.i(), 2);
}

TEST(Dat8, FileWithoutWallsOrElements) {
    fs::path file = tempFile("8.DAT");
    // With no walls and no elements the file holds just the title and a wall count of 0, and
    // reaching its end at once is not an error.
    zc::Dat8 d;
    d.title = "EMPTY     ";
    write(file, d);
    zc::Dat8 back = zc::readDat8(file);
    EXPECT_EQ(back.title, "EMPTY     ");
    EXPECT_TRUE(back.walls.empty());
    EXPECT_TRUE(back.elements.empty());
}

TEST(Dat8, WriterRefusesArraysThatDoNotMatchTheOrder) {
    fs::path file = tempFile("8.DAT");
    zc::Dat8 d = sample();
    // WA3 is left with 3 values where order 2 needs 4.
    d.walls[1].wa3.pop_back();
    zc::UnfWriter w(file, platform::Durability::remadeByRerun);
    EXPECT_THROW(zc::writeDat8Body(w, d), std::invalid_argument);
    d = sample();
    // The first wall now claims order 11 while its arrays are still empty.
    d.walls[0].order = 11;
    EXPECT_THROW(zc::writeDat8Body(w, d), std::invalid_argument);
}

TEST(Dat8, ReaderRefusesTruncatedAndInconsistentFiles) {
    fs::path file = tempFile("8.DAT");
    write(file, sample());
    const std::string whole = bytes(file);
    // Cut inside the second wall's arrays: a short file.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Each record costs its payload plus 8 bytes of markers: 18 for the title, 12 each for the
        // count and the two orders, 20 for WA1, 74 in all. The file thus ends cleanly between two
        // records, and the reader must notice that WA2 is absent.
        out.write(whole.data(), 10 + 8 + 4 + 8 + 4 + 8 + 4 + 8 + 12 + 8);
    }
    EXPECT_THROW(zc::readDat8(file), zc::FormatError);
    // A wall order the thermal program cannot hold.
    {
        zc::UnfWriter w(file, platform::Durability::remadeByRerun);
        zc::writeDat8Title(w, "BAD       ");
        w.write(zc::UnfRecord().i(1));
        w.write(zc::UnfRecord().i(12));
        w.close();
    }
    EXPECT_THROW(zc::readDat8(file), zc::FormatError);
    // An element record shorter than 14 items.
    {
        zc::UnfWriter w(file, platform::Durability::remadeByRerun);
        zc::writeDat8Title(w, "SHORT     ");
        // With no walls, the next record is read as an element. It holds 2 items, 8 bytes in place
        // of 56.
        w.write(zc::UnfRecord().i(0));
        w.write(zc::UnfRecord().i(1).r(2.0));
        w.close();
    }
    EXPECT_THROW(zc::readDat8(file), zc::FormatError);
    EXPECT_THROW(zc::readDat8(file.parent_path() / "missing.DAT"), zc::FormatError);
}

TEST(Dat8, DumpShowsOrdersArraysAndElements) {
    auto lines = zc::dumpDat8(sample());
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], " TITLE 'CASE 8    '");
    EXPECT_EQ(lines[1], " WALL TYPES     2");
    EXPECT_EQ(lines[2], " WALL TYPE   1  ORDER  0");
    EXPECT_EQ(lines[3], " WALL TYPE   2  ORDER  2");
    EXPECT_EQ(lines[4], "   WA1");
    EXPECT_EQ(lines[5], "        0.150000E+01   0.225000E+01   0.312500E+01");
    bool sawElements = false;
    // Searched for instead of indexed, because its position depends on how many lines the arrays
    // take.
    for (const auto& l : lines) sawElements = sawElements || l == " ELEMENTS     2";
    EXPECT_TRUE(sawElements);
    // The last line belongs to the window, whose kind 6 fills the first eight columns.
    EXPECT_EQ(lines.back().substr(0, 8), "       6");
}

}  // namespace
