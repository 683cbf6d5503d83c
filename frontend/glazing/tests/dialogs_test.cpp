// The Qt dialogs of the glazing libraries, offscreen: each shows its
// editor's state under the designer names and forwards the user's actions;
// the window-type editor rates a type through the built rating library.
// Each leaves its screenshot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "frontend/constructions/tests/dialog_fixture.h"
#include "frontend/glazing/commands.h"
#include "frontend/glazing/gas_dialog.h"
#include "frontend/glazing/glass_dialog.h"
#include "frontend/glazing/window_types_dialog.h"
#include "frontend/model/text_helpers.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"
#include "platform/qt/qt_prompter.h"
#include "winprops/client/window_rating_client.h"

using namespace zomar;
using namespace zomar::glazing;

namespace {

class Dialogs : public constructiontest::DialogProject {
  protected:
    Dialogs() {
        // The master glazing libraries that a new project receives.
        const fs::path master = fs::path(ZOMAR_SOURCE_DIR) / "examples" / "master";
        fs::copy_file(master / "GLASSTP.INP", project() / "Glasstp.INP");
        fs::copy_file(master / "GASTP.INP", project() / "Gastp.INP");
        fs::copy_file(master / "WNDTP.LIB", project() / "Wndtp.LIB");
    }

    static void click(QListWidget* list, int row) { emit list->itemClicked(list->item(row)); }
};

TEST_F(Dialogs, GlassTypesArrangeByDataTypeAndTakeAngleRowsFromTheirDialog) {
    GlassTypesDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    auto* list = child<QListWidget>(dialog, "List1");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(child<QLineEdit>(dialog, "Text3")->text().toStdString(), "82");
    EXPECT_FALSE(child<QTableWidget>(dialog, "Grid1")->isVisibleTo(&dialog))
        << "data type 3 has no table";
    EXPECT_FALSE(child<QLineEdit>(dialog, "Text5")->isVisibleTo(&dialog));
    list->setCurrentRow(1);
    EXPECT_EQ(child<QComboBox>(dialog, "Combo1")->currentText().toStdString(), "2");
    EXPECT_TRUE(child<QLineEdit>(dialog, "Text5")->isVisibleTo(&dialog));

    prompter.values = {std::string("Tinted")};
    child(dialog, "Command1")->click();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(child<QLineEdit>(dialog, "text1")->text().toStdString(), "87");
    QTableWidget* grid = child<QTableWidget>(dialog, "Grid1");
    EXPECT_TRUE(grid->isVisibleTo(&dialog)) << "a new type is arranged for data type 1";
    int shown = 0;
    dialog.runModal = [&](QDialog& d) {
        auto& add = dynamic_cast<shell::FormDialog&>(d);
        EXPECT_EQ(add.objectName().toStdString(), "AddAngle");
        EXPECT_EQ(add.windowTitle().toStdString(), "Add data");
        const char* values[2][3] = {{"70", "9", "9"}, {"0", "100", "100"}};
        for (int i = 0; i < 3; ++i) add.field(i)->setText(QString::fromLatin1(values[shown][i]));
        if (shown == 0) shelltest::saveScreenshot(add, "AddAngle");
        child(add, "OK")->click();
        ++shown;
        return add.result();
    };
    child(dialog, "Command4")->click();
    child(dialog, "Command4")->click();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(cell(grid, 0, 0), " 0");
    EXPECT_EQ(cell(grid, 1, 0), " 90");
    EXPECT_EQ(cell(grid, 1, 2), "100");
    shelltest::saveScreenshot(dialog, "Glass_types");
    child(dialog, "Command3")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(platform::readLines(project() / "Glasstp.INP").at(12),
              "Tinted\t87\t87\t1\t\t\t\t 2\t");
}

// A click on another glass while the one shown is wrong: the message, and the
// list highlights the glass that stays shown, which Delete removes.
TEST_F(Dialogs, ARefusedClickLeavesTheShownGlassHighlighted) {
    GlassTypesDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    QApplication::processEvents();
    auto* list = child<QListWidget>(dialog, "List1");
    ASSERT_EQ(list->item(2)->text().toStdString(), "Clear4_table");
    shelltest::click(list->viewport(), list->visualItemRect(list->item(2)).center());
    ASSERT_TRUE(list->item(2)->isSelected());
    auto* front = child<QLineEdit>(dialog, "text1");
    front->setText(QStringLiteral("200"));
    emit front->textEdited(front->text());

    shelltest::click(list->viewport(), list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].substr(0, 8), "MESSAGE|");
    EXPECT_EQ(front->text().toStdString(), "200") << "Clear4_table stays shown";
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_TRUE(list->item(2)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected()) << "LowE4 is not highlighted";
    // The same by the keys: Up is refused as the click was.
    list->setFocus();
    shelltest::press(list, Qt::Key_Up);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(front->text().toStdString(), "200");
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_TRUE(list->item(2)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());

    child(dialog, "Command2")->click();  // Delete
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), "Clear4");
    EXPECT_EQ(list->item(1)->text().toStdString(), "LowE4");
}

// The dialog keeps one size whatever the data type of the glass shown.
TEST_F(Dialogs, GlassTypesKeepTheirSizeForEveryDataType) {
    GlassTypesDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    QApplication::processEvents();
    auto* list = child<QListWidget>(dialog, "List1");
    const QSize size = dialog.size(), hint = dialog.sizeHint();
    for (int row : {2, 1, 0, 2}) {  // data types 1, 2, 3, 1
        list->setCurrentRow(row);
        QApplication::processEvents();
        EXPECT_EQ(dialog.size(), size) << row;
        EXPECT_EQ(dialog.sizeHint(), hint) << row;
    }
}

// Every data type shows its own controls; in each, every command carries
// an access key of its own (the angle rows' "De&lete" beside "&Edit").
TEST_F(Dialogs, GlassTypesOfEveryDataTypeKeepTheirKeysApart) {
    GlassTypesDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    QApplication::processEvents();
    auto* list = child<QListWidget>(dialog, "List1");
    for (int row : {2, 1, 0}) {  // data types 1, 2, 3
        list->setCurrentRow(row);
        QApplication::processEvents();
        shelltest::expectAccessKeys(dialog, "glass " + std::to_string(row));
    }
    list->setCurrentRow(2);
    QApplication::processEvents();
    ASSERT_TRUE(child<QTableWidget>(dialog, "Grid1")->isVisibleTo(&dialog));
    shelltest::expectGridKeyboard(dialog, child<QTableWidget>(dialog, "Grid1"), false);
}

TEST_F(Dialogs, GasesAddAGasThroughItsDialog) {
    GasesDialog dialog(context);
    ASSERT_TRUE(dialog.load());
    QTableWidget* grid = child<QTableWidget>(dialog, "Grid1");
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(cell(grid, 1, 0), "Argon");
    EXPECT_EQ(cell(grid, 3, 0), "");
    dialog.runModal = [&](QDialog& d) {
        auto& add = dynamic_cast<shell::FormDialog&>(d);
        EXPECT_EQ(add.objectName().toStdString(), "Addgas");
        EXPECT_EQ(add.windowTitle().toStdString(), "Insert data");
        EXPECT_EQ(add.field(static_cast<int>(GasField::namegas))->maxLength(), 10);
        const char* values[] = {"Xenon", "0.0052",  "1.6e-5", "2.26e-5", "7.6e-8",
                                "5.89",  "-0.0216", "0.66",   "0"};
        for (int i = 0; i < kGasFieldCount; ++i)
            add.field(i)->setText(QString::fromLatin1(values[i]));
        shelltest::saveScreenshot(add, "Addgas");
        child(add, "OK")->click();
        return add.result();
    };
    grid->setCurrentCell(1, 0);
    child(dialog, "Command7")->click();
    EXPECT_EQ(cell(grid, 1, 0), "Xenon");
    EXPECT_EQ(cell(grid, 2, 0), "Argon");
    shelltest::saveScreenshot(dialog, "Gases");
    child(dialog, "Command1")->click();
    EXPECT_EQ(platform::readLines(project() / "Gastp.INP").at(1),
              "Xenon\t0.0052\t1.6e-5\t2.26e-5\t7.6e-8\t5.89\t-0.0216\t0.66\t0\t");
}

TEST_F(Dialogs, WindowTypesEditPanesAndRateTheTypeTheUserChooses) {
    zomar1::WindowRatingLibrary library(ZOMAR1_LIBRARY);
    WindowTypesDialog dialog(context, libraryRater(library));
    ASSERT_TRUE(dialog.load());
    auto* list = child<QListWidget>(dialog, "List1");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text().toStdString(), "01| Double_clear");
    QTableWidget* grid = child<QTableWidget>(dialog, "Grid1");
    EXPECT_EQ(cell(grid, 0, 1), "Clear4");
    EXPECT_EQ(cell(grid, 1, 2), "Air");
    EXPECT_EQ(cell(grid, 1, 3), "12");
    EXPECT_EQ(child<QLineEdit>(dialog, "UValue")->text().toStdString(), "")
        << "opening does not rate";
    shelltest::saveScreenshot(dialog, "Wind_Types");

    // Choosing the double glazing writes the libraries, rates it and shows
    // the three values: EN 673 puts a 4-12-4 air double between 2.7 and 3.0.
    click(list, 0);
    EXPECT_TRUE(messages().empty()) << (messages().empty() ? "" : messages().back());
    const std::string u = child<QLineEdit>(dialog, "UValue")->text().toStdString();
    const std::string g = child<QLineEdit>(dialog, "GVAlue")->text().toStdString();
    const std::string tsol = child<QLineEdit>(dialog, "Tsol")->text().toStdString();
    ASSERT_EQ(u.size(), 4u) << u;  // two decimals
    ASSERT_EQ(g.size(), 5u) << g;  // three decimals
    EXPECT_GT(LeadingNumber(u), 2.7);
    EXPECT_LT(LeadingNumber(u), 3.0);
    EXPECT_GT(LeadingNumber(g), 0.70);
    EXPECT_LT(LeadingNumber(g), 0.80);
    EXPECT_LT(LeadingNumber(tsol), LeadingNumber(g)) << "the direct part is less than the total";
    EXPECT_TRUE(fs::exists(project() / "Wndw.Lib"));
    shelltest::saveScreenshot(dialog, "Wind_Types-rated");

    // A new type without panes stops every rating. The values belong to the
    // type rated: the new type and any other shown show none.
    prompter.values = {std::string("Empty")};
    child(dialog, "Command1")->click();
    ASSERT_EQ(list->count(), 4);
    for (const char* name : {"UValue", "GVAlue", "Tsol"})
        EXPECT_EQ(child<QLineEdit>(dialog, name)->text().toStdString(), "") << name << " after Add";
    click(list, 0);
    EXPECT_EQ(messages().back(), "Message|Panes are missing for one of the window types");
    EXPECT_EQ(child<QLineEdit>(dialog, "UValue")->text().toStdString(), u)
        << "the rated type shown again";
    click(list, 2);
    EXPECT_EQ(messages().back(), "Message|Panes are missing for one of the window types");
    for (const char* name : {"UValue", "GVAlue", "Tsol"})
        EXPECT_EQ(child<QLineEdit>(dialog, name)->text().toStdString(), "")
            << name << " of another type";

    // The new type gets its first pane through the pane dialog.
    click(list, 3);
    prompter.shown.clear();
    dialog.runModal = [&](QDialog& d) {
        auto& pane = dynamic_cast<PaneDialog&>(d);
        EXPECT_EQ(pane.windowTitle().toStdString(), "Add data");
        EXPECT_FALSE(pane.gas()->isEnabled()) << "the first pane has no gap";
        EXPECT_FALSE(pane.gap()->isEnabled());
        EXPECT_EQ(pane.glass()->count(), 3);
        pane.glass()->setCurrentIndex(pane.glass()->findText(QStringLiteral("LowE4")));
        pane.reversed()->setChecked(true);
        EXPECT_EQ(child<QLabel>(pane, "Label5")->text().toStdString(), "(Reversed coating) ");
        shelltest::saveScreenshot(pane, "AddGaGl");
        child(pane, "Command1")->click();
        return pane.result();
    };
    child(dialog, "Command6")->click();
    EXPECT_EQ(cell(grid, 0, 1), "LowE4");
    EXPECT_EQ(cell(grid, 0, 4), "Yes");
    EXPECT_TRUE(child(dialog, "Command8")->isEnabled());
    click(list, 3);
    EXPECT_TRUE(messages().empty()) << "every type has panes again";
    child(dialog, "Command3")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The keys choose a window type as a click does: Down shows the next type's
// panes, rates it and keeps it highlighted, so that Delete asks about the
// type the form shows. A choice that cannot be stored (the library cannot
// be written) leaves the shown type highlighted.
TEST_F(Dialogs, WindowTypesChosenByTheKeysAreShownRatedAndDeleted) {
    zomar1::WindowRatingLibrary library(ZOMAR1_LIBRARY);
    WindowTypesDialog dialog(context, libraryRater(library));
    ASSERT_TRUE(dialog.load());
    shelltest::showActive(dialog);
    auto* list = child<QListWidget>(dialog, "List1");
    QTableWidget* grid = child<QTableWidget>(dialog, "Grid1");
    auto* u = child<QLineEdit>(dialog, "UValue");
    list->setFocus();
    ASSERT_EQ(list->currentRow(), 0);

    // Down to the triple glazing: three panes, the low-e pane reversed, rated
    // as a triple (EN 673 puts argon triples with one low-e pane near 1.2).
    shelltest::press(list, Qt::Key_Down);
    EXPECT_TRUE(messages().empty()) << (messages().empty() ? "" : messages().back());
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_FALSE(list->item(0)->isSelected());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Window types (02| Triple_lowE_argon)");
    EXPECT_EQ(cell(grid, 4, 1), "LowE4");
    EXPECT_EQ(cell(grid, 4, 4), "Yes");
    EXPECT_EQ(cell(grid, 3, 2), "Argon");
    const double triple = LeadingNumber(u->text().toStdString());
    EXPECT_GT(triple, 0.8);
    EXPECT_LT(triple, 1.6);
    EXPECT_EQ(QApplication::focusWidget(), list) << "the next arrow goes on through the list";

    // Down again: the single glazing, far above the triple.
    shelltest::press(list, Qt::Key_Down);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Window types (03| Single_clear)");
    EXPECT_EQ(cell(grid, 0, 1), "Clear4");
    EXPECT_EQ(cell(grid, 1, 2), "");
    EXPECT_GT(LeadingNumber(u->text().toStdString()), 5.0);
    shelltest::saveScreenshot(dialog, "Wind_Types-down");

    // Up: the triple again; Delete asks about it, not about the first type.
    shelltest::press(list, Qt::Key_Up);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Window types (02| Triple_lowE_argon)");
    prompter.answers = {Answer::No};
    child(dialog, "Command2")->click();
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, "Do you want to delete the window type 2?");
    EXPECT_EQ(list->count(), 3);

    // A library that cannot be written refuses the choice: the message, and
    // the triple stays shown and highlighted.
    fs::remove(project() / "Wndtp.LIB");
    fs::create_directories(project() / "Wndtp.LIB" / "in the way");
    prompter.shown.clear();
    shelltest::press(list, Qt::Key_Down);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_NE(prompter.shown.front().text.find("Wndtp.LIB"), std::string::npos)
        << prompter.shown.front().text;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Window types (02| Triple_lowE_argon)");
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_FALSE(list->item(2)->isSelected());
}

TEST_F(Dialogs, TheMainWindowsGlazingItemsOpenTheEditors) {
    shell::MainWindow window(context);
    connectGlazingCommands(window, context);
    for (const char* command : {"M_Window_types", "M_Windows_9701", "M_Glass_Types", "M_Gases"})
        EXPECT_TRUE(window.menus().isConnected(command)) << command;
}

}  // namespace

// A rating that the library refuses says why in the library's own words
// (file, line and item), after the status in words, each once. The value
// is one that the window library's writer passes (a number within its
// range) but that makes its line longer than the library's reader takes.
TEST_F(Dialogs, ARefusedRatingGivesTheLibrarysOwnText) {
    std::vector<std::string> gases = platform::readLines(project() / "Gastp.INP");
    ASSERT_FALSE(gases.empty());
    // A hand-edited conductivity of 260 characters.
    std::vector<std::string> fields;
    for (std::string rest = gases[0]; !rest.empty();) {
        const std::size_t tab = rest.find('\t');
        fields.push_back(rest.substr(0, tab));
        rest = tab == std::string::npos ? "" : rest.substr(tab + 1);
    }
    ASSERT_GE(fields.size(), 9u);
    fields[1] += std::string(260, '0');
    gases[0].clear();
    for (const std::string& f : fields) gases[0] += f + "\t";
    platform::writeLinesAtomic(project() / "Gastp.INP", gases, platform::Durability::remadeByRerun);

    zomar1::WindowRatingLibrary library(ZOMAR1_LIBRARY);
    WindowTypesDialog dialog(context, libraryRater(library));
    ASSERT_TRUE(dialog.load());
    click(child<QListWidget>(dialog, "List1"), 0);
    ASSERT_FALSE(messages().empty());
    const std::string told = messages().back();
    const std::string status = "The window library Wndw.Lib is missing or cannot be read";
    EXPECT_EQ(told.rfind("Message|The window type cannot be rated: " + status + ": ", 0), 0u)
        << told;
    EXPECT_EQ(told.find(status), told.rfind(status)) << "the status once: " << told;
    EXPECT_NE(told.find("longer than 256 characters"), std::string::npos) << told;
    EXPECT_NE(told.find("line"), std::string::npos) << told;
    EXPECT_EQ(child<QLineEdit>(dialog, "UValue")->text().toStdString(), "");
}

// The keyboard in the glazing editors: the list or grid has the focus (the
// pane dialog: its glass), and Tab follows the layout.
TEST_F(Dialogs, TheFirstInputHasTheFocusAndTabFollowsTheLayout) {
    using V = std::vector<std::string>;
    {
        GlassTypesDialog x(context);
        ASSERT_TRUE(x.load());
        shelltest::expectKeyboard(x, "List1",
                                  V{"List1", "Command1", "Command2", "text1", "Text2", "Combo1",
                                    "Text3", "Text4", "Command3", "Command8", "Command9"});
    }
    {
        GasesDialog x(context);
        ASSERT_TRUE(x.load());
        shelltest::expectKeyboard(x, "Grid1",
                                  V{"Grid1", "Command4", "Command7", "Command5", "Command6",
                                    "Command1", "Command2", "Command3"});
    }
    zomar1::WindowRatingLibrary library(ZOMAR1_LIBRARY);
    WindowTypesDialog x(context, libraryRater(library));
    ASSERT_TRUE(x.load());
    shelltest::expectKeyboard(
        x, "List1",
        V{"List1", "Command1", "Command2", "Command10", "Command11", "Grid1", "Command6",
          "Command7", "Command8", "Command9", "Command3", "Command4", "Command5"});
    bool paneShown = false;
    x.runModal = [&](QDialog& d) {
        paneShown = true;
        shelltest::expectKeyboard(d, "Combo1",
                                  V{"Combo1", "Combo2", "Text1", "Check1", "Command1", "Command2"});
        return 0;
    };
    child(x, "Command6")->click();
    EXPECT_TRUE(paneShown);
}

// Each glazing library refuses a name with a character that its file cannot
// hold, with the one message that shows the character: the gases in their
// form, the glass and window types in the input box that asks their names.
TEST_F(Dialogs, TheGlazingLibrariesRefuseACharacterBeyondLatin1) {
    const QString euro = QString::fromUtf8("Low\u20ACE");
    const std::string refused =
        "The name holds the character \"\xE2\x82\xAC\" (U+20AC), which the project files "
        "cannot store: they hold Latin-1 text only.";
    const std::string gasesBefore = read("Gastp.INP");
    {
        GasesDialog dialog(context);
        ASSERT_TRUE(dialog.load());
        dialog.runModal = [&](QDialog& d) {
            auto& add = dynamic_cast<shell::FormDialog&>(d);
            const char* values[] = {"",     "0.0052",  "1.6e-5", "2.26e-5", "7.6e-8",
                                    "5.89", "-0.0216", "0.66",   "0"};
            for (int i = 0; i < kGasFieldCount; ++i)
                add.field(i)->setText(QString::fromLatin1(values[i]));
            add.field(static_cast<int>(GasField::namegas))->setText(euro);
            child(add, "OK")->click();
            EXPECT_NE(add.result(), QDialog::Accepted);
            EXPECT_EQ(messages().back(), "Insert data|" + refused);
            return static_cast<int>(QDialog::Rejected);
        };
        child<QTableWidget>(dialog, "Grid1")->setCurrentCell(1, 0);
        child(dialog, "Command7")->click();
        EXPECT_EQ(cell(child<QTableWidget>(dialog, "Grid1"), 1, 0), "Argon");
    }
    EXPECT_EQ(read("Gastp.INP"), gasesBefore);

    shell::QtPrompter boxes;
    shell::ShellContext withBoxes{
        state,      store,      boxes, starter, [](const std::string&) { return true; },
        dir.path(), dir.path(), {}};
    // Add (Command1) asks the name: the euro sign is refused, the name typed
    // then is the list's fourth entry.
    auto addNamed = [&](QDialog& dialog, const QString& name) {
        shelltest::QtBoxAnswers answers({euro, name});
        child(dialog, "Command1")->click();
        ASSERT_FALSE(answers.messages.empty());
        EXPECT_EQ(answers.messages.front(), refused);
        auto* list = child<QListWidget>(dialog, "List1");
        ASSERT_EQ(list->count(), 4);
        EXPECT_TRUE(list->item(3)->text().contains(name)) << list->item(3)->text().toStdString();
    };
    {
        GlassTypesDialog dialog(withBoxes);
        ASSERT_TRUE(dialog.load());
        addNamed(dialog, QStringLiteral("LowE"));
    }
    {
        zomar1::WindowRatingLibrary library(ZOMAR1_LIBRARY);
        WindowTypesDialog dialog(withBoxes, libraryRater(library));
        ASSERT_TRUE(dialog.load());
        addNamed(dialog, QStringLiteral("Triple"));
    }
}
