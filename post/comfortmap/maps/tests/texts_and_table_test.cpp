// The texts of the maps and their dialogs, and Lumetra's illuminance table,
// against lines written out by hand.
#include <gtest/gtest.h>

#include "post/comfortmap/maps/lux_table.h"
#include "post/comfortmap/maps/map_texts.h"

using namespace comfortmap;

// Each case pairs a text with the line it must give, so a changed blank fails. Whole numbers go in
// as tenths or hundredths of the shown unit: 15 becomes 1.5 m, 5 becomes 0.05. A step is pixels
// times metres per pixel, 135 / 400.6 = 0.337 m. The doubled && is how a Windows dialog control
// shows a single ampersand.
TEST(MapTexts, TextsBesideTheDialogControls) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {tenthsText("Clothing:", 10, "clo"), "Clothing:  1.0 clo"},
        {tenthsText("Air velocity:", 5, "m/s"), "Air velocity:  0.5 m/s"},
        {percentText("Absorptivity:", 70), "Absorptivity:  70 %"},
        {stepText(135, 1.0 / 400.6, false), " 135 pixels  ( 0.337 m )"},
        {stepText(1, 0.01, false), " 1 pixel  ( 0.010 m )"},
        {stepText(135, 1.0 / 400.6, true), "135 pixels ( 0.337 m )"},
        {hourText(9, false), "Hour:  9"},
        {hourText(10, false), "Hour:  10"},
        {hourText(9, true), "Hour: 9"},
        {dayText("Febr 28"), "Date:  Febr 28"},
        {distanceText(15), "at Distance: 1.5 m"},
        {valueText(200, "W/m2"), "200 W/m2"},
        {ratioText(5), "0.05"},
        {colourScaleText(2, false), "Use Default B && W"},
        {colourScaleText(4, true), "Own B && W"},
        {valueScaleText(2), "Default Non Lin"},
        {hundredthsText(-1500), "-15.00"},
        {luxText(1500), "  1 500 lux"},
        {luxText(999), "999 lux"},
        {luxText(200999), "200 999 lux"},
        {factorText(10), "1.0 lux"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure; the two printed
    // strings are enough to tell which case it was.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// The numbers are picked to show rounding, cutting and the singular of pixel.
TEST(MapTexts, LegendLines) {
    AmbiqLegend a;
    a.dateLabel = "Febr 28";
    a.hour = 9;
    a.airTemp = 21.456;
    a.level = 12;
    a.step = 3;
    // The literal is split after \xB0 because a hex escape takes in every hex digit that follows,
    // and the C of the unit is one.
    EXPECT_EQ(ambiqLegendLine3(a),
              "Febr 28, 9.00   Room Air: 21.46\xB0"
              "C   Level: 1.20 m   Calc.Step: 3 pixels");
    a.step = 1;
    // The first 52 characters run up to and include the three blanks after "1.20 m", so the rest
    // is the step alone.
    EXPECT_EQ(ambiqLegendLine3(a).substr(52), "Calc.Step: 1 pixel");
    // The test sets no person, so this line shows the default values of the legend's person.
    EXPECT_EQ(ambiqLegendLine4(a),
              "1.0 clo  Abs: 70%  Emm: 90%  MR: 1.0 met  WR: 0.0 met  WS: 0.0 m/s  RH: 60%");

    LumetraLegend l;
    l.kind = 6;
    l.dateLabel = "Feb 28";
    l.hour = 12;
    // The fraction is cut, not rounded: 512.9 must appear as 512.
    l.directRad = 512.9;
    l.clearLevel = 200;
    l.directEfficacy = 103;
    l.kd = 146;
    l.tvf = 0.8;
    l.level = 8;
    l.step = 18;
    l.pixelSize = 0.02;
    EXPECT_EQ(lumetraLegendLine2(l), "Illuminance at Top Side, Feb 28 12:00,  Dir.rad. 512 W/m2");
    EXPECT_EQ(lumetraLegendLine3(l),
              "Clear Level: 200 W/m2, Used factors: 103 & 146  lux/W,m2, Tv/Ts: 0.80");
    // 18 pixels of 0.02 m make 0.36 m. The grid width is left out until the grid is switched on
    // below.
    EXPECT_EQ(lumetraLegendLine4(l), "0.80 m above floor, Calc.steps 18 pixels(0.36 m)");
    l.grid = true;
    l.gridDistance = 10;
    l.step = 1;
    EXPECT_EQ(lumetraLegendLine4(l),
              "0.80 m above floor, Calc.steps 1 pixel(0.02 m), Grid width: 1.0 m");
    EXPECT_EQ(ambiqTitle(7), "Global Operative Temperature");
    EXPECT_EQ(lumetraTitle(1), "Illuminance at Left Side");
}

namespace {

// A room 5 m by 8 m at 50 pixels per metre, so a step of 20 pixels is 0.40 m. The title's trailing
// blanks must be gone from the table, and fields not set here keep their defaults, among them the
// efficacies 121 and 103.
LuxTableInput fiveByEight() {
    LuxTableInput in;
    in.title = "Test room    ";
    in.valueIndex = 3;
    in.level = 8;
    in.dateLabel = "Jan 1";
    in.hour = 9;
    in.step = 20;
    in.lx = 5;
    in.ly = 8;
    in.scale = 50;  // 0.02 m per pixel
    return in;
}

// An illuminance that tells the pixel it was asked for.
double pixelCode(int i, int j) {
    // The two indices stay readable as long as j is below 1000; 8 m at 50 pixels per metre reaches
    // 400 at most.
    return i * 1000.0 + j;
}

}  // namespace

TEST(LuxTable, HeadAndGridOfARoomFiveByEightMetres) {
    const std::vector<std::string> lines = luxTableLines(fiveByEight(), pixelCode);
    const std::vector<std::string> head = {
        "Test room",
        "",
        "Pos. z-direction, 0.80 m above floor, Jan 1, 9:00",
        "",
        "Cloudy sky assumed",
        "   121 lux/W,m2 used for diffuse radiation",
        "   103 lux/W,m2 used for direct radiation",
        "",
        "Tvis/Tsun set to 1.00",
        "",
        "Calculations grids: 20 pixels (0.40 m)",
        "",
        "          y(m)",
    };
    ASSERT_GE(lines.size(), head.size() + 2);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())),
        head);
    // Without grid lines the spacing is 0.5 m (a tenth of the shorter side):
    // 15 columns below 8 - 0.04 m and 9 rows below 5 - 0.04 m.
    const std::string& columns = lines[13];
    // Six characters come before the columns of seven each, so 15 columns give 111. The rule below
    // is equally long: 20 characters for the first two columns and 13 * 7 dashes for the others.
    EXPECT_EQ(columns.substr(0, 20), "          0.5    1.0");
    EXPECT_EQ(columns.size(), 6u + 15u * 7u);
    EXPECT_EQ(columns.substr(columns.size() - 7), "    7.5");
    EXPECT_EQ(lines[14], "  x(m)    lux ------" + std::string(13 * 7, '-'));
    ASSERT_EQ(lines.size(), 15u + 9u);
    // Row x = 0.5: y = 0.5 is pixel (25, 25), y = 1.0 pixel (50, 25).
    EXPECT_EQ(lines[15].substr(0, 20), "   0.5  25025  50025");
    // The ninth and last row: x = 4.5 m is pixel 225 and y = 0.5 m pixel 25, hence 25225.
    EXPECT_EQ(lines[23].substr(0, 13), "   4.5  25225");
}

// Swaps the sides and turns the room, so that a mix-up of the two axes or a missing mirror of y
// changes the printed pixels.
TEST(LuxTable, RotatedRoomsGridLinesAndAClearSky) {
    LuxTableInput in = fiveByEight();
    in.lx = 8;
    in.ly = 5;
    in.rotated = true;
    in.grid = true;
    in.gridDistance = 20;  // 2 m: columns at 2 and 4 m
    in.directRad = 200;    // equal to the clear level: a clear sky
    in.valueIndex = 4;
    const std::vector<std::string> lines = luxTableLines(in, pixelCode);
    EXPECT_EQ(lines[2], "Neg. x-direction, 0.80 m above floor, Jan 1, 9:00");
    EXPECT_EQ(lines[4], "Cleary sky assumed");
    EXPECT_EQ(lines[5], "   146 lux/W,m2 used for diffuse radiation");
    EXPECT_EQ(lines[13], "          2.0    4.0");
    EXPECT_EQ(lines[14], "  x(m)    lux ------");  // two columns: the rule alone
    ASSERT_EQ(lines.size(), 15u + 3u);             // rows at 2, 4 and 6 m
    // Rotated: column i from x, row j from LY - y, whole parts.
    EXPECT_EQ(lines[15], "   2.0 100150 100050");
}
