#include "calc/common/core/climate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/common/core/numeric.h"
#include "platform/files.h"
#include "test_dir.h"

namespace {

// Hourly records for DAYS consecutive days from 1995-03-01; the fifth value
// of each record is its running number, so the position can be checked.
std::vector<std::string> hours(int days, int first = 1) {
    std::vector<std::string> out;
    int n = 0;
    for (int d = 0; d < days; ++d)
        for (int h = 1; h <= 24; ++h)
            out.push_back("1995,3," + std::to_string(first + d) + "," + std::to_string(h) + ", " +
                          std::to_string(++n) + ".5 0 100 200 -5");
    return out;
}

std::vector<std::string> withHeader(std::vector<std::string> header,
                                    const std::vector<std::string>& data) {
    header.insert(header.end(), data.begin(), data.end());
    return header;
}

// The running number of the next record read.
double nextNumber(zc::RecordReader& r) {
    int y, m, d, h;
    double t;
    r.list() >> y >> m >> d >> h >> t;
    return t;
}

TEST(ClimatePositioning, WindFlagFromTheFirstCommentLineOnly) {
    struct Case {
        std::vector<std::string> header;
        bool before;
        bool expected;
    };
    const Case cases[] = {
        {{"c1 Stockholm", "C0"}, false, true},
        {{"C Lund", "c1 wind"}, true, false},
        {{"c0", "c1"}, true, false},
        {{"c", "c2"}, true, false},  // nothing after the c counts as blank
        {{"C7 x"}, false, true},
        {{}, true, true},  // no comment line: the flag keeps its value
        {{}, false, false},
    };
    for (const auto& c : cases) {
        zc::RecordReader r(withHeader(c.header, hours(1)), "clim");
        zc::ClimateOptions opt;
        opt.windData = c.before;
        EXPECT_EQ(zc::WTAPE(r, 1995, 3, 1, opt), 0);
        EXPECT_EQ(opt.windData, c.expected)
            << (c.header.empty() ? std::string("(none)") : c.header[0]);
        EXPECT_DOUBLE_EQ(nextNumber(r), 1.5);
    }
}

TEST(ClimatePositioning, StartOnTheFirstOrThirdDay) {
    zc::RecordReader r(withHeader({"c1", "c more"}, hours(4)), "clim");
    zc::ClimateOptions opt;
    ASSERT_EQ(zc::WTAPE(r, 1995, 3, 1, opt), 0);
    EXPECT_DOUBLE_EQ(nextNumber(r), 1.5);
    EXPECT_DOUBLE_EQ(nextNumber(r), 2.5);

    zc::RecordReader third(withHeader({"c1"}, hours(4)), "clim");
    ASSERT_EQ(zc::WTAPE(third, 1995, 3, 3, opt), 0);
    // 48 records of days 1 and 2 are behind: hour 1 of day 3 is record 49.
    EXPECT_DOUBLE_EQ(nextNumber(third), 49.5);
}

TEST(ClimatePositioning, FailuresReturnOne) {
    zc::ClimateOptions opt;
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int y, m, d;
    };
    const Case cases[] = {
        {"period before the file", hours(3, 2), 1995, 3, 1},
        {"file too short", hours(2), 1995, 3, 3},
        {"only a header", {"c1", "c2"}, 1995, 3, 1},
        {"empty file", {}, 1995, 3, 1},
        {"unreadable first record", {"c1", "year month day"}, 1995, 3, 1},
        {"impossible first date", {"1995 2 30 1 1 1 1 1 1"}, 1995, 3, 1},
    };
    for (const auto& c : cases) {
        zc::RecordReader r(c.lines, "clim");
        EXPECT_EQ(zc::WTAPE(r, c.y, c.m, c.d, opt), 1) << c.what;
    }
}

// The days skipped before the period's first day, in the forms a climate
// file may hold: plain numbers are passed over record by record, anything
// else is read as the free-format read takes it.
TEST(ClimatePositioning, SkippedRecordsInEveryForm) {
    auto plain = [](int day, int hour, int n) {
        return "1995 3 " + std::to_string(day) + " " + std::to_string(hour) + " " +
               std::to_string(n) + ".5 0 100 200 -5";
    };
    std::vector<std::string> lines = {"c1"};
    int n = 0;
    for (int d = 1; d <= 3; ++d)
        for (int h = 1; h <= 24; ++h) lines.push_back(plain(d, h, ++n));
    // Day 1 with its hours in three forms: commas, a leading blank and TABs.
    lines[3] = "1995,3,1,3, 3.5 0 100 200 -5";
    lines[4] = "   1995\t3\t1\t4\t4.5 0 100 200 -5";
    const struct Case {
        const char* what;
        std::size_t record;  // of LINES, 0 for none
        const char* text;
        int result;
        double next;  // the running number of the first record after the positioning
    } cases[] = {
        {"as written", 0, "", 0, 49.5},
        {"a blank record is no record of its own", 10, "", 0, 50.5},
        {"a null value takes the next record's", 10, ",", 0, 49.5},
        {"a word", 20, "year 3 1 20 20.5", 1, 0},
        {"a sign before the digits", 20, "+1995 3 1 20 20.5 0 100 200 -5", 0, 49.5},
        {"a point alone", 20, ". 3 1 20", 1, 0},
        {"a minus alone", 20, "- 3 1 20", 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> file = lines;
        if (c.record != 0) file[c.record] = c.text;
        zc::RecordReader r(file, "clim");
        zc::ClimateOptions opt;
        ASSERT_EQ(zc::WTAPE(r, 1995, 3, 3, opt), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_DOUBLE_EQ(nextNumber(r), c.next) << c.what;
        }
    }
}

class ClimateFile : public TempDirTest {};

// A streamed file gives the records, their numbers and the end of the file
// as the file read whole does: CR LF and LF, a last line without its line
// end, a free-format read over several records, a step back.
TEST_F(ClimateFile, StreamedRecordsAreTheWholeFilesRecords) {
    std::string bytes = "c1 wind\r\n1995 3 1\n1 2.5\r\n\r\nlast";
    // Longer than one block of the stream.
    for (int i = 0; i < 3000; ++i) bytes += "\n1995 3 2 " + std::to_string(i) + " filler filler";
    bytes += "\r\nend";
    const auto file = dir_ / "stream.cli";
    platform::atomicWrite(file, bytes, platform::Durability::remadeByRerun);
    zc::RecordReader whole = zc::RecordReader::fromFile(file.string());
    zc::RecordReader streamed = zc::RecordReader::streamFile(file.string());
    EXPECT_EQ(streamed.nextRecord(), whole.nextRecord());
    int y = 0, m = 0, d = 0, h = 0;
    double v = 0;
    streamed.list() >> y >> m >> d >> h >> v;
    EXPECT_EQ(streamed.lineNumber(), 3);
    EXPECT_DOUBLE_EQ(v, 2.5);
    streamed.backspace();
    EXPECT_EQ(streamed.peekRecord(), "1 2.5");
    streamed.skipRecord();
    for (int i = 0; i < 2; ++i) whole.nextRecord();
    while (!whole.atEnd()) {
        ASSERT_FALSE(streamed.atEnd());
        ASSERT_EQ(streamed.nextRecord(), whole.nextRecord());
        ASSERT_EQ(streamed.lineNumber(), whole.lineNumber());
    }
    EXPECT_TRUE(streamed.atEnd());
    EXPECT_EQ(streamed.peekRecord(), "");
    try {
        streamed.nextRecord();
        ADD_FAILURE() << "a record after the last";
    } catch (const zc::FormatError& e) {
        EXPECT_EQ(e.cause(), zc::FormatError::Cause::EndOfFile);
        EXPECT_EQ(e.place().record, whole.lineNumber());
    }
    EXPECT_THROW(zc::RecordReader::streamFile((dir_ / "none.cli").string()), zc::FormatError);
}

TEST_F(ClimateFile, PathIsTheWholeTrimmedRecordAndFoundWithoutRegardToCase) {
    std::filesystem::path deep = dir_ / std::string(70, 'k') / "Climate";
    std::filesystem::create_directories(deep);
    platform::writeLinesAtomic(deep / "STOCKHOLM.TXT", hours(1),
                               platform::Durability::remadeByRerun);
    std::string recorded = (deep / "Stockholm.txt").string();
    ASSERT_GT(recorded.size(), 60u);
    zc::RecordReader input({"2 0 0 20.0 2", "  " + recorded + "   ", "title"}, "dat4.dat");
    input.nextRecord();
    int ierr = -1;
    auto clim = zc::G_CL_F(input, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_TRUE(clim.has_value());
    EXPECT_DOUBLE_EQ(nextNumber(*clim), 1.5);
    EXPECT_EQ(input.nextRecord(), "title");

    zc::RecordReader missing({(dir_ / "nowhere.txt").string()}, "dat4.dat");
    EXPECT_FALSE(zc::G_CL_F(missing, ierr).has_value());
    EXPECT_EQ(ierr, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere.txt"));
}

TEST_F(ClimateFile, SiteEchoAndNodeCountLines) {
    zc::ChainRun run;
    run.caseDir = dir_.string() + "/";
    platform::writeLinesAtomic(dir_ / "DAT3.DAT",
                               {"Title", "  -12.5  rest", "59.35, 18.0", "1995."},
                               platform::Durability::remadeByRerun);
    {
        zc::Listing lis(dir_ / "out.lis");
        zc::WRITE_SITE_DATA(run, lis);
        zc::BOKEEP_OUT(123, 2000, lis);
    }
    EXPECT_EQ(platform::readLines(dir_ / "out.lis"),
              (std::vector<std::string>{
                  "", "     Latitude :   59.35 deg", "", "     Rotation about x-axis :  -12.50 deg",
                  "", "     Total number of nodes=   123, Maximum number of nodes=  2000"}));
    std::filesystem::remove(dir_ / "DAT3.DAT");
    std::filesystem::remove(dir_ / "out.lis");
    {
        zc::Listing lis(dir_ / "out.lis");
        zc::WRITE_SITE_DATA(run, lis);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.lis"));  // nothing written
}

}  // namespace

// Every day of the period as the thermal program reads it, seen with the
// line on which each hour's record starts: a record whose values run on
// into the next line moves the lines of the hours after it, and the days
// are seen in order up to the period's last, with the file's wind flag.
TEST(ClimatePeriod, EachDayIsSeenWithTheLinesOfItsHours) {
    std::vector<std::string> lines = withHeader({"c1 wind", "c"}, hours(3));
    for (std::string& l : lines)
        if (l[0] != 'c') l += " 3.5 270";
    // Hour 5 of the second day (line 31) with its wind on a line of its own.
    const std::size_t split = 2 + 24 + 5 - 1;
    lines[split] = lines[split].substr(0, lines[split].size() - 8);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(split) + 1, "3.5 270");
    zc::RecordReader r(lines, "clim");
    std::vector<std::array<int, 3>> seen;  // the day, the lines of its hours 1 and 24
    std::vector<double> fifth, wind;
    const auto fault =
        zc::climatePeriodFault(r, 1995, 3, 2, 1995, 3, 3, [&](const zc::ClimatePeriodDay& d) {
            EXPECT_TRUE(d.windData);
            EXPECT_EQ(d.year * 100 + d.month, 199503);
            seen.push_back({d.day, d.lines[1], d.lines[24]});
            fifth.push_back(d.hours[5][1]);
            wind.push_back(d.hours[5][8]);
            EXPECT_EQ(d.lines[6], d.lines[5] + (d.day == 2 ? 2 : 1));
        });
    EXPECT_FALSE(fault) << fault->text;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::array<int, 3>{2, 27, 51}));
    EXPECT_EQ(seen[1], (std::array<int, 3>{3, 52, 75}));
    EXPECT_EQ(fifth, (std::vector<double>{29.5, 53.5}));
    EXPECT_EQ(wind, (std::vector<double>{3.5, 3.5}));
}
