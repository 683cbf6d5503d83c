// The zpix program run on small prepared cases in a temporary directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "calc/common/scratch/dat2.h"
#include "calc/common/scratch/dat5.h"
#include "calc/common/scratch/dat6.h"
#include "calc/common/scratch/dat7.h"
#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class ZpixRun : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(caseDir_);
        platform::writeLinesAtomic(caseDir_ / "ECM.Dat", {"    0 Start     ", "TOM", "0"},
                                   platform::Durability::remadeByRerun);
        // The prepared geometry's head: title, zone and element counts.
        platform::writeLinesAtomic(caseDir_ / "DAT1.DAT", {"BOXCASE", "   1.00   7.00"},
                                   platform::Durability::remadeByRerun);
    }

    int runZpix() {
        const std::string cmd = std::string(ZPIX_EXE) + " '" + caseDir_.string() + "/' 2>/dev/null";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::vector<std::string> status() { return platform::readLines(caseDir_ / "ECM.Dat"); }
    // The run stops with the table-limit code and MESSAGE in the status.
    void expectRefused(const std::string& message) {
        EXPECT_NE(runZpix(), 0);
        const auto st = status();
        ASSERT_EQ(st.size(), 3u);
        EXPECT_EQ(st[0], " -302       Zpix");
        EXPECT_NE(st[1].find(message), std::string::npos) << st[1];
    }

    // A wall record of 2.DAT.
    static zc::Dat2Wall opaque(double e1, double a1, double e2, double a2) {
        zc::Dat2Wall w;
        w.kind = 1;
        w.width = 10;
        w.height = 10;
        w.tilt = 1.5708;
        w.emit1 = e1;
        w.absFront = a1;
        w.emit2 = e2;
        w.absBack = a2;
        w.key = 1;
        return w;
    }

    // One surface of 5.DAT facing ZONE at POSITION, with the given area and
    // normal (along an axis other than x); its frame's first axis is x.
    static zc::Dat5Surface surface(int zone, int position, float area, float nx, float ny,
                                   float nz) {
        zc::Dat5Surface s;
        s.normal[0] = nx;
        s.normal[1] = ny;
        s.normal[2] = nz;
        s.corners = 4;
        s.ng = 1;
        s.weight = area;
        s.area = area;
        s.zone = zone;
        s.position = position;
        s.frame[0] = 1;  // the second axis n x (1, 0, 0) = (0, nz, -ny)
        s.frame[4] = nz;
        s.frame[5] = -ny;
        s.frame[6] = nx;
        s.frame[7] = ny;
        s.frame[8] = nz;
        s.grid = {0.5f, 0.5f};
        s.local = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        return s;
    }

    // A case of one zone: element 1 a shading screen outdoors, elements 2..7
    // the six walls of a box whose front surfaces face zone 1. The zone's
    // factors follow the area-weighted rule, which closes exactly.
    void writeBoxCase(const std::vector<zc::Dat2Wall>& walls, double columnScale = 1.0) {
        zc::Dat2 d2;
        d2.title = "BOXCASE   ";
        d2.nvol = 1;
        d2.fluid = {1};
        zc::Dat2Wall screen;
        screen.kind = 0;
        d2.walls.push_back(screen);
        for (const auto& w : walls) d2.walls.push_back(w);
        zc::writeDat2(caseDir_ / "2.DAT", d2);

        zc::Dat5 d5;
        d5.surfaces.push_back(surface(0, 0, 50, 0, 1, 0));
        d5.surfaces.push_back(surface(0, 0, 50, 0, -1, 0));
        const float areas[6] = {100, 100, 80, 80, 60, 60};
        zc::Dat5Zone zone;
        zone.centre[0] = zone.centre[1] = zone.centre[2] = 5;
        zone.volume = 1000;
        for (int i = 0; i < 6; ++i) {
            d5.surfaces.push_back(surface(1, i + 1, areas[i], 0, 0, 1));
            d5.surfaces.push_back(surface(0, 0, areas[i], 0, 0, -1));
            zone.surfaces.push_back(3 + 2 * i);
        }
        const float total = 480;
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k)
                zone.factors.push_back(float(areas[j] / total * (k == 0 ? columnScale : 1.0)));
        d5.zones.push_back(zone);
        zc::writeDat5(caseDir_ / "5.DAT", d5);
    }

    // A case of closed zones with SIZES[z] surfaces each; every element has
    // its back surface outdoors and its front in the zone. Zone blocks follow
    // each other in the packed table, as the view-factor program writes them.
    void writeZoneCase(const std::vector<int>& sizes) {
        const int nz = static_cast<int>(sizes.size());
        zc::Dat2 d2;
        d2.title = "BIGZONE   ";
        d2.nvol = nz;
        d2.fluid.assign(nz, 1);
        for (int p = 0; p < nz * (nz - 1) / 2; ++p) d2.zonePairs.emplace_back(3.0, 12.0);
        zc::Dat5 d5;
        int offset = 0;
        for (int z = 0; z < nz; ++z) {
            zc::Dat5Zone zone;
            zone.centre[0] = zone.centre[1] = zone.centre[2] = 5.0f + static_cast<float>(z);
            zone.volume = 2000.0f;
            zone.offset = offset;
            offset += sizes[z] * sizes[z];
            std::vector<float> areas;
            float total = 0;
            for (int i = 0; i < sizes[z]; ++i) {
                const float a =
                    10.0f + 7.0f * static_cast<float>(i % 5) + 3.0f * static_cast<float>(z);
                areas.push_back(a);
                total += a;
                // Emittances and absorptances vary from wall to wall.
                d2.walls.push_back(opaque(0.9, 0.6, 0.95 - 0.03 * (i % 9), 0.2 + 0.07 * (i % 10)));
                const int s = static_cast<int>(d5.surfaces.size()) + 1;
                d5.surfaces.push_back(surface(0, 0, a, 0, 0, -1));
                d5.surfaces.push_back(surface(z + 1, i + 1, a, 0, 0, 1));
                zone.surfaces.push_back(s + 1);
            }
            for (int j = 0; j < sizes[z]; ++j)
                for (int k = 0; k < sizes[z]; ++k) zone.factors.push_back(areas[j] / total);
            d5.zones.push_back(zone);
        }
        zc::writeDat2(caseDir_ / "2.DAT", d2);
        zc::writeDat5(caseDir_ / "5.DAT", d5);
    }

    platform::testing::TempFolder folder_{"zpix_test"};
    fs::path project_ = folder_.path(), caseDir_ = project_ / "case1";
};

TEST_F(ZpixRun, OpaqueBoxWithScreenWritesBothFilesAndRemovesTheScreen) {
    std::vector<zc::Dat2Wall> walls;
    for (int i = 0; i < 6; ++i) walls.push_back(opaque(0.9, 0.6, 0.9 - 0.1 * i, 0.3 + 0.1 * i));
    writeBoxCase(walls);
    ASSERT_EQ(runZpix(), 0);
    const auto st = status();
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0], "    0       Zpix");
    EXPECT_EQ(st[2], "0");

    const auto lis = platform::readBytes(caseDir_ / "Zpix.lis");
    EXPECT_NE(lis.find("THE TENSOR MATRICES ARE UNITARY"), std::string::npos);
    EXPECT_NE(lis.find("ARRAY OF INFRARED ILLUMINATION TENSORS"), std::string::npos);

    const zc::Dat7 d7 = zc::readDat7(caseDir_ / "7.DAT");
    const zc::Dat6 d6 = zc::readDat6(caseDir_ / "6.DAT");
    EXPECT_EQ(d7.title, "BOXCASE   ");
    EXPECT_EQ(d7.elements.size(), d6.elements.size() + 1);
    EXPECT_EQ(d7.surfaces.size(), d6.szone.size() + 2);
    EXPECT_FLOAT_EQ(d6.dtstep, 1.0f);
    // The zone's surfaces were 3, 5, ..., 13; without the screen 1, 3, ..., 11.
    ASSERT_EQ(d6.zones.size(), 1u);
    EXPECT_EQ(d6.zones[0].surfaces, (std::vector<int>{1, 3, 5, 7, 9, 11}));
    for (int l = 0; l < 6; ++l) {
        EXPECT_EQ(d6.szone[2 * l], 1);
        EXPECT_EQ(d6.slocal[2 * l], l + 1);
        EXPECT_EQ(d6.szone[2 * l + 1], 0);
    }
    // Opaque elements carry emittance and absorptance of both faces.
    ASSERT_EQ(d6.elements[1].props.size(), 4u);
    EXPECT_FLOAT_EQ(d6.elements[1].props[0], 0.9f);
    EXPECT_FLOAT_EQ(d6.elements[1].props[2], 0.8f);
    EXPECT_FLOAT_EQ(d6.elements[1].props[3], 0.4f);
    // All faces seen from the zone absorb 0.6 of the light, so what the
    // first surface sends out is absorbed in full: its pairs (1,1) to (1,6)
    // come first, and their RADF1 times 0.6 add up to its area of 100 ft2.
    const auto& radf = d6.zones[0].radf;
    ASSERT_EQ(radf.size(), 21u);
    double absorbed = 0;
    for (int p = 0; p < 6; ++p) absorbed += 0.6 * radf[p].first;
    EXPECT_NEAR(absorbed, 100.0, 1e-3);
    for (const auto& pair : radf) EXPECT_GT(pair.second, 0.0f);  // every pair exchanges long-wave
}

TEST_F(ZpixRun, GlazedElementTakesItsOpticsFromTheWindowLibrary) {
    std::vector<zc::Dat2Wall> walls;
    for (int i = 0; i < 5; ++i) walls.push_back(opaque(0.9, 0.6, 0.9, 0.5));
    zc::Dat2Wall glazed;
    glazed.kind = 6;
    glazed.glassType = 1;
    glazed.width = 6;
    glazed.height = 4;
    glazed.tilt = 1.5708;
    glazed.key = 1;
    glazed.emit1 = 0.84;
    glazed.emit2 = 0.84;
    walls.push_back(glazed);
    writeBoxCase(walls);
    platform::writeLinesAtomic(
        project_ / "Wndw.Lib",
        {"1", "clear 0.84 0.84 3 0.85 0.08", "1",
         "air 0.0241 7.6e-5 1.72e-5 4.9e-8 1.29 -0.0043 0.71 0", "1", "single 1 clear 0"},
        platform::Durability::remadeByRerun);
    ASSERT_EQ(runZpix(), 0) << platform::readBytes(caseDir_ / "Zpix.lis");
    const zc::Dat6 d6 = zc::readDat6(caseDir_ / "6.DAT");
    const auto& p = d6.elements.back().props;
    ASSERT_EQ(p.size(), 11u);
    const float t = p[2];
    EXPECT_GT(t, 0.6f);
    EXPECT_LT(t, 0.85f);  // diffuse below the normal-incidence value
    EXPECT_FLOAT_EQ(p[3], t);
    EXPECT_NEAR(p[4], 0.84f, 1e-6);  // outer emittance
    EXPECT_FLOAT_EQ(p[6], 0.0f);     // no long-wave transmittance
    EXPECT_FLOAT_EQ(p[8], p[5]);
    const zc::Dat7 d7 = zc::readDat7(caseDir_ / "7.DAT");
    EXPECT_EQ(d7.elements.back().kind, 6);
    EXPECT_FLOAT_EQ(d7.elements.back().props[2], t);
}

TEST_F(ZpixRun, ViewFactorsThatDoNotCloseFailTheEnergyCheck) {
    std::vector<zc::Dat2Wall> walls(6, opaque(0.9, 0.6, 0.9, 0.6));
    writeBoxCase(walls, 0.9);
    EXPECT_NE(runZpix(), 0);
    const auto st = status();
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0], " -301       Zpix");
    EXPECT_EQ(st[1], std::string(100 - 21, ' ') + "Volume number is :  1");
    EXPECT_EQ(st[2], "1");
}

// 2.DAT and 5.DAT of different decodings (a file left from another run)
// would pair walls with the wrong surfaces: fewer or more walls in 2.DAT
// than 5.DAT has elements are refused.
TEST_F(ZpixRun, TwoDatAndFiveDatThatDisagreeOnTheWallsAreRefused) {
    for (const auto& [walls, message] : {std::pair{5, "2.DAT holds 6 walls, 5.DAT 7"},
                                         std::pair{7, "2.DAT holds 8 walls, 5.DAT 7"}}) {
        SCOPED_TRACE(message);
        platform::writeLinesAtomic(caseDir_ / "ECM.Dat", {"    0 Start     ", "TOM", "0"},
                                   platform::Durability::remadeByRerun);
        writeBoxCase(std::vector<zc::Dat2Wall>(walls, opaque(0.9, 0.6, 0.9, 0.6)));
        expectRefused(message);
    }
}

// 6.DAT and 7.DAT hold one zone section for every zone of 2.DAT, also for a
// last zone that no surface faces (5.DAT ends its zones before it): the
// thermal program reads as many sections as 6.DAT names zones. A 5.DAT with
// more zones than 2.DAT belongs to another case and is refused.
TEST_F(ZpixRun, EveryZoneOfTwoDatGetsItsSection) {
    writeZoneCase({6});
    zc::Dat2 d2 = zc::readDat2(caseDir_ / "2.DAT");
    d2.nvol = 2;
    d2.fluid = {1, 3};
    d2.zonePairs = {{3.0, 12.0}};
    zc::writeDat2(caseDir_ / "2.DAT", d2);
    ASSERT_EQ(runZpix(), 0) << platform::readBytes(caseDir_ / "Zpix.lis");
    const zc::Dat6 d6 = zc::readDat6(caseDir_ / "6.DAT");
    ASSERT_EQ(d6.fluid.size(), 2u);
    ASSERT_EQ(d6.zones.size(), 2u);
    EXPECT_EQ(d6.zones[0].surfaces.size(), 6u);
    EXPECT_TRUE(d6.zones[1].surfaces.empty());
    EXPECT_TRUE(d6.zones[1].radf.empty());
    EXPECT_EQ(d6.zones[1].offset, 36);
    EXPECT_EQ(zc::readDat7(caseDir_ / "7.DAT").nz, 2);

    platform::writeLinesAtomic(caseDir_ / "ECM.Dat", {"    0 Start     ", "TOM", "0"},
                               platform::Durability::remadeByRerun);
    writeZoneCase({2, 2});
    d2 = zc::readDat2(caseDir_ / "2.DAT");
    d2.nvol = 1;
    d2.fluid = {1};
    d2.zonePairs.clear();
    zc::writeDat2(caseDir_ / "2.DAT", d2);
    expectRefused("5.DAT holds 2 volumes, 2.DAT 1");
}

// Kinds 5, 7, 8 and 9 carry no window type: the element is an opaque wall of
// emittance 0.9 and absorptance 0.5, with the four-value property record that
// the thermal program reads for these kinds; 7.DAT keeps its eight optics
// values. No window library is needed.
TEST_F(ZpixRun, KindsWithoutWindowTypeAreOpaque) {
    for (int kind : {5, 7, 8, 9}) {
        SCOPED_TRACE(kind);
        std::vector<zc::Dat2Wall> walls(5, opaque(0.9, 0.6, 0.9, 0.5));
        zc::Dat2Wall w;
        w.kind = kind;
        w.glassType = 1;  // a window type in the record is not used
        w.width = 8;
        w.height = 7.5;
        w.tilt = 1.5708;
        w.key = 2;
        walls.push_back(w);
        writeBoxCase(walls);
        ASSERT_EQ(runZpix(), 0) << platform::readBytes(caseDir_ / "Zpix.lis");
        EXPECT_NE(
            platform::readBytes(caseDir_ / "Zpix.lis").find("HAS NO WINDOW TYPE: TAKEN AS OPAQUE"),
            std::string::npos);
        const zc::Dat6 d6 = zc::readDat6(caseDir_ / "6.DAT");
        EXPECT_EQ(d6.elements.back().props, (std::vector<float>{0.9f, 0.5f, 0.9f, 0.5f}));
        const zc::Dat7 d7 = zc::readDat7(caseDir_ / "7.DAT");
        const zc::Dat7Element& e = d7.elements.back();
        EXPECT_EQ(e.kind, kind);
        EXPECT_EQ(e.glass, 1);
        const float expected[8] = {0.5f, 0.5f, 0, 0, 0.9f, 0.9f, 0, 0};
        for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(e.props[k], expected[k]) << k;
    }
}

// A window (kinds 2, 3, 4, 6) or an opening (kind 10) takes its optics from its
// window type; one that names none, or one beyond the library, stops the run
// with a message naming the element, before anything but the zone part is in
// 6.DAT.
TEST_F(ZpixRun, WindowWithoutAUsableWindowTypeIsRefused) {
    platform::writeLinesAtomic(
        project_ / "Wndw.Lib",
        {"1", "clear 0.84 0.84 3 0.85 0.08", "1",
         "air 0.0241 7.6e-5 1.72e-5 4.9e-8 1.29 -0.0043 0.71 0", "1", "single 1 clear 0"},
        platform::Durability::remadeByRerun);
    struct Case {
        int kind, glass;
        const char* message;
    };
    const Case cases[] = {
        {6, 0, "Element 7 of kind 6 names no window type (0)"},
        {2, 0, "Element 7 of kind 2 names no window type (0)"},
        {10, 0, "Element 7 of kind 10 names no window type (0)"},
        {4, -1, "Element 7 of kind 4 names no window type (-1)"},
        {6, 2, "Element 7 names window type 2, the window library has 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<zc::Dat2Wall> walls(5, opaque(0.9, 0.6, 0.9, 0.5));
        zc::Dat2Wall w;
        w.kind = c.kind;
        w.glassType = c.glass;
        w.width = 6;
        w.height = 4;
        w.tilt = 1.5708;
        w.key = 1;
        w.emit1 = w.emit2 = 0.84;
        walls.push_back(w);
        writeBoxCase(walls);
        platform::writeLinesAtomic(caseDir_ / "ECM.Dat", {"    0 Start     ", "TOM", "0"},
                                   platform::Durability::remadeByRerun);
        EXPECT_NE(runZpix(), 0);
        const auto st = status();
        ASSERT_EQ(st.size(), 3u);
        EXPECT_EQ(st[0], " -302       Zpix");
        EXPECT_NE(st[1].find(c.message), std::string::npos) << st[1];
        EXPECT_EQ(st[2], "1");
    }
}

// A zone of 27 surfaces, the most a zone may have, beside a second zone of 4:
// the run passes the energy check, 6.DAT holds all 27 x 28 / 2 pairs of the
// first zone, and the second zone's block starts after the first's 27 x 27
// entries as in 5.DAT.
TEST_F(ZpixRun, ZoneOfTwentySevenSurfacesPassesTheEnergyCheck) {
    writeZoneCase({27, 4});
    ASSERT_EQ(runZpix(), 0) << platform::readBytes(caseDir_ / "Zpix.lis");
    EXPECT_EQ(status()[0], "    0       Zpix");
    const auto lis = platform::readBytes(caseDir_ / "Zpix.lis");
    EXPECT_NE(lis.find("THE TENSOR MATRICES ARE UNITARY"), std::string::npos);
    // 27 columns print in blocks of 19 and 8: the second block's head starts with 20.
    EXPECT_NE(lis.find("\r\n         20    21"), std::string::npos);

    const zc::Dat6 d6 = zc::readDat6(caseDir_ / "6.DAT");
    ASSERT_EQ(d6.zones.size(), 2u);
    EXPECT_EQ(d6.zones[0].surfaces.size(), 27u);
    EXPECT_EQ(d6.zones[0].radf.size(), 27u * 28 / 2);
    EXPECT_EQ(d6.zones[0].offset, 0);
    EXPECT_EQ(d6.zones[1].offset, 27 * 27);
    EXPECT_EQ(d6.zones[1].radf.size(), 10u);
    EXPECT_EQ(d6.elements.size(), 31u);
    EXPECT_EQ(d6.slocal[2 * 26 + 1], 27);
    EXPECT_EQ(d6.szone[2 * 27 + 1], 2);
    // Solar leaving the first surface of zone 1 (area 10) is all absorbed in
    // the zone. The factors of this enclosure are reciprocal (A_l V(l,p) =
    // A_p V(p,l)), so the first row of RADF1 weighted by each target's
    // absorptance and divided by the area is the energy sum of column 1.
    double absorbed = 0;
    for (int p = 0; p < 27; ++p) absorbed += d6.zones[0].radf[p].first * (0.2 + 0.07 * (p % 10));
    EXPECT_NEAR(absorbed / 10.0, 1.0, 1e-5);
}

// Input beyond the tables of the program stops the run with a message that
// names the limit: a zone of 28 surfaces (refused by the 5.DAT reader, the
// status keeps the start code) and a case of 10 zones.
TEST_F(ZpixRun, TableLimitsAreRefusedOnReading) {
    // A count of 5.DAT beyond the tables is refused by its reader, with the
    // program's code and the reader's message.
    writeZoneCase({28});
    EXPECT_NE(runZpix(), 0);
    EXPECT_EQ(status()[0], " -302       Zpix");
    EXPECT_NE(status()[1].find("zone surface count 28 outside 0 to 27"), std::string::npos)
        << status()[1];
    EXPECT_NE(
        platform::readBytes(caseDir_ / "Zpix.lis").find("zone surface count 28 outside 0 to 27"),
        std::string::npos)
        << platform::readBytes(caseDir_ / "Zpix.lis");

    platform::writeLinesAtomic(caseDir_ / "ECM.Dat", {"    0 Start     ", "TOM", "0"},
                               platform::Durability::remadeByRerun);
    writeZoneCase(std::vector<int>(10, 2));
    EXPECT_NE(runZpix(), 0);
    const auto st = status();
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0], " -302       Zpix");
    EXPECT_NE(st[1].find("2.DAT: 10 volumes, at most 9"), std::string::npos) << st[1];
}

// The window model holds 50 windows: a 51st glazed element stops the run
// with the program's table-limit code and the message shown.
TEST_F(ZpixRun, MoreGlazedElementsThanTheWindowModelHoldsAreRefused) {
    platform::writeLinesAtomic(
        project_ / "Wndw.Lib",
        {"1", "clear 0.84 0.84 3 0.85 0.08", "1",
         "air 0.0241 7.6e-5 1.72e-5 4.9e-8 1.29 -0.0043 0.71 0", "1", "single 1 clear 0"},
        platform::Durability::remadeByRerun);
    for (int glazedCount : {50, 51}) {
        SCOPED_TRACE(glazedCount);
        platform::writeLinesAtomic(caseDir_ / "ECM.Dat", {"    0 Start     ", "TOM", "0"},
                                   platform::Durability::remadeByRerun);
        writeZoneCase({26, 26});
        zc::Dat2 d2 = zc::readDat2(caseDir_ / "2.DAT");
        for (int e = 0; e < glazedCount; ++e) {
            zc::Dat2Wall& w = d2.walls[static_cast<std::size_t>(e)];
            w.kind = 6;
            w.glassType = 1;
            w.emit1 = w.emit2 = 0.84;
        }
        zc::writeDat2(caseDir_ / "2.DAT", d2);
        const int rc = runZpix();
        const auto st = status();
        ASSERT_EQ(st.size(), 3u);
        if (glazedCount == 50) {
            EXPECT_EQ(rc, 0) << platform::readBytes(caseDir_ / "Zpix.lis");
            EXPECT_EQ(st[0], "    0       Zpix");
        } else {
            EXPECT_NE(rc, 0);
            EXPECT_EQ(st[0], " -302       Zpix");
            EXPECT_NE(st[1].find("Window 51: more than 50 windows defined"), std::string::npos)
                << st[1];
            EXPECT_EQ(st[2], "1");
        }
    }
}

// The movable-insulation flag is the integer part of a real field; one
// beyond the integer range (written "1.0E30") keeps its sign instead of
// wrapping into a negative number.
TEST_F(ZpixRun, HugeInsulationFlagKeepsItsSign) {
    std::vector<zc::Dat2Wall> walls(6, opaque(0.9, 0.6, 0.9, 0.5));
    walls[0].movIns = 1e30;  // too wide for F10.3: written as asterisks
    walls[1].movIns = -1e30;
    writeBoxCase(walls);
    auto lines = platform::readLines(caseDir_ / "2.DAT");
    int replaced = 0;
    for (auto& l : lines)
        if (l == "**********") l = replaced++ == 0 ? "    1.0E30" : "   -1.0E30";
    ASSERT_EQ(replaced, 2);
    platform::writeLinesAtomic(caseDir_ / "2.DAT", lines, platform::Durability::remadeByRerun);
    ASSERT_EQ(runZpix(), 0) << platform::readBytes(caseDir_ / "Zpix.lis");
    const zc::Dat7 d7 = zc::readDat7(caseDir_ / "7.DAT");
    EXPECT_EQ(d7.elements[1].movins, 2000000000);
    EXPECT_EQ(d7.elements[2].movins, -2000000000);
    EXPECT_EQ(d7.elements[3].movins, 0);
}

// A shading screen whose surface stands in a zone's list leaves that list
// and the zone's pair records; the zone blocks of 6.DAT are numbered as the
// compacted tables are written, so the next zone's block starts after 2 x 2
// entries instead of the 3 x 3 of 5.DAT.
TEST_F(ZpixRun, ScreenInAZoneListIsRemovedFromItsZone) {
    writeZoneCase({3, 4});
    zc::Dat2 d2 = zc::readDat2(caseDir_ / "2.DAT");
    d2.walls[0].kind = 0;  // surface 2, position 1 of zone 1
    zc::writeDat2(caseDir_ / "2.DAT", d2);
    ASSERT_EQ(runZpix(), 0) << platform::readBytes(caseDir_ / "Zpix.lis");
    const zc::Dat6 d6 = zc::readDat6(caseDir_ / "6.DAT");
    ASSERT_EQ(d6.zones.size(), 2u);
    EXPECT_EQ(d6.szone.size(), 12u);
    EXPECT_EQ(d6.zones[0].surfaces, (std::vector<int>{2, 4}));
    EXPECT_EQ(d6.zones[0].offset, 0);
    EXPECT_EQ(d6.zones[0].radf.size(), 3u);
    EXPECT_EQ(d6.zones[1].surfaces, (std::vector<int>{6, 8, 10, 12}));
    EXPECT_EQ(d6.zones[1].offset, 4);
    EXPECT_EQ(d6.zones[1].radf.size(), 10u);
    EXPECT_EQ(d6.slocal[1], 1);
    EXPECT_EQ(d6.slocal[3], 2);
    EXPECT_EQ(d6.elements.size(), 6u);
    EXPECT_EQ(zc::readDat7(caseDir_ / "7.DAT").elements.size(), 7u);
}

// The dump tool prints both files of a run as their dump functions give
// them, the screen's element in 7.DAT but not in 6.DAT.
TEST_F(ZpixRun, DumpToolPrintsBothFiles) {
    std::vector<zc::Dat2Wall> walls(6, opaque(0.9, 0.6, 0.8, 0.4));
    writeBoxCase(walls);
    ASSERT_EQ(runZpix(), 0);
    for (const char* name : {"6.DAT", "7.DAT"}) {
        SCOPED_TRACE(name);
        const fs::path out = project_ / (std::string(name) + ".txt");
        const std::string cmd = std::string(SCRATCHDUMP_EXE) + " '" + (caseDir_ / name).string() +
                                "' > '" + out.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const std::vector<std::string> expected = name[0] == '6'
                                                      ? zc::dumpDat6(zc::readDat6(caseDir_ / name))
                                                      : zc::dumpDat7(zc::readDat7(caseDir_ / name));
        EXPECT_EQ(platform::readLines(out), expected);
    }
    const std::string d7 = platform::readBytes(project_ / "7.DAT.txt");
    EXPECT_NE(d7.find(" Element   1 kind  0"), std::string::npos);
    EXPECT_NE(d7.find(" Element   7 kind  1"), std::string::npos);
    const std::string d6 = platform::readBytes(project_ / "6.DAT.txt");
    EXPECT_NE(d6.find(" Element   6 area"), std::string::npos);
    EXPECT_EQ(d6.find(" Element   7 area"), std::string::npos);
}

}  // namespace
