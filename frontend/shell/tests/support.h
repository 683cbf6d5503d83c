// Helpers of the shell tests: a unique temporary folder per test, small file
// writers, the one QApplication of the test program and a prompter that
// answers with a callback.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/prompt.h"

namespace shelltest {

namespace fs = std::filesystem;

// Created on first use and kept to the end of the process: Qt's own objects
// must not be torn down by the exit handlers after the platform is gone.
inline QApplication& app() {
    static int argc = 1;
    static char name[] = "zomar_shell_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// A fresh folder named after the running test, removed at the end.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / ("zomar_shell_" + std::to_string(::getpid())) / name;
        fs::remove_all(path_);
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

// An installation root with the front end's and the programs' folders.
inline fs::path makeInstallation(const fs::path& root) {
    fs::create_directories(root / "MWZOMAR");
    fs::create_directories(root / "WZOMAR");
    return root;
}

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
