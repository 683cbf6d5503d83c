#include "calc/common/scratch/dat5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calc/common/scratch/tests/temp_file.h"

namespace fs = std::filesystem;

namespace {

using scratch_test::tempFile;

// Two surfaces (a triangle in zone 1 with 3 grid points, an outdoor square
// with one) and two zones, the second faced by no surface.
zc::Dat5 sample5() {
    zc::Dat5 d;
    zc::Dat5Surface tri;
    tri.normal[0] = 0;
    tri.normal[1] = 0;
    tri.normal[2] = 6;
    tri.corners = 3;
    tri.weight = 0.5f;
    tri.ng = 3;
    tri.skyView = 0.25f;
    tri.area = 1.5f;
    tri.zone = 1;
    tri.position = 1;
    tri.origin[0] = 1;
    tri.origin[1] = 2;
    tri.origin[2] = 3;
    float frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) tri.frame[k] = frame[k];
    tri.grid = {0.25f, 0.25f, 0.75f, 0.25f, 0.25f, 0.75f};
    tri.local = {0, 0, 0, 2, 0, 0, 0, 1.5f, 0};
    zc::Dat5Surface sq = tri;
    sq.corners = 4;
    sq.ng = 1;
    sq.zone = 0;
    sq.position = 1;
    sq.grid = {0.5f, 0.5f};
    sq.local = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    d.surfaces = {tri, sq};
    zc::Dat5Zone z1;
    z1.centre[0] = 1.25f;
    z1.centre[1] = -2;
    z1.centre[2] = 3.5f;
    z1.volume = 99.5f;
    z1.offset = 0;
    z1.surfaces = {1};
    z1.factors = {0.0f};
    zc::Dat5Zone z2;
    z2.offset = 1;
    d.zones = {z1, z2};
    return d;
}

TEST(Dat5, RoundTripKeepsEveryField) {
    const auto file = tempFile("5.DAT");
    const zc::Dat5 d = sample5();
    zc::writeDat5(file, d);
    const zc::Dat5 r = zc::readDat5(file);
    ASSERT_EQ(r.surfaces.size(), 2u);
    EXPECT_EQ(r.gridSize, 8);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& a = d.surfaces[i];
        const auto& b = r.surfaces[i];
        EXPECT_EQ(b.corners, a.corners);
        EXPECT_EQ(b.ng, a.ng);
        EXPECT_EQ(b.zone, a.zone);
        EXPECT_EQ(b.position, a.position);
        EXPECT_EQ(b.weight, a.weight);
        EXPECT_EQ(b.skyView, a.skyView);
        EXPECT_EQ(b.area, a.area);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(b.normal[k], a.normal[k]);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(b.origin[k], a.origin[k]);
        for (int k = 0; k < 9; ++k) EXPECT_EQ(b.frame[k], a.frame[k]);
        EXPECT_EQ(b.grid, a.grid);
        EXPECT_EQ(b.local, a.local);
    }
    ASSERT_EQ(r.zones.size(), 2u);
    EXPECT_EQ(r.zones[0].volume, 99.5f);
    EXPECT_EQ(r.zones[0].centre[0], 1.25f);
    EXPECT_EQ(r.zones[0].centre[1], -2.0f);
    EXPECT_EQ(r.zones[0].surfaces, std::vector<int>{1});
    EXPECT_EQ(r.zones[0].factors, std::vector<float>{0.0f});
    EXPECT_EQ(r.zones[1].offset, 1);
    EXPECT_TRUE(r.zones[1].surfaces.empty());
    EXPECT_TRUE(r.zones[1].factors.empty());
}

// The record layout the interior-radiation program reads record by record.
TEST(Dat5, RecordLayout) {
    const auto file = tempFile("5.DAT");
    zc::writeDat5(file, sample5());
    zc::UnfReader in(file);
    std::vector<std::size_t> sizes;
    while (!in.atEnd()) sizes.push_back(in.next().remaining());
    // head; 2 surface records (3 reals, int, real, int, 2 reals, 2 ints);
    // 2 origins; 2 frames; MAXVOL; zone 1: centre and volume, offset and NSV,
    // list of 1, one factor; zone 2: centre and volume, offset and NSV, empty
    // list; per surface grid and corners.
    const std::vector<std::size_t> expected = {
        8, 40, 40, 12, 12, 36, 36, 4, 16, 8, 4, 4, 16, 8, 0, 6 * 4 + 9 * 4, 2 * 4 + 12 * 4};
    EXPECT_EQ(sizes, expected);
}

TEST(Dat5, RefusesBadFiles) {
    struct Case {
        std::string what;
        void (*spoil)(zc::Dat5&);
    };
    const std::vector<Case> cases = {
        {"corner count beyond 10", [](zc::Dat5& d) { d.surfaces[0].corners = 11; }},
        {"grid point count beyond 64", [](zc::Dat5& d) { d.surfaces[1].ng = 65; }},
        {"zone surface number beyond the surfaces", [](zc::Dat5& d) { d.zones[0].surfaces = {3}; }},
        {"zone block beyond the packed table",
         [](zc::Dat5& d) {
             d.zones[1].offset = 6561;
             d.zones[1].surfaces = {1};
             d.zones[1].factors = {0};
         }},
    };
    for (const auto& c : cases) {
        const auto file = tempFile("5.DAT");
        zc::Dat5 d = sample5();
        c.spoil(d);
        zc::writeDat5(file, d);
        EXPECT_THROW(zc::readDat5(file), zc::FormatError) << c.what;
    }
    // A file cut short inside its surface records, and a missing file.
    const auto cut = tempFile("5.DAT");
    zc::writeDat5(cut, sample5());
    fs::resize_file(cut, 60);
    EXPECT_THROW(zc::readDat5(cut), zc::FormatError);
    EXPECT_THROW(zc::readDat5(cut.parent_path() / "missing.DAT"), zc::FormatError);
}

}  // namespace
