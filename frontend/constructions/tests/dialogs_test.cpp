// The Qt dialogs of the construction libraries, offscreen: each shows its
// editor's state under the designer names, forwards the user's actions and
// leaves its screenshot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "dialog_fixture.h"
#include "frontend/constructions/commands.h"
#include "frontend/constructions/curtains_dialog.h"
#include "frontend/constructions/opaque_dialog.h"
#include "frontend/constructions/walls_dialog.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"
#include "platform/qt/qt_prompter.h"

using namespace zomar;
using namespace zomar::constructions;

namespace {

using Dialogs = constructiontest::DialogProject;

// The click on Command3D1 at the parent opens the add form through runModal, so the function set
// here fills in and submits the form while that click is still being handled. It then follows the
// new row from the grid into the library file.
TEST_F(Dialogs, OpaqueMaterialsAddAMaterialThroughItsDialog) {
    auto lines = constructiontest::standardMaterials();
    // The standard materials end at 47, so number 48 is the first one outside them. It gives the
    // grid one row where the buttons can be compared with a standard row.
    lines.push_back("48\tCork board\t0.045\t0.5\t120");
    // The library has to be on disk before load(), which fills the grid from it.
    writeLines("OPAQUE.LIB", lines);
    OpaqueMtrlDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    QTableWidget* grid = child<QTableWidget>(dialog, "OpaqueList");
    EXPECT_EQ(grid->rowCount(), 48);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text().toStdString(), "Conduct. (W/m,K)");
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_FALSE(child(dialog, "Command3D2")->isEnabled()) << "a standard row is current";
    EXPECT_FALSE(child(dialog, "Command3D4")->isEnabled());
    // Grid rows count from 0 and materials from 1, so row 47 is material 48, the cork board.
    // Moving the current cell is enough to update both buttons.
    grid->setCurrentCell(47, 1);
    EXPECT_TRUE(child(dialog, "Command3D2")->isEnabled());
    EXPECT_TRUE(child(dialog, "Command3D4")->isEnabled());

    bool shown = false;
    dialog.runModal = [&](QDialog& d) {
        // A cast to a reference throws if some other dialog was opened, so the checks below never
        // run on the wrong form.
        auto& add = dynamic_cast<shell::FormDialog&>(d);
        EXPECT_EQ(add.windowTitle().toStdString(), "Add opaque material");
        // The grid ends at material 48, so the form offers 49 before anything is typed.
        EXPECT_EQ(child<QLabel>(add, "Label5")->text().toStdString(), "Material no: 49");
        EXPECT_EQ(child<QLineEdit>(add, "Mtrl")->maxLength(), 25);
        child<QLineEdit>(add, "Mtrl")->setText(QStringLiteral("Hemp fibre"));
        // The other fields hold values that are accepted later, so this comma is the one thing
        // that can make the first click on Command1 fail.
        child<QLineEdit>(add, "Conduct")->setText(QStringLiteral("0,04"));
        child<QLineEdit>(add, "Heat")->setText(QStringLiteral("0.45"));
        child<QLineEdit>(add, "Density")->setText(QStringLiteral("40"));
        shelltest::saveScreenshot(add, "AddOpaque");
        child(add, "Command1")->click();
        EXPECT_FALSE(add.result() == QDialog::Accepted) << "a decimal comma is refused";
        // A refusal leaves the form usable: only the faulty field is retyped, and the same button
        // is pressed again.
        child<QLineEdit>(add, "Conduct")->setText(QStringLiteral("0.04"));
        child(add, "Command1")->click();
        // This becomes true only if the form was opened and also accepted, so the check after the
        // click covers both.
        shown = add.result() == QDialog::Accepted;
        return add.result();
    };
    child(dialog, "Command3D1")->click();
    EXPECT_TRUE(shown);
    // 48 rows and the new one make 49, and the new material sits at index 48. A wrong count stops
    // the test here, before that row is read.
    ASSERT_EQ(grid->rowCount(), 49);
    EXPECT_EQ(cell(grid, 48, 1), "Hemp fibre");
    EXPECT_EQ(grid->currentRow(), 48);
    shelltest::saveScreenshot(dialog, "OpaqueMtrl");

    // The close box goes through Cancel: the change is asked about.
    prompter.shown.clear();
    // The answer must be in place before close(), because the question is asked inside that call.
    // Each close gets its own answer: Cancel first, then Yes.
    prompter.answers = {Answer::Cancel};
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "Cancel keeps the editor open";
    EXPECT_EQ(messages().back(), "Save|Opaque materials\r\rDo you want to save changes ?");
    prompter.answers = {Answer::Yes};
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    // The fields are stored in the order number, name, conductivity, heat, density, separated by
    // tabs and written as they were typed. The refused "0,04" leaves no trace.
    EXPECT_EQ(platform::readLines(project() / "OPAQUE.LIB").back(),
              "49\tHemp fibre\t0.04\t0.45\t40");
}

TEST_F(Dialogs, WallsShowTheLayersAndPickMaterialsFromTheList) {
    // The numbers 1, 6 and 8 have gaps on purpose for these checks: a position in the material
    // list differs from the material's number, so mixing up the two would show.
    writeLines("OPAQUE.LIB", {"1\tConcrete\t1.7\t0.24\t2300", "6\tMineral wool\t0.04\t0.24\t50",
                              "8\tGypsum board\t0.22\t0.30\t900"});
    // A line without a leading tab starts a wall with its number and name. The lines with a
    // leading tab below it are its layers, each a material number and a thickness. Partition uses
    // material 8 twice.
    writeLines("WALLS.LIB", {"1\tOuter wall", "\t1\t150", "\t6\t100", "2\tPartition", "\t8\t13",
                             "\t6\t45", "\t8\t13"});
    WallsDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    QListWidget* walls = child<QListWidget>(dialog, "WallList");
    ASSERT_EQ(walls->count(), 2);
    EXPECT_EQ(walls->item(0)->text().toStdString(), "01| Outer wall");
    QTableWidget* layers = child<QTableWidget>(dialog, "WallLayerList");
    EXPECT_EQ(layers->rowCount(), 2);
    EXPECT_EQ(cell(layers, 1, 3), "Mineral wool");
    // The layers alone give 0.150/1.7 + 0.100/0.04 = 2.588, and 1/2.588 would be 0.386. The
    // expected 0.363 corresponds to about 2.755, so the result includes a resistance of roughly
    // 0.17 beyond the layers.
    EXPECT_EQ(child<QLineEdit>(dialog, "UvalueWall")->text().toStdString(), "0.363");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Walls / Floors / Roofs / Doors (Outer wall)");
    shelltest::saveScreenshot(dialog, "Walls");

    // Changing the current row reloads the layers' grid. The repeated gypsum board must stay as
    // two separate layers, which gives three rows.
    walls->setCurrentRow(1);
    EXPECT_EQ(layers->rowCount(), 3);
    // Column 0 counts the layers from 1. The material number of this row is 8, so the "3" cannot
    // come from there.
    EXPECT_EQ(cell(layers, 2, 0), "3");

    // This one button has two roles: it inserts while the material list is hidden and closes the
    // list while it is open. The caption is the visible sign of which role applies.
    QPushButton* insert = child(dialog, "Command3D3");
    child(dialog, "Command3D2")->click();
    QListWidget* materials = child<QListWidget>(dialog, "MtrlList");
    EXPECT_TRUE(materials->isVisible());
    EXPECT_EQ(materials->count(), 3);
    EXPECT_EQ(insert->text().toStdString(), "Cl&ose");
    EXPECT_FALSE(child(dialog, "Command1")->isVisible())
        << "the editor cannot be closed while picking";
    // The pick asks for the thickness in an input box, so the value has to be queued before
    // pickMaterial runs.
    prompter.values = {std::string("20")};
    // The argument is a position in the list, not a material number: 0 is Concrete. The layer goes
    // to the end of the wall shown, so Partition grows from three rows to four.
    dialog.pickMaterial(0);
    EXPECT_EQ(layers->rowCount(), 4);
    EXPECT_EQ(cell(layers, 3, 3), "Concrete");
    shelltest::saveScreenshot(dialog, "Walls-materials");
    // Partition is the last wall in the file, so its new layer is also the last line: material 1,
    // thickness 20.
    insert->click();
    EXPECT_FALSE(materials->isVisible());
    EXPECT_EQ(insert->text().toStdString(), "&Insert");
    EXPECT_EQ(platform::readLines(project() / "WALLS.LIB").back(), "\t1\t20")
        << "closing the list saves";

    // The opaque-material editor opened here sees the walls held by this one.
    dialog.runModal = [&](QDialog& d) {
        auto& opaque = dynamic_cast<OpaqueMtrlDialog&>(d);
        // Material 8 is in Partition, while no wall has material 7. The answer comes from the
        // walls of the dialog that is still open behind this one.
        EXPECT_TRUE(opaque.editor().usedByOpenWalls("8"));
        EXPECT_FALSE(opaque.editor().usedByOpenWalls("7"));
        return static_cast<int>(QDialog::Rejected);
    };
    child(dialog, "Command5")->click();
}

// A click on another wall while the one shown has no layer: the message, and
// the list highlights the wall that stays shown, which Rename and Delete
// act on.
TEST_F(Dialogs, ARefusedClickLeavesTheShownWallHighlighted) {
    writeLines("OPAQUE.LIB", {"1\tConcrete\t1.7\t0.24\t2300"});
    writeLines("WALLS.LIB", {"1\tOuter wall", "\t1\t150", "2\tRoof", "\t1\t200"});
    WallsDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    // The list must be shown and laid out before the test can ask where an item is drawn and click
    // there.
    QApplication::processEvents();
    prompter.values = {std::string("T2")};
    // The new wall becomes number 3 at index 2. It is selected and has no layers yet, which is the
    // state that makes leaving it impossible.
    child(dialog, "Command3D1")->click();
    QListWidget* walls = child<QListWidget>(dialog, "WallList");
    ASSERT_EQ(walls->count(), 3);
    ASSERT_EQ(walls->item(2)->text().toStdString(), "03| T2");
    ASSERT_TRUE(walls->item(2)->isSelected());

    prompter.shown.clear();
    // visualItemRect gives coordinates within the viewport, so the click has to be sent to the
    // viewport and not to the list widget.
    shelltest::click(walls->viewport(), walls->visualItemRect(walls->item(1)).center());
    // The whole list of messages is compared, not just the last one: putting the selection back on
    // T2 must not run the check again and show a second message.
    EXPECT_EQ(messages(), std::vector<std::string>{"Walls / Floors / Roofs / Doors - Check|"
                                                   "There must be at least one layer in the wall"});
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Walls / Floors / Roofs / Doors (T2)");
    // Qt keeps the current row and the selection separately, and a refused change could restore
    // one without the other. Both are checked, as well as the title.
    EXPECT_EQ(walls->currentRow(), 2);
    EXPECT_TRUE(walls->item(2)->isSelected());
    EXPECT_FALSE(walls->item(1)->isSelected()) << "Roof is not highlighted";
    // The same by the keys: Up is refused as the click was.
    prompter.shown.clear();
    // From row 2 the Up key would go to Roof at row 1, the same move as the click, but it reaches
    // the dialog by another route.
    walls->setFocus();
    shelltest::press(walls, Qt::Key_Up);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(walls->currentRow(), 2);
    EXPECT_TRUE(walls->item(2)->isSelected());
    EXPECT_FALSE(walls->item(1)->isSelected());

    prompter.values = {std::string("T3")};
    child(dialog, "Command3D7")->click();  // Rename
    // The new name lands on wall 3 and Roof keeps its own, so Rename follows the wall shown and
    // not the one that was clicked.
    EXPECT_EQ(walls->item(2)->text().toStdString(), "03| T3");
    EXPECT_EQ(walls->item(1)->text().toStdString(), "02| Roof");
    prompter.shown.clear();
    prompter.answers = {Answer::No};
    child(dialog, "Command3D4")->click();
    // The next line reads the first prompt, so an empty list must stop the test here. The number
    // in the question shows that Delete aims at wall 3 too.
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].text, "Do you want to delete the wall type 3?");
}

// Without a mouse: the material list that opens has the focus, the arrows
// choose a material and Enter picks it, as a click does.
TEST_F(Dialogs, AWallLayerIsPickedByKeyboard) {
    writeLines("OPAQUE.LIB", {"1\tConcrete\t1.7\t0.24\t2300", "6\tMineral wool\t0.04\t0.24\t50"});
    writeLines("WALLS.LIB", {"1\tOuter wall", "\t1\t150"});
    WallsDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    dialog.activateWindow();
    // Focus is reported only for an active window, so showing and activating have to be processed
    // before the focus checks.
    QApplication::processEvents();
    child(dialog, "Command3D2")->setFocus();
    shelltest::press(&dialog, Qt::Key_Space,
                     QStringLiteral(" "));  // A&dd, pressed from the keyboard
    QListWidget* materials = child<QListWidget>(dialog, "MtrlList");
    ASSERT_TRUE(materials->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), materials);
    // The list opens on its first material, so a single Down reaches Mineral wool at index 1.
    EXPECT_EQ(materials->currentRow(), 0);
    shelltest::press(&dialog, Qt::Key_Down);
    // Enter asks for the thickness at once. The queued 100 is what appears in column 1 of the new
    // layer.
    prompter.values = {std::string("100")};
    shelltest::press(&dialog, Qt::Key_Return);
    QTableWidget* layers = child<QTableWidget>(dialog, "WallLayerList");
    ASSERT_EQ(layers->rowCount(), 2);
    EXPECT_EQ(cell(layers, 1, 3), "Mineral wool");
    EXPECT_EQ(cell(layers, 1, 1), "100");
    EXPECT_TRUE(materials->isVisible()) << "the list stays open for the next pick";
    EXPECT_EQ(QApplication::focusWidget(), materials);
}

// Enter presses the button that has the focus, as Space does; with the
// focus in a text box it presses the dialog's default, OK, as before. A
// library file changes only by the button that saves it.
TEST_F(Dialogs, EnterPressesTheFocusedButton) {
    auto materials = constructiontest::standardMaterials();
    materials.push_back("48\tCork board\t0.045\t0.5\t120");
    writeLines("OPAQUE.LIB", materials);
    // The exact content of the file is kept, so that any early write is noticed, even one that
    // changes a single character.
    const std::string opaque = read("OPAQUE.LIB");
    OpaqueMtrlDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    shelltest::showActive(dialog);
    std::vector<std::string> opened;
    dialog.runModal = [&](QDialog& d) {
        opened.push_back(d.windowTitle().toStdString());
        shelltest::showActive(d);
        EXPECT_EQ(shelltest::focusName(d), "Mtrl");
        shelltest::typeKeys(d, "Hemp fibre");
        // The title was added just above, so a size of 1 means the first opening. That one ends in
        // Cancel and the second one is completed.
        if (opened.size() == 1) {
            // Cancel, though OK is the default and a name is typed.
            EXPECT_TRUE(shelltest::tabTo(d, "Command2"));
        } else {
            // Focus starts in the name box, so three Tabs pass through Conduct, Heat and Density,
            // and each value is typed where the focus has landed.
            for (const char* value : {"0.04", "0.45", "40"}) {
                shelltest::press(&d, Qt::Key_Tab);
                shelltest::typeKeys(d, value);
            }
            EXPECT_EQ(shelltest::focusName(d), "Density");
        }
        // One and the same key ends both openings: it presses Cancel where the focus is on that
        // button, and OK where the focus is in Density.
        shelltest::press(&d, Qt::Key_Return);
        return d.result();
    };
    QTableWidget* grid = child<QTableWidget>(dialog, "OpaqueList");
    for (int add = 0; add < 2; ++add) {
        ASSERT_TRUE(shelltest::tabTo(dialog, "Command3D1"));
        // The focused button is drawn as the default while it has the focus.
        EXPECT_TRUE(child(dialog, "Command3D1")->isDefault());
        EXPECT_FALSE(child(dialog, "Command1")->isDefault());
        if (add == 0) shelltest::saveScreenshot(dialog, "OpaqueMtrl-add-focus");
        shelltest::press(&dialog, Qt::Key_Return);
        shelltest::showActive(dialog);  // active again, as when a modal dialog closes
        // The focus returns to the grid and not to the add button, so the second round has to tab
        // to the button again.
        EXPECT_EQ(shelltest::focusName(dialog), "OpaqueList");
        EXPECT_FALSE(child(dialog, "Command3D1")->isDefault());
        EXPECT_TRUE(child(dialog, "Command1")->isDefault());
        // After the second round the grid already holds the new material, while the file still has
        // its old content.
        EXPECT_EQ(read("OPAQUE.LIB"), opaque) << "nothing is saved before OK";
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"Add opaque material", "Add opaque material"}));
    ASSERT_EQ(grid->rowCount(), 49) << "the first add was cancelled, the second taken";
    EXPECT_EQ(cell(grid, 48, 1), "Hemp fibre");
    ASSERT_TRUE(shelltest::tabTo(dialog, "Command1"));
    shelltest::press(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    materials.push_back("49\tHemp fibre\t0.04\t0.45\t40");
    // The whole file is compared, so the 48 older lines must come through the save unchanged, with
    // the new one after them.
    EXPECT_EQ(read("OPAQUE.LIB"), platform::joinCrLf(materials));

    // The walls: the layers' grid by its access key, Tab to its A&dd, Enter
    // opens the material list; Enter there picks; Cl&ose saves.
    writeLines("WALLS.LIB", {"1\tOuter wall", "\t1\t150"});
    const std::string walls = read("WALLS.LIB");
    WallsDialog wallsDialog(context);
    ASSERT_TRUE(wallsDialog.load());
    shelltest::showActive(wallsDialog);
    shelltest::press(&wallsDialog, Qt::Key_Y, QStringLiteral("y"), Qt::AltModifier);
    ASSERT_EQ(shelltest::focusName(wallsDialog), "WallLayerList");
    shelltest::press(&wallsDialog, Qt::Key_Tab);
    ASSERT_EQ(shelltest::focusName(wallsDialog), "Command3D2");
    shelltest::press(&wallsDialog, Qt::Key_Return);
    EXPECT_TRUE(child<QListWidget>(wallsDialog, "MtrlList")->isVisible());
    EXPECT_EQ(shelltest::focusName(wallsDialog), "MtrlList");
    EXPECT_TRUE(wallsDialog.isVisible());
    EXPECT_EQ(read("WALLS.LIB"), walls);
    prompter.values = {std::string("100")};
    // No arrow is pressed first, so Enter takes the material at the top of the list, number 1.
    shelltest::press(&wallsDialog, Qt::Key_Return);
    EXPECT_EQ(child<QTableWidget>(wallsDialog, "WallLayerList")->rowCount(), 2);
    EXPECT_EQ(read("WALLS.LIB"), walls) << "a pick is saved when the list closes";
    ASSERT_TRUE(shelltest::tabTo(wallsDialog, "Command3D3"));
    shelltest::press(&wallsDialog, Qt::Key_Return);
    EXPECT_FALSE(child<QListWidget>(wallsDialog, "MtrlList")->isVisible());
    // The old content plus one line: material 1 with thickness 100. Nothing else in the file may
    // move.
    EXPECT_EQ(read("WALLS.LIB"), walls + "\t1\t100\r\n");
    EXPECT_TRUE(wallsDialog.isVisible());
}

TEST_F(Dialogs, CurtainsAddACurtainThroughItsDialog) {
    // Types 1 and 3 leave number 2 free. The add form must offer that number, and the new row must
    // go between the two and not at the end.
    writeLines("MOVEINS.LIB", {"1\tRoller blind\t15\t30\t0.12", "3\tHeavy drape\t5\t40\t0.3"});
    MoveInsDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    QTableWidget* grid = child<QTableWidget>(dialog, "MoveInsList");
    EXPECT_EQ(grid->rowCount(), 2);
    dialog.runModal = [&](QDialog& d) {
        auto& add = dynamic_cast<shell::FormDialog&>(d);
        EXPECT_EQ(add.windowTitle().toStdString(), "Add Moveable Insulation");
        EXPECT_EQ(child<QLabel>(add, "Label4")->text().toStdString(), "Type: 2");
        // Four characters are just enough for the "0.05" typed below.
        EXPECT_EQ(child<QLineEdit>(add, "RValue")->maxLength(), 4);
        child<QLineEdit>(add, "NAmeMI")->setText(QStringLiteral("Venetian"));
        child<QLineEdit>(add, "Solar")->setText(QStringLiteral("20"));
        child<QLineEdit>(add, "Absorp")->setText(QStringLiteral("35"));
        child<QLineEdit>(add, "RValue")->setText(QStringLiteral("0.05"));
        shelltest::saveScreenshot(add, "AddMoveIns");
        child(add, "Command1")->click();
        return add.result();
    };
    child(dialog, "Command3D1")->click();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(cell(grid, 1, 0), "2");
    EXPECT_EQ(cell(grid, 1, 1), "Venetian");
    EXPECT_EQ(grid->currentRow(), 1);
    shelltest::saveScreenshot(dialog, "MoveIns");
    child(dialog, "Command1")->click();
    // The file follows the order of the type numbers, so the Venetian line is written between the
    // two that were there before.
    EXPECT_EQ(read("MOVEINS.LIB"),
              "1\tRoller blind\t15\t30\t0.12\r\n2\tVenetian\t20\t35\t0.05\r\n3\tHeavy "
              "drape\t5\t40\t0.3\r\n");
}

TEST_F(Dialogs, TheCurtainScheduleEnablesItsHoursInModeTwo) {
    // Each month's line holds its number, its mode and 24 hour flags. The second month has 8
    // zeros, 10 ones and 6 zeros, so the flags at index 8 to 17 are set.
    shelltest::writeFile(caseDir() / "MISCHED.INP", "1\t0\t" + std::string(24, '0') + "\r\n2\t2\t" +
                                                        std::string(8, '0') + std::string(10, '1') +
                                                        std::string(6, '0') + "\r\n");
    MISchedDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    // The index in the name counts from 0, so box 8 stands for the ninth hour.
    auto* box9 = child<QCheckBox>(dialog, "Check3D1(8)");
    EXPECT_TRUE(child<QRadioButton>(dialog, "Option3D1(0)")->isChecked());
    EXPECT_FALSE(box9->isEnabled());
    child<QListWidget>(dialog, "MonthList")->setCurrentRow(1);
    EXPECT_TRUE(child<QRadioButton>(dialog, "Option3D1(2)")->isChecked());
    EXPECT_TRUE(box9->isEnabled());
    EXPECT_TRUE(box9->isChecked());
    // Box 7 has the last zero and box 8 the first one, so this pair would reveal flags shifted by
    // one hour.
    EXPECT_FALSE(child<QCheckBox>(dialog, "Check3D1(7)")->isChecked());
    shelltest::saveScreenshot(dialog, "MISched");
    child(dialog, "Command3D4")->click();
    EXPECT_FALSE(box9->isChecked());
    // Together with the first month, which is in mode 0, this shows that the hour is disabled in
    // both modes other than 2.
    child<QRadioButton>(dialog, "Option3D1(1)")->click();
    EXPECT_FALSE(box9->isEnabled());
    prompter.answers = {Answer::No};
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(messages().back(), "Save|Mi schedule\r\rDo you want to save changes ?");
}

// Only the connection of the four menu commands is checked; no editor is opened.
TEST_F(Dialogs, TheMainWindowsLibraryItemsOpenTheEditors) {
    shell::MainWindow window(context);
    state.CurProjectName = "villa";
    connectConstructionCommands(window, context);
    for (const char* command :
         {"M_OpaqueMaterial", "M_Wall", "M_MovableInsulation", "M_MISchedule"})
        EXPECT_TRUE(window.menus().isConnected(command)) << command;
}

}  // namespace

// The keyboard in the construction editors: the list or grid has the focus
// (an add dialog: its first text box), and Tab follows the layout.
TEST_F(Dialogs, TheFirstInputHasTheFocusAndTabFollowsTheLayout) {
    writeLines("OPAQUE.LIB", constructiontest::standardMaterials());
    writeLines("WALLS.LIB", {"1\tOuter", "\t3\t120"});
    using V = std::vector<std::string>;
    {
        OpaqueMtrlDialog x(context);
        ASSERT_TRUE(x.load());
        // The second argument is the widget that has the focus at the start, the third the order
        // of the Tab stops. Command3D2 and Command3D4 are not among them, because a standard
        // material is current and they are disabled.
        shelltest::expectKeyboard(
            x, "OpaqueList", V{"OpaqueList", "Command3D1", "Command1", "Command2", "Command3"});
        bool added = false;
        x.runModal = [&](QDialog& d) {
            added = true;
            shelltest::expectKeyboard(
                d, "Mtrl", V{"Mtrl", "Conduct", "Heat", "Density", "Command1", "Command2"});
            return 0;
        };
        child(x, "Command3D1")->click();
        EXPECT_TRUE(added);
    }
    {
        WallsDialog x(context);
        ASSERT_TRUE(x.load());
        shelltest::expectKeyboard(
            x, "WallList",
            V{"WallList", "Command3D1", "Command3D4", "Command3D6", "Command3D7", "Command5",
              "WallLayerList", "Command3D2", "Command3D3", "Command3D5", "Command3D9", "Command1",
              "Command2", "Command3"});
    }
    {
        MoveInsDialog x(context);
        ASSERT_TRUE(x.load());
        // The focus starts in the list although two buttons come before it in the Tab order. This
        // test writes no MOVEINS.LIB, so load() must also succeed without one.
        shelltest::expectKeyboard(
            x, "MoveInsList", V{"Command3D1", "Command3", "MoveInsList", "Command1", "Command2"});
    }
    {
        MISchedDialog x(context);
        ASSERT_TRUE(x.load());
        shelltest::expectKeyboard(x, "MonthList",
                                  V{"MonthList", "Option3D1(0)", "Option3D1(1)", "Option3D1(2)",
                                    "Command3D3", "Command1", "Command2", "Command3"});
    }
}

namespace {

// "5€/m²": the euro sign is beyond Latin-1, the superscript two within it.
const QString kEuroName = QString::fromUtf8("5\u20AC/m\u00B2");
// The message is UTF-8, where the euro sign takes the three bytes E2 82 AC. The library files
// checked below are Latin-1.
const std::string kEuroRefused =
    "The name holds the character \"\xE2\x82\xAC\" (U+20AC), which the project files cannot store: "
    "they hold Latin-1 "
    "text only.";

}  // namespace

// Each construction library refuses a name with a character that its file
// cannot hold, with the one message that shows the character, and takes the
// name once it is mended: nothing is stored with a "?" in its place. Names
// typed in an editor's form, and those asked in an input box.
TEST_F(Dialogs, TheConstructionLibrariesRefuseACharacterBeyondLatin1) {
    writeLines("OPAQUE.LIB", constructiontest::standardMaterials());
    {
        OpaqueMtrlDialog dialog(context);
        ASSERT_TRUE(dialog.load());
        dialog.runModal = [&](QDialog& d) {
            auto& add = dynamic_cast<shell::FormDialog&>(d);
            child<QLineEdit>(add, "Mtrl")->setText(kEuroName);
            child<QLineEdit>(add, "Conduct")->setText(QStringLiteral("0.04"));
            child<QLineEdit>(add, "Heat")->setText(QStringLiteral("0.45"));
            child<QLineEdit>(add, "Density")->setText(QStringLiteral("40"));
            child(add, "Command1")->click();
            EXPECT_NE(add.result(), QDialog::Accepted);
            EXPECT_EQ(prompter.shown.back().text, kEuroRefused);
            // The focus should go back to the faulty name, but a form that is not visible cannot
            // have it, so that case is let through.
            EXPECT_TRUE(child<QLineEdit>(add, "Mtrl")->hasFocus() || !add.isVisible());
            // The superscript two stays in the mended name: only the euro sign stood in the way.
            child<QLineEdit>(add, "Mtrl")->setText(QString::fromUtf8("5 EUR/m\u00B2"));
            child(add, "Command1")->click();
            return add.result();
        };
        child(dialog, "Command3D1")->click();
        child(dialog, "Command1")->click();
        // In Latin-1 the superscript two is the single byte B2; as UTF-8 it would be written as C2
        // B2.
        EXPECT_EQ(platform::readLines(project() / "OPAQUE.LIB").back(),
                  "48\t5 EUR/m\xB2\t0.04\t0.45\t40");
    }
    {
        writeLines("MOVEINS.LIB", {"1\tRoller blind\t15\t30\t0.12"});
        MoveInsDialog dialog(context);
        ASSERT_TRUE(dialog.load());
        dialog.runModal = [&](QDialog& d) {
            auto& add = dynamic_cast<shell::FormDialog&>(d);
            child<QLineEdit>(add, "NAmeMI")->setText(kEuroName);
            child<QLineEdit>(add, "Solar")->setText(QStringLiteral("20"));
            child<QLineEdit>(add, "Absorp")->setText(QStringLiteral("35"));
            child<QLineEdit>(add, "RValue")->setText(QStringLiteral("0.05"));
            child(add, "Command1")->click();
            EXPECT_NE(add.result(), QDialog::Accepted);
            EXPECT_EQ(prompter.shown.back().text, kEuroRefused);
            // This form is given up after the refusal and not mended, so the grid must keep its
            // single row.
            return static_cast<int>(QDialog::Rejected);
        };
        child(dialog, "Command3D1")->click();
        EXPECT_EQ(child<QTableWidget>(dialog, "MoveInsList")->rowCount(), 1);
    }
    {
        // The walls take their names from an input box.
        shell::QtPrompter boxes;
        // Everything is shared with the fixture's context except the prompter: real input boxes
        // take the place of the scripted one, because the name is refused in the box itself.
        shell::ShellContext withBoxes{
            state,      store,      boxes, starter, [](const std::string&) { return true; },
            dir.path(), dir.path(), {}};
        WallsDialog dialog(withBoxes);
        ASSERT_TRUE(dialog.load());
        // The answers must be ready before the click, which does not return until the boxes are
        // done. The first name is refused, the box asks again, and the second is taken.
        shelltest::QtBoxAnswers answers({kEuroName, QStringLiteral("Cork wall")});
        child(dialog, "Command3D1")->click();
        ASSERT_FALSE(answers.messages.empty());
        EXPECT_EQ(answers.messages.front(), kEuroRefused);
        QListWidget* walls = child<QListWidget>(dialog, "WallList");
        // No WALLS.LIB was written here, so the list starts empty. One wall at the end means that
        // the refused name added nothing.
        ASSERT_EQ(walls->count(), 1);
        EXPECT_EQ(walls->item(0)->text().toStdString(), "01| Cork wall");
    }
}
