// Helpers of the post-processing programs' tests: one QApplication, the
// pictures folder build/screenshots, temporary folders and small files.
#pragma once

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "post/common/canvas.h"

namespace posttest {

namespace fs = std::filesystem;

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "post_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        auto* a = new QApplication(argc, argv);
        post::loadFonts();
        return a;
    }();
    return *application;
}

// build/screenshots/NAME.png
inline fs::path screenshot(const std::string& name) {
    const fs::path dir = fs::path(ZOMAR_BINARY_DIR) / ".." / "screenshots";
    fs::create_directories(dir);
    return dir / (name + ".png");
}

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("post-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The colour of pixel (X, Y) of IMAGE as red + 256 green + 65536 blue.
inline post::Rgb pixelOf(const QImage& image, int x, int y) {
    const QRgb q = image.pixel(x, y);
    return post::rgb(qRed(q), qGreen(q), qBlue(q));
}

}  // namespace posttest
