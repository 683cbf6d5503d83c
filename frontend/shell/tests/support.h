// Helpers of the shell tests: those of every Qt test program (the one
// QApplication, a unique temporary folder per test, small file writers), an
// installation root and a prompter that answers with a callback.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/prompt.h"
#include "platform/qt/qt_center.h"
#include "platform/qt/tests/qt_test_support.h"

namespace shelltest {

namespace fs = std::filesystem;
using qttest::app;
using qttest::readFile;
using qttest::TempDir;
using qttest::writeFile;

// An installation root with the front end's and the programs' folders.
inline fs::path makeInstallation(const fs::path& root) {
    fs::create_directories(root / "MWZOMAR");
    fs::create_directories(root / "WZOMAR");
    return root;
}

// Answers the modal boxes that a real Qt prompter opens while a test drives
// a dialog: each input box gets the next text of TYPED and OK (Cancel when
// none is left); each message box is noted, its text as shown, and closed
// with its default button. Ends with its scope.
class QtBoxAnswers {
  public:
    explicit QtBoxAnswers(std::vector<QString> typed) : typed_(std::move(typed)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }
    std::vector<std::string> messages;  // UTF-8, as the boxes showed them

  private:
    void answer() {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(w)) {
            if (next_ < typed_.size()) {
                input->setTextValue(typed_[next_++]);
                input->accept();
            } else {
                input->reject();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            messages.push_back(box->text().toStdString());
            if (QPushButton* b = box->defaultButton())
                b->click();
            else
                box->accept();
        }
    }
    std::vector<QString> typed_;
    size_t next_ = 0;
    QTimer timer_;
};

// Answers every message with ON_MESSAGE (which sees title and text).
class CallbackPrompter : public zomar::ScriptedPrompter {
  public:
    std::function<void(const std::string&, const std::string&)> onMessage;
    zomar::Answer message(const std::string& title, const std::string& text, zomar::Buttons buttons,
                          zomar::Icon icon) override {
        if (onMessage) onMessage(title, text);
        return ScriptedPrompter::message(title, text, buttons, icon);
    }
};

}  // namespace shelltest

namespace shelltest {

// WINDOW, centred as the front end shows it, is wide enough for its title
// in a bold title bar beside the bar's buttons, and the title is words, not
// a designer name.
inline void expectTitleShown(QWidget& window) {
    zomar::shell::centerForm(&window);
    window.show();
    QApplication::processEvents();
    QFont bold = window.font();
    bold.setBold(true);
    const QString title = window.windowTitle();
    EXPECT_GE(window.width(),
              QFontMetrics(bold).horizontalAdvance(title) + zomar::shell::kTitleBarRoom)
        << title.toStdString();
    EXPECT_FALSE(title.contains(QLatin1Char('_'))) << title.toStdString();
    EXPECT_NE(title, window.objectName()) << title.toStdString();
}

// Saves a picture of WIDGET as screenshots/NAME.png beside the build tree,
// for a reviewer to look at.
inline void saveScreenshot(QWidget& widget, const std::string& name) {
    const fs::path dir = fs::path(ZOMAR_BINARY_DIR) / ".." / "screenshots";
    fs::create_directories(dir);
    widget.show();
    QApplication::processEvents();
    widget.grab().save(QString::fromStdString((dir / (name + ".png")).string()));
}

}  // namespace shelltest
