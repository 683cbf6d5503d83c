// What a diagram window of Ambiq and Lumetra shows, drawn on its canvas:
// the coloured map with its contour and grid lines, the marks of the room's
// openings, the colour scale with its values, the north arrow and the four
// legend lines. The screen layout places everything.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "post/comfortmap/core/room.h"
#include "post/comfortmap/maps/colour_scales.h"
#include "post/common/canvas.h"
#include "post/common/layout.h"

namespace comfortmap {

// The lines drawn over a map.
struct MapLines {
    bool contour = false;
    bool grid = false;
    int gridDistance = 10;  // tenths of a metre
};

// The colour level of a map pixel (column, row from 1 inside the box).
using PixelLevel = std::function<int(int px, int py)>;

// Ambiq's map: every pixel 1..MAP_W-1 by 1..MAP_H-1 in its level's colour.
void drawAmbiqMap(post::Canvas& canvas, const post::ScreenLayout& layout, const Palette& palette,
                  const PixelLevel& level, const MapLines& lines);
// Lumetra's map: filled with FILLLEVEL's colour from its centre, then every
// pixel 1..MAP_W by 1..MAP_H of another level set; ROTATED counts the
// horizontal grid lines from the bottom.
void drawLumetraMap(post::Canvas& canvas, const post::ScreenLayout& layout, const Palette& palette,
                    const PixelLevel& level, int fillLevel, const MapLines& lines, bool rotated);

// The marks of the windows and openings on the map's outline (brackets
// outside the box for openings in walls, rectangles for openings in the
// floor or ceiling).
void drawOpenings(post::Canvas& canvas, const post::ScreenLayout& layout, const ComfortRoom& room);

// The ten colour boxes, level 10 at the top, with the values at the borders
// between them: Ambiq's scale of QUANTITY, Lumetra's nine limits.
void drawAmbiqScaleBar(post::Canvas& canvas, const post::ScreenLayout& layout,
                       const Palette& palette, int quantity, const ValueScale& scale);
void drawLumetraScaleBar(post::Canvas& canvas, const post::ScreenLayout& layout,
                         const Palette& palette, const LuxLimits& limits);

// The north arrow for the room angle ANGLE (radians), a quarter turn more
// when ROTATED.
void drawNorthArrow(post::Canvas& canvas, const post::ScreenLayout& layout, double angle,
                    bool rotated);

// The four legend lines centred on text rows 1 to 4.
void drawLegend(post::Canvas& canvas, const std::array<std::string, 4>& lines);

// The bar of a computation's progress: under TEXT (the lines centred on the
// rows above it) its outline from x = 1 to WINW between the pixel rows of
// text rows TEXTROWS / 2 + 1 and + 2, in COLOUR; then filled from x = FROM
// to x = TO as the computation goes on.
void drawProgressFrame(post::Canvas& canvas, int textRows, int winW,
                       const std::vector<std::string>& text, post::Rgb colour);
void fillProgressBar(post::Canvas& canvas, int textRows, int from, int to, post::Rgb colour);

// The preview of a colour set being edited: the boxes of levels FIRST to
// LAST, level 10 at the top. Ambiq's boxes stand two cells in and from the
// second cell row, Lumetra's six pixels in and from the first.
void drawScalePreview(post::Canvas& canvas, const Palette& palette, int first, int last,
                      bool lumetra);

}  // namespace comfortmap
