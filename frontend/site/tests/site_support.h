// Fixtures of the site editors' tests: a project with one case in a
// temporary folder, its elements naming a chosen number of zones, and an
// application state opened on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/model/app_state.h"
#include "frontend/model/elements.h"
#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace sitetest {

namespace fs = std::filesystem;

class CaseFixture {
  public:
    // A project "proj" with the case "case1" whose elements join zones 1 to
    // ZONES in a row (element k between zone k and zone k + 1, the last one
    // to the outdoors); THERMAL.INP holds "------".
    explicit CaseFixture(int zones = 1, const std::string& rootName = "root")
        : root_(base_ / rootName) {
        fs::create_directories(caseDir());
        write(projectDir() / "CASES.LIB", "case1 - The case\r\n");
        write(caseDir() / "THERMAL.INP", "------\r\n");
        zomar::ElementTable table;
        for (int k = 1; k <= zones; ++k) {
            table.ElementNames[k] = "Element" + std::to_string(k);
            for (int f = 1; f <= zomar::kElementFields; ++f) table.ElementData[k][f] = "0";
            table.ElementData[k][zomar::kFieldFront] = std::to_string(k);
            table.ElementData[k][zomar::kFieldBack] = k < zones ? std::to_string(k + 1) : "0";
        }
        table.ElementCount = zones;
        if (zones > 0) zomar::WriteSurfaceFile(caseDir(), table);
        state.SystemPath = (base_ / "install").string();
        fs::create_directories(base_ / "install" / "Climate");
        state.LocalPath = root_.string();
        state.CurProjectName = "proj";
        state.CurProjectDir = projectDir().string();
        state.CurCaseName = "case1";
        state.CurCaseDir = caseDir().string();
    }
    fs::path base() const { return base_.path(); }
    fs::path projectDir() const { return root_ / "proj"; }
    fs::path caseDir() const { return projectDir() / "case1"; }
    fs::path climateFolder() const { return base_ / "install" / "Climate"; }

    static void write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string flags() const { return read(caseDir() / "THERMAL.INP"); }

    zomar::AppState state;

  private:
    platform::testing::TempFolder base_{"zomar_site"};
    fs::path root_;
};

// A climate file whose header holds every key the site editor reads.
inline std::string climateHeader(bool wind, bool withLongitude = true) {
    std::string text = std::string(wind ? "C1" : "C0") + " synthetic test climate\r\n";
    text += "C Latitude: 57.7 N\r\n";
    if (withLongitude) text += "C longitude: 11.9 E\r\n";
    text += "C Time meridian: 15\r\n";
    text += "C 1:st day: 2001.07.01\r\n";
    text += "C Last day: 2001.12.31\r\n";
    text += " 1 1 1 -3.0 0 0\r\n";
    return text;
}

}  // namespace sitetest
