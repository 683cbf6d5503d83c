// Helpers of the post-processing programs' tests: those of the front end's
// shell tests (the QApplication, temporary folders named after the test,
// small files) and the pictures folder build/screenshots.
#pragma once

#include <QImage>
#include <filesystem>
#include <string>

#include "frontend/shell/tests/support.h"
#include "post/common/canvas.h"

namespace posttest {

namespace fs = std::filesystem;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

// The one QApplication of the test program, with the text fonts loaded.
inline QApplication& app() {
    QApplication& application = shelltest::app();
    post::loadFonts();
    return application;
}

// build/screenshots/NAME.png
inline fs::path screenshot(const std::string& name) {
    const fs::path dir = fs::path(ZOMAR_BINARY_DIR) / ".." / "screenshots";
    fs::create_directories(dir);
    return dir / (name + ".png");
}

// The colour of pixel (X, Y) of IMAGE as red + 256 green + 65536 blue.
inline post::Rgb pixelOf(const QImage& image, int x, int y) {
    const QRgb q = image.pixel(x, y);
    return post::rgb(qRed(q), qGreen(q), qBlue(q));
}

}  // namespace posttest
