// A small case for the diagram program: DAT3.DAT as the case preparation
// writes it (numbers in ten columns with three decimals) and vol_load.txt in
// the thermal program's layout (a period line with the zones' code words,
// the nine legend and title lines, then one TAB-separated row per hour);
// and the program on a frame of a fixed size, with the user's choice in its
// dialog.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "calc/common/core/calendar.h"
#include "post/common/tests/post_test_support.h"
#include "post/viewers/curvix/curvix.h"

namespace curvixtest {

inline std::string num10(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%10.3f", v);
    return text;
}

// DAT3.DAT for the period FROM (year, month, day) to TO.
inline std::string dat3(int y0, int m0, int d0, int y1, int m1, int d1) {
    std::string s =
        "Fixture case\r\n" + num10(0) + "\r\n" + num10(57.7) + num10(12) + num10(15) + "\r\n";
    for (int v : {y0, m0, d0, y1, m1, d1}) s += num10(v) + "\r\n";
    return s;
}

struct Zone {
    int number;
    int codeWord;  // digits 1 to 6, most significant first
};

// The head of vol_load.txt: format (4I3,2X,9(1X,I2,':',I6)), the legend and
// the column titles.
inline std::string volLoadHead(int m0, int d0, int m1, int d1, const std::vector<Zone>& zones,
                               const std::vector<std::string>& titles) {
    char line[256];
    std::snprintf(line, sizeof line, "%3d%3d%3d%3d  ", m0, d0, m1, d1);
    std::string s = line;
    for (const Zone& z : zones) {
        std::snprintf(line, sizeof line, " %2d:%6d", z.number, z.codeWord);
        s += line;
    }
    s += "\r\n\r\n";
    for (const char* legend :
         {"Code  Variabel", "1     Indoor temperature", "2     Heating load", "3     Cooling load",
          "4     Insolation on outer-transparent surfaces",
          "5     Insolation transmitted into the volume",
          "6     Insolation absorbed in the volume"})
        s += std::string(" ") + legend + "\r\n";
    s += "Year\tMonth\tDay\tHour\tSeq.\t";
    for (const std::string& t : titles) {
        std::string padded = t;
        padded.resize(20, ' ');
        s += padded + "\t";
    }
    return s + "\r\n";
}

// One row: five I5 fields and the values as F10.1, each followed by a TAB.
inline std::string volLoadRow(int year, int month, int day, int hour, int seq,
                              const std::vector<double>& values) {
    char field[64];
    std::string s;
    for (int v : {year, month, day, hour, seq}) {
        std::snprintf(field, sizeof field, "%5d\t", v);
        s += field;
    }
    for (double v : values) {
        std::snprintf(field, sizeof field, "%10.1f\t", v);
        s += field;
    }
    return s + "\r\n";
}

// A case of DAYS days from 1 January 2021 with zone 1 asking for its
// temperature, heating and cooling (code word 123) and zone 2 for its
// absorbed insolation (6); VALUE(h, column) gives the value of each column
// (1 to 6) in hour h (1 = the first hour of the period).
inline void writeCase(const posttest::fs::path& dir, int days,
                      const std::function<double(int, int)>& value) {
    const zc::CalendarDate last = zc::dateOfDayNumber(zc::dateOf(2021, 1, 1).dayNumber + days - 1);
    posttest::writeFile(dir / "DAT3.DAT", dat3(2021, 1, 1, last.year, last.month, last.day));
    std::string table = volLoadHead(1, 1, last.month, last.day, {{1, 123}, {2, 6}},
                                    {"O_Temperature", "Igl", "Vol1_Temperature", "Vol1_Heating",
                                     "Vol1_Cooling", "Vol2_Sol(abs)"});
    const int first = zc::dateOf(2021, 1, 1).dayNumber;
    int seq = 0;
    for (int d = 0; d < days; ++d) {
        const zc::CalendarDate date = zc::dateOfDayNumber(first + d);
        for (int hour = 1; hour <= 24; ++hour) {
            const int h = 24 * d + hour;
            std::vector<double> values;
            for (int c = 1; c <= 6; ++c) values.push_back(value(h, c));
            table += volLoadRow(date.year, date.month, date.day, hour, ++seq, values);
        }
    }
    posttest::writeFile(dir / "Vol_load.txt", table);
}

// Curvix on a frame built in process, 1000 x 720 pixels and shown.
struct ProgramRun : posttest::FrameRun {
    curvix::Curvix program{frame};
    ProgramRun() : FrameRun("Curvix") {
        frame.window().resize(1000, 720);
        frame.window().show();
    }
    post::Canvas& canvas() { return frame.child(curvix::kDiagramUnit)->canvas(); }
};

// The user's choice in dialog 101: the days FIRST to LAST and the column.
inline post::ScriptedDialogRunner::Script choose(int first, int last, int column) {
    return [=](post::Dialog& d) {
        d.userSetValue(1000, first);
        d.userSetValue(1001, last);
        d.userSelect(1002, {column});
        d.userClick(1);
    };
}

// The place in the dialog's column list (from 1) of the table column TITLE
// of the case CASEDIR; 0, with a test failure, when it has none.
inline int columnOf(const posttest::fs::path& caseDir, const std::string& title) {
    curvix::DiagramInput input;
    std::string detail;
    EXPECT_EQ(curvix::READ_DIAGRAM_INPUT(caseDir, input, detail), curvix::kInputOk) << detail;
    const auto at = std::find(input.labels.begin(), input.labels.end(), title);
    EXPECT_NE(at, input.labels.end()) << title;
    return at == input.labels.end() ? 0 : static_cast<int>(at - input.labels.begin()) + 1;
}

}  // namespace curvixtest
