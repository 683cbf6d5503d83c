// End-to-end runs of wndwlib-print on a small window library in a temporary
// directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "calc/common/window/winlib.h"
#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace fs = std::filesystem;

// Runs the print program as a child process and checks its exit status and the text it writes.
// Each test owns a temporary folder that holds the library under test and the two capture files;
// these have fixed names, so a later run in the same folder replaces the earlier text. Expected
// numbers come partly from the fixture and partly from reading the same library in this process.
extern char** environ;

namespace {

// A status of -1 means that the program could not be started or did not exit normally, so it
// matches none of the expected codes 0, 1 and 2.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// A fresh directory for one test.
ToolRun runTool(const fs::path& dir, const std::vector<std::string>& args) {
    const std::string outFile = (dir / "stdout.txt").string(),
                      errFile = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child opens descriptors 1 and 2 on the files before the program starts, and O_TRUNC
    // drops the text of a previous run.
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv = {WNDWLIB_PRINT};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // The pointers refer to the strings in argv, so argv must be complete here and must outlive
    // the spawn call.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = 0;
    ToolRun r;
    if (posix_spawn(&pid, WNDWLIB_PRINT, &fa, nullptr, cargv.data(), environ) == 0) {
        int st = 0;
        // Waiting comes before the files are read, as the child may still be writing until it
        // ends.
        waitpid(pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = platform::readBytes(outFile);
    r.err = platform::readBytes(errFile);
    return r;
}

std::string f4(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(PrintTool, SmallLibrary) {
    const platform::testing::TempFolder folder("zc_window_print");
    const fs::path& dir = folder.path();
    fs::copy_file(fs::path(ZC_WINDOW_FIXTURES) / "small_Wndw.Lib", dir / "Wndw.Lib");
    const ToolRun r = runTool(dir, {(dir / "Wndw.Lib").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Counts of the three sections (fixture lines 1, 13, 18).
    EXPECT_TRUE(has(r.out, "Glass types: 3\n"));
    EXPECT_TRUE(has(r.out, "Gas types: 2\n"));
    EXPECT_TRUE(has(r.out, "Window types: 3\n"));
    // Names lower-cased; kind 3 prints its given T 0.74 and R 0.12 (line 5);
    // the kind-1 table its first points 0.80, 0.10, 0.12 (lines 9 to 11).
    EXPECT_TRUE(has(r.out, "   2 lowe4            kind 3  emittance front 0.840 back 0.100\n"));
    EXPECT_TRUE(has(r.out, "normal     T 0.7400  Rf 0.1200  Rb 0.1200  Af 0.1400  Ab 0.1400\n"));
    // Absorptances are the remainders per face: 1 - 0.80 - 0.10 = 0.10 in front and 1 - 0.80 -
    // 0.12 = 0.08 at the back.
    EXPECT_TRUE(has(r.out, "normal     T 0.8000  Rf 0.1000  Rb 0.1200  Af 0.1000  Ab 0.0800\n"));
    // Window type 2 written as CLEAR4 / AIR / clear4 (lines 23 to 25).
    EXPECT_TRUE(has(r.out, "   2 double           2 panes: clear4 | 12.0 mm air | clear4\n"));
    EXPECT_TRUE(
        has(r.out, "3 loweargon        2 panes: clear4 | 16.0 mm argon | lowe4 (reversed)\n"));

    // The combined values are those of the library read in this process.
    zc::window::WinLib lib;
    zc::window::XQVWDW(lib, dir / "Wndw.Lib");
    // Window types are numbered from 1 in the report, so number 2 is index 1; entry 20 is normal
    // incidence on the 20-step cosine grid.
    const zc::window::CombinedOptics& o = lib.typeOptics[1];
    EXPECT_TRUE(has(r.out, "normal     Tf " + f4(o.transFront[20]) + "  Rf " + f4(o.reflFront[20]) +
                               "  Tb " + f4(o.transBack[20]) + "  Rb " + f4(o.reflBack[20]) +
                               "\n"));
    EXPECT_TRUE(
        has(r.out, "hemisph.   Tf " + f4(o.diffTransFront) + "  Rf " + f4(o.diffReflFront)));
    // Window type 3: the reversed low-e pane turns its 0.10 face to the gap.
    EXPECT_TRUE(
        has(r.out, "gap 1      radiative factor 5.5935e-09 W/m2K4\n"));  // 5.7e-8/(1/0.84+1/0.1-1)
}

TEST(PrintTool, BadLibraryAndCommandLine) {
    const platform::testing::TempFolder folder("zc_window_print");
    const fs::path& dir = folder.path();
    {
        std::ofstream f(dir / "Wndw.Lib", std::ios::binary);
        f << "1 ! Number of glass types\r\n\r\nclear 0.84 0.84 3 0.8\r\n";
    }
    const ToolRun bad = runTool(dir, {(dir / "Wndw.Lib").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(has(
        bad.err, "Wndw.Lib, line 3: the file ends before the reflectance of glass type 1 (clear)"))
        << bad.err;
    // A library that fails to read must leave no partial report on standard output.
    EXPECT_EQ(bad.out, "");

    const ToolRun missing = runTool(dir, {(dir / "nothere.lib").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(has(missing.err, "Window library not found")) << missing.err;
    // Looking for a library must not create it.
    EXPECT_FALSE(fs::exists(dir / "nothere.lib"));

    const ToolRun usage = runTool(dir, {});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(has(usage.err, "usage: wndwlib-print")) << usage.err;
}
