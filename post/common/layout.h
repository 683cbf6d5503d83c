// The screen layout of a map diagram: an 80-column grid of 8 x 16 pixel
// cells, the map in a pixel box in the middle and the legend rows around it,
// computed once from the room's size.
#pragma once

#include "post/common/errors.h"

namespace post {

// The two mapping programs lay out their maps slightly differently.
enum class MapProgram { Ambiq, Lumetra };

struct ScreenLayout {
    int CHAR_W = 8;
    int CHAR_H = 16;
    int TEXT_COLS = 80;
    int TEXT_ROWS = 30;
    int WIN_W = 640;  // drawing area of a diagram window, pixels
    int WIN_H = 480;
    int MAP_W = 0;  // the map's width and height on screen, pixels
    int MAP_H = 0;
    int MAP_X0 = 0, MAP_X1 = 0, MAP_Y0 = 0, MAP_Y1 = 0;  // the map's pixel box
    int MARGIN_COL = 1;                                  // text column of the left margin
    int LEGEND_ROW = 6;                                  // text row where the legend begins
    double SCALE = 0;                                    // pixels per metre
    double PIXEL_SIZE = 0;                               // metres per pixel
    int NPX = 0;                                         // map size along room axes 2 and 1
    int NPY = 0;
};

// The layout for a room of LX by LY metres, axis 1 drawn horizontally when
// ROTATED. A map lower than 21 pixels (Lumetra: 20) is reported as the data
// error "Width/Length ratio of volume too small". PIXEL_SIZE is set to 1 /
// SCALE; WIN_W and WIN_H are the full sizes (the start-up decreases them).
ScreenLayout LAYOUT_SCREEN(double LX, double LY, bool ROTATED, MapProgram program,
                           ErrorReport& errors);

}  // namespace post
