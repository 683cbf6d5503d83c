// Start-up (settings read, first start after installation, decimal comma)
// and the settings dialog's checks and save.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/qt_settings_store.h"
#include "frontend/shell/settings_dialog.h"
#include "frontend/shell/startup.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"
#include "platform/testing/normal_user.h"
#include "platform/text.h"
#include "support.h"

using namespace zomar;
using namespace zomar::shell;
using shelltest::TempDir;

TEST(ReadSettings, EmptyStoreGivesTheDefaultRootsAndLevelTwo) {
    MemorySettingsStore store;
    AppState state;
    readSettings(state, store, "/home/anna");
    EXPECT_EQ(state.SystemPath, "/home/anna/Zomar");
    EXPECT_EQ(state.MwzomarPath, "/home/anna/Zomar/MWZOMAR");
    EXPECT_EQ(state.WzomarPath, "/home/anna/Zomar/WZOMAR");
    EXPECT_EQ(state.ComfortPath, "/home/anna/Zomar/COMFORT");
    EXPECT_EQ(state.DiagramPath, "/home/anna/Zomar/DIAGRAM");
    EXPECT_EQ(state.LocalPath, "/home/anna/ZOMARPROJ");
    EXPECT_EQ(state.AccuracyLevel, "2");
}

TEST(ReadSettings, StoredPathsAreTrimmedKeptAsTypedAndTheStoredLevelIsNotRead) {
    MemorySettingsStore store;
    const std::string longRoot = "  /opt/" + std::string(70, 'z') + "/Zomar Qjx  ";
    store.set(kKeySystemPath, longRoot);
    store.set(kKeyLocalPath, " /data/mes projets ");
    store.set(kKeyAccuracyLevel, kAccuracyIteration);
    AppState state;
    readSettings(state, store, "/home/anna");
    EXPECT_EQ(state.SystemPath, platform::trimBlanks(longRoot));  // never cut, never upper-cased
    EXPECT_EQ(state.MwzomarPath, platform::trimBlanks(longRoot) + "/MWZOMAR");
    EXPECT_EQ(state.LocalPath, "/data/mes projets");
    EXPECT_EQ(state.AccuracyLevel, "2");
}

// A root is kept as the file name it is: the bytes of "Müller" come back
// unchanged and the settings file holds the name as the user reads it.
TEST(ReadSettings, QtStoreKeepsPathsAsFileNamesUnderTheProjectGroup) {
    shelltest::app();
    TempDir dir;
    const QString ini = QString::fromStdString((dir / "settings.ini").string());
    const std::string root = "/data/M\xC3\xBCller/projekte";  // the file system's bytes
    {
        QtSettingsStore store(ini);
        EXPECT_FALSE(store.get(kKeySystemPath).has_value());
        store.set(kKeyLocalPath, root);
    }
    QtSettingsStore again(ini);
    EXPECT_EQ(again.get(kKeyLocalPath).value_or(""), root);
    QSettings raw(ini, QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Project/LocalPath")).toString(),
              QString::fromUtf8("/data/M\u00fcller/projekte"));
}

TEST(DecimalComma, FollowsTheLocalesTextOfFive) {
    EXPECT_TRUE(decimalCommaIn("5,00"));
    EXPECT_FALSE(decimalCommaIn("5.00"));
}

TEST(FirstStart, MarkerBesideTheProgramSetsBothRootsOnceAndIsDeleted) {
    TempDir dir;
    const auto program = shelltest::makeInstallation(dir / "Zomar");
    shelltest::writeFile(program / kFirstStartMarker, "");
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    readSettings(state, store, dir.path());

    EXPECT_TRUE(firstRunSetup(program, state, store, prompter, dir / "home"));
    EXPECT_EQ(store.values[kKeySystemPath], program.string());
    EXPECT_EQ(store.values[kKeyLocalPath], program.string());
    EXPECT_EQ(store.values[kKeyAccuracyLevel], kAccuracyStep);
    EXPECT_EQ(state.WzomarPath, program.string() + "/WZOMAR");
    EXPECT_FALSE(fs::exists(program / kFirstStartMarker));
    EXPECT_TRUE(prompter.shown.empty());  // the projects root existed: nothing to tell

    store.values[kKeyLocalPath] = "/elsewhere";
    EXPECT_FALSE(firstRunSetup(program, state, store, prompter, dir / "home"));
    EXPECT_EQ(store.values[kKeyLocalPath], "/elsewhere");
}

// An installation that a user can write, whose marker another user's first
// start has removed: a new user (settings without roots) has the
// installation's first start all the same, the installation both roots,
// once; a user whose settings hold roots keeps them and is told nothing.
TEST(FirstStart, AfterTheMarkerIsGoneANewWritingUserHasTheInstallationsFirstStart) {
    TempDir dir;
    const auto program = shelltest::makeInstallation(dir / "Zomar");
    ASSERT_FALSE(fs::exists(program / kFirstStartMarker));
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    EXPECT_TRUE(firstRunSetup(program, state, store, prompter, dir / "home"));
    EXPECT_EQ(store.values[kKeySystemPath], program.string());
    EXPECT_EQ(store.values[kKeyLocalPath], program.string());
    EXPECT_EQ(state.LocalPath, program.string());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(firstRunSetup(program, state, store, prompter, dir / "home"));

    MemorySettingsStore chosen;
    chosen.set(kKeySystemPath, "/opt/zomar");
    chosen.set(kKeyLocalPath, "/data/projekte");
    EXPECT_FALSE(firstRunSetup(program, state, chosen, prompter, dir / "home"));
    EXPECT_EQ(chosen.values[kKeySystemPath], "/opt/zomar");
    EXPECT_EQ(chosen.values[kKeyLocalPath], "/data/projekte");
    EXPECT_TRUE(prompter.shown.empty());
}

// An installation the user cannot write keeps its marker: the first start
// runs once, is remembered in the user's settings, and the roots the user
// chose afterwards stay.
TEST(FirstStart, ReadOnlyInstallationRunsTheFirstStartOnce) {
    TempDir dir;
    const auto program = shelltest::makeInstallation(dir / "Zomar");
    // A marker that cannot be deleted, whoever runs the test: a folder with
    // content in its place.
    shelltest::writeFile(program / kFirstStartMarker / "keep", "");
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    EXPECT_TRUE(firstRunSetup(program, state, store, prompter, dir / "home"));
    EXPECT_TRUE(fs::exists(program / kFirstStartMarker));
    EXPECT_EQ(store.values[kKeyLocalPath], program.string());

    store.values[kKeyLocalPath] = "/home/user/projects";  // the user's own choice
    store.values[kKeySystemPath] = "/opt/other";
    for (int start = 0; start < 2; ++start) {
        EXPECT_FALSE(firstRunSetup(program, state, store, prompter, dir / "home"));
        EXPECT_EQ(store.values[kKeyLocalPath], "/home/user/projects");
        EXPECT_EQ(store.values[kKeySystemPath], "/opt/other");
    }
}

// A normal user's first start on an installation that the user may read but
// not change (its marker cannot be deleted): the installation stays the
// installation root, the projects root is the user's own (made in the home
// folder, where demo activation copies the example) and a folder the user
// can write, and one message says so. The next start says nothing more.
TEST(FirstStart, ANormalUserOfASharedInstallationGetsAProjectsRootOfTheirOwn) {
    TempDir dir;
    const auto program = shelltest::makeInstallation(dir / "Zomar");
    shelltest::writeFile(program / kFirstStartMarker, "");
    const fs::path home = dir / "home";
    platform::testing::giveToNormalUser(dir.path());
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(program, readOnly);
    const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
        MemorySettingsStore store;
        ScriptedPrompter prompter;
        AppState state;
        std::string told = firstRunSetup(program, state, store, prompter, home) ? "ran" : "not run";
        readSettings(state, store, home);
        told += " | " + state.SystemPath + " | " + state.LocalPath + " | " +
                (platform::writableFolder(state.LocalPath) ? "writable" : "not writable");
        for (const auto& shown : prompter.shown) told += " | " + shown.title + ": " + shown.text;
        prompter.shown.clear();
        told += firstRunSetup(program, state, store, prompter, home) ? " | ran again" : "";
        told += " | " + std::to_string(prompter.shown.size()) + " messages";
        return told;
    });
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(child.ran) << child.text;
    const fs::path own = home / "ZOMARPROJ";
    EXPECT_EQ(child.text, "ran | " + program.string() + " | " + own.string() +
                              " | writable | Message: The installation " + program.string() +
                              " cannot be changed by you, so your projects are kept in your own "
                              "projects root " +
                              own.string() + ".\r\nFile / Settings changes it. | 0 messages");
    EXPECT_TRUE(fs::exists(program / kFirstStartMarker));
}

// The installation's first start by a user who can write it: a projects
// root that the user chose before (a folder that is there) stays; without
// one, or when it is gone, the projects root is the program folder.
TEST(FirstStart, AWritingUsersChosenProjectsRootStays) {
    struct Case {
        const char* what;
        bool stored, exists, kept;
    };
    for (const Case& c :
         {Case{"none chosen", false, false, false}, Case{"chosen and there", true, true, true},
          Case{"chosen but gone", true, false, false}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto program = shelltest::makeInstallation(dir / "Zomar");
        shelltest::writeFile(program / kFirstStartMarker, "");
        const fs::path chosen = dir / "Meine Projekte";
        if (c.exists) shelltest::writeFile(chosen / "PROJECTS.LIB", "haus\thaus\r\n");
        MemorySettingsStore store;
        if (c.stored) {
            store.set(kKeySystemPath, (dir / "old installation").string());
            store.set(kKeyLocalPath, chosen.string());
        }
        ScriptedPrompter prompter;
        AppState state;
        EXPECT_TRUE(firstRunSetup(program, state, store, prompter, dir / "home"));
        EXPECT_EQ(store.values[kKeySystemPath], program.string());
        EXPECT_EQ(store.values[kKeyLocalPath], (c.kept ? chosen : program).string());
        EXPECT_EQ(state.LocalPath, store.values[kKeyLocalPath]);
        EXPECT_FALSE(fs::exists(program / kFirstStartMarker));
        EXPECT_TRUE(prompter.shown.empty());
        if (c.exists) {
            EXPECT_EQ(shelltest::readFile(chosen / "PROJECTS.LIB"), "haus\thaus\r\n");
        }
    }
}

// A shared installation whose marker the installation's first start has
// removed: a new user (settings without roots) still gets a projects root
// of their own; a user whose settings hold roots keeps them untouched and
// is told nothing.
TEST(FirstStart, AfterTheMarkerIsGoneANewUserOfASharedInstallationStillGetsARootOfTheirOwn) {
    TempDir dir;
    const auto program = shelltest::makeInstallation(dir / "Zomar");
    platform::testing::giveToNormalUser(dir.path());
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(program, readOnly);
    const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
        std::string told;
        for (const bool hasRoots : {false, true}) {
            const fs::path home = dir / (hasRoots ? "home-b" : "home-a");
            MemorySettingsStore store;
            if (hasRoots) {
                store.set(kKeySystemPath, "/opt/zomar");
                store.set(kKeyLocalPath, "/data/projekte");
            }
            ScriptedPrompter prompter;
            AppState state;
            told += firstRunSetup(program, state, store, prompter, home) ? "ran" : "not run";
            readSettings(state, store, home);
            told += " | " + state.SystemPath + " | " + state.LocalPath + " | " +
                    std::to_string(prompter.shown.size()) + " messages";
            told += firstRunSetup(program, state, store, prompter, home) ? " | ran again" : "";
            told += "\n";
        }
        return told;
    });
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_EQ(child.text, "ran | " + program.string() + " | " +
                              (dir / "home-a" / "ZOMARPROJ").string() +
                              " | 1 messages\n"
                              "not run | /opt/zomar | /data/projekte | 0 messages\n");
}

TEST(FirstStart, FailedCheckStoresNothingButDeletesTheMarker) {
    TempDir dir;
    const fs::path program = dir / "bin";
    shelltest::writeFile(program / "nyinstallation.DAT", "");  // found without regard to case
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    EXPECT_TRUE(firstRunSetup(program, state, store, prompter, dir / "home"));
    EXPECT_TRUE(store.values.empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Program path does not exist");
    EXPECT_FALSE(fs::exists(program / "nyinstallation.DAT"));
}

// The installation root is refused unless it holds both folders; nothing is
// stored and no projects root is created then.
TEST(SettingsSave, RefusesAnInstallationRootWithoutItsFolders) {
    struct Case {
        const char* name;
        bool mwzomar, wzomar;
        const char* message;
    };
    const Case cases[] = {
        {"neither", false, false, "Program path does not exist"},
        {"only WZOMAR", false, true, "Program path does not exist"},
        {"only MWZOMAR", true, false, "Thermal path does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path root = dir / "root";
        fs::create_directories(root);
        if (c.mwzomar) fs::create_directories(root / "MWZOMAR");
        if (c.wzomar) fs::create_directories(root / "WZOMAR");
        MemorySettingsStore store;
        ScriptedPrompter prompter;
        AppState state;
        state.SystemPath = "/before";
        const fs::path projects = dir / "new" / "projects";
        EXPECT_FALSE(saveSettings({root.string(), projects.string(), kAccuracyStep}, state, store,
                                  prompter));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "Error message");
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_TRUE(store.values.empty());
        EXPECT_EQ(state.SystemPath, "/before");
        EXPECT_FALSE(fs::exists(projects));
    }
}

TEST(SettingsSave, CreatesEveryMissingLevelOfTheProjectsRootAndTellsItAfterwards) {
    TempDir dir;
    const auto root = shelltest::makeInstallation(dir / "Zomar");
    const fs::path projects = dir / "a" / "b" / "Mes Projets";
    shelltest::CallbackPrompter prompter;
    bool existedWhenTold = false;
    prompter.onMessage = [&](const std::string&, const std::string&) {
        existedWhenTold = fs::is_directory(projects);
    };
    MemorySettingsStore store;
    AppState state;
    ASSERT_TRUE(saveSettings({"  " + root.string() + " ", " " + projects.string() + "  ",
                              " 4-New coeff. each iteration"},
                             state, store, prompter));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Message");
    EXPECT_EQ(prompter.shown[0].text, "Data path " + projects.string() + " is now created");
    EXPECT_TRUE(existedWhenTold);
    EXPECT_EQ(store.values[kKeySystemPath], root.string());
    EXPECT_EQ(store.values[kKeyLocalPath], projects.string());  // letter case as typed
    EXPECT_EQ(store.values[kKeyAccuracyLevel], kAccuracyIteration);
    EXPECT_EQ(state.MwzomarPath, root.string() + "/MWZOMAR");
    EXPECT_EQ(state.LocalPath, projects.string());
    EXPECT_EQ(state.AccuracyLevel, "4");
}

TEST(SettingsSave, AProjectsRootThatCannotBeCreatedIsRefused) {
    TempDir dir;
    const auto root = shelltest::makeInstallation(dir / "Zomar");
    shelltest::writeFile(dir / "plain-file", "x");
    const std::string refused[] = {(dir / "plain-file" / "projects").string(), "relative/projects",
                                   "   "};
    for (const std::string& local : refused) {
        SCOPED_TRACE(local);
        MemorySettingsStore store;
        ScriptedPrompter prompter;
        AppState state;
        EXPECT_FALSE(saveSettings({root.string(), local, kAccuracyStep}, state, store, prompter));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  "You may not create this data path : " + platform::trimBlanks(local) + " !");
        EXPECT_TRUE(store.values.empty());
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
}

TEST(SettingsDialog, SaveStaysOpenOnAFailedCheckAndClosesAfterASave) {
    shelltest::app();
    TempDir dir;
    const auto root = shelltest::makeInstallation(dir / "Zomar");
    fs::create_directories(dir / "projects");
    AppState state;
    state.SystemPath = (dir / "nothing").string();
    state.LocalPath = (dir / "projects").string();
    state.AccuracyLevel = "2";
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter([](const auto&) { return platform::StartOutcome{}; });
    ShellContext context{
        state,      store,      prompter, starter, [](const std::string&) { return true; },
        dir.path(), dir.path(), {}};
    SettingsDialog dialog(context);
    auto* sysPath = dialog.findChild<QLineEdit*>(QStringLiteral("SysPath"));
    auto* save = dialog.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_TRUE(sysPath && save && dialog.findChild<QLineEdit*>(QStringLiteral("LocalPath")));
    EXPECT_EQ(sysPath->text().toStdString(), state.SystemPath);

    save->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Program path does not exist");

    sysPath->setText(QString::fromStdString(root.string()));
    save->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(store.values[kKeySystemPath], root.string());
    EXPECT_EQ(store.values[kKeyAccuracyLevel], kAccuracyStep);
    EXPECT_EQ(state.WzomarPath, root.string() + "/WZOMAR");
}

// A projects root with a non-ASCII folder, typed in the dialog: it is made
// once, with the bytes every other program uses for that name, and found
// again at the next start and the next showing of the dialog.
TEST(SettingsDialog, NonAsciiProjectsRootIsCreatedOnceAndFoundAgain) {
    shelltest::app();
    TempDir dir;
    const auto root = shelltest::makeInstallation(dir / "Zomar");
    AppState state;
    state.SystemPath = root.string();
    state.LocalPath = (dir / "projects").string();
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter([](const auto&) { return platform::StartOutcome{}; });
    ShellContext context{
        state,      store,      prompter, starter, [](const std::string&) { return true; },
        dir.path(), dir.path(), {}};
    const QString typed = qpath(dir.path()) + QString::fromUtf8("/M\u00fcller/projekte");
    const fs::path expected = dir /
                              "M\xC3\xBC"
                              "ller" /
                              "projekte";
    {
        SettingsDialog dialog(context);
        dialog.findChild<QLineEdit*>(QStringLiteral("LocalPath"))->setText(typed);
        ASSERT_TRUE(dialog.save());
    }
    EXPECT_TRUE(fs::is_directory(expected));
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        entries += e.path().filename() != "Zomar";
    EXPECT_EQ(entries, 1) << "one folder for the typed name";
    ASSERT_EQ(prompter.shown.size(), 1u);
    // A message names the folder by its bytes, and the box shows it as it
    // was typed: converted once, never twice.
    EXPECT_EQ(prompter.shown[0].text, "Data path " + dir.path().string() +
                                          "/M\xC3\xBC"
                                          "ller/projekte is now created");
    EXPECT_EQ(messageText(prompter.shown[0].text),
              QStringLiteral("Data path ") + typed + QStringLiteral(" is now created"));

    AppState next;
    readSettings(next, store, dir.path());
    EXPECT_EQ(next.LocalPath, expected.string());
    SettingsDialog again(context);
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("LocalPath"))->text(), typed);
    ASSERT_TRUE(again.save());
    EXPECT_EQ(prompter.shown.size(), 1u) << "the root exists: nothing is created";
}

// A home folder with a non-ASCII name is passed on as its bytes, so the
// default projects root below it is found.
TEST(SettingsDialog, NonAsciiHomeFolderIsFound) {
    shelltest::app();
    TempDir dir;
    const fs::path home = dir / "j\xC3\xB6rg";
    fs::create_directories(home / "ZOMARPROJ");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    const std::string passed = pathBytes(QDir::homePath());
    qputenv("HOME", oldHome);
    EXPECT_EQ(passed, home.string());
    AppState state;
    MemorySettingsStore store;
    readSettings(state, store, passed);
    EXPECT_TRUE(fs::is_directory(state.LocalPath)) << state.LocalPath;
}
