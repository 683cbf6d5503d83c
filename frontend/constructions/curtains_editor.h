// The interior curtains (movable insulation) of a project, MOVEINS.LIB: one
// line per curtain, number (1 to 76), name, solar transmittance (%), solar
// absorptance (%) and R-value (m2,K/W), TAB-separated, in ascending number
// order; an empty library is no file. Building elements name a curtain by
// its number, so numbers never change, a new curtain takes the lowest free
// number, and a curtain in use cannot be deleted.
//
// The monthly schedule of a case, MISCHED.INP: per month the mode ("0" on
// at night, "1" on by day, "2" on in the hours of its profile) and a
// 24-character hour profile.
//
// CurtainsEditor and CurtainScheduleEditor hold the rules of the editors
// MoveIns (with its dialog AddMoveIns) and MISched.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "frontend/constructions/numbered_library.h"
#include "frontend/constructions/numbered_rows.h"
#include "frontend/model/app_state.h"
#include "frontend/model/case_inputs.h"
#include "frontend/model/read_outcome.h"
#include "frontend/shell/editor_form.h"
#include "platform/prompt.h"

namespace zomar::constructions {

inline constexpr int kHelpCurtains = 12050;
inline constexpr int kHelpCurtainSchedule = 12131;
inline constexpr const char* kCurtainsFile = "MOVEINS.LIB";
inline constexpr const char* kCurtainsTitle = "Interior curtains";
inline constexpr const char* kScheduleTitle = "Interior curtain schedule";
inline constexpr int kMaxCurtains = 76;
inline constexpr int kCurtainNameLength = 12;
inline constexpr int kCurtainValueLength = 4;

// The dialog's fields, in the order of their checks.
enum class CurtainField { Solar, Absorp, RValue, NAmeMI };
inline constexpr int kCurtainFieldCount = 4;
const char* curtainFieldName(CurtainField field);

using CurtainForm = shell::EditorForm<CurtainField, kCurtainFieldCount>;
using CurtainCheck = shell::EditorCheck<CurtainField>;  // the focus: the name when it is missing,
                                                        // else the first failure

// The checks of the dialog's OK, on the trimmed texts.
CurtainCheck checkCurtain(const CurtainForm& form);

// Number, name, transmittance, absorptance, R-value.
using CurtainRows = NumberedRows<5>;
using CurtainRow = CurtainRows::Row;

class CurtainsEditor : public NumberedLibraryEditor<CurtainForm, CurtainField, 5> {
  public:
    CurtainsEditor(AppState& state, Prompter& prompter)
        : NumberedLibraryEditor(state, prompter, &AppState::NumMoveInsLib, true,
                                "Movable insulations") {}

    // Reads MOVEINS.LIB of the current project. False (after a message
    // naming the file) when it is there but cannot be read.
    bool load();

    bool canAdd() const override { return list_.count() < kMaxCurtains; }
    bool canEditCurrent() const override { return list_.current >= 0; }

    // The number a new curtain gets: the lowest number from 1 not in use.
    int newNumber() const;
    // Deletes the current curtain (no question) unless an element of a case
    // of the project uses it.
    bool deleteCurrent() override;

    // Writes MOVEINS.LIB, or removes it when the list is empty. False when
    // that failed (the editor stays open).
    bool save() override;

  private:
    CurtainCheck check(const CurtainForm& form) const override { return checkCurtain(form); }
    CurtainRow rowOf(const std::string& number, const CurtainForm& form) const override;
    CurtainForm formOf(const CurtainRow& row) const override;
};

inline constexpr int kScheduleModes = 3;

class CurtainScheduleEditor {
  public:
    CurtainScheduleEditor(AppState& state, Prompter& prompter)
        : state_(state), prompter_(prompter) {}

    // Defaults, then MISCHED.INP of the current case; month 1 shown. False
    // (after a message naming the file) when it cannot be read.
    bool load();

    int shownMonth() const { return month_; }  // 1..12
    void showMonth(int month);
    const std::string& mode(int month) const { return table_[static_cast<size_t>(month)][1]; }
    const std::string& profile(int month) const { return table_[static_cast<size_t>(month)][2]; }
    // The option of the shown month's mode; -1 for a stored mode that is none of them.
    int shownOption() const;
    bool hourOn(int hour) const;  // hour 1..24 of the shown month
    // The boxes, "C&lear" and "&Fill" are used only in mode "2".
    bool hoursEnabled() const { return mode(month_) == "2"; }
    bool changed() const { return changed_; }

    void chooseOption(int option);    // 0, 1 or 2
    void setHour(int hour, bool on);  // hour 1..24
    void clearHours();
    void fillHours();
    // "Copy &month": asks the target month (0 = every other month).
    void copyMonth();

    std::vector<std::string> lines() const;
    // Writes MISCHED.INP and marks Zrad and Zqv of the case.
    bool save();
    bool ok() { return save(); }
    bool cancel();

  private:
    AppState& state_;
    Prompter& prompter_;
    MISchedTable table_;
    int month_ = 1;
    bool changed_ = false;
    ReadResult read_;  // what reading the file found
};

}  // namespace zomar::constructions
