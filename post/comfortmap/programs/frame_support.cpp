/*
 * Takes a mapping frame through its start and helps it with its diagrams. The order counts:
 * openStartLog sends errors to a log window, checkScreenAndStop compares the screen with the full
 * window size, and endStartUp closes the log, redirects the errors and lowers that size by one.
 * The rest opens diagram windows, runs computations and asks the user.
 */
#include "post/comfortmap/programs/frame_support.h"

namespace comfortmap {

post::ChildWindow& openStartLog(post::Frame& frame, const std::string& title, post::ErrorReport& errors) {
    post::WindowConfig config;
    config.textRows = 25;
    config.pixelsY = 25 * post::kCellH;
    config.title = title;
    post::ChildWindow& log = frame.openChild(kStartLogUnit, config);
    frame.setStatusBarVisible(false);
    log.canvas().setBkColorRGB(post::kWhite);
    log.canvas().setTextColorRGB(post::kBlack);
    log.canvas().clear();
    errors.setLog(log);
    return log;
}

void checkScreenAndStop(post::Frame& frame, const post::ScreenLayout& layout, post::ErrorReport& errors) {
    const post::WindowConfig screen = frame.screenConfig();
    if (screen.colors < 16) errors.REPORT_DATA_ERROR("Screen has less then 16 colors");
    if (screen.pixelsX < layout.WIN_W)
        errors.REPORT_DATA_ERROR("Screen has less then " + std::to_string(layout.WIN_W) + " x-pixels");
    if (screen.pixelsY < layout.WIN_H)
        errors.REPORT_DATA_ERROR("Screen has less then " + std::to_string(layout.WIN_H) + " y-pixels");
    // Tested after the three checks, so the log lists each shortcoming before the program stops.
    if (errors.DATA_ERROR) errors.FATAL_EXIT("S O R R Y !");
}

post::WindowConfig endStartUp(post::Frame& frame, post::ScreenLayout& layout, post::ErrorReport& errors,
                              post::TextOutput& quiet) {
    frame.closeChild(kStartLogUnit);
    errors.setLog(quiet);
    post::WindowConfig config;
    config.pixelsX = layout.WIN_W;
    config.pixelsY = layout.WIN_H;
    config.textCols = layout.TEXT_COLS;
    config.textRows = layout.TEXT_ROWS;
    // Lowered after CONFIG has taken the full size: 640 becomes 639. A second call would take off
    // one more.
    layout.WIN_W -= 1;
    layout.WIN_H -= 1;
    return config;
}

post::ChildWindow& openDiagramWindow(post::Frame& frame, int slot, post::WindowConfig config, const std::string& title) {
    config.title = title;
    post::ChildWindow& w = frame.openChild(diagramUnit(slot), config);
    // Slot 3 lies 4 text columns to the right of slot 1 and 2 rows below it.
    w.place(2 * (slot - 1) * post::kCellW, (slot - 1) * post::kCellH, config.pixelsX, config.pixelsY);
    post::Canvas& c = w.canvas();
    c.setBkColorRGB(post::kWhite);
    c.setTextColorRGB(post::kBlack);
    c.clear();
    return w;
}

MapGeometry mapGeometry(const post::ScreenLayout& layout) {
    return {layout.NPX, layout.NPY, layout.MAP_H, layout.PIXEL_SIZE};
}

void computeWhilePainted(post::Frame& frame, const std::function<void(const Progress&)>& compute) {
    frame.runBusy([&](const std::function<void(double)>& progress) {
        compute([&](long done, long total) {
            // 30 of 120 steps give 0.25; an empty job counts as finished, which also avoids a
            // division by zero.
            progress(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0);
        });
    });
}

void tellDiagramLimit(post::Frame& frame) {
    frame.prompter().message("", "Allowed number of diagram now created.\r\rNo more can be created before any is deleted!",
                             zomar::Buttons::Ok, zomar::Icon::Warning);
}

bool confirmDelete(post::Frame& frame, const std::string& question) {
    // No is passed as the default answer, and a result other than Yes keeps the diagram.
    return frame.prompter().ask("", question, zomar::Buttons::YesNo, zomar::Icon::Question, zomar::Answer::No) ==
           zomar::Answer::Yes;
}

}  // namespace comfortmap
