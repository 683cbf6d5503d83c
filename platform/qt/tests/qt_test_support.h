// Helpers of every Qt test program: the one QApplication, a unique
// temporary folder per test and small file writers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/temp_folder.h"

namespace qttest {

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

// A fresh folder of the running test, removed at the end.
class TempDir : public platform::testing::TempFolder {
  public:
    TempDir() : TempFolder("zomar_shell") {}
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

}  // namespace qttest
