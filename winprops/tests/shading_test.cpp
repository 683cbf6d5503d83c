// The stored shading state, the shading layers of the rated window and the
// rating with the stored shading device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/files.h"
#include "winprops/rated_window.h"
#include "winprops/rating.h"
#include "winprops/shading_state.h"
#include "winprops/tests/fixture.h"

namespace zomar1 {
namespace {

using test::Project;
using test::writeShadingState;

// Library records: category, an integer, type, model kind, an integer, name,
// count, values. Type 7: the worked-example blind (geometry, then per face
// its five solar and three long-wave percentages). Type 8: a fabric.
const std::string kLibrary =
    "3 0 7 1 0 'Example blind' 20 30 25 20 2  0 5 0 70 25  0 10 90  0 2 0 60 38  0 10 90\n"
    "5 0 8 2 0 Fabric 16  10 5 20 15 50  0 20 80  10 5 25 10 50  0 20 80\n"
    "4 0 9 1 0 'No data' 3 1 2 3\n";

TEST(ShadingState, WithoutFilesNothingIsSelected) {
    const Project p;
    const ShadingState st = readShadingState(p.dir());
    EXPECT_EQ(st.storedWindowType, 0);
    EXPECT_EQ(st.kind, 0);
    for (const ShadingSlot& s : st.slots) EXPECT_EQ(s.libraryType, 0);
}

TEST(ShadingState, SlotsGapsAndTheSelection) {
    const struct {
        std::string what, state;
        int type, kind, position;
    } cases[] = {
        {"only the window type", "1 2 2\n", 2, 0, 0},
        {"a blind in slot 2 after pane 1", "1 2 2\n2 0 2 7 1\n", 2, 1, 2},
        {"a fabric in slot 3 behind 2 panes", "1 2 2\n2 0 3 8 0\n", 2, 2, 3},
        {"slot 3 replaces slot 2", "1 2 2\n2 0 2 7 1\n2 0 3 8 0\n", 2, 2, 3},
        {"slot 1 yields no layer", "1 2 2\n2 0 1 7 0\n", 2, 0, 0},
        {"a type the library does not hold", "1 2 2\n2 0 2 42 1\n", 2, 0, 2},
        // Records of other kinds, of a slot beyond 3 and of mode 3 are
        // skipped; a record may run over two lines.
        {"records that are skipped",
         "5 1 2 3\n2 0 4 7 1\n20 3 1 1\n20 2 4 5\n21 1 2\n 3 4\n1 1\n 1\n", 1, 0, 0},
    };
    for (const auto& c : cases) {
        const Project p;
        writeShadingState(p, c.state, kLibrary);
        const ShadingState st = readShadingState(p.dir());
        EXPECT_EQ(st.storedWindowType, c.type) << c.what;
        EXPECT_EQ(st.kind, c.kind) << c.what;
        EXPECT_EQ(st.position, c.position) << c.what;
    }
    // The records read and kept without a part in the rating.
    const Project p;
    writeShadingState(p, "20 2 4 5\n21 1 2 3 4\n", "");
    const ShadingState st = readShadingState(p.dir());
    EXPECT_EQ(st.mode, 2);
    EXPECT_EQ(st.modeB, 5);
    EXPECT_TRUE(st.hasExtra);
    EXPECT_EQ(st.extra[3], 4.0);
}

TEST(ShadingState, TheProductsData) {
    const Project p;
    writeShadingState(p, "1 2 2\n2 0 2 7 1\n", kLibrary);
    const ShadingState blind = readShadingState(p.dir());
    EXPECT_EQ(blind.slots[1].name, "Example blind");
    EXPECT_EQ(blind.blind.geometry, (std::array<double, 4>{30, 25, 20, 2}));
    EXPECT_NEAR(blind.blind.optics[3], 0.70, 1e-12);
    EXPECT_NEAR(blind.blind.optics[9], 0.38, 1e-12);
    EXPECT_NEAR(blind.blind.thermal[1], 0.10, 1e-12);
    EXPECT_NEAR(blind.blind.thermal[5], 0.90, 1e-12);

    writeShadingState(p, "1 2 2\n2 0 3 8 0\n", kLibrary);
    const ShadingState fabric = readShadingState(p.dir());
    // The same ten fractions at every incidence step; diffuse values are the
    // sums of direct and scattered parts.
    for (const auto& row : fabric.fabric.angleTable) EXPECT_EQ(row, fabric.fabric.angleTable[0]);
    EXPECT_NEAR(fabric.fabric.angleTable[0][4], 0.50, 1e-12);
    EXPECT_NEAR(fabric.fabric.angleTable[0][7], 0.25, 1e-12);
    EXPECT_NEAR(fabric.fabric.diffuse[0], 0.15, 1e-12);
    EXPECT_NEAR(fabric.fabric.diffuse[1], 0.35, 1e-12);
    EXPECT_NEAR(fabric.fabric.diffuse[4], 0.35, 1e-12);
    EXPECT_NEAR(fabric.fabric.longwave[2], 0.80, 1e-12);

    // Category 4 in slot 2 (selector 104): the kind and the name, no data.
    writeShadingState(p, "1 2 2\n2 0 2 9 1\n", kLibrary);
    const ShadingState none = readShadingState(p.dir());
    EXPECT_EQ(none.slots[1].modelKind, 1);
    EXPECT_EQ(none.slots[1].name, "No data");
    EXPECT_EQ(none.blind.geometry, (std::array<double, 4>{}));
    EXPECT_FALSE(checkSelection(none, 2).empty());  // a blind of no width is refused
}

TEST(ShadingState, UnreadableFilesNameThemselves) {
    const struct {
        std::string state, library, named;
    } cases[] = {
        {"1 x 2\n", "", "temporar/WSState.Dat"},
        {"1 2 2\n2 0 2 7 1\n", "3 0 7 1 0 'Short' 5 30 25 20 2 0\n", "Kivaret.lib"},
        {"1 2 2\n2 0 2 7 1\n", "3 0 7 1 0 'Cut' 20 1 2 3\n", "Kivaret.lib"},
    };
    for (const auto& c : cases) {
        const Project p;
        writeShadingState(p, c.state, c.library);
        try {
            readShadingState(p.dir());
            ADD_FAILURE() << c.state << c.library;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(ShadingLayer, DiffintOfAConstantGridAndTheExchangeOfAnOpaqueLayer) {
    DirectionGrid g{};
    for (auto& row : g) row.fill(0.37);
    EXPECT_NEAR(DIFFINT(g), 0.37, 1e-12);

    // An opaque fabric inside a single pane of emittance 0.84: nothing
    // passes through it; it exchanges with the pane in front as two grey
    // planes, e1 ef / (1 - r1 rf), and with the black room behind by its
    // own emittance.
    const Project p;
    zc::window::WinLib lib;
    lib.model = zc::window::ratingModel();
    zc::window::XQVWDW(lib, p.dir() / "Wndw.Lib");
    RatedWindow w(lib, 1, 3.9370079, 3.9370079, 1.5707964);
    FabricData f;
    for (auto& row : f.angleTable) row = {0, 0, 0, 0.4, 0.6, 0, 0, 0, 0.4, 0.6};
    f.diffuse = {0, 0.4, 0.6, 0, 0.4, 0.6};
    f.longwave = {0, 0.1, 0.9, 0, 0.2, 0.8};
    w.fabricSpec(2, 12.7, f);
    EXPECT_NEAR(w.exchange()[2], 0.0, 1e-12);
    EXPECT_NEAR(w.exchange()[0], 0.84 * 0.9 / (1 - 0.16 * 0.1), 1e-12);
    EXPECT_NEAR(w.exchange()[1], 0.8, 1e-12);
    w.shadeSwitch(true);
    EXPECT_EQ(w.layers(), 2);
    EXPECT_NEAR(w.dir(1, 1.0, 1.0).trans, 0.0, 1e-12);
    // The inner surface is now the fabric's back.
    EXPECT_NEAR(w.diff().emitIn, 0.8, 1e-12);
}

// A blind between the panes: the direction grids and the diffuse values
// keep the energy balance, and closed slats stop the beam.
TEST(ShadingLayer, BlindBetweenPanesKeepsTheEnergyBalance) {
    const Project p;
    zc::window::WinLib lib;
    lib.model = zc::window::ratingModel();
    zc::window::XQVWDW(lib, p.dir() / "Wndw.Lib");
    BlindData b;
    b.geometry = {30, 25, 20, 2};
    b.optics = {0, 0.05, 0, 0.7, 0.25, 0, 0.02, 0, 0.6, 0.38};
    b.thermal = {0, 0.1, 0.9, 0, 0.1, 0.9};
    RatedWindow w(lib, 2, 3.9370079, 3.9370079, 1.5707964);
    w.blindSpec(2, b);
    w.shadeSwitch(true);
    ASSERT_EQ(w.layers(), 3);
    const BlindGrids& g = *w.blindGrids();
    for (int i = 0; i < kGridSteps; ++i)
        for (int j = 0; j < kGridSteps; ++j) {
            double front = g.transFront[i][j] + g.reflFront[i][j],
                   back = g.transBack[i][j] + g.reflBack[i][j];
            for (int l = 0; l < 3; ++l) front += g.absFront[l][i][j], back += g.absBack[l][i][j];
            EXPECT_NEAR(front, 1.0, 1e-6) << i << "," << j;
            EXPECT_NEAR(back, 1.0, 1e-6) << i << "," << j;
        }
    const auto& o = w.optics();
    double sum = o.diffTransFront + o.diffReflFront;
    for (int l = 0; l < 3; ++l) sum += o.diffAbsFront[l];
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // At normal incidence the blind passes 0.375 of the beam straight:
    // with the two panes about 0.727 x 0.375 of it, plus what its slats scatter.
    EXPECT_GT(w.dir(1, 1.0, 1.0).trans, 0.72 * 0.375);
    EXPECT_LT(w.dir(1, 1.0, 1.0).trans, 0.727);

    b.geometry = {90, 25, 20, 0};
    RatedWindow closed(lib, 2, 3.9370079, 3.9370079, 1.5707964);
    closed.blindSpec(2, b);
    closed.shadeSwitch(true);
    for (int i = 0; i < kGridSteps; ++i)
        for (int j = 0; j < kGridSteps; ++j) EXPECT_LT(closed.blindGrids()->transFront[i][j], 0.2);
}

// The rating with the stored shading device.
TEST(ShadedRating, AgainstTheUnshadedWindow) {
    const Project p;
    const RatingResult plain = rateWindowType(p.dir(), 2);
    ASSERT_TRUE(plain.ok());

    // A fully transparent fabric inside: the window's own optics.
    writeShadingState(p, "1 2 2\n2 0 3 8 0\n",
                      "5 0 8 2 0 Clear 16  100 0 0 0 0  100 0 0  100 0 0 0 0  100 0 0\n");
    const RatingResult clear = rateWindowType(p.dir(), 1, kUseStoredShading);
    ASSERT_TRUE(clear.ok()) << clear.message;
    EXPECT_NEAR(clear.values.directTrans, plain.values.directTrans, 1e-9);

    // An opaque inside blind: closed, non-transmitting slats.
    writeShadingState(
        p, "1 2 2\n2 0 3 7 0\n",
        "3 0 7 1 0 'Closed blind' 20 90 25 20 0  0 0 0 60 40  0 10 90  0 0 0 60 40  0 10 90\n");
    const RatingResult opaque = rateWindowType(p.dir(), 1, kUseStoredShading);
    ASSERT_TRUE(opaque.ok()) << opaque.message;
    EXPECT_NEAR(opaque.values.directTrans, 0.0, 1e-9);
    EXPECT_LT(opaque.values.gValue, plain.values.gValue);
    EXPECT_GT(opaque.values.gValue, 0.0);
    EXPECT_LT(opaque.values.uValue, plain.values.uValue);

    // The worked-example blind between the panes.
    writeShadingState(p, "1 2 2\n2 0 2 7 1\n", kLibrary);
    const RatingResult between = rateWindowType(p.dir(), 1, kUseStoredShading);
    ASSERT_TRUE(between.ok()) << between.message;
    EXPECT_LT(between.values.directTrans, plain.values.directTrans);
    EXPECT_LT(between.values.gValue, plain.values.gValue);
    EXPECT_GT(between.values.gValue, between.values.directTrans);

    // A state that selects nothing rates the stored type unshaded; the flag
    // 0 reads no shading file at all.
    writeShadingState(p, "1 2 2\n2 0 3 42 0\n", kLibrary);
    const RatingResult unselected = rateWindowType(p.dir(), 1, kUseStoredShading);
    ASSERT_TRUE(unselected.ok()) << unselected.message;
    EXPECT_EQ(unselected.values.uValue, plain.values.uValue);
    writeShadingState(p, "1 x\n", "");
    EXPECT_EQ(rateWindowType(p.dir(), 2).values.uValue, plain.values.uValue);
    EXPECT_EQ(rateWindowType(p.dir(), 2, kUseStoredShading).status,
              RatingStatus::ShadingStateUnreadable);
}

TEST(ShadedRating, InvalidStatesAreRefused) {
    const struct {
        std::string what, state, library;
    } cases[] = {
        {"no window type", "2 0 3 8 0\n", kLibrary},
        {"a pane count other than the window type's", "1 2 3\n2 0 3 8 0\n", kLibrary},
        {"a gap beyond the panes", "1 2 2\n2 0 2 7 4\n", kLibrary},
        {"a fraction above 100 percent", "1 2 2\n2 0 3 8 0\n",
         "5 0 8 2 0 F 16  150 0 0 0 0  0 0 90  0 0 0 0 0  0 0 90\n"},
        {"a slat angle beyond 90 degrees", "1 2 2\n2 0 2 7 1\n",
         "3 0 7 1 0 B 20 95 25 20 0  0 5 0 70 25  0 10 90  0 2 0 60 38  0 10 90\n"},
    };
    for (const auto& c : cases) {
        const Project p;
        writeShadingState(p, c.state, c.library);
        const RatingResult r = rateWindowType(p.dir(), 1, kUseStoredShading);
        EXPECT_EQ(r.status, RatingStatus::ShadingStateUnreadable) << c.what << ": " << r.message;
    }
}

}  // namespace
}  // namespace zomar1
