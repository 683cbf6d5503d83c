// The menus of the main window: the tree, the state by projects and cases,
// the project and case actions, and the Qt window that shows them.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <set>
#include <stdexcept>

#include "frontend/shell/main_window.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"
#include "support.h"

using namespace zomar;
using namespace zomar::shell;
using shelltest::TempDir;

namespace {

// Every name of NAMES is enabled (ON) or disabled.
void expectEnabled(const MenuState& s, std::initializer_list<std::string> names, bool on) {
    for (const auto& n : names) EXPECT_EQ(s[n].enabled, on) << n;
}

// The usual start of these tests. The facts come last, so they decide the items that depend on
// them. Their order is: the register has projects, a project is open, a case is open; {true, true,
// false} is thus an open project without a case.
MenuState startedState(const MenuFacts& facts) {
    MenuState s;
    s.setButton("LPN", true);
    applyMenuLayout(s);
    updateMenuState(s, facts);
    return s;
}

}  // namespace

TEST(MenuTree, HiddenAndDisabledItemsAndTheLayout) {
    MenuState s;
    for (const char* n :
         {"M_RenameCase", "M_OpaqueMaterial", "M_GeneralParameters", "M_ForcedVent",
          "M_FluidAdvConn", "M_Project", "M_Case", "M_Library", "M_Model", "M_Result"})
        EXPECT_FALSE(s[n].visible) << n;
    EXPECT_FALSE(s["M_RenameCase"].enabled);
    EXPECT_FALSE(s["M_ForcedVent"].enabled);
    // In the fresh state all ten names above are hidden. The layout brings out the five menus,
    // while the three items checked again below stay hidden.
    applyMenuLayout(s);
    for (const char* n : {"M_Project", "M_Case", "M_Library", "M_Model", "M_Result"})
        EXPECT_TRUE(s[n].visible) << n;
    for (const char* n : {"M_RenameCase", "M_OpaqueMaterial", "M_GeneralParameters"})
        EXPECT_FALSE(s[n].visible) << n;
    EXPECT_TRUE(s[kListOfBuildingElements].visible);
    // The name holds the byte ED as it stands, one byte and not UTF-8. It is the key of the item,
    // so every use must have the same bytes; the constant spares the callers from spelling it.
    EXPECT_EQ(kListOfBuildingElements, "M_LIstOfBuild\xEDngElements");
}

TEST(MenuState, NoProjectRegisterNoProject) {
    const MenuState s = startedState({false, false, false});
    expectEnabled(s, {"M_OpenProject", "M_CopyProject", "M_DeleteProject", "LPO", "LPC", "LPD"},
                  false);
    EXPECT_TRUE(s["LPN"].enabled);
    // The blue colour goes with being enabled: LPN has both, LPO neither.
    EXPECT_TRUE(s["LPN"].blue);
    EXPECT_FALSE(s["LPO"].blue);
    expectEnabled(
        s, {"M_Outsp_Calc", "M_ThermalLoads", "M_Result", "ss", "RT", "RDL", "RC", "MV", "LoBe"},
        false);
    expectEnabled(s,
                  {"M_Case", "LCN", "LCO", "LCC", "LCD", "LCR", "M_Library", "Om", "M_Model", "MBS",
                   "M_Output", "OUtput"},
                  false);
    EXPECT_FALSE(s["Label2"].visible);
}

TEST(MenuState, ProjectRegisterAndAnOpenProject) {
    MenuState s = startedState({true, false, false});
    expectEnabled(s, {"M_OpenProject", "M_CopyProject", "M_DeleteProject", "LPO", "LPC", "LPD"},
                  true);
    expectEnabled(s, {"M_ThermalLoads", "ss", "RT"}, false);

    // The same state is updated in place, as when a project is opened while the program runs. This
    // turns on the items that work on a project; those that need a case stay off.
    updateMenuState(s, {true, true, false});
    expectEnabled(s, {"M_Outsp_Calc", "M_ThermalLoads", "M_Result", "ss", "RT"}, true);
    // M_Case and LCN stay off here though a project is open: the facts alone turn them on only
    // with a case, whereas the project actions tested below turn them on for a project without
    // one.
    expectEnabled(s, {"M_Case", "LCN", "M_Library", "M_Model", "MBB", "M_Output", "OUtput"}, false);
}

TEST(MenuState, AnOpenCaseKeepsItsItemsEnabled) {
    const MenuState s = startedState({true, true, true});
    expectEnabled(s, {"M_Case", "LCN", "LCO", "LCC", "LCD", "LCR"}, true);
    expectEnabled(s, {"M_Library", "LW",  "LWi", "LCu", "M_Model", "MBS",      "MBG",
                      "MBB",       "MBF", "MBC", "MHS", "MHF",     "M_Output", "OUtput",
                      "ss",        "RT",  "RDL", "RC",  "MV",      "LoBe"},
                  true);
}

TEST(MenuState, UnreachableProjectsRootSwitchesTheWorkMenusOff) {
    MenuState s = startedState({true, true, true});
    applyInaccessibleRoot(s);
    expectEnabled(
        s,
        {"M_Project", "M_Case", "M_Library", "M_Model", "M_Output", "M_ThermalLoads", "M_Result"},
        false);
    EXPECT_NE(kDataPathMessage.find("The data path is not accessible"), std::string::npos);
    // The panel labels of those menus go off with them: no label opens a
    // form on a projects root that cannot be reached.
    expectEnabled(s, {"LPN", "LPO", "LPC",    "LPD", "LCN", "LCO", "LCC", "LCD", "LCR",
                      "Om",  "LW",  "LWi",    "LCu", "MBS", "MBG", "MBB", "MBF", "MBC",
                      "MHS", "MHF", "OUtput", "ss",  "RT",  "RDL", "RC"},
                  false);
    updateMenuState(s, {true, false, false});  // reachable again
    EXPECT_TRUE(s["M_Project"].enabled);
    // Only the register is true here, so the project labels come back while those of a project or
    // case, such as ss and MBB, stay off.
    applySettingsSaved(s, {true, false, false});
    expectEnabled(s, {"LPN", "LPO", "LPC", "LPD"}, true);
    expectEnabled(s, {"ss", "RT", "LCN", "MBB", "OUtput"}, false);
}

// A project and case still held are not offered after a save: the new
// projects root need not list them.
TEST(MenuState, SettingsSaveTurnsTheCommandsOfTheProjectAndCaseOff) {
    MenuState s = startedState({true, true, true});
    applySettingsSaved(s, {false, false, false});
    expectEnabled(s, {"M_Project", "M_NewProject"}, true);
    expectEnabled(s,
                  {"M_OpenProject", "M_ThermalLoads", "M_Result", "M_Case", "M_Library", "M_Model",
                   "M_Output", "M_Outsp_Calc"},
                  false);

    // Built anew, since the first save has changed it. This time the facts say that a project and
    // a case are open, and their commands go off all the same; M_OpenProject follows the register
    // and stays on.
    s = startedState({true, true, true});
    applySettingsSaved(s, {true, true, true});
    expectEnabled(s, {"M_Project", "M_NewProject", "M_OpenProject", "LPN", "LPO"}, true);
    expectEnabled(s,
                  {"M_Outsp_Calc", "M_ThermalLoads", "M_Result", "M_Case", "M_Library", "M_Model",
                   "M_Output", "MBB", "ss", "RT", "LCN", "OUtput", "MV", "LoBe", "RDL", "RC"},
                  false);
}

// What the project and case actions leave behind.
TEST(MenuAction, StatesOfTheProjectAndCaseActions) {
    MenuState s = startedState({false, false, false});
    // The two flags after the action say whether the project has cases and whether a case is still
    // held. A new project has neither: the case menu goes on, so that a first case can be made,
    // but M_OpenCase, M_CopyCase and M_DeleteCase are off.
    applyMenuAction(s, MenuAction::ProjectCreated, false, false);
    expectEnabled(
        s, {"M_Case", "LCN", "LCO", "LCC", "LCD", "LCR", "M_ThermalLoads", "M_Result", "Om"}, true);
    expectEnabled(
        s, {"M_OpenCase", "M_CopyCase", "M_DeleteCase", "ss", "RT", "M_Model", "M_Output"}, false);

    applyMenuAction(s, MenuAction::ProjectOpened, true, false);
    expectEnabled(s, {"M_OpenCase", "M_CopyCase", "ss", "RT"}, true);
    expectEnabled(s, {"M_Model", "M_Output", "RDL", "MV", "M_Diagram"}, false);

    // Turned off by hand, against what the actions before had given it, to show that CaseCreated
    // does not touch LCN.
    s.setButton("LCN", false);
    applyMenuAction(s, MenuAction::CaseCreated, true, false);
    EXPECT_FALSE(s["LCN"].enabled);  // left as it was
    expectEnabled(
        s, {"M_Model", "MBS", "M_Output", "OUtput", "RDL", "RC", "MV", "LoBe", "M_Diagram"}, true);

    applyMenuAction(s, MenuAction::NoCaseLeft, true, false);
    expectEnabled(s, {"LCN", "LCO", "LCC", "LCD", "LCR", "ss", "RT"}, true);
    expectEnabled(s, {"M_Model", "M_Output", "RDL", "RC", "MV", "LoBe", "M_OpenCase"}, false);
    // Without a current case the results and views of a case go off too.
    expectEnabled(
        s, {"M_Diagram", "M_Comfort", "M_VComfort", "M_ViewOfBuilding", kListOfBuildingElements},
        false);
}

// The seven states, each from a state where every item is on: what each
// switches on, what it switches off, and what it leaves.
TEST(MenuAction, TheSevenStatesOfTheProjectAndCaseDialogs) {
    struct Case {
        MenuAction action;
        bool projectHasCases;
        std::vector<std::string> on, off, left;
    };
    const std::vector<std::string> caseItems = {
        "M_Diagram", "M_Comfort", "M_VComfort", "M_ViewOfBuilding", kListOfBuildingElements, "MV",
        "LoBe",      "RDL",       "RC"};
    const std::vector<Case> cases = {
        {MenuAction::ProjectCreated,
         false,
         {"M_OpenProject", "LPO", "M_Case", "LCN", "LCO", "LCR", "M_Library", "Om", "M_Outsp_Calc",
          "M_ThermalLoads", "M_Result"},
         {"M_OpenCase", "M_CopyCase", "M_Model", "MBB", "M_Output", "OUtput", "ss", "RT", "RDL",
          "MV", "M_Diagram"},
         {}},
        {MenuAction::ProjectOpened,
         true,
         {"M_Case", "M_OpenCase", "M_CopyCase", "LCN", "LCR", "Om", "ss", "RT", "M_Outsp_Calc"},
         {"M_Model", "MHS", "M_Output", "RDL", "RC", "MV", "LoBe", "M_ViewOfBuilding"},
         {}},
        {MenuAction::ProjectCopied,
         false,
         {"M_Case", "LCN", "M_Library", "Om", "ss", "RT", "M_ThermalLoads"},
         {"M_Model", "M_Output", "RDL", "MV", "M_Comfort"},
         {"M_OpenCase", "M_CopyCase", "M_Outsp_Calc"}},
        {MenuAction::CaseCreated,
         true,
         {"M_OpenCase", "M_CopyCase", "LCO", "LCR", "M_Model", "MBB", "M_Output", "OUtput", "RDL",
          "MV", "M_Diagram"},
         {},
         {"LCN", "Om", "M_Case"}},
        {MenuAction::CaseOpened,
         true,
         {"M_CopyCase", "LCN", "M_Model", "MBS", "M_Output", "RC", "LoBe", kListOfBuildingElements},
         {},
         {"M_OpenCase", "LCR", "Om"}},
        {MenuAction::NoCaseLeft,
         true,
         {"LCN", "LCO", "LCC", "LCD", "LCR", "ss", "RT"},
         caseItems,
         {"M_Library", "M_ThermalLoads", "M_Result"}},
        {MenuAction::CurrentCaseDeleted,
         true,
         {},
         {"M_Model", "MBB", "M_Output", "OUtput", "M_Diagram", "M_Comfort", "M_VComfort",
          "M_ViewOfBuilding", kListOfBuildingElements, "MV", "LoBe", "RDL", "RC"},
         {"LCN", "LCO", "ss", "RT", "M_OpenCase", "M_Library"}},
    };
    for (const Case& c : cases) {
        // A new state for each row, with every item turned on, so that an item found off was
        // turned off by this one action and not by the row before.
        MenuState s;
        for (const auto& [name, state] : s.all()) {
            // Names that begin with M_ are menu items and are set by setEnabled; the others are
            // labels of the panel and go through setButton.
            if (name.rfind("M_", 0) == 0)
                s.setEnabled(name, true);
            else
                s.setButton(name, true);
        }
        applyMenuAction(s, c.action, c.projectHasCases, false);
        for (const auto& n : c.on)
            EXPECT_TRUE(s[n].enabled) << static_cast<int>(c.action) << " " << n;
        for (const auto& n : c.off)
            EXPECT_FALSE(s[n].enabled) << static_cast<int>(c.action) << " " << n;
        for (const auto& n : c.left)
            EXPECT_TRUE(s[n].enabled) << static_cast<int>(c.action) << " " << n << " (left)";
    }
}

TEST(MenuAction, OpeningAProjectWithoutCasesLeavesTheCaseItems) {
    MenuState s = startedState({true, false, false});
    // Off by hand, so the two calls show what the flag for cases does: with false the item stays
    // off, with true it is turned on.
    s.setEnabled("M_OpenCase", false);
    applyMenuAction(s, MenuAction::ProjectOpened, false, false);
    EXPECT_FALSE(s["M_OpenCase"].enabled);
    applyMenuAction(s, MenuAction::ProjectOpened, true, false);
    EXPECT_TRUE(s["M_OpenCase"].enabled);
}

TEST(MenuAction, ACaseStillHeldKeepsItsItemsAfterAProjectAction) {
    MenuState s = startedState({true, true, true});
    // The last flag decides here: while a case is held, copying a project leaves the model and
    // output items on; without one the same action turns them off.
    applyMenuAction(s, MenuAction::ProjectCopied, true, true);
    expectEnabled(s, {"M_Model", "MBB", "M_Output", "OUtput", "RDL"}, true);
    applyMenuAction(s, MenuAction::ProjectCopied, true, false);
    expectEnabled(s, {"M_Model", "MBB", "M_Output", "OUtput", "RDL"}, false);
}

TEST(MenuState, CommandsWithoutAHandlerAreNeverUsable) {
    MenuState s = startedState({true, true, true});
    EXPECT_TRUE(s["MBG"].enabled);
    EXPECT_FALSE(s.usable("MBG"));
    EXPECT_FALSE(s.usable("M_GeneralParameters"));
    // MBG is the panel's label for M_GeneralParameters, so one handler connected under the item's
    // name makes the label usable too.
    s.connect("M_GeneralParameters");
    EXPECT_TRUE(s.usable("MBG"));
    EXPECT_TRUE(s.usable("M_Model"));  // a submenu needs no handler
    EXPECT_TRUE(s.usable("MB"));       // nor a title label
}

TEST(ProjectCaption, ProjectAndCase) {
    AppState state;
    EXPECT_EQ(ProjectCaption(state), "");
    state.CurProjectName = "villa";
    EXPECT_EQ(ProjectCaption(state), "Project : villa");
    state.CurCaseName = "case1";
    EXPECT_EQ(ProjectCaption(state), "Project : villa, Case : case1");
    EXPECT_EQ(ProjectCaption(state, true), " Project : villa, Case : case1");
}

namespace {

// What a MainWindow works with, kept in memory or in a temporary folder. The context is declared
// last because it is built from the members before it and calls dir.path() at once. Its lambda
// holds this, so a fixture must stay where it was made. It must also outlive the window made from
// its context, so the tests declare the fixture before the window.
struct WindowFixture {
    TempDir dir;
    AppState state;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter{[](const auto&) { return platform::StartOutcome{}; }};
    std::vector<std::string> opened;
    ShellContext context{state,
                         store,
                         prompter,
                         starter,
                         [this](const std::string& t) {
                             opened.push_back(t);
                             return true;
                         },
                         dir.path(),
                         dir.path(),
                         {}};
};

}  // namespace

TEST(MainWindow, StartUpShowsTheMenuStateOfTheProjectsRoot) {
    shelltest::app();
    WindowFixture f;
    const auto root = shelltest::makeInstallation(f.dir / "Zomar");
    fs::create_directories(f.dir / "projects");
    shelltest::writeFile(f.dir / "projects" / "PROJECTS.LIB", "villa\tvilla\r\n");
    f.store.set(kKeySystemPath, root.string());
    f.store.set(kKeyLocalPath, (f.dir / "projects").string());
    MainWindow window(f.context);
    window.startUp();

    EXPECT_TRUE(f.prompter.shown.empty());
    EXPECT_EQ(window.windowTitle().toStdString(), "v2.0 under utveckling Qt6");
    EXPECT_TRUE(window.menu("M_Project")->menuAction()->isVisible());
    EXPECT_FALSE(window.action("M_RenameCase")->isVisible());
    EXPECT_FALSE(window.menu("M_Case")->menuAction()->isEnabled());
    EXPECT_FALSE(window.action("M_ThermalLoads")->isEnabled());
    EXPECT_TRUE(window.action("M_EditSystemFile")->isEnabled());
    // Open project has a register to read, but its dialog is not connected yet.
    EXPECT_FALSE(window.action("M_OpenProject")->isEnabled());
    // Connecting refreshes the window by itself: the item and its label LPO go on with no other
    // call in between.
    window.connectCommand("M_OpenProject", [] {});
    EXPECT_TRUE(window.action("M_OpenProject")->isEnabled());
    EXPECT_TRUE(window.label("LPO")->isEnabled());
    EXPECT_EQ(window.label("LPO")->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(0, 0, 200));
    EXPECT_FALSE(window.label("ss")->isEnabled());
    // Without CustomizeWindowHint Qt may add its default title bar buttons, the maximise button
    // among them, so that flag is needed along with leaving the button out.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::CustomizeWindowHint) << "no default buttons are added";
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "one size";
    // Maximised all the same (by a window manager that offers it anyway):
    // the window keeps its size.
    window.show();
    // The events are handled before the size is taken, so that it is the size of the window as
    // shown, and again after the change of state, so that the window has had its chance to undo
    // it.
    QApplication::processEvents();
    const QSize size = window.size();
    window.setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.size(), size);
}

TEST(MainWindow, ALabelRunsTheCommandOfItsMenuItem) {
    shelltest::app();
    WindowFixture f;
    // startUp() is not called here, so the projects root is put into the state by hand;
    // updateMenuState() below then works from a folder that exists and leaves M_NewProject usable.
    f.state.LocalPath = f.dir.path().string();
    MainWindow window(f.context);
    int runs = 0;
    window.connectCommand("M_NewProject", [&] { ++runs; });
    window.updateMenuState();
    QLabel* lpn = window.label("LPN");
    // The label acts on the release of the left button, and this event is that release. The right
    // button's release below runs nothing.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lpn, &press);
    EXPECT_EQ(runs, 1);
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(lpn, &right);
    EXPECT_EQ(runs, 1);
    window.action("M_NewProject")->trigger();
    EXPECT_EQ(runs, 2);
}

TEST(MainWindow, ACommandThatThrowsIsReportedAndTheWindowGoesOn) {
    shelltest::app();
    WindowFixture f;
    f.state.LocalPath = f.dir.path().string();
    MainWindow window(f.context);
    // Exceptions must not pass through Qt's event handling, so the window catches what a command
    // throws and shows its what() text behind a fixed beginning.
    window.connectCommand("M_NewProject",
                          [] { throw std::runtime_error("PROJECTS.LIB is locked"); });
    window.updateMenuState();
    // Messages shown before the command do not count; only the report of the failed command is
    // left to check.
    f.prompter.shown.clear();
    window.action("M_NewProject")->trigger();
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].text, "The command stopped: PROJECTS.LIB is locked");
}

TEST(MainWindow, UnreachableProjectsRootGivesTheDataPathMessage) {
    shelltest::app();
    WindowFixture f;
    f.store.set(kKeyLocalPath, (f.dir / "missing").string());
    MainWindow window(f.context);
    window.startUp();
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].title, kDataPathTitle);
    EXPECT_EQ(f.prompter.shown[0].text, kDataPathMessage);
    // It names the way to a new root by the menu and item the window has.
    EXPECT_NE(kDataPathMessage.find("can be set in the File / Settings menu"), std::string::npos);
    EXPECT_EQ(window.menu("M_File")->title(), QStringLiteral("&File"));
    EXPECT_EQ(window.action("M_EditSystemFile")->text(), QStringLiteral("&Settings"));
    EXPECT_FALSE(window.menu("M_Project")->menuAction()->isEnabled());
    // The "Simulate" label follows its menu item: a click opens nothing.
    int opened = 0;
    // Connected so that the label is off because of the missing root and not for want of a
    // handler.
    window.connectCommand("M_ThermalLoads", [&] { ++opened; });
    EXPECT_FALSE(window.label("ss")->isEnabled());
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Qt does not pass mouse events on to the handlers of a disabled widget, so the label's
    // enabled state is enough to stop the click.
    QApplication::sendEvent(window.label("ss"), &click);
    EXPECT_EQ(opened, 0);
}

TEST(MainWindow, HelpAndDownloadOpenTheirPagesOnTheDesktop) {
    shelltest::app();
    WindowFixture f;
    shelltest::writeFile(f.dir / "Help_English" / "12100.html", "<html></html>");
    MainWindow window(f.context);
    window.action("M_MainForm")->trigger();
    ASSERT_EQ(f.opened.size(), 1u);
    EXPECT_EQ(f.opened[0], (f.dir / "Help_English" / "12100.html").string());

    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();  // topic 12000: no page
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_NE(f.prompter.shown[0].text.find("12000.html"), std::string::npos);

    window.action("M_Downloadclimaticdatafiles")->trigger();
    EXPECT_EQ(f.opened.back(), kDefaultClimateDataPage);
    // The address is read from the store at each click, so a change made while the window is open
    // counts at once; with nothing stored the default page is used.
    f.store.set(kKeyClimateDataPage, "https://climate.example.net/");
    window.action("M_Downloadclimaticdatafiles")->trigger();
    EXPECT_EQ(f.opened.back(), "https://climate.example.net/");
}

// Settings / Save with a case open, through the menu item: the new projects
// root need not hold that project, so the caption names none and no case
// command is offered; the project items follow the new root's register.
TEST(MainWindow, SettingsSaveWithACaseOpenEmptiesTheCaptionAndTurnsTheCaseCommandsOff) {
    shelltest::app();
    WindowFixture f;
    const auto root = shelltest::makeInstallation(f.dir / "Zomar");
    shelltest::writeFile(f.dir / "old" / "PROJECTS.LIB", "villa\tvilla\r\n");
    fs::create_directories(f.dir / "Mine");
    f.store.set(kKeySystemPath, root.string());
    f.store.set(kKeyLocalPath, (f.dir / "old").string());
    MainWindow window(f.context);
    // Handlers that do nothing: without one an item would be off for that reason, and the checks
    // after the save would say nothing about the save.
    for (const char* n :
         {"M_NewProject", "M_OpenProject", "M_NewCase", "M_OpenCase", "M_Surface", "M_Output"})
        window.connectCommand(n, [] {});
    window.startUp();
    // The open case is put into the state by hand; actionDone() then sets the menus as after the
    // dialog that opens a case.
    f.state.CurProjectName = "villa";
    f.state.CurProjectDir = (f.dir / "old" / "villa").string();
    f.state.CurCaseName = "case1";
    f.state.CurCaseDir = (f.dir / "old" / "villa" / "case1").string();
    window.actionDone(MenuAction::CaseOpened, true);
    window.setWindowTitle(QString::fromStdString(ProjectCaption(f.state)));
    // These must be on before the save, or finding them off afterwards would prove nothing; hence
    // ASSERT.
    ASSERT_TRUE(window.action("M_ThermalLoads")->isEnabled());
    ASSERT_TRUE(window.label("MBB")->isEnabled());

    // trigger() returns only when the settings dialog is closed, so the steps inside the dialog
    // are scheduled first and run in its event loop.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("LocalPath"))
            ->setText(QString::fromStdString((f.dir / "Mine").string()));
        // The search starts at the dialog, so this is its Save button and not the main window's
        // help button of the same name.
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    window.action("M_EditSystemFile")->trigger();
    EXPECT_EQ(f.state.LocalPath, (f.dir / "Mine").string());
    EXPECT_EQ(window.windowTitle(), QString());
    for (const char* n : {"M_Case", "M_ThermalLoads", "M_Result", "M_Library", "M_Model",
                          "M_Output", "M_OpenProject"})
        EXPECT_FALSE(window.menu(n) ? window.menu(n)->menuAction()->isEnabled()
                                    : window.action(n)->isEnabled())
            << n;
    for (const char* n : {"LCN", "LCO", "MBB", "MBS", "OUtput", "ss", "RT", "MV", "LoBe", "LPO"})
        EXPECT_FALSE(window.label(n)->isEnabled()) << n;
    EXPECT_TRUE(window.action("M_NewProject")->isEnabled());
    EXPECT_TRUE(window.label("LPN")->isEnabled());
}

// Without a mouse: Tab reaches every enabled command label of the panel,
// Enter or Space opens its command, and the label with the focus shows its
// frame. The commands that only the panel offers are among them.
TEST(MainWindow, EveryPanelCommandOpensFromTheKeyboard) {
    shelltest::app();
    WindowFixture f;
    f.state.LocalPath = f.dir.path().string();
    MainWindow window(f.context);
    std::vector<std::string> ran;
    std::set<std::string> commands;
    // Two labels may carry the same command, so the commands go into a set. Each handler keeps its
    // own copy of the name, which it needs after the loop has ended.
    for (const PanelLabel& l : panelLabels())
        if (!l.command.empty()) {
            commands.insert(l.command);
            window.connectCommand(l.command, [&ran, c = l.command] { ran.push_back(c); });
        }
    // The labels are set directly, past the facts: those with a command go on, title labels off.
    // showMenuState() then puts this on the screen; updateMenuState() would work the state out
    // again from the facts, and with no project open labels such as ss would go off.
    for (const PanelLabel& l : panelLabels()) window.menus().setButton(l.name, !l.command.empty());
    window.showMenuState();
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("LPN"))
        << "the first label has the focus";
    // Taken while LPN has the focus, so MBG has no frame in it yet; the comparison at the end
    // needs that.
    const QImage before = window.grab().toImage();

    std::set<std::string> reached;
    std::vector<std::string> order;
    // The loop ends when every command is reached, or after 80 presses of Tab should a label be
    // out of reach; the comparison of the two sets then shows what is missing.
    for (int tab = 0; tab < 80 && reached.size() < commands.size(); ++tab) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        const std::string name = w->objectName().toStdString();
        for (const PanelLabel& l : panelLabels())
            if (l.name == name && !reached.count(l.command)) {
                // The command is counted before the key is chosen, so the size is 1 at the first
                // label, which gets Enter, 2 at the second, which gets Space, and so on in turn.
                // Further labels of a command already reached are passed over.
                reached.insert(l.command);
                order.push_back(name);
                const size_t runs = ran.size();
                shelltest::press(&window, reached.size() % 2 ? Qt::Key_Return : Qt::Key_Space,
                                 reached.size() % 2 ? QString() : QStringLiteral(" "));
                ASSERT_EQ(ran.size(), runs + 1) << name;
                EXPECT_EQ(ran.back(), l.command) << name;
            }
        shelltest::press(&window, Qt::Key_Tab);
    }
    EXPECT_EQ(reached, commands);
    for (const char* panelOnly :
         {"M_GeneralParameters", "M_FluidAdvConn", "M_ForcedVent", "M_OpaqueMaterial"})
        EXPECT_TRUE(reached.count(panelOnly)) << panelOnly;
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "LPN");
    EXPECT_EQ(order[1], "LPO") << "Tab follows the panel's layout";

    // The focus frame: the picture changes where the focused label stands.
    window.label("MBG")->setFocus();
    QApplication::processEvents();
    const QImage framed = window.grab().toImage();
    const QRect where(window.label("MBG")->mapTo(&window, QPoint(0, 0)),
                      window.label("MBG")->size());
    bool differs = false;
    // On a screen with a scale factor the picture has more pixels than the window has units, so
    // each point is scaled: at factor 2 a window 800 wide gives a picture of 1600, and x = 100
    // reads pixel 200. The search stops at the first difference, and the bounds use <= because
    // right() and bottom() lie inside a QRect.
    for (int y = where.top(); y <= where.bottom() && !differs; ++y)
        for (int x = where.left(); x <= where.right() && !differs; ++x)
            differs = framed.pixel(x * framed.width() / window.width(),
                                   y * framed.height() / window.height()) !=
                      before.pixel(x * before.width() / window.width(),
                                   y * before.height() / window.height());
    EXPECT_TRUE(differs) << "the focused label shows a frame";
    // Every menu of the layout shown: no access key twice, in the menu bar
    // or in a menu.
    applyMenuLayout(window.menus());
    // Every item of the tree is turned on, so that no state of projects and cases decides which
    // access keys are compared.
    for (const auto& e : menuTree()) window.menus().setEnabled(e.name, true);
    window.showMenuState();
    shelltest::expectAccessKeys(window);
    shelltest::saveScreenshot(window, "StartForm-focus");
}
