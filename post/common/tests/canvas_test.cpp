// The drawing primitives, probed pixel by pixel on a small canvas; the
// canvas is also saved as build/screenshots/Canvas.png.
#include "post/common/canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "post_test_support.h"

using namespace post;

namespace {

constexpr Rgb kRed = rgb(255, 0, 0), kGreen = rgb(0, 160, 0), kBlue = rgb(0, 0, 255),
              kYellow = rgb(255, 255, 0);

// The background colour has to be set before clear(), which paints with it; the tests below count
// on white wherever nothing was drawn.
Canvas whiteCanvas(int w, int h) {
    Canvas c(w, h);
    c.setBkColorRGB(kWhite);
    c.clear();
    return c;
}

// The box around the pixels of colour COLOR in the rectangle X0..X1, Y0..Y1.
struct Box {
    // The box starts inside out, so the first pixel found sets all four sides through min and max.
    // Without a match x1 stays -1, which no pixel column can be, and empty() tells by it.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};
// Both ends of the ranges are scanned, so X1 and Y1 must still lie on the part of the canvas that
// is meant.
Box boxOf(const Canvas& c, Rgb color, int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (c.pixel(x, y) == color) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

}  // namespace

TEST(Canvas, TheTextFontIsDejaVuSansMono) {
    posttest::app();
    EXPECT_TRUE(loadFonts());
    EXPECT_EQ(resolvedTextFamily(), "DejaVu Sans Mono");
}

TEST(Canvas, LinesCoverBothEndsAndDashPatternsRunPixelByPixelFromBit15) {
    posttest::app();
    Canvas c = whiteCanvas(64, 32);
    c.setColorRGB(kBlack);
    c.line(10, 20, 30, 20);
    EXPECT_EQ(c.pixel(10, 20), kBlack);
    EXPECT_EQ(c.pixel(30, 20), kBlack);
    EXPECT_EQ(c.pixel(9, 20), kWhite);
    EXPECT_EQ(c.pixel(31, 20), kWhite);

    c.setLineStyle(0xFF00);  // eight on, eight off
    c.line(10, 5, 29, 5);
    // The pattern repeats after 16 pixels: 0 to 7 are on, 8 to 15 off, and 16 to 19 on again.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(c.pixel(10 + i, 5), (i % 16) < 8 ? kBlack : kWhite) << i;
    c.setLineStyle(kDotted);  // 0xAAAA: the first pixel on, then every other one
    c.line(40, 10, 40, 17);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.pixel(40, 10 + i), i % 2 == 0 ? kBlack : kWhite) << i;

    c.setLineStyle(kSolid);
    c.line(50, 30, 55, 25);  // a diagonal, drawn from either end the same
    // Canvas y grows downwards, so the diagonal runs through (50, 30), (51, 29) and so on to (55,
    // 25).
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(c.pixel(50 + i, 30 - i), kBlack);
    // A line far beyond the canvas still draws its visible part at once.
    c.setColorRGB(kRed);
    // The ends are 4,000,000,000 pixels apart, more than a 32-bit int holds, so neither the length
    // nor a walk along it may be taken naively.
    c.line(-2000000000, 1, 2000000000, 1);
    EXPECT_EQ(c.pixel(0, 1), kRed);
    EXPECT_EQ(c.pixel(63, 1), kRed);
}

TEST(Canvas, FillsCoverTheirOutlineAndOutlinesCanBeDrawnOverThem) {
    posttest::app();
    Canvas c = whiteCanvas(80, 60);
    const std::vector<Pt> triangle = {{10, 10}, {40, 10}, {10, 40}};
    c.setColorRGB(kRed);
    c.polygon(true, triangle);
    EXPECT_EQ(c.pixel(15, 15), kRed);
    for (const Pt& p : triangle) EXPECT_EQ(c.pixel(p.x, p.y), kRed);
    // The slanted edge is the line x + y = 50: (25, 25) lies on it and belongs to the fill, while
    // (27, 27) with its sum of 54 lies outside.
    EXPECT_EQ(c.pixel(25, 25), kRed);  // on the slanted edge
    EXPECT_EQ(c.pixel(27, 27), kWhite);
    c.setColorRGB(kBlack);
    c.polygon(false, triangle);
    EXPECT_EQ(c.pixel(10, 25), kBlack);
    // The outline is one pixel wide and leaves the fill next to it alone.
    EXPECT_EQ(c.pixel(11, 25), kRed);

    c.setColorRGB(kBlue);
    c.rectangle(true, 50, 10, 60, 20);
    EXPECT_EQ(c.pixel(50, 10), kBlue);
    // Both corners belong to the rectangle, so 50 to 60 covers 11 pixels.
    EXPECT_EQ(c.pixel(60, 20), kBlue);
    EXPECT_EQ(c.pixel(61, 20), kWhite);

    c.setColorRGB(kGreen);
    c.ellipse(true, 50, 40, 60, 50);  // a circle of radius 5 round (55, 45)
    for (const Pt& p : {Pt{55, 40}, Pt{50, 45}, Pt{60, 45}, Pt{55, 50}, Pt{55, 45}})
        EXPECT_EQ(c.pixel(p.x, p.y), kGreen);
    EXPECT_EQ(c.pixel(50, 40), kWhite);
    // The ellipse is given by its bounding box. (51, 41) is 4 across and 4 up from the centre,
    // about 5.7 pixels away, and so outside the radius of 5.
    EXPECT_EQ(c.pixel(51, 41), kWhite);
}

TEST(Canvas, FloodFillStopsAtTheBoundaryColour) {
    posttest::app();
    Canvas c = whiteCanvas(60, 60);
    c.setColorRGB(kBlack);
    c.rectangle(false, 10, 10, 40, 40);
    c.line(25, 10, 25, 40);  // two rooms
    c.setColorRGB(kGreen);
    EXPECT_TRUE(c.floodFill(15, 20, kBlack));
    // The left room spans 11 to 24 across and 11 to 39 down; its two opposite corners show that
    // the fill reached all the way.
    EXPECT_EQ(c.pixel(11, 11), kGreen);
    EXPECT_EQ(c.pixel(24, 39), kGreen);
    EXPECT_EQ(c.pixel(26, 20), kWhite);  // the other room
    EXPECT_EQ(c.pixel(10, 20), kBlack);
    EXPECT_EQ(c.pixel(5, 5), kWhite);
    // Filling again with the same colour ends; starting on the boundary does nothing.
    EXPECT_TRUE(c.floodFill(15, 20, kBlack));
    EXPECT_FALSE(c.floodFill(10, 20, kBlack));
    // Unbounded, the fill stops at the viewport.
    c.setViewport(30, 45, 59, 59);
    c.setColorRGB(kRed);
    // The start point counts from the viewport's corner, so (0, 0) is (30, 45) on the canvas. The
    // black box ends at row 40, so nothing inside this viewport bounds the fill.
    EXPECT_TRUE(c.floodFill(0, 0, kBlack));
    c.resetViewport();
    EXPECT_EQ(c.pixel(59, 59), kRed);
    EXPECT_EQ(c.pixel(29, 50), kWhite);
}

TEST(Canvas, AViewportClipsAndCarriesItsOriginAndWorldCoordinatesGrowUp) {
    posttest::app();
    Canvas c = whiteCanvas(200, 120);
    c.setViewport(100, 50, 149, 89);
    c.setColorRGB(kBlack);
    c.setPixel(0, 0);
    // The line sticks out of the 50 pixel wide viewport at both ends; columns 100 to 149 of row 55
    // remain.
    c.line(-10, 5, 100, 5);
    c.resetViewport();
    EXPECT_EQ(c.pixel(100, 50), kBlack);
    EXPECT_EQ(c.pixel(100, 55), kBlack);
    EXPECT_EQ(c.pixel(149, 55), kBlack);
    EXPECT_EQ(c.pixel(99, 55), kWhite);
    EXPECT_EQ(c.pixel(150, 55), kWhite);

    c.setViewport(100, 50, 149, 89);
    // With 40 rows in the viewport, world y = 0 falls on row 89 and y = 39 on row 50. The line
    // from y = 10 to y = 20 thus covers rows 79 to 69.
    c.setWindow(true, 0, 0, 49, 39);  // one unit per pixel, y up
    c.setColorRGB(kRed);
    c.setPixelW({0, 0});
    c.setPixelW({49, 39});
    c.moveToW({10, 10});
    c.lineToW({10, 20});
    c.resetViewport();
    EXPECT_EQ(c.pixel(100, 89), kRed);  // world origin at the bottom left
    EXPECT_EQ(c.pixel(149, 50), kRed);
    EXPECT_EQ(c.pixel(110, 79), kRed);
    EXPECT_EQ(c.pixel(110, 69), kRed);
    EXPECT_EQ(c.pixel(110, 68), kWhite);
}

TEST(Canvas, CellTextFillsItsCellsWithoutAntialiasing) {
    posttest::app();
    Canvas c = whiteCanvas(80, 48);
    c.setBkColorRGB(kYellow);
    c.setTextColorRGB(kBlack);
    c.setTextPosition(2, 3);
    // The literal is split because "\xB0C" would read the C as one more hex digit.
    c.outText(std::string("A\xB0") + "C");  // A, the degree sign, C
    // Three characters from column 3 on leave the text position at column 6.
    EXPECT_EQ(c.textColumn(), 6);
    for (int cell = 0; cell < 3; ++cell) {
        const int x0 = (2 + cell) * kCellW, y0 = kCellH;
        int black = 0;
        for (int y = y0; y < y0 + kCellH; ++y)
            for (int x = x0; x < x0 + kCellW; ++x) {
                const Rgb p = c.pixel(x, y);
                EXPECT_TRUE(p == kBlack || p == kYellow) << x << "," << y;  // two colours only
                black += p == kBlack;
            }
        // A cell of plain background would pass the two-colour check, so some black is asked for
        // as well.
        EXPECT_GT(black, 3) << "cell " << cell;
    }
    // The degree sign sits in the upper half of its cell.
    const Box degree = boxOf(c, kBlack, 3 * kCellW, kCellH, 4 * kCellW - 1, 2 * kCellH - 1);
    // An empty box would pass here too, but the count above has already found black in this cell.
    EXPECT_LT(degree.y1, kCellH + kCellH / 2);
    EXPECT_EQ(c.pixel(0, 0), kWhite);                    // row 1 untouched
    EXPECT_EQ(c.pixel(5 * kCellW + 1, kCellH), kWhite);  // after the text
}

TEST(Canvas, GraphicsTextRunsAlongOrUpTheScreen) {
    posttest::app();
    Canvas c = whiteCanvas(120, 120);
    c.setColorRGB(kBlack);
    c.setFont(16, 8);
    c.moveTo(10, 10);
    c.outGText("HHHH");
    // Four characters of width 8 move the position by 32, from 10 to 42.
    EXPECT_EQ(c.position(), (Pt{42, 10}));
    const Box along = boxOf(c, kBlack, 0, 0, 119, 40);
    EXPECT_GE(along.x0, 10);
    EXPECT_LE(along.x1, 41);
    // An empty box gives a negative width, so this also shows that something was drawn.
    EXPECT_GT(along.x1 - along.x0, 20);
    EXPECT_LT(along.y1 - along.y0, 16);

    c.setTextUpwards(true);
    c.moveTo(60, 110);
    c.outGText("HHHH");
    // Upwards the same 32 pixels are taken off y: 110 - 32 = 78.
    EXPECT_EQ(c.position(), (Pt{60, 78}));
    // The search area leaves out the first text, which ends at column 41.
    const Box up = boxOf(c, kBlack, 50, 60, 119, 119);
    EXPECT_GE(up.y0, 78);
    EXPECT_LE(up.y1, 110);
    EXPECT_GE(up.x0, 60);
    EXPECT_GT(up.y1 - up.y0, 20);
    EXPECT_LT(up.x1 - up.x0, 16);
    EXPECT_EQ(c.textExtent("HHHH"), 32);
}

TEST(Canvas, APictureOfEveryPrimitive) {
    posttest::app();
    Canvas c = whiteCanvas(320, 200);
    c.setColorRGB(kBlack);
    c.setLineStyle(kDotted);
    c.line(10, 10, 150, 10);
    // In bits this is 1110110011001100: three on, one off, then two on and two off in turn.
    c.setLineStyle(0xECCC);
    c.line(10, 20, 150, 60);
    c.setLineStyle(kSolid);
    c.setColorRGB(rgb(255, 193, 0));
    c.polygon(true, {{170, 10}, {300, 30}, {240, 90}});
    c.setColorRGB(kBlack);
    c.polygon(false, {{170, 10}, {300, 30}, {240, 90}});
    c.rectangle(false, 10, 80, 100, 140);
    c.line(55, 80, 55, 140);
    c.setColorRGB(rgb(0, 127, 255));
    c.floodFill(30, 100, kBlack);
    c.setViewport(120, 80, 220, 140);
    c.setColorRGB(rgb(193, 0, 127));
    // The box counts from the viewport's corner, so the centre is at (135, 95) on the canvas and
    // the parts left of column 120 and above row 80 are cut off.
    c.ellipse(true, -30, -30, 60, 60);  // clipped at the viewport's corner
    c.resetViewport();
    c.setBkColorRGB(kWhite);
    c.setTextColorRGB(kBlack);
    c.setTextPosition(11, 2);
    c.outText(
        "Cell text 21.5 \xB0"
        "C");
    c.setColorRGB(rgb(0, 0, 127));
    c.setFont(20, 10);
    c.setTextUpwards(true);
    c.moveTo(290, 190);
    c.outGText("Upwards");
    c.setTextUpwards(false);
    ASSERT_TRUE(c.savePng(posttest::screenshot("Canvas")));
    // The file is read back, so the check covers the written PNG and not just the canvas in
    // memory.
    const QImage saved(QString::fromStdString(posttest::screenshot("Canvas").string()));
    EXPECT_EQ(saved.size(), QSize(320, 200));
    EXPECT_EQ(posttest::pixelOf(saved, 30, 100), rgb(0, 127, 255));
}
