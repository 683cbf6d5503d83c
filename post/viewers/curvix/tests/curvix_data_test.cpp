// The diagram program's input: the period from DAT3.DAT, the columns from
// the first line of vol_load.txt, the rows by their own dates, and the curve
// of a column over a range of days.
#include "post/viewers/curvix/curvix_data.h"

#include <gtest/gtest.h>

#include <functional>

#include "curvix_fixture.h"
#include "platform/testing/normal_user.h"

using namespace curvix;
using namespace curvixtest;

namespace {

const std::string kDeg =
    "\xB0"
    "C";

double sample(int h, int c) {
    return c == 4 ? 0.0 : 100.0 * c + 0.1 * h;
}

}  // namespace

TEST(CurvixInput, ReadsThePeriodTheColumnsAndEveryRow) {
    posttest::TempDir dir;
    writeCase(dir.path(), 5, sample);
    DiagramInput in;
    std::string detail;
    ASSERT_EQ(READ_DIAGRAM_INPUT(dir.path(), in, detail), kInputOk) << detail;
    EXPECT_EQ(in.START_DAY_NO, zc::dateOf(2021, 1, 1).dayNumber);
    EXPECT_EQ(in.NDAYS, 5);
    EXPECT_EQ(in.NCOL, 6);
    EXPECT_EQ(in.labels,
              (std::vector<std::string>{"T_outdoor", "Igl(H)", "Vol1_Temperature", "Vol1_Heating",
                                        "Vol1_Cooling", "Vol2_Sol(abs)"}));
    EXPECT_EQ(in.units, (std::vector<std::string>{kDeg, "Wh/h,m2", kDeg, "Wh/h", "Wh/h", "Wh/h"}));
    EXPECT_EQ(in.NREC, 120);
    ASSERT_EQ(in.hours.size(), 120u);
    EXPECT_FLOAT_EQ(in.hours.at(37)[2], 300 + 3.7f);  // F10.1 of 303.7
    EXPECT_EQ(dateOfPosition(in, 1), "2021-01-01");
    EXPECT_EQ(dateOfPosition(in, 5), "2021-01-05");
}

TEST(CurvixInput, TheFirstLineGivesTheColumns) {
    struct Case {
        const char* line;
        std::vector<std::string> zoneLabels;
    } cases[] = {
        // Each group: a blank, the zone in two columns, ":" and the code word as I6.
        {"  1  1 12 31   1:     1 2:    23", {"Vol1_Temperature", "Vol2_Heating", "Vol2_Cooling"}},
        // A zone that asks for nothing adds no column; blanks and non-digits neither.
        {"  1  1 12 31   1:     0 2:  4x 6", {"Vol2_Sol(out)", "Vol2_Sol(abs)"}},
        // No colon at all: only the two weather columns.
        {"  1  1 12 31", {}},
        // Zones in any order are columns in zone order; a ninth zone has no column.
        {"  1  1 12 31   3:     5 1:     1 9:     2", {"Vol1_Temperature", "Vol3_Sol(in)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        posttest::TempDir dir;
        posttest::writeFile(dir / "DAT3.DAT", dat3(2021, 1, 1, 2021, 1, 1));
        std::string table = std::string(c.line) + "\r\n";
        for (int i = 0; i < 9; ++i) table += "head\r\n";
        std::vector<double> values(2 + c.zoneLabels.size(), 1.5);
        values.push_back(9.0);  // a further value (of a ninth zone) is not read
        table += volLoadRow(2021, 1, 1, 1, 1, values);
        posttest::writeFile(dir / "vol_load.txt", table);
        DiagramInput in;
        std::string detail;
        ASSERT_EQ(READ_DIAGRAM_INPUT(dir.path(), in, detail), kInputOk) << detail;
        std::vector<std::string> expected{"T_outdoor", "Igl(H)"};
        expected.insert(expected.end(), c.zoneLabels.begin(), c.zoneLabels.end());
        EXPECT_EQ(in.labels, expected);
        EXPECT_EQ(in.hours.at(1).size(), expected.size());
    }
}

TEST(CurvixInput, MissingOrUnreadableInputHasItsStatus) {
    struct Case {
        const char* what;
        std::string dat3;   // empty: no file
        std::string table;  // empty: no file
        int status;
    };
    posttest::TempDir dir;
    writeCase(dir / "good", 2, sample);
    const std::string goodDat3 = posttest::readFile(dir / "good" / "DAT3.DAT");
    const std::string goodTable = posttest::readFile(dir / "good" / "Vol_load.txt");
    const std::string head = volLoadHead(1, 1, 1, 2, {{1, 123}, {2, 6}},
                                         {"O_Temperature", "Igl", "Vol1_Temperature",
                                          "Vol1_Heating", "Vol1_Cooling", "Vol2_Sol(abs)"});
    // In a row the first value takes columns 31-40 and a TAB, the second 42-51.
    const Case cases[] = {
        {"no table", goodDat3, "", kInputMissing},
        {"no DAT3.DAT", "", goodTable, kInputMissing},
        {"a month 13 in DAT3.DAT", dat3(2021, 13, 1, 2021, 1, 2), goodTable, kInputMissing},
        {"an end before the start", dat3(2021, 1, 5, 2021, 1, 2), goodTable, kInputMissing},
        {"DAT3.DAT cut short", goodDat3.substr(0, 60), goodTable, kInputMissing},
        {"a table with its head only", goodDat3, head, kInputBad},
        {"a period line only (output type 1)", goodDat3, "  1  1  1  2\r\n", kInputBad},
        {"text in a value", goodDat3,
         head + volLoadRow(2021, 1, 1, 1, 1, {1, 2, 3, 4, 5, 6}).replace(40, 3, "abc"), kInputBad},
        {"a value too wide for its field", goodDat3,
         head + volLoadRow(2021, 1, 1, 1, 1, {1, 2, 3, 4, 5, 6}).replace(35, 10, "**********"),
         kInputBad},
        {"a row dated 30 February", goodDat3,
         head + volLoadRow(2021, 2, 30, 1, 1, {1, 2, 3, 4, 5, 6}), kInputBad},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto caseDir = dir / ("case" + std::to_string(++n));
        std::filesystem::create_directories(caseDir);
        if (!c.dat3.empty()) posttest::writeFile(caseDir / "dat3.dat", c.dat3);  // any letter case
        if (!c.table.empty()) posttest::writeFile(caseDir / "VOL_LOAD.TXT", c.table);
        DiagramInput in;
        std::string detail;
        bool missing = false;
        EXPECT_EQ(READ_DIAGRAM_INPUT(caseDir, in, detail, &missing), c.status);
        EXPECT_FALSE(detail.empty());
        // A file that is not there is told apart from one that cannot be used.
        EXPECT_EQ(missing, c.dat3.empty() || c.table.empty());
    }
}

// A date the calendar refuses, in DAT3.DAT or in a row of the table: the
// file as it is named on the disk, the line of the value that is wrong, the
// date, and the calendar's own words with their Latin-1 "å" (byte 0xE5,
// shown once as the letter; never the listing's byte 0x86); the path last.
TEST(CurvixInput, ADateTheCalendarRefusesIsNamedWithItsFileLineAndDate) {
    posttest::TempDir dir;
    writeCase(dir / "good", 2, sample);
    const std::string goodTable = posttest::readFile(dir / "good" / "Vol_load.txt");
    const std::string goodDat3 = posttest::readFile(dir / "good" / "DAT3.DAT");
    const std::string calend = "**** Otill\xE5tet argument till CALEND";
    struct Case {
        const char* what;
        std::string dat3, table;
        int status;
        std::string file;   // as on the disk
        std::string cause;  // after "FILE: "
    } cases[] = {
        // Lines 4 to 6 the first date, 7 to 9 the last.
        {"a first year before 1901", dat3(1900, 1, 1, 2021, 1, 2), goodTable, kInputMissing,
         "dat3.dat",
         "line 4: the first date of the period, year 1900, month 1, day 1, is not a date: "},
        {"a last month 13", dat3(2021, 1, 1, 2021, 13, 2), goodTable, kInputMissing, "dat3.dat",
         "line 8: the last date of the period, year 2021, month 13, day 2, is not a date: "},
        {"30 February", dat3(2021, 2, 30, 2021, 3, 2), goodTable, kInputMissing, "dat3.dat",
         "line 6: the first date of the period, year 2021, month 2, day 30, is not a date: "},
        {"a row of 31 April", goodDat3,
         goodTable + volLoadRow(2021, 4, 31, 1, 49, {1, 2, 3, 4, 5, 6}), kInputBad, "VOL_LOAD.TXT",
         "line 59: the date of the row, year 2021, month 4, day 31, is not a date: "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto caseDir = dir / ("case" + std::to_string(++n));
        posttest::writeFile(caseDir / "dat3.dat", c.dat3);
        posttest::writeFile(caseDir / "VOL_LOAD.TXT", c.table);
        DiagramInput in;
        std::string detail;
        bool missing = true;
        EXPECT_EQ(READ_DIAGRAM_INPUT(caseDir, in, detail, &missing), c.status);
        EXPECT_FALSE(missing);
        EXPECT_EQ(detail.rfind(c.file + ": " + c.cause + calend, 0), 0u) << detail;
        EXPECT_EQ(detail.find('\x86'), std::string::npos) << detail;
        const std::string path = " (" + (caseDir / c.file).string() + ")";
        EXPECT_EQ(detail.substr(detail.size() - path.size()), path) << detail;
    }
}

// A file that is not there is named as the program that writes it names it;
// a folder in the place of a file counts as no file and says so.
TEST(CurvixInput, AMissingFileIsNamedAsItIsWritten) {
    posttest::TempDir dir;
    writeCase(dir.path(), 2, sample);
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string detail;
    } cases[] = {
        {"no table", [&] { std::filesystem::remove(dir / "Vol_load.txt"); },
         "Vol_load.txt: the file does not exist (" + (dir / "Vol_load.txt").string() + ")"},
        {"a folder for the table", [&] { std::filesystem::create_directory(dir / "vol_load.TXT"); },
         "vol_load.TXT: it is a folder or other entry, not a file (" +
             (dir / "vol_load.TXT").string() + ")"},
        {"no DAT3.DAT", [&] { std::filesystem::remove(dir / "DAT3.DAT"); },
         "DAT3.DAT: the file does not exist (" + (dir / "DAT3.DAT").string() + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        DiagramInput in;
        std::string detail;
        bool missing = false;
        EXPECT_EQ(READ_DIAGRAM_INPUT(dir.path(), in, detail, &missing), kInputMissing);
        EXPECT_TRUE(missing);
        EXPECT_EQ(detail, c.detail);
    }
}

// A file the user may not read (as a normal user sees it: root reads any
// file) cannot be used and says so, named once, with its path last.
TEST(CurvixInput, AFileTheUserMayNotReadSaysSo) {
    for (const char* file : {"DAT3.DAT", "Vol_load.txt"}) {
        SCOPED_TRACE(file);
        posttest::TempDir dir;
        writeCase(dir.path(), 2, sample);
        std::filesystem::permissions(dir / file, std::filesystem::perms::none);
        platform::testing::giveToNormalUser(dir.path());
        const platform::testing::ChildReport child =
            platform::testing::runAsNormalUser([&]() -> std::string {
                DiagramInput in;
                std::string detail;
                bool missing = true;
                const int status = READ_DIAGRAM_INPUT(dir.path(), in, detail, &missing);
                return std::to_string(status) + (missing ? " missing " : " there ") + detail;
            });
        ASSERT_TRUE(child.ran) << child.text;
        const int status = std::string(file) == "DAT3.DAT" ? kInputMissing : kInputBad;
        EXPECT_EQ(child.text, std::to_string(status) + " there " + file +
                                  ": the file cannot be opened for reading (" +
                                  (dir / file).string() + ")");
    }
}

// A row must hold its date, hour, number and every column on its own line:
// a row cut short is refused with its line, never filled from the next row.
TEST(CurvixInput, AShortRowIsRefusedWithItsLine) {
    posttest::TempDir dir;
    writeCase(dir / "good", 2, sample);
    const std::string goodDat3 = posttest::readFile(dir / "good" / "DAT3.DAT");
    std::vector<std::string> lines;
    {
        const std::string table = posttest::readFile(dir / "good" / "Vol_load.txt");
        for (std::size_t at = 0; at < table.size();) {
            const std::size_t end = table.find("\r\n", at);
            lines.push_back(table.substr(at, end - at));
            at = end + 2;
        }
    }
    ASSERT_EQ(lines.size(), 10u + 48u);
    auto joined = [](const std::vector<std::string>& l) {
        std::string s;
        for (const std::string& line : l) s += line + "\r\n";
        return s;
    };
    // Hour 20 (file line 30) cut back to its five integers; the last row cut
    // inside its values; a slash ending a row early.
    struct Case {
        const char* what;
        std::size_t index;  // 0-based line
        std::string text;
        std::string expected;
    } cases[] = {
        {"five integers only", 29, lines[29].substr(0, 30),
         "line 30: the row holds fewer than its 11 values (year, month, day, hour, number and 6 "
         "columns)"},
        {"the last row cut short", 57, lines[57].substr(0, 52),
         "line 58: the row holds fewer than its 11 values"},
        {"a slash in a row", 11, lines[11].substr(0, 52) + " /" + lines[11].substr(52),
         "line 12: the row holds fewer than its 11 values"},
        {"text in a row", 40, lines[40].substr(0, 42) + "x" + lines[40].substr(43),
         "line 41: item 7: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> l = lines;
        l[c.index] = c.text;
        const auto caseDir = dir / c.what;
        posttest::writeFile(caseDir / "DAT3.DAT", goodDat3);
        posttest::writeFile(caseDir / "Vol_load.txt", joined(l));
        DiagramInput in;
        std::string detail;
        EXPECT_EQ(READ_DIAGRAM_INPUT(caseDir, in, detail), kInputBad);
        // The file's name and the cause first, its path last.
        EXPECT_EQ(detail.rfind("Vol_load.txt: " + c.expected, 0), 0u) << detail;
        EXPECT_NE(detail.find(" (" + (caseDir / "Vol_load.txt").string() + ")"), std::string::npos)
            << detail;
    }
}

TEST(CurvixInput, RowsAreTakenByTheirOwnDatesAlsoOverAYear) {
    posttest::TempDir dir;
    // 400 days from 1 January 2021; the table holds only three rows, one of
    // them on 4 February 2022 (day 400), one before the period.
    posttest::writeFile(dir / "DAT3.DAT", dat3(2021, 1, 1, 2022, 2, 4));
    std::string table =
        volLoadHead(1, 1, 2, 4, {{1, 1}}, {"O_Temperature", "Igl", "Vol1_Temperature"});
    table += volLoadRow(2020, 12, 31, 24, 1, {9, 9, 9});
    table += volLoadRow(2021, 1, 2, 3, 2, {1, 2, 3});
    table += volLoadRow(2022, 2, 4, 24, 3, {4, 5, 6});
    table += "\r\n\r\n";  // empty lines at the end are no rows
    posttest::writeFile(dir / "vol_load.txt", table);
    DiagramInput in;
    std::string detail;
    ASSERT_EQ(READ_DIAGRAM_INPUT(dir.path(), in, detail), kInputOk) << detail;
    EXPECT_EQ(in.NDAYS, 400);
    EXPECT_EQ(in.NREC, 3);
    ASSERT_EQ(in.hours.size(), 2u);
    EXPECT_FLOAT_EQ(in.hours.at(24 + 3)[2], 3.0f);
    EXPECT_FLOAT_EQ(in.hours.at(24 * 400)[2], 6.0f);  // 9600, beyond 366 days of 24 hours
}

TEST(CurvixInput, TheCurveOfDaysTwoAndThree) {
    posttest::TempDir dir;
    writeCase(dir.path(), 5, sample);
    DiagramInput in;
    std::string detail;
    ASSERT_EQ(READ_DIAGRAM_INPUT(dir.path(), in, detail), kInputOk);
    const Curve curve = PREPARE_PERIOD(in, 24 * 2 - 23, 24 * 3, 3, "2021-01-02", "2021-01-03");
    ASSERT_EQ(curve.points.size(), 48u);
    EXPECT_FLOAT_EQ(curve.points.front().x, 25);
    EXPECT_FLOAT_EQ(curve.points.back().x, 72);
    EXPECT_FLOAT_EQ(curve.points.front().y, 302.5f);
    EXPECT_EQ(curve.legend, "Vol1_Temperature");
    EXPECT_EQ(curve.unit, kDeg);
    EXPECT_EQ(curve.title, "Period : 2021-01-02--2021-01-03         ");
    EXPECT_EQ(curve.title.size(), 40u);
    // A period of one day: hours 1 to 24.
    EXPECT_EQ(PREPARE_PERIOD(in, 1, 24, 1, "2021-01-01", "2021-01-01").points.size(), 24u);
}
