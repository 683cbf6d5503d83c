// The climate-file import: what it lists, copies, asks and refuses, and
// what it reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/site/climate_import_logic.h"
#include "frontend/site/tests/site_support.h"
#include "platform/prompt.h"
#include "platform/testing/normal_user.h"

using namespace zomar;
using namespace zomar::site;

namespace {

namespace fs = std::filesystem;

// One import with everything it needs. A test writes the sources, calls setFolder(), which lists
// them, then copy(), and afterwards looks at the report, the messages shown and the climate
// folder.
struct Import {
    Import() : importer(fixture.state, prompter) {}
    fs::path climate() const { return fixture.climateFolder(); }
    fs::path source() const { return fixture.base() / "downloads"; }
    void sourceFile(const std::string& name, const std::string& bytes) {
        write(source() / name, bytes);
    }
    static void write(const fs::path& file, const std::string& bytes) {
        sitetest::CaseFixture::write(file, bytes);
    }
    static std::string read(const fs::path& file) { return sitetest::CaseFixture::read(file); }

    // Members are initialized in the order they are declared. The importer is constructed from the
    // fixture's state and the prompter, so it has to stay behind both.
    sitetest::CaseFixture fixture{0};
    ScriptedPrompter prompter;
    ClimateImporter importer;
};

using Names = std::vector<std::string>;

// Lists files and folders alike, so leftovers of any kind are noticed. A directory iterator
// promises no order, hence the sort. It compares bytes, which puts capitals first: "B.CLI" comes
// before "a.cli".
Names entries(const fs::path& folder) {
    Names names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ClimateImport, CopiesExactlyTheClimateFilesOfTheFolder) {
    Import t;
    t.sourceFile("a.cli", "A\r\n");
    t.sourceFile("B.CLI", "B\r\n");
    t.sourceFile("c.Cli", "C\r\n");
    t.sourceFile("readme.txt", "text");
    // The whole name is "cli", without a dot, so there is no extension to match.
    t.sourceFile("cli", "no extension");
    // The ending fits but it is a folder, so it must be neither listed nor copied. It brings the
    // source folder to six entries, three of them climate files.
    fs::create_directories(t.source() / "folder.cli");
    t.importer.setFolder(t.source());
    EXPECT_EQ(t.importer.files(), (Names{"B.CLI", "a.cli", "c.Cli"}));

    // Works on the folder last given to setFolder(). The report lists the names in the same order
    // as files().
    const ImportReport report = t.importer.copy();
    EXPECT_EQ(report.copied, (Names{"B.CLI", "a.cli", "c.Cli"}));
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(entries(t.climate()), (Names{"B.CLI", "a.cli", "c.Cli"}));
    EXPECT_EQ(Import::read(t.climate() / "B.CLI"), "B\r\n");
    // The sources stay where they are.
    EXPECT_EQ(entries(t.source()).size(), 6u);
    ASSERT_EQ(t.prompter.shown.size(), 1u);
    EXPECT_EQ(t.prompter.shown[0].title, "Move message");
    // With position 0, rfind can match only at the very start, so this checks how the text begins
    // and leaves the rest of it open.
    EXPECT_EQ(
        t.prompter.shown[0].text.rfind("Climatic files are successfully moved to Zomar-Qjx \r", 0),
        0u);
    // Each copied file has a line of its own in the message, indented by three blanks and ended by
    // a carriage return.
    EXPECT_NE(t.prompter.shown[0].text.find("   c.Cli\r"), std::string::npos);
}

TEST(ClimateImport, AFileOfTheSameNameIsReplacedOnlyWhenTheUserAgrees) {
    // Each answer gets a fresh import, because a replaced file would change the second round.
    for (Answer answer : {Answer::Yes, Answer::No}) {
        Import t;
        // Differs from the source's Quorlin.cli only in letter case. Where the file system tells
        // the two apart, a plain copy would leave both in the folder.
        Import::write(t.climate() / "quorlin.CLI", "old\r\n");
        t.sourceFile("Quorlin.cli", "new\r\n");
        t.sourceFile("other.cli", "other\r\n");
        t.importer.setFolder(t.source());
        if (answer == Answer::Yes) t.prompter.answers = {answer};  // No is the question's default
        const ImportReport report = t.importer.copy();
        // The question about the existing file comes first, the report on the whole copy second.
        ASSERT_EQ(t.prompter.shown.size(), 2u);
        EXPECT_EQ(t.prompter.shown[0].title, "Move message");
        // The question names the file as it is spelled in the climate folder, not as in the
        // source.
        EXPECT_NE(t.prompter.shown[0].text.find("quorlin.CLI already exists"), std::string::npos);
        // The entry matched without regard to letter case is the one written.
        EXPECT_EQ(entries(t.climate()), (Names{"other.cli", "quorlin.CLI"}));
        // With Yes the new contents go in under the old spelling, while the report gives the
        // source's name. With No the file keeps its contents and is listed apart, and other.cli is
        // copied all the same.
        if (answer == Answer::Yes) {
            EXPECT_EQ(Import::read(t.climate() / "quorlin.CLI"), "new\r\n");
            EXPECT_EQ(report.copied, (Names{"Quorlin.cli", "other.cli"}));
        } else {
            EXPECT_EQ(Import::read(t.climate() / "quorlin.CLI"), "old\r\n");
            EXPECT_EQ(report.notReplaced, (Names{"Quorlin.cli"}));
            EXPECT_NE(t.prompter.shown[1].text.find("not replaced"), std::string::npos);
        }
    }
}

// Three ways for copy() to refuse as a whole. Each has to set refused, show exactly one message
// and leave the climate folder as it was.
TEST(ClimateImport, RefusalsCopyNothing) {
    struct Case {
        const char* what;
        const char* message;
    } cases[] = {
        {"no climate file", "There are no files to copy\r"},
        {"the climate folder itself", "the climate folder"},
        {"no climate folder", "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Import t;
        // In the second case this file makes the climate folder a source that does hold a climate
        // file, so the refusal must come from the folder itself and not from an empty list.
        Import::write(t.climate() / "x.cli", "x");
        // Creates the source folder with nothing to copy in it, which is the first case.
        t.sourceFile("notes.txt", "");
        const std::string what = c.what;
        if (what == "no climate file") t.importer.setFolder(t.source());
        if (what == "the climate folder itself") t.importer.setFolder(t.climate());
        // A real climate file is needed here, or the import would be refused for having none. The
        // climate folder is removed only after the listing, so it is copy() that finds it missing.
        if (what == "no climate folder") {
            t.sourceFile("a.cli", "a");
            t.importer.setFolder(t.source());
            fs::remove_all(t.climate());
        }
        const ImportReport report = t.importer.copy();
        EXPECT_TRUE(report.refused);
        EXPECT_TRUE(report.copied.empty());
        ASSERT_EQ(t.prompter.shown.size(), 1u);
        EXPECT_NE(t.prompter.shown[0].text.find(c.message), std::string::npos);
        // A refused import must not create the missing folder either.
        if (what == "no climate folder")
            EXPECT_FALSE(fs::exists(t.climate()));
        else
            EXPECT_EQ(entries(t.climate()), (Names{"x.cli"}));
    }
}

// A normal user of a shared installation may not change its climate folder:
// the import is refused at once, saying where else a climate file can come
// from, and nothing is copied.
TEST(ClimateImport, AClimateFolderNotTheUsersRefusesTheImportNamingTheWayOut) {
    Import t;
    Import::write(t.climate() / "x.cli", "x");
    t.sourceFile("a.cli", "a");
    t.importer.setFolder(t.source());
    // Comes after the files are written and the folder is chosen, so that the user the copy runs
    // as owns everything under the base.
    platform::testing::giveToNormalUser(t.fixture.base());
    // The write bits are removed for owner, group and others, because the user now owns the folder
    // and could otherwise still create files in it.
    fs::permissions(t.climate(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
        const ImportReport report = t.importer.copy();
        // What happened in the import comes back as text, so the refusal and all the messages are
        // joined into one string and compared outside.
        std::string told = report.refused ? "refused" : "not refused";
        for (const auto& shown : t.prompter.shown) told += " | " + shown.title + ": " + shown.text;
        return told;
    });
    // The write bit is put back ahead of the ASSERT, which leaves the test when it fails and would
    // skip the step.
    fs::permissions(t.climate(), fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_EQ(child.text,
              "refused | Error message: Some problems occurred when moving, no files are moved"
              "\r\rThe climate folder " +
                  t.climate().string() +
                  " of the installation cannot be changed by you. A climate file can be used "
                  "from any folder: choose it in Site / Period / Climate (or, in File / "
                  "Settings, an installation root of your own).\r");
    EXPECT_EQ(entries(t.climate()), (Names{"x.cli"}));
}

// One failure does not stop the import: copy() goes on with the remaining files and reports both
// the copied and the failed ones.
TEST(ClimateImport, AFailedCopyIsNamedAndTheOthersAreCopied) {
    Import t;
    t.sourceFile("a.cli", "a");
    t.sourceFile("b.cli", "b");
    t.importer.setFolder(t.source());
    fs::remove(t.source() / "a.cli");  // gone between the listing and the copy
    const ImportReport report = t.importer.copy();
    EXPECT_EQ(report.copied, (Names{"b.cli"}));
    ASSERT_EQ(report.failed.size(), 1u);
    // The failed entry carries the full path of the source, while the copied ones are listed by
    // name alone.
    EXPECT_NE(report.failed[0].find((t.source() / "a.cli").string()), std::string::npos);
    ASSERT_EQ(t.prompter.shown.size(), 1u);
    // A single failure is enough to turn the report into an error message, but the files that did
    // arrive are still listed in it.
    EXPECT_EQ(t.prompter.shown[0].title, "Error message");
    EXPECT_EQ(t.prompter.shown[0].text.rfind("Some problems occurred when moving\r", 0), 0u);
    EXPECT_NE(t.prompter.shown[0].text.find("   b.cli\r"), std::string::npos);
    EXPECT_EQ(entries(t.climate()), (Names{"b.cli"}));  // no half file, no temporary left
}
