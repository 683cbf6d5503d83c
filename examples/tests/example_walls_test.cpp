// The node models of the walls that the shipped libraries make: every wall
// type of the example project (with the one-zone box's light wall) through
// the preparation and zcon, and walls of every material of the master
// library through the wall-response model. Each model must follow its
// layered wall within 10 % at 8 nodes at most, against a transfer matrix of
// cosh and sinh per layer worked out in the test.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "calc/common/scratch/dat8.h"
#include "calc/common/walls/tests/layered_reference.h"
#include "calc/common/walls/wallresp.h"
#include "examples/tests/box_case.h"
#include "examples/tests/example_copy.h"
#include "frontend/model/libraries.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

namespace ref = layered_reference;

// A material of OPAQUE.LIB (conductivity W/(m K), specific heat Wh/(kg K),
// density kg/m3) and a construction of WALLS.LIB (material, thickness mm,
// outside first), through the libraries' readers.
struct Material {
    std::string name;
    double k = 0, c = 0, rho = 0;
};
std::map<int, Material> opaqueLibrary(const fs::path& dir) {
    auto lib = std::make_unique<zomar::OpaqueLib>();
    EXPECT_FALSE(zomar::ReadOpaqueLib(dir, *lib).failed());
    std::map<int, Material> out;
    for (int r = 1; r <= lib->NumOpaqueLib; ++r) {
        const auto& row = lib->cell[static_cast<std::size_t>(r)];
        out[std::stoi(row[1])] = {row[2], std::stod(row[3]), std::stod(row[4]), std::stod(row[5])};
    }
    return out;
}

struct Construction {
    int number = 0;
    std::string name;
    std::vector<std::pair<int, double>> layers;  // material, mm
};
std::vector<Construction> wallsLibrary(const fs::path& dir) {
    auto lib = std::make_unique<zomar::WallsLib>();
    EXPECT_FALSE(zomar::ReadWallsLib(dir, *lib).failed());
    std::vector<Construction> out;
    for (int w = 1; w <= lib->NumWalls; ++w) {
        const auto uw = static_cast<std::size_t>(w);
        Construction c{w, lib->WallNames[uw], {}};
        for (int l = 1; l <= lib->WallLayerCount[uw]; ++l) {
            const auto& layer = lib->WallLayers[uw][static_cast<std::size_t>(l)];
            c.layers.push_back({std::stoi(layer[0]), std::stod(layer[1])});
        }
        if (!c.layers.empty()) out.push_back(c);
    }
    return out;
}

// The reference slabs of a construction; material 7 is the still air space.
std::vector<ref::Slab> slabs(const Construction& c, const std::map<int, Material>& lib) {
    std::vector<ref::Slab> out;
    for (const auto& [m, mm] : c.layers) {
        const Material& mat = lib.at(m);
        out.push_back(m == 7 ? ref::airSpace(mm / 10.0)
                             : ref::fromSI(mm / 10.0, mat.k, mat.c, mat.rho));
    }
    return out;
}

// " NEEDS  n NODES TO HAVE AN ERROR OF     x PERCENT": n and x of each, in order.
std::vector<std::pair<int, double>> needs(const std::vector<std::string>& listing) {
    std::vector<std::pair<int, double>> out;
    for (const auto& l : listing)
        if (l.rfind(" NEEDS", 0) == 0)
            out.push_back({std::stoi(l.substr(6, 3)), std::stod(l.substr(l.find(" OF") + 3))});
    return out;
}

TEST(ExampleWalls, EveryWallTypeFollowsItsLayersWithinTenPercent) {
    example_test::TempCopy copy;
    box_case::addLightWall(copy.project);
    const fs::path caseDir = copy.project / "box";
    box_case::makeCase(copy.project / "case1", caseDir);
    example_test::prepareCase(copy.project, caseDir);
    example_test::runPrograms(caseDir, {ZNOD_EXE, ZCON_EXE});

    const auto lib = opaqueLibrary(copy.project);
    const auto walls = wallsLibrary(copy.project);
    const zc::Dat8 d8 = zc::readDat8(caseDir / "8.DAT");
    const auto listed = needs(platform::readLines(caseDir / "Zcon.lis"));
    ASSERT_EQ(walls.size(), 6u);
    ASSERT_EQ(d8.walls.size(), walls.size());
    ASSERT_EQ(listed.size(), walls.size());  // none of them is massless
    for (std::size_t w = 0; w < walls.size(); ++w) {
        const Construction& c = walls[w];
        const zc::Dat8Wall& model = d8.walls[w];
        EXPECT_GE(model.order, 1) << c.name;
        EXPECT_LE(model.order, 8) << c.name;
        EXPECT_EQ(listed[w].first, model.order) << c.name;
        EXPECT_LE(listed[w].second, 10.0) << c.name;
        const std::vector<double> wa1(model.wa1.begin(), model.wa1.end()),
            wa2(model.wa2.begin(), model.wa2.end());
        // The printed figure, to its three decimals, of a model held in
        // 32-bit reals.
        const double error = ref::percentError(ref::nodeChain(wa1, wa2), ref::exact(slabs(c, lib)));
        EXPECT_NEAR(error, listed[w].second, 2e-3) << c.name;
        EXPECT_LE(error, 10.0 + 2e-3) << c.name;
    }
}

// Walls of each material of the master library: 20 cm on its own, 10 cm
// outside mineral wool and gypsum board, and 15 cm inside them.
TEST(ExampleWalls, WallsOfEveryMasterMaterialFollowTheirLayersWithinTenPercent) {
    const auto lib = opaqueLibrary(example_test::source() / "master");
    ASSERT_GE(lib.size(), 30u);
    std::vector<zc::walls::Material> table(zc::walls::kMaxMaterials + 1);
    for (const auto& [m, mat] : lib) {
        table[static_cast<std::size_t>(m)].name = mat.name.substr(0, 10);
        table[static_cast<std::size_t>(m)].k = mat.k;
        table[static_cast<std::size_t>(m)].c = mat.c;
        table[static_cast<std::size_t>(m)].rho = mat.rho;
    }
    constexpr int kWool = 6, kGypsum = 8;
    int walls = 0;
    for (const auto& [m, mat] : lib) {
        if (m == 7) continue;  // the air space, a wall of its own only in name
        for (const Construction& c :
             {Construction{1, mat.name, {{m, 200.0}}},
              Construction{2, mat.name + " outside", {{m, 100.0}, {kWool, 100.0}, {kGypsum, 13.0}}},
              Construction{
                  3, mat.name + " inside", {{kGypsum, 13.0}, {kWool, 100.0}, {m, 150.0}}}}) {
            std::vector<zc::walls::LayerInput> in;
            for (const auto& [mm, thick] : c.layers)
                in.push_back({thick / 10.0 * zc::walls::kCmToFt, mm});
            std::vector<std::string> listing;
            const zc::walls::WallType w = zc::walls::computeWallType(c.number, in, table, listing);
            if (w.order == 0) continue;  // light enough to be massless
            ++walls;
            const auto n = needs(listing);
            ASSERT_EQ(n.size(), 1u) << c.name;
            EXPECT_LE(w.order, 8) << c.name;
            EXPECT_LE(n[0].second, 10.0) << c.name;
            const double error = ref::percentError(ref::nodeChain(w.chain.wa1, w.chain.wa2),
                                                   ref::exact(slabs(c, lib)));
            EXPECT_NEAR(error, n[0].second, 1e-3 + 1e-4 * error) << c.name;
        }
    }
    EXPECT_GT(walls, 80);
}

}  // namespace
