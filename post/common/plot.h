// The plotting module: a titled graph with axes and data series drawn into a
// rectangle of a canvas, on a virtual page of 10240 x 7680 units (y down).
// The caller takes default records for the graph, its axes and its series,
// adjusts them field by field, and draws the graph with its axes and then
// the series. Colours are indices of the 16-colour palette; fonts are codes.
#pragma once

#include <string>
#include <vector>

#include "post/common/canvas.h"

namespace post {

// Result codes.
inline constexpr int kPlotOk = 0;
inline constexpr int kPlotOutsideWindow = 1;
inline constexpr int kPlotNoFont = 2;
inline constexpr int kPlotBadGraphType = 3;
inline constexpr int kPlotBadAxis = 4;
inline constexpr int kPlotBadRange = 5;
inline constexpr int kPlotNoData = 7;

// Graph types.
inline constexpr int kLineGraph = 4;
inline constexpr int kPolarGraph = 6;

// Axis types and scales.
inline constexpr int kAxisX = 0, kAxisY = 1, kAxisR = 2, kAxisTheta = 3;
inline constexpr int kScaleLinear = 0, kScaleLog10 = 1, kScaleLn = 2, kScaleLog2 = 3;

struct GraphRecord {
    std::string title = "Graph";  // 40 characters
    int titleFont = 1;
    int titleColor = 14;
    std::string subtitle;  // 40 characters
    int subtitleFont = 2;
    int subtitleColor = 7;
    int graphType = kLineGraph;
    int frameColor = 15;
    int backgroundColor = 1;
    int left = 0, top = 0, right = 639, bottom = 479;  // window pixels
    bool bestMode = true;
};

struct SeriesRecord {
    std::string title;  // 20 characters
    int legendFont = 2;
    int markerType = 0;  // 0 = none
    int markerColor = 15;
    int lineType = 1;  // 0 = no line, else the line style (1 = solid)
    int lineColor = 15;
    int errorBars = 0;
    int pointCount = 0;
    int valuesPerPoint = 2;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

struct AxisRecord {
    std::string title;  // 25 characters
    int titleFont = 1;
    int titleColor = 14;
    int tickFont = 6;
    int position = 1;  // 1 bottom, 2 top, 3 left, 4 right
    int axisType = kAxisX;
    int axisColor = 15;
    int scale = kScaleLinear;
    double low = 0, high = 1, interval = 1;
    int decimals = 3;
    int tickStyle = 3;  // 1 into the plotting area, 2 away from it, 3 across the axis
    int majorTickColor = 15;
    int minorTickColor = 7;  // also the colour of the labels
    int minorTicks = 5;      // per interval
    int gridType = 1;
    int gridStyle = 5;
    int gridColor = 15;
};

struct PointF {
    float x = 0, y = 0;
};

// The font of a code: cell height and width in pixels.
struct PlotFont {
    int height = 20, width = 10;
};
PlotFont plotFont(int code);

// The dash pattern of line style 1 to 10 (6 to 10 drawn thick).
std::uint16_t linePattern(int style);

// One plotting run on a canvas; it counts the series it gave defaults to.
class Plotter {
  public:
    explicit Plotter(Canvas& canvas) : canvas_(canvas) {}

    int GRAPH_DEFAULTS(int graphType, GraphRecord& graph);
    int SERIES_DEFAULTS(const GraphRecord& graph, int pointCount, const std::vector<PointF>& data,
                        SeriesRecord& series);
    int AXIS_DEFAULTS(const GraphRecord& graph, int seriesCount,
                      const std::vector<SeriesRecord>& series, int axisType, int scale,
                      AxisRecord& axis);
    int PLOT_GRAPH(const GraphRecord& graph, int axisCount, const std::vector<AxisRecord>& axes);
    int PLOT_SERIES(const GraphRecord& graph, const std::vector<std::vector<PointF>>& data,
                    int seriesCount, const std::vector<SeriesRecord>& series,
                    const AxisRecord& xAxis, const AxisRecord& yAxis);

  private:
    bool setUpGraph(const GraphRecord& graph);
    double unitsPerPixelX() const;
    double unitsPerPixelY() const;
    void pageLine(double x1, double y1, double x2, double y2, int style);
    // Text at page position (X, Y) as its top left corner (or its bottom left
    // corner, running upwards).
    void pageText(const std::string& text, double x, double y, int font, int color,
                  bool upwards = false);
    double textWidthUnits(const std::string& text, int font) const;
    double textHeightUnits(int font) const;
    double mapX(const AxisRecord& axis, double v) const;
    double mapY(const AxisRecord& axis, double v) const;
    void drawAxis(const AxisRecord& axis);
    void drawMarker(int type, double x, double y);

    Canvas& canvas_;
    int seriesGiven_ = 0;
    int xAxesGiven_ = 0, yAxesGiven_ = 0;  // of the current graph
    int rectW_ = 640, rectH_ = 480;
};

}  // namespace post
