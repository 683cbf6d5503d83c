// 6.DAT and 7.DAT read back what was written, record by record.
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/common/scratch/dat6.h"
#include "calc/common/scratch/dat7.h"
#include "calc/common/scratch/tests/temp_file.h"

namespace fs = std::filesystem;

namespace {

using scratch_test::tempFile;

TEST(Dat6, TwoZonesWithOpaqueAndGlazedElementsReadBackEqual) {
    zc::Dat6 d;
    d.fluid = {1, 3};
    // Two zones make one pair, 2 x 1 / 2. The first number is the length and the second the area,
    // as the Pair line of the dump shows.
    d.zonePairs = {{12.5f, 40.0f}};
    // Both tables hold two entries per element, one for each face. Surface 3 is in zone 1 at
    // position 2 because z1.surfaces lists {1, 3}; surface 2, which no zone lists, has 0 in both.
    d.szone = {1, 0, 1, 2};
    d.slocal = {1, 0, 2, 1};
    zc::Dat6Zone z1;
    z1.ref[0] = 1;
    z1.ref[1] = 2;
    z1.ref[2] = 3;
    z1.volume = 500;
    z1.offset = 0;
    z1.surfaces = {1, 3};
    // One entry for each pair of surfaces, a surface with itself included: n(n + 1) / 2, so 3 for
    // the two surfaces here and 1 for the single surface of the second zone.
    z1.radf = {{1.f, 2.f}, {3.f, 4.f}, {5.f, 6.e-9f}};
    zc::Dat6Zone z2;
    z2.volume = 20;
    // The offset is 4, which is 2 x 2 for the first zone's two surfaces and not the 3 pairs in its
    // radf, so it cannot be worked out from the length of that list.
    z2.offset = 4;
    z2.surfaces = {4};
    z2.radf = {{7.f, 8.f}};
    d.zones = {z1, z2};
    zc::Dat6Element opaque{100.f, {0, 0, 1}, {0.9f, 0.6f, 0.8f, 0.4f}};
    // Eleven optical values against four for the opaque element: the comparisons of props below
    // fail if the reader takes one fixed length for both.
    zc::Dat6Element glazed{20.f, {1, 0, 0}, {.1f, .1f, .7f, .7f, .84f, .84f, 0, 0, .84f, 0, 0}};
    d.elements = {opaque, glazed};

    const fs::path file = tempFile("6.DAT");
    {
        // The zone part goes out before the rest because the reader takes the records in file
        // order. The block ends the writer's life before the file is opened for reading.
        zc::UnfWriter w(file, platform::Durability::remadeByRerun);
        zc::writeDat6ZonePart(w, d);
        zc::writeDat6Rest(w, d);
        w.close();
    }
    const zc::Dat6 r = zc::readDat6(file);
    // Exact comparison suits the floats too, since they are stored as 4-byte reals and come back
    // with the same bits.
    EXPECT_EQ(r.fluid, d.fluid);
    EXPECT_EQ(r.zonePairs, d.zonePairs);
    EXPECT_EQ(r.szone, d.szone);
    EXPECT_EQ(r.slocal, d.slocal);
    ASSERT_EQ(r.zones.size(), 2u);
    EXPECT_EQ(r.zones[0].surfaces, z1.surfaces);
    EXPECT_EQ(r.zones[0].radf, z1.radf);
    EXPECT_EQ(r.zones[1].offset, 4);
    EXPECT_EQ(r.zones[1].radf, z2.radf);
    ASSERT_EQ(r.elements.size(), 2u);
    EXPECT_EQ(r.elements[0].props, opaque.props);
    EXPECT_EQ(r.elements[1].props, glazed.props);
    EXPECT_FALSE(zc::dumpDat6(r).empty());
}

TEST(Dat7, SurfacesAndElementsReadBackEqual) {
    zc::Dat7 d;
    // Titles are padded with blanks to ten characters, and the padding has to survive the round
    // trip.
    d.title = "HOUSE     ";
    d.nz = 1;
    zc::Dat7Surface s;
    s.normal[2] = 2;
    s.corners = 3;
    s.weight = 0.5f;
    s.zone = 1;
    s.ng = 2;
    s.area = 1;
    // readDat7 refuses a frame whose axes are not unit vectors at right angles, or a raw normal
    // that does not point along the frame's. The raw normal itself need not have length 1; here it
    // is 2.
    s.frame[0] = s.frame[4] = s.frame[8] = 1;  // the axes x, y and the normal z
    // Two coordinates per grid point (ng 2 gives 4 values) and three per corner (3 corners give
    // 9).
    s.grid = {0.1f, 0.2f, 0.3f, 0.4f};
    s.local = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    zc::Dat7Surface b = s;
    b.zone = 0;
    // Surfaces come in twos, the faces of one element, so the two elements below need four of
    // them.
    d.surfaces = {s, b, s, b};
    zc::Dat7Element screen;  // kind 0: no optics record
    zc::Dat7Element window;
    window.kind = 6;
    window.glass = 2;
    window.width = 3;
    for (int k = 0; k < 8; ++k) window.props[k] = 0.1f * static_cast<float>(k + 1);
    d.elements = {screen, window};

    const fs::path file = tempFile("7.DAT");
    {
        zc::UnfWriter w(file, platform::Durability::remadeByRerun);
        zc::writeDat7Title(w, d.title);
        zc::writeDat7Body(w, d);
        w.close();
    }
    const zc::Dat7 r = zc::readDat7(file);
    EXPECT_EQ(r.title, d.title);
    ASSERT_EQ(r.surfaces.size(), 4u);
    EXPECT_EQ(r.surfaces[1].zone, 0);
    EXPECT_EQ(r.surfaces[2].grid, s.grid);
    EXPECT_EQ(r.surfaces[3].local, s.local);
    ASSERT_EQ(r.elements.size(), 2u);
    EXPECT_EQ(r.elements[1].glass, 2);
    // The last of the eight optics, 0.1 x 8. The screen before it has no optics record, so a
    // reader that expected one would be out of step by here.
    EXPECT_FLOAT_EQ(r.elements[1].props[7], 0.8f);
}

// The dump of 6.DAT shows every field the file holds, line by line.
TEST(Dat6, DumpShowsEveryField) {
    zc::Dat6 d;
    // The dump works on the struct directly, without a file. It takes the zone count from this
    // list, hence " Zones   2" although d.zones describes just one zone.
    d.fluid = {1, 3};
    d.zonePairs = {{12.5f, 40.0f}};
    d.szone = {1, 0};
    d.slocal = {1, 0};
    zc::Dat6Zone z;
    z.ref[0] = 1.5f;
    z.ref[1] = 2.25f;
    z.ref[2] = 3;
    z.volume = 500;
    z.offset = 9;
    z.surfaces = {1};
    z.radf = {{120.f, 3.5e-7f}};
    d.zones = {z};
    d.elements = {{100.f, {0, 0.6f, 0.8f}, {0.9f, 0.6f, 0.8f, 0.4f}}};
    // The test sets no time step, so the 1.00 expected below is not taken from the values above.
    // Reals in E format have a mantissa below 1: 120 prints as 0.120000E+03 and 3.5e-7 as
    // 0.350000E-06.
    const std::vector<std::string> expected = {
        " Zones   2",
        " Zone  1 fluid  1",
        " Zone  2 fluid  3",
        " Pair length     12.50 area     40.00",
        " Surfaces    2 time step  1.00",
        " Surface   1 zone  1 position  1",
        " Surface   2 zone  0 position  0",
        " Zone  1 centre     1.500     2.250     3.000 volume     500.000 offset    9 surfaces  1",
        " List   1",
        " RADF  0.120000E+03  0.350000E-06",
        " Element   1 area   100.000 normal  0.0000  0.6000  0.8000",
        " Props  0.9000  0.6000  0.8000  0.4000",
    };
    EXPECT_EQ(zc::dumpDat6(d), expected);
}

// The dump of 7.DAT shows every field: per surface its counts, area, weight,
// raw normal, origin, frame, grid points and corners; per element its record
// and, for kinds other than 0 and 1, its optics.
TEST(Dat7, DumpShowsEveryField) {
    zc::Dat7 d;
    d.title = "HOUSE     ";
    d.nz = 1;
    zc::Dat7Surface s;
    s.normal[0] = 0.5f;
    s.corners = 3;
    s.weight = 0.5f;
    s.zone = 1;
    s.ng = 1;
    s.area = 2;
    s.origin[1] = 4;
    // Steps of 1/8 are exact in binary and all differ, so a swapped item would show. These axes
    // are not unit vectors, which is acceptable only because this struct never passes through
    // readDat7.
    for (int k = 0; k < 9; ++k) s.frame[k] = 0.125f * static_cast<float>(k);
    s.grid = {0.25f, 0.75f};
    s.local = {0, 0, 0, 2, 0, 0, 0, 2, 0};
    zc::Dat7Surface b = s;
    b.zone = 0;
    d.surfaces = {s, b};
    zc::Dat7Element window;
    window.kind = 6;
    window.movins = 1;
    window.glass = 2;
    window.width = 3;
    window.height = 1.5f;
    window.tilt = 1.5708f;
    for (int k = 0; k < 8; ++k) window.props[k] = 0.1f * static_cast<float>(k + 1);
    d.elements = {window};
    const std::vector<std::string> lines = zc::dumpDat7(d);
    const std::vector<std::string> first = {
        " Title HOUSE     ",
        " Surfaces    2 zones  1",
        " Surface   1 zone  1 corners  3 points  1 area     2.000 weight   0.5000",
        "  normal   0.5000   0.0000   0.0000 origin     0.000     4.000     0.000",
        "  frame    0.0000   0.1250   0.2500   0.3750   0.5000   0.6250   0.7500   0.8750   1.0000",
        "  grid     0.2500   0.7500",
        "  corner   0.0000   0.0000   0.0000   2.0000   0.0000   0.0000   0.0000   2.0000   0.0000",
    };
    // Two head lines, five for each of the two surfaces and two for the window make 14. The
    // assertion also guards the fixed indexes below: the second surface starts at 2 + 5 = 7, the
    // element at 2 + 10 = 12.
    ASSERT_EQ(lines.size(), 2 + 2 * 5 + 2u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), first);
    EXPECT_EQ(lines[7], " Surface   2 zone  0 corners  3 points  1 area     2.000 weight   0.5000");
    EXPECT_EQ(lines[12],
              " Element   1 kind  6 insulation 1 glass  2 W    3.000 H    1.500 tilt  1.5708");
    EXPECT_EQ(lines[13],
              "  optics  0.1000  0.2000  0.3000  0.4000  0.5000  0.6000  0.7000  0.8000");
}

// Counts of a damaged 7.DAT are refused before anything is sized by them,
// naming the record that holds them.
TEST(Dat7, CountsBeyondTheTablesAreAFormatError) {
    const fs::path file = tempFile("7.DAT");
    // Writes the records by hand up to the first surface record, so that the counts can contradict
    // the data. Nothing more is needed, as the reader has to stop at record 2 or 3.
    auto write = [&](int nsurf, int corners, int ng) {
        zc::UnfWriter w(file, platform::Durability::remadeByRerun);
        zc::writeDat7Title(w, "BAD       ");
        w.write(zc::UnfRecord().i(nsurf));
        w.write(zc::UnfRecord().r(0).r(0).r(1).i(corners).r(1).i(1).i(ng).r(1));
        w.close();
    };
    // Each case spoils one count and keeps the others valid. The surface counts lie just outside
    // the range; 2000000000 corners at three 4-byte reals would ask for 24 GB if the reader sized
    // its list first.
    const struct {
        int nsurf, corners, ng;
        const char* message;
    } cases[] = {
        {-1, 3, 1, "7.DAT: record 2: surface count -1 outside 0 to 400"},
        {401, 3, 1, "7.DAT: record 2: surface count 401 outside 0 to 400"},
        {1, 2000000000, 1, "7.DAT: record 3: corner count 2000000000 outside 0 to 10"},
        {1, 3, -5, "7.DAT: record 3: grid point count -5 outside 0 to 64"},
        {1, 3, 100000000, "7.DAT: record 3: grid point count 100000000 outside 0 to 64"},
    };
    for (const auto& c : cases) {
        write(c.nsurf, c.corners, c.ng);
        try {
            // Reaching the next line means the file was accepted. An exception of another type,
            // such as a failed allocation, is not caught below and fails the test as well.
            zc::readDat7(file);
            ADD_FAILURE() << c.message;
        } catch (const zc::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
