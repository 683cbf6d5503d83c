// A temporary copy of the shipped example project with the master libraries
// that a new project gets, as the example tests start from it.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace example_test {

namespace fs = std::filesystem;

inline fs::path source() { return fs::path(ZOMAR_SOURCE_DIR) / "examples"; }

struct TempCopy {
    fs::path path;     // the folder that holds the project
    fs::path project;  // path / "example"
    TempCopy() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("zomar-example-" + std::to_string(rd()));
        project = path / "example";
        fs::create_directories(path);
        fs::copy(source() / "ZOMARPROJ" / "example", project, fs::copy_options::recursive);
        for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"})
            fs::copy_file(source() / "master" / lib, project / lib);
    }
    ~TempCopy() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;
};

}  // namespace example_test
