// The rules of the building-element editor on its model: validation,
// field enabling, leakage, the list commands, the count per zone, and what
// OK writes.
#include "frontend/geometry/element_editor.h"

#include <gtest/gtest.h>

#include "frontend/runner/flags.h"
#include "frontend/shell/tests/support.h"
#include "platform/testing/normal_user.h"

using namespace zomar;
using namespace zomar::geometry;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

namespace {

// A project with walls 1, 2 and 100, window types 1 and 2, curtains numbered
// 3 and 5, and an empty case.
struct Case {
    TempDir dir;
    AppState state;
    ScriptedPrompter prompter;
    fs::path project = dir / "proj";
    fs::path caseDir = project / "c1";

    Case() {
        writeFile(project / "WALLS.LIB",
                  "1\tBrick\r\n\t3\t100\r\n2\tRoof\r\n\t3\t50\r\n100\tHeavy\r\n\t3\t300\r\n");
        writeFile(project / "WNDTP.LIB",
                  "1\tDouble\t2\tG\tNo\t12\tAir\tG\tNo\r\n2\tSingle\t1\tG\tNo\r\n");
        writeFile(project / "MOVEINS.LIB", "3\tLight\t20\t30\t0.1\r\n5\tHeavy\t5\t40\t0.2\r\n");
        writeFile(caseDir / "THERMAL.INP", "------\r\n");
        state.CurProjectDir = project.string();
        state.CurCaseDir = caseDir.string();
        state.CurCaseName = "c1";
    }
    std::string lastMessage() const {
        return prompter.shown.empty() ? "" : prompter.shown.back().text;
    }
};

int indexOf(const ElementEditor& e, const std::string& list, const std::string& key) {
    const auto& items = e.items(list);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].key == key) return static_cast<int>(i);
    ADD_FAILURE() << "no key " << key << " in " << list;
    return -1;
}

// A valid wall of zone 1 facing the outdoors: rectangle 4 x 2.5 of wall 1.
void makeWall(Case& c, ElementEditor& e, const std::string& name) {
    c.prompter.values = {name};
    ASSERT_TRUE(e.addElement()) << c.lastMessage();
    e.choose("Shape", 0);
    e.choose("front", 2);  // Outdoor
    e.choose("back", 2);   // Volume 1
    e.choose("M_Wall", indexOf(e, "M_Wall", "1"));
    e.editBox("Zenith", "90");
    e.editBox("A", "4");
    e.editBox("B", "2.5");
}

}  // namespace

TEST(ElementEditor, ListsKeyEveryLibraryEntryByItsNumber) {
    Case c;
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    EXPECT_EQ(e.items("M_Wall")[1].text, "0  | Shading screen");
    EXPECT_EQ(e.items("M_Wall")[2].text, "1  | Brick");
    EXPECT_EQ(e.items("M_Wall").back().key, "100");  // a three-digit key is its own key
    EXPECT_EQ(e.items("M_Wall").back().text, "100| Heavy");
    EXPECT_EQ(e.items("H_Wall").size(), 4u);  // no screen for a hole
    EXPECT_EQ(e.items("M_Wind")[2].key, "2");
    // Curtains by their number, not their line.
    EXPECT_EQ(e.items("M_MovIns")[1].key, "3");
    EXPECT_EQ(e.items("M_MovIns")[2].key, "5");
    EXPECT_EQ(e.items("M_MovIns")[2].text, "5  | Heavy");
    // No element: only Add.
    EXPECT_TRUE(e.commandEnabled("Command3D1"));
    for (const char* b : {"Command3D2", "Command3D3", "Command3D4", "Command3D5"})
        EXPECT_FALSE(e.commandEnabled(b)) << b;
    EXPECT_FALSE(e.frameEnabled("Frame3D1"));
}

TEST(ElementEditor, AddShowsANewElementAndNamesMustDiffer) {
    Case c;
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    makeWall(c, e, "Wall1");
    EXPECT_EQ(e.table().ElementCount, 1);
    EXPECT_EQ(e.title(), "Building element (Wall1)");
    EXPECT_TRUE(e.frameEnabled("Frame3D1"));
    EXPECT_EQ(c.prompter.shown[0].kind, "input");
    EXPECT_EQ(c.prompter.shown[0].title, "Add building element ");
    // The same name with blanks around it, for every command that names.
    for (auto command : {&ElementEditor::addElement, &ElementEditor::copyElement,
                         &ElementEditor::insertElement, &ElementEditor::renameElement}) {
        c.prompter.values = {std::string(" Wall1 ")};
        EXPECT_FALSE((e.*command)());
        EXPECT_EQ(c.lastMessage(), "A surface with the same name already exists");
        EXPECT_EQ(c.prompter.shown.back().title, "MESSAGE");
    }
    EXPECT_EQ(e.table().ElementCount, 1);
    // Copy keeps every field; Insert puts the new element before the shown one.
    c.prompter.values = {std::string("Wall2")};
    ASSERT_TRUE(e.copyElement());
    EXPECT_EQ(e.table().ElementData[2], e.table().ElementData[1]);
    c.prompter.values = {std::string("New")};
    ASSERT_TRUE(e.insertElement());
    EXPECT_EQ(e.elementItems(), (std::vector<std::string>{"1  | Wall1", "2  | New", "3  | Wall2"}));
    EXPECT_EQ(e.table().ElementData[2][1], "0");  // cleared: shape, x, y, z "0"
    EXPECT_EQ(e.table().ElementData[2][4], "0");
    // Delete asks; No, its default, keeps it.
    EXPECT_FALSE(e.deleteElement());
    EXPECT_EQ(c.lastMessage(), "Do you want to delete the surface 2  | New  ?");
    c.prompter.answers = {Answer::Yes};
    EXPECT_TRUE(e.deleteElement());
    EXPECT_EQ(e.elementItems(), (std::vector<std::string>{"1  | Wall1", "2  | Wall2"}));
}

// Each range of the validation: the line it gives, in the number form of the
// front end (a blank for the sign, no zero before the point).
TEST(ElementEditor, ValidationLinesOfEachRange) {
    struct Change {
        const char* box;
        const char* text;
        const char* line;
    };
    const std::vector<Change> changes = {
        {"Zenith", "180.5", "Zenith must be a value (-180 -  180)"},
        {"Zenith", "abc", "Zenith must be a value (-180 -  180)"},
        {"Azimuth", "-361", "Azimuth must be a value (-360 -  360)"},
        {"X", "1e5", "X must be a value (-999999 -  999999)"},
        {"A", "0", "A must be a value ( 0 -  999999)"},
        {"B", "", "B must be a value ( 0 -  999999)"},
        {"M_AbsF", "101", "Absorptance must be a value ( 0 -  100)"},
        {"M_EmmB", "0", "Emittance must be a value ( 1 -  100)"},
        {"Leakage", "10.01", "Leakage flow must be a value ( 0 -  10) with max two decimals."},
        {"Leakage", "1.234", "Leakage flow must be a value ( 0 -  10) with max two decimals."},
        {"Leakage", "-1", "Leakage flow must be a value ( 0 -  10) with max two decimals."},
    };
    for (const Change& ch : changes) {
        Case c;
        ElementEditor e(c.state, c.prompter);
        ASSERT_TRUE(e.open());
        makeWall(c, e, "W");
        ASSERT_TRUE(e.checkElement().ok) << c.lastMessage();
        e.editBox(ch.box, ch.text);
        const CheckResult r = e.checkElement();
        EXPECT_FALSE(r.ok) << ch.box << " " << ch.text;
        EXPECT_EQ(r.message, std::string(ch.line) + "\r") << ch.box << " " << ch.text;
        EXPECT_EQ(r.focus, ch.box);
        EXPECT_EQ(c.prompter.shown.back().title, "Surface form check");
    }
    // Passing edges: a zenith of -180, a leakage flow of 10 and of "1.".
    Case c;
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    makeWall(c, e, "W");
    for (const std::pair<const char*, const char*>& ok : {std::pair{"Zenith", "-180"},
                                                          {"Leakage", "10"},
                                                          {"Leakage", "1."},
                                                          {"M_EmmF", "0"},
                                                          {"A", "0.005"}}) {
        e.editBox(ok.first, ok.second);
        EXPECT_TRUE(e.checkElement().ok) << ok.first << " " << ok.second << ": " << c.lastMessage();
    }
    // Several failures: one line each, in check order, focus on the first.
    e.editBox("Azimuth", "x");
    e.editBox("B", "-2");
    const CheckResult several = e.checkElement();
    EXPECT_EQ(several.message,
              "Azimuth must be a value (-360 -  360)\rB must be a value ( 0 -  999999)\r");
    EXPECT_EQ(several.focus, "Azimuth");
}

TEST(ElementEditor, FacingRulesShapesAndWhatTheGeometryProgramRefuses) {
    struct Setup {
        const char* what;
        int shape, front, back;  // list positions
        bool screen;
        std::map<std::string, std::string> boxes;
        std::string line;  // "" = passes
    };
    const std::vector<Setup> setups = {
        {"zone 3 to zone 3", 0, 5, 4, false, {}, "Front and back facing may not be the same"},
        {"screen outdoor - outdoor", 0, 2, 1, true, {}, ""},
        {"screen outdoor - zone 2",
         0,
         2,
         3,
         true,
         {},
         "Shading screen not permitted between outdoor and indoor volumes "},
        {"screen zone 1 - zone 2",
         0,
         3,
         3,
         true,
         {},
         "Front and back facing may not face internal volumes when shading screen (except 'Outdoor "
         "- Outdoor')"},
        {"screen on shape 3",
         2,
         2,
         1,
         true,
         {{"C", "0.5"}, {"D", "0.5"}, {"E", "1"}, {"F", "1"}},
         "Shading screen can not be in combinaton with shape 3 "},
        {"ground - outdoor",
         0,
         1,
         1,
         false,
         {},
         "Back facing may be Outdoor only when front facing is Outdoor too"},
        {"four sides, B of 0",
         3,
         2,
         2,
         false,
         {{"C", "1"}, {"E", "1"}, {"B", "0"}},
         "B must be a value ( 0 -  999999)"},
        // Above 0, but written as 0.00 into the prepared geometry.
        {"rectangle, A of 0.004",
         0,
         2,
         2,
         false,
         {{"A", "0.004"}},
         "A must be a value ( 0 -  999999)"},
        {"triangle, C of 0.001",
         1,
         2,
         2,
         false,
         {{"C", "0.001"}},
         "C must be a value ( 0 -  999999)"},
        {"hole 3: E near B",
         2,
         2,
         2,
         false,
         {{"B", "3"}, {"C", "0.5"}, {"D", "0.5"}, {"E", "2.995"}, {"F", "1"}},
         "B - E must be >=  .01"},
        {"hole 3: E inside",
         2,
         2,
         2,
         false,
         {{"B", "3"}, {"C", "0.5"}, {"D", "0.5"}, {"E", "2.99"}, {"F", "1"}},
         "A  window (hole) must be selected"},
        {"hole 3: C = E",
         2,
         2,
         2,
         false,
         {{"C", "1"}, {"D", "0.5"}, {"E", "1"}, {"F", "1"}},
         "C must be < E "},
        {"hole 3: C too small",
         2,
         2,
         2,
         false,
         {{"C", "0.009"}, {"D", "0.5"}, {"E", "1"}, {"F", "1"}},
         "C must be a value ( .01 -  999999)"},
        {"five sides, E = F", 4, 2, 2, false, {{"E", "2"}, {"F", "2"}}, "F - E must be >  0"},
    };
    for (const Setup& s : setups) {
        Case c;
        ElementEditor e(c.state, c.prompter);
        ASSERT_TRUE(e.open());
        makeWall(c, e, "W");
        e.choose("Shape", s.shape);
        e.choose("front", s.front);
        e.choose("back", s.back);
        if (s.screen) e.choose("M_Wall", 1);
        for (const auto& [box, text] : s.boxes) e.editBox(box, text);
        const CheckResult r = e.checkElement();
        if (s.line.empty()) {
            EXPECT_TRUE(r.ok) << s.what << ": " << r.message;
        } else {
            EXPECT_NE(r.message.find(s.line + "\r"), std::string::npos)
                << s.what << ": " << r.message;
        }
    }
}

// Which fields take input by shape and construction, and what a choice
// resets (and stores) on the way.
TEST(ElementEditor, FieldEnablingByShapeAndConstruction) {
    Case c;
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    makeWall(c, e, "W");
    e.editBox("C", "7");
    struct Shape {
        int index;
        std::string enabled;  // the dimension boxes that take input
        bool hole;
    };
    for (const Shape& s : {Shape{0, "AB", false}, Shape{1, "ABC", false}, Shape{2, "ABCDEF", true},
                           Shape{3, "ABCDE", false}, Shape{4, "ABCDEF", false}}) {
        e.choose("Shape", s.index);
        for (const char* d : {"A", "B", "C", "D", "E", "F"})
            EXPECT_EQ(e.box(d).enabled, s.enabled.find(d) != std::string::npos)
                << s.index << " " << d;
        EXPECT_EQ(e.frameEnabled("HoleWallFrame"), s.hole) << s.index;
        EXPECT_EQ(e.frameEnabled("HoleWinFrame"), s.hole) << s.index;
    }
    EXPECT_EQ(e.table().ElementData[1][11], "7");  // a hidden dimension keeps its value
    // A hole window: the hole wall goes off and its optics are reset.
    e.choose("Shape", 2);
    EXPECT_TRUE(e.choice("H_Wall").enabled && e.choice("H_Wind").enabled);
    EXPECT_FALSE(e.box("H_AbsB").enabled);
    e.choose("H_Wind", indexOf(e, "H_Wind", "1"));
    EXPECT_FALSE(e.frameEnabled("HoleWallFrame"));
    EXPECT_TRUE(e.choice("H_MovIns").enabled);
    e.choose("H_MovIns", indexOf(e, "H_MovIns", "5"));
    EXPECT_EQ(e.table().ElementData[1][28], "5");
    // Another window type resets the curtain; leaving the hole shape resets all.
    e.choose("H_Wind", indexOf(e, "H_Wind", "2"));
    EXPECT_EQ(e.table().ElementData[1][28], "");
    e.choose("Shape", 0);
    for (int k : {22, 27, 28}) EXPECT_EQ(e.table().ElementData[1][static_cast<size_t>(k)], "") << k;
    EXPECT_EQ(e.table().ElementData[1][23], "70");
    EXPECT_EQ(e.table().ElementData[1][25], "87");

    // The shading screen: its captions and defaults; a wall brings its own back.
    e.choose("front", 2);
    e.choose("back", 1);
    e.choose("M_Wall", 1);
    EXPECT_EQ(e.caption("Label22"), "Absorptance:");
    EXPECT_EQ(e.caption("Label23"), " % Trans:");
    EXPECT_EQ(e.box("M_AbsB").text, "20");
    EXPECT_EQ(e.box("Leakage").text, "0");
    EXPECT_FALSE(e.frameEnabled("MainWinFrame"));
    e.choose("M_Wall", indexOf(e, "M_Wall", "2"));
    EXPECT_EQ(e.caption("Label22"), "Absorptance front:");
    EXPECT_EQ(e.box("M_AbsB").text, "70");
    // A main window: the wall and its optics go off, the curtain can be chosen.
    e.choose("M_Wall", 0);
    EXPECT_TRUE(e.choice("M_Wind").enabled);
    EXPECT_FALSE(e.box("M_AbsB").enabled);
    e.choose("M_Wind", indexOf(e, "M_Wind", "1"));
    EXPECT_FALSE(e.frameEnabled("MainWallFrame"));
    EXPECT_TRUE(e.choice("M_MovIns").enabled);
    EXPECT_EQ(e.table().ElementData[1][15], "");
    EXPECT_EQ(e.table().ElementData[1][16], "70");
    // The front on the ground: no front optics.
    e.choose("M_Wind", 0);
    e.choose("M_Wall", indexOf(e, "M_Wall", "1"));
    e.choose("front", 1);
    EXPECT_FALSE(e.box("M_AbsF").enabled);
    EXPECT_FALSE(e.box("M_EmmF").enabled);
    EXPECT_TRUE(e.box("M_AbsB").enabled);
}

TEST(ElementEditor, LeakageDefaultsFollowTheSides) {
    struct Sides {
        int front, back;  // codes
        bool chooseBackLast;
        int mode;
        bool shown;
        const char* value;
    };
    const std::vector<Sides> table = {
        {-1, 1, false, kLeakageFlowMode, true, "0"}, {-1, 1, true, kLeakageFlowMode, true, "0"},
        {-1, 0, false, kLeakageFlowMode, true, "0"}, {-1, 0, true, kLeakageFlowMode, true, "1"},
        {0, 1, false, kLeakageFlowMode, true, "1"},  {0, 0, true, kLeakageFlowMode, false, "1"},
        {1, 2, false, kLeakageAreaMode, true, "0"},  {1, 0, true, kLeakageFlowMode, false, "1"},
    };
    for (const Sides& s : table) {
        Case c;
        ElementEditor e(c.state, c.prompter);
        ASSERT_TRUE(e.open());
        makeWall(c, e, "W");
        if (s.chooseBackLast) {
            e.choose("front", s.front + 2);
            e.choose("back", s.back + 1);
        } else {
            e.choose("back", s.back + 1);
            e.choose("front", s.front + 2);
        }
        const std::string what = std::to_string(s.front) + "/" + std::to_string(s.back);
        EXPECT_EQ(c.state.LeakageMode, s.mode) << what;
        EXPECT_EQ(e.leakageVisible(), s.shown) << what;
        EXPECT_EQ(e.table().ElementData[1][29], s.value) << what;
        EXPECT_EQ(e.caption("LeakP"), s.mode == kLeakageFlowMode ? "l/sm2" : "m2") << what;
        EXPECT_EQ(e.assignVisible(), s.mode == kLeakageFlowMode && s.shown) << what;
    }
    // Leaving an empty box stores the default of the mode.
    Case c;
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    makeWall(c, e, "W");
    e.editBox("Leakage", "");
    e.leaveBox("Leakage");
    EXPECT_EQ(e.table().ElementData[1][29], "1");
    for (const auto& [text, ok] : std::vector<std::pair<const char*, bool>>{{"12", true},
                                                                            {"1.5", true},
                                                                            {"1.25", true},
                                                                            {"1.", true},
                                                                            {"1.255", false},
                                                                            {".125", false}})
        EXPECT_EQ(HasMaxTwoDecimals(text), ok) << text;
}

// The leakage area of an element between zones may reach its area; the area
// of a polygon whose corners run clockwise counts the same.
TEST(ElementEditor, LeakageAreaUpToTheElementsArea) {
    Case c;
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    makeWall(c, e, "W");
    e.choose("front", 3);  // Volume 1
    e.choose("back", 3);   // Volume 2
    EXPECT_EQ(c.state.LeakageMode, kLeakageAreaMode);
    e.editBox("Leakage", "10");
    EXPECT_TRUE(e.checkElement().ok) << c.lastMessage();  // 4 x 2.5
    e.editBox("Leakage", "10.5");
    EXPECT_EQ(e.checkElement().message, "Leakage area must be a value ( 0 -  10)\r");
    // Triangle (0,0), (A,0), (B,C) with C below zero runs clockwise.
    e.choose("Shape", 1);
    e.editBox("A", "4");
    e.editBox("B", "2");
    e.editBox("C", "-3");
    EXPECT_DOUBLE_EQ(e.elementArea(), 6.0);
}

TEST(ElementEditor, AssignGivesTheFlowToEveryElementButFloorsAndInnerWalls) {
    Case c;
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    struct El {
        const char* name;
        int front, back;
        const char* zenith;
    };
    for (const El& el : {El{"Wall", 0, 1, "90"}, El{"Roof", 0, 1, "0"}, El{"Floor", -1, 1, "180"},
                         El{"UpperFl", 1, 2, "-180"}, El{"Inner", 1, 2, "90"}}) {
        makeWall(c, e, el.name);
        e.choose("front", el.front + 2);
        e.choose("back", el.back + 1);
        e.editBox("Zenith", el.zenith);
        if (el.front > 0 && el.back > 0) e.editBox("Leakage", "0");
    }
    ASSERT_TRUE(e.select(0)) << c.lastMessage();
    e.editBox("Leakage", "0.75");
    ASSERT_TRUE(e.assignLeakage());
    auto leak = [&](int slot) {
        return e.table().ElementData[static_cast<size_t>(slot)][kFieldLeakage];
    };
    EXPECT_EQ(leak(1), "0.75");
    EXPECT_EQ(leak(2), "0.75");  // a roof with the outdoors in front
    EXPECT_NE(leak(3), "0.75");  // a floor on the ground
    EXPECT_NE(leak(4), "0.75");  // a floor between two zones
    EXPECT_NE(leak(5), "0.75");  // a wall between two zones
    EXPECT_EQ(c.lastMessage(), "The leakage flow 0.75 l/sm2 is given to: Wall, Roof");
    e.setExcludeFloors(false);
    EXPECT_EQ(e.caption("Label45"),
              "Assign value for leakage flow to all building elements including floors");
    ASSERT_TRUE(e.assignLeakage());
    EXPECT_EQ(leak(3), "0.75");
    EXPECT_NE(leak(5), "0.75");
    // A refused value changes nothing.
    e.editBox("Leakage", "2.555");
    EXPECT_FALSE(e.assignLeakage());
    EXPECT_EQ(c.lastMessage(), "Leakage flow must be a value ( 0 -  10) with max two decimals.\r");
    EXPECT_EQ(leak(2), "0.75");
}

TEST(ElementEditor, CountOfSidesPerZone) {
    Case c;
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    EXPECT_TRUE(e.countPerZone().empty());
    for (const auto& [name, front, back] : std::vector<std::tuple<const char*, int, int>>{
             {"Floor", -1, 1}, {"Roof", 0, 1}, {"Wall", 1, 3}, {"Screen", 0, 0}}) {
        makeWall(c, e, name);
        e.choose("front", front + 2);
        e.choose("back", back + 1);
    }
    std::vector<std::pair<std::string, std::string>> rows;
    for (const ZoneCount& z : e.countPerZone()) rows.push_back({z.volume, z.number});
    EXPECT_EQ(rows,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Ground", " 1"}, {"Outdoors", " 1"}, {" 1", " 3"}, {" 2", " 0"}, {" 3", " 1"}}));
}

TEST(ElementEditor, OkWritesTheFileAndMarksTheFlagsCancelAsksAfterAnEdit) {
    Case c;
    {
        ElementEditor e(c.state, c.prompter);
        ASSERT_TRUE(e.open());
        EXPECT_TRUE(e.cancel());  // nothing changed: no question
        EXPECT_TRUE(c.prompter.shown.empty());
        makeWall(c, e, "Wall1");
        c.prompter.answers = {Answer::Cancel};
        EXPECT_FALSE(e.cancel());
        EXPECT_EQ(c.lastMessage(), "Surfaces\r\rDo you want to save changes ?");
        EXPECT_FALSE(fs::exists(c.caseDir / "SURFACE.INP"));
        ASSERT_TRUE(e.ok()) << c.lastMessage();
    }
    const std::string file = readFile(c.caseDir / "SURFACE.INP");
    // The azimuth was shown as 0 but never typed: its field stays empty.
    EXPECT_EQ(
        file.rfind(
            "Wall1\r\n\t0\r\n\t90\r\n\t\r\n\t0\r\n\t0\r\n\t0\r\n\t0\r\n\t1\r\n\t4\r\n\t2.5\r\n", 0),
        0u)
        << file;
    EXPECT_NE(file.find("\t1\r\n\t70\r\n\t70\r\n\t87\r\n\t87\r\n"), std::string::npos) << file;
    EXPECT_EQ(zomar::runner::readFlags(c.caseDir), "XXXXXX");
    // Opened again it shows the same element, and a missing wall is told,
    // shown as none and kept.
    writeFile(c.project / "WALLS.LIB", "2\tRoof\r\n");
    ElementEditor again(c.state, c.prompter);
    ASSERT_TRUE(again.open());
    EXPECT_NE(c.lastMessage().find("The wall 1 of element Wall1 is not in WALLS.LIB"),
              std::string::npos)
        << c.lastMessage();
    EXPECT_EQ(again.choice("M_Wall").index, 0);
    EXPECT_EQ(again.table().ElementData[1][15], "1");
}

// Opened and closed with OK at once, the file is written as it was: the
// fields that the groups of the first element disable as it is shown (the
// wall of a hole that holds a window, the hole of a rectangle, the wall of a
// main window) keep what the file holds, blank or not, though the form
// shows its reset values in them.
TEST(ElementEditor, OpenedAndClosedWithOkTheFirstElementKeepsItsDisabledFields) {
    using F = std::vector<std::string>;
    struct Row {
        const char* what;
        F fields;  // 1 to 29
    };
    const F wallOf1 = {"0", "90", "0", "0", "0", "0", "0", "1", "4", "2.5", "", "", "", "", "1"};
    auto with = [](F head, const F& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Row rows[] = {
        {"a window in the hole, the hole's optics blank",
         {"2",  "90", "0",  "0",  "0", "0", "0", "1", "5", "2.7", "0.8", "1.7", "2.1", "3.3", "1",
          "70", "40", "90", "90", "",  "",  "",  "",  "",  "",    "",    "1",   "3",   "0.5"}},
        {"a rectangle, its hole's fields blank",
         with(wallOf1, {"70", "40", "90", "90", "", "", "", "", "", "", "", "", "", "1"})},
        {"a rectangle, its hole's fields as an older shape left them",
         with(wallOf1, {"70", "40", "90", "90", "", "", "2", "50", "50", "80", "80", "", "", "1"})},
        {"a main window, the wall's optics blank",
         {"0", "90", "0", "0", "0", "0", "0", "1", "1.2", "1.2", "", "", "", "", "",
          "",  "",   "",  "",  "1", "3", "",  "",  "",    "",    "", "", "", "1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Case c;
        std::string text = "First\r\n";
        for (const std::string& field : r.fields) text += "\t" + field + "\r\n";
        writeFile(c.caseDir / "SURFACE.INP", text);
        ElementEditor e(c.state, c.prompter);
        ASSERT_TRUE(e.open()) << c.lastMessage();
        EXPECT_FALSE(e.modified());
        ASSERT_TRUE(e.ok()) << c.lastMessage();
        EXPECT_EQ(readFile(c.caseDir / "SURFACE.INP"), text);
    }
}

TEST(ElementEditor, FilesItCannotUseAreRefusedAndMoreThan100ElementsAreTold) {
    Case c;
    // An element file in the version-1.2 form (29 lines per element).
    std::string old = "Wall\r\n";
    for (int k = 1; k <= 28; ++k) old += "\t0\r\n";
    writeFile(c.caseDir / "SURFACE.INP", old + old);
    {
        ElementEditor e(c.state, c.prompter);
        EXPECT_FALSE(e.open());
        EXPECT_NE(c.lastMessage().find("version 1.2"), std::string::npos);
        EXPECT_NE(c.lastMessage().find("Conversion v1.2 to V2.0"), std::string::npos);
    }
    EXPECT_EQ(readFile(c.caseDir / "SURFACE.INP"), old + old);
    // A file of version 2.0 whose line ends became CR alone, and one whose
    // first name was emptied: named at the damaged line, not called old,
    // and not opened, so that OK cannot write the misread elements.
    std::string current = "Wall\r\n";
    for (int k = 1; k <= 29; ++k) current += "\t0\r\n";
    std::string crOnly = current + current;
    for (std::size_t at; (at = crOnly.find("\r\n")) != std::string::npos;) crOnly.erase(at + 1, 1);
    const std::pair<std::string, std::string> damaged[] = {
        {crOnly,
         "SURFACE.INP, line 1, element 1: a carriage return (0x0D) that no line feed follows"},
        {"\r\n" + current.substr(6) + current,
         "SURFACE.INP, line 1, element 1: the element's name is empty"}};
    for (const auto& [bytes, told] : damaged) {
        writeFile(c.caseDir / "SURFACE.INP", bytes);
        ElementEditor e(c.state, c.prompter);
        EXPECT_FALSE(e.open());
        EXPECT_EQ(c.lastMessage().find(told), 0u) << c.lastMessage();
        EXPECT_EQ(c.lastMessage().find("version 1.2"), std::string::npos);
        EXPECT_EQ(readFile(c.caseDir / "SURFACE.INP"), bytes);
    }
    // 101 elements: told at opening, asked before OK writes 100.
    std::string many;
    for (int i = 1; i <= 101; ++i) {
        many += "E" + std::to_string(i) + "\r\n";
        const char* f[29] = {"0", "90", "0", "0", "0", "0",  "0",  "1",  "4",  "2.5",
                             "",  "",   "",  "",  "1", "70", "70", "90", "90", "",
                             "",  "",   "",  "",  "",  "",   "",   "",   "1"};
        for (const char* v : f) many += std::string("\t") + v + "\r\n";
    }
    writeFile(c.caseDir / "SURFACE.INP", many);
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    EXPECT_NE(c.lastMessage().find("element 101 (E101)"), std::string::npos) << c.lastMessage();
    EXPECT_FALSE(e.commandEnabled("Command3D1"));  // 100 elements: no Add
    c.prompter.answers = {Answer::No};
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(readFile(c.caseDir / "SURFACE.INP"), many);
}

// The corner coordinates of the triangle (B), shape 4 (D) and shape 5 (C, D,
// F), and shape 3's hole ends (E, F), are numbers like X, Y and Z: 0 and
// negative values pass, a decimal comma or a text never reaches the
// prepared geometry as 2.00 or 0.00.
TEST(ElementEditor, CornerCoordinatesOfTheShapesAreNumbers) {
    struct Corner {
        int shape;
        std::map<std::string, std::string> boxes;
        const char* box;
        const char* text;
        bool passes;
    };
    const std::map<std::string, std::string> four = {{"C", "2"}, {"E", "2"}};
    const std::map<std::string, std::string> five = {
        {"C", "1"}, {"D", "0.5"}, {"E", "2"}, {"F", "3"}};
    const std::map<std::string, std::string> hole = {
        {"C", "0.5"}, {"D", "0.5"}, {"E", "1.5"}, {"F", "2"}};
    const std::vector<Corner> corners = {
        {1, {{"C", "2"}}, "B", "2,5", false},
        {1, {{"C", "2"}}, "B", "abc", false},
        {1, {{"C", "2"}}, "B", "-1.5", true},
        {1, {{"C", "2"}}, "B", "0", true},
        {1, {{"C", "2"}}, "B", "1000000", false},
        {3, four, "D", "2,5", false},
        {3, four, "D", "", false},
        {3, four, "D", "-0.5", true},
        {4, five, "C", "2,5", false},
        {4, five, "C", "x", false},
        {4, five, "C", "-1", true},
        {4, five, "D", "0,5", false},
        {4, five, "F", "3,5", false},
        {2, hole, "E", "1,5", false},
        {2, hole, "F", "2,0", false},
    };
    for (const Corner& k : corners) {
        Case c;
        ElementEditor e(c.state, c.prompter);
        ASSERT_TRUE(e.open());
        makeWall(c, e, "W");
        e.choose("Shape", k.shape);
        if (k.shape == 2) e.choose("H_Wind", indexOf(e, "H_Wind", "1"));
        for (const auto& [box, text] : k.boxes) e.editBox(box, text);
        e.editBox(k.box, k.text);
        const CheckResult r = e.checkElement();
        const std::string what = std::to_string(k.shape + 1) + " " + k.box + " \"" + k.text + "\"";
        // A number typed with a decimal comma is told to take a point.
        const bool comma = std::string(k.text).find(',') != std::string::npos;
        const std::string line = std::string(k.box) + " must be a value (-999999 -  999999)" +
                                 (comma ? " - use a decimal point, not a comma" : "") + "\r";
        if (k.passes) {
            EXPECT_TRUE(r.ok) << what << ": " << r.message;
        } else {
            EXPECT_NE(r.message.find(line), std::string::npos) << what << ": " << r.message;
            EXPECT_EQ(r.focus, k.box) << what;
        }
    }
}

// Moving through "0  | Shading screen" (as the arrow keys of the list do)
// stores no leakage: the box shows 0 for the screen and the element's own
// value again afterwards.
TEST(ElementEditor, PassingTheShadingScreenKeepsTheLeakage) {
    Case c;
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    makeWall(c, e, "W");
    e.editBox("Leakage", "0.6");
    for (const int index : {1, indexOf(e, "M_Wall", "2"), 1, indexOf(e, "M_Wall", "1")}) {
        e.choose("M_Wall", index);
        EXPECT_EQ(e.box("Leakage").text, index == 1 ? "0" : "0.6") << index;
        EXPECT_EQ(e.table().ElementData[1][kFieldLeakage], "0.6") << index;
    }
    EXPECT_TRUE(e.checkElement().ok) << c.lastMessage();
    ASSERT_TRUE(e.ok()) << c.lastMessage();
    EXPECT_NE(readFile(c.caseDir / "SURFACE.INP").find("\t0.6\r\n"), std::string::npos);
}

// A wall or window type that its library no longer holds is told once, by
// its key; the element keeps it, and leaving the element is not refused as
// if none were chosen.
TEST(ElementEditor, AKeyMissingFromItsLibraryIsToldOnceAndKept) {
    Case c;
    {
        ElementEditor e(c.state, c.prompter);
        ASSERT_TRUE(e.open());
        makeWall(c, e, "Wall1");
        makeWall(c, e, "Wall2");
        e.choose("M_Wall", 0);
        e.choose("M_Wind", indexOf(e, "M_Wind", "2"));
        ASSERT_TRUE(e.ok()) << c.lastMessage();
    }
    writeFile(c.project / "WALLS.LIB", "2\tRoof\r\n\t3\t50\r\n");
    writeFile(c.project / "WNDTP.LIB", "1\tDouble\t2\tG\tNo\t12\tAir\tG\tNo\r\n");
    c.prompter.shown.clear();
    ElementEditor e(c.state, c.prompter);
    ASSERT_TRUE(e.open());
    ASSERT_EQ(c.prompter.shown.size(), 1u);
    EXPECT_EQ(c.lastMessage(),
              "The wall 1 of element Wall1 is not in WALLS.LIB; the element keeps it until another "
              "is chosen.");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(e.select(1)) << c.lastMessage();
        ASSERT_TRUE(e.select(0)) << c.lastMessage();
    }
    std::vector<std::string> told;
    for (const auto& shown : c.prompter.shown) told.push_back(shown.text);
    EXPECT_EQ(told, (std::vector<std::string>{"The wall 1 of element Wall1 is not in WALLS.LIB; "
                                              "the element keeps it until another is chosen.",
                                              "The window type 2 of element Wall2 is not in "
                                              "WNDTP.LIB; the element keeps it until another "
                                              "is chosen."}));
    EXPECT_EQ(e.choice("M_Wall").index, 0);
    EXPECT_EQ(e.table().ElementData[1][kFieldMainWall], "1");
    // Choosing the blank item takes the wall away: now one must be chosen.
    e.choose("M_Wall", 0);
    EXPECT_EQ(e.checkElement().message.rfind("A wall (main) must be selected\r", 0), 0u)
        << c.lastMessage();
}

// OK replaces no SURFACE.INP that the user made read-only: the file is
// named, nothing is written, the editor stays open.
TEST(ElementEditor, OkRefusesAReadOnlyElementFile) {
    Case c;
    {
        ElementEditor e(c.state, c.prompter);
        ASSERT_TRUE(e.open());
        makeWall(c, e, "Wall1");
        ASSERT_TRUE(e.ok()) << c.lastMessage();
    }
    const fs::path file = c.caseDir / "SURFACE.INP";
    const std::string before = readFile(file);
    writeFile(c.caseDir / "THERMAL.INP", "------\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    platform::testing::giveToNormalUser(c.project);
    const platform::testing::ChildReport outcome =
        platform::testing::runAsNormalUser([&]() -> std::string {
            ElementEditor e(c.state, c.prompter);
            if (!e.open()) return "not opened: " + c.lastMessage();
            e.editBox("Zenith", "45");
            if (e.ok()) return "OK wrote over the read-only file";
            if (c.lastMessage() != "Cannot write " + file.string() + ": the file is read-only")
                return "told: " + c.lastMessage();
            if (!e.modified()) return "the edit was dropped";
            return {};
        });
    EXPECT_TRUE(outcome.ran) << outcome.text;
    EXPECT_EQ(outcome.text, "");
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(zomar::runner::readFlags(c.caseDir), "------");
}
