// The maps of the example case: the case prepared and run through the chain
// for January, the comfort program's files made from it, and Ambiq and
// Lumetra drawing their first diagram on them.
#include <gtest/gtest.h>

#include "examples/tests/example_copy.h"
#include "platform/files.h"
#include "post/comfortmap/programs/ambiq.h"
#include "post/comfortmap/programs/lumetra.h"
#include "post/comfortmap/programs/tests/noon_run.h"
#include "post/common/tests/post_test_support.h"

namespace fs = std::filesystem;

namespace {

class ExampleMaps : public testing::Test {
  protected:
    void SetUp() override {
        example_test::prepareCase(project_, caseDir_);
        // January only, with the example's synthetic climate.
        example_test::endInJanuary(caseDir_);
        example_test::useBuiltClimate(caseDir_, copy_.path / "QuorlinW(QL).cli");
        ASSERT_EQ(example_test::runUntilFailure(caseDir_, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE,
                                                           ZRAD_EXE, ZQV_EXE, COMFORT_EXE}),
                  "");
        ASSERT_TRUE(platform::findFile(caseDir_, "Comfort.GGG"));
    }

    example_test::TempCopy copy_;
    const fs::path& project_ = copy_.project;
    const fs::path caseDir_ = project_ / "case1";
};

using MapRun = comfortmaptest::NoonRun;

}  // namespace

TEST_F(ExampleMaps, AmbiqAndLumetraDrawTheComfortZone) {
    {
        MapRun run;
        comfortmap::Ambiq ambiq(run.frame);
        run.frame.guard([&] { ambiq.start({(caseDir_ / "Comfort").string()}); });
        ASSERT_EQ(ambiq.diagramCount(), 1)
            << (run.prompter.shown.empty() ? "" : run.prompter.shown[0].text);
        EXPECT_EQ(run.frame.child(21)->title(), "Global Operative Temperature");
        ASSERT_TRUE(run.frame.child(21)->canvas().savePng(posttest::screenshot("Ambiq")));
        // A heated zone in January: the global operative temperature lies
        // between the coldest and the warmest surface and the air.
        const comfortmap::ValueScale s = ambiq.scaleInUse(1);
        EXPECT_GT(s.min, 500);
        EXPECT_LT(s.min + 9 * s.step, 3500);
    }
    MapRun run;
    comfortmap::Lumetra lumetra(run.frame);
    run.frame.guard([&] { lumetra.start({caseDir_.string()}); });
    ASSERT_EQ(lumetra.diagramCount(), 1)
        << (run.prompter.shown.empty() ? "" : run.prompter.shown[0].text);
    EXPECT_EQ(run.frame.child(21)->title(), "Illuminance at Top Side");
    ASSERT_TRUE(run.frame.child(21)->canvas().savePng(posttest::screenshot("Lumetra")));
    EXPECT_GT(lumetra.limitsInUse()[8], lumetra.limitsInUse()[0]);
}
