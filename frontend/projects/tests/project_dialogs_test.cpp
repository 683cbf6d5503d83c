// The project and case dialogs offscreen: the binding of their controls to
// the rules, the menu states they leave in the main window, and a user's way
// from nothing to a case in the calculation form.
#include <gtest/gtest.h>

#include <QLabel>

#include "frontend/model/text_helpers.h"
#include "frontend/projects/project_dialogs.h"
#include "frontend/shell/calc_form.h"
#include "frontend/shell/startup.h"
#include "frontend/shell/tests/support.h"

using namespace zomar;
using namespace zomar::projects;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

namespace {

struct Front {
    TempDir dir;
    AppState state;
    shell::MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter{[](const auto&) { return platform::StartOutcome{}; }};
    fs::path install = dir / "Zomar";
    shell::ShellContext context{state, store, prompter, starter, [](const std::string&) { return true; },
                                install, dir.path(), {}};
    fs::path root = dir / "projects";

    Front() {
        shelltest::app();
        for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "WNDTP.LIB", "OPAQUE.LIB"})
            writeFile(install / "MWZOMAR" / lib, "master\r\n");
        fs::create_directories(install / "WZOMAR");
        fs::create_directories(root);
        state.SystemPath = install.string();
        DeriveProgramFolders(state);
        state.LocalPath = root.string();
    }
    QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton* button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(QString::fromLatin1(name)); }
};

QStringList texts(QListWidget* list) {
    QStringList out;
    for (int r = 0; r < list->count(); ++r) out << list->item(r)->text();
    return out;
}

}  // namespace

TEST(ProjectDialogs, NewProjectThroughItsControls) {
    Front f;
    {
        NewProjectDialog refused(f.context);
        f.box(refused, "ProjectName")->setText(QStringLiteral(".."));
        f.button(refused, "Command1")->click();
        EXPECT_FALSE(refused.created());
        EXPECT_EQ(f.prompter.shown.back().text, "Projectpath can not be the same as System-, Local- or Thermal-path");
    }
    NewProjectDialog dialog(f.context);
    ASSERT_TRUE(f.box(dialog, "ProjectName") && dialog.findChild<QListWidget*>(QStringLiteral("ProjectList")));
    EXPECT_EQ(f.box(dialog, "ProjectName")->maxLength(), 8);
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("Label2"))->text().endsWith(
        QString::fromStdString(" ( " + ToLowerText(f.root.string()) + " )")));
    f.box(dialog, "ProjectName")->setText(QStringLiteral("Alpha"));
    shelltest::saveScreenshot(dialog, "NewProject");
    f.button(dialog, "Command1")->click();
    EXPECT_TRUE(dialog.created());
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), "alpha\talpha\r\n");
    EXPECT_TRUE(fs::exists(f.root / "alpha" / "Wndtp.LIB"));
    EXPECT_EQ(f.state.MainCaption, "Project : alpha");
}

// Every dialog binds its designer names; the screenshots show them on a
// project with two cases.
TEST(ProjectDialogs, EveryDialogOnAProjectWithTwoCases) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "Ground floor"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case2", "Upper floor"));
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "beta"));
    f.state.CurProjectName = "alpha";
    f.state.CurProjectDir = (f.root / "alpha").string();
    f.state.CurCaseName = "case2";
    f.state.CurCaseDir = (f.root / "alpha" / "case2").string();

    OpenProjectDialog open(f.context);
    EXPECT_EQ(texts(open.list()), (QStringList{QStringLiteral("alpha - alpha"), QStringLiteral("beta - beta")}));
    shelltest::saveScreenshot(open, "OpenProject");
    CopyProjectDialog copy(f.context);  // copies through the event loop
    EXPECT_TRUE(f.box(copy, "ProjectName"));
    shelltest::saveScreenshot(copy, "CopyProject");
    DelProjectDialog del(f.context);
    EXPECT_EQ(del.actionButton()->text(), QStringLiteral("&Delete "));
    shelltest::saveScreenshot(del, "DelProject");
    NewCaseDialog newCase(f.context);
    EXPECT_EQ(f.box(newCase, "Headline")->maxLength(), 30);
    EXPECT_EQ(texts(newCase.list()),
              (QStringList{QStringLiteral("case1 - Ground floor"), QStringLiteral("case2 - Upper floor")}));
    shelltest::saveScreenshot(newCase, "NewCase");
    OpenCaseDialog openCase(f.context);
    shelltest::saveScreenshot(openCase, "OpenCase");
    CopyCaseDialog copyCase(f.context, nullptr, RunAtOnce);
    EXPECT_EQ(f.box(copyCase, "CaseName")->text(), QStringLiteral("case1"));  // the source's name, to be typed over
    shelltest::saveScreenshot(copyCase, "CopyCase");
    DelCaseDialog delCase(f.context);
    EXPECT_TRUE(f.button(delCase, "Command4") && f.button(delCase, "Command4")->isHidden());
    shelltest::saveScreenshot(delCase, "DelCase");
    RenCaseDialog ren(f.context);
    EXPECT_EQ(f.box(ren, "Headline")->text(), QStringLiteral("Ground floor"));
    shelltest::saveScreenshot(ren, "RenCase");
    ConverterDialog converter(f.context);
    EXPECT_EQ(texts(converter.projects()), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    converter.chooseProject(0);
    EXPECT_EQ(texts(converter.cases()), (QStringList{QStringLiteral("case1"), QStringLiteral("case2")}));
    shelltest::saveScreenshot(converter, "Cv12TOv20");

    // Open and copy through the controls.
    open.list()->setCurrentRow(1);
    f.button(open, "Command1")->click();
    EXPECT_TRUE(open.opened());
    EXPECT_EQ(f.state.CurProjectName, "beta");
    EXPECT_FALSE(open.projectHasCases());
    EXPECT_EQ(f.state.MainCaption, " Project : beta");
    f.box(copy, "ProjectName")->setText(QStringLiteral("gamma"));
    EXPECT_TRUE(copy.copy());
    EXPECT_EQ(copy.list()->count(), 3);
    EXPECT_TRUE(fs::exists(f.root / "gamma" / "case2" / "THERMAL.INP"));
}

TEST(ProjectDialogs, DeletingAndRenamingCasesThroughTheirControls) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "One"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case2", "Two"));
    const fs::path p = f.root / "alpha";
    {
        RenCaseDialog ren(f.context);
        ren.list()->setCurrentRow(1);
        ren.list()->item(1)->setSelected(true);
        f.box(ren, "CaseName")->setText(QStringLiteral("Renamed"));
        f.box(ren, "Headline")->setText(QStringLiteral("Two"));
        EXPECT_EQ(ren.rename(), RenameOutcome::Renamed);
        EXPECT_EQ(readFile(p / "renamed" / "THERMAL.INP"), "XXXXXX\r\n");
        EXPECT_EQ(f.state.CurCaseName, "renamed");
    }
    std::vector<CaseDeletion> seen;
    DelCaseDialog del(f.context, nullptr, [&](const CaseDeletion& d) { seen.push_back(d); });
    // The double click keeps the dialog open; the current case goes first.
    del.list()->setCurrentRow(1);
    f.prompter.answers = {Answer::Yes};
    const CaseDeletion first = del.deleteChosen(true);
    EXPECT_TRUE(first.currentDeleted);
    EXPECT_EQ(del.list()->count(), 1);
    EXPECT_FALSE(del.actionButton()->isEnabled());
    EXPECT_EQ(f.state.CurProjectName, "alpha");
    f.prompter.answers = {Answer::Yes};
    const CaseDeletion last = del.deleteChosen(false);
    EXPECT_TRUE(last.noCaseLeft);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(fs::exists(p / "CASES.LIB"));
    EXPECT_EQ(del.result(), QDialog::Accepted);
}

// The main window follows every action: its menus and labels, and its title.
TEST(ProjectDialogs, TheMainWindowFollowsTheActions) {
    Front f;
    shell::MainWindow window(f.context);
    connectProjectCommands(window, f.context);
    window.updateMenuState();
    EXPECT_TRUE(window.menus().usable("M_NewProject"));
    EXPECT_FALSE(window.menus().usable("LPO"));

    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    window.actionDone(shell::MenuAction::ProjectCreated, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Project : alpha"));
    EXPECT_TRUE(window.label("LCN")->isEnabled());
    EXPECT_FALSE(window.action("M_OpenCase")->isEnabled());
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "One"));
    window.actionDone(shell::MenuAction::CaseCreated, true);
    EXPECT_TRUE(window.label("LCR")->isEnabled());  // renaming is reached through its label alone
    EXPECT_TRUE(window.action("M_ViewOfBuilding")->isEnabled() || !window.menus().isConnected("M_ViewOfBuilding"));
    EXPECT_TRUE(window.label("MBB")->isEnabled() || !window.menus().isConnected("M_Surface"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Project : alpha, Case : case1"));
}

// From nothing: the first start of an installation, a new project, a new
// case, and the case is there in the calculation form.
TEST(ProjectDialogs, AUserStartsFromNothing) {
    Front f;
    f.state = AppState{};
    writeFile(f.install / "NYINSTALLATION.dat", "");
    shell::readSettings(f.state, f.store, f.dir.path());
    ASSERT_TRUE(shell::firstRunSetup(f.install, f.state, f.store, f.prompter));
    EXPECT_EQ(f.state.LocalPath, f.install.string());

    NewProjectDialog newProject(f.context);
    f.box(newProject, "ProjectName")->setText(QStringLiteral("house"));
    ASSERT_TRUE(newProject.create()) << f.prompter.shown.back().text;
    NewCaseDialog newCase(f.context);
    f.box(newCase, "CaseName")->setText(QStringLiteral("Case1"));
    f.box(newCase, "Headline")->setText(QStringLiteral("My house"));
    ASSERT_TRUE(newCase.create()) << f.prompter.shown.back().text;

    shell::CalcForm form(f.context);
    ASSERT_TRUE(form.load());
    ASSERT_EQ(form.grid()->rowCount(), 1);
    EXPECT_EQ(form.grid()->item(0, 0)->text(), QStringLiteral("case1 - My house"));
    EXPECT_EQ(form.grid()->item(0, 2)->text(), QStringLiteral("X"));  // the current case, preselected
}
