/*
 * Edits two files of the current case: the fluid of each zone and the distance and area of each
 * advection connection. load() reads the case into the two grids, which from then on hold the
 * values being edited; chooseFluid() and key() change them, and save() turns the grid cells back
 * into file lines. ok() saves only after checkAdvConn() passes, and cancel() hands ok() on as its
 * way to save. Row 0 of both grids holds the headings, so data rows count from 1.
 */
#include "frontend/site/fluidadv_logic.h"

#include "frontend/model/elements.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/runner/case_checks.h"
#include "frontend/shell/editor_support.h"
#include "platform/text.h"

namespace zomar::site {

namespace {

constexpr const char* kCaption = "Fluids & Advection Connection";
// The column number is also the fluid code in the file, 1 to 3, so these headings cannot be
// reordered without changing what is read and written.
constexpr const char* kFluidHeadings[] = {"Volume", "Air", "(Water)", "(Rock)"};
constexpr const char* kAdvHeadings[] = {"Volumes", "Distance (m)", "Area (m2)"};

}  // namespace

std::vector<AdvPair> sortedAdvPairs(const AdvConnTable& table) {
    // One row and one column more than the data, because the table counts both from 1; row 0 and
    // column 0 stay empty and outside the sorted range.
    shell::TextTable rows(static_cast<size_t>(table.count + 1), std::vector<std::string>(4));
    for (int k = 1; k <= table.count; ++k)
        for (int c = 1; c <= 3; ++c) rows[k][c] = table.row[k][c];
    shell::quickSortRows(rows, 1, table.count, 1, 1, 3);
    std::vector<AdvPair> pairs;
    for (int k = 1; k <= table.count; ++k)
        pairs.push_back(
            {rows[k][1], platform::trimBlanks(rows[k][2]), platform::trimBlanks(rows[k][3])});
    return pairs;
}

// The column of the "X" becomes the code: a row "2", "", "X", "" gives volume 2 with code 2. A row
// without any "X" is written as 1, air.
std::vector<std::string> fluidsLines(shell::Grid& fluids) {
    std::vector<std::string> lines;
    for (int r = 1; r < fluids.rowCount(); ++r) {
        std::string code = "1";
        for (int c = 1; c <= 3; ++c)
            if (platform::trimBlanks(shell::getGridText(fluids, r, c)) == "X")
                code = std::to_string(c);
        lines.push_back(platform::trimBlanks(shell::getGridText(fluids, r, 0)) + kTabText + code);
    }
    return lines;
}

std::vector<std::string> advConnLines(shell::Grid& adv) {
    std::vector<std::string> lines;
    for (int r = 1; r < adv.rowCount(); ++r)
        lines.push_back(platform::trimBlanks(shell::getGridText(adv, r, 0)) + kTabText +
                        platform::trimBlanks(shell::getGridText(adv, r, 1)) + kTabText +
                        platform::trimBlanks(shell::getGridText(adv, r, 2)));
    return lines;
}

// The order matters: the element sides give the volumes, their number sizes the reading of the
// fluids, and the sides are needed again for the connections. The grids are filled only after all
// three reads are accepted, so a false return leaves them untouched. Rows are appended without
// clearing, so a second call would add them again.
bool FluidAdvEditor::load() {
    const fs::path dir = state_.CurCaseDir;
    ElementSides sides;
    if (!shell::acceptReadResult(prompter_, ReadElementSides(dir, sides), kCaption)) return false;
    std::vector<std::string> notes;
    // Not a reason to refuse: the remark joins the others in NOTES, which are shown together once
    // the grids are filled.
    if (!BuildVolumeList(volumes_, sides))
        notes.push_back(
            "A building element names a volume above 8; only volumes 1 to 8 are shown.");
    if (zoneCount() == 0) {
        prompter_.message("MESSAGE", "There are no volumes", Buttons::Ok, Icon::Warning);
        return false;
    }
    FluidTable fluids;
    // Both read results are kept in members because save() needs them, to ask before lines skipped
    // in reading are lost.
    fluidsRead_ = ReadFluids(dir, fluids, zoneCount());
    if (!shell::acceptReadResult(prompter_, fluidsRead_, kCaption)) return false;
    AdvConnTable table;
    advRead_ = ReadAdvConn(dir, table, sides);
    if (!shell::acceptReadResult(prompter_, advRead_, kCaption)) return false;

    for (int c = 0; c < 4; ++c) shell::setGridCell(fluids_, 0, c, kFluidHeadings[c]);
    for (int i = 1; i <= zoneCount(); ++i) {
        const std::string& code = fluids[i][2];
        // Any unknown code falls back to column 1, and the test below tells it from a real 1. A
        // code "5" is shown as air with a note, and pressing OK then writes 1 in its place.
        int column = code == "2" ? 2 : code == "3" ? 3 : 1;
        if (code != "1" && column == 1)
            notes.push_back("Volume " + fluids[i][1] + " has the fluid code \"" + code +
                            "\" in FLUIDS.INP, which is none of 1, 2 and 3; it is shown as air.");
        fluids_.appendRow();
        const int r = fluids_.rowCount() - 1;
        shell::setGridCell(fluids_, r, 0, fluids[i][1]);
        for (int c = 1; c <= 3; ++c) shell::setGridCell(fluids_, r, c, c == column ? "X" : "");
    }

    for (int c = 0; c < 3; ++c) shell::setGridCell(adv_, 0, c, kAdvHeadings[c]);
    const std::vector<AdvPair> pairs = sortedAdvPairs(table);
    // Counts connections, not grid rows: the empty row added below when there are none is left
    // out, so the check and the typing do not treat it as data.
    pairs_ = static_cast<int>(pairs.size());
    for (const AdvPair& p : pairs) {
        adv_.appendRow();
        const int r = adv_.rowCount() - 1;
        shell::setGridCell(adv_, r, 0, p.pair);
        shell::setGridCell(adv_, r, 1, p.distance);
        shell::setGridCell(adv_, r, 2, p.area);
    }
    if (pairs.empty()) adv_.appendRow();  // the grid's one empty row

    if (!notes.empty()) {
        std::string text;
        for (const std::string& n : notes) text += n + "\r";
        prompter_.message(kCaption, text, Buttons::Ok, Icon::Warning);
    }
    typing_.setReplace(true);
    // Cleared last, because filling the grids is not an edit by the user.
    modified_ = false;
    return true;
}

void FluidAdvEditor::chooseFluid(int row, int column) {
    // Clicks arrive here for any cell, so the volume name in column 0 and the headings in row 0
    // are turned away.
    if (row < 1 || row >= fluids_.rowCount() || column < 1 || column > 3) return;
    // Rewrites all three cells, which keeps exactly one "X" in the row. Choosing the fluid already
    // set still counts as a change.
    for (int c = 1; c <= 3; ++c) shell::setGridCell(fluids_, row, c, c == column ? "X" : "");
    modified_ = true;
}

KeyEffect FluidAdvEditor::key(GridKey key, char digit) {
    const KeyEffect effect = typing_.press(adv_, pairs_, key, digit);
    // The flag is only raised here, so a key without effect cannot hide an earlier edit.
    if (effect.changed) modified_ = true;
    return effect;
}

// Goes row by row and stops at the first fault, with one message and its cell selected. With no
// connections the loop does not run and the check passes.
bool FluidAdvEditor::checkAdvConn() {
    for (int r = 1; r <= pairs_; ++r) {
        for (int c = 1; c <= 2; ++c) {
            if (shell::inSingleRange(shell::getGridText(adv_, r, c), kAdvectionRange)) continue;
            prompter_.message(
                "MESSAGE",
                gridRangeMessage(c == 1 ? "Distance must be a value (" : "Area must be a value (",
                                 kAdvectionRange.min, kAdvectionRange.max),
                Buttons::Ok, Icon::Warning);
            shell::selectGridRow(adv_, r, c, kGridVisibleRows);
            return false;
        }
        // The two together as the preparation takes them.
        const std::string area = platform::trimBlanks(shell::getGridText(adv_, r, 2));
        // Runs only after both cells of the row are within range, so the numbers taken from their
        // texts are usable ones. The refusal depends on distance and area together but is shown at
        // the area cell, and its text names the zones of the row.
        if (const auto refusal = runner::advectionWidthRefusal(
                {"", 0, "Area of zones " + platform::trimBlanks(shell::getGridText(adv_, r, 0))},
                area, LeadingNumber(shell::getGridText(adv_, r, 1)), LeadingNumber(area))) {
            prompter_.message("MESSAGE", *refusal, Buttons::Ok, Icon::Warning);
            shell::selectGridRow(adv_, r, 2, kGridVisibleRows);
            return false;
        }
    }
    return true;
}

bool FluidAdvEditor::save() {
    // Both questions come before the first write, so a No to either leaves both files as they
    // were.
    if (!shell::confirmDroppingSkipped(prompter_, advRead_, kCaption) ||
        !shell::confirmDroppingSkipped(prompter_, fluidsRead_, kCaption))
        return false;
    const fs::path dir = state_.CurCaseDir;
    // If this write fails, the fluids are not written and the case is not marked.
    if (!shell::writeCaseFile(prompter_, dir, kAdvConnFile, advConnLines(adv_), kCaption))
        return false;
    const bool fluidsWritten =
        shell::writeCaseFile(prompter_, dir, kFluidsFile, fluidsLines(fluids_), kCaption);
    // ADVCONN.INP has changed either way: every program of the case runs again.
    shell::markCurrentCase(prompter_, state_, {true, true, true, true, true, true});
    // The file now holds just what the grid shows, so its skipped lines are settled. If the fluids
    // fail to be written, a second OK does not ask about the connections again.
    advRead_ = ReadResult{};
    // Leaves modified_ and fluidsRead_ as they were, so cancel() still knows of unsaved edits and
    // the question about skipped fluid lines can come again.
    if (!fluidsWritten) return false;
    fluidsRead_ = ReadResult{};
    modified_ = false;
    // Comes after the writing and has no say in the result: the warning informs, but the editor
    // still closes.
    warnOfWaterZoneFlows();
    return true;
}

void FluidAdvEditor::warnOfWaterZoneFlows() {
    // The fluids as just written, the flows as the forced-ventilation editor
    // left them; a file that cannot be read is named by its editor and the
    // preparation.
    const fs::path dir = state_.CurCaseDir;
    FluidTable fluids;
    if (ReadFluids(dir, fluids, zoneCount()).failed()) return;
    ConnectionList connections;
    // The flows are read against this list, so it has to be built first, from the volumes that
    // load() found.
    BuildConnectionList(volumes_, connections, true);
    ForcedVentTable flows;
    if (ReadForceVent(dir, flows, connections).failed()) return;
    const std::string text = WaterZoneFlowsText(fluids, zoneCount(), flows);
    if (!text.empty())
        prompter_.message(
            kCaption,
            text +
                "\rThe calculation refuses the case until these flows are 0: set them in the "
                "forced-ventilation editor.",
            Buttons::Ok, Icon::Warning);
}

bool FluidAdvEditor::ok() {
    if (!checkAdvConn()) {
        typing_.setReplace(true);
        return false;
    }
    // Saves whether or not anything was edited, so OK on an unchanged case also rewrites both
    // files and marks the case.
    return save();
}

// Saving from the cancel question takes the same path as OK, so values that fail the check are not
// written that way either.
bool FluidAdvEditor::cancel() {
    return shell::cancelEditor(prompter_, modified_, kFluidAdvTitle, [this] { return ok(); });
}

}  // namespace zomar::site
