/*
 * Gives the editors common steps for checking ranges, opening, saving and closing. A ReadResult is
 * used twice: acceptReadResult() decides on opening whether the editor may start, and
 * confirmDroppingSkipped() asks before a save loses the lines left out. The steps that can fail
 * tell the user themselves and return false, so a caller only has to stop.
 */
#include "frontend/shell/editor_support.h"

#include <exception>

#include "frontend/model/text_helpers.h"
#include "frontend/shell/dialogs.h"
#include "platform/files.h"

namespace zomar::shell {

bool inSingleRange(const std::string& text, double min, double max) {
    if (!IsNumberText(text)) return false;
    // Value and bounds are all narrowed to float, so a text a hair outside can pass: with a
    // maximum of 90, "90.000001" rounds to 90 and is accepted.
    const float value = static_cast<float>(LeadingNumber(text));
    return value >= static_cast<float>(min) && value <= static_cast<float>(max);
}

bool inSingleRange(const std::string& text, const ValueRange& range) {
    return IsNumberText(text) && range.holds(LeadingNumber(text));
}

std::string rangeLine(const std::string& head, const ValueRange& range) {
    return rangeLine(head, range.min, range.max);
}

std::string rangeLine(const std::string& head, double min, double max) {
    return head + SignedNumberText(static_cast<float>(min)) + " - " +
           SignedNumberText(static_cast<float>(max)) + ")";
}

bool acceptReadResult(Prompter& prompter, const ReadResult& read, const std::string& title) {
    if (read.outcome == ReadOutcome::Unreadable) {
        prompter.message(title, ReadProblemText(read), Buttons::Ok, Icon::Warning);
        return false;
    }
    // Skipped lines are only a warning here; the editor still opens with what could be read.
    if (read.outcome == ReadOutcome::Skipped)
        prompter.message(title, ReadProblemText(read) + "\rThese lines are left out.", Buttons::Ok,
                         Icon::Warning);
    return true;
}

bool confirmDroppingSkipped(Prompter& prompter, const ReadResult& read, const std::string& title) {
    // Only a reading that left lines out needs the question; any other outcome lets the save go on
    // at once.
    if (read.outcome != ReadOutcome::Skipped) return true;
    return prompter.ask(title,
                        ReadProblemText(read) +
                            "\rThe lines left out on opening will be lost. Save without them ?",
                        Buttons::YesNo, Icon::Question, Answer::No) == Answer::Yes;
}

bool writeCaseFile(Prompter& prompter, const std::filesystem::path& dir, const std::string& name,
                   const std::vector<std::string>& lines, const std::string& title) {
    const std::filesystem::path file = platform::resolveFile(dir, name);
    // The writer reports failure by throwing; it is turned into a message and false here, so the
    // exception does not reach the editor.
    try {
        platform::writeLinesAtomic(file, lines, platform::Durability::durable);
        return true;
    } catch (const std::exception& e) {
        // The writer's text names the file and the system's reason.
        prompter.message(title, std::string(e.what()) + "\rNothing was saved.", Buttons::Ok,
                         Icon::Warning);
        return false;
    }
}

bool markCurrentCase(Prompter& prompter, const AppState& state, const runner::ModuleMarks& marks,
                     bool allCases) {
    std::string problem;
    // "ALL" takes the place of a case directory to mark every case of the project.
    const bool done = runner::markModulesToRerun(allCases ? "ALL" : state.CurCaseDir,
                                                 state.CurProjectDir, marks, &problem);
    if (!done)
        prompter.message("Save", "The recalculation flags could not be set: " + problem,
                         Buttons::Ok, Icon::Warning);
    return done;
}

bool cancelEditor(Prompter& prompter, bool modified, const std::string& name,
                  const std::function<bool()>& save) {
    if (!modified) return true;
    switch (askSaveChanges(prompter, name)) {
        case Answer::Yes:
            // The result of the save decides: if it fails, the editor stays open and the user's
            // changes are not lost.
            return save();
        case Answer::No:
            return true;
        // Covers Cancel and any answer other than Yes or No, so an unclear answer never discards
        // changes.
        default:
            return false;
    }
}

bool breaksTabLine(const std::string& text) {
    return text.find_first_of("\t\r\n") != std::string::npos;
}

}  // namespace zomar::shell
