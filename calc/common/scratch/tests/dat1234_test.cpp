// Codecs of the geometry decoder's files 1.DAT to 4.DAT: the records as
// laid out (derived by hand from the record formats) and the readers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "calc/common/core/list_output.h"
#include "calc/common/scratch/dat1.h"
#include "calc/common/scratch/dat2.h"
#include "calc/common/scratch/dat3.h"
#include "calc/common/scratch/dat4.h"

namespace {

using Lines = std::vector<std::string>;

// Takes the corners by value and moves them in, so a test can pass a brace list and nothing is
// shared between surfaces.
zc::Dat1Surface surface(double sky, int zone, std::vector<std::array<double, 3>> corners) {
    zc::Dat1Surface s;
    s.skyView = sky;
    s.zone = zone;
    s.corners = std::move(corners);
    return s;
}

// Writer and reader are checked against the same hand-written lines: the writer must produce them,
// and the reader is fed those lines rather than the writer's output. An error made alike on both
// sides therefore can't cancel out.
TEST(Dat1Codec, RecordsOfTwoSurfaces) {
    zc::Dat1 d;
    d.title = "Case";
    d.surfaces.push_back(
        surface(0.5, 0, {{0, 0, 0}, {0, 13.12, 0}, {0, 13.12, 9.84}, {0, 0, 9.84}}));
    // The same four corners in reverse order, so a mix-up of the two surfaces or of the corner
    // order changes the result.
    d.surfaces.push_back(surface(0, 1, {{0, 0, 9.84}, {0, 13.12, 9.84}, {0, 13.12, 0}, {0, 0, 0}}));
    const Lines want{
        "Case      ",       // A10
        "    2    4    4",  // 16I5: NSURF and the corner counts
        "   0.50",          // sky view factor, 9F7.2
        "    0",            // zone, 16I5
        "   0.00   0.00   0.00   0.00  13.12   0.00   0.00  13.12   9.84",  // three corners a
                                                                            // record
        "   0.00   0.00   9.84",
        "   0.00",
        "    1",
        "   0.00   0.00   9.84   0.00  13.12   9.84   0.00  13.12   0.00",
        "   0.00   0.00   0.00",
    };
    EXPECT_EQ(zc::dat1Records(d), want);
    zc::RecordReader in(want, "1.DAT");
    zc::Dat1 back = zc::readDat1(in);
    // The title comes back with the blanks that fill its ten columns, so it is not equal to
    // d.title.
    EXPECT_EQ(back.title, "Case      ");
    ASSERT_EQ(back.surfaces.size(), 2u);
    EXPECT_EQ(back.surfaces[0].zone, 0);
    EXPECT_EQ(back.surfaces[1].zone, 1);
    EXPECT_DOUBLE_EQ(back.surfaces[0].skyView, 0.5);
    // Exact equality is possible because every coordinate has at most two decimals, which the F7.2
    // fields keep.
    EXPECT_EQ(back.surfaces[1].corners, d.surfaces[1].corners);
}

// NSURF and the counts fill 16 numbers a record: 15 surfaces exactly one
// record, 16 surfaces a second record with one count.
TEST(Dat1Codec, CornerCountsWrapAfterSixteenNumbers) {
    // 31 and 32 repeat the test one record further on: with NSURF they make 32 and 33 numbers,
    // which is two full records and then a third with one count.
    for (int n : {15, 16, 31, 32}) {
        zc::Dat1 d;
        d.title = "T";
        for (int s = 0; s < n; ++s)
            d.surfaces.push_back(
                surface(0, s % 3, {{1.0 * s, 0, 0}, {1, 1, 0}, {0, 1, 0.25 * (s % 5)}}));
        Lines recs = zc::dat1Records(d);
        // NSURF plus n counts, divided by 16 and rounded up: n = 15 gives 31 / 16 = 1, n = 16
        // gives 32 / 16 = 2, n = 32 gives 48 / 16 = 3.
        const std::size_t countRecords = (static_cast<std::size_t>(n) + 1 + 15) / 16;
        // Record 0 is the title and the counts start at record 1. A sky view factor alone is one
        // field of 7 columns, while count and zone records are multiples of 5 long, so a wrong
        // number of count records shows in the length.
        EXPECT_EQ(recs[1 + countRecords].size(), 7u)
            << n;  // the first sky view factor follows the counts
        zc::RecordReader in(recs, "1.DAT");
        zc::Dat1 back = zc::readDat1(in);
        ASSERT_EQ(back.surfaces.size(), static_cast<std::size_t>(n));
        for (int s = 0; s < n; ++s) {
            EXPECT_EQ(back.surfaces[s].zone, s % 3);
            EXPECT_EQ(back.surfaces[s].corners, d.surfaces[s].corners) << "surface " << s + 1;
        }
        // The reader must use up exactly the records written; one left over would mean the two
        // disagree on the wrapping.
        EXPECT_TRUE(in.atEnd());
    }
}

TEST(Dat1Codec, ReaderErrorsNameTheFile) {
    // One surface with three corners, whose nine coordinates just fill one record. Each case below
    // spoils one thing in it.
    const Lines good{"Case", "    1    3", "   0.50", "    0",
                     "   0.00   0.00   0.00   1.00   0.00   0.00   1.00   1.00   0.00"};
    struct Case {
        const char* what;
        Lines lines;
    } cases[] = {
        {"ends within the corners", Lines(good.begin(), good.end() - 1)},
        {"text in the zone field", {good[0], good[1], good[2], "   xx", good[4]}},
        {"negative corner count", {good[0], "    1   -3", good[2], good[3], good[4]}},
        {"negative surface count", {good[0], "   -1"}},
    };
    for (const auto& c : cases) {
        zc::RecordReader in(c.lines, "case/1.DAT");
        try {
            zc::readDat1(in);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const zc::FormatError& e) {
            // rfind from position 0 finds the name only at the very start, so this asks that the
            // message begin with the name given to the RecordReader.
            EXPECT_EQ(std::string(e.what()).rfind("case/1.DAT", 0), 0u)
                << c.what << ": " << e.what();
        }
    }
}

TEST(Dat2Codec, RecordsOfEveryKindOfWall) {
    zc::Dat2 d;
    d.title = "Two zones";
    d.nvol = 2;
    d.fluid = {1, 3};
    d.zonePairs = {{6.5616, 16.146}};
    zc::Dat2Wall screen;
    screen.width = 13.1232;
    screen.height = 9.8424;
    screen.tilt = 1.570795;
    // The other walls are copies of the screen, so their first records differ only in the leading
    // kind and glass type. What follows that record depends on the kind.
    zc::Dat2Wall opaque = screen;
    opaque.kind = 1;
    opaque.emit1 = 0.9;
    opaque.absFront = 0.5;
    opaque.emit2 = 0.8;
    opaque.absBack = 0.6;
    opaque.movIns = 1;
    zc::Dat2Wall window = screen;
    window.kind = 6;
    window.glassType = 3;
    window.key = 1;
    zc::Dat2Wall plain = screen;
    plain.kind = 5;
    plain.key = 2;
    d.walls = {screen, opaque, window, plain};
    const Lines want{
        "Two zones ",
        "    2",
        "    1",
        "    3",
        "      6.56     16.15",
        " 0 0 13.1232 9.8424 1.570795",  // screen: one record
        " 1 0 13.1232 9.8424 1.570795",
        "     0.900",
        "     0.500",
        "     0.800",
        "     0.600",
        "     1.000",
        " 6 3 13.1232 9.8424 1.570795",
        "     1.000",
        "     0.000",
        " 0 0",  // emittances 0 and 0
        " 5 0 13.1232 9.8424 1.570795",
        "     2.000",
        "     0.000",  // no emittance record
    };
    EXPECT_EQ(zc::dat2Records(d), want);
    zc::RecordReader in(want, "2.DAT");
    zc::Dat2 back = zc::readDat2(in);
    EXPECT_EQ(back.nvol, 2);
    EXPECT_EQ(back.fluid, d.fluid);
    // The pair record keeps two decimals, so 6.5616 is written as 6.56 and that is what comes
    // back.
    EXPECT_DOUBLE_EQ(back.zonePairs[0].first, 6.56);
    ASSERT_EQ(back.walls.size(), 4u);
    EXPECT_EQ(back.walls[0].kind, 0);
    EXPECT_DOUBLE_EQ(back.walls[1].absBack, 0.6);
    EXPECT_DOUBLE_EQ(back.walls[1].movIns, 1.0);
    EXPECT_EQ(back.walls[2].glassType, 3);
    EXPECT_DOUBLE_EQ(back.walls[3].key, 2.0);
    EXPECT_FLOAT_EQ(static_cast<float>(back.walls[3].tilt), 1.570795f);
}

TEST(Dat2Codec, OneZoneHasNoPairRecordsAndTrailingBlankRecordsEndTheWalls) {
    // With one zone the first wall directly follows the zone's fluid record. No wall count is
    // stored, so the reader goes on to the end of the records and must not take the blank ones for
    // walls.
    const Lines recs{"One", "    1", "    1", " 0 0 1 2 0", "", "  "};
    zc::RecordReader in(recs, "2.DAT");
    zc::Dat2 d = zc::readDat2(in);
    EXPECT_TRUE(d.zonePairs.empty());
    ASSERT_EQ(d.walls.size(), 1u);
    EXPECT_DOUBLE_EQ(d.walls[0].height, 2.0);

    // A wall of kind 1 needs five records after its first. Here only one follows, which must be an
    // error and not a half-filled wall.
    zc::RecordReader shortFile(Lines{"One", "    1", "    1", " 1 0 1 2 0", "     0.900"}, "2.DAT");
    EXPECT_THROW(zc::readDat2(shortFile), zc::FormatError);
}

TEST(Dat3Codec, RecordsAndTheEndRecord) {
    zc::Dat3 d;
    d.title = "Case";
    zc::Dat3Wall w;
    w.kind = 1;
    w.width = 9.8424;
    w.height = 8.202;
    w.tilt = 1.570795;
    w.leakage = 0.1;
    w.origin[0] = 13.1232;
    w.shape = 3;
    w.c = 2.62464;
    w.key = 12;
    zc::Dat3Wall screen;
    screen.shape = 1;
    d.walls = {w, screen};
    const Lines want{"Case      ",
                     " 1 0 9.8424 8.202 1.570795 0.1 13.1232 0 0 3 2.62464",
                     "   12",
                     "    0",
                     " 0 0 0 0 0 0 0 0 0 1 0",
                     " -3 -3 -3 -3 -3 -3 -3 -3 -3 -3 -3"};
    EXPECT_EQ(zc::dat3Records(d), want);
    zc::RecordReader in(want, "3.DAT");
    zc::Dat3 back = zc::readDat3(in);
    EXPECT_TRUE(back.ended);
    ASSERT_EQ(back.walls.size(), 2u);
    EXPECT_EQ(back.walls[0].key, 12);
    EXPECT_DOUBLE_EQ(back.walls[0].c, 2.62464);
    EXPECT_EQ(back.walls[1].kind, 0);

    // Unlike 2.DAT, the walls here end with a record of their own, so running out of records
    // before it counts as a cut-off file.
    zc::RecordReader unended(Lines(want.begin(), want.end() - 1), "3.DAT");
    EXPECT_THROW(zc::readDat3(unended), zc::FormatError);

    // What the reader could not read back is not written: a negative kind
    // would end the file, a key beyond five columns be asterisks.
    zc::Dat3Wall bad = w;
    bad.kind = -1;
    EXPECT_THROW(zc::dat3WallRecords(bad), std::invalid_argument);
    // Starts again from the valid wall, so the key is the only thing wrong.
    bad = w;
    bad.key = 100000;
    EXPECT_THROW(zc::dat3WallRecords(bad), std::invalid_argument);
}

TEST(Dat4Codec, EchoCarriesTheDimensionsOfItsShape) {
    struct Case {
        int shape;
        std::vector<int> dims;
    } cases[] = {{1, {0, 1}},
                 {2, {0, 1, 2}},
                 {3, {0, 1, 2, 3, 4, 5}},
                 {4, {0, 1, 2, 3, 4}},
                 {5, {0, 1, 2, 3, 4, 5}}};
    // The expected lists are indices into dims, in the order in which the values are written.
    for (const auto& c : cases)
        EXPECT_EQ(zc::dat4DimensionIndices(c.shape), c.dims) << "shape " << c.shape;

    zc::Dat4 d;
    d.nelem = 1;
    d.nvol = 1;
    zc::Dat4Element e;
    e.shape = 2;
    e.front = 0;
    e.back = 1;
    e.zenith = 90;
    e.azimuth = 180;
    e.origin[1] = 3;
    e.dims[0] = 4;
    e.dims[1] = 1;
    e.dims[2] = 2.5;
    e.dims[3] = 9;  // not carried by a triangle
    d.elements.push_back(e);
    const Lines want{"      1.00      1.00",
                     "      2.00      0.00      1.00",
                     "     90.00",
                     "    180.00",
                     "      0.00",
                     "      3.00",
                     "      0.00",
                     "      4.00",
                     "      1.00",
                     "      2.50",
                     "      3.00"};
    // The test never sets the constant, so the closing 3.00 also checks the value an element gets
    // without being told.
    EXPECT_EQ(zc::dat4Records(d), want);
    zc::RecordReader in(want, "4.DAT");
    zc::Dat4 back = zc::readDat4(in);
    ASSERT_EQ(back.elements.size(), 1u);
    EXPECT_DOUBLE_EQ(back.elements[0].dims[2], 2.5);
    // The 9 put in dims[3] was never written for shape 2, so the element read back has 0 there.
    EXPECT_DOUBLE_EQ(back.elements[0].dims[3], 0.0);
    EXPECT_DOUBLE_EQ(back.elements[0].constant, 3.0);
}

TEST(ListOutput, ValuesTakeTheWidthTheyNeedAndReadBack) {
    // Whole reals lose their decimal point (2.0 becomes 2) and small ones take an exponent.
    // List-directed reading accepts both forms for a real.
    const std::string rec = zc::listRecord({1, -3, 0.5, 13.1232, 1e-5, 2.0, -0.25f});
    EXPECT_EQ(rec, " 1 -3 0.5 13.1232 1e-05 2 -0.25");
    zc::RecordReader in(Lines{rec}, "x");
    int a = 0, b = 0;
    double c = 0, d = 0, e = 0, f = 0, g = 0;
    in.list() >> a >> b >> c >> d >> e >> f >> g;
    EXPECT_EQ(b, -3);
    EXPECT_FLOAT_EQ(static_cast<float>(d), 13.1232f);
    EXPECT_FLOAT_EQ(static_cast<float>(e), 1e-5f);
    // -0.25 is exact in binary, so plain equality holds; 13.1232 and 1e-5 are not and are compared
    // as 32-bit reals.
    EXPECT_EQ(g, -0.25);
}

}  // namespace
