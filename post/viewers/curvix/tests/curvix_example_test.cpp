// The example case's hourly zone temperatures drawn by Curvix over a week in
// summer: build/screenshots/Curvix.png. The case is prepared and the six
// chain programs run on it, as the calculation form runs them; until the
// thermal simulation writes its hourly table there is nothing to draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "examples/tests/example_copy.h"
#include "platform/files.h"
#include "post/common/tests/post_test_support.h"
#include "post/viewers/curvix/curvix.h"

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
    platform::writeLinesAtomic(caseDir / "SITE.INP", site);
    example_test::prepareCase(copy.project, caseDir);
    for (const char* program : {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE, ZQV_EXE}) {
        const auto status = example_test::runProgram(program, caseDir);
        ASSERT_EQ(status.code, 0) << program << ": " << platform::readBytes(caseDir / "ECM.Dat");
    }
    curvix::DiagramInput input;
    std::string detail;
    if (curvix::READ_DIAGRAM_INPUT(caseDir, input, detail) != curvix::kInputOk)
        GTEST_SKIP() << "no hourly table of the example yet: " << detail;
    const auto at = std::find(input.labels.begin(), input.labels.end(), "Vol1_Temperature");
    ASSERT_NE(at, input.labels.end());
    const int column = static_cast<int>(at - input.labels.begin()) + 1;

    zomar::ScriptedPrompter prompter;
    post::ScriptedDialogRunner dialogs;
    post::Frame frame("Curvix", prompter, dialogs);
    frame.window().resize(1000, 720);
    frame.window().show();
    curvix::Curvix program(frame);
    dialogs.scripts.push_back([&](post::Dialog& d) {
        d.userSetValue(1001, 188);  // 7 July
        d.userSetValue(1000, 182);  // 1 July
        d.userSelect(1002, {column});
        d.userClick(1);
    });
    program.start({caseDir.string() + "/"});
    ASSERT_FALSE(frame.exitRequested());
    EXPECT_EQ(program.curve().points.size(), 7u * 24u);
    EXPECT_EQ(program.DATE1, "2009-07-01");
    ASSERT_TRUE(frame.child(curvix::kDiagramUnit)->canvas().savePng(posttest::screenshot("Curvix")));
#endif
}
