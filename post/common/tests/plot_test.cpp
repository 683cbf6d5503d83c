// The plotting module: the axis defaults in one table, the result codes, and
// a line graph whose drawn pixels are checked against the page mapping.
#include "post/common/plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "post_test_support.h"

using namespace post;

namespace {

std::vector<PointF> line(double from, double to, int n) {
    std::vector<PointF> p;
    for (int i = 0; i < n; ++i)
        p.push_back({static_cast<float>(i + 1),
                     static_cast<float>(from + (to - from) * i / std::max(1, n - 1))});
    return p;
}

}  // namespace

TEST(PlotAxes, LinearDefaultsRoundTheRangeToPowersOfTenAndChooseTheIntervals) {
    posttest::app();
    // The labels get the decimals that low + i x interval need: none for
    // whole steps from a whole low end.
    struct Case {
        double low, high;
        double axisLow, axisHigh, interval;
        int code;
        int decimals;
    } cases[] = {
        {1, 24, 0, 30, 5, kPlotOk, 0},           // p = 10, k = 3: 6 intervals
        {17, 23, 17, 23, 1, kPlotOk, 0},         // p = 1, k = 6: 6 intervals
        {0, 0, -1, 1, 0.25, kPlotBadRange, 2},   // a constant: v - 1 to v + 1, k = 2: 8 intervals
        {0.2, 0.7, 0.2, 0.7, 0.05, kPlotOk, 2},  // p = 0.1, k = 5: 10 intervals
        {-3.5, 41, -10, 50, 10, kPlotOk, 0},     // p = 10, k = 6
        {0, 8784, 0, 9000, 1000, kPlotOk, 0},    // p = 1000, k = 9
        {20.1, 20.9, 20.1, 20.9, 0.1, kPlotOk, 1},  // p = 0.1, k = 8
        {3, 5, 3, 5, 0.25, kPlotOk, 2},             // p = 1, k = 2: 8 intervals of a quarter
        {0, 15, 0, 20, 2.5, kPlotOk, 1},            // p = 10, k = 2: 8 intervals
    };
    Canvas canvas(640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
        Plotter plot(canvas);
        GraphRecord graph;
        plot.GRAPH_DEFAULTS(kLineGraph, graph);
        SeriesRecord s;
        ASSERT_EQ(plot.SERIES_DEFAULTS(
                      graph, 2,
                      {{1.0f, static_cast<float>(c.low)}, {2.0f, static_cast<float>(c.high)}}, s),
                  kPlotOk);
        s.ymin = c.low;  // exact, not through 32-bit floats
        s.ymax = c.high;
        AxisRecord y;
        EXPECT_EQ(plot.AXIS_DEFAULTS(graph, 1, {s}, kAxisY, kScaleLinear, y), c.code);
        EXPECT_NEAR(y.low, c.axisLow, 1e-9);
        EXPECT_NEAR(y.high, c.axisHigh, 1e-9);
        EXPECT_NEAR(y.interval, c.interval, 1e-9);
        EXPECT_EQ(y.minorTicks, 5);
        EXPECT_EQ(y.decimals, c.decimals);
        EXPECT_EQ(y.title, "Y Axis");
        EXPECT_EQ(y.position, 3);
    }
}

TEST(PlotAxes, DefaultsOfTheRecordsAndTheirCodes) {
    posttest::app();
    Canvas canvas(640, 480);
    Plotter plot(canvas);
    GraphRecord graph;
    plot.GRAPH_DEFAULTS(kLineGraph, graph);
    EXPECT_EQ(graph.title, "Graph");
    EXPECT_EQ(graph.backgroundColor, 1);
    EXPECT_EQ(graph.right, 639);
    SeriesRecord first, second;
    EXPECT_EQ(plot.SERIES_DEFAULTS(graph, 3, line(1, 3, 3), first), kPlotOk);
    EXPECT_EQ(plot.SERIES_DEFAULTS(graph, 3, line(1, 3, 3), second), kPlotOk);
    EXPECT_EQ(first.lineColor, 15);  // the colour list, counted over the run
    EXPECT_EQ(second.lineColor, 14);
    EXPECT_EQ(first.pointCount, 3);
    EXPECT_DOUBLE_EQ(first.xmax, 3);
    SeriesRecord none;
    EXPECT_EQ(plot.SERIES_DEFAULTS(graph, 0, {}, none), kPlotNoData);
    GraphRecord bar;
    plot.GRAPH_DEFAULTS(2, bar);
    EXPECT_EQ(plot.SERIES_DEFAULTS(bar, 3, line(1, 3, 3), none), kPlotBadGraphType);

    AxisRecord x, x2, theta;
    plot.GRAPH_DEFAULTS(kLineGraph, graph);
    EXPECT_EQ(plot.AXIS_DEFAULTS(graph, 1, {first}, kAxisX, kScaleLinear, x), kPlotOk);
    EXPECT_EQ(plot.AXIS_DEFAULTS(graph, 1, {first}, kAxisX, kScaleLinear, x2), kPlotOk);
    EXPECT_EQ(x.title, "X Axis");
    EXPECT_EQ(x.position, 1);
    EXPECT_EQ(x2.position, 2);  // a further X axis goes to the top
    EXPECT_EQ(x.minorTickColor, 15 % 8);
    EXPECT_EQ(plot.AXIS_DEFAULTS(graph, 1, {first}, kAxisTheta, kScaleLinear, theta), kPlotBadAxis);

    SeriesRecord wide = first;
    wide.xmin = 3;
    wide.xmax = 700;
    AxisRecord logAxis;
    EXPECT_EQ(plot.AXIS_DEFAULTS(graph, 1, {wide}, kAxisX, kScaleLog10, logAxis), kPlotOk);
    EXPECT_DOUBLE_EQ(logAxis.low, 1);
    EXPECT_DOUBLE_EQ(logAxis.high, 1000);
    EXPECT_EQ(logAxis.minorTicks, 9);
    wide.xmin = -1;
    EXPECT_EQ(plot.AXIS_DEFAULTS(graph, 1, {wide}, kAxisX, kScaleLog10, logAxis), kPlotBadRange);
}

TEST(PlotGraph, ARectangleOutsideTheWindowDrawsNothing) {
    posttest::app();
    Canvas canvas(320, 240);
    canvas.setBkColorRGB(kWhite);
    canvas.clear();
    Plotter plot(canvas);
    GraphRecord graph;
    plot.GRAPH_DEFAULTS(kLineGraph, graph);  // 640 x 480 is larger than the canvas
    EXPECT_EQ(plot.PLOT_GRAPH(graph, 0, {}), kPlotOutsideWindow);
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 320; x += 7) ASSERT_EQ(canvas.pixel(x, y), kWhite);
}

TEST(PlotGraph, ALineGraphLandsWhereThePageMappingPutsIt) {
    posttest::app();
    Canvas canvas(800, 600);
    canvas.setBkColorRGB(kBlack);
    canvas.clear();
    Plotter plot(canvas);
    GraphRecord graph;
    plot.GRAPH_DEFAULTS(kLineGraph, graph);
    graph.right = 759;  // 760 x 510 pixels
    graph.bottom = 509;
    graph.bestMode = false;
    graph.title = "Period : 2021-01-02--2021-01-03";
    graph.backgroundColor = 8;
    // A rising straight line from (1, 0) to (24, 23): the axes run 0..30 (x)
    // and 0..30 (y, p = 10, k = 3).
    std::vector<PointF> data;
    for (int h = 1; h <= 24; ++h)
        data.push_back({static_cast<float>(h), static_cast<float>(h - 1)});
    SeriesRecord s;
    ASSERT_EQ(plot.SERIES_DEFAULTS(graph, 24, data, s), kPlotOk);
    s.lineColor = 10;
    s.markerType = 0;
    s.title = "Vol1_Temperature";
    AxisRecord x, y;
    plot.AXIS_DEFAULTS(graph, 1, {s}, kAxisX, kScaleLinear, x);
    plot.AXIS_DEFAULTS(graph, 1, {s}, kAxisY, kScaleLinear, y);
    x.title = "Hours";
    y.title =
        "\xB0"
        "C";
    y.gridType = 2;
    y.gridStyle = 5;
    y.gridColor = 9;
    ASSERT_EQ(plot.PLOT_GRAPH(graph, 2, {x, y}), kPlotOk);
    ASSERT_EQ(plot.PLOT_SERIES(graph, {data}, 1, {s}, x, y), kPlotOk);
    ASSERT_TRUE(canvas.savePng(posttest::screenshot("Plot")));

    // Page to pixels: x * 759 / 10240, y * 509 / 7680 (the viewport's last
    // pixel is the page's far edge).
    auto px = [](double page) { return static_cast<int>(std::lround(page * 759.0 / 10240.0)); };
    auto py = [](double page) { return static_cast<int>(std::lround(page * 509.0 / 7680.0)); };
    // The point (12, 11) of the series: x = 1300 + 12/30 * 7640, y = 6032 - 11/30 * 4784.
    const int sx = px(1300 + 12.0 / 30 * 7640), sy = py(6032 - 11.0 / 30 * 4784);
    EXPECT_EQ(canvas.pixel(sx, sy), paletteColor(10));
    // Background inside the plotting area away from lines and grid (the y
    // grid has a line at every tick, one unit apart).
    EXPECT_EQ(canvas.pixel(px(1300 + 2.0 / 30 * 7640), py(6032 - 27.5 / 30 * 4784)),
              paletteColor(8));
    // The x axis line in the frame colour at the bottom of the plotting area.
    EXPECT_EQ(canvas.pixel(px(5000), py(6032)), paletteColor(15));
    // A dotted grid line at y = 15 (a major mark that is not the first or last).
    const int gy = py(6032 - 15.0 / 30 * 4784);
    int grid = 0;
    for (int gx = px(3000); gx < px(3000) + 16; ++gx)
        grid += canvas.pixel(gx, gy) == paletteColor(9);
    EXPECT_GE(grid, 6);
    EXPECT_LE(grid, 10);
    // Outside the page's rectangle nothing was drawn.
    EXPECT_EQ(canvas.pixel(770, 300), kBlack);

    // The x axis' title "Hours" (in the title colour) is centred along the
    // axis below its labels, and the legend's box lies below it.
    int left = canvas.width(), right = -1, bottom = -1;
    for (int yy = py(6032 + 400); yy < py(7680); ++yy)
        for (int xx = 0; xx < px(10240); ++xx)
            if (canvas.pixel(xx, yy) == paletteColor(14)) {
                left = std::min(left, xx);
                right = std::max(right, xx);
                bottom = std::max(bottom, yy);
            }
    ASSERT_GE(right, 0);
    EXPECT_NEAR((left + right) / 2.0, px((1300 + 8940) / 2.0), 3);
    int boxTop = -1;  // the legend box's top edge: a frame-coloured run across its middle
    for (int yy = py(6032 + 400); yy < py(7680) && boxTop < 0; ++yy)
        if (canvas.pixel(px(5120), yy) == paletteColor(15) &&
            canvas.pixel(px(5120) - 20, yy) == paletteColor(15))
            boxTop = yy;
    EXPECT_GT(boxTop, bottom);
}
