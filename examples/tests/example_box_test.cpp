// The one-zone box of light walls through the whole chain in June and July
// at the lowest exterior film coefficients the thermal program takes with
// the sky in the balance (GENPARS.INP line 4): every hour converges, and the
// hotter the sun makes the outer surfaces, the more cooling.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "examples/tests/box_case.h"
#include "examples/tests/example_copy.h"
#include "examples/tests/period_loads.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// The period's cooling of the box (kWh) from the listing's yearly summary.
double periodCooling(const fs::path& caseDir) {
    const std::vector<double> cooling = example_test::periodLoads(caseDir).cooling;
    if (cooling.empty()) ADD_FAILURE() << "no yearly summary";
    return cooling.empty() ? 0 : cooling.front();
}

TEST(ExampleBox, RunsAtTheLowestExteriorCoefficients) {
    example_test::TempCopy copy;
    box_case::addLightWall(copy.project);
    const fs::path caseDir = copy.project / "box";
    box_case::makeCase(copy.project / "case1", caseDir);
    const fs::path climate = copy.path / "QuorlinW(QL).cli";
    fs::copy_file(example_test::builtClimate(), climate);
    std::vector<double> cooling;
    for (const char* hout : {"7", "8", "11"}) {
        auto genpars = platform::readLines(caseDir / "GENPARS.INP");
        ASSERT_GE(genpars.size(), 4u);
        genpars[3] = hout;
        platform::writeLinesAtomic(caseDir / "GENPARS.INP", genpars,
                                   platform::Durability::remadeByRerun);
        example_test::prepareCase(copy.project, caseDir);
        auto dat4 = platform::readLines(caseDir / "DAT4.DAT");
        dat4[1] = climate.string();
        ASSERT_EQ(dat4[3], "0");  // the sky in the balance
        std::istringstream r7(dat4[6]);
        double ground = 0, exterior = 0;
        r7 >> ground >> exterior;
        ASSERT_EQ(exterior, std::stod(hout)) << dat4[6];
        platform::writeLinesAtomic(caseDir / "DAT4.DAT", dat4, platform::Durability::remadeByRerun);
        // June and July (the period's months and days in lines 5, 6, 8, 9).
        auto dat3 = platform::readLines(caseDir / "DAT3.DAT");
        dat3[4] = "     6.000";
        dat3[7] = "     7.000";
        platform::writeLinesAtomic(caseDir / "DAT3.DAT", dat3, platform::Durability::remadeByRerun);
        example_test::runPrograms(caseDir,
                                  {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE, ZQV_EXE});
        cooling.push_back(periodCooling(caseDir));
    }
    ASSERT_EQ(cooling.size(), 3u);
    EXPECT_GT(cooling[2], 100.0);
    EXPECT_GT(cooling[0], cooling[1]);
    EXPECT_GT(cooling[1], cooling[2]);
}

}  // namespace
