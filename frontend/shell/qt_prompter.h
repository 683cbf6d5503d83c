// The Qt side of the one modal-interaction interface: message boxes, the
// value input, and file and folder choosers.
#pragma once

#include <QWidget>

#include "frontend/model/prompt.h"

namespace zomar::shell {

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer message(const std::string& title, const std::string& text, Buttons buttons,
                   Icon icon) override;
    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& startDir,
                                          const std::string& filter, bool save) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startDir) override;

private:
    QWidget* parent_;
};

}  // namespace zomar::shell
