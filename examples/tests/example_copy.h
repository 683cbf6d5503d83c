// A temporary copy of the shipped example project with the master libraries
// that a new project gets, as the example tests start from it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "frontend/runner/prepare.h"
#include "frontend/runner/run_status.h"
#include "frontend/runner/window_library.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/testing/temp_folder.h"

namespace example_test {

namespace fs = std::filesystem;

inline fs::path source() {
    return fs::path(ZOMAR_SOURCE_DIR) / "examples";
}

// The example's synthetic climate file, as the build makes it.
inline fs::path builtClimate() {
    return fs::path(ZOMAR_BINARY_DIR) / "examples" / "quorlin.cli";
}

struct TempCopy {
    platform::testing::TempFolder folder{"zomar_example"};
    fs::path path = folder.path();  // the folder that holds the project
    fs::path project = path / "example";
    TempCopy() {
        fs::copy(source() / "ZOMARPROJ" / "example", project, fs::copy_options::recursive);
        for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"})
            fs::copy_file(source() / "master" / lib, project / lib);
        // The climate file that the shipped SITE.INP names by its name alone,
        // beside the case, where the thermal program looks for it.
        fs::copy_file(builtClimate(), project / "case1" / "QuorlinW(QL).cli");
    }
};

// Prepares the case CASEDIR of PROJECT as the calculation form does: the
// project's window library, the prepared files, a fresh run status.
inline void prepareCase(const fs::path& project, const fs::path& caseDir) {
    std::string problem;
    ASSERT_TRUE(zomar::runner::createWindowLibrary(project, problem)) << problem;
    const zomar::runner::PrepareResult prepared =
        zomar::runner::prepareCase({project, caseDir, "Two-zone house", "2"});
    ASSERT_TRUE(prepared.prepared()) << prepared.refusalMessage();
    zomar::runner::resetRunStatus(caseDir);
}

// Cuts the period of the prepared case CASEDIR to January: its end, lines 8
// and 9 of DAT3.DAT (month and day; the year is line 7), becomes 31 January.
inline void endInJanuary(const fs::path& caseDir) {
    auto dat3 = platform::readLines(caseDir / "DAT3.DAT");
    dat3.at(7) = "     1.000";
    dat3.at(8) = "    31.000";
    platform::writeLinesAtomic(caseDir / "DAT3.DAT", dat3, platform::Durability::remadeByRerun);
}

// Gives the prepared case CASEDIR the example's synthetic climate for the
// thermal program: builtClimate() copied to CLIMATE, which line 2 of
// DAT4.DAT names as NAMED (CLIMATE's whole path when NAMED is empty).
inline void useBuiltClimate(const fs::path& caseDir, const fs::path& climate,
                            const std::string& named = "") {
    fs::copy_file(builtClimate(), climate);
    auto dat4 = platform::readLines(caseDir / "DAT4.DAT");
    dat4.at(1) = named.empty() ? climate.string() : named;
    platform::writeLinesAtomic(caseDir / "DAT4.DAT", dat4, platform::Durability::remadeByRerun);
}

// Writes the DAT1.DAT of the case CASEDIR of PROJECT as the 3-D view does
// before it starts the viewer.
inline void writeViewGeometry(const fs::path& project, const fs::path& caseDir) {
    zomar::runner::writeGeometryForView({project, caseDir, "Two-zone house", "2"});
}

// Runs one chain program on CASEDIR exactly as the calculation form starts
// it (the folder with its closing "/" as the argument and the working
// directory) and returns the status it left.
inline zomar::runner::RunStatus runProgram(const char* program, const fs::path& caseDir) {
    platform::RealProgramStarter starter;
    const auto outcome = starter.runAndWait(program, {caseDir.string() + "/"}, caseDir);
    EXPECT_TRUE(outcome.ok()) << program << ": " << outcome.message;
    zomar::runner::RunStatus status;
    status.code = -1;
    zomar::runner::readRunStatus(caseDir, status);
    return status;
}

// Runs PROGRAMS on CASEDIR one after another; each must leave the code 0.
inline void runPrograms(const fs::path& caseDir, std::initializer_list<const char*> programs) {
    for (const char* exe : programs)
        ASSERT_EQ(runProgram(exe, caseDir).code, 0)
            << exe << ": " << platform::readBytes(caseDir / "ECM.Dat");
}

// Runs PROGRAMS on CASEDIR one after another, started as runProgram starts
// them, and tells what stopped the first that did not end with the exit
// status 0, with the status file's text ("" when all did). For a chain that
// ends with a program that writes no status file (comfort).
inline std::string runUntilFailure(const fs::path& caseDir,
                                   std::initializer_list<fs::path> programs) {
    for (const fs::path& exe : programs) {
        platform::RealProgramStarter starter;
        const auto outcome = starter.runAndWait(exe, {caseDir.string() + "/"}, caseDir);
        if (!outcome.ok() || outcome.exitCode != 0)
            return exe.string() + ": " +
                   (outcome.ok() ? "exit status " + std::to_string(outcome.exitCode)
                                 : outcome.message) +
                   "; " + platform::readBytes(caseDir / "ECM.Dat");
    }
    return "";
}

}  // namespace example_test
