// The shipped example: its synthetic climate file and its case, prepared
// from the files as the installation ships them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "examples/tests/example_copy.h"
#include "frontend/runner/case_files.h"
#include "frontend/runner/prepare.h"
#include "frontend/runner/window_library.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

using example_test::source;
using example_test::TempCopy;

}  // namespace

// Skips the header, then walks the records once, checking each as it is read and gathering
// extremes and a day count that are judged after the loop.
TEST(ExampleClimate, FullYearOfHourlyRecordsWithAReadableHeader) {
    const fs::path file = example_test::builtClimate();
    std::vector<std::string> lines = platform::readLines(file);
    // After the loop this is both the number of header lines and the index of the first record, so
    // the later checks count from it.
    size_t header = 0;
    while (header < lines.size() && (lines[header][0] == 'c' || lines[header][0] == 'C')) ++header;
    EXPECT_EQ(lines[0].substr(0, 2), "c1");  // records carry wind data
    std::string head;
    for (size_t i = 0; i < header; ++i) head += lines[i] + "\n";
    for (const char* key : {"Latitude: 57.70", "Longitude: 12.00", "Time meridian: 15.00",
                            "1:st day: 2009.1.1", "Last day: 2009.12.31", "synthetic"})
        EXPECT_NE(head.find(key), std::string::npos) << key;
    ASSERT_EQ(lines.size() - header, 8760u);
    // Records follow hour by hour from 1 January; values stay physical.
    int year, month, day, hour, expectDay = 0;
    // The extremes start at the wrong ends, so the first record with a temperature between -99 and
    // 99 replaces both.
    double t, unused, diffuse, direct, sky, wind, dir, minT = 99, maxT = -99, noonJune = 0;
    for (size_t i = header; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        ASSERT_TRUE(in >> year >> month >> day >> hour >> t >> unused >> diffuse >> direct >> sky >>
                    wind >> dir)
            << lines[i];
        // Hours run from 1 to 24: k = 23 gives hour 24, and k = 24 gives hour 1 of the second day.
        const int k = static_cast<int>(i - header);
        EXPECT_EQ(hour, k % 24 + 1);
        if (hour == 1) ++expectDay;
        EXPECT_GE(diffuse, 0.0);
        EXPECT_GE(direct, 0.0);
        EXPECT_LT(direct, 1100.0);
        EXPECT_LT(sky, t);
        EXPECT_GE(wind, 0.0);
        minT = std::min(minT, t);
        maxT = std::max(maxT, t);
        // Stays 0 if no record carries this date and hour, so the closing check on it also fails
        // when the record is absent.
        if (month == 6 && day == 21 && hour == 13) noonJune = direct + diffuse;
        if (hour <= 2 || hour >= 23) {
            EXPECT_EQ(direct + diffuse, 0.0) << lines[i];  // night
        }
    }
    EXPECT_EQ(expectDay, 365);
    // The date variables still hold the last record read, which must be 31 December.
    EXPECT_EQ(year, 2009);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(day, 31);
    EXPECT_LT(minT, -2.0);
    EXPECT_GT(maxT, 18.0);
    EXPECT_GT(noonJune, 100.0);
}

TEST(ExampleCase, PreparesFromTheShippedFiles) {
    TempCopy copy;
    const fs::path project = copy.path / "example";
    const fs::path caseDir = project / "case1";
    std::string problem;
    ASSERT_TRUE(zomar::runner::createWindowLibrary(project, problem)) << problem;
    const zomar::runner::PrepareResult prepared =
        zomar::runner::prepareCase({project, caseDir, "Two-zone house", "2"});
    ASSERT_TRUE(prepared.prepared()) << prepared.refusalMessage();
    EXPECT_EQ(zomar::runner::caseZoneCount(caseDir), 2);
    std::vector<std::string> dat1 = platform::readLines(caseDir / "DAT1.DAT");
    // Two fields of seven characters, the zone count and the element count; the comparison is
    // exact, so the blanks count too.
    EXPECT_EQ(dat1[1], "   2.00  13.00");
    std::vector<std::string> dat4 = platform::readLines(caseDir / "DAT4.DAT");
    EXPECT_EQ(dat4[13],
              "Residential");  // the schedule of HVAC_Cal.Inp, after the head and load-file lines
    EXPECT_EQ(dat4.back(), ".3 0.12 .2 ");  // the light curtain of the south windows
    // The four master libraries hold the 47 standard materials and the gases.
    EXPECT_EQ(platform::readLines(source() / "master" / "OPAQUE.LIB").size(), 47u);
    // Read as bytes to keep the line ends: the leading CR LF in each key ties the gas name to the
    // start of a line, and the trailing blank ends it, so a longer name does not match.
    std::string wndw = platform::readBytes(project / "Wndw.Lib");
    for (const char* gas : {"\r\nAir ", "\r\nArgon ", "\r\nKrypton "})
        EXPECT_NE(wndw.find(gas), std::string::npos) << gas;
}
