/*
 * Pins down how zone lists, connection lists and the tables of a case's input files are filled, by
 * comparing them with literal values. The zones come from the element sides and the connections
 * from the zones, and the forced ventilation table takes its rows from the connections before its
 * file supplies values, so the tests build in that order. The file tests work in the fixture's
 * directory dir_: most first read with no file there, to show the defaults or the caller's
 * untouched values, and then write files whose odd lines show what counts. Lists and tables count
 * from 1, hence the empty string that opens the expected arrays.
 */
#include "frontend/model/case_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

using namespace zomar;

// The count is raised before the write, so the first pair lands in slot 1, front at index 1 and
// back at index 2: {{"3", "0"}} gives count 1, side[1][1] "3" and side[1][2] "0". The length is
// not checked, so PAIRS must fit the slots of ElementSides.
ElementSides sidesOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
    ElementSides s;
    for (const auto& [front, back] : pairs) {
        ++s.count;
        s.side[s.count][1] = front;
        s.side[s.count][2] = back;
    }
    return s;
}

// Copies the slots up to the count only, so one vector comparison checks the count and the texts
// together and ignores whatever lies above the count.
std::vector<std::string> zones(const VolumeList& v) {
    std::vector<std::string> out;
    for (int k = 1; k <= v.count; ++k) out.push_back(v.zone[k]);
    return out;
}

std::vector<std::string> items(const ConnectionList& c) {
    std::vector<std::string> out;
    for (int k = 1; k <= c.count; ++k) out.push_back(c.item[k]);
    return out;
}

using Strings = std::vector<std::string>;

// The highest zone number on either side sets the length and gaps are filled: zones 1 and 3 give
// 1, 2, 3. Outdoor "0", ground "-1" and an empty side add no zone. A number above eight cuts the
// list at eight, and the builder answers false.
TEST(VolumeListBuilder, ZonesRunFromOneToTheHighestNamed) {
    struct Case {
        const char* what;
        ElementSides sides;
        Strings zones;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"zones 1 and 3 only",
         sidesOf({{"1", "0"}, {"3", "-1"}, {"-1", "1"}}),
         {"1", "2", "3"},
         true},
        {"outdoor and ground only", sidesOf({{"0", "-1"}, {"-1", "0"}}), {}, true},
        {"no elements", sidesOf({}), {}, true},
        {"back side counts too", sidesOf({{"0", "2"}}), {"1", "2"}, true},
        {"empty sides are outdoor", sidesOf({{"", "1"}}), {"1"}, true},
        {"a zone beyond eight stops at eight",
         sidesOf({{"9", "1"}}),
         {"1", "2", "3", "4", "5", "6", "7", "8"},
         false},
    };
    for (const auto& c : cases) {
        VolumeList v;
        // A stale count: the cases without zones expect an empty list, so a builder that left the
        // old count in place would fail.
        v.count = 5;
        EXPECT_EQ(BuildVolumeList(v, c.sides), c.fits) << c.what;
        EXPECT_EQ(zones(v), c.zones) << c.what;
    }
}

// Each zone in turn gives its pairs with the higher zones and then its own link to outdoor air. Of
// three zones, zone 1 gives "1 -> 2", "1 -> 3", "0 -> 1", and zone 3, with no higher partner, only
// "0 -> 3".
TEST(ConnectionListBuilder, PairsAndOutdoorAirInInterleavedOrder) {
    VolumeList v;
    BuildVolumeList(v, sidesOf({{"3", "0"}}));
    ConnectionList c;
    BuildConnectionList(v, c, true);
    EXPECT_EQ(items(c), (Strings{"1 -> 2", "1 -> 3", "0 -> 1", "2 -> 3", "0 -> 2", "0 -> 3"}));
    // The list of six is built again in the same object: without outdoor air just the three pairs
    // remain, so a rebuild must replace the old count.
    BuildConnectionList(v, c, false);
    EXPECT_EQ(items(c), (Strings{"1 -> 2", "1 -> 3", "2 -> 3"}));

    // A single zone has no pairs, which leaves the outdoor link alone.
    BuildVolumeList(v, sidesOf({{"1", "0"}}));
    BuildConnectionList(v, c, true);
    EXPECT_EQ(items(c), (Strings{"0 -> 1"}));
}

// 28 pairs and 8 outdoor links make 36. Zone 1 fills places 1 to 8 (seven pairs, then its outdoor
// link) and zone 2 starts at 9. Zones 1 to 6 take 8 + 7 + 6 + 5 + 4 + 3 = 33 places, so "7 -> 8"
// is number 34.
TEST(ConnectionListBuilder, EightZonesGiveThirtySixConnections) {
    VolumeList v;
    BuildVolumeList(v, sidesOf({{"8", "0"}}));
    ConnectionList c;
    BuildConnectionList(v, c, true);
    ASSERT_EQ(c.count, 36);
    EXPECT_EQ(c.item[1], "1 -> 2");
    EXPECT_EQ(c.item[7], "1 -> 8");
    EXPECT_EQ(c.item[8], "0 -> 1");
    EXPECT_EQ(c.item[9], "2 -> 3");
    EXPECT_EQ(c.item[34], "7 -> 8");
    EXPECT_EQ(c.item[35], "0 -> 7");
    EXPECT_EQ(c.item[36], "0 -> 8");
}

class CaseFiles : public zomar::testing::TempDirTest {};

TEST_F(CaseFiles, AdvectionPairsComeFromSharedElementsAndTakeTheirValuesFromTheFile) {
    // Five elements give two rows. The second names the first one's pair in reverse and adds none,
    // the next two have outdoor or ground on one side, and the last has zone 3 on both sides.
    ElementSides sides = sidesOf({{"1", "2"}, {"2", "1"}, {"3", "0"}, {"-1", "3"}, {"3", "3"}});
    AdvConnTable t;
    // The rows come from the sides, so the table is complete even without the file; the file can
    // only replace the two "0" values of a row.
    EXPECT_EQ(ReadAdvConn(dir_, t, sides), ReadOutcome::Missing);
    ASSERT_EQ(t.count, 2);
    EXPECT_EQ(t.row[1][1], "1 - 2");
    EXPECT_EQ(t.row[1][2], "0");
    EXPECT_EQ(t.row[1][3], "0");
    EXPECT_EQ(t.row[2][1], "3 - 3") << "the same zone on both sides";

    // The file supplies values but no rows: five lines still leave two rows. Lines that match no
    // pair do not turn the outcome into Skipped.
    writeLines(dir_ / "ADVCONN.INP", {
                                         "2 - 1\t9\t9",   // reversed: names no pair
                                         "1-2\t3.5\t12",  // matches without blanks
                                         "3 - 3\t1\t2",
                                         "4 - 5\t7\t7",  // no such pair
                                         "\t\t",         // the editor's empty row
                                     });
    EXPECT_EQ(ReadAdvConn(dir_, t, sides), ReadOutcome::Read);
    ASSERT_EQ(t.count, 2);
    EXPECT_EQ(t.row[1][2], "3.5");
    EXPECT_EQ(t.row[1][3], "12");
    EXPECT_EQ(t.row[2][2], "1");
    EXPECT_EQ(t.row[2][3], "2");

    // Blanks inside the pair text do not matter for the match, and those around the values are
    // dropped.
    writeLines(dir_ / "ADVCONN.INP", {"  1 -  2 \t 4 \t 5 "});
    ReadAdvConn(dir_, t, sides);
    EXPECT_EQ(t.row[1][2], "4");
    EXPECT_EQ(t.row[1][3], "5");
}

TEST_F(CaseFiles, FluidsDefaultToAirAndTheFileSetsRowsByZone) {
    FluidTable t;
    // A marker just above the zone count of 3, to show that the defaults stop at row 3.
    t[4][1] = "caller";
    EXPECT_EQ(ReadFluids(dir_, t, 3), ReadOutcome::Missing);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(t[i][1], std::to_string(i));
        EXPECT_EQ(t[i][2], "1");
    }
    EXPECT_EQ(t[4][1], "caller") << "rows above the zone count are left alone";

    // The first field chooses the row, so the order of the lines is free. With zones 9 and 0 among
    // them the read answers Skipped, yet lines after these are still taken: zone 5 gets its "2".
    // Zone 1 has no line and keeps the default "1".
    writeLines(dir_ / "fluids.inp", {"2\t3", " 3 \t 2 ", "9\t2", "0\t2", "", "5\t2"});
    EXPECT_EQ(ReadFluids(dir_, t, 3), ReadOutcome::Skipped);
    EXPECT_EQ(t[1][2], "1");
    EXPECT_EQ(t[2][2], "3");
    EXPECT_EQ(t[3][1], "3");
    EXPECT_EQ(t[3][2], "2");
    EXPECT_EQ(t[5][2], "2") << "a zone above the count stays in the table";
}

TEST_F(CaseFiles, ForcedVentilationRowsFollowTheConnections) {
    VolumeList v;
    // Two zones give the connections "1 -> 2", "0 -> 1", "0 -> 2" in this order. Each becomes a
    // row with its two ends in columns 1 and 2 and the value "0" in column 3.
    BuildVolumeList(v, sidesOf({{"2", "0"}}));
    ConnectionList c;
    BuildConnectionList(v, c, true);
    ForcedVentTable t;
    EXPECT_EQ(ReadForceVent(dir_, t, c), ReadOutcome::Missing);
    ASSERT_EQ(t.count, 3);
    EXPECT_EQ(t.row[1][1], "1");
    EXPECT_EQ(t.row[1][2], "2");
    EXPECT_EQ(t.row[1][3], "0");
    EXPECT_EQ(t.row[3][1], "0");
    EXPECT_EQ(t.row[3][2], "2");

    // Both ends must match in the given direction: "2, 1" does not set row "1, 2". Row 3 takes its
    // value although row 2 got none, so lines are matched by their ends and not by position.
    writeLines(dir_ / "FORCEVEN.INP", {"1\t2\t25", "2\t1\t99", "0\t2\t-12.5", "0\t1"});
    ReadForceVent(dir_, t, c);
    EXPECT_EQ(t.row[1][3], "25");
    EXPECT_EQ(t.row[2][3], "0") << "no line for outdoor air into zone 1 with two fields";
    EXPECT_EQ(t.row[3][3], "-12.5");
}

TEST_F(CaseFiles, ForcedVentilationLeavesOutConnectionsFromTheGround) {
    ConnectionList c;
    // Filled by hand, because the builder's lists tested above hold no connection that starts at
    // the ground. Once "-1 -> 1" is left out, "1 -> 2" moves up to row 1, so a row number need not
    // equal the connection's number.
    c.count = 2;
    c.item[1] = "-1 -> 1";
    c.item[2] = "1 -> 2";
    ForcedVentTable t;
    ReadForceVent(dir_, t, c);
    ASSERT_EQ(t.count, 1);
    EXPECT_EQ(t.row[1][1], "1");
}

TEST_F(CaseFiles, SiteLinesAreTakenTrimmedAndAMissingFileChangesNothing) {
    SiteData site;
    site[1] = "keep";
    EXPECT_EQ(ReadSiteInp(dir_, site), ReadOutcome::Missing);
    EXPECT_EQ(site[1], "keep");

    // Trimming takes blanks but not TABs: the blank after the last TAB goes and the TAB stays. The
    // loop then brings the file to the 14 lines that are read.
    std::vector<std::string> l = {" 59.3\t0\t2\t "};
    for (int i = 2; i <= 14; ++i) l.push_back("v" + std::to_string(i) + "  ");
    l.push_back("line 15 is not read");
    writeLines(dir_ / "SITE.INP", l);
    EXPECT_EQ(ReadSiteInp(dir_, site), ReadOutcome::Read);
    EXPECT_EQ(site[1], "59.3\t0\t2\t");
    EXPECT_EQ(site[5], "v5");
    EXPECT_EQ(site[14], "v14");

    // site[3] still holds "v3" from the read before. A short file must empty it, whereas a missing
    // file leaves the old values.
    writeLines(dir_ / "SITE.INP", {"1", "2"});
    ReadSiteInp(dir_, site);
    EXPECT_EQ(site[2], "2");
    EXPECT_EQ(site[3], "") << "lines the file lacks are empty, not left over";
}

TEST_F(CaseFiles, GeneralParametersFallBackToTheEditorDefaults) {
    GenParsData p;
    EXPECT_EQ(ReadGenPars(dir_, p), ReadOutcome::Missing);
    EXPECT_EQ(p, (GenParsData{"", "Y", "20", "1.87", "11.0", "-1", "20", "Y"}));

    writeLines(dir_ / "GENPARS.INP", {"N", "30", "2.0", "12.0", "3.5", "10", "N"});
    EXPECT_EQ(ReadGenPars(dir_, p), ReadOutcome::Read);
    EXPECT_EQ(p, (GenParsData{"", "N", "30", "2.0", "12.0", "3.5", "10", "N"}));

    // Parameters the short file lacks return to their defaults, not to the values of the previous
    // read: the third is "1.87" again and not "2.0".
    writeLines(dir_ / "GENPARS.INP", {"N", " 30 "});
    ReadGenPars(dir_, p);
    EXPECT_EQ(p, (GenParsData{"", "N", "30", "1.87", "11.0", "-1", "20", "Y"}));
}

// The editor and the preparation take the interior coefficient for the
// calculated one by the same rule: "Calculate" chosen and the number -1.
TEST(CalculatedCoefficient, CalculateWithMinusOneOnly) {
    // The text is compared as a number, so " -1 " and "-1.0" count as -1. It must be a number as a
    // whole: "-1,0" and "-1x" fail, and so does an empty text.
    const struct {
        bool calculated;
        std::string text;
        bool is;
    } cases[] = {
        {true, "-1", true},   {true, " -1 ", true},  {true, "-1.0", true},  {false, "-1", false},
        {true, "", false},    {true, "1", false},    {true, "-1,0", false}, {true, "-1x", false},
        {true, "3.5", false}, {false, "3.5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCalculatedInteriorCoefficient(c.calculated, c.text), c.is)
            << c.calculated << " \"" << c.text << "\"";
}

TEST_F(CaseFiles, CurtainScheduleFillsMonthsInFileOrder) {
    MISchedTable t;
    EXPECT_EQ(ReadMISched(dir_, t), ReadOutcome::Missing);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(t[m][1], "0");
        EXPECT_EQ(t[m][2], std::string(24, '0'));
    }
    const std::string mask = "000000001111111100000000";
    // Month rows are filled by the count of non-empty lines: the blank line uses up no month, and
    // the line that says 7 goes to month 2. Months 4 to 12 get the defaults.
    writeLines(dir_ / "MISCHED.INP", {"1\t2\t" + mask, "", "7\t1\t " + std::string(24, '1') + " ",
                                      "3\t0\t" + std::string(24, '0')});
    EXPECT_EQ(ReadMISched(dir_, t), ReadOutcome::Read);
    EXPECT_EQ(t[1][1], "2");
    EXPECT_EQ(t[1][2], mask);
    EXPECT_EQ(t[2][1], "1") << "the month number of the line is not read";
    EXPECT_EQ(t[2][2], std::string(24, '1'));
    EXPECT_EQ(t[3][1], "0");
    for (int m = 4; m <= 12; ++m) {
        EXPECT_EQ(t[m][1], "0");
        EXPECT_EQ(t[m][2], std::string(24, '0'));
    }

    // The thirteenth line has no month left, which makes the outcome Skipped while the first
    // twelve are kept.
    std::vector<std::string> thirteen(13, "1\t1\t" + mask);
    writeLines(dir_ / "MISCHED.INP", thirteen);
    EXPECT_EQ(ReadMISched(dir_, t), ReadOutcome::Skipped);
    EXPECT_EQ(t[12][1], "1");
}

TEST_F(CaseFiles, OutputSpecificationHeaderAndZoneFlags) {
    OutputHeader h;
    OutputFlags f;
    h[1] = "keep";
    f[1][1] = "keep";
    EXPECT_EQ(ReadOutputSpec(dir_, h, f), ReadOutcome::Missing);
    EXPECT_EQ(h[1], "keep");
    EXPECT_EQ(f[1][1], "keep");

    // Three header lines come first, then a line per zone whose first field chooses the row and is
    // not stored: f[1][1] is the field after the zone number. Zone 9 does not fit the table, and
    // the outcome is Skipped.
    writeLines(dir_ / "OUTPUT.INP", {
                                        "2",
                                        "-1",
                                        "0",
                                        "1\t-1\t0\t-1\t0\t0\t0\t-1\t",
                                        "2\t0\t0\t0\t0\t0\t-1\t-1",  // no TAB after the seventh
                                        "9\t-1\t-1\t-1\t-1\t-1\t-1\t-1\t",
                                    });
    EXPECT_EQ(ReadOutputSpec(dir_, h, f), ReadOutcome::Skipped);
    EXPECT_EQ(h, (OutputHeader{"", "2", "-1", "0"}));
    EXPECT_EQ(f[1], (std::array<std::string, 8>{"", "-1", "0", "-1", "0", "0", "0", "-1"}));
    EXPECT_EQ(f[2][6], "-1");
    EXPECT_EQ(f[2][7], "") << "the seventh flag needs its TAB";
}

TEST_F(CaseFiles, CaseFilesAreFoundWithoutRegardToLetterCase) {
    // Where the file system tells letter cases apart, opening "GENPARS.INP" would miss this entry.
    // The value "1" differs from the default "20", which proves that the file was read.
    writeLines(dir_ / "Genpars.Inp", {"N", "1", "2", "3", "4", "5", "N"});
    GenParsData p;
    EXPECT_EQ(ReadGenPars(dir_, p), ReadOutcome::Read);
    EXPECT_EQ(p[2], "1");
}

}  // namespace
