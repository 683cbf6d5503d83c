/*
 * Draws shapes and text straight into a 32-bit QImage. The pixel primitives take viewport
 * coordinates, add origin_ and end in plot, which drops what lies outside the clip box; the
 * world-coordinate variants first run their points through toView. Setting a viewport switches the
 * world window off, so setWindow has to follow setViewport. Lines and graphics text start at the
 * shared position pos_ and move it on, whereas cell text keeps its own row and column and ignores
 * the viewport. Whatever alters the image also raises changed_.
 */
#include "post/common/canvas.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "platform/qt/qt_text.h"

namespace post {

const std::array<Rgb, 16> kPalette16 = {
    rgb(0, 0, 0),     rgb(0, 0, 170),    rgb(0, 170, 0),    rgb(0, 170, 170),
    rgb(170, 0, 0),   rgb(170, 0, 170),  rgb(170, 85, 0),   rgb(170, 170, 170),
    rgb(85, 85, 85),  rgb(85, 85, 255),  rgb(85, 255, 85),  rgb(85, 255, 255),
    rgb(255, 85, 85), rgb(255, 85, 255), rgb(255, 255, 85), rgb(255, 255, 255)};

// The second modulo brings negative indices into range: -1 gives -1 + 16 = 15, white, and 17 gives
// 1, blue.
Rgb paletteColor(int index) {
    return kPalette16[static_cast<std::size_t>(((index % 16) + 16) % 16)];
}

namespace {

// The two formats hold red and blue at opposite ends of the word, so a colour has to pass through
// here before it is stored or compared with image pixels.
QRgb toQRgb(Rgb c) {
    return qRgb(red(c), green(c), blue(c));
}
Rgb fromQRgb(QRgb q) {
    return rgb(qRed(q), qGreen(q), qBlue(q));
}

// The pixel size of DejaVu Sans Mono whose glyphs fit a cell of W x H pixels
// (the font's advance is 0.602 of its size, its line 1.17).
int fontPixelSize(int cellW, int cellH) {
    // The tighter of the two limits decides. For the 8 x 16 cell the height allows 13.67 and the
    // width 13.28, so the size is 13. Tiny cells still get 6 pixels, which may overrun the cell.
    const double bySize = std::min(cellH / 1.17, cellW / 0.602);
    return std::max(6, static_cast<int>(std::floor(bySize)));
}

QFont textFont(int cellW, int cellH) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(fontPixelSize(cellW, cellH));
    // Without antialiasing a glyph pixel is either the text colour or untouched, and without
    // merging Qt takes no glyphs from other families.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

// The files are registered once even if several threads call this. A directory that lacks them is
// passed over silently; the family check at the end, made on each call, is what reports success.
// Qt's font database needs the GUI application object to exist first.
bool loadFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                              "/usr/local/share/fonts/"};
        for (const char* dir : dirs)
            for (const char* name : {"DejaVuSansMono.ttf", "DejaVuSans.ttf"})
                QFontDatabase::addApplicationFont(QString::fromLatin1(dir) +
                                                  QString::fromLatin1(name));
    });
    return resolvedTextFamily() == kFontFamily;
}

std::string resolvedTextFamily() {
    return QFontInfo(textFont(kCellW, kCellH)).family().toStdString();
}

// Sizes below 1 are raised to 1, so width() - 1 and height() - 1 are valid coordinates everywhere
// below. Format_RGB32 is what lets the other methods treat a scan line as an array of QRgb.
Canvas::Canvas(int width, int height)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
    image_.fill(toQRgb(bk_));
    resetViewport();
}

void Canvas::clear() {
    image_.fill(toQRgb(bk_));
    changed_ = true;
}

void Canvas::clearViewport() {
    const QRgb c = toQRgb(bk_);
    // For a viewport entirely off the canvas the clip box is 1..0, so neither loop runs.
    for (int y = clipY1_; y <= clipY2_; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = clipX1_; x <= clipX2_; ++x) line[x] = c;
    }
    changed_ = true;
}

// Corners may come in either order. The origin and the full size keep the requested values and
// only the clip box is cut to the canvas: X from -10 to 99 gives origin -10, width 110 and clip
// 0..99, so a picture partly off the canvas keeps its scale and place.
void Canvas::setViewport(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    origin_ = {x1, y1};
    viewW_ = x2 - x1 + 1;
    viewH_ = y2 - y1 + 1;
    clipX1_ = std::clamp(x1, 0, width() - 1);
    clipY1_ = std::clamp(y1, 0, height() - 1);
    clipX2_ = std::clamp(x2, 0, width() - 1);
    clipY2_ = std::clamp(y2, 0, height() - 1);
    // Clamping alone would leave a strip one pixel wide at the edge: on a canvas 640 wide,
    // 700..800 would become 639..639. An inverted box makes each clip test fail instead.
    if (x2 < 0 || y2 < 0 || x1 >= width() || y1 >= height()) {
        // Entirely outside: nothing can be drawn.
        clipX1_ = clipY1_ = 1;
        clipX2_ = clipY2_ = 0;
    }
    window_ = false;
}

void Canvas::resetViewport() {
    setViewport(0, 0, width() - 1, height() - 1);
}

// Only stores the range; the scale is worked out from the viewport size on each use. X1 may exceed
// X2, which makes the scale negative and mirrors the picture.
void Canvas::setWindow(bool yUp, double x1, double y1, double x2, double y2) {
    window_ = true;
    yUp_ = yUp;
    wx1_ = x1;
    wy1_ = y1;
    wx2_ = x2;
    wy2_ = y2;
}

// Divides by the width less one because both ends are pixels: 101 pixels over 0..10 give 100 / 10
// = 10, so 0 falls on pixel 0 and 10 on pixel 100. With no window, or with equal ends, the scale
// is 1, which also avoids a division by zero.
double Canvas::pixelsPerUnitX() const {
    return window_ && wx2_ != wx1_ ? (viewW_ - 1) / (wx2_ - wx1_) : 1.0;
}

double Canvas::pixelsPerUnitY() const {
    return window_ && wy2_ != wy1_ ? (viewH_ - 1) / (wy2_ - wy1_) : 1.0;
}

// Without a window, world units are pixels and are merely rounded. With Y_UP the distance is
// measured down from the upper end: for 101 rows over 0..10, y = 10 lands on row 0 and y = 2.5 on
// row 75.
Pt Canvas::toView(Point2 w) const {
    if (!window_) return {static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y))};
    const double sx = pixelsPerUnitX();
    const double sy = pixelsPerUnitY();
    const double vx = (w.x - wx1_) * sx;
    const double vy = yUp_ ? (wy2_ - w.y) * sy : (w.y - wy1_) * sy;
    // Points far outside the window are held at a thousand million pixels, so that the rounded
    // value fits an int. strokeLine later cuts such lines down.
    auto clampInt = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, -1.0e9, 1.0e9)));
    };
    return {clampInt(vx), clampInt(vy)};
}

// Takes physical pixels. setViewport keeps the clip box within the image, so this one test also
// guards the raw scan line access.
void Canvas::plot(int px, int py, Rgb c) {
    if (px < clipX1_ || px > clipX2_ || py < clipY1_ || py > clipY2_) return;
    reinterpret_cast<QRgb*>(image_.scanLine(py))[px] = toQRgb(c);
    changed_ = true;
}

void Canvas::setPixel(int x, int y) {
    plot(x + origin_.x, y + origin_.y, color_);
}
void Canvas::setPixelRGB(int x, int y, Rgb c) {
    plot(x + origin_.x, y + origin_.y, c);
}

// Tests against the canvas rather than the clip box, so pixels beyond the viewport can be read
// although they can't be drawn.
Rgb Canvas::pixel(int x, int y) const {
    const int px = x + origin_.x, py = y + origin_.y;
    if (px < 0 || py < 0 || px >= width() || py >= height()) return kBlack;
    return fromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(py))[px]);
}

void Canvas::strokeLine(int x1, int y1, int x2, int y2, std::uint16_t pattern) {
    // A line that reaches far beyond the canvas is first cut to a box around
    // it (its dash phase kept), so that no line takes long to walk.
    const long long limit = 4LL * (std::max(width(), height()) + 2);
    int phase = 0;
    auto outside = [&](long long v) { return v < -limit || v > limit; };
    if (outside(x1) || outside(y1) || outside(x2) || outside(y2)) {
        const double dxd = static_cast<double>(x2) - x1, dyd = static_cast<double>(y2) - y1;
        // The kept part of the line, as fractions of its length: 0 is the first end point, 1 the
        // last.
        double t0 = 0, t1 = 1;
        // One side of the box, in the Liang-Barsky manner: P is the movement towards that side, Q
        // the distance to it. Moving inwards (P < 0) raises the start t0, moving outwards lowers
        // the end t1. False means that nothing of the line is left; a line parallel to the side
        // stays only if it is on the inner side.
        auto cut = [&](double p, double q) {
            if (p == 0) return q >= 0;
            const double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        const double lim = static_cast<double>(limit);
        if (!cut(-dxd, x1 + lim) || !cut(dxd, lim - x1) || !cut(-dyd, y1 + lim) ||
            !cut(dyd, lim - y1))
            return;
        // The walk below takes one step per pixel of the longer axis, so this counts the dash bits
        // that the cut skips. With 10000 steps and t0 = 0.25, 2500 are skipped, phase is 2500 % 16
        // = 4 and the pattern resumes at bit 11.
        const double steps = std::max(std::fabs(dxd), std::fabs(dyd));
        phase = static_cast<int>(std::llround(steps * t0) % 16);
        const int nx1 = static_cast<int>(std::lround(x1 + t0 * dxd)),
                  ny1 = static_cast<int>(std::lround(y1 + t0 * dyd));
        const int nx2 = static_cast<int>(std::lround(x1 + t1 * dxd)),
                  ny2 = static_cast<int>(std::lround(y1 + t1 * dyd));
        x1 = nx1;
        y1 = ny1;
        x2 = nx2;
        y2 = ny2;
    }
    // Bresenham over every pixel from the first to the last end point.
    const int dx = std::abs(x2 - x1);
    // Kept negative, so that err can hold the sum of both distances and the two tests below need
    // no case for steepness.
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    int bit = (15 - phase + 16) % 16;
    while (true) {
        if ((pattern >> bit) & 1u) plot(x + origin_.x, y + origin_.y, color_);
        // Steps down one bit and wraps from 0 to 15. It moves on for gaps and clipped pixels too,
        // so the dashes don't shift with the viewport.
        bit = (bit + 15) % 16;
        // Tested after plotting, so a line whose ends coincide still draws its one pixel.
        if (x == x2 && y == y2) break;
        // Taken once, before err changes: both tests must see the same value, and when both hold
        // the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The position moves to the requested point even if that is clipped. Each call starts the dash
// pattern afresh and draws the shared point again.
void Canvas::lineTo(int x, int y) {
    strokeLine(pos_.x, pos_.y, x, y, lineStyle_);
    pos_ = {x, y};
}

void Canvas::line(int x1, int y1, int x2, int y2) {
    strokeLine(x1, y1, x2, y2, lineStyle_);
    pos_ = {x2, y2};
}

// The fill is solid whatever the line style. An outline goes round clockwise from the top left,
// each side starting its own dash pattern. The current position stays put.
void Canvas::rectangle(bool fill, int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (fill) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) plot(x + origin_.x, y + origin_.y, color_);
        return;
    }
    strokeLine(x1, y1, x2, y1, lineStyle_);
    strokeLine(x2, y1, x2, y2, lineStyle_);
    strokeLine(x2, y2, x1, y2, lineStyle_);
    strokeLine(x1, y2, x1, y1, lineStyle_);
}

// The polygon closes itself, so the first point need not be repeated. Filling pairs the edge
// crossings of each row (even-odd), so an area wound round twice stays open. With fewer than three
// points only the outline is drawn.
void Canvas::polygon(bool fill, const std::vector<Pt>& points) {
    const std::size_t n = points.size();
    if (n == 0) return;
    if (fill && n >= 3) {
        int ymin = points[0].y, ymax = points[0].y;
        for (const Pt& p : points) {
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
        // Limits the rows to the clip box, brought back into viewport coordinates, so a huge
        // polygon costs only its visible rows.
        const int lo = std::max(ymin, clipY1_ - origin_.y);
        const int hi = std::min(ymax, clipY2_ - origin_.y);
        std::vector<double> xs;
        for (int y = lo; y <= hi; ++y) {
            xs.clear();
            for (std::size_t i = 0; i < n; ++i) {
                const Pt& a = points[i];
                const Pt& b = points[(i + 1) % n];
                if (a.y == b.y) continue;
                const int ya = std::min(a.y, b.y), yb = std::max(a.y, b.y);
                if (y < ya || y >= yb) continue;  // half-open: a shared vertex counts once
                // Where the edge meets row Y: from (0, 0) to (10, 20), row 5 gives 2.5. The
                // product is formed in double, and the skipped level edges would divide by zero
                // here.
                xs.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Takes the pixels whose centres lie between the two crossings, so 2.5 starts at
                // pixel 3. The small tolerance keeps a pixel that a rounding error would lose,
                // such as 4 for a crossing computed as 4.0000000001.
                const int xa = static_cast<int>(std::ceil(xs[k] - 1e-9));
                const int xb = static_cast<int>(std::floor(xs[k + 1] + 1e-9));
                const int from = std::max(xa, clipX1_ - origin_.x);
                const int to = std::min(xb, clipX2_ - origin_.x);
                for (int x = from; x <= to; ++x) plot(x + origin_.x, y + origin_.y, color_);
            }
        }
    }
    // The outline; a fill covers it too, solid.
    const std::uint16_t pattern = fill ? kSolid : lineStyle_;
    if (n == 1) {
        strokeLine(points[0].x, points[0].y, points[0].x, points[0].y, pattern);
        return;
    }
    // For a fill this pass is needed as well: the half-open row test leaves out the lowest row,
    // which the solid outline supplies.
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& a = points[i];
        const Pt& b = points[(i + 1) % n];
        strokeLine(a.x, a.y, b.x, b.y, pattern);
    }
}

// Works row by row from the ellipse equation. In the box 0..10 by 0..10 the centre is 5 and the
// radius 5; row 2 has t = -0.6 and half width 4, so it spans 1..9. The outline is always solid, as
// the line style isn't consulted.
void Canvas::ellipse(bool fill, int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
    // The span of row Y: the pixels whose centres lie inside the ellipse
    // through the bounding box's outer pixel centres.
    auto span = [&](int y, int& from, int& to) {
        if (y < y1 || y > y2) return false;
        // A box one row high has no vertical radius; t = 0 then gives the full width.
        const double t = ry > 0 ? (y - cy) / ry : 0.0;
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - t * t));
        from = static_cast<int>(std::ceil(cx - half - 1e-9));
        to = static_cast<int>(std::floor(cx + half + 1e-9));
        return from <= to;
    };
    for (int y = y1; y <= y2; ++y) {
        int from = 0, to = 0;
        if (!span(y, from, to)) continue;
        if (fill) {
            for (int x = from; x <= to; ++x) plot(x + origin_.x, y + origin_.y, color_);
            continue;
        }
        // The outline: pixels of the span whose row neighbours do not reach as far.
        int fa = 0, ta = 0, fb = 0, tb = 0;
        // In the same 0..10 box, row 1 spans 2..8, with 5..5 above and 1..9 below. The inner part
        // is 5..5, so 2..4 and 6..8 are drawn and the outline has no gaps between rows. A missing
        // neighbour yields an empty inner part, and the whole row is drawn.
        const bool above = span(y - 1, fa, ta), below = span(y + 1, fb, tb);
        const int innerFrom = std::max(above ? fa : to + 1, below ? fb : to + 1);
        const int innerTo = std::min(above ? ta : from - 1, below ? tb : from - 1);
        for (int x = from; x <= to; ++x) {
            const bool edge = x == from || x == to || x < innerFrom || x > innerTo;
            if (edge) plot(x + origin_.x, y + origin_.y, color_);
        }
    }
}

// Fills run by run with a stack of its own, so large regions can't exhaust the call stack. Regions
// join only across pixel sides, never diagonally, so an unbroken slanting line holds the fill.
bool Canvas::floodFill(int x, int y, Rgb boundary) {
    const int sx = x + origin_.x, sy = y + origin_.y;
    if (sx < clipX1_ || sx > clipX2_ || sy < clipY1_ || sy > clipY2_) return false;
    const QRgb stop = toQRgb(boundary);
    auto at = [&](int px, int py) { return reinterpret_cast<QRgb*>(image_.scanLine(py))[px]; };
    if (at(sx, sy) == stop) return false;
    const int w = clipX2_ - clipX1_ + 1, h = clipY2_ - clipY1_ + 1;
    // Painted pixels usually differ from the boundary colour and would count as open again; these
    // marks are what ends the loop.
    std::vector<char> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    auto visited = [&](int px, int py) -> char& {
        return seen[static_cast<std::size_t>(py - clipY1_) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(px - clipX1_)];
    };
    auto open = [&](int px, int py) { return !visited(px, py) && at(px, py) != stop; };
    std::vector<Pt> stack{{sx, sy}};
    const QRgb fill = toQRgb(color_);
    while (!stack.empty()) {
        const Pt p = stack.back();
        stack.pop_back();
        // An earlier run may have covered this seed after it was pushed.
        if (!open(p.x, p.y)) continue;
        int l = p.x, r = p.x;
        while (l - 1 >= clipX1_ && open(l - 1, p.y)) --l;
        while (r + 1 <= clipX2_ && open(r + 1, p.y)) ++r;
        for (int px = l; px <= r; ++px) {
            visited(px, p.y) = 1;
            reinterpret_cast<QRgb*>(image_.scanLine(p.y))[px] = fill;
        }
        for (int ny : {p.y - 1, p.y + 1}) {
            if (ny < clipY1_ || ny > clipY2_) continue;
            bool inRun = false;
            // Pushes one seed for each open run in the neighbouring row: if 10, 11, 13 and 14 are
            // open and 12 is boundary, the seeds are 10 and 13.
            for (int px = l; px <= r; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun) stack.push_back({px, ny});
                inRun = o;
            }
        }
    }
    changed_ = true;
    return true;
}

void Canvas::lineToW(Point2 p) {
    const Pt v = toView(p);
    lineTo(v.x, v.y);
}

void Canvas::setPixelW(Point2 p) {
    const Pt v = toView(p);
    setPixel(v.x, v.y);
}

// With Y_UP the lower world corner becomes the larger row; rectangle sorts the corners, so either
// order will do.
void Canvas::rectangleW(bool fill, Point2 a, Point2 b) {
    const Pt va = toView(a), vb = toView(b);
    rectangle(fill, va.x, va.y, vb.x, vb.y);
}

// Vertices are rounded to pixels before filling, so neighbouring polygons with a common world
// vertex meet at the same pixel.
void Canvas::polygonW(bool fill, const std::vector<Point2>& points) {
    std::vector<Pt> v;
    v.reserve(points.size());
    for (const Point2& p : points) v.push_back(toView(p));
    polygon(fill, v);
}

void Canvas::ellipseW(bool fill, Point2 a, Point2 b) {
    const Pt va = toView(a), vb = toView(b);
    ellipse(fill, va.x, va.y, vb.x, vb.y);
}

// Any values are accepted; outText leaves out what falls outside the grid.
void Canvas::setTextPosition(int row, int column) {
    textRow_ = row;
    textCol_ = column;
}

// PX and PY are physical pixels, so callers add the origin themselves. Each character sits at a
// multiple of CELL_W, not at the font's own advance, which keeps columns exact at any size.
void Canvas::drawGlyphs(const std::string& latin1, int px, int py, int cellW, int cellH, Rgb color,
                        bool upwards, bool clip, const Rgb* background) {
    if (latin1.empty()) return;
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (clip)
        painter.setClipRect(QRect(clipX1_, clipY1_, clipX2_ - clipX1_ + 1, clipY2_ - clipY1_ + 1));
    const QFont font = textFont(cellW, cellH);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.translate(px, py);
    // After the quarter turn the text's x axis points up the screen and its y axis to the right,
    // so the loop below serves both directions.
    if (upwards) painter.rotate(-90);
    // Centres the glyph height in the cell; a font taller than its cell starts at the cell's top
    // instead.
    const int lead = (cellH - (metrics.ascent() + metrics.descent())) / 2;
    const int baseline = std::max(0, lead) + metrics.ascent();
    for (std::size_t i = 0; i < latin1.size(); ++i) {
        const int cx = static_cast<int>(i) * cellW;
        if (background) painter.fillRect(QRect(cx, 0, cellW, cellH), QColor(toQRgb(*background)));
        // A Latin-1 byte equals its Unicode code point, but only as an unsigned value: a plain
        // char above 127 may be negative.
        const QChar ch(static_cast<unsigned char>(latin1[i]));
        if (ch == QLatin1Char(' ')) continue;
        painter.setPen(QColor(toQRgb(color)));
        const int advance = metrics.horizontalAdvance(ch);
        painter.drawText(QPoint(cx + (cellW - advance) / 2, baseline), QString(ch));
    }
    changed_ = true;
}

// Also cuts characters left of column 1: starting at column -1, "ABCD" shows "CD" from column 1
// and leaves the column at 3. The column advances by the full length even when nothing is visible,
// and there is no wrapping to the next row.
void Canvas::outText(const std::string& latin1) {
    const int columns = textColumns();
    std::string visible;
    int col = textCol_;
    for (char c : latin1) {
        if (col >= 1 && col <= columns) visible.push_back(c);
        ++col;
    }
    const int first = std::max(1, textCol_);
    if (textRow_ >= 1 && textRow_ <= textRows())
        drawGlyphs(visible, (first - 1) * kCellW, (textRow_ - 1) * kCellH, kCellW, kCellH,
                   textColor_, false, false, &bk_);
    textCol_ = col;
}

// Moves the whole image, graphics included, and leaves the text position alone.
void Canvas::scrollTextUp(int rows) {
    if (rows <= 0) return;
    const int shift = rows * kCellH;
    const int bytes = static_cast<int>(image_.bytesPerLine());
    // Runs from the top down, so each line is read before it is overwritten.
    for (int y = 0; y < height(); ++y) {
        auto* dst = image_.scanLine(y);
        if (y + shift < height())
            std::copy_n(image_.constScanLine(y + shift), bytes, dst);
        else
            std::fill_n(reinterpret_cast<QRgb*>(dst), width(), toQRgb(bk_));
    }
    changed_ = true;
}

// Takes the height first, whereas drawGlyphs takes the width first.
void Canvas::setFont(int height, int width) {
    fontH_ = std::max(1, height);
    fontW_ = std::max(1, width);
}

int Canvas::textExtent(const std::string& latin1) const {
    return static_cast<int>(latin1.size()) * fontW_;
}

// Moves the position by the text's extent, clipped or not, so a further call continues the same
// line. Upwards, the text runs towards smaller y.
void Canvas::outGText(const std::string& latin1) {
    drawGlyphs(latin1, pos_.x + origin_.x, pos_.y + origin_.y, fontW_, fontH_, color_, upwards_,
               true, nullptr);
    const int extent = textExtent(latin1);
    if (upwards_)
        pos_.y -= extent;
    else
        pos_.x += extent;
}

// The format is named, so the file's extension doesn't matter. False when the image can't be
// written.
bool Canvas::savePng(const std::filesystem::path& file) const {
    return image_.save(zomar::shell::qpath(file), "PNG");
}

}  // namespace post
