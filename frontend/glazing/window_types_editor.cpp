/*
 * Keeps the window types of a project in memory and carries out what the user does with them:
 * choosing, adding, deleting, changing panes and rating. The table has a row per type number,
 * while the type shown is unpacked into a grid in which pane rows and gap rows alternate. Changes
 * are made in the grid; storePanes packs it into the row of the type at current_, and writeTypes
 * puts the table into the file. So storePanes has to run before current_ moves to another type.
 * The rating works from the project directory, not from memory, and therefore follows a write.
 */
#include "frontend/glazing/window_types_editor.h"

#include <algorithm>

#include "frontend/glazing/type_names.h"
#include "frontend/model/element_use.h"
#include "frontend/model/elements.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/runner/window_library.h"
#include "frontend/shell/dialogs.h"
#include "frontend/shell/editor_support.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace zomar::glazing {

namespace {

constexpr const char* kItemSeparator = "| ";
constexpr int kWindowNameLength = 30;

// The clamp keeps a damaged or too large count in the file from leading showPanes past the columns
// of a row; text without a number should count as no panes.
int paneCount(const std::string& field) {
    return std::clamp(LeadingInteger(platform::trimBlanks(field)), 0, kMaxPanes);
}

std::string decimals(double value, int places, bool comma) {
    std::string s = platform::fixedText(value, places);
    if (comma) std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

}  // namespace

// The leading zero makes the text order of the items their number order up to 99: "09| A" sorts
// before "10| B", whereas "9| A" would sort after it.
std::string windowTypeItem(int number, const std::string& name) {
    return (number < 10 ? "0" : "") + std::to_string(number) + kItemSeparator + name;
}

// Reads the number back from an item, so "03| Double" gives 3. The items carry the only link from
// a list position to a table row, and the position itself must not be used as a type number.
int windowTypeItemNumber(const std::string& item) {
    return LeadingInteger(StrBefore(item, kItemSeparator));
}

WindowTypesEditor::WindowTypesEditor(AppState& state, Prompter& prompter, WindowRater rater)
    : state_(state),
      prompter_(prompter),
      rater_(std::move(rater)),
      table_(std::make_unique<WndTp>()) {}
WindowTypesEditor::~WindowTypesEditor() = default;

// When the read is refused the list is left as it was. The result is kept in read_ because
// writeTypes needs it before the file is first overwritten.
bool WindowTypesEditor::load() {
    read_ = ReadWindowTypes(state_.CurProjectDir, *table_);
    if (!shell::acceptReadResult(prompter_, read_, kWindowTypesTitle)) return false;
    fillList();
    return true;
}

std::string WindowTypesEditor::caption() const {
    if (current_ < 0) return kWindowTypesTitle;
    return std::string(kWindowTypesTitle) + " (" + items_[static_cast<size_t>(current_)] + ")";
}

// A row outside the grid is ignored and the former one stays current. Gap rows and empty rows are
// accepted here; isPaneRow sorts them out later.
void WindowTypesEditor::setGridRow(int row) {
    if (row >= 0 && row < kPaneRows) gridRow_ = row;
}

// Type numbers may have holes, so the rows are searched by name and an unnamed row counts as free.
// The first type is shown but not rated.
void WindowTypesEditor::fillList() {
    items_.clear();
    for (int n = 1; n <= kMaxWindowTypes; ++n)
        if (!table_->cell[static_cast<size_t>(n)][1].empty())
            items_.push_back(windowTypeItem(n, table_->cell[static_cast<size_t>(n)][1]));
    std::sort(items_.begin(), items_.end());
    clearGrid();
    current_ = items_.empty() ? -1 : 0;
    if (current_ == 0) showPanes(windowTypeItemNumber(items_[0]));
}

void WindowTypesEditor::clearGrid() {
    for (auto& row : grid_) row.fill("");
    numPanes_ = 0;
}

// Lays out pane p (from 0) in row 2p and the gap after it in row 2p + 1. Three panes thus fill
// rows 0, 2 and 4, and their gaps rows 1 and 3. PANES must not exceed kMaxPanes. Only pane rows
// get text in column 0, which is how isPaneRow knows them.
void WindowTypesEditor::setPanes(const std::vector<std::array<std::string, 2>>& panes,
                                 const std::vector<std::array<std::string, 2>>& gaps) {
    clearGrid();
    numPanes_ = static_cast<int>(panes.size());
    for (size_t p = 0; p < panes.size(); ++p) {
        auto& row = grid_[2 * p];
        row[0] = SignedNumberText(static_cast<double>(p + 1));
        row[1] = panes[p][0];
        row[4] = panes[p][1];
        // The last pane has no gap after it, so a surplus gap is dropped.
        if (p + 1 < panes.size() && p < gaps.size()) {
            grid_[2 * p + 1][2] = gaps[p][0];
            grid_[2 * p + 1][3] = gaps[p][1];
        }
    }
}

std::vector<std::array<std::string, 2>> WindowTypesEditor::panes() const {
    std::vector<std::array<std::string, 2>> out;
    for (int p = 0; p < numPanes_; ++p)
        out.push_back({grid_[static_cast<size_t>(2 * p)][1], grid_[static_cast<size_t>(2 * p)][4]});
    return out;
}

// Gives one gap fewer than there are panes, and none for an empty window; gap p lies between panes
// p and p + 1. Each pair is gas, then thickness.
std::vector<std::array<std::string, 2>> WindowTypesEditor::gaps() const {
    std::vector<std::array<std::string, 2>> out;
    for (int p = 0; p + 1 < numPanes_; ++p)
        out.push_back(
            {grid_[static_cast<size_t>(2 * p + 1)][2], grid_[static_cast<size_t>(2 * p + 1)][3]});
    return out;
}

// Unpacks a table row. Pane p (from 1) has its glass in column 4p - 1 and its coating flag in 4p,
// followed by the gap's thickness in 4p + 1 and its gas in 4p + 2. For pane 1 these are columns 3
// to 6, and pane 2 starts at 7.
void WindowTypesEditor::showPanes(int number) {
    const auto& row = table_->cell[static_cast<size_t>(number)];
    std::vector<std::array<std::string, 2>> panes, gaps;
    const int count = paneCount(row[2]);
    for (int p = 1; p <= count; ++p) {
        panes.push_back({platform::trimBlanks(row[static_cast<size_t>(4 * p - 1)]),
                         platform::trimBlanks(row[static_cast<size_t>(4 * p)])});
        if (p < count)
            gaps.push_back({platform::trimBlanks(row[static_cast<size_t>(4 * p + 2)]),
                            platform::trimBlanks(row[static_cast<size_t>(4 * p + 1)])});
    }
    setPanes(panes, gaps);
    gridRow_ = 0;
}

// The reverse of showPanes, for the type at current_; with no type shown it does nothing.
void WindowTypesEditor::storePanes() {
    if (current_ < 0) return;
    const std::string& item = items_[static_cast<size_t>(current_)];
    auto& row = table_->cell[static_cast<size_t>(windowTypeItemNumber(item))];
    row[1] = StrAfter(item, kItemSeparator);
    const auto p = panes();
    const auto g = gaps();
    for (int k = 1; k <= numPanes_; ++k) {
        row[static_cast<size_t>(4 * k - 1)] =
            platform::trimBlanks(p[static_cast<size_t>(k - 1)][0]);
        row[static_cast<size_t>(4 * k)] = platform::trimBlanks(p[static_cast<size_t>(k - 1)][1]);
        // The table has the thickness before the gas and the grid has them the other way round,
        // hence the crossed indices.
        if (k < numPanes_) {
            row[static_cast<size_t>(4 * k + 1)] =
                platform::trimBlanks(g[static_cast<size_t>(k - 1)][1]);
            row[static_cast<size_t>(4 * k + 2)] =
                platform::trimBlanks(g[static_cast<size_t>(k - 1)][0]);
        }
    }
    // Columns of panes beyond this count keep their former text. Readers must go by the count, as
    // showPanes does.
    row[2] = SignedNumberText(numPanes_);
}

// Each line is the type number and then all columns, separated by TABs. Empty columns are written
// too, so that every field keeps its place.
std::vector<std::string> WindowTypesEditor::lines() const {
    std::vector<std::string> out;
    for (int n = 1; n <= kMaxWindowTypes; ++n) {
        const auto& row = table_->cell[static_cast<size_t>(n)];
        if (platform::trimBlanks(row[1]).empty()) continue;
        std::string line = std::to_string(n);
        for (int f = 1; f <= kWndTpColumns; ++f) line += "\t" + row[static_cast<size_t>(f)];
        out.push_back(line);
    }
    return out;
}

// Returns false when the user declines or the file is not written; callers then stop before steps
// that depend on the file.
bool WindowTypesEditor::writeTypes() {
    if (!shell::confirmDroppingSkipped(prompter_, read_, kWindowTypesTitle)) return false;
    if (!shell::writeCaseFile(prompter_, state_.CurProjectDir, kWindowTypesFile, lines(),
                              kWindowTypesTitle))
        return false;
    // The file now holds exactly what the table holds, so what the earlier read reported no longer
    // applies to the next write.
    read_ = ReadResult{};
    shell::markCurrentCase(prompter_, state_, {true, true, true, true, true, true}, true);
    return true;
}

// Fills holes first: with types 1 and 3 present it gives 2. Zero means that no number is free.
int WindowTypesEditor::firstFreeNumber() const {
    for (int n = 1; n <= kMaxWindowTypes; ++n)
        if (table_->cell[static_cast<size_t>(n)][1].empty()) return n;
    return 0;
}

// The shown type is stored and written before the switch, so a refused write leaves it current
// with its panes intact. An index outside the list is ignored.
void WindowTypesEditor::selectItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    storePanes();
    if (!writeTypes()) return;
    clearGrid();
    current_ = index;
    const int number = windowTypeItemNumber(items_[static_cast<size_t>(index)]);
    showPanes(number);
    // The new type is packed and written once more, because rate gives the library builder only
    // the directory and the builder cannot see the table.
    storePanes();
    if (!writeTypes()) return;
    rate(number);
}

// Leaves rating_ and ratedType_ alone unless the rater succeeds.
void WindowTypesEditor::rate(int number) {
    const fs::path dir = state_.CurProjectDir;
    std::string problem;
    const bool written = runner::createWindowLibrary(dir, problem);
    for (int n = 1; n <= kMaxWindowTypes; ++n) {
        const auto& row = table_->cell[static_cast<size_t>(n)];
        // One named type without panes stops the rating of every type, and this message comes
        // before that of a failed write. A type just added and still empty therefore has to get a
        // pane before another can be rated.
        if (!platform::trimBlanks(row[1]).empty() && paneCount(row[2]) == 0) {
            prompter_.message("Message", kPanesMissing, Buttons::Ok, Icon::Warning);
            return;
        }
    }
    if (!written) {
        prompter_.message("Message", "The window library Wndw.Lib cannot be written: " + problem,
                          Buttons::Ok, Icon::Warning);
        return;
    }
    if (!rater_) return;
    const RatingOutcome outcome = rater_(dir, number);
    if (!outcome.ok) {
        prompter_.message("Message", "The window type cannot be rated: " + outcome.message,
                          Buttons::Ok, Icon::Warning);
        return;
    }
    rating_ = {decimals(outcome.uValue, 2, state_.DecimalComma),
               decimals(outcome.gValue, 3, state_.DecimalComma),
               decimals(outcome.directTrans, 3, state_.DecimalComma)};
    // The number is kept with the values so that rating() can tell whether they belong to the type
    // shown.
    ratedType_ = number;
}

// Adds the type to the table and the list only; it reaches the file with the next write.
void WindowTypesEditor::addType() {
    if (items_.size() >= static_cast<size_t>(kMaxWindowTypes)) {
        prompter_.message("MESSAGE",
                          "Maximum number of window types = " + SignedNumberText(kMaxWindowTypes),
                          Buttons::Ok, Icon::Warning);
        return;
    }
    shell::ValueRequest request{"Type name", "", "ADD WINDOW", kWindowNameLength, false, 0, 0};
    const std::string answer = shell::askValue(prompter_, state_, request);
    const std::string name = platform::trimBlanks(answer);
    if (const std::string problem = typeNameProblem(name, kWindowNameLength); !problem.empty()) {
        prompter_.message("Test for spaces in name", problem, Buttons::Ok, Icon::Warning);
        return;
    }
    // An empty answer passes the name test above and ends here without a message.
    if (name.empty()) return;
    for (const std::string& item : items_)
        if (platform::trimBlanks(StrAfter(item, kItemSeparator)) == name) {
            prompter_.message("MESSAGE", "A window with the same name already exists", Buttons::Ok,
                              Icon::Warning);
            return;
        }
    const int n = firstFreeNumber();
    if (n == 0) return;
    // A row counts as free by its name alone, so old text in its other columns is cleared first.
    table_->cell[static_cast<size_t>(n)].fill("");
    table_->cell[static_cast<size_t>(n)][1] = answer;
    const std::string item = windowTypeItem(n, answer);
    items_.push_back(item);
    std::sort(items_.begin(), items_.end());
    // After the sort the new item may stand anywhere, so it is looked up. If it lands at or before
    // the shown type, that type has moved down by one: with types 1 and 3 and type 3 shown, new
    // type 2 takes index 1 and type 3 goes to index 2.
    const int at = static_cast<int>(std::find(items_.begin(), items_.end(), item) - items_.begin());
    // The type shown keeps its panes: they are stored into it before the new
    // type is shown. Nothing is written yet.
    if (current_ >= 0 && at <= current_) ++current_;
    storePanes();
    current_ = at;
    showPanes(n);
}

void WindowTypesEditor::deleteType() {
    if (items_.empty() || current_ < 0) return;
    const int n = windowTypeItemNumber(items_[static_cast<size_t>(current_)]);
    // Surfaces refer to a window by its number, so the use is looked up by number and not by name.
    const ElementUse use = FindElementUse(state_.CurProjectDir,
                                          {kFieldMainWindow, kFieldHoleWindow}, std::to_string(n));
    // A file that cannot be read might hold a reference, so the type is kept.
    if (!use.known()) {
        prompter_.message("MESSAGE",
                          "The file " + use.unreadable +
                              " cannot be read, so the use of the window type is not "
                              "known; it is not deleted.",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    if (use.used) {
        prompter_.message("MESSAGE", "The window is referenced in a surface and can not be deleted",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    // Enter at the question keeps the type: No is its default.
    if (prompter_.ask("DELETE WINDOW",
                      "Do you want to delete the window type" + SignedNumberText(n) + "?",
                      Buttons::YesNo, Icon::Question, Answer::No) == Answer::Yes) {
        // Only this row is emptied. The other types keep their numbers, and with them the
        // references to them stay valid.
        table_->cell[static_cast<size_t>(n)].fill("");
        items_.erase(items_.begin() + current_);
        clearGrid();
        current_ = items_.empty() ? -1 : 0;
        if (current_ == 0) showPanes(windowTypeItemNumber(items_[0]));
    }
    // Runs after a No as well; the shown type is then stored and written with its panes as they
    // stand.
    storePanes();
    writeTypes();
}

bool WindowTypesEditor::isPaneRow(int row) const {
    return row >= 0 && row < kPaneRows && !grid_[static_cast<size_t>(row)][0].empty();
}

// Says whether a pane action may begin. The limit concerns only modes that add a pane. Insert and
// Edit also need a pane row as the current one and are refused without a message; Add appends at
// the end, so any row will do.
bool WindowTypesEditor::startPane(PaneMode mode) {
    if (mode != PaneMode::Edit && numPanes_ >= kMaxPanes) {
        prompter_.message("MESSAGE", "Maximum number of panes = " + SignedNumberText(kMaxPanes),
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    return mode == PaneMode::Add || isPaneRow(gridRow_);
}

// A pane is entered together with the gap before it, so the question is whether there is a pane
// before it. Insert always asks, since the new pane gets a neighbour even in first place.
bool WindowTypesEditor::paneAsksGap(PaneMode mode) const {
    switch (mode) {
        case PaneMode::Add:
            return numPanes_ > 0;
        case PaneMode::Insert:
            return true;
        case PaneMode::Edit:
            break;
    }
    return gridRow_ > 0;
}

PaneForm WindowTypesEditor::paneForm(PaneMode mode) const {
    PaneForm form;
    if (mode != PaneMode::Edit || !isPaneRow(gridRow_)) return form;
    const auto& row = grid_[static_cast<size_t>(gridRow_)];
    form.glass = row[1];
    form.reversed = row[4] == "Yes";
    // The gap before the pane is in the grid row just above: editing pane 2 in row 2 takes gas and
    // thickness from row 1.
    if (gridRow_ > 0) {
        form.gas = grid_[static_cast<size_t>(gridRow_ - 1)][2];
        form.gap = grid_[static_cast<size_t>(gridRow_ - 1)][3];
    }
    return form;
}

// Trimmed here because confirmPane compares these names with trimmed entries for exact equality.
static std::vector<std::string> libraryNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) out.push_back(platform::trimBlanks(n));
    return out;
}

// The library is read at each call, so the choices offered and the later check both follow the
// file as it is at that moment.
std::vector<std::string> WindowTypesEditor::glassNames() const {
    auto glass = std::make_unique<GlassTp>();
    ReadGlassTypes(state_.CurProjectDir, *glass);
    std::vector<std::string> names;
    for (int i = 1; i <= glass->NumGlassTypes; ++i)
        names.push_back(glass->cell[static_cast<size_t>(i)][1]);
    return libraryNames(names);
}

std::vector<std::string> WindowTypesEditor::gasNames() const {
    auto gas = std::make_unique<GasTp>();
    ReadGasTypes(state_.CurProjectDir, *gas);
    std::vector<std::string> names;
    for (int i = 1; i <= gas->NumGasTypes; ++i)
        names.push_back(gas->cell[static_cast<size_t>(i)][1]);
    return libraryNames(names);
}

// Checks the form, then changes the panes in the grid; storing and writing wait for finishPane.
// All complaints are gathered into one message, while FOCUS gets the last field found wrong, so a
// missing glass goes before a missing gas, and that before a bad thickness.
bool WindowTypesEditor::confirmPane(PaneMode mode, const PaneForm& form,
                                    std::optional<PaneField>* focus) {
    // A decimal comma is accepted and stored as a point, so "12,5" goes into the grid as "12.5".
    const std::string glass = platform::trimBlanks(form.glass),
                      gas = platform::trimBlanks(form.gas),
                      gap = FirstCommaToPoint(platform::trimBlanks(form.gap));
    auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
    };
    std::string message;
    std::optional<PaneField> field;
    if (paneAsksGap(mode)) {
        if (!shell::inSingleRange(platform::trimBlanks(form.gap), kGapRange)) {
            message += shell::rangeLine("Thickness must be a value (", kGapRange) +
                       DecimalPointNote(form.gap) + "\r";
            field = PaneField::Text1;
        }
        // A gas is picked from the list of the library.
        if (!listed(gasNames(), gas)) {
            message += "No gastype assigned ";
            field = PaneField::Combo2;
        }
    }
    if (!listed(glassNames(), glass)) {
        message += "No glasstype assigned ";
        field = PaneField::Combo1;
    }
    if (!message.empty()) {
        prompter_.message("MESSAGE", message, Buttons::Ok, Icon::Warning);
        if (focus) *focus = field;
        return false;
    }
    auto p = panes();
    auto g = gaps();
    const std::array<std::string, 2> pane{glass, form.reversed ? "Yes" : "No"};
    const std::array<std::string, 2> newGap{gas, gap};
    const int at = gridRow_ / 2;  // the pane of the current row (0-based)
    switch (mode) {
        case PaneMode::Add:
            if (p.size() >= static_cast<size_t>(kMaxPanes)) return false;
            p.push_back(pane);
            // The first pane brings no gap, which keeps the gaps one fewer than the panes.
            if (p.size() >= 2) g.push_back(newGap);
            break;
        case PaneMode::Edit:
            if (!isPaneRow(gridRow_)) return false;
            p[static_cast<size_t>(at)] = pane;
            if (at > 0) g[static_cast<size_t>(at - 1)] = newGap;
            break;
        case PaneMode::Insert:
            if (!isPaneRow(gridRow_) || p.size() >= static_cast<size_t>(kMaxPanes)) return false;
            // The gap entered joins the new pane to the one before it, or, before
            // pane 1, to the former first pane.
            p.insert(p.begin() + at, pane);
            g.insert(g.begin() + (at > 0 ? at - 1 : 0), newGap);
            break;
    }
    // Inserting N at pane 2 of A-B with gap g gives A, N, B with the new gap first and g second,
    // so g now lies between N and B.
    setPanes(p, g);
    panesChanged();
    return true;
}

// Gives the values only while the rated type is the one shown, and three empty texts otherwise.
// The test for 0 matters because shownType is also 0 when no type is shown.
const std::array<std::string, 3>& WindowTypesEditor::rating() const {
    static const std::array<std::string, 3> none;
    return ratedType_ != 0 && shownType() == ratedType_ ? rating_ : none;
}

int WindowTypesEditor::shownType() const {
    return current_ >= 0 && current_ < static_cast<int>(items_.size())
               ? windowTypeItemNumber(items_[static_cast<size_t>(current_)])
               : 0;
}

// The values no longer describe the changed panes, so they are withdrawn until the type is rated
// again.
void WindowTypesEditor::panesChanged() {
    if (shownType() == ratedType_) ratedType_ = 0;
}

void WindowTypesEditor::finishPane() {
    storePanes();
    writeTypes();
}

// Does nothing on a gap row or an empty row. Deleting the middle one of three panes removes the
// first gap and leaves the second between the remaining two.
void WindowTypesEditor::deletePane() {
    if (numPanes_ == 0 || !isPaneRow(gridRow_)) return;
    auto p = panes();
    auto g = gaps();
    const int at = gridRow_ / 2;
    p.erase(p.begin() + at);
    // The gap before the pane goes with it; the first pane takes the gap after it.
    if (!g.empty()) g.erase(g.begin() + (at > 0 ? at - 1 : 0));
    // gridRow_ is not moved. After the last pane is deleted it points to an empty row, and Edit,
    // Insert and Delete do nothing until a pane row is chosen.
    setPanes(p, g);
    panesChanged();
    finishPane();
}

// The pane test looks at the shown type, and it also refuses when there is no type at all.
bool WindowTypesEditor::ok() {
    if (numPanes_ == 0) {
        prompter_.message("Message", kPanesMissing, Buttons::Ok, Icon::Warning);
        return false;
    }
    storePanes();
    return writeTypes();
}

}  // namespace zomar::glazing
