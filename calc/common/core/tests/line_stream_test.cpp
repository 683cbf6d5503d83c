/*
 * Checks the line reader against the whole-file split: each text is written to a file, read back
 * record by record and compared with what platform::splitLines makes of the same text. A second
 * test covers files that cannot be read, where the constructor itself must throw an error naming
 * the path.
 */
#include "calc/common/core/line_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/tests/test_dir.h"
#include "platform/files.h"
#include "platform/testing/normal_user.h"

namespace {

class LineStreamTest : public TempDirTest {};

// The records as the whole-file split gives them, whatever the line ends
// and wherever the reader's blocks end (lines longer than a block, a CR LF
// split by a block's end).
TEST_F(LineStreamTest, RecordsAsTheWholeFileSplitGivesThem) {
    // With blocks of 65536 bytes this line runs across three block ends, since 3 * 65536 = 196608.
    const std::string longLine(200000, 'x');
    std::string cut(65535, 'y');  // its CR ends the first block, its LF starts the next
    const std::vector<std::string> texts = {
        "",
        "one",
        "one\r\ntwo\r\n",
        "one\ntwo\n\n\r\nlast without end",
        "\r\n\r\n",
        longLine + "\r\n" + longLine + "\nend",
        cut + "\r\nnext\r\n",
    };
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const auto file = dir_ / ("f" + std::to_string(k));
        platform::atomicWrite(file, texts[k], platform::Durability::remadeByRerun);
        const std::vector<std::string> want = platform::splitLines(texts[k]);
        zc::LineStream in(file, "Table.TXT");
        std::vector<std::string> got;
        while (!in.atEnd()) {
            got.push_back(in.nextRecord());
            // The number counts the records handed out so far, so it is 1 after the first.
            EXPECT_EQ(in.lineNumber(), static_cast<int>(got.size()));
        }
        EXPECT_EQ(got, want) << "text " << k;
        // Reading past the end must throw, and the message carries the name given to the
        // constructor, not the path of the file on disk.
        try {
            in.nextRecord();
            ADD_FAILURE() << "a record past the end, text " << k;
        } catch (const zc::FormatError& e) {
            EXPECT_EQ(std::string(e.what()), zc::endOfFileError("Table.TXT", want.size()).what());
        }
    }
}

TEST_F(LineStreamTest, AFileThatCannotBeReadIsNamed) {
    const auto locked = dir_ / "locked.TXT";
    platform::atomicWrite(locked, "1\r\n", platform::Durability::remadeByRerun);
    // Root reads a file whatever its permission bits, so the attempts below run as a normal user.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    platform::testing::giveToNormalUser(dir_);
    for (const auto& file : {dir_ / "missing.TXT", dir_, locked}) {
        const platform::testing::ChildReport r =
            platform::testing::runAsNormalUser([&]() -> std::string {
                try {
                    zc::LineStream in(file);
                    // Reached only if the constructor did not throw; the comparison below then
                    // fails on this text.
                    return "opened";
                } catch (const zc::FormatError& e) {
                    return e.what();
                }
            });
        ASSERT_TRUE(r.ran) << r.text;
        EXPECT_EQ(r.text, "Cannot read " + file.string());
    }
}

}  // namespace
