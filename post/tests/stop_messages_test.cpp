// The post-processing programs of the build, each started in a process of
// its own as the front end starts it, on a damaged or an empty input: the
// message that stops it is on its standard error whole, with the file, the
// line or record, the item and the cause, so that the front end can show it
// (the window shows the same; the programs' own tests look at that). Each
// program then waits at its message box or, Vistor, for its Esc key, and is
// ended with SIGTERM.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "post/comfortmap/core/tests/room_fixture.h"
#include "post/tests/windowed_child.h"
#include "post/viewers/curvix/tests/curvix_fixture.h"
#include "post/viewers/vistor/tests/vistor_fixture.h"

namespace fs = std::filesystem;

namespace {

// A 4 x 5 x 3 m room of six surfaces over two days: Comfort.GGG and
// Comfort.DDD (records of 46 + 6 x 24 = 190 bytes).
void writeComfortFiles(const fs::path& caseDir) {
    fs::create_directories(caseDir);
    cmtest::writeRoomFile(caseDir / "Comfort.GGG", cmtest::head(cmtest::box(4, 5, 3)), 2);
    // Two days of 24 hours make 48 records in day and hour order, 48 x 190 = 9120 bytes in all.
    // The case that cuts Comfort.DDD to one day counts on this size and order, and its expected
    // message names both the two days and the 9120 bytes.
    std::vector<zc::ComfortHourRecord> hours;
    for (int day = 21; day <= 22; ++day)
        for (int h = 1; h <= 24; ++h) {
            // The 6 is the surface count of the box room. It is given again to writeHourFile below
            // and appears in an expected message, so the three change together.
            auto r = cmtest::uniformHour(6, 21.0);
            r.month = 3;
            r.day = day;
            r.hour = h;
            hours.push_back(r);
        }
    cmtest::writeHourFile(caseDir / "Comfort.DDD", 6, hours);
}

// A value for hour H and column C, such as 20.3 for hour 3 of column 2. The messages expected from
// Curvix below do not depend on these values.
double anyValue(int h, int c) {
    return 10.0 * c + 0.1 * h;
}

// Replaces only the first occurrence of WHAT, in a copy of the text. WHAT has to occur: otherwise
// find gives npos and replace throws std::out_of_range, so a changed fixture format ends the test
// instead of passing an undamaged file to the program.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    text.replace(text.find(what), what.size(), with);
    return text;
}

}  // namespace

TEST(StopMessages, EachProgramWritesWhyItStopsToStandardError) {
    const platform::testing::TempFolder temp("zomar_stops");
    struct Case {
        const char* what;
        const char* program;
        // Called before the program starts: it writes the input into the case folder and returns
        // the command line.
        std::function<std::vector<std::string>(const fs::path& caseDir)> make;  // the arguments
        // Parts looked for separately, so text between two parts goes unchecked. The last part is
        // also the one the test waits for, so it must be what the program writes last, with its
        // line end.
        std::function<std::vector<std::string>(const fs::path& caseDir)> said;  // on stderr
    };
    // The size {4, 2.5} gives the fields "   4.00   2.50" that the first case damages. That case's
    // function holds this text by reference, so it has to live as long as the table.
    const std::string wall =
        vistortest::dat1("Box", 1, {{"Wall", 1, 90, 0, 0, 0, 0, 0, 1, {4, 2.5}, 1}});
    const Case cases[] = {
        {"a damaged DAT1.DAT", VISTOR_EXE,
         [&](const fs::path& dir) {
             // The replacement is as long as the original, so the columns stay put: "   x.00"
             // still fills columns 1-7, which the message names.
             posttest::writeFile(dir / "DAT1.DAT",
                                 replaced(wall, "   4.00   2.50", "   x.00   2.50"));
             return std::vector<std::string>{dir.string() + "/"};
         },
         [](const fs::path& dir) {
             return std::vector<std::string>{
                 " DAT1.DAT: element 1 of 1 (Wall): line 5, columns 1-7: \"x.00\" is not a number "
                 "(" +
                 (dir / "DAT1.DAT").string() + ")\n"};
         }},
        {"an empty DAT1.DAT", VISTOR_EXE,
         [](const fs::path& dir) {
             posttest::writeFile(dir / "DAT1.DAT", "");
             return std::vector<std::string>{dir.string() + "/"};
         },
         [](const fs::path& dir) {
             return std::vector<std::string>{" DAT1.DAT: the file is empty (" +
                                             (dir / "DAT1.DAT").string() + ")\n"};
         }},
        {"a damaged Comfort.GGG", AMBIQ_EXE,
         [](const fs::path& dir) {
             writeComfortFiles(dir);
             const std::string t = posttest::readFile(dir / "Comfort.GGG");
             // The first line is kept as it is and the search starts after its CR LF. A "0.00" in
             // the heading can therefore not be hit by mistake, and the damage lands in record 2,
             // as the message says.
             posttest::writeFile(dir / "Comfort.GGG",
                                 t.substr(0, t.find("\r\n") + 2) +
                                     replaced(t.substr(t.find("\r\n") + 2), "0.00", "x.00"));
             return std::vector<std::string>{(dir / "Comfort").string()};
         },
         [](const fs::path& dir) {
             return std::vector<std::string>{"   Error reading " + (dir / "Comfort.GGG").string() +
                                                 ": record 2, item 2: \"x.00\" is not a number\n",
                                             "S O R R Y !\n"};
         }},
        {"an empty Comfort.DDD", AMBIQ_EXE,
         [](const fs::path& dir) {
             // The room file stays good, so that the hour file is what stops the program.
             writeComfortFiles(dir);
             posttest::writeFile(dir / "Comfort.DDD", "");
             return std::vector<std::string>{(dir / "Comfort").string()};
         },
         [](const fs::path& dir) {
             return std::vector<std::string>{
                 "   Error reading " + (dir / "Comfort.DDD").string() + ": the file is empty\n",
                 "S O R R Y !\n"};
         }},
        {"an empty Comfort.GGG", LUMETRA_EXE,
         [](const fs::path& dir) {
             writeComfortFiles(dir);
             posttest::writeFile(dir / "Comfort.GGG", "");
             return std::vector<std::string>{dir.string()};
         },
         [](const fs::path& dir) {
             return std::vector<std::string>{
                 "   Error reading " + (dir / "Comfort.GGG").string() + ": the file is empty\n",
                 "S O R R Y !\n"};
         }},
        {"a Comfort.DDD of one day of two", LUMETRA_EXE,
         [](const fs::path& dir) {
             writeComfortFiles(dir);
             // 24 x 190 = 4560 bytes is exactly the first day. The cut falls between two records,
             // so only the number of records is wrong.
             posttest::writeFile(dir / "Comfort.DDD",
                                 posttest::readFile(dir / "Comfort.DDD").substr(0, 24 * 190));
             return std::vector<std::string>{dir.string()};
         },
         [](const fs::path& dir) {
             return std::vector<std::string>{
                 "   Error reading " + (dir / "Comfort.DDD").string() +
                     ": the file holds 4560 bytes, where the 2 days of the room file need 2 x 24 "
                     "records of 190 bytes (9120 bytes, 6 surfaces)\n",
                 "S O R R Y !\n"};
         }},
        {"no Comfort.GGG", LUMETRA_EXE,
         [](const fs::path& dir) {
             // No input is written here, but the folder must exist, since the program is started
             // with it as its working folder.
             fs::create_directories(dir);
             return std::vector<std::string>{dir.string()};
         },
         [](const fs::path& dir) {
             return std::vector<std::string>{"Can't open " + (dir / "Comfort.GGG").string() + "\n"};
         }},
        {"a last date of 32 December in DAT3.DAT", CURVIX_EXE,
         [](const fs::path& dir) {
             curvixtest::writeCase(dir, 2, anyValue);
             // Only the day is out of range: year and month are valid, and December ends at 31.
             posttest::writeFile(dir / "DAT3.DAT", curvixtest::dat3(2021, 1, 1, 2021, 12, 32));
             return std::vector<std::string>{dir.string() + "/"};
         },
         [](const fs::path& dir) {
             // The calendar's "\xE5" in UTF-8.
             return std::vector<std::string>{
                 "Curvix: DAT3.DAT: line 9: the last date of the period, year 2021, month 12, day "
                 "32, is not a date: **** Otill\xC3\xA5tet argument till CALEND (",
                 "year 2021, month 12, day 32 (" + (dir / "DAT3.DAT").string() + ")\n"};
         }},
        {"an empty Vol_load.txt", CURVIX_EXE,
         [](const fs::path& dir) {
             curvixtest::writeCase(dir, 2, anyValue);
             // Emptied after writeCase has made the full case, so the other inputs are still in
             // place.
             posttest::writeFile(dir / "Vol_load.txt", "");
             return std::vector<std::string>{dir.string() + "/"};
         },
         [](const fs::path& dir) {
             return std::vector<std::string>{"Curvix: Vol_load.txt: the file is empty (" +
                                             (dir / "Vol_load.txt").string() + ")\n"};
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folders are "case 1", "case 2" and so on, so the arguments and the paths in the
        // messages contain a blank. The error output goes beside the folder, not among the case's
        // files.
        const fs::path caseDir = temp / ("case " + std::to_string(++n));
        const std::vector<std::string> args = c.make(caseDir);
        const std::vector<std::string> said = c.said(caseDir);
        posttest::Running r =
            posttest::startWindowed(fs::path(c.program).filename().string(), c.program, args,
                                    caseDir, temp / (std::to_string(n) + ".err"));
        // A pid of 0 or less names no single process; kill would take it for a group of processes.
        ASSERT_GT(r.pid, 0);
        // Once the last part has arrived, the parts written before it are in the text too.
        const std::string err = r.waitForError(said.back());
        // EXPECT rather than ASSERT, because a return from here would skip the end() below and the
        // remaining cases.
        for (const std::string& part : said) EXPECT_NE(err.find(part), std::string::npos) << err;
        // It waits for the user: at its message box, or Vistor for Esc.
        EXPECT_FALSE(r.hasEnded()) << err;
        r.end();
    }
}
