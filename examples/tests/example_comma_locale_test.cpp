// The example's window types rated through the front end's loader of
// libzomar1.so under a locale that writes a decimal comma, as the window-type
// editor rates them on a German desktop: the project's window library is
// written with the same bytes and every type gets the values of the "C"
// locale.
#include <gtest/gtest.h>

#include <vector>

#include "examples/tests/example_copy.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/tests/support/comma_locale.h"
#include "winprops/client/window_rating_client.h"

extern "C" const char* __lsan_default_suppressions() {
    return testlocale::kLocaleLeakSuppressions;
}

namespace {

namespace fs = std::filesystem;

TEST(ExampleUnderACommaLocale, WindowTypesRateAsInTheCLocaleThroughTheClient) {
    example_test::TempCopy copy;
    std::string problem;
    ASSERT_TRUE(zomar::runner::createWindowLibrary(copy.project, problem)) << problem;
    const std::string library = platform::readBytes(copy.project / "Wndw.Lib");
    zomar1::WindowRatingLibrary client(ZOMAR1_LIBRARY);
    std::vector<zomar1::WindowProperties> plain;
    for (int type = 1; type <= 3; ++type) {
        const zomar1::RatingResult r = client.rate(copy.project, type);
        ASSERT_TRUE(r.ok()) << "type " << type << ": " << r.message;
        plain.push_back(r.values);
    }

    testlocale::CommaLocale comma;
    ASSERT_TRUE(comma.ready()) << comma.problem();
    ASSERT_TRUE(zomar::runner::createWindowLibrary(copy.project, problem)) << problem;
    EXPECT_EQ(platform::readBytes(copy.project / "Wndw.Lib"), library);
    for (int type = 1; type <= 3; ++type) {
        const zomar1::RatingResult r = client.rate(copy.project, type);
        ASSERT_TRUE(r.ok()) << "type " << type << ": " << r.message;
        const zomar1::WindowProperties& c = plain[static_cast<std::size_t>(type - 1)];
        EXPECT_EQ(r.values.uValue, c.uValue) << "type " << type;
        EXPECT_EQ(r.values.gValue, c.gValue) << "type " << type;
        EXPECT_EQ(r.values.directTrans, c.directTrans) << "type " << type;
    }
    // The example's double glazing as the window-type editor shows it (a
    // 4-12-4 air double lies between 2.7 and 3.0 W/m2K by EN 673).
    EXPECT_EQ(platform::fixedText(plain[0].uValue, 2), "2.88");
    EXPECT_EQ(platform::fixedText(plain[0].gValue, 3), "0.752");
    EXPECT_EQ(platform::fixedText(plain[0].directTrans, 3), "0.677");
}

}  // namespace
