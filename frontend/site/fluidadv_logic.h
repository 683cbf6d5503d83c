// The fluids-and-advection editor's rules. Every zone of the current case is
// filled with air, water or rock (FLUIDS.INP), and every pair of zones that
// share a building element may exchange heat through a connection of a
// length and a cross-section (ADVCONN.INP). The zones and the pairs come from
// the building elements each time the editor opens; the files only attach
// values to them.
//
// The editor works on two grids (the dialog's tables, or plain grids in the
// tests): FluidList with the columns "Volume", "Air", "(Water)", "(Rock)"
// and an "X" in the column of each zone's fluid, and AdvConnList with the
// columns "Volumes", "Distance (m)", "Area (m2)".
#pragma once

#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/model/case_inputs.h"
#include "frontend/shell/grid.h"
#include "frontend/site/value_grid_keys.h"
#include "platform/prompt.h"

namespace zomar::site {

inline constexpr const char* kFluidAdvTitle = "Fluid & advection connection";

// The pairs of zones that share at least one element, sorted by their text,
// with the distance and the area that ADVCONN.INP gives them ("0" without).
struct AdvPair {
    std::string pair;  // "a - b", a <= b
    std::string distance;
    std::string area;
};
std::vector<AdvPair> sortedAdvPairs(const AdvConnTable& table);

// The lines of FLUIDS.INP and ADVCONN.INP for the grids as they stand: one
// line per fluid row (zone, TAB, code of the marked column) and one per
// advection row (pair, TAB, distance, TAB, area; values trimmed, first ","
// as "."). A grid without a pair keeps its one empty row, which is written
// as two TABs.
std::vector<std::string> fluidsLines(shell::Grid& fluids);
std::vector<std::string> advConnLines(shell::Grid& adv);

class FluidAdvEditor {
  public:
    FluidAdvEditor(AppState& state, Prompter& prompter, shell::Grid& fluids, shell::Grid& adv)
        : state_(state), prompter_(prompter), fluids_(fluids), adv_(adv) {}

    // Reads the elements, the fluids and the pairs of the current case and
    // fills both grids (headings included). False when the editor cannot be
    // used: no zone ("There are no volumes") or a case file that cannot be
    // read; the message has been shown and the dialog closes at once.
    bool load();

    int zoneCount() const { return volumes_.count; }
    int pairCount() const { return pairs_; }
    bool modified() const { return modified_; }
    bool replaceMode() const { return typing_.replaceMode(); }

    // A click on a cell of FluidList: columns 1..3 choose the fluid of that row.
    void chooseFluid(int row, int column);
    // A key typed into AdvConnList.
    KeyEffect key(GridKey key, char digit = 0);
    // AdvConnList's current cell moved.
    void advCellChanged() { typing_.currentCellChanged(); }

    // Every distance and area a number of the advection range (single
    // precision), and each connection's two no wider than the preparation
    // takes, told in its words. The first failing cell (the area of a
    // connection too wide) is told, made current and selected.
    bool checkAdvConn();
    // Both files, then all six programs of the case marked. False when a
    // file could not be written (told by name). A volume now filled with
    // water while FORCEVEN.INP still gives it a flow is told (the
    // calculation refuses such a case).
    bool save();

    // OK: the check, then the save. True when the editor closes.
    bool ok();
    // Cancel (also the close box and Escape): closes at once without changes,
    // otherwise asks; Yes runs OK. True when the editor closes.
    bool cancel();

  private:
    void warnOfWaterZoneFlows();

    AppState& state_;
    Prompter& prompter_;
    shell::Grid& fluids_;
    shell::Grid& adv_;
    ValueGridTyping typing_{1, 2, false};
    VolumeList volumes_;  // of the elements, as loaded
    int pairs_ = 0;
    bool modified_ = false;
    ReadResult fluidsRead_, advRead_;  // what the readers left out, asked about before a save
};

}  // namespace zomar::site
