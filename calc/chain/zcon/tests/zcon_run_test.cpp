// End-to-end runs of the built zcon on small cases in temporary directories.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>

#include "calc/chain/zcon/dat2in.h"
#include "calc/chain/zcon/zcon.h"
#include "calc/common/core/constants.h"
#include "calc/common/core/status.h"
#include "calc/common/core/testing/killed_writer.h"
#include "calc/common/scratch/dat3.h"
#include "calc/common/scratch/dat8.h"
#include "calc/common/walls/tests/layered_reference.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string count(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%9d.", n);
    return b;
}
std::string layer(double cm, int m) {
    char b[32];
    std::snprintf(b, sizeof b, "%10.3f%9d.", cm, m);
    return b;
}

// Three wall types: brick / air / brick cavity wall, a concrete slab given as
// one layer, and a thin board that is light enough to be massless.
std::vector<std::string> exampleDat2() {
    return {"EXAMPLE   ",    count(3),       count(3),      layer(11.0, 3),   "BRICK     ",
            "0.6 0.23 1500", layer(4.0, 7),  "AIR SPACE ",  "0.025 0.28 1.2", layer(10.0, 3),
            count(1),        layer(20.0, 1), "CONCRETE  ",  "1.7 0.25 2300",  count(1),
            layer(0.4, 2),   "MIN WOOL  ",   "0.04 0.24 50"};
}

zc::Dat3Wall element(int kind, int key, int glass = 0) {
    zc::Dat3Wall w;
    w.kind = kind;
    w.glassType = glass;
    w.width = 13.1232;
    w.height = 9.8424;
    w.tilt = 1.570795;
    w.leakage = 0.5;
    w.origin[0] = 1.0;
    w.origin[1] = -2.5;
    w.origin[2] = 3.25;
    w.shape = 1.0;
    w.c = 0.0;
    w.key = key;
    w.movIns = kind == 0 ? 0 : (kind == 1 && key == 2 ? 1 : 0);
    return w;
}

zc::Dat3 exampleDat3() {
    zc::Dat3 d;
    d.title = "EXAMPLE   ";
    d.walls = {element(1, 1),    element(0, 0),    element(1, 2),
               element(3, 2, 1), element(6, 4, 2), element(1, 3)};
    return d;
}

struct Case {
    platform::testing::TempFolder folder{"zcon_run"};
    fs::path dir = folder.path();
    Case() {
        platform::writeLinesAtomic(dir / "DAT1.DAT", {"EXAMPLE   ", "    1"},
                                   platform::Durability::remadeByRerun);
        platform::writeLinesAtomic(dir / "ECM.Dat", zc::statusRecords(0, "Start", "TOM", 0),
                                   platform::Durability::remadeByRerun);
    }
    void write(const std::vector<std::string>& dat2, const zc::Dat3& dat3) const {
        platform::writeLinesAtomic(dir / "dat2.dat", dat2, platform::Durability::remadeByRerun);
        zc::writeDat3(dir / "3.DAT", dat3);
    }
    int run() const {
        platform::RealProgramStarter starter;
        auto outcome = starter.runAndWait(ZCON_PROGRAM, {dir.string() + "/"}, dir);
        EXPECT_TRUE(outcome.ok()) << outcome.message;
        return outcome.exitCode;
    }
    std::string listing() const {
        std::string all;
        for (const auto& l : platform::readLines(dir / "Zcon.lis")) all += l + "\n";
        return all;
    }
};

TEST(ZconRun, ExampleCaseWritesWallsAndElements) {
    Case c;
    c.write(exampleDat2(), exampleDat3());
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(zc::readRunStatus(c.dir / "ECM.Dat").code, 0);

    zc::Dat8 d = zc::readDat8(c.dir / "8.DAT");
    EXPECT_EQ(d.title, "EXAMPLE   ");
    ASSERT_EQ(d.walls.size(), 3u);
    EXPECT_GT(d.walls[0].order, 0);
    EXPECT_GT(d.walls[1].order, 0);
    EXPECT_EQ(d.walls[2].order, 0);

    // The same walls computed in process: 8.DAT holds them as 32-bit reals.
    zc::RecordReader in(exampleDat2(), "dat2.dat");
    zcon::Dat2Reader reader(in);
    auto materials = zcon::newMaterialTable();
    std::vector<zcon::WallType> walls;
    for (int w = 1; w <= 3; ++w) {
        std::vector<std::string> listing;
        walls.push_back(
            zc::walls::computeWallType(w, reader.readWallType(w, materials), materials, listing));
    }
    for (std::size_t w = 0; w < 2; ++w) {
        zc::Dat8Wall expected = zcon::toDat8Wall(walls[w]);
        EXPECT_EQ(d.walls[w].wa1, expected.wa1);
        EXPECT_EQ(d.walls[w].wa2, expected.wa2);
        EXPECT_EQ(d.walls[w].wa3, expected.wa3);
        EXPECT_EQ(d.walls[w].wb1, expected.wb1);
        EXPECT_EQ(d.walls[w].wb2, expected.wb2);
    }

    // Elements: the screen (2nd) has no record; the wall of the massless type
    // becomes kind 5; glazing by its pane count; kind 6 has U 2.
    ASSERT_EQ(d.elements.size(), 5u);
    const auto& e = d.elements;
    EXPECT_EQ(e[0].etype, 1);
    EXPECT_EQ(e[0].wallno, 1);
    EXPECT_FLOAT_EQ(e[0].eu, static_cast<float>(walls[0].U));
    EXPECT_EQ(e[1].etype, 1);
    EXPECT_EQ(e[1].wallno, 2);
    EXPECT_EQ(e[1].hasmi, 1);
    EXPECT_EQ(e[2].etype, 3);
    EXPECT_EQ(e[2].wallno, 0);
    EXPECT_EQ(e[2].wintype, 1);
    EXPECT_NEAR(e[2].eu, 1.0359, 1e-4);
    EXPECT_EQ(e[3].etype, 6);
    EXPECT_FLOAT_EQ(e[3].eu, 2.0f);
    EXPECT_EQ(e[4].etype, 5);
    EXPECT_EQ(e[4].wallno, 3);
    EXPECT_FLOAT_EQ(e[4].eu, static_cast<float>(walls[2].U));
    // Fields passed through.
    EXPECT_FLOAT_EQ(e[0].ewidth, 13.1232f);
    EXPECT_FLOAT_EQ(e[0].etilt, 1.570795f);
    EXPECT_FLOAT_EQ(e[0].leak, 0.5f);
    EXPECT_FLOAT_EQ(e[0].ecorner[1], -2.5f);
    EXPECT_FLOAT_EQ(e[0].form, 1.0f);

    const std::string lis = c.listing();
    EXPECT_NE(lis.find("Module  Zcon"), std::string::npos);
    EXPECT_NE(lis.find("  THERE ARE  3  WALL TYPES"), std::string::npos);
    EXPECT_NE(lis.find(" WAL TYPE  2 HAS  1 MATERIALS"), std::string::npos);
    EXPECT_NE(lis.find(" LAYER  2 IS   4.000 CENT. OF  AIR SPACE AT 70F    "), std::string::npos);
    EXPECT_NE(lis.find("    WALL CONDUCTANCE="), std::string::npos);
    EXPECT_NE(lis.find(" NEEDS  " + std::to_string(d.walls[1].order) + " NODES"),
              std::string::npos);
    EXPECT_NE(lis.find(" SMALL AS TO BE IGNORED"), std::string::npos);
    const int nodes = d.walls[0].order + d.walls[1].order;
    char summary[128];
    std::snprintf(summary, sizeof summary,
                  "          number of nodes inside the walls is %3d ( maximum is  2000 )", nodes);
    EXPECT_NE(
        lis.find("          there are a total of  5 thermally active walls ( maximum is 200 )"),
        std::string::npos);
    EXPECT_NE(lis.find(summary), std::string::npos) << lis;

    // The dump tool reads the file.
    platform::RealProgramStarter starter;
    auto dump = starter.runAndWait(SCRATCHDUMP_PROGRAM, {(c.dir / "8.DAT").string()}, c.dir);
    EXPECT_TRUE(dump.ok());
    EXPECT_EQ(dump.exitCode, 0);
}

TEST(ZconRun, GlassWithoutPanesStopsWithoutReporting) {
    Case c;
    zc::Dat3 d3 = exampleDat3();
    d3.walls[3].key = 0;  // element 4, kind 3, no panes
    c.write(exampleDat2(), d3);
    EXPECT_NE(c.run(), 0);
    EXPECT_EQ(zc::readRunStatus(c.dir / "ECM.Dat").code, -1);
    EXPECT_NE(c.listing().find(" ABORT!!!!!  WALL NUMBER  4 IS MADE OF GLASS BUT IT HAS 0 PANES OF "
                               "GLASS.....CHECK YOUR DATA"),
              std::string::npos);
    // No 8.DAT of a run that stopped: not even its title record.
    EXPECT_FALSE(std::filesystem::exists(c.dir / "8.DAT"));
}

TEST(ZconRun, DetectedFaultsAreRecordedWithTheirCode) {
    struct Fault {
        const char* what;
        std::vector<std::string> dat2;
        int badWallNo;
        int code;
        const char* message;
    } faults[] = {
        {"conductivity 0",
         {"T", count(1), count(2), layer(5, 3), "BRICK", "0.6 0.23 1500", layer(5, 12), "BAD",
          "0 1 1"},
         0,
         zcon::code::kConductivity,
         "Wall type 1 layer 2: material 12 (BAD) has conductivity 0"},
        {"layers run out",
         {"T", count(1), count(2), layer(5, 3), "BRICK", "0.6 0.23 1500"},
         0,
         zcon::code::kLayersRunOut,
         "Wall type 1: dat2.dat ends after 1 of its 2 layers"},
        {"element names a missing wall type", exampleDat2(), 4, zcon::code::kWallNumber,
         "Element 1 names wall type 4: dat2.dat holds wall types 1 to 3"},
        {"text in a number field",
         {"T", count(1), count(1), "    abcdef        3."},
         0,
         zcon::code::kReadError,
         "dat2.dat: Record 4, field 1 (columns 1-10): \"abcdef\" is not a number"},
        // A heat capacity beyond any real number: the periodic response is no number.
        {"a density and a specific heat of 1e300",
         {"T", count(1), count(1), layer(20, 3), "DENSE", "1.7 1e300 1e300"},
         0,
         zcon::code::kResponse,
         "Wall type 1: its response to the daily temperature swing is not a finite number"},
        // Layers deeper than any wall, named by their lines and fields. The
        // depth is L x 0.361801 x sqrt(rho c / k) in the program's units:
        // 17 cm x 0.393696 / 12 ft and sqrt((50 / 16.018) (3.4E+39 / 1.167) /
        // (0.04 / 1.731)) per ft; a thickness field of "1e30" without a point
        // is 1e27 cm, as F10.3 reads it.
        {"a specific heat of 3.4E+39",
         {"T", count(1), count(1), layer(17, 6), "MIN WOOL", "0.04 3.4E+39 50"},
         0,
         zcon::code::kResponse,
         "Wall type 1 layer 1: thickness 17 cm (dat2.dat line 4) of material 6 (MIN WOOL: "
         "conductivity 0.04 W/mK, specific heat 3.4e+39 Wh/kgK, density 50 kg/m3 on line 6) "
         "gives a thermal depth of 1.27e+20 for the daily swing, beyond the 1e+14 of any wall"},
        {"a thickness of 1e30",
         {"T", count(1), count(1), "      1e30        3.", "BRICK", "0.6 0.23 1500"},
         0,
         zcon::code::kResponse,
         "Wall type 1 layer 1: thickness 1e+27 cm (dat2.dat line 4) of material 3 (BRICK: "
         "conductivity 0.6 W/mK, specific heat 0.23 Wh/kgK, density 1500 kg/m3 on line 6) gives "
         "a thermal depth of 8.66e+25 for the daily swing, beyond the 1e+14 of any wall"},
        // Values that 8.DAT cannot hold as 32-bit reals: a U-value of
        // (3.4E+39 / 1.731) / (20 x 0.393696 / 12) x 5.678263 = 1.70E+40
        // W/m2K, and node capacities far beyond 3.4E+38.
        {"a conductivity of 3.4E+39",
         {"T", count(1), count(1), layer(20, 6), "METAL", "3.4E+39 0.24 50"},
         0,
         zcon::code::kResponse,
         "Wall type 1 (dat2.dat lines 3 to 6): its U-value of 1.70e+40 W/m2K lies beyond the "
         "single-precision reals of 8.DAT"},
        {"a conductivity of 1.1E+15, a specific heat and a density of 4.7E+21",
         {"T", count(1), count(1), layer(20, 6), "DENSE", "1.1e15 4.7e21 4.7e21"},
         0,
         zcon::code::kResponse,
         "Wall type 1 (dat2.dat lines 3 to 6): its node heat capacity of "},
    };
    for (const auto& f : faults) {
        Case c;
        zc::Dat3 d3 = exampleDat3();
        if (f.badWallNo) d3.walls[0].key = f.badWallNo;
        if (f.dat2.size() < 8)
            for (auto& w : d3.walls)
                if (w.kind == 1) w.key = 1;  // the one wall type of a short dat2.dat
        c.write(f.dat2, d3);
        EXPECT_NE(c.run(), 0) << f.what;
        zc::RunStatus st = zc::readRunStatus(c.dir / "ECM.Dat");
        EXPECT_EQ(st.code, f.code) << f.what;
        // The status file holds the message's first 100 columns, the listing all of it.
        EXPECT_NE(st.message.find(zc::statusMessage(f.message)), std::string::npos)
            << f.what << ": " << st.message;
        EXPECT_EQ(st.flag, 1) << f.what;
        EXPECT_NE(c.listing().find(f.message), std::string::npos) << f.what;
    }
}

// A zcon that was ended while it wrote 8.DAT, its listing and the status
// file left their temporaries; the next zcon run removes them and leaves
// zrad's temporary of 9.DAT where it is.
TEST(ZconRun, RemovesWhatAnEndedRunLeftOfItsFilesAndNoOtherProgramsFiles) {
    Case c;
    c.write(exampleDat2(), exampleDat3());
    for (const char* file : {"8.DAT", "Zcon.lis", "ECM.Dat", "9.DAT"})
        zc::testing::killedWriter(c.dir / file);
    const auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(c.dir))
            if (platform::isTemporaryName(e.path().filename().string()))
                names.push_back(e.path().filename().string());
        return names;
    };
    ASSERT_EQ(temporaries().size(), 4u);
    ASSERT_EQ(c.run(), 0);
    const std::vector<std::string> left = temporaries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".9.DAT.tmp", 0), 0u) << left[0];
}

// The lines of the listing that start with PREFIX.
std::vector<std::string> linesStarting(const std::string& listing, const std::string& prefix) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < listing.size()) {
        const std::size_t end = listing.find('\n', at);
        const std::string line = listing.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

// Layers far deeper than the daily swing reaches (the editor's thickest
// layer, 900 m, and a density of 1e30) pass nothing of the swing: each wall
// gets the 8 nodes of a very heavy wall, whose chain conducts the layer's
// steady k / L, and a listing without a figure that is no number.
TEST(ZconRun, LayersFarDeeperThanTheSwingGiveEightNodeWalls) {
    Case c;
    c.write({"THICK     ", count(3), count(1), layer(9999.9, 1), "CONCRETE  ", "1.7 0.25 2300",
             count(1), layer(90000, 1), count(1), layer(20, 3), "DENSE     ", "1.7 0.25 1e30"},
            [] {
                zc::Dat3 d = exampleDat3();
                d.walls = {element(1, 1), element(1, 2), element(1, 3)};
                return d;
            }());
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(zc::readRunStatus(c.dir / "ECM.Dat").code, 0);
    const zc::Dat8 d = zc::readDat8(c.dir / "8.DAT");
    ASSERT_EQ(d.walls.size(), 3u);
    ASSERT_EQ(d.elements.size(), 3u);
    // k / L in Btu/(h ft2 F): W/(m K) / 1.731 over cm x 0.393696 / 12.
    const double cm[] = {9999.9, 90000, 20};
    for (std::size_t w = 0; w < 3; ++w) {
        const zc::Dat8Wall& wall = d.walls[w];
        EXPECT_EQ(wall.order, 8) << w;
        const double U = (1.7 / 1.731) / (cm[w] * 0.393696 / 12.0);
        EXPECT_NEAR(d.elements[w].eu, U, 1e-6 * U) << w;
        double r = 0;
        for (float h : wall.wa1) r += 1.0 / h;
        EXPECT_NEAR(r, 1.0 / U, 1e-5 / U) << w;
        for (int i = 0; i < 8; ++i) {
            double sum =
                wall.wb1[2 * i] + wall.wb1[2 * i + 1] + wall.wb2[2 * i] + wall.wb2[2 * i + 1];
            for (int j = 0; j < 8; ++j) sum += wall.wa3[8 * i + j];
            EXPECT_NEAR(sum, 1.0, 1e-5) << w << " row " << i;
        }
    }
    const std::string lis = c.listing();
    EXPECT_EQ(linesStarting(lis, "    DYNA ATTENUATION=     0.000").size(), 3u) << lis;
    EXPECT_EQ(lis.find("NaN"), std::string::npos) << lis;
}

// A light wall (12 mm plasterboard, 66 mm glass fibre, 9 mm timber) and a
// light roof (10 mm plasterboard, 112 mm glass fibre, 19 mm deck), outside
// first in dat2.dat, with the properties of the master OPAQUE.LIB: Softwood
// (5), Glass wool (11), Gypsum board (8). One node each, placed inside the
// glass fibre, misses the plasterboard's mass; the node model that 8.DAT
// holds must follow the layered wall within the error the listing gives,
// which is at most 10 %.
TEST(ZconRun, LightWallAndRoofFollowTheLayeredWallWithinTheListedError) {
    namespace ref = layered_reference;
    Case c;
    c.write({"LIGHT     ", count(2), count(3), layer(0.9, 5), "Softwood  ", "0.14 0.44 500",
             layer(6.6, 11), "Glass wool", "0.037 0.23 20", layer(1.2, 8), "Gypsum boa",
             "0.22 0.30 900", count(3), layer(1.9, 5), layer(11.2, 11), layer(1.0, 8)},
            [] {
                zc::Dat3 d;
                d.title = "LIGHT     ";
                d.walls = {element(1, 1), element(1, 2)};
                d.walls[1].movIns = 0;
                return d;
            }());
    ASSERT_EQ(c.run(), 0);
    const zc::Dat8 d = zc::readDat8(c.dir / "8.DAT");
    ASSERT_EQ(d.walls.size(), 2u);
    const std::string lis = c.listing();
    const auto needs = linesStarting(lis, " NEEDS");
    const auto oneNode = linesStarting(lis, "  WITH 1 NODES THE ERROR IS");
    ASSERT_EQ(needs.size(), 2u);
    ASSERT_EQ(oneNode.size(), 2u);

    const std::vector<std::vector<ref::Slab>> walls{
        {ref::fromSI(0.9, 0.14, 0.44, 500), ref::fromSI(6.6, 0.037, 0.23, 20),
         ref::fromSI(1.2, 0.22, 0.30, 900)},
        {ref::fromSI(1.9, 0.14, 0.44, 500), ref::fromSI(11.2, 0.037, 0.23, 20),
         ref::fromSI(1.0, 0.22, 0.30, 900)},
    };
    for (std::size_t w = 0; w < 2; ++w) {
        // " NEEDS  n NODES TO HAVE AN ERROR OF     x PERCENT"
        const int n = std::stoi(needs[w].substr(6, 3));
        const double listed = std::stod(needs[w].substr(needs[w].find(" OF") + 3));
        EXPECT_EQ(d.walls[w].order, n);
        EXPECT_LE(listed, 10.0) << w;
        // One node, as the wall got before, is far off.
        EXPECT_GT(std::stod(oneNode[w].substr(27)), 30.0) << w;

        const ref::Response exact = ref::exact(walls[w]);
        const std::vector<double> wa1(d.walls[w].wa1.begin(), d.walls[w].wa1.end());
        const std::vector<double> wa2(d.walls[w].wa2.begin(), d.walls[w].wa2.end());
        const ref::Response model = ref::nodeChain(wa1, wa2);
        // The figure printed to three decimals, of a model held in 32-bit reals.
        const double bound = listed / 100.0 + 1e-5;
        struct Pair {
            const char* what;
            std::complex<double> model, exact;
        } pairs[] = {{"inner admittance", model.inner, exact.inner},
                     {"outer admittance", model.outer, exact.outer},
                     {"transmittance", model.transmittance, exact.transmittance}};
        double worst = 0.0;
        for (const auto& p : pairs) {
            const double dev = ref::deviation(p.model, p.exact);
            worst = std::max(worst, dev);
            EXPECT_LE(dev, bound) << w << " " << p.what;
            EXPECT_LE(std::abs(std::abs(p.model) - std::abs(p.exact)) / std::abs(p.exact), bound)
                << w << " " << p.what;
            EXPECT_LE(std::abs(std::arg(p.model / p.exact)), std::asin(bound))
                << w << " " << p.what;
        }
        // The listing's figure is the largest of the three.
        EXPECT_NEAR(100.0 * worst, listed, 2e-3) << w;
    }
}

// Every element a wall type of 8 nodes: the 200 elements a case may hold
// give 1600 nodes inside the walls, within zcon's 2000, and the thermal
// network (a node per zone, two surface nodes per element, the wall
// nodes, the outdoor air and the ground) stays within its 2409 nodes.
TEST(ZconRun, TwoHundredWallsOfEightNodesStayWithinTheNodeLimits) {
    Case c;
    zc::Dat3 d3;
    d3.title = "HEAVY     ";
    d3.walls.assign(zcon::kMaxElements, element(1, 1));
    c.write({"HEAVY     ", count(1), count(1), layer(100.0, 1), "CONCRETE  ", "1.7 0.25 2300"}, d3);
    ASSERT_EQ(c.run(), 0);
    const zc::Dat8 d = zc::readDat8(c.dir / "8.DAT");
    ASSERT_EQ(d.walls.size(), 1u);
    EXPECT_EQ(d.walls[0].order, zc::walls::kMaxNodes);
    ASSERT_EQ(d.elements.size(), static_cast<std::size_t>(zcon::kMaxElements));
    int network = zc::limits::kMaxZones + 2;
    for (const auto& e : d.elements) {
        EXPECT_EQ(e.etype, 1);
        network += 2 + d.walls[static_cast<std::size_t>(e.wallno - 1)].order;
    }
    EXPECT_EQ(network, 2011);
    EXPECT_LE(network, zc::limits::kSystemNodes);
    // No warning about the wall nodes.
    EXPECT_EQ(c.listing().find("W A R N I N G"), std::string::npos);
}

// A missing input is the program's read error, named in its message; the
// file is not created.
TEST(ZconRun, MissingInputIsAReadError) {
    Case c;
    platform::writeLinesAtomic(c.dir / "dat2.dat", exampleDat2(),
                               platform::Durability::remadeByRerun);
    EXPECT_NE(c.run(), 0);
    const zc::RunStatus st = zc::readRunStatus(c.dir / "ECM.Dat");
    EXPECT_EQ(st.code, zcon::code::kReadError);
    EXPECT_NE(st.message.find("3.DAT is missing"), std::string::npos) << st.message;
    EXPECT_EQ(st.flag, 1);
    EXPECT_FALSE(fs::exists(c.dir / "3.DAT"));
}

}  // namespace
