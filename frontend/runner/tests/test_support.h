// Helpers of the runner tests: a unique temporary folder per test and small
// file writers (lines joined with CR LF).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/common/core/testing/climate_file.h"
#include "platform/testing/temp_folder.h"

namespace runner_test {

namespace fs = std::filesystem;

struct TempDir {
    platform::testing::TempFolder folder;
    fs::path path;
    explicit TempDir(const std::string& tag = "t")
        : folder("zomar_runner_" + tag), path(folder.path()) {}
};

inline void writeRaw(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

inline void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    writeRaw(file, bytes);
}

inline std::string readRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string crlf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    return bytes;
}

// One element record of SURFACE.INP: the name, then a TAB and each of the
// 29 fields (missing fields empty).
inline std::vector<std::string> element(const std::string& name, std::vector<std::string> fields) {
    fields.resize(29);
    std::vector<std::string> lines{name};
    for (const std::string& f : fields) lines.push_back("\t" + f);
    return lines;
}

// A SITE.INP of a case: latitude 57.7 without wind recalculation, the
// climate file site.cli of the case folder, the year 2009.
inline std::vector<std::string> siteInput() {
    return {"57.7\t 0\t 0\t", "12.0", "15.0", "0", "site.cli", "2009", "1", "1",
            "2009",           "12",   "31",   "0", "0",        "-1000"};
}

// Writes SITE as the SITE.INP of CASEDIR, with the climate file site.cli
// beside it that siteInput() names, every hour of the year 2009 in it (the
// preparation reads the hours of the period; no program of these tests
// reads it).
inline void writeSite(const fs::path& caseDir, const std::vector<std::string>& site = siteInput()) {
    writeLines(caseDir / "SITE.INP", site);
    writeLines(caseDir / "site.cli", zc::testing::climateLines(2009, 1, 1, 2009, 12, 31));
}

}  // namespace runner_test
