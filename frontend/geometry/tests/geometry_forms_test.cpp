// The geometry forms offscreen: the binding of `Surface` to its model by
// designer names, the count per zone, the shape overview, the 3-D view with a
// scripted starter, and the list of elements facing outdoors.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScrollBar>
#include <QWindow>

#include "examples/tests/example_copy.h"
#include "frontend/geometry/geometry_dialogs.h"
#include "frontend/runner/flags.h"
#include "frontend/shell/tests/focus_support.h"
#include "frontend/shell/tests/mouse_support.h"
#include "frontend/shell/tests/support.h"
#include "platform/files.h"

using namespace zomar;
using namespace zomar::geometry;
using shelltest::click;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

namespace {

// One element record of SURFACE.INP: the name and fields 1 to 29.
std::string record(const std::string& name, std::vector<std::string> fields) {
    fields.resize(29);
    std::string text = name + "\r\n";
    for (const std::string& f : fields) text += "\t" + f + "\r\n";
    return text;
}

// A case with a wall of zone 1 and a south wall with a window hole.
struct Front {
    TempDir dir;
    AppState state;
    shell::MemorySettingsStore store;
    ScriptedPrompter prompter;
    std::vector<platform::ScriptedProgramStarter::Call> starts;
    platform::StartOutcome viewerOutcome;
    platform::ScriptedProgramStarter starter{
        [this](const platform::ScriptedProgramStarter::Call& call) {
            starts.push_back(call);
            return viewerOutcome;
        }};
    fs::path project = dir / "proj";
    fs::path caseDir = project / "case1";
    shell::ShellContext context{
        state,      store,      prompter, starter, [](const std::string&) { return true; },
        dir.path(), dir.path(), {}};

    Front() {
        shelltest::app();
        writeFile(project / "WALLS.LIB", "1\tBrick wall\r\n\t3\t100\r\n");
        writeFile(project / "OPAQUE.LIB", "3\tBrick\t0.6\t0.23\t1700\r\n");
        writeFile(project / "WNDTP.LIB", "1\tDouble glazing\t2\tG\tNo\t12\tAir\tG\tNo\r\n");
        writeFile(project / "MOVEINS.LIB", "1\tLight curtain\t20\t30\t0.1\r\n");
        writeFile(caseDir / "THERMAL.INP", "------\r\n");
        writeFile(
            caseDir / "SURFACE.INP",
            record("Wall",
                   {"0",  "90", "90", "0",  "0", "0", "0", "1", "4", "2.7", "", "", "", "",   "1",
                    "70", "40", "90", "90", "",  "",  "",  "",  "",  "",    "", "", "", "0.5"}) +
                record("South", {"2",   "90",  "0",   "0",   "0", "0",  "0",  "1",  "5",  "2.7",
                                 "0.8", "1.7", "2.1", "3.3", "1", "70", "40", "90", "90", "",
                                 "",    "",    "",    "",    "",  "",   "1",  "1",  "0.5"}) +
                record("Floor",
                       {"0",  "180", "0",  "0",  "0", "0", "-1", "1", "4", "5", "", "", "", "", "1",
                        "70", "50",  "90", "90", "",  "",  "",   "",  "",  "",  "", "", "", "0"}));
        state.CurProjectDir = project.string();
        state.CurProjectName = "proj";
        state.CurCaseDir = caseDir.string();
        state.CurCaseName = "case1";
        state.CurCaseText = "Test house";
        state.SystemPath = (dir / "Zomar").string();
        DeriveProgramFolders(state);
    }
};

template <typename W>
W* find(QWidget& parent, const char* name) {
    return parent.findChild<W*>(QString::fromLatin1(name));
}

void choose(SurfaceForm& form, const char* combo, int index) {
    auto* box = find<QComboBox>(form, combo);
    ASSERT_TRUE(box) << combo;
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void type(SurfaceForm& form, const char* name, const char* text) {
    auto* box = find<QLineEdit>(form, name);
    ASSERT_TRUE(box) << name;
    box->setText(QString::fromLatin1(text));
    emit box->textEdited(QString::fromLatin1(text));
    emit box->editingFinished();
}

}  // namespace

TEST(SurfaceForm, ShowsTheElementsAndBindsEveryDesignerName) {
    Front f;
    SurfaceForm form(f.context);
    ASSERT_TRUE(form.load());
    auto* list = find<QListWidget>(form, "SurfList");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("1  | Wall"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Building element (Wall)"));
    for (const char* name :
         {"Frame3D1", "MainWallFrame", "MainWinFrame",  "HoleWallFrame", "HoleWinFrame",
          "Shape",    "QShapes",       "front",         "back",          "M_Wall",
          "M_Wind",   "M_MovIns",      "H_Wall",        "H_Wind",        "H_MovIns",
          "Leakage",  "Leak",          "LeakP",         "Command4",      "Label45",
          "Excl",     "Label46",       "CheckSurfaces", "Command3D1",    "Command3D5",
          "Command1", "Command2",      "Command3",      "Label43",       "Text1"})
        EXPECT_TRUE(form.findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(find<QLineEdit>(form, "Azimuth")->text(), QStringLiteral("90"));
    EXPECT_EQ(find<QComboBox>(form, "front")->currentText(), QStringLiteral("Outdoor"));
    EXPECT_EQ(find<QComboBox>(form, "back")->currentText(), QStringLiteral("Volume 1"));
    EXPECT_EQ(find<QComboBox>(form, "M_Wall")->currentText(), QStringLiteral("1  | Brick wall"));
    EXPECT_FALSE(find<QGroupBox>(form, "HoleWallFrame")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(form, "C")->isEnabled());
    shelltest::saveScreenshot(form, "Surface");

    list->setCurrentRow(1);  // the south wall with its window hole
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Building element (South)"));
    EXPECT_TRUE(find<QGroupBox>(form, "HoleWinFrame")->isEnabled());
    EXPECT_FALSE(find<QGroupBox>(form, "HoleWallFrame")->isEnabled());
    EXPECT_EQ(find<QComboBox>(form, "H_Wind")->currentText(),
              QStringLiteral("1  | Double glazing"));
    EXPECT_TRUE(find<QLineEdit>(form, "F")->isEnabled());
    shelltest::saveScreenshot(form, "Surface-hole");

    // "1 Rectangle" leaves A and B; the hole frames go off.
    choose(form, "Shape", 0);
    for (const char* d : {"C", "D", "E", "F"})
        EXPECT_FALSE(find<QLineEdit>(form, d)->isEnabled()) << d;
    EXPECT_TRUE(find<QLineEdit>(form, "B")->isEnabled());
    EXPECT_FALSE(find<QGroupBox>(form, "HoleWinFrame")->isEnabled());
    // The shading screen: its captions and defaults.
    choose(form, "M_Wall", 1);
    EXPECT_EQ(find<QLabel>(form, "Label22")->text(), QStringLiteral("Absorptance:"));
    EXPECT_EQ(find<QLabel>(form, "Label23")->text(), QStringLiteral(" % Trans:"));
    EXPECT_EQ(find<QLineEdit>(form, "M_AbsB")->text(), QStringLiteral("20"));
    EXPECT_FALSE(find<QGroupBox>(form, "MainWinFrame")->isEnabled());
}

// A wrong value gives one collected message and keeps the element; Add with
// a name in use is refused; OK writes the file and marks the flags.
TEST(SurfaceForm, ValidationAddOkAndCancel) {
    Front f;
    SurfaceForm form(f.context);
    ASSERT_TRUE(form.load());
    auto* list = find<QListWidget>(form, "SurfList");
    type(form, "Zenith", "abc");
    type(form, "Azimuth", "999");
    list->setCurrentRow(2);
    ASSERT_FALSE(f.prompter.shown.empty());
    EXPECT_EQ(f.prompter.shown.back().title, "Surface form check");
    EXPECT_EQ(f.prompter.shown.back().text,
              "Zenith must be a value (-180 -  180)\rAzimuth must be a value (-360 -  360)\r");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Building element (Wall)"));

    type(form, "Zenith", "90");
    type(form, "Azimuth", "180");
    f.prompter.values = {std::string("Floor")};
    find<QPushButton>(form, "Command3D1")->click();
    EXPECT_EQ(f.prompter.shown.back().text, "A surface with the same name already exists");
    EXPECT_EQ(list->count(), 3);

    // Cancel after an edit asks; Cancel of the question stays.
    f.prompter.answers = {Answer::Cancel};
    form.cancelPressed();
    EXPECT_EQ(f.prompter.shown.back().text, "Surfaces\r\rDo you want to save changes ?");
    EXPECT_EQ(zomar::runner::readFlags(f.caseDir), "------");

    find<QPushButton>(form, "Command1")->click();  // OK
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_NE(readFile(f.caseDir / "SURFACE.INP").find("Wall\r\n\t0\r\n\t90\r\n\t180\r\n"),
              std::string::npos);
    EXPECT_EQ(zomar::runner::readFlags(f.caseDir), "XXXXXX");
}

TEST(SurfaceForm, CountPerZoneAndTheShapeOverview) {
    Front f;
    SurfaceForm form(f.context);
    ASSERT_TRUE(form.load());
    VolumeSurfacesDialog counts(form.editor().countPerZone());
    ASSERT_EQ(counts.grid()->rowCount(), 3);  // Ground, Outdoors, zone 1
    EXPECT_EQ(counts.grid()->item(2, 0)->text(), QStringLiteral(" 1"));
    EXPECT_EQ(counts.grid()->item(2, 1)->text(), QStringLiteral(" 3"));
    EXPECT_EQ(counts.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Number"));
    shelltest::saveScreenshot(counts, "VolumeSurfaces");
    EXPECT_EQ(counts.windowTitle(), QStringLiteral("Surfaces of the volumes"));
    shelltest::expectTitleShown(counts);
    // Every row shows whole, for the fewest and the most rows, whatever height
    // the font and style give a row.
    for (int zones : {0, 8}) {
        std::vector<ZoneCount> rows = {{"Ground", " 1"}, {"Outdoors", " 2"}};
        for (int z = 1; z <= zones; ++z) rows.push_back({" " + std::to_string(z), " 3"});
        VolumeSurfacesDialog many(rows);
        many.show();
        QApplication::processEvents();
        QTableWidget* grid = many.grid();
        const QRect last = grid->visualItemRect(grid->item(grid->rowCount() - 1, 1));
        EXPECT_LE(last.bottom(), grid->viewport()->rect().bottom()) << zones << " zones";
        EXPECT_LE(grid->visualItemRect(grid->item(0, 1)).right(), grid->viewport()->rect().right());
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << zones << " zones: nothing to scroll";
        if (zones == 8) shelltest::saveScreenshot(many, "VolumeSurfaces-eight");
    }
    ShapeOverview overview;
    EXPECT_EQ(overview.windowTitle(), QStringLiteral("Overview of shape indices "));
    shelltest::saveScreenshot(overview, "yttershape");
}

// The 3-D view writes DAT1.DAT as the preparation does (the dimension line
// ends with the leakage) and starts WZOMAR/vistor on the case folder; a
// viewer that cannot start is told by its command.
TEST(BuildingViews, TheThreeDViewStartsTheViewerOnTheCase) {
    Front f;
    EXPECT_TRUE(ShowBuildingIn3D(f.state, f.prompter, f.starter));
    ASSERT_EQ(f.starts.size(), 1u);
    EXPECT_EQ(f.starts[0].program, fs::path(f.state.WzomarPath) / "vistor");
    EXPECT_EQ(f.starts[0].args, std::vector<std::string>{f.caseDir.string() + "/"});
    EXPECT_EQ(f.starts[0].workdir, f.caseDir);
    const auto dat1 = platform::readLines(f.caseDir / "DAT1.DAT");
    ASSERT_GE(dat1.size(), 4u);
    EXPECT_EQ(dat1[0], "Test house");
    EXPECT_EQ(dat1[4].size(), 77u) << "the leakage in columns 68-77";
    EXPECT_FALSE(fs::exists(f.caseDir / "DAT2.DAT"));

    f.viewerOutcome.kind = platform::StartOutcome::Kind::FailedToStart;
    f.viewerOutcome.message =
        "Cannot start " + (fs::path(f.state.WzomarPath) / "vistor").string() + ": No such file";
    EXPECT_FALSE(ShowBuildingIn3D(f.state, f.prompter, f.starter));
    EXPECT_NE(f.prompter.shown.back().text.find(f.viewerOutcome.message), std::string::npos);
    // Through the real starter: the missing viewer is named.
    platform::RealProgramStarter real;
    EXPECT_FALSE(ShowBuildingIn3D(f.state, f.prompter, real));
    EXPECT_NE(f.prompter.shown.back().text.find("vistor"), std::string::npos)
        << f.prompter.shown.back().text;
}

TEST(BuildingViews, ElementsFacingOutdoorsByOrientation) {
    struct Zenith {
        const char* text;
        Orientation view;
    };
    for (const Zenith& z : {Zenith{"90.00", Orientation::Vertical},
                            {"270", Orientation::Vertical},
                            {"0.00", Orientation::Horizontal},
                            {"180.00", Orientation::Horizontal},
                            {"-180", Orientation::Horizontal},
                            {"45.00", Orientation::Tilted},
                            {"135", Orientation::Tilted},
                            {"89.6", Orientation::Tilted}})
        EXPECT_EQ(OrientationOf(z.text), z.view) << z.text;

    Front f;
    OutdoorListDialog dialog(f.context);
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(find<QLineEdit>(dialog, "TN")->text(), QStringLiteral("3"));
    EXPECT_EQ(find<QLineEdit>(dialog, "NS")->text(), QStringLiteral("2"));  // the two walls
    ASSERT_EQ(dialog.grid()->rowCount(), 2);
    EXPECT_EQ(dialog.grid()->item(1, 3)->text(), QStringLiteral("2"));  // Surface #
    EXPECT_EQ(dialog.grid()->item(1, 4)->text().trimmed(), QStringLiteral("South"));
    EXPECT_EQ(dialog.grid()->item(1, 5)->text(), QStringLiteral("3"));  // shape 3 in the file
    shelltest::saveScreenshot(dialog, "ListOfBuildingElements");
    dialog.showView(Orientation::Horizontal);
    ASSERT_EQ(dialog.grid()->rowCount(), 1);  // the floor on the ground
    EXPECT_EQ(dialog.grid()->item(0, 7)->text(), QStringLiteral("-1"));
    dialog.showView(Orientation::Tilted);
    EXPECT_FALSE(dialog.grid()->isVisibleTo(&dialog));
}

// A click on another element while the shown one is wrong: the message, and
// the list highlights the element that stays shown, not the one clicked.
TEST(SurfaceForm, ARefusedClickLeavesTheShownElementHighlighted) {
    Front f;
    SurfaceForm form(f.context);
    ASSERT_TRUE(form.load());
    form.show();
    QApplication::processEvents();
    type(form, "Zenith", "abc");
    auto* list = find<QListWidget>(form, "SurfList");
    click(list->viewport(), list->visualItemRect(list->item(2)).center());
    ASSERT_FALSE(f.prompter.shown.empty());
    EXPECT_EQ(f.prompter.shown.back().title, "Surface form check");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Building element (Wall)"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(2)->isSelected());
    // The same by the keys: Down is refused as the click was.
    const size_t told = f.prompter.shown.size();
    list->setFocus();
    shelltest::press(list, Qt::Key_Down);
    EXPECT_EQ(f.prompter.shown.size(), told + 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Building element (Wall)"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());
    // Put right, the click shows the element.
    type(form, "Zenith", "90");
    click(list->viewport(), list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Building element (Floor)"));
    EXPECT_TRUE(list->item(2)->isSelected());
    EXPECT_FALSE(list->item(0)->isSelected());
}

// The leakage row comes and goes with the sides; the form keeps its size.
// A click into a box selects its text, as tabbing in does.
TEST(SurfaceForm, KeepsItsSizeAndAClickSelectsTheText) {
    Front f;
    SurfaceForm form(f.context);
    ASSERT_TRUE(form.load());
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(find<QLineEdit>(form, "Leakage")->isVisible());
    const QSize shown = form.size(), hint = form.sizeHint();
    choose(form, "front", 3);  // Volume 1 in front, outdoors behind: no leakage input
    choose(form, "back", 1);
    QApplication::processEvents();
    ASSERT_FALSE(find<QLineEdit>(form, "Leakage")->isVisible());
    EXPECT_EQ(form.size(), shown);
    EXPECT_EQ(form.sizeHint(), hint);
    shelltest::saveScreenshot(form, "Surface-noleakage");

    // A wider form widens the fields, not the element list's frame.
    auto* list = find<QListWidget>(form, "SurfList");
    const int frame = list->parentWidget()->width();
    form.resize(form.width() + 200, form.height());
    QApplication::processEvents();
    EXPECT_EQ(list->parentWidget()->width(), frame);
    EXPECT_LE(list->parentWidget()->width() - list->width(), 40) << "the frame hugs its list";
    form.resize(shown);
    QApplication::processEvents();

    auto* x = find<QLineEdit>(form, "Azimuth");
    ASSERT_EQ(x->text(), QStringLiteral("90"));
    click(x, x->rect().center());
    EXPECT_TRUE(x->hasFocus());
    EXPECT_EQ(x->selectedText(), QStringLiteral("90"));
}

// Building elements opened on the example and closed with Enter at once, as
// a user who only looks: Enter presses OK, the default, and SURFACE.INP is
// written as it was. The first element's hole holds a window: its wall's
// boxes are greyed with the values the form resets them to, but the file's
// blank fields stay blank. The same after every element has been shown by
// the arrow keys; and Enter on a focused Cancel closes without a write.
TEST(SurfaceForm, EnterAtOnceWritesTheExampleElementsAsTheyWere) {
    example_test::TempCopy copy;
    Front f;
    f.state.CurProjectDir = copy.project.string();
    f.state.CurCaseDir = (copy.project / "case1").string();
    const fs::path surface = copy.project / "case1" / "SURFACE.INP";
    const std::string before = readFile(surface);
    for (const char* road : {"Enter at once", "every element shown", "Cancel"}) {
        SCOPED_TRACE(road);
        const std::string way = road;
        SurfaceForm form(f.context);
        ASSERT_TRUE(form.load());
        ASSERT_EQ(shelltest::firstFocus(form), "SurfList");
        auto* holeAbsorptance = find<QLineEdit>(form, "H_AbsF");
        EXPECT_FALSE(holeAbsorptance->isEnabled());
        EXPECT_EQ(holeAbsorptance->text(), QStringLiteral("70"));
        if (way == "Enter at once") shelltest::saveScreenshot(form, "Surface-example");
        if (way == "every element shown") {
            auto* list = find<QListWidget>(form, "SurfList");
            for (int i = 1; i < list->count(); ++i) shelltest::press(&form, Qt::Key_Down);
            EXPECT_EQ(list->currentRow(), list->count() - 1);
        }
        if (way == "Cancel") {
            ASSERT_TRUE(shelltest::tabTo(form, "Command2"));
        }
        fs::remove(surface);
        shelltest::press(&form, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), way == "Cancel" ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_TRUE(f.prompter.shown.empty()) << f.prompter.shown.front().text;
        if (way == "Cancel") {
            EXPECT_FALSE(fs::exists(surface)) << "Cancel wrote the file";
        } else {
            EXPECT_EQ(readFile(surface), before);
        }
        if (!fs::exists(surface)) writeFile(surface, before);
    }
}

// The keyboard: the element list has the focus, and Tab follows the layout:
// the list and its commands, the geometry, the main wall, the leakage, then
// the foot row from "Surfaces" on the left to Help on the right.
TEST(SurfaceForm, TheFirstInputHasTheFocusAndTabFollowsTheLayout) {
    Front f;
    using V = std::vector<std::string>;
    SurfaceForm form(f.context);
    ASSERT_TRUE(form.load());
    shelltest::expectKeyboard(
        form, "SurfList",
        V{"SurfList", "Command3D1",    "Command3D2", "Command3D3", "Command3D4", "Command3D5",
          "Shape",    "QShapes",       "Zenith",     "Azimuth",    "X",          "Y",
          "Z",        "front",         "back",       "A",          "B",          "M_Wall",
          "M_AbsF",   "M_AbsB",        "M_EmmF",     "M_EmmB",     "Leakage",    "Command4",
          "Excl",     "CheckSurfaces", "Command1",   "Command2",   "Command3"});
    OutdoorListDialog list(f.context);
    ASSERT_TRUE(list.load());
    shelltest::expectKeyboard(
        list, "Grid1",
        V{"Option1_0", "Option1_1", "Option1_2", "TN", "NS", "Grid1", "Command1", "OK"});
}
