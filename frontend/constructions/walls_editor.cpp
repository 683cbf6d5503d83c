/*
 * Keeps a project's walls in memory, changes them through prompts and writes them back as text
 * lines. walls_, indexed by wall number, is what gets saved; entries_ and rows_ are views of it
 * that listWalls() and displayWallLayers() rebuild. Picking and deleting layers run the other way:
 * rows_ changes first and storeLayerGrid() copies it into walls_. load() comes first, as it fills
 * the tables and shows the first wall. List positions shift when walls come or go, so commands
 * find a wall again by its number before showing it.
 */
#include "frontend/constructions/walls_editor.h"

#include <algorithm>

#include "frontend/model/element_use.h"
#include "frontend/model/elements.h"
#include "frontend/model/libraries.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/shell/dialogs.h"
#include "frontend/shell/editor_support.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace zomar::constructions {

namespace {

// wallEntry() joins number and name with this text, and wallEntryNumber() and nameTaken() split at
// it, so the three must agree.
constexpr const char* kEntrySeparator = "| ";
constexpr const char* kSameName = "A wall with the same name already exists";
constexpr const char* kCheckTitle = "Walls/Floors/Roofs/Doors- Check";

}  // namespace

std::string wallEntry(int number, const std::string& name) {
    return (number < 10 ? "0" : "") + std::to_string(number) + kEntrySeparator + name;
}

int wallEntryNumber(const std::string& entry) {
    return LeadingInteger(StrBefore(entry, kEntrySeparator));
}

// "|" has a higher character code than the digits, so plain text order would put "100| " before
// "10| ". Replaced by \x01 it sorts below every digit and gives 10, 100, 11. Only the comparison
// key is changed, not the entry shown.
bool wallEntryBefore(const std::string& a, const std::string& b) {
    auto key = [](const std::string& text) {
        std::string k = ToLowerText(text);
        std::replace(k.begin(), k.end(), '|', '\x01');
        return k;
    };
    return key(a) < key(b);
}

// With one layer of 100 mm and a conductivity of 0.04, the sum is 0.17 + 100 / 40 = 2.67 and the
// text "0.375". With no usable layer the 0.17 alone gives "5.882".
std::string wallUValueText(const std::vector<LayerRow>& rows, bool comma) {
    float r = 0.17f;
    for (const LayerRow& row : rows) {
        const float lambda = static_cast<float>(LeadingNumber(platform::trimBlanks(row[4])));
        if (!(lambda > 0.0f)) continue;
        r += static_cast<float>(LeadingNumber(platform::trimBlanks(row[1]))) / (1000.0f * lambda);
    }
    if (!(r > 0.0f)) return "None";
    std::string u = platform::fixedText(static_cast<double>(1.0f / r), 3);
    if (comma) std::replace(u.begin(), u.end(), '.', ',');
    return u;
}

std::string checkThickness(const std::string& text) {
    const std::string t = platform::trimBlanks(text);
    if (!IsNumberText(t)) return "Thickness must be a value" + DecimalPointNote(t) + "\r";
    if (!shell::inSingleRange(t, kLayerThicknessRange))
        return "Thickness value (Min: " + SignedNumberText(kLayerThicknessRange.min) +
               ", Max: " + SignedNumberText(kLayerThicknessRange.max) + ")\r";
    return "";
}

// pick() takes the five fields back out by splitting at "|" and trimming, so their order here has
// to match the order it expects.
std::string materialEntry(const std::array<std::string, 5>& row) {
    return PadText(row[0], 3, "H") + "|" + PadText(row[1], 21, "V") + "|" +
           PadText(row[2], 8, "H") + "|" + PadText(row[3], 6, "H") + "|" +
           PadText(row[4] + "|", 8, "H");
}

WallsEditor::WallsEditor(AppState& state, Prompter& prompter)
    : state_(state), prompter_(prompter) {}
WallsEditor::~WallsEditor() = default;

// Fills walls_ from the file but leaves the list, the grid and changed_ to the caller. The file
// goes into a temporary library first and walls_ is emptied only once the result is accepted, so a
// refused read leaves the walls held so far in place.
bool WallsEditor::readTables() {
    auto lib = std::make_unique<WallsLib>();
    const fs::path dir = state_.CurProjectDir;
    read_ = ReadWallsLib(dir, *lib);
    if (!shell::acceptReadResult(prompter_, read_, kWallsTitle)) return false;
    for (Wall& w : walls_) w = Wall{};
    for (int n = 1; n <= kWallCount; ++n) {
        walls_[static_cast<size_t>(n)].name = lib->WallNames[static_cast<size_t>(n)];
        for (int k = 1; k <= lib->WallLayerCount[static_cast<size_t>(n)]; ++k) {
            const auto& layer = lib->WallLayers[static_cast<size_t>(n)][static_cast<size_t>(k)];
            walls_[static_cast<size_t>(n)].layers.push_back(
                {platform::trimBlanks(layer[0]), platform::trimBlanks(layer[1])});
        }
    }
    return true;
}

bool WallsEditor::load() {
    if (!readTables()) return false;
    listWalls();
    fillMaterialList();
    changed_ = false;
    updateWallButtons(1);
    if (!entries_.empty()) show(0);
    return true;
}

void WallsEditor::setCurrentLayer(int row) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) currentLayer_ = row;
}

std::string WallsEditor::caption() const {
    if (shown_ == 0) return kWallsTitle;
    return std::string(kWallsTitle) + " (" + walls_[static_cast<size_t>(shown_)].name + ")";
}

bool WallsEditor::takeAddLayerFocus() {
    const bool wanted = addLayerFocus_;
    addLayerFocus_ = false;
    return wanted;
}

int WallsEditor::countWalls() const {
    int c = 0;
    for (int n = 1; n <= kWallCount; ++n)
        if (!platform::trimBlanks(walls_[static_cast<size_t>(n)].name).empty()) ++c;
    return c;
}

int WallsEditor::firstFreeWall() const {
    for (int n = 1; n <= kWallCount; ++n)
        if (platform::trimBlanks(walls_[static_cast<size_t>(n)].name).empty()) return n;
    return 0;
}

// Positions in entries_ are new after this, so selected_ may point at another wall; callers follow
// with show() or set selected_ again.
void WallsEditor::listWalls() {
    entries_.clear();
    for (int n = 1; n <= kWallCount; ++n)
        if (!platform::trimBlanks(walls_[static_cast<size_t>(n)].name).empty())
            entries_.push_back(wallEntry(n, walls_[static_cast<size_t>(n)].name));
    std::sort(entries_.begin(), entries_.end(), wallEntryBefore);
}

int WallsEditor::entryOf(int number) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (wallEntryNumber(entries_[i]) == number) return static_cast<int>(i);
    return -1;
}

// The selection steps after the layer check: the wall of entry INDEX shown.
void WallsEditor::show(int index) {
    // shown_ and rows_ have to be in place before updateWallButtons(), which reads both to decide
    // on the layer commands.
    selected_ = index;
    shown_ = wallEntryNumber(entries_.at(static_cast<size_t>(index)));
    displayWallLayers(shown_);
    updateWallButtons(shown_);
}

void WallsEditor::displayWallLayers(int number) {
    rows_.clear();
    auto opaque = std::make_unique<OpaqueLib>();
    ReadOpaqueLib(state_.CurProjectDir, *opaque);
    for (const auto& layer : walls_[static_cast<size_t>(number)].layers) {
        if (layer[0].empty()) break;
        LayerRow row{std::to_string(rows_.size() + 1), layer[1], layer[0], "", "", "", ""};
        // A layer whose material is not in OPAQUE.LIB keeps its row, so that
        // row r is always layer r; its properties stay empty.
        if (const int m = FindOpaqueByNumber(*opaque, layer[0]))
            for (int k = 2; k <= 5; ++k)
                row[static_cast<size_t>(k + 1)] =
                    opaque->cell[static_cast<size_t>(m)][static_cast<size_t>(k)];
        rows_.push_back(row);
    }
    uValue_ = wallUValueText(rows_, state_.DecimalComma);
    // Keeps the current layer inside the new grid: with row 2 current and two rows left it becomes
    // row 1, with no rows it becomes -1, and a grid that has rows but no current one gets row 0.
    if (currentLayer_ >= static_cast<int>(rows_.size()))
        currentLayer_ = static_cast<int>(rows_.size()) - 1;
    if (currentLayer_ < 0 && !rows_.empty()) currentLayer_ = 0;
}

void WallsEditor::updateWallButtons(int number) {
    const int c = countWalls();
    WallButtons& b = buttons_;
    if (c == 0) {
        b.addLayer = b.insertLayer = b.deleteWall = b.copyWall = b.renameWall = false;
    } else if (c < kWallCount) {
        b.addWall = b.addLayer = b.insertLayer = b.deleteWall = b.copyWall = b.renameWall = true;
    } else {
        b.addWall = b.copyWall = false;
    }
    if (c >= 1) {
        // The range test comes before the lookup, so a number such as 0, passed when no wall is
        // shown, counts as not full.
        const bool full =
            number >= 1 && number <= kWallCount &&
            walls_[static_cast<size_t>(number)].layers.size() >= static_cast<size_t>(kWallLayers);
        b.addLayer = b.insertLayer = !full;
    }
    // A layer command needs a layer; none works while the material list is open.
    b.deleteLayer = b.editLayer = !rows_.empty() && shown_ != 0;
    // insertLayer is left alone, since that button doubles as "Cl&ose" while the list is open.
    if (pickerOpen()) b.addLayer = b.deleteLayer = b.editLayer = false;
}

bool WallsEditor::checkWallHasLayer() {
    if (entries_.empty() || shown_ == 0 || !rows_.empty()) return true;
    prompter_.message(kWallCheckTitle, "There must be at least one layer in the wall", Buttons::Ok,
                      Icon::Warning);
    addLayerFocus_ = true;
    return false;
}

bool WallsEditor::selectEntry(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size()) || pickerOpen()) return false;
    // Choosing the shown entry again succeeds ahead of the layer check, so a new wall without
    // layers can stay selected without a message.
    if (index == selected_) return true;
    if (!checkWallHasLayer()) return false;
    show(index);
    return true;
}

bool WallsEditor::nameTaken(const std::string& name) const {
    for (const std::string& e : entries_)
        if (platform::trimBlanks(StrAfter(e, kEntrySeparator)) == name) return true;
    return false;
}

// Asks a wall name; nothing when the answer is empty (or cancelled) or
// cannot stand in a line of the file.
std::optional<std::string> WallsEditor::askName(const std::string& prompt,
                                                const std::string& initial,
                                                const std::string& title) {
    shell::ValueRequest request{prompt, initial, title, kWallNameLength, false, 0, 0};
    const std::string name = platform::trimBlanks(shell::askValue(prompter_, state_, request));
    if (name.empty()) return std::nullopt;
    // lines() puts a TAB between number and name on one line, so such a character inside the name
    // would split the field or the record.
    if (shell::breaksTabLine(name)) {
        prompter_.message(kCheckTitle, "A name must not hold a TAB or a line break", Buttons::Ok,
                          Icon::Warning);
        return std::nullopt;
    }
    return name;
}

// The new wall is kept in memory only, as it has no layers yet; closing the material list with at
// least one layer saves it. The shown wall is checked first, so that starting another does not
// leave it behind without layers.
void WallsEditor::addWall() {
    if (!entries_.empty() && !checkWallHasLayer()) return;
    const int n = firstFreeWall();
    if (n == 0) return;
    const auto name = askName("Type a name ", "", "Add Walls/Floors/Roofs/Doors");
    if (!name) return;
    if (nameTaken(*name)) {
        prompter_.message("Walls/Floors/Roofs/Doors - Check", kSameName, Buttons::Ok,
                          Icon::Warning);
        return;
    }
    walls_[static_cast<size_t>(n)] = Wall{*name, {}};
    listWalls();
    currentLayer_ = -1;
    show(entryOf(n));
    changed_ = true;
}

void WallsEditor::copyWall() {
    if (shown_ == 0 || !checkWallHasLayer()) return;
    const int n = firstFreeWall();
    if (n == 0) return;
    const auto name = askName("Type name of target ", "", "Copy Walls/Floors/Roofs/Doors");
    if (!name) return;
    if (nameTaken(*name)) {
        prompter_.message(kCheckTitle, kSameName, Buttons::Ok, Icon::Warning);
        return;
    }
    // The layers are copied by value, so later edits of one wall do not reach the other.
    walls_[static_cast<size_t>(n)] = Wall{*name, walls_[static_cast<size_t>(shown_)].layers};
    listWalls();
    changed_ = true;
    show(entryOf(n));
}

void WallsEditor::renameWall() {
    if (shown_ == 0) return;
    const auto name = askName("Type a new name ", walls_[static_cast<size_t>(shown_)].name,
                              "Rename Walls/Floors/Roofs/Doors");
    if (!name) return;
    if (nameTaken(*name)) {
        prompter_.message(kCheckTitle, std::string(kSameName) + " ", Buttons::Ok, Icon::Warning);
        return;
    }
    walls_[static_cast<size_t>(shown_)].name = *name;
    listWalls();
    selected_ = entryOf(shown_);
    changed_ = true;
}

void WallsEditor::deleteWall() {
    if (shown_ == 0) return;
    const int n = shown_;
    const ElementUse use =
        FindElementUse(state_.CurProjectDir, {kFieldMainWall, kFieldHoleWall}, std::to_string(n));
    // An unreadable file is treated like a reference: elements name walls by number, so a wall
    // deleted in error would leave them pointing at an empty number or later at a different wall.
    if (!use.known()) {
        prompter_.message(kCheckTitle,
                          "The file " + use.unreadable +
                              " cannot be read, so the use of the wall is not known; "
                              "it is not deleted.",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    if (use.used) {
        prompter_.message(kCheckTitle, "The wall is referenced in a surface and can not be deleted",
                          Buttons::Ok, Icon::Warning);
        return;
    }
    if (prompter_.ask("Delete wall",
                      "Do you want to delete the wall type " + std::to_string(n) + "?",
                      Buttons::YesNo, Icon::Warning, Answer::No) == Answer::Yes) {
        walls_[static_cast<size_t>(n)] = Wall{};
        listWalls();
        // The view is cleared before show(0), because with the last wall gone show() is not called
        // and the grid and U-value of the deleted wall would remain.
        selected_ = -1;
        shown_ = 0;
        rows_.clear();
        currentLayer_ = -1;
        uValue_.clear();
        updateWallButtons(n);
        if (!entries_.empty()) show(0);
        changed_ = true;
    }
    if (checkWallHasLayer()) save();
}

void WallsEditor::fillMaterialList() {
    materials_.clear();
    auto opaque = std::make_unique<OpaqueLib>();
    ReadOpaqueLib(state_.CurProjectDir, *opaque);
    for (int r = 1; r <= opaque->NumOpaqueLib; ++r) {
        const auto& c = opaque->cell[static_cast<size_t>(r)];
        materials_.push_back(materialEntry({c[1], c[2], c[3], c[4], c[5]}));
    }
}

void WallsEditor::openPicker(PickMode mode) {
    if (shown_ == 0 || mode == PickMode::None) return;
    if (!(mode == PickMode::Add ? buttons_.addLayer : buttons_.insertLayer)) return;
    pick_ = mode;
    updateWallButtons(shown_);
}

// The reverse of displayWallLayers(): only material number and thickness go back, since the other
// columns come from OPAQUE.LIB. Positions are numbered afresh, so after the second of three rows
// is removed the old third becomes 2.
void WallsEditor::storeLayerGrid() {
    auto& layers = walls_[static_cast<size_t>(shown_)].layers;
    layers.clear();
    for (size_t r = 0; r < rows_.size(); ++r) {
        rows_[r][0] = std::to_string(r + 1);
        layers.push_back({platform::trimBlanks(rows_[r][2]), platform::trimBlanks(rows_[r][1])});
    }
}

void WallsEditor::endPicking() {
    // pick_ is reset first because updateWallButtons() reads it and would keep the layer commands
    // switched off.
    pick_ = PickMode::None;
    updateWallButtons(shown_);
}

bool WallsEditor::pick(int index) {
    if (!pickerOpen() || index < 0 || index >= static_cast<int>(materials_.size())) return false;
    if (rows_.size() >= static_cast<size_t>(kWallLayers)) return false;
    std::string thickness;
    for (;;) {
        shell::ValueRequest request{
            "Type thickness (mm) ", "", "Add wall-layer", 5, true, 1, 99999};
        thickness = platform::trimBlanks(shell::askValue(prompter_, state_, request));
        if (thickness.empty()) return false;
        const std::string refused = checkThickness(thickness);
        if (refused.empty()) break;
        prompter_.message(kWallCheckTitle, refused, Buttons::Ok, Icon::Warning);
    }
    // f receives number, name, conductivity, specific heat and density. They land in the row from
    // column 2 on, behind the thickness; the position in column 0 is blank until storeLayerGrid()
    // numbers the rows.
    std::vector<std::string> f;
    std::string rest = materials_[static_cast<size_t>(index)];
    for (int k = 0; k < 5; ++k) {
        f.push_back(platform::trimBlanks(StrBefore(rest, "|")));
        rest = StrAfter(rest, "|");
    }
    const LayerRow row{"", thickness, f[0], f[1], f[2], f[3], f[4]};
    if (pick_ == PickMode::Add || rows_.empty()) {
        rows_.push_back(row);
        if (currentLayer_ < 0) currentLayer_ = 0;
    } else {
        // With rows A, B, C and B current, a new row X gives A, X, B, C and becomes current
        // itself, so the next insert lands before X.
        const int at = std::clamp(currentLayer_, 0, static_cast<int>(rows_.size()));
        rows_.insert(rows_.begin() + at, row);
        currentLayer_ = at;
    }
    // walls_ is brought up to date with every pick, but uValue_ is not; it is worked out again
    // when the list closes.
    storeLayerGrid();
    changed_ = true;
    // The twentieth layer closes the list without a save; the wall is shown
    // again, with the U-value of its twenty layers.
    if (rows_.size() >= static_cast<size_t>(kWallLayers)) {
        displayWallLayers(shown_);
        endPicking();
    }
    return true;
}

void WallsEditor::closePicker() {
    if (!pickerOpen()) return;
    pick_ = PickMode::None;
    displayWallLayers(shown_);
    updateWallButtons(shown_);
    if (checkWallHasLayer()) save();
}

void WallsEditor::deleteLayer() {
    if (shown_ == 0 || pickerOpen() || currentLayer_ < 0 ||
        currentLayer_ >= static_cast<int>(rows_.size()))
        return;
    rows_.erase(rows_.begin() + currentLayer_);
    // The shortened grid has to reach walls_ before displayWallLayers(), which rebuilds rows_ from
    // there and would bring the deleted row back.
    storeLayerGrid();
    changed_ = true;
    displayWallLayers(shown_);
    updateWallButtons(shown_);
    // Removing the only layer does not save: the file keeps the old layer and changed_ stays set.
    if (checkWallHasLayer()) save();
}

// Edits the wall as the file has it: unsaved changes are settled first, the file is read again,
// and only then is the thickness asked. The new value stays in memory with changed_ set until a
// later save.
void WallsEditor::editThickness() {
    if (shown_ == 0 || pickerOpen() || currentLayer_ < 0 ||
        currentLayer_ >= static_cast<int>(rows_.size()))
        return;
    const int row = currentLayer_;
    // Yes goes on only if the save succeeded, No goes on and gives up the changes with the new
    // read, and any other answer ends the command with everything as it was.
    if (changed_) {
        switch (shell::askSaveChanges(prompter_, "WALLS")) {
            case Answer::Yes:
                if (!save()) return;
                break;
            case Answer::No:
                break;
            default:
                return;
        }
    }
    // The file is read again into emptied tables: what exists only in memory is gone.
    const int number = shown_;
    if (!readTables()) return;
    changed_ = false;
    listWalls();
    if (entryOf(number) < 0) {
        // The wall existed only in memory: the first wall is shown instead.
        selected_ = -1;
        shown_ = 0;
        rows_.clear();
        currentLayer_ = -1;
        uValue_.clear();
        updateWallButtons(0);
        if (!entries_.empty()) show(0);
        return;
    }
    show(entryOf(number));
    // The wall in the file can have fewer layers than the one just dropped, so the row is checked
    // again before it is used as an index.
    if (row >= static_cast<int>(rows_.size())) return;
    currentLayer_ = row;
    shell::ValueRequest request{"Type thickness (mm) ", "", "Edit thickness", 5, true, 1, 99999};
    const std::string thickness = platform::trimBlanks(shell::askValue(prompter_, state_, request));
    if (thickness.empty()) return;
    const std::string refused = checkThickness(thickness);
    if (!refused.empty()) {
        prompter_.message(kWallCheckTitle, refused, Buttons::Ok, Icon::Warning);
        return;
    }
    walls_[static_cast<size_t>(number)].layers[static_cast<size_t>(row)][1] = thickness;
    listWalls();
    show(entryOf(number));
    changed_ = true;
}

bool WallsEditor::usesMaterial(const std::string& number) const {
    for (const Wall& w : walls_) {
        if (platform::trimBlanks(w.name).empty()) continue;
        for (const auto& layer : w.layers)
            if (SameNumberText(layer[0], number)) return true;
    }
    return false;
}

std::vector<std::string> WallsEditor::lines() const {
    std::vector<std::string> out;
    for (int n = 1; n <= kWallCount; ++n) {
        const Wall& w = walls_[static_cast<size_t>(n)];
        if (platform::trimBlanks(w.name).empty()) continue;
        out.push_back(std::to_string(n) + "\t" + w.name);
        for (const auto& layer : w.layers)
            if (!layer[0].empty()) out.push_back("\t" + layer[0] + "\t" + layer[1]);
    }
    return out;
}

// The findings of the last read are dealt with before the file is overwritten, and read_ is
// cleared only after a successful write, so they do not come up at the next save. A failure at
// either step leaves changed_ as it was.
bool WallsEditor::save() {
    const fs::path dir = state_.CurProjectDir;
    if (!shell::confirmDroppingSkipped(prompter_, read_, kWallsTitle)) return false;
    if (!shell::writeCaseFile(prompter_, dir, kWallsFile, lines(), kWallsTitle)) return false;
    read_ = ReadResult{};
    changed_ = false;
    shell::markCurrentCase(prompter_, state_, {true, true, true, true, true, true}, true);
    return true;
}

bool WallsEditor::ok() {
    return checkWallHasLayer() && save();
}

bool WallsEditor::cancel() {
    // ok() is handed over rather than save(), so saving from here also goes through the layer
    // check.
    return shell::cancelEditor(prompter_, changed_, "WALLS", [this] { return ok(); });
}

}  // namespace zomar::constructions
