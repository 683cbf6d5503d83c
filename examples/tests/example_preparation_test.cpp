// The preparation as the gate between the user's files and the chain, on
// the shipped example: each file of the case and of the project libraries
// that a run reads, with a value that is not what the programs can take, is
// refused with its file, line and item named, and nothing is written; the
// example and the one-zone box, as shipped, still prepare the very bytes
// they prepared before the preparation checked its input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>

#include "calc/common/core/testing/climate_file.h"
#include "examples/tests/box_case.h"
#include "examples/tests/example_copy.h"
#include "frontend/model/text_helpers.h"
#include "frontend/runner/input_check.h"
#include "platform/files.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

using zomar::runner::PrepareResult;

const char* const kPrepared[] = {"DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"};

// LINE with its N-th TAB-separated field (from 1) replaced by VALUE.
std::string withField(const std::string& line, int n, const std::string& value) {
    std::size_t start = 0;
    for (int k = 1; k < n; ++k) start = line.find('\t', start) + 1;
    const std::size_t end = line.find('\t', start);
    return line.substr(0, start) + value + (end == std::string::npos ? "" : line.substr(end));
}

// The golden copies of the prepared files: what the preparation wrote from
// the shipped files before it checked the values it hands on.
fs::path golden() {
    return example_test::source() / "tests" / "prepared";
}

bool anyStartsWith(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

}  // namespace

TEST(ExamplePreparation, TheExampleAndTheBoxPrepareTheSameBytesAsBeforeTheChecks) {
    example_test::TempCopy copy;
    box_case::addLightWall(copy.project);
    box_case::makeCase(copy.project / "case1", copy.project / "box");
    std::string problem;
    ASSERT_TRUE(zomar::runner::createWindowLibrary(copy.project, problem)) << problem;
    EXPECT_EQ(platform::readBytes(copy.project / "Wndw.Lib"),
              platform::readBytes(golden() / "Wndw.Lib"));
    struct Case {
        const char* folder;
        const char* headline;
        const char* goldenFolder;
    };
    for (const Case& c :
         {Case{"case1", "Two-zone house", "example"}, Case{"box", "One-zone box", "box"}}) {
        const PrepareResult r =
            zomar::runner::prepareCase({copy.project, copy.project / c.folder, c.headline, "2"});
        ASSERT_TRUE(r.prepared()) << r.refusalMessage();
        for (const char* dat : kPrepared)
            EXPECT_EQ(platform::readBytes(copy.project / c.folder / dat),
                      platform::readBytes(golden() / c.goldenFolder / dat))
                << c.folder << " " << dat;
    }
    // The box has one zone: its FORCEVEN.INP went, and the run is told.
    EXPECT_FALSE(fs::exists(copy.project / "box" / "FORCEVEN.INP"));
    EXPECT_TRUE(fs::exists(copy.project / "case1" / "FORCEVEN.INP"));
}

// One faulty value a row: the file (of the case, or of the project), its
// line, what is written there, and the refusal the preparation must give
// (its start: file, line, item, value and what is allowed).
TEST(ExamplePreparation, EveryValueHandedOnIsOneNumberWithinItsRangeOrTheCaseIsRefused) {
    struct Row {
        const char* file;
        bool project;  // a library of the project, else a file of the case
        int line;
        std::function<std::string(const std::string&)> change;
        std::string refusal;
    };
    auto set = [](const std::string& value) {
        return [value](const std::string&) { return value; };
    };
    auto field = [](int n, const std::string& value) {
        return [n, value](const std::string& line) { return withField(line, n, value); };
    };
    const std::string south = "SURFACE.INP, line ";
    const std::vector<Row> rows{
        // SURFACE.INP, element 1 (South-W): name on line 1, field k on line 1 + k.
        {"SURFACE.INP", false, 3, set("\t90,5"),
         south + "3, element 1 (South-W), zenith angle: \"90,5\" is not a number (use a decimal "
                 "point)"},
        {"SURFACE.INP", false, 5, set("\tabc"),
         south + "5, element 1 (South-W), x: \"abc\" is not a number from -999999 to 999999"},
        {"SURFACE.INP", false, 2, set("\t2 x"),
         south + "2, element 1 (South-W), shape: \"2 x\" is not a whole number from 0 to 4"},
        {"SURFACE.INP", false, 8, set("\tnan"),
         south + "8, element 1 (South-W), front side: \"nan\" is not a whole number from -1 to 8"},
        {"SURFACE.INP", false, 10, set("\tinf"),
         south + "10, element 1 (South-W), dimension A: \"inf\" is not a number above 0 and at "
                 "most 999999"},
        {"SURFACE.INP", false, 17, set("\t170"),
         south +
             "17, element 1 (South-W), absorptance front: \"170\" is not a number from 0 to 100"},
        {"SURFACE.INP", false, 11, set("\t12345.67"),
         south + "11, element 1 (South-W), dimension B: \"12345.67\" is too wide for its field of "
                 "7 columns in DAT1.DAT"},
        {"SURFACE.INP", false, 16, set("\t9"),
         south + "16, element 1 (South-W), wall type: wall type 9 is not in WALLS.LIB"},
        {"SURFACE.INP", false, 28, set("\t7"),
         south + "28, element 1 (South-W), hole window type: window type 7 is not in WNDTP.LIB"},
        {"SURFACE.INP", false, 29, set("\t3"),
         south + "29, element 1 (South-W), hole curtain: curtain 3 is not in MOVEINS.LIB"},
        // SITE.INP
        {"SITE.INP", false, 1, field(1, "57,7"),
         "SITE.INP, line 1, latitude: \"57,7\" is not a number (use a decimal point)"},
        {"SITE.INP", false, 1, field(1, "N"),
         "SITE.INP, line 1, latitude: \"N\" is not a number from -90 to 90"},
        {"SITE.INP", false, 1, field(1, "95"),
         "SITE.INP, line 1, latitude: \"95\" is not a number from -90 to 90"},
        {"SITE.INP", false, 2, set("12.0x"),
         "SITE.INP, line 2, longitude: \"12.0x\" is not a number from -180 to 180"},
        {"SITE.INP", false, 3, set("inf"),
         "SITE.INP, line 3, time meridian: \"inf\" is not a number from -180 to 180"},
        {"SITE.INP", false, 4, set("nan"),
         "SITE.INP, line 4, rotation: \"nan\" is not a number from -360 to 360"},
        {"SITE.INP", false, 6, set("2009.5"),
         "SITE.INP, line 6, first year: \"2009.5\" is not a whole number from 1901 to 2099"},
        {"SITE.INP", false, 7, set("101"),
         "SITE.INP, line 7, first month: \"101\" is not a whole number from 1 to 12"},
        {"SITE.INP", false, 8, set("0"),
         "SITE.INP, line 8, first day: \"0\" is not a whole number from 1 to 31"},
        {"SITE.INP", false, 10, set("2"),
         "SITE.INP, line 11, last day: \"31\" is not a whole number from 1 to 28"},
        {"SITE.INP", false, 12, set("4294967296"),
         "SITE.INP, line 12, no-solar option: \"4294967296\" is not a whole number from 0 to 1"},
        {"SITE.INP", false, 14, set("-12.3456"),
         "SITE.INP, line 14, outdoor temperature: \"-12.3456\" is too wide for its item of 7 "
         "characters in DAT4.DAT"},
        // HVAC_Cal.Inp: line 12 is hour 4 of volume 1's first period.
        {"HVAC_Cal.Inp", false, 12, field(4, "17,5"),
         "HVAC_Cal.Inp, line 12, heating set point: \"17,5\" is not a number (use a decimal "
         "point)"},
        {"HVAC_Cal.Inp", false, 12, field(4, "17-"),
         "HVAC_Cal.Inp, line 12, heating set point: \"17-\" is not a number"},
        {"HVAC_Cal.Inp", false, 12, field(4, "1.7.5"),
         "HVAC_Cal.Inp, line 12, heating set point: \"1.7.5\" is not a number"},
        {"HVAC_Cal.Inp", false, 12, field(4, "."),
         "HVAC_Cal.Inp, line 12, heating set point: \".\" is not a number"},
        {"HVAC_Cal.Inp", false, 12, field(3, "inf"),
         "HVAC_Cal.Inp, line 12, maximum heating power: \"inf\" is not a number"},
        {"HVAC_Cal.Inp", false, 12, field(7, "nan"),
         "HVAC_Cal.Inp, line 12, internal loads: \"nan\" is not a number"},
        {"HVAC_Cal.Inp", false, 12, field(10, "150"),
         "HVAC_Cal.Inp, line 12, window opening: \"150\" is not a whole number from 0 to 100"},
        {"HVAC_Cal.Inp", false, 12, field(4, "26"),
         "HVAC_Cal.Inp, line 12, heating set point: the heating set point 26 is above the cooling "
         "set point 25"},
        {"HVAC_Cal.Inp", false, 7, field(1, "31/2"),
         "HVAC_Cal.Inp, line 7, volume 1, period 1, first day: \"31\" is not a whole number from 1 "
         "to 29"},
        {"HVAC_Cal.Inp", false, 1, field(3, "80,5"),
         "HVAC_Cal.Inp, line 1, heat-exchanger efficiency: \"80,5\" is not a number (use a decimal "
         "point)"},
        {"HVAC_Cal.Inp", false, 6, set("2x"),
         "HVAC_Cal.Inp, line 6, the number of periods of volume 1 of schedule 1: \"2x\" is not a "
         "whole number from 0 to 2"},
        // GENPARS.INP
        {"GENPARS.INP", false, 3, set("1,87"),
         "GENPARS.INP, line 3, soil resistance: \"1,87\" is not a number (use a decimal point)"},
        {"GENPARS.INP", false, 4, set("/"),
         "GENPARS.INP, line 4, exterior film coefficient: \"/\" is not a number from 0.01 to 999"},
        {"GENPARS.INP", false, 4, set("11.0 x"),
         "GENPARS.INP, line 4, exterior film coefficient: \"11.0 x\" is not a number from 0.01 to "
         "999"},
        {"GENPARS.INP", false, 2, set("nan"),
         "GENPARS.INP, line 2, ground reflectivity: \"nan\" is not a number from 0 to 100"},
        {"GENPARS.INP", false, 6, set("1e308"),
         "GENPARS.INP, line 6, loops on the first day: \"1e308\" is not a whole number from 1 to "
         "99"},
        {"GENPARS.INP", false, 1, set("Yes"),
         "GENPARS.INP, line 1, external long-wave radiation: \"Yes\" is not Y or N"},
        // FLUIDS.INP, ADVCONN.INP, FORCEVEN.INP
        {"FLUIDS.INP", false, 2, set("2\t5"),
         "FLUIDS.INP, line 2, fluid of zone 2: \"5\" is not a whole number from 1 to 3"},
        {"FLUIDS.INP", false, 2, set("2\t1,0"),
         "FLUIDS.INP, line 2, fluid of zone 2: \"1,0\" is not a number (use a decimal point)"},
        {"ADVCONN.INP", false, 1, field(2, "4,0"),
         "ADVCONN.INP, line 1, distance of zones 1 - 2: \"4,0\" is not a number (use a decimal "
         "point)"},
        {"ADVCONN.INP", false, 1, field(2, "12345.67"),
         "ADVCONN.INP, line 1, distance of zones 1 - 2: \"12345.67\" is not a number from 0 to "
         "9999.99"},
        {"ADVCONN.INP", false, 1, field(3, "abc"),
         "ADVCONN.INP, line 1, area of zones 1 - 2: \"abc\" is not a number from 0 to 9999.99"},
        {"FORCEVEN.INP", false, 1, field(3, "30,5"),
         "FORCEVEN.INP, line 1, flow 1 -> 2: \"30,5\" is not a number (use a decimal point)"},
        {"FORCEVEN.INP", false, 1, field(3, "1e9"),
         "FORCEVEN.INP, line 1, flow 1 -> 2: \"1e9\" is not a number from -20000 to 20000"},
        {"FORCEVEN.INP", false, 2, field(3, "31"),
         "FORCEVEN.INP, lines 1 and 2, NO BALANCE: Volume 1: -1 l/s (1 l/s more flow into the "
         "volume than out of it)"},
        // MISCHED.INP and OUTPUT.INP
        {"MISCHED.INP", false, 3, field(1, "13"),
         "MISCHED.INP, line 3, month 3: \"13\" is not a whole number from 1 to 12"},
        {"MISCHED.INP", false, 3, field(2, "5"),
         "MISCHED.INP, line 3, month 3, curtain mode: \"5\" is not 0 (at night), 1 (by day) or 2 "
         "(in the hours marked)"},
        {"MISCHED.INP", false, 4, field(3, "1111"),
         "MISCHED.INP, line 4, month 4, curtain hours: \"1111\" is not 24 digits 0 or 1"},
        {"OUTPUT.INP", false, 1, set("2,0"),
         "OUTPUT.INP, line 1, output type: \"2,0\" is not 0 (summaries)"},
        {"OUTPUT.INP", false, 4, field(3, "yes"),
         "OUTPUT.INP, line 4, zone 1, heating: \"yes\" is not -1 (wanted) or 0"},
        // The project's libraries that the case files name.
        {"WALLS.LIB", true, 2, field(3, "120,5"),
         "WALLS.LIB, line 2, wall 1 (External wall), layer 1, thickness (mm): \"120,5\" is not a "
         "number (use a decimal point)"},
        {"WALLS.LIB", true, 2, field(3, "1e6"),
         "WALLS.LIB, line 2, wall 1 (External wall), layer 1, thickness (mm): \"1e6\" is not a "
         "number from 1 to 99999"},
        {"WALLS.LIB", true, 3, field(2, "7x"),
         "WALLS.LIB, line 3, wall 1 (External wall), layer 2, material: \"7x\" is not a whole "
         "number from 1 to 200"},
        {"OPAQUE.LIB", true, 3, field(3, "0,6"),
         "OPAQUE.LIB, line 3, material 3 (Brick), conductivity: \"0,6\" is not a number (use a "
         "decimal point)"},
        {"OPAQUE.LIB", true, 3, field(5, "nan"),
         "OPAQUE.LIB, line 3, material 3 (Brick), density: \"nan\" is not a number from 0.01 to "
         "100000"},
        {"MOVEINS.LIB", true, 1, field(5, "0,12"),
         "MOVEINS.LIB, line 1, curtain 1 (Light curtain), R-value: \"0,12\" is not a number (use a "
         "decimal point)"},
        {"MOVEINS.LIB", true, 1, field(3, "120"),
         "MOVEINS.LIB, line 1, curtain 1 (Light curtain), transmittance: \"120\" is not a number "
         "from 0 to 100"},
    };
    for (const Row& row : rows) {
        example_test::TempCopy copy;
        const fs::path caseDir = copy.project / "case1";
        const fs::path file = (row.project ? copy.project : caseDir) / row.file;
        std::vector<std::string> lines = platform::readLines(file);
        ASSERT_LE(static_cast<std::size_t>(row.line), lines.size()) << row.file;
        lines[static_cast<std::size_t>(row.line - 1)] =
            row.change(lines[static_cast<std::size_t>(row.line - 1)]);
        if (std::string(row.file) == "SITE.INP" && row.line == 10) lines[10] = "31";  // 31 February
        platform::writeLinesAtomic(file, lines, platform::Durability::remadeByRerun);
        const PrepareResult r =
            zomar::runner::prepareCase({copy.project, caseDir, "Two-zone house", "2"});
        EXPECT_FALSE(r.prepared()) << row.refusal;
        EXPECT_TRUE(anyStartsWith(r.refusals, row.refusal)) << "wanted: " << row.refusal << "\n"
                                                            << r.refusalMessage();
        for (const char* dat : kPrepared)
            EXPECT_FALSE(fs::exists(caseDir / dat)) << row.refusal << ": " << dat;
        EXPECT_TRUE(fs::exists(caseDir / "FORCEVEN.INP"));
    }
}

// The glazing libraries go into the project's Wndw.Lib, which the run
// writes before the cases: a value there that is not what the programs can
// take leaves no window library, every such value named.
TEST(ExamplePreparation, GlazingValuesHandedOnAreNumbersWithinTheirRanges) {
    struct Row {
        const char* file;
        int line;
        int field;
        const char* value;
        std::string refusal;
    };
    const std::vector<Row> rows{
        {"GLASSTP.INP", 1, 2, "84,5",
         "GLASSTP.INP, line 1, glass type Clear4, emittance front: \"84,5\" is not a number (use a "
         "decimal point)"},
        {"GLASSTP.INP", 5, 6, "1.526x",
         "GLASSTP.INP, line 5, glass type LowE4, refraction index: \"1.526x\" is not a number "
         "above 1 and at most 9999.99"},
        {"GLASSTP.INP", 1, 5, "inf",
         "GLASSTP.INP, line 1, glass type Clear4, transmittance: \"inf\" is not a whole number "
         "above 0 and below 100"},
        {"GASTP.INP", 1, 2, "0,02416",
         "GASTP.INP, line 1, gas type Air, conductivity: \"0,02416\" is not a number (use a "
         "decimal point)"},
        {"GASTP.INP", 1, 3, "e+5",
         "GASTP.INP, line 1, gas type Air, conductivity slope: \"e+5\" is not a number"},
        {"WNDTP.LIB", 1, 6, "12,5",
         "WNDTP.LIB, line 1, window type 1 (Double_clear), gap after pane 1 (mm): \"12,5\" is not "
         "a number (use a decimal point)"},
        {"WNDTP.LIB", 1, 6, "nan",
         "WNDTP.LIB, line 1, window type 1 (Double_clear), gap after pane 1 (mm): \"nan\" is not a "
         "number from 0.1 to 100"},
        {"WNDTP.LIB", 1, 8, "Clear5",
         "WNDTP.LIB, line 1, window type 1 (Double_clear), glass of pane 2: \"Clear5\" is not in "
         "GLASSTP.INP"},
        {"GASTP.INP", 1, 1, "Dry air",
         "GASTP.INP, line 1, gas type Dry air, name: \"Dry air\" holds a blank or \"!\"; a name is "
         "one word"},
    };
    for (const Row& row : rows) {
        example_test::TempCopy copy;
        const fs::path file = copy.project / row.file;
        std::vector<std::string> lines = platform::readLines(file);
        lines.at(static_cast<std::size_t>(row.line - 1)) =
            withField(lines[static_cast<std::size_t>(row.line - 1)], row.field, row.value);
        platform::writeLinesAtomic(file, lines, platform::Durability::remadeByRerun);
        std::string problem;
        EXPECT_FALSE(zomar::runner::createWindowLibrary(copy.project, problem)) << row.refusal;
        EXPECT_TRUE(anyStartsWith(platform::splitLines(problem), row.refusal))
            << "wanted: " << row.refusal << "\n"
            << problem;
        EXPECT_FALSE(fs::exists(copy.project / "Wndw.Lib"));
    }
}

// A case that the file ends inside an element of, an element whose window
// type the project lacks (WNDTP.LIB gone), and several faults in several
// files: each is refused at the preparation, all of a case's refusals in
// one message, so that the user mends them in one pass.
TEST(ExamplePreparation, ACaseIsRefusedWithAllItsFaultsAtOnce) {
    example_test::TempCopy copy;
    const fs::path caseDir = copy.project / "case1";
    auto edit = [&](const fs::path& file, int line, const std::string& text) {
        auto lines = platform::readLines(file);
        if (text.empty())
            lines.erase(lines.begin() + line - 1);
        else
            lines.at(static_cast<std::size_t>(line - 1)) = text;
        platform::writeLinesAtomic(file, lines, platform::Durability::remadeByRerun);
    };
    edit(caseDir / "SURFACE.INP", 390, "");  // the last line of element 13, its leakage
    fs::remove(copy.project / "WNDTP.LIB");
    edit(caseDir / "GENPARS.INP", 3, "1,87");
    const PrepareResult r =
        zomar::runner::prepareCase({copy.project, caseDir, "Two-zone house", "2"});
    ASSERT_FALSE(r.prepared());
    const std::vector<std::string> wanted{
        "SURFACE.INP, line 361, element 13 (Overhang): the file ends after 28 of its 29 value "
        "lines",
        "SURFACE.INP, line 28, element 1 (South-W), hole window type: window type 2 is not in "
        "WNDTP.LIB",
        "GENPARS.INP, line 3, soil resistance: \"1,87\" is not a number (use a decimal point)"};
    for (const std::string& w : wanted)
        EXPECT_NE(std::find(r.refusals.begin(), r.refusals.end(), w), r.refusals.end())
            << w << "\n"
            << r.refusalMessage();
    const std::string message = r.refusalMessage();
    EXPECT_EQ(message.rfind("The case " + platform::pathText(caseDir) +
                                " cannot be prepared; no program is started:\r\n",
                            0),
              0u)
        << message;
    for (const std::string& w : wanted) EXPECT_NE(message.find(w), std::string::npos) << w;
    for (const char* dat : kPrepared) EXPECT_FALSE(fs::exists(caseDir / dat)) << dat;
}

namespace {

// BYTES with its line N (from 1, CR LF lines) replaced by TEXT.
std::string withLine(const std::string& bytes, int n, const std::string& text) {
    std::size_t start = 0;
    for (int k = 1; k < n; ++k) start = bytes.find("\r\n", start) + 2;
    const std::size_t end = bytes.find("\r\n", start);
    return bytes.substr(0, start) + text + bytes.substr(end);
}

// BYTES with its first FROM replaced by TO; FROM must be there when NEEDED.
std::string replaced(const std::string& bytes, const std::string& from, const std::string& to,
                     bool needed = true) {
    const std::size_t at = bytes.find(from);
    if (needed) {
        EXPECT_NE(at, std::string::npos) << from;
    }
    return at == std::string::npos ? bytes
                                   : bytes.substr(0, at) + to + bytes.substr(at + from.size());
}

// What the gate of a run says about the example as changed: the window
// library's problems (the run writes it before the cases), else the case's
// refusals, else the case's notices; PREPARED whether the case was prepared.
struct GateOutcome {
    bool prepared = false;
    std::vector<std::string> told;
};
GateOutcome throughTheGate(const fs::path& project, const fs::path& caseDir) {
    GateOutcome out;
    std::string problem;
    if (!zomar::runner::createWindowLibrary(project, problem)) {
        out.told = platform::splitLines(problem);
        return out;
    }
    const PrepareResult r = zomar::runner::prepareCase({project, caseDir, "Two-zone house", "2"});
    out.prepared = r.prepared();
    out.told = r.prepared() ? r.notices : r.refusals;
    return out;
}

}  // namespace

// Files that a damaged disk, a foreign program or a slip of the hand leave
// so that they would read as other valid files, and values on which a
// program would stop after others had run: each is refused before any
// program with its file, line and item, and every input stays as it was; an
// empty value that the editor would have stored its default for is taken
// with that default and told.
TEST(ExamplePreparation, AGarbledFileIsRefusedNotReadAsAnotherOne) {
    struct Row {
        const char* what;
        const char* file;  // below the project folder
        std::function<std::string(const std::string&)> change;
        std::string told;  // the start of a refusal, or of a notice ("{case}": the case folder)
        bool prepared = false;
        // Files the variation needs beside the one it changes, made in the
        // project folder first.
        std::function<void(const fs::path&)> setUp = {};
    };
    auto line = [](int n, const std::string& text) {
        return [n, text](const std::string& b) { return withLine(b, n, text); };
    };
    auto bytes = [](const std::string& from, const std::string& to) {
        return [from, to](const std::string& b) { return replaced(b, from, to); };
    };
    // Without its line N (from 1).
    auto lineLeftOut = [](int n) {
        return [n](const std::string& b) {
            std::size_t start = 0;
            for (int k = 1; k < n; ++k) start = b.find("\r\n", start) + 2;
            return b.substr(0, start) + b.substr(b.find("\r\n", start) + 2);
        };
    };
    // A climate file of the tests that gives every hour from FIRST to LAST,
    // in place of the example's.
    auto climateFor = [](int y0, int m0, int d0, int y1, int m1, int d1) {
        return [=](const fs::path& project) {
            platform::writeLinesAtomic(project / "case1" / "QuorlinW(QL).cli",
                                       zc::testing::climateLines(y0, m0, d0, y1, m1, d1),
                                       platform::Durability::remadeByRerun);
        };
    };
    // The example's climate file (the year 2009: ten lines of head, then the
    // hours from 2009-01-01 hour 1 on line 11) and the refusal of one that
    // does not serve the period.
    const char* const climate = "case1/QuorlinW(QL).cli";
    const std::string notEveryHour =
        "SITE.INP, line 5, climate file: the climate file {case}/QuorlinW(QL).cli does not give "
        "every hour of the period from ";
    const std::string adv = "ADVCONN.INP, line 1, zone pair: ";
    const std::string pairRule =
        " is not a pair of zones of the case as the advection editor writes it: the smaller "
        "zone number, \" - \" and the larger, from 1 to 2";
    const std::vector<Row> rows{
        // ADVCONN.INP: the reader takes a line that names no pair of the case for nothing.
        {"a decimal comma in the pair", "case1/ADVCONN.INP", line(1, "1,5 - 2\t4.0\t1.8"),
         adv + "\"1,5 - 2\"" + pairRule},
        {"a letter for a zone", "case1/ADVCONN.INP", line(1, "N - 2\t4.0\t1.8"),
         adv + "\"N - 2\"" + pairRule},
        {"the larger zone first", "case1/ADVCONN.INP", line(1, "2 - 1\t4.0\t1.8"),
         adv + "\"2 - 1\"" + pairRule},
        {"no dash", "case1/ADVCONN.INP", line(1, "1 2\t4.0\t1.8"), adv + "\"1 2\"" + pairRule},
        {"a stray byte in the pair", "case1/ADVCONN.INP", line(1, "1 -. 2\t4.0\t1.8"),
         adv + "\"1 -. 2\"" + pairRule},
        {"a zone the case lacks", "case1/ADVCONN.INP", line(1, "1 - 3\t4.0\t1.8"),
         adv + "\"1 - 3\"" + pairRule},
        {"the pair without values", "case1/ADVCONN.INP", line(1, "1 - 2"),
         adv + "the line holds 1 value; the advection editor writes the zone pair, the distance "
               "and the area, separated by TABs"},
        {"the pair without its area", "case1/ADVCONN.INP", line(1, "1 - 2\t4.0"),
         adv + "the line holds 2 values"},
        {"the pair twice", "case1/ADVCONN.INP", bytes("1.8\r\n", "1.8\r\n1 - 2\t1\t1\r\n"),
         "ADVCONN.INP, line 2, zones 1 - 2: the pair is given again; line 1 gives its "
         "connection already"},
        // FLUIDS.INP: a zone is found by the number its text starts with.
        {"a zone of three numbers", "case1/FLUIDS.INP", line(1, "1.7.5\t1"),
         "FLUIDS.INP, line 1, zone: \"1.7.5\" is not a zone number from 1 to 8"},
        {"a zone twice", "case1/FLUIDS.INP", line(1, "2\t3"),
         "FLUIDS.INP, line 2, zone 2: the zone is given again; line 1 gives its fluid already"},
        // Bytes that no editor writes into a line, in a library and in case files.
        {"a NUL that joins a header to its first layer", "WALLS.LIB",
         bytes("Floor on ground\r\n", std::string("Floor on ground\0", 16)),
         "WALLS.LIB, line 10, column 18: the control character 0x00 stands inside the line"},
        {"a carriage return without its line feed", "WALLS.LIB", bytes("\t7\t25\r\n", "\t7\t25\r"),
         "WALLS.LIB, line 3, column 6: a carriage return (0x0D) that no line feed follows"},
        {"a control character in an element", "case1/SURFACE.INP",
         line(3,
              "\t9\x01"
              "0"),
         "SURFACE.INP, line 3, column 3: the control character 0x01"},
        {"a NUL in the schedules", "case1/HVAC_Cal.Inp", line(4, std::string("Resi\0dential", 12)),
         "HVAC_Cal.Inp, line 4, column 5: the control character 0x00"},
        {"a control character in the gas types", "GASTP.INP", bytes("Argon", "Arg\x1bon"),
         "GASTP.INP, line 2, column 4: the control character 0x1B"},
        {"umlauts in a wall's name", "WALLS.LIB",
         line(1,
              "1\tAu\xDF"
              "enw\xE4nde"),
         "", true},
        // WALLS.LIB: every header and layer line, not only the walls in use.
        {"a layer line that became a header", "WALLS.LIB", line(3, "7\t\t25"),
         "WALLS.LIB, line 3, wall 7, name: the name holds a TAB"},
        {"a header without a name", "WALLS.LIB", line(10, "3\t"),
         "WALLS.LIB, line 10, wall 3, name: the header gives no name"},
        {"a header without its TAB", "WALLS.LIB", line(18, "5"),
         "WALLS.LIB, line 18, wall 5, name: the header gives no name"},
        {"a wall twice", "WALLS.LIB",
         bytes("5\tInterior door", "5\tInterior door\r\n\t5\t40\r\n1\tAgain"),
         "WALLS.LIB, line 20, wall 1: the wall is given again; line 1 gives it already"},
        {"walls out of order", "WALLS.LIB",
         bytes("5\tInterior door", "7\tShed\r\n\t5\t40\r\n6\tGate"),
         "WALLS.LIB, line 20, wall 6: wall 6 comes after wall 7; the walls stand in ascending "
         "number order"},
        {"a number with a leading zero", "WALLS.LIB", line(18, "05\tInterior door"),
         "WALLS.LIB, line 18, wall 05, number: \"05\" is not written as the editors write a "
         "whole number; write it as a plain whole number, 5: no leading zero, sign or decimal "
         "point"},
        // WNDTP.LIB: the window library takes anything but "Yes" as "No".
        {"a pane turned \"Maybe\"", "WNDTP.LIB", bytes("LowE4\tYes", "LowE4\tMaybe"),
         "WNDTP.LIB, line 2, window type 2 (Triple_lowE_argon), reversed coating of pane 3: "
         "\"Maybe\" is not Yes or No, as the window-type editor writes it"},
        {"a pane not said to be turned or not", "WNDTP.LIB", bytes("LowE4\tYes", "LowE4\t"),
         "WNDTP.LIB, line 2, window type 2 (Triple_lowE_argon), reversed coating of pane 3: no "
         "value is given"},
        // SURFACE.INP cut inside its last line: the elements after the cut are lost.
        {"a file cut after the TAB of a leakage line", "case1/SURFACE.INP",
         [](const std::string& b) {
             std::size_t at = 0;
             for (int k = 1; k < 360; ++k) at = b.find("\r\n", at) + 2;
             return b.substr(0, at + 1);
         },
         "SURFACE.INP, line 360, element 12 (Partition), leakage: the file ends inside this line, "
         "without its line end, at \"\", which the element editor does not write"},
        {"a file cut between the CR and the LF of a line", "case1/SURFACE.INP",
         [](const std::string& b) {
             std::size_t at = 0;
             for (int k = 1; k <= 360; ++k) at = b.find("\r\n", at) + 2;
             return b.substr(0, at - 1);
         },
         "SURFACE.INP, line 360, column 3: a carriage return (0x0D) that no line feed follows"},
        {"a complete file without its last line end", "case1/SURFACE.INP",
         [](const std::string& b) { return b.substr(0, b.size() - 2); }, "", true},
        // Empty values that no editor stores: the editor's default, told.
        {"an empty leakage of an element to the outdoors", "case1/SURFACE.INP", line(30, "\t"),
         "SURFACE.INP, line 30, element 1 (South-W), leakage: no value is given; the element "
         "editor's default, a leakage flow of 1 l/s m2 at 50 Pa, is taken",
         true},
        {"an empty leakage of an element between two zones", "case1/SURFACE.INP", line(360, "\t"),
         "SURFACE.INP, line 360, element 12 (Partition), leakage: no value is given; the element "
         "editor's default for an element between two zones, a leakage area of 0 m2, is taken",
         true},
        {"an empty wind value", "case1/SITE.INP", line(1, "57.7\t\t 2\t"),
         "SITE.INP, line 1, wind recalculation: no value is given; the site editor's default, 0 "
         "(the wind data are not recalculated), is taken",
         true},
        {"a latitude line without its TABs", "case1/SITE.INP", line(1, "57.7"),
         "SITE.INP, line 1, wind recalculation: no value is given", true},
        // Texts that the site editor's number check refuses.
        {"a latitude with an exponent", "case1/SITE.INP", line(1, "1e1\t 1\t 2\t"),
         "SITE.INP, line 1, latitude: \"1e1\" is not a number from -90 to 90, written as digits "
         "with at most one decimal point"},
        {"a rotation with an exponent", "case1/SITE.INP", line(4, "1E1"),
         "SITE.INP, line 4, rotation: \"1E1\" is not a number from -360 to 360, written as "
         "digits"},
        // GASTP.INP: properties that no gas has.
        {"a density of 99,999,999", "GASTP.INP", bytes("1.782\t-0.0060", "99999999\t-0.0060"),
         "GASTP.INP, line 2, gas type Argon, density: the value at t degrees C (value + slope x "
         "t) is 99999999.3 at -50 degrees C; a gas that a window may be filled with has a "
         "density from 0.01 to 100 kg/m3"},
        {"a viscosity without its exponent", "GASTP.INP", bytes("1.72e-5", "1.72"),
         "GASTP.INP, line 1, gas type Air, viscosity: the value at t degrees C (value + slope x "
         "t) is 1.71999765 at -50 degrees C; a gas that a window may be filled with has a "
         "viscosity "
         "from 0.000001 to 0.001 kg/m s"},
        {"a Prandtl number in per mille", "GASTP.INP", bytes("0.711\t-0.0003", "711\t-0.0003"),
         "GASTP.INP, line 1, gas type Air, Prandtl number: the value at t degrees C (value + "
         "slope x t) is 711.015 at -50 degrees C"},
        {"a density not above 0", "GASTP.INP", bytes("1.292\t-0.0044", "0\t-0.0044"),
         "GASTP.INP, line 1, gas type Air, density: the value at t degrees C (value + slope x t) "
         "is not above 0 for t from -50 to 100"},
        {"properties that give no specific heat of a gas", "GASTP.INP",
         bytes("Air\t0.02416\t7.6e-5\t1.72e-5\t4.7e-8\t1.292\t-0.0044\t0.711\t-0.0003",
               "Air\t0.002\t0\t0.0005\t0\t1.292\t-0.0044\t0.06\t0"),
         "GASTP.INP, line 1, gas type Air, specific heat: Prandtl number x conductivity / "
         "viscosity gives .24 J/kg K at -50 degrees C; a gas that a window may be filled with "
         "has a specific heat from 10 to 100000 J/kg K"},
        // A rock bed takes no outdoor air: the thermal program would stop on it.
        {"a rock bed with a fan to the outdoors", "case1/FLUIDS.INP", line(2, "2\t3"),
         "FLUIDS.INP, line 2, fluid of zone 2: Volume 2 is a rock bed, but FORCEVEN.INP, line 3, "
         "gives it a flow from or to the outdoors: 0 -> 2: -30 l/s. A rock bed exchanges air only "
         "with the volumes it serves"},
        // The climate file the thermal program would not find.
        {"a climate file that does not exist", "case1/SITE.INP", line(5, "nowhere.cli"),
         "SITE.INP, line 5, climate file: the climate file "},
        {"a blank put into the climate file's name", "case1/SITE.INP", line(5, "Quorlin W(QL).cli"),
         "SITE.INP, line 5, climate file: the climate file "},
        // A period of more than twelve calendar months.
        {"two years", "case1/SITE.INP", line(9, "2010"),
         "SITE.INP, line 9, simulation period: the period from 1/1/2009 to 31/12/2010 touches 24 "
         "calendar months; the calculation programs take at most 12"},
        {"one day beyond twelve months", "case1/SITE.INP",
         [](const std::string& b) { return withLine(withLine(b, 9, "2010"), 10, "1"); },
         "SITE.INP, line 9, simulation period: the period from 1/1/2009 to 31/1/2010 touches 13 "
         "calendar months"},
        {"twelve months across the year end", "case1/SITE.INP",
         [](const std::string& b) {
             return withLine(withLine(withLine(b, 7, "2"), 9, "2010"), 10, "1");
         },
         "", true, climateFor(2009, 2, 1, 2010, 1, 31)},
        // The climate file read as the thermal program reads it, from the
        // first hour of the period to the last.
        {"a climate file that ends one hour early", climate, lineLeftOut(8770),
         notEveryHour +
             "1/1/2009 to 31/12/2009: the climate file ends before hour 24 of 2009-12-31 (its "
             "last line is 8769)"},
        {"a climate file that lacks an hour in the middle", climate, lineLeftOut(3983),
         notEveryHour +
             "1/1/2009 to 31/12/2009: hour 13 of 2009-06-15 is missing from the climate file: "
             "line 3983 holds 2009-06-15 hour 14"},
        {"a climate file that lacks a day", climate,
         [](const std::string& b) {
             std::size_t from = 0, to = 0;
             for (int k = 1; k < 3971; ++k) from = b.find("\r\n", from) + 2;
             to = from;
             for (int k = 0; k < 24; ++k) to = b.find("\r\n", to) + 2;
             return b.substr(0, from) + b.substr(to);
         },
         notEveryHour +
             "1/1/2009 to 31/12/2009: hour 1 of 2009-06-15 is missing from the climate file: "
             "line 3971 holds 2009-06-16 hour 1"},
        {"a climate file that starts a day late", climate,
         [](const std::string& b) {
             std::size_t from = 0, to = 0;
             for (int k = 1; k < 11; ++k) from = b.find("\r\n", from) + 2;
             to = from;
             for (int k = 0; k < 24; ++k) to = b.find("\r\n", to) + 2;
             return b.substr(0, from) + b.substr(to);
         },
         notEveryHour +
             "1/1/2009 to 31/12/2009: the climate file does not reach the first day 2009-01-01"},
        {"a damaged record inside the period", climate,
         line(3983, "2009  6 15 13   x  0.0  138.5  569.1    3.0   3.7   188"),
         notEveryHour +
             "1/1/2009 to 31/12/2009: climate line 3983 cannot be read, item 5: \"x\" is not a "
             "number (hour 13 of 2009-06-15)"},
        {"a record without its wind values", climate,
         line(3983, "2009  6 15 13   19.5  0.0  138.5  569.1    3.0"),
         notEveryHour + "1/1/2009 to 31/12/2009: hour 14 of 2009-06-15 is missing"},
        {"a period that ends before the climate file's damage", "case1/SITE.INP",
         [](const std::string& b) { return withLine(withLine(b, 10, "6"), 11, "14"); }, "", true,
         [](const fs::path& project) {
             const fs::path file = project / "case1" / "QuorlinW(QL).cli";
             platform::atomicWrite(file, withLine(platform::readBytes(file), 3983, "2009 6 15 x"),
                                   platform::Durability::remadeByRerun);
         }},
        // A leap year against a climate file that gives its 29 February, and
        // one that lacks the day.
        {"a leap year", "case1/SITE.INP",
         [](const std::string& b) { return withLine(withLine(b, 6, "2008"), 9, "2008"); }, "", true,
         climateFor(2008, 1, 1, 2008, 12, 31)},
        {"a leap year against a climate file of a common year", "case1/SITE.INP",
         [](const std::string& b) { return withLine(withLine(b, 6, "2008"), 9, "2008"); },
         notEveryHour +
             "1/1/2008 to 31/12/2008: hour 1 of 2008-02-29 is missing from the climate file: "
             "line 1427 holds 2008-03-01 hour 1",
         false,
         [](const fs::path& project) {
             // The hours of 2009 given as those of 2008.
             const fs::path file = project / "case1" / "QuorlinW(QL).cli";
             std::vector<std::string> lines = platform::readLines(file);
             for (std::string& l : lines)
                 if (l.rfind("2009", 0) == 0) l.replace(0, 4, "2008");
             platform::writeLinesAtomic(file, lines, platform::Durability::remadeByRerun);
         }},
        // Corners beyond the geometry program's coordinates: -999.99 to 9999.99 ft.
        // 3048.03 m is 9999.9768 ft, written 9999.98; 3048.04 m is 10000.0096 ft.
        {"a corner at 3048.03 m", "case1/SURFACE.INP", line(5, "\t3048.03"), "", true},
        {"a corner beyond 3048 m", "case1/SURFACE.INP", line(5, "\t3048.04"),
         "SURFACE.INP, line 5, element 1 (South-W), position: a corner of the element lies at "
         "(3048.04, 0.00, 0.00) m, beyond what the geometry program takes: every coordinate from "
         "-304.8 to 3048 m"},
        {"a corner at -304.8 m", "case1/SURFACE.INP", line(5, "\t-304.8"), "", true},
        {"a corner below -304.8 m", "case1/SURFACE.INP", line(5, "\t-304.81"),
         "SURFACE.INP, line 5, element 1 (South-W), position: a corner of the element lies at "
         "(-304.81, 0.00, 0.00) m"},
        {"the far corner of a roof within 3048 m of its own", "case1/SURFACE.INP",
         line(216, "\t3040"),
         "SURFACE.INP, line 215, element 8 (Roof-1), position: a corner of the element lies at "
         "(8.00, 3050.00, 2.70) m"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        example_test::TempCopy copy;
        const fs::path caseDir = copy.project / "case1";
        const fs::path file = copy.project / row.file;
        if (row.setUp) row.setUp(copy.project);
        const std::string changed = row.change(platform::readBytes(file));
        platform::atomicWrite(file, changed, platform::Durability::remadeByRerun);
        const GateOutcome gate = throughTheGate(copy.project, caseDir);
        std::string told;
        for (const std::string& t : gate.told) told += t + "\n";
        EXPECT_EQ(gate.prepared, row.prepared) << told;
        const std::string wanted = replaced(row.told, "{case}", platform::pathText(caseDir),
                                            row.told.find("{case}") != std::string::npos);
        if (wanted.empty())
            EXPECT_TRUE(gate.told.empty()) << told;
        else
            EXPECT_TRUE(anyStartsWith(gate.told, wanted)) << "wanted: " << wanted << "\n" << told;
        for (const char* dat : kPrepared) EXPECT_EQ(fs::exists(caseDir / dat), row.prepared) << dat;
        EXPECT_EQ(platform::readBytes(file), changed);  // the input stays as it was
        EXPECT_TRUE(fs::exists(caseDir / "FORCEVEN.INP"));
    }
}

// Files cut short or out of the shape their editors write: a file cut inside
// its last line (what the cut leaves may read as other valid values: the
// loops "10" as 1, an area "1.8" as 1, an R-value "0.12" as 0.1, with the
// lines after it lost), a line with a TAB too many or too few (its values
// read into other fields), a library the elements need that is missing or
// empty, a pair of zones of the fans reversed or given twice. Each is refused
// before any program with its file, line and item; a file with fewer lines
// than its editor writes, and an empty value the thermal-load input
// completes, take their defaults, told. A whole file that lacks only its
// last line end stays accepted where its last line shows it whole.
TEST(ExamplePreparation, AFileCutShortOrOutOfShapeIsRefusedByLineAndItem) {
    struct Row {
        const char* what;
        const char* file;  // below the project folder
        std::function<std::string(const std::string&)> change;
        std::string told;  // the start of the first refusal or notice ("{project}": the project)
        bool prepared = false;
    };
    auto head = [](std::size_t n) { return [n](const std::string& b) { return b.substr(0, n); }; };
    auto line = [](int n, const std::string& text) {
        return [n, text](const std::string& b) { return withLine(b, n, text); };
    };
    auto bytes = [](const std::string& from, const std::string& to) {
        return [from, to](const std::string& b) { return replaced(b, from, to); };
    };
    // Without the line end of its last line.
    auto unended = [](const std::string& b) { return b.substr(0, b.size() - 2); };
    // Cut after the first KEEP characters of the first FROM.
    auto cutIn = [](const std::string& from, std::size_t keep) {
        return [from, keep](const std::string& b) {
            EXPECT_NE(b.find(from), std::string::npos) << from;
            return b.substr(0, b.find(from) + keep);
        };
    };
    // Line N (from 1) with its first FROM replaced by TO.
    auto onLine = [](int n, const std::string& from, const std::string& to) {
        return [n, from, to](const std::string& b) {
            std::size_t start = 0;
            for (int k = 1; k < n; ++k) start = b.find("\r\n", start) + 2;
            const std::size_t end = b.find("\r\n", start);
            return withLine(b, n, replaced(b.substr(start, end - start), from, to));
        };
    };
    // Its first N lines, each with its line end.
    auto firstLines = [](int n) {
        return [n](const std::string& b) {
            std::size_t at = 0;
            for (int k = 0; k < n; ++k) at = b.find("\r\n", at) + 2;
            return b.substr(0, at);
        };
    };
    const std::string cut = "the file ends inside this line, without its line end, ";
    const std::string plain =
        " is not written as the editors write a whole number; write it as "
        "a plain whole number, ";
    const std::vector<Row> rows{
        // Cut inside the last line.
        {"GENPARS.INP cut in the loops, 10 read as 1", "case1/GENPARS.INP", head(24),
         "GENPARS.INP, line 6, loops on the first day: " + cut +
             "where the general-parameters editor always writes line 7 after it: the file seems "
             "cut short here, and the lines after the cut lost"},
        {"GENPARS.INP cut in the exterior coefficient, 11.0 read as 1", "case1/GENPARS.INP",
         head(14),
         "GENPARS.INP, line 4, exterior film coefficient: " + cut +
             "where the general-parameters editor always writes lines 5 to 7 after it"},
        {"ADVCONN.INP cut in the area, 1.8 read as 1", "case1/ADVCONN.INP", head(12),
         "ADVCONN.INP, line 1, area of zones 1 - 2: " + cut +
             "at \"1.\", which the advection editor may have written longer: the file seems cut "
             "short here, and the pairs after the cut lost"},
        {"MOVEINS.LIB cut in the R-value, 0.12 read as 0.1", "MOVEINS.LIB", head(25),
         "MOVEINS.LIB, line 1, curtain 1 (Light curtain), R-value: " + cut +
             "at \"0.1\", which the curtain editor may have written longer"},
        {"FORCEVEN.INP cut in its last flow", "case1/FORCEVEN.INP", cutIn("-30\r\n", 2),
         "FORCEVEN.INP, line 3, flow 0 -> 2: " + cut + "at \"-3\""},
        {"SITE.INP cut in its tenth line", "case1/SITE.INP", cutIn("12\r\n31\r\n", 1),
         "SITE.INP, line 10: " + cut + "where the site editor always writes lines 11 to 14"},
        {"FLUIDS.INP cut before the line of zone 2", "case1/FLUIDS.INP", cutIn("1\r\n2\t1", 1),
         "FLUIDS.INP, line 1, fluid of zone 1: " + cut +
             "where the fluids editor always writes the lines of zone 2 after it"},
        {"OUTPUT.INP cut in the flags of zone 2", "case1/OUTPUT.INP",
         cutIn("2\t-1\t-1\t-1\t0\t0", 10),
         "OUTPUT.INP, line 5, zone 2: " + cut +
             "where the output editor always writes 8 values on the line, each followed by a TAB "
             "(it holds 3 TABs)"},
        {"MISCHED.INP cut in the hours of December", "case1/MISCHED.INP",
         cutIn("12\t2\t111111100000000000111111", 12),
         "MISCHED.INP, line 12, month 12, curtain hours: " + cut +
             "at \"1111111\", which the curtain-schedule editor does not write"},
        {"HVAC_Cal.Inp cut in its last row", "case1/HVAC_Cal.Inp",
         [](const std::string& b) { return b.substr(0, b.size() - 8); },
         "HVAC_Cal.Inp, line 1735: " + cut +
             "where the HVAC editor always writes 38 values on the line, each followed by a TAB "
             "(it holds 35 TABs)"},
        {"WALLS.LIB cut in the last layer of a wall in use", "WALLS.LIB",
         [](const std::string& b) { return b.substr(0, b.size() - 3); },
         "WALLS.LIB, line 19, wall 5 (Interior door), layer 1, thickness (mm): " + cut +
             "at \"4\", which the wall editor may have written longer"},
        {"OPAQUE.LIB cut in the density of a material in use", "OPAQUE.LIB",
         cutIn("0.23\t1700\r\n", 7),
         "OPAQUE.LIB, line 3, material 3 (Brick), density: " + cut + "at \"17\""},
        {"GLASSTP.INP cut inside a glass type's record", "GLASSTP.INP", cutIn("83\t83", 5),
         "GLASSTP.INP, line 10, glass type Clear4_table: " + cut +
             "where the glass-type editor always writes lines 11 to 12 after it"},
        {"WNDTP.LIB cut inside its last window type", "WNDTP.LIB",
         [](const std::string& b) { return b.substr(0, b.size() - 12); },
         "WNDTP.LIB, line 3, window type 3 (Single_clear): " + cut +
             "where the window-type editor always writes 21 values on the line, separated by TABs "
             "(it holds 11)"},
        // A whole file that lacks only its last line end: accepted where its
        // last line shows it whole (a word, a closing TAB, its full width, a
        // value the case does not take).
        {"SITE.INP without its last line end", "case1/SITE.INP", unended, "", true},
        {"GENPARS.INP without its last line end", "case1/GENPARS.INP", unended, "", true},
        {"OUTPUT.INP without its last line end", "case1/OUTPUT.INP", unended, "", true},
        {"FLUIDS.INP without its last line end", "case1/FLUIDS.INP", unended, "", true},
        {"MISCHED.INP without its last line end", "case1/MISCHED.INP", unended, "", true},
        {"HVAC_Cal.Inp without its last line end", "case1/HVAC_Cal.Inp", unended, "", true},
        {"GLASSTP.INP without its last line end", "GLASSTP.INP", unended, "", true},
        {"GASTP.INP without its last line end", "GASTP.INP", unended, "", true},
        {"WNDTP.LIB without its last line end", "WNDTP.LIB", unended, "", true},
        {"OPAQUE.LIB without its last line end, its last material in no wall", "OPAQUE.LIB",
         unended, "", true},
        {"MOVEINS.LIB without its last line end, its last curtain in no window", "MOVEINS.LIB",
         unended, "", true},
        {"the general-parameters editor's extremes, without the last line end", "case1/GENPARS.INP",
         [](const std::string&) { return std::string("N\r\n100\r\n999\r\n999\r\n999\r\n99\r\nN"); },
         "", true},
        {"an R-value of the four characters the curtain editor takes, last", "MOVEINS.LIB",
         [](const std::string&) { return std::string("1\tLight curtain\t20\t30\t0.12"); }, "",
         true},
        {"an umlaut in a curtain's name, last", "MOVEINS.LIB",
         [](const std::string&) {
             return std::string("1\tVorh\xE4nge\t20\t30\t0.12\r\n2\tRollo\t5\t40\t0.2\r\n");
         },
         "", true},
        // ... and refused where a number ends it that the editor may have
        // written longer and the case takes.
        {"ADVCONN.INP without its last line end", "case1/ADVCONN.INP", unended,
         "ADVCONN.INP, line 1, area of zones 1 - 2: " + cut +
             "at \"1.8\", which the advection editor may have written longer: the file seems cut "
             "short here, and the pairs after the cut lost (a whole file ends its last line with "
             "a line end)"},
        // Fewer lines than the editor writes, each whole: the defaults, told.
        {"GENPARS.INP of four lines", "case1/GENPARS.INP", firstLines(4),
         "GENPARS.INP, lines 5 to 7: the file ends after line 4, where the general-parameters "
         "editor writes 7 lines; its defaults are taken: interior film coefficient -1, loops on "
         "the first day 20, interior coefficient calculated Y",
         true},
        {"MISCHED.INP of four months", "case1/MISCHED.INP", firstLines(4),
         "MISCHED.INP: the file gives 4 months, where the curtain-schedule editor writes all 12; "
         "months 5 to 12 take its default, the curtains drawn at night (mode 0)",
         true},
        {"an empty heating set point", "case1/HVAC_Cal.Inp", onLine(96, "3000\t20\t", "3000\t\t"),
         "HVAC_Cal.Inp, line 96, volume 2, period 2, heating set point: no value is given in "
         "hour 8; the thermal-load input's default, -1E+20 (no heating), is taken",
         true},
        {"a period of 23 hour rows", "case1/HVAC_Cal.Inp",
         [](const std::string& b) {
             const std::string shorter = withLine(b, 8, "23");
             std::size_t at = 0;
             for (int k = 1; k < 32; ++k) at = shorter.find("\r\n", at) + 2;
             return shorter.substr(0, at) + shorter.substr(shorter.find("\r\n", at) + 2);
         },
         "HVAC_Cal.Inp, line 8, volume 1, period 1: the period gives 23 hour rows where the HVAC "
         "editor writes 24; hour 24 takes the defaults of the thermal-load input",
         true},
        // A TAB too many or too few in an hour row: every value after it in
        // another column (heating +7 %).
        {"a TAB too many in an hour row", "case1/HVAC_Cal.Inp",
         onLine(96, "3000\t20\t", "3000\t\t\t"),
         "HVAC_Cal.Inp, line 96, schedule 1, volume 2, period 2, hour 8: the row \"8 TAB 8 TAB "
         "3000 TAB TAB TAB 2500 TAB 25...\" (181 characters) holds 37 values after its two hour "
         "fields where the HVAC editor writes 36, each followed by a TAB; a TAB too many or too "
         "few gives every value after it to another column"},
        {"a TAB too few in an hour row", "case1/HVAC_Cal.Inp", onLine(96, "3000\t20\t", "3000\t"),
         "HVAC_Cal.Inp, line 96, schedule 1, volume 2, period 2, hour 8: the row \"8 TAB 8 TAB "
         "3000 TAB 2500 TAB 25 TAB 50 ...\" (173 characters) holds 35 values"},
        // A line of a library or of the fans with a TAB lost: said once, with
        // the line, not as values missing that stand on it.
        {"a layer line without its second TAB", "WALLS.LIB", line(3, "\t7 25"),
         "WALLS.LIB, line 3, wall 1 (External wall), layer 2: the line \"TAB 7 25\" holds 1 field "
         "where a layer line has 2: the material number and the thickness (mm), each after a TAB"},
        {"a material line without its last TAB", "OPAQUE.LIB", bytes("0.23\t1700", "0.23 1700"),
         "OPAQUE.LIB, line 3, material 3 (Brick): the line \"3 TAB Brick TAB 0.6 TAB 0.23 1700\" "
         "holds 4 fields where a line of a material has 5: the number, the name, the "
         "conductivity, the specific heat and the density, separated by TABs"},
        {"a curtain line without a TAB", "MOVEINS.LIB", bytes("20\t30", "20 30"),
         "MOVEINS.LIB, line 1, curtain 1 (Light curtain): the line \"1 TAB Light curtain TAB 20 "
         "30 TAB 0.12\" holds 4 fields where a line of a curtain has 5"},
        {"a fan line without its second TAB", "case1/FORCEVEN.INP", line(1, "1\t2 30"),
         "FORCEVEN.INP, line 1: the line \"1 TAB 2 30\" holds 2 fields where a line of a flow has "
         "3: the zone the air comes from, the zone it goes to and the flow (l/s), separated by "
         "TABs"},
        // The fans' pairs as the editor writes them, each once.
        {"a pair of zones reversed", "case1/FORCEVEN.INP", line(1, "2\t1\t-30"),
         "FORCEVEN.INP, line 1, flow 2 -> 1: the forced-ventilation editor writes a connection "
         "of two zones from the lower to the higher (1 -> 2, a negative flow for air the other "
         "way)"},
        {"a pair of zones given twice", "case1/FORCEVEN.INP",
         bytes("-30\r\n", "-30\r\n1\t2\t30\r\n"),
         "FORCEVEN.INP, line 4, flow 1 -> 2: the connection is given again; line 1 gives its "
         "flow already"},
        {"a flow from a zone to itself", "case1/FORCEVEN.INP", line(1, "1\t1\t30"),
         "FORCEVEN.INP, line 1, flow 1 -> 1: the air comes from and goes to the same zone"},
        // A whole number written otherwise than plainly: the rule, not an untruth.
        {"an efficiency with a leading zero", "case1/HVAC_Cal.Inp", bytes("\t80\t", "\t080\t"),
         "HVAC_Cal.Inp, line 1, heat-exchanger efficiency: \"080\"" + plain +
             "80: no leading zero, sign or decimal point"},
        {"an efficiency with a sign", "case1/HVAC_Cal.Inp", bytes("\t80\t", "\t+80\t"),
         "HVAC_Cal.Inp, line 1, heat-exchanger efficiency: \"+80\"" + plain + "80"},
        {"an efficiency with a decimal point", "case1/HVAC_Cal.Inp", bytes("\t80\t", "\t80.0\t"),
         "HVAC_Cal.Inp, line 1, heat-exchanger efficiency: \"80.0\"" + plain + "80"},
        {"a shape with a leading zero", "case1/SURFACE.INP", line(2, "\t02"),
         "SURFACE.INP, line 2, element 1 (South-W), shape: \"02\"" + plain + "2"},
        // A library the elements or the window types need: missing or empty,
        // said first, with its path.
        {"no WALLS.LIB", "WALLS.LIB", nullptr,
         "WALLS.LIB, the project's library of wall types that the elements name, is missing: "
         "{project}/WALLS.LIB"},
        {"an empty OPAQUE.LIB", "OPAQUE.LIB", [](const std::string&) { return std::string(); },
         "OPAQUE.LIB, the project's library of materials that the walls are made of, is empty: "
         "{project}/OPAQUE.LIB"},
        {"no MOVEINS.LIB", "MOVEINS.LIB", nullptr,
         "MOVEINS.LIB, the project's library of curtains that the windows name, is missing: "
         "{project}/MOVEINS.LIB"},
        {"no WNDTP.LIB", "WNDTP.LIB", nullptr,
         "WNDTP.LIB, the project's library of window types that the elements name, is missing: "
         "{project}/Wndtp.lib"},
        {"no GLASSTP.INP", "GLASSTP.INP", nullptr,
         "GLASSTP.INP, the project's library of glass types that the window types name, is "
         "missing: {project}/Glasstp.INP"},
        // The window library's refusals named as every other.
        {"a window type without panes", "WNDTP.LIB",
         bytes("3\tSingle_clear\t1\t", "3\tSingle_clear\t0\t"),
         "WNDTP.LIB, line 3, window type 3 (Single_clear), panes: the window type has no pane"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        example_test::TempCopy copy;
        const fs::path caseDir = copy.project / "case1";
        const fs::path file = copy.project / row.file;
        std::string changed;
        if (row.change) {
            changed = row.change(platform::readBytes(file));
            platform::atomicWrite(file, changed, platform::Durability::remadeByRerun);
        } else {
            fs::remove(file);
        }
        const GateOutcome gate = throughTheGate(copy.project, caseDir);
        std::string told;
        for (const std::string& t : gate.told) told += t + "\n";
        EXPECT_EQ(gate.prepared, row.prepared) << told;
        const std::string wanted = replaced(row.told, "{project}", platform::pathText(copy.project),
                                            row.told.find("{project}") != std::string::npos);
        if (wanted.empty())
            EXPECT_TRUE(gate.told.empty()) << told;
        else if (row.prepared)
            EXPECT_TRUE(anyStartsWith(gate.told, wanted)) << "wanted: " << wanted << "\n" << told;
        else  // said first
            EXPECT_TRUE(!gate.told.empty() && gate.told.front().rfind(wanted, 0) == 0)
                << "wanted: " << wanted << "\n"
                << told;
        for (const char* dat : kPrepared) EXPECT_EQ(fs::exists(caseDir / dat), row.prepared) << dat;
        if (row.change) {
            EXPECT_EQ(platform::readBytes(file), changed);  // the input stays as it was
        }
    }
}

// Values on which the thermal program stops, or that it takes although no
// building has them, after the five programs before it ran: each is
// refused before any program with its file, line and item and what the
// program solves; where the case has the program leave a value unused (a
// climate value with its option off, the schedule's loads beside a load
// file), it passes. The example's zones each have 155.6 m2 of element
// surfaces; its climate file gives hour H of the year's day D on line
// 10 + 24 (D - 1) + H.
TEST(ExamplePreparation, AValueThatTheThermalProgramDoesNotSolveIsRefusedBeforeAnyProgram) {
    struct Row {
        const char* what;
        const char* file;  // below the project folder
        int line;
        std::function<std::string(const std::string&)> change;
        std::string refusal;  // its start ("{case}": the case folder); "": prepared
        // What the variation needs beside the change, made in the project first.
        std::function<void(const fs::path&)> setUp = {};
    };
    // LINE with its N-th blank-separated item (from 1) replaced by VALUE.
    auto item = [](int n, const std::string& value) {
        return [n, value](const std::string& line) {
            std::istringstream in(line);
            std::vector<std::string> items{std::istream_iterator<std::string>(in), {}};
            items.at(static_cast<std::size_t>(n - 1)) = value;
            std::string out;
            for (const std::string& i : items) out += (out.empty() ? "" : " ") + i;
            return out;
        };
    };
    auto field = [](int n, const std::string& value) {
        return [n, value](const std::string& line) { return withField(line, n, value); };
    };
    const char* const climate = "case1/QuorlinW(QL).cli";
    const std::string beyondWeather =
        "SITE.INP, line 5, climate file: the climate file {case}/QuorlinW(QL).cli gives in the "
        "period from 1/1/2009 to 31/12/2009 a value that no weather on Earth has: climate line ";
    const std::string loads = "HVAC_Cal.Inp, line 92, internal loads: ";
    const std::string solvedLoad =
        " W is more than the thermal program solves in volume 2: at most 15560 W, 100 W per m2 "
        "of the 155.6 m2 of element surfaces facing the volume (the heat balance of a volume "
        "loaded harder does not converge)";
    const std::vector<Row> rows{
        // The climate file, hour 6 of 16 June on line 4000.
        {"a sky of 99,999,999 C", climate, 4000, item(9, "99999999"),
         beyondWeather +
             "4000, item 9: the sky temperature 99999999 C (hour 6 of 2009-06-16) is not from "
             "-150 to 70 C"},
        {"a diffuse radiation of 1,000,001 W/m2", climate, 4000, item(7, "1000001"),
         beyondWeather + "4000, item 7: the diffuse horizontal irradiance 1000001 W/m2 (hour 6 of "
                         "2009-06-16) is not from 0 to 1500 W/m2"},
        {"a wind of 1e30 m/s", climate, 4000, item(10, "1e30"),
         beyondWeather +
             "4000, item 10: the wind speed 1E+30 m/s (hour 6 of 2009-06-16) is not from 0 to "
             "120 m/s"},
        {"an air temperature in kelvin", climate, 4000, item(5, "284.85"),
         beyondWeather + "4000, item 5: the air temperature 284.85 C"},
        {"a negative direct radiation", climate, 4000, item(8, "-195.3"),
         beyondWeather + "4000, item 8: the direct normal irradiance -195.3 W/m2"},
        {"a wind direction of 361 degrees", climate, 4000, item(11, "361"),
         beyondWeather + "4000, item 11: the wind direction 361 degrees"},
        // Values the thermal program does not take: the climate's temperatures
        // with a fixed outdoor temperature (SITE.INP lines 13 and 14), its
        // irradiances without solar radiation (line 12).
        {"a sky of 99,999,999 C with a fixed outdoor temperature", climate, 4000,
         item(9, "99999999"), "",
         [](const fs::path& project) {
             std::vector<std::string> site = platform::readLines(project / "case1" / "SITE.INP");
             site.at(12) = "1";
             site.at(13) = "-5";
             platform::writeLinesAtomic(project / "case1" / "SITE.INP", site,
                                        platform::Durability::remadeByRerun);
         }},
        {"a diffuse radiation of 1,000,001 W/m2 without solar radiation", climate, 4000,
         item(7, "1000001"), "",
         [](const fs::path& project) {
             std::vector<std::string> site = platform::readLines(project / "case1" / "SITE.INP");
             site.at(11) = "1";
             platform::writeLinesAtomic(project / "case1" / "SITE.INP", site,
                                        platform::Durability::remadeByRerun);
         }},
        // The schedule's internal loads, when the loads come from a load file.
        {"internal loads of 999,999 W beside a load file", "case1/HVAC_Cal.Inp", 92,
         field(7, "999999"), "",
         [](const fs::path& project) {
             const fs::path hvac = project / "case1" / "HVAC_Cal.Inp";
             std::vector<std::string> lines = platform::readLines(hvac);
             lines.at(0) = withField(lines.at(0), 1, "1");
             lines.at(1) = "loads.ild\t";
             platform::writeLinesAtomic(hvac, lines, platform::Durability::remadeByRerun);
             platform::writeLinesAtomic(project / "case1" / "loads.ild", {"0", "0"},
                                        platform::Durability::remadeByRerun);
         }},
        // HVAC_Cal.Inp: line 92 is hour 4 of volume 2's weekday table.
        {"internal loads of 2,147,483,648 W", "case1/HVAC_Cal.Inp", 92, field(7, "2147483648"),
         loads + "\"2147483648\"" + solvedLoad},
        {"internal loads of 999,999 W", "case1/HVAC_Cal.Inp", 92, field(7, "999999"),
         loads + "\"999999\"" + solvedLoad},
        {"internal loads one watt beyond", "case1/HVAC_Cal.Inp", 92, field(7, "15561"),
         loads + "\"15561\"" + solvedLoad},
        {"a heating set point of 1000 C", "case1/HVAC_Cal.Inp", 92, field(4, "1000"),
         "HVAC_Cal.Inp, line 92, heating set point: \"1000\" degrees C is above what the thermal "
         "program solves: a heating set point holds the volume at most 400 degrees C"},
        {"a cooling set point below absolute zero", "case1/HVAC_Cal.Inp", 92, field(6, "-300"),
         "HVAC_Cal.Inp, line 92, cooling set point: \"-300\" degrees C is below what the thermal "
         "program solves: a cooling set point holds the volume at least -250 degrees C"},
        // MOVEINS.LIB: the curtain of the example's windows.
        {"a curtain R of 1e-30", "MOVEINS.LIB", 1, field(5, "1e-30"),
         "MOVEINS.LIB, line 1, curtain 1 (Light curtain), R-value: \"1e-30\" is not a number "
         "from 0.001 to 1000000"},
        // ADVCONN.INP: beyond 7500 for the area times the root of the distance.
        {"an opening of 3750.01 m2 at 4 m", "case1/ADVCONN.INP", 1, field(3, "3750.01"),
         "ADVCONN.INP, line 1, area of zones 1 - 2: \"3750.01\" is more than the thermal program "
         "solves at a distance of 4 m: the air flows of zones joined this wide do not converge"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        example_test::TempCopy copy;
        const fs::path caseDir = copy.project / "case1";
        const fs::path file = copy.project / row.file;
        if (row.setUp) row.setUp(copy.project);
        std::vector<std::string> lines = platform::readLines(file);
        ASSERT_LE(static_cast<std::size_t>(row.line), lines.size());
        std::string& changed = lines[static_cast<std::size_t>(row.line - 1)];
        changed = row.change(changed);
        platform::writeLinesAtomic(file, lines, platform::Durability::remadeByRerun);
        const std::string before = platform::readBytes(file);
        const GateOutcome gate = throughTheGate(copy.project, caseDir);
        std::string told;
        for (const std::string& t : gate.told) told += t + "\n";
        const bool prepared = row.refusal.empty();
        EXPECT_EQ(gate.prepared, prepared) << told;
        const std::string wanted = replaced(row.refusal, "{case}", platform::pathText(caseDir),
                                            row.refusal.find("{case}") != std::string::npos);
        if (!prepared) {
            EXPECT_TRUE(anyStartsWith(gate.told, wanted)) << "wanted: " << wanted << "\n" << told;
        }
        for (const char* dat : kPrepared) EXPECT_EQ(fs::exists(caseDir / dat), prepared) << dat;
        EXPECT_EQ(platform::readBytes(file), before);
    }
}

// The coordinate limits of the gate are the geometry program's own: at the
// last corner the gate takes, the program runs; one hundredth of a metre
// beyond, written into the prepared file behind the gate's back, it stops
// on its limit.
TEST(ExamplePreparation, TheCoordinatesTheGateTakesAreTheGeometryProgramsOwn) {
    for (const char* x : {"3048.03", "-304.8"}) {
        SCOPED_TRACE(x);
        example_test::TempCopy copy;
        const fs::path caseDir = copy.project / "case1";
        platform::atomicWrite(
            caseDir / "SURFACE.INP",
            withLine(platform::readBytes(caseDir / "SURFACE.INP"), 5, std::string("\t") + x),
            platform::Durability::remadeByRerun);
        example_test::prepareCase(copy.project, caseDir);
        EXPECT_EQ(example_test::runProgram(ZNOD_EXE, caseDir).code, 0)
            << platform::readBytes(caseDir / "ECM.Dat");
        // South-W's line: its x in columns 41 to 50.
        std::vector<std::string> dat1 = platform::readLines(caseDir / "DAT1.DAT");
        const auto south = std::find_if(dat1.begin(), dat1.end(), [](const std::string& l) {
            return l.rfind("South-W", 0) == 0;
        });
        ASSERT_NE(south, dat1.end());
        ASSERT_EQ(platform::trimBlanks(south->substr(40, 10)),
                  std::string(x) + (x[0] == '-' ? "0" : ""));
        south->replace(40, 10, x[0] == '-' ? "   -304.81" : "   3048.04");
        platform::writeLinesAtomic(caseDir / "DAT1.DAT", dat1, platform::Durability::remadeByRerun);
        zomar::runner::resetRunStatus(caseDir);
        const zomar::runner::RunStatus stopped = example_test::runProgram(ZNOD_EXE, caseDir);
        EXPECT_EQ(stopped.code, 109) << stopped.message;  // status -109
        EXPECT_NE(stopped.message.find("Limits are -999.99 to 9999.99"), std::string::npos)
            << stopped.message;
    }
}

// The gate reads the climate file as the thermal program reads it: for a
// file that does not serve January 2009, the period the case is cut to, the
// preparation refuses the case with the very cause on which the thermal
// program stops when the file is named behind the gate's back, in a
// DAT4.DAT prepared before (which the refused preparation leaves as it was).
TEST(ExamplePreparation, TheGateRefusesEveryClimateFaultTheThermalProgramStopsOn) {
    example_test::TempCopy copy;
    const fs::path caseDir = copy.project / "case1";
    example_test::prepareCase(copy.project, caseDir);
    example_test::endInJanuary(caseDir);
    ASSERT_NO_FATAL_FAILURE(
        example_test::runPrograms(caseDir, {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE}));
    auto site = platform::readLines(caseDir / "SITE.INP");
    site.at(4) = "damaged.cli";
    site.at(9) = "1";
    platform::writeLinesAtomic(caseDir / "SITE.INP", site, platform::Durability::remadeByRerun);
    auto dat4 = platform::readLines(caseDir / "DAT4.DAT");
    dat4.at(1) = "damaged.cli";
    platform::writeLinesAtomic(caseDir / "DAT4.DAT", dat4, platform::Durability::remadeByRerun);
    const std::string preparedDat4 = platform::readBytes(caseDir / "DAT4.DAT");

    // The built climate file: ten lines of head, then hour H of January D on
    // line 10 + 24 (D - 1) + H.
    auto at = [](int day, int hour) {
        return static_cast<std::size_t>(10 + 24 * (day - 1) + hour);
    };
    struct Fault {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        int code;
        std::string cause;
    };
    const std::vector<Fault> faults{
        {"it ends one hour early", [&](auto& c) { c.resize(at(31, 23)); }, 604,
         "The climate file ends before hour 24 of 2009-01-31"},
        {"it lacks an hour", [&](auto& c) { c.erase(c.begin() + static_cast<long>(at(6, 8) - 1)); },
         608,
         "Hour 8 of 2009-01-06 is missing from the climate file: line 138 holds 2009-01-06 hour 9"},
        {"it lacks a day",
         [&](auto& c) {
             c.erase(c.begin() + static_cast<long>(at(4, 1) - 1),
                     c.begin() + static_cast<long>(at(5, 1) - 1));
         },
         608,
         "Hour 1 of 2009-01-04 is missing from the climate file: line 83 holds 2009-01-05 hour 1"},
        {"a record is damaged", [&](auto& c) { c.at(at(6, 8) - 1) = "2009 1 6 8 x"; }, 608,
         "Climate line 138 cannot be read, item 5: \"x\" is not a number (hour 8 of 2009-01-06)"},
        {"its last record is cut short",
         [&](auto& c) {
             c.resize(at(11, 5));
             c.back() = "2009 1 11 5 1.0";
         },
         604, "The climate file ends inside hour 5 of 2009-01-11, line 255"},
        {"it starts a day late",
         [&](auto& c) {
             c.erase(c.begin() + static_cast<long>(at(1, 1) - 1),
                     c.begin() + static_cast<long>(at(2, 1) - 1));
         },
         603, "The climate file does not reach the first day 2009-01-01"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        auto climate = platform::readLines(example_test::builtClimate());
        f.change(climate);
        platform::writeLinesAtomic(caseDir / "damaged.cli", climate,
                                   platform::Durability::remadeByRerun);

        const PrepareResult r =
            zomar::runner::prepareCase({copy.project, caseDir, "Two-zone house", "2"});
        std::string lowered = f.cause;
        lowered[0] = platform::asciiLower(lowered[0]);
        const std::string refusal =
            "SITE.INP, line 5, climate file: the climate file " +
            platform::pathText(caseDir / "damaged.cli") +
            " does not give every hour of the period from 1/1/2009 to 31/1/2009: " + lowered;
        EXPECT_TRUE(anyStartsWith(r.refusals, refusal)) << "wanted: " << refusal << "\n"
                                                        << r.refusalMessage();
        EXPECT_EQ(platform::readBytes(caseDir / "DAT4.DAT"), preparedDat4);

        zomar::runner::resetRunStatus(caseDir);
        const zomar::runner::RunStatus stopped = example_test::runProgram(ZQV_EXE, caseDir);
        EXPECT_EQ(stopped.code, f.code);
        EXPECT_EQ(stopped.message.rfind(f.cause, 0), 0u) << stopped.message;
    }
}

namespace {

// The example with its element 3 (North, lines 61 to 90 of SURFACE.INP:
// a wall of zone 2 facing north, 10 m by 2.7 m) given the shape SHAPE
// (field 1) and the dimensions DIMS (fields 9 to 14).
void reshapeNorth(const fs::path& caseDir, const std::string& shape,
                  const std::vector<std::string>& dims) {
    std::vector<std::string> lines = platform::readLines(caseDir / "SURFACE.INP");
    lines.at(61) = "\t" + shape;
    for (std::size_t k = 0; k < 6; ++k) lines.at(69 + k) = "\t" + dims.at(k);
    platform::writeLinesAtomic(caseDir / "SURFACE.INP", lines, platform::Durability::remadeByRerun);
}

}  // namespace

// An element's outline, its corners in the element's plane as the geometry
// program builds them, must not cross itself: the element editor allows
// such corners of a four- or five-sided polygon, and the view-factor
// program would stop on the surface (an area of 0; or, its normal turned
// away from its zone, a surface that sees nothing) or take it with the
// area of two lobes against each other. Outlines that do not cross
// themselves, convex or not, pass.
TEST(ExamplePreparation, AnOutlineThatCrossesItselfIsRefused) {
    struct Row {
        const char* what;
        const char* shape;  // field 1: 3 four-sided, 4 five-sided
        std::vector<std::string> dims;
        std::string refusal;  // after the element's place; empty: prepared
        int zkfCode;          // the view-factor program's stop, behind the gate's back
    };
    const std::string place = "SURFACE.INP, line 70, element 3 (North), dimensions: the outline ";
    const std::vector<Row> rows{
        {"a four-sided rectangle", "3", {"10", "10", "2.7", "0", "2.7", ""}, "", 0},
        {"a four-sided outline with a reflex corner", "3", {"10", "5", "1", "0", "2.7", ""}, "", 0},
        {"a four-sided outline leaning beyond its base",
         "3",
         {"10", "14", "2.7", "4", "2.7", ""},
         "",
         0},
        {"a gable", "4", {"10", "10", "5", "0", "1.35", "2.7"}, "", 0},
        {"four sides that cancel to no area",
         "3",
         {"10", "10", "2.7", "20", "2.7", ""},
         "(0, 0), (10, 0), (10, 2.7), (20, 2.7) (m, in the element's plane) crosses itself: the "
         "edge from (10, 0) to (10, 2.7) crosses the edge from (20, 2.7) to (0, 0)",
         202},
        {"four sides turned over",
         "3",
         {"10", "5", "2.7", "20", "1.35", ""},
         "(0, 0), (10, 0), (5, 2.7), (20, 1.35) (m, in the element's plane) crosses itself: the "
         "edge from (10, 0) to (5, 2.7) crosses the edge from (20, 1.35) to (0, 0)",
         201},
        {"five sides whose top runs the wrong way",
         "4",
         {"10", "10", "0", "10", "1.35", "2.7"},
         "(0, 0), (10, 0), (10, 1.35), (0, 2.7), (10, 2.7) (m, in the element's plane) crosses "
         "itself: the edge from (10, 1.35) to (0, 2.7) crosses the edge from (10, 2.7) to (0, 0)",
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        example_test::TempCopy copy;
        const fs::path caseDir = copy.project / "case1";
        reshapeNorth(caseDir, row.shape, row.dims);
        const PrepareResult r =
            zomar::runner::prepareCase({copy.project, caseDir, "Two-zone house", "2"});
        if (row.refusal.empty()) {
            EXPECT_TRUE(r.prepared()) << r.refusalMessage();
            continue;
        }
        EXPECT_TRUE(anyStartsWith(r.refusals, place + row.refusal)) << r.refusalMessage();
        for (const char* dat : kPrepared) EXPECT_FALSE(fs::exists(caseDir / dat)) << dat;
        if (row.zkfCode == 0) continue;
        // The same outline written into the prepared geometry behind the
        // gate's back: North's shape (field 1 plus one) in columns 11 to 20
        // of its element line, the dimensions in columns 1 to 42 of the next.
        example_test::TempCopy behind;
        const fs::path dir = behind.project / "case1";
        example_test::prepareCase(behind.project, dir);
        std::vector<std::string> dat1 = platform::readLines(dir / "DAT1.DAT");
        const auto north = std::find_if(dat1.begin(), dat1.end(), [](const std::string& l) {
            return l.rfind("North ", 0) == 0;
        });
        ASSERT_NE(north, dat1.end());
        north->replace(10, 10,
                       zomar::FormatNumField(std::to_string(std::stoi(row.shape) + 1), 2, 10));
        std::string dims;
        for (const std::string& d : row.dims) dims += zomar::FormatNumField(d, 2, 7);
        (north + 1)->replace(0, 42, dims);
        platform::writeLinesAtomic(dir / "DAT1.DAT", dat1, platform::Durability::remadeByRerun);
        ASSERT_EQ(example_test::runProgram(ZNOD_EXE, dir).code, 0);
        EXPECT_EQ(example_test::runProgram(ZKF_EXE, dir).code, row.zkfCode);
    }
}

// Elements that do not close their zone: the roof of zone 2 moved from x = 4
// to -4 m (Roof-2, lines 241 to 270 of SURFACE.INP, its x on line 245), or
// zone 2's north wall 27 m high instead of 2.7 (North, its B on line 71).
// The preparation takes them, as the view-factor program takes many a zone
// that its surfaces do not close; where that program stops, its message
// names the element, or the zone's elements, by name and SURFACE.INP line.
TEST(ExamplePreparation, WhereTheViewFactorProgramStopsOnAZoneItNamesTheElements) {
    struct Row {
        const char* what;
        int line;
        const char* value;
        int code;
        std::string message;  // as the listing holds it
    };
    const std::vector<Row> rows{
        {"a roof moved off its zone", 245, "-4", 201,
         "Wall number is :   11 and Volume is :    2: SURFACE.INP, line 241, element 9 (Roof-2) "
         "sees no other surface of the volume"},
        {"a wall ten times too high", 71, "27", 211,
         "View factors do not balance in Volume :    2: its surfaces do not close it; they are "
         "those of SURFACE.INP, line 61, element 3 (North); SURFACE.INP, line 121, element 5 "
         "(East-2); SURFACE.INP, line 151, element 6 (West-2); SURFACE.INP, line 241, element 9 "
         "(Roof-2); SURFACE.INP, line 301, element 11 (Floor-2); SURFACE.INP, line 331, element "
         "12 (Partition)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        example_test::TempCopy copy;
        const fs::path caseDir = copy.project / "case1";
        std::vector<std::string> lines = platform::readLines(caseDir / "SURFACE.INP");
        lines.at(static_cast<std::size_t>(row.line - 1)) = std::string("\t") + row.value;
        platform::writeLinesAtomic(caseDir / "SURFACE.INP", lines,
                                   platform::Durability::remadeByRerun);
        example_test::prepareCase(copy.project, caseDir);
        ASSERT_EQ(example_test::runProgram(ZNOD_EXE, caseDir).code, 0);
        EXPECT_EQ(example_test::runProgram(ZKF_EXE, caseDir).code, row.code);
        const std::vector<std::string> listing = platform::readLines(caseDir / "Zkf.lis");
        EXPECT_NE(std::find_if(listing.begin(), listing.end(),
                               [&](const std::string& l) {
                                   return l.find(row.message) != std::string::npos;
                               }),
                  listing.end())
            << platform::readBytes(caseDir / "Zkf.lis");
    }
}

// The window routines of the calculation programs hold at most 50 windows,
// an element's window and the window in its hole counting one each: the
// example's two windows (the holes of South-W and South-E) with 48 window
// elements more pass; one more is refused, at the window beyond the limit.
// The window elements face the zones 3 to 5, 17 at most each (a zone is
// faced by at most 27 surfaces).
TEST(ExamplePreparation, TheBuildingHasAtMostTheWindowsTheProgramsTake) {
    for (const int added : {48, 49}) {
        SCOPED_TRACE(added);
        example_test::TempCopy copy;
        const fs::path caseDir = copy.project / "case1";
        std::vector<std::string> lines = platform::readLines(caseDir / "SURFACE.INP");
        ASSERT_EQ(lines.size(), 13u * 30u);
        for (int w = 1; w <= added; ++w) {
            std::vector<std::string> fields(29);
            fields[0] = "0";                              // a rectangle
            fields[1] = "90";                             // upright
            fields[6] = "0";                              // outdoors in front
            fields[7] = std::to_string(3 + (w - 1) % 3);  // zone 3, 4 or 5 behind
            fields[8] = fields[9] = "1";                  // 1 m by 1 m
            fields[19] = "1";                             // window type 1
            fields[28] = "1";                             // leakage
            for (int k : {2, 3, 4, 5}) fields[static_cast<std::size_t>(k)] = "0";
            lines.push_back("Win-" + std::to_string(w));
            for (const std::string& f : fields) lines.push_back("\t" + f);
        }
        platform::writeLinesAtomic(caseDir / "SURFACE.INP", lines,
                                   platform::Durability::remadeByRerun);
        const PrepareResult r =
            zomar::runner::prepareCase({copy.project, caseDir, "Two-zone house", "2"});
        if (added == 48) {
            EXPECT_TRUE(r.prepared()) << r.refusalMessage();
            continue;
        }
        // Element 62, Win-49: its name on line 61 x 30 + 1, its window type 20 lines below.
        EXPECT_EQ(r.refusals,
                  std::vector<std::string>{
                      "SURFACE.INP, line 1851, element 62 (Win-49), window type: this is window 51 "
                      "of the building; the calculation programs take at most 50 windows (an "
                      "element's window and the window in its hole count one each)"});
        for (const char* dat : kPrepared) EXPECT_FALSE(fs::exists(caseDir / dat)) << dat;
    }
}

// A window that leaves its wall a frame of a centimetre or two: the
// view-factor program finds no point of its integration grid inside the
// wall around the hole and stops (-203). The gate builds the surfaces as the
// geometry program does, to the two decimals of its surface file, and
// refuses exactly the walls that the program stops on; the others pass.
// Element 1 (South-W, lines 1 to 30 of SURFACE.INP) is given each size,
// frame and orientation, once through the gate and once written into the
// prepared geometry behind its back.
TEST(ExamplePreparation, TheGateRefusesTheFramesTheViewFactorProgramFindsNoPointIn) {
    struct Wall {
        const char* a;
        const char* b;
        const char* zenith;
        const char* azimuth;
    };
    int refused = 0, taken = 0;
    for (const Wall& w : {Wall{"5", "2.7", "90", "0"}, Wall{"10", "3", "90", "0"},
                          Wall{"10", "3", "70", "33"}, Wall{"2", "1.2", "135", "-120"}}) {
        for (const char* frame : {"0.01", "0.02", "0.03", "0.05"}) {
            SCOPED_TRACE(std::string(w.a) + " x " + w.b + " m, zenith " + w.zenith + ", azimuth " +
                         w.azimuth + ", frame " + frame);
            const double f = zomar::LeadingNumber(frame);
            const std::vector<std::string> dims{w.a,
                                                w.b,
                                                frame,
                                                frame,
                                                zomar::NumberText(zomar::LeadingNumber(w.b) - f),
                                                zomar::NumberText(zomar::LeadingNumber(w.a) - f)};
            example_test::TempCopy copy;
            const fs::path caseDir = copy.project / "case1";
            std::vector<std::string> lines = platform::readLines(caseDir / "SURFACE.INP");
            lines.at(2) = std::string("\t") + w.zenith;
            lines.at(3) = std::string("\t") + w.azimuth;
            for (std::size_t k = 0; k < 6; ++k) lines.at(9 + k) = "\t" + dims[k];
            platform::writeLinesAtomic(caseDir / "SURFACE.INP", lines,
                                       platform::Durability::remadeByRerun);
            const PrepareResult r =
                zomar::runner::prepareCase({copy.project, caseDir, "Two-zone house", "2"});

            // Behind the gate: South-W's zenith and azimuth in columns 21 to
            // 40 of its element line (line 6 of DAT1.DAT), its dimensions in
            // columns 1 to 42 of the next.
            example_test::TempCopy behind;
            const fs::path dir = behind.project / "case1";
            example_test::prepareCase(behind.project, dir);
            std::vector<std::string> dat1 = platform::readLines(dir / "DAT1.DAT");
            ASSERT_EQ(dat1.at(5).rfind("South-W", 0), 0u);
            dat1.at(5).replace(
                20, 20,
                zomar::FormatNumField(w.zenith, 2, 10) + zomar::FormatNumField(w.azimuth, 2, 10));
            std::string written;
            for (const std::string& d : dims) written += zomar::FormatNumField(d, 2, 7);
            dat1.at(6).replace(0, 42, written);
            platform::writeLinesAtomic(dir / "DAT1.DAT", dat1, platform::Durability::remadeByRerun);
            ASSERT_EQ(example_test::runProgram(ZNOD_EXE, dir).code, 0);
            const bool stops = example_test::runProgram(ZKF_EXE, dir).code == 203;

            EXPECT_EQ(!r.prepared(), stops) << r.refusalMessage();
            if (stops) {
                EXPECT_EQ(r.refusals,
                          std::vector<std::string>{
                              "SURFACE.INP, line 10, element 1 (South-W), dimensions: the wall "
                              "around the hole is too narrow for the view-factor program: no "
                              "point of its integration grid (the centres of up to 64 by 64 "
                              "cells over the surface) lies inside it"});
            }
            (stops ? refused : taken) += 1;
        }
    }
    // The frames span the limit of each wall: some are refused, some taken.
    EXPECT_GT(refused, 2);
    EXPECT_GT(taken, 2);
}
