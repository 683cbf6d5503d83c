// Helpers of the post-processing programs' tests: those of every Qt test
// program (the QApplication, temporary folders named after the test, small
// files), a frame run by a scripted user and the pictures folder
// build/screenshots.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prompt.h"
#include "platform/qt/tests/keyboard_scan.h"
#include "platform/qt/tests/qt_test_support.h"
#include "post/common/canvas.h"
#include "post/common/dialog.h"
#include "post/common/frame.h"
#include "post/common/qt_dialog.h"

namespace posttest {

namespace fs = std::filesystem;
using qttest::readFile;
using qttest::TempDir;
using qttest::writeFile;

// The one QApplication of the test program, with the text fonts loaded.
inline QApplication& app() {
    QApplication& application = qttest::app();
    post::loadFonts();
    return application;
}

// A program's frame built in process, titled TITLE: the test acts as the
// user through the scripted prompter and dialog runner.
struct FrameRun {
    QApplication& application = app();  // the application comes before the frame
    zomar::ScriptedPrompter prompter;
    post::ScriptedDialogRunner dialogs;
    post::Frame frame;
    explicit FrameRun(const std::string& title) : frame(title, prompter, dialogs) {}
};

// build/screenshots/NAME.png
inline fs::path screenshot(const std::string& name) {
    const fs::path dir = fs::path(ZOMAR_BINARY_DIR) / ".." / "screenshots";
    fs::create_directories(dir);
    return dir / (name + ".png");
}

// The text rows (from 1) of the white text window C that hold any ink.
inline std::vector<int> rowsWithText(const post::Canvas& c) {
    std::vector<int> rows;
    for (int row = 1; row <= c.textRows(); ++row) {
        bool ink = false;
        for (int y = (row - 1) * post::kCellH; y < row * post::kCellH && !ink; ++y)
            for (int x = 0; x < c.width() && !ink; ++x) ink = c.pixel(x, y) != post::kWhite;
        if (ink) rows.push_back(row);
    }
    return rows;
}

// The colour of pixel (X, Y) of IMAGE as red + 256 green + 65536 blue.
inline post::Rgb pixelOf(const QImage& image, int x, int y) {
    const QRgb q = image.pixel(x, y);
    return post::rgb(qRed(q), qGreen(q), qBlue(q));
}

// Every command of DIALOG, as its widget would show it now, carries an
// access key of its own. The widget is not shown: the program's window
// stays the active one.
inline void expectAccessKeys(post::Dialog& dialog) {
    std::unique_ptr<QDialog> widget = post::buildDialogWidget(dialog);
    qttest::expectAccessKeys(*widget, "dialog " + std::to_string(dialog.resource().id));
}

// Every menu and menu item of FRAME carries an access key of its own; the
// lists of windows as they would open now.
inline void expectAccessKeys(post::Frame& frame) {
    for (QAction* a : frame.window().menuBar()->actions())
        if (QMenu* m = a->menu()) emit m->aboutToShow();
    qttest::expectAccessKeys(frame.window(), "menus");
}

}  // namespace posttest
