// A pixel-exact drawing surface in the manner of the windowed programs'
// graphics: colours by RGB value or by index of the 16-colour palette, a
// viewport that clips and carries its own origin, world coordinates mapped
// onto it (y up or down), dashed lines, outlines and fills, flood fill, and
// text in 8 x 16 cells or in a chosen size, upright or turned upwards.
//
// Pixels are inclusive: a line, an outline or a fill covers both of its end
// points. A dash pattern is applied pixel by pixel along a line, starting at
// bit 15. Everything is drawn by this class itself onto its image, except the
// glyphs, which Qt draws in DejaVu Sans Mono without antialiasing.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/geom/geom.h"

namespace post {

// A colour as red + 256 * green + 65536 * blue.
using Rgb = std::uint32_t;
constexpr Rgb rgb(int r, int g, int b) {
    return static_cast<Rgb>(r) + 256u * static_cast<Rgb>(g) + 65536u * static_cast<Rgb>(b);
}
constexpr int red(Rgb c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int green(Rgb c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blue(Rgb c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

inline constexpr Rgb kBlack = rgb(0, 0, 0);
inline constexpr Rgb kWhite = rgb(255, 255, 255);

// The classic 16-colour palette: black, blue, green, cyan, red, magenta,
// brown, light grey, dark grey, light blue, light green, light cyan, light
// red, light magenta, yellow, white.
extern const std::array<Rgb, 16> kPalette16;
Rgb paletteColor(int index);  // index taken modulo 16

// Dash patterns.
inline constexpr std::uint16_t kSolid = 0xFFFF;
inline constexpr std::uint16_t kDotted = 0xAAAA;

// The character cell of text rows and columns.
inline constexpr int kCellW = 8;
inline constexpr int kCellH = 16;

struct Pt {
    int x = 0, y = 0;
    bool operator==(const Pt&) const = default;
};
// A point in world coordinates.
using Point2 = zc::geom::Point2;

// The family every text is drawn in.
inline constexpr const char* kFontFamily = "DejaVu Sans Mono";

class Canvas {
  public:
    Canvas(int width, int height);
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // Colours: the drawing colour, the background colour (clearing and text
    // cells) and the text colour of cell text.
    void setColorRGB(Rgb c) { color_ = c; }
    void setColor(int index) { color_ = paletteColor(index); }
    Rgb color() const { return color_; }
    void setBkColorRGB(Rgb c) { bk_ = c; }
    void setTextColorRGB(Rgb c) { textColor_ = c; }

    // Fills the whole canvas with the background colour; the viewport stays.
    void clear();
    // Fills the viewport with the background colour.
    void clearViewport();

    // The viewport X1..X2 by Y1..Y2 (physical pixels, inclusive): drawing is
    // restricted to it and its top left corner becomes the origin.
    void setViewport(int x1, int y1, int x2, int y2);
    void resetViewport();  // the whole canvas, origin at its corner

    // World coordinates over the viewport: (X1, Y1) to (X2, Y2) span it; with
    // Y_UP the y axis grows upwards.
    void setWindow(bool yUp, double x1, double y1, double x2, double y2);
    Pt toView(Point2 w) const;      // world to viewport pixels (nearest pixel)
    double pixelsPerUnitX() const;  // viewport pixels per world unit
    double pixelsPerUnitY() const;

    void setLineStyle(std::uint16_t pattern) { lineStyle_ = pattern; }
    std::uint16_t lineStyle() const { return lineStyle_; }

    // Primitives in viewport pixels.
    void setPixel(int x, int y);
    void setPixelRGB(int x, int y, Rgb c);
    Rgb pixel(int x, int y) const;  // viewport pixel; black outside the canvas
    void moveTo(int x, int y) { pos_ = {x, y}; }
    Pt position() const { return pos_; }
    void lineTo(int x, int y);
    void line(int x1, int y1, int x2, int y2);
    void rectangle(bool fill, int x1, int y1, int x2, int y2);
    void polygon(bool fill, const std::vector<Pt>& points);
    void ellipse(bool fill, int x1, int y1, int x2, int y2);
    // Fills, in the drawing colour, the region around (X, Y) up to pixels of
    // the colour BOUNDARY (and the viewport's edge). False when the start is
    // outside the viewport or already of the boundary colour.
    bool floodFill(int x, int y, Rgb boundary);

    // The same in world coordinates.
    void moveToW(Point2 p) { pos_ = toView(p); }
    void lineToW(Point2 p);
    void setPixelW(Point2 p);
    void rectangleW(bool fill, Point2 a, Point2 b);
    void polygonW(bool fill, const std::vector<Point2>& points);
    void ellipseW(bool fill, Point2 a, Point2 b);

    // Cell text: ROW and COLUMN count from 1 over the whole canvas. Each
    // character fills its cell with the background colour and is drawn in the
    // text colour; characters beyond the right edge are cut off.
    void setTextPosition(int row, int column);
    int textRow() const { return textRow_; }
    int textColumn() const { return textCol_; }
    void outText(const std::string& latin1);
    int textRows() const { return height() / kCellH; }
    int textColumns() const { return width() / kCellW; }
    // Moves every text row up by ROWS, filling the freed rows with the
    // background colour (a text window that runs past its last row).
    void scrollTextUp(int rows);

    // Graphics text at the current position (its top left corner), in the
    // drawing colour over what is there, clipped to the viewport. The font
    // has cells of WIDTH x HEIGHT pixels; UPWARDS turns the text to run up
    // the screen from the current position.
    void setFont(int height, int width);
    void setTextUpwards(bool upwards) { upwards_ = upwards; }
    int textExtent(const std::string& latin1) const;  // along the text, pixels
    void outGText(const std::string& latin1);

    const QImage& image() const { return image_; }
    bool savePng(const std::filesystem::path& file) const;

    // Changes since the last call (for repainting a window showing the canvas).
    bool takeChanged() {
        const bool c = changed_;
        changed_ = false;
        return c;
    }

  private:
    void plot(int px, int py, Rgb c);  // physical pixel, clipped
    void strokeLine(int x1, int y1, int x2, int y2, std::uint16_t pattern);  // viewport pixels
    void drawGlyphs(const std::string& latin1, int px, int py, int cellW, int cellH, Rgb color,
                    bool upwards, bool clip, const Rgb* background);

    QImage image_;
    Rgb color_ = kWhite;
    Rgb bk_ = kBlack;
    Rgb textColor_ = kWhite;
    std::uint16_t lineStyle_ = kSolid;
    Pt origin_{0, 0};
    int viewW_ = 1, viewH_ = 1;                              // the viewport's full size
    int clipX1_ = 0, clipY1_ = 0, clipX2_ = 0, clipY2_ = 0;  // physical, inclusive
    bool window_ = false, yUp_ = false;
    double wx1_ = 0, wy1_ = 0, wx2_ = 1, wy2_ = 1;
    Pt pos_{0, 0};
    int textRow_ = 1, textCol_ = 1;
    int fontH_ = kCellH, fontW_ = kCellW;
    bool upwards_ = false;
    bool changed_ = true;
};

// Registers the DejaVu fonts with Qt (once per process) and tells whether
// the text family resolves to DejaVu Sans Mono.
bool loadFonts();
// The family Qt resolves for the text font (for checking the installation).
std::string resolvedTextFamily();

}  // namespace post
