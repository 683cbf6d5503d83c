// The dialog model (controls by number, callbacks on the user's changes, the
// scripted runner) and its Qt binding.
#include "post/common/dialog.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "post/common/qt_dialog.h"
#include "post_test_support.h"

using namespace post;

namespace {

// A small dialog with one control of each kind that matters.
DialogSpec sampleSpec() {
    DialogSpec s;
    s.id = 900;
    s.title = "Sample";
    s.width = 160;
    s.height = 120;
    // The trailing 1 puts both radio buttons into one group. The last text has the number 0, as no
    // test needs to address it.
    s.controls = {
        {kDialogOk, Ctl::DefaultButton, 10, 100, 40, 14, "OK"},
        {kDialogCancel, Ctl::Button, 60, 100, 40, 14, "Cancel"},
        {1000, Ctl::HScroll, 10, 10, 80, 9, ""},
        {1001, Ctl::Text, 95, 10, 60, 9, "value"},
        {1002, Ctl::Radio, 10, 25, 40, 10, "One", 1},
        {1003, Ctl::Radio, 55, 25, 40, 10, "Two", 1},
        {1004, Ctl::Check, 10, 40, 60, 10, "Lines"},
        {1005, Ctl::List, 10, 55, 80, 40, ""},
        {1006, Ctl::Button, 100, 55, 50, 14, "Reset"},
        {0, Ctl::Text, 100, 75, 50, 9, "&Label && more"},
    };
    return s;
}

}  // namespace

TEST(Dialog, ScrollBarsKeepTheirPositionsWithinTheRangeTheThumbReaches) {
    Dialog d(sampleSpec());
    // The last position is 30 - 10 + 1 = 21, where a page of 10 just covers 21 to 30; the 25 asked
    // for is cut to that.
    d.setScrollBar(1000, 30, 10, 25);  // positions 1..30, page 10: the thumb reaches 21
    EXPECT_EQ(d.minimum(1000), 1);
    EXPECT_EQ(d.maximum(1000), 21);
    EXPECT_EQ(d.page(1000), 10);
    EXPECT_EQ(d.value(1000), 21);
    // Positions start at 1, so 0 is raised to 1.
    d.setValue(1000, 0);
    EXPECT_EQ(d.value(1000), 1);
}

TEST(Dialog, CallbacksFollowTheUsersChangesOnly) {
    Dialog d(sampleSpec());
    std::vector<int> calls;
    // With a page of 1 the thumb reaches the whole range, 1 to 24.
    d.setScrollBar(1000, 24, 1, 1);
    d.onChange(1000, [&](Dialog& dialog, int id) {
        calls.push_back(id);
        dialog.setText(1001, "at " + std::to_string(dialog.value(id)));
    });
    d.setValue(1000, 5);  // the program's own change
    EXPECT_TRUE(calls.empty());
    d.userSetValue(1000, 7);
    d.userSetValue(1000, 7);   // no change, no call
    d.userSetValue(1000, 99);  // kept in range
    // The two calls come from the step to 7 and from 99, which was cut to 24 and still was a
    // change.
    EXPECT_EQ(calls, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(d.text(1001), "at 24");
    d.setEnabled(1000, false);
    // A disabled control takes nothing from the user, so the 24 stays.
    d.userSetValue(1000, 3);
    EXPECT_EQ(d.value(1000), 24);
}

TEST(Dialog, RadioButtonsOfAGroupExcludeEachOtherAndListsSelectByItemNumber) {
    Dialog d(sampleSpec());
    d.setChecked(1002, true);
    // Choosing 1003 has to clear 1002, which the program had checked, since both are in group 1.
    d.userCheck(1003);
    EXPECT_FALSE(d.checked(1002));
    EXPECT_TRUE(d.checked(1003));
    d.userCheck(1004, true);
    EXPECT_TRUE(d.checked(1004));
    // Item numbers count from 1: "T_outdoor" is 1 and "Vol1_Temperature" is 3.
    d.setItems(1005, {"T_outdoor", "Igl(H)", "Vol1_Temperature"});
    int chosen = 0;
    d.onChange(1005, [&](Dialog& dialog, int id) { chosen = dialog.selected(id); });
    d.userSelect(1005, {3, 1});  // a single-selection list keeps one
    EXPECT_EQ(d.selection(1005), (std::vector<int>{1}));
    d.userSelect(1005, {3});
    EXPECT_EQ(chosen, 3);
    d.setSelection(1005, {7});  // beyond the list
    // Item 7 of a list of three is dropped, and 0 stands for no selection.
    EXPECT_EQ(d.selected(1005), 0);
}

TEST(Dialog, TheFirstTwoButtonsEndTheDialogUnlessTheyHaveACallback) {
    Dialog d(sampleSpec());
    int resets = 0;
    d.onChange(1006, [&](Dialog&, int) { ++resets; });
    d.userClick(1006);
    EXPECT_EQ(resets, 1);
    // A click on a button with a callback runs the callback and leaves the dialog open, unlike OK
    // below, which has none.
    EXPECT_FALSE(d.ended());
    d.userClick(kDialogOk);
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(d.result(), kDialogOk);
    // An unknown control number is an error, not an empty text.
    EXPECT_THROW(d.text(4711), std::out_of_range);
}

TEST(Dialog, TheScriptedRunnerActsAsTheUserAndClosesWhatItLeavesOpen) {
    ScriptedDialogRunner runner;
    // Scripts are used up in order, one for each dialog run; the third dialog finds none left.
    runner.scripts.push_back([](Dialog& d) { d.userClick(kDialogOk); });
    runner.scripts.push_back([](Dialog& d) { d.userCheck(1004); });  // leaves it open
    Dialog first(sampleSpec()), second(sampleSpec()), third(sampleSpec());
    EXPECT_EQ(runner.run(first), kDialogOk);
    EXPECT_EQ(runner.run(second), kDialogCancel);
    // Closing with Cancel does not undo what the script changed in the model.
    EXPECT_TRUE(second.checked(1004));
    EXPECT_EQ(runner.run(third), kDialogCancel);
    EXPECT_EQ(runner.shown, (std::vector<int>{900, 900, 900}));
}

TEST(QtDialog, WidgetsAreNamedByNumberAndBoundBothWays) {
    posttest::app();
    Dialog d(sampleSpec());
    d.setScrollBar(1000, 30, 10, 4);
    d.onChange(1000, [](Dialog& dialog, int id) {
        dialog.setText(1001, "pos " + std::to_string(dialog.value(id)));
        // Setting the value from here is the program's own change and does not call the callback
        // again, so this cannot run in a circle.
        if (dialog.value(id) > 15) dialog.setValue(id, 1);  // a callback may move it back
    });
    d.setItems(1005, {"a", "b"});
    d.setSelection(1005, {2});
    d.setChecked(1002, true);
    // The widget is built from the model as it stands now, so the settings above must come first;
    // later changes travel through the binding.
    auto widget = buildDialogWidget(d);
    // A widget's object name is its control number in decimal, which is how the tests find it.
    auto* bar = widget->findChild<QScrollBar*>(QStringLiteral("1000"));
    auto* label = widget->findChild<QLabel*>(QStringLiteral("1001"));
    auto* list = widget->findChild<QListWidget*>(QStringLiteral("1005"));
    auto* two = widget->findChild<QRadioButton*>(QStringLiteral("1003"));
    ASSERT_TRUE(bar && label && list && two);
    EXPECT_EQ(bar->maximum(), 21);
    EXPECT_EQ(bar->pageStep(), 10);
    EXPECT_EQ(bar->value(), 4);
    // Qt counts rows from 0, so item 2 is row 1.
    EXPECT_EQ(list->currentRow(), 1);
    // To the binding, a value set on the Qt widget is the same as a move by the user: it goes to
    // the model, whose callback writes the label.
    bar->setValue(9);  // the user moves it
    EXPECT_EQ(d.value(1000), 9);
    EXPECT_EQ(label->text(), QStringLiteral("pos 9"));
    bar->setValue(18);
    // The callback saw 18 and put the model back to 1; the bar must follow although its own change
    // started all this.
    EXPECT_EQ(d.value(1000), 1);
    EXPECT_EQ(bar->value(), 1);
    two->click();
    EXPECT_TRUE(d.checked(1003));
    EXPECT_FALSE(d.checked(1002));
    d.setEnabled(1006, false);
    // A change of the model after the widget was built still reaches it.
    EXPECT_FALSE(widget->findChild<QPushButton*>(QStringLiteral("1006"))->isEnabled());
    widget->findChild<QPushButton*>(QStringLiteral("1"))->click();
    EXPECT_TRUE(d.ended());
    // The end of the dialog shows on both sides, in the model and as the result of the Qt dialog.
    EXPECT_EQ(widget->result(), kDialogOk);
    ASSERT_TRUE(saveDialogPicture(d, posttest::screenshot("Dialog-900")));
}

TEST(QtDialog, AnExceptionOfACallbackEndsTheDialogAndIsThrownOnByTheRunner) {
    posttest::app();
    Dialog d(sampleSpec());
    d.setScrollBar(1000, 30, 1, 1);
    d.onChange(1000, [](Dialog&, int) { throw std::runtime_error("callback failed"); });
    QtDialogRunner runner;
    // The user moves the bar once the dialog runs.
    QTimer::singleShot(0, [&] {
        // The runner makes the widget itself, so the test has to find it as the active modal one.
        // run() blocks until the dialog ends, which is why this was queued beforehand.
        auto* top = QApplication::activeModalWidget();
        ASSERT_NE(top, nullptr);
        top->findChild<QScrollBar*>(QStringLiteral("1000"))->setValue(5);
    });
    // The bar moves from 1 to 5 inside the dialog's event loop, where the callback throws; the
    // exception must come out of run() with its type kept.
    EXPECT_THROW(runner.run(d), std::runtime_error);
    EXPECT_TRUE(d.ended());
}

// The controls inside a group box belong to it: the access key of its
// title takes the focus to its chosen radio button, and the arrows go on
// within the group.
TEST(QtDialog, AGroupsAccessKeyTakesTheFocusToItsChoice) {
    posttest::app();
    DialogSpec s;
    s.id = 901;
    s.title = "Levels";
    s.width = 120;
    s.height = 90;
    // The radio buttons lie within the group's rectangle, 5 to 65 across and 5 to 55 down, while
    // the check box starts at 70 and stays outside.
    s.controls = {
        {0, Ctl::Group, 5, 5, 60, 50, "&Level"},
        {1010, Ctl::Radio, 10, 15, 50, 10, "Hot", 1},
        {1011, Ctl::Radio, 10, 27, 50, 10, "Cold", 1},
        {1004, Ctl::Check, 70, 15, 45, 10, "&Grid"},
        {kDialogOk, Ctl::DefaultButton, 10, 70, 40, 14, "&OK"},
        {kDialogCancel, Ctl::Button, 60, 70, 40, 14, "&Cancel"},
    };
    Dialog d(s);
    d.setChecked(1011, true);
    auto widget = buildDialogWidget(d);
    qttest::expectAccessKeys(*widget);
    widget->show();
    // Qt gives the keyboard focus only to a window that is shown and active, so the events for
    // that are handled before any key is sent.
    widget->activateWindow();
    QApplication::processEvents();
    auto* cold = widget->findChild<QRadioButton*>(QStringLiteral("1011"));
    ASSERT_NE(cold, nullptr);
    EXPECT_TRUE(cold->parentWidget()->inherits("QGroupBox"));
    // The focus starts outside the group, so the access key really has to move it.
    widget->findChild<QPushButton*>(QStringLiteral("1"))->setFocus();
    auto press = [](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &down);
        // The focus widget is asked for again, as the key press may have moved the focus.
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &up);
        QApplication::processEvents();
    };
    press(Qt::Key_L, Qt::AltModifier);
    // The focus goes to the checked button, "Cold", and not to the first one of the group.
    EXPECT_EQ(QApplication::focusWidget(), cold);
    press(Qt::Key_Up, Qt::NoModifier);
    // The arrow both moves to "Hot" and checks it, and the model hears of it.
    EXPECT_TRUE(d.checked(1010));
    ASSERT_TRUE(saveDialogPicture(d, posttest::screenshot("Dialog-901")));
}

// Enter presses the button that has the focus, as Space does; where a
// control other than a button has it, Enter goes to the default button.
TEST(QtDialog, EnterPressesTheFocusedButtonElseTheDefault) {
    posttest::app();
    Dialog d(sampleSpec());
    int resets = 0;
    d.onChange(1006, [&](Dialog&, int) { ++resets; });
    auto widget = buildDialogWidget(d);
    widget->show();
    widget->activateWindow();
    QApplication::processEvents();
    auto enterOn = [](QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
        QApplication::processEvents();
    };
    auto* reset = widget->findChild<QPushButton*>(QStringLiteral("1006"));
    auto* ok = widget->findChild<QPushButton*>(QStringLiteral("1"));
    auto* lines = widget->findChild<QWidget*>(QStringLiteral("1004"));
    ASSERT_TRUE(reset && ok && lines);
    // Reset comes first because Enter on the check box below goes to OK and ends the dialog.
    enterOn(reset);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(d.ended());
    EXPECT_TRUE(reset->isDefault());  // drawn as the default while it has the focus
    enterOn(lines);
    EXPECT_TRUE(ok->isDefault());  // and the default again once the focus left
    // The count is still 1, so the second Enter did not go to Reset again.
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(widget->result(), kDialogOk);
}
