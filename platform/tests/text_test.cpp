// The trims: which characters go, at which end, and that a TAB is text for
// the blank trims; the letter case of ASCII letters only.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Trims, BlanksOrBlanksAndTabsAtBothEndsOrAtTheEnd) {
    const std::string T = "\t";
    struct Case {
        std::string text;
        std::string blanks, trailingBlanks, blanksAndTabs, trailingBlanksAndTabs;
    } cases[] = {
        {"  a b  ", "a b", "  a b", "a b", "  a b"},
        {" " + T + "a" + T + " ", T + "a" + T, " " + T + "a" + T, "a", " " + T + "a"},
        {T + " a " + T, T + " a " + T, T + " a " + T, "a", T + " a"},
        {"   ", "", "", "", ""},
        {" " + T + " ", T, " " + T, "", ""},
        {"", "", "", "", ""},
        {"x", "x", "x", "x", "x"},
        {std::string("a\0 ", 3), std::string("a\0", 2), std::string("a\0", 2),
         std::string("a\0", 2), std::string("a\0", 2)},
        {"\r\n a \r\n", "\r\n a \r\n", "\r\n a \r\n", "\r\n a \r\n", "\r\n a \r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::trimBlanks(c.text), c.blanks) << c.text;
        EXPECT_EQ(platform::trimTrailingBlanks(c.text), c.trailingBlanks) << c.text;
        EXPECT_EQ(platform::trimBlanksAndTabs(c.text), c.blanksAndTabs) << c.text;
        EXPECT_EQ(platform::trimTrailingBlanksAndTabs(c.text), c.trailingBlanksAndTabs) << c.text;
    }
}

// The letters next to the ends of both ranges, and Latin-1 letters (the
// capital and small A and O with dots, y with dots, the capital thorn),
// which stay as they are.
TEST(AsciiCase, OnlyTheAsciiLettersChange) {
    struct Case {
        std::string text, lower, upper;
    } cases[] = {
        {"Zqv.LIS", "zqv.lis", "ZQV.LIS"},
        {"@AZ[`az{", "@az[`az{", "@AZ[`AZ{"},
        {"\xC4\xE4\xD6\xF6\xFF\xDE", "\xC4\xE4\xD6\xF6\xFF\xDE", "\xC4\xE4\xD6\xF6\xFF\xDE"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::asciiLowered(c.text), c.lower) << c.text;
        EXPECT_EQ(platform::asciiUppered(c.text), c.upper) << c.text;
    }
}

}  // namespace
