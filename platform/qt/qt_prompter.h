// The Qt side of the one modal-interaction interface: message boxes, the
// value input, and file and folder choosers. Every box belongs to the dialog
// that is open (else the active window, else the main window), so it is
// centred on it, and is as wide as its title needs. Titles and texts are
// messages (platform::systemTextToUtf8), an input value is Latin-1 (one with
// a character beyond it is refused, its character named, and asked again);
// a file chosen to save to is not checked against an existing one: the
// caller asks about the name it writes. The start folder and the chosen file
// or folder are file names (the operating system's bytes).
#pragma once

#include <QWidget>

#include "platform/prompt.h"

namespace zomar::shell {

class QtPrompter : public Prompter {
  public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // The title of boxes that have none (the program's name; none until set).
    void setEmptyTitle(const std::string& title) { emptyTitle_ = title; }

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

  private:
    QWidget* owner() const;

    Answer show(const std::string& title, const std::string& text, Buttons buttons, Icon icon,
                const Answer* safe);
    QWidget* parent_;
    std::string emptyTitle_;
};

}  // namespace zomar::shell
