// Every window of the front end by keyboard, on a copy of the example case:
// each dialog that a command of the main window opens, as the user gets it,
// and the dialogs those open in turn. In each, no access key is carried
// twice and every command carries one; every grid is reached by its label's
// key, Tab and Shift+Tab leave it, and Enter in it neither closes the
// dialog nor changes a file of the project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "examples/tests/example_copy.h"
#include "frontend/app/editor_commands.h"
#include "frontend/runner/run_status.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/menu_state.h"
#include "frontend/shell/settings_store.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/support.h"

using namespace zomar;

namespace {

namespace fs = std::filesystem;

// The bytes of every file under DIR, by path.
std::map<fs::path, std::string> filesUnder(const fs::path& dir) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path()] = shelltest::readFile(entry.path());
    return files;
}

// The buttons of a dialog that open a dialog of their own, by the dialog's
// designer name.
const std::map<std::string, std::vector<const char*>>& nestedDialogs() {
    static const std::map<std::string, std::vector<const char*>> nested = {
        {"Wind_Types", {"Command6", "Command10", "Command11"}},  // a pane, glass and gas types
        {"Glass_types", {"Command4"}},                           // an angle row
        {"Gases", {"Command4"}},
        {"OpaqueMtrl", {"Command3D1"}},
        {"MoveIns", {"Command3D1"}},
        {"Walls", {"Command5"}},  // the opaque materials
        {"Site", {"Command4"}},   // the general parameters
        {"Surface", {"CheckSurfaces", "QShapes"}},
        {"HVAC", {"SAcmb", "Sccmb", "Rename", "CopyVolume"}},
    };
    return nested;
}

// The grids whose cells Enter and Space mark, as a click does.
const std::set<std::string> kMarkGrids = {"ThermGrid", "FluidList"};

struct Scan {
    example_test::TempCopy copy;
    shelltest::TempDir dir;
    AppState state;
    shell::MemorySettingsStore store;
    ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter{[](const auto&) { return platform::StartOutcome{}; }};
    fs::path install = shelltest::makeInstallation(dir / "Zomar");
    shell::ShellContext context{
        state,   store,      prompter, starter, [](const std::string&) { return true; },
        install, dir.path(), {}};
    std::vector<std::string> seen;  // the dialogs scanned, by designer name

    Scan() {
        shelltest::app();
        for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "WNDTP.LIB", "OPAQUE.LIB"})
            fs::copy_file(copy.project / lib, install / "MWZOMAR" / lib);
        fs::create_directories(install / "Climate");
        fs::copy_file(example_test::builtClimate(), install / "Climate" / "quorlin.cli");
        shelltest::writeFile(copy.path / "PROJECTS.LIB", "example\texample\r\n");
        store.set(shell::kKeySystemPath, install.string());
        store.set(shell::kKeyLocalPath, copy.path.string());
        runner::resetRunStatus(copy.project / "case1");
    }

    void openCase() {
        state.CurProjectName = "example";
        state.CurProjectDir = copy.project.string();
        state.CurCaseName = "case1";
        state.CurCaseText = "Two-zone house";
        state.CurCaseDir = (copy.project / "case1").string();
    }

    // Runs OPEN, which shows a modal dialog and waits for it; the dialog is
    // scanned and closed from within its own event loop. The dialog's
    // designer name, or "" when none showed.
    std::string scanWhatOpens(const std::function<void()>& open) {
        std::string name;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->property("scanned").toBool()) return;
            d->setProperty("scanned", true);
            name = d->objectName().toStdString();
            scan(*d);
            d->done(QDialog::Rejected);
        });
        open();
        QApplication::processEvents();
        return name;
    }

    void scan(QDialog& d) {
        const std::string name = d.objectName().toStdString();
        seen.push_back(name);
        d.show();
        QApplication::processEvents();
        qttest::expectAccessKeys(d);
        for (QTableWidget* grid : d.findChildren<QTableWidget*>()) {
            if (!grid->isVisibleTo(&d) || !grid->isEnabled()) continue;
            const auto before = filesUnder(copy.path);
            shelltest::expectGridKeyboard(d, grid,
                                          kMarkGrids.count(grid->objectName().toStdString()));
            EXPECT_TRUE(filesUnder(copy.path) == before)
                << name << " " << grid->objectName().toStdString() << ": Enter changed a file";
        }
        auto nested = nestedDialogs().find(name);
        if (nested == nestedDialogs().end()) return;
        for (const char* button : nested->second) {
            auto* b = d.findChild<QPushButton*>(QString::fromLatin1(button));
            ASSERT_NE(b, nullptr) << name << " " << button;
            if (!b->isVisibleTo(&d) || !b->isEnabled()) continue;
            EXPECT_NE(scanWhatOpens([b] { b->click(); }), "") << name << " " << button;
        }
    }
};

}  // namespace

TEST(Keyboard, EveryDialogOfTheFrontEnd) {
    Scan s;
    shell::MainWindow window(s.context);
    app::connectEditorCommands(window, s.context);
    window.startUp();
    s.openCase();
    window.updateMenuState();
    window.show();
    QApplication::processEvents();
    // Every command that the menus or the panel offer; the end of the
    // program is left out, and the calculation form comes last.
    const std::set<std::string> notHere = {"M_CloseZomar", "M_ThermalLoads"};
    std::vector<std::string> commands;
    for (const shell::MenuEntry& e : shell::menuTree())
        if (e.level > 1 && !shell::isSubmenu(e.name) && window.menus().usable(e.name))
            commands.push_back(e.name);
    for (const shell::PanelLabel& l : shell::panelLabels())
        if (!l.command.empty() && window.menus().usable(l.name)) commands.push_back(l.command);
    std::set<std::string> done;
    for (const std::string& command : commands) {
        if (notHere.count(command) || !done.insert(command).second) continue;
        s.scanWhatOpens([&] { window.runCommand(command); });
        s.openCase();  // a dialog may have made another case current
    }
    // The calculation form, whose Simulate is not pressed here.
    s.scanWhatOpens([&] { window.runCommand("M_ThermalLoads"); });
    const std::set<std::string> seen(s.seen.begin(), s.seen.end());
    std::string all;
    for (const std::string& n : s.seen) all += " " + n;
    SCOPED_TRACE("scanned:" + all);
    for (const char* expected : {"SysInit",
                                 "MoveClimaticFiles",
                                 "Cv12TOv20",
                                 "NewProject",
                                 "OpenProject",
                                 "CopyProject",
                                 "DelProject",
                                 "NewCase",
                                 "OpenCase",
                                 "CopyCase",
                                 "DelCase",
                                 "RenCase",
                                 "OpaqueMtrl",
                                 "AddOpaque",
                                 "Walls",
                                 "Wind_Types",
                                 "AddGaGl",
                                 "Glass_types",
                                 "Gases",
                                 "Addgas",
                                 "MoveIns",
                                 "AddMoveIns",
                                 "Site",
                                 "GenPars",
                                 "Surface",
                                 "VolumeSurfaces",
                                 "yttershape",
                                 "HVAC",
                                 "HVAC_Schedule_Add",
                                 "HVAC_Schedule_Copy",
                                 "Hvac_Schedule_Rename",
                                 "Hvac_Volume_Copy",
                                 "MISched",
                                 "ForceVent",
                                 "FluidAdv",
                                 "Out_put",
                                 "RededArev",
                                 "Results",
                                 "ListOfBuildingElements"})
        EXPECT_TRUE(seen.count(expected)) << expected << " was not scanned";
}
