// The four prepared files of one small fixture case, byte for byte. Every
// expected line is written out by hand from the column layout of its file;
// the comment beside it says where its values come from.
#include "frontend/runner/prepare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "frontend/runner/tests/test_support.h"
#include "platform/files.h"
#include "platform/testing/normal_user.h"
#include "platform/tests/support/comma_locale.h"

using namespace runner_test;
using zomar::runner::prepareCase;
using zomar::runner::PrepareContext;
using zomar::runner::PrepareError;

extern "C" const char* __lsan_default_suppressions() {
    return testlocale::kLocaleLeakSuppressions;
}

namespace {

// Prepares CONTEXT; the case must pass.
void expectPrepared(const PrepareContext& context) {
    const zomar::runner::PrepareResult r = prepareCase(context);
    EXPECT_TRUE(r.prepared()) << r.refusalMessage();
}

// Project "proj" with case "fixture": two air zones, window type 1 in the
// project's WNDTP.LIB.
//  SouthWall: rectangle with a hole (window 1 with curtain 1) outdoors -> zone 1
//  Screen:    outdoor shading screen
//  Partition: wall 3 between zone 1 (front) and zone 2
//  Window:    window type 1 without curtain, outdoors -> zone 2
struct Fixture {
    TempDir tmp{"prep"};
    fs::path project = tmp.path / "proj";
    fs::path caseDir = project / "fixture";
    // A climate file whose path holds blanks.
    fs::path climate = tmp.path / "climate dir" / "Quorlin long name.cli";

    Fixture() {
        writeLines(project / "WALLS.LIB",
                   {"1\tOuter", "\t3\t125", "\t6\t100", "3\tInner", "\t8\t13"});
        writeLines(project / "OPAQUE.LIB",
                   {"3\tBrick\t0.600\t0.23\t1700", "6\tMineral wool of high grade\t0.04\t0.24\t50",
                    "8\tGypsum\t0.22\t0.30\t900"});
        writeLines(project / "MOVEINS.LIB", {"1\tCurtain\t20\t30\t0.12"});
        writeLines(project / "WNDTP.LIB", {"1\tDouble\t2\tClear4\tNo\t12\tAir\tClear4\tNo\t"});
        std::vector<std::string> s;
        auto add = [&](const std::vector<std::string>& e) {
            s.insert(s.end(), e.begin(), e.end());
        };
        //                     1    2     3    4      5    6    7    8    9    10     11     12   13
        //                     14   15   16    17    18    19    20  21   22  23  24  25  26  27 28
        //                     29
        add(element("SouthWall", {"2",   "90", "0", "5", "0", "0",  "0",  "1",  "4",  "2.5",
                                  "0.8", "1",  "2", "3", "1", "70", "40", "90", "87", "",
                                  "",    "",   "",  "",  "",  "",   "1",  "1",  "0.5"}));
        add(element("Screen", {"0", "0", "0", "5.5", "0", "2.6", "0", "0", "4", "0.5", "", "", "",
                               "", "0", "60", "10"}));
        add(element("Partition",
                    {"0",  "90", "0",  "2.5", "0", "0", "1", "2", "4", "2.5", "", "", "", "", "3",
                     "50", "50", "90", "90",  "",  "",  "",  "",  "",  "",    "", "", "", "0"}));
        add(element("Window",
                    {"0", "90", "180", "0", "4", "1", "0", "2", "1.2", "1.0", "", "", "", "",    "",
                     "",  "",   "",    "",  "1", "",  "",  "",  "",    "",    "", "", "", "1.25"}));
        writeLines(caseDir / "SURFACE.INP", s);
        writeLines(caseDir / "FLUIDS.INP", {"1\t1", "2\t1"});
        writeLines(caseDir / "ADVCONN.INP", {"1 - 2\t2.5\t1.6"});
        // Balanced: 12.5 l/s from outdoors into zone 1, on to zone 2 and out.
        writeLines(caseDir / "FORCEVEN.INP", {"1\t2\t12.5", "0\t1\t12.5", "0\t2\t-12.5"});
        writeLines(climate, zc::testing::climateLines(2008, 11, 15, 2009, 2, 10));
        writeLines(caseDir / "SITE.INP",
                   {"57.7\t 1\t 2\t", "-12.5", "15", "10", climate.string(), "2008", "11", "15",
                    "2009", "2", "10", "0", "0", "-1000"});
        writeLines(caseDir / "GENPARS.INP", {"N", "20", "1.87", "", "", "20", "Y"});
        writeLines(caseDir / "OUTPUT.INP",
                   {"2", "-1 ", "-1 ", "1\t-1\t0\t-1\t0\t0\t-1\t-1\t", "2\t0\t0\t0\t0\t0\t0\t0\t"});
        writeLines(caseDir / "MISCHED.INP",
                   {"1\t0\t000000000000000000000000", "2\t2\t111111111111000000000000",
                    "3\t0\t000000000000000000000000", "4\t0\t000000000000000000000000",
                    "5\t0\t000000000000000000000000", "6\t0\t000000000000000000000000",
                    "7\t0\t000000000000000000000000", "8\t0\t000000000000000000000000",
                    "9\t0\t000000000000000000000000", "10\t0\t000000000000000000000000",
                    "11\t2\t000000001111111111000000", "12\t1\t000000000000000000000000"});
    }
    PrepareContext context() const { return {project, caseDir, "Fixture house", "4"}; }
};

// The hour line of the default schedule: h, h, the defaults of columns 1 to
// 8 each followed by a TAB, then 28 openings "0", the first 27 followed by
// two TABs and the last by one.
std::string defaultHourLine(int h) {
    std::string line = std::to_string(h) + "\t" + std::to_string(h) +
                       "\t1E+20\t-1E+20\t1E+20\t1E+20\t0\t0\t0\t0\t";
    for (int c = 9; c <= 35; ++c) line += "0\t\t";
    return line + "0\t";
}

// The default schedule of one zone: type line, two periods of 24 hours.
std::vector<std::string> defaultZoneBlock() {
    std::vector<std::string> lines{"0\t1E+20\t1E+20", "2"};
    for (const char* period : {"1\t1\t30\t6", "1\t7\t31\t12"}) {
        lines.push_back(period);
        lines.push_back("24");
        for (int h = 1; h <= 24; ++h) lines.push_back(defaultHourLine(h));
    }
    return lines;
}

}  // namespace

TEST(PreparedFiles, FixtureCaseGivesTheExactBytesOfAllFourFiles) {
    Fixture f;
    const zomar::runner::PrepareResult r = prepareCase(f.context());
    ASSERT_TRUE(r.prepared()) << r.refusalMessage();
    // The screen's record (lines 31 to 60) leaves its leakage empty, and
    // GENPARS.INP its two film coefficients.
    EXPECT_EQ(r.notices,
              (std::vector<std::string>{
                  "SURFACE.INP, line 60, element 2 (Screen), leakage: no value is given; the "
                  "element editor's default, a leakage flow of 1 l/s m2 at 50 Pa, is taken",
                  "GENPARS.INP, line 4, exterior film coefficient: no value is given; the "
                  "thermal-load input's default, 15.0 W/m2K (without the long-wave radiation), "
                  "is taken",
                  "GENPARS.INP, line 5, interior film coefficient: no value is given; the "
                  "thermal-load input's default, -1 (the thermal program calculates it), is "
                  "taken"}));

    EXPECT_EQ(
        readRaw(f.caseDir / "DAT1.DAT"),
        crlf({
            "Fixture house",   // headline
            "   2.00   4.00",  // zones (highest zone number 2), elements 4
            "   1.00",         // FLUIDS.INP zone 1: air
            "   1.00",         // FLUIDS.INP zone 2: air
            "   2.50   1.60",  // ADVCONN.INP pair 1 - 2: distance, area
            // SouthWall: name (10), shape 2+1, zenith, azimuth, x, y, z (10.2), front 0, back 1
            // (5.2)
            "SouthWall       3.00     90.00      0.00      5.00      0.00      0.00 0.00 1.00",
            // A..F (7.2), kind 1, wall 1, absorptances 70%, 40%, 0, leakage 0.5 (10.4)
            "   4.00   2.50   0.80   1.00   2.00   3.00 1.00 1.00 0.70 0.40 0.00    0.5000",
            " .9  .87",                   // emittances 90% and 87% in free form
            " 6.00 1.00 0.00 0.00 1.00",  // hole window: kind 6, 1, 0, 0, curtain flag 1
            "1",                          // hole window type
            // Screen: shape 0+1, zenith 0, position (5.5, 0, 2.6), outdoors on both sides
            "Screen          1.00      0.00      0.00      5.50      0.00      2.60 0.00 0.00",
            // kind 0, number 0, absorptance 60%, transmittance 10%; its leakage is empty: the
            // element editor's 1 for an element that is not between two zones
            "   4.00   0.50   0.00   0.00   0.00   0.00 0.00 0.00 0.60 0.10 0.00    1.0000",
            // Partition: shape 0+1, zenith 90, x 2.5, front zone 1, back zone 2
            "Partition       1.00     90.00      0.00      2.50      0.00      0.00 1.00 2.00",
            // A, B, four zeros of a rectangle; kind 1, wall 3, absorptances 50%, 50%, leakage 0
            "   4.00   2.50   0.00   0.00   0.00   0.00 1.00 3.00 0.50 0.50 0.00    0.0000",
            " .9  .9",  // emittances 90% and 90%
            // Window: shape 0+1, zenith 90, azimuth 180, position (0, 4, 1), outdoors -> zone 2
            "Window          1.00     90.00    180.00      0.00      4.00      1.00 0.00 2.00",
            // kind 6, 1, 0, 0, no curtain, leakage 1.25
            "   1.20   1.00   0.00   0.00   0.00   0.00 6.00 1.00 0.00 0.00 0.00    1.2500",
            "1",  // window type
        }));

    EXPECT_EQ(readRaw(f.caseDir / "DAT2.DAT"),
              crlf({
                  "Fixture house",         // headline
                  "        3.",            // highest wall number of WALLS.LIB (10.0)
                  "        2.",            // wall 1: two layers
                  "    12.500        3.",  // 125 mm = 12.5 cm (10.3), material 3 (10.0)
                  "Brick     ",            // first use of 3: name filled to 10
                  "0.600 0.23 1700",       // its texts as the library holds them
                  "    10.000        6.",  // 100 mm of material 6
                  "Mineral wo",            // the library's name cut to 10
                  "0.04 0.24 50",
                  "       10.",  // wall 2 is free: ten layers of 10 cm of material 6
                  "    10.000        6.", "    10.000        6.", "    10.000        6.",
                  "    10.000        6.", "    10.000        6.", "    10.000        6.",
                  "    10.000        6.", "    10.000        6.", "    10.000        6.",
                  "    10.000        6.",
                  "        1.",  // wall 3: one layer
                  "     1.300        8.", "Gypsum    ",           "0.22 0.30 900",
              }));

    EXPECT_EQ(
        readRaw(f.caseDir / "DAT3.DAT"),
        crlf({
            "Fixture house",                   // headline
            "    10.000",                      // rotation (SITE.INP line 4)
            "    57.700   -12.500    15.000",  // latitude (before the first TAB), longitude,
                                               // meridian
            "  2008.000", "    11.000", "    15.000",  // first year, month, day
            "  2009.000", "     2.000", "    10.000",  // last year, month, day
            // SouthWall's hole window has a curtain: months 11, 12, 1, 2 of the period
            "2", "0 0 0 0 0 0 0 0 1 1 1 1 1 1 1 1 1 1 0 0 0 0 0 0 ",  // November: mode 2 and its
                                                                      // hour mask
            "1",                                                      // December: every hour
            "0",                                                      // January: no hour
            "2",
            "1 1 1 1 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 ",  // February: mode 2 and its mask
        }));

    std::vector<std::string> dat4{
        "4 0 0 -1000 3",  // accuracy 4, sun, hourly temperature, -1000, terrain index 2 + 1 (wind
                          // on)
        f.climate.string(),  // the climate path written whole
        "Fixture house",     // headline
        "1",                 // GENPARS line 1 "N": sky radiation not included
        "       20.",        // passes over the first day
        "        2.",        // output type 2
        "1.87 15.0 -1 .2",  // soil resistance, exterior 15.0 (empty, "N"), interior -1 (empty), 20%
                            // as .2
        "     1    -2",     // hourly zone-load table for 2 zones
        "136",              // zone 1 asks for temperature, cooling and solar absorbed
        "0",                // zone 2 asks for nothing
        "100000000",        // comfort: zone 1, surface-temperature table wanted
        " 0\t 0\t 0\t 0\t",  // no HVAC_Cal.Inp: the default schedule
        "",
        "Default_Schedule-1 ",
    };
    for (int z = 0; z < 2; ++z)
        for (const std::string& l : defaultZoneBlock()) dat4.push_back(l);
    for (const char* l : {
             "     -1.00",   // zone 1 (air): no furniture
             "      0.00",   // capacities follow
             "      -13.",   // 1 -> 2: 12.5 l/s, negated and rounded away from zero
             "       13.",   // outdoors -> 1: 12.5 rounded
             "     -1.00",   // zone 2 (air): no furniture
             "      0.00",   // capacities follow
             "      -13.",   // outdoors -> 2: -12.5 rounded away from zero
             "        0.",   // one curtain type for all
             ".3 0.12 .2 ",  // absorptance 30%, resistance, transmittance 20%
         })
        dat4.push_back(l);
    EXPECT_EQ(readRaw(f.caseDir / "DAT4.DAT"), crlf(dat4));
}

TEST(PreparedFiles, DecimalCommaLocaleGivesTheSameBytes) {
    Fixture f;
    expectPrepared(f.context());
    std::string plain[4];
    for (int i = 0; i < 4; ++i)
        plain[i] = readRaw(f.caseDir / ("DAT" + std::to_string(i + 1) + ".DAT"));
    {
        testlocale::CommaLocale comma;
        ASSERT_TRUE(comma.ready()) << comma.problem();
        expectPrepared(f.context());
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readRaw(f.caseDir / ("DAT" + std::to_string(i + 1) + ".DAT")), plain[i])
            << "DAT" << i + 1;
}

// A case of one zone has only the connection from the outdoors, which no
// fan can balance: once the case is read and accepted its FORCEVEN.INP
// goes, the run is told so, and DAT4.DAT gets the zero flow. A case that is
// refused keeps its file, also when it reads as one zone, and so does a
// case of two zones.
TEST(PreparedFiles, OneZoneCaseLosesItsForcedVentilationOnlyWhenPrepared) {
    TempDir tmp("one");
    fs::path project = tmp.path / "p", caseDir = project / "c";
    writeLines(project / "WALLS.LIB", {"1\tW", "\t6\t100"});
    writeLines(project / "OPAQUE.LIB", {"6\tWool\t0.04\t0.24\t50"});
    const std::vector<std::string> box =
        element("Box", {"0",  "90", "0",  "0",  "0", "0", "0", "1", "3", "2", "", "", "", "", "1",
                        "70", "70", "90", "90", "",  "",  "",  "",  "",  "",  "", "", "", "1"});
    writeSite(caseDir);
    // A damaged element file: the second element, of zone 2, lost its last
    // line, so the case reads as one zone. It is refused and keeps its fans.
    std::vector<std::string> damaged = box;
    std::vector<std::string> second =
        element("Wall2", {"0",  "90", "0",  "0",  "0", "0", "0", "2", "3", "2", "", "", "", "", "1",
                          "70", "70", "90", "90", "",  "",  "",  "",  "",  "",  "", "", "", "1"});
    second.pop_back();
    damaged.insert(damaged.end(), second.begin(), second.end());
    writeLines(caseDir / "SURFACE.INP", damaged);
    writeLines(caseDir / "forceven.inp", {"0\t1\t35"});  // found in any letter case
    zomar::runner::PrepareResult refused = prepareCase({project, caseDir, "One", "2"});
    EXPECT_FALSE(refused.prepared());
    EXPECT_NE(refused.refusalMessage().find(
                  "SURFACE.INP, line 31, element 2 (Wall2): the file ends after 28 of its 29 "
                  "value lines"),
              std::string::npos)
        << refused.refusalMessage();
    EXPECT_TRUE(fs::exists(caseDir / "forceven.inp"));
    EXPECT_TRUE(refused.notices.empty());
    EXPECT_FALSE(fs::exists(caseDir / "DAT4.DAT"));

    writeLines(caseDir / "SURFACE.INP", box);
    zomar::runner::PrepareResult prepared = prepareCase({project, caseDir, "One", "2"});
    ASSERT_TRUE(prepared.prepared()) << prepared.refusalMessage();
    EXPECT_EQ(prepared.notices,
              std::vector<std::string>{"FORCEVEN.INP deleted: the case has one zone"});
    EXPECT_FALSE(fs::exists(caseDir / "forceven.inp"));
    std::string dat4 = readRaw(caseDir / "DAT4.DAT");
    // The one zone's block ends the file: no furniture, capacities, outdoors -> 1.
    EXPECT_TRUE(dat4.ends_with("     -1.00\r\n      0.00\r\n        0.\r\n"))
        << dat4.substr(dat4.size() - 60);
    // Without a file nothing is deleted and nothing told; two zones keep theirs.
    EXPECT_TRUE(prepareCase({project, caseDir, "One", "2"}).notices.empty());
    Fixture two;
    expectPrepared(two.context());
    EXPECT_TRUE(fs::exists(two.caseDir / "FORCEVEN.INP"));
}

// The thermal program keeps no air balance for a water zone: a forced flow
// to or from one is refused by name, and nothing is prepared.
TEST(PreparedFiles, AWaterZoneWithAForcedFlowIsRefused) {
    Fixture f;
    writeLines(f.caseDir / "FLUIDS.INP", {"1\t1", "2\t2"});
    const zomar::runner::PrepareResult refused = prepareCase(f.context());
    EXPECT_NE(refused.refusalMessage().find(
                  "FLUIDS.INP, line 2, fluid of zone 2: Volume 2 is filled with water, but "
                  "FORCEVEN.INP, lines 1 and 3, gives it forced ventilation: 1 -> 2: 12.5 l/s, "
                  "0 -> 2: -12.5 l/s"),
              std::string::npos)
        << refused.refusalMessage();
    EXPECT_FALSE(fs::exists(f.caseDir / "DAT1.DAT"));
    // Its flows at 0, the water zone is prepared.
    writeLines(f.caseDir / "FORCEVEN.INP", {"1\t2\t0", "0\t1\t0", "0\t2\t0"});
    expectPrepared(f.context());
    EXPECT_TRUE(fs::exists(f.caseDir / "DAT4.DAT"));
}

// A rock bed takes no outdoor air and gives none: a forced flow between it
// and the outdoors is refused by name, as the thermal program would stop on
// it. Without one the rock bed is prepared, its block without the
// furniture line of an air zone.
TEST(PreparedFiles, ARockBedWithAFlowFromOrToTheOutdoorsIsRefused) {
    Fixture f;
    writeLines(f.caseDir / "FLUIDS.INP", {"1\t1", "2\t3"});
    const zomar::runner::PrepareResult refused = prepareCase(f.context());
    EXPECT_NE(refused.refusalMessage().find(
                  "FLUIDS.INP, line 2, fluid of zone 2: Volume 2 is a rock bed, but "
                  "FORCEVEN.INP, line 3, gives it a flow from or to the outdoors: 0 -> 2: -12.5 "
                  "l/s. A rock bed exchanges air only with the volumes it serves"),
              std::string::npos)
        << refused.refusalMessage();
    EXPECT_FALSE(fs::exists(f.caseDir / "DAT1.DAT"));
    // The flow between the two volumes is no outdoor flow of the rock bed.
    EXPECT_EQ(refused.refusalMessage().find("1 -> 2"), std::string::npos);
    writeLines(f.caseDir / "FORCEVEN.INP", {"1\t2\t0", "0\t1\t0", "0\t2\t0"});
    expectPrepared(f.context());
    EXPECT_NE(readRaw(f.caseDir / "DAT1.DAT").find("\r\n   1.00\r\n   3.00\r\n"),
              std::string::npos);
    // Zone 1 (air): no furniture, capacities, 1 -> 2, outdoors -> 1; zone 2
    // (rock bed): capacities, outdoors -> 2; then the curtain.
    EXPECT_TRUE(readRaw(f.caseDir / "DAT4.DAT")
                    .ends_with("     -1.00\r\n      0.00\r\n        0.\r\n        0.\r\n"
                               "      0.00\r\n        0.\r\n        0.\r\n.3 0.12 .2 \r\n"));
}

// An element file of version 1.2 (29 lines to an element) is refused with
// the converter named, whatever it would give when read as the new form:
// one element that loses its leakage, or sides naming zones above 8.
TEST(PreparedFiles, AnOldFormElementFileIsRefusedNamingTheConverter) {
    const std::vector<std::string> old = {
        "Box", "\t0", "\t90", "\t0", "\t0", "\t0", "\t0",  "\t0",  "\t1",  "\t3",
        "\t2", "\t",  "\t",   "\t",  "\t",  "\t1", "\t70", "\t70", "\t90", "\t90",
        "\t",  "\t",  "\t",   "\t",  "\t",  "\t",  "\t",   "\t",   "\t"};
    ASSERT_EQ(old.size(), 29u);
    std::vector<std::string> two = old;
    two.insert(two.end(), old.begin(), old.end());
    // The preparation, and the geometry that the 3-D view and the element
    // list have written before they start.
    const std::vector<std::function<std::string(const PrepareContext&)>> entries{
        [](const PrepareContext& c) { return prepareCase(c).refusalMessage(); },
        [](const PrepareContext& c) {
            try {
                zomar::runner::writeGeometryForView(c);
            } catch (const PrepareError& e) {
                return std::string(e.what());
            }
            return std::string();
        }};
    for (const auto& prepare : entries)
        for (const auto& lines : {old, two}) {
            Fixture f;
            writeLines(f.caseDir / "SURFACE.INP", lines);
            const std::string text = prepare(f.context());
            EXPECT_NE(text.find("SURFACE.INP is still in the form of version 1.2"),
                      std::string::npos)
                << lines.size() << " lines: " << text;
            EXPECT_NE(text.find("Conversion v1.2 to V2.0"), std::string::npos) << text;
            EXPECT_FALSE(fs::exists(f.caseDir / "DAT1.DAT"));
            EXPECT_TRUE(fs::exists(f.caseDir / "FORCEVEN.INP"));
        }
}

// An element file is called old, and the converter named, only when every
// element has the form of version 1.2 (a name and 28 lines of a TAB and a
// value, nothing but blank lines after them); a damaged file of version 2.0
// is refused at the line where its form breaks, so that the user mends that
// line and does not run the converter on it. The fixture's elements start at
// lines 1, 31, 61 and 91.
TEST(PreparedFiles, ADamagedElementFileIsNamedByItsLineAndOnlyAnOldOneByItsVersion) {
    const std::string noTab =
        "the line holds no TAB; every value line of an element is a TAB and the value";
    const std::string crText =
        "a carriage return (0x0D) that no line feed follows stands inside the line; no editor "
        "writes one, so the file is damaged (a line may have been joined to the next or cut)";
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        std::string refusal;  // "old": named as version 1.2; "": prepared
    };
    const std::vector<Case> cases{
        {"version 1.2: 29 lines to an element",
         [](auto& l) {
             for (std::size_t e = 4; e-- > 0;) l.erase(l.begin() + static_cast<long>(30 * e + 29));
         },
         "old"},
        {"version 1.2 with blank lines at its end",
         [](auto& l) {
             for (std::size_t e = 4; e-- > 0;) l.erase(l.begin() + static_cast<long>(30 * e + 29));
             l.insert(l.end(), {"", "  "});
         },
         "old"},
        {"the name line deleted", [](auto& l) { l.erase(l.begin()); },
         "SURFACE.INP, line 1, element 1: the element's name \"\t2\" holds a TAB; each element "
         "is a name line and 29 lines of a TAB and a value"},
        {"the name emptied", [](auto& l) { l[0] = ""; },
         "SURFACE.INP, line 1, element 1: the element's name is empty"},
        {"the second element's name emptied", [](auto& l) { l[30] = ""; },
         "SURFACE.INP, line 31, element 2: the element's name is empty"},
        {"line 5 deleted", [](auto& l) { l.erase(l.begin() + 4); },
         "SURFACE.INP, line 30, element 1 (SouthWall), field 29: " + noTab},
        {"the leakage line 30 deleted", [](auto& l) { l.erase(l.begin() + 29); },
         "SURFACE.INP, line 30, element 1 (SouthWall), field 29: " + noTab},
        {"a line too many after line 5", [](auto& l) { l.insert(l.begin() + 5, "\t0"); },
         "SURFACE.INP, line 31, element 2: the element's name \"\t0.5\" holds a TAB; each "
         "element is a name line and 29 lines of a TAB and a value"},
        {"one line end a CR alone",
         [](auto& l) {
             l[4] += "\r" + l[5];
             l.erase(l.begin() + 5);
         },
         "SURFACE.INP, line 5, element 1 (SouthWall), field 4: " + crText},
        {"a blank line between two elements", [](auto& l) { l.insert(l.begin() + 30, ""); }, ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        std::vector<std::string> lines = platform::readLines(f.caseDir / "SURFACE.INP");
        c.change(lines);
        writeLines(f.caseDir / "SURFACE.INP", lines);
        const zomar::runner::PrepareResult r = prepareCase(f.context());
        const std::string text = r.refusalMessage();
        if (c.refusal.empty()) {
            EXPECT_TRUE(r.prepared()) << c.what << ": " << text;
            continue;
        }
        EXPECT_EQ(text.find("version 1.2") != std::string::npos, c.refusal == "old")
            << c.what << ": " << text;
        if (c.refusal != "old") {
            EXPECT_EQ(r.refusals, std::vector<std::string>{c.refusal}) << c.what;
            // The 3-D view and the element list draw no misread geometry.
            try {
                zomar::runner::writeGeometryForView(f.context());
                ADD_FAILURE() << c.what << ": the view's geometry was written";
            } catch (const PrepareError& e) {
                EXPECT_EQ(std::string(e.what()).rfind(c.refusal, 0), 0u) << e.what();
            }
        }
        EXPECT_FALSE(fs::exists(f.caseDir / "DAT1.DAT")) << c.what;
        EXPECT_TRUE(fs::exists(f.caseDir / "FORCEVEN.INP")) << c.what;
    }
    // Every line end a CR alone: the file is one line.
    Fixture f;
    std::string bytes;
    for (const std::string& l : platform::readLines(f.caseDir / "SURFACE.INP")) bytes += l + "\r";
    writeRaw(f.caseDir / "SURFACE.INP", bytes);
    EXPECT_EQ(prepareCase(f.context()).refusals,
              std::vector<std::string>{"SURFACE.INP, line 1, element 1: " + crText});
}

// Each kind of refusal, for a sample fault, reads as a sentence that names
// the file, the line, the item, the value and what is allowed; a value is
// quoted by at most 40 characters and its length.
TEST(PreparedFiles, EveryRefusalReadsAsASentence) {
    auto setLine = [](const fs::path& file, std::size_t line, const std::string& text) {
        std::vector<std::string> lines = platform::readLines(file);
        lines.at(line - 1) = text;
        writeLines(file, lines);
    };
    struct Case {
        const char* what;
        std::function<void(const Fixture&)> change;
        std::vector<std::string> refusals;  // the case's refusals, all of them
    };
    const std::string forty(40, 'x');
    const std::vector<Case> cases{
        {"a curtain-schedule line of one text",
         [&](const Fixture& f) { setLine(f.caseDir / "MISCHED.INP", 2, "x"); },
         {"MISCHED.INP, line 2, month 2: \"x\" is not a whole number from 1 to 12",
          "MISCHED.INP, line 2, month 2, curtain mode: no value is given; it must be 0 (at "
          "night), 1 (by day) or 2 (in the hours marked)"}},
        {"curtain hours of 100,000 characters",
         [&](const Fixture& f) {
             setLine(f.caseDir / "MISCHED.INP", 2, "2\t2\t" + std::string(100000, 'x'));
         },
         {"MISCHED.INP, line 2, month 2, curtain hours: \"" + forty +
          "...\" (100000 characters) is not 24 digits 0 or 1"}},
        {"a flag that is neither Y nor N",
         [&](const Fixture& f) { setLine(f.caseDir / "GENPARS.INP", 1, "maybe"); },
         {"GENPARS.INP, line 1, external long-wave radiation: \"maybe\" is not Y or N"}},
        {"an empty value",
         [&](const Fixture& f) { setLine(f.caseDir / "GENPARS.INP", 3, ""); },
         {"GENPARS.INP, line 3, soil resistance: no value is given; it must be a number from "
          "0.01 to 999"}},
        {"a length of 0",
         [&](const Fixture& f) { setLine(f.caseDir / "SURFACE.INP", 100, "\t0"); },
         {"SURFACE.INP, line 100, element 4 (Window), dimension A: \"0\" is not a number above 0 "
          "and at most 999999"}},
        // The partition of 2.7 m by 0.8 m has an area of 2.16 m2, which a
        // double holds as 2.1600000000000001.
        {"a leakage area above the element's",
         [&](const Fixture& f) {
             setLine(f.caseDir / "SURFACE.INP", 70, "\t2.7");
             setLine(f.caseDir / "SURFACE.INP", 71, "\t0.8");
             setLine(f.caseDir / "SURFACE.INP", 90, "\t3");
         },
         {"SURFACE.INP, line 90, element 3 (Partition), leakage: \"3\" is not a leakage area "
          "from 0 to 2.16 (the element's area)"}},
        {"a curtain without resistance",
         [&](const Fixture& f) { setLine(f.project / "MOVEINS.LIB", 1, "1\tCurtain\t20\t30\t0"); },
         {"MOVEINS.LIB, line 1, curtain 1 (Curtain), R-value: \"0\" is not a number from 0.001 "
          "to 1000000"}},
        {"a text where a fan's zone is due",
         [&](const Fixture& f) { setLine(f.caseDir / "FORCEVEN.INP", 1, "1\tx\t12.5"); },
         {"FORCEVEN.INP, line 1, to zone: \"x\" is not a whole number from 1 to 8"}},
        {"a fan line without its TABs",
         [&](const Fixture& f) { setLine(f.caseDir / "FORCEVEN.INP", 1, "1 2 12.5"); },
         {"FORCEVEN.INP, line 1: the line \"1 2 12.5\" holds 1 field where a line of a flow "
          "has 3: the zone the air comes from, the zone it goes to and the flow (l/s), separated "
          "by TABs"}},
        {"a text in a flow",
         [&](const Fixture& f) { setLine(f.caseDir / "FORCEVEN.INP", 1, "1\t2\tx"); },
         {"FORCEVEN.INP, line 1, flow 1 -> 2: \"x\" is not a number from -20000 to 20000"}},
        {"fans that do not balance",
         [&](const Fixture& f) { setLine(f.caseDir / "FORCEVEN.INP", 2, "0\t1\t10"); },
         {"FORCEVEN.INP, lines 1 and 2, NO BALANCE: Volume 1: 2.5 l/s (2.5 l/s more flow out "
          "of the volume than into it)"}},
        {"a fan line of a zone the case does not have",
         [&](const Fixture& f) {
             writeLines(f.caseDir / "FORCEVEN.INP",
                        {"1\t2\t12.5", "0\t1\t12.5", "0\t2\t-12.5", "0\t3\t7", ""});
         },
         {}},
        {"an option beyond its two values",
         [&](const Fixture& f) { setLine(f.caseDir / "SITE.INP", 12, "5"); },
         {"SITE.INP, line 12, no-solar option: \"5\" is not a whole number from 0 to 1"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.change(f);
        const zomar::runner::PrepareResult r = prepareCase(f.context());
        EXPECT_EQ(r.refusals, c.refusals) << c.what;
        EXPECT_LT(r.refusalMessage().size(), 1000u) << c.what;
    }
    // A fan line of a zone the case does not have is left out and told.
    Fixture f;
    writeLines(f.caseDir / "FORCEVEN.INP",
               {"1\t2\t12.5", "0\t1\t12.5", "0\t2\t-12.5", "0\t3\t7", "0\t4\t0"});
    const zomar::runner::PrepareResult r = prepareCase(f.context());
    EXPECT_TRUE(r.prepared()) << r.refusalMessage();
    std::vector<std::string> fans;  // the notices of FORCEVEN.INP; a flow of 0 is no loss
    for (const std::string& n : r.notices)
        if (n.rfind("FORCEVEN.INP", 0) == 0) fans.push_back(n);
    EXPECT_EQ(fans, std::vector<std::string>{"FORCEVEN.INP, line 4: the case has no connection 0 "
                                             "-> 3, so its flow is left out"});
}

TEST(PreparedFiles, CaseWithoutSurfacesGivesCountsZeroAndNothingMore) {
    TempDir tmp("empty");
    fs::path project = tmp.path / "p", caseDir = project / "c";
    writeSite(caseDir);
    expectPrepared({project, caseDir, "Empty", "2"});
    EXPECT_EQ(readRaw(caseDir / "DAT1.DAT"), crlf({"Empty", "   0.00   0.00"}));
    EXPECT_EQ(readRaw(caseDir / "DAT2.DAT"), crlf({"Empty", "        0."}));
    EXPECT_EQ(zomar::runner::caseZoneCount(caseDir), 0);
}

TEST(PreparedFiles, MissingMaterialStopsThePreparationAndKeepsTheOldFiles) {
    Fixture f;
    expectPrepared(f.context());
    const std::string before = readRaw(f.caseDir / "DAT1.DAT");
    writeLines(f.project / "OPAQUE.LIB",
               {"3\tBrick\t0.600\t0.23\t1700", "8\tGypsum\t0.22\t0.30\t900"});
    writeLines(f.caseDir / "ADVCONN.INP", {"1 - 2\t9\t9"});
    const zomar::runner::PrepareResult refused = prepareCase(f.context());
    EXPECT_NE(refused.refusalMessage().find(
                  "WALLS.LIB, line 3, wall 1 (Outer), layer 2, material: material 6 is not "
                  "in OPAQUE.LIB"),
              std::string::npos)
        << refused.refusalMessage();
    // No file of the case was rewritten, not even DAT1.DAT, which does not
    // depend on the materials.
    EXPECT_EQ(readRaw(f.caseDir / "DAT1.DAT"), before);
}

// The views' geometry is the prepared DAT1.DAT under the same name: for a
// case that the preparation accepts, the same bytes (the leakage of the
// south wall, 0.5, in columns 68-77 of its dimension line, and the editor's
// default of 1 for the screen, which gives none), so a view after a run
// leaves the chain's file as it was. It writes no other file and deletes
// none.
TEST(PreparedFiles, GeometryForTheViewsIsThePreparedGeometry) {
    Fixture f;
    zomar::runner::writeGeometryForView(f.context());
    const std::string view = readRaw(f.caseDir / "DAT1.DAT");
    EXPECT_NE(view.find("\r\n   4.00   2.50   0.80   1.00   2.00   3.00 1.00 1.00 0.70 0.40 0.00"
                        "    0.5000\r\n"),
              std::string::npos)
        << view;
    EXPECT_NE(view.find("\r\n   4.00   0.50   0.00   0.00   0.00   0.00 0.00 0.00 0.60 0.10 0.00"
                        "    1.0000\r\n"),
              std::string::npos)
        << view;
    for (const char* name : {"DAT2.DAT", "DAT3.DAT", "DAT4.DAT"})
        EXPECT_FALSE(fs::exists(f.caseDir / name)) << name;
    EXPECT_TRUE(fs::exists(f.caseDir / "FORCEVEN.INP"));

    fs::remove(f.caseDir / "DAT1.DAT");
    expectPrepared(f.context());
    EXPECT_EQ(readRaw(f.caseDir / "DAT1.DAT"), view);
}

TEST(PreparedFiles, ZoneNumbersWithAGapKeepTheUnusedZone) {
    TempDir tmp("gap");
    fs::path project = tmp.path / "p", caseDir = project / "c";
    writeLines(project / "WALLS.LIB", {"1\tW", "\t6\t100"});
    writeLines(project / "OPAQUE.LIB", {"6\tWool\t0.04\t0.24\t50"});
    std::vector<std::string> s = element("A", {"0", "90", "0", "0", "0", "0", "0", "1", "3", "2",
                                               "", "", "", "", "1", "70", "70", "90", "90"});
    std::vector<std::string> b = element("B", {"0", "90", "0", "0", "0", "0", "0", "3", "3", "2",
                                               "", "", "", "", "1", "70", "70", "90", "90"});
    s.insert(s.end(), b.begin(), b.end());
    writeLines(caseDir / "SURFACE.INP", s);
    writeLines(caseDir / "FLUIDS.INP", {"3\t2"});
    writeSite(caseDir);
    expectPrepared({project, caseDir, "Gap", "2"});
    std::vector<std::string> dat1 = platform::splitLines(readRaw(caseDir / "DAT1.DAT"));
    // Zones 1 to 3, zone 2 unused: three fluid lines, three pair lines.
    ASSERT_GE(dat1.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(dat1.begin() + 1, dat1.begin() + 8),
              (std::vector<std::string>{"   3.00   2.00", "   1.00", "   1.00", "   2.00",
                                        "   0.00   0.00", "   0.00   0.00", "   0.00   0.00"}));
    // DAT4: a block for air zones 1 and 2 (two capacities and the outdoors
    // for zone 1, one and the outdoors for zone 2), nothing for water zone 3.
    std::string dat4 = readRaw(caseDir / "DAT4.DAT");
    EXPECT_TRUE(
        dat4.ends_with("     -1.00\r\n      0.00\r\n        0.\r\n        0.\r\n        0.\r\n"
                       "     -1.00\r\n      0.00\r\n        0.\r\n        0.\r\n"));
}

// Input beyond a table of the data model, an input that cannot be read and
// a missing input the preparation needs: each is refused with a message that
// names the file, the item and the limit, and no prepared file is written.
TEST(PreparedFiles, AnAdvectionConnectionBeyondWhatTheThermalProgramSolvesIsRefused) {
    // Each value within what the geometry file's field holds (0 to 9999.99),
    // and the area times the square root of the distance, to which the
    // connection's conductance is proportional, at most 7500: 3750 m2 at 4 m,
    // 750 m2 at 100 m, 75 m2 at the longest distance.
    const std::string widest =
        " is more than the thermal program solves at a distance of 4 m: the air flows of zones "
        "joined this wide do not converge. The area times the square root of the distance must "
        "be at most 7500, so at this distance the area must be from 0 to 3750 m2 (zones joined "
        "wider are one volume in effect: make them one zone)";
    struct Case {
        const char* distance;
        const char* area;
        std::vector<std::string> refusals;  // none: prepared
    } cases[] = {
        {"0", "0", {}},
        {"4.0", "150", {}},
        {"4.0", "1000", {}},
        {"500", "1.8", {}},
        {"100", "100", {}},
        {"100", "200", {}},
        {"9999.99", "75", {}},
        {"0", "9999.99", {}},  // no height, no conductance
        {"4", "3750", {}},
        {"4", "3750.01", {"ADVCONN.INP, line 1, area of zones 1 - 2: \"3750.01\"" + widest}},
        {"100",
         "750.01",
         {"ADVCONN.INP, line 1, area of zones 1 - 2: \"750.01\" is more than the thermal program "
          "solves at a distance of 100 m: the air flows of zones joined this wide do not "
          "converge. The area times the square root of the distance must be at most 7500, so at "
          "this distance the area must be from 0 to 750 m2"}},
        {"9999.99", "9999.99", {"area of zones 1 - 2: \"9999.99\" is more than"}},
        // Each field's own range, whatever the other's value.
        {"-1",
         "1.6",
         {"ADVCONN.INP, line 1, distance of zones 1 - 2: \"-1\" is not a number from 0 to "
          "9999.99"}},
        {"1000000",
         "1000000",
         {"distance of zones 1 - 2: \"1000000\" is not a number from 0 to 9999.99",
          "area of zones 1 - 2: \"1000000\" is not a number from 0 to 9999.99"}},
        {"2.5", "10000", {"area of zones 1 - 2: \"10000\" is not a number from 0 to 9999.99"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        writeLines(f.caseDir / "ADVCONN.INP",
                   {std::string("1 - 2\t") + c.distance + "\t" + c.area});
        const zomar::runner::PrepareResult r = prepareCase(f.context());
        const std::string what = std::string(c.distance) + " m, " + c.area + " m2";
        EXPECT_EQ(r.prepared(), c.refusals.empty()) << what << ": " << r.refusalMessage();
        for (const std::string& part : c.refusals)
            EXPECT_NE(r.refusalMessage().find(part), std::string::npos)
                << what << ": " << r.refusalMessage();
        for (const char* dat : {"DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"})
            EXPECT_EQ(fs::exists(f.caseDir / dat), c.refusals.empty()) << what << ": " << dat;
    }
}

TEST(PreparedFiles, InputBeyondTheTablesOrUnreadableIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(const Fixture&)> change;
        std::vector<std::string> message;  // parts the message holds
    };
    auto wallOf21Layers = [](const Fixture& f) {
        std::vector<std::string> lines{"1\tOuter"};
        for (int k = 0; k < 21; ++k) lines.push_back("\t3\t10");
        writeLines(f.project / "WALLS.LIB", lines);
    };
    auto elements101 = [](const Fixture& f) {
        std::vector<std::string> s;
        for (int e = 1; e <= 101; ++e) {
            std::vector<std::string> one =
                element("E" + std::to_string(e), {"0", "90", "0", "0", "0", "0", "0", "1", "3", "2",
                                                  "", "", "", "", "3", "70", "70", "90", "90"});
            s.insert(s.end(), one.begin(), one.end());
        }
        writeLines(f.caseDir / "SURFACE.INP", s);
    };
    const std::vector<Case> cases{
        {"a wall of 21 layers",
         wallOf21Layers,
         {"WALLS.LIB, line 22", "layer 21 of wall 1", "at most 20 layers"}},
        {"101 elements",
         elements101,
         {"SURFACE.INP, line 3001", "element 101 (E101)", "at most 100 elements"}},
        {"a wall number above 100",
         [](const Fixture& f) { writeLines(f.project / "WALLS.LIB", {"101\tBig", "\t3\t10"}); },
         {"WALLS.LIB, line 1", "wall number 101", "1 to 100"}},
        {"a fluid of zone 9",
         [](const Fixture& f) { writeLines(f.caseDir / "FLUIDS.INP", {"1\t1", "9\t2"}); },
         {"FLUIDS.INP, line 2", "zone 9", "zones are 1 to 8"}},
        {"outputs of zone 0",
         [](const Fixture& f) {
             writeLines(f.caseDir / "OUTPUT.INP", {"2", "-1", "0", "0\t-1\t0\t0\t0\t0\t0\t0\t"});
         },
         {"OUTPUT.INP, line 4", "zone 0"}},
        {"13 curtain-schedule lines",
         [](const Fixture& f) {
             std::vector<std::string> l;
             for (int m = 1; m <= 13; ++m)
                 l.push_back(std::to_string(m) + "\t0\t" + std::string(24, '0'));
             writeLines(f.caseDir / "MISCHED.INP", l);
         },
         {"MISCHED.INP, line 13", "12 months"}},
        {"77 curtains",
         [](const Fixture& f) {
             std::vector<std::string> l;
             for (int c = 1; c <= 77; ++c) l.push_back(std::to_string(c) + "\tC\t20\t30\t0.1");
             writeLines(f.project / "MOVEINS.LIB", l);
         },
         {"MOVEINS.LIB, line 77", "at most 76 curtains"}},
        {"no SITE.INP",
         [](const Fixture& f) { fs::remove(f.caseDir / "SITE.INP"); },
         {"no SITE.INP"}},
        {"an OPAQUE.LIB that cannot be read",
         [](const Fixture& f) {
             fs::remove(f.project / "OPAQUE.LIB");
             fs::create_directories(f.project / "OPAQUE.LIB" / "in-the-way");
         },
         {"Cannot read", (fs::path("proj") / "OPAQUE.LIB").string()}},
        {"a SURFACE.INP that cannot be read",
         [](const Fixture& f) {
             fs::remove(f.caseDir / "SURFACE.INP");
             fs::create_directories(f.caseDir / "SURFACE.INP" / "in-the-way");
         },
         {"Cannot read", "SURFACE.INP"}},
        {"a material without density",
         [](const Fixture& f) {
             writeLines(f.project / "OPAQUE.LIB",
                        {"3\tBrick\t0.600\t0.23\t", "6\tWool\t0.04\t0.24\t50",
                         "8\tGypsum\t0.22\t0.30\t900"});
         },
         {"OPAQUE.LIB, line 1, material 3 (Brick), density: no value is given"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.change(f);
        const zomar::runner::PrepareResult r = prepareCase(f.context());
        EXPECT_FALSE(r.prepared()) << c.what << " was prepared";
        for (const std::string& part : c.message)
            EXPECT_NE(r.refusalMessage().find(part), std::string::npos)
                << c.what << ": " << r.refusalMessage();
        for (const char* dat : {"DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"})
            EXPECT_FALSE(fs::exists(f.caseDir / dat)) << c.what << ": " << dat;
    }
}

namespace {

// A case of one zone made of COUNT walls of 3 m x 2 m facing it, HOLES of
// them rectangles with a window in a hole, in project PROJECT.
void writeWalls(const fs::path& project, const fs::path& caseDir, int count, int holes) {
    writeLines(project / "WALLS.LIB", {"1\tW", "\t6\t100"});
    writeLines(project / "OPAQUE.LIB", {"6\tWool\t0.04\t0.24\t50"});
    writeLines(project / "WNDTP.LIB", {"1\tDouble\t2\tClear4\tNo\t12\tAir\tClear4\tNo\t"});
    std::vector<std::string> s;
    for (int e = 1; e <= count; ++e) {
        const bool hole = e <= holes;
        const std::vector<std::string> one = element("W" + std::to_string(e), {hole ? "2" : "0",
                                                                               "90",
                                                                               "0",
                                                                               "0",
                                                                               "0",
                                                                               "0",
                                                                               "0",
                                                                               "1",
                                                                               "3",
                                                                               "2",
                                                                               hole ? "0.5" : "",
                                                                               hole ? "0.5" : "",
                                                                               hole ? "1.5" : "",
                                                                               hole ? "1.5" : "",
                                                                               "1",
                                                                               "70",
                                                                               "70",
                                                                               "90",
                                                                               "90",
                                                                               "",
                                                                               "",
                                                                               "",
                                                                               "",
                                                                               "",
                                                                               "",
                                                                               "",
                                                                               hole ? "1" : "",
                                                                               "",
                                                                               "1"});
        s.insert(s.end(), one.begin(), one.end());
    }
    writeLines(caseDir / "SURFACE.INP", s);
    writeSite(caseDir);
}

}  // namespace

// The geometry program, the view factors and the thermal program take at
// most 27 surfaces facing one zone, and an element with a hole gives two: a
// case beyond is refused at the preparation, naming the zone and the count.
TEST(PreparedFiles, AZoneFacedByMoreSurfacesThanTheProgramsTakeIsRefused) {
    struct Case {
        int walls, holes;
        bool prepared;
    };
    for (const Case& c :
         {Case{27, 0, true}, Case{28, 0, false}, Case{27, 1, false}, Case{26, 1, true}}) {
        TempDir tmp("faces");
        const fs::path project = tmp.path / "p", caseDir = project / "c";
        writeWalls(project, caseDir, c.walls, c.holes);
        const zomar::runner::PrepareResult r = prepareCase({project, caseDir, "Faces", "2"});
        const int faces = c.walls + c.holes;
        EXPECT_EQ(r.prepared(), c.prepared) << faces << ": " << r.refusalMessage();
        if (!c.prepared) {
            EXPECT_NE(r.refusalMessage().find(
                          "SURFACE.INP, zone 1: " + std::to_string(faces) +
                          " element surfaces face the zone (an element with a hole gives two); "
                          "the calculation programs take at most 27"),
                      std::string::npos)
                << r.refusalMessage();
        }
    }
}

// A line of ADVCONN.INP for two zones of the case that share no element
// applies to no opening, as the advection editor sees it: the case is
// prepared without it, the pair gets 0 and 0 in DAT1.DAT, and the run says
// which line was left out.
TEST(PreparedFiles, AnAdvectionLineOfZonesThatShareNoElementIsLeftOutAndTold) {
    Fixture f;
    // The window now faces a zone 3 of its own; the flows of the file
    // still balance with the connections of three zones.
    std::vector<std::string> s = platform::splitLines(readRaw(f.caseDir / "SURFACE.INP"));
    ASSERT_EQ(s.at(98), "\t2");  // the window's back side
    s[98] = "\t3";
    writeLines(f.caseDir / "SURFACE.INP", s);
    writeLines(f.caseDir / "ADVCONN.INP", {"1 - 2\t2.5\t1.6", "1 - 3\t4\t2", "", "\t\t"});
    const zomar::runner::PrepareResult r = prepareCase(f.context());
    ASSERT_TRUE(r.prepared()) << r.refusalMessage();
    EXPECT_NE(std::find(r.notices.begin(), r.notices.end(),
                        "ADVCONN.INP, line 2, zones 1 - 3: the zones share no element, so the "
                        "connection is left out"),
              r.notices.end());
    // Three fluid lines, then the pairs 1-2, 1-3 and 2-3.
    const std::vector<std::string> dat1 = platform::splitLines(readRaw(f.caseDir / "DAT1.DAT"));
    ASSERT_GE(dat1.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(dat1.begin() + 5, dat1.begin() + 8),
              (std::vector<std::string>{"   2.50   1.60", "   0.00   0.00", "   0.00   0.00"}));
}

// The climate file is looked for where the thermal program looks for it: a
// path as written, or a name alone in the case folder, in any letter case.
// One that is not there, a folder in its place, or a file the user cannot
// read is refused before any program; the thermal program would stop on
// each after five others had run.
TEST(PreparedFiles, TheClimateFileMustBeThereAndReadable) {
    auto climateLine = [](const Fixture& f, const std::string& named) {
        std::vector<std::string> site = platform::splitLines(readRaw(f.caseDir / "SITE.INP"));
        site.at(4) = named;
        writeLines(f.caseDir / "SITE.INP", site);
    };
    {
        Fixture f;  // its path holds blanks and is written whole
        expectPrepared(f.context());
        fs::copy_file(f.climate, f.caseDir / "quorlin.CLI");
        climateLine(f, "Quorlin.cli");
        expectPrepared(f.context());
        EXPECT_EQ(platform::splitLines(readRaw(f.caseDir / "DAT4.DAT")).at(1), "Quorlin.cli");
    }
    struct Case {
        const char* what;
        std::function<std::string(const Fixture&)> make;  // the path named, as the refusal shows it
        const char* problem;
    };
    const std::vector<Case> cases{
        {"a missing file",
         [&](const Fixture& f) {
             climateLine(f, "nowhere.cli");
             return (f.caseDir / "nowhere.cli").string();
         },
         " does not exist"},
        {"a blank put into the name",
         [&](const Fixture& f) {
             const std::string blank =
                 (f.tmp.path / "climate dir" / "Quorlin long  name.cli").string();
             climateLine(f, blank);
             return blank;
         },
         " does not exist"},
        {"a folder in its place",
         [&](const Fixture& f) {
             fs::create_directories(f.caseDir / "folder.cli");
             climateLine(f, "folder.cli");
             return (f.caseDir / "folder.cli").string();
         },
         " is not a regular file"},
    };
    for (const Case& c : cases) {
        Fixture f;
        const std::string path = c.make(f);
        const zomar::runner::PrepareResult r = prepareCase(f.context());
        EXPECT_NE(r.refusalMessage().find("SITE.INP, line 5, climate file: the climate file " +
                                          path + c.problem),
                  std::string::npos)
            << c.what << ": " << r.refusalMessage();
        EXPECT_FALSE(fs::exists(f.caseDir / "DAT1.DAT")) << c.what;
    }
    // A file the user may not read, as a normal user sees it.
    Fixture f;
    platform::testing::giveToNormalUser(f.tmp.path);
    fs::permissions(f.climate, fs::perms::none);
    const platform::testing::ChildReport child = platform::testing::runAsNormalUser(
        [&] { return prepareCase(f.context()).refusalMessage(); });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_NE(child.text.find("SITE.INP, line 5, climate file: the climate file " +
                              f.climate.string() + " cannot be read"),
              std::string::npos)
        << child.text;
}

// A library the case needs is said to be missing only when it is: one that
// is there but empty is said to be empty, and one the user may not read (as
// a normal user sees it) cannot be read; each is said first, once, before
// the entries it lacks.
TEST(PreparedFiles, ALibraryIsToldMissingEmptyOrUnreadableAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const Fixture&)> change;
        std::string first;  // the first refusal ("PROJECT": the project folder)
    };
    const std::vector<Case> cases{
        {"no WALLS.LIB", [](const Fixture& f) { fs::remove(f.project / "WALLS.LIB"); },
         "WALLS.LIB, the project's library of wall types that the elements name, is missing: "
         "PROJECT/WALLS.LIB"},
        {"a WALLS.LIB of blank lines",
         [](const Fixture& f) { writeLines(f.project / "WALLS.LIB", {"", ""}); },
         "WALLS.LIB, the project's library of wall types that the elements name, is empty: "
         "PROJECT/WALLS.LIB"},
        {"an empty MOVEINS.LIB", [](const Fixture& f) { writeRaw(f.project / "MOVEINS.LIB", ""); },
         "MOVEINS.LIB, the project's library of curtains that the windows name, is empty: "
         "PROJECT/MOVEINS.LIB"},
        {"no WNDTP.LIB", [](const Fixture& f) { fs::remove(f.project / "WNDTP.LIB"); },
         "WNDTP.LIB, the project's library of window types that the elements name, is missing: "
         "PROJECT/Wndtp.lib"},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.change(f);
        const zomar::runner::PrepareResult r = prepareCase(f.context());
        std::string first = c.first;
        first.replace(first.find("PROJECT"), 7, f.project.string());
        ASSERT_FALSE(r.refusals.empty()) << c.what;
        EXPECT_EQ(r.refusals.front(), first) << c.what << ": " << r.refusalMessage();
        EXPECT_EQ(std::count_if(r.refusals.begin(), r.refusals.end(),
                                [](const std::string& t) {
                                    return t.find(", the project's") != std::string::npos;
                                }),
                  1)
            << c.what;
    }
    // A WALLS.LIB the user may not read is not a missing one.
    Fixture f;
    platform::testing::giveToNormalUser(f.tmp.path);
    fs::permissions(f.project / "WALLS.LIB", fs::perms::none);
    const platform::testing::ChildReport child = platform::testing::runAsNormalUser(
        [&] { return prepareCase(f.context()).refusalMessage(); });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_NE(child.text.find("Cannot read " + (f.project / "WALLS.LIB").string()),
              std::string::npos)
        << child.text;
    EXPECT_EQ(child.text.find("is missing"), std::string::npos) << child.text;
}

// Under a decimal comma the rule for a file cut inside its last line reads
// the numbers as it does under a point: "0.1" may be a cut "0.12", "0.12"
// has the four characters the curtain editor takes.
TEST(PreparedFiles, ACutLastLineIsJudgedTheSameUnderADecimalComma) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
        std::optional<testlocale::CommaLocale> locale;
        if (comma) {
            locale.emplace();
            ASSERT_TRUE(locale->ready()) << locale->problem();
        }
        Fixture f;
        writeRaw(f.project / "MOVEINS.LIB", "1\tCurtain\t20\t30\t0.1");
        const zomar::runner::PrepareResult cut = prepareCase(f.context());
        ASSERT_FALSE(cut.refusals.empty());
        EXPECT_EQ(cut.refusals.front(),
                  "MOVEINS.LIB, line 1, curtain 1 (Curtain), R-value: the file ends inside this "
                  "line, without its line end, at \"0.1\", which the curtain editor may have "
                  "written longer: the file seems cut short here, and the curtains after the cut "
                  "lost (a whole file ends its last line with a line end)");
        writeRaw(f.project / "MOVEINS.LIB", "1\tCurtain\t20\t30\t0.12");
        expectPrepared(f.context());
    }
}
