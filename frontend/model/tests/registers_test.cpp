/*
 * Runs the register functions against real files: PROJECTS.LIB in a root directory, CASES.LIB in a
 * project directory, and the directories that their lines name. A test lays out registers and
 * directories by hand, calls the functions with the fixture's AppState and scripted prompter, then
 * compares results, remaining lines, directories and messages. The state carries the current
 * project and case between calls, so case operations need an open project first. The recurring
 * rule is that a refused or failed operation leaves the register lines as they were. Many
 * expectations depend on a file system that tells letter case apart.
 */
#include "frontend/model/registers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "model_fixture.h"
#include "platform/prompt.h"
#include "platform/testing/normal_user.h"

namespace {

using namespace zomar;
using Strings = std::vector<std::string>;

// The root is a subdirectory of the temporary directory, not the directory itself, so a test can
// place data outside the root and still have it inside the temporary folder.
class Registers : public zomar::testing::TempDirTest {
  protected:
    // LocalPath is the one field of the state that holds the root; no project or case is current
    // until a test opens one or sets the fields itself.
    void SetUp() override {
        TempDirTest::SetUp();
        root_ = dir_ / "projects";
        fs::create_directories(root_);
        state_.LocalPath = root_.string();
    }
    // The immutable flags must go before the temporary folder is destroyed, because even root
    // cannot unlink an immutable file.
    void TearDown() override {
        for (const auto& f : pinned_) setImmutable(f, false);
        TempDirTest::TearDown();
    }

    // Makes FILE impossible to remove, so that the deletion of its directory
    // fails: an unprivileged user loses write access to the directory; root
    // marks the file immutable. False when neither is possible here.
    bool pin(const fs::path& file) {
        // Unlinking a file needs write permission on its directory, not on the file, so the parent
        // is what loses it. Read and execute stay, so the test can still see the pinned file. Root
        // bypasses these permission bits, hence the other branch.
        if (::geteuid() != 0) {
            fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
            return true;
        }
        // The flag can be refused, for example by a file system without such flags or a process
        // without the capability. Only files that really got it are recorded for TearDown.
        if (!setImmutable(file, true)) return false;
        pinned_.push_back(file);
        return true;
    }
    // Opens read-only on purpose: an immutable file cannot be opened for writing, so a write mode
    // would make it impossible to clear the flag again. False means that the open or one of the
    // two ioctl calls failed.
    static bool setImmutable(const fs::path& file, bool on) {
        int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            // The second ioctl replaces the whole flag set, so the one bit is changed in the flags
            // just read and the file's other attributes survive.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    // Makes a project current by setting the state directly. No PROJECTS.LIB line is written; a
    // test that needs one writes it itself.
    void openProject(const std::string& name) {
        state_.CurProjectName = name;
        state_.CurProjectDir = (root_ / name).string();
        fs::create_directories(root_ / name);
    }
    // Read from the state at each call, so it follows a test that sets CurProjectDir by hand, and
    // it is empty before a project is open.
    fs::path projectDir() const { return state_.CurProjectDir; }

    AppState state_;
    fs::path root_;
    // Messages pile up in its shown list for the whole test, so counts and indexes cover all calls
    // made so far.
    ScriptedPrompter prompter_;
    std::vector<fs::path> pinned_;
};

TEST_F(Registers, AddNewProjectWritesTheLineInLowerCaseAndMakesTheProjectCurrent) {
    // A leftover case of another project, which must be cleared when the new project becomes
    // current.
    state_.CurCaseName = "old";
    // The trailing slash must not yield an empty directory name: "My Proj/" still ends up as "my
    // proj" in the second field of the line.
    EXPECT_TRUE(AddNewProject(state_, "My Proj", (root_ / "My Proj").string() + "/"));
    EXPECT_EQ(read(root_ / "PROJECTS.LIB"), "my proj\tmy proj\r\n");
    EXPECT_TRUE(fs::is_directory(root_ / "my proj"));
    EXPECT_FALSE(fs::exists(root_ / "My Proj"));
    EXPECT_EQ(state_.CurProjectName, "my proj");
    EXPECT_EQ(state_.CurProjectDir, (root_ / "my proj").string());
    EXPECT_EQ(state_.CurCaseName, "");
    EXPECT_EQ(state_.MainCaption, "Project : my proj");
    EXPECT_FALSE(fs::exists(root_ / "PROJECTS.XXX")) << "the copy exists only during a rewrite";

    EXPECT_TRUE(AddNewProject(state_, "Second", (root_ / "Second").string()));
    EXPECT_EQ(lines(root_ / "PROJECTS.LIB"), (Strings{"my proj\tmy proj", "second\tsecond"}));
}

TEST_F(Registers, NamesThatWouldChangeAPathAreRefusedWithoutAnyChange) {
    // Separators of both kinds and the dot names would lead to another directory, and a line feed
    // would split the register line in two. The directory argument is a valid one, so the refusal
    // can only come from the name.
    for (std::string bad : {"", "  ", ".", "..", "a/b", "..\\x", "x\ny"}) {
        EXPECT_FALSE(AddNewProject(state_, bad, (root_ / "x").string())) << bad;
        EXPECT_FALSE(fs::exists(root_ / "PROJECTS.LIB")) << bad;
    }
    // A project is opened first so that the cases below are refused for their names and not for
    // want of a project. A TAB is among the bad names here.
    openProject("p");
    for (std::string bad : {"", "..", "c/d", "c\td"}) {
        EXPECT_FALSE(AddNewCase(state_, bad, "h")) << bad;
        EXPECT_FALSE(fs::exists(projectDir() / "CASES.LIB")) << bad;
    }
    EXPECT_EQ(state_.CurCaseName, "");
    // A default state has no project directory, so even a good case name has nowhere to go.
    AppState noProject;
    EXPECT_FALSE(AddNewCase(noProject, "case1", "h"));
}

TEST_F(Registers, AddNewCaseCreatesALowerCaseDirectoryWithItsFlags) {
    openProject("p");
    EXPECT_TRUE(AddNewCase(state_, "Case1", "First try"));
    // Only the name is put in lower case; the headline keeps its capitals.
    EXPECT_EQ(read(projectDir() / "CASES.LIB"), "case1 - First try\r\n");
    EXPECT_TRUE(fs::is_directory(projectDir() / "case1"));
    EXPECT_EQ(read(projectDir() / "case1" / "THERMAL.INP"), "XXXXXX\r\n");
    EXPECT_EQ(state_.CurCaseName, "case1");
    EXPECT_EQ(state_.CurCaseText, "First try");
    EXPECT_EQ(state_.CurCaseDir, (projectDir() / "case1").string());
    EXPECT_EQ(state_.MainCaption, "Project : p, Case : case1");
}

// Directory and flag file both exist in another spelling. The line gets the lower-case name, while
// CurCaseDir and the rewritten file keep the spelling found on disk; a second directory "case2"
// beside "Case2" would split the case's data.
TEST_F(Registers, AddNewCaseOverAnExistingDirectoryStillRegistersAndResetsTheFlags) {
    openProject("p");
    write(projectDir() / "Case2" / "thermal.inp", "------\r\n");
    AddNewCase(state_, "case2", "again");
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"), Strings{"case2 - again"});
    EXPECT_EQ(state_.CurCaseDir, (projectDir() / "Case2").string())
        << "the existing directory is found without regard to letter case";
    EXPECT_EQ(read(projectDir() / "Case2" / "thermal.inp"), "XXXXXX\r\n");
    EXPECT_FALSE(fs::exists(projectDir() / "case2"));
}

TEST_F(Registers, ReadingRecordsAndTheirDirectories) {
    // The blank line yields no record, so six lines give five records and the later indexes shift:
    // "up" is records[2], "deep" records[3] and "beta" records[4]. The directories ".." and "a/b"
    // would leave the direct children of the root and resolve to nothing.
    writeLines(root_ / "PROJECTS.LIB",
               {"  alpha\talpha  ", "", "notab", "up\t..", "deep\ta/b", "beta\tOther Dir"});
    // Stored as "alpha" but present as "ALPHA": the lookup must return the spelling on disk.
    fs::create_directories(root_ / "ALPHA");
    auto records = ReadProjectRegisterFile(root_).records;
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].name, "alpha");
    EXPECT_EQ(*ProjectDirectory(root_, records[0]), root_ / "ALPHA");
    EXPECT_EQ(records[1].name, "notab");
    EXPECT_FALSE(ProjectDirectory(root_, records[1])) << "a line without a TAB names no directory";
    EXPECT_FALSE(ProjectDirectory(root_, records[2]));
    EXPECT_FALSE(ProjectDirectory(root_, records[3]));
    // No such directory exists, so the register's own spelling comes back unchanged, unlike
    // CaseDirectory below, which turns the missing "New" into "new".
    EXPECT_EQ(*ProjectDirectory(root_, records[4]), root_ / "Other Dir");

    openProject("p");
    // A line splits at its first " -", so "case1 - first - really" keeps the second dash in the
    // headline. The register is found although its name is spelled "Cases.lib".
    writeLines(projectDir() / "Cases.lib", {"case1 - first - really", "case2 -", "bare", " "});
    auto cases = ReadCaseRegister(projectDir());
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0].name, "case1");
    EXPECT_EQ(cases[0].headline, "first - really");
    EXPECT_EQ(cases[1].name, "case2");
    EXPECT_EQ(cases[1].headline, "");
    EXPECT_EQ(cases[2].name, "bare");
    EXPECT_FALSE(CaseDirectory(projectDir(), ""));
    EXPECT_FALSE(CaseDirectory(projectDir(), ".."));
    EXPECT_EQ(*CaseDirectory(projectDir(), "New"), projectDir() / "new");
}

TEST_F(Registers, DeletingACaseRemovesItsTreeAndOnlyItsLine) {
    openProject("p");
    // "a" is a prefix of both other names, so a comparison by prefix would drop all three lines.
    writeLines(projectDir() / "CASES.LIB", {"a - x", "  ab - y  ", "a2 - z"});
    write(projectDir() / "a" / "SURFACE.INP", "x");
    write(projectDir() / "a" / "sub" / "deep" / "f.txt", "x");
    write(projectDir() / "ab" / "SURFACE.INP", "y");
    // A deletion that descended into this link would empty the neighbouring case "ab".
    fs::create_symlink(projectDir() / "ab", projectDir() / "a" / "link-to-ab");

    EXPECT_EQ(DeleteProjectOrCase(state_, prompter_, (projectDir() / "a").string(), "a", false),
              DeleteResult::Deleted);
    EXPECT_FALSE(fs::exists(projectDir() / "a"));
    EXPECT_TRUE(fs::exists(projectDir() / "ab" / "SURFACE.INP")) << "links are not followed";
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"), (Strings{"ab - y", "a2 - z"}))
        << "the key is the whole text before \" -\"; kept lines lose their blanks";
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_FALSE(fs::exists(projectDir() / "CASES.XXX"));
}

// Both delete functions report NoDirectory here but treat the line differently:
// DeleteProjectOrCase keeps it, DeleteProject drops it. The result alone does not tell a caller
// whether the line is still there.
TEST_F(Registers, DeletingAProjectWhoseDirectoryIsMissingTellsTheUserAndKeepsTheLine) {
    writeLines(root_ / "PROJECTS.LIB", {"gone\tgone", "kept\tkept"});
    EXPECT_EQ(DeleteProjectOrCase(state_, prompter_, (root_ / "gone").string(), "gone", true),
              DeleteResult::NoDirectory);
    ASSERT_EQ(prompter_.shown.size(), 2u);
    EXPECT_EQ(prompter_.shown[0].text, "Can't delete the directory and its contents !");
    EXPECT_EQ(prompter_.shown[1].text, "Some error has occurred !");
    EXPECT_EQ(prompter_.shown[0].title, kAppTitle);
    EXPECT_EQ(lines(root_ / "PROJECTS.LIB"), (Strings{"gone\tgone", "kept\tkept"}));

    // The double-click path drops the line of a directory that is gone already.
    EXPECT_EQ(DeleteProject(state_, "gone", (root_ / "gone").string()), DeleteResult::NoDirectory);
    EXPECT_EQ(lines(root_ / "PROJECTS.LIB"), Strings{"kept\tkept"});
}

TEST_F(Registers, DeleteTargetsOutsideTheDirectChildrenAreRefused) {
    writeLines(root_ / "PROJECTS.LIB", {"notab", "p\tp"});
    openProject("p");
    write(projectDir() / "keep.txt", "x");
    write(projectDir() / "case1" / "sub" / "f.txt", "x");
    write(dir_ / "outside" / "f.txt", "x");
    // The first two lines have an empty name, so the empty key used for the case rows below would
    // match them if the target were not refused first.
    writeLines(projectDir() / "CASES.LIB", {"", " - headline only", "case1 - x"});

    struct Case {
        const char* what;
        std::string dir;
        bool isProject;
    };
    // The paths include what results from joining a parent with an empty directory name: root plus
    // "/" is the root, and project plus "/" is the project. Accepting either would delete
    // everything below it.
    const std::vector<Case> cases = {
        {"the root itself", root_.string(), true},
        {"the root with a slash", root_.string() + "/", true},
        {"a line without a TAB gives the root", root_.string() + "/" + "", true},
        {"a parent step", (root_ / "p" / "..").string(), true},
        {"a grandchild", (root_ / "p" / "case1").string(), true},
        {"outside the root", (dir_ / "outside").string(), true},
        {"the project as a case", projectDir().string(), false},
        {"a blank case line gives the project", projectDir().string() + "/", false},
        {"a case below a case", (projectDir() / "case1" / "sub").string(), false},
    };
    // Every row goes through DeleteProjectOrCase; project rows also go through DeleteProject, so
    // both ways in must apply the same check.
    for (const auto& c : cases) {
        EXPECT_EQ(
            DeleteProjectOrCase(state_, prompter_, c.dir, c.isProject ? "notab" : "", c.isProject),
            DeleteResult::Refused)
            << c.what;
        if (c.isProject) {
            EXPECT_EQ(DeleteProject(state_, "p", c.dir), DeleteResult::Refused) << c.what;
        }
    }
    // DeleteCase receives a name and not a path, so a blank name would stand for the project
    // directory itself, and ".." for its parent.
    EXPECT_EQ(DeleteCase(state_, ""), DeleteResult::Refused);
    EXPECT_EQ(DeleteCase(state_, "   "), DeleteResult::Refused);
    EXPECT_EQ(DeleteCase(state_, ".."), DeleteResult::Refused);
    EXPECT_EQ(DeleteCase(state_, "case1/sub"), DeleteResult::Refused);

    EXPECT_TRUE(fs::exists(projectDir() / "keep.txt"));
    EXPECT_TRUE(fs::exists(projectDir() / "case1" / "sub" / "f.txt"));
    EXPECT_TRUE(fs::exists(dir_ / "outside" / "f.txt"));
    EXPECT_EQ(lines(root_ / "PROJECTS.LIB"), (Strings{"notab", "p\tp"}));
    // The leading blank of " - headline only" is still there. A rewrite trims the lines it keeps,
    // so this also shows that the register was not rewritten.
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"), (Strings{"", " - headline only", "case1 - x"}));
}

TEST_F(Registers, RegisterLinesFindDirectoriesInAnotherLetterCase) {
    writeLines(root_ / "projects.lib", {"old\told", "other\tother"});
    write(root_ / "OLD" / "Cases.Lib", "case1 - x\r\ncase2 - y\r\n");
    write(root_ / "OLD" / "Case1" / "SURFACE.INP", "x");
    write(root_ / "OLD" / "CASE2" / "SURFACE.INP", "x");
    // The state is set by hand because openProject("old") would create a second directory "old"
    // beside "OLD".
    state_.CurProjectName = "old";
    state_.CurProjectDir = (root_ / "OLD").string();

    EXPECT_EQ(DeleteCase(state_, "case1"), DeleteResult::Deleted);
    EXPECT_FALSE(fs::exists(root_ / "OLD" / "Case1"));
    EXPECT_EQ(lines(root_ / "OLD" / "Cases.Lib"), Strings{"case2 - y"})
        << "the register keeps its own spelling";
    EXPECT_FALSE(fs::exists(root_ / "OLD" / "CASES.LIB"));

    std::vector<std::string> list;
    FillCaseList(state_, list);
    EXPECT_EQ(list, Strings{"case2 - y"});

    auto records = ReadProjectRegisterFile(root_).records;
    ASSERT_EQ(records.size(), 2u);
    auto dir = ProjectDirectory(root_, records[0]);
    ASSERT_TRUE(dir);
    // The path is given as "old" although the directory is "OLD"; the deletion must find it by the
    // same rule as the lookup and still remove the line "old".
    EXPECT_EQ(DeleteProjectOrCase(state_, prompter_, (root_ / "old").string(), "old", true),
              DeleteResult::Deleted);
    EXPECT_FALSE(fs::exists(root_ / "OLD"));
    EXPECT_EQ(lines(root_ / "projects.lib"), Strings{"other\tother"});
}

TEST_F(Registers, AFailedRewriteLeavesTheOldRegisterWhole) {
    openProject("p");
    writeLines(projectDir() / "CASES.LIB", {"case1 - x", "case2 - y"});
    write(projectDir() / "case1" / "f.txt", "x");
    // CASES.XXX is the copy used during a rewrite. A non-empty directory under that name keeps a
    // file from being created there or moved over it.
    write(projectDir() / "CASES.XXX" / "blocker", "");  // the copy cannot be written

    EXPECT_EQ(
        DeleteProjectOrCase(state_, prompter_, (projectDir() / "case1").string(), "case1", false),
        DeleteResult::RegisterFailed);
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"), (Strings{"case1 - x", "case2 - y"}));
    EXPECT_FALSE(prompter_.shown.empty());

    // Adding a case fails as well, so an addition depends on the copy just as a deletion does.
    EXPECT_FALSE(AddNewCase(state_, "case3", "z"));
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"), (Strings{"case1 - x", "case2 - y"}));

    write(projectDir() / "case2" / "f.txt", "x");
    // A rename changes both the directory and the line. When the line cannot be written, the
    // directory must return to its old name, or the register would name a case that is not there.
    EXPECT_FALSE(RenameCaseRecord(state_, "case2", "renamed", "y", "y", false));
    EXPECT_TRUE(fs::exists(projectDir() / "case2" / "f.txt")) << "the directory is moved back";
    EXPECT_FALSE(fs::exists(projectDir() / "renamed"));
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"), (Strings{"case1 - x", "case2 - y"}));

    writeLines(root_ / "PROJECTS.LIB", {"p\tp"});
    write(root_ / "PROJECTS.XXX" / "blocker", "");
    EXPECT_FALSE(AddNewProject(state_, "q", (root_ / "q").string()));
    EXPECT_EQ(lines(root_ / "PROJECTS.LIB"), Strings{"p\tp"});
}

// The line must outlive the failed deletion, otherwise the remaining files would belong to no
// registered case. Two cases are prepared because DeleteProjectOrCase and DeleteCase are each
// tried on one.
TEST_F(Registers, ADirectoryThatCannotBeRemovedKeepsItsRegisterLine) {
    openProject("p");
    writeLines(projectDir() / "CASES.LIB", {"case1 - x", "case2 - y"});
    write(projectDir() / "case1" / "inner" / "stuck.txt", "x");
    write(projectDir() / "case2" / "inner" / "stuck.txt", "x");
    // If the first file is pinned and the second is not, the test is skipped, and TearDown still
    // releases the first.
    if (!pin(projectDir() / "case1" / "inner" / "stuck.txt") ||
        !pin(projectDir() / "case2" / "inner" / "stuck.txt"))
        GTEST_SKIP() << "no way to make a file undeletable here";

    EXPECT_EQ(
        DeleteProjectOrCase(state_, prompter_, (projectDir() / "case1").string(), "case1", false),
        DeleteResult::Failed);
    EXPECT_EQ(prompter_.shown.size(), 2u);
    EXPECT_EQ(DeleteCase(state_, "case2"), DeleteResult::Failed);
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"), (Strings{"case1 - x", "case2 - y"}));
    EXPECT_TRUE(fs::exists(projectDir() / "case1" / "inner" / "stuck.txt"));
}

TEST_F(Registers, AProjectThatIsALinkLosesOnlyTheLink) {
    write(dir_ / "elsewhere" / "precious.txt", "x");
    fs::create_directory_symlink(dir_ / "elsewhere", root_ / "linked");
    writeLines(root_ / "PROJECTS.LIB", {"linked\tlinked"});
    EXPECT_EQ(DeleteProjectOrCase(state_, prompter_, (root_ / "linked").string(), "linked", true),
              DeleteResult::Deleted);
    // symlink_status looks at the link itself. A plain exists would follow it and report on the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "linked")));
    EXPECT_TRUE(fs::exists(dir_ / "elsewhere" / "precious.txt"));
    EXPECT_EQ(lines(root_ / "PROJECTS.LIB"), Strings{});
}

TEST_F(Registers, DeleteDirTreeLeavesTheWorkingDirectoryAlone) {
    write(root_ / "p" / "a" / "b" / "f.txt", "x");
    fs::path before = fs::current_path();
    EXPECT_TRUE(DeleteDirTree(root_ / "p"));
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(fs::exists(root_ / "p"));
    // A directory that is not there counts as deleted, so callers that care about the difference
    // must check for it beforehand.
    EXPECT_TRUE(DeleteDirTree(root_ / "never-there"));
    EXPECT_TRUE(fs::exists(root_));
}

TEST_F(Registers, IsDirectChildTable) {
    struct Case {
        fs::path dir;
        bool child;
    };
    // The test goes by the spelling of the path and not by the disk: "p" is accepted though it was
    // never created, and "./p" is refused though it would lead to the same place. A trailing slash
    // is tolerated.
    const std::vector<Case> cases = {
        {root_ / "p", true},
        {root_.string() + "/p/", true},
        {root_, false},
        {root_ / "p" / "q", false},
        {root_ / "p" / "..", false},
        {root_ / "." / "p", false},
        {dir_ / "p", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDirectChild(root_, c.dir), c.child) << c.dir;
    EXPECT_FALSE(IsDirectChild("", root_ / "p"));
}

TEST_F(Registers, RenameCaseRecordChangesOnlyTheLineWhoseNameAndHeadlineMatch) {
    openProject("p");
    // Two lines share the name "case1", so the old headline is needed to choose between them.
    writeLines(projectDir() / "CASES.LIB", {"case1 - x", "case1 - other", " case2 - y"});
    write(projectDir() / "case1" / "THERMAL.INP", "------\r\n");
    state_.CurCaseName = "case1";
    state_.CurCaseText = "x";
    state_.CurCaseDir = (projectDir() / "case1").string();

    // The arguments are old name, new name, old headline, new headline. "case1" with "x" matches
    // the first line only; "Better" is stored in lower case, and the untouched " case2 - y" loses
    // its leading blank in the rewrite.
    EXPECT_TRUE(RenameCaseRecord(state_, "case1", "Better", "x", "new text", false));
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"),
              (Strings{"better - new text", "case1 - other", "case2 - y"}));
    EXPECT_TRUE(fs::exists(projectDir() / "better" / "THERMAL.INP"));
    EXPECT_FALSE(fs::exists(projectDir() / "case1"));
    EXPECT_EQ(state_.CurCaseName, "better");
    EXPECT_EQ(state_.CurCaseText, "new text");
    // After a successful rename CurCaseDir still names the old directory, which no longer exists,
    // until the caller updates it.
    EXPECT_EQ(state_.CurCaseDir, (projectDir() / "case1").string())
        << "the dialog sets the directory";

    // No directory "case2" exists here; with true as the last argument the line is renamed all the
    // same.
    EXPECT_TRUE(RenameCaseRecord(state_, "case2", "case3", "y", "y", true));
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"),
              (Strings{"better - new text", "case1 - other", "case3 - y"}));
}

TEST_F(Registers, RenameCaseRecordMayChangeOnlyTheLetterCaseOfTheDirectory) {
    openProject("p");
    writeLines(projectDir() / "CASES.LIB", {"case1 - x"});
    write(projectDir() / "Case1" / "f.txt", "1");
    // "CASE1" becomes "case1", which matches the source directory "Case1" when letter case is
    // ignored. The check for an existing target must not take the source for a clash.
    EXPECT_TRUE(RenameCaseRecord(state_, "case1", "CASE1", "x", "x", false));
    EXPECT_EQ(read(projectDir() / "case1" / "f.txt"), "1");
    EXPECT_FALSE(fs::exists(projectDir() / "Case1"));
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"), Strings{"case1 - x"});
}

TEST_F(Registers, AddNewProjectUsesADirectoryThatExistsInAnotherLetterCase) {
    write(root_ / "MY PROJ" / "OPAQUE.LIB", "1\tx\r\n");
    AddNewProject(state_, "My Proj", (root_ / "My Proj").string());
    EXPECT_EQ(state_.CurProjectDir, (root_ / "MY PROJ").string());
    EXPECT_FALSE(fs::exists(root_ / "my proj"));
    // The line holds the lower-case name although the directory is "MY PROJ"; the lookup at the
    // end shows that the two still find each other.
    EXPECT_EQ(lines(root_ / "PROJECTS.LIB"), Strings{"my proj\tmy proj"});
    auto records = ReadProjectRegisterFile(root_).records;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(*ProjectDirectory(root_, records[0]), root_ / "MY PROJ");
}

// After each refusal both cases must keep their own contents; the files hold "1", "2" and "3" so
// that a swapped or overwritten directory would show.
TEST_F(Registers, RenameCaseRecordRefusesWhatWouldLoseOrMoveTheWrongData) {
    openProject("p");
    writeLines(projectDir() / "CASES.LIB", {"case1 - x", "case2 - y"});
    write(projectDir() / "case1" / "f.txt", "1");
    write(projectDir() / "case2" / "f.txt", "2");
    EXPECT_FALSE(RenameCaseRecord(state_, "case1", "case2", "x", "x", false)) << "target exists";
    write(projectDir() / "OTHER" / "f.txt", "3");
    EXPECT_FALSE(RenameCaseRecord(state_, "case1", "other", "x", "x", false))
        << "target exists in another letter case";
    EXPECT_EQ(read(projectDir() / "OTHER" / "f.txt"), "3");
    EXPECT_FALSE(RenameCaseRecord(state_, "case1", "../evil", "x", "x", false));
    EXPECT_FALSE(RenameCaseRecord(state_, "nosuch", "case9", "x", "x", false));
    EXPECT_EQ(read(projectDir() / "case1" / "f.txt"), "1");
    EXPECT_EQ(read(projectDir() / "case2" / "f.txt"), "2");
    EXPECT_EQ(lines(projectDir() / "CASES.LIB"), (Strings{"case1 - x", "case2 - y"}));

    // Without a register there is no line to change, so the directory must not be renamed either.
    fs::remove(projectDir() / "CASES.LIB");
    EXPECT_FALSE(RenameCaseRecord(state_, "case1", "case9", "x", "x", false));
    EXPECT_TRUE(fs::exists(projectDir() / "case1")) << "a missing register changes nothing";
}

TEST_F(Registers, FillCaseListShowsLowerCaseNamesAndHeadlines) {
    openProject("p");
    // The list starts with an entry to show that filling appends and does not clear; a caller that
    // refills a list has to empty it first.
    std::vector<std::string> list{"existing"};
    FillCaseList(state_, list);
    EXPECT_EQ(list, Strings{"existing"});
    writeLines(projectDir() / "CASES.LIB", {"Case1 - First", "case2 -", "", "c3 - a - b"});
    FillCaseList(state_, list);
    // Name and headline are joined again with " - ", so "case2 -" is shown with a trailing blank.
    // The blank line adds no entry.
    EXPECT_EQ(list, (Strings{"existing", "case1 - First", "case2 - ", "c3 - a - b"}));
}

// One rule for a CASES.LIB line, used by every reader of the register: a
// line without " -" is a case with an empty headline, as the registers keep it.
TEST_F(Registers, OneRuleForACaseLineAndAnUnreadableRegister) {
    struct Case {
        const char* line;
        const char* name;
        const char* headline;
    };
    // The separator is " -" without a blank after it, so "c4 -tight" splits into "c4" and "tight".
    // Parsing keeps the capitals of "Case1"; the lower case seen in the list is applied later.
    for (const Case& c : {Case{"  Case1 - First house ", "Case1", "First house"},
                          Case{"case2 -", "case2", ""}, Case{"bare", "bare", ""},
                          Case{"c3 - a - b", "c3", "a - b"}, Case{"c4 -tight", "c4", "tight"}}) {
        const CaseRecord r = ParseCaseLine(c.line);
        EXPECT_EQ(r.name, c.name) << c.line;
        EXPECT_EQ(r.headline, c.headline) << c.line;
    }
    openProject("p");
    EXPECT_EQ(ReadCaseRegisterFile(projectDir()).outcome, ReadOutcome::Missing);
    // Something is present under the register's name but is no readable file, which must be told
    // apart from Missing: a caller may start a new register only when none exists.
    fs::create_directories(projectDir() / "cases.lib" / "x");  // a folder in the register's place
    const CaseRegister reg = ReadCaseRegisterFile(projectDir());
    EXPECT_EQ(reg.outcome, ReadOutcome::Unreadable);
    EXPECT_EQ(reg.file, projectDir() / "cases.lib");
}

// The register operations themselves never take a register that is there
// but cannot be read (mode 000, seen as a normal user) for a missing one:
// nothing is appended, renamed or deleted, and the register keeps its lines.
TEST_F(Registers, AnUnreadableRegisterIsNeverWrittenAnew) {
    openProject("p");
    writeLines(root_ / "PROJECTS.LIB", {"p\tp", "q\tq"});
    writeLines(projectDir() / "CASES.LIB", {"a - One", "b - Two"});
    // Both directories exist, so the deletions below cannot end with NoDirectory and have to
    // report the register instead.
    fs::create_directories(projectDir() / "a");
    fs::create_directories(root_ / "q");
    platform::testing::giveToNormalUser(dir_);
    // Mode 000 does not stop root from reading, which is why the calls below run as a normal user.
    // The name is compared as a std::string, since comparing two char pointers would compare
    // addresses.
    for (const char* name : {"PROJECTS.LIB", "CASES.LIB"})
        fs::permissions(name == std::string("CASES.LIB") ? projectDir() / name : root_ / name,
                        fs::perms::none);
    // Each call adds one character, and the whole outcome travels back as text for the parent to
    // check. A dash means that the call returned false or gave another result than the expected
    // one.
    const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
        std::string seen;
        seen += ReadProjectRegisterFile(root_).outcome == ReadOutcome::Unreadable ? "U" : "-";
        seen += AppendProjectRecord(root_, "zz") ? "A" : "-";
        seen += AppendCaseRecord(projectDir(), "zz", "New") ? "A" : "-";
        seen += AddNewCase(state_, "yy", "") ? "A" : "-";
        seen += RenameCaseRecord(state_, "a", "c", "One", "One", false) ? "R" : "-";
        seen += DeleteProjectOrCase(state_, prompter_, (projectDir() / "a").string(), "a", false) ==
                        DeleteResult::RegisterUnreadable
                    ? "U"
                    : "-";
        seen +=
            DeleteProject(state_, "q", (root_ / "q").string()) == DeleteResult::RegisterUnreadable
                ? "U"
                : "-";
        // The last message is still the one from DeleteProjectOrCase only because DeleteProject,
        // called after it, shows none.
        return seen + " " + prompter_.shown.back().text;
    });
    ASSERT_TRUE(child.ran) << child.text;
    // The delete button names the register; the double click tells nothing.
    EXPECT_EQ(child.text,
              "U----UU Cannot read the case register " + (projectDir() / "CASES.LIB").string());
    // The bytes are compared, not just the lines, so even a rewrite that changed only blanks or
    // line ends would be noticed.
    EXPECT_EQ(read(root_ / "PROJECTS.LIB"), "p\tp\r\nq\tq\r\n");
    EXPECT_EQ(read(projectDir() / "CASES.LIB"), "a - One\r\nb - Two\r\n");
    EXPECT_TRUE(fs::is_directory(projectDir() / "a"));
    EXPECT_TRUE(fs::is_directory(root_ / "q"));
    EXPECT_FALSE(fs::exists(projectDir() / "c"));
}

}  // namespace
