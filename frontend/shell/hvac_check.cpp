#include "frontend/shell/hvac_check.h"

#include <algorithm>

#include "frontend/model/text_helpers.h"

namespace zomar::shell {

namespace {

long count(const std::string& s, char c) { return std::count(s.begin(), s.end(), c); }

}  // namespace

std::string hvacRuleFailure(HvacRule rule, const std::string& cellText) {
    const std::string t = TrimBlanks(cellText);
    const bool hasMinus = count(t, '-') > 0, hasPoint = count(t, '.') > 0;
    switch (rule) {
    case HvacRule::NonNegativeWhole:
        if (!t.empty() && (hasMinus || hasPoint))
            return "Number should be greater or equal 0 with no decimals. ";
        return "";
    case HvacRule::Whole:
        if (t == "-" || t == "." || (!t.empty() && (hasPoint || (hasMinus && t.rfind('-') != 0))))
            return "Number should have no decimals. ";
        return "";
    case HvacRule::ShortPositiveReal:
        if (t.size() > 4 || count(t, '.') > 1 || hasMinus)
            return "Number should be a positive real number with max 4 digits (including the decimalpoint)";
        return "";
    case HvacRule::Percentage:
        if (!t.empty() && (hasMinus || hasPoint || LeadingNumber(t) > 100))
            return "Number should be greater or equal 0 and less or equal 100 with no decimals";
        return "";
    }
    return "";
}

bool checkHvacGridValue(Grid& grid, HvacGridKind kind, const HvacEditorView& editor,
                        Prompter& prompter) {
    grid.setCurrent(0, grid.currentColumn());
    if (editor.modeButtonsSelected != 1) return true;
    const bool fill = kind == HvacGridKind::LoadsFill || kind == HvacGridKind::OpeningsFill;
    const int n = fill ? 0 : 1;
    const int lastRow = fill ? 1 : grid.rowCount() - 1;

    auto fail = [&](int row, int column, const std::string& message) {
        prompter.message(kCheckTitle, message, Buttons::Ok, Icon::Warning);
        grid.setCurrent(row, column);
        return false;
    };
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
        for (int c = 2 - n; c <= 1 - n + editor.openingColumns; ++c)
            if (!column(c, HvacRule::Percentage)) return false;
        return true;
    }
    if (!column(2 - n, HvacRule::NonNegativeWhole) || !column(3 - n, HvacRule::Whole) ||
        !column(4 - n, HvacRule::NonNegativeWhole) || !column(5 - n, HvacRule::Whole))
        return false;
    for (int r = 1; r <= lastRow; ++r) {
        const std::string heat = TrimBlanks(text(r, 3 - n)), cool = TrimBlanks(text(r, 5 - n));
        if (!heat.empty() && !cool.empty() && LeadingNumber(heat) > LeadingNumber(cool))
            return fail(r, 5 - n, "Heating should be less or equal to Cooling.");
    }
    return column(6 - n, HvacRule::NonNegativeWhole) && column(7 - n, HvacRule::ShortPositiveReal) &&
           column(8 - n, HvacRule::ShortPositiveReal) && column(9 - n, HvacRule::Percentage);
}

}  // namespace zomar::shell
