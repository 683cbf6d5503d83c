#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/entry_identity.h"
#include "platform/testing/normal_user.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
  protected:
    void touch(const std::string& name, const std::string& content = "x") {
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    platform::testing::TempFolder folder_{"zplatform"};
    fs::path dir_ = folder_.path();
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
    platform::atomicWrite(target, "new", platform::Durability::remadeByRerun);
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
        {"a\rb\n", {"a\rb"}},        // a lone CR is part of the line
        {"x\t y \r\n", {"x\t y "}},  // blanks and TABs are kept
        {std::string("\xE5\x86\0z\n", 5), {std::string("\xE5\x86\0z", 4)}},  // bytes unchanged
    };
    for (const auto& c : cases) EXPECT_EQ(platform::splitLines(c.bytes), c.lines) << c.bytes;
    EXPECT_EQ(platform::joinCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(platform::joinCrLf({}), "");
}

TEST_F(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    platform::writeLinesAtomic(dir_ / "CASES.LIB", {"one", "two"},
                               platform::Durability::remadeByRerun);
    EXPECT_EQ(platform::readBytes(dir_ / "CASES.LIB"), "one\r\ntwo\r\n");
    fs::permissions(dir_ / "CASES.LIB",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    platform::writeLinesAtomic(dir_ / "CASES.LIB", {"three"}, platform::Durability::remadeByRerun);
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
        platform::atomicWrite(dir_ / "sub", "data", platform::Durability::remadeByRerun);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sub"), std::string::npos);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"keep.txt", "sub"}));
    EXPECT_EQ(platform::readBytes(dir_ / "sub" / "inner"), "i");
    EXPECT_THROW(platform::atomicWrite(dir_ / "no" / "such" / "f.txt", "x",
                                       platform::Durability::remadeByRerun),
                 std::runtime_error);
    EXPECT_EQ(platform::readBytes(dir_ / "keep.txt"), "old");
}

// Written piece by piece (more than its buffer holds): the old file stays
// whole until the commit; a writer given up leaves it and no temporary file.
TEST_F(Files, AtomicFileWriterPutsItsPiecesInPlaceOnlyOnCommit) {
    touch("Kmfrtbas.DAT", "old\r\n");
    std::string expected;
    {
        platform::AtomicFileWriter out(dir_ / "Kmfrtbas.DAT", platform::Durability::remadeByRerun);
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
        platform::AtomicFileWriter out(dir_ / "Kmfrtbas.DAT", platform::Durability::remadeByRerun);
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
        {"\xB0"
         "C",
         "\xC2\xB0"
         "C"},  // °C
        {"\xFF", "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::latin1ToUtf8(c.latin1), c.utf8);
        EXPECT_EQ(platform::systemTextToLatin1(c.utf8), c.latin1);
    }
    // Characters outside Latin-1 become '?': the euro sign and an emoji.
    EXPECT_EQ(platform::systemTextToLatin1("a\xE2\x82\xAC"
                                           "b\xF0\x9F\x98\x80"
                                           "c"),
              "a?b?c");
}

// A file name in the system's encoding as Latin-1 text (a name typed on the
// command line): folders are UTF-8, older ones may hold Latin-1 bytes, and
// neither may come out as two characters per letter.
TEST(Latin1, SystemTextAsLatin1) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"/home/a/b\xC3\xBCro", "/home/a/b\xFCro"},    // UTF-8 "Büro"
        {"/home/a/b\xFCro", "/home/a/b\xFCro"},        // the Latin-1 byte of an older folder
        {"r\xC3\xA4ume/b\xFCro", "r\xE4ume/b\xFCro"},  // both in one path
        {"\xE2\x82\xAC\xC5\x82o\xC5\x9B", "??o?"},  // beyond Latin-1: euro sign, l and s with marks
        {"\xF0\x9F\x98\x80!", "?!"},                // four bytes
        {"a\xC3", "a\xC3"},                         // a sequence cut off at the end
        {"\xC0\xAF", "\xC0\xAF"},                   // an overlong "/" is no character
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
        {"/home/a/b\xC3\xBCro", "/home/a/b\xC3\xBCro"},  // a UTF-8 folder stays
        {"/home/a/b\xFCro", "/home/a/b\xC3\xBCro"},      // an older Latin-1 folder
        {"r\xC3\xA4ume: 20 \xB0"
         "C",
         "r\xC3\xA4ume: 20 \xC2\xB0"
         "C"},  // a path and a Latin-1 text
        {"\xE2\x82\xAC \xF0\x9F\x98\x80",
         "\xE2\x82\xAC \xF0\x9F\x98\x80"},             // beyond Latin-1, kept whole
        {"a\xC3", "a\xC3\x83"},                        // a cut-off sequence is a Latin-1 byte
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},              // so is an overlong form
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // and a surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::systemTextToUtf8(c.message), c.utf8) << c.message;
    // A path is put into a message as its bytes.
    EXPECT_EQ(platform::pathText(fs::path("/home/a/b\xC3\xBCro/\xE2\x82\xAC")),
              "/home/a/b\xC3\xBCro/\xE2\x82\xAC");
}

// A message quotes a value whole up to 40 characters; a longer one by its
// first 40, "..." and its length, so that a line of 100,000 characters
// gives a line of a message. A character is what the message shows: a
// UTF-8 sequence is never cut, and counts once.
TEST(Latin1, AMessageQuotesAtMostFortyCharactersOfAValue) {
    const std::string forty(40, 'x'), x39(39, 'x');
    std::string umlauts;  // 40 characters in 80 bytes
    for (int i = 0; i < 40; ++i) umlauts += "\xC3\xBC";
    struct Case {
        std::string value, quoted, shortened;
    };
    const Case cases[] = {
        {"", "\"\"", ""},
        {"17,5", "\"17,5\"", "17,5"},
        {forty, "\"" + forty + "\"", forty},
        {forty + "y", "\"" + forty + "...\" (41 characters)", forty + "..."},
        {std::string(100000, 'x'), "\"" + forty + "...\" (100000 characters)", forty + "..."},
        // A UTF-8 umlaut (two bytes) is one character and is not cut.
        {x39 + "\xC3\xBCzz", "\"" + x39 + "\xC3\xBC...\" (42 characters)", x39 + "\xC3\xBC..."},
        {umlauts, "\"" + umlauts + "\"", umlauts},
        // A Latin-1 umlaut is one byte.
        {x39 + "\xFCzz", "\"" + x39 + "\xFC...\" (42 characters)", x39 + "\xFC..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::quotedValue(c.value), c.quoted) << c.value.size();
        EXPECT_EQ(platform::shortenedText(c.value), c.shortened) << c.value.size();
    }
}

}  // namespace

namespace {

// The writers of every file, each writing BYTES to FILE.
struct Writer {
    const char* what;
    std::function<void(const fs::path& file, const std::string& bytes)> write;
};
const Writer kWriters[] = {
    {"atomicWrite",
     [](const fs::path& f, const std::string& b) {
         platform::atomicWrite(f, b, platform::Durability::remadeByRerun);
     }},
    {"atomicWrite durable",
     [](const fs::path& f, const std::string& b) {
         platform::atomicWrite(f, b, platform::Durability::durable);
     }},
    {"AtomicFileWriter",
     [](const fs::path& f, const std::string& b) {
         platform::AtomicFileWriter out(f, platform::Durability::remadeByRerun);
         out.write(b);
         out.commit();
     }},
    {"AtomicFileWriter durable",
     [](const fs::path& f, const std::string& b) {
         platform::AtomicFileWriter out(f, platform::Durability::durable);
         out.write(b);
         out.commit();
     }},
    {"AtomicFileWriter published",
     [](const fs::path& f, const std::string& b) {
         platform::AtomicFileWriter out(f, platform::Durability::remadeByRerun);
         out.publish();
         out.write(b);
         out.commit();
     }},
};

}  // namespace

// A symbolic link where a file is written, pointing out of the folder, as a
// received project may hold one: the link is replaced by the file, and what
// it points to (a file of the user, or a name where none is yet) is never
// written. Run as a normal user, who may write both.
// A read that fails says why, in the system's words, as a write does: the
// reader's message and the reason a caller gives of a file it could not
// read. As a normal user, whom a mode of 000 keeps out.
TEST_F(Files, AFailedReadTellsTheSystemsReason) {
    touch("locked.INP", "x");
    fs::permissions(dir_ / "locked.INP", fs::perms::none);
    fs::create_directories(dir_ / "folder.INP");
    touch("open.INP", "readable");
    platform::testing::giveToNormalUser(dir_);
    const platform::testing::ChildReport child =
        platform::testing::runAsNormalUser([&]() -> std::string {
            std::string said;
            for (const char* name : {"locked.INP", "folder.INP", "missing.INP"}) {
                try {
                    platform::readBytes(dir_ / name);
                    said += std::string(name) + " was read; ";
                } catch (const std::runtime_error& e) {
                    said += std::string(e.what()) + "; ";
                }
                said += "[" + platform::unreadableReason(dir_ / name) + "]\n";
            }
            return said + "[" + platform::unreadableReason(dir_ / "open.INP") + "]";
        });
    ASSERT_TRUE(child.ran) << child.text;
    const std::string d = dir_.string();
    EXPECT_EQ(child.text,
              "Cannot read " + d + "/locked.INP: Permission denied; [Permission denied]\n" +
                  "Cannot read " + d + "/folder.INP: Is a directory; [Is a directory]\n" +
                  "Cannot read " + d +
                  "/missing.INP: No such file or directory; [No such file or directory]\n[]");
}

TEST_F(Files, ALinkWhereAFileIsWrittenIsReplacedNeverFollowed) {
    fs::create_directories(dir_ / "case");
    fs::create_directories(dir_ / "home");
    touch("home/victim", "the user's own file\n");
    platform::testing::giveToNormalUser(dir_);
    for (const Writer& w : kWriters) {
        const platform::testing::ChildReport child =
            platform::testing::runAsNormalUser([&]() -> std::string {
                std::string problems;
                for (const char* target : {"victim", "not-yet"}) {
                    const fs::path link = dir_ / "case" / "Zqv.lis";
                    fs::remove(link);
                    fs::create_symlink(dir_ / "home" / target, link);
                    w.write(link, "listing\r\n");
                    if (fs::is_symlink(fs::symlink_status(link)))
                        problems += std::string("the link to ") + target + " stayed; ";
                    if (platform::readBytes(link) != "listing\r\n")
                        problems += "the file was not written; ";
                }
                return problems;
            });
        ASSERT_TRUE(child.ran) << w.what << ": " << child.text;
        EXPECT_EQ(child.text, "") << w.what;
        EXPECT_EQ(platform::readBytes(dir_ / "home" / "victim"), "the user's own file\n") << w.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "home" / "not-yet"))) << w.what;
    }
}

// A write that fails says why, in the system's words: a folder the user may
// not write, a folder where the file goes, a file size beyond the limit (as
// a full disk stops a writer in the middle of its file).
TEST_F(Files, AFailedWriteTellsTheSystemsReason) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)>
            prepare;  // run as the normal user, before the write
        const char* reason;
    } cases[] = {
        // The folder is named: the fault is the folder's.
        {"read-only folder",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         },
         "the folder FOLDER cannot be written: Permission denied"},
        {"a file anyone may write in a folder that is not the user's",
         [](const fs::path& d) {
             platform::atomicWrite(d / "Vol_load.txt", "old", platform::Durability::durable);
             fs::permissions(d / "Vol_load.txt",
                             fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::group_write |
                                 fs::perms::others_read | fs::perms::others_write);
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         },
         "the folder FOLDER cannot be written: Permission denied"},
        {"folder in the file's place",
         [](const fs::path& d) { fs::create_directories(d / "Vol_load.txt" / "x"); },
         "Is a directory"},
        {"file size limit",
         [](const fs::path&) {
             ::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{1000, 1000};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         "File too large"},
    };
    const std::string bytes(200000, 'x');
    for (const Case& c : cases) {
        for (const Writer& w : kWriters) {
            const fs::path dir = dir_ / (std::string(c.what) + " " + w.what);
            fs::create_directories(dir);
            platform::testing::giveToNormalUser(dir);
            const platform::testing::ChildReport child =
                platform::testing::runAsNormalUser([&]() -> std::string {
                    c.prepare(dir);
                    try {
                        w.write(dir / "Vol_load.txt", bytes);
                    } catch (const std::runtime_error& e) {
                        return e.what();
                    }
                    return "no error";
                });
            fs::permissions(dir, fs::perms::owner_all);
            ASSERT_TRUE(child.ran) << c.what << ", " << w.what << ": " << child.text;
            std::string reason = c.reason;
            if (const std::size_t at = reason.find("FOLDER"); at != std::string::npos)
                reason.replace(at, 6, dir.string());
            const std::string expected =
                "Cannot write " + (dir / "Vol_load.txt").string() + ": " + reason;
            EXPECT_EQ(child.text, expected) << c.what << ", " << w.what;
            // Nothing of the failed write is left behind.
            for (const auto& e : fs::directory_iterator(dir))
                EXPECT_FALSE(platform::isTemporaryName(e.path().filename().string()))
                    << c.what << ", " << w.what;
        }
    }
}

// The sync of a whole file system (what a completed run does for the files
// it wrote without a sync of their own) names the folder it could not reach.
TEST_F(Files, TheSyncOfTheFileSystemNamesAFolderItCannotReach) {
    touch("1.DAT", "scratch\r\n");
    EXPECT_NO_THROW(platform::syncFileSystem(dir_));
    for (const fs::path& bad : {dir_ / "no-such-folder", dir_ / "1.DAT"}) {
        try {
            platform::syncFileSystem(bad);
            ADD_FAILURE() << bad << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(
                          "Cannot write the files of " + bad.string() + " to the disk: ", 0),
                      0u)
                << e.what();
        }
    }
}

// The sync of the files a run changed (what a completed run does for the
// files it wrote without a sync of their own) passes over what is no file
// of the run (a link, a folder, a file the user may not read) and names the
// folder or file it cannot reach.
TEST_F(Files, TheSyncOfTheChangedFilesNamesWhatItCannotReach) {
    const std::int64_t start = platform::fileClockNow();
    touch("1.DAT", "scratch\r\n");
    touch("locked.INP", "x");
    fs::permissions(dir_ / "locked.INP", fs::perms::none);
    fs::create_directories(dir_ / "sub");
    fs::create_symlink(dir_ / "no-such-file", dir_ / "link.DAT");
    platform::testing::giveToNormalUser(dir_);
    const platform::testing::ChildReport child =
        platform::testing::runAsNormalUser([&]() -> std::string {
            try {
                platform::syncFilesChangedSince(dir_, start);
                platform::syncFileAndItsFolder(dir_ / "1.DAT");
            } catch (const std::runtime_error& e) {
                return e.what();
            }
            return "";
        });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_EQ(child.text, "");
    const struct {
        std::function<void()> sync;
        std::string told;
    } bad[] = {
        {[&] { platform::syncFilesChangedSince(dir_ / "no-such-folder", start); },
         "Cannot write the files of " + (dir_ / "no-such-folder").string() + " to the disk: "},
        {[&] { platform::syncFilesChangedSince(dir_ / "1.DAT", start); },
         "Cannot write the files of " + (dir_ / "1.DAT").string() + " to the disk: "},
        {[&] { platform::syncFileAndItsFolder(dir_ / "missing.DAT"); },
         "Cannot write " + (dir_ / "missing.DAT").string() + " to the disk: "},
    };
    for (const auto& b : bad) {
        try {
            b.sync();
            ADD_FAILURE() << b.told << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(b.told, 0), 0u) << e.what();
        }
    }
}

// A published file is there under its name while it grows; a writer that
// stops without its commit leaves what it had written.
TEST_F(Files, APublishedFileGrowsUnderItsName) {
    {
        platform::AtomicFileWriter out(dir_ / "Zrad.lis", platform::Durability::remadeByRerun);
        out.publish();
        EXPECT_TRUE(out.published());
        out.write("banner\r\n");
        out.flush();
        EXPECT_EQ(platform::readBytes(dir_ / "Zrad.lis"), "banner\r\n");
        out.write("stopped here\r\n");
    }
    EXPECT_EQ(platform::readBytes(dir_ / "Zrad.lis"), "banner\r\nstopped here\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"Zrad.lis"});
}

// The temporary files of the writer are known by their names, and only they
// are removed as what an ended writer left.
TEST_F(Files, TheWritersTemporaryFilesAreKnownByTheirNames) {
    const struct {
        const char* name;
        bool temporary;
    } names[] = {
        {".Vol_load.txt.tmpAb12Cd", true}, {".Kmfrtbas.DAT.tmp000000", true},
        {".9.DAT.tmpzzzzzz", true},        {"Vol_load.txt.tmp", false},
        {".Vol_load.txt.tmpAb12C", false}, {".Vol_load.txt.tmpAb12C-", false},
        {"Vol_load.txt.tmpAb12Cd", false}, {"..tmpAb12Cd", false},
        {".x.tmpAb12Cd.old", false},       {"notes.tmp", false},
    };
    for (const auto& n : names) EXPECT_EQ(platform::isTemporaryName(n.name), n.temporary) << n.name;
    {
        // What the writer itself makes.
        platform::AtomicFileWriter out(dir_ / "Surf_tmp.TXT", platform::Durability::remadeByRerun);
        EXPECT_TRUE(platform::isTemporaryName(out.temporary().filename().string()))
            << out.temporary();
    }
    for (const auto& n : names) touch(n.name);
    fs::create_directories(dir_ / ".Air_flows.TXT.tmpAAAAAA");  // a folder: never removed
    fs::create_symlink(dir_ / "notes.tmp", dir_ / ".ECM.Dat.tmpQQQQQQ");
    EXPECT_TRUE(platform::removeTemporaryFiles(dir_).empty());
    std::vector<std::string> left;
    for (const auto& n : names)
        if (!n.temporary) left.push_back(n.name);
    left.push_back(".Air_flows.TXT.tmpAAAAAA");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(entries(), left);
}

// A set of files goes in place whole, or every file keeps what it had: the
// old file itself (same inode, same bytes), a link as the link, and a file
// that was not there stays absent; what points out of the folder is never
// written, and no temporary file is left. Each way a file of the set can
// fail, as a normal user: a folder where it goes (failing only when it is
// put in place, after the files before it), a read-only file, a read-only
// folder, a file size beyond the limit.
TEST_F(Files, AFileSetGoesInPlaceWholeOrLeavesEveryFileAsItWas) {
    using platform::testing::entryIdentity;
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)> spoil;  // as the normal user, before the set
        std::string reason;                              // of the failure; empty: none
    };
    const std::vector<Case> cases = {
        {"nothing in the way", [](const fs::path&) {}, ""},
        {"a folder in the last file's place",
         [](const fs::path& d) { fs::create_directories(d / "DAT4.DAT" / "x"); },
         "DAT4.DAT: Is a directory"},
        {"a folder in the new file's place",
         [](const fs::path& d) { fs::create_directories(d / "DAT3.DAT" / "x"); },
         "DAT3.DAT: Is a directory"},
        {"the last file read-only",
         [](const fs::path& d) {
             platform::atomicWrite(d / "DAT4.DAT", "old four\r\n",
                                   platform::Durability::remadeByRerun);
             fs::permissions(d / "DAT4.DAT", fs::perms::owner_read);
         },
         "DAT4.DAT: the file is read-only"},
        {"a read-only folder",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         },
         "DAT1.DAT: the folder FOLDER cannot be written: Permission denied"},
        {"a file size limit",
         [](const fs::path&) {
             ::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{5000, 5000};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         "DAT4.DAT: File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = dir_ / c.what;
        fs::create_directories(dir);
        fs::create_directories(dir_ / "home");
        platform::atomicWrite(dir_ / "home" / "victim", "the user's own file\n",
                              platform::Durability::remadeByRerun);
        platform::atomicWrite(dir / "DAT1.DAT", "old one\r\n", platform::Durability::remadeByRerun);
        fs::create_symlink(dir_ / "home" / "victim", dir / "DAT2.DAT");
        // DAT3.DAT is not there yet.
        platform::testing::giveToNormalUser(dir_);
        const std::vector<std::pair<fs::path, std::string>> files = {
            {dir / "DAT1.DAT", "new one\r\n"},
            {dir / "DAT2.DAT", "new two\r\n"},
            {dir / "DAT3.DAT", "new three\r\n"},
            {dir / "DAT4.DAT", std::string(8000, '4')}};
        const auto one = entryIdentity(dir / "DAT1.DAT"), two = entryIdentity(dir / "DAT2.DAT");
        const platform::testing::ChildReport child =
            platform::testing::runAsNormalUser([&]() -> std::string {
                c.spoil(dir);
                try {
                    platform::atomicWriteAll(files, platform::Durability::remadeByRerun);
                } catch (const std::runtime_error& e) {
                    return e.what();
                }
                return "";
            });
        fs::permissions(dir, fs::perms::owner_all);
        ASSERT_TRUE(child.ran) << child.text;
        if (c.reason.empty()) {
            EXPECT_EQ(child.text, "");
            for (const auto& [file, bytes] : files) EXPECT_EQ(platform::readBytes(file), bytes);
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir / "DAT2.DAT")));
        } else {
            std::string reason = (dir / c.reason).string();
            if (const std::size_t at = reason.find("FOLDER"); at != std::string::npos)
                reason.replace(at, 6, dir.string());
            EXPECT_EQ(child.text, "Cannot write " + reason);
            EXPECT_EQ(platform::readBytes(dir / "DAT1.DAT"), "old one\r\n");
            EXPECT_EQ(entryIdentity(dir / "DAT1.DAT"), one);
            EXPECT_EQ(entryIdentity(dir / "DAT2.DAT"), two);
            ASSERT_TRUE(fs::is_symlink(fs::symlink_status(dir / "DAT2.DAT")));
            EXPECT_EQ(fs::read_symlink(dir / "DAT2.DAT"), dir_ / "home" / "victim");
            // A file that was not there is not there; a folder in the way stays.
            if (fs::is_directory(dir / "DAT3.DAT")) {
                EXPECT_TRUE(fs::exists(dir / "DAT3.DAT" / "x"));
            } else {
                EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "DAT3.DAT")));
            }
            if (fs::is_directory(dir / "DAT4.DAT")) {
                EXPECT_TRUE(fs::exists(dir / "DAT4.DAT" / "x"));
            } else if (fs::exists(dir / "DAT4.DAT")) {
                EXPECT_EQ(platform::readBytes(dir / "DAT4.DAT"), "old four\r\n");
            }
        }
        EXPECT_EQ(platform::readBytes(dir_ / "home" / "victim"), "the user's own file\n");
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(platform::isTemporaryName(e.path().filename().string())) << e.path();
    }
}

// A file copied out of a read-only installation is the user's to change: the
// copy takes the writer, the source keeps its mode. A copy that its options
// refuse over an existing file keeps that file and is no failure.
TEST_F(Files, AnOwnCopyOfAReadOnlyFileCanBeWrittenAgain) {
    touch("OPAQUE.LIB", "master");
    touch("kept.LIB", "the user's");
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(dir_ / "OPAQUE.LIB", readOnly);
    fs::create_directories(dir_ / "project");
    platform::testing::giveToNormalUser(dir_ / "project");
    const platform::testing::ChildReport child =
        platform::testing::runAsNormalUser([&]() -> std::string {
            std::error_code ec;
            const fs::path copy = dir_ / "project" / "OPAQUE.LIB";
            if (!platform::copyOwnFile(dir_ / "OPAQUE.LIB", copy, fs::copy_options::none, ec) || ec)
                return "not copied: " + ec.message();
            try {
                platform::atomicWrite(copy, "changed", platform::Durability::durable);
            } catch (const std::runtime_error& e) {
                return e.what();
            }
            return platform::readBytes(copy);
        });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_EQ(child.text, "changed");
    EXPECT_EQ(fs::status(dir_ / "OPAQUE.LIB").permissions(), readOnly);
    std::error_code ec;
    EXPECT_FALSE(platform::copyOwnFile(dir_ / "OPAQUE.LIB", dir_ / "kept.LIB",
                                       fs::copy_options::skip_existing, ec));
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_EQ(platform::readBytes(dir_ / "kept.LIB"), "the user's");
}
