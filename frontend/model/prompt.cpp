/*
 * Stands in for the user: each prompt is recorded in shown, then answered at once from a queue
 * filled beforehand. Message boxes draw on answers; inputs, files and folders share values, so a
 * script must queue these in the order the prompts will come.
 */
#include "frontend/model/prompt.h"

namespace zomar {

Answer ScriptedPrompter::message(const std::string& title, const std::string& text,
                                 Buttons buttons, Icon) {
    // Recorded before the answer is taken, so a prompt that meets an empty queue is listed too.
    shown.push_back({"message", title, text});
    if (!answers.empty()) {
        // Handed out as queued, without a check against BUTTONS.
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok;
}

static std::optional<std::string> takeValue(std::deque<std::optional<std::string>>& values) {
    // A queued nullopt gives the same result, so a script can cancel one prompt and still answer
    // later ones.
    if (values.empty()) return std::nullopt;
    auto v = values.front();
    values.pop_front();
    return v;
}

std::optional<std::string> ScriptedPrompter::input(const std::string& title,
                                                   const std::string& prompt,
                                                   const std::string&) {
    shown.push_back({"input", title, prompt});
    return takeValue(values);
}

std::optional<std::string> ScriptedPrompter::chooseFile(const std::string& title,
                                                        const std::string& startDir,
                                                        const std::string&, bool) {
    shown.push_back({"file", title, startDir});
    return takeValue(values);
}

std::optional<std::string> ScriptedPrompter::chooseFolder(const std::string& title,
                                                          const std::string& startDir) {
    shown.push_back({"folder", title, startDir});
    return takeValue(values);
}

}  // namespace zomar
