// The example's window types rated through the front end's loader of
// libzomar1.so under a locale that writes a decimal comma, as the window-type
// editor rates them on a German desktop: the project's window library is
// written with the same bytes and every type gets the values of the "C"
// locale.
#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "examples/tests/example_copy.h"
#include "frontend/runner/prepare.h"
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

// The bounds of what the thermal program solves read the files' points and
// tell their numbers with points under a comma locale as in the "C" locale:
// a climate value in the middle of the year, internal loads against the
// zone's 155.6 m2, an opening beyond its width and a curtain's R-value.
TEST(ExampleUnderACommaLocale, TheBoundsOfWhatTheThermalProgramSolvesAreToldAsInTheCLocale) {
    auto refusals = [] {
        example_test::TempCopy copy;
        const fs::path caseDir = copy.project / "case1";
        auto edit = [](const fs::path& file, std::size_t line, const std::string& from,
                       const std::string& to) {
            std::vector<std::string> lines = platform::readLines(file);
            const std::size_t at = lines.at(line - 1).find(from);
            EXPECT_NE(at, std::string::npos) << file << " " << line;
            if (at != std::string::npos) lines[line - 1].replace(at, from.size(), to);
            platform::writeLinesAtomic(file, lines, platform::Durability::remadeByRerun);
        };
        // Hour 6 of 16 June: its direct normal irradiance 195.3 W/m2.
        edit(caseDir / "QuorlinW(QL).cli", 4000, "195.3", "1500.5");
        edit(caseDir / "HVAC_Cal.Inp", 92, "\t120\t", "\t15561\t");
        edit(caseDir / "ADVCONN.INP", 1, "\t1.8", "\t3750.5");
        edit(copy.project / "MOVEINS.LIB", 1, "0.12", "0.0005");
        std::vector<std::string> told =
            zomar::runner::prepareCase({copy.project, caseDir, "Two-zone house", "2"}).refusals;
        // The copies lie in folders of their own.
        for (std::string& t : told)
            if (const auto at = t.find(platform::pathText(caseDir)); at != std::string::npos)
                t.replace(at, platform::pathText(caseDir).size(), "{case}");
        return told;
    };
    const std::vector<std::string> plain = refusals();
    ASSERT_EQ(plain.size(), 4u);
    testlocale::CommaLocale comma;
    ASSERT_TRUE(comma.ready()) << comma.problem();
    EXPECT_EQ(refusals(), plain);
    // No number of them is written with a decimal comma.
    for (const std::string& r : plain)
        for (std::size_t i = 1; i + 1 < r.size(); ++i)
            EXPECT_FALSE(r[i] == ',' && std::isdigit(static_cast<unsigned char>(r[i - 1])) &&
                         std::isdigit(static_cast<unsigned char>(r[i + 1])))
                << r;
    EXPECT_NE(plain[1].find("the direct normal irradiance 1500.5 W/m2"), std::string::npos)
        << plain[1];
    EXPECT_NE(plain[2].find("at most 15560 W, 100 W per m2 of the 155.6 m2"), std::string::npos)
        << plain[2];
}

}  // namespace
