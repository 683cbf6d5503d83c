// The maps of the example case: the case prepared and run through the chain
// for January, the comfort program's files made from it, and Ambiq and
// Lumetra drawing their first diagram on them.
#include <gtest/gtest.h>

#include "examples/tests/example_copy.h"
#include "platform/files.h"
#include "post/comfortmap/programs/ambiq.h"
#include "post/comfortmap/programs/lumetra.h"
#include "post/common/tests/post_test_support.h"

namespace fs = std::filesystem;

namespace {

class ExampleMaps : public testing::Test {
protected:
    void SetUp() override {
        example_test::prepareCase(project_, caseDir_);
        // January only, with the example's synthetic climate.
        edit("DAT3.DAT", [](std::vector<std::string>& l) {
            l[7] = "     1.000";
            l[8] = "    31.000";
        });
        const fs::path climate = copy_.path / "QuorlinW(QL).cli";
        fs::copy_file(fs::path(ZOMAR_BINARY_DIR) / "examples" / "quorlin.cli", climate);
        edit("DAT4.DAT", [&](std::vector<std::string>& l) { l[1] = climate.string(); });
        for (const char* exe : {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE, ZQV_EXE, COMFORT_EXE}) {
            platform::RealProgramStarter starter;
            const auto outcome = starter.runAndWait(exe, {caseDir_.string() + "/"}, caseDir_);
            ASSERT_TRUE(outcome.ok()) << exe << ": " << outcome.message;
            ASSERT_EQ(outcome.exitCode, 0) << exe;
        }
        ASSERT_TRUE(platform::findFile(caseDir_, "Comfort.GGG"));
    }

    void edit(const char* name, const std::function<void(std::vector<std::string>&)>& change) {
        auto lines = platform::readLines(caseDir_ / name);
        change(lines);
        platform::writeLinesAtomic(caseDir_ / name, lines);
    }

    example_test::TempCopy copy_;
    const fs::path& project_ = copy_.project;
    const fs::path caseDir_ = project_ / "case1";
};

struct MapRun : posttest::FrameRun {
    MapRun() : FrameRun("Map") {
        dialogs.scripts.push_back([](post::Dialog& d) {
            d.userSetValue(1022, 12);  // noon
            d.userClick(post::kDialogOk);
        });
    }
};

}  // namespace

TEST_F(ExampleMaps, AmbiqAndLumetraDrawTheComfortZone) {
    {
        MapRun run;
        comfortmap::Ambiq ambiq(run.frame);
        run.frame.guard([&] { ambiq.start({(caseDir_ / "Comfort").string()}); });
        ASSERT_EQ(ambiq.diagramCount(), 1) << (run.prompter.shown.empty() ? "" : run.prompter.shown[0].text);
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
    ASSERT_EQ(lumetra.diagramCount(), 1) << (run.prompter.shown.empty() ? "" : run.prompter.shown[0].text);
    EXPECT_EQ(run.frame.child(21)->title(), "Illuminance at Top Side");
    ASSERT_TRUE(run.frame.child(21)->canvas().savePng(posttest::screenshot("Lumetra")));
    EXPECT_GT(lumetra.limitsInUse()[8], lumetra.limitsInUse()[0]);
}
