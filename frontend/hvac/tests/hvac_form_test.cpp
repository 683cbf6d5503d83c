// The Qt form HVAC and its small dialogs, offscreen: the widgets carry the
// editor's state by their designer names and pass the user's actions on.
// Each form leaves its picture in build/screenshots.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "editor_fixture.h"
#include "examples/tests/example_copy.h"
#include "frontend/hvac/qt_hvac_dialogs.h"
#include "frontend/hvac/qt_hvac_form.h"
#include "frontend/shell/settings_store.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"

using namespace zomar::hvac;
using hvactest::CaseFolder;

namespace {

// Looks a widget up by type and object name at any depth below the parent. A wrong name or type is
// reported by a failure that does not end the test, and null is returned, so the name has to match
// the form exactly before a caller uses the result.
template <typename W>
W* child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The text of a grid cell as the editor sees it (row 0: the titles).
std::string text(QTableWidget* t, int row, int column) {
    // Rows here count as the editor counts them, one more than the table widget: text(loads, 5, 2)
    // reads the item in table row 4, which is the cell that setCurrentCell(4, 2) makes current.
    const QTableWidgetItem* item =
        row == 0 ? t->horizontalHeaderItem(column) : t->item(row - 1, column);
    // A cell that has no item reads as "", the same as a cell whose item is empty.
    return item ? item->text().toStdString() : std::string();
}

// Delivers the key straight to the widget and returns when it has been handled, so neither the
// focus nor an active window is needed. The text is passed apart from the key code, because a
// widget that takes typed characters reads them from the text.
void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
}

// Chooses entry INDEX of a list as the user does.
void choose(QWidget& form, const char* list, int index) {
    auto* c = child<QComboBox>(form, list);
    // Setting the index in code does not emit activated, the signal Qt keeps for a user's choice.
    // It is emitted by hand afterwards, when the list already shows the new entry, and also when
    // the index was current before.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// Shown on the form (the form itself need not be on the screen).
bool shown(QWidget& form, const char* name) {
    // isHidden looks at the widget's own state, whereas isVisible would be false for every child
    // as long as the form is not on screen. A child inside a hidden frame therefore still counts
    // as shown, so the frame itself must be asked about.
    return !child<QWidget>(form, name)->isHidden();
}

void click(QWidget& form, const char* button) {
    // Looked up as QAbstractButton so that push buttons and radio buttons both work. Qt ignores
    // click() on a disabled button, so a test that clicks one sees no effect and no error.
    child<QAbstractButton>(form, button)->click();
}

// Holds a form together with what it works on. Members are built in the order declared and
// destroyed in reverse: the application comes first because a widget needs it, and the form comes
// last because it uses the state, the prompter and the dialogs. Answers, names and periods queued
// in those members after construction still reach the form.
struct Form {
    QApplication& app = shelltest::app();  // before any widget
    zomar::AppState state;
    zomar::ScriptedPrompter prompter;
    hvactest::ScriptedDialogs dialogs;
    HvacForm form;
    explicit Form(const std::filesystem::path& caseDir)
        : state(hvactest::caseState(caseDir)), form(state, prompter, dialogs) {}
};

}  // namespace

// Takes the example case through one session: the state after loading, keys in the loads grid, the
// fill row, the openings view, and closing with unsaved changes. It works on a temporary copy, and
// the steps build on each other, since the close at the end asks only because cells were changed
// before.
TEST(HvacForm, TheExampleCaseWithItsWeekendTable) {
    example_test::TempCopy copy;
    Form f(copy.project / "case1");
    ASSERT_TRUE(f.form.load());
    HvacForm& form = f.form;
    EXPECT_EQ(form.windowTitle(), "HVAC - Schedules");
    EXPECT_EQ(child<QComboBox>(form, "Combo1")->currentText(), "Residential");
    EXPECT_EQ(child<QComboBox>(form, "Combo3")->count(), 2);
    EXPECT_EQ(child<QComboBox>(form, "Combo4")->currentText(), "Weekend/Weekday");
    EXPECT_EQ(child<QComboBox>(form, "Combo5")->currentText(), "Weekend");
    QTableWidget* loads = form.grid(HvacEditor::Loads);
    // The text comes back from Qt as UTF-8, so the degree sign is given as a code point here,
    // while the editor's own cells hold it as the single byte B0.
    EXPECT_EQ(text(loads, 0, 2), "Heating(\u00b0C)");
    EXPECT_EQ(text(loads, 1, 0), "1");
    EXPECT_EQ(text(loads, 1, 1), "3000");
    EXPECT_EQ(child<QLineEdit>(form, "Lval")->text(), "80");
    EXPECT_TRUE(child<QRadioButton>(form, "Option2_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, "Option3_0")->isChecked());
    shelltest::saveScreenshot(form, "HVAC");
    EXPECT_TRUE(shown(form, "Week"));
    EXPECT_FALSE(shown(form, "Daily"));
    EXPECT_FALSE(shown(form, "HVACGRID2"));
    // Of the two view switches only the one leading to the other view is shown, so in the loads
    // view Option1_0 is hidden.
    EXPECT_FALSE(shown(form, "Option1_0"));

    // Keys typed into the current cell: Escape starts a new entry and does
    // not close the form; Enter does not press OK.
    loads->setCurrentCell(4, 2);
    // Table row 4 is hour 5. After Escape, the minus and the 5 build the new entry "-5" instead of
    // being added to the old text.
    press(loads, Qt::Key_Escape);
    press(loads, Qt::Key_Minus, "-");
    press(loads, Qt::Key_5, "5");
    press(loads, Qt::Key_Return);
    EXPECT_EQ(text(loads, 5, 2), "-5");
    EXPECT_TRUE(form.isVisible());
    // The fill row: choosing a cell empties it; Fill copies into the hours.
    QTableWidget* fill = form.grid(HvacEditor::Fill);
    // Fill columns 0 and 1 are the first and last hour, and from there column c feeds grid column
    // c - 1. Here the hours are 2 to 3 and the x stands in column 6, so column 5 is emptied at
    // hours 2 and 3 and hour 4 keeps its 100.
    fill->setCurrentCell(0, 0);
    press(fill, Qt::Key_2, "2");
    fill->setCurrentCell(0, 1);
    press(fill, Qt::Key_3, "3");
    fill->setCurrentCell(0, 6);
    press(fill, Qt::Key_X, "x");
    click(form, "Fill_Option");
    EXPECT_EQ(text(loads, 2, 5), "");
    EXPECT_EQ(text(loads, 4, 5), "100");

    // The openings view and back.
    click(form, "Option1_1");
    EXPECT_TRUE(shown(form, "HVACGRID2"));
    EXPECT_TRUE(shown(form, "Scmd1")) << "OK and Cancel stay in the openings view";
    EXPECT_TRUE(shown(form, "Scmd2"));
    EXPECT_FALSE(child<QWidget>(form, "Combo1")->isEnabled());
    // Column 0 holds the hour, so the openings begin at column 1. The two volumes of this case
    // give the single pair 1-2.
    EXPECT_EQ(text(form.grid(HvacEditor::Openings), 0, 1), "1-2");
    EXPECT_EQ(text(form.grid(HvacEditor::Openings), 1, 1), "50");
    shelltest::saveScreenshot(form, "HVAC-openings");
    shelltest::expectAccessKeys(form, "openings");
    click(form, "Option1_0");
    EXPECT_TRUE(shown(form, "Scmd1"));

    // The close box with a change asks; No closes without writing.
    const std::string before = shelltest::readFile(copy.project / "case1" / "HVAC_Cal.Inp");
    // The answers are used up in order, one for each close: Cancel makes close() return false and
    // leaves the form open, then No lets it close without saving.
    f.prompter.answers = {zomar::Answer::Cancel, zomar::Answer::No};
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.close());
    EXPECT_EQ(f.prompter.shown.size(), 2u);
    EXPECT_EQ(shelltest::readFile(copy.project / "case1" / "HVAC_Cal.Inp"), before);
}

// Typing into a cell the user clicks replaces its text, as in a spreadsheet,
// also when the cell clicked is the current one.
TEST(HvacForm, TypingIntoAClickedCellReplacesItsText) {
    example_test::TempCopy copy;
    Form f(copy.project / "case1");
    ASSERT_TRUE(f.form.load());
    HvacForm& form = f.form;
    // The form must be on screen and its pending events handled before a click, because the click
    // position is taken from the laid-out rectangle of the cell.
    form.show();
    QApplication::processEvents();
    QTableWidget* loads = form.grid(HvacEditor::Loads);
    auto clickCell = [&](int row, int column) {
        // The viewport is the widget inside a Qt table that receives the mouse, and the cell
        // rectangles are in its coordinates. Row and column are the table's own here, counted from
        // 0.
        shelltest::click(loads->viewport(),
                         loads->visualItemRect(loads->item(row, column)).center());
    };
    auto typeText = [&](const char* keys) {
        // Handles digits and the point only. Qt numbers the digit keys in sequence, so '5' gives
        // Key_0 + 5, which is Key_5.
        for (const char* k = keys; *k; ++k)
            press(loads, *k == '.' ? Qt::Key_Period : Qt::Key_0 + (*k - '0'), QString(QChar(*k)));
    };
    clickCell(6, 2);
    EXPECT_EQ(loads->currentRow(), 6);
    typeText("20");
    EXPECT_EQ(text(loads, 7, 2), "20");
    // The cell is already current, so Qt reports no change of the current cell. The new entry has
    // to start from the click itself, or the keys would be added to the "20" typed before.
    clickCell(6, 2);
    typeText("2.5");
    EXPECT_EQ(text(loads, 7, 2), "2.5") << "the click into the current cell starts a new entry";
    ASSERT_EQ(text(loads, 1, 1), "3000");
    clickCell(0, 1);
    typeText("25");
    EXPECT_EQ(text(loads, 1, 1), "25");
}

// The grids by keyboard: Alt+U takes the focus into the loads grid, on its
// first value cell; Enter goes on to the next cell, which takes a new
// entry, and from the row's last to the next row; Tab and Shift+Tab go on
// to the fill row and its buttons and back; Enter never saves.
TEST(HvacForm, TheGridsByKeyboard) {
    example_test::TempCopy copy;
    Form f(copy.project / "case1");
    ASSERT_TRUE(f.form.load());
    HvacForm& form = f.form;
    form.show();
    // Keyboard focus exists only in an active window, so the form is activated and the events are
    // processed before the first key.
    form.activateWindow();
    QApplication::processEvents();
    // Taken before any key is pressed and compared twice further down, to show that no Enter on
    // the way has saved the case.
    const std::string before = shelltest::readFile(copy.project / "case1" / "HVAC_Cal.Inp");
    QTableWidget* loads = form.grid(HvacEditor::Loads);
    QTableWidget* fill = form.grid(HvacEditor::Fill);
    auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        shelltest::press(&form, k, {}, modifiers);
    };
    // Needs some widget of the application to have the focus when it is called.
    auto focused = [] { return QApplication::focusWidget()->objectName().toStdString(); };
    // The focus is asserted, not just expected, because every key after it is meant for the grid
    // and would land elsewhere otherwise.
    key(Qt::Key_U, Qt::AltModifier);  // "Ho&urly operating periods for loads"
    ASSERT_EQ(focused(), "HVACGRID1");
    EXPECT_EQ(loads->currentRow(), 0);
    EXPECT_EQ(loads->currentColumn(), 1) << "the hour column is never current";
    key(Qt::Key_2);
    key(Qt::Key_1);
    key(Qt::Key_Return);
    EXPECT_EQ(loads->currentColumn(), 2);
    key(Qt::Key_5);
    EXPECT_EQ(text(loads, 1, 1), "21");
    EXPECT_EQ(text(loads, 1, 2), "5") << "the cell Enter went to took a new entry";
    // Column 8 is the last one, so Enter wraps to the next row and lands on column 1, past the
    // hour column. This is the keypad's Enter, Key_Enter, while the main key pressed above is
    // Key_Return; both must move on.
    loads->setCurrentCell(0, 8);
    key(Qt::Key_Enter);
    EXPECT_EQ(loads->currentRow(), 1);
    EXPECT_EQ(loads->currentColumn(), 1);
    shelltest::saveScreenshot(form, "HVAC-loads-focus");

    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "HVACGRID1_Fill");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Fill_Option");
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still set.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "HVACGRID1_Fill");
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "HVACGRID1");
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "Combo5");

    // The fill row: its first hour, Enter, its last hour, Enter, a value.
    key(Qt::Key_W, Qt::AltModifier);  // "Fill ro&w"
    ASSERT_EQ(focused(), "HVACGRID1_Fill");
    // From the first cell on, 3 and 4 become the first and last hour, and two Enters lead to
    // column 2, whose 9 goes into loads column 1 at hours 3 and 4.
    fill->setCurrentCell(0, 0);
    key(Qt::Key_3);
    key(Qt::Key_Return);
    key(Qt::Key_4);
    key(Qt::Key_Return);
    EXPECT_EQ(fill->currentColumn(), 2);
    key(Qt::Key_9);
    child<QPushButton>(form, "Fill_Option")->click();
    EXPECT_EQ(text(loads, 3, 1), "9");
    EXPECT_EQ(text(loads, 4, 1), "9");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(shelltest::readFile(copy.project / "case1" / "HVAC_Cal.Inp"), before);

    // Fill by the keys: Tab from the fill row to "&Fill", and Enter presses it.
    fill->setCurrentCell(0, 0);
    key(Qt::Key_5);
    key(Qt::Key_Return);
    key(Qt::Key_6);
    key(Qt::Key_Return);
    key(Qt::Key_7);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "Fill_Option");
    // The focus is on the Fill button now, so Enter must press that button and not OK. Hours 5 to
    // 6 get the 7, and the form stays open with the file unchanged.
    key(Qt::Key_Return);
    EXPECT_EQ(text(loads, 5, 1), "7");
    EXPECT_EQ(text(loads, 6, 1), "7");
    EXPECT_EQ(text(loads, 7, 1), "3000") << "the hours after the range keep their value";
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(shelltest::readFile(copy.project / "case1" / "HVAC_Cal.Inp"), before);
}

// Starts from a case without a schedule, adds one, gives volume 1 two daily periods and volume 2 a
// monthly one, and saves. Names and periods are queued before the click that asks for them.
TEST(HvacForm, DailyAndMonthlyPeriods) {
    CaseFolder folder(hvactest::rowOfVolumes(3));
    Form f(folder.caseDir);
    ASSERT_TRUE(f.form.load());
    HvacForm& form = f.form;
    // No schedule: the grids take no input, a schedule can be added.
    EXPECT_FALSE(form.grid(HvacEditor::Loads)->isEnabled());
    EXPECT_FALSE(child<QWidget>(form, "Combo3")->isEnabled());
    EXPECT_TRUE(child<QWidget>(form, "SAcmb")->isEnabled());
    f.dialogs.names.push_back("Office");
    click(form, "SAcmb");
    EXPECT_TRUE(form.grid(HvacEditor::Loads)->isEnabled());
    EXPECT_EQ(child<QComboBox>(form, "Combo1")->currentText(), "Office");

    // The constants for the kind of periods serve directly as entry indexes of Combo4.
    choose(form, "Combo4", kDaily);
    EXPECT_TRUE(shown(form, "Daily"));
    EXPECT_TRUE(shown(form, "DAcmb"));
    EXPECT_FALSE(shown(form, "Week"));
    for (const char* period : {"1/1-31/5", "1/6-31/12"}) {
        const std::string p = period;
        // Splits at the hyphen, so "1/1-31/5" becomes the start "1/1" and the end "31/5"; the
        // slash between day and month stays.
        f.dialogs.periods.push_back(
            PeriodDates{p.substr(0, p.find('-')), p.substr(p.find('-') + 1)});
        click(form, "DAcmb");
    }
    auto* daily = child<QComboBox>(form, "Combo2");
    EXPECT_EQ(daily->count(), 2);
    // The period added last is the one on screen, so the keys below go into its table.
    EXPECT_EQ(daily->currentText(), "1/6-31/12");
    QTableWidget* loads = form.grid(HvacEditor::Loads);
    loads->setCurrentCell(11, 3);
    press(loads, Qt::Key_2, "2");
    press(loads, Qt::Key_6, "6");
    // Changing the period must store the grid on screen before showing the other table. The 26
    // typed at hour 12 is absent from the first period and is there again in the second.
    choose(form, "Combo2", 0);
    EXPECT_EQ(text(loads, 12, 3), "");
    choose(form, "Combo2", 1);
    EXPECT_EQ(text(loads, 12, 3), "26");
    shelltest::saveScreenshot(form, "HVAC-daily");
    shelltest::expectAccessKeys(form, "daily periods");

    choose(form, "Combo3", 1);
    choose(form, "Combo4", kMonthly);
    EXPECT_TRUE(shown(form, "Monthly"));
    EXPECT_FALSE(shown(form, "Daily"));
    f.dialogs.periods.push_back(PeriodDates{"4", "9"});
    click(form, "DAcmb6");
    EXPECT_EQ(child<QComboBox>(form, "Combo6")->currentText(), "4-9");
    EXPECT_FALSE(child<QWidget>(form, "Option1_1")->isEnabled());  // volume 2
    shelltest::saveScreenshot(form, "HVAC-monthly");
    shelltest::expectAccessKeys(form, "monthly periods");

    click(form, "Scmd1");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(f.prompter.shown.empty());
    // The bounds of the second daily period are followed by its row count of 24, each line ending
    // in CR LF. The sixth flag turns to X on saving.
    EXPECT_NE(folder.hvacBytes().find("1/6\t31/12\r\n24\r\n"), std::string::npos);
    EXPECT_EQ(folder.flags(), "-----X\r\n");
}

TEST(HvacDialogs, PeriodDialogsCheckAndHandBackTheirDates) {
    shelltest::app();
    zomar::ScriptedPrompter prompter;
    {
        // Existing periods are given as pairs of month * 100 + day, so 301 and 531 stand for 1/3
        // to 31/5. An empty second argument opens the dialog for adding, a period such as
        // "1/3-31/5" opens it for editing.
        DailyPeriodDialog d({{{301, 531}}, ""}, prompter);
        EXPECT_EQ(d.objectName(), "HVAC_Daily_Add");
        EXPECT_EQ(d.windowTitle(), "Daily operating periods");
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), " 1");
        shelltest::saveScreenshot(d, "HVAC_Daily_Add");
        // A day typed with a digit too many is kept whole and refused, not
        // cut to another day (310 is no 31).
        {
            // This dialog has no existing periods, so an overlap cannot be the cause of the
            // refusal.
            DailyPeriodDialog typo({{}, ""}, prompter);
            auto* endDay = child<QLineEdit>(typo, "Text3");
            // With the text selected the first digit replaces it. The line edit inserts the text
            // of each event, so the same key code can serve for all three digits.
            endDay->selectAll();
            for (const char* digit : {"3", "1", "0"})
                press(endDay, Qt::Key_0, QString::fromLatin1(digit));
            EXPECT_EQ(endDay->text(), "310");
            click(typo, "Dop_cmnd1");
            // A dialog that has not finished also has the result Rejected, so this shows only that
            // the dates were not accepted. The message below proves that the check ran.
            EXPECT_EQ(typo.result(), QDialog::Rejected);
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text, "End/Day must be a value (1 -  31)\r");
            prompter.shown.clear();
        }
        // 31/5-30/6 meets 1/3-31/5: refused, the dialog stays.
        const char* dates[] = {"31", "5", "30", "6"};
        const char* boxes[] = {"Text1", "Text2", "Text3", "Text4"};
        for (int k = 0; k < 4; ++k) {
            // setText does not emit textEdited, which Qt sends for a user's typing, so the signal
            // follows by hand for each box. The boxes are start day, start month, end day and end
            // month.
            child<QLineEdit>(d, boxes[k])->setText(dates[k]);
            emit child<QLineEdit>(d, boxes[k])->textEdited(dates[k]);
        }
        // Both ends belong to a period: the new start 31/5 is 531, the same day on which the
        // existing period ends, and one shared day is enough for an overlap.
        click(d, "Dop_cmnd1");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, "Daily intervals are overlapping\r");
        // Only the start changes, to 1/6, or 601, which lies after 531. The end stays 30/6 and the
        // period is accepted.
        for (int k = 0; k < 2; ++k) {
            const char* start[] = {"1", "6"};
            child<QLineEdit>(d, boxes[k])->setText(start[k]);
            emit child<QLineEdit>(d, boxes[k])->textEdited(start[k]);
        }
        click(d, "Dop_cmnd1");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.form().dates().start, "1/6");
        // The month scroll bar writes the month and moves the end day.
        DailyPeriodDialog s({{}, ""}, prompter);
        // February moves the end day to 28, and the day's text and its scroll bar must agree.
        child<QScrollBar>(s, "M2")->setValue(2);
        EXPECT_EQ(child<QLineEdit>(s, "Text4")->text(), "2");
        EXPECT_EQ(child<QLineEdit>(s, "Text3")->text(), "28");
        EXPECT_EQ(child<QScrollBar>(s, "D2")->value(), 28);
    }
    {
        DailyPeriodDialog d({{}, "1/3-31/5"}, prompter);
        EXPECT_EQ(d.objectName(), "HVAC_daily_edit");
        EXPECT_EQ(child<QLineEdit>(d, "Text3")->text(), "31");
        shelltest::saveScreenshot(d, "HVAC_daily_edit");
        d.close();  // the close box is a Cancel
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    prompter.shown.clear();
    {
        // Index -1 means a new period; otherwise it is the position in the list of the period to
        // edit, counted from 0. Below, index 1 picks "4-9", so the end month shows 9.
        MonthlyPeriodDialog d({{"1-3"}, -1}, prompter);
        EXPECT_EQ(d.objectName(), "HVAC_Monthly_Add");
        shelltest::saveScreenshot(d, "HVAC_Monthly_Add");
        child<QScrollBar>(d, "VScroll2")->setValue(12);
        child<QScrollBar>(d, "VScroll1")->setValue(4);
        EXPECT_EQ(child<QLineEdit>(d, "MonthStart")->text(), "4");
        click(d, "Ok");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.form().dates().end, "12");
    }
    {
        MonthlyPeriodDialog d({{"1-3", "4-9"}, 1}, prompter);
        EXPECT_EQ(d.objectName(), "HVAC_Monthly_edit");
        EXPECT_EQ(child<QLineEdit>(d, "MonthEnd")->text(), "9");
        shelltest::saveScreenshot(d, "HVAC_Monthly_edit");
        child<QLineEdit>(d, "MonthEnd")->setText("13");
        emit child<QLineEdit>(d, "MonthEnd")->textEdited("13");
        click(d, "Ok");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, "End/Month must be a value (1 - 12)\r");
    }
}

// A schedule's name with a character that HVAC_Cal.Inp cannot hold is
// refused with the one message that shows it, when added, renamed or copied.
TEST(HvacDialogs, ScheduleNamesRefuseACharacterBeyondLatin1) {
    shelltest::app();
    zomar::ScriptedPrompter prompter;
    // The bytes E2 82 AC are the UTF-8 form of U+20AC, the character put into the names below.
    const std::string refused =
        "The name holds the character \"\xE2\x82\xAC\" (U+20AC), which the project files "
        "cannot store: they hold Latin-1 text only.";
    // Both kinds share the name box Text1 but have different names for the OK button. Messages
    // pile up in the one prompter, so the last one is compared.
    for (const auto kind : {ScheduleNameDialog::Add, ScheduleNameDialog::Rename}) {
        ScheduleNameDialog d(kind, prompter);
        child<QLineEdit>(d, "Text1")->setText(QString::fromUtf8("Night \u20AC"));
        click(d, kind == ScheduleNameDialog::Add ? "HSAO" : "Command1");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_EQ(prompter.shown.back().text, refused);
    }
    ScheduleCopyDialog d("Office", prompter);
    child<QLineEdit>(d, "Text2")->setText(QString::fromUtf8("Office \u20AC"));
    click(d, "Ok");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(prompter.shown.back().text, refused);
}

TEST(HvacDialogs, ScheduleAndVolumeDialogs) {
    shelltest::app();
    // One prompter serves all the blocks and is not cleared, so the check at the end covers the
    // whole test: three refusals in this order, and no message from any accepted or cancelled
    // dialog.
    zomar::ScriptedPrompter prompter;
    {
        ScheduleNameDialog d(ScheduleNameDialog::Add, prompter);
        EXPECT_EQ(d.objectName(), "HVAC_Schedule_Add");
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->maxLength(), 40);
        shelltest::saveScreenshot(d, "HVAC_Schedule_Add");
        // A blank inside the name is refused, while blanks around it are cut off, so " Night " is
        // accepted as "Night".
        child<QLineEdit>(d, "Text1")->setText("Night shift");
        click(d, "HSAO");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        child<QLineEdit>(d, "Text1")->setText(" Night ");
        click(d, "HSAO");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.name(), "Night");
    }
    {
        ScheduleNameDialog d(ScheduleNameDialog::Rename, prompter);
        EXPECT_EQ(d.objectName(), "Hvac_Schedule_Rename");
        shelltest::saveScreenshot(d, "Hvac_Schedule_Rename");
        click(d, "Command1");  // an empty name is refused
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // Command2 cancels. The result is the same as after the refusal, but no message is added,
        // which the count at the end confirms.
        click(d, "Command2");
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    {
        ScheduleCopyDialog d("Office", prompter);
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), "Office");
        EXPECT_TRUE(child<QLineEdit>(d, "Text1")->isReadOnly());
        shelltest::saveScreenshot(d, "HVAC_Schedule_Copy");
        child<QLineEdit>(d, "Text2")->setText("Office-2");
        click(d, "Ok");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.name(), "Office-2");
    }
    {
        // Three volumes with volume 1 as the source. The list opens on its first entry, volume 1,
        // so pressing OK at once is refused; entry 2 is volume 3, as volumes count from 1.
        VolumeCopyDialog d(3, 1, prompter);
        EXPECT_EQ(child<QComboBox>(d, "Combo1")->itemText(2), "Volume:  3");
        shelltest::saveScreenshot(d, "Hvac_Volume_Copy");
        click(d, "Command1");  // volume 1 is the source
        EXPECT_EQ(d.result(), QDialog::Rejected);
        child<QComboBox>(d, "Combo1")->setCurrentIndex(2);
        click(d, "Command1");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.target(), 3);
    }
    // Each small dialog says what it is for, in a title it has room for.
    ScheduleNameDialog add(ScheduleNameDialog::Add, prompter),
        rename(ScheduleNameDialog::Rename, prompter);
    ScheduleCopyDialog copySchedule("Office", prompter);
    VolumeCopyDialog copyVolume(3, 1, prompter);
    DailyPeriodDialog daily({{{301, 531}}, ""}, prompter);
    MonthlyPeriodDialog monthly({{"1-3"}, -1}, prompter);
    // The list type is written out because the addresses are of different dialog classes, from
    // which a common pointer type cannot be deduced.
    for (QDialog* d : std::initializer_list<QDialog*>{&add, &rename, &copySchedule, &copyVolume,
                                                      &daily, &monthly})
        shelltest::expectTitleShown(*d);
    EXPECT_EQ(add.windowTitle(), "Add schedule");
    EXPECT_EQ(rename.windowTitle(), "Rename schedule");
    EXPECT_EQ(copySchedule.windowTitle(), "Copy schedule");
    EXPECT_EQ(copyVolume.windowTitle(), "Copy volume");
    shelltest::saveScreenshot(monthly, "HVAC_Monthly_Add-titled");

    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[0].text, "There should be no space in the name \r");
    EXPECT_EQ(prompter.shown[1].text, "You must give a name for the schedule \r");
    EXPECT_EQ(prompter.shown[2].text, "Source and target the same volume ! ");
}

TEST(HvacForm, TheMainWindowsCommandOpensTheEditorOnTheCurrentCase) {
    shelltest::app();
    shelltest::TempDir dir;
    zomar::AppState state;
    zomar::shell::MemorySettingsStore store;
    zomar::ScriptedPrompter prompter;
    platform::ScriptedProgramStarter starter([](const auto&) { return platform::StartOutcome{}; });
    zomar::shell::ShellContext context{
        state,      store,      prompter, starter, [](const std::string&) { return true; },
        dir.path(), dir.path(), {}};
    const auto root = shelltest::makeInstallation(dir / "Zomar");
    shelltest::writeFile(dir / "ZOMARPROJ" / "PROJECTS.LIB", "villa\tvilla\r\n");
    // The paths and the current project and case are set before startUp, after which the menu
    // action and the label are expected to be enabled.
    store.set(zomar::shell::kKeySystemPath, root.string());
    store.set(zomar::shell::kKeyLocalPath, (dir / "ZOMARPROJ").string());
    state.CurProjectName = "villa";
    state.CurCaseName = "case1";
    state.CurCaseDir = (dir / "ZOMARPROJ" / "villa" / "case1").string();
    std::filesystem::create_directories(state.CurCaseDir);

    zomar::shell::MainWindow window(context);
    connectHvacCommands(window, context);
    window.startUp();
    EXPECT_TRUE(window.action("M_IHCI")->isEnabled());
    EXPECT_TRUE(window.label("MHS")->isEnabled());
    // The case has no elements yet: the editor says so and does not open.
    prompter.shown.clear();
    // Messages from starting up were cleared just before, so the one counted here comes from the
    // command. The case folder is empty, and with no elements there are no volumes.
    window.runCommand("M_IHCI");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "There are no volumes ");
}

// The keyboard in the schedule editor and its small dialogs: the first input
// has the focus, and Tab follows the layout.
TEST(HvacForm, TheFirstInputHasTheFocusAndTabFollowsTheLayout) {
    using V = std::vector<std::string>;
    example_test::TempCopy copy;
    Form f(copy.project / "case1");
    ASSERT_TRUE(f.form.load());
    // The list holds the controls of the loads view with weekend/weekday periods. Combo2 and
    // Combo6, the daily and monthly lists, and Option1_0 are hidden in this state and have no
    // place in the Tab order.
    shelltest::expectKeyboard(
        f.form, "Combo1",
        V{"Combo1",         "SAcmb",     "SDcmb",     "Sccmb",     "Rename",         "Combo3",
          "CopyVolume",     "Combo4",    "Combo5",    "HVACGRID1", "HVACGRID1_Fill", "Fill_Option",
          "HVACGRID_Clear", "IDLcheck",  "ILDName",   "Option2_1", "Option2_0",      "Lval",
          "Option3_1",      "Option3_0", "Option1_1", "Command1",  "Scmd1",          "Scmd2"});
    zomar::ScriptedPrompter prompter;
    {
        DailyPeriodDialog d({{{301, 531}}, ""}, prompter);
        shelltest::expectKeyboard(d, "Text1",
                                  V{"Text1", "Text2", "Text3", "Text4", "Dop_cmnd1", "Dop_cmnd2"});
    }
    {
        MonthlyPeriodDialog d({{"1-3"}, -1}, prompter);
        shelltest::expectKeyboard(d, "MonthStart", V{"MonthStart", "MonthEnd", "Ok", "Cancel"});
    }
    {
        ScheduleNameDialog d(ScheduleNameDialog::Add, prompter);
        shelltest::expectKeyboard(d, "Text1", V{"Text1", "HSAO", "HSAC"});
    }
    {
        ScheduleCopyDialog d("Office", prompter);
        // The read-only source name in Text1 is still a Tab stop and comes first, but the focus
        // starts in Text2, where the new name is typed.
        shelltest::expectKeyboard(d, "Text2", V{"Text1", "Text2", "Ok", "Cancel"});
    }
    {
        VolumeCopyDialog d(3, 1, prompter);
        shelltest::expectKeyboard(d, "Combo1", V{"Combo1", "Command1", "Command2"});
    }
}
