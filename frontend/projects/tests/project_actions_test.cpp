// The rules of the project and case dialogs on real folders: what each
// action writes, what it refuses, and that no action reaches outside its
// project or loses a register.
#include "frontend/projects/project_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "frontend/model/elements.h"
#include "frontend/projects/converter.h"
#include "frontend/runner/flags.h"
#include "frontend/shell/tests/support.h"
#include "platform/files.h"
#include "platform/testing/normal_user.h"

using namespace zomar;
using namespace zomar::projects;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

namespace {

// An installation with its master libraries and an empty projects root.
struct Fixture {
    // Declared ahead of root because members are initialized in declaration order and root is
    // built from dir. The installation folder Zomar also lies in it, beside projects, so a
    // deletion that climbed out of the projects root would hit something a test can look for.
    TempDir dir;
    // The actions take the projects root from this state and leave the current project, case and
    // window caption in it, so most tests check the state as well as the disk.
    AppState state;
    // The item lookups below tell through it too.
    mutable ScriptedPrompter prompter;
    fs::path root = dir / "projects";

    Fixture() {
        // SystemPath has to be set before DeriveProgramFolders runs, and the loop after it already
        // writes to the MwzomarPath that results.
        state.SystemPath = (dir / "Zomar").string();
        DeriveProgramFolders(state);
        // Each master holds its own name as its content, so a test can tell which master a
        // project's library came from even where the copy has another spelling, as with Wndtp.LIB.
        for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "WNDTP.LIB", "OPAQUE.LIB"})
            writeFile(fs::path(state.MwzomarPath) / lib, std::string(lib) + " master\r\n");
        fs::create_directories(state.WzomarPath);
        fs::create_directories(root);
        state.LocalPath = root.string();
    }
    // The entries of FOLDER, sorted.
    std::set<std::string> entries(const fs::path& folder) const {
        // Files and folders of one level are taken alike, without descending. Comparing the whole
        // set finds a leftover entry as well as a missing one.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    }
    // Questions land in prompter.shown too, so after an answered question that led to no further
    // message this returns the question. With nothing shown it returns an empty text, which lets a
    // test compare "copied" + lastMessage() with plain "copied".
    std::string lastMessage() const {
        return prompter.shown.empty() ? "" : prompter.shown.back().text;
    }
    // NAME is compared exactly with the record, so it must have the register's own letter case.
    // The list is asked for anew on each call, so an item wanted after the register becomes
    // unreadable must be fetched before. An unknown name fails the test without ending it and
    // gives an empty item.
    ProjectItem projectItem(const std::string& name) const {
        for (const ProjectItem& item : ProjectItems(state, prompter))
            if (item.record.name == name) return item;
        ADD_FAILURE() << "no project " << name;
        return {};
    }
    // The cases come from the current project in the state, so a project must have been created or
    // opened first. An unknown name is handled as in projectItem.
    CaseItem caseItem(const std::string& name) const {
        for (const CaseItem& item : CaseItems(state, prompter))
            if (item.record.name == name) return item;
        ADD_FAILURE() << "no case " << name;
        return {};
    }
};

}  // namespace

TEST(NewProject, RegistersMakesTheFolderWithTheLibrariesAndMakesItCurrent) {
    Fixture f;
    // A case left over from an earlier project: creation must clear it, or the state would pair
    // the new project with a case that is not its own.
    f.state.CurCaseName = "old";
    ASSERT_TRUE(CreateProject(f.state, f.prompter, " Alpha ")) << f.lastMessage();
    // A register line is name, TAB, folder, CRLF. The typed " Alpha " loses its outer blanks and
    // its capital before it becomes both name and folder.
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), "alpha\talpha\r\n");
    EXPECT_EQ(f.entries(f.root), (std::set<std::string>{"PROJECTS.LIB", "alpha"}));
    EXPECT_EQ(f.entries(f.root / "alpha"),
              (std::set<std::string>{"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "Wndtp.LIB"}));
    EXPECT_EQ(readFile(f.root / "alpha" / "Wndtp.LIB"), "WNDTP.LIB master\r\n");
    EXPECT_EQ(f.state.CurProjectName, "alpha");
    EXPECT_EQ(f.state.CurProjectDir, (f.root / "alpha").string());
    EXPECT_EQ(f.state.CurCaseName, "");
    EXPECT_EQ(f.state.MainCaption, "Project : alpha");
    EXPECT_TRUE(f.prompter.shown.empty());
}

// Every refused name shows its message and changes nothing on disk or in
// the application state.
TEST(NewProject, RefusedNamesChangeNothing) {
    struct Case {
        std::string typed, message;
    };
    // The order of the checks shows in the messages: three blanks are told as a path clash, while
    // an empty text is told as not set. "ninechars" has 9 characters, one above the limit; "a b"
    // is short enough and fails only for its space.
    const std::vector<Case> cases = {
        {"..", "Projectpath can not be the same as System-, Local- or Thermal-path"},
        {".", "Projectpath can not be the same as System-, Local- or Thermal-path"},
        {"   ", "Projectpath can not be the same as System-, Local- or Thermal-path"},
        {"", "Name and path must be set"},
        {"a/b",
         "The name a/b cannot be a folder name: no \"/\", \"\\\", \"*\", \"?\" or control "
         "character"},
        {"a*",
         "The name a* cannot be a folder name: no \"/\", \"\\\", \"*\", \"?\" or control "
         "character"},
        {"ninechars", "Name must be <=  8 characters long and no spaces in the name !"},
        {"a b", "Name must be <=  8 characters long and no spaces in the name !"},
        {"BETA",
         "A project with the same name or path already exists"},  // registered, other letter case
        {"other", "A project with the same name or path already exists"},  // the folder of a
                                                                           // registered project
        {"Gamma",
         "A project with the same name or path already exists"},  // a folder without a line
    };
    // A new fixture for each name keeps a wrongly accepted one from changing the outcome of the
    // names after it.
    for (const Case& c : cases) {
        Fixture f;
        // This sets up three ways for a name to be taken: "BETA" meets the name column, "other"
        // meets the folder column, and "Gamma" meets a folder on disk that no register line
        // mentions.
        writeFile(f.root / "PROJECTS.LIB", "beta\tother\r\n");
        fs::create_directories(f.root / "other");
        fs::create_directories(f.root / "gamma");
        const auto before = f.entries(f.root);
        EXPECT_FALSE(CreateProject(f.state, f.prompter, c.typed)) << c.typed;
        EXPECT_EQ(f.lastMessage(), c.message) << c.typed;
        EXPECT_EQ(f.prompter.shown.back().title, "Error message");
        EXPECT_EQ(f.entries(f.root), before) << c.typed;
        EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), "beta\tother\r\n") << c.typed;
        EXPECT_EQ(f.state.CurProjectName, "") << c.typed;
    }
    // The program folders themselves, when the projects root is the installation.
    Fixture f;
    f.state.LocalPath = f.state.SystemPath;
    EXPECT_FALSE(CreateProject(f.state, f.prompter, "mwzomar"));
    EXPECT_EQ(f.lastMessage(),
              "Projectpath can not be the same as System-, Local- or Thermal-path");
    // A master library that is missing: the folder made so far goes again.
    Fixture g;
    fs::remove(fs::path(g.state.MwzomarPath) / "OPAQUE.LIB");
    EXPECT_FALSE(CreateProject(g.state, g.prompter, "alpha"));
    EXPECT_NE(g.lastMessage().find("OPAQUE.LIB is missing"), std::string::npos) << g.lastMessage();
    // Empty also means that there is no PROJECTS.LIB: a project whose libraries could not all be
    // copied must not stay registered.
    EXPECT_TRUE(g.entries(g.root).empty());
}

TEST(OpenProject, RecordGivesTheFolderAndARecordWithoutOneIsRefused) {
    Fixture f;
    // The first line has capitals while its folder on disk is in lower case, so opening must go by
    // the lower-case name. The second line has no TAB and thus no folder; it is still listed as an
    // item, but cannot be opened.
    writeFile(f.root / "PROJECTS.LIB", "Alpha\tAlpha_dir\r\nnotab\r\n");
    fs::create_directories(f.root / "alpha_dir");
    writeFile(f.root / "alpha_dir" / "CASES.LIB", "c1 - x\r\n");
    f.state.CurCaseName = "c9";
    bool hasCases = false;
    const std::vector<ProjectItem> items = ProjectItems(f.state, f.prompter);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "alpha - alpha_dir");
    ASSERT_TRUE(OpenProject(f.state, f.prompter, items[0], hasCases));
    EXPECT_TRUE(hasCases);
    EXPECT_EQ(f.state.CurProjectName, "alpha");
    EXPECT_EQ(f.state.CurProjectDir, (f.root / "alpha_dir").string());
    EXPECT_EQ(f.state.CurCaseName, "");
    // The caption after opening starts with a blank, while the one after creation does not. Both
    // are compared exactly.
    EXPECT_EQ(f.state.MainCaption, " Project : alpha");
    EXPECT_FALSE(OpenProject(f.state, f.prompter, items[1], hasCases));
    // The refused item leaves the project opened before it as the current one.
    EXPECT_EQ(f.state.CurProjectDir, (f.root / "alpha_dir").string());
}

namespace {

// Project "src" with two run cases and a case line that leads out of it.
void makeRunProject(const Fixture& f) {
    // Only files are made here; the state gets no current project. A test that works on cases must
    // call OpenProject before caseItem or CopyCase.
    const fs::path p = f.root / "src";
    writeFile(f.root / "PROJECTS.LIB", "src\tsrc\r\n");
    writeFile(p / "CASES.LIB", "c1 - First\r\nc2 - Second\r\n../evil - Outside\r\n");
    writeFile(p / "WALLS.LIB", "1\tW\r\n");
    for (const char* c : {"c1", "c2"}) {
        // These files must reach a copy. Each holds its own name, so they differ in content, and
        // the mixed letter case in the names must survive the copying.
        for (const char* keep : {"SURFACE.INP", "SITE.INP", "DAT1.DAT", "DAT4.DAT", "1.DAT",
                                 "9.DAT", "ECM.Dat", "loads.txt", "notes.txt"})
            writeFile(p / c / keep, keep);
        // One flag for each of six modules: X is still to run, - is done. The mixed pattern tells
        // copied flags apart from the "XXXXXX" of a new case and the "------" of a finished one.
        writeFile(p / c / "THERMAL.INP", "--XXX-\r\n");
        // This file names loads.txt, which therefore has to stay in a copy although Vol_load.txt,
        // a result with a similar name, has to go.
        writeFile(p / c / "HVAC_Cal.Inp", "0\t0\t0\t0\t\r\nloads.txt\t\r\n");
        for (const char* result :
             {"Znod.lis", "ZQV.LIS", "MonthlySummary.TXT", "Vol_load.txt", "Surf_tmp.TXT",
              "OuterSurf_tmp.TXT", "Air_flows.TXT", "Comfort.GGG", "Comfort.DDD", "map.PPP"})
            writeFile(p / c / result, result);
        // A result's name one level further down: dropping results from a copy must stop at the
        // case folder itself.
        writeFile(p / c / "old" / "Zqv.lis", "kept: below the case folder");
    }
    // "../evil" leads here from src and just as well from a copy beside src, so following that
    // case line while dropping results would delete this file.
    writeFile(f.root / "evil" / "Zqv.lis", "another folder");
}

}  // namespace

TEST(CopyProject, KeepsInputsPreparedFilesAndFlagsButNoResults) {
    Fixture f;
    makeRunProject(f);
    int runs = 0;
    // The runner stands for whatever the caller wraps around the long work. It must call WORK
    // before it returns, since CopyProject's result and the files are checked right after; the
    // counter shows that the copying went through it exactly once.
    const WorkRunner counted = [&](const std::function<void()>& work) {
        ++runs;
        work();
    };
    // "two w" is accepted here although it holds a space; CreateProject refuses "a b". The two
    // actions have separate name rules, so a change to one must not be carried over to the other
    // unnoticed.
    ASSERT_TRUE(CopyProject(f.state, f.prompter, f.projectItem("src"), "two w", counted))
        << f.lastMessage();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), "src\tsrc\r\ntwo w\ttwo w\r\n");
    const fs::path copy = f.root / "two w";
    for (const char* c : {"c1", "c2"}) {
        EXPECT_EQ(f.entries(copy / c),
                  (std::set<std::string>{"1.DAT", "9.DAT", "DAT1.DAT", "DAT4.DAT", "ECM.Dat",
                                         "HVAC_Cal.Inp", "SITE.INP", "SURFACE.INP", "THERMAL.INP",
                                         "loads.txt", "notes.txt", "old"}))
            << c;
        EXPECT_EQ(readFile(copy / c / "THERMAL.INP"), "--XXX-\r\n");
        EXPECT_TRUE(fs::exists(copy / c / "old" / "Zqv.lis"));
        EXPECT_TRUE(fs::exists(f.root / "src" / c / "Znod.lis")) << "the source keeps its results";
    }
    EXPECT_TRUE(fs::exists(f.root / "evil" / "Zqv.lis"))
        << "a case line never leads out of the copy";
    EXPECT_EQ(f.state.CurProjectName, "two w");
    EXPECT_EQ(f.state.MainCaption, "Project : two w");

    // The same name again, and a name of another project's folder.
    EXPECT_FALSE(CopyProject(f.state, f.prompter, f.projectItem("src"), "TWO W"));
    EXPECT_EQ(f.lastMessage(), "A project with the same name or path already exists");
    // The folder evil has no line in PROJECTS.LIB; that it exists on disk is enough to refuse the
    // name.
    EXPECT_FALSE(CopyProject(f.state, f.prompter, f.projectItem("src"), "evil"));
    EXPECT_EQ(f.lastMessage(), "A project with the same name or path already exists");
    EXPECT_FALSE(CopyProject(f.state, f.prompter, f.projectItem("src"), "ninechars"));
    EXPECT_EQ(f.lastMessage(), "Target name must be <=  8 characters long");
    // Blanks alone count as no name here, whereas CreateProject answers them with its path
    // message.
    EXPECT_FALSE(CopyProject(f.state, f.prompter, f.projectItem("src"), "  "));
    EXPECT_EQ(f.lastMessage(), "Target name must be set");
}

// A symbolic link in a project (one a received archive may hold) is copied
// as the file it points to when that file lies in the project, so that the
// copy holds no link; a link that leads out of the project, to nothing or to
// a folder is refused, and the copy is neither made nor registered. Copy
// Case alike, with the project as the bound. As a normal user.
TEST(CopyProject, ALinkIsCopiedAsItsFileInTheProjectAndRefusedWhenItLeadsOut) {
    struct Case {
        const char* what;
        // Puts one link into the project. PROJECT is the folder of src; HOME lies outside the
        // projects root and holds the file that must come through untouched.
        std::function<void(const fs::path& project, const fs::path& home)> link;
        const char* refusal;  // part of the message; nullptr: copied
    } cases[] = {
        {"a link to a library of the project",
         [](const fs::path& p, const fs::path&) {
             // A relative target counts from the folder that holds the link, so from c1 this is
             // the WALLS.LIB of the project. It leaves the case but not the project, which makes
             // it the allowed case for Copy Case too.
             fs::create_symlink("../WALLS.LIB", p / "c1" / "WALLS.LIB");
         },
         nullptr},
        {"a link out of the project",
         [](const fs::path& p, const fs::path& home) {
             // The link has the name of a result, which a copy would not keep anyway; it must be
             // refused all the same.
             fs::create_symlink(home / "victim", p / "c1" / "Zqv.lis");
         },
         "points out of the project"},
        {"a link to the folder of the project",
         [](const fs::path& p, const fs::path&) { fs::create_symlink("..", p / "c1" / "up"); },
         "which is not a file"},
        {"a link to nothing",
         [](const fs::path& p, const fs::path&) {
             fs::create_symlink("gone", p / "c1" / "old.DAT");
         },
         "points to nothing"},
    };
    for (const Case& c : cases) {
        // Four links under two actions give eight runs. Both actions must judge a link alike,
        // although Copy Case copies only the folder that holds it.
        for (bool wholeProject : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (wholeProject ? ", Copy Project" : ", Copy Case"));
            Fixture f;
            makeRunProject(f);
            const fs::path src = f.root / "src", home = f.dir / "home";
            // Replaces the text from makeRunProject with one of its own, so that the content of
            // the copy proves that the link was followed to this file.
            writeFile(src / "WALLS.LIB", "walls of the project\r\n");
            writeFile(home / "victim", "the user's own file\n");
            c.link(src, home);
            bool hasCases = false;
            // CopyCase and caseItem work on the current project. CopyProject takes its source from
            // the item and would not need this.
            ASSERT_TRUE(OpenProject(f.state, f.prompter, f.projectItem("src"), hasCases));
            const std::string projects = readFile(f.root / "PROJECTS.LIB"),
                              caseRegister = readFile(src / "CASES.LIB");
            platform::testing::giveToNormalUser(f.dir.path());
            // Both items are looked up before the child runs, so the child's messages come from
            // the copying alone and "copied" can be compared exactly.
            const ProjectItem project = f.projectItem("src");
            const CaseItem item = f.caseItem("c1");
            const platform::testing::ChildReport child =
                platform::testing::runAsNormalUser([&]() -> std::string {
                    const bool copied = wholeProject
                                            ? CopyProject(f.state, f.prompter, project, "copy")
                                            : CopyCase(f.state, f.prompter, item, "copy", "Copy");
                    return (copied ? "copied" : "refused: ") + f.lastMessage();
                });
            ASSERT_TRUE(child.ran) << child.text;
            const fs::path copy = wholeProject ? f.root / "copy" / "c1" : src / "copy";
            EXPECT_EQ(readFile(home / "victim"), "the user's own file\n");
            if (!c.refusal) {
                EXPECT_EQ(child.text, "copied");
                // symlink_status looks at the entry itself. Plain status would follow a link and
                // report the file behind it, and a copied link would pass unnoticed.
                EXPECT_FALSE(fs::is_symlink(fs::symlink_status(copy / "WALLS.LIB")));
                EXPECT_EQ(readFile(copy / "WALLS.LIB"), "walls of the project\r\n");
                EXPECT_TRUE(fs::is_symlink(
                    fs::symlink_status(src / "c1" / "WALLS.LIB")));  // the source is as it was
                continue;
            }
            // A search backwards from position 0 can match only at the start, so this asks whether
            // the text begins with "refused: ".
            EXPECT_EQ(child.text.rfind("refused: ", 0), 0u) << child.text;
            EXPECT_NE(child.text.find(c.refusal), std::string::npos) << child.text;
            // Testing the entry's own status also finds a dangling link, which exists() on the
            // path would report as absent.
            EXPECT_FALSE(fs::exists(fs::symlink_status(wholeProject ? f.root / "copy" : copy)));
            EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), projects);
            EXPECT_EQ(readFile(src / "CASES.LIB"), caseRegister);
        }
    }
}

// A normal user whose projects root is a shared installation's (a folder
// the user may read but not change): each creation is refused with the
// system's reason and names File / Settings, where the user takes a root of
// the user's own; nothing is made or registered.
TEST(NewProject, ARefusedCreationInAFolderNotTheUsersNamesTheSettings) {
    Fixture f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "shared"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "One"));
    const std::string projects = readFile(f.root / "PROJECTS.LIB");
    const std::string cases = readFile(f.root / "shared" / "CASES.LIB");
    platform::testing::giveToNormalUser(f.dir.path());
    // Reading and entering are allowed, writing is not, for owner, group and others alike. Making
    // an entry needs write permission on the folder that holds it, so the user's attempts fail in
    // the system call itself, even in folders the user owns.
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    for (const fs::path& d : {f.root, f.root / "shared"}) fs::permissions(d, readOnly);
    const CaseItem source = f.caseItem("case1");
    const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
        std::string told;
        // The elements of a braced list are evaluated from left to right, so the messages come in
        // this order and the numbered lines can be matched below. A call that succeeded would add
        // a "made" line in front and upset the count of eight.
        const bool made[] = {CreateProject(f.state, f.prompter, "mine"),
                             CopyProject(f.state, f.prompter, f.projectItem("shared"), "mine"),
                             CreateCase(f.state, f.prompter, "case2", "Two"),
                             CopyCase(f.state, f.prompter, source, "case3", "Three")};
        for (const bool m : made) told += m ? "made\n" : "";
        for (const auto& shown : f.prompter.shown) told += shown.text + "\n";
        return told;
    });
    // Write permission is added back before the first ASSERT that could leave the test, because
    // the temporary folder can be cleared only when its folders are writable again.
    for (const fs::path& d : {f.root, f.root / "shared"})
        fs::permissions(d, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(child.ran) << child.text;
    // The reason is taken from the standard library instead of being spelled out, so the expected
    // text follows the system's own wording.
    const std::string denied = std::make_error_code(std::errc::permission_denied).message();
    const std::string rootHint = "The projects root " + f.root.string() +
                                 " cannot be changed by you: choose a projects root of your own "
                                 "in File / Settings.";
    const std::string projectHint =
        "The project folder " + (f.root / "shared").string() +
        " cannot be changed by you: make or copy the project into a projects root of your own "
        "(File / Settings).";
    const std::vector<std::string> lines = platform::splitLines(child.text);
    ASSERT_EQ(lines.size(), 8u) << child.text;  // four refusals of two lines each
    EXPECT_EQ(lines[0],
              "The project folder " + (f.root / "mine").string() + " could not be made: " + denied);
    EXPECT_EQ(lines[1], rootHint);
    // Only the start is compared: what follows is the reason of the copying, whose wording this
    // test does not fix.
    EXPECT_EQ(lines[2].rfind("The project could not be copied. ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], rootHint);
    EXPECT_EQ(lines[4], "The case folder " + (f.root / "shared" / "case2").string() +
                            " could not be made: " + denied);
    EXPECT_EQ(lines[5], projectHint);
    EXPECT_EQ(lines[6].rfind("The case could not be copied. ", 0), 0u) << lines[6];
    EXPECT_EQ(lines[7], projectHint);
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), projects);
    EXPECT_EQ(readFile(f.root / "shared" / "CASES.LIB"), cases);
    EXPECT_EQ(f.entries(f.root), (std::set<std::string>{"PROJECTS.LIB", "shared"}));
}

TEST(DeleteProject, OnlyARegisteredProjectFolderIsEverATarget) {
    Fixture f;
    // A line without a TAB and a line whose folder is "..": neither may make
    // the projects root or its parent the target.
    writeFile(f.root / "PROJECTS.LIB", "notab\r\nup\t..\r\nkeep\tkeep\r\n");
    fs::create_directories(f.root / "keep");
    for (const std::string name : {"notab", "up"}) {
        // The user agrees, so nothing but the check of the target folder stands between the
        // question and the deletion.
        f.prompter.answers = {Answer::Yes};
        const ProjectDeletion done = DeleteProjectItem(f.state, f.prompter, f.projectItem(name));
        // asked reports that the question was answered with Yes, not just that it was shown; after
        // a No it is false. Together with deleted being false it marks a deletion that was wanted
        // but refused.
        EXPECT_TRUE(done.asked);
        EXPECT_FALSE(done.deleted) << name;
        EXPECT_EQ(f.lastMessage(), "Some error has occurred !");
    }
    EXPECT_TRUE(fs::is_directory(f.root / "keep"));
    // Zomar lies beside the projects root. It would be gone if the folder ".." of the line "up"
    // had been taken as the target.
    EXPECT_TRUE(fs::is_directory(f.dir / "Zomar"));
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), "notab\r\nup\t..\r\nkeep\tkeep\r\n");
}

TEST(DeleteProject, TheCurrentProjectAndTheLastOne) {
    Fixture f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    // The project created last is the current one, so beta gets the question about the CURRENT
    // project and alpha the plain one.
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "beta"));
    // No: nothing happens.
    f.prompter.answers = {Answer::No};
    EXPECT_FALSE(DeleteProjectItem(f.state, f.prompter, f.projectItem("beta")).asked);
    EXPECT_TRUE(fs::exists(f.root / "beta"));
    EXPECT_EQ(f.prompter.shown.back().text,
              "Do you really want to delete the CURRENT project\rbeta ?");
    // Another project: the current one stays.
    f.prompter.answers = {Answer::Yes};
    ProjectDeletion done = DeleteProjectItem(f.state, f.prompter, f.projectItem("alpha"));
    EXPECT_TRUE(done.deleted);
    EXPECT_FALSE(done.wasCurrent);
    EXPECT_EQ(f.prompter.shown.back().text, "Do you want to delete the project\ralpha ?");
    EXPECT_EQ(f.state.CurProjectName, "beta");
    // The current and last one: no current project, no register.
    f.prompter.answers = {Answer::Yes};
    done = DeleteProjectItem(f.state, f.prompter, f.projectItem("beta"));
    // Deleting the last project removes PROJECTS.LIB as well instead of leaving an empty register,
    // which is why the root must have no entries at all afterwards.
    EXPECT_TRUE(done.deleted && done.wasCurrent && done.registerRemoved);
    EXPECT_EQ(f.state.CurProjectName, "");
    EXPECT_EQ(f.state.MainCaption, "");
    EXPECT_TRUE(f.entries(f.root).empty());
}

TEST(NewCase, RegistersMakesTheFolderWithItsFlagsAndRefusesTakenNames) {
    Fixture f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    const fs::path p = f.root / "alpha";
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "Office1", "North part")) << f.lastMessage();
    EXPECT_EQ(readFile(p / "CASES.LIB"), "office1 - North part\r\n");
    // A new case starts with its six modules all marked as still to run.
    EXPECT_EQ(readFile(p / "office1" / "THERMAL.INP"), "XXXXXX\r\n");
    EXPECT_EQ(f.state.CurCaseName, "office1");
    EXPECT_EQ(f.state.CurCaseDir, (p / "office1").string());
    EXPECT_EQ(f.state.MainCaption, "Project : alpha, Case : office1");

    // This folder has a capital and no register line. Typing "taken" must still find it, so the
    // search for an existing folder ignores letter case; looking only for the exact lower-case
    // path would miss it where the file system tells the cases apart.
    fs::create_directories(p / "Taken");
    // Flags a new case would never have: if the folder were taken over, they would turn into
    // "XXXXXX".
    writeFile(p / "Taken" / "THERMAL.INP", "------\r\n");
    struct Case {
        std::string name, message;
    };
    // Unlike a project name, a single blank gets the same message as any other malformed name, and
    // a dot anywhere is refused, which covers ".." too.
    for (const Case& c : std::vector<Case>{
             {"", "Casename must be set"},
             {" ", "Case name must be <= 8 characters long with no spacec in the name !"},
             {"a.b", "Case name must be <= 8 characters long with no spacec in the name !"},
             {"a:b", "Case name must be <= 8 characters long with no spacec in the name !"},
             {"a\\b", "Case name must be <= 8 characters long with no spacec in the name !"},
             {"..", "Case name must be <= 8 characters long with no spacec in the name !"},
             {"a/b", "Case name must be <= 8 characters long with no spacec in the name !"},
             {"OFFICE1", "A case with the same name already exists"},
             {"taken", "A case with the same name already exists"}}) {
        EXPECT_FALSE(CreateCase(f.state, f.prompter, c.name, "")) << c.name;
        EXPECT_EQ(f.lastMessage(), c.message) << c.name;
    }
    EXPECT_EQ(readFile(p / "Taken" / "THERMAL.INP"), "------\r\n")
        << "a folder that exists is not taken over";
    EXPECT_EQ(readFile(p / "CASES.LIB"), "office1 - North part\r\n");
}

TEST(DeleteCase, TheCurrentCaseLeavesTheProjectOpenAndTheLastRemovesTheRegister) {
    Fixture f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    const fs::path p = f.root / "alpha";
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "c1", "One"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "c2", "Two"));
    f.prompter.answers = {Answer::Yes};
    // The last argument tells the Delete button (false) from the double click (true); the
    // question's text depends on it. c2 is current because it was created last.
    CaseDeletion done = DeleteCaseItem(f.state, f.prompter, f.caseItem("c2"), false);
    EXPECT_EQ(f.prompter.shown.back().text, "Do you really want to delete the CURRENT case\rc2 ?");
    EXPECT_TRUE(done.deleted && done.currentDeleted && !done.noCaseLeft);
    EXPECT_EQ(f.state.CurProjectName, "alpha");
    EXPECT_EQ(f.state.CurCaseName, "");
    EXPECT_EQ(f.state.CurCaseDir, "");
    EXPECT_EQ(f.state.MainCaption, "Project : alpha");
    EXPECT_FALSE(fs::exists(p / "c2"));
    EXPECT_EQ(readFile(p / "CASES.LIB"), "c1 - One\r\n");

    f.prompter.answers = {Answer::Yes};
    done = DeleteCaseItem(f.state, f.prompter, f.caseItem("c1"), true);
    // No case has been current since c2 was deleted, so currentDeleted stays false although the
    // last case is going. The two results are independent, and a caller has to look at both.
    EXPECT_TRUE(done.deleted && done.noCaseLeft && !done.currentDeleted);
    EXPECT_EQ(f.prompter.shown.back().text, "c1");  // the double click shows the name
    EXPECT_FALSE(fs::exists(p / "CASES.LIB"));
    EXPECT_EQ(f.entries(p),
              (std::set<std::string>{"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "Wndtp.LIB"}));
}

TEST(DeleteCase, ABlankOrLeadingOutLineNeverMakesTheProjectATarget) {
    Fixture f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    const fs::path p = f.root / "alpha";
    // Four lines: blanks only, a headline without a name, the parent folder, and a real case. An
    // empty name joined to the project folder would give the project folder itself, and ".." would
    // give the projects root.
    writeFile(p / "CASES.LIB", "   \r\n - headline only\r\n.. - up\r\nc1 - one\r\n");
    fs::create_directories(p / "c1");
    const std::vector<CaseItem> items = CaseItems(f.state, f.prompter);
    // items[0] is the nameless line, items[1] is "..", items[2] is c1. The loops below stop before
    // c1.
    ASSERT_EQ(items.size(), 3u);  // the blank line is no case
    // The Delete button: neither line names a folder it may delete.
    for (size_t i = 0; i < 2; ++i) {
        f.prompter.answers = {Answer::Yes};
        EXPECT_FALSE(DeleteCaseItem(f.state, f.prompter, items[i], false).deleted) << items[i].text;
    }
    EXPECT_EQ(readFile(p / "CASES.LIB"), "   \r\n - headline only\r\n.. - up\r\nc1 - one\r\n");
    // The double click drops the line of a folder that is not there, and
    // still refuses "..".
    for (size_t i = 0; i < 2; ++i) {
        f.prompter.answers = {Answer::Yes};
        // For the nameless line, i is 0 and deleted must be true: only its register line goes. For
        // "..", i is 1 and it must be false.
        EXPECT_EQ(DeleteCaseItem(f.state, f.prompter, items[i], true).deleted, i == 0)
            << items[i].text;
    }
    EXPECT_TRUE(fs::is_directory(p / "c1"));
    EXPECT_TRUE(fs::is_directory(f.root));
    EXPECT_TRUE(fs::exists(p / "OPAQUE.LIB"));
    // Dropping one line writes the register anew. The line of three blanks comes out as an empty
    // line but keeps its place, and the lines of the other cases are unchanged.
    EXPECT_EQ(readFile(p / "CASES.LIB"), "\r\n.. - up\r\nc1 - one\r\n");
}

TEST(CopyCase, TheCopyKeepsInputsFlagsAndPreparedFilesButNoResults) {
    Fixture f;
    makeRunProject(f);
    bool hasCases = false;
    ASSERT_TRUE(OpenProject(f.state, f.prompter, f.projectItem("src"), hasCases));
    ASSERT_TRUE(CopyCase(f.state, f.prompter, f.caseItem("c1"), "Office2", "Copy of one"))
        << f.lastMessage();
    const fs::path p = f.root / "src";
    EXPECT_EQ(f.entries(p / "office2"),
              (std::set<std::string>{"1.DAT", "9.DAT", "DAT1.DAT", "DAT4.DAT", "ECM.Dat",
                                     "HVAC_Cal.Inp", "SITE.INP", "SURFACE.INP", "THERMAL.INP",
                                     "loads.txt", "notes.txt", "old"}));
    EXPECT_EQ(readFile(p / "office2" / "THERMAL.INP"), "--XXX-\r\n");
    EXPECT_EQ(f.state.CurCaseName, "office2");
    EXPECT_EQ(f.state.MainCaption, "Project : src, Case : office2");
    EXPECT_NE(readFile(p / "CASES.LIB").find("office2 - Copy of one\r\n"), std::string::npos);
    // The source's own name counts as taken, so a case cannot be copied onto itself.
    EXPECT_FALSE(CopyCase(f.state, f.prompter, f.caseItem("c1"), "c1", ""));
    EXPECT_EQ(f.lastMessage(), "A case with the same name already exists");
    EXPECT_FALSE(CopyCase(f.state, f.prompter, f.caseItem("c1"), "a.b", ""));
    EXPECT_EQ(f.lastMessage(), "Casename not correct");
    // A source without flags gives a copy that must run everything.
    fs::remove(p / "c2" / "THERMAL.INP");
    ASSERT_TRUE(CopyCase(f.state, f.prompter, f.caseItem("c2"), "c3", ""));
    // The missing flags are written as still to run; a copy without the file would say nothing
    // about which results it lacks.
    EXPECT_EQ(readFile(p / "c3" / "THERMAL.INP"), "XXXXXX\r\n");
}

TEST(RenameCase, NameAndHeadline) {
    Fixture f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    const fs::path p = f.root / "alpha";
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "abc", "Office"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "other", "Other"));
    // With the six modules marked done the file reads "------", so an X found later can come only
    // from the renaming.
    zomar::runner::markModulesDone(p / "abc", {true, true, true, true, true, true});
    zomar::runner::markModulesDone(p / "other", {true, true, true, true, true, true});
    bool hasCases = false;
    // Creating "other" made it the current case. abc must be opened so that the renaming has to
    // carry the state along.
    ASSERT_TRUE(OpenCase(f.state, f.prompter, f.caseItem("abc")));
    (void)hasCases;

    // A new name: folder, register line and state follow; the flags stay.
    CaseItem abc = f.caseItem("abc");
    // The headline passed is the one the case already has, so this is a change of name alone and
    // the flags move with the folder.
    EXPECT_EQ(RenameCase(f.state, f.prompter, &abc, "XYZ", "Office"), RenameOutcome::Renamed)
        << f.lastMessage();
    EXPECT_FALSE(fs::exists(p / "abc"));
    EXPECT_EQ(readFile(p / "xyz" / "THERMAL.INP"), "------\r\n");
    // The renamed case keeps its place in the register; its line is replaced, not removed and
    // added at the end.
    EXPECT_EQ(readFile(p / "CASES.LIB"), "xyz - Office\r\nother - Other\r\n");
    EXPECT_EQ(f.state.CurCaseName, "xyz");
    EXPECT_EQ(f.state.CurCaseDir, (p / "xyz").string());

    // A new headline of a case that is not current marks that case.
    CaseItem other = f.caseItem("other");
    // The name stays and only the headline changes. That sets the six flags of this case back to
    // still to run, and it must reach the case chosen, not the current one, xyz.
    EXPECT_EQ(RenameCase(f.state, f.prompter, &other, "other", "Changed"), RenameOutcome::Renamed);
    EXPECT_EQ(readFile(p / "other" / "THERMAL.INP"), "XXXXXX\r\n");
    EXPECT_EQ(readFile(p / "xyz" / "THERMAL.INP"), "------\r\n");
    EXPECT_EQ(f.state.CurCaseName, "xyz");

    // The name of another case is told and changes nothing.
    CaseItem xyz = f.caseItem("xyz");
    EXPECT_EQ(RenameCase(f.state, f.prompter, &xyz, "Other", "Office"), RenameOutcome::StayOpen);
    EXPECT_EQ(f.lastMessage(), "A case with the same name already exists");
    EXPECT_EQ(RenameCase(f.state, f.prompter, &xyz, "a b", "Office"), RenameOutcome::StayOpen);
    EXPECT_EQ(f.lastMessage(), "Casename not correct");
    EXPECT_EQ(RenameCase(f.state, f.prompter, &xyz, "  ", "Office"), RenameOutcome::StayOpen);
    EXPECT_EQ(f.lastMessage(), "Casename must be set");
    EXPECT_EQ(readFile(p / "CASES.LIB"), "xyz - Office\r\nother - Changed\r\n");
    // Without a current case the action gives up even for a valid item and a free name, and
    // returns Closed where a bad name returns StayOpen.
    f.state.CurCaseDir.clear();
    EXPECT_EQ(RenameCase(f.state, f.prompter, &xyz, "new", "Office"), RenameOutcome::Closed);
    EXPECT_EQ(f.lastMessage(), "No Case has been opened");
}

// A register that is there but cannot be read (mode 000, as a normal user
// sees it; the suite may run as root, who reads it) stops every action that
// reads or writes it: the message names it, and the register and the
// folders stay as they were. Taken for a missing register, it was written
// anew with the one new line and every other project or case was lost.
TEST(UnreadableRegister, StopsEveryActionThatReadsOrWritesIt) {
    // One action and the register it needs. RUN gets the fixture, project alpha and case c1, both
    // looked up while the registers could still be read.
    struct Action {
        const char* what;
        bool projectRegister;  // PROJECTS.LIB, else the CASES.LIB of project alpha
        std::function<bool(Fixture&, const ProjectItem&, const CaseItem&)>
            run;  // true: it went ahead
    };
    // The new name "zz" is free and valid, so nothing but the unreadable register can stop an
    // action. Copying a project is listed twice because it depends on both registers: PROJECTS.LIB
    // for the name and the CASES.LIB of its source.
    const std::vector<Action> actions = {
        {"new project", true,
         [](Fixture& f, auto&, auto&) { return CreateProject(f.state, f.prompter, "zz"); }},
        {"copy project", true,
         [](Fixture& f, const ProjectItem& p, auto&) {
             return CopyProject(f.state, f.prompter, p, "zz");
         }},
        {"open project", true,
         [](Fixture& f, auto&, auto&) { return !ProjectItems(f.state, f.prompter).empty(); }},
        {"delete project", true,
         [](Fixture& f, const ProjectItem& p, auto&) {
             // asked is the measure here: the register must be read before the question, so even
             // with a Yes waiting it has to stay false.
             return DeleteProjectItem(f.state, f.prompter, p).asked;
         }},
        {"new case", false,
         [](Fixture& f, auto&, auto&) { return CreateCase(f.state, f.prompter, "zz", "New"); }},
        {"copy case", false,
         [](Fixture& f, auto&, const CaseItem& c) {
             return CopyCase(f.state, f.prompter, c, "zz", "Copy");
         }},
        {"copy project", false,
         [](Fixture& f, const ProjectItem& p, auto&) {
             return CopyProject(f.state, f.prompter, p, "zz");
         }},
        {"open case", false,
         [](Fixture& f, auto&, auto&) { return !CaseItems(f.state, f.prompter).empty(); }},
        {"rename case", false,
         [](Fixture& f, auto&, const CaseItem& c) {
             // RenameCase takes a pointer to an item it may change, so it gets a copy of the
             // constant one.
             CaseItem item = c;
             return RenameCase(f.state, f.prompter, &item, "zz", "Renamed") !=
                    RenameOutcome::StayOpen;
         }},
        {"delete case", false,
         [](Fixture& f, auto&, const CaseItem& c) {
             return DeleteCaseItem(f.state, f.prompter, c, false).asked;
         }},
        {"delete case by double click", false,
         [](Fixture& f, auto&, const CaseItem& c) {
             return DeleteCaseItem(f.state, f.prompter, c, true).asked;
         }},
        {"list the cases to convert", false,
         [](Fixture& f, const ProjectItem& p, auto&) {
             std::string status;  // the converter's status line
             const bool listed = !ConverterCases(f.state.LocalPath, p.record, status).empty();
             // The converter reports through its status text, not through a prompter. Passing the
             // text on lets lastMessage() find it, and the one comparison below serves this action
             // too.
             f.prompter.message("", status, Buttons::Ok, Icon::None);
             return listed;
         }},
    };
    for (const Action& a : actions) {
        Fixture f;
        ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
        ASSERT_TRUE(CreateCase(f.state, f.prompter, "c1", "One"));
        ASSERT_TRUE(CreateCase(f.state, f.prompter, "c2", "Two"));
        // Each register gets two entries, so one that was written anew with a single line would
        // differ from the old text. Creating beta also makes it current, hence alpha is opened
        // again below.
        ASSERT_TRUE(CreateProject(f.state, f.prompter, "beta"));
        bool hasCases = false;
        const ProjectItem alpha = f.projectItem("alpha");
        ASSERT_TRUE(OpenProject(f.state, f.prompter, alpha, hasCases));
        const CaseItem c1 = f.caseItem("c1");
        ASSERT_TRUE(OpenCase(f.state, f.prompter, c1));
        const fs::path reg =
            a.projectRegister ? f.root / "PROJECTS.LIB" : f.root / "alpha" / "CASES.LIB";
        const std::string before = readFile(reg);
        const auto rootEntries = f.entries(f.root);
        const auto projectEntries = f.entries(f.root / "alpha");
        platform::testing::giveToNormalUser(f.dir.path());
        // Comes after the lookups, the snapshots and the change of owner. The owner is bound by
        // the mode as well, so the child cannot read a file that is its own.
        fs::permissions(reg, fs::perms::none);
        f.prompter.answers = {Answer::Yes};

        const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
            const bool wentAhead = a.run(f, alpha, c1);
            return std::string(wentAhead ? "went ahead" : "stopped") + ": " + f.lastMessage();
        });
        ASSERT_TRUE(child.ran) << a.what << ": " << child.text;
        EXPECT_EQ(child.text, "stopped: Cannot read the " +
                                  std::string(a.projectRegister ? "project" : "case") +
                                  " register " + reg.string())
            << a.what;
        // A register replaced by a new file would carry ordinary permissions, so the unchanged
        // mode shows that the file was not replaced even by one with the same text.
        EXPECT_EQ(fs::status(reg).permissions(), fs::perms::none)
            << a.what << ": the register was replaced";
        EXPECT_EQ(readFile(reg), before) << a.what;
        EXPECT_EQ(f.entries(f.root), rootEntries) << a.what;
        EXPECT_EQ(f.entries(f.root / "alpha"), projectEntries) << a.what;
    }
}

// Names are Latin-1 text, as the dialogs hand them on and the registers keep
// them; a folder is the name in lower case in the file system's UTF-8, which
// PROJECTS.LIB keeps byte for byte. Folders made earlier with the name's
// Latin-1 bytes are still found, and still count as taken.
TEST(NonAsciiNames, FoldersAreUtf8AndOlderLatin1FoldersAreStillFound) {
    Fixture f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "B\xFCro")) << f.lastMessage();  // "Büro"
    // The two columns differ in encoding: the name keeps ü as the one byte FC, the folder has it
    // as the two bytes C3 BC. A reader of this file must not convert a whole line at once.
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), "b\xFCro\tb\xC3\xBCro\r\n");
    EXPECT_EQ(f.entries(f.root), (std::set<std::string>{"PROJECTS.LIB", "b\xC3\xBCro"}));
    EXPECT_EQ(f.state.CurProjectName, "b\xFCro");
    EXPECT_EQ(f.state.CurProjectDir, (f.root / "b\xC3\xBCro").string());
    // For display the folder is turned back into Latin-1, so both halves of the text look the same
    // although the register's columns differ.
    EXPECT_EQ(f.projectItem("b\xFCro").text, "b\xFCro - b\xFCro");
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "R\xE4ume", "Gro\xDF"))
        << f.lastMessage();  // "Räume", "Groß"
    EXPECT_EQ(readFile(f.root / "b\xC3\xBCro" / "CASES.LIB"), "r\xE4ume - Gro\xDF\r\n");
    EXPECT_EQ(f.state.CurCaseDir, (f.root / "b\xC3\xBCro" / "r\xC3\xA4ume").string());
    EXPECT_EQ(readFile(f.root / "b\xC3\xBCro" / "r\xC3\xA4ume" / "THERMAL.INP"), "XXXXXX\r\n");
    // The same names in capitals are taken.
    EXPECT_FALSE(CreateCase(f.state, f.prompter, "R\xC4UME", ""));
    EXPECT_EQ(f.lastMessage(), "A case with the same name already exists");
    // DC is the capital of FC in Latin-1. Lowering only the letters A to Z would leave it as it is
    // and let the name through as a new one.
    EXPECT_FALSE(CreateProject(f.state, f.prompter, "B\xDCRO"));
    EXPECT_EQ(f.lastMessage(), "A project with the same name or path already exists");

    // A project and a case of an earlier version, their folders in Latin-1 bytes.
    writeFile(f.root / "PROJECTS.LIB", "b\xFCro\tb\xC3\xBCro\r\nm\xFCller\tm\xFCller\r\n");
    // The name here is a single byte E4 in the register and on disk. The UTF-8 path for it does
    // not exist, so opening has to try the older spelling too.
    writeFile(f.root / "m\xFCller" / "CASES.LIB", "\xE4lt - Old\r\n");
    writeFile(f.root / "m\xFCller" / "\xE4lt" / "SURFACE.INP", "old");
    bool hasCases = false;
    ASSERT_TRUE(OpenProject(f.state, f.prompter, f.projectItem("m\xFCller"), hasCases));
    EXPECT_TRUE(hasCases);
    EXPECT_EQ(f.state.CurProjectDir, (f.root / "m\xFCller").string());
    ASSERT_TRUE(OpenCase(f.state, f.prompter, f.caseItem("\xE4lt")));
    EXPECT_EQ(f.state.CurCaseDir, (f.root / "m\xFCller" / "\xE4lt").string());
    EXPECT_FALSE(CreateCase(f.state, f.prompter, "\xC4LT", ""));
    EXPECT_EQ(f.lastMessage(), "A case with the same name already exists");
    // No folder in UTF-8 bytes exists for this name, so a look at the new path alone would call it
    // free.
    EXPECT_FALSE(CreateProject(f.state, f.prompter, "M\xFCller"));
    EXPECT_EQ(f.lastMessage(), "A project with the same name or path already exists");
    // Its copy gets a UTF-8 folder; the old one is renamed to one.
    ASSERT_TRUE(CopyCase(f.state, f.prompter, f.caseItem("\xE4lt"), "\xE4lt2", "Copy"))
        << f.lastMessage();
    EXPECT_EQ(readFile(f.root / "m\xFCller" / "\xC3\xA4lt2" / "SURFACE.INP"), "old");
    CaseItem old = f.caseItem("\xE4lt");
    ASSERT_EQ(RenameCase(f.state, f.prompter, &old, "\xF6ld", "Old"), RenameOutcome::Renamed)
        << f.lastMessage();
    // The folder with the Latin-1 byte is gone: renaming moved it to the UTF-8 spelling of the new
    // name and left no second folder behind.
    EXPECT_EQ(f.entries(f.root / "m\xFCller"),
              (std::set<std::string>{"CASES.LIB", "\xC3\xA4lt2", "\xC3\xB6ld"}));
}

// A character that Latin-1 cannot hold is named in the message, itself (in
// the message's UTF-8) and by its code point.
TEST(NonAsciiNames, TheMessageForACharacterBeyondLatin1) {
    struct Case {
        const char* field;
        // char32_t holds one code point in one unit. U+1F600 would not fit into 16 bits.
        char32_t character;
        std::string shown;  // the character and its code point as the message has them
    };
    // The three characters take three, two and four bytes in UTF-8. The code point is shown with
    // at least four hex digits, so 142 appears as U+0142, while 1F600 keeps its five.
    const Case cases[] = {
        {"headline", U'\u20AC', "\"\xE2\x82\xAC\" (U+20AC)"},
        {"name", U'\u0142', "\"\xC5\x82\" (U+0142)"},
        {"name", U'\U0001F600', "\"\xF0\x9F\x98\x80\" (U+1F600)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotLatin1Message(c.field, c.character),
                  std::string("The ") + c.field + " holds the character " + c.shown +
                      ", which the project files cannot store: they hold Latin-1 text only.");
}
