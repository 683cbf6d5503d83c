#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zplatform_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void touch(const std::string& name, const std::string& content = "x") {
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

TEST_F(Files, ResolverPrefersTheExactNameThenTheFirstCaseInsensitiveMatch) {
    touch("dat1.dat");
    touch("DAT1.DAT");
    touch("Dat2.Dat");
    touch("dAT2.dAT");
    EXPECT_EQ(platform::findFile(dir_, "dat1.dat"), dir_ / "dat1.dat");
    EXPECT_EQ(platform::findFile(dir_, "DAT1.DAT"), dir_ / "DAT1.DAT");
    // Sorted order: "Dat2.Dat" < "dAT2.dAT".
    EXPECT_EQ(platform::findFile(dir_, "DAT2.DAT"), dir_ / "Dat2.Dat");
    EXPECT_FALSE(platform::findFile(dir_, "dat3.dat").has_value());
    EXPECT_FALSE(platform::findFile(dir_ / "missing", "dat1.dat").has_value());
    EXPECT_EQ(platform::resolveFile(dir_, "Dat3.dat"), dir_ / "Dat3.dat");
    // Not the same length: no match.
    EXPECT_FALSE(platform::findFile(dir_, "dat1.da").has_value());
}

TEST_F(Files, WritingGoesOverAnExistingEntryOfAnyCase) {
    touch("ecm.dat", "old");
    fs::path target = platform::resolveFile(dir_, "ECM.Dat");
    EXPECT_EQ(target, dir_ / "ecm.dat");
    platform::atomicWrite(target, "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"ecm.dat"});
    EXPECT_EQ(platform::readBytes(dir_ / "ecm.dat"), "new");
    EXPECT_EQ(platform::resolveFile(dir_, "Other.TXT"), dir_ / "Other.TXT");
}

TEST_F(Files, ReadingNeverCreatesAFile) {
    EXPECT_THROW(platform::readBytes(dir_ / "missing.txt"), std::runtime_error);
    EXPECT_THROW(platform::readLines(dir_ / "missing.txt"), std::runtime_error);
    EXPECT_TRUE(entries().empty());
    try {
        platform::readBytes(dir_ / "missing.txt");
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
    }
}

TEST(SplitLines, LineEnds) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"\r\n\r\n", {"", ""}},
        {"a\rb\n", {"a\rb"}},          // a lone CR is part of the line
        {"x\t y \r\n", {"x\t y "}},    // blanks and TABs are kept
        {std::string("\xE5\x86\0z\n", 5), {std::string("\xE5\x86\0z", 4)}},  // bytes unchanged
    };
    for (const auto& c : cases) EXPECT_EQ(platform::splitLines(c.bytes), c.lines) << c.bytes;
    EXPECT_EQ(platform::joinCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(platform::joinCrLf({}), "");
}

TEST_F(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    platform::writeLinesAtomic(dir_ / "CASES.LIB", {"one", "two"});
    EXPECT_EQ(platform::readBytes(dir_ / "CASES.LIB"), "one\r\ntwo\r\n");
    fs::permissions(dir_ / "CASES.LIB", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    platform::writeLinesAtomic(dir_ / "CASES.LIB", {"three"});
    EXPECT_EQ(platform::readLines(dir_ / "CASES.LIB"), std::vector<std::string>{"three"});
    EXPECT_EQ(fs::status(dir_ / "CASES.LIB").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), std::vector<std::string>{"CASES.LIB"});
}

TEST_F(Files, AtomicWriteFailureKeepsTheOldFileAndNamesIt) {
    touch("keep.txt", "old");
    // The target is a directory: the rename fails and the temporary file goes.
    fs::create_directories(dir_ / "sub");
    touch("sub/inner", "i");
    try {
        platform::atomicWrite(dir_ / "sub", "data");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sub"), std::string::npos);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"keep.txt", "sub"}));
    EXPECT_EQ(platform::readBytes(dir_ / "sub" / "inner"), "i");
    EXPECT_THROW(platform::atomicWrite(dir_ / "no" / "such" / "f.txt", "x"), std::runtime_error);
    EXPECT_EQ(platform::readBytes(dir_ / "keep.txt"), "old");
}

// Written piece by piece (more than its buffer holds): the old file stays
// whole until the commit; a writer given up leaves it and no temporary file.
TEST_F(Files, AtomicFileWriterPutsItsPiecesInPlaceOnlyOnCommit) {
    touch("Kmfrtbas.DAT", "old\r\n");
    std::string expected;
    {
        platform::AtomicFileWriter out(dir_ / "Kmfrtbas.DAT");
        for (int k = 0; k < 20000; ++k) {
            const std::string line = "record " + std::to_string(k) + "\r\n";
            out.write(line);
            expected += line;
        }
        out.flush();
        EXPECT_EQ(platform::readBytes(out.temporary()), expected);
        EXPECT_EQ(platform::readBytes(dir_ / "Kmfrtbas.DAT"), "old\r\n");
        out.commit();
    }
    EXPECT_EQ(platform::readBytes(dir_ / "Kmfrtbas.DAT"), expected);
    {
        platform::AtomicFileWriter out(dir_ / "Kmfrtbas.DAT");
        out.write("given up");
    }
    EXPECT_EQ(platform::readBytes(dir_ / "Kmfrtbas.DAT"), expected);
    EXPECT_EQ(entries(), std::vector<std::string>{"Kmfrtbas.DAT"});
}

TEST(Latin1, ConversionAtTheBoundary) {
    struct Case {
        std::string latin1;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xE5\xE4\xF6", "\xC3\xA5\xC3\xA4\xC3\xB6"},  // åäö
        {"\xB0" "C", "\xC2\xB0" "C"},                     // °C
        {"\xFF", "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::latin1ToUtf8(c.latin1), c.utf8);
        EXPECT_EQ(platform::systemTextToLatin1(c.utf8), c.latin1);
    }
    // Characters outside Latin-1 become '?': the euro sign and an emoji.
    EXPECT_EQ(platform::systemTextToLatin1("a\xE2\x82\xAC" "b\xF0\x9F\x98\x80" "c"), "a?b?c");
}

// A file name in the system's encoding as Latin-1 text (a name typed on the
// command line): folders are UTF-8, older ones may hold Latin-1 bytes, and
// neither may come out as two characters per letter.
TEST(Latin1, SystemTextAsLatin1) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"/home/a/b\xC3\xBCro", "/home/a/b\xFCro"},        // UTF-8 "Büro"
        {"/home/a/b\xFCro", "/home/a/b\xFCro"},             // the Latin-1 byte of an older folder
        {"r\xC3\xA4ume/b\xFCro", "r\xE4ume/b\xFCro"},       // both in one path
        {"\xE2\x82\xAC\xC5\x82o\xC5\x9B", "??o?"},         // beyond Latin-1: euro sign, l and s with marks
        {"\xF0\x9F\x98\x80!", "?!"},                       // four bytes
        {"a\xC3", "a\xC3"},                                  // a sequence cut off at the end
        {"\xC0\xAF", "\xC0\xAF"},                           // an overlong "/" is no character
        {"\xE0\x80\xAF", "\xE0\x80\xAF"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::systemTextToLatin1(c.bytes), c.text) << c.bytes;
}

// A message names a path by its bytes and holds the Latin-1 texts of the
// files as they are; shown, each is converted once: the UTF-8 of a path is
// never encoded a second time, and a Latin-1 byte becomes its character.
TEST(Latin1, MessagesAsUtf8) {
    struct Case {
        std::string message, utf8;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"/home/a/b\xC3\xBCro", "/home/a/b\xC3\xBCro"},                   // a UTF-8 folder stays
        {"/home/a/b\xFCro", "/home/a/b\xC3\xBCro"},                        // an older Latin-1 folder
        {"r\xC3\xA4ume: 20 \xB0" "C", "r\xC3\xA4ume: 20 \xC2\xB0" "C"},     // a path and a Latin-1 text
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},  // beyond Latin-1, kept whole
        {"a\xC3", "a\xC3\x83"},                                          // a cut-off sequence is a Latin-1 byte
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                                 // so is an overlong form
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},                     // and a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(platform::systemTextToUtf8(c.message), c.utf8) << c.message;
    // A path is put into a message as its bytes.
    EXPECT_EQ(platform::pathText(fs::path("/home/a/b\xC3\xBCro/\xE2\x82\xAC")), "/home/a/b\xC3\xBCro/\xE2\x82\xAC");
}

}  // namespace
