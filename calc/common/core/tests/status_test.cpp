/*
 * Exercises three text-file interfaces: the status file in which one program tells the next how it
 * ended, a sequential text file that is read up to a position and rewritten from there, and a
 * check that takes a mode and two fractions from a data file. Each test works on real files in its
 * own temporary directory and compares returned values, or the exact records and bytes left on
 * disk. Several tests reread a file after the object that wrote it is destroyed, so the inner
 * blocks around those objects must stay.
 */
#include "calc/common/core/status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/common/core/kivaret.h"
#include "calc/common/core/seqfile.h"
#include "platform/files.h"
#include "test_dir.h"

namespace {

// The message field is 100 columns wide and right-aligned, so three letters need 97 blanks before
// them. A call that passes no message leaves this same text.
const std::string kTom = std::string(97, ' ') + "TOM";

class StatusProtocol : public TempDirTest {
  protected:
    std::filesystem::path file() const { return dir_ / "ECM.Dat"; }
    // An empty list makes a file that exists but holds no records, which the reader tells apart
    // from no file.
    void put(const std::vector<std::string>& lines) {
        platform::writeLinesAtomic(file(), lines, platform::Durability::remadeByRerun);
    }
};

TEST_F(StatusProtocol, RecordsAreRightAlignedInTheirFields) {
    // The first record is the code in 5 columns, one blank and the name in 10: "   -1", the blank,
    // then six blanks and Zrad, 16 characters in all.
    EXPECT_EQ(zc::statusRecords(-1, "Zrad", "TOM", 0),
              (std::vector<std::string>{"   -1       Zrad", kTom, "0"}));
    const std::string msg = std::string(60, 'm');
    EXPECT_EQ(zc::statusRecords(-601, "Zqv", msg, 1).at(1), std::string(40, ' ') + msg);
    // A message longer than its field ends at its last whole word that fits;
    // a word longer than the field is cut at it.
    const std::string words =
        "Read error in dat1.dat line 17, element 13 (NORTH WALL): the line ends at column 13, its "
        "fields "
        "need 67";
    ASSERT_GT(words.size(), 100u);
    // The text has 103 characters and "need" ends exactly at the 100th, so that word still fits
    // whole and only the blank and 67 are dropped.
    EXPECT_EQ(zc::statusMessage(words), words.substr(0, words.rfind(" 67")));
    EXPECT_EQ(zc::statusRecords(-110, "Znod", words, 1).at(1).size(), 100u);
    EXPECT_EQ(zc::statusMessage(std::string(100, 'x') + " y"), std::string(100, 'x'));
    EXPECT_EQ(zc::statusRecords(-601, "Zqv", std::string(120, 'x'), 1).at(1),
              std::string(100, 'x'));
}

// The code is taken from columns 1 to 5 and the name from columns 7 to 16, padded to ten
// characters. A code that is missing or not a number becomes -1, the value a crashed program
// leaves behind, so an unreadable status never passes for a normal end.
TEST_F(StatusProtocol, PreviousStatusCases) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;  // empty with missing = true: no file
        bool missing;
        int code;
        const char* name;
    };
    const Case cases[] = {
        {"front end's fresh status", {"    0 Start     ", "TOM", "0"}, false, 0, "Start     "},
        {"normal end of Znod", {"    0       Znod", kTom, "0"}, false, 0, "      Znod"},
        {"crashed predecessor", {"   -1        Zkf", kTom, "0"}, false, -1, "       Zkf"},
        {"reported error", {" -203        Zkf", kTom, "1"}, false, -203, "       Zkf"},
        {"code written left-aligned", {"0     Start", "TOM", "0"}, false, 0, "Start     "},
        {"no file", {}, true, -1, "Start     "},
        {"empty file", {}, false, -1, "          "},
        {"text in the code field", {"  abc Start", "TOM", "0"}, false, -1, "Start     "},
        {"blank code field", {"      Start", "TOM", "0"}, false, -1, "Start     "},
    };
    for (const auto& c : cases) {
        // Without this the "no file" case would find the file of the case before it.
        std::filesystem::remove(file());
        if (!c.missing) put(c.lines);
        auto prev = zc::readPreviousStatus(file());
        EXPECT_EQ(prev.code, c.code) << c.what;
        EXPECT_EQ(prev.name, c.name) << c.what;
        EXPECT_EQ(prev.fileFound, !c.missing) << c.what;
    }
}

// One call returns the status it finds and replaces the whole file with its own. A program that
// marks itself with -1 first and reports its result later therefore leaves the -1 behind if it
// dies in between.
TEST_F(StatusProtocol, EachCallLeavesExactlyThreeRecords) {
    put({"    0 Start     ", "TOM", "0", "left over", "more"});
    auto prev = zc::ERRORCHECKMODULES(file(), "Zpix", -1);
    EXPECT_EQ(prev.code, 0);
    EXPECT_EQ(platform::readLines(file()),
              (std::vector<std::string>{"   -1       Zpix", kTom, "0"}));
    // 19 characters and 81 blanks fill the 100 columns exactly, so the text is not shifted and its
    // trailing blanks reach the file.
    const std::string msg = "Energy check failed" + std::string(81, ' ');
    prev = zc::ERRORCHECKMODULES(file(), "Zpix", -301, msg, 1);
    EXPECT_EQ(prev.code, -1);
    EXPECT_EQ(prev.name, "      Zpix");
    // Bytes are compared here because the line ends matter too: each record, the last included,
    // ends in CR LF.
    EXPECT_EQ(platform::readBytes(file()), " -301       Zpix\r\n" + msg + "\r\n1\r\n");
    // The next program finds the error and refuses to run.
    prev = zc::ERRORCHECKMODULES(file(), "Zcon", -1);
    // The -301 now exists only in the returned value, since the same call has already put Zcon's
    // -1 in the file. A caller that drops the result loses the error.
    EXPECT_EQ(prev.code, -301);
    auto st = zc::readRunStatus(file());
    EXPECT_EQ(st.code, -1);
    EXPECT_EQ(st.name, "      Zcon");
    EXPECT_EQ(st.message, kTom);
    EXPECT_EQ(st.flag, 0);
}

TEST_F(StatusProtocol, MissingFileIsCreatedWithMinusOne) {
    auto prev = zc::ERRORCHECKMODULES(file(), "Znod", -1);
    EXPECT_EQ(prev.code, -1);
    EXPECT_FALSE(prev.fileFound);
    EXPECT_EQ(platform::readLines(file()),
              (std::vector<std::string>{"   -1       Znod", kTom, "0"}));
    // A missing file is created, but a missing directory is not.
    EXPECT_THROW(zc::ERRORCHECKMODULES(dir_ / "no" / "ECM.Dat", "Znod", -1), std::runtime_error);
}

// ---------------------------------------------------------------------------

class SeqText : public TempDirTest {};

TEST_F(SeqText, WritingARecordMakesItTheLast) {
    std::filesystem::path f = dir_ / "Kmfrtbas.DAT";
    platform::writeLinesAtomic(f,
                               {"C***ZNOD-S", "1", "C***ZNOD-E", "C***ZKF-S", "old", "C***ZKF-E"},
                               platform::Durability::remadeByRerun);
    {
        zc::SeqTextFile s(f, platform::Durability::remadeByRerun);
        EXPECT_TRUE(s.existed());
        // The loop needs no end test: if the mark were missing, read would throw at the end of the
        // file.
        while (s.read() != "C***ZNOD-E") {
        }
        s.write("C***ZKF-S");
        s.writeAll({"new 1", "new 2"});
        s.write("C***ZKF-E");
        EXPECT_TRUE(s.atEnd());
    }  // saved on destruction
    EXPECT_EQ(platform::readBytes(f),
              "C***ZNOD-S\r\n1\r\nC***ZNOD-E\r\nC***ZKF-S\r\nnew 1\r\nnew 2\r\nC***ZKF-E\r\n");
    zc::SeqTextFile again(f, platform::Durability::remadeByRerun);
    again.read();
    int zone = 0;
    // The list takes the whole next record, so a single backspace returns to the point before "1".
    again.list() >> zone;
    EXPECT_EQ(zone, 1);
    again.backspace();
    EXPECT_EQ(again.read(), "1");
    again.rewind();
    // At position 0 a write keeps no earlier record, so the file shrinks to this one.
    again.write("only");
    again.save();
    EXPECT_EQ(platform::readLines(f), std::vector<std::string>{"only"});
}

// A section of many thousand records, as the thermal program writes one per
// hour: the records go to the file's replacement as they come, and the file
// holds the records before the position, the section, and nothing of the
// long section an earlier run left after it; reading back, stepping back
// over the written records and writing again work on the whole file.
TEST_F(SeqText, LongSectionsAfterThePositionAreWrittenWhole) {
    std::filesystem::path f = dir_ / "Kmfrtbas.DAT";
    std::vector<std::string> old = {"C***ZRAD-S", "2", "C***ZRAD-E", "C***ZQV2-S"};
    for (int k = 0; k < 20000; ++k) old.push_back("old " + std::to_string(k));
    old.push_back("C***ZQV2-E");
    platform::writeLinesAtomic(f, old, platform::Durability::remadeByRerun);
    std::vector<std::string> expected = {"C***ZRAD-S", "2", "C***ZRAD-E", "C***ZQV2-S"};
    {
        zc::SeqTextFile s(f, platform::Durability::remadeByRerun);
        // Passes the four records to be kept; the first write then drops the 20,001 old ones
        // behind them.
        for (int k = 0; k < 4; ++k) s.read();
        EXPECT_EQ(s.position(), 4u);
        for (int k = 0; k < 5000; ++k) {
            s.write("hour " + std::to_string(k));
            expected.push_back("hour " + std::to_string(k));
            // With 4 kept and 1020 written records the position is 1024, and backspace makes it
            // 1023. The read moves it forward again, so the next write loses nothing.
            if (k == 1019) {
                // Back over the records that went to the replacement.
                s.backspace();
                EXPECT_EQ(s.position(), 1023u);
                EXPECT_EQ(s.read(), "hour 1019");
            }
        }
        EXPECT_TRUE(s.atEnd());
        EXPECT_EQ(s.position(), 5004u);
        // Two records back, the last written is read again; writing there
        // drops it.
        s.backspace();
        s.backspace();
        EXPECT_EQ(s.position(), 5002u);
        // Positions count from 0 and hour 0 stands at 4, so position 5002 holds hour 4998. Reading
        // it moves to 5003, where the next write replaces hour 4999, the last expected record.
        EXPECT_EQ(s.read(), "hour 4998");
        s.write("C***ZQV2-E");
        expected.back() = "C***ZQV2-E";
        s.save();
        EXPECT_EQ(platform::readLines(f), expected);
        // Written again after the save: the saved records stay before them.
        for (int k = 0; k < 3000; ++k) {
            s.write("more " + std::to_string(k));
            expected.push_back("more " + std::to_string(k));
        }
    }  // saved on destruction
    EXPECT_EQ(platform::readLines(f), expected);
    // Read from the start, every record comes back in order.
    zc::SeqTextFile again(f, platform::Durability::remadeByRerun);
    // ASSERT stops at the first difference instead of reporting thousands of them.
    for (const std::string& r : expected) ASSERT_EQ(again.read(), r);
    EXPECT_TRUE(again.atEnd());
    again.rewind();
    EXPECT_EQ(again.read(), "C***ZRAD-S");
    EXPECT_EQ(again.records(), expected);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(SeqText, MissingFileStartsEmptyAndIsCreatedOnlyByWriting) {
    std::filesystem::path f = dir_ / "new.DAT";
    {
        zc::SeqTextFile s(f, platform::Durability::remadeByRerun);
        EXPECT_FALSE(s.existed());
        EXPECT_TRUE(s.atEnd());
        EXPECT_THROW(s.read(), zc::FormatError);
    }
    // Opening, testing and failing to read wrote no record, so the destructor must not create the
    // file.
    EXPECT_FALSE(std::filesystem::exists(f));
    {
        zc::SeqTextFile s(f, platform::Durability::remadeByRerun);
        s.write("C***ZNOD-S");
        s.save();
    }
    EXPECT_EQ(platform::readLines(f), std::vector<std::string>{"C***ZNOD-S"});
}

// ---------------------------------------------------------------------------

class ShadingMode : public TempDirTest {};

// The first two numbers take 7 columns each, and what follows column 14 decides. If it is blank,
// the mode stays off with fractions 0.9 and 0.0. Two numbers there are percentages that switch it
// on, and they are stored crosswise: 20 becomes 0.2 in the second fraction, 85 becomes 0.85 in the
// first.
TEST_F(ShadingMode, ModeAndFractionsFromRecordTwo) {
    struct Case {
        const char* record2;
        bool mode;
        double frac1, frac2;
    };
    // "5.0020,85" gives 20 only if the record is cut by column and not at blanks. It also shows
    // that a comma separates the two and that later text is ignored.
    const Case cases[] = {
        {"   2.00   5.00", false, 0.9, 0.0},
        {"   2.00   5.00      ", false, 0.9, 0.0},
        {"   2.00   5.00 20 85", true, 0.85, 0.2},
        {"   2.00   5.0020,85 trailing", true, 0.85, 0.2},
        {"   2.00", false, 0.9, 0.0},
    };
    for (const auto& c : cases) {
        platform::writeLinesAtomic(dir_ / "DAT1.DAT", {"Title", c.record2, "more"},
                                   platform::Durability::remadeByRerun);
        // A fresh state for each case, so no mode or fraction carries over from the one before.
        zc::KivaretState st;
        zc::kivaret_check(dir_.string() + "/", st);
        EXPECT_EQ(st.mode, c.mode) << c.record2;
        EXPECT_DOUBLE_EQ(st.frac[0], c.frac1) << c.record2;
        EXPECT_DOUBLE_EQ(st.frac[1], c.frac2) << c.record2;
    }
    // The directory may come without its closing separator and with trailing blanks.
    zc::KivaretState st;
    // The file of the last case is still there and has no percentages, so the mode is off. A path
    // put together wrongly would show as an exception.
    zc::kivaret_check(dir_.string() + "   ", st);
    EXPECT_FALSE(st.mode);
}

TEST_F(ShadingMode, FailuresStopWithAMessage) {
    zc::KivaretState st;
    try {
        zc::kivaret_check(dir_.string() + "/", st);
        // FAIL leaves the test by a return, not an exception, so the handler below cannot hide it.
        FAIL();
    } catch (const zc::FatalError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Error: kivaret_check can't find " + dir_.string() + "/dat1.dat");
    }
    // In turn: the numbers stand in record one and there is no record two, one percentage is given
    // without the other, the percentages are not numbers, and record two is missing. Only a blank
    // remainder means "off"; a half-filled one is an error.
    for (auto lines : {std::vector<std::string>{"   2.00   5.00 20"},
                       std::vector<std::string>{"Title", "   2.00   5.00 20"},
                       std::vector<std::string>{"Title", "   2.00   5.00 x y"},
                       std::vector<std::string>{"Title"}}) {
        platform::writeLinesAtomic(dir_ / "dat1.dat", lines, platform::Durability::remadeByRerun);
        EXPECT_THROW(zc::kivaret_check(dir_.string() + "/", st), zc::FatalError) << lines.back();
        // The state is shared by all these calls, so a failed call must not leave the mode
        // switched on.
        EXPECT_FALSE(st.mode);
    }
}

}  // namespace
