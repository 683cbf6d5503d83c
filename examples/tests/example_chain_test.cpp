// The chain programs built so far, run one after another on the prepared
// example case, exactly as the calculation form starts them: the case folder
// with its closing "/" as the one argument and as the working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "calc/common/scratch/dat5.h"
#include "calc/common/scratch/dat6.h"
#include "calc/common/scratch/dat7.h"
#include "calc/common/scratch/dat8.h"
#include "calc/common/scratch/dat9.h"
#include "examples/tests/example_copy.h"
#include "frontend/runner/prepare.h"
#include "frontend/runner/run_status.h"
#include "frontend/runner/window_library.h"
#include "platform/files.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

class ExampleChain : public testing::Test {
  protected:
    void SetUp() override { example_test::prepareCase(project_, caseDir_); }

    // Runs one program and returns the status it left.
    zomar::runner::RunStatus run(const char* program) {
        return example_test::runProgram(program, caseDir_);
    }
    std::string listing(const char* name) { return platform::readBytes(caseDir_ / name); }

    example_test::TempCopy copy_;
    const fs::path& root_ = copy_.path;
    const fs::path& project_ = copy_.project;
    const fs::path caseDir_ = project_ / "case1";
};

TEST_F(ExampleChain, GeometryViewFactorsRadiationAndWallsEndWithCodeZero) {
    const std::pair<const char*, const char*> programs[] = {
        {ZNOD_EXE, "Znod"}, {ZKF_EXE, "Zkf"}, {ZPIX_EXE, "Zpix"}, {ZCON_EXE, "Zcon"}};
    for (const auto& [exe, name] : programs) {
        const auto status = run(exe);
        ASSERT_EQ(status.code, 0) << name << ": " << platform::readBytes(caseDir_ / "ECM.Dat");
        EXPECT_EQ(status.module, name);
    }

    // znod: banner, summary and the first comfort section.
    const std::string znod = listing("Znod.lis");
    EXPECT_NE(znod.find("Z O M A R - Q J X"), std::string::npos);
    const auto komfort = platform::readLines(caseDir_ / "Kmfrtbas.DAT");
    ASSERT_FALSE(komfort.empty());
    EXPECT_EQ(komfort.front(), "C***ZNOD-S");
    // zkf wrote its section right after the end of znod's, and closed it.
    const auto znodEnd = std::find(komfort.begin(), komfort.end(), "C***ZNOD-E");
    ASSERT_NE(znodEnd, komfort.end());
    ASSERT_NE(znodEnd + 1, komfort.end());
    EXPECT_EQ(*(znodEnd + 1), "C***ZKF-S");
    EXPECT_EQ(komfort.back(), "C***ZKF-E");

    // zkf's listing: each zone's volume and centre (two rooms of 4 m x 10 m
    // x 2.7 m side by side) and the areas towards the outdoors and the ground.
    const std::string zkf = listing("Zkf.lis");
    EXPECT_NE(zkf.find("VOL( 1)=    108.1  CENTER=    6.00    5.00    1.35"), std::string::npos);
    EXPECT_NE(zkf.find("VOL( 2)=    108.0  CENTER=    2.00    5.00    1.35"), std::string::npos);
    EXPECT_NE(zkf.find("IS CONNECTED TO THE AMBIENT AIR"), std::string::npos);
    EXPECT_NE(zkf.find("IS CONNECTED TO THE GROUND"), std::string::npos);

    // zkf: each zone's volume, and the view factors of every zone close.
    const zc::Dat5 d5 = zc::readDat5(caseDir_ / "5.DAT");
    ASSERT_EQ(d5.zones.size(), 2u);
    for (const auto& zone : d5.zones) {
        EXPECT_GT(zone.volume, 0.0f);
        const std::size_t n = zone.surfaces.size();
        for (std::size_t k = 0; k < n; ++k) {
            double sum = 0;
            for (std::size_t j = 0; j < n; ++j) sum += zone.factors[j * n + k];
            EXPECT_NEAR(sum, 1.0, 1e-4);
        }
    }

    // zpix: unitary tensors; 7.DAT keeps the screens that 6.DAT drops.
    EXPECT_NE(listing("Zpix.lis").find("THE TENSOR MATRICES ARE UNITARY"), std::string::npos);
    const zc::Dat7 d7 = zc::readDat7(caseDir_ / "7.DAT");
    const zc::Dat6 d6 = zc::readDat6(caseDir_ / "6.DAT");
    int screens = 0;
    for (const auto& e : d7.elements) screens += e.kind == 0;
    EXPECT_GT(screens, 0);
    EXPECT_EQ(d7.elements.size(), d6.elements.size() + screens);
    EXPECT_EQ(d7.surfaces.size(), d6.szone.size() + 2 * screens);

    // zcon: one element record per element that zpix kept.
    const zc::Dat8 d8 = zc::readDat8(caseDir_ / "8.DAT");
    EXPECT_EQ(d8.elements.size(), d6.elements.size());
}

TEST_F(ExampleChain, SolarProgramFollowsWithTheOverhangsShadowAndTheCurtainHours) {
    ASSERT_NO_FATAL_FAILURE(
        example_test::runPrograms(caseDir_, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE}));
    zomar::runner::RunStatus status;
    ASSERT_TRUE(zomar::runner::readRunStatus(caseDir_, status));
    EXPECT_EQ(status.module, "Zrad");

    // The listing names the first representative day of each month.
    const std::string zrad = listing("Zrad.lis");
    for (const char* line :
         {"    SIMULATION MONTH  1  JULIAN DAY=   1.", "    SIMULATION MONTH  6  JULIAN DAY= 152.",
          "    SIMULATION MONTH 12  JULIAN DAY= 335."})
        EXPECT_NE(zrad.find(line), std::string::npos) << line;

    // The ZRAD section follows ZKF's: every part's day, then 24 hour records.
    const auto komfort = platform::readLines(caseDir_ / "Kmfrtbas.DAT");
    auto at = std::find(komfort.begin(), komfort.end(), "C***ZKF-E");
    ASSERT_NE(at, komfort.end());
    ASSERT_EQ(*++at, "C***ZRAD-S");
    EXPECT_EQ(komfort.back(), "C***ZRAD-E");
    at += 1 + 1 + 1 + 6;  // past the marker, the comfort zone, the rotation and the six dates
    int parts = 0;
    // The curtains of June are closed from 11 to 16 h: the windows' faces
    // towards the comfort zone (surfaces 4 and 8) pass nothing then.
    int closedRecords = 0, openRecords = 0;
    while (*at != "C***ZRAD-E") {
        ++parts;
        const std::string day = *at++;
        for (int h = 1; h <= 24; ++h) {
            ASSERT_EQ(std::stoi(at->substr(0, 4)), h) << *at;
            ASSERT_EQ(at->substr(4, 2), " 0") << *at;
            ++at;
            for (; at->size() == 44; ++at) {
                const bool june = day.rfind(" 6 ", 0) == 0;
                const double trans = std::stod(at->substr(34));
                if (june && h >= 11 && h <= 16) {
                    EXPECT_EQ(trans, 0.0) << day << ": " << *at;
                    ++closedRecords;
                } else if (june && trans > 0) {
                    ++openRecords;
                }
            }
        }
    }
    EXPECT_EQ(parts, 48);
    EXPECT_EQ(closedRecords, 4 * 6 * 2);
    EXPECT_GT(openRecords, 0);

    // 9.DAT: every month's curtain schedule is hourly; the screen is left
    // out of the non-screen lists.
    const zc::Dat9 d9 = zc::readDat9(caseDir_ / "9.DAT");
    ASSERT_EQ(d9.months.size(), 12u);
    for (const auto& m : d9.months) {
        EXPECT_EQ(m.insulation.size(), 24u);
        EXPECT_EQ(m.parts.size(), 4u);
    }
    const zc::Dat9Part& june = d9.months[5].parts[0];
    EXPECT_EQ(june.sunlit.size() + 2, june.sunlitAll.size());

    // The overhang 0.8 m deep at 2.8 m over the south-west window (0.8 m to
    // 2.1 m high): at hour 12 of 1 June its shadow reaches 0.8 m x tan(P)
    // below it, tan P = Z / X for the south facade. Sunlit share of the
    // window (surface 3) within one of its eight rows.
    const auto& sun = june.sun[11];
    ASSERT_GT(sun[2], 0.0f);
    const double shadowFoot = 2.8 - 0.8 * sun[2] / sun[0];
    const double expected = std::clamp((shadowFoot - 0.8) / 1.3, 0.0, 1.0);
    const zc::Dat7 d7 = zc::readDat7(caseDir_ / "7.DAT");
    const double cosInc = june.cosInc[2][11];
    EXPECT_NEAR(june.sunlit[2][11] / (cosInc * d7.surfaces[2].area), expected, 1.0 / 8 + 1e-6);
    EXPECT_GT(expected, 0.2);
    EXPECT_LT(expected, 0.9);
}

TEST_F(ExampleChain, WindowLibraryOfTheExamplePrints) {
    // The print tool reads the library written for the example and lists
    // every glass, gas and window type of it with its combined values.
    const fs::path out = root_ / "print.txt";
    const std::string cmd = std::string("'") + WNDWLIB_PRINT_EXE + "' '" +
                            (project_ / "Wndw.Lib").string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string text = platform::readBytes(out);
    for (const char* line : {"Glass types: 3\n", "Gas types: 3\n", "Window types: 3\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_NE(text.find("2 panes: clear4 | 12.0 mm air | clear4"), std::string::npos) << text;
    EXPECT_NE(text.find("hemisph."), std::string::npos);
}

}  // namespace
