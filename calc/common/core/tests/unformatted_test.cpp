/*
 * Checks binary files made of records that carry their byte count before and after the payload,
 * from packing single values up to a command-line dump of a whole file. A record is built by
 * chained calls, framed by the writer, and taken apart by the reader in the same order and with
 * the same types, since the payload holds no type marks. Expected bytes are spelled out by hand,
 * so an error shared by writer and reader cannot cancel itself out.
 */
#include "calc/common/core/unformatted.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

#include "calc/common/core/le_bytes.h"
#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class Unformatted : public ::testing::Test {
  protected:
    platform::testing::TempFolder folder_{"zc_unf"};
    fs::path dir_ = folder_.path();
};

// Two integers, a 32-bit real and a text padded to 4 characters make 16 bytes, hence the count
// 0x10 at both ends. The empty record is just its two zero counts, 8 bytes.
TEST_F(Unformatted, RecordFramingIsCountPayloadCountLittleEndian) {
    fs::path f = dir_ / "5.DAT";
    {
        zc::UnfWriter w(f, platform::Durability::remadeByRerun);
        w.write(zc::UnfRecord().i(1).i(-2).r(1.5).text("ab", 4));
        w.write(zc::UnfRecord());
        w.close();
    }
    std::string bytes = platform::readBytes(f);
    // The lengths are given because a plain literal would end at its first zero byte.
    const std::string expected = std::string("\x10\0\0\0", 4) + std::string("\x01\0\0\0", 4) +
                                 std::string("\xFE\xFF\xFF\xFF", 4) +
                                 std::string("\0\0\xC0\x3F", 4) + "ab  " +
                                 std::string("\x10\0\0\0", 4) + std::string(8, '\0');
    EXPECT_EQ(bytes, expected);
}

// A finite value beyond the 32-bit range has no 32-bit form: it is refused,
// while infinities and NaN are written as such.
TEST_F(Unformatted, RealsBeyondTheThirtyTwoBitRangeAreRefused) {
    EXPECT_THROW(zc::UnfRecord().r(1e39), std::range_error);
    EXPECT_THROW(zc::UnfRecord().r(-1e300), std::range_error);
    // The largest finite 32-bit value is about 3.4028e38, so 3.4e38 still fits while 1e39 does
    // not.
    EXPECT_EQ(zc::UnfRecord().r(3.4e38).bytes().size(), 4u);
    EXPECT_EQ(zc::UnfRecord().r(std::numeric_limits<double>::infinity()).bytes(),
              std::string("\0\0\x80\x7F", 4));
}

TEST_F(Unformatted, ReaderTakesItemsInOrderAndMayTakeFewer) {
    fs::path f = dir_ / "6.DAT";
    {
        zc::UnfWriter w(f, platform::Durability::remadeByRerun);
        w.write(zc::UnfRecord().text("Case title", 10).i(7).r(0.1));
        w.write(zc::UnfRecord().i(3).i(4).i(5));
    }  // the destructor closes
    zc::UnfReader r(f);
    auto rec = r.next();
    EXPECT_EQ(rec.text(10), "Case title");
    EXPECT_EQ(rec.i(), 7);
    EXPECT_FLOAT_EQ(rec.r(), 0.1f);
    // The record held 10 + 4 + 4 bytes and all are used up; a further item is an error and does
    // not run on into the next record.
    EXPECT_THROW(rec.i(), zc::FormatError);
    auto second = r.next();
    EXPECT_EQ(second.i(), 3);  // the rest of the record is skipped
    EXPECT_EQ(r.recordNumber(), 2);
    // True although two integers of the second record were not taken: next has already moved past
    // the whole record.
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.next(), zc::FormatError);
}

TEST_F(Unformatted, DamagedFramesAndMissingFilesAreErrors) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The first promises 8 bytes but 4 follow, the second closes a 4-byte record with the count 5,
    // and the third ends inside its opening count.
    const Case cases[] = {
        {"count past the end", std::string("\x08\0\0\0\x01\0\0\0", 8)},
        {"trailing count differs", std::string("\x04\0\0\0\x01\0\0\0\x05\0\0\0", 12)},
        {"short header", std::string("\x04\0", 2)},
    };
    for (const auto& c : cases) {
        fs::path f = dir_ / "bad.DAT";
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the reader opens the file.
        std::ofstream(f, std::ios::binary) << c.bytes;
        zc::UnfReader r(f);
        EXPECT_THROW(r.next(), zc::FormatError) << c.what;
    }
    EXPECT_THROW(zc::UnfReader(dir_ / "missing.DAT"), zc::FormatError);
    // Trying to read must not create the file.
    EXPECT_FALSE(fs::exists(dir_ / "missing.DAT"));
    EXPECT_THROW(
        zc::UnfWriter(dir_ / "no" / "such" / "dir.DAT", platform::Durability::remadeByRerun),
        std::runtime_error);
}

TEST_F(Unformatted, LongTextIsCutAndLargeFilesRoundTrip) {
    fs::path f = dir_ / "9.DAT";
    {
        zc::UnfWriter w(f, platform::Durability::remadeByRerun);
        w.write(zc::UnfRecord().text("abcdefghijkl", 5));
        // Each record takes 16 bytes with its counts, about 1.1 million in all. Halves up to
        // 34999.5 are exact in 32 bits, so no rounding blurs the comparison.
        for (int k = 0; k < 70000; ++k) w.write(zc::UnfRecord().i(k).r(k * 0.5));
        w.close();
    }
    zc::UnfReader r(f);
    EXPECT_EQ(r.next().text(5), "abcde");
    int k = 0;
    while (!r.atEnd()) {
        auto rec = r.next();
        ASSERT_EQ(rec.i(), k);
        ASSERT_FLOAT_EQ(rec.r(), static_cast<float>(k * 0.5));
        ++k;
    }
    // Catches a reader that reports the end too early, which the loop alone would not notice.
    EXPECT_EQ(k, 70000);
}

// The dump cannot know the types, so it shows each 4 bytes both ways: 42 is also the tiny real
// 5.885454e-44, and 2.5 (0x40200000) is also 1075838976. The last two of the 10 bytes fill no
// whole word and appear in hexadecimal as 78 79.
TEST_F(Unformatted, DumpToolPrintsIntegersAndRealsSideBySide) {
    fs::path f = dir_ / "7.DAT";
    {
        zc::UnfWriter w(f, platform::Durability::remadeByRerun);
        w.write(zc::UnfRecord().i(42).r(2.5).text("xy", 2));
    }
    fs::path out = dir_ / "dump.txt";
    std::string cmd = std::string(ZC_UNFDUMP) + " " + f.string() + " > " + out.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string text = platform::readBytes(out);
    EXPECT_NE(text.find("Record 1 (10 bytes)"), std::string::npos) << text;
    EXPECT_NE(text.find("     1           42    5.885454e-44  *..."), std::string::npos) << text;
    EXPECT_NE(text.find("     2   1075838976             2.5"), std::string::npos) << text;
    EXPECT_NE(text.find("+ 78 79"), std::string::npos) << text;
    // Called without a file name, the tool must report failure through its exit status.
    EXPECT_NE(std::system((std::string(ZC_UNFDUMP) + " > /dev/null 2>&1").c_str()), 0);
}

// The packing under every binary file, against bytes worked out by hand.
TEST(LittleEndianBytes, ValuesArePackedLowestByteFirstAndReadBack) {
    std::string out;
    zc::putLE<std::int16_t>(out, -2);  // FFFE
    zc::putLE<std::int32_t>(out, 0x01020304);
    zc::putLE(out, 1.5f);  // 0x3FC00000
    zc::putLE(out, -2.0);  // 0xC000000000000000
    const std::string expected = std::string("\xFE\xFF", 2) + std::string("\x04\x03\x02\x01", 4) +
                                 std::string("\0\0\xC0\x3F", 4) +
                                 std::string("\0\0\0\0\0\0\0\xC0", 8);
    EXPECT_EQ(out, expected);
    // The offsets follow from the sizes packed above: 2, 4, 4 and 8 bytes start at 0, 2, 6 and 10.
    EXPECT_EQ(zc::getLE<std::int16_t>(out, 0), -2);
    EXPECT_EQ(zc::getLE<std::uint16_t>(out, 0), 0xFFFEu);
    EXPECT_EQ(zc::getLE<std::int32_t>(out, 2), 0x01020304);
    EXPECT_EQ(zc::getLE<float>(out, 6), 1.5f);
    EXPECT_EQ(zc::getLE<double>(out, 10), -2.0);
    // Bytes above 0x7F must be widened without their sign; otherwise the lowest FF would spread
    // ones over the upper bytes and hide the 80.
    EXPECT_EQ(zc::getLE<std::uint32_t>(std::string("\xFF\xFF\xFF\x80", 4), 0), 0x80FFFFFFu);
}

}  // namespace
