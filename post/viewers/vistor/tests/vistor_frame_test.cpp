// Vistor on a frame built in process, on the example house (its DAT1.DAT
// written as the 3-D view writes it) and on small fixtures: the renders in
// eye and sun view, the settings file, the keys, step mode, menus, dialogs
// and the stop on a missing geometry. The frame has a fixed size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <array>
#include <cmath>

#include "annex_house.h"
#include "examples/tests/example_copy.h"
#include "platform/files.h"
#include "post/common/qt_dialog.h"
#include "post/common/tests/post_test_support.h"
#include "post/common/text_routines.h"
#include "post/viewers/vistor/vistor.h"
#include "vistor_fixture.h"

using namespace vistor;
namespace fs = std::filesystem;

namespace {

struct ViewerRun : posttest::FrameRun {
    Vistor program{frame, VISTOR_SOURCE_DIR, [] { return std::pair<int, int>{7, 1}; }};
    ViewerRun() : FrameRun("Vistor") {
        frame.window().resize(1100, 800);
        frame.window().show();
    }
    post::Canvas& canvas() { return program.window().canvas(); }
    int count(post::Rgb color) {
        const post::Canvas& c = canvas();
        int n = 0;
        for (int y = 0; y < program.drawHeight(); ++y)
            for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) == color;
        return n;
    }
    void key(post::Key::Code code, bool ctrl = false, char ch = 0) {
        frame.pressKey({code, ch, ctrl});
    }
};

// The example case with its DAT1.DAT as the 3-D view writes it.
struct ExampleHouse {
    example_test::TempCopy copy;
    fs::path caseDir = copy.project / "case1";
    ExampleHouse() { example_test::writeViewGeometry(copy.project, caseDir); }
    std::vector<std::string> args() const { return {caseDir.string() + "/"}; }
};

const post::Rgb kInner = post::rgb(225, 127, 0), kOuter = post::rgb(193, 0, 127),
                kWindow = post::rgb(0, 127, 255), kGreen = post::rgb(0, 255, 0);

int surfaceNamed(const Vistor& v, const std::string& name) {
    for (std::size_t i = 0; i < v.surfaces.size(); ++i)
        if (v.surfaces[i].name.find(": " + name) != std::string::npos) return static_cast<int>(i);
    return -1;
}

const Face* faceOfSurface(const Vistor& v, int surface) {
    for (const Face& f : v.scene.faces)
        if (f.surface == surface) return &f;
    return nullptr;
}

}  // namespace

TEST(Vistor, TheExampleHouseInEyeViewShowsNoFaceTurnedAwayOrHidden) {
    posttest::app();
    ExampleHouse house;
    ViewerRun run;
    run.program.start(house.args());
    ASSERT_FALSE(run.program.stopped);
    EXPECT_EQ(run.program.window().title(), "Case: Two-zone h");
    EXPECT_EQ(run.program.informationTexts().first, "Eye view.   Altitude: 45   Azimute: 180");
    EXPECT_EQ(run.program.informationTexts().second,
              "Exit:Esc   Step:S/s   Zoom:+/-   Rotate:Arrows   Move:Ctrl+Arrows");
    for (const Face& f : run.program.scene.faces) EXPECT_GT(f.normal.z, 1e-6);
    // The house is closed: no inner face shows; its outer walls, roof and
    // south windows do.
    EXPECT_EQ(run.count(kInner), 0);
    EXPECT_GT(run.count(kOuter), 10000);
    EXPECT_GT(run.count(kWindow), 500);
    ASSERT_TRUE(run.canvas().savePng(posttest::screenshot("Vistor-eye")));
    run.frame.window().grab().save(QString::fromStdString(posttest::screenshot("Vistor").string()));
    // The settings were written before the drawing.
    const std::string ini = platform::readBytes(house.caseDir / "VISTOR.INI");
    EXPECT_EQ(ini.size(), 1680u);
    EXPECT_EQ(ini, encodeSettings(run.program.settings));
}

TEST(Vistor, TheSunViewOf21JuneAtNoonShowsTheSunlitFacesInTheirColours) {
    posttest::app();
    ExampleHouse house;
    ViewerRun run;
    run.dialogs.onShow = [](post::Dialog& d) {
        post::saveDialogPicture(d, posttest::screenshot("Vistor-104"));
    };
    run.dialogs.scripts.push_back([](post::Dialog& d) {
        EXPECT_EQ(d.text(1070), "User's settings");
        EXPECT_EQ(d.text(1037), "  55.7");
        EXPECT_FALSE(d.enabled(1052));  // true solar time: no longitude
        d.userSetValue(1024, 6);
        EXPECT_EQ(d.text(1025), "Jun");
        EXPECT_EQ(d.maximum(1027), 30);
        d.userSetValue(1027, 21);
        EXPECT_EQ(d.text(1026), "21");
        d.userClick(1);
    });
    run.program.start(house.args());
    run.frame.trigger(kSolarMenu, 0);
    for (int i = 0; i < 6; ++i) run.key(post::Key::Right);  // 9:00 to 12:00
    const Settings& s = run.program.settings;
    ASSERT_TRUE(s.SOLAR_VIEW);
    EXPECT_EQ(s.MONTH, 6);
    EXPECT_EQ(s.DAY, 21);
    EXPECT_EQ(s.HALF_HOUR, 24);
    EXPECT_EQ(run.program.informationTexts().first, "Lat: 55.7   June 21  12:00(True Solar Time)");
    // Seen from the sun, every face shown is sunlit.
    const SunPosition sun = sunPosition(s, chosenSite(s, run.program.sites));
    const Vec3 toSun{-std::cos(sun.altitude) * std::cos(sun.azimuth),
                     std::cos(sun.altitude) * std::sin(sun.azimuth), std::sin(sun.altitude)};
    for (const Face& f : run.program.scene.faces) {
        const Vec3& n = run.program.surfaces[static_cast<std::size_t>(f.surface)].normal;
        EXPECT_GT(n.x * toSun.x + n.y * toSun.y + n.z * toSun.z, 0)
            << run.program.surfaces[f.surface].name;
    }
    EXPECT_EQ(run.count(kInner), 0);
    EXPECT_GT(run.count(kOuter), 10000);
    EXPECT_GT(run.count(kWindow), 500);
    // The north wall's inner face looks at the sun but lies behind the
    // roof and the south walls: where it would be, their outer colour shows.
    const int north = surfaceNamed(run.program, "North b");
    ASSERT_GE(north, 0);
    const Face* behind = faceOfSurface(run.program, north);
    ASSERT_NE(behind, nullptr);
    Point2 centre{0, 0};
    for (const Point2& p : behind->points) {
        centre.x += p.x / static_cast<double>(behind->points.size());
        centre.y += p.y / static_cast<double>(behind->points.size());
    }
    int probes = 0;
    post::Canvas& canvas = run.canvas();
    for (const Point2& corner : behind->points) {
        const Point2 p{corner.x + 0.15 * (centre.x - corner.x),
                       corner.y + 0.15 * (centre.y - corner.y)};
        canvas.setViewport(0, 0, canvas.width() - 1, run.program.drawHeight() - 1);
        const ViewWindow& v = s.view;
        canvas.setWindow(true, v.left, v.bottom, v.left + v.width, v.bottom + v.height);
        const post::Pt px = canvas.toView({p.x, p.y});
        canvas.resetViewport();
        const post::Rgb colour = canvas.pixel(px.x, px.y);
        EXPECT_NE(colour, kInner);
        probes += colour == kOuter;
    }
    EXPECT_GE(probes, 2);
    ASSERT_TRUE(run.canvas().savePng(posttest::screenshot("Vistor-sun")));
}

TEST(Vistor, KeysStepTheViewAsTheTableSays) {
    posttest::app();
    ExampleHouse house;
    ViewerRun run;
    run.program.start(house.args());
    struct Case {
        const char* what;
        bool solar;
        int az, alt, month, day, half;
        post::Key::Code key;
        int expAz, expAlt, expMonth, expDay, expHalf;
    } cases[] = {
        {"Left at azimuth 0", false, 0, 45, 3, 21, 18, post::Key::Left, 355, 45, 3, 21, 18},
        {"Right at azimuth 355", false, 355, 45, 3, 21, 18, post::Key::Right, 0, 45, 3, 21, 18},
        {"Up at altitude 180", false, 180, 180, 3, 21, 18, post::Key::Up, 180, -175, 3, 21, 18},
        {"Down at altitude -180", false, 180, -180, 3, 21, 18, post::Key::Down, 180, 175, 3, 21,
         18},
        {"Page Up in eye view", false, 180, 45, 3, 21, 18, post::Key::PageUp, 180, 45, 3, 21, 18},
        {"Page Down in eye view", false, 180, 45, 3, 21, 18, post::Key::PageDown, 180, 45, 3, 21,
         18},
        {"Right at 24:00 on 31 December", true, 180, 45, 12, 31, 48, post::Key::Right, 180, 45, 1,
         1, 1},
        {"Left at 0:30 on 1 January", true, 180, 45, 1, 1, 1, post::Key::Left, 180, 45, 12, 31, 48},
        {"Down on 1 March", true, 180, 45, 3, 1, 18, post::Key::Down, 180, 45, 2, 28, 18},
        {"Up on 30 April", true, 180, 45, 4, 30, 18, post::Key::Up, 180, 45, 5, 1, 18},
        {"Page Up in December", true, 180, 45, 12, 31, 18, post::Key::PageUp, 180, 45, 1, 31, 18},
        {"Page Down from 31 March", true, 180, 45, 3, 31, 18, post::Key::PageDown, 180, 45, 2, 28,
         18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings& s = run.program.settings;
        s.SOLAR_VIEW = c.solar;
        s.EYE_AZ = c.az;
        s.EYE_ALT = c.alt;
        s.MONTH = c.month;
        s.DAY = c.day;
        s.HALF_HOUR = c.half;
        run.key(c.key);
        EXPECT_EQ(s.EYE_AZ, c.expAz);
        EXPECT_EQ(s.EYE_ALT, c.expAlt);
        EXPECT_EQ(s.MONTH, c.expMonth);
        EXPECT_EQ(s.DAY, c.expDay);
        EXPECT_EQ(s.HALF_HOUR, c.expHalf);
    }
    // Zooming and moving redraw without ordering the faces again.
    Settings& s = run.program.settings;
    s.SOLAR_VIEW = false;
    run.program.recompute();
    const int computed = run.program.computations;
    const ViewWindow before = s.view;
    run.key(post::Key::Char, false, '+');
    EXPECT_NEAR(s.view.width, before.width / 1.125, 1e-12);
    EXPECT_NEAR(s.view.left, before.left / 1.125, 1e-12);
    run.key(post::Key::Char, false, '-');
    EXPECT_NEAR(s.view.height, before.height, 1e-12);
    run.key(post::Key::Left, true);
    EXPECT_NEAR(s.view.left, before.left + before.width / 32, 1e-9);
    run.key(post::Key::Up, true);
    EXPECT_NEAR(s.view.bottom, before.bottom - before.height / 32, 1e-9);
    EXPECT_EQ(run.program.computations, computed);
    run.key(post::Key::Escape);
    EXPECT_TRUE(run.frame.exitRequested());
    EXPECT_EQ(run.frame.exitCode(), 0);
}

TEST(Vistor, StepModeHighlightsOneFaceAtATime) {
    posttest::app();
    ExampleHouse house;
    ViewerRun run;
    run.program.start(house.args());
    run.key(post::Key::Char, false, 's');
    ASSERT_TRUE(run.program.stepping);
    EXPECT_FALSE(run.frame.menuEnabled(kDefaultScaleMenu, 0));
    EXPECT_FALSE(run.frame.menuEnabled(kSelectMenu, 0));
    const int first = run.count(kGreen);
    EXPECT_GT(first, 0);
    run.key(post::Key::Char, false, 'x');  // any other key waits
    EXPECT_TRUE(run.program.stepping);
    run.key(post::Key::Enter);
    EXPECT_TRUE(run.program.stepping);
    EXPECT_GT(run.count(kGreen), 0);
    run.key(post::Key::Escape);  // the rest at once
    EXPECT_FALSE(run.program.stepping);
    EXPECT_FALSE(run.frame.exitRequested());
    EXPECT_EQ(run.count(kGreen), 0);
    EXPECT_TRUE(run.frame.menuEnabled(kDefaultScaleMenu, 0));
    // Enter through every face ends the drawing.
    run.key(post::Key::Char, false, 'S');
    for (int i = 0; i < 400 && run.program.stepping; ++i) run.key(post::Key::Enter);
    EXPECT_FALSE(run.program.stepping);
    EXPECT_EQ(run.count(kGreen), 0);
    EXPECT_EQ(run.count(kInner), 0);
}

TEST(Vistor, MenusAndDialogsChangeTheViewAndCancelRestoresIt) {
    posttest::app();
    ExampleHouse house;
    {
        ViewerRun run;
        run.program.start(house.args());
        // Surface selection: exclude one surface; Cancel undoes a second change.
        const std::string roof =
            run.program.surfaces[static_cast<std::size_t>(surfaceNamed(run.program, "Roof-1 f"))]
                .name;
        run.dialogs.scripts.push_back([&](post::Dialog& d) {
            const auto& items = d.items(1002);
            const auto at = std::find(items.begin(), items.end(), roof);
            ASSERT_NE(at, items.end());
            d.userSelect(1002, {static_cast<int>(at - items.begin()) + 1});
            d.userClick(1003);
            EXPECT_EQ(d.items(1001), (std::vector<std::string>{roof}));
            post::saveDialogPicture(d, posttest::screenshot("Vistor-101"));
            d.userClick(1);
        });
        run.dialogs.scripts.push_back([](post::Dialog& d) {
            d.userClick(1006);  // << All <<
            EXPECT_TRUE(d.items(1001).empty());
            d.userClick(2);
        });
        run.frame.trigger(kSelectMenu, 0);
        const int roofIndex = surfaceNamed(run.program, "Roof-1 f");
        EXPECT_FALSE(run.program.settings.included[static_cast<std::size_t>(roofIndex)]);
        run.frame.trigger(kSelectMenu, 0);
        EXPECT_FALSE(run.program.settings.included[static_cast<std::size_t>(roofIndex)]);
        // Without the roof, the inner faces of the rooms show from above.
        EXPECT_GT(run.count(kInner), 1000);

        // Building rotation.
        run.dialogs.scripts.push_back([](post::Dialog& d) {
            EXPECT_EQ(d.value(1054), 181);
            d.userSetValue(1054, 181 + 30);
            EXPECT_EQ(d.text(1045), "    30");
            post::saveDialogPicture(d, posttest::screenshot("Vistor-108"));
            d.userClick(1);
        });
        const int computed = run.program.computations;
        run.frame.trigger(kRotationMenu, 0);
        EXPECT_EQ(run.program.settings.BUILDING_ROT, 30);
        EXPECT_EQ(run.program.computations, computed + 1);
        run.dialogs.scripts.push_back([](post::Dialog& d) {
            d.userSetValue(1054, 1);
            d.userClick(2);
        });
        run.frame.trigger(kRotationMenu, 0);
        EXPECT_EQ(run.program.settings.BUILDING_ROT, 30);

        // The default scale after a question whose safe answer is No.
        run.key(post::Key::Char, false, '+');
        const double zoomed = run.program.settings.view.width;
        run.frame.trigger(kDefaultScaleMenu, 0);
        EXPECT_EQ(run.program.settings.view.width, zoomed);
        run.prompter.answers.push_back(zomar::Answer::Yes);
        run.frame.trigger(kDefaultScaleMenu, 0);
        EXPECT_EQ(run.program.settings.view.width, run.program.defaultView.width);
        EXPECT_EQ(run.prompter.shown.back().text, "Reset Default Scale ?");

        // To the sun view and back to the eye view.
        run.dialogs.scripts.push_back([](post::Dialog& d) {
            d.userCheck(1044);  // standard time
            EXPECT_TRUE(d.enabled(1052));
            d.userSetValue(1069,
                           d.maximum(1069) -
                               1);  // the second entry counted from the end: the first listed site
            EXPECT_EQ(d.text(1070), "Stockholm");
            EXPECT_FALSE(d.enabled(1051));
            EXPECT_EQ(d.text(1037), "  59.35");
            d.userClick(1);
        });
        run.frame.trigger(kSolarMenu, 0);
        EXPECT_TRUE(run.program.settings.SOLAR_VIEW);
        EXPECT_EQ(run.program.settings.SITE, 2);
        EXPECT_EQ(run.program.informationTexts().first,
                  "Stockholm   March 21  9:00(Standard Time)");
        run.prompter.answers.push_back(zomar::Answer::Yes);
        run.frame.trigger(kEyeMenu, 0);
        EXPECT_FALSE(run.program.settings.SOLAR_VIEW);
        EXPECT_FALSE(run.frame.menuEnabled(kEyeMenu, 0));
    }
    {
        // The next start in the case shows the view of the last; stored eye
        // view greys "EyeView".
        ViewerRun run;
        run.program.start(house.args());
        EXPECT_EQ(run.program.settings.BUILDING_ROT, 30);
        EXPECT_EQ(run.program.settings.SITE, 2);
        EXPECT_FALSE(run.frame.menuEnabled(kEyeMenu, 0));
    }
}

TEST(Vistor, WithoutGeometryTheViewerSaysSoAndEndsWithAnError) {
    posttest::app();
    posttest::TempDir dir;
    ViewerRun run;
    testing::internal::CaptureStderr();
    run.program.start({(dir / "case1").string() + "/"});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run.program.stopped);
    EXPECT_NE(err.find(" Can't find " + (dir / "case1").string() + "/DAT1.DAT"), std::string::npos)
        << err;
    EXPECT_FALSE(run.frame.menuEnabled(kSolarMenu, 0));
    run.key(post::Key::Escape);
    EXPECT_EQ(run.frame.exitCode(), 1);
}

// A damaged DAT1.DAT in a case deep in the folders: the stop names the
// file, the element, the line and the cause before the path, which comes
// once, last. The text window shows the whole message in rows of its 80
// columns (none cut at the edge), and standard error has it on one line.
TEST(Vistor, ADamagedGeometryStopsWithTheWholeCauseInTheWindowAndOnStandardError) {
    posttest::app();
    posttest::TempDir dir;
    const fs::path caseDir = dir / "ZOMARPROJ" / "a project with a long name" / "case of 2024";
    std::string bytes =
        vistortest::dat1("Box", 1, {{"East-1", 1, 90, 0, 0, 0, 0, 0, 1, {4, 2.5}, 1}});
    bytes.replace(bytes.find("   4.00   2.50"), 7, "   x.00");
    posttest::writeFile(caseDir / "DAT1.DAT", bytes);
    const std::string message =
        "DAT1.DAT: element 1 of 1 (East-1): line 5, columns 1-7: \"x.00\" "
        "is not a number (" +
        (caseDir / "DAT1.DAT").string() + ")";
    ASSERT_GT(message.size(), 80u);  // longer than the window is wide
    ViewerRun run;
    testing::internal::CaptureStderr();
    run.program.start({caseDir.string() + "/"});
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(run.program.stopped);
    EXPECT_NE(err.find("\n " + message + "\n"), std::string::npos) << err;
    // An empty line, then the message's rows, each within the window.
    post::ChildWindow* text = run.frame.child(0);
    ASSERT_NE(text, nullptr);
    const std::vector<std::string> rows = post::wrappedRows(" " + message, 80);
    ASSERT_GE(rows.size(), 2u);
    std::vector<int> expected;
    for (std::size_t k = 0; k < rows.size(); ++k) expected.push_back(static_cast<int>(k) + 2);
    EXPECT_EQ(posttest::rowsWithText(text->canvas()), expected);
    EXPECT_EQ(text->canvas().textColumns(), 80);
    ASSERT_TRUE(text->canvas().savePng(posttest::screenshot("Vistor-stop")));
    // Esc ends the stopped viewer with the error's code.
    run.key(post::Key::Escape);
    EXPECT_EQ(run.frame.exitCode(), 1);
}

// Esc ends the viewer at once: the frame is hidden and the event loop told
// to end in the key's own call, with nothing drawn, computed or written on
// the way (the settings of the last view are in VISTOR.INI already).
TEST(Vistor, EscClosesTheViewerAtOnceWithoutFurtherWork) {
    posttest::app();
    ExampleHouse house;
    ViewerRun run;
    run.program.start(house.args());
    ASSERT_FALSE(run.program.stopped);
    const fs::path ini = house.caseDir / "VISTOR.INI";
    ASSERT_TRUE(fs::exists(ini));
    fs::remove(ini);
    const int computations = run.program.computations;
    ASSERT_TRUE(run.frame.window().isVisible());
    run.key(post::Key::Escape);
    EXPECT_TRUE(run.frame.exitRequested());
    EXPECT_EQ(run.frame.exitCode(), 0);
    EXPECT_FALSE(run.frame.window().isVisible());
    EXPECT_EQ(run.program.computations, computations);
    EXPECT_FALSE(fs::exists(ini));
}

TEST(Vistor, ASettingsFileOfTheWrongSizeGivesTheInitialView) {
    posttest::app();
    posttest::TempDir dir;
    posttest::writeFile(
        dir / "DAT1.DAT",
        vistortest::dat1("Box", 1, {{"Wall", 1, 90, 0, 0, 0, 0, 0, 1, {4, 2.5}, 1}}));
    posttest::writeFile(dir / "vistor.ini", std::string(100, '\x01'));
    ViewerRun run;
    run.program.start({dir.path().string() + "/"});
    EXPECT_FALSE(run.program.stopped);
    EXPECT_EQ(run.program.settings.EYE_ALT, 45);
    EXPECT_FALSE(run.program.settings.SOLAR_VIEW);
    // Rewritten whole in the spelling found.
    EXPECT_EQ(fs::file_size(dir / "vistor.ini"), 1680u);
    EXPECT_FALSE(fs::exists(dir / "VISTOR.INI") &&
                 !fs::equivalent(dir / "VISTOR.INI", dir / "vistor.ini"));
}

TEST(Vistor, ASettingsFileWithoutItsSiteKeepsItsViewOnTheUsersSite) {
    posttest::app();
    posttest::TempDir dir;
    posttest::writeFile(
        dir / "DAT1.DAT",
        vistortest::dat1("Box", 1, {{"Wall", 1, 90, 0, 0, 0, 0, 0, 1, {4, 2.5}, 1}}));
    Settings kept;
    kept.SOLAR_VIEW = true;
    kept.MONTH = 6;
    kept.DAY = 21;
    kept.HALF_HOUR = 30;
    kept.EYE_AZ = 90;
    kept.BUILDING_ROT = 30;
    kept.included[1] = false;
    kept.view = {-2, -1.5, 4.5, 3};
    kept.SITE = 1;
    const std::string record = encodeSettings(kept);
    posttest::writeFile(dir / "VISTOR.INI", record.substr(0, 1676));
    ViewerRun run;
    run.program.start({dir.path().string() + "/"});
    ASSERT_FALSE(run.program.stopped);
    const Settings& s = run.program.settings;
    EXPECT_TRUE(s.SOLAR_VIEW);
    EXPECT_EQ(s.MONTH, 6);
    EXPECT_EQ(s.DAY, 21);
    EXPECT_EQ(s.HALF_HOUR, 30);
    EXPECT_EQ(s.BUILDING_ROT, 30);
    EXPECT_FALSE(s.included[1]);
    EXPECT_EQ(s.view.width, 4.5);
    EXPECT_EQ(s.SITE, 1);
    // Solar view: "EyeView" stays on; the record is written back whole.
    EXPECT_TRUE(run.frame.menuEnabled(kEyeMenu, 0));
    EXPECT_EQ(platform::readBytes(dir / "VISTOR.INI"), record);
}

namespace {

// Presses KEY as the keyboard does: to the widget with the focus in WINDOW
// (the application's focus when WINDOW is active), else to WINDOW.
void typeKey(QWidget& window, Qt::Key key) {
    QWidget* target = window.focusWidget();
    if (QApplication::activeWindow() == &window && QApplication::focusWidget())
        target = QApplication::focusWidget();
    if (!target) target = &window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

}  // namespace

TEST(Vistor, ArrowAndPageKeysReachTheViewerWithoutAClick) {
    posttest::app();
    ExampleHouse house;
    ViewerRun run;
    run.frame.window().activateWindow();
    run.program.start(house.args());
    posttest::app().processEvents();
    typeKey(run.frame.window(), Qt::Key_Left);
    EXPECT_EQ(run.program.settings.EYE_AZ, 175);
    typeKey(run.frame.window(), Qt::Key_Down);
    EXPECT_EQ(run.program.settings.EYE_ALT, 40);
    typeKey(run.frame.window(), Qt::Key_PageUp);  // nothing in eye view
    EXPECT_EQ(run.program.settings.EYE_AZ, 175);
    EXPECT_EQ(run.program.settings.EYE_ALT, 40);
}

// The building-rotation dialog shown by the Qt runner and left with Esc:
// the picture has the keys again.
TEST(Vistor, AfterADialogTheKeysReachTheViewerAgain) {
    posttest::app();
    ExampleHouse house;
    zomar::ScriptedPrompter prompter;
    post::QtDialogRunner dialogs;
    post::Frame frame("Vistor", prompter, dialogs);
    dialogs.setParent(&frame.window());
    Vistor program{frame, VISTOR_SOURCE_DIR, [] { return std::pair<int, int>{7, 1}; }};
    frame.window().resize(1100, 800);
    frame.window().show();
    frame.window().activateWindow();
    program.start(house.args());
    posttest::app().processEvents();
    // The dialog is left with Esc once it is shown (the timer waits for it).
    QTimer esc;
    bool shown = false;
    QObject::connect(&esc, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = true;
            typeKey(*dialog, Qt::Key_Escape);
        }
    });
    esc.start(10);
    frame.trigger(kRotationMenu, 0);
    esc.stop();
    EXPECT_TRUE(shown);
    posttest::app().processEvents();
    typeKey(frame.window(), Qt::Key_Right);
    EXPECT_EQ(program.settings.EYE_AZ, 185);
    typeKey(frame.window(), Qt::Key_Escape);
    EXPECT_TRUE(frame.exitRequested());
}

namespace {

// The box of the pixels of the picture that are not white: left, top,
// right, bottom.
std::array<int, 4> drawnBox(const post::Canvas& c, int height) {
    std::array<int, 4> box{c.width(), height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y) != post::kWhite) {
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
    return box;
}

}  // namespace

// The frame takes another size after the start (as when a window manager
// maximises it late): the view window follows it, 80 % of the area in whole
// cells and centred two rows above the middle, and the building keeps its
// scale and shape.
TEST(Vistor, TheViewWindowFollowsTheFramesSize) {
    posttest::app();
    ExampleHouse house;
    ViewerRun run;
    run.program.start(house.args());
    for (int i = 0; i < 5; ++i) posttest::app().processEvents();
    const auto expectLayout = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto [areaW, areaH] = run.frame.windowArea();
        const int w = static_cast<int>(0.8 * areaW) / post::kCellW * post::kCellW;
        const int h = static_cast<int>(0.8 * areaH) / post::kCellH * post::kCellH;
        EXPECT_EQ(run.canvas().width(), w);
        EXPECT_EQ(run.canvas().height(), h);
        const QRect g = run.program.window().subWindow()->geometry();
        EXPECT_NEAR(g.center().x(), areaW / 2, 20);
        EXPECT_NEAR(g.center().y(), areaH / 2 - 2 * post::kCellH, 40);
        EXPECT_LE(g.right(), areaW);
        EXPECT_LE(g.bottom(), areaH);
    };
    expectLayout("at the start");
    const auto before = drawnBox(run.canvas(), run.program.drawHeight());
    const int heightBefore = run.program.drawHeight();

    run.frame.window().resize(1400, 700);
    for (int i = 0; i < 5; ++i) posttest::app().processEvents();
    expectLayout("after the resize");
    const auto after = drawnBox(run.canvas(), run.program.drawHeight());
    // The picture scales with the drawing area's height, its shape kept.
    const double scale = static_cast<double>(run.program.drawHeight()) / heightBefore;
    EXPECT_NEAR(after[3] - after[1], scale * (before[3] - before[1]), 3);
    EXPECT_NEAR(after[2] - after[0], scale * (before[2] - before[0]), 3);
    EXPECT_EQ(run.program.computations, 1);  // the order is kept
    EXPECT_EQ(run.program.informationTexts().first, "Eye view.   Altitude: 45   Azimute: 180");
    run.frame.window().grab().save(
        QString::fromStdString(posttest::screenshot("Vistor-resized").string()));
}

// The house with its annex (a shed roof meeting the house's east wall) in
// the view window, seen from the east at a low altitude: every pixel of the
// picture away from the outlines has the colour of the nearest face that a
// z-buffer computed here finds under it, so the annex roof covers the wall
// behind it.
TEST(Vistor, TheTJunctionOfAnAnnexRoofIsPaintedAsAZBufferSeesIt) {
    posttest::app();
    posttest::TempDir dir;
    posttest::writeFile(
        dir / "DAT1.DAT",
        vistortest::dat1("Annex", 1, {{"Wall", 1, 90, 0, 0, 0, 0, 0, 1, {4, 2.5}, 1}}));
    ViewerRun run;
    run.program.start({dir.path().string() + "/"});
    ASSERT_FALSE(run.program.stopped);
    // The building of the test in place of the one read.
    Vistor& v = run.program;
    v.surfaces = vistortest::houseWithAnnex();
    v.settings.included.fill(true);
    v.defaultView = DEFAULT_SCALE(v.surfaces, v.window().canvas().width(), v.drawHeight());
    v.settings.view = v.defaultView;
    v.settings.EYE_ALT = 10;
    v.settings.EYE_AZ = 114;
    v.recompute();

    post::Canvas& c = run.canvas();
    const Rotation r = SUN_POSITION(v.settings, chosenSite(v.settings, v.sites));
    struct Projected {
        std::vector<Point2> corners;
        double a, b, d;  // its plane: z = d - a x - b y
        post::Rgb colour;
        std::size_t surface;
    };
    // The annex roof's outer face and the house's east wall on the annex side.
    constexpr std::size_t kAnnexRoof = 22, kWallToAnnex = 6;
    ASSERT_EQ(v.surfaces[kAnnexRoof].zone, 0);
    ASSERT_EQ(v.surfaces[kWallToAnnex].zone, 2);
    std::vector<Projected> faces;  // those turned to the eye
    for (const Surface& s : v.surfaces) {
        std::vector<Vec3> rotated;
        for (const Vec3& p : s.corners) rotated.push_back(vistortest::mul(r, p));
        const Vec3 n = vistortest::newell(rotated);
        if (!(n.z > 1e-6)) continue;
        Projected f;
        for (const Vec3& p : rotated) f.corners.push_back({p.x, p.y});
        f.a = n.x / n.z;
        f.b = n.y / n.z;
        f.d = (n.x * rotated[0].x + n.y * rotated[0].y + n.z * rotated[0].z) / n.z;
        const Colour rgb = faceColour(s, false);
        f.colour = post::rgb(rgb[0], rgb[1], rgb[2]);
        f.surface = static_cast<std::size_t>(&s - v.surfaces.data());
        faces.push_back(f);
    }
    ASSERT_GT(faces.size(), 8u);
    // Pixel (px, py) of the drawing area shows the world point below.
    const ViewWindow& w = v.settings.view;
    const double sx = (c.width() - 1) / w.width, sy = (v.drawHeight() - 1) / w.height;
    int compared = 0, wrong = 0, roof = 0;
    for (int py = 0; py < v.drawHeight(); ++py)
        for (int px = 0; px < c.width(); ++px) {
            const double x = w.left + px / sx, y = w.bottom + w.height - py / sy;
            int nearest = -1;
            bool wallUnder = false;
            double depth = -1e30, edge = 1e30;
            for (std::size_t k = 0; k < faces.size(); ++k) {
                const Projected& f = faces[k];
                bool in = true;
                for (std::size_t e = 0; e < f.corners.size(); ++e) {
                    const Point2& p = f.corners[e];
                    const Point2& q = f.corners[(e + 1) % f.corners.size()];
                    const double len = std::hypot(q.x - p.x, q.y - p.y);
                    if (len == 0) continue;
                    const double inside = ((q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x)) / len;
                    edge = std::min(edge, std::fabs(inside) * sx);
                    in = in && inside > 0;
                }
                if (!in) continue;
                wallUnder = wallUnder || f.surface == kWallToAnnex;
                const double z = f.d - f.a * x - f.b * y;
                if (z > depth) depth = z, nearest = static_cast<int>(k);
            }
            if (nearest < 0 || edge < 2.5) continue;
            ++compared;
            const post::Rgb want = faces[static_cast<std::size_t>(nearest)].colour;
            wrong += c.pixel(px, py) != want;
            roof += faces[static_cast<std::size_t>(nearest)].surface == kAnnexRoof && wallUnder;
        }
    EXPECT_GT(compared, 20000);
    EXPECT_GT(roof, 1000);  // where the roof lies in front of that wall
    EXPECT_EQ(wrong, 0);
    ASSERT_TRUE(c.savePng(posttest::screenshot("Vistor-T-junction")));
}

// The order in which Tab visits the controls of the three dialogs: the
// reading order of their layout, each group box in its place.
TEST(Vistor, TheDialogsAreVisitedInTheOrderOfTheirLayout) {
    EXPECT_EQ(post::layoutOrder(surfaceDialogSpec()),
              (std::vector<int>{1002, 1001, 1003, 1005, 1004, 1006, 1, 2}));
    // Time mode, then latitude, longitude, meridian and date left to right,
    // then the site and the buttons.
    EXPECT_EQ(post::layoutOrder(solarDialogSpec()),
              (std::vector<int>{1043, 1044, 1051, 1052, 1053, 1024, 1027, 1069, 1, 2}));
    EXPECT_EQ(post::layoutOrder(rotationDialogSpec()), (std::vector<int>{1054, 1, 2}));
}

// The menus by keyboard alone, from the picture: an Alt tap opens the menu
// bar on its first menu, and each menu's access key runs it (the surfaces,
// the solar view, the rotation, the default scale); every menu, menu item
// and dialog carries an access key of its own.
TEST(Vistor, EveryMenuIsReachedByItsAccessKey) {
    posttest::app();
    ExampleHouse house;
    ViewerRun run;
    run.frame.window().activateWindow();
    run.program.start(house.args());
    QApplication::processEvents();
    run.dialogs.onShow = [](post::Dialog& d) { posttest::expectAccessKeys(d); };
    // Each event goes to the widget that has the focus then, the window
    // system's events between them, as the keyboard's do.
    auto target = [&]() -> QWidget* {
        QWidget* f = QApplication::focusWidget();
        return f ? f : &run.frame.window();
    };
    auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target(), &down);
        QApplication::processEvents();
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target(), &up);
        QApplication::processEvents();
    };
    press(Qt::Key_Alt, Qt::AltModifier);
    QMenuBar* bar = run.frame.window().menuBar();
    ASSERT_NE(bar->activeAction(), nullptr) << "the Alt tap did nothing";
    EXPECT_EQ(bar->activeAction()->text().toStdString(), "&File");
    press(Qt::Key_Escape, Qt::NoModifier);  // leaves the menu bar, not the program
    EXPECT_FALSE(run.program.stopped);
    run.frame.focusChild(run.frame.focusedUnit());
    QApplication::processEvents();
    for (int key : {Qt::Key_C, Qt::Key_S, Qt::Key_R}) press(key, Qt::AltModifier);
    EXPECT_EQ(run.dialogs.shown, (std::vector<int>{101, 104, 108}));
    press(Qt::Key_D, Qt::AltModifier);
    ASSERT_FALSE(run.prompter.shown.empty());
    EXPECT_EQ(run.prompter.shown.back().text, "Reset Default Scale ?");
    posttest::expectAccessKeys(run.frame);
}
