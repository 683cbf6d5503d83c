// The reference check of the library editors: which elements of a
// project's cases name an item number.
#include "frontend/model/element_use.h"

#include <gtest/gtest.h>

#include <memory>

#include "frontend/model/elements.h"
#include "frontend/model/libraries.h"
#include "model_fixture.h"

namespace {

using namespace zomar;

class ElementUseTest : public zomar::testing::TempDirTest {
  protected:
    // Case NAME with one element whose field FIELD holds VALUE.
    void element(const std::string& name, int field, const std::string& value) {
        std::vector<std::string> lines{"Element of " + name};
        for (int f = 1; f <= kElementFields; ++f)
            lines.push_back("\t" + (f == field ? value : std::string()));
        writeLines(dir_ / name / "SURFACE.INP", lines);
    }
};

TEST_F(ElementUseTest, AnyRegisteredCaseNamesTheNumberInAnyOfTheFields) {
    writeLines(dir_ / "CASES.LIB",
               {"../up - outside the project", "a - first", "b - second", "c - no elements"});
    // "up" is registered first and holds 5, so if it were looked at, the search for 5 below would
    // name it instead of "b".
    element("up", kFieldMainWall, "5");  // beside the project: never looked at
    element("a", kFieldMainWall, "7");
    element("b", kFieldHoleWall, "05");
    fs::create_directories(dir_ / "c");
    const auto main = FindElementUse(dir_, {kFieldMainWall, kFieldHoleWall}, "7");
    EXPECT_TRUE(main.used);
    EXPECT_EQ(main.caseName, "a");
    EXPECT_EQ(main.element, "Element of a");
    EXPECT_TRUE(FindElementUse(dir_, {kFieldMainWall, kFieldHoleWall}, "5").used) << "05 names 5";
    EXPECT_EQ(FindElementUse(dir_, {kFieldMainWall, kFieldHoleWall}, "5").caseName, "b");
    EXPECT_FALSE(FindElementUse(dir_, {kFieldMainWall}, "5").used) << "only the fields asked for";
    // The other fields asked for in these cases are empty: an empty field must not count as a
    // reference to number 0.
    EXPECT_FALSE(FindElementUse(dir_, {kFieldMainWall, kFieldHoleWall}, "0").used);
    EXPECT_FALSE(FindElementUse(dir_ / "elsewhere", {kFieldMainWall}, "7").used) << "no register";
}

TEST_F(ElementUseTest, AFileThatCannotBeReadLeavesTheUseUnknown) {
    writeLines(dir_ / "CASES.LIB", {"a - first"});
    // A directory of that name exists but cannot be read as a file, which gives an unreadable
    // entry without touching permissions. A caller must ask known() before it takes "not used" as
    // an answer.
    fs::create_directories(dir_ / "a" / "SURFACE.INP");
    const auto use = FindElementUse(dir_, {kFieldMainCurtain}, "1");
    EXPECT_FALSE(use.known());
    EXPECT_EQ(use.unreadable, (dir_ / "a" / "SURFACE.INP").string());

    // The library readers tell such a file from a missing one as well.
    fs::create_directories(dir_ / "WALLS.LIB");
    auto walls = std::make_unique<WallsLib>();
    EXPECT_EQ(ReadWallsLib(dir_, *walls), ReadOutcome::Unreadable);
    auto opaque = std::make_unique<OpaqueLib>();
    EXPECT_EQ(ReadOpaqueLib(dir_, *opaque), ReadOutcome::Missing);
}

// Texts that are numbers are compared by value, others character by character. Two empty texts are
// not the same number; otherwise an unset field would match an empty item number.
TEST(SameNumberTextTest, NumbersByValueOtherTextsAsTheyStand) {
    EXPECT_TRUE(SameNumberText("7", " 07"));
    EXPECT_TRUE(SameNumberText("7.0", "7"));
    EXPECT_FALSE(SameNumberText("", ""));
    EXPECT_FALSE(SameNumberText("7", "17"));
    EXPECT_TRUE(SameNumberText("x1", "x1"));
}

}  // namespace
