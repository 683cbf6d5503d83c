// A demo frame: two child windows by unit number, menus built at start with
// an item greyed and restored, the frame's own save (PNG) and print (PDF)
// commands, guarded callbacks that end the program, keys, and work that runs
// while the frame stays painted.
#include "post/common/frame.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "post/common/layout.h"
#include "post/common/text_routines.h"
#include "post_test_support.h"

using namespace post;

namespace {

// A frame with four menus, numbered from 1 in the order they are added: File, New diagram, Window,
// About. Items count from 1 within their menu, and item 0 means the menu itself, so
// trigger(fileMenu, 3) is Exit and trigger(4, 0) is About. The prompter and the dialog runner come
// from FrameRun and stand in for the user.
struct Demo : posttest::FrameRun {
    int newCount = 0;
    int fileMenu = 0, viewMenu = 0, windowMenu = 0;

    Demo() : FrameRun("Demo") {
        frame.window().resize(900, 640);
        fileMenu = frame.addMenu("File");
        frame.addItem(fileMenu, "Print", Command::Print);
        frame.addItem(fileMenu, "Save", Command::Save);
        frame.addItem(fileMenu, "Exit", Command::Exit);
        // This menu has a callback in place of items, so it is triggered and greyed as item 0.
        viewMenu = frame.addMenu("New diagram", [this] { ++newCount; });
        windowMenu = frame.addMenu("Window ");
        frame.addItem(windowMenu, "Cascade", Command::Cascade);
        frame.addItem(windowMenu, "Tile", Command::Tile);
        frame.addWindowList(windowMenu);
        frame.addMenu("About", Command::About);
        frame.setAboutText("Demo of the window layer");
        frame.window().show();
    }

    // Opens the window of UNIT and draws a filled box with a black edge and the title. The pixel
    // (100, 100) lies inside the box, so its colour tells which window a saved picture shows.
    ChildWindow& drawing(int unit, Rgb fill) {
        WindowConfig config;
        config.pixelsX = 320;
        config.pixelsY = 200;
        config.title = "Diagram " + std::to_string(unit);
        ChildWindow& c = frame.openChild(unit, config);
        Canvas& canvas = c.canvas();
        canvas.setBkColorRGB(kWhite);
        canvas.clear();
        canvas.setColorRGB(fill);
        canvas.rectangle(true, 20, 20, 299, 179);
        canvas.setColorRGB(kBlack);
        // The outline comes after the fill, which covers the same edge pixels.
        canvas.rectangle(false, 20, 20, 299, 179);
        canvas.setTextColorRGB(kBlack);
        canvas.setTextPosition(1, 1);
        // Forty columns of 8 pixels make up the width of 320.
        canvas.outText(centeredRow(c.title(), 40));
        return c;
    }
};

}  // namespace

TEST(Frame, TwoChildWindowsByUnitAndAMenuItemGreyedAndRestored) {
    posttest::app();
    Demo demo;
    ChildWindow& a = demo.drawing(21, rgb(255, 193, 0));
    demo.drawing(22, rgb(0, 127, 255));
    demo.frame.child(22)->place(2 * kCellW, kCellH, 320, 200);
    EXPECT_EQ(demo.frame.units(), (std::vector<int>{21, 22}));
    // The window opened last has the focus until another one is given it.
    EXPECT_EQ(demo.frame.focusedUnit(), 22);
    demo.frame.focusChild(21);
    EXPECT_EQ(demo.frame.focusedUnit(), 21);
    EXPECT_EQ(a.subWindow()->objectName(), QStringLiteral("unit21"));

    demo.frame.trigger(demo.viewMenu, 0);
    EXPECT_EQ(demo.newCount, 1);
    demo.frame.setMenuEnabled(demo.viewMenu, 0, false);
    demo.frame.trigger(demo.viewMenu, 0);  // greyed: nothing happens
    EXPECT_EQ(demo.newCount, 1);
    EXPECT_FALSE(demo.frame.menuEnabled(demo.viewMenu, 0));
    // The frame must handle its pending events first, or the picture would not yet show the greyed
    // menu.
    posttest::app().processEvents();
    demo.frame.window().grab().save(
        QString::fromStdString(posttest::screenshot("Frame-greyed").string()));
    demo.frame.setMenuEnabled(demo.viewMenu, 0, true);
    demo.frame.trigger(demo.viewMenu, 0);
    EXPECT_EQ(demo.newCount, 2);
    // An item of a disabled menu cannot be chosen either.
    demo.frame.setMenuEnabled(demo.fileMenu, 0, false);
    // Item 3 is Exit. It is not greyed itself; its menu is, and that is enough to stop it.
    demo.frame.trigger(demo.fileMenu, 3);
    EXPECT_FALSE(demo.frame.exitRequested());
    // The File menu is enabled again because its Exit is needed at the end of the test.
    demo.frame.setMenuEnabled(demo.fileMenu, 0, true);
    EXPECT_EQ(demo.frame.menuLabel(demo.windowMenu, 2), "Tile");

    demo.frame.child(22)->subWindow()->close();  // the user cannot close a unit
    EXPECT_TRUE(demo.frame.child(22)->subWindow()->isVisible());
    // The program itself can close a unit, and its number is then free to be opened anew, as is
    // done next.
    demo.frame.closeChild(22);
    EXPECT_EQ(demo.frame.units(), (std::vector<int>{21}));
    demo.drawing(22, rgb(0, 127, 255)).place(6 * kCellW, 4 * kCellH, 320, 200);
    posttest::app().processEvents();
    demo.frame.window().grab().save(QString::fromStdString(posttest::screenshot("Frame").string()));

    demo.frame.trigger(4, 0);  // About
    // Just one message so far: neither the greyed items nor the refused close showed anything.
    ASSERT_EQ(demo.prompter.shown.size(), 1u);
    EXPECT_EQ(demo.prompter.shown[0].title, "About Demo");
    EXPECT_EQ(demo.prompter.shown[0].text, "Demo of the window layer");
    // Exit has to come last, since after it no further menu choice runs.
    demo.frame.trigger(demo.fileMenu, 3);  // Exit
    EXPECT_TRUE(demo.frame.exitRequested());
    EXPECT_EQ(demo.frame.exitCode(), 0);
}

TEST(Frame, SaveWritesTheActiveWindowAsPngAndPrintGoesThroughQtPrintSupport) {
    posttest::app();
    posttest::TempDir dir;
    Demo demo;
    demo.drawing(21, rgb(255, 193, 0));
    demo.drawing(22, rgb(0, 127, 255));
    // Unit 22 was opened last, so the focus is moved to show that Save takes the active window and
    // not the newest.
    demo.frame.focusChild(21);
    // The queued value answers the question for a file name that Save puts.
    demo.prompter.values.push_back((dir / "diagram").string());  // the extension is added
    demo.frame.trigger(demo.fileMenu, 2);
    const QImage saved(QString::fromStdString((dir / "diagram.png").string()));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(320, 200));
    EXPECT_EQ(posttest::pixelOf(saved, 100, 100), rgb(255, 193, 0));
    EXPECT_EQ(demo.prompter.shown.back().kind, "file");
    demo.frame.trigger(demo.fileMenu, 2);  // cancelled: nothing written
    // With nothing queued the question counts as cancelled. An empty name taken as an answer would
    // have become ".png" here.
    EXPECT_FALSE(std::filesystem::exists(dir / ".png"));
    // Onto the picture saved: asked once, about the name written; No keeps it.
    demo.frame.focusChild(22);
    const std::size_t asked = demo.prompter.shown.size();
    // Unit 22 now has the focus. After No the file still holds the colour of unit 21, and after
    // Yes that of unit 22.
    for (auto [answer, colour] : {std::pair{zomar::Answer::No, rgb(255, 193, 0)},
                                  std::pair{zomar::Answer::Yes, rgb(0, 127, 255)}}) {
        // The name has no extension, so the check for an old file must be made on "diagram.png",
        // after the extension is added.
        demo.prompter.values.push_back((dir / "diagram").string());
        demo.prompter.answers.push_back(answer);
        demo.frame.trigger(demo.fileMenu, 2);
        EXPECT_EQ(posttest::pixelOf(QImage(QString::fromStdString((dir / "diagram.png").string())),
                                    100, 100),
                  colour);
    }
    // Two rounds with two questions each: the file name at the first index and the overwriting at
    // the next.
    ASSERT_EQ(demo.prompter.shown.size(), asked + 4);
    EXPECT_EQ(demo.prompter.shown[asked + 1].text, "Want to overwrite the old file?");

    const auto pdf = dir / "print.pdf";
    // This takes the place of the print dialog: it sends the output to a PDF file, and returning
    // true lets the printing go on.
    demo.frame.printSetup = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    };
    demo.frame.trigger(demo.fileMenu, 1);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // A PDF file starts with these five characters.
    EXPECT_EQ(posttest::readFile(pdf).substr(0, 5), "%PDF-");
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    const auto before = std::filesystem::file_size(pdf);
    demo.frame.printSetup = [](QPrinter&) { return false; };  // the print dialog cancelled
    // The old file is removed first, so a file found afterwards could only come from the cancelled
    // print.
    std::filesystem::remove(pdf);
    demo.frame.trigger(demo.fileMenu, 1);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_GT(before, 0u);
}

TEST(Frame, AFatalExitInACallbackEndsTheProgramAndOtherErrorsAreShown) {
    posttest::app();
    {
        // Each block has a Demo of its own, because a frame whose end was requested runs nothing
        // more.
        Demo demo;
        TextLines log;
        ErrorReport errors(log, demo.prompter);
        // FATAL_EXIT shows its message and throws ProgramExit. The frame catches it around the
        // menu callback and turns it into an exit request with code 1, so trigger() returns
        // normally.
        const int menu =
            demo.frame.addMenu("Fail", [&] { errors.FATAL_EXIT("Resource 1 not found"); });
        demo.frame.trigger(menu, 0);
        EXPECT_TRUE(demo.frame.exitRequested());
        EXPECT_EQ(demo.frame.exitCode(), 1);
        ASSERT_EQ(demo.prompter.shown.size(), 1u);
        EXPECT_EQ(demo.prompter.shown[0].title, "Error Exit");
        EXPECT_EQ(demo.prompter.shown[0].text, "Resource 1 not found");
        demo.frame.trigger(demo.viewMenu, 0);  // after the end nothing runs
        EXPECT_EQ(demo.newCount, 0);
    }
    {
        Demo demo;
        // An ordinary exception inside guard() is shown with its own text and also ends the
        // program with code 1.
        demo.frame.guard([] { throw std::runtime_error("Cannot read comfort.ggg"); });
        EXPECT_EQ(demo.frame.exitCode(), 1);
        EXPECT_EQ(demo.prompter.shown.at(0).text, "Cannot read comfort.ggg");
    }
    {
        // A dialog callback's fatal exit leaves the dialog and ends the program.
        Demo demo;
        TextLines log;
        ErrorReport errors(log, demo.prompter);
        // The script clicks button 1, whose callback below throws in the middle of the dialog.
        demo.dialogs.scripts.push_back([](Dialog& d) { d.userClick(1); });
        const int menu = demo.frame.addMenu("Dialog", [&] {
            DialogSpec resource{
                101, "Test", 100, 60, {{1, Ctl::DefaultButton, 10, 40, 30, 14, "OK"}}};
            Dialog d(resource);
            d.onChange(1, [&](Dialog&, int) { errors.FATAL_EXIT("S O R R Y !"); });
            demo.frame.runDialog(d);
            // The exception must pass through runDialog up to the frame, so this line may not be
            // reached.
            ADD_FAILURE() << "the dialog returned";
        });
        demo.frame.trigger(menu, 0);
        EXPECT_EQ(demo.frame.exitCode(), 1);
        EXPECT_EQ(demo.dialogs.shown, (std::vector<int>{101}));
    }
}

TEST(Frame, TheStartUpLogListsDataErrorsOnATextWindowAndStandardError) {
    posttest::app();
    Demo demo;
    WindowConfig config;
    config.textCols = 80;
    config.textRows = 4;
    // A size of -1 is worked out from the text grid: 80 columns of 8 pixels give 640, and 4 rows
    // of 16 give 64.
    config.pixelsX = config.pixelsY = -1;
    config.title = "Start of AMBIQ";
    ChildWindow& log = demo.frame.openChild(20, config);
    EXPECT_EQ(log.canvas().width(), 640);
    EXPECT_EQ(log.canvas().height(), 64);
    log.canvas().setBkColorRGB(kWhite);
    log.canvas().setTextColorRGB(kBlack);
    log.canvas().clear();
    // The child window serves as the text output of the report, so data errors appear on its
    // canvas as well as on standard error.
    ErrorReport errors(log, demo.prompter);
    testing::internal::CaptureStderr();
    // Counting starts here. The empty line is the first and would fill row 1 if the text did not
    // scroll.
    log.writeLine("");
    log.writeLine(" Checking data - may take some time");
    // Called for its complaint about the ratio 0.3, which makes the third line of the log.
    LAYOUT_SCREEN(10, 0.3, true, MapProgram::Ambiq, errors);
    errors.REPORT_DATA_ERROR("Insufficient free memory");
    errors.REPORT_DATA_ERROR(
        "Screen has less then 640 x-pixels");  // the fifth line: the text scrolls
    const std::string err = testing::internal::GetCapturedStderr();
    // Data errors are indented by three blanks.
    EXPECT_NE(err.find("   Width/Length ratio of volume too small\n"), std::string::npos);
    EXPECT_NE(err.find("   Screen has less then 640 x-pixels\n"), std::string::npos);
    // The first text row now holds the second line written.
    int dark = 0;
    // The second line starts with a blank, so the letters of "Checking" fill cells 2 to 9, which
    // are the columns 8 to 71. Unscrolled, the row would be the empty first line and hold no
    // black.
    for (int x = 8; x < 8 * 9; ++x)
        for (int y = 0; y < 16; ++y) dark += log.canvas().pixel(x, y) == kBlack;
    EXPECT_GT(dark, 20);
    // No frame guards this call, so the exception arrives at the test itself.
    EXPECT_THROW(errors.FATAL_EXIT("S O R R Y !"), ProgramExit);
    EXPECT_EQ(demo.prompter.shown.back().title, "Error Exit");
    EXPECT_EQ(demo.prompter.shown.back().text, "S O R R Y !");
    log.canvas().savePng(posttest::screenshot("Frame-log"));

    // The program's own text output opens a text window of its own.
    testing::internal::CaptureStderr();
    demo.frame.output().writeLine("error: resource not found");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: resource not found\n");
    // The program's own output has the unit number 0.
    EXPECT_NE(demo.frame.child(0), nullptr);
}

TEST(Frame, KeysReachTheHandlerAndQuestionsTakeTheirSafeAnswer) {
    posttest::app();
    Demo demo;
    std::vector<Key> keys;
    demo.frame.setKeyHandler([&](const Key& k) { keys.push_back(k); });
    demo.drawing(21, kWhite);
    demo.frame.pressKey({Key::Char, '+', false});
    // The same handler gets character keys and special keys; a special key has no character but
    // keeps its Ctrl flag.
    demo.frame.pressKey({Key::Left, 0, true});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].ch, '+');
    EXPECT_TRUE(keys[1].ctrl);
    // No answer is queued, so the last argument comes back, here No, and nothing would be deleted.
    EXPECT_EQ(demo.prompter.ask("", "Want to delete the diagram ?", zomar::Buttons::YesNo,
                                zomar::Icon::Question, zomar::Answer::No),
              zomar::Answer::No);
}

TEST(Frame, BusyWorkKeepsTheFramePaintedWithItsMenusDisabled) {
    posttest::app();
    Demo demo;
    ChildWindow& c = demo.drawing(21, kWhite);
    std::atomic<bool> sawDisabled{false};
    std::atomic<int> ticks{0};
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++ticks;  // the event loop runs while the work goes on
        if (!demo.frame.menuEnabled(demo.viewMenu, 0)) sawDisabled = true;
    });
    // The work below takes at least 21 times 10 ms, so a timer of 5 ms has ample time for more
    // than three ticks.
    probe.start(5);
    // What the work reports reaches the frame's thread, rising, and the last
    // value once more after the work.
    std::vector<long> shown;
    const std::thread::id frameThread = std::this_thread::get_id();
    bool onFrameThread = true;
    demo.frame.runBusy(
        [&](const std::function<void(long)>& report) {
            // The work gets a function to report with, and its values are passed on to the second
            // callback below.
            for (long i = 0; i <= 20; ++i) {
                report(i);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        },
        [&](long value) {
            shown.push_back(value);
            // One call on another thread is enough to make this false for good.
            onFrameThread = onFrameThread && std::this_thread::get_id() == frameThread;
        });
    probe.stop();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 20);
    // Sorted order allows a value to be repeated, as the last one is, and does not ask that every
    // value arrives.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_TRUE(onFrameThread);
    EXPECT_TRUE(sawDisabled);
    EXPECT_GT(ticks.load(), 3);
    EXPECT_TRUE(demo.frame.menuEnabled(demo.viewMenu, 0));
    // An exception of the work comes out of runBusy itself, and the menus must be enabled again
    // after this way out too.
    EXPECT_THROW(
        demo.frame.runBusy([](const std::function<void(long)>&) { throw std::runtime_error("x"); }),
        std::runtime_error);
    EXPECT_TRUE(demo.frame.menuEnabled(demo.fileMenu, 0));
    (void)c;
}

// A window placed by the program in a frame too small for it is cut; when
// the frame grows it is placed again at its whole size, unless the user has
// moved it meanwhile. The program hears of the new size.
TEST(Frame, PlacedWindowsFollowTheFramesSizeUntilTheUserMovesThem) {
    posttest::app();
    Demo demo;
    int resized = 0;
    demo.frame.setResizeHandler([&] { ++resized; });
    // Too small for a window of 320 by 200 placed at (16, 16).
    demo.frame.window().resize(340, 200);
    // Handling one event can post others, such as the layout after a resize, so several rounds are
    // made.
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) posttest::app().processEvents();
    };
    settle();
    // Taken after the first resize has settled, so that just the later one is counted.
    const int before = resized;
    ChildWindow& placed = demo.drawing(21, rgb(255, 193, 0));
    placed.place(2 * kCellW, kCellH, 320, 200);
    ChildWindow& moved = demo.drawing(22, rgb(0, 127, 255));
    moved.place(0, 0, 320, 200);
    settle();
    EXPECT_LT(placed.shownArea().second, 200);  // cut by the frame
    const QRect byUser(40, 30, 200, 150);
    // Set on the Qt window directly and not through place(), which the frame takes for a move by
    // the user.
    moved.subWindow()->setGeometry(byUser);

    demo.frame.window().resize(1000, 800);
    settle();
    EXPECT_GT(resized, before);
    EXPECT_EQ(placed.shownArea(), (std::pair<int, int>{320, 200}));
    // Growing back keeps the place the program gave; only the cut size is made good.
    EXPECT_EQ(placed.subWindow()->geometry().topLeft(), QPoint(2 * kCellW, kCellH));
    EXPECT_EQ(moved.subWindow()->geometry(), byUser);
    demo.frame.window().grab().save(
        QString::fromStdString(posttest::screenshot("Frame-resized").string()));
}

// A request to close the frame while busy work runs (the window manager's
// close button) ends the work at its next report and the program with its
// end code; keys pressed meanwhile reach nobody.
TEST(Frame, ClosingTheFrameDuringBusyWorkEndsItAtItsNextReport) {
    posttest::app();
    Demo demo;
    std::vector<Key> keys;
    demo.frame.setKeyHandler([&](const Key& k) { keys.push_back(k); });
    demo.drawing(21, kWhite);
    constexpr long kRows = 4'000'000'000L;  // far more than the work can do before the close
    // Atomic, because the work counts here while the frame's events are handled at the same time.
    std::atomic<long> rows{0};
    // The timer fires once runBusy handles events, so both requests arrive in the middle of the
    // work. The key is posted before the close, to be handled while the frame is still busy.
    QTimer::singleShot(0, &demo.frame.window(), [&] {
        QApplication::postEvent(&demo.frame.window(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QApplication::postEvent(&demo.frame.window(), new QCloseEvent);
    });
    bool returned = false;
    demo.frame.guard([&] {
        demo.frame.runBusy([&](const std::function<void(long)>& report) {
            for (long r = 1; r <= kRows; ++r) {
                // The row is stored before the report, as the report is where the work is broken
                // off.
                rows.store(r);
                report(r);
            }
        });
        returned = true;
    });
    // The end comes as an exception that leaves runBusy and stops at guard(), so the line after
    // runBusy is never run.
    EXPECT_FALSE(returned);
    EXPECT_TRUE(demo.frame.exitRequested());
    // Closing the frame counts as a normal end, with the same code as Exit.
    EXPECT_EQ(demo.frame.exitCode(), 0);
    EXPECT_GT(rows.load(), 0);
    // The work had begun but did not run to its end.
    EXPECT_LT(rows.load(), kRows);
    EXPECT_TRUE(keys.empty());
}

// The list of windows numbers its entries, the first nine with their number
// as the access key (an "&" of a title shows as itself); choosing one
// focuses its window.
TEST(Frame, TheWindowListNumbersItsEntriesWithTheirKeys) {
    posttest::app();
    Demo demo;
    demo.drawing(21, rgb(255, 193, 0));
    demo.drawing(22, rgb(0, 127, 255)).setTitle("Heat & cold");
    // Menu numbers start at 1 and the actions of the menu bar at 0.
    QMenu* menu = demo.frame.window().menuBar()->actions().at(demo.windowMenu - 1)->menu();
    ASSERT_NE(menu, nullptr);
    // The list is filled when the menu is about to open; the signal is sent by hand because the
    // test does not open it.
    emit menu->aboutToShow();
    std::vector<std::string> entries;
    QAction* second = nullptr;
    for (QAction* a : menu->actions())
        if (a->isCheckable()) {
            // The window entries are checkable, unlike Cascade and Tile, which are passed over by
            // this.
            entries.push_back(a->text().toStdString());
            // Overwritten at each entry, so with two windows it ends up at the second.
            second = a;
        }
    // Qt takes "&1" as the access key 1 and "&&" as a plain "&".
    EXPECT_EQ(entries, (std::vector<std::string>{"&1 Diagram 21", "&2 Heat && cold"}));
    // The focus is moved away first, so that choosing unit 22 has something to change.
    demo.frame.focusChild(21);
    ASSERT_NE(second, nullptr);
    second->trigger();
    EXPECT_EQ(demo.frame.focusedUnit(), 22);
}
