// Temporary files of the scratch-file tests: each call gives a file name in
// a folder of its own; the folders are removed when the test program ends.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace scratch_test {

class TempFolders {
public:
    ~TempFolders() {
        std::error_code ec;
        for (const auto& dir : made_) std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path make() {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() /
            ("zc_scratch_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(dir);
        std::lock_guard<std::mutex> lock(mutex_);
        made_.push_back(dir);
        return dir;
    }

private:
    std::atomic<int> counter_{0};
    std::mutex mutex_;
    std::vector<std::filesystem::path> made_;
};

inline std::filesystem::path tempFile(const std::string& name) {
    static TempFolders folders;
    return folders.make() / name;
}

}  // namespace scratch_test
