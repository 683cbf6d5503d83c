// Ambiq, Lumetra and Curvix on a German desktop (LANG=de_DE.UTF-8), where Qt
// has set the C library's whole locale from the environment when the
// application was made, so printf writes one half as "0,5". The numeric
// locale is left so here: the programs read the example's comfort data and
// Curvix's inputs, and draw their diagrams, with their own locale-free
// numbers, and each drawing is the same picture as the one made in the "C"
// locale. The pictures are build/screenshots/<program>-comma.png. The test
// program is made for this alone: the environment is set before its one
// QApplication exists.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "examples/tests/example_copy.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/tests/support/comma_locale.h"
#include "post/comfortmap/programs/ambiq.h"
#include "post/comfortmap/programs/lumetra.h"
#include "post/comfortmap/programs/tests/noon_run.h"
#include "post/common/tests/post_test_support.h"
#include "post/viewers/curvix/curvix.h"
#include "post/viewers/curvix/tests/curvix_fixture.h"

namespace fs = std::filesystem;

namespace {

// What printf wrote for one half right after the QApplication was made.
std::string printfAfterQt;

class GermanDesktop : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(testlocale::setCommaDesktopEnvironment(problem)) << problem;
        posttest::app();
        printfAfterQt = testlocale::printfHalf();
    }
};

[[maybe_unused]] const auto* const kDesktop =
    ::testing::AddGlobalTestEnvironment(new GermanDesktop);

// The example case run through the chain and the comfort program for
// January, with the example's synthetic climate; made once per process,
// under the comma locale.
struct ExampleRun {
    example_test::TempCopy copy;
    fs::path caseDir = copy.project / "case1";
    std::string problem;  // empty once the case has its results

    ExampleRun() {
        std::string libraryProblem;
        if (!zomar::runner::createWindowLibrary(copy.project, libraryProblem)) {
            problem = libraryProblem;
            return;
        }
        const zomar::runner::PrepareResult prepared =
            zomar::runner::prepareCase({copy.project, caseDir, "Two-zone house", "2"});
        if (!prepared.prepared()) {
            problem = prepared.refusalMessage();
            return;
        }
        zomar::runner::resetRunStatus(caseDir);
        example_test::endInJanuary(caseDir);
        example_test::useBuiltClimate(caseDir, copy.path / "QuorlinW(QL).cli");
        problem = example_test::runUntilFailure(
            caseDir, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE, ZQV_EXE, COMFORT_EXE});
    }
};

const ExampleRun& example() {
    static const auto run = std::make_unique<ExampleRun>();
    return *run;
}

class OnTheDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(printfAfterQt, "0,5") << "the locale of the desktop was not in effect";
        ASSERT_EQ(testlocale::printfHalf(), "0,5");
        ASSERT_TRUE(example().problem.empty()) << example().problem;
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, ""); }

    // DRAW makes a picture under the desktop's locale and then in the "C"
    // locale; both must be the same. The first is kept as NAME-comma.png.
    static void sameInBothLocales(const std::string& name, const std::function<QImage()>& draw) {
        const QImage comma = draw();
        ASSERT_FALSE(comma.isNull());
        ASSERT_TRUE(
            comma.save(QString::fromStdString(posttest::screenshot(name + "-comma").string())));
        platform::useClassicNumericLocale();
        ASSERT_EQ(testlocale::printfHalf(), "0.5");
        const QImage plain = draw();
        ASSERT_EQ(plain.size(), comma.size());
        EXPECT_TRUE(plain == comma) << name << " draws another picture in the C locale";
    }
};

using MapRun = comfortmaptest::NoonRun;

TEST_F(OnTheDesktop, AmbiqReadsTheComfortDataAndDrawsTheComfortZone) {
    sameInBothLocales("Ambiq", [] {
        MapRun run;
        comfortmap::Ambiq ambiq(run.frame);
        run.frame.guard([&] { ambiq.start({(example().caseDir / "Comfort").string()}); });
        EXPECT_EQ(ambiq.diagramCount(), 1)
            << (run.prompter.shown.empty() ? "" : run.prompter.shown[0].text);
        if (ambiq.diagramCount() != 1) return QImage();
        EXPECT_EQ(run.frame.child(21)->title(), "Global Operative Temperature");
        // A heated zone in January: the global operative temperature lies
        // between the coldest and the warmest surface and the air (in tenths
        // of a degree).
        const comfortmap::ValueScale s = ambiq.scaleInUse(1);
        EXPECT_GT(s.min, 500);
        EXPECT_LT(s.min + 9 * s.step, 3500);
        return run.frame.child(21)->canvas().image();
    });
}

TEST_F(OnTheDesktop, LumetraReadsTheComfortDataAndDrawsTheIlluminance) {
    sameInBothLocales("Lumetra", [] {
        MapRun run;
        comfortmap::Lumetra lumetra(run.frame);
        run.frame.guard([&] { lumetra.start({example().caseDir.string()}); });
        EXPECT_EQ(lumetra.diagramCount(), 1)
            << (run.prompter.shown.empty() ? "" : run.prompter.shown[0].text);
        if (lumetra.diagramCount() != 1) return QImage();
        EXPECT_EQ(run.frame.child(21)->title(), "Illuminance at Top Side");
        EXPECT_GT(lumetra.limitsInUse()[8], lumetra.limitsInUse()[0]);
        return run.frame.child(21)->canvas().image();
    });
}

TEST_F(OnTheDesktop, CurvixReadsItsInputsAndDrawsAWeekOfZoneTemperatures) {
    sameInBothLocales("Curvix", [] {
        const fs::path& caseDir = example().caseDir;
        const int column = curvixtest::columnOf(caseDir, "Vol1_Temperature");
        if (column == 0) return QImage();
        curvixtest::ProgramRun run;
        run.dialogs.scripts.push_back(curvixtest::choose(8, 14, column));  // 8 to 14 January
        run.program.start({caseDir.string() + "/"});
        EXPECT_FALSE(run.frame.exitRequested())
            << (run.prompter.shown.empty() ? "" : run.prompter.shown[0].text);
        // 8 to 14 January of a period that starts on 1 January 2009: hours
        // 24 x 7 + 1 to 24 x 14, one point per hour, the thermostat keeping
        // the zone between 17 and 25 degrees C.
        const auto& points = run.program.curve().points;
        EXPECT_EQ(points.size(), 7u * 24u);
        if (points.empty()) return QImage();
        EXPECT_EQ(points.front().x, 24.0 * 7 + 1);
        EXPECT_EQ(points.back().x, 24.0 * 14);
        EXPECT_EQ(run.program.DATE1, "2009-01-08");
        for (const auto& p : points) {
            EXPECT_GE(p.y, 17.0 - 0.05) << "hour " << p.x;
            EXPECT_LE(p.y, 25.0 + 0.05) << "hour " << p.x;
        }
        return run.canvas().image();
    });
}

}  // namespace
