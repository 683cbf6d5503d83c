// The forced-ventilation editor's rules: an air flow in l/s on every
// connection between two zones and from outdoor air ("0") into every zone,
// kept in FORCEVEN.INP of the current case. A positive flow runs from the
// first-named end to the second. The connections are not chosen: for each
// zone i in order, i -> j for every later zone j, then 0 -> i. Nothing is
// saved unless every zone is balanced (as much air leaves it as enters it).
//
// The editor works on one grid, Grid1, with the columns "Volumes" (the
// connection) and "Flow (l/s)".
#pragma once

#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/model/case_inputs.h"
#include "frontend/shell/grid.h"
#include "frontend/site/value_grid_keys.h"
#include "platform/prompt.h"

namespace zomar::site {

inline constexpr const char* kForceVentTitle = "Forced ventilation";

// The lines of FORCEVEN.INP for the grid as it stands: from, TAB, to, TAB,
// flow for every row (the flow trimmed, its first "," as ".").
std::vector<std::string> forcedVentLines(shell::Grid& grid);

// The zones whose flows do not balance, one line each ("Volume 2: -.005"
// and a carriage return), in zone order; "" when every zone balances within
// 0.005 l/s. The sums are formed in single precision.
std::string unbalancedZones(shell::Grid& grid, const VolumeList& volumes);

class ForceVentEditor {
  public:
    ForceVentEditor(AppState& state, Prompter& prompter, shell::Grid& grid)
        : state_(state), prompter_(prompter), grid_(grid) {}

    // Reads the elements and the flows of the current case and fills the
    // grid. False when the editor cannot be used ("There are no volumes",
    // "There are less than two volumes", a case file that cannot be read):
    // the message has been shown and the dialog closes at once.
    bool load();

    int rowCount() const { return rows_; }
    bool modified() const { return modified_; }
    bool replaceMode() const { return typing_.replaceMode(); }

    KeyEffect key(GridKey key, char digit = 0);
    void cellChanged() { typing_.currentCellChanged(); }

    // Every flow a number from -20000 to 20000 (single precision); the first
    // failing row is told, made current and selected.
    bool checkFlows();
    // Every zone balanced; else one message lists all unbalanced zones.
    bool checkFlowBalance();
    // FORCEVEN.INP, then Zqv of the case marked. False when the file could
    // not be written (told by name).
    bool save();

    // OK: both checks, then the save. True when the editor closes.
    bool ok();
    // Cancel (also the close box and Escape): closes at once without changes,
    // otherwise asks; Yes runs OK. True when the editor closes.
    bool cancel();

  private:
    AppState& state_;
    Prompter& prompter_;
    shell::Grid& grid_;
    ValueGridTyping typing_{1, 1, true};
    VolumeList volumes_;
    int rows_ = 0;
    bool modified_ = false;
};

}  // namespace zomar::site
