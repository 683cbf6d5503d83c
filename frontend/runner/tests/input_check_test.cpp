// The reading of one value of a user's file as the preparation reads it:
// one number and nothing else, within its range, in its field; the refusal
// names the file, the line, the item, the value and what is allowed.
#include "frontend/runner/input_check.h"

#include <gtest/gtest.h>

using zomar::ValueRange;
using zomar::runner::InputCheck;
using zomar::runner::NumberKind;
using zomar::runner::ValuePlace;

TEST(InputCheck, AValueIsOneNumberWithinItsRangeAndNothingElse) {
    struct Case {
        const char* text;
        NumberKind kind;
        const char* refusal;  // nullptr: the value passes
    };
    const ValueRange percent{0, 100};
    const Case cases[] = {
        {"17.5", NumberKind::Real, nullptr},
        {"  17.5 ", NumberKind::Real, nullptr},  // blanks aside
        {"1e1", NumberKind::Real, nullptr},
        {"5", NumberKind::Whole, nullptr},
        // A whole number in range that the programs or the writers would
        // read as another text: the plain form is named.
        {"+5", NumberKind::Whole,
         "\"+5\" is not written as the editors write a whole number; write it as a plain "
         "whole number, 5: no leading zero, sign or decimal point"},
        {"05", NumberKind::Whole,
         "\"05\" is not written as the editors write a whole number; write it as a plain "
         "whole number, 5: no leading zero, sign or decimal point"},
        {"-0", NumberKind::Whole,
         "\"-0\" is not written as the editors write a whole number; write it as a plain "
         "whole number, 0: no leading zero, sign or decimal point"},
        {"0150", NumberKind::Whole, "\"0150\" is not a whole number from 0 to 100"},
        {"5.5", NumberKind::Whole, "\"5.5\" is not a whole number from 0 to 100"},
        {"100", NumberKind::Real, nullptr},  // the bounds pass
        {"17,5", NumberKind::Real, "\"17,5\" is not a number (use a decimal point)"},
        {"17,5,1", NumberKind::Real, "\"17,5,1\" is not a number from 0 to 100"},
        {"abc", NumberKind::Real, "\"abc\" is not a number from 0 to 100"},
        {"17 x", NumberKind::Real, "\"17 x\" is not a number from 0 to 100"},
        {"17\t", NumberKind::Real, "\"17\t\" is not a number from 0 to 100"},
        {"nan", NumberKind::Real, "\"nan\" is not a number from 0 to 100"},
        {"inf", NumberKind::Real, "\"inf\" is not a number from 0 to 100"},
        {"1e309", NumberKind::Real, "\"1e309\" is not a number from 0 to 100"},
        {"100.001", NumberKind::Real, "\"100.001\" is not a number from 0 to 100"},
        {"-0.5", NumberKind::Real, "\"-0.5\" is not a number from 0 to 100"},
        {"5.0", NumberKind::Whole,
         "\"5.0\" is not written as the editors write a whole number; write it as a plain "
         "whole number, 5: no leading zero, sign or decimal point"},
        {"5e1", NumberKind::Whole,
         "\"5e1\" is not written as the editors write a whole number; write it as a plain "
         "whole number, 50: no leading zero, sign or decimal point, and no exponent"},
        {"", NumberKind::Real, "no value is given; it must be a number from 0 to 100"},
    };
    for (const Case& c : cases) {
        InputCheck check;
        const auto v = check.number({"SITE.INP", 3, "an item"}, c.text, percent, c.kind);
        if (!c.refusal) {
            EXPECT_TRUE(v.has_value()) << c.text;
            EXPECT_TRUE(check.passed()) << c.text;
            continue;
        }
        EXPECT_FALSE(v.has_value()) << c.text;
        ASSERT_EQ(check.refusals().size(), 1u) << c.text;
        EXPECT_EQ(check.refusals()[0], std::string("SITE.INP, line 3, an item: ") + c.refusal);
    }
    // A negative one keeps its minus.
    InputCheck negative;
    negative.number({"SURFACE.INP", 8, "back side"}, "-01", {-1, 8}, NumberKind::Whole);
    EXPECT_EQ(negative.refusals(),
              std::vector<std::string>{
                  "SURFACE.INP, line 8, back side: \"-01\" is not written as the editors write a "
                  "whole number; write it as a plain whole number, -1: a minus and the digits, no "
                  "leading zero, \"+\" or decimal point"});
    // An empty value where one may be missing passes without a value.
    InputCheck check;
    EXPECT_FALSE(check.optionalNumber({"GENPARS.INP", 4, "x"}, " ", percent).has_value());
    EXPECT_TRUE(check.passed());
}

// A fixed field keeps a value whose text it holds, or whose cut text is the
// same number (100 in five columns with two decimals is "100.0"); any other
// value would be changed by the cut, and is refused.
TEST(InputCheck, AValueTooWideForItsFieldIsRefusedNotCut) {
    struct Case {
        double value;
        int decimals, width;
        bool fits;
    };
    const Case cases[] = {
        {9999.99, 2, 7, true}, {12345.0, 2, 7, true},  {12345.67, 2, 7, false},
        {-999.99, 2, 7, true}, {-1000.5, 2, 7, true},  {-1000.55, 2, 7, false},
        {100.0, 2, 5, true},   {100.55, 2, 5, false},  {1e9, 3, 10, true},
        {1e308, 0, 10, false}, {0.00004, 4, 10, true},
    };
    for (const Case& c : cases) {
        InputCheck check;
        EXPECT_EQ(check.fits({"ADVCONN.INP", 1, "distance"}, "v", c.value, c.decimals, c.width,
                             "DAT1.DAT"),
                  c.fits)
            << c.value << " in (" << c.width << "," << c.decimals << ")";
        EXPECT_EQ(check.passed(), c.fits);
    }
    InputCheck check;
    check.fits({"ADVCONN.INP", 1, "distance"}, "12345.67", 12345.67, 2, 7, "DAT1.DAT");
    EXPECT_EQ(check.refusals().at(0),
              "ADVCONN.INP, line 1, distance: \"12345.67\" is too wide for its field of 7 columns "
              "in DAT1.DAT");
}

TEST(InputCheck, AMessageShowsTwentyRefusalsAndCountsTheRest) {
    std::vector<std::string> refusals;
    for (int i = 1; i <= 25; ++i) refusals.push_back("refusal " + std::to_string(i));
    const std::string text = zomar::runner::refusalText(refusals);
    EXPECT_EQ(text.rfind("refusal 1\r\nrefusal 2\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nrefusal 20\r\nand 5 more"), std::string::npos) << text;
    EXPECT_EQ(text.find("refusal 21"), std::string::npos);
    refusals.resize(20);
    EXPECT_EQ(zomar::runner::refusalText(refusals).find("more"), std::string::npos);
}

// What a range allows, in the words of every refusal: each form of bound
// reads as part of "... is not a number ...", and a bound computed in double
// precision is written as the single-precision number the check compares.
TEST(InputCheck, EveryRangeReadsAsWordsOfASentence) {
    const double big = zomar::kLargeRealRange;
    struct Case {
        ValueRange range;
        const char* words;
    };
    const Case cases[] = {
        {{0, 100}, "from 0 to 100"},
        {{0, 999999, true}, "above 0 and at most 999999"},
        {{0, 100, true, true}, "above 0 and below 100"},
        {{0, 100, false, true}, "of 0 or more and below 100"},
        {{0.01, 999}, "from 0.01 to 999"},
        {{0, big}, "of 0 or more"},
        {{0, big, true}, "above 0"},
        {{-big, 70}, "of 70 or less"},
        {{-big, 70, false, true}, "below 70"},
        {{-big, big}, ""},
        {{0, 2.7 * 0.8}, "from 0 to 2.16"},  // 2.1600000000000001 in a double
        {{-20000, 20000}, "from -20000 to 20000"},
    };
    for (const Case& c : cases) EXPECT_EQ(zomar::runner::rangeText(c.range), c.words);
    InputCheck check;
    check.number({"F", 1, "x"}, "abc", {-big, big});
    EXPECT_EQ(check.refusals().at(0), "F, line 1, x: \"abc\" is not a number");
}

// A refusal names what its place gives and leaves out what it lacks; a
// value is quoted by at most 40 characters and its length.
TEST(InputCheck, ARefusalNamesThePartsOfItsPlaceItHas) {
    const ValueRange percent{0, 100};
    struct Case {
        ValuePlace at;
        std::string text;
        std::string refusal;
    };
    const std::string forty(40, '7');
    const Case cases[] = {
        {{"GENPARS.INP", 2, "ground reflectivity"},
         "x",
         "GENPARS.INP, line 2, ground reflectivity: \"x\" is not a number from 0 to 100"},
        {{"OUTPUT.INP", 0, "output type"},
         "x",
         "OUTPUT.INP, output type: \"x\" is not a number from 0 to 100"},
        {{"SITE.INP", 4, ""}, "x", "SITE.INP, line 4: \"x\" is not a number from 0 to 100"},
        {{"", 0, "Heat-exchanger efficiency"},
         "x",
         "Heat-exchanger efficiency: \"x\" is not a number from 0 to 100"},
        {{"", 0, ""}, "x", "\"x\" is not a number from 0 to 100"},
        {{"MISCHED.INP", 2, "month 2"},
         std::string(100000, '7'),
         "MISCHED.INP, line 2, month 2: \"" + forty +
             "...\" (100000 characters) is not a number from 0 to 100"},
    };
    for (const Case& c : cases) {
        InputCheck check;
        check.number(c.at, c.text, percent);
        EXPECT_EQ(check.refusals(), std::vector<std::string>{c.refusal});
    }
    // The refusals of a too wide value quote it the same way.
    InputCheck check;
    const std::string wide = "1" + std::string(99999, '0');
    check.fitsText({"SITE.INP", 12, "no-solar option"}, wide, 7, "DAT4.DAT");
    check.fits({"SITE.INP", 4, "rotation"}, wide, 1e99, 3, 10, "DAT3.DAT");
    EXPECT_EQ(check.refusals(),
              (std::vector<std::string>{
                  "SITE.INP, line 12, no-solar option: \"1" + std::string(39, '0') +
                      "...\" (100000 characters) is too wide for its item of 7 characters in "
                      "DAT4.DAT",
                  "SITE.INP, line 4, rotation: \"1" + std::string(39, '0') +
                      "...\" (100000 characters) is too wide for its field of 10 columns in "
                      "DAT3.DAT"}));
}
