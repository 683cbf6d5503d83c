/*
 * Reads a project's opaque materials into numbered rows, guards their adding, editing and
 * deletion, and writes them back. load comes first: it fills the rows and keeps the read outcome
 * that save consults before it replaces the file. The dialog's texts pass checkOpaque before rowOf
 * makes a row of them, and formOf turns a row back into texts. A deletion first looks for walls
 * that use the number, in the wall library on disk and through the hook of an open wall editor.
 */
#include "frontend/constructions/opaque_editor.h"

#include <memory>

#include "frontend/model/element_use.h"
#include "frontend/model/libraries.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/shell/dialogs.h"
#include "frontend/shell/editor_support.h"
#include "platform/text.h"

namespace zomar::constructions {

using shell::breaksTabLine;
using shell::inSingleRange;
using shell::rangeLine;

// Indexed by the enum's value, so the names must stand in the order of OpaqueField.
const char* opaqueFieldName(OpaqueField field) {
    static const char* names[] = {"Mtrl", "Conduct", "Heat", "Density"};
    return names[static_cast<int>(field)];
}

OpaqueCheck checkOpaque(const OpaqueForm& form) {
    OpaqueCheck check(form);
    auto fail = [&](OpaqueField f, const std::string& line) { check.fail(f, line); };
    const std::string name = platform::trimBlanks(form[OpaqueField::Mtrl]);
    // The file joins fields by TAB and holds one row per line, so either character in a name would
    // shift the fields or split the row when read back.
    if (name.empty())
        fail(OpaqueField::Mtrl, "Name must be set");
    else if (breaksTabLine(name))
        fail(OpaqueField::Mtrl, "Name must not hold a TAB or a line break");
    struct Rule {
        OpaqueField field;
        const char* head;
        ValueRange range;
    };
    for (const Rule& r :
         {Rule{OpaqueField::Conduct, "Conduct must be a value (", kConductivityRange},
          Rule{OpaqueField::Heat, "Sp heat must be a value (", kSpecificHeatRange},
          Rule{OpaqueField::Density, "Density must be a value (", kDensityRange}})
        if (!inSingleRange(platform::trimBlanks(form[r.field]), r.range))
            fail(r.field, rangeLine(r.head, r.range));
    return check;
}

bool OpaqueEditor::load() {
    list_ = {};
    auto lib = std::make_unique<OpaqueLib>();
    const fs::path dir = state_.CurProjectDir;
    read_ = ReadOpaqueLib(dir, *lib);
    if (!shell::acceptReadResult(prompter_, read_, kOpaqueTitle)) return false;
    // The library's table counts from 1 and the rows from 0: cell[r][1], the number, becomes field
    // 0.
    for (int r = 1; r <= lib->NumOpaqueLib; ++r)
        list_.rows.push_back(
            {lib->cell[r][1], lib->cell[r][2], lib->cell[r][3], lib->cell[r][4], lib->cell[r][5]});
    read();
    return true;
}

// Goes by the number, not the position: with 1 to 46 and 48 in the list, the row at index 46 is 48
// and may be edited. A row outside the list also gives false, so canEditCurrent tests for -1
// itself.
bool OpaqueEditor::isStandard(int row) const {
    return row >= 0 && row < list_.count() &&
           LeadingNumber(platform::trimBlanks(list_.rows[static_cast<size_t>(row)][0])) <=
               kLastStandardMaterial;
}

bool OpaqueEditor::canEditCurrent() const {
    return list_.current >= 0 && !isStandard(list_.current);
}

// The two limits differ when the file has gaps: 48 to 200 all taken without any standard row is
// only 153 rows, yet no number is left.
bool OpaqueEditor::canAdd() const {
    return list_.count() < kLastMaterial &&
           list_.lowestFree(kLastStandardMaterial + 1, kLastMaterial) != 0;
}

std::optional<int> OpaqueEditor::startAdd() {
    if (!canAdd()) {
        prompter_.message("Error message", "Maximum number of opaque materials exceeded",
                          Buttons::Ok, Icon::Warning);
        return std::nullopt;
    }
    return list_.lowestFree(kLastStandardMaterial + 1, kLastMaterial);
}

OpaqueRow OpaqueEditor::rowOf(const std::string& number, const OpaqueForm& form) const {
    return {number, platform::trimBlanks(form[OpaqueField::Mtrl]),
            platform::trimBlanks(form[OpaqueField::Conduct]),
            platform::trimBlanks(form[OpaqueField::Heat]),
            platform::trimBlanks(form[OpaqueField::Density])};
}

// Field 0 of the row is the number, so form field k comes from k + 1: Density, 3, from row[4].
OpaqueForm OpaqueEditor::formOf(const OpaqueRow& row) const {
    OpaqueForm form;
    for (int k = 0; k < kOpaqueFieldCount; ++k)
        form.text[static_cast<size_t>(k)] = platform::trimBlanks(row[static_cast<size_t>(k + 1)]);
    return form;
}

bool OpaqueEditor::deleteCurrent() {
    if (!canEditCurrent()) return false;
    const std::string number = platform::trimBlanks(list_.currentRow()[0]);
    const fs::path dir = state_.CurProjectDir;
    auto walls = std::make_unique<WallsLib>();
    const ReadResult read = ReadWallsLib(dir, *walls);
    // Without the walls a use cannot be ruled out, so the row stays.
    if (read.outcome == ReadOutcome::Unreadable) {
        prompter_.message("Delete ", ReadProblemText(read) + "\rThe material is not deleted.",
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    // The hook may be unset, and calling an empty std::function throws. It covers wall tables not
    // yet saved; true here skips the search of the file's walls.
    bool used = usedByOpenWalls && usedByOpenWalls(number);
    for (int w = 1; w <= walls->NumWalls && !used; ++w)
        for (int k = 1; k <= walls->WallLayerCount[w] && !used; ++k)
            used = SameNumberText(walls->WallLayers[w][k][0], number);
    if (used) {
        prompter_.message("Delete ", "The material is referenced in a wall and can not be deleted ",
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    if (prompter_.ask("Delete ", "Do you want to delete the material type " + number + "  ?",
                      Buttons::YesNo, Icon::Question, Answer::No) != Answer::Yes)
        return false;
    removeCurrentRow();
    return true;
}

bool OpaqueEditor::save() {
    const fs::path dir = state_.CurProjectDir;
    if (!shell::confirmDroppingSkipped(prompter_, read_, kOpaqueTitle)) return false;
    if (!shell::writeCaseFile(prompter_, dir, kOpaqueFile, lines(), kOpaqueTitle)) return false;
    // Only after a successful write, so that a failed one keeps the changed mark and Cancel still
    // asks.
    written();
    if (saved) saved();
    return true;
}

}  // namespace zomar::constructions
