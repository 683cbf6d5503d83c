// Fixture files of the HVAC tests: HVAC_Cal.Inp put together line by line in
// the layout the editor writes (three header lines, four schedule blocks of
// eight volume blocks; hour rows of the hour twice and 36 values, each value
// followed by a TAB), and SURFACE.INP records.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hvactest {

// The 36 values of one hour row; missing values are "".
using RowValues = std::vector<std::string>;

inline std::string hourRow(int h, RowValues values) {
    values.resize(36);
    std::string row = std::to_string(h) + "\t" + std::to_string(h) + "\t";
    for (const std::string& v : values) row += v + "\t";
    return row;
}

// One period of a volume block: its bounds line and its rows.
struct Period {
    std::string bounds;                      // "1/1\t31/5"
    std::function<RowValues(int hour)> row;  // the values of each hour
};

struct VolumeBlock {
    int kind = 0;                 // 0 weekend/weekday, 1 daily, 2 monthly
    std::vector<Period> periods;  // kind 0: weekend and weekday
};

// A weekend/weekday block whose every cell is one blank, as the editor
// writes a volume nobody has filled (36 blank values).
inline VolumeBlock freeBlock() {
    auto blank = [](int) { return RowValues(36, " "); };
    return {0, {{"1/1\t30/6", blank}, {"1/7\t31/12", blank}}};
}

struct ScheduleBlock {
    std::string name;
    std::vector<VolumeBlock> volumes;  // up to 8; the rest are free blocks
};

inline std::vector<std::string> hvacFile(const std::string& settings, const std::string& loadFile,
                                         const std::string& counts,
                                         std::vector<ScheduleBlock> schedules) {
    std::vector<std::string> lines{settings, loadFile, counts};
    schedules.resize(4);
    for (ScheduleBlock& s : schedules) {
        lines.push_back(s.name);
        s.volumes.resize(8, freeBlock());
        for (const VolumeBlock& v : s.volumes) {
            lines.push_back(" " + std::to_string(v.kind) + "\t1E+20\t1E+20");
            lines.push_back(v.kind == 0 ? "2" : " " + std::to_string(v.periods.size()) + " ");
            for (const Period& p : v.periods) {
                lines.push_back(p.bounds);
                lines.push_back("24");
                for (int h = 1; h <= 24; ++h) lines.push_back(hourRow(h, p.row(h)));
            }
        }
    }
    return lines;
}

// One SURFACE.INP record: the name, then a TAB and each of the 29 values
// (shape in value 1, front and back facing in values 7 and 8).
inline std::vector<std::string> surfaceRecord(const std::string& name, int shape, int front,
                                              int back) {
    std::vector<std::string> lines{name};
    for (int f = 1; f <= 29; ++f) {
        std::string v = "0";
        if (f == 1) v = std::to_string(shape);
        if (f == 7) v = std::to_string(front);
        if (f == 8) v = std::to_string(back);
        lines.push_back("\t" + v);
    }
    return lines;
}

}  // namespace hvactest
