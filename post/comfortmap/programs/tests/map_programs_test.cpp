// Ambiq and Lumetra built in process on a fixture room, the user played by
// scripted dialogs and answers: the start-up's fatal ends, the first
// diagram and what its window shows, equal parameters, the limit of nine
// diagrams, deleting, the settings files between two runs and the
// illuminance table. The renders go to build/screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "post/comfortmap/core/tests/room_fixture.h"
#include "post/comfortmap/programs/ambiq.h"
#include "post/comfortmap/programs/colour_dialogs.h"
#include "post/comfortmap/programs/dialog_specs.h"
#include "post/comfortmap/programs/lumetra.h"
#include "post/common/qt_dialog.h"
#include "post/common/tests/post_test_support.h"
#include "post/common/text_routines.h"

using namespace comfortmap;
using post::Dialog;

namespace {

namespace fs = std::filesystem;

// A 4 x 5 x 3 m room with a 2 x 1.2 m window in the wall x = 4; a cold
// window, a warm floor and the sun through the window all day. The air
// temperature of hour BADHOUR of day 2, when given, is not a number.
void writeRoom(const fs::path& dir, int badHour = 0) {
    auto s = cmtest::box(4, 5, 3);
    cmtest::addWindow(s, 1, {4, 1.5, 1.0}, {4, 3.5, 2.2});
    auto head = cmtest::head(s);
    head.title = "Office south";
    cmtest::writeRoomFile(dir / "Comfort.GGG", head, 2);
    std::vector<zc::ComfortHourRecord> hours;
    for (int day = 1; day <= 2; ++day) {
        for (int h = 1; h <= 24; ++h) {
            auto r = cmtest::uniformHour(7, 21.0);
            r.month = 3;
            r.day = 20 + day;
            r.hour = h;
            r.surfaces[0].temperature = 18.0;  // wall x = 0
            r.surfaces[2].temperature = 12.0;  // the window
            r.surfaces[2].swRad = 150.0;
            r.surfaces[2].directFactor = 0.6;
            r.surfaces[5].temperature = 24.0;  // floor
            r.surfaces[5].swRad = 40.0;
            r.surfaces[6].swRad = 25.0;  // ceiling
            r.directRad = 500.0;
            r.sun = {0.6, 0.2, 0.5};
            if (day == 2 && h == badHour) r.airTemp = std::nan("");
            hours.push_back(r);
        }
    }
    cmtest::writeHourFile(dir / "Comfort.DDD", 7, hours);
}

struct MapRun : posttest::FrameRun {
    MapRun() : FrameRun("Map") {}

    // Shows the parameter dialog's "Show" after ACT.
    void show(std::function<void(Dialog&)> act = {}) {
        dialogs.scripts.push_back([act](Dialog& d) {
            if (act) act(d);
            d.userClick(post::kDialogOk);
        });
    }
    // Leaves the parameter dialog without "Show".
    void leave() {
        dialogs.scripts.push_back([](Dialog& d) { d.userClick(post::kDialogCancel); });
    }
    // Shows the parameter dialog's "Show" for hour 9 of DAY with STEP, after ACT.
    void showDay(int day, int step, std::function<void(Dialog&)> act = {}) {
        show([=](Dialog& d) {
            d.userSetValue(1020, day);
            d.userSetValue(1021, step);
            if (act) act(d);
        });
    }
    bool shownText(const std::string& text) const {
        for (const auto& s : prompter.shown)
            if (s.text == text) return true;
        return false;
    }
    post::Canvas& canvas(int unit) { return frame.child(unit)->canvas(); }
};

int count(const std::vector<int>& v, int x) {
    return static_cast<int>(std::count(v.begin(), v.end(), x));
}

// The colours inside the map box of the diagram drawn on C.
std::set<post::Rgb> mapColours(const post::Canvas& c, const post::ScreenLayout& l) {
    std::set<post::Rgb> colours;
    for (int x = l.MAP_X0 + 1; x < l.MAP_X1; ++x)
        for (int y = l.MAP_Y0 + 1; y < l.MAP_Y1; ++y) colours.insert(c.pixel(x, y));
    return colours;
}

}  // namespace

TEST(Ambiq, WithoutAnArgumentItStopsBeforeReadingAnything) {
    MapRun run;
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({}); });
    EXPECT_TRUE(run.frame.exitRequested());
    EXPECT_EQ(run.frame.exitCode(), 1);
    ASSERT_EQ(run.prompter.shown.size(), 1u);
    EXPECT_EQ(run.prompter.shown[0].title, "Error Exit");
    EXPECT_EQ(run.prompter.shown[0].text, "Argument to AMBIQ missing");
    EXPECT_TRUE(run.dialogs.shown.empty());
}

// The frame closed while the first map is computed (a close request that
// waits in the event loop when "Show" starts the computation): the
// computation ends before its map is finished, no diagram is made, and the
// program ends as by "Exit ".
TEST(Ambiq, ClosingTheFrameDuringTheComputationEndsItBeforeTheMapIsDone) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.showDay(1, 1,
                [&](Dialog&) { QApplication::postEvent(&run.frame.window(), new QCloseEvent); });
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    EXPECT_TRUE(run.frame.exitRequested());
    EXPECT_EQ(run.frame.exitCode(), 0);
    EXPECT_EQ(ambiq.computations(), 0);
    EXPECT_EQ(ambiq.diagramCount(), 0);
    EXPECT_TRUE(run.prompter.shown.empty());
    // The progress bar in the new window stopped short of its end.
    ASSERT_NE(run.frame.child(21), nullptr);
    const post::Canvas& c = run.canvas(21);
    const int y = (ambiq.layout().TEXT_ROWS / 2 + 1) * post::kCellH + post::kCellH / 2;
    int filled = 0;
    for (int x = 0; x < c.width(); ++x) filled += c.pixel(x, y) == post::rgb(255, 85, 0);
    EXPECT_LT(filled, ambiq.layout().WIN_W - 2);
}

TEST(Ambiq, MissingFilesAreListedAndTheProgramSaysSorry) {
    posttest::TempDir dir;
    MapRun run;
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    EXPECT_EQ(run.frame.exitCode(), 1);
    ASSERT_EQ(run.prompter.shown.size(), 1u);
    EXPECT_EQ(run.prompter.shown[0].text, "S O R R Y !");
}

// A damaged or empty Comfort.GGG or Comfort.DDD: the start-up log lists
// "Error reading ", the file as it is on the disk and, after it, the
// record, the item and what is wrong, in rows of the window's 80 columns
// (nothing cut at its edge); standard error has the same line whole and the
// "S O R R Y !" of the box. Both programs; the logs are the screenshots
// Ambiq-log.png and Lumetra-log.png.
TEST(MapPrograms, AFileThatCannotBeReadIsListedWithItsRecordItemAndCause) {
    posttest::TempDir dir;
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const fs::path&)> damage;
        std::string fault;  // after "Error reading FILE: "
    } cases[] = {
        {"an empty room file", "Comfort.GGG", [](const fs::path& f) { posttest::writeFile(f, ""); },
         "the file is empty"},
        {"a text for the rotation", "Comfort.GGG",
         [](const fs::path& f) {
             std::string t = posttest::readFile(f);
             const std::size_t line2 = t.find("\r\n") + 2;
             t.replace(t.find("0.00", line2), 4, "x.00");
             posttest::writeFile(f, t);
         },
         "record 2, item 2: \"x.00\" is not a number"},
        {"an empty hourly file", "Comfort.DDD",
         [](const fs::path& f) { posttest::writeFile(f, ""); }, "the file is empty"},
        // Seven surfaces: records of 46 + 7 x 24 = 214 bytes; one day of two.
        {"an hourly file of one day", "Comfort.DDD",
         [](const fs::path& f) {
             posttest::writeFile(f, posttest::readFile(f).substr(0, 24 * 214));
         },
         "the file holds 5136 bytes, where the 2 days of the room file need 2 x 24 records of "
         "214 bytes (10272 bytes, 7 surfaces)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const bool lumetra : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (lumetra ? ", Lumetra" : ", Ambiq"));
            const fs::path caseDir = dir / ("a case with a long name " + std::to_string(++n));
            fs::create_directories(caseDir);
            writeRoom(caseDir);
            c.damage(caseDir / c.file);
            const std::string line =
                "   Error reading " + (caseDir / c.file).string() + ": " + c.fault;
            MapRun run;
            Ambiq ambiq(run.frame);
            Lumetra lumetraProgram(run.frame);
            testing::internal::CaptureStderr();
            run.frame.guard([&] {
                if (lumetra)
                    lumetraProgram.start({caseDir.string()});
                else
                    ambiq.start({(caseDir / "Comfort").string()});
            });
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(run.frame.exitCode(), 1);
            ASSERT_EQ(run.prompter.shown.size(), 1u);
            EXPECT_EQ(run.prompter.shown[0].title, "Error Exit");
            EXPECT_EQ(run.prompter.shown[0].text, "S O R R Y !");
            EXPECT_NE(err.find("\n" + line + "\nS O R R Y !\n"), std::string::npos) << err;
            // The log: an empty row, "Checking data", then the error's rows.
            post::ChildWindow* log = run.frame.child(kStartLogUnit);
            ASSERT_NE(log, nullptr);
            const std::size_t rows = post::wrappedRows(line, 80).size();
            ASSERT_GE(rows, 2u);
            std::vector<int> expected{2};
            for (std::size_t k = 0; k < rows; ++k) expected.push_back(static_cast<int>(k) + 3);
            EXPECT_EQ(posttest::rowsWithText(log->canvas()), expected);
            if (c.file == std::string("Comfort.GGG") && rows > 1) {
                ASSERT_TRUE(log->canvas().savePng(
                    posttest::screenshot(lumetra ? "Lumetra-log" : "Ambiq-log")));
            }
        }
    }
}

TEST(Ambiq, ShowDrawsTheFirstDiagramAndWritesTheSettingsFiles) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.dialogs.onShow = [](Dialog& d) {
        if (d.resource().id == 101) post::saveDialogPicture(d, posttest::screenshot("Ambiq-101"));
    };
    run.show([](Dialog& d) {
        EXPECT_TRUE(d.checked(1006));  // global operative temperature
        EXPECT_EQ(d.text(post::kDialogCancel), "E&xit");
        EXPECT_EQ(d.text(1051), "Clothing:  1.0 clo");
        EXPECT_EQ(d.text(1026), "Hour:  9");
        EXPECT_EQ(d.text(1025), "Date:  Mar 21");
        EXPECT_FALSE(d.enabled(1067));  // no grid lines: no distance
        d.userCheck(1029);              // contour lines
    });
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    ASSERT_FALSE(run.frame.exitRequested())
        << (run.prompter.shown.empty() ? "" : run.prompter.shown[0].text);
    ASSERT_EQ(ambiq.diagramCount(), 1);
    ASSERT_NE(run.frame.child(21), nullptr);
    EXPECT_EQ(run.frame.child(21)->title(), "Global Operative Temperature");
    EXPECT_EQ(run.frame.child(kStartLogUnit), nullptr);  // the start-up log is closed
    const post::ScreenLayout& l = ambiq.layout();
    EXPECT_EQ(l.SCALE, 96.0);
    EXPECT_EQ(l.MAP_W, 480);
    EXPECT_EQ(l.MAP_H, 384);

    post::Canvas& c = run.canvas(21);
    ASSERT_TRUE(c.savePng(posttest::screenshot("Ambiq-office")));
    // The map box and the window's bracket below it (the wall x = 4 is the
    // bottom edge when axis 1 runs down): y = MAP_Y1 + 4 from 144 to 336.
    EXPECT_EQ(c.pixel(l.MAP_X0, l.MAP_Y0 + 100), post::kBlack);
    EXPECT_EQ(c.pixel(l.MAP_X0 + 240, l.MAP_Y1 + 4), post::kBlack);
    EXPECT_EQ(c.pixel(l.MAP_X0 + 100, l.MAP_Y1 + 4), post::kWhite);
    // Every map pixel away from the contours has a colour of the palette.
    const Palette& p = ambiq.palette();
    const post::Rgb mid = c.pixel(l.MAP_X0 + 20, l.MAP_Y0 + 20);
    EXPECT_TRUE(std::find(p.begin(), p.end(), mid) != p.end() || mid == post::kBlack);
    // The scale bar's top box is level 10, its bottom box level 1.
    const int boxX = (l.MARGIN_COL + 6) * post::kCellW;
    EXPECT_EQ(c.pixel(boxX, l.LEGEND_ROW * post::kCellH), p[9]);
    EXPECT_EQ(c.pixel(boxX, l.LEGEND_ROW * post::kCellH + 9 * post::kCellH), p[0]);

    // The own scales took the first defaults; both files have their sizes.
    EXPECT_TRUE(ambiq.settings().ownScalesSet);
    EXPECT_EQ(ambiq.settings().ownMin[0], ambiq.scaleInUse(1).min);
    EXPECT_EQ(posttest::readFile(dir / "Comfort.col").size(), 168u);
    EXPECT_EQ(posttest::readFile(dir / "Comfort.inp").size(), 92u);
}

TEST(Ambiq, EqualParametersFocusTheDiagramAndAnotherViewNeedsNoNewField) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.show();
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    ASSERT_EQ(ambiq.diagramCount(), 1);
    EXPECT_EQ(ambiq.computations(), 1);

    run.show([](Dialog& d) { EXPECT_EQ(d.text(post::kDialogCancel), "&Cancel"); });
    run.frame.trigger(Ambiq::kNewDiagram, 0);
    EXPECT_EQ(ambiq.diagramCount(), 1);
    EXPECT_EQ(run.frame.focusedUnit(), 21);

    run.show([](Dialog& d) { d.userCheck(1007); });  // PMV of the same hour
    run.frame.trigger(Ambiq::kNewDiagram, 0);
    EXPECT_EQ(ambiq.diagramCount(), 2);
    EXPECT_EQ(ambiq.computations(), 1);
    EXPECT_EQ(run.frame.child(22)->title(), "Predicted Mean Vote (PMV)");

    run.show([](Dialog& d) { d.userSetValue(1022, 12); });  // another hour
    run.frame.trigger(Ambiq::kNewDiagram, 0);
    EXPECT_EQ(ambiq.computations(), 2);
}

// An hour that cannot be read makes no diagram; its step's fresh grid
// holds no field, so the first hour asked for again, at the first step and
// in ANOTHERVIEW, is computed again. AFTERFAILURE looks at the program
// between the two.
template <typename Program>
void theFirstHourAfterAnHourThatCannotBeRead(
    const fs::path& dir, const std::string& argument,
    const std::function<void(Dialog&)>& anotherView,
    const std::function<void(MapRun&, Program&)>& afterFailure) {
    writeRoom(dir, 9);
    MapRun run;
    run.show();  // day 1 at 9:00
    Program program(run.frame);
    run.frame.guard([&] { program.start({argument}); });
    ASSERT_EQ(program.diagramCount(), 1);
    const int step = program.settings().step;

    run.showDay(2, 20);  // day 2 at 9:00, another step
    run.frame.trigger(Program::kNewDiagram, 0);
    EXPECT_EQ(program.diagramCount(), 1);
    afterFailure(run, program);

    run.showDay(1, step, anotherView);
    run.frame.trigger(Program::kNewDiagram, 0);
    ASSERT_EQ(program.diagramCount(), 2);
    EXPECT_EQ(program.computations(), 2);
    EXPECT_GT(mapColours(run.canvas(22), program.layout()).size(), 2u);
}

TEST(Ambiq, AfterAnHourThatCannotBeReadTheFieldOfAnotherStepIsComputedAgain) {
    posttest::TempDir dir;
    theFirstHourAfterAnHourThatCannotBeRead<Ambiq>(
        dir.path(), (dir / "Comfort").string(), [](Dialog& d) { d.userCheck(1007); },  // PMV
        [&](MapRun& run, Ambiq&) {
            // The file as it is spelt, the record (day 2, 9:00) and the item.
            EXPECT_EQ(run.prompter.shown.back().text,
                      "Error reading " + (dir / "Comfort.DDD").string() +
                          ": record 33, item 4: the air temperature is not a finite number");
        });
}

TEST(Lumetra, AfterAnHourThatCannotBeReadTheFieldOfAnotherStepIsComputedAgain) {
    posttest::TempDir dir;
    theFirstHourAfterAnHourThatCannotBeRead<Lumetra>(
        dir.path(), dir.path().string(),
        [](Dialog& d) { d.userSetValue(1086, 2); },  // another scale
        [&](MapRun& run, Lumetra&) {
            // No field is in memory now: no table of it.
            run.prompter.values = {(dir / "none.lux").string()};
            run.frame.trigger(Lumetra::kSave, Lumetra::kAsTable);
            EXPECT_FALSE(fs::exists(dir / "none.lux"));
        });
}

// A first diagram whose hour cannot be read leaves no diagram: the
// parameter dialog is shown again, a readable hour then makes the first
// diagram, and leaving the dialog instead ends the program.
template <typename Program>
void aFailedFirstDiagramShowsTheDialogAgain(const fs::path& dir, const std::string& argument) {
    writeRoom(dir, 9);
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left" : "shown");
        MapRun run;
        run.showDay(2, 20);  // day 2 at 9:00: not a number
        if (leave)
            run.leave();
        else
            run.showDay(1, 20);
        Program program(run.frame);
        run.frame.guard([&] { program.start({argument}); });
        EXPECT_EQ(count(run.dialogs.shown, 101), 2);
        ASSERT_FALSE(run.prompter.shown.empty());
        EXPECT_EQ(run.prompter.shown.front().text.rfind("Error reading ", 0), 0u)
            << run.prompter.shown.front().text;
        if (leave) {
            EXPECT_TRUE(run.frame.exitRequested());
            EXPECT_EQ(run.frame.exitCode(), 0);
            EXPECT_EQ(program.diagramCount(), 0);
        } else {
            EXPECT_FALSE(run.frame.exitRequested());
            ASSERT_EQ(program.diagramCount(), 1);
            EXPECT_TRUE(program.slotInUse(1));
            EXPECT_TRUE(run.frame.menuEnabled(Program::kNewDiagram, 0));
        }
    }
}

TEST(Ambiq, AFailedFirstDiagramLeavesTheParameterDialogUp) {
    posttest::TempDir dir;
    aFailedFirstDiagramShowsTheDialogAgain<Ambiq>(dir.path(), (dir / "Comfort").string());
}

TEST(Lumetra, AFailedFirstDiagramLeavesTheParameterDialogUp) {
    posttest::TempDir dir;
    aFailedFirstDiagramShowsTheDialogAgain<Lumetra>(dir.path(), dir.path().string());
}

// While the field of a new diagram is computed, its window shows the bar
// under the computation's text, filling from the left as the work goes on
// (a probe of the frame's event loop looks at it); then the map replaces it.
template <typename Program>
void theBarFillsWhileTheFieldIsComputed(const fs::path& dir, const std::string& argument,
                                        post::Rgb colour, const std::string& picture) {
    writeRoom(dir);
    MapRun run;
    run.frame.window().resize(1000, 800);
    run.showDay(1, 2);  // a grid point every second pixel: a long computation
    Program program(run.frame);
    std::vector<int> ends;
    bool saved = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        post::ChildWindow* w = run.frame.child(diagramUnit(1));
        if (!w || program.diagramCount() > 0) return;
        const post::ScreenLayout& l = program.layout();
        const post::Canvas& c = w->canvas();
        const int y = (l.TEXT_ROWS / 2 + 1) * post::kCellH + post::kCellH / 2;
        if (c.pixel(1, y) != colour) return;  // no bar (yet, or any more)
        int end = 1;
        while (end + 1 < c.width() && c.pixel(end + 1, y) == colour) ++end;
        if (end == l.WIN_W) return;  // the outline's right side only once filled
        ends.push_back(end);
        if (!saved && end > l.WIN_W / 4 && end < 3 * l.WIN_W / 4) {
            ASSERT_TRUE(c.savePng(posttest::screenshot(picture)));
            saved = run.frame.window().grab().save(
                QString::fromStdString(posttest::screenshot(picture + "-frame").string()));
        }
    });
    probe.start(1);
    run.frame.guard([&] { program.start({argument}); });
    probe.stop();
    ASSERT_EQ(program.diagramCount(), 1);
    ASSERT_FALSE(ends.empty());
    EXPECT_TRUE(std::is_sorted(ends.begin(), ends.end()));
    EXPECT_GT(ends.back(), ends.front());
    EXPECT_TRUE(saved) << "no bar between a quarter and three quarters was seen; last "
                       << ends.back();
    // The map has replaced the bar.
    EXPECT_GT(mapColours(run.canvas(21), program.layout()).size(), 2u);
}

TEST(Ambiq, TheProgressBarFillsInTheDiagramWindowWhileTheFieldIsComputed) {
    posttest::TempDir dir;
    theBarFillsWhileTheFieldIsComputed<Ambiq>(dir.path(), (dir / "Comfort").string(),
                                              post::rgb(255, 85, 0), "Ambiq-computing");
}

TEST(Lumetra, TheProgressBarFillsInTheDiagramWindowWhileTheFieldIsComputed) {
    posttest::TempDir dir;
    theBarFillsWhileTheFieldIsComputed<Lumetra>(dir.path(), dir.path().string(),
                                                post::rgb(255, 0, 0), "Lumetra-computing");
}

TEST(Ambiq, NineDiagramsGreyNewDiagramAndDeletingTheLastAsksForANewOne) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.show();
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    for (int control : {1000, 1001, 1002, 1003, 1004, 1005, 1007, 1008}) {
        run.show([control](Dialog& d) { d.userCheck(control); });
        run.frame.trigger(Ambiq::kNewDiagram, 0);
    }
    ASSERT_EQ(ambiq.diagramCount(), 9);
    EXPECT_FALSE(run.frame.menuEnabled(Ambiq::kNewDiagram, 0));
    int warnings = 0;
    for (const auto& s : run.prompter.shown)
        warnings += s.text.rfind("Allowed number of diagram now created.", 0) == 0;
    EXPECT_EQ(warnings, 1);

    // Delete acts on the active diagram window only, after a Yes.
    run.frame.focusChild(23);
    run.prompter.answers = {zomar::Answer::No};
    run.frame.trigger(Ambiq::kDelete, 0);
    EXPECT_EQ(ambiq.diagramCount(), 9);
    EXPECT_EQ(run.prompter.shown.back().text, "Want to delete the marked diagram ?");
    run.prompter.answers = {zomar::Answer::Yes};
    run.frame.trigger(Ambiq::kDelete, 0);
    EXPECT_EQ(ambiq.diagramCount(), 8);
    EXPECT_FALSE(ambiq.slotInUse(3));
    EXPECT_TRUE(run.frame.menuEnabled(Ambiq::kNewDiagram, 0));
    // The next diagram takes the lowest free slot.
    run.show([](Dialog& d) {
        d.userCheck(1008);
        d.userSetValue(1048, 5);
    });
    run.frame.trigger(Ambiq::kNewDiagram, 0);
    EXPECT_TRUE(ambiq.slotInUse(3));

    // Without an active diagram window nothing is deleted.
    for (int unit : run.frame.units()) run.frame.closeChild(unit);
    const std::size_t asked = run.prompter.shown.size();
    run.frame.trigger(Ambiq::kDelete, 0);
    EXPECT_EQ(run.prompter.shown.size(), asked);
}

TEST(Ambiq, DeletingTheOnlyDiagramShowsTheDialogAndLeavingItEndsTheProgram) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.show();
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    run.prompter.answers = {zomar::Answer::Yes};
    run.leave();
    run.frame.focusChild(21);
    run.frame.trigger(Ambiq::kDelete, 0);
    EXPECT_EQ(run.prompter.shown.back().text, "Want to delete the diagram ?");
    EXPECT_EQ(count(run.dialogs.shown, 101), 2);
    EXPECT_TRUE(run.frame.exitRequested());
    EXPECT_EQ(run.frame.exitCode(), 0);
}

// Without own scales in the settings file they are zero until the first
// diagram is computed, which gives them the default scales, also when they
// were set in dialog 105 before. Dialog 105 shows what its bars hold, every
// step at least its smallest (0.01); the settings file never gets a step
// below that. Own scales set after the first diagram are kept, also in the
// next run.
TEST(Ambiq, OwnScalesBeforeTheFirstDiagramBecomeItsDefaultScalesAndLaterOnesAreKept) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    {
        MapRun run;
        run.show([](Dialog& d) {
            d.userSetValue(1048, 16);  // 1.5 clo
            d.userCheck(1036);         // use own scales
            d.userClick(1037);         // set them before the first diagram
        });
        run.dialogs.scripts.push_back([](Dialog& d) {
            EXPECT_EQ(d.resource().id, 105);
            post::saveDialogPicture(d, posttest::screenshot("Ambiq-105"));
            for (int text : {1045, 1046, 1048}) EXPECT_EQ(d.text(text), "0.00") << text;
            for (int text : {1052, 1053, 1054}) EXPECT_EQ(d.text(text), "0.01") << text;
            // Each step's bar stands at its smallest step, in its range.
            for (int bar : {1049, 1050, 1051}) EXPECT_EQ(d.value(bar), 1) << bar;
            EXPECT_EQ(d.value(1044), 1500 + 1);     // a PMV minimum of 0.00
            d.userSetValue(1044, -100 + 1500 + 1);  // a PMV minimum of -1.00 in steps of 0.20
            d.userSetValue(1050, 20);
            d.userClick(post::kDialogOk);
        });
        Ambiq ambiq(run.frame);
        run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
        ASSERT_EQ(ambiq.diagramCount(), 1);
        // The first field's default scales are the own scales now.
        const auto& defaults = ambiq.defaultScales();
        for (int q = 1; q <= 3; ++q) {
            EXPECT_EQ(ambiq.scaleInUse(q), defaults[static_cast<std::size_t>(q - 1)]) << q;
            EXPECT_GE(ambiq.scaleInUse(q).step, 1) << q;
        }
        EXPECT_NE(ambiq.scaleInUse(2), (ValueScale{-100, 20}));
        EXPECT_TRUE(ambiq.settings().ownScalesSet);
        // The map drawn with them has more than one colour.
        EXPECT_GT(mapColours(run.canvas(21), ambiq.layout()).size(), 2u);
        AmbiqSettings stored;
        ASSERT_TRUE(
            decodeAmbiqSettings(posttest::readFile(dir / "Comfort.inp"), ambiq.limits(), stored));
        EXPECT_TRUE(stored.ownScalesSet);
        EXPECT_EQ(stored.ownStep, ambiq.settings().ownStep);

        // Set after the first diagram, they are used at once.
        run.show([](Dialog& d) {
            d.userCheck(1007);  // PMV
            d.userClick(1037);
        });
        run.dialogs.scripts.push_back([](Dialog& d) {
            d.userSetValue(1044, -100 + 1500 + 1);
            d.userSetValue(1050, 20);
            EXPECT_EQ(d.text(1046), "-1.00");
            d.userClick(post::kDialogOk);
        });
        run.frame.trigger(Ambiq::kNewDiagram, 0);
        EXPECT_EQ(ambiq.diagramCount(), 2);
        EXPECT_EQ(ambiq.scaleInUse(2), (ValueScale{-100, 20}));
    }
    // The next run starts with them; its first diagram keeps them.
    MapRun again;
    again.dialogs.onShow = [](Dialog& d) {
        if (d.resource().id != 101) return;
        EXPECT_EQ(d.text(1051), "Clothing:  1.5 clo");
        EXPECT_TRUE(d.checked(1036));
        EXPECT_TRUE(d.enabled(1037));
    };
    again.show();
    Ambiq second(again.frame);
    again.frame.guard([&] { second.start({(dir / "Comfort").string()}); });
    ASSERT_EQ(second.diagramCount(), 1);
    EXPECT_EQ(second.scaleInUse(2), (ValueScale{-100, 20}));
}

TEST(Ambiq, OwnColoursChangeThePaletteAndTheColourFile) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.show([](Dialog& d) { d.userSetValue(1084, 3); });  // own colours
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    ASSERT_EQ(ambiq.diagramCount(), 1);
    run.dialogs.scripts.push_back([&](Dialog& d) {
        EXPECT_EQ(d.resource().id, 112);
        d.userCheck(colourLevelControl(10));
        d.userSetValue(1058, 10);  // red of level 10
        EXPECT_EQ(d.text(1059), " 10");
        ASSERT_NE(run.frame.child(kPreviewUnit), nullptr);
        EXPECT_EQ(run.canvas(kPreviewUnit).pixel(24, 2 * post::kCellH + 5), colourOf(10, 255, 63));
        post::saveDialogPicture(d, posttest::screenshot("Ambiq-112"));
        d.userClick(post::kDialogOk);
    });
    run.frame.trigger(Ambiq::kColourScales, 1);
    EXPECT_EQ(run.frame.child(kPreviewUnit), nullptr);
    EXPECT_EQ(ambiq.palette()[9], colourOf(10, 255, 63));
    EXPECT_EQ(ambiq.colourScales().selectedLevel, 10);
    ColourScaleFile saved;
    ASSERT_TRUE(decodeColourFile(posttest::readFile(dir / "Comfort.col"), saved));
    EXPECT_EQ(saved.own[9][0], 10);

    // Cancel after "Set Default" keeps the own set as it was at the opening;
    // the palette is again the chosen set (the own colours).
    run.dialogs.scripts.push_back([](Dialog& d) {
        d.userCheck(greyLevelControl(1));
        d.userSetValue(1098, 7);
        d.userClick(post::kDialogOk);
    });
    run.frame.trigger(Ambiq::kColourScales, 2);
    run.dialogs.scripts.push_back([](Dialog& d) {
        EXPECT_EQ(d.text(1097), "  7");
        d.userClick(1100);
        EXPECT_EQ(d.text(1097), " 75");
        d.userClick(post::kDialogCancel);
    });
    run.frame.trigger(Ambiq::kColourScales, 2);
    EXPECT_EQ(ambiq.colourScales().greys[0], 7);
    EXPECT_EQ(ambiq.palette()[9], colourOf(10, 255, 63));
}

TEST(Lumetra, WithoutAnArgumentTheChosenComfortFileNamesTheCase) {
    {
        MapRun run;
        Lumetra lumetra(run.frame);
        run.frame.guard([&] { lumetra.start({}); });
        EXPECT_EQ(run.frame.exitCode(), 1);
        EXPECT_EQ(run.prompter.shown.back().text, "Name of Comfort file missing");
    }
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.prompter.values = {(dir / "anything.ggg").string()};
    run.leave();
    Lumetra lumetra(run.frame);
    run.frame.guard([&] { lumetra.start({}); });
    EXPECT_EQ(lumetra.caseDir(), dir.path());
    EXPECT_EQ(lumetra.room().title.substr(0, 12), "Office south");
    EXPECT_EQ(run.frame.exitCode(), 0);
}

TEST(Lumetra, ShowDrawsAnIlluminanceMapAndTheSecondEqualDiagramIsOnlyFocused) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.dialogs.onShow = [&run](Dialog& d) {
        if (run.dialogs.shown.size() == 1)
            post::saveDialogPicture(d, posttest::screenshot("Lumetra-101"));
    };
    run.show([](Dialog& d) {
        EXPECT_TRUE(d.checked(1005));  // up
        EXPECT_EQ(d.text(1026), "Hour: 9");
        EXPECT_EQ(d.text(1028), "Level above Floor:  0.8 m");
        EXPECT_FALSE(d.enabled(1037));
        EXPECT_FALSE(d.enabled(1039));
        d.userCheck(1029);
        d.userCheck(1030);  // grid lines at 1 m
    });
    Lumetra lumetra(run.frame);
    run.frame.guard([&] { lumetra.start({(dir.path() / "").string()}); });
    ASSERT_EQ(lumetra.diagramCount(), 1);
    EXPECT_EQ(run.frame.child(21)->title(), "Illuminance at Top Side");
    ASSERT_TRUE(run.canvas(21).savePng(posttest::screenshot("Lumetra-office")));
    // Menus greyed at the start are usable now, but for Delete with one diagram.
    EXPECT_TRUE(run.frame.menuEnabled(Lumetra::kNewDiagram, 0));
    EXPECT_FALSE(run.frame.menuEnabled(Lumetra::kDelete, 0));
    EXPECT_EQ(posttest::readFile(dir / "daylight.inp").size(), 240u);
    // The limits grow upwards and the top box is level 10.
    const LuxLimits& limits = lumetra.limitsInUse();
    EXPECT_TRUE(std::is_sorted(limits.begin(), limits.end()));
    EXPECT_GT(limits[0], 0);

    run.show();
    run.frame.trigger(Lumetra::kNewDiagram, 0);
    EXPECT_EQ(lumetra.diagramCount(), 1);
    EXPECT_EQ(run.prompter.shown.back().text, "Equal focused diagram !");
}

// The own scale and the own greys, reached from the parameter dialog: the
// thousands and units of a value on scroll bars with their highest value at
// the top, and the preview of the levels while the grey dialog is open.
TEST(Lumetra, TheOwnScaleAndGreyDialogsOfTheParameterDialog) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.show([](Dialog& d) {
        d.userSetValue(1086, 3);  // own scale
        EXPECT_TRUE(d.enabled(1037));
        d.userClick(1037);
        d.userSetValue(1084, 4);  // own greys
        EXPECT_TRUE(d.enabled(1039));
        d.userClick(1039);
    });
    run.dialogs.scripts.push_back([](Dialog& d) {
        EXPECT_EQ(d.resource().id, 105);
        // The initial minimum of 100 lux: no thousands, 100 units.
        EXPECT_EQ(d.value(1110), 201);
        EXPECT_EQ(d.value(1111), 900);
        EXPECT_EQ(d.text(1045), "100 lux");
        d.userSetValue(1110, 200);  // 1 thousand
        d.userSetValue(1111, 500);  // 500 units
        EXPECT_EQ(d.text(1045), "  1 500 lux");
        EXPECT_EQ(d.value(1114), 71);
        EXPECT_EQ(d.text(1053), "1.0 lux");
        d.userSetValue(1114, 61);  // factor 2.0
        EXPECT_EQ(d.text(1053), "2.0 lux");
        post::saveDialogPicture(d, posttest::screenshot("Lumetra-105"));
        d.userClick(post::kDialogOk);
    });
    run.dialogs.scripts.push_back([&run](Dialog& d) {
        EXPECT_EQ(d.resource().id, 113);
        ASSERT_NE(run.frame.child(kPreviewUnit), nullptr);
        EXPECT_EQ(run.frame.child(kPreviewUnit)->title(), " ");
        d.userCheck(greyLevelControl(10));
        d.userSetValue(1098, 200);
        EXPECT_EQ(d.text(1097), "200");
        // Level 10 is the top box of the preview.
        EXPECT_EQ(run.canvas(kPreviewUnit).pixel(12, post::kCellH + 5), colourOf(200, 200, 200));
        post::saveDialogPicture(d, posttest::screenshot("Lumetra-113"));
        d.userClick(post::kDialogOk);
    });
    Lumetra lumetra(run.frame);
    run.frame.guard([&] { lumetra.start({dir.path().string()}); });
    ASSERT_EQ(lumetra.diagramCount(), 1);
    EXPECT_EQ(run.frame.child(kPreviewUnit), nullptr);
    // 1500 lux, then steps of 100, 200, 400, ... lux.
    EXPECT_EQ(lumetra.limitsInUse()[0], 1500);
    EXPECT_EQ(lumetra.limitsInUse()[1], 1600);
    EXPECT_EQ(lumetra.limitsInUse()[2], 1800);
    EXPECT_EQ(lumetra.settings().greys[9], 200);
    const LumetraSettings saved =
        decodeLumetraSettings(posttest::readFile(dir / "daylight.inp"), SettingsLimits{2, 38, 29});
    EXPECT_EQ(saved.ownScale.min, 1500);
    EXPECT_EQ(saved.greys[9], 200);
}

TEST(Lumetra, TheTableUsesTheParametersOfTheDiagramInMemory) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.show();
    Lumetra lumetra(run.frame);
    run.frame.guard([&] { lumetra.start({dir.path().string()}); });
    ASSERT_EQ(lumetra.diagramCount(), 1);
    // A dialog left with other values changes the program's values but not
    // the table's.
    run.dialogs.scripts.push_back([](Dialog& d) {
        d.userSetValue(1022, 15);
        d.userClick(post::kDialogCancel);
    });
    run.frame.trigger(Lumetra::kNewDiagram, 0);
    EXPECT_EQ(lumetra.settings().hour, 15);

    run.prompter.values = {(dir / "office").string()};
    run.frame.trigger(Lumetra::kSave, Lumetra::kAsTable);
    const std::string table = posttest::readFile(dir / "office.lux");
    ASSERT_FALSE(table.empty());
    // 4 x 5 m without grid lines: a spacing of 0.4 m.
    const std::string head =
        "Office south\r\n\r\nPos. z-direction, 0.80 m above floor, Mar 21, 9:00\r\n\r\n"
        "Cleary sky assumed\r\n   146 lux/W,m2 used for diffuse radiation\r\n"
        "   103 lux/W,m2 used for direct radiation\r\n\r\nTvis/Tsun set to 1.00\r\n";
    EXPECT_EQ(table.substr(0, head.size()), head);
    EXPECT_NE(table.find("\r\n          y(m)\r\n          0.4    0.8"), std::string::npos);
    EXPECT_TRUE(run.frame.menuEnabled(Lumetra::kNewDiagram, 0));

    // An existing file is written over only after a Yes.
    run.prompter.values = {(dir / "office.lux").string()};
    run.prompter.answers = {zomar::Answer::No};
    posttest::writeFile(dir / "office.lux", "keep");
    run.frame.trigger(Lumetra::kSave, Lumetra::kAsTable);
    EXPECT_EQ(posttest::readFile(dir / "office.lux"), "keep");
    EXPECT_EQ(run.prompter.shown.back().text, "Want to overwrite the old file?");
}

namespace {

// Presses KEY (with TEXT) on the widget that has the focus, as the keyboard does.
void press(Qt::Key key, const QString& text = {}) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(now, &up);
    }
}

int focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toInt() : -1;
}

// The dialog D as the user sees it: shown, active, its first control with
// the focus. Tab goes round it once: the numbers of the controls visited.
std::vector<int> tabRound(QWidget& dialog) {
    std::vector<int> visited;
    const int first = focused();
    for (int i = 0; i < 80; ++i) {
        visited.push_back(focused());
        press(Qt::Key_Tab);
        if (focused() == first) break;
    }
    (void)dialog;
    return visited;
}

std::unique_ptr<QDialog> showActive(Dialog& d) {
    auto widget = post::buildDialogWidget(d);
    widget->show();
    widget->activateWindow();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    return widget;
}

// Each scroll bar of IDS: Home to its first position, the right arrow one
// on, Page Down a page on, End to its last, Page Up a page back, the left
// arrow one back; its value text follows it.
void barsByKeys(Dialog& d, const std::vector<std::pair<int, int>>& barsAndTexts) {
    for (auto [bar, text] : barsAndTexts) {
        SCOPED_TRACE("scroll bar " + std::to_string(bar));
        for (int i = 0; i < 40 && focused() != bar; ++i) press(Qt::Key_Tab);
        ASSERT_EQ(focused(), bar);
        const int first = d.minimum(bar), last = d.maximum(bar), page = d.page(bar);
        press(Qt::Key_Home);
        EXPECT_EQ(d.value(bar), first);
        const std::string atFirst = d.text(text);
        press(Qt::Key_Right);
        EXPECT_EQ(d.value(bar), std::min(first + 1, last));
        press(Qt::Key_PageDown);
        EXPECT_EQ(d.value(bar), std::min(first + 1 + page, last));
        press(Qt::Key_End);
        EXPECT_EQ(d.value(bar), last);
        if (last > first) {
            EXPECT_NE(d.text(text), atFirst);
        }
        press(Qt::Key_PageUp);
        EXPECT_EQ(d.value(bar), std::max(last - page, first));
        press(Qt::Key_Left);
        EXPECT_EQ(d.value(bar), std::max(last - page - 1, first));
    }
}

}  // namespace

// The parameter dialog by keyboard alone: Tab visits every control in the
// order of its groups and columns, each radio group once; the arrow keys
// choose the quantity, Space ticks, the arrow, Page, Home and End keys move
// the scroll bars and the spin, and a number typed into the spin is taken.
TEST(Ambiq, EveryControlOfTheParameterDialogIsReachedByTabAndChangedByKeys) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    bool checked = false;
    run.dialogs.scripts.push_back([&](Dialog& d) {
        d.userCheck(1030);  // grid lines: the distance bar is enabled
        d.userCheck(1036);  // own scales: their button is enabled
        auto widget = showActive(d);
        EXPECT_EQ(focused(), 1006);  // the chosen quantity first
        EXPECT_EQ(tabRound(*widget),
                  (std::vector<int>{1006, 1020, 1022, 1021, 1024, 1029, 1030, 1067, 1036, 1037,
                                    1084, 1048, 1049, 1052, 1053, 1057, 1058, 1065, 1,    2}));
        // The quantities by the arrow keys, round the group.
        press(Qt::Key_Down);
        EXPECT_TRUE(d.checked(1007));
        EXPECT_EQ(focused(), 1007);
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        EXPECT_TRUE(d.checked(1005));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        barsByKeys(d, {{1020, 1025}, {1022, 1026}, {1021, 1056}, {1024, 1028}});
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), 1029);
        press(Qt::Key_Space, QStringLiteral(" "));
        EXPECT_TRUE(d.checked(1029));
        press(Qt::Key_Tab);
        press(Qt::Key_Space, QStringLiteral(" "));  // grid lines off: the distance bar is skipped
        EXPECT_FALSE(d.checked(1030));
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), 1036);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), 1084);
        press(Qt::Key_End);
        EXPECT_EQ(d.value(1084), 4);
        EXPECT_EQ(d.text(1085), "Use Own B && W");
        press(Qt::Key_Down);
        EXPECT_EQ(d.value(1084), 3);
        press(Qt::Key_2, QStringLiteral("2"));
        EXPECT_EQ(d.value(1084), 2);
        EXPECT_EQ(d.text(1085), "Use Default B && W");
        press(Qt::Key_Home);
        EXPECT_EQ(d.value(1084), 1);
        barsByKeys(d, {{1048, 1051},
                       {1049, 1050},
                       {1052, 1055},
                       {1053, 1054},
                       {1057, 1060},
                       {1058, 1059},
                       {1065, 1066}});
        // The picture of the dialog with a scroll bar that has the focus.
        for (int i = 0; i < 40 && focused() != 1022; ++i) press(Qt::Key_Tab);
        widget->grab().save(
            QString::fromStdString(posttest::screenshot("Ambiq-101-keyboard").string()));
        checked = true;
        d.userClick(post::kDialogCancel);
    });
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    EXPECT_TRUE(checked);
}

TEST(Lumetra, EveryControlOfTheParameterDialogIsReachedByTabAndChangedByKeys) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    bool checked = false;
    run.dialogs.scripts.push_back([&](Dialog& d) {
        d.userCheck(1030);
        d.userSetValue(1084, 3);  // own colours: "Set Own" is enabled
        d.userSetValue(1086, 3);  // own scale: its "Set Own" too
        auto widget = showActive(d);
        EXPECT_EQ(tabRound(*widget),
                  (std::vector<int>{1005, 1020, 1022, 1021, 1024, 1029, 1030, 1067, 1084, 1039,
                                    1086, 1037, 1057, 1052, 1053, 1058, 1063, 1, 2}));
        press(Qt::Key_Right);  // round the group: from Up to Left
        EXPECT_TRUE(d.checked(1000));
        barsByKeys(d, {{1020, 1025}, {1022, 1026}, {1021, 1056}, {1024, 1028}, {1067, 1038}});
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), 1084);
        press(Qt::Key_1, QStringLiteral("1"));
        EXPECT_EQ(d.value(1084), 1);
        EXPECT_FALSE(d.enabled(1039));  // default colours: nothing to set
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), 1086);
        press(Qt::Key_Home);
        EXPECT_EQ(d.text(1087), "Default Lin");
        press(Qt::Key_Up);
        EXPECT_EQ(d.text(1087), "Default Non Lin");
        barsByKeys(d, {{1057, 1060}, {1052, 1055}, {1053, 1054}, {1058, 1059}, {1063, 1064}});
        checked = true;
        d.userClick(post::kDialogCancel);
    });
    Lumetra lumetra(run.frame);
    run.frame.guard([&] { lumetra.start({(dir.path() / "").string()}); });
    EXPECT_TRUE(checked);
}

// The own colour dialog by keyboard alone: Tab visits the chosen level, the
// three colour spins and the buttons; the arrow keys choose another level,
// and a number typed into a spin becomes the level's colour value.
TEST(Ambiq, TheOwnColourDialogIsUsedByKeys) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.show();
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    ASSERT_EQ(ambiq.diagramCount(), 1);
    bool checked = false;
    run.dialogs.scripts.push_back([&](Dialog& d) {
        d.userCheck(colourLevelControl(10));
        auto widget = showActive(d);
        EXPECT_EQ(tabRound(*widget),
                  (std::vector<int>{colourLevelControl(10), 1058, 1062, 1063, 1069, 1079, 1, 2}));
        press(Qt::Key_Down);  // the level below, 9
        EXPECT_TRUE(d.checked(colourLevelControl(9)));
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), 1058);
        for (QChar digit : QStringLiteral("128"))
            press(Qt::Key(Qt::Key_0 + digit.digitValue()), QString(digit));
        EXPECT_EQ(d.text(1059), "128");
        press(Qt::Key_Tab);
        press(Qt::Key_End);  // green at its largest
        EXPECT_EQ(d.text(1060), "255");
        press(Qt::Key_PageDown);
        EXPECT_EQ(d.text(1060), "245");
        press(Qt::Key_Tab);
        for (QChar digit : QStringLiteral("999"))
            press(Qt::Key(Qt::Key_0 + digit.digitValue()), QString(digit));
        EXPECT_EQ(d.text(1061), "255");  // kept in range
        checked = true;
        d.userClick(post::kDialogOk);
    });
    run.frame.trigger(Ambiq::kColourScales, 1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(ambiq.colourScales().selectedLevel, 9);
    EXPECT_EQ(ambiq.colourScales().own[8], (std::array<int, 3>{128, 245, 255}));
}

// Every menu, menu item and dialog of the two programs carries an access key
// of its own: the parameter dialog before the first diagram ("E&xit") and
// after it ("&Cancel"), the own scales and the own colour and grey scales,
// and the menus with the list of windows.
TEST(Ambiq, EveryMenuAndDialogCarriesItsOwnAccessKeys) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.dialogs.onShow = [](Dialog& d) { posttest::expectAccessKeys(d); };
    run.show([](Dialog& d) {
        d.userCheck(1036, true);  // own scales
        d.userClick(1037);
    });
    Ambiq ambiq(run.frame);
    run.frame.guard([&] { ambiq.start({(dir / "Comfort").string()}); });
    ASSERT_EQ(ambiq.diagramCount(), 1);
    run.leave();
    run.frame.trigger(Ambiq::kNewDiagram, 0);
    run.frame.trigger(Ambiq::kColourScales, 1);
    run.frame.trigger(Ambiq::kColourScales, 2);
    EXPECT_EQ(run.dialogs.shown, (std::vector<int>{101, 105, 101, 112, 113}));
    posttest::expectAccessKeys(run.frame);
}

TEST(Lumetra, EveryMenuAndDialogCarriesItsOwnAccessKeys) {
    posttest::TempDir dir;
    writeRoom(dir.path());
    MapRun run;
    run.dialogs.onShow = [](Dialog& d) { posttest::expectAccessKeys(d); };
    run.show([](Dialog& d) {
        d.userSetValue(1086, 3);  // own scale
        d.userClick(1037);
        d.userSetValue(1084, 3);  // own colours
        d.userClick(1039);
        d.userSetValue(1084, 4);  // own greys
        d.userClick(1039);
    });
    Lumetra lumetra(run.frame);
    run.frame.guard([&] { lumetra.start({dir.path().string()}); });
    ASSERT_EQ(lumetra.diagramCount(), 1);
    run.leave();
    run.frame.trigger(Lumetra::kNewDiagram, 0);
    EXPECT_EQ(run.dialogs.shown, (std::vector<int>{101, 105, 112, 113, 101}));
    posttest::expectAccessKeys(run.frame);
}
