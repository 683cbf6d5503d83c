// The project and case dialogs offscreen: the binding of their controls to
// the rules, the menu states they leave in the main window, and a user's way
// from nothing to a case in the calculation form.
#include "frontend/projects/project_dialogs.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/calc_form.h"
#include "frontend/shell/startup.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"
#include "frontend/shell/tests/support.h"
#include "platform/qt/qt_prompter.h"

using namespace zomar;
using namespace zomar::projects;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

namespace {

// The fixture each test builds afresh: a temporary folder holding an installation and a projects
// root, with settings, prompts and program starts replaced by scripted or in-memory objects.
// Members are initialised in the order they are declared, so dir must come before install and
// root, and install, state, store, prompter and starter before context, which is built from them.
// Destruction runs the other way, so the temporary folder goes last.
struct Front {
    TempDir dir;
    AppState state;
    shell::MemorySettingsStore store;
    ScriptedPrompter prompter;
    // The lambda ignores what it is given and returns a default outcome, so a test that reaches
    // the starter runs no program.
    platform::ScriptedProgramStarter starter{[](const auto&) { return platform::StartOutcome{}; }};
    fs::path install = dir / "Zomar";
    shell::ShellContext context{
        state,   store,      prompter, starter, [](const std::string&) { return true; },
        install, dir.path(), {}};
    fs::path root = dir / "projects";

    Front() {
        // Qt needs its application object before the first widget is constructed. A test declares
        // its Front before its dialogs, so this call comes early enough.
        shelltest::app();
        for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "WNDTP.LIB", "OPAQUE.LIB"})
            writeFile(install / "MWZOMAR" / lib, "master\r\n");
        fs::create_directories(install / "WZOMAR");
        fs::create_directories(root);
        // The installation path has to be in the state before DeriveProgramFolders, which gets
        // nothing but the state to work from.
        state.SystemPath = install.string();
        DeriveProgramFolders(state);
        state.LocalPath = root.string();
    }
    // Looks a line edit up by object name at any depth below w. The result is null when there is
    // no child of that name and type; the refusal test relies on this to tell project dialogs from
    // case dialogs, so other callers must know that the box exists.
    QLineEdit* box(QWidget& w, const char* name) {
        return w.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPushButton* button(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

// The row texts from top to bottom, so a comparison checks the order as well as the content. An
// empty list gives an empty result.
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
        // Two characters without a blank would do as a name by length and spacing, but as a folder
        // they lead out of the projects root. The refusal therefore comes from the check on the
        // path, as its message shows.
        f.box(refused, "ProjectName")->setText(QStringLiteral(".."));
        f.button(refused, "Command1")->click();
        EXPECT_FALSE(refused.created());
        EXPECT_EQ(f.prompter.shown.back().text,
                  "Projectpath can not be the same as System-, Local- or Thermal-path");
    }
    NewProjectDialog dialog(f.context);
    // Stops the test here if a control is missing; the lines below use these pointers without a
    // check of their own.
    ASSERT_TRUE(f.box(dialog, "ProjectName") &&
                dialog.findChild<QListWidget*>(QStringLiteral("ProjectList")));
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("Label2"))
                    ->text()
                    .endsWith(QString::fromStdString(" ( " + f.root.string() + " )")));
    // Typed with a capital to show that the name is lower-cased: the register line, the folder and
    // the caption below all hold "alpha".
    f.box(dialog, "ProjectName")->setText(QStringLiteral("Alpha"));
    shelltest::saveScreenshot(dialog, "NewProject");
    f.button(dialog, "Command1")->click();
    EXPECT_TRUE(dialog.created());
    // A register line is two fields parted by a tab and ended by CR LF. The whole file is
    // compared, so a stray line left by the refused attempt above would fail here too.
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), "alpha\talpha\r\n");
    EXPECT_TRUE(fs::exists(f.root / "alpha" / "Wndtp.LIB"));
    EXPECT_EQ(f.state.MainCaption, "Project : alpha");
}

// A register that cannot be read (a folder in its place) is named once by
// New Project and New Case: when New is pressed, which refuses it and
// writes nothing; their lists, for reference only, open empty without a
// word.
TEST(ProjectDialogs, NewNamesAnUnreadableRegisterOnceWhenPressed) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    const fs::path projects = f.root / "PROJECTS.LIB", cases = f.root / "alpha" / "CASES.LIB";
    // The register has to go before a folder can take its name, since create_directories fails on
    // an existing regular file. CASES.LIB needs no such step, because the new project has no case
    // and so no such file yet.
    fs::remove(projects);
    fs::create_directories(projects);
    fs::create_directories(cases);
    // Collects every path below a folder. Directory iteration has no fixed order, so the paths are
    // sorted to make two listings comparable. Only paths are compared, not file contents.
    const auto entries = [](const fs::path& dir) {
        std::vector<fs::path> found;
        for (const auto& e : fs::recursive_directory_iterator(dir)) found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<fs::path> before = entries(f.root);
    // Drops whatever was shown during the set-up, so that the counts below cover the dialogs
    // alone.
    f.prompter.shown.clear();
    {
        NewProjectDialog dialog(f.context);
        // The streamed message is evaluated only when the expectation fails, that is, when shown
        // holds at least one entry. That is why front() may stand here although the expected list
        // is empty.
        EXPECT_TRUE(f.prompter.shown.empty()) << f.prompter.shown.front().text;
        EXPECT_EQ(dialog.list()->count(), 0);
        f.box(dialog, "ProjectName")->setText(QStringLiteral("zz"));
        f.button(dialog, "Command1")->click();
        EXPECT_FALSE(dialog.created());
        // An ASSERT and not an EXPECT, because the next line indexes the first entry and must not
        // run on an empty list.
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        EXPECT_EQ(f.prompter.shown[0].text,
                  "Cannot read the project register " + projects.string());
    }
    f.prompter.shown.clear();
    {
        NewCaseDialog dialog(f.context);
        EXPECT_TRUE(f.prompter.shown.empty()) << f.prompter.shown.front().text;
        EXPECT_EQ(dialog.list()->count(), 0);
        f.box(dialog, "CaseName")->setText(QStringLiteral("c1"));
        f.button(dialog, "Command1")->click();
        EXPECT_FALSE(dialog.created());
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        EXPECT_EQ(f.prompter.shown[0].text, "Cannot read the case register " + cases.string());
    }
    // Covers both refusals at once: neither dialog added, removed or renamed a file or folder
    // anywhere below the projects root.
    EXPECT_EQ(entries(f.root), before);
}

// Every dialog binds its designer names; the screenshots show them on a
// project with two cases.
TEST(ProjectDialogs, EveryDialogOnAProjectWithTwoCases) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "Ground floor"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case2", "Upper floor"));
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "beta"));
    // beta was created last, so the state is set back to alpha by hand. Name and folder are
    // separate fields and have to be changed together, for the project as for the case; the case
    // dialogs below list what lies in alpha.
    f.state.CurProjectName = "alpha";
    f.state.CurProjectDir = (f.root / "alpha").string();
    f.state.CurCaseName = "case2";
    f.state.CurCaseDir = (f.root / "alpha" / "case2").string();

    OpenProjectDialog open(f.context);
    EXPECT_EQ(texts(open.list()),
              (QStringList{QStringLiteral("alpha - alpha"), QStringLiteral("beta - beta")}));
    shelltest::saveScreenshot(open, "OpenProject");
    CopyProjectDialog copy(f.context);  // copies through the event loop
    EXPECT_TRUE(f.box(copy, "ProjectName"));
    shelltest::saveScreenshot(copy, "CopyProject");
    DelProjectDialog del(f.context);
    EXPECT_EQ(del.actionButton()->text(), QStringLiteral("&Delete "));
    shelltest::saveScreenshot(del, "DelProject");
    NewCaseDialog newCase(f.context);
    // The headline is limited in the box itself. A name that is too long is handled differently:
    // it stays as typed and is refused when the button is pressed.
    EXPECT_EQ(f.box(newCase, "Headline")->maxLength(), 30);
    EXPECT_EQ(texts(newCase.list()), (QStringList{QStringLiteral("case1 - Ground floor"),
                                                  QStringLiteral("case2 - Upper floor")}));
    shelltest::saveScreenshot(newCase, "NewCase");
    OpenCaseDialog openCase(f.context);
    shelltest::saveScreenshot(openCase, "OpenCase");
    // The dialog opens on the first row and not on the current case: case2 is current here, yet
    // the name proposed is case1. The rename dialog below does the same, showing "Ground floor",
    // the headline of case1.
    CopyCaseDialog copyCase(f.context, nullptr, RunAtOnce);
    EXPECT_EQ(f.box(copyCase, "CaseName")->text(),
              QStringLiteral("case1"));  // the source's name, to be typed over
    shelltest::saveScreenshot(copyCase, "CopyCase");
    DelCaseDialog delCase(f.context);
    // Asks isHidden and not isVisible: the dialog has not been shown, so none of its children is
    // visible and isVisible would be false for every button. The null check comes first, so a
    // missing button fails the test instead of crashing it.
    EXPECT_TRUE(f.button(delCase, "Command4") && f.button(delCase, "Command4")->isHidden());
    shelltest::saveScreenshot(delCase, "DelCase");
    RenCaseDialog ren(f.context);
    EXPECT_EQ(f.box(ren, "Headline")->text(), QStringLiteral("Ground floor"));
    shelltest::saveScreenshot(ren, "RenCase");
    ConverterDialog converter(f.context);
    EXPECT_EQ(texts(converter.projects()),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    // The list of cases depends on the project chosen, so a project is chosen before the cases are
    // read. Row 0 is alpha, which has both cases.
    converter.chooseProject(0);
    EXPECT_EQ(texts(converter.cases()),
              (QStringList{QStringLiteral("case1"), QStringLiteral("case2")}));
    shelltest::saveScreenshot(converter, "Cv12TOv20");

    // Open and copy through the controls.
    open.list()->setCurrentRow(1);
    f.button(open, "Command1")->click();
    EXPECT_TRUE(open.opened());
    EXPECT_EQ(f.state.CurProjectName, "beta");
    EXPECT_FALSE(open.projectHasCases());
    // Opening gives a caption with a leading blank, while creating a project gives "Project :
    // alpha" without one. The comparison is exact, so the blank counts.
    EXPECT_EQ(f.state.MainCaption, " Project : beta");
    f.box(copy, "ProjectName")->setText(QStringLiteral("gamma"));
    // The source is the row chosen in this dialog's own list, not the current project: beta has
    // just been opened, but the copy holds case2, which only alpha has. The list is refreshed as
    // well, from two projects to three.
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
        // The boxes are filled after the row is chosen, because choosing a row puts that case's
        // name and headline into them and would overwrite text set earlier.
        f.box(ren, "CaseName")->setText(QStringLiteral("Renamed"));
        f.box(ren, "Headline")->setText(QStringLiteral("Two"));
        EXPECT_EQ(ren.rename(), RenameOutcome::Renamed);
        // The folder takes the lower-cased form of the name typed, and the file inside has moved
        // along with it.
        EXPECT_EQ(readFile(p / "renamed" / "THERMAL.INP"), "XXXXXX\r\n");
        EXPECT_EQ(f.state.CurCaseName, "renamed");
    }
    std::vector<CaseDeletion> seen;
    // The callback records each deletion the dialog reports; the count of two further down shows
    // that both ways of deleting report, the one that keeps the dialog open and the one that
    // closes it.
    DelCaseDialog del(f.context, nullptr, [&](const CaseDeletion& d) { seen.push_back(d); });
    // The double click keeps the dialog open; the current case goes first.
    del.list()->setCurrentRow(1);
    // The answer to the one question that follows. It is set again before the next deletion, so
    // each question has its own scripted answer.
    f.prompter.answers = {Answer::Yes};
    // Row 1 is "renamed", which the rename above made the current case, so the result reports the
    // current case as deleted. One row remains and the button is disabled until a case is chosen
    // again, while the project stays current.
    const CaseDeletion first = del.deleteChosen(true);
    EXPECT_TRUE(first.currentDeleted);
    EXPECT_EQ(del.list()->count(), 1);
    EXPECT_FALSE(del.actionButton()->isEnabled());
    EXPECT_EQ(f.state.CurProjectName, "alpha");
    f.prompter.answers = {Answer::Yes};
    // Called directly, as the button is still disabled. It deletes case1, the last one: the
    // register file goes with it instead of staying behind empty, and false lets the dialog close
    // as accepted.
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
    // CreateProject changes the state and the files but knows nothing of the window, so the test
    // reports the action itself. The flag is false while the project has no case, which leaves
    // M_OpenCase disabled, and true once case1 exists.
    window.actionDone(shell::MenuAction::ProjectCreated, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Project : alpha"));
    EXPECT_TRUE(window.label("LCN")->isEnabled());
    EXPECT_FALSE(window.action("M_OpenCase")->isEnabled());
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "One"));
    window.actionDone(shell::MenuAction::CaseCreated, true);
    EXPECT_TRUE(window.label("LCR")->isEnabled());  // renaming is reached through its label alone
    // An item has to be enabled only if a command is connected to it; an unconnected one passes
    // through the second half. The next check does the same for a label and the menu item behind
    // it.
    EXPECT_TRUE(window.action("M_ViewOfBuilding")->isEnabled() ||
                !window.menus().isConnected("M_ViewOfBuilding"));
    EXPECT_TRUE(window.label("MBB")->isEnabled() || !window.menus().isConnected("M_Surface"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Project : alpha, Case : case1"));
}

// From nothing: the first start of an installation, a new project, a new
// case, and the case is there in the calculation form.
TEST(ProjectDialogs, AUserStartsFromNothing) {
    Front f;
    // Clears the paths the fixture set, so that they can only come from the first-start steps. The
    // object is assigned to and not replaced, because the context was built on this very state.
    f.state = AppState{};
    // The file is empty, so its presence is all it can tell. It has to exist before firstRunSetup
    // is called.
    writeFile(f.install / "NYINSTALLATION.dat", "");
    shell::readSettings(f.state, f.store, f.dir.path());
    ASSERT_TRUE(shell::firstRunSetup(f.install, f.state, f.store, f.prompter, f.dir.path()));
    // The projects root is now the installation folder itself, so the project below is not created
    // under f.root.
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
    // Stops the test if there is no row, since item() returns null for a cell that does not exist
    // and the lines below dereference it.
    ASSERT_EQ(form.grid()->rowCount(), 1);
    EXPECT_EQ(form.grid()->item(0, 0)->text(), QStringLiteral("case1 - My house"));
    EXPECT_EQ(form.grid()->item(0, 2)->text(),
              QStringLiteral("X"));  // the current case, preselected
}

namespace {

// The widgets that Tab reaches, in order, from the dialog's focus widget on.
QStringList tabChain(QDialog& dialog) {
    QStringList names;
    QWidget* start = dialog.focusWidget();
    if (!start) return names;
    QWidget* w = start;
    do {
        // The ring also links labels, containers and hidden or disabled controls, which Tab passes
        // over. These conditions leave the stops a user would get: shown within the dialog,
        // enabled, accepting focus by Tab and belonging to this window.
        if (w->isVisibleTo(&dialog) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            w->window() == &dialog)
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != start);
    return names;
}

// Sends one key press per character straight to w, whichever widget has the focus. The key code is
// 0 and only the text is set, which is enough for a line edit to insert it, replacing selected
// text. sendEvent returns after the event is handled, so the box can be read at once.
void type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Return goes to w first. A widget that does not use it up, such as a line edit, lets it pass to
// its parents, and the dialog then clicks its default button.
void pressEnter(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

}  // namespace

// Every project and case dialog opens with the focus in its first box (the
// list where it has none), and Tab follows the layout.
TEST(ProjectDialogs, TheFocusStartsInTheFirstBoxAndTabFollowsTheLayout) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "One"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case2", "Two"));
    struct Expected {
        // A factory and not a finished dialog, so that each one is built only when its turn comes,
        // on the cases created above, and is gone before the next one opens.
        std::function<std::unique_ptr<QDialog>()> make;
        QStringList chain;  // from the focus widget on
    };
    const QString c1 = QStringLiteral("Command1"), c2 = QStringLiteral("Command2"),
                  c3 = QStringLiteral("Command3");
    const QString pl = QStringLiteral("ProjectList"), pn = QStringLiteral("ProjectName");
    const QString cl = QStringLiteral("CaseList"), cn = QStringLiteral("CaseName"),
                  hl = QStringLiteral("Headline");
    // Rename and both copy dialogs put the list last, after the buttons; in the others with a name
    // box the list comes before the buttons. As the chain is a ring, Tab from a list at the end
    // leads back to the name box, which the key tests below use.
    const std::vector<Expected> dialogs = {
        {[&] { return std::make_unique<NewProjectDialog>(f.context); }, {pn, pl, c1, c2, c3}},
        {[&] { return std::make_unique<OpenProjectDialog>(f.context); }, {pl, c1, c2, c3}},
        {[&] { return std::make_unique<CopyProjectDialog>(f.context); }, {pn, c1, c2, c3, pl}},
        {[&] { return std::make_unique<DelProjectDialog>(f.context); }, {pl, c1, c2, c3}},
        {[&] { return std::make_unique<NewCaseDialog>(f.context); }, {cn, hl, cl, c1, c2, c3}},
        {[&] { return std::make_unique<OpenCaseDialog>(f.context); }, {cl, c1, c2, c3}},
        {[&] { return std::make_unique<CopyCaseDialog>(f.context, nullptr, RunAtOnce); },
         {cn, hl, c1, c2, c3, cl}},
        {[&] { return std::make_unique<DelCaseDialog>(f.context); }, {cl, c1, c2, c3}},
        {[&] { return std::make_unique<RenCaseDialog>(f.context); }, {cn, hl, c1, c2, c3, cl}},
        {[&] { return std::make_unique<ConverterDialog>(f.context); },
         {QStringLiteral("EP"), QStringLiteral("EC"), QStringLiteral("CC"), QStringLiteral("NCC"),
          QStringLiteral("C_Convert"), QStringLiteral("C_Close"), c1}},
    };
    for (const Expected& e : dialogs) {
        std::unique_ptr<QDialog> dialog = e.make();
        dialog->show();
        // Lets the events of showing the dialog run, as the focus widget is read right after.
        QApplication::processEvents();
        // The names are joined into one string so that a failure prints both chains in full.
        EXPECT_EQ(tabChain(*dialog).join(QLatin1Char(' ')).toStdString(),
                  e.chain.join(QLatin1Char(' ')).toStdString())
            << dialog->objectName().toStdString();
        shelltest::expectAccessKeys(*dialog);
    }
}

// The arrow keys choose a case as the click does: Down fills the new name
// and the headline from the case highlighted, while the focus stays in the
// list for the next arrow. Renamed by the keys alone (Tab, the name, Alt+R),
// the case highlighted keeps its own headline and the others are untouched.
TEST(ProjectDialogs, RenameCaseByTheKeysKeepsTheHeadlineOfTheCaseChosen) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "haus"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "office", "Zwei Zonen nebeneinander"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "test", "Missbrauch"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "third", "Drei"));
    const fs::path p = f.root / "haus";
    RenCaseDialog ren(f.context);
    shelltest::showActive(ren);
    QListWidget* list = ren.list();
    list->setFocus();
    // The list starts on row 0, office. Down, Down and Up lead to rows 1, 2 and 1, which tests
    // both directions and ends on the middle case, so a rename of the first or last row by mistake
    // would show.
    for (const auto& [k, row, name, headline] : {std::tuple{Qt::Key_Down, 1, "test", "Missbrauch"},
                                                 {Qt::Key_Down, 2, "third", "Drei"},
                                                 {Qt::Key_Up, 1, "test", "Missbrauch"}}) {
        shelltest::press(list, k);
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_TRUE(list->item(row)->isSelected());
        EXPECT_EQ(ren.nameBox()->text().toStdString(), name);
        EXPECT_EQ(ren.headlineBox()->text().toStdString(), headline);
        EXPECT_EQ(QApplication::focusWidget(), list) << "the keys stay in the list";
    }
    // CaseList is the last stop of this dialog, so Tab goes round to the name box. Qt selects the
    // whole text of a line edit entered by Tab, and so the typing below replaces "test" instead of
    // adding to it. The new name has exactly the eight characters allowed.
    shelltest::press(list, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ren.nameBox());
    type(ren.nameBox(), QStringLiteral("pruefung"));
    EXPECT_EQ(ren.nameBox()->text(), QStringLiteral("pruefung")) << "typing replaces the name";
    // The headline box has not been touched since the case was chosen, so "Missbrauch" has to come
    // from the choice alone.
    shelltest::pressAccessKey(ren, 'R');
    EXPECT_EQ(ren.result(), QDialog::Accepted);
    // The renamed case keeps its place in the middle of the register; its line is changed where it
    // stands and not moved to the end.
    EXPECT_EQ(readFile(p / "CASES.LIB"),
              "office - Zwei Zonen nebeneinander\r\npruefung - Missbrauch\r\nthird - Drei\r\n");
    EXPECT_TRUE(fs::is_directory(p / "pruefung"));
    EXPECT_FALSE(fs::exists(p / "test"));
}

// Copy Case by the keys: Down chooses the source and proposes its name,
// and Enter copies (its Copy button is the default, as the other case
// dialogs have one) the case highlighted under the name typed.
TEST(ProjectDialogs, CopyCaseByTheKeysCopiesTheCaseChosen) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "haus"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "office", "Zwei Zonen nebeneinander"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "test", "Missbrauch"));
    const fs::path p = f.root / "haus";
    // Only test holds this file, so finding it in the copy proves that the highlighted case was
    // the source, not office on the first row.
    writeFile(p / "test" / "SURFACE.INP", "the test case\r\n");
    // With RunAtOnce the copy is complete when the key press returns, so the result and the files
    // can be checked without running the event loop.
    CopyCaseDialog copy(f.context, nullptr, RunAtOnce);
    EXPECT_TRUE(copy.actionButton()->isDefault());
    shelltest::showActive(copy);
    copy.list()->setFocus();
    shelltest::press(copy.list(), Qt::Key_Down);
    EXPECT_EQ(copy.nameBox()->text(), QStringLiteral("test"));
    EXPECT_EQ(QApplication::focusWidget(), copy.list());
    shelltest::press(copy.list(), Qt::Key_Tab);
    type(copy.nameBox(), QStringLiteral("kopie"));
    shelltest::press(copy.nameBox(), Qt::Key_Tab);
    type(copy.headlineBox(), QStringLiteral("Kopie von test"));
    pressEnter(copy.headlineBox());
    // The last prompt is added to a failure, as it would name the reason for a refusal. The check
    // for an empty list keeps back() from being called when nothing was shown.
    EXPECT_EQ(copy.result(), QDialog::Accepted)
        << (f.prompter.shown.empty() ? "" : f.prompter.shown.back().text);
    EXPECT_EQ(readFile(p / "kopie" / "SURFACE.INP"), "the test case\r\n");
    // A copy is added at the end of the register and becomes the current case, unlike a rename,
    // which stays in its row.
    EXPECT_EQ(readFile(p / "CASES.LIB"),
              "office - Zwei Zonen nebeneinander\r\ntest - Missbrauch\r\nkopie - Kopie von "
              "test\r\n");
    EXPECT_EQ(f.state.CurCaseName, "kopie");
}

// The other lists that act on a choice do so for the keys: Copy Project
// empties the name of the copy, Delete Case enables Delete again after a
// deletion (Down, or Space on the case highlighted), the converter lists the
// cases of the project highlighted.
TEST(ProjectDialogs, TheOtherListsActOnAChoiceByTheKeys) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "One"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case2", "Two"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case3", "Three"));
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "beta"));
    f.state.CurProjectName = "alpha";
    f.state.CurProjectDir = (f.root / "alpha").string();
    {
        CopyProjectDialog copy(f.context, nullptr, nullptr, RunAtOnce);
        shelltest::showActive(copy);
        // Puts a name in the box first, so that finding it empty after Down shows that the choice
        // cleared it.
        copy.nameBox()->setText(QStringLiteral("gamma"));
        copy.list()->setFocus();
        shelltest::press(copy.list(), Qt::Key_Down);
        EXPECT_EQ(copy.list()->currentRow(), 1);
        EXPECT_EQ(copy.nameBox()->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), copy.list());
    }
    {
        DelCaseDialog del(f.context);
        shelltest::showActive(del);
        del.list()->setFocus();
        // Traced through: case1 is deleted from row 0, leaving case2 highlighted; Down moves to
        // case3 and enables the button. The second round deletes case3, leaving case2 as the only
        // row, where Down could not move, so Space on the highlighted row has to enable the
        // button.
        for (const int k : {int(Qt::Key_Down), int(Qt::Key_Space)}) {
            f.prompter.answers = {Answer::Yes};
            ASSERT_TRUE(del.deleteChosen(true).deleted);
            EXPECT_FALSE(del.actionButton()->isEnabled());
            shelltest::press(del.list(), k);
            EXPECT_TRUE(del.actionButton()->isEnabled()) << k;
        }
        // case1 went first, then case3, which Down had highlighted.
        EXPECT_EQ(texts(del.list()), QStringList{QStringLiteral("case2 - Two")});
    }
    ConverterDialog converter(f.context);
    shelltest::showActive(converter);
    converter.projects()->setFocus();
    // Row 0 is already current when the list gets the focus, so no change of row would report it;
    // Space chooses it where it stands. alpha has just case2 left after the deletions above, and
    // beta on the next row has none.
    shelltest::press(converter.projects(), Qt::Key_Space);
    EXPECT_EQ(texts(converter.cases()), QStringList{QStringLiteral("case2")});
    shelltest::press(converter.projects(), Qt::Key_Down);
    EXPECT_EQ(converter.projects()->currentRow(), 1);
    EXPECT_TRUE(texts(converter.cases()).isEmpty());
}

// Enter presses the button that has the focus: in New Project, Tab to
// "&Close" and Enter closes without making the project typed. Copy
// Project's "&Copy" is its default, as Copy Case's is: Enter in its name
// box copies, and Enter on a focused "C&lose" then closes it without a
// second copy.
TEST(ProjectDialogs, EnterPressesTheFocusedButtonAndCopyProjectCopiesOnEnter) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    // Kept to compare later: closing must leave the register exactly like this, and the copy must
    // add one line to it.
    const std::string projects = readFile(f.root / "PROJECTS.LIB");
    {
        NewProjectDialog create(f.context);
        shelltest::showActive(create);
        ASSERT_EQ(shelltest::focusName(create), "ProjectName");
        shelltest::typeKeys(create, "beta");
        ASSERT_TRUE(shelltest::tabTo(create, "Command2"));
        // Sent to the dialog as a whole, after tabTo has confirmed that Command2 has the focus.
        // The result is Rejected and the typed beta has neither a folder nor a line.
        shelltest::press(&create, Qt::Key_Return);
        EXPECT_FALSE(create.isVisible());
        EXPECT_EQ(create.result(), QDialog::Rejected);
        EXPECT_FALSE(fs::exists(f.root / "beta"));
        EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), projects);
    }
    CopyProjectDialog copy(f.context, nullptr, nullptr, RunAtOnce);
    EXPECT_TRUE(copy.actionButton()->isDefault());
    shelltest::showActive(copy);
    ASSERT_TRUE(shelltest::tabTo(copy, "ProjectName"));
    shelltest::typeKeys(copy, "gamma");
    shelltest::press(&copy, Qt::Key_Return);
    EXPECT_TRUE(copy.isVisible());  // it stays open for a further copy
    EXPECT_TRUE(fs::is_directory(f.root / "gamma"));
    const std::string copied = projects + "gamma\tgamma\r\n";
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), copied);
    ASSERT_TRUE(shelltest::tabTo(copy, "Command2"));
    // Copy is the default button, so a Return that went to the default instead of the focused
    // button would copy again and leave the dialog open. The hidden dialog and the unchanged
    // register rule out both.
    shelltest::press(&copy, Qt::Key_Return);
    EXPECT_FALSE(copy.isVisible());
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), copied);
}

// Typed at once: the name goes into the name box, Enter creates.
TEST(ProjectDialogs, TypingAtOnceNamesTheNewProjectAndCase) {
    Front f;
    NewProjectDialog project(f.context);
    project.show();
    QApplication::processEvents();
    // Types into whatever has the focus after opening, without looking the box up by name, so a
    // dialog that starts on another control fails here.
    type(project.focusWidget(), QStringLiteral("alpha"));
    pressEnter(project.focusWidget());
    EXPECT_TRUE(project.created())
        << (f.prompter.shown.empty() ? "" : f.prompter.shown.back().text);
    EXPECT_EQ(f.state.CurProjectName, "alpha");
    NewCaseDialog newCase(f.context);
    newCase.show();
    QApplication::processEvents();
    type(newCase.focusWidget(), QStringLiteral("c1"));
    pressEnter(newCase.focusWidget());
    EXPECT_TRUE(newCase.created());
    // The headline was left empty, which is allowed. The separator " - " is written all the same,
    // so the line ends in a blank.
    EXPECT_EQ(readFile(f.root / "alpha" / "CASES.LIB"), "c1 - \r\n");
}

// A name or headline holding a character that Latin-1 cannot hold is
// refused with the character named; nothing is written. Names Latin-1 can
// hold make UTF-8 folders, and the heading shows the projects root
// lower-cased as text.
TEST(ProjectDialogs, NamesAndHeadlinesOutsideLatin1AreRefused) {
    Front f;
    // The root is moved to a folder with a letter outside ASCII, given as its UTF-8 bytes.
    // Everything below is therefore looked for under LocalPath or CurProjectDir and not under
    // f.root.
    f.state.LocalPath = (f.dir / "Projekt \xC3\x96").string();  // UTF-8 "Projekt Ö"
    fs::create_directories(f.state.LocalPath);
    {
        NewProjectDialog dialog(f.context);
        // The heading must hold the letter as one character. Had the path been read as Latin-1,
        // its two UTF-8 bytes would appear as two characters and the end would not match.
        EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("Label2"))
                        ->text()
                        .endsWith(QStringLiteral("/Projekt \u00D6 )")))
            << dialog.findChild<QLabel*>(QStringLiteral("Label2"))->text().toStdString();
        f.box(dialog, "ProjectName")->setText(QStringLiteral("B\u00FCro"));
        ASSERT_TRUE(dialog.create()) << f.prompter.shown.back().text;
        shelltest::saveScreenshot(dialog, "NewProject-utf8");
    }
    const fs::path project = fs::path(f.state.LocalPath) / "b\xC3\xBCro";
    EXPECT_EQ(f.state.CurProjectDir, project.string());
    struct Typed {
        QString name, headline;
        std::string message;
    };
    // One case with a bad name and one with a bad headline, as the message says which of the two
    // it means. The name has two characters above U+00FF, and only the first, U+0142, is reported.
    // The message text is UTF-8, so that character appears in it as the bytes C5 82.
    const std::vector<Typed> refused = {
        {QStringLiteral("\u0142o\u015B"), QStringLiteral("Forest"),
         "The name holds the character \"\xC5\x82\" (U+0142), which the project files cannot "
         "store: they hold "
         "Latin-1 text only."},
        {QStringLiteral("euro"), QStringLiteral("Price in \u20AC"),
         "The headline holds the character \"\xE2\x82\xAC\" (U+20AC), which the project files "
         "cannot store: they "
         "hold Latin-1 text only."},
    };
    for (const Typed& t : refused) {
        NewCaseDialog dialog(f.context);
        f.box(dialog, "CaseName")->setText(t.name);
        f.box(dialog, "Headline")->setText(t.headline);
        EXPECT_FALSE(dialog.create());
        EXPECT_EQ(f.prompter.shown.back().text, t.message);
        EXPECT_EQ(f.prompter.shown.back().title, "Error message");
        // A refusal has to come before anything is written: the project still has no case
        // register, and no case has become current.
        EXPECT_FALSE(fs::exists(project / "CASES.LIB"));
        EXPECT_EQ(f.state.CurCaseName, "");
    }
    NewCaseDialog dialog(f.context);
    f.box(dialog, "CaseName")->setText(QStringLiteral("R\u00E4ume"));
    f.box(dialog, "Headline")->setText(QStringLiteral("Gro\u00DFraum"));
    ASSERT_TRUE(dialog.create());
    // Two encodings meet here. In the register the letter U+00E4 is the single Latin-1 byte E4,
    // while the folder checked next is named with its UTF-8 bytes C3 A4. A new literal needs care:
    // a hex escape takes in every hex digit that follows it, and these end only because "u" and
    // "r" are not hex digits.
    EXPECT_EQ(readFile(project / "CASES.LIB"), "r\xE4ume - Gro\xDFraum\r\n");
    EXPECT_TRUE(fs::is_directory(project / "r\xC3\xA4ume"));
    RenCaseDialog ren(f.context);
    // Reading back turns the Latin-1 byte into the same character again, so a name survives the
    // way through the register.
    EXPECT_EQ(f.box(ren, "CaseName")->text(), QStringLiteral("r\u00E4ume"));
    f.box(ren, "Headline")->setText(QStringLiteral("\u20AC"));
    // Renaming applies the same rule to the headline as creating does: the dialog stays open and
    // the register keeps its old bytes.
    EXPECT_EQ(ren.rename(), RenameOutcome::StayOpen);
    EXPECT_EQ(readFile(project / "CASES.LIB"), "r\xE4ume - Gro\xDFraum\r\n");
}

// A refusal leaves every project and case dialog open with the text typed,
// the focus back in the name box; the headings name the projects root as its
// folder is named.
TEST(ProjectDialogs, ARefusalKeepsTheDialogOpenWithTheTextTyped) {
    Front f;
    f.state.LocalPath = (f.dir / "Mine").string();
    fs::create_directories(f.state.LocalPath);
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "One"));
    // One refusal to provoke. The word "Project" in what also decides whether the heading is
    // checked below, so a new row for a project dialog should contain it. An empty message means
    // that the wording is not compared, only that exactly one prompt appeared.
    struct Typed {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> open;
        const char* name;     // typed into the name box
        QString headline;     // typed into the headline box, when the dialog has one
        std::string message;  // the refusal
    };
    // The project alpha and the case case1 exist, so these names collide; "Alpha" does too, as
    // names are lower-cased before the comparison, though the box must still show the capital
    // afterwards. "Longname9" has nine characters, one over the limit. Each dialog words its
    // refusal in its own way, and the texts are compared letter by letter.
    const std::vector<Typed> typed = {
        {"New Project, a name taken",
         [&] { return std::make_unique<NewProjectDialog>(f.context); },
         "Alpha",
         {},
         "A project with the same name or path already exists"},
        {"New Project, a blank inside",
         [&] { return std::make_unique<NewProjectDialog>(f.context); },
         "a b",
         {},
         "Name must be <=  8 characters long and no spaces in the name !"},
        {"Copy Project, a name taken",
         [&] {
             return std::make_unique<CopyProjectDialog>(f.context, nullptr, nullptr, RunAtOnce);
         },
         "alpha",
         {},
         "A project with the same name or path already exists"},
        {"New Case, a name taken", [&] { return std::make_unique<NewCaseDialog>(f.context); },
         "case1", QStringLiteral("Again"), "A case with the same name already exists"},
        {"Copy Case, a euro sign",
         [&] { return std::make_unique<CopyCaseDialog>(f.context, nullptr, RunAtOnce); }, "case2",
         QStringLiteral("Price in \u20AC"),
         "The headline holds the character \"\xE2\x82\xAC\" (U+20AC), which the project files "
         "cannot store: they "
         "hold Latin-1 text only."},
        {"Copy Case, a name taken",
         [&] { return std::make_unique<CopyCaseDialog>(f.context, nullptr, RunAtOnce); }, "case1",
         QStringLiteral("Copy"), "A case with the same name already exists"},
        {"Rename Case, a bad name", [&] { return std::make_unique<RenCaseDialog>(f.context); },
         "a.b", QStringLiteral("One"), ""},
        // A name longer than its field is kept as typed and refused with the
        // dialog's message, never cut to a shorter name that would pass.
        {"New Project, a name too long",
         [&] { return std::make_unique<NewProjectDialog>(f.context); },
         "Longname9",
         {},
         "Name must be <=  8 characters long and no spaces in the name !"},
        {"Copy Project, a name too long",
         [&] {
             return std::make_unique<CopyProjectDialog>(f.context, nullptr, nullptr, RunAtOnce);
         },
         "Longname9",
         {},
         "Target name must be <=  8 characters long"},
        {"New Case, a name too long", [&] { return std::make_unique<NewCaseDialog>(f.context); },
         "longname9", QStringLiteral("Long"),
         "Case name must be <= 8 characters long with no spacec in the name !"},
        {"Copy Case, a name too long",
         [&] { return std::make_unique<CopyCaseDialog>(f.context, nullptr, RunAtOnce); },
         "longname9", QStringLiteral("Copy"), "Casename not correct"},
        {"Rename Case, a name too long", [&] { return std::make_unique<RenCaseDialog>(f.context); },
         "longname9", QStringLiteral("One"), "Casename not correct"},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.what);
        std::unique_ptr<QDialog> dialog = t.open();
        dialog->show();
        // QApplication::focusWidget, checked further down, is null unless a window of the
        // application is active, so the dialog is activated and the events are run before anything
        // is typed.
        dialog->activateWindow();
        QApplication::processEvents();
        // A project dialog has a ProjectName box and a case dialog a CaseName box; the first one
        // found is the name box.
        QLineEdit* name = f.box(*dialog, "ProjectName") ? f.box(*dialog, "ProjectName")
                                                        : f.box(*dialog, "CaseName");
        ASSERT_TRUE(name);
        // Set once the dialog is open, so the text replaces whatever name it proposed by itself.
        name->setText(QString::fromLatin1(t.name));
        if (QLineEdit* headline = f.box(*dialog, "Headline")) headline->setText(t.headline);
        // Starts the count afresh for each row. The click must then show exactly one prompt,
        // neither none nor a second one after the first.
        f.prompter.shown.clear();
        f.button(*dialog, "Command1")->click();
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        if (!t.message.empty()) {
            EXPECT_EQ(f.prompter.shown[0].text, t.message);
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(name->text().toStdString(), t.name);
        if (QLineEdit* headline = f.box(*dialog, "Headline")) {
            EXPECT_EQ(headline->text(), t.headline);
        }
        EXPECT_EQ(QApplication::focusWidget(), name);
        auto* heading = dialog->findChild<QLabel*>(QStringLiteral("Label2"));
        if (heading && std::string(t.what).find("Project") != std::string::npos) {
            EXPECT_TRUE(heading->text().endsWith(QStringLiteral("/Mine )")))
                << heading->text().toStdString();
        }
    }
    // None of the refused copies, renames or new cases has changed the current case.
    EXPECT_EQ(f.state.CurCaseName, "case1");

    // Delete Case: No keeps the dialog open, the case and its line.
    DelCaseDialog del(f.context);
    del.show();
    // The same dialog is asked twice, first with No and then with Yes, which shows that a declined
    // deletion leaves it fit for use with its case still chosen.
    f.prompter.answers = {Answer::No};
    f.button(del, "Command1")->click();
    EXPECT_TRUE(del.isVisible());
    EXPECT_TRUE(fs::is_directory(fs::path(f.state.CurProjectDir) / "case1"));
    f.prompter.answers = {Answer::Yes};
    f.button(del, "Command1")->click();
    EXPECT_EQ(del.result(), QDialog::Accepted) << "Delete closes once it has deleted";
    EXPECT_FALSE(fs::exists(fs::path(f.state.CurProjectDir) / "case1"));
}

// Enter at the question of a deletion answers No: nothing is deleted.
TEST(ProjectDialogs, EnterAtADeleteQuestionDeletesNothing) {
    Front f;
    ASSERT_TRUE(CreateProject(f.state, f.prompter, "alpha"));
    ASSERT_TRUE(CreateCase(f.state, f.prompter, "case1", "One"));
    // Real message boxes are needed here, since a scripted prompter has no default button for
    // Enter to press. The second context shares state, store and starter with the fixture and
    // differs in the prompter.
    shell::QtPrompter boxes;
    shell::ShellContext context{
        f.state,   f.store,      boxes, f.starter, [](const std::string&) { return true; },
        f.install, f.dir.path(), {}};
    int asked = 0;
    // Presses Enter in the question box once it is open, after noting its default button.
    const auto answerWithEnter = [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Within a lambda an ASSERT leaves only the lambda, not the test. Without a box the
            // counter is not raised, and the count at the end of the test fails as well.
            ASSERT_TRUE(box);
            ++asked;
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No))
                << box->text().toStdString();
            shelltest::saveScreenshot(*box, "DeleteQuestion");
            // Sent to the focused button, or to the box itself if nothing in it has the focus.
            pressEnter(box->focusWidget() ? box->focusWidget() : box);
        });
    };
    {
        DelProjectDialog dialog(context);
        answerWithEnter();
        // The asked in the result is false after a No, so it cannot show that a question appeared.
        // The local counter of the same name does that.
        EXPECT_FALSE(dialog.deleteChosen().asked);
    }
    for (const bool byDoubleClick : {false, true}) {
        DelCaseDialog dialog(context);
        answerWithEnter();
        EXPECT_FALSE(dialog.deleteChosen(byDoubleClick).asked);
    }
    // One question from the project dialog and two from the case dialog, for the button and for
    // the double click. Without this count, a deletion that gave up without asking would pass the
    // checks below.
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(fs::is_directory(f.root / "alpha" / "case1"));
    EXPECT_EQ(readFile(f.root / "PROJECTS.LIB"), "alpha\talpha\r\n");
    EXPECT_EQ(readFile(f.root / "alpha" / "CASES.LIB"), "case1 - One\r\n");
}
