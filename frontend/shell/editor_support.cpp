#include "frontend/shell/editor_support.h"

#include <exception>

#include "frontend/model/text_helpers.h"
#include "platform/files.h"

namespace zomar::shell {

bool inSingleRange(const std::string& text, double min, double max) {
    if (!IsNumberText(text)) return false;
    const float value = static_cast<float>(LeadingNumber(text));
    return value >= static_cast<float>(min) && value <= static_cast<float>(max);
}

std::string rangeLine(const std::string& head, double min, double max) {
    return head + SignedNumberText(static_cast<float>(min)) + " - " +
           SignedNumberText(static_cast<float>(max)) + ")";
}

void reportUnreadable(Prompter& prompter, const std::filesystem::path& dir, const std::string& name,
                      const std::string& title) {
    prompter.message(title, "The file " + platform::resolveFile(dir, name).string() + " cannot be read.",
                     Buttons::Ok, Icon::Warning);
}

bool writeCaseFile(Prompter& prompter, const std::filesystem::path& dir, const std::string& name,
                   const std::vector<std::string>& lines, const std::string& title) {
    const std::filesystem::path file = platform::resolveForWrite(dir, name);
    try {
        platform::writeLinesAtomic(file, lines);
        return true;
    } catch (const std::exception&) {
        prompter.message(title, "The file " + file.string() + " could not be written; nothing was saved.",
                         Buttons::Ok, Icon::Warning);
        return false;
    }
}

bool markCurrentCase(Prompter& prompter, const AppState& state, const runner::ModuleMarks& marks,
                     bool allCases) {
    std::string problem;
    const bool done = runner::markModulesToRerun(allCases ? "ALL" : state.CurCaseDir, state.CurProjectDir,
                                                 marks, &problem);
    if (!done)
        prompter.message("Save", "The recalculation flags could not be set: " + problem, Buttons::Ok,
                         Icon::Warning);
    return done;
}

bool breaksTabLine(const std::string& text) {
    return text.find_first_of("\t\r\n") != std::string::npos;
}

}  // namespace zomar::shell
