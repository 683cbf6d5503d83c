/*
 * Chooses default styles and ranges for a graph, its series and its axes, and draws them on a
 * canvas. All drawing uses a fixed page of 10240 x 7680 units that setUpGraph lays over the
 * graph's pixel rectangle. The defaults build on each other: the graph record first, then the
 * series, whose extents AXIS_DEFAULTS turns into rounded axis ranges. PLOT_GRAPH paints the
 * background and the axes, so it has to run before PLOT_SERIES, which adds curves, markers and
 * legend on top. Counters kept between the calls choose series colours, markers and the side an
 * axis goes on.
 */
#include "post/common/plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/common/core/constants.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "post/common/text_routines.h"

namespace post {

namespace {

// The fewest decimals (at most 6) that write V exactly.
int decimalsOf(double v) {
    // Tries ever more decimals until the scaled value is whole: 0.25 gives 0.25, 2.5, then 25, so
    // 2. The tolerance grows with values above 1, because their rounding error does too.
    for (int d = 0; d < 6; ++d) {
        const double scaled = v * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, std::fabs(scaled)))
            return d;
    }
    return 6;
}

// The plotting area on the page, and the tick lengths.
constexpr double kAreaX0 = 1300, kAreaX1 = 8940, kAreaY0 = 1248, kAreaY1 = 6032;
// On a 640 x 480 pixel graph one pixel is 16 of these units in both directions; y grows downwards.
constexpr double kPageW = 10240, kPageH = 7680;
constexpr double kMajorTick = 240, kMinorTick = 80;

// A quotient within this of a whole number counts as whole.
constexpr double kWholeTolerance = 1.2e-7;

// Without the snap to a near whole number, log(1000) / log(10), which comes out just below 3 in
// floating point, would floor to 2 and add an empty decade to the axis. ceilWhole guards the upper
// end in the same way.
double floorWhole(double q) {
    const double r = std::round(q);
    return std::fabs(q - r) < kWholeTolerance ? r : std::floor(q);
}
double ceilWhole(double q) {
    const double r = std::round(q);
    return std::fabs(q - r) < kWholeTolerance ? r : std::ceil(q);
}

constexpr std::array<int, 16> kSeriesColors = {15, 14, 13, 11, 7, 10, 12, 9,
                                               6,  5,  3,  8,  2, 4,  0,  1};

double logBase(int scale) {
    switch (scale) {
        case kScaleLog10:
            return 10.0;
        case kScaleLog2:
            return 2.0;
        default:
            return std::exp(1.0);
    }
}

bool isLog(int scale) {
    return scale == kScaleLog10 || scale == kScaleLn || scale == kScaleLog2;
}

}  // namespace

PlotFont plotFont(int code) {
    switch (code) {
        case 2:
            return {14, 9};
        case 3:
            return {26, 13};
        case 4:
            return {16, 8};
        case 5:
            return {24, 12};
        case 6:
            return {11, 5};
        default:
            return {20, 10};
    }
}

// Styles 6 to 10 reuse the patterns of 1 to 5, so 7 gives 0xEEEE like 2; the thickness that sets
// them apart is added by pageLine. Any other style is drawn solid.
std::uint16_t linePattern(int style) {
    static constexpr std::array<std::uint16_t, 5> patterns = {0xFFFF, 0xEEEE, 0xECEC, 0xECCC,
                                                              0xAAAA};
    if (style >= 1 && style <= 10) return patterns[static_cast<std::size_t>((style - 1) % 5)];
    return 0xFFFF;
}

// Overwrites the whole record, so a caller's own settings must come after it. It also restarts the
// axis counters, which is why it has to precede the AXIS_DEFAULTS calls of the same graph.
int Plotter::GRAPH_DEFAULTS(int graphType, GraphRecord& graph) {
    graph = GraphRecord{};
    graph.graphType = graphType;
    xAxesGiven_ = yAxesGiven_ = 0;
    return kPlotOk;
}

// Both refusals come before the counter moves and before the record is touched, so a rejected
// series uses up no colour and leaves its record as it was.
int Plotter::SERIES_DEFAULTS(const GraphRecord& graph, int pointCount,
                             const std::vector<PointF>& data, SeriesRecord& series) {
    if (graph.graphType >= 1 && graph.graphType <= 3) return kPlotBadGraphType;
    const int n = std::min(pointCount, static_cast<int>(data.size()));
    if (n <= 0) return kPlotNoData;
    ++seriesGiven_;
    series = SeriesRecord{};
    // GRAPH_DEFAULTS does not restart seriesGiven_, so a further graph carries on in the colour
    // list. Colours repeat after 16 series and markers after 10: the eleventh series gets colour 3
    // with marker 1 again.
    const int color = kSeriesColors[static_cast<std::size_t>((seriesGiven_ - 1) % 16)];
    series.markerColor = color;
    series.lineColor = color;
    series.markerType = (seriesGiven_ - 1) % 10 + 1;
    series.lineType = 1;
    series.pointCount = n;
    series.xmin = series.xmax = data[0].x;
    series.ymin = series.ymax = data[0].y;
    for (int i = 1; i < n; ++i) {
        const PointF& p = data[static_cast<std::size_t>(i)];
        series.xmin = std::min(series.xmin, static_cast<double>(p.x));
        series.xmax = std::max(series.xmax, static_cast<double>(p.x));
        series.ymin = std::min(series.ymin, static_cast<double>(p.y));
        series.ymax = std::max(series.ymax, static_cast<double>(p.y));
    }
    return kPlotOk;
}

// Styles the axis first and then fits its range to the series extents, so the series records must
// be filled before. With no series it returns kPlotNoData with titles, colours and position set
// but the range still at the record's defaults.
int Plotter::AXIS_DEFAULTS(const GraphRecord& graph, int seriesCount,
                           const std::vector<SeriesRecord>& series, int axisType, int scale,
                           AxisRecord& axis) {
    if (axisType < kAxisX || axisType > kAxisTheta) return kPlotBadAxis;
    const bool polar = graph.graphType == kPolarGraph;
    // Polar graphs accept just the R and Theta axes, and other graphs just X and Y.
    if (polar != (axisType == kAxisR || axisType == kAxisTheta)) return kPlotBadAxis;
    axis = AxisRecord{};
    static const char* titles[] = {"X Axis", "Y Axis", "R Axis", "Theta Axis"};
    // The axis code is the index here, so the codes must run from 0 in the order of this list.
    axis.title = titles[axisType];
    axis.titleFont = graph.titleFont;
    axis.titleColor = graph.titleColor;
    axis.axisType = axisType;
    axis.axisColor = graph.frameColor;
    axis.majorTickColor = graph.frameColor;
    // drawAxis uses this colour for the tick labels as well as the minor ticks.
    axis.minorTickColor = graph.frameColor % 8;
    axis.gridColor = graph.frameColor;
    axis.scale = scale;
    // The first X axis goes to the bottom (1) and later ones to the top (2); Y axes go left (3),
    // then right (4). The counter moves even when the call then ends with kPlotNoData.
    if (axisType == kAxisX) axis.position = xAxesGiven_++ == 0 ? 1 : 2;
    if (axisType == kAxisY) axis.position = yAxesGiven_++ == 0 ? 3 : 4;
    const int n = std::min(seriesCount, static_cast<int>(series.size()));
    if (n <= 0) return kPlotNoData;

    const bool onX = axisType == kAxisX || axisType == kAxisR;
    double low = onX ? series[0].xmin : series[0].ymin;
    double high = onX ? series[0].xmax : series[0].ymax;
    for (int i = 1; i < n; ++i) {
        const SeriesRecord& s = series[static_cast<std::size_t>(i)];
        low = std::min(low, onX ? s.xmin : s.ymin);
        high = std::max(high, onX ? s.xmax : s.ymax);
    }
    // A radius axis starts at 0 and covers the largest magnitude: data from -5 to 3 give 0 to 5.
    if (axisType == kAxisR && low < 0) {
        high = std::max(high, -low);
        low = 0;
    }
    int code = kPlotOk;
    // A constant series at 7 gets 6 to 8. The axis is still filled in, but the caller is told
    // through kPlotBadRange.
    if (!(high > low)) {
        // Nothing to scale; the axis still spans the value with one unit either side.
        code = kPlotBadRange;
        low -= 1;
        high = low + 2;
    }

    if (isLog(scale)) {
        if (low <= 0) return kPlotBadRange;
        const double b = logBase(scale);
        // The range widens to whole powers of the base: 3 to 450 on a base 10 scale gives powers 0
        // to 3, an axis from 1 to 1000.
        const double lp = floorWhole(std::log(low) / std::log(b));
        double hp = ceilWhole(std::log(high) / std::log(b));
        // When both ends snap to the same power, one more is added, as mapX and mapY divide by the
        // distance between the ends.
        if (hp <= lp) hp = lp + 1;
        axis.low = std::pow(b, lp);
        axis.high = std::pow(b, hp);
        axis.interval = 1;  // one power
        // A base 10 axis starting at 0.01 has lp = -2 and so gets 2 decimals; one starting at 1 or
        // above gets none.
        axis.decimals = scale == kScaleLog10 ? static_cast<int>(std::max(0.0, -lp)) : 3;
        axis.minorTicks = scale == kScaleLog2 ? 8 : 9;
        return code;
    }
    if (axisType == kAxisTheta) {
        // The unit of the angles is inferred from their span: more than two full turns in radians
        // (about 12.57) is taken as degrees. Both ends then move out to quarter turns: 10 to 200
        // gives 0 to 270, which is 3 quarters and 6 intervals of 45.
        const bool degrees = high - low > 4 * zc::kPi;
        const double unit = degrees ? 90.0 : zc::kPi / 2;
        const double lu = floorWhole(low / unit), hu = ceilWhole(high / unit);
        const int units = std::max(1, static_cast<int>(std::lround(hu - lu)));
        axis.low = lu * unit;
        axis.high = std::max(hu, lu + 1) * unit;
        const int intervals = units <= 2 ? 4 : units == 3 ? 6 : units == 4 ? 4 : units;
        axis.interval = (axis.high - axis.low) / intervals;
        axis.decimals = degrees ? 2 : 3;
        axis.minorTicks = 5;
        return code;
    }
    // The ends move out to multiples of the power of ten in the span. For 3 to 47 the span 44
    // gives p = 10, the range 0 to 50 and k = 5, hence 10 intervals of 5 with minor ticks 1 apart.
    // Small k are subdivided so that the axis does not end up with just a few labels.
    const double n10 = std::floor(std::log10(high - low));
    const double p = std::pow(10.0, n10);
    low = floorWhole(low / p) * p;
    high = ceilWhole(high / p) * p;
    const long long k = std::llround((high - low) / p);
    const long long intervals = (k == 1 || k == 5)   ? 10
                                : (k == 2 || k == 4) ? 8
                                : k == 3             ? 6
                                                     : std::max(1LL, k);
    axis.low = low;
    axis.high = high;
    axis.interval = (high - low) / static_cast<double>(intervals);
    axis.minorTicks = 5;
    // As many decimals as the labels low + i x interval need to be written
    // exactly: whole steps get none ("1000", not "1000.000").
    axis.decimals = std::max(decimalsOf(axis.interval), decimalsOf(axis.low));
    return code;
}

// Has to succeed before anything is drawn: it sets the viewport and also rectW_ and rectH_, which
// the unit conversions divide by. The right and bottom edges belong to the rectangle, so 0 to 639
// is 640 pixels wide, and an edge equal to the canvas size is refused.
bool Plotter::setUpGraph(const GraphRecord& graph) {
    if (graph.left < 0 || graph.top < 0 || graph.right >= canvas_.width() ||
        graph.bottom >= canvas_.height() || graph.left >= graph.right || graph.top >= graph.bottom)
        return false;
    rectW_ = graph.right - graph.left + 1;
    rectH_ = graph.bottom - graph.top + 1;
    canvas_.setViewport(graph.left, graph.top, graph.right, graph.bottom);
    canvas_.setWindow(false, 0, 0, kPageW, kPageH);
    return true;
}

double Plotter::unitsPerPixelX() const {
    return kPageW / rectW_;
}
double Plotter::unitsPerPixelY() const {
    return kPageH / rectH_;
}

// Draws in the colour set by the caller and leaves the line style solid, so a dashed grid line
// does not affect what follows.
void Plotter::pageLine(double x1, double y1, double x2, double y2, int style) {
    canvas_.setLineStyle(linePattern(style));
    canvas_.moveToW({x1, y1});
    canvas_.lineToW({x2, y2});
    if (style >= 6 && style <= 10) {
        // Thick: two parallels 16 units away, across the steeper direction.
        const bool steep = std::fabs(y2 - y1) > std::fabs(x2 - x1);
        for (double d : {-16.0, 16.0}) {
            const double ox = steep ? d : 0, oy = steep ? 0 : d;
            canvas_.moveToW({x1 + ox, y1 + oy});
            canvas_.lineToW({x2 + ox, y2 + oy});
        }
    }
    canvas_.setLineStyle(kSolid);
}

// Characters have a fixed cell width, so the length follows from the count: 10 characters of the
// default 10 pixel font take 100 pixels, or 1600 units on a graph 640 pixels wide.
double Plotter::textWidthUnits(const std::string& text, int font) const {
    return static_cast<double>(text.size()) * plotFont(font).width * unitsPerPixelX();
}

double Plotter::textHeightUnits(int font) const {
    return plotFont(font).height * unitsPerPixelY();
}

// X, Y is the top left corner of level text, but for upward text the lower end from which it
// rises. The direction is reset afterwards because it would otherwise stay on for the next text.
void Plotter::pageText(const std::string& text, double x, double y, int font, int color,
                       bool upwards) {
    const PlotFont f = plotFont(font);
    canvas_.setFont(f.height, f.width);
    canvas_.setColor(color);
    canvas_.setTextUpwards(upwards);
    canvas_.moveToW({x, y});
    canvas_.outGText(text);
    canvas_.setTextUpwards(false);
}

// Values outside the axis range are not clipped and land outside the plotting area. Callers make
// sure that high is above low. On a log axis from 1 to 1000 the value 10 lies a third of the way,
// at about 3847; values without a logarithm go to the low end.
double Plotter::mapX(const AxisRecord& axis, double v) const {
    if (isLog(axis.scale)) {
        if (v <= 0 || axis.low <= 0) return kAreaX0;
        return kAreaX0 + (std::log(v) - std::log(axis.low)) /
                             (std::log(axis.high) - std::log(axis.low)) * (kAreaX1 - kAreaX0);
    }
    return kAreaX0 + (v - axis.low) / (axis.high - axis.low) * (kAreaX1 - kAreaX0);
}

// As mapX, but measured up from the bottom edge since page y grows downwards: on an axis from 0 to
// 50, 0 maps to 6032, 25 to 3640 and 50 to 1248.
double Plotter::mapY(const AxisRecord& axis, double v) const {
    if (isLog(axis.scale)) {
        if (v <= 0 || axis.low <= 0) return kAreaY1;
        return kAreaY1 - (std::log(v) - std::log(axis.low)) /
                             (std::log(axis.high) - std::log(axis.low)) * (kAreaY1 - kAreaY0);
    }
    return kAreaY1 - (v - axis.low) / (axis.high - axis.low) * (kAreaY1 - kAreaY0);
}

void Plotter::drawAxis(const AxisRecord& axis) {
    const bool xAxis = axis.axisType == kAxisX || axis.axisType == kAxisR;
    const bool far = axis.position == 2 || axis.position == 4;  // top or right
    const double line = xAxis ? (far ? kAreaY0 : kAreaY1) : (far ? kAreaX1 : kAreaX0);
    // +1 points away from the plotting area.
    const double away = xAxis ? (far ? -1.0 : 1.0) : (far ? 1.0 : -1.0);
    canvas_.setColor(axis.axisColor);
    if (xAxis)
        pageLine(kAreaX0, line, kAreaX1, line, 1);
    else
        pageLine(line, kAreaY0, line, kAreaY1, 1);
    // The tests are negated so that NaN fails them too. Such an axis keeps its bare line and gets
    // no ticks, labels or title.
    if (!(axis.high > axis.low) || !(axis.interval > 0) || !std::isfinite(axis.high - axis.low))
        return;

    auto at = [&](double v) { return xAxis ? mapX(axis, v) : mapY(axis, v); };
    auto across = [&](double pos, int style) {
        if (xAxis)
            pageLine(pos, kAreaY0, pos, kAreaY1, style);
        else
            pageLine(kAreaX0, pos, kAreaX1, pos, style);
    };
    // Grid types: 1 draws lines at inner major marks, 2 at minor marks as well, 3 at zero alone, 4
    // is 1 plus the zero line and 5 is 2 plus the zero line. A log axis has no zero to mark.
    const int grid = axis.gridType;
    if ((grid == 3 || grid == 4 || grid == 5) && axis.low <= 0 && !isLog(axis.scale)) {
        canvas_.setColor(axis.gridColor);
        across(at(0.0), axis.gridStyle);
    }

    // The marks: value and whether it is a major one.
    struct Mark {
        double value;
        bool major;
    };
    std::vector<Mark> marks;
    // Log marks are the powers of the base, with the multiples 2 to 9 between them as minor marks
    // for base 10. Base 2 has no whole multiple in between, and the natural scale is limited to
    // its powers.
    if (isLog(axis.scale)) {
        const double b = logBase(axis.scale);
        const long long lp = std::llround(std::log(axis.low) / std::log(b));
        const long long hp = std::llround(std::log(axis.high) / std::log(b));
        for (long long p = lp; p <= hp && marks.size() < 10000; ++p) {
            const double base = std::pow(b, static_cast<double>(p));
            marks.push_back({base, true});
            if (p == hp) break;
            if (axis.scale == kScaleLn) continue;
            for (int m = 2; m < static_cast<int>(b); ++m) marks.push_back({m * base, false});
        }
    } else {
        const int minor = std::max(1, axis.minorTicks);
        // Each mark is computed from its index, not by adding steps up, so rounding errors do not
        // build up along the axis. From 0 to 50 with interval 5 and 5 minor ticks the step is 1,
        // giving 51 marks with every fifth one major.
        const double step = axis.interval / minor;
        const long long count = std::llround((axis.high - axis.low) / step);
        for (long long i = 0; i <= count && i <= 100000; ++i)
            marks.push_back({axis.low + static_cast<double>(i) * step, i % minor == 0});
    }

    // Ticks of style 1 point inwards, so labels need just the gap of 144; otherwise they must also
    // clear a major tick, 384 in all. PLOT_SERIES repeats this sum to place the legend, so the two
    // have to change together.
    const double labelOffset = axis.tickStyle == 1 ? 144 : kMajorTick + 144;
    const PlotFont labelFont = plotFont(axis.tickFont);
    double labelExtent = 0;  // how far the labels reach beyond their offset
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        const double pos = at(mark.value);
        // The first and last marks lie on the edges of the plotting area, where a major grid line
        // would run along the border.
        const bool inner = i != 0 && i + 1 != marks.size();
        const bool gridHere = mark.major
                                  ? (inner && (grid == 1 || grid == 2 || grid == 4 || grid == 5))
                                  : (grid == 2 || grid == 5);
        if (gridHere) {
            canvas_.setColor(axis.gridColor);
            across(pos, axis.gridStyle);
        }
        const double len = mark.major ? kMajorTick : kMinorTick;
        double from = 0, to = 0;  // along the away direction
        if (axis.tickStyle == 1) {
            from = -len;
        } else if (axis.tickStyle == 2) {
            to = len;
        } else {
            from = -len;
            to = len;
        }
        canvas_.setColor(mark.major ? axis.majorTickColor : axis.minorTickColor);
        if (xAxis)
            pageLine(pos, line + away * from, pos, line + away * to, 1);
        else
            pageLine(line + away * from, pos, line + away * to, pos, 1);
        if (!mark.major) continue;
        const std::string label = platform::fixedText(mark.value, std::clamp(axis.decimals, 0, 20));
        const double w = static_cast<double>(label.size()) * labelFont.width * unitsPerPixelX();
        const double h = labelFont.height * unitsPerPixelY();
        double x = 0, y = 0;
        if (xAxis) {
            x = pos - w / 2;
            y = far ? line - labelOffset - h : line + labelOffset;
            labelExtent = std::max(labelExtent, h);
        } else {
            x = far ? line + labelOffset : line - labelOffset - w;
            y = pos - h / 2;
            labelExtent = std::max(labelExtent, w);
        }
        pageText(label, x, y, axis.tickFont, axis.minorTickColor);
    }

    const std::string title = platform::trimBlanks(axis.title);
    if (title.empty()) return;
    // Needs the largest label extent, so the title can be placed only after the loop over the
    // marks.
    const double beyond = labelOffset + labelExtent + 288;
    if (xAxis) {
        const double w = textWidthUnits(title, axis.titleFont);
        const double h = textHeightUnits(axis.titleFont);
        // Centred along the axis (the legend of the series makes room below
        // a bottom axis' title).
        const double x = (kAreaX0 + kAreaX1) / 2 - w / 2;
        const double y = far ? line - beyond - h : line + beyond;
        pageText(title, x, y, axis.titleFont, axis.titleColor);
    } else {
        // Upwards: the text's length runs along y, its height along x; it
        // stays on the page when the labels are wide.
        const PlotFont f = plotFont(axis.titleFont);
        // Turned text swaps the conversions: its character widths run along y and its height along
        // x.
        const double length = static_cast<double>(title.size()) * f.width * unitsPerPixelY();
        const double thick = f.height * unitsPerPixelX();
        const double margin = 2 * unitsPerPixelX();
        // On a 640 pixel wide graph, six-character labels in the default font take 960 units; with
        // outward ticks the title would start at a negative x, so it is held 2 pixels inside the
        // page edge.
        const double x = far ? std::min(line + beyond, kPageW - thick - margin)
                             : std::max(line - beyond - thick, margin);
        const double yBottom = (kAreaY0 + kAreaY1) / 2 + length / 2;
        pageText(title, x, yBottom, axis.titleFont, axis.titleColor, true);
    }
}

// Fills the whole rectangle with the background first, which wipes curves drawn there earlier. A
// rectangle that does not fit the canvas is refused before anything is painted.
int Plotter::PLOT_GRAPH(const GraphRecord& graph, int axisCount,
                        const std::vector<AxisRecord>& axes) {
    if (!setUpGraph(graph)) return kPlotOutsideWindow;
    canvas_.setLineStyle(kSolid);
    canvas_.setColor(graph.backgroundColor);
    canvas_.rectangle(true, 0, 0, rectW_ - 1, rectH_ - 1);
    canvas_.setColor(graph.frameColor);

    // The border of the page, its corners rounded off.
    canvas_.rectangleW(false, {0, 0}, {kPageW, kPageH});
    const std::array<Point2, 4> corners = {Point2{0, 0}, Point2{kPageW, 0}, Point2{0, kPageH},
                                           Point2{kPageW, kPageH}};
    canvas_.setColor(graph.backgroundColor);
    // First a 128 unit square wipes each corner of the border, then a circle centred on the page
    // corner is drawn, of which just one quarter falls on the page. Doing all the wiping first
    // keeps it from erasing the arcs.
    for (const Point2& c : corners) {
        const double x0 = c.x == 0 ? 0 : kPageW - 128, y0 = c.y == 0 ? 0 : kPageH - 128;
        canvas_.rectangleW(true, {x0, y0}, {x0 + 128, y0 + 128});
    }
    canvas_.setColor(graph.frameColor);
    for (const Point2& c : corners)
        canvas_.ellipseW(false, {c.x - 128, c.y - 128}, {c.x + 128, c.y + 128});

    const std::string title = platform::trimBlanks(graph.title);
    if (!title.empty())
        pageText(title, (kPageW - textWidthUnits(title, graph.titleFont)) / 2,
                 192 - textHeightUnits(graph.titleFont) / 2, graph.titleFont, graph.titleColor);
    const std::string subtitle = platform::trimBlanks(graph.subtitle);
    if (!subtitle.empty()) {
        // The title's height enters so that a larger title pushes the subtitle down: 20 pixels
        // give 320 + 160 = 480.
        const double middle = 320 + 8.0 * plotFont(graph.titleFont).height;
        pageText(subtitle, (kPageW - textWidthUnits(subtitle, graph.subtitleFont)) / 2,
                 middle - textHeightUnits(graph.subtitleFont) / 2, graph.subtitleFont,
                 graph.subtitleColor);
    }
    const int n = std::min(axisCount, static_cast<int>(axes.size()));
    for (int i = 0; i < n; ++i) drawAxis(axes[static_cast<std::size_t>(i)]);
    canvas_.setLineStyle(kSolid);
    return kPlotOk;
}

// Types 1 to 5 are square, circle, triangle, diamond and cross in outline, and 6 to 10 repeat them
// filled, except that the cross looks the same. The point is converted to pixels first, so markers
// keep their size whatever the size of the graph.
void Plotter::drawMarker(int type, double x, double y) {
    const Pt c = canvas_.toView({x, y});
    const int r = 3;
    const bool fill = type >= 6;
    switch ((type - 1) % 5) {
        case 0:
            canvas_.rectangle(fill, c.x - r, c.y - r, c.x + r, c.y + r);
            break;
        case 1:
            canvas_.ellipse(fill, c.x - r, c.y - r, c.x + r, c.y + r);
            break;
        case 2:
            canvas_.polygon(fill, {{c.x, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}});
            break;
        case 3:
            canvas_.polygon(fill, {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}});
            break;
        default:
            canvas_.line(c.x - r, c.y - r, c.x + r, c.y + r);
            canvas_.line(c.x - r, c.y + r, c.x + r, c.y - r);
            break;
    }
}

// Paints no background, so it adds to what PLOT_GRAPH drew. Passing the same axis records to both
// keeps the curves in line with the ticks.
int Plotter::PLOT_SERIES(const GraphRecord& graph, const std::vector<std::vector<PointF>>& data,
                         int seriesCount, const std::vector<SeriesRecord>& series,
                         const AxisRecord& xAxis, const AxisRecord& yAxis) {
    if (!setUpGraph(graph)) return kPlotOutsideWindow;
    const int n =
        std::min({seriesCount, static_cast<int>(series.size()), static_cast<int>(data.size())});
    if (n <= 0) return kPlotNoData;
    if (!(xAxis.high > xAxis.low) || !(yAxis.high > yAxis.low)) return kPlotBadRange;
    for (int k = 0; k < n; ++k) {
        const SeriesRecord& s = series[static_cast<std::size_t>(k)];
        const std::vector<PointF>& points = data[static_cast<std::size_t>(k)];
        const int count = std::min(s.pointCount, static_cast<int>(points.size()));
        if (s.lineType != 0) {
            canvas_.setColor(s.lineColor);
            canvas_.setLineStyle(linePattern(s.lineType));
            // Each segment starts where the last one ended, so nothing may move the drawing
            // position inside this loop. Markers follow in a loop of their own, on top of the line
            // and with the solid style restored.
            for (int i = 0; i < count; ++i) {
                const PointF& p = points[static_cast<std::size_t>(i)];
                const Point2 at{mapX(xAxis, p.x), mapY(yAxis, p.y)};
                if (i == 0)
                    canvas_.moveToW(at);
                else
                    canvas_.lineToW(at);
            }
            canvas_.setLineStyle(kSolid);
        }
        if (s.markerType != 0) {
            canvas_.setColor(s.markerColor);
            for (int i = 0; i < count; ++i) {
                const PointF& p = points[static_cast<std::size_t>(i)];
                drawMarker(s.markerType, mapX(xAxis, p.x), mapY(yAxis, p.y));
            }
        }
    }

    // The legend below the plotting area.
    const int shown = std::min(n, 8);
    // At most 4 entries go in a row, spread evenly: 5 series give 2 rows of up to 3 and a box 6000
    // wide starting at 2120. The box is centred on x = 5120, the middle of the plotting area.
    const int rows = (shown - 1) / 4 + 1;
    const int perRow = (shown - 1) / rows + 1;
    const double width = 2000.0 * perRow, height = 320.0 * rows;
    const double left = (6640 - width) / 2 + 1800;
    // Below the bottom axis' title when that reaches further down, as far
    // as the page has room.
    double top = 6672 + 16 * unitsPerPixelY();
    // Follows drawAxis in adding up label offset, label height, gap and title height; a change to
    // the spacing there has to be made here too.
    if (xAxis.position == 1 && !platform::trimBlanks(xAxis.title).empty()) {
        const double labels = (xAxis.tickStyle == 1 ? 144 : kMajorTick + 144) +
                              plotFont(xAxis.tickFont).height * unitsPerPixelY();
        const double titleEnd = kAreaY1 + labels + 288 + textHeightUnits(xAxis.titleFont);
        top = std::max(top, std::min(titleEnd + 16 * unitsPerPixelY(),
                                     kPageH - height - 4 * unitsPerPixelY()));
    }
    canvas_.setColor(graph.frameColor);
    canvas_.rectangleW(false, {left, top}, {left + width, top + height});
    for (int k = 1; k <= shown; ++k) {
        const SeriesRecord& s = series[static_cast<std::size_t>(k - 1)];
        // Each entry has a cell of 2000 x 320 units: a line sample of 240, the marker at its
        // middle and the text after it. With 3 per row, the fourth series starts the second row.
        const double x0 = left + 160 + ((k - 1) % perRow) * 2000.0;
        const double yc = top + ((k - 1) / perRow) * 320.0 + 160;
        if (s.lineType != 0) {
            canvas_.setColor(s.lineColor);
            pageLine(x0, yc, x0 + 240, yc, s.lineType);
        }
        if (s.markerType != 0) {
            canvas_.setColor(s.markerColor);
            drawMarker(s.markerType, x0 + 120, yc);
        }
        pageText(platform::trimTrailingBlanks(s.title), x0 + 272,
                 yc - textHeightUnits(s.legendFont) / 2, s.legendFont, graph.frameColor);
    }
    return kPlotOk;
}

}  // namespace post
