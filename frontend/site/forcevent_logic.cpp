/*
 * Lists the case's connections as grid rows, takes the flows typed there and writes them back once
 * they pass two checks. After load() the grid is the store of the flows: the range check, the
 * balance check and the file lines all read its cells, with headings in row 0 and data from row 1.
 * The zone list from load() is kept for the balance check. ok() stops at the first step that
 * fails, so the file is written only after both checks.
 */
#include "frontend/site/forcevent_logic.h"

#include <cmath>
#include <memory>

#include "frontend/model/elements.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/shell/editor_support.h"
#include "platform/text.h"

namespace zomar::site {

namespace {

constexpr const char* kCaption = "Forced Ventilation";

// The two ends of a grid row's connection ("1 -> 2").
std::pair<std::string, std::string> ends(shell::Grid& grid, int row) {
    const std::string text = shell::getGridText(grid, row, 0);
    return {platform::trimBlanks(StrBefore(text, kConnectionArrow)),
            platform::trimBlanks(StrAfter(text, kConnectionArrow))};
}

}  // namespace

std::vector<std::string> forcedVentLines(shell::Grid& grid) {
    std::vector<std::string> lines;
    // Row 0 holds the headings. A row "1 -> 2" with 12.5 is split at the arrow and gives 1, TAB,
    // 2, TAB, 12.5.
    for (int r = 1; r < grid.rowCount(); ++r) {
        const auto [from, to] = ends(grid, r);
        lines.push_back(from + kTabText + to + kTabText +
                        platform::trimBlanks(shell::getGridText(grid, r, 1)));
    }
    return lines;
}

std::string unbalancedZones(shell::Grid& grid, const VolumeList& volumes) {
    // The grid's rows as the file's table: the preparation checks the file
    // by the same rule.
    auto table = std::make_unique<ForcedVentTable>();
    // Table rows count from 1, so the count is raised before it serves as the index; the loop test
    // keeps that index from passing kMaxConnections.
    for (int r = 1; r < grid.rowCount() && table->count < kMaxConnections; ++r) {
        const auto [from, to] = ends(grid, r);
        auto& row = table->row[static_cast<size_t>(++table->count)];
        // Column 0 stays empty; from, to and flow go to columns 1 to 3, the ones load() reads.
        row = {"", from, to, shell::getGridText(grid, r, 1)};
    }
    return UnbalancedZonesText(*table, volumes);
}

bool ForceVentEditor::load() {
    const fs::path dir = state_.CurCaseDir;
    ElementSides sides;
    if (!shell::acceptReadResult(prompter_, ReadElementSides(dir, sides), kCaption)) return false;
    const bool fits = BuildVolumeList(volumes_, sides);
    if (volumes_.count == 0) {
        prompter_.message("MESSAGE", "There are no volumes", Buttons::Ok, Icon::Warning);
        return false;
    }
    ConnectionList connections;
    BuildConnectionList(volumes_, connections, true);
    ForcedVentTable table;
    if (!shell::acceptReadResult(prompter_, ReadForceVent(dir, table, connections), kCaption))
        return false;
    // One zone has only 0 -> 1, which is one connection; two zones already have three: 1 -> 2, 0
    // -> 1 and 0 -> 2.
    if (connections.count <= 1) {
        prompter_.message("MESSAGE", "There are less than two volumes", Buttons::Ok, Icon::Warning);
        return false;
    }
    shell::setGridCell(grid_, 0, 0, "Volumes");
    shell::setGridCell(grid_, 0, 1, "Flow (l/s)");
    for (int k = 1; k <= table.count; ++k) {
        grid_.appendRow();
        const int r = grid_.rowCount() - 1;
        shell::setGridCell(grid_, r, 0, table.row[k][1] + kConnectionArrow + table.row[k][2]);
        shell::setGridCell(grid_, r, 1, table.row[k][3]);
    }
    // checkFlows() takes grid rows 1 to rows_ for the flows, so the grid must hold just its
    // heading row when load() starts appending.
    rows_ = table.count;
    if (!fits)
        prompter_.message(
            kCaption, "A building element names a volume above 8; only volumes 1 to 8 are shown.",
            Buttons::Ok, Icon::Warning);
    // Filling the grid is not a change by the user, so Cancel can close without asking.
    modified_ = false;
    typing_.setReplace(true);
    return true;
}

KeyEffect ForceVentEditor::key(GridKey key, char digit) {
    const KeyEffect effect = typing_.press(grid_, rows_, key, digit);
    // The flag is only raised here: typing the old value again leaves it set until save() or
    // load() clears it.
    if (effect.changed) modified_ = true;
    return effect;
}

bool ForceVentEditor::checkFlows() {
    if (rows_ < 2) return true;
    for (int r = 1; r <= rows_; ++r) {
        if (shell::inSingleRange(shell::getGridText(grid_, r, 1), kFanFlowRange)) continue;
        prompter_.message("MESSAGE",
                          gridRangeMessage("Litres/second must be a value (", kFanFlowRange.min,
                                           kFanFlowRange.max),
                          Buttons::Ok, Icon::Warning);
        shell::selectGridRowAtTop(grid_, r, 1, kGridVisibleRows);
        return false;
    }
    return true;
}

bool ForceVentEditor::checkFlowBalance() {
    // An empty text means balance. With 1 -> 2 at 10, 0 -> 1 at 10 and 0 -> 2 at -10, each zone
    // takes in 10 and gives off 10; with 0 -> 2 at 0, volume 2 would be listed.
    const std::string message = unbalancedZones(grid_, volumes_);
    if (message.empty()) return true;
    prompter_.message("NO BALANCE", message, Buttons::Ok, Icon::Warning);
    // The message can name several zones, each with several connections, so the selection simply
    // returns to the first flow.
    shell::selectGridRow(grid_, 1, 1, kGridVisibleRows);
    return false;
}

bool ForceVentEditor::save() {
    // The case is marked only after the file is written. On a failed write modified_ keeps its
    // value, so unsaved changes are still asked about on Cancel.
    if (!shell::writeCaseFile(prompter_, state_.CurCaseDir, kForceVenFile, forcedVentLines(grid_),
                              kCaption))
        return false;
    shell::markCurrentCase(prompter_, state_, {false, false, false, false, false, true});
    modified_ = false;
    return true;
}

bool ForceVentEditor::ok() {
    if (!checkFlows()) {
        typing_.setReplace(true);
        return false;
    }
    return checkFlowBalance() && save();
}

bool ForceVentEditor::cancel() {
    return shell::cancelEditor(prompter_, modified_, kForceVentTitle, [this] { return ok(); });
}

}  // namespace zomar::site
