// Pictures of the main window and the settings dialog for review (the
// calculation form and Errform are taken after their run in
// calc_form_test.cpp). Each also checks what the picture is meant to show.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "frontend/shell/main_window.h"
#include "frontend/shell/settings_dialog.h"
#include "support.h"

using namespace zomar;
using namespace zomar::shell;

TEST(Screenshots, MainWindowWithAnOpenCaseAndTheSettingsDialog) {
    shelltest::app();
    shelltest::TempDir dir;
    AppState state;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter([](const auto&) { return platform::StartOutcome{}; });
    ShellContext context{
        state,      store,      prompter, starter, [](const std::string&) { return true; },
        dir.path(), dir.path(), {}};
    const auto root = shelltest::makeInstallation(dir / "Zomar");
    shelltest::writeFile(dir / "ZOMARPROJ" / "PROJECTS.LIB", "villa\tvilla\r\n");
    store.set(kKeySystemPath, root.string());
    store.set(kKeyLocalPath, (dir / "ZOMARPROJ").string());
    state.CurProjectName = "villa";
    state.CurCaseName = "case1";

    MainWindow window(context);
    window.startUp();
    window.setWindowTitle(QString::fromStdString(ProjectCaption(state)));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(window.label("ss")->isEnabled());
    EXPECT_TRUE(window.action("M_ThermalLoads")->isEnabled());
    shelltest::saveScreenshot(window, "StartForm");

    SettingsDialog dialog(context, &window);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("LocalPath"))->text().toStdString(),
              (dir / "ZOMARPROJ").string());
    shelltest::saveScreenshot(dialog, "SysInit");
}
