// A fresh temporary directory per test, and small file writers for the
// fixture files the tests build by hand.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zomar::testing {

namespace fs = std::filesystem;

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() /
               ("zomar_model_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Restore permissions a test may have taken away before cleaning up.
        for (auto it = fs::recursive_directory_iterator(dir_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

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
    static std::vector<std::string> lines(const fs::path& file) { return platform::readLines(file); }

    fs::path dir_;
};

}  // namespace zomar::testing
