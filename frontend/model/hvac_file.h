// HVAC_Cal.Inp, the operation schedules of a case: three header lines (the
// whole-case settings, the internal-load file, the counters), then four
// schedule blocks of eight volume blocks each. TAB-separated Latin-1 text
// with CR LF line ends; a field is the text before the next TAB.
//
// One reader, used by the HVAC editor and by the case preparation, and the
// lines the editor writes.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/model/case_model.h"
#include "frontend/model/read_outcome.h"
#include "frontend/model/schedule_model.h"

namespace zomar::hvac {

namespace fs = std::filesystem;

using zomar::kHvacFile;

// A file that does not hold the structure the model can take. The message
// names the file, the line and the item.
class HvacFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What differs between the two readers of the file.
enum class HvacReadRules {
    // The editor: a schedule count of 0 ends the reading after line 3, and
    // every period has its 24 hour rows.
    Editor,
    // The case preparation: every schedule block is read whatever the
    // count, and a period may give fewer hour rows (the rest stay blank).
    Preparation,
};

// Where the values of the file stand: the line (from 1) of each header line
// and, per schedule and volume, of its kind and count lines and, per period
// slot, of its bounds, of its row count and of its first hour row (the rows
// follow one another); 0 where the file gave nothing.
struct HvacLines {
    struct Volume {
        int kind = 0;
        int count = 0;
        std::array<int, kSlots + 1> bounds{};
        std::array<int, kSlots + 1> rowCount{};
        std::array<int, kSlots + 1> firstRow{};
        std::array<int, kSlots + 1> rows{};  // hour rows the file gave
    };
    int settings = 0;
    int loadFile = 0;
    int counts = 0;
    std::array<int, kMaxSchedules + 1> name{};
    std::array<std::array<Volume, kMaxVolumes + 1>, kMaxSchedules + 1> volume{};
};

// Reads the lines of the file (trimmed of blanks at both ends, TABs kept)
// into MODEL, which is reset first. The opening columns of the rows are
// mapped by the volume count of line 3 (CASEVOLUMES when line 3 gives none)
// and kept by volume pair. An active schedule of 0 or above the schedule
// count becomes 1 when there are schedules. Afterwards Number_Volumes is
// CASEVOLUMES. The editor takes the numbers of the file's structure (flags,
// kinds, counts) by their leading number; the preparation asks each to be a
// whole number and nothing else. Throws HvacFileError. LINES, when given,
// receives where the values stand.
void readHvacLines(const std::vector<std::string>& lines, ScheduleModel& model, int caseVolumes,
                   HvacReadRules rules, HvacLines* where = nullptr);

// HVAC_Cal.Inp of CASEDIR (found without regard to letter case). Missing:
// MODEL is reset and nothing else changes. Throws HvacFileError when the
// file cannot be read or its contents are refused.
ReadOutcome readHvacCal(const fs::path& caseDir, ScheduleModel& model, int caseVolumes,
                        HvacReadRules rules);

// Completes the model as it is written: a schedule without a name gets
// "Default_schedule-" and its number, an empty efficiency "85".
void completeForWriting(ScheduleModel& model);

// The lines of the file (without line ends) for the model as it stands,
// with the names and the efficiency that completeForWriting would give.
// The openings are written for Number_Volumes volumes.
std::vector<std::string> hvacCalLines(const ScheduleModel& model);

}  // namespace zomar::hvac
