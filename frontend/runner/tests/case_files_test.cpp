// Edge cases of the prepared files, on the case model directly.
#include "frontend/runner/case_files.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zomar::runner;
using zomar::CaseModel;

namespace {

using Fields = std::vector<std::pair<int, std::string>>;

// An empty case model with the headline TEXT.
std::unique_ptr<CaseModel> model(const std::string& text = "T") {
    auto m = std::make_unique<CaseModel>();
    m->caseText = text;
    return m;
}

// The zones 1..N of M with their fluids.
void setZones(CaseModel& m, const std::vector<std::string>& fluids) {
    m.volumes.count = static_cast<int>(fluids.size());
    for (size_t i = 0; i < fluids.size(); ++i) {
        m.fluids[i + 1][1] = std::to_string(i + 1);
        m.fluids[i + 1][2] = fluids[i];
    }
}

// Replaces the elements of M by one element (or appends one with APPEND).
void setElement(CaseModel& m, const std::string& name, const Fields& values, bool append = false) {
    if (!append) m.elements.ElementCount = 0;
    const int slot = ++m.elements.ElementCount;
    m.elements.ElementNames[static_cast<size_t>(slot)] = name;
    auto& f = m.elements.ElementData[static_cast<size_t>(slot)];
    f.fill("");
    f[1] = "0";
    for (const auto& [k, v] : values) f[static_cast<size_t>(k)] = v;
}

struct Layer {
    std::string material, mm;
};
// Wall NUMBER of the wall library; an empty name leaves the number free.
void setWall(CaseModel& m, int number, const std::string& name, const std::vector<Layer>& layers) {
    m.walls.NumWalls = std::max(m.walls.NumWalls, number);
    m.walls.WallNames[static_cast<size_t>(number)] = name;
    m.walls.WallLayerCount[static_cast<size_t>(number)] = static_cast<int>(layers.size());
    for (size_t k = 0; k < layers.size(); ++k)
        m.walls.WallLayers[static_cast<size_t>(number)][k + 1] = {layers[k].material, layers[k].mm};
}

void addMaterial(CaseModel& m, const std::vector<std::string>& row) {
    auto& c = m.opaque.cell[static_cast<size_t>(++m.opaque.NumOpaqueLib)];
    for (size_t i = 0; i < row.size(); ++i) c[i + 1] = row[i];
}

}  // namespace

TEST(GeometryFile, ZonesAndPairs) {
    auto mp = model();
    CaseModel& m = *mp;
    // No zones and no elements: two lines only.
    EXPECT_EQ(geometryLines(m), (std::vector<std::string>{"T", "   0.00   0.00"}));
    // One zone: one fluid line, no pair line.
    setZones(m, {"1"});
    EXPECT_EQ(geometryLines(m), (std::vector<std::string>{"T", "   1.00   0.00", "   1.00"}));
    // Three zones, a connection only between 1 and 3.
    setZones(m, {"1", "2", "1"});
    m.advConn.count = 1;
    m.advConn.row[1] = {"", "1 - 3", "4", "2.5"};
    EXPECT_EQ(geometryLines(m),
              (std::vector<std::string>{"T", "   3.00   0.00", "   1.00", "   2.00", "   1.00",
                                        "   0.00   0.00", "   4.00   2.50", "   0.00   0.00"}));
    m.volumes.count = 9;
    EXPECT_THROW(geometryLines(m), CaseDataError);
}

TEST(GeometryFile, ElementRecords) {
    auto mp = model();
    CaseModel& m = *mp;
    setZones(m, {"1"});
    struct Case {
        const char* what;
        std::string name;
        Fields data;
        std::vector<std::string> lines;  // the element's lines
    };
    const std::vector<Case> cases{
        {"ground floor and wall 100",
         "Floor",
         {{2, "180"},
          {7, "-1"},
          {8, "1"},
          {9, "3"},
          {10, "4"},
          {15, "100"},
          {16, "70"},
          {17, "70"},
          {18, "90"},
          {19, "90"},
          {29, "0"}},
         {"Floor           1.00    180.00      0.00      0.00      0.00      0.00-1.00 1.00",
          "   3.00   4.00   0.00   0.00   0.00   0.00 1.00100.0 0.70 0.70 0.00    0.0000",
          " .9  .9"}},
        {"window with curtain",
         "WindowWithLongName",
         {{2, "90"}, {7, "0"}, {8, "1"}, {9, "1"}, {10, "1"}, {20, "2"}, {21, "1"}, {29, "1"}},
         {"WindowWith      1.00     90.00      0.00      0.00      0.00      0.00 0.00 1.00",
          "   1.00   1.00   0.00   0.00   0.00   0.00 6.00 1.00 0.00 0.00 1.00    1.0000", "2"}},
        {"triangle uses A, B, C",
         "Gable",
         {{1, "1"},
          {2, "90"},
          {7, "0"},
          {8, "1"},
          {9, "4"},
          {10, "2"},
          {11, "1.5"},
          {12, "9"},
          {15, "1"},
          {16, "70"},
          {17, "70"},
          {18, "90"},
          {19, "90"}},
         {"Gable           2.00     90.00      0.00      0.00      0.00      0.00 0.00 1.00",
          "   4.00   2.00   1.50   0.00   0.00   0.00 1.00 1.00 0.70 0.70 0.00    0.0000",
          " .9  .9"}},
        {"hole with a wall",
         "Door",
         {{1, "2"},   {2, "90"}, {7, "1"},   {8, "1"},   {9, "4"},   {10, "2.5"}, {11, "0.1"},
          {12, "1"},  {13, "2"}, {14, "2"},  {15, "1"},  {16, "50"}, {17, "50"},  {18, "90"},
          {19, "90"}, {22, "2"}, {23, "20"}, {24, "30"}, {25, "80"}, {26, "85"}},
         {"Door            3.00     90.00      0.00      0.00      0.00      0.00 1.00 1.00",
          "   4.00   2.50   0.10   1.00   2.00   2.00 1.00 1.00 0.50 0.50 0.00    0.0000",
          " .9  .9", " 1.00 2.00 0.20 0.30 0.00", " .8  .85"}},
    };
    for (const Case& c : cases) {
        setElement(m, c.name, c.data);
        std::vector<std::string> lines = geometryLines(m);
        lines.erase(lines.begin(), lines.begin() + 3);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
    // A record the element editor cannot make: no construction in its main part.
    setElement(m, "Bad", {{7, "0"}, {8, "1"}});
    EXPECT_THROW(geometryLines(m), CaseDataError);
    // Shape codes are stored as 0 to 4 (written plus one): the message says so.
    setElement(m, "Odd", {{1, "5"}, {7, "0"}, {8, "1"}, {15, "1"}});
    try {
        geometryLines(m);
        FAIL() << "a shape code 5 was written";
    } catch (const CaseDataError& e) {
        EXPECT_STREQ(e.what(),
                     "The shape code of element 1 (Odd) is \"5\"; shape codes are 0 to 4");
    }
}

TEST(WallFile, LibraryCases) {
    auto mp = model();
    CaseModel& m = *mp;
    EXPECT_EQ(wallLines(m), (std::vector<std::string>{"T", "        0."}));  // no WALLS.LIB
    addMaterial(m, {"6", "Wool", "0.037", "0.23", "20"});
    addMaterial(m, {"2", "Brick", "0.6", "0.23", "1700"});
    // Walls 1 and 3 (2 free); wall 1 uses material 2 twice.
    setWall(m, 1, "A", {{"2", "125"}, {"2", "10"}});
    setWall(m, 3, "C", {{"6", "50"}});
    std::vector<std::string> lines = wallLines(m);
    std::vector<std::string> expected{"T",
                                      "        3.",
                                      "        2.",
                                      "    12.500        2.",
                                      "Brick     ",
                                      "0.6 0.23 1700",
                                      "     1.000        2.",  // second use: no description
                                      "       10.",
                                      "    10.000        6.",
                                      "Mineral wo",
                                      "0.04 0.24 50"};
    for (int k = 0; k < 9; ++k) expected.push_back("    10.000        6.");
    expected.insert(expected.end(),
                    {"        1.", "     5.000        6."});  // 6 described by the placeholder
    EXPECT_EQ(lines, expected);
    // A material that OPAQUE.LIB does not hold stops the file.
    m.walls = zomar::WallsLib{};
    setWall(m, 1, "A", {{"9", "100"}});
    try {
        wallLines(m);
        FAIL();
    } catch (const CaseDataError& e) {
        EXPECT_STREQ(e.what(), "Wall 1 (A) uses material 9, which is not in OPAQUE.LIB");
    }
    setWall(m, 1, "A", {{"201", "100"}});
    EXPECT_THROW(wallLines(m), CaseDataError);
    // A material without density or specific heat would stop the wall
    // program, whose message cannot help: refused here, naming it.
    struct Missing {
        std::vector<std::string> row;
        const char* message;
    };
    for (const Missing& c :
         {Missing{{"4", "Foam", "0.03", "", "30"},
                  "Material 4 (Foam) of OPAQUE.LIB has no specific heat (used by Wall 1 (A))"},
          Missing{{"4", "Foam", "0.03", "0.4", "0"},
                  "Material 4 (Foam) of OPAQUE.LIB has no density (used by Wall 1 (A))"}}) {
        m.opaque.NumOpaqueLib = 0;
        addMaterial(m, c.row);
        setWall(m, 1, "A", {{"4", "100"}});
        try {
            wallLines(m);
            FAIL() << c.message;
        } catch (const CaseDataError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The built-in air space may have 0 for both, but its line still holds
    // three numbers.
    m.opaque.NumOpaqueLib = 0;
    addMaterial(m, {"7", "Air space", "0.025", "0", "0"});
    setWall(m, 1, "A", {{"7", "20"}});
    EXPECT_EQ(wallLines(m).back(), "0.025 0 0");
    m.opaque.cell[1][5] = "";
    EXPECT_THROW(wallLines(m), CaseDataError);
}

TEST(SiteFile, CurtainScheduleCases) {
    auto mp = model();
    CaseModel& m = *mp;
    m.site = {"",   "57",   "-12.5", "15", "0", "c.cli", "2007", "11",
              "15", "2008", "2",     "10", "0", "0",     "-1000"};
    setElement(m, "W", {{20, "1"}});  // a window without a curtain
    std::vector<std::string> nine{"T",          "     0.000", "    57.000   -12.500    15.000",
                                  "  2007.000", "    11.000", "    15.000",
                                  "  2008.000", "     2.000", "    10.000"};
    EXPECT_EQ(siteLines(m), nine);
    // A curtain key without a window does not count.
    setElement(m, "W", {{15, "1"}, {21, "1"}});
    EXPECT_EQ(siteLines(m).size(), 9u);
    // With a curtain: months 11, 12, 1, 2; a first year after the last gives no block.
    setElement(m, "W", {{20, "1"}, {21, "1"}});
    for (int mon = 1; mon <= 12; ++mon)
        m.curtainSchedule[static_cast<size_t>(mon)] = {"", "1", std::string(24, '0')};
    EXPECT_EQ(siteLines(m).size(), 13u);
    m.site[6] = "2009";
    EXPECT_EQ(siteLines(m).size(), 9u);
    m.site[6] = "2008";
    m.site[7] = "1";
    m.curtainSchedule[1] = {"", "3", ""};
    EXPECT_THROW(siteLines(m), CaseDataError);
}

TEST(ThermalLoadFile, HeadLinesOutputsAndCurtains) {
    auto mp = model();
    CaseModel& m = *mp;
    setZones(m, {"1", "2", "1"});  // zone 2 is water: no block
    m.site = {"", "57\t 0\t 2\t", "", "", "", "c.cli", "", "", "", "", "", "", "1", "0", "-1000"};
    m.genPars = {"", "Y", "20", "1.87", "", "", "20", "Y"};
    // No OUTPUT.INP.
    std::vector<std::string> l = thermalLoadLines(m, "2");
    EXPECT_EQ(l[0], "2 1 0 -1000 0");  // wind off: terrain 0 whatever the index
    EXPECT_EQ(l[3], "0");
    EXPECT_EQ(l[6], "1.87 11.0 -1 .2");
    EXPECT_EQ(l[7], "      0      0");
    EXPECT_EQ(l[8], "000000000");
    // Hourly zone loads for three zones, zone 2 asking for nothing; comfort
    // flag of zone 2 without the surface-temperature table: no comfort zone.
    m.outputHeader = {"", "2", "-1", "0"};
    m.outputFlags[1] = {"", "-1", "0", "0", "-1", "0", "-1", "0"};
    m.outputFlags[2] = {"", "0", "0", "0", "0", "0", "0", "-1"};
    m.outputFlags[3] = {"", "0", "-1", "0", "0", "0", "0", "0"};
    l = thermalLoadLines(m, "2");
    EXPECT_EQ(std::vector<std::string>(l.begin() + 7, l.begin() + 12),
              (std::vector<std::string>{"     1    -3", "146", "0", "2", "000000000"}));
    // Forced ventilation: air zones 1 and 3; zone 2 (water) has none.
    const std::vector<std::array<std::string, 4>> vent{{"", "1", "2", "50"}, {"", "1", "3", "0"},
                                                       {"", "0", "1", "0"},  {"", "2", "3", "5"},
                                                       {"", "0", "2", "0"},  {"", "0", "3", "20"}};
    m.forcedVent.count = static_cast<int>(vent.size());
    for (size_t r = 0; r < vent.size(); ++r) m.forcedVent.row[r + 1] = vent[r];
    // Two curtain types: main 3 and hole 5 of a rectangle with a hole.
    const std::vector<std::array<std::string, 4>> curtains{
        {"1", "10", "20", "0.1"}, {"3", "30", "40", "0.3"}, {"5", "50", "60", "0.5"}};
    m.moveIns.NumMoveInsLib = static_cast<int>(curtains.size());
    for (size_t r = 0; r < curtains.size(); ++r) {
        m.moveIns.number[r + 1] = curtains[r][0];
        m.moveIns.cell[r + 1] = {"", curtains[r][1], curtains[r][2], curtains[r][3]};
    }
    setElement(m, "E", {{1, "2"}, {20, "1"}, {21, "3"}, {27, "2"}, {28, "5"}});
    l = thermalLoadLines(m, "2");
    std::vector<std::string> tail(l.end() - 11, l.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"     -1.00", "      0.00", "      -50.", "        0.",
                                        "        0.",  // zone 1: 1->2, 1->3, 0->1
                                        "     -1.00", "      0.00", "       20.",  // zone 3: 0->3
                                        "        2.", ".4 0.3 .3 ",
                                        ".6 0.5 .5 "}));  // main curtain 3, then hole curtain 5
    // The same curtain twice: switch 0 and one line.
    setElement(m, "E", {{20, "1"}, {21, "3"}});
    setElement(m, "F", {{20, "1"}, {21, "3"}}, true);
    l = thermalLoadLines(m, "2");
    EXPECT_EQ(std::vector<std::string>(l.end() - 2, l.end()),
              (std::vector<std::string>{"        0.", ".4 0.3 .3 "}));
    // No curtain: the file ends with the last zone's block.
    setElement(m, "E", {{20, "1"}});
    EXPECT_EQ(thermalLoadLines(m, "2").back(), "       20.");
    // A curtain that the library does not hold.
    setElement(m, "E", {{20, "1"}, {21, "9"}});
    EXPECT_THROW(thermalLoadLines(m, "2"), CaseDataError);
}

TEST(ScheduleSection, FromTheOperationScheduleFile) {
    auto mp = model("");
    CaseModel& m = *mp;
    setZones(m, {"1", "1"});
    m.site[6] = "2003";
    // Schedule 1 of HVAC_Cal.Inp: zone 1 monthly (January to February),
    // zone 2 daily; the selected schedule 0 means schedule 1.
    std::vector<std::string> h{"0\t1\t85\t0\t", "loads.txt\t", " 1\t 0\t 2", "Office"};
    auto rows = [&](const std::string& heatSet, const std::string& opening) {
        h.push_back("24");
        for (int r = 1; r <= 24; ++r)
            h.push_back(std::to_string(r) + "\t" + std::to_string(r) + "\t1000\t" + heatSet +
                        "\t\t\t\t\t\t\t" + opening + "\t");
    };
    h.insert(h.end(), {" 2\t1E+20\t1E+20", "1", "1\t2"});
    rows("", "50");
    h.insert(h.end(), {" 1\t1E+20\t1E+20", "1", "1/1\t31/12"});
    rows("21", "");
    for (int z = 3; z <= 8; ++z) {
        h.insert(h.end(), {" 0\t1E+20\t1E+20", "2", "1/1\t30/6"});
        rows("", "");
        h.push_back("1/7\t31/12");
        rows("", "");
    }
    for (int s = 2; s <= 4; ++s) {
        h.push_back("Default_schedule-" + std::to_string(s));
        for (int z = 1; z <= 8; ++z) {
            h.insert(h.end(), {" 0\t1E+20\t1E+20", "2", "1/1\t30/6"});
            rows("", "");
            h.push_back("1/7\t31/12");
            rows("", "");
        }
    }
    m.hvacLines = h;
    std::vector<std::string> l = scheduleSectionLines(m);
    ASSERT_EQ(l.size(), 3u + 2 * (2 + 2 + 24));
    EXPECT_EQ(l[0], " 0\t 1\t 85\t 0\t");
    EXPECT_EQ(l[1], "loads.txt");
    EXPECT_EQ(l[2], "Office");
    EXPECT_EQ(l[3], " 1\t1E+20\t1E+20");  // monthly periods are written as date periods
    EXPECT_EQ(l[4], "1");
    EXPECT_EQ(l[5], "01\t1\t29\t2");  // February ends on day 29 in every year
    EXPECT_EQ(l[6], "24");
    std::string first =
        "1\t1\t1000\t-1E+20\t1E+20\t1E+20\t0\t0\t0\t0\t50\t\t";  // empty heating set point
    for (int c = 10; c <= 35; ++c) first += "0\t\t";
    first += "0\t";
    EXPECT_EQ(l[7], first);  // the pair 1-2 in column 9, the rest "0"
    EXPECT_EQ(l[31], "1\t1E+20\t1E+20");
    EXPECT_EQ(l[33], "1\t1\t31\t12");  // "1/1" and "31/12" cut at their "/"
    EXPECT_EQ(l[35].substr(0, 23), "1\t1\t1000\t21\t1E+20\t1E+20");
    // A file that ends early is refused, naming what is missing.
    m.hvacLines = std::vector<std::string>(h.begin(), h.begin() + 40);
    EXPECT_THROW(scheduleSectionLines(m), CaseDataError);
    // A row count beyond any file is told as the number it stands for.
    std::vector<std::string> huge = h;
    huge[7] = "1e30";
    m.hvacLines = huge;
    try {
        scheduleSectionLines(m);
        FAIL() << "a period of 1e30 hour rows was read";
    } catch (const CaseDataError& e) {
        EXPECT_STREQ(e.what(),
                     "HVAC_Cal.Inp, line 8, the number of the hour rows of period 1 of volume 1 of "
                     "schedule 1: \"1e30\" is not a whole number from 0 to 24");
    }
}
