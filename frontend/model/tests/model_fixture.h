// A fresh temporary directory per test, and small file writers for the
// fixture files the tests build by hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace zomar::testing {

namespace fs = std::filesystem;

class TempDirTest : public ::testing::Test {
  protected:
    // Writes TEXT byte for byte (the test chooses the line ends).
    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Writes LINES with CR LF after each.
    static void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
        write(file, platform::joinCrLf(lines));
    }
    static std::string read(const fs::path& file) { return platform::readBytes(file); }
    static std::vector<std::string> lines(const fs::path& file) {
        return platform::readLines(file);
    }

    platform::testing::TempFolder folder_{"zomar_model"};
    fs::path dir_ = folder_.path();
};

}  // namespace zomar::testing
