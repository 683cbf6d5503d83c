// Offscreen tests of the fluids-and-advection, forced-ventilation, climate
// import and result-file dialogs: the widgets are bound to their rules by
// designer name, the keys reach the typing rules, the close box and Escape
// take the Cancel path, and each dialog leaves its screenshot.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "frontend/shell/main_window.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"
#include "frontend/site/climate_import_dialog.h"
#include "frontend/site/commands.h"
#include "frontend/site/fluidadv_dialog.h"
#include "frontend/site/forcevent_dialog.h"
#include "frontend/site/genpars_dialog.h"
#include "frontend/site/output_dialog.h"
#include "frontend/site/results_dialog.h"
#include "frontend/site/site_dialog.h"
#include "frontend/site/tests/dialog_support.h"
#include "frontend/site/tests/zone_case.h"

using namespace zomar;
using namespace zomar::site;

namespace {

using DialogCase = sitetest::BasicDialogFixture<airtest::ZoneCase>;

using sitetest::child;
using sitetest::key;

// A cell that holds no item reads as "", the same as a cell with empty text, so a cleared mark can
// be checked without caring how the dialog cleared it.
std::string text(QTableWidget* t, int row, int column) {
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text().toStdString() : "";
}

}  // namespace

// Walks one dialog through clicks, typing and both ways of leaving it, then opens a second dialog
// on the same case to see that nothing was written in between.
TEST(AirDialogs, FluidAdvTakesClicksAndKeysAndAsksOnEscape) {
    // Three zones with four sides. Only the sides between two zones give a connection row, so the
    // list has two rows, "1 - 2" and "1 - 3"; the sides to 0 and -1 give none. The side given as
    // 3, 1 is listed with the lower zone first.
    DialogCase d(airtest::Sides{{"1", "2"}, {"3", "1"}, {"2", "0"}, {"3", "-1"}});
    // Only zone 2 is named here, with fluid 2, so the mark is expected in row 1, column 2. The
    // zones left out of the file start with fluid 1.
    d.fixture.write("FLUIDS.INP", "2\t2\r\n");
    // The fields are the connection, the distance and the area, in the order of the grid's
    // columns.
    d.fixture.write("ADVCONN.INP", "1 - 3\t2.5\t4\r\n");
    FluidAdvDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Fluids & Advection Connection"));
    auto* fluids = child<QTableWidget>(dialog, "FluidList");
    auto* adv = child<QTableWidget>(dialog, "AdvConnList");
    ASSERT_EQ(fluids->rowCount(), 3);
    ASSERT_EQ(adv->rowCount(), 2);
    EXPECT_EQ(fluids->horizontalHeaderItem(3)->text(), QStringLiteral("(Rock)"));
    EXPECT_EQ(text(fluids, 1, 2), "X");
    EXPECT_EQ(text(adv, 1, 0), "1 - 3");
    EXPECT_FALSE(child<QPushButton>(dialog, "Command3")->isEnabled());
    shelltest::saveScreenshot(dialog, "FluidAdv");

    // The signal is emitted directly, so no cell has to be laid out or hit by the mouse. Row 2 is
    // zone 3 and the column number is the fluid's number. A zone has one fluid, so the new mark
    // has to clear the one in column 1.
    emit fluids->cellClicked(2, 3);  // zone 3: rock
    EXPECT_EQ(text(fluids, 2, 3), "X");
    EXPECT_EQ(text(fluids, 2, 1), "");
    adv->setFocus();
    adv->setCurrentCell(1, 0);
    key(adv, Qt::Key_Home);  // the last column
    EXPECT_EQ(adv->currentColumn(), 2);
    // These events carry a key code and no text, so the grid has to go by the code. The 1 replaces
    // the loaded area 4, and the comma is entered as a decimal point: 1, comma, 5 gives "1.5".
    for (int k : {Qt::Key_1, Qt::Key_Comma, Qt::Key_5}) key(adv, k);
    EXPECT_EQ(text(adv, 1, 2), "1.5");
    key(adv, Qt::Key_Left);  // the table moves; the next digit replaces
    EXPECT_EQ(adv->currentColumn(), 1);
    // The distance held 2.5 from the file. The first digit after a move starts a new entry, so the
    // cell reads "7" and not "2.57".
    key(adv, Qt::Key_7);
    EXPECT_EQ(text(adv, 1, 1), "7");
    key(adv, Qt::Key_A);  // no effect
    EXPECT_EQ(text(adv, 1, 1), "7");
    EXPECT_EQ(text(adv, 1, 0), "1 - 3");

    // Escape asks; Cancel keeps the dialog, No closes without writing.
    dialog.show();
    // The answer has to be in place before the key is sent, because the question is asked and
    // answered while the event is being handled.
    d.prompter.answers = {Answer::Cancel};
    key(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(d.prompter.shown.size(), 1u);
    EXPECT_EQ(d.prompter.shown[0].title, "Save");
    d.prompter.answers = {Answer::No};
    // Closing the window asks the same question as Escape; with No as the answer the dialog goes
    // away.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    // The grid held 7 and 1.5 for this connection when the dialog closed, so the old 2.5 and 4
    // show that the edits were dropped.
    EXPECT_EQ(d.fixture.read("ADVCONN.INP"), "1 - 3\t2.5\t4\r\n");

    // A second dialog saves what OK finds valid.
    FluidAdvDialog again(d.context);
    // Starts again from the files as the fixture wrote them, without the first dialog's edits.
    ASSERT_TRUE(again.load());
    // Row 0, column 2 gives zone 1 fluid 2.
    emit child<QTableWidget>(again, "FluidList")->cellClicked(0, 2);
    child<QPushButton>(again, "Command1")->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // The file now has a line for each of the three zones, in zone order. Zone 3 was neither in
    // the old file nor clicked here and is written with fluid 1.
    EXPECT_EQ(d.fixture.read("FLUIDS.INP"), "1\t2\r\n2\t2\r\n3\t1\r\n");
}

// Enter in a value grid moves to the next cell and never presses OK: a
// half-filled table is not saved.
TEST(AirDialogs, EnterInAValueGridMovesOnAndDoesNotSave) {
    // Two zones with one side between them, so there is one connection row and the end of the grid
    // is soon reached. Neither input file exists yet, so any file found later must have been saved
    // by a dialog.
    DialogCase d(airtest::Sides{{"1", "2"}, {"2", "0"}, {"1", "0"}});
    FluidAdvDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    QApplication::processEvents();
    auto* adv = child<QTableWidget>(dialog, "AdvConnList");
    ASSERT_EQ(adv->rowCount(), 1);
    adv->setFocus();
    adv->setCurrentCell(0, 1);
    key(adv, Qt::Key_4);
    // A key event that a widget leaves unaccepted goes on to its parent, and a QDialog answers
    // Enter by pressing its default button. The grid therefore has to take the key itself, also
    // when it has no further cell to go to.
    key(adv, Qt::Key_Return);
    EXPECT_EQ(adv->currentColumn(), 2) << "Enter goes to the area";
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // tried. This one is pressed in the last cell, and the current cell stays there: the 7 typed
    // below lands in the area.
    key(adv, Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible());
    // The result of a QDialog is Rejected until something accepts it, so this holds as long as OK
    // has not gone through.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(d.fixture.has("ADVCONN.INP"));
    EXPECT_FALSE(d.fixture.has("FLUIDS.INP"));
    key(adv, Qt::Key_7);
    EXPECT_EQ(text(adv, 0, 1), "4");
    EXPECT_EQ(text(adv, 0, 2), "7") << "the cell Enter moved to takes a new entry";

    ForceVentDialog vent(d.context);
    ASSERT_TRUE(vent.load());
    vent.show();
    QApplication::processEvents();
    auto* grid = child<QTableWidget>(vent, "Grid1");
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    // A flow of 5 on a single row leaves a zone unbalanced, so if Enter did press OK, the balance
    // message would show up in the prompter.
    key(grid, Qt::Key_5);
    key(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_TRUE(vent.isVisible());
    // Both dialogs share this prompter, so an empty list also shows that the fluids dialog above
    // asked nothing.
    EXPECT_TRUE(d.prompter.shown.empty()) << "no balance check: OK was not pressed";
    EXPECT_FALSE(d.fixture.has("FORCEVEN.INP"));
}

// The dialog opens with the focus where the current cell is drawn, on the
// first distance: typed at once, the value lands there, Enter goes on to
// the area, and OK (reached by Tab) saves what was typed.
TEST(AirDialogs, FluidAdvOpensWithTheFocusOnTheDistanceItHighlights) {
    DialogCase d(airtest::Sides{{"1", "2"}, {"2", "0"}, {"1", "0"}});
    FluidAdvDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    auto* adv = child<QTableWidget>(dialog, "AdvConnList");
    // The focus has to be on the grid before any key is sent; the row and column checks below then
    // say which cell the typing will reach.
    EXPECT_EQ(shelltest::firstFocus(dialog), "AdvConnList");
    EXPECT_EQ(adv->currentRow(), 0);
    EXPECT_EQ(adv->currentColumn(), 1);
    shelltest::saveScreenshot(dialog, "FluidAdv-opening");
    // The keys are given to the dialog and not to the grid, so they reach the cell only if the
    // focus really is there. The text is kept as typed: "4.0" does not become "4".
    for (int k : {Qt::Key_4, Qt::Key_Period, Qt::Key_0}) shelltest::press(&dialog, k);
    shelltest::press(&dialog, Qt::Key_7, {}, Qt::AltModifier);  // a command, never typed
    // If the digit pressed with Alt had been taken as typing, the cell would read "4.07".
    EXPECT_EQ(text(adv, 0, 1), "4.0");
    shelltest::press(&dialog, Qt::Key_Return);
    EXPECT_EQ(adv->currentColumn(), 2) << "Enter goes on to the area";
    EXPECT_TRUE(dialog.isVisible());
    // A Qt table by default uses Tab to step through its own cells. Here Tab has to leave the
    // grid, or the keyboard could not get from the values to OK.
    shelltest::press(&dialog, Qt::Key_Tab);
    // Asserted, because the Space that follows acts on whatever widget has the focus.
    ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), "Command1");
    shelltest::press(&dialog, Qt::Key_Space);  // "&OK"
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The area was visited but never typed, and is saved as 0.
    EXPECT_EQ(d.fixture.read("ADVCONN.INP"), "1 - 2\t4.0\t0\r\n");
}

// A fluid is chosen by keyboard as by a click: Alt+F takes the focus into
// the fluid grid, the arrows go to the fluid's column, Space or Enter
// chooses it.
TEST(AirDialogs, FluidsAreChosenByKeys) {
    DialogCase d(airtest::Sides{{"1", "2"}, {"2", "0"}, {"1", "0"}});
    FluidAdvDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    // The name it returns is not needed here. The test calls no show() of its own and yet needs a
    // visible dialog with the focus in it for the keys below.
    shelltest::firstFocus(dialog);
    auto* fluids = child<QTableWidget>(dialog, "FluidList");
    shelltest::press(&dialog, Qt::Key_F, QStringLiteral("f"), Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), fluids);
    EXPECT_EQ(fluids->currentRow(), 0);
    EXPECT_EQ(fluids->currentColumn(), 1) << "the first zone's air";
    // Two steps right from the air in column 1 end on column 3, the rock.
    for (int k : {Qt::Key_Right, Qt::Key_Right}) shelltest::press(&dialog, k);
    shelltest::press(&dialog, Qt::Key_Space);  // zone 1: rock
    EXPECT_EQ(text(fluids, 0, 3), "X");
    EXPECT_EQ(text(fluids, 0, 1), "");
    // From zone 1's rock in column 3, Down goes to zone 2 in the same column and Left to column 2,
    // the water.
    for (int k : {Qt::Key_Down, Qt::Key_Left}) shelltest::press(&dialog, k);
    shelltest::press(&dialog, Qt::Key_Return);  // zone 2: water
    EXPECT_EQ(text(fluids, 1, 2), "X");
    EXPECT_TRUE(dialog.isVisible()) << "Enter chose and did not press OK";
    EXPECT_FALSE(d.fixture.has("FLUIDS.INP"));
    // As in the connection list, Tab leaves the grid instead of stepping to the next cell.
    shelltest::press(&dialog, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "AdvConnList");
    child<QPushButton>(dialog, "Command1")->click();
    // Each line is the zone and the column of its mark: zone 1 in column 3, zone 2 in column 2.
    // The distance nobody typed does not keep the fluids from being saved.
    EXPECT_EQ(d.fixture.read("FLUIDS.INP"), "1\t3\r\n2\t2\r\n");
}

// The flows in and out of a zone must cancel before OK writes anything. The test makes zone 2 fail
// that check, corrects the flow and saves from the same dialog.
TEST(AirDialogs, ForceVentTypesANegativeFlowAndRefusesAnUnbalancedZone) {
    DialogCase d(airtest::Sides{{"1", "2"}, {"1", "0"}, {"2", "0"}});
    ForceVentDialog dialog(d.context);
    ASSERT_TRUE(dialog.load());
    auto* grid = child<QTableWidget>(dialog, "Grid1");
    // Unlike the advection list, this grid also has rows for the sides to 0, so all three sides
    // are listed. Those rows put 0 first: the side given as 2, 0 reads "0 -> 2".
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(text(grid, 2, 0), "0 -> 2");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Flow (l/s)"));
    grid->setFocus();
    grid->setCurrentCell(2, 1);
    // The minus has to be accepted as the first key of a new entry, since a negative value
    // reverses the direction that the row names.
    for (int k : {Qt::Key_Minus, Qt::Key_1, Qt::Key_2, Qt::Key_Period, Qt::Key_5}) key(grid, k);
    EXPECT_EQ(text(grid, 2, 1), "-12.5");
    shelltest::saveScreenshot(dialog, "ForceVent");

    child<QPushButton>(dialog, "Command1")->click();
    ASSERT_EQ(d.prompter.shown.size(), 1u);
    EXPECT_EQ(d.prompter.shown[0].title, "NO BALANCE");
    // A flow of -12.5 on "0 -> 2" takes 12.5 out of zone 2 and no other row brings anything in.
    // The message gives that as 12.5 without the minus. Zone 1 has no flow and is not named, and
    // neither is side 0.
    EXPECT_EQ(d.prompter.shown[0].text, "Volume 2: 12.5\r");
    EXPECT_TRUE(dialog.isVisible());
    // The refusal keeps the dialog open and moves the current cell from row 2 to the first row.
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_FALSE(d.fixture.has("FORCEVEN.INP"));

    // The current cell is in row 0 after the refusal, so PageDown is needed to get back to the
    // last of the three rows. Delete and 0 then turn the -12.5 into 0, which balances zone 2.
    key(grid, Qt::Key_PageDown);
    key(grid, Qt::Key_Delete);
    key(grid, Qt::Key_0);
    child<QPushButton>(dialog, "Command1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The lines follow the rows of the grid, each with its two sides and the flow. Rows in which
    // nothing was typed are saved with 0.
    EXPECT_EQ(d.fixture.read("FORCEVEN.INP"), "1\t2\t0\r\n0\t1\t0\r\n0\t2\t0\r\n");
}

TEST(AirDialogs, MoveClimaticFilesListsAFolderAndCopiesItsClimateFiles) {
    // A case without any sides will do, since the import works on folders alone.
    DialogCase d(airtest::Sides{});
    // Three spellings of the ending and one file of another kind. They lie one folder below the
    // start, so the folder list first shows only ".." and "2024".
    for (const char* name : {"Lund.cli", "Kiruna.CLI", "Visby.Cli", "notes.txt"})
        sitetest::CaseFixture::write(d.fixture.base() / "downloads" / "2024" / name, "C0\r\n");
    ClimateImportDialog dialog(d.context, d.fixture.base() / "downloads");
    auto* dirs = child<QListWidget>(dialog, "Dir1");
    ASSERT_EQ(dirs->count(), 2);
    EXPECT_EQ(dirs->item(0)->text(), QStringLiteral(".."));
    // Item 0 is the way up, so item 1 is the folder "2024". Opening it must refresh both the file
    // list and the path shown.
    emit dirs->itemDoubleClicked(dirs->item(1));
    auto* files = child<QListWidget>(dialog, "File1");
    EXPECT_EQ(files->count(), 3);
    EXPECT_EQ(child<QLineEdit>(dialog, "Selecteddirectory")->text().toStdString(),
              (d.fixture.base() / "downloads" / "2024").string());
    shelltest::saveScreenshot(dialog, "MoveClimaticFiles");

    child<QPushButton>(dialog, "Copy")->click();
    // None of the names is in the climate folder yet, so no question about replacing comes up and
    // the last message is the report.
    EXPECT_EQ(d.prompter.shown.back().title, "Move message");
    // The copy keeps the letter case of the source's name.
    EXPECT_TRUE(std::filesystem::exists(d.fixture.climateFolder() / "Visby.Cli"));
    EXPECT_FALSE(std::filesystem::exists(d.fixture.climateFolder() / "notes.txt"));
    EXPECT_TRUE(dialog.isVisible());  // further folders can be imported
}

TEST(AirDialogs, ResultsShowsTheCurrentCaseAndOpensAClickedFile) {
    DialogCase d(airtest::Sides{});
    // The fixture's own case is case1, the second entry, so the dialog has to open on row 1 and
    // not on the first case.
    sitetest::CaseFixture::write(d.fixture.projectDir() / "CASES.LIB",
                                 "case0 - a base case\r\ncase1 - The case\r\n");
    // Two files of each kind, with the endings in both letter cases. The decimal comma in the
    // contents makes it possible to tell the file that is opened from the original.
    for (const char* name : {"Vol_load.txt", "MonthlySummary.TXT", "Zqv.lis", "Znod.LIS"})
        d.fixture.write(name, "1,5\r\n");
    // Declared before the dialog that is given it, so it is destroyed only after the dialog.
    ListingCopies copies;
    ResultsDialog dialog(d.context, copies);
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TextFiles - Project : proj"));
    auto* cases = child<QListWidget>(dialog, "CaseList");
    EXPECT_EQ(cases->currentRow(), 1);
    auto* files = child<QListWidget>(dialog, "File1");
    ASSERT_EQ(files->count(), 2);
    // The names come sorted and not in the order they were written: MonthlySummary before
    // Vol_load.
    EXPECT_EQ(files->item(0)->text(), QStringLiteral("MonthlySummary.TXT"));
    EXPECT_TRUE(child<QRadioButton>(dialog, "Option1(1)")->isChecked());
    // The dialog has not been shown by the test, and isVisible() is false for every child of a
    // hidden window. isVisibleTo() tells whether the list would appear once the dialog does.
    EXPECT_FALSE(child<QListWidget>(dialog, "TypeList")->isVisibleTo(&dialog));
    shelltest::saveScreenshot(dialog, "Results");

    // Switches the list from the .txt files to the .lis files. Znod comes before Zqv, so Zqv.lis
    // is item 1.
    child<QRadioButton>(dialog, "Option1(0)")->click();
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(1)->text(), QStringLiteral("Zqv.lis"));
    emit files->itemClicked(files->item(1));
    ASSERT_EQ(d.opened.size(), 1u);
    // The desktop is handed a copy in which the comma has become a point, 1,5 to 1.5. The result
    // file in the case, read next, must stay as it was.
    EXPECT_EQ(sitetest::CaseFixture::read(d.opened[0]), "1.5\r\n");
    EXPECT_EQ(d.fixture.read("Zqv.lis"), "1,5\r\n");

    // No files were written for case0, so the list has to empty and not keep those of case1.
    cases->setCurrentRow(0);
    EXPECT_EQ(files->count(), 0);
    key(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The keyboard's road to a result file: the arrows move through the files
// and open none (each would start an outside program), Enter opens the one
// highlighted, and the arrows in the case list show that case's files.
TEST(AirDialogs, ResultsOpensTheHighlightedFileByEnter) {
    DialogCase d(airtest::Sides{});
    sitetest::CaseFixture::write(d.fixture.projectDir() / "CASES.LIB",
                                 "case0 - a base case\r\ncase1 - The case\r\n");
    for (const char* name : {"Vol_load.txt", "MonthlySummary.TXT"}) d.fixture.write(name, "1\r\n");
    // A single file under another name in case0 shows whose files the list holds once the case
    // changes.
    sitetest::CaseFixture::write(d.fixture.projectDir() / "case0" / "Air_flows.TXT", "2\r\n");
    ListingCopies copies;
    ResultsDialog dialog(d.context, copies);
    ASSERT_TRUE(dialog.load());
    shelltest::showActive(dialog);
    auto* files = child<QListWidget>(dialog, "File1");
    ASSERT_EQ(files->count(), 2);
    files->setFocus();
    // The highlight is on row 0 when the focus arrives, so one Down brings it to row 1.
    shelltest::press(files, Qt::Key_Down);
    EXPECT_TRUE(d.opened.empty()) << "moving the highlight opens nothing";
    EXPECT_EQ(files->currentRow(), 1);
    shelltest::press(files, Qt::Key_Return);
    ASSERT_EQ(d.opened.size(), 1u);
    // Only the file name is compared, because the path opened may be that of a copy. In the sorted
    // list row 1 is Vol_load.txt.
    EXPECT_EQ(fs::path(d.opened[0]).filename(), "Vol_load.txt");
    shelltest::press(files, Qt::Key_Up);
    // The keypad's Enter is a key of its own in Qt and has to open a file as Key_Return does. The
    // count of two below also shows that the Up before it opened nothing.
    shelltest::press(files, Qt::Key_Enter, {}, Qt::KeypadModifier);
    ASSERT_EQ(d.opened.size(), 2u);
    EXPECT_EQ(fs::path(d.opened[1]).filename(), "MonthlySummary.TXT");
    EXPECT_TRUE(dialog.isVisible());

    auto* cases = child<QListWidget>(dialog, "CaseList");
    cases->setFocus();
    // Moves from case1 in row 1 to case0 in row 0. In this list the arrow takes effect at once,
    // without Enter.
    shelltest::press(cases, Qt::Key_Up);
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), QStringLiteral("Air_flows.TXT"));
}

// In the import's folder list Enter opens the folder highlighted.
TEST(AirDialogs, MoveClimaticFilesOpensAFolderByEnter) {
    DialogCase d(airtest::Sides{});
    sitetest::CaseFixture::write(d.fixture.base() / "downloads" / "2024" / "Lund.cli", "C0\r\n");
    ClimateImportDialog dialog(d.context, d.fixture.base() / "downloads");
    shelltest::showActive(dialog);
    auto* dirs = child<QListWidget>(dialog, "Dir1");
    dirs->setFocus();
    shelltest::press(dirs, Qt::Key_Down);
    // Asserted, because Enter on row 0 would open ".." and lead out of the start folder.
    ASSERT_EQ(dirs->currentRow(), 1);
    shelltest::press(dirs, Qt::Key_Return);
    EXPECT_EQ(child<QLineEdit>(dialog, "Selecteddirectory")->text().toStdString(),
              (d.fixture.base() / "downloads" / "2024").string());
    // The folder's only climate file is listed, so Enter opened the folder and did more than
    // change the path shown.
    EXPECT_EQ(child<QListWidget>(dialog, "File1")->count(), 1);
    EXPECT_TRUE(dialog.isVisible());
}

// Checks only that each of the four menu entries, looked up by its designer name, has a command
// behind it; none of the commands is run.
TEST(AirDialogs, TheMainWindowOffersTheFourCommands) {
    DialogCase d(airtest::Sides{});
    shell::MainWindow window(d.context);
    connectSiteCommands(window, d.context);
    for (const char* name :
         {"M_FluidAdvConn", "M_ForcedVent", "M_Copyclimaticdatafiles", "M_Textfiles"})
        EXPECT_TRUE(window.menus().isConnected(name)) << name;
}

// The keyboard in every editor of the site and the air: the first input has
// the focus, and Tab follows the layout (the general parameters' IR options
// come first, the site editor's climate lists before its right-hand column).
TEST(AirDialogs, TheFirstInputHasTheFocusAndTabFollowsTheLayout) {
    // Three zones with two connections, so that the dialogs that need zones have something to load
    // and the grids have rows to put the focus on.
    DialogCase d(airtest::Sides{{"1", "2"}, {"3", "1"}, {"2", "0"}, {"3", "-1"}});
    sitetest::CaseFixture::write(d.fixture.projectDir() / "CASES.LIB", "case1 - The case\r\n");
    using V = std::vector<std::string>;
    {
        // Each dialog lives in a block of its own, so it is gone before the next one takes the
        // focus.
        SiteDialog x(d.context);
        ASSERT_TRUE(x.load());
        shelltest::expectKeyboard(
            x, "Latitude", V{"Latitude", "Longitude", "Timem",    "Rotation", "FDYear",  "FDMonth",
                             "FDDay",    "LDYear",    "LDMonth",  "LDDay",    "Climate", "Dir1",
                             "File1",    "Option1",   "Option2",  "Option3",  "Option4", "T_T",
                             "Wind",     "Command4",  "Command1", "Command2", "Command3"});
    }
    {
        GenParsDialog x(d.context);
        ASSERT_TRUE(x.load());
        // The widget with the first focus need not head the Tab order: here the focus starts on
        // Reflect while the order begins with Option1(0). Inter is not in the list because it is
        // disabled until Option3 is chosen, and Tab passes over disabled widgets.
        shelltest::expectKeyboard(
            x, "Reflect",
            V{"Option1(0)", "Option1(1)", "Reflect", "RSoil", "Exter", "Option2", "Option3",
              "Loops", "Command1", "Command2", "Command3"});
    }
    {
        OutputDialog x(d.context);
        ASSERT_TRUE(x.load());
        // Only the output type and the buttons are stops; no check box from the frames below them
        // is in the list as the dialog loads.
        shelltest::expectKeyboard(
            x, "Option3D1(0)",
            V{"Option3D1(0)", "Option3D1(1)", "Option3D1(2)", "Command1", "Command2", "Command3"});
    }
    {
        // The focus starts where the current cell is drawn: the first distance.
        FluidAdvDialog x(d.context);
        ASSERT_TRUE(x.load());
        // Command3 is disabled in this dialog after loading, so it is no stop.
        shelltest::expectKeyboard(x, "AdvConnList",
                                  V{"FluidList", "AdvConnList", "Command1", "Command2"});
    }
    {
        ForceVentDialog x(d.context);
        ASSERT_TRUE(x.load());
        shelltest::expectKeyboard(x, "Grid1", V{"Grid1", "Command1", "Command2"});
    }
    {
        // This dialog has no load() to check: the folder to start from is given to the
        // constructor.
        ClimateImportDialog x(d.context, d.fixture.base());
        shelltest::expectKeyboard(x, "Dir1",
                                  V{"Dir1", "File1", "Selecteddirectory", "Copy", "Help", "Ok"});
    }
    {
        ListingCopies copies;
        ResultsDialog x(d.context, copies);
        ASSERT_TRUE(x.load());
        // TypeList is hidden after loading and therefore missing here. File1 is a stop even though
        // no result files were written.
        shelltest::expectKeyboard(
            x, "CaseList",
            V{"CaseList", "Option1(0)", "Option1(1)", "File1", "Command3", "Command1"});
    }
}
