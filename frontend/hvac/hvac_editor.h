// The HVAC editor's rules ("HVAC - Schedules"): the schedule model of the
// open case, the state of every control of the form by designer name, the
// three hourly grids (loads HVACGRID1, openings HVACGRID2, fill row
// HVACGRID1_Fill) and the handlers of the user's actions. The Qt dialog
// shows this state and passes the user's actions on; it holds no rules.
//
// The grids are seen through the shell's Grid interface: row 0 is the
// title row and the hours are rows 1 to 24; the fill row is row 1 of its
// grid (its title row is not shown).
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/hvac/grid_keys.h"
#include "frontend/model/app_state.h"
#include "frontend/model/schedule_model.h"
#include "frontend/shell/grid.h"
#include "platform/prompt.h"

namespace zomar::hvac {

namespace fs = std::filesystem;

inline constexpr const char* kEditorTitle = "HVAC - Schedules";
inline constexpr const char* kCheckTitle = "HVAC check";
inline constexpr int kHelpHvac = 12111;

// The widths of the grid columns, in twips.
inline constexpr std::array<int, 9> kLoadsWidths{600, 1200, 950, 1200, 900, 1300, 820, 900, 1300};
inline constexpr int kHourWidth = 600, kOpeningWidth = 450, kFillHourWidth = 300;

// The titles of the loads grid (Latin-1: the degree sign is one byte).
extern const std::array<const char*, 9> kLoadsTitles;

// A period's dates as a period dialog gives them back: day "/" month for a
// daily period, the month number for a monthly one.
struct PeriodDates {
    std::string start, end;
};

// What a daily period dialog needs: the other periods' date codes (day +
// 100 x month, start and end), the period to edit ("" to add one).
struct DailyRequest {
    std::vector<std::array<int, 2>> others;
    std::string edited;  // "1/3-31/5" of the edited period
};

// What a monthly period dialog needs: the items of the monthly list ("4-9")
// and the position of the edited one (-1 to add a period).
struct MonthlyRequest {
    std::vector<std::string> items;
    int edited = -1;
};

// The small modal dialogs of the editor. Each answers nothing when it was
// cancelled (or closed with its close box).
class HvacDialogs {
  public:
    virtual ~HvacDialogs() = default;
    // HVAC_Schedule_Add: the new name, trimmed.
    virtual std::optional<std::string> addSchedule() = 0;
    // HVAC_Schedule_Copy: the name of the copy of SOURCE, trimmed.
    virtual std::optional<std::string> copySchedule(const std::string& source) = 0;
    // Hvac_Schedule_Rename: the new name, trimmed.
    virtual std::optional<std::string> renameSchedule() = 0;
    // Hvac_Volume_Copy: the target volume (1..VOLUMES, never CURRENT); 0 when cancelled.
    virtual int copyVolume(int volumes, int current) = 0;
    virtual std::optional<PeriodDates> dailyPeriod(const DailyRequest& request) = 0;
    virtual std::optional<PeriodDates> monthlyPeriod(const MonthlyRequest& request) = 0;
    virtual void help(int topic) = 0;
};

struct ControlState {
    bool visible = true;
    bool enabled = true;
};

class HvacEditor {
  public:
    struct Grids {
        shell::Grid& loads;     // HVACGRID1: 25 rows, 9 columns
        shell::Grid& openings;  // HVACGRID2: 25 rows, 1 + openingColumns() columns
        shell::Grid& fill;      // HVACGRID1_Fill: 2 rows, fillGridColumns() columns
    };
    enum GridId { Loads, Openings, Fill };

    // The editor of the current case of STATE.
    HvacEditor(const AppState& state, Prompter& prompter, HvacDialogs& dialogs);
    ~HvacEditor();

    // The volumes and openings of the case, before the grids are made:
    // what sizes them. False (after its message) when the case cannot be
    // edited: no volumes, or SURFACE.INP unreadable.
    bool readCase();
    int volumeCount() const { return volumes_; }
    int openingColumns() const { return static_cast<int>(pairs_.size()); }
    // The fill grid holds the columns of either view.
    int fillGridColumns() const;

    // The rest of the form load, on the grids: HVAC_Cal.Inp read and the
    // first table shown. False (after its message) when the file cannot be
    // taken; the form then closes without writing anything.
    bool load(Grids grids);

    // ---- what the form shows ----
    ControlState control(const std::string& name) const;
    std::vector<std::string> listItems(const std::string& list) const;  // Combo1 .. Combo6
    int listIndex(const std::string& list) const;                       // -1: none
    bool option1Selected(int element) const { return view_ == element; }
    bool loadsFromFile() const { return model_->settings.loadsFromFile; }
    bool heatExchanger() const { return model_->settings.heatExchanger; }
    bool bypass() const { return model_->settings.bypass; }
    const std::string& loadFileName() const { return model_->settings.loadFile; }
    const std::string& efficiency() const { return model_->settings.efficiency; }
    // The view on screen: 0 the loads grid, 1 the openings grid.
    int view() const { return view_; }
    // Columns of the fill row in the view on screen, and their widths (twips).
    int fillColumns() const;
    std::vector<int> fillWidths() const;
    // False while no table is on screen (no schedule, or no period of the
    // shown kind): the grids and the fill row take no input then.
    bool gridsTakeInput() const;
    // The control that should get the focus after the last action, once.
    std::string takeFocusRequest();

    // ---- the user's actions ----
    // A key on the current cell of a grid; true when it is used up.
    bool keyDown(GridId grid, KeyPress key);
    // The user moved the current cell of a grid (not the editor itself).
    void userMovedCell(GridId grid);
    void clickOption1(int element);  // the view switch
    void clickOption2(int element);  // heat exchanger 1 Yes, 0 No
    void clickOption3(int element);  // bypass 1 Yes, 0 No
    void clickIDLcheck(bool checked);
    void setLoadFileName(const std::string& text) { model_->settings.loadFile = text; }
    void setEfficiency(const std::string& text) { model_->settings.efficiency = text; }
    void clickFill();
    void clickClear();
    void clickHelp();
    // OK: true when the file was written and the form closes.
    bool clickOk();
    // Cancel (also the close box and Escape): true when the form closes.
    bool clickCancel();

    // Selection.
    void clickCombo1(int index);  // schedule
    void clickCombo3(int index);  // volume
    void clickCombo4(int index);  // kind of periods
    void clickCombo5(int index);  // weekend / weekday
    void clickCombo2(int index);  // daily period
    void clickCombo6(int index);  // monthly period

    // Schedule and volume management.
    void clickSAcmb();       // add a schedule
    void clickSccmb();       // copy the schedule
    void clickRename();      // rename the schedule
    void clickSDcmb();       // delete the schedule
    void clickCopyVolume();  // copy the volume's operation to another

    // Daily and monthly periods.
    void clickDAcmb();
    void clickDDcmb();
    void clickDECmb();
    void clickDAcmb6();
    void clickDDCmb6();
    void clickDECmb6();

    // ---- for the tests ----
    const ScheduleModel& model() const { return *model_; }
    int currentSchedule() const { return CurrentSchedule; }
    int currentVolume() const { return Active_Row_Combo3; }
    int currentType() const { return CurrentType; }
    int currentSlot() const;

  private:
    struct Selection {
        int schedule = 0, slot = 0, volume = 0;
    };
    Selection selection() const { return {CurrentSchedule, currentSlot(), Active_Row_Combo3}; }

    void setControl(const std::string& name, bool visible, bool enabled);
    void show(const std::string& name, bool visible);
    void enable(const std::string& name, bool enabled);
    void setControlStates(bool enable);
    void showSelection();
    void showPeriodControls(int kind);
    void periodPanel(int kind);
    void updateOpeningsOption();

    void setupGrids(bool clear);
    void clearGrid(shell::Grid& grid);
    void writeHours(shell::Grid& grid);
    void storeGrids(Selection at, bool clear);
    void loadGrids(Selection at);
    void clearGrids();
    void fillIn();
    bool checkGrid(GridId grid);
    bool checkInput();
    bool checkPeriods();
    bool changedSinceOpening();
    // The common course of a choice in a list: false when nothing more is to be done.
    bool leaveSelection(int index, int current);
    void choosePeriod(int kind, int index);

    std::vector<std::string> periodItems(int kind) const;
    int& periodNumber(int kind);
    void addPeriod(int kind);
    void deletePeriod(int kind);
    void editPeriod(int kind);
    void deleteSchedule(int s);

    const AppState& state_;
    fs::path caseDir_;
    Prompter& prompter_;
    HvacDialogs& dialogs_;
    std::optional<Grids> grids_;
    std::unique_ptr<ScheduleModel> model_;
    std::vector<std::string> openedLines_;
    int openedActive_ = 0;

    int volumes_ = 0;
    std::array<std::array<int, kMaxVolumes + 1>, kMaxVolumes + 1> OpeningPairs{};
    std::vector<std::array<int, 2>> pairs_;  // the pairs with an opening, in column order
    std::map<std::string, ControlState> controls_;
    std::string focus_;

    bool FormReady = false;
    bool NewEntry = false;
    int busy_ = 0;  // the editor is moving cells itself
    int view_ = 0;
    int CurrentSchedule = 0;
    int Active_Row_Combo3 = 1;
    int CurrentType = 0;
    int weekNumber_ = 1;
    int dailyNumber_ = 0;
    int monthlyNumber_ = 0;
};

}  // namespace zomar::hvac
