/*
 * Feeds small dat2.dat files, given as lists of lines, through Dat2Reader in memory and checks the
 * layers, the material table and the faults. The count and layer helpers build records with the
 * column widths the reader expects, and readAll drives the reader as a program would: wall types
 * in order with one shared table. Data faults go through codeOf, which turns a zc::CalcError into
 * its code and message, while format errors are expected to pass through it or readAll unchanged.
 */
#include "calc/chain/zcon/dat2in.h"

#include <gtest/gtest.h>

#include "calc/common/core/frame.h"

namespace {

using namespace zcon;

// Lines as the case preparation writes them: counts "(F10.0)" with a point,
// layer lines thickness (F10.3) and material number (F10.0).
std::string count(int n) {
    char b[16];
    // Nine digits' width and the point fill the ten columns of the field. The point matters: under
    // F10.2 a bare "3" would be read as 0.03.
    std::snprintf(b, sizeof b, "%9d.", n);
    return b;
}
std::string layer(double cm, int m) {
    char b[32];
    // Gives 20 columns, with the material number in columns 11-20: layer(5, 3) is "     5.000
    // 3.".
    std::snprintf(b, sizeof b, "%10.3f%9d.", cm, m);
    return b;
}

// Walls count from 0 here, so wall type 1 is walls[0]; materials are indexed by their own number.
struct Read {
    std::vector<std::vector<LayerInput>> walls;
    std::vector<Material> materials = newMaterialTable();
};

Read readAll(const std::vector<std::string>& lines) {
    zc::RecordReader in(lines, "dat2.dat");
    Dat2Reader r(in);
    Read out;
    // Passing the same table each time lets wall type 2 use a material described under wall type
    // 1.
    for (int w = 1; w <= r.wallTypeCount(); ++w)
        out.walls.push_back(r.readWallType(w, out.materials));
    return out;
}

TEST(Dat2, MaterialsAreReadAtTheirFirstUseOnly) {
    // Material 3 is used three times, twice in wall type 1 and once in wall type 2, but its name
    // and properties follow the first use alone.
    Read r = readAll({
        "EXAMPLE   ",
        count(2),
        count(3),
        layer(11.0, 3),
        "BRICK     ",
        "0.6 0.23 1500",
        layer(4.0, 7),
        "AIR       ",
        "0 0 0",
        layer(12.5, 3),
        count(2),
        layer(10.0, 6),
        "Mineral wo",
        "0.04 0.24 50",
        layer(11.0, 3),
    });
    ASSERT_EQ(r.walls.size(), 2u);
    ASSERT_EQ(r.walls[0].size(), 3u);
    // 12.5 cm comes to about 0.4101 ft.
    EXPECT_NEAR(r.walls[0][2].thicknessFt, 12.5 * 0.393696 / 12, 1e-12);
    EXPECT_EQ(r.walls[0][1].material, 7);
    EXPECT_EQ(r.walls[1][1].material, 3);
    EXPECT_EQ(r.materials[3].name, "BRICK     ");
    EXPECT_DOUBLE_EQ(r.materials[3].k, 0.6);
    EXPECT_DOUBLE_EQ(r.materials[3].rho, 1500);
    EXPECT_DOUBLE_EQ(r.materials[6].c, 0.24);
    EXPECT_TRUE(r.materials[7].isRead());
    EXPECT_FALSE(r.materials[1].isRead());
    // A negative conductivity is the mark of an entry not yet read.
    EXPECT_LT(r.materials[1].k, 0.0);
}

TEST(Dat2, AirSpaceDescriptionIsAcceptedWhateverItsValues) {
    // Material 7's values are not used; even a negative conductivity there
    // must not make the reader take the next lines as a second description.
    Read r =
        readAll({"T", count(1), count(2), layer(4.0, 7), "AIR       ", "-1 0 0", layer(2.0, 7)});
    ASSERT_EQ(r.walls[0].size(), 2u);
    EXPECT_TRUE(r.materials[7].isRead());
}

// Zero is the lowest count accepted, and no wall type is then read.
TEST(Dat2, NoWallTypes) {
    Read r = readAll({"T", count(0)});
    EXPECT_TRUE(r.walls.empty());
}

// Returns 0 when the lines are read without a fault. A zc::FormatError is not caught here and
// would fail the calling test.
int codeOf(const std::vector<std::string>& lines, std::string* message = nullptr) {
    try {
        readAll(lines);
    } catch (const zc::CalcError& e) {
        if (message) *message = e.message();
        // Every message names the file (and the value found).
        EXPECT_NE(e.message().find("dat2.dat"), std::string::npos) << e.message();
        return e.code();
    }
    return 0;
}

TEST(Dat2, FaultsOfTheDataStopWithTheirCode) {
    const std::string brick = "BRICK     ", props = "0.6 0.23 1500";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int code;
        const char* inMessage;
    } cases[] = {
        {"too many wall types", {"T", count(101)}, code::kWallCount, "101 wall types"},
        {"no layers", {"T", count(1), count(0)}, code::kWallCount, "Wall type 1 has 0 layers"},
        {"too many layers", {"T", count(1), count(21)}, code::kWallCount, "21 layers"},
        {"file ends before a wall type",
         {"T", count(2), count(1), layer(5, 3), brick, props},
         code::kLayersRunOut,
         "before wall type 2"},
        {"file ends inside a wall type",
         {"T", count(1), count(3), layer(5, 3), brick, props, layer(5, 3)},
         code::kLayersRunOut,
         "after 2 of its 3 layers"},
        {"layers run into the next wall type",
         {"T", count(2), count(3), layer(5, 3), brick, props, layer(5, 3), count(1), layer(5, 3)},
         code::kLayersRunOut,
         "Wall type 1: line 8"},
        {"material 0", {"T", count(1), count(1), layer(5, 0)}, code::kMaterialNumber, "material 0"},
        {"material 201",
         {"T", count(1), count(1), layer(5, 201)},
         code::kMaterialNumber,
         "material 201"},
        {"conductivity 0",
         {"T", count(2), count(1), layer(5, 3), brick, props, count(1), layer(5, 9), "FOAM",
          "0 1 30"},
         code::kConductivity,
         "Wall type 2 layer 1: material 9 (FOAM) has conductivity 0 W/mK in dat2.dat"},
        {"negative conductivity",
         {"T", count(1), count(1), layer(5, 9), "FOAM", "-0.5 1 30"},
         code::kConductivity,
         "material 9 (FOAM) has conductivity -0.5 W/mK"},
        {"no density",
         {"T", count(1), count(1), layer(5, 9), "FOAM", "0.03 1 0"},
         code::kHeatCapacity,
         "material 9 (FOAM) has density 0 kg/m3 and specific heat 1 Wh/kgK"},
        {"description missing",
         {"T", count(2), count(2), layer(5, 9), layer(5, 3), brick, props, count(1), layer(5, 3)},
         code::kDescription,
         "material 9"},
        {"description cut off",
         {"T", count(1), count(1), layer(5, 9), "FOAM"},
         code::kDescription,
         "material 9"},
        {"zero thickness",
         {"T", count(1), count(1), layer(0, 3), brick, props},
         code::kThickness,
         "thickness 0.000"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(codeOf(c.lines, &message), c.code) << c.what;
        EXPECT_NE(message.find(c.inMessage), std::string::npos) << c.what << ": " << message;
    }
}

// The three inputs fail at the wall type count, at a layer's thickness and at a count record that
// is absent after the title.
TEST(Dat2, TextInANumberFieldIsAFormatError) {
    EXPECT_THROW(readAll({"T", "     three"}), zc::FormatError);
    EXPECT_THROW(readAll({"T", count(1), count(1), "    abcdef        3."}), zc::FormatError);
    EXPECT_THROW(readAll({"T"}), zc::FormatError);
}

}  // namespace
