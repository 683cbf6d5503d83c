/*
 * Runs the shared life of a map program, from start-up to the deletion of diagrams; Settings and
 * the overridden hooks supply what differs between Ambiq and Lumetra. start() builds the menus,
 * reads the room and hours, checks the screen and enters newDiagram(), which goes from the
 * parameter dialog through the search for an equal or free slot to createDiagram(). The dialog
 * edits s_, and storeSlot() records a finished diagram for later comparison. used_, count_ and
 * pending_ track the slots, while last_ and gridStep_ tell whether the field in memory can be used
 * again, so they must change along with it.
 */
#include "post/comfortmap/programs/map_frame.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "platform/files.h"
#include "platform/text.h"
#include "post/comfortmap/maps/map_texts.h"
#include "post/comfortmap/programs/map_drawing.h"
#include "post/common/text_routines.h"

namespace comfortmap {

MapGeometry mapGeometry(const post::ScreenLayout& layout) {
    return {layout.NPX, layout.NPY, layout.MAP_H, layout.PIXEL_SIZE};
}

template <typename Settings>
MapFrame<Settings>::MapFrame(post::Frame& frame, MapProgramTraits traits)
    : frame_(frame), traits_(std::move(traits)), errors_(startLog_, frame.prompter()) {}

template <typename Settings>
MapFrame<Settings>::~MapFrame() = default;

template <typename Settings>
void MapFrame<Settings>::start(const std::vector<std::string>& args) {
    buildMenus();
    menusAfterChange();

    // The start-up log: a text window on unit 20, white with black text,
    // that the data errors are written on.
    post::WindowConfig config;
    config.textRows = 25;
    config.pixelsY = 25 * post::kCellH;
    config.title = traits_.startLogTitle;
    post::ChildWindow& log = frame_.openChild(kStartLogUnit, config);
    frame_.setStatusBarVisible(false);
    log.canvas().setBkColorRGB(post::kWhite);
    log.canvas().setTextColorRGB(post::kBlack);
    log.canvas().clear();
    // The log has to be connected before the inputs are read, so that the data errors found there
    // show in the window.
    errors_.setLog(log);

    const auto [roomFile, hourFile] = inputFiles(args);
    log.writeLine("");
    log.writeLine(" Checking data - may take some time");
    readInputs(roomFile, hourFile);

    // The screen the frame offers against the diagram window's size; any
    // data error reported ends the program here.
    const post::WindowConfig screen = frame_.screenConfig();
    if (screen.colors < 16) errors_.REPORT_DATA_ERROR("Screen has less then 16 colors");
    if (screen.pixelsX < layout_.WIN_W)
        errors_.REPORT_DATA_ERROR("Screen has less then " + std::to_string(layout_.WIN_W) +
                                  " x-pixels");
    if (screen.pixelsY < layout_.WIN_H)
        errors_.REPORT_DATA_ERROR("Screen has less then " + std::to_string(layout_.WIN_H) +
                                  " y-pixels");
    // The screen checks above report without stopping, so the user sees these errors together with
    // those of the input files before the program ends.
    if (errors_.DATA_ERROR) errors_.FATAL_EXIT("S O R R Y !");

    frame_.setAboutText(traits_.about);
    // The log is closed: later errors go nowhere. The diagram windows get
    // the drawing area; WIN_W and WIN_H become its last pixel column and row.
    frame_.closeChild(kStartLogUnit);
    errors_.setLog(startLog_);
    diagramConfig_.pixelsX = layout_.WIN_W;
    diagramConfig_.pixelsY = layout_.WIN_H;
    diagramConfig_.textCols = layout_.TEXT_COLS;
    diagramConfig_.textRows = layout_.TEXT_ROWS;
    // The sizes shrink only now, after the screen check and diagramConfig_ have used them as full
    // sizes: a width of 640 becomes 639, the last column.
    layout_.WIN_W -= 1;
    layout_.WIN_H -= 1;
    pending_ = 0;

    newDiagram();
}

// The menus: "Exit ", "Delete ", the program's "Save ", "New diagram", the
// program's own, "Window " with the list of windows, "About"; each with an
// access key of its own.
template <typename Settings>
void MapFrame<Settings>::buildMenus() {
    // The order of these calls fixes the menu numbers that kDeleteMenu and kNewDiagramMenu stand
    // for in menusAfterChange(). A program's own menus come after "New diagram" and so do not
    // shift them.
    frame_.addMenu("&Exit ", post::Command::Exit);
    frame_.addMenu("&Delete ", [this] { deleteDiagram(); });
    addSaveMenu();
    frame_.addMenu(traits_.newDiagramLabel, [this] { newDiagram(); });
    addOwnMenus();
    const int window = frame_.addMenu("&Window ");
    frame_.addItem(window, "&Cascade", post::Command::Cascade);
    frame_.addItem(window, "&Tile", post::Command::Tile);
    frame_.addWindowList(window);
    frame_.addMenu("&About", post::Command::About);
}

template <typename Settings>
void MapFrame<Settings>::readInputs(const fs::path& roomFile, const fs::path& hourFile) {
    const DataErrorSink sink = [this](const std::string& e) { errors_.REPORT_DATA_ERROR(e); };
    try {
        // Each step builds on the one before: the layout needs the room's size, the hour file
        // needs the room, and the limits need the layout, the room and the hour file's dates.
        room_ = readRoomFile(roomFile, traits_.program, sink);
        // Without a room there is nothing to lay out or to read the hours
        // of: the errors already reported end the start-up.
        if (room_.nsurf() > 0 && room_.lx > 0 && room_.ly > 0) {
            layout_ = post::LAYOUT_SCREEN(
                room_.lx, room_.ly, room_.rotated,
                lumetra() ? post::MapProgram::Lumetra : post::MapProgram::Ambiq, errors_);
            hours_ = std::make_unique<HourFile>(hourFile, room_, traits_.program, sink);
            limits_.stepMax = stepMaxFor(layout_.MAP_H, lumetra());
            limits_.levelMax = levelMaxFor(room_.lz);
            // Without any dates the day bar still gets the valid range 1 to 1, and dateLabel()
            // answers with an empty text.
            limits_.ndays = std::max(1, static_cast<int>(hours_->dateLabels().size()));
            levelPage_ = levelPageFor(limits_.levelMax);
            readSettings();
            // The grid of the largest step, so that a lack of memory shows now.
            try {
                // The largest step needs the least memory. A smaller one chosen later can still
                // fail, which allocateGrid() handles.
                allocateField(limits_.stepMax);
            } catch (const std::bad_alloc&) {
                errors_.REPORT_DATA_ERROR("Insufficient free memory");
            }
        } else if (!errors_.DATA_ERROR) {
            // Extents that are not finite mean that no corner was found, so the message leaves out
            // the two lengths. This branch is reached only when no error has been reported yet, so
            // it does not add a second message to an earlier one.
            const bool corners = std::isfinite(room_.lx) && std::isfinite(room_.ly);
            errors_.REPORT_DATA_ERROR(
                "Error reading " + platform::pathText(resolveComfortFile(roomFile)) + ": " +
                (corners ? "the room's corners span no floor area (" + zc::numberText(room_.lx) +
                               " m along axis 1, " + zc::numberText(room_.ly) + " m along axis 2)"
                         : std::string("the room's surfaces have no corners")));
        }
    } catch (const FatalExit& e) {
        errors_.FATAL_EXIT(e.what());
    }
}

// ---- the parameter dialog --------------------------------------------------------------

template <typename Settings>
int MapFrame<Settings>::runParameterDialog() {
    // The callbacks for the check boxes and buttons write into s_ while the dialog is open, and
    // nothing here puts the old values back on Cancel; the next dialog starts from whatever s_
    // then holds.
    post::Dialog d(parameterSpec());
    const post::Dialog::Callback changed = [this](post::Dialog& dialog, int control) {
        parameterChanged(dialog, control);
    };
    for (int c = 1000; c <= traits_.lastValueButton; ++c) d.onChange(c, changed);
    d.setChecked(valueIndexControl(s_.valueIndex, room_.rotated), true);
    d.setChecked(1029, s_.contour);
    d.setChecked(1030, s_.grid);
    for (int c : {1029, 1030}) d.onChange(c, changed);
    bindOwnControls(d, changed);
    const bool lum = lumetra();
    const double ps = layout_.PIXEL_SIZE;
    // Each entry gives the bar's control, its range, its page step, the setting it edits, the
    // control that shows the value and the routine that words it.
    std::vector<SettingBar> bars = {
        {1020, 1, limits_.ndays, dayPage_, &s_.dayIndex, 1025,
         [this](int v) { return dayText(dateLabel(v)); }},
        {1022, 1, 24, 1, &s_.hour, 1026, [lum](int v) { return hourText(v, lum); }},
    };
    for (SettingBar& bar : ownBars()) bars.push_back(std::move(bar));
    bars.push_back({1024, 1, limits_.levelMax, levelPage_, &s_.level, 1028,
                    [](int v) { return tenthsText("Level above Floor:", v, "m"); }});
    bars.push_back({1021, 1, limits_.stepMax, 1, &s_.step, 1056,
                    [ps, lum](int v) { return stepText(v, ps, lum); }});
    bars.push_back({1067, 1, 50, 5, &s_.gridDistance, 1038, distanceText});
    for (const SettingBar& bar : bars) bindSettingBar(d, bar);
    d.setSpin(1084, 1, 4, scaleSelection());
    d.onChange(1084, changed);
    // These two calls stand in for user actions, so that the scale's text and the enabled state of
    // the grid distance match s_ when the dialog first appears.
    parameterChanged(d, 1084);
    parameterChanged(d, 1030);
    // With no diagram open, leaving the dialog ends the program in newDiagram(), so the button
    // says so.
    d.setText(post::kDialogCancel, count_ == 0 ? "E&xit" : "&Cancel");
    return frame_.runDialog(d);
}

template <typename Settings>
void MapFrame<Settings>::parameterChanged(post::Dialog& d, int control) {
    switch (control) {
        case 1029:
            s_.contour = d.checked(1029);
            return;
        case 1030:
            s_.grid = d.checked(1030);
            // The distance bar 1067 and its text 1038 are of use only with a grid, so they follow
            // the check box.
            d.setEnabled(1038, s_.grid);
            d.setEnabled(1067, s_.grid);
            return;
        case 1084:
            scaleSelection() = d.value(1084);
            d.setText(1085, colourScaleText(scaleSelection(), lumetra()));
            scaleSelectionChanged(d);
            return;
        default:
            if (control >= 1000 && control <= traits_.lastValueButton) {
                // A result of 0 means that the button stands for no value, and the earlier choice
                // is kept.
                if (const int v = valueIndexOfControl(control, room_.rotated)) s_.valueIndex = v;
            } else {
                ownControlChanged(d, control);
            }
            return;
    }
}

template <typename Settings>
std::string MapFrame<Settings>::dateLabel(int day) const {
    const auto& labels = hours_->dateLabels();
    // Day numbers count from 1. For day 0 the subtraction wraps to a huge index, which fails the
    // size test below and gives an empty label instead of a read outside the list.
    const std::size_t k = static_cast<std::size_t>(day - 1);
    return k < labels.size() ? labels[k] : "";
}

// ---- diagrams ----------------------------------------------------------------------------

template <typename Settings>
int MapFrame<Settings>::equalSlot() const {
    // A deleted diagram's slot is not cleared, so used_ must be tested first; otherwise its old
    // settings could still match.
    for (int n = 1; n <= kMaxDiagrams; ++n)
        if (used_[static_cast<std::size_t>(n - 1)] && equalsSlot(n)) return n;
    return 0;
}

template <typename Settings>
int MapFrame<Settings>::freeSlot() const {
    // The lowest free number wins, so a deleted diagram's unit and window position are taken again
    // by the next one.
    for (int n = 1; n <= kMaxDiagrams; ++n)
        if (!used_[static_cast<std::size_t>(n - 1)]) return n;
    return 0;
}

// A new grid for a step that differs from the grid's; it holds no computed
// field, so the next diagram computes its own. False, after the "Sorry !"
// message, when the memory cannot be had.
template <typename Settings>
bool MapFrame<Settings>::allocateGrid() {
    if (s_.step == gridStep_) return true;
    // Forgetting the parameters before allocating makes createDiagram() compute afresh, whether or
    // not the allocation succeeds.
    last_.clear();
    try {
        allocateField(s_.step);
        gridStep_ = s_.step;
        return true;
    } catch (const std::bad_alloc&) {
        // No step is -1, so the next call allocates again even if the user goes back to the step
        // that was in use before the failure.
        gridStep_ = -1;
        frame_.prompter().message("Sorry !",
                                  "Insufficient free memory.\rCalculation step must be increased !",
                                  zomar::Buttons::Ok, zomar::Icon::Warning);
        return false;
    }
}

template <typename Settings>
void MapFrame<Settings>::newDiagram() {
    while (true) {
        pending_ = 0;
        while (pending_ == 0) {
            if (runParameterDialog() != post::kDialogOk) {
                if (count_ > 0) return;
                // This leaves the program with exit code 0, as the user's own choice and not as an
                // error.
                throw post::ProgramExit(0, "no diagram asked for");
            }
            shown();
            // A diagram with the same settings is brought to the front instead of being drawn
            // twice. This comes before the search for a free slot, so it works even when all slots
            // are taken.
            if (const int n = equalSlot()) {
                frame_.focusChild(diagramUnit(n));
                equalFocused();
                return;
            }
            pending_ = freeSlot();
            if (pending_ == 0) continue;
            // Clearing pending_ keeps the inner loop going, so the dialog returns and the user can
            // pick a larger step.
            if (!allocateGrid()) pending_ = 0;
        }
        // A diagram whose hour cannot be read is not made. With no diagram
        // open the dialog is shown again, so that leaving it ends the
        // program as at the start.
        if (createDiagram() || count_ > 0) return;
    }
}

template <typename Settings>
void MapFrame<Settings>::computeWithProgressBar(post::ChildWindow& window) {
    post::Canvas& c = window.canvas();
    drawProgressFrame(c, layout_.TEXT_ROWS, layout_.WIN_W, traits_.progressText,
                      traits_.progressColour);
    window.refresh();
    // The fill starts at x = 1, the left edge of the frame drawn above.
    int filled = 1;
    frame_.runBusy(
        [this](const std::function<void(long)>& report) {
            computeField([&report](int x) { report(x); });
        },
        [&](long to) {
            // Reports are cut off at the right edge, and those that bring no advance are dropped.
            // With 100 filled, a report of 90 draws nothing and one of 120 paints just the strip
            // from 100 to 120.
            const int x = static_cast<int>(std::min<long>(to, layout_.WIN_W));
            if (x <= filled) return;
            fillProgressBar(c, layout_.TEXT_ROWS, filled, x, traits_.progressColour);
            filled = x;
        });
}

template <typename Settings>
bool MapFrame<Settings>::createDiagram() {
    // pending_ must hold a free slot number, and the grid must already fit s_.step; newDiagram()
    // sees to both.
    const int n = pending_, unit = diagramUnit(n);
    diagramConfig_.title = platform::trimTrailingBlanks(diagramTitle());
    post::ChildWindow& w = frame_.openChild(unit, diagramConfig_);
    // The windows are staggered by slot: slot 3 opens four cell widths to the right and two cell
    // heights down.
    w.place(2 * (n - 1) * post::kCellW, (n - 1) * post::kCellH, diagramConfig_.pixelsX,
            diagramConfig_.pixelsY);
    post::Canvas& c = w.canvas();
    c.setBkColorRGB(post::kWhite);
    c.setTextColorRGB(post::kBlack);
    c.clear();
    // No menu can start another action during the computation. Both ways out of this routine call
    // menusAfterChange() to bring the menus back.
    setMenusEnabled(false);

    const std::vector<int> now = fieldParameters();
    // An unchanged field is used again. Lumetra's parameters are day, hour, level and step, so
    // another facing direction for the same four values needs no new computation.
    if (now != last_) {
        try {
            // If reading fails, last_ is left as it was and the slot is not marked as used, so the
            // number stays free for the next attempt.
            hour_ = hours_->readHour(s_.dayIndex, s_.hour);
        } catch (const std::runtime_error& e) {
            // No diagram of an hour that cannot be read; the others stay.
            frame_.closeChild(unit);
            menusAfterChange();
            pending_ = 0;
            frame_.prompter().message("", e.what(), zomar::Buttons::Ok, zomar::Icon::Warning);
            return false;
        }
        computeWithProgressBar(w);
        ++computations_;
        last_ = now;
        fieldComputed();
        // The progress bar and its text are wiped before the diagram is drawn on the same canvas.
        c.clear();
    }

    drawLegendAndScale(c);
    drawNorthArrow(c, layout_, room_.angle, room_.rotated);
    drawMap(c);
    // The openings follow the map, which would otherwise paint over the rectangles of openings in
    // the floor or ceiling.
    drawOpenings(c, layout_, room_);
    w.refresh();

    used_[static_cast<std::size_t>(n - 1)] = true;
    storeSlot(n);
    diagramMade();
    ++count_;
    menusAfterChange();
    if (count_ == kMaxDiagrams)
        frame_.prompter().message("",
                                  "Allowed number of diagram now created.\r\rNo more can be "
                                  "created before any is deleted!",
                                  zomar::Buttons::Ok, zomar::Icon::Warning);
    pending_ = 0;
    return true;
}

template <typename Settings>
void MapFrame<Settings>::deleteDiagram() {
    // Subtracting the base turns the window's unit back into a slot number; a focused window that
    // is no diagram falls outside the range or on an unused slot and is ignored.
    const int n = frame_.focusedUnit() - diagramUnit(0);
    if (n < 1 || n > kMaxDiagrams || !used_[static_cast<std::size_t>(n - 1)]) return;
    if (traits_.keepsLastDiagram && count_ <= 1) return;
    if (frame_.prompter().ask("", deleteQuestion(), zomar::Buttons::YesNo, zomar::Icon::Question,
                              zomar::Answer::No) != zomar::Answer::Yes)
        return;
    used_[static_cast<std::size_t>(n - 1)] = false;
    --count_;
    frame_.closeChild(diagramUnit(n));
    menusAfterChange();
    // This is reached with no diagram left only when the program does not keep its last one. The
    // dialog then opens at once, and cancelling it ends the program.
    if (count_ == 0) newDiagram();
}

template <typename Settings>
void MapFrame<Settings>::setMenusEnabled(bool enabled) {
    // Item 0 addresses the menu as a whole.
    for (int m = 1; m <= frame_.menuCount(); ++m) frame_.setMenuEnabled(m, 0, enabled);
}

template <typename Settings>
void MapFrame<Settings>::menusAfterChange() {
    if (traits_.keepsLastDiagram && count_ == 0) {
        setMenusEnabled(false);
        return;
    }
    // All menus are enabled first and single ones then taken back, so the result depends only on
    // count_ and the traits, not on the earlier state.
    setMenusEnabled(true);
    if (traits_.keepsLastDiagram && count_ <= 1) frame_.setMenuEnabled(kDeleteMenu, 0, false);
    if (count_ >= kMaxDiagrams) frame_.setMenuEnabled(kNewDiagramMenu, 0, false);
}

// The member templates are defined in this source file, so programs can link only against the
// settings types instantiated here; a further one needs its own line.
template class MapFrame<AmbiqSettings>;
template class MapFrame<LumetraSettings>;

}  // namespace comfortmap
