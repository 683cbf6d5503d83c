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
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(zomar::runner::createWindowLibrary(project_, problem)) << problem;
        zomar::runner::prepareCase({project_, caseDir_, "Two-zone house", "2"});
        zomar::runner::resetRunStatus(caseDir_);
    }

    // Runs one program and returns the status it left.
    zomar::runner::RunStatus run(const char* program) {
        platform::RealProgramStarter starter;
        const auto outcome = starter.runAndWait(program, {caseDir_.string() + "/"}, caseDir_);
        EXPECT_TRUE(outcome.ok()) << program << ": " << outcome.message;
        zomar::runner::RunStatus status;
        status.code = -1;
        zomar::runner::readRunStatus(caseDir_, status);
        return status;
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

TEST_F(ExampleChain, WindowLibraryOfTheExamplePrints) {
    // The print tool reads the library written for the example and lists
    // every glass, gas and window type of it with its combined values.
    const fs::path out = root_ / "print.txt";
    const std::string cmd = std::string("'") + WNDWLIB_PRINT_EXE + "' '" + (project_ / "Wndw.Lib").string() +
                            "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string text = platform::readBytes(out);
    for (const char* line : {"Glass types: 3\n", "Gas types: 3\n", "Window types: 3\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_NE(text.find("2 panes: clear4 | 12.0 mm air | clear4"), std::string::npos) << text;
    EXPECT_NE(text.find("hemisph."), std::string::npos);
}

}  // namespace
