/*
 * Runs the viewer's window: it loads a case, draws the building, and answers the keys, menus and
 * dialogs. The shared state is settings, surfaces and scene: input changes settings, recompute()
 * rebuilds the scene for a new rotation and then draws, and draw() alone serves when only the view
 * window or the included surfaces change. Each drawing also stores the settings in the case
 * directory. A drawing can pause face by face, and the key handler then carries it on. After
 * stop() the object stays alive but draws no more, and Escape ends the program.
 */
#include "post/viewers/vistor/vistor.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "post/common/program.h"
#include "post/common/text_routines.h"

namespace vistor {

using post::Ctl;
namespace fs = std::filesystem;

// ------------------------------------------------------------ resources

post::DialogSpec surfaceDialogSpec() {
    // The handlers in surfaceDialog() find the controls by these ids: 1002 lists the included
    // surfaces, 1001 the excluded ones, and 1003 to 1006 move names between them. The plain labels
    // have id 0 since no code refers to them.
    post::DialogSpec s;
    s.id = 101;
    s.width = 226;
    s.height = 166;
    s.controls = {
        {1, Ctl::DefaultButton, 45, 145, 50, 14, "&OK"},
        {2, Ctl::Button, 133, 145, 50, 14, "&Cancel"},
        {1002, Ctl::MultiList, 7, 18, 79, 118, ""},
        {1001, Ctl::MultiList, 139, 17, 79, 118, ""},
        {1003, Ctl::Button, 87, 30, 51, 14, ">> &Selected >>"},
        {1005, Ctl::Button, 87, 48, 51, 14, ">> &All >>"},
        {1004, Ctl::Button, 87, 92, 51, 14, "<< S&elected <<"},
        {1006, Ctl::Button, 87, 110, 51, 14, "<< A&ll <<"},
        {0, Ctl::Text, 19, 5, 70, 9, "Included Surfaces"},
        {0, Ctl::Text, 148, 5, 70, 9, "Excluded Surfaces"},
        {0, Ctl::Text, 100, 19, 30, 9, "Exclude "},
        {0, Ctl::Text, 101, 81, 30, 9, "Include "},
    };
    return s;
}

// The texts with sample values, such as "-55.33" and "Sep", are replaced by solarDialogShow()
// before the dialog is run. Changing an id here means changing it there and in solarDialog() too.
post::DialogSpec solarDialogSpec() {
    post::DialogSpec s;
    s.id = 104;
    s.title = "Settings for Solar View";
    s.width = 235;
    s.height = 92;
    s.controls = {
        {1041, Ctl::Group, 0, 25, 59, 35, "Latitude"},
        {1038, Ctl::Group, 60, 25, 59, 35, "Longitude"},
        {1042, Ctl::Group, 120, 25, 59, 35, "Time Median"},
        {1021, Ctl::Group, 180, 25, 55, 35, "Date"},
        {1, Ctl::DefaultButton, 110, 75, 53, 14, "&OK"},
        {2, Ctl::Button, 174, 75, 53, 14, "&Cancel"},
        {1043, Ctl::Radio, 56, 6, 49, 10, "&Solar Time", 1},
        {1044, Ctl::Radio, 121, 6, 62, 10, "S&tandard Time", 1},
        {1037, Ctl::Text, 10, 35, 41, 10, "-55.33"},
        {1051, Ctl::HScroll, 5, 45, 50, 9, ""},
        {1039, Ctl::Text, 70, 35, 41, 10, "-155.33"},
        {1052, Ctl::HScroll, 65, 45, 50, 9, ""},
        {1040, Ctl::Text, 130, 35, 41, 10, "-155.3"},
        {1053, Ctl::HScroll, 125, 45, 50, 9, ""},
        {1025, Ctl::Text, 190, 35, 14, 10, "Sep"},
        {1024, Ctl::Spin, 185, 45, 20, 10, ""},
        {1026, Ctl::Text, 215, 35, 11, 10, "23"},
        {1027, Ctl::Spin, 210, 45, 20, 10, ""},
        {1067, Ctl::Text, 25, 66, 43, 8, "Selected Site"},
        {1070, Ctl::SunkenText, 3, 75, 87, 14, "Site name"},
        {1069, Ctl::Spin, 92, 74, 11, 16, ""},
    };
    return s;
}

// Text 1045 shows the value of scroll bar 1054; rotationDialog() fills it in before the dialog
// opens.
post::DialogSpec rotationDialogSpec() {
    post::DialogSpec s;
    s.id = 108;
    s.title = "Building Rotation";
    s.width = 109;
    s.height = 62;
    s.controls = {
        {1046, Ctl::Group, 25, 0, 59, 35, ""},       {1045, Ctl::Text, 35, 7, 41, 10, "-155.33"},
        {1054, Ctl::HScroll, 30, 20, 50, 9, ""},     {1, Ctl::DefaultButton, 7, 41, 35, 14, "&OK"},
        {2, Ctl::Button, 67, 41, 35, 14, "&Cancel"},
    };
    return s;
}

// ------------------------------------------------------------ start

Vistor::Vistor(post::Frame& frame, std::string programFolder,
               std::function<std::pair<int, int>()> today)
    : frame_(frame), programFolder_(std::move(programFolder)), today_(std::move(today)) {
    // Without a date function the local clock is used; a caller can pass its own to fix the date.
    // The date only decides the window's title.
    if (!today_)
        today_ = [] {
            const platform::LocalDateTime now = platform::localNow();
            return std::pair<int, int>{now.month, now.day};
        };
}

// Needs the view window to be open, as the result is used without a test; drawHeight() does test
// and can be called earlier.
post::ChildWindow& Vistor::window() {
    return *frame_.child(kViewUnit);
}

// The last two text rows belong to the information lines, so the picture gets the height above
// them. Without a window the answer is 0, which fitToArea() takes as a reason to leave a view
// unchanged.
int Vistor::drawHeight() const {
    post::ChildWindow* w = frame_.child(kViewUnit);
    return w ? w->canvas().height() - 2 * post::kCellH : 0;
}

// The menus are later switched on and off by number, so the order in which they are added here
// must agree with constants such as kEyeMenu.
void Vistor::start(const std::vector<std::string>& args) {
    const int file = frame_.addMenu("&File");
    frame_.addItem(file, "&Save", post::Command::Save);
    frame_.addItem(file, "E&xit", post::Command::Exit);
    frame_.addMenu("&DefaultScale", [this] { defaultScaleMenu(); });
    frame_.addMenu("Sele&ctSurfaces", [this] { surfaceDialog(); });
    frame_.addMenu("&SolarView", [this] { solarDialog(); });
    frame_.addMenu("&EyeView", [this] { eyeViewMenu(); });
    frame_.addMenu("&Rotation", [this] { rotationDialog(); });
    frame_.addMenu("&About", post::Command::About);
    // The handlers hold a bare pointer to this object, so it has to live as long as the frame can
    // call them; the free start() below sees to that.
    frame_.setKeyHandler([this](const post::Key& key) { VIEW_KEYS(key); });
    frame_.setAboutText(
        "Vistor\r\rThe building of a case seen by an eye or from the sun,\r"
        "with hidden surfaces removed.\r\rVersion 2.0, Zomar-Qjx");

    // All input that can stop the viewer is read before the view window is opened, so a stop here
    // leaves only the message and the disabled menus.
    try {
        sites = readSiteList(fs::path(programFolder_) / kSiteListName);
        if (args.empty()) throw ViewerStop("Can't find DAT1.DAT: no case directory given");
        // The case directory as given; a trailing DAT1.DAT is cut off.
        std::string dir = args[0];
        if (dir.size() >= 8) {
            // The comparison ignores case: "/case/dat1.dat" becomes "/case/", and "DAT1.DAT" alone
            // becomes empty, which stands for the current directory.
            if (platform::asciiUppered(dir.substr(dir.size() - 8)) == "DAT1.DAT")
                dir.resize(dir.size() - 8);
        }
        caseDir = dir.empty() ? fs::path(".") : fs::path(dir);
        const auto dat1 = platform::findFile(caseDir, "DAT1.DAT");
        // When the file is not found, the plain path is passed on all the same, so that
        // readGeometry() words the message with that path.
        surfaces = readGeometry(dat1 ? *dat1 : caseDir / "DAT1.DAT", dat1Title);
    } catch (const ViewerStop& e) {
        stop(e.what());
        return;
    }

    const ViewLayout layout = viewLayout();
    post::WindowConfig config;
    config.pixelsX = layout.w;
    config.pixelsY = layout.h;
    const auto [month, day] = today_();
    config.title = windowTitle(dat1Title, month, day);
    post::ChildWindow& view = frame_.openChild(kViewUnit, config);
    view.place(layout.x, layout.y, layout.w, layout.h);
    clearView();
    // Also moves the surfaces to the origin, so it has to run before the first scene is built, and
    // before the settings are decoded, which need defaultView.
    defaultView = DEFAULT_SCALE(surfaces, config.pixelsX, config.pixelsY - 2 * post::kCellH);
    frame_.setResizeHandler([this] { frameResized(); });

    // The settings of the last run in this case.
    const auto ini = platform::findFile(caseDir, kSettingsName);
    // Stays empty when there is no settings file or it cannot be read. decodeSettings() then gives
    // the initial settings, so a read failure is reported but does not stop the viewer.
    std::string bytes;
    if (ini) {
        try {
            bytes = platform::readBytes(*ini);
        } catch (const std::exception& e) {
            std::cerr << "Vistor: " << e.what() << '\n';
        }
    }
    decodeSettings(bytes, static_cast<int>(sites.size()), defaultView, settings);
    // The Eye View menu has a use only in solar view, and solarDialog() switches it on again.
    // eyeViewMenu() tests the mode itself as well, so the choice does nothing when the eye view is
    // already on.
    if (ini && !settings.SOLAR_VIEW) frame_.setMenuEnabled(kEyeMenu, 0, false);
    recompute();
}

// The view window: 80 % of the frame's area in whole cells, centred two
// rows above the middle; the last two rows hold the information lines.
Vistor::ViewLayout Vistor::viewLayout() const {
    const auto [areaW, areaH] = frame_.windowArea();
    // The product is cut to whole pixels first and then divided in integers, so a partial cell is
    // dropped. The floors of 20 columns and 6 rows keep room for a picture above the information
    // lines in a very small frame.
    const int cols = std::max(20, static_cast<int>(0.8 * areaW) / post::kCellW);
    const int rows = std::max(6, static_cast<int>(0.8 * areaH) / post::kCellH);
    ViewLayout l;
    l.w = cols * post::kCellW;
    l.h = rows * post::kCellH;
    // Held at zero so that a window larger than the frame still shows its top left corner.
    l.x = std::max(0, (areaW - l.w) / 2);
    l.y = std::max(0, (areaH - l.h) / 2 - 2 * post::kCellH);
    return l;
}

// Called after each new canvas, since the colours belong to the canvas. The background is set
// before clearing so that the clearing uses it.
void Vistor::clearView() {
    post::Canvas& c = window().canvas();
    c.setBkColorRGB(post::kWhite);
    c.setColorRGB(post::kBlack);
    c.setTextColorRGB(post::kBlack);
    c.clear();
}

// The frame has a new size: the view window follows it, and a new size of
// its drawing area keeps the scale of the picture and widens or narrows
// the view window (and the default one) to the area's shape.
void Vistor::frameResized() {
    post::ChildWindow* view = frame_.child(kViewUnit);
    // Before the view is opened, or after a stop, there is no picture to fit.
    if (!view || stopped) return;
    const ViewLayout layout = viewLayout();
    // When the size in whole cells is unchanged, the window is only placed again and its picture
    // stays.
    const bool newSize = view->canvas().width() != layout.w || view->canvas().height() != layout.h;
    if (newSize) {
        // The canvas comes first, because drawHeight() below measures the new one.
        view->newCanvas(layout.w, layout.h);
        clearView();
        // The default window is fitted along with the current one, so that a later return to the
        // default scale is not stretched either.
        defaultView = fitToArea(defaultView, layout.w, drawHeight());
        settings.view = fitToArea(settings.view, layout.w, drawHeight());
    }
    view->place(layout.x, layout.y, layout.w, layout.h);
    if (newSize) {
        // A drawing in steps is given up and the whole picture drawn. The rotation is the same, so
        // the scene need not be rebuilt.
        stepMode = false;
        draw();
    }
}

// Does not end the program: the message stays readable, and the flag makes drawing and resizing
// return early until the user presses Escape.
void Vistor::stop(const std::string& message) {
    stopped = true;
    stepping = false;
    frame_.output().writeLine("");
    frame_.output().writeLine(" " + message);
    // Turns off the menus from Default Scale to Rotation, which would need a loaded case. The
    // count keeps the loop within the menus added so far.
    for (int menu = kDefaultScaleMenu; menu <= kRotationMenu && menu <= frame_.menuCount(); ++menu)
        frame_.setMenuEnabled(menu, 0, false);
    frame_.setEndCode(1);
}

// ------------------------------------------------------------ drawing

void Vistor::recompute() {
    // Needed whenever the rotation, the date, the site or the view mode changes. The surfaces are
    // turned first, DRAW_SCENE() then works on the turned scene, and its notes go to the error
    // stream.
    if (stopped) return;
    ++computations;
    try {
        scene = transformSurfaces(surfaces, SUN_POSITION(settings, chosenSite(settings, sites)));
        std::ostringstream notes;
        DRAW_SCENE(scene, notes);
        if (!notes.str().empty()) std::cerr << "Vistor: " << notes.str();
    } catch (const ViewerStop& e) {
        // A scene that cannot be built stops the viewer in the same way as bad input, and nothing
        // is drawn.
        stop(e.what());
        return;
    }
    draw();
}

// Uses the scene as it stands, which is enough after a zoom, a move or a new choice of surfaces.
void Vistor::draw() {
    if (stopped) return;
    DRAW_VIEW();
}

// A failure is only reported, so a case directory that cannot be written to still lets the
// building be viewed.
void Vistor::writeSettings() {
    try {
        platform::atomicWrite(platform::resolveFile(caseDir, kSettingsName),
                              encodeSettings(settings), platform::Durability::durable);
    } catch (const std::exception& e) {
        std::cerr << "Vistor: " << e.what() << '\n';
    }
}

// Rows count from 1 and the last is textRows(), so the information lines use textRows() - 1 and
// textRows().
void Vistor::writeRow(int row, const std::string& text) {
    post::Canvas& c = window().canvas();
    c.setTextPosition(row, 1);
    c.outText(post::centeredRow(text, c.textColumns()));
}

void Vistor::DRAW_FACE(bool highlighted, const Face& face) {
    post::Canvas& c = window().canvas();
    const Colour colour = faceColour(surfaces[static_cast<std::size_t>(face.surface)], highlighted);
    c.setColorRGB(post::rgb(colour[0], colour[1], colour[2]));
    // The filled shape comes first and the black outline second, so the fill does not cover the
    // edges.
    c.polygonW(true, face.points);
    c.setColorRGB(post::kBlack);
    c.polygonW(false, face.points);
}

// Stores the settings, clears the picture area and draws either all faces or, in step mode, the
// first one only. In step mode it returns with stepping set, and VIEW_KEYS() takes over until
// finishDrawing() closes the picture.
void Vistor::DRAW_VIEW() {
    writeSettings();
    post::Canvas& c = window().canvas();
    c.resetViewport();
    // Leaves out the two bottom rows, so clearing the viewport and drawing faces do not touch the
    // texts there.
    c.setViewport(0, 0, c.width() - 1, drawHeight() - 1);
    c.setBkColorRGB(post::kWhite);
    c.clearViewport();
    const ViewWindow& v = settings.view;
    c.setWindow(true, v.left, v.bottom, v.left + v.width, v.bottom + v.height);
    c.setLineStyle(post::kSolid);
    // A new drawing ends any stepping under way, since stepAt_ would refer to a picture that has
    // been cleared.
    stepping = false;
    if (stepMode) {
        // Both menus redraw the picture, so they are off while the keys step through it;
        // finishDrawing() turns them on again.
        frame_.setMenuEnabled(kDefaultScaleMenu, 0, false);
        frame_.setMenuEnabled(kSelectMenu, 0, false);
        writeRow(c.textRows(), "Show next:Enter   Show all:Esc");
        stepAt_ = 0;
        // False at once when no included face exists, and the drawing is then finished without
        // waiting for a key.
        if (stepToNext()) {
            stepping = true;
            return;  // the keys go on
        }
        finishDrawing();
        return;
    }
    // The order is the scene's own, and the faces are filled, so a later one paints over an
    // earlier one where they overlap.
    for (int f : scene.order) {
        const Face& face = scene.faces[static_cast<std::size_t>(f)];
        // Excluded surfaces are left out only here and in the stepping, not in the scene, which is
        // why a new choice needs no recomputation.
        if (settings.included[static_cast<std::size_t>(face.surface)]) DRAW_FACE(false, face);
    }
    finishDrawing();
}

// Leaves stepAt_ on the face just shown, not after it, so that the key handler can paint that face
// again in its own colour. Excluded surfaces are passed over without a pause.
bool Vistor::stepToNext() {
    for (; stepAt_ < scene.order.size(); ++stepAt_) {
        const Face& face = scene.faces[static_cast<std::size_t>(scene.order[stepAt_])];
        if (!settings.included[static_cast<std::size_t>(face.surface)]) continue;
        DRAW_FACE(true, face);
        writeRow(window().canvas().textRows() - 1,
                 surfaces[static_cast<std::size_t>(face.surface)].name);
        return true;
    }
    return false;
}

// The common end of a full and a stepped drawing. Clearing stepMode makes S or s hold for one
// picture only.
void Vistor::finishDrawing() {
    stepping = false;
    stepMode = false;
    // Not simply true, so that a viewer that has stopped keeps these menus off.
    frame_.setMenuEnabled(kDefaultScaleMenu, 0, !stopped);
    frame_.setMenuEnabled(kSelectMenu, 0, !stopped);
    informationLines();
    window().canvas().resetViewport();
}

// Overwrites the two rows that stepping used for the surface name and the key prompt.
void Vistor::informationLines() {
    const auto [first, second] = informationTexts();
    const int rows = window().canvas().textRows();
    writeRow(rows - 1, first);
    writeRow(rows, second);
}

std::pair<std::string, std::string> Vistor::informationTexts() const {
    const Settings& s = settings;
    std::string first = post::textBuffer(200);
    if (!s.SOLAR_VIEW) {
        post::APPEND_TEXT(first, 0, "Eye view.   Altitude:");
        post::APPEND_INT(first, 1, s.EYE_ALT);
        post::APPEND_TEXT(first, 3, "Azimute:");
        post::APPEND_INT(first, 1, s.EYE_AZ);
    } else {
        if (s.SITE == 1) {
            post::APPEND_TEXT(first, 0, "Lat:");
            post::APPEND_REAL(first, 1, s.userLatitude / 10.0, 1);
            // Longitude and time meridian are shown for standard time only, because sunPosition()
            // does not use them with true solar time.
            if (!s.TRUE_SOLAR_TIME) {
                post::APPEND_TEXT(first, 3, "Long:");
                post::APPEND_REAL(first, 1, s.userLongitude / 10.0, 1);
                post::APPEND_TEXT(first, 3, "Timemed:");
                post::APPEND_REAL(first, 1, s.userMeridian / 10.0, 1);
            }
        } else {
            post::APPEND_TEXT(first, 0, platform::trimTrailingBlanks(chosenSite(s, sites).name));
        }
        // The index relies on the month being in 1..12, which decodeSettings(), the keys and the
        // month spin maintain.
        post::APPEND_TEXT(first, 3, kMonthNames[static_cast<std::size_t>(s.MONTH - 1)]);
        post::APPEND_INT(first, 1, s.DAY);
        // Two half hours make an hour: 18 shows 9:00, 19 shows 9:30 and 48 shows 24:00.
        post::APPEND_INT(first, 2, s.HALF_HOUR / 2);
        post::APPEND_TEXT(first, 0, s.HALF_HOUR % 2 == 0 ? ":00" : ":30");
        post::APPEND_TEXT(first, 0, s.TRUE_SOLAR_TIME ? "(True Solar Time)" : "(Standard Time)");
    }
    std::string second = post::textBuffer(200);
    post::APPEND_TEXT(second, 0, "Exit:Esc   Step:S/s   Zoom:+/-");
    post::APPEND_TEXT(second, 3,
                      s.SOLAR_VIEW ? "Month:PgUp/Dn   Day:Up/Dn   Hour:Left/Right"
                                   : "Rotate:Arrows   Move:Ctrl+Arrows");
    return {platform::trimTrailingBlanks(first), platform::trimTrailingBlanks(second)};
}

// ------------------------------------------------------------ keys

void Vistor::VIEW_KEYS(const post::Key& key) {
    // Three states are told apart in this order: stopped, where only Escape counts; stepping,
    // where only Enter and Escape do; and normal viewing.
    if (stopped) {
        if (key.code == post::Key::Escape) frame_.exit(1);
        return;
    }
    if (stepping) {
        // A drawing face by face: Enter shows the next face, Esc the rest.
        if (key.code == post::Key::Enter) {
            // Takes the highlight off the face shown before moving on. The index is valid because
            // stepping is set only after stepToNext() has found a face.
            DRAW_FACE(false, scene.faces[static_cast<std::size_t>(scene.order[stepAt_])]);
            ++stepAt_;
            if (!stepToNext()) finishDrawing();
        } else if (key.code == post::Key::Escape) {
            // The rest of the picture, the face shown now in its own colour.
            stepping = false;
            for (; stepAt_ < scene.order.size(); ++stepAt_) {
                const Face& face = scene.faces[static_cast<std::size_t>(scene.order[stepAt_])];
                if (settings.included[static_cast<std::size_t>(face.surface)])
                    DRAW_FACE(false, face);
            }
            finishDrawing();
        }
        // Other keys are dropped while stepping, since a change of settings would not match the
        // half-drawn picture.
        return;
    }
    Settings& s = settings;
    ViewWindow& v = s.view;
    // A change of rotation needs recompute(), which also draws; a change of the view window or of
    // step mode needs draw() alone.
    bool recomputeNeeded = false, redraw = false;
    const bool solar = s.SOLAR_VIEW;
    switch (key.code) {
        case post::Key::Escape:
            frame_.exit(0);
            return;
        case post::Key::Char:
            if (key.ch == '+' || key.ch == '-') {
                // Position and size are scaled together, so the zoom is about the building's
                // centre at the origin, not the middle of the window. One + takes a height of 18
                // to 16, and one - takes it back.
                const double f = key.ch == '+' ? 1 / 1.125 : 1.125;
                v.left *= f;
                v.bottom *= f;
                v.width *= f;
                v.height *= f;
                redraw = true;
            } else if (key.ch == 'S' || key.ch == 's') {
                stepMode = true;
                redraw = true;
            }
            break;
        case post::Key::Left:
        case post::Key::Right:
        case post::Key::Up:
        case post::Key::Down:
            if (key.ctrl) {
                // The window moves against the arrow, so the building moves with it. The step is a
                // part of the window's size and so looks the same at every zoom.
                if (key.code == post::Key::Left) v.left += v.width / 32;
                if (key.code == post::Key::Right) v.left -= v.width / 32;
                if (key.code == post::Key::Up) v.bottom -= v.height / 32;
                if (key.code == post::Key::Down) v.bottom += v.height / 32;
                redraw = true;
                break;
            }
            recomputeNeeded = true;
            if (!solar) {
                // Wraps within 0..359: with a step of 5, Left takes 0 to 355 and Right takes 355
                // to 0.
                if (key.code == post::Key::Left)
                    s.EYE_AZ = s.EYE_AZ - s.STEP < 0 ? 360 - s.STEP : s.EYE_AZ - s.STEP;
                if (key.code == post::Key::Right) s.EYE_AZ = (s.EYE_AZ + s.STEP) % 360;
                // Wraps past a half turn to the same direction on the other side: with a step of
                // 5, Up takes 180 to -175 and Down takes -180 to 175.
                if (key.code == post::Key::Up)
                    s.EYE_ALT = s.EYE_ALT + s.STEP > 180 ? s.STEP - 180 : s.EYE_ALT + s.STEP;
                if (key.code == post::Key::Down)
                    s.EYE_ALT = s.EYE_ALT - s.STEP < -180 ? 180 - s.STEP : s.EYE_ALT - s.STEP;
            } else if (key.code == post::Key::Left) {
                // Borrows from the day and then from the month: half hour 1 on 1 March becomes 48
                // on 28 February. The month is changed first because the day is taken from its
                // length.
                if (--s.HALF_HOUR < 1) {
                    s.HALF_HOUR = 48;
                    if (--s.DAY < 1) {
                        s.MONTH = s.MONTH == 1 ? 12 : s.MONTH - 1;
                        s.DAY = monthLength(s.MONTH);
                    }
                }
            } else if (key.code == post::Key::Right) {
                // Carries the other way; after the last half hour of 31 December comes the first
                // of 1 January, as no year is kept.
                if (++s.HALF_HOUR > 48) {
                    s.HALF_HOUR = 1;
                    if (++s.DAY > monthLength(s.MONTH)) {
                        s.DAY = 1;
                        s.MONTH = s.MONTH == 12 ? 1 : s.MONTH + 1;
                    }
                }
            } else if (key.code == post::Key::Up) {
                if (++s.DAY > monthLength(s.MONTH)) {
                    s.DAY = 1;
                    s.MONTH = s.MONTH == 12 ? 1 : s.MONTH + 1;
                }
            } else {
                if (--s.DAY < 1) {
                    // 31 suits any month for now; the limit after the switch cuts it to the
                    // month's length, so 1 March goes back to 28 February.
                    s.DAY = 31;
                    s.MONTH = s.MONTH == 1 ? 12 : s.MONTH - 1;
                }
            }
            break;
        case post::Key::PageUp:
        case post::Key::PageDown:
            if (solar) {
                // The day is kept here and cut after the switch if the new month is shorter: 31
                // January becomes 28 February.
                if (key.code == post::Key::PageUp)
                    s.MONTH = s.MONTH == 12 ? 1 : s.MONTH + 1;
                else
                    s.MONTH = s.MONTH == 1 ? 12 : s.MONTH - 1;
                recomputeNeeded = true;
            }
            break;
        default:
            break;
    }
    // Has to come before recompute(), which works out the sun from this day and stores it.
    if (solar) s.DAY = std::min(s.DAY, monthLength(s.MONTH));
    if (recomputeNeeded)
        recompute();
    else if (redraw)
        draw();
}

// ------------------------------------------------------------ menus

void Vistor::defaultScaleMenu() {
    if (frame_.prompter().ask("", "Reset Default Scale ?", zomar::Buttons::YesNo,
                              zomar::Icon::Question, zomar::Answer::No) != zomar::Answer::Yes)
        return;
    // The scene does not depend on the view window, so drawing again is enough.
    settings.view = defaultView;
    draw();
}

void Vistor::eyeViewMenu() {
    // Nothing to change when the eye view is already on. The eye's altitude and azimuth are kept
    // during solar view, so the earlier direction comes back.
    if (!settings.SOLAR_VIEW) return;
    if (frame_.prompter().ask("", "Change to Eye View ?", zomar::Buttons::YesNo,
                              zomar::Icon::Question, zomar::Answer::No) != zomar::Answer::Yes)
        return;
    frame_.setMenuEnabled(kEyeMenu, 0, false);
    settings.SOLAR_VIEW = false;
    recompute();
}

// The buttons change settings.included directly while the dialog is open, and the picture follows
// only on OK. The copy taken here brings the old choice back on any other ending.
void Vistor::surfaceDialog() {
    post::Dialog d(surfaceDialogSpec());
    const auto copy = settings.included;
    // Builds both lists anew from the flags after each change, so a surface is always in exactly
    // one of them.
    auto fill = [this](post::Dialog& dialog) {
        std::vector<std::string> in, out;
        for (std::size_t i = 0; i < surfaces.size(); ++i)
            (settings.included[i] ? in : out).push_back(surfaces[i].name);
        dialog.setItems(1002, in);
        dialog.setItems(1001, out);
    };
    auto setNamed = [this](const post::Dialog& dialog, int list, bool include) {
        for (int item : dialog.selection(list)) {
            // Selected items count from 1. The name leads back to the surface because each name
            // begins with its own number.
            const std::string& name = dialog.items(list)[static_cast<std::size_t>(item - 1)];
            for (std::size_t i = 0; i < surfaces.size(); ++i)
                if (surfaces[i].name == name) settings.included[i] = include;
        }
    };
    fill(d);
    // fill and setNamed are captured by value, so each handler carries its own copy of them.
    d.onChange(1003, [=](post::Dialog& dialog, int) {
        setNamed(dialog, 1002, false);
        fill(dialog);
    });
    d.onChange(1004, [=](post::Dialog& dialog, int) {
        setNamed(dialog, 1001, true);
        fill(dialog);
    });
    d.onChange(1005, [=, this](post::Dialog& dialog, int) {
        for (std::size_t i = 0; i < surfaces.size(); ++i) settings.included[i] = false;
        fill(dialog);
    });
    d.onChange(1006, [=, this](post::Dialog& dialog, int) {
        for (std::size_t i = 0; i < surfaces.size(); ++i) settings.included[i] = true;
        fill(dialog);
    });
    if (frame_.runDialog(d) == 1) {
        // The new choice is shown as a whole picture, not in steps.
        stepMode = false;
        draw();
    } else {
        settings.included = copy;
    }
}

// Brings the texts and the enabled controls in line with the settings, and is called after every
// change in the dialog. The scroll bars and spins keep their positions; solarDialog() sets those.
void Vistor::solarDialogShow(post::Dialog& d) {
    Settings& s = settings;
    const bool standard = !s.TRUE_SOLAR_TIME;
    const bool own = s.SITE == 1;
    d.setChecked(1043, s.TRUE_SOLAR_TIME);
    d.setChecked(1044, standard);
    d.setText(1070, chosenSite(s, sites).name);
    if (own) {
        // The user's values are tenths of a degree and get one decimal, 557 showing as 55.7; sites
        // from the list are in degrees and get two.
        d.setText(1037, post::realField(s.userLatitude / 10.0, 6, 1));
        d.setText(1039, post::realField(s.userLongitude / 10.0, 6, 1));
        d.setText(1040, post::realField(s.userMeridian / 10.0, 6, 1));
    } else {
        const Site site = chosenSite(s, sites);
        d.setText(1037, post::realField(site.latitude, 7, 2));
        d.setText(1039, post::realField(site.longitude, 7, 2));
        d.setText(1040, post::realField(site.meridian, 7, 2));
    }
    d.setEnabled(1051, own);
    // Longitude and time meridian play no part in true solar time, so they are greyed out then.
    // Their scroll bars need the user's own site as well, since values from the list cannot be
    // edited.
    for (int id : {1038, 1039, 1042, 1040}) d.setEnabled(id, standard);
    d.setEnabled(1052, standard && own);
    d.setEnabled(1053, standard && own);
    d.setText(1025, std::string(kMonthNames[static_cast<std::size_t>(s.MONTH - 1)]).substr(0, 3));
    d.setText(1026, post::intField(s.DAY, 2));
}

// The handlers write straight into settings so that solarDialogShow() can show the result. The sun
// view itself is switched on, and the picture recomputed, only after OK.
void Vistor::solarDialog() {
    Settings& s = settings;
    const Settings copy = s;
    post::Dialog d(solarDialogSpec());
    const int count = static_cast<int>(sites.size());
    // The bars work in tenths of a degree, like the settings. The handlers pass the same lower
    // bounds to scrollValue(), so a changed range must be changed in both places.
    post::setScrollValue(d, 1051, -899, 899, 100, s.userLatitude);
    post::setScrollValue(d, 1052, -1800, 1800, 100, s.userLongitude);
    post::setScrollValue(d, 1053, -1800, 1800, 100, s.userMeridian);
    d.setSpin(1024, 1, 12, s.MONTH);
    d.setSpin(1027, 1, monthLength(s.MONTH), s.DAY);
    // The spin runs against the list: with 5 sites, site 1 is spin value 5 and site 2 is 4. The
    // handler for 1069 uses the same formula to turn it back.
    d.setSpin(1069, 1, count, count + 1 - s.SITE);
    solarDialogShow(d);
    d.onChange(1043, [this](post::Dialog& dialog, int) {
        settings.TRUE_SOLAR_TIME = true;
        solarDialogShow(dialog);
    });
    d.onChange(1044, [this](post::Dialog& dialog, int) {
        settings.TRUE_SOLAR_TIME = false;
        solarDialogShow(dialog);
    });
    d.onChange(1051, [this](post::Dialog& dialog, int id) {
        settings.userLatitude = post::scrollValue(dialog, id, -899);
        solarDialogShow(dialog);
    });
    d.onChange(1052, [this](post::Dialog& dialog, int id) {
        settings.userLongitude = post::scrollValue(dialog, id, -1800);
        solarDialogShow(dialog);
    });
    d.onChange(1053, [this](post::Dialog& dialog, int id) {
        settings.userMeridian = post::scrollValue(dialog, id, -1800);
        solarDialogShow(dialog);
    });
    d.onChange(1024, [this](post::Dialog& dialog, int id) {
        settings.MONTH = dialog.value(id);
        // The day is cut before its spin gets the new range: going from 31 March to February gives
        // 28 in a range of 1 to 28.
        settings.DAY = std::min(settings.DAY, monthLength(settings.MONTH));
        dialog.setSpin(1027, 1, monthLength(settings.MONTH), settings.DAY);
        solarDialogShow(dialog);
    });
    d.onChange(1027, [this](post::Dialog& dialog, int id) {
        settings.DAY = dialog.value(id);
        solarDialogShow(dialog);
    });
    d.onChange(1069, [this, count](post::Dialog& dialog, int id) {
        settings.SITE = count + 1 - dialog.value(id);
        solarDialogShow(dialog);
    });
    if (frame_.runDialog(d) == 1) {
        frame_.setMenuEnabled(kEyeMenu, 0, true);
        s.SOLAR_VIEW = true;
        recompute();
    } else {
        // Puts back the fields that the handlers can change. SOLAR_VIEW is not among them, as it
        // is set on OK only.
        s.MONTH = copy.MONTH;
        s.DAY = copy.DAY;
        s.SITE = copy.SITE;
        s.userLatitude = copy.userLatitude;
        s.userLongitude = copy.userLongitude;
        s.userMeridian = copy.userMeridian;
        s.TRUE_SOLAR_TIME = copy.TRUE_SOLAR_TIME;
    }
}

// The scroll bar changes the setting and the number beside it at once, but the building is turned
// only after OK, and only if the angle differs from the one at the start.
void Vistor::rotationDialog() {
    const int copy = settings.BUILDING_ROT;
    post::Dialog d(rotationDialogSpec());
    post::setScrollValue(d, 1054, -180, 180, 10, settings.BUILDING_ROT);
    d.setText(1045, post::intField(settings.BUILDING_ROT, 6));
    d.onChange(1054, [this](post::Dialog& dialog, int id) {
        settings.BUILDING_ROT = post::scrollValue(dialog, id, -180);
        dialog.setText(1045, post::intField(settings.BUILDING_ROT, 6));
    });
    if (frame_.runDialog(d) == 1) {
        if (settings.BUILDING_ROT != copy) recompute();
    } else {
        settings.BUILDING_ROT = copy;
    }
}

void start(post::Frame& frame, const std::vector<std::string>& args) {
    auto program = std::make_shared<Vistor>(frame, post::executableFolder());
    // The handlers registered in Vistor::start() point to the object, so the frame gets a share in
    // it before they are set; the local pointer ends with this function.
    frame.keepAlive(program);
    program->start(args);
}

}  // namespace vistor
