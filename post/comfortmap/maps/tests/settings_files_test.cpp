// The settings files of the mapping programs: their sizes and item order,
// round trips, logicals read by their lowest bit, and every item brought
// into range when a file holds what no dialog could have written.
#include "post/comfortmap/maps/settings_files.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "calc/common/core/le_bytes.h"
#include "calc/common/core/tests/test_dir.h"

using namespace comfortmap;

namespace {

int itemAt(const std::string& bytes, int item) {  // item counted from 1
    return zc::getLE<std::int32_t>(bytes, static_cast<std::size_t>(4 * (item - 1)));
}

// BYTES with item ITEM (from 1) set to V.
std::string withItem(std::string bytes, int item, int v) {
    std::string le;
    zc::putLE(le, static_cast<std::int32_t>(v));
    return bytes.replace(static_cast<std::size_t>(4 * (item - 1)), le.size(), le);
}

const SettingsLimits kLimits{31, 24, 25};  // 31 days, STEP_MAX 24, LEVEL_MAX 25

}  // namespace

TEST(SettingsFiles, TheLimitsFromTheMapAndTheRoom) {
    EXPECT_EQ(stepMaxFor(384, false), 38);
    EXPECT_EQ(stepMaxFor(389, true), 39);
    EXPECT_EQ(stepMaxFor(5, false), 1);
    EXPECT_EQ(levelMaxFor(2.6), 25);
    EXPECT_EQ(levelMaxFor(0.1), 1);
    EXPECT_EQ(levelPageFor(25), 5);
    EXPECT_EQ(levelPageFor(3), 2);
    EXPECT_EQ(levelPageFor(1), 1);
}

TEST(SettingsFiles, AmbiqColourScalesAre42ItemsAndComeBackInRange) {
    ColourScaleFile c;
    c.selectedLevel = 4;
    c.scaleSelection = 3;
    c.own[9] = {10, 20, 30};
    c.greys[0] = 40;
    const std::string bytes = encodeColourFile(c);
    ASSERT_EQ(bytes.size(), 168u);
    EXPECT_EQ(itemAt(bytes, 1), 4);
    EXPECT_EQ(itemAt(bytes, 2), 3);
    EXPECT_EQ(itemAt(bytes, 3), 0);    // red of level 1
    EXPECT_EQ(itemAt(bytes, 32), 30);  // blue of level 10
    EXPECT_EQ(itemAt(bytes, 33), 40);  // grey of level 1
    ColourScaleFile back;
    ASSERT_TRUE(decodeColourFile(bytes, back));
    EXPECT_EQ(back, c);

    // A damaged file: every item clamped; a short one is no record at all.
    std::string bad = withItem(withItem(withItem(bytes, 1, 77), 2, -3), 5, 999);
    ASSERT_TRUE(decodeColourFile(bad, back));
    EXPECT_EQ(back.selectedLevel, 10);
    EXPECT_EQ(back.scaleSelection, 1);
    EXPECT_EQ(back.own[0][2], 255);
    EXPECT_FALSE(decodeColourFile(bytes.substr(0, 167), back));
}

TEST(SettingsFiles, AmbiqSettingsAre23ItemsWithLogicalsByTheirLowestBit) {
    AmbiqSettings s = defaultAmbiqSettings(kLimits);
    EXPECT_EQ(s.valueIndex, 7);
    EXPECT_EQ(s.hour, 9);
    EXPECT_EQ(s.step, 24);
    EXPECT_EQ(s.level, 12);
    s.grid = true;
    s.ownScalesSet = true;
    s.ownMin = {2000, -50, 500};
    s.ownStep = {50, 10, 100};
    const std::string bytes = encodeAmbiqSettings(s);
    ASSERT_EQ(bytes.size(), 92u);
    EXPECT_EQ(itemAt(bytes, 1), 10);   // CLO
    EXPECT_EQ(itemAt(bytes, 13), 0);   // CONTOUR_LINES
    EXPECT_EQ(itemAt(bytes, 14), -1);  // GRID_LINES
    EXPECT_EQ(itemAt(bytes, 17), -1);  // OWN_SCALES_SET
    EXPECT_EQ(itemAt(bytes, 19), -50);
    EXPECT_EQ(itemAt(bytes, 23), 100);
    AmbiqSettings back;
    ASSERT_TRUE(decodeAmbiqSettings(bytes, kLimits, back));
    EXPECT_EQ(back, s);

    // 2 is false (lowest bit 0), 3 true; values beyond their ranges come back
    // within them: a larger room's step and level, a day past the file's,
    // an own step of 0.
    std::string odd = withItem(withItem(bytes, 13, 3), 14, 2);
    odd = withItem(withItem(withItem(odd, 11, 500), 12, 90), 9, 400);
    odd = withItem(withItem(withItem(odd, 21, 0), 20, 99999), 4, 2);
    ASSERT_TRUE(decodeAmbiqSettings(odd, kLimits, back));
    EXPECT_TRUE(back.contour);
    EXPECT_FALSE(back.grid);
    EXPECT_EQ(back.step, 24);
    EXPECT_EQ(back.level, 25);
    EXPECT_EQ(back.dayIndex, 31);
    EXPECT_EQ(back.ownStep[0], 1);
    EXPECT_EQ(back.ownMin[2], 10000);
    EXPECT_EQ(back.met, 8);
    // An own step of 0 holds no own scale: the first diagram sets them.
    EXPECT_FALSE(back.ownScalesSet);
    EXPECT_TRUE(s.ownScalesSet);
    EXPECT_FALSE(decodeAmbiqSettings(bytes.substr(0, 91), kLimits, back));
}

TEST(SettingsFiles, LumetraSettingsAre60ItemsAndAShortRecordKeepsTheRest) {
    LumetraSettings s = initialLumetraSettings(kLimits);
    EXPECT_EQ(s.step, 18);  // 3 * 24 / 4
    EXPECT_EQ(s.level, 8);
    s.valueIndex = 5;
    s.tvisTsol = 80;
    s.own[0] = {1, 2, 3};
    s.selectedGreyLevel = 6;
    s.cloudyDiffuseEfficacy = 99;
    const std::string bytes = encodeLumetraSettings(s);
    ASSERT_EQ(bytes.size(), 240u);
    EXPECT_EQ(itemAt(bytes, 1), 5);
    EXPECT_EQ(itemAt(bytes, 9), 80);
    EXPECT_EQ(itemAt(bytes, 15), 1);   // red of level 1
    EXPECT_EQ(itemAt(bytes, 45), 1);   // SELECTED_LEVEL
    EXPECT_EQ(itemAt(bytes, 56), 6);   // SELECTED_GREY_LEVEL
    EXPECT_EQ(itemAt(bytes, 60), 99);  // CLOUDY_DIFFUSE_EFFICACY
    EXPECT_EQ(decodeLumetraSettings(bytes, kLimits), s);

    // The level always starts at 0.8 m, whatever was written.
    EXPECT_EQ(decodeLumetraSettings(withItem(bytes, 5, 20), kLimits).level, 8);
    EXPECT_EQ(decodeLumetraSettings(bytes, {31, 24, 5}).level, 5);
    // A record cut after item 9: the rest keep their initial values.
    const LumetraSettings shortRead = decodeLumetraSettings(bytes.substr(0, 9 * 4 + 2), kLimits);
    EXPECT_EQ(shortRead.tvisTsol, 80);
    EXPECT_EQ(shortRead.scaleSelection, 1);
    EXPECT_EQ(shortRead.cloudyDiffuseEfficacy, 121);
    // Everything out of range is brought back.
    std::string bad = withItem(withItem(withItem(bytes, 10, 9), 14, 200), 13, -5);
    bad = withItem(withItem(withItem(bad, 45, 0), 58, 1000), 1, 8);
    const LumetraSettings clamped = decodeLumetraSettings(bad, kLimits);
    EXPECT_EQ(clamped.scaleSelection, 4);
    EXPECT_EQ(clamped.ownScale.factor, 80);
    EXPECT_EQ(clamped.ownScale.firstStep, 0);
    EXPECT_EQ(clamped.selectedLevel, 1);
    EXPECT_EQ(clamped.directEfficacy, 200);
    EXPECT_EQ(clamped.valueIndex, 6);
}

class SettingsFileTest : public TempDirTest {};

TEST_F(SettingsFileTest, FilesAreFoundInAnyLetterCaseAndRewrittenWhole) {
    std::string problem;
    ASSERT_TRUE(writeSettingsBytes(dir_ / "Comfort.inp", std::string(92, 'a'), problem));
    EXPECT_EQ(readSettingsBytes(dir_ / "COMFORT.INP").size(), 92u);
    ASSERT_TRUE(writeSettingsBytes(dir_ / "COMFORT.INP", std::string(4, 'b'), problem));
    EXPECT_EQ(readSettingsBytes(dir_ / "Comfort.inp"), "bbbb");
    EXPECT_EQ(readSettingsBytes(dir_ / "missing.col"), "");
    EXPECT_FALSE(writeSettingsBytes(dir_ / "no" / "such" / "daylight.inp", "x", problem));
    EXPECT_NE(problem.find("daylight.inp"), std::string::npos);
}
