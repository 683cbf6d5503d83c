/*
 * Keeps the state of the form that edits a case's building elements: a working copy of the element
 * table, and the text, row and enabled flag of named controls. open() reads the table and the
 * library lists, show() fills the controls from one slot, and an edit goes into the table at once
 * through store(), before it is checked. checkElement() judges the controls when the user leaves
 * an element or presses OK, and save() writes the file. Slots count from 1 and current_ is 0 when
 * no element is shown. While showing_ is set store() writes nothing, so filling the form leaves
 * the element as it was.
 */
#include "frontend/geometry/element_editor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "frontend/model/case_inputs.h"
#include "frontend/model/libraries.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/runner/flags.h"
#include "frontend/shell/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::geometry {

namespace {

// The position in these two lists carries meaning: 0 and 1 are the front and back absorptance, 2
// and 3 the front and back emittance. Position k belongs to field 16 + k for the main part and 23
// + k for the hole, so the order must stay in step with boxFields().
const std::vector<std::string> kMainOptics = {"M_AbsF", "M_AbsB", "M_EmmF", "M_EmmB"};
const std::vector<std::string> kHoleOptics = {"H_AbsF", "H_AbsB", "H_EmmF", "H_EmmB"};
// Position k is stored in field 9 + k, and enableDimensions() opens the first few of them, so the
// order matters.
const std::vector<std::string> kDimensions = {"A", "B", "C", "D", "E", "F"};

// The field of each list; the sides are kept as codes (fields 7 and 8).
const std::map<std::string, int>& choiceFields() {
    // "front" and "back" are left out on purpose of storeChoice(), whose at() would throw for
    // them; choose() turns their rows into codes itself.
    static const std::map<std::string, int> fields = {
        {"Shape", 1},   {"M_Wall", 15}, {"M_Wind", 20},  {"M_MovIns", 21},
        {"H_Wall", 22}, {"H_Wind", 27}, {"H_MovIns", 28}};
    return fields;
}

// Keys compare as numbers when both are digit strings ("07" is wall 7).
bool sameKey(const std::string& a, const std::string& b) {
    // Two empty keys are equal, which is how an element without a wall, window or curtain finds
    // the blank first row of its list. Keys that are not both digits must match exactly after
    // trimming.
    const std::string x = platform::trimBlanks(a), y = platform::trimBlanks(b);
    if (!x.empty() && !y.empty() && IsDigitsOrEmpty(x) && IsDigitsOrEmpty(y))
        return LeadingNumber(x) == LeadingNumber(y);
    return x == y;
}

// The key is kept beside the text shown, so a chosen row gives its key without taking the line
// apart again.
ListItem item(const std::string& key, const std::string& name) {
    return {key, PadText(key, 3, "V") + "| " + name};
}

// A number of a box within LO..HI (above LO when ABOVE), read in single
// precision as the checks of the form read it.
bool inRange(const std::string& text, float lo, float hi, bool above = false) {
    // The value and the limits must have the same precision. As a float 0.1 is slightly larger
    // than as a double, so a double 0.1 compared with a float lower limit of 0.1 would be refused
    // although the user typed the limit itself.
    const std::string t = platform::trimBlanks(text);
    if (!IsNumberText(t)) return false;
    const float v = static_cast<float>(LeadingNumber(t));
    return (above ? v > lo : v >= lo) && v <= hi;
}

float value(const std::string& text) {
    return static_cast<float>(LeadingNumber(platform::trimBlanks(text)));
}

// HEAD must end with an open bracket, as in "Zenith must be a value (", because the closing one is
// added here.
std::string rangeLine(const std::string& head, float lo, float hi) {
    return head + SignedNumberText(lo) + " - " + SignedNumberText(hi) + ")";
}

// The same for a range of the editors' table.
bool inRange(const std::string& text, const ValueRange& r) {
    // Narrows the limits to float, so that this form and the one above judge the same text alike.
    return inRange(text, static_cast<float>(r.min), static_cast<float>(r.max), r.aboveMin);
}
std::string rangeLine(const std::string& head, const ValueRange& r) {
    return rangeLine(head, static_cast<float>(r.min), static_cast<float>(r.max));
}

}  // namespace

std::string ElementItemText(int slot, const std::string& name) {
    return PadText(std::to_string(slot), 3, "V") + "| " + name;
}

// Counts every character after the first point: "1.25" leaves 2 and passes, "1.250" leaves 3 and
// fails. A trailing blank counts too, so "1.25 " fails unless the caller trims it. A text without
// a point passes.
bool HasMaxTwoDecimals(const std::string& text) {
    const std::size_t p = text.find('.');
    return p == std::string::npos || text.size() - (p + 1) <= 2;
}

const std::map<std::string, int>& ElementEditor::boxFields() {
    // The constructor creates one box for each name here, and editBox() and leaveBox() look the
    // field up with at(), so a new box needs its entry in this table to exist and to be stored.
    static const std::map<std::string, int> fields = {
        {"Zenith", 2},  {"Azimuth", 3}, {"X", 4},       {"Y", 5},       {"Z", 6},
        {"A", 9},       {"B", 10},      {"C", 11},      {"D", 12},      {"E", 13},
        {"F", 14},      {"M_AbsF", 16}, {"M_AbsB", 17}, {"M_EmmF", 18}, {"M_EmmB", 19},
        {"H_AbsF", 23}, {"H_AbsB", 24}, {"H_EmmF", 25}, {"H_EmmB", 26}, {"Leakage", 29}};
    return fields;
}

const std::vector<std::string>& ElementEditor::shapeItems() {
    // The row, not the number in the text, is the code kept in field 1: "3 Rectangle with a hole"
    // is row 2 and is stored as "2". The shape tests below use the row.
    static const std::vector<std::string> items = {"1 Rectangle", "2 Triangle",
                                                   "3 Rectangle with a hole", "4 4-sided polyg.",
                                                   "5 5-sided polyg."};
    return items;
}

const std::vector<std::string>& ElementEditor::frontItems() {
    // The row is the side's code plus 2: Ground (-1) is row 1, Outdoor (0) row 2, Volume 1 row 3.
    // Row 0 means not chosen yet.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v{"", "Ground", "Outdoor"};
        for (int n = 1; n <= kMaxZones; ++n) v.push_back("Volume " + std::to_string(n));
        return v;
    }();
    return items;
}

const std::vector<std::string>& ElementEditor::backItems() {
    // There is no ground behind an element, so here the row is the code plus 1: Outdoor (0) is row
    // 1 and Volume 1 is row 2. show() and choose() rely on this difference from the front list.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v{"", "Outdoor"};
        for (int n = 1; n <= kMaxZones; ++n) v.push_back("Volume " + std::to_string(n));
        return v;
    }();
    return items;
}

ElementEditor::ElementEditor(AppState& state, Prompter& prompter)
    : state_(state), prompter_(prompter), table_(std::make_unique<ElementTable>()) {
    // All controls are entered here by name, since the accessors throw for a name that is not in
    // their table. A new list, frame or button must be added to these loops before it is used.
    for (const auto& [name, field] : boxFields()) boxes_[name] = {};
    for (const char* c :
         {"Shape", "front", "back", "M_Wall", "M_Wind", "M_MovIns", "H_Wall", "H_Wind", "H_MovIns"})
        choices_[c] = {};
    for (const char* f :
         {"Frame3D1", "MainWallFrame", "MainWinFrame", "HoleWallFrame", "HoleWinFrame"})
        frames_[f] = true;
    for (const char* c : {"Command3D1", "Command3D2", "Command3D3", "Command3D4", "Command3D5"})
        commands_[c] = true;
    captions_["Label22"] = "Absorptance front:";
    captions_["Label23"] = " %  back:";
    captions_["Label45"] =
        "Assign value for leakage flow to all building elements excluding floors";
    boxes_["Leakage"].text = " ";
    // The value -1 leaves the blank leakage text alone. The mode itself is kept in the shared
    // AppState, so creating an editor already sets it there to leakage flow.
    setLeakageMode(kLeakageFlowMode, false, -1);
}

// ---- state access ------------------------------------------------------------

namespace {

// The entry NAME of a control table; a name the form does not have is a fault
// of the caller.
template <typename Map>
auto& entry(Map& map, const std::string& name) {
    // Uses find() and not [], which would quietly add a new control for a misspelt name. The auto&
    // return type lets the same template serve the const and the changeable accessors.
    auto it = map.find(name);
    if (it == map.end()) throw std::out_of_range("the form has no control " + name);
    return it->second;
}

}  // namespace

BoxState& ElementEditor::boxRef(const std::string& name) {
    return entry(boxes_, name);
}
const BoxState& ElementEditor::box(const std::string& name) const {
    return entry(boxes_, name);
}
ChoiceState& ElementEditor::choiceRef(const std::string& name) {
    return entry(choices_, name);
}
const ChoiceState& ElementEditor::choice(const std::string& name) const {
    return entry(choices_, name);
}
const std::vector<ListItem>& ElementEditor::items(const std::string& listName) const {
    // One lasting empty list, so a reference can be returned for a list that has not been filled.
    static const std::vector<ListItem> none;
    auto it = lists_.find(listName);
    return it == lists_.end() ? none : it->second;
}
bool ElementEditor::frameEnabled(const std::string& frame) const {
    // An unknown frame throws here, and an unknown button does below, while an unknown label
    // merely gives an empty caption.
    return frames_.at(frame);
}
std::string ElementEditor::caption(const std::string& label) const {
    auto it = captions_.find(label);
    return it == captions_.end() ? std::string() : it->second;
}
bool ElementEditor::commandEnabled(const std::string& button) const {
    return commands_.at(button);
}

// Needs current_ to be at least 1; store() and screenCaptions() test that before they call it.
std::string& ElementEditor::fieldOf(int field) {
    return table_->ElementData[static_cast<size_t>(current_)][static_cast<size_t>(field)];
}

// The path by which a control's value reaches the shown element. The part... methods call it for
// their resets as well, so the same code clears fields after a user's choice but only changes the
// controls while show() runs.
void ElementEditor::store(int field, const std::string& value) {
    // The form filling its own controls stores nothing.
    if (showing_ || current_ < 1) return;
    // Stored without blanks, so that a box holding only blanks counts as an empty field.
    fieldOf(field) = platform::trimBlanks(value);
}

// Row 0, a row of -1 and a row past the end all give an empty key, so storing the result clears
// the field.
std::string ElementEditor::keyOf(const std::string& listName) const {
    const int index = choice(listName).index;
    const auto& list = items(listName);
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<size_t>(index)].key
               : std::string();
}

std::vector<std::string> ElementEditor::elementItems() const {
    std::vector<std::string> out;
    for (int i = 1; i <= table_->ElementCount; ++i) {
        const std::string name = platform::trimBlanks(table_->ElementNames[static_cast<size_t>(i)]);
        if (!name.empty()) out.push_back(ElementItemText(i, name));
    }
    return out;
}

// ---- opening -------------------------------------------------------------------

void ElementEditor::fillLists() {
    // A library that cannot be read is no reason to refuse the editor: the user is warned and the
    // list is built from whatever the read left in the structure.
    auto warnIfFailed = [this](const ReadResult& r) {
        if (r.failed())
            prompter_.message(kAppTitle,
                              ReadProblemText(r) + "\rThe list shows what could be read.",
                              Buttons::Ok, Icon::Warning);
    };
    // The blank first row stands for no choice. It makes row 0 mean "none" in each of the library
    // lists, which the resets and checks below depend on.
    std::vector<ListItem> walls{{"", ""}};
    auto wallLib = std::make_unique<WallsLib>();
    warnIfFailed(ReadWallsLib(state_.CurProjectDir, *wallLib));
    for (int w = 1; w <= wallLib->NumWalls; ++w) {
        // A wall without a name is left out but the others keep their library number: if wall 4
        // has no name, wall 5 moves up one row and still has key "5".
        const std::string name = platform::trimBlanks(wallLib->WallNames[static_cast<size_t>(w)]);
        if (!name.empty()) walls.push_back(item(std::to_string(w), name));
    }
    // The hole's list is taken before the shading screen is added, because a screen is offered for
    // the main part only. The screen then lands in row 1 of M_Wall with key "0", and the tests for
    // row 1 elsewhere mean exactly this entry.
    lists_["H_Wall"] = walls;
    walls.insert(walls.begin() + 1, item("0", "Shading screen"));
    lists_["M_Wall"] = walls;

    std::vector<ListItem> windows{{"", ""}};
    auto windowLib = std::make_unique<WndTp>();
    warnIfFailed(ReadWindowTypes(state_.CurProjectDir, *windowLib));
    for (int t = 1; t <= kMaxWindowTypes; ++t) {
        const std::string name = platform::trimBlanks(windowLib->cell[static_cast<size_t>(t)][1]);
        if (!name.empty()) windows.push_back(item(std::to_string(t), name));
    }
    lists_["M_Wind"] = lists_["H_Wind"] = windows;

    // A curtain is keyed by its number (field 1), as the elements, the
    // preparation and the curtain library know it.
    std::vector<ListItem> curtains{{"", ""}};
    auto curtainLib = std::make_unique<MoveInsLib>();
    warnIfFailed(ReadMoveInsLib(state_.CurProjectDir, *curtainLib));
    for (int r = 1; r <= curtainLib->NumMoveInsLib; ++r) {
        std::string key = platform::trimBlanks(curtainLib->number[static_cast<size_t>(r)]);
        // A curtain without a number is keyed by its place in the library. If two end up with the
        // same key, indexOfKey() shows the first of them.
        if (key.empty()) key = std::to_string(r);
        curtains.push_back(
            item(key, platform::trimBlanks(curtainLib->name[static_cast<size_t>(r)])));
    }
    lists_["M_MovIns"] = lists_["H_MovIns"] = curtains;
}

bool ElementEditor::open() {
    const fs::path file = platform::resolveFile(state_.CurCaseDir, kSurfaceFile);
    SurfaceFault fault;
    // The layout is judged before the records are read, so a file in the old form or with a
    // damaged line is refused while the working table is still untouched.
    const SurfaceLayout form = SurfaceFileLayout(state_.CurCaseDir, &fault);
    if (form == SurfaceLayout::Old) {
        prompter_.message(kAppTitle, OldFormSurfaceText(file), Buttons::Ok, Icon::Warning);
        return false;
    }
    // Its records would be read wrongly from the damaged line on, and OK
    // would write them so.
    if (form == SurfaceLayout::Damaged) {
        prompter_.message(kAppTitle,
                          SurfaceFaultText(fault) +
                              "\rThe editor does not open a damaged element file: mend the line "
                              "in a text editor first.",
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    const ReadResult read = ReadSurfaces(state_.CurCaseDir, *table_);
    if (read.outcome == ReadOutcome::Unreadable) {
        prompter_.message(kAppTitle, ReadProblemText(read), Buttons::Ok, Icon::Warning);
        return false;
    }
    if (read.outcome == ReadOutcome::Skipped) {
        // Remembered for ok(), which asks once more before it writes the shortened file.
        droppedElements_ = true;
        prompter_.message(kAppTitle,
                          ReadProblemText(read) +
                              "\rThe editor shows the first 100 elements; OK would write the "
                              "file without the others.",
                          Buttons::Ok, Icon::Warning);
    }
    // Must come before show(): with the lists still empty, indexOfKey() would report the keys of
    // the first element as missing from their libraries.
    fillLists();
    captions_["Label45"] =
        "Assign value for leakage flow to all building elements excluding floors";
    excludeFloors_ = true;
    if (table_->ElementCount == 0) {
        // With no element, the form is emptied and all its groups are switched off. The flag and
        // current_ = 0 each keep the resets made here out of the table.
        showing_ = true;
        current_ = 0;
        lists_["Shape"].clear();
        clearElementFields();
        setElementFieldsEnabled(false);
        partWall(false, false);
        partWindow(false, false);
        partWall(true, false);
        partWindow(true, false);
        showing_ = false;
    } else {
        show(1);
        // As the form loads, the groups of the first element are set as
        // showing sets them: a field they disable keeps what the file holds
        // (only the user's choices store their resets).
        showing_ = true;
        // This opens all six dimension boxes, so enableDimensions() must follow it to close those
        // the shape does not use.
        setElementFieldsEnabled(true);
        updateMainGroups();
        updateHoleGroups();
        enableDimensions();
        showing_ = false;
    }
    // Cleared after the form is filled, so that cancel() right after opening ends without a
    // question.
    modified_ = false;
    updateCommands();
    return true;
}

// ---- showing an element ----------------------------------------------------------

int ElementEditor::indexOfKey(const std::string& listName, const std::string& key,
                              const std::string& what) {
    // The first matching row wins. An empty key matches the blank row 0 and is not reported.
    const auto& list = items(listName);
    for (size_t i = 0; i < list.size(); ++i)
        if (sameKey(list[i].key, key)) return static_cast<int>(i);
    // A key its library no longer holds: told once, shown as none, kept in
    // the element until the user chooses another.
    const std::string element =
        platform::trimBlanks(table_->ElementNames[static_cast<size_t>(current_)]);
    // insert() says whether the combination is new, so going back and forth between elements does
    // not repeat the message. The list name is part of it: wall 12 missing from both the main part
    // and the hole is told once for each.
    if (toldMissing_.insert(element + "\t" + listName + "\t" + platform::trimBlanks(key)).second) {
        const char* library = listName == "M_Wind" || listName == "H_Wind"       ? "WNDTP.LIB"
                              : listName == "M_MovIns" || listName == "H_MovIns" ? "MOVEINS.LIB"
                                                                                 : "WALLS.LIB";
        prompter_.message(kAppTitle,
                          "The " + what + " " + platform::trimBlanks(key) + " of element " +
                              element + " is not in " + library +
                              "; the element keeps it until another is chosen.",
                          Buttons::Ok, Icon::Warning);
    }
    // Row 0 is only what the control shows; show() holds showing_ set, so the unknown key stays in
    // the table and holdsMissingKey() can still find it.
    return 0;
}

// Lets checkElement() tell two kinds of row 0 apart. An element with wall 12 and a library of 9
// walls shows the blank row but gives true here; once the user chooses the blank row the field is
// empty, this gives false and a wall is asked for.
bool ElementEditor::holdsMissingKey(const std::string& listName, int field) const {
    if (current_ < 1) return false;
    const std::string key = platform::trimBlanks(
        table_->ElementData[static_cast<size_t>(current_)][static_cast<size_t>(field)]);
    if (key.empty()) return false;
    for (const ListItem& i : items(listName))
        if (sameKey(i.key, key)) return false;
    return true;
}

void ElementEditor::show(int slot) {
    // Set before anything else and cleared at the very end: the groups below reset the controls
    // they disable, and without the flag those resets would erase fields of the element.
    showing_ = true;
    current_ = slot;
    lists_["Shape"] = {};
    for (const std::string& s : shapeItems()) lists_["Shape"].push_back({s, s});
    auto f = [&](int k) {
        return platform::trimBlanks(
            table_->ElementData[static_cast<size_t>(slot)][static_cast<size_t>(k)]);
    };
    // An empty field is shown with its usual value, but the table keeps it empty until the box is
    // edited or left.
    auto orDefault = [&](int k, const char* d) { return f(k).empty() ? std::string(d) : f(k); };
    // The groups come before the filling, since a group they switch off puts its own texts and
    // rows into the controls. The element's values written below then replace them.
    updateMainGroups();
    updateHoleGroups();
    clearElementFields();

    // Filled before screenCaptions() runs, which may replace it with 0 for a shading screen.
    boxRef("Leakage").text = f(29);
    // An empty shape field is shown as a rectangle. A code outside 0 to 4, such as 7, gives row
    // -1, and then no dimension box is open.
    const int shape = f(1).empty() ? 0 : LeadingInteger(f(1));
    choiceRef("Shape").index = shape >= 0 && shape <= 4 ? shape : -1;
    updateHoleGroups();
    enableDimensions();
    boxRef("Zenith").text = orDefault(2, "0");
    boxRef("Azimuth").text = orDefault(3, "0");
    boxRef("X").text = f(4);
    boxRef("Y").text = f(5);
    boxRef("Z").text = f(6);
    // These two labels hold the side codes as text: -1 ground, 0 outdoors, 1 and up a volume. The
    // leakage, radiation and checking code read the sides from here, not from the two lists.
    captions_["Label43"] = f(7);
    captions_["Label44"] = f(8);
    for (int k = 0; k < 6; ++k) boxRef(kDimensions[static_cast<size_t>(k)]).text = f(9 + k);
    // The wall row must be known before the texts below: both the captions and the default of
    // M_AbsB depend on it. For the screen in row 1 that box holds the transmittance and starts at
    // 20, otherwise at 70.
    choiceRef("M_Wall").index = indexOfKey("M_Wall", f(15), "wall");
    screenCaptions();
    boxRef("M_AbsF").text = orDefault(16, "70");
    boxRef("M_AbsB").text = orDefault(17, choiceRef("M_Wall").index == 1 ? "20" : "70");
    boxRef("M_EmmF").text = orDefault(18, "90");
    boxRef("M_EmmB").text = orDefault(19, "90");
    choiceRef("M_Wind").index = indexOfKey("M_Wind", f(20), "window type");
    choiceRef("M_MovIns").index = indexOfKey("M_MovIns", f(21), "curtain");
    choiceRef("H_Wall").index = indexOfKey("H_Wall", f(22), "wall");
    boxRef("H_AbsF").text = orDefault(23, "20");
    boxRef("H_AbsB").text = orDefault(24, "20");
    boxRef("H_EmmF").text = orDefault(25, "90");
    boxRef("H_EmmB").text = orDefault(26, "90");
    choiceRef("H_Wind").index = indexOfKey("H_Wind", f(27), "window type");
    choiceRef("H_MovIns").index = indexOfKey("H_MovIns", f(28), "curtain");
    // Comes after the group calls, because it reads whether they left the back boxes open.
    frontOptics();

    const std::string front = caption("Label43"), back = caption("Label44");
    // Turns the code back into its row: front -1 gives row 1 and front 3 gives row 5, while back 3
    // gives row 4.
    choiceRef("front").index = front.empty() ? 0 : LeadingInteger(front) + 2;
    choiceRef("back").index = back.empty() ? 0 : LeadingInteger(back) + 1;
    enableDimensions();
    // In this form it sets just the mode and what is visible; the leakage value read from the
    // element stays.
    leakageFromSides(true, false);
    title_ = "Building element (" +
             platform::trimBlanks(table_->ElementNames[static_cast<size_t>(slot)]) + ")";
    showing_ = false;
}

// Changes the controls but not the table. show() replaces all these values with those of its
// element, so they stay visible only when no element is left.
void ElementEditor::clearElementFields() {
    for (const char* b : {"Zenith", "Azimuth", "A", "B", "C", "D", "E", "F"})
        boxRef(b).text.clear();
    for (const char* b : {"X", "Y", "Z"}) boxRef(b).text = "0";
    for (const char* b : {"M_AbsF", "M_AbsB", "H_AbsF", "H_AbsB"}) boxRef(b).text = "70";
    for (const char* b : {"M_EmmF", "M_EmmB", "H_EmmF", "H_EmmB"}) boxRef(b).text = "87";
    boxRef("Leakage").text = "0";
    captions_["Label43"].clear();
    captions_["Label44"].clear();
    choiceRef("front").index = 0;
    choiceRef("back").index = 0;
}

// Switching on opens all six dimensions whatever the shape, so the caller has to run
// enableDimensions() afterwards. Switching off also closes Frame3D1, which makes checkElement()
// pass over the position, side and dimension checks. The leakage box is opened here but not
// closed.
void ElementEditor::setElementFieldsEnabled(bool on) {
    frames_["Frame3D1"] = on;
    choiceRef("Shape").enabled = on;
    choiceRef("front").enabled = on;
    choiceRef("back").enabled = on;
    for (const char* b : {"Zenith", "Azimuth", "X", "Y", "Z"}) boxRef(b).enabled = on;
    for (const std::string& d : kDimensions) boxRef(d).enabled = on;
    if (on) boxRef("Leakage").enabled = true;
}

// ---- enabling by shape, sides and constructions --------------------------------------

void ElementEditor::enableDimensions() {
    // The number of boxes for each shape row: a rectangle uses A and B, a triangle A to C, the
    // rectangle with a hole A to F, and so on. It must agree with the boxes checkElement() tests
    // for the same shape. Row -1 uses none.
    static const std::vector<int> used = {2, 3, 6, 5, 6};
    const int shape = choice("Shape").index;
    const int n = shape >= 0 && shape < 5 ? used[static_cast<size_t>(shape)] : 0;
    for (int k = 0; k < 6; ++k) boxRef(kDimensions[static_cast<size_t>(k)]).enabled = k < n;
}

void ElementEditor::partRadProps(bool hole, bool on) {
    const auto& names = hole ? kHoleOptics : kMainOptics;
    const int first = hole ? 23 : 16;
    if (!on) {
        // The values a closed group falls back to, in the order of the name lists. Each is stored
        // too, so closing the group after a user's choice overwrites what was typed before.
        const char* values[] = {"70", "70", "87", "87"};
        for (int k = 0; k < 4; ++k) {
            boxRef(names[static_cast<size_t>(k)]).text = values[k];
            store(first + k, values[k]);
            boxRef(names[static_cast<size_t>(k)]).enabled = false;
        }
        return;
    }
    // All four open first, then the front pair closes again when the front is the ground or not
    // chosen; the back pair does not depend on the sides.
    for (const std::string& n : names) boxRef(n).enabled = true;
    const std::string front = platform::trimBlanks(caption("Label43"));
    if (front == "-1" || front.empty()) {
        boxRef(names[0]).enabled = false;
        boxRef(names[2]).enabled = false;
    }
}

void ElementEditor::partWall(bool hole, bool on) {
    const std::string list = hole ? "H_Wall" : "M_Wall";
    if (!on) {
        choiceRef(list).index = 0;
        // Emptying the field is what keeps a part from having a wall and a window at once: opening
        // one of the groups closes the other through this path.
        store(hole ? 22 : 15, "");
        choiceRef(list).enabled = false;
        partRadProps(hole, false);
        frames_[hole ? "HoleWallFrame" : "MainWallFrame"] = false;
        // The main list may just have left the shading screen, so captions and leakage have to
        // follow.
        if (!hole) screenCaptions();
        return;
    }
    choiceRef(list).enabled = true;
    partRadProps(hole, true);
    frames_[hole ? "HoleWallFrame" : "MainWallFrame"] = true;
}

void ElementEditor::partCurtain(bool hole, bool on) {
    const std::string list = hole ? "H_MovIns" : "M_MovIns";
    if (!on) {
        choiceRef(list).index = 0;
        store(hole ? 28 : 21, "");
        choiceRef(list).enabled = false;
        return;
    }
    choiceRef(list).enabled = true;
}

void ElementEditor::partWindow(bool hole, bool on) {
    const std::string list = hole ? "H_Wind" : "M_Wind";
    if (!on) {
        choiceRef(list).index = 0;
        store(hole ? 27 : 20, "");
        choiceRef(list).enabled = false;
        // A curtain belongs to a window, so closing the window group drops the curtain as well.
        partCurtain(hole, false);
        frames_[hole ? "HoleWinFrame" : "MainWinFrame"] = false;
        return;
    }
    choiceRef(list).enabled = true;
    partCurtain(hole, true);
    frames_[hole ? "HoleWinFrame" : "MainWinFrame"] = true;
}

// Decides from the stored fields 15 and 20, so a choice must be stored before this is called. The
// fields are read again at each test: after a user's choice an existing wall wins, as closing the
// window group has emptied field 20 by the second test. While the form is being filled nothing is
// stored, so for an element holding both the second test also applies and the window group is the
// one left open.
void ElementEditor::updateMainGroups() {
    if (current_ < 1) return;
    auto key = [&](int k) {
        return platform::trimBlanks(
            table_->ElementData[static_cast<size_t>(current_)][static_cast<size_t>(k)]);
    };
    if (!key(15).empty()) {
        partWall(false, true);
        partWindow(false, false);
    }
    if (!key(20).empty()) {
        partWindow(false, true);
        partWall(false, false);
    }
    if (key(15).empty() && key(20).empty()) partUndecided(false);
}

// Neither a wall nor a window chosen: either can be chosen, nothing else.
void ElementEditor::partUndecided(bool hole) {
    // The order counts. Opening the window group opens its curtain, and opening the wall group
    // opens its radiation properties, so each is closed again right after. Both frames stay on, so
    // checkElement() reports a missing wall and a missing window until one is chosen.
    partWindow(hole, true);
    partCurtain(hole, false);
    partWall(hole, true);
    partRadProps(hole, false);
}

void ElementEditor::updateHoleGroups() {
    if (current_ < 1) return;
    auto key = [&](int k) {
        return platform::trimBlanks(
            table_->ElementData[static_cast<size_t>(current_)][static_cast<size_t>(k)]);
    };
    // Code 2 is the rectangle with a hole. When the user changes to another shape, these calls
    // also empty the hole's wall, window and curtain fields in the table.
    if (key(1) != "2") {
        partWall(true, false);
        partWindow(true, false);
        return;
    }
    partWall(true, true);
    partRadProps(true, true);
    partWindow(true, true);
    partCurtain(true, true);
    if (!key(22).empty()) {
        partRadProps(true, true);
        partWindow(true, false);
    }
    // The frame is already off if a wall was found above, so for a hole holding both the wall
    // wins, even while the form is being filled and field 27 cannot be emptied.
    if (frames_["HoleWinFrame"] && !key(27).empty()) {
        partCurtain(true, true);
        partWall(true, false);
    }
    if (key(22).empty() && key(27).empty()) partUndecided(true);
}

// The front boxes of a part take input while its radiation properties do,
// unless the front is the ground (or not chosen): no sun or long-wave
// exchange reaches that face.
void ElementEditor::frontOptics() {
    const std::string front = platform::trimBlanks(caption("Label43"));
    const bool faces = !(front == "-1" || front.empty());
    for (const bool hole : {false, true}) {
        const auto& names = hole ? kHoleOptics : kMainOptics;
        // The back box stands for the whole group. The front box cannot, because it may be closed
        // just on account of an earlier front side.
        const bool group = box(names[1]).enabled;
        boxRef(names[0]).enabled = faces && group;
        boxRef(names[2]).enabled = faces && group;
    }
}

void ElementEditor::screenCaptions() {
    // The caption serves as the memory of the previous choice and must be read before it is
    // replaced. The stored leakage comes back only when the form changes from a screen to
    // something else.
    const bool wasScreen = caption("Label22") == "Absorptance:";
    if (choice("M_Wall").index == 1) {
        captions_["Label22"] = "Absorptance:";
        captions_["Label23"] = " % Trans:";
        // A screen shows no leakage; the element keeps what it holds, so
        // passing the screen on the way to another wall changes nothing.
        boxRef("Leakage").text = "0";
    } else {
        captions_["Label22"] = "Absorptance front:";
        captions_["Label23"] = " %  back:";
        if (wasScreen && current_ >= 1)
            boxRef("Leakage").text = platform::trimBlanks(fieldOf(kFieldLeakage));
    }
}

void ElementEditor::setLeakageMode(int mode, bool visible, int value) {
    // An unknown mode changes nothing. VALUE is shown and stored when it is 0 or more; a negative
    // one leaves both the text and the element alone.
    if (mode != kLeakageFlowMode && mode != kLeakageAreaMode) return;
    state_.LeakageMode = mode;
    leakageVisible_ = visible;
    if (value >= 0) {
        boxRef("Leakage").text = std::to_string(value);
        store(29, std::to_string(value));
    }
    captions_["Leak"] = mode == kLeakageFlowMode ? "Leakage flow at dP = 50 Pa" : "Leakage area";
    captions_["LeakP"] = mode == kLeakageFlowMode ? "l/sm2" : "m2";
    // Leakage can be assigned to many elements as a flow only, since an area depends on the size
    // of the single element.
    assignVisible_ = mode == kLeakageFlowMode && visible;
}

void ElementEditor::leakageFromSides(bool forShow, bool fromBack) {
    const double front = LeadingNumber(platform::trimBlanks(caption("Label43")));
    const double back = LeadingNumber(platform::trimBlanks(caption("Label44")));
    if (forShow) {
        // A volume behind the outdoors or the ground takes a flow (front -1, back 2), two volumes
        // take an area (front 1, back 2), and other pairs hide the leakage. Each branch passes -1,
        // so showing does not alter the value.
        if (back > 0 && front <= 0)
            setLeakageMode(kLeakageFlowMode, true, -1);
        else if (front > 0 && back > 0)
            setLeakageMode(kLeakageAreaMode, true, -1);
        else
            setLeakageMode(kLeakageFlowMode, false, -1);
        return;
    }
    // A new side brings the leakage default of the sides it joins.
    setLeakageMode(kLeakageFlowMode, true, 1);
    // The calls here correct the default of 1 in turn and the last one wins: front 0 with back 3
    // keeps a flow of 1, front -1 with back 3 gets a flow of 0, front 1 with back 2 an area of 0.
    // Choosing the ground as front gives 0 at once, but a change of the back does so only when it
    // is a volume.
    if (front == -1 && (!fromBack || back > 0))
        setLeakageMode(kLeakageFlowMode, true, 0);
    else if (front > 0 && back > 0)
        setLeakageMode(kLeakageAreaMode, true, 0);
    if (front == 0 && back == 0) setLeakageMode(kLeakageFlowMode, false, 1);
    if (front > 0 && back == 0) setLeakageMode(kLeakageFlowMode, false, 1);
}

// ---- the user's edits -------------------------------------------------------------

void ElementEditor::editBox(const std::string& name, const std::string& text) {
    // Text is taken as typed, valid or not. The box keeps its blanks while the table gets the
    // trimmed text.
    boxRef(name).text = text;
    modified_ = true;
    store(boxFields().at(name), text);
}

void ElementEditor::leaveBox(const std::string& name) {
    BoxState& b = boxRef(name);
    // The same replacements for a blank leakage as in checkElement(): 0 for an area, 1 for a flow.
    if (name == "Leakage" && platform::trimBlanks(b.text).empty())
        b.text = state_.LeakageMode == kLeakageAreaMode ? "0" : "1";
    store(boxFields().at(name), b.text);
}

void ElementEditor::storeChoice(const std::string& name) {
    store(choiceFields().at(name), keyOf(name));
}

void ElementEditor::choose(const std::string& name, int index) {
    choiceRef(name).index = index;
    // Without an element only the row changes; there is nothing to store or to mark as modified.
    if (current_ < 1) return;
    modified_ = true;
    if (name == "Shape") {
        // Stored first, because updateHoleGroups() reads the shape from the table and not from the
        // list.
        store(1, std::to_string(index));
        updateHoleGroups();
        enableDimensions();
    } else if (name == "front" || name == "back") {
        const bool isFront = name == "front";
        // The reverse of the rows in show(): front row 5 becomes "3", back row 1 becomes "0", and
        // row 0 becomes an empty code.
        const std::string code =
            index <= 0 ? std::string() : std::to_string(index - (isFront ? 2 : 1));
        captions_[isFront ? "Label43" : "Label44"] = code;
        // Needs the new code in the caption already, as it works out the leakage from the two
        // captions.
        leakageFromSides(false, !isFront);
        store(isFront ? 7 : 8, code);
        if (isFront) frontOptics();
    } else if (name == "M_Wall") {
        storeChoice(name);
        const bool screen = index == 1;
        // A new main wall replaces all four radiation values, including any the user typed; for a
        // screen the second one is its transmittance.
        const char* values[] = {"70", screen ? "20" : "70", "87", "87"};
        for (int k = 0; k < 4; ++k) {
            boxRef(kMainOptics[static_cast<size_t>(k)]).text = values[k];
            store(16 + k, values[k]);
        }
        // Needs field 15 stored above: a wall closes the window group, while the blank row leaves
        // both open. The captions come last, when the row and the groups are settled.
        updateMainGroups();
        screenCaptions();
    } else if (name == "M_Wind" || name == "H_Wind") {
        const bool hole = name == "H_Wind";
        storeChoice(name);
        // A window choice always resets the curtain of the same part.
        choiceRef(hole ? "H_MovIns" : "M_MovIns").index = 0;
        store(hole ? 28 : 21, "");
        if (hole)
            updateHoleGroups();
        else
            updateMainGroups();
    } else if (name == "H_Wall") {
        storeChoice(name);
        // Unlike for the main wall, the hole's radiation values are kept when a wall is chosen;
        // this opens their boxes.
        updateHoleGroups();
    } else {
        storeChoice(name);  // a curtain
    }
}

void ElementEditor::setExcludeFloors(bool on) {
    // Changes the caption and the rule for the next Assign, not the elements themselves.
    excludeFloors_ = on;
    captions_["Label45"] = std::string("Assign value for leakage flow to all building elements ") +
                           (on ? "excluding floors" : "including floors");
}

// ---- validation -------------------------------------------------------------------

double ElementEditor::elementArea() const {
    // Uses the texts in the boxes, so the limit of the leakage area follows the dimensions now on
    // the form.
    auto v = [&](const char* b) { return LeadingNumber(platform::trimBlanks(box(b).text)); };
    return zomar::ElementArea(choice("Shape").index,
                              {v("A"), v("B"), v("C"), v("D"), v("E"), v("F")});
}

// Gathers all problems into one message, one per line, and names the first faulty control as the
// focus. It reads the controls, and the frames decide which groups are judged, so the enabling
// code above must have run. It shows the message itself; callers just act on ok.
CheckResult ElementEditor::checkElement() {
    CheckResult r;
    auto fail = [&](const std::string& line, const std::string& focus) {
        r.message += line + "\r";
        if (r.focus.empty()) r.focus = focus;
    };
    auto range = [&](const std::string& boxName, const std::string& head, float lo, float hi,
                     bool above = false) {
        if (inRange(box(boxName).text, lo, hi, above)) return true;
        fail(rangeLine(head, lo, hi) + DecimalPointNote(box(boxName).text), boxName);
        return false;
    };
    auto within = [&](const std::string& boxName, const std::string& head,
                      const ValueRange& allowed) {
        return range(boxName, head, static_cast<float>(allowed.min),
                     static_cast<float>(allowed.max), allowed.aboveMin);
    };

    if (frames_["Frame3D1"]) {
        within("Zenith", "Zenith must be a value (", kZenithRange);
        within("Azimuth", "Azimuth must be a value (", kAzimuthRange);
        for (const char* c : {"X", "Y", "Z"})
            within(c, std::string(c) + " must be a value (", kPositionRange);
        const bool frontValid = inRange(caption("Label43"), kFrontSideRange);
        if (!frontValid) fail(rangeLine("Front must be a value (", kFrontSideRange), "front");
        const bool backValid = inRange(caption("Label44"), kBackSideRange);
        if (!backValid) fail(rangeLine("Back must be a value (", kBackSideRange), "back");

        const bool screen = choice("M_Wall").index == 1;
        const int shape = choice("Shape").index;
        if (screen && shape == 2) {
            // The rules on pairs of sides apply only when both codes are valid, so a side not
            // chosen yet is not also reported as a wrong pair.
            fail("Shading screen can not be in combinaton with shape 3 ", "M_Wall");
        } else if (frontValid && backValid) {
            const float front = value(caption("Label43")), back = value(caption("Label44"));
            // Together these rules leave a screen only outdoor - outdoor: front 1 with back 2
            // fails the second rule, front 0 with back 2 the third. A wall or window fails with
            // two equal sides, such as 2 and 2 or 0 and 0.
            if (!screen && front == back)
                fail("Front and back facing may not be the same", "front");
            if (screen && front != 0 && back != 0)
                fail(
                    "Front and back facing may not face internal volumes when shading screen "
                    "(except 'Outdoor - "
                    "Outdoor')",
                    "front");
            if (screen && ((front == 0) != (back == 0)))
                fail("Shading screen not permitted between outdoor and indoor volumes ", "front");
            // The geometry program needs a zone behind every element but an
            // outdoor screen.
            if (!screen && back == 0 && front != 0)
                fail("Back facing may be Outdoor only when front facing is Outdoor too", "back");
        }

        const std::string head = " must be a value (";
        const float dimMax = static_cast<float>(kDimensionRange.max);
        // ABOVE refuses the lower limit itself and adds the test of the written form: 0.004
        // becomes 0.00 with two decimals and is refused.
        auto dim = [&](const char* d, float lo = static_cast<float>(kDimensionRange.min),
                       bool above = true) {
            if (!range(d, std::string(d) + head, lo, dimMax, above)) return false;
            // The prepared geometry holds a dimension with two decimals: one
            // written as 0.00 has no length for the geometry program.
            if (above &&
                LeadingNumber(FormatNumField(platform::trimBlanks(box(d).text), 2, 7)) <= 0) {
                fail(rangeLine(std::string(d) + head, lo, dimMax), d);
                return false;
            }
            return true;
        };
        // A corner coordinate of a shape may be 0 or negative; it must
        // still be a number the prepared geometry can hold, as X, Y and Z.
        auto coordinate = [&](const char* d) { within(d, std::string(d) + head, kPositionRange); };
        switch (shape) {
            case 0:
                dim("A");
                dim("B");
                break;
            case 1:
                dim("A");
                coordinate("B");
                dim("C");
                break;
            case 2: {
                dim("A");
                dim("B");
                // C and D place the near corner of the hole, which may lie on the lower limit, so
                // neither the limit nor the two-decimal test excludes it.
                dim("C", static_cast<float>(kHoleCornerRange.min), false);
                dim("D", static_cast<float>(kHoleCornerRange.min), false);
                coordinate("E");
                coordinate("F");
                const float a = value(box("A").text), b = value(box("B").text),
                            c = value(box("C").text), d = value(box("D").text),
                            e = value(box("E").text), f = value(box("F").text);
                const std::string hundredth = SignedNumberText(0.01f);
                // The hole runs from C to E within B and from D to F within A, with at least a
                // hundredth left at the far edges. With A 3, B 4, C 1, D 1, E 3 and F 2 all four
                // tests pass; E 4 fails because 3.99 is less than 4, and C 3 with E 3 leaves no
                // width.
                if (b - 0.01f < e) fail("B - E must be >= " + hundredth, "E");
                if (!(c < e)) fail("C must be < E ", "C");
                if (a - 0.01f < f) fail("A - F must be >= " + hundredth, "F");
                if (!(d < f)) fail("D must be < F ", "D");
                break;
            }
            case 3:
                dim("A");
                dim("B");
                dim("C");
                coordinate("D");
                dim("E");
                break;
            case 4:
                dim("A");
                dim("B");
                coordinate("C");
                coordinate("D");
                dim("E");
                coordinate("F");
                // F must lie strictly beyond E, so E 2 with F 2 is refused.
                if (!(value(box("E").text) < value(box("F").text)))
                    fail("F - E must be > " + SignedNumberText(0), "E");
                break;
            default:
                break;
        }
    }

    auto optics = [&](const std::vector<std::string>& names) {
        within(names[0], "Absorptance must be a value (", kPercentRange);
        within(names[1], "Absorptance must be a value (", kPercentRange);
    };
    // The back emittance has a range of its own and must not be merged with the front one.
    auto emittances = [&](const std::vector<std::string>& names) {
        within(names[2], "Emittance must be a value (", kPercentRange);
        within(names[3], "Emittance must be a value (", kBackEmittanceRange);
    };
    if (frames_["MainWallFrame"]) {
        // An element that holds a wall its library lacks keeps it (it was
        // told when shown): no wall is missing from the element.
        if (choice("M_Wall").index < 1 && !holdsMissingKey("M_Wall", kFieldMainWall)) {
            fail("A wall (main) must be selected", "M_Wall");
        } else {
            optics(kMainOptics);
            // For a screen the two boxes are absorptance and transmittance of the same light, so
            // their sum is limited: 70 and 20 pass, 85 and 20 make 105 and fail. For a wall they
            // belong to two different faces and are not added.
            if (choice("M_Wall").index == 1 &&
                value(box("M_AbsF").text) + value(box("M_AbsB").text) > 100)
                fail("Absorptance + transmittance > 100", "M_AbsB");
            emittances(kMainOptics);
        }
    }
    if (frames_["HoleWallFrame"]) {
        if (choice("H_Wall").index < 1 && !holdsMissingKey("H_Wall", kFieldHoleWall)) {
            fail("A wall (hole) must be selected", "H_Wall");
        } else {
            optics(kHoleOptics);
            emittances(kHoleOptics);
        }
    }
    if (frames_["MainWinFrame"] && choice("M_Wind").index == 0 &&
        !holdsMissingKey("M_Wind", kFieldMainWindow))
        fail("A  window (main) must be selected", "M_Wind");
    if (frames_["HoleWinFrame"] && choice("H_Wind").index == 0 &&
        !holdsMissingKey("H_Wind", kFieldHoleWindow))
        fail("A  window (hole) must be selected", "H_Wind");

    BoxState& leak = boxRef("Leakage");
    // A blank leakage is filled in and stored before it is checked, so it is not reported as an
    // error.
    if (platform::trimBlanks(leak.text).empty()) {
        leak.text = state_.LeakageMode == kLeakageFlowMode ? "1" : "0";
        store(29, leak.text);
    }
    const std::string t = platform::trimBlanks(leak.text);
    const double v = LeadingNumber(t);
    if (state_.LeakageMode == kLeakageAreaMode) {
        // The limit is the element's own area. Both numbers are compared as floats because the
        // message shows the limit as a float, and the user should be able to type in what it
        // names.
        const double area = elementArea();
        if (!IsNumberText(t) || v < 0 || static_cast<float>(v) > static_cast<float>(area))
            fail("Leakage area must be a value (" + SignedNumberText(0, kDoubleDigits) + " - " +
                     SignedNumberText(static_cast<float>(area)) + ")" + DecimalPointNote(t),
                 "Leakage");
    } else if (!IsNumberText(t) || v < kLeakageFlowRange.min || v > kLeakageFlowRange.max ||
               !HasMaxTwoDecimals(t)) {
        fail("Leakage flow must be a value (" +
                 SignedNumberText(kLeakageFlowRange.min, kDoubleDigits) + " - " +
                 SignedNumberText(kLeakageFlowRange.max, kDoubleDigits) +
                 ") with max two decimals." + DecimalPointNote(t),
             "Leakage");
    }

    r.ok = r.message.empty();
    if (!r.ok) prompter_.message(kCheckTitle, r.message, Buttons::Ok, Icon::Warning);
    // Kept so that the result can still be asked for after the message is closed.
    lastCheck_ = r;
    return r;
}

// ---- the element list ------------------------------------------------------------

bool ElementEditor::select(int row) {
    // Rows count from 0 and slots from 1, so row 0 is slot 1.
    if (row < 0 || row >= table_->ElementCount) return false;
    // Choosing the element already shown succeeds without a check, so it does not bring up the
    // message again.
    if (current_ == row + 1) return true;
    // An element with faults is not left: the form stays on it, with the edits already in the
    // table.
    if (current_ > 0 && !checkElement().ok) return false;
    show(row + 1);
    return true;
}

void ElementEditor::updateCommands() {
    // Run after each change of the number of elements. A full table switches off the first, third
    // and fourth button; an empty one leaves just the first.
    const int n = table_->ElementCount;
    commands_["Command3D1"] = n < kMaxElements;
    commands_["Command3D2"] = n > 0;
    commands_["Command3D3"] = n > 0 && n < kMaxElements;
    commands_["Command3D4"] = n > 0 && n < kMaxElements;
    commands_["Command3D5"] = n > 0;
}

bool ElementEditor::nameTaken(const std::string& name) const {
    for (int i = 1; i <= table_->ElementCount; ++i)
        if (platform::trimBlanks(table_->ElementNames[static_cast<size_t>(i)]) == name) return true;
    return false;
}

bool ElementEditor::askName(const std::string& prompt, const std::string& title,
                            std::string& name) {
    // An empty answer ends the request without a message; a name in use is told. In both cases
    // false comes back before the caller has changed the table.
    name = platform::trimBlanks(
        shell::askValue(prompter_, state_, {prompt, "", title, kMaxNameLength, false, 0, 0}));
    if (name.empty()) return false;
    if (nameTaken(name)) {
        prompter_.message("MESSAGE", "A surface with the same name already exists", Buttons::Ok,
                          Icon::Warning);
        return false;
    }
    return true;
}

bool ElementEditor::newElement(const char* title, bool atShown) {
    // This limit also guards the shifting below, which writes one slot past the present last
    // element.
    if (table_->ElementCount >= kMaxElements) return false;
    if (table_->ElementCount > 0 && !checkElement().ok) return false;
    std::string name;
    if (!askName("Type name ", title, name)) return false;
    // Insert puts the new element before the one shown; Add after the last.
    const int slot = atShown && current_ >= 1 ? current_ : table_->ElementCount + 1;
    // Moves from the end downwards, so no element is overwritten before it is copied. Inserting at
    // slot 2 of 4 moves 4 to 5, 3 to 4 and 2 to 3. For Add the slot is already past the last one
    // and nothing moves.
    for (int i = table_->ElementCount; i >= slot; --i) {
        table_->ElementNames[static_cast<size_t>(i + 1)] =
            table_->ElementNames[static_cast<size_t>(i)];
        table_->ElementData[static_cast<size_t>(i + 1)] =
            table_->ElementData[static_cast<size_t>(i)];
    }
    ++table_->ElementCount;
    table_->ElementNames[static_cast<size_t>(slot)] = name;
    // After an insert the slot still holds the data of the element that moved up, so it has to be
    // emptied.
    ClearElement(table_->ElementData, slot);
    modified_ = true;
    show(slot);
    // The form may have been switched off because the table was empty. This opens all dimensions,
    // hence the call after it.
    setElementFieldsEnabled(true);
    enableDimensions();
    updateCommands();
    return true;
}

bool ElementEditor::addElement() {
    return newElement("Add building element ", false);
}

bool ElementEditor::insertElement() {
    return newElement("Insert building element ", true);
}

bool ElementEditor::copyElement() {
    // The shown element is checked first, so a copy does not double its faults.
    if (current_ < 1 || table_->ElementCount >= kMaxElements || !checkElement().ok) return false;
    std::string name;
    if (!askName("Type name of target ", "Copy building element ", name)) return false;
    const int slot = ++table_->ElementCount;
    table_->ElementNames[static_cast<size_t>(slot)] = name;
    // The whole record is copied, including keys its libraries lack. Such a key is told again,
    // because the messages already given are remembered by element name.
    table_->ElementData[static_cast<size_t>(slot)] =
        table_->ElementData[static_cast<size_t>(current_)];
    modified_ = true;
    show(slot);
    updateCommands();
    return true;
}

bool ElementEditor::renameElement() {
    if (current_ < 1) return false;
    std::string name;
    if (!askName("Type name ", "Rename building element", name)) return false;
    // Only the name and the title change, so the element's values need no check here.
    table_->ElementNames[static_cast<size_t>(current_)] = name;
    title_ = "Building element (" + name + ")";
    modified_ = true;
    return true;
}

bool ElementEditor::deleteElement() {
    if (current_ < 1) return false;
    const std::string item = ElementItemText(
        current_, platform::trimBlanks(table_->ElementNames[static_cast<size_t>(current_)]));
    // No is the answer offered first. The element is not checked, so one with faults can still be
    // removed.
    if (prompter_.ask("Delete building element",
                      "Do you want to delete the surface " + item + "  ?", Buttons::YesNo,
                      Icon::Question, Answer::No) != Answer::Yes)
        return false;
    const int n = table_->ElementCount;
    // Closes the gap from the front: deleting slot 2 of 4 moves 3 to 2 and 4 to 3. Slot 4 then
    // holds a second copy, which is cleared below.
    for (int i = current_; i < n; ++i) {
        table_->ElementNames[static_cast<size_t>(i)] =
            table_->ElementNames[static_cast<size_t>(i + 1)];
        table_->ElementData[static_cast<size_t>(i)] =
            table_->ElementData[static_cast<size_t>(i + 1)];
    }
    table_->ElementNames[static_cast<size_t>(n)].clear();
    ClearElement(table_->ElementData, n);
    --table_->ElementCount;
    modified_ = true;
    // The shown slot now holds another element or none, so the form starts again at the first one.
    if (table_->ElementCount > 0) {
        show(1);
    } else {
        // The last element is gone: the form goes back to the state open() gives an empty table,
        // again without storing the resets.
        showing_ = true;
        current_ = 0;
        lists_["Shape"].clear();
        choiceRef("Shape").index = -1;
        clearElementFields();
        setElementFieldsEnabled(false);
        partWall(false, false);
        partWindow(false, false);
        partWall(true, false);
        partWindow(true, false);
        title_ = "Building element";
        showing_ = false;
    }
    updateCommands();
    return true;
}

// ---- Assign, counts, OK and Cancel ----------------------------------------------

bool ElementEditor::assignLeakage() {
    if (state_.LeakageMode != kLeakageFlowMode) return false;
    const std::string text = box("Leakage").text;  // untrimmed: a blank in front is refused
    const double v = LeadingNumber(text);
    if (!IsNumberText(text) || v < 0 || v > 10 || !HasMaxTwoDecimals(text)) {
        prompter_.message(kCheckTitle,
                          "Leakage flow must be a value (" + SignedNumberText(0, kDoubleDigits) +
                              " - " + SignedNumberText(10, kDoubleDigits) +
                              ") with max two decimals." + DecimalPointNote(text) + "\r",
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    // Every element of the table, also one whose shown values are not
    // valid yet: between two zones there is no leakage flow, and floors are
    // left out when asked.
    std::vector<std::string> given;
    for (int i = 1; i <= table_->ElementCount; ++i) {
        // Written straight into the table and not through store(), which reaches the shown element
        // only.
        auto& f = table_->ElementData[static_cast<size_t>(i)];
        const double front = LeadingNumber(platform::trimBlanks(f[kFieldFront])),
                     back = LeadingNumber(platform::trimBlanks(f[kFieldBack]));
        const double zenith = std::fabs(LeadingNumber(platform::trimBlanks(f[2])));
        if (front > 0 && back > 0) continue;
        // A floor is a horizontal element whose front is not the outdoors; fabs() makes -180 count
        // as 180. Zenith 180 with front -1 and back 1 is passed over, while the same zenith with
        // front 0, a roof, takes the value.
        if (excludeFloors_ && (zenith == 0 || zenith == 180) && front != 0) continue;
        f[kFieldLeakage] = platform::trimBlanks(text);
        given.push_back(platform::trimBlanks(table_->ElementNames[static_cast<size_t>(i)]));
    }
    // The shown element may have been passed over, so its box goes back to what the element really
    // holds and not to the text just typed.
    if (current_ > 0)
        boxRef("Leakage").text =
            platform::trimBlanks(table_->ElementData[static_cast<size_t>(current_)][kFieldLeakage]);
    if (!given.empty()) modified_ = true;
    std::string names;
    for (const std::string& n : given) names += (names.empty() ? "" : ", ") + n;
    prompter_.message(
        "Assign",
        given.empty()
            ? "No building element takes the leakage flow " + platform::trimBlanks(text) + "."
            : "The leakage flow " + platform::trimBlanks(text) + " l/sm2 is given to: " + names,
        Buttons::Ok, Icon::Information);
    return true;
}

std::vector<ZoneCount> ElementEditor::countPerZone() const {
    std::vector<ZoneCount> rows;
    if (table_->ElementCount == 0) return rows;
    // The index is the code plus 2: ground 1, outdoors 2, volume n at n + 2, with entry 0 unused.
    // Eleven entries are enough for at most 8 volumes, so this size must grow with kMaxZones.
    std::array<int, 11> count{};
    // Low enough that the loop over the rows does not run when no element has two usable sides.
    int highest = -2;
    for (int i = 1; i <= table_->ElementCount; ++i) {
        const auto& f = table_->ElementData[static_cast<size_t>(i)];
        const std::string fs = platform::trimBlanks(f[kFieldFront]),
                          bs = platform::trimBlanks(f[kFieldBack]);
        // A side not chosen yet has no code to count.
        if (!IsNumberText(fs) || !IsNumberText(bs)) continue;
        const int front = LeadingInteger(fs), back = LeadingInteger(bs);
        if (front < -1 || front > kMaxZones || back < 0 || back > kMaxZones) continue;
        highest = std::max({highest, front, back});
        // An element outdoors on both sides is not counted. With the pairs 0/1, 1/3 and 0/0 the
        // rows are Ground 0, Outdoors 1, volume 1 with 2, volume 2 with 0 and volume 3 with 1.
        if (front != 0 || back != 0) {
            ++count[static_cast<size_t>(front + 2)];
            ++count[static_cast<size_t>(back + 2)];
        }
    }
    for (int k = 1; k <= highest + 2; ++k) {
        const std::string volume = k == 1   ? "Ground"
                                   : k == 2 ? "Outdoors"
                                            : SignedNumberText(k - 2);
        rows.push_back({volume, SignedNumberText(count[static_cast<size_t>(k)])});
    }
    return rows;
}

bool ElementEditor::save() {
    std::string error;
    // If writing fails the changes stay marked as unsaved, so cancel() will still ask about them.
    if (!WriteSurfaceFile(state_.CurCaseDir, *table_, &error)) {
        prompter_.message(kAppTitle, error, Buttons::Ok, Icon::Warning);
        return false;
    }
    std::string problem;
    // Done after the file is written. A failure here is only told, and the save still counts,
    // because the elements are already on disk.
    if (!runner::markModulesToRerun(state_.CurCaseDir, state_.CurProjectDir,
                                    {true, true, true, true, true, true}, &problem))
        prompter_.message(kAppTitle, problem, Buttons::Ok, Icon::Warning);
    modified_ = false;
    return true;
}

bool ElementEditor::ok() {
    // Checks the element now shown; select() does the same for an element when the user moves to
    // another row.
    if (!checkElement().ok) return false;
    if (droppedElements_ && prompter_.ask("Save",
                                          "SURFACE.INP held more than 100 elements. OK writes it "
                                          "with the first 100 only.\r\rWrite it?",
                                          Buttons::YesNo, Icon::Warning, Answer::No) != Answer::Yes)
        return false;
    return save();
}

bool ElementEditor::cancel() {
    // True means the form may close. A Yes goes through ok(), so a failed check, a refused
    // shortening or a write error keeps the form open; No drops the edits, and any other answer
    // returns to the form.
    if (!modified_) return true;
    switch (shell::askSaveChanges(prompter_, "Surfaces")) {
        case Answer::Yes:
            return ok();
        case Answer::No:
            return true;
        default:
            return false;
    }
}

}  // namespace zomar::geometry
