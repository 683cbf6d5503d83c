// The opaque-material library of a project, OPAQUE.LIB: one line per
// material, number, name, conductivity (W/m,K), specific heat (Wh/kg,K) and
// density (kg/m3), TAB-separated, in ascending number order. Materials 1 to
// 47 are the standard ones of the master library and stay read-only; the
// user's materials take the lowest free number from 48 to 200. Walls name a
// material by its number, so numbers never change and a material in use
// cannot be deleted.
//
// OpaqueEditor holds the rules of the editor OpaqueMtrl and its dialog
// AddOpaque; the Qt dialogs only show its state and forward the user's
// actions.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/constructions/numbered_library.h"
#include "frontend/constructions/numbered_rows.h"
#include "frontend/model/app_state.h"
#include "frontend/model/read_outcome.h"
#include "frontend/shell/editor_form.h"
#include "platform/prompt.h"

namespace zomar::constructions {

inline constexpr int kHelpOpaque = 12004;
inline constexpr const char* kOpaqueFile = "OPAQUE.LIB";
inline constexpr const char* kOpaqueTitle = "Opaque materials";
inline constexpr int kLastStandardMaterial = 47;
inline constexpr int kLastMaterial = 200;
inline constexpr int kMaterialNameLength = 25;

// The dialog's four fields, in their order.
enum class OpaqueField { Mtrl, Conduct, Heat, Density };
inline constexpr int kOpaqueFieldCount = 4;
const char* opaqueFieldName(OpaqueField field);

using OpaqueForm = shell::EditorForm<OpaqueField, kOpaqueFieldCount>;
using OpaqueCheck = shell::EditorCheck<OpaqueField>;

// The checks of the dialog's OK, on the trimmed texts.
OpaqueCheck checkOpaque(const OpaqueForm& form);

// Number, name, conductivity, specific heat, density.
using OpaqueRows = NumberedRows<5>;
using OpaqueRow = OpaqueRows::Row;

class OpaqueEditor : public NumberedLibraryEditor<OpaqueForm, OpaqueField, 5> {
  public:
    OpaqueEditor(AppState& state, Prompter& prompter)
        : NumberedLibraryEditor(state, prompter, &AppState::NumOpaqueLib, false, kOpaqueTitle) {}

    // Tells whether an open wall editor's tables (saved or not) use a
    // material number; set by the wall editor that opens this one.
    std::function<bool(const std::string& number)> usedByOpenWalls;
    // Called after every save (the open wall editor refills its material list).
    std::function<void()> saved;

    // Reads OPAQUE.LIB of the current project. False (after a message naming
    // the file) when it is there but cannot be read: the editor does not open.
    bool load();

    // A standard material: number 1 to 47.
    bool isStandard(int row) const;
    // Edit and Delete act on the current row: not for a standard one.
    bool canEditCurrent() const override;
    // Add: a user number from 48 to 200 is free and the table has room.
    bool canAdd() const override;

    // "&Add": the number the dialog will show; nothing (after the message)
    // when no user number is left.
    std::optional<int> startAdd();
    // "&Delete" of the current row: refused while WALLS.LIB or the open wall
    // editor uses it; asked first. True when the row was removed.
    bool deleteCurrent() override;

    // Writes OPAQUE.LIB (whether or not anything changed). False when it
    // was not written; the editor then stays open.
    bool save() override;

  private:
    OpaqueCheck check(const OpaqueForm& form) const override { return checkOpaque(form); }
    OpaqueRow rowOf(const std::string& number, const OpaqueForm& form) const override;
    OpaqueForm formOf(const OpaqueRow& row) const override;
};

}  // namespace zomar::constructions
