// The built program znod on small case directories: the listing, the
// scratch files and the comfort section it writes, the status it reports
// for every detected error, and the readers of its files reading them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "calc/chain/znod/tests/case_fixture.h"
#include "calc/chain/znod/znod.h"
#include "calc/common/core/status.h"
#include "calc/common/scratch/dat1.h"
#include "calc/common/scratch/dat2.h"
#include "calc/common/scratch/dat3.h"
#include "calc/common/scratch/dat4.h"
#include "platform/process.h"

namespace {

using znodtest::CaseDir;
using znodtest::CaseSpec;
using znodtest::ElementSpec;

// Feet per metre: the cases are laid out in metres, while corners and wall sizes come out in feet,
// so 3 m is expected as 9.8424.
constexpr double kFt = 3.2808;

// Runs the built program on the case directory and hands back its exit code. A failure to start is
// recorded with EXPECT_TRUE, because the ASSERT macros return without a value and do not compile
// in a function returning int. The caller therefore still gets an exit code after such a failure,
// but the test is already marked as failed.
int runZnod(const CaseDir& c) {
    platform::RealProgramStarter starter;
    auto outcome = starter.runAndWait(ZNOD_EXE, {c.arg()}, c.dir());
    EXPECT_TRUE(outcome.ok()) << outcome.message;
    return outcome.exitCode;
}

// Compares whole lines, so leading and trailing blanks count: a listing line that is merely
// indented differently is not found.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Drops leading blanks only; trailing ones stay and would make a comparison fail. A string of
// blanks alone gives an empty string, since substr with npos as its start would throw.
std::string trimLeft(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

using Vec = std::array<double, 3>;

// Sums half the cross product of each corner with the next one. The result is normal to the
// polygon, points to the side from which the corners run counter-clockwise, and has the area as
// its length. For the corners (0,0,0), (0,4,0), (0,4,3), (0,0,3) the second and third edge each
// add 6 to the x part and the others nothing, which gives (12, 0, 0).
Vec areaVector(const std::vector<Vec>& p) {
    Vec n{0, 0, 0};
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec& a = p[i];
        // The modulo joins the last corner to the first; without that closing edge the sum would
        // depend on where the origin lies.
        const Vec& b = p[(i + 1) % p.size()];
        n[0] += 0.5 * (a[1] * b[2] - a[2] * b[1]);
        n[1] += 0.5 * (a[2] * b[0] - a[0] * b[2]);
        n[2] += 0.5 * (a[0] * b[1] - a[1] * b[0]);
    }
    return n;
}

TEST(ZnodRun, BoxCaseEndsWithCodeZeroAndWritesItsFiles) {
    CaseDir c;
    c.prepare(znodtest::boxCase(), 1);
    EXPECT_EQ(runZnod(c), 0);

    // The status file is checked besides the exit code, since it has its own code, program name,
    // message and flag. The name is compared with its six leading blanks, the message without
    // them.
    auto st = zc::readRunStatus(c.dir() / "ECM.Dat");
    EXPECT_EQ(st.code, 0);
    EXPECT_EQ(st.name, "      Znod");
    EXPECT_EQ(trimLeft(st.message), "TOM");
    EXPECT_EQ(st.flag, 0);

    auto lis = c.read("Znod.lis");
    ASSERT_GT(lis.size(), 20u);
    // The heading lines are checked by index because their place is fixed. The title on the ninth
    // line keeps its two trailing blanks.
    EXPECT_EQ(lis[0], std::string(46, ' ') + "Z O M A R - Q J X");
    EXPECT_EQ(lis[7], std::string(36, ' ') + "    Module  Znod");
    EXPECT_EQ(lis[8], std::string(36, ' ') + "    Case    Box case  ");
    // These lines may stand anywhere in the listing; their order is not checked. The 16 per cent
    // is the 1.0 x 1.2 m hole over the 3 x 2.5 m wall, 1.2 / 7.5. The hole counts as a wall of its
    // own, so six shapes give seven surfaces and the west wall, second in the input, is wall 3.
    for (const char* line :
         {"  EAST      ", " WALL  1  IS A RCTNGL W/WNDW", " WALL  3  IS A RECTANGLE",
          "  THIS WALL IS THE WINDOW IN WALL  1 FOR   16.00  PERCENT OF THE AREA",
          "             S P E C I A L   I N F O R M A T I O N",
          "            There are   6 shapes to be processed",
          "            using a total of   7 surfaces", "               volume  1 has  7 surfaces",
          "            At this point, a minimum of  17 nodes"})
        EXPECT_TRUE(contains(lis, line)) << line;

    auto kom = c.read("Kmfrtbas.DAT");
    ASSERT_GE(kom.size(), 3u);
    EXPECT_EQ(kom.front(), "C***ZNOD-S");
    EXPECT_EQ(kom.back(), "C***ZNOD-E");

    // Text files end their lines with CR LF.
    for (const char* f : {"1.DAT", "2.DAT", "3.DAT", "4.DAT", "Kmfrtbas.DAT", "Znod.lis"}) {
        // The raw bytes are read here, because the line endings themselves are under test.
        std::string bytes = platform::readBytes(c.dir() / f);
        ASSERT_GE(bytes.size(), 2u) << f;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << f;
        // Equal counts of LF and CR catch a file in which some lines end in LF alone, which the
        // check of the last two bytes would miss.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
                  std::count(bytes.begin(), bytes.end(), '\r'))
            << f;
    }
}

// On the corner coordinates of 1.DAT as written: surface 2w - 1 faces the
// front side (outdoors, the ground for the floor) and 2w zone 1, with the
// corners counter-clockwise seen from the zone faced (normal into it), and
// the zone's surfaces enclose the 30 m3 of the box.
TEST(ZnodRun, OneDatCornersRunCounterClockwiseSeenFromTheZone) {
    CaseDir c;
    c.prepare(znodtest::boxCase(), 1);
    // Fatal on purpose: without a successful run there is no 1.DAT worth reading.
    ASSERT_EQ(runZnod(c), 0);
    zc::Dat1 d = zc::readDat1(c.dir() / "1.DAT");
    EXPECT_EQ(d.title, "Box case  ");
    ASSERT_EQ(d.surfaces.size(), 14u);
    // The middle of the 4 x 3 x 2.5 m box, which has one corner at the origin. It lies inside, so
    // it tells the inner side of a wall from the outer one.
    const Vec centre{2 * kFt, 1.5 * kFt, 1.25 * kFt};
    double volume = 0.0;
    for (std::size_t w = 1; w <= 7; ++w) {
        for (int side = 0; side < 2; ++side) {
            // Wall w owns two neighbouring entries, counted from 0: wall 7 has 12 (its odd surface
            // 13) and 13 (its even surface 14).
            const auto& s = d.surfaces[2 * w - 2 + side];
            EXPECT_EQ(s.zone, side == 1 ? 1 : (w == 7 ? -1 : 0)) << "wall " << w;
            std::vector<Vec> p(s.corners.begin(), s.corners.end());
            Vec n = areaVector(p);
            // Starting from the first corner is enough: the polygon is plane, so every point of it
            // gives the same product with the normal.
            Vec toCentre{centre[0] - p[0][0], centre[1] - p[0][1], centre[2] - p[0][2]};
            double into = n[0] * toCentre[0] + n[1] * toCentre[1] + n[2] * toCentre[2];
            if (side == 1) {
                EXPECT_GT(into, 0.0)
                    << "wall " << w << ": surface " << 2 * w << " does not face zone 1";
                // The volume follows from the divergence theorem as a third of the sum of outward
                // area vector times a point of the face; the minus sign is there because these
                // normals point inward. The three faces through the origin add nothing. The east
                // side at x = 4 m with 7.5 m2, wall and hole together, adds 4 x 7.5 / 3 = 10 m3,
                // and the other two sides add 10 m3 each.
                volume -= (n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2]) / 3.0;
            } else {
                EXPECT_LT(into, 0.0)
                    << "wall " << w << ": surface " << 2 * w - 1 << " does not face outdoors";
            }
        }
    }
    // The box is about 1059 ft3. A rounding of 0.005 ft on one face of 4 x 3 m, about 129 ft2,
    // already shifts the volume by 0.65 ft3, so a much tighter tolerance would fail on rounding
    // alone.
    EXPECT_NEAR(volume, 30 * kFt * kFt * kFt, 1.0);  // corners rounded to 0.01 ft
}

// Compares the files, read back by their readers, with what the decoder gives in memory for the
// same records. This tests writing and reading, not the decoding itself: a mistake in decode would
// show on both sides. The tolerances are about half a unit of the last digit written.
TEST(ZnodRun, ReadersReadBackWhatZnodWrote) {
    CaseDir c;
    CaseSpec layout = znodtest::boxCase();
    // Two zones need one pair record, so this case covers the pair part of 2.DAT that the one-zone
    // box leaves out.
    layout.fluids = {1, 3};
    layout.pairs = {{2.0, 1.5}};
    // Both sides have to change together: a zone in front with the outdoors behind it is refused
    // with code -103.
    layout.elements[1].back = 2;  // the west wall between the zones
    layout.elements[1].front = 1;
    layout.elements[3].kind = 0;  // the south wall a shading screen
    layout.elements[3].key = 0;
    c.prepare(layout, 1);
    ASSERT_EQ(runZnod(c), 0);

    // What the decoder produced in memory from the same input.
    zc::RecordReader in(layout.dat1(), "dat1.dat");
    znod::Output want;
    // The comfort zone is the same 1 that prepare marks for the program, so both decode under the
    // same conditions.
    znod::decode(in, 1, want);

    zc::Dat1 d1 = zc::readDat1(c.dir() / "1.DAT");
    ASSERT_EQ(d1.surfaces.size(), want.dat1.surfaces.size());
    for (std::size_t s = 0; s < d1.surfaces.size(); ++s) {
        EXPECT_EQ(d1.surfaces[s].zone, want.dat1.surfaces[s].zone);
        EXPECT_NEAR(d1.surfaces[s].skyView, want.dat1.surfaces[s].skyView, 0.005);
        ASSERT_EQ(d1.surfaces[s].corners.size(), want.dat1.surfaces[s].corners.size());
        for (std::size_t j = 0; j < d1.surfaces[s].corners.size(); ++j)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(d1.surfaces[s].corners[j][k], want.dat1.surfaces[s].corners[j][k],
                            0.0051);
    }

    zc::Dat2 d2 = zc::readDat2(c.dir() / "2.DAT");
    EXPECT_EQ(d2.nvol, 2);
    EXPECT_EQ(d2.fluid, (std::vector<int>{1, 3}));
    ASSERT_EQ(d2.zonePairs.size(), 1u);
    // Compared with the rounded figures in the file rather than with memory: 2.0 m is 6.5616 ft
    // and stands there as 6.56, 1.5 m2 is 16.145 ft2 and stands there as 16.15.
    EXPECT_NEAR(d2.zonePairs[0].first, 6.56, 1e-9);
    EXPECT_NEAR(d2.zonePairs[0].second, 16.15, 1e-9);
    ASSERT_EQ(d2.walls.size(), 7u);
    for (std::size_t w = 0; w < 7; ++w) {
        const auto &got = d2.walls[w], &exp = want.dat2.walls[w];
        EXPECT_EQ(got.kind, exp.kind) << "wall " << w + 1;
        EXPECT_EQ(got.glassType, exp.glassType) << "wall " << w + 1;
        EXPECT_NEAR(got.width, exp.width, 1e-5) << "wall " << w + 1;
        EXPECT_NEAR(got.height, exp.height, 1e-5) << "wall " << w + 1;
        EXPECT_NEAR(got.tilt, exp.tilt, 1e-6) << "wall " << w + 1;
        EXPECT_NEAR(got.emit1, exp.emit1, 5e-4) << "wall " << w + 1;
        EXPECT_NEAR(got.absBack, exp.absBack, 5e-4) << "wall " << w + 1;
        EXPECT_NEAR(got.movIns, exp.movIns, 5e-4) << "wall " << w + 1;
    }
    EXPECT_EQ(d2.walls[4].kind, 0);  // the screen (wall 5)

    zc::Dat3 d3 = zc::readDat3(c.dir() / "3.DAT");
    // True only when the end of the wall list was reached; a run that stops midway leaves it
    // unset.
    EXPECT_TRUE(d3.ended);
    ASSERT_EQ(d3.walls.size(), 7u);
    for (std::size_t w = 0; w < 7; ++w) {
        const auto &got = d3.walls[w], &exp = want.dat3.walls[w];
        EXPECT_EQ(got.kind, exp.kind) << "wall " << w + 1;
        EXPECT_EQ(got.key, exp.key) << "wall " << w + 1;
        EXPECT_EQ(got.movIns, exp.movIns) << "wall " << w + 1;
        EXPECT_NEAR(got.leakage, exp.leakage, 1e-6) << "wall " << w + 1;
        EXPECT_NEAR(got.origin[0], exp.origin[0], 1e-4) << "wall " << w + 1;
        EXPECT_NEAR(got.shape, exp.shape, 1e-9) << "wall " << w + 1;
        EXPECT_NEAR(got.c, exp.c, 1e-5) << "wall " << w + 1;
    }

    zc::Dat4 d4 = zc::readDat4(c.dir() / "4.DAT");
    // One entry per element, so six here against seven walls in 2.DAT and 3.DAT: the hole is part
    // of the east wall's entry.
    ASSERT_EQ(d4.elements.size(), 6u);
    // This file echoes the input as it was read, so F is still 2.0 in metres and not 6.56 ft.
    EXPECT_EQ(d4.elements[0].dims[5], 2.0);
    EXPECT_EQ(d4.elements[1].front, 1.0);
}

TEST(ZnodRun, StatusNotZeroProducesNoFile) {
    CaseDir c;
    c.prepare(znodtest::boxCase(), 1);
    // A code other than 0 left by another program, here Zkf, must keep this one from starting its
    // work.
    c.write("ECM.Dat", {"   -1       Zkf", "TOM", "0"});
    EXPECT_NE(runZnod(c), 0);
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(c.dir()))
        names.push_back(e.path().filename().string());
    // The order in which directory_iterator visits entries is unspecified, so the names are sorted
    // before the comparison. The exact list also shows that not even the listing was written.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DAT1.DAT", "DAT4.DAT", "ECM.Dat"}));
    auto st = zc::readRunStatus(c.dir() / "ECM.Dat");
    EXPECT_EQ(st.code, -1);
    // The code stays at -1, but the entry now bears this program's name instead of Zkf.
    EXPECT_EQ(st.name, "      Znod");
}

TEST(ZnodRun, ComfortSectionReplacesTheWholeFile) {
    CaseDir c;
    c.prepare(znodtest::boxCase(), 0);  // no zone marked: -2
    // The old file holds an earlier section of this program and one of another. Both must be gone
    // afterwards: the file is written anew, not appended to or patched section by section.
    c.write("Kmfrtbas.DAT",
            {"C***ZNOD-S", " 1", "C***ZNOD-E", "C***ZKF-S", " 1", " 0", "C***ZKF-E"});
    ASSERT_EQ(runZnod(c), 0);
    EXPECT_EQ(c.read("Kmfrtbas.DAT"),
              (std::vector<std::string>{"C***ZNOD-S", " -2", "C***ZNOD-E"}));
}

TEST(ZnodRun, InputFilesAreFoundWithoutRegardToLetterCase) {
    CaseDir c;
    c.prepare(znodtest::boxCase(), 1);
    // On a file system that ignores case these renames change nothing that matters; the test has
    // its force where case counts.
    std::filesystem::rename(c.dir() / "DAT1.DAT", c.dir() / "dat1.dat");
    std::filesystem::rename(c.dir() / "DAT4.DAT", c.dir() / "Dat4.dat");
    EXPECT_EQ(runZnod(c), 0);
    EXPECT_TRUE(c.has("1.DAT"));
}

TEST(ZnodRun, StopsWithoutStatusEntryOnWallTypeTen) {
    CaseDir c;
    CaseSpec layout = znodtest::boxCase();
    // Kind 10 lies within the accepted range of 0 to 10 but ends the run by another way than the
    // reported errors: the status code stays at -1 and the reason stands only in the listing.
    layout.elements[2].kind = 10;
    c.prepare(layout, 1);
    EXPECT_NE(runZnod(c), 0);
    EXPECT_EQ(zc::readRunStatus(c.dir() / "ECM.Dat").code, -1);
    auto lis = c.read("Znod.lis");
    EXPECT_TRUE(contains(
        lis, "*WARNING : Wall type 10, wall without thermal properties, should not be used . "));
    EXPECT_TRUE(contains(lis, "           Program NOD will stop "));
}

// Without DAT4.DAT the comfort zone cannot be found: the run stops with its
// own code and a message naming the file, which is not created.
TEST(ZnodRun, MissingDat4IsReportedWithItsCode) {
    CaseDir c;
    c.prepare(znodtest::boxCase(), 1);
    std::filesystem::remove(c.dir() / "DAT4.DAT");
    EXPECT_NE(runZnod(c), 0);
    const auto st = zc::readRunStatus(c.dir() / "ECM.Dat");
    // A code of its own keeps this apart from a missing dat1.dat, which gives kReadError.
    EXPECT_EQ(st.code, znod::code::kDat4Error);
    EXPECT_NE(st.message.find("DAT4.DAT is missing"), std::string::npos) << st.message;
    EXPECT_EQ(st.flag, 1);
    EXPECT_FALSE(c.has("DAT4.DAT"));  // reading never creates it
    auto lis = c.read("Znod.lis");
    EXPECT_TRUE(std::any_of(lis.begin(), lis.end(), [](const std::string& l) {
        return l.find("DAT4.DAT is missing") != std::string::npos;
    }));
}

TEST(ZnodRun, MissingDat1IsAReadErrorOfItsOwn) {
    CaseDir c;
    c.prepare(znodtest::boxCase(), 1);
    std::filesystem::remove(c.dir() / "DAT1.DAT");
    EXPECT_NE(runZnod(c), 0);
    auto st = zc::readRunStatus(c.dir() / "ECM.Dat");
    EXPECT_EQ(st.code, znod::code::kReadError);
    // The message uses the lower-case name, although the file is called DAT1.DAT in the directory.
    EXPECT_EQ(trimLeft(st.message), "dat1.dat is missing");
    EXPECT_EQ(st.flag, 1);
    EXPECT_FALSE(c.has("DAT1.DAT"));  // reading never creates it
    EXPECT_FALSE(c.has("1.DAT"));
    auto lis = c.read("Znod.lis");
    EXPECT_TRUE(std::any_of(lis.begin(), lis.end(), [](const std::string& l) {
        // A result of 0 means the line starts with this text; what follows it is left open.
        return l.find("Error: kivaret_check can't find ") == 0;
    }));
}

// One faulty input and the status expected for it. The change is applied to a fresh box case, so
// each entry departs from a valid layout only by what it sets itself.
struct ErrorCase {
    const char* what;
    std::function<void(CaseSpec&)> change;
    int code;
    std::string message;  // as it stands in the status file, leading blanks dropped
    int flag;
};

// Elements of a kind and zones that only count walls: rectangles with a hole
// that are shading screens between two outdoor sides.
ElementSpec outdoorScreen(double shape) {
    ElementSpec e;
    e.shape = shape;
    // With both sides outdoors no surface faces a zone. A hundred such elements therefore do not
    // run into the limit of 27 surfaces per zone (-107) before the limit on walls is reached.
    e.front = 0;
    e.back = 0;
    e.kind = 0;
    e.key = 0;
    // A to F as for a rectangle with a hole; shape 1 needs only the first two, so one list serves
    // both shapes.
    e.dims = {4, 3, 0.5, 1, 2, 3};
    e.holeKind = 0;
    e.holeKey = 0;
    return e;
}

TEST(ZnodRun, EveryDetectedErrorIsReportedWithItsCodeAndMessage) {
    // Several limits share code -109, so only the message tells them apart. In the corner case x =
    // 4000 m becomes 13123.20 ft, and the surface is number 5 because the west wall is wall 3 and
    // 2 x 3 - 1 = 5.
    const std::vector<ErrorCase> cases = {
        {"fluid code 4", [](CaseSpec& s) { s.fluids = {4}; }, -101, "Value of container is :   4",
         1},
        {"back side on the ground", [](CaseSpec& s) { s.elements[2].back = -1; }, -102,
         "Sequence number of the building element is :   3", 1},
        {"back side outdoors, front side a zone",
         [](CaseSpec& s) {
             s.elements[1].front = 1;
             s.elements[1].back = 0;
         },
         -103, "Sequence number of the building element is :   2", 1},
        {"rectangle with B = 0", [](CaseSpec& s) { s.elements[3].dims = {4, 0}; }, -104,
         "Sequence number of the building element is :   4", 1},
        // Hole of zero width: the dimensions in feet.
        {"hole share 0", [](CaseSpec& s) { s.elements[0].dims[5] = 1.0; }, -105,
         "A =   9.84F =   3.28D =   3.28B =   8.20E =   6.56C =   2.62", 1},
        {"hole over the whole wall",
         [](CaseSpec& s) { s.elements[0].dims = {3, 2.5, 0, 0, 2.5, 3}; }, -105,
         "A =   9.84F =   9.84D =   0.00B =   8.20E =   8.20C =   0.00", 1},
        {"hole reaching past the wall", [](CaseSpec& s) { s.elements[0].dims[5] = 3.5; }, -105,
         "A =   9.84F =  11.48D =   3.28B =   8.20E =   6.56C =   2.62", 1},
        // The west wall is element 2 but wall 3 (the east wall and its hole come first).
        {"movable-insulation flag 2", [](CaseSpec& s) { s.elements[1].movIns = 2; }, -106,
         "Sequence number of the building element is :   3, Value is :   2", 1},
        {"movable-insulation flag -1 of a hole", [](CaseSpec& s) { s.elements[0].holeMovIns = -1; },
         -106, "Sequence number of the building element is :   2, Value is :  -1", 1},
        {"28 surfaces facing zone 1",
         [](CaseSpec& s) { s.elements = std::vector<ElementSpec>(28, ElementSpec{}); }, -107,
         "Volume is :   1Number of surfaces is :  28Max surfaces is :  27", 1},
        {"201 walls from 100 rectangles with a hole and one rectangle",
         [](CaseSpec& s) {
             // A hundred rectangles with a hole make exactly the 200 walls allowed; the plain one
             // added next is the 201st.
             s.elements = std::vector<ElementSpec>(100, outdoorScreen(3));
             s.elements.push_back(outdoorScreen(1));
         },
         -108, "Number of walls is :  201Max walls is :  200", 1},
        {"201 elements",
         [](CaseSpec& s) {
             s.elements.clear();
             s.nelemOverride = 201;
         },
         -108, "Number of walls is :  201Max walls is :  200", 1},
        {"ten volumes",
         [](CaseSpec& s) {
             s.fluids = std::vector<double>(10, 1);
             // Ten zones form 10 x 9 / 2 = 45 pairs. With the right number of them, the count of
             // volumes is the only thing wrong.
             s.pairs.assign(45, {0, 0});
         },
         -109, "Number of volumes is :   10, Max volumes is :    9", 1},
        {"a side naming a volume the case does not have",
         [](CaseSpec& s) { s.elements[4].back = 5; }, -109,
         "Sequence number of the building element is :   5, Volume is :   5, Max volume is :   1",
         1},
        {"a corner beyond what 1.DAT can hold", [](CaseSpec& s) { s.elements[1].x = 4000; }, -109,
         "Surface number is :    5, Coordinate (ft) is :     13123.20, Limits are -999.99 to "
         "9999.99",
         1},
        // 2.DAT holds an opaque wall's emittances in F10.3: beyond it they
        // would stand there as asterisks, which zpix cannot read.
        {"an emittance beyond what 2.DAT can hold",
         [](CaseSpec& s) { s.elements[1].emittances = " .9 99999999"; }, -109,
         "Sequence number of the building element is :   2, Emittance is : 99999999, Max is : "
         "999999.999",
         1},
        {"an emittance below what 2.DAT can hold",
         [](CaseSpec& s) { s.elements[1].emittances = " -1e30 .9"; }, -109,
         "Sequence number of the building element is :   2, Emittance is : -1e+30, Min is : "
         "-99999.999",
         1},
    };
    for (const auto& ec : cases) {
        // A new directory for each entry, so that no status or scratch file of the previous run
        // can satisfy the checks.
        CaseDir c;
        CaseSpec layout = znodtest::boxCase();
        ec.change(layout);
        c.prepare(layout, 1);
        EXPECT_NE(runZnod(c), 0) << ec.what;
        auto st = zc::readRunStatus(c.dir() / "ECM.Dat");
        EXPECT_EQ(st.code, ec.code) << ec.what;
        EXPECT_EQ(st.name, "      Znod") << ec.what;
        EXPECT_EQ(trimLeft(st.message), ec.message) << ec.what;
        EXPECT_EQ(st.flag, ec.flag) << ec.what;
        // The field is always filled to 100 characters. As the text matches once its leading
        // blanks are dropped, the padding stands on the left.
        EXPECT_EQ(st.message.size(), 100u) << ec.what;
    }
}

// A kind outside 0 to 10 is refused before anything of the element is
// stored: 3.DAT, which ends at a negative kind, never holds one.
TEST(ZnodRun, KindsOutsideZeroToTenAreRefused) {
    struct Case {
        const char* field;  // columns 43-47 of the west wall's line B
        const char* message;
    } cases[] = {
        {" -1.0",
         "Sequence number of the building element is :   2, Kind is :  -1, Kinds are 0 to 10"},
        {" 1.E9",
         "Sequence number of the building element is :   2, Kind is : 1000000000, Kinds are 0 to "
         "10"},
        {"11.00",
         "Sequence number of the building element is :   2, Kind is :  11, Kinds are 0 to 10"},
    };
    for (const auto& k : cases) {
        CaseDir c;
        c.prepare(znodtest::boxCase(), 1);
        auto lines = znodtest::boxCase().dat1();
        lines[9].replace(42, 5, k.field);
        c.write("DAT1.DAT", lines);
        EXPECT_NE(runZnod(c), 0) << k.field;
        const auto st = zc::readRunStatus(c.dir() / "ECM.Dat");
        EXPECT_EQ(st.code, znod::code::kLimit) << k.field;
        EXPECT_EQ(trimLeft(st.message), k.message);
        // The east wall and its hole only; no record starts with a negative kind.
        for (const std::string& l : c.read("3.DAT")) EXPECT_NE(l.rfind(" -", 0), 0u) << l;
    }
}

// A count too wide for its message field is written whole, not as asterisks.
TEST(ZnodRun, NumbersInMessagesTakeTheWidthTheyNeed) {
    CaseDir c;
    CaseSpec layout = znodtest::boxCase();
    layout.elements.clear();
    c.prepare(layout, 1);
    auto lines = layout.dat1();
    // Columns 8 to 14 hold the number of elements. The exponent form fits the seven columns, so
    // the line keeps its length.
    lines[1].replace(7, 7, " 1.0E4 ");  // 10000 elements
    c.write("DAT1.DAT", lines);
    EXPECT_NE(runZnod(c), 0);
    const auto st = zc::readRunStatus(c.dir() / "ECM.Dat");
    EXPECT_EQ(st.code, znod::code::kWalls);
    EXPECT_EQ(trimLeft(st.message), "Number of walls is : 10000Max walls is :  200");
}

// A message longer than the status field stands whole in the listing; the
// status file keeps it up to its last whole word within the field.
TEST(ZnodRun, LongMessagesAreWholeInTheListing) {
    CaseDir c;
    c.prepare(znodtest::boxCase(), 1);
    auto lines = znodtest::boxCase().dat1();
    lines[1].resize(13);
    c.write("DAT1.DAT", lines);
    EXPECT_NE(runZnod(c), 0);
    const std::string whole =
        "Read error in dat1.dat line 2, the numbers of volumes and elements: the line ends at "
        "column 13, its fields "
        "need 14";
    EXPECT_TRUE(contains(c.read("Znod.lis"), " " + whole));
    const auto st = zc::readRunStatus(c.dir() / "ECM.Dat");
    EXPECT_EQ(st.code, znod::code::kReadError);
    // The whole text has 114 characters and the field 100. The last blank at or before index 100
    // is at 99, behind "its", so 99 characters remain. Searching from index 100 rather than 99
    // lets a word that ends exactly at the field's edge stay.
    EXPECT_EQ(trimLeft(st.message), whole.substr(0, whole.rfind(' ', 100)));
}

// A read error names the line and the element; the status is not left at -1.
TEST(ZnodRun, ReadErrorsOfDat1NameTheLineAndTheElement) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        std::string message;
    } cases[] = {
        // Lines: 1 title, 2 counts, 3 fluid, 4-8 the east wall, 9-11 the west wall.
        {"text in the kind field",
         [](std::vector<std::string>& l) { l[9].replace(42, 5, "  x.0"); },
         "Read error in dat1.dat line 10, element 2 (WEST): columns 43-47: \"x.0\" is not a "
         "number"},
        {"text on the emittance line", [](std::vector<std::string>& l) { l[10] = " .9 x"; },
         "Read error in dat1.dat line 11, element 2 (WEST): item 2: \"x\" is not a number"},
        {"file shorter than its element count", [](std::vector<std::string>& l) { l.resize(20); },
         "dat1.dat ends after line 20, element 6 is missing"},
        {"a line cut short", [](std::vector<std::string>& l) { l[11].resize(50); },
         "Read error in dat1.dat line 12, element 3: the line ends at column 50, its fields need "
         "80"},
        {"text in the fluid code", [](std::vector<std::string>& l) { l[2] = "    air"; },
         "Read error in dat1.dat line 3, the fluid of volume 1: columns 1-7: \"air\" is not a "
         "number"},
        // Lines 1 and 2 are read first by the shading-product check.
        {"an empty file", [](std::vector<std::string>& l) { l.clear(); }, "dat1.dat is empty"},
        {"a title and nothing else", [](std::vector<std::string>& l) { l.resize(1); },
         "dat1.dat ends after line 1, the counts of line 2 are missing"},
        {"one shading-product number after column 14",
         [](std::vector<std::string>& l) { l[1] += "  20"; },
         "Read error in dat1.dat line 2: two shading-product numbers expected after column 14"},
    };
    for (const auto& rc : cases) {
        CaseDir c;
        // Sets up the complete valid directory first; afterwards only DAT1.DAT is overwritten with
        // the altered lines.
        c.prepare(znodtest::boxCase(), 1);
        auto lines = znodtest::boxCase().dat1();
        rc.change(lines);
        c.write("DAT1.DAT", lines);
        EXPECT_NE(runZnod(c), 0) << rc.what;
        auto st = zc::readRunStatus(c.dir() / "ECM.Dat");
        EXPECT_EQ(st.code, znod::code::kReadError) << rc.what;
        EXPECT_EQ(trimLeft(st.message), rc.message) << rc.what;
        EXPECT_EQ(st.flag, 1) << rc.what;
    }
}

}  // namespace
