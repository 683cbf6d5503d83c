// The comfort-section helpers: markers, positioning after a section, the
// comfort zone from DAT4.DAT and the case headline from DAT1.DAT.
#include "calc/common/comfort/komfort.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the functions that take a ChainRun: each test gets its own temporary case folder,
// and files exist there only once the test has written them. Tests rely on that, checking the
// missing-file error before the first write.
class ComfortCase : public ::testing::Test {
  protected:
    void SetUp() override {
        run_.program = "Zkf";
        // The trailing slash is part of the value, since dir_ itself ends without one.
        run_.caseDir = dir_.string() + "/";
    }
    void write(const std::string& name, const std::vector<std::string>& lines) {
        platform::writeLinesAtomic(dir_ / name, lines, platform::Durability::remadeByRerun);
    }
    // Must stay declared before dir_, whose initializer calls folder_.path(); members are
    // initialized in declaration order.
    platform::testing::TempFolder folder_{"zc_komfort"};
    fs::path dir_ = folder_.path();
    zc::ChainRun run_;
};

// DAT4.DAT records 1 to 7, then record 8 with COUNT and the value lines, then FLAGS.
std::vector<std::string> dat4(const std::string& record8, int valueLines,
                              const std::string& flags) {
    // Seven fixed records come first, so RECORD8 is record 8, the value lines start at record 9
    // and FLAGS is record 9 + valueLines.
    std::vector<std::string> r{" 2 0 0 0.0 2", "C:/climate/file.txt", "Title",          " 0",
                               "      1.00",   "      0.00",          " 0.1 25 -1 0.2", record8};
    for (int k = 0; k < valueLines; ++k) r.push_back("     " + std::to_string(100000 + k));
    r.push_back(flags);
    r.push_back(" 0 0 0 0");
    return r;
}

// The second number of record 8 gives, by its absolute value, how many value records to skip; the
// column of the first 1 in the next record is the zone. With "1 -4" four records are skipped, and
// "0101" gives zone 2. Without a 1 the result is -2.
TEST(KomfortDat4, ComfortZoneIsTheFirstZoneWithSurfaceTemperatures) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int zone;
    } cases[] = {
        {"flag in the third column", dat4("     1 -3", 3, "001"), 3},
        {"first of two flags", dat4("     1 -4", 4, "0101"), 2},
        {"all flags 0", dat4("     1 -2", 2, "00"), -2},
        {"blank flags record", dat4("     1 -2", 2, ""), -2},
        {"a positive count skips as many records", dat4("     1 3", 3, "1"), 1},
        {"no values wanted", dat4("      0      0", 0, "01"), 2},
        {"flag in column 20", dat4("     1 -1", 1, "00000000000000000001"), 20},
    };
    for (const auto& c : cases) {
        zc::RecordReader in(c.lines, "DAT4.DAT");
        EXPECT_EQ(zc::komfortZoneFromDat4(in), c.zone) << c.what;
    }
}

TEST(KomfortDat4, ShortOrBadFileIsAnErrorNamingTheRecord) {
    {
        auto lines = dat4("     1 -3", 3, "001");
        // Of the three announced value lines only record 9 is left, so the skip itself runs out of
        // records before the flags are reached.
        lines.resize(9);  // the file ends within the value lines
        zc::RecordReader in(lines, "DAT4.DAT");
        EXPECT_THROW(zc::komfortZoneFromDat4(in), zc::FormatError);
    }
    {
        // Eight leading records and one value line put the bad flags "0x1" in record 10, the
        // number the message must hold.
        zc::RecordReader in(dat4("     1 -1", 1, "0x1"), "DAT4.DAT");
        try {
            zc::komfortZoneFromDat4(in);
            FAIL() << "no error";
        } catch (const zc::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("10"), std::string::npos)
                << e.what();  // record 10
        }
    }
    {
        // A count far beyond any file is refused, not converted.
        zc::RecordReader in(dat4("     1 -1e300", 1, "01"), "DAT4.DAT");
        try {
            zc::komfortZoneFromDat4(in);
            FAIL() << "no error";
        } catch (const zc::FormatError& e) {
            // The error has to name record 8, which holds the count, and not a later record where
            // a skip would have run out.
            EXPECT_NE(std::string(e.what()).find("DAT4.DAT record 8"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(ComfortCase, Dat4OfTheCaseIsReadAndNeverCreated) {
    // This call must precede the write below: it shows that a failed read leaves no empty DAT4.DAT
    // behind.
    EXPECT_THROW(zc::XJ_KOMFORT_DAT4(run_), zc::FatalError);
    EXPECT_FALSE(fs::exists(dir_ / "DAT4.DAT"));
    // The file is stored in lower case, so the lookup of DAT4.DAT has to find it under this
    // spelling too.
    write("dat4.dat", dat4("     1 -2", 2, "01"));
    EXPECT_EQ(zc::XJ_KOMFORT_DAT4(run_), 2);
}

TEST_F(ComfortCase, PositionAfterASectionAndWriteDropsWhatFollowed) {
    // The ZKF markers carry trailing blanks, while the searched markers have none; both must still
    // match.
    write("Kmfrtbas.DAT", {"C***ZNOD-S", " 1", "C***ZNOD-E", "C***ZKF-S ", " 1", " 4",
                           "C***ZKF-E   ", "C***ZRAD-S", " 1", "C***ZRAD-E"});
    {
        auto f = zc::XJ_KOMFORT_POS(run_, zc::komfortMarker("ZKF", false), 0);
        // The end marker is the seventh record, so the position counts the records up to and
        // including it, and the next write replaces record 8.
        EXPECT_EQ(f->position(), 7u);
        f->write(zc::komfortMarker("ZRAD", true));
        f->write(" 3");
        f->save();
    }
    EXPECT_EQ(platform::readLines(dir_ / "Kmfrtbas.DAT"),
              (std::vector<std::string>{"C***ZNOD-S", " 1", "C***ZNOD-E", "C***ZKF-S ", " 1", " 4",
                                        "C***ZKF-E   ", "C***ZRAD-S", " 3"}));
    // Skipping records after the marker.
    auto f = zc::XJ_KOMFORT_POS(run_, "C***ZKF-S", 2);
    // The start marker is record 4; skipping records 5 and 6 leaves record 7 as the next one read.
    EXPECT_EQ(f->read(), "C***ZKF-E   ");
}

TEST_F(ComfortCase, MissingMarkerOrTooFewRecordsStopTheProgram) {
    write("Kmfrtbas.DAT", {"C***ZNOD-S", " -2", "C***ZNOD-E"});
    try {
        zc::XJ_KOMFORT_POS(run_, "C***ZKF-E", 0);
        FAIL() << "no error";
    } catch (const zc::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("C***ZKF-E"), std::string::npos);
    }
    // Only two records follow the marker: skipping three fails, while skipping exactly two is
    // allowed and ends at the end of the file.
    EXPECT_THROW(zc::XJ_KOMFORT_POS(run_, "C***ZNOD-S", 3), zc::FatalError);
    auto f = zc::XJ_KOMFORT_POS(run_, "C***ZNOD-S", 2);
    EXPECT_TRUE(f->atEnd());
}

TEST_F(ComfortCase, HeadlineIsTheFirstRecordOfDat1In80Columns) {
    EXPECT_THROW(zc::XJ_KOMFORT_DAT1(run_), zc::FatalError);
    write("DAT1.DAT", {"Office with a long headline", "   1.00   6.00"});
    std::string t = zc::XJ_KOMFORT_DAT1(run_);
    EXPECT_EQ(t.size(), 80u);
    // The headline has 27 characters, so 53 blanks fill it to 80; the 90-character one below is
    // cut instead.
    EXPECT_EQ(t, std::string("Office with a long headline") + std::string(53, ' '));
    write("DAT1.DAT", {std::string(90, 'x'), "   1.00   6.00"});
    EXPECT_EQ(zc::XJ_KOMFORT_DAT1(run_), std::string(80, 'x'));
}

TEST(KomfortMarker, MarkersOfTheSections) {
    EXPECT_EQ(zc::komfortMarker("ZNOD", true), "C***ZNOD-S");
    EXPECT_EQ(zc::komfortMarker("ZQV2", false), "C***ZQV2-E");
}

}  // namespace
