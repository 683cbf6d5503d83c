// The building-element editor in plain C++: the element table of the case,
// the element shown, and the state of every control of the form `Surface`
// (texts, choices, enabled frames and boxes, captions, visibility), kept by
// the controls' designer names. The Qt form only shows this state and
// passes the user's edits and choices in; every rule is here:
// - showing an element (the controls from its fields, nothing stored);
// - storing a value when the user edits a box or picks an item;
// - the field enabling by shape, sides and constructions, with its resets;
// - the leakage field, its two modes and Assign;
// - the validation of the shown element with one collected message;
// - the list commands Add, Delete, Copy, Insert and Rename, OK and Cancel;
// - the count of element sides per zone.
// The editor talks to the user through the Prompter only.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/model/elements.h"
#include "platform/prompt.h"

namespace zomar::geometry {

namespace fs = std::filesystem;

inline constexpr const char* kCheckTitle = "Surface form check";
inline constexpr int kMaxNameLength = 10;
inline constexpr int kLeakageFlowMode = 1;  // leakage flow at 50 Pa, l/sm2
inline constexpr int kLeakageAreaMode = 2;  // leakage area, m2

// One item of a library list: its key (the library's number; "" for the
// blank item) and its text ("key| name", the key in three columns).
struct ListItem {
    std::string key;
    std::string text;
};

// A text box of the form: its text and whether it takes input.
struct BoxState {
    std::string text;
    bool enabled = true;
};
// A list of the form: the chosen position (-1 none) and whether it takes input.
struct ChoiceState {
    int index = -1;
    bool enabled = true;
};

// What CheckElement found: the collected message (one line per failure,
// each ending with a carriage return) and the control of the first failure.
struct CheckResult {
    bool ok = true;
    std::string message;
    std::string focus;  // designer name of the control to get the focus
};

// A row of the count of element sides per zone.
struct ZoneCount {
    std::string volume;  // "Ground", "Outdoors", " 1", " 2", ...
    std::string number;  // " 3"
};

class ElementEditor {
  public:
    // The 19 numeric boxes and the leakage box, by field number.
    static const std::map<std::string, int>& boxFields();
    static const std::vector<std::string>& shapeItems();
    static const std::vector<std::string>& frontItems();
    static const std::vector<std::string>& backItems();

    ElementEditor(AppState& state, Prompter& prompter);

    // Opening: reads SURFACE.INP and the libraries of the case and the
    // project, and shows the first element. False (with a message) when the
    // file cannot be used: it cannot be read, or is still in the version-1.2
    // form. More than 100 elements: told now, asked again at OK.
    bool open();

    // ---- the element list ----
    const ElementTable& table() const { return *table_; }
    std::vector<std::string> elementItems() const;  // "1  | Name", ...
    int current() const { return current_; }        // slot shown; 0 when none
    // The user picks row ROW (0-based): the element shown is validated first
    // and stays shown when it fails. True when ROW is shown now.
    bool select(int row);
    bool addElement();     // Add: asks for the name
    bool deleteElement();  // Delete: asks for the confirmation
    bool copyElement();    // Copy: asks for the name of the copy
    bool insertElement();  // Insert: asks for the name
    bool renameElement();  // Rename: asks for the new name

    // ---- the controls ----
    const BoxState& box(const std::string& name) const;
    const ChoiceState& choice(const std::string& name) const;  // Shape, front, back, M_Wall, ...
    const std::vector<ListItem>& items(
        const std::string& listName) const;             // M_Wall, H_Wall, M_Wind, ...
    bool frameEnabled(const std::string& frame) const;  // Frame3D1, MainWallFrame, ...
    std::string caption(const std::string& label)
        const;  // Label22, Label23, Leak, LeakP, Label45, Label43, Label44
    bool leakageVisible() const { return leakageVisible_; }
    bool assignVisible() const { return assignVisible_; }
    bool excludeFloors() const { return excludeFloors_; }
    bool commandEnabled(const std::string& button) const;  // Command3D1 .. Command3D5
    std::string title() const { return title_; }
    bool modified() const { return modified_; }

    // The user edits box NAME (its text now TEXT): stored into its field.
    void editBox(const std::string& name, const std::string& text);
    // The user leaves box NAME (the leakage box takes its default then).
    void leaveBox(const std::string& name);
    // The user picks item INDEX of list NAME (Shape, front, back, M_Wall,
    // M_Wind, M_MovIns, H_Wall, H_Wind, H_MovIns).
    void choose(const std::string& name, int index);
    void setExcludeFloors(bool on);

    // ---- validation and commands ----
    // Validates the shown element; shows the message (title "Surface form
    // check") when something fails.
    CheckResult checkElement();
    // The outcome of the last validation (the form puts the focus on it).
    const CheckResult& lastCheck() const { return lastCheck_; }
    double elementArea() const;
    // Assign: the leakage flow of the box to every element (but the
    // excluded ones); tells which elements got it.
    bool assignLeakage();
    std::vector<ZoneCount> countPerZone() const;  // empty: no element

    // OK: validates and writes SURFACE.INP with the recalculation flags.
    // True when the form may close.
    bool ok();
    // Cancel (also the close box and Escape): asks when something changed.
    // True when the form may close.
    bool cancel();

    // Sets the leakage input as the element's sides ask for it: its mode
    // (flow or area), whether it shows and, with a VALUE of 0 or more, a new
    // value stored into the element.
    void setLeakageMode(int mode, bool visible, int value);

  private:
    BoxState& boxRef(const std::string& name);
    ChoiceState& choiceRef(const std::string& name);
    std::string& fieldOf(int field);
    void store(int field, const std::string& value);
    void storeChoice(const std::string& name);
    void show(int slot);
    void fillLists();
    int indexOfKey(const std::string& listName, const std::string& key, const std::string& what);
    // The shown element holds in FIELD a key that list LISTNAME lacks.
    bool holdsMissingKey(const std::string& listName, int field) const;
    std::string keyOf(const std::string& listName) const;
    void clearElementFields();
    void setElementFieldsEnabled(bool on);
    void enableDimensions();
    void updateMainGroups();
    void updateHoleGroups();
    void partWall(bool hole, bool on);
    void partWindow(bool hole, bool on);
    void partCurtain(bool hole, bool on);
    void partRadProps(bool hole, bool on);
    void partUndecided(bool hole);
    void frontOptics();
    void leakageFromSides(bool forShow, bool fromBack);
    void screenCaptions();
    void updateCommands();
    bool askName(const std::string& prompt, const std::string& title, std::string& name);
    bool newElement(const char* title, bool atShown);
    bool nameTaken(const std::string& name) const;
    bool save();

    AppState& state_;
    Prompter& prompter_;
    std::unique_ptr<ElementTable> table_;
    int current_ = 0;
    bool modified_ = false;
    bool showing_ = false;  // the form fills its controls: nothing is stored
    bool droppedElements_ = false;
    std::map<std::string, BoxState> boxes_;
    std::map<std::string, ChoiceState> choices_;
    std::map<std::string, std::vector<ListItem>> lists_;
    std::map<std::string, bool> frames_;
    std::map<std::string, std::string> captions_;
    std::map<std::string, bool> commands_;
    bool leakageVisible_ = false, assignVisible_ = false, excludeFloors_ = true;
    std::string title_ = "Building element";
    CheckResult lastCheck_;
    std::set<std::string> toldMissing_;  // element, list and key of each missing key told
};

// "1  | Name": the slot number in three columns, "| ", the name.
std::string ElementItemText(int slot, const std::string& name);

// True when TEXT has at most two characters after its first ".".
bool HasMaxTwoDecimals(const std::string& text);

}  // namespace zomar::geometry
