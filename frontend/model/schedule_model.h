// The operation-schedule model of a case: up to four named schedules; in
// each, every volume has one kind of operating periods (weekend/weekday,
// daily or monthly date ranges), and every period a table of 24 hours by 36
// columns (eight load quantities and the openings between pairs of volumes).
// Beside the schedules the case's whole-building settings: internal loads
// from a file, the heat exchanger with its efficiency, the bypass.
//
// Every value is held as text. Schedules, volumes, period slots, hours and
// columns count from 1, as the editor and the file number them.
#pragma once

#include <array>
#include <string>

namespace zomar::hvac {

inline constexpr int kMaxSchedules = 4;
inline constexpr int kMaxVolumes = 8;
inline constexpr int kMaxPeriods = 5;  // daily or monthly periods of one volume
inline constexpr int kHours = 24;
inline constexpr int kLoadColumns = 8;
inline constexpr int kColumns = 36;  // 8 load columns + 28 volume pairs

// The kinds of operating periods.
inline constexpr int kWeekendWeekday = 0, kDaily = 1, kMonthly = 2;

// Period slots: 1-5 daily periods, 6 weekend, 7 weekday, 8-12 monthly periods.
inline constexpr int kWeekendSlot = 6, kWeekdaySlot = 7, kFirstMonthlySlot = 8, kSlots = 12;

// The slot of period NUMBER (1..) of KIND: weekend/weekday number + 5,
// daily number, monthly number + 7. 0 when NUMBER is below 1.
int periodSlot(int kind, int number);

// The column that holds the opening between volumes A < B. Openings are kept
// by pair, in the order of eight volumes ((1,2) is column 9, (7,8) column 36),
// whatever number of volumes a file or a case has, so that they survive a
// change of the volume count.
int openingColumn(int a, int b);

// Calls F(a, b, k) for every pair a < b <= N in the order (1,2), (1,3) ...
// (1,n), (2,3) ... (n-1,n), k counting the pairs from 1.
template <typename F>
void forEachPair(int n, F f) {
    int k = 0;
    for (int a = 1; a < n; ++a)
        for (int b = a + 1; b <= n; ++b) f(a, b, ++k);
}

// The rules of the schedule editor's grids for the texts of the hourly
// cells (an empty cell passes every rule):
// - NonNegativeWhole: no "-" and no ".";
// - Whole: no ".", and a "-" only as the first character (a lone "-" or "."
//   fails);
// - ShortPositiveReal: at most 4 characters, no "-", at most one ".";
// - Percentage: no "-" and no ".", and a value of at most 100.
// Other characters are not examined by the editor (it reads "abc" as 0);
// the case preparation asks every cell to be a number first.
enum class HvacRule { NonNegativeWhole, Whole, ShortPositiveReal, Percentage };

// The message of a cell text that fails RULE, or "" when it passes.
std::string hvacRuleFailure(HvacRule rule, const std::string& cellText);

// The rule of each load column 1..8 (maximum heating power, heating set
// point, maximum cooling power, cooling set point, internal loads, inflow,
// outflow, window opening) and of every opening between two volumes.
inline constexpr std::array<HvacRule, kLoadColumns + 1> kLoadColumnRules{
    HvacRule::NonNegativeWhole,  // unused
    HvacRule::NonNegativeWhole,  HvacRule::Whole,
    HvacRule::NonNegativeWhole,  HvacRule::Whole,
    HvacRule::NonNegativeWhole,  HvacRule::ShortPositiveReal,
    HvacRule::ShortPositiveReal, HvacRule::Percentage};
inline constexpr HvacRule kOpeningRule = HvacRule::Percentage;
// The names of the load columns 1..8 in messages.
inline constexpr std::array<const char*, kLoadColumns + 1> kLoadColumnNames{"",
                                                                            "maximum heating power",
                                                                            "heating set point",
                                                                            "maximum cooling power",
                                                                            "cooling set point",
                                                                            "internal loads",
                                                                            "inflow",
                                                                            "outflow",
                                                                            "window opening"};
// The heating and the cooling set point columns: heating at most cooling.
inline constexpr int kHeatingSetPointColumn = 2, kCoolingSetPointColumn = 4;

// 24 hours by 36 columns of one period.
class HourTable {
  public:
    std::string& at(int hour, int column) { return cell_.at(index(hour, column)); }
    const std::string& at(int hour, int column) const { return cell_.at(index(hour, column)); }

  private:
    static size_t index(int hour, int column);
    std::array<std::string, kHours * kColumns> cell_;
};

// The operation of one volume in one schedule.
struct VolumeOperation {
    int PeriodType = kWeekendWeekday;
    // Number of periods by kind; for the weekend/weekday kind the number of
    // tables a file gave (2 in every file the editor writes).
    std::array<int, 3> PeriodCount{};
    std::array<std::array<std::string, 3>, kSlots + 1> PeriodBounds{};  // [slot][1 start, 2 end]

    HourTable& HourlyValues(int slot) { return tables_.at(static_cast<size_t>(slot - 1)); }
    const HourTable& HourlyValues(int slot) const {
        return tables_.at(static_cast<size_t>(slot - 1));
    }

  private:
    std::array<HourTable, kSlots> tables_{};
};

struct Schedule {
    std::string name = " ";                              // one blank: a free slot
    std::array<VolumeOperation, kMaxVolumes> volumes{};  // volume v at v - 1
};

// The whole-case settings.
struct CaseSettings {
    bool loadsFromFile = false;  // internal loads are read from a file
    std::string loadFile;        // that file's name, as chosen
    bool heatExchanger = true;
    std::string efficiency;  // percent, as typed
    bool bypass = false;
};

struct ScheduleModel {
    CaseSettings settings;
    std::array<Schedule, kMaxSchedules> schedules{};  // schedule s at s - 1
    int Number_Schedules = 0;
    int Active_Schedule = 0;  // the schedule selected last; 0 when none
    int Number_Volumes = 0;   // the case's volume count

    Schedule& schedule(int s) { return schedules.at(static_cast<size_t>(s - 1)); }
    const Schedule& schedule(int s) const { return schedules.at(static_cast<size_t>(s - 1)); }
    VolumeOperation& volume(int s, int v);
    const VolumeOperation& volume(int s, int v) const;
    HourTable& table(int s, int v, int slot);
    const HourTable& table(int s, int v, int slot) const;
};

// The free state: every name " ", every kind weekend/weekday, no periods,
// empty bounds, every cell " "; no schedule; NUMBER_VOLUMES volumes. The
// settings are left as they are.
void resetHvacData(ScheduleModel& model, int volumeCount);

// Frees slot S: name " ", every volume weekend/weekday without periods,
// bounds and cells " ".
void freeSchedule(ScheduleModel& model, int s);

}  // namespace zomar::hvac
