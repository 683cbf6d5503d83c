// Temporary files of the scratch-file tests: each call gives a file name in
// a folder of its own; the folders are removed when the test program ends.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"

namespace scratch_test {

inline std::filesystem::path tempFile(const std::string& name) {
    static std::mutex mutex;
    static std::vector<std::unique_ptr<platform::testing::TempFolder>> folders;
    const std::lock_guard<std::mutex> lock(mutex);
    folders.push_back(std::make_unique<platform::testing::TempFolder>("zc_scratch"));
    return *folders.back() / name;
}

}  // namespace scratch_test
