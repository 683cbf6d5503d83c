// Curvix on a frame built in process: its menus, the dialog with its day
// bars and column list (acted by a scripted user), the drawing, and the end
// on missing input. The frame has a fixed size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <cmath>

#include "curvix_fixture.h"
#include "platform/qt/qt_prompter.h"
#include "platform/text.h"
#include "post/common/plot.h"
#include "post/common/qt_dialog.h"
#include "post/common/text_routines.h"
#include "post/viewers/curvix/curvix.h"

using namespace curvix;

namespace {

using curvixtest::choose;
using curvixtest::ProgramRun;

// The number of pixels of COLOR in the canvas.
int count(const post::Canvas& c, post::Rgb color) {
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) == color;
    return n;
}

double heating(int h, int c) {
    switch (c) {
        case 1:
            return 5 * std::sin(h / 24.0 * 6.2832);  // outdoors
        case 3:
            return 20 + 2 * std::sin(h / 24.0 * 6.2832);
        case 4:
            return 0.0;  // no heating at all
        default:
            return h;
    }
}

}  // namespace

TEST(Curvix, TheChosenColumnOverDaysTwoAndThreeIsDrawnWithThePeriodAsTitle) {
    posttest::app();
    posttest::TempDir dir;
    curvixtest::writeCase(dir.path(), 5, heating);
    ProgramRun run;
    run.dialogs.onShow = [](post::Dialog& d) {
        if (d.text(1) == "&Draw") post::saveDialogPicture(d, posttest::screenshot("Curvix-101"));
    };
    run.dialogs.scripts.push_back(choose(2, 3, 3));
    run.program.start({dir.path().string() + "/"});
    ASSERT_FALSE(run.frame.exitRequested());
    EXPECT_EQ(run.dialogs.shown, (std::vector<int>{101}));
    EXPECT_EQ(run.frame.menuLabel(1, 0), "&File");
    EXPECT_EQ(run.frame.menuLabel(1, 1), "&Print");
    EXPECT_EQ(run.frame.menuLabel(2, 0), "&Diagram");
    EXPECT_EQ(run.frame.menuLabel(3, 0), "&About");
    EXPECT_EQ(run.program.H1, 25);
    EXPECT_EQ(run.program.H2, 72);
    EXPECT_EQ(run.program.DATE1, "2021-01-02");
    EXPECT_EQ(run.program.DATE2, "2021-01-03");
    EXPECT_FALSE(run.program.drawRequest);
    const Curve& curve = run.program.curve();
    ASSERT_EQ(curve.points.size(), 48u);
    EXPECT_FLOAT_EQ(curve.points.front().x, 25);
    EXPECT_FLOAT_EQ(curve.points.back().x, 72);
    EXPECT_EQ(platform::trimTrailingBlanks(curve.title), "Period : 2021-01-02--2021-01-03");
    EXPECT_EQ(curve.legend, "Vol1_Temperature");
    // The curve in light green on the dark grey graph, the title in yellow.
    EXPECT_GT(count(run.canvas(), post::paletteColor(10)), 200);
    EXPECT_GT(count(run.canvas(), post::paletteColor(8)), 100000);
    EXPECT_GT(count(run.canvas(), post::paletteColor(14)), 100);
    ASSERT_TRUE(run.canvas().savePng(posttest::screenshot("Curvix-fixture")));
    run.frame.window().grab().save(
        QString::fromStdString(posttest::screenshot("Curvix-frame").string()));

    // Cancel leaves the diagram as it is (once the frame has settled).
    posttest::app().processEvents();
    const QImage before = run.canvas().image().copy();
    run.dialogs.scripts.push_back([](post::Dialog& d) { d.userClick(2); });
    run.frame.trigger(2, 0);
    EXPECT_TRUE(run.canvas().image() == before);
    EXPECT_FALSE(run.program.drawRequest);
}

TEST(Curvix, TheDayBarsKeepTheirOrderAndTheDialogOpensOnTheWholePeriod) {
    posttest::app();
    posttest::TempDir dir;
    curvixtest::writeCase(dir.path(), 40, heating);
    ProgramRun run;
    std::vector<std::string> seen;
    run.dialogs.scripts.push_back([&](post::Dialog& d) {
        EXPECT_EQ(d.value(1000), 1);
        EXPECT_EQ(d.value(1001), 40);
        EXPECT_EQ(d.maximum(1001), 40);  // every day can be reached
        EXPECT_EQ(d.page(1001), 10);
        EXPECT_EQ(d.text(1003), "2021-01-01");
        EXPECT_EQ(d.text(1008), "2021-02-09");
        EXPECT_EQ(d.items(1002).size(), 6u);
        EXPECT_EQ(d.selected(1002), 1);
        d.userSetValue(1001, 12);
        d.userSetValue(1000, 20);  // beyond the end: back to the first day
        seen.push_back(d.text(1003));
        EXPECT_EQ(d.value(1000), 1);
        d.userSetValue(1000, 8);
        seen.push_back(d.text(1003));
        d.userSetValue(1001, 5);  // before the start: back to the last day
        EXPECT_EQ(d.value(1001), 40);
        seen.push_back(d.text(1008));
        d.userSelect(1002, {4});
        d.userClick(2);
    });
    run.dialogs.scripts.push_back([](post::Dialog& d) {
        // Opened again: the whole period and column 1, whatever was chosen.
        EXPECT_EQ(d.value(1000), 1);
        EXPECT_EQ(d.value(1001), 40);
        EXPECT_EQ(d.selected(1002), 1);
        d.userClick(1);
    });
    run.program.start({dir.path().string() + "/"});
    EXPECT_EQ(seen, (std::vector<std::string>{"2021-01-01", "2021-01-08", "2021-02-09"}));
    EXPECT_EQ(run.program.curve().points.size(), 0u);  // nothing drawn yet
    run.frame.trigger(2, 0);
    EXPECT_EQ(run.program.H1, 1);
    EXPECT_EQ(run.program.H2, 960);
    EXPECT_EQ(run.program.curve().points.size(), 960u);
    EXPECT_EQ(run.program.curve().legend, "T_outdoor");
}

TEST(Curvix, AZeroHeatingColumnIsAFlatLineOnMinusOneToOne) {
    posttest::app();
    posttest::TempDir dir;
    curvixtest::writeCase(dir.path(), 5, heating);
    ProgramRun run;
    run.dialogs.scripts.push_back(choose(2, 3, 4));
    run.program.start({dir.path().string() + "/"});
    const Curve& curve = run.program.curve();
    ASSERT_EQ(curve.points.size(), 48u);
    EXPECT_EQ(curve.legend, "Vol1_Heating");
    EXPECT_EQ(curve.unit, "Wh/h");
    // The axes the drawing took, worked out again: x 25..72 gives 20..80 in
    // 6 intervals of 10, y a constant 0 gives -1..1.
    post::Plotter plot(run.canvas());
    post::GraphRecord graph;
    plot.GRAPH_DEFAULTS(post::kLineGraph, graph);
    post::SeriesRecord s;
    plot.SERIES_DEFAULTS(graph, 48, curve.points, s);
    post::AxisRecord x, y;
    EXPECT_EQ(plot.AXIS_DEFAULTS(graph, 1, {s}, post::kAxisX, post::kScaleLinear, x),
              post::kPlotOk);
    EXPECT_EQ(plot.AXIS_DEFAULTS(graph, 1, {s}, post::kAxisY, post::kScaleLinear, y),
              post::kPlotBadRange);
    EXPECT_DOUBLE_EQ(x.low, 20);
    EXPECT_DOUBLE_EQ(x.high, 80);
    EXPECT_DOUBLE_EQ(y.low, -1);
    EXPECT_DOUBLE_EQ(y.high, 1);
    // The flat line: one row of light green from x = 25 to x = 72 at the
    // middle of the plotting area (page y 6032 - 4784 / 2 = 3640).
    const post::Canvas& c = run.canvas();
    const int right = static_cast<int>(std::lround(0.95 * c.width()));
    const int bottom = static_cast<int>(std::lround(0.85 * c.height()));
    const int row = static_cast<int>(std::lround(3640.0 * bottom / 7680));
    const int x25 = static_cast<int>(std::lround((1300 + 5.0 / 60 * 7640) * right / 10240));
    const int x72 = static_cast<int>(std::lround((1300 + 52.0 / 60 * 7640) * right / 10240));
    for (int px = x25; px <= x72; ++px) ASSERT_EQ(c.pixel(px, row), post::paletteColor(10)) << px;
    EXPECT_NE(c.pixel(x25 - 2, row), post::paletteColor(10));
    EXPECT_NE(c.pixel((x25 + x72) / 2, row - 3), post::paletteColor(10));
}

// Days that hold no row of the table: the graph with its title says so
// instead of standing empty.
TEST(Curvix, DaysWithoutRowsAreSaidToHoldNone) {
    posttest::app();
    posttest::TempDir dir;
    curvixtest::writeCase(dir.path(), 5, heating);
    // The table ends with day 2.
    const std::string t = posttest::readFile(dir / "Vol_load.txt");
    posttest::writeFile(dir / "Vol_load.txt", t.substr(0, t.find(" 2021\t    1\t    3\t")));
    ProgramRun run;
    run.dialogs.scripts.push_back(choose(4, 5, 3));
    run.dialogs.scripts.push_back(choose(1, 2, 3));
    run.program.start({dir.path().string() + "/"});
    ASSERT_FALSE(run.frame.exitRequested());
    EXPECT_TRUE(run.program.curve().points.empty());
    EXPECT_EQ(run.program.notice(), "The table holds no rows in this period");
    post::Canvas& c = run.canvas();
    // The text stands in the frame's colour in the middle of the grey panel.
    const int midY = static_cast<int>(std::lround(0.85 * c.height())) / 2;
    int written = 0;
    for (int y = midY - 10; y <= midY + 10; ++y)
        for (int x = 0; x < c.width(); ++x) written += c.pixel(x, y) == post::paletteColor(15);
    EXPECT_GT(written, 100);
    ASSERT_TRUE(c.savePng(posttest::screenshot("Curvix-no-rows")));
    // Days with rows draw their curve and say nothing.
    run.frame.trigger(2, 0);
    EXPECT_EQ(run.program.curve().points.size(), 48u);
    EXPECT_TRUE(run.program.notice().empty());
}

TEST(Curvix, WithoutInputTheProgramSaysSoAndStops) {
    posttest::app();
    struct Case {
        const char* what;
        bool table, rows;
        std::vector<std::string> args;
        std::string said = {};  // on standard error
    } cases[] = {
        {"a missing table", false, false, {}},
        {"a head-only table", true, false, {}, "Vol_load.txt: the table has no rows"},
        {"no argument", true, true, {"-"}},
        {"a row cut back to its five integers",
         true,
         true,
         {},
         "Vol_load.txt: line 30: the row holds fewer than its 11 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        posttest::TempDir dir;
        curvixtest::writeCase(dir.path(), 2, heating);
        if (!c.table) std::filesystem::remove(dir / "Vol_load.txt");
        if (c.table && !c.rows) {
            const std::string t = posttest::readFile(dir / "Vol_load.txt");
            posttest::writeFile(dir / "Vol_load.txt", t.substr(0, t.find(" 2021\t")));
        }
        if (!c.said.empty() && c.rows) {
            std::string t = posttest::readFile(dir / "Vol_load.txt");
            // Hour 20 of 1 January is line 30: only its five integers stay.
            const std::size_t row = t.find(" 2021\t    1\t    1\t   20\t");
            ASSERT_NE(row, std::string::npos);
            t.erase(row + 30, t.find("\r\n", row) - (row + 30));
            posttest::writeFile(dir / "Vol_load.txt", t);
        }
        ProgramRun run;
        const std::vector<std::string> args =
            c.args.empty() ? std::vector<std::string>{dir.path().string() + "/"}
                           : std::vector<std::string>{};
        testing::internal::CaptureStderr();
        run.frame.guard([&] { run.program.start(args); });
        const std::string err = testing::internal::GetCapturedStderr();
        if (!c.said.empty()) {
            EXPECT_NE(err.find(c.said), std::string::npos) << err;
        }
        EXPECT_TRUE(run.frame.exitRequested());
        EXPECT_EQ(run.frame.exitCode(), 1);
        ASSERT_EQ(run.prompter.shown.size(), 1u);
        EXPECT_EQ(run.prompter.shown[0].title, "Diagram - message");
        if (c.said.empty()) {
            // No file, no data: the program's own words.
            EXPECT_EQ(run.prompter.shown[0].text, "No input data exists \rProgram will stop");
        } else {
            // A file that is there but cannot be used: its cause, file and line.
            const std::string& text = run.prompter.shown[0].text;
            EXPECT_EQ(text.rfind("The input data cannot be used:\r" + c.said, 0), 0u) << text;
            EXPECT_NE(text.find("(" + (dir / "Vol_load.txt").string() + ")\rProgram will stop"),
                      std::string::npos)
                << text;
        }
        EXPECT_TRUE(run.dialogs.shown.empty());
    }
}

// A last date of 32 December in DAT3.DAT: the box says which file, line and
// date and what the calendar says, its "å" shown once as the letter (the
// box takes the message's Latin-1 byte; standard error has it in UTF-8),
// never as "Â\x86". The box as the user sees it is the screenshot
// Curvix-message.png.
TEST(Curvix, ADateTheCalendarRefusesIsShownWithItsFileLineAndDate) {
    posttest::app();
    posttest::TempDir dir;
    curvixtest::writeCase(dir.path(), 2, heating);
    posttest::writeFile(dir / "DAT3.DAT", curvixtest::dat3(2021, 1, 1, 2021, 12, 32));
    const std::string where =
        "DAT3.DAT: line 9: the last date of the period, year 2021, month 12, day 32, is not a "
        "date: **** Otill";
    {
        ProgramRun run;
        testing::internal::CaptureStderr();
        run.frame.guard([&] { run.program.start({dir.path().string() + "/"}); });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.frame.exitCode(), 1);
        ASSERT_EQ(run.prompter.shown.size(), 1u);
        const std::string& text = run.prompter.shown[0].text;
        EXPECT_EQ(
            text.rfind("The input data cannot be used:\r" + where + "\xE5tet argument till CALEND",
                       0),
            0u)
            << text;
        EXPECT_NE(text.find("year 2021, month 12, day 32 (" + (dir / "DAT3.DAT").string() +
                            ")\rProgram will stop"),
                  std::string::npos)
            << text;
        EXPECT_NE(err.find("Curvix: " + where + "\xC3\xA5tet argument till CALEND"),
                  std::string::npos)
            << err;
        EXPECT_EQ(err.find("\xC2\x86"), std::string::npos) << err;
    }
    // The real box, shown and grabbed, then closed with its button.
    zomar::shell::QtPrompter prompter;
    post::ScriptedDialogRunner dialogs;
    post::Frame frame("Curvix", prompter, dialogs);
    prompter.setParent(&frame.window());
    frame.window().resize(1000, 720);
    frame.window().show();
    Curvix program{frame};
    QString shown;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        user.stop();
        shown = box->text();
        box->grab().save(QString::fromStdString(posttest::screenshot("Curvix-message").string()));
        QMetaObject::invokeMethod(box->buttons().front(), "click", Qt::QueuedConnection);
    });
    user.start(10);
    testing::internal::CaptureStderr();
    frame.guard([&] { program.start({dir.path().string() + "/"}); });
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Otill\xC3\xA5tet argument till CALEND")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("line 9")));
}

// The frame takes another size after the diagram was drawn: the diagram
// window fills it again, with the same curve drawn over the new size.
TEST(Curvix, TheDiagramWindowFollowsTheFramesSize) {
    posttest::app();
    posttest::TempDir dir;
    curvixtest::writeCase(dir.path(), 5, heating);
    ProgramRun run;
    run.dialogs.scripts.push_back(choose(2, 3, 3));
    run.program.start({dir.path().string() + "/"});
    for (int i = 0; i < 5; ++i) posttest::app().processEvents();
    const auto fills = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto [w, h] = run.frame.child(kDiagramUnit)->shownArea();
        EXPECT_EQ(run.canvas().width(), w);
        EXPECT_EQ(run.canvas().height(), h);
        const auto [areaW, areaH] = run.frame.windowArea();
        EXPECT_GE(w, areaW - 40);
        EXPECT_GE(h, areaH - 60);
        EXPECT_LE(w, areaW);
        EXPECT_LE(h, areaH);
    };
    fills("at the start");
    const int width = run.canvas().width();
    run.frame.window().resize(1300, 900);
    for (int i = 0; i < 5; ++i) posttest::app().processEvents();
    fills("after the resize");
    EXPECT_GT(run.canvas().width(), width + 250);
    // The curve of days 2 and 3 again, in light green on the dark grey graph.
    EXPECT_EQ(run.program.curve().points.size(), 48u);
    EXPECT_GT(count(run.canvas(), post::paletteColor(10)), 200);
    EXPECT_GT(count(run.canvas(), post::paletteColor(8)), 150000);
}

namespace {

void press(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
}

int focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toInt() : -1;
}

}  // namespace

// The period by keyboard alone in a case of 40 days: the start bar has the
// focus first; the arrow keys move a bar by a day, the Page keys by ten,
// Home and End to the ends, and the bars keep their order as with the mouse;
// Tab goes on to the end bar, the column list and the buttons.
TEST(Curvix, TheDayBarsMoveByKeysAndPageByTenDays) {
    posttest::app();
    posttest::TempDir dir;
    curvixtest::writeCase(dir.path(), 40, heating);
    ProgramRun run;
    bool checked = false;
    run.dialogs.scripts.push_back([&](post::Dialog& d) {
        auto widget = post::buildDialogWidget(d);
        widget->show();
        widget->activateWindow();
        for (int i = 0; i < 3; ++i) posttest::app().processEvents();
        ASSERT_EQ(focused(), 1000);
        struct Step {
            Qt::Key key;
            int start, end;
            const char* startText;
            const char* endText;
        } steps[] = {
            {Qt::Key_PageDown, 11, 40, "2021-01-11", "2021-02-09"},
            {Qt::Key_Right, 12, 40, "2021-01-12", "2021-02-09"},
            {Qt::Key_PageDown, 22, 40, "2021-01-22", "2021-02-09"},
            {Qt::Key_Left, 21, 40, "2021-01-21", "2021-02-09"},
            {Qt::Key_End, 40, 40, "2021-02-09", "2021-02-09"},
            {Qt::Key_Home, 1, 40, "2021-01-01", "2021-02-09"},
            {Qt::Key_Tab, 1, 40, "2021-01-01", "2021-02-09"},  // to the end bar
            {Qt::Key_PageUp, 1, 30, "2021-01-01", "2021-01-30"},
            {Qt::Key_Home, 1, 1, "2021-01-01", "2021-01-01"},
            {Qt::Key_End, 1, 40, "2021-01-01", "2021-02-09"},
        };
        for (const Step& s : steps) {
            press(s.key);
            EXPECT_EQ(d.value(1000), s.start);
            EXPECT_EQ(d.value(1001), s.end);
            EXPECT_EQ(d.text(1003), s.startText);
            EXPECT_EQ(d.text(1008), s.endText);
        }
        // The start bar past the end bar goes back to the first day.
        press(Qt::Key_PageUp);
        press(Qt::Key_PageUp);  // the end at day 20
        press(Qt::Key_Backtab);
        ASSERT_EQ(focused(), 1000);
        press(Qt::Key_End);
        EXPECT_EQ(d.value(1000), 1);
        widget->grab().save(
            QString::fromStdString(posttest::screenshot("Curvix-101-keyboard").string()));
        std::vector<int> visited;
        for (int i = 0; i < 6; ++i) {
            visited.push_back(focused());
            press(Qt::Key_Tab);
        }
        EXPECT_EQ(visited, (std::vector<int>{1000, 1001, 1002, 1, 2, 1000}));
        checked = true;
        d.userClick(2);
    });
    run.program.start({dir.path().string() + "/"});
    EXPECT_TRUE(checked);
}

// Every menu, menu item and the diagram dialog carry an access key of their own.
TEST(Curvix, EveryMenuAndTheDialogCarryTheirOwnAccessKeys) {
    posttest::app();
    posttest::TempDir dir;
    curvixtest::writeCase(dir.path(), 5, heating);
    ProgramRun run;
    run.dialogs.onShow = [](post::Dialog& d) { posttest::expectAccessKeys(d); };
    run.dialogs.scripts.push_back(choose(2, 3, 3));
    run.program.start({dir.path().string() + "/"});
    EXPECT_EQ(run.dialogs.shown, (std::vector<int>{101}));
    posttest::expectAccessKeys(run.frame);
}
