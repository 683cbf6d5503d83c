// The wall-construction library of a project, WALLS.LIB: walls, floors,
// roofs and doors (all "walls"), each a numbered, named sequence of 1 to 20
// layers of an opaque material (by its number in OPAQUE.LIB) and a
// thickness in mm. A wall keeps its number for life; a new wall takes the
// lowest free number from 1 to 100; building elements name walls by number,
// so a wall in use cannot be deleted.
//
// WallsEditor holds the rules of the editor Walls: the wall list, the layer
// grid of the wall shown with its U-value, the material list from which
// layers are picked, and saving (every save marks all six chain programs of
// every case of the project). The Qt dialog only shows its state and
// forwards the user's actions.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/model/read_outcome.h"
#include "platform/prompt.h"

namespace zomar::constructions {

inline constexpr int kHelpWalls = 12003;
inline constexpr const char* kWallsFile = "WALLS.LIB";
inline constexpr const char* kWallsTitle = "Walls / Floors / Roofs / Doors";
inline constexpr const char* kWallCheckTitle = "Walls / Floors / Roofs / Doors - Check";
inline constexpr int kWallNameLength = 16;
inline constexpr int kWallCount = 100;
inline constexpr int kWallLayers = 20;

// One wall: its name (empty: the number is free) and its layers in order,
// each [0] the material number and [1] the thickness in mm, as texts.
struct Wall {
    std::string name;
    std::vector<std::array<std::string, 2>> layers;
};

// A row of the layer grid: position, thickness, material number, then the
// material's name, conductivity, specific heat and density.
using LayerRow = std::array<std::string, 7>;

// The list entry of wall N: the number with at least two digits, "| " and
// the name ("07| Outer wall").
std::string wallEntry(int number, const std::string& name);
// The number of an entry (the text before "| ").
int wallEntryNumber(const std::string& entry);
// The order of the sorted wall list: by text without regard to letter
// case, the "|" before the digits, so that the entry of wall 100 stands
// between those of walls 10 and 11.
bool wallEntryBefore(const std::string& a, const std::string& b);

// U = 1 / (0.17 + sum of d / (1000 lambda)) in single precision, d in mm and
// lambda in W/m,K, written with three decimals ("0.193"; a decimal comma
// when COMMA); "None" when the resistance is not above 0. Layers whose
// conductivity is not above 0 (or unknown) are left out.
std::string wallUValueText(const std::vector<LayerRow>& rows, bool comma);

// The check of a typed thickness: "" when it passes, else the message line.
std::string checkThickness(const std::string& text);

// The material list's entry of one OPAQUE.LIB row: number, name,
// conductivity, specific heat and density padded to 3, 21, 8 and 6
// characters, each followed by "|", and the density with its "|" padded to
// 8 (the list is shown in a fixed-pitch font, one character per "M").
std::string materialEntry(const std::array<std::string, 5>& row);

enum class PickMode { None, Add, Insert };

// Which controls can be used (the designer names in brackets).
struct WallButtons {
    bool addWall = true;       // "&Add" (Command3D1)
    bool deleteWall = false;   // "De&lete" (Command3D4)
    bool copyWall = false;     // "Co&py" (Command3D6)
    bool renameWall = false;   // "&Rename" (Command3D7)
    bool addLayer = false;     // "A&dd" (Command3D2)
    bool insertLayer = false;  // "&Insert" / "Cl&ose" (Command3D3)
    bool deleteLayer = false;  // "Dele&te" (Command3D5)
    bool editLayer = false;    // "&Edit" (Command3D9)
};

class WallsEditor {
  public:
    WallsEditor(AppState& state, Prompter& prompter);
    ~WallsEditor();

    // Reads WALLS.LIB of the current project and shows the first wall. False
    // (after a message naming the file) when it cannot be read.
    bool load();

    const std::vector<std::string>& entries() const { return entries_; }
    int selectedEntry() const { return selected_; }  // -1: none
    int shownWall() const { return shown_; }         // 0: none
    const Wall& wall(int number) const { return walls_.at(static_cast<size_t>(number)); }
    const std::vector<LayerRow>& layerRows() const { return rows_; }
    int currentLayer() const { return currentLayer_; }  // 0-based; -1 none
    void setCurrentLayer(int row);
    const std::string& uValue() const { return uValue_; }
    std::string caption() const;
    const WallButtons& buttons() const { return buttons_; }
    bool changed() const { return changed_; }
    // Set when a failed layer check wants the focus on "A&dd"; cleared when read.
    bool takeAddLayerFocus();

    // A selection of the user in the wall list: refused (the wall shown
    // stays selected) while the wall shown has no layer.
    bool selectEntry(int index);

    void addWall();
    void copyWall();
    void renameWall();
    void deleteWall();

    // The material list.
    void fillMaterialList();
    const std::vector<std::string>& materialList() const { return materials_; }
    PickMode pickMode() const { return pick_; }
    bool pickerOpen() const { return pick_ != PickMode::None; }
    void openPicker(PickMode mode);
    // Picks material list entry INDEX and asks its thickness. True when a
    // layer was added.
    bool pick(int index);
    // "Cl&ose": shows the wall and saves when it has a layer.
    void closePicker();
    void deleteLayer();
    void editThickness();

    // True when a wall of the tables held (saved or not) has a layer of the
    // material NUMBER.
    bool usesMaterial(const std::string& number) const;

    std::vector<std::string> lines() const;
    // Writes WALLS.LIB and marks every case of the project; false when the
    // file could not be written.
    bool save();
    bool ok();
    bool cancel();

  private:
    int countWalls() const;
    int firstFreeWall() const;
    void listWalls();
    int entryOf(int number) const;
    void show(int index);
    void displayWallLayers(int number);
    void updateWallButtons(int number);
    bool checkWallHasLayer();
    void storeLayerGrid();
    void endPicking();
    bool nameTaken(const std::string& name) const;
    std::optional<std::string> askName(const std::string& prompt, const std::string& initial,
                                       const std::string& title);
    bool readTables();

    AppState& state_;
    Prompter& prompter_;
    std::array<Wall, kWallCount + 1> walls_;  // by number; [0] unused
    std::vector<std::string> entries_;
    std::vector<std::string> materials_;
    std::vector<LayerRow> rows_;
    int selected_ = -1;
    int shown_ = 0;
    int currentLayer_ = -1;
    std::string uValue_;
    WallButtons buttons_;
    PickMode pick_ = PickMode::None;
    bool changed_ = false;
    ReadResult read_;  // what reading the file found
    bool addLayerFocus_ = false;
};

}  // namespace zomar::constructions
