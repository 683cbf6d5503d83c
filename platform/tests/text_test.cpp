// The trims: which characters go, at which end, and that a TAB is text for
// the blank trims.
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

}  // namespace
