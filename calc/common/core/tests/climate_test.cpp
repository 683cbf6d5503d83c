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

class ClimateFile : public TempDirTest {};

TEST_F(ClimateFile, PathIsTheWholeTrimmedRecordAndFoundWithoutRegardToCase) {
    std::filesystem::path deep = dir_ / std::string(70, 'k') / "Climate";
    std::filesystem::create_directories(deep);
    platform::writeLinesAtomic(deep / "STOCKHOLM.TXT", hours(1));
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
                               {"Title", "  -12.5  rest", "59.35, 18.0", "1995."});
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
