/*
 * Checks a schedule grid column by column and stops at the first bad cell. One set of column
 * numbers serves both the hourly grids and the fill rows through the shift n, and the cell rules
 * come from the schedule model.
 */
#include "frontend/shell/hvac_check.h"

#include <algorithm>

#include "frontend/model/text_helpers.h"
#include "platform/text.h"

namespace zomar::shell {

bool checkHvacGridValue(Grid& grid, HvacGridKind kind, const HvacEditorView& editor,
                        Prompter& prompter) {
    // Moves the current cell to the title row even when the check is then skipped.
    grid.setCurrent(0, grid.currentColumn());
    if (editor.modeButtonsSelected != 1) return true;
    const bool fill = kind == HvacGridKind::LoadsFill || kind == HvacGridKind::OpeningsFill;
    // Values sit one column further right in a fill grid: load column 1 is grid column 1 in the
    // hourly grid and 2 in the fill grid.
    const int n = fill ? 0 : 1;
    const int lastRow = fill ? 1 : grid.rowCount() - 1;

    auto fail = [&](int row, int column, const std::string& message) {
        prompter.message(kCheckTitle, message, Buttons::Ok, Icon::Warning);
        grid.setCurrent(row, column);
        return false;
    };
    // A column the grid lacks reads as empty text.
    auto text = [&](int row, int column) {
        return column < grid.columnCount() ? grid.cell(row, column) : std::string();
    };
    auto column = [&](int c, HvacRule rule) {
        for (int r = 1; r <= lastRow; ++r) {
            grid.setCurrent(r, c);
            const std::string m = hvacRuleFailure(rule, text(r, c));
            if (!m.empty()) return fail(r, c, m);
        }
        return true;
    };

    if (kind == HvacGridKind::Openings || kind == HvacGridKind::OpeningsFill) {
        // Three opening columns are grid columns 1 to 3 hourly and 2 to 4 in the fill row; with
        // none the check passes.
        for (int c = 2 - n; c <= 1 - n + editor.openingColumns; ++c)
            if (!column(c, hvac::kOpeningRule)) return false;
        return true;
    }
    // Grid column c + 1 - n holds load column c; the set points are compared
    // after the four columns of heating and cooling.
    auto load = [&](int c) {
        return column(c + 1 - n, hvac::kLoadColumnRules[static_cast<size_t>(c)]);
    };
    for (int c = 1; c <= hvac::kCoolingSetPointColumn; ++c)
        if (!load(c)) return false;
    const int heatColumn = hvac::kHeatingSetPointColumn + 1 - n,
              coolColumn = hvac::kCoolingSetPointColumn + 1 - n;
    for (int r = 1; r <= lastRow; ++r) {
        const std::string heat = platform::trimBlanks(text(r, heatColumn)),
                          cool = platform::trimBlanks(text(r, coolColumn));
        // Compared only when both cells are filled, and equal values pass. The cooling cell is the
        // one left current.
        if (!heat.empty() && !cool.empty() && LeadingNumber(heat) > LeadingNumber(cool))
            return fail(r, coolColumn, "Heating should be less or equal to Cooling.");
    }
    for (int c = hvac::kCoolingSetPointColumn + 1; c <= hvac::kLoadColumns; ++c)
        if (!load(c)) return false;
    return true;
}

}  // namespace zomar::shell
