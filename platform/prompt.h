// Modal interaction of the front end and the post-processing programs,
// behind one interface: the Qt layer (platform/qt/qt_prompter.h) implements
// it with message boxes and dialogs, the window-less modes with the terminal
// prompter; tests use the scripted one, so no test ever waits on a modal
// box. Titles and texts are messages (platform::systemTextToUtf8): the paths
// they name are their bytes, their other text Latin-1 as in the files; an
// input value is Latin-1 and a chosen file or folder its bytes.
#pragma once

#include <deque>
#include <iosfwd>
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
    // A question whose SAFE answer is the one that changes nothing: the box
    // preselects it, and an answer that nobody gives is that one.
    virtual Answer ask(const std::string& title, const std::string& text, Buttons buttons,
                       Icon icon, Answer safe) {
        (void)safe;
        return message(title, text, buttons, icon);
    }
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
// (or Yes for yes/no boxes; a question its safe answer) and cancels inputs
// and choices.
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
    Answer ask(const std::string& title, const std::string& text, Buttons buttons, Icon icon,
               Answer safe) override;
    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& startDir,
                                          const std::string& filter, bool save) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startDir) override;

    std::vector<Shown> shown;
};

// The prompter of the window-less modes ("mwzomar --run"): every message is
// a line on OUT (converted for the terminal) without the box's title, which
// only a window shows above its text; a question is printed with the
// answer it gets, and that answer is always the choice that changes nothing
// (No of Yes/No, Cancel of Yes/No/Cancel and OK/Cancel). Inputs and file or
// folder choices are cancelled.
class TerminalPrompter : public Prompter {
  public:
    explicit TerminalPrompter(std::ostream& out) : out_(out) {}
    Answer message(const std::string& title, const std::string& text, Buttons buttons,
                   Icon icon) override;
    // A question gets its SAFE answer.
    Answer ask(const std::string& title, const std::string& text, Buttons buttons, Icon icon,
               Answer safe) override;
    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& startDir,
                                          const std::string& filter, bool save) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startDir) override;

  private:
    std::ostream& out_;
};

// The one message for a typed text that holds CHARACTER, which Latin-1 (the
// encoding of the project files) cannot hold; FIELD says what was typed
// ("name", "headline"): 'The name holds the character "€" (U+20AC), which the
// project files cannot store: they hold Latin-1 text only.' Such a text is
// refused, never stored with a stand-in.
std::string NotLatin1Message(const std::string& field, char32_t character);

// The choice of a box with BUTTONS that changes nothing: Ok, No or Cancel.
Answer AnswerThatChangesNothing(Buttons buttons);

// A message for a terminal (platform::systemTextToUtf8): UTF-8, line breaks
// as LF.
std::string TerminalText(const std::string& message);

}  // namespace zomar
