// The example case run as the front end runs it: the calculation run of the
// runner with the chain programs of the build, from a WZOMAR folder of links
// to them, on a temporary copy of the example whose period is January.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "examples/tests/example_copy.h"
#include "frontend/runner/run_controller.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/prompt.h"

namespace example_test {

// The six chain programs of the build, in chain order.
inline const std::vector<fs::path>& builtChainPrograms() {
    static const std::vector<fs::path> programs{ZNOD_EXE, ZKF_EXE,  ZPIX_EXE,
                                                ZCON_EXE, ZRAD_EXE, ZQV_EXE};
    return programs;
}

struct ExampleRun {
    TempCopy copy;
    fs::path caseDir = copy.project / "case1";
    fs::path root = copy.path / "install";  // the installation root: WZOMAR, ErrorCodesZomar
    fs::path wzomar = root / "WZOMAR";

    ExampleRun() {
        fs::create_directories(wzomar);
        for (std::size_t p = 0; p < builtChainPrograms().size(); ++p)
            fs::create_symlink(builtChainPrograms()[p],
                               wzomar / zomar::runner::chainPrograms()[p].executable);
        fs::create_directories(root / "ErrorCodesZomar");
        fs::copy_file(fs::path(ZOMAR_SOURCE_DIR) / "frontend" / "runner" / "ErrorsZomar.err",
                      root / "ErrorCodesZomar" / "ErrorsZomar.err");
        // The build's climate file, and the period cut to January.
        std::vector<std::string> site = platform::readLines(caseDir / "SITE.INP");
        site.at(4) = builtClimate().string();
        site.at(9) = "1";
        site.at(10) = "31";
        platform::writeLinesAtomic(caseDir / "SITE.INP", site, platform::Durability::remadeByRerun);
    }

    // The installation's chain programs and COMFORT/comfort as copies of the
    // build's, and the case's climate file the copy beside the case, for a
    // run as a normal user: the build itself may lie where that user cannot
    // reach it (a clone in root's home folder).
    void copyBuild() {
        for (std::size_t p = 0; p < builtChainPrograms().size(); ++p) {
            const fs::path installed = wzomar / zomar::runner::chainPrograms()[p].executable;
            fs::remove(installed);
            fs::copy_file(builtChainPrograms()[p], installed);
        }
        fs::create_directories(root / "COMFORT");
        fs::copy_file(COMFORT_EXE, root / "COMFORT" / "comfort");
        std::vector<std::string> site = platform::readLines(caseDir / "SITE.INP");
        site.at(4) = (caseDir / "QuorlinW(QL).cli").string();
        platform::writeLinesAtomic(caseDir / "SITE.INP", site, platform::Durability::durable);
    }

    zomar::runner::RunSettings settings() const {
        zomar::runner::RunSettings s;
        s.projectDir = copy.project;
        s.projectName = "example";
        s.currentCaseName = "case1";  // its row: "Include case" and the six programs
        s.wzomarDir = wzomar;
        s.errorTextFile = root / "ErrorCodesZomar" / "ErrorsZomar.err";
        return s;
    }

    struct Outcome {
        zomar::runner::RunResult result = zomar::runner::RunResult::Failed;
        std::vector<std::string> told;  // every message and error display, title and text
    };
    // Runs the case's row through STARTER.
    Outcome run(platform::ProgramStarter& starter) const {
        zomar::ScriptedPrompter prompter;
        zomar::runner::RunController rc(settings(), starter, prompter);
        Outcome out;
        if (rc.loadCases() != zomar::runner::LoadResult::Loaded) {
            out.told.push_back("the cases could not be loaded");
            return out;
        }
        rc.onRunError([&](const zomar::runner::ErrorText& e) {
            out.told.push_back(e.title + ": " + e.text);
        });
        out.result = rc.run();
        for (const auto& m : prompter.shown) out.told.push_back(m.title + ": " + m.text);
        return out;
    }
    Outcome run() const {
        platform::RealProgramStarter starter;
        return run(starter);
    }
};

// Every entry of DIR by name.
inline std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace example_test
