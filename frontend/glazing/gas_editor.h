// The gas types of a project, GASTP.INP: per line a name and eight values,
// conductivity, dynamic viscosity, density and Prandtl number, each followed
// by its slope with the temperature (a + b t, t in degrees C), every value
// followed by a TAB. Window types name the gas of each gap by its name, so a
// gas in use cannot be deleted or renamed.
//
// GasesEditor holds the rules of the editor Gases and its dialog Addgas.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "frontend/glazing/row_mode.h"
#include "frontend/model/app_state.h"
#include "frontend/model/read_outcome.h"
#include "frontend/shell/editor_form.h"
#include "platform/prompt.h"

namespace zomar::glazing {

inline constexpr int kHelpGases = 12030;
inline constexpr const char* kGasFile = "Gastp.INP";
inline constexpr const char* kGasTitle = "Gas types";
inline constexpr int kGasRows = 10;
inline constexpr int kGasValueLength = 11;

enum class GasField { namegas, k, dk, u, du, r, dr, p, dp };
inline constexpr int kGasFieldCount = 9;
const char* gasFieldName(GasField field);
// The short name of a value in the messages ("C", "dC/dT", ...).
const char* gasValueName(GasField field);

using GasForm = shell::EditorForm<GasField, kGasFieldCount>;
// The focus: the last field, in the order of the table, that failed.
using GasCheck = shell::EditorCheck<GasField>;

// CheckGas on FORM; OTHERS are the names of the other gas types.
GasCheck checkGas(const GasForm& form, const std::vector<std::string>& others);

// How Addgas opens.
using GasMode = RowMode;

using GasRow = std::array<std::string, kGasFieldCount>;

class GasesEditor {
  public:
    GasesEditor(AppState& state, Prompter& prompter) : state_(state), prompter_(prompter) {}

    // Reads GASTP.INP of the current project. False (after a message naming
    // the file) when it cannot be read.
    bool load();

    const std::vector<GasRow>& rows() const { return rows_; }
    int currentRow() const { return current_; }  // the grid's row, 0..9
    void setCurrentRow(int row);

    // Whether the dialog opens for MODE: "&Add" and "&Insert" refuse (with
    // the message) a full library; "&Insert" and "&Edit" do nothing on a row
    // below the last gas type.
    bool startDialog(GasMode mode);
    GasForm currentForm() const;  // the fields of "&Edit"
    // The dialog's OK: the checks, then the row written. False (FOCUS set)
    // when it is refused.
    bool confirm(GasMode mode, const GasForm& form, std::optional<GasField>* focus = nullptr);
    // "&Delete" of the current row, unless a window type names the gas.
    void deleteCurrent();

    std::vector<std::string> lines() const;
    // "&Ok": GASTP.INP written and every case marked (also without a
    // change). "&Cancel" closes without writing or asking.
    bool ok();

  private:
    std::vector<std::string> namesBut(int row) const;

    AppState& state_;
    Prompter& prompter_;
    std::vector<GasRow> rows_;
    int current_ = 0;
    ReadResult read_;
};

}  // namespace zomar::glazing
