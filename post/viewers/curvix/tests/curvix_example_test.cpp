// The example case's hourly zone temperatures drawn by Curvix over a week in
// summer: build/screenshots/Curvix.png. The case is prepared and the six
// chain programs run on it, as the calculation form runs them, and the
// thermal simulation's hourly zone-load table is read back and drawn.
#include <gtest/gtest.h>

#include "curvix_fixture.h"
#include "examples/tests/example_copy.h"
#include "platform/files.h"

namespace fs = std::filesystem;

TEST(CurvixExample, TheZoneTemperaturesOfTheExampleHouseOverASummerWeek) {
#ifndef ZQV_EXE
    GTEST_SKIP() << "the thermal simulation zqv is not built yet: the example has no hourly table";
#else
    posttest::app();
    example_test::TempCopy copy;
    const fs::path caseDir = copy.project / "case1";
    // The example's climate file, named by its whole path in the site input.
    std::vector<std::string> site = platform::readLines(caseDir / "SITE.INP");
    ASSERT_GT(site.size(), 4u);
    site[4] = (fs::path(ZOMAR_BINARY_DIR) / "examples" / "quorlin.cli").string();
    platform::writeLinesAtomic(caseDir / "SITE.INP", site, platform::Durability::remadeByRerun);
    example_test::prepareCase(copy.project, caseDir);
    for (const char* program : {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE, ZQV_EXE}) {
        const auto status = example_test::runProgram(program, caseDir);
        ASSERT_EQ(status.code, 0) << program << ": " << platform::readBytes(caseDir / "ECM.Dat");
    }
    const int column = curvixtest::columnOf(caseDir, "Vol1_Temperature");
    ASSERT_GT(column, 0);
    curvixtest::ProgramRun run;
    run.dialogs.scripts.push_back(curvixtest::choose(182, 188, column));  // 1 to 7 July
    run.program.start({caseDir.string() + "/"});
    ASSERT_FALSE(run.frame.exitRequested());
    // 1 to 7 July of a period that starts on 1 January 2009: days 182 to
    // 188, hours 24 x 181 + 1 to 24 x 188, one point per hour.
    const auto& points = run.program.curve().points;
    ASSERT_EQ(points.size(), 7u * 24u);
    EXPECT_EQ(points.front().x, 24.0 * 181 + 1);
    EXPECT_EQ(points.back().x, 24.0 * 188);
    EXPECT_EQ(run.program.DATE1, "2009-07-01");
    // The thermostat keeps the zone between 17 and 25 degrees C (the lowest
    // heating and the cooling set point of the example's HVAC input), to
    // the table's 0.1.
    for (const auto& p : points) {
        EXPECT_GE(p.y, 17.0 - 0.05) << "hour " << p.x;
        EXPECT_LE(p.y, 25.0 + 0.05) << "hour " << p.x;
    }
    ASSERT_TRUE(run.canvas().savePng(posttest::screenshot("Curvix")));
#endif
}
