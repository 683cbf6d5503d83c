// Wndw.Lib from the glazing tables, and from the project files.
#include "frontend/runner/window_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "frontend/model/libraries.h"
#include "frontend/runner/tests/test_support.h"

using namespace runner_test;
using zomar::runner::createWindowLibrary;
using zomar::runner::windowLibraryLines;

namespace {

std::unique_ptr<zomar::GlazingTables> tables() {
    auto t = std::make_unique<zomar::GlazingTables>();
    // Glass 1: kind 1 with 11 angles; glass 2: kind 2; glass 3: kind 3.
    auto& g1 = t->glass.cell[1];
    g1[1] = "Clear";
    g1[2] = "83.7";
    g1[3] = "84";
    g1[4] = "1";
    g1[8] = " 11";
    for (int a = 0; a < 11; ++a) {
        g1[static_cast<size_t>(9 + a)] = a == 0 ? "85" : std::to_string(85 - 5 * a);
        g1[static_cast<size_t>(24 + a)] = "8";
        g1[static_cast<size_t>(39 + a)] = "9";
    }
    auto& g2 = t->glass.cell[2];
    g2[1] = "LowE";
    g2[2] = "84";
    g2[3] = "4";
    g2[4] = "2";
    g2[5] = "4";
    g2[6] = "1.526";
    g2[7] = "30";
    auto& g3 = t->glass.cell[3];
    g3[1] = "Plain";
    g3[2] = "84";
    g3[3] = "84";
    g3[4] = "3";
    g3[5] = "82";
    g3[6] = "8";
    t->glass.NumGlassTypes = 3;
    auto& air = t->gas.cell[1];
    const char* values[] = {"Air",   "0.0241",  "7.6E-05", "1.72E-05", "4.7E-08",
                            "1.292", "-0.0044", "0.711",   "-0.0003"};
    for (int k = 0; k < 9; ++k) air[static_cast<size_t>(k + 1)] = values[k];
    t->gas.NumGasTypes = 1;
    // Window types 1 and 3; 2 is free.
    auto& w1 = t->wnd.cell[1];
    w1[1] = "Double";
    w1[2] = "2";
    w1[3] = "Clear";
    w1[4] = "yes";  // only "Yes" turns a pane
    w1[5] = "12";
    w1[6] = "Air";
    w1[7] = "LowE";
    w1[8] = "Yes";
    auto& w3 = t->wnd.cell[3];
    w3[1] = "Single";
    w3[2] = "1";
    w3[3] = "Plain";
    w3[4] = "No";
    return t;
}

}  // namespace

TEST(WindowLibrary, SectionsOfTheFile) {
    auto t = tables();
    bool ok = false;
    std::vector<std::string> lines = windowLibraryLines(*t, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "3 ! Number of glass types",
            " ",
            "Clear  0.84  0.84 1",  // 83.7% as 0.84 in six columns
            " 11",
            " 0.850 0.800 0.750 0.700 0.650 0.600 0.550 0.500 0.450 0.400 0.350",
            " 0.080 0.080 0.080 0.080 0.080 0.080 0.080 0.080 0.080 0.080 0.080",
            " 0.090 0.090 0.090 0.090 0.090 0.090 0.090 0.090 0.090 0.090 0.090",
            " ",
            "LowE  0.84  0.04 2",
            "    4.00    1.53   30.00",  // thickness (7.2), index and extinction (8.2), unscaled
            " ",
            "Plain  0.84  0.84 3",
            "   0.82  0.08",
            " ",
            "1 ! Number of gas types  k   dk   u   du   r   dr   p   dp",
            " ",
            "Air 0.0241 7.6E-05 1.72E-05 4.7E-08 1.292 -0.0044 0.711 -0.0003",
            " ",
            "3 ! Number of window types",
            " ",
            " Double 2",
            " Clear 0",  // "yes" is not "Yes"
            " 12 Air",
            " LowE 1",
            " ",
            " Dummy 1",  // type 2 is free: one pane of glass type 1
            "  Clear 0",
            " ",
            " Single 1",
            " Plain 0",
            " ",
        }));
    // The same tables give the same lines again.
    bool ok2 = false;
    EXPECT_EQ(windowLibraryLines(*t, ok2), lines);
}

TEST(WindowLibrary, EmptyTablesAndFaults) {
    auto empty = std::make_unique<zomar::GlazingTables>();
    bool ok = false;
    std::vector<std::string> lines = windowLibraryLines(*empty, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(lines.back(), " ");
    EXPECT_EQ(lines[lines.size() - 2], "0 ! Number of window types");

    struct Case {
        const char* what;
        std::function<void(zomar::GlazingTables&)> change;
        const char* named;  // part of the message
    };
    const std::vector<Case> faults{
        {"blank in a glass name", [](auto& t) { t.glass.cell[3][1] = "Plain glass"; },
         "Plain glass"},
        {"! in a window name", [](auto& t) { t.wnd.cell[3][1] = "Single!"; }, "window type 3"},
        {"empty gas value", [](auto& t) { t.gas.cell[1][5] = ""; }, "gas type Air"},
        {"six panes", [](auto& t) { t.wnd.cell[3][2] = "6"; }, "Window type 3 (Single)"},
        {"empty gap gas", [](auto& t) { t.wnd.cell[1][6] = ""; }, "Window type 1 (Double)"},
        {"glass names equal in their first 16 characters",
         [](auto& t) {
             t.glass.cell[1][1] = "Clear_float_glass_A";
             t.glass.cell[2][1] = "clear_float_glass_B";
         },
         "The glass types Clear_float_glass_A and clear_float_glass_B of GLASSTP.INP have the same "
         "first 16"},
        {"gas names equal in their first 16 characters",
         [](auto& t) {
             t.gas.NumGasTypes = 2;
             t.gas.cell[2] = t.gas.cell[1];
         },
         "The gas types Air and Air of GASTP.INP"},
    };
    for (const Case& c : faults) {
        auto t = tables();
        c.change(*t);
        try {
            windowLibraryLines(*t, ok);
            ADD_FAILURE() << c.what;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // A placeholder without any glass type to make it of.
    auto t = tables();
    t->glass.NumGlassTypes = 0;
    t->wnd.cell[1][1] = "";
    t->wnd.cell[3][3] = "";
    EXPECT_THROW(windowLibraryLines(*t, ok), std::invalid_argument);
}

TEST(WindowLibrary, ProjectFilesAndAWindowTypeWithoutPanes) {
    TempDir tmp;
    writeLines(tmp.path / "GLASSTP.INP", {"Clear\t84\t84\t3\t82\t8\t\t 0\t", "\t", "\t", "\t"});
    writeLines(tmp.path / "GASTP.INP",
               {"Argon\t0.0163\t5E-05\t2.1E-05\t6.4E-08\t1.78\t-0.006\t0.67\t0\t"});
    writeLines(tmp.path / "Wndtp.LIB", {"2\tSingle\t1\tClear\tNo\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"});
    std::string problem;
    ASSERT_TRUE(createWindowLibrary(tmp.path, problem)) << problem;
    const std::string good = readRaw(tmp.path / "Wndw.Lib");
    EXPECT_NE(good.find("Clear  0.84  0.84 3\r\n   0.82  0.08\r\n"), std::string::npos) << good;
    EXPECT_NE(good.find("2 ! Number of window types\r\n \r\n Dummy 1\r\n  Clear 0\r\n \r\n Single "
                        "1\r\n Clear 0\r\n \r\n"),
              std::string::npos)
        << good;
    // A defined type without panes: the file is still written, the result is false.
    writeLines(tmp.path / "Wndtp.LIB", {"1\tEmpty\t0\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"});
    EXPECT_FALSE(createWindowLibrary(tmp.path, problem));
    EXPECT_EQ(problem,
              "WNDTP.LIB, line 1, window type 1 (Empty), panes: the window type has no pane; the "
              "window-type editor saves no type without one");
    EXPECT_NE(readRaw(tmp.path / "Wndw.Lib").find(" Empty 0\r\n \r\n"), std::string::npos);
    // A name that breaks the stream leaves the last file as it was.
    writeLines(tmp.path / "Wndtp.LIB",
               {"1\tTwo words\t1\tClear\tNo\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"});
    const std::string before = readRaw(tmp.path / "Wndw.Lib");
    EXPECT_FALSE(createWindowLibrary(tmp.path, problem));
    EXPECT_NE(problem.find("Two words"), std::string::npos);
    EXPECT_EQ(readRaw(tmp.path / "Wndw.Lib"), before);

    // More glass types than the tables hold, or a library that cannot be
    // read: the library is not written without some of its types.
    std::vector<std::string> glass;
    for (int g = 1; g <= 41; ++g)
        glass.insert(glass.end(),
                     {"G" + std::to_string(g) + "\t84\t84\t3\t82\t8\t\t 0\t", "\t", "\t", "\t"});
    writeLines(tmp.path / "GLASSTP.INP", glass);
    writeLines(tmp.path / "Wndtp.LIB", {"1\tSingle\t1\tG1\tNo\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"});
    EXPECT_FALSE(createWindowLibrary(tmp.path, problem));
    EXPECT_NE(
        problem.find("GLASSTP.INP, line 161: glass type 41; there are at most 40 glass types"),
        std::string::npos)
        << problem;
    EXPECT_EQ(readRaw(tmp.path / "Wndw.Lib"), before);
    fs::remove(tmp.path / "GASTP.INP");
    fs::create_directories(tmp.path / "GASTP.INP" / "in-the-way");
    glass.resize(4);
    writeLines(tmp.path / "GLASSTP.INP", glass);
    EXPECT_FALSE(createWindowLibrary(tmp.path, problem));
    EXPECT_EQ(problem, "Cannot read " + (tmp.path / "GASTP.INP").string() + ": Is a directory");
}

TEST(WindowLibrary, PaneNamesMustBeInTheLibrary) {
    auto t = tables();
    t->wnd.cell[3][3] = "Opal";
    bool ok = true;
    try {
        windowLibraryLines(*t, ok);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Window type 3 (Single) names the glass Opal, which is not in GLASSTP.INP");
    }
    t = tables();
    t->wnd.cell[1][6] = "Xenon";
    EXPECT_THROW(windowLibraryLines(*t, ok), std::invalid_argument);

    // A reference in another letter case names the type of the library
    // (the libraries match names so); the file spells it as its section
    // does, since the programs compare names exactly.
    t = tables();
    t->wnd.cell[1][3] = "CLEAR";
    t->wnd.cell[1][6] = "air";
    const std::vector<std::string> lines = windowLibraryLines(*t, ok);
    const std::vector<std::string> panes = {" Double 2", " Clear 0", " 12 Air", " LowE 1"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), panes.begin(), panes.end()), lines.end());
}

// The gas properties are bounded far outside every gas a window may be
// filled with: the lightest and the heaviest (hydrogen, helium, xenon,
// sulphur hexafluoride) and the usual fillings all pass, from their values
// at 0 degrees C and their slopes per K (rounded from the tables of gas
// properties at atmospheric pressure), over -50 to 100 degrees C.
TEST(WindowLibrary, EveryFillGasPasses) {
    TempDir tmp;
    writeLines(tmp.path / "GLASSTP.INP", {"Clear\t84\t84\t3\t82\t8\t\t 0\t", "\t", "\t", "\t"});
    //                 conductivity      viscosity          density           Prandtl
    writeLines(tmp.path / "GASTP.INP",
               {"Hydrogen\t0.168\t4.6e-4\t8.4e-6\t2.0e-8\t0.0899\t-2.4e-4\t0.71\t0\t",
                "Helium\t0.143\t3.4e-4\t1.87e-5\t4.5e-8\t0.1785\t-4.8e-4\t0.67\t0\t",
                "Neon\t0.0461\t1.0e-4\t2.97e-5\t7.0e-8\t0.900\t-2.4e-3\t0.66\t0\t",
                "Air\t0.02416\t7.6e-5\t1.72e-5\t4.7e-8\t1.292\t-0.0044\t0.711\t-0.0003\t",
                "Argon\t0.01634\t5.0e-5\t2.10e-5\t6.4e-8\t1.782\t-0.0060\t0.67\t0\t",
                "CO2\t0.0146\t8.0e-5\t1.37e-5\t4.7e-8\t1.977\t-5.4e-3\t0.77\t0\t",
                "Krypton\t0.0087\t2.8e-5\t2.28e-5\t7.5e-8\t3.749\t-0.0137\t0.66\t0\t",
                "Xenon\t0.0051\t1.6e-5\t2.12e-5\t7.3e-8\t5.89\t-0.0158\t0.66\t0\t",
                "SF6\t0.0121\t5.3e-5\t1.42e-5\t5.0e-8\t6.61\t-0.018\t0.79\t0\t"});
    writeLines(tmp.path / "Wndtp.LIB", {"1\tSingle\t1\tClear\tNo\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"});
    std::string problem;
    EXPECT_TRUE(createWindowLibrary(tmp.path, problem)) << problem;
}
