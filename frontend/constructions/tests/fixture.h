// A project of the construction-library tests: a temporary projects folder
// with one project, its cases and library files written by hand, the
// application state pointing at it and a scripted prompter.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/shell/tests/support.h"
#include "platform/files.h"
#include "platform/prompt.h"

namespace constructiontest {

namespace fs = std::filesystem;

class Project : public ::testing::Test {
  protected:
    Project() {
        state.CurProjectName = "villa";
        state.CurProjectDir = (dir / "villa").string();
        state.CurCaseName = "case1";
        state.CurCaseDir = (dir / "villa" / "case1").string();
        fs::create_directories(state.CurCaseDir);
    }

    fs::path project() const { return state.CurProjectDir; }
    fs::path caseDir() const { return state.CurCaseDir; }

    // A file of the project (or under it) with LINES, each ended by CR LF.
    void writeLines(const fs::path& relative, const std::vector<std::string>& lines) {
        shelltest::writeFile(project() / relative, platform::joinCrLf(lines));
    }
    std::string read(const fs::path& relative) const {
        return shelltest::readFile(project() / relative);
    }

    // Registers cases NAMES (each with THERMAL.INP "------") in CASES.LIB.
    void registerCases(const std::vector<std::string>& names) {
        std::vector<std::string> lines;
        for (const std::string& n : names) {
            lines.push_back(n + " - the " + n);
            shelltest::writeFile(project() / n / "THERMAL.INP", "------\r\n");
        }
        writeLines("CASES.LIB", lines);
    }
    std::string flags(const std::string& caseName) const {
        return platform::readLines(project() / caseName / "THERMAL.INP").at(0);
    }

    // A SURFACE.INP of one element named NAME whose fields are empty except
    // those of FIELDS (field number, value).
    void writeElement(const std::string& caseName, const std::string& name,
                      const std::vector<std::pair<int, std::string>>& fields) {
        std::vector<std::string> lines{name};
        for (int f = 1; f <= 29; ++f) {
            std::string value;
            for (const auto& [k, v] : fields)
                if (k == f) value = v;
            lines.push_back("\t" + value);
        }
        writeLines(fs::path(caseName) / "SURFACE.INP", lines);
    }

    // The messages shown, as "title|text".
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& s : prompter.shown)
            if (s.kind == "message") out.push_back(s.title + "|" + s.text);
        return out;
    }

    shelltest::TempDir dir;
    zomar::AppState state;
    zomar::ScriptedPrompter prompter;
};

// The standard materials 1 to 47 as lines of OPAQUE.LIB.
inline std::vector<std::string> standardMaterials(int last = 47) {
    std::vector<std::string> lines;
    for (int n = 1; n <= last; ++n)
        lines.push_back(std::to_string(n) + "\tStandard " + std::to_string(n) +
                        "\t1.0\t0.25\t1000");
    return lines;
}

}  // namespace constructiontest
