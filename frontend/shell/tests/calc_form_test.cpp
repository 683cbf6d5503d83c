// The calculation form on a project of three cases, with a scripted program
// starter standing in for the chain programs, and with the real programs
// built so far.
#include "frontend/shell/calc_form.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "calc/common/core/testing/climate_file.h"
#include "frontend/runner/example_project.h"
#include "frontend/runner/prepare.h"
#include "frontend/shell/err_form.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/qt_program_starter.h"
#include "frontend/shell/settings_dialog.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"
#include "support.h"

using namespace zomar;
using namespace zomar::shell;
using shelltest::TempDir;
using shelltest::writeFile;

namespace {

// One element: a wall between the outdoors and zone 1, of wall type 1 of
// the project (one layer of material 6).
std::string surfaceFile() {
    const char* fields[29] = {"0", "90", "0", "0", "0", "0",  "0",  "1",  "4",  "3",
                              "",  "",   "",  "",  "1", "70", "20", "90", "90", "",
                              "",  "",   "",  "",  "",  "",   "",   "",   "1"};
    std::string text = "Wall1\r\n";
    for (int k = 0; k < 29; ++k) {
        text += '\t';
        text += fields[k];
        text += "\r\n";
    }
    return text;
}

// ECM.Dat as a chain program writes it.
std::string statusFile(int code, const std::string& name, const std::string& message, int flag) {
    char line[32];
    std::snprintf(line, sizeof line, "%5d %10s", code, name.c_str());
    char msg[128];
    std::snprintf(msg, sizeof msg, "%100s", message.c_str());
    return std::string(line) + "\r\n" + msg + "\r\n" + std::to_string(flag) + "\r\n";
}

std::string programName(const fs::path& program) {
    for (const auto& p : runner::chainPrograms())
        if (program.filename() == p.executable) return p.name;
    return "?";
}

struct FormFixture {
    TempDir dir;
    AppState state;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    std::vector<runner::ErrorText> errors;
    std::string failingProgram = "Zrad";
    platform::ScriptedProgramStarter starter{
        [this](const platform::ScriptedProgramStarter::Call& call) {
            const std::string name = programName(call.program);
            if (name == failingProgram)
                writeFile(call.workdir / "ECM.Dat",
                          statusFile(-501, name, "Sun below the horizon all day", 1));
            else
                writeFile(call.workdir / "ECM.Dat", statusFile(0, name, "TOM", 0));
            return platform::StartOutcome{};
        }};
    ShellContext context{state,
                         store,
                         prompter,
                         starter,
                         [](const std::string&) { return true; },
                         dir / "install",
                         dir.path(),
                         [this](const runner::ErrorText& e) { errors.push_back(e); }};
    fs::path project = dir / "projects" / "villa";

    FormFixture() {
        state.SystemPath = (dir / "install").string();
        DeriveProgramFolders(state);
        state.AccuracyLevel = "2";
        state.LocalPath = (dir / "projects").string();
        state.CurProjectName = "villa";
        state.CurProjectDir = project.string();
        state.CurCaseName = "case2";
        state.CurCaseText = "Second house";
        state.CurCaseDir = (project / "case2").string();
        writeFile(project / "CASES.LIB",
                  "case1 - First house\r\nCase2 - Second house\r\ncase3 - Third\r\n");
        writeFile(project / "WALLS.LIB", "1\tWall\r\n\t6\t100\r\n");
        writeFile(project / "OPAQUE.LIB", "6\tMineral wool\t0.04\t0.24\t50\r\n");
        // The climate file the cases name, every hour of their period in it.
        std::string climate;
        for (const std::string& l : zc::testing::climateLines(2009, 1, 1, 2009, 12, 31))
            climate += l + "\r\n";
        for (const char* c : {"case1", "case2", "case3"}) {
            writeFile(project / c / "SURFACE.INP", surfaceFile());
            writeFile(project / c / "THERMAL.INP", "XXXXXX\r\n");
            writeFile(project / c / "site.cli", climate);
            writeFile(project / c / "SITE.INP",
                      "57.7\t 0\t 0\t\r\n12.0\r\n15.0\r\n0\r\nsite.cli\r\n2009\r\n1\r\n1\r\n"
                      "2009\r\n12\r\n31\r\n0\r\n0\r\n-1000\r\n");
        }
        writeFile(dir / "install" / "ErrorCodesZomar" / "ErrorsZomar.err",
                  "101 Znod\r\nA zone has a wrong fluid.\r\n\r\n"
                  "501 Zrad\r\nThe simulation period is wrong.   \r\nCorrect it in the site "
                  "editor.\r\n\r\n");
    }

    std::string text(const CalcForm& form, int row, int column) const {
        const QTableWidgetItem* item = form.grid()->item(row, column);
        return item ? item->text().toStdString() : std::string();
    }
    int marks(const CalcForm& form) const {
        int n = 0;
        for (int r = 0; r < form.grid()->rowCount(); ++r)
            for (int c = 1; c < runner::kColumnCount; ++c) n += text(form, r, c) == "X";
        return n;
    }
};

}  // namespace

TEST(CalcForm, OpensWithTheCurrentCasePreselected) {
    shelltest::app();
    FormFixture f;
    CalcForm form(f.context);
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.objectName().toStdString(), "RededArev");
    EXPECT_EQ(form.windowTitle().toStdString(), "Simulation - Project : villa");
    ASSERT_EQ(form.grid()->objectName().toStdString(), "ThermGrid");
    ASSERT_EQ(form.grid()->rowCount(), 3);
    EXPECT_EQ(form.grid()->horizontalHeaderItem(2)->text().toStdString(), "Include case");
    EXPECT_EQ(form.grid()->horizontalHeaderItem(8)->text().toStdString(), "QV");
    EXPECT_EQ(f.text(form, 1, 0), "case2 - Second house");
    for (int c = 2; c <= 8; ++c) EXPECT_EQ(f.text(form, 1, c), "X") << c;
    EXPECT_EQ(f.marks(form), 7);
    EXPECT_EQ(form.grid()->item(1, 0)->background().color(), QColor(0, 160, 250));
    EXPECT_NE(form.grid()->item(0, 0)->background().color(), QColor(0, 160, 250));

    form.findChild<QPushButton*>(QStringLiteral("Command4"))->click();  // "Fill "
    EXPECT_EQ(f.marks(form), 21);
    form.clickCell(1, 1);  // "Prepare" excludes "Include case"
    EXPECT_EQ(f.text(form, 0, 1), "X");
    EXPECT_EQ(f.text(form, 0, 2), "");
    form.clickCell(1, 0);  // the case column does nothing
    form.findChild<QPushButton*>(QStringLiteral("Command5"))->click();  // "Clear "
    EXPECT_EQ(f.marks(form), 1);                                        // "Prepare" is not touched
}

TEST(CalcForm, AFailedProgramIsRedShowsItsErrorClearsTheMarksAndWritesNoFlags) {
    shelltest::app();
    FormFixture f;
    CalcForm form(f.context);
    ASSERT_TRUE(form.load());
    form.fill();
    EXPECT_EQ(form.simulate(), runner::RunResult::Failed);

    // The first case ran Znod to Zrad; Zrad left -501.
    ASSERT_EQ(f.starter.calls().size(), 5u);
    EXPECT_EQ(f.starter.calls()[4].program, fs::path(f.state.WzomarPath) / "zrad");
    EXPECT_EQ(f.starter.calls()[4].args,
              std::vector<std::string>{(f.project / "case1").string() + "/"});
    // Columns 2 to 8 are cleared, the marks of the programs that ran too;
    // the failed cell stays red.
    for (int c : {2, 3, 4, 5, 6, 8}) EXPECT_EQ(f.text(form, 0, c), "") << c;
    EXPECT_EQ(f.text(form, 0, 7), " ");
    EXPECT_EQ(form.grid()->item(0, 7)->background().color(), QColor(250, 0, 0));
    EXPECT_EQ(form.grid()->currentRow(), 0);
    EXPECT_EQ(form.grid()->currentColumn(), 7);
    EXPECT_EQ(f.marks(form), 0);
    shelltest::saveScreenshot(form, "RededArev-failed");

    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_TRUE(f.prompter.shown.empty());  // the error is shown once, in Errform
    EXPECT_EQ(f.errors[0].title, "Error  501 in module Zrad");
    EXPECT_EQ(f.errors[0].text,
              "Sun below the horizon all day\r\nThe simulation period is wrong. Correct it in the "
              "site editor. ");
    for (const char* c : {"case1", "case2", "case3"})
        EXPECT_EQ(shelltest::readFile(f.project / c / "THERMAL.INP"), "XXXXXX\r\n") << c;
    EXPECT_NE(form.result(), QDialog::Accepted);  // the form stays open
    EXPECT_EQ(f.state.CurCaseName, "case2");

    ErrForm errform;
    errform.setError(f.errors[0]);
    EXPECT_EQ(errform.windowTitle().toStdString(), "Error  501 in module Zrad");
    shelltest::saveScreenshot(form, "RededArev");
    shelltest::saveScreenshot(errform, "Errform");
}

TEST(CalcForm, ACompleteRunWritesTheFlagsOfTheProgramsThatRanAndCloses) {
    shelltest::app();
    FormFixture f;
    CalcForm form(f.context);
    ASSERT_TRUE(form.load());
    form.clear();
    for (int column : {2, 3, 8}) form.clickCell(1, column);  // case1: Znod and Zqv
    EXPECT_EQ(form.simulate(), runner::RunResult::Completed);
    EXPECT_EQ(f.starter.calls().size(), 2u);
    EXPECT_EQ(shelltest::readFile(f.project / "case1" / "THERMAL.INP"), "-XXXX-\r\n");
    EXPECT_EQ(shelltest::readFile(f.project / "case2" / "THERMAL.INP"), "XXXXXX\r\n");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(f.errors.empty());
}

// A run of Znod alone leaves no result of the run before: what the programs
// after it made was computed from the geometry before, the thermal
// program's listing included.
TEST(CalcForm, ARunOfTheFirstProgramAloneLeavesNoResultOfTheRunBefore) {
    shelltest::app();
    FormFixture f;
    const fs::path c1 = f.project / "case1";
    const std::vector<std::string> results = {"1.DAT",   "5.DAT",        "8.DAT",
                                              "9.DAT",   "Zkf.lis",      "Zrad.lis",
                                              "Zqv.lis", "Vol_load.txt", "Kmfrtbas.DAT"};
    for (const std::string& r : results) writeFile(c1 / r, "the run before\r\n");
    CalcForm form(f.context);
    ASSERT_TRUE(form.load());
    form.clear();
    for (int column : {2, 3}) form.clickCell(1, column);  // case1: Znod alone
    EXPECT_EQ(form.simulate(), runner::RunResult::Completed);
    ASSERT_EQ(f.starter.calls().size(), 1u);
    for (const std::string& r : results) EXPECT_FALSE(fs::exists(c1 / r)) << r;
    EXPECT_TRUE(fs::exists(c1 / "DAT4.DAT"));
    EXPECT_EQ(shelltest::readFile(c1 / "THERMAL.INP"), "-XXXXX\r\n");
}

// A case whose files the preparation refuses runs no program; the form
// shows every refusal in one message, the very text that "mwzomar --run"
// prints for the case.
TEST(CalcForm, ARefusedCaseShowsEveryRefusalAsTheCommandLineDoes) {
    shelltest::app();
    FormFixture f;
    writeFile(f.project / "case2" / "SITE.INP",
              "57,7\t 0\t 0\t\r\n12.0\r\n15.0\r\nx\r\nsite.cli\r\n2009\r\n2\r\n30\r\n"
              "2009\r\n12\r\n31\r\n0\r\n0\r\n-1000\r\n");
    const runner::PrepareResult refused =
        runner::prepareCase({f.project, f.project / "case2", "Second house", "2"});
    ASSERT_EQ(refused.refusals.size(), 3u) << refused.refusalMessage();
    CalcForm form(f.context);
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.simulate(), runner::RunResult::Failed);
    EXPECT_TRUE(f.starter.calls().empty());
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].title, runner::kCalculationTitle);
    EXPECT_EQ(f.prompter.shown[0].text, refused.refusalMessage());
    EXPECT_TRUE(f.errors.empty());
    EXPECT_EQ(f.marks(form), 0);
    EXPECT_FALSE(fs::exists(f.project / "case2" / "DAT1.DAT"));
    shelltest::saveScreenshot(form, "RededArev-refused");
}

TEST(CalcForm, AProgramThatCannotStartFailsItsCellWithItsName) {
    shelltest::app();
    FormFixture f;
    platform::RealProgramStarter real;  // the installation's WZOMAR holds no programs
    ShellContext context{f.state,          f.store,
                         f.prompter,       real,
                         f.context.opener, f.context.programFolder,
                         f.context.home,   f.context.showRunError};
    CalcForm form(context);
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.simulate(), runner::RunResult::Failed);
    EXPECT_EQ(f.text(form, 1, 3), " ");
    EXPECT_EQ(form.grid()->item(1, 3)->background().color(), QColor(250, 0, 0));
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_NE(f.errors[0].text.find("Znod"), std::string::npos);
    EXPECT_EQ(shelltest::readFile(f.project / "case2" / "THERMAL.INP"), "XXXXXX\r\n");
}

TEST(CalcForm, AProjectWithoutCaseRegisterIsEmpty) {
    shelltest::app();
    FormFixture f;
    fs::remove(f.project / "CASES.LIB");
    CalcForm form(f.context);
    EXPECT_FALSE(form.load());
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].title, "RededArev - Calculation");
    EXPECT_EQ(f.prompter.shown[0].text, "Project is empty ");
}

// While a program runs the form's event loop goes on: a timer fires, the
// grid shows ">" and the form is disabled meanwhile; a click elsewhere in the
// program does nothing and a second start is refused. The stand-in Znod takes
// two seconds.
TEST(CalcForm, EventLoopIsServicedWhileAProgramRuns) {
    shelltest::app();
    FormFixture f;
    const fs::path znod = fs::path(f.state.WzomarPath) / "znod";
    writeFile(znod, "#!/bin/sh\nsleep 2\nprintf '" + statusFile(0, "Znod", "TOM", 0).substr(0, 16) +
                        "\\r\\nTOM\\r\\n0\\r\\n' > ECM.Dat\n");
    fs::permissions(znod, fs::perms::owner_all);
    QtProgramStarter starter;
    ShellContext context{f.state,          f.store,
                         f.prompter,       starter,
                         f.context.opener, f.context.programFolder,
                         f.context.home,   f.context.showRunError};
    CalcForm form(context);
    ASSERT_TRUE(form.load());
    form.clear();
    form.clickCell(1, 2);  // case1: "Include case" and Znod
    form.clickCell(1, 3);
    form.show();

    QPushButton elsewhere(QStringLiteral("Elsewhere"));
    int elsewhereClicks = 0;
    QObject::connect(&elsewhere, &QPushButton::clicked, [&] { ++elsewhereClicks; });
    auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&elsewhere, &press);
        QApplication::sendEvent(&elsewhere, &release);
    };
    int ticks = 0;
    bool sawRunning = false, sawDisabled = false;
    platform::StartOutcome second;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3) {
            click();
            second = starter.runAndWait(znod, {}, f.project / "case1");
        }
        sawRunning = sawRunning || f.text(form, 0, 3) == ">";
        sawDisabled = sawDisabled || !form.isEnabled();
        EXPECT_TRUE(starter.busy());
    });
    timer.start();
    EXPECT_EQ(form.simulate(), runner::RunResult::Completed);
    timer.stop();

    EXPECT_GE(ticks, 10);  // about 40 in two seconds
    EXPECT_TRUE(sawRunning);
    EXPECT_TRUE(sawDisabled);
    EXPECT_EQ(elsewhereClicks, 0);
    EXPECT_EQ(second.kind, platform::StartOutcome::Kind::FailedToStart);
    EXPECT_NE(second.message.find("still running"), std::string::npos) << second.message;
    EXPECT_EQ(f.text(form, 0, 3), "> <");
    EXPECT_EQ(shelltest::readFile(f.project / "case1" / "THERMAL.INP"), "-XXXXX\r\n");
    click();  // the hold ends with the program
    EXPECT_EQ(elsewhereClicks, 1);
}

// Closing the main window while a program runs ends the program and then the
// front end (here a stand-in for QCoreApplication::exit); a close of any
// other window is still held off, and nothing is ended by it.
TEST(CalcForm, ClosingTheMainWindowWhileAProgramRunsEndsIt) {
    shelltest::app();
    FormFixture f;
    MainWindow window(f.context);
    QWidget other;
    QtProgramStarter starter;
    int ended = 0;
    starter.endProgramWhenClosed(&window, [&] { ++ended; });
    bool otherClosed = true, mainClosed = true;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!fs::exists(f.dir / "pid.txt")) return;  // the program has not started yet
        timer.stop();
        QCloseEvent first;
        QApplication::sendEvent(&other, &first);
        otherClosed = first.isAccepted();
        EXPECT_EQ(ended, 0);
        QCloseEvent second;
        QApplication::sendEvent(&window, &second);
        mainClosed = second.isAccepted();
    });
    timer.start();
    const platform::StartOutcome out =
        starter.runAndWait("/bin/sh", {"-c", "echo $$ > pid.txt; exec sleep 600"}, f.dir.path());
    EXPECT_FALSE(otherClosed);
    EXPECT_FALSE(mainClosed);  // the front end ends through the callback
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(out.kind, platform::StartOutcome::Kind::Crashed);
    EXPECT_EQ(out.exitCode, SIGTERM);
    // Without a program the window closes as ever.
    QCloseEvent idle;
    QApplication::sendEvent(&window, &idle);
    EXPECT_EQ(ended, 1);
}

TEST(CalcForm, AnUnreadableCaseRegisterIsNamed) {
    shelltest::app();
    FormFixture f;
    fs::remove(f.project / "CASES.LIB");
    fs::create_directories(f.project / "CASES.LIB" / "in-the-way");
    CalcForm form(f.context);
    EXPECT_FALSE(form.load());
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_NE(f.prompter.shown[0].text.find((f.project / "CASES.LIB").string()), std::string::npos);
}

// The keyboard in the calculation form, the error display and the settings:
// the first input has the focus, and Tab follows the layout.
TEST(CalcForm, TheFirstInputHasTheFocusAndTabFollowsTheLayout) {
    shelltest::app();
    FormFixture f;
    using V = std::vector<std::string>;
    CalcForm form(f.context);
    ASSERT_TRUE(form.load());
    shelltest::expectKeyboard(
        form, "ThermGrid",
        V{"ThermGrid", "Command4", "Command5", "Command1", "Command3", "Command2"});
    ErrForm err;
    shelltest::expectKeyboard(err, "Command1", V{"Command1"});
    SettingsDialog settings(f.context);
    shelltest::expectKeyboard(
        settings, "SysPath",
        V{"SysPath", "Dir2", "LocalPath", "Dir3", "Command1", "Command2", "Command3"});
}

// The cells are marked by keyboard as by a click: the arrows move to a
// cell, Space or Enter marks or unmarks it, and neither closes the form or
// starts a run; Tab leaves the grid for the buttons.
TEST(CalcForm, CellsAreMarkedByKeys) {
    shelltest::app();
    FormFixture f;
    CalcForm form(f.context);
    ASSERT_TRUE(form.load());
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    QTableWidget* grid = form.grid();
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        shelltest::press(&form, key, {}, modifiers);
    };
    press(Qt::Key_E, Qt::AltModifier);  // "&Existing cases"
    ASSERT_EQ(QApplication::focusWidget(), grid);
    grid->setCurrentCell(0, 0);
    press(Qt::Key_Right);  // past the hidden "Prepare" to "Include case"
    EXPECT_EQ(grid->currentColumn(), runner::kColumnInclude);
    press(Qt::Key_Space);
    EXPECT_EQ(f.text(form, 0, runner::kColumnInclude), "X");
    press(Qt::Key_Right);
    press(Qt::Key_Return);  // NOD of case1
    EXPECT_EQ(f.text(form, 0, 3), "X");
    press(Qt::Key_Down);  // NOD of case2, marked when the form opened
    press(Qt::Key_Enter);
    EXPECT_EQ(f.text(form, 1, 3), "");
    press(Qt::Key_Space);
    EXPECT_EQ(f.text(form, 1, 3), "X");
    EXPECT_EQ(f.marks(form), 9);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(f.starter.calls().empty()) << "no key started a run";
    shelltest::saveScreenshot(form, "RededArev-keys");

    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "Command4");
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}
