/*
 * Runs the diagram viewer: it reads a case's input once, lets the user choose a span of days and a
 * column in a dialog, and plots that column hour by hour in a child window. The dialog callbacks
 * keep the choice in H1, H2, DATE1, DATE2 and selectedColumn, and drawing turns it into curve_,
 * from which later repaints are made without the dialog. Input has to be read and the window
 * opened before the dialog can draw, and start keeps that order. Bad input or a closed diagram
 * window ends the program through ProgramExit.
 */
#include "post/viewers/curvix/curvix.h"

#include <cmath>
#include <iostream>
#include <memory>

#include "platform/files.h"
#include "platform/text.h"
#include "post/common/plot.h"
#include "post/common/text_routines.h"

namespace curvix {

using post::Ctl;

post::DialogSpec diagramDialogSpec() {
    post::DialogSpec s;
    s.id = kDiagramDialog;
    s.title = "Diagram";
    s.width = 146;
    s.height = 127;
    s.controls = {
        {1, Ctl::DefaultButton, 14, 114, 27, 10, "&OK"},
        {2, Ctl::Button, 44, 114, 28, 10, "&Cancel"},
        {1000, Ctl::HScroll, 84, 13, 48, 9, ""},
        {1001, Ctl::HScroll, 83, 27, 49, 9, ""},
        {1002, Ctl::List, 15, 56, 118, 53, ""},
        {1003, Ctl::Text, 40, 14, 45, 9, "Startdatum"},
        {1004, Ctl::Text, 13, 14, 22, 8, "Start :"},
        {1005, Ctl::Text, 14, 29, 19, 8, "End :"},
        {1008, Ctl::Text, 40, 29, 37, 9, "Slutdatum"},
        {0, Ctl::Text, 14, 4, 27, 8, "Period :"},
        {0, Ctl::Text, 15, 47, 53, 9, "Diagrams"},
    };
    return s;
}

namespace {

// These repeat the control numbers in diagramDialogSpec, so a control renumbered there has to be
// changed here too.
constexpr int kStartBar = 1000, kEndBar = 1001, kColumnList = 1002, kStartText = 1003,
              kEndText = 1008;
constexpr int kPage = 10;

// A day bar reaches every day of the period: positions 1 to NDAYS with a
// page of 10 days.
void setDayBar(post::Dialog& d, int id, int ndays, int position) {
    post::setScrollValue(d, id, 1, ndays, kPage, position);
}

// Says in the middle of the graph GRAPH that the table holds no row in the
// chosen days, in the title's font and the frame's colour.
void sayNoRows(post::Canvas& c, const post::GraphRecord& graph, const std::string& text) {
    const post::PlotFont f = post::plotFont(graph.titleFont);
    // The graph's edges are used here as positions on the whole canvas, so the viewport goes back
    // to it before the text is placed.
    c.resetViewport();
    c.setFont(f.height, f.width);
    c.setColor(graph.frameColor);
    c.setTextUpwards(false);
    // The text width depends on the font, so this comes after setFont. With edges 0 and 950 and a
    // text 350 wide, it starts at 300.
    c.moveTo((graph.left + graph.right - c.textExtent(text)) / 2,
             (graph.top + graph.bottom - f.height) / 2);
    c.outGText(text);
}

}  // namespace

void Curvix::start(const std::vector<std::string>& args) {
    frame_.setAboutText(
        "Curvix\r\rDiagrams of the hourly results of a case:\rzone temperatures, heating and "
        "cooling loads and insolation.\r\rZomar-Qjx");
    const int file = frame_.addMenu("&File");
    frame_.addItem(file, "&Print", post::Command::Print);
    frame_.addItem(file, "&Save", post::Command::Save);
    frame_.addItem(file, "E&xit", post::Command::Exit);
    frame_.addMenu("&Diagram", [this] { DIAGRAM_DIALOG(); });
    frame_.addMenu("&About", post::Command::About);

    std::string detail;
    // The case directory is the one argument; without it no file name can
    // be formed and the input counts as missing.
    bool missing = true;
    // With any other argument count the comma expression sets the detail and yields kInputMissing,
    // while missing keeps its initial true.
    const int status = args.size() == 1 ? READ_DIAGRAM_INPUT(args[0], input_, detail, &missing)
                                        : (detail = "no case directory given", kInputMissing);
    // The status alone cannot choose the message: a DAT3.DAT that exists but is unreadable also
    // gives kInputMissing, so missing decides.
    if (status != kInputOk) {
        std::cerr << "Curvix: " << platform::systemTextToUtf8(detail) << '\n';
        // A file that is not there has no data; one that is there but cannot
        // be used says why.
        frame_.prompter().message(
            "Diagram - message",
            missing ? std::string("No input data exists \rProgram will stop")
                    : "The input data cannot be used:\r" + detail + "\rProgram will stop",
            zomar::Buttons::Ok, zomar::Icon::Critical);
        throw post::ProgramExit(1, detail);
    }

    // The diagram window asks for 10000 x 10000 pixels at the frame's corner
    // and gets the frame's window area.
    post::WindowConfig config;
    config.title = "Diagram";
    post::ChildWindow& window = frame_.openChild(kDiagramUnit, config);
    window.fillFrame();
    window.canvas().setBkColorRGB(post::kBlack);
    window.canvas().clear();
    frame_.setResizeHandler([this] { frameResized(); });
    DIAGRAM_DIALOG();
}

// Here H1 and H2 are day positions, not hours. A bar moved past the other jumps to its own end of
// the period: with the end at day 3, a start moved to 4 goes back to 1. The date text is made from
// the bar's value after that correction.
void Curvix::scrolled(post::Dialog& d, int control) {
    if (control == kStartBar) {
        H1 = d.value(kStartBar);
        if (H1 > d.value(kEndBar)) {
            d.setValue(kStartBar, 1);
            H1 = 1;
        }
        d.setText(kStartText, dateOfPosition(input_, d.value(kStartBar)));
        DATE1 = d.text(kStartText);
    } else {
        H2 = d.value(kEndBar);
        if (H2 < d.value(kStartBar)) {
            d.setValue(kEndBar, input_.NDAYS);
            H2 = input_.NDAYS;
        }
        d.setText(kEndText, dateOfPosition(input_, d.value(kEndBar)));
        DATE2 = d.text(kEndText);
    }
}

// Every opening starts again from the whole period and the first column, whatever was drawn
// before.
void Curvix::DIAGRAM_DIALOG() {
    post::Dialog d(diagramDialogSpec());
    d.setText(1, "&Draw");
    d.setText(kStartText, dateOfPosition(input_, 1));
    DATE1 = d.text(kStartText);
    setDayBar(d, kStartBar, input_.NDAYS, 1);
    H1 = 1;
    d.onChange(kStartBar, [this](post::Dialog& dialog, int id) { scrolled(dialog, id); });
    d.setText(kEndText, dateOfPosition(input_, input_.NDAYS));
    DATE2 = d.text(kEndText);
    setDayBar(d, kEndBar, input_.NDAYS, input_.NDAYS);
    H2 = input_.NDAYS;
    d.onChange(kEndBar, [this](post::Dialog& dialog, int id) { scrolled(dialog, id); });
    std::vector<std::string> items;
    // The list keeps the order of the labels, so its 1-based selection is directly the column
    // number PREPARE_PERIOD expects.
    for (const std::string& label : input_.labels)
        items.push_back(platform::trimTrailingBlanks(label));
    d.setItems(kColumnList, items);
    d.setSelection(kColumnList, {1});
    selectedColumn = 1;
    d.onChange(kColumnList, [this](post::Dialog& dialog, int id) {
        // A selection of 0 or less is ignored and the earlier column stays, so there is a valid
        // column to draw.
        if (dialog.selected(id) > 0) selectedColumn = dialog.selected(id);
    });

    if (frame_.runDialog(d) == 1) {
        // Day positions become hour numbers, first hour of the first day to last hour of the last:
        // days 2 to 3 give 25 to 72. This must happen once per dialog run; the next opening sets
        // days again.
        H1 = 24 * H1 - 23;
        H2 = 24 * H2;
        drawRequest = true;
        DRAW_DIAGRAM();
    } else {
        // Nothing is redrawn and curve_ is untouched, so a later resize still shows the last drawn
        // curve.
        drawRequest = false;
    }
}

void Curvix::DRAW_DIAGRAM() {
    post::ChildWindow* window = frame_.child(kDiagramUnit);
    if (!window) {
        frame_.prompter().message("Diagram - message", "Window Not Open", zomar::Buttons::Ok,
                                  zomar::Icon::Critical);
        throw post::ProgramExit(1, "Window Not Open");
    }
    // The curve is stored rather than passed on, because frameResized plots it again after H1 and
    // H2 may have changed.
    curve_ = PREPARE_PERIOD(input_, H1, H2, selectedColumn, DATE1, DATE2);
    drawn_ = true;
    plotCurve(window->canvas());
    drawRequest = false;
}

// The curve in memory drawn over the whole canvas.
void Curvix::plotCurve(post::Canvas& canvas) {
    canvas.resetViewport();
    canvas.clear();
    notice_.clear();

    post::Plotter plot(canvas);
    post::GraphRecord graph;
    plot.GRAPH_DEFAULTS(post::kLineGraph, graph);
    // The margins follow the canvas: 1000 x 800 pixels give a right edge of 950 and a bottom edge
    // of 680.
    graph.right = static_cast<int>(std::lround(0.95 * canvas.width()));
    graph.bottom = static_cast<int>(std::lround(0.85 * canvas.height()));
    graph.bestMode = false;
    graph.title = platform::trimTrailingBlanks(curve_.title);
    graph.backgroundColor = 8;

    const int n = static_cast<int>(curve_.points.size());
    post::SeriesRecord series;
    if (plot.SERIES_DEFAULTS(graph, n, curve_.points, series) != post::kPlotOk) {
        // No row of the table lies in the chosen days: the graph says so.
        plot.PLOT_GRAPH(graph, 0, {});
        notice_ = "The table holds no rows in this period";
        sayNoRows(canvas, graph, notice_);
        return;
    }
    series.lineColor = 10;
    series.markerType = 0;
    series.title = curve_.legend;
    post::AxisRecord x, y;
    // The series is passed to both axis calls, so its points and settings must be complete by now;
    // titles and grid are set after the call that fills each axis.
    plot.AXIS_DEFAULTS(graph, 1, {series}, post::kAxisX, post::kScaleLinear, x);
    x.title = "Hours";
    plot.AXIS_DEFAULTS(graph, 1, {series}, post::kAxisY, post::kScaleLinear, y);
    y.title = curve_.unit;
    y.gridType = 2;
    y.gridStyle = 5;
    y.gridColor = 9;
    plot.PLOT_GRAPH(graph, 2, {x, y});
    plot.PLOT_SERIES(graph, {curve_.points}, 1, {series}, x, y);
    canvas.resetViewport();
}

// The frame has a new size: the diagram window fills it again, with the
// diagram drawn last.
void Curvix::frameResized() {
    post::ChildWindow* window = frame_.child(kDiagramUnit);
    if (!window) return;
    const auto [w, h] = window->shownArea();
    // An unchanged size returns early and leaves the picture as it is.
    if (w == window->canvas().width() && h == window->canvas().height()) return;
    window->fillFrame();
    window->canvas().setBkColorRGB(post::kBlack);
    window->canvas().clear();
    // Before the first drawing curve_ is empty, so the window just stays black.
    if (drawn_) plotCurve(window->canvas());
}

void start(post::Frame& frame, const std::vector<std::string>& args) {
    // The menu and resize handlers hold a plain this pointer, so the frame shares ownership before
    // they are registered; otherwise the object would die when this function returns.
    auto program = std::make_shared<Curvix>(frame);
    frame.keepAlive(program);
    program->start(args);
}

}  // namespace curvix
