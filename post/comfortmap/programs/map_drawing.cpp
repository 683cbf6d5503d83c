/*
 * Draws the parts of a diagram window as separate passes over a canvas, at positions taken from
 * the screen layout. Each drawing function resets the viewport first and so starts in window
 * pixels; the two map functions then switch to coordinates inside the map box and return through
 * endMap. Text is placed by character row and column, shapes by pixels, with kCw and kCh
 * converting between the two. The map has to be painted before the openings, because it covers the
 * whole inside of the box.
 */
#include "post/comfortmap/programs/map_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/common/core/constants.h"
#include "post/common/text_routines.h"

namespace comfortmap {

using post::Canvas;
using post::kBlack;
using post::ScreenLayout;

namespace {

constexpr int kCw = post::kCellW;
constexpr int kCh = post::kCellH;

int nearest(double v) {
    return static_cast<int>(std::lround(v));
}

// Puts black on the higher level's side wherever a pixel's level differs
// from its left or upper neighbour's.
class ContourTracer {
  public:
    // Row 0 exists because pixel() reads cur_[j - 1] before it tests j > 1, so index 0 must be
    // valid for row 1.
    explicit ContourTracer(int rows) : prev_(static_cast<std::size_t>(rows) + 2, 0), cur_(prev_) {}
    // Call it after the pixel has been painted, going down each column and from left to right: the
    // black may fall on the left or upper neighbour, which must already have its final colour.
    // With 4 on the left and 3 here, the left pixel turns black; with 3 and 4, this one does.
    void pixel(Canvas& c, int i, int j, int level) {
        cur_[static_cast<std::size_t>(j)] = level;
        const int left = prev_[static_cast<std::size_t>(j)];
        if (i > 1 && level != left) c.setPixelRGB(level < left ? i - 1 : i, j, kBlack);
        const int up = cur_[static_cast<std::size_t>(j - 1)];
        if (j > 1 && level != up) c.setPixelRGB(i, level < up ? j - 1 : j, kBlack);
    }
    // The swapped-in column still holds old levels, but pixel() writes each row before reading it,
    // so nothing needs clearing.
    void nextColumn() { prev_.swap(cur_); }

  private:
    std::vector<int> prev_, cur_;
};

// Levels outside the scale take the colour of the nearest end, so 0 is painted like level 1 and
// the index stays within the palette.
Colour colourOfLevel(const Palette& p, int level) {
    return p[static_cast<std::size_t>(std::clamp(level, 1, kLevels) - 1)];
}

// The outline is drawn in window pixels before the viewport moves the origin to the box. Its
// closed black line also bounds the flood fill of Lumetra's map.
void boxAndViewport(Canvas& c, const ScreenLayout& l) {
    c.resetViewport();
    c.setLineStyle(post::kSolid);
    c.setColorRGB(kBlack);
    c.rectangle(false, l.MAP_X0, l.MAP_Y0, l.MAP_X1, l.MAP_Y1);
    c.setViewport(l.MAP_X0, l.MAP_Y0, l.MAP_X1, l.MAP_Y1);
}

// Every pixel 1..LASTX by 1..LASTY in its level's colour, but for pixels of
// level SKIP (already filled); the contours over them.
void paintLevels(Canvas& c, const Palette& palette, const PixelLevel& level, int lastX, int lastY,
                 int skip, bool contours) {
    ContourTracer contour(lastY);
    for (int i = 1; i <= lastX; ++i) {
        for (int j = 1; j <= lastY; ++j) {
            const int lv = level(i, j);
            if (lv != skip) c.setPixelRGB(i, j, colourOfLevel(palette, lv));
            // Skipped pixels are traced too, or the contour between the filled area and its
            // neighbours would be missing.
            if (contours) contour.pixel(c, i, j, lv);
        }
        contour.nextColumn();
    }
}

void endMap(Canvas& c) {
    c.setLineStyle(post::kSolid);
    c.resetViewport();
}

void textAt(Canvas& c, int row, int column, const std::string& latin1) {
    c.setTextPosition(row, column);
    c.outText(latin1);
}

}  // namespace

void drawAmbiqMap(Canvas& c, const ScreenLayout& l, const Palette& palette, const PixelLevel& level,
                  const MapLines& lines) {
    boxAndViewport(c, l);
    paintLevels(c, palette, level, l.MAP_W - 1, l.MAP_H - 1, 0, lines.contour);
    if (lines.grid && lines.gridDistance > 0 && l.SCALE > 0) {
        // The distance is in tenths of a metre and SCALE in pixels per metre: a distance of 5 at
        // 80 pixels per metre puts a line every 40 pixels.
        const double d = lines.gridDistance / 10.0 * l.SCALE;
        c.setColorRGB(kBlack);
        c.setLineStyle(post::kDotted);
        // Rounding and then taking one off keeps the last line at least half a distance from the
        // far edge. With d = 40, a width of 400 gives 9 lines, and so does 410, where a line at
        // 400 would crowd the outline.
        const int nx = nearest(l.MAP_W / d) - 1, ny = nearest(l.MAP_H / d) - 1;
        for (int m = 1; m <= nx; ++m) c.line(nearest(m * d), 1, nearest(m * d), l.MAP_H - 1);
        for (int m = 1; m <= ny; ++m) c.line(1, nearest(m * d), l.MAP_W - 1, nearest(m * d));
    }
    endMap(c);
}

void drawLumetraMap(Canvas& c, const ScreenLayout& l, const Palette& palette,
                    const PixelLevel& level, int fillLevel, const MapLines& lines, bool rotated) {
    boxAndViewport(c, l);
    c.setColorRGB(colourOfLevel(palette, fillLevel));
    // The fill spreads from the centre up to the black outline, so it must come before the
    // contours and the grid, whose black lines would stop it early. paintLevels then sets just the
    // pixels of other levels.
    c.floodFill(l.MAP_W / 2, l.MAP_H / 2, kBlack);
    paintLevels(c, palette, level, l.MAP_W, l.MAP_H, fillLevel, lines.contour);
    if (lines.grid && lines.gridDistance > 0 && l.SCALE > 0) {
        const double d = lines.gridDistance / 10.0 * l.SCALE;
        c.setColorRGB(kBlack);
        c.setLineStyle(post::kDotted);
        // Here a line is drawn at each multiple that rounds to less than the box size, however
        // close to the edge it falls; drawAmbiqMap drops such a last line.
        for (int m = 1; nearest(m * d) < l.MAP_W; ++m)
            c.line(nearest(m * d), 1, nearest(m * d), l.MAP_H);
        for (int m = 1; nearest(m * d) < l.MAP_H; ++m) {
            // In a rotated room axis 2 runs upwards, so distances count from the bottom: with a
            // height of 300 and d = 40 the first line lies at y = 260.
            const int y = rotated ? l.MAP_H - nearest(m * d) : nearest(m * d);
            c.line(1, y, l.MAP_W, y);
        }
    }
    endMap(c);
}

void drawOpenings(Canvas& c, const ScreenLayout& l, const ComfortRoom& room) {
    c.resetViewport();
    c.setLineStyle(post::kSolid);
    c.setColorRGB(kBlack);
    const int h = kCw / 2;
    for (const RoomSurface& s : room.surfaces) {
        // Surfaces without a parent are passed over unless their kind is 6.
        if (s.parent < 0 && s.kind != 6) continue;
        const int a1 = nearest(s.low[0] * l.SCALE), b1 = nearest(s.high[0] * l.SCALE);
        const int a2 = nearest(s.low[1] * l.SCALE), b2 = nearest(s.high[1] * l.SCALE);
        int x1, x2, y1, y2;
        // Rotated, axis 1 runs to the right and axis 2 up from the bottom edge; otherwise axis 2
        // runs to the right and axis 1 down from the top.
        if (room.rotated) {
            x1 = l.MAP_X0 + a1, x2 = l.MAP_X0 + b1, y1 = l.MAP_Y1 - a2, y2 = l.MAP_Y1 - b2;
        } else {
            x1 = l.MAP_X0 + a2, x2 = l.MAP_X0 + b2, y1 = l.MAP_Y0 + a1, y2 = l.MAP_Y0 + b1;
        }
        // No width in pixels means the opening stands in a left or right wall. An x other than the
        // left edge's is put on the right edge, so a rounding difference of a pixel cannot detach
        // the bracket from the outline.
        if (x1 == x2) {
            const int edge = x1 == l.MAP_X0 ? l.MAP_X0 : l.MAP_X1;
            const int out = x1 == l.MAP_X0 ? edge - h : edge + h;
            c.moveTo(edge, y1);
            c.lineTo(out, y1);
            c.lineTo(out, y2);
            c.lineTo(edge, y2);
        } else if (y1 == y2) {
            const int edge = y1 == l.MAP_Y0 ? l.MAP_Y0 : l.MAP_Y1;
            const int out = y1 == l.MAP_Y0 ? edge - h : edge + h;
            c.moveTo(x1, edge);
            c.lineTo(x1, out);
            c.lineTo(x2, out);
            c.lineTo(x2, edge);
        } else {
            // The corners need sorting because the rotated case turns axis 2 over, which makes y1
            // the larger value.
            c.rectangle(false, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                        std::max(y1, y2));
        }
    }
}

namespace {

void colourBoxes(Canvas& c, const ScreenLayout& l, const Palette& palette) {
    const int x1 = (l.MARGIN_COL + 5) * kCw + kCw / 2, x2 = (l.MARGIN_COL + 7) * kCw;
    // Starting half a row higher puts the borders between boxes at mid-height of the text rows,
    // level with the values that the scale bars write there.
    int top = l.LEGEND_ROW * kCh - kCh / 2;
    for (int level = kLevels; level >= 1; --level, top += kCh) {
        c.setColorRGB(colourOfLevel(palette, level));
        c.rectangle(true, x1, top, x2, top + kCh);
        c.setColorRGB(kBlack);
        c.rectangle(false, x1 - 1, top, x2 + 1, top + kCh);
    }
}

}  // namespace

void drawAmbiqScaleBar(Canvas& c, const ScreenLayout& l, const Palette& palette, int quantity,
                       const ValueScale& scale) {
    c.resetViewport();
    colourBoxes(c, l, palette);
    const int r0 = l.LEGEND_ROW, c0 = l.MARGIN_COL;
    if (quantity == 1)
        textAt(c, r0, c0 + 3,
               "\xB0"
               "C ");
    else
        textAt(c, r0, c0 + 2, quantity == 2 ? "PMV" : "PPD");
    for (int k = 0; k < 5; ++k) {
        // Scale values are held in hundredths, and every second border gets one. With min 1800 and
        // step 50 the rows read 18.00, 19.00 and so on up to 22.00, the lowest at the border of
        // levels 1 and 2.
        const double v = (scale.min + 2.0 * k * scale.step) / 100.0;
        std::string field = post::realField(v, 6, 2);
        // Asterisks mean the number is too wide for the field; 1000.00 needs seven places, while
        // 1000.0 fits into six.
        if (field.find('*') != std::string::npos) field = post::realField(v, 6, 1);
        textAt(c, r0 + 9 - 2 * k, c0, field);
    }
}

void drawLumetraScaleBar(Canvas& c, const ScreenLayout& l, const Palette& palette,
                         const LuxLimits& limits) {
    c.resetViewport();
    colourBoxes(c, l, palette);
    const int r0 = l.LEGEND_ROW, c0 = l.MARGIN_COL;
    textAt(c, r0, c0 + 3, "lux");
    // The lowest limit stands at the border of levels 1 and 2, the ninth at the border of levels 9
    // and 10.
    for (int k = 0; k < 9; ++k)
        textAt(c, r0 + 9 - k, c0, post::intField(limits[static_cast<std::size_t>(k)], 6));
}

// The point (x0, y0) is the arrow's tip, and the shaft runs back from it to the tail. With a = 0
// the tail lies below, so the arrow points up the screen; a quarter turn more puts the tail to the
// right and the arrow points left.
void drawNorthArrow(Canvas& c, const ScreenLayout& l, double angle, bool rotated) {
    c.resetViewport();
    c.setLineStyle(post::kSolid);
    c.setColorRGB(kBlack);
    const int r0 = l.LEGEND_ROW, c0 = l.MARGIN_COL;
    const int x0 = (c0 + 3) * kCw + kCw / 2;
    int y0 = (r0 + 11) * kCh + kCh / 4;
    const double a = -angle + (rotated ? zc::kPi / 2.0 : 0.0);
    const double r = 1.5 * kCh;
    const int dx = nearest(std::sin(a) * r), dy = nearest(std::cos(a) * r);
    if (dy >= 0) y0 -= kCw;
    const double ca = std::cos(a), sa = std::sin(a);
    c.line(x0, y0, x0 + dx, y0 + dy);
    c.line(x0, y0, x0 + nearest((ca + sa) * kCw), y0 + nearest((ca - sa) * kCw));
    c.line(x0, y0, x0 + nearest((sa - ca) * kCw), y0 + nearest((sa + ca) * kCw));
    // The letter N sits one cell width beyond the tip in the arrow's direction. Its strokes do not
    // use the angle, so it stays upright.
    const int xn = x0 + nearest(-sa * kCw), yn = y0 + nearest(-ca * kCw), h = kCw / 2;
    c.moveTo(xn - h, yn + h);
    c.lineTo(xn - h, yn - h);
    c.lineTo(xn + h, yn + h);
    c.lineTo(xn + h, yn - h);
}

void drawLegend(Canvas& c, const std::array<std::string, 4>& lines) {
    c.resetViewport();
    for (int r = 0; r < 4; ++r)
        textAt(c, r + 1, 1, post::centeredRow(lines[static_cast<std::size_t>(r)], 80));
}

void drawProgressFrame(Canvas& c, int textRows, int winW, const std::vector<std::string>& text,
                       post::Rgb colour) {
    c.resetViewport();
    c.setLineStyle(post::kSolid);
    // The last text line lands on this row and earlier ones above it: with 30 text rows and two
    // lines they stand on rows 14 and 15, and the bar spans 16 to 17 cell heights.
    const int row = textRows / 2;
    for (std::size_t k = 0; k < text.size(); ++k)
        textAt(c, row - static_cast<int>(text.size() - 1 - k), 1, post::centeredRow(text[k], 80));
    c.setColorRGB(colour);
    c.rectangle(false, 1, (row + 1) * kCh, winW, (row + 2) * kCh);
}

// The bar's height is worked out from textRows as in drawProgressFrame, so both calls need the
// same value to meet.
void fillProgressBar(Canvas& c, int textRows, int from, int to, post::Rgb colour) {
    c.resetViewport();
    c.setLineStyle(post::kSolid);
    const int row = textRows / 2;
    c.setColorRGB(colour);
    c.rectangle(true, from, (row + 1) * kCh, to, (row + 2) * kCh);
}

void drawScalePreview(Canvas& c, const Palette& palette, int first, int last, bool lumetra) {
    c.resetViewport();
    c.setLineStyle(post::kSolid);
    const int h = kCh + (2 * kCh) / 5;
    const int fx1 = lumetra ? 6 : 2 * kCw, fx2 = lumetra ? 2 * kCw + 6 : 4 * kCw;
    for (int level = first; level <= last; ++level) {
        // The place depends on the distance from the top level, not on FIRST or LAST, so a box
        // redrawn alone lands where it stood in the full preview.
        const int y = (lumetra ? kCh : 2 * kCh) + (kLevels - level) * h;
        c.setColorRGB(colourOfLevel(palette, level));
        c.rectangle(true, fx1, y, fx2, y + h);
        c.setColorRGB(kBlack);
        c.rectangle(false, fx1 - 1, y, fx2 + 1, y + h);
    }
}

}  // namespace comfortmap
