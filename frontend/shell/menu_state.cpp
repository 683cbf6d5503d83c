/*
 * Keeps the menu tree and the panel labels as tables and holds the flags of both in one map keyed
 * by name. The MenuState constructor fills the map from the tables; the functions after it switch
 * entries by name, and a name the map lacks throws. A label and the menu item behind it have
 * separate flags, so the rules switch both. updateMenuState and applySettingsSaved work from
 * facts, applyMenuAction from the action just done, by way of a table of effects.
 * MenuState::usable then joins the enabled flag with whether a handler was connected.
 */
#include "frontend/shell/menu_state.h"

#include <stdexcept>

namespace zomar::shell {

// The hex escape ends at the n, which is no hex digit, so it gives the single byte 0xED. The
// tables copy this string when they are first asked for, so an initialiser of a static object in
// another file must not call them before this constant is built.
const std::string kListOfBuildingElements = "M_LIstOfBuild\xEDngElements";

// Built on the first call and shared afterwards, so references into it stay valid. The order
// carries meaning: an entry belongs to the nearest entry of a lower level before it, and isSubmenu
// looks only at the next row. Each name is also a key of MenuState, so a renamed item must be
// renamed in the panel labels and the rule lists too.
const std::vector<MenuEntry>& menuTree() {
    // level, name, caption, hidden, disabled, layout. Within a menu every
    // access key is its own: the conversion and the schedules take the
    // second letter of their caption.
    static const std::vector<MenuEntry> tree = {
        {1, "M_File", "&File", false, false, false},
        {2, "M_EditSystemFile", "&Settings", false, false, false},
        {2, "M_ClimaticDataFiles", "&Climatic data files", false, false, false},
        {3, "M_Downloadclimaticdatafiles", "&Download climatic data files (.zip format)", false,
         false, false},
        {3, "M_Copyclimaticdatafiles", "&Move climatic data files to ZOMAR-QJX (.Cli format)",
         false, false, false},
        {2, "M_ConvertV20", "C&onversion v1.2 to V2.0", false, false, false},
        {2, "M_ActivetaDemo", "&Activate the demo project", false, false, false},
        {2, "M_CloseZomar", "&Exit ZOMAR-QJX", false, false, false},
        {1, "M_Project", "&Project", false, false, true},
        {2, "M_NewProject", "&New Project", false, false, false},
        {2, "M_OpenProject", "&Open Project", false, false, false},
        {2, "M_CopyProject", "&Copy Project", false, false, false},
        {2, "M_DeleteProject", "&Delete Project", false, false, false},
        {1, "M_Case", "&Case", false, false, true},
        {2, "M_NewCase", "&New Case", false, false, false},
        {2, "M_OpenCase", "&Open Case", false, false, false},
        {2, "M_CopyCase", "&Copy Case", false, false, false},
        {2, "M_DeleteCase", "&Delete Case", false, false, false},
        {2, "M_RenameCase", "&Rename Case", true, true, false},
        {1, "M_Library", "&Library", false, false, true},
        {2, "M_OpaqueMaterial", "&Opaque Materials", true, false, false},
        {2, "M_Wall", "&Walls / Floors / Roofs / Doors", false, false, false},
        {2, "M_Windows_9701", "Wi&ndows", false, false, false},
        {2, "M_MovableInsulation", "&Interior curtains", false, false, false},
        {1, "M_Model", "&Model", false, false, true},
        {2, "M_Site", "&Site / Period / Climate", false, false, false},
        {2, "M_GeneralParameters", "&General Parameters", true, false, false},
        {2, "M_Building", "&Building", false, false, false},
        {3, "M_Surface", "B&uilding elements", false, false, false},
        {2, "M_HVAC", "S&chedules", false, false, false},
        {3, "M_IHCI", "&HVAC", false, false, false},
        {3, "M_MISchedule", "&Interior curtains ", false, false, false},
        {3, "M_ForcedVent", "&Forced Ventilation", true, true, false},
        {3, "M_FluidAdvConn", "&Fluid / Advection Connection", true, false, false},
        {1, "M_Outsp_Calc", "&Simulation", false, false, false},
        {2, "M_Output", "&Output specification", false, false, false},
        {2, "M_ThermalLoads", "&Simulate", false, false, false},
        {1, "M_Result", "&Results", false, false, true},
        {2, "M_Textfiles", "&TextFiles", false, false, false},
        {2, "M_Diagram", "&Diagram", false, false, false},
        {3, "M_Line", "&Line", false, false, false},
        {2, "M_TV_C", "&Comfort", false, false, false},
        {3, "M_Comfort", "&Thermal", false, false, false},
        {3, "M_VComfort", "&Visual", false, false, false},
        {1, "M_view", "&View of building", false, false, false},
        {2, "M_ViewOfBuilding", "&3D view", false, false, false},
        {2, kListOfBuildingElements, "&List of building elements", false, false, false},
        {1, "M_HelpMain", "&Info", false, false, false},
        {2, "M_AboutZomar", "&About Zomar-Qjx", false, false, false},
        {2, "M_Support", "&Support", false, false, false},
        {1, "M_Help", "&Help", false, false, false},
        {2, "M_MainForm", "&Main form", false, false, false},
    };
    return tree;
}

// The names here are what the frame field of each PanelLabel refers to; a label for a new frame
// needs a row here as well.
const std::vector<PanelFrame>& panelFrames() {
    static const std::vector<PanelFrame> frames = {
        {"Frame2", "Library"},     {"Frame3", "Model"},   {"Frame1", "Output_spec "},
        {"Frame5", "Calculation"}, {"Frame4", "Result "},
    };
    return frames;
}

// A label's name shares the key space of the menu names, so it must differ from all of them and
// must not begin with M_. The command has to match the name a handler is connected under, or
// MenuState::usable refuses the label.
const std::vector<PanelLabel>& panelLabels() {
    static const std::vector<PanelLabel> labels = {
        {"Frame5", "ss", "Simulate", "Make simulations", "M_ThermalLoads"},
        {"Frame4", "RD", "Diagram", "", ""},
        {"Frame4", "RDL", "Line",
         "View diagrams for temperatures; heating and cooling loads; solar radiation", "M_Line"},
        {"Frame4", "RC", "Comfort",
         "View diagrams for comfort indices PMV and PPD; Operating temperature", "M_Comfort"},
        {"Frame4", "RT", "Text files", "View text files of types LST and TXT", "M_Textfiles"},
        // The Output command's caption and tip stand together on one line.
        // clang-format off
        {"Frame1", "OUtput", "Output specification", "Specification of the type of output from a simulation", "M_Output"},
        // clang-format on
        {"Frame3", "MB", "Building", "", ""},
        {"Frame3", "MBS", "Site / Period / Climate",
         "Climatic data; period of simulation; rotation of the building", "M_Site"},
        {"Frame3", "MBG", "General parameters",
         "IR radiation; convective film coefficients; ground reflectivity; soil resistance; number "
         "of times to simulate the first day.",
         "M_GeneralParameters"},
        {"Frame3", "MBB", "Building elements",
         "Shape; orientation; dimensions; constructions for building elements", "M_Surface"},
        {"Frame3", "MBF", "Fluids and  Advection. connection",
         "Enter fluid and advection connection for present volumes of the building",
         "M_FluidAdvConn"},
        {"Frame3", "MBC", "Curtain schedule", "Time schedule for curtains", "M_MISchedule"},
        {"Frame3", "LoBe", "List of building elements", "", kListOfBuildingElements},
        {"Frame3", "MV", "View of building", "View building for present case", "M_ViewOfBuilding"},
        {"Frame3", "MH", "HVAC", "", ""},
        {"Frame3", "MHS", "Schedules", "Time schedule for HVAC parameters for present volumes",
         "M_IHCI"},
        {"Frame3", "MHF", "Forced ventilation", "Forced ventilation for present volumes",
         "M_ForcedVent"},
        {"Frame2", "LP", "Projects", "", ""},
        {"Frame2", "LPN", "New", "Make a new project", "M_NewProject"},
        {"Frame2", "LPO", "Open", "Open an existing project", "M_OpenProject"},
        {"Frame2", "LPC", "Copy", "Copy an existing project", "M_CopyProject"},
        {"Frame2", "LPD", "Delete", "Delete an existing project", "M_DeleteProject"},
        {"Frame2", "LC", "Cases", "", ""},
        {"Frame2", "LCN", "New", "Make a new case for the present project", "M_NewCase"},
        {"Frame2", "LCO", "Open", "Open a case for the present project", "M_OpenCase"},
        {"Frame2", "LCC", "Copy", "Copy a case for the present project", "M_CopyCase"},
        {"Frame2", "LCD", "Delete", "Delete a case for the present project", "M_DeleteCase"},
        {"Frame2", "LCR", "Rename", "Rename a case for the present project", "M_RenameCase"},
        {"Frame2", "Om", "Opaque materials", "Library of opaque materials", "M_OpaqueMaterial"},
        {"Frame2", "LW", "Walls / Floors / Roofs", "Library of walls / floors / roofs ", "M_Wall"},
        {"Frame2", "LWi", "Windows", "Library of windows", "M_Windows_9701"},
        {"Frame2", "LCu", "Curtains", "Library of curtains", "M_MovableInsulation"},
    };
    return labels;
}

// An entry is a submenu when the next row lies deeper: M_HVAC (level 2) is followed by M_IHCI
// (level 3) and gives true, while M_IHCI is followed by another level 3 and gives false. An
// unknown name gives false.
bool isSubmenu(const std::string& name) {
    const auto& tree = menuTree();
    // Writing i + 1 < size() keeps tree[i + 1] in range and avoids the unsigned wrap that size() -
    // 1 would have on an empty table. The last entry is never compared; it has nothing below it,
    // so false is right for it.
    for (size_t i = 0; i + 1 < tree.size(); ++i)
        if (tree[i].name == name) return tree[i + 1].level > tree[i].level;
    return false;
}

// Hidden entries and layout entries both start invisible, but only the disabled column clears the
// enabled flag. M_Project (layout) starts invisible and enabled; M_RenameCase (hidden and
// disabled) starts invisible and disabled.
MenuState::MenuState() {
    for (const auto& e : menuTree())
        controls_[e.name] = {!(e.hidden || e.layout), !e.disabled, false};
    for (const auto& l : panelLabels()) controls_[l.name] = {true, true, false};
    // Label2 stands in neither table, so it needs its own entry here; without it the setVisible
    // call in updateMenuState would throw.
    controls_["Label2"] = {true, true, false};
}

// Unlike the operator of std::map, this one never adds an entry: a misspelt name throws instead of
// reading as a visible, enabled control.
const ControlState& MenuState::operator[](const std::string& name) const {
    auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no menu item or label " + name);
    return it->second;
}

// The writable counterpart of the lookup above, with the same rule: the setters can change
// existing entries but not create new ones.
static ControlState& control(std::map<std::string, ControlState>& m, const std::string& name) {
    auto it = m.find(name);
    if (it == m.end()) throw std::out_of_range("no menu item or label " + name);
    return it->second;
}

void MenuState::setEnabled(const std::string& name, bool on) {
    control(controls_, name).enabled = on;
}
void MenuState::setVisible(const std::string& name, bool on) {
    control(controls_, name).visible = on;
}

// Switching a label off leaves blue as it was, so a label that has been enabled once keeps the
// flag while disabled.
void MenuState::setButton(const std::string& name, bool on) {
    ControlState& c = control(controls_, name);
    c.enabled = on;
    if (on) c.blue = true;
}

// The enabled test comes first and also throws for an unknown name. A title label and a submenu
// run no command, so being enabled is enough for them. For a label only its own flag and the
// connection count: LPN does not look at the enabled flag of M_NewProject, which is why the rules
// switch labels along with their menus.
bool MenuState::usable(const std::string& name) const {
    if (!(*this)[name].enabled) return false;
    for (const auto& l : panelLabels())
        if (l.name == name) return l.command.empty() || isConnected(l.command);
    if (isSubmenu(name)) return true;
    return isConnected(name);
}

// Menu items are switched by their enabled flag, panel labels through the
// button rule (which also colours them).
static void switchControl(MenuState& s, const std::string& name, bool on) {
    // A search from position 0 only is a prefix test. Labels such as MBS or MV begin with M but
    // lack the underscore, so they go to the button rule.
    if (name.rfind("M_", 0) == 0)
        s.setEnabled(name, on);
    else
        s.setButton(name, on);
}

// Takes literals only; kListOfBuildingElements is a std::string, so lists that contain it are
// written out as strings elsewhere.
static void switchAll(MenuState& s, std::initializer_list<const char*> names, bool on) {
    for (const char* n : names) switchControl(s, n, on);
}

// Touches visibility alone. All five layout entries of the tree (M_Project, M_Case, M_Library,
// M_Model, M_Result) must be named here, as nothing else in these rules makes them visible.
void applyMenuLayout(MenuState& state) {
    for (const char* n : {"M_File", "M_Project", "M_Case", "M_Library", "M_Model", "M_HVAC",
                          "M_Output", "M_ThermalLoads", "M_Result", "M_Help"})
        state.setVisible(n, true);
}

// The items that an opened case turns on.
static void applyCaseItems(MenuState& s) {
    // The projectHasCases argument has no effect here, since no row has a 'c' in the CaseOpened
    // column. Passing false for caseStillOpen keeps applyMenuAction from calling back into this
    // function.
    applyMenuAction(s, MenuAction::CaseOpened, true, false);
}

// Switches off the commands that work on the current case's results and
// building: the diagrams, the comfort maps, the 3-D view and the element
// list, as menu items and as panel labels. Without a case they would write
// DAT1.DAT into the front end's working folder and start their programs on
// "/"; an opened case turns them on with its other items.
static void switchCaseCommandsOff(MenuState& s) {
    for (const std::string& n :
         {std::string("M_Diagram"), std::string("M_Comfort"), std::string("M_VComfort"),
          std::string("M_ViewOfBuilding"), kListOfBuildingElements, std::string("RDL"),
          std::string("RC"), std::string("MV"), std::string("LoBe")})
        switchControl(s, n, false);
}

// Works from the facts alone for the groups it names, whatever actions came before. The
// case-dependent groups go off first and the open case then turns its items on, so the last step
// must stay last.
void updateMenuState(MenuState& state, const MenuFacts& facts) {
    state.setVisible("Label2", false);
    // The error branch may have switched the project menu off; a reachable
    // projects root gives it back.
    state.setEnabled("M_Project", true);
    switchAll(state, {"M_OpenProject", "M_CopyProject", "M_DeleteProject", "LPO", "LPC", "LPD"},
              facts.projectRegister);
    switchAll(state, {"M_Outsp_Calc", "M_ThermalLoads", "M_Result", "ss", "RT"}, facts.projectOpen);
    switchAll(state, {"M_Case", "LCN", "LCO", "LCC", "LCD", "LCR"}, facts.caseOpen);
    // This group and the two after it go off even when a case is open; the final step gives them
    // back through the CaseOpened column. Om has '-' in that column, so it stays off.
    switchAll(state, {"M_Library", "Om", "LW", "LWi", "LCu"}, false);
    switchAll(state, {"M_Model", "MBS", "MBG", "MBB", "MBF", "MBC", "MHS", "MHF"}, false);
    switchAll(state, {"M_Output", "OUtput"}, false);
    switchCaseCommandsOff(state);
    if (facts.caseOpen) applyCaseItems(state);
}

const std::string kDataPathMessage =
    " The data path is not accessible or does not exist !\r  A new data path can be set in the "
    "File / Settings menu ";
const std::string kDataPathTitle = "Zomar-Qjx V5";

namespace {

// The panel labels that lead to the commands of a menu (or menu item): when
// the menu is switched off, its labels go off with it, so that a label never
// opens what its menu refuses.
struct MenuLabels {
    // Compared by content with the std::string given to switchMenuOff, so equal spelling is
    // enough.
    const char* menu;
    std::vector<const char*> labels;
};
// MV and LoBe have no row, because their commands sit under M_view, which is not switched off as a
// menu; switchCaseCommandsOff handles them.
const std::vector<MenuLabels>& labelsOfMenus() {
    static const std::vector<MenuLabels> table = {
        {"M_Project", {"LPN", "LPO", "LPC", "LPD"}},
        {"M_Case", {"LCN", "LCO", "LCC", "LCD", "LCR"}},
        {"M_Library", {"Om", "LW", "LWi", "LCu"}},
        {"M_Model", {"MBS", "MBG", "MBB", "MBF", "MBC", "MHS", "MHF"}},
        {"M_Output", {"OUtput"}},
        {"M_ThermalLoads", {"ss"}},
        {"M_Result", {"RT", "RDL", "RC"}},
    };
    return table;
}

// Switches MENU off together with its labels.
void switchMenuOff(MenuState& state, const std::string& menu) {
    // A menu without a row in the table only has its own flag cleared. The labels are disabled
    // through setButton, so their blue flag survives.
    state.setEnabled(menu, false);
    for (const MenuLabels& m : labelsOfMenus())
        if (menu == m.menu)
            for (const char* l : m.labels) state.setButton(l, false);
}

}  // namespace

// M_File is left alone on purpose of the message above: its Settings item is where a new data path
// is set.
void applyInaccessibleRoot(MenuState& state) {
    for (const char* n :
         {"M_Project", "M_Case", "M_Library", "M_Model", "M_Output", "M_ThermalLoads", "M_Result"})
        switchMenuOff(state, n);
    // Adds what the label table does not reach: the items under M_Diagram, M_TV_C and M_view, and
    // the labels MV and LoBe.
    switchCaseCommandsOff(state);
}

// Only facts.projectRegister is read. projectOpen and caseOpen may still be true, yet they turn
// nothing on here.
void applySettingsSaved(MenuState& state, const MenuFacts& facts) {
    // These three are switched on whatever the register says, so that a first project can be made
    // under a root without one. LPN has to be named because applyInaccessibleRoot disables it
    // together with M_Project.
    state.setEnabled("M_Project", true);
    state.setEnabled("M_NewProject", true);
    state.setButton("LPN", true);
    for (const char* n : {"M_OpenProject", "M_CopyProject", "M_DeleteProject"})
        state.setEnabled(n, facts.projectRegister);
    switchAll(state, {"LPO", "LPC", "LPD"}, facts.projectRegister);
    for (const char* n :
         {"M_ThermalLoads", "M_Result", "M_Case", "M_Library", "M_Model", "M_Output"})
        switchMenuOff(state, n);
    state.setEnabled("M_Outsp_Calc", false);
    // The project and case of the old projects root are not offered: the new
    // root need not list them. The user opens one of the new root.
    switchCaseCommandsOff(state);
}

namespace {

// One row per group of items; one character per action in the order of
// MenuAction: '1' on, '0' off, '-' left as it was, 'c' on when the opened
// project has cases (else left as it was).
struct ActionRow {
    std::vector<std::string> names;
    // Must hold exactly one character for each MenuAction value, as applyMenuAction indexes it
    // without a check. A new action needs a new character in every row; if it were forgotten, the
    // closing null would be read and count as on.
    const char* effect;
};

// To read a row, take "0c-110-" of M_CopyCase: off after ProjectCreated, on after ProjectOpened if
// the project has cases, unchanged after ProjectCopied, on after CaseCreated and CaseOpened, off
// after NoCaseLeft, unchanged after CurrentCaseDeleted. Menu items and their labels often have
// separate rows because their effects differ.
const std::vector<ActionRow>& actionRows() {
    static const std::vector<ActionRow> rows = {
        {{"M_OpenProject", "M_CopyProject", "M_DeleteProject", "LPO", "LPC", "LPD"}, "1------"},
        {{"M_Case"}, "111----"},
        {{"M_OpenCase"}, "0c-1-0-"},
        {{"M_CopyCase", "M_DeleteCase"}, "0c-110-"},
        {{"LCN"}, "111-11-"},
        {{"LCO", "LCC", "LCD"}, "111111-"},
        {{"LCR"}, "1111-1-"},
        {{"M_Library", "LW", "LWi", "LCu"}, "11111--"},
        {{"Om"}, "111----"},
        {{"M_Model", "MBS", "MBG", "MBB", "MBF", "MBC", "MHS", "MHF"}, "0001100"},
        {{"M_Outsp_Calc"}, "11-----"},
        {{"M_Output", "OUtput"}, "0001100"},
        {{"M_ThermalLoads"}, "11111--"},
        {{"ss"}, "011111-"},
        {{"M_Result"}, "11111--"},
        {{"RT"}, "011111-"},
        // The results and views of a case go off whenever no case is left
        // current: they would work on an empty case folder.
        {{"RDL", "RC"}, "0001100"},
        {{"M_Diagram", "M_Comfort", "M_VComfort", "M_ViewOfBuilding", kListOfBuildingElements},
         "0001100"},
        {{"MV", "LoBe"}, "0001100"},
    };
    return rows;
}

}  // namespace

void applyMenuAction(MenuState& state, MenuAction action, bool projectHasCases,
                     bool caseStillOpen) {
    // The enumerators count from 0 in declaration order, so reordering MenuAction would silently
    // shift the columns.
    const size_t k = static_cast<size_t>(action);
    for (const auto& row : actionRows()) {
        const char e = row.effect[k];
        // A 'c' without cases is skipped, not switched off: M_OpenCase, turned off by
        // ProjectCreated, stays off when a project without cases is opened.
        if (e == '-' || (e == 'c' && !projectHasCases)) continue;
        for (const auto& n : row.names) switchControl(state, n, e != '0');
    }
    // Runs after the table so that it can undo its zeros: ProjectCreated turns M_Model off, and a
    // case still held turns it on again. The two excluded actions have already switched the case
    // items on through their own columns.
    if (caseStillOpen && action != MenuAction::CaseOpened && action != MenuAction::CaseCreated)
        applyCaseItems(state);
}

}  // namespace zomar::shell
