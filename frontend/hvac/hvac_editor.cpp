/*
 * Holds the state and rules behind the HVAC schedule editor: which table is on screen, which
 * controls are shown or enabled, and when cells move between the grids and the model. readCase
 * finds the volumes and openings, then load takes the grids and reads the schedules; both come
 * before the click methods. The table on screen is named by schedule, volume, kind and period.
 * storeGrids has to save it before one of these changes, and loadGrids then shows the next one.
 * The file is written in clickOk, after the checks.
 */
#include "frontend/hvac/hvac_editor.h"

#include <algorithm>

#include "frontend/model/case_inputs.h"
#include "frontend/model/elements.h"
#include "frontend/model/hvac_file.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/runner/input_check.h"
#include "frontend/shell/editor_support.h"
#include "frontend/shell/hvac_check.h"
#include "platform/text.h"

namespace zomar::hvac {

// The position of a title is its column in the loads grid: the hour in column 0 and eight values
// after it. The literals are split after \xB0 because C is a hexadecimal digit and would otherwise
// be taken into the escape.
const std::array<const char*, 9> kLoadsTitles{"Hour",
                                              "Mp-Heating(W)",
                                              "Heating(\xB0"
                                              "C)",
                                              "Mp-Cooling(W)",
                                              "Cooling(\xB0"
                                              "C)",
                                              "Internal loads(W)",
                                              "Inflow(l/s)",
                                              "Outflow(l/s)",
                                              "Open window(%)"};

namespace {

// The preparation's refusal of the heat-exchanger efficiency EFFICIENCY (an
// empty one is written as 85, anything else must be a whole number from 0
// to 100), in its words; "" when it passes.
std::string efficiencyRefusal(const std::string& efficiency) {
    runner::InputCheck check;
    check.optionalNumber({"", 0, "Heat-exchanger efficiency"}, efficiency, kEfficiencyRange,
                         runner::NumberKind::Whole);
    return check.passed() ? std::string() : check.refusals().front();
}

// The position of an item is the kind itself: clickCombo4 stores the chosen index in CurrentType,
// and kPeriodControls is read with the same number. Both orders must stay in step with
// kWeekendWeekday, kDaily and kMonthly.
const char* const kKindItems[] = {"Weekend/Weekday", "Daily ", "Monthly"};

// The controls that the schedule count enables and disables.
const char* const kScheduleControls[] = {
    "SDcmb",  "Sccmb",  "Rename",     "Combo3",      "Combo4",         "Combo2",
    "Combo5", "Combo6", "CopyVolume", "DAcmb",       "DAcmb6",         "DDcmb",
    "DECmb",  "DDCmb6", "DECmb6",     "Fill_Option", "HVACGRID_Clear", "IDLcheck"};

// The lists and buttons that the openings view disables.
const char* const kSelectionControls[] = {
    "Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6", "CopyVolume", "SAcmb", "SDcmb",
    "Sccmb",  "Rename", "DAcmb",  "DDcmb",  "DECmb",  "DAcmb6", "DDCmb6",     "DECmb6"};

// The period controls of each kind: caption, list and buttons.
const std::vector<std::string> kPeriodControls[] = {
    {"Week", "Combo5"},
    {"Daily", "Combo2", "DAcmb", "DDcmb", "DECmb"},
    {"Monthly", "Combo6", "DAcmb6", "DDCmb6", "DECmb6"}};

std::vector<std::string> trimmedFields(std::vector<std::string> lines);

// A period item's date code, day + 100 x month ("15/4" gives 415).
int dateCode(const std::string& date) {
    return LeadingInteger(StrBefore(date, "/")) + 100 * LeadingInteger(StrAfter(date, "/"));
}

}  // namespace

HvacEditor::HvacEditor(const AppState& state, Prompter& prompter, HvacDialogs& dialogs)
    : state_(state),
      caseDir_(state.CurCaseDir),
      prompter_(prompter),
      dialogs_(dialogs),
      model_(std::make_unique<ScheduleModel>()) {}

HvacEditor::~HvacEditor() = default;

// ---------------------------------------------------------------- opening

bool HvacEditor::readCase() {
    auto elements = std::make_unique<ElementTable>();
    // A SURFACE.INP that is there but cannot be read is not a case without volumes.
    if (!shell::acceptReadResult(prompter_, ReadSurfaces(caseDir_, *elements), kEditorTitle))
        return false;
    auto sides = std::make_unique<ElementSides>();
    ReadElementSides(caseDir_, *sides);
    VolumeList list;
    if (!BuildVolumeList(list, *sides)) {
        prompter_.message(kEditorTitle,
                          "An element of the case faces a volume above " +
                              std::to_string(kMaxVolumes) + "; a case has at most " +
                              std::to_string(kMaxVolumes) + " volumes.",
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    volumes_ = list.count;

    // Openings between volumes: elements of shape 2 (a rectangle with a
    // hole) with a volume on both sides; a pair is two different volumes.
    for (auto& row : OpeningPairs) row.fill(0);
    // Records count from 1. A pair is entered with the smaller volume first, so an opening with
    // front 3 and back 1 marks [1][3], and several openings between the same two volumes give one
    // pair. The limits on front and back keep the indices inside the table.
    for (int i = 1; i <= elements->ElementCount; ++i) {
        const ElementRecord& e = elements->ElementData[static_cast<size_t>(i)];
        const int shape = LeadingInteger(e[kFieldShape]);
        const int front = LeadingInteger(e[kFieldFront]), back = LeadingInteger(e[kFieldBack]);
        if (shape == 2 && front > 0 && back > 0 && front != back && front <= kMaxVolumes &&
            back <= kMaxVolumes)
            OpeningPairs[static_cast<size_t>(std::min(front, back))]
                        [static_cast<size_t>(std::max(front, back))] = 1;
    }
    // The pairs come out ordered by first and then second volume, and pair m is shown in column m
    // + 1 of the openings grid. storeGrids counts the same pairs through forEachPair, so both
    // orders must agree or values land in the wrong opening.
    pairs_.clear();
    for (int a = 1; a < kMaxVolumes; ++a)
        for (int b = a + 1; b <= kMaxVolumes; ++b)
            if (OpeningPairs[static_cast<size_t>(a)][static_cast<size_t>(b)] > 0)
                pairs_.push_back({a, b});

    if (volumes_ < 1) {
        prompter_.message(kEditorTitle, "There are no volumes ", Buttons::Ok, Icon::Warning);
        return false;
    }
    return true;
}

int HvacEditor::fillGridColumns() const {
    // One fill grid serves both views, so it is made wide enough for the larger: 3 opening columns
    // still give 10, while 12 give 14. fillColumns tells how many of them the current view uses.
    return std::max(10, 2 + openingColumns());
}

bool HvacEditor::load(Grids grids) {
    // Must follow readCase, since volumes_ is passed to the reader. FormReady stays false until
    // the end, and after a failed read, so that clickOption1 does nothing before the tables are
    // there.
    grids_.emplace(grids);
    FormReady = false;
    NewEntry = false;
    controls_.clear();
    show("HVACGRID2", false);
    show("SHlab2", false);
    show("Option1_0", false);
    // These calls write to the model's settings as well as to the controls. They stand before the
    // read because after it they would replace the values of the file.
    clickOption2(1);
    clickOption3(0);
    try {
        readHvacCal(caseDir_, *model_, volumes_, HvacReadRules::Editor);
    } catch (const HvacFileError& e) {
        prompter_.message(kEditorTitle,
                          std::string(e.what()) +
                              "\r\rThe schedules are not opened, so that the file stays as it is.",
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    clickOption2(model_->settings.heatExchanger ? 1 : 0);
    view_ = 0;
    show("SHlab1", true);
    if (volumes_ == 1) {
        show("Option1_0", false);
        show("Option1_1", false);
    }
    showSelection();
    FormReady = true;
    // The lines are kept as the model would write them, not as the file had them, so differences
    // that come from reading alone do not count as changes of the user.
    openedLines_ = trimmedFields(hvacCalLines(*model_));
    openedActive_ = model_->Active_Schedule;
    return true;
}

// ---------------------------------------------------------------- control states

void HvacEditor::setControl(const std::string& name, bool visible, bool enabled) {
    controls_[name] = {visible, enabled};
}
void HvacEditor::show(const std::string& name, bool visible) {
    controls_[name].visible = visible;
}
void HvacEditor::enable(const std::string& name, bool enabled) {
    controls_[name].enabled = enabled;
}

ControlState HvacEditor::control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? ControlState{} : it->second;
}

// Combo1 and SAcmb are not in the list, so a first schedule can still be added while the others
// are off. Option1_1 is switched on provisionally; the callers go on to updateOpeningsOption,
// which sets its final state.
void HvacEditor::setControlStates(bool on) {
    for (const char* name : kScheduleControls) enable(name, on);
    enable("Option1_0", Active_Row_Combo3 < 2);
    enable("Option1_1", true);
}

void HvacEditor::showPeriodControls(int kind) {
    for (int k = 0; k < 3; ++k)
        for (const std::string& name : kPeriodControls[k]) show(name, k == kind);
}

// The openings grid is offered for the first volume's first table only:
// the thermal program takes the openings between volumes from there.
void HvacEditor::updateOpeningsOption() {
    if (view_ != 0) return;
    // The number is 1 for Weekend and for the first daily or monthly period; with no period it is
    // 0, which turns the button off.
    const int number = CurrentType == kWeekendWeekday ? weekNumber_ : periodNumber(CurrentType);
    enable("Option1_1", Active_Row_Combo3 == 1 && number == 1);
}

std::string HvacEditor::takeFocusRequest() {
    std::string f;
    f.swap(focus_);
    return f;
}

std::vector<std::string> HvacEditor::periodItems(int kind) const {
    std::vector<std::string> items;
    if (CurrentSchedule < 1 || kind == kWeekendWeekday) return items;
    const VolumeOperation& op = model_->volume(CurrentSchedule, Active_Row_Combo3);
    for (int p = 1; p <= op.PeriodCount[static_cast<size_t>(kind)]; ++p) {
        // Bounds 1 and 2 hold the first and the last date: 15/4 and 30/9 give 15/4-30/9.
        // dayPeriods takes the items apart again at the hyphen, so the two must keep to the same
        // form.
        const auto& b = op.PeriodBounds[static_cast<size_t>(periodSlot(kind, p))];
        items.push_back(platform::trimBlanks(b[1]) + "-" + platform::trimBlanks(b[2]));
    }
    return items;
}

std::vector<std::string> HvacEditor::listItems(const std::string& list) const {
    std::vector<std::string> items;
    if (list == "Combo1") {
        for (int s = 1; s <= model_->Number_Schedules; ++s)
            items.push_back(model_->schedule(s).name);
    } else if (list == "Combo3") {
        for (int v = 1; v <= model_->Number_Volumes; ++v)
            items.push_back("Volume: " + SignedNumberText(v));
    } else if (list == "Combo4") {
        items.assign(std::begin(kKindItems), std::end(kKindItems));
    } else if (list == "Combo5") {
        items = {"Weekend", "Weekday"};
    } else if (list == "Combo2") {
        items = periodItems(kDaily);
    } else if (list == "Combo6") {
        items = periodItems(kMonthly);
    }
    return items;
}

// List positions count from 0 but schedules, volumes and periods from 1, so number 0, no choice,
// becomes -1. CurrentType already counts from 0.
int HvacEditor::listIndex(const std::string& list) const {
    if (list == "Combo1") return CurrentSchedule - 1;
    if (list == "Combo3") return Active_Row_Combo3 - 1;
    if (list == "Combo4") return CurrentType;
    if (list == "Combo5") return weekNumber_ - 1;
    if (list == "Combo2") return dailyNumber_ - 1;
    if (list == "Combo6") return monthlyNumber_ - 1;
    return -1;
}

int& HvacEditor::periodNumber(int kind) {
    return kind == kDaily ? dailyNumber_ : kind == kMonthly ? monthlyNumber_ : weekNumber_;
}

// gridsTakeInput and loadGrids treat a slot below 1 as no table, so a daily or monthly number of 0
// must not lead to a positive slot.
int HvacEditor::currentSlot() const {
    switch (CurrentType) {
        case kWeekendWeekday:
            return periodSlot(kWeekendWeekday, weekNumber_);
        case kDaily:
            return periodSlot(kDaily, dailyNumber_);
        default:
            return periodSlot(kMonthly, monthlyNumber_);
    }
}

bool HvacEditor::gridsTakeInput() const {
    return CurrentSchedule >= 1 && currentSlot() > 0;
}

// ---------------------------------------------------------------- display

void HvacEditor::showSelection() {
    // The grids are emptied first because loadGrids leaves them as they are when the selection has
    // no table, as with a daily volume without periods.
    setupGrids(true);
    Active_Row_Combo3 = 1;
    weekNumber_ = 1;
    dailyNumber_ = monthlyNumber_ = 0;
    if (model_->Number_Schedules == 0) {
        CurrentSchedule = 0;
        CurrentType = kWeekendWeekday;
        showPeriodControls(kWeekendWeekday);
        setControlStates(false);
    } else {
        setControlStates(true);
        CurrentSchedule = model_->Active_Schedule;
        const VolumeOperation& op = model_->volume(CurrentSchedule, 1);
        CurrentType = op.PeriodType;
        showPeriodControls(CurrentType);
        // Daily and monthly volumes open on their last period.
        if (CurrentType != kWeekendWeekday)
            periodNumber(CurrentType) = op.PeriodCount[static_cast<size_t>(CurrentType)];
        loadGrids(selection());
    }
    updateOpeningsOption();
}

// Opens the first period of a kind for the schedule and volume already chosen. KIND must equal
// CurrentType, because currentSlot goes by CurrentType. The table shown before must have been
// stored or given up, as its cells are overwritten here.
void HvacEditor::periodPanel(int kind) {
    showPeriodControls(kind);
    if (kind == kWeekendWeekday) {
        weekNumber_ = 1;
    } else {
        const int count = CurrentSchedule < 1 ? 0
                                              : model_->volume(CurrentSchedule, Active_Row_Combo3)
                                                    .PeriodCount[static_cast<size_t>(kind)];
        periodNumber(kind) = count > 0 ? 1 : 0;
    }
    if (gridsTakeInput())
        loadGrids(selection());
    else
        setupGrids(true);
    updateOpeningsOption();
}

// ---------------------------------------------------------------- grids

int HvacEditor::fillColumns() const {
    // Two hour fields, first and last, come before the value columns: 2 + 8 for the loads, 2 +
    // openingColumns() for the openings. Column j of the fill grid therefore belongs to column j -
    // 1 of the grid it fills.
    return view_ == 0 ? 10 : 2 + openingColumns();
}

std::vector<int> HvacEditor::fillWidths() const {
    std::vector<int> w{kFillHourWidth, kFillHourWidth};
    if (view_ == 0)
        w.insert(w.end(), kLoadsWidths.begin() + 1, kLoadsWidths.end());
    else
        w.insert(w.end(), static_cast<size_t>(openingColumns()), kOpeningWidth);
    return w;
}

void HvacEditor::clearGrid(shell::Grid& grid) {
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c) grid.setCell(r, c, "");
}

void HvacEditor::writeHours(shell::Grid& grid) {
    for (int h = 1; h <= kHours; ++h) grid.setCell(h, 0, std::to_string(h));
}

// While busy_ is above zero, userMovedCell ignores what the grids report, so writing cells here is
// not taken for a move of the user. It is a counter rather than a flag, so such stretches may
// nest.
void HvacEditor::setupGrids(bool clear) {
    ++busy_;
    shell::Grid &loads = grids_->loads, &openings = grids_->openings, &fill = grids_->fill;
    if (clear) {
        clearGrid(openings);
        clearGrid(loads);
        clearGrid(fill);
    }
    // Only the grid of the current view gets its titles and hours. A clear in the loads view
    // leaves the openings grid without titles until clickOption1 switches to it and calls this
    // method again.
    if (view_ == 0) {
        for (int c = 0; c < static_cast<int>(kLoadsTitles.size()); ++c)
            loads.setCell(0, c, kLoadsTitles[static_cast<size_t>(c)]);
        writeHours(loads);
    } else {
        openings.setCell(0, 0, "Hour");
        for (size_t m = 0; m < pairs_.size(); ++m)
            openings.setCell(0, static_cast<int>(m) + 1,
                             std::to_string(pairs_[m][0]) + "-" + std::to_string(pairs_[m][1]));
        writeHours(openings);
    }
    show("HVACGRID1", view_ == 0);
    show("HVACGRID2", view_ == 1);
    --busy_;
}

// Writes the cells on screen into the model at the place AT names. CurrentType is read as well, so
// this has to run before the schedule, volume, period or kind changes; otherwise the table lands
// under the new choice. With CLEAR the grids are emptied afterwards.
void HvacEditor::storeGrids(Selection at, bool clear) {
    if (at.schedule >= 1 && at.volume >= 1) {
        VolumeOperation& op = model_->volume(at.schedule, at.volume);
        if (at.slot >= 1) {
            HourTable& table = op.HourlyValues(at.slot);
            for (int h = 1; h <= kHours; ++h) {
                for (int c = 1; c <= kLoadColumns; ++c)
                    table.at(h, c) = platform::trimBlanks(grids_->loads.cell(h, c));
                // m counts just the pairs that have an opening, which gives the column of the
                // openings grid. With openings 1-2 and 2-3 among three volumes, 1-2 comes from
                // column 1, 1-3 is emptied and 2-3 comes from column 2.
                int m = 0;
                forEachPair(volumes_, [&](int a, int b, int) {
                    std::string& cell = table.at(h, openingColumn(a, b));
                    // An opening left empty stays empty: closed, as the preparation writes it.
                    cell = OpeningPairs[static_cast<size_t>(a)][static_cast<size_t>(b)] > 0
                               ? platform::trimBlanks(grids_->openings.cell(h, ++m))
                               : std::string();
                });
            }
        }
        // The kind is kept even when it has no period and so no table.
        op.PeriodType = CurrentType;
    }
    setupGrids(clear);
}

// Fills both hourly grids whatever the view, so that clickOption1 can switch without reading the
// model again. Without a table it returns early and the old cells remain; a caller that may meet
// this has to empty the grids itself.
void HvacEditor::loadGrids(Selection at) {
    if (at.schedule < 1 || at.slot < 1 || at.volume < 1) return;
    ++busy_;
    const HourTable& table = model_->table(at.schedule, at.volume, at.slot);
    for (int h = 1; h <= kHours; ++h) {
        grids_->loads.setCell(h, 0, std::to_string(h));
        for (int c = 1; c <= kLoadColumns; ++c) grids_->loads.setCell(h, c, table.at(h, c));
        for (size_t m = 0; m < pairs_.size(); ++m)
            grids_->openings.setCell(h, static_cast<int>(m) + 1,
                                     table.at(h, openingColumn(pairs_[m][0], pairs_[m][1])));
    }
    --busy_;
}

// Works on the screen alone; the model takes over the empty cells at the next storeGrids.
// clearGrid wipes row 0 as well, so the titles are saved and put back.
void HvacEditor::clearGrids() {
    ++busy_;
    for (shell::Grid* grid : {&grids_->loads, &grids_->openings}) {
        std::vector<std::string> titles;
        for (int c = 0; c < grid->columnCount(); ++c) titles.push_back(grid->cell(0, c));
        clearGrid(*grid);
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setCell(0, c, titles[static_cast<size_t>(c)]);
        writeHours(*grid);
    }
    clearGrid(grids_->fill);
    --busy_;
}

bool HvacEditor::checkGrid(GridId id) {
    shell::Grid& grid = id == Loads      ? grids_->loads
                        : id == Openings ? grids_->openings
                                         : grids_->fill;
    // The fill row is checked by the rules of the grid it feeds, so its kind depends on the view.
    const shell::HvacGridKind kind = id == Loads      ? shell::HvacGridKind::Loads
                                     : id == Openings ? shell::HvacGridKind::Openings
                                     : view_ == 0     ? shell::HvacGridKind::LoadsFill
                                                      : shell::HvacGridKind::OpeningsFill;
    ++busy_;
    // The position is noted because the check may move the current cell. After a failure the cell
    // stays where the check left it, and focus_ names the grid for takeFocusRequest.
    const int row = grid.currentRow(), column = grid.currentColumn();
    const bool ok = shell::checkHvacGridValue(grid, kind, {1, openingColumns()}, prompter_);
    if (ok)
        grid.setCurrent(row, column);  // a passing check leaves the user where he was
    else
        focus_ = id == Loads ? "HVACGRID1" : id == Openings ? "HVACGRID2" : "HVACGRID1_Fill";
    --busy_;
    return ok;
}

bool HvacEditor::keyDown(GridId id, KeyPress key) {
    shell::Grid& grid = id == Loads      ? grids_->loads
                        : id == Openings ? grids_->openings
                                         : grids_->fill;
    KeyTarget target;
    target.fillRow = id == Fill;
    target.takesInput = gridsTakeInput();
    // Home and End skip the hour column of the hourly grids, while the fill grid starts at column
    // 0 with its first hour. Its last column comes from fillColumns, since the grid may be wider
    // than the view uses: End goes to column 9 in the loads view.
    target.firstColumn = id == Fill ? 0 : 1;
    target.lastColumn = id == Fill ? fillColumns() - 1 : grid.columnCount() - 1;
    // The handler may move the current cell; without busy_ userMovedCell could take that for a
    // move of the user and empty a fill cell.
    ++busy_;
    const bool used = editCellByKey(grid, target, key, NewEntry);
    --busy_;
    return used;
}

void HvacEditor::userMovedCell(GridId id) {
    if (busy_ > 0 || !gridsTakeInput()) return;
    // A cell the user moves to, by a click or a key, takes a new entry: the
    // next character typed replaces its text, as in a spreadsheet.
    NewEntry = true;
    if (id != Fill) return;
    // Choosing a fill cell starts a new entry there.
    shell::Grid& fill = grids_->fill;
    const int column = fill.currentColumn();
    if (fill.currentRow() == 1 && column >= 0 && column < fill.columnCount())
        fill.setCell(1, column, "");
}

void HvacEditor::fillIn() {
    shell::Grid& fill = grids_->fill;
    shell::Grid& target = view_ == 0 ? grids_->loads : grids_->openings;
    // Example: hours 8 and 18 with 21 in fill column 3 write 21 to column 2, Heating, of rows 8 to
    // 18 in the loads view. A range that leaves 1 to 24 changes nothing, and one whose first hour
    // is above its last runs no pass of the loop.
    const int first = LeadingInteger(fill.cell(1, 0)), last = LeadingInteger(fill.cell(1, 1));
    if (!(first > 0 && last < 25)) return;
    ++busy_;
    for (int r = first; r <= last; ++r) {
        target.setCell(r, 0, std::to_string(r));
        for (int j = 2; j < fillColumns() && j - 1 < target.columnCount(); ++j) {
            const std::string text = fill.cell(1, j);
            // A blank fill cell leaves its column alone; emptying the column takes an X, large or
            // small.
            if (platform::trimBlanks(text).empty()) continue;
            const bool clears = text.find_first_of("xX") != std::string::npos;
            target.setCell(r, j - 1, clears ? std::string() : text);
        }
    }
    --busy_;
}

void HvacEditor::clickFill() {
    if (checkGrid(Fill)) fillIn();
}

void HvacEditor::clickClear() {
    clearGrids();
}

void HvacEditor::clickHelp() {
    dialogs_.help(kHelpHvac);
}

// ---------------------------------------------------------------- view switch and settings

void HvacEditor::clickOption1(int element) {
    if (!FormReady || element == view_ || (element != 0 && element != 1)) return;
    // The grid being left is checked first; a bad cell keeps the view.
    if (!checkGrid(element == 1 ? Loads : Openings)) return;
    view_ = element;
    const bool loads = view_ == 0;
    setControl("Command1", loads, loads);
    // The lists are locked in the openings view so that schedule, volume and period stay the ones
    // the openings were loaded with; clickOk stores both grids under one selection.
    for (const char* name : kSelectionControls) enable(name, loads);
    // OK and Cancel stay in both views: the form can be closed from either.
    for (const char* name : {"HVACGRID_Clear", "IDLcheck", "ILDName", "IDLChecktext", "SHlab1"})
        show(name, loads);
    show("SHlab2", !loads);
    setControl("Option1_0", !loads, !loads);
    setControl("Option1_1", loads, loads);
    if (loads) {
        // Back in the loads view the controls follow the schedules again.
        if (model_->Number_Schedules == 0) setControlStates(false);
        updateOpeningsOption();
    }
    ++busy_;
    // The fill columns mean something else in the other view, so old entries must not stay to be
    // filled in there.
    clearGrid(grids_->fill);
    --busy_;
    setupGrids(false);
}

void HvacEditor::clickOption2(int element) {
    if (element != 0 && element != 1) return;
    // Turning the heat exchanger off only hides its fields; the efficiency and the bypass choice
    // stay in the settings, and checkInput still looks at the efficiency.
    model_->settings.heatExchanger = element == 1;
    for (const char* name : {"ByPassframe", "Leff", "Lval", "Lper"}) show(name, element == 1);
}

void HvacEditor::clickOption3(int element) {
    if (element == 0 || element == 1) model_->settings.bypass = element == 1;
}

void HvacEditor::clickIDLcheck(bool checked) {
    CaseSettings& set = model_->settings;
    set.loadsFromFile = checked;
    set.loadFile.clear();
    if (!checked) return;
    const std::optional<std::string> file = prompter_.chooseFile(
        "Internal loads", caseDir_.string(), "Internal loads (*.[iI][lL][dD])", false);
    if (!file) {
        set.loadsFromFile = false;
        return;
    }
    // A file of the case folder is kept by its name alone: the programs and
    // the check look for a relative name in the case folder, so a copy of the
    // case uses its own copy of the file and not the original's.
    std::error_code ec;
    // With an error code fs::equivalent gives false instead of throwing, and the path is then kept
    // whole. For the case folder /cases/a the choice /cases/a/use.ild is kept as use.ild, while
    // /cases/b/use.ild keeps its folder.
    const fs::path chosen(*file);
    set.loadFile = chosen.is_absolute() && fs::equivalent(chosen.parent_path(), caseDir_, ec)
                       ? chosen.filename().string()
                       : *file;
}

// ---------------------------------------------------------------- OK and Cancel

bool HvacEditor::checkInput() {
    const CaseSettings& set = model_->settings;
    std::string message;
    auto refuse = [&](const char* field) {
        prompter_.message(kCheckTitle, message, Buttons::Ok, Icon::Warning);
        focus_ = field;
        return false;
    };
    if (set.loadsFromFile) {
        const std::string name = platform::trimBlanks(set.loadFile);
        if (name.empty()) message += "No ILD file given !\r";
        if (ToLowerText(name).find(".ild") == std::string::npos) {
            message += "No ILD type file given !\r";
        } else {
            const fs::path path(name);
            if (!FileExists(path.is_relative() ? caseDir_ / path : path))
                message += "The ILD file " + name + " does not exist !\r";
        }
        if (!message.empty()) return refuse("ILDName");
        // With the loads from a file the time interval is not checked; the
        // efficiency is, by the rule without a file: the preparation refuses
        // any other value, so the program could never run with it.
        if (const std::string refused = efficiencyRefusal(set.efficiency); !refused.empty()) {
            message += refused + "\r";
            return refuse("Lval");
        }
        return true;
    }
    // This looks at the kind on screen alone, through its period list; checkPeriods later covers
    // the other volumes and schedules.
    if ((CurrentType == kDaily && periodItems(kDaily).empty()) ||
        (CurrentType == kMonthly && periodItems(kMonthly).empty())) {
        message += "Time interval is missing\r";
        return refuse("Combo4");
    }
    const std::string efficiency = platform::trimBlanks(set.efficiency);
    // The tests go from coarse to fine and just the first that fails speaks: 8.5 is not made of
    // digits, 120 is above the range, and what passes both is tried against the preparation's
    // rule. An empty field passes.
    if (!IsDigitsOrEmpty(efficiency))
        message += "Efficiency hould be an integer value\r";
    else if (!efficiency.empty() && LeadingNumber(efficiency) > kEfficiencyRange.max)
        message += "Efficiency should be a value (0 - 100)\r";
    else if (const std::string refused = efficiencyRefusal(efficiency); !refused.empty())
        message += refused + "\r";  // digits the preparation reads otherwise ("080")
    if (!message.empty()) return refuse("Lval");
    return true;
}

// Every volume of every schedule whose kind is daily or monthly has a period.
bool HvacEditor::checkPeriods() {
    std::string message;
    for (int s = 1; s <= model_->Number_Schedules; ++s)
        for (int v = 1; v <= volumes_; ++v) {
            const VolumeOperation& op = model_->volume(s, v);
            // The kind chosen on screen reaches the model only in storeGrids, which clickOk calls
            // after this check, so for the volume shown CurrentType is used instead of the stored
            // kind.
            const int kind =
                s == CurrentSchedule && v == Active_Row_Combo3 ? CurrentType : op.PeriodType;
            if (kind != kWeekendWeekday && op.PeriodCount[static_cast<size_t>(kind)] == 0)
                message += "Volume " + std::to_string(v) + " of schedule " +
                           platform::trimBlanks(model_->schedule(s).name) +
                           (kind == kDaily ? " has no daily operating period\r"
                                           : " has no monthly operating period\r");
        }
    if (message.empty()) return true;
    prompter_.message(kCheckTitle, message, Buttons::Ok, Icon::Warning);
    focus_ = "Combo4";
    return false;
}

bool HvacEditor::clickOk() {
    // Both checks run before either result is used, so the user learns of bad settings and of a
    // bad cell in one go. The periods are checked only after these pass.
    const bool input = checkInput();
    const bool grid = checkGrid(Loads) && (view_ == 0 || checkGrid(Openings));
    if (!input || !grid || !checkPeriods()) return false;
    const Selection at = selection();
    // The order matters: the screen goes into the model, then the active schedule is set and the
    // model completed, and only then are the lines made from it.
    storeGrids(at, true);
    model_->Active_Schedule = CurrentSchedule;
    completeForWriting(*model_);
    // storeGrids has emptied the grids, so a failed write has to bring the table back. The case is
    // marked only once the file is written.
    if (!shell::writeCaseFile(prompter_, caseDir_, kHvacFile, hvacCalLines(*model_),
                              kEditorTitle)) {
        loadGrids(at);  // the table stays on screen
        return false;
    }
    shell::markCurrentCase(prompter_, state_, {false, false, false, false, false, true});
    return true;
}

namespace {

// The lines with every field trimmed: a cell of one blank and an empty
// cell mean the same.
std::vector<std::string> trimmedFields(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        std::string out;
        size_t start = 0;
        // Cuts the line at its tabs and puts the same number of tabs back, so a field added or
        // lost still shows as a difference.
        for (;;) {
            const size_t tab = line.find(kTab, start);
            out += platform::trimBlanks(
                line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            out += kTab;
            start = tab + 1;
        }
        line = std::move(out);
    }
    return lines;
}

}  // namespace

bool HvacEditor::changedSinceOpening() {
    // The cells on screen and the kind chosen go into the model first, or edits of the current
    // table would be missed. The grids are not cleared because the editor may stay open.
    storeGrids(selection(), false);
    const int active = model_->Active_Schedule;
    model_->Active_Schedule = openedActive_;  // choosing a schedule alone is no change
    const bool changed = trimmedFields(hvacCalLines(*model_)) != openedLines_;
    model_->Active_Schedule = active;
    return changed;
}

bool HvacEditor::clickCancel() {
    return shell::cancelEditor(prompter_, changedSinceOpening(), "", [this] { return clickOk(); });
}

// ---------------------------------------------------------------- selection

bool HvacEditor::leaveSelection(int index, int current) {
    // Choosing the current item again must stop here, because the store below empties the grids
    // and the callers reload only after true. The callers change their numbers only afterwards,
    // since the cells are stored under the selection still named.
    if (index == current) return false;
    if (!checkGrid(Loads)) return false;
    storeGrids(selection(), true);
    return true;
}

void HvacEditor::clickCombo1(int index) {
    if (index < 0 || index >= model_->Number_Schedules ||
        !leaveSelection(index, CurrentSchedule - 1))
        return;
    CurrentSchedule = model_->Active_Schedule = index + 1;
    Active_Row_Combo3 = 1;
    CurrentType = model_->volume(CurrentSchedule, 1).PeriodType;
    periodPanel(CurrentType);
}

void HvacEditor::clickCombo3(int index) {
    if (index < 0 || index >= model_->Number_Volumes ||
        !leaveSelection(index, Active_Row_Combo3 - 1))
        return;
    Active_Row_Combo3 = index + 1;
    // The kind belongs to the volume, so it changes with it. Without a schedule no volume is read
    // and the kind falls back to 0, the first item of Combo4.
    CurrentType =
        CurrentSchedule >= 1 ? model_->volume(CurrentSchedule, Active_Row_Combo3).PeriodType : 0;
    periodPanel(CurrentType);
}

void HvacEditor::clickCombo4(int index) {
    if (index < 0 || index > 2 || !leaveSelection(index, CurrentType)) return;
    // The new kind is held in CurrentType alone until the next storeGrids writes it; the store
    // just done recorded the old kind.
    CurrentType = index;
    periodPanel(CurrentType);
}

void HvacEditor::clickCombo5(int index) {
    if (index < 0 || index > 1 || !leaveSelection(index, weekNumber_ - 1)) return;
    weekNumber_ = index + 1;
    loadGrids(selection());
    updateOpeningsOption();
}

void HvacEditor::choosePeriod(int kind, int index) {
    // A reference to the kind's own period number. leaveSelection stores the cells under the old
    // number, and only then is it moved on, so the two tables do not mix.
    int& number = periodNumber(kind);
    if (index < 0 || index >= static_cast<int>(periodItems(kind).size()) ||
        !leaveSelection(index, number - 1))
        return;
    number = index + 1;
    loadGrids(selection());
    updateOpeningsOption();
}

void HvacEditor::clickCombo2(int index) {
    choosePeriod(kDaily, index);
}
void HvacEditor::clickCombo6(int index) {
    choosePeriod(kMonthly, index);
}

// ---------------------------------------------------------------- schedules and volumes

void HvacEditor::clickSAcmb() {
    if (model_->Number_Schedules >= kMaxSchedules) {
        prompter_.message(kEditorTitle, "Max number of schedules reached ", Buttons::Ok,
                          Icon::Warning);
        return;
    }
    // Stored without clearing, so a cancelled dialog leaves the table on screen.
    storeGrids(selection(), false);
    const std::optional<std::string> name = dialogs_.addSchedule();
    if (!name) return;
    const int n = ++model_->Number_Schedules;
    freeSchedule(*model_, n);
    model_->schedule(n).name = platform::trimBlanks(*name);
    CurrentSchedule = model_->Active_Schedule = n;
    Active_Row_Combo3 = 1;
    setControlStates(true);
    CurrentType = model_->volume(n, 1).PeriodType;
    showPeriodControls(CurrentType);
    weekNumber_ = 1;
    dailyNumber_ = monthlyNumber_ = 0;
    setupGrids(true);
    updateOpeningsOption();
}

void HvacEditor::clickSccmb() {
    if (model_->Number_Schedules == 0 || model_->Number_Schedules >= kMaxSchedules) {
        prompter_.message(kEditorTitle, "Max number of schedules reached ", Buttons::Ok,
                          Icon::Warning);
        return;
    }
    // The cells on screen go into the model before the copy is made, so that the copy has them
    // too.
    storeGrids(selection(), false);
    const std::optional<std::string> name =
        dialogs_.copySchedule(model_->schedule(CurrentSchedule).name);
    if (!name) return;
    const int n = ++model_->Number_Schedules;
    // The copy takes every period and every hourly value, openings included.
    model_->schedule(n).volumes = model_->schedule(CurrentSchedule).volumes;
    model_->schedule(n).name = platform::trimBlanks(*name);
    // Volume, kind and period stay as they are and the copy holds the same values, so the grids
    // need no reload.
    CurrentSchedule = model_->Active_Schedule = n;
}

void HvacEditor::clickRename() {
    if (CurrentSchedule < 1) return;
    const std::optional<std::string> name = dialogs_.renameSchedule();
    if (name && !platform::trimBlanks(*name).empty())
        model_->schedule(CurrentSchedule).name = platform::trimBlanks(*name);
}

// The later schedules move down one place: deleting 2 of 4 puts 3 in place 2 and 4 in place 3,
// frees place 4 and leaves a count of 3. The caller has to choose the current and the active
// schedule again.
void HvacEditor::deleteSchedule(int k) {
    const int n = model_->Number_Schedules;
    for (int s = k + 1; s <= n; ++s) model_->schedule(s - 1) = model_->schedule(s);
    freeSchedule(*model_, n);
    model_->Number_Schedules = n - 1;
}

void HvacEditor::clickSDcmb() {
    if (model_->Number_Schedules == 0 || CurrentSchedule < 1) return;
    if (prompter_.ask(kEditorTitle,
                      "Do you want to delete the schedule " +
                          platform::trimBlanks(model_->schedule(CurrentSchedule).name) + " ?",
                      Buttons::YesNo, Icon::Question, Answer::No) != Answer::Yes)
        return;
    // The table on screen belongs to the deleted schedule and is dropped.
    deleteSchedule(CurrentSchedule);
    CurrentSchedule = model_->Active_Schedule = model_->Number_Schedules;
    if (model_->Number_Schedules == 0) setControlStates(false);
    Active_Row_Combo3 = 1;
    CurrentType = CurrentSchedule >= 1 ? model_->volume(CurrentSchedule, 1).PeriodType : 0;
    periodPanel(CurrentType);
}

void HvacEditor::clickCopyVolume() {
    if (CurrentSchedule < 1 || model_->Number_Volumes < 1) return;
    VolumeOperation& source = model_->volume(CurrentSchedule, Active_Row_Combo3);
    source.PeriodType = CurrentType;
    // Brings the source up to date with the screen before it is copied. The grids keep their cells
    // because the volume shown does not change.
    storeGrids(selection(), false);
    const int t = dialogs_.copyVolume(model_->Number_Volumes, Active_Row_Combo3);
    // A number outside the list, such as 0, or the source itself copies nothing.
    if (t < 1 || t > model_->Number_Volumes || t == Active_Row_Combo3) return;
    VolumeOperation& target = model_->volume(CurrentSchedule, t);
    target.PeriodType = source.PeriodType;
    // Only the count of the copied kind: the target keeps its other periods' counts.
    target.PeriodCount[static_cast<size_t>(source.PeriodType)] =
        source.PeriodCount[static_cast<size_t>(source.PeriodType)];
    target.PeriodBounds = source.PeriodBounds;
    for (int slot = 1; slot <= kSlots; ++slot)
        target.HourlyValues(slot) = source.HourlyValues(slot);
}

// ---------------------------------------------------------------- periods

void HvacEditor::clickDAcmb() {
    addPeriod(kDaily);
}
void HvacEditor::clickDDcmb() {
    deletePeriod(kDaily);
}
void HvacEditor::clickDECmb() {
    editPeriod(kDaily);
}
void HvacEditor::clickDAcmb6() {
    addPeriod(kMonthly);
}
void HvacEditor::clickDDCmb6() {
    deletePeriod(kMonthly);
}
void HvacEditor::clickDECmb6() {
    editPeriod(kMonthly);
}

namespace {

// The date codes of the daily periods, but for the one at position LEAVEOUT.
std::vector<std::array<int, 2>> dayPeriods(const std::vector<std::string>& items, int leaveOut) {
    // The item 15/4-30/9 gives the codes 415 and 930. With LEAVEOUT -1 nothing is left out, as for
    // a new period; editPeriod passes the place of the period being edited, so its old dates are
    // not in the list.
    std::vector<std::array<int, 2>> codes;
    for (int k = 0; k < static_cast<int>(items.size()); ++k)
        if (k != leaveOut)
            codes.push_back(
                {dateCode(StrBefore(items[static_cast<size_t>(k)], "-")),
                 dateCode(platform::trimBlanks(StrAfter(items[static_cast<size_t>(k)], "-")))});
    return codes;
}

}  // namespace

void HvacEditor::addPeriod(int kind) {
    if (CurrentSchedule < 1) return;
    const std::vector<std::string> items = periodItems(kind);
    if (static_cast<int>(items.size()) >= kMaxPeriods) {
        prompter_.message(kEditorTitle,
                          kind == kDaily ? "Max number of daily operating periods reached "
                                         : "Max number of monthly operating periods reached ",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    // The old period must be stored while its number is still the current one; after the change
    // below its cells would go to the new period.
    storeGrids(selection(), false);
    const std::optional<PeriodDates> dates = kind == kDaily
                                                 ? dialogs_.dailyPeriod({dayPeriods(items, -1), ""})
                                                 : dialogs_.monthlyPeriod({items, -1});
    if (!dates) return;
    VolumeOperation& op = model_->volume(CurrentSchedule, Active_Row_Combo3);
    // The new period goes behind the existing ones and becomes the current one: after 2 periods it
    // is number 3, whatever its dates.
    const int count = ++op.PeriodCount[static_cast<size_t>(kind)];
    op.PeriodBounds[static_cast<size_t>(periodSlot(kind, count))] = {
        "", platform::trimBlanks(dates->start), platform::trimBlanks(dates->end)};
    periodNumber(kind) = count;
    updateOpeningsOption();
    // The new period starts with empty cells; the next store writes them.
    setupGrids(true);
}

void HvacEditor::deletePeriod(int kind) {
    if (CurrentSchedule < 1) return;
    int& number = periodNumber(kind);
    VolumeOperation& op = model_->volume(CurrentSchedule, Active_Row_Combo3);
    int& count = op.PeriodCount[static_cast<size_t>(kind)];
    if (count > 0 && number >= 1) {
        // The later periods move up one place with their dates and values;
        // the table on screen belongs to the deleted period and is dropped.
        for (int k = periodSlot(kind, number) + 1; k <= periodSlot(kind, count); ++k) {
            // Works upwards, so a period is moved before its place is overwritten: deleting 2 of 4
            // moves 3 to 2 and 4 to 3. The loop needs the slots of one kind to lie next to each
            // other.
            op.PeriodBounds[static_cast<size_t>(k - 1)] = op.PeriodBounds[static_cast<size_t>(k)];
            op.HourlyValues(k - 1) = op.HourlyValues(k);
        }
        // The count may drop only after the loop, which still uses it as its end. The first
        // remaining period is then shown, or empty grids when there is none.
        --count;
        number = count > 0 ? 1 : 0;
        if (number > 0)
            loadGrids(selection());
        else
            setupGrids(true);
    }
    updateOpeningsOption();
}

void HvacEditor::editPeriod(int kind) {
    if (CurrentSchedule < 1) return;
    const std::vector<std::string> items = periodItems(kind);
    if (items.empty()) {
        prompter_.message(kEditorTitle,
                          kind == kDaily ? "Daily operating periods are missing "
                                         : "Monthly operating periods are missing ",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    // Only the dates change: the number, and so the slot, stays, and the hourly values remain with
    // the period.
    const int number = periodNumber(kind);
    if (number < 1 || number > static_cast<int>(items.size())) return;
    const std::optional<PeriodDates> dates =
        kind == kDaily ? dialogs_.dailyPeriod({dayPeriods(items, number - 1),
                                               items[static_cast<size_t>(number - 1)]})
                       : dialogs_.monthlyPeriod({items, number - 1});
    if (dates)
        model_->volume(CurrentSchedule, Active_Row_Combo3)
            .PeriodBounds[static_cast<size_t>(periodSlot(kind, number))] = {
            "", platform::trimBlanks(dates->start), platform::trimBlanks(dates->end)};
    // The number has not changed, so the cells go back to the period they came from; they are
    // stored also after a cancelled dialog.
    storeGrids(selection(), false);
}

}  // namespace zomar::hvac
