// Rules that every form editor shares: the range check of a number field and
// its message line, the reading problems told on opening, the rewrite of a
// case or library file with its failure reported by name, and the marking of
// the chain programs after a save.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/model/read_outcome.h"
#include "frontend/model/value_ranges.h"
#include "frontend/runner/flags.h"
#include "frontend/shell/editor_form.h"
#include "platform/prompt.h"

namespace zomar::shell {

// A number text (IsNumberText) whose value, taken in single precision, lies
// within MIN..MAX (the bounds pass).
bool inSingleRange(const std::string& trimmedText, double min, double max);
// The same for a range of the editors' table (value_ranges.h), its open
// bounds included.
bool inSingleRange(const std::string& trimmedText, const ValueRange& range);

// HEAD, the minimum, " - ", the maximum and ")", the bounds in the
// signed-number form: "Latitude must be a value (" gives
// "Latitude must be a value (-90 -  90)".
std::string rangeLine(const std::string& head, double min, double max);
std::string rangeLine(const std::string& head, const ValueRange& range);

// The outcome of a form's checks as its OK takes it: true when CHECK passed;
// else its message is shown under TITLE, FOCUS (when given) receives the
// field to go to, and the result is false.
template <typename Field>
bool acceptCheck(Prompter& prompter, const EditorCheck<Field>& check, std::optional<Field>* focus,
                 const std::string& title = "MESSAGE") {
    if (check.passed()) return true;
    prompter.message(title, check.message, Buttons::Ok, Icon::Warning);
    if (focus) *focus = check.focus;
    return false;
}

// What a reader left behind, told when an editor opens: a file that cannot
// be read is named and the result is false (the editor does not open, so a
// save cannot replace the file with defaults); lines that were left out are
// named and the editor opens.
bool acceptReadResult(Prompter& prompter, const ReadResult& read, const std::string& title);

// Before a save over a file whose reading left lines out: asks whether to
// save without them. True when the save may go on.
bool confirmDroppingSkipped(Prompter& prompter, const ReadResult& read, const std::string& title);

// Writes LINES (CR LF) to NAME in DIR (an existing entry matched without
// regard to letter case) through a temporary file and a rename. A failure is
// shown under TITLE naming the file and the reason, the old file stays, and
// the result is false: the editor stays open.
bool writeCaseFile(Prompter& prompter, const std::filesystem::path& dir, const std::string& name,
                   const std::vector<std::string>& lines, const std::string& title);

// Marks the programs of MARKS for a rerun in the current case (or, with
// ALLCASES, in every case of the current project); a flag file that cannot
// be written is reported. False then.
bool markCurrentCase(Prompter& prompter, const AppState& state, const runner::ModuleMarks& marks,
                     bool allCases = false);

// The Cancel of a form editor (also its close box and Escape): true (close)
// at once when nothing was changed; otherwise askSaveChanges with NAME: Yes
// runs SAVE, the editor's OK, and closes when it passes; No closes without
// saving; Cancel keeps the editor open.
bool cancelEditor(Prompter& prompter, bool modified, const std::string& name,
                  const std::function<bool()>& save);

// True when TEXT holds a TAB, a carriage return or a line feed, which would
// break a line of a TAB-separated file.
bool breaksTabLine(const std::string& text);

}  // namespace zomar::shell
