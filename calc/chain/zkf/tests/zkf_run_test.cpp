// End-to-end runs of the built zkf on small cases in temporary directories.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calc/chain/zkf/surfaces.h"
#include "calc/chain/zkf/tests/fixtures.h"
#include "calc/common/core/status.h"
#include "calc/common/scratch/dat1.h"
#include "calc/common/scratch/dat5.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/testing/temp_folder.h"
#include "platform/text.h"

namespace zkf {
namespace {

namespace fs = std::filesystem;

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// A case directory as the geometry decoder leaves it: status 0, the case
// input DAT1.DAT (title and counts), DAT4.DAT marking COMFORT (0 = none) as
// the comfort zone, the comfort base file with its first section, and 1.DAT.
struct CaseDir {
    platform::testing::TempFolder folder{"zkf_run_test"};
    // Initialised from folder, which therefore has to stay declared above it.
    fs::path dir = folder.path();

    CaseDir(const zc::Dat1& surfaces, int comfort) {
        // Status 0 lets the program go ahead; a failed predecessor's code here would stop it
        // before it writes its results.
        platform::writeLinesAtomic(dir / "ECM.Dat", zc::statusRecords(0, "Znod", zc::kNoMessage, 0),
                                   platform::Durability::remadeByRerun);
        platform::writeLinesAtomic(dir / "DAT1.DAT", {"BOX CASE", "   1.00  12.00"},
                                   platform::Durability::remadeByRerun);
        // One character per zone, the first for zone 1, so COMFORT = 3 sets the third. COMFORT
        // must not exceed 20, the length of the string; 0 leaves the flags unset.
        std::string flags(20, '0');
        if (comfort > 0) flags[static_cast<std::size_t>(comfort - 1)] = '1';
        platform::writeLinesAtomic(dir / "DAT4.DAT",
                                   {"1", "0", "0", "0", "0", "0", "0", "1 -1", "5.0", flags},
                                   platform::Durability::remadeByRerun);
        // The ' old' line is there so that the tests can see a run replace the ZKF section and not
        // append a second one.
        platform::writeLinesAtomic(
            dir / "Kmfrtbas.DAT",
            {"C***ZNOD-S", " 1", "C***ZNOD-E", "C***ZKF-S", " old", "C***ZKF-E"},
            platform::Durability::remadeByRerun);
        zc::writeDat1(dir / "1.DAT", surfaces);
    }

    // Runs the program in the case folder, waits for it and returns its exit code for the caller
    // to judge. The error tests pass through here too, so ok() has to hold for a program that ran
    // and ended with a non-zero code.
    int run() const {
        platform::RealProgramStarter starter;
        const auto outcome = starter.runAndWait(ZKF_PROGRAM, {dir.string() + "/"}, dir);
        EXPECT_TRUE(outcome.ok()) << outcome.message;
        return outcome.exitCode;
    }
    std::vector<std::string> lines(const std::string& name) const {
        return platform::readLines(dir / name);
    }
    zc::RunStatus status() const { return zc::readRunStatus(dir / "ECM.Dat"); }
};

// A box of 10 x 20 x 8 ft standing on the ground: 1600 ft3 = 45.307 m3, centre
// (5, 10, 4) ft = (1.52, 3.05, 1.22) m; inside area 880 ft2 = 81.75 m2, of
// which the floor's 200 ft2 = 18.58 m2 lies on the ground and the other
// 680 ft2 = 63.17 m2 face the outdoor air.
TEST(ZkfRun, BoxCase) {
    zc::Dat1 box = test::boxCase(10, 20, 8);
    const CaseDir c(box, 1);
    ASSERT_EQ(c.run(), 0);
    const zc::RunStatus st = c.status();
    EXPECT_EQ(st.code, 0);
    EXPECT_EQ(platform::trimBlanks(st.name), "Zkf");

    const auto lis = c.lines("Zkf.lis");
    EXPECT_TRUE(contains(lis, "   VOL( 1)=     45.3  CENTER=    1.52    3.05    1.22"));
    EXPECT_TRUE(contains(lis, "  THERE ARE  6 SURFACES FACING VOLUME  1"));
    // The numbers are the position in the zone, the surface number and the wall. An inside surface
    // has twice its wall's number, so surface 6 belongs to wall 3.
    EXPECT_TRUE(contains(lis, " SURFACE  1 IS BLDG COUNTER   2  WALL  1 AREA =  18.58"));  // floor
    EXPECT_TRUE(
        contains(lis, " SURFACE  3 IS BLDG COUNTER   6  WALL  3 AREA =  14.86"));  // x = 0: 160 ft2
    EXPECT_TRUE(contains(lis, "  TOTAL AREA ENCLOSING THIS VOLUME   81.8"));
    // Zone 0 on the other side of a wall counts as ambient air and zone -1 as ground, which keeps
    // the floor out of the 63.2.
    EXPECT_TRUE(contains(lis, "  OF THIS   63.2 IS CONNECTED TO THE AMBIENT AIR"));
    EXPECT_TRUE(contains(lis, "   AND      18.6 IS CONNECTED TO THE GROUND"));
    EXPECT_TRUE(contains(lis, "   THE VOLUME ENCLOSED IS    45.31"));
    EXPECT_TRUE(contains(lis, "                VIEW OR ANGLE OR GEOMETRIC FACTORS"));

    // The comfort section replaces what followed the first section.
    const std::vector<std::string> comfort = {"C***ZNOD-S",
                                              " 1",
                                              "C***ZNOD-E",
                                              "C***ZKF-S",
                                              " 1",
                                              " 6",
                                              "         1         2         1     18.58",
                                              "         2         4         2     18.58",
                                              "         3         6         3     14.86",
                                              "         4         8         4     14.86",
                                              "         5        10         5      7.43",
                                              "         6        12         6      7.43",
                                              "C***ZKF-E"};
    // After the section mark come the zone and its number of surfaces, then one line per surface
    // with position, surface number, wall and area in m2. The section before it must come through
    // unchanged.
    EXPECT_EQ(c.lines("Kmfrtbas.DAT"), comfort);

    const zc::Dat5 d = zc::readDat5(c.dir / "5.DAT");
    // The list is indexed from 0 below, so surface 2 is d.surfaces[1]; a short list has to end the
    // test before it is read.
    ASSERT_EQ(d.surfaces.size(), 12u);
    EXPECT_EQ(d.gridSize, 8);
    ASSERT_EQ(d.zones.size(), 1u);
    const zc::Dat5Zone& z = d.zones[0];
    // 5.DAT keeps the feet of the input, unlike the listing and the comfort file, which are in
    // metres.
    EXPECT_NEAR(z.volume, 1600.0, 1e-3);
    EXPECT_NEAR(z.centre[0], 5.0, 1e-5);
    EXPECT_NEAR(z.centre[1], 10.0, 1e-5);
    EXPECT_NEAR(z.centre[2], 4.0, 1e-5);
    EXPECT_EQ(z.surfaces, (std::vector<int>{2, 4, 6, 8, 10, 12}));
    for (int k = 0; k < 6; ++k) {
        double column = 0;
        // Row j receives and column k sends, so a column holds the shares of what leaves surface k
        // and must add up to 1 in a closed box.
        for (int j = 0; j < 6; ++j) column += z.factors[static_cast<std::size_t>(j * 6 + k)];
        EXPECT_NEAR(column, 1.0, 1e-4) << "column " << k + 1;
    }
    // Row 1, column 0 is the factor from the floor to the ceiling, two 10 x 20 rectangles 8 apart.
    // The integration grid is finite, hence the margin of 2 percent.
    EXPECT_NEAR(z.factors[1 * 6 + 0], test::parallelRectangles(10, 20, 8),
                0.02 * test::parallelRectangles(10, 20, 8));
    // The floor's inside surface: area, 64 points, its frame along the first edge.
    const zc::Dat5Surface& floor = d.surfaces[1];
    EXPECT_EQ(floor.zone, 1);
    EXPECT_EQ(floor.position, 1);
    EXPECT_EQ(floor.ng, 64);
    EXPECT_EQ(floor.corners, 4);
    EXPECT_FLOAT_EQ(floor.area, 200.0f);
    EXPECT_FLOAT_EQ(floor.weight, 200.0f / 64);
    EXPECT_FLOAT_EQ(floor.frame[8], 1.0f);     // n = +z
    // This normal is not a unit vector: it is the cross product of the first two edges, whose
    // length equals the area for a rectangle.
    EXPECT_FLOAT_EQ(floor.normal[2], 200.0f);  // (10, 0, 0) x (0, 20, 0)
    EXPECT_EQ(floor.grid.size(), 128u);
    EXPECT_EQ(floor.local.size(), 12u);
    // The floor's outer surface faces the ground and comes before the first position has been
    // handed out, so it shows 0.
    EXPECT_EQ(d.surfaces[0].zone, -1);
    EXPECT_EQ(d.surfaces[0].position, 0);
}

TEST(ZkfRun, ComfortZoneOutsideTheZones) {
    struct Case {
        std::string what;
        int comfort;
        std::string number;
    };
    // A comfort zone that the case does not have is no error: the run succeeds and the section
    // shrinks to the zone number, without a surface count. With no flag set that number is -2.
    for (const Case& k :
         std::vector<Case>{{"zone 3 of a one-zone case", 3, " 3"}, {"no comfort zone", 0, " -2"}}) {
        const CaseDir c(test::boxCase(4, 4, 4), k.comfort);
        ASSERT_EQ(c.run(), 0) << k.what;
        const std::vector<std::string> comfort = {"C***ZNOD-S", " 1",     "C***ZNOD-E",
                                                  "C***ZKF-S",  k.number, "C***ZKF-E"};
        EXPECT_EQ(c.lines("Kmfrtbas.DAT"), comfort) << k.what;
    }
}

TEST(ZkfRun, ErrorsStopWithTheirCodes) {
    zc::Dat1 lone;
    lone.title = "LONE";
    test::addWall(lone, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 0, 1);
    auto single = [](std::vector<test::Corner> corners) {
        zc::Dat1 d;
        d.title = "BAD";
        test::addWall(d, corners, 0, 1);
        return d;
    };
    struct Case {
        std::string what;
        zc::Dat1 input;
        int code;
        std::string message;
        int flag;
    };
    // addWall makes surface 1 from the reversed corners, so the outline errors name it first. The
    // corners in line differ: reversed, they start (2, 1), (2, 0), (1, 0) and give a frame, and it
    // is surface 2, read as given, that fails. The thin strip has an area of about 0.16, far above
    // the 1e-6 limit, so it gets as far as the grid.
    const std::vector<Case> cases = {
        {"a zone of one surface", lone, -201, "Wall number is :    1 and Volume is :    1", 1},
        // Two equal lobes crossing at (1, 0): both read orders frame, the area is 0.
        {"zero area", single({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, -1, 0}}), -202,
         "Surface number is :    1", 1},
        {"no grid point inside",
         single({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {7.99, 8, 0}, {7.99, 0.01, 0}, {0, 0.01, 0}}),
         -203, "Surface number is :    1", 1},
        {"first corners in line", single({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}), -204, "TOM",
         0},
    };
    for (const auto& k : cases) {
        const CaseDir c(k.input, 1);
        EXPECT_NE(c.run(), 0) << k.what;
        const zc::RunStatus st = c.status();
        EXPECT_EQ(st.code, k.code) << k.what;
        EXPECT_EQ(platform::trimBlanks(st.name), "Zkf") << k.what;
        EXPECT_EQ(platform::trimBlanks(st.message), k.message) << k.what;
        // The flag is 1 for an error that brings its own message and 0 for the frame error, which
        // has none and shows TOM.
        EXPECT_EQ(st.flag, k.flag) << k.what;
        EXPECT_FALSE(fs::exists(c.dir / "5.DAT")) << k.what;
    }
}

// An input the program cannot read stops it with its own code and a message
// that says which file and what is wrong, shown to the user.
TEST(ZkfRun, UnreadableInputsStopWithTheirCodeAndMessage) {
    const std::vector<std::string> good = zc::dat1Records(test::boxCase(4, 4, 4));
    struct Case {
        std::string what;
        std::function<void(const fs::path&)> change;
        std::string message;  // the start of the status message
    };
    const std::vector<Case> cases = {
        {"1.DAT missing", [](const fs::path& d) { fs::remove(d / "1.DAT"); }, "1.DAT is missing: "},
        {"1.DAT truncated",
         [&](const fs::path& d) {
             platform::writeLinesAtomic(d / "1.DAT", {good.begin(), good.begin() + 6},
                                        platform::Durability::remadeByRerun);
         },
         "1.DAT: end of file after record 6"},
        {"1.DAT with text in a number field",
         [&](const fs::path& d) {
             auto lines = good;
             // The messages count records from 1, so lines[1] is record 2; its first five columns
             // are overwritten in place to keep the other fields aligned.
             lines[1].replace(0, 5, "  abc");
             platform::writeLinesAtomic(d / "1.DAT", lines, platform::Durability::remadeByRerun);
         },
         "1.DAT: Record 2, field 1 (columns 1-5): \"abc\" is not an integer"},
        {"1.DAT with an odd number of surfaces",
         [](const fs::path& d) {
             zc::Dat1 odd = test::boxCase(4, 4, 4);
             odd.surfaces.pop_back();
             zc::writeDat1(d / "1.DAT", odd);
         },
         "1.DAT holds 11 surfaces, an odd number: every wall has two"},
        {"DAT4.DAT missing", [](const fs::path& d) { fs::remove(d / "DAT4.DAT"); },
         "DAT4.DAT is missing, so the comfort zone cannot be found"},
    };
    for (const auto& k : cases) {
        const CaseDir c(test::boxCase(4, 4, 4), 1);
        // The constructor has just written a complete case, so this single change is what stops
        // the run.
        k.change(c.dir);
        EXPECT_NE(c.run(), 0) << k.what;
        const zc::RunStatus st = c.status();
        EXPECT_EQ(st.code, kErrInput) << k.what;
        // Searching backwards from position 0 can match only at the front, which makes this a
        // prefix test; what follows, as after '1.DAT is missing: ', is left open.
        EXPECT_EQ(platform::trimBlanks(st.message).rfind(k.message, 0), 0u)
            << k.what << ": " << st.message;
        EXPECT_EQ(st.flag, 1) << k.what;
        EXPECT_FALSE(fs::exists(c.dir / "5.DAT")) << k.what;
    }
}

TEST(ZkfRun, DoesNotRunAfterAFailedPredecessor) {
    const CaseDir c(test::boxCase(4, 4, 4), 1);
    // Overwrites the status 0 from the constructor while the other inputs stay good, so the stop
    // can come only from the predecessor's code.
    platform::writeLinesAtomic(c.dir / "ECM.Dat",
                               zc::statusRecords(-104, "Znod", zc::kNoMessage, 0),
                               platform::Durability::remadeByRerun);
    EXPECT_NE(c.run(), 0);
    EXPECT_FALSE(fs::exists(c.dir / "5.DAT"));
    EXPECT_FALSE(fs::exists(c.dir / "Zkf.lis"));
}

}  // namespace
}  // namespace zkf
