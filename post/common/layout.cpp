/*
 * Fits a room's map into the space a diagram window leaves for it and derives the other positions
 * from the result. The scale comes first, then the map's whole pixel size, then its margins, text
 * rows and window height, so each step needs the ones before it.
 */
#include "post/common/layout.h"

#include <algorithm>
#include <cmath>

namespace post {

namespace {

// A product of a room size and the scale, made whole: a product within 1e-9 of
// a whole number is that number (2.3 m at 104.3478... px/m is 240, not 241).
int wholePixels(double product, MapProgram program) {
    const double nearest = std::round(product);
    if (std::fabs(product - nearest) <= 1e-9) return static_cast<int>(nearest);
    // Ambiq rounds a part pixel up and Lumetra drops it: 240.4 becomes 241 or 240.
    return static_cast<int>(program == MapProgram::Ambiq ? std::ceil(product)
                                                         : std::trunc(product));
}

}  // namespace

ScreenLayout LAYOUT_SCREEN(double LX, double LY, bool ROTATED, MapProgram program,
                           ErrorReport& errors) {
    const bool lumetra = program == MapProgram::Lumetra;
    ScreenLayout s;
    s.TEXT_ROWS = 30;
    const double availW = lumetra ? 553 : (80 - 11) * 8;
    const double availH = lumetra ? 385 : (30 - 6) * 16;
    if (ROTATED) {
        // The tighter direction sets the one scale, which keeps the room's proportions: 12 x 6 m
        // in Ambiq gives min(46, 64) = 46, a map of 552 x 276 pixels.
        s.SCALE = std::min(availW / LX, availH / LY);
        s.MAP_W = wholePixels(LX * s.SCALE, program);
        s.MAP_H = wholePixels(LY * s.SCALE, program);
        s.NPY = s.MAP_W;
        s.NPX = s.MAP_H;
    } else {
        s.SCALE = std::min(availW / LY, availH / LX);
        s.MAP_W = wholePixels(LY * s.SCALE, program);
        s.MAP_H = wholePixels(LX * s.SCALE, program);
        s.NPY = s.MAP_H;
        s.NPX = s.MAP_W;
    }
    // Half the width left beside an 8-column strip: a 552 pixel map gives m = 12 and MAP_X0 = 76.
    const int m = (s.WIN_W - s.MAP_W - 8 * 8) / 2;
    s.MARGIN_COL = std::max(1, m / 8);
    s.MAP_X0 = 64 + m;
    s.MAP_X1 = s.MAP_X0 + s.MAP_W + (lumetra ? 1 : 0);
    if (s.MAP_H > 13 * 16) {
        s.TEXT_ROWS = lumetra ? (s.MAP_H + 48) / 16 + 4 : (3 * 16 + s.MAP_H - 1) / 16 + 4;
        s.LEGEND_ROW = s.TEXT_ROWS / 2 - 3;
        s.MAP_Y0 = 5 * 16;
    } else {
        s.TEXT_ROWS = 19;
        s.LEGEND_ROW = 6;
        s.MAP_Y0 = lumetra ? 160 + (17 - s.MAP_H) / 2 : 10 * 16 + (16 - s.MAP_H) / 2;
    }
    s.MAP_Y1 = s.MAP_Y0 + s.MAP_H + (lumetra ? 1 : 0);
    s.WIN_H = 16 * s.TEXT_ROWS;
    s.PIXEL_SIZE = s.SCALE > 0 ? 1.0 / s.SCALE : 0.0;
    if (s.MAP_H < (lumetra ? 20 : 21))
        errors.REPORT_DATA_ERROR("Width/Length ratio of volume too small");
    return s;
}

}  // namespace post
