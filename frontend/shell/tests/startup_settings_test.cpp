// Start-up (settings read, first start after installation, decimal comma)
// and the settings dialog's checks and save.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/qt_settings_store.h"
#include "frontend/shell/settings_dialog.h"
#include "frontend/shell/startup.h"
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
    EXPECT_EQ(state.SystemPath, TrimBlanks(longRoot));  // never cut, never upper-cased
    EXPECT_EQ(state.MwzomarPath, TrimBlanks(longRoot) + "/MWZOMAR");
    EXPECT_EQ(state.LocalPath, "/data/mes projets");
    EXPECT_EQ(state.AccuracyLevel, "2");
}

TEST(ReadSettings, QtStoreKeepsLatin1TextsUnderTheProjectGroup) {
    shelltest::app();
    TempDir dir;
    const QString ini = QString::fromStdString((dir / "settings.ini").string());
    {
        QtSettingsStore store(ini);
        EXPECT_FALSE(store.get(kKeySystemPath).has_value());
        store.set(kKeyLocalPath, "/data/proj\xE9ts");
    }
    QtSettingsStore again(ini);
    EXPECT_EQ(again.get(kKeyLocalPath).value_or(""), "/data/proj\xE9ts");
    QSettings raw(ini, QSettings::IniFormat);
    EXPECT_TRUE(raw.contains(QStringLiteral("Project/LocalPath")));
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

    EXPECT_TRUE(firstRunSetup(program, state, store, prompter));
    EXPECT_EQ(store.values[kKeySystemPath], program.string());
    EXPECT_EQ(store.values[kKeyLocalPath], program.string());
    EXPECT_EQ(store.values[kKeyAccuracyLevel], kAccuracyStep);
    EXPECT_EQ(state.WzomarPath, program.string() + "/WZOMAR");
    EXPECT_FALSE(fs::exists(program / kFirstStartMarker));
    EXPECT_TRUE(prompter.shown.empty());  // the projects root existed: nothing to tell

    store.values[kKeyLocalPath] = "/elsewhere";
    EXPECT_FALSE(firstRunSetup(program, state, store, prompter));
    EXPECT_EQ(store.values[kKeyLocalPath], "/elsewhere");
}

TEST(FirstStart, FailedCheckStoresNothingButDeletesTheMarker) {
    TempDir dir;
    const fs::path program = dir / "bin";
    shelltest::writeFile(program / "nyinstallation.DAT", "");  // found without regard to case
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    AppState state;
    EXPECT_TRUE(firstRunSetup(program, state, store, prompter));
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
    ASSERT_TRUE(saveSettings({"  " + root.string() + " ", " " + projects.string() + "  ", " 4-New coeff. each iteration"},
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
    const std::string refused[] = {(dir / "plain-file" / "projects").string(), "relative/projects", "   "};
    for (const std::string& local : refused) {
        SCOPED_TRACE(local);
        MemorySettingsStore store;
        ScriptedPrompter prompter;
        AppState state;
        EXPECT_FALSE(saveSettings({root.string(), local, kAccuracyStep}, state, store, prompter));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  "You may not create this data path : " + TrimBlanks(local) + " !");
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
    ShellContext context{state, store, prompter, starter, [](const std::string&) { return true; },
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
