// The comfort program after the whole chain on the prepared example case:
// Comfort.GGG with the room of the comfort zone and one record per hour of
// the year, and Comfort.DDD with one record per hour.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/common/comfort/comfort_data.h"
#include "examples/tests/example_copy.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

TEST(ExampleComfort, TheComfortFilesAfterTheChain) {
    example_test::TempCopy copy;
    const fs::path caseDir = copy.project / "case1";
    example_test::prepareCase(copy.project, caseDir);
    // The example's synthetic climate file, as the build makes it.
    auto dat4 = platform::readLines(caseDir / "DAT4.DAT");
    dat4.at(1) = example_test::builtClimate().string();
    platform::writeLinesAtomic(caseDir / "DAT4.DAT", dat4, platform::Durability::remadeByRerun);
    ASSERT_NO_FATAL_FAILURE(example_test::runPrograms(
        caseDir, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE, ZQV_EXE}));
    platform::RealProgramStarter starter;
    const auto outcome = starter.runAndWait(COMFORT_EXE, {caseDir.string() + "/"}, caseDir);
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    ASSERT_EQ(outcome.exitCode, 0);

    // Comfort.GGG: the case title in 80 characters; zone 1 (the zone whose
    // surface temperatures the output options ask for), the rotation 0 and
    // its 10 surfaces: the two south walls with their windows, the east and
    // west walls, the roof, the floor, the partition and its door.
    const auto ggg = platform::readLines(caseDir / "Comfort.GGG");
    ASSERT_GT(ggg.size(), 2u);
    EXPECT_EQ(ggg[0], zc::textField("Two-zone house", 80));
    EXPECT_EQ(ggg[1], "         1      0.00        10");
    // Each surface: its record (2I10,2F10.2,I10) and its corners three to a
    // record. Each window (type 6, four corners) follows a wall of ten
    // corners, the outline that runs round its hole.
    std::size_t at = 2;
    int windows = 0, previousCorners = 0;
    for (int s = 0; s < 10; ++s) {
        ASSERT_LT(at, ggg.size());
        const std::string& rec = ggg[at];
        ASSERT_EQ(rec.size(), 50u) << rec;
        const int kind = std::stoi(rec.substr(10, 10)), corners = std::stoi(rec.substr(40, 10));
        EXPECT_GE(corners, 4) << rec;
        if (kind == 6) {
            ++windows;
            EXPECT_EQ(corners, 4) << rec;
            EXPECT_EQ(previousCorners, 10) << rec;
        }
        previousCorners = corners;
        at += 1 + static_cast<std::size_t>((corners + 2) / 3);
    }
    EXPECT_EQ(windows, 2);
    // The days of 2009, then 50 + 26 x 10 characters per hour of them, from
    // 1 January hour 1 to 31 December hour 24.
    ASSERT_LT(at, ggg.size());
    EXPECT_EQ(ggg[at], " 365");
    ASSERT_EQ(ggg.size(), at + 1 + 365 * 24);
    for (std::size_t k = at + 1; k < ggg.size(); ++k)
        ASSERT_EQ(ggg[k].size(), 50u + 26u * 10u) << k;
    EXPECT_EQ(ggg[at + 1].substr(0, 9), "  1  1  1");
    EXPECT_EQ(ggg.back().substr(0, 9), " 12 31 24");

    // Comfort.DDD: 8760 records of 46 + 24 x 10 bytes, the first one the
    // period's first hour, at night.
    const fs::path ddd = caseDir / "Comfort.DDD";
    EXPECT_EQ(fs::file_size(ddd), 8760u * (46u + 24u * 10u));
    zc::ComfortHourReader reader(ddd, 10);
    const zc::ComfortHourRecord first = reader.read(1);
    EXPECT_EQ(first.month, 1);
    EXPECT_EQ(first.day, 1);
    EXPECT_EQ(first.hour, 1);
    EXPECT_EQ(first.directRad, 0.0);
    for (double c : first.sun) EXPECT_EQ(c, 0.0);
    // Midsummer at latitude 57.7 degrees: the hours 12 and 13 lie half an
    // hour (7.5 degrees) either side of noon; with the declination of 23.4
    // degrees sin(altitude) = sin 57.7 sin 23.4 + cos 57.7 cos 23.4 cos 7.5
    // = 0.822, the sun stands in the south, as far east at 12 as west at 13,
    // and the sun vector is a unit vector.
    const int june21 = 31 + 28 + 31 + 30 + 31 + 21;
    const zc::ComfortHourRecord noon = reader.read(zc::comfortHourRecordNumber(june21, 12));
    const zc::ComfortHourRecord after = reader.read(zc::comfortHourRecordNumber(june21, 13));
    EXPECT_EQ(noon.month, 6);
    EXPECT_EQ(noon.day, 21);
    for (const auto* r : {&noon, &after}) {
        EXPECT_NEAR(r->sun[2], 0.822, 0.01);
        EXPECT_GT(r->sun[0], 0.5);
        EXPECT_NEAR(r->sun[0] * r->sun[0] + r->sun[1] * r->sun[1] + r->sun[2] * r->sun[2], 1.0,
                    0.005);
        EXPECT_GT(r->directRad, 0.0);
    }
    EXPECT_GT(noon.sun[1], 0.0);
    EXPECT_NEAR(noon.sun[1], -after.sun[1], 0.002);
}

}  // namespace
