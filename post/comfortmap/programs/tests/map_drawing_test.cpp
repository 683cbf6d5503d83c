// The elements of a map window on a small canvas, each checked at pixels
// worked out by hand from the layout: contour lines on the higher level's
// side, the fill and the grid lines, the brackets of openings, the scale bar
// and the north arrow.
#include "post/comfortmap/programs/map_drawing.h"

#include <gtest/gtest.h>

#include "post/common/tests/post_test_support.h"

using namespace comfortmap;
using post::kBlack;
using post::kWhite;

namespace {

// A map of 40 x 30 pixels at 10 pixels per metre, its box from (100, 80).
post::ScreenLayout smallLayout() {
    post::ScreenLayout l;
    l.MAP_W = 40;
    l.MAP_H = 30;
    l.MAP_X0 = 100;
    l.MAP_Y0 = 80;
    l.MAP_X1 = 140;
    l.MAP_Y1 = 110;
    l.SCALE = 10;
    l.PIXEL_SIZE = 0.1;
    l.MARGIN_COL = 2;
    l.LEGEND_ROW = 6;
    return l;
}

post::Canvas whiteCanvas() {
    posttest::app();
    post::Canvas c(320, 400);
    c.setBkColorRGB(kWhite);
    c.setTextColorRGB(kBlack);
    c.clear();
    return c;
}

const Palette& palette() {
    static const Palette p = paletteFor(1, defaultColours(), defaultGreys());
    return p;
}

}  // namespace

TEST(MapDrawing, ContoursLieOnTheHigherLevelsSide) {
    for (int high : {4, 5}) {  // a step of two levels is drawn as one of one
        SCOPED_TRACE(high);
        post::Canvas c = whiteCanvas();
        const post::ScreenLayout l = smallLayout();
        // Level 3 left of column 20, HIGH from there; HIGH below row 15 too.
        auto level = [high](int px, int py) { return px < 20 && py < 15 ? 3 : high; };
        drawAmbiqMap(c, l, palette(), level, {true, false, 10});
        EXPECT_EQ(c.pixel(l.MAP_X0, l.MAP_Y0), kBlack);  // the box
        EXPECT_EQ(c.pixel(l.MAP_X0 + 19, l.MAP_Y0 + 5), palette()[2]);
        EXPECT_EQ(c.pixel(l.MAP_X0 + 20, l.MAP_Y0 + 5), kBlack);  // the higher side of the border
        EXPECT_EQ(c.pixel(l.MAP_X0 + 21, l.MAP_Y0 + 5),
                  palette()[static_cast<std::size_t>(high - 1)]);
        EXPECT_EQ(c.pixel(l.MAP_X0 + 5, l.MAP_Y0 + 14), palette()[2]);
        EXPECT_EQ(c.pixel(l.MAP_X0 + 5, l.MAP_Y0 + 15), kBlack);
        EXPECT_EQ(c.pixel(l.MAP_X0 + 39, l.MAP_Y0 + 29),
                  palette()[static_cast<std::size_t>(high - 1)]);
    }
}

TEST(MapDrawing, LumetraFillsWithTheCommonLevelAndDrawsGridLines) {
    post::Canvas c = whiteCanvas();
    const post::ScreenLayout l = [] {
        auto s = smallLayout();
        s.MAP_X1 = s.MAP_X0 + s.MAP_W + 1;
        s.MAP_Y1 = s.MAP_Y0 + s.MAP_H + 1;
        return s;
    }();
    // Level 7 near the top left corner only; grid lines 1 m (10 pixels) apart,
    // counted from the bottom in a rotated room.
    auto level = [](int px, int py) { return px <= 5 && py <= 5 ? 7 : 2; };
    drawLumetraMap(c, l, palette(), level, 2, {false, true, 10}, true);
    EXPECT_EQ(c.pixel(l.MAP_X0 + 3, l.MAP_Y0 + 3), palette()[6]);
    EXPECT_EQ(c.pixel(l.MAP_X0 + 15, l.MAP_Y0 + 15), palette()[1]);
    EXPECT_EQ(c.pixel(l.MAP_X0 + 40, l.MAP_Y0 + 30),
              palette()[1]);  // the last pixel inside the box
    // Vertical lines at x = 10, 20, 30; dotted, so every other pixel.
    int dark = 0;
    for (int y = 1; y <= l.MAP_H; ++y) dark += c.pixel(l.MAP_X0 + 10, l.MAP_Y0 + y) == kBlack;
    EXPECT_EQ(dark, 15);
    // Horizontal lines at y = 30 - 10 and 30 - 20 from the top.
    EXPECT_TRUE(c.pixel(l.MAP_X0 + 1, l.MAP_Y0 + 20) == kBlack ||
                c.pixel(l.MAP_X0 + 2, l.MAP_Y0 + 20) == kBlack);
    EXPECT_NE(c.pixel(l.MAP_X0 + 15, l.MAP_Y0 + 25), kBlack);
}

TEST(MapDrawing, OpeningsAreMarkedOutsideTheBoxOrInsideIt) {
    post::Canvas c = whiteCanvas();
    const post::ScreenLayout l = smallLayout();
    ComfortRoom room;  // not rotated: axis 2 across, axis 1 down
    RoomSurface leftWindow;
    leftWindow.kind = 6;
    leftWindow.low = {1.0, 0.0, 1.0};
    leftWindow.high = {2.0, 0.0, 2.0};
    RoomSurface hatch;  // an opening in the ceiling
    hatch.kind = 1;
    hatch.parent = 0;
    hatch.low = {0.5, 1.0, 3.0};
    hatch.high = {1.5, 2.5, 3.0};
    RoomSurface wall;  // no opening: not marked
    wall.low = {0.0, 4.0, 0.0};
    wall.high = {3.0, 4.0, 3.0};
    room.surfaces = {leftWindow, hatch, wall};
    drawOpenings(c, l, room);
    // The window in the wall at axis 2 = 0: a bracket half a cell (4 pixels)
    // left of the box from y = 80 + 10 to 80 + 20.
    EXPECT_EQ(c.pixel(l.MAP_X0 - 4, l.MAP_Y0 + 15), kBlack);
    EXPECT_EQ(c.pixel(l.MAP_X0 - 2, l.MAP_Y0 + 10), kBlack);
    EXPECT_EQ(c.pixel(l.MAP_X0 - 2, l.MAP_Y0 + 9), kWhite);
    // The hatch: the outline x 110..125, y 85..95.
    EXPECT_EQ(c.pixel(l.MAP_X0 + 10, l.MAP_Y0 + 7), kBlack);
    EXPECT_EQ(c.pixel(l.MAP_X0 + 18, l.MAP_Y0 + 15), kBlack);
    EXPECT_EQ(c.pixel(l.MAP_X0 + 18, l.MAP_Y0 + 10), kWhite);
    EXPECT_EQ(c.pixel(l.MAP_X1 + 4, l.MAP_Y0 + 15), kWhite);  // the plain wall
}

TEST(MapDrawing, ScaleBarAndNorthArrow) {
    post::Canvas c = whiteCanvas();
    const post::ScreenLayout l = smallLayout();
    drawAmbiqScaleBar(c, l, palette(), 1, {2000, 50});
    // Boxes from x = (2 + 5) * 8 + 4 = 60 to 72; level 10's from y = 88.
    EXPECT_EQ(c.pixel(66, 90), palette()[9]);
    EXPECT_EQ(c.pixel(66, 88 + 9 * 16 + 3), palette()[0]);
    EXPECT_EQ(c.pixel(59, 90), kBlack);  // the outline one pixel left of the box
    EXPECT_EQ(c.pixel(73, 90), kBlack);
    EXPECT_EQ(c.pixel(66, 88 + 16), kBlack);  // the shared border of levels 10 and 9

    // Angle 0, not rotated: the tip at x = (2 + 3) * 8 + 4 = 44 and
    // y = 17 * 16 + 4 - 8 = 268, the shaft 24 pixels down, the barbs 8 across
    // and down, the N 8 pixels above the tip.
    drawNorthArrow(c, l, 0.0, false);
    EXPECT_EQ(c.pixel(44, 268), kBlack);
    EXPECT_EQ(c.pixel(44, 292), kBlack);
    EXPECT_EQ(c.pixel(44, 293), kWhite);
    EXPECT_EQ(c.pixel(52, 276), kBlack);
    EXPECT_EQ(c.pixel(36, 276), kBlack);
    EXPECT_EQ(c.pixel(40, 256), kBlack);  // the N's left stroke
    EXPECT_EQ(c.pixel(48, 256), kBlack);  // and its right one
    EXPECT_EQ(c.pixel(44, 262), kWhite);
}
