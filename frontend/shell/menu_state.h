// The main window's menu tree and panel as data, and the rules that decide
// which of its commands can be used. The Qt window builds itself from these
// tables and shows whatever a MenuState says; no rule lives in the window.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zomar::shell {

struct MenuEntry {
    int level;            // 1 = menu bar, 2 = item or submenu, 3 = item of a submenu
    std::string name;     // objectName of the action or menu (Latin-1)
    std::string caption;  // with "&" before the access letter
    bool hidden;          // never shown
    bool disabled;        // starts disabled
    bool layout;          // menu-bar item shown by the menu layout only
};

struct PanelFrame {
    std::string name;
    std::string caption;
};

struct PanelLabel {
    std::string frame;  // objectName of its frame
    std::string name;   // objectName of the label
    std::string caption;
    std::string tooltip;
    std::string command;  // the menu item it forwards to; empty for a title
};

// The menu tree in display order (a submenu is followed by its items).
const std::vector<MenuEntry>& menuTree();
const std::vector<PanelFrame>& panelFrames();
const std::vector<PanelLabel>& panelLabels();
// True for a menu entry that has items below it.
bool isSubmenu(const std::string& name);

// The control name of the menu item "List of building elements" carries an
// i with acute accent (0xED in Latin-1).
extern const std::string kListOfBuildingElements;

struct ControlState {
    bool visible = true;
    bool enabled = true;
    bool blue = false;  // a panel label that was last enabled is drawn in RGB(0, 0, 200)
};

// Enabled and visible flags of every menu item and panel label. Commands that
// have no handler yet (their editor comes later) are never usable.
class MenuState {
  public:
    MenuState();  // the state of the menu design, before start-up touches it

    const ControlState& operator[](const std::string& name) const;
    void setEnabled(const std::string& name, bool on);
    void setVisible(const std::string& name, bool on);
    // A panel label: enabled flag, and the blue text colour when enabled.
    void setButton(const std::string& name, bool on);

    // Declares that the command of a menu item has a handler.
    void connect(const std::string& command) { connected_.insert(command); }
    bool isConnected(const std::string& command) const { return connected_.count(command) != 0; }
    // Enabled, and (for a command item or a label with a command) connected.
    bool usable(const std::string& name) const;

    const std::map<std::string, ControlState>& all() const { return controls_; }

  private:
    std::map<std::string, ControlState> controls_;
    std::set<std::string> connected_;
};

// The three facts that decide the menus.
struct MenuFacts {
    bool projectRegister = false;  // the projects root holds PROJECTS.LIB
    bool projectOpen = false;
    bool caseOpen = false;
};

// The menu layout: the menu-bar items of the layout made visible.
void applyMenuLayout(MenuState& state);

// The menus from the three facts, at start-up and after a project is deleted.
void updateMenuState(MenuState& state, const MenuFacts& facts);

// The projects root cannot be reached: the message, and the menus that go off.
extern const std::string kDataPathMessage;
extern const std::string kDataPathTitle;
void applyInaccessibleRoot(MenuState& state);

// After the settings were saved: the project items as the new root's
// register allows; the case, library, model, output, simulation and result
// commands off, also for a project and case still held.
void applySettingsSaved(MenuState& state, const MenuFacts& facts);

// What a project or case action leaves behind.
enum class MenuAction {
    ProjectCreated,
    ProjectOpened,
    ProjectCopied,
    CaseCreated,
    CaseOpened,
    NoCaseLeft,
    CurrentCaseDeleted
};
// PROJECTHASCASES: the project's directory holds CASES.LIB (used by
// ProjectOpened). CASESTILLOPEN: the application state still holds a case
// after the action; its items then stay enabled.
void applyMenuAction(MenuState& state, MenuAction action, bool projectHasCases, bool caseStillOpen);

}  // namespace zomar::shell
