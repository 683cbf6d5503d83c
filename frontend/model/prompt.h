// Modal interaction of the front end, behind one interface: the Qt shell
// implements it with message boxes and dialogs; tests use the scripted one,
// so no test ever waits on a modal box. Texts are Latin-1 as in the files.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace zomar {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No };

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message box: TEXT under TITLE with the given buttons; returns the button chosen.
    virtual Answer message(const std::string& title, const std::string& text,
                           Buttons buttons = Buttons::Ok, Icon icon = Icon::None) = 0;
    // A value input box; nothing when cancelled.
    virtual std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                             const std::string& initial) = 0;
    // A file to open (or to save when SAVE); nothing when cancelled.
    virtual std::optional<std::string> chooseFile(const std::string& title,
                                                  const std::string& startDir,
                                                  const std::string& filter, bool save) = 0;
    // A folder; nothing when cancelled.
    virtual std::optional<std::string> chooseFolder(const std::string& title,
                                                    const std::string& startDir) = 0;
};

// Answers from a queue and records every prompt. An empty queue answers Ok
// (or Yes for yes/no boxes) and cancels inputs and choices.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        std::string kind;  // "message", "input", "file", "folder"
        std::string title;
        std::string text;
    };
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> values;  // for input, file and folder

    Answer message(const std::string& title, const std::string& text, Buttons buttons,
                   Icon icon) override;
    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& startDir,
                                          const std::string& filter, bool save) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startDir) override;

    std::vector<Shown> shown;
};

}  // namespace zomar
