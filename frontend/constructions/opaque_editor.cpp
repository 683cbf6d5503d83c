#include "frontend/constructions/opaque_editor.h"

#include <memory>

#include "frontend/model/element_use.h"
#include "frontend/model/libraries.h"
#include "frontend/model/text_helpers.h"
#include "frontend/shell/dialogs.h"
#include "frontend/shell/editor_support.h"

namespace zomar::constructions {

using shell::breaksTabLine;
using shell::inSingleRange;
using shell::rangeLine;

const char* opaqueFieldName(OpaqueField field) {
    static const char* names[] = {"Mtrl", "Conduct", "Heat", "Density"};
    return names[static_cast<int>(field)];
}

FieldCheck checkOpaque(const OpaqueForm& form) {
    FieldCheck check;
    auto fail = [&](OpaqueField f, const std::string& line) {
        check.message += line + "\r";
        if (!check.focus) check.focus = f;
    };
    const std::string name = TrimBlanks(form[OpaqueField::Mtrl]);
    if (name.empty()) fail(OpaqueField::Mtrl, "Name must be set");
    else if (breaksTabLine(name)) fail(OpaqueField::Mtrl, "Name must not hold a TAB or a line break");
    struct Rule {
        OpaqueField field;
        const char* head;
        double max;
    };
    for (const Rule& r : {Rule{OpaqueField::Conduct, "Conduct must be a value (", 500},
                          Rule{OpaqueField::Heat, "Sp heat must be a value (", 5000},
                          Rule{OpaqueField::Density, "Density must be a value (", 100000}})
        if (!inSingleRange(TrimBlanks(form[r.field]), 0.01, r.max)) fail(r.field, rangeLine(r.head, 0.01, r.max));
    return check;
}

bool OpaqueEditor::load() {
    rows_.clear();
    current_ = -1;
    auto lib = std::make_unique<OpaqueLib>();
    const fs::path dir = state_.CurProjectDir;
    read_ = ReadOpaqueLib(dir, *lib);
    if (!shell::acceptReadResult(prompter_, read_, kOpaqueTitle)) return false;
    for (int r = 1; r <= lib->NumOpaqueLib; ++r)
        rows_.push_back({lib->cell[r][1], lib->cell[r][2], lib->cell[r][3], lib->cell[r][4], lib->cell[r][5]});
    state_.NumOpaqueLib = static_cast<int>(rows_.size());
    if (!rows_.empty()) current_ = 0;
    changed_ = false;
    return true;
}

int OpaqueEditor::rowNumber(int row) const {
    return LeadingInteger(TrimBlanks(rows_.at(static_cast<size_t>(row))[0]));
}

void OpaqueEditor::setCurrentRow(int row) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) current_ = row;
}

bool OpaqueEditor::isStandard(int row) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) &&
           LeadingNumber(TrimBlanks(rows_[static_cast<size_t>(row)][0])) <= kLastStandardMaterial;
}

bool OpaqueEditor::canEditCurrent() const { return current_ >= 0 && !isStandard(current_); }

namespace {

// The lowest user number from 48 to 200 that no row holds; 0 when none.
int firstFreeUserNumber(const std::vector<OpaqueRow>& rows) {
    for (int n = kLastStandardMaterial + 1; n <= kLastMaterial; ++n) {
        bool used = false;
        for (const OpaqueRow& r : rows)
            if (SameNumberText(r[0], std::to_string(n))) {
                used = true;
                break;
            }
        if (!used) return n;
    }
    return 0;
}

}  // namespace

bool OpaqueEditor::canAdd() const {
    return static_cast<int>(rows_.size()) < kLastMaterial && firstFreeUserNumber(rows_) != 0;
}

std::optional<int> OpaqueEditor::startAdd() {
    if (!canAdd()) {
        prompter_.message("Error message", "Maximum number of opaque materials exceeded", Buttons::Ok,
                          Icon::Warning);
        return std::nullopt;
    }
    return firstFreeUserNumber(rows_);
}

static OpaqueRow rowOf(int number, const OpaqueForm& form) {
    return {std::to_string(number), TrimBlanks(form[OpaqueField::Mtrl]), TrimBlanks(form[OpaqueField::Conduct]),
            TrimBlanks(form[OpaqueField::Heat]), TrimBlanks(form[OpaqueField::Density])};
}

bool OpaqueEditor::confirmAdd(int number, const OpaqueForm& form, std::optional<OpaqueField>* focus) {
    const FieldCheck check = checkOpaque(form);
    if (!check.passed()) {
        prompter_.message("MESSAGE", check.message, Buttons::Ok, Icon::Warning);
        if (focus) *focus = check.focus;
        return false;
    }
    // Before the first row with a greater number, so the file stays in
    // number order.
    size_t at = 0;
    while (at < rows_.size() && LeadingNumber(TrimBlanks(rows_[at][0])) <= number) ++at;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), rowOf(number, form));
    current_ = static_cast<int>(at);
    state_.NumOpaqueLib = static_cast<int>(rows_.size());
    changed_ = true;
    return true;
}

OpaqueForm OpaqueEditor::currentForm() const {
    OpaqueForm form;
    if (current_ < 0) return form;
    const OpaqueRow& r = rows_[static_cast<size_t>(current_)];
    for (int k = 0; k < kOpaqueFieldCount; ++k) form.text[static_cast<size_t>(k)] = TrimBlanks(r[static_cast<size_t>(k + 1)]);
    return form;
}

bool OpaqueEditor::confirmEdit(const OpaqueForm& form, std::optional<OpaqueField>* focus) {
    if (!canEditCurrent()) return false;
    const FieldCheck check = checkOpaque(form);
    if (!check.passed()) {
        prompter_.message("MESSAGE", check.message, Buttons::Ok, Icon::Warning);
        if (focus) *focus = check.focus;
        return false;
    }
    OpaqueRow& r = rows_[static_cast<size_t>(current_)];
    r = rowOf(rowNumber(current_), form);
    changed_ = true;
    return true;
}

bool OpaqueEditor::deleteCurrent() {
    if (!canEditCurrent()) return false;
    const std::string number = TrimBlanks(rows_[static_cast<size_t>(current_)][0]);
    const fs::path dir = state_.CurProjectDir;
    auto walls = std::make_unique<WallsLib>();
    const ReadResult read = ReadWallsLib(dir, *walls);
    if (read.outcome == ReadOutcome::Unreadable) {
        prompter_.message("Delete ", ReadProblemText(read) + "\rThe material is not deleted.", Buttons::Ok,
                          Icon::Warning);
        return false;
    }
    bool used = usedByOpenWalls && usedByOpenWalls(number);
    for (int w = 1; w <= walls->NumWalls && !used; ++w)
        for (int k = 1; k <= walls->WallLayerCount[w] && !used; ++k)
            used = SameNumberText(walls->WallLayers[w][k][0], number);
    if (used) {
        prompter_.message("Delete ", "The material is referenced in a wall and can not be deleted ", Buttons::Ok,
                          Icon::Warning);
        return false;
    }
    if (prompter_.message("Delete ", "Do you want to delete the material type " + number + "  ?", Buttons::YesNo,
                          Icon::Question) != Answer::Yes)
        return false;
    rows_.erase(rows_.begin() + current_);
    if (current_ >= static_cast<int>(rows_.size())) current_ = static_cast<int>(rows_.size()) - 1;
    state_.NumOpaqueLib = static_cast<int>(rows_.size());
    changed_ = true;
    return true;
}

std::vector<std::string> OpaqueEditor::lines() const {
    std::vector<std::string> out;
    for (const OpaqueRow& r : rows_) {
        std::string line = TrimBlanks(r[0]);
        for (size_t k = 1; k < r.size(); ++k) line += "\t" + TrimBlanks(r[k]);
        out.push_back(line);
    }
    return out;
}

bool OpaqueEditor::save() {
    const fs::path dir = state_.CurProjectDir;
    if (!shell::confirmDroppingSkipped(prompter_, read_, kOpaqueTitle)) return false;
    if (!shell::writeCaseFile(prompter_, dir, kOpaqueFile, lines(), kOpaqueTitle)) return false;
    read_ = ReadResult{};
    changed_ = false;
    if (saved) saved();
    return true;
}

bool OpaqueEditor::cancel() {
    return shell::cancelEditor(prompter_, changed_, kOpaqueTitle, [this] { return save(); });
}

}  // namespace zomar::constructions
