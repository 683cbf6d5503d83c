// The dialog helpers, the grid helpers and the check of the schedule grids.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <regex>
#include <set>

#include "frontend/shell/dialogs.h"
#include "frontend/shell/editor_support.h"
#include "frontend/shell/grid.h"
#include "frontend/shell/help.h"
#include "frontend/shell/hvac_check.h"
#include "frontend/shell/qt_grid.h"
#include "platform/qt/qt_prompter.h"
#include "platform/testing/normal_user.h"
#include "support.h"

using namespace zomar;
using namespace zomar::shell;
using shelltest::TempDir;

TEST(AskSaveChanges, QuestionAloneOrAfterTheText) {
    ScriptedPrompter p;
    p.answers = {Answer::No, Answer::Cancel};
    EXPECT_EQ(askSaveChanges(p, ""), Answer::No);
    EXPECT_EQ(askSaveChanges(p, "The walls have changed."), Answer::Cancel);
    EXPECT_EQ(p.shown[0].title, "Save");
    EXPECT_EQ(p.shown[0].text, "Do you want to save changes ?");
    EXPECT_EQ(p.shown[1].text, "The walls have changed.\r\rDo you want to save changes ?");
}

// Enter at a question whose Yes destroys something answers No: the box
// preselects the answer that changes nothing. A plain message box keeps Qt's
// own default.
TEST(QtPrompter, EnterAtAQuestionGivesItsSafeAnswer) {
    shelltest::app();
    QtPrompter prompter;
    auto pressEnter = [](QMessageBox::StandardButton* preselected) {
        // ask() does not return until its box is closed, so the key press is scheduled before the
        // call; the zero timer fires in the event loop that the open box runs.
        QTimer::singleShot(0, [preselected] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    *preselected = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                        : QMessageBox::NoButton;
                    // The default button is noted before this key goes out, because the key closes
                    // the box. The event is sent to the box itself, so it is the dialog's own
                    // handling of Enter that presses the default button.
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(box, &enter);
                    // If Enter left the box open, it is closed here with Cancel, so that ask()
                    // returns and the test goes on to its expectations instead of waiting for
                    // ever.
                    if (box->isVisible()) box->done(QMessageBox::Cancel);
                }
        });
    };
    QMessageBox::StandardButton preselected = QMessageBox::NoButton;
    pressEnter(&preselected);
    EXPECT_EQ(prompter.ask("Delete wall", "Do you want to delete the wall type 3?", Buttons::YesNo,
                           Icon::Warning, Answer::No),
              Answer::No);
    EXPECT_EQ(preselected, QMessageBox::No);
    pressEnter(&preselected);
    EXPECT_EQ(prompter.ask("Save", "Write it?", Buttons::YesNo, Icon::Warning, Answer::Yes),
              Answer::Yes);
    EXPECT_EQ(preselected, QMessageBox::Yes);
}

// Saving a file whose reading left lines out asks first, No by default.
TEST(ConfirmDroppingSkipped, AsksWithNoAsItsDefault) {
    ScriptedPrompter p;
    ReadResult read;
    EXPECT_TRUE(confirmDroppingSkipped(p, read, "Forced ventilation"));
    EXPECT_TRUE(p.shown.empty());
    read.outcome = ReadOutcome::Skipped;
    read.file = "/case/FORCEVEN.INP";
    EXPECT_FALSE(confirmDroppingSkipped(p, read, "Forced ventilation"));
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_NE(p.shown[0].text.find("Save without them ?"), std::string::npos);
    p.answers = {Answer::Yes};
    EXPECT_TRUE(confirmDroppingSkipped(p, read, "Forced ventilation"));
}

// A save that fails says why, and the file stays as it was: here, as a
// normal user, a file the user made read-only and a folder standing in the
// file's place.
TEST(WriteCaseFile, AFailureNamesTheFileAndTheReasonAndKeepsTheFile) {
    TempDir dir;
    shelltest::writeFile(dir / "GENPARS.INP", "N\r\n");
    fs::permissions(dir / "GENPARS.INP", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directories(dir / "OUTPUT.INP" / "x");
    platform::testing::giveToNormalUser(dir.path());
    // Permission bits do not hold back a superuser, so the writing is done as a normal user,
    // whoever runs the tests. The lambda only gathers text, one line for each file, and the
    // expectations are made out here on the text that comes back.
    const platform::testing::ChildReport child = platform::testing::runAsNormalUser([&] {
        std::string told;
        for (const char* name : {"GENPARS.INP", "OUTPUT.INP"}) {
            ScriptedPrompter p;
            told += writeCaseFile(p, dir.path(), name, {"Y"}, "General parameters") ? "saved"
                                                                                    : "refused";
            for (const auto& m : p.shown) told += " | " + m.title + ": " + m.text;
            told += "\n";
        }
        return told;
    });
    ASSERT_TRUE(child.ran) << child.text;
    const std::string isFolder = std::make_error_code(std::errc::is_a_directory).message();
    EXPECT_EQ(child.text,
              "refused | General parameters: Cannot write " + (dir / "GENPARS.INP").string() +
                  ": the file is read-only\rNothing was saved.\n"
                  "refused | General parameters: Cannot write " +
                  (dir / "OUTPUT.INP").string() + ": " + isFolder + "\rNothing was saved.\n");
    EXPECT_EQ(shelltest::readFile(dir / "GENPARS.INP"), "N\r\n");
}

TEST(ShowWrongValue, Message) {
    ScriptedPrompter p;
    showWrongValue(p);
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0].title, "MESSAGE");
    EXPECT_EQ(p.shown[0].text, "Wrong Value ");
}

TEST(CheckInputValue, NumberAndRange) {
    struct Case {
        const char* text;
        float min, max;
        const char* message;  // nullptr: accepted
    };
    // Spaces around a number are allowed and the limits belong to the range: " 10 " passes with a
    // maximum of 10. An exponent is not taken, so 1e5 is no value at all and does not get the
    // range message. In the range message a number that is not negative has a space in the place
    // of its sign, hence two spaces before 0 and one before -5.
    const Case cases[] = {
        {"5", 0, 10, nullptr},
        {" 10 ", 0, 10, nullptr},
        {"-.", 0, 10, nullptr},  // a number whose value is 0
        {"abc", 0, 10, "Input must be a value\r"},
        {"1e5", 0, 10, "Input must be a value\r"},
        {"", 0, 10, "Input must be a value\r"},
        {"11", 0, 10, "Input value (Min:  0, Max:  10)"},
        {"-6", -5, 2.5f, "Input value (Min: -5, Max:  2.5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto m = checkInputValue(c.text, true, c.min, c.max);
        if (c.message)
            EXPECT_EQ(m.value_or("(accepted)"), c.message);
        else
            EXPECT_FALSE(m.has_value()) << *m;
    }
    // With the numeric flag false neither the form nor the range is checked: abc passes in 0 to
    // 10.
    EXPECT_FALSE(checkInputValue("abc", false, 0, 10).has_value());
}

TEST(AskValue, AsksAgainUntilAcceptedAndCancelGivesEmpty) {
    ScriptedPrompter p;
    AppState state;
    p.values = {std::string("12"), std::string(" 7 ")};
    // The number after the three texts is the field's length, then come the numeric flag and the
    // range. 12 fits the field but lies above 10, so it is refused; " 7 " has 3 characters of the
    // allowed 4 and is taken.
    const ValueRequest request{"Number of days", "3", "Days", 4, true, 1, 10};
    EXPECT_EQ(askValue(p, state, request), " 7 ");  // as typed
    EXPECT_EQ(state.InpBoxValue, " 7 ");
    EXPECT_TRUE(state.InpBoxNumeric);
    EXPECT_EQ(state.InpBoxMax, 10.0f);
    ASSERT_EQ(p.shown.size(), 3u);
    EXPECT_EQ(p.shown[0].kind, "input");
    EXPECT_EQ(p.shown[1].title, "MESSAGE");
    EXPECT_EQ(p.shown[1].text, "Input value (Min:  1, Max:  10)");

    // An absent value stands for Cancel. It also empties InpBoxValue, which still held the value
    // of the call before.
    p.values = {std::nullopt};
    EXPECT_EQ(askValue(p, state, request), "");
    EXPECT_EQ(state.InpBoxValue, "");
}

// A text longer than its field is refused and asked again, never cut: a cut
// name would be another name, a cut number another value (123456 taken as
// 12345, a month 123 as 12). A number beyond its range gets the range message.
TEST(AskValue, ATextLongerThanItsFieldIsRefusedNotCut) {
    struct Case {
        ValueRequest request;
        const char* typed;
        const char* message;
    };
    // For a number the range message goes before the length message: 123 is too long for 2
    // characters and also above 12, and the range is named. 0012.5 has 6 characters for a field of
    // 5 but its value, 12.5, lies within 1 to 99999, so there the length is named.
    const Case cases[] = {
        {{"Name", "", "Name", 5, false, 0, 0},
         "abcdefgh",
         "Input must be at most 5 characters long"},
        {{"Month", "", "Copy month", 2, true, 0, 12}, "123", "Input value (Min:  0, Max:  12)"},
        {{"Thickness", "", "Edit", 5, true, 1, 99999},
         "0012.5",
         "Input must be at most 5 characters long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedPrompter p;
        AppState state;
        p.values = {std::string(c.typed), std::string("12")};
        EXPECT_EQ(askValue(p, state, c.request), "12");
        ASSERT_EQ(p.shown.size(), 3u);
        EXPECT_EQ(p.shown[1].text, c.message);
        EXPECT_EQ(state.InpBoxValue, "12");
    }
}

namespace {

// Records the Tag at every cell write.
class TagWatchingGrid : public TextGrid {
  public:
    using TextGrid::TextGrid;
    void setCell(int row, int column, const std::string& text) override {
        tagsSeen.push_back(tag());
        TextGrid::setCell(row, column, text);
    }
    std::vector<std::string> tagsSeen;
};

}  // namespace

TEST(GridText, FirstCommaBecomesAPointAndTheGridIsLeftAsItWas) {
    TagWatchingGrid g(3, 3);
    g.setTag("editing");
    g.setCurrent(2, 1);
    g.setCell(1, 1, "1,5");
    g.setCell(1, 2, "1,2,3");
    EXPECT_EQ(getGridText(g, 1, 1), "1.5");
    EXPECT_EQ(getGridText(g, 1, 2), "1.2,3");
    setGridText(g, 2, 2, "0,25");
    setGridCell(g, 2, 0, "a,b");
    EXPECT_EQ(g.cell(2, 2), "0.25");
    EXPECT_EQ(g.cell(2, 0), "a,b");
    // The last write was made by setGridCell: the Tag is * for the time of the write and the old
    // one is back afterwards, as the next check shows.
    EXPECT_EQ(g.tagsSeen.back(), "*");
    EXPECT_EQ(g.tag(), "editing");
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.currentColumn(), 1);
}

TEST(SelectGridRow, TopRowKeepsTheRowVisible) {
    struct Case {
        int row, visible, top;
    };
    // With 21 rows of which 10 are visible, the highest top row is 21 - 10 = 11: rows 15 and 20
    // both get 11, while row 5 can stand at the top itself. With 25 visible all rows fit and the
    // top is 1.
    for (const Case c :
         {Case{5, 10, 5}, Case{15, 10, 11}, Case{20, 10, 11}, Case{5, 25, 1}, Case{15, 25, 1}}) {
        TextGrid g(21, 4);
        selectGridRow(g, c.row, 1, c.visible);
        EXPECT_EQ(g.topRow(), c.top) << c.row << " " << c.visible;
        EXPECT_EQ(g.currentRow(), c.row);
        EXPECT_EQ(g.selection().row1, c.row);
        EXPECT_EQ(g.selection().column1, 1);
        EXPECT_EQ(g.selection().column2, 3);
    }
    TextGrid g(21, 4);
    // For the same row 15, selectGridRow above moves the top to 11; this one leaves it at 1 and
    // still makes the row current.
    selectGridRowAtTop(g, 15, 0, 10);
    EXPECT_EQ(g.topRow(), 1);
    EXPECT_EQ(g.currentRow(), 15);
}

TEST(InsertGridRow, PushesRowsDownAndKeepsColumnsWithoutAField) {
    TextGrid g(3, 3);
    g.setCell(1, 0, "a");
    g.setCell(1, 1, "1,5");
    g.setCell(1, 2, "x");
    g.setCell(2, 0, "b");
    // Tabs part the fields and the spaces round each are cut off, so this text gives n and 7 for
    // columns 0 and 1.
    insertGridRow(g, " n \t 7 ", 1);
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.cell(1, 0), "n");
    EXPECT_EQ(g.cell(1, 1), "7");
    EXPECT_EQ(g.cell(1, 2), "x");  // kept from the row pushed down
    EXPECT_EQ(g.cell(2, 0), "a");
    // A cell that is pushed down has its first comma changed to a point, as by setGridText.
    EXPECT_EQ(g.cell(2, 1), "1.5");
    EXPECT_EQ(g.cell(3, 0), "b");
    // Row 4 is one past the last row, so the new row is added at the end; the fields s and t have
    // no column and are dropped.
    insertGridRow(g, "p\tq\tr\ts\tt", 4);  // more fields than columns
    EXPECT_EQ(g.cell(4, 2), "r");
}

TEST(QuickSortRows, SortsByTheKeyAndMovesOnlyTheGivenColumns) {
    TextTable t = {
        {"h0", "title", "-", "-"},  {"r1", "3 - 4", "2", "20"}, {"r2", "1 - 2", "1", "10"},
        {"r3", "2 - 3", "3", "30"}, {"r4", "1 - 2", "4", "40"},
    };
    // Rows 1 to 4 are sorted by the key in column 1, and columns 1 to 3 move with it. The title
    // row 0 lies outside the range.
    quickSortRows(t, 1, 4, 1, 1, 3);
    // Two rows share the key 1 - 2. Only their keys are checked, as quicksort does not promise to
    // keep the order of equal rows.
    EXPECT_EQ(t[1][1], "1 - 2");
    EXPECT_EQ(t[2][1], "1 - 2");
    EXPECT_EQ(t[3][1], "2 - 3");
    EXPECT_EQ(t[3][2], "3");
    EXPECT_EQ(t[4][1], "3 - 4");
    EXPECT_EQ(t[4][3], "20");
    EXPECT_EQ(t[0][1], "title");
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(t[r][0], "r" + std::to_string(r));  // column 0 not moved
}

TEST(QtGrid, RowZeroIsTheTitleRow) {
    shelltest::app();
    QTableWidget table(2, 2);
    QtGrid g(&table);
    // The degree sign is the single byte B0 while the header holds the Unicode character, so the
    // adapter converts in both directions. The literal is split because the C after the escape is
    // a hexadecimal digit and would be read as part of it.
    setGridText(g, 0, 1,
                "Heating(\xB0"
                "C)");
    setGridText(g, 2, 1, "2,5");
    // Grid row 0 is the table's header, so the grid counts one row more than the table and grid
    // row 2 is table row 1.
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), QString::fromUtf8("Heating(°C)"));
    EXPECT_EQ(table.item(1, 1)->text(), QStringLiteral("2.5"));
    EXPECT_EQ(getGridText(g, 0, 1),
              "Heating(\xB0"
              "C)");
    insertGridRow(g, "new\t1", 1);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("new"));
    EXPECT_EQ(table.item(2, 1)->text(), QStringLiteral("2.5"));
}

// The current cell and the Tag are the table's: an adapter made after the
// user moved sees the move, the cell helpers leave it (and a selection) as it
// was, and a handler that makes its own adapter during a write sees "*".
TEST(QtGrid, CurrentCellAndTagLiveInTheTable) {
    shelltest::app();
    QTableWidget table(6, 4);
    table.setCurrentCell(3, 2);  // the user's move: grid row 4, column 2
    QtGrid first(&table);
    EXPECT_EQ(first.currentRow(), 4);
    EXPECT_EQ(first.currentColumn(), 2);
    first.setTag("editing");

    std::vector<std::string> tagsInHandler;
    QObject::connect(&table, &QTableWidget::itemChanged,
                     [&](QTableWidgetItem*) { tagsInHandler.push_back(QtGrid(&table).tag()); });
    setGridText(first, 1, 1, "1,5");
    table.setCurrentCell(4, 3);  // the user moves again
    QtGrid second(&table);
    EXPECT_EQ(getGridText(second, 1, 1), "1.5");
    EXPECT_EQ(second.currentRow(), 5);
    EXPECT_EQ(second.currentColumn(), 3);
    EXPECT_EQ(table.currentRow(), 4);
    EXPECT_EQ(first.currentRow(), 5);  // the old adapter follows the table too
    EXPECT_EQ(second.tag(), "editing");
    ASSERT_FALSE(tagsInHandler.empty());
    EXPECT_EQ(tagsInHandler.front(), "*");

    selectGridRow(second, 2, 1, 3);
    // A write into another row, the last one, must not disturb the row just selected: grid row 2,
    // which is table row 1, with columns 1 to 3.
    setGridCell(second, 6, 0, "x");
    EXPECT_EQ(table.currentRow(), 1);
    ASSERT_EQ(table.selectedRanges().size(), 1);
    EXPECT_EQ(table.selectedRanges()[0].leftColumn(), 1);
    EXPECT_EQ(table.selectedRanges()[0].rightColumn(), 3);

    // A table with no current cell reports -1, which the adapter gives as grid row 0. Writing a
    // cell must leave it so and not make a cell current.
    QTableWidget empty(2, 2);
    QtGrid none(&empty);
    EXPECT_EQ(none.currentRow(), 0);
    setGridText(none, 1, 0, "a");
    EXPECT_EQ(empty.currentRow(), -1);
}

TEST(HvacRules, CellTexts) {
    struct Case {
        HvacRule rule;
        const char* text;
        bool passes;
    };
    // An empty failure text means that the cell passes. An empty cell passes NonNegativeWhole,
    // while a point is enough to fail it even with nothing behind, as in "1.". Percentage counts
    // 100 as inside.
    const Case cases[] = {
        {HvacRule::NonNegativeWhole, "", true},
        {HvacRule::NonNegativeWhole, "12", true},
        {HvacRule::NonNegativeWhole, "-1", false},
        {HvacRule::NonNegativeWhole, "1.", false},
        {HvacRule::Whole, "-5", true},
        {HvacRule::Whole, "5-", false},
        {HvacRule::Whole, "2.5", false},
        {HvacRule::Whole, "-", false},
        {HvacRule::Whole, "abc", true},
        {HvacRule::ShortPositiveReal, "12.5", true},
        {HvacRule::ShortPositiveReal, "123.5", false},
        {HvacRule::ShortPositiveReal, "1..2", false},
        {HvacRule::ShortPositiveReal, "-1", false},
        {HvacRule::Percentage, "100", true},
        {HvacRule::Percentage, "101", false},
        {HvacRule::Percentage, "50.5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hvacRuleFailure(c.rule, c.text).empty(), c.passes) << c.text;
}

TEST(CheckHvacGridValue, FirstFailureIsShownAndLeftCurrent) {
    TextGrid fill(2, 11);
    ScriptedPrompter p;
    fill.setCell(1, 3, "-5");
    EXPECT_TRUE(checkHvacGridValue(fill, HvacGridKind::LoadsFill, {}, p));
    fill.setCell(1, 3, "5-");
    EXPECT_FALSE(checkHvacGridValue(fill, HvacGridKind::LoadsFill, {}, p));
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0].title, "Check of input data");
    EXPECT_EQ(p.shown[0].text, "Number should have no decimals. ");
    EXPECT_EQ(fill.currentRow(), 1);
    EXPECT_EQ(fill.currentColumn(), 3);
    // The bad 5- is still in the cell. The column range 0 to 0 leaves column 3 out, so the grid
    // passes now.
    EXPECT_TRUE(checkHvacGridValue(fill, HvacGridKind::LoadsFill, {0, 0}, p));  // no mode selected

    TextGrid hourly(25, 10);
    EXPECT_TRUE(checkHvacGridValue(hourly, HvacGridKind::Loads, {}, p));
    hourly.setCell(7, 2, "22");  // heating set point above cooling
    hourly.setCell(7, 4, "20");
    EXPECT_FALSE(checkHvacGridValue(hourly, HvacGridKind::Loads, {}, p));
    EXPECT_EQ(p.shown.back().text, "Heating should be less or equal to Cooling.");
    EXPECT_EQ(hourly.currentRow(), 7);
    EXPECT_EQ(hourly.currentColumn(), 4);

    TextGrid openings(25, 6);
    openings.setCell(3, 3, "101");
    EXPECT_TRUE(
        checkHvacGridValue(openings, HvacGridKind::Openings, {1, 2}, p));  // columns 1-2 only
    // The range includes its last column: the 101 in column 3 is seen with 1 to 3 and was not with
    // 1 to 2.
    EXPECT_FALSE(checkHvacGridValue(openings, HvacGridKind::Openings, {1, 3}, p));
    EXPECT_EQ(p.shown.back().text,
              "Number should be greater or equal 0 and less or equal 100 with no decimals");
}

TEST(Help, PagesByTopicNumberAndAMissingPageIsNamed) {
    TempDir dir;
    ScriptedPrompter p;
    std::vector<std::string> opened;
    bool opens = true;
    auto opener = [&](const std::string& page) {
        opened.push_back(page);
        return opens;
    };
    shelltest::writeFile(dir / "Help_English" / "12130.html", "<html></html>");
    showHelpTopic(dir.path(), 12130, opener, p);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (dir / "Help_English" / "12130.html").string());
    EXPECT_TRUE(p.shown.empty());

    // No page was written for this topic. The opener is not called, so opened keeps its one entry,
    // and the message gives the full path that was looked for.
    showHelpTopic(dir.path(), 12113, opener, p);
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_NE(p.shown[0].text.find((dir / "Help_English" / "12113.html").string()),
              std::string::npos);

    opens = false;
    showHelpTopic(dir.path(), 12130, opener, p);
    ASSERT_EQ(p.shown.size(), 2u);
    EXPECT_NE(p.shown[1].text.find("could not be opened"), std::string::npos);
}

// Every help topic that a window of the front end asks for has its page in
// the folder installed as Help_English. The topics are the named constants
// kHelp... of the sources, and every call of help() takes one of them (or
// the topic a caller passes on), so a new Help button cannot miss its page.
TEST(Help, EveryTopicTheFrontEndAsksForHasItsPage) {
    std::set<int> topics;
    std::vector<std::string> calls;
    // The first pattern takes the digits from a constant such as kHelpX = 12130; the second takes
    // what stands between the parentheses of a help call. Its argument may hold no parentheses
    // itself, so a call with a nested call inside is not matched.
    const std::regex constant(R"(kHelp\w*\s*=\s*(\d+))"), call(R"(\.help\(([^()]*)\))");
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(ZOMAR_SOURCE_DIR) / "frontend")) {
        const fs::path& file = entry.path();
        if (file.parent_path().filename() == "tests" ||
            (file.extension() != ".cpp" && file.extension() != ".h"))
            continue;
        const std::string text = shelltest::readFile(file);
        for (auto m = std::sregex_iterator(text.begin(), text.end(), constant);
             m != std::sregex_iterator(); ++m)
            topics.insert(std::stoi((*m)[1].str()));
        for (auto m = std::sregex_iterator(text.begin(), text.end(), call);
             m != std::sregex_iterator(); ++m) {
            const std::string argument = (*m)[1].str();
            // A plain number in a call would be missed by the search for constants, and its page
            // never looked for. So an argument must be a kHelp name, topic or helpTopic; anything
            // else is reported and the scan goes on.
            if (!std::regex_match(argument, std::regex(R"(kHelp\w+|topic|helpTopic)")))
                ADD_FAILURE() << file.filename().string() << " asks for help " << argument;
            calls.push_back(argument);
        }
    }
    // If the folder or the pattern no longer matched the sources, the loops would find nothing to
    // complain of; a least number of calls guards against that.
    EXPECT_GE(calls.size(), 20u) << "the help calls were not found";
    // The topics of the front end's windows, the pane dialog's aside (it has
    // no Help button).
    for (int topic : {12000, 12001, 12002, 12003, 12004, 12005, 12006, 12030, 12050, 12100,
                      12110, 12111, 12112, 12113, 12114, 12120, 12130, 12131, 12132, 12163,
                      12164, 12165, 12166, 12167, 12168, 12169, 12170, 12410, 12411})
        EXPECT_TRUE(topics.count(topic)) << topic << " is asked for by no window";
    for (int topic : topics)
        EXPECT_TRUE(
            fs::is_regular_file(fs::path(ZOMAR_SHELL_HELP_DIR) / (std::to_string(topic) + ".html")))
            << "no page for help topic " << topic;
}
