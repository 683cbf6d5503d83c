// The value check of the operation-schedule grids: the hourly loads grid,
// the hourly window-opening grid and their one-row fill grids.
#pragma once

#include <string>

#include "frontend/model/schedule_model.h"
#include "frontend/shell/grid.h"
#include "platform/prompt.h"

namespace zomar::shell {

// 0 the fill row in loads mode, 1 the hourly loads grid, 10 the fill row in
// opening mode, 11 the hourly opening grid.
enum class HvacGridKind { LoadsFill = 0, Loads = 1, OpeningsFill = 10, Openings = 11 };

// What the check needs of the editor: how many of its two mode buttons
// ("Go to Loads", "Go to defined openings between volumes") are selected and
// its current number of opening columns.
struct HvacEditorView {
    int modeButtonsSelected = 1;
    int openingColumns = 0;
};

inline constexpr const char* kCheckTitle = "Check of input data";

// True when every examined cell passes. At the first failing cell shows its
// message (title "Check of input data"), leaves that cell current and
// returns false.
bool checkHvacGridValue(Grid& grid, HvacGridKind kind, const HvacEditorView& editor,
                        Prompter& prompter);

// The cell rules are the schedule model's.
using hvac::HvacRule;
using hvac::hvacRuleFailure;

}  // namespace zomar::shell
