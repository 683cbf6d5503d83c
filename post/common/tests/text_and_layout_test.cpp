// The text routines, the screen layout of the map diagrams and the error
// reporting of the start-up. Expected layouts are worked out by hand from
// the rules of the layout (noted beside each case).
#include <gtest/gtest.h>

#include "platform/text.h"
#include "post/common/errors.h"
#include "post/common/layout.h"
#include "post/common/text_routines.h"

using namespace post;

TEST(TextRoutines, AppendPutsTextAfterTheLastNonBlankPlusNBlanksAndCutsAtTheEnd) {
    std::string b = textBuffer(20);
    APPEND_TEXT(b, 0, "Level:");
    APPEND_REAL(b, 1, 1.25, 2);
    APPEND_TEXT(b, 1, "m");
    EXPECT_EQ(b, "Level: 1.25 m       ");
    APPEND_INT(b, 3, -42);
    EXPECT_EQ(b, "Level: 1.25 m   -42 ");
    APPEND_TEXT(b, 0, "xyz");  // only the first character fits
    EXPECT_EQ(b, "Level: 1.25 m   -42x");
    std::string empty = textBuffer(6);
    APPEND_TEXT(empty, 2, "ab");  // an empty buffer: after the blanks
    EXPECT_EQ(empty, "  ab  ");
}

TEST(TextRoutines, RealsInTheirShortestFormWithALeadingZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{-0.25, 2, "-0.25"}, {0.5, 1, "0.5"},   {0.0, 2, "0.00"},
                 {12.345, 0, "12"},   {-3.0, 1, "-3.0"}, {1234.5678, 3, "1234.568"}};
    for (const Case& c : cases) {
        std::string b = textBuffer(12);
        APPEND_REAL(b, 0, c.value, c.decimals);
        EXPECT_EQ(platform::trimTrailingBlanks(b), c.text) << c.value;
    }
    EXPECT_EQ(realField(3.14159, 6, 2), "  3.14");
    EXPECT_EQ(realField(12345.0, 6, 2), "******");
    EXPECT_EQ(intField(7, 3), "  7");
}

TEST(TextRoutines, CenteredRowsUseIntegerDivisionOfTheFreeColumns) {
    const std::string t79(79, 'x'), t80(80, 'y');
    EXPECT_EQ(centeredRow(t79), t79 + " ");  // (80 - 79) / 2 = 0 leading blanks
    EXPECT_EQ(centeredRow(t80), t80);
    EXPECT_EQ(centeredRow("abcd   "), std::string(38, ' ') + "abcd" + std::string(38, ' '));
    EXPECT_EQ(centeredRow(std::string(85, 'z')), std::string(80, 'z'));
    EXPECT_EQ(centeredRow("abc").size(), 80u);
}

// A message longer than its window is shown whole, row after row: every
// character but the blanks at a break is kept, in order, no row is longer
// than the window, and the rows after the first keep the first one's indent.
TEST(TextRoutines, LongTextsAreWrappedIntoRowsWithoutLosingACharacter) {
    using Rows = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string text;
        int columns;
        Rows rows;
    } cases[] = {
        {"fits", "   Error reading", 20, {"   Error reading"}},
        {"empty", "", 20, {""}},
        {"only blanks", "     ", 20, {""}},
        {"at a blank", "one two three four", 9, {"one two", "three", "four"}},
        {"a blank just past the row", "abcd efgh", 4, {"abcd", "efgh"}},
        {"a run of blanks at the break", "abc    def", 5, {"abc", "def"}},
        {"indent kept", "   ab cd ef gh", 8, {"   ab cd", "   ef gh"}},
        {"a word longer than a row", "x /a/b/c/d/e/f/g", 6, {"x", "/a/b/c", "/d/e/f", "/g"}},
        {"indented long word", " abcdefghij", 6, {" abcde", " fghij"}},
        {"an indent of half the row is not kept", "   abcdef", 6, {"   abc", "def"}},
        {"trailing blanks dropped", "ab cd   ", 2, {"ab", "cd"}},
        {"one column", "ab c", 1, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wrappedRows(c.text, c.columns), c.rows);
    }
    // An 80-column window and a message of a deep path: the rows together
    // hold the message's words, each row fits.
    const std::string path = "/home/user/ZOMARPROJ/" + std::string(120, 'p') + "/case1/DAT1.DAT";
    const std::string message = " DAT1.DAT, line 12: \"x.00\" is not a number (" + path + ")";
    const Rows rows = wrappedRows(message, 80);
    ASSERT_GE(rows.size(), 3u);
    std::string joined;
    for (const std::string& row : rows) {
        EXPECT_LE(row.size(), 80u) << row;
        EXPECT_EQ(row.rfind(" ", 0), 0u) << row;  // the indent
        joined += row.substr(1);
    }
    std::string squeezed = message;
    std::erase(squeezed, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, squeezed);
}

namespace {

struct LayoutCase {
    const char* what;
    double lx, ly;
    bool rotated;
    MapProgram program;
    ScreenLayout expected;
    bool tooSmall;
};

ScreenLayout layout(int mapW, int mapH, double scale, int x0, int x1, int y0, int y1, int rows,
                    int legend, int margin, int npx, int npy) {
    ScreenLayout s;
    s.MAP_W = mapW;
    s.MAP_H = mapH;
    s.SCALE = scale;
    s.MAP_X0 = x0;
    s.MAP_X1 = x1;
    s.MAP_Y0 = y0;
    s.MAP_Y1 = y1;
    s.TEXT_ROWS = rows;
    s.WIN_H = 16 * rows;
    s.LEGEND_ROW = legend;
    s.MARGIN_COL = margin;
    s.NPX = npx;
    s.NPY = npy;
    return s;
}

}  // namespace

TEST(LayoutScreen, ExamplesWorkedOutByHand) {
    const LayoutCase cases[] = {
        // SCALE = min(552/5, 384/4) = 96; map 5*96 x 4*96; m = (640-480-64)/2 = 48;
        // rows (48+383)/16+4 = 30; legend 30/2-3.
        {"4 x 5 m", 4, 5, false, MapProgram::Ambiq,
         layout(480, 384, 96, 112, 592, 80, 464, 30, 12, 6, 480, 384), false},
        // Rotated: SCALE = min(552/10, 384/0.3) = 55.2; map 552 x ceil(16.56);
        // m = 12; the map is low: 19 rows, Y0 = 160 + (16-17)/2 = 160.
        {"10 x 0.3 m", 10, 0.3, true, MapProgram::Ambiq,
         layout(552, 17, 55.2, 76, 628, 160, 177, 19, 6, 1, 17, 552), true},
        // 552/2.3 is 240 in exact arithmetic: the map is 240 high, not 241.
        {"1.0 x 2.3 m", 1.0, 2.3, false, MapProgram::Ambiq,
         layout(552, 240, 240, 76, 628, 80, 320, 21, 7, 1, 552, 240), false},
        // A map of 208 pixels or less: 19 rows and the legend from row 6.
        // SCALE = min(552/4, 384/1) = 138, map 552 x 138; Y0 = 160 + (16-138)/2 = 99.
        {"1 x 4 m", 1, 4, false, MapProgram::Ambiq,
         layout(552, 138, 138, 76, 628, 99, 237, 19, 6, 1, 552, 138), false},
        // Lumetra: 553 x 385 available, fractions cut: SCALE = min(110.6, 96.25);
        // map 481 x 385; m = 47; X1 = X0 + 481 + 1; rows (385+48)/16+4 = 31.
        {"4 x 5 m, Lumetra", 4, 5, false, MapProgram::Lumetra,
         layout(481, 385, 96.25, 111, 593, 80, 466, 31, 12, 5, 481, 385), false},
        // Lumetra's smallest map is 20 pixels: rotated 10 x 0.36 gives
        // SCALE = min(55.3, 1069.4) = 55.3 and a map of trunc(19.908) = 19;
        // m = (640-553-64)/2 = 11; Y0 = 160 + (17-19)/2 = 159.
        {"10 x 0.36 m, Lumetra", 10, 0.36, true, MapProgram::Lumetra,
         layout(553, 19, 55.3, 75, 629, 159, 179, 19, 6, 1, 19, 553), true},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextLines log;
        zomar::ScriptedPrompter prompter;
        ErrorReport errors(log, prompter);
        const ScreenLayout s = LAYOUT_SCREEN(c.lx, c.ly, c.rotated, c.program, errors);
        const ScreenLayout& e = c.expected;
        EXPECT_EQ(s.MAP_W, e.MAP_W);
        EXPECT_EQ(s.MAP_H, e.MAP_H);
        EXPECT_NEAR(s.SCALE, e.SCALE, 1e-9);
        EXPECT_NEAR(s.PIXEL_SIZE, 1.0 / e.SCALE, 1e-12);
        EXPECT_EQ(s.MAP_X0, e.MAP_X0);
        EXPECT_EQ(s.MAP_X1, e.MAP_X1);
        EXPECT_EQ(s.MAP_Y0, e.MAP_Y0);
        EXPECT_EQ(s.MAP_Y1, e.MAP_Y1);
        EXPECT_EQ(s.TEXT_ROWS, e.TEXT_ROWS);
        EXPECT_EQ(s.WIN_W, 640);
        EXPECT_EQ(s.WIN_H, e.WIN_H);
        EXPECT_EQ(s.LEGEND_ROW, e.LEGEND_ROW);
        EXPECT_EQ(s.MARGIN_COL, e.MARGIN_COL);
        EXPECT_EQ(s.NPX, e.NPX);
        EXPECT_EQ(s.NPY, e.NPY);
        EXPECT_EQ(errors.DATA_ERROR, c.tooSmall);
        if (c.tooSmall) {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0], "   Width/Length ratio of volume too small");
        }
    }
}

TEST(ErrorReport, DataErrorsAreListedThenTheFatalExitShowsSorry) {
    TextLines log;
    zomar::ScriptedPrompter prompter;
    ErrorReport errors(log, prompter);
    errors.REPORT_DATA_ERROR("Insufficient free memory   ");
    errors.REPORT_DATA_ERROR("Screen has less then 640 x-pixels");
    EXPECT_TRUE(errors.DATA_ERROR);
    EXPECT_TRUE(prompter.shown.empty());
    try {
        errors.FATAL_EXIT("S O R R Y !  ");
        FAIL() << "FATAL_EXIT returned";
    } catch (const ProgramExit& e) {
        EXPECT_NE(e.code(), 0);
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"   Insufficient free memory",
                                                   "   Screen has less then 640 x-pixels"}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Error Exit");
    EXPECT_EQ(prompter.shown[0].text, "S O R R Y !");
}
